#pragma once
// The gallery's window of the grid's cell editors no product window opens:
// a grid whose columns edit with every spin, date, time, date-and-time,
// edit-button and button editor kind, a date-and-time picker with its label,
// and a column grid with the text, list, check and unit kinds, one a column.

#include "platform/Forms.h"

class TZvStringGrid;
class TZvDateTimePicker;
class TZvColumnGrid;

class TGalleryEditorsForm : public TForm {
public:
    explicit TGalleryEditorsForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
    TZvDateTimePicker* Picker = nullptr;
    TZvColumnGrid* TextGrid = nullptr;
};

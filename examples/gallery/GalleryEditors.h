#pragma once
// The gallery's window of the grid's cell editors no product window opens:
// a grid whose columns edit with every spin, date, time, date-and-time,
// edit-button and button editor kind, a date-and-time picker with its label,
// and a column grid with the text, list, check and unit kinds, one a column.
// A box under the grids makes their cell check refuse the next changed value.

#include "platform/Forms.h"

#include <initializer_list>

class TCheckBox;
class TZvStringGrid;
class TZvDateTimePicker;
class TZvColumnGrid;

class TGalleryEditorsForm : public TForm {
public:
    explicit TGalleryEditorsForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
    TZvDateTimePicker* Picker = nullptr;
    TZvColumnGrid* TextGrid = nullptr;
    TCheckBox* RefuseOnce = nullptr;
};

// A box on Parent that, while ticked, makes the check of each grid refuse
// the next changed value once (and clears itself): a refusal seen ending by
// ending, Escape, a click elsewhere or the focus going to another control.
TCheckBox* AddRefuseOnceBox(TWinControl* Parent, std::initializer_list<TZvStringGrid*> Grids, int Left, int Top);

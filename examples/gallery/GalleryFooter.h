#pragma once
// The gallery's window of one grid with markup form controls and a floating
// footer: a date control typed through its mask ("00/00"), a plain edit
// control, a hidden column, and a merged total in the footer while the
// grid's last row lies far below the rows in view.

#include "platform/Forms.h"

class TZvStringGrid;

class TGalleryFooterForm : public TForm {
public:
    explicit TGalleryFooterForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
};

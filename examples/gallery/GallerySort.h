#pragma once
// The gallery's window of one grid sorted by its headers beside a hidden
// column: click a header to sort (Shift adds it as a further index), drag a
// header to move the column, tick row check boxes in column 0.

#include "platform/Forms.h"

class TZvStringGrid;

class TGallerySortForm : public TForm {
public:
    explicit TGallerySortForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
};

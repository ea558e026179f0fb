#pragma once
// The gallery's window of one grid with its search footer open, a filter
// button on every header cell and the slim scroll indicator: type into the
// footer, press Alt with an underlined letter, drop a filter list down. The
// crates are shown with a unit their cells do not hold; a button saves the grid.

#include "platform/Forms.h"

class TZvStringGrid;

class TGallerySearchForm : public TForm {
public:
    explicit TGallerySearchForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
    // Where the window's save button writes the grid.
    static String SavedGridPath();
};

#pragma once
// The gallery's window of a grid whose cells carry graphics: progress bars,
// ratings, object and data check boxes, shapes, range indicators and a sorted
// header with its glyph.

#include "platform/Forms.h"

class TZvStringGrid;

class TGalleryCellGraphicsForm : public TForm {
public:
    explicit TGalleryCellGraphicsForm(TComponent* AOwner);
    TZvStringGrid* Grid = nullptr;
};

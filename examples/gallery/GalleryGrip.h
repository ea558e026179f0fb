#pragma once
// The gallery's window of two small sheets, one read left to right and one
// right to left, each drawing its selection as a frame with a grip at its
// last corner: draw a range with the pointer, then drag the grip to grow it,
// past the bottom to scroll, with the cells edited or not.

#include "platform/Forms.h"

class TCheckBox;
class TZvStringGrid;

class TGalleryGripForm : public TForm {
public:
    explicit TGalleryGripForm(TComponent* AOwner);
    TZvStringGrid* LeftToRight = nullptr;
    TZvStringGrid* RightToLeft = nullptr;
    TCheckBox* Editing = nullptr;
};

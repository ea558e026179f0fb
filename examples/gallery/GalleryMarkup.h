#pragma once
// The gallery's window of markup cells read right to left: pictures, links
// and inline form controls on one line each. Run it under a right-to-left
// locale (LANG=ar_EG.UTF-8) to see the lines start at the cells' right edge;
// a click on a link puts its address into the caption.

#include "platform/Forms.h"

#include <memory>

class TZvStringGrid;
class TCustomImageList;

class TGalleryMarkupForm : public TForm {
public:
    explicit TGalleryMarkupForm(TComponent* AOwner);
    ~TGalleryMarkupForm() override;
    TZvStringGrid* Grid = nullptr;

private:
    std::unique_ptr<TCustomImageList> FImages;
};

#pragma once
// An item that shows a caption and a picture, its own or an image of the
// control's image list: the item selector's items and the image and detail
// pickers' items. A new caption or image index reports itself through Changed.

#include "platform/Pictures.h"

#include <memory>

class TCaptionedPicture : public TPersistent {
public:
    ~TCaptionedPicture() override;
    const String& Caption() const { return FCaption; }
    void SetCaption(const String& value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TPicture* Image() const { return FImage.get(); }
    void SetImage(TPicture* value) { FImage->Assign(value); }

protected:
    TCaptionedPicture();
    virtual void Changed() = 0;
    // Takes the other item's caption, image index (both reported) and picture.
    void AssignPicture(const TCaptionedPicture& other);
    // Filled straight, without a change report, when items are made from files.
    String FCaption;
    std::unique_ptr<TPicture> FImage;

private:
    int FImageIndex = -1;
};

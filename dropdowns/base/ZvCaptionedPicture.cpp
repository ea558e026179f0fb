/*
 * Holds an item's caption, image index and own picture. Setting a caption or index that differs
 * from the current one calls the subclass's Changed once; copying the picture never does.
 */
#include "dropdowns/base/ZvCaptionedPicture.h"

TCaptionedPicture::TCaptionedPicture() : FImage(std::make_unique<TPicture>()) {}

TCaptionedPicture::~TCaptionedPicture() = default;

void TCaptionedPicture::SetCaption(const String& value)
{
    if (value == FCaption) return;
    FCaption = value;
    Changed();
}

void TCaptionedPicture::SetImageIndex(int value)
{
    if (value == FImageIndex) return;
    FImageIndex = value;
    Changed();
}

void TCaptionedPicture::AssignPicture(const TCaptionedPicture& other)
{
    SetCaption(other.FCaption);
    SetImageIndex(other.FImageIndex);
    // The picture is copied last and raises no report of its own, so only a changed caption or
    // index calls Changed.
    FImage->Assign(other.FImage.get());
}

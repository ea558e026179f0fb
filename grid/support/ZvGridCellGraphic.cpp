/*
 * Stores what one grid cell draws besides its text. Each Set method records a kind in FCellType
 * and puts that kind's data into shared general fields. FCellBitmap can hold a bitmap, picture,
 * file picture, index list or interfaced object. FCellIndex holds an image index, a margin or
 * packed button sizes. FCellAngle holds an angle, a stretch mode or a balloon marker. The
 * destructor reads the kind back to decide whether FCellBitmap or FCellIcon is deleted, and
 * GetPictureSize reads the margin and stretch mode that SetPictureCell stored.
 */
#include "grid/support/ZvGridCellGraphic.h"

#include "platform/GridCellSlabs.h"
#include "platform/Pictures.h"

#include <algorithm>
#include <cmath>

// Instances come from the grid's cell slabs, and the sized delete below returns them to the slabs.
void* TCellGraphic::operator new(std::size_t bytes) { return GridCellSlabs::Allocate(bytes); }

void TCellGraphic::operator delete(void* block, std::size_t bytes) noexcept { GridCellSlabs::Release(block, bytes); }

TCellGraphic::~TCellGraphic()
{
    // What is deleted depends on the kind. ctImages and ctBalloon always delete FCellBitmap. The
    // bitmap, radio, picture and bit-button kinds delete it only when FCellCreated is set, and
    // ctIcon does the same for FCellIcon. Every other kind deletes nothing.
    switch (FCellType) {
    case TCellType::ctImages:
    case TCellType::ctBalloon:
        delete FCellBitmap;
        break;
    case TCellType::ctBitmap:
    case TCellType::ctRadio:
    case TCellType::ctPicture:
    case TCellType::ctFilePicture:
    case TCellType::ctBitButton:
        if (FCellCreated) delete FCellBitmap;
        break;
    case TCellType::ctIcon:
        if (FCellCreated) delete FCellIcon;
        break;
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctRadioButton:
        // A balloon riding on the control leaves its text list here.
        if (FCellAngle == 1) delete FCellBitmap;
        break;
    default:
        break;
    }
}

void TCellGraphic::SetBitmap(TBitmap* ABmp, bool Transparent, TCellVAlign VAlign, TCellHAlign HAlign)
{
    FCellType = TCellType::ctBitmap;
    FCellBitmap = ABmp;
    FCellTransparent = Transparent;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
}

void TCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = TCellType::ctIcon;
    FCellIcon = AIcon;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetImageIdx(int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = TCellType::ctImageList;
    FCellIndex = Idx;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetDataImage(int Idx, TCellHAlign HAlign, TCellVAlign VAlign)
{
    FCellType = TCellType::ctDataImage;
    FCellIndex = Idx;
    FCellHAlign = HAlign;
    FCellVAlign = VAlign;
}

void TCellGraphic::SetMultiImage(int Col, int Row, const TImageChangeEvent& OnChange, TCellVAlign VAlign,
                                 TCellHAlign HAlign, bool Vertical)
{
    FCellType = TCellType::ctImages;
    // The list is created here and FCellCreated is set, so the destructor's ctImages case frees
    // it.
    auto* list = new TIntList(Col, Row);
    list->SetOnChange(OnChange);
    FCellBitmap = list;
    // Stored inverted: true means the images run horizontally.
    FCellBoolean = !Vertical;
    FCellCreated = true;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
}

void TCellGraphic::SetToggleCell(TCellType Kind, bool Value, bool Flat, TCellVAlign VAlign, TCellHAlign HAlign)
{
    FCellType = Kind;
    FCellBoolean = Value;
    // Clears the balloon marker that the destructor checks for these control kinds, so a fresh
    // control does not free FCellBitmap.
    FCellAngle = 0;
    FCellTransparent = Flat;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
}

void TCellGraphic::SetCheckBox(bool Value, bool Data, TCellVAlign VAlign, TCellHAlign HAlign, bool Flat)
{
    SetToggleCell(Data ? TCellType::ctDataCheckBox : TCellType::ctCheckBox, Value, Flat, VAlign, HAlign);
}

void TCellGraphic::SetCheckBox(TCheckBoxState State, bool Flat, TCellVAlign VAlign, TCellHAlign HAlign)
{
    FCellType = TCellType::ctTriStateCheckBox;
    FCellCheckBoxState = State;
    FCellBoolean = false;
    FCellTransparent = Flat;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
}

void TCellGraphic::SetRadioButton(bool Value, bool Flat, TCellVAlign VAlign, TCellHAlign HAlign)
{
    SetToggleCell(TCellType::ctRadioButton, Value, Flat, VAlign, HAlign);
}

void TCellGraphic::SetButton(int Width, int Height, TCellVAlign VAlign, TCellHAlign HAlign, const String& Caption)
{
    FCellType = TCellType::ctButton;
    // Packs both sizes into one int, with Height in the upper 16 bits and Width in the lower 16
    // bits, e.g. Width 75, Height 23 gives 23*65536+75 = 1507403.
    FCellIndex = Height * 65536 + Width;
    FCellBoolean = false;
    FCellText = Caption;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
}

void TCellGraphic::SetBitButton(int Width, int Height, TCellVAlign VAlign, TCellHAlign HAlign, TBitmap* Glyph,
                                const String& Caption)
{
    // SetButton must run first because it sets ctButton; the kind and glyph are overwritten
    // afterwards.
    SetButton(Width, Height, VAlign, HAlign, Caption);
    FCellType = TCellType::ctBitButton;
    FCellBitmap = Glyph;
}

void TCellGraphic::SetPictureCell(TCellType Kind, TObject* APicture, bool Transparent, TCellVAlign VAlign,
                                  TCellHAlign HAlign, int Margin, TStretchMode StretchMode)
{
    FCellType = Kind;
    FCellBitmap = APicture;
    FCellTransparent = Transparent;
    FCellVAlign = VAlign;
    FCellHAlign = HAlign;
    // The margin and stretch mode are stored here so that GetPictureSize can read them back from
    // FCellIndex and FCellAngle.
    FCellIndex = Margin;
    FCellAngle = int(StretchMode);
}

void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TCellVAlign VAlign, TCellHAlign HAlign,
                              int Margin, TStretchMode StretchMode)
{
    SetPictureCell(TCellType::ctPicture, APicture, Transparent, VAlign, HAlign, Margin, StretchMode);
}

void TCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TCellVAlign VAlign, TCellHAlign HAlign,
                                  int Margin, TStretchMode StretchMode)
{
    SetPictureCell(TCellType::ctFilePicture, APicture, Transparent, VAlign, HAlign, Margin, StretchMode);
}

void TCellGraphic::SetAngle(int AAngle)
{
    FCellType = TCellType::ctRotated;
    // As many whole turns as it takes, without walking them one by one.
    std::int64_t a = AAngle;
    // Brings the angle into 0..360 in constant time. For example, -30 becomes 330, -360 becomes 0,
    // 400 becomes 40, and 720 becomes 360, because 360 itself is kept. The 64-bit value keeps the
    // negation and multiplication from overflowing near INT_MIN.
    if (a < 0) a += 360 * ((-a + 359) / 360);
    if (a > 360) a -= 360 * ((a - 1) / 360);
    FCellAngle = int(a);
}

void TCellGraphic::SetInterfacedCell(TObject* AObject)
{
    FCellType = TCellType::ctInterface;
    FCellBitmap = AObject;
}

void TCellGraphic::GetPictureSize(int AreaWidth, int AreaHeight, bool, TSize& Size) const
{
    int w = 0, h = 0;
    if (FCellType == TCellType::ctPicture) {
        const auto* pic = dynamic_cast<const TPicture*>(FCellBitmap);
        // A pointer of the wrong class leaves Size unchanged, the same as a non-picture kind.
        if (!pic) return;
        w = pic->Width();
        h = pic->Height();
    } else if (FCellType == TCellType::ctFilePicture) {
        const auto* pic = dynamic_cast<const TFilePicture*>(FCellBitmap);
        if (!pic) return;
        w = pic->Width();
        h = pic->Height();
    } else {
        return;
    }
    // The margin in FCellIndex is taken off both sides of the area.
    const int aw = AreaWidth - FCellIndex;
    const int ah = AreaHeight - FCellIndex;
    // Keeps the aspect: the side that would overflow first sets the scale.
    auto keepAspect = [&](double rx, double ry) {
        // If the width has more room to spare, the height fills the area. Example: a 200x100
        // picture in a 100x100 area gives rx 0.5 and ry 1.0, so the result is 100x50.
        if (rx >= ry)
            Size = {int(std::lround(w * ry)), ah};
        else
            Size = {aw, int(std::lround(h * rx))};
    };
    // A zero picture side counts as ratio 1.0, which avoids a division by zero.
    const double rx = w ? double(aw) / w : 1.0;
    const double ry = h ? double(ah) / h : 1.0;
    const bool fits = w <= aw && h <= ah;
    // FCellAngle holds the TStretchMode number: 1 Stretch, 2 StretchWithAspectRatio, 3 Shrink, 4
    // ShrinkWithAspectRatio, and anything else means natural size.
    switch (FCellAngle) {
    case 1: Size = {aw, ah}; break;
    case 2: keepAspect(rx, ry); break;
    case 3: Size = fits ? TSize{w, h} : TSize{aw, ah}; break;
    case 4:
        if (fits)
            Size = {w, h};
        else
            keepAspect(std::min(rx, 1.0), std::min(ry, 1.0));
        break;
    default: Size = {w, h}; break;
    }
}

void TCellGraphic::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TCellGraphic*>(source);
    if (!s) return;   // another kind is ignored
    // Copies the kind, the alignments, the scalars and the text. The two object references, their
    // colours, CellVar and the check box state keep their current values.
    FCellType = s->FCellType;
    FCellVAlign = s->FCellVAlign;
    FCellHAlign = s->FCellHAlign;
    FCellIndex = s->FCellIndex;
    FCellTransparent = s->FCellTransparent;
    FCellValue = s->FCellValue;
    FCellAngle = s->FCellAngle;
    FCellBoolean = s->FCellBoolean;
    FCellErrFrom = s->FCellErrFrom;
    FCellErrLen = s->FCellErrLen;
    FCellText = s->FCellText;
    FCellCreated = s->FCellCreated;
}

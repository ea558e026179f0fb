#pragma once
// TZvImagePickerDropDown: chooses one picture out of a set of image items.
// The pop-up shows them as a grid (Columns to a row) in an item selector;
// the closed edit shows the chosen picture centred over its text area and
// takes no typing. Arrows, Page Up/Down, Home, End and the wheel step through
// the items; typed letters search the captions.

#include "dropdowns/base/ZvCaptionedPicture.h"
#include "dropdowns/pickers/ZvSelectorDropDown.h"
#include "platform/Pictures.h"

class TImageItem : public TCaptionedPicture {
public:
    explicit TImageItem(TPickerCollection* collection) : FCollection(collection) {}
    const String& Hint() const { return FHint; }
    void SetHint(const String& value) { FHint = value; }
    void Assign(TPersistent* source) override;

protected:
    void Changed() override { FCollection->NotifyChange(); }

private:
    friend class TZvImagePickerDropDown;
    TPickerCollection* FCollection;
    String FHint;
};

using TImageItems = TPickerItems<TImageItem>;

class TZvImagePickerDropDown : public TZvSelectorDropDown {
public:
    explicit TZvImagePickerDropDown(TComponent* AOwner);
    ~TZvImagePickerDropDown() override;

    int Columns() const { return FColumns; }
    void SetColumns(int value) { FColumns = value; }
    TImageItems* Items() const { return FItems.get(); }
    void SetItems(TImageItems* value) { FItems->Assign(value); }
    int ItemIndex() const override;
    void SetItemIndex(int value) override;
    // The selected item's image index (-1 without a selection); writing selects
    // the first item with that image index, or none.
    int ImageIndex() const;
    void SetImageIndex(int value);

    // One item per image of Images, with empty captions; the items there stay.
    void AddImagesFromImageList();
    // One item per file that the mask (a folder path ending in a file mask)
    // matches, in name order; folders never become items. A file that is not
    // a picture gives an item with an empty picture and no caption.
    void AddImagesFromFolder(const String& AFolder, bool SetImageCaption);

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;
    TDrawItemEvent OnDrawItem;

protected:
    int ItemCount() const override { return FItems->Count(); }
    void CopyItemsToSelector(TSelectorItems& target) override;
    int SelectorColumns() const override { return FColumns; }
    void ItemSelected() override;
    void BeforeDropDown() override;
    void SizeDropDownForm() override;
    void CloseDropDownForm(bool Cancel) override;
    void WheelDownNotify() override;
    void WheelUpNotify() override;
    void DrawFocusedText() override;
    void WMKeyDown(TWMKey& Message) override;

private:
    void AddImageFile(const String& path, bool setCaption);
    void PaintSelectedImage();

    int FColumns = 1;
    std::unique_ptr<TImageItems> FItems;
    int FItemIndex = -1;
};

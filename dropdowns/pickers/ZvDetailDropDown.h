#pragma once
// TZvDetailDropDown: picks one of a list of detail items, each with a
// picture, a caption and notes in mini-HTML. The pop-up lists them one per
// row in an item selector; typing completes the text to the first caption
// that starts with what was typed; the arrows, Page Up/Down, Home, End and the
// wheel move through the items.

#include "dropdowns/base/ZvCaptionedPicture.h"
#include "dropdowns/pickers/ZvSelectorDropDown.h"
#include "platform/Pictures.h"

class TDetailItem : public TCaptionedPicture {
public:
    explicit TDetailItem(TPickerCollection* collection) : FCollection(collection) {}
    const String& Notes() const { return FNotes; }
    void SetNotes(const String& value) { FNotes = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    TObject* ItemObject() const { return FItemObject; }
    void SetItemObject(TObject* value) { FItemObject = value; }
    bool Enabled() const { return FEnabled; }
    void Assign(TPersistent* source) override;

protected:
    void Changed() override { FCollection->NotifyChange(); }

private:
    TPickerCollection* FCollection;
    bool FEnabled = true;
    String FNotes;
    TObject* FItemObject = nullptr;
    int FTag = 0;
};

class TDetailItems : public TPickerItems<TDetailItem> {
public:
    using TPickerItems::TPickerItems;
    // The first item whose caption equals the text exactly (case counts); -1 when none.
    int IndexOf(const String& AValue) const;
};


class TZvDetailDropDown : public TZvSelectorDropDown {
public:
    explicit TZvDetailDropDown(TComponent* AOwner);
    ~TZvDetailDropDown() override;

    TDetailItems* Items() const { return FItems.get(); }
    void SetItems(TDetailItems* value) { FItems->Assign(value); }
    int ItemIndex() const override;
    void SetItemIndex(int value) override;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value) { FItemHeight = value; }
    TFont* CaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* value) { FCaptionFont->Assign(value); }
    TFont* NotesFont() const { return FNotesFont.get(); }
    void SetNotesFont(TFont* value) { FNotesFont->Assign(value); }

    // Entry points of the grid's editor.
    void KeyDownHook(WORD& Key, TShiftState Shift);
    void KeyUpHook(WORD& Key, TShiftState Shift);
    void ChangeHook();

    TNotifyEvent OnSelect;
    TOnDrawSelectedItem OnDrawSelectedImage;

protected:
    int ItemCount() const override { return FItems->Count(); }
    void CopyItemsToSelector(TSelectorItems& target) override;
    int SelectorColumns() const override { return 1; }
    void PrepareSelector(TZvCustomItemSelector& selector) override;
    void ItemSelected() override;
    bool ClosedHomeEndSelect() const override { return !EditorEnabled(); }
    void BeforeDropDown() override;
    void OpenDropDownForm() override;
    void SizeDropDownForm() override;
    void CloseDropDownForm(bool Cancel) override;
    void DropDownFormSizing() override;
    void WheelDownNotify() override;
    void WheelUpNotify() override;
    void WMKeyDown(TWMKey& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override { KeyDownHook(Key, Shift); }
    void KeyUp(WORD& Key, TShiftState Shift) override { KeyUpHook(Key, Shift); }
    void Change() override { ChangeHook(); }

private:
    void DrawDetailItem(TObject* Sender, TCanvas* Canvas, TRect R, int Index);
    void MeasureDetailItem(TSize& Size);
    // The greatest height up to `height` that shows whole rows (one at the least).
    int WholeRowsHeight(int height) const;

    std::unique_ptr<TDetailItems> FItems;
    std::unique_ptr<TFont> FCaptionFont;
    std::unique_ptr<TFont> FNotesFont;
    int FItemIndex = -1;
    int FItemHeight = 22;
    String FOldText;
    bool FWorkMode = true;
    bool FItemChange = false;
    int FItemIdx = -1;
    int FItemSel = 0;
};

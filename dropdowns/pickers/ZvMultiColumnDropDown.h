#pragma once
// TZvMultiColumnDropDown: a drop-down edit whose pop-up lists items in
// several columns under a header row. One column, the lookup column, gives
// the text the edit shows for the chosen item. Typing in the edit completes
// from the lookup texts; typing in the open list jumps to the first item that
// starts with what was typed; the closed edit steps through the items with
// the arrows, Page Up/Down (ten at a time) and the wheel.
//
// TZvColGrid is the list in the pop-up: a platform string grid that keeps no
// data of its own and draws every cell from its owner's columns and items.

#include "dropdowns/base/ZvCustomDropDown.h"
#include "dropdowns/pickers/ZvPickerSupport.h"
#include "platform/Grids.h"

#include <memory>

class TZvColumnListDropDown;
class TZvMultiColumnDropDown;

namespace ZvMultiColumn {

enum class TColumnType { ctText, ctImage };

class TDropDownColumn : public TPersistent {
public:
    explicit TDropDownColumn(TPickerCollection* collection);
    ~TDropDownColumn() override;
    bool Wordwrap = false;
    int Width = 80;
    bool AutoSize = false;
    String Header;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TColor Color = clWhite;
    TColumnType ColumnType = TColumnType::ctText;
    bool Ellipsis = false;
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    void Assign(TPersistent* source) override;

private:
    std::unique_ptr<TFont> FFont;
};

class TDropDownItem : public TPersistent {
public:
    explicit TDropDownItem(TPickerCollection* collection);
    ~TDropDownItem() override;
    int ImageIndex = -1;
    TStringList* Text() const { return FText.get(); }
    void SetText(const TStringList& value);
    // The item's text in a column; empty when it has fewer texts.
    String TextAt(int column) const;
    bool HasText(int column) const { return column >= 0 && column < FText->Count(); }
    void Assign(TPersistent* source) override;

private:
    std::unique_ptr<TStringList> FText;
};

class TDropDownColumns : public TPickerItems<TDropDownColumn> {
public:
    using TPickerItems::TPickerItems;
};

class TDropDownItems : public TPickerItems<TDropDownItem> {
public:
    using TPickerItems::TPickerItems;
    // The first item whose text in the column equals the value exactly; -1 when none.
    int IndexInColumn(int Column, const String& Value) const;

    // The class of the items the collection makes, as its maker: a
    // descendant answers its own item class and every added item is one.
    using TItemClass = std::unique_ptr<TDropDownItem> (*)(TPickerCollection* collection);
    virtual TItemClass GetItemClass() const;

protected:
    std::unique_ptr<TDropDownItem> NewItem() override { return GetItemClass()(this); }
};

// What the column-list drop-downs (this one and the grid drop-down) share.

// The line colours a selection colour style gives a column list; other styles keep them.
void SelectionStyleLines(TSelectionColorStyle style, TColor& line, TColor& fixedLine);
// The pop-up height snapped to whole item rows below the list's header row;
// a row height of zero or less snaps nothing.
int SnapToRows(int height, int strips, int headerHeight, int rowHeight, int extra);
// Scales the grid's column widths by width / (1 + sum of the columns' widths),
// carrying the rounding so that the columns fill the width.
void ScaleColumns(TCustomGrid& grid, const TDropDownColumns& columns, int width);

// The width a cell needs on one line: its image, when it has one (imageWidth > 0), and its text.
int SingleLineWidth(TCanvas& canvas, const String& text, int imageWidth);

// The list takes the width and the pop-up fits around it.
void FitPopupWidth(TZvCustomDropDown& edit, TControl& list, int width);

// A completion made while typing, waiting for the key release.
struct TPendingCompletion {
    bool Pending = false;
    int Item = 0;
    int Typed = 0;
};
// Completes the edit's text up to the caret from the first lookup text that
// starts with it (without case unless matchCase), the rest selected; with no
// match, drops what stood after the caret. A hit sets itemIndex.
void CompleteFromLookups(TZvCustomDropDown& edit, const TStringList& lookups, bool matchCase, int& itemIndex,
                         TPendingCompletion& pending);
// The key release after a completion: the item is chosen through `choose`,
// the typed part stays and the rest is selected.
void FinishCompletion(TZvCustomDropDown& edit, TPendingCompletion& pending, const std::function<void(int)>& choose);

// What both column lists (this drop-down's list and the grid drop-down's inner
// grid) keep: their columns, the header and line looks taken from the drop-down,
// and whether the current row was chosen (a key or a click) or only turned to by
// the wheel.
class TColumnListLook {
public:
    explicit TColumnListLook(TPersistent* owner);
    virtual ~TColumnListLook();
    TDropDownColumns* Columns() const { return FColumns.get(); }
    TColor HeaderColor = clWhite;
    TColor HeaderColorTo = clGray;
    TColor LineColor = clGray;
    TColor FixedLineColor = 0;
    int HeaderHeight = 25;
    TCustomImageList* Images = nullptr;
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    bool ConfirmSelection() const { return FConfirmSelection; }
    void SetConfirmSelection(bool value) { FConfirmSelection = value; }
    bool MouseWheelSelection() const { return FMouseWheelSelection; }

    TNotifyEvent OnSelect;

protected:
    // The drop-down's header and line looks and its header font.
    void TakeLooks(const TZvColumnListDropDown& dropDown);
    // A wheel turn moves the current row without confirming it.
    bool WheelTurn(const std::function<bool()>& turn);

    std::unique_ptr<TDropDownColumns> FColumns;
    std::unique_ptr<TFont> FHeaderFont;
    bool FConfirmSelection = false;
    bool FMouseWheelSelection = false;
};

} // namespace ZvMultiColumn

// What the multi-column and the grid drop-downs share: columns under a header
// row, a lookup column whose texts the edit completes from, the list's looks,
// the steps through the items and the typing rules of the edit.
class TZvColumnListDropDown : public TZvCustomDropDown {
public:
    using TDropDownColumn = ZvMultiColumn::TDropDownColumn;
    using TDropDownItem = ZvMultiColumn::TDropDownItem;
    using TDropDownColumns = ZvMultiColumn::TDropDownColumns;
    using TDropDownItems = ZvMultiColumn::TDropDownItems;

    ~TZvColumnListDropDown() override;

    virtual TDropDownItems* Items() const = 0;
    void SetItems(TDropDownItems* value) { Items()->Assign(value); }
    TDropDownColumns* Columns() const { return FColumns.get(); }
    void SetColumns(TDropDownColumns* value) { FColumns->Assign(value); }
    int ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(int value) = 0;
    // The items the list offers to step through.
    virtual int ItemCount() const = 0;
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(TFont* value) { FHeaderFont->Assign(value); }
    const TStringList& LookupItems() const { return *FLookupItems; }
    const String& LookupEntry() const { return FLookupEntry; }

    bool ColumnSizing = false;
    TColor HeaderColor = clWhite;
    TColor HeaderColorTo = clGray;
    TColor LineColor = 0xF1EDEB;
    TColor FixedLineColor = 0xD1BBA4;
    int HeaderHeight = 25;
    bool DropDownAutoWidth = true;
    bool ColumnSizeWithDropDown = true;
    TColor SelectionTextColor = 0;
    int DropDownRowHeight = 22;
    bool CaseSensitive = false;
    bool ReturnIsTab = false;
    bool MatchCase = false;

    int RowCount() const { return Items()->Count(); }
    void BeginUpdate() {} // the lookup texts are rebuilt once, at EndUpdate
    void EndUpdate() { BuildLookupItems(); }

    void SelectFirstItem() { SelectListStep(*this, TListStep::First, ItemCount()); }
    void SelectLastItem() { SelectListStep(*this, TListStep::Last, ItemCount()); }
    void SelectNextItem() { SelectListStep(*this, TListStep::Next, ItemCount()); }
    void SelectPreviousItem() { SelectListStep(*this, TListStep::Previous, ItemCount()); }
    // Ten items on or back, held within the items.
    void SelectNextPage();
    void SelectPreviousPage();
    // Scales the columns to the pop-up's width (with ColumnSizeWithDropDown).
    void FitColumnWidths();
    void SetComponentStyle(TZvStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle value) override;

    // Entry points of the grid's editor.
    virtual void KeyDownHook(WORD& Key, TShiftState Shift);
    void KeyUpHook(WORD& Key, TShiftState Shift);
    void KeyPressHook(QChar& Key);
    void ChangeHook();

    TNotifyEvent OnSelect;

protected:
    explicit TZvColumnListDropDown(TComponent* AOwner);
    virtual int LookupColumnIndex() const = 0;
    // The list in the pop-up and the width its columns need.
    virtual TCustomGrid* ListGrid() const = 0;
    virtual int ListColumnsWidth() const = 0;
    // The key release's own step of a descendant, before a pending completion is finished.
    virtual void ListKeyUp(WORD& /*Key*/, TShiftState /*Shift*/) {}
    // Whether the Office 2010 styles restyle the list (the header, lines and selection).
    virtual bool TakesOffice2010Looks() const { return true; }

    void SizeDropDownForm() override;
    void PlaceDropDownControl() override;
    // The columns follow the pop-up's width while it is sized.
    void DropDownFormSizing() override { FitColumnWidths(); }
    void KeyDown(WORD& Key, TShiftState Shift) override { KeyDownHook(Key, Shift); }
    void KeyUp(WORD& Key, TShiftState Shift) override { KeyUpHook(Key, Shift); }
    void KeyPress(QChar& Key) override { KeyPressHook(Key); }
    void Change() override { ChangeHook(); }

    void BuildLookupItems();
    // The first lookup text equal to the text without case; -1 when none.
    int LookupIndexOf(const String& text) const;
    // Selects an item and shows its lookup text (none for -1); an index past the items changes nothing.
    void ShowItem(int value);

    std::unique_ptr<TFont> FHeaderFont;
    std::unique_ptr<TDropDownColumns> FColumns;
    std::unique_ptr<TStringList> FLookupItems;
    int FItemIndex = -1;
    int FOldItemIndex = -1;
    String FLookupEntry;
    bool FWorkMode = true;
    ZvMultiColumn::TPendingCompletion FCompletion;
};

using TGetCellTextEvent = std::function<void(TObject* Sender, int ACol, int ARow, String& Text)>;
using TMultiColumnDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TCanvas* Canvas, const TRect& Rect)>;

class TZvColGrid : public TStringGrid, public ZvMultiColumn::TColumnListLook {
public:
    explicit TZvColGrid(TComponent* AOwner);
    ~TZvColGrid() override;

    // Takes the drop-down's columns, items and looks; nothing for none.
    void LoadFromDropDown(TZvMultiColumnDropDown* DropDown);
    void SetDropDown(TZvMultiColumnDropDown* DropDown) { FZvDropDown = DropDown; }
    TZvMultiColumnDropDown* DropDown() const { return FZvDropDown; }

    int ListLineWidth() const { return FLineWidth; }
    // The lines are the list's own: the grid's own line width stays 0.
    void SetListLineWidth(int value);

    // The width the list needs: border, columns and, when not every row fits, a vertical scroll bar.
    int ColumnsWidth() const;
    TRect FullCellRect(int ACol, int ARow) const;
    void AutoSizeColumns();
    void AutoSizeColumn(int ACol);
    void FitRowHeights();



protected:
    virtual void DoSelect();
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void WMKeyDown(TWMKey& Message) override;
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
    TZvMultiColumnDropDown* FZvDropDown = nullptr;
    int FLineWidth = 1;
};

class TZvMultiColumnDropDown : public TZvColumnListDropDown {
public:
    explicit TZvMultiColumnDropDown(TComponent* AOwner);
    ~TZvMultiColumnDropDown() override;

    TDropDownItems* Items() const override { return FItems.get(); }
    void SetItemIndex(int value) override { ShowItem(value); }
    int ItemCount() const override { return FItems->Count(); }
    int LookupColumn() const { return FLookupColumn; }
    void SetLookupColumn(int value) { FLookupColumn = value; }
    TZvColGrid* List() const { return FZvColGrid; }

    // The first item whose lookup text equals the value exactly; -1 when none.
    int GetItemIndex(const String& Value) const;
    void Loaded() { BuildLookupItems(); }
    void Assign(TPersistent* source) override;

    // The type-ahead of the open list: the item found, or -1.
    int TypeAheadKey(QChar Key);

    TGetCellTextEvent OnDropDownGetItemText;
    TMultiColumnDrawCellEvent OnDropDownDrawItem;

protected:
    int LookupColumnIndex() const override { return FLookupColumn; }
    TCustomGrid* ListGrid() const override { return FZvColGrid; }
    int ListColumnsWidth() const override { return FZvColGrid ? FZvColGrid->ColumnsWidth() : 0; }
    void CreateDropDownForm() override;
    void BeforeDropDown() override;
    void AdjustDropDownHeight(int& Height) override;
    void OpenDropDownForm() override;
    void CloseDropDownForm(bool Cancel) override;
    void WheelDownNotify() override;
    void WheelUpNotify() override;
    void ControlKeyDown(WORD& Key, TShiftState Shift) override;
    void ControlKeyUp(WORD& Key, TShiftState Shift) override;
    void ControlKeyPress(QChar& Key) override;
    void WMKeyDown(TWMKey& Message) override;

private:
    bool FindLookupMatch(String Prefix, String& Match, int& Index) const;
    void ListSelectCell(int ARow, bool& CanSelect);
    void ListSelect();
    void ShowMatch(int index, const String& match);

    std::unique_ptr<TDropDownItems> FItems;
    TZvColGrid* FZvColGrid = nullptr;
    int FLookupColumn = 0;
    bool FShowing = false;
};

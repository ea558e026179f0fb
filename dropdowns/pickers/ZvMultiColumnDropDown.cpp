// The multi-column drop-down: its columns and items, the list in the pop-up,
// completion in the edit, type-ahead in the list, paging and the pop-up's
// snapped height and scaled columns.
#include "dropdowns/pickers/ZvMultiColumnDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "grid/support/ZvDropDownDraw.h"
#include "platform/DrawText.h"
#include "platform/ImgList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace ZvMultiColumn;

namespace {
// This is the grid's initial height when CreateDropDownForm places it; the pop-up's own sizing
// adjusts it afterwards.
constexpr int ListHeight = 180;
// This is the number of rows that Page Up and Page Down move in SelectNextPage and
// SelectPreviousPage.
constexpr int PageSize = 10;
// This is the lowest row height FitRowHeights gives any item row once some column wraps.
constexpr int MinWrappedRowHeight = 24;
// Completion appends at most this many characters of the matched lookup text.
constexpr int MaxCompletionRest = 255;

// Every case-insensitive comparison here upper-cases through the current QLocale.
String LocaleUpper(const String& s) { return QLocale().toUpper(s); }

// Rounds halves to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }
} // namespace

// ---- Columns and items -------------------------------------------------------------------------
TDropDownColumn::TDropDownColumn(TPickerCollection*) : FFont(std::make_unique<TFont>()) {}
TDropDownColumn::~TDropDownColumn() = default;

// Every column setting is copied. The font is copied through Assign, so each column keeps its own
// font object.
void TDropDownColumn::Assign(TPersistent* source)
{
    auto* o = dynamic_cast<TDropDownColumn*>(source);
    if (!o) {
        TPersistent::Assign(source);
        return;
    }
    Wordwrap = o->Wordwrap;
    Width = o->Width;
    AutoSize = o->AutoSize;
    Header = o->Header;
    Alignment = o->Alignment;
    Color = o->Color;
    ColumnType = o->ColumnType;
    Ellipsis = o->Ellipsis;
    FFont->Assign(o->FFont.get());
}

// Every item owns its own string list of cell texts, one string per column.
TDropDownItem::TDropDownItem(TPickerCollection*) : FText(std::make_unique<TStringList>()) {}
TDropDownItem::~TDropDownItem() = default;

// Clearing first makes this a replacement rather than an append.
void TDropDownItem::SetText(const TStringList& value)
{
    FText->Clear();
    FText->AddStrings(value);
}

// Columns past the item's text give an empty string, so callers may ask for any column.
String TDropDownItem::TextAt(int column) const { return HasText(column) ? FText->Strings(column) : String(); }

void TDropDownItem::Assign(TPersistent* source)
{
    auto* o = dynamic_cast<TDropDownItem*>(source);
    if (!o) {
        TPersistent::Assign(source);
        return;
    }
    ImageIndex = o->ImageIndex;
    SetText(*o->FText);
}

TDropDownItems::TItemClass TDropDownItems::GetItemClass() const
{
    // The collection creates new items through this factory, so they are TDropDownItem.
    return [](TPickerCollection* collection) { return std::make_unique<TDropDownItem>(collection); };
}

// Returns the first item whose text in Column equals Value exactly, with case, or -1 if there is
// none.
int TDropDownItems::IndexInColumn(int Column, const String& Value) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->HasText(Column) && GetItem(i)->TextAt(Column) == Value) return i;
    return -1;
}

// ---- What the column lists share ----------------------------------------------------------------
void ZvMultiColumn::SelectionStyleLines(TSelectionColorStyle style, TColor& line, TColor& fixedLine)
{
    // Only these three styles set line colours. Any other style leaves both arguments as the
    // caller had them.
    if (style == TSelectionColorStyle::scOffice2007) {
        line = 0xF1EDEB;
        fixedLine = 0xD1BBA4;
    } else if (style == TSelectionColorStyle::scWindowsVista || style == TSelectionColorStyle::scWindows7) {
        line = 0xECECF0;
        fixedLine = 0xD4D2D1;
    }
}

// A non-positive row height returns the height unchanged and avoids dividing by zero.
int ZvMultiColumn::SnapToRows(int height, int strips, int headerHeight, int rowHeight, int extra)
{
    if (rowHeight <= 0) return height;
    // Whole rows that fit below the strips, the header and a 2-pixel allowance. For example,
    // height 200, strips 10, header 20 and row 18 give (200-10-20-2)/18 = 9 rows and a result of
    // 194.
    const int rows = std::max(0, (height - strips - headerHeight - 2) / rowHeight);
    return strips + headerHeight + 2 + rows * rowHeight + extra;
}

void ZvMultiColumn::ScaleColumns(TCustomGrid& grid, const TDropDownColumns& columns, int width)
{
    // Starting at 1 keeps the divisor above zero even with no columns or only zero widths.
    int total = 1;
    for (int i = 0; i < columns.Count(); ++i) total += columns.GetItem(i)->Width;
    const double f = double(width) / total;
    double carry = 0;
    for (int i = 0; i < columns.Count() && i < grid.ColCount(); ++i) {
        const double exact = f * columns.GetItem(i)->Width;
        const int n = RoundEven(exact);
        // Rounding errors accumulate, and once they pass a whole pixel that column gets one pixel
        // more. The loop stops at whichever is fewer, the columns or the grid's columns.
        carry += exact - n;
        if (carry > 1) {
            grid.SetColWidths(i, n + 1);
            carry -= 1;
        } else {
            grid.SetColWidths(i, n);
        }
    }
}

void ZvMultiColumn::FitPopupWidth(TZvCustomDropDown& edit, TControl& list, int width)
{
    TDropDownForm& form = *edit.DropDownForm();
    // The list is taken out of client alignment so its width can be set directly. The form is then
    // sized to that width plus both borders, and alClient lets the list fill it again.
    list.SetAlign(TAlign::alNone);
    list.SetWidth(width);
    form.SetBounds(form.Left(), form.Top(), list.Width() + 2 * edit.DropDownBorderWidth(), form.Height());
    list.SetAlign(TAlign::alClient);
}

void ZvMultiColumn::CompleteFromLookups(TZvCustomDropDown& edit, const TStringList& lookups, bool matchCase,
                                        int& itemIndex, TPendingCompletion& pending)
{
    const String text = edit.Text();
    edit.SetModifiedState(!text.isEmpty());
    // Only the text before the caret counts as typed. Clamping guards against a caret position
    // outside the text.
    const int caret = std::clamp(edit.SelStart(), 0, int(text.size()));
    const String typed = text.left(caret);
    const String key = matchCase ? typed : LocaleUpper(typed);
    if (!key.isEmpty()) {
        for (int i = 0; i < lookups.Count(); ++i) {
            const String& candidate = lookups.Strings(i);
            // The first lookup that starts with the key wins. For example, typing "ber" matches
            // "Berlin" without MatchCase. The rest "lin" is appended to the typed text as the user
            // wrote it, giving "berlin" with "lin" selected.
            if (!(matchCase ? candidate : LocaleUpper(candidate)).startsWith(key)) continue;
            const String rest = candidate.mid(key.size(), MaxCompletionRest);
            // The match is recorded as pending, and FinishCompletion commits it later.
            itemIndex = pending.Item = i;
            pending.Typed = int(key.size());
            pending.Pending = true;
            edit.SetText(typed + rest);
            edit.SetSelStart(pending.Typed);
            edit.SetSelLength(int(rest.size()));
            return;
        }
    }
    // With no match, any leftover rest after the caret is dropped, and the caret goes to the end
    // of the typed text.
    if (!typed.isEmpty() && typed != text) {
        edit.SetText(typed);
        edit.SetSelStart(int(typed.size()));
    }
}

void ZvMultiColumn::FinishCompletion(TZvCustomDropDown& edit, TPendingCompletion& pending,
                                     const std::function<void(int)>& choose)
{
    // Only a completion made since the last change is committed.
    if (!pending.Pending) return;
    choose(pending.Item);
    // The selection is set again after the choice, so the completed rest is still selected and
    // further typing replaces it.
    edit.SetSelStart(pending.Typed);
    edit.SetSelLength(int(edit.Text().size()) - pending.Typed);
    pending.Pending = false;
}

// ---- The column-list drop-down --------------------------------------------------------------------
TZvColumnListDropDown::TZvColumnListDropDown(TComponent* AOwner)
    : TZvCustomDropDown(AOwner),
      FHeaderFont(std::make_unique<TFont>()),
      FColumns(std::make_unique<TDropDownColumns>(this)),
      FLookupItems(std::make_unique<TStringList>())
{
}

TZvColumnListDropDown::~TZvColumnListDropDown() = default;

void TZvColumnListDropDown::SetComponentStyle(TZvStyle AStyle)
{
    TZvCustomDropDown::SetComponentStyle(AStyle);
    if (!FHeaderFont) return;   // during the base's construction: applied again by ours
    struct TLook {
        TZvStyle Style;
        TColor Header, HeaderTo, Font;
        bool KeepFont;
        TSelectionColorStyle Selection;
        TColor SelectionColour;   // clNone: the selection style's own
        TColor SelectionText, Line, FixedLine;
    };
    // There is one row per style. SetComponentStyle applies the first row matching the requested
    // style, and a style with no row leaves every look unchanged.
    static const TLook looks[] = {
        {TZvStyle::tsOffice2003Blue, 0xD68759, 0x933803, 0xFFFFFF, false, TSelectionColorStyle::scOffice2007, clNone, 0, 0x962D00, 0x962D00},
        {TZvStyle::tsOffice2003Silver, 0xBDA4A5, 0x957475, 0, true, TSelectionColorStyle::scOffice2007, clNone, 0, 0x947C7C, 0x947C7C},
        {TZvStyle::tsOffice2003Olive, 0x82C0AF, 0x447A63, 0, true, TSelectionColorStyle::scOffice2007, clNone, 0, 0x588060, 0x588060},
        {TZvStyle::tsOffice2003Classic, 0x808080, 0x808080, 0, true, TSelectionColorStyle::scOffice2007, clNone, 0, 0x808080, 0x808080},
        {TZvStyle::tsOffice2007Luna, 0xFFEFE3, 0xFFD2AF, 0x723708, false, TSelectionColorStyle::scOffice2007, clNone, 0, 0xFFD2AF, 0xFFD2AF},
        {TZvStyle::tsOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0x433C37, false, TSelectionColorStyle::scOffice2007, clNone, 0, 0x5C534C, 0x5C534C},
        {TZvStyle::tsWindowsXP, clBtnFace, clBtnFace, 0, false, TSelectionColorStyle::scCustom, clHighlight, clHighlightText, 0xC0C0C0, 0},
        {TZvStyle::tsWhidbey, 0xEBEEEF, 0x7E9898, 0xFFFFFF, false, TSelectionColorStyle::scOffice2007, clNone, 0, 0x962D00, 0x962D00},
        {TZvStyle::tsOffice2007Silver, 0xF8F7F6, 0xE8E0DB, 0x8B4215, false, TSelectionColorStyle::scOffice2007, clNone, 0, 0x74706F, 0x74706F},
        {TZvStyle::tsWindowsVista, 0xFFFDF9, 0xFFFAF0, 0, false, TSelectionColorStyle::scWindowsVista, clNone, 0, 0xFCF2DA, 0xFCF2DA},
        {TZvStyle::tsWindows7, 0xFDFBFA, 0xFDF3EB, 0, false, TSelectionColorStyle::scWindows7, clNone, 0, 0xFBD6B8, 0xFBD6B8},
        {TZvStyle::tsTerminal, clBtnFace, clBtnFace, 0, false, TSelectionColorStyle::scCustom, clHighlight, clHighlightText, 0x808080, 0x808080},
        {TZvStyle::tsOffice2010Blue, 0xEDDBCD, clNone, 0x5B391E, false, TSelectionColorStyle::scCustom, 0x6CD0FF, 0, 0xEEDDCF, 0xEEDDCF},
        {TZvStyle::tsOffice2010Silver, 0xEDE9E5, clNone, 0x5B391E, false, TSelectionColorStyle::scCustom, 0x6CD0FF, 0, 0xEEDDCF, 0xEEDDCF},
        {TZvStyle::tsOffice2010Black, 0x828282, clNone, 0xD7D7D6, false, TSelectionColorStyle::scCustom, 0x6CD0FF, 0, 0xEEDDCF, 0xEEDDCF},
    };
    const bool office2010 = AStyle == TZvStyle::tsOffice2010Blue || AStyle == TZvStyle::tsOffice2010Silver ||
                            AStyle == TZvStyle::tsOffice2010Black;
    // The three Office 2010 rows apply only when TakesOffice2010Looks allows them.
    if (office2010 && !TakesOffice2010Looks()) return;
    for (const TLook& look : looks) {
        if (look.Style != AStyle) continue;
        HeaderColor = look.Header;
        HeaderColorTo = look.HeaderTo;
        if (!look.KeepFont) FHeaderFont->SetColor(look.Font);
        // Setting the selection style first lets its line colours be overwritten by the row's own
        // Line and FixedLine just below.
        SetSelectionColorStyle(look.Selection);
        // clNone keeps the colours the selection style brought. Any other value sets both gradient
        // ends to one flat colour.
        if (look.SelectionColour != clNone) {
            SetSelectionColor(look.SelectionColour);
            SetSelectionColorTo(look.SelectionColour);
        }
        SelectionTextColor = look.SelectionText;
        LineColor = look.Line;
        FixedLineColor = look.FixedLine;
        return;
    }
}

void TZvColumnListDropDown::SetSelectionColorStyle(TSelectionColorStyle value)
{
    // Line colours follow the chosen selection style before the base stores it.
    SelectionStyleLines(value, LineColor, FixedLineColor);
    TZvCustomDropDown::SetSelectionColorStyle(value);
}

void TZvColumnListDropDown::ShowItem(int value)
{
    // Values at or past Count are ignored. FItemIndex is set directly, so no selection events
    // fire.
    if (value >= Items()->Count()) return;
    FItemIndex = value;
    const int column = LookupColumnIndex();
    // The edit shows the item's lookup-column text. A negative index or a missing lookup column
    // empties the edit.
    if (value >= 0 && column >= 0) SetText(Items()->GetItem(value)->TextAt(column));
    else SetText(String());
}

void TZvColumnListDropDown::BuildLookupItems()
{
    const int column = LookupColumnIndex();
    // With no lookup column or no items, this returns before clearing, so the previous lookup list
    // stays.
    if (column < 0 || Items()->Count() == 0) return;
    FLookupItems->Clear();
    // Lookup entry i is item i's text, so a lookup index can be used directly as an item index.
    for (int i = 0; i < Items()->Count(); ++i) FLookupItems->Add(Items()->GetItem(i)->TextAt(column));
}

int TZvColumnListDropDown::LookupIndexOf(const String& text) const
{
    // The whole text is compared case-insensitively, whatever MatchCase says.
    const String upper = LocaleUpper(text);
    for (int i = 0; i < FLookupItems->Count(); ++i)
        if (LocaleUpper(FLookupItems->Strings(i)) == upper) return i;
    return -1;
}

void TZvColumnListDropDown::SelectNextPage()
{
    if (ItemCount() == 0) return;
    // With no selection the first item is chosen. For example, from 25 with 30 items, min(35, 29)
    // gives 29.
    SetItemIndex(FItemIndex < 0 ? 0 : std::min(FItemIndex + PageSize, ItemCount() - 1));
}

void TZvColumnListDropDown::SelectPreviousPage()
{
    if (ItemCount() == 0) return;
    // With no selection, max(-11, 0) selects the first item.
    SetItemIndex(std::max(FItemIndex - PageSize, 0));
}

void TZvColumnListDropDown::SizeDropDownForm()
{
    TZvCustomDropDown::SizeDropDownForm();
    if (!DropDownAutoWidth || !DropDownForm() || !ListGrid()) return;
    // Only with DropDownAutoWidth does the base's width give way to the width of the columns.
    FitPopupWidth(*this, *ListGrid(), ListColumnsWidth());
}

void TZvColumnListDropDown::PlaceDropDownControl()
{
    // The grid is made the hosted control before the base places it.
    if (ListGrid()) SetHostedControl(ListGrid());
    TZvCustomDropDown::PlaceDropDownControl();
}

void TZvColumnListDropDown::FitColumnWidths()
{
    TCustomGrid* grid = ListGrid();
    if (!ColumnSizeWithDropDown || !grid || !DropDownForm()) return;
    // The scroll bars are set before the early return, so they apply even with no columns.
    grid->SetScrollBars(ssVertical);
    if (FColumns->Count() == 0) return;
    int W = DropDownForm()->Width();
    // Space for a vertical scroll bar is subtracted only when some rows are out of view.
    if (grid->VisibleRowCount() + grid->FixedRows() < grid->RowCount()) W -= VerticalScrollBarWidth();
    ScaleColumns(*grid, *FColumns, W);
}

void TZvColumnListDropDown::KeyDownHook(WORD& Key, TShiftState Shift)
{
    // Without a lookup column or items, keys get only the base handling.
    if (LookupColumnIndex() < 0 || ItemCount() == 0) {
        TZvCustomDropDown::KeyDownHook(Key, Shift);
        return;
    }
    // Key is copied because the callback may zero it, and the Escape test below needs the original
    // key.
    const WORD key = Key;
    TypingKeyDown(key, FWorkMode, [&] {
        const int found = LookupIndexOf(Text());
        // The typing callback selects the item whose lookup text equals the edit text, then runs
        // the completion logic again.
        if (found >= 0) {
            SetItemIndex(found);
            ChangeHook();
        }
        // With ReturnIsTab, a Tab is posted and Key is zeroed, so the base never sees the Enter.
        if (ReturnIsTab) {
            PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
            Key = 0;
        }
    });
    TZvCustomDropDown::KeyDownHook(Key, Shift);
    // After Escape, the selection follows the current text, or becomes -1 if no lookup matches.
    if (key == VK_ESCAPE) SetItemIndex(LookupIndexOf(Text()));
}

void TZvColumnListDropDown::KeyUpHook(WORD& Key, TShiftState Shift)
{
    // Enter with ReturnIsTab skips the base key-up.
    if (!(Key == VK_RETURN && ReturnIsTab)) TZvCustomDropDown::KeyUp(Key, Shift);
    ListKeyUp(Key, Shift);
    // A completion made during the key-down is committed on the key-up.
    FinishCompletion(*this, FCompletion, [this](int item) { SetItemIndex(item); });
}

void TZvColumnListDropDown::KeyPressHook(QChar& Key)
{
    // With ReturnIsTab the Enter character is swallowed, so it neither reaches the edit nor
    // sounds.
    if (ReturnIsTab && Key.unicode() == VK_RETURN) {
        Key = QChar();
        return;
    }
    TZvCustomDropDown::KeyPress(Key);
}

void TZvColumnListDropDown::ChangeHook()
{
    // Any completion left pending from earlier typing is dropped before the change is handled.
    FCompletion.Pending = false;
    TZvCustomDropDown::Change();
    // Completion runs only in work mode and never during destruction.
    if (!FWorkMode || Destroying()) return;
    CompleteFromLookups(*this, *FLookupItems, MatchCase, FItemIndex, FCompletion);
}

int ZvMultiColumn::SingleLineWidth(TCanvas& canvas, const String& text, int imageWidth)
{
    // An image adds its width plus a 4-pixel gap, and text adds its measured width plus 6. For
    // example, image 16 and text 50 give 76.
    int w = imageWidth > 0 ? imageWidth + 4 : 0;
    if (!text.isEmpty()) {
        TRect r = Rect(0, 0, 1000, 500);
        DrawText(canvas, text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        w += r.Width() + 6;
    }
    return w;
}

// ---- What both lists keep ------------------------------------------------------------------------
TColumnListLook::TColumnListLook(TPersistent* owner)
    : FColumns(std::make_unique<TDropDownColumns>(owner)), FHeaderFont(std::make_unique<TFont>())
{
}

TColumnListLook::~TColumnListLook() = default;

void TColumnListLook::TakeLooks(const TZvColumnListDropDown& dropDown)
{
    // The list copies the drop-down's line, header and font settings at load time. Later changes
    // reach it on the next load.
    LineColor = dropDown.LineColor;
    FixedLineColor = dropDown.FixedLineColor;
    HeaderColor = dropDown.HeaderColor;
    HeaderColorTo = dropDown.HeaderColorTo;
    HeaderHeight = dropDown.HeaderHeight;
    FHeaderFont->Assign(dropDown.HeaderFont());
}

bool TColumnListLook::WheelTurn(const std::function<bool()>& turn)
{
    // FConfirmSelection is cleared so rows moved by the wheel are not committed on close. The
    // wheel flag is cleared again when this returns.
    FMouseWheelSelection = true;
    FConfirmSelection = false;
    const TScopeExit done([this] { FMouseWheelSelection = false; });
    return turn();
}

// ---- The list ------------------------------------------------------------------------------------
TZvColGrid::TZvColGrid(TComponent* AOwner)
    : TStringGrid(AOwner), TColumnListLook(this)
{
    // There is one fixed header row and whole-row selection. Default drawing and grid lines are
    // off, because DrawCell paints cells and lines itself.
    SetFixedCols(0);
    SetFixedRows(1);
    TGridOptions o = Options();
    o.Exclude(goRangeSelect);
    o.Exclude(goDrawFocusSelected);
    o.Include(goHorzLine);
    o.Include(goRowSelect);
    SetOptions(o);
    SetDefaultDrawing(false);
    TCustomGrid::SetGridLineWidth(0);
}

TZvColGrid::~TZvColGrid() { Images = nullptr; }

void TZvColGrid::SetListLineWidth(int value)
{
    FLineWidth = value;
    // The grid's own lines stay at zero, and FLineWidth only drives DrawCell.
    TCustomGrid::SetGridLineWidth(0);
    Invalidate();
}

void TZvColGrid::LoadFromDropDown(TZvMultiColumnDropDown* DropDown)
{
    if (!DropDown) return;
    FZvDropDown = DropDown;
    FColumns->Assign(DropDown->Columns());
    const int items = DropDown->Items()->Count();
    // There is at least one column, and one row per item plus a header row.
    SetColCount(std::max(1, FColumns->Count()));
    SetRowCount(items + 1);
    // With items, the first item row becomes current.
    if (items > 0) {
        SetFixedRows(1);
        SetRow(1);
        SetRowCount(items + 1);
    } else {
        // Without items the single row is an empty item row, not a header.
        SetRowCount(1);
        SetFixedRows(0);
    }
    // Column widths are set first. AutoSizeColumns then replaces the auto-sized ones, and
    // FitRowHeights runs last, because wrapping depends on the final widths.
    for (int i = 0; i < FColumns->Count(); ++i) SetColWidths(i, FColumns->GetItem(i)->Width);
    TakeLooks(*DropDown);
    Images = DropDown->Images();
    // The row height is kept at least 1 pixel.
    SetDefaultRowHeight(std::max(1, DropDown->DropDownRowHeight));
    if (FixedRows() > 0) SetRowHeights(0, HeaderHeight);
    TGridOptions o = Options();
    if (DropDown->ColumnSizing) o.Include(goColSizing);
    else o.Exclude(goColSizing);
    SetOptions(o);
    AutoSizeColumns();
    FitRowHeights();
}

int TZvColGrid::ColumnsWidth() const
{
    int w = 0;
    for (int i = 0; i < ColCount(); ++i) w += ColWidths(i);
    // The border is none: the list draws no frame of its own.
    if (VisibleRowCount() + FixedRows() != RowCount()) w += VerticalScrollBarWidth();
    return w;
}

TRect TZvColGrid::FullCellRect(int ACol, int ARow) const
{
    const TRect r = CellRect(ACol, ARow);
    // The rect runs from the cell's origin over the full column width and row height.
    return Rect(r.Left, r.Top, r.Left + ColWidths(ACol), r.Top + RowHeights(ARow));
}

void TZvColGrid::AutoSizeColumns()
{
    for (int i = 0; i < FColumns->Count(); ++i)
        if (FColumns->GetItem(i)->AutoSize) AutoSizeColumn(i);
}

void TZvColGrid::AutoSizeColumn(int ACol)
{
    // A missing drop-down or a column out of range does nothing.
    if (!FZvDropDown || ACol < 0 || ACol >= FColumns->Count()) return;
    TDropDownColumn& column = *FColumns->GetItem(ACol);
    if (!column.AutoSize) return;
    TCanvas& canvas = *Canvas();
    canvas.SetFont(column.Font());
    int w = 0;
    const TDropDownItems& items = *FZvDropDown->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const TDropDownItem& item = *items.GetItem(i);
        // An image is measured only for ctImage columns where the item has text in that column and
        // a non-negative image index.
        const bool image = column.ColumnType == TColumnType::ctImage && item.HasText(ACol) && item.ImageIndex >= 0;
        w = std::max(w, SingleLineWidth(canvas, item.TextAt(ACol), image && Images ? Images->Width() : 0));
    }
    // The width goes to the list's column copy, the drop-down's column and the grid. Writing the
    // drop-down's column keeps the width for the next load.
    column.Width = w;
    FZvDropDown->Columns()->GetItem(ACol)->Width = w;
    SetColWidths(ACol, w);
}

void TZvColGrid::FitRowHeights()
{
    if (!FZvDropDown) return;
    bool wraps = false;
    // Heights are fitted only if some column wraps. Otherwise the default row height stays.
    for (int c = 0; c < FColumns->Count(); ++c) wraps = wraps || FColumns->GetItem(c)->Wordwrap;
    if (!wraps) return;
    const TDropDownItems& items = *FZvDropDown->Items();
    TCanvas& canvas = *Canvas();
    // Item i is grid row i + 1.
    for (int i = 0; i < items.Count() && i + 1 < RowCount(); ++i) {
        const TDropDownItem& item = *items.GetItem(i);
        int h = MinWrappedRowHeight;
        for (int c = 0; c < FColumns->Count(); ++c) {
            const TDropDownColumn& column = *FColumns->GetItem(c);
            if (!column.Wordwrap) continue;
            int b = 0;
            if (column.ColumnType == TColumnType::ctImage && item.HasText(c) && item.ImageIndex >= 0 && Images)
                b = Images->Height() + 6;
            const String text = item.TextAt(c);
            if (!text.isEmpty()) {
                canvas.SetFont(column.Font());
                TRect r = Rect(0, 0, std::max(1, column.Width), 500);
                DrawText(canvas, text, r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
                // The row height is the largest of 24, image height plus 6 and wrapped text height
                // plus 6. For example, text wrapping to 39 pixels gives 45.
                b = std::max(b, r.Height() + 6);
            }
            h = std::max(h, b);
        }
        SetRowHeights(i + 1, h);
    }
}

void TZvColGrid::DoSelect()
{
    if (OnSelect) OnSelect(this);
}

void TZvColGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    TCanvas& canvas = *Canvas();
    TZvMultiColumnDropDown* owner = FZvDropDown;
    // A drop-down handler replaces the whole cell painting.
    if (owner && owner->OnDropDownDrawItem) {
        owner->OnDropDownDrawItem(owner, ACol, ARow, &canvas, ARect);
        return;
    }
    TRect r = FullCellRect(ACol, ARow);
    (void)ARect;
    // Tells DrawSelectionBackground where the cell sits in its row: 0 for a single column, 1 for
    // the first, 2 for the last and 3 for the middle.
    const int position = ColCount() == 1 ? 0 : ACol == 0 ? 1 : ACol == ColCount() - 1 ? 2 : 3;
    const bool header = ARow < FixedRows();
    const TDropDownColumn* column = ACol < FColumns->Count() ? FColumns->GetItem(ACol) : nullptr;
    const TColor cellColor = column ? column->Color : Color();
    const TAlignment alignment = column ? column->Alignment : TAlignment::taLeftJustify;
    const bool wrap = column && column->Wordwrap;
    const bool ellipsis = column && column->Ellipsis;
    // With no column for this index, the header font stands in.
    TFont* font = column ? column->Font() : FHeaderFont.get();
    String text = Cells(ACol, ARow);
    int imageIndex = -1;
    if (!header && owner) {
        const int item = ARow - FixedRows();
        // Item text overrides the grid's stored cell text, and only ctImage columns take the
        // item's image index.
        if (item >= 0 && item < owner->Items()->Count()) {
            const TDropDownItem& it = *owner->Items()->GetItem(item);
            if (it.HasText(ACol)) text = it.TextAt(ACol);
            if (column && column->ColumnType == TColumnType::ctImage) imageIndex = it.ImageIndex;
        }
    }
    // The handler sees the text last and may change it.
    if (owner && owner->OnDropDownGetItemText) owner->OnDropDownGetItemText(owner, ACol, ARow, text);

    const bool selected = AState.Contains(gdSelected) && !header;
    if (header) {
        text = column ? column->Header : String();
        imageIndex = -1;
        // A gradient is drawn only when both header colours are set; otherwise the header is a
        // flat fill.
        if (HeaderColor == clNone || HeaderColorTo == clNone) {
            canvas.Brush()->SetColor(HeaderColor);
            canvas.FillRect(r);
        } else if (owner) {
            owner->DrawGradient(canvas, HeaderColor, true, r, 80, HeaderColorTo);
        } else {
            DrawDropDownGradient(canvas, HeaderColor, HeaderColorTo, false, r, 80);
        }
    } else if (selected) {
        if (owner) {
            owner->DrawSelectionBackground(canvas, r, position);
        } else {
            canvas.Brush()->SetColor(clActiveCaption);
            canvas.FillRect(r);
        }
    } else {
        canvas.Brush()->SetColor(cellColor);
        canvas.Pen()->SetColor(cellColor);
        canvas.Pen()->SetWidth(1);
        canvas.Rectangle(r);
    }

    int c = 1;
    if (header) {
        canvas.Pen()->SetColor(FixedLineColor);
        canvas.Pen()->SetWidth(1);
    } else {
        if (FLineWidth > 0) canvas.Pen()->SetColor(LineColor);
        canvas.Pen()->SetWidth(std::max(1, FLineWidth));
        // For item rows, c is half the pen width rounded up, so a wide line sits inside the cell.
        // For example, width 3 gives c = 2, and the bottom line is drawn 2 pixels above r.Bottom.
        c = (FLineWidth + 1) / 2;
    }
    // Header lines are always drawn, while item lines need FLineWidth > 0. In both cases the grid
    // options must allow them.
    const bool lines = !header ? FLineWidth > 0 : true;
    if (lines && Options().Contains(header ? goFixedHorzLine : goHorzLine)) {
        canvas.MoveTo(r.Left - c + 1, r.Bottom - c);
        canvas.LineTo(r.Right - c + 1, r.Bottom - c);
    }
    if (lines && Options().Contains(header ? goFixedVertLine : goVertLine)) {
        canvas.MoveTo(r.Right - c, r.Bottom - c);
        canvas.LineTo(r.Right - c, r.Top - c);
    }

    // The content area is inset by the line width on every side.
    TRect content = Rect(r.Left + FLineWidth, r.Top + FLineWidth, r.Right - FLineWidth, r.Bottom - FLineWidth);
    if (owner && owner->Images() && imageIndex >= 0) {
        TCustomImageList& images = *owner->Images();
        // An image shorter than the content is centred vertically; a taller one starts at the top.
        const int y = images.Height() < content.Height() ? content.Top + (content.Height() - images.Height()) / 2
                                                         : content.Top;
        images.Draw(canvas, content.Left + 2, y, imageIndex);
        content.Left += images.Width() + 4;
    } else {
        content.Left += 2;
    }
    if (text.isEmpty()) return;
    // A clear brush keeps the cell background behind the text, and the brush style is made solid
    // again after the text is drawn.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.SetFont(header ? FHeaderFont.get() : font);
    if (selected && owner) canvas.Font()->SetColor(owner->SelectionTextColor);
    unsigned flags = (wrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE) | DT_NOPREFIX | DT_EXPANDTABS | DT_VCENTER;
    if (alignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    else if (alignment == TAlignment::taCenter) flags |= DT_CENTER;
    if (ellipsis) flags |= DT_END_ELLIPSIS;
    DrawText(canvas, text, content, flags);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TZvColGrid::WMKeyDown(TWMKey& Message)
{
    // Tab stays in the list: it neither moves the focus nor a cell.
    if (WORD(Message.CharCode) == VK_TAB) return;
    TStringGrid::WMKeyDown(Message);
}

void TZvColGrid::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TStringGrid::WMGetDlgCode(Message);
    // The base result is replaced, not extended, by arrows and Tab.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
}

void TZvColGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    // Any key marks the current row as chosen by the user, so closing commits it.
    FConfirmSelection = true;
    if (Key == VK_TAB) {
        Key = 0;
        return;
    }
    if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
        // Alt with Up or Down goes to the drop-down instead of moving the row.
        if (FZvDropDown) FZvDropDown->PassKeyDown(Key);
        return;
    }
    const WORD key = Key;
    TStringGrid::KeyDown(Key, Shift);
    // The key was copied before the base call, because the base may change Key.
    if (key == VK_RETURN) DoSelect();
}

void TZvColGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FConfirmSelection = true;
    TStringGrid::MouseDown(Button, Shift, X, Y);
}

void TZvColGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TStringGrid::MouseUp(Button, Shift, X, Y);
    const TGridCoord cell = MouseCoord(X, Y);
    // Only a release over an item row counts as a choice. A release over the header or outside the
    // rows does not.
    if (cell.Y >= FixedRows() && cell.Y < RowCount()) DoSelect();
}

bool TZvColGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // Wheel scrolling runs with the wheel flag set, so ListSelectCell ignores the rows it passes.
    return WheelTurn([&] { return TStringGrid::DoMouseWheel(Shift, WheelDelta, MousePos); });
}

// ---- The drop-down: construction and styles -----------------------------------------------------
TZvMultiColumnDropDown::TZvMultiColumnDropDown(TComponent* AOwner)
    : TZvColumnListDropDown(AOwner), FItems(std::make_unique<TDropDownItems>(this))
{
    // The base's construction styled a header font that did not exist yet:
    // the style runs again now that this control's own parts exist.
    SetComponentStyle(GetComponentStyle());
    CreateDropDownForm();
    SetEditorEnabled(true);
    SetDropDownEnabled(true);
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetAutoSelect(true);
    // Setting the selection style through the override also sets the line colours that go with it.
    HeaderColor = clWhite;
    HeaderColorTo = clGray;
    SetSelectionColorStyle(TSelectionColorStyle::scOffice2007);
}

TZvMultiColumnDropDown::~TZvMultiColumnDropDown()
{
    // The grid's callbacks and back pointer are cleared before this control's members go, so the
    // grid stops calling into them.
    if (FZvColGrid) {
        FZvColGrid->OnSelect = nullptr;
        FZvColGrid->OnSelectCell = nullptr;
        FZvColGrid->SetDropDown(nullptr);
    }
}

void TZvMultiColumnDropDown::Assign(TPersistent* source)
{
    // The base always copies. Other types and self-assignment stop after it.
    TZvCustomDropDown::Assign(source);
    auto* o = dynamic_cast<TZvMultiColumnDropDown*>(source);
    if (!o || o == this) return;
    CaseSensitive = o->CaseSensitive;
    DropDownAutoWidth = o->DropDownAutoWidth;
    DropDownRowHeight = o->DropDownRowHeight;
    LineColor = o->LineColor;
    FixedLineColor = o->FixedLineColor;
    ColumnSizing = o->ColumnSizing;
    ColumnSizeWithDropDown = o->ColumnSizeWithDropDown;
    FColumns->Assign(o->FColumns.get());
    HeaderColor = o->HeaderColor;
    HeaderColorTo = o->HeaderColorTo;
    HeaderHeight = o->HeaderHeight;
    FHeaderFont->Assign(o->FHeaderFont.get());
    FLookupColumn = o->FLookupColumn;
    SelectionTextColor = o->SelectionTextColor;
    FItems->Assign(o->FItems.get());
    FItemIndex = o->FItemIndex;
}

// ---- Selection and lookup texts -------------------------------------------------------------------
int TZvMultiColumnDropDown::GetItemIndex(const String& Value) const
{
    // Without a lookup column there is nothing to search, so the result is -1.
    return FLookupColumn < 0 ? -1 : FItems->IndexInColumn(FLookupColumn, Value);
}

// ---- The pop-up ----------------------------------------------------------------------------------
void TZvMultiColumnDropDown::CreateDropDownForm()
{
    TZvCustomDropDown::CreateDropDownForm();
    // During the base's construction, FItems does not exist yet, so the list is added when this
    // constructor calls again.
    if (!DropDownForm() || !FItems) return;
    // The grid is created once and reused for each form.
    if (!FZvColGrid) {
        FZvColGrid = new TZvColGrid(this);
        FZvColGrid->SetParent(DropDownForm());
    }
    FZvColGrid->SetDropDown(this);
    FZvColGrid->SetBounds(0, 0, FZvColGrid->Width(), ListHeight);
    FZvColGrid->SetColor(DropDownColor());
    FZvColGrid->SetDoubleBuffered(true);
    SetHostedControl(FZvColGrid);
}

void TZvMultiColumnDropDown::BeforeDropDown()
{
    TZvCustomDropDown::BeforeDropDown();
    // FShowing stays set until OpenDropDownForm, so rows moved while loading do not change the
    // selection.
    DropDownForm()->SetCancelOnDeActivate(false);
    FShowing = true;
    if (FZvColGrid) {
        TZvColGrid& list = *FZvColGrid;
        // OnSelectCell is detached while loading and attached again afterwards, so loading never
        // reaches ListSelectCell.
        list.OnSelectCell = nullptr;
        list.LoadFromDropDown(this);
        TGridOptions o = list.Options();
        o.Include(goThumbTracking);
        list.SetOptions(o);
        list.SetColor(DropDownColor());
        list.OnSelectCell = [this](TObject*, int, int ARow, bool& CanSelect) { ListSelectCell(ARow, CanSelect); };
        list.OnSelect = [this](TObject*) { ListSelect(); };
        // The current row becomes the selected item's row, or the first row after the header.
        if (list.RowCount() > 1) list.SetRow(std::max(FItemIndex + 1, list.FixedRows()));
    }
    FOldItemIndex = FItemIndex;
}

void TZvMultiColumnDropDown::AdjustDropDownHeight(int& Height)
{
    const int strips = StripsHeight();
    // The requested height is cut down to whole item rows.
    Height = SnapToRows(Height, strips, HeaderHeight, DropDownRowHeight, 0);
}

void TZvMultiColumnDropDown::OpenDropDownForm()
{
    TZvCustomDropDown::OpenDropDownForm();
    FitColumnWidths();
    if (FZvColGrid && FZvColGrid->RowCount() > 1) {
        TZvColGrid& list = *FZvColGrid;
        const int row = FItemIndex < 0 ? 1 : FItemIndex + 1;
        if (row < list.RowCount()) {
            // An out-of-view row is scrolled in as the last visible row. For example, row 15 with
            // 10 visible gives top row 6.
            if (row < list.TopRow() || row >= list.TopRow() + list.VisibleRowCount())
                list.SetTopRow(std::max(list.FixedRows(), row - list.VisibleRowCount() + 1));
            list.SetRow(row);
        }
    }
    FShowing = false;
}

void TZvMultiColumnDropDown::CloseDropDownForm(bool Cancel)
{
    // If the pop-up is not open, there is nothing to restore or commit.
    if (!DropDownForm() || !DropDownForm()->Visible()) {
        TZvCustomDropDown::CloseDropDownForm(Cancel);
        return;
    }
    TZvCustomDropDown::CloseDropDownForm(Cancel);
    // Cancel restores the selection from the opening. Otherwise the current row is committed only
    // if a key or click chose it, not the wheel.
    if (Cancel) SetItemIndex(FOldItemIndex);
    else if (FZvColGrid && FZvColGrid->ConfirmSelection()) SetItemIndex(FZvColGrid->Row() - 1);
    FOldItemIndex = FItemIndex;
}

void TZvMultiColumnDropDown::ListSelectCell(int ARow, bool& CanSelect)
{
    (void)CanSelect;
    // Row moves from the wheel, or made while the list is opening, leave the selection as it is.
    if (FZvColGrid->MouseWheelSelection() || FShowing) return;
    SetItemIndex(ARow - 1);
}

void TZvMultiColumnDropDown::ListSelect()
{
    if (FZvColGrid->ConfirmSelection()) SetItemIndex(FZvColGrid->Row() - 1);
    // A choice always closes the pop-up, and OnSelect fires after the close.
    CloseDropDownForm(false);
    if (OnSelect) OnSelect(this);
}

void TZvMultiColumnDropDown::WheelDownNotify()
{
    TZvCustomDropDown::WheelDownNotify();
    // The wheel on the drop-down steps the selection itself, not just the view.
    SelectNextItem();
}

void TZvMultiColumnDropDown::WheelUpNotify()
{
    TZvCustomDropDown::WheelUpNotify();
    SelectPreviousItem();
}

// ---- Keys -----------------------------------------------------------------------------------------
namespace {
bool IsListMoveKey(WORD key) { return key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN; }
} // namespace

void TZvMultiColumnDropDown::ControlKeyDown(WORD& Key, TShiftState Shift)
{
    // The list moves itself on these; the edit hears them only with Alt.
    if (IsListMoveKey(Key) && !Shift.Contains(ssAlt)) return;
    TZvCustomDropDown::ControlKeyDown(Key, Shift);
}

void TZvMultiColumnDropDown::ControlKeyUp(WORD& Key, TShiftState Shift)
{
    if (IsListMoveKey(Key) && !Shift.Contains(ssAlt)) return;
    TZvCustomDropDown::ControlKeyUp(Key, Shift);
}

void TZvMultiColumnDropDown::ControlKeyPress(QChar& Key)
{
    const ushort k = Key.unicode();
    // These codes are left out of type-ahead unless Alt is held.
    const bool navigation = k == 13 || k == 27 || k == 33 || k == 34 || k == 35 || k == 36 || k == 38 || k == 40;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Type-ahead runs only while the grid is not editing a cell. A matched row is scrolled to the
    // top if it is out of view.
    if ((!navigation || alt) && FZvColGrid && !FZvColGrid->EditorMode()) {
        const int index = TypeAheadKey(Key);
        if (index >= 0) {
            TZvColGrid& list = *FZvColGrid;
            const int row = index + 1;
            if (row < list.TopRow() || row >= list.TopRow() + list.VisibleRowCount()) list.SetTopRow(row);
            list.SetRow(row);
            list.SetCol(0);
            return;
        }
    }
    // A key that selects nothing ends the current type-ahead.
    FLookupEntry.clear();
}

void TZvMultiColumnDropDown::ShowMatch(int index, const String& match)
{
    // FItemIndex is set directly, so no selection events fire.
    FItemIndex = index;
    SetText(match);
}

bool TZvMultiColumnDropDown::FindLookupMatch(String Prefix, String& Match, int& Index) const
{
    Index = -1;
    Match.clear();
    if (!CaseSensitive) Prefix = LocaleUpper(Prefix);
    // Case is folded before the checks. With no grid or an empty prefix, nothing is searched.
    if (!FZvColGrid || Prefix.isEmpty()) return false;
    for (int i = 0; i < FItems->Count(); ++i) {
        const String stored = FItems->GetItem(i)->TextAt(FLookupColumn);
        const String s = CaseSensitive ? stored : LocaleUpper(stored);
        // The first item whose lookup text starts with the prefix wins. Match keeps the stored
        // text's own case.
        if (s.startsWith(Prefix)) {
            Match = stored;
            Index = i;
            return true;
        }
    }
    return false;
}

int TZvMultiColumnDropDown::TypeAheadKey(QChar Key)
{
    const ushort k = Key.unicode();
    if (k == VK_BACK) {
        if (SelLength() > 0) return -1;   // the typed part stays; the selected rest goes with the edit's own Backspace
        FLookupEntry.chop(1);
        SetText(FLookupEntry);
        SetSelStart(int(FLookupEntry.size()));
        return -1;
    }
    // Tab is not added but still searches again with the current entry.
    if (k != VK_TAB) FLookupEntry += Key;
    String match;
    int index = -1;
    if (FindLookupMatch(FLookupEntry, match, index)) {
        ShowMatch(index, match);
        // The typed part stays unselected and the rest of the match is selected.
        const int typed = int(std::min(FLookupEntry.size(), match.size()));
        SetSelStart(typed);
        SetSelLength(int(match.size()) - typed);
        return index;
    }
    // If the longer entry matches nothing, the search starts again from this key alone. For
    // example, "ber" then "x" searches for "x".
    if (FindLookupMatch(String(Key), match, index)) {
        ShowMatch(index, match);
        FLookupEntry = String(Key);
        SetSelStart(1);
        SetSelLength(int(match.size()) - 1);
        return index;
    }
    FLookupEntry.clear();
    return -1;
}

void TZvMultiColumnDropDown::WMKeyDown(TWMKey& Message)
{
    TZvCustomDropDown::WMKeyDown(Message);
    // Disabled controls and keys with Alt held get only the base handling.
    if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
    switch (WORD(Message.CharCode)) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_UP: SelectPreviousItem(); break;
    case VK_DOWN: SelectNextItem(); break;
    case VK_HOME:
        // Home and End move the selection only when there is no editor to move a caret.
        if (!EditorEnabled()) SelectFirstItem();
        break;
    case VK_END:
        if (!EditorEnabled()) SelectLastItem();
        break;
    default: break;
    }
}


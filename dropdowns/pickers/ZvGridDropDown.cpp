// The grid drop-down: its inner grid in two modes, the item<->row mapping,
// completion, type-ahead lookup and narrowing, the pop-up's sizing, taking a
// row, and the inner grid's events handed on to the drop-down's own.
#include "dropdowns/pickers/ZvGridDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "grid/ZvGridOptions.h"
#include "platform/DrawText.h"
#include "platform/ImgList.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <deque>

using namespace ZvMultiColumn;

namespace {
constexpr int GridHeight = 180;
constexpr int PageSize = 10;
constexpr int MinWrappedRowHeight = 24;

// Case-insensitive lookup compares strings upper-cased under the current locale.
String LocaleUpper(const String& s) { return QLocale().toUpper(s); }

bool IsMoveKey(WORD k)
{
    // Left and Right are not move keys here; they stay with the edit's caret.
    return k == VK_PRIOR || k == VK_NEXT || k == VK_END || k == VK_HOME || k == VK_UP || k == VK_DOWN;
}

// Binds a grid event to the drop-down's event of the same shape: it fires
// with the grid's arguments when assigned at the moment of the event.
template <class TEvent>
void Forward(TEvent& gridEvent, const TEvent& mine)
{
    // The drop-down's event is captured by reference, so the grid's handler reads the member each
    // time it fires, and it relies on the drop-down still existing then.
    gridEvent = [&mine](auto&&... args) {
        if (mine) mine(std::forward<decltype(args)>(args)...);
    };
}
} // namespace

namespace ZvGridDrop {

// ---- The inner grid ---------------------------------------------------------------------------
TZvColGrid::TZvColGrid(TComponent* AOwner)
    : TZvStringGrid(AOwner), TColumnListLook(this)
{
    // The grid keeps one fixed header row and no fixed columns, and it selects whole rows with no
    // range selection.
    SetFixedRowAlways(true);
    SetFixedRows(1);
    SetFixedCols(0);
    TGridOptions o = Options();
    o.Exclude(goRangeSelect);
    o.Include(goHorzLine);
    o.Include(goRowSelect);
    SetOptions(o);
    FOldRow = Row();
}

TZvColGrid::~TZvColGrid() { Images = nullptr; }

void TZvColGrid::SetGridLineWidth(int value)
{
    // The width is kept in FGridLineWidth, while the base grid's own line width is held at 0.
    FGridLineWidth = value;
    TZvStringGrid::SetGridLineWidth(0);
    Invalidate();
}

void TZvColGrid::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvStringGrid::Notification(AComponent, Operation);
    // The reference to an image list being removed is dropped, so nothing draws from a freed list.
    if (Operation == TOperation::opRemove && AComponent && AComponent == Images) Images = nullptr;
}

TObject* TZvColGrid::TagFor(int item)
{
    // The deque is static, so every grid shares these tags, and they are never freed. Items below
    // -1 map to the header's slot 0. Example: TagFor(2) on an empty deque adds tags -1, 0, 1 and
    // 2, then returns the fourth.
    static std::deque<TItemTag> tags;   // [0] is the header's, [i + 1] item i's; a deque keeps addresses
    const std::size_t slot = std::size_t(std::max(item, -1) + 1);
    while (tags.size() <= slot) tags.emplace_back(int(tags.size()) - 1);
    return &tags[slot];
}

int TZvColGrid::ItemOfRowTag(int row) const
{
    // Rows whose column-0 object is no item tag, including rows that were never tagged, give -1.
    const auto* tag = dynamic_cast<const TItemTag*>(Objects(0, row));
    return tag ? tag->Index : -1;
}

bool TZvColGrid::InPopup() const { return dynamic_cast<TDropDownForm*>(Parent()) != nullptr; }

void TZvColGrid::LoadFromDropDown(TCustomZvGridDropDown* D)
{
    if (!D) return;
    FZvDropDown = D;
    FColumns->Assign(D->Columns());
    // The column count only grows here; FillFromItems later sets it exactly.
    if (ColCount() < FColumns->Count()) SetColCount(FColumns->Count());
    if (D->UseItems()) SetRowCount(D->Items()->Count() + 1);
    for (int i = 0; i < FColumns->Count(); ++i) SetColWidths(i, FColumns->GetItem(i)->Width);
    TakeLooks(*D);
    SetHoverRow(D->HoverRow);
    SetHoverRowColor(D->HoverRowColor);
    SetHoverRowColorTo(D->HoverRowColorTo);
    if (Images != D->Images() && Images) Images->RemoveFreeNotification(this);
    Images = D->Images();
    if (Images) Images->FreeNotification(this);
    // The default row height is at least 1 pixel, even when the drop-down's row height is zero or
    // less.
    SetDefaultRowHeight(std::max(1, D->DropDownRowHeight));
    SetRowHeights(0, D->HeaderHeight);
    TGridOptions o = Options();
    auto setOption = [&o](TGridOption option, bool on) {
        if (on) o.Include(option);
        else o.Exclude(option);
    };
    setOption(goColSizing, D->ColumnSizing);
    setOption(goColMoving, D->ColumnMoving);
    setOption(goRowSizing, D->RowSizing);
    setOption(goRowMoving, D->RowMoving);
    SetOptions(o);
    if (D->AutoSizeColumns) {
        if (D->UseItems()) AutoSizeItemColumns();
        else TZvStringGrid::AutoSizeColumns(true, 4);
    }
    // Row heights are fitted last, after the column widths they wrap against have been set.
    FitRowHeights();
}

void TZvColGrid::FillFromItems()
{
    if (!FZvDropDown) return;
    // The grid's column count follows the drop-down's columns whenever there are any.
    if (ColCount() != FColumns->Count() && FColumns->Count() > 0) SetColCount(FColumns->Count());
    for (int c = 0; c < FColumns->Count(); ++c) {
        SetCells(c, 0, FColumns->GetItem(c)->Header);
        SetObjects(c, 0, TagFor(-1));
    }
    const TDropDownItems& items = *FZvDropDown->Items();
    // With no items, the row count is left as it was.
    if (items.Count() > 0) SetRowCount(FixedRows() + items.Count());
    for (int i = 0; i < items.Count(); ++i) {
        const TDropDownItem& item = *items.GetItem(i);
        for (int c = 0; c < ColCount(); ++c) SetCells(c, i + 1, item.TextAt(c));
        // Only column 0 carries the tag, and that tag is what ItemOfRowTag reads back.
        SetObjects(0, i + 1, TagFor(i));
    }
}

void TZvColGrid::AutoSizeColumn(int c)
{
    // Measuring happens only while the grid sits in the pop-up, and only for columns marked
    // AutoSize.
    if (c < 0 || c >= FColumns->Count() || !FColumns->GetItem(c)->AutoSize || !InPopup()) return;
    TDropDownColumn& column = *FColumns->GetItem(c);
    TCanvas& canvas = *Canvas();
    canvas.SetFont(column.Font());
    int widest = 0;
    // Row 0 is taken as the header and skipped. Rows past the item list are measured from their
    // cell text.
    for (int r = 1; r < RowCount(); ++r) {
        String text;
        // Each row's own picture: one carried over from the row above would widen a row that has none.
        int image = -1;
        if (FZvDropDown && r - 1 < FZvDropDown->Items()->Count()) {
            const TDropDownItem& item = *FZvDropDown->Items()->GetItem(r - 1);
            text = item.TextAt(c);
            if (column.ColumnType == TColumnType::ctImage) image = item.ImageIndex;
        } else {
            text = Cells(c, r);
        }
        widest = std::max(widest, SingleLineWidth(canvas, text, image >= 0 && Images ? Images->Width() : 0));
    }
    // The width is written to the grid's copy and to the drop-down's column, so a later
    // LoadFromDropDown starts from the measured width.
    column.Width = widest;
    if (FZvDropDown && c < FZvDropDown->Columns()->Count()) FZvDropDown->Columns()->GetItem(c)->Width = widest;
    SetColWidths(c, widest);
}

void TZvColGrid::AutoSizeItemColumns()
{
    for (int c = 0; c < FColumns->Count(); ++c)
        if (FColumns->GetItem(c)->AutoSize) AutoSizeColumn(c);
}

void TZvColGrid::FitRowHeights()
{
    // Nothing is measured unless at least one column wraps, and then only inside the pop-up.
    bool wraps = false;
    for (int c = 0; c < FColumns->Count(); ++c) wraps = wraps || FColumns->GetItem(c)->Wordwrap;
    if (!wraps || !InPopup()) return;
    TCanvas& canvas = *Canvas();
    for (int r = FixedRows(); r < RowCount(); ++r) {
        int h = MinWrappedRowHeight;
        for (int c = 0; c < FColumns->Count() && c < ColCount(); ++c) {
            const TDropDownColumn& column = *FColumns->GetItem(c);
            if (!column.Wordwrap) continue;
            String text;
            int image = -1;
            // Items are read only where the row stands for one: with UseItems and inside the list.
            const bool fromItem = FZvDropDown && FZvDropDown->UseItems() && r - 1 >= 0 &&
                                  r - 1 < FZvDropDown->Items()->Count();
            if (fromItem) {
                const TDropDownItem& item = *FZvDropDown->Items()->GetItem(r - 1);
                text = item.TextAt(c);
                if (column.ColumnType == TColumnType::ctImage) image = item.ImageIndex;
            } else {
                text = Cells(c, r);
            }
            // A picture needs its height plus 6 pixels, and text needs its wrapped height plus 6.
            // Example: text wrapping to 30 pixels gives 36, so the row becomes max(24, 36) = 36
            // pixels high.
            int b = 0;
            if (image >= 0 && Images) b = Images->Height() + 6;
            if (!text.isEmpty()) {
                canvas.SetFont(column.Font());
                // The width is at least 1, so a zero-width column still measures; 500 is only the
                // starting bound that DT_CALCRECT replaces.
                TRect rect = Rect(0, 0, std::max(1, ColWidths(c)), 500);
                DrawText(canvas, text, rect, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
                b = std::max(b, rect.Height() + 6);
            }
            h = std::max(h, b);
        }
        SetRowHeights(r, h);
    }
}

int TZvColGrid::ColumnsWidth() const
{
    int w = 0;
    for (int c = 0; c < ColCount(); ++c) w += ColWidths(c);
    // When not every row fits, the scroll bar's width is counted too, so the pop-up can be sized
    // to show all the columns.
    if (VisibleRowCount() + FixedRows() != RowCount()) w += VerticalScrollBarWidth();
    return w;
}

void TZvColGrid::DoSelect()
{
    if (OnSelect) OnSelect(this);
}

void TZvColGrid::KeyDownHook(WORD& Key, TShiftState Shift)
{
    // Any key marks the selection as confirmed; GridSelect and CloseDropDownForm take a row only
    // when this flag is set.
    FConfirmSelection = true;
    if ((Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssAlt)) {
        // Alt with Up or Down goes to the drop-down rather than moving the row.
        if (FZvDropDown) FZvDropDown->PassKeyDown(Key);
        return;
    }
    if (Key == VK_RETURN) {
        // The key is zeroed before the base sees it, so the grid takes no Enter action of its own
        // before the row is selected.
        Key = 0;
        TZvStringGrid::KeyDownHook(Key, Shift);
        DoSelect();
        return;
    }
    TZvStringGrid::KeyDownHook(Key, Shift);
}

void TZvColGrid::MouseDownHook(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FConfirmSelection = true;
    // The row before the click is kept, along with the confirmation.
    FOldRow = Row();
    TZvStringGrid::MouseDownHook(Button, Shift, X, Y);
}

void TZvColGrid::MouseUpHook(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TZvStringGrid::MouseUpHook(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft) return;
    const TGridCoord cell = MouseCoord(X, Y);
    // Clicks on the header or outside the cells select nothing, and a click on a check box only
    // toggles it.
    if (cell.X < 0 || cell.Y < FixedRows() || cell.Y >= RowCount()) return;
    if (HasCheckBox(cell.X, cell.Y)) return;
    DoSelect();
}

bool TZvColGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    return WheelTurn([&] { return TZvStringGrid::DoMouseWheelDown(Shift, MousePos); });
}

bool TZvColGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    return WheelTurn([&] { return TZvStringGrid::DoMouseWheelUp(Shift, MousePos); });
}

// The grid turns its rows on the wheel message itself, before the wheel steps.
// (Enter is taken here too, before the grid's own key rules.)
void TZvColGrid::WindowProcHook(TMessage& Message)
{
    // Enter is the list's own step. The grid's rules for Enter would open an editor, or hand
    // a copy of the key to the drop-down, which closes before the row is taken and selected.
    if (Message.Msg == WM_KEYDOWN && WORD(Message.WParam) == VK_RETURN) {
        WORD key = VK_RETURN;
        KeyDownHook(key, KeyDataToShiftState(Message.LParam) + KeysToShiftState(0));
        // A result of 1 marks the message as handled, so no further handling follows.
        Message.Result = 1;
        return;
    }
    if (Message.Msg != WM_MOUSEWHEEL) {
        TZvStringGrid::WindowProcHook(Message);
        return;
    }
    WheelTurn([&] {
        TZvStringGrid::WindowProcHook(Message);
        return true;
    });
}

void TZvColGrid::WMKeyDown(TWMKey& Message)
{
    // Tab stays in the list: it neither moves the focus nor a cell.
    if (WORD(Message.CharCode) == VK_TAB) return;
    TZvStringGrid::WMKeyDown(Message);
}

void TZvColGrid::WMChar(TWMKey& Message)
{
    // Enter took the row on its key-down; its character must not start an editor.
    if (WORD(Message.CharCode) == VK_RETURN) {
        Message.Result = 1;
        return;
    }
    TZvStringGrid::WMChar(Message);
}

void TZvColGrid::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TZvStringGrid::WMGetDlgCode(Message);
    // The base's answer is replaced rather than added to, so the grid asks only for the arrows and
    // Tab.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
}

} // namespace ZvGridDrop

// ---- The drop-down: construction and styles ----------------------------------------------------
TCustomZvGridDropDown::TCustomZvGridDropDown(TComponent* AOwner)
    : TZvColumnListDropDown(AOwner),
      FSearchFooter(std::make_unique<TSearchFooter>(this, false)),
      FBands(std::make_unique<TBands>()),
      FNavigation(std::make_unique<TNavigation>()),
      FMouseActions(std::make_unique<TMouseActions>(this))
{
    // Home and End go to the first and last rows.
    FNavigation->SetHomeEndKey(THomeEndAction::heFirstLastRow);
    // The base's construction styled a header font that did not exist yet:
    // the style runs again now that this control's own parts exist.
    SetComponentStyle(GetComponentStyle());
    CreateDropDownForm();
    HeaderColorTo = clGray;
    HeaderColor = clWhite;
    SetDropDownColor(clWhite);
    SetDropDownHeight(200);
    SetAutoSelect(true);
    SetEditorEnabled(true);
    SetDropDownEnabled(true);
    SetSelectionColorStyle(TSelectionColorStyle::scOffice2007);
    // The selection text colour is 0.
    SelectionTextColor = 0;
}

TCustomZvGridDropDown::~TCustomZvGridDropDown()
{
    // The grid's select handlers and its link back to the drop-down are cleared before the
    // drop-down goes.
    if (FGrid) {
        FGrid->OnSelect = nullptr;
        FGrid->OnSelectCell = nullptr;
        FGrid->SetDropDown(nullptr);
    }
}

TCustomZvGridDropDown::TDropDownItems* TCustomZvGridDropDown::Items() const
{
    // The collection is made on first use through the virtual CreateItems, so a derived class can
    // supply its own kind.
    if (!FItems) {
        auto* self = const_cast<TCustomZvGridDropDown*>(this);
        FItems = self->CreateItems(self);
    }
    return FItems.get();
}

std::unique_ptr<TCustomZvGridDropDown::TDropDownItems> TCustomZvGridDropDown::CreateItems(TComponent* AOwner)
{
    return std::make_unique<TDropDownItems>(AOwner);
}

void TCustomZvGridDropDown::Notification(TComponent* component, TOperation operation)
{
    TZvCustomDropDown::Notification(component, operation);
    if (operation == TOperation::opRemove && component && component == FGridImages) {
        FGridImages = nullptr;
        if (FGrid) FGrid->SetGridImages(nullptr);
    }
}

void TCustomZvGridDropDown::SetStyle(TDropDownStyle value)
{
    // Only the dsDropDown style takes typed text; any other style turns the editor off.
    FStyle = value;
    SetEditorEnabled(value == TDropDownStyle::dsDropDown);
}

void TCustomZvGridDropDown::SetGridImages(TCustomImageList* value)
{
    if (FGridImages == value) return;
    // The free notification moves from the old list to the new one.
    if (FGridImages) FGridImages->RemoveFreeNotification(this);
    FGridImages = value;
    if (value) value->FreeNotification(this);
    if (FGrid) FGrid->SetGridImages(value);
}

void TCustomZvGridDropDown::Loaded()
{
    BuildLookupItems();
    // After loading, the lookup items are built first, and the grid is filled only in items mode.
    if (FGrid && FUseItems) FGrid->FillFromItems();
}

// ---- Items, rows and lookup texts ----------------------------------------------------------------
int TCustomZvGridDropDown::ItemOfRow(int r) const
{
    // Without a grid, or for a row outside it, the row number itself is taken as the item.
    if (FGrid && r >= 0 && r < FGrid->RowCount()) return FGrid->ItemOfRowTag(r);
    return r;
}

int TCustomZvGridDropDown::RowOfItem(int i) const
{
    // A linear scan of the data rows. With no grid, a negative item or no row found, the current
    // FItemIndex is returned.
    if (!FGrid || i < 0) return FItemIndex;
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r)
        if (FGrid->ItemOfRowTag(r) == i) return r;
    return FItemIndex;
}

int TCustomZvGridDropDown::ItemCount() const
{
    // Items mode counts the items; grid mode counts the data rows below the fixed ones.
    if (FUseItems) return Items()->Count();
    return FGrid ? FGrid->RowCount() - FGrid->FixedRows() : 0;
}

void TCustomZvGridDropDown::SetItemIndex(int value)
{
    // In items mode ShowItem handles the whole change.
    if (FUseItems) {
        ShowItem(value);
        return;
    }
    if (!FGrid) {
        FItemIndex = value;
        return;
    }
    // The row count counts the header row too: an index at or past the last row is no row.
    if (value == FItemIndex || value >= FGrid->RowCount() - FGrid->FixedRows()) return;
    // Example: with a header and five data rows, RowCount is 6, so only values 0 to 4 get past the
    // check above.
    FItemIndex = value;
    SetText(value < 0 ? String() : FGrid->Cells(LookupColumn, value + FGrid->FixedRows()));
}

// A prefix match on the lookup column. Index is an item index in items mode and a grid row, header
// counted, in grid mode. The first match wins, and empty text finds nothing.
bool TCustomZvGridDropDown::LookupText(const String& S, String& T, int& Index) const
{
    Index = -1;
    T.clear();
    if (S.isEmpty()) return false;
    const String key = CaseSensitive ? S : LocaleUpper(S);
    auto matches = [&](const String& candidate) {
        return (CaseSensitive ? candidate : LocaleUpper(candidate)).startsWith(key);
    };
    if (FUseItems) {
        for (int i = 0; i < Items()->Count(); ++i) {
            const TDropDownItem& item = *Items()->GetItem(i);
            // Items with no text in the lookup column are skipped.
            if (!item.HasText(LookupColumn) || !matches(item.TextAt(LookupColumn))) continue;
            T = item.TextAt(LookupColumn);
            Index = i;
            return true;
        }
        return false;
    }
    if (!FGrid) return false;
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r) {
        const String cell = FGrid->Cells(LookupColumn, r);
        if (!matches(cell)) continue;
        T = cell;
        Index = r;
        return true;
    }
    return false;
}

void TCustomZvGridDropDown::SelectTypedRest(const String& text)
{
    if (FStyle != TDropDownStyle::dsDropDown) return;
    // Example: with FLookupEntry "ab" and text "Abbey", the selection starts at 2 with a length of
    // 3. The min keeps an entry longer than the text within the text.
    const int typed = int(std::min(FLookupEntry.size(), text.size()));
    SetSelStart(typed);
    SetSelLength(int(text.size()) - typed);
}

void TCustomZvGridDropDown::ShowFound(int index, const String& text)
{
    FItemIndex = index;
    SetText(text);
    SelectTypedRest(text);
}

int TCustomZvGridDropDown::TypeAheadKey(QChar Key)
{
    if (LookupMethod == TLookupMethod::lmNone) return -1;
    const ushort k = Key.unicode();
    if (k == VK_BACK) {
        // Backspace with a selection removes the selected part, usually a proposed rest. Without
        // one it drops the last typed character and shows the entry as typed. Either way no row
        // moves.
        if (SelLength() > 0) {
            const String text = Text();
            SetText(text.left(SelStart()) + text.mid(SelStart() + SelLength()));
        } else {
            FLookupEntry.chop(1);
            SetText(FLookupEntry);
        }
        SetSelStart(int(Text().size()));
        return -1;
    }
    // Tab is not added to the entry, and the trimmed entry ignores leading and trailing spaces.
    if (k != VK_TAB) FLookupEntry += Key;
    const String S = FLookupEntry.trimmed();
    // Narrowing filters the grid to matching rows, and the first data row becomes the answer. An
    // empty entry removes all filters instead.
    if (LookupMethod == TLookupMethod::lmNarrowDown) {
        if (!FGrid) return -1;
        if (S.isEmpty()) {
            FGrid->RemoveAllFilters();
        } else {
            FGrid->SetFixedRowAlways(true);
            FGrid->NarrowDown(S, LookupColumn);
            if (FStyle == TDropDownStyle::dsDropDown && FGrid->RowCount() > FGrid->FixedRows()) {
                const String first = FGrid->Cells(LookupColumn, FGrid->FixedRows());
                SetText(first);
                SelectTypedRest(first);
            }
        }
        // FixedRows is answered even when every row was filtered out; ControlKeyPress then finds
        // it at or past RowCount and clears the entry.
        return FGrid->FixedRows();
    }
    String T;
    int index = -1;
    if (LookupText(S, T, index)) {
        ShowFound(index, T);
        return index;
    }
    // When the whole entry fails in list style, only the last key is tried, so a fresh first
    // letter starts a new search. If that fails too, the entry is emptied.
    if (FStyle == TDropDownStyle::dsDropDownList) {
        if (LookupText(String(Key), T, index)) {
            FLookupEntry = String(Key);
            ShowFound(index, T);
            return index;
        }
        FLookupEntry.clear();
    }
    return -1;
}

// ---- The pop-up -----------------------------------------------------------------------------------
void TCustomZvGridDropDown::CreateDropDownForm()
{
    TZvCustomDropDown::CreateDropDownForm();
    if (!DropDownForm()) return;
    // The grid is made once, owned by this drop-down; later calls only host it again.
    if (!FGrid) {
        FGrid = new ZvGridDrop::TZvColGrid(this);
        FGrid->SetParent(DropDownForm());
        FGrid->SetDropDown(this);
        FGrid->SetBounds(0, 0, FGrid->Width(), GridHeight);
        FGrid->SetColor(DropDownColor());
        FGrid->SetDoubleBuffered(true);
        FGrid->Navigation()->SetHomeEndKey(THomeEndAction::heFirstLastRow);
    }
    SetHostedControl(FGrid);
}

TCustomGrid* TCustomZvGridDropDown::ListGrid() const { return FGrid; }

int TCustomZvGridDropDown::ListColumnsWidth() const { return FGrid ? FGrid->ColumnsWidth() : 0; }

bool TCustomZvGridDropDown::Blocked() const { return DropDownForm() && DropDownForm()->BlockActivate(); }

void TCustomZvGridDropDown::SetBlock(bool value)
{
    if (DropDownForm()) DropDownForm()->SetBlockActivate(value);
}

void TCustomZvGridDropDown::BindGridEvents()
{
    ZvGridDrop::TZvColGrid& g = *FGrid;
    g.OnStartBlockFocus = [this](TObject*, int, int) { SetBlock(true); };
    g.OnEndBlockFocus = [this](TObject*) { SetBlock(false); };
    // OnSelectCell stays unbound while the other events are set and is bound again at the end of
    // this method.
    g.OnSelectCell = nullptr;
    g.OnSelect = [this](TObject*) { GridSelect(); };
    // The sort events keep the selected item's row current across a sort.
    g.OnCanSort = [this](TObject*, int, bool&) { FTempItemIndex = FItemIndex; };
    g.OnClickSort = [this](TObject*, int) {
        if (FTempItemIndex < 0 || !FGrid) return;
        const int row = RowOfItem(FTempItemIndex);
        if (row >= FGrid->FixedRows() && row < FGrid->RowCount()) FGrid->SetRow(row);
    };
    g.SetSearchFooter(FSearchFooter.get());
    g.SetMouseActions(FMouseActions.get());
    g.SetNavigation(FNavigation.get());
    g.SetBands(FBands.get());
    g.OnCheckBoxClick = [this](TObject* s, int c, int r, bool state) {
        if (OnGridCheckBoxClick) OnGridCheckBoxClick(s, c, r, state);
    };
    // A dialog opened from these must not close the pop-up.
    auto blocked = [this](auto& event) {
        // The pop-up is blocked for the length of the user's handler. The scope guard unblocks it
        // even when the handler throws. The event is read through a reference at the moment it
        // fires.
        return [this, &event](auto&&... args) {
            SetBlock(true);
            const TScopeExit unblock([this] { SetBlock(false); });
            if (event) event(std::forward<decltype(args)>(args)...);
        };
    };
    g.OnAnchorClick = blocked(OnGridAnchorClick);
    g.OnButtonClick = blocked(OnGridButtonClick);
    g.OnEllipsClick = blocked(OnGridEllipsClick);
    Forward(g.OnAnchorEnter, OnGridAnchorEnter);
    Forward(g.OnAnchorExit, OnGridAnchorExit);
    Forward(g.OnAnchorHint, OnGridAnchorHint);
    Forward(g.OnCellBalloon, OnGridCellBalloon);
    Forward(g.OnGetEditorType, OnGridGetEditorType);
    Forward(g.OnCanEditCell, OnGridCanEditCell);
    Forward(g.OnGridHint, OnGridHint);
    Forward(g.OnMouseDown, OnGridMouseDown);
    Forward(g.OnMouseUp, OnGridMouseUp);
    Forward(g.OnRightClickCell, OnGridRightClickCell);
    Forward(g.OnColumnSize, OnGridColumnSize);
    Forward(g.OnColumnSizing, OnGridColumnSizing);
    Forward(g.OnEndColumnSize, OnGridEndColumnSize);
    Forward(g.OnRowSize, OnGridRowSize);
    Forward(g.OnRowSizing, OnGridRowSizing);
    Forward(g.OnEndRowSize, OnGridEndRowSize);
    Forward(g.OnRowMove, OnGridRowMove);
    Forward(g.OnRowMoving, OnGridRowMoving);
    Forward(g.OnRowMoved, OnGridRowMoved);
    Forward(g.OnColumnMove, OnGridColumnMove);
    Forward(g.OnColumnMoving, OnGridColumnMoving);
    Forward(g.OnColumnMoved, OnGridColumnMoved);
    Forward(g.OnGetCellGradient, OnGridGetCellGradient);
    Forward(g.OnGetEditorPropInt, OnGridGetEditorProp);
    Forward(g.OnGetDisplText, OnGridGetDiplText);
    Forward(g.OnGetFormat, OnGridGetFormat);
    Forward(g.OnScrollHint, OnGridScrollHint);
    Forward(g.OnSearchEditChange, OnGridSearchEditChange);
    Forward(g.OnAutoAddRow, OnGridAutoAddRow);
    Forward(g.OnAutoInsertRow, OnGridInsertRow);
    Forward(g.OnAutoInsertCol, OnGridInsertCol);
    Forward(g.OnAutoDeleteRow, OnGridDeleteRow);
    Forward(g.OnCanAddRow, OnGridCanAddRow);
    Forward(g.OnCanInsertRow, OnGridCanInsertRow);
    Forward(g.OnCanDeleteRow, OnGridCanDeleteRow);
    // The column's alignment is the default, and the user's handler can still override it.
    g.OnGetAlignment = [this](TObject* s, int r, int c, TAlignment& h, TVAlignment& v) {
        if (c >= 0 && c < FColumns->Count()) h = FColumns->GetItem(c)->Alignment;
        if (OnGridGetAlignment) OnGridGetAlignment(s, r, c, h, v);
    };
    g.OnGetCellColor = [this](TObject* s, int r, int c, TGridDrawState st, TBrush* b, TFont* f) {
        // The column colour applies to data rows only, never the header, and the user's handler
        // runs after it.
        if (c >= 0 && c < FColumns->Count() && r >= FGrid->FixedRows() && b) b->SetColor(FColumns->GetItem(c)->Color);
        if (OnGridGetCellColor) OnGridGetCellColor(s, r, c, st, b, f);
    };
    g.OnGetFloatFormat = [this](TObject* s, int c, int r, bool& isFloat, String& format) {
        // The format starts empty for each cell, so a handler that leaves it alone gets no format.
        format.clear();
        if (OnGridGetFloatFormat) OnGridGetFloatFormat(s, c, r, isFloat, format);
    };
    g.OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) {
        // The balloon window is made anew once per opening, in the pop-up it now lives in.
        if (!FBalloonInit && FGrid && FGrid->Balloon()->Enable()) {
            FGrid->Balloon()->SetEnable(false);
            FGrid->Balloon()->SetEnable(true);
        }
        FBalloonInit = true;
        if (OnGridMouseMove) OnGridMouseMove(s, shift, x, y);
    };
    g.OnTopLeftChanged = [this](TObject*) {
        // The drop-down, not the grid, is passed as the sender.
        if (OnGridTopLeftChanged) OnGridTopLeftChanged(this);
    };
    g.OnCustomCellDraw = nullptr;
    g.OnCustomCellBkgDraw = nullptr;
    // Unlike Forward's late read, these two are bound only if assigned at binding time; one
    // assigned later takes effect at the next opening.
    if (OnGridCustomCellDraw) Forward(g.OnCustomCellDraw, OnGridCustomCellDraw);
    if (OnGridCustomCellBkgDraw) Forward(g.OnCustomCellBkgDraw, OnGridCustomCellBkgDraw);
    g.OnSelectCell = [this](TObject*, int, int r, bool&) { GridSelectCell(r); };
}

void TCustomZvGridDropDown::BeforeDropDown()
{
    // The pop-up is not cancelled when it loses activation.
    DropDownForm()->SetCancelOnDeActivate(false);
    if (!FGrid) {
        TZvCustomDropDown::BeforeDropDown();
        return;
    }
    ZvGridDrop::TZvColGrid& g = *FGrid;
    // Selection-cell handling is unbound while the grid reloads, so row changes made here do not
    // reach GridSelectCell.
    g.OnSelectCell = nullptr;
    g.LoadFromDropDown(this);
    g.SetColor(DropDownColor());
    g.SortSettings()->SetShow(Sorting != TGridSorting::gsNone);
    g.SortSettings()->SetIndexShow(Sorting == TGridSorting::gsMultiColumn);
    FBalloonInit = false;
    TGridOptions o = g.Options();
    o.Include(goThumbTracking);
    if (RowSelect) o.Include(goRowSelect);
    else o.Exclude(goRowSelect);
    if (GridEditable) o.Include(goEditing);
    else o.Exclude(goEditing);
    g.SetOptions(o);
    g.SetGridImages(FGridImages);
    g.SetComponentStyle(GetComponentStyle());
    // In items mode the rows are rebuilt from the items with all filters removed, and the grid
    // moves to the row of the current item.
    if (FUseItems) {
        TZvCustomDropDown::BeforeDropDown();
        g.RemoveAllFilters();
        g.SetRowCount(Items()->Count() + 1);
        g.SetFixedRows(1);
        g.FillFromItems();
        const int r = RowOfItem(FItemIndex);
        if (r >= g.FixedRows() && r < g.RowCount()) g.SetRow(r);
    } else {
        String T;
        int index = -1;
        // In grid mode LookupText answers a grid row, so it goes straight to SetRow; with no match
        // the first data row is used.
        if (LookupText(Text(), T, index)) g.SetRow(index);
        else if (g.RowCount() > g.FixedRows()) g.SetRow(g.FixedRows());
    }
    if (g.SortSettings()->Column() >= 0 && g.SortSettings()->Show()) g.QSort();
    // This is the index a cancel brings back.
    FOldItemIndex = FItemIndex;
    if (!FUseItems) TZvCustomDropDown::BeforeDropDown();
    // The events are bound last, after loading, sorting and row setting are done.
    BindGridEvents();
}

void TCustomZvGridDropDown::AdjustDropDownHeight(int& Height)
{
    const int strips = StripsHeight();
    // The 4 spare pixels leave room for the grid's own frame below the last row.
    Height = SnapToRows(Height, strips, HeaderHeight, DropDownRowHeight, 4);
}

void TCustomZvGridDropDown::OpenDropDownForm()
{
    TZvCustomDropDown::OpenDropDownForm();
    if (!FGrid) return;
    ZvGridDrop::TZvColGrid& g = *FGrid;
    // In grid mode, columns are added so that every grid column has a column entry.
    if (!FUseItems)
        while (FColumns->Count() < g.ColCount()) FColumns->Add();
    if (DroppedDown()) FitColumnWidths();
    if (g.VisibleRowCount() + g.FixedRows() < g.RowCount()) {
        // When not every row fits, the current row is scrolled to the top if it lies outside the
        // visible rows.
        if (g.Row() >= g.TopRow() + g.VisibleRowCount() || g.Row() < g.TopRow()) g.SetTopRow(g.Row());
    }
    // The row the list opened on is the one Enter takes before any move;
    // starting from the first row would swap the shown choice for another.
    FSelRow = g.Row() >= g.FixedRows() ? g.Row() : g.FixedRows();
    g.SetTabStop(true);
    if (DroppedDown() && g.CanFocus()) g.SetFocus();
}

void TCustomZvGridDropDown::CloseDropDownForm(bool Cancel)
{
    if (DropDownForm() && DropDownForm()->Visible() && FGrid) {
        if (Cancel) {
            // A cancel brings back the index from the opening.
            SetItemIndex(FOldItemIndex);
        } else {
            // Only a confirmed selection takes FSelRow. In grid mode the index is that row minus
            // the fixed rows.
            if (FGrid->ConfirmSelection())
                SetItemIndex(FUseItems ? ItemOfRow(FSelRow) : FSelRow - FGrid->FixedRows());
            // The kept index becomes the new starting point, and the confirmation is reset for the
            // next opening.
            FOldItemIndex = FItemIndex;
            FGrid->SetConfirmSelection(false);
        }
    }
    TZvCustomDropDown::CloseDropDownForm(Cancel);
}

void TCustomZvGridDropDown::GridSelectCell(int r)
{
    // FSelRow follows every row change, even one made by the wheel, so Enter takes the wheeled
    // row; a wheel move changes neither the item nor the text.
    FSelRow = r;
    if (FGrid->MouseWheelSelection()) return;
    if (FUseItems) {
        SetItemIndex(ItemOfRow(r));
    } else {
        SetText(FGrid->Cells(LookupColumn, r));
        FItemIndex = r - FGrid->FixedRows();
    }
}

void TCustomZvGridDropDown::GridSelect()
{
    if (FGrid->ConfirmSelection()) {
        const int row = FGrid->Row();
        SetItemIndex(FUseItems ? ItemOfRow(row) : row - 1);
        FSelRow = row;
    }
    // An editable grid keeps the pop-up open after a selection; OnSelect fires either way.
    if (!GridEditable) CloseDropDownForm(false);
    if (OnSelect) OnSelect(this);
}

void TCustomZvGridDropDown::WheelDownNotify()
{
    TZvCustomDropDown::WheelDownNotify();
    // Over the open list the wheel scrolls the list; only the closed edit steps.
    if (!DroppedDown()) SelectNextItem();
}

void TCustomZvGridDropDown::WheelUpNotify()
{
    TZvCustomDropDown::WheelUpNotify();
    if (!DroppedDown()) SelectPreviousItem();
}

// ---- Keys -----------------------------------------------------------------------------------------
void TCustomZvGridDropDown::ControlKeyDown(WORD& Key, TShiftState Shift)
{
    // Move keys without Alt skip the base's handling; the user's handler sees every key.
    if (!(IsMoveKey(Key) && !Shift.Contains(ssAlt))) TZvCustomDropDown::ControlKeyDown(Key, Shift);
    if (OnGridKeyDown) OnGridKeyDown(this, Key, Shift);
}

void TCustomZvGridDropDown::ControlKeyUp(WORD& Key, TShiftState Shift)
{
    // A move ends the type-ahead, so the next letter starts a new search.
    if (IsMoveKey(Key) && !Shift.Contains(ssAlt)) FLookupEntry.clear();
    else TZvCustomDropDown::ControlKeyUp(Key, Shift);
    if (OnGridKeyUp) OnGridKeyUp(this, Key, Shift);
}

void TCustomZvGridDropDown::ControlKeyPress(QChar& Key)
{
    const ushort k = Key.unicode();
    // Codes 13 and 27, and 33 to 40 except 37 and 39, are Enter, Escape, Page Up, Page Down, End,
    // Home, Up and Down.
    const bool navigation = k == 13 || k == 27 || (k >= 33 && k <= 36) || k == 38 || k == 40;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Without a grid, with a navigation key (unless Alt is held) or with an editing grid, there is
    // no type-ahead and the entry starts over.
    if (!FGrid || (navigation && !alt) || FGrid->Options().Contains(goEditing)) {
        FLookupEntry.clear();
    } else {
        // The answer is a row for narrowing and for grid-mode lookup, but an item index for
        // items-mode lookup.
        int r = TypeAheadKey(Key);
        // The found item's own row: the item plus the fixed rows would name another row
        // once the list is sorted. (The completion method answers a row already.)
        if (r >= 0 && FUseItems && LookupMethod == TLookupMethod::lmLookup) r = RowOfItem(r);
        ZvGridDrop::TZvColGrid& g = *FGrid;
        // A result outside the data rows means nothing was found, so the entry is cleared.
        if (r < g.FixedRows() || r >= g.RowCount()) {
            FLookupEntry.clear();
        } else {
            // The found row is scrolled to the top only when the rows do not all fit.
            if (g.VisibleRowCount() + g.FixedRows() < g.RowCount()) g.SetTopRow(r);
            g.SetRow(r);
            g.SetCol(0);
            g.InvalidateRow(r);
        }
    }
    if (OnGridKeyPress) OnGridKeyPress(this, Key);
}

void TCustomZvGridDropDown::WMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    // Enter is marked as confirming before the base handles the key, so a close it causes takes
    // the row.
    if (key == VK_RETURN && FGrid) FGrid->SetConfirmSelection(true);
    TZvCustomDropDown::WMKeyDown(Message);
    // Only move keys without Alt go on to step the selection, and each step restarts the
    // type-ahead.
    if (!Enabled() || GetKeyState(VK_MENU) < 0 || !IsMoveKey(key)) return;
    FLookupEntry.clear();
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool list = FStyle == TDropDownStyle::dsDropDownList;
    switch (key) {
    case VK_PRIOR: SelectPreviousPage(); break;
    case VK_NEXT: SelectNextPage(); break;
    case VK_END:
        // Home and End step the items only in list style without Shift; otherwise they stay with
        // the edit's caret.
        if (!shift && list) SelectLastItem();
        break;
    case VK_HOME:
        if (!shift && list) SelectFirstItem();
        break;
    case VK_UP: SelectPreviousItem(); break;
    case VK_DOWN: SelectNextItem(); break;
    default: break;
    }
}

void TCustomZvGridDropDown::WMChar(TWMKey& Message)
{
    TZvCustomDropDown::WMChar(Message);
    TypeAheadKey(QChar(ushort(Message.CharCode)));
    // With AutoShowDropDown, every typed character also opens the list.
    if (AutoShowDropDown) ShowDropDown();
}

void TCustomZvGridDropDown::CMEnter(TMessage& Message)
{
    TZvCustomDropDown::CMEnter(Message);
    // Entering the control removes any narrowing and starts a new type-ahead.
    if (FGrid) FGrid->RemoveAllFilters();
    FLookupEntry.clear();
}

void TCustomZvGridDropDown::KeyDownHook(WORD& Key, TShiftState Shift)
{
    // Enter in an open cell editor, without Shift, ends the edit, takes the row's lookup text and
    // item, and consumes the key.
    if (FGrid && FGrid->Options().Contains(goEditing) && FGrid->EditorMode() && Key == VK_RETURN &&
        !Shift.Contains(ssShift)) {
        FGrid->HideCellEditor();
        SetText(FGrid->Cells(LookupColumn, FGrid->Row()));
        // The row's item, wherever a sort has put it.
        FItemIndex = FUseItems ? ItemOfRow(FGrid->Row()) : FGrid->Row() - FGrid->FixedRows();
        Key = 0;
        return;
    }
    // The type-ahead starts again after Escape or a move.
    const bool restart = Key == VK_ESCAPE || (Key >= VK_PRIOR && Key <= VK_DOWN);
    // VK_PRIOR to VK_DOWN covers Page Up and Down, End, Home and all four arrows, so Left and
    // Right also start the type-ahead over.
    if (LookupColumn >= 0 && ItemCount() > 0 && restart) FLookupEntry.clear();
    TZvColumnListDropDown::KeyDownHook(Key, Shift);
}

void TCustomZvGridDropDown::ListKeyUp(WORD& Key, TShiftState Shift)
{
    if (FGrid && FGrid->Options().Contains(goEditing) && FGrid->EditorMode() && Key == VK_RETURN &&
        !Shift.Contains(ssShift)) {
        // Enter's release while the lookup column is being edited closes the pop-up as accepted;
        // in any other column it only ends the edit.
        if (FGrid->Col() == LookupColumn) HideDropDown(false);
        else FGrid->HideCellEditor();
    }
}

// The column items, their collection and the column grid's shape: the
// items follow the grid's real columns, and a header written to an item
// lands in the header row.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridPrivate.h"
#include "platform/Menus.h"
#include "platform/ScopeGuard.h"

#include <QScopedValueRollback>

#include <algorithm>

// ---- TGridColumnItem ---------------------------------------------------------------------

TGridColumnItem::TGridColumnItem(TGridColumnCollection* ACollection)
    : FCollection(ACollection),
      FBorderPen(std::make_unique<TPen>()),
      FComboItems(std::make_unique<TStringList>()),
      FFilter(std::make_unique<TStringList>()),
      FFont(std::make_unique<TFont>()),
      FHeaderFont(std::make_unique<TFont>()),
      FPrintBorderPen(std::make_unique<TPen>()),
      FPrintFont(std::make_unique<TFont>())
{
    FBorderPen->SetColor(0xC0C0C0);
    FBorderPen->SetWidth(1);
    FPrintBorderPen->SetColor(clBlack);
    FPrintBorderPen->SetWidth(1);
    if (TZvColumnGrid* grid = Grid()) {
        FColor = grid->Color();
        FFont->Assign(grid->Font());
        FHeaderFont->Assign(grid->Font());
        FPrintFont->Assign(grid->Font());
        // Only an item of a grid reports its changes; the spare item has no one to tell.
        FFont->OnChange = [this](TObject*) { Changed(); };
        FHeaderFont->OnChange = [this](TObject*) { Changed(); };
        FBorderPen->OnChange = [this](TObject*) { Changed(); };
        // The filter list only repaints; it does not call Changed, so editing a filter neither
        // adjusts the column count nor rebuilds the header list.
        FFilter->OnChange = [this](TObject*) { Repaint(); };
    }
}

TGridColumnItem::~TGridColumnItem()
{
    // The handlers are cleared before the owned fonts, pens and lists are destroyed with the item,
    // so no change raised during their teardown can call into the item.
    FFont->OnChange = nullptr;
    FHeaderFont->OnChange = nullptr;
    FBorderPen->OnChange = nullptr;
    FFilter->OnChange = nullptr;
}

TZvColumnGrid* TGridColumnItem::Grid() const
{
    // An item built with a null collection, such as the grid's FSaveCol, has no grid. Every
    // grid-facing accessor below then returns an empty or zero value, or does nothing.
    return FCollection ? FCollection->GetOwner() : nullptr;
}

int TGridColumnItem::Index() const
{
    // The index is looked up on each call instead of being stored, so it always matches the item's
    // current place after inserts, deletes and moves.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

String TGridColumnItem::DisplayName() const
{
    // Example: an item at index 2 named "Qty" shows "Col 2: Qty"; the same item without a name
    // shows "Column 2".
    if (!FName.isEmpty()) return QStringLiteral("Col %1: %2").arg(Index()).arg(FName);
    return QStringLiteral("Column %1").arg(Index());
}

void TGridColumnItem::Changed()
{
    // Changed goes through the collection, so an open BeginUpdate, NoRecursiveUpdate, loading or
    // destruction can hold it back. Repaint goes straight to the grid and only invalidates it.
    if (FCollection) FCollection->ColumnsUpdated();
}

void TGridColumnItem::Repaint()
{
    if (TZvColumnGrid* grid = Grid()) grid->Invalidate();
}

void TGridColumnItem::SetColumnPopup(TPopupMenu* v)
{
    FColumnPopup = v;
    if (v && Grid()) v->FreeNotification(Grid());
}

void TGridColumnItem::SetEditLink(TObject* v)
{
    FEditLink = v;
    // Only a link that is a TComponent can register for the removal notice; any other TObject is
    // stored without one.
    if (auto* link = dynamic_cast<TComponent*>(v); link && Grid()) link->FreeNotification(Grid());
}

// The alignments, float format, borders, colour and the fixed, password and
// band switches tell the grid on every call, equal or not: Assign stores them
// without telling it, so setting one again is how the grid hears of it.
void TGridColumnItem::SetAlignment(TAlignment v)
{
    FAlignment = v;
    Repaint();
}

void TGridColumnItem::SetHeaderAlignment(TAlignment v)
{
    FHeaderAlignment = v;
    Repaint();
}

void TGridColumnItem::SetFloatFormat(const String& v)
{
    FFloatFormat = v;
    Repaint();
}

void TGridColumnItem::SetEditor(TEditorType v)
{
    if (v == FEditor) return;
    // Only a switch into or out of the data check-box editor repaints. Example: edNormal to
    // edDataCheckBox repaints, while a switch between two other editors only stores the value.
    const bool checkBoxes = v == TEditorType::edDataCheckBox || FEditor == TEditorType::edDataCheckBox;
    FEditor = v;
    if (checkBoxes) Repaint();
}

void TGridColumnItem::SetBorders(TCellBorders v)
{
    // Unlike the Repaint group above, these setters call Changed, which also recounts columns and
    // rebuilds the header list through ColumnsUpdated.
    FBorders = v;
    Changed();
}

void TGridColumnItem::SetColor(TColor v)
{
    FColor = v;
    Changed();
}

void TGridColumnItem::SetFixed(bool v)
{
    FFixed = v;
    Changed();
}

void TGridColumnItem::SetPassword(bool v)
{
    FPassword = v;
    Changed();
}

void TGridColumnItem::SetShowBands(bool v)
{
    FShowBands = v;
    Changed();
}

void TGridColumnItem::SetHeader(const String& v)
{
    // Written through even when unchanged: the header cell may have been
    // overwritten since. The header list is rebuilt with its change handler
    // held back, so a write never starts another round.
    FHeader = v;
    // Without a grid the header is only stored; HeaderChanged writes it into row 0 and rebuilds
    // the header list.
    TZvColumnGrid* grid = Grid();
    if (!grid) return;
    grid->HeaderChanged(this);
}

int TGridColumnItem::Width() const
{
    TZvColumnGrid* grid = Grid();
    return grid ? grid->GetAllColWidths(Index()) : 0;
}

void TGridColumnItem::SetWidth(int v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetAllColWidths(Index(), v);
}

String TGridColumnItem::Rows(int ARow) const
{
    TZvColumnGrid* grid = Grid();
    // Each cell accessor passes the item's current Index as the column, so after a column move the
    // same item reaches the cells of its new place.
    return grid ? grid->GetCellEx(Index(), ARow) : String();
}

void TGridColumnItem::SetRows(int ARow, const String& v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetCellEx(Index(), ARow, v);
}

int TGridColumnItem::Ints(int ARow) const
{
    TZvColumnGrid* grid = Grid();
    return grid ? grid->GetInts(Index(), ARow) : 0;
}

void TGridColumnItem::SetInts(int ARow, int v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetInts(Index(), ARow, v);
}

double TGridColumnItem::Floats(int ARow) const
{
    TZvColumnGrid* grid = Grid();
    return grid ? grid->GetFloats(Index(), ARow) : 0.0;
}

void TGridColumnItem::SetFloats(int ARow, double v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetFloats(Index(), ARow, v);
}

QDateTime TGridColumnItem::Dates(int ARow) const
{
    TZvColumnGrid* grid = Grid();
    return grid ? grid->GetDates(Index(), ARow) : QDateTime();
}

void TGridColumnItem::SetDates(int ARow, const QDateTime& v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetDates(Index(), ARow, v);
}

QDateTime TGridColumnItem::Times(int ARow) const
{
    TZvColumnGrid* grid = Grid();
    return grid ? grid->GetTimes(Index(), ARow) : QDateTime();
}

void TGridColumnItem::SetTimes(int ARow, const QDateTime& v)
{
    if (TZvColumnGrid* grid = Grid()) grid->SetTimes(Index(), ARow, v);
}

void TGridColumnItem::CopyValues(const TGridColumnItem& src, bool visualsOnly)
{
    FAlignment = src.FAlignment;
    FHeaderAlignment = src.FHeaderAlignment;
    FBorders = src.FBorders;
    FCheckFalse = src.FCheckFalse;
    FCheckTrue = src.FCheckTrue;
    FEditLength = src.FEditLength;
    FEditLink = src.FEditLink;
    FEditMask = src.FEditMask;
    FEditor = src.FEditor;
    FFixed = src.FFixed;
    FPassword = src.FPassword;
    FPrintBorders = src.FPrintBorders;
    FPrintColor = src.FPrintColor;
    FReadOnly = src.FReadOnly;
    FSortPrefix = src.FSortPrefix;
    FSortStyle = src.FSortStyle;
    FSortSuffix = src.FSortSuffix;
    FSpinMax = src.FSpinMax;
    FSpinMin = src.FSpinMin;
    FSpinStep = src.FSpinStep;
    FColumnPopup = src.FColumnPopup;
    FShowBands = src.FShowBands;
    FMinSize = src.FMinSize;
    FMaxSize = src.FMaxSize;
    FAutoMinSize = src.FAutoMinSize;
    FAutoMaxSize = src.FAutoMaxSize;
    FFilterCaseSensitive = src.FFilterCaseSensitive;
    FDefIdx = src.FDefIdx;
    FFloatFormat = src.FFloatFormat;
    // Pens, fonts and lists are copied into the item's own objects with Assign, so the owned
    // pointers and their change handlers stay in place. Only FEditLink and FColumnPopup end up
    // pointing at the same objects as the source.
    FBorderPen->Assign(src.FBorderPen.get());
    FPrintBorderPen->Assign(src.FPrintBorderPen.get());
    FPrintFont->Assign(src.FPrintFont.get());
    FFilter->Assign(src.FFilter.get());
    TZvColumnGrid* grid = Grid();
    // There are three outcomes. A visual copy inside a grid takes colour and font from the grid
    // and stops here. A visual copy with no grid takes them from the source and stops after the
    // font. A full copy goes on to the header, name, tag, pick list, drop-down count and header
    // font.
    if (visualsOnly && grid) {
        FColor = grid->Color();
        FFont->Assign(grid->Font());
        return;
    }
    FColor = src.FColor;
    FFont->Assign(src.FFont.get());
    if (visualsOnly) return;
    FHeader = src.FHeader;
    FName = src.FName;
    FTag = src.FTag;
    FComboItems->Assign(src.FComboItems.get());
    FDropDownCount = src.FDropDownCount;
    FHeaderFont->Assign(src.FHeaderFont.get());
}

void TGridColumnItem::Assign(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TGridColumnItem*>(Source)) CopyValues(*src, false);
}

void TGridColumnItem::AssignVisuals(TPersistent* Source)
{
    if (auto* src = dynamic_cast<TGridColumnItem*>(Source)) CopyValues(*src, true);
}

// ---- TGridColumnCollection ---------------------------------------------------------------

TGridColumnCollection::TGridColumnCollection(TZvColumnGrid* AOwner) : FOwner(AOwner) {}

TGridColumnCollection::~TGridColumnCollection()
{
    // Going away with the grid: nothing is left to adjust.
    FNoRecursiveUpdate = true;
    FItems.clear();
}

TGridColumnItem* TGridColumnCollection::Items(int Index) const
{
    // The message carries the bad index; for example, Items(7) on five items reports "(7)".
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)].get();
}

int TGridColumnCollection::IndexOf(const TGridColumnItem* Item) const
{
    // Items are matched by address, so a copy with equal settings is not found.
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item) return int(i);
    return -1;
}

TGridColumnItem* TGridColumnCollection::Add()
{
    FItems.push_back(std::make_unique<TGridColumnItem>(this));
    TGridColumnItem* item = FItems.back().get();
    // ColumnsUpdated runs before the visual copy, so the grid counts the new column first.
    // Example: the third item added takes its alignment, borders, filter and pens from the second,
    // while the first item keeps the constructor's values.
    ColumnsUpdated();
    if (Count() > 1) item->AssignVisuals(FItems[FItems.size() - 2].get());
    return item;
}

// Items inserted, deleted or replaced change what the columns edit with and
// where they stand: an edit open in the grid ends first (its change door).
TGridColumnItem* TGridColumnCollection::Insert(int Index)
{
    // Example: Insert(-3) places the item first, and Insert(Count() + 5) appends it.
    Index = std::clamp(Index, 0, Count());
    // An item after the edited column's moves nothing the edit stands on.
    if (FOwner && Index <= FOwner->RealColIndex(FOwner->Col())) FOwner->PassChangeDoor();
    auto it = FItems.insert(FItems.begin() + Index, std::make_unique<TGridColumnItem>(this));
    TGridColumnItem* item = it->get();
    ColumnsUpdated();
    return item;
}

std::unique_ptr<TGridColumnItem> TGridColumnCollection::Extract(int Index)
{
    // Called only for its range check: a bad index raises EListError before FItems is touched.
    Items(Index);
    std::unique_ptr<TGridColumnItem> item = std::move(FItems[std::size_t(Index)]);
    FItems.erase(FItems.begin() + Index);
    return item;
}

void TGridColumnCollection::Delete(int Index)
{
    // Unlike Insert, Delete ends an open edit wherever the removed column stands.
    if (FOwner) FOwner->PassChangeDoor();
    // The item is destroyed before the report, so the grid recounts without it.
    Extract(Index).reset();
    ColumnsUpdated();
}

void TGridColumnCollection::Clear()
{
    // Clearing an empty collection neither ends an edit nor reports a change.
    if (FItems.empty()) return;
    if (FOwner) FOwner->PassChangeDoor();
    BeginUpdate();
    FItems.clear();
    EndUpdate();
}

void TGridColumnCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TGridColumnCollection::EndUpdate()
{
    // An EndUpdate with no open BeginUpdate is ignored. Nested pairs report once, when the
    // outermost one closes.
    if (FUpdateCount > 0 && --FUpdateCount == 0) ColumnsUpdated();
}

void TGridColumnCollection::Assign(TPersistent* Source)
{
    // The edit ends even when Source turns out not to be a collection, or is this collection
    // itself.
    if (FOwner) FOwner->PassChangeDoor();
    auto* src = dynamic_cast<TGridColumnCollection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this) return;
    BeginUpdate();
    FItems.clear();
    // Each Add first copies the look of the previous item, then Assign overwrites it with the
    // source item. The per-Add reports are held back until EndUpdate sends one.
    for (const auto& item : src->FItems) Add()->Assign(item.get());
    EndUpdate();
}

void TGridColumnCollection::SetOrganization()
{
    {
        // Under the scope, the items SyncColumns adds or removes do not report back into the grid
        // while its count is being matched.
        TNoRecursiveUpdateScope scope(this);
        if (FOwner) FOwner->SyncColumns();
    }
    // Example: after syncing to five items, the defaults become 0 to 4, so the current order
    // becomes the one ResetOrganization restores.
    for (int i = 0; i < Count(); ++i) FItems[std::size_t(i)]->FDefIdx = i;
}

void TGridColumnCollection::ResetOrganization()
{
    if (!FOwner) return;
    // The default places form a permutation after SetOrganization or a full
    // positions file; a pass limit keeps any other set of values from looping.
    for (int pass = 0; pass <= Count(); ++pass) {
        bool moved = false;
        for (int i = 0; i < Count(); ++i) {
            const int def = FItems[std::size_t(i)]->FDefIdx;
            if (def >= 0 && def < i) {
                FOwner->MoveColumn(i, def);
                moved = true;
            }
        }
        if (!moved) break;
    }
}

void TGridColumnCollection::ColumnsUpdated()
{
    // Nothing is adjusted inside an update, under NoRecursiveUpdate, without a grid, or while the
    // grid is loading or being destroyed.
    if (FUpdateCount > 0 || FNoRecursiveUpdate || !FOwner || FOwner->Loading() || FOwner->Destroying()) return;
    TZvColumnGrid* grid = FOwner;
    const int n = Count() - grid->NumHiddenColumns();
    // Example: six items with one hidden give n = 5, so ColCount becomes 5 unless FixedCols is
    // already 5 or more. The override of SetColCount syncs the items under its own scope, so this
    // does not recurse.
    if (n != grid->ColCount() && n > grid->FixedCols()) grid->SetColCount(n);
    grid->UpdateColumnHeaders();
    grid->Invalidate();
}

// ---- TZvColumnGrid -------------------------------------------------------------------------

TZvColumnGrid::TZvColumnGrid(TComponent* AOwner)
    : TZvStringGrid(AOwner),
      FColumns(CreateColumns()),
      FSaveCol(std::make_unique<TGridColumnItem>(nullptr)),
      FCellGraphic(std::make_unique<TCellGraphic>())
{
    // SyncColumns would otherwise report through ColumnsUpdated into a grid that is still being
    // constructed.
    TNoRecursiveUpdateScope scope(FColumns.get());
    SyncColumns();
}

TZvColumnGrid::~TZvColumnGrid()
{
    FColumns.reset();
    FCellGraphic.reset();
    FSaveCol.reset();
}

std::unique_ptr<TGridColumnCollection> TZvColumnGrid::CreateColumns()
{
    return std::make_unique<TGridColumnCollection>(this);
}

void TZvColumnGrid::SetColumns(TGridColumnCollection* Value)
{
    // The items of Value are copied; the caller keeps Value.
    FColumns->Assign(Value);
}

TGridColumnItem* TZvColumnGrid::ItemOf(int RealCol) const
{
    // Unlike Items, an index outside the items gives null instead of raising EListError.
    if (RealCol < 0 || RealCol >= FColumns->Count()) return nullptr;
    return FColumns->FItems[std::size_t(RealCol)].get();
}

void TZvColumnGrid::SetColCount(int Value)
{
    // The base setter runs first so SyncColumns reads the new ColCount. The scope stops Add and
    // Delete from reaching SetColCount again through ColumnsUpdated.
    TZvStringGrid::SetColCount(Value);
    TNoRecursiveUpdateScope scope(FColumns.get());
    SyncColumns();
}

void TZvColumnGrid::SyncColumns()
{
    // InsertCols and RemoveCols set FItemsFollowShape while the string grid changes shape, because
    // their items belong at ColIndex, not at the end where this method adds or removes them.
    if (!FColumns || FItemsFollowShape) return;
    // Example: four shown columns and two hidden ones call for six items.
    const int want = ColCount() + NumHiddenColumns();
    while (FColumns->Count() < want) FColumns->Add();
    while (FColumns->Count() > want) FColumns->Delete(FColumns->Count() - 1);
    // A designer shows every column by number in its first data row.
    if (d->FDesignTime && FixedRows() < RowCount())
        for (int i = 0; i < ColCount(); ++i) SetCells(i, FixedRows(), QStringLiteral("Column %1").arg(i));
}

void TZvColumnGrid::Loaded()
{
    TZvStringGrid::Loaded();
    // A layout may hold fewer items than columns: the items grow to the
    // grid here, never the grid shrinking to the items.
    {
        TNoRecursiveUpdateScope scope(FColumns.get());
        SyncColumns();
    }
    // SetOrganization runs after the sync, so the default places are recorded for the final count
    // of items.
    FColumns->SetOrganization();
}

TGridColumnItem* TZvColumnGrid::GetColumnByName(const String& AValue) const
{
    // Names are compared exactly and case-sensitively; when names repeat, the earliest item wins.
    for (const auto& item : FColumns->FItems)
        if (item->Name() == AValue) return item.get();
    return nullptr;
}

void TZvColumnGrid::HeaderChanged(TGridColumnItem* Item)
{
    // Row 0 is written only when the grid has a fixed row, and never while a column move is
    // rebuilding the items. The header list is rebuilt in every case.
    if (FixedRows() > 0 && !FColMoving) {
        SetCellEx(Item->Index(), 0, Item->Header());
        FColumns->ColumnsUpdated();
    }
    UpdateColumnHeaders();
}

void TZvColumnGrid::UpdateColumnHeaders()
{
    if (FixedRows() <= 0 || !ColumnHeaders()) return;
    TStringList* headers = ColumnHeaders();
    // The list's change handler writes back into the items; held back here,
    // since the items are what the list is being rebuilt from.
    TNotifyEvent saved = std::move(headers->OnChange);
    headers->OnChange = nullptr;
    headers->Clear();
    for (int i = 0; i < FColumns->Count(); ++i) {
        TGridColumnItem* item = FColumns->FItems[std::size_t(i)].get();
        // An item with no header adopts text already in its row-0 cell. Example: an empty header
        // over a cell reading "Total" becomes "Total".
        if (item->FHeader.isEmpty()) {
            const String cell = GetCellEx(i, 0);
            if (!cell.isEmpty()) item->FHeader = cell;
        }
        headers->Add(item->FHeader);
    }
    // The handler goes back only after every item has been added, so the list reports nothing
    // during the rebuild.
    headers->OnChange = std::move(saved);
}

void TZvColumnGrid::SyncColumnHeaders()
{
    // The flag blocks re-entry while the headers are being written back, and TScopeExit clears it
    // even if a write throws.
    if (FSyncingHeaders || !ColumnHeaders()) return;
    FSyncingHeaders = true;
    const TScopeExit done([this] { FSyncingHeaders = false; });
    // Copied first: each header write rebuilds the list from the items.
    const TStringList* headers = ColumnHeaders();
    QStringList lines;
    for (int i = 0; i < headers->Count(); ++i) lines << headers->Strings(i);
    // Lines beyond the item count are ignored, and items beyond the line count keep their headers.
    for (int i = 0; i < FColumns->Count() && i < lines.size(); ++i)
        FColumns->FItems[std::size_t(i)]->SetHeader(lines[i]);
}

void TZvColumnGrid::InsertCols(int ColIndex, int CCount)
{
    // A non-positive count or a negative index does nothing, and an index past the items is
    // clamped to append.
    if (CCount <= 0 || ColIndex < 0) return;
    ColIndex = std::min(ColIndex, FColumns->Count());
    {
        // QScopedValueRollback restores the flag as soon as the base insertion returns, even if it
        // throws.
        QScopedValueRollback<bool> hold(FItemsFollowShape, true);
        TZvStringGrid::InsertCols(ColIndex, CCount);
    }
    TNoRecursiveUpdateScope scope(FColumns.get());
    // Every Insert uses the same index, so the CCount new items form a run starting at ColIndex,
    // ahead of the item that stood there. SyncColumns then evens the count at the end.
    for (int i = 0; i < CCount; ++i) FColumns->Insert(ColIndex);
    SyncColumns();
}

void TZvColumnGrid::RemoveCols(int ColIndex, int CCount)
{
    {
        QScopedValueRollback<bool> hold(FItemsFollowShape, true);
        TZvStringGrid::RemoveCols(ColIndex, CCount);
    }
    {
        TNoRecursiveUpdateScope scope(FColumns.get());
        // Deleting at one index takes the following items in turn. Example: RemoveCols(2, 3) on
        // four items deletes items 2 and 3, then stops at the end of the list.
        for (int i = 0; i < CCount && ColIndex >= 0 && ColIndex < FColumns->Count(); ++i)
            FColumns->Delete(ColIndex);
    }
    // One report for the whole removal: the grid's count follows the items once.
    FColumns->ColumnsUpdated();
}

void TZvColumnGrid::Group(int Colindex)
{
    // FSaveCol receives a full copy of the item about to be grouped out, so UnGroup can hand its
    // settings back; each Group overwrites the previous copy.
    if (TGridColumnItem* item = ItemOf(Colindex)) FSaveCol->Assign(item);
    TZvStringGrid::Group(Colindex);
}

void TZvColumnGrid::UnGroup()
{
    // Straight after a sub-grouping, ungrouping gives back the grouped column's item, not the sub-grouped one's.
    const int grouped = GroupedOutColumn();
    TZvStringGrid::UnGroup();
    // -1 means no column was grouped out, so nothing is restored.
    if (grouped == -1) return;
    if (TGridColumnItem* item = ItemOf(grouped)) item->Assign(FSaveCol.get());
}

void TZvColumnGrid::RecalcAllFooters()
{
    TZvStringGrid::RecalcAllFooters();
    TNoRecursiveUpdateScope scope(FColumns.get());
    // The footer recalculation can change the grid's shape, so the items are matched to it again
    // afterwards.
    SyncColumns();
}

int TZvColumnGrid::GetVersionNr()
{
    // Each of the four parts sits in its own byte, highest part first.
    return (3 << 24) | (1 << 16) | (3 << 8) | 1;
}

String TZvColumnGrid::GetVersionString()
{
    const int v = GetVersionNr();
    // The shifts and 0xFF masks take the bytes back out in the same order; for example, (v >> 16)
    // & 0xFF yields the second part.
    return QStringLiteral("%1.%2.%3.%4 Aug, 2012")
        .arg((v >> 24) & 0xFF)
        .arg((v >> 16) & 0xFF)
        .arg((v >> 8) & 0xFF)
        .arg(v & 0xFF);
}

// ---- TZvColumnGridIO ---------------------------------------------------------------------

namespace {
TZvColumnGrid* ColumnGridOwner(TComponent* AOwner)
{
    auto* grid = dynamic_cast<TZvColumnGrid*>(AOwner);
    // Raised before the collection is built, so no collection is created for an owner of the wrong
    // class.
    if (!grid) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return grid;
}
} // namespace

TZvColumnGridIO::TZvColumnGridIO(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TGridColumnCollection>(ColumnGridOwner(AOwner)))
{
    // The copy carried through the stream never reports into the grid it names, so changing its
    // items does not reshape that grid.
    FItems->SetNoRecursiveUpdate(true);
}

TZvColumnGridIO::~TZvColumnGridIO() = default;

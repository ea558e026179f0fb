// Hidden columns and rows, hiding rows by selection, and the mappings
// between real and display indexes.
//
// A hidden column keeps its cells in the store under its real index; only
// the platform's column count shrinks. A hidden row leaves the grid: its
// texts and cell objects (the cell properties, which the grid owns) move into
// an item of the hidden-row store, or, for a first filter level, into its
// packed rows, and come back from there. Rows are taken
// out and put back in one pass over the grid, so hiding or showing many rows
// costs no more than moving them once.

#include "grid/ZvGrid.h"
#include "grid/ZvGridMergedRuns.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStep.h"
#include "grid/ZvGridUndo.h"
#include "platform/ScopeGuard.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

// ---- Columns ----------------------------------------------------------------------------------------
// Which column shows where is the column layout's to say (ZvGridAxisLayout.h);
// these steps move the widths and the column count with it.
void TZvStringGrid::HideColumn(int ColIndex)
{
    HideColumns(ColIndex, ColIndex);
}

void TZvStringGrid::UnHideColumn(int ColIndex)
{
    UnHideColumns(ColIndex, ColIndex);
}

void TZvStringGrid::UnHideColumnsAll()
{
    UnHideColumns(0, AllColCount());
}

void TZvStringGrid::HideColumns(int FromCol, int ToCol)
{
    PassChangeDoor();
    TZvGridAxisLayout& layout = d->FColumnLayout;
    for (int c = std::max(FromCol, 0); c <= ToCol && c < TZvGridAxisLayout::Hideable; ++c) {
        if (layout.IsHidden(c) || c >= AllColCount() || ColCount() <= 1) continue;
        const int dc = DisplColIndex(c);
        const int width = ColWidths(dc);
        for (int i = dc; i + 1 < ColCount(); ++i) SetColWidths(i, ColWidths(i + 1));
        layout.Hide(c, width);
        if (Col() == ColCount() - 1) SetCol(Col() - 1);
        SetColCount(ColCount() - 1);
    }
    Invalidate();
}

void TZvStringGrid::UnHideColumns(int FromCol, int ToCol)
{
    PassChangeDoor();
    TZvGridAxisLayout& layout = d->FColumnLayout;
    for (int c = std::max(FromCol, 0); c <= ToCol && c < TZvGridAxisLayout::Hideable; ++c) {
        if (!layout.IsHidden(c)) continue;
        layout.Show(c);
        SetColCount(ColCount() + 1);
        // The columns after it make room; it gets back the width it had.
        const int dc = DisplColIndex(c);
        for (int i = ColCount() - 1; i > dc; --i) SetColWidths(i, ColWidths(i - 1));
        SetColWidths(dc, layout.KeptWidth(c));
    }
    Invalidate();
}

int TZvStringGrid::DisplColIndex(int ACol) const { return d->FColumnLayout.ToDisplay(ACol); }

int TZvStringGrid::RealColIndex(int ACol) const
{
    // A cell painted in another's place answers for the stored column it stands in for.
    if (ACol == FPaintStandInShown) return FPaintStandInStored;
    return d->FColumnLayout.ToReal(ACol);
}

bool TZvStringGrid::IsHiddenColumn(int ColIndex) const { return d->FColumnLayout.IsHidden(ColIndex); }

void TZvStringGrid::MoveColumnData(int FromIndex, int ToIndex)
{
    TZvGridAxisLayout& layout = d->FColumnLayout;
    const int from = RealColIndex(FromIndex);
    const int to = RealColIndex(ToIndex);
    layout.NoteMove(from, to);
    // The stored columns between close up towards the place the moved one left.
    TZvGridStep step(*this, TZvStepKind::MoveCols);
    step.MoveCols([from, to](int c) {
        if (c == from) return to;
        if (from < to && c > from && c <= to) return c - 1;
        if (to < from && c >= to && c < from) return c + 1;
        return c;
    });
    if (NumHiddenColumns() == 0 && d->FRowLayout.HiddenCount() == 0) {
        TBaseGrid::MoveColumnData(FromIndex, ToIndex);
        return;
    }
    if (from == to) return;
    TBaseGrid::MoveColumnData(from, to);
    layout.MoveReal(from, to);
    for (const auto& item : d->FRowLayout.Items()) {
        // A row kept shorter than the move's reach still moves what it holds.
        TStringList* cells = item->Items();
        if (std::min(from, to) >= cells->Count()) continue;
        while (cells->Count() <= std::max(from, to)) cells->Add(String());
        cells->Move(from, to);
    }
}

void TZvStringGrid::TPrivate::ShiftHiddenRowColumns(int ColIndex, int Count)
{
    for (const auto& item : FRowLayout.Items()) {
        TStringList* cells = item->Items();
        if (ColIndex >= cells->Count()) continue;   // the row ends before: nothing moves
        if (Count > 0) {
            for (int i = 0; i < Count; ++i) cells->InsertObject(ColIndex, String(), nullptr);
        } else {
            const int gone = std::min(-Count, cells->Count() - ColIndex);
            for (int i = 0; i < gone; ++i) {
                // The removed cells' properties go with them, as a shown row's do.
                if (!FNilObjects) q->FreeCellProperties(dynamic_cast<TCellProperties*>(cells->Objects(ColIndex)));
                cells->Delete(ColIndex);
            }
        }
        for (int c = ColIndex; c < cells->Count(); ++c)
            if (TObject* obj = cells->Objects(c)) TPrivate::TellNewColumn(obj, c, item->Idx());
    }
}

void TZvStringGrid::MoveColumn(int FromIndex, int ToIndex)
{
    PassChangeDoor();
    // The order before the first move is the one ResetColumnOrder puts back.
    if (ColumnOrder()->Empty()) SetColumnOrder();
    // The base grid moves cells, widths and the current cell together; the
    // column-moved step that follows only notifies.
    TBaseGrid::MoveColumn(FromIndex, ToIndex);
    CellControlsUpdate(false);
}

// ---- Rows ----------------------------------------------------------------------------------------------
// The hidden rows and which row shows where are the row layout's to keep
// (ZvGridRowLayout.h); these steps move the rows' cells out and back. Every
// row taken out is kept under its real index, whoever hides it, and comes
// back at that index less the rows still hidden above it.
TZvGridRowLayout::TItems& TZvStringGrid::TPrivate::TakeRowsOut(const std::vector<int>& Rows, int Level)
{
    FHiding.clear();
    TakeRowsOut(Rows, Level, FHiding);
    return FHiding;
}

template <class TKeep>
void TZvStringGrid::TPrivate::TakeRowsOutBy(const std::vector<int>& Rows, TKeep Keep)
{
    if (Rows.empty()) return;
    const TZvListedMergesRelaid merges(*q);
    const int count = q->RowCount();
    const int taken = int(Rows.size());
    // An editor still shown over a taken row hands its text back first, as
    // the close-up would, before any row is kept: whatever its write sets
    // off sees the rows as they were.
    if (taken < count && Rows.front() <= q->TBaseGrid::Row()) q->HideEditor();
    if (FRowLayout.HiddenCount() == 0) FKeptBlankRows = 0;
    // The taken rows' cells go out whole, each straight to where it is kept,
    // and the rows left shown close up over the emptied ones in one pass: a
    // copy and the store's release would touch every text's shared data, a
    // list per row would cost allocations the store's row already made, and
    // a list of the taken rows between would cost a first hide its pages.
    // Their cell objects now belong to the kept rows.
    const int header = q->TBaseGrid::FixedRows();
    Keep(q->TotalColCount());
    if (taken < count) {
        q->DeleteRowList(Rows);
    } else {
        // The last row cannot go; it stays as an empty one.
        if (count > 1) q->TBaseGrid::DeleteRows(1, count - 1);
        for (int c = 0, width = q->TotalColCount(); c < width; ++c) {
            q->SetObjects(c, 0, nullptr);
            q->SetCells(c, 0, String());
        }
        ++FKeptBlankRows;
    }
    q->SetRowCount(q->RowCount());
    // A filter or a sort asked now must not take the header for data.
    if (q->TBaseGrid::FixedRows() < header) FHeaderRowsHeld = std::max(FHeaderRowsHeld, header);
    q->ResyncOwnerRows(*std::min_element(Rows.begin(), Rows.end()), q->RowCount());
}

void TZvStringGrid::TPrivate::TakeRowsOut(const std::vector<int>& Rows, int Level, TZvGridRowLayout::TItems& Into)
{
    TakeRowsOutBy(Rows, [&](int Width) {
        // The layout holds none of these rows yet: it maps each as it shows
        // now. With no row hidden, each shows at its real index.
        const bool noneHidden = FRowLayout.HiddenCount() == 0;
        std::vector<int>& real = FTakenReal;
        if (!noneHidden) FRowLayout.ToRealAll(Rows, real);
        // The items the last rows shown again left behind come first.
        const std::size_t first = Into.size();
        const std::size_t spare = std::min(FSpareItems.size(), Rows.size());
        TZvGridRowLayout::Reserve(Into, Rows.size());
        Into.insert(Into.end(), std::make_move_iterator(FSpareItems.end() - std::ptrdiff_t(spare)),
                    std::make_move_iterator(FSpareItems.end()));
        FSpareItems.resize(FSpareItems.size() - spare);
        while (Into.size() - first < Rows.size()) Into.push_back(std::make_unique<TGridItem>());
        const auto items = Into.begin() + std::ptrdiff_t(first);
        for (std::size_t i = 0; i < Rows.size(); ++i) {
            TGridItem& item = *items[std::ptrdiff_t(i)];
            item.SetIdx(noneHidden ? Rows[i] : real[i]);
            item.SetHeight(q->RowHeights(Rows[i]));
            item.SetLevel(Level);
            item.AdoptCells(q->TakeCellRow(Rows[i]), Width);
        }
    });
}

void TZvStringGrid::TPrivate::TakeRowsOutPacked(const std::vector<int>& Rows, int Level)
{
    FRowLayout.AddPacked(Level, [&](TZvGridRowLayout::TPackedRows& Cells, TZvGridRowLayout::TRows& Reals) {
        int width = 0;
        TakeRowsOutBy(Rows, [&](int Width) {
            width = Width;
            // Nothing is hidden: every row shows at its real index.
            Cells.Reserve(Rows.size());
            Reals.reserve(Rows.size());
            for (const int r : Rows) {
                TGridCellStore::Row cells = q->TakeCellRow(r);
                if (cells.size() > std::size_t(Width)) cells.resize(std::size_t(Width));
                Cells.Add(std::move(cells), q->RowHeights(r));
                Reals.push_back(r);
            }
        });
        return width;
    });
}

template <class TPlace, class TBring>
void TZvStringGrid::TPrivate::PutRowsBackBy(int Count, TPlace Place, TBring Bring)
{
    if (Count <= 0) return;
    const TZvListedMergesRelaid merges(*q);
    const int old = q->RowCount();
    const int m = Count;
    const int total = old + m;
    // The blank row that stood in for rows all hidden goes when they come back, unless it was written to.
    bool dropBlank = FKeptBlankRows > 0 && old == 1;
    for (int c = 0, width = q->TotalColCount(); dropBlank && c < width; ++c)
        dropBlank = q->Cells(c, 0).isEmpty() && !q->Objects(c, 0);
    // Each target lies after the one before and leaves room for the rest.
    // A row comes back at its real index, even where header rows set while
    // it was hidden now stand: put below them, it would take the real index
    // of the row after it, and whatever follows real rows would change records.
    int prev = -1;
    for (int j = 0; j < m; ++j) {
        int& t = Place(j);
        t = std::clamp(t, prev + 1, total - (m - j));
        prev = t;
    }
    // Empty rows are appended, then every row goes to its place at once.
    q->TBaseGrid::InsertRows(old, m);
    std::vector<int>& order = FPutOrder;
    order.resize(std::size_t(total));
    int nextOld = 0;
    int nextNew = old;
    int j = 0;
    for (int t = 0; t < total; ++t) {
        if (j < m && Place(j) == t) {
            order[std::size_t(t)] = nextNew++;
            ++j;
        } else {
            order[std::size_t(t)] = nextOld++;
        }
    }
    // A permutation as built: no second look at a table's worth of rows.
    q->ReorderCheckedRows(0, order);
    // The reordering repainted the grid: the cells need no repaint each.
    for (j = 0; j < m; ++j) {
        const int row = Place(j);
        const int height = Bring(j, row);
        if (q->RowHeights(row) != height && height > 0) q->SetRowHeights(row, height);
    }
    int moved = Place(0);
    if (dropBlank) {
        const int blank = int(std::find(order.begin(), order.end(), 0) - order.begin());
        q->TBaseGrid::DeleteRows(blank, 1);
        --FKeptBlankRows;
        moved = std::min(moved, blank);
    }
    if (FRowLayout.HiddenCount() == 0) FKeptBlankRows = 0;
    q->SetRowCount(q->RowCount());
    if (FHeaderRowsHeld > 0 && FHeaderRowsHeld < q->RowCount()) {
        q->TBaseGrid::SetFixedRows(FHeaderRowsHeld);
        FHeaderRowsHeld = 0;
    }
    q->ResyncOwnerRows(moved, q->RowCount());
}

void TZvStringGrid::TPrivate::PutRowsBack(TPlaces& Targets)
{
    if (Targets.empty()) return;
    // Items are kept in row order as a rule: a sort would move every one of them.
    const auto byRow = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(Targets.begin(), Targets.end(), byRow)) std::stable_sort(Targets.begin(), Targets.end(), byRow);
    const int width = q->TotalColCount();
    TGridCellStore::Row whole;
    PutRowsBackBy(
        int(Targets.size()), [&](int j) -> int& { return Targets[std::size_t(j)].first; },
        [&](int j, int row) {
            TGridItem& item = *Targets[std::size_t(j)].second;
            if (item.TakeCells(whole)) {
                if (int(whole.size()) > width) whole.resize(std::size_t(width));
                q->PutCellRow(row, std::move(whole));
            } else {
                TStringList* cells = item.Items();
                const int n = std::min(width, cells->Count());
                for (int c = 0; c < n; ++c) {
                    q->SetObjects(c, row, cells->Objects(c));
                    q->PutCellText(c, row, cells->TakeString(c));
                }
            }
            return item.Height();
        });
    // The emptied items wait for the next hide, no more of them than rows to hide.
    const std::size_t keep = std::size_t(std::max(q->RowCount(), 0));
    FSpareItems.reserve(std::min(FSpareItems.size() + Targets.size(), keep));
    for (auto& target : Targets) {
        if (FSpareItems.size() >= keep) break;
        target.second->AdoptCells(TGridCellStore::Row(), 0);
        FSpareItems.push_back(std::move(target.second));
    }
    Targets.clear();
}

void TZvStringGrid::TPrivate::PutPackedBack()
{
    int taken = 0;
    FRowLayout.TakePacked(FPackedShowing, FPackedPlaces, taken);
    // The rows were taken no wider than the grid was; it may have narrowed since.
    const std::size_t width = std::size_t(std::min(taken, q->TotalColCount()));
    PutRowsBackBy(
        int(FPackedPlaces.size()), [&](int j) -> int& { return FPackedPlaces[std::size_t(j)]; },
        [&](int j, int row) {
            TGridCellStore::Row& cells = FPackedShowing.Cells(std::size_t(j));
            if (cells.size() > width) cells.resize(width);
            q->PutCellRow(row, std::move(cells));
            return FPackedShowing.Height(std::size_t(j));
        });
    FRowLayout.KeepRoom(FPackedShowing, FPackedPlaces);
}

TZvStringGrid::TPrivate::TPlaces& TZvStringGrid::TPrivate::PlacesAmongHidden(TZvGridRowLayout::TItems& Items)
{
    // A row comes back where it would be were it never hidden: its real
    // index less the rows that stay hidden above it.
    TPlaces& back = FPlaces;
    back.clear();
    back.reserve(Items.size());
    for (auto& item : Items) {
        const int t = FRowLayout.ToDisplay(item->Idx());
        back.emplace_back(t, std::move(item));
    }
    Items.clear();
    return back;
}

void TZvStringGrid::HideRow(int Rowindex)
{
    HideRows(Rowindex, Rowindex);
}

void TZvStringGrid::HideRows(int FromRow, int ToRow)
{
    // Rows hidden below the edited one move nothing the edit stands on, unless
    // the edited row becomes a footer.
    const int shownAfter = RowCount() - (std::min(ToRow, TotalRowCount() - 1) - std::max(FromRow, 0) + 1);
    const bool below = FromRow > RealRowIndex(Row()) && Row() < shownAfter - d->FFixedFooters;
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || below);
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::HideRows);
    FromRow = std::max(FromRow, 0);
    ToRow = std::min(ToRow, TotalRowCount() - 1);
    if (FromRow > ToRow) return;
    // Display rows of the range that are still shown: r's display index is r
    // less the hidden rows above it.
    const std::vector<int> hidden = d->FRowLayout.Hidden();
    std::vector<int> rows;
    auto h = std::lower_bound(hidden.begin(), hidden.end(), FromRow);
    const int above = int(h - hidden.begin());
    int hiddenSoFar = above;
    for (int r = FromRow; r <= ToRow; ++r) {
        if (h != hidden.end() && *h == r) {
            ++hiddenSoFar;
            ++h;
            continue;
        }
        const int d = r - hiddenSoFar;
        if (d >= RowCount()) break;
        rows.push_back(d);
    }
    if (rows.empty()) return;
    if (auto* control = GetCellControls(1, rows.front())) control->SetVisible(false);
    // Kept in ascending Idx order: they go in after the items below FromRow.
    d->FRowLayout.AddBefore(FromRow, d->TakeRowsOut(rows, 0));
    CellControlsUpdate(false);
}

void TZvStringGrid::HideRowsEx(int FromRow, int ToRow)
{
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::HideRows);
    if (IsHiddenRow(FromRow)) return;
    const int p = DisplRowIndex(FromRow);
    std::vector<int> rows;
    for (int r = FromRow; r <= ToRow; ++r) {
        const int d = p + (r - FromRow);
        if (d < 0 || d >= RowCount()) continue;
        rows.push_back(d);
    }
    if (rows.empty()) return;
    d->FRowLayout.AddBy([&](TZvGridRowLayout::TItems& items) {
        const std::size_t first = items.size();
        d->TakeRowsOut(rows, 0, items);
        for (std::size_t i = first; i < items.size(); ++i) items[i]->SetHeight(0);
    });
    CellControlsUpdate(false);
}

void TZvStringGrid::HideRowList(TIntList* RowList)
{
    if (!RowList) return;
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::FilterRows);
    // Lists come in row order, each row once and every one shown, as a
    // rule: checked in one pass and taken as they are, not copied.
    const std::vector<int>& given = RowList->Values();
    const bool ready = std::adjacent_find(given.begin(), given.end(), std::greater_equal<int>()) == given.end() &&
                       (given.empty() || (given.front() >= 0 && given.back() < RowCount()));
    std::vector<int> rows;
    if (!ready) {
        rows.reserve(given.size());
        for (const int r : given)
            if (r >= 0 && r < RowCount()) rows.push_back(r);
        if (!std::is_sorted(rows.begin(), rows.end())) std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    // A first level, as a filter's first pass over a large table, keeps its rows packed.
    const std::vector<int>& taken = ready ? given : rows;
    if (d->FRowLayout.HiddenCount() == 0)
        d->TakeRowsOutPacked(taken, FilterLevel());
    else
        d->FRowLayout.AddBy([&](TZvGridRowLayout::TItems& items) { d->TakeRowsOut(taken, FilterLevel(), items); });
    d->AddFilterLevel();
    CellControlsUpdate(false);
}

void TZvStringGrid::UnHideRowList()
{
    const int levels = FilterLevel();
    if (levels <= 0) return;
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::UnfilterRows);
    const int level = levels - 1;
    if (Row() >= RowCount()) MoveToCell(FixedCols(), FixedRows());
    // Below the second level every item comes back: rows hidden directly
    // share level 0 with the first filter. Rows under a contracted node
    // (below level 0) stay with their node.
    const auto shows = [&](int Level) { return Level >= 0 && (Level == level || levels < 2); };
    if (d->FRowLayout.Packed()) {
        // Packed rows share one level: all come back, or none.
        if (shows(d->FRowLayout.PackedLevel())) d->PutPackedBack();
    } else {
        d->FRowLayout.TakeIf([&](const TGridItem& item) { return shows(item.Level()); }, d->FShowing);
        d->PutRowsBack(d->PlacesAmongHidden(d->FShowing));
    }
    CellControlsUpdate(false);
}

void TZvStringGrid::UnHideRow(int Rowindex)
{
    UnHideRows(Rowindex, Rowindex);
}

void TZvStringGrid::UnHideRows(int FromRow, int ToRow)
{
    if (!IsHiddenRow(FromRow)) return;
    // Rows shown again below the edited one move nothing the edit stands on.
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || FromRow > RealRowIndex(Row()));
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::ShowRows);
    const bool showModified = d->FShowModified->Enabled();
    d->FShowModified->SetEnabled(false);
    d->FRowLayout.TakeIf([&](const TGridItem& item) { return item.Idx() >= FromRow && item.Idx() <= ToRow; },
                         d->FShowing);
    auto& back = d->PlacesAmongHidden(d->FShowing);
    const int first = back.empty() ? -1 : std::min_element(back.begin(), back.end(), [](const auto& a, const auto& b) {
                                               return a.first < b.first;
                                           })->first;
    d->PutRowsBack(back);
    if (first >= 0) {
        if (auto* control = GetCellControls(1, first)) {
            const TRect r = CellRect(1, first);
            control->SetBounds(r.Left, r.Top, r.Width(), r.Height() - 1);
            control->SetVisible(true);
        }
    }
    d->FShowModified->SetEnabled(showModified);
    CellControlsUpdate(false);
}

void TZvStringGrid::UnHideRowsAll()
{
    // Nothing hidden: nothing changes, and an open edit stays.
    if (d->FRowLayout.HiddenCount() == 0) return;
    UnHideRows(d->FRowLayout.Hidden().front(), std::numeric_limits<int>::max());
}

bool TZvStringGrid::IsHiddenRow(int Rowindex) const { return d->FRowLayout.IsHidden(Rowindex); }

bool TZvStringGrid::IsHiddenRow(int Rowindex, TIntList*& ListHidden) const
{
    if (!ListHidden) {
        ListHidden = new TIntList();
        for (int idx : d->FRowLayout.Hidden()) ListHidden->Add(idx);
    }
    // Built ascending: a binary search answers.
    int lo = 0, hi = ListHidden->Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (ListHidden->Items(mid) < Rowindex) lo = mid + 1;
        else hi = mid;
    }
    return lo < ListHidden->Count() && ListHidden->Items(lo) == Rowindex;
}

int TZvStringGrid::RealRowIndex(int ARow) const { return d->FRowLayout.ToReal(ARow); }

int TZvStringGrid::DisplRowIndex(int ARow) const { return d->FRowLayout.ToDisplay(ARow); }

void TZvStringGrid::MoveRow(int FromIndex, int ToIndex)
{
    PassChangeDoor();
    // The floating footer keeps the last row: nothing moves onto it.
    if (ToIndex == RowCount() - 1 && d->FFloatingFooter->HidesLastRow()) return;
    TZvGridStep step(*this, TZvStepKind::MoveRows);
    if (FromIndex >= 0 && ToIndex >= 0 && FromIndex < RowCount() && ToIndex < RowCount() && FromIndex != ToIndex) {
        // The rows between close up towards the place the moved one left.
        std::vector<int> order;
        if (FromIndex > ToIndex) order.push_back(FromIndex);
        for (int r = std::min(FromIndex, ToIndex); r <= std::max(FromIndex, ToIndex); ++r)
            if (r != FromIndex) order.push_back(r);
        if (FromIndex < ToIndex) order.push_back(FromIndex);
        step.Reorder(std::min(FromIndex, ToIndex), order);
    }
    TBaseGrid::MoveRow(FromIndex, ToIndex);
    CellControlsUpdate(false);
}

void TZvStringGrid::MoveRows(int FromIndex, int ToIndex, int Count)
{
    PassChangeDoor();
    if (FromIndex == ToIndex || Count <= 0) return;
    const int rows = RowCount();
    if (FromIndex < 0 || FromIndex >= rows || ToIndex < 0) return;
    Count = std::min(Count, rows - FromIndex);
    if (FromIndex + Count < ToIndex) ToIndex -= Count;
    ToIndex = std::min(ToIndex, rows - Count);
    // The block leaves and goes in again at ToIndex of what is left: one
    // reordering of the rows between, which carries texts, objects and heights.
    std::vector<int> rest;
    const int lo = std::min(FromIndex, ToIndex);
    const int hi = std::max(FromIndex, ToIndex) + Count;
    for (int r = lo; r < hi; ++r)
        if (r < FromIndex || r >= FromIndex + Count) rest.push_back(r);
    std::vector<int> order(rest.begin(), rest.begin() + (ToIndex - lo));
    for (int i = 0; i < Count; ++i) order.push_back(FromIndex + i);
    order.insert(order.end(), rest.begin() + (ToIndex - lo), rest.end());
    TZvGridStep step(*this, TZvStepKind::MoveRows);
    step.Reorder(lo, order);
    TBaseGrid::ReorderRows(lo, order);
    ResyncOwnerRows(lo, hi);
    CellControlsUpdate(false);
}

// ---- Current cell and scrolling ----------------------------------------------------------------------
int TZvStringGrid::GetRowEx() const { return TBaseGrid::Row(); }

void TZvStringGrid::SetRowEx(int Value)
{
    if (Col() < 0 || Col() >= ColCount()) MoveToCell(FixedCols(), Value);
    TBaseGrid::SetRow(Value);
    if (TBaseGrid::Row() != d->FPrevReportedRow && OnRowUpdate) {
        OnRowUpdate(this, d->FPrevReportedRow, TBaseGrid::Row());
        d->FPrevReportedRow = TBaseGrid::Row();
    }
    // A row step that places the current row again selects nothing: the row selection follows its records.
    if (d->FMouseActions->DisjunctRowSelect() && !TZvGridStep::Open(*this)) SelectionToRowSelect(false);
    if (d->FSyncGrid->Grid() && d->FSyncGrid->SelectionRow()) d->FSyncGrid->Grid()->SetRow(TBaseGrid::Row());
    if (Value == RowCount() - 1 && SearchFooter()->Visible()) ScrollLastRowClearOfSearchFooter();
}

int TZvStringGrid::GetTopRowEx() const { return TBaseGrid::TopRow(); }

void TZvStringGrid::SetTopRowEx(int Value)
{
    if (Value >= TBaseGrid::FixedRows() && Value <= RowCount() - 1) TBaseGrid::SetTopRow(Value);
}

void TZvStringGrid::ScrollInView(int ColIndex, int RowIndex)
{
    if (ColIndex >= ColCount() || RowIndex >= RowCount()) return;
    int l = LeftCol();
    int t = TopRow();
    if (ColIndex < LeftCol() || ColIndex >= LeftCol() + VisibleColCount()) {
        SetCol(ColIndex);
        l = std::max(ColIndex - VisibleColCount() / 2, FixedCols());
    }
    if (RowIndex < TopRow() || RowIndex >= TopRow() + VisibleRowCount()) {
        SetRow(RowIndex);
        t = std::max(RowIndex - VisibleRowCount() / 2, FixedRows());
    }
    const bool colsFit = VisibleColCount() + FixedCols() >= ColCount();
    const bool rowsFit = VisibleRowCount() + FixedRows() >= RowCount();
    if (!colsFit) SetLeftCol(std::min(l, ColCount() - VisibleColCount() + 1));
    if (rowsFit) return;
    SetTopRow(std::min(t, RowCount() - VisibleRowCount() + 1));
    if (!SearchFooter()->Visible()) return;
    const int panel = d->SearchControl() ? d->SearchControl()->Height() : 0;
    const int limit = Height() - panel - (colsFit ? 0 : SystemScrollBarExtent());
    while (TopRow() < RowCount() - 1 && CellRect(FixedCols(), RowIndex).Bottom > limit) {
        const int before = TopRow();
        SetTopRow(TopRow() + 1);
        if (TopRow() == before) break;
    }
}

void TZvStringGrid::HideSelection()
{
    d->FHiddenSelection = Selection();
    TBaseGrid::SetSelection(TGridRect{ColCount(), RowCount(), ColCount(), RowCount()});
    d->FSelectionHidden = true;
}

void TZvStringGrid::ForgetHiddenSelection() { d->FSelectionHidden = false; }

void TZvStringGrid::UnHideSelection()
{
    // Only a selection that was hidden comes back: the rectangle kept from
    // before is stale or was never set, and the corner cell it would select
    // is the header's.
    const bool hidden = std::exchange(d->FSelectionHidden, false);
    const TGridRect& kept = d->FHiddenSelection;
    if (hidden && kept.Bottom < RowCount() && kept.Right < ColCount()) {
        TBaseGrid::SetSelection(kept);
        return;
    }
    const int left = d->FFixedColAlways && FixedCols() == ColCount() ? 0 : FixedCols();
    const int top = d->FFixedRowAlways && FixedRows() == RowCount() ? 0 : FixedRows();
    TBaseGrid::SetSelection(TGridRect{left, top, left, top});
}

void TZvStringGrid::UpdateEditMode()
{
    // An edit still open ends by its check before the cell's editing is decided afresh.
    PassChangeDoor(TGridChange::Cells);
    CellSelectHook(Col(), Row());
}

// ---- Accessors ----------------------------------------------------------------------------------------------
const TZvGridAxisLayout& TZvStringGrid::ColumnLayout() const { return d->FColumnLayout; }
int TZvStringGrid::NumHiddenColumns() const { return d->FColumnLayout.HiddenCount(); }
int TZvStringGrid::NumHiddenRows() const { return d->FRowLayout.HiddenCount(); }

// ---- Cells addressed by real row --------------------------------------------------------------------
TGridItem* TZvStringGrid::TPrivate::HiddenRowItem(int ARealRow) const { return FRowLayout.Find(ARealRow); }

bool TZvStringGrid::TPrivate::KeptCell(int ACol, int ARealRow, String* Text, TObject** Object) const
{
    if (const TGridCellStore::Row* cells = FRowLayout.PackedCells(ARealRow)) {
        // Cells past the kept ones (a column added since) are empty.
        const TGridCellStore::Cell* cell =
            ACol >= 0 && std::size_t(ACol) < cells->size() ? cells->data() + ACol : nullptr;
        if (Text) *Text = cell ? cell->Text.Owned() : String();
        if (Object) *Object = cell ? cell->Object : nullptr;
        return true;
    }
    const TGridItem* item = HiddenRowItem(ARealRow);
    if (!item) return false;
    TStringList* kept = item->Items();
    const bool in = ACol >= 0 && ACol < kept->Count();
    if (Text) *Text = in ? kept->Strings(ACol) : String();
    if (Object) *Object = in ? kept->Objects(ACol) : nullptr;
    return true;
}

// ---- Hiding rows by selection -----------------------------------------------------------------------
void TZvStringGrid::HideSelectedRows()
{
    BeginUpdate();
    for (int r = RowCount() - 1; r >= FixedRows(); --r)
        if (d->RowSelectedForRemoval(r)) HideRows(RealRowIndex(r), RealRowIndex(r));
    EndUpdate();
}

void TZvStringGrid::HideUnSelectedRows()
{
    BeginUpdate();
    int r = FixedRows();
    while (r < RowCount() && RowCount() > FixedRows()) {
        if (d->RowSelectedForRemoval(r)) {
            ++r;
            continue;
        }
        const int before = RowCount();
        HideRows(RealRowIndex(r), RealRowIndex(r));
        // A row that cannot be hidden would be met again forever: step past it.
        if (RowCount() == before) ++r;
    }
    EndUpdate();
}

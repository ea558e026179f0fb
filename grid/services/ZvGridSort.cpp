// Sorting the grid's rows: the service's state and the grid's members that front it.
//
// A sort never moves rows while it compares them. It reads each row's text of
// a column once, orders a list of row numbers with a merge sort that keeps
// equal rows in their order, and then moves every row to its place in one
// step. So a comparison that throws (from a format or compare handler) leaves
// the grid as it was, a comparison that contradicts itself cannot run out of
// the rows, and a million rows need no deep recursion.

#include "grid/services/ZvGridSort.h"
#include "grid/services/ZvGridSortKeys.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <chrono>
#include <numeric>

TZvGridSort::TZvGridSort(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FSortSettings(std::make_unique<TSortSettings>(AGrid)),
      FSortIndexes(std::make_unique<TSortIndexList>()),
      FSortXRef(std::make_unique<TIntList>()),
      FIgnoreColumns(std::make_unique<TIntList>())
{
    FSortSettings->SetSortIndexes(FSortIndexes.get());
    FSortSettings->ShowIndicator(AGrid->SortIndicator());
    FSortSettings->OnGetFixedRows = [AGrid] { return AGrid->FixedRows(); };
    FSortSettings->OnInvalidate = [AGrid](TObject*) { AGrid->Invalidate(); };
    // The sorted header's colours and arrow live in the last fixed row.
    FSortSettings->OnRepaintSortRow = [AGrid](TObject*) {
        if (AGrid->FixedRows() > 0) AGrid->RepaintRow(AGrid->FixedRows() - 1);
    };
    // A stored sort state brought back sorts the grid as it was sorted.
    FSortSettings->OnSort = [AGrid](TObject*) { AGrid->QSort(); };
    // An index list of nothing but unreadable entries leaves the rows as they are.
    FSortSettings->OnSortIndexed = [AGrid](TObject*) {
        if (AGrid->SortIndexes()->Count() > 0) AGrid->QSortIndexed();
    };
}

TZvGridSort::~TZvGridSort() = default;

std::unique_ptr<TSortMemory> TZvGridSort::TakeSortMemory()
{
    return FMemory ? std::move(FMemory) : std::make_unique<TSortMemory>();
}

void TZvGridSort::KeepSortMemory(std::unique_ptr<TSortMemory> Memory) { FMemory = std::move(Memory); }

// ---- Moving rows into their new order -----------------------------------------------------------------------
// Row First + i takes what row Order[i] held: texts, objects, height, cell controls, marks and cross-reference entry.
void TZvGridSort::ApplySortOrder(int First, std::vector<int>& Order, int SingleColumn, bool BackToFirstPlaces)
{
    TZvStringGrid& G = *FGrid;
    const int n = int(Order.size());
    bool changed = false;
    for (int i = 0; i < n && !changed; ++i) changed = Order[std::size_t(i)] != First + i;
    if (!changed) return;
    if (SingleColumn >= 0) {
        // The column's cells leave their records: the undo items of that column go with the cells.
        TZvUndoRowsKeeper undoCells(G);
        undoCells.Reorder(First, Order, SingleColumn);
        std::vector<std::pair<String, TObject*>> cells(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            cells[std::size_t(i)] = {G.GetGridCell(SingleColumn, Order[std::size_t(i)]),
                                     G.GetGridObject(SingleColumn, Order[std::size_t(i)])};
        for (int i = 0; i < n; ++i) {
            G.SetGridCell(SingleColumn, First + i, cells[std::size_t(i)].first);
            G.SetGridObject(SingleColumn, First + i, cells[std::size_t(i)].second);
            if (auto* props = dynamic_cast<TCellProperties*>(cells[std::size_t(i)].second))
                props->SetOwnerRow(First + i);
        }
        G.Invalidate();
    } else {
        // Every order here is a permutation of the block: a sort's by how it
        // is made, an unsort's found so as it was inverted.
        G.MoveRowsInOrder(First, Order, true);
    }
    TIntList& xref = *FSortXRef;
    if (BackToFirstPlaces && xref.Count() >= First + n) {
        // Each row is back on the place its entry named, so each entry now
        // names its own row: written in one run, where gathering the old
        // entries would read all over a list larger than the cache.
        std::vector<int> values = xref.TakeValues();
        std::iota(values.begin() + First, values.begin() + First + n, First);
        xref.SetValues(std::move(values));
    } else if (xref.Count() >= First + n) {
        // The moved block's entries are gathered into the order list itself
        // (entry i is read once, then written), and copied over the block:
        // no list of a million entries in fresh pages for the first sort.
        std::vector<int> values = xref.TakeValues();
        int* o = Order.data();
        for (int i = 0; i < n; ++i) {
            if (i + 32 < n) __builtin_prefetch(&values[std::size_t(o[i + 32])]);
            o[i] = values[std::size_t(o[i])];
        }
        std::copy(o, o + n, values.begin() + First);
        xref.SetValues(std::move(values));
    }
}

namespace {

// Column 0 kept in place while the rows move under it.
struct TFixedColumnKeeper {
    TZvStringGrid& G;
    bool Active;
    std::vector<std::pair<String, TObject*>> Cells;
    TFixedColumnKeeper(TZvStringGrid& Grid)
        : G(Grid), Active(Grid.SortSettings()->NormalCellsOnly() && Grid.FixedCols() > 0)
    {
        if (!Active) return;
        Cells.resize(std::size_t(G.RowCount()));
        for (int r = 0; r < G.RowCount(); ++r) Cells[std::size_t(r)] = {G.GetGridCell(0, r), G.GetGridObject(0, r)};
    }
    void PutBack()
    {
        if (!Active) return;
        const int n = std::min(int(Cells.size()), G.RowCount());
        // The texts a grouping parked on a record's first cell are the
        // record's, not the place's: they go on with the rows.
        std::vector<std::unique_ptr<TCellProperties::TParked>> parked(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
            if (auto* props = dynamic_cast<TCellProperties*>(G.GetGridObject(0, r)))
                parked[std::size_t(r)] = props->TakeParked();
        for (int r = 0; r < n; ++r) {
            if (G.GetGridCell(0, r) != Cells[std::size_t(r)].first) G.SetGridCell(0, r, Cells[std::size_t(r)].first);
            G.SetGridObject(0, r, Cells[std::size_t(r)].second);
            if (auto* props = dynamic_cast<TCellProperties*>(Cells[std::size_t(r)].second)) props->SetOwnerRow(r);
            if (parked[std::size_t(r)]) G.GetCellProperties(0, r)->PutParked(std::move(parked[std::size_t(r)]));
        }
    }
};

}   // namespace

// Sorts First..Last on a column (ACol >= 0) or on the index list (ACol < 0).
void SortBlock(TZvStringGrid& G, int ACol, int First, int Last)
{
    if (Last <= First) return;
    TZvGridSort& S = G.SortService();
    if (ACol >= 0 && S.IsIgnoredColumn(ACol)) return;   // every pair compares equal
    std::vector<int> order = SortKeys::BlockOrder(G, ACol, First, Last);
    const bool single = S.Settings().SingleColumn() && ACol >= 0;
    S.ApplySortOrder(First, order, single ? ACol : -1);
    SortKeys::KeepOrderList(S, std::move(order));
}

namespace {

// The sort column as the store knows it: a shown column maps past the hidden ones.
int StoreColumn(TZvStringGrid& G, int ACol) { return ACol < G.ColCount() ? G.RealColIndex(ACol) : ACol; }

void EnsureXRef(TZvGridSort& S, TZvStringGrid& G)
{
    if (S.XRef().Count() != G.RowCount()) S.InitSortXRef();
}

enum class TSortRun { Plain, Indexed, Grouped };

// What every whole-grid sort does around the row moves: the top row, the
// update count, column 0 and the current row come back even when a
// comparison throws.
void RunGridSort(TZvStringGrid& G, TSortRun Run, const std::function<void()>& Body)
{
    // The rows move under an open editor: its edit ends on its own cell first.
    G.PassChangeDoor();
    TFixedColumnKeeper keeper(G);
    const int top = G.TopRow();
    const int oldRow = G.Row();
    const TGridRect oldSelection = G.Selection();
    const bool keepTop = Run == TSortRun::Grouped || G.Navigation()->KeepScrollOnSort();
    G.BeginUpdate();
    TScopeExit restore([&] {
        keeper.PutBack();
        if (keepTop && top < G.RowCount()) G.SetTopRow(top);
        G.EndUpdate();
    });
    Body();
    const bool setRow = Run != TSortRun::Plain || !G.MouseActions()->DisjunctRowSelect();
    if (setRow && G.Navigation()->MoveRowOnSort()) {
        // The current row went with its row; a range selected before named rows the sort has scattered.
        G.FocusCell(G.Col(), G.Row());
    } else if (!G.Navigation()->MoveRowOnSort() && oldRow < G.RowCount() && G.Row() != oldRow) {
        // The current cell went with its row; it goes back to its place. With
        // disjunct row selection the grid's row setter would mark the row as
        // selected, and the selection would shrink to that cell, which the next
        // release on a cell turns into marks: a sort would tick a row the user never
        // ticked. So the base grid's setter moves the row and the selection, which
        // names places as the marks do, goes back to its place as well.
        if (G.MouseActions()->DisjunctRowSelect()) {
            G.TBaseGrid::SetRow(oldRow);
            G.SetSelection(oldSelection);
        } else {
            G.SetRow(oldRow);
        }
    }
    if (Run == TSortRun::Plain && G.OnRowChanged && !G.Navigation()->MoveRowOnSort())
        G.OnRowChanged(&G, oldRow, G.Row());
}

void RepaintPanels(TZvStringGrid& G, bool Search)
{
    if (G.FloatingFooter()->Visible() && G.FooterPanel()) G.FooterPanel()->Invalidate();
    if (Search && G.SearchFooter()->Visible() && G.SearchPanel()) G.SearchPanel()->Invalidate();
}

void RequireIndexes(const TZvGridSort& S)
{
    if (S.Indexes().Count() == 0) throw EZvGridError(QStringLiteral("No indexes specified for indexed sort"));
}

// Grouping sorts the rows itself before it lays the groups out: until then there is no group to keep whole.
bool Grouped(TZvStringGrid& G) { return G.GroupColumn() > 0 && G.HasNodes(); }

void SortGroups(TZvGridSort& S, TZvStringGrid& G, int ACol)
{
    EnsureXRef(S, G);
    RunGridSort(G, TSortRun::Grouped, [&] {
        const int first = G.FixedRows(), last = G.RowCount() - G.FixedFooters() - 1;
        int deepest = 0;
        for (int r = first; r <= last; ++r)
            if (G.IsNode(r)) deepest = std::max(deepest, G.GetNodeLevel(r));
        // Children move only inside their node, so the walk goes on past them.
        for (int r = first; r <= last; ++r) {
            if (!G.IsNode(r) || G.GetNodeLevel(r) != deepest || G.GetNodeState(r)) continue;
            const int span = G.GetNodeSpan(r);
            if (span >= 3) SortBlock(G, ACol, r + 1, std::min(r + span - 1, last));
        }
    });
}

}   // namespace

// ---- The sorts ----------------------------------------------------------------------------------------------------
void TZvGridSort::QSort()
{
    TZvStringGrid& G = *FGrid;
    const int col = FSortSettings->Column();
    if (col < 0) return;
    FSortIndexes->Clear();
    // Across the header rows a sort would hand one group's records to
    // another's header: a grouped grid sorts inside its groups, as a click
    // on a header sorts it.
    if (Grouped(G)) {
        SortGroups(*this, G, StoreColumn(G, col));
        RepaintPanels(G, true);
        return;
    }
    EnsureXRef(*this, G);
    RunGridSort(G, TSortRun::Plain, [&] {
        SortBlock(G, StoreColumn(G, col), G.FixedRows(), G.RowCount() - G.FixedFooters() - 1);
    });
    RepaintPanels(G, true);
}

void TZvGridSort::QSortIndexed()
{
    TZvStringGrid& G = *FGrid;
    RequireIndexes(*this);
    if (Grouped(G)) {
        SortGroups(*this, G, -1);
        RepaintPanels(G, false);
        return;
    }
    EnsureXRef(*this, G);
    RunGridSort(G, TSortRun::Indexed,
                [&] { SortBlock(G, -1, G.FixedRows(), G.RowCount() - G.FixedFooters() - 1); });
    RepaintPanels(G, false);
}

void TZvGridSort::QSortGroup()
{
    if (FSortSettings->Column() < 0) return;
    SortGroups(*this, *FGrid, StoreColumn(*FGrid, FSortSettings->Column()));
}

void TZvGridSort::QSortGroupIndexed()
{
    RequireIndexes(*this);
    SortGroups(*this, *FGrid, -1);
}

void TZvGridSort::QUnSort()
{
    TZvStringGrid& G = *FGrid;
    TIntList& xref = *FSortXRef;
    if (xref.Count() != G.RowCount()) return;
    TFixedColumnKeeper keeper(G);
    G.BeginUpdate();
    TScopeExit restore([&] {
        keeper.PutBack();
        G.EndUpdate();
    });
    // Read where it lies: nothing changes it before the rows move.
    const std::vector<int>& v = xref.Values();
    const int n = G.RowCount();
    // The entries are the rows' first places: a permutation gives its inverse at once.
    std::vector<int> order = SortKeys::TakeOrderList(*this);
    order.assign(std::size_t(n), -1);
    bool permutation = true;
    // Each place is read and written where the row's first place says, all
    // over a list past the cache in a large table: asked for well ahead, the
    // places come in side by side instead of one wait each.
    constexpr int Ahead = 32;
    for (int i = 0; i < n && permutation; ++i) {
        if (i + Ahead < n) {
            const int ahead = v[std::size_t(i + Ahead)];
            if (ahead >= 0 && ahead < n) __builtin_prefetch(order.data() + ahead, 1);
        }
        const int to = v[std::size_t(i)];
        if (to < 0 || to >= n || order[std::size_t(to)] >= 0) permutation = false;
        else order[std::size_t(to)] = i;
    }
    if (!permutation) {
        order.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[std::size_t(a)] < v[std::size_t(b)]; });
    }
    // A sort that moved only its column's cells is undone on that column alone.
    const int col = FSortSettings->Column();
    ApplySortOrder(0, order, FSortSettings->SingleColumn() && col >= 0 ? StoreColumn(G, col) : -1, permutation);
    SortKeys::KeepOrderList(*this, std::move(order));
}

void TZvGridSort::InitSortXRef()
{
    // In one step: a million rows added one at a time grow the list twenty times.
    std::vector<int> rows = FSortXRef->TakeValues();
    rows.resize(std::size_t(std::max(FGrid->RowCount(), 0)));
    std::iota(rows.begin(), rows.end(), 0);
    FSortXRef->SetValues(std::move(rows));
}

// Both go through the grid's virtual QSort: a descendant's sort is the one that runs.
void TZvGridSort::Sort(int Column, TSortDirection Direction)
{
    FSortSettings->SetColumn(Column);
    FSortSettings->SetDirection(Direction);
    FGrid->QSort();
}

void TZvGridSort::SortByColumn(int Col)
{
    if (FGrid->RowCount() <= 1) return;
    FSortSettings->SetColumn(Col);
    FGrid->QSort();
}

// ---- The header click ------------------------------------------------------------------------------------------
void TZvGridSort::SortOnHeaderClick(int ACol, bool IndexKey)
{
    TZvStringGrid& G = *FGrid;
    TSortSettings& ss = *FSortSettings;
    G.HideInplaceEdit();
    EnsureXRef(*this, G);
    const bool keepLeft = G.Options().Contains(goRowSelect) && G.Navigation()->KeepHorizScroll();
    const int leftBefore = G.LeftCol();
    if (keepLeft) G.BeginUpdate();
    const auto started = std::chrono::steady_clock::now();
    // Merged runs would not survive rows moving under them: split, sort, and merge the new runs,
    // the first listed column on equal texts alone, the others within its runs.
    const bool remerge = ss.AutoColumnMerge();
    TIntList& merged = *G.MergedColumns();
    if (remerge)
        for (int i = 0; i < merged.Count(); ++i) G.SplitColumnCells(merged.Items(i));
    {
        const TScopeExit merge([&] {
            if (remerge)
                for (int i = 0; i < merged.Count(); ++i) G.MergeColumnCells(merged.Items(i), i == 0);
        });
        if (ss.IndexShow()) ClickIndexed(G.RealColIndex(ACol), IndexKey);
        else ClickColumn(ACol);
    }
    FSortTime = int(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    if (keepLeft) {
        G.SetLeftCol(leftBefore);
        G.EndUpdate();
    }
    if (G.NumCellControls() > 0) G.CellControlsUpdate(false);
    G.FireClickSort(ss.Column());
}

// With the index key the column joins the indexes against the first
// direction, or turns round where it is one already; without it the column
// becomes the only index, or turns round when it is that already.
void TZvGridSort::ClickIndexed(int RCol, bool IndexKey)
{
    TZvStringGrid& G = *FGrid;
    TSortIndexList& indexes = *FSortIndexes;
    const bool ascending = FSortSettings->InitSortDirection() == TSortDirection::sdAscending;
    // The indexes name stored columns, which the indexed sort reads.
    const int at = indexes.FindIndex(RCol);
    if (IndexKey) {
        if (at >= 0) indexes.ToggleIndex(RCol);
        else indexes.AddIndex(RCol, !ascending);
    } else if (at == 0 && indexes.Count() == 1) {
        indexes.ToggleIndex(RCol);
    } else {
        indexes.Clear();
        indexes.AddIndex(RCol, ascending);
    }
    if (G.HasNodes()) G.QSortGroupIndexed();
    else G.QSortIndexed();
    FSortSettings->SetColumn(indexes.Count() > 0 ? G.DisplColIndex(indexes.SortColumns(0)) : -1);
}

// The sort column turns round, and with UndoSort the click that would bring
// it back to the first direction undoes the sort instead; another column
// starts in the first direction.
void TZvGridSort::ClickColumn(int ACol)
{
    TZvStringGrid& G = *FGrid;
    TSortSettings& ss = *FSortSettings;
    const TSortDirection init = ss.InitSortDirection();
    if (ACol == ss.Column()) {
        const TSortDirection old = ss.Direction();
        ss.SetDirection(old == TSortDirection::sdAscending ? TSortDirection::sdDescending : TSortDirection::sdAscending);
        if (old != init && ss.UndoSort()) {
            G.QUnSort();
            ss.SetColumn(-1);
            return;
        }
    } else {
        ss.SetDirection(init);
        ss.SetColumn(ACol);
    }
    if (G.HasNodes()) G.QSortGroup();
    else G.QSort();
}

void TZvGridSort::QuickSort(int Col, int Left, int Right)
{
    TZvStringGrid& G = *FGrid;
    Left = std::max(Left, 0);
    Right = std::min(Right, G.RowCount() - 1);
    SortBlock(G, StoreColumn(G, Col), Left, Right);
}

void TZvGridSort::QuickSortIndexed(int Left, int Right)
{
    RequireIndexes(*this);
    Left = std::max(Left, 0);
    Right = std::min(Right, FGrid->RowCount() - 1);
    SortBlock(*FGrid, -1, Left, Right);
}

int TZvGridSort::CompareCells(int ACol, int Row1, int Row2, TSortDirection Direction)
{
    return SortKeys::CompareCells(*FGrid, ACol, Row1, Row2, Direction);
}

void TZvGridSort::SortSwapRows(int ARow1, int ARow2)
{
    TZvStringGrid& G = *FGrid;
    if (ARow1 == ARow2 || ARow1 < 0 || ARow2 < 0 || ARow1 >= G.RowCount() || ARow2 >= G.RowCount()) return;
    const int col = FSortSettings->Column();
    if (FSortSettings->SingleColumn() && col >= 0) {
        const int sc = StoreColumn(G, col);
        TZvUndoRowsKeeper undoCells(G);
        undoCells.MoveInCol(sc, [a = G.RealRowIndex(ARow1), b = G.RealRowIndex(ARow2)](int r) {
            return r == a ? b : r == b ? a : r;
        });
        G.SwapCells({sc, ARow1}, {sc, ARow2});
        for (const int r : {ARow1, ARow2})
            if (auto* props = dynamic_cast<TCellProperties*>(G.GetGridObject(sc, r))) props->SetOwnerRow(r);
        G.Invalidate();
    } else {
        G.SwapRowsWithMarks(ARow1, ARow2);
    }
    // The unsort finds each row's place before the sort through the cross-reference.
    TIntList& xref = *FSortXRef;
    if (ARow1 >= 0 && ARow2 >= 0 && ARow1 < xref.Count() && ARow2 < xref.Count()) xref.Exchange(ARow1, ARow2);
}

bool TZvGridSort::SortLine(int Col, int ARow1, int ARow2)
{
    TZvStringGrid& G = *FGrid;
    // The column as shown, as QSort and QuickSort read theirs; the tie-break goes on in store order.
    if (SortKeys::CompareLine(G, StoreColumn(G, Col), ARow1, ARow2) != SortKeys::DirSign(FSortSettings->Direction()))
        return false;
    G.SortSwapRows(ARow1, ARow2);
    return true;
}

// ---- The grid's sort members ------------------------------------------------------------------------------------
TZvGridSort& TZvStringGrid::SortService() const { return MadeOnFirstUse(d->FSortService, this); }
void TZvStringGrid::TPrivate::SortOnHeaderClick(int ACol, bool IndexKey) { q->SortService().SortOnHeaderClick(ACol, IndexKey); }
void TServiceEnd::operator()(TZvGridSort* Service) const { delete Service; }

TSortSettings* TZvGridProperties::SortSettings() const { return &Grid().SortService().Settings(); }
TZvSortIndicator& TZvGridProperties::SortIndicator() { return Grid().d->FColumnLayout.SortIndicator(); }
void TZvGridProperties::SetSortSettings(TSortSettings* Value) { SortSettings()->Assign(Value); }
TSortIndexList* TZvGridProperties::SortIndexes() const { return &Grid().SortService().Indexes(); }
TIntList* TZvGridProperties::IgnoreColumns() const { return &Grid().SortService().IgnoreColumns(); }
bool TZvStringGrid::IsIgnoredColumn(int ACol) const { return SortService().IsIgnoredColumn(ACol); }
int TZvStringGrid::SortTime() const { return SortService().SortTime(); }
TIntList* TZvStringGrid::SortRowXRef() const { return &SortService().XRef(); }
void TZvStringGrid::QSort() { SortService().QSort(); }
void TZvStringGrid::QSortIndexed() { SortService().QSortIndexed(); }
void TZvStringGrid::QSortGroup() { SortService().QSortGroup(); }
void TZvStringGrid::QSortGroupIndexed() { SortService().QSortGroupIndexed(); }
void TZvStringGrid::QUnSort() { SortService().QUnSort(); }
void TZvStringGrid::InitSortXRef() { SortService().InitSortXRef(); }
void TZvStringGrid::Sort(int Column, TSortDirection Direction) { SortService().Sort(Column, Direction); }
void TZvStringGrid::SortByColumn(int Col) { SortService().SortByColumn(Col); }
void TZvStringGrid::QuickSort(int Col, int Left, int Right) { SortService().QuickSort(Col, Left, Right); }
void TZvStringGrid::QuickSortIndexed(int Left, int Right) { SortService().QuickSortIndexed(Left, Right); }
int TZvStringGrid::CompareCells(int ACol, int Row1, int Row2, TSortDirection Direction)
{
    return SortService().CompareCells(ACol, Row1, Row2, Direction);
}
void TZvStringGrid::SortSwapRows(int ARow1, int ARow2) { SortService().SortSwapRows(ARow1, ARow2); }
bool TZvStringGrid::SortLine(int Col, int ARow1, int ARow2) { return SortService().SortLine(Col, ARow1, ARow2); }

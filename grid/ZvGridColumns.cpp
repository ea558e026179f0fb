// Columns: inserting, adding, removing, clearing and merging columns, removing
// them by selection, swapping them, and the column order (positions recorded
// once and restored, cells read by original position).

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStep.h"
#include "grid/ZvGridUndo.h"

#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <utility>

// ---- Counting every column, hidden ones included ----------------------------------------------------
int TZvStringGrid::AllColCount() const { return ColCount() + NumHiddenColumns(); }

// ---- Inserting, adding, removing, clearing and merging columns (real indexes) -----------------------
void TZvStringGrid::InsertCols(int ColIndex, int CCount)
{
    if (CCount <= 0 || ColIndex < 0) return;
    // Columns added after the edited one move nothing the edit stands on.
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || ColIndex > RealColIndex(Col()));
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    PassChangeDoor();
    const int oldAll = AllColCount();
    ColIndex = std::min(ColIndex, oldAll);
    std::vector<int> widths = d->AllWidths();
    std::vector<bool> visible(static_cast<std::size_t>(oldAll));
    for (int c = 0; c < oldAll; ++c) visible[std::size_t(c)] = !IsHiddenColumn(c);
    widths.insert(widths.begin() + ColIndex, std::size_t(CCount), DefaultColWidth());
    visible.insert(visible.begin() + ColIndex, std::size_t(CCount), true);

    TZvGridStep step(*this, TZvStepKind::InsertCols);
    step.MoveCols([ColIndex, CCount](int c) { return c >= ColIndex ? c + CCount : c; });
    BeginUpdate();
    SetColCount(ColCount() + CCount);
    // The store opens the columns in each row's cells at once: the texts
    // move along without their shared data being touched, which on a large
    // table is most of the cost. Only the properties learn their new column.
    for (int i = 0; i < CCount; ++i) InsertCellColumn(ColIndex, i + 1 < CCount ? nullptr : TPrivate::TellNewColumn);
    d->ShiftHiddenRowColumns(ColIndex, CCount);
    d->FColumnLayout.SetShown(visible);
    for (int c = 0; c < int(widths.size()); ++c) SetAllColWidths(c, widths[std::size_t(c)]);
    EndUpdate();
    FireCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

void TZvStringGrid::AddColumn()
{
    InsertCols(ColCount(), 1);
}

void TZvStringGrid::ClearCols(int ColIndex, int CCount)
{
    if (RowCount() <= 0 || ColCount() <= 0 || CCount <= 0) return;
    ClearRect(ColIndex, 0, ColIndex + CCount - 1, RowCount() - 1);
}

void TZvStringGrid::ClearNormalCols(int ColIndex, int CCount)
{
    if (RowCount() <= 0 || ColCount() <= 0 || CCount <= 0) return;
    ClearRect(ColIndex, FixedRows(), ColIndex + CCount - 1, RowCount() - d->FFixedFooters - 1);
}

void TZvStringGrid::MergeCols(int ColIndex1, int ColIndex2, const String& Separator)
{
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::JoinCols);
    // The first column's cells take new texts and the second's go with their
    // column: undo has nothing of either to give back.
    TZvUndoRowsKeeper undoCells(*this);
    undoCells.Forget([ColIndex1](int c, int) { return c == ColIndex1; });
    // Every record below the header rows joins, a hidden (filtered) one in its kept cells.
    for (int real = FixedRows(); real < TotalRowCount(); ++real) {
        if (IsHiddenRow(real)) {
            SetGridCellsEx(ColIndex1, real,
                           Trim(GetGridCellsEx(ColIndex1, real) + Separator + GetGridCellsEx(ColIndex2, real)));
            continue;
        }
        const int r = DisplRowIndex(real);
        SetCellEx(ColIndex1, r, Trim(GetCellEx(ColIndex1, r) + Separator + GetCellEx(ColIndex2, r)));
    }
    RemoveCols(ColIndex2, 1);
}

void TZvStringGrid::RemoveCols(int ColIndex, int CCount)
{
    const int oldAll = AllColCount();
    if (ColIndex < 0 || ColIndex >= oldAll || CCount <= 0) return;
    PassChangeDoor();
    CCount = std::min(CCount, oldAll - ColIndex);
    // Hidden columns among the removed ones leave the hidden count with them.
    int hiddenRemoved = 0;
    for (int c = ColIndex; c < ColIndex + CCount; ++c)
        if (IsHiddenColumn(c)) ++hiddenRemoved;
    std::vector<int> widths = d->AllWidths();
    std::vector<bool> visible(static_cast<std::size_t>(oldAll));
    for (int c = 0; c < oldAll; ++c) visible[std::size_t(c)] = !IsHiddenColumn(c);
    widths.erase(widths.begin() + ColIndex, widths.begin() + ColIndex + CCount);
    visible.erase(visible.begin() + ColIndex, visible.begin() + ColIndex + CCount);

    TZvGridStep step(*this, TZvStepKind::RemoveCols);
    step.MoveCols([ColIndex, CCount](int c) {
        return c < ColIndex ? c : c < ColIndex + CCount ? -1 : c - CCount;
    });
    const bool savedTextOnly = d->FClearTextOnly;
    d->FClearTextOnly = false;
    const int rows = RowCount();
    {
        const bool blocked = d->FCellChangeBlocked;
        d->FCellChangeBlocked = true;
        for (int r = 0; r < rows; ++r)
            for (int c = ColIndex; c < ColIndex + CCount; ++c) d->ClearStoreCell(c, r);
        d->FCellChangeBlocked = blocked;
    }
    d->FClearTextOnly = savedTextOnly;

    BeginUpdate();
    // The store closes the columns up in each row's cells at once, keeping
    // the rows' room: putting a column back (as ungrouping does) then moves
    // cells within their blocks. Only the properties learn their new column.
    DeleteCellColumns(ColIndex, CCount, oldAll, TPrivate::TellNewColumn);
    d->ShiftHiddenRowColumns(ColIndex, -CCount);
    visible.resize(std::size_t(TZvGridAxisLayout::Hideable), true);
    d->FColumnLayout.SetShown(visible);
    SetColCount(std::max(1, ColCount() - (CCount - hiddenRemoved)));
    for (int c = 0; c < int(widths.size()); ++c) SetAllColWidths(c, widths[std::size_t(c)]);
    EndUpdate();
    FireCellsChanged(TRect{ColIndex, 0, ColIndex + CCount, RowCount() - 1});
}

// ---- Removing columns by selection ------------------------------------------------------------------
void TZvStringGrid::RemoveSelectedCols()
{
    if (d->FMouseActions && d->FMouseActions->DisjunctColSelect()) {
        for (int c = ColCount() - 1; c >= FixedCols(); --c) {
            if (c >= int(d->FColSelect.size()) || !d->FColSelect[std::size_t(c)]) continue;
            RemoveCols(c, 1);
            d->FColSelect.erase(d->FColSelect.begin() + c);
        }
        return;
    }
    const TGridRect s = Selection();
    const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
    RemoveCols(left, right - left + 1);
}

void TZvStringGrid::RemoveUnSelectedCols()
{
    if (d->FMouseActions && d->FMouseActions->DisjunctColSelect()) {
        for (int c = ColCount() - 1; c >= FixedCols(); --c) {
            if (c < int(d->FColSelect.size()) && d->FColSelect[std::size_t(c)]) continue;
            RemoveCols(c, 1);
            if (c < int(d->FColSelect.size())) d->FColSelect.erase(d->FColSelect.begin() + c);
        }
    } else {
        const TGridRect s = Selection();
        const int left = std::min(s.Left, s.Right), right = std::max(s.Left, s.Right);
        RemoveCols(right + 1, ColCount() - right);
        RemoveCols(FixedCols(), left - FixedCols());
    }
    ClearColSelect();
}

// ---- Swapping columns -------------------------------------------------------------------------------
void TZvStringGrid::SwapColumns(int Index, int Index2)
{
    if (Index == Index2 || Index < 0 || Index2 < 0 || Index >= AllColCount() || Index2 >= AllColCount()) return;
    PassChangeDoor();
    const int spare = AllColCount();
    const int rows = RowCount();
    TZvGridStep step(*this, TZvStepKind::SwapCols);
    step.MoveCols([Index, Index2](int c) { return c == Index ? Index2 : c == Index2 ? Index : c; });
    d->CopyStoreCol(Index, spare, rows);
    d->CopyStoreCol(Index2, Index, rows);
    d->CopyStoreCol(spare, Index2, rows);
    d->EmptyStoreCol(spare, rows);
    // A hidden record's cells swap too: shown again, each text stands under its own header.
    for (const auto& item : d->FRowLayout.Items()) {
        TStringList* cells = item->Items();
        if (std::max(Index, Index2) >= cells->Count() && std::min(Index, Index2) >= cells->Count()) continue;
        while (cells->Count() <= std::max(Index, Index2)) cells->Add(String());
        cells->Exchange(Index, Index2);
        for (const int c : {Index, Index2})
            if (TObject* obj = cells->Objects(c)) TPrivate::TellNewColumn(obj, c, item->Idx());
    }
    const int w1 = GetAllColWidths(Index), w2 = GetAllColWidths(Index2);
    SetAllColWidths(Index, w2);
    SetAllColWidths(Index2, w1);
    // The sort column is a displayed one: it follows the swapped data by the
    // shown positions of the two stored columns. Data swapped into a hidden
    // column leaves no shown column sorted. Sort indexes name stored columns.
    if (SortSettings()) {
        const auto shownAt = [this](int real) { return IsHiddenColumn(real) ? -1 : DisplColIndex(real); };
        const int d1 = shownAt(Index), d2 = shownAt(Index2);
        const int sc = SortSettings()->Column();
        if (sc >= 0 && sc == d1)
            SortSettings()->SetColumn(d2);
        else if (sc >= 0 && sc == d2)
            SortSettings()->SetColumn(d1);
    }
    if (TSortIndexList* indexes = SortIndexes()) {
        for (int i = 0; i < indexes->Count(); ++i) {
            const int c = indexes->SortColumns(i);
            if (c == Index)
                indexes->SetSortColumns(i, Index2);
            else if (c == Index2)
                indexes->SetSortColumns(i, Index);
        }
    }
    Invalidate();
}

// ---- Column order -----------------------------------------------------------------------------------
int TZvStringGrid::ColumnByHeader(const String& AValue)
{
    for (int c = 0; c < AllColCount(); ++c)
        if (GetCellsEx(c, 0) == AValue) return c;
    return -1;
}

void TZvStringGrid::SetColumnOrder() { d->FColumnLayout.RecordOrder(ColCount()); }

int TZvStringGrid::ColumnPosition(int ACol)
{
    const TIntList& order = d->FColumnLayout.Order();
    int p = ACol;
    if (!order.Empty()) {
        const int limit = std::min(order.Count(), AllColCount());
        for (int i = 0; i < limit; ++i)
            if (order.Items(i) == ACol) {
                p = i;
                break;
            }
    }
    if (d->FGroupColumn != -1 && ACol >= d->FGroupColumn) --p;
    return p;
}

int TZvStringGrid::ColumnAtPosition(int APosition)
{
    const TIntList& order = d->FColumnLayout.Order();
    if (order.Empty()) SetColumnOrder();
    if (order.Empty() || APosition < 0 || APosition >= order.Count()) return APosition;
    int c = order.Items(APosition);
    if (d->FGroupColumn != -1 && c >= d->FGroupColumn) ++c;
    return c;
}

void TZvStringGrid::ResetColumnOrder()
{
    UnHideColumnsAll();
    const TIntList& order = d->FColumnLayout.Order();
    if (order.Empty()) {
        SetColumnOrder();
        return;
    }
    // Recorded positions form a permutation; the pass limit guards any other list.
    for (int pass = 0; pass <= ColCount(); ++pass) {
        bool moved = false;
        for (int i = 0; i < ColCount() && i < order.Count(); ++i) {
            const int want = order.Items(i);
            if (want < i) {
                MoveColumn(i, want);
                moved = true;
            }
        }
        if (!moved) break;
    }
}

// The position is a displayed one: beside a hidden column the recorded
// column's cells lie under the stored column shown there.
String TZvStringGrid::GetOriginalCells(int ACol, int ARow)
{
    return GetCellEx(RealColIndex(ColumnPosition(ACol)), ARow);
}

void TZvStringGrid::SetOriginalCells(int ACol, int ARow, const String& Value)
{
    SetCellEx(RealColIndex(ColumnPosition(ACol)), ARow, Value);
}

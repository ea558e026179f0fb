// Merging runs of equal cells in a row or a column, splitting them, and the
// merged-columns list that lays the runs anew.

#include "grid/ZvGrid.h"
#include "grid/ZvGridMergedRuns.h"
#include "grid/ZvGridPrivate.h"

TZvListedMergesRelaid::TZvListedMergesRelaid(TZvStringGrid& Grid)
    : FGrid(Grid),
      FActive(Grid.SortSettings() && Grid.SortSettings()->AutoColumnMerge() && Grid.MergedColumns()->Count() > 0)
{
    Split();
}

TZvListedMergesRelaid::~TZvListedMergesRelaid()
{
    if (!FActive) return;
    // A step inside this one may have laid them already.
    Split();
    const TIntList& listed = *FGrid.MergedColumns();
    for (int i = 0; i < listed.Count(); ++i)
        if (listed[i] >= 0 && listed[i] < FGrid.TotalColCount()) FGrid.MergeColumnCells(listed[i], i == 0);
}

void TZvListedMergesRelaid::Split()
{
    if (!FActive) return;
    const TIntList& listed = *FGrid.MergedColumns();
    for (int i = 0; i < listed.Count(); ++i)
        if (listed[i] >= 0 && listed[i] < FGrid.TotalColCount()) FGrid.SplitColumnCells(listed[i]);
}

// The merges read the texts they compare as an open edit leaves them: it ends first.
void TZvStringGrid::MergeColumnCells(int ColIndex, bool MainMerge)
{
    PassChangeDoor(TGridChange::Cells);
    const int last = RowCount() - d->FFixedFooters - 1;
    int start = FixedRows();
    auto flush = [&](int end) {
        if (end - start + 1 > 1) MergeCells(ColIndex, start, 1, end - start + 1);
    };
    for (int r = FixedRows() + 1; r <= last; ++r) {
        const bool same = GetCellEx(ColIndex, r) == GetCellEx(ColIndex, r - 1) && (MainMerge || RowSpanIdentical(r, r - 1));
        if (same) continue;
        flush(r - 1);
        start = r;
    }
    flush(last);
}

void TZvStringGrid::MergeRowCells(int RowIndex, bool MainMerge)
{
    PassChangeDoor(TGridChange::Cells);
    const int last = ColCount() - d->FFixedRightCols - 1;
    int start = FixedCols();
    for (int c = FixedCols() + 1; c <= last; ++c) {
        const bool same = GetCellEx(c, RowIndex) == GetCellEx(c - 1, RowIndex) && (MainMerge || ColSpanIdentical(c, c - 1));
        if (same) continue;
        if (c - start > 1) MergeCells(start, RowIndex, c - start, 1);
        start = c;
    }
    if (last - start + 1 >= 2) MergeCells(start, RowIndex, last - start + 1, 1);
}

void TZvStringGrid::SplitColumnCells(int ColIndex)
{
    int r = 0;
    while (r < RowCount() - d->FFixedFooters - 1) {
        const TPoint span = CellSpan(ColIndex, r);
        if (IsBaseCell(ColIndex, r) && span.Y > 0) {
            SplitCells(ColIndex, r);
            r += span.Y + 1;
        } else {
            ++r;
        }
    }
}

void TZvStringGrid::SplitRowCells(int RowIndex)
{
    int c = 0;
    while (c < ColCount() - d->FFixedRightCols - 1) {
        const TPoint span = CellSpan(c, RowIndex);
        if (IsBaseCell(c, RowIndex) && span.X > 0) {
            SplitCells(c, RowIndex);
            c += span.X + 1;
        } else {
            ++c;
        }
    }
}

void TZvStringGrid::SplitAllCells()
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            if (IsMergedCell(c, r) && IsBaseCell(c, r)) SplitCells(c, r);
}

// The listed columns show their runs of equal texts as merged cells: a change of the list lays
// every run anew, the first listed column on equal texts alone, the others within its runs.
void TZvStringGrid::TPrivate::MergedColumnsChanged(TObject*, int, int)
{
    for (int c = 0; c < q->TotalColCount(); ++c) q->SplitColumnCells(c);
    const TIntList& listed = *FMergedColumns;
    for (int i = 0; i < listed.Count(); ++i)
        if (listed[i] >= 0 && listed[i] < q->TotalColCount()) q->MergeColumnCells(listed[i], i == 0);
}

#pragma once
// Sorting the grid's rows: the sort settings, the multi-column index list
// behind indexed sorts, the cross-reference from sorted to unsorted rows that
// undoing a sort needs, the columns that sorting leaves alone, and every sort
// itself. The grid's sort members are one-line forwarders to the members of
// the same name here; the virtual ones stay virtual on the grid, so a sort
// reached from here calls them through the grid and a descendant's
// replacement still runs. Rows move with what the grid keeps about them
// through the grid's MoveRowsInOrder and SwapRowsWithMarks: the sort decides
// the order, the grid carries its own marks.

#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridTypes.h"
#include "grid/services/ZvGridService.h"

#include <memory>
#include <vector>

struct TSortMemory;

class TZvGridSort : public TZvGridService {
public:
    explicit TZvGridSort(TZvStringGrid* AGrid);
    ~TZvGridSort();

    TSortSettings& Settings() const { return *FSortSettings; }
    TSortIndexList& Indexes() const { return *FSortIndexes; }
    TIntList& IgnoreColumns() const { return *FIgnoreColumns; }
    bool IsIgnoredColumn(int ACol) const { return FIgnoreColumns->HasValue(ACol); }
    // Entry i names the row that stood at i before sorting began: before any sort, every row itself.
    TIntList& XRef() const { return *FSortXRef; }
    void InitSortXRef();
    // How long the last sort a header click started took, in milliseconds.
    int SortTime() const { return FSortTime; }

    // What a click on the header of display column ACol does once the grid's
    // hit tests let it sort: the open editor closes; merged columns are split
    // and merged again over the new order (AutoColumnMerge); with IndexShow
    // the column goes into the indexes (IndexKey: the index key, Ctrl or Shift
    // as IndexSortKey says, is held) and the indexed sort runs, else the sort
    // column and its direction change, or UndoSort undoes the sort; grouped
    // sorts where the grid has nodes; the left column kept in row selection
    // with KeepHorizScroll; the time taken; cell controls updated; then
    // OnClickSort with the sort column.
    void SortOnHeaderClick(int ACol, bool IndexKey);

    void QSort();
    void QSortIndexed();
    void QSortGroup();
    void QSortGroupIndexed();
    void QUnSort();
    void Sort(int Column, TSortDirection Direction);
    void SortByColumn(int Col);
    void QuickSort(int Col, int Left, int Right);
    void QuickSortIndexed(int Left, int Right);
    bool SortLine(int Col, int ARow1, int ARow2);
    void SortSwapRows(int ARow1, int ARow2);
    int CompareCells(int ACol, int Row1, int Row2, TSortDirection Direction);
    // Row First + i takes row Order[i] with everything that belongs to it (only
    // the cells of SingleColumn when it is 0 or more), its cross-reference entry too.
    // Order is used up: it lends its room to the new cross-reference.
    // BackToFirstPlaces: Order is the inverse of the cross-reference (an
    // unsort), so each row lands on the place the entry names and the
    // entries become the rows' own numbers, with no pass over the old ones.
    void ApplySortOrder(int First, std::vector<int>& Order, int SingleColumn, bool BackToFirstPlaces = false);

    // The working memory of a sort, lent to one sort at a time (one begun
    // inside another gets its own) and kept for the next: a million rows
    // need a hundred megabytes, whose fresh pages cost more than the sorting.
    std::unique_ptr<TSortMemory> TakeSortMemory();
    void KeepSortMemory(std::unique_ptr<TSortMemory> Memory);

private:
    void ClickIndexed(int RCol, bool IndexKey);
    void ClickColumn(int ACol);

    std::unique_ptr<TSortSettings> FSortSettings;
    std::unique_ptr<TSortIndexList> FSortIndexes;
    std::unique_ptr<TIntList> FSortXRef;
    std::unique_ptr<TIntList> FIgnoreColumns;
    std::unique_ptr<TSortMemory> FMemory;
    int FSortTime = 0;
};

#pragma once
// One funnel for every row and column step. A step (insert, remove, move,
// swap, reorder, hide, show; a column's insert, remove, move, swap) opens one
// TZvGridStep after it has passed the change door and before it touches the
// store. The step says once where real rows and stored columns go
// (MoveRows, MoveCols, Reorder); when the outermost step ends, each follower
// in the table of ZvGridStep.cpp is told once and lays what it follows anew
// over the grid as the step left it:
//   - the listed merges (AutoColumnMerge): split at the start, their list of
//     stored columns following the columns, laid anew at the end;
//   - the runs merged once: each follows the records and columns it covers
//     and stays merged while they still stand side by side, in order, with
//     its base cell's record; a run a step breaks apart is split, so each
//     cell reads its own record's text again;
//   - the undo items (TZvUndoRowsKeeper): each follows its record and column;
//   - the cell controls: each follows its record and column, unless the step
//     says its rows move without them (InsertRows not asked to move them),
//     and they are placed anew at the end;
//   - the modified marks and the enabled flags, both kept by real row: each
//     follows its record;
//   - the disjunct row selection (by real row when it persists, else by
//     display row) with the order its rows were picked: each follows its
//     record, but through a sort only with MoveRowOnSort or the row check
//     boxes of HotmailRowSelect; otherwise a sort leaves it by place. Kept
//     by display row, a record the step hides leaves it;
//   - the disjunct selected cells, by display row and column: each follows
//     its record and column, and leaves when they are hidden or go.
// The current cell and the selection rectangle stay where they are shown:
// they name places, and the steps place them by their own rules.
// A step inside a step adds its mapping to the outer one; a keeper made while
// a step is open is a handle on the step's own. A new follower is one row of
// the table, with a probe of what it holds; a new step opens one TZvGridStep
// of its kind and states its mapping; a new kind of step is one more
// TZvStepKind, which the table test of every kind against every follower
// will not build without.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TZvStringGrid;
class TZvUndoRowsKeeper;

// Where a step takes a real row or a stored column: its new one, or -1 when it goes.
using TZvPlaceMap = std::function<int(int)>;

// Whether the cell controls go where the rows go.
enum class TZvControlsFollow { Yes, No };

// Every kind of row and column step. A sort carries the disjunct row
// selection only when asked to; every other step always does.
enum class TZvStepKind {
    SortRows,        // a sort's reordering or swaps of rows
    InsertRows,
    RemoveRows,      // RemoveRows, RemoveRowsEx, RemoveRowsInternal, RemoveDuplicates, RemoveSelectedRows
    MoveRows,        // MoveRow, MoveRows
    SwapRows,
    HideRows,        // HideRow(s), HideRowsEx, HideSelectedRows
    ShowRows,        // UnHideRow(s), UnHideRowsAll, a node expanded
    FilterRows,      // HideRowList: a filter's level
    UnfilterRows,    // UnHideRowList
    ContractNodes,   // ContractAll; ContractNode hides rows
    InsertCols,
    RemoveCols,
    MoveCols,
    SwapCols,
    JoinCols,        // MergeCols
    Count
};

// A step that only hides or shows records moves none of them: what the grid
// keeps by display row (a selection not kept by real row) stays on its place.
constexpr bool ChangesOnlyWhatShows(TZvStepKind Kind)
{
    return Kind == TZvStepKind::HideRows || Kind == TZvStepKind::ShowRows || Kind == TZvStepKind::FilterRows ||
           Kind == TZvStepKind::UnfilterRows || Kind == TZvStepKind::ContractNodes;
}

// One thing a follower holds: a real row (-1 for none) and a stored column
// (-1 for none), a cell it links them to (a run's base cell; -1 for none),
// and what it holds there. A holding kept by display row lives only while
// its record is shown.
struct TZvStepHolding {
    int Row = -1;
    int Col = -1;
    int LinkRow = -1;
    int LinkCol = -1;
    std::string What;
    bool ShownOnly = false;
};
struct TZvFollowerHoldings {
    const char* Follower;
    std::vector<TZvStepHolding> Held;
};

class TZvStepFollower {
public:
    virtual ~TZvStepFollower() = default;
    // A step may move its rows while the cell controls stay where they are.
    virtual bool IsCellControls() const { return false; }
    virtual void RowsMoved(const TZvPlaceMap&) {}
    virtual void ColsMoved(const TZvPlaceMap&) {}
    // The step is over: what the follower keeps goes back onto the grid.
    virtual void StepEnded() {}
};

class TZvGridStep {
public:
    TZvGridStep(TZvStringGrid& Grid, TZvStepKind Kind);
    ~TZvGridStep();
    TZvGridStep(const TZvGridStep&) = delete;
    TZvGridStep& operator=(const TZvGridStep&) = delete;

    // Real rows (hidden ones included) to real rows.
    void MoveRows(const TZvPlaceMap& Where, TZvControlsFollow Controls = TZvControlsFollow::Yes);
    // Stored columns to stored columns.
    void MoveCols(const TZvPlaceMap& Where);
    // A block of shown rows in a new order: display row First + i now holds
    // what Order[i] held, the row layout unchanged by it. Stated before the
    // rows move, while the layout still answers as it did.
    void Reorder(int First, const std::vector<int>& Order);

    // The step open on a grid, the outermost one; null when none is.
    static TZvGridStep* Open(const TZvStringGrid& Grid);
    // Whether any cell of the grid was ever merged: the runs are looked for only then.
    static bool EverMerged(const TZvStringGrid& Grid);
    // What every follower of the table holds now, by real row and stored
    // column, as a step would take it up: to check that steps carry them.
    static std::vector<TZvFollowerHoldings> Holdings(TZvStringGrid& Grid);
    // The undo keeper of the open step; null when no step is open.
    TZvUndoRowsKeeper* Undo() const { return FUndo; }

private:
    TZvStringGrid& FGrid;
    TZvGridStep* FOuter = nullptr;
    std::vector<std::unique_ptr<TZvStepFollower>> FFollowers;
    TZvUndoRowsKeeper* FUndo = nullptr;
};

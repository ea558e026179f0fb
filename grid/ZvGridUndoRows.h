#pragma once
// Undo items name the grid row and the stored column they changed
// (ZvBaseGrid.h). Rows and columns move, hide and go under them; every step
// of the string grid that does so keeps the items in step, as it keeps the
// cell controls: an item follows its record and its column, holds -2 - its
// real row while the record is hidden and -1 once the record or the column
// is gone, and undo writes into no cell outside the grid.
//
// A keeper is made before the step, while the row layout still answers as it
// did, and reads each item's record as a real row; the step tells it where
// real rows and stored columns go; when it ends, after the step, it writes
// each row back as the layout then shows it. Keepers do not nest: a step that
// runs another step keeps the items around its own part only.

#include "platform/SysUtils.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class TZvStringGrid;
class TUndoRedoItem;

class TZvUndoRowsKeeper {
public:
    explicit TZvUndoRowsKeeper(TZvStringGrid& Grid);
    ~TZvUndoRowsKeeper();
    TZvUndoRowsKeeper(const TZvUndoRowsKeeper&) = delete;
    TZvUndoRowsKeeper& operator=(const TZvUndoRowsKeeper&) = delete;

    // Where the step takes each followed real row; -1 when its record goes.
    template <class TWhere>
    void Move(TWhere Where)
    {
        for (int& r : FReal)
            if (r >= 0) r = Where(r);
    }
    // Where the step takes the real rows of one stored column's items only.
    template <class TWhere>
    void MoveInCol(int Col, TWhere Where)
    {
        for (std::size_t i = 0; i < FReal.size(); ++i)
            if (FReal[i] >= 0 && FCol[i] == Col) FReal[i] = Where(FReal[i]);
    }
    // Where the step takes each stored column; -1 when its cells go.
    template <class TWhere>
    void MoveCols(TWhere Where)
    {
        for (int& c : FCol)
            if (c >= 0) c = Where(c);
    }
    // A block of shown rows in a new order: display row First + i now holds
    // what Order[i] held (the layout unchanged by it). With OnlyCol, only
    // that stored column's cells moved, and only its items follow them.
    void Reorder(int First, const std::vector<int>& Order, int OnlyCol = -1);
    // The items of the cells the step replaces (stored column, real row)
    // go: the texts they remember belong to what was there before.
    template <class TReplaced>
    void Forget(TReplaced Replaced)
    {
        for (std::size_t i = 0; i < FReal.size(); ++i)
            if (FReal[i] >= 0 && FCol[i] >= 0 && Replaced(FCol[i], FReal[i])) FReal[i] = -1;
    }

private:
    TZvStringGrid& FGrid;
    std::vector<int> FReal;   // per undo item; -1 for markers and records gone
    std::vector<int> FCol;    // per undo item; -1 for markers and columns gone
};

// Held while a read may replace cells: when it ends, the items of every cell
// whose text the read changed go, as do those of the rows it cut off; a read
// refused before it changed the grid leaves them all.
class TZvUndoReplacedCells {
public:
    explicit TZvUndoReplacedCells(TZvStringGrid& Grid);
    ~TZvUndoReplacedCells();
    TZvUndoReplacedCells(const TZvUndoReplacedCells&) = delete;
    TZvUndoReplacedCells& operator=(const TZvUndoReplacedCells&) = delete;

private:
    String TextOf(const TUndoRedoItem& Item) const;

    TZvStringGrid& FGrid;
    std::unordered_map<const TUndoRedoItem*, String> FTexts;
};

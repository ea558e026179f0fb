#pragma once
// Undo items name the grid row they changed (ZvBaseGrid.h). Rows move, hide
// and go under them; every step of the string grid that does so keeps the
// items in step, as it keeps the cell controls: an item follows its record,
// holds -2 - its real row while the record is hidden and -1 once it is gone,
// and undo writes into no row outside the grid.
//
// A keeper is made before the step, while the row layout still answers as it
// did, and reads each item's record as a real row; the step tells it where
// real rows go; when it ends, after the step, it writes each row back as the
// layout then shows it. Keepers do not nest: a step that runs another step
// keeps the items around its own part only.

#include <vector>

class TZvStringGrid;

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
    // A block of shown rows in a new order: display row First + i now holds
    // what Order[i] held (the layout unchanged by it).
    void Reorder(int First, const std::vector<int>& Order);

private:
    TZvStringGrid& FGrid;
    std::vector<int> FReal;   // per undo item; -1 for markers and records gone
};

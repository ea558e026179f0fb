#pragma once
// Undo and redo of cell changes: the items a change leaves, the component
// that keeps and replays them, and the keepers that hold each item to its
// record and column while steps move, hide or replace them.

#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TBaseGrid;
class TZvStringGrid;

// ---- Undo and redo of cell changes ------------------------------------------------------
// A change, or (column and row -1, empty texts) a marker of a sequence's start or stop.
class TUndoRedoItem : public TPersistent {
public:
    int Row() const { return FRow; }
    void SetRow(int v) { FRow = v; }
    int Col() const { return FCol; }
    void SetCol(int v) { FCol = v; }
    // The new text.
    const String& Value() const { return FValue; }
    void SetValue(const String& v) { FValue = v; }
    // The text before the change.
    const String& OrigValue() const { return FOrigValue; }
    void SetOrigValue(const String& v) { FOrigValue = v; }
    bool SequenceStart() const { return FSequenceStart; }
    void SetSequenceStart(bool v) { FSequenceStart = v; }
    bool SequenceStop() const { return FSequenceStop; }
    void SetSequenceStop(bool v) { FSequenceStop = v; }

    void Assign(TPersistent* source) override;

private:
    int FRow = 0;
    int FCol = 0;
    String FValue;
    String FOrigValue;
    bool FSequenceStart = false;
    bool FSequenceStop = false;
};

class TUndoRedoCollection : public TPersistent {
public:
    int Count() const { return int(FItems.size()); }
    TUndoRedoItem* Items(int index) const { return FItems.at(std::size_t(index)).get(); }
    TUndoRedoItem* Add();
    void Delete(int index);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TUndoRedoItem>> FItems;
};

using TZvGridUndoRedoEvent = std::function<void(TObject* Sender, TBaseGrid* Grid, int Col, int Row,
                                                const String& OrigValue, const String& NewValue)>;

class TZvGridUndoRedo : public TComponent {
public:
    explicit TZvGridUndoRedo(TComponent* AOwner);
    ~TZvGridUndoRedo() override;

    virtual void RegisterChange(int ACol, int ARow, const String& OldValue, const String& NewValue);
    virtual void StartSequence();
    virtual void StopSequence();
    void Undo();
    void Redo();
    // Deletes every item and leaves the level alone.
    void Reset();
    bool CanUndo() const { return FLevel > 0; }
    bool CanRedo() const { return FLevel < FItems->Count(); }

    TUndoRedoCollection* Items() const { return FItems.get(); }
    TBaseGrid* Grid() const { return FGrid; }
    void SetGrid(TBaseGrid* v);
    // The number of items that count as done.
    int Level() const { return FLevel; }
    // 0: unlimited.
    int MaxLevel() const { return FMaxLevel; }
    void SetMaxLevel(int v) { FMaxLevel = v; }

    TZvGridUndoRedoEvent OnUndo;
    TZvGridUndoRedoEvent OnRedo;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void AddMarker(bool start);
    void DropUndone();
    void UndoItem(TUndoRedoItem* item);
    void RedoItem(TUndoRedoItem* item);

    std::unique_ptr<TUndoRedoCollection> FItems;
    TBaseGrid* FGrid = nullptr;
    int FLevel = 0;
    int FMaxLevel = 0;
};

// ---- Undo items kept in step with their records and columns -----------------------------
// Undo items name the grid row and the stored column they changed. Rows and
// columns move, hide and go under them; every step of the string grid that
// does so keeps the items in step, as it keeps the cell controls: an item
// follows its record and its column, holds -2 - its real row while the
// record is hidden and -1 once the record or the column is gone, and undo
// writes into no cell outside the grid.
//
// A keeper is made before the step, while the row layout still answers as it
// did, and reads each item's record as a real row; the step tells it where
// real rows and stored columns go; when it ends, after the step, it writes
// each row back as the layout then shows it. Made while a row or column step
// is open, a keeper hands what it is told to that step's own.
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
        if (FOpen) return FOpen->Move(Where);
        for (int& r : FReal)
            if (r >= 0) r = Where(r);
    }
    // Where the step takes the real rows of one stored column's items only.
    template <class TWhere>
    void MoveInCol(int Col, TWhere Where)
    {
        if (FOpen) return FOpen->MoveInCol(Col, Where);
        for (std::size_t i = 0; i < FReal.size(); ++i)
            if (FReal[i] >= 0 && FCol[i] == Col) FReal[i] = Where(FReal[i]);
    }
    // Where the step takes each stored column; -1 when its cells go.
    template <class TWhere>
    void MoveCols(TWhere Where)
    {
        if (FOpen) return FOpen->MoveCols(Where);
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
        if (FOpen) return FOpen->Forget(Replaced);
        for (std::size_t i = 0; i < FReal.size(); ++i)
            if (FReal[i] >= 0 && FCol[i] >= 0 && Replaced(FCol[i], FReal[i])) FReal[i] = -1;
    }

private:
    TZvStringGrid& FGrid;
    // The keeper of the row or column step under way (ZvGridStep.h): a keeper
    // made inside one tells that one, which writes the items back at its end.
    TZvUndoRowsKeeper* FOpen = nullptr;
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
    // The grid went while its cells changed: nothing is left to mark.
    void Forget() { FTexts.clear(); }

private:
    String TextOf(const TUndoRedoItem& Item) const;

    TZvStringGrid& FGrid;
    std::unordered_map<const TUndoRedoItem*, String> FTexts;
};

#pragma once
// The row axis's layout: the hidden rows and the mapping between real
// (stored) and display rows, answered in one place as the column layout
// answers for the columns (ZvGridAxisLayout.h).
//
// A hidden row leaves the grid: its cells, height and filter level live in an
// item kept here under its real index, the place it holds among all rows,
// shown and hidden, as though none were hidden. Every item keeps that one
// coordinate however it was hidden (a filter level maps its display rows to
// real ones first), so no two items share a row and a row comes back where its
// real index says, whatever else came back before it. The items stay in the
// order they were hidden (a filter level puts back its own rows); beside them
// their real rows are kept sorted, so every question is a binary search and
// no call sorts. While the items themselves lie in row order (a first filter
// level, rows hidden top down) the k-th sorted row is the k-th item's, and no
// list of pointers stands beside the rows: a filter hiding half a million
// rows writes 4 bytes a row there, not 20.
//
// A first filter level, hiding rows while none are hidden, keeps them packed:
// a row's cells and height side by side in one list beside the sorted rows,
// the level and width once for all of them, and no item at all. Half a
// million items are 25 MB a first pass waits on the system for, page by
// page; packed, the same rows take 12 MB, kept for the next pass. The items
// are made from the packed rows the moment anything asks for one (or for
// the list), so every step on items works as before; reading a packed row's
// cells and showing the whole level again take the packed rows as they are.
//
// ToReal always lands on a shown row that ToDisplay takes back; with
// SelfCheck on (the test programs turn it on) every change verifies that,
// and a breach, two items on one row among them, throws std::logic_error
// naming it.

#include "platform/Grids.h"
#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class TGridItem;

class TZvGridRowLayout {
public:
    using TItems = LargeBlocks::Vector<std::unique_ptr<TGridItem>>;
    // Packed rows: the k-th one's cells and height (its real row is the
    // index's). The heights are one for all while they agree, as a large
    // table's mostly do, and a list from the first that differs.
    class TPackedRows {
    public:
        void Add(TGridCellStore::Row&& Cells, int Height);
        void Reserve(std::size_t Count) { FCells.reserve(Count); }
        std::size_t Size() const { return FCells.size(); }
        bool Empty() const { return FCells.empty(); }
        std::size_t Capacity() const { return FCells.capacity(); }
        TGridCellStore::Row& Cells(std::size_t K) { return FCells[K]; }
        const TGridCellStore::Row& Cells(std::size_t K) const { return FCells[K]; }
        int Height(std::size_t K) const { return FHeights.empty() ? FHeight : FHeights[K]; }
        // Drops the rows, keeping the room.
        void Clear();
        void Swap(TPackedRows& Other) noexcept;

    private:
        LargeBlocks::Vector<TGridCellStore::Row> FCells;
        LargeBlocks::Vector<int> FHeights;   // empty while every row has FHeight
        int FHeight = 0;
    };
    using TRows = LargeBlocks::Vector<int>;
    static inline bool SelfCheck = false;

    TZvGridRowLayout();
    ~TZvGridRowLayout();
    TZvGridRowLayout(const TZvGridRowLayout&) = delete;
    TZvGridRowLayout& operator=(const TZvGridRowLayout&) = delete;

    // ---- The mapping ----
    bool IsHidden(int Real) const;
    int HiddenCount() const { return int(FRows.size()); }
    // The hidden rows above a real one.
    int HiddenBefore(int Real) const;
    int ToDisplay(int Real) const { return Real - HiddenBefore(Real); }
    // Every hidden row at or above the real row found so far pushes it down
    // one; past the last hidden row the index counts them all in.
    int ToReal(int Display) const;
    // ToReal of each of many display rows (ascending), in one walk, into
    // Real, whose room is reused.
    void ToRealAll(const std::vector<int>& Displays, std::vector<int>& Real) const;
    // The hidden real rows, ascending.
    std::vector<int> Hidden() const;

    // ---- The items, in the order they were hidden ----
    // An item's real index changes only through the steps below: the sorted
    // index follows them, not a write through these. Each of these makes the
    // items of packed rows first.
    const TItems& Items() const
    {
        Unpack();
        return FItems;
    }
    TGridItem* Item(int Index) const;   // throws std::out_of_range past the items
    // The item holding a real row; null when the row is shown.
    TGridItem* Find(int Real) const;

    // ---- Packed rows ----
    bool Packed() const { return !FPacked.Empty(); }
    int PackedLevel() const { return FPackedLevel; }
    // The cells of a packed hidden row, as kept; null when the row is shown
    // or held by an item.
    const TGridCellStore::Row* PackedCells(int Real) const;
    // Rows hidden while none are, in row order, each once, at one level and
    // width: Fill(Cells, Rows) adds each row's cells and height to Cells and
    // its real row to Rows. Should Fill throw, what it added goes.
    // Fill returns the width the rows were taken at.
    template <class TFill>
    void AddPacked(int Level, TFill Fill)
    {
        if (!FRows.empty()) throw std::logic_error("row layout: packed rows go in only while none are hidden");
        FPackedLevel = Level;
        FFilling = true;
        try {
            FPackedWidth = Fill(FPacked, FRows);
        } catch (...) {
            FFilling = false;
            FPacked.Clear();
            FRows.clear();
            throw;
        }
        FFilling = false;
        Reindexed();
    }
    // Takes every packed row out, leaving none hidden: Cells and Rows (empty,
    // their room kept) change places with the layout's lists. Hand them back
    // through KeepRoom once the rows are shown.
    void TakePacked(TPackedRows& Cells, TRows& Rows, int& Width);
    // Lists TakePacked handed out, emptied here: their blocks serve the next
    // packed hide, which then finds its pages in.
    void KeepRoom(TPackedRows& Cells, TRows& Rows);

    // ---- Taking rows out and putting them back ----
    // After the items already hidden. A list the caller keeps is left empty,
    // its room kept for its next use: a filter hides half a large table at
    // once, and a fresh block each time costs a page fault per few rows.
    void Add(TItems& Added);
    void Add(TItems&& Added) { Add(Added); }
    // After the items hidden before the first one at or below Real, so that
    // rows hidden in row order stay in it.
    void AddBefore(int Real, TItems& Added);
    void AddBefore(int Real, TItems&& Added) { AddBefore(Real, Added); }
    // As Add, with the items appended by Fill straight into the layout's own
    // list: a filter's first pass hides half a large table, and a list
    // between, written once and moved over, costs its pages. The list grows
    // as Add's would; should Fill throw, what it appended goes with it and
    // the layout stays as it was.
    template <class TFill>
    void AddBy(TFill Fill)
    {
        Unpack();
        const std::size_t had = FItems.size();
        try {
            Fill(FItems);
        } catch (...) {
            FItems.erase(FItems.begin() + std::ptrdiff_t(had), FItems.end());
            throw;
        }
        Appended(had);
    }
    // Room for Count more items at the end, grown as a list grows: AddBy's
    // Fill calls it before it appends.
    static void Reserve(TItems& Items, std::size_t Count)
    {
        const std::size_t want = Items.size() + Count;
        if (want > Items.capacity()) Items.reserve(std::max(want, 2 * Items.capacity()));
    }
    // Takes out the items Pick chooses into Taken (emptied first, its room
    // kept), each list keeping its order. The items left stay in a block the
    // layout keeps for the next time, as Taken's is kept by the caller.
    template <class TPick>
    void TakeIf(TPick Pick, TItems& Taken)
    {
        Unpack();
        Taken.clear();
        FKept.clear();
        Taken.reserve(FItems.size());
        FKept.reserve(FItems.size());
        for (auto& item : FItems) (Pick(*item) ? Taken : FKept).push_back(std::move(item));
        FItems.swap(FKept);
        FKept.clear();
        this->Taken(Taken);
    }
    template <class TPick>
    TItems TakeIf(TPick Pick)
    {
        TItems taken;
        TakeIf(Pick, taken);
        return taken;
    }
    // Forgets every item; the caller has freed what their cells own.
    void Clear();

    // ---- Rows inserted and removed around the hidden ones ----
    // Count rows inserted at real row At: the hidden rows from there on move down.
    void Inserted(int At, int Count);
    // Count shown rows removed, the first at real row FirstReal, the last at
    // LastReal, hidden rows lying between them staying: how far up a real
    // row moves. Asked before Removed, for whatever else names real rows.
    int RemovedAbove(int Real, int FirstReal, int LastReal, int Count) const;
    void Removed(int FirstReal, int LastReal, int Count);

    // Throws std::logic_error when the index or the mapping breaks its rules.
    void CheckInvariants() const;

private:
    // Makes an item of every packed row, in row order.
    void Unpack() const;
    void Insert(std::size_t At, TItems& Added);
    // After items were added at the end of the list, from the Had-th on.
    void Appended(std::size_t Had);
    // The sorted rows (and, out of row order, the items beside them) made
    // afresh from the items.
    void Reindex();
    void Taken(const TItems& Gone);
    void Reindexed() const;
    // CheckInvariants' part for rows held by items.
    void CheckItems() const;

    // Mutable: the packed rows become items whenever one is asked for.
    mutable TItems FItems;
    // Empty while items hold the hidden rows; else FRows[k]'s cells.
    mutable TPackedRows FPacked;
    int FPackedLevel = 0;
    int FPackedWidth = 0;
    // While AddPacked's Fill runs: an item asked for then is a breach.
    bool FFilling = false;
    // Empty between steps: TakeIf's list of the items left, whose block and
    // FItems' change places.
    TItems FKept;
    // The items' real rows, ascending.
    LargeBlocks::Vector<int> FRows;
    // Empty while the items lie in row order; else FRows[k]'s item.
    LargeBlocks::Vector<TGridItem*> FRowItems;
    // Reindex's list of the items out of row order, kept for its next use.
    LargeBlocks::Vector<std::pair<int, TGridItem*>> FSorting;
};

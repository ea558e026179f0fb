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
// an index of their real rows is kept sorted, so every question is a binary
// search and no call sorts.
//
// ToReal always lands on a shown row that ToDisplay takes back; with
// SelfCheck on (the test programs turn it on) every change verifies that,
// and a breach, two items on one row among them, throws std::logic_error
// naming it.

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>
#include <vector>

class TGridItem;

// A filter hides half a large table at once, and the layout's lists hold an
// entry per hidden row: a large table's come in huge pages, not page by page.
using TZvGridRowIndex = LargeBlocks::Vector<std::pair<int, TGridItem*>>;

// The row layout's hidden rows as its index holds them, read in place. A view
// of its own: clang 14 cannot build Debian 12's standard range adaptors, and
// the fuzz targets are built with it.
struct TZvGridRowKeyIt {
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = int;
    using difference_type = std::ptrdiff_t;
    using reference = const int&;
    TZvGridRowIndex::const_iterator At;
    const int& operator*() const { return At->first; }
    const int& operator[](difference_type N) const { return At[N].first; }
    TZvGridRowKeyIt& operator++() { ++At; return *this; }
    TZvGridRowKeyIt operator++(int) { const TZvGridRowKeyIt was = *this; ++At; return was; }
    TZvGridRowKeyIt& operator--() { --At; return *this; }
    TZvGridRowKeyIt operator--(int) { const TZvGridRowKeyIt was = *this; --At; return was; }
    TZvGridRowKeyIt& operator+=(difference_type N) { At += N; return *this; }
    TZvGridRowKeyIt& operator-=(difference_type N) { At -= N; return *this; }
    friend TZvGridRowKeyIt operator+(TZvGridRowKeyIt I, difference_type N) { return I += N; }
    friend TZvGridRowKeyIt operator+(difference_type N, TZvGridRowKeyIt I) { return I += N; }
    friend TZvGridRowKeyIt operator-(TZvGridRowKeyIt I, difference_type N) { return I -= N; }
    friend difference_type operator-(const TZvGridRowKeyIt& A, const TZvGridRowKeyIt& B) { return A.At - B.At; }
    friend bool operator==(const TZvGridRowKeyIt& A, const TZvGridRowKeyIt& B) { return A.At == B.At; }
    friend auto operator<=>(const TZvGridRowKeyIt& A, const TZvGridRowKeyIt& B) { return A.At <=> B.At; }
};
struct TZvGridRowKeys {
    TZvGridRowKeyIt First, Last;
    TZvGridRowKeyIt begin() const { return First; }
    TZvGridRowKeyIt end() const { return Last; }
};
// Its iterators point into the layout, not into the view, so they outlive it.
template <>
inline constexpr bool std::ranges::enable_borrowed_range<TZvGridRowKeys> = true;

class TZvGridRowLayout {
public:
    using TItems = LargeBlocks::Vector<std::unique_ptr<TGridItem>>;
    static inline bool SelfCheck = false;

    TZvGridRowLayout();
    ~TZvGridRowLayout();
    TZvGridRowLayout(const TZvGridRowLayout&) = delete;
    TZvGridRowLayout& operator=(const TZvGridRowLayout&) = delete;

    // ---- The mapping ----
    bool IsHidden(int Real) const;
    int HiddenCount() const { return int(FIndex.size()); }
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
    // index follows them, not a write through these.
    const TItems& Items() const { return FItems; }
    TGridItem* Item(int Index) const;   // throws std::out_of_range past the items
    // The item holding a real row; null when the row is shown.
    TGridItem* Find(int Real) const;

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
        const std::size_t had = FItems.size();
        try {
            Fill(FItems);
        } catch (...) {
            FItems.erase(FItems.begin() + std::ptrdiff_t(had), FItems.end());
            throw;
        }
        Index(FItems.begin() + std::ptrdiff_t(had), FItems.end());
        Reindexed();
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
    // The index's rows, in place.
    TZvGridRowKeys Rows() const { return {{FIndex.begin()}, {FIndex.end()}}; }
    void Insert(std::size_t At, TItems& Added);
    // Enters items new to the layout into the sorted index.
    void Index(TItems::const_iterator First, TItems::const_iterator Last);
    void Taken(const TItems& Gone);
    void Reindexed();

    TItems FItems;
    // Empty between steps: TakeIf's list of the items left, whose block and
    // FItems' change places.
    TItems FKept;
    // Each item under its real row, sorted by the row.
    TZvGridRowIndex FIndex;
    // FReach[k]: the k-th hidden row less k, the shown rows above it;
    // ascending, since no two items share a row. ToReal searches it.
    std::vector<int> FReach;
};

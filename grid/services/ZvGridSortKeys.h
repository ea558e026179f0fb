#pragma once
// Ordering a block of the grid's rows: the comparison of two rows' cells as
// the sort settings make it, and the key engine that orders a million rows by
// keys made once per cell, a column at a time. The sort service decides which
// block is sorted and moves the rows; what lies here only decides the order.

#include "grid/ZvGridOptions.h"
#include "platform/LargeBlocks.h"

#include <QtGlobal>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class TZvStringGrid;
class TZvGridSort;

namespace SortKeys {

// Sorting a million rows is bound by memory, not by comparing: each key sits
// beside its place in the list being merged, so a comparison reads no cell.
// Texts carry eight UTF-16 units packed in code-unit order, which decides most
// pairs; rows whose eight units and lengths tie are ordered again by the next
// eight, kept in one flat buffer, so no comparison reaches into the grid.
struct TNumberKey {
    double Value;
    int Index;    // place of the row in its run
    bool Has;     // a number that did not convert compares as 0 unless both failed
    bool Blank;
    signed char Style;   // the style it was made by, while it waits for its place
};

struct TTextKey {
    quint64 Head0, Head1;   // the eight units the list is being ordered by
    int Index;
    int Length;
    int Tail;   // units past the first eight, in the column's tail buffer
    signed char Style;
};

// Key lists are grown to a table's size on a grid's first sort, and every
// entry a sort reads it has written first: an allocator that leaves new
// entries as they come spares a pass of zeros over tens of megabytes, and
// takes a large list in huge pages, as few waits on fresh memory as it can.
template <class T>
struct TUnfilled : LargeBlocks::TAllocator<T> {
    template <class U>
    struct rebind {
        using other = TUnfilled<U>;
    };
    TUnfilled() = default;
    template <class U>
    TUnfilled(const TUnfilled<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A>
    void construct(U* p, A&&... a) { ::new (static_cast<void*>(p)) U(std::forward<A>(a)...); }
};

template <class T>
using TKeyList = std::vector<T, TUnfilled<T>>;

int DirSign(TSortDirection d);

// The new order of rows First..Last (entry i names the row that goes to
// First + i): on column ACol and, with Full, the columns to its right, or on
// the index list when ACol < 0. No row moves.
std::vector<int> BlockOrder(TZvStringGrid& G, int ACol, int First, int Last);

// One pair of cells compared as a sort compares them.
int CompareCells(TZvStringGrid& G, int ACol, int Row1, int Row2, TSortDirection Direction);

// Rows Row1 and Row2 compared on ACol and, while they tie, on the columns
// that break ties: the first answer other than 0, or 0.
int CompareLine(TZvStringGrid& G, int ACol, int Row1, int Row2);

// The order list of the kept sort memory, lent to the service while it fills it itself.
std::vector<int> TakeOrderList(TZvGridSort& S);
void KeepOrderList(TZvGridSort& S, std::vector<int>&& List);

}   // namespace SortKeys

struct TSortMemory {
    // A row's key lies at the row's place in the order list, in the list of
    // its kind, with its style beside: a run whose rows agree on a style is
    // sorted where its keys lie, never copied into a list of its own first.
    std::vector<signed char> StyleAt;   // the style a place was keyed by, -1 for none
    SortKeys::TKeyList<int> PlaceOf;    // by row, for the rows being read
    std::vector<int> Rows;              // a run's rows while it is placed
    SortKeys::TKeyList<int> Visit;      // the tied rows a later column reads, in store order
    SortKeys::TKeyList<SortKeys::TTextKey> TextKeys, TextScratch;
    SortKeys::TKeyList<SortKeys::TNumberKey> NumberKeys, NumberScratch;
    SortKeys::TKeyList<char16_t> Tails;
    std::vector<int> Order;   // the new order of the rows, or the way back
};

// The row axis's layout: the hidden-row items and their sorted index (see the
// header for the rules).

#include "grid/ZvGridRowLayout.h"

#include "grid/ZvGridOptions.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

TZvGridRowLayout::TZvGridRowLayout() = default;

void TZvGridRowLayout::TPackedRows::Add(TGridCellStore::Row&& Cells, int Height)
{
    if (!FHeights.empty() || (!FCells.empty() && Height != FHeight)) {
        if (FHeights.empty()) FHeights.assign(FCells.size(), FHeight);
        FHeights.push_back(Height);
    } else if (FCells.empty()) {
        FHeight = Height;
    }
    FCells.push_back(std::move(Cells));
}

void TZvGridRowLayout::TPackedRows::Clear()
{
    FCells.clear();
    FHeights.clear();
    FHeight = 0;
}

void TZvGridRowLayout::TPackedRows::Swap(TPackedRows& Other) noexcept
{
    FCells.swap(Other.FCells);
    FHeights.swap(Other.FHeights);
    std::swap(FHeight, Other.FHeight);
}
TZvGridRowLayout::~TZvGridRowLayout() = default;

namespace {
bool ByRow(const std::pair<int, TGridItem*>& a, const std::pair<int, TGridItem*>& b) { return a.first < b.first; }
bool ItemsByRow(const std::unique_ptr<TGridItem>& a, const std::unique_ptr<TGridItem>& b) { return a->Idx() < b->Idx(); }
}   // namespace

std::vector<int> TZvGridRowLayout::Hidden() const { return {FRows.begin(), FRows.end()}; }

bool TZvGridRowLayout::IsHidden(int Real) const { return std::binary_search(FRows.begin(), FRows.end(), Real); }

int TZvGridRowLayout::HiddenBefore(int Real) const
{
    return int(std::lower_bound(FRows.begin(), FRows.end(), Real) - FRows.begin());
}

int TZvGridRowLayout::ToReal(int Display) const
{
    // The k-th hidden row less k counts the shown rows above it, which only
    // grows down the rows: the answer is pushed down by every hidden row
    // whose count is at most Display. Past a breach (two items on one row)
    // the search still lands within the rows.
    std::size_t lo = 0, hi = FRows.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (FRows[mid] - int(mid) <= Display) lo = mid + 1;
        else hi = mid;
    }
    return Display + int(lo);
}

void TZvGridRowLayout::ToRealAll(const std::vector<int>& Displays, std::vector<int>& Real) const
{
    // The rows pushing each answer down only grow in number down the list.
    Real.clear();
    Real.reserve(Displays.size());
    std::size_t k = 0;
    for (const int d : Displays) {
        while (k < FRows.size() && FRows[k] - int(k) <= d) ++k;
        Real.push_back(d + int(k));
    }
}

TGridItem* TZvGridRowLayout::Item(int Index) const
{
    Unpack();
    return FItems.at(std::size_t(Index)).get();
}

TGridItem* TZvGridRowLayout::Find(int Real) const
{
    Unpack();
    const auto at = std::lower_bound(FRows.begin(), FRows.end(), Real);
    if (at == FRows.end() || *at != Real) return nullptr;
    const std::size_t k = std::size_t(at - FRows.begin());
    return FRowItems.empty() ? FItems[k].get() : FRowItems[k];
}

const TGridCellStore::Row* TZvGridRowLayout::PackedCells(int Real) const
{
    if (FPacked.Empty()) return nullptr;
    const auto at = std::lower_bound(FRows.begin(), FRows.end(), Real);
    if (at == FRows.end() || *at != Real) return nullptr;
    return &FPacked.Cells(std::size_t(at - FRows.begin()));
}

void TZvGridRowLayout::Unpack() const
{
    if (FPacked.Empty()) return;
    if (FFilling) throw std::logic_error("row layout: an item asked for while rows go in packed");
    // Every item is made before any cells move: should one fail, the rows
    // stay packed and the list holds no item.
    try {
        FItems.reserve(FPacked.Size());
        for (std::size_t k = 0; k < FPacked.Size(); ++k) FItems.push_back(std::make_unique<TGridItem>());
    } catch (...) {
        FItems.clear();
        throw;
    }
    for (std::size_t k = 0; k < FPacked.Size(); ++k) {
        TGridItem& item = *FItems[k];
        item.SetIdx(FRows[k]);
        item.SetHeight(FPacked.Height(k));
        item.SetLevel(FPackedLevel);
        item.AdoptCells(std::move(FPacked.Cells(k)), FPackedWidth);
    }
    FPacked.Clear();
}

void TZvGridRowLayout::TakePacked(TPackedRows& Cells, TRows& Rows, int& Width)
{
    if (!FItems.empty()) throw std::logic_error("row layout: the hidden rows are items, not packed");
    Cells.Clear();
    Rows.clear();
    Cells.Swap(FPacked);
    Rows.swap(FRows);
    Width = FPackedWidth;
    Reindexed();
}

void TZvGridRowLayout::KeepRoom(TPackedRows& Cells, TRows& Rows)
{
    Cells.Clear();
    Rows.clear();
    if (FPacked.Empty() && Cells.Capacity() > FPacked.Capacity()) FPacked.Swap(Cells);
    if (FRows.empty() && Rows.capacity() > FRows.capacity()) FRows.swap(Rows);
}

void TZvGridRowLayout::Add(TItems& Added)
{
    Unpack();
    const std::size_t had = FItems.size();
    Insert(had, Added);
    Appended(had);
}

void TZvGridRowLayout::AddBefore(int Real, TItems& Added)
{
    Unpack();
    std::size_t at = 0;
    while (at < FItems.size() && FItems[at]->Idx() < Real) ++at;
    if (at == FItems.size()) {
        Add(Added);
        return;
    }
    Insert(at, Added);
    Reindex();
}

void TZvGridRowLayout::Insert(std::size_t At, TItems& Added)
{
    // Moved over, not handed over: the caller's list keeps its block for the next hide.
    FItems.insert(FItems.begin() + std::ptrdiff_t(At), std::make_move_iterator(Added.begin()),
                  std::make_move_iterator(Added.end()));
    Added.clear();
}

void TZvGridRowLayout::Appended(std::size_t Had)
{
    // A filter hides half a large table at once, mostly below every row
    // hidden before and in row order: their rows go straight onto the end,
    // in the room the last rows shown again left behind, with no list of
    // their own (a fresh list of half a million rows costs its pages).
    const auto first = FItems.begin() + std::ptrdiff_t(Had);
    const bool below = FRowItems.empty() && (first == FItems.end() || FRows.empty() || (*first)->Idx() > FRows.back());
    if (!below || !std::is_sorted(first, FItems.end(), ItemsByRow)) {
        Reindex();
        return;
    }
    FRows.reserve(FItems.size());
    for (auto item = first; item != FItems.end(); ++item) FRows.push_back((*item)->Idx());
    Reindexed();
}

void TZvGridRowLayout::Reindex()
{
    FRows.clear();
    FRowItems.clear();
    FRows.reserve(FItems.size());
    if (std::is_sorted(FItems.begin(), FItems.end(), ItemsByRow)) {
        for (const auto& item : FItems) FRows.push_back(item->Idx());
    } else {
        FSorting.clear();
        FSorting.reserve(FItems.size());
        for (const auto& item : FItems) FSorting.emplace_back(item->Idx(), item.get());
        std::stable_sort(FSorting.begin(), FSorting.end(), ByRow);
        FRowItems.reserve(FItems.size());
        for (const auto& [row, item] : FSorting) {
            FRows.push_back(row);
            FRowItems.push_back(item);
        }
        FSorting.clear();
    }
    Reindexed();
}

void TZvGridRowLayout::Taken(const TItems& Gone)
{
    if (Gone.empty()) return;
    Reindex();
}

void TZvGridRowLayout::Clear()
{
    FPacked.Clear();
    FItems.clear();
    FRows.clear();
    FRowItems.clear();
    Reindexed();
}

void TZvGridRowLayout::Inserted(int At, int Count)
{
    // Packed rows keep their real rows in the index alone.
    for (auto& item : FItems)
        if (item->Idx() >= At) item->SetIdx(item->Idx() + Count);
    // The same shift for every row from At on keeps the rows in order.
    for (int& row : FRows)
        if (row >= At) row += Count;
    Reindexed();
}

int TZvGridRowLayout::RemovedAbove(int Real, int FirstReal, int LastReal, int Count) const
{
    if (Real <= FirstReal) return 0;
    if (Real > LastReal) return Count;
    // The rows between less the hidden ones among them, which stay.
    return Real - FirstReal - (HiddenBefore(Real) - HiddenBefore(FirstReal + 1));
}

void TZvGridRowLayout::Removed(int FirstReal, int LastReal, int Count)
{
    // Every new index is reckoned from the rows as they were, which FRows
    // still holds until Reindex.
    Unpack();
    for (auto& item : FItems) item->SetIdx(item->Idx() - RemovedAbove(item->Idx(), FirstReal, LastReal, Count));
    Reindex();
}

void TZvGridRowLayout::Reindexed() const
{
    if (SelfCheck) CheckInvariants();
}

void TZvGridRowLayout::CheckInvariants() const
{
    auto fail = [](const std::string& What) { throw std::logic_error("row layout: " + What); };
    if (!FPacked.Empty()) {
        if (!FItems.empty() || !FRowItems.empty()) fail("packed rows stand beside items");
        if (FPacked.Size() != FRows.size())
            fail(std::to_string(FPacked.Size()) + " packed rows for " + std::to_string(FRows.size()) + " hidden");
        if (!std::is_sorted(FRows.begin(), FRows.end())) fail("the packed rows are out of row order");
    } else {
        CheckItems();
    }
    if (const auto twice = std::ranges::adjacent_find(FRows); twice != FRows.end())
        fail("two items hold real " + std::to_string(*twice));
    // Over the rows up to one past the last hidden one, every display row
    // lands on a shown real row that maps back to it, and every shown row
    // is reached.
    const int last = FRows.empty() ? -1 : FRows.back();
    for (int display = 0; display <= last + 1; ++display) {
        const int real = ToReal(display);
        if (IsHidden(real)) fail("display " + std::to_string(display) + " maps to hidden real " + std::to_string(real));
        if (ToDisplay(real) != display) fail("display " + std::to_string(display) + " maps to real " +
                                             std::to_string(real) + ", which shows at " +
                                             std::to_string(ToDisplay(real)));
    }
    for (int real = 0; real <= last + 1; ++real)
        if (!IsHidden(real) && ToReal(ToDisplay(real)) != real)
            fail("real " + std::to_string(real) + " shows at " + std::to_string(ToDisplay(real)) + ", which maps to " +
                 std::to_string(ToReal(ToDisplay(real))));
}

void TZvGridRowLayout::CheckItems() const
{
    auto fail = [](const std::string& What) { throw std::logic_error("row layout: " + What); };
    std::vector<int> idx;
    idx.reserve(FItems.size());
    for (const auto& item : FItems) idx.push_back(item->Idx());
    std::sort(idx.begin(), idx.end());
    if (!std::ranges::equal(idx, FRows))
        fail("the sorted index does not mirror the " + std::to_string(FItems.size()) + " items");
    if (!FRowItems.empty() && FRowItems.size() != FRows.size())
        fail("the index's items are out of step with its rows");
    for (std::size_t k = 0; k < FRows.size(); ++k) {
        const TGridItem* item = FRowItems.empty() ? FItems[k].get() : FRowItems[k];
        if (item->Idx() != FRows[k]) fail("the index holds real " + std::to_string(FRows[k]) + " for an item at " +
                                          std::to_string(item->Idx()));
    }
}

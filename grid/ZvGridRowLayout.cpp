// The row axis's layout: the hidden-row items and their sorted index (see the
// header for the rules).

#include "grid/ZvGridRowLayout.h"

#include "grid/ZvGridOptions.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <stdexcept>
#include <string>

TZvGridRowLayout::TZvGridRowLayout() = default;
TZvGridRowLayout::~TZvGridRowLayout() = default;

namespace {
bool ByRow(const std::pair<int, TGridItem*>& a, const std::pair<int, TGridItem*>& b) { return a.first < b.first; }
}   // namespace

std::vector<int> TZvGridRowLayout::Hidden() const { return {Rows().begin(), Rows().end()}; }

bool TZvGridRowLayout::IsHidden(int Real) const { return std::ranges::binary_search(Rows(), Real); }

int TZvGridRowLayout::HiddenBefore(int Real) const
{
    return int(std::ranges::lower_bound(Rows(), Real) - Rows().begin());
}

int TZvGridRowLayout::ToReal(int Display) const
{
    // The k-th hidden row pushes the answer down while it lies at or above
    // Display + k; the first one past that ends the walk.
    return Display + int(std::upper_bound(FReach.begin(), FReach.end(), Display) - FReach.begin());
}

void TZvGridRowLayout::ToRealAll(const std::vector<int>& Displays, std::vector<int>& Real) const
{
    // The rows pushing each answer down only grow in number down the list.
    Real.clear();
    Real.reserve(Displays.size());
    std::size_t k = 0;
    for (const int d : Displays) {
        while (k < FReach.size() && FReach[k] <= d) ++k;
        Real.push_back(d + int(k));
    }
}

TGridItem* TZvGridRowLayout::Item(int Index) const { return FItems.at(std::size_t(Index)).get(); }

TGridItem* TZvGridRowLayout::Find(int Real) const
{
    const auto at = std::lower_bound(FIndex.begin(), FIndex.end(), std::pair<int, TGridItem*>(Real, nullptr), ByRow);
    return at != FIndex.end() && at->first == Real ? at->second : nullptr;
}

void TZvGridRowLayout::Add(TItems& Added) { Insert(FItems.size(), Added); }

void TZvGridRowLayout::AddBefore(int Real, TItems& Added)
{
    std::size_t at = 0;
    while (at < FItems.size() && FItems[at]->Idx() < Real) ++at;
    Insert(at, Added);
}

void TZvGridRowLayout::Insert(std::size_t At, TItems& Added)
{
    if (Added.empty()) return;
    Index(Added.begin(), Added.end());
    // Moved over, not handed over: the caller's list keeps its block for the next hide.
    FItems.insert(FItems.begin() + std::ptrdiff_t(At), std::make_move_iterator(Added.begin()),
                  std::make_move_iterator(Added.end()));
    Added.clear();
    Reindexed();
}

void TZvGridRowLayout::Index(TItems::const_iterator First, TItems::const_iterator Last)
{
    // A filter hides half a large table at once. The new entries go straight
    // into the index, whose room the last rows shown again left behind, and
    // merge only when they fall among the rows hidden before: the first
    // level, or rows below every hidden one, need no merge and no list of
    // their own (a fresh list of half a million rows costs its pages).
    const std::size_t had = FIndex.size();
    FIndex.reserve(had + std::size_t(Last - First));
    for (auto item = First; item != Last; ++item) FIndex.emplace_back((*item)->Idx(), item->get());
    const auto middle = FIndex.begin() + std::ptrdiff_t(had);
    // Rows come in row order as a rule, and mostly below the hidden ones.
    if (!std::is_sorted(middle, FIndex.end(), ByRow)) std::stable_sort(middle, FIndex.end(), ByRow);
    if (had > 0 && middle != FIndex.end() && ByRow(*middle, middle[-1]))
        std::inplace_merge(FIndex.begin(), middle, FIndex.end(), ByRow);
}

void TZvGridRowLayout::Taken(const TItems& Gone)
{
    if (Gone.empty()) return;
    // Every item gone (a filter's only level shown again): nothing to look up.
    if (Gone.size() == FIndex.size()) {
        FIndex.clear();
        Reindexed();
        return;
    }
    std::vector<const TGridItem*> gone;
    gone.reserve(Gone.size());
    for (const auto& item : Gone) gone.push_back(item.get());
    std::sort(gone.begin(), gone.end());
    std::erase_if(FIndex,
                  [&](const auto& entry) { return std::binary_search(gone.begin(), gone.end(), entry.second); });
    Reindexed();
}

void TZvGridRowLayout::Clear()
{
    FItems.clear();
    FIndex.clear();
    Reindexed();
}

void TZvGridRowLayout::Inserted(int At, int Count)
{
    for (auto& item : FItems)
        if (item->Idx() >= At) item->SetIdx(item->Idx() + Count);
    // The same shift for every row from At on keeps the index in order.
    for (auto& entry : FIndex)
        if (entry.first >= At) entry.first += Count;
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
    // Every new index is reckoned from the index as it was, which FIndex
    // still holds until the second loop.
    for (auto& item : FItems) item->SetIdx(item->Idx() - RemovedAbove(item->Idx(), FirstReal, LastReal, Count));
    for (auto& entry : FIndex) entry.first = entry.second->Idx();
    if (!std::is_sorted(FIndex.begin(), FIndex.end(), ByRow)) std::stable_sort(FIndex.begin(), FIndex.end(), ByRow);
    Reindexed();
}

void TZvGridRowLayout::Reindexed()
{
    FReach.resize(FIndex.size());
    // The running largest keeps the table ascending even past a breach, so
    // that a build without the self-check still answers in range.
    int reach = INT_MIN;
    for (std::size_t k = 0; k < FIndex.size(); ++k) {
        reach = std::max(reach, FIndex[k].first - int(k));
        FReach[k] = reach;
    }
    if (SelfCheck) CheckInvariants();
}

void TZvGridRowLayout::CheckInvariants() const
{
    auto fail = [](const std::string& What) { throw std::logic_error("row layout: " + What); };
    std::vector<int> idx;
    idx.reserve(FItems.size());
    for (const auto& item : FItems) idx.push_back(item->Idx());
    std::sort(idx.begin(), idx.end());
    if (!std::ranges::equal(idx, Rows()))
        fail("the sorted index does not mirror the " + std::to_string(FItems.size()) + " items");
    for (const auto& [real, item] : FIndex)
        if (item->Idx() != real) fail("the index holds real " + std::to_string(real) + " for an item at " +
                                      std::to_string(item->Idx()));
    if (FReach.size() != FIndex.size()) fail("the search table is out of step with the index");
    if (const auto twice = std::ranges::adjacent_find(Rows()); twice != Rows().end())
        fail("two items hold real " + std::to_string(*twice));
    // Over the rows up to one past the last hidden one, every display row
    // lands on a shown real row that maps back to it, and every shown row
    // is reached.
    const int last = FIndex.empty() ? -1 : FIndex.back().first;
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

// The row layout's hidden rows and mappings against a plain model: the items
// as a list in the order they were hidden, every question answered by walking
// it. A table of fixed cases pins the mappings past the last shown row; two
// items on one row are a breach; a random run of hides (packed ones among
// them), shows, inserts and removals keeps the layout equal to the model, and
// every row's height and text with it.
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridRowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Every change of the row layout in this program checks its rules.
const bool kSelfCheck = (TZvGridRowLayout::SelfCheck = true);

// Every row hidden in a run gets a tag of its own, the text of its one cell,
// and a height by its tag: a run of 64 tags of one height, then 64 of their own.
int NextTag = 1;
int HeightOf(int Tag) { return (Tag / 64) % 2 ? Tag : 5; }

TZvGridRowLayout::TItems Rows(const std::vector<int>& Reals, int Level = 0, std::vector<int>* Tags = nullptr)
{
    TZvGridRowLayout::TItems items;
    for (int r : Reals) {
        auto item = std::make_unique<TGridItem>();
        item->SetIdx(r);
        item->SetLevel(Level);
        if (Tags) {
            item->SetHeight(HeightOf(NextTag));
            item->Items()->Add(QString::number(NextTag));
            Tags->push_back(NextTag++);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Rows hidden packed, tagged as Rows tags them.
void AddPacked(TZvGridRowLayout& Layout, const std::vector<int>& Reals, int Level, std::vector<int>& Tags)
{
    Layout.AddPacked(Level, [&](TZvGridRowLayout::TPackedRows& Cells, TZvGridRowLayout::TRows& Into) {
        for (int r : Reals) {
            TGridCellStore::Row cells;
            cells.emplace_back().Text.Assign(QString::number(NextTag));
            Cells.Add(std::move(cells), HeightOf(NextTag));
            Into.push_back(r);
            Tags.push_back(NextTag++);
        }
        return 1;
    });
}

// The plain model: the hidden rows' real indexes in the order they were
// hidden, and beside each its tag.
struct Model {
    std::vector<int> Idx;
    std::vector<int> Tag;

    bool IsHidden(int Real) const { return std::find(Idx.begin(), Idx.end(), Real) != Idx.end(); }
    int ToDisplay(int Real) const
    {
        return Real - int(std::count_if(Idx.begin(), Idx.end(), [&](int i) { return i < Real; }));
    }
    int ToReal(int Display) const
    {
        std::vector<int> sorted(Idx);
        std::sort(sorted.begin(), sorted.end());
        int real = Display;
        for (int i : sorted) {
            if (i > real) break;
            ++real;
        }
        return real;
    }
};

std::vector<int> IdxOf(const TZvGridRowLayout& Layout)
{
    std::vector<int> idx;
    for (const auto& item : Layout.Items()) idx.push_back(item->Idx());
    return idx;
}

// Packed rows stay packed: they are read where they lie, and no item is asked for.
void ExpectPackedAgrees(const TZvGridRowLayout& Layout, const Model& M, int Span)
{
    ASSERT_NO_THROW(Layout.CheckInvariants());
    ASSERT_EQ(Layout.Hidden(), M.Idx) << "packed rows lie in row order";
    for (int r = -1; r < Span; ++r) {
        const auto at = std::find(M.Idx.begin(), M.Idx.end(), r);
        const TGridCellStore::Row* cells = Layout.PackedCells(r);
        ASSERT_EQ(cells != nullptr, at != M.Idx.end()) << "real " << r;
        if (cells) ASSERT_EQ((*cells)[0].Text.Ref(), QString::number(M.Tag[std::size_t(at - M.Idx.begin())]));
        ASSERT_EQ(Layout.ToDisplay(r), M.ToDisplay(r)) << "real " << r;
        ASSERT_EQ(Layout.ToReal(r), M.ToReal(r)) << "display " << r;
    }
    ASSERT_TRUE(Layout.Packed());
}

void ExpectAgrees(const TZvGridRowLayout& Layout, const Model& M, int Span)
{
    if (Layout.Packed()) return ExpectPackedAgrees(Layout, M, Span);
    ASSERT_NO_THROW(Layout.CheckInvariants());
    ASSERT_EQ(IdxOf(Layout), M.Idx);
    // Made from packed rows or not, each item keeps its row's height and cells.
    for (std::size_t k = 0; k < M.Idx.size(); ++k) {
        const TGridItem& item = *Layout.Items()[k];
        ASSERT_EQ(item.Height(), HeightOf(M.Tag[k])) << "real " << M.Idx[k];
        ASSERT_EQ(item.Items()->Strings(0), QString::number(M.Tag[k])) << "real " << M.Idx[k];
    }
    ASSERT_EQ(Layout.HiddenCount(), int(M.Idx.size()));
    for (int r = -1; r < Span; ++r) {
        ASSERT_EQ(Layout.IsHidden(r), M.IsHidden(r)) << "real " << r;
        ASSERT_EQ(Layout.ToDisplay(r), M.ToDisplay(r)) << "real " << r;
        ASSERT_EQ(Layout.ToReal(r), M.ToReal(r)) << "display " << r;
        // The item found is the first hidden of those on the row.
        const auto first = std::find(M.Idx.begin(), M.Idx.end(), r);
        TGridItem* found = Layout.Find(r);
        if (first == M.Idx.end()) {
            ASSERT_EQ(found, nullptr) << "real " << r;
        } else {
            ASSERT_EQ(found, Layout.Item(int(first - M.Idx.begin()))) << "real " << r;
        }
    }
}

struct MappingCase {
    const char* Name;
    std::vector<std::vector<int>> Batches;   // each added after the ones before
    std::vector<int> ToDisplay;              // for reals 0, 1, ...
    std::vector<int> ToReal;                 // for displays 0, 1, ...
};

class RowLayoutMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RowLayoutMapping, MapsBothWaysAndPastTheLastShownRow)
{
    const MappingCase& c = GetParam();
    TZvGridRowLayout layout;
    for (const auto& batch : c.Batches) layout.Add(Rows(batch));
    std::vector<int> display, real;
    for (int r = 0; r < int(c.ToDisplay.size()); ++r) display.push_back(layout.ToDisplay(r));
    for (int v = 0; v < int(c.ToReal.size()); ++v) real.push_back(layout.ToReal(v));
    EXPECT_EQ(display, c.ToDisplay);
    EXPECT_EQ(real, c.ToReal);
    EXPECT_NO_THROW(layout.CheckInvariants());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowLayoutMapping,
    ::testing::Values(MappingCase{"none", {}, {0, 1, 2}, {0, 1, 2}},
                      MappingCase{"first", {{0}}, {0, 0, 1, 2}, {1, 2, 3}},
                      MappingCase{"middle_run", {{2, 3}}, {0, 1, 2, 2, 2, 3}, {0, 1, 4, 5}},
                      // Hidden out of row order: the index is sorted all the same.
                      MappingCase{"out_of_order", {{5}, {1}, {3}}, {0, 1, 1, 2, 2, 3, 3}, {0, 2, 4, 6, 7}},
                      // Past the last hidden row both ways shift by the count alone.
                      MappingCase{"tail", {{1, 2}}, {0, 1, 1, 1, 2, 3}, {0, 3, 4, 5}},
                      // A second level's rows lie between the first level's, each under its own row.
                      MappingCase{"levels", {{1, 4}, {2}}, {0, 1, 1, 1, 2, 2}, {0, 3, 5, 6}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RowLayout, ItemsKeepTheOrderTheyWereHiddenIn)
{
    TZvGridRowLayout layout;
    layout.Add(Rows({7, 9}, 1));
    layout.Add(Rows({2}, 2));
    // Before the first item at or below row 5, so rows hidden in row order stay in it.
    layout.AddBefore(5, Rows({4, 5}));
    EXPECT_EQ(IdxOf(layout), (std::vector<int>{4, 5, 7, 9, 2}));
    EXPECT_EQ(layout.Hidden(), (std::vector<int>{2, 4, 5, 7, 9}));
    auto taken = layout.TakeIf([](const TGridItem& item) { return item.Level() == 1; });
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0]->Idx(), 7);
    EXPECT_EQ(taken[1]->Idx(), 9);
    EXPECT_EQ(IdxOf(layout), (std::vector<int>{4, 5, 2}));
    EXPECT_EQ(layout.Hidden(), (std::vector<int>{2, 4, 5}));
    EXPECT_THROW(layout.Item(3), std::out_of_range);
    layout.Clear();
    EXPECT_EQ(layout.HiddenCount(), 0);
    EXPECT_EQ(layout.ToReal(4), 4);
}

TEST(RowLayout, InsertedAndRemovedRowsShiftTheHiddenOnes)
{
    struct Case {
        const char* Name;
        std::vector<int> Hidden;
        bool Insert;
        int A, B, Count;   // insert: at A; remove: first real A, last real B
        std::vector<int> After;
    };
    const std::vector<Case> cases = {
        {"insert_above", {3, 6}, true, 2, 0, 2, {5, 8}},
        {"insert_at_hidden", {3, 6}, true, 3, 0, 1, {4, 7}},
        {"insert_below", {3, 6}, true, 7, 0, 4, {3, 6}},
        // Shown rows 1 and 2 go: the hidden rows below move up by two.
        {"remove_above", {4, 6}, false, 1, 2, 2, {2, 4}},
        // Shown rows 1 and 3 go with hidden row 2 between them: it stays, closing up on row 1.
        {"remove_around", {2, 6}, false, 1, 3, 2, {1, 4}},
        {"remove_below", {1, 2}, false, 4, 5, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TZvGridRowLayout layout;
        layout.Add(Rows(c.Hidden));
        if (c.Insert) {
            layout.Inserted(c.A, c.Count);
        } else {
            layout.Removed(c.A, c.B, c.Count);
        }
        EXPECT_EQ(IdxOf(layout), c.After);
        EXPECT_EQ(layout.Hidden(), c.After);
    }
}

TEST(RowLayout, ABreachOfTheIndexIsReported)
{
    TZvGridRowLayout layout;
    layout.Add(Rows({2, 5}));
    // An index written past the layout leaves the sorted index behind.
    layout.Items()[0]->SetIdx(9);
    try {
        layout.CheckInvariants();
        FAIL() << "no breach reported";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("row layout"), std::string::npos) << e.what();
    }
    layout.Items()[0]->SetIdx(2);
    EXPECT_NO_THROW(layout.CheckInvariants());
}

TEST(RowLayout, TwoItemsOnOneRowAreABreach)
{
    // Every item keeps its own real row: a level that recorded a row by its
    // place in its own view would put a second item on a hidden one.
    TZvGridRowLayout layout;
    layout.Add(Rows({1, 3}));
    try {
        layout.Add(Rows({3}, 1));
        FAIL() << "no breach reported";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("two items hold real 3"), std::string::npos) << e.what();
    }
}

class RowLayoutRun : public ::testing::TestWithParam<unsigned> {};

TEST_P(RowLayoutRun, RandomHidesShowsInsertsAndRemovalsAgreeWithTheModel)
{
    constexpr int span = 40;
    TZvGridRowLayout layout;
    Model model;
    std::mt19937 rng(GetParam());
    std::uniform_int_distribution<int> pick(0, span - 1), op(0, 7), small(1, 4);
    const auto dropIf = [&](auto Gone) {
        std::vector<int> idx, tag;
        for (std::size_t k = 0; k < model.Idx.size(); ++k)
            if (!Gone(model.Idx[k])) {
                idx.push_back(model.Idx[k]);
                tag.push_back(model.Tag[k]);
            }
        model.Idx = idx;
        model.Tag = tag;
    };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const int a = pick(rng);
        switch (op(rng)) {
        case 0: {   // hide a few shown rows after the others, as a filter level does
            std::vector<int> rows;
            for (int r = a; r < a + small(rng) && r < span; ++r)
                if (!model.IsHidden(r)) rows.push_back(r);
            model.Idx.insert(model.Idx.end(), rows.begin(), rows.end());
            layout.Add(Rows(rows, 0, &model.Tag));
            break;
        }
        case 1: {   // hide a shown row among them in row order
            if (model.IsHidden(a)) break;
            std::size_t at = 0;
            while (at < model.Idx.size() && model.Idx[at] < a) ++at;
            model.Idx.insert(model.Idx.begin() + std::ptrdiff_t(at), a);
            std::vector<int> tag;
            layout.AddBefore(a, Rows({a}, 0, &tag));
            model.Tag.insert(model.Tag.begin() + std::ptrdiff_t(at), tag.front());
            break;
        }
        case 2: {   // show a range
            const int to = a + small(rng);
            dropIf([&](int i) { return i >= a && i <= to; });
            layout.TakeIf([&](const TGridItem& item) { return item.Idx() >= a && item.Idx() <= to; });
            break;
        }
        case 3: {   // rows inserted at a real row
            const int n = small(rng);
            for (int& i : model.Idx)
                if (i >= a) i += n;
            layout.Inserted(a, n);
            break;
        }
        case 4: {   // shown rows removed from a display row on
            const int n = small(rng);
            const int first = model.ToReal(a), last = model.ToReal(a + n - 1);
            // Each hidden row moves up by the shown rows removed above it,
            // each hidden row between the first and the last counting once.
            std::vector<int> moved;
            for (int i : model.Idx) {
                int gone = n;
                if (i <= first) gone = 0;
                else if (i <= last) gone = i - first - int(std::count_if(model.Idx.begin(), model.Idx.end(),
                                                                          [&](int h) { return h > first && h < i; }));
                ASSERT_EQ(layout.RemovedAbove(i, first, last, n), gone) << "hidden row " << i;
                moved.push_back(i - gone);
            }
            model.Idx = moved;
            layout.Removed(first, last, n);
            break;
        }
        case 5: {   // everything shown, then a first level: packed
            if (layout.Packed()) break;
            layout.TakeIf([](const TGridItem&) { return true; });
            model.Idx.clear();
            model.Tag.clear();
            std::vector<int> rows;
            for (int r = a % 3; r < span; r += 1 + small(rng) % 2) rows.push_back(r);
            model.Idx = rows;
            AddPacked(layout, rows, 1, model.Tag);
            ASSERT_TRUE(layout.Packed());
            break;
        }
        case 6: {   // the packed level shown again, whole
            if (!layout.Packed()) break;
            TZvGridRowLayout::TPackedRows cells;
            TZvGridRowLayout::TRows rows;
            int width = 0;
            layout.TakePacked(cells, rows, width);
            ASSERT_EQ(std::vector<int>(rows.begin(), rows.end()), model.Idx);
            ASSERT_EQ(width, 1);
            for (std::size_t k = 0; k < cells.Size(); ++k) ASSERT_EQ(cells.Height(k), HeightOf(model.Tag[k]));
            model.Idx.clear();
            model.Tag.clear();
            layout.KeepRoom(cells, rows);
            ASSERT_EQ(layout.HiddenCount(), 0);
            break;
        }
        default: {   // a level hiding shown rows spread out, after the others
            std::vector<int> rows;
            for (int r = a; r < span; r += 3)
                if (!model.IsHidden(r)) rows.push_back(r);
            model.Idx.insert(model.Idx.end(), rows.begin(), rows.end());
            layout.Add(Rows(rows, 0, &model.Tag));
        }
        }
        ExpectAgrees(layout, model, span + 20);
    }
}

TEST(RowLayout, PackedRowsGoInOnlyWhileNoneAreHidden)
{
    TZvGridRowLayout layout;
    layout.Add(Rows({3}));
    std::vector<int> tags;
    EXPECT_THROW(AddPacked(layout, {1, 5}, 1, tags), std::logic_error);
    EXPECT_EQ(layout.Hidden(), (std::vector<int>{3}));
    EXPECT_FALSE(layout.Packed());
}

TEST(RowLayout, AnItemAskedForMakesEveryPackedRowAnItemAtItsLevelAndWidth)
{
    TZvGridRowLayout layout;
    layout.AddPacked(2, [](TZvGridRowLayout::TPackedRows& Cells, TZvGridRowLayout::TRows& Into) {
        for (int r : {1, 4, 6}) {
            TGridCellStore::Row cells;
            cells.emplace_back().Text.Assign(QString::number(r));
            Cells.Add(std::move(cells), 10 + r);
            Into.push_back(r);
        }
        return 3;
    });
    ASSERT_TRUE(layout.Packed());
    EXPECT_EQ(layout.Find(5), nullptr);
    ASSERT_FALSE(layout.Packed()) << "an item asked for, even of a shown row, makes them all";
    ASSERT_EQ(layout.Items().size(), 3u);
    for (int r : {1, 4, 6}) {
        SCOPED_TRACE(r);
        const TGridItem* item = layout.Find(r);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Idx(), r);
        EXPECT_EQ(item->Level(), 2);
        EXPECT_EQ(item->Height(), 10 + r);
        EXPECT_EQ(item->CellCount(), 3) << "as wide as the rows were taken";
        EXPECT_EQ(item->Items()->Strings(0), QString::number(r));
        EXPECT_EQ(item->Items()->Strings(2), QString());
    }
}

TEST(RowLayout, APackedFillThatThrowsLeavesNothingHidden)
{
    TZvGridRowLayout layout;
    EXPECT_THROW(layout.AddPacked(1,
                                  [](TZvGridRowLayout::TPackedRows& Cells, TZvGridRowLayout::TRows& Into) -> int {
                                      Cells.Add({}, 1);
                                      Into.push_back(4);
                                      throw std::runtime_error("fill failed");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(layout.HiddenCount(), 0);
    EXPECT_FALSE(layout.Packed());
    EXPECT_NO_THROW(layout.CheckInvariants());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RowLayoutRun, ::testing::Values(1u, 7u, 63u, 2026u));

}   // namespace

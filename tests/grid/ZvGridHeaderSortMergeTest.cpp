// A header-click sort on a grid whose columns merge runs of equal texts: the runs are split before the
// rows move and merged again over the new order, so no merge ever spans texts that differ.
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "platform/Forms.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct HeaderSortMerge : GridOnForm<> {

    void SetUp() override
    {
        PlaceGrid({420, 300}, {400, 280});
        grid->SetColCount(3);
        grid->SetRowCount(5);
        grid->SortSettings()->SetShow(true);
        grid->MergedColumns()->Add(1);
        form->Show();
        QApplication::processEvents();
    }
    // Lays the column's runs anew over the texts given.
    void Fill(const std::vector<const char*>& merged, const std::vector<const char*>& key)
    {
        grid->SplitColumnCells(1);
        for (int r = 1; r < 5; ++r) {
            grid->SetCells(1, r, merged[std::size_t(r - 1)]);
            grid->SetCells(2, r, key[std::size_t(r - 1)]);
        }
        grid->MergeColumnCells(1, true);
    }
    void ClickHeader(int col)
    {
        const TRect r = grid->CellRect(col, 0);
        Simulate::Click(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    std::vector<String> Column(int col) const
    {
        std::vector<String> texts;
        for (int r = 1; r < 5; ++r) texts.push_back(grid->Cells(col, r));
        return texts;
    }
};

TEST_F(HeaderSortMerge, RunsAreSplitBeforeTheRowsMoveAndMergedOverTheNewOrder)
{
    grid->SortSettings()->SetAutoColumnMerge(true);
    Fill({"A", "A", "B", "B"}, {"3", "1", "4", "2"});
    ASSERT_TRUE(grid->IsMergedCell(1, 2));
    ClickHeader(2);
    EXPECT_EQ(Column(2), (std::vector<String>{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(1), (std::vector<String>{"A", "B", "A", "B"}));
    for (int r = 1; r < 5; ++r) EXPECT_FALSE(grid->IsMergedCell(1, r)) << r;

    Fill({"A", "B", "A", "B"}, {"1", "3", "2", "4"});
    ClickHeader(2);   // the same column again: descending
    EXPECT_EQ(Column(1), (std::vector<String>{"B", "B", "A", "A"}));
    for (int r = 1; r < 5; ++r) EXPECT_TRUE(grid->IsMergedCell(1, r)) << r;
}

// A change of the merged-column list lays every listed column's runs anew:
// the first listed merges equal texts, the next ones only within its runs.
TEST_F(HeaderSortMerge, TheMergedColumnListKeepsItsColumnsMerged)
{
    const char* first[] = {"A", "A", "B", "B"};
    const char* second[] = {"x", "x", "x", "y"};
    for (int r = 1; r < 5; ++r) {
        grid->SetCells(1, r, first[r - 1]);
        grid->SetCells(2, r, second[r - 1]);
    }
    // The base row of each normal row's cell in a column: 0 for a cell not merged.
    const auto runs = [this](int col) {
        std::vector<int> base;
        for (int r = 1; r < 5; ++r) base.push_back(grid->IsMergedCell(col, r) ? grid->BaseCell(col, r).Y : 0);
        return base;
    };
    grid->MergedColumns()->Clear();
    grid->MergedColumns()->Add(1);
    EXPECT_EQ(runs(1), (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(runs(2), (std::vector<int>{0, 0, 0, 0}));
    grid->MergedColumns()->Add(2);
    EXPECT_EQ(runs(1), (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(runs(2), (std::vector<int>{1, 1, 0, 0})) << "x, x, x: the third x starts the first column's next run";
    grid->MergedColumns()->Delete(0);
    EXPECT_EQ(runs(1), (std::vector<int>{0, 0, 0, 0})) << "a column taken off the list is split";
    EXPECT_EQ(runs(2), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(HeaderSortMerge, WithoutTheOptionMergesAreLeftAlone)
{
    Fill({"A", "B", "A", "B"}, {"1", "3", "2", "4"});
    ClickHeader(2);
    for (int r = 1; r < 5; ++r) EXPECT_FALSE(grid->IsMergedCell(1, r)) << r;
}

// The sort settings' header colours and Remove repaint the sorted header row
// of the shown grid: its cells are painted again, the rows below are not.
TEST_F(HeaderSortMerge, HeaderColoursAndRemoveRepaintTheSortRow)
{
    std::vector<int> paintedRows;
    grid->OnGetCellColor = [&](TObject*, int ARow, int, TGridDrawState, TBrush*, TFont*) {
        paintedRows.push_back(ARow);
    };
    QApplication::processEvents();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"header colour", [&] { grid->SortSettings()->SetHeaderColor(clRed); }},
        {"header colour to", [&] { grid->SortSettings()->SetHeaderColorTo(clBlue); }},
        {"mirror colour", [&] { grid->SortSettings()->SetHeaderMirrorColor(clLime); }},
        {"mirror colour to", [&] { grid->SortSettings()->SetHeaderMirrorColorTo(clAqua); }},
        {"remove", [&] { grid->SortSettings()->Remove(); }},
    };
    for (const auto& [name, change] : changes) {
        paintedRows.clear();
        change();
        QApplication::processEvents();
        EXPECT_NE(std::find(paintedRows.begin(), paintedRows.end(), 0), paintedRows.end()) << name;
        EXPECT_EQ(std::find(paintedRows.begin(), paintedRows.end(), 2), paintedRows.end()) << name;
    }
}

} // namespace

// The gallery's header-sort window as a user drives it: row check boxes
// ticked in column 0, headers clicked beside the hidden column, with and
// without Shift. A tick is its record's: every sort takes it where the
// record goes, and none adds or drops one.

#include "examples/gallery/GallerySort.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

struct GallerySort : ::testing::Test {
    TTestSeams Seams;
    std::unique_ptr<TGallerySortForm> Form;
    TZvStringGrid* Grid = nullptr;
    void SetUp() override
    {
        Seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
        Form = std::make_unique<TGallerySortForm>(nullptr);
        Form->Show();
        QApplication::processEvents();
        Grid = Form->Grid;
    }
    void Click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const TRect r = Grid->CellRect(col, row);
        const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        Simulate::MouseDown(Grid, at, Qt::LeftButton, modifiers);
        Simulate::MouseUp(Grid, at, Qt::LeftButton, modifiers);
        QApplication::processEvents();
    }
    // What column 0 shows on each normal row: ticked or not.
    std::vector<bool> Ticks()
    {
        std::vector<bool> out;
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) out.push_back(Grid->GetRowSelect(r));
        return out;
    }
    // The record of each normal row: its code, in the hidden column.
    String Code(int row) { return Grid->GetGridCellsEx(1, row); }
    int Row_Of_Fruit(const char* fruit)
    {
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
            if (Grid->GetGridCellsEx(2, r) == QString::fromLatin1(fruit)) return r;
        return -1;
    }
    std::vector<String> Ticked_Fruits()
    {
        std::vector<String> out;
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r)
            if (Grid->GetRowSelect(r)) out.push_back(Grid->GetGridCellsEx(2, r));
        return out;
    }
};

TEST_F(GallerySort, TicksFollowTheirFruitsThroughASort)
{
    Click(0, Row_Of_Fruit("apple"));
    Click(0, Row_Of_Fruit("fig"));
    ASSERT_EQ(Ticked_Fruits(), (std::vector<String>{"apple", "fig"}));
    Click(1, 0);   // the Fruit header, shown first: the Code column is hidden
    ASSERT_EQ(Grid->GetGridCellsEx(2, 1), "apple");
    EXPECT_EQ(Ticked_Fruits(), (std::vector<String>{"apple", "fig"}));
    EXPECT_EQ(Row_Of_Fruit("fig"), 2);
    EXPECT_TRUE(Grid->GetRowSelect(1));
    EXPECT_TRUE(Grid->GetRowSelect(2));
    Click(1, 0);   // turned round
    EXPECT_EQ(Ticked_Fruits(), (std::vector<String>{"fig", "apple"}));
}

TEST_F(GallerySort, HeaderSortsKeepEveryTickWithItsRecord)
{
    ASSERT_EQ(Grid->NumHiddenColumns(), 1);
    std::mt19937 random(72);
    std::map<String, bool> ticked;
    const auto expected = [&] {
        std::vector<bool> out;
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) out.push_back(ticked[Code(r)]);
        return out;
    };
    std::string steps;
    for (int step = 0; step < 120; ++step) {
        const int kind = int(random() % 3);
        if (kind == 0) {
            const int row = Grid->FixedRows() + int(random() % (Grid->RowCount() - Grid->FixedRows()));
            Click(0, row);
            ticked[Code(row)] = !ticked[Code(row)];
            steps += "tick " + std::to_string(row) + "; ";
        } else {
            const int col = 1 + int(random() % (Grid->ColCount() - 1));
            Click(col, 0, kind == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            steps += std::string(kind == 2 ? "shift+" : "") + "header " + std::to_string(col) + "; ";
        }
        ASSERT_EQ(Ticks(), expected()) << steps;
    }
}

} // namespace

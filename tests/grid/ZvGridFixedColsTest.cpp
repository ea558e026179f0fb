// Taking the fixed columns away from a shown grid: the first scrolling column
// becomes column 0, and scrolling, keys and clicks reach it.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Make builds and shows a 12-column, 6-row grid of the chosen type with every column 70 wide, so a
// 320-wide grid shows only some of the columns and column 0 can be scrolled out of view. The tests
// then remove the fixed columns and check that six ways back to the left edge, and a click there,
// all end on column 0.
struct FixedColsTest : GridOnForm<> {
    template <class G>
    G* Make()
    {
        ClearKeyStates();
        G* g = PlaceGrid<G>({340, 240}, {320, 220});
        g->SetColCount(12);
        g->SetRowCount(6);
        for (int c = 0; c < 12; ++c) g->SetColWidths(c, 70);
        form->Show();
        g->SetFocus();
        return g;
    }
};

TEST_F(FixedColsTest, WithoutFixedColumnsTheFirstColumnCanBeScrolledBackTo)
{
    // Each way a user or a program scrolls back to the left edge.
    const struct {
        const char* Name;
        std::function<void(TZvStringGrid*)> Back;
    } cases[] = {
        {"SetLeftCol(0)", [](TZvStringGrid* g) { g->SetLeftCol(0); }},
        {"Ctrl+Home", [](TZvStringGrid* g) { Simulate::Key(g, Qt::Key_Home, Qt::ControlModifier); }},
        {"Home", [](TZvStringGrid* g) { Simulate::Key(g, Qt::Key_Home); }},
        {"scroll bar to the left end", [](TZvStringGrid* g) { g->Perform(WM_HSCROLL, SB_LEFT, 0); }},
        {"scroll bar line by line",
         [](TZvStringGrid* g) {
             // Twelve line steps are more than the six needed from left column 6, so the extra
             // steps must stop at 0.
             for (int i = 0; i < 12; ++i) g->Perform(WM_HSCROLL, SB_LINELEFT, 0);
         }},
        {"Left to column 0",
         [](TZvStringGrid* g) {
             // Twelve Left presses move the current cell from column 8 to 0 and past it, and the
             // view has to follow down to column 0.
             for (int i = 0; i < 12; ++i) Simulate::Key(g, Qt::Key_Left);
         }},
    };
    for (bool columnGrid : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (columnGrid ? " on a column grid" : " on a string grid"));
            // Both grid types are checked; the column grid is used through its TZvStringGrid base.
            TZvStringGrid* grid = columnGrid ? static_cast<TZvStringGrid*>(Make<TZvColumnGrid>())
                                             : Make<TZvStringGrid>();
            grid->SetFixedCols(0);
            ASSERT_EQ(grid->FixedCols(), 0);
            // The current column 8 lies inside the view that starts at 6, so the keys move from a
            // visible cell.
            grid->SetCol(8);
            grid->SetLeftCol(6);
            ASSERT_EQ(grid->LeftCol(), 6);
            c.Back(grid);
            EXPECT_EQ(grid->LeftCol(), 0);
            grid->SetLeftCol(0);
            EXPECT_EQ(grid->LeftCol(), 0) << "a second call leaves it there";
            // Each case builds and deletes its own grid, so no scroll state carries over.
            delete grid;
        }
    }
}

TEST_F(FixedColsTest, FixedColumnsTakenAwayAfterShowingFreeTheLeftEdge)
{
    auto* grid = Make<TZvStringGrid>();
    grid->SetFixedCols(2);
    grid->SetLeftCol(5);
    ASSERT_EQ(grid->LeftCol(), 5);
    // Dropping the fixed columns while scrolled to 5 must let LeftCol go below the old fixed count
    // of 2.
    grid->SetFixedCols(0);
    grid->SetLeftCol(3);
    grid->SetLeftCol(0);
    EXPECT_EQ(grid->LeftCol(), 0);
    // A click on the leftmost column lands on column 0.
    const TRect r = grid->CellRect(0, 2);
    Simulate::Click(grid, TPoint{r.Left + 5, r.Top + 5});
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->LeftCol(), 0);
}

}   // namespace


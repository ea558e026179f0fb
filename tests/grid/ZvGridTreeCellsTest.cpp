// Tree nodes, sub-groups, radio groups and expand buttons as a user meets
// them: clicks and keys on a shown grid, with a hidden column left of the
// cell where the cell objects live in real columns.

#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for the tree tests: a grid of five columns and eight rows, each 22 pixels high, shown on
// a form with the focus, so simulated clicks and keys reach it.
struct TreeCells : GridOnForm<> {

    void SetUp() override
    {
        // Clears key states left by an earlier test, so a held modifier cannot change what a click
        // or key does here.
        ClearKeyStates();
        PlaceGrid({520, 320}, {500, 300});
        grid->SetColCount(5);
        grid->SetRowCount(8);
        grid->SetDefaultRowHeight(22);
        for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 90);
        form->Show();
        grid->SetFocus();
        // Lets the shown form lay out before tests take cell rectangles and click at them.
        QApplication::processEvents();
    }
    void TearDown() override { ClearKeyStates(); }

    // A point inside the rectangle, in the grid's client coordinates.
    static TPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
};

// Collects the areas Qt is asked to repaint in a widget.
struct TPaintSpy : QObject {
    // Union of every region repainted since the test last reset it.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the widget still paint, so the spy only watches.
        return false;
    }
};

// Texts of one column from the first row after the fixed rows to the last row, in row order.
std::vector<String> ColumnTexts(TZvStringGrid* grid, int col)
{
    std::vector<String> out;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) out.push_back(grid->Cells(col, r));
    return out;
}

}  // namespace

// The expand button switches its row between two heights, and the event
// names the column the user clicked, with or without a hidden column before it.
TEST_F(TreeCells, AnExpandButtonSwitchesTheRowHeightWhereverItsColumnIsShown)
{
    // Runs twice; in the second pass column 1 is hidden, so real column 3 shows at a different
    // displayed index and the event must still name the shown one.
    for (const bool hideBefore : {false, true}) {
        SCOPED_TRACE(hideBefore ? "hidden column before" : "all shown");
        if (hideBefore) grid->HideColumn(1);
        grid->SetOptions(grid->Options() + TGridOptions{TGridOption::goEditing});
        const int realCol = 3;
        const int row = 2;
        // Starts each pass at the collapsed height, so the first click expands to 60 and the
        // second returns to 22.
        grid->SetRowHeights(row, 22);
        grid->AddExpand(realCol, row, 60);
        std::vector<std::pair<int, bool>> clicks;
        grid->OnExpandClick = [&](TObject*, int ACol, int, bool Expanded) { clicks.push_back({ACol, Expanded}); };

        // Taken while column 1 is hidden, so it matches what the click event reports.
        const int shown = grid->DisplColIndex(realCol);
        Simulate::Click(grid, Middle(grid->ExpandButtonRect(realCol, row)));
        EXPECT_EQ(grid->RowHeights(row), 60);
        EXPECT_TRUE(grid->GetExpandState(realCol, row));
        Simulate::Click(grid, Middle(grid->ExpandButtonRect(realCol, row)));
        EXPECT_EQ(grid->RowHeights(row), 22);
        EXPECT_FALSE(grid->GetExpandState(realCol, row));
        ASSERT_EQ(clicks.size(), 2u);
        EXPECT_EQ(clicks[0], std::make_pair(shown, true));
        EXPECT_EQ(clicks[1], std::make_pair(shown, false));

        // Undoes this pass's expand and hidden column so the next pass starts from the plain grid.
        grid->RemoveExpand(realCol, row);
        if (hideBefore) grid->UnHideColumn(1);
    }
}

TEST_F(TreeCells, SpaceStepsARadioGroupAndWrapsToTheFirstOption)
{
    grid->HideColumn(1);
    grid->SetOptions(grid->Options() + TGridOptions{TGridOption::goEditing});
    TStringList* options = grid->CreateRadio(3, 2, 0, -1);
    options->Add("low");
    options->Add("mid");
    options->Add("high");
    std::vector<int> reported;
    grid->OnRadioClick = [&](TObject*, int, int, int Idx) { reported.push_back(Idx); };
    // The cell text matches none of the options, so the first space selects index 0 and not the
    // next option.
    grid->SetCellEx(3, 2, "none of them");
    // Column 1 is hidden, so the cursor goes to real column 3 through its displayed index.
    grid->GotoCell(grid->DisplColIndex(3), 2);
    for (int i = 0; i < 4; ++i) Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, " ");
    // Three options: the fourth space wraps from index 2 back to 0, and the cell takes that
    // option's text.
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(grid->Cells(3, 2), "low");
}

TEST_F(TreeCells, SubGroupsLayInsideGroupsAndComeOutAgain)
{
    grid->SetColCount(4);
    const char* rows[][3] = {{"A", "x", "1"}, {"A", "x", "2"}, {"A", "y", "3"}, {"B", "z", "4"}};
    grid->SetRowCount(5);
    grid->SetCells(1, 0, "G");
    grid->SetCells(2, 0, "S");
    grid->SetCells(3, 0, "V");
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);

    grid->Group(1);
    // Rows 1 to 4 hold data under header row 0; one header per distinct value, A and B, takes 5
    // rows to 7.
    ASSERT_EQ(grid->RowCount(), 7);   // two headers
    grid->SubGroup(1);
    // Headers: A, sub x, 1, 2, sub y, 3, B, sub z, 4.
    EXPECT_EQ(grid->RowCount(), 10);
    struct Case {
        int row;
        bool node;
        int span;
    };
    // A span counts the node's own row: sub x at row 2 covers itself plus data rows 1 and 2, so 3;
    // a data row such as row 3 has no span and gives -1.
    const Case cases[] = {{1, true, 6}, {2, true, 3}, {3, false, -1}, {5, true, 2}, {7, true, 3}, {8, true, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid->IsNode(c.row), c.node) << c.row;
        EXPECT_EQ(grid->GetNodeSpan(c.row), c.span) << c.row;
    }
    EXPECT_EQ(grid->Cells(2, 2), "x");
    EXPECT_EQ(grid->Cells(2, 5), "y");
    EXPECT_EQ(grid->Cells(2, 8), "z");
    EXPECT_EQ(grid->GetNodeLevel(2), 2);
    EXPECT_EQ(grid->GetSubNodeCount(1), 2);

    grid->SubUnGroup(1);
    EXPECT_EQ(grid->RowCount(), 7);
    // Column 1 lists the A and B headers and, in the data rows, the former second column's values,
    // so the grouped column is no longer shown there.
    EXPECT_EQ(ColumnTexts(grid, 1), (std::vector<String>{"A", "x", "x", "y", "B", "z"}));
    // A now covers itself and its three data rows, 4 in all.
    EXPECT_EQ(grid->GetNodeSpan(1), 4);
    EXPECT_EQ(grid->GetNodeSpan(5), 2);
}

TEST_F(TreeCells, GroupingAndSubGroupingUndoneGiveBackTheGrid)
{
    // Row 0 holds the header texts and column 0 stays empty; only columns 1 to 3 are compared
    // afterwards.
    const char* rows[][4] = {{"", "G", "S", "V"}, {"", "A", "x", "1"}, {"", "A", "x", "2"},
                             {"", "A", "y", "3"}, {"", "B", "z", "4"}, {"", "B", "z", "5"}};
    for (const bool summary : {false, true}) {
        SCOPED_TRACE(summary ? "with summaries" : "without summaries");
        // Rebuilds the same cells and widths each pass, so each summary setting starts from an
        // identical grid.
        grid->Grouping()->SetSummary(summary);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, rows[r][c]);
        grid->SetColWidths(1, 70);
        grid->SetColWidths(2, 50);

        grid->Group(1);
        grid->SubGroup(1);
        grid->SubUnGroup(1);
        grid->UnGroup();

        ASSERT_EQ(grid->RowCount(), 6);
        ASSERT_EQ(grid->ColCount(), 4);
        for (int r = 0; r < 6; ++r)
            for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->Cells(c, r), rows[r][c]) << c << "," << r;
        EXPECT_EQ(grid->ColWidths(1), 70);
        EXPECT_EQ(grid->ColWidths(2), 50);
        EXPECT_EQ(grid->NumNodes(), 0);
    }
}

// Row flags that stay with their rows while rows are hidden are kept by real
// row: every shown row can be selected, and the row repainted when its flag
// changes is the one that shows it.
TEST_F(TreeCells, ASelectedRowKeptByRealIndexRepaintsWhereItIsShown)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->SetRowSelectPersistent(true);
    // Displayed row 4 is real row 7, so SelectRows(4, 1) must flag real row 7 and repaint
    // displayed row 4.
    grid->HideRows(1, 3);   // shown: real 0, 4, 5, 6, 7
    QApplication::processEvents();
    TPaintSpy spy;
    grid->Handle()->installEventFilter(&spy);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool selected;
    };
    const Case cases[] = {{"select", [&] { grid->SelectRows(4, 1); }, true},
                          {"unselect", [&] { grid->UnSelectRows(4, 1); }, false},
                          {"select again", [&] { grid->SelectRows(4, 1); }, true},
                          {"clear", [&] { grid->ClearRowSelect(); }, false}};
    for (const Case& c : cases) {
        // Clears the region so only the repaints caused by this case are checked.
        spy.painted = QRegion();
        c.change();
        // Delivers the queued paint events to the spy.
        QApplication::processEvents();
        EXPECT_EQ(grid->IsSelected(1, 4), c.selected) << c.what;
        EXPECT_EQ(grid->GetRowSelect(7), c.selected) << c.what;
        const TRect shown = grid->CellRect(2, 4);
        EXPECT_TRUE(spy.painted.contains(QPoint((shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2)))
            << c.what;
    }
    // Removes the filter before the spy on the stack is destroyed.
    grid->Handle()->removeEventFilter(&spy);
}

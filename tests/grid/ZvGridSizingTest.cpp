// Swapping, numbering, de-duplicating, merging runs, selection texts and
// fitting the columns to the control.

#include "tests/common/GridOnForm.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

namespace {

// Before each case a grid is placed with PlaceGrid(500, 300). The two helpers fill cells with
// texts that name where the data began, so later reads show where it moved.
struct SizingTest : BareGridOnForm<> {

    void SetUp() override
    {
        PlaceGrid(500, 300);
    }

    // Every cell, fixed rows and columns included, gets "col:row". For example, cell (2, 1) holds
    // "2:1", so after a swap the text tells which stored cell it came from.
    void Fill(int cols, int rows)
    {
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    }

    // Writes the values down column c, starting at the first row below the fixed rows. With one
    // fixed row, {"A", "B"} lands in rows 1 and 2.
    void Column(int c, std::initializer_list<const char*> values)
    {
        int r = grid->FixedRows();
        for (const char* v : values) grid->SetCellEx(c, r++, v);
    }
};

// Fill(4, 5) makes rows 0 to 4, so index 5 is the spare row past the last one. Row 1's height of
// 35 must end on row 2, and the colour set on cell (1, 2) must end on (1, 1).
TEST_F(SizingTest, SwapRowsCarriesEveryStoreColumnAndTheHeights)
{
    Fill(4, 5);
    grid->SetRowHeights(1, 35);
    grid->SetColors(1, 2, clRed);
    grid->SwapRows(1, 2);
    EXPECT_EQ(grid->GetCellEx(0, 1), "0:2");
    EXPECT_EQ(grid->GetCellEx(0, 2), "0:1");
    EXPECT_EQ(grid->RowHeights(2), 35);
    EXPECT_EQ(grid->GetColors(1, 1), clRed);
    EXPECT_EQ(grid->GetColors(1, 2), clNone);
    EXPECT_EQ(grid->GetCellEx(0, 5), "") << "the spare row holds nothing afterwards";
    // The second swap puts rows 1 and 2 back. Column 3 reads "3:1" on row 1 again only if its
    // cells moved with both swaps while it was hidden.
    grid->HideColumn(3);
    ASSERT_EQ(grid->NumHiddenColumns(), 1);
    grid->SwapRows(1, 2);
    EXPECT_EQ(grid->GetCellEx(3, 1), "3:1") << "a hidden column's cells swap too";
    EXPECT_EQ(grid->GetCellEx(3, 2), "3:2");
}

// Widths 21 and 63 trade places with the data. The sort column, 3, follows its data to 1.
TEST_F(SizingTest, SwapColumnsCarriesWidthsAndTheSortColumn)
{
    Fill(4, 3);
    grid->SetColWidths(1, 21);
    grid->SetColWidths(3, 63);
    grid->SortSettings()->SetColumn(3);
    grid->SwapColumns(1, 3);
    EXPECT_EQ(grid->GetCellEx(1, 2), "3:2");
    EXPECT_EQ(grid->GetCellEx(3, 2), "1:2");
    EXPECT_EQ(grid->ColWidths(1), 63);
    EXPECT_EQ(grid->ColWidths(3), 21);
    EXPECT_EQ(grid->SortSettings()->Column(), 1);
}

// The sort column is a displayed index while SwapColumns takes stored ones:
// beside a hidden column the two differ, and the sort column must follow the
// swapped data by its shown place. Sort indexes name stored columns.
TEST_F(SizingTest, SwapColumnsFollowsTheShownSortColumnBesideAHiddenOne)
{
    // Column 1 is hidden, so stored columns 0, 2, 3, 4 and 5 are shown at 0 to 4. A sort column
    // given as shown 2 therefore names stored column 3. -1 means no shown column is sorted.
    struct Case {
        int sortShown, a, b, expectShown;
    } cases[] = {
        {2, 3, 5, 4},  // stored 3 is shown at 2 and moves to stored 5, shown at 4
        {4, 3, 5, 2},  // and back the other way
        {3, 3, 5, 3},  // shown 3 is stored 4: untouched though it equals a stored index swapped
        {2, 3, 1, -1}, // the sorted data goes into the hidden column: no shown column is sorted
        {0, 3, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sort " << c.sortShown << " swap " << c.a << "," << c.b);
        Fill(6, 3);
        grid->UnHideColumnsAll();
        grid->HideColumn(1);
        ASSERT_EQ(grid->NumHiddenColumns(), 1);
        grid->SortSettings()->SetColumn(c.sortShown);
        grid->SortIndexes()->Clear();
        // Two sort keys on stored columns 3 and 4. Only the first is checked for moving; the
        // second must keep its descending direction.
        grid->SortIndexes()->AddIndex(3, true);
        grid->SortIndexes()->AddIndex(4, false);
        grid->SwapColumns(c.a, c.b);
        EXPECT_EQ(grid->SortSettings()->Column(), c.expectShown);
        EXPECT_EQ(grid->GetCellEx(c.a, 2), QStringLiteral("%1:2").arg(c.b)) << "the data swapped by stored index";
        // The stored column that column 3 was swapped with, or 3 itself when neither index is 3.
        // For example, swap (3, 1) gives 1 and swap (3, 5) gives 5.
        const int other = c.a == 3 ? c.b : (c.b == 3 ? c.a : 3);
        EXPECT_EQ(grid->SortIndexes()->SortColumns(0), other) << "the first key follows stored column 3";
        EXPECT_EQ(grid->SortIndexes()->SortDirections(1), false);
        grid->UnHideColumnsAll();
    }
}

// Rows 1 to 4 are read back. Ascending gives 1 to 4, descending 4 to 1, and offset 10 gives 11 to
// 14. With start 2, rows 1 and 2 stay empty while rows 3 and 4 read "3" and "4".
TEST_F(SizingTest, AutoNumberColumnInBothDirections)
{
    struct Case {
        TSortDirection dir;
        int start, offset;
        std::vector<String> rows;
    } cases[] = {
        {TSortDirection::sdAscending, 0, 0, {"1", "2", "3", "4"}},
        {TSortDirection::sdDescending, 0, 0, {"4", "3", "2", "1"}},
        {TSortDirection::sdAscending, 0, 10, {"11", "12", "13", "14"}},
        {TSortDirection::sdAscending, 2, 0, {"", "", "3", "4"}},
    };
    for (const Case& c : cases) {
        grid->SetColCount(2);
        grid->SetRowCount(5);
        // Column 0 is emptied on each pass so numbers left by the previous case cannot pass for
        // new ones.
        for (int r = 1; r < 5; ++r) grid->SetCellEx(0, r, "");
        grid->SetAutoNumberDirection(c.dir);
        grid->SetAutoNumberStart(c.start);
        grid->SetAutoNumberOffset(c.offset);
        grid->AutoNumberCol(0);
        std::vector<String> got;
        for (int r = 1; r < 5; ++r) got.push_back(grid->GetCellEx(0, r));
        EXPECT_EQ(got, c.rows) << int(c.dir) << " " << c.start << " " << c.offset;
    }
}

// For both values of the second argument, "ABC" goes as a duplicate of "abc". The row count falls
// from 4 to 3 and "x" moves up to row 2.
TEST_F(SizingTest, RemoveDuplicatesIgnoresCase)
{
    for (bool doCase : {false, true}) {
        grid->SetColCount(2);
        grid->SetRowCount(4);
        Column(1, {"abc", "ABC", "x"});
        grid->RemoveDuplicates(1, doCase);
        ASSERT_EQ(grid->RowCount(), 3) << doCase;
        EXPECT_EQ(grid->GetCellEx(1, 1), "abc");
        EXPECT_EQ(grid->GetCellEx(1, 2), "x");
    }
}

// Row 1 holds "FIND" at column 1, ahead of "find" at column 2, and "find" also sits at (0, 2). The
// result (2, 1) shows the search goes row by row and matches case exactly, so "Find" is found
// nowhere.
TEST_F(SizingTest, IsCellFindsTheFirstExactMatchRowByRow)
{
    Fill(3, 3);
    grid->SetCellEx(2, 1, "find");
    grid->SetCellEx(0, 2, "find");
    grid->SetCellEx(1, 1, "FIND");
    int c = -1, r = -1;
    ASSERT_TRUE(grid->IsCell("find", c, r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(grid->IsCell("Find", c, r));
}

// Rows 1 to 6 hold A, A, B, B, B, C. The A run spans one extra row, the B run spans two, row 5
// lies inside the B run, and the lone C stays single. SplitColumnCells undoes every run.
TEST_F(SizingTest, MergeColumnCellsMergesRunsOfEqualTexts)
{
    grid->SetColCount(2);
    grid->SetRowCount(7);
    Column(1, {"A", "A", "B", "B", "B", "C"});
    grid->MergeColumnCells(1, true);
    EXPECT_EQ(grid->CellSpan(1, 1).Y, 1);
    EXPECT_EQ(grid->CellSpan(1, 3).Y, 2);
    EXPECT_TRUE(grid->IsMergedCell(1, 5));
    EXPECT_FALSE(grid->IsMergedCell(1, 6)) << "a single cell stays unmerged";
    grid->SplitColumnCells(1);
    EXPECT_FALSE(grid->IsMergedCell(1, 1));
    EXPECT_FALSE(grid->IsMergedCell(1, 4));
}

// The selection covers columns 1 to 2 and rows 1 to 2. Cells are joined by a tab and rows by CR
// LF. SelectedRow(2) is past the two selected rows and gives -1, and the fourth cell, index 3, is
// (2, 2).
TEST_F(SizingTest, SelectedTextJoinsCellsByTabAndRowsByLineBreaks)
{
    Fill(4, 4);
    grid->TCustomGrid::SetSelection(TGridRect{1, 1, 2, 2});
    EXPECT_EQ(grid->SelectedText(), "1:1\t2:1\r\n1:2\t2:2");
    EXPECT_EQ(grid->SelectedRowCount(), 2);
    EXPECT_EQ(grid->SelectedColCount(), 2);
    EXPECT_EQ(grid->SelectedRow(1), 2);
    EXPECT_EQ(grid->SelectedRow(2), -1);
    EXPECT_EQ(grid->SelectedCellsCount(), 4);
    EXPECT_EQ(grid->SelectedCell(3), (TGridCoord{2, 2}));
}

// With no border and no scroll bars, column 0 keeps its 120. The other three share 460 − 120 = 340
// as 113 each plus one pixel left over, which goes to the first of them, giving 114, 113 and 113.
TEST_F(SizingTest, AutoFitColumnsSharesTheWidthLikeTheControl)
{
    grid->SetBounds(0, 0, 460, 300);
    grid->SetBorderStyle(TBorderStyle::bsNone);
    grid->SetScrollBars(ssNone);
    grid->SetColCount(4);
    grid->SetRowCount(2);
    grid->SetGridLineWidth(1);
    grid->SetOptions(grid->Options() + goVertLine);
    grid->SetColWidths(0, 120);
    for (int c = 1; c < 4; ++c) grid->SetColWidths(c, 100);
    grid->AutoFitColumns(false);
    EXPECT_EQ(grid->ColWidths(0), 120);
    EXPECT_EQ(grid->ColWidths(1), 114);
    EXPECT_EQ(grid->ColWidths(2), 113);
    EXPECT_EQ(grid->ColWidths(3), 113);
}

// The client width becomes the sum of the column widths: 50 + 51 + 52 = 153.
TEST_F(SizingTest, SizeToColsFitsTheClientWidth)
{
    grid->SetColCount(3);
    for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 50 + c);
    grid->SizeToCols();
    EXPECT_EQ(grid->ClientWidth(), 153);
}

} // namespace

namespace {

// Scaling the window by M/D grows the sizes the platform keeps and the fonts
// only the grid knows: the fixed and active-cell fonts, and the column grid's
// per-column fonts after them.
TEST_F(SizingTest, ScalingGrowsTheGridsOwnFonts)
{
    // ScaleBy(3, 2) multiplies by 3/2: 10 becomes 15, 8 becomes 12, and the default width uses
    // integer arithmetic. A later ScaleBy(2, 2) is a factor of one, so 15 stays.
    grid->FixedFont()->SetSize(10);
    grid->ActiveCellFont()->SetSize(8);
    const int width = grid->DefaultColWidth();
    grid->ScaleBy(3, 2);
    EXPECT_EQ(grid->FixedFont()->Size(), 15);
    EXPECT_EQ(grid->ActiveCellFont()->Size(), 12);
    EXPECT_EQ(grid->DefaultColWidth(), width * 3 / 2);
    grid->ScaleBy(2, 2);
    EXPECT_EQ(grid->FixedFont()->Size(), 15);
}

// ScaleBy(1, 2) halves every size. The fixed font goes from 10 to 5, and column 1's cell font and
// header font go from 12 to 6 and from 6 to 3.
TEST(ColumnGridScaling, ScalesTheGridFontsAndThenEachColumnsFonts)
{
    TGridOnForm<TZvColumnGrid> on;
    auto* grid = on.PlaceGrid();
    grid->SetColCount(3);
    grid->FixedFont()->SetSize(10);
    TGridColumnItem* item = grid->Columns()->Items(1);
    item->Font()->SetSize(12);
    item->HeaderFont()->SetSize(6);
    grid->ScaleBy(1, 2);
    EXPECT_EQ(grid->FixedFont()->Size(), 5);
    EXPECT_EQ(item->Font()->Size(), 6);
    EXPECT_EQ(item->HeaderFont()->Size(), 3);
}

} // namespace

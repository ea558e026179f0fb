// Row and column insertion and removal, clearing, row colours, cell
// controls, calculations and column fitting of the string grid.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Records every change report the operations make.
class TReportingGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    // Null until the fixture's `SetUp` sets it, so reports made before then are not recorded.
    std::vector<TRect>* Changes = nullptr;
    void FireCellsChanged(TRect R) override
    {
        if (Changes) Changes->push_back(R);
        // Forwards to the base class after recording, so the grid behaves as usual.
        TZvStringGrid::FireCellsChanged(R);
    }
};

struct ShapeTest : BareGridOnForm<TReportingGrid> {
    std::vector<TRect> changes;

    void SetUp() override
    {
        PlaceGrid(500, 300);
        grid->Changes = &changes;
    }

    // Rows labelled by their original index: cell (c, r) holds "c:r".
    void Fill(int cols, int rows)
    {
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        // Clears the reports of the filling itself, so a test sees only those of the operation it
        // calls.
        changes.clear();
    }

    std::vector<String> ColumnTexts(int c)
    {
        std::vector<String> out;
        for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->GetCellEx(c, r));
        return out;
    }
};

TEST_F(ShapeTest, RemoveRowsMovesTheRowsBelowWithTheirHeights)
{
    Fill(3, 10);
    // Row 6 gets a distinct height so its move can be traced: removing rows 2..4 shifts it to
    // 6-3=3.
    grid->SetRowHeights(6, 40);
    // Row 3 is among the removed rows. Its colour must not be left behind on the row that takes
    // its place.
    grid->SetColors(1, 3, clRed);
    // Removes rows 2, 3 and 4. Rows 0,1,5..9 remain, 7 in all.
    grid->RemoveRows(2, 3);
    ASSERT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(ColumnTexts(1), (std::vector<String>{"1:0", "1:1", "1:5", "1:6", "1:7", "1:8", "1:9"}));
    EXPECT_EQ(grid->RowHeights(3), 40) << "row 6 moved up to 3 with its height";
    EXPECT_EQ(grid->GetColors(1, 3), clNone) << "the removed row's properties went with it";
    ASSERT_FALSE(changes.empty());
    // The last report is the one the removal itself sent.
    EXPECT_EQ(changes.back(), (TRect{0, 2, 2, 5}));
    // Nothing of the removed rows stays behind in the store.
    grid->SetRowCount(10);
    EXPECT_EQ(grid->GetCellEx(1, 8), "");
}

TEST_F(ShapeTest, RemoveRowsGuardsItsRange)
{
    // Each case starts from a fresh 2x5 fill, so cases do not affect each other.
    struct Case {
        int index, count;
        std::vector<String> col0;
    } cases[] = {
        {5, 1, {"0:0", "0:1", "0:2", "0:3", "0:4"}},   // past the last row: nothing
        {6, 2, {"0:0", "0:1", "0:2", "0:3", "0:4"}},
        {3, 0, {"0:0", "0:1", "0:2", "0:3", "0:4"}},
        {3, -2, {"0:0", "0:1", "0:2", "0:3", "0:4"}},
        {3, 50, {"0:0", "0:1", "0:2"}},                // the count stops at the last row
        {-1, 2, {"0:0", "0:1", "0:2", "0:3", "0:4"}},
    };
    for (const Case& c : cases) {
        Fill(2, 5);
        // An index at or past RowCount, a count of zero or less, or a negative index leaves all
        // five rows. Index 3 with count 50 is clipped to rows 3 and 4, leaving rows 0..2.
        grid->RemoveRows(c.index, c.count);
        EXPECT_EQ(ColumnTexts(0), c.col0) << c.index << "," << c.count;
    }
}

TEST_F(ShapeTest, RemoveRowsCarriesHiddenColumnsAndSideLists)
{
    Fill(4, 8);
    // The text in column 5 lies past the four counted columns and must survive the row shift.
    grid->SetCellEx(5, 4, "beyond");   // a store column past ColCount, as hidden columns are
    grid->ShowModified()->SetEnabled(true);
    // Only row 5 is flagged. Removing rows 2 and 3 moves it to row 3. Row 2 then holds the old row
    // 4, which is not flagged.
    for (int r = 0; r < 8; ++r) grid->SetRowModified(r, r == 5);
    ASSERT_TRUE(grid->GetRowModified(5));
    grid->RemoveRows(2, 2);
    EXPECT_TRUE(grid->GetRowModified(3)) << "row 5's flag moved with it";
    EXPECT_FALSE(grid->GetRowModified(2));
}

TEST_F(ShapeTest, RemoveRowsUnregistersTheRemovedRowsControls)
{
    Fill(3, 8);
    // The edits are owned by the form and are freed with it.
    auto* above = new TEdit(form.get());
    auto* removed = new TEdit(form.get());
    auto* below = new TEdit(form.get());
    grid->SetCellControls(1, 1, above);
    grid->SetCellControls(1, 3, removed);
    grid->SetCellControls(2, 6, below);
    // Confirms no rows are hidden, so display and real row indices agree for the control positions
    // below.
    ASSERT_EQ(grid->RealRowIndex(6), 6);
    EXPECT_EQ(grid->NumCellControls(), 3);
    // Removes rows 3 and 4. The control in row 3 is dropped from the register and hidden. The
    // control in row 6 moves up to row 4, and the one in row 1 stays.
    grid->RemoveRows(3, 2);
    EXPECT_EQ(grid->NumCellControls(), 2);
    EXPECT_EQ(grid->GetCellControls(1, 1), above);
    EXPECT_EQ(grid->GetCellControls(2, 4), below) << "the control below moved up with its row";
    EXPECT_FALSE(removed->Visible());
    // Setting a cell's control to nullptr takes it off the register, bringing the count to zero.
    grid->SetCellControls(2, 4, nullptr);
    grid->SetCellControls(1, 1, nullptr);
    EXPECT_EQ(grid->NumCellControls(), 0);
    EXPECT_EQ(grid->GetCellControls(1, 1), nullptr);
}

TEST_F(ShapeTest, CellControlsAreRegisteredOncePerCell)
{
    Fill(3, 5);
    auto* a = new TEdit(form.get());
    auto* b = new TEdit(form.get());
    grid->SetCellControls(1, 2, a);
    // A second control in the same cell replaces the first instead of adding a second entry.
    grid->SetCellControls(1, 2, b);
    EXPECT_EQ(grid->NumCellControls(), 1);
    EXPECT_EQ(grid->GetCellControls(1, 2), b);
    const TRect cell = grid->CellRect(1, 2);
    // The control is placed one pixel left of the cell and made one pixel wider, so it covers the
    // cell's left grid line.
    EXPECT_EQ(b->Left(), cell.Left - 1);
    EXPECT_EQ(b->Width(), cell.Width() + 1);
}

TEST_F(ShapeTest, InsertRowsOpensEmptyRowsOfDefaultHeight)
{
    Fill(3, 5);
    grid->SetRowHeights(1, 50);
    // Two empty rows open at 1 and 2. The old row 1, with its height of 50, moves to row 3.
    grid->InsertRows(1, 2);
    ASSERT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(ColumnTexts(0), (std::vector<String>{"0:0", "", "", "0:1", "0:2", "0:3", "0:4"}));
    EXPECT_EQ(grid->RowHeights(1), grid->DefaultRowHeight());
    EXPECT_EQ(grid->RowHeights(3), 50);
    EXPECT_EQ(changes.back(), (TRect{0, 1, 2, 3}));
    // Appends one empty row at the end, index 7.
    grid->AddRow();
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->GetCellEx(0, 7), "");
}

TEST_F(ShapeTest, InsertRowsKeepsTheFloatingFootersRowLast)
{
    Fill(2, 5);
    grid->SetCellEx(1, 4, "footer");
    // With the floating footer shown, the last row is kept last. The inserted rows go in above it,
    // and the footer text ends at row 6.
    grid->FloatingFooter()->SetVisible(true);
    ASSERT_TRUE(grid->FloatingFooter()->Visible());
    grid->InsertRows(1, 2, true);
    ASSERT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(ColumnTexts(1), (std::vector<String>{"1:0", "", "", "1:1", "1:2", "1:3", "footer"}));
    EXPECT_EQ(grid->RowHeights(1), grid->DefaultRowHeight());
}

TEST_F(ShapeTest, RemoveAndInsertColumns)
{
    Fill(5, 3);
    grid->SetColWidths(4, 33);
    // Removing columns 1 and 2 from five leaves the old columns 0, 3 and 4. Column 1 now holds
    // "3:1", and column 2 has the old column 4's width of 33.
    grid->RemoveCols(1, 2);
    ASSERT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->GetCellEx(1, 1), "3:1");
    EXPECT_EQ(grid->ColWidths(2), 33);
    EXPECT_EQ(grid->GetCellEx(3, 1), "") << "no copy of a moved column stays behind";
    // The count is clipped to the columns that exist, leaving only column 0.
    grid->RemoveCols(1, 10);
    EXPECT_EQ(grid->ColCount(), 1);
    // Column 0 moves to index 2, and columns 0 and 1 open empty.
    grid->InsertCols(0, 2);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->GetCellEx(2, 1), "0:1");
    EXPECT_EQ(grid->GetCellEx(0, 1), "");
}

// Inserted columns push every cell of the row along, a hidden column's too,
// and a moved cell's properties know the column they are in now.
TEST_F(ShapeTest, InsertedColumnsCarryTextsPropertiesAndHiddenCellsAlong)
{
    Fill(5, 3);
    grid->SetColors(3, 1, clRed);
    // The hidden column leaves four shown columns. The two inserted ones make six, and unhiding
    // adds the seventh.
    grid->HideColumn(4);
    // The old columns 1..3 move to 3..5. Column 3's red colour goes to column 5, and its cell
    // object must report column 5 as its owner.
    grid->InsertCols(1, 2);
    EXPECT_EQ(grid->ColCount(), 6);
    for (int r = 1; r < 3; ++r) {
        EXPECT_EQ(grid->GetCellEx(0, r), QStringLiteral("0:%1").arg(r));
        EXPECT_EQ(grid->GetCellEx(1, r), String());
        EXPECT_EQ(grid->GetCellEx(2, r), String());
        EXPECT_EQ(grid->GetCellEx(3, r), QStringLiteral("1:%1").arg(r));
        EXPECT_EQ(grid->GetCellEx(5, r), QStringLiteral("3:%1").arg(r));
    }
    EXPECT_EQ(grid->GetColors(5, 1), clRed);
    EXPECT_EQ(grid->GetColors(3, 1), clNone);
    ASSERT_NE(grid->CellObjectByRealRow(5, 1), nullptr);
    EXPECT_EQ(grid->CellObjectByRealRow(5, 1)->OwnerCol(), 5);
    grid->UnHideColumnsAll();
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->GetCellEx(6, 2), "4:2") << "the hidden column moved with the rest";
}

TEST_F(ShapeTest, ClearRectEmptiesTextsAndPropertiesAndReportsOnce)
{
    Fill(4, 5);
    grid->SetColors(1, 1, clRed);
    grid->SetReadOnly(2, 2, true);
    // Clears columns 1..2 over rows 1..3. This removes the texts and also the colour and read-only
    // flags held there. Column 3 is outside the rectangle and is kept.
    grid->ClearRect(1, 1, 2, 3);
    EXPECT_EQ(grid->GetCellEx(1, 1), "");
    EXPECT_EQ(grid->GetCellEx(3, 1), "3:1");
    EXPECT_EQ(grid->GetColors(1, 1), clNone);
    EXPECT_FALSE(grid->GetReadOnly(2, 2));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (TRect{1, 1, 2, 3}));
    // In text-only mode a clear keeps the cell properties. This is why the colour survives
    // `ClearRows`.
    grid->SetClearTextOnly(true);
    grid->SetColors(1, 1, clRed);
    grid->ClearRows(1, 1);
    EXPECT_EQ(grid->GetColors(1, 1), clRed) << "text only";
}

TEST_F(ShapeTest, ClearRectOverHiddenColumnsReportsTheRealColumnsCleared)
{
    Fill(5, 4);
    // Asks that the hidden column's cells be kept while it is hidden.
    grid->SetSaveHiddenCells(true);
    grid->HideColumn(1);   // display columns 1 and 2 are real 2 and 3
    changes.clear();
    // The rectangle is in display columns 1..2. After hiding column 1 these are real columns 2..3,
    // which is what the single report names. `GetCellEx` below reads real columns, so index 1
    // still finds the hidden column's texts.
    grid->ClearRect(1, 1, 2, 2);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(grid->GetCellEx(1, r), QStringLiteral("1:%1").arg(r)) << "the hidden column keeps its texts";
        EXPECT_EQ(grid->GetCellEx(2, r), "");
        EXPECT_EQ(grid->GetCellEx(3, r), "");
        EXPECT_EQ(grid->GetCellEx(4, r), QStringLiteral("4:%1").arg(r));
    }
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (TRect{2, 1, 3, 2}));
}

TEST_F(ShapeTest, RowColoursResetOnlyTheirOwnField)
{
    Fill(4, 5);
    // The row colour and font colour cover the non-fixed columns 1..3, as the loop below checks.
    // Fixed column 0 keeps none.
    grid->SetRowColor(2, clRed);
    grid->SetRowFontColor(2, clBlue);
    grid->SetReadOnly(3, 2, true);
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(grid->GetColors(c, 2), clRed);
        EXPECT_EQ(grid->GetFontColors(c, 2), clBlue);
    }
    EXPECT_EQ(grid->GetColors(0, 2), clNone) << "fixed columns keep theirs";
    // Resetting the row colour touches only that field and leaves the font colour set.
    grid->SetRowColor(2, clNone);
    for (int c = 1; c < 4; ++c) {
        EXPECT_EQ(grid->GetColors(c, 2), clNone) << c;
        EXPECT_EQ(grid->GetFontColors(c, 2), clBlue) << "the font colour stays " << c;
    }
    EXPECT_TRUE(grid->GetReadOnly(3, 2));
    grid->SetRowFontColor(2, clNone);
    // Cell (3,2) still carries its read-only flag, so its property record stays after both colours
    // are reset.
    EXPECT_TRUE(grid->GetReadOnly(3, 2)) << "properties still holding a flag are kept";
    EXPECT_EQ(grid->GetFontColors(1, 2), clNone);
    // `SetRowColorTo` set and then reset must likewise leave the read-only flag.
    grid->SetRowColorTo(2, clGreen);
    grid->SetRowColorTo(2, clNone);
    EXPECT_TRUE(grid->GetReadOnly(3, 2));
}

TEST_F(ShapeTest, ColumnOrderPositionsAndHeaders)
{
    Fill(4, 3);
    // Column 3's header now matches column 0's. `ColumnByHeader` must answer with the lower index.
    grid->SetCellEx(3, 0, "0:0");
    EXPECT_EQ(grid->ColumnByHeader("0:0"), 0) << "the lower of two equal headers";
    EXPECT_EQ(grid->ColumnByHeader("2:0"), 2);
    EXPECT_EQ(grid->ColumnByHeader("none"), -1);
    EXPECT_EQ(grid->ColumnPosition(2), 2) << "no order recorded";
    EXPECT_EQ(grid->ColumnAtPosition(1), 1);
}

// ---- Calculations ---------------------------------------------------------------------------

struct CalcTest : ShapeTest {
    // Writes the values into column 1 from row 1 down, leaving row 0 as the header. The row count
    // is one more than the number of values.
    void Column(std::initializer_list<const char*> values)
    {
        grid->SetColCount(3);
        grid->SetRowCount(int(values.size()) + 1);
        int r = 1;
        for (const char* v : values) grid->SetCellEx(1, r++, v);
    }
};

TEST_F(CalcTest, SumAverageMinMaxSkipNonNumbers)
{
    // "x" adds nothing to sum, min or max: sum 2+4+6=12, min 2, max 6. The average 3 is 12 divided
    // by all four rows, so the non-number row still counts in the divisor.
    Column({"2", "4", "x", "6"});
    // Confirms the texts parse as numbers before the aggregates are checked.
    ASSERT_EQ(grid->GetFloats(1, 1), 2.0);
    struct Case {
        const char* name;
        double (*calc)(TZvStringGrid&);
        double expected;
    } cases[] = {
        {"sum", [](TZvStringGrid& g) { return g.ColumnSum(1, -1, -1); }, 12},
        {"avg", [](TZvStringGrid& g) { return g.ColumnAvg(1, -1, -1); }, 3},
        {"min", [](TZvStringGrid& g) { return g.ColumnMin(1, -1, -1); }, 2},
        {"max", [](TZvStringGrid& g) { return g.ColumnMax(1, -1, -1); }, 6},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.calc(*grid), c.expected) << c.name;
    // Rows 2..3 hold "4" and "x", so the sum is 4.
    EXPECT_DOUBLE_EQ(grid->ColumnSum(1, 2, 3), 4);
    // With the from-row after the to-row, the range is empty and the average is 0.
    EXPECT_DOUBLE_EQ(grid->ColumnAvg(1, 3, 2), 0) << "an empty range";
}

TEST_F(CalcTest, StandardDeviationAndStartValuesRaiseOnNonNumbers)
{
    Column({"2", "4", "4", "4", "5", "5", "7", "9"});
    ASSERT_EQ(grid->GetFloats(1, 1), 2.0);
    // The mean of the eight values is 5. The squared deviations add to 32, 32/8 is 4 and its
    // square root is 2, so the divisor is the count, not count-1.
    EXPECT_DOUBLE_EQ(grid->ColumnStdDev(1, -1, -1), 2.0);
    grid->SetCellEx(1, 3, "x");
    EXPECT_THROW(grid->ColumnStdDev(1, -1, -1), EZvGridError);
    grid->SetCellEx(1, 1, "word");
    // With a non-number in the first row, min and max raise `EZvGridError`, while the sum below
    // still skips it.
    EXPECT_THROW(grid->ColumnMin(1, -1, -1), EZvGridError);
    EXPECT_THROW(grid->ColumnMax(1, -1, -1), EZvGridError);
    EXPECT_NO_THROW(grid->ColumnSum(1, -1, -1));
}

TEST_F(CalcTest, DistinctIgnoresCaseAndCountsEmptyText)
{
    Column({"a", "A", "", "b"});
    // "a" and "A" count as one value and the empty text counts as one, giving 3.
    EXPECT_DOUBLE_EQ(grid->ColumnDistinct(1, -1, -1), 3);
}

TEST_F(CalcTest, CustomCalculationAndRowSums)
{
    Column({"1", "2"});
    // Without an `OnColumnCalc` handler the custom calculation is 0.
    EXPECT_DOUBLE_EQ(grid->ColumnCustomCalc(1), 0);
    grid->OnColumnCalc = [](TObject*, int ACol, int FromRow, int ToRow, double& Res) {
        Res = ACol * 100 + FromRow * 10 + ToRow;
    };
    // The handler encodes its arguments. 1*100 + 1*10 + 2 = 112 shows it got column 1 and the data
    // rows 1..2, without the fixed row.
    EXPECT_DOUBLE_EQ(grid->ColumnCustomCalc(1), 112);
    // The from-column after the to-column gives an empty range and 0.
    EXPECT_DOUBLE_EQ(grid->RowAvg(1, 2, 1), 0);
}

// ---- Selection --------------------------------------------------------------------------------

TEST_F(ShapeTest, FixedCellsAreNeverSelected)
{
    Fill(4, 5);
    // The qualified call sets the selection through `TCustomGrid`, which spans the fixed row and
    // column. `IsSelected` must still exclude them.
    grid->TCustomGrid::SetSelection(TGridRect{0, 0, 3, 4});
    EXPECT_FALSE(grid->IsSelected(0, 2));
    EXPECT_FALSE(grid->IsSelected(2, 0));
}

} // namespace

namespace {

// ---- Fitting a column to its texts ---------------------------------------------------------

struct AutoSizeTest : ShapeTest {
    // The widest text of a displayed column as the grid itself measures it.
    int Widest(int col, int fromRow = 0)
    {
        int w = 0;
        for (int r = fromRow; r < grid->RowCount(); ++r)
            w = std::max(w, grid->GetCellTextSize(grid->RealColIndex(col), r, false, false).X);
        return w;
    }
};

TEST_F(AutoSizeTest, ColumnFitsItsWidestHeaderOrDataTextPlusMargins)
{
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetCellEx(1, 0, "A rather long header text");
    grid->SetCellEx(1, 1, "x");
    grid->SetCellEx(2, 0, "H");
    grid->SetCellEx(2, 2, "A much longer data text than the header");
    // Two margins of XYOffset.X (2), two grid lines (1) and 2 pixels.
    for (int col : {1, 2}) {
        grid->SetColWidths(col, 300);
        grid->AutoSizeCol(col, 0);
        EXPECT_EQ(grid->ColWidths(col), Widest(col) + 8) << col;
    }
    grid->AutoSizeCol(1, 10);
    // A padding of 10 adds to those 8, making 18.
    EXPECT_EQ(grid->ColWidths(1), Widest(1) + 18) << "padding";
    grid->SetSizeGrowOnly(true);
    grid->SetColWidths(1, 400);
    // In grow-only mode a column already wider than its fit keeps its width of 400.
    grid->AutoSizeCol(1, 0);
    EXPECT_EQ(grid->ColWidths(1), 400) << "grow only keeps a wider column";
    grid->SetSizeGrowOnly(false);
    // A maximum width of 5 caps the fitted width below the text's needs.
    grid->SetMaxColWidth(5);
    grid->AutoSizeCol(1, 0);
    EXPECT_EQ(grid->ColWidths(1), 5);
}

TEST_F(AutoSizeTest, RowsExaminedFollowTheColumnSizeSetting)
{
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetCellEx(1, 0, "Header that is long");
    grid->SetCellEx(1, 1, "d");
    // With `arNormal` the header row is left out. Column 1 is fitted to its data text from row 1
    // even though the header is longer, for `AutoSizeCol` and `AutoSizeColumns` alike.
    grid->ColumnSize()->SetRows(TAutoSizeRows::arNormal);
    grid->AutoSizeCol(1, 0);
    EXPECT_EQ(grid->ColWidths(1), Widest(1, 1) + 8);
    grid->AutoSizeColumns(false, 0);
    EXPECT_EQ(grid->ColWidths(1), Widest(1, 1) + 8);
}

} // namespace

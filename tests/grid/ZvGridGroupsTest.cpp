/*
 * Tests grouping on a string grid whose column 1 holds the group values. Grouping takes that
 * column out of the grid and puts a header row above each run of equal values, plus a summary row
 * after the run when summaries are on; ungrouping is expected to undo all of it. The fixture fills
 * three data rows under a caption row, and Fill replaces them. Shape turns the grouped rows into
 * header, data and summary records that the tests compare whole. Several tests call SetUp again
 * inside their loops so that each case starts from the three original rows.
 */
#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

namespace {

// Column 1 holds the group values, column 2 a label, column 3 a number.
struct TGroupGrid : BareGridOnForm<> {

    void SetUp() override
    {
        PlaceGrid();
        // With auto sort off, the expected shapes rest on the order in which Fill wrote the rows
        // and on nothing else.
        grid->SortSettings()->SetAutoSortForGrouping(false);
        // Column 0 is the fixed column and columns 1 to 3 take the data, so four columns in all.
        grid->SetColCount(4);
        // Two rows share "A" and one has "B", which gives two groups; the rows land at 1 to 3
        // under caption row 0.
        Fill({{"A", "a1", "1"}, {"A", "a2", "2"}, {"B", "b1", "6"}});
        // The caption in column 1 lets the tests check that it leaves with its column and comes
        // back with it.
        grid->SetCellEx(1, 0, "Key");
    }

    // The row count becomes the number of rows plus one, so row 0 stays the caption row and value
    // [r][c] goes to cell (c+1, r+1). Because the count is reset, a shorter list drops the rows
    // that used to follow.
    void Fill(const std::vector<std::vector<const char*>>& rows)
    {
        grid->SetRowCount(int(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) grid->SetCellEx(int(c) + 1, int(r) + 1, rows[r][c]);
    }
};

}  // namespace

// Column 0 is the fixed column, so neither SetGroupColumn(0) nor Group(0) groups anything. Setting
// -1 ungroups, and the row count of 4 shows that no header rows are left behind.
TEST_F(TGroupGrid, GroupColumnZeroDoesNothingAndFixedColumnsAreRefused)
{
    grid->SetGroupColumn(0);
    EXPECT_EQ(grid->GroupColumn(), -1);
    EXPECT_EQ(grid->RowCount(), 4);
    grid->Group(0);   // left of the fixed columns
    EXPECT_EQ(grid->NumNodes(), 0);
    grid->SetGroupColumn(1);
    EXPECT_EQ(grid->GroupColumn(), 1);
    grid->SetGroupColumn(-1);
    EXPECT_EQ(grid->GroupColumn(), -1);
    EXPECT_EQ(grid->RowCount(), 4);
}


namespace {

// What one row of a grouped grid is: a header with its span, a summary row,
// or a data row; and the texts of its columns from 1 on.
struct TRowShape {
    // A header's span counts the header and its data rows but not the summary. For example, group
    // A has a header and rows a1 and a2, which gives a span of 3.
    int span;   // > 0 a group header, 0 a data row, -1 a summary row
    std::vector<String> texts;
    bool operator==(const TRowShape&) const = default;
};

// gtest looks this up to print a TRowShape in failure messages, in place of raw bytes.
void PrintTo(const TRowShape& r, std::ostream* os)
{
    *os << (r.span > 0 ? "header " + std::to_string(r.span) : r.span < 0 ? std::string("summary") : std::string("row"));
    for (const String& t : r.texts) *os << " \"" << t.toStdString() << '"';
}

// Reads every row below the fixed rows. A row counts as a header when IsNode holds, which is
// tested before IsSummary. The texts start at column 1, so column 0 is never compared.
std::vector<TRowShape> Shape(TZvStringGrid* grid)
{
    std::vector<TRowShape> out;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) {
        TRowShape row{grid->IsNode(r) ? grid->GetNodeSpan(r) : grid->IsSummary(r) ? -1 : 0, {}};
        for (int c = 1; c < grid->ColCount(); ++c) row.texts.push_back(grid->GetCellEx(c, r));
        out.push_back(row);
    }
    return out;
}

// Rows of the grouped fixture, whose grouped column has left: columns 1 and 2.
TRowShape Header(int span, const char* value) { return {span, {value, ""}}; }
// Once column 1 has left, the label and the number shift left into columns 1 and 2.
TRowShape Data(const char* label, const char* number) { return {0, {label, number}}; }
// Summary rows are expected to carry no text in either column.
TRowShape Summary() { return {-1, {"", ""}}; }

}  // namespace

// Both cases run on one fixture: each pass calls SetUp and then groups by column 1.
TEST_F(TGroupGrid, GroupsEqualValuesUnderHeadersWithAndWithoutSummaries)
{
    struct Case {
        bool summary;
        std::vector<TRowShape> rows;
    };
    const Case cases[] = {
        {false, {Header(3, "A"), Data("a1", "1"), Data("a2", "2"), Header(2, "B"), Data("b1", "6")}},
        {true,
         {Header(3, "A"), Data("a1", "1"), Data("a2", "2"), Summary(), Header(2, "B"), Data("b1", "6"), Summary()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary ? "with summary" : "without summary");
        SetUp();
        grid->Grouping()->SetSummary(c.summary);
        // The width is set before grouping so that the check after UnGroup shows the column coming
        // back with its own width of 77.
        grid->SetColWidths(1, 77);
        grid->Group(1);
        EXPECT_EQ(grid->GroupColumn(), 1);
        EXPECT_EQ(grid->ColCount(), 3) << "the grouped column leaves the grid";
        EXPECT_EQ(grid->GetCellEx(1, 0), String()) << "the caption went with its column";
        EXPECT_EQ(grid->NumNodes(), 2);
        EXPECT_EQ(Shape(grid), c.rows);
        // After grouping, the current row is the first header, row 1.
        EXPECT_EQ(grid->Row(), 1);

        grid->UnGroup();
        EXPECT_EQ(grid->GroupColumn(), -1);
        EXPECT_EQ(grid->NumNodes(), 0);
        EXPECT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(grid->ColWidths(1), 77);
        EXPECT_EQ(grid->GetCellEx(1, 0), String("Key"));
        // After UnGroup, column 1 holds the group values again and the rows are back in their
        // first order.
        const std::vector<TRowShape> restored{
            {0, {"A", "a1", "1"}}, {0, {"A", "a2", "2"}}, {0, {"B", "b1", "6"}}};
        EXPECT_EQ(Shape(grid), restored);
    }
}

TEST_F(TGroupGrid, UngroupingBringsBackContractedGroupsAndFooters)
{
    // Four rows here, the last of them made a fixed footer by the next line.
    Fill({{"A", "a1", "1"}, {"A", "a2", "2"}, {"B", "b1", "6"}, {"footer", "", "9"}});
    grid->SetFixedFooters(1);
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    // That makes 9 rows: caption, A's header, a1, a2 and A's summary, then B's header, b1 and B's
    // summary, then the footer.
    ASSERT_EQ(grid->RowCount(), 9);
    // The footer's number has moved from column 3 to column 2 with the grouping.
    EXPECT_EQ(grid->GetCellEx(2, 8), String("9")) << "the footer stays last";
    grid->ContractNode(1);
    EXPECT_TRUE(grid->GetNodeState(1)) << "contracted";
    // Contracting A takes two rows out of the count.
    EXPECT_EQ(grid->RowCount(), 7);

    // Setting the group column to -1 is expected to ungroup and also show A's hidden rows again,
    // leaving no hidden rows.
    grid->SetGroupColumn(-1);
    EXPECT_EQ(grid->NumNodes(), 0);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    ASSERT_EQ(grid->RowCount(), 5);
    const char* expected[][3] = {{"A", "a1", "1"}, {"A", "a2", "2"}, {"B", "b1", "6"}, {"footer", "", "9"}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid->GetCellEx(c, r), String(expected[r - 1][c - 1])) << c << ',' << r;
}

TEST_F(TGroupGrid, AnotherColumnGroupsByItsOwnValuesAndGroupingAgainUngroupsFirst)
{
    // Column 2 groups x and y under "L" and z under "M", which differs from grouping by column 1.
    Fill({{"x", "L", "1"}, {"y", "L", "2"}, {"z", "M", "3"}});
    grid->Group(1);
    // The shape below keeps column 1's values as row texts, so the first grouping is undone before
    // the second is built.
    grid->SetGroupColumn(2);   // regroups from the original rows
    EXPECT_EQ(grid->GroupColumn(), 2);
    const std::vector<TRowShape> rows{
        Header(3, "L"), Data("x", "1"), Data("y", "2"), Header(2, "M"), Data("z", "3")};
    EXPECT_EQ(Shape(grid), rows);
}

TEST_F(TGroupGrid, TheOldSentinelTextGroupsLikeAnyOtherValue)
{
    // A two-character value used only as ordinary group text.
    const String odd = QString(QChar(0xFF)) + QChar(0xFE);
    Fill({{"", "e", "1"}, {"", "f", "2"}, {"x", "g", "3"}});
    // The first two rows share the odd value and the third has "x", so two groups are expected,
    // the first with a span of 3.
    grid->SetCellEx(1, 1, odd);
    grid->SetCellEx(1, 2, odd);
    grid->Group(1);
    ASSERT_EQ(grid->NumNodes(), 2);
    EXPECT_EQ(grid->GetNodeSpan(1), 3);
    EXPECT_EQ(grid->GetCellEx(1, 1), odd);
    grid->UnGroup();
    EXPECT_EQ(grid->GetCellEx(1, 2), odd);
}

TEST_F(TGroupGrid, RowObjectsTravelWithTheirRows)
{
    // The check box goes on a2's number cell, at column 3 and row 2.
    grid->AddCheckBox(3, 2, true, false);
    grid->Group(1);
    // a2 stands at row 3 below the header of A; its number column is now column 2.
    bool state = false;
    // After grouping, a2 sits at row 3 and its number at column 2, so the box is found there; a1's
    // row 2 has none.
    ASSERT_TRUE(grid->GetCheckBoxState(2, 3, state));
    EXPECT_TRUE(state);
    EXPECT_FALSE(grid->GetCheckBoxState(2, 2, state));
    grid->UnGroup();
    ASSERT_TRUE(grid->GetCheckBoxState(3, 2, state));
    EXPECT_TRUE(state);
}

TEST_F(TGroupGrid, GroupCalculationsWriteIntoHeadersOrSummaries)
{
    // Group A holds 1 and 2, and group B holds 6 and 4.
    Fill({{"A", "a1", "1"}, {"A", "a2", "2"}, {"B", "b1", "6"}, {"B", "b2", "4"}});
    struct Case {
        bool summary;
        // Without summaries, the results go into the headers at rows 1 and 4. With summaries the
        // rows are 1 A header, 2-3 data, 4 A summary, 5 B header, 6-7 data and 8 B summary, so the
        // results go to rows 4 and 8.
        int rowA, rowB;   // where the results of A and B go
    };
    // The loop does not call SetUp. UnGroup resets the grid between passes, and on the first pass
    // nothing is grouped yet.
    for (const Case& c : {Case{false, 1, 4}, Case{true, 4, 8}}) {
        SCOPED_TRACE(c.summary ? "with summary" : "without summary");
        grid->UnGroup();
        grid->Grouping()->SetSummary(c.summary);
        grid->Group(1);
        grid->GroupCount(2);
        EXPECT_EQ(grid->GetInts(2, c.rowA), 2);
        EXPECT_EQ(grid->GetInts(2, c.rowB), 2);
        grid->GroupSum(2);
        // A's sum is 1+2=3, its average 1.5, and B's maximum is 6.
        EXPECT_DOUBLE_EQ(grid->GetFloats(2, c.rowA), 3.0);
        grid->GroupAvg(2);
        EXPECT_DOUBLE_EQ(grid->GetFloats(2, c.rowA), 1.5);
        grid->GroupMax(2);
        EXPECT_DOUBLE_EQ(grid->GetFloats(2, c.rowB), 6.0);
    }
}

TEST_F(TGroupGrid, CalculationsPassOverContractedGroups)
{
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    grid->ContractNode(1);   // A: its rows and its summary follow the header
    grid->GroupCount(2);
    // With summaries on, A's header column stays empty.
    EXPECT_EQ(grid->GetCellEx(2, 1), String());
    // B's header, b1 and B's summary are the last three rows, so B's header sits three rows above
    // the end, and its summary at bHeader+2 gets a count of 1.
    const int bHeader = grid->RowCount() - 3;
    ASSERT_TRUE(grid->IsNode(bHeader));
    EXPECT_EQ(grid->GetInts(2, bHeader + 2), 1);
}

TEST_F(TGroupGrid, NewHeaderAndSummaryRowsStartEmpty)
{
    // Rows once written and then cut off must not come back as group rows.
    grid->SetRowCount(12);
    // Fills rows 4 to 11, column 0 included, and puts a box at (2,6) before the rows are cut back
    // to 4.
    for (int r = 4; r < 12; ++r)
        for (int c = 0; c < 4; ++c) grid->SetCellEx(c, r, "stale");
    grid->AddCheckBox(2, 6, true, false);
    grid->SetRowCount(4);
    grid->Grouping()->SetSummary(true);
    grid->Group(1);
    const std::vector<TRowShape> rows{Header(3, "A"), Data("a1", "1"), Data("a2", "2"), Summary(),
                                      Header(2, "B"), Data("b1", "6"), Summary()};
    EXPECT_EQ(Shape(grid), rows);
    // No row, not even a new header or summary, keeps a stale text in column 0.
    for (int r = 1; r < grid->RowCount(); ++r) EXPECT_EQ(grid->GetCellEx(0, r), String()) << r;
    bool state = false;
    // Row 6 is now b1 and its column 2 has become column 1, so a stale box there would be found at
    // (1,6).
    EXPECT_FALSE(grid->GetCheckBoxState(1, 6, state));
}

// Many groups on a shown grid: ungrouping gives back every row in its old
// place with its own height, the current row follows its row, and a group
// contracted before comes back too.
TEST_F(TGroupGrid, UngroupingManyGroupsGivesBackRowsInOrderWithTheirHeights)
{
    for (const bool contract : {false, true}) {
        SCOPED_TRACE(contract ? "one group contracted" : "all expanded");
        SetUp();
        // The form is sized and shown so the grid is laid out on screen during the run.
        form->SetBounds(0, 0, 400, 300);
        grid->SetAlign(TAlign::alClient);
        form->Show();
        grid->Grouping()->SetSummary(true);
        constexpr int rows = 40;
        grid->SetRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            // (r-1)/6 puts six rows in each group, G0 to G6, the last holding rows 37 to 40; that
            // makes the 7 nodes.
            grid->SetCellEx(1, r, QStringLiteral("G%1").arg((r - 1) / 6));
            grid->SetCellEx(2, r, QStringLiteral("label %1").arg(r));
            grid->SetCellEx(3, r, QString::number(r * 3));
            // The heights run from 18 to 24 and differ from row to row, so a row that came back in
            // the wrong place would show a wrong height.
            grid->SetRowHeights(r, 18 + r % 7);
        }
        grid->SetRow(29);
        grid->Group(1);
        EXPECT_EQ(grid->NumNodes(), 7);
        // Row 29 (label 29) stands below five headers and four summaries.
        grid->SetRow(29 + 9);
        ASSERT_EQ(grid->GetCellEx(1, grid->Row()), String("label 29"));
        // In the contracted pass it is G0, at row 1, that gets contracted.
        if (contract) grid->ContractNode(1);

        grid->UnGroup();
        ASSERT_EQ(grid->RowCount(), rows + 1);
        EXPECT_EQ(grid->NumNodes(), 0);
        EXPECT_EQ(grid->NumHiddenRows(), 0);
        for (int r = 1; r <= rows; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(grid->GetCellEx(1, r), QStringLiteral("G%1").arg((r - 1) / 6));
            EXPECT_EQ(grid->GetCellEx(2, r), QStringLiteral("label %1").arg(r));
            EXPECT_EQ(grid->GetCellEx(3, r), QString::number(r * 3));
            EXPECT_EQ(grid->RowHeights(r), 18 + r % 7);
            EXPECT_FALSE(grid->IsNode(r));
            EXPECT_FALSE(grid->IsSummary(r));
        }
        // After UnGroup, the current row is again the row labelled 29.
        EXPECT_EQ(grid->GetCellEx(2, grid->Row()), String("label 29"));
    }
}

namespace {

// Every properties object knows the cell it belongs to; rows out of a node
// stand at level 0 again.
void ExpectPropertiesOwnedByTheirCells(TZvStringGrid* grid)
{
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->AllColCount(); ++c) {
            // Cells without a TCellProperties object are skipped, and the loop runs up to
            // AllColCount.
            const auto* props = dynamic_cast<const TCellProperties*>(grid->GetGridObject(c, r));
            if (!props) continue;
            EXPECT_EQ(props->OwnerCol(), c) << c << ',' << r;
            EXPECT_EQ(props->OwnerRow(), r) << c << ',' << r;
            if (c == 0) {
                EXPECT_EQ(props->NodeLevel(), 0) << "row " << r;
            }
        }
}

}  // namespace

// What grouping changes on its way and ungrouping must undo: merged header
// and summary rows, a contracted group, a hidden column, a column inserted
// or removed while grouped, coloured cells and a check box. The rows come
// back in order with their texts and their objects, each object owned by
// its own cell.
TEST_F(TGroupGrid, UngroupingGivesBackRowsAndTheirObjectsWhateverWasDoneWhileGrouped)
{
    struct Case {
        const char* name;
        bool mergeHeader, mergeSummary, contract, hideColumn;
        // Inserting at grouped column 2 puts a blank before the number, which lands in stored
        // column 3 after ungrouping. Removing grouped column 2 deletes the number column.
        int columnChange;   // +1: a column inserted at 2 while grouped, -1: column 2 removed
    };
    const Case cases[] = {
        {"plain", false, false, false, false, 0},
        {"merged header and summary", true, true, false, false, 0},
        {"contracted group", false, false, true, false, 0},
        {"hidden last column", false, false, false, true, 0},
        {"column inserted while grouped", false, true, false, false, +1},
        {"column removed while grouped", true, false, false, true, -1},
        {"column inserted under a contracted group", false, false, true, false, +1},
        {"column removed under a contracted group", false, false, true, false, -1},
    };
    constexpr int rows = 30;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        form->SetBounds(0, 0, 400, 300);
        grid->SetAlign(TAlign::alClient);
        form->Show();
        grid->SetColCount(5);
        grid->SetRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            // (r-1)/4 gives eight groups, G0 to G7, with G7 holding rows 29 and 30.
            grid->SetCellEx(1, r, QStringLiteral("G%1").arg((r - 1) / 4));
            grid->SetCellEx(2, r, QStringLiteral("label %1").arg(r));
            grid->SetCellEx(3, r, QString::number(r * 3));
            grid->SetCellEx(4, r, QStringLiteral("tail %1").arg(r));
            // Every third row gets a red number cell, so the colour objects have to travel with
            // their rows.
            if (r % 3 == 0) grid->SetColors(3, r, clRed);
        }
        grid->AddCheckBox(3, 10, true, false);
        if (k.hideColumn) grid->HideColumn(4);
        grid->Grouping()->SetSummary(true);
        grid->Grouping()->SetMergeHeader(k.mergeHeader);
        grid->Grouping()->SetMergeSummary(k.mergeSummary);
        grid->Group(1);
        ASSERT_EQ(grid->NumNodes(), 8);
        if (k.contract) grid->ContractNode(1);
        if (k.columnChange > 0) grid->InsertCols(2, 1);
        if (k.columnChange < 0) grid->RemoveCols(2, 1);

        grid->UnGroup();
        ASSERT_EQ(grid->RowCount(), rows + 1);
        EXPECT_EQ(grid->NumNodes(), 0);
        EXPECT_EQ(grid->NumHiddenRows(), 0);
        // The hidden tail column shifts with the inserted or removed column.
        EXPECT_EQ(grid->IsHiddenColumn(4 + k.columnChange), k.hideColumn);
        // The stored columns after the change: number and tail shift with it.
        const int numberCol = k.columnChange < 0 ? -1 : 3 + k.columnChange;
        const int tailCol = 4 + k.columnChange;
        for (int r = 1; r <= rows; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(grid->GetGridCell(1, r), QStringLiteral("G%1").arg((r - 1) / 4));
            EXPECT_EQ(grid->GetGridCell(2, r), QStringLiteral("label %1").arg(r));
            if (k.columnChange > 0) {
                // The inserted column is expected to come back empty.
                EXPECT_EQ(grid->GetGridCell(3, r), String());
            }
            if (numberCol > 0) {
                EXPECT_EQ(grid->GetGridCell(numberCol, r), QString::number(r * 3));
                const auto* props = dynamic_cast<const TCellProperties*>(grid->GetGridObject(numberCol, r));
                if (r % 3 == 0) {
                    EXPECT_TRUE(props && props->BrushColor() == clRed);
                }
            }
            EXPECT_EQ(grid->GetGridCell(tailCol, r), QStringLiteral("tail %1").arg(r));
            EXPECT_FALSE(grid->IsMergedCell(1, r));
        }
        if (numberCol > 0) {
            bool state = false;
            EXPECT_TRUE(grid->GetCheckBoxState(numberCol, 10, state));
            EXPECT_TRUE(state);
        }
        ExpectPropertiesOwnedByTheirCells(grid);
    }
}

// Removing a column closes the cells up: the objects right of it learn
// their new column, and a column put back in its place starts empty.
TEST_F(TGroupGrid, RemovedColumnsCloseUpAndAColumnPutBackStartsEmpty)
{
    grid->SetColCount(5);
    // Column 4 takes a tail text, t1 to t3, to follow as the columns close up.
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCellEx(4, r, QStringLiteral("t%1").arg(r));
    grid->SetColors(3, 2, clRed);
    // The blue object sits on column 2, the one about to be removed; the red object at (3,2)
    // should move to (2,2).
    grid->SetColors(2, 1, clBlue);
    grid->RemoveCols(2, 1);
    ASSERT_EQ(grid->ColCount(), 4);
    // After the removal, the number "1" sits in column 2 and the tail "t3" in column 3.
    EXPECT_EQ(grid->GetGridCell(2, 1), String("1"));
    EXPECT_EQ(grid->GetGridCell(3, 3), String("t3"));
    EXPECT_EQ(grid->GetGridCell(4, 3), String()) << "nothing is left behind the last column";
    ExpectPropertiesOwnedByTheirCells(grid);
    // The column put back at 2 pushes the red object back to (3,2) and starts empty, without text
    // or object.
    grid->InsertCols(2, 1);
    for (int r = 0; r < grid->RowCount(); ++r) {
        EXPECT_EQ(grid->GetGridCell(2, r), String()) << r;
        EXPECT_EQ(grid->GetGridObject(2, r), nullptr) << r;
    }
    const auto* props = dynamic_cast<const TCellProperties*>(grid->GetGridObject(3, 2));
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->BrushColor(), clRed);
    ExpectPropertiesOwnedByTheirCells(grid);
}

/*
 * Tests the grid's row tree, in which a node row heads a block of rows below it. They check the
 * parent, level and span lookups, how contracting a node takes rows out of the grid and expanding
 * puts them back, the expand-one mode, node removal and the hit zone of the node button. The
 * fixture puts a label in column 1 of each row, so Column1 shows which rows are visible after each
 * step and in what order.
 */
#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

namespace {

// Rows 1 to 9 hold "r1" to "r9" in column 1.
struct TNodeGrid : BareGridOnForm<> {

    void SetUp() override
    {
        // The grid must be placed before columns, rows and cells are set.
        PlaceGrid();
        grid->SetColCount(3);
        grid->SetRowCount(10);
        // Row 0 keeps no label; the labels start at row 1.
        for (int r = 1; r < 10; ++r) grid->SetCellEx(1, r, "r" + IntToStr(r));
    }

    // RowCount changes as nodes contract, so this reads only the rows shown now, starting at row
    // 1.
    std::vector<String> Column1() const
    {
        std::vector<String> texts;
        for (int r = 1; r < grid->RowCount(); ++r) texts.push_back(grid->GetCellEx(1, r));
        return texts;
    }
};

// Turns the literals into Strings, so EXPECT_EQ compares two vectors of the same type as Column1
// returns.
std::vector<String> Texts(std::initializer_list<const char*> list)
{
    std::vector<String> out;
    for (const char* s : list) out.push_back(s);
    return out;
}

}  // namespace

TEST_F(TNodeGrid, ParentRowsOfAShallowTree)
{
    EXPECT_EQ(grid->GetParentRow(5), -1);   // no nodes yet
    // The span counts the node row itself, so AddNode(2, 4) covers rows 2, 3, 4 and 5.
    grid->AddNode(2, 4);                     // 2..5
    grid->AddNode(3, 2);                     // 3..4, nested
    grid->AddNode(7, 3);                     // 7..9
    struct Case {
        int row, parent;
    };
    // A row's parent is the innermost node covering it, and a node row is its own parent. Row 4
    // lies inside both 2..5 and 3..4, so it gets 3. Row 6 lies outside every node, so it gets -1.
    const Case cases[] = {{1, -1}, {2, 2}, {3, 2}, {4, 3}, {5, 2}, {6, -1}, {7, 7}, {8, 7}, {9, 7}};
    for (const Case& c : cases) EXPECT_EQ(grid->GetParentRow(c.row), c.parent) << c.row;

    // Top-level nodes are level 1 and the nested node is level 2; rows that are not nodes answer
    // -1 for both level and span.
    EXPECT_EQ(grid->GetNodeLevel(2), 1);
    EXPECT_EQ(grid->GetNodeLevel(3), 2);
    EXPECT_EQ(grid->GetNodeLevel(4), -1);   // not a node row
    EXPECT_EQ(grid->GetNodeSpan(3), 2);
    EXPECT_EQ(grid->GetNodeSpan(4), -1);
    EXPECT_EQ(grid->NumNodes(), 3);
    // Row 2 is a node row and gets 0. Row 4, the last row of a branch, gets 1. Row 8, inside 7..9
    // but not its last row, gets 2.
    EXPECT_EQ(grid->GetNodeSpanType(2), 0);
    EXPECT_EQ(grid->GetNodeSpanType(4), 1);   // the nested branch ends here
    EXPECT_EQ(grid->GetNodeSpanType(8), 2);
}

TEST_F(TNodeGrid, AddingANodeMovesTheCurrentColumnOffTheButtons)
{
    // With no fixed columns, column 0 is the column holding the node buttons and can be the
    // current column.
    grid->SetFixedCols(0);
    grid->SetCol(0);
    grid->AddNode(1, 2);
    EXPECT_EQ(grid->Col(), 1);
    const TCellGraphic* g = grid->GetCellGraphic(0, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CellType(), TCellType::ctNode);
    // A new node starts expanded, its state reads false, and its button graphic's value is -1.
    EXPECT_EQ(g->CellVar().toInt(), -1);
    EXPECT_EQ(g->CellHAlign(), TCellHAlign::haBeforeText);
    EXPECT_EQ(g->CellVAlign(), TCellVAlign::vaCenter);
    EXPECT_FALSE(grid->GetNodeState(1));
}

TEST_F(TNodeGrid, ContractingAndExpandingKeepsTextsPropertiesAndHeights)
{
    // The height and the brush are set before the node exists, so the test proves they survive the
    // rows being taken out and put back.
    grid->SetRowHeights(3, 40);
    grid->GetCellProperties(2, 3)->SetBrushColor(clYellow);
    grid->AddNode(2, 4);   // covers 2..5
    grid->SetNodeState(2, true);
    EXPECT_TRUE(grid->GetNodeState(2));
    // Contracting node 2 (span 4) removes its 3 rows below: 10 rows become 7, and the node row
    // itself stays.
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r6", "r7", "r8", "r9"}));

    grid->SetNodeState(2, false);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    EXPECT_EQ(grid->RowHeights(3), 40);
    EXPECT_EQ(grid->GetCellProperties(2, 3)->BrushColor(), clYellow);
    EXPECT_FALSE(grid->GetNodeState(2));
}

TEST_F(TNodeGrid, ASpanOfOneHidesNothing)
{
    // A span of 1 covers only the node row, so the node is marked contracted but no rows leave the
    // grid.
    grid->AddNode(4, 1);
    grid->ContractNode(4);
    EXPECT_TRUE(grid->GetNodeState(4));
    EXPECT_EQ(grid->RowCount(), 10);
}

// A nested node that is contracted is marked expanded when its parent contracts;
// expanding the parent brings back the rows of both.
TEST_F(TNodeGrid, NestedContractedNodes)
{
    grid->AddNode(2, 5);   // 2..6
    grid->AddNode(3, 2);   // 3..4
    // Only row 4 goes, because node 3 spans 3..4.
    grid->ContractNode(3);
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r3", "r5", "r6", "r7", "r8", "r9"}));
    // Node 2 spans 2..6, so the rows still shown under it (3, 5 and 6) go too.
    grid->ContractNode(2);
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r7", "r8", "r9"}));
    grid->ExpandNode(2);
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9"}));
    // After node 2 is expanded, node 3 reads as expanded and its row 4 sits under it again.
    EXPECT_FALSE(grid->GetNodeState(3));
    EXPECT_EQ(grid->GetParentRow(4), 3);

    grid->ContractAll();
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r7", "r8", "r9"}));
    grid->ExpandAll();
    EXPECT_EQ(grid->RowCount(), 10);
}

TEST_F(TNodeGrid, ExpandingOneContractsTheOthers)
{
    grid->AddNode(1, 3);   // 1..3
    grid->AddNode(4, 3);   // 4..6
    // With ExpandOne set, expanding a node contracts the other contracted nodes' partners; the
    // test checks this across two sibling nodes.
    grid->CellNode()->SetExpandOne(true);
    grid->ContractNode(1);
    grid->ContractNode(4);
    // Node 4 is still contracted here, so rows 5 and 6 stay hidden.
    grid->ExpandNode(1);
    EXPECT_FALSE(grid->GetNodeState(1));
    EXPECT_EQ(Column1(), Texts({"r1", "r2", "r3", "r4", "r7", "r8", "r9"}));
    grid->ExpandNode(4);   // real row 4; the first node contracts
    EXPECT_TRUE(grid->GetNodeState(1));
    // Node 1 now hides rows 2 and 3, and node 4 shows its rows 5 and 6.
    EXPECT_EQ(Column1(), Texts({"r1", "r4", "r5", "r6", "r7", "r8", "r9"}));
}

TEST_F(TNodeGrid, RemovingNodesRestoresLevelsAndRows)
{
    grid->AddNode(2, 3);
    grid->ContractNode(2);
    // Removing a contracted node first brings its hidden rows back, so the row count returns to
    // 10.
    grid->RemoveNode(2);
    EXPECT_EQ(grid->RowCount(), 10);
    EXPECT_FALSE(grid->IsNode(2));
    EXPECT_EQ(grid->NumNodes(), 0);
    // The rows that were covered return to level 0.
    EXPECT_EQ(grid->GetCellProperties(0, 3)->NodeLevel(), 0);

    grid->AddNode(1, 2);
    grid->AddNode(5, 2);
    grid->ContractNode(5);
    // Removing all nodes also restores the rows hidden under contracted node 5.
    grid->RemoveAllNodes();
    EXPECT_EQ(grid->NumNodes(), 0);
    EXPECT_EQ(grid->RowCount(), 10);
}

TEST_F(TNodeGrid, TheNodeButtonHitZone)
{
    grid->AddNode(2, 2);
    // The flat node type gives the zone bounds shown below; other types may place the button
    // elsewhere.
    grid->CellNode()->SetNodeType(TNodeType::cnFlat);
    const int indent = grid->CellNode()->NodeIndent();
    // Level 1, flat: strictly between 4 and 4 + indent.
    EXPECT_FALSE(grid->IsInNodeButton(2, 4));
    EXPECT_TRUE(grid->IsInNodeButton(2, 5));
    EXPECT_TRUE(grid->IsInNodeButton(2, 3 + indent));
    EXPECT_FALSE(grid->IsInNodeButton(2, 4 + indent));
    // With precise clicking off, any x on a node row counts as a hit on its button.
    grid->MouseActions()->SetPreciseNodeClick(false);
    EXPECT_TRUE(grid->IsInNodeButton(2, 1000));
}

// The column grid: items that follow the real columns, headers written at
// run time, per-column answers, column streams and column positions.

#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvSpinEdit.h"

#include "platform/Forms.h"
#include "platform/Seams.h"

#include "platform/Menus.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Opens the protected input steps to the tests.
class TProbeColumnGrid : public TZvColumnGrid {
public:
    using TZvColumnGrid::TZvColumnGrid;
    using TZvColumnGrid::ColumnMovedHook;
    using TZvColumnGrid::GetEditLimit;
    using TZvColumnGrid::MouseDownHook;
};

// The fixture is the probe grid on a form from BareGridOnForm; each TEST_F below reads that grid
// through `grid` and its form through `form`.
struct ColumnGridTest : BareGridOnForm<TProbeColumnGrid> {

    void SetUp() override
    {
        // PlaceGrid runs before each test; the mouse tests later take cell rectangles from the
        // grid and press inside them.
        PlaceGrid(600, 300);
    }

    // Reads an item by stored column index, hidden columns included; an index outside the
    // collection raises EListError, as the first test checks.
    TGridColumnItem* Col(int i) { return grid->Columns()->Items(i); }

    // Six columns headed "H0" .. "H5", one fixed row, four data rows with "r<row>c<col>".
    void SixColumns()
    {
        // Six stored columns and five rows: row 0 carries the headers and rows 1 to 4 carry data,
        // so column 2 row 3 holds "r3c2".
        grid->SetColCount(6);
        grid->SetRowCount(5);
        for (int c = 0; c < 6; ++c) {
            // The header goes through the item, and the header tests show it lands in the cell of
            // row 0.
            Col(c)->SetHeader(QStringLiteral("H%1").arg(c));
            for (int r = 1; r < 5; ++r) grid->SetCellEx(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
};

// Checks the starting values of a fresh item, its display name with and without a name, and lookup
// by name.
TEST_F(ColumnGridTest, NewGridHasOneItemPerColumnWithStartingValues)
{
    // One item per column is the rule most of the tests below check again after each change of
    // shape.
    ASSERT_EQ(grid->Columns()->Count(), grid->ColCount());
    const TGridColumnItem* c = Col(1);
    EXPECT_EQ(c->Editor(), TEditorType::edNormal);
    EXPECT_EQ(c->CheckTrue(), "Y");
    EXPECT_EQ(c->CheckFalse(), "N");
    EXPECT_EQ(c->DropDownCount(), 8);
    EXPECT_EQ(c->SpinStep(), 1);
    EXPECT_EQ(c->ColumnPopupType(), TColumnPopupType::cpFixedCellsRClick);
    EXPECT_TRUE(c->PrintBorderCustom());
    EXPECT_TRUE(c->PrintFontCustom());
    EXPECT_EQ(c->PrintColor(), clWhite);
    EXPECT_EQ(c->BorderPen()->Color(), TColor(0xC0C0C0));
    EXPECT_EQ(c->PrintBorderPen()->Color(), clBlack);
    EXPECT_EQ(c->PrintBorders(),
              (TCellBorders{TCellBorder::cbTop, TCellBorder::cbLeft, TCellBorder::cbRight, TCellBorder::cbBottom}));
    EXPECT_TRUE(c->Borders().Empty());
    // An item that was given no colour or font reports the grid's own.
    EXPECT_EQ(c->Color(), grid->Color());
    EXPECT_EQ(c->Font()->Name(), grid->Font()->Name());
    // With no name the display name is "Column <index>"; once named it becomes "Col <index>:
    // <name>", for example "Col 1: Addr".
    EXPECT_EQ(c->DisplayName(), "Column 1");
    Col(1)->SetName("Addr");
    EXPECT_EQ(c->DisplayName(), "Col 1: Addr");
    EXPECT_EQ(grid->GetColumnByName("Addr"), Col(1));
    // Lookup by name is exact: a name that differs only in case finds no item.
    EXPECT_EQ(grid->GetColumnByName("addr"), nullptr);
    EXPECT_THROW(grid->Columns()->Items(grid->Columns()->Count()), EListError);
    EXPECT_THROW(grid->Columns()->Items(-1), EListError);
}

// Items added by raising the column count copy the editing and visual settings of the last item,
// but not its colour, header or combo list.
TEST_F(ColumnGridTest, RaisingColCountAppendsItemsCopyingThePreviousVisuals)
{
    grid->SetColCount(4);
    TPopupMenu menu(form.get());
    TGridColumnItem* last = Col(3);
    last->SetEditor(TEditorType::edComboList);
    last->SetReadOnly(true);
    last->SetAlignment(TAlignment::taRightJustify);
    last->SetBorders(TCellBorders{TCellBorder::cbTop});
    last->SetCheckTrue("1");
    last->SetSpinMax(9);
    last->SetColumnPopup(&menu);
    last->SetHeader("Last");
    last->ComboItems()->Add("a");
    last->SetColor(clRed);
    // Going from 4 to 6 columns appends items 4 and 5, each copied from item 3 as it stood.
    grid->SetColCount(6);
    ASSERT_EQ(grid->Columns()->Count(), 6);
    for (int i : {4, 5}) {
        const TGridColumnItem* c = Col(i);
        EXPECT_EQ(c->Editor(), TEditorType::edComboList) << i;
        EXPECT_TRUE(c->ReadOnly()) << i;
        EXPECT_EQ(c->Alignment(), TAlignment::taRightJustify) << i;
        EXPECT_EQ(c->Borders(), TCellBorders{TCellBorder::cbTop}) << i;
        EXPECT_EQ(c->CheckTrue(), "1") << i;
        EXPECT_EQ(c->SpinMax(), 9) << i;
        EXPECT_EQ(c->ColumnPopup(), &menu) << i;
        // Item 3 was set to red, yet the new items report the grid's colour, so colour is not part
        // of the copy.
        EXPECT_EQ(c->Color(), grid->Color()) << i;
        EXPECT_TRUE(c->Header().isEmpty()) << i;
        EXPECT_EQ(c->ComboItems()->Count(), 0) << i;
    }
    // Lowering the count drops items from the end.
    grid->SetColCount(3);
    EXPECT_EQ(grid->Columns()->Count(), 3);
}

// Every change of the column count reaches the items, whoever makes it: a
// caller that holds the grid as a string grid, and a load that widens it.
TEST_F(ColumnGridTest, ItemsFollowACountSetThroughTheStringGridAndALoad)
{
    // SixColumns followed by one hidden column gives five shown columns and six items.
    SixColumns();
    grid->HideColumn(2);
    // The invariant under test: items equal the shown columns plus the hidden ones.
    auto itemsMatch = [&] { return grid->Columns()->Count() == grid->ColCount() + grid->NumHiddenColumns(); };
    TZvStringGrid* plain = grid;
    // The call goes through a TZvStringGrid pointer; 8 shown plus 1 hidden gives the 9 items
    // checked next.
    plain->SetColCount(8);
    EXPECT_TRUE(itemsMatch());
    EXPECT_EQ(grid->Columns()->Count(), 9);
    // Shrinking to 4 shown columns leaves 5 items; the shown columns are stored 0, 1, 3 and 4, so
    // item 4 still carries "H4".
    plain->SetColCount(4);
    EXPECT_EQ(grid->Columns()->Count(), 5);
    EXPECT_EQ(Col(2)->Header(), "H2") << "the hidden column keeps its item";
    EXPECT_EQ(Col(4)->Header(), "H4");

    QBuffer csv;
    csv.setData("a,b,c,d,e,f,g,h,i,j\n");
    csv.open(QIODevice::ReadOnly);
    // A line of ten fields widens the grid through the load; the count check allows more than ten.
    grid->LoadFromCSVStream(&csv);
    EXPECT_GE(grid->ColCount() + grid->NumHiddenColumns(), 10);
    EXPECT_TRUE(itemsMatch());
}

// A header written through an item reaches both the row 0 cell and the header list, and a handler
// that syncs back must not start an endless loop.
TEST_F(ColumnGridTest, HeadersWrittenAtRunTimeLandInRowZeroWithoutRecursion)
{
    // A header-list handler that writes back into the items, as the string
    // grid's own change handler does: each write must settle, not loop.
    int changes = 0;
    // The handler counts its calls and fails at 100, so a write that keeps triggering itself ends
    // the test rather than hanging it.
    grid->ColumnHeaders()->OnChange = [&](TObject*) {
        ++changes;
        ASSERT_LT(changes, 100);
        grid->SyncColumnHeaders();
    };
    // The second round writes the same texts again; those writes must also settle.
    for (int round = 0; round < 2; ++round)
        for (int c = 0; c < grid->ColCount(); ++c) Col(c)->SetHeader(QStringLiteral("Head %1").arg(c));
    for (int c = 0; c < grid->ColCount(); ++c) {
        EXPECT_EQ(grid->GetCellEx(c, 0), QStringLiteral("Head %1").arg(c));
        EXPECT_EQ(grid->ColumnHeaders()->Strings(c), QStringLiteral("Head %1").arg(c));
    }
    // The header list holds one line per item.
    EXPECT_EQ(grid->ColumnHeaders()->Count(), grid->Columns()->Count());
}

// Header lines replaced in the list reach the items once SyncColumnHeaders runs, the last line
// included.
TEST_F(ColumnGridTest, ReplacedHeaderLinesReachEveryItemTheLastIncluded)
{
    grid->SetColCount(3);
    // With the handler removed, Clear and Add change the list without syncing, so only the
    // explicit SyncColumnHeaders below moves the lines into the items.
    grid->ColumnHeaders()->OnChange = nullptr;
    grid->ColumnHeaders()->Clear();
    for (const char* h : {"One", "Two", "Three"}) grid->ColumnHeaders()->Add(h);
    grid->SyncColumnHeaders();
    EXPECT_EQ(Col(0)->Header(), "One");
    EXPECT_EQ(Col(1)->Header(), "Two");
    EXPECT_EQ(Col(2)->Header(), "Three");
    EXPECT_EQ(grid->GetCellEx(2, 0), "Three");
}

// An item with no header takes its text from the row 0 cell when the headers are synced.
TEST_F(ColumnGridTest, HeaderOfAnEmptyItemIsTakenFromItsCell)
{
    grid->SetColCount(3);
    grid->SetCellEx(2, 0, "FromCell");
    // Writing item 0's header starts the sync; item 2, which has no header, then adopts "FromCell"
    // from its cell.
    Col(0)->SetHeader("A");
    EXPECT_EQ(Col(2)->Header(), "FromCell");
    EXPECT_EQ(grid->ColumnHeaders()->Strings(2), "FromCell");
}

// Cell queries on a data row are answered by the item of the cell's stored column.
TEST_F(ColumnGridTest, ColumnsAnswerTheCellQueriesOfTheirRealColumn)
{
    SixColumns();
    Col(2)->SetEditor(TEditorType::edDataCheckBox);
    Col(2)->SetCheckTrue("1");
    Col(3)->SetReadOnly(true);
    Col(4)->SetFixed(true);
    Col(5)->SetEditor(TEditorType::edComboEdit);
    // This event would answer "event" for any cell; the check at the end shows that column 2's own
    // check text comes first.
    grid->OnGetCheckTrue = [](TObject*, int, int, String& v) { v = "event"; };

    // Column 3 is read-only and column 4 fixed, so neither can be edited; only column 5, a combo
    // edit column, reports a combo box.
    struct Case {
        int col;
        TEditorType editor;
        bool editable;
        bool combo;
    } cases[] = {
        {1, TEditorType::edNormal, true, false},      {2, TEditorType::edDataCheckBox, true, false},
        {3, TEditorType::edNormal, false, false},     {4, TEditorType::edNormal, false, false},
        {5, TEditorType::edComboEdit, true, true},
    };
    for (const Case& c : cases) {
        TEditorType e = TEditorType::edNone;
        // QueryEditorType writes into e, which starts at edNone so an unanswered query would show
        // up as a failure.
        grid->QueryEditorType(c.col, 1, e);
        EXPECT_EQ(e, c.editor) << c.col;
        bool can = true;
        grid->QueryCellEditable(c.col, 1, can);
        EXPECT_EQ(can, c.editable) << c.col;
        EXPECT_EQ(grid->QueryHasComboBox(c.col, 1), c.combo) << c.col;
    }
    // The column's check text wins over the event for normal cells.
    String t;
    // The column's check text "1" beats the event's "event".
    grid->QueryCheckTrue(2, 1, t);
    EXPECT_EQ(t, "1");
    // The cell type may read as either check box kind; the graphic attached to the cell is the
    // virtual check box, and a normal column has none.
    const TCellType type = grid->GetCellType(2, 1);
    EXPECT_TRUE(type == TCellType::ctDataCheckBox || type == TCellType::ctVirtCheckBox) << int(type);
    ASSERT_NE(grid->GetCellGraphic(2, 1), nullptr);
    EXPECT_EQ(grid->GetCellGraphic(2, 1)->CellType(), TCellType::ctVirtCheckBox);
    EXPECT_EQ(grid->GetCellGraphic(1, 1), nullptr);
    // Header cells are not edited through the column.
    bool can = true;
    // Row 0 is a header, so even a writable column reports it as not editable.
    grid->QueryCellEditable(1, 0, can);
    EXPECT_FALSE(can);
}

// A password column hides its cells' texts, never its header's: the header
// names the column. The grid's event still has the last word on any cell.
TEST_F(ColumnGridTest, APasswordColumnMasksItsCellsButNotItsHeader)
{
    // A password column masks its data cells but not its header, and the grid's event can still
    // mask a header.
    SixColumns();
    Col(2)->SetPassword(true);
    // Row 0 of column 2 stays unmasked; row 1 is masked, and a column without the flag is not.
    EXPECT_FALSE(grid->PasswordCellFlag(2, 0)) << "header";
    EXPECT_TRUE(grid->PasswordCellFlag(2, 1));
    EXPECT_FALSE(grid->PasswordCellFlag(1, 1));
    // The event receives the row first, then the column, plus the current answer; OR-ing in row 0
    // masks the header as well.
    grid->OnIsPasswordCell = [](TObject*, int ARow, int, bool& v) { v = v || ARow == 0; };
    EXPECT_TRUE(grid->PasswordCellFlag(2, 0)) << "the event asks for a masked header";
}

TEST_F(ColumnGridTest, DaliShapedGridWithRealColumnsTwoAndThreeHidden)
{
    // Widths 40 to 45 follow the stored index; hiding stored 2 and 3 leaves shown 0, 1, 2, 3
    // mapped to stored 0, 1, 4, 5.
    SixColumns();
    for (int c = 0; c < 6; ++c) Col(c)->SetWidth(40 + c);
    Col(4)->SetEditor(TEditorType::edDataCheckBox);
    Col(4)->SetCheckTrue("1");
    Col(5)->SetReadOnly(true);
    grid->HideColumn(2);
    grid->HideColumn(3);
    ASSERT_EQ(grid->NumHiddenColumns(), 2);
    EXPECT_EQ(grid->ColCount(), 4);
    EXPECT_EQ(grid->Columns()->Count(), 6);
    // Displayed column 2 is real column 4: its item answers.
    ASSERT_EQ(grid->RealColIndex(2), 4);
    // Queries take the stored index found through RealColIndex; stored 4 is the check box column
    // with check text "1".
    TEditorType e = TEditorType::edNone;
    grid->QueryEditorType(grid->RealColIndex(2), 1, e);
    EXPECT_EQ(e, TEditorType::edDataCheckBox);
    String t;
    grid->QueryCheckTrue(grid->RealColIndex(2), 1, t);
    EXPECT_EQ(t, "1");
    bool can = true;
    // Shown 3 is stored 5, the read-only column.
    grid->QueryCellEditable(grid->RealColIndex(3), 1, can);
    EXPECT_FALSE(can);
    // Cells by real column, hidden ones included.
    EXPECT_EQ(grid->GetCellEx(3, 2), "r2c3");
    // GetCellEx and SetCellEx take stored indexes and reach hidden columns too; stored 3 row 2
    // reads "r2c3".
    grid->SetCellEx(2, 1, "hidden write");
    EXPECT_EQ(grid->GetCellEx(2, 1), "hidden write");
    // Widths: shown items read the displayed width, hidden ones keep theirs.
    EXPECT_EQ(Col(4)->Width(), 44);
    EXPECT_EQ(grid->ColWidths(2), 44);
    // Hidden stored 3 keeps the 43 it had before hiding.
    EXPECT_EQ(Col(3)->Width(), 43);
    Col(3)->SetWidth(70);
    // Setting 70 on the hidden item leaves shown column 3, which is stored 5, at its own 45.
    EXPECT_EQ(grid->ColWidths(3), 45) << "a hidden column's width waits for it to be shown";
    // A header of a hidden column still lands in its cell, without recursion.
    Col(2)->SetHeader("Later");
    // The header of hidden stored 2 still lands in its row 0 cell.
    EXPECT_EQ(grid->GetCellEx(2, 0), "Later");
    Col(3)->ComboItems()->Add("x");
    // Unhiding stored 3 brings back the 70 set while hidden, and the item count stays 6.
    grid->UnHideColumn(3);
    EXPECT_EQ(Col(3)->Width(), 70);
    EXPECT_EQ(grid->Columns()->Count(), 6);
}

// Inserting and removing columns carries hidden columns and their items along with their cells.
TEST_F(ColumnGridTest, RemovingAndInsertingAroundHiddenColumns)
{
    SixColumns();
    grid->HideColumn(3);
    ASSERT_EQ(grid->NumHiddenColumns(), 1);
    // Inserting one column at 1 moves hidden stored 3 to stored 4, together with its "r1c3" cells.
    grid->InsertCols(1, 1);
    EXPECT_TRUE(grid->IsHiddenColumn(4)) << "the hidden column moved with its cells";
    EXPECT_FALSE(grid->IsHiddenColumn(3));
    EXPECT_EQ(grid->GetCellEx(4, 1), "r1c3");
    // After the insert, 6 shown plus 1 hidden gives 7 items.
    EXPECT_EQ(grid->Columns()->Count(), grid->ColCount() + grid->NumHiddenColumns());
    // Removing the hidden column lowers the hidden count with it.
    grid->RemoveCols(4, 1);
    // Removing the hidden stored 4 leaves 6 shown, none hidden and 6 items; the original column 4
    // is back at stored 4, reading "r1c4".
    EXPECT_EQ(grid->NumHiddenColumns(), 0);
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->Columns()->Count(), 6);
    EXPECT_EQ(grid->GetCellEx(4, 1), "r1c4");
}

// A column move through the protected hook carries the whole item, popup type and print flag
// included, and fires OnAfterColumnMoved once.
TEST_F(ColumnGridTest, AMovedColumnTakesItsOwnItemAlong)
{
    SixColumns();
    TPopupMenu menu(form.get());
    Col(1)->SetColumnPopup(&menu);
    Col(1)->SetColumnPopupType(TColumnPopupType::cpNormalCellsLClick);
    Col(1)->SetPrintFontCustom(false);
    std::vector<std::pair<int, int>> moved;
    grid->OnAfterColumnMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };
    // Moving stored 1 to stored 3 shifts items 2 and 3 left by one, so item 1 now carries "H2".
    grid->ColumnMovedHook(1, 3);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], std::make_pair(1, 3));
    EXPECT_EQ(Col(3)->Header(), "H1");
    EXPECT_EQ(Col(3)->ColumnPopupType(), TColumnPopupType::cpNormalCellsLClick);
    EXPECT_FALSE(Col(3)->PrintFontCustom());
    EXPECT_EQ(Col(1)->Header(), "H2");
    EXPECT_EQ(grid->Columns()->Count(), 6);
}

// A cell's read-only flag can only lower a writable column's answer, and OnCanEditCell overrides
// both.
TEST_F(ColumnGridTest, CellReadOnlyAndTheEventRefineTheColumnsAnswer)
{
    SixColumns();
    grid->SetReadOnly(1, 2, true);
    bool can = true;
    grid->QueryCellEditable(1, 2, can);
    EXPECT_FALSE(can) << "a writable column with a read-only cell";
    // `can` is false from the previous query and comes back true, so each query overwrites the
    // flag rather than only lowering it.
    grid->QueryCellEditable(1, 3, can);
    EXPECT_TRUE(can);
    Col(3)->SetReadOnly(true);
    // Clearing the cell's flag does not make a read-only column writable.
    grid->SetReadOnly(3, 2, false);
    grid->QueryCellEditable(3, 2, can);
    EXPECT_FALSE(can) << "a read-only column stays read-only";
    std::vector<std::pair<int, int>> asked;
    // The event's arguments are row first, then column; it is stored here as (column, row) and
    // allows editing only in column 3.
    grid->OnCanEditCell = [&](TObject*, int ARow, int ACol, bool& CanEdit) {
        asked.emplace_back(ACol, ARow);
        CanEdit = ACol == 3;
    };
    // With the event set, read-only column 3 becomes editable and writable column 1 does not; the
    // event runs once for each query.
    grid->QueryCellEditable(3, 2, can);
    EXPECT_TRUE(can);
    grid->QueryCellEditable(1, 3, can);
    EXPECT_FALSE(can);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(3, 2));
}

// Colour, font, alignment and borders for a cell come from its column's item, with header cells
// using the item's header settings.
TEST_F(ColumnGridTest, ColoursAlignmentAndBordersComeFromTheItem)
{
    SixColumns();
    Col(1)->SetColor(clYellow);
    Col(1)->SetAlignment(TAlignment::taCenter);
    Col(1)->SetHeaderAlignment(TAlignment::taRightJustify);
    Col(1)->Font()->SetColor(clBlue);
    Col(1)->HeaderFont()->SetColor(clGreen);
    Col(1)->SetBorders(TCellBorders{TCellBorder::cbLeft});
    Col(2)->SetFixed(true);
    TBrush brush;
    TFont font;
    // QueryCellColor takes column then row and fills the given brush and font; data row 2 gets the
    // item's yellow and blue.
    grid->QueryCellColor(1, 2, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clYellow);
    EXPECT_EQ(font.Color(), clBlue);
    // Row 0 takes the item's header font colour, green, rather than its cell font.
    grid->QueryCellColor(1, 0, {}, &brush, &font);
    EXPECT_EQ(font.Color(), clGreen);
    // A fixed column paints with the grid's FixedColor, not its own.
    grid->QueryCellColor(2, 2, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), grid->FixedColor());
    // A colour set on the cell itself beats the item's yellow.
    grid->SetColors(1, 3, clLime);
    grid->QueryCellColor(1, 3, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clLime) << "a cell's own colour wins";

    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    // Data rows use the item's alignment and row 0 its header alignment.
    grid->QueryCellAlignment(1, 2, ha, va);
    EXPECT_EQ(ha, TAlignment::taCenter);
    grid->QueryCellAlignment(1, 0, ha, va);
    EXPECT_EQ(ha, TAlignment::taRightJustify);

    TPen pen;
    TCellBorders borders;
    // The borders are the item's set; the pen colour matches the starting BorderPen colour checked
    // in the first test.
    grid->QueryCellBorder(1, 2, &pen, borders);
    EXPECT_EQ(borders, TCellBorders{TCellBorder::cbLeft});
    EXPECT_EQ(pen.Color(), TColor(0xC0C0C0));
}

// A column's float format is applied only to cell texts that are numbers.
TEST_F(ColumnGridTest, FloatFormatOfTheColumnFormatsNumbersOnly)
{
    SixColumns();
    Col(1)->SetFloatFormat("%.2f");
    grid->SetCellEx(1, 1, "3.14159");
    grid->SetCellEx(1, 2, "word");
    grid->SetCellEx(1, 3, "");
    // A word and an empty text come back unchanged, and a column without a format gives the raw
    // text.
    EXPECT_EQ(grid->GetFormattedCell(1, 2), "word");
    EXPECT_EQ(grid->GetFormattedCell(1, 3), "");
    EXPECT_EQ(grid->GetFormattedCell(2, 1), "r1c2");
    // CellFloatFormat reports the column's format string for a cell of that column.
    EXPECT_EQ(grid->CellFloatFormat(1, 1), "%.2f");
}

TEST_F(ColumnGridTest, InsertAndRemoveColumnsMoveTheItems)
{
    SixColumns();
    Col(1)->SetEditor(TEditorType::edComboList);
    Col(2)->SetName("two");
    // Inserting at 1 puts a fresh item there and moves the old items 1 and 2 to 2 and 3, together
    // with their cells.
    grid->InsertCols(1, 1);
    ASSERT_EQ(grid->Columns()->Count(), 7);
    EXPECT_EQ(grid->ColCount(), 7);
    // The inserted item has starting values; it is not copied from its neighbour as appended items
    // are.
    EXPECT_EQ(Col(1)->Editor(), TEditorType::edNormal) << "a new item has the starting values";
    EXPECT_EQ(Col(2)->Editor(), TEditorType::edComboList);
    EXPECT_EQ(Col(3)->Name(), "two");
    EXPECT_EQ(grid->GetCellEx(2, 1), "r1c1");
    EXPECT_EQ(grid->GetCellEx(1, 1), "");

    // Removing two from 1 drops the new item and the combo item, so "two" and its "r1c2" cells
    // move to 1.
    grid->RemoveCols(1, 2);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->Columns()->Count(), 5);
    EXPECT_EQ(Col(1)->Name(), "two");
    EXPECT_EQ(grid->GetCellEx(1, 1), "r1c2");
    // Removing 10 from index 3 of 5 columns removes only the 2 that exist, leaving 3.
    grid->RemoveCols(3, 10);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(grid->Columns()->Count(), 3);
}

// AutoMaxSize and AutoMinSize clamp a fitted width; MinSize and MaxSize clamp any width.
TEST_F(ColumnGridTest, AutoSizeLimitsOfTheItemBoundTheWidth)
{
    SixColumns();
    Col(1)->SetAutoMaxSize(100);
    Col(2)->SetAutoMinSize(90);
    int w = 500;
    // 500 is capped at the item's AutoMaxSize of 100; below, 10 is raised to the AutoMinSize of
    // 90.
    grid->ConstrainAutoColumnSize(1, w);
    EXPECT_EQ(w, 100);
    w = 10;
    grid->ConstrainAutoColumnSize(2, w);
    EXPECT_EQ(w, 90);
    Col(3)->SetMinSize(30);
    Col(3)->SetMaxSize(60);
    // With limits 30 to 60: 10 becomes 30, 45 stays, and 99 becomes 60.
    for (auto [in, out] : {std::pair{10, 30}, {45, 45}, {99, 60}}) {
        w = in;
        grid->ConstrainColumnSize(3, w);
        EXPECT_EQ(w, out) << in;
    }
}

// AutoSizeCol applies the item's limits first and the grid's afterwards.
TEST_F(ColumnGridTest, AutoSizeColObeysTheItemsLimitsThenTheGrids)
{
    SixColumns();
    Col(1)->SetAutoMinSize(90);
    grid->AutoSizeCol(1, 0);
    // The expected width is the larger of the item's minimum 90 and the header text width plus 8.
    EXPECT_EQ(grid->ColWidths(1), std::max(90, grid->GetCellTextSize(1, 0, false, false).X + 8));
    Col(2)->SetAutoMaxSize(5);
    grid->AutoSizeCol(2, 0);
    // A cap of 5 wins over the measured text width.
    EXPECT_EQ(grid->ColWidths(2), 5) << "never wider than the item allows";
    grid->SetMinColWidth(20);
    grid->AutoSizeCol(2, 0);
    // The grid's minimum of 20 then overrides the item's cap of 5.
    EXPECT_EQ(grid->ColWidths(2), 20) << "the grid's limits apply after the item's";
}

// An item's Width reads and writes the grid's column width in both directions.
TEST_F(ColumnGridTest, ItemWidthIsTheGridsColumnWidth)
{
    SixColumns();
    Col(2)->SetWidth(77);
    EXPECT_EQ(grid->ColWidths(2), 77);
    grid->SetColWidths(3, 55);
    EXPECT_EQ(Col(3)->Width(), 55);
    // An item with no grid reports width 0.
    TGridColumnItem spare(nullptr);
    EXPECT_EQ(spare.Width(), 0);
}

// A right press on a header cell fires OnColumnPopup and shows the column's menu at the cell's
// bottom-left corner in screen coordinates.
TEST_F(ColumnGridTest, RightClickOnAHeaderPopsTheColumnsMenu)
{
    // TTestSeams records the menus shown in Popups, so the test checks the menu and position
    // without opening it.
    TTestSeams seams;
    SixColumns();
    TPopupMenu menu(form.get());
    Col(2)->SetColumnPopup(&menu);
    std::vector<std::pair<int, int>> fired;
    grid->OnColumnPopup = [&](TObject*, int ACol, int ARow, TPopupMenu* m) {
        fired.emplace_back(ACol, ARow);
        EXPECT_EQ(m, &menu);
    };
    const TRect header = grid->TCustomGrid::CellRect(2, 0);
    // The press goes in 3 pixels from the cell's top-left corner, in client coordinates.
    grid->MouseDownHook(TMouseButton::mbRight, {}, header.Left + 3, header.Top + 3);
    ASSERT_EQ(seams.Popups.size(), 1u);
    EXPECT_EQ(seams.Popups[0].Menu, &menu);
    // The menu's position is the header cell's bottom-left corner converted to screen coordinates.
    const TPoint corner = grid->ClientToScreen(TPoint{header.Left, header.Bottom});
    EXPECT_EQ(seams.Popups[0].X, corner.X);
    EXPECT_EQ(seams.Popups[0].Y, corner.Y);
    // A data cell of a header-menu column fires the event but shows nothing;
    // a left click does neither.
    const TRect data = grid->TCustomGrid::CellRect(2, 2);
    // With the default cpFixedCellsRClick type, a right press on data row 2 fires the event but
    // shows no menu, and a left press on the header does neither.
    grid->MouseDownHook(TMouseButton::mbRight, {}, data.Left + 3, data.Top + 3);
    grid->MouseDownHook(TMouseButton::mbLeft, {}, header.Left + 3, header.Top + 3);
    EXPECT_EQ(seams.Popups.size(), 1u);
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{2, 0}, {2, 2}}));
    // A handler may take the menu away.
    grid->OnColumnPopup = [&](TObject*, int, int, TPopupMenu*) { Col(2)->SetColumnPopup(nullptr); };
    // The handler clears the item's menu before it would show, so the right press shows nothing
    // and Popups stays at one entry.
    grid->MouseDownHook(TMouseButton::mbRight, {}, header.Left + 3, header.Top + 3);
    EXPECT_EQ(seams.Popups.size(), 1u);
}

// Deleting a menu clears it from every item that pointed at it.
TEST_F(ColumnGridTest, ARemovedMenuIsForgottenByTheItems)
{
    SixColumns();
    auto* menu = new TPopupMenu(form.get());
    Col(1)->SetColumnPopup(menu);
    Col(4)->SetColumnPopup(menu);
    // Both items pointed at the menu, and both read nullptr once it is deleted.
    delete menu;
    EXPECT_EQ(Col(1)->ColumnPopup(), nullptr);
    EXPECT_EQ(Col(4)->ColumnPopup(), nullptr);
}

// GetEditLimit reports the EditLength of the item for the current column.
TEST_F(ColumnGridTest, EditLimitOfTheCurrentColumn)
{
    SixColumns();
    Col(2)->SetEditLength(12);
    grid->SetCol(2);
    EXPECT_EQ(grid->GetEditLimit(), 12);
}

// Grouping keeps the grouped column's item and UnGroup puts it back, discarding changes made in
// between.
TEST_F(ColumnGridTest, GroupingKeepsAndRestoresTheGroupedColumnsItem)
{
    SixColumns();
    TGridColumnItem spare(nullptr);
    Col(2)->SetEditor(TEditorType::edComboList);
    Col(2)->SetHeader("Grouped");
    grid->SortSettings()->SetAutoSortForGrouping(false);   // the rows are grouped as they stand
    grid->Group(2);
    // This change is made while grouped and is undone by UnGroup, which brings back the
    // edComboList item.
    Col(2)->SetEditor(TEditorType::edNormal);
    grid->UnGroup();
    EXPECT_EQ(Col(2)->Editor(), TEditorType::edComboList);
}

// Pins both the version number and its text.
TEST_F(ColumnGridTest, VersionText)
{
    EXPECT_EQ(grid->GetVersionNr(), 50397953);
    EXPECT_EQ(grid->GetVersionString(), "3.1.3.1 Aug, 2012");
}

// TZvColumnGridIO accepts only a column grid as owner, and its Items report that grid as their
// owner.
TEST_F(ColumnGridTest, IOComponentNeedsAColumnGridOwner)
{
    TComponent plain(nullptr);
    // A plain component as owner raises EInvalidCast.
    EXPECT_THROW(TZvColumnGridIO io(&plain), EInvalidCast);
    TZvColumnGridIO io(grid);
    EXPECT_EQ(io.Items()->GetOwner(), grid);
}

// ---- Column streams ------------------------------------------------------------------------

TEST_F(ColumnGridTest, ColumnStreamRoundTripKeepsEverySetting)
{
    // Almost every item setting is changed on column 3, then saved to and loaded from a stream
    // into a second grid on the same form.
    SixColumns();
    TPopupMenu menu(form.get());
    // The menu gets a name; the loaded item points at this same menu object.
    menu.SetName("HeaderMenu");
    TGridColumnItem* c = Col(3);
    // The header carries a line break and a non-ASCII letter, and one combo line is empty, so the
    // stream must keep both exactly.
    c->SetHeader("Line\nbreak \u00e9");
    c->SetEditor(TEditorType::edDataCheckBox);
    c->SetCheckTrue("1");
    c->SetCheckFalse("0");
    c->ComboItems()->Add("x=1");
    c->ComboItems()->Add("");
    c->Filter()->Add("Big=>100");
    c->SetColumnPopup(&menu);
    c->SetColumnPopupType(TColumnPopupType::cpAllCellsLClick);
    c->SetPrintBorderCustom(false);
    c->SetPrintFontCustom(false);
    c->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    c->BorderPen()->SetWidth(3);
    c->SetSortStyle(TSortStyle::ssNumeric);
    c->SetSpinMin(-5);
    c->SetTag(42);
    c->SetWidth(91);
    c->SetName("third");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    grid->SaveColumnsToStream(&buffer);

    // The second grid starts with its own columns; the load gives it the six stored items and six
    // columns.
    TProbeColumnGrid other(form.get());
    other.SetParent(form.get());
    buffer.seek(0);
    other.LoadColumnsFromStream(&buffer);
    ASSERT_EQ(other.Columns()->Count(), 6);
    EXPECT_EQ(other.ColCount(), 6);
    const TGridColumnItem* d = other.Columns()->Items(3);
    EXPECT_EQ(d->Header(), c->Header());
    EXPECT_EQ(d->Editor(), TEditorType::edDataCheckBox);
    EXPECT_EQ(d->CheckTrue(), "1");
    EXPECT_EQ(d->CheckFalse(), "0");
    EXPECT_EQ(d->ComboItems()->Count(), 2);
    EXPECT_EQ(d->ComboItems()->Strings(0), "x=1");
    EXPECT_EQ(d->Filter()->Strings(0), "Big=>100");
    EXPECT_EQ(d->ColumnPopup(), &menu);
    EXPECT_EQ(d->ColumnPopupType(), TColumnPopupType::cpAllCellsLClick);
    EXPECT_FALSE(d->PrintBorderCustom());
    EXPECT_FALSE(d->PrintFontCustom());
    EXPECT_TRUE(d->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(d->BorderPen()->Width(), 3);
    EXPECT_EQ(d->SortStyle(), TSortStyle::ssNumeric);
    EXPECT_EQ(d->SpinMin(), -5);
    EXPECT_EQ(d->Tag(), 42);
    EXPECT_EQ(d->Width(), 91);
    EXPECT_EQ(d->Name(), "third");
    // Items that were not changed come over too, as the last header shows.
    EXPECT_EQ(other.Columns()->Items(5)->Header(), "H5");
}

// A truncated or damaged column stream raises EReadError and leaves the target grid's items as
// they were.
TEST_F(ColumnGridTest, BrokenColumnStreamsRaiseAndLeaveTheItemsAlone)
{
    SixColumns();
    QBuffer good;
    good.open(QIODevice::ReadWrite);
    grid->SaveColumnsToStream(&good);
    const QByteArray bytes = good.data();

    TProbeColumnGrid other(form.get());
    other.SetParent(form.get());
    // The marker header on item 0 shows that a failed load did not replace the items.
    other.Columns()->Items(0)->SetHeader("kept");
    const int count = other.Columns()->Count();
    // Every truncation, and a few flipped bytes, either loads or raises: never half a grid.
    for (int len = 0; len < bytes.size(); len += std::max(1, int(bytes.size() / 200))) {
        // The step is max(1, size/200), so at most about 200 cuts are tried; for a 4000-byte
        // stream that means every 20th length, starting with the empty stream.
        QByteArray cut = bytes.left(len);
        QBuffer b(&cut);
        b.open(QIODevice::ReadOnly);
        // Every cut shorter than the full stream must raise, and the count and marker must stay.
        EXPECT_THROW(other.LoadColumnsFromStream(&b), EReadError) << len;
        EXPECT_EQ(other.Columns()->Count(), count);
        EXPECT_EQ(other.Columns()->Items(0)->Header(), "kept");
    }
    QByteArray huge = bytes;
    // The change at offset 9 gives an oversized item count, which must raise.
    huge[9] = char(0x7F);   // the item count's high byte
    QBuffer b(&huge);
    b.open(QIODevice::ReadOnly);
    EXPECT_THROW(other.LoadColumnsFromStream(&b), EReadError);
    // Bytes from offset 10 on are flipped every 7 positions; such a load may succeed or raise, but
    // the items must still match the shown plus hidden columns.
    for (int pos = 10; pos < bytes.size(); pos += 7) {
        QByteArray flipped = bytes;
        flipped[pos] = char(flipped[pos] ^ 0xFF);
        QBuffer fb(&flipped);
        fb.open(QIODevice::ReadOnly);
        try {
            other.LoadColumnsFromStream(&fb);
        } catch (const EReadError&) {
        }
        EXPECT_EQ(other.Columns()->Count(), other.ColCount() + other.NumHiddenColumns()) << pos;
    }
}

// ---- Column positions in an INI file ---------------------------------------------------------

TEST_F(ColumnGridTest, ColumnPositionsRoundTripThroughTheIniFile)
{
    TempFolder dir;
    SixColumns();
    // SetOrganization records the current order, so each item's DefIdx equals its index.
    grid->Columns()->SetOrganization();
    const String ini = dir.File("cols.ini");
    // The positions are written to the given INI file under the given section as
    // CP<index>=<position>.
    grid->SaveColumnPositions(ini, "Grid");
    const QByteArray text = dir.Read("cols.ini");
    EXPECT_TRUE(text.contains("[Grid]")) << text.constData();
    EXPECT_TRUE(text.contains("CP0=0")) << text.constData();
    EXPECT_TRUE(text.contains("CP5=5")) << text.constData();

    TProbeColumnGrid other(form.get());
    other.SetParent(form.get());
    other.SetColCount(6);
    other.Columns()->SetOrganization();
    // A fresh six-column grid loading the same file keeps DefIdx equal to its index, so the order
    // survives the round trip.
    other.LoadColumnPositions(ini, "Grid");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(other.Columns()->Items(i)->DefIdx(), i);
}

TEST_F(ColumnGridTest, PositionsFileThroughColumnSizeSettings)
{
    TempFolder dir;
    SixColumns();
    grid->Columns()->SetOrganization();
    // With ColumnSize set to clIniFile, SaveColPositions writes to the file named by Key and under
    // the section named by Section.
    grid->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
    grid->ColumnSize()->SetKey(dir.File("pos.ini"));
    grid->ColumnSize()->SetSection("Table");
    grid->SaveColPositions();
    EXPECT_TRUE(dir.Read("pos.ini").contains("[Table]"));
}

// A position file that is incomplete, out of range, repeats a place, holds a non-number, uses
// another section, or cannot be parsed leaves order and headers alone.
TEST_F(ColumnGridTest, IncompletePositionFilesLeaveTheGridUnchanged)
{
    TempFolder dir;
    SixColumns();
    grid->Columns()->SetOrganization();
    // Each entry breaks one rule; the second and third have all six keys but a place outside 0 to
    // 5 or a place used twice.
    const char* broken[] = {
        "[Grid]\nCP0=0\nCP1=1\nCP2=2\n",                                // keys missing
        "[Grid]\nCP0=0\nCP1=1\nCP2=2\nCP3=3\nCP4=4\nCP5=9\n",           // out of range
        "[Grid]\nCP0=0\nCP1=1\nCP2=2\nCP3=3\nCP4=4\nCP5=4\n",           // a place twice
        "[Grid]\nCP0=a\nCP1=1\nCP2=2\nCP3=3\nCP4=4\nCP5=5\n",           // not a number
        "[Other]\nCP0=5\nCP1=4\nCP2=3\nCP3=2\nCP4=1\nCP5=0\n",          // another section
        "\xff\xfe garbage \x00\x01 [[[ = =\n",
    };
    // The same grid loads each bad file in turn and must keep both DefIdx and headers.
    for (const char* content : broken) {
        dir.Write("bad.ini", QByteArray(content));
        grid->LoadColumnPositions(dir.File("bad.ini"), "Grid");
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Col(i)->DefIdx(), i) << content;
            EXPECT_EQ(Col(i)->Header(), QStringLiteral("H%1").arg(i)) << content;
        }
    }
    // A file that does not exist changes nothing either.
    grid->LoadColumnPositions(dir.File("missing.ini"), "Grid");
    EXPECT_EQ(Col(0)->Header(), "H0");
}

TEST_F(ColumnGridTest, LoadedGrowsTheItemsToTheColumns)
{
    // A layout that streamed fewer items than it has columns loses no column.
    grid->SetColCount(6);
    {
        // The scope lets the two items be deleted without removing their columns, leaving 6
        // columns with 4 items.
        TNoRecursiveUpdateScope scope(grid->Columns());
        grid->Columns()->Delete(5);
        grid->Columns()->Delete(4);
    }
    // Loaded adds items until there is one per column, with DefIdx equal to the index.
    grid->Loaded();
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->Columns()->Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Col(i)->DefIdx(), i);
}

TEST_F(ColumnGridTest, AddingAndDeletingItemsAddsAndRemovesColumns)
{
    grid->SetColCount(4);
    // Outside that scope, adding an item adds a column and deleting items removes theirs.
    grid->Columns()->Add();
    EXPECT_EQ(grid->ColCount(), 5);
    grid->Columns()->Delete(4);
    grid->Columns()->Delete(3);
    EXPECT_EQ(grid->ColCount(), 3);
    TGridColumnCollection copy(grid);
    // With NoRecursiveUpdate set, adding to the copy leaves the grid's column count alone.
    copy.SetNoRecursiveUpdate(true);
    copy.Add()->SetHeader("only");
    // SetColumns takes the copy's items, so item 0's header becomes "only".
    grid->SetColumns(&copy);
    EXPECT_EQ(grid->Columns()->Items(0)->Header(), "only");
}

} // namespace

namespace {

// A user's column move beside a hidden column: the item travels with the
// stored column it belonged to, and the event names stored columns.
TEST_F(ColumnGridTest, MovingAShownColumnBesideAHiddenOneMovesItsItem)
{
    // With one column hidden, a move given in shown indexes must move the item of the stored
    // column and report stored indexes.
    struct Case {
        int hidden, from, to, realFrom, realTo;
    } cases[] = {
        {1, 1, 3, 2, 4}, // hidden before both
        {2, 1, 3, 1, 4}, // hidden between them
        {3, 4, 1, 5, 1}, // hidden between them, moving left
    };
    // With hidden 1 the shown columns are stored 0, 2, 3, 4, 5, so shown 1 to 3 is stored 2 to 4;
    // with hidden 3, shown 4 to 1 is stored 5 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hidden " << c.hidden << " move " << c.from << "->" << c.to);
        // Each case rebuilds the six columns and renames the items so the moved item can be
        // identified.
        SixColumns();
        for (int i = 0; i < 6; ++i) Col(i)->SetName(QStringLiteral("n%1").arg(i));
        grid->HideColumn(c.hidden);
        ASSERT_EQ(grid->NumHiddenColumns(), 1);
        std::vector<std::pair<int, int>> moved;
        grid->OnAfterColumnMoved = [&](TObject*, int from, int to) { moved.emplace_back(from, to); };
        // MoveColumn takes shown indexes; the event must name stored ones.
        grid->MoveColumn(c.from, c.to);
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved[0], std::make_pair(c.realFrom, c.realTo));
        // Item n<from> and the cells "r2c<from>" both sit at the stored target.
        EXPECT_EQ(Col(c.realTo)->Name(), QStringLiteral("n%1").arg(c.realFrom)) << "the item went with its column";
        EXPECT_EQ(grid->GetCellEx(c.realTo, 2), QStringLiteral("r2c%1").arg(c.realFrom));
        EXPECT_EQ(grid->Columns()->Count(), 6);
        grid->OnAfterColumnMoved = nullptr;
        // Unhiding restores six shown columns, so SixColumns in the next case does not also count
        // a hidden one.
        grid->UnHideColumnsAll();
    }
}

// A header written again with the same text restores an overwritten header cell.
TEST_F(ColumnGridTest, RewritingTheSameHeaderRestoresItsCell)
{
    // Writing an item's header with its current text still rewrites the row 0 cell.
    SixColumns();
    grid->SetCellEx(2, 0, "scribble");
    Col(2)->SetHeader("H2");
    EXPECT_EQ(grid->GetCellEx(2, 0), "H2");
}

// A Fixed column's new cell properties carry no colour of their own, also
// when a hidden column stands before it (the fixed test is by shown column).
TEST_F(ColumnGridTest, NewCellPropertiesOfAFixedColumnBesideAHiddenOneHaveNoColour)
{
    // With stored 1 hidden, fixed stored 4 is shown at 3.
    SixColumns();
    Col(4)->SetFixed(true);
    Col(4)->SetColor(clRed);
    Col(3)->SetColor(clBlue);
    Col(5)->SetColor(clGreen);
    grid->HideColumn(1);
    struct Case {
        int real;
        TColor brush;
    } cases[] = {{4, clNone}, {3, clBlue}, {5, clGreen} /* the last stored column is no fixed one */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.real);
        // The out parameters start with known values; colorTo starts at clBlack so the check can
        // see it being set to clNone.
        TCellGradientDirection gd{};
        bool ww = false;
        TVAlignment va{};
        TAlignment ha{};
        TColor mirror = clNone, mirrorTo = clNone, colorTo = clBlack;
        TBrush brush;
        TFont font;
        // A fixed column yields clNone and the other two keep their item colours; colorTo comes
        // back clNone in every case.
        grid->InitialCellProperties(c.real, 2, gd, ww, va, ha, mirror, mirrorTo, colorTo, &brush, &font);
        EXPECT_EQ(brush.Color(), c.brush);
        EXPECT_EQ(colorTo, clNone);
    }
}

} // namespace

namespace {

// The spin editor steps within the limits of the column it edits, beside a
// hidden column too: keys on a shown grid.
TEST_F(ColumnGridTest, SpinEditorTakesTheLimitsOfItsColumn)
{
    // TTestSeams is in scope for the whole test, and key states are cleared before and after so
    // they do not leak into other tests.
    TTestSeams seams;
    ClearKeyStates();
    SixColumns();
    // Editing is turned on, and with stored 1 hidden, spin column stored 3 is shown at 2.
    grid->SetOptions(grid->Options() + goEditing);
    Col(3)->SetEditor(TEditorType::edSpinEdit);
    // Limits are 5 to 9 with step 2.
    Col(3)->SetSpinMin(5);
    Col(3)->SetSpinMax(9);
    Col(3)->SetSpinStep(2);
    grid->HideColumn(1);
    form->SetBounds(0, 0, 640, 320);
    form->Show();
    grid->SetFocus();
    struct Case {
        const char* name;
        int key;
        const char* stored;
    } cases[] = {{"one step", Qt::Key_Up, "8"}, {"Home is the maximum", Qt::Key_Home, "9"},
                 {"End is the minimum", Qt::Key_End, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 6: Up adds one step to give 8, Home goes to the maximum 9, and End
        // to the minimum 5.
        grid->SetCellEx(3, 2, "6");
        grid->SetCol(2); // stored column 3 is shown at 2
        grid->SetRow(2);
        // F2 opens the spin editor on the current cell; the events are processed so it is shown
        // before any key is sent.
        Simulate::Key(grid, Qt::Key_F2);
        QCoreApplication::processEvents();
        auto* spin = dynamic_cast<TGridSpin*>(grid->CellEditor(TEditorType::edSpinEdit));
        ASSERT_TRUE(spin && spin->Visible());
        Simulate::Key(spin, c.key);
        QCoreApplication::processEvents();
        // Return commits the value to the stored cell (3, 2).
        Simulate::Key(spin, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->GetCellEx(3, 2), c.stored);
    }
    ClearKeyStates();
}

} // namespace

namespace {

// Typing into a cell stops at its column's EditLength, beside a hidden column
// too; the column's edit mask shapes the text unless the grid gives its own.
TEST_F(ColumnGridTest, TypedTextStopsAtTheColumnsEditLength)
{
    TTestSeams seams;
    ClearKeyStates();
    SixColumns();
    grid->SetOptions(grid->Options() + goEditing);
    // EditLength 3 on stored 3, shown at 2 once stored 1 is hidden.
    Col(3)->SetEditLength(3);
    grid->HideColumn(1);
    form->SetBounds(0, 0, 640, 320);
    form->Show();
    grid->SetFocus();
    grid->SetCellEx(3, 2, "");
    grid->SetCol(2); // stored column 3
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    QCoreApplication::processEvents();
    // After F2 the cell editor holds the focus, so the keys go to that widget.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // Six letters are typed and only the first three are kept.
    for (QChar ch : QStringLiteral("abcdef")) QTest::keyClick(editor, ch.toLatin1());
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->GetCellEx(3, 2), "abc");
    ClearKeyStates();
}

} // namespace

namespace {

// Column menus through real presses on a shown grid whose stored columns 2
// and 3 are hidden: each shown column's menu is its stored column's, and the
// popup type decides which button and which rows show it.
TEST_F(ColumnGridTest, ColumnMenusOfPressedCellsBesideHiddenColumns)
{
    // With stored 2 and 3 hidden, shown 3 is stored 5, and stored 5's item decides whether the
    // event fires and whether its menu is shown.
    TTestSeams seams;
    SixColumns();
    grid->HideColumn(2);
    grid->HideColumn(3);
    form->SetBounds(0, 0, 640, 320);
    form->Show();
    using P = TColumnPopupType;
    struct Case {
        P type;
        Qt::MouseButton button;
        // Each case gives the popup type, the button, the row, whether OnColumnPopup fires, and
        // whether a menu is shown.
        int row;
        bool fires, pops;
    } cases[] = {
        {P::cpFixedCellsRClick, Qt::RightButton, 0, true, true},
        {P::cpFixedCellsRClick, Qt::RightButton, 2, true, false},
        {P::cpFixedCellsRClick, Qt::LeftButton, 0, false, false},
        {P::cpNormalCellsRClick, Qt::RightButton, 0, true, false},
        {P::cpNormalCellsRClick, Qt::RightButton, 2, true, true},
        {P::cpAllCellsRClick, Qt::RightButton, 2, true, true},
        {P::cpFixedCellsLClick, Qt::LeftButton, 0, true, true},
        {P::cpNormalCellsLClick, Qt::LeftButton, 2, true, true},
        {P::cpAllCellsLClick, Qt::LeftButton, 0, true, true},
        {P::cpAllCellsLClick, Qt::RightButton, 0, false, false},
    };
    TPopupMenu menu(form.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " button " << int(c.button) << " row " << c.row);
        // Each case clears the recorded popups and sets the menu and type again on stored 5.
        seams.Popups.clear();
        Col(5)->SetColumnPopup(&menu);
        Col(5)->SetColumnPopupType(c.type);
        std::vector<std::pair<int, int>> fired;
        grid->OnColumnPopup = [&](TObject*, int ACol, int ARow, TPopupMenu* m) {
            fired.emplace_back(ACol, ARow);
            EXPECT_EQ(m, &menu);
        };
        const TRect cell = grid->TCustomGrid::CellRect(3, c.row); // shown 3 is stored 5
        const TPoint at{cell.Left + 3, cell.Top + 3};
        // A full press and release through Simulate, rather than the hook used earlier.
        Simulate::MouseDown(grid, at, c.button);
        Simulate::MouseUp(grid, at, c.button);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
        // The event reports the shown column, 3, not the stored 5.
        if (c.fires && !fired.empty()) { EXPECT_EQ(fired[0], std::make_pair(3, c.row)) << "the shown column"; }
        ASSERT_EQ(seams.Popups.size(), c.pops ? 1u : 0u);
        if (c.pops) {
            // A shown menu sits at the pressed cell's bottom-left corner in screen coordinates.
            const TPoint corner = grid->ClientToScreen(TPoint{cell.Left, cell.Bottom});
            EXPECT_EQ(seams.Popups[0].X, corner.X);
            EXPECT_EQ(seams.Popups[0].Y, corner.Y);
        }
        grid->OnColumnPopup = nullptr;
    }
}

} // namespace

namespace {

// A fitted column makes room for the drop-down button of its own combo
// column, beside a hidden column whose item says otherwise.
TEST_F(ColumnGridTest, AutoSizeMakesRoomForTheShownColumnsComboButton)
{
    // With drop-down buttons always visible, fitting shown 2 adds room only when its own stored
    // column, stored 3, is a combo column.
    struct Case {
        bool hiddenCombo, shownCombo;
        int extra;
    } cases[] = {{false, false, 0}, {false, true, 16}, {true, false, 0}};
    SixColumns();
    grid->HideColumn(2);
    grid->ControlLook()->SetDropDownAlwaysVisible(true);
    // The plain width is measured first, with no combo on either stored 2 or stored 3.
    grid->AutoSizeCol(2);
    const int plain = grid->ColWidths(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hiddenCombo << c.shownCombo);
        // A combo editor on hidden stored 2 must not widen shown 2, which is stored 3.
        Col(2)->SetEditor(c.hiddenCombo ? TEditorType::edComboList : TEditorType::edNormal);
        Col(3)->SetEditor(c.shownCombo ? TEditorType::edComboList : TEditorType::edNormal);
        grid->AutoSizeCol(2); // shown 2 is stored 3
        // The case table expects 16 extra only for a combo on stored 3, and no change in the other
        // cases.
        EXPECT_EQ(grid->ColWidths(2) - plain, c.extra);
    }
}

} // namespace

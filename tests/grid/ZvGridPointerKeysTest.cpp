// The column grid's pointer and keys as a user drives them: Qt key and mouse
// events sent to a shown grid, most of them beside a hidden column so that a
// displayed column read as a stored one (or the other way) shows.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvGridSimpleEditors.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "grid/services/panels/ZvHeaderDragButton.h"
#include "grid/services/ZvHTMLHintWindow.h"

#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Real columns 0 to 6 with real column 1 hidden: displayed 0, 1, 2, 3, 4, 5
// show real 0, 2, 3, 4, 5, 6. One fixed row and one fixed column.
struct PointerKeys : GridOnForm<TZvColumnGrid> {
    std::vector<String> log;

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({520, 340}, {500, 300});
        grid->SetColCount(7);
        grid->SetRowCount(10);
        for (int c = 0; c < 7; ++c) grid->SetColWidths(c, 64);
        for (int r = 1; r < 10; ++r)
            for (int c = 0; c < 7; ++c) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        grid->HideColumn(1);
        form->Show();
        grid->SetFocus();
        Settle();
    }
    void TearDown() override { ClearKeyStates(); }
    // A grid that only browses: an editable column would turn editing back on at each cell.
    void BrowseOnly()
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i) grid->Columns()->Items(i)->SetReadOnly(true);
        grid->SetOptions(grid->Options() - goEditing);
    }

    void Settle() { QApplication::processEvents(); }
    void Note(const String& s) { log.push_back(s); }
    void Expect(const std::vector<String>& expected)
    {
        EXPECT_EQ(log, expected);
        log.clear();
    }
    // The centre of a displayed cell.
    TPoint At(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void RecordChanges()
    {
        grid->OnRowChanging = [this](TObject*, int o, int n, bool&) { Note(QStringLiteral("Row %1>%2").arg(o).arg(n)); };
        grid->OnColChanging = [this](TObject*, int o, int n, bool&) { Note(QStringLiteral("Col %1>%2").arg(o).arg(n)); };
        grid->OnCellChanging = [this](TObject*, int orow, int ocol, int nrow, int ncol, bool&) {
            Note(QStringLiteral("Cell %1,%2>%3,%4").arg(ocol).arg(orow).arg(ncol).arg(nrow));
        };
    }
    // The rows of the disjunct row selection.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> out;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
            if (grid->GetRowSelect(r)) out.push_back(r);
        return out;
    }
    // A click with a modifier key held, as the keyboard state shows it.
    void ClickWith(const TPoint& at, int vk, Qt::KeyboardModifiers mods)
    {
        SetKeyDown(vk, true);
        Simulate::MouseDown(grid, at, Qt::LeftButton, mods);
        Simulate::MouseUp(grid, at, Qt::LeftButton, mods);
        SetKeyDown(vk, false);
    }
};

} // namespace

// ---- Faults of displayed and real columns --------------------------------------------------------

TEST_F(PointerKeys, EnterAdvancesFromEveryCheckBoxColumnBesideAHiddenColumn)
{
    // Check boxes in real 3 and 4 (displayed 2 and 3): each is left by Enter.
    for (int r = 1; r < 10; ++r) {
        grid->AddCheckBox(3, r, false, false);
        grid->AddCheckBox(4, r, false, false);
    }
    grid->SetOptions(grid->Options() + goEditing);
    grid->Navigation()->SetAdvanceOnEnter(true);
    for (int start : {2, 3}) {
        SCOPED_TRACE(start);
        grid->GotoCell(start, 2);
        Simulate::Key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(grid->Col(), start + 1);
        EXPECT_EQ(grid->Row(), 2);
    }
}

TEST_F(PointerKeys, ACellButtonBesideAHiddenColumnIsPushedAndClickedInItsOwnCell)
{
    grid->AddButton(3, 2, 40, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
    grid->SetOptions(grid->Options() + goEditing);
    grid->OnButtonClick = [this](TObject*, int c, int r) { Note(QStringLiteral("Button %1,%2").arg(c).arg(r)); };
    Simulate::MouseDown(grid, At(2, 2));
    EXPECT_TRUE(grid->GetCellGraphic(3, 2)->CellBoolean()) << "drawn pushed while held";
    Simulate::MouseUp(grid, At(2, 2));
    EXPECT_FALSE(grid->GetCellGraphic(3, 2)->CellBoolean());
    Expect({"Button 2,2"});
    // Released off the button: drawn raised, no click.
    Simulate::MouseDown(grid, At(2, 2));
    Simulate::MouseUp(grid, At(4, 4));
    EXPECT_FALSE(grid->GetCellGraphic(3, 2)->CellBoolean());
    Expect({});
}

TEST_F(PointerKeys, AColumnSizedByDraggingTakesItsWidthOnlyWhenReleasedInsideTheGrid)
{
    grid->SetOptions(grid->Options() + goColSizing);
    struct Case {
        int releaseX;
        int width;
    };
    const int border = grid->CellRect(2, 0).Right;
    for (const Case& c : {Case{500 + 40, 64}, Case{border + 20, 84}}) {
        SCOPED_TRACE(c.releaseX);
        grid->SetColWidths(2, 64);
        const int y = grid->CellRect(2, 0).Top + 5;
        Simulate::MouseMove(grid, {border, y});
        Simulate::MouseDown(grid, {border, y});
        ASSERT_EQ(grid->GridState(), gsColSizing);
        Simulate::MouseMove(grid, {c.releaseX, y}, Qt::LeftButton);
        Simulate::MouseUp(grid, {c.releaseX, y});
        EXPECT_EQ(grid->ColWidths(2), c.width);
        EXPECT_EQ(grid->GridState(), gsNormal);
    }
}

// ---- Cell changes -----------------------------------------------------------------------------------

TEST_F(PointerKeys, ArrowKeysAskTheRowOrColumnThatChangesAndTheCellOnce)
{
    RecordChanges();
    grid->GotoCell(2, 2);
    log.clear();
    Simulate::Key(grid, Qt::Key_Down);
    Expect({"Row 2>3", "Cell 2,2>2,3"});
    Simulate::Key(grid, Qt::Key_Right);
    Expect({"Col 2>3", "Cell 2,3>3,3"});
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(PointerKeys, ARefusedCellChangeLeavesTheCursorAndSkipsOnSelectCell)
{
    grid->GotoCell(2, 2);
    int selects = 0;
    grid->OnSelectCell = [&](TObject*, int, int, bool&) { ++selects; };
    grid->OnCellChanging = [](TObject*, int, int, int, int, bool& allow) { allow = false; };
    Simulate::Click(grid, At(4, 5));
    Simulate::Key(grid, Qt::Key_Down);
    Simulate::Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(selects, 0);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 2, 2}));
}

TEST_F(PointerKeys, EnterAdvanceAsksOnCellChangingOnceAndTheRowOrColumnOnTheWay)
{
    grid->SetOptions(grid->Options() + goEditing);
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->GotoCell(5, 2);
    Simulate::Key(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    RecordChanges();
    // From the editor, at the row end, the advance goes to the next row's first column.
    Simulate::TypeIntoFocus(QStringLiteral("\r"));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 3);
    Expect({"Cell 5,2>1,3", "Col 5>1", "Row 2>3"});
}

// ---- Disjunct row selection at the press --------------------------------------------------------

TEST_F(PointerKeys, DisjunctRowsAPlainClickSelectsOneRowCtrlClickAddsAndRemoves)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    Simulate::Click(grid, At(2, 2));
    Simulate::Click(grid, At(2, 4));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{4}));
    ClickWith(At(3, 2), VK_CONTROL, Qt::ControlModifier);
    ClickWith(At(3, 6), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 4, 6}));
    ClickWith(At(3, 4), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 6}));
    Simulate::Click(grid, At(2, 7));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{7}));
}

// A merged area counts as one cell: real 3 and 4 of rows 3 and 4 merged show
// as displayed 2 and 3 beside the hidden column; every cell of it names the
// base cell (2, 3) to a plain or Ctrl click, while a Shift click stores the
// very cell clicked.
TEST_F(PointerKeys, DisjunctCellClicksOnAMergedCellTakeItsBaseCellAndShiftTheCellItself)
{
    grid->MouseActions()->SetDisjunctCellSelect(true);
    grid->MergeCells(3, 3, 2, 2);
    std::vector<String> offered;
    grid->OnSelectCell = [&](TObject*, int c, int r, bool&) { offered.push_back(QStringLiteral("%1,%2").arg(c).arg(r)); };
    const auto selected = [&] {
        std::vector<String> out;
        for (int i = 0; i < grid->SelectedCellsCount(); ++i) {
            const TGridCoord c = grid->SelectedCell(i);
            out.push_back(QStringLiteral("%1,%2").arg(c.X).arg(c.Y));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    Simulate::Click(grid, At(1, 2));
    Simulate::Click(grid, At(3, 4));
    EXPECT_EQ(selected(), std::vector<String>{"2,3"}) << "a plain click starts over from the base cell";
    ClickWith(At(4, 6), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<String>{"2,3", "4,6"}));
    offered.clear();
    ClickWith(At(3, 3), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(selected(), std::vector<String>{"4,6"}) << "Ctrl on any of its cells toggles the base cell off";
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(offered.back(), "2,3") << "OnSelectCell is asked for the base cell";
    ClickWith(At(2, 4), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<String>{"2,3", "4,6"})) << "and on again";
    // A Shift press starts the list over, and its release stores the cell clicked.
    ClickWith(At(3, 4), VK_SHIFT, Qt::ShiftModifier);
    EXPECT_EQ(selected(), std::vector<String>{"3,4"}) << "Shift stores the clicked cell itself";
}

// Rows merged in a column select and deselect together, from any of their
// cells, with Ctrl; Shift reaches from the selection before to the rows of
// the merged cell; a plain click on it selects its rows alone.
TEST_F(PointerKeys, DisjunctRowClicksOnAMergedCellTakeAllItsRows)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MergeCells(3, 5, 1, 2);   // displayed column 2, rows 5 and 6
    Simulate::Click(grid, At(4, 2));
    ASSERT_EQ(SelectedRows(), (std::vector<int>{2}));
    ClickWith(At(2, 6), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 5, 6})) << "Ctrl on the lower cell adds both rows";
    ClickWith(At(2, 6), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2})) << "and takes both away again";
    ClickWith(At(2, 5), VK_CONTROL, Qt::ControlModifier);
    ClickWith(At(2, 5), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2})) << "from the upper cell as well";
    Simulate::Click(grid, At(2, 6));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{5, 6})) << "a plain click picks its rows alone";
    Simulate::Click(grid, At(4, 3));
    ClickWith(At(2, 6), VK_SHIFT, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4, 5, 6})) << "Shift reaches over the whole merged cell";
}

// Columns merged in a row likewise: real 4 and 5 of row 3 show as displayed 3
// and 4, and a Ctrl click on either selects or deselects both columns.
TEST_F(PointerKeys, DisjunctColumnClicksOnAMergedCellTakeAllItsColumns)
{
    grid->MouseActions()->SetDisjunctColSelect(true);
    grid->MergeCells(4, 3, 2, 1);
    const auto selectedCols = [&] {
        std::vector<int> out;
        for (int c = grid->FixedCols(); c < grid->ColCount(); ++c)
            if (grid->GetColSelect(c)) out.push_back(c);
        return out;
    };
    Simulate::Click(grid, At(1, 5));
    ASSERT_EQ(selectedCols(), (std::vector<int>{1}));
    ClickWith(At(4, 3), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(selectedCols(), (std::vector<int>{1, 3, 4}));
    ClickWith(At(3, 3), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(selectedCols(), (std::vector<int>{1}));
}

// ---- Key down and key up ---------------------------------------------------------------------------

TEST_F(PointerKeys, CtrlDownAndUpCarryTheSelectedRowAlongButNotPastAnEdge)
{
    grid->Navigation()->SetCursorMoveRows(true);
    grid->GotoCell(2, 3);
    SetKeyDown(VK_CONTROL, true);
    Simulate::Key(grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->GetCellEx(0, 4), "0:3") << "the row moved with the cursor";
    EXPECT_EQ(grid->GetCellEx(0, 3), "0:4");
    Simulate::Key(grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->GetCellEx(0, 3), "0:3");
    // At the first data row Ctrl+Up leaves rows and cursor alone.
    grid->GotoCell(2, 1);
    Simulate::Key(grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->GetCellEx(0, 1), "0:1");
    // A block of rows travels whole and stays selected over the data columns.
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelection(TGridRect{2, 5, 3, 6});
    Simulate::Key(grid, Qt::Key_Down, Qt::ControlModifier);
    SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(grid->GetCellEx(0, 6), "0:5");
    EXPECT_EQ(grid->GetCellEx(0, 7), "0:6");
    EXPECT_EQ(grid->GetCellEx(0, 5), "0:7");
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 6, 5, 7}));
}

TEST_F(PointerKeys, CursorAdvanceWrapsAtTheEdgesLoopingOrSnaking)
{
    struct Case {
        TCursorAdvance mode;
        int key, fromCol, fromRow, toCol, toRow;
    };
    const Case cases[] = {
        {TCursorAdvance::caLoop, Qt::Key_Left, 1, 4, 5, 4},   {TCursorAdvance::caSnake, Qt::Key_Left, 1, 4, 5, 3},
        {TCursorAdvance::caSnake, Qt::Key_Left, 1, 1, 5, 1},  {TCursorAdvance::caLoop, Qt::Key_Right, 5, 4, 1, 4},
        {TCursorAdvance::caSnake, Qt::Key_Right, 5, 4, 1, 5}, {TCursorAdvance::caLoop, Qt::Key_Up, 3, 1, 3, 9},
        {TCursorAdvance::caSnake, Qt::Key_Up, 3, 1, 2, 9},    {TCursorAdvance::caLoop, Qt::Key_Down, 3, 9, 3, 1},
        {TCursorAdvance::caSnake, Qt::Key_Down, 3, 9, 4, 1},  {TCursorAdvance::caDefault, Qt::Key_Left, 1, 4, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 key %2 from %3,%4").arg(int(c.mode)).arg(c.key).arg(c.fromCol).arg(c.fromRow).toStdString());
        grid->Navigation()->SetCursorAdvance(c.mode);
        grid->GotoCell(c.fromCol, c.fromRow);
        Simulate::Key(grid, c.key);
        EXPECT_EQ(grid->Col(), c.toCol);
        EXPECT_EQ(grid->Row(), c.toRow);
    }
}

TEST_F(PointerKeys, UpAndDownStepOverDisabledRows)
{
    grid->SetRowEnabled(3, false);
    grid->SetRowEnabled(4, false);
    grid->GotoCell(2, 2);
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 5);
    Simulate::Key(grid, Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 2);
    grid->Navigation()->SetSkipDisabledRows(false);
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
}

// Typed characters go to the lookup only while the grid does not edit.
TEST_F(PointerKeys, NavigationKeysButHomeClearTheIncrementalLookup)
{
    BrowseOnly();
    for (int key : {Qt::Key_End, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete}) {
        SCOPED_TRACE(key);
        grid->Navigation()->SetAutoGotoWhenSorted(true);
        grid->Navigation()->SetAutoGotoIncremental(true);
        grid->GotoCell(1, 2);
        Simulate::Type(grid, QStringLiteral("2"));
        ASSERT_EQ(grid->IncrSearchText(), "2");
        Simulate::Key(grid, key);
        EXPECT_EQ(grid->IncrSearchText(), "");
    }
    Simulate::Type(grid, QStringLiteral("2"));
    Simulate::Key(grid, Qt::Key_Home);
    EXPECT_EQ(grid->IncrSearchText(), "2");
}

TEST_F(PointerKeys, SpaceTakesTheCurrentCellIntoTheDisjunctSelectionAndCtrlSpaceToggles)
{
    BrowseOnly();
    grid->MouseActions()->SetDisjunctCellSelect(true);
    grid->GotoCell(2, 2);
    Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    grid->GotoCell(4, 5);
    SetKeyDown(VK_CONTROL, true);
    Simulate::Key(grid, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    EXPECT_TRUE(grid->GetSelectedCells(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(4, 5));
    Simulate::Key(grid, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    SetKeyDown(VK_CONTROL, false);
    EXPECT_FALSE(grid->GetSelectedCells(4, 5));
    // A plain Space starts over; a refusing OnSelectCell leaves the list.
    Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(grid->GetSelectedCells(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(4, 5));
    grid->OnSelectCell = [](TObject*, int, int, bool& can) { can = false; };
    grid->GotoCell(3, 3);
    grid->OnSelectCell = [](TObject*, int, int, bool& can) { can = false; };
    Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(grid->GetSelectedCells(3, 3));
    EXPECT_TRUE(grid->GetSelectedCells(4, 5));
}

// ---- Mouse up ----------------------------------------------------------------------------------------

TEST_F(PointerKeys, DisjunctCellClicksStartOverAddOrToggleAndAskOnSelectCell)
{
    grid->MouseActions()->SetDisjunctCellSelect(true);
    Simulate::Click(grid, At(2, 2));
    ClickWith(At(4, 4), VK_CONTROL, Qt::ControlModifier);
    EXPECT_TRUE(grid->GetSelectedCells(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(4, 4));
    ClickWith(At(4, 4), VK_CONTROL, Qt::ControlModifier);
    EXPECT_FALSE(grid->GetSelectedCells(4, 4));
    Simulate::Click(grid, At(3, 6));
    EXPECT_FALSE(grid->GetSelectedCells(2, 2));
    EXPECT_TRUE(grid->GetSelectedCells(3, 6));
    EXPECT_EQ(grid->SelectedCellsCount(), 1);
    int asked = 0;
    grid->OnSelectCell = [&](TObject*, int c, int r, bool& can) {
        ++asked;
        can = !(c == 5 && r == 7);
    };
    ClickWith(At(5, 7), VK_CONTROL, Qt::ControlModifier);
    EXPECT_FALSE(grid->GetSelectedCells(5, 7));
    EXPECT_GT(asked, 0);
}

TEST_F(PointerKeys, AReleaseReportsTheSelectionEvenWhenTheClickLeftItAsItWas)
{
    std::vector<TGridRect> reports;
    grid->OnSelectionChanged = [&](TObject*, int l, int t, int r, int b) { reports.push_back({l, t, r, b}); };
    grid->GotoCell(2, 2);
    reports.clear();
    Simulate::Click(grid, At(2, 2));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (TGridRect{2, 2, 2, 2}));
    reports.clear();
    Simulate::Click(grid, At(3, 4));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (TGridRect{3, 4, 3, 4}));
}

TEST_F(PointerKeys, TheHeaderFilterButtonOpensTheColumnsListUnderItAndAnotherClickClosesIt)
{
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("low=<10"));
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("in range"));
    TFilterData* cond = grid->Filter()->Add();
    cond->SetColumn(3);
    cond->SetCondition(QStringLiteral("\"in range\""));
    grid->SetFilterDropDownCheck(true);
    const TRect header = grid->CellRect(2, 0);
    // The button: the cell's rightmost 16 pixels, not its last 3, the top 19.
    Simulate::Click(grid, {header.Right - 10, header.Top + 5});
    EXPECT_EQ(grid->FilterListColumn(), 3);
    ASSERT_EQ(grid->FilterListItems().Count(), 2);
    EXPECT_EQ(grid->FilterListItems().Strings(0), "low");
    EXPECT_EQ(grid->FilterListItems().Strings(1), "in range");
    EXPECT_FALSE(grid->FilterListTicked(0));
    EXPECT_TRUE(grid->FilterListTicked(1));
    const TRect list = grid->FilterListBounds();
    EXPECT_EQ(list.Left, header.Right - 16);
    EXPECT_EQ(list.Top, header.Top + 16);
    Simulate::Click(grid, At(4, 4));
    EXPECT_EQ(grid->FilterListColumn(), -1);
    // A column without a filter list opens nothing; nor does the last 3 pixels.
    const TRect other = grid->CellRect(3, 0);
    Simulate::Click(grid, {other.Right - 10, other.Top + 5});
    EXPECT_EQ(grid->FilterListColumn(), -1);
    Simulate::Click(grid, {header.Right - 2, header.Top + 5});
    EXPECT_EQ(grid->FilterListColumn(), -1);
}

TEST_F(PointerKeys, APlainFilterListStartsOnItsFirstEntrySizedByItsOwnRowsAndEnterPicksIt)
{
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("low=<10"));
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("high=>90"));
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("mid"));
    grid->Columns()->Items(3)->SetFilterCaseSensitive(true);
    grid->SetAutoFilterDisplay(true);
    grid->FilterDropDown()->SetAutoSize(true);
    std::vector<String> chosen;
    grid->OnFilterSelect = [&](TObject*, int col, int index, const String& display, String& condition) {
        chosen.push_back(QStringLiteral("%1 %2 %3 %4").arg(col).arg(index).arg(display, condition));
    };
    const TRect header = grid->CellRect(2, 0);
    Simulate::Click(grid, {header.Right - 10, header.Top + 5});
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list && list->Visible());
    EXPECT_EQ(list->ItemIndex(), 0);
    // Three of the list's own rows and its edge above and below.
    EXPECT_EQ(list->Height(), 3 * list->ItemHeight() + 4);
    EXPECT_EQ(grid->FilterListBounds().Height(), list->Height());
    Simulate::Key(list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(list->Visible());
    TFilterData* picked = nullptr;
    for (int i = 0; i < grid->Filter()->Count(); ++i)
        if (grid->Filter()->Items(i)->Column() == 3) picked = grid->Filter()->Items(i);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->Condition(), "<10");
    EXPECT_TRUE(picked->CaseSensitive());
    EXPECT_EQ(chosen, (std::vector<String>{QStringLiteral("3 0 low <10")}));
    EXPECT_EQ(grid->Columns()->Items(3)->Header(), "low");
    EXPECT_EQ(grid->FilterListColumn(), -1);
    // A second click on the open list's own button closes it instead of opening it again.
    Simulate::Click(grid, {header.Right - 10, header.Top + 5});
    ASSERT_TRUE(list->Visible());
    Simulate::Click(grid, {header.Right - 10, header.Top + 5});
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(grid->FilterListColumn(), -1);
}

// ---- Mouse down -------------------------------------------------------------------------------------

TEST_F(PointerKeys, TheFixedDropDownButtonAsksItsHandlerAndPopsTheMenuUnderTheCell)
{
    TPopupMenu menu(form.get());
    grid->ControlLook()->SetFixedDropDownButton(true);
    grid->SetHoverFixedCells(THoverFixedCells::hfAll);
    std::vector<TPoint> asked;
    grid->OnFixedDropDownClick = [&](TObject*, int col, int row, TPopupMenu*& m, bool& keep) {
        asked.push_back(TPoint{col, row});
        m = &menu;
        keep = false;
    };
    const TRect header = grid->CellRect(3, 0);
    Simulate::Click(grid, {header.Right - 8, header.Top + 5});
    EXPECT_EQ(asked, (std::vector<TPoint>{TPoint{3, 0}}));
    ASSERT_EQ(seams.Popups.size(), 1u);
    EXPECT_EQ(seams.Popups[0].Menu, &menu);
    const TPoint expected = grid->ClientToScreen(TPoint{header.Right - 16, header.Bottom});
    EXPECT_EQ(seams.Popups[0].X, expected.X);
    EXPECT_EQ(seams.Popups[0].Y, expected.Y);
    // Left of the button the press is an ordinary header click.
    Simulate::Click(grid, {header.Left + 8, header.Top + 5});
    EXPECT_EQ(asked.size(), 1u);
    // A fixed column's button tells its row too.
    const TRect rowHeader = grid->CellRect(0, 4);
    Simulate::Click(grid, {rowHeader.Right - 8, rowHeader.Top + 5});
    EXPECT_EQ(asked, (std::vector<TPoint>{TPoint{3, 0}, TPoint{0, 4}}));
}

TEST_F(PointerKeys, ALeftClickEditsAFixedCellKeepingClearOfTheSizingBorders)
{
    grid->MouseActions()->SetFixedRowsEdit(TGridFixedCellEdit::fceLeftClick);
    grid->SetOptions(grid->Options() + goColSizing);
    const TRect header = grid->CellRect(3, 0);
    Simulate::Click(grid, {header.Right - 3, header.Top + 5});
    ASSERT_TRUE(grid->TransEdit());
    EXPECT_FALSE(grid->TransEdit()->Visible()) << "too near the border";
    Simulate::Click(grid, {(header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2});
    EXPECT_TRUE(grid->TransEdit()->Visible());
}

// ---- Mouse move and leave ----------------------------------------------------------------------------

TEST_F(PointerKeys, HoverFollowsTheRowAndLeavingClearsIt)
{
    grid->SetHoverRow(true);
    Simulate::MouseMove(grid, At(3, 4));
    EXPECT_EQ(grid->HoverRowIdx(), 4);
    Simulate::MouseMove(grid, At(2, 6));
    EXPECT_EQ(grid->HoverRowIdx(), 6);
    Simulate::Leave(grid);
    EXPECT_EQ(grid->HoverRowIdx(), -1);
}

TEST_F(PointerKeys, DraggingDownTheRowHeadersSelectsWholeRows)
{
    grid->MouseActions()->SetRowSelect(true);
    Simulate::MouseMove(grid, At(0, 2));
    Simulate::MouseDown(grid, At(0, 2));
    Simulate::MouseMove(grid, At(0, 5), Qt::LeftButton);
    Simulate::MouseUp(grid, At(0, 5));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 5, 5}));
}

TEST_F(PointerKeys, SizingAColumnReportsItsWidthAndShowsTheHint)
{
    grid->SetOptions(grid->Options() + goColSizing);
    grid->SetHintShowSizing(true);
    std::vector<int> widths;
    grid->OnColumnSizing = [&](TObject*, int c, int w) {
        if (c == 2) widths.push_back(w);
    };
    const int border = grid->CellRect(2, 0).Right;
    const int y = 5;
    Simulate::MouseMove(grid, {border, y});
    Simulate::MouseDown(grid, {border, y});
    Simulate::MouseMove(grid, {border + 10, y}, Qt::LeftButton);
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.back(), 74);
    ASSERT_TRUE(grid->ScrollHintWindow());
    EXPECT_TRUE(grid->ScrollHintWindow()->Visible());
    EXPECT_EQ(grid->ScrollHintWindow()->Caption(), "cw=<b>74</b>");
    Simulate::MouseUp(grid, {border + 10, y});
    EXPECT_EQ(grid->ColWidths(2), 74);
    EXPECT_FALSE(grid->ScrollHintWindow()->Visible());
}

// The hint sits on the sized cell's top-left corner and names the size the
// column or row gets at the release, wherever on the border the press fell,
// with the view scrolled, and from either side of the last column's border.
TEST_F(PointerKeys, TheSizingHintNamesTheSizeTheReleaseGivesAtTheSizedCell)
{
    grid->SetOptions(grid->Options() + goColSizing + goRowSizing);
    grid->SetHintShowSizing(true);
    struct Case {
        const char* name;
        bool column;
        int index;      // displayed column or row whose right or bottom border is pressed
        int offset;     // press position from the border's last pixel
        int moveBy;
        int leftCol;
    } cases[] = {
        {"column, on its border", true, 2, 0, 10, 1},
        {"column, a pixel inside", true, 2, -1, 7, 1},
        {"column, just past", true, 3, 1, -12, 1},
        {"column, scrolled view", true, 4, 0, 9, 2},
        {"last column, past its border", true, 5, 2, 15, 1},
        {"row, on its border", false, 3, 0, 8, 1},
        {"row, just past", false, 5, 1, -6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < grid->ColCount(); ++i) grid->SetColWidths(i, 64);
        for (int i = 0; i < grid->RowCount(); ++i) grid->SetRowHeights(i, grid->DefaultRowHeight());
        grid->SetLeftCol(c.leftCol);
        Settle();
        std::vector<int> reported;
        grid->OnColumnSizing = [&](TObject*, int i, int w) {
            if (c.column && i == c.index) reported.push_back(w);
        };
        grid->OnRowSizing = [&](TObject*, int i, int h) {
            if (!c.column && i == c.index) reported.push_back(h);
        };
        const TRect sized = c.column ? grid->CellRect(c.index, 0) : grid->CellRect(0, c.index);
        const TPoint press = c.column ? TPoint{sized.Right - 1 + c.offset + 1, 5}
                                      : TPoint{10, sized.Bottom - 1 + c.offset + 1};
        const TPoint to = c.column ? TPoint{press.X + c.moveBy, press.Y} : TPoint{press.X, press.Y + c.moveBy};
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        ASSERT_EQ(grid->GridState(), c.column ? gsColSizing : gsRowSizing);
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        ASSERT_TRUE(grid->ScrollHintWindow());
        ASSERT_TRUE(grid->ScrollHintWindow()->Visible());
        const String caption = grid->ScrollHintWindow()->Caption();
        const TRect at = grid->ScrollHintWindow()->BoundsRect();
        Simulate::MouseUp(grid, to);
        const int size = c.column ? grid->ColWidths(c.index) : grid->RowHeights(c.index);
        EXPECT_NE(size, c.column ? 64 : grid->DefaultRowHeight()) << "the border moved";
        EXPECT_EQ(caption, QStringLiteral("%1=<b>%2</b>").arg(c.column ? "cw" : "rh").arg(size));
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), size);
        const TPoint corner = grid->ClientToScreen(TPoint{sized.Left, sized.Top});
        EXPECT_EQ((TPoint{at.Left, at.Top}), corner);
        grid->OnColumnSizing = nullptr;
        grid->OnRowSizing = nullptr;
    }
}

TEST_F(PointerKeys, AFixedColumnIsSizedByItsRightBorder)
{
    grid->MouseActions()->SetSizeFixedCol(true);
    int ended = -1;
    grid->OnEndColumnSize = [&](TObject*, int c) { ended = c; };
    const int border = grid->ColWidths(0);
    // Three pixels off is not on the border.
    Simulate::MouseMove(grid, {border + 3, At(0, 3).Y});
    Simulate::MouseDown(grid, {border + 3, At(0, 3).Y});
    Simulate::MouseUp(grid, {border + 3, At(0, 3).Y});
    EXPECT_EQ(ended, -1);
    Simulate::MouseMove(grid, {border + 2, At(0, 3).Y});
    Simulate::MouseDown(grid, {border + 2, At(0, 3).Y});
    Simulate::MouseMove(grid, {border + 30, At(0, 3).Y}, Qt::LeftButton);
    // The dotted line follows the pointer, inverting what lies under it, and goes with the release.
    auto inverted = [this](int x) {
        const QImage img = grid->PaintToImage();
        int count = 0;
        for (int y = 0; y < img.height(); ++y) count += img.pixelColor(x, y) != img.pixelColor(x + 3, y);
        return count;
    };
    EXPECT_GT(inverted(border + 30), grid->Height() / 4);
    Simulate::MouseMove(grid, {border + 40, At(0, 3).Y}, Qt::LeftButton);
    EXPECT_GT(inverted(border + 40), grid->Height() / 4);
    EXPECT_LT(inverted(border + 30), grid->Height() / 8);
    Simulate::MouseMove(grid, {border + 30, At(0, 3).Y}, Qt::LeftButton);
    Simulate::MouseUp(grid, {border + 30, At(0, 3).Y});
    EXPECT_LT(inverted(border + 40), grid->Height() / 8);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(grid->ColWidths(0), border + 30);
}

TEST_F(PointerKeys, AnchorsReportEnteringAndLeaving)
{
    grid->SetCellEx(3, 3, QStringLiteral("<a href=\"x\">link</a> and more text"));
    grid->SetColWidths(2, 200);
    const TRect r = grid->CellRect(2, 3);
    grid->OnAnchorEnter = [this](TObject*, int row, int col, const String& a) {
        Note(QStringLiteral("Enter %1,%2 %3").arg(col).arg(row).arg(a));
    };
    grid->OnAnchorExit = [this](TObject*, int row, int col, const String& a) {
        Note(QStringLiteral("Exit %1,%2 [%3]").arg(col).arg(row).arg(a));
    };
    Simulate::MouseMove(grid, {r.Left + 6, (r.Top + r.Bottom) / 2});
    Simulate::MouseMove(grid, {r.Left + 8, (r.Top + r.Bottom) / 2});
    Simulate::MouseMove(grid, {r.Left + 150, (r.Top + r.Bottom) / 2});
    Expect({"Enter 2,3 x", "Exit 2,3 []"});
}

// ---- Press rules ---------------------------------------------------------------------------------

TEST_F(PointerKeys, ARightClickOnOneOfSeveralSelectedRowsKeepsThemForThePopUp)
{
    TPopupMenu menu(form.get());
    grid->SetPopupMenu(&menu);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->SetSelectOnRightClick(true);
    Simulate::Click(grid, At(2, 2));
    ClickWith(At(2, 5), VK_CONTROL, Qt::ControlModifier);
    ASSERT_TRUE(grid->GetRowSelect(2) && grid->GetRowSelect(5));
    Simulate::MouseDown(grid, At(3, 5), Qt::RightButton);
    Simulate::MouseUp(grid, At(3, 5), Qt::RightButton);
    EXPECT_TRUE(grid->GetRowSelect(2));
    EXPECT_TRUE(grid->GetRowSelect(5));
    // On a row outside the selection only that row stays.
    Simulate::MouseDown(grid, At(3, 7), Qt::RightButton);
    Simulate::MouseUp(grid, At(3, 7), Qt::RightButton);
    EXPECT_FALSE(grid->GetRowSelect(2));
    EXPECT_FALSE(grid->GetRowSelect(5));
    EXPECT_TRUE(grid->GetRowSelect(7));
}

// ---- Press and release with the less common mouse settings ---------------------------------------

TEST_F(PointerKeys, AHeaderBorderSizesTheColumnInsteadOfSelectingIt)
{
    grid->MouseActions()->SetColSelect(true);
    grid->SetOptions(grid->Options() + goColSizing + goRangeSelect);
    grid->GotoCell(1, 3);
    const int border = grid->CellRect(2, 0).Right;
    Simulate::MouseMove(grid, {border, 5});
    Simulate::MouseDown(grid, {border, 5});
    Simulate::MouseMove(grid, {border + 10, 5}, Qt::LeftButton);
    Simulate::MouseUp(grid, {border + 10, 5});
    EXPECT_EQ(grid->ColWidths(2), 74);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 3, 1, 3}));
    // Inside the header cell the press takes the whole column.
    Simulate::MouseMove(grid, At(3, 0));
    Simulate::MouseDown(grid, At(3, 0));
    Simulate::MouseUp(grid, At(3, 0));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 1, 3, 9}));
}

TEST_F(PointerKeys, AColumnMoveRefusedWhileDraggingLeavesTheColumnsAsTheyWere)
{
    grid->SetOptions(grid->Options() + goColMoving);
    grid->OnColumnMoving = [](TObject*, int, bool& allow) { allow = false; };
    const String moved = grid->Cells(2, 1), target = grid->Cells(4, 1);
    Simulate::MouseMove(grid, At(2, 0));
    Simulate::MouseDown(grid, At(2, 0));
    Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
    Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, At(4, 0));
    EXPECT_EQ(grid->Cells(2, 1), moved);
    EXPECT_EQ(grid->Cells(4, 1), target);
    EXPECT_EQ(grid->GridState(), gsNormal);
}

TEST_F(PointerKeys, TabAcrossARowEndAsksEachChangeOnceAndARefusalKeepsTheCursor)
{
    grid->SetOptions(grid->Options() + goTabs);
    RecordChanges();
    // From the last column, and from a column whose right neighbours are no Tab stops.
    struct Case {
        int fromCol;
        bool lastStopRefused;
    };
    for (const Case& c : {Case{5, false}, Case{3, true}}) {
        SCOPED_TRACE(c.fromCol);
        grid->OnSelectCell = [&](TObject*, int col, int, bool& can) {
            if (c.lastStopRefused && col > 3) can = false;
        };
        grid->GotoCell(c.fromCol, 2);
        log.clear();
        Simulate::Key(grid, Qt::Key_Tab);
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 3);
        Expect({"Row 2>3", QStringLiteral("Cell %1,2>1,3").arg(c.fromCol), QStringLiteral("Col %1>1").arg(c.fromCol)});
        grid->OnSelectCell = nullptr;
    }
    Simulate::Key(grid, Qt::Key_Tab);
    Expect({"Col 1>2", "Cell 1,3>2,3"});
    // Refused, the wrap leaves the cursor on the row end.
    grid->GotoCell(5, 4);
    grid->OnCellChanging = [](TObject*, int, int, int, int, bool& allow) { allow = false; };
    Simulate::Key(grid, Qt::Key_Tab);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(PointerKeys, APressOnThePartlyShownRowScrollsItInUnlessTheMouseActionsSayNot)
{
    BrowseOnly();
    grid->SetRowCount(40);
    grid->SetOptions(grid->Options() + goRangeSelect);
    struct Case {
        const char* name;
        bool noScroll, noRange;
        bool scrolled, selecting;
    };
    for (const Case& c : {Case{"default", false, false, true, true}, Case{"no scroll", true, false, false, false},
                          Case{"no range", false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        grid->MouseActions()->SetNoScrollOnPartialRow(c.noScroll);
        grid->MouseActions()->SetNoAutoRangeScroll(c.noRange);
        grid->SetTopRow(1);
        grid->GotoCell(2, 2);
        const int partial = grid->TopRow() + grid->VisibleRowCount();
        const TRect r = grid->CellRect(2, partial);
        ASSERT_GT(r.Bottom, r.Top);
        const TPoint at{(r.Left + r.Right) / 2, r.Top + 2};
        Simulate::MouseMove(grid, at);
        Simulate::MouseDown(grid, at);
        EXPECT_EQ(grid->TopRow() != 1, c.scrolled);
        EXPECT_EQ(grid->GridState() == gsSelecting, c.selecting);
        Simulate::MouseUp(grid, at);
        EXPECT_EQ(grid->GridState(), gsNormal);
    }
}

TEST_F(PointerKeys, DisjunctRowsWithDragAndDropAClickWithoutDragPicksRowsAsWithout)
{
    BrowseOnly();
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->DragDropSettings()->SetOleDropSource(true);
    for (int r : {2, 4, 6}) grid->SetRowSelect(r, true);
    grid->GotoCell(3, 6);
    std::vector<TShiftState> ups;
    grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState s, int, int) { ups.push_back(s); };
    // Ctrl on the selected cell that could have been dragged: its row goes out.
    ClickWith(At(3, 6), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 4}));
    ASSERT_FALSE(ups.empty());
    EXPECT_TRUE(ups.back().Contains(ssCtrl));
    // A plain click there starts over from its row.
    grid->GotoCell(3, 4);
    Simulate::Click(grid, At(3, 4));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{4}));
}

TEST_F(PointerKeys, ADoubleClickOnACellButtonBesideAHiddenColumnIsIgnored)
{
    // Real column 3 shows as displayed column 2.
    grid->AddButton(3, 2, 40, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
    grid->SetOptions(grid->Options() + goEditing);
    int doubles = 0;
    grid->OnDblClick = [&](TObject*) { ++doubles; };
    grid->OnDblClickCell = [&](TObject*, int, int) { ++doubles; };
    Simulate::DoubleClick(grid, At(2, 2));
    EXPECT_EQ(doubles, 0);
    // Beside the button the double click is the grid's.
    Simulate::DoubleClick(grid, At(4, 4));
    EXPECT_EQ(doubles, 2);
}

TEST_F(PointerKeys, TheFilterButtonOfAHeaderBesideAHiddenColumnOpensTheListWithoutSorting)
{
    grid->SortSettings()->SetShow(true);
    grid->Columns()->Items(3)->Filter()->Add(QStringLiteral("low"));
    int sorts = 0;
    grid->OnClickSort = [&](TObject*, int) { ++sorts; };
    const TRect header = grid->CellRect(2, 0);
    Simulate::Click(grid, {header.Right - 10, header.Top + 5});
    EXPECT_EQ(grid->FilterListColumn(), 3);
    EXPECT_EQ(sorts, 0);
    // The rest of the header sorts.
    Simulate::Click(grid, At(3, 0));
    EXPECT_EQ(sorts, 1);
}

// ---- Press and release: the drag, the sizing candidate and the sort columns ----------------------
TEST_F(PointerKeys, ARefusedDragGoesOnAsARangeSelectionFromThePressedCell)
{
    BrowseOnly();
    grid->DragDropSettings()->SetOleDropSource(true);
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelection({2, 2, 3, 3});
    int asked = 0;
    grid->OnOleDrag = [&](TObject*, int, int, const String&, bool& allow) { ++asked; allow = false; };
    Simulate::MouseMove(grid, At(3, 3));
    Simulate::MouseDown(grid, At(3, 3));
    Simulate::MouseMove(grid, At(4, 4), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->GridState(), gsSelecting);
    Simulate::MouseMove(grid, At(5, 5), Qt::LeftButton);
    const TGridRect s = grid->Selection();
    EXPECT_EQ((std::vector<int>{s.Left, s.Top, s.Right, s.Bottom}), (std::vector<int>{3, 3, 5, 5}));
    Simulate::MouseUp(grid, At(5, 5));
    const TGridRect e = grid->Selection();
    EXPECT_EQ((std::vector<int>{e.Left, e.Top, e.Right, e.Bottom}), (std::vector<int>{3, 3, 5, 5}));
    EXPECT_EQ(grid->GridState(), gsNormal);
}

// The press on a header border remembers the column left of the point, on
// either side of the border, so that scaling the other columns starts from
// the sized column's width at the press.
TEST_F(PointerKeys, AllColumnSizeScalesByTheColumnLeftOfTheHeaderBorder)
{
    grid->SetOptions(grid->Options() + goColSizing);
    grid->MouseActions()->SetAllColumnSize(true);
    for (int dx : {-2, 2}) {
        SCOPED_TRACE(dx);
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 64);
        grid->SetColWidths(2, 80);
        grid->SetColWidths(3, 40);
        const int border = grid->CellRect(2, 0).Right;
        const int y = 5;
        Simulate::MouseMove(grid, {border + dx, y});
        Simulate::MouseDown(grid, {border + dx, y});
        Simulate::MouseMove(grid, {border + dx + 20, y}, Qt::LeftButton);
        Simulate::MouseUp(grid, {border + dx + 20, y});
        EXPECT_EQ(grid->ColWidths(2), 100);
        EXPECT_EQ(grid->ColWidths(4), 80);
        EXPECT_EQ(grid->ColWidths(3), 50);
    }
}

// The sort column is a displayed one, the sort indexes name stored columns:
// a header click beside a hidden column sorts the column it shows, and both
// follow a moved column, also across the hidden one.
TEST_F(PointerKeys, HeaderSortBesideAHiddenColumnAndTheSortColumnsFollowAMove)
{
    BrowseOnly();
    grid->SortSettings()->SetShow(true);
    // Real column 4 (displayed 3) holds letters that run against the rows.
    for (int r = 1; r < 10; ++r) grid->SetCellEx(4, r, QString(QChar(u'a' + (10 - r))));
    struct Case {
        bool indexed;
        int clicked;       // displayed header column
        int moveFrom, moveTo;
        int columnAfter;   // displayed
        int indexAfter;    // stored, when indexed
    };
    const Case cases[] = {
        {false, 3, 3, 5, 5, -1},
        {false, 3, 1, 4, 2, -1},
        {true, 3, 3, 5, 5, 6},
        {true, 1, 1, 0, 0, 0}, // moves across the hidden column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.indexed << " " << c.clicked << " " << c.moveFrom << ">" << c.moveTo);
        grid->SortSettings()->SetIndexShow(c.indexed);
        grid->SortSettings()->SetColumn(-1);
        grid->SortIndexes()->Clear();
        int asked = -1, reported = -2;
        grid->OnCanSort = [&](TObject*, int col, bool&) { asked = col; };
        grid->OnClickSort = [&](TObject*, int col) { reported = col; };
        Simulate::Click(grid, At(c.clicked, 0));
        EXPECT_EQ(asked, c.clicked);
        EXPECT_EQ(grid->SortSettings()->Column(), c.clicked);
        EXPECT_EQ(reported, c.clicked);
        if (c.clicked == 3) { EXPECT_EQ(grid->GetCellEx(4, 1), "b"); }
        if (c.indexed) {
            ASSERT_EQ(grid->SortIndexes()->Count(), 1);
            EXPECT_EQ(grid->SortIndexes()->SortColumns(0), grid->RealColIndex(c.clicked));
        }
        grid->MoveColumn(c.moveFrom, c.moveTo);
        EXPECT_EQ(grid->SortSettings()->Column(), c.columnAfter);
        if (c.indexed) { EXPECT_EQ(grid->SortIndexes()->SortColumns(0), c.indexAfter); }
        grid->MoveColumn(c.moveTo, c.moveFrom);
        EXPECT_EQ(grid->SortSettings()->Column(), c.clicked);
        for (int r = 1; r < 10; ++r) grid->SetCellEx(4, r, QString(QChar(u'a' + (10 - r))));
    }
}

namespace {
// A grid that lets the user pick a cell, as a descendant does.
class TCellPicker : public TZvColumnGrid {
public:
    using TZvColumnGrid::TZvColumnGrid;
    std::vector<TGridCoord> picked;
    void CellClickHook(int ACol, int ARow) override { picked.push_back({ACol, ARow}); }
};
} // namespace

TEST_F(PointerKeys, InCellSelectorModeAPressHandsItsCellOverAndRunsNoPressRule)
{
    auto* picker = new TCellPicker(form.get());
    picker->SetParent(form.get());
    picker->SetBounds(0, 0, 400, 200);
    picker->SetColCount(5);
    picker->SetRowCount(5);
    picker->BringToFront();
    int clicks = 0;
    picker->OnClickCell = [&](TObject*, int, int) { ++clicks; };
    picker->SetCellSelectorMode(true);
    const TRect r = picker->CellRect(3, 2);
    const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    Simulate::Click(picker, at);
    ASSERT_EQ(picker->picked.size(), 1u);
    EXPECT_EQ(picker->picked[0], (TGridCoord{3, 2}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(picker->Col(), 1);
    picker->SetCellSelectorMode(false);
    Simulate::Click(picker, at);
    EXPECT_EQ(picker->picked.size(), 1u);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picker->Col(), 3);
}

// The row check boxes of column 0 under HotmailRowSelect pick rows without
// editing; the header's check box picks them all; a row taken out stays out
// when the focus leaves.
TEST_F(PointerKeys, HotmailRowCheckBoxesPickRowsAndTheHeaderPicksAll)
{
    BrowseOnly();
    grid->MouseActions()->SetHotmailRowSelect(true);
    for (int r = 0; r < grid->RowCount(); ++r) grid->AddCheckBox(0, r, false, false);
    auto box = [&](int row) {
        const TRect r = grid->CellRect(0, row);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (grid->IsInCheckBox(0, row, x, y)) return TPoint{x + 2, y + 2};
        ADD_FAILURE() << "no check box in row " << row;
        return TPoint{r.Left, r.Top};
    };
    Simulate::Click(grid, box(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
    Simulate::Click(grid, box(5));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 5}));
    Simulate::Click(grid, box(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{5}));
    // A click into the rows starts over from the clicked row.
    Simulate::Click(grid, At(2, 7));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{7}));
    int boxClicks = 0;
    grid->OnCheckBoxClick = [&](TObject*, int, int, bool st) {
        ++boxClicks;
        EXPECT_TRUE(st);
    };
    Simulate::Click(grid, box(0));
    EXPECT_EQ(boxClicks, 1);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    bool all = false;
    EXPECT_TRUE(grid->GetCheckBoxState(0, 0, all) && all);
    // Again: none.
    grid->OnCheckBoxClick = nullptr;
    Simulate::Click(grid, box(0));
    EXPECT_EQ(SelectedRows(), std::vector<int>{});
}

TEST_F(PointerKeys, ARowTakenOutOfTheDisjunctSelectionStaysOutWhenTheFocusLeaves)
{
    BrowseOnly();
    grid->MouseActions()->SetDisjunctRowSelect(true);
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(0, 305, 100, 20);
    ClickWith(At(2, 3), VK_CONTROL, Qt::ControlModifier);
    ClickWith(At(2, 5), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 5}));
    ClickWith(At(2, 5), VK_CONTROL, Qt::ControlModifier);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
}

// With column moving on, a click on a header that does not drag it sorts; a
// drag onto another column moves it and does not sort.
TEST_F(PointerKeys, AHeaderClickSortsWithColumnMovingOnAndADragMovesInstead)
{
    BrowseOnly();
    grid->SetOptions(grid->Options() + goColMoving);
    grid->SortSettings()->SetShow(true);
    int sorts = 0;
    grid->OnClickSort = [&](TObject*, int) { ++sorts; };
    Simulate::MouseMove(grid, At(3, 0));
    Simulate::Click(grid, At(3, 0));
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(grid->SortSettings()->Column(), 3);
    const String moved = grid->Cells(2, 0);
    Simulate::MouseMove(grid, At(2, 0));
    Simulate::MouseDown(grid, At(2, 0));
    Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
    Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, At(4, 0));
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(grid->Cells(4, 0), moved);
}

// The release reports a check box or radio group with the displayed column of
// the cell it reads at its real column; a release on a cell's button (after
// a range drag onto it) ends there: no report, no sort, no range left open.
TEST_F(PointerKeys, TheReleaseReportsCheckAndRadioCellsByDisplayedColumnAndStopsAtAButton)
{
    grid->SetOptions(grid->Options() + goEditing + goRangeSelect);
    grid->AddCheckBox(3, 2, true, false);   // displayed column 2
    TStringList options;
    options.Add(QStringLiteral("one"));
    options.Add(QStringLiteral("two"));
    grid->AddRadio(4, 3, 0, 1, &options);   // displayed column 3
    grid->AddButton(5, 5, 40, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
    std::vector<String> ups;
    grid->OnCheckBoxMouseUp = [&](TObject*, int c, int r, bool s) {
        ups.push_back(QStringLiteral("check %1,%2 %3").arg(c).arg(r).arg(s));
    };
    grid->OnRadioMouseUp = [&](TObject*, int c, int r, int i) {
        ups.push_back(QStringLiteral("radio %1,%2 %3").arg(c).arg(r).arg(i));
    };
    Simulate::MouseDown(grid, At(2, 2));
    Simulate::MouseUp(grid, At(2, 2));
    Simulate::MouseDown(grid, At(3, 3));
    Simulate::MouseUp(grid, At(3, 3));
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_TRUE(ups[0].startsWith(QStringLiteral("check 2,2")));
    EXPECT_TRUE(ups[1].startsWith(QStringLiteral("radio 3,3")));

    ups.clear();
    int buttons = 0;
    grid->OnButtonClick = [&](TObject*, int, int) { ++buttons; };
    grid->SetOptions(grid->Options() - goEditing);
    Simulate::MouseDown(grid, At(2, 5));
    Simulate::MouseMove(grid, At(3, 5), Qt::LeftButton);
    Simulate::MouseMove(grid, At(4, 5), Qt::LeftButton);
    Simulate::MouseUp(grid, At(4, 5));
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(grid->GridState(), gsNormal);
}

// The floating footer's row is the last one: no row moves onto it, neither by
// a call nor by dragging a row header there; elsewhere rows move.
TEST_F(PointerKeys, NoRowMovesOntoTheFloatingFootersRow)
{
    BrowseOnly();
    grid->SetOptions(grid->Options() + goRowMoving);
    grid->FloatingFooter()->SetVisible(true);
    const int last = grid->RowCount() - 1;
    auto texts = [&] {
        std::vector<String> t;
        for (int r = 1; r < grid->RowCount(); ++r) t.push_back(grid->GetCellEx(2, r));
        return t;
    };
    const std::vector<String> before = texts();
    int moves = 0;
    grid->OnRowMoved = [&](TObject*, int, int) { ++moves; };
    grid->MoveRow(2, last);
    EXPECT_EQ(texts(), before);
    const TRect r = grid->CellRect(0, last);
    ASSERT_GT(r.Bottom, r.Top);
    Simulate::MouseMove(grid, At(0, 3));
    Simulate::MouseDown(grid, At(0, 3));
    Simulate::MouseMove(grid, At(0, 5), Qt::LeftButton);
    Simulate::MouseMove(grid, At(0, last), Qt::LeftButton);
    Simulate::MouseUp(grid, At(0, last));
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(moves, 0);
    grid->MoveRow(2, 4);
    EXPECT_EQ(grid->GetCellEx(2, 4), before[1]);
    EXPECT_EQ(moves, 1);
}

// ---- Moving rows and columns, and the grid's own pointer shape -----------------------------------

namespace {

// Where the press began inside its cell, carried along as the pointer moves.
TPoint Follow(TZvStringGrid* grid, TPoint press, TPoint now)
{
    int c = -1, r = -1;
    grid->MouseToCell(press.X, press.Y, c, r);
    const TRect cell = grid->CellRect(c, r);
    return grid->ClientToScreen(TPoint{now.X - (press.X - cell.Left), now.Y - (press.Y - cell.Top)});
}

} // namespace

TEST_F(PointerKeys, AMovedColumnOrRowCarriesItsHeaderButtonAndArrowsMarkTheTarget)
{
    struct Case {
        bool column;
        int moved, first, second;   // the moved column or row and the two cells the pointer passes
    };
    const Case cases[] = {{true, 2, 3, 4}, {false, 3, 4, 6}, {false, 5, 3, 2}, {true, 4, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.column ? "column" : "row").arg(c.moved).toStdString());
        grid->SetOptions(grid->Options() + goColMoving + goRowMoving);
        grid->DragDropSettings()->SetShowCells(false);
        grid->SetCellEx(grid->RealColIndex(c.column ? c.moved : 0), c.column ? 0 : c.moved, QStringLiteral("Moved"));
        auto at = [&](int i) { return c.column ? At(i, 0) : At(0, i); };
        const TPoint press = at(c.moved);
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        Simulate::MouseMove(grid, at(c.first), Qt::LeftButton);
        Simulate::MouseMove(grid, at(c.second), Qt::LeftButton);
        ASSERT_EQ(grid->GridState(), c.column ? gsColMoving : gsRowMoving);

        THeaderDragButton* button = grid->HeaderDragButton();
        EXPECT_TRUE(button->Visible());
        EXPECT_TRUE(button->Enabled());
        EXPECT_EQ(button->Caption(), QStringLiteral("Moved"));
        EXPECT_EQ(button->Width(), c.column ? grid->ColWidths(c.moved) : grid->ColWidths(0));
        EXPECT_EQ(button->Height(), c.column ? grid->RowHeights(0) : grid->RowHeights(c.moved));
        const TPoint follow = Follow(grid, press, at(c.second));
        EXPECT_EQ(button->Left(), follow.X);
        EXPECT_EQ(button->Top(), follow.Y);

        // The arrows mark the target the pointer had reached before its last move:
        // its near edge when it lies before the moved one, its far edge after.
        const int target = c.first;
        if (c.column) {
            const TRect r = grid->CellRect(target, 0);
            const int edge = target < c.moved ? r.Left : r.Left + grid->ColWidths(target);
            TArrowWindow* up = grid->ArrowWindow(TArrowDirection::arrUp);
            TArrowWindow* down = grid->ArrowWindow(TArrowDirection::arrDown);
            EXPECT_TRUE(up->Visible() && down->Visible());
            EXPECT_EQ(up->Left(), edge - 5);
            EXPECT_EQ(up->Top(), r.Bottom);
            EXPECT_EQ(down->Left(), edge - 5);
            EXPECT_EQ(down->Top(), r.Top - 8);
        } else {
            const TRect r = grid->CellRect(0, target);
            const int edge = target < c.moved ? r.Top : r.Top + grid->RowHeights(target);
            TArrowWindow* left = grid->ArrowWindow(TArrowDirection::arrLeft);
            TArrowWindow* right = grid->ArrowWindow(TArrowDirection::arrRight);
            EXPECT_TRUE(left->Visible() && right->Visible());
            EXPECT_EQ(left->Left(), r.Left - 10);
            EXPECT_EQ(right->Left(), r.Right);
            EXPECT_EQ(left->Top(), edge - 5);
            EXPECT_EQ(right->Top(), edge - 5);
        }
        Simulate::MouseUp(grid, at(c.second));
        EXPECT_FALSE(button->Visible());
        for (TArrowDirection dir : {TArrowDirection::arrUp, TArrowDirection::arrDown, TArrowDirection::arrLeft,
                                    TArrowDirection::arrRight})
            EXPECT_FALSE(grid->ArrowWindow(dir)->Visible());
    }
}

// A column move cut short by the system (a modal form taking the mouse) puts
// the drag cursor back, takes the header button away and ends the move.
TEST_F(PointerKeys, CancelModeEndsAColumnMoveAndPutsTheDragCursorBack)
{
    grid->SetOptions(grid->Options() + goColMoving);
    grid->DragDropSettings()->SetShowCells(false);
    ASSERT_TRUE(grid->EnhRowColMove());
    const TPoint press = At(2, 0);
    Simulate::MouseMove(grid, press);
    Simulate::MouseDown(grid, press);
    Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
    Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
    ASSERT_EQ(grid->GridState(), gsColMoving);
    THeaderDragButton* button = grid->HeaderDragButton();
    ASSERT_TRUE(button->Visible());
    Screen->SetCursor(crDrag);
    auto order = [&] {
        std::vector<String> texts;
        for (int c = 0; c < grid->ColCount(); ++c) texts.push_back(grid->Cells(c, 1));
        return texts;
    };
    const std::vector<String> columns = order();

    grid->Perform(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(button->Visible());
    EXPECT_FALSE(button->Enabled());
    EXPECT_EQ(grid->GridState(), gsNormal);
    const TGridRect before = grid->Selection();
    Simulate::MouseMove(grid, At(5, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, At(5, 0));
    EXPECT_EQ(order(), columns) << "nothing moved at the release";
    EXPECT_EQ(grid->Selection(), before);
    Screen->SetCursor(crDefault);
}

TEST_F(PointerKeys, WithShowCellsAMovedColumnIsCarriedAsASnapshotGoneAtTheRelease)
{
    grid->SetOptions(grid->Options() + goColMoving);
    grid->DragDropSettings()->SetShowCells(true);
    const TPoint press = At(2, 0);
    Simulate::MouseMove(grid, press);
    Simulate::MouseDown(grid, press);
    Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
    Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
    TForm* snapshot = grid->MoveSnapshot();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_TRUE(snapshot->Visible());
    EXPECT_FALSE(grid->HeaderDragButton()->Visible()) << "the cells stand for the button";
    const TPoint follow = Follow(grid, press, At(4, 0));
    EXPECT_EQ(snapshot->Left(), follow.X);
    EXPECT_EQ(snapshot->Top(), follow.Y);
    Simulate::MouseUp(grid, At(4, 0));
    EXPECT_EQ(grid->MoveSnapshot(), nullptr);
}

TEST_F(PointerKeys, ALinkHandGivesWayToTheGridsOwnCursorOnAPlainCell)
{
    grid->SetURLShow(true);
    grid->SetCellEx(grid->RealColIndex(2), 3, QStringLiteral("http://127.0.0.1/x"));
    QWidget* window = grid->Handle();
    for (TCursor own : {crDefault, crCross}) {
        grid->SetCursor(own);
        EXPECT_EQ(grid->Cursor(), own);
        const TRect link = grid->CellRect(2, 3);
        Simulate::MouseMove(grid, {link.Left + 6, (link.Top + link.Bottom) / 2});
        ASSERT_TRUE(window->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
        Simulate::MouseMove(grid, At(3, 4));
        if (own == crDefault) EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor));
        else EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
    }
}

TEST_F(PointerKeys, AMoveCancelledWhileDraggingTakesItsButtonArrowsAndSnapshotAlong)
{
    for (bool showCells : {false, true}) {
        SCOPED_TRACE(showCells ? "snapshot" : "button");
        grid->SetOptions(grid->Options() + goColMoving);
        grid->DragDropSettings()->SetShowCells(showCells);
        int moves = 0;
        grid->OnColumnMove = [&](TObject*, int, bool& allow) { allow = ++moves < 3; };
        Simulate::MouseMove(grid, At(2, 0));
        Simulate::MouseDown(grid, At(2, 0));
        Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
        Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
        Simulate::MouseMove(grid, At(5, 0), Qt::LeftButton);
        EXPECT_EQ(grid->GridState(), gsNormal);
        EXPECT_FALSE(grid->HeaderDragButton()->Visible());
        EXPECT_FALSE(grid->ArrowWindow(TArrowDirection::arrUp)->Visible());
        EXPECT_FALSE(grid->ArrowWindow(TArrowDirection::arrDown)->Visible());
        EXPECT_EQ(grid->MoveSnapshot(), nullptr);
        Simulate::MouseUp(grid, At(5, 0));
        grid->OnColumnMove = nullptr;
    }
}

// ---- Hover, fixed-cell sizing, drag selection and row moves as the pointer meets them ------------

TEST_F(PointerKeys, FixedCellHoverCoversWhatTheSettingNamesAndLeavingClearsIt)
{
    struct Case {
        THoverFixedCells mode;
        bool header, rowHeader, corner;
    } cases[] = {
        {THoverFixedCells::hfAll, true, true, true},
        {THoverFixedCells::hfFixedRows, true, false, true},
        {THoverFixedCells::hfFixedColumns, false, true, true},
        {THoverFixedCells::hfNone, false, false, false},
    };
    const TGridCoord none{-1, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        grid->SetHoverFixedCells(c.mode);
        Simulate::MouseMove(grid, At(3, 0));
        EXPECT_EQ(grid->HoverFixedCell(), (c.header ? TGridCoord{3, 0} : none));
        Simulate::MouseMove(grid, At(3, 4));
        EXPECT_EQ(grid->HoverFixedCell(), none) << "a data cell is never hovered as fixed";
        Simulate::MouseMove(grid, At(0, 4));
        EXPECT_EQ(grid->HoverFixedCell(), (c.rowHeader ? TGridCoord{0, 4} : none));
        Simulate::MouseMove(grid, At(0, 0));
        EXPECT_EQ(grid->HoverFixedCell(), (c.corner ? TGridCoord{0, 0} : none));
        Simulate::Leave(grid);
        EXPECT_EQ(grid->HoverFixedCell(), none);
    }
}

// A drop-down handler that asks to keep its header highlighted freezes the
// fixed-cell hover; resetting the highlight (as a form does once its menu
// has done its work) lets the hover follow the pointer again.
TEST_F(PointerKeys, AKeptDropDownHighlightFreezesTheHoverUntilItIsReset)
{
    TPopupMenu menu(form.get());
    grid->ControlLook()->SetFixedDropDownButton(true);
    grid->SetHoverFixedCells(THoverFixedCells::hfAll);
    bool keep = true;
    grid->OnFixedDropDownClick = [&](TObject*, int, int, TPopupMenu*& m, bool& k) {
        m = &menu;
        k = keep;
    };
    const TRect header = grid->CellRect(3, 0);
    const TPoint button{header.Right - 8, header.Top + 5};
    Simulate::MouseMove(grid, button);
    Simulate::Click(grid, button);
    ASSERT_EQ(seams.Popups.size(), 1u);
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{3, 0})) << "kept highlighted after the menu";
    Simulate::MouseMove(grid, At(4, 0));
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{3, 0}));
    Simulate::Leave(grid);
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{3, 0}));
    grid->ResetFixedCellHighlight();
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{-1, -1}));
    Simulate::MouseMove(grid, At(4, 0));
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{4, 0})) << "the hover follows again";
    // Without the wish the menu takes its highlight along.
    keep = false;
    Simulate::MouseMove(grid, button);
    Simulate::Click(grid, button);
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{-1, -1}));
    Simulate::MouseMove(grid, At(4, 0));
    EXPECT_EQ(grid->HoverFixedCell(), (TGridCoord{4, 0}));
}

// The painter compares the hot button by real column: beside the hidden
// column, displayed 3 is real 4.
TEST_F(PointerKeys, ACellButtonIsHotOnlyWhileThePointerIsOnIt)
{
    grid->AddButton(4, 3, 24, 16, QStringLiteral("B"), TCellHAlign::haRight, TCellVAlign::vaCenter);
    // The painter places the button in its cell.
    grid->PaintToImage();
    const TRect b = grid->CellButtonRect(3, 3);
    ASSERT_GT(b.Right, b.Left);
    Simulate::MouseMove(grid, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    EXPECT_EQ(grid->HoverButtonCell(), (TGridCoord{4, 3}));
    const TRect cell = grid->CellRect(3, 3);
    Simulate::MouseMove(grid, {cell.Left + 3, (cell.Top + cell.Bottom) / 2});
    EXPECT_EQ(grid->HoverButtonCell(), (TGridCoord{-1, -1}));
    Simulate::MouseMove(grid, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    Simulate::MouseMove(grid, At(2, 5));
    EXPECT_EQ(grid->HoverButtonCell(), (TGridCoord{-1, -1}));
}

// A fixed column's right border and a fixed row's bottom border size them:
// the sizing event and the hint name the pointer's position while dragging,
// the release applies it and reports the end.
TEST_F(PointerKeys, AFixedColumnOrRowIsSizedWithItsEventAndHint)
{
    grid->SetHintShowSizing(true);
    struct Case {
        bool column;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column ? "column" : "row");
        grid->MouseActions()->SetSizeFixedCol(c.column);
        grid->MouseActions()->SetSizeFixedRow(!c.column);
        std::vector<String> seen;
        grid->OnColumnSizing = [&](TObject*, int i, int w) { seen.push_back(QStringLiteral("cw %1 %2").arg(i).arg(w)); };
        grid->OnRowSizing = [&](TObject*, int i, int h) { seen.push_back(QStringLiteral("rh %1 %2").arg(i).arg(h)); };
        int ended = -1;
        grid->OnEndColumnSize = [&](TObject*, int i) { if (c.column) ended = i; };
        grid->OnEndRowSize = [&](TObject*, int i) { if (!c.column) ended = i; };
        const int border = c.column ? grid->ColWidths(0) : grid->RowHeights(0);
        const TPoint press = c.column ? TPoint{border + 1, At(0, 3).Y} : TPoint{At(3, 0).X, border + 1};
        const TPoint to = c.column ? TPoint{border + 25, press.Y} : TPoint{press.X, border + 12};
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        const int size = c.column ? to.X : to.Y;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), QStringLiteral("%1 0 %2").arg(c.column ? "cw" : "rh").arg(size));
        ASSERT_TRUE(grid->ScrollHintWindow());
        EXPECT_TRUE(grid->ScrollHintWindow()->Visible());
        EXPECT_EQ(grid->ScrollHintWindow()->Caption(),
                  QStringLiteral("%1=<b>%2</b>").arg(c.column ? "cw" : "rh").arg(size));
        const TRect corner = grid->CellRect(0, 0);
        EXPECT_EQ(grid->ScrollHintWindow()->Left(), grid->ClientToScreen(TPoint{corner.Left, corner.Top}).X);
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(c.column ? grid->ColWidths(0) : grid->RowHeights(0), size);
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(grid->ScrollHintWindow()->Visible());
        grid->OnColumnSizing = nullptr;
        grid->OnRowSizing = nullptr;
        grid->OnEndColumnSize = nullptr;
        grid->OnEndRowSize = nullptr;
    }
}

// Leaving the grid forgets the border the pointer was on: a press that
// follows without a move over the border again sizes nothing.
TEST_F(PointerKeys, LeavingTheGridForgetsTheFixedBorderAndTheSelectMode)
{
    grid->MouseActions()->SetSizeFixedCol(true);
    grid->MouseActions()->SetRowSelect(true);
    Simulate::MouseMove(grid, At(0, 4));
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msRow);
    const TPoint border{grid->ColWidths(0) + 1, At(0, 3).Y};
    Simulate::MouseMove(grid, border);
    Simulate::Leave(grid);
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msNormal);
    const int width = grid->ColWidths(0);
    Simulate::MouseDown(grid, border);
    Simulate::MouseUp(grid, {border.X + 20, border.Y});
    EXPECT_EQ(grid->ColWidths(0), width);
}

TEST_F(PointerKeys, DraggingAlongTheColumnHeadersSelectsWholeColumns)
{
    grid->MouseActions()->SetColSelect(true);
    grid->SetOptions(grid->Options() + goRangeSelect);
    Simulate::MouseMove(grid, At(2, 0));
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msColumn);
    Simulate::MouseDown(grid, At(2, 0));
    Simulate::MouseMove(grid, At(4, 0), Qt::LeftButton);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 4, 9}));
    Simulate::MouseMove(grid, At(3, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, At(3, 0));
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 1, 3, 9}));
    // The corner selects every normal cell.
    grid->MouseActions()->SetAllSelect(true);
    Simulate::MouseMove(grid, At(0, 0));
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msAll);
    Simulate::Click(grid, At(0, 0));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 5, 9}));
}

// A drag down the row headers scrolls the rows at the grid's bottom edge and
// back at its top, even with the pointer past the last shown cell.
TEST_F(PointerKeys, ARowDragSelectionScrollsAtTheTopAndBottomEdges)
{
    grid->SetRowCount(60);
    grid->MouseActions()->SetRowSelect(true);
    Simulate::MouseMove(grid, At(0, 2));
    Simulate::MouseDown(grid, At(0, 2));
    const int x = At(0, 2).X;
    for (int y : {grid->Height() - 3, grid->Height() + 15}) {
        SCOPED_TRACE(y);
        const int top = grid->TopRow();
        Simulate::MouseMove(grid, {x, y}, Qt::LeftButton);
        EXPECT_EQ(grid->TopRow(), top + 1);
        EXPECT_EQ(grid->Selection().Bottom, grid->TopRow() + grid->VisibleRowCount() - 1) << "the drag reaches the last row shown";
        EXPECT_EQ(grid->Selection().Top, 2);
    }
    const int top = grid->TopRow();
    ASSERT_GT(top, 1);
    Simulate::MouseMove(grid, {x, 2}, Qt::LeftButton);
    EXPECT_EQ(grid->TopRow(), top - 1);
    Simulate::MouseUp(grid, {x, 2});
}

// Dragging a row header asks OnRowMove on every step (a refusal ends the
// move, the rows staying as they were) and OnRowMoving for the target.
TEST_F(PointerKeys, ADraggedRowAsksOnRowMoveAndOnRowMovingAndARefusalEndsTheMove)
{
    grid->SetOptions(grid->Options() + goRowMoving);
    grid->DragDropSettings()->SetShowCells(false);
    std::vector<int> moving;
    int asked = 0, askedFor = -1;
    bool allow = true;
    grid->OnRowMove = [&](TObject*, int r, bool& a) {
        ++asked;
        askedFor = r;
        a = allow;
    };
    grid->OnRowMoving = [&](TObject*, int r, bool&) { moving.push_back(r); };
    Simulate::MouseMove(grid, At(0, 3));
    Simulate::MouseDown(grid, At(0, 3));
    Simulate::MouseMove(grid, At(0, 5), Qt::LeftButton);
    Simulate::MouseMove(grid, At(0, 6), Qt::LeftButton);
    EXPECT_GE(asked, 2);
    EXPECT_EQ(askedFor, 3);
    ASSERT_FALSE(moving.empty());
    EXPECT_EQ(moving.back(), 6);
    Simulate::MouseUp(grid, At(0, 6));
    EXPECT_EQ(grid->GetCellEx(0, 6), QStringLiteral("0:3")) << "moved";
    // Refused while dragging: the move ends and nothing moves.
    allow = false;
    Simulate::MouseMove(grid, At(0, 2));
    Simulate::MouseDown(grid, At(0, 2));
    Simulate::MouseMove(grid, At(0, 4), Qt::LeftButton);
    EXPECT_EQ(grid->GridState(), gsNormal);
    Simulate::MouseUp(grid, At(0, 4));
    EXPECT_EQ(grid->GetCellEx(0, 2), QStringLiteral("0:2"));
    EXPECT_EQ(grid->GetCellEx(0, 4), QStringLiteral("0:5"));
}

// A link underlined on hover follows the pointer from anchor to anchor and
// is dropped over text that is no markup.
TEST_F(PointerKeys, TheHoveredLinkFollowsThePointerAndAPlainCellDropsIt)
{
    grid->SetURLUnderlineOnHover(true);
    grid->SetCellEx(3, 3, QStringLiteral("<a href=\"x\">link</a> and more text"));
    grid->SetColWidths(2, 200);
    const TRect r = grid->CellRect(2, 3);
    const int y = (r.Top + r.Bottom) / 2;
    Simulate::MouseMove(grid, {r.Left + 8, y});
    EXPECT_EQ(grid->HoverLinkCell(), (TGridCoord{2, 3}));
    EXPECT_GE(grid->HoverLink(), 0);
    Simulate::MouseMove(grid, {r.Left + 150, y});
    EXPECT_EQ(grid->HoverLinkCell(), (TGridCoord{-1, -1}));
    EXPECT_EQ(grid->HoverLink(), -1);
    Simulate::MouseMove(grid, {r.Left + 8, y});
    Simulate::MouseMove(grid, At(3, 5));
    EXPECT_EQ(grid->HoverLinkCell(), (TGridCoord{-1, -1}));
    EXPECT_EQ(grid->HoverLink(), -1);
}

// With KeepHorizScroll a press and drag on the partly shown column keeps the
// view where it was at the press.
TEST_F(PointerKeys, KeepHorizScrollHoldsTheViewWhileTheButtonIsDown)
{
    grid->SetColCount(14);
    for (int c = 0; c < 14; ++c) grid->SetColWidths(c, 64);
    grid->Navigation()->SetKeepHorizScroll(true);
    BrowseOnly();
    grid->SetLeftCol(2);
    Settle();
    const int left = grid->LeftCol();
    const int edge = grid->LeftCol() + grid->VisibleColCount();
    const TRect part = grid->CellRect(edge, 4);
    const TPoint at{std::min(part.Left + 4, grid->ClientWidth() - 2), (part.Top + part.Bottom) / 2};
    Simulate::MouseMove(grid, at);
    Simulate::MouseDown(grid, at);
    ASSERT_GT(grid->LeftCol(), left) << "the press scrolled the partly shown column in";
    Simulate::MouseMove(grid, {at.X - 1, at.Y}, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), left);
    Simulate::MouseUp(grid, {at.X - 1, at.Y});
}

// The header's node glyph contracts every node and then expands them again;
// with AutoSelectGroup a click in an expanded node row selects its rows.
TEST_F(PointerKeys, TheHeaderNodeGlyphTogglesEveryNodeAndAGroupClickSelectsItsRows)
{
    BrowseOnly();
    grid->MouseActions()->SetPreciseNodeClick(false);
    grid->MouseActions()->SetNodeAllExpandContract(true);
    grid->AddNode(0, 1);
    grid->AddNode(2, 3); // 2..4
    grid->AddNode(6, 2); // 6..7
    const int rows = grid->RowCount();
    Simulate::Click(grid, At(0, 0));
    EXPECT_EQ(grid->RowCount(), rows - 3);
    EXPECT_TRUE(grid->GetNodeState(0));
    Simulate::Click(grid, At(0, 0));
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_FALSE(grid->GetNodeState(0));

    grid->Grouping()->SetAutoSelectGroup(true);
    Simulate::Click(grid, At(3, 2));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 3, 5, 4}));
    // A row that is no node selects as ever.
    Simulate::Click(grid, At(3, 5));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 5, 3, 5}));
}

// Shift with the arrows grows the disjunct cell selection by the range the
// keys selected, all but the current cell, keeping the cells taken before.
TEST_F(PointerKeys, ShiftArrowsAddTheRangeTheyGrowToTheDisjunctCells)
{
    BrowseOnly();
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->MouseActions()->SetDisjunctCellSelect(true);
    grid->GotoCell(4, 6);
    Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    grid->GotoCell(2, 2);
    SetKeyDown(VK_SHIFT, true);
    Simulate::Key(grid, Qt::Key_Right, Qt::ShiftModifier);
    Simulate::Key(grid, Qt::Key_Down, Qt::ShiftModifier);
    SetKeyDown(VK_SHIFT, false);
    const TGridRect s = grid->Selection();
    ASSERT_EQ((TGridRect{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                         std::max(s.Top, s.Bottom)}),
              (TGridRect{2, 2, 3, 3}));
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 3; ++c) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(c).arg(r).toStdString());
            EXPECT_EQ(grid->GetSelectedCells(c, r), c != grid->Col() || r != grid->Row());
        }
    EXPECT_TRUE(grid->GetSelectedCells(4, 6));
}

// In a grid with nodes, column 0 of a data row only reports the press,
// unless it selects rows.
TEST_F(PointerKeys, ThePressInTheNodeColumnOnlyReportsItselfUnlessItSelectsRows)
{
    BrowseOnly();
    grid->AddNode(2, 3);
    grid->OnClickCell = [this](TObject*, int r, int c) { Note(QStringLiteral("Click %1,%2").arg(c).arg(r)); };
    Simulate::Click(grid, At(3, 6));
    log.clear();
    Simulate::MouseMove(grid, At(0, 4));
    Simulate::Click(grid, At(0, 4));
    Expect({"Click 0,4"});
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 6, 3, 6}));
    grid->MouseActions()->SetRowSelect(true);
    Simulate::MouseMove(grid, At(0, 4));
    Simulate::Click(grid, At(0, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 5, 4}));
}

// Under RangeSelectAndEdit a click on the current cell edits it, while a
// Shift click elsewhere grows the range and ends editing.
TEST_F(PointerKeys, RangeSelectAndEditAClickOnTheCurrentCellEditsAndAShiftClickGrowsTheRange)
{
    grid->SetOptions(grid->Options() - goEditing + goRangeSelect);
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    Simulate::Click(grid, At(2, 3));
    EXPECT_FALSE(grid->EditorMode()) << "the first click only selects";
    Simulate::Click(grid, At(2, 3));
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->Options().Contains(goEditing));
    ClickWith(At(4, 5), VK_SHIFT, Qt::ShiftModifier);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    const TGridRect s = grid->Selection();
    EXPECT_EQ((TGridRect{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                         std::max(s.Top, s.Bottom)}),
              (TGridRect{2, 3, 4, 5}));
}

// EditOnDblClickOnly and RangeSelectAndEdit both edit on a double click; a
// single click on another cell opens nothing.
TEST_F(PointerKeys, ADoubleClickOpensTheEditorUnderEitherDoubleClickSetting)
{
    struct Case {
        const char* name;
        bool dblClickOnly;
        int row;
    } cases[] = {{"EditOnDblClickOnly", true, 3}, {"RangeSelectAndEdit", false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->HideInplaceEdit();
        grid->SetOptions(grid->Options() - goEditing);
        grid->MouseActions()->SetEditOnDblClickOnly(c.dblClickOnly);
        grid->MouseActions()->SetRangeSelectAndEdit(!c.dblClickOnly);
        Simulate::Click(grid, At(2, c.row));
        EXPECT_FALSE(grid->EditorMode());
        Simulate::DoubleClick(grid, At(2, c.row));
        EXPECT_TRUE(grid->EditorMode());
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), c.row);
    }
}

// The hover look of a header belongs to the header under the pointer: it
// comes back once a click on the header is over, and a press on a row
// header leaves the column headers as they were.
TEST_F(PointerKeys, AHeaderKeepsItsHoverLookAfterAClickAndARowHeaderPressLeavesColumnHeadersAlone)
{
    BrowseOnly();
    grid->SetHoverFixedCells(THoverFixedCells::hfAll);
    const TRect header = grid->CellRect(3, 0);
    auto look = [&](const TRect& r) { return grid->PaintToImage().copy(r.Left + 2, r.Top + 2, r.Width() - 20, r.Height() - 4); };
    const QImage plain = look(header);
    Simulate::MouseMove(grid, At(3, 0));
    const QImage hovered = look(header);
    ASSERT_NE(plain, hovered) << "the hover look shows";
    Simulate::Click(grid, At(3, 0));
    Simulate::MouseMove(grid, {At(3, 0).X + 1, At(3, 0).Y});
    EXPECT_EQ(look(header), hovered) << "hovered again after the click";
    Simulate::MouseMove(grid, At(2, 5));
    Simulate::MouseMove(grid, At(0, 3));
    Simulate::MouseDown(grid, At(0, 3));
    EXPECT_EQ(look(header), plain) << "the row header's press is no column's";
    Simulate::MouseUp(grid, At(0, 3));
}

// Only a release past the far edge the border moves towards sizes nothing:
// a column border let go below the grid, or a row border right of it, still
// gives the size at the pointer; a row border let go below the grid keeps
// the row's height.
TEST_F(PointerKeys, ASizingReleaseOutsideTheGridSizesUnlessPastTheSizedEdge)
{
    grid->SetOptions(grid->Options() + goColSizing + goRowSizing);
    const int rowHeight = grid->RowHeights(3);
    struct Case {
        const char* name;
        bool column;
        int offsetAlong;  // from the border, along the sizing direction
        bool outsideAcross; // the release lies beyond the grid across it
        bool pastEdge;      // the release lies past the grid's far edge along it
    } cases[] = {
        {"column, released below the grid", true, 20, true, false},
        {"row, released right of the grid", false, 8, true, false},
        {"row, released below the grid", false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetColWidths(2, 64);
        grid->SetRowHeights(3, rowHeight);
        const TPoint border = c.column ? TPoint{grid->CellRect(2, 0).Right, grid->CellRect(2, 0).Top + 5}
                                       : TPoint{grid->CellRect(0, 3).Left + 10, grid->CellRect(0, 3).Bottom};
        Simulate::MouseMove(grid, border);
        Simulate::MouseDown(grid, border);
        ASSERT_EQ(grid->GridState(), c.column ? gsColSizing : gsRowSizing);
        TPoint release = border;
        if (c.column) {
            release.X += c.offsetAlong;
            if (c.outsideAcross) release.Y = grid->Height() + 30;
        } else {
            release.Y = c.pastEdge ? grid->Height() + 30 : border.Y + c.offsetAlong;
            if (c.outsideAcross) release.X = grid->Width() + 30;
        }
        Simulate::MouseMove(grid, release, Qt::LeftButton);
        Simulate::MouseUp(grid, release);
        EXPECT_EQ(grid->GridState(), gsNormal);
        if (c.column) EXPECT_EQ(grid->ColWidths(2), 64 + c.offsetAlong);
        else EXPECT_EQ(grid->RowHeights(3), c.pastEdge ? rowHeight : rowHeight + c.offsetAlong);
    }
}

// Where the header filter list opens and how large: under the button, or
// over the column with ColumnWidth; a list that would stick out of the grid
// ends at its column's right edge, but never left of the grid.
TEST_F(PointerKeys, TheFilterListIsPlacedUnderItsButtonAndKeptInsideTheGrid)
{
    for (int c : {3, 6}) grid->Columns()->Items(c)->Filter()->Add(QStringLiteral("a value"));
    struct Case {
        const char* name;
        int col; // displayed column of the header
        bool columnWidth;
        int width, height;
    } cases[] = {
        {"under the button", 2, false, 120, 90},
        {"over the column", 2, true, 120, 90},
        {"moved in from the right edge", 5, false, 150, 150},
        {"never left of the grid", 5, false, 900, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->FilterDropDown()->SetColumnWidth(c.columnWidth);
        grid->FilterDropDown()->SetWidth(c.width);
        grid->FilterDropDown()->SetHeight(c.height);
        const TRect header = grid->CellRect(c.col, 0);
        Simulate::Click(grid, {header.Right - 10, header.Top + 5});
        ASSERT_EQ(grid->FilterListColumn(), grid->RealColIndex(c.col));
        const TRect list = grid->FilterListBounds();
        const int width = c.columnWidth ? header.Right - header.Left : c.width;
        int left = c.columnWidth ? header.Left : header.Right - 16;
        if (left + width > grid->Width()) left = std::max(0, header.Right - width);
        EXPECT_EQ(list.Left, left);
        EXPECT_EQ(list.Top, header.Top + 16);
        EXPECT_EQ(list.Width(), width);
        EXPECT_EQ(list.Height(), c.height);
        EXPECT_LE(list.Left + (left > 0 ? list.Width() : 0), grid->Width());
        ASSERT_TRUE(grid->FilterDropList());
        EXPECT_EQ(grid->FilterDropList()->Left(), list.Left);
        Simulate::Click(grid, At(4, 4));
        EXPECT_EQ(grid->FilterListColumn(), -1);
    }
}

// A column dragged over the fixed column scrolls the view one column left
// per move, and past the grid's right edge one to the right; rows likewise
// over the fixed row and below the grid.
TEST_F(PointerKeys, MovingAColumnOrRowScrollsTheViewAtItsEdges)
{
    grid->SetColCount(16);
    grid->SetRowCount(40);
    for (int c = 0; c < 16; ++c) grid->SetColWidths(c, 64);
    grid->SetOptions(grid->Options() + goColMoving + goRowMoving);
    grid->DragDropSettings()->SetShowCells(false);
    struct Case {
        const char* name;
        bool column;
        bool back; // towards the fixed cells
    } cases[] = {
        {"column, over the fixed column", true, true},
        {"column, past the right edge", true, false},
        {"row, over the fixed row", false, true},
        {"row, below the grid", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetLeftCol(4);
        grid->SetTopRow(5);
        Settle();
        const int moved = c.column ? grid->LeftCol() + 1 : grid->TopRow() + 1;
        const TPoint press = c.column ? At(moved, 0) : At(0, moved);
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        const TPoint nudge{press.X + (c.column ? 10 : 0), press.Y + (c.column ? 0 : 10)};
        Simulate::MouseMove(grid, nudge, Qt::LeftButton);
        ASSERT_EQ(grid->GridState(), c.column ? gsColMoving : gsRowMoving);
        const int before = c.column ? grid->LeftCol() : grid->TopRow();
        TPoint to = press;
        if (c.column) to.X = c.back ? 5 : grid->Width() + 10;
        else to.Y = c.back ? 3 : grid->Height() + 10;
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        const int after = c.column ? grid->LeftCol() : grid->TopRow();
        EXPECT_EQ(after, before + (c.back ? -1 : 1));
        Simulate::Key(grid, Qt::Key_Escape);
        Simulate::MouseUp(grid, press);
    }
}

// What a press would select in, as the pointer shows it over the headers:
// whole rows, whole columns, all, the selection grip, or nothing special on
// a sizing border, a node's glyph or the floating footer's row.
TEST_F(PointerKeys, TheSelectModeUnderThePointerFollowsTheHeadersAndTheirBorders)
{
    BrowseOnly();
    grid->MouseActions()->SetRowSelect(true);
    grid->MouseActions()->SetColSelect(true);
    grid->MouseActions()->SetAllSelect(true);
    grid->MouseActions()->SetPreciseNodeClick(false);
    grid->SetOptions(grid->Options() + goColSizing + goRowSizing);
    grid->AddNode(2, 2);
    const TRect rowHeader = grid->CellRect(0, 5);
    const TRect colHeader = grid->CellRect(3, 0);
    struct Case {
        const char* name;
        TPoint at;
        TMouseSelectMode mode;
    } cases[] = {
        {"row header", At(0, 5), TMouseSelectMode::msRow},
        {"row header, on its bottom border", {rowHeader.Left + 10, rowHeader.Bottom - 1}, TMouseSelectMode::msNormal},
        {"row header, 3 pixels off its border", {rowHeader.Left + 10, rowHeader.Bottom - 4}, TMouseSelectMode::msRow},
        {"column header", At(3, 0), TMouseSelectMode::msColumn},
        {"column header, near its right border", {colHeader.Right - 3, colHeader.Top + 5}, TMouseSelectMode::msNormal},
        {"corner", At(0, 0), TMouseSelectMode::msAll},
        {"a node's row header", At(0, 2), TMouseSelectMode::msNormal},
        {"a data cell", At(3, 5), TMouseSelectMode::msNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Simulate::MouseMove(grid, c.at);
        EXPECT_EQ(grid->MouseSelectMode(), c.mode);
    }
    // The floating footer's row selects no rows.
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    grid->FloatingFooter()->SetVisible(true);
    Settle();
    const int last = grid->RowCount() - 1;
    grid->SetTopRow(std::max(1, last - grid->VisibleRowCount() + 1));
    Settle();
    Simulate::MouseMove(grid, At(0, last));
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msNormal);
    Simulate::MouseMove(grid, At(0, last - 1));
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msRow);
    // The selection's grip.
    grid->FloatingFooter()->SetVisible(false);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetTopRow(1);
    grid->GotoCell(3, 4);
    Settle();
    const TRect sel = grid->CellRect(3, 4);
    Simulate::MouseMove(grid, {sel.Right - 3, sel.Bottom - 3});
    EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msResize);
}

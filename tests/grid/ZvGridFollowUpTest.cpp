// What follows a scroll of the column grid (a linked grid, the cell
// controls), the balloon tool window and its lifetime, and the simulated
// cell click.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridBalloon.h"
#include "grid/editors/ZvCellEditor.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture for the follow-up tests: a 640 x 320 form holding one focused column grid at the left
// edge. Tests that need a second, linked grid make it at left 320, so both 300-wide grids fit side
// by side.
struct GridFollowUp : GridOnForm<TZvColumnGrid> {

    void SetUp() override
    {
        // Key states are cleared before and after each test, so a key left down by one test's
        // simulated input is not seen by the next.
        ClearKeyStates();
        form->SetBounds(0, 0, 640, 320);
        grid = MakeGrid(0);
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    // Six 64-pixel columns (384 pixels in all) and 60 rows overflow the 300 x 300 grid both ways,
    // so it can scroll horizontally and vertically.
    TZvColumnGrid* MakeGrid(int Left)
    {
        auto* g = AddGrid(Left, 0, 300, 300);
        g->SetColCount(6);
        g->SetRowCount(60);
        for (int c = 0; c < 6; ++c) g->SetColWidths(c, 64);
        return g;
    }
    // Centre of the displayed cell's rectangle by integer halves; for example, Left 65 and Right
    // 129 give X 97. Callers pass displayed indices, not real ones.
    TPoint Middle(int c, int r)
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
};

// ---- A linked grid ------------------------------------------------------------------------------------------
TEST_F(GridFollowUp, ALinkedGridFollowsEveryVerticalScrollEvenByTheWheel)
{
    TZvColumnGrid* other = MakeGrid(320);
    // The link and the vertical following are set on the first grid only, so the second grid
    // follows the first and not the other way round.
    grid->SyncGrid()->SetGrid(other);
    grid->SyncGrid()->SetScrollVertical(true);

    grid->SetTopRow(9);
    EXPECT_EQ(other->TopRow(), 9);
    grid->SetRow(9);
    // Ten notches of the wheel downward, each -WHEEL_DELTA, are sent over the current row's cell.
    // The grid must scroll past row 9, and the other grid must match whatever row it reached.
    for (int i = 0; i < 10; ++i) Simulate::Wheel(grid, Middle(2, 9), -WHEEL_DELTA);
    EXPECT_GT(grid->TopRow(), 9);
    EXPECT_EQ(other->TopRow(), grid->TopRow());
    EXPECT_EQ(other->LeftCol(), 1) << "horizontal following is off";

    grid->SyncGrid()->SetScrollHorizontal(true);
    grid->SetLeftCol(3);
    EXPECT_EQ(other->LeftCol(), 3);
}

// ---- Controls in cells --------------------------------------------------------------------------------------
TEST_F(GridFollowUp, CellControlsFollowScrollingAndHiddenColumns)
{
    auto* edit = new TEdit(form.get());
    grid->SetCellControls(3, 4, edit);   // real column 3, row 4
    // The control is expected one pixel left of and above the cell and one pixel wider and taller;
    // for example, a cell at Left 200 and Width 64 gives an edit at Left 199 and Width 65.
    auto expectOver = [&](int displayedCol, int row) {
        const TRect r = grid->CellRect(displayedCol, row);
        EXPECT_TRUE(edit->Visible());
        EXPECT_EQ(edit->Left(), r.Left - 1);
        EXPECT_EQ(edit->Top(), r.Top - 1);
        EXPECT_EQ(edit->Width(), r.Width() + 1);
        EXPECT_EQ(edit->Height(), r.Height() + 1);
    };
    // Called with true, the control list is walked again; with false, it is only followed. The
    // first placement uses the full walk.
    grid->CellControlsUpdate(true);
    expectOver(3, 4);

    // With row 30 at the top, row 4 lies above the visible rows; with row 2 at the top, it is back
    // in view.
    grid->SetTopRow(30);
    EXPECT_FALSE(edit->Visible()) << "its row scrolled out of view";
    grid->SetTopRow(2);
    expectOver(3, 4);

    grid->HideColumn(1);
    grid->CellControlsUpdate(false);
    expectOver(2, 4);   // real column 3 is now displayed column 2
    grid->HideColumn(3);
    grid->CellControlsUpdate(false);
    EXPECT_FALSE(edit->Visible()) << "its column is hidden";
    // Showing every column again needs the full walk to put the control back over real column 3.
    grid->UnHideColumnsAll();
    grid->CellControlsUpdate(true);
    expectOver(3, 4);
}

// A hidden row above moves the control up a row; its own row hidden hides
// it, whether the list is walked again or only followed, and shown again
// the row brings it back.
TEST_F(GridFollowUp, CellControlsFollowHiddenRows)
{
    auto* edit = new TEdit(form.get());
    grid->SetCellControls(3, 4, edit);
    grid->CellControlsUpdate(true);
    // Both update modes run the same steps. Each pass ends with all rows shown and a full walk, so
    // the second pass starts where the first did.
    for (const bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "list walked again" : "list followed");
        grid->HideRow(2);
        grid->CellControlsUpdate(rebuild);
        ASSERT_TRUE(edit->Visible());
        EXPECT_EQ(edit->Top(), grid->CellRect(3, 3).Top - 1) << "real row 4 is displayed row 3";
        grid->HideRow(4);
        grid->CellControlsUpdate(rebuild);
        EXPECT_FALSE(edit->Visible()) << "its row is hidden";
        grid->UnHideRowsAll();
        grid->CellControlsUpdate(true);
        ASSERT_TRUE(edit->Visible());
        EXPECT_EQ(edit->Top(), grid->CellRect(3, 4).Top - 1);
    }
}

// Sizing a column or a row left of or above a control's cell moves the control with its cell.
TEST_F(GridFollowUp, CellControlsFollowColumnWidthsAndRowHeights)
{
    auto* edit = new TEdit(form.get());
    grid->SetCellControls(3, 4, edit);
    grid->CellControlsUpdate(true);
    struct Case {
        bool column;
        int index, size;
    };
    // The cases widen column 1 left of the cell, narrow column 3 (the cell's own), make row 2
    // above taller and make row 4 (its own) shorter. No CellControlsUpdate is called, so the
    // sizing alone must move the control.
    for (const Case& c : {Case{true, 1, 90}, Case{true, 3, 40}, Case{false, 2, 40}, Case{false, 4, 12}}) {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.index);
        if (c.column) grid->SetColWidths(c.index, c.size);
        else grid->SetRowHeights(c.index, c.size);
        const TRect r = grid->CellRect(3, 4);
        EXPECT_EQ(edit->Left(), r.Left - 1);
        EXPECT_EQ(edit->Top(), r.Top - 1);
        EXPECT_EQ(edit->Width(), r.Width() + 1);
        EXPECT_EQ(edit->Height(), r.Height() + 1);
    }
}

// ---- Balloons -----------------------------------------------------------------------------------------------
TEST_F(GridFollowUp, BalloonWindowLivesWhileBalloonsAreEnabled)
{
    // No balloon window exists until balloons are enabled, and disabling them removes it again.
    EXPECT_EQ(grid->BalloonWindow(), nullptr);
    grid->Balloon()->SetInitialDelay(200);
    grid->Balloon()->SetAutoHideDelay(1000);
    grid->Balloon()->SetTransparency(55);
    grid->Balloon()->SetEnable(true);
    TGridBalloonWindow* first = grid->BalloonWindow();
    ASSERT_NE(first, nullptr);
    grid->BalloonInit();
    EXPECT_EQ(grid->BalloonWindow(), first) << "a second init makes no second window";
    EXPECT_TRUE(first->HasTool());
    // The icon, title and reshow delay are not set above, so these are the values the window
    // starts with.
    EXPECT_EQ(first->Icon(), 3);
    EXPECT_EQ(first->Title(), QStringLiteral("ToolTipText"));
    EXPECT_EQ(first->InitialDelay(), 200);
    EXPECT_EQ(first->ReshowDelay(), 100) << "-1 keeps the system's delay";
    EXPECT_EQ(first->AutoHideDelay(), 1000);
    // Alpha is the opacity left after the transparency: 255 - 55 = 200.
    EXPECT_EQ(first->Alpha(), 200);

    grid->Balloon()->SetEnable(false);
    EXPECT_EQ(grid->BalloonWindow(), nullptr);
    grid->Balloon()->SetEnable(true);
    EXPECT_NE(grid->BalloonWindow(), nullptr);
}

TEST_F(GridFollowUp, BalloonShowsTheCellsTextAfterTheDelayAndHidesOnAnotherCell)
{
    grid->SetCellsEx(2, 3, QStringLiteral("192.168.0.x"));
    grid->SetCellsEx(3, 5, QStringLiteral("other"));
    // Only cell (2,3) gets its own title, text and icon. For any other cell the handler leaves
    // them as they are, and the balloon shows the cell's text, as "other" at (3,5) does.
    grid->OnCellBalloon = [](TObject*, int c, int r, String& title, String& text, int& icon) {
        if (c == 2 && r == 3) {
            title = QStringLiteral("Invalid address");
            text = QStringLiteral("Enter four numbers 0-255");
            icon = 3;
        }
    };
    grid->Balloon()->SetInitialDelay(300);
    grid->Balloon()->SetEnable(true);
    TGridBalloonWindow* balloon = grid->BalloonWindow();
    ASSERT_NE(balloon, nullptr);

    auto pointTo = [&](TPoint p) { grid->Perform(WM_MOUSEMOVE, 0, PointToLParam(p)); };
    pointTo(Middle(2, 3));
    // 200 ms falls short of the 300 ms initial delay; another 150 ms (350 ms in all) passes it.
    seams.Clock().Advance(200);
    EXPECT_FALSE(balloon->Showing());
    seams.Clock().Advance(150);
    ASSERT_TRUE(balloon->Showing());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Invalid address"));
    EXPECT_EQ(balloon->Text(), QStringLiteral("Enter four numbers 0-255"));

    pointTo(Middle(3, 5));
    EXPECT_FALSE(balloon->Showing()) << "another cell hides it at once";
    // 150 ms is shorter than the 300 ms initial delay, so only the reshow delay can have elapsed.
    seams.Clock().Advance(150);
    ASSERT_TRUE(balloon->Showing()) << "then it shows again after the shorter reshow delay";
    EXPECT_EQ(balloon->Text(), QStringLiteral("other"));
    // No auto-hide delay is set in this test, so 6000 ms has to cover the system's own.
    seams.Clock().Advance(6000);
    EXPECT_FALSE(balloon->Showing()) << "hidden after the system's auto-hide time";
}

// A merged area is one cell to the balloon: moving within it keeps the
// balloon up, and the balloon is the base cell's.
TEST_F(GridFollowUp, BalloonStaysUpWhileThePointerMovesWithinAMergedCell)
{
    // The test takes (3,3) to lie inside the merged area whose base is (2,3), and (4,4) to lie
    // outside it.
    grid->MergeCells(2, 3, 2, 1);
    grid->OnCellBalloon = [](TObject*, int c, int r, String& title, String& text, int& icon) {
        title = QStringLiteral("Cell");
        text = QStringLiteral("%1,%2").arg(c).arg(r);
        icon = 1;
    };
    grid->Balloon()->SetInitialDelay(300);
    grid->Balloon()->SetEnable(true);
    TGridBalloonWindow* balloon = grid->BalloonWindow();
    ASSERT_NE(balloon, nullptr);
    auto pointTo = [&](TPoint p) { grid->Perform(WM_MOUSEMOVE, 0, PointToLParam(p)); };
    // Pointing first at the non-base part shows that the balloon is asked for the base cell.
    pointTo(Middle(3, 3));
    seams.Clock().Advance(350);
    ASSERT_TRUE(balloon->Showing());
    EXPECT_EQ(balloon->Text(), QStringLiteral("2,3")) << "the base cell's balloon";
    pointTo(Middle(2, 3));
    EXPECT_TRUE(balloon->Showing()) << "still the same merged cell";
    pointTo(Middle(4, 4));
    EXPECT_FALSE(balloon->Showing());
}

// ---- The simulated click ------------------------------------------------------------------------------------
TEST_F(GridFollowUp, SimulatedClickSelectsTheCellWithoutTheMouseEvents)
{
    int mouseEvents = 0;
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    grid->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++mouseEvents; };
    // The simulated click moves the cursor to (4,6) without calling OnMouseDown or OnMouseUp.
    grid->SimulateCellClick(4, 6);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 6);
    EXPECT_EQ(mouseEvents, 0);
    // The handlers are back for real clicks.
    Simulate::Click(grid, Middle(2, 2));
    // One real click brings one down and one up event, so the count goes from 0 to 2.
    EXPECT_EQ(mouseEvents, 2);
}

// ---- The selection check and the date editor ---------------------------------------------------------------
// Select runs the selection check for the current cell again: a column made
// read-only under the cursor stops editing there, made editable again it
// edits, and the application hears of the cell each time.
TEST_F(GridFollowUp, SelectChecksTheCurrentCellAgain)
{
    // Every column starts writable, so goEditing survives FocusCell, as the assertion below
    // requires.
    for (int c = 0; c < grid->Columns()->Count(); ++c) grid->Columns()->Items(c)->SetReadOnly(false);
    grid->SetOptions(grid->Options() + goEditing);
    grid->FocusCell(3, 4);
    ASSERT_TRUE(grid->Options().Contains(goEditing));
    std::vector<TPoint> selected;
    // Each selection check appends the cell it ran for, so the vector both counts the checks and
    // names their cells.
    grid->OnSelectCell = [&](TObject*, int c, int r, bool&) { selected.push_back({c, r}); };

    grid->Columns()->Items(3)->SetReadOnly(true);
    EXPECT_TRUE(grid->Options().Contains(goEditing)) << "nothing checks the cell by itself";
    grid->Select();
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    EXPECT_EQ(selected, (std::vector<TPoint>{{3, 4}}));

    grid->Columns()->Items(3)->SetReadOnly(false);
    grid->Select();
    EXPECT_TRUE(grid->Options().Contains(goEditing));
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);
}

// The date editor is made on first asking, hidden, and is the one a date cell opens.
TEST_F(GridFollowUp, TheDateTimePickerIsTheDateCellsEditorMadeOnFirstUse)
{
    // The picker is created on the first call, and the same object is returned on every later
    // call.
    TZvCellEditor* picker = grid->GetDateTimePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(grid->GetDateTimePicker(), picker) << "one editor";
    TWinControl* control = picker->EditorControl();
    EXPECT_FALSE(control->Visible());
    EXPECT_EQ(control->Parent(), grid);

    grid->SetOptions(grid->Options() + goEditing);
    grid->Columns()->Items(2)->SetEditor(TEditorType::edDateEdit);
    // The date text goes in a column whose editor is set to the date editor; F2 on the focused
    // cell then opens that editor.
    grid->SetCells(2, 3, QStringLiteral("01/02/2026"));
    grid->FocusCell(2, 3);
    Simulate::Key(grid, Qt::Key_F2);
    // Pending events are processed so that whatever F2 set off has run before visibility is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(control->Visible());
    EXPECT_EQ(grid->CellEditor(TEditorType::edDateEdit), picker);
    // Escape is sent to the editor control itself, not to the grid, and closes it.
    Simulate::Key(control, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(control->Visible());
}

} // namespace

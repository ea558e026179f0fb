// Data check-box cells of a column grid, toggled by a click on the box and by
// Space, as the table forms' "Y"/"N" columns use them; and the check-box
// editor laid over an edCheckBox cell, which never changes the cell.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/editors/ZvGridCheckBox.h"

#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvInplaceEdit.h"
#include "platform/Forms.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Answers the current cell's text, which the check-box editor shows again on Escape.
class TCheckHarnessGrid : public TZvColumnGrid {
public:
    using TZvColumnGrid::TZvColumnGrid;
    // Reads through RealColIndex so that the grid's current column maps to the cell's data column,
    // which is the same mapping Open uses when it checks the box's caption.
    String CurrentCell() override { return GetCellEx(RealColIndex(Col()), Row()); }
};

// PlaceGrid's template argument creates a TCheckHarnessGrid, so its CurrentCell override is in
// force while `grid` keeps the base TZvColumnGrid type.
struct TDataCheckColumns : BareGridOnForm<TZvColumnGrid> {
    // One (column, row, new state) entry per OnCheckBoxClick, in the order the events fire.
    std::vector<std::tuple<int, int, bool>> clicks;

    void SetUp() override
    {
        PlaceGrid<TCheckHarnessGrid>({640, 400}, {600, 360});
        grid->SetColCount(5);
        grid->SetRowCount(6);
        // Adds goEditing to the options already set instead of replacing them.
        grid->SetOptions(grid->Options() + TGridOptions{TGridOption::goEditing});
        // Column 1: the usual "Y"/"N" column; column 2: read-only; column 3: "1"/"0".
        for (int c : {1, 2, 3}) grid->Columns()->Items(c)->SetEditor(TEditorType::edDataCheckBox);
        // Column 2 keeps the default check texts; only column 3 is given "1"/"0".
        grid->Columns()->Items(2)->SetReadOnly(true);
        grid->Columns()->Items(3)->SetCheckTrue("1");
        grid->Columns()->Items(3)->SetCheckFalse("0");
        // Row 0 is left untouched; rows 1 to 5 start clear in every check column, and column 4's
        // "Name r" tells the rows apart.
        for (int r = 1; r < 6; ++r) {
            grid->SetCellEx(1, r, "N");
            grid->SetCellEx(2, r, "N");
            grid->SetCellEx(3, r, "0");
            grid->SetCellEx(4, r, "Name " + IntToStr(r));
        }
        // Captures the fixture so each test can read the events its toggles produced.
        grid->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) { clicks.emplace_back(c, r, s); };
        form->Show();
        grid->SetFocus();
    }

    void ClickBox(int col, int row)
    {
        const TRect cell = grid->CellRect(col, row);
        // Aims at the box's centre, taken as 2 pixels in from the cell's left edge plus half the
        // check size; with a CheckSize of 13 the click lands at Left + 8, at the cell's vertical
        // middle.
        Simulate::Click(grid, {cell.Left + 2 + grid->ControlLook()->CheckSize() / 2, (cell.Top + cell.Bottom) / 2});
    }

    void Space(int col, int row)
    {
        // Space acts on the current cell, so the cell is made current first.
        grid->GotoCell(col, row);
        Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, " ");
    }
};

}  // namespace

TEST_F(TDataCheckColumns, ClickAndSpaceToggleTheCellTextBetweenTheColumnsTexts)
{
    // Any text that is not the check-true text counts as clear, an empty one too.
    grid->SetCellEx(1, 2, "");
    // "x" is neither the check-true nor the check-false text; like the empty text in row 2, it
    // counts as clear.
    grid->SetCellEx(1, 3, "x");
    struct Case {
        int col, row;
        bool bySpace;
        const char* first;
        const char* second;
    } cases[] = {
        {1, 1, false, "Y", "N"}, {1, 2, true, "Y", "N"}, {1, 3, false, "Y", "N"},
        {1, 4, true, "Y", "N"},  {3, 1, false, "1", "0"}, {3, 2, true, "1", "0"},
    };
    // Each case toggles twice: the first toggle writes the column's check-true text, the second
    // its check-false text, whatever the cell held before.
    for (const Case& c : cases) {
        auto toggle = [&] { c.bySpace ? Space(c.col, c.row) : ClickBox(c.col, c.row); };
        toggle();
        EXPECT_EQ(grid->GetCellEx(c.col, c.row), String(c.first)) << c.col << ',' << c.row;
        toggle();
        EXPECT_EQ(grid->GetCellEx(c.col, c.row), String(c.second)) << c.col << ',' << c.row;
    }
    // Six cases of two toggles each give 12 events; clicks[3] is the second toggle of the second
    // case, so it reports cell (1, 2) turning clear.
    ASSERT_EQ(clicks.size(), 12u);
    EXPECT_EQ(clicks[0], std::make_tuple(1, 1, true));
    EXPECT_EQ(clicks[1], std::make_tuple(1, 1, false));
    EXPECT_EQ(clicks[3], std::make_tuple(1, 2, false));
    // Nothing else of the row moved.
    EXPECT_EQ(grid->GetCellEx(4, 2), String("Name 2"));
}

TEST_F(TDataCheckColumns, ReadOnlyColumnTogglesOnlyWhenChecksAreAlwaysActive)
{
    // By default the read-only column 2 ignores both the click and Space.
    ClickBox(2, 1);
    Space(2, 2);
    EXPECT_EQ(grid->GetCellEx(2, 1), String("N"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("N"));

    // The switch sits on the grid's ControlLook rather than on the column; once it is set, the
    // read-only column toggles.
    grid->ControlLook()->SetCheckAlwaysActive(true);
    ClickBox(2, 1);
    Space(2, 2);
    EXPECT_EQ(grid->GetCellEx(2, 1), String("Y"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("Y"));
}

TEST_F(TDataCheckColumns, KeysThatOpenEditorsLeaveADataCheckCellAlone)
{
    grid->GotoCell(1, 3);
    // F2, Enter and a typed letter would each open an editor on another kind of cell; here the
    // text and both editors must stay as they were.
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Key(grid, Qt::Key_Return, Qt::NoModifier, "\r");
    Simulate::Type(grid, "a");
    EXPECT_EQ(grid->GetCellEx(1, 3), String("N"));
    EXPECT_FALSE(grid->ComboEditor()->Visible());
    EXPECT_FALSE(grid->CheckBoxEditor()->Visible());
}

namespace {

// The edCheckBox editor over a cell, opened by F2 as the user opens it: the
// grid lays its key rule on the box as the edit begins.
struct TCheckBoxEditor : TDataCheckColumns {
    // Set by Open; it stays null until Open has run.
    TGridCheckBox* box = nullptr;

    void Open(int col, int row)
    {
        // This replaces any data check-box editor SetUp gave the column, so F2 opens the real
        // check-box editor.
        grid->Columns()->Items(col)->SetEditor(TEditorType::edCheckBox);
        grid->GotoCell(col, row);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        box = grid->CheckBoxEditor();
        ASSERT_TRUE(box->Visible());
        ASSERT_TRUE(box->Focused());
        // The caption shows the cell's text, read through the same RealColIndex mapping that
        // CurrentCell uses.
        EXPECT_EQ(box->Caption(), grid->GetCellEx(grid->RealColIndex(col), row));
    }
};

}  // namespace

TEST_F(TCheckBoxEditor, SpaceAndClickToggleOnceAndTheCellKeepsItsText)
{
    Open(4, 2);
    Simulate::Key(box, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(box->Checked());
    // A click anywhere on the box toggles it, just as Space does, and only once.
    Simulate::Click(box, {5, 5});
    EXPECT_FALSE(box->Checked());
    Simulate::Key(box, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(box->Checked());

    // The caption is changed by hand so that Escape has something to restore.
    box->SetCaption("changed");
    Simulate::Key(box, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    // Escape takes the caption from TCheckHarnessGrid::CurrentCell, so it shows the cell's text
    // again.
    EXPECT_EQ(box->Caption(), String("Name 2")) << "Escape shows the cell's text again";
    EXPECT_EQ(grid->GetCellEx(4, 2), String("Name 2"));
    EXPECT_TRUE(grid->Focused());
}

TEST_F(TCheckBoxEditor, ArrowsEndTheEditAndMoveTheGrid)
{
    Open(4, 2);
    Simulate::Key(box, Qt::Key_Space, Qt::NoModifier, " ");
    // Down ends the edit and moves the grid's row from 2 to 3, and the toggled state is not
    // written to the cell.
    Simulate::Key(box, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->GetCellEx(4, 2), String("Name 2"));
}

TEST(TGridCheckBoxControl, BelongsToAGrid)
{
    TForm form(nullptr);
    // A check box whose owner is a plain form, not a grid, throws.
    EXPECT_THROW(TGridCheckBox{&form}, Exception);
    TZvStringGrid grid(&form);
    EXPECT_EQ(grid.CheckBoxEditor()->Grid(), &grid);
}

namespace {

// Column 4 edited through the edCheckBox editor, opened by the grid's own F2.
struct TCheckBoxEditorByKeys : TDataCheckColumns {
    // gtest's ASSERT macros only compile in functions that return void, so this helper uses EXPECT
    // and hands the pointer back for the caller to ASSERT on.
    TGridCheckBox* OpenWithF2(int row)
    {
        grid->Columns()->Items(4)->SetEditor(TEditorType::edCheckBox);
        grid->GotoCell(4, row);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        TGridCheckBox* box = grid->CheckBoxEditor();
        EXPECT_NE(box, nullptr);
        if (box) { EXPECT_TRUE(box->Visible()); }
        return box;
    }
};

}  // namespace

TEST_F(TCheckBoxEditorByKeys, EachEndingKeyLeavesTheTextAndMovesAsItSays)
{
    const struct {
        const char* Name;
        int Key;
        const char* Text;
        bool AdvanceOnEnter;
        // The row comes first here, unlike the (col, row) order used everywhere else in this file.
        int Row, Col;   // where the cursor stands afterwards
    } cases[] = {
        {"Enter", Qt::Key_Return, "\r", false, 2, 4},
        {"Enter advancing", Qt::Key_Return, "\r", true, 3, 1},
        {"Down", Qt::Key_Down, "", false, 3, 4},
        {"Up", Qt::Key_Up, "", false, 1, 4},
        {"Left", Qt::Key_Left, "", false, 2, 4},
        {"Right", Qt::Key_Right, "", false, 2, 4},
        {"Page Down", Qt::Key_PageDown, "", false, 2, 4},
        {"End", Qt::Key_End, "", false, 2, 4},
        {"Escape", Qt::Key_Escape, "\x1b", false, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set anew for every case, because the previous case may have left it on.
        grid->Navigation()->SetAdvanceOnEnter(c.AdvanceOnEnter);
        TGridCheckBox* box = OpenWithF2(2);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Caption(), String("Name 2"));
        // The check state does not carry over from the previous case, which ended with the box
        // checked.
        EXPECT_FALSE(box->Checked()) << "the box opens clear";
        Simulate::Key(box, Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_TRUE(box->Checked());
        Simulate::Key(box, c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
        EXPECT_FALSE(box->Visible());
        EXPECT_TRUE(grid->Focused());
        EXPECT_EQ(grid->Row(), c.Row);
        EXPECT_EQ(grid->Col(), c.Col);
        // After every key, whether it moved the cursor or not, the cell still holds its text.
        EXPECT_EQ(grid->GetCellEx(4, 2), String("Name 2")) << "the editor never stores its state";
    }
}

TEST_F(TDataCheckColumns, TheTextEditorsCursorWalkStopsOnANeighbouringCheckBoxColumn)
{
    // Column 4 (text) stands right of column 3 (check box); the walk makes the
    // box's column current whatever direction Enter would advance in.
    grid->Navigation()->SetCursorWalkEditor(true);
    for (TAdvanceDirection dir : {TAdvanceDirection::adLeftRight, TAdvanceDirection::adTopBottom}) {
        SCOPED_TRACE(int(dir));
        // Enter's advance direction is changed to show that the walk ignores it.
        grid->Navigation()->SetAdvanceDirection(dir);
        grid->GotoCell(4, 2);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        TZvInplaceEdit* ed = grid->NormalEdit();
        ASSERT_NE(ed, nullptr);
        ASSERT_TRUE(ed->Visible());
        // Puts the caret at the start of the text, so Left walks off the text instead of moving
        // the caret.
        ed->SetSelStart(0);
        Simulate::Key(ed, Qt::Key_Left);
        EXPECT_FALSE(ed->Visible());
        // The walk ends the text edit and makes column 3, the check-box column, current.
        EXPECT_EQ(grid->Col(), 3);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(grid->GetCellEx(3, 2), String("0")) << "the walk toggles nothing";
    }
}

// The current cell's life on a shown grid: what repaints when it moves, a
// merged cell entered with direct editing, the text editor's alignment, the
// posted end-of-edit notice, fitting the height to whole rows, row fitting
// around merged cells and the small queries the painters and printers ask.

#include "grid/ZvGrid.h"
#include "grid/ZvGridFocusWindow.h"
#include "grid/ZvGridStartUp.h"
#include "grid/editors/ZvGridDatePicker.h"
#include "grid/editors/ZvInplaceEdit.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/editors/ZvSpinEdit.h"

#include "platform/Forms.h"

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Records the window messages it is given, to see which notices reach it.
class TRecordingGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    // Every message WndProc receives is kept here in arrival order, including posted ones once
    // they are delivered.
    std::vector<UINT> Messages;

protected:
    // Records the message and then forwards it unchanged, so the grid behaves as a plain
    // TZvStringGrid.
    void WndProc(TMessage& Message) override
    {
        Messages.push_back(Message.Msg);
        TZvStringGrid::WndProc(Message);
    }
};

struct GridCellLifecycle : GridOnForm<TRecordingGrid> {
    // Filled by the cell-colour handler installed in SetUp; the repaint test treats a cell in this
    // set as painted.
    std::set<std::pair<int, int>> painted;   // (column, row)

    // Four columns and six rows, one fixed of each.
    void SetUp() override
    {
        // Key state held over from another test could change how the simulated keys are handled,
        // so it is cleared on both sides.
        ClearKeyStates();
        PlaceGrid({480, 320}, {460, 300});
        grid->SetColCount(4);
        grid->SetRowCount(6);
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 4; ++c) grid->SetCellEx(c, r, QStringLiteral("%1%2").arg(c).arg(r));
        form->Show();
        grid->SetCol(1);
        grid->SetRow(1);
        // Focus is set so that Press delivers keys to the grid.
        grid->SetFocus();
        grid->OnGetCellColor = [this](TObject*, int ARow, int ACol, TGridDrawState, TBrush*, TFont*) {
            painted.insert({ACol, ARow});
        };
    }
    void TearDown() override { ClearKeyStates(); }

    // Lets every pending repaint happen, then forgets what was painted.
    void Settle()
    {
        // Pending events run, then posted ones are delivered, then events are run again, so paints
        // and notices caused by posted events also happen before the test checks.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    void Press(int key, const String& text = {}) { Simulate::Key(grid, key, Qt::NoModifier, text); }
};

TEST_F(GridCellLifecycle, MovingTheCursorByKeyRepaintsWhatShowsTheCurrentCell)
{
    struct Case {
        const char* name;
        void (*set)(TZvStringGrid&);
        // These cells are extra to the old and the new current cell, and each one must appear in
        // painted after the move.
        std::vector<std::pair<int, int>> repainted;   // besides the old and the new cell
    };
    // With the headers option, the fixed column 0 of rows 1 and 2 must repaint; with the active
    // row option, column 3 of both rows must.
    const Case cases[] = {
        {"active cell headers", [](TZvStringGrid& g) { g.SetActiveCellShow(true); }, {{0, 1}, {0, 2}}},
        {"active row", [](TZvStringGrid& g) { g.SetActiveRowShow(true); }, {{3, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are reset so that only the case's own option is on.
        grid->SetActiveCellShow(false);
        grid->SetActiveRowShow(false);
        c.set(*grid);
        grid->SetRow(1);
        Settle();
        // Clearing after Settle means only paints caused by the key press are counted.
        painted.clear();
        Press(Qt::Key_Down);
        Settle();
        ASSERT_EQ(grid->Row(), 2);
        for (const auto& cell : c.repainted)
            EXPECT_TRUE(painted.count(cell)) << "cell " << cell.first << "," << cell.second << " not repainted";
    }
}

TEST_F(GridCellLifecycle, WalkingDownKeepsTheCurrentRowClearOfTheFooterAndTheSearchBar)
{
    grid->SetRowCount(40);
    const struct {
        const char* name;
        bool search;
        bool footer;
    } cases[] = {{"search bar", true, false}, {"floating footer", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SearchFooter()->SetVisible(c.search);
        // The footer is given the fixed-last-row style before it is shown or hidden.
        grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
        grid->FloatingFooter()->SetVisible(c.footer);
        grid->SetTopRow(1);
        grid->SetRow(1);
        grid->SetFocus();
        // Covered is the height taken off the bottom of the client area by whichever panels the
        // case shows.
        int covered = 0;
        if (c.search) covered += grid->SearchPanel()->Height();
        if (c.footer) covered += grid->FooterPanel()->Height();
        ASSERT_GT(covered, 0);
        // Twenty-five presses from row 1 should end on row 26, and the 40 rows force scrolling on
        // the way.
        for (int i = 0; i < 25; ++i) {
            Press(Qt::Key_Down);
            const TRect cell = grid->CellRect(grid->Col(), grid->Row());
            ASSERT_FALSE(cell.IsEmpty()) << "row " << grid->Row() << " in view";
            // The current row's bottom must stay above the covered strip, with two pixels of
            // tolerance.
            EXPECT_LE(cell.Bottom, grid->ClientHeight() - covered + 2) << "row " << grid->Row();
        }
        EXPECT_EQ(grid->Row(), 26);
    }
    grid->SearchFooter()->SetVisible(false);
    grid->FloatingFooter()->SetVisible(false);
}

TEST_F(GridCellLifecycle, EnteringACoveredPartOfAMergedCellEditsItsBaseOnlyWithDirectEditing)
{
    // Editing is turned on and range selection off, so moving the current cell can open the
    // editor.
    grid->SetOptions(grid->Options() + goEditing - TGridOptions{goRangeSelect});
    grid->MergeCells(1, 2, 2, 1);   // (1,2) covers (2,2)
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct editing" : "plain");
        grid->HideInplaceEdit();
        grid->MouseActions()->SetDirectEdit(direct);
        // Starting from column 3 means setting column 2 is a move into the covered part from
        // outside the merge.
        grid->SetCol(3);
        grid->SetRow(2);
        grid->SetCol(2);   // the covered part
        EXPECT_EQ(grid->Col(), 1) << "the base cell becomes current";
        TInplaceEdit* editor = grid->InplaceEditor();
        ASSERT_EQ(editor && editor->Visible(), direct);
        // The editor shows "12", the text of base cell (1,2) from SetUp.
        if (direct) { EXPECT_EQ(editor->Text(), QStringLiteral("12")); }
    }
}

TEST_F(GridCellLifecycle, TheTextEditorStandsRightExactlyOnARightAlignedCell)
{
    grid->SetOptions(grid->Options() + goEditing);
    // Only cell (2,1) is right-aligned; column 1 of row 1 keeps the default alignment.
    grid->SetAlignments(2, 1, TAlignment::taRightJustify);
    const struct {
        int col;
        bool right;
    } cases[] = {{2, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        grid->HideInplaceEdit();
        grid->SetCol(c.col);
        // F2 opens the text editor on the current cell, which the case has set.
        Press(Qt::Key_F2);
        TZvInplaceEdit* editor = grid->NormalEdit();
        ASSERT_TRUE(editor && editor->Visible());
        EXPECT_EQ(editor->VAlign(), c.right);
        // Escape closes the editor without accepting, so the next case starts with no edit open.
        Simulate::Key(editor, Qt::Key_Escape);
    }
}

TEST_F(GridCellLifecycle, EndingASpecialEditorPostsTheRegisteredEditDoneNoticeOnce)
{
    grid->SetOptions(grid->Options() + goEditing);
    // Every cell asks for a combo list, so F2 opens that special editor rather than the plain text
    // one.
    grid->OnGetEditorType = [](TObject*, int, int, TEditorType& kind) { kind = TEditorType::edComboList; };
    for (const char* s : {"12", "x"}) grid->AddComboString(QString::fromLatin1(s));
    std::vector<std::pair<int, int>> done;
    grid->OnEditCellDone = [&](TObject*, int c, int r) { done.push_back({c, r}); };
    Press(Qt::Key_F2);
    ASSERT_TRUE(grid->EditActive());
    // The messages are cleared only after the edit has ended, so the check below sees just what
    // arrives while Settle runs.
    grid->HideInplaceEdit();
    grid->Messages.clear();
    Settle();
    // The notice's id is registered by name, and the test expects that id among the grid's
    // messages once the posted ones are delivered.
    const UINT registered = RegisterGridWindowMessage(QStringLiteral("GridEditDone"));
    EXPECT_NE(std::find(grid->Messages.begin(), grid->Messages.end(), registered), grid->Messages.end());
    ASSERT_EQ(done.size(), 1u);
    // One notice for current cell (1,1), given as column then row.
    EXPECT_EQ(done[0], std::make_pair(1, 1));
}

TEST_F(GridCellLifecycle, IntegralHeightFitsTheCurrentHeightToWholeRowsAtOnce)
{
    // With no scroll bars and no border, the grid's height is all rows, which the expected value
    // below assumes.
    grid->SetScrollBars(ssNone);
    grid->SetBorderStyle(TBorderStyle::bsNone);
    const int rh = grid->DefaultRowHeight();
    // The height is four and a half rows; for example, with rows 20 pixels high that is 90, and
    // the grid is expected to become 80.
    grid->SetBounds(0, 0, 460, 4 * rh + rh / 2);
    grid->SetIntegralHeight(true);
    EXPECT_EQ(grid->Height(), 4 * rh);
}

TEST_F(GridCellLifecycle, FittingARowLeavesOutCellsReachingOverOtherRows)
{
    grid->SetMultilinecells(true);
    grid->SetCellEx(1, 2, QStringLiteral("a\nb\nc\nd\ne"));
    // The merge spans rows 2 and 3, so its five lines are spread over two rows.
    grid->MergeCells(1, 2, 1, 2);   // rows 2 and 3
    grid->SetCellEx(1, 4, QStringLiteral("x"));
    grid->AutoSizeRow(4, 0);
    // Row 4 holds one short line, and its fitted height is the one-line reference.
    const int oneLine = grid->RowHeights(4);
    // Fitting row 2 is expected to ignore the merged cell, giving the one-line height rather than
    // five lines.
    grid->AutoSizeRow(2, 0);
    EXPECT_EQ(grid->RowHeights(2), oneLine) << "the merged cell's five lines belong to two rows";
}

TEST_F(GridCellLifecycle, PasswordCellFlagAsksTheHandlerRowFirst)
{
    std::vector<std::pair<int, int>> asked;   // (row, column) as the handler names them
    grid->OnIsPasswordCell = [&](TObject*, int ARow, int ACol, bool& IsPassword) {
        asked.push_back({ARow, ACol});
        // Only column 2 is a password cell.
        IsPassword = ACol == 2;
    };
    EXPECT_TRUE(grid->PasswordCellFlag(2, 1));
    EXPECT_FALSE(grid->PasswordCellFlag(3, 1));
    // Calls take column then row, but the handler receives row then column.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    grid->OnIsPasswordCell = nullptr;
    // With no handler, the flag stays at its starting value of false.
    EXPECT_FALSE(grid->PasswordCellFlag(2, 1)) << "starts from false";
}

} // namespace

namespace {

TEST_F(GridCellLifecycle, SelectedTextGivesRichTextCellsAsTheTextTheyShow)
{
    // This cell holds rich text, expected to read as the words it shows, "bold plain".
    grid->SetCellEx(1, 1, QStringLiteral("{\\rtf1\\ansi {\\b bold} plain}"));
    // Braces in text that is not rich text are kept as they are.
    grid->SetCellEx(2, 1, QStringLiteral("a{b}"));
    grid->SelectCells(1, 1, 2, 1);
    // Selected cells in one row are joined by a tab.
    EXPECT_EQ(grid->SelectedText(), QStringLiteral("bold plain\ta{b}"));
}

} // namespace

namespace {

TEST_F(GridCellLifecycle, TheFocusFrameMarksTheEditedCellOnlyWithTheFocusHelperOn)
{
    grid->SetOptions(grid->Options() + goEditing);
    for (const bool helper : {false, true}) {
        SCOPED_TRACE(helper ? "helper on" : "helper off");
        // Each pass turns the focus helper on or off before an edit is opened.
        grid->FocusHelper()->SetEnabled(helper);
        Press(Qt::Key_F2);
        ASSERT_TRUE(grid->InplaceEditor() && grid->InplaceEditor()->Visible());
        EXPECT_EQ(grid->FocusFrameWindow()->Visible(), helper);
        Simulate::Key(grid->InplaceEditor(), Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
        // Return after typing accepts the entry, which is expected to hide the frame in both
        // passes.
        Simulate::Key(grid->InplaceEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_FALSE(grid->FocusFrameWindow()->Visible()) << "an accepted entry takes the frame away";
    }
}

} // namespace

namespace {

TEST_F(GridCellLifecycle, TheEditorControlsAnswerToTheirOwnNamesAndTheLazyOnesComeHidden)
{
    // Each of these older names must give the same editor object as its newer counterpart.
    EXPECT_EQ(grid->Combobox(), grid->ComboEditor());
    EXPECT_EQ(grid->UniCombo(), grid->ComboEditor());
    EXPECT_EQ(grid->BtnEdit(), grid->EditBtnEditor());
    EXPECT_EQ(grid->BtnUnitEdit(), grid->UnitEditBtnEditor());
    EXPECT_EQ(grid->Btn(), grid->ButtonEditor());
    // These editors are fetched here, and each one must exist yet stay hidden until used.
    const std::pair<const char*, TZvCellEditor*> lazy[] = {
        {"spin edit", grid->SpinEdit()},
        {"date picker", grid->DateTimePicker()},
        {"date and time picker", grid->DateAndTimePicker()},
    };
    for (const auto& [name, editor] : lazy) {
        SCOPED_TRACE(name);
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->EditorControl()->Visible());
        // Each lazy editor's control must be a child of the grid.
        EXPECT_EQ(editor->EditorControl()->Parent(), grid);
    }
    // Asking twice must give the same object, not a second editor.
    EXPECT_EQ(grid->SpinEdit(), grid->SpinEdit()) << "made once";
}

} // namespace

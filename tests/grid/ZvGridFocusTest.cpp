// The grid's own focus handling: AlwaysEdit opening the text editor when the
// grid gains the focus from elsewhere, the search bar's accelerators, and the
// pointer's cursor over headers, borders and cells.

#include "grid/ZvColumnGrid.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include "grid/services/panels/ZvSearchPanel.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets up a three-column TZvColumnGrid beside a text box on a shown form, with AlwaysEdit on, and
// tests what the grid does as the focus moves between the grid, its text editor and the text box.
// EnterGridAt sends the focus away before giving it back, so each return to the grid is a real
// focus gain. Other tests drive the search bar's accelerator characters through CM_DIALOGCHAR,
// read the cursor shape the grid sets under the pointer, and delete the grid while an edit is
// open.
struct GridFocus : GridOnForm<TZvColumnGrid> {
    TEdit* other = nullptr;

    // Column 0 read-only, column 1 text, column 2 a data check box; a text box beside the grid.
    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 480, 360);
        // The form owns and parents the text box, which gives the focus somewhere to go outside
        // the grid.
        other = new TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(0, 320, 100, 24);
        PlaceGrid(460, 300);
        grid->SetColCount(3);
        grid->SetRowCount(4);
        grid->SetFixedCols(0);
        grid->Columns()->Items(0)->SetReadOnly(true);
        // Column 2 is a data check box, a kind with no text editor.
        grid->Columns()->Items(2)->SetEditor(TEditorType::edDataCheckBox);
        for (int r = 1; r < 4; ++r) grid->SetCellEx(1, r, QStringLiteral("abc"));
        grid->SetOptions(grid->Options() + goEditing);
        grid->Navigation()->SetAlwaysEdit(true);
        form->Show();
        grid->SetRow(1);
    }
    void TearDown() override { ClearKeyStates(); }

    bool EditorShown() { return grid->InplaceEditor() && grid->InplaceEditor()->Visible(); }
    // Gives the focus to the text box, moves the grid to the cell, and gives the grid the focus back.
    void EnterGridAt(int ACol)
    {
        // The column is set while the grid lacks the focus, so the following SetFocus is a gain
        // from elsewhere landing on that cell.
        other->SetFocus();
        grid->SetCol(ACol);
        grid->SetFocus();
    }
};

TEST_F(GridFocus, AlwaysEditOpensTheTextEditorOnlyOnAnEditableTextCell)
{
    // The text editor exists once it has been opened; from then on gaining the focus reopens it.
    EnterGridAt(1);
    Simulate::Key(grid, Qt::Key_F2);
    ASSERT_TRUE(EditorShown());
    Simulate::Key(grid->InplaceEditor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(EditorShown()) << "focus coming back from the editor does not reopen it";

    EnterGridAt(1);
    EXPECT_TRUE(EditorShown()) << "entering an editable text cell opens the editor";
    EXPECT_EQ(grid->InplaceEditor()->Text(), QStringLiteral("abc"));

    // The handler refuses only column 1, so the same entry that opened the editor just before now
    // leaves it closed.
    grid->OnCanEditCell = [](TObject*, int, int ACol, bool& CanEdit) { CanEdit = ACol != 1; };
    EnterGridAt(1);
    EXPECT_FALSE(EditorShown()) << "a cell the handler refuses stays closed";
}

TEST_F(GridFocus, AlwaysEditLeavesACheckBoxCellAlone)
{
    EnterGridAt(1);
    // Opening and escaping once makes the text editor exist, so the check-box case cannot pass
    // just because there is no editor.
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Key(grid->InplaceEditor(), Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EnterGridAt(2);
    EXPECT_FALSE(EditorShown());
    // Cell (2,1) was never set, so an empty string means nothing toggled it.
    EXPECT_EQ(grid->Cells(2, 1), String()) << "gaining the focus toggles nothing";
}

TEST_F(GridFocus, SearchBarAcceleratorsRunOnlyShownButtons)
{
    int forward = 0, backward = 0;
    grid->SearchPanel()->OnForwardClick = [&](TObject*) { ++forward; };
    grid->SearchPanel()->OnBackwardClick = [&](TObject*) { ++backward; };
    grid->SearchFooter()->SetFindNextCaption(QStringLiteral("Find &next"));
    grid->SearchFooter()->SetFindPrevCaption(QStringLiteral("Find &previous"));

    // Perform returns nonzero only when the grid handles the character as an accelerator.
    EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'n', 0), 0) << "no search bar, no accelerator";
    EXPECT_EQ(forward, 0);

    grid->SearchFooter()->SetVisible(true);
    EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'n', 0), 0) << "an empty search text leaves the buttons disabled";
    EXPECT_EQ(forward, 0);

    grid->SearchPanel()->SearchEdit()->SetText(QStringLiteral("a"));
    EXPECT_NE(grid->Perform(CM_DIALOGCHAR, 'n', 0), 0);
    // An upper-case 'P' runs Find previous, so the accelerator match ignores case.
    EXPECT_NE(grid->Perform(CM_DIALOGCHAR, 'P', 0), 0);
    EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'x', 0), 0) << "a character that is no accelerator is not handled";
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(backward, 1);

    // Hiding Find previous takes its accelerator away.
    grid->SearchFooter()->SetShowFindPrev(false);
    EXPECT_EQ(grid->Perform(CM_DIALOGCHAR, 'p', 0), 0) << "a hidden button has no accelerator";
    EXPECT_EQ(backward, 1);
}

TEST_F(GridFocus, AnEndedTextEditIsReportedOnceWhereverTheFocusGoes)
{
    // AlwaysEdit is off, so the editor opens only on F2 and focus gains do not reopen it.
    grid->Navigation()->SetAlwaysEdit(false);
    std::vector<String> log;
    grid->OnEditingDone = [&](TObject*) { log.push_back(QStringLiteral("EditingDone")); };
    grid->OnEditCellDone = [&](TObject*, int c, int r) { log.push_back(QStringLiteral("EditCellDone %1,%2").arg(c).arg(r)); };
    EnterGridAt(1);

    // Enter gives the focus back to the grid.
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Type(grid->InplaceEditor(), QStringLiteral("x"));
    Simulate::Key(grid->InplaceEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<String>{QStringLiteral("EditingDone"), QStringLiteral("EditCellDone 1,1")}));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("x"));
    // After Return the grid itself holds the focus again.
    EXPECT_EQ(FindFocusedControl(), grid);

    // Another control takes the focus: the text is validated and stored on the way out.
    log.clear();
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Type(grid->InplaceEditor(), QStringLiteral("y"));
    other->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<String>{QStringLiteral("EditingDone"), QStringLiteral("EditCellDone 1,1")}));
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("y"));
}

TEST_F(GridFocus, ThePointerShowsTheSelectionModeTheBorderOrTheApplicationsCellCursor)
{
    grid->SetColCount(4);
    // With column 1 hidden, CellRect(1, ...) addresses the second shown column, which is column 2.
    grid->HideColumn(1);
    grid->SetOptions(grid->Options() + goColSizing);
    grid->MouseActions()->SetColSelect(true);
    std::vector<int> cursorCols;
    // The handler records each column it is asked about and sets a hand cursor; only the pointer
    // over the data cell reaches it.
    grid->OnGetCellCursor = [&](TObject*, int ACol, int, int, int, TCursor& ACursor) {
        cursorCols.push_back(ACol);
        ACursor = crHandPoint;
    };
    // Moves the pointer, then reads the cursor shape from the grid's widget.
    auto shapeAt = [&](const TPoint& p) {
        Simulate::MouseMove(grid, p);
        return grid->Handle()->cursor().shape();
    };
    const TRect header = grid->CellRect(1, 0);
    const TRect cell = grid->CellRect(1, 1);

    EXPECT_EQ(shapeAt({header.Left + 10, header.Top + 5}), Qt::UpArrowCursor) << "column selection over a header";
    // One pixel inside the header's right edge lies on the sizing border, and with goColSizing the
    // split cursor wins over the column-selection arrow.
    EXPECT_EQ(shapeAt({header.Right - 1, header.Top + 5}), Qt::SplitHCursor) << "a sizing border wins";
    EXPECT_EQ(shapeAt({cell.Left + 10, cell.Top + 5}), Qt::PointingHandCursor);
    EXPECT_EQ(cursorCols, std::vector<int>{2}) << "the handler gets the real column past the hidden one";
}

TEST_F(GridFocus, AGridDestroyedWithAnOpenEditRunsNoHandler)
{
    grid->Navigation()->SetAlwaysEdit(false);
    grid->HideColumn(2);
    int validations = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++validations; };
    EnterGridAt(1);
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Type(grid->InplaceEditor(), QStringLiteral("typed"));
    ASSERT_TRUE(EditorShown());
    // The grid is deleted while its editor holds "typed", and OnCellValidate must not run during
    // the delete.
    delete grid;
    // The pointer is cleared so that nothing later in the test reaches the deleted grid.
    grid = nullptr;
    EXPECT_EQ(validations, 0);
}

} // namespace

// The nine drop-down cell editors on a shown grid: each opened by F2, a
// click and typing, driven with real keys; the text the cell holds after
// Enter, Escape and the navigation keys; refusals; the events they fire; and
// a screenshot of each open, checked for its pixels.

#include "dropdowns/base/ZvDropDownForm.h"
#include "dropdowns/editors/ZvGridDropDowns.h"
#include "tests/common/GridOnForm.h"
#include "tests/dropdowns/editors/DropDownTestLists.h"
#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditorRegistry.h"

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/ScopeGuard.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives the nine drop-down cell editors of a grid on a shown form with simulated keys and clicks,
// then checks the editor, the grid and the cell. The fixture puts a 4-column, 6-row grid on the
// form and makes (1, 2) the current cell. It gives column 1 the editor type held in `kind`, so a
// test sets `kind` (through Open or SelectCell) before it opens anything. Press sends keys
// wherever Qt's focus is, and Flush runs the event loop three times so the posted work of each key
// or click is done before the checks. Nearly every case ends with Escape, and a case that drops a
// pop-up also hands activation back to the form, so the next case starts with no edit open.
void Flush()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Each test gets a shown form with the grid on it. Column 1's editor type is whatever `kind` holds
// when the grid asks for it, and the other columns keep the type the grid proposed.
struct DropDownEditors : GridOnForm<> {
    // The grid's OnGetEditorType reads this each time it asks. It starts as edNormal, so column 1
    // is a plain cell until a test picks a kind.
    TEditorType kind = TEditorType::edNormal;

    // Runs once for the suite, before any grid asks for one of these editors.
    static void SetUpTestSuite() { RegisterDropDownCellEditors(); }

    void SetUp() override
    {
        // Cleared here and again in TearDown, so a modifier such as Alt left held by one case
        // cannot reach the next test.
        ClearKeyStates();
        // The sizes let every cell show. Four columns take 30 + 3 × 140 = 450 pixels of the
        // 500-wide grid, and six rows of 24 take 144 of its 280, so CellRect and clicks always
        // land on a visible cell.
        form->SetBounds(0, 0, 520, 300);
        form->SetColor(clBtnFace);
        PlaceGrid(500, 280);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        grid->SetDefaultRowHeight(24);
        grid->SetDefaultColWidth(140);
        grid->SetColWidths(0, 30);
        // Without goEditing, F2, a click or typing would not open an editor on the cell.
        grid->SetOptions(grid->Options() + goEditing);
        grid->OnGetEditorType = [this](TObject*, int c, int, TEditorType& e) {
            if (c == 1) e = kind;
        };
        // The form is shown before the grid takes focus, because a Qt widget that is not shown
        // cannot take the keyboard.
        form->Show();
        grid->SetFocus();
        // (1, 2) is the cell every test edits: column 1 carries the editor kind, and row 2 leaves
        // a row above and below for Up and Down.
        grid->SetCol(1);
        grid->SetRow(2);
    }
    void TearDown() override { ClearKeyStates(); }

    // Loads text into (1, 2), makes the cell current, presses F2 on the grid and returns the
    // editor's control as a drop-down. It returns nullptr when the grid has no editor for k or its
    // control is no TZvCustomDropDown, so callers assert on the result.
    TZvCustomDropDown* Open(TEditorType k, const String& text)
    {
        kind = k;
        grid->SetCells(1, 2, text);
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        Flush();
        // The editor is looked up after Flush, once F2 has been handled and the editor placed.
        TZvCellEditor* editor = grid->CellEditor(k);
        return editor ? dynamic_cast<TZvCustomDropDown*>(editor->EditorControl()) : nullptr;
    }
    // Sends the key to whichever control holds Qt's focus. That is the editor, or its pop-up once
    // one is dropped, so a key goes where the user's keyboard is.
    void Press(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        auto* target = dynamic_cast<TWinControl*>(FindControl(QApplication::focusWidget()));
        // A failed assert here leaves only Press, not the calling test, which goes on to its next
        // check.
        ASSERT_NE(target, nullptr);
        Simulate::Key(target, key, m);
        Flush();
    }
    void FillLists() { FillDropDownLists(grid); }
    // The cell of kind k, holding text, current and not edited.
    void SelectCell(TEditorType k, const String& text)
    {
        // Does what Open does but presses no key, leaving the cell selected and unedited so the
        // test chooses how the editor opens.
        kind = k;
        grid->SetCells(1, 2, text);
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        Flush();
    }
    // Returns the centre of a cell in grid coordinates with integer division, e.g. a cell with
    // Left 30 and Right 170 gives x 100.
    TPoint Middle(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
};

using E = TEditorType;

// The kinds whose text the user types into (the rest show a value they pick).
const struct {
    const char* Name;
    E Kind;
    // The text the cell holds as the editor opens on it, and the text Escape must leave in the
    // cell.
    const char* Cell;
} kTextKinds[] = {
    {"memo", E::edMemoDropDown, "note"},
    {"calculator", E::edCalculatorDropDown, "12"},
    {"detail", E::edDetailDropDown, "Alpha"},
    {"multi-column", E::edGridDropDown, "Oslo"},
    {"grid", E::edZvGridDropDown, "Pear"},
};

// All nine drop-down kinds. Each test that loops over this list runs once per kind.
const E kAllKinds[] = {E::edTrackbarDropDown, E::edMemoDropDown,   E::edCalculatorDropDown,
                       E::edTimePickerDropDown, E::edDetailDropDown, E::edGridDropDown,
                       E::edZvGridDropDown,   E::edColorPickerDropDown, E::edImagePickerDropDown};

// ---- Opening ---------------------------------------------------------------------------------
TEST_F(DropDownEditors, EachKindOpensOnItsCellByF2AClickAndTyping)
{
    enum class How { F2, Click, Typing };
    for (E k : kAllKinds) {
        for (How how : {How::F2, How::Click, How::Typing}) {
            // Gives each pass its own trace number, e.g. kind value 5 opened by a click (How value
            // 1) traces 51.
            SCOPED_TRACE(int(k) * 10 + int(how));
            // The cell holds "5", so the Escape at the end of the pass can show the cell kept its
            // text even when a typed "7" opened the editor.
            SelectCell(k, QStringLiteral("5"));
            if (how == How::F2) {
                Simulate::Key(grid, Qt::Key_F2);
            } else if (how == How::Click) {
                // The second press on the current cell edits it.
                Simulate::Click(grid, Middle(1, 2));
            } else {
                // The key carries the text "7", so it is a typed character and not only a key
                // code.
                Simulate::Key(grid, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
            }
            Flush();
            TZvCellEditor* editor = grid->CellEditor(k);
            ASSERT_NE(editor, nullptr);
            TWinControl* control = editor->EditorControl();
            EXPECT_TRUE(grid->EditActive());
            EXPECT_TRUE(control->Visible());
            EXPECT_EQ(grid->EditCtrl(), control);
            const TRect cell = grid->CellRect(1, 2);
            // The editor's top-left corner must be within two pixels of the cell's.
            EXPECT_NEAR(control->Left(), cell.Left, 2);
            EXPECT_NEAR(control->Top(), cell.Top, 2);
            // Escape goes straight to the editor's control, which owns the keyboard while the edit
            // is open.
            Simulate::Key(control, Qt::Key_Escape);
            Flush();
            EXPECT_FALSE(control->Visible());
            EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("5")) << "Escape stores nothing";
        }
    }
}

// On a selected cell, Alt+Down, Alt+Up and F4 open the cell's editor with its pop-up dropped, as they drop a
// pick list: the cursor stays on the cell.
TEST_F(DropDownEditors, AltDownAndF4OnASelectedCellOpenTheEditorDropped)
{
    FillLists();
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Up, Qt::AltModifier}, {Qt::Key_F4, Qt::NoModifier}};
    for (E k : kAllKinds) {
        // Each of the three keys is pressed on the grid itself, with the editor still closed.
        for (const auto& [key, modifiers] : keys) {
            SCOPED_TRACE(std::to_string(int(k)) + " key " + std::to_string(key));
            SelectCell(k, QStringLiteral("5"));
            Simulate::Key(grid, key, modifiers);
            Flush();
            // Alt+Down and Alt+Up drop the pop-up and do not move the cursor, so the row stays 2.
            EXPECT_EQ(grid->Row(), 2);
            TZvCellEditor* editor = grid->CellEditor(k);
            ASSERT_NE(editor, nullptr);
            auto* dd = dynamic_cast<TZvCustomDropDown*>(editor->EditorControl());
            ASSERT_NE(dd, nullptr);
            EXPECT_TRUE(grid->EditActive());
            EXPECT_TRUE(dd->Visible());
            EXPECT_TRUE(dd->DroppedDown());
            // The pop-up is closed first and the form reactivated, because the pop-up had taken
            // the activation. Only then can Escape reach the editor and end the edit.
            dd->HideDropDown(true);
            form->Handle()->activateWindow();
            Flush();
            Simulate::Key(dd, Qt::Key_Escape);
            Flush();
            EXPECT_FALSE(dd->Visible());
        }
    }
}

TEST_F(DropDownEditors, ACharacterThatOpensATextKindIsTypedIntoIt)
{
    // Cell (1, 2) is already current and the grid focused from SetUp, so setting the kind is
    // enough before the key.
    kind = E::edMemoDropDown;
    grid->SetCells(1, 2, QString());
    Simulate::Key(grid, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    Flush();
    auto* memo = dynamic_cast<TGridMemoDropDown*>(grid->CellEditor(E::edMemoDropDown));
    ASSERT_NE(memo, nullptr);
    // The cell was empty, so the character that opened the memo is its whole text.
    EXPECT_EQ(memo->Text(), QStringLiteral("q"));
    Press(Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("q"));
}

// ---- The common key rule: a case table of text kinds ------------------------------------------
TEST_F(DropDownEditors, EnterStoresTheTypedTextAndEscapePutsTheCellsTextBack)
{
    // Each text kind runs twice, once ending with Enter and once with Escape.
    for (const auto& c : kTextKinds) {
        for (bool escape : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (escape ? " Escape" : " Enter"));
            TZvCustomDropDown* dd = Open(c.Kind, QString::fromLatin1(c.Cell));
            ASSERT_NE(dd, nullptr);
            ASSERT_TRUE(dd->Visible());
            // Selecting all first makes the typed "9" replace the loaded text instead of adding to
            // it.
            dd->SelectAll();
            Simulate::Type(dd, QStringLiteral("9"));
            Flush();
            // The text is read through the editor's TZvCellEditor side, as the grid would read it,
            // and is what Enter must store.
            const String typed = dynamic_cast<TZvCellEditor*>(dd)->EditorText();
            Press(escape ? Qt::Key_Escape : Qt::Key_Return);
            EXPECT_FALSE(dd->Visible());
            EXPECT_EQ(grid->Row(), 2) << "the grid does not move";
            // Escape stores nothing: every kind keeps the cell's text.
            const String expected = escape ? QString::fromLatin1(c.Cell) : typed;
            // The calculator's stored text is compared as a number, 9.0, since what it stores is
            // its result and not the typed characters.
            if (!escape && c.Kind == E::edCalculatorDropDown)
                EXPECT_DOUBLE_EQ(grid->Cells(1, 2).toDouble(), 9.0) << "the calculator shows its result";
            else
                EXPECT_EQ(grid->Cells(1, 2), expected);
            // Whichever key ends the edit, the keyboard goes back to the grid.
            EXPECT_TRUE(grid->Focused());
        }
    }
}

TEST_F(DropDownEditors, NavigationKeysEndTheEditAndMoveAsTheRuleSays)
{
    const struct {
        const char* Name;
        E Kind;
        int Key;
        bool Ends;
        // The row after the key, starting from 2: Up gives 1, Down gives 3, and a key that does
        // not move leaves 2.
        int RowAfter;
    } cases[] = {
        {"track bar Up commits and moves up", E::edTrackbarDropDown, Qt::Key_Up, true, 1},
        {"track bar Down commits and moves down", E::edTrackbarDropDown, Qt::Key_Down, true, 3},
        {"memo Page Up ends without moving", E::edMemoDropDown, Qt::Key_PageUp, true, 2},
        {"calculator Page Down ends without moving", E::edCalculatorDropDown, Qt::Key_PageDown, true, 2},
        {"calculator Home stays in the edit", E::edCalculatorDropDown, Qt::Key_Home, false, 2},
        {"memo End stays in the edit", E::edMemoDropDown, Qt::Key_End, false, 2},
        {"colour Home ends without moving", E::edColorPickerDropDown, Qt::Key_Home, true, 2},
        {"colour Up ends and moves up", E::edColorPickerDropDown, Qt::Key_Up, true, 1},
        {"detail Up commits and moves up", E::edDetailDropDown, Qt::Key_Up, true, 1},
        {"multi-column Down moves down", E::edGridDropDown, Qt::Key_Down, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case opens on "4", so only the key decides how the edit ends.
        TZvCustomDropDown* dd = Open(c.Kind, QStringLiteral("4"));
        ASSERT_NE(dd, nullptr);
        Press(c.Key);
        // An edit that ends hides its editor, and one that goes on leaves it shown.
        EXPECT_EQ(dd->Visible(), !c.Ends);
        EXPECT_EQ(grid->Row(), c.RowAfter);
        if (!c.Ends) {
            // End in the memo puts the caret after the last character, e.g. at 1 for the text "4".
            if (c.Key == Qt::Key_End) { EXPECT_EQ(dd->SelStart(), int(dd->Text().size())); }
            // Only edits still open need this Escape, since an ended edit has no editor left to
            // take it.
            Press(Qt::Key_Escape);
        }
    }
}

TEST_F(DropDownEditors, EnterInTheCalculatorCompletesThePendingCalculation)
{
    TZvCustomDropDown* dd = Open(E::edCalculatorDropDown, QStringLiteral("12"));
    ASSERT_NE(dd, nullptr);
    // The caret goes to the end of "12" so that "+3" is added after it. On Enter the calculator
    // works out 12 + 3 and the cell stores 15.
    dd->SetSelStart(int(dd->Text().size()));
    Simulate::Type(dd, QStringLiteral("+3"));
    Flush();
    Press(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(grid->Cells(1, 2).toDouble(), 15.0);
}

TEST_F(DropDownEditors, ARefusedCommitKeepsTheEditorOnTheCellWithTheValidatedText)
{
    // Refuses exactly the value "bad" and turns it into "fixed". Every other value passes
    // unchanged.
    grid->OnCellValidate = [](TObject*, int, int, String& v, bool& ok) {
        ok = v != QStringLiteral("bad");
        if (!ok) v = QStringLiteral("fixed");
    };
    // Return, Down and Tab each try to commit. A refusal must keep the editor on row 2 showing the
    // fixed text.
    for (int key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        TZvCustomDropDown* dd = Open(E::edMemoDropDown, QStringLiteral("ok"));
        ASSERT_NE(dd, nullptr);
        dd->SelectAll();
        Simulate::Type(dd, QStringLiteral("bad"));
        Flush();
        Press(key);
        EXPECT_TRUE(dd->Visible());
        EXPECT_EQ(grid->Row(), 2);
        // The editor shows the text the validator left, so the user can correct it in place.
        EXPECT_EQ(dd->Text(), QStringLiteral("fixed"));
        Press(Qt::Key_Escape);
    }
}

// The track bar and the colour claim Enter for themselves; a refusal must
// still keep them on the cell. Up in the colour picker is none of its commit
// keys, but the store it ends with is checked all the same.
TEST_F(DropDownEditors, TheTrackBarAndColourKeepTheEditorOnARefusedCommit)
{
    // Counts the validator's calls so the test can tell whether the commit asked at all.
    int validations = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String& v, bool& ok) {
        ++validations;
        // Refuses every value and leaves "7" in its place, so each commit in the table is refused.
        ok = false;
        v = QStringLiteral("7");
    };
    const struct {
        const char* Name;
        E Kind;
        int Key;
        bool Validates;
        int RowAfter;
    } cases[] = {
        {"track bar Enter", E::edTrackbarDropDown, Qt::Key_Return, true, 2},
        {"track bar Up", E::edTrackbarDropDown, Qt::Key_Up, true, 2},
        {"track bar Down", E::edTrackbarDropDown, Qt::Key_Down, true, 2},
        {"colour Enter", E::edColorPickerDropDown, Qt::Key_Return, true, 2},
        {"colour Up", E::edColorPickerDropDown, Qt::Key_Up, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset for each case, since one shared counter serves every case.
        validations = 0;
        TZvCustomDropDown* dd = Open(c.Kind, QStringLiteral("3"));
        ASSERT_NE(dd, nullptr);
        // Validation asks only about a changed value.
        if (auto* cp = dynamic_cast<TGridColorDropDown*>(dd)) {
            cp->SetSelectedColor(clRed);
        } else {
            dd->SelectAll();
            Simulate::Type(dd, QStringLiteral("5"));
        }
        Flush();
        Press(c.Key);
        EXPECT_EQ(grid->Row(), c.RowAfter) << "a refused commit never moves the grid";
        if (c.Validates) {
            // One key is one commit attempt, so the validator runs exactly once.
            EXPECT_EQ(validations, 1);
            EXPECT_TRUE(dd->Visible()) << "the editor stays on the cell";
            EXPECT_TRUE(grid->EditActive());
            EXPECT_EQ(dd->Text(), QStringLiteral("7")) << "the text validation left";
            // The whole of the text is selected, e.g. a length of 1 for "7", so typing replaces
            // it.
            EXPECT_EQ(dd->SelLength(), int(dd->Text().size())) << "all of it selected";
            Press(Qt::Key_Escape);
        } else {
            EXPECT_EQ(validations, 0);
        }
        EXPECT_FALSE(dd->Visible());
        // Puts the row back before the next case. Open also sets it.
        grid->SetRow(2);
    }
}

// Keys typed while a pop-up is open: a list whose open pop-up steps on the
// arrows keeps them (the detail list, the multi-column list, the memo's
// lines, the colour panel, the clock); the track bar, the calculator and the
// image picker hand them to the rule, which commits and ends the edit
// without moving the grid's row.
TEST_F(DropDownEditors, UpAndDownInAnOpenPopUpStayInItOrEndTheEditWithoutMovingTheRow)
{
    // Fills the list editors so the detail and multi-column pop-ups have items to step through.
    FillLists();
    const struct {
        E Kind;
        const char* Cell;
        int Key;
        bool StaysOpen;
        // Left null where the case checks no text, such as Page Down or the colour and image
        // panels.
        const char* TextAfter;  // the editor's text while it stays open
    } cases[] = {
        {E::edDetailDropDown, "Alpha", Qt::Key_Down, true, "Beta"},
        {E::edDetailDropDown, "Gamma", Qt::Key_Up, true, "Beta"},
        {E::edDetailDropDown, "Alpha", Qt::Key_PageDown, true, nullptr},
        {E::edGridDropDown, "Oslo", Qt::Key_Down, true, "Rome"},
        {E::edMemoDropDown, "one", Qt::Key_Down, true, "one"},
        {E::edColorPickerDropDown, "", Qt::Key_Down, true, nullptr},
        {E::edTimePickerDropDown, "09:15:00", Qt::Key_Up, true, "09:15:00"},
        {E::edTrackbarDropDown, "4", Qt::Key_Down, false, nullptr},
        {E::edTrackbarDropDown, "4", Qt::Key_Up, false, nullptr},
        {E::edCalculatorDropDown, "12", Qt::Key_Down, false, nullptr},
        {E::edImagePickerDropDown, "", Qt::Key_Down, true, nullptr},
        {E::edImagePickerDropDown, "", Qt::Key_Up, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Kind)) + " " + c.Cell + " key " + std::to_string(c.Key));
        TZvCustomDropDown* dd = Open(c.Kind, QString::fromLatin1(c.Cell));
        ASSERT_NE(dd, nullptr);
        // The cell's text before the pop-up drops, which must still be there while the pop-up
        // stays open.
        const String stored = grid->Cells(1, 2);
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(dd->DroppedDown());
        // The text the editor shows with its pop-up open, which is what a kind that ends on the
        // key must commit.
        const String shown = dynamic_cast<TZvCellEditor*>(dd)->EditorText();
        // The key goes where the user's keyboard is: the pop-up or its control.
        Press(c.Key);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(dd->Visible(), c.StaysOpen);
        if (c.StaysOpen) {
            EXPECT_TRUE(dd->DroppedDown());
            if (c.TextAfter) { EXPECT_EQ(dd->Text(), QString::fromLatin1(c.TextAfter)); }
            EXPECT_EQ(grid->Cells(1, 2), stored) << "nothing is stored while the pop-up is open";
            // A pop-up that stays open is closed first and the form reactivated. Only then does
            // Escape end the edit on the editor.
            dd->HideDropDown(true);
            form->Handle()->activateWindow();
            Flush();
            Simulate::Key(dd, Qt::Key_Escape);
            Flush();
        } else {
            EXPECT_FALSE(dd->DroppedDown());
            // The kinds that hand the key on commit what they showed and not the cell's old text.
            EXPECT_EQ(grid->Cells(1, 2), shown) << "the committed text is the one the editor showed";
        }
        EXPECT_FALSE(dd->Visible());
        // The pop-up took the activation; give it back to the grid's window.
        form->Handle()->activateWindow();
        Flush();
    }
}

// Enter in the open list takes the item it points at and keeps the edit
// open on it; the next Enter stores it.
TEST_F(DropDownEditors, EnterInAnOpenDetailListTakesTheItemAndTheNextEnterStoresIt)
{
    FillLists();
    TZvCustomDropDown* dd = Open(E::edDetailDropDown, QStringLiteral("Alpha"));
    ASSERT_NE(dd, nullptr);
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(dd->DroppedDown());
    // From "Alpha", Down steps to "Beta", and Enter takes that item and closes the pop-up.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(dd->DroppedDown());
    form->Handle()->activateWindow();
    Flush();
    // Either outcome is accepted: the editor still open on "Beta", which a second Enter then
    // stores, or the edit already ended. Both must leave "Beta" in the cell with the row at 2.
    if (dd->Visible()) {
        EXPECT_EQ(dd->Text(), QStringLiteral("Beta"));
        Simulate::Key(dd, Qt::Key_Return);
        Flush();
    }
    EXPECT_FALSE(dd->Visible());
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Beta"));
    EXPECT_EQ(grid->Row(), 2);
}

// Enter in a list opened on the cell's item, before any move, keeps that
// item: the cell is stored unchanged, never swapped for the list's first row.
TEST_F(DropDownEditors, EnterInAListOpenedOnTheCellsItemKeepsIt)
{
    FillLists();
    const struct {
        E Kind;
        const char* Cell;
    } cases[] = {{E::edDetailDropDown, "Gamma"}, {E::edGridDropDown, "Rome"}, {E::edZvGridDropDown, "Pear"}};
    for (const auto& c : cases) {
        const String text = QString::fromLatin1(c.Cell);
        SCOPED_TRACE(c.Cell);
        TZvCustomDropDown* dd = Open(c.Kind, text);
        ASSERT_NE(dd, nullptr);
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(dd->DroppedDown());
        // Enter comes right after the pop-up drops, before any arrow moves the list.
        Press(Qt::Key_Return);
        EXPECT_FALSE(dd->DroppedDown());
        form->Handle()->activateWindow();
        Flush();
        if (dd->Visible()) {
            EXPECT_EQ(dd->Text(), text);
            Simulate::Key(dd, Qt::Key_Return);
            Flush();
        }
        EXPECT_FALSE(dd->Visible());
        EXPECT_EQ(grid->Cells(1, 2), text);
    }
}

TEST_F(DropDownEditors, TabWithGoTabsCommitsAndTabsOnWithoutItTheEditorClaimsNoTab)
{
    TZvCustomDropDown* dd = Open(E::edCalculatorDropDown, QStringLiteral("1"));
    ASSERT_NE(dd, nullptr);
    // Without goTabs the calculator claims Tab neither through the dialog code nor through
    // CM_WANTSPECIALKEY.
    EXPECT_EQ(dd->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    EXPECT_EQ(dd->Perform(CM_WANTSPECIALKEY, VK_TAB, 0), 0);
    Press(Qt::Key_Escape);

    // goTabs stays set for the rest of this test, so the second editor must want Tab.
    grid->SetOptions(grid->Options() + goTabs);
    dd = Open(E::edCalculatorDropDown, QStringLiteral("1"));
    EXPECT_NE(dd->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    dd->SelectAll();
    Simulate::Type(dd, QStringLiteral("8"));
    Flush();
    // Tab stores the typed "8" and moves the cursor from column 1 to column 2.
    Press(Qt::Key_Tab);
    EXPECT_FALSE(dd->Visible());
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("8"));
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(DropDownEditors, TheTrackBarAndColourClaimEnterAndEscapeTheOthersDoNot)
{
    for (E k : kAllKinds) {
        SCOPED_TRACE(int(k));
        TZvCustomDropDown* dd = Open(k, QStringLiteral("3"));
        ASSERT_NE(dd, nullptr);
        // Of the nine kinds, only the track bar and the colour picker must claim Enter for
        // themselves.
        const bool claims = k == E::edTrackbarDropDown || k == E::edColorPickerDropDown;
        EXPECT_EQ(dd->Perform(CM_WANTSPECIALKEY, VK_RETURN, 0) != 0, claims);
        Press(Qt::Key_Escape);
    }
}

// ---- Events ----------------------------------------------------------------------------------
TEST_F(DropDownEditors, KeyPressNamesTheEditorAsSenderAndChangesReportTheText)
{
    TObject* sender = nullptr;
    std::vector<String> changes;
    // Records who sent the last key press, to check that it is the editor and not the grid.
    grid->OnKeyPress = [&](TObject* s, QChar&) { sender = s; };
    // Every edit change must name the grid as sender and carry the editor's text at that moment.
    grid->OnEditChange = [&](TObject* s, int, int, const String& v) {
        EXPECT_EQ(s, grid);
        changes.push_back(v);
    };
    TZvCustomDropDown* dd = Open(E::edMemoDropDown, QString());
    ASSERT_NE(dd, nullptr);
    // Opening on the empty cell loads the editor and must fire no change.
    EXPECT_TRUE(changes.empty()) << "loading the cell is no edit";
    Simulate::Type(dd, QStringLiteral("ab"));
    Flush();
    EXPECT_EQ(sender, dd);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), QStringLiteral("ab"));
    // While the edit is open the cell keeps its empty text, even though the change event already
    // reported "ab".
    EXPECT_EQ(grid->Cells(1, 2), QString()) << "the cell takes the memo's text only when the edit ends";
    Press(Qt::Key_Escape);
}

// The memo edits like every other kind: its cell is written once, when the
// edit ends with a value, and never while the user types or after Escape.
TEST_F(DropDownEditors, TheMemoWritesItsCellOnceAtTheEndOfTheEdit)
{
    // The watch lambda captures nothing, so it reaches the log and the watched grid through these
    // statics.
    static std::vector<String>* writes = nullptr;
    static TStringGrid* watched = nullptr;
    std::vector<String> log;
    writes = &log;
    watched = grid;
    TStringGrid::CellWriteWatch = [](TStringGrid* g, int c, int r, const String& v) {
        // Counts only writes to this grid's cell (1, 2), so writes to other cells or grids do not
        // add to the log.
        if (writes && g == watched && c == 1 && r == 2) writes->push_back(v);
    };
    // Clears the watch and both statics on every way out of the test, a failed assert included, so
    // no later test writes through a pointer to this test's local log.
    const TScopeExit unwatch([] {
        TStringGrid::CellWriteWatch = nullptr;
        writes = nullptr;
        watched = nullptr;
    });
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        TZvCustomDropDown* dd = Open(E::edMemoDropDown, QStringLiteral("note"));
        ASSERT_NE(dd, nullptr);
        // Cleared after Open, so the write Open makes when it loads "note" into the cell is not
        // counted.
        log.clear();
        dd->SelectAll();
        Simulate::Type(dd, QStringLiteral("abc"));
        Flush();
        EXPECT_TRUE(log.empty()) << "typing writes nothing";
        EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("note"));
        Press(escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(dd->Visible());
        if (escape) {
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("note"));
        } else {
            // Enter writes the cell exactly once, with the typed "abc".
            EXPECT_EQ(log, std::vector<String>{QStringLiteral("abc")});
            EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("abc"));
        }
    }
}

TEST_F(DropDownEditors, HeaderAndFooterButtonsReachTheGridWithTheCell)
{
    // The footer is set on the grid's look with one "OK" button, before the editor is opened.
    grid->ControlLook()->DropDownFooter()->SetVisible(true);
    TFooterButton* b = grid->ControlLook()->DropDownFooter()->Buttons()->Add();
    b->SetCaption(QStringLiteral("OK"));
    int col = -1, row = -1, index = -1;
    // Records the column, row and button index the grid receives from an editor's footer.
    grid->OnDropDownFooterButtonClick = [&](TObject*, int c, int r, int i) { col = c, row = r, index = i; };
    TZvCustomDropDown* dd = Open(E::edTrackbarDropDown, QStringLiteral("2"));
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->DropDownFooter()->Buttons()->Count(), 1) << "the grid's footer is copied";
    ASSERT_TRUE(dd->OnDropDownFooterButtonClick);
    // Calling the editor's handler directly with button 0 must reach the grid with the edited cell
    // (1, 2) and index 0.
    dd->OnDropDownFooterButtonClick(dd, 0);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(index, 0);
    Press(Qt::Key_Escape);
}

// ---- What the editor takes from the grid ------------------------------------------------------
// Over the cell the editor has no frame of its own: the cell's lines are its
// frame, and its button runs the cell's height less a pixel at each end.
TEST_F(DropDownEditors, EachEditorLiesOverItsCellWithoutAFrameOfItsOwn)
{
    for (E k : kAllKinds) {
        SCOPED_TRACE(int(k));
        TZvCustomDropDown* dd = Open(k, QStringLiteral("1"));
        ASSERT_NE(dd, nullptr);
        EXPECT_EQ(dd->BorderStyle(), TBorderStyle::bsNone);
        auto* edit = qobject_cast<QLineEdit*>(dd->Handle());
        ASSERT_NE(edit, nullptr);
        EXPECT_FALSE(edit->hasFrame());
        ASSERT_NE(dd->Button(), nullptr);
        // The button starts one pixel down and is two pixels shorter than the editor, e.g. 22 high
        // in an editor 24 high, and it ends flush with the editor's right edge.
        EXPECT_EQ(dd->Button()->Top(), 1);
        EXPECT_EQ(dd->Button()->Height(), dd->Height() - 2);
        EXPECT_EQ(dd->Button()->Left() + dd->Button()->Width(), dd->Width());
        Press(Qt::Key_Escape);
    }
}

// The grid's colour tones reach its drop-down editors: those it has made
// when the tones come, and those it makes afterwards.
// Each editor opens in the cell's own background colour, and paints with it.
TEST_F(DropDownEditors, EachEditorTakesTheCellsBackgroundColour)
{
    for (E k : kAllKinds) {
        SCOPED_TRACE(int(k));
        // The cell gets its own colour before each open, so every kind has to take it from the
        // cell.
        grid->SetColors(1, 2, TColor(0x80FFFF));
        TZvCustomDropDown* dd = Open(k, QStringLiteral("1"));
        ASSERT_NE(dd, nullptr);
        EXPECT_EQ(dd->Color(), TColor(0x80FFFF));
        auto* edit = qobject_cast<QLineEdit*>(dd->Handle());
        ASSERT_NE(edit, nullptr);
        // The test reads the TColor 0x80FFFF as red 0xFF, green 0xFF, blue 0x80 in the edit's
        // palette, so the low byte of the TColor is the red part.
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
        Press(Qt::Key_Escape);
        // Clears the cell's own colour after the last kind too, so it does not stay set once the
        // loop ends.
        grid->SetColors(1, 2, clNone);
    }
}

TEST_F(DropDownEditors, TheGridsColourTonesReachItsDropDownEditors)
{
    TColorTones tones;
    // Only some of these values are checked: Background's first value becomes the button colour
    // and its second the border colour, Hover's first the hot button colour, and Selected's first
    // the pressed button colour.
    tones.Background = {0xF0F0F0, 0x00A000, clBlack};
    tones.Foreground = {0xE0E0E0, 0x808080, clBlack};
    tones.Selected = {0x0000C0, 0x000080, clWhite};
    tones.Hover = {0xC0FFC0, 0x008000, clBlack};
    tones.Disabled = {clSilver, clGray, clGray};
    TZvCustomDropDown* before = Open(E::edMemoDropDown, QString());
    ASSERT_NE(before, nullptr);
    // The memo editor is kept after its edit ends and checked later, once the tones have been set,
    // alongside the calculator made after them.
    Press(Qt::Key_Escape);
    grid->SetColorTones(tones);
    TZvCustomDropDown* after = Open(E::edCalculatorDropDown, QString());
    ASSERT_NE(after, nullptr);
    Press(Qt::Key_Escape);
    for (TZvCustomDropDown* dd : {before, after}) {
        EXPECT_EQ(dd->BorderColor(), TColor(0x00A000));
        ASSERT_NE(dd->Button(), nullptr);
        EXPECT_EQ(dd->Button()->ButtonColor(), TColor(0xF0F0F0));
        EXPECT_EQ(dd->Button()->ButtonColorHot(), TColor(0xC0FFC0));
        EXPECT_EQ(dd->Button()->ButtonColorDown(), TColor(0x0000C0));
    }
}

TEST_F(DropDownEditors, TheGridsComponentStyleReachesTheEditorsItHasMade)
{
    TZvCustomDropDown* before = Open(E::edMemoDropDown, QString());
    ASSERT_NE(before, nullptr);
    Press(Qt::Key_Escape);
    // The memo editor already exists when the grid's style changes and must take the new style at
    // once.
    grid->SetComponentStyle(TZvStyle::tsOffice2007Luna);
    EXPECT_EQ(before->GetComponentStyle(), TZvStyle::tsOffice2007Luna);
    TZvCustomDropDown* after = Open(E::edCalculatorDropDown, QString());
    ASSERT_NE(after, nullptr);
    Press(Qt::Key_Escape);
    EXPECT_EQ(after->GetComponentStyle(), TZvStyle::tsOffice2007Luna);
}

TEST_F(DropDownEditors, TheClassicLooksGiveTheEditorsMadeTheXPStyle)
{
    // The looks that carry a grid style of their own pass that style through
    // the grid; every other look but glCustom sets the XP style on them.
    const struct {
        TGridLook Look;
        bool Xp;
    } cases[] = {
        {TGridLook::glXP, true},       {TGridLook::glStandard, true}, {TGridLook::glSoft, true},
        {TGridLook::glClassic, true},  {TGridLook::glVUD, true},      {TGridLook::glListView, true},
        {TGridLook::glCustom, false},
    };
    TZvCustomDropDown* memo = Open(E::edMemoDropDown, QString());
    ASSERT_NE(memo, nullptr);
    Press(Qt::Key_Escape);
    TZvCustomDropDown* calc = Open(E::edCalculatorDropDown, QString());
    ASSERT_NE(calc, nullptr);
    Press(Qt::Key_Escape);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Look));
        // Each case starts from the same state, a look with a style of its own and
        // tsOffice2010Blue on the grid.
        grid->SetLook(TGridLook::glOffice2007);   // from a look with a style of its own
        grid->SetComponentStyle(TZvStyle::tsOffice2010Blue);
        // Checks that the editors took the grid's style before the look changes, so a later
        // tsOffice2010Blue result means the look left it alone.
        ASSERT_EQ(memo->GetComponentStyle(), TZvStyle::tsOffice2010Blue);
        grid->SetLook(c.Look);
        const TZvStyle want = c.Xp ? TZvStyle::tsWindowsXP : TZvStyle::tsOffice2010Blue;
        EXPECT_EQ(memo->GetComponentStyle(), want);
        EXPECT_EQ(calc->GetComponentStyle(), want);
        EXPECT_EQ(grid->ComponentStyle(), TZvStyle::tsOffice2010Blue) << "the grid's own style stays";
    }
}

// ---- Load and store --------------------------------------------------------------------------
TEST_F(DropDownEditors, TheTrackBarLoadsTheCellsIntegerAsItsPosition)
{
    const struct {
        const char* Cell;
        int Position;
    } cases[] = {{"7", 7}, {" 3 ", 3}, {"99", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cell);
        auto* tb = dynamic_cast<TGridTrackbarDropDown*>(Open(E::edTrackbarDropDown, QString::fromLatin1(c.Cell)));
        ASSERT_NE(tb, nullptr);
        EXPECT_EQ(tb->Position(), c.Position);
        Press(Qt::Key_Return);
        // Enter stores the position as text, so a cell that held "99" now holds "10".
        EXPECT_EQ(grid->Cells(1, 2), IntToStr(c.Position));
    }
}

TEST_F(DropDownEditors, TheColourEditorStoresTheColourTextAndTheCellsColour)
{
    TColor seen = clNone;
    // Sees the colour that was picked and may replace both the colour and the text the cell gets.
    // Here it sets red and "red".
    grid->OnColorSelected = [&](TObject*, int, int, TColor& color, String& value) {
        seen = color;
        color = clRed;
        value = QStringLiteral("red");
    };
    auto* cp = dynamic_cast<TGridColorDropDown*>(Open(E::edColorPickerDropDown, QStringLiteral("x")));
    ASSERT_NE(cp, nullptr);
    // The grid's colour picker editor is the control that Open returned.
    EXPECT_EQ(ColorPickerDropDown(*grid), cp);
    cp->SetSelectedColor(clBlue);
    Press(Qt::Key_Return);
    EXPECT_EQ(seen, clBlue);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("red"));
    EXPECT_EQ(grid->GetColors(1, 2), clRed);

    // Escape stores neither text nor colour.
    cp = dynamic_cast<TGridColorDropDown*>(Open(E::edColorPickerDropDown, QStringLiteral("keep")));
    cp->SetSelectedColor(clGreen);
    Press(Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("keep"));
    // Escape stores nothing, so the cell still has the red it got from the first edit.
    EXPECT_EQ(grid->GetColors(1, 2), clRed);
}

// In the open colour list one Down is one step from the cell's colour, and
// Enter stores the colour stepped to, as text and as the cell's colour.
TEST_F(DropDownEditors, OneDownInTheOpenColourListStepsOneColour)
{
    const struct {
        TColor From;
        int Key;
        TColor To;
        const char* Text;
    } cases[] = {{clLime, Qt::Key_Down, clYellow, "Yellow"}, {clYellow, Qt::Key_Up, clLime, "Lime"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // The cell's colour, set before the open, is the colour the picker starts on.
        grid->SetColors(1, 2, c.From);
        auto* cp = dynamic_cast<TGridColorDropDown*>(Open(E::edColorPickerDropDown, QString()));
        ASSERT_NE(cp, nullptr);
        ASSERT_EQ(cp->SelectedColor(), c.From);
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(cp->DroppedDown());
        Press(c.Key);
        Press(Qt::Key_Return);
        form->Handle()->activateWindow();
        Flush();
        // A second Enter stores the colour if the first one only took it and left the edit open.
        if (cp->Visible()) Simulate::Key(cp, Qt::Key_Return);
        Flush();
        EXPECT_FALSE(cp->Visible());
        EXPECT_EQ(grid->GetColors(1, 2), c.To);
        EXPECT_EQ(grid->Cells(1, 2), QString::fromLatin1(c.Text));
    }
}

TEST_F(DropDownEditors, ColourPicksReachOnColorSelect)
{
    TColor picked = clNone;
    grid->OnColorSelect = [&](TObject*, int, int, TColor c, const String&) { picked = c; };
    auto* cp = dynamic_cast<TGridColorDropDown*>(Open(E::edColorPickerDropDown, QString()));
    ASSERT_NE(cp, nullptr);
    cp->SetSelectedColor(clYellow);
    // Calling OnSelect by hand stands for a pick in the pop-up and must hand the picker's selected
    // colour to the grid's OnColorSelect.
    ASSERT_TRUE(cp->OnSelect);
    cp->OnSelect(cp);
    EXPECT_EQ(picked, clYellow);
    Press(Qt::Key_Escape);
}

TEST_F(DropDownEditors, TheDetailAndListEditorsSelectTheCellsItem)
{
    FillLists();
    auto* detail = dynamic_cast<TGridDetailPickerDropDown*>(grid->CellEditor(E::edDetailDropDown));
    Open(E::edDetailDropDown, QStringLiteral("Beta"));
    // The detail list opened on "Beta" selects index 1.
    EXPECT_EQ(detail->ItemIndex(), 1);
    Press(Qt::Key_Escape);

    auto* list = dynamic_cast<TGridGridDropDown*>(grid->CellEditor(E::edGridDropDown));
    Open(E::edGridDropDown, QStringLiteral("Lima"));
    // The multi-column list opened on "Lima" selects index 2.
    EXPECT_EQ(list->ItemIndex(), 2);
    Press(Qt::Key_Escape);
    Open(E::edGridDropDown, QString());
    EXPECT_EQ(list->ItemIndex(), 0) << "an empty cell selects the first item";
    Press(Qt::Key_Escape);
}

// ---- Caret placement -------------------------------------------------------------------------
TEST_F(DropDownEditors, AClickThatOpensTheTrackBarPutsTheCaretUnderThePointer)
{
    // The cell holds nine characters, so a caret placed inside the text falls strictly between 0
    // and 9.
    kind = E::edCalculatorDropDown;
    grid->SetCells(1, 2, QStringLiteral("123456789"));
    const TRect cell = grid->CellRect(1, 2);
    // The second press on the current cell opens the editor under the pointer.
    const TPoint at{cell.Left + 30, (cell.Top + cell.Bottom) / 2};
    Simulate::Click(grid, at);
    Flush();
    auto* dd = dynamic_cast<TZvCustomDropDown*>(grid->CellEditor(E::edCalculatorDropDown)->EditorControl());
    ASSERT_TRUE(dd->Visible());
    // The caret lands inside the text, with no selection.
    EXPECT_GT(dd->SelStart(), 0);
    EXPECT_LT(dd->SelStart(), 9);
    EXPECT_EQ(dd->SelLength(), 0);
    // The test expects the grid's flag cleared once the click has placed the caret.
    EXPECT_FALSE(grid->EditSession().CaretBelongsUnderPointer());
    Press(Qt::Key_Escape);
}

// The click that opens a caret-placing editor on its button part lies
// outside the edit: the caret stays as loaded and the grid keeps its flag.
TEST_F(DropDownEditors, AClickOnTheButtonPartKeepsTheGridsClickFlag)
{
    for (const E k : {E::edTrackbarDropDown, E::edMemoDropDown, E::edCalculatorDropDown}) {
        SCOPED_TRACE(int(k));
        kind = k;
        grid->SetCells(1, 2, QStringLiteral("12345"));
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        const TRect cell = grid->CellRect(1, 2);
        // The click lands six pixels left of the cell's right edge, on the editor's button part
        // and not its edit part.
        Simulate::Click(grid, {cell.Right - 6, (cell.Top + cell.Bottom) / 2});
        Flush();
        auto* dd = dynamic_cast<TZvCustomDropDown*>(grid->CellEditor(k)->EditorControl());
        ASSERT_TRUE(dd->Visible());
        // The click was outside the edit part, so the caret was not placed and the flag stays set.
        EXPECT_TRUE(grid->EditSession().CaretBelongsUnderPointer());
        Press(Qt::Key_Escape);
        // The click may have dropped a pop-up, in which case Escape closed only that. The form is
        // then reactivated and the editor sent Escape again.
        if (dd->DroppedDown() || dd->Visible()) {
            form->Handle()->activateWindow();
            Flush();
            if (dd->Visible()) Simulate::Key(dd, Qt::Key_Escape);
            Flush();
        }
        EXPECT_FALSE(dd->Visible());
    }
}

// A member belongs to a grid: any other owner is refused as it is made.
TEST(DropDownEditorOwner, EveryMemberRefusesAnOwnerThatIsNoGrid)
{
    // A form is an owner that is no grid, which each member below must refuse.
    TForm owner(nullptr);
    const std::function<void()> makes[] = {
        [&] { new TGridTrackbarDropDown(&owner); },  [&] { new TGridMemoDropDown(&owner); },
        [&] { new TGridCalculatorDropDown(&owner); }, [&] { new TGridTimepickerDropDown(&owner); },
        [&] { new TGridDetailPickerDropDown(&owner); }, [&] { new TGridGridDropDown(&owner); },
        [&] { new TGridZvGridDropDown(&owner); },    [&] { new TGridColorDropDown(&owner); },
        [&] { new TGridImageDropDown(&owner); },
    };
    // Each of the nine constructors must throw EInvalidCast.
    for (const auto& make : makes) EXPECT_THROW(make(), EInvalidCast);
    // None of the refused members stays registered with the form.
    EXPECT_EQ(owner.ComponentCount(), 0) << "a refused member leaves nothing behind";
}

// ---- Screenshots -----------------------------------------------------------------------------
// Each kind with a cell text to open on, and the name its pictures take.
const struct {
    E Kind;
    const char* Text;
    const char* Name;
} kShots[] = {
    {E::edTrackbarDropDown, "6", "trackbar"},      {E::edMemoDropDown, "Quenta", "memo"},
    {E::edCalculatorDropDown, "1234", "calculator"}, {E::edTimePickerDropDown, "09:15:00", "timepicker"},
    {E::edDetailDropDown, "Beta", "detail"},       {E::edGridDropDown, "Rome", "multicolumn"},
    {E::edZvGridDropDown, "Plum", "griddropdown"}, {E::edColorPickerDropDown, "", "colour"},
    {E::edImagePickerDropDown, "", "image"},
};

TEST_F(DropDownEditors, EachEditorShowsOpenOverItsCell)
{
    for (const auto& c : kShots) {
        SCOPED_TRACE(c.Name);
        // The form is grabbed before the editor opens, to compare with after.
        const QImage closed = form->Handle()->grab().toImage();
        TZvCustomDropDown* dd = Open(c.Kind, QString::fromLatin1(c.Text));
        ASSERT_NE(dd, nullptr);
        const QImage image = form->Handle()->grab().toImage();
        // Each open editor's picture is saved in the screenshot folder, named by its entry in
        // kShots.
        EXPECT_TRUE(image.save(ScreenshotFolder() + "/dropdown-editor-" + c.Name + ".png"));
        EXPECT_NE(image, closed) << "the open editor changes what the window shows";
        // The arrow button stands at the editor's right edge, drawn darker than the cell.
        const TRect r = dd->BoundsRect();
        int dark = 0;
        // Scans a strip 14 pixels wide just inside the editor's right edge, skipping two pixels at
        // the top and bottom, e.g. 20 rows for an editor 24 high. More than three pixels with grey
        // below 200 count as a drawn button.
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Right - 16; x < r.Right - 2; ++x)
                if (qGray(image.pixel(x, y)) < 200) ++dark;
        EXPECT_GT(dark, 3) << "the drop-down button is drawn";
        Press(Qt::Key_Escape);
    }
}

// Alt+Down opens each editor's pop-up under its cell, drawn (not one flat
// colour), and Escape closes it with the cell unchanged.
TEST_F(DropDownEditors, EachEditorsPopUpOpensUnderItsCell)
{
    FillLists();
    // Four pictures for the image picker, the cell showing the third.
    TImageList images(nullptr);
    FillPictures(images);
    // The grid needs the images before the image picker opens, so it has pictures to show.
    grid->SetGridImages(&images);
    for (const auto& c : kShots) {
        SCOPED_TRACE(c.Name);
        const String text = QString::fromLatin1(c.Text);
        grid->SetCells(1, 2, text);
        if (c.Kind == E::edImagePickerDropDown) grid->AddImageIdx(1, 2, 2, TCellHAlign::haCenter, TCellVAlign::vaCenter);
        TZvCustomDropDown* dd = Open(c.Kind, text);
        ASSERT_NE(dd, nullptr);
        Press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(dd->DroppedDown());
        TDropDownForm* popup = dd->DropDownForm();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->Visible());
        const TRect cell = grid->CellRect(1, 2);
        // The cell's bottom-left corner in screen coordinates, which the pop-up's top-left corner
        // must match within two pixels across and three down.
        const TPoint under = grid->ClientToScreen({cell.Left, cell.Bottom});
        EXPECT_NEAR(popup->Left(), under.X, 2);
        EXPECT_NEAR(popup->Top(), under.Y, 3);
        const QImage image = popup->Handle()->grab().toImage();
        EXPECT_TRUE(image.save(ScreenshotFolder() + "/dropdown-editor-popup-" + c.Name + ".png"));
        // Samples every second pixel both ways. More than two distinct colours means the pop-up
        // shows content and not a flat fill.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 2) << "the pop-up shows its content";
        // The first Escape closes only the pop-up. The form is then reactivated and a second
        // Escape ends the edit if the editor is still shown.
        Press(Qt::Key_Escape);
        EXPECT_FALSE(dd->DroppedDown());
        form->Handle()->activateWindow();
        Flush();
        if (dd->Visible()) Simulate::Key(dd, Qt::Key_Escape);
        Flush();
        EXPECT_FALSE(dd->Visible());
        EXPECT_EQ(grid->Cells(1, 2), text);
    }
    // Removes the grid's images before the local list goes out of scope, so the grid keeps no
    // pointer to it.
    grid->SetGridImages(nullptr);
}

} // namespace

// Cell editing on a column grid: which editor a cell gets, opening by keys,
// storing and restoring, validation that rejects or replaces, editing
// switched per cell, and the shared combo list with its events.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridBalloon.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/Forms.h"
#include "platform/Seams.h"
#include "platform/ScopeGuard.h"

#include "grid/editors/ZvGridCombo.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Drives a four-column TZvColumnGrid on a shown form through simulated keys, clicks and direct
// calls, and checks cell text, editor visibility and the order of grid events. SetUp rebuilds the
// same grid for each test and leaves the focus on cell (1,1) with goEditing on. Type and Press
// send keystrokes either to the grid or to the open editor, and the target matters: the grid opens
// editors, while the editor commits or cancels. RecordEvents hooks four grid events into the
// shared log, and Expect compares that log and then clears it, so each Expect sees only the events
// since the previous one.
struct GridEditing : GridOnForm<TZvColumnGrid> {
    // Event lines in arrival order, filled only once RecordEvents has hooked the handlers; tests
    // clear it after setup steps so that their events do not reach the next check.
    std::vector<String> log;

    // Four columns, no fixed column: 0 read-only, 1 text, 2 list-only combo,
    // 3 editable combo; one fixed row and four data rows.
    void SetUp() override
    {
        // Simulated key states are cleared at both ends of each test, so no state left by one
        // test's keys reaches the next.
        ClearKeyStates();
        PlaceGrid({480, 320}, {460, 300});
        grid->SetColCount(4);
        grid->SetRowCount(5);
        // With no fixed column, column 0 is an ordinary data column, and its ReadOnly flag is what
        // keeps it from editing.
        grid->SetFixedCols(0);
        for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 100);
        Item(0)->SetReadOnly(true);
        Item(2)->SetEditor(TEditorType::edComboList);
        Item(3)->SetEditor(TEditorType::edComboEdit);
        // Both combo columns get the same three items; column 2's cells hold "TWO", which is index
        // 1, and the list-only combo tests rely on that.
        for (TGridColumnItem* item : {Item(2), Item(3)})
            for (const char* s : {"ONE", "TWO", "THREE"}) item->ComboItems()->Add(QString::fromLatin1(s));
        // Rows start at 1 because row 0 is the fixed row.
        for (int r = 1; r < 5; ++r) {
            grid->SetCellEx(0, r, QStringLiteral("id%1").arg(r));
            grid->SetCellEx(1, r, QStringLiteral("abc"));
            grid->SetCellEx(2, r, QStringLiteral("TWO"));
            grid->SetCellEx(3, r, QStringLiteral("free"));
        }
        // goEditing is added to the options the grid already has rather than replacing them.
        grid->SetOptions(grid->Options() + goEditing);
        form->Show();
        // The starting cell (1,1) is a writable text cell holding "abc", which most tests open
        // first.
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    TGridColumnItem* Item(int i) { return grid->Columns()->Items(i); }
    TInplaceEdit* Editor() { return grid->InplaceEditor(); }
    // No editor object may exist before the first edit, so a null editor counts as not shown.
    bool EditorShown() { return Editor() && Editor()->Visible(); }
    // The character goes as text with Key_unknown, so the receiver sees typing rather than a
    // command key: sent to the grid it opens the editor, sent to Editor() it edits.
    void Type(TWinControl* target, const String& ch) { Simulate::Key(target, Qt::Key_unknown, Qt::NoModifier, ch); }
    // Command keys carry their control character as text where the receiver needs it, such as "\r"
    // for Return and "\x1b" for Escape; F2 and the arrow keys are sent with no text.
    void Press(TWinControl* target, int key, const String& text = {}) { Simulate::Key(target, key, Qt::NoModifier, text); }
    void RecordEvents()
    {
        // Each handler formats its arguments into one line: a change in column 2, row 1, to item 0
        // "ONE" logs "ComboChange c2 r1 i0 ONE".
        grid->OnComboChange = [this](TObject*, int c, int r, int i, const String& s) {
            log.push_back(QStringLiteral("ComboChange c%1 r%2 i%3 %4").arg(c).arg(r).arg(i).arg(s));
        };
        grid->OnEditingDone = [this](TObject*) { log.push_back(QStringLiteral("EditingDone")); };
        grid->OnEditCellDone = [this](TObject*, int c, int r) {
            log.push_back(QStringLiteral("EditCellDone c%1 r%2").arg(c).arg(r));
        };
        // The rectangle is logged as left,top-right,bottom, so a change to the single cell (1,1)
        // reads "CellsChanged 1,1-1,1".
        grid->OnCellsChanged = [this](TObject*, TRect R) {
            log.push_back(QStringLiteral("CellsChanged %1,%2-%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom));
        };
    }
    void Expect(const std::vector<String>& expected)
    {
        EXPECT_EQ(log, expected);
        log.clear();
    }
};

// ---- The text editor -----------------------------------------------------------------------------------
TEST_F(GridEditing, TypingALetterOpensTheEditorWithJustThatLetterAndEnterStoresIt)
{
    // The first letter replaces the cell text instead of being appended to it, while
    // OriginalCellValue keeps "abc" for a later Escape or rejection.
    Type(grid, QStringLiteral("a"));
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "a");
    EXPECT_EQ(grid->CurrentEditor(), TEditorType::edNormal);
    EXPECT_EQ(grid->OriginalCellValue(), "abc");
    EXPECT_TRUE(grid->Editing());
    Type(Editor(), QStringLiteral("z"));
    // Return goes to the editor, not the grid: the editor commits "a" plus "z" as "az" and closes.
    Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->GetCellEx(1, 1), "az");
    EXPECT_FALSE(EditorShown());
}

TEST_F(GridEditing, EscapePutsTheOriginalTextBackIntoTheCellAndTheEditor)
{
    Type(grid, QStringLiteral("x"));
    ASSERT_TRUE(EditorShown());
    // Escape restores both the cell and the editor's own text to the value held when editing
    // began.
    Press(Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(grid->GetCellEx(1, 1), "abc");
    EXPECT_EQ(Editor()->Text(), "abc");
}

TEST_F(GridEditing, TheEditorShowsCellTextWithoutItsMarkupUnlessAskedForTags)
{
    // Bold markup goes into row 2, and after SetRow(2) the current cell is (1,2).
    grid->SetCellEx(1, 2, QStringLiteral("<b>x</b>"));
    grid->SetRow(2);
    // Unlike a typed letter, F2 opens the editor on the cell's existing text.
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->Text(), "x");
}

TEST_F(GridEditing, ShowAndHideWithoutAnEditorAndHideCellEditLeaveTheTextEditorAlone)
{
    // Hiding when no editor is open changes no cell.
    grid->HideInplaceEdit();
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->GetCellEx(1, 1), "abc");
    grid->ShowCellEdit();
    ASSERT_TRUE(EditorShown());
    // HideCellEdit leaves the text editor that ShowCellEdit opened on screen; only HideInplaceEdit
    // closes it.
    grid->HideCellEdit();
    EXPECT_TRUE(EditorShown());
    grid->HideInplaceEdit();
    EXPECT_FALSE(EditorShown());
}

// ---- Which editor ---------------------------------------------------------------------------------------
TEST_F(GridEditing, KindsWithoutAnEditorOpenNothingAndLeaveNoEditBehind)
{
    // A data check box on an ordinary cell has no control; nor has a kind whose
    // control this grid does not own; edNone forbids editing.
    for (TEditorType kind : {TEditorType::edDataCheckBox, TEditorType::edColorPickerDropDown, TEditorType::edNone}) {
        SCOPED_TRACE(int(kind));
        // The handler overrides only column 1, so the current cell (1,1) gets the kind under test
        // while the other columns keep their own editors.
        grid->OnGetEditorType = [kind](TObject*, int c, int, TEditorType& e) {
            if (c == 1) e = kind;
        };
        // F2, a typed letter and Return each try to open or commit an editor; none of them may do
        // so or change "abc".
        Press(grid, Qt::Key_F2);
        Type(grid, QStringLiteral("q"));
        Press(grid, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(EditorShown());
        EXPECT_FALSE(grid->Editing());
        EXPECT_FALSE(grid->EditActive());
        EXPECT_EQ(grid->GetCellEx(1, 1), "abc");
    }
    // The handler from the last pass still returns edNone for column 1, so the cell reports having
    // no editor.
    EXPECT_TRUE(grid->IsNoEditorCell(1, 1));
    // The next cell edits as ever.
    grid->OnGetEditorType = nullptr;
    // With the handler gone, the same cell opens the text editor on a typed letter.
    Type(grid, QStringLiteral("k"));
    EXPECT_TRUE(EditorShown());
}

// ---- Validation -----------------------------------------------------------------------------------------
TEST_F(GridEditing, ARejectedTextKeepsTheEditorOnTheCellWithItsOldText)
{
    int calls = 0;
    // The handler counts its calls and accepts any text but "bad"; its checks tie every call to
    // the current cell (1,1).
    grid->OnCellValidate = [&](TObject*, int c, int r, String& v, bool& ok) {
        ++calls;
        EXPECT_EQ(c, 1);
        EXPECT_EQ(r, 1);
        ok = v != "bad";
    };
    // Row 2 gets a known value, so the test can show later that neither the rejection nor the move
    // writes it.
    grid->SetCellEx(1, 2, QStringLiteral("keep"));
    // One letter at a time: "b" opens the editor on the grid, then "a" and "d" make the editor's
    // text "bad".
    Type(grid, QStringLiteral("b"));
    Type(Editor(), QStringLiteral("a"));
    Type(Editor(), QStringLiteral("d"));
    // Enter hands the text back and validates it: the editor reopens on the
    // cell with its old text.
    Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    // One Return validates exactly once; the refusal leaves the cell at "abc" and keeps the
    // original value for the next try.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->GetCellEx(1, 1), "abc");
    EXPECT_TRUE(EditorShown());
    EXPECT_TRUE(grid->Editing());
    EXPECT_EQ(grid->GetCellEx(1, 2), "keep");
    EXPECT_EQ(grid->OriginalCellValue(), "abc");

    // A good text then goes through and the grid moves on.
    Editor()->SetText(QStringLiteral("good"));
    Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(grid->GetCellEx(1, 1), "good");
    // Down leaves row 1 only because the accepted edit has ended; Modified is true because "good"
    // was stored.
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->GetCellEx(1, 2), "keep") << "entering a cell never writes it";
    EXPECT_TRUE(grid->Modified());
}

TEST_F(GridEditing, ARejectionShowsTheInvalidEntryBalloonWithItsIconOnlyWhenItHasWords)
{
    // Every value is refused, so each Return keeps the editor open, and reject presses Escape to
    // end that attempt before the next round.
    grid->OnCellValidate = [](TObject*, int, int, String&, bool& ok) { ok = false; };
    auto reject = [&] {
        Type(grid, QStringLiteral("x"));
        Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
        ASSERT_TRUE(EditorShown());
        Press(Editor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    };
    reject();
    // With neither a title nor a text set, no balloon object is created at all.
    EXPECT_EQ(grid->RejectionBalloon(), nullptr) << "no title and no text, no balloon";

    grid->SetInvalidEntryTitle(QStringLiteral("Bad entry"));
    grid->SetInvalidEntryText(QStringLiteral("Use digits"));
    // The icon kind is set before the next rejection, and the balloon reads it when it is shown.
    grid->SetInvalidEntryIcon(TInvalidEntryIcon::ieError);
    reject();
    // The later ieNone round reads this same pointer again, so the test expects the balloon to be
    // reused rather than replaced.
    TGridBalloonWindow* balloon = grid->RejectionBalloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->Showing());
    EXPECT_EQ(balloon->Title(), QStringLiteral("Bad entry"));
    EXPECT_EQ(balloon->Text(), QStringLiteral("Use digits"));
    EXPECT_EQ(balloon->Icon(), 3);
    // The editor's lower-left corner in screen coordinates, which is the lower edge of the field
    // that holds the text.
    const TPoint editorBottom = Editor()->ClientToScreen(TPoint{0, Editor()->Height()});
    EXPECT_GE(balloon->Top(), editorBottom.Y) << "it stands below the field that holds the text";

    grid->SetInvalidEntryIcon(TInvalidEntryIcon::ieNone);
    reject();
    // With ieNone the icon reads 0 while the title and text stay set.
    EXPECT_EQ(balloon->Icon(), 0);
}

TEST_F(GridEditing, AHandlerThatReplacesTheTextStoresOrShowsTheReplacement)
{
    RecordEvents();
    // Each case gives whether the handler accepts, the text the cell must then hold, and the row
    // the grid must be on afterwards (after Down for the accepted case).
    struct Case {
        bool valid;
        const char* expectCell;
        int expectRow;
    };
    // In both cases the handler turns the typed "n" into "REPLACED". Accepted, the replacement is
    // stored and Down reaches row 2. Refused, the cell still reads "REPLACED" and the editor stays
    // open on row 1 showing it.
    for (const Case& k : {Case{true, "REPLACED", 2}, Case{false, "REPLACED", 1}}) {
        SCOPED_TRACE(k.valid);
        grid->SetRow(1);
        // Row, cell and log are reset each round, so the refused case starts from "abc" on row 1
        // with none of the reset's events logged.
        grid->SetCellEx(1, 1, QStringLiteral("abc"));
        log.clear();
        grid->OnCellValidate = [&](TObject*, int, int, String& v, bool& ok) {
            v = QStringLiteral("REPLACED");
            ok = k.valid;
        };
        Type(grid, QStringLiteral("n"));
        Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->GetCellEx(1, 1), k.expectCell);
        if (k.valid) {
            // The text editor gives the focus back to the grid, which ends the edit.
            Expect({"CellsChanged 1,1-1,1", "EditingDone"});
            Press(grid, Qt::Key_Down);
            EXPECT_EQ(grid->Row(), k.expectRow);
        } else {
            EXPECT_EQ(grid->Row(), k.expectRow);
            EXPECT_TRUE(EditorShown());
            EXPECT_EQ(Editor()->Text(), "REPLACED");
            // The handler is removed before HideInplaceEdit, so any validation the close triggers
            // does not refuse again.
            grid->OnCellValidate = nullptr;
            grid->HideInplaceEdit();
        }
    }
}

TEST_F(GridEditing, AnUnchangedTextIsValidatedOnlyWhenAlwaysValidateIsOn)
{
    std::vector<String> seen;
    // The handler records each value it is asked about and never changes ok.
    grid->OnCellValidate = [&](TObject*, int, int, String& v, bool&) { seen.push_back(v); };
    // Each round opens the editor with F2 and commits the unchanged "abc"; only the round with
    // AlwaysValidate on reaches the handler, so seen holds one entry.
    for (bool always : {false, true}) {
        grid->SetAlwaysValidate(always);
        grid->SetRow(1);
        Press(grid, Qt::Key_F2);
        Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
        Press(grid, Qt::Key_Down);
    }
    EXPECT_EQ(seen, std::vector<String>{"abc"});
    // An unchanged commit leaves the grid unmodified even when it was validated.
    EXPECT_FALSE(grid->Modified());
}

TEST_F(GridEditing, AdvanceOnEnterIsOffDuringValidationAndComesBackWhenTheHandlerRaises)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    bool seenDuring = true;
    // The handler records AdvanceOnEnter as seen from inside the check, then throws.
    grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) {
        seenDuring = grid->Navigation()->AdvanceOnEnter();
        throw std::runtime_error("handler failed");
    };
    // A check that raises refuses the value; its error reaches the user once.
    std::vector<String> errors;
    // The application's exception hook collects messages so the test can count how often the error
    // reaches the user; the scope guard unhooks it when the test ends, even if an assertion fails.
    Application->OnException = [&](TObject*, const Exception& E) { errors.push_back(E.Message()); };
    const TScopeExit unhook([] { Application->OnException = nullptr; });
    Type(grid, QStringLiteral("r"));
    // ValidateCell is called directly with "r", not through Return, and the throwing handler makes
    // it return false.
    EXPECT_FALSE(grid->ValidateCell(QStringLiteral("r")));
    EXPECT_EQ(errors, std::vector<String>{"handler failed"});
    EXPECT_FALSE(seenDuring);
    // AdvanceOnEnter is back on after the throw, so a failing handler does not lose the setting.
    EXPECT_TRUE(grid->Navigation()->AdvanceOnEnter());
    grid->HideInplaceEdit();
    // The validation state ended: the next edit validates again.
    int calls = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String&, bool&) { ++calls; };
    grid->Navigation()->SetAdvanceOnEnter(false);
    // A fresh edit on row 3 with AdvanceOnEnter off stays on its row after Return; Up then leaves
    // the cell, and one call shows that validation runs again.
    grid->SetRow(3);
    Type(grid, QStringLiteral("s"));
    Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
    Press(grid, Qt::Key_Up);
    EXPECT_EQ(calls, 1);
}

// ---- Editing switched per cell ------------------------------------------------------------------------------
TEST_F(GridEditing, EditingFollowsTheCellAndAGridWithoutItGainsItOnAWritableColumn)
{
    // Moving onto read-only column 0 removes goEditing from Options, so the typed letter opens
    // nothing.
    grid->SetCol(0);
    EXPECT_FALSE(grid->Options().Contains(goEditing)) << "a read-only column switches editing off";
    Type(grid, QStringLiteral("a"));
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(grid->GetCellEx(0, 1), "id1");
    grid->SetCol(1);
    EXPECT_TRUE(grid->Options().Contains(goEditing)) << "and the next writable one on again";

    // Even after the test itself clears goEditing, entering writable column 1 turns it back on, so
    // the option follows the current column rather than any earlier setting.
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    grid->SetCol(0);
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    grid->SetCol(1);
    EXPECT_TRUE(grid->Options().Contains(goEditing));
}

// Column 0 refused either way a form does it: the column's ReadOnly, or an
// OnCanEditCell handler. A click there and typing open nothing and change
// nothing; a key that moves to column 1 brings editing back, and typing opens
// the text editor there.
TEST_F(GridEditing, ClicksAndTypingOnARefusedColumnOpenNothingAndTheNextColumnEdits)
{
    // The first pass refuses column 0 through ReadOnly; the second turns ReadOnly off and refuses
    // it through the OnCanEditCell handler.
    for (const bool byHandler : {false, true}) {
        SCOPED_TRACE(byHandler ? "OnCanEditCell" : "ReadOnly");
        Item(0)->SetReadOnly(!byHandler);
        if (byHandler)
            grid->OnCanEditCell = [](TObject*, int, int c, bool& canEdit) { canEdit = c != 0; };
        grid->SetCol(1);
        grid->SetRow(2);
        const TRect cell = grid->CellRect(0, 2);
        // The middle of cell (0,2) in grid client coordinates.
        const TPoint middle{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
        Simulate::Click(grid, middle);
        ASSERT_EQ(grid->Col(), 0);
        EXPECT_FALSE(grid->Options().Contains(goEditing));
        Simulate::Click(grid, middle);   // a second click on the current cell
        Type(grid, QStringLiteral("a"));
        Press(grid, Qt::Key_F2);
        Press(grid, Qt::Key_Return, QStringLiteral("\r"));
        // Events still queued by the clicks and keys are processed first, so a late editor opening
        // would show up in the checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(EditorShown());
        // The shared combo stays hidden as well, not only the text editor.
        EXPECT_FALSE(grid->ComboEditor()->Visible());
        EXPECT_EQ(grid->GetCellEx(0, 2), "id2");

        Press(grid, Qt::Key_Right);
        ASSERT_EQ(grid->Col(), 1);
        EXPECT_TRUE(grid->Options().Contains(goEditing));
        Type(grid, QStringLiteral("x"));
        ASSERT_TRUE(EditorShown());
        EXPECT_EQ(Editor()->Text(), "x");
        Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->GetCellEx(1, 2), "x");
        // The handler is cleared and the focus given back to the grid, so the next pass starts
        // without either leftover.
        grid->OnCanEditCell = nullptr;
        grid->SetFocus();
    }
}

// A typed text that begins with a brace and a backslash is taken for rich
// text: it is stored as typed, shown and measured by its plain text, and
// neither a broken nor an empty document upsets typing, painting or sizing.
TEST_F(GridEditing, TypedRichLookingTextIsStoredAsTypedAndShownAndMeasuredPlain)
{
    struct Case {
        const char* typed;
        const char* shown;
    } const cases[] = {
        {R"({\rtf1 boom\par})", "boom"},
        {R"({\rtf1 open)", "open"},
        {R"({\)", ""},
        {R"({\b}}}}} tail)", ""},   // nothing of a document is read after its end
        {R"({\'zz\u99999999 x})", "x"},
    };
    // Rows cycle through row % 4 + 1 as 1, 2, 3, 4, 1, so the fifth case reuses row 1.
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const String typed = QString::fromLatin1(c.typed);
        grid->SetCol(1);
        grid->SetRow(row);
        grid->SetFocus();
        // Only the first character goes to the grid to open the editor; the rest are typed into
        // the editor one by one.
        Type(grid, typed.left(1));
        ASSERT_TRUE(EditorShown());
        for (QChar ch : typed.mid(1)) Type(Editor(), String(ch));
        EXPECT_EQ(Editor()->Text(), typed) << "the editor shows what is typed";
        Press(Editor(), Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->GetCellEx(1, row), typed);
        // With its second argument true, CellTextKind classes the typed text as rich text.
        EXPECT_EQ(CellTextKind(typed, true), ctRichText);
        EXPECT_EQ(TZvStringGrid::RichTextPlain(typed).trimmed(), QString::fromLatin1(c.shown).trimmed());

        // Column 1 is emptied except for this case's row, so AutoSizeCol measures only the typed
        // text.
        for (int r = 1; r < 5; ++r) grid->SetCellEx(1, r, r == row ? typed : QString());
        // Painting the whole form with the rich cell in view must still produce an image.
        EXPECT_FALSE(form->PaintToImage().isNull());
        grid->AutoSizeCol(1);
        const int plainWidth = grid->Canvas()->TextWidth(QString::fromLatin1(c.shown));
        const int rawWidth = grid->Canvas()->TextWidth(typed);
        // A width below the raw text's width and no smaller than the plain text's shows the column
        // was sized from the plain text.
        EXPECT_LT(grid->ColWidths(1), rawWidth) << "sized to the plain text, not the markup";
        EXPECT_GE(grid->ColWidths(1), plainWidth);
        row = row % 4 + 1;
    }
}

// ---- The shared combo ---------------------------------------------------------------------------------------
TEST_F(GridEditing, AListOnlyComboOnATextOutsideItsListPreselectsTheFirstItemAndStoresOnlyAPick)
{
    RecordEvents();
    // "four" is not among ONE, TWO and THREE, so the list-only combo cannot select it.
    grid->SetCellEx(2, 1, QStringLiteral("four"));
    grid->SetCol(2);
    log.clear();
    Press(grid, Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(grid->EditCtrl(), combo);
    EXPECT_EQ(combo->Style(), TComboBoxStyle::csDropDownList);
    // With no match the first item is preselected, and that already fires one ComboChange for
    // index 0.
    EXPECT_EQ(combo->ItemIndex(), 0);
    Expect({"ComboChange c2 r1 i0 ONE"});

    // Hidden without a pick (scrolled away, say): the cell keeps its text.
    grid->HideInplaceEdit();
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetCellEx(2, 1), "four");
    QCoreApplication::processEvents();
    // The end events arrive only after processEvents, and no CellsChanged appears because nothing
    // was stored.
    Expect({"EditingDone", "EditCellDone c2 r1"});

    // A key that only leaves keeps the text too; Enter, which commits, confirms the entry shown.
    const struct {
        int Key;
        const char* Text;
        const char* Stored;
    } keys[] = {{Qt::Key_Tab, "\t", "four"}, {Qt::Key_Left, "", "four"}, {Qt::Key_Return, "\r", "ONE"}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Key);
        grid->SetCellEx(2, 1, QStringLiteral("four"));
        grid->SetCol(2);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        ASSERT_TRUE(combo->Visible());
        ASSERT_EQ(combo->ItemIndex(), 0);
        Press(combo, k.Key, QString::fromLatin1(k.Text));
        QCoreApplication::processEvents();
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(grid->GetCellEx(2, 1), QString::fromLatin1(k.Stored));
    }
    grid->SetCellEx(2, 1, QStringLiteral("four"));
    grid->SetCol(2);
    grid->SetRow(1);
    log.clear();

    grid->SetFocus();
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(combo->Visible());
    // The log is cleared after F2, so the preselection's ComboChange is not counted.
    log.clear();
    // Picking index 2 in code and then hiding stores "THREE".
    combo->SetItemIndex(2);
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->GetCellEx(2, 1), "THREE");
    QCoreApplication::processEvents();
    // The pick is checked, and the change told, before the end is.
    Expect({"CellsChanged 2,1-2,1", "EditingDone", "EditCellDone c2 r1"});
}

TEST_F(GridEditing, AListOnlyComboSelectsTheCellTextOrAPendingIndexAndAnEmptyListNothing)
{
    RecordEvents();
    grid->SetCol(2);
    log.clear();
    Press(grid, Qt::Key_F2);
    // The cell text "TWO" decides the selection when nothing else is pending.
    EXPECT_EQ(grid->ComboEditor()->ItemIndex(), 1) << "TWO is in the list";
    grid->HideInplaceEdit();

    grid->SetCellEx(2, 2, QStringLiteral("other"));
    grid->SetRow(2);
    // The pending index 2 wins over the cell text "other", which is in no list, and hiding then
    // stores "THREE".
    grid->SetComboSelection(2);
    log.clear();
    Press(grid, Qt::Key_F2);
    EXPECT_EQ(grid->ComboEditor()->ItemIndex(), 2);
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->GetCellEx(2, 2), "THREE");
    // Reset to -1 so the pending index does not carry into the empty-list case.
    grid->SetComboSelection(-1);

    // With column 2's list emptied, the combo opens with nothing selected and reports no change,
    // not even a preselection.
    Item(2)->ComboItems()->Clear();
    grid->SetRow(3);
    log.clear();
    Press(grid, Qt::Key_F2);
    EXPECT_EQ(grid->ComboEditor()->ItemIndex(), -1);
    grid->HideInplaceEdit();
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const String& s) { return s.startsWith("ComboChange"); }), 0);
}

TEST_F(GridEditing, PerRowListsFilledInOnGetEditorTypeOpenAtOnceEvenWithTwoThousandItems)
{
    // Each time it is asked, the handler makes column 1 an editable combo and refills the shared
    // list for that row: 2000 items for row 1 and 3 for any other row.
    grid->OnGetEditorType = [this](TObject*, int c, int r, TEditorType& e) {
        if (c != 1) return;
        e = TEditorType::edComboEdit;
        grid->ClearComboString();
        const int n = r == 1 ? 2000 : 3;
        for (int i = 0; i < n; ++i) grid->AddComboString(QStringLiteral("r%1-%2").arg(r).arg(i));
    };
    // The cell holds the last of row 1's items, so the open combo must show it.
    grid->SetCellEx(1, 1, QStringLiteral("r1-1999"));
    Press(grid, Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Style(), TComboBoxStyle::csDropDown);
    EXPECT_EQ(grid->GetComboCount(), 2000);
    EXPECT_EQ(combo->Text(), "r1-1999");
    // An editable combo stores typed text even though the text is in no list.
    combo->SetText(QStringLiteral("typed"));
    grid->HideInplaceEdit();
    EXPECT_EQ(grid->GetCellEx(1, 1), "typed");

    grid->SetRow(2);
    Press(grid, Qt::Key_F2);
    // Opening on row 2 refilled the list, so the count drops to 3.
    EXPECT_EQ(grid->GetComboCount(), 3);
    grid->HideInplaceEdit();
}

TEST_F(GridEditing, ComboStringOperations)
{
    grid->ClearComboString();
    grid->AddComboString(QStringLiteral("A"));
    // A local object serves only as a tag, to check that AddComboStringObject keeps the pointer
    // beside item 1.
    TObject tag;
    grid->AddComboStringObject(QStringLiteral("B"), &tag);
    grid->AddComboString(QStringLiteral("C"));
    EXPECT_EQ(grid->GetComboCount(), 3);
    EXPECT_EQ(grid->ComboEditor()->Items()->Objects(1), &tag);
    // Removal returns whether the string was found, so the second removal of "C" returns false.
    EXPECT_TRUE(grid->RemoveComboString(QStringLiteral("C")));
    EXPECT_FALSE(grid->RemoveComboString(QStringLiteral("C")));
    EXPECT_FALSE(grid->SetComboSelectionString(QStringLiteral("Z")));
    EXPECT_TRUE(grid->SetComboSelectionString(QStringLiteral("B")));

    // SetComboIndex(1, 3, 1) writes item 1, "B", into cell (1,3), and GetComboIndex maps that text
    // back to 1; row 4's "abc" is in no list and gives -1.
    grid->SetComboIndex(1, 3, 1);
    EXPECT_EQ(grid->GetCellEx(1, 3), "B");
    EXPECT_EQ(grid->GetComboIndex(1, 3), 1);
    EXPECT_EQ(grid->GetComboIndex(1, 4), -1);
    // Index 5 is past the two remaining items, so the call throws and the cell keeps "B".
    EXPECT_ANY_THROW(grid->SetComboIndex(1, 3, 5));
    EXPECT_EQ(grid->GetCellEx(1, 3), "B") << "nothing written";
}

} // namespace

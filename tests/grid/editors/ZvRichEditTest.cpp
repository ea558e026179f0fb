// Rich-text cells on a shown grid: the editor opened by F2, a click and
// typing, what it stores (the cell's RTF), its keys, sub- and superscript,
// the row growing while typing, the hidden converter, and the formats a
// rich-text cell paints.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"
#include "grid/editors/ZvRichEdit.h"

#include "platform/Forms.h"
#include "platform/RichText.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The cell that most tests start from: RTF with one colour-table entry, the unformatted word
// "plain ", then "BOLD RED" in bold with colour 1, then " end". Its plain text is the 18
// characters "plain BOLD RED end". Tests compare a stored cell with this exact string to tell
// whether it was written back.
const String BoldRed = QStringLiteral(R"({\rtf1{\colortbl ;\red220\green0\blue0;}plain \b\cf1 BOLD RED\b0\cf0  end})");

// Each test gets a form with a three-column, eight-row grid that has editing on. Column 1 asks for
// the rich-text editor, and cell (1,1) starts with BoldRed. The grid is focused with (1,1)
// current, and log gets one entry for each OnEditCellDone.
struct RichCells : GridOnForm<> {
    std::vector<String> log;

    void SetUp() override
    {
        // Cleared both here and in TearDown, so every test starts with the same key state,
        // whatever the previous one left behind.
        ClearKeyStates();
        form->SetBounds(0, 0, 480, 300);
        form->SetColor(clBtnFace);
        PlaceGrid(470, 290);
        grid->SetColCount(3);
        grid->SetRowCount(8);
        grid->SetColWidths(0, 30);
        grid->SetColWidths(1, 260);
        // goEditing is added to the existing options rather than replacing them; F2, typing and
        // clicks below rely on it to open editors.
        grid->SetOptions(grid->Options() + goEditing);
        // Only column 1 is switched to edRichEdit; any other column keeps the type the grid passes
        // in. The tests click column-2 cells to end an edit.
        grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
            if (c == 1) e = TEditorType::edRichEdit;
        };
        // Each finished edit adds "done col row", e.g. "done 1 1" after (1,1) is edited.
        grid->OnEditCellDone = [this](TObject*, int c, int r) { log.push_back(QStringLiteral("done %1 %2").arg(c).arg(r)); };
        grid->SetCells(1, 1, BoldRed);
        form->Show();
        grid->SetFocus();
        // Column and row are set after Show and SetFocus, so (1,1) is the current cell when a test
        // first presses F2.
        grid->SetCol(1);
        grid->SetRow(1);
    }
    void TearDown() override { ClearKeyStates(); }

    // Later tests keep this pointer from the first opening and use it after reopening, so they
    // rely on the grid reusing one editor object.
    TZvRichEdit* Editor() { return grid->InplaceRichEdit(); }
    // The centre of the cell's rectangle, where simulated clicks land; integer division, so a cell
    // spanning 30..290 by 20..41 gives (160, 30).
    TPoint Middle(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    // The plain text and the bold flag of the character at Pos, as the cell holds them.
    static bool BoldAt(const String& rtf, int pos)
    {
        QTextDocument doc;
        LoadRtfIntoDocument(rtf, doc);
        QTextCursor c(&doc);
        // A cursor's charFormat is the format of the character before its position, hence pos + 1.
        // Position 6 of "plain BOLD RED end" then reads the 'B' of "BOLD".
        c.setPosition(pos + 1);
        // Bold counts as any weight from DemiBold up, not only the exact weight the loader gives a
        // \b run.
        return c.charFormat().fontWeight() >= QFont::DemiBold;
    }
};

} // namespace

TEST_F(RichCells, F2OpensTheEditorWithTheCellsFormattedTextAndLeavingStoresItsRtf)
{
    // F2 on the current cell opens the rich editor, loaded from the cell's RTF, with all 18
    // characters selected.
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->Visible());
    EXPECT_TRUE(ed->Focused());
    EXPECT_EQ(ed->Parent(), grid);
    EXPECT_EQ(grid->EditCtrl(), ed);
    EXPECT_EQ(ed->PlainTextContent(), QStringLiteral("plain BOLD RED end"));
    EXPECT_EQ(ed->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_FALSE(ed->HideSelection());
    EXPECT_EQ(ed->SelLength(), int(ed->PlainTextContent().size())) << "EditSelectAll selects the whole text";

    // The caret to the end and two more characters, typed.
    Simulate::Key(ed, Qt::Key_End, Qt::ControlModifier);
    // After Ctrl+End the caret sits after " end", so the typed characters extend the last
    // unformatted run.
    Simulate::Type(ed, QStringLiteral("!?"));
    EXPECT_EQ(grid->Cells(1, 1), BoldRed) << "nothing is stored before the edit ends";
    // Clicking a column-2 cell ends the edit, and that is when the editor's RTF is written back
    // into (1,1).
    Simulate::Click(grid, Middle(2, 3));
    EXPECT_FALSE(ed->Visible());
    const String stored = grid->Cells(1, 1);
    EXPECT_TRUE(LooksLikeRtf(stored)) << stored.toStdString();
    EXPECT_EQ(RtfPlainText(stored), QStringLiteral("plain BOLD RED end!?"));
    // Character 6 is the first letter of the bold run and character 0 is the 'p' of the
    // unformatted "plain", so bold must stay on its own characters.
    EXPECT_TRUE(BoldAt(stored, 6)) << "the formats survive the edit";
    EXPECT_FALSE(BoldAt(stored, 0));
    // The colour-table entry comes back with the same three components.
    EXPECT_TRUE(stored.contains(QStringLiteral("\\red220\\green0\\blue0")));
    // Every stored character must be ASCII, so anything above 0x7F has to be written as an RTF
    // escape.
    for (QChar ch : stored) ASSERT_LT(ch.unicode(), 0x80);
    // The done event is checked only after pending events are handled, and exactly one entry is
    // expected for the one edit.
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<String>{QStringLiteral("done 1 1")}));
}

TEST_F(RichCells, TypingOrAClickOpensTheEditorToo)
{
    // A typed character replaces the selected text of the cell.
    grid->SetRow(2);
    // Row 2 holds plain text that is no RTF.
    grid->SetCells(1, 2, QStringLiteral("old"));
    // Typing on the grid opens the editor with the typed character replacing the selected "old";
    // events are processed before the editor is looked up.
    Simulate::Type(grid, QStringLiteral("n"));
    QCoreApplication::processEvents();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->Visible());
    Simulate::Type(Editor(), QStringLiteral("ew"));
    // "new" shows that the "n" replaced all of "old", because the whole text was selected on
    // opening.
    EXPECT_EQ(Editor()->PlainTextContent(), QStringLiteral("new"));
    Simulate::Click(grid, Middle(2, 4));
    EXPECT_EQ(RtfPlainText(grid->Cells(1, 2)), QStringLiteral("new"));
    EXPECT_TRUE(LooksLikeRtf(grid->Cells(1, 2))) << "a plain cell edited as rich text becomes RTF";

    // A click on the current cell opens it as well.
    grid->SetCol(1);
    grid->SetRow(1);
    // The cell is made current before either click, so the second click at least lands on the
    // current cell and opens it.
    Simulate::Click(grid, Middle(1, 1));
    Simulate::Click(grid, Middle(1, 1));
    EXPECT_TRUE(Editor()->Visible());
    EXPECT_EQ(Editor()->PlainTextContent(), QStringLiteral("plain BOLD RED end"));
}

TEST_F(RichCells, ConvertingCellsAndRichEdits)
{
    // The grid's converter between cells and rich edits; a second call returns the same pointer.
    TRichEdit* hidden = grid->RichEdit();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(grid->RichEdit(), hidden) << "one converter per grid";
    EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(hidden->Width(), 0);
    EXPECT_EQ(hidden->Height(), 0);

    // An empty cell empties the rich edit; an empty rich edit still writes a document.
    grid->CellToRich(1, 1, hidden);
    EXPECT_EQ(hidden->PlainTextContent(), QStringLiteral("plain BOLD RED end"));
    // (1,5) was never set, so loading it must clear the converter's previous content rather than
    // keep it.
    grid->CellToRich(1, 5, hidden);
    EXPECT_EQ(hidden->PlainTextContent(), QString());
    // Writing the empty converter to (2,5) still stores a whole RTF document, which holds no text.
    grid->RichToCell(2, 5, hidden);
    EXPECT_FALSE(grid->Cells(2, 5).isEmpty());
    EXPECT_TRUE(LooksLikeRtf(grid->Cells(2, 5)));
    EXPECT_EQ(RtfPlainText(grid->Cells(2, 5)), QString());

    // A cell that is no RTF is read as the text it is, characters above the 8-bit range included.
    grid->SetCells(2, 6, QString(QChar(0x0141)) + QStringLiteral("x") + QChar(0x20AC));
    grid->CellToRich(2, 6, hidden);
    EXPECT_EQ(hidden->PlainTextContent(), QStringLiteral("\u0141x\u20ac"));
    // ... and the RTF written never holds one.
    const String rtf = grid->RichToString(hidden);
    for (QChar ch : rtf) ASSERT_LT(ch.unicode(), 0x80);
    EXPECT_EQ(RtfPlainText(rtf), QStringLiteral("\u0141x\u20ac"));

    // The converter records the size its content asks for.
    grid->SetCells(2, 7, QStringLiteral("{\\rtf1 one}"));
    // Loading a cell records the width and height its content asks for in ReqWidth and ReqHeight.
    grid->CellToRich(2, 7, hidden);
    auto* conv = dynamic_cast<TZvRichEdit*>(hidden);
    ASSERT_NE(conv, nullptr);
    const int oneLine = conv->ReqHeight();
    EXPECT_GT(oneLine, 0);
    grid->SetCells(2, 7, QStringLiteral("{\\rtf1 one\\par two\\par three}"));
    grid->CellToRich(2, 7, hidden);
    // Three paragraphs must ask for more than twice one line's height; e.g. if one line asks for
    // 15 pixels, three must ask for more than 30.
    EXPECT_GT(conv->ReqHeight(), 2 * oneLine);
    EXPECT_GT(conv->ReqWidth(), 0);
}

TEST_F(RichCells, SubAndSuperscriptMarkTheSelectionAndSurviveTheCell)
{
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    // The first five characters are the word "plain".
    ed->SetSelStart(0);
    ed->SetSelLength(5);
    EXPECT_TRUE(ed->IsSelNormal());
    // Superscript, subscript and normal exclude each other: after each setter, only its own query
    // is true.
    ed->SelSuperscript();
    EXPECT_TRUE(ed->IsSelSuperscript());
    EXPECT_FALSE(ed->IsSelNormal());
    EXPECT_FALSE(ed->IsSelSubscript());
    ed->SelSubscript();
    EXPECT_TRUE(ed->IsSelSubscript());
    EXPECT_FALSE(ed->IsSelSuperscript());
    ed->SelNormal();
    EXPECT_TRUE(ed->IsSelNormal());
    ed->SelSuperscript();
    // The click away stores the superscript set last, not the subscript set before it.
    Simulate::Click(grid, Middle(2, 3));
    const String stored = grid->Cells(1, 1);
    EXPECT_TRUE(stored.contains(QStringLiteral("\\up4 plain"))) << stored.toStdString();

    // Opened again, the same characters are raised.
    grid->SetCol(1);
    grid->SetRow(1);
    // The reopened editor is the same object as ed, so ed is used without fetching it again.
    Simulate::Key(grid, Qt::Key_F2);
    // Characters 1 and 2 lie inside the raised "plain"; characters 7 and 8 are inside "BOLD",
    // which was never raised.
    ed->SetSelStart(1);
    ed->SetSelLength(2);
    EXPECT_TRUE(ed->IsSelSuperscript());
    ed->SetSelStart(7);
    ed->SetSelLength(2);
    EXPECT_TRUE(ed->IsSelNormal());
}

TEST_F(RichCells, TypingALineGrowsTheRowUnlessTheCellWouldReachBelowTheGrid)
{
    // Turns on row growth while typing.
    grid->SizeWhileTyping()->SetHeight(true);
    std::vector<int> sized;
    grid->OnEndRowSize = [&](TObject*, int r) { sized.push_back(r); };
    // Turns off select-all on opening, so typing adds to the loaded text instead of replacing it.
    grid->Navigation()->SetEditSelectAll(false);
    grid->SetRowHeights(2, 20);
    grid->SetCells(1, 2, QStringLiteral("{\\rtf1 first}"));
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(grid->RowHeights(2), 20) << "loading the cell grows nothing";
    // The key is sent with its "\r" character, as a real key press carries both; in the rich
    // editor it adds a paragraph instead of ending the edit.
    Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Simulate::Type(ed, QStringLiteral("second"));
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()) << "the grown row opens no other editor";
    EXPECT_TRUE(ed->Visible());
    // The document's height is rounded up. The row becomes needed + 10 and the editor needed + 9;
    // a 34.2-high document gives 35, a 45-pixel row and a 44-pixel editor.
    const int needed = int(std::ceil(ed->Document()->size().height()));
    EXPECT_EQ(grid->RowHeights(2), needed + 10);
    EXPECT_EQ(ed->Height(), needed + 9);
    EXPECT_FALSE(sized.empty());
    // The last OnEndRowSize report names row 2, the row that grew.
    EXPECT_EQ(sized.back(), 2);
    Simulate::Click(grid, Middle(2, 4));
    EXPECT_EQ(RtfPlainText(grid->Cells(1, 2)), QStringLiteral("first\nsecond"));

    // Near the grid's bottom the row keeps its height.
    const int last = grid->RowCount() - 1;
    grid->SetRowHeights(last, 20);
    // The grid ends 6 pixels below the last row, so any growth would put the cell's bottom outside
    // the grid.
    grid->SetHeight(grid->CellRect(1, last).Bottom + 6);
    grid->SetCol(1);
    grid->SetRow(last);
    Simulate::Key(grid, Qt::Key_F2);
    // The same reused editor gets the keys.
    Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Simulate::Type(ed, QStringLiteral("more"));
    EXPECT_EQ(grid->RowHeights(last), 20);
}

// A one-line cell whose edit typed a second line and was then cancelled
// shows its one line again in the row it had: how the edit ends decides
// whether the grown row stays.
TEST_F(RichCells, ACancelledEditGivesBackTheHeightTypingGrew)
{
    grid->SizeWhileTyping()->SetHeight(true);
    grid->Navigation()->SetEditSelectAll(false);
    const String before = QStringLiteral("{\\rtf1 one line}");
    // Escape cancels and a click away commits; each run starts again from a 24-pixel row holding
    // before.
    const struct {
        const char* name;
        bool cancel;
    } endings[] = {{"escape", true}, {"click away", false}};
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        grid->SetRowHeights(2, 24);
        grid->SetCells(1, 2, before);
        std::vector<int> sized;
        grid->OnEndRowSize = [&](TObject*, int r) { sized.push_back(r); };
        grid->SetCol(1);
        grid->SetRow(2);
        Simulate::Key(grid, Qt::Key_F2);
        TZvRichEdit* ed = Editor();
        ASSERT_NE(ed, nullptr);
        ASSERT_TRUE(ed->Visible());
        // The caret goes to the end of the one line, so the new paragraph holds only "two".
        Simulate::Key(ed, Qt::Key_End);
        Simulate::Key(ed, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Simulate::Type(ed, QStringLiteral("two"));
        const int grown = grid->RowHeights(2);
        // 30 is above the 24 the run started with, so the assertion proves the second line grew
        // the row.
        ASSERT_GT(grown, 30) << "the second line grew the row";
        if (e.cancel) {
            Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            EXPECT_FALSE(ed->Visible());
            // The cancelled cell keeps its exact text and the row returns to 24. OnEndRowSize
            // reports row 2 for that change back.
            EXPECT_EQ(grid->Cells(1, 2), before);
            EXPECT_EQ(grid->RowHeights(2), 24);
            ASSERT_FALSE(sized.empty());
            EXPECT_EQ(sized.back(), 2) << "the row's change of height is told";
        } else {
            Simulate::Click(grid, Middle(2, 5));
            EXPECT_EQ(RtfPlainText(grid->Cells(1, 2)), QStringLiteral("one line\ntwo"));
            EXPECT_EQ(grid->RowHeights(2), grown) << "the two stored lines keep their room";
        }
        // The next edit of the row starts from what the row now has.
        grid->SetRow(2);
        Simulate::Key(grid, Qt::Key_F2);
        Simulate::Key(ed, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        EXPECT_EQ(grid->RowHeights(2), e.cancel ? 24 : grown);
    }
}

// Typing on a line that fits leaves the row as it is, whatever the line's
// formats; only a line the row cannot hold grows it.
TEST_F(RichCells, TypingOnALineThatFitsLeavesTheRowItsHeight)
{
    grid->SizeWhileTyping()->SetHeight(true);
    grid->Navigation()->SetEditSelectAll(false);
    const char* const lines[] = {
        R"({\rtf1{\colortbl ;\red200\green0\blue0;}Plain, \b bold\b0 , \i italic\i0 , \cf1 red\cf0 })",
        R"({\rtf1 H\dn4 2\dn0 O and E = mc\up4 2\up0 })",
        R"({\rtf1 caf\'e9 \u937? \u8364?})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        grid->SetRowHeights(2, 24);
        // fromLatin1 is enough because the lines are plain ASCII.
        grid->SetCells(1, 2, QString::fromLatin1(line));
        grid->SetCol(1);
        grid->SetRow(2);
        Simulate::Key(grid, Qt::Key_F2);
        TZvRichEdit* ed = Editor();
        ASSERT_NE(ed, nullptr);
        // Ctrl+End puts the caret after the whole document, so " more" extends the existing line.
        Simulate::Key(ed, Qt::Key_End, Qt::ControlModifier);
        Simulate::Type(ed, QStringLiteral(" more"));
        EXPECT_EQ(grid->RowHeights(2), 24) << "typing on the line";
        Simulate::Click(grid, Middle(2, 5));
        EXPECT_EQ(grid->RowHeights(2), 24) << "after the edit is stored";
        EXPECT_TRUE(RtfPlainText(grid->Cells(1, 2)).endsWith(QStringLiteral(" more")));
    }
}

TEST_F(RichCells, UpAndDownLeaveTheCellOnlyWithoutWordWrapOrMultilineCells)
{
    grid->Navigation()->SetEditSelectAll(false);
    grid->SetRow(3);
    // A two-paragraph cell.
    grid->SetCells(1, 3, QStringLiteral("{\\rtf1 a\\par b}"));
    // With word wrap off and multiline cells not turned on, Up is a grid key.
    grid->SetWordWrap(false);
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    // The result "a\nbz" shows that the caret was at the end of the second paragraph.
    Simulate::Type(ed, QStringLiteral("z"));
    // Up ends the edit, stores the typed "z", and moves the grid to row 2.
    Simulate::Key(ed, Qt::Key_Up);
    EXPECT_FALSE(ed->Visible()) << "the edit ends";
    EXPECT_EQ(grid->Row(), 2) << "and the grid moves up";
    EXPECT_EQ(RtfPlainText(grid->Cells(1, 3)), QStringLiteral("a\nbz"));

    // With multiline cells on, Up stays in the editor and moves the caret instead.
    grid->SetMultilinecells(true);
    grid->SetRow(3);
    Simulate::Key(grid, Qt::Key_F2);
    const int caret = ed->SelStart();
    Simulate::Key(ed, Qt::Key_Up);
    EXPECT_TRUE(ed->Visible());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_LT(ed->SelStart(), caret) << "the caret moves to the line above";
}

TEST_F(RichCells, TabMovesOnAndOpensTheNextEditorWhenTheGridTabs)
{
    // goTabs makes Tab move between cells.
    grid->SetOptions(grid->Options() + goTabs);
    grid->SetRow(4);
    // Columns 1 and 2 now both use the rich editor, so the next cell opens a rich edit too.
    grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
        if (c >= 1) e = TEditorType::edRichEdit;
    };
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    // The editor's dialog code includes DLGC_WANTTAB, so Tab reaches the editor instead of moving
    // focus.
    EXPECT_NE(ed->Perform(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    Simulate::Type(ed, QStringLiteral("t"));
    // Tab stores "t" in (1,4), moves to column 2 and opens the editor there with focus.
    Simulate::Key(ed, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(RtfPlainText(grid->Cells(1, 4)), QStringLiteral("t"));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(ed->Visible()) << "the next cell's editor is open";
    EXPECT_TRUE(ed->Focused());
}

// Tab commits: a changed document is checked before the grid moves on, and a
// refused one keeps the editor on its cell.
TEST_F(RichCells, TabChecksAChangedDocumentBeforeMovingOn)
{
    grid->SetOptions(grid->Options() + goTabs);
    grid->SetRow(4);
    std::vector<String> checked;
    bool accept = true;
    // Records "col,row text" for each check and answers with accept.
    grid->OnCellValidate = [&](TObject*, int c, int r, String& value, bool& valid) {
        checked.push_back(QStringLiteral("%1,%2 ").arg(c).arg(r) + RtfPlainText(value));
        valid = accept;
    };
    // One run where the check accepts and one where it refuses.
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        accept = accepted;
        checked.clear();
        // The cell is emptied each run so that the typed "t" is the whole document checked.
        grid->SetCells(1, 4, QString());
        grid->SetCol(1);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        TZvRichEdit* ed = Editor();
        ASSERT_NE(ed, nullptr);
        Simulate::Type(ed, QStringLiteral("t"));
        Simulate::Key(ed, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        // After events are processed, each run must have exactly one check. A refused document
        // keeps the grid on column 1.
        QCoreApplication::processEvents();
        EXPECT_EQ(checked, std::vector<String>{QStringLiteral("1,4 t")});
        EXPECT_EQ(grid->Col(), accepted ? 2 : 1);
        // Closes whatever is still open, first the editor and then the grid's editor mode, so the
        // next run opens a fresh edit.
        if (ed->Visible()) Simulate::Key(ed, Qt::Key_Escape);
        if (grid->EditorMode()) grid->HideInplaceEdit();
    }
}

TEST_F(RichCells, SelectionChangesReachTheGridsEvent)
{
    int changes = 0;
    // The event's sender must be the in-place rich editor.
    grid->OnRichEditSelectionChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, Editor());
        ++changes;
    };
    Simulate::Key(grid, Qt::Key_F2);
    // Changes counted while the editor opened are set aside; the Left key must add at least one
    // more.
    const int opened = changes;
    Simulate::Key(Editor(), Qt::Key_Left);
    EXPECT_GT(changes, opened);
}

TEST_F(RichCells, ARichTextCellPaintsItsFormats)
{
    // (1,2) holds only unformatted text.
    grid->SetCells(1, 2, QStringLiteral("{\\rtf1 plain black text only}"));
    // Off both cells: a selected rich-text cell shows in the selection's text colour.
    grid->SetRow(4);
    // The whole form is painted to an image and saved for looking at.
    const QImage image = form->PaintToImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(ScreenshotFolder() + "/richtext-cells.png"));
    // Red ink stands in the first cell, where the bold red words are; none in the plain one.
    auto redIn = [&](const TRect& r) {
        int red = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red ink is red above 150 with green and blue below 90. The cell's colour
                // (220,0,0) passes, while black or grey text fails.
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
            }
        return red;
    };
    auto darkIn = [&](const TRect& r) {
        int dark = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (qGray(image.pixel(x, y)) < 80) ++dark;
        return dark;
    };
    const TRect first = grid->CellRect(1, 1);
    const TRect second = grid->CellRect(1, 2);
    // More than 10 red pixels in the first cell and none in the second tell the formatted words
    // from the plain ones.
    EXPECT_GT(redIn(first), 10);
    EXPECT_GT(darkIn(first), 10) << "the plain words in the cell's font colour";
    EXPECT_EQ(redIn(second), 0);
    EXPECT_GT(darkIn(second), 10);
    // Neither shows its markup: RTF text would be far wider than the words.
    EXPECT_EQ(grid->RichTextPlain(grid->Cells(1, 1)), QStringLiteral("plain BOLD RED end"));
}

TEST_F(RichCells, EnterTypedAsAUserDoesStaysInTheEditorAsALineBreak)
{
    grid->Navigation()->SetEditSelectAll(false);
    grid->SetCells(1, 2, QStringLiteral("{\\rtf1 first}"));
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    TZvRichEdit* ed = Editor();
    ASSERT_NE(ed, nullptr);
    // TypeIntoFocus sends "\r" and "x" to whatever widget has focus, as a user's typing would
    // arrive; the "\r" becomes a line break in the editor.
    Simulate::TypeIntoFocus(QStringLiteral("\rx"));
    EXPECT_TRUE(ed->Visible());
    EXPECT_FALSE(grid->InplaceEditor() && grid->InplaceEditor()->Visible()) << "the grid's text editor stays shut";
    EXPECT_EQ(ed->PlainTextContent(), QStringLiteral("first\nx"));
}

TEST_F(RichCells, ACellIsMeasuredWithItsFormatsNotItsMarkupOrPlainText)
{
    // \fs60 sets the font size in half-points, so 30-point text. Row 3 is emptied so it adds no
    // width of its own.
    grid->SetCells(2, 1, QStringLiteral("{\\rtf1\\fs60 Wide}"));
    grid->SetCells(2, 2, QStringLiteral("{\\rtf1 Wide}"));
    grid->SetCells(2, 3, QString());
    // AutoSizeCol measures the column from its cells' formatted text; the next step repeats it
    // with both cells at the default size.
    grid->AutoSizeCol(2);
    const int large = grid->ColWidths(2);
    grid->SetCells(2, 1, QStringLiteral("{\\rtf1 Wide}"));
    grid->AutoSizeCol(2);
    const int plain = grid->ColWidths(2);
    EXPECT_GT(large, plain + 20) << "30-point text needs far more room";
    // A column sized from the markup would be at least as wide as the markup string in the grid's
    // font.
    EXPECT_LT(plain, grid->Canvas()->TextWidth(QStringLiteral("{\\rtf1 Wide}"))) << "not the markup's width";
    grid->SetCells(2, 1, QStringLiteral("{\\rtf1\\fs60 Wide}"));
    // With the large cell back in row 1, auto-sized row 1 must come out more than 10 pixels taller
    // than row 2.
    grid->AutoSizeRow(1);
    grid->AutoSizeRow(2);
    EXPECT_GT(grid->RowHeights(1), grid->RowHeights(2) + 10);
}

// Opening a rich-text cell and leaving it unchanged leaves the cell as it was,
// whatever it holds: RTF in another code page, formats or words the reader
// passes over, a text that is no RTF, a document the reader refuses.
TEST_F(RichCells, AnEditThatChangesNothingLeavesTheCellAsItWas)
{
    const struct {
        const char* Name;
        String Cell;
        String Shown;
    } cases[] = {
        {"code page 1251", QString::fromLatin1(R"({\rtf1\ansi\ansicpg1251 \'e0\'e1\'e2})"), QStringLiteral("\u0430\u0431\u0432")},
        {"words the reader passes over", QStringLiteral(R"({\rtf1{\*\shppict keep}\expndtw20\kerning1 a\sl276\slmult1 b})"),
         QStringLiteral("ab")},
        {"no RTF", QStringLiteral("5 \u20ac \u03a9"), QStringLiteral("5 \u20ac \u03a9")},
        {"refused", QStringLiteral("{\\rtf1 ") + String(RtfMaxGroupDepth + 2, u'{') + QStringLiteral("x}"), String()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCells(1, 2, c.Cell);
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        ASSERT_TRUE(Editor()->Visible());
        EXPECT_EQ(Editor()->PlainTextContent(), c.Shown);
        // Loading a cell does not count as a change.
        EXPECT_FALSE(Editor()->Modified());
        Simulate::Click(grid, Middle(2, 4));
        EXPECT_FALSE(Editor()->Visible());
        // An unchanged edit must leave the cell's exact string, not RTF written again.
        EXPECT_EQ(grid->Cells(1, 2), c.Cell);
    }
    // A refused document takes no typing into the cell either.
    grid->SetCol(1);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Type(Editor(), QStringLiteral("typed"));
    Simulate::Click(grid, Middle(2, 4));
    // cases[3] is the refused document, which stays as it was even after typing.
    EXPECT_EQ(grid->Cells(1, 2), cases[3].Cell);
    // A changed document is stored, and a text that was no RTF keeps its characters in it.
    grid->SetCells(1, 2, QStringLiteral("5 \u20ac \u03a9"));
    grid->SetCol(1);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    Simulate::Key(Editor(), Qt::Key_End, Qt::ControlModifier);
    Simulate::Type(Editor(), QStringLiteral("!"));
    Simulate::Click(grid, Middle(2, 4));
    EXPECT_TRUE(LooksLikeRtf(grid->Cells(1, 2)));
    EXPECT_EQ(RtfPlainText(grid->Cells(1, 2)), QStringLiteral("5 \u20ac \u03a9!"));
}

// The format keys of a rich edit act on the selection (or the paragraph).
TEST_F(RichCells, TheFormatKeysFormatTheSelection)
{
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Mods;
        // The control word expected somewhere in the stored RTF.
        const char* Word;   // in the stored RTF
    } cases[] = {
        {"Ctrl+B bold", Qt::Key_B, Qt::ControlModifier, "\\b "},
        {"Ctrl+I italic", Qt::Key_I, Qt::ControlModifier, "\\i "},
        {"Ctrl+U underline", Qt::Key_U, Qt::ControlModifier, "\\ul "},
        {"Ctrl+E centre", Qt::Key_E, Qt::ControlModifier, "\\qc"},
        {"Ctrl+R right", Qt::Key_R, Qt::ControlModifier, "\\qr"},
        {"Ctrl+J justify", Qt::Key_J, Qt::ControlModifier, "\\qj"},
        {"Ctrl+= subscript", Qt::Key_Equal, Qt::ControlModifier, "\\sub"},
        {"Ctrl+Shift+= superscript", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "\\super"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCells(1, 2, QStringLiteral("{\\rtf1 word}"));
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        ASSERT_TRUE(Editor()->Visible());
        // The whole word is selected, so character keys act on all of it; the alignment keys act
        // on its paragraph.
        Editor()->SelectAll();
        Simulate::Key(Editor(), c.Key, c.Mods);
        EXPECT_TRUE(Editor()->Visible());
        EXPECT_EQ(Editor()->PlainTextContent(), QStringLiteral("word")) << "the key types nothing";
        Simulate::Click(grid, Middle(2, 4));
        // The stored cell must contain the key's control word, e.g. "\\qc" after Ctrl+E.
        EXPECT_TRUE(grid->Cells(1, 2).contains(QString::fromLatin1(c.Word))) << grid->Cells(1, 2).toStdString();
    }
    // Ctrl+B again takes bold off.
    grid->SetCells(1, 2, QStringLiteral("{\\rtf1 \\b word}"));
    grid->SetCol(1);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_F2);
    Editor()->SelectAll();
    Simulate::Key(Editor(), Qt::Key_B, Qt::ControlModifier);
    Simulate::Click(grid, Middle(2, 4));
    EXPECT_FALSE(BoldAt(grid->Cells(1, 2), 1));
}

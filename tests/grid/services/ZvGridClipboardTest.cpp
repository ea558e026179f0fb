// The clipboard of the grid: the text a copy writes for each kind of cell and
// selection, what a paste of text stores (counts, growth, insertion,
// protected cells, the paste events, undo), that every text survives a copy
// and a paste unchanged, what cut clears, the grid-cell format between grids,
// and the "HTML Format" document with its byte offsets.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/ZvGridClipboard.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/Clipbrd.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Records the hooks a paste calls, then does what the grid does.
class TRecordingGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    using TZvStringGrid::MarkRowsModified;
    // Hook calls in the order the paste makes them. Tests look at the first entry, the last entry,
    // or any entry.
    std::vector<String> Log;
    // Logs "mark ox,oy l,t-r,b op", then calls the base, so the grid's own marking still happens.
    void MarkRowsModified(TPoint Origin, TRect R, TClipOperation LastOp) override
    {
        Log.push_back(QStringLiteral("mark %1,%2 %3,%4-%5,%6 %7")
                          .arg(Origin.X)
                          .arg(Origin.Y)
                          .arg(R.Left)
                          .arg(R.Top)
                          .arg(R.Right)
                          .arg(R.Bottom)
                          .arg(LastOp == TClipOperation::coCut ? "cut" : "copy"));
        TZvStringGrid::MarkRowsModified(Origin, R, LastOp);
    }
    // Logs only the start and done states; any other state adds nothing.
    void ImportNotification(TGridImportState State, int) override
    {
        if (State == TGridImportState::isImportStart) Log.push_back(QStringLiteral("import start"));
        if (State == TGridImportState::isImportDone) Log.push_back(QStringLiteral("import done"));
    }
    void RecalcAllFooters() override
    {
        // Logged before the base call, so a footer recalculation at the end of a paste is the last
        // entry.
        Log.push_back(QStringLiteral("footers"));
        TZvStringGrid::RecalcAllFooters();
    }
    // True when the entry is anywhere in the log.
    bool Logged(const String& entry) const { return std::find(Log.begin(), Log.end(), entry) != Log.end(); }
};

// A cell to set or expect. The text is UTF-8 and is converted on use.
struct Cell {
    int Col;
    int Row;
    const char* Text;
};

struct GridClipboard : GridOnForm<TRecordingGrid> {

    void SetUp() override
    {
        // Clears the clipboard first, so no test sees data left by another.
        Clipboard().Clear();
        grid = MakeGrid();
    }
    // Every grid is 5 x 6 with editing on, because without editing or AllowClipboardAlways a paste
    // stores nothing.
    TRecordingGrid* MakeGrid()
    {
        auto* g = AddGrid();
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetOptions(g->Options() + goEditing);
        return g;
    }
    void Put(const std::vector<Cell>& cells, TZvStringGrid* g = nullptr)
    {
        // A null grid means the fixture's grid.
        for (const Cell& c : cells) (g ? g : grid)->SetCells(c.Col, c.Row, String::fromUtf8(c.Text));
    }
    void Select(int l, int t, int r, int b, TZvStringGrid* g = nullptr) { (g ? g : grid)->SetSelection(TGridRect{l, t, r, b}); }
    // A paste that must be refused with Why in its message, the grid's size and cells as they were.
    void ExpectRefusedAndUnchanged(TZvStringGrid& g, const char* Why, const std::function<void(int&, int&)>& Paste)
    {
        Put({{1, 1, "kept"}, {4, 5, "also kept"}}, &g);
        const int colCount = g.ColCount(), rowCount = g.RowCount();
        int cols = -1, rows = -1;
        try {
            Paste(cols, rows);
            // Reached only when the paste did not throw.
            ADD_FAILURE() << "the paste was taken";
        } catch (const EZvGridError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(Why))) << e.Message().toStdString();
        }
        EXPECT_EQ(g.ColCount(), colCount);
        EXPECT_EQ(g.RowCount(), rowCount);
        EXPECT_EQ(g.Cells(1, 1), String("kept"));
        EXPECT_EQ(g.Cells(4, 5), String("also kept"));
    }
    // The normal cells as rows of tab-joined texts, for whole-grid comparisons.
    std::vector<String> Rows(TZvStringGrid* g = nullptr)
    {
        g = g ? g : grid;
        std::vector<String> rows;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < g->ColCount(); ++c) cells << g->Cells(c, r);
            rows.push_back(cells.join(u'|'));
        }
        return rows;
    }
};

// ---- Copy ----------------------------------------------------------------------------------------------------------

TEST_F(GridClipboard, CopyWritesEachKindOfCellAsTheClipboardTextLayoutSays)
{
    // Text is the exact clipboard text. Setup, when set, changes the grid's options after the
    // cells are put.
    const struct {
        const char* Name;
        std::vector<Cell> Cells;
        TGridRect Sel;
        std::function<void(TZvStringGrid&)> Setup;
        const char* Text;
    } cases[] = {
        {"single cell, no line break", {{1, 1, "abc"}}, {1, 1, 1, 1}, nullptr, "abc"},
        {"2x2 block, every row ends", {{1, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}, {2, 2, "d"}}, {1, 1, 2, 2}, nullptr,
         "a\tb\r\nc\td\r\n"},
        {"one row has no break", {{1, 1, "a"}, {2, 1, "b"}, {3, 1, "c"}}, {1, 1, 3, 1}, nullptr, "a\tb\tc"},
        {"empty cells keep their tabs", {{2, 1, "b"}}, {1, 1, 3, 1}, nullptr, "\tb\t"},
        {"CR LF inside a cell is one LF, quoted", {{1, 1, "x\r\ny"}}, {1, 1, 1, 1}, nullptr, "\"x\ny\""},
        {"a lone CR is one LF too", {{1, 1, "x\ry"}}, {1, 1, 1, 1}, nullptr, "\"x\ny\""},
        {"a tab inside a cell is quoted", {{1, 1, "a\tb"}}, {1, 1, 1, 1}, nullptr, "\"a\tb\""},
        {"inner quotes double", {{1, 1, "5\" disk"}}, {1, 1, 1, 1}, nullptr, "\"5\"\" disk\""},
        {"markup keeps its tags by default", {{1, 1, "<B>bold</B>"}}, {1, 1, 1, 1}, nullptr, "<B>bold</B>"},
        {"markup without tags when asked", {{1, 1, "<B>bold</B> text"}}, {1, 1, 1, 1},
         [](TZvStringGrid& g) { g.Navigation()->SetCopyHTMLTagsToClipboard(false); }, "bold text"},
        {"spreadsheet format: a reduced markup break is character 11", {{1, 1, "<B>a</B><BR>b"}}, {1, 1, 1, 1},
         [](TZvStringGrid& g) {
             g.Navigation()->SetCopyHTMLTagsToClipboard(false);
             g.SetMultilinecells(true);
             // A rich-text or markup break becomes character 11 only with tags stripped,
             // multi-line cells on and the spreadsheet format on. A plain CR LF stays one LF even
             // with the spreadsheet format, as the next case shows.
             g.SetExcelClipboardFormat(true);
         },
         "\"a\x0B"
         "b\""},
        {"spreadsheet format leaves plain multi-line cells as LF", {{1, 1, "x\r\ny"}}, {1, 1, 1, 1},
         [](TZvStringGrid& g) {
             g.SetMultilinecells(true);
             g.SetExcelClipboardFormat(true);
         },
         "\"x\ny\""},
        {"a rich-text cell is copied as its plain text", {{1, 1, "{\\rtf1\\ansi hello \\b world\\b0}"}}, {1, 1, 1, 1},
         nullptr, "hello world"},
        {"saving with rich text still copies the plain text", {{1, 1, "{\\rtf1\\ansi hello \\b world\\b0}"}},
         {1, 1, 1, 1}, [](TZvStringGrid& g) { g.SetSaveWithRTF(true); }, "hello world"},
        {"spreadsheet format: a reduced rich-text break is character 11", {{1, 1, "{\\rtf1\\ansi one\\par two}"}},
         {1, 1, 1, 1},
         [](TZvStringGrid& g) {
             g.SetMultilinecells(true);
             g.SetExcelClipboardFormat(true);
         },
         "\"one\x0B"
         "two\""},
        {"the same when saving with rich text", {{1, 1, "{\\rtf1\\ansi one\\par two}"}}, {1, 1, 1, 1},
         [](TZvStringGrid& g) {
             g.SetSaveWithRTF(true);
             g.SetMultilinecells(true);
             g.SetExcelClipboardFormat(true);
         },
         "\"one\x0B"
         "two\""},
        {"a rich text without the spreadsheet format: its break is one LF", {{1, 1, "{\\rtf1\\ansi one\\par two}"}},
         {1, 1, 1, 1}, nullptr, "\"one\ntwo\""},
        {"a wide-coded cell is copied as its text", {}, {1, 1, 1, 1},
         [](TZvStringGrid& g) { g.SetCells(1, 1, EncodeUnicodeCellText(QStringLiteral("\u03A9m"))); }, "\u03A9m"},
    };
    // Each case gets a fresh grid, so the options one case sets never reach another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingGrid* g = MakeGrid();
        Put(c.Cells, g);
        if (c.Setup) c.Setup(*g);
        Select(c.Sel.Left, c.Sel.Top, c.Sel.Right, c.Sel.Bottom, g);
        g->CopySelectionToClipboard();
        // The clipboard and GetSelectionAsText must give the same text.
        EXPECT_EQ(Clipboard().AsText(), String::fromUtf8(c.Text));
        EXPECT_EQ(g->GetSelectionAsText(), String::fromUtf8(c.Text));
        // A copy records the selection's top-left corner as the origin, with the copy operation.
        EXPECT_EQ(g->ClipboardOrigin(), (TPoint{c.Sel.Left, c.Sel.Top}));
        EXPECT_EQ(g->LastClipOperation(), TClipOperation::coCopy);
        delete g;
    }
}

// Disjunct row and column selections copy only the chosen rows or columns, over the normal area.
TEST_F(GridClipboard, DisjunctSelectionsCopyOnlyTheChosenRowsOrColumns)
{
    // Each cell holds its column letter and row number, so (1,2) is "b2".
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) grid->SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetRowSelect(2, true);
    grid->SetRowSelect(4, true);
    // Rows 2 and 4 are copied from column 1 to column 4; the fixed column 0 is left out.
    grid->CopySelectionToClipboard();
    EXPECT_EQ(Clipboard().AsText(), String("b2\tc2\td2\te2\r\nb4\tc4\td4\te4\r\n"));

    // Row mode is switched off first, so column 3 alone is selected.
    grid->MouseActions()->SetDisjunctRowSelect(false);
    grid->MouseActions()->SetDisjunctColSelect(true);
    grid->SetColSelect(3, true);
    grid->CopySelectionToClipboard();
    // The column copy covers rows 0 to 5, the fixed row included.
    EXPECT_EQ(Clipboard().AsText(), String("d0\r\nd1\r\nd2\r\nd3\r\nd4\r\nd5\r\n")) << "the save range, fixed row too";
}

// ---- Paste of text ---------------------------------------------------------------------------------------------------

TEST_F(GridClipboard, PastedTextCountsItsFieldsAndStoresThemWithOrWithoutGrowth)
{
    // Count is what PasteTextAt returns, Cols and Rows are its outputs, and ColCount and RowCount
    // are the grid's size afterwards.
    const struct {
        const char* Name;
        const char* Text;
        int Col, Row;
        bool Grow;
        int Count, Cols, Rows;
        std::vector<Cell> Expect;
        int ColCount, RowCount;
    } cases[] = {
        {"two fields and the empty last line", "1\t2\r\n", 1, 1, true, 3, 1, 2, {{1, 1, "1"}, {2, 1, "2"}}, 5, 6},
        {"no final break", "1\t2", 1, 1, true, 2, 2, 1, {{1, 1, "1"}, {2, 1, "2"}}, 5, 6},
        {"columns grow", "a\tb\tc\td\te", 2, 1, true, 5, 5, 1, {{2, 1, "a"}, {6, 1, "e"}}, 7, 6},
        {"columns stay: the rest is skipped", "a\tb\tc\td\te", 2, 1, false, 5, 5, 1, {{2, 1, "a"}, {4, 1, "c"}}, 5, 6},
        {"rows grow", "x\r\ny\r\nz", 1, 4, true, 3, 1, 3, {{1, 4, "x"}, {1, 5, "y"}, {1, 6, "z"}}, 5, 7},
        {"rows stay", "x\r\ny\r\nz", 1, 4, false, 3, 1, 3, {{1, 4, "x"}, {1, 5, "y"}}, 5, 6},
        {"LF ends rows as CR LF does", "a\nb\n", 1, 1, true, 3, 1, 3, {{1, 1, "a"}, {1, 2, "b"}}, 5, 6},
        {"a quoted field keeps its tab and line break", "\"p\tq\"\t\"r\ns\"", 1, 1, true, 2, 2, 1,
         {{1, 1, "p\tq"}, {2, 1, "r\r\ns"}}, 5, 6},
        {"an open quote is text", "\"open\tx", 1, 1, true, 2, 2, 1, {{1, 1, "\"open"}, {2, 1, "x"}}, 5, 6},
        {"negative cell: nothing", "a", -1, 1, true, 0, 0, 0, {}, 5, 6},
        // A copy of rows ends with a line break: the empty line after it adds no row.
        {"a final break on the last row adds no row", "x\r\ny\r\n", 1, 4, true, 3, 1, 3,
         {{1, 4, "x"}, {1, 5, "y"}}, 5, 6},
        {"rows grow for the text past the last row only", "x\r\ny\r\nz\r\n", 1, 4, true, 4, 1, 4,
         {{1, 4, "x"}, {1, 5, "y"}, {1, 6, "z"}}, 5, 7},
        {"an empty line inside the text still grows", "x\r\n\r\nz", 1, 5, true, 3, 1, 3,
         {{1, 5, "x"}, {1, 7, "z"}}, 5, 8},
        {"a lone line break on the last row", "x\r\n", 1, 5, true, 2, 1, 2, {{1, 5, "x"}}, 5, 6},
    };
    // With growth on, "a\tb\tc\td\te" at column 2 needs columns 2 to 6, so ColCount goes from 5 to
    // 7. With it off, only columns 2 to 4 are written, but all 5 fields are still counted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingGrid* g = MakeGrid();
        // One flag turns both column growth and row growth on or off.
        g->Navigation()->SetAllowClipboardColGrow(c.Grow);
        g->Navigation()->SetAllowClipboardRowGrow(c.Grow);
        // The -9 starting values show that the paste writes both outputs, even the zeros of the
        // negative-cell case.
        int cols = -9, rows = -9;
        EXPECT_EQ(g->PasteTextAt(c.Col, c.Row, String::fromUtf8(c.Text), cols, rows), c.Count);
        EXPECT_EQ(cols, c.Cols);
        EXPECT_EQ(rows, c.Rows);
        for (const Cell& e : c.Expect) EXPECT_EQ(g->Cells(e.Col, e.Row), String::fromUtf8(e.Text)) << e.Col << "," << e.Row;
        EXPECT_EQ(g->ColCount(), c.ColCount);
        EXPECT_EQ(g->RowCount(), c.RowCount);
        delete g;
    }
}

// A pasted value ticks a check box when it is the box's own check-true text,
// whether the grid's or the one a column answers with.
TEST_F(GridClipboard, PastedValuesTickCheckBoxesByTheirOwnCheckTrueText)
{
    // Column 2 answers "1" as its check-true text; column 1 keeps the grid's own text, which here
    // is "Y".
    grid->OnGetCheckTrue = [](TObject*, int ACol, int, String& Value) {
        if (ACol == 2) Value = QStringLiteral("1");
    };
    for (int r = 1; r < 4; ++r) {
        // Every cell in rows 1 to 3 of columns 1 and 2 starts as an unticked box.
        grid->AddCheckBox(1, r, false, true);
        grid->AddCheckBox(2, r, false, true);
    }
    int cols = 0, rows = 0;
    // Each column ticks only on its own text: row 1 ticks both boxes, and row 3 swaps the texts,
    // so neither box ticks.
    grid->PasteTextAt(1, 1, QStringLiteral("Y\t1\r\nN\t0\r\n1\tY"), cols, rows);
    const struct {
        int Col, Row;
        bool Checked;
    } cases[] = {{1, 1, true}, {2, 1, true}, {1, 2, false}, {2, 2, false}, {1, 3, false}, {2, 3, false}};
    for (const auto& c : cases) {
        // The state starts opposite to the expected one, so a read that writes nothing fails.
        bool state = !c.Checked;
        EXPECT_TRUE(grid->GetCheckBoxState(c.Col, c.Row, state)) << c.Col << "," << c.Row;
        EXPECT_EQ(state, c.Checked) << c.Col << "," << c.Row;
    }
}

// Paste needs editing, or AllowClipboardAlways; protected cells take nothing unless that is on; fixed cells never.
TEST_F(GridClipboard, PasteTouchesOnlyCellsItMayEdit)
{
    const String text = QStringLiteral("a\tb\tc\r\nd\te\tf");
    auto paste = [&](TZvStringGrid& g) {
        int cols = 0, rows = 0;
        return g.PasteTextAt(0, 0, text, cols, rows);
    };
    // Without editing, the paste returns 0 and the fixed row stays empty.
    grid->SetOptions(grid->Options() - goEditing);
    EXPECT_EQ(paste(*grid), 0);
    EXPECT_EQ(Rows()[0], String("||||"));

    grid->SetOptions(grid->Options() + goEditing);
    // The handler takes the row before the column. It protects column 2 of row 1 only.
    grid->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 2 && ARow == 1); };
    // Pasted at (0,0), the text would cover the fixed row 0 and the fixed column 0, so of its six
    // fields only "e" lands, at (1,1).
    paste(*grid);
    EXPECT_EQ(Rows()[0], String("||||")) << "the fixed row takes nothing";
    EXPECT_EQ(Rows()[1], String("|e|||")) << "the fixed column and the read-only cell take nothing";

    // AllowClipboardAlways lets the paste write even with editing off, and into the protected
    // cell, which now takes "f".
    grid->Navigation()->SetAllowClipboardAlways(true);
    grid->SetOptions(grid->Options() - goEditing);
    paste(*grid);
    EXPECT_EQ(Rows()[0], String("||||")) << "still no fixed cell";
    EXPECT_EQ(Rows()[1], String("|e|f||"));
}

TEST_F(GridClipboard, InsertModeInsertsOneRowPerNonEmptyLineBeforeWriting)
{
    Put({{1, 2, "old2"}, {1, 3, "old3"}});
    grid->Navigation()->SetClipboardPasteAction(TClipboardPasteAction::paInsert);
    int cols = 0, rows = 0;
    // Three non-empty lines insert three rows at row 2 before writing, so RowCount goes from 6 to
    // 9 and "old2" moves to row 5.
    grid->PasteTextAt(1, 2, QStringLiteral("p\r\nq\r\nr\r\n"), cols, rows);
    EXPECT_EQ(grid->RowCount(), 9);
    const char* expect[] = {"", "", "p", "q", "r", "old2", "old3", "", ""};
    for (int r = 0; r < 9; ++r) EXPECT_EQ(grid->Cells(1, r), String(expect[r])) << r;
}

// A pasted text is measured against the grid's limits from the paste point before the grid changes: too many
// fields in a line, too many lines below the paste row, rows inserted past the limit or a text past the paste's
// size bound are refused with the reason, the grid as it was.
TEST_F(GridClipboard, PastedTextPastTheGridsLimitsIsRefusedBeforeTheGridChanges)
{
    // Seven x's and ten tabs make eleven fields.
    const String wideLine = String(7, u'x') + String(10, u'\t') + QStringLiteral("\r\n");
    const struct {
        const char* Name;
        std::function<String()> Text;
        int Col, Row;
        bool Insert;
        std::function<void(TZvStringGrid&)> Setup;
        const char* Why;
    } cases[] = {
        {"eleven fields five columns short of the limit", [&] { return QStringLiteral("a\r\n") + wideLine; },
         TGridCellStore::MaxCols - 5, 1, false, nullptr,
         "Cannot load the pasted text: it would need 65542 columns, and a grid holds at most 65536"},
        {"four lines from three rows short of the limit", [] { return QStringLiteral("a\r\nb\r\nc\r\nd"); }, 1,
         TGridCellStore::MaxRows - 3, false, nullptr, "it would need 16777217 rows, and a grid holds at most 16777216"},
        {"two lines inserted into a grid one row short of its limit", [] { return QStringLiteral("a\r\nb\r\n"); },
         1, 1, true, [](TZvStringGrid& g) { g.SetRowCount(TGridCellStore::MaxRows - 1); },
         "it would need 16777217 rows"},
        {"a text past the paste's size", [] { return String(TZvGridClipboard::MaxPasteTextChars + 1, u'a'); }, 1, 1,
         false, nullptr, "characters, and a paste takes at most 134217728"},
    };
    // Each case runs on its own grid, freed by unique_ptr when the case ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TRecordingGrid> g(MakeGrid());
        g->Navigation()->SetClipboardPasteAction(c.Insert ? TClipboardPasteAction::paInsert
                                                          : TClipboardPasteAction::paReplace);
        if (c.Setup) c.Setup(*g);
        // The text is built once, before the refusal check runs the paste.
        const String text = c.Text();
        ExpectRefusedAndUnchanged(*g, c.Why,
                                  [&](int& cols, int& rows) { g->PasteTextAt(c.Col, c.Row, text, cols, rows); });
    }
    // Up to the limits the text goes in, the grid grown to the last column and row it needs.
    std::unique_ptr<TRecordingGrid> g(MakeGrid());
    int cols = 0, rows = 0;
    // "p" and "q" land in the last two columns, MaxCols - 2 and MaxCols - 1, so the grid grows to
    // exactly MaxCols.
    g->PasteTextAt(TGridCellStore::MaxCols - 2, 1, QStringLiteral("p\tq\r\nr\ts"), cols, rows);
    EXPECT_EQ(g->ColCount(), TGridCellStore::MaxCols);
    EXPECT_EQ(g->Cells(TGridCellStore::MaxCols - 1, 2), String("s"));
}

TEST_F(GridClipboard, PasteEventsChangeOrRefuseEachValueAndPasteIsOneUndoStep)
{
    // The undo object is attached to the grid and the grid to it. The whole paste must then undo
    // and redo as one step.
    auto* undo = new TZvGridUndoRedo(form.get());
    undo->SetGrid(grid);
    grid->SetUndoRedo(undo);
    Put({{1, 1, "was1"}, {2, 1, "was2"}, {3, 1, "was3"}});
    std::vector<String> after;
    // Column 2's value is changed to upper case. Column 3 is refused, so it keeps "was3".
    grid->OnClipboardBeforePasteCell = [](TObject*, int ACol, int, String& Value, bool& Allow) {
        if (ACol == 2) Value = Value.toUpper();
        if (ACol == 3) Allow = false;
    };
    // The after-paste event fires only for values actually stored.
    grid->OnClipboardAfterPasteCell = [&](TObject*, int ACol, int ARow, const String& Value) {
        after.push_back(QStringLiteral("%1,%2 %3").arg(ACol).arg(ARow).arg(Value));
    };
    std::vector<TRect> changed;
    // One change notice is expected, covering columns 1 to 2 only, because column 3 was refused.
    grid->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
    int cols = 0, rows = 0;
    grid->PasteTextAt(1, 1, QStringLiteral("x\ty\tz"), cols, rows);
    EXPECT_EQ(Rows()[1], String("|x|Y|was3|"));
    EXPECT_EQ(after, (std::vector<String>{"1,1 x", "2,1 Y"}));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (TRect{1, 1, 2, 1})) << "the extent actually stored";
    undo->Undo();
    EXPECT_EQ(Rows()[1], String("|was1|was2|was3|"));
    undo->Redo();
    EXPECT_EQ(Rows()[1], String("|x|Y|was3|"));
}

// A wide-coded field reaches the wide events as its text and is stored coded again.
TEST_F(GridClipboard, WideCodedFieldsGoThroughTheWideEvents)
{
    String seen;
    // The wide event sees the decoded text, and its "!" is stored coded again.
    grid->OnClipboardBeforePasteWideCell = [&](TObject*, int, int, String& Value, bool&) {
        seen = Value;
        Value += QStringLiteral("!");
    };
    int cols = 0, rows = 0;
    // This first paste runs before any after-paste handler is set.
    grid->PasteTextAt(1, 1, EncodeUnicodeCellText(QStringLiteral("\u20ACx")), cols, rows);
    String after;
    grid->OnClipboardAfterPasteWideCell = [&](TObject*, int, int, const String& Value) { after = Value; };
    // The second paste replaces the cell, so it holds one "!" and not two.
    grid->PasteTextAt(1, 1, EncodeUnicodeCellText(QStringLiteral("\u20ACx")) + QStringLiteral("\tnext"), cols, rows);
    EXPECT_EQ(seen, QStringLiteral("\u20ACx"));
    EXPECT_EQ(DecodeUnicodeCellText(grid->Cells(1, 1)), QStringLiteral("\u20ACx!"));
    EXPECT_EQ(after, QStringLiteral("\u20ACx!")) << "the after-paste event hears the text, not its coding";
}

TEST_F(GridClipboard, EveryTextSurvivesCopyThenPaste)
{
    const char* texts[] = {"plain",      "x\r\ny",        "two\r\n\r\nbreaks", "tab\there", "say \"hi\"", "\"quoted\"",
                           "ends in \"", " spaced ",      "trailing\r\n",      "",         "a\"\tb\r\nc", "\xCE\xA9 \xE2\x82\xAC",
                           "$amp; &lt;", "\"", "\"\"",
                           // The character 11 is the spreadsheet format's line break only with that format on.
                           "a\x0B\"b", "\x0B", "v\x0B" "t\there", "l\x0B" "f\r\nx", "\"\x0B\""};
    // Each text is copied with neighbours and pasted one cell lower and to the right.
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        TRecordingGrid* g = MakeGrid();
        g->SetCells(1, 1, String::fromUtf8(t));
        g->SetCells(2, 1, QStringLiteral("next"));
        g->SetCells(1, 2, QStringLiteral("below"));
        // The 2 x 2 selection puts neighbours to the right of the text and below it. A quote or
        // line break that was wrongly escaped would push "next" or "below" out of place or fill
        // (2,5).
        Select(1, 1, 2, 2, g);
        g->CopySelectionToClipboard();
        Select(2, 3, 2, 3, g);
        g->PasteSelectionFromClipboard();
        EXPECT_EQ(g->Cells(2, 3), String::fromUtf8(t));
        EXPECT_EQ(g->Cells(3, 3), String("next"));
        EXPECT_EQ(g->Cells(2, 4), String("below"));
        EXPECT_EQ(g->Cells(2, 5), String());
        delete g;
    }
}

TEST_F(GridClipboard, MeasuringAClipboardTextCountsItsWidestRowAndNonEmptyLines)
{
    const struct {
        const char* Text;
        int Cols, Rows;
    } cases[] = {
        {"", 0, -1},         {"a", 1, 0},          {"a\tb\r\nc", 2, 1}, {"a\tb\r\nc\r\n", 2, 1},
        {"a\r\n\r\nb", 1, 1}, {"\"x\ny\"\tz", 2, 0}, {"a\nb\nc", 1, 2},
    };
    for (const auto& c : cases) {
        int cols = -9, rows = -9;
        // Cols is the widest row. Rows is one less than the number of non-empty lines: "" gives
        // -1, "a" gives 0, and "a\r\n\r\nb" gives 1. A line break inside quotes does not end a
        // line.
        TZvStringGrid::MeasureClipboardText(String::fromUtf8(c.Text), cols, rows);
        EXPECT_EQ(cols, c.Cols) << c.Text;
        EXPECT_EQ(rows, c.Rows) << c.Text;
    }
}

TEST_F(GridClipboard, SelectionAsTextWritesRawTextAndGrowsWithoutAsking)
{
    // Editing is off and every cell is protected, yet the text is still written.
    grid->SetOptions(grid->Options() - goEditing);
    grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
    Select(3, 4, 3, 4);
    // Three fields from column 3 need columns 3 to 5, so ColCount becomes 6. Three lines from row
    // 4 need rows 4 to 6, so RowCount becomes 7.
    grid->SetSelectionAsText(QStringLiteral("a\tb\tc\r\nd\r\ne"));
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(Rows()[4], String("|||a|b|c"));
    EXPECT_EQ(Rows()[5], String("|||d||"));
    EXPECT_EQ(Rows()[6], String("|||e||"));
}

// Writing the selection as text grows the grid only for text still to write.
TEST_F(GridClipboard, SelectionAsTextAddsNoRowForAFinalLineBreak)
{
    const struct {
        const char* Text;
        int RowCount;
    } cases[] = {{"a\r\n", 6}, {"a\r\nb\r\n", 7}, {"a\r\nb", 7}};
    // The selection is the last row of a 6-row grid. "a\r\n" adds nothing, while a second line,
    // with or without its own break, adds one row.
    for (const auto& c : cases) {
        TRecordingGrid* g = MakeGrid();
        Select(1, 5, 1, 5, g);
        g->SetSelectionAsText(String::fromUtf8(c.Text));
        EXPECT_EQ(g->RowCount(), c.RowCount) << c.Text;
        EXPECT_EQ(g->Cells(1, 5), String("a")) << c.Text;
        delete g;
    }
}

// Text set into the selection that would reach past the grid's last column or row is refused, naming it,
// before the grid changes.
TEST_F(GridClipboard, SelectionAsTextPastTheGridsLimitsIsRefusedUnchanged)
{
    TRecordingGrid* g = MakeGrid();
    Select(1, 5, 1, 5, g);
    const int cols = g->ColCount(), rows = g->RowCount();
    String wide = QStringLiteral("x");
    // 70001 fields starting at column 1, more columns than a grid holds.
    for (int i = 0; i < 70000; ++i) wide += QStringLiteral("\ty");
    try {
        g->SetSelectionAsText(wide);
        ADD_FAILURE() << "a line wider than the grid can hold was taken";
    } catch (const EZvGridError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("the text set into the selection"))) << e.Message().toStdString();
    }
    EXPECT_EQ(g->ColCount(), cols);
    EXPECT_EQ(g->RowCount(), rows);
    EXPECT_EQ(g->Cells(1, 5), String());
    delete g;
}

// Cells past what the cell format's coordinates hold are copied as text, with
// no error and no half-written clipboard; within them the format goes along.
TEST_F(GridClipboard, CellsBeyondTheCellFormatsReachAreCopiedAsText)
{
    grid->Navigation()->SetAllowFmtClipboard(true);
    // Enough rows to reach past row 65535.
    grid->SetRowCount(65540);
    Put({{1, 65534, "in"}, {1, 65536, "past"}});
    const String cells = String::fromLatin1(MIME_GRID_CELLS);
    const struct {
        TGridRect Sel;
        const char* Text;
        bool Cells;
    } cases[] = {
        {{1, 65534, 1, 65535}, "in\r\n\r\n", true},
        {{1, 65534, 1, 65536}, "in\r\n\r\npast\r\n", false},
    };
    for (const auto& c : cases) {
        Clipboard().Clear();
        Select(c.Sel.Left, c.Sel.Top, c.Sel.Right, c.Sel.Bottom);
        EXPECT_NO_THROW(grid->CopySelectionToClipboard());
        EXPECT_EQ(Clipboard().AsText(), String::fromUtf8(c.Text));
        // A selection up to row 65535 carries the grid-cell format. One that reaches row 65536
        // carries text only.
        EXPECT_EQ(Clipboard().HasFormat(cells), c.Cells);
    }
}

TEST_F(GridClipboard, PasteFromClipboardStartsAtTheSaveRangeAndRecalculatesFooters)
{
    // With fixed cells left out of the save range, a paste starts at (1,1).
    grid->SetSaveFixedCells(false);
    Clipboard().SetAsText(QStringLiteral("p\tq"));
    grid->PasteFromClipboard();
    EXPECT_EQ(Rows()[1], String("|p|q||"));
    // The import start comes first and the footer recalculation comes last.
    EXPECT_EQ(grid->Log.front(), String("import start"));
    EXPECT_TRUE(grid->Logged("import done"));
    EXPECT_EQ(grid->Log.back(), String("footers"));
}

// ---- Cut ------------------------------------------------------------------------------------------------------------

TEST_F(GridClipboard, CutClearsOnlyWhatItMayEditAndKeepsEveryTextOnTheClipboard)
{
    // (0,1) is in the fixed column and (2,1) is protected.
    Put({{0, 1, "fixed"}, {1, 1, "a"}, {2, 1, "ro"}, {1, 2, "c"}, {2, 2, "d"}});
    grid->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 2 && ARow == 1); };
    std::vector<TRect> changed;
    grid->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
    Select(1, 1, 2, 2);
    grid->CutSelectionToClipboard();
    // The clipboard holds every selected text, the protected "ro" included.
    EXPECT_EQ(Clipboard().AsText(), String("a\tro\r\nc\td\r\n"));
    EXPECT_EQ(Rows()[1], String("fixed||ro||"));
    EXPECT_EQ(Rows()[2], String("||||"));
    EXPECT_EQ(grid->LastClipOperation(), TClipOperation::coCut);
    ASSERT_FALSE(changed.empty());
    // The first change notice covers the whole selection.
    EXPECT_EQ(changed.front(), (TRect{1, 1, 2, 2}));
}

TEST_F(GridClipboard, ADisjunctCutClearsTheCopiedCellsNotFixedOrProtectedOnes)
{
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) grid->SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
    // Protects column 3 of row 2, so "d2" survives the cut.
    grid->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 3 && ARow == 2); };
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetRowSelect(2, true);
    grid->CutSelectionToClipboard();
    EXPECT_EQ(Clipboard().AsText(), String("b2\tc2\td2\te2\r\n"));
    EXPECT_EQ(Rows()[2], String("a2|||d2|"));
    EXPECT_EQ(Rows()[3], String("a3|b3|c3|d3|e3"));

    grid->MouseActions()->SetDisjunctRowSelect(false);
    grid->MouseActions()->SetDisjunctColSelect(true);
    // A column cut clears rows 1 to 5 but keeps the fixed row's "b0".
    grid->SetColSelect(1, true);
    grid->CutSelectionToClipboard();
    EXPECT_EQ(grid->Cells(1, 0), String("b0")) << "the fixed row keeps its text";
    for (int r = 1; r < 6; ++r) EXPECT_EQ(grid->Cells(1, r), String()) << r;
}

TEST_F(GridClipboard, CutOfTheSaveRangeClearsEditableCellsAndMarksRows)
{
    // Modified marking is switched on, so the cut's row mark can be read back.
    grid->ShowModified()->SetEnabled(true);
    Put({{1, 1, "a"}, {2, 3, "keep"}, {0, 2, "f"}});
    grid->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 2 && ARow == 3); };
    // Cuts the whole save range. The fixed cell and the protected cell keep their text.
    grid->CutToClipboard();
    EXPECT_EQ(grid->Cells(1, 1), String());
    EXPECT_EQ(grid->Cells(2, 3), String("keep"));
    EXPECT_EQ(grid->Cells(0, 2), String("f"));
    EXPECT_TRUE(Clipboard().AsText().contains(QStringLiteral("keep")));
    EXPECT_TRUE(grid->GetRowModified(1));
}

// ---- Grid cells -----------------------------------------------------------------------------------------------------

TEST_F(GridClipboard, GridCellsCarryTheirOriginOnlyWithinTheirOwnGrid)
{
    // Both grids accept the grid-cell format.
    TRecordingGrid* other = MakeGrid();
    for (TZvStringGrid* g : {static_cast<TZvStringGrid*>(grid), static_cast<TZvStringGrid*>(other)})
        g->Navigation()->SetAllowFmtClipboard(true);
    Put({{1, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}, {2, 2, "d"}});
    Select(1, 1, 2, 2);
    grid->CopySelectionToClipboard();
    const QByteArray bytes = Clipboard().Data(String::fromLatin1(MIME_GRID_CELLS));
    // The block starts with two 32-bit little-endian words: the body length, then zero.
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), quint32(bytes.size() - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0u);

    grid->Log.clear();
    Select(3, 3, 3, 3);
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(Rows()[3], String("|||a|b"));
    EXPECT_EQ(Rows()[4], String("|||c|d"));
    // Pasted in its own grid, the block keeps its origin (1,1) and lands on 3,3 to 4,4.
    EXPECT_TRUE(grid->Logged("mark 1,1 3,3-4,4 copy"));

    Select(1, 2, 1, 2, other);
    other->PasteSelectionFromClipboard();
    EXPECT_EQ(Rows(other)[2], String("|a|b||"));
    // In another grid, the origin is logged as -1,-1.
    EXPECT_TRUE(other->Logged("mark -1,-1 1,2-2,3 copy"));
}

// The grid-cell format is read and checked whole before the grid grows for it: a block whose body is broken,
// or that would reach past the grid's last column or row from the paste point, is refused with the reason and
// leaves the grid's size and cells as they were, whatever growth or insertion the paste was set to.
TEST_F(GridClipboard, GridCellsAreCheckedWholeBeforeTheGridGrowsForThem)
{
    grid->Navigation()->SetAllowFmtClipboard(true);
    Put({{1, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}, {2, 2, "d"}});
    Select(1, 1, 2, 2);
    grid->CopySelectionToClipboard();
    QByteArray stream;
    ASSERT_TRUE(UnwrapGridCells(Clipboard().Data(String::fromLatin1(MIME_GRID_CELLS)), stream));
    // The cell stream is wrapped again unchanged, as the intact block.
    const QByteArray whole = WrapGridCells(stream);
    // The header and the first cells intact, the last record cut short.
    const QByteArray cutShort = WrapGridCells(stream.left(stream.size() - 3));
    const struct {
        const char* Name;
        QByteArray Cells;
        int Col, Row;
        bool Insert;
        std::function<void(TZvStringGrid&)> Setup;
        const char* Why;
    } cases[] = {
        {"a broken body where the grid would grow", cutShort, 4, 5, false, nullptr,
         "Cannot load the grid cells on the clipboard: "},
        {"a broken body where rows would be inserted", cutShort, 1, 1, true, nullptr,
         "Cannot load the grid cells on the clipboard: "},
        {"two columns from the grid's last column", whole, TGridCellStore::MaxCols - 1, 1, false, nullptr,
         "Cannot load the grid cells on the clipboard: it would need 65537 columns, and a grid holds at most 65536"},
        {"two rows from the grid's last row", whole, 1, TGridCellStore::MaxRows - 1, false, nullptr,
         "rows, and a grid holds at most 16777216"},
        {"two rows inserted into a grid one row short of its limit", whole, 1, 1, true,
         [](TZvStringGrid& g) { g.SetRowCount(TGridCellStore::MaxRows - 1); },
         "it would need 16777217 rows, and a grid holds at most 16777216"},
    };
    // Each case runs on its own grid, with the paste action taken from the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TRecordingGrid> g(MakeGrid());
        g->Navigation()->SetAllowFmtClipboard(true);
        g->Navigation()->SetClipboardPasteAction(c.Insert ? TClipboardPasteAction::paInsert
                                                          : TClipboardPasteAction::paReplace);
        if (c.Setup) c.Setup(*g);
        // The block is put on the clipboard directly, so the paste reads exactly these bytes.
        Clipboard().SetData(String::fromLatin1(MIME_GRID_CELLS), c.Cells);
        // PasteAt must refuse the block whole, before any growth or insertion.
        ExpectRefusedAndUnchanged(*g, c.Why, [&](int& cols, int& rows) { g->PasteAt(c.Col, c.Row, cols, rows); });
    }
}

// A copy of the whole grid lands at the paste point of another grid; the rest of that grid stays.
TEST_F(GridClipboard, AFullGridCopyPastesAtThePointAndClearsNothing)
{
    TRecordingGrid* other = MakeGrid();
    grid->Navigation()->SetAllowFmtClipboard(true);
    other->Navigation()->SetAllowFmtClipboard(true);
    // A 3 x 3 grid, so the whole-grid copy includes the fixed row and the fixed column.
    grid->SetColCount(3);
    grid->SetRowCount(3);
    Put({{1, 1, "a"}, {2, 1, "b"}, {1, 2, "c"}, {2, 2, "d"}});
    grid->CopyToClipBoard();
    Put({{4, 5, "stays"}, {1, 1, "also"}}, other);
    // The copy's cell (0,0) lands at (2,2), so "a" from (1,1) arrives at (3,3).
    Select(2, 2, 2, 2, other);
    other->PasteSelectionFromClipboard();
    EXPECT_EQ(other->Cells(4, 5), String("stays"));
    EXPECT_EQ(other->Cells(1, 1), String("also"));
    EXPECT_EQ(Rows(other)[3], String("|||a|b")) << "the copy's fixed row and column land at the point";
    EXPECT_EQ(Rows(other)[4], String("|||c|d"));
}

TEST_F(GridClipboard, GridCellsSkipProtectedCellsAndBrokenBytesChangeNothing)
{
    grid->Navigation()->SetAllowFmtClipboard(true);
    Put({{1, 1, "a"}, {2, 1, "b"}});
    Select(1, 1, 2, 1);
    grid->CopySelectionToClipboard();
    // Protects (2,3), where the second pasted cell would land.
    grid->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 2 && ARow == 3); };
    grid->SetCells(2, 3, "ro");
    Select(1, 3, 1, 3);
    // "a" lands at (1,3). "b" is skipped because (2,3) is protected, so "ro" stays.
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(Rows()[3], String("|a|ro||"));

    const std::vector<String> before = Rows();
    // Each malformed block must throw and leave every cell as it was.
    for (const QByteArray& broken : {QByteArray("\x05\0\0\0", 4), QByteArray("\x03\0\0\0\0\0\0\0abc", 11),
                                     QByteArray("\xFF\0\0\0\0\0\0\0", 8), QByteArray("\x02\0\0\0\x01\0\0\0ab", 10)}) {
        Clipboard().SetData(String::fromLatin1(MIME_GRID_CELLS), broken);
        int cols = 0, rows = 0;
        EXPECT_THROW(grid->PasteAt(1, 1, cols, rows), EZvGridError);
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(GridClipboard, RichTextComesFirstWhenAskedAndCountsNothing)
{
    grid->Navigation()->SetAllowRTFClipboard(true);
    Clipboard().Open();
    Clipboard().SetAsText(QStringLiteral("plain"));
    // The rich text is followed by a zero byte and extra bytes. Only the part before the zero is
    // stored.
    Clipboard().SetData(String::fromLatin1(MIME_RTF), QByteArray("{\\rtf1 hi}\0junk", 15));
    Clipboard().Close();
    int cols = 0, rows = 0;
    // A rich-text paste returns 0, yet it reports one column and one row.
    EXPECT_EQ(grid->PasteAt(1, 1, cols, rows), 0);
    EXPECT_EQ(cols, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(grid->Cells(1, 1), String("{\\rtf1 hi}"));

    grid->SetCells(1, 2, QStringLiteral("{\\rtf1 there}"));
    Select(1, 2, 1, 2);
    grid->CopySelectionToClipboard();
    // A rich-text copy appends a zero byte to the text.
    EXPECT_EQ(Clipboard().Data(String::fromLatin1(MIME_RTF)), QByteArray("{\\rtf1 there}\0", 14)) << "closed by a zero";
}

TEST_F(GridClipboard, AnEmptyClipboardChangesNothing)
{
    const std::vector<String> before = Rows();
    int cols = 0, rows = 0;
    EXPECT_EQ(grid->PasteAt(1, 1, cols, rows), 0);
    Select(1, 1, 3, 3);
    // Smart clipboard mode, too, leaves the cells unchanged when the clipboard is empty.
    grid->Navigation()->SetAllowSmartClipboard(true);
    grid->PasteSelectionFromClipboard();
    EXPECT_EQ(Rows(), before);
}

// ---- HTML Format ----------------------------------------------------------------------------------------------------

// The document's offsets count bytes, so the fragment they mark is the HTML whatever characters it holds.
TEST_F(GridClipboard, TheHTMLFormatOffsetsMarkTheFragmentsBytes)
{
    // Two-byte, three-byte and four-byte UTF-8 characters, so the byte counts and the character
    // counts differ.
    Put({{1, 1, "\xC3\xA9t\xC3\xA9"}, {2, 1, "\xE2\x82\xAC 5"}, {1, 2, "\xF0\x9F\x98\x80"}});
    grid->CopyToClipBoardAsHTML();
    const QByteArray doc = Clipboard().Data(String::fromLatin1(MIME_HTML_FORMAT));
    // Reads the eight characters after the key as an integer, or gives -1 when the key is missing.
    auto offset = [&](const char* key) {
        const qsizetype at = doc.indexOf(key);
        return at < 0 ? -1 : doc.mid(at + qsizetype(strlen(key)), 8).toInt();
    };
    const int start = offset("StartFragment:"), end = offset("EndFragment:");
    const String html = grid->SaveToHTMLString(String());
    // The fragment offsets mark exactly the UTF-8 bytes of the grid's HTML.
    EXPECT_EQ(doc.mid(start, end - start), html.toUtf8());
    EXPECT_EQ(doc.mid(offset("StartHTML:"), 9), QByteArray("<!DOCTYPE"));
    // EndHTML equals the document's size in bytes.
    EXPECT_EQ(offset("EndHTML:"), doc.size());
    EXPECT_EQ(Clipboard().Data(String::fromLatin1(MIME_HTML)), html.toUtf8());
    EXPECT_EQ(Clipboard().AsText(), String::fromUtf8(doc)) << "the plain text is the same document";
}

// ---- Qt's clipboard -------------------------------------------------------------------------------------------------

// Text, HTML and grid cells go through Qt's clipboard (the offscreen one of this program) from one grid to another.
TEST_F(GridClipboard, QtsClipboardCarriesTextHTMLAndCellsBetweenTwoGrids)
{
    // Switches to Qt's clipboard for this test; the scope guard restores the previous store on
    // exit.
    const std::shared_ptr<TClipboardStore> before = SetClipboardStore(std::make_shared<TSystemClipboardStore>());
    const TScopeExit restore([&] { SetClipboardStore(before); });
    TRecordingGrid* other = MakeGrid();
    grid->Navigation()->SetAllowFmtClipboard(true);
    Put({{1, 1, "a\tb"}, {2, 1, "\xE2\x82\xAC"}, {1, 2, "x\r\ny"}});
    // The colour is carried only by the grid-cell format, not by the text.
    grid->SetColors(2, 1, 0x0000FF00);
    Select(1, 1, 2, 2);
    grid->CopySelectionToClipboard();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The cell holding a tab is quoted. CR LF inside a cell becomes one LF, quoted, and the empty
    // cell keeps its tab.
    EXPECT_EQ(data->text(), QStringLiteral("\"a\tb\"\t\u20AC\r\n\"x\ny\"\t\r\n"));
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(MIME_GRID_CELLS)));

    // Without the grid format the other grid takes the text.
    Select(1, 3, 1, 3, other);
    // The other grid has the grid-cell format off, so it reads the text.
    other->PasteSelectionFromClipboard();
    // The quoted fields come back whole, with the tab and a CR LF.
    EXPECT_EQ(Rows(other)[3], QStringLiteral("|a\tb|\u20AC||"));
    EXPECT_EQ(Rows(other)[4], QStringLiteral("|x\r\ny|||"));
    EXPECT_EQ(other->GetColors(2, 3), clNone) << "text carries no colour";

    // With it, the cells come with their properties.
    other->Navigation()->SetAllowFmtClipboard(true);
    Select(2, 1, 2, 1, other);
    other->PasteSelectionFromClipboard();
    EXPECT_EQ(other->Cells(3, 1), QStringLiteral("\u20AC"));
    EXPECT_EQ(other->GetColors(3, 1), TColor(0x0000FF00));
    // The other grid logs the origin -1,-1 and a rectangle of 2,1 to 3,2.
    EXPECT_TRUE(other->Logged("mark -1,-1 2,1-3,2 copy"));

    grid->CopyToClipBoardAsHTML();
    data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->html(), grid->SaveToHTMLString(String()));
    EXPECT_TRUE(data->data(QString::fromLatin1(MIME_HTML_FORMAT)).startsWith("Version:1.0\r\n"));
}

} // namespace

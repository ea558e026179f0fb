// The string grid's input: the order and arguments of the events that keys,
// clicks and window messages fire, Tab and advance navigation, update
// batching, stretching, scroll hints and the drag auto-scroll, driven
// through Qt's input events on the offscreen platform and the test clock.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "grid/services/ZvHTMLHintWindow.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "platform/Forms.h"
#include "platform/Regional.h"
#include "platform/Seams.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// The grid with read-only columns (real indexes), a sort that only records
// that it ran, and a count of full repaints.
class TInputGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;

    // Stored column indexes that QueryCellEditable forces to read-only after the base grid has
    // made its own decision.
    std::set<int> ReadOnlyCols;
    // Makes every cell read-only at once, so navigation can be tested on a grid that has no cell
    // to stop on.
    bool AllReadOnly = false;
    // Points at the fixture's log and is not owned; while it is null, Note drops the message.
    std::vector<String>* Log = nullptr;
    // Counts every Invalidate call, including those the grid makes on itself; tests reset it to
    // zero just before the step they measure.
    int Invalidations = 0;

    // The base runs first so that its own rules, such as goEditing, still apply; the override can
    // only turn CanEdit off, never on.
    void QueryCellEditable(int ACol, int ARow, bool& CanEdit) override
    {
        TZvStringGrid::QueryCellEditable(ACol, ARow, CanEdit);
        if (AllReadOnly || ReadOnlyCols.count(ACol)) CanEdit = false;
    }
    // Logs the sort column as it stands when the sort runs and moves no rows, so "QSort 2" proves
    // column 2 was set before sorting and the cell texts keep their order.
    void QSort() override { Note(QStringLiteral("QSort %1").arg(SortSettings()->Column())); }
    void QUnSort() override { Note(QStringLiteral("QUnSort")); }
    // The base call still runs, so counting does not keep the grid from repainting.
    void Invalidate() override
    {
        ++Invalidations;
        TZvStringGrid::Invalidate();
    }

private:
    void Note(const String& s)
    {
        if (Log) Log->push_back(s);
    }
};

// Each test gets a fresh form and grid; `log` collects the recorded events in the order they fire.
struct GridInput : GridOnForm<TInputGrid> {
    std::vector<String> log;

    void SetUp() override
    {
        // Held keys are cleared before anything is sent, so modifiers left over from an earlier
        // test cannot change this test's clicks and keys.
        ClearKeyStates();
        // The grid's 460 px fits all six 64 px columns (384 px). The tests treat row 0 and column
        // 0 as fixed, which leaves data cells in columns 1..5 and rows 1..7.
        PlaceGrid({480, 320}, {460, 300});
        grid->SetColCount(6);
        grid->SetRowCount(8);
        // Connects the grid's sort overrides to the same log as the fixture's event handlers, so
        // one vector shows their order.
        grid->Log = &log;
        for (int c = 0; c < 6; ++c) grid->SetColWidths(c, 64);
        // The form is shown and the grid focused before the test body runs, so simulated keys
        // reach a visible control that has focus.
        form->Show();
        grid->SetFocus();
    }
    // Clears held keys again so that no modifier outlasts this test.
    void TearDown() override { ClearKeyStates(); }

    void Note(const String& s) { log.push_back(s); }
    // Every handler appends one line in a fixed format. Key codes appear as numbers (the Enter
    // test expects 13) and mouse buttons as their enum value, with the left button logging 0.
    void RecordCellEvents()
    {
        grid->OnKeyDown = [this](TObject*, WORD& k, TShiftState) { Note(QStringLiteral("KeyDown %1").arg(k)); };
        grid->OnKeyPress = [this](TObject*, QChar& k) { Note(QStringLiteral("KeyPress %1").arg(k.unicode())); };
        // Cell events pass the row before the column, so the text reads "r… c…"; the check-box
        // events below pass the column first.
        grid->OnClickCell = [this](TObject*, int r, int c) { Note(QStringLiteral("ClickCell r%1 c%2").arg(r).arg(c)); };
        grid->OnDblClickCell = [this](TObject*, int r, int c) {
            Note(QStringLiteral("DblClickCell r%1 c%2").arg(r).arg(c));
        };
        // Also records the grid's current Col and Row when the event fires, which shows whether
        // the current cell moved before OnRightClickCell ran.
        grid->OnRightClickCell = [this](TObject*, int r, int c) {
            Note(QStringLiteral("RightClickCell r%1 c%2 at %3,%4").arg(r).arg(c).arg(grid->Col()).arg(grid->Row()));
        };
        grid->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            Note(QStringLiteral("MouseDown %1").arg(int(b)));
        };
        grid->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int, int) {
            Note(QStringLiteral("MouseUp %1").arg(int(b)));
        };
        grid->OnClick = [this](TObject*) { Note(QStringLiteral("Click")); };
        grid->OnDblClick = [this](TObject*) { Note(QStringLiteral("DblClick")); };
    }
    // Centre of the cell in client coordinates, using integer division; a cell spanning x 64..128
    // gives x 96.
    TPoint Middle(int c, int r)
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // The log is cleared after the comparison, so each later Expect checks only the events of its
    // own step.
    void Expect(const std::vector<String>& expected)
    {
        EXPECT_EQ(log, expected);
        log.clear();
    }
    // Eight rows naming themselves "r1".."r7" in one column.
    void NameRows(int col)
    {
        // Resets the row count as well, so loop cases that inserted or deleted rows start again
        // from eight. The header row and the other columns are not touched.
        grid->SetRowCount(8);
        for (int r = 1; r < 8; ++r) grid->SetCells(col, r, QStringLiteral("r%1").arg(r));
    }
    // Reads rows 1..RowCount()-1 and skips the header; callers switch the filter off or show
    // hidden rows first, so the stored order is what gets compared.
    QStringList Column(int col)
    {
        QStringList out;
        for (int r = 1; r < grid->RowCount(); ++r) out << grid->Cells(col, r);
        return out;
    }
};

// ---- Event order and arguments --------------------------------------------------------------------------
TEST_F(GridInput, ClickDoubleClickAndRightClickFireTheirEventsInOrder)
{
    RecordCellEvents();
    // A left click on cell (3,2) fires the cell event and the control's Click between the press
    // and the release.
    Simulate::Click(grid, Middle(3, 2));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
    Expect({"MouseDown 0", "ClickCell r2 c3", "Click", "MouseUp 0"});

    // Only the relative order is checked, because the press and release events around the double
    // click are logged too. If DblClick is missing, `dbl` is log.end() and EXPECT_LT fails, so a
    // single ASSERT covers both finds.
    Simulate::DoubleClick(grid, Middle(2, 4));
    const auto dbl = std::find(log.begin(), log.end(), String("DblClick"));
    const auto cellDbl = std::find(log.begin(), log.end(), String("DblClickCell r4 c2"));
    ASSERT_NE(cellDbl, log.end());
    EXPECT_LT(dbl, cellDbl) << "the cell event follows the control's";
    log.clear();

    // Without SelectOnRightClick the current cell stays; with it the cell
    // becomes current before OnRightClickCell.
    Simulate::MouseDown(grid, Middle(4, 5), Qt::RightButton);
    Simulate::MouseUp(grid, Middle(4, 5), Qt::RightButton);
    EXPECT_NE(std::find(log.begin(), log.end(), String("RightClickCell r5 c4 at 2,4")), log.end());
    log.clear();
    // With the option on, the same right press makes (4,5) current before the event, so the event
    // reports "at 4,5".
    grid->MouseActions()->SetSelectOnRightClick(true);
    Simulate::MouseDown(grid, Middle(4, 5), Qt::RightButton);
    Simulate::MouseUp(grid, Middle(4, 5), Qt::RightButton);
    EXPECT_NE(std::find(log.begin(), log.end(), String("RightClickCell r5 c4 at 4,5")), log.end());
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 5);
}

TEST_F(GridInput, EnterAndF2OnAReadOnlyCellAreSwallowedAfterOnKeyDown)
{
    RecordCellEvents();
    // Editing is on but column 2 is read-only, so the current cell (2,3) may not be edited.
    grid->SetOptions(grid->Options() + goEditing);
    grid->ReadOnlyCols = {2};
    grid->SetCol(2);
    grid->SetRow(3);
    log.clear();
    // The text argument sends the typed character along with the key press, so both KeyDown and
    // KeyPress can be seen.
    Simulate::Key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // OnKeyDown once, from the grid; the base grid never sees the key and no
    // editor opens; the Enter character still reaches OnKeyPress, which is
    // where a form without advancing hears of it.
    Expect({"KeyDown 13", "KeyPress 13"});
    EXPECT_FALSE(grid->EditorMode());
    // F2 carries no character, so only its KeyDown is logged.
    Simulate::Key(grid, Qt::Key_F2);
    Expect({"KeyDown 113"});
    EXPECT_FALSE(grid->EditorMode());

    // Without editing, RangeSelectAndEdit gates Enter the same way and turns
    // editing on for a cell that may be edited.
    grid->SetOptions(grid->Options() - goEditing);
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    Simulate::Key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Expect({"KeyDown 13", "KeyPress 13"});
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    // Column 1 may be edited, so F2 on it turns goEditing on.
    grid->SetCol(1);
    Simulate::Key(grid, Qt::Key_F2);
    EXPECT_TRUE(grid->Options().Contains(goEditing));
}

TEST_F(GridInput, LeftAtTheFirstDataColumnStaysAndMoveScrollOnlyKeepsTheCell)
{
    RecordCellEvents();
    // Column 1 is the first data column because column 0 is fixed, so Left has no cell to move to.
    grid->SetCol(1);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 1);

    // Sixty rows leave room to scroll, so TopRow can change while Row stays on 2.
    grid->SetRowCount(60);
    grid->Navigation()->SetMoveScrollOnly(true);
    log.clear();
    // With MoveScrollOnly, Down moves TopRow by one, PageDown moves it by VisibleRowCount(), and
    // Home brings it back to the first non-fixed row. The current row does not change at any
    // point.
    const int top = grid->TopRow();
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->TopRow(), top + 1);
    EXPECT_EQ(grid->Row(), 2);
    Simulate::Key(grid, Qt::Key_PageDown);
    EXPECT_EQ(grid->TopRow(), top + 1 + grid->VisibleRowCount());
    Simulate::Key(grid, Qt::Key_Home);
    EXPECT_EQ(grid->TopRow(), grid->FixedRows());
    EXPECT_EQ(grid->Row(), 2);
    Expect({});   // no OnKeyDown while only scrolling
}

TEST_F(GridInput, IncrementalLookupCollectsTypedLettersUntilFourTicks)
{
    // Index r of the list goes to row r, so rows 1..7 read apple, banana, abacus, abba, cherry,
    // ab, x; entry 0 is never used. QSort only logs, so the rows keep this order.
    for (int r = 1; r < 8; ++r) grid->SetCells(1, r, QStringList{"", "apple", "banana", "abacus", "abba", "cherry", "ab", "x"}[r]);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetColumn(1);
    grid->Navigation()->SetAutoGotoWhenSorted(true);
    grid->Navigation()->SetAutoGotoIncremental(true);
    // "a" lands on row 1 (apple). "ab" lands on row 3, abacus being the topmost row that begins
    // with "ab". Later "c" lands on row 5 (cherry).
    Simulate::Type(grid, QStringLiteral("a"));
    EXPECT_EQ(grid->IncrSearchText(), String("a"));
    EXPECT_EQ(grid->Row(), 1);
    Simulate::Type(grid, QStringLiteral("b"));
    EXPECT_EQ(grid->IncrSearchText(), String("ab"));
    EXPECT_EQ(grid->Row(), 3);
    // The test clock moves only when Advance is called, so the lookup timeout fires at these
    // points and never on wall time.
    seams.Clock().Advance(1500);   // three ticks: the text stays
    EXPECT_EQ(grid->IncrSearchText(), String("ab"));
    seams.Clock().Advance(500);    // the fourth clears it
    EXPECT_EQ(grid->IncrSearchText(), String());
    Simulate::Type(grid, QStringLiteral("c"));
    EXPECT_EQ(grid->IncrSearchText(), String("c"));
    EXPECT_EQ(grid->Row(), 5);
    Simulate::Type(grid, QStringLiteral("z"));   // no row starts with "CZ": the lookup starts over
    EXPECT_EQ(grid->IncrSearchText(), String());
    // The row stays on 5, where "c" had put it.
    EXPECT_EQ(grid->Row(), 5);
}

// Backspace takes the last letter off the incremental lookup; without
// AutoGotoIncremental each letter is a lookup of its own.
TEST_F(GridInput, LookupBackspaceAndSingleLetterLookups)
{
    for (int r = 1; r < 8; ++r) grid->SetCells(1, r, QStringList{"", "apple", "banana", "abacus", "abba", "cherry", "ab", "x"}[r]);
    grid->SortSettings()->SetShow(true);
    grid->SortSettings()->SetColumn(1);
    grid->Navigation()->SetAutoGotoWhenSorted(true);
    struct Case {
        bool incremental;
        const char* typed;
        const char* text;
        int row;
    };
    // "abb" reaches row 4 (abba), and the backspace takes the text back to "ab", which returns to
    // row 3. Without incremental lookup, "ab" keeps only "b" and lands on row 2 (banana).
    const Case cases[] = {
        {true, "abb\b", "ab", 3},
        {true, "abb", "abb", 4},
        {false, "ab", "b", 2},
        {false, "c", "c", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->Navigation()->SetAutoGotoIncremental(c.incremental);
        // Every case starts from row 7, so the expected row must come from the lookup itself.
        grid->SetRow(7);
        Simulate::Type(grid, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->IncrSearchText(), String(c.text));
        EXPECT_EQ(grid->Row(), c.row);
        // Up also moves the row, but the next case sets row 7 again before typing.
        Simulate::Key(grid, Qt::Key_Up);   // a navigation key ends the lookup
        EXPECT_EQ(grid->IncrSearchText(), String());
    }
}

TEST_F(GridInput, CtrlCCopiesOnceAndTheControlCharacterIsDropped)
{
    RecordCellEvents();
    // Shortcuts are on. The copy handler only counts and leaves `allow` as the grid passed it.
    grid->Navigation()->SetAllowClipboardShortCuts(true);
    int copies = 0;
    grid->OnClipboardCopy = [&](TObject*, bool&) { ++copies; };
    // Ctrl+C is sent with its control character as text. The grid must act on the shortcut once,
    // and no KeyPress may reach the log.
    Simulate::Key(grid, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_EQ(copies, 1);
    for (const String& s : log) EXPECT_FALSE(s.startsWith(QStringLiteral("KeyPress"))) << s.toStdString();
}

// Each clipboard shortcut asks its own event; a refusal leaves the cells.
TEST_F(GridInput, ClipboardShortcutsAskTheirEventsAndARefusalChangesNothing)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* event;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    // Ctrl+X, Ctrl+V and Ctrl+C come with their control characters as text. Ctrl+Insert,
    // Shift+Insert and Shift+Delete come with none. Each key is paired with the event it must ask.
    const Case cases[] = {
        {Qt::Key_X, ctrl, "\x18", "Cut"},       {Qt::Key_V, ctrl, "\x16", "Paste"},
        {Qt::Key_C, ctrl, "\x03", "Copy"},      {Qt::Key_Insert, ctrl, "", "Copy"},
        {Qt::Key_Insert, shift, "", "Paste"},   {Qt::Key_Delete, shift, "", "Cut"},
    };
    // Every handler sets allow to false, so no shortcut may change "keep" or the row count, not
    // even Shift+Delete.
    grid->SetCells(2, 3, QStringLiteral("keep"));
    grid->OnClipboardCut = [this](TObject*, bool& allow) { Note(QStringLiteral("Cut")); allow = false; };
    grid->OnClipboardCopy = [this](TObject*, bool& allow) { Note(QStringLiteral("Copy")); allow = false; };
    grid->OnClipboardPaste = [this](TObject*, bool& allow) { Note(QStringLiteral("Paste")); allow = false; };
    // The same keys run with shortcuts allowed and then refused; when refused, the grid must not
    // even ask the events.
    for (const bool allowed : {true, false}) {
        grid->Navigation()->SetAllowClipboardShortCuts(allowed);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << allowed << " " << c.event << " " << c.key);
            // The cell is set again before each key, so every case acts on (2,3).
            grid->SetCol(2);
            grid->SetRow(3);
            log.clear();
            Simulate::Key(grid, c.key, c.mods, QString::fromLatin1(c.text));
            Expect(allowed ? std::vector<String>{c.event} : std::vector<String>{});
            EXPECT_EQ(grid->Cells(2, 3), String("keep"));
            EXPECT_EQ(grid->RowCount(), 8);
        }
    }
}

TEST_F(GridInput, KeypadPointTypesTheDecimalSeparatorOnlyWhenAsked)
{
    // The format settings are global, so a copy is kept and put back at the end. The test has only
    // EXPECTs, none of which return early, so the copy is always restored.
    TFormatSettings fs = FormatSettings();
    const TFormatSettings saved = fs;
    // A comma differs from the typed '.', so any replacement shows up in the character OnKeyPress
    // receives.
    fs.DecimalSeparator = u',';
    SetFormatSettings(fs);
    grid->SetOptions(grid->Options() + goEditing);
    QChar typed;
    // The handler records the character after the grid's key step has had its chance to rewrite
    // it.
    grid->OnKeyPress = [&](TObject*, QChar& k) { typed = k; };
    struct Case {
        bool excelStyle;
        bool keypad;
        char16_t expected;
    };
    // Only ExcelStyleDecimalSeparator together with the keypad gives ','. A keypad point without
    // the option and a main-keyboard point with it both stay '.'.
    for (const Case c : {Case{true, true, u','}, Case{true, false, u'.'}, Case{false, true, u'.'}}) {
        grid->SetExcelStyleDecimalSeparator(c.excelStyle);
        // Under goEditing a typed character may open the editor; closing it before each case means
        // every case reaches the grid in the same way.
        grid->SetEditorMode(false);
        typed = QChar();
        Simulate::Key(grid, Qt::Key_Period, c.keypad ? Qt::KeypadModifier : Qt::NoModifier, QStringLiteral("."));
        EXPECT_EQ(typed, QChar(c.expected)) << "excel " << c.excelStyle << " keypad " << c.keypad;
    }
    SetFormatSettings(saved);
}

// `events` is the exact expected log order and `checked` the box's state after the Space.
struct SpaceCase {
    const char* name;
    bool editing;
    bool alwaysActive;
    bool readOnly;
    std::vector<String> events;
    bool checked;
};

// The key-down message step toggles the box before the control's own key
// step fires OnKeyDown; the typed space still reaches OnKeyPress.
TEST_F(GridInput, SpaceOnACheckBoxCellTogglesItWhenTheCellMayBeEdited)
{
    // The box toggles when editing is on and the cell may be edited. With CheckAlwaysActive it
    // toggles even without goEditing and even on a read-only column.
    const SpaceCase cases[] = {
        {"editing", true, false, false, {"CheckBoxChange c2 r3 1", "CheckBoxClick c2 r3 1", "KeyDown 32", "KeyPress 32"}, true},
        {"no editing", false, false, false, {"KeyDown 32", "KeyPress 32"}, false},
        {"no editing, always active", false, true, false,
         {"CheckBoxChange c2 r3 1", "CheckBoxClick c2 r3 1", "KeyDown 32", "KeyPress 32"}, true},
        {"read-only cell", true, false, true, {"KeyDown 32", "KeyPress 32"}, false},
        {"read-only cell, always active", true, true, true,
         {"CheckBoxChange c2 r3 1", "CheckBoxClick c2 r3 1", "KeyDown 32", "KeyPress 32"}, true},
    };
    RecordCellEvents();
    // The check-box events pass the column before the row, the reverse of the cell click events.
    grid->OnCheckBoxChange = [this](TObject*, int c, int r, bool s) {
        Note(QStringLiteral("CheckBoxChange c%1 r%2 %3").arg(c).arg(r).arg(int(s)));
    };
    grid->OnCheckBoxClick = [this](TObject*, int c, int r, bool s) {
        Note(QStringLiteral("CheckBoxClick c%1 r%2 %3").arg(c).arg(r).arg(int(s)));
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetOptions(c.editing ? grid->Options() + goEditing : grid->Options() - goEditing);
        grid->ControlLook()->SetCheckAlwaysActive(c.alwaysActive);
        grid->ReadOnlyCols = c.readOnly ? std::set<int>{2} : std::set<int>{};
        // The box is added unchecked here and removed at the end of each case, so every case
        // starts from an unchecked box.
        grid->AddCheckBox(2, 3, false, false);
        // The next cell holds a text, so the test can see that the space was not typed into a
        // neighbouring cell.
        grid->SetCells(3, 3, QStringLiteral("beside"));
        grid->SetCol(2);
        grid->SetRow(3);
        log.clear();
        Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        Expect(c.events);
        bool state = false;
        EXPECT_TRUE(grid->GetCheckBoxState(2, 3, state));
        EXPECT_EQ(state, c.checked);
        EXPECT_FALSE(grid->EditorMode()) << "a check-box cell opens no editor";
        EXPECT_EQ(grid->Cells(3, 3), String("beside"));
        grid->RemoveCheckBox(2, 3);
    }
}

// ---- Header clicks and sorting ------------------------------------------------------------------------------
struct HeaderClicks : GridInput {
    void SetUp() override
    {
        GridInput::SetUp();
        // goColSizing makes presses on header borders size columns instead of sorting, which the
        // border tests rely on.
        grid->SetOptions(grid->Options() + goColSizing);
        grid->SortSettings()->SetShow(true);
        // ClickSort goes into the same log as QSort, so the log proves that the sort runs before
        // the event.
        grid->OnClickSort = [this](TObject*, int c) { Note(QStringLiteral("ClickSort %1").arg(c)); };
    }
};

TEST_F(HeaderClicks, ThreeClicksSortReverseAndUndo)
{
    // UndoSort lets the third click clear the sort: it calls QUnSort and reports column -1.
    grid->SortSettings()->SetUndoSort(true);
    Simulate::Click(grid, Middle(2, 0));
    EXPECT_EQ(grid->SortSettings()->Direction(), TSortDirection::sdAscending);
    Simulate::Click(grid, Middle(2, 0));
    EXPECT_EQ(grid->SortSettings()->Direction(), TSortDirection::sdDescending);
    Simulate::Click(grid, Middle(2, 0));
    EXPECT_EQ(grid->SortSettings()->Column(), -1);
    Expect({"QSort 2", "ClickSort 2", "QSort 2", "ClickSort 2", "QUnSort", "ClickSort -1"});
}

TEST_F(HeaderClicks, ReleasesThatDoNotSort)
{
    // On a column border, in a two-row grid, or refused by OnCanSort.
    const TRect r = grid->CellRect(2, 0);
    Simulate::Click(grid, {r.Left + 1, (r.Top + r.Bottom) / 2});
    Expect({});
    grid->OnCanSort = [](TObject*, int, bool& doSort) { doSort = false; };
    Simulate::Click(grid, Middle(2, 0));
    Expect({});
    grid->OnCanSort = nullptr;
    // With two rows there is a header and a single data row, and the release must not sort.
    grid->SetRowCount(2);
    Simulate::Click(grid, Middle(2, 0));
    Expect({});
}

TEST_F(HeaderClicks, DoubleClickOnABorderSizesTheColumnAndTheNextReleaseDoesNotSort)
{
    grid->OnColumnSize = [this](TObject*, int c, bool&) { Note(QStringLiteral("ColumnSize %1").arg(c)); };
    grid->OnEndColumnSize = [this](TObject*, int c) { Note(QStringLiteral("EndColumnSize %1").arg(c)); };
    // Two pixels inside the right edge of column 2's header is on that column's border.
    const TRect r = grid->CellRect(2, 0);
    Simulate::DoubleClick(grid, {r.Right - 2, (r.Top + r.Bottom) / 2});
    // The press on the border asks whether the column may be sized; the
    // double click asks again before it fits the column.
    Expect({"ColumnSize 2", "ColumnSize 2", "EndColumnSize 2"});
}

// ---- Cell buttons and column moves ---------------------------------------------------------------------------
TEST_F(GridInput, AColumnDragKeepsItsWidthAndTheSortColumnFollows)
{
    // goColMoving lets a header drag move the column.
    grid->SetOptions(grid->Options() + goColMoving);
    // The 90 px width and the sort column mark column 2, so the test can see both of them follow
    // it to index 4.
    grid->SetColWidths(2, 90);
    grid->SortSettings()->SetColumn(2);
    for (int r = 0; r < 8; ++r) grid->SetCells(2, r, QStringLiteral("moved%1").arg(r));
    // Press on column 2's header, move there with the left button held, and release over column 4.
    // The "moved" texts show that the cells moved with the column.
    Simulate::MouseDown(grid, Middle(2, 0));
    Simulate::MouseMove(grid, Middle(4, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, Middle(4, 0));
    EXPECT_EQ(grid->Cells(4, 1), String("moved1"));
    EXPECT_EQ(grid->ColWidths(4), 90);
    EXPECT_EQ(grid->SortSettings()->Column(), 4);
}

// ---- Tab and advance -----------------------------------------------------------------------------------
struct Navigation : GridInput {
    void Go(int c, int r)
    {
        // Sets the column first, then the row.
        grid->SetCol(c);
        grid->SetRow(r);
    }
    void ExpectAt(int c, int r)
    {
        EXPECT_EQ(grid->Col(), c);
        EXPECT_EQ(grid->Row(), r);
    }
};

TEST_F(Navigation, TabWalksRowsWrapsAndHandsTheFocusOnAtTheEnd)
{
    // AdvanceAutoEdit is off so that moving does not open the editor.
    grid->Navigation()->SetAdvanceAutoEdit(false);
    // The edit box is owned and parented by the form, which makes it a real next tab stop below
    // the grid and frees it with the form.
    auto* next = new TEdit(form.get());
    next->SetParent(form.get());
    next->SetBounds(0, 300, 100, 20);
    grid->SetFocus();
    Go(5, 7);
    grid->Navigation()->SetTabToNextAtEnd(true);
    // TabToNextCell returns false when the Tab leaves the grid and true when it stays inside, as
    // the cases here expect. Leaving from the last cell still wraps the cursor to (1,1).
    EXPECT_FALSE(grid->TabToNextCell(false));
    ExpectAt(1, 1);
    // The focus change is delivered through events, so posted events are sent and processed before
    // Focused is checked.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(next->Focused()) << "the Tab goes on to the next control";

    // Shift+Tab from the first stop of the first data row wraps to the last stop.
    EXPECT_TRUE(grid->TabToNextCell(true));
    ExpectAt(5, 7);
    Go(3, 2);
    EXPECT_TRUE(grid->TabToNextCell(false));
    ExpectAt(4, 2);
}

TEST_F(Navigation, TabPastTheEndWithAdvanceInsertAddsARow)
{
    grid->Navigation()->SetAdvanceAutoEdit(false);
    // With AdvanceInsert, a Tab from the last cell (5,7) adds row 8, reports it to OnAutoAddRow
    // and moves to its first data column.
    grid->Navigation()->SetAdvanceInsert(true);
    int added = -1;
    grid->OnAutoAddRow = [&](TObject*, int r) { added = r; };
    Go(5, 7);
    EXPECT_TRUE(grid->TabToNextCell(false));
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(added, 8);
    ExpectAt(1, 8);
}

TEST_F(Navigation, AnOnKeyDownThatChangesTabStopsTheMove)
{
    // Setting the key to zero in OnKeyDown makes TabToNextCell still return true while the cursor
    // stays where it was.
    grid->OnKeyDown = [](TObject*, WORD& k, TShiftState) { k = 0; };
    Go(2, 2);
    EXPECT_TRUE(grid->TabToNextCell(false));
    ExpectAt(2, 2);
}

TEST_F(Navigation, TabUnderEditingSkipsReadOnlyColumnsAndStopsOnAnAllReadOnlyGrid)
{
    grid->Navigation()->SetAdvanceAutoEdit(false);
    grid->SetOptions(grid->Options() + goEditing);
    // Columns 3 and 4 are read-only, so a Tab from 2 must land on 5.
    grid->ReadOnlyCols = {3, 4};
    Go(2, 2);
    grid->TabToNextCell(false);
    ExpectAt(5, 2);
    // With every cell read-only, the search must end and not go round forever; the cursor comes
    // back to (2,3).
    grid->AllReadOnly = true;
    Go(2, 3);
    grid->TabToNextCell(false);   // must come back
    ExpectAt(2, 3);
}

// The start and target cells, plus the column and row counts expected after the move.
struct AdvanceCase {
    const char* name;
    TAdvanceDirection dir;
    bool insert;
    bool loop;
    int fromCol, fromRow;
    int toCol, toRow;
    int colCount, rowCount;
};

TEST_F(Navigation, EnterAdvancesByDirection)
{
    // adLeftRight from (5,3) wraps to (1,4). adTopBottom from (2,7) goes on to (3,1). With insert,
    // adTopBottom at (5,7) adds column 6, giving 7 columns. adLeftRight with insert and no loop
    // adds row 8.
    const AdvanceCase cases[] = {
        {"next in row", TAdvanceDirection::adLeftRight, false, true, 2, 3, 3, 3, 6, 8},
        {"row end to next row", TAdvanceDirection::adLeftRight, false, true, 5, 3, 1, 4, 6, 8},
        {"last cell without loop stays", TAdvanceDirection::adLeftRight, false, false, 5, 7, 5, 7, 6, 8},
        {"last cell with loop", TAdvanceDirection::adLeftRight, false, true, 5, 7, 1, 1, 6, 8},
        {"down the column", TAdvanceDirection::adTopBottom, false, true, 2, 3, 2, 4, 6, 8},
        {"column end to next column", TAdvanceDirection::adTopBottom, false, true, 2, 7, 3, 1, 6, 8},
        {"in column wraps to the top", TAdvanceDirection::adTopBottomInCol, false, true, 2, 7, 2, 1, 6, 8},
        {"in row wraps to the start", TAdvanceDirection::adLeftRightInRow, false, true, 5, 4, 1, 4, 6, 8},
        {"last column with insert adds a column", TAdvanceDirection::adTopBottom, true, true, 5, 7, 6, 1, 7, 8},
        {"last cell with insert adds a row", TAdvanceDirection::adLeftRight, true, false, 5, 7, 1, 8, 6, 9},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts and handlers are set again for every case, because the insert cases grow the grid
        // and the recorders are reset to -1.
        grid->SetColCount(6);
        grid->SetRowCount(8);
        grid->Navigation()->SetAdvanceOnEnter(true);
        grid->Navigation()->SetAdvanceDirection(c.dir);
        grid->Navigation()->SetAdvanceInsert(c.insert);
        grid->Navigation()->SetAdvanceOnEnterLoop(c.loop);
        int insertedCol = -1, addedRow = -1;
        grid->OnAutoInsertCol = [&](TObject*, int col) { insertedCol = col; };
        grid->OnAutoAddRow = [&](TObject*, int row) { addedRow = row; };
        // Row 7 is filled so that the added-row case can show that the last row keeps its texts.
        for (int col = 0; col < 6; ++col) grid->SetCells(col, 7, QStringLiteral("last%1").arg(col));
        Go(c.fromCol, c.fromRow);
        // Every AdvanceToNextCell call in this file passes the same flag pattern, so only the
        // options and the start cell differ between cases.
        grid->AdvanceToNextCell(c.fromCol, c.fromRow, false, false, true, false, false);
        ExpectAt(c.toCol, c.toRow);
        EXPECT_EQ(grid->ColCount(), c.colCount);
        EXPECT_EQ(grid->RowCount(), c.rowCount);
        // The expected index follows from the count: 7 columns mean column 6 was inserted, 9 rows
        // mean row 8 was added, and otherwise the event must not fire.
        EXPECT_EQ(insertedCol, c.colCount == 7 ? 6 : -1);
        EXPECT_EQ(addedRow, c.rowCount == 9 ? 8 : -1);
        if (c.rowCount == 9) {
            // The row comes from AddRow: empty, and the row above keeps its texts.
            EXPECT_EQ(grid->Cells(5, 7), String("last5"));
            for (int col = 0; col < 6; ++col) EXPECT_EQ(grid->Cells(col, 8), String()) << col;
        }
    }
}

TEST_F(Navigation, AdvanceInsertStopsOnTheNewRowWhenNothingThereIsEditableAndAsksFirst)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->Navigation()->SetAdvanceInsert(true);
    bool refuse = true;
    // OnCanAddRow is asked before any row is added; while refused, the count stays at 8.
    grid->OnCanAddRow = [&](TObject*, bool& canAdd) { canAdd = !refuse; };
    Go(5, 7);
    grid->AdvanceToNextCell(5, 7, false, false, true, false, false);
    EXPECT_EQ(grid->RowCount(), 8) << "a refused row is not added";

    refuse = false;
    // The new row has no cell that may be edited, yet the advance must stop on (1,8) after adding
    // a single row, not add another on every pass.
    grid->AllReadOnly = true;
    Go(5, 7);
    grid->AdvanceToNextCell(5, 7, false, false, true, false, false);
    EXPECT_EQ(grid->RowCount(), 9) << "one row, not one per pass";
    ExpectAt(1, 8);
}

TEST_F(Navigation, AdvanceSkipsMergedAreasAndReadOnlyCellsAndFollowsOnAutoAdvance)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    // The merged area starts at (2,3), and the advance from there lands on column 4 in one step,
    // as the test expects.
    grid->MergeCells(2, 3, 2, 1);
    Go(2, 3);
    grid->AdvanceToNextCell(2, 3, false, false, true, false, false);
    ExpectAt(4, 3);

    // Columns 2 and 3 may not be edited, so an advance from (1,5) passes over both to column 4.
    grid->ReadOnlyCols = {2, 3};
    Go(1, 5);
    grid->AdvanceToNextCell(1, 5, false, false, true, false, false);
    ExpectAt(4, 5);

    std::vector<String> seen;
    // The event passes the old row and column first and the proposed cell by reference, row before
    // column. The log shows the proposal (5,5), and the grid follows the override to (1,6).
    grid->OnAutoAdvance = [&](TObject*, int oldRow, int oldCol, int& newRow, int& newCol, bool&) {
        seen.push_back(QStringLiteral("%1,%2 -> %3,%4").arg(oldCol).arg(oldRow).arg(newCol).arg(newRow));
        newRow = 6;
        newCol = 1;
    };
    grid->AdvanceToNextCell(4, 5, false, false, true, false, false);
    ExpectAt(1, 6);
    EXPECT_EQ(seen, std::vector<String>{"4,5 -> 5,5"});

    // Refused by OnAutoAdvance: the cell stays.
    grid->OnAutoAdvance = [](TObject*, int, int, int&, int&, bool& allow) { allow = false; };
    grid->AdvanceToNextCell(1, 6, false, false, true, false, false);
    ExpectAt(1, 6);
}

TEST_F(Navigation, AdvanceOnAnAllReadOnlyGridEndsAndLeavesTheCell)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->AllReadOnly = true;
    // The result is the same with and without looping: on a grid with nothing editable the advance
    // ends, and the cursor stays on (3,4).
    for (bool loop : {true, false}) {
        grid->Navigation()->SetAdvanceOnEnterLoop(loop);
        Go(3, 4);
        grid->AdvanceToNextCell(3, 4, false, false, true, false, false);
        ExpectAt(3, 4);
    }
}

// ---- Window messages ----------------------------------------------------------------------------------
// ---- Key-down rules beside hidden rows, footers and filters ------------------------------------------------------
// Node rows are found by their displayed row and expanded by their stored one:
// rows hidden above the cursor must not send the keys to another row.
TEST_F(GridInput, RightAndLeftExpandAndContractTheNodeUnderTheCursorBelowHiddenRows)
{
    NameRows(2);
    // After both nodes are contracted, the displayed rows are r1, r3, r6 and r7 (RowCount 5), so
    // displayed row 2 is the node stored at row 3.
    grid->AddNode(1, 2);   // 1..2
    grid->AddNode(3, 3);   // 3..5
    grid->MergeCells(1, 3, 2, 1);
    grid->ContractNode(1);
    grid->ContractNode(3);
    ASSERT_EQ(grid->Cells(2, 2), String("r3")) << "displayed row 2 is the second node";
    struct Case {
        int key;
        bool contracted;
        int rowCount;
    };
    // The cases depend on their order: Right first expands the node to 7 rows, then Left contracts
    // it back to 5, and displayed row 2 still shows r3 each time.
    for (const Case c : {Case{Qt::Key_Right, false, 7}, Case{Qt::Key_Left, true, 5}}) {
        SCOPED_TRACE(c.key);
        grid->SetCol(1);
        grid->SetRow(2);
        Simulate::Key(grid, c.key);
        EXPECT_EQ(grid->GetNodeState(2), c.contracted);
        EXPECT_EQ(grid->RowCount(), c.rowCount);
        EXPECT_EQ(grid->Cells(2, 2), String("r3"));
    }
}

// Footer rows are fixed cells: Down stops above them, and appending a row
// moves the cursor once, onto the new data row.
TEST_F(GridInput, DownOnTheLastDataRowStaysAboveTheFootersOrMovesOntoTheAppendedRow)
{
    struct Case {
        bool append;
        int row, rowCount, added;
    };
    // Without append, Down from row 6 stays, because row 7 is the footer. With append, a row is
    // added, giving 9 rows; the cursor moves to 7 and OnAutoAddRow hears 7.
    for (const Case c : {Case{false, 6, 8, -1}, Case{true, 7, 9, 7}}) {
        SCOPED_TRACE(c.append);
        // The row count is reset before the footer is set, so every pass has its footer at row 7.
        grid->SetRowCount(8);
        grid->SetFixedFooters(1);
        grid->Navigation()->SetAppendOnArrowDown(c.append);
        int added = -1;
        grid->OnAutoAddRow = [&](TObject*, int r) { added = r; };
        grid->SetCol(2);
        grid->SetRow(6);
        Simulate::Key(grid, Qt::Key_Down);
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->RowCount(), c.rowCount);
        EXPECT_EQ(added, c.added);
        EXPECT_FALSE(grid->IsFixed(grid->Col(), grid->Row())) << "the cursor never rests on a footer";
    }
}

// Ctrl+Home is Home on the first data row: it keeps the keys that were held.
TEST_F(GridInput, CtrlHomeGoesToTheFirstDataRowAndKeepsTheHeldKeys)
{
    struct Case {
        Qt::KeyboardModifiers mods;
        int col;
        TGridRect selection;
        bool shiftSeen;
    };
    // Ctrl+Home goes to (1,1) and selects only that cell. Ctrl+Shift+Home keeps the column at 3
    // and selects columns 1..3 of row 1.
    const Case cases[] = {
        {Qt::ControlModifier, 1, {1, 1, 1, 1}, false},
        {Qt::ControlModifier | Qt::ShiftModifier, 3, {1, 1, 3, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mods));
        grid->SetCol(3);
        grid->SetRow(5);
        grid->SetSelection(GridRect({3, 5}, {3, 5}));
        TShiftState seen;
        int downs = 0;
        // Only VK_HOME key-downs are counted, and exactly one must arrive; `seen` keeps the shift
        // state of the last event, which must carry Ctrl, and Shift only when it was held.
        grid->OnKeyDown = [&](TObject*, WORD& k, TShiftState s) {
            if (k == VK_HOME) ++downs;
            seen = s;
        };
        Simulate::Key(grid, Qt::Key_Home, c.mods);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), c.col);
        const TGridRect sel = grid->Selection();
        // The corners are taken with min and max because the anchor may be on either side of the
        // selection.
        EXPECT_EQ(std::min(sel.Left, sel.Right), c.selection.Left);
        EXPECT_EQ(std::max(sel.Left, sel.Right), c.selection.Right);
        EXPECT_EQ(std::min(sel.Top, sel.Bottom), c.selection.Top);
        EXPECT_EQ(std::max(sel.Top, sel.Bottom), c.selection.Bottom);
        EXPECT_EQ(downs, 1);
        EXPECT_TRUE(seen.Contains(ssCtrl));
        EXPECT_EQ(seen.Contains(ssShift), c.shiftSeen);
    }
}

// Under a filter the key acts on the row under the cursor, however many
// filtered rows stand above it.
TEST_F(GridInput, InsertAndDeleteUnderAFilterActOnTheRowUnderTheCursor)
{
    // The filter "a*" keeps a1, a3, a5 and a7, so displayed row 3 is stored row 5 (a5).
    const QStringList values{"a1", "b2", "a3", "b4", "a5", "b6", "a7"};
    auto fill = [&] {
        // The filter is switched off before the rows are rewritten, so all seven stored rows get
        // their values again each time.
        grid->SetFilterActive(false);
        grid->SetRowCount(8);
        for (int r = 1; r < 8; ++r) grid->SetCells(1, r, values[r - 1]);
        grid->Filter()->Clear();
        TFilterData* f = grid->Filter()->Add();
        f->SetColumn(1);
        f->SetCondition(QStringLiteral("a*"));
        grid->SetFilterActive(true);
        grid->SetCol(1);
        grid->SetRow(3);   // shows a5
        ASSERT_EQ(grid->Cells(1, 3), String("a5"));
    };
    auto column = [&] {
        // Column reads stored rows only while the filter is off, so the list includes the rows the
        // filter hides.
        grid->SetFilterActive(false);
        return Column(1);
    };
    std::vector<String> events;
    grid->OnCanInsertRow = [&](TObject*, int r, bool&) { events.push_back(QStringLiteral("CanInsert %1").arg(r)); };
    grid->OnAutoInsertRow = [&](TObject*, int r) { events.push_back(QStringLiteral("AutoInsert %1").arg(r)); };
    grid->OnCanDeleteRow = [&](TObject*, int r, bool&) { events.push_back(QStringLiteral("CanDelete %1").arg(r)); };

    grid->Navigation()->SetAllowInsertRow(true);
    fill();
    Simulate::Key(grid, Qt::Key_Insert);
    // OnCanInsertRow is asked with displayed row 3, while the row is inserted at stored row 5.
    // That places the empty row just before a5, and the filter stays active.
    EXPECT_EQ(events, (std::vector<String>{"CanInsert 3", "AutoInsert 5"}));
    EXPECT_TRUE(grid->FilterActive());
    EXPECT_EQ(column(), (QStringList{"a1", "b2", "a3", "b4", "", "a5", "b6", "a7"}));

    events.clear();
    grid->Navigation()->SetAllowInsertRow(false);
    grid->Navigation()->SetAllowDeleteRow(true);
    fill();
    Simulate::Key(grid, Qt::Key_Delete);
    // OnCanDeleteRow hears stored row 5, and only a5 is removed.
    EXPECT_EQ(events, (std::vector<String>{"CanDelete 5"}));
    EXPECT_TRUE(grid->FilterActive());
    EXPECT_EQ(column(), (QStringList{"a1", "b2", "a3", "b4", "b6", "a7"}));
}

// Select-all takes the data area; the click it replays on the last cell must
// not take that cell's row out again while Ctrl is still held.
TEST_F(GridInput, CtrlASelectsEveryDataCellAndWithDisjunctRowsEveryRow)
{
    // goRangeSelect is on, and Ctrl+A is expected to select columns 1..5 and rows 1..7 and to
    // leave the fixed row and column out.
    grid->SetOptions(grid->Options() + goRangeSelect);
    for (const bool disjunct : {false, true}) {
        SCOPED_TRACE(disjunct);
        grid->MouseActions()->SetDisjunctRowSelect(disjunct);
        // The row selection is cleared each pass, so the disjunct check sees only what Ctrl+A
        // selected.
        grid->ClearRowSelect();
        grid->SetCol(2);
        grid->SetRow(3);
        int reports = 0;
        grid->OnSelectionChanged = [&](TObject*, int, int, int, int) { ++reports; };
        Simulate::Key(grid, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
        const TGridRect sel = grid->Selection();
        EXPECT_EQ(std::min(sel.Left, sel.Right), 1);
        EXPECT_EQ(std::max(sel.Left, sel.Right), 5);
        EXPECT_EQ(std::min(sel.Top, sel.Bottom), 1);
        EXPECT_EQ(std::max(sel.Top, sel.Bottom), 7);
        EXPECT_GE(reports, 1);
        if (disjunct) {
            // Every row, the last one included, must be selected; that is the row the replayed
            // click must not take out again.
            for (int r = 1; r < 8; ++r) EXPECT_TRUE(grid->GetRowSelect(r)) << "row " << r;
        }
    }
}

// Space takes the current row or column in or out of the disjunct selection,
// each by its own option.
TEST_F(GridInput, SpaceTogglesTheDisjunctRowAndColumnByTheirOwnOptions)
{
    struct Case {
        bool rows, cols;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.rows << c.cols);
        grid->MouseActions()->SetDisjunctRowSelect(c.rows);
        grid->MouseActions()->SetDisjunctColSelect(c.cols);
        grid->ClearRowSelect();
        grid->ClearColSelect();
        grid->SetCol(2);
        grid->SetRow(3);
        // Moving the cursor may have taken the row in already: Space turns it over.
        const bool rowBefore = c.rows && grid->GetRowSelect(3);
        // The column is read whether or not its option is on. Without DisjunctColSelect, Space
        // must leave it as it was.
        const bool colBefore = grid->GetColSelect(2);
        // Space is pressed twice: the first press turns the state over and the second turns it
        // back, so the expected value is the starting state XOR `turned`.
        for (const bool turned : {true, false}) {
            Simulate::Key(grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            if (c.rows) { EXPECT_EQ(grid->GetRowSelect(3), rowBefore != turned); }
            EXPECT_EQ(grid->GetColSelect(2), c.cols ? colBefore != turned : colBefore);
        }
    }
}

// Delete removes the row under the cursor, the one OnCanDeleteRow was asked
// about, and Insert adds one there, whatever rows are hidden above it.
TEST_F(GridInput, DeleteAndInsertActOnTheRowUnderTheCursorBelowHiddenRows)
{
    struct Case {
        const char* name;
        bool nodes;
        QStringList left;
    };
    // Both ways of hiding give the displayed rows r1, r3, r4, r5, so displayed row 4 is stored row
    // 5, and deleting it leaves the remaining six.
    const Case cases[] = {
        // r2 hidden under a contracted node; r4 is the last child of an open one.
        {"nodes", true, {"r1", "r2", "r3", "r4", "r6", "r7"}},
        {"hidden row", false, {"r1", "r2", "r3", "r4", "r6", "r7"}},
    };
    grid->Navigation()->SetAllowDeleteRow(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden rows and nodes are cleared and the rows renamed, so every case starts from the
        // same seven stored rows.
        grid->UnHideRowsAll();
        grid->RemoveAllNodes();
        NameRows(1);
        if (c.nodes) {
            grid->AddNode(1, 2);   // 1..2
            grid->AddNode(3, 2);   // 3..4
            grid->ContractNode(1);
        } else {
            grid->HideRow(2);
        }
        grid->SetCol(1);
        grid->SetRow(4);
        ASSERT_EQ(grid->Cells(1, 4), String("r5"));
        std::vector<int> asked;
        grid->OnCanDeleteRow = [&](TObject*, int r, bool&) { asked.push_back(r); };
        Simulate::Key(grid, Qt::Key_Delete);
        // OnCanDeleteRow is asked about the stored row 5, not the displayed row 4.
        EXPECT_EQ(asked, std::vector<int>{5});
        if (c.nodes) {
            // Expanding everything shows all stored rows. Span 2 shows that deleting the row just
            // after the open node did not shorten it.
            grid->ExpandAll();
            EXPECT_EQ(grid->GetNodeSpan(3), 2) << "the open node keeps its child";
        } else {
            grid->UnHideRowsAll();
        }
        EXPECT_EQ(Column(1), c.left);
    }

    // Insert puts the new row where the cursor is and moves onto it.
    grid->Navigation()->SetAllowDeleteRow(false);
    grid->Navigation()->SetAllowInsertRow(true);
    grid->RemoveAllNodes();
    grid->UnHideRowsAll();
    NameRows(1);
    // With row 2 hidden, displayed row 3 is stored row 4. Insert puts the empty row at stored 4,
    // and the cursor stays on displayed row 3, which now shows it.
    grid->HideRow(2);
    grid->SetRow(3);
    ASSERT_EQ(grid->Cells(1, 3), String("r4"));
    Simulate::Key(grid, Qt::Key_Insert);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Cells(1, 3), String());
    EXPECT_EQ(grid->Cells(1, 4), String("r4"));
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(1), (QStringList{"r1", "r2", "r3", "", "r4", "r5", "r6", "r7"}));
}

// Enter and Space work a cell's button or radio button when the cell may be
// edited; the events name the displayed cell, the objects live in the stored one.
TEST_F(GridInput, EnterAndSpaceWorkButtonsAndRadioButtonsBesideAHiddenColumn)
{
    struct Case {
        const char* name;
        bool radio;
        int key;
        bool editing;
        std::vector<String> events;
    };
    // A button works on Space or Enter under editing and does nothing without it. A radio button
    // is chosen by Space, while Enter leaves the choice where it was.
    const Case cases[] = {
        {"button, space", false, Qt::Key_Space, true, {"Button 2,3"}},
        {"button, enter", false, Qt::Key_Return, true, {"Button 2,3"}},
        {"button, no editing", false, Qt::Key_Space, false, {}},
        {"radio button, space", true, Qt::Key_Space, true, {"RadioButton 2,3"}},
        {"radio button, enter", true, Qt::Key_Return, true, {}},
    };
    grid->HideColumn(1);   // displayed column 2 shows stored column 3
    grid->OnButtonClick = [this](TObject*, int c, int r) { Note(QStringLiteral("Button %1,%2").arg(c).arg(r)); };
    grid->OnRadioButtonClick = [this](TObject*, int c, int r) {
        Note(QStringLiteral("RadioButton %1,%2").arg(c).arg(r));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetOptions(c.editing ? grid->Options() + goEditing : grid->Options() - goEditing);
        if (c.radio) {
            // (3,4) starts checked, so a Space that moves the choice to (3,3) can be seen from
            // both cells.
            grid->AddRadioButton(3, 3, false);
            grid->AddRadioButton(3, 4, true);
        } else {
            // The button goes into stored column 3, while the expected event text names displayed
            // column 2.
            grid->AddButton(3, 3, 40, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
        }
        grid->SetCol(2);
        grid->SetRow(3);
        log.clear();
        Simulate::Key(grid, c.key, Qt::NoModifier, c.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
        Expect(c.events);
        if (c.radio) {
            const bool chosen = c.key == Qt::Key_Space;
            EXPECT_EQ(grid->IsRadioButtonChecked(3, 3), chosen);
            EXPECT_EQ(grid->IsRadioButtonChecked(3, 4), !chosen);
        }
        EXPECT_FALSE(grid->EditorMode()) << "a button cell opens no editor";
        // Both cells' objects are freed at the end of each case, so the next case starts with no
        // button or radio button there.
        grid->FreeCellObject(3, 3);
        grid->FreeCellObject(3, 4);
    }
}

// Typing on a cell under RangeSelectAndEdit turns editing on and opens the
// editor with the typed letter, on the cell that was current.
TEST_F(GridInput, TypingUnderRangeSelectAndEditOpensTheEditorWithTheLetter)
{
    // With column 1 hidden, current column 2 is stored column 3, and the editor must open on that
    // displayed cell.
    grid->HideColumn(1);
    grid->SetCells(2, 3, QStringLiteral("old"));
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    grid->SetOptions(grid->Options() - goEditing);
    grid->SetCol(2);
    grid->SetRow(3);
    int presses = 0;
    // Only 'x' is counted. At least one report is required, since both the grid and the editor may
    // hear the character.
    grid->OnKeyPress = [&](TObject*, QChar& k) {
        if (k == u'x') ++presses;
    };
    // The grid's character step reports it, and the editor hears it as typed there.
    Simulate::Type(grid, QStringLiteral("x"));
    EXPECT_TRUE(grid->Options().Contains(goEditing));
    ASSERT_TRUE(grid->EditorMode());
    // The typed letter replaces "old" in the editor, unlike Enter and F2 further down, which open
    // it with the cell's text.
    EXPECT_EQ(grid->InplaceEditor()->Text(), String("x"));
    EXPECT_GE(presses, 1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
}

// In row-select mode Left and Right scroll the columns one at a time: with
// or without Ctrl under LeftRightRowSelect, plainly without it.
TEST_F(GridInput, RowSelectLeftAndRightScrollOneColumn)
{
    struct Case {
        bool leftRight;
        Qt::KeyboardModifiers mods;
        int scrolled;
    };
    // Fourteen columns of 64 px do not all fit, so LeftCol has room to move.
    grid->SetColCount(14);
    for (int c = 0; c < 14; ++c) grid->SetColWidths(c, 64);
    grid->SetOptions(grid->Options() + goRowSelect);
    // In all three cases a single Right scrolls one column and Left scrolls back, with or without
    // Ctrl and with or without LeftRightRowSelect.
    for (const Case c : {Case{true, Qt::ControlModifier, 1}, Case{true, Qt::NoModifier, 1},
                         Case{false, Qt::NoModifier, 1}}) {
        SCOPED_TRACE(testing::Message() << c.leftRight << int(c.mods));
        grid->Navigation()->SetLeftRightRowSelect(c.leftRight);
        grid->SetLeftCol(1);
        grid->SetRow(3);
        Simulate::Key(grid, Qt::Key_Right, c.mods);
        EXPECT_EQ(grid->LeftCol(), 1 + c.scrolled);
        Simulate::Key(grid, Qt::Key_Left, c.mods);
        EXPECT_EQ(grid->LeftCol(), 1);
        // In row-select mode these keys scroll and leave the current row as it was.
        EXPECT_EQ(grid->Row(), 3);
    }
}

// A row inserted or deleted by key marks the grid modified, and with
// ShowModified the row the cursor is on.
TEST_F(GridInput, InsertAndDeleteKeysMarkTheGridModified)
{
    struct Case {
        int key;
        bool insert;
    };
    // Insert on row 3 grows the grid to 9 rows and Delete shrinks it to 7. In both cases row 3,
    // the row under the cursor afterwards, must be marked modified.
    for (const Case c : {Case{Qt::Key_Insert, true}, Case{Qt::Key_Delete, false}}) {
        SCOPED_TRACE(c.key);
        NameRows(1);
        grid->Navigation()->SetAllowInsertRow(c.insert);
        grid->Navigation()->SetAllowDeleteRow(!c.insert);
        grid->ShowModified()->SetEnabled(true);
        // The modified flag is cleared before the key, so it can only have been set by the insert
        // or the delete.
        grid->SetModified(false);
        grid->SetCol(1);
        grid->SetRow(3);
        Simulate::Key(grid, c.key);
        EXPECT_EQ(grid->RowCount(), c.insert ? 9 : 7);
        EXPECT_TRUE(grid->Modified());
        EXPECT_TRUE(grid->GetRowModified(3));
    }
}

// Home and End by HomeEndKey: first/last column of the row, first/last data
// row, first/last cell; Shift extends the selection in the first two. Each
// key reaches OnKeyDown once.
TEST_F(GridInput, HomeAndEndFollowHomeEndKeyAndShiftExtends)
{
    struct Case {
        const char* name;
        THomeEndAction mode;
        int key;
        Qt::KeyboardModifiers mods;
        int footers;
        int col, row;
        TGridRect selection;   // ordered
    };
    using H = THomeEndAction;
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    // "column shift home" keeps the cursor on column 3 and selects columns 1..3. "row end above a
    // footer" stops on row 6. "row shift end" expects a selection that spans columns 0..5 and rows
    // 4..7.
    const Case cases[] = {
        {"column home", H::heFirstLastColumn, Qt::Key_Home, none, 0, 1, 4, {1, 4, 1, 4}},
        {"column end", H::heFirstLastColumn, Qt::Key_End, none, 0, 5, 4, {5, 4, 5, 4}},
        {"column shift home", H::heFirstLastColumn, Qt::Key_Home, shift, 0, 3, 4, {1, 4, 3, 4}},
        {"column shift end", H::heFirstLastColumn, Qt::Key_End, shift, 0, 3, 4, {3, 4, 5, 4}},
        {"row home", H::heFirstLastRow, Qt::Key_Home, none, 0, 3, 1, {3, 1, 3, 1}},
        {"row end", H::heFirstLastRow, Qt::Key_End, none, 0, 3, 7, {3, 7, 3, 7}},
        {"row end above a footer", H::heFirstLastRow, Qt::Key_End, none, 1, 3, 6, {3, 6, 3, 6}},
        {"row shift end", H::heFirstLastRow, Qt::Key_End, shift, 0, 3, 7, {0, 4, 5, 7}},
        {"cell home", H::heFirstLastCell, Qt::Key_Home, none, 0, 1, 1, {1, 1, 1, 1}},
        {"cell end", H::heFirstLastCell, Qt::Key_End, none, 0, 5, 7, {5, 7, 5, 7}},
    };
    grid->SetOptions(grid->Options() + goRangeSelect);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Footers are removed before the row count is reset and set again afterwards, so every
        // case has eight rows, with the footer (if any) at row 7.
        grid->SetFixedFooters(0);
        grid->SetRowCount(8);
        grid->SetFixedFooters(c.footers);
        grid->Navigation()->SetHomeEndKey(c.mode);
        grid->SetCol(3);
        grid->SetRow(4);
        grid->SetSelection(GridRect({3, 4}, {3, 4}));
        int downs = 0;
        // The bool adds 0 or 1, so `downs` counts only the Home and End key-downs.
        grid->OnKeyDown = [&](TObject*, WORD& k, TShiftState) { downs += k == VK_HOME || k == VK_END; };
        Simulate::Key(grid, c.key, c.mods);
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), c.row);
        const TGridRect s = grid->Selection();
        EXPECT_EQ((TGridRect{std::min(s.Left, s.Right), std::min(s.Top, s.Bottom), std::max(s.Left, s.Right),
                             std::max(s.Top, s.Bottom)}),
                  c.selection);
        EXPECT_EQ(downs, 1);
    }
}

// In row-select mode with KeepHorizScroll, moving up and down keeps the
// columns scrolled as they were.
TEST_F(GridInput, KeepHorizScrollHoldsTheColumnsWhileRowsMove)
{
    // Forty rows and fourteen columns let both directions scroll. LeftCol is set after Row, so
    // every key starts scrolled to column 6.
    grid->SetColCount(14);
    for (int c = 0; c < 14; ++c) grid->SetColWidths(c, 64);
    grid->SetRowCount(40);
    grid->SetOptions(grid->Options() + goRowSelect);
    grid->Navigation()->SetKeepHorizScroll(true);
    for (const int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        SCOPED_TRACE(key);
        grid->SetCol(1);
        grid->SetRow(5);
        grid->SetLeftCol(6);
        Simulate::Key(grid, key);
        EXPECT_NE(grid->Row(), 5);
        EXPECT_EQ(grid->LeftCol(), 6);
    }
}

// A key that OnKeyDown turns into Tab walks as Tab does; from the last
// column before the fixed right columns it wraps to the next row's first
// data column instead of resting on a fixed one.
TEST_F(GridInput, AKeyTurnedIntoTabWrapsBeforeTheFixedRightColumns)
{
    // goTabs makes Tab a navigation key, and the fixed right column makes column 5 fixed, leaving
    // data columns 1..4.
    grid->SetOptions(grid->Options() + goTabs);
    grid->SetFixedRightCols(1);   // column 5
    grid->OnKeyDown = [](TObject*, WORD& k, TShiftState) {
        if (k == VK_F3) k = VK_TAB;
    };
    struct Case {
        int col, row;
        int toCol, toRow;
    };
    // A Tab from (4,3) wraps to (1,4), from the last data cell (4,7) to (1,1), and from (2,3) it
    // simply goes on to (3,3).
    for (const Case c : {Case{4, 3, 1, 4}, Case{4, 7, 1, 1}, Case{2, 3, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        grid->SetCol(c.col);
        grid->SetRow(c.row);
        Simulate::Key(grid, Qt::Key_F3);
        EXPECT_EQ(grid->Col(), c.toCol);
        EXPECT_EQ(grid->Row(), c.toRow);
    }
}

// Under RangeSelectAndEdit, Enter and F2 on a cell that may be edited turn
// editing on and leave the editor open.
TEST_F(GridInput, EnterAndF2UnderRangeSelectAndEditOpenTheEditor)
{
    grid->MouseActions()->SetRangeSelectAndEdit(true);
    grid->SetCells(2, 3, QStringLiteral("abc"));
    for (const int key : {Qt::Key_Return, Qt::Key_F2}) {
        SCOPED_TRACE(key);
        // Each pass turns editing off and closes the editor, so Enter and F2 both start from the
        // same state.
        grid->SetEditorMode(false);
        grid->SetOptions(grid->Options() - goEditing);
        grid->SetCol(2);
        grid->SetRow(3);
        Simulate::Key(grid, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : String());
        EXPECT_TRUE(grid->Options().Contains(goEditing));
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 3);
        ASSERT_TRUE(grid->EditorMode());
        EXPECT_EQ(grid->InplaceEditor()->Text(), String("abc"));
    }
}

// Appending under a floating footer keeps the footer's texts in the last
// row and puts the cursor on the new, empty data row above it.
TEST_F(GridInput, AppendingUnderAFloatingFooterKeepsTheFooterTexts)
{
    // With the footer shown, the last row (7) is the footer and holds "Total", and row 6 is the
    // last data row.
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    grid->FloatingFooter()->SetVisible(true);
    grid->Navigation()->SetAppendOnArrowDown(true);
    grid->SetCells(1, 6, QStringLiteral("last"));
    grid->SetCells(1, 7, QStringLiteral("Total"));
    int added = -1;
    grid->OnAutoAddRow = [&](TObject*, int r) { added = r; };
    grid->SetCol(1);
    grid->SetRow(6);
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->Cells(1, 6), String("last"));
    EXPECT_EQ(grid->Cells(1, 7), String());
    EXPECT_EQ(grid->Cells(1, 8), String("Total"));
    // The expected row is derived as the one just above the footer rows: with one footer row, 9 -
    // 1 - 1 = 7.
    EXPECT_EQ(added, 9 - grid->FixedFooters() - 1);
    grid->FloatingFooter()->SetVisible(false);
}

// Insert puts the new row before or after the current one by InsertPosition
// and makes it current; OnAutoInsertRow hears where it went.
TEST_F(GridInput, InsertAddsARowBeforeOrAfterTheCurrentOneAndMovesOntoIt)
{
    struct Case {
        TInsertPosition position;
        int at;
    };
    grid->Navigation()->SetAllowInsertRow(true);
    // Before puts the row at 3 and after puts it at 4. Either way the new row is empty, and r7 is
    // pushed down to row 8.
    for (const Case c : {Case{TInsertPosition::pInsertBefore, 3}, Case{TInsertPosition::pInsertAfter, 4}}) {
        SCOPED_TRACE(int(c.position));
        NameRows(1);
        grid->Navigation()->SetInsertPosition(c.position);
        int inserted = -1;
        grid->OnAutoInsertRow = [&](TObject*, int r) { inserted = r; };
        grid->SetCol(1);
        grid->SetRow(3);
        Simulate::Key(grid, Qt::Key_Insert);
        EXPECT_EQ(inserted, c.at);
        EXPECT_EQ(grid->Row(), c.at);
        EXPECT_EQ(grid->Cells(1, c.at), String());
        EXPECT_EQ(grid->RowCount(), 9);
        EXPECT_EQ(grid->Cells(1, 8), String("r7"));
    }
}

TEST_F(GridInput, NestedUpdatesRepaintOnceAndAHiddenGridStillCountsDown)
{
    grid->BeginUpdate();
    grid->BeginUpdate();
    // The counter is reset after both BeginUpdates, so only repaints caused by the EndUpdates are
    // counted.
    grid->Invalidations = 0;
    grid->EndUpdate();
    // The inner EndUpdate leaves the grid locked and does not repaint.
    EXPECT_EQ(grid->Invalidations, 0);
    EXPECT_TRUE(grid->LockUpdate());
    grid->EndUpdate();
    // The outer EndUpdate unlocks the grid and repaints it exactly once.
    EXPECT_EQ(grid->Invalidations, 1);
    EXPECT_FALSE(grid->LockUpdate());

    grid->BeginUpdate();
    // The grid is hidden inside the batch, yet the count must still come down to zero when
    // EndUpdate runs.
    grid->SetVisible(false);
    grid->EndUpdate();
    EXPECT_FALSE(grid->LockUpdate()) << "a grid hidden inside a batch must paint again once shown";
}

// Writing the property counts like the calls: true nests, false unwinds one level.
TEST_F(GridInput, WritingLockUpdateBeginsAndEndsAnUpdate)
{
    grid->SetLockUpdate(true);
    grid->SetLockUpdate(true);
    // Two writes of true nest like two BeginUpdates, so only the second false unlocks the grid and
    // repaints it once.
    grid->Invalidations = 0;
    grid->SetLockUpdate(false);
    EXPECT_TRUE(grid->LockUpdate());
    EXPECT_EQ(grid->Invalidations, 0);
    grid->SetLockUpdate(false);
    EXPECT_FALSE(grid->LockUpdate());
    EXPECT_EQ(grid->Invalidations, 1);
}

// Setting a display property to the value it has: the setters that act on
// every call bring the screen up to date (the grid, a cell, the footer or the
// search panel), the compare-first ones stay still. Each row says how the
// screen shows that it caught up.
TEST_F(GridInput, SettersActOnEveryCallOrOnlyOnAChangeAsEachPropertyDoes)
{
    // Links must show, so that the "whole links" setter has something to repaint.
    grid->SetURLShow(true);   // the link look repaints only where links show
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    grid->FloatingFooter()->SetVisible(true);
    grid->SearchFooter()->SetVisible(true);
    // The cell's properties object; its setters are observed through OnPainted, not through
    // Invalidate.
    TCellProperties* cell = grid->GetCellProperties(2, 2);
    TSearchPanel* panel = grid->SearchPanel();
    ASSERT_NE(panel, nullptr);

    int gridPaints = 0, footerPaints = 0;
    grid->OnPainted = [&](TObject*) { ++gridPaints; };
    grid->OnFooterPaint = [&](TObject*, int, TCanvas*, TRect) { ++footerPaints; };
    // The paints asked for so far, delivered now.
    auto flush = [&] {
        grid->Update();
        QCoreApplication::processEvents();
    };

    enum class TSeen { GridInvalidated, GridPainted, FooterPainted, SearchPanelSet };
    TSearchFooter& search = *grid->SearchFooter();
    TControlLook& look = *grid->ControlLook();
    TBackGround& back = *grid->BackGround();
    TFloatingFooter& footer = *grid->FloatingFooter();
    // Acts true means that writing back the value the property already has must still bring the
    // screen up to date.
    const struct {
        const char* Name;
        TSeen Seen;
        std::function<void()> Again;
        bool Acts;
    } setters[] = {
        // The grid's own: on every call.
        {"grid line colour", TSeen::GridInvalidated, [&] { grid->SetGridLineColor(grid->GridLineColor()); }, true},
        {"fixed line colour", TSeen::GridInvalidated,
         [&] { grid->SetGridFixedLineColor(grid->GridFixedLineColor()); }, true},
        {"fixed footers", TSeen::GridInvalidated, [&] { grid->SetFixedFooters(grid->FixedFooters()); }, true},
        {"fixed right columns", TSeen::GridInvalidated, [&] { grid->SetFixedRightCols(grid->FixedRightCols()); },
         true},
        {"active cell shown", TSeen::GridInvalidated, [&] { grid->SetActiveCellShow(grid->ActiveCellShow()); }, true},
        {"active cell colour", TSeen::GridInvalidated, [&] { grid->SetActiveCellColor(grid->ActiveCellColor()); },
         true},
        {"active cell colour to", TSeen::GridInvalidated,
         [&] { grid->SetActiveCellColorTo(grid->ActiveCellColorTo()); }, true},
        {"whole links", TSeen::GridInvalidated, [&] { grid->SetURLFull(grid->URLFull()); }, true},
        {"flat", TSeen::GridInvalidated, [&] { grid->SetFlat(grid->Flat()); }, true},
        {"vertical alignment", TSeen::GridInvalidated, [&] { grid->SetVAlignment(grid->VAlignment()); }, true},
        // The grid's own: on a change only.
        {"active row colour", TSeen::GridInvalidated, [&] { grid->SetActiveRowColor(grid->ActiveRowColor()); },
         false},
        {"selection colour", TSeen::GridInvalidated, [&] { grid->SetSelectionColor(grid->SelectionColor()); },
         false},
        {"links shown", TSeen::GridInvalidated, [&] { grid->SetURLShow(grid->URLShow()); }, false},
        {"default alignment", TSeen::GridInvalidated,
         [&] { grid->SetDefaultAlignment(grid->DefaultAlignment()); }, false},
        // A cell's look: its own cell, on every call; the alignment only stores.
        {"cell brush colour", TSeen::GridPainted, [&] { cell->SetBrushColor(cell->BrushColor()); }, true},
        {"cell brush colour to", TSeen::GridPainted, [&] { cell->SetBrushColorTo(cell->BrushColorTo()); }, true},
        {"cell vertical alignment", TSeen::GridPainted, [&] { cell->SetVAlignment(cell->VAlignment()); }, true},
        {"cell word wrap", TSeen::GridPainted, [&] { cell->SetWordWrap(cell->WordWrap()); }, true},
        {"cell alignment", TSeen::GridPainted, [&] { cell->SetAlignment(cell->Alignment()); }, false},
        // The control look and the background: on every call.
        {"check size", TSeen::GridInvalidated, [&] { look.SetCheckSize(look.CheckSize()); }, true},
        {"control colour", TSeen::GridInvalidated, [&] { look.SetColor(look.Color()); }, true},
        {"control style", TSeen::GridInvalidated, [&] { look.SetControlStyle(look.ControlStyle()); }, true},
        {"drop-down always visible", TSeen::GridInvalidated,
         [&] { look.SetDropDownAlwaysVisible(look.DropDownAlwaysVisible()); }, true},
        {"progress margin", TSeen::GridInvalidated, [&] { look.SetProgressMarginX(look.ProgressMarginX()); }, true},
        {"flat buttons", TSeen::GridInvalidated, [&] { look.SetFlatButton(look.FlatButton()); }, true},
        {"background top", TSeen::GridInvalidated, [&] { back.SetTop(back.Top()); }, true},
        {"background colour", TSeen::GridInvalidated, [&] { back.SetColor(back.Color()); }, true},
        {"background display", TSeen::GridInvalidated, [&] { back.SetDisplay(back.Display()); }, true},
        {"background cells", TSeen::GridInvalidated, [&] { back.SetCells(back.Cells()); }, true},
        // The floating footer: colour, column and template on every call, the border on a change.
        {"footer colour", TSeen::FooterPainted, [&] { footer.SetColor(footer.Color()); }, true},
        {"footer column", TSeen::FooterPainted, [&] { footer.SetColumn(footer.Column()); }, true},
        {"footer template", TSeen::FooterPainted, [&] { footer.SetCustomTemplate(footer.CustomTemplate()); }, true},
        {"footer border", TSeen::FooterPainted, [&] { footer.SetBorderColor(footer.BorderColor()); }, false},
        // The search footer: every setter tells the panel, the five switches on a change.
        {"search colour", TSeen::SearchPanelSet, [&] { search.SetColor(search.Color()); }, true},
        {"search colour to", TSeen::SearchPanelSet, [&] { search.SetColorTo(search.ColorTo()); }, true},
        {"search caption", TSeen::SearchPanelSet, [&] { search.SetFindNextCaption(search.FindNextCaption()); },
         true},
        {"search column", TSeen::SearchPanelSet, [&] { search.SetSearchColumn(search.SearchColumn()); }, true},
        {"search close button", TSeen::SearchPanelSet, [&] { search.SetShowClose(search.ShowClose()); }, true},
        {"search visible", TSeen::SearchPanelSet, [&] { search.SetVisible(search.Visible()); }, false},
        {"search find-next button", TSeen::SearchPanelSet, [&] { search.SetShowFindNext(search.ShowFindNext()); },
         false},
    };
    for (const auto& s : setters) {
        // The panel put out of step with its footer: only a notification puts it back.
        if (s.Seen == TSeen::SearchPanelSet) panel->SetColor(clFuchsia);
        flush();
        // Reset after the first flush, so paints left over from the previous row are not counted.
        grid->Invalidations = 0;
        const int paintsBefore = gridPaints, footerBefore = footerPaints;
        s.Again();
        flush();
        bool acted = false;
        switch (s.Seen) {
        case TSeen::GridInvalidated: acted = grid->Invalidations > 0; break;
        case TSeen::GridPainted: acted = gridPaints > paintsBefore; break;
        case TSeen::FooterPainted: acted = footerPaints > footerBefore; break;
        case TSeen::SearchPanelSet: acted = panel->Color() == search.Color(); break;
        }
        // The failure message names the setter and the behaviour it was expected to show.
        EXPECT_EQ(acted, s.Acts) << s.Name << (s.Acts ? ": must act on every call" : ": must act on a change only");
    }
}

TEST_F(GridInput, StretchingFillsTheClientWidthLessTheOtherColumnsLessOne)
{
    grid->ColumnSize()->SetStretch(true);
    // With -1, the test expects the last column (5) to take the rest of the client width: a 450 px
    // client area would leave 450 - 320 - 1 = 129.
    grid->DoStretchColumn(-1);
    const int others = 5 * 64;
    EXPECT_EQ(grid->ColWidths(5), grid->ClientWidth() - others - 1);

    // One past the last column: stretching it must throw Exception.
    grid->ColumnSize()->SetStretchColumn(grid->ColCount());
    EXPECT_THROW(grid->DoStretchColumn(grid->ColCount()), Exception);
}

TEST_F(GridInput, DraggingTheThumbShowsTheRowHintUntilTheScrollEnds)
{
    grid->SetRowCount(200);
    // shBoth gives hints for both scroll bars, with one hint window shared by the two.
    grid->SetScrollHints(TScrollHintType::shBoth);
    // The test expects the caption for this thumb position to name row 200 - VisibleRowCount().
    grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 127));
    ASSERT_NE(grid->ScrollHintWindow(), nullptr);
    EXPECT_EQ(grid->ScrollHintWindow()->Caption(), String("Row : %1").arg(200 - grid->VisibleRowCount()));
    EXPECT_TRUE(grid->ScrollHintWindow()->Visible());
    // Thumb position 0 on the horizontal bar names column 1, the first data column.
    grid->Perform(WM_HSCROLL, MakeWParam(SB_THUMBTRACK, 0));
    EXPECT_EQ(grid->ScrollHintWindow()->Caption(), String("Col : 1"));
    // SB_ENDSCROLL hides the hint and keeps the window.
    grid->Perform(WM_VSCROLL, MakeWParam(SB_ENDSCROLL, 0));
    EXPECT_FALSE(grid->ScrollHintWindow()->Visible());
}

TEST_F(GridInput, DragNearTheTopScrollsAfterTheInitialDelayThenRepeats)
{
    grid->SetRowCount(100);
    grid->SetTopRow(20);
    grid->DragScrollOptions()->SetActive(true);
    // (100,10) is near the top edge of the grid, which is where dragging scrolls upward.
    TDragOverInfo over{nullptr, {100, 10}};
    grid->Perform(CM_DRAG, WPARAM(dsDragEnter), LPARAM(&over));
    // Nothing happens for 999 ms. At 1000 ms the first row scrolls (19), and after that one row
    // every 250 ms: 18 after 250 ms more, 16 after a further 500 ms.
    seams.Clock().Advance(999);
    EXPECT_EQ(grid->TopRow(), 20);
    seams.Clock().Advance(1);
    EXPECT_EQ(grid->TopRow(), 19);
    seams.Clock().Advance(250);
    EXPECT_EQ(grid->TopRow(), 18);
    seams.Clock().Advance(500);
    EXPECT_EQ(grid->TopRow(), 16);
    // Leaving the margins stops it; switching the option off frees the timer.
    over.Pos = {100, 150};
    grid->Perform(CM_DRAG, WPARAM(dsDragMove), LPARAM(&over));
    seams.Clock().Advance(1000);
    EXPECT_EQ(grid->TopRow(), 16);
    over.Pos = {100, 10};
    // Back in the margin, then the option is switched off: two seconds pass without a scroll, so
    // the timer no longer runs.
    grid->Perform(CM_DRAG, WPARAM(dsDragMove), LPARAM(&over));
    grid->DragScrollOptions()->SetActive(false);
    seams.Clock().Advance(2000);
    EXPECT_EQ(grid->TopRow(), 16);
    grid->DragScrollOptions()->SetActive(true);
    // Entering and leaving at once leaves no timer running.
    grid->Perform(CM_DRAG, WPARAM(dsDragEnter), LPARAM(&over));
    grid->Perform(CM_DRAG, WPARAM(dsDragLeave), LPARAM(&over));
    seams.Clock().Advance(2000);
    EXPECT_EQ(grid->TopRow(), 16) << "leaving the grid stops the scroll";
}

TEST_F(GridInput, SmallWheelStepsAddUpToOneNotch)
{
    // A notch moves the current row by the system's wheel lines.
    const int lines = QApplication::wheelScrollLines();
    grid->SetRowCount(40);
    grid->SetRow(3);
    // Two steps of -40 add up to less than a notch and do not move the row. The third reaches a
    // full notch (WHEEL_DELTA), and a negative delta moves the row down by `lines`. Two more
    // notches then add 2 * lines.
    for (int i = 0; i < 2; ++i) Simulate::Wheel(grid, Middle(2, 2), -40);
    EXPECT_EQ(grid->Row(), 3);
    Simulate::Wheel(grid, Middle(2, 2), -40);
    EXPECT_EQ(grid->Row(), 3 + lines);
    Simulate::Wheel(grid, Middle(2, 2), -WHEEL_DELTA * 2);
    EXPECT_EQ(grid->Row(), 3 + 3 * lines);
}

// ---- Links ------------------------------------------------------------------------------------------------
TEST_F(GridInput, OnlyWebAndMailLinksLeaveTheProgram)
{
    struct Case {
        const char* link;
        bool opened;
    };
    // http, HTTPS in capitals and mailto are opened. file, a bare path, javascript and ftp are
    // not. OpenedUrls is the seam's record of every link handed on.
    for (const Case c : {Case{"http://127.0.0.1/x", true}, Case{"HTTPS://127.0.0.1/", true},
                         Case{"mailto:a@b.example", true}, Case{"file:///etc/passwd", false},
                         Case{"/usr/bin/xterm", false}, Case{"javascript:alert(1)", false},
                         Case{"ftp://127.0.0.1/", false}}) {
        seams.OpenedUrls.clear();
        grid->OpenCellLink(String::fromUtf8(c.link));
        EXPECT_EQ(seams.OpenedUrls.size(), c.opened ? 1u : 0u) << c.link;
    }
    grid->OpenCellLink(QStringLiteral("cell://R3C2"));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(seams.OpenedUrls.empty());
}

TEST_F(GridInput, AClickOnAURLCellOpensItThroughTheLinkSeam)
{
    grid->SetURLShow(true);
    grid->SetCells(2, 2, QStringLiteral("http://127.0.0.1/manual"));
    grid->SetCells(3, 2, QStringLiteral("file:///etc/passwd"));
    // Both cells are clicked, but only the http link reaches the seam.
    Simulate::Click(grid, Middle(2, 2));
    Simulate::Click(grid, Middle(3, 2));
    EXPECT_EQ(seams.OpenedUrls, std::vector<String>{"http://127.0.0.1/manual"});
}

// Cells of markup with two anchors and form controls, in a wide column so
// that every word lies inside the cell.
struct MarkupClicks : GridInput {
    void SetUp() override
    {
        GridInput::SetUp();
        // A 300 px column with 24 px rows keeps each markup line on one line, so the point At
        // computes lies on the word.
        grid->SetColWidths(2, 300);
        grid->SetDefaultRowHeight(24);
    }
    // The client point in the middle of `word`, laid out from the left of the
    // cell's text after `before`, on the first line.
    TPoint At(int col, int row, const String& before, const String& word)
    {
        // Measures with the grid's font on the grid's canvas, so the widths match the painted
        // text.
        TCanvas& canvas = *grid->Canvas();
        canvas.SetFont(grid->Font());
        const TRect r = grid->CellRect(col, row);
        // The left edge of the text: the cell's left plus the grid's text offset, less one pixel.
        const int left = r.Left + grid->XYOffset().X - 1;
        const int x = left + canvas.TextWidth(before) + canvas.TextWidth(word) / 2;
        // The height of "gh" covers ascenders and descenders, so half of it is the middle of the
        // first line.
        return {x, r.Top + grid->XYOffset().Y + canvas.TextHeight(QStringLiteral("gh")) / 2};
    }
};

TEST_F(MarkupClicks, EachAnchorTakesThePressesOnItsOwnText)
{
    grid->SetCells(2, 2,
                   QStringLiteral("<a href=\"http://127.0.0.1/one\">one</a> gap <a href=\"http://127.0.0.1/two\">two</a>"));
    std::vector<String> clicked;
    // The presses on "two", "one" and then "gap" give the log order two, one, with no entry for
    // "gap", which lies outside both anchors.
    Simulate::Click(grid, At(2, 2, QStringLiteral("one gap "), QStringLiteral("two")));
    Simulate::Click(grid, At(2, 2, QString(), QStringLiteral("one")));
    Simulate::Click(grid, At(2, 2, QStringLiteral("one "), QStringLiteral("gap")));
    EXPECT_EQ(seams.OpenedUrls, (std::vector<String>{"http://127.0.0.1/two", "http://127.0.0.1/one"}));

    // OnAnchorClick hears the anchor first and may keep it from being opened;
    // schemes outside the web and mail are never opened.
    seams.OpenedUrls.clear();
    // Events pass the row first. The handler lets only "two" and file links go on, so the press on
    // "one" opens nothing, and the file link is still never opened.
    grid->OnAnchorClick = [&](TObject*, int r, int c, const String& a, bool& autoHandle) {
        clicked.push_back(QStringLiteral("r%1 c%2 %3").arg(r).arg(c).arg(a));
        autoHandle = a.contains(QStringLiteral("two")) || a.startsWith(QStringLiteral("file"));
    };
    Simulate::Click(grid, At(2, 2, QString(), QStringLiteral("one")));
    grid->SetCells(2, 4, QStringLiteral("see <a href=\"file:///etc/passwd\">here</a>"));
    Simulate::Click(grid, At(2, 4, QStringLiteral("see "), QStringLiteral("here")));
    EXPECT_EQ(clicked, (std::vector<String>{"r2 c2 http://127.0.0.1/one", "r4 c2 file:///etc/passwd"}));
    EXPECT_TRUE(seams.OpenedUrls.empty());
}

TEST_F(MarkupClicks, ACheckBoxLeavesRoomForItsBoxAndACellAnchorMovesToItsCell)
{
    // With a check box the text starts right of the box: the press lands where
    // the word is painted (a precise box check leaves the text to the anchor).
    grid->SetCells(2, 5, QStringLiteral("<a href=\"http://127.0.0.1/boxed\">boxed</a>"));
    grid->AddCheckBox(2, 5, false, false);
    grid->MouseActions()->SetPreciseCheckBoxCheck(true);
    // Half a box before the word's end: without the room for the box the
    // point would lie half a box past it.
    TPoint p = At(2, 5, QStringLiteral("boxed"), QString());
    // The point is moved by half a box, so it lands inside the word only if the text starts after
    // the box.
    p.X += grid->ControlLook()->CheckSize() / 2;
    Simulate::Click(grid, p);
    EXPECT_EQ(seams.OpenedUrls, std::vector<String>{"http://127.0.0.1/boxed"});

    grid->SetCells(2, 2, QStringLiteral("go <a href=\"cell://R6C4\">there</a>"));
    Simulate::Click(grid, At(2, 2, QStringLiteral("go "), QStringLiteral("there")));
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), 6);
}

// Enter or F2 on a cell holding a form control opens that control, with the
// cell's value, in place of the grid's editor; without editing it stays shut.
TEST_F(MarkupClicks, EnterOrF2OpensTheCellsFormControl)
{
    grid->SetCells(2, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"volts\" WIDTH=\"80\">"));
    grid->SetCol(2);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Without goEditing, Enter opens no control. FormControlEdit may be null, so it is checked
    // before Visible.
    EXPECT_EQ(grid->CellControlID(), String());
    EXPECT_FALSE(grid->FormControlEdit() && grid->FormControlEdit()->Visible());

    grid->SetOptions(grid->Options() + goEditing);
    for (const int key : {Qt::Key_Return, Qt::Key_F2}) {
        SCOPED_TRACE(key);
        // The markup, the cell and the focus are set again each pass, because the previous pass's
        // control was opened on that cell.
        grid->SetCells(2, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"volts\" WIDTH=\"80\">"));
        grid->SetCol(2);
        grid->SetRow(2);
        grid->SetFocus();
        Simulate::Key(grid, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : String());
        EXPECT_EQ(grid->CellControlID(), String("e1"));
        ASSERT_NE(grid->FormControlEdit(), nullptr);
        EXPECT_TRUE(grid->FormControlEdit()->Visible());
        EXPECT_EQ(grid->FormControlEdit()->Text(), String("volts"));
        EXPECT_FALSE(grid->EditorMode()) << "the grid's own editor stays shut";
        // Hidden at the end of each pass, so the next key must open the control again.
        grid->FormControlEdit()->SetVisible(false);
    }
}

TEST_F(MarkupClicks, FormControlsChangeOnlyWhileTheCellMayBeEdited)
{
    const String markup = QStringLiteral("<CONTROL TYPE=\"CHECK\" id=\"c1\" value=\"FALSE\" width=\"16\">");
    // The markup is kept in a variable, so the test can check that an unedited cell keeps it
    // exactly.
    grid->SetCells(2, 2, markup);
    std::vector<String> clicks;
    grid->OnControlClick = [&](TObject*, int r, int c, const String& id, const String& type, const String& value) {
        clicks.push_back(QStringLiteral("r%1 c%2 %3 %4 %5").arg(r).arg(c).arg(id, type, value));
    };
    const TRect r = grid->CellRect(2, 2);
    // Four pixels into the text area lies inside the 16 px wide check control.
    const TPoint box{r.Left + grid->XYOffset().X + 4, r.Top + grid->XYOffset().Y + 4};
    Simulate::Click(grid, box);
    EXPECT_EQ(grid->Cells(2, 2), markup) << "without editing the control stays";
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(seams.OpenedUrls.empty());

    grid->SetOptions(grid->Options() + goEditing);
    Simulate::Click(grid, box);
    // Only the value attribute is checked; each click under editing turns it over and fires
    // OnControlClick with the new value.
    EXPECT_TRUE(grid->Cells(2, 2).contains(QStringLiteral("VALUE=\"TRUE\"")));
    Simulate::Click(grid, box);
    EXPECT_TRUE(grid->Cells(2, 2).contains(QStringLiteral("VALUE=\"FALSE\"")));
    EXPECT_EQ(clicks, (std::vector<String>{"r2 c2 c1 CHECK TRUE", "r2 c2 c1 CHECK FALSE"}));

    // The column is refused in two ways, by being read-only and by OnCanEditCell, so the third
    // click must add no event.
    grid->ReadOnlyCols = {2};
    grid->OnCanEditCell = [](TObject*, int, int c, bool& canEdit) { canEdit = canEdit && c != 2; };
    Simulate::Click(grid, box);
    EXPECT_EQ(clicks.size(), 2u) << "a cell that may not be edited keeps its control";
}

// ---- A short recorded run ---------------------------------------------------------------------------------
TEST_F(GridInput, RecordedRunEndsOnTheExpectedCellSelectionAndWidths)
{
    grid->SetRowCount(40);
    // Tabs move between cells, goColSizing allows the border drag later on, and column 3 may not
    // be edited.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goTabs, goColSizing});
    grid->Navigation()->SetAdvanceAutoEdit(false);
    grid->ReadOnlyCols = {3};
    grid->SetCol(1);
    grid->SetRow(1);
    Simulate::Key(grid, Qt::Key_Right);
    Simulate::Key(grid, Qt::Key_Down);
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    Simulate::Key(grid, Qt::Key_PageDown);
    // PageDown moves the current row down by VisibleRowCount().
    const int afterPage = 3 + grid->VisibleRowCount();
    EXPECT_EQ(grid->Row(), afterPage);
    const int lines = QApplication::wheelScrollLines();
    // One notch up (a positive delta) moves the current row up by the system's wheel lines.
    Simulate::Wheel(grid, Middle(2, grid->TopRow()), WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), afterPage - lines);
    Simulate::Key(grid, Qt::Key_Tab);   // column 3 is read-only
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Row(), afterPage - lines);
    // Size column 2 by dragging its header border 30 px to the right.
    const TRect h = grid->CellRect(2, 0);
    const int y = (h.Top + h.Bottom) / 2;
    // The mouse moves onto the border before the press, so the press starts sizing column 2 and
    // does not select.
    Simulate::MouseMove(grid, {h.Right, y});
    Simulate::MouseDown(grid, {h.Right, y});
    Simulate::MouseMove(grid, {h.Right + 30, y}, Qt::LeftButton);
    Simulate::MouseUp(grid, {h.Right + 30, y});
    // Dragging 30 px widens column 2 from 64 to 94. Column 1 stays as it was, and the cursor and
    // selection stay on (4, afterPage - lines).
    EXPECT_EQ(grid->ColWidths(2), 94);
    EXPECT_EQ(grid->ColWidths(1), 64);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_EQ(grid->Selection(), (TGridRect{4, afterPage - lines, 4, afterPage - lines}));
}

} // namespace

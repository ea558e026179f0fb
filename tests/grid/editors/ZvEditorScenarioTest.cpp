// The spin, date, time, date-and-time, edit-button and button cell editors,
// the fixed-cell editor and the form-control editor driven through real keys and clicks on a shown
// grid: how each opens, what its keys do, and the text the cell holds after.
// The pickers' own rules (auto-advance, the value setters, the label) are
// checked on a picker of their own.

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridStartUp.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridButton.h"
#include "grid/editors/ZvGridDatePicker.h"
#include "grid/editors/ZvGridSimpleEditors.h"
#include "grid/editors/ZvSpinEdit.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/grid/editors/EditorTestRegion.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The region first: it comes before the form and its grid and goes after them.
struct EditorScenarios : DayFirstRegion, GridOnForm<> {
    // The kind the OnGetEditorType handler hands out for column 1; each test sets it before F2, a
    // click or typing opens the editor, since the grid asks for the kind while opening. Other
    // columns keep the kind the grid passes in.
    TEditorType kind = TEditorType::edNormal;

    // Four columns (one fixed), five rows (one fixed); column 1 edits with `kind`.
    void SetUp() override
    {
        // Cleared here and again in TearDown, so each test starts and ends with the same key state
        // whatever keys the previous one left.
        ClearKeyStates();
        PlaceGrid({520, 300}, {500, 280});
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(150);
        // goEditing is added to the current option set rather than replacing it, so the grid's
        // other options stay as PlaceGrid left them.
        grid->SetOptions(grid->Options() + goEditing);
        // Only column 1 is touched: for any other column `e` keeps the kind the grid passed in, so
        // the fixed column and columns 2 and 3 stay ordinary.
        grid->OnGetEditorType = [this](TObject*, int c, int, TEditorType& e) {
            if (c == 1) e = kind;
        };
        // Shown before SetFocus, because a control on a hidden form cannot take the focus the key
        // simulation relies on.
        form->Show();
        grid->SetFocus();
        // Cell 1,1 is the first cell outside the one fixed column and the one fixed row, and the
        // cell most tests edit.
        grid->SetCol(1);
        grid->SetRow(1);
    }
    void TearDown() override { ClearKeyStates(); }

    // Flush runs after every key, so the next assertion or key sees the state this key left,
    // including focus changes and hidden editors.
    void Press(TWinControl* target, int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Simulate::Key(target, key, m);
        Flush();
    }
    // Meant for strings of digits: each character goes out as its own key with its own text.
    // Qt::Key_0 to Qt::Key_9 are consecutive, so '7' gives Qt::Key_0 + 7, that is Qt::Key_7.
    void TypeDigits(TWinControl* target, const String& digits)
    {
        for (QChar c : digits) {
            Simulate::Key(target, Qt::Key_0 + c.digitValue(), Qt::NoModifier, String(c));
            Flush();
        }
    }
    // Integer midpoint of the cell's rectangle, used as a click point; a rect from 10 to 161 wide
    // gives x 85.
    TPoint Middle(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    template <class T>
    T* Editor(TEditorType k)
    {
        // The cast yields nullptr when the grid's editor for kind k is not a T, which is why
        // callers test the pointer before using it.
        return dynamic_cast<T*>(grid->CellEditor(k));
    }
};

// ---- One editor kind per row: open, keys, the stored text ----------------------------------------------
TEST_F(EditorScenarios, EachKindOpensOnItsCellAndItsKeysLeaveTheExpectedText)
{
    using E = TEditorType;
    // F2 opens on the current cell, Click clicks its middle, Typing sends the digit 8 to the grid.
    enum class Open { F2, Click, Typing };
    // Read with the cases: Home takes the spin to 100 and End to 0, the float spin steps 1.5 to
    // 1.60, and typed date parts fill from the left, so "2","5" then "0","4" on 25/03/2026 gives
    // 25/04/2026.
    const struct {
        const char* Name;
        E Kind;
        const char* Cell;
        Open How;
        std::vector<int> Keys;   // Qt keys after opening; digits type themselves
        const char* Stored;      // the cell's text afterwards
        // Every case in the table expects the editor closed after its keys.
        bool StaysOpen;
    } cases[] = {
        {"spin up, Enter", E::edSpinEdit, "41", Open::F2, {Qt::Key_Up, Qt::Key_Return}, "42", false},
        {"spin steps then Escape", E::edSpinEdit, "41", Open::F2, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Escape}, "41", false},
        {"spin Home is the maximum", E::edSpinEdit, "7", Open::F2, {Qt::Key_Home, Qt::Key_Return}, "100", false},
        {"spin End is the minimum", E::edSpinEdit, "7", Open::F2, {Qt::Key_End, Qt::Key_Return}, "0", false},
        {"spin opened by typing", E::edSpinEdit, "5", Open::Typing, {Qt::Key_Return}, "8", false},
        {"float spin up", E::edFloatSpinEdit, "1.5", Open::F2, {Qt::Key_Up, Qt::Key_Return}, "1.60", false},
        {"date spin keeps its date", E::edDateSpinEdit, "10/03/2026", Open::Click, {Qt::Key_Return}, "10/03/2026",
         false},
        {"date picker takes each part's full width", E::edDateEdit, "10/03/2026", Open::F2,
         {Qt::Key_2, Qt::Key_5, Qt::Key_1, Qt::Key_2, Qt::Key_2, Qt::Key_0, Qt::Key_2, Qt::Key_6, Qt::Key_Return},
         "25/12/2026", false},
        {"date picker moves on after the day it already holds", E::edDateEdit, "25/03/2026", Open::F2,
         {Qt::Key_2, Qt::Key_5, Qt::Key_0, Qt::Key_4, Qt::Key_Return}, "25/04/2026", false},
        {"date picker Enter takes a part typed halfway", E::edDateEdit, "25/03/2026", Open::F2,
         {Qt::Key_1, Qt::Key_Return}, "01/03/2026", false},
        {"date picker Up steps the day", E::edDateEdit, "10/03/2026", Open::Click, {Qt::Key_Up, Qt::Key_Return},
         "11/03/2026", false},
        {"date picker Escape keeps the cell", E::edDateEdit, "10/03/2026", Open::F2, {Qt::Key_Up, Qt::Key_Escape},
         "10/03/2026", false},
        {"date picker Escape keeps a text that is no date", E::edDateEdit, "someday", Open::F2,
         {Qt::Key_Up, Qt::Key_Escape}, "someday", false},
        {"date picker up-down kind", E::edDateEditUpDown, "28/02/2026", Open::F2, {Qt::Key_Down, Qt::Key_Return},
         "27/02/2026", false},
        {"time picker takes each part's full width", E::edTimeEdit, "09:15:00", Open::F2,
         {Qt::Key_1, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_Return}, "13:45:00", false},
        {"date and time: the year takes four digits, the time part follows", E::edDateTimeEdit, "10/03/2026 09:15",
         Open::F2,
         {Qt::Key_0, Qt::Key_1, Qt::Key_0, Qt::Key_2, Qt::Key_2, Qt::Key_0, Qt::Key_2, Qt::Key_4, Qt::Key_1, Qt::Key_0,
          Qt::Key_3, Qt::Key_0, Qt::Key_Return},
         "01/02/2024 10:30", false},
        {"date and time Up then Enter", E::edDateTimeEdit, "10/03/2026 09:15", Open::F2, {Qt::Key_Up, Qt::Key_Return},
         "11/03/2026 09:15", false},
        {"date and time Escape keeps the cell", E::edDateTimeEdit, "10/03/2026 09:15", Open::F2,
         {Qt::Key_Up, Qt::Key_Escape}, "10/03/2026 09:15", false},
    };
    // All cases share the one grid and cell 1,1, so the cell's text, the cursor and the focus are
    // put back each time; a previous case may have left the focus elsewhere.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the editor opens, since the kind is asked for during the opening.
        kind = c.Kind;
        grid->SetCells(1, 1, QString::fromLatin1(c.Cell));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        if (c.How == Open::F2) Press(grid, Qt::Key_F2);
        else if (c.How == Open::Click) {
            // A single click may only select the cell; F2 is the fallback so the Click cases still
            // test the same keys afterwards.
            Simulate::Click(grid, Middle(1, 1));
            Flush();
            if (!grid->EditActive()) Press(grid, Qt::Key_F2);
        } else {
            // The typed 8 both opens the spin editor and replaces the cell's "5", which is why
            // that case stores "8" after Enter.
            Simulate::Key(grid, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
            Flush();
        }
        ASSERT_TRUE(grid->EditActive());
        // The control is taken by kind before the keys, so its visibility can be checked after the
        // edit has ended.
        TWinControl* editor = grid->CellEditor(c.Kind)->EditorControl();
        ASSERT_TRUE(editor->Visible());
        for (int key : c.Keys) {
            // Each key goes to whatever holds the focus at that moment, since a picker may move
            // the focus into one of its own parts between keys.
            TWinControl* target = dynamic_cast<TWinControl*>(FindControl(QApplication::focusWidget()));
            ASSERT_NE(target, nullptr);
            // Digits are sent with their character text so the picker sees them as typed;
            // Qt::Key_5 becomes '0' + 5, the character '5'. Other keys are bare presses.
            if (key >= Qt::Key_0 && key <= Qt::Key_9) TypeDigits(target, String(QChar(u'0' + (key - Qt::Key_0))));
            else Press(target, key);
        }
        EXPECT_EQ(editor->Visible(), c.StaysOpen);
        // The cell's text after the keys: a committed value in the editor's format, or the
        // untouched text after Escape.
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Stored));
    }
}

// ---- What every editor takes from its cell ---------------------------------------------------------
// The editor opens in the cell's own colour, and the kinds that ask the
// application for their settings fire OnGetEditorProp once, with the cell.
TEST_F(EditorScenarios, EachEditorTakesTheCellsColourAndAsksForItsSettings)
{
    using E = TEditorType;
    // The second case list: the editor kind, the text put in the cell, and whether opening it must
    // fire OnGetEditorProp.
    const struct {
        const char* Name;
        E Kind;
        const char* Cell;
        bool AsksForSettings;
    } cases[] = {
        {"spin", E::edSpinEdit, "4", true},
        {"float spin", E::edFloatSpinEdit, "1.5", true},
        {"time spin", E::edTimeSpinEdit, "09:15", true},
        {"date spin", E::edDateSpinEdit, "10/03/2026", true},
        {"date picker", E::edDateEdit, "10/03/2026", true},
        {"date picker up-down", E::edDateEditUpDown, "10/03/2026", true},
        {"time picker", E::edTimeEdit, "09:15:00", true},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", true},
        {"edit button", E::edEditBtn, "text", false},
        {"unit edit", E::edUnitEditBtn, "12", true},
    };
    // Each OnGetEditorProp call records its column and row, so the assertion can check both the
    // count and the cell.
    std::vector<TPoint> asked;
    grid->OnGetEditorProp = [&](TObject*, int c, int r, TObject*) { asked.push_back({c, r}); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        kind = c.Kind;
        grid->SetCells(1, 2, QString::fromLatin1(c.Cell));
        // The cell's own colour, which the opened editor is expected to take over.
        grid->SetColors(1, 2, clYellow);
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        // Cleared after the cursor has been set and before F2, so only the calls made by this
        // opening are counted.
        asked.clear();
        Press(grid, Qt::Key_F2);
        ASSERT_TRUE(grid->EditActive());
        TWinControl* editor = grid->CellEditor(c.Kind)->EditorControl();
        ASSERT_TRUE(editor->Visible());
        EXPECT_EQ(editor->Color(), clYellow);
        // Exactly one call for cell 1,2; the edit-button case expects none at all.
        if (c.AsksForSettings) EXPECT_EQ(asked, (std::vector<TPoint>{{1, 2}}));
        else EXPECT_TRUE(asked.empty());
        // Escape goes to the focused control, which is the editor or one of its parts, and must
        // close it before the next kind is tried.
        Press(dynamic_cast<TWinControl*>(FindControl(QApplication::focusWidget())), Qt::Key_Escape);
        EXPECT_FALSE(editor->Visible());
    }
}

// ---- Spin --------------------------------------------------------------------------------------------
TEST_F(EditorScenarios, SpinStepsAndHomeEndReportTheSpinEventOfTheirKind)
{
    // Each OnSpinClick call is logged as its value and direction, each OnEditChange call as its
    // text.
    std::vector<std::pair<int, bool>> clicks;
    std::vector<String> changes;
    grid->OnSpinClick = [&](TObject*, int, int, int v, bool up) { clicks.push_back({v, up}); };
    grid->OnEditChange = [&](TObject*, int, int, const String& v) { changes.push_back(v); };
    kind = TEditorType::edSpinEdit;
    grid->SetCells(1, 1, QStringLiteral("10"));
    Press(grid, Qt::Key_F2);
    auto* spin = Editor<TGridSpin>(TEditorType::edSpinEdit);
    ASSERT_TRUE(spin && spin->Visible());
    // Home and End each report a spin event: Home as 100 going up, End as 0 going down, as the
    // expected list shows.
    Press(spin, Qt::Key_Home);
    Press(spin, Qt::Key_End);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, bool>>{{100, true}, {0, false}}));
    EXPECT_FALSE(changes.empty());
    // The last text change follows End, so it carries the minimum, "0".
    EXPECT_EQ(changes.back(), QStringLiteral("0"));

    // The buttons step on the clock: one step at the press's first repeat, one per repeat after.
    clicks.clear();
    // Reset to 10 so the steps below can be counted as the value's distance from it.
    spin->SetValue(10);
    const TPoint up{spin->Button()->Left() + 3, spin->Button()->Top() + 2};
    // The up half of the spin's button pair; the press goes to it directly, at its own centre.
    TZvTimerSpeedButton* upButton = spin->Button()->UpButton();
    const TPoint onButton{upButton->Width() / 2, upButton->Height() / 2};
    (void)up;
    // The button stays held while the test clock moves on 400, then 100 and 100, each advance
    // flushed so the repeat it triggers is handled before the next.
    Simulate::MouseDown(upButton, onButton);
    seams.Clock().Advance(400);
    Flush();
    seams.Clock().Advance(100);
    Flush();
    seams.Clock().Advance(100);
    Flush();
    // Releasing ends the repeat; the point given lies outside the button's centre.
    Simulate::MouseUp(upButton, {200, 200});
    Flush();
    // The steps are read back from the value rather than counted from the clock, so at least 3 is
    // asked for and each step must have fired one OnSpinClick.
    const int steps = spin->Value() - 10;
    EXPECT_GE(steps, 3);
    ASSERT_EQ(int(clicks.size()), steps);
    // The last event reports the final value, going up.
    EXPECT_EQ(clicks.back(), std::make_pair(spin->Value(), true));
}

// With the spin buttons always shown, a press on a cell's upper or lower
// button half opens the editor and steps the value once; F2 afterwards steps nothing.
TEST_F(EditorScenarios, APressOnAnAlwaysShownSpinButtonOpensTheEditorAndStepsOnce)
{
    kind = TEditorType::edSpinEdit;
    // With the buttons always drawn, a click on the cell's right edge lands on them before any
    // editor exists.
    grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
    // Only column 1 reports a spin, matching the kind the fixture gives that column.
    grid->OnHasSpinEdit = [](TObject*, int c, int, bool& has) { has = c == 1; };
    const struct {
        const char* Name;
        bool Upper;
        const char* Stored;
    } cases[] = {{"upper half", true, "11"}, {"lower half", false, "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCells(1, 2, QStringLiteral("10"));
        grid->SetCol(1);
        grid->SetRow(2);
        grid->SetFocus();
        const TRect r = grid->CellRect(1, 2);
        // 6 pixels in from the right edge and 3 in from the top or bottom edge: inside the upper
        // or the lower button half. A cell from y 20 to 41 gives 23 or 38.
        const TPoint at{r.Right - 6, c.Upper ? r.Top + 3 : r.Bottom - 3};
        Simulate::Click(grid, at);
        Flush();
        // A first click may only select the cell; the second one on the same point then lands on a
        // selected cell.
        if (!grid->EditActive()) {
            Simulate::Click(grid, at);
            Flush();
        }
        auto* spin = Editor<TGridSpin>(TEditorType::edSpinEdit);
        ASSERT_TRUE(spin && spin->Visible());
        // Enter stores the stepped value, 10 up to "11" or down to "9".
        Press(spin, Qt::Key_Return);
        EXPECT_EQ(grid->Cells(1, 2), QString::fromLatin1(c.Stored));
    }
    grid->SetCells(1, 2, QStringLiteral("10"));
    // Opened with F2 instead of a button press: no step is taken, and Enter stores the unchanged
    // "10".
    Press(grid, Qt::Key_F2);
    auto* spin = Editor<TGridSpin>(TEditorType::edSpinEdit);
    ASSERT_TRUE(spin->Visible());
    Press(spin, Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("10"));
}

TEST_F(EditorScenarios, ARefusedSpinValueKeepsTheEditorOpenOnTheCellsText)
{
    // Refuses anything above 50 and writes "50" back into the value it was given.
    grid->OnCellValidate = [](TObject*, int, int, String& v, bool& ok) {
        ok = v.toInt() <= 50;
        if (!ok) v = QStringLiteral("50");
    };
    kind = TEditorType::edSpinEdit;
    grid->SetCells(1, 1, QStringLiteral("49"));
    Press(grid, Qt::Key_F2);
    auto* spin = Editor<TGridSpin>(TEditorType::edSpinEdit);
    // Two steps from 49 give 51, which the validation refuses when Enter commits it.
    Press(spin, Qt::Key_Up);
    Press(spin, Qt::Key_Up);
    Press(spin, Qt::Key_Return);
    // A refusal keeps the editor open and the cursor on row 1, where Enter would otherwise move
    // on.
    EXPECT_TRUE(spin->Visible());
    EXPECT_EQ(grid->Row(), 1);
    // The spin shows the text the grid now reports for the current cell.
    EXPECT_EQ(spin->Text(), grid->CurrentCell());
}

// ---- Date picker ---------------------------------------------------------------------------------------
TEST_F(EditorScenarios, TheDatePickerMovesOnAfterADigitUnlessItCompletedTheFormatsLastPart)
{
    // A single editor is opened once; each case below works on this same picker, so the format,
    // date and part are set again every time.
    kind = TEditorType::edDateEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
    Press(grid, Qt::Key_F2);
    auto* picker = Editor<TGridDatePicker>(TEditorType::edDateEdit);
    ASSERT_TRUE(picker && picker->Visible());
    const struct {
        const char* Format;
        int Part;
        const char* Digit;
        int PartAfter;
    } cases[] = {
        {"dd/MM/yyyy", 0, "4", 1},   // the day changed: on to the month
        {"dd/MM/yyyy", 1, "7", 2},   // the month changed: on to the year
        {"dd/MM/yyyy", 0, "1", 0},   // "1" may still become 10 to 19: the day is not complete
        {"dd/MM/yyyy", 0, "12", 1},
        {"dd/MM/yyyy", 1, "1", 1},
        {"dd/MM/yyyy", 2, "9", 2},   // the year ends the format: it stays
        {"yyyy-MM-dd", 2, "5", 2},   // the day ends this one
        {"yyyy-MM-dd", 1, "6", 2},
        {"", 0, "4", 1},             // the regional format: day and month move on
        {"", 2, "7", 2},             // a year alone never does
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Format) + " part " + std::to_string(c.Part));
        // An empty format stands for the regional one, which the fixture's region makes day-first.
        picker->SetFormat(QString::fromLatin1(c.Format));
        // Reset to 10 March 2026 so the digits typed in an earlier case do not carry into this
        // one.
        picker->SetDateTime(EncodeDate(2026, 3, 10));
        // Parts are numbered from 0 in the order the format shows them: in "dd/MM/yyyy" 0 is the
        // day and 2 the year, in "yyyy-MM-dd" 2 is the day.
        picker->SetPartIndex(c.Part);
        TypeDigits(picker, QString::fromLatin1(c.Digit));
        // Two digits fill a day or month and move on, so "12" on part 0 ends on part 1; a part
        // that could still grow, or the format's last part, keeps the index.
        EXPECT_EQ(picker->PartIndex(), c.PartAfter);
    }
}

TEST_F(EditorScenarios, ARefusedDateStaysOpenShowingWhatValidationLeft)
{
    // Refuses every value and leaves "01/01/2000" in its place.
    grid->OnCellValidate = [](TObject*, int, int, String& v, bool& ok) {
        ok = false;
        v = QStringLiteral("01/01/2000");
    };
    kind = TEditorType::edDateEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
    Press(grid, Qt::Key_F2);
    auto* picker = Editor<TGridDatePicker>(TEditorType::edDateEdit);
    Press(picker, Qt::Key_Up);
    // The stepped 11/03/2026 is refused; the picker then shows the text the validation left, not
    // the one it held.
    Press(picker, Qt::Key_Return);
    EXPECT_TRUE(picker->Visible());
    EXPECT_EQ(picker->Text(), QStringLiteral("01/01/2000"));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(EditorScenarios, TheCalendarDropsDownOnF4AndItsChoiceBecomesTheCellsDate)
{
    // Counts of drop-down and close-up events, each expected to reach 1 only.
    int dropped = 0, closed = 0;
    grid->OnDatePickerDropDown = [&](TObject*, int, int) { ++dropped; };
    grid->OnDatePickerCloseUp = [&](TObject*, int, int) { ++closed; };
    kind = TEditorType::edDateEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
    Press(grid, Qt::Key_F2);
    auto* picker = Editor<TGridDatePicker>(TEditorType::edDateEdit);
    Press(picker, Qt::Key_F4);
    QCalendarWidget* calendar = picker->Calendar();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(dropped, 1);
    // The calendar takes the focus when it drops; that focus change must not end the grid's edit.
    EXPECT_TRUE(picker->Visible()) << "the calendar taking the focus does not end the edit";
    calendar->setSelectedDate(QDate(2026, 3, 21));
    // The widget holding the focus while the calendar is down, kept to send Return to it directly.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // A Return sent to the picker does not reach the calendar; if the calendar is still down
    // afterwards, the Return is delivered to the focused widget itself.
    Simulate::Key(picker, Qt::Key_Return);   // the picker's own keys do not reach the calendar
    if (picker->DroppedDown()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
    }
    Flush();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(closed, 1);
    // The calendar's choice is now the picker's text; the cell still holds the old date until
    // Enter below.
    EXPECT_EQ(picker->Text(), QStringLiteral("21/03/2026"));
    Press(picker, Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("21/03/2026"));
}

// A press on the drop-down button opens the calendar; its release goes to the
// calendar, and the grid takes the next press after the pick as its own.
TEST_F(EditorScenarios, APressThatDropsTheCalendarLeavesTheMouseToTheGrid)
{
    kind = TEditorType::edDateEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
    Press(grid, Qt::Key_F2);
    auto* picker = Editor<TGridDatePicker>(kind);
    ASSERT_TRUE(picker && picker->Visible());
    // 6 pixels in from the picker's right edge, at half its height: the point of the drop-down
    // button.
    Simulate::MouseDown(picker, {picker->Width() - 6, picker->Height() / 2});
    Flush();
    ASSERT_TRUE(picker->DroppedDown());
    // No control holds the mouse capture after the drop, so a later click on the grid goes to the
    // grid.
    EXPECT_EQ(GetCaptureControl(), nullptr);
    picker->Calendar()->setSelectedDate(QDate(2026, 3, 21));
    // Closing with true keeps the calendar's selection, as the stored 21/03/2026 after Enter
    // shows.
    picker->CloseUp(true);
    Press(picker, Qt::Key_Return);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("21/03/2026"));
    // A click on cell 2,3 must move the grid's cursor there, not reopen the calendar.
    Simulate::Click(grid, Middle(2, 3));
    Flush();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
}

// The picker has no caret: End ends its edit as the page keys do, the value
// stored and the cursor where it was; Up and Down stay the part's steps.
TEST_F(EditorScenarios, EndAndThePageKeysEndTheDateEditStoredWithoutAMove)
{
    kind = TEditorType::edDateEdit;
    // End, PageUp and PageDown each end the edit the same way.
    for (int key : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown}) {
        SCOPED_TRACE(key);
        grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* picker = Editor<TGridDatePicker>(kind);
        ASSERT_TRUE(picker && picker->Visible());
        // Up, Down, Up leaves the day one higher: 10 becomes 11.
        Press(picker, Qt::Key_Up);
        Press(picker, Qt::Key_Down);
        Press(picker, Qt::Key_Up);
        EXPECT_TRUE(picker->Visible());
        // The key ends the edit: 11/03/2026 is stored and the cursor stays on cell 1,1 although
        // PageUp and PageDown would move it in the grid.
        Press(picker, key);
        EXPECT_FALSE(picker->Visible());
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("11/03/2026"));
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 1);
    }
}

// ---- Date and time ---------------------------------------------------------------------------------------
TEST_F(EditorScenarios, EscapeInTheDateAndTimeEditorPutsBackTheWholeValue)
{
    kind = TEditorType::edDateTimeEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026 09:15"));
    Press(grid, Qt::Key_F2);
    // The date-and-time editor holds a second picker for the time part, which must be present and
    // shown.
    auto* picker = Editor<TGridDateTimePicker>(TEditorType::edDateTimeEdit);
    ASSERT_TRUE(picker && picker->Visible());
    ASSERT_NE(picker->TimePicker(), nullptr);
    EXPECT_TRUE(picker->TimePicker()->Visible());
    // A date plus a time of day as one value: the time adds a fraction of a day to the date.
    const TDateTime original = EncodeDate(2026, 3, 10) + EncodeTime(9, 15, 0, 0);
    EXPECT_DOUBLE_EQ(picker->DateTime(), original);
    Press(picker, Qt::Key_Up);                    // the day
    // The focus is moved into the time part explicitly, so the next Up steps the hour rather than
    // the day.
    picker->TimePicker()->SetFocus();
    Press(picker->TimePicker(), Qt::Key_Up);      // the hour, in the time part
    EXPECT_NE(picker->DateTime(), original);
    // Escape typed in the time part ends the whole edit and puts back both the day and the hour.
    Press(picker->TimePicker(), Qt::Key_Escape);  // the time part's keys reach the editor
    EXPECT_FALSE(picker->Visible());
    EXPECT_DOUBLE_EQ(picker->DateTime(), original);
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("10/03/2026 09:15"));
}

TEST_F(EditorScenarios, TabInTheDateAndTimeEditorWritesTheCellAndMovesOn)
{
    // With goTabs Tab moves the cursor through cells instead of leaving the grid.
    grid->SetOptions(grid->Options() + goTabs);
    kind = TEditorType::edDateTimeEdit;
    grid->SetCells(1, 1, QStringLiteral("10/03/2026 09:15"));
    Press(grid, Qt::Key_F2);
    auto* picker = Editor<TGridDateTimePicker>(TEditorType::edDateTimeEdit);
    // Down steps the day from 10 to 9; Tab then stores 09/03/2026 and moves on to column 2.
    Press(picker, Qt::Key_Down);
    Press(picker, Qt::Key_Tab);
    EXPECT_FALSE(picker->Visible());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("09/03/2026 09:15"));
    EXPECT_EQ(grid->Col(), 2);
}

// Enter and Tab commit in every picker kind: the value is checked before the
// edit ends, and a refusal keeps the editor on the cell showing what the
// check left (the date-and-time editor once stored on both without a check).
TEST_F(EditorScenarios, EveryPickerChecksOnEnterAndTabAndARefusalKeepsItOpen)
{
    using E = TEditorType;
    int checks = 0;
    String refusedWith;
    // Counts the checks and refuses every value, leaving `refusedWith` in its place.
    grid->OnCellValidate = [&](TObject*, int, int, String& v, bool& ok) {
        ++checks;
        ok = false;
        v = refusedWith;
    };
    const struct {
        const char* Name;
        E Kind;
        const char* Cell;
        const char* Refused;
    } kinds[] = {
        {"date", E::edDateEdit, "10/03/2026", "01/01/2000"},
        {"up-down date", E::edDateEditUpDown, "10/03/2026", "01/01/2000"},
        {"time", E::edTimeEdit, "09:15:00", "07:00:00"},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", "01/01/2000 07:00"},
    };
    // Each of the four picker kinds is tried with Enter and with Tab, eight edits in all.
    for (const auto& k : kinds)
        for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(k.Name) + (key == Qt::Key_Tab ? " / Tab" : " / Enter"));
            kind = k.Kind;
            // The text the refusal leaves, written in that kind's own format.
            refusedWith = QString::fromLatin1(k.Refused);
            grid->SetCells(1, 1, QString::fromLatin1(k.Cell));
            grid->SetCol(1);
            grid->SetRow(1);
            grid->SetFocus();
            Press(grid, Qt::Key_F2);
            TZvCellEditor* editor = grid->CellEditor(k.Kind);
            ASSERT_TRUE(editor && editor->EditorControl()->Visible());
            // Zeroed after the editor opened, so only the check made by Enter or Tab is counted.
            checks = 0;
            Press(editor->EditorControl(), Qt::Key_Up);
            // Up makes a change; Enter or Tab must then check it exactly once and, refused, stay
            // on cell 1,1.
            Press(editor->EditorControl(), key);
            EXPECT_EQ(checks, 1);
            EXPECT_TRUE(editor->EditorControl()->Visible());
            // The editor's text is the one the validation left.
            EXPECT_EQ(editor->EditorText(), refusedWith);
            EXPECT_EQ(grid->Col(), 1);
            EXPECT_EQ(grid->Row(), 1);
            // Escape closes the refused edit so the next pass opens afresh.
            Press(editor->EditorControl(), Qt::Key_Escape);
            EXPECT_FALSE(editor->EditorControl()->Visible());
        }
}

// ---- The pickers themselves ------------------------------------------------------------------------------
struct Pickers : ::testing::Test {
    // Declared first so it is constructed before the form and destroyed after it, members going
    // out in reverse order.
    DayFirstRegion region;
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    void SetUp() override
    {
        // The form is shown so the pickers on it can take the focus.
        form->SetBounds(0, 0, 400, 200);
        form->Show();
    }
};

TEST_F(Pickers, WritingTheDateTimeDropsTheMillisecondsInBothPartsAndWritingTheDateKeepsTheTime)
{
    // A free-standing picker on the form, outside any grid.
    auto* p = new TZvDateTimePicker(form.get());
    p->SetParent(form.get());
    p->SetBounds(100, 40, 220, 22);
    // 500 milliseconds are added; both the picker and its time part read back the whole second
    // 12:30:45.
    p->SetDateTime(EncodeDate(2026, 3, 10) + EncodeTime(12, 30, 45, 500));
    const TDateTime whole = EncodeDate(2026, 3, 10) + EncodeTime(12, 30, 45, 0);
    EXPECT_DOUBLE_EQ(p->DateTime(), whole);
    ASSERT_NE(p->TimePicker(), nullptr);
    EXPECT_DOUBLE_EQ(p->TimePicker()->DateTime(), whole);
    // Writing a date replaces only the date: the time 12:30:45 stays.
    p->SetDate(EncodeDate(2027, 1, 2));
    EXPECT_DOUBLE_EQ(p->DateTime(), EncodeDate(2027, 1, 2) + EncodeTime(12, 30, 45, 0));
    // Only the date-and-time kind has a time part.
    p->SetKind(TZvDateTimeKind::dkDate);
    EXPECT_EQ(p->TimePicker(), nullptr);
}

TEST_F(Pickers, AutoTabMovesToTheNextPartOrIntoTheTimePart)
{
    auto* p = new TZvDateTimePicker(form.get());
    p->SetParent(form.get());
    p->SetBounds(100, 40, 240, 22);
    p->SetFormat(QStringLiteral("dd/MM/yyyy"));
    // Auto-tab on: a completed part moves the focus on by itself.
    p->SetAutoTab(true);
    p->SetDateTime(EncodeDate(2026, 3, 10) + EncodeTime(9, 0, 0, 0));
    p->SetFocus();
    // "4" on day 10 makes the day 04 and moves on to the month.
    Simulate::Key(p, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    Flush();
    EXPECT_EQ(p->PartIndex(), 1) << "a changed day moves on to the month";
    EXPECT_TRUE(p->Focused());
    // Part 2 is the year of "dd/MM/yyyy".
    p->SetPartIndex(2);
    for (const char* digit : {"2", "0", "2"}) {
        Simulate::Key(p, Qt::Key_0 + (digit[0] - '0'), Qt::NoModifier, QString::fromLatin1(digit));
        Flush();
    }
    EXPECT_TRUE(p->Focused()) << "three digits of a year are not the year";
    // The fourth digit completes 2029, the last part of the date, so the focus moves into the time
    // part.
    Simulate::Key(p, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    Flush();
    EXPECT_TRUE(p->TimePicker()->Focused()) << "the year completes the date: the time part goes on";
    int y = 0, mo = 0, d = 0;
    DecodeDate(p->DateTime(), y, mo, d);
    EXPECT_EQ(y, 2029);
    // The time part advances by itself too.
    Simulate::Key(p->TimePicker(), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    Flush();
    EXPECT_EQ(p->TimePicker()->PartIndex(), 1);
    int h, m, s, ms;
    DecodeTime(p->DateTime(), h, m, s, ms);
    EXPECT_EQ(h, 7);
}

TEST_F(Pickers, TheLabelStandsWhereItsPositionSays)
{
    // The label in these cases is 30 wide and 10 high with a margin of 4, as the call below passes
    // them.
    const TRect control{100, 50, 200, 70};   // 100 wide, 20 high
    using P = TPickerLabelPosition;
    // Traced: lpLeftTop x = 100 - 30 - 4 = 66; lpLeftCenter y = 50 + (20 - 10) / 2 = 55; lpTopLeft
    // y = 50 - 10 - 4 = 36; lpBottomLeft y = 70 + 4 = 74; lpTopCenter x = 100 + (100 - 30) / 2 =
    // 135; the right positions take x = 200 + 4 = 204.
    const struct {
        P Position;
        TPoint At;
    } cases[] = {
        {P::lpLeftTop, {100 - 30 - 4, 50}},      {P::lpLeftCenter, {66, 50 + (20 - 10) / 2}},
        {P::lpLeftBottom, {66, 60}},             {P::lpTopLeft, {100, 50 - 10 - 4}},
        {P::lpBottomLeft, {100, 74}},            {P::lpLeftTopLeft, {96, 50}},
        {P::lpTopCenter, {100 + (100 - 30) / 2, 36}}, {P::lpBottomCenter, {135, 74}},
        {P::lpRightTop, {204, 50}},              {P::lpRightCenter, {204, 55}},
        {P::lpRighBottom, {204, 60}},
    };
    for (const auto& c : cases) {
        // Arguments: the position, the control's rectangle, then the label's width, height and
        // margin.
        const TPoint at = PickerLabelPlace(c.Position, control, 30, 10, 4);
        EXPECT_EQ(at.X, c.At.X) << int(c.Position);
        EXPECT_EQ(at.Y, c.At.Y) << int(c.Position);
    }
    // A label wider than the control stands half the difference left of it.
    EXPECT_EQ(PickerLabelPlace(P::lpTopCenter, control, 141, 10, 4).X, 100 - 20);

    auto* p = new TZvDateTimePicker(form.get());
    p->SetParent(form.get());
    p->SetBounds(120, 80, 220, 22);
    // Position and caption set on a picker placed at 120,80, which the label then takes its place
    // from.
    p->SetLabelPosition(P::lpTopLeft);
    p->SetLabelCaption(QStringLiteral("Due"));
    ASSERT_NE(p->Label(), nullptr);
    // The label sits on the picker's parent, the form, not inside the picker.
    EXPECT_EQ(p->Label()->Parent(), form.get());
    EXPECT_EQ(p->Label()->Left(), 120);
    // lpTopLeft puts the label's bottom plus the margin exactly at the picker's top, 80.
    EXPECT_EQ(p->Label()->Top() + p->Label()->Height() + p->LabelMargin(), 80);
    p->SetBounds(20, 100, 220, 22);
    // Moving the picker moves its label along.
    EXPECT_EQ(p->Label()->Left(), 20) << "the label follows the picker";
}

TEST_F(Pickers, BrokenTextsOpenTheEditorsOnTodayAndLoseNothing)
{
    // A grid of its own on this fixture's form, with every cell's kind taken from the local
    // `kind`.
    TZvStringGrid* grid = new TZvStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 380, 180);
    grid->SetDefaultColWidth(150);
    grid->SetOptions(grid->Options() + goEditing);
    TEditorType kind = TEditorType::edNormal;
    grid->OnGetEditorType = [&](TObject*, int, int, TEditorType& e) { e = kind; };
    grid->SetFocus();
    grid->SetCol(1);
    grid->SetRow(1);
    // Three kinds times seven texts that are empty, incomplete or no valid date or time.
    for (TEditorType k : {TEditorType::edDateEdit, TEditorType::edDateTimeEdit, TEditorType::edDateSpinEdit})
        for (const char* text : {"", "32/13/2026", "31/02/2026", "10/03", "\x01\x02", "99:99", "10/03/2026 25:61"}) {
            SCOPED_TRACE(std::string(text) + " kind " + std::to_string(int(k)));
            kind = k;
            grid->SetCells(1, 1, QString::fromLatin1(text));
            // F2 must open the editor whatever the text is.
            Simulate::Key(grid, Qt::Key_F2);
            Flush();
            TWinControl* editor = grid->CellEditor(k)->EditorControl();
            ASSERT_TRUE(editor->Visible());
            // For the picker kinds the date part must be today, except for "10/03", whose date
            // this test leaves unchecked.
            if (auto* picker = dynamic_cast<TDateTimePicker*>(editor); picker && QByteArray(text) != "10/03") {
                // floor drops the time fraction, leaving the date alone for the comparison with
                // Date().
                EXPECT_DOUBLE_EQ(std::floor(picker->DateTime()), Date());
            }
            // Escape closes the editor, which must leave the broken text in the cell unchanged.
            Simulate::Key(editor, Qt::Key_Escape);
            Flush();
            EXPECT_FALSE(editor->Visible());
            // The date spin is left out of the text check; only its closing is asked for.
            if (k != TEditorType::edDateSpinEdit) { EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(text)); }
        }
}

// ---- Leaving the date-and-time editor from its time part ---------------------------------------------
// Tab typed in the embedded time part ends the edit with the time stored:
// with goTabs the grid moves on, without it the focus leaves for the next
// control and the editor does not stay open behind it.
TEST_F(EditorScenarios, TabInTheTimePartStoresTheTimeAndEndsTheEdit)
{
    // A second control on the form, below the grid, for the focus to move to when the grid itself
    // does not take Tab.
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(0, 285, 100, 14);
    kind = TEditorType::edDateTimeEdit;
    const struct {
        const char* Name;
        bool Tabs;
        int ColAfter;
    } cases[] = {{"the grid tabs", true, 2}, {"the form tabs", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // goTabs is added in the first case and removed in the second, from the same option set.
        grid->SetOptions(c.Tabs ? grid->Options() + goTabs : grid->Options() - goTabs);
        grid->SetCells(1, 1, QStringLiteral("10/03/2026 09:15"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* picker = Editor<TGridDateTimePicker>(kind);
        ASSERT_TRUE(picker && picker->Visible());
        picker->TimePicker()->SetFocus();
        // Typed from the hour: 10 then 30 makes the time 10:30.
        TypeDigits(picker->TimePicker(), QStringLiteral("1030"));
        // Tab in the time part stores 10/03/2026 10:30 and ends the edit either way.
        Press(picker->TimePicker(), Qt::Key_Tab);
        EXPECT_FALSE(picker->Visible());
        // Without goTabs the focus leaves the grid, and the grid must not be left in edit mode
        // behind it.
        if (!c.Tabs) {
            EXPECT_FALSE(grid->EditSession().InEditMode());
        }
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("10/03/2026 10:30"));
        // The cursor moves to column 2 only when the grid takes Tab.
        EXPECT_EQ(grid->Col(), c.ColAfter);
    }
}

// ---- What the edit-button and button editors tell the grid ------------------------------------------
TEST_F(EditorScenarios, TypingIntoTheEditButtonFiresOnEditChange)
{
    std::vector<String> changes;
    // Each change is logged as "column,row text", so the cell and the text are checked together.
    grid->OnEditChange = [&](TObject*, int c, int r, const String& v) {
        changes.push_back(QStringLiteral("%1,%2 %3").arg(c).arg(r).arg(v));
    };
    kind = TEditorType::edEditBtn;
    grid->SetCells(1, 1, QStringLiteral("old"));
    Press(grid, Qt::Key_F2);
    auto* edit = Editor<TGridEditBtn>(kind);
    ASSERT_TRUE(edit && edit->Visible());
    // Opening on "old" fires nothing.
    EXPECT_TRUE(changes.empty()) << "opening on the cell's text is no change";
    Simulate::Type(edit, QStringLiteral("ab"));
    Flush();
    // "old" is selected on opening, so "a" replaces it; one event per key, "a" then "ab".
    EXPECT_EQ(changes, (std::vector<String>{QStringLiteral("1,1 a"), QStringLiteral("1,1 ab")}));
    // Escape ends the edit so the fixture is left without an open editor.
    Press(edit, Qt::Key_Escape);
}

// The mask edit-button takes the cell's edit mask; the other kinds none, also right after a masked cell.
TEST_F(EditorScenarios, TheMaskEditButtonTypesThroughTheCellsMask)
{
    using E = TEditorType;
    // Every cell gets the same edit mask; only the mask kind is expected to use it.
    grid->OnGetEditMask = [](TObject*, int, int, String& mask) { mask = QStringLiteral(">LL-00;1;_"); };
    const struct {
        E Kind;
        const char* Typed;
        const char* Stored;
    } cases[] = {
        {E::edMaskEditBtn, "ab12", "AB-12"},
        {E::edEditBtn, "ab12", "ab12"},
    };
    // The masked kind runs first, so the plain kind shows whether a mask lingers after a masked
    // cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " kind " + std::to_string(int(c.Kind)));
        kind = c.Kind;
        // An empty cell, so the typed text is all the editor holds.
        grid->SetCells(1, 1, QString());
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* edit = Editor<TGridEditBtn>(c.Kind);
        ASSERT_TRUE(edit && edit->Visible());
        EXPECT_EQ(edit->IsMasked(), c.Kind == E::edMaskEditBtn);
        Simulate::Type(edit, QString::fromLatin1(c.Typed));
        Flush();
        Press(edit, Qt::Key_Return);
        // Through the mask "ab12" is stored as "AB-12"; without it as typed.
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Stored));
    }
}

TEST_F(EditorScenarios, TheButtonEditorEndsWhenTheFocusGoesToAnotherControl)
{
    // A control off the grid to take the focus away from the button editor.
    auto* other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(0, 285, 100, 14);
    kind = TEditorType::edButton;
    grid->SetCells(1, 1, QStringLiteral("Run"));
    Press(grid, Qt::Key_F2);
    auto* button = Editor<TGridButton>(kind);
    ASSERT_TRUE(button && button->Visible());
    // Moving the focus there must end the edit and leave the cell's "Run" as it was.
    other->SetFocus();
    Flush();
    EXPECT_FALSE(button->Visible());
    EXPECT_FALSE(grid->EditSession().InEditMode());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Run"));
    // The grid takes clicks again: a click moves the selection.
    Simulate::Click(grid, Middle(2, 3));
    Flush();
    EXPECT_EQ(grid->Row(), 3);
}

// ---- Escape and blanks in the spin editor -------------------------------------------------------------
// Escape stores nothing: a cell that is blank or holds no number keeps its text.
TEST_F(EditorScenarios, EscapeInASpinEditorKeepsTheCellsTextWhateverItIs)
{
    using E = TEditorType;
    // Blank cells, texts that are no number, date or time, and one valid number, across four spin
    // kinds.
    const struct {
        E Kind;
        const char* Cell;
    } cases[] = {
        {E::edSpinEdit, ""}, {E::edSpinEdit, "n/a"}, {E::edSpinEdit, "41"},
        {E::edFloatSpinEdit, ""}, {E::edFloatSpinEdit, "about 3"},
        {E::edDateSpinEdit, ""}, {E::edDateSpinEdit, "someday"},
        {E::edTimeSpinEdit, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Cell) + " kind " + std::to_string(int(c.Kind)));
        kind = c.Kind;
        grid->SetCells(1, 1, QString::fromLatin1(c.Cell));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* spin = Editor<TGridSpin>(c.Kind);
        ASSERT_TRUE(spin && spin->Visible());
        // Up makes a change first, so Escape has something to discard.
        Press(spin, Qt::Key_Up);
        Press(spin, Qt::Key_Escape);
        EXPECT_FALSE(spin->Visible());
        EXPECT_FALSE(grid->EditSession().InEditMode());
        // The cell keeps its exact text, blank or not a number.
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Cell));
    }
}

TEST_F(EditorScenarios, ABlankSpinCellStaysBlankWhenTheEditorAllowsAnEmptyValue)
{
    kind = TEditorType::edSpinEdit;
    const struct {
        const char* Name;
        bool AllowEmpty;
        const char* Cell;
        // Typed after the text is cleared, when Clear is set; " " is a blank.
        const char* Typed;    // after clearing the text when Clear
        bool Clear;
        const char* Stored;
    } cases[] = {
        {"blank opens blank", true, "", "", false, ""},
        {"cleared to blanks", true, "12", " ", true, ""},
        {"a number typed", true, "", "7", false, "7"},
        {"without it a blank is zero", false, "", "", false, "0"},
    };
    // The grid's own spin editor is set per case, so each opening uses the setting just given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCells(1, 1, QString::fromLatin1(c.Cell));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        grid->SpinEdit()->SetAllowEmptyValue(c.AllowEmpty);
        Press(grid, Qt::Key_F2);
        auto* spin = Editor<TGridSpin>(kind);
        ASSERT_TRUE(spin && spin->Visible());
        // With empty values allowed, a blank cell opens blank rather than with a number.
        if (c.AllowEmpty && QByteArray(c.Cell).isEmpty()) {
            EXPECT_EQ(spin->Text(), QString());
        }
        // Cleared by setting the text, then a single blank typed: stored as an empty cell.
        if (c.Clear) spin->SetText(QString());
        Simulate::Type(spin, QString::fromLatin1(c.Typed));
        // Enter stores "" while empty values are allowed and "0" otherwise.
        Press(spin, Qt::Key_Return);
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Stored));
    }
    // Put back to false so the shared spin editor keeps its usual setting.
    grid->SpinEdit()->SetAllowEmptyValue(false);
}

// ---- The calendar dropped at once ------------------------------------------------------------------------
TEST_F(EditorScenarios, DirectDateDropOpensTheCalendarWithTheDateEditor)
{
    // With direct date drop on, opening the date editor drops its calendar at once.
    grid->MouseActions()->SetDirectDateDrop(true);
    int dropped = 0;
    grid->OnDatePickerDropDown = [&](TObject*, int, int) { ++dropped; };
    const struct {
        TEditorType Kind;
        bool Drops;
    } cases[] = {{TEditorType::edDateEdit, true}, {TEditorType::edDateEditUpDown, false}, {TEditorType::edTimeEdit, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        kind = c.Kind;
        dropped = 0;
        grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* picker = Editor<TGridDatePicker>(c.Kind);
        ASSERT_TRUE(picker && picker->Visible());
        EXPECT_EQ(picker->DroppedDown(), c.Drops);
        EXPECT_EQ(dropped, c.Drops ? 1 : 0);
        if (picker->DroppedDown()) {
            // The grid's drop-down handler reaches the calendar: no week numbers unless asked for.
            EXPECT_EQ(picker->Calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
            picker->CloseUp(false);
            // Week numbers on, then F4 drops again: ISO week numbers must now show. The flag is
            // turned off again for the next case.
            picker->SetWeeknumbers(true);
            Press(picker, Qt::Key_F4);
            ASSERT_TRUE(picker->DroppedDown());
            EXPECT_EQ(picker->Calendar()->verticalHeaderFormat(), QCalendarWidget::ISOWeekNumbers);
            picker->CloseUp(false);
            picker->SetWeeknumbers(false);
        }
        // Escape ends each edit so the next kind opens afresh.
        Press(picker, Qt::Key_Escape);
        EXPECT_FALSE(picker->Visible());
    }
}

// Digits typed on a date cell whose calendar drops at once go into the
// picker's parts, keystroke by keystroke wherever the focus is, and the
// calendar follows them: the date typed is the one stored, whichever way the
// calendar and then the edit end.
TEST_F(EditorScenarios, ADateTypedOnACellWhoseCalendarDropsAtOnceIsStored)
{
    grid->MouseActions()->SetDirectDateDrop(true);
    kind = TEditorType::edDateEdit;
    // Each character goes to whatever holds the focus at that moment, since the first digit opens
    // the editor and drops the calendar, which changes where keys arrive.
    auto typeAtFocus = [](const String& text) {
        for (QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClicks(focus, String(ch));
            Flush();
        }
    };
    const struct {
        const char* Name;
        bool DirectClose;
        // How the calendar and then the edit are ended in each case.
        std::function<void(TGridDatePicker*)> End;
    } endings[] = {
        {"Enter closes the calendar, Enter stores", false,
         [&](TGridDatePicker* picker) {
             // Return on the focused calendar closes it but keeps the edit open; Return on the
             // picker then stores.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             Flush();
             EXPECT_FALSE(picker->DroppedDown());
             EXPECT_TRUE(picker->Visible());
             Press(picker, Qt::Key_Return);
         }},
        {"Escape closes the calendar, a click on another cell stores", false,
         [&](TGridDatePicker* picker) {
             // Escape only closes the calendar; the click on cell 2,3 then ends the edit and
             // stores the typed date.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             Flush();
             EXPECT_FALSE(picker->DroppedDown());
             Simulate::Click(grid, Middle(2, 3));
             Flush();
         }},
        {"Enter on the calendar with a direct close", true,
         [&](TGridDatePicker*) {
             // With direct close one Return on the calendar ends both the calendar and the edit.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             Flush();
         }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.Name);
        // Set per case, since only the third ending expects the calendar to end the edit itself.
        grid->MouseActions()->SetDirectDateClose(e.DirectClose);
        grid->SetCells(1, 1, QStringLiteral("10/03/2026"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Flush();
        // Typed on the grid with no editor open: the first digit opens it, and "05","03" fill the
        // day and month.
        typeAtFocus(QStringLiteral("0503"));
        auto* picker = Editor<TGridDatePicker>(kind);
        ASSERT_TRUE(picker && picker->Visible());
        ASSERT_TRUE(picker->DroppedDown());
        EXPECT_EQ(picker->PartIndex(), 2) << "day and month typed: on to the year";
        // The four digits fill the year, making 05/03/2025.
        typeAtFocus(QStringLiteral("2025"));
        EXPECT_EQ(picker->Text(), QStringLiteral("05/03/2025"));
        ASSERT_TRUE(picker->DroppedDown());
        // The calendar's selection follows the typed date rather than keeping the cell's
        // 10/03/2026.
        EXPECT_EQ(picker->Calendar()->selectedDate(), QDate(2025, 3, 5)) << "the calendar follows the typed date";
        e.End(picker);
        EXPECT_FALSE(picker->Visible());
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("05/03/2025"));
    }
    // Direct close is turned off again for the fixture's later use.
    grid->MouseActions()->SetDirectDateClose(false);
}

// The date editor's calendar shows today's date on a line under the month
// (ShowToday), which picks today, and marks today's day (ShowTodayCircle).
TEST_F(EditorScenarios, TheDateCalendarShowsAndMarksTodayAsTheEditorSays)
{
    kind = TEditorType::edDateEdit;
    const QDate today = DateTimeToQDate(Date());
    // A date of another month, so that today's day is not the selected one.
    const QDate shown = today.addMonths(-2);
    const struct {
        bool Line, Circle;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    auto* picker = static_cast<TGridDatePicker*>(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Line) + " " + std::to_string(c.Circle));
        // The date is written in the region's format, so the editor reads it back as the same day.
        grid->SetCells(1, 1, DateToStr(DateFromQDate(shown)));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        picker = Editor<TGridDatePicker>(kind);
        ASSERT_TRUE(picker && picker->Visible());
        // Set after opening and before F4, so the calendar that drops takes these settings.
        picker->SetShowToday(c.Line);
        picker->SetShowTodayCircle(c.Circle);
        Press(picker, Qt::Key_F4);
        QCalendarWidget* calendar = picker->Calendar();
        ASSERT_NE(calendar, nullptr);
        // The month of today, so that its day is on show.
        calendar->setCurrentPage(today.year(), today.month());
        Flush();
        // The today line is found as a child of the calendar by its object name.
        QWidget* line = calendar->findChild<QWidget*>(QStringLiteral("qm_calendar_today"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->isVisible(), c.Line);
        // The calendar is grabbed as an image and the pixels of the mark's colour counted; more
        // than 20 counts as a drawn mark.
        const QImage image = calendar->grab().toImage();
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The mark's own colour, which no text of the calendar has.
                if (image.pixelColor(x, y) == QColor(0xC0, 0x20, 0x20)) ++marked;
            }
        EXPECT_EQ(marked > 20, c.Circle) << marked << " pixels of the mark";
        if (c.Line) {
            EXPECT_TRUE(line->isVisible());
            // The line's top lies below half the calendar's height, under the month grid.
            EXPECT_GT(line->geometry().top(), calendar->height() / 2) << "under the month";
            // A click 20 pixels into the line closes the calendar and makes today the picker's
            // date.
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(20, line->height() / 2));
            Flush();
            EXPECT_FALSE(picker->DroppedDown());
            EXPECT_EQ(DateTimeToQDate(picker->Date()), today) << "the line picks today";
        } else {
            // Without the line the calendar is closed by hand before Escape.
            picker->CloseUp(false);
        }
        Press(picker, Qt::Key_Escape);
        EXPECT_FALSE(picker->Visible());
    }
}

// ---- Fixed cells and form controls ---------------------------------------------------------------------
TEST_F(EditorScenarios, AFixedCellIsEditedAndStoppedThroughValidation)
{
    // Fixed row cells open an editor on a double-click.
    grid->MouseActions()->SetFixedRowsEdit(TGridFixedCellEdit::fceDblClick);
    grid->SetCells(2, 0, QStringLiteral("Name"));
    bool refuse = true;
    // Upper-cases the text and refuses it while `refuse` is set.
    grid->OnCellValidate = [&](TObject*, int, int, String& v, bool& ok) {
        v = v.toUpper();
        ok = !refuse;
    };
    int done = 0;
    grid->OnEditingDone = [&](TObject*) { ++done; };
    // A double-click on cell 2,0, in the fixed row, opens the fixed-cell editor there.
    Simulate::DoubleClick(grid, Middle(2, 0));
    Flush();
    TGridTransEdit* edit = grid->TransEdit();
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), QStringLiteral("Name"));
    EXPECT_EQ(edit->Col(), 2);
    EXPECT_EQ(edit->Row(), 0);
    // The whole text is selected, so "title" replaces "Name".
    edit->SelectAll();
    Simulate::Type(edit, QStringLiteral("title"));
    // Enter leaves the fixed-cell editor open.
    Press(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->Visible()) << "Enter alone ends no fixed-cell edit";
    // Refused: the editor stays open and focused, the grid's cell moves to it.
    EXPECT_FALSE(edit->StopEdit());
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("Name"));
    // Accepted on leaving: the upper-case text the validation made goes into the cell.
    refuse = false;
    // Taking the focus back to the grid ends the edit; the check now passes and stores its
    // upper-cased text.
    grid->SetFocus();
    Flush();
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("TITLE"));
    // OnEditingDone fires once for the accepted edit and not for the refusal.
    EXPECT_EQ(done, 1);
}

TEST_F(EditorScenarios, AFormControlInAMarkupCellIsEditedAndTabMovesOn)
{
    // A cell whose markup holds an edit control with the ID "who" and the value "ann".
    grid->SetCells(2, 1, QStringLiteral("Name: <CONTROL TYPE=\"EDIT\" ID=\"who\" VALUE=\"ann\">"));
    grid->SetCol(2);
    // Opens the grid's edit for that control, with its value as text.
    grid->ActivateCellControl(2, 1, QStringLiteral("who"));
    TEdit* edit = grid->FormControlEdit();
    ASSERT_TRUE(edit->Visible());
    EXPECT_EQ(edit->Text(), QStringLiteral("ann"));
    edit->SelectAll();
    Simulate::Type(edit, QStringLiteral("bob"));
    // Return is sent with its "\r" text; it closes the edit, gives the focus back to the grid and
    // writes "bob" into the control's value in the markup.
    Simulate::Key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    Flush();
    EXPECT_FALSE(edit->Visible());
    EXPECT_TRUE(grid->Focused());
    EXPECT_TRUE(grid->Cells(2, 1).contains(QStringLiteral("VALUE=\"bob\"")));

    // Tab without AdvanceAuto opens the cell's current form control again.
    grid->ActivateCellControl(2, 1, QStringLiteral("who"));
    Simulate::Type(edit, QStringLiteral("x"));
    Simulate::Key(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Flush();
    // Without AdvanceAuto, Tab reopens the control and the cursor stays in column 2.
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(grid->Col(), 2);
    // With AdvanceAuto it moves on to the next cell.
    grid->Navigation()->SetAdvanceAuto(true);
    Simulate::Key(edit, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    Flush();
    EXPECT_FALSE(edit->Visible());
    // With AdvanceAuto, Tab closes the edit and moves to column 3.
    EXPECT_EQ(grid->Col(), 3);
}

} // namespace

namespace {

// ---- Edit-button and button cells ---------------------------------------------------------------------
TEST_F(EditorScenarios, TheEditButtonKindsFilterWhatIsTyped)
{
    using E = TEditorType;
    // Comma as the decimal separator and dot as the thousand separator, as the float cases below
    // read them.
    RegionalScope comma(u',', u'.');
    const struct {
        E Kind;
        const char* Cell;
        int Caret;        // -1: at the end
        const char* Typed;
        const char* Text;
        int Beeps;
    } cases[] = {
        {E::edNumericEditBtn, "12", 0, "-", "-12", 0},
        {E::edNumericEditBtn, "-12", 0, "-", "-12", 1},     // a second minus
        {E::edNumericEditBtn, "12", 1, "-", "12", 1},       // not at the start
        {E::edNumericEditBtn, "12", -1, "a3", "123", 1},    // a letter beeps, the digit goes in
        {E::edFloatEditBtn, "1,5", -1, ",", "1,5", 0},      // a second decimal separator
        {E::edFloatEditBtn, "15", -1, ".", "15", 0},        // the thousand separator, always
        {E::edFloatEditBtn, "15", -1, "x", "15", 0},        // a letter, silently
        {E::edFloatEditBtn, "15", 0, "-", "-15", 0},
        {E::edFloatEditBtn, "15", 1, "-", "15", 1},
        {E::edEditBtn, "ab", -1, "c-,", "abc-,", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Cell) + " + " + c.Typed);
        kind = c.Kind;
        grid->SetCells(1, 1, QString::fromLatin1(c.Cell));
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* edit = Editor<TGridEditBtn>(c.Kind);
        ASSERT_TRUE(edit && edit->Visible());
        // No selection and the caret placed as the case asks, so typing inserts rather than
        // replaces the opened text.
        edit->SetSelLength(0);
        edit->SetSelStart(c.Caret < 0 ? int(edit->Text().size()) : c.Caret);
        // Beeps are counted from here, so only those the typed text causes are compared.
        const int beepsBefore = BeepCount();
        Simulate::Type(edit, QString::fromLatin1(c.Typed));
        Flush();
        // Traced: numeric "12" with the caret at 0 takes "-" to give "-12" silently; with the
        // caret at 1 the minus is refused with one beep.
        EXPECT_EQ(edit->Text(), QString::fromLatin1(c.Text));
        EXPECT_EQ(BeepCount() - beepsBefore, c.Beeps);
        // Escape discards the typed text so every case opens on its own cell text.
        Press(edit, Qt::Key_Escape);
        EXPECT_FALSE(edit->Visible());
    }
}

TEST_F(EditorScenarios, PastingIntoTheEditButtonDropsOnlyATrailingLineEnd)
{
    kind = TEditorType::edEditBtn;
    const struct {
        const char* Clip;
        const char* Text;
    } cases[] = {{"word\r\n", "abword"}, {"two\r\nlines", "abtwo\r\nlines"}};
    for (const auto& c : cases) {
        grid->SetCells(1, 1, QStringLiteral("ab"));
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* edit = Editor<TGridEditBtn>(kind);
        edit->SetSelLength(0);
        // Caret after "ab", nothing selected, so the paste is inserted at the end.
        edit->SetSelStart(2);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.Clip));
        // A paste message sent straight to the editor, bypassing any key.
        edit->Perform(WM_PASTE);
        EXPECT_EQ(edit->Text(), QString::fromLatin1(c.Text));
        // The cell already holds the pasted text before the edit ends; Escape then follows.
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Text)) << "the paste is written at once";
        Press(edit, Qt::Key_Escape);
    }
    // A refused paste changes nothing.
    grid->OnClipboardPaste = [](TObject*, bool& allow) { allow = false; };
    grid->SetCells(1, 1, QStringLiteral("ab"));
    Press(grid, Qt::Key_F2);
    Editor<TGridEditBtn>(kind)->Perform(WM_PASTE);
    EXPECT_EQ(Editor<TGridEditBtn>(kind)->Text(), QStringLiteral("ab"));
}

TEST_F(EditorScenarios, EditButtonKeysCommitValidateAndComplete)
{
    kind = TEditorType::edEditBtn;
    grid->SetCells(1, 1, QStringLiteral("abc"));
    grid->SetCells(1, 2, QStringLiteral("next"));
    // Enter commits, the validation's text goes in.
    grid->OnCellValidate = [](TObject*, int, int, String& v, bool& ok) {
        v = v.toUpper();
        ok = v != QStringLiteral("BAD");
    };
    Press(grid, Qt::Key_F2);
    auto* edit = Editor<TGridEditBtn>(kind);
    // The opened "abc" is selected, so "d" replaces it and Enter stores "D".
    Simulate::Type(edit, QStringLiteral("d"));
    Press(edit, Qt::Key_Return);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("D")) << "the opened text is selected: typing replaces it";
    // A refused text keeps the editor open with its whole text selected.
    grid->SetRow(1);
    Press(grid, Qt::Key_F2);
    // "bad" is upper-cased to "BAD" by the check and refused, so the editor stays open with all of
    // its text selected.
    edit->SetText(QStringLiteral("bad"));
    Press(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->SelLength(), edit->Text().size());
    EXPECT_EQ(grid->Row(), 1);
    // Escape puts back the text the grid holds as the edit's start.
    const String began = grid->OriginalCellValue();
    Press(edit, Qt::Key_Escape);
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(grid->Cells(1, 1), began);

    // Look-up completes from the list and selects the completed tail.
    grid->OnCellValidate = nullptr;
    grid->SetLookup(true);
    grid->LookupItems()->Add(QStringLiteral("Alpha"));
    grid->LookupItems()->Add(QStringLiteral("Bravo"));
    grid->SetCells(1, 1, QString());
    grid->SetFocus();
    Press(grid, Qt::Key_F2);
    // "br" is completed from the list to "bravo", with the completed tail "avo" selected.
    Simulate::Type(edit, QStringLiteral("br"));
    Flush();
    EXPECT_EQ(edit->Text(), QStringLiteral("bravo"));
    EXPECT_EQ(edit->SelText(), QStringLiteral("avo"));
    // Backspace removes the selected tail and adds no new completion, leaving "br".
    Press(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), QStringLiteral("br")) << "Backspace takes the completion back and completes nothing";
}

// The unit editor: what its keys leave in a cell holding "12mV". A refused
// value comes back split into number and unit, so the next commit stores the
// unit once; Escape stores nothing.
TEST_F(EditorScenarios, TheUnitEditorsKeysStoreTheNumberAndTheUnitOnce)
{
    kind = TEditorType::edUnitEditBtn;
    grid->SetOptions(grid->Options() + goTabs);
    // Each opening asks for the editor's settings, and the handler gives it the units mV and V.
    grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
        TStringList units;
        units.Add(QStringLiteral("mV"));
        units.Add(QStringLiteral("V"));
        grid->UnitEditBtnEditor()->SetUnits(&units);
    };
    struct Case {
        const char* Name;
        std::vector<int> Keys;    // typed after the editor opened with F2 (the caret at the end)
        bool RefuseFirst;          // the first check refuses, the next one passes
        const char* Stored;
    } cases[] = {
        {"unchanged Enter", {Qt::Key_Return}, false, "12mV"},
        {"a digit, Enter", {Qt::Key_5, Qt::Key_Return}, false, "125mV"},
        {"a digit, Tab", {Qt::Key_5, Qt::Key_Tab}, false, "125mV"},
        {"a digit, Escape", {Qt::Key_5, Qt::Key_Escape}, false, "12mV"},
        {"refused, then Enter again", {Qt::Key_5, Qt::Key_Return, Qt::Key_Return}, true, "125mV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int checks = 0;
        // Refuses only the first check, and only in the case that asks for a refusal; checks++
        // counts every call.
        grid->OnCellValidate = [&](TObject*, int, int, String&, bool& ok) { ok = !(c.RefuseFirst && checks++ == 0); };
        grid->SetCells(1, 1, QStringLiteral("12mV"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* edit = Editor<TGridUnitEditBtn>(kind);
        ASSERT_TRUE(edit && edit->Visible());
        // Opening on "12mV" splits it into the number "12" and the unit "mV".
        EXPECT_EQ(edit->Text(), QStringLiteral("12"));
        EXPECT_EQ(edit->UnitID(), QStringLiteral("mV"));
        // Caret at the end, nothing selected, so a typed 5 makes "125".
        edit->SetSelStart(int(edit->Text().size()));
        edit->SetSelLength(0);
        for (int key : c.Keys) {
            if (key >= Qt::Key_0 && key <= Qt::Key_9) TypeDigits(edit, String(QChar(u'0' + (key - Qt::Key_0))));
            else Press(edit->Visible() ? static_cast<TWinControl*>(edit) : grid, key);
            // Right after the refusal the editor is open, the unit is still "mV" and the whole
            // text reads "125mV", the unit once.
            if (c.RefuseFirst && checks == 1) {
                EXPECT_TRUE(edit->Visible()) << "a refusal keeps the editor open";
                EXPECT_EQ(edit->UnitID(), QStringLiteral("mV"));
                EXPECT_EQ(edit->TextWithUnit(), QStringLiteral("125mV")) << "the unit is shown once";
            }
        }
        // Every case ends with the editor closed; Escape leaves "12mV", the others store "125mV".
        EXPECT_FALSE(edit->Visible());
        EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(c.Stored));
    }
}

// A paste shows in the cell at once; Escape then puts back the text the cell
// had when the edit began, and Enter keeps the pasted text.
TEST_F(EditorScenarios, APasteShowsInTheCellAtOnceAndEscapePutsTheCellBack)
{
    kind = TEditorType::edEditBtn;
    // The same paste ends once with Escape and once with Enter.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Enter");
        grid->SetCells(1, 1, QStringLiteral("ab"));
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetFocus();
        Press(grid, Qt::Key_F2);
        auto* edit = Editor<TGridEditBtn>(kind);
        ASSERT_TRUE(edit && edit->Visible());
        edit->SetSelStart(2);
        edit->SetSelLength(0);
        QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
        edit->Perform(WM_PASTE);
        // The paste is written to the cell at once, before the edit ends.
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("abcd"));
        Press(edit, escape ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(edit->Visible());
        // Escape puts back "ab", the text from when the edit began; Enter keeps "abcd".
        EXPECT_EQ(grid->Cells(1, 1), escape ? QStringLiteral("ab") : QStringLiteral("abcd"));
    }
}

TEST_F(EditorScenarios, TheEllipsisButtonAndTheButtonCellHandTheirTextToTheGrid)
{
    std::vector<String> log;
    // Logs the cell and the text handed over, then appends "!" to that text, which the grid
    // stores.
    grid->OnEllipsClick = [&](TObject*, int c, int r, String& s) {
        log.push_back(QStringLiteral("ellips %1,%2 %3").arg(c).arg(r).arg(s));
        s += QStringLiteral("!");
    };
    grid->OnButtonClick = [&](TObject*, int c, int r) { log.push_back(QStringLiteral("button %1,%2").arg(c).arg(r)); };
    kind = TEditorType::edEditBtn;
    grid->SetCells(1, 1, QStringLiteral("go"));
    Press(grid, Qt::Key_F2);
    auto* edit = Editor<TGridEditBtn>(kind);
    edit->SetStopEditAfterClick(true);
    // F4 on the edit-button editor fires OnEllipsClick; with StopEditAfterClick the edit ends and
    // "go!" is stored.
    Press(edit, Qt::Key_F4);
    EXPECT_FALSE(edit->Visible()) << "StopEditAfterClick ends the edit";
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("go!"));

    kind = TEditorType::edButton;
    grid->SetCells(1, 2, QStringLiteral("Run"));
    grid->SetRow(2);
    Press(grid, Qt::Key_F2);
    TGridButton* button = grid->ButtonEditor();
    ASSERT_TRUE(button->Visible());
    // A click on the button fires OnButtonClick and then OnEllipsClick with "Run", storing "Run!",
    // as the log order shows.
    Simulate::Click(button, {5, 5});
    Flush();
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Run!"));
    EXPECT_EQ(log, (std::vector<String>{QStringLiteral("ellips 1,1 go"), QStringLiteral("button 1,2"),
                                        QStringLiteral("ellips 1,2 Run")}));
    // Escape puts back the cell's text from when this edit began (before the
    // click wrote into it), and an arrow leaves the button to the grid, which moves on.
    ASSERT_TRUE(button->Visible()) << "a click keeps the button open";
    const String began = QStringLiteral("Run");
    // Escape puts back "Run", the text from before the click wrote into the cell.
    Press(button, Qt::Key_Escape);
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(grid->Cells(1, 2), began);
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(button->Visible());
    // Down is left to the grid: the editor closes and the cursor moves to row 3.
    Press(button, Qt::Key_Down);
    EXPECT_FALSE(button->Visible());
    EXPECT_EQ(grid->Row(), 3);
}

// ---- The common controls the pickers need ----------------------------------------------------------
// The date, date up-down, time and date-and-time editors are pickers of the
// common controls of 4.70 on, as the start-up reads their version: older ones
// (or no version at all) open nothing, and an edit open when the fact changes
// writes nothing back. The other kinds open either way.
struct CommonControlsVersion {
    // Sets up the start-up facts for one test: the start-ups are reset, the file-version reader
    // answers `Block` for any file, and the start-up runs again on that answer.
    explicit CommonControlsVersion(std::optional<TGridFileVersion> Block)
    {
        ResetGridStartUpsForTest();
        // `Block` is captured by value, so the reader still holds it after the constructor
        // returns.
        SetGridFileVersionReader([Block](const String&) { return Block; });
        ZvGridStartUp();
    }
    ~CommonControlsVersion()
    {
        // On destruction the reader is removed and the start-ups reset, so later tests start from
        // none.
        SetGridFileVersionReader({});
        ResetGridStartUpsForTest();
    }
};

TEST_F(EditorScenarios, DateAndTimeEditorsOpenAndStoreOnlyWithTheCommonControlsOf470)
{
    using E = TEditorType;
    const struct {
        E Kind;
        const char* Cell;
    } kinds[] = {{E::edDateEdit, "10/03/2026"},
                 {E::edDateEditUpDown, "10/03/2026"},
                 {E::edTimeEdit, "09:15:00"},
                 {E::edDateTimeEdit, "10/03/2026 09:15"}};
    const struct {
        const char* Name;
        std::optional<TGridFileVersion> Block;
        bool Opens;
    } versions[] = {
        {"4.70", TGridFileVersion{GridVersionSignature, (4u << 16) | 70u, 0}, true},
        {"4.69", TGridFileVersion{GridVersionSignature, (4u << 16) | 69u, 0}, false},
        {"no version block", std::nullopt, false},
        {"no signature", TGridFileVersion{0, (6u << 16), 0}, false},
    };
    // The wrapper control of the focused widget, since a picker may move the focus into one of its
    // parts.
    auto focused = [] { return dynamic_cast<TWinControl*>(FindControl(QApplication::focusWidget())); };
    for (const auto& v : versions) {
        // One start-up per version, undone when the iteration's scope ends.
        CommonControlsVersion version(v.Block);
        // The start-up fact must match whether the pickers are expected to open.
        ASSERT_EQ(GridStartUpFacts().CommonControls, v.Opens) << v.Name;
        for (const auto& k : kinds) {
            SCOPED_TRACE(testing::Message() << v.Name << ", kind " << int(k.Kind));
            kind = k.Kind;
            grid->SetCells(1, 1, QString::fromLatin1(k.Cell));
            grid->SetCol(1);
            grid->SetRow(1);
            grid->SetFocus();
            Press(grid, Qt::Key_F2);
            TWinControl* picker = grid->CellEditor(k.Kind)->EditorControl();
            EXPECT_EQ(grid->EditActive(), v.Opens);
            EXPECT_EQ(picker->Visible(), v.Opens);
            if (v.Opens) {
                // Up then Return through the focused control: the stepped value differs from the
                // cell's text and must be stored.
                Press(focused(), Qt::Key_Up);
                Press(focused(), Qt::Key_Return);
                EXPECT_FALSE(picker->Visible());
                EXPECT_NE(grid->Cells(1, 1), QString::fromLatin1(k.Cell)) << "the picked value is stored";
            } else {
                // With no editor opened the focus stays on the grid and the cell keeps its text.
                EXPECT_EQ(focused(), grid);
                EXPECT_EQ(grid->Cells(1, 1), QString::fromLatin1(k.Cell));
            }
        }
        // A kind outside the common controls opens whatever their version.
        kind = E::edSpinEdit;
        grid->SetCells(1, 1, QStringLiteral("4"));
        Press(grid, Qt::Key_F2);
        EXPECT_TRUE(grid->EditActive()) << v.Name;
        Press(focused(), Qt::Key_Escape);
    }

    // A picker left for another cell stores its value, unless the fact has
    // turned false while it was open: then it writes nothing back.
    for (bool stillThere : {true, false}) {
        for (const auto& k : kinds) {
            SCOPED_TRACE(testing::Message() << (stillThere ? "still there" : "gone") << ", kind " << int(k.Kind));
            kind = k.Kind;
            grid->SetCells(1, 1, QString::fromLatin1(k.Cell));
            grid->SetCol(1);
            grid->SetRow(1);
            grid->SetFocus();
            // Held in an optional, so the version can be undone and set up again while the editor
            // is open.
            std::optional<CommonControlsVersion> version;
            // 6.0 lets every picker open.
            version.emplace(TGridFileVersion{GridVersionSignature, (6u << 16), 0});
            Press(grid, Qt::Key_F2);
            TWinControl* picker = grid->CellEditor(k.Kind)->EditorControl();
            ASSERT_TRUE(picker->Visible());
            Press(focused(), Qt::Key_Up);
            if (!stillThere) {
                // reset runs the destructor before emplace runs the start-up again with 4.69, so
                // the fact turns false while the picker is still open.
                version.reset();
                version.emplace(TGridFileVersion{GridVersionSignature, (4u << 16) | 69u, 0});
            }
            // Leaving for cell 2,3 ends the edit: it stores the stepped value only while the fact
            // still holds.
            Simulate::Click(grid, Middle(2, 3));
            Flush();
            EXPECT_FALSE(picker->Visible());
            // The cell keeps its text exactly when the fact was gone.
            EXPECT_EQ(grid->Cells(1, 1) == QString::fromLatin1(k.Cell), !stillThere);
        }
    }
}

} // namespace

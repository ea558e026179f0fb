// The grid's combo editor driven through keys, the wheel, list picks and
// typing on a shown column grid. The harness opens the combo over a cell the
// through the grid's show step (list, text, preselection, shown, focused),
// counts what the edit stores, and records the combo's notifications to the
// grid without acting on them, so that what is checked here is the combo's
// own part of each event sequence.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/editors/ZvGridCombo.h"

#include "platform/Forms.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests the grid's combo editor and a standalone labelled combo. THarnessGrid catches each
// WM_COMMAND that comes from the combo's window, records the notification code with the combo's
// index and text at that moment, and does not pass it on. It also logs every store before handing
// it to the base grid. The TComboEditor fixture fills column 2 of a 4x6 grid and wires the grid's
// events into vectors. Open then rebuilds the list and shows the editor, so each test drives keys,
// the wheel or list picks and compares the recorded sequences.
struct TNotification {
    WORD Code;
    int ItemIndex;
    String Text;
    // The defaulted equality lets whole vectors of records be compared in one EXPECT_EQ, order
    // included.
    bool operator==(const TNotification&) const = default;
};

class THarnessGrid : public TZvColumnGrid {
public:
    using TZvColumnGrid::TZvColumnGrid;

    std::vector<TNotification> Notifications;
    // Every value the edit stores, through the grid's one store path, as "column,row=text".
    std::vector<String> Writes;
    // Only the OnCellValidate handlers that the tests install raise this count.
    int Validations = 0;

    void StoreEditorText(int ACol, int ARow, const String& Value) override
    {
        // Column 2, row 1 and "Device" give "2,1=Device"; the prefix check on the moved-to cell
        // relies on this shape.
        Writes.push_back(QStringLiteral("%1,%2=%3").arg(ACol).arg(ARow).arg(Value));
        // Forwards the value so the cell really changes and GetCellEx sees the stored text.
        TZvColumnGrid::StoreEditorText(ACol, ARow, Value);
    }

protected:
    void WndProc(TMessage& Message) override
    {
        // The handle check keeps commands from other child controls; the high word of WParam holds
        // the notification code, as in Win32.
        if (Message.Msg == WM_COMMAND && ComboEditor() &&
            Message.LParam == reinterpret_cast<LPARAM>(ComboEditor()->Handle())) {
            // ItemIndex and Text are read when the message arrives, so a record shows the combo's
            // state after the change it announces.
            Notifications.push_back({HiWord(Message.WParam), ComboEditor()->ItemIndex(), ComboEditor()->Text()});
            // Returning without calling the base means the grid never handles these notifications.
            return;
        }
        TZvColumnGrid::WndProc(Message);
    }
};

// Holds the arguments of OnComboChange: sender, column, row, entry index and text.
struct TComboEvent {
    TObject* Sender;
    int Col, Row, Index;
    String Text;
    bool operator==(const TComboEvent&) const = default;
};

struct TComboEditor : BareGridOnForm<THarnessGrid> {
    TGridCombo* combo = nullptr;
    std::vector<TComboEvent> comboChanges;
    std::vector<TObject*> objects;
    std::vector<TObject*> keySenders;
    // Open attaches deviceTag to the first entry and sensorTag to the second, and later entries
    // get null, so OnComboObjectChange can be checked by address.
    TObject deviceTag, sensorTag;

    void SetUp() override
    {
        PlaceGrid({640, 400}, {600, 360});
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // The + adds goEditing to the current options instead of replacing them.
        grid->SetOptions(grid->Options() + TGridOptions{TGridOption::goEditing});
        for (int r = 1; r < 6; ++r) grid->SetCellEx(2, r, "Sensor");
        // This runs after the loop, so row 2 ends with a text that no entry matches by exact case.
        grid->SetCellEx(2, 2, "device");   // a lower-case value read from a file: not in the list
        combo = grid->ComboEditor();
        grid->OnComboChange = [this](TObject* s, int c, int r, int i, const String& t) {
            comboChanges.push_back({s, c, r, i, t});
        };
        grid->OnComboObjectChange = [this](TObject*, int, int, int, const String&, TObject* o) { objects.push_back(o); };
        grid->OnKeyPress = [this](TObject* s, QChar&) { keySenders.push_back(s); };
        form->Show();
        grid->SetFocus();
    }

    // Opens the combo over a cell through the grid's show step (the list, the
    // cell's text, the first entry when a list-only combo cannot show the
    // text, shown, focused), so that its edit ends through the grid's own end.
    void Open(int col, int row, TComboBoxStyle style, const QStringList& items = {"Device", "Sensor", "Actor"})
    {
        // Cancels any edit left open by an earlier Open, so switching cells stores nothing from
        // it.
        if (grid->EditSession().InEditMode()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
        // Only csDropDownList maps to edComboList; any other style gets edComboEdit.
        const TEditorType kind =
            style == TComboBoxStyle::csDropDownList ? TEditorType::edComboList : TEditorType::edComboEdit;
        grid->OnGetEditorType = [col, kind](TObject*, int c, int, TEditorType& e) {
            // Other columns keep whatever editor type the grid passed in.
            if (c == col) e = kind;
        };
        grid->OnGetEditorProp = [this, items](TObject*, int, int, TObject*) {
            // The list is cleared and rebuilt on every show, so each opening starts from the same
            // entries.
            combo->Items()->Clear();
            combo->Items()->AddObject(items.value(0), &deviceTag);
            for (int i = 1; i < items.size(); ++i) combo->Items()->AddObject(items[i], i == 1 ? &sensorTag : nullptr);
        };
        grid->GotoCell(col, row);
        grid->SetFocus();
        grid->ShowInplaceEdit();
        // An ASSERT failing here only returns from Open; the failure is still recorded for the
        // test.
        ASSERT_TRUE(combo->Visible());
        ASSERT_EQ(combo->Style(), style);
        // Clears the records so events caused by the opening itself do not count in the checks.
        comboChanges.clear();
        objects.clear();
        grid->Notifications.clear();
    }
};

}  // namespace

TEST(TGridComboControl, BelongsToAGridAndKeepsItsButtonWidthInRange)
{
    TForm form(nullptr);
    // A combo whose owner is not a grid throws on construction.
    EXPECT_THROW(TGridCombo{&form}, Exception);

    TZvStringGrid grid(&form);
    TGridCombo* combo = grid.ComboEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Grid(), &grid);
    EXPECT_TRUE(combo->WorkMode);
    EXPECT_EQ(combo->ButtonWidth(), 16);
    combo->SetButtonWidth(40);
    // Out-of-range widths are rejected, not clamped: 40 and 13 both leave the default 16, while 32
    // is taken.
    EXPECT_EQ(combo->ButtonWidth(), 16);
    combo->SetButtonWidth(13);
    EXPECT_EQ(combo->ButtonWidth(), 16);
    combo->SetButtonWidth(32);
    EXPECT_EQ(combo->ButtonWidth(), 32);
}

TEST_F(TComboEditor, ListOnlyPicksByArrowTypeAheadAndListClick)
{
    Open(2, 1, TComboBoxStyle::csDropDownList);
    // The cell text "Sensor" matches entry 1, so the show step selects it without counting as a
    // user change.
    ASSERT_EQ(combo->ItemIndex(), 1);
    EXPECT_FALSE(combo->UserChangedSelection());

    // Down steps the list while the grid lets the combo have the arrows.
    Simulate::Key(combo, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_TRUE(combo->UserChangedSelection());
    EXPECT_EQ(grid->Notifications, (std::vector<TNotification>{{CBN_SELCHANGE, 2, "Actor"}}));
    // The row stays 1 because the combo took the arrow instead of the grid.
    EXPECT_EQ(grid->Row(), 1);

    // Typing "d" picks "Device": reported to the grid as a selection change,
    // which the grid turns into OnComboChange, and once more by the key press.
    grid->Notifications.clear();
    Simulate::Key(combo, Qt::Key_D, Qt::NoModifier, "d");
    // Type-ahead on "d" finds "Device", the only entry starting with that letter.
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(grid->Notifications, (std::vector<TNotification>{{CBN_SELCHANGE, 0, "Device"}}));
    EXPECT_EQ(comboChanges, (std::vector<TComboEvent>{{grid, 2, 1, 0, "Device"}}));
    EXPECT_EQ(objects, (std::vector<TObject*>{&deviceTag}));
    comboChanges.clear();
    objects.clear();
    // The grid's OnKeyPress hears the key with the combo as Sender.
    EXPECT_EQ(keySenders, (std::vector<TObject*>{combo}));

    // A pick from the opened list.
    grid->Notifications.clear();
    combo->SetDroppedDown(true);
    combo->UserSelect(1);
    combo->SetDroppedDown(false);
    EXPECT_EQ(combo->Text(), String("Sensor"));
    const std::vector<TNotification> expected{
        {CBN_DROPDOWN, 0, "Device"}, {CBN_SELCHANGE, 1, "Sensor"}, {CBN_CLOSEUP, 1, "Sensor"}};
    EXPECT_EQ(grid->Notifications, expected);
}

TEST_F(TComboEditor, WheelStepsWithinTheListAndReportsEveryStep)
{
    Open(2, 1, TComboBoxStyle::csDropDownList);
    std::vector<std::pair<int, String>> edits;
    grid->OnEditChange = [&](TObject*, int c, int, const String& t) { edits.emplace_back(c, t); };

    struct Step {
        int delta;
        int index;
    };
    // Towards the user goes down; the ends hold and still report.
    for (const Step s : {Step{-120, 2}, Step{-120, 2}, Step{120, 1}, Step{120, 0}, Step{120, 0}}) {
        EXPECT_NE(combo->Perform(WM_MOUSEWHEEL, MakeWParam(0, s.delta), 0), 0);
        EXPECT_EQ(combo->ItemIndex(), s.index) << s.delta;
    }
    ASSERT_EQ(comboChanges.size(), 5u);
    EXPECT_EQ(comboChanges[1], (TComboEvent{grid, 2, 1, 2, "Actor"}));
    EXPECT_EQ(comboChanges[4], (TComboEvent{grid, 2, 1, 0, "Device"}));
    EXPECT_EQ(objects.back(), &deviceTag);
    // OnEditChange also fires once per notch, including the notches that hit an end.
    EXPECT_EQ(edits.size(), 5u);
    EXPECT_EQ(edits.front(), std::make_pair(2, String("Actor")));
    EXPECT_TRUE(combo->UserChangedSelection());

    // An empty list takes the wheel and reports nothing.
    comboChanges.clear();
    combo->Items()->Clear();
    // A nonzero result means the combo consumed the wheel message even with nothing to step.
    EXPECT_NE(combo->Perform(WM_MOUSEWHEEL, MakeWParam(0, -120), 0), 0);
    EXPECT_TRUE(comboChanges.empty());
}

TEST_F(TComboEditor, EscapeOnAnUnlistedCellTextRestoresItExactlyAndStoresNothing)
{
    grid->OnCellValidate = [this](TObject*, int, int, String&, bool&) { ++grid->Validations; };
    // Row 2 holds "device", so the list-only combo can only preselect the first entry.
    Open(2, 2, TComboBoxStyle::csDropDownList);
    // The preselection of the first entry stays as the combo shows it.
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_FALSE(combo->UserChangedSelection());

    Simulate::Key(combo, Qt::Key_Down);
    ASSERT_EQ(combo->ItemIndex(), 1);
    Simulate::Key(combo, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    EXPECT_FALSE(combo->Visible());
    EXPECT_FALSE(grid->EditSession().InEditMode());
    // Escape leaves the original lower-case text in the cell, not the preselected "Device" and not
    // "Sensor".
    EXPECT_EQ(grid->GetCellEx(2, 2), String("device"));
    EXPECT_TRUE(grid->Writes.empty());
    EXPECT_EQ(grid->Validations, 0);

    // A listed text is selected again.
    Open(2, 3, TComboBoxStyle::csDropDownList);
    Simulate::Key(combo, Qt::Key_Up);
    Simulate::Key(combo, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
    // After Up picked Device, Escape puts the selection back on Sensor, the entry that matches the
    // cell.
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(grid->GetCellEx(2, 3), String("Sensor"));
    // The next opening starts a new edit.
    Open(2, 4, TComboBoxStyle::csDropDownList);
    // Reopening resets the user-change flag from the previous edit.
    EXPECT_FALSE(combo->UserChangedSelection());
}

TEST_F(TComboEditor, EnterValidatesAndARefusalKeepsTheComboOnTheCell)
{
    grid->Navigation()->SetAdvanceOnEnter(true);
    grid->Navigation()->SetAdvanceAutoEdit(false);
    int refusals = 0;
    grid->OnCellValidate = [&](TObject*, int, int, String& value, bool& valid) {
        if (value == "Actor") {
            ++refusals;
            // The refusal replaces "Actor" with "Sensor", and the combo then shows that
            // replacement.
            value = "Sensor";
            valid = false;
        }
    };
    Open(2, 1, TComboBoxStyle::csDropDownList);
    Simulate::Key(combo, Qt::Key_Down);   // Actor: refused, the replacement shows
    Simulate::Key(combo, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(combo->Text(), String("Sensor"));
    EXPECT_EQ(grid->Row(), 1) << "a refused text does not advance";
    EXPECT_EQ(grid->Col(), 2);

    Simulate::Key(combo, Qt::Key_Up);   // Device: accepted, stored and moved on
    Simulate::Key(combo, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->GetCellEx(2, 1), String("Device"));
    // Only checks that the cursor left (2,1); the exact target depends on the navigation settings.
    EXPECT_NE(std::make_pair(grid->Col(), grid->Row()), std::make_pair(2, 1));
    EXPECT_EQ(keySenders.size(), 2u) << "each Enter reaches the grid's OnKeyPress";
}

TEST_F(TComboEditor, ArrowsGoToTheGridWhenItDoesNotLendThemToTheCombo)
{
    // With this off, Up and Down move the grid's cursor instead of stepping the combo's list.
    grid->Navigation()->SetComboGetUpDown(false);
    Open(2, 1, TComboBoxStyle::csDropDown);
    Simulate::Key(combo, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    // The list keeps index 1 because the key only moved the grid.
    EXPECT_EQ(combo->ItemIndex(), 1) << "the closed list did not step";
    for (const String& w : grid->Writes) EXPECT_FALSE(w.startsWith(QStringLiteral("2,2="))) << "nothing is written into the cell moved to";
    EXPECT_TRUE(grid->Notifications.empty());

    // A list-only combo on a text outside its list only leaves: its preselected entry is no pick.
    Open(2, 2, TComboBoxStyle::csDropDownList);
    ASSERT_EQ(combo->ItemIndex(), 0);
    grid->Writes.clear();
    // Leaving by Up must not store the preselected "Device" over the unlisted "device".
    Simulate::Key(combo, Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->GetCellEx(2, 2), String("device"));
    EXPECT_TRUE(grid->Writes.empty());
}

TEST_F(TComboEditor, TypingIntoAnEditableComboReportsTheTypedTextWithoutAnEntry)
{
    std::vector<std::pair<int, String>> edits;
    grid->OnEditChange = [&](TObject*, int c, int, const String& t) { edits.emplace_back(c, t); };
    Open(2, 1, TComboBoxStyle::csDropDown);
    ASSERT_EQ(combo->ItemIndex(), 1);
    combo->SelectAll();
    Simulate::Type(combo, "Dev");
    const std::vector<TNotification> typed{
        {CBN_EDITCHANGE, -1, "D"}, {CBN_EDITCHANGE, -1, "De"}, {CBN_EDITCHANGE, -1, "Dev"}};
    EXPECT_EQ(grid->Notifications, typed);
    // Typing a listed text in full still reports no entry.
    grid->Notifications.clear();
    Simulate::Type(combo, "ice");
    ASSERT_FALSE(grid->Notifications.empty());
    // Even when the text matches an entry in full, the edit change still reports no entry.
    EXPECT_EQ(grid->Notifications.back(), (TNotification{CBN_EDITCHANGE, -1, "Device"}));
    EXPECT_EQ(edits.back(), std::make_pair(2, String("Device")));
    EXPECT_TRUE(comboChanges.empty()) << "the key press reports picks of list-only combos only";
    // Six keys were typed, D, e, v, i, c and e, and OnKeyPress heard each one.
    EXPECT_EQ(keySenders.size(), 6u);
    for (TObject* s : keySenders) EXPECT_EQ(s, combo);

    Simulate::Key(combo, Qt::Key_Return, Qt::NoModifier, "\r");
    // Enter stores the typed text as it is.
    EXPECT_EQ(grid->GetCellEx(2, 1), String("Device"));
}

TEST_F(TComboEditor, LookupCompletesFromTheListThenFromLookupItemsButNotAfterBackspace)
{
    grid->SetLookup(true);
    grid->LookupItems()->Add("Gateway");
    Open(2, 1, TComboBoxStyle::csDropDown);
    combo->SelectAll();
    Simulate::Type(combo, "se");
    // The typed "se" keeps its case and the rest of "Sensor" is filled in, giving "sensor".
    EXPECT_EQ(combo->Text(), String("sensor"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->SelStart(), 2);
    // The selection covers the four filled-in characters, so the next keystroke replaces them.
    EXPECT_EQ(combo->SelLength(), 4);

    combo->SelectAll();
    Simulate::Type(combo, "G");
    EXPECT_EQ(combo->Text(), String("Gateway"));
    // "Gateway" comes from LookupItems, not from the list, so no entry is selected.
    EXPECT_EQ(combo->ItemIndex(), -1);

    Simulate::Key(combo, Qt::Key_Backspace);
    // Backspace removes the selected completion, leaves the typed "G" and turns WorkMode off.
    EXPECT_FALSE(combo->WorkMode);
    EXPECT_EQ(combo->Text(), String("G"));
}

TEST_F(TComboEditor, LeavingWithLookupHistoryAddsANewNonEmptyText)
{
    grid->SetLookupHistory(true);
    Open(2, 1, TComboBoxStyle::csDropDown);
    combo->SelectAll();
    Simulate::Type(combo, "Relay");
    grid->SetFocus();
    // Leaving the combo appends the new text "Relay" after the three entries, at index 3.
    EXPECT_EQ(combo->Items()->IndexOf("Relay"), 3);

    Open(2, 3, TComboBoxStyle::csDropDown);
    combo->SetText(String());
    grid->SetFocus();
    // An empty text is not added to the list.
    EXPECT_EQ(combo->Items()->Count(), 3);
}

TEST_F(TComboEditor, TwoThousandEntriesOpenWithTheCellsEntryAndSizeTheList)
{
    QStringList many;
    // The names are zero-padded to four digits, from "Object 0000" to "Object 1999", so the cell
    // text matches the last entry.
    for (int i = 0; i < 2000; ++i) many << QStringLiteral("Object %1").arg(i, 4, 10, QChar('0'));
    grid->SetCellEx(2, 1, "Object 1999");
    Open(2, 1, TComboBoxStyle::csDropDownList, many);
    EXPECT_EQ(combo->ItemIndex(), 1999);
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    combo->SetDroppedDown(false);
    // Opening and closing the list without a pick reports no change.
    EXPECT_TRUE(comboChanges.empty());

    combo->SizeDropDownWidth();
    EXPECT_GE(combo->ListWidth(), combo->Width());
    combo->Items()->Clear();
    combo->SizeDropDownWidth();
    // With no entries the list is exactly as wide as the combo.
    EXPECT_EQ(combo->ListWidth(), combo->Width());
    combo->Items()->Add(QString(80, QChar('W')));
    combo->SizeDropDownWidth();
    // An 80-character entry makes the list wider than the combo.
    EXPECT_GT(combo->ListWidth(), combo->Width());
}

TEST_F(TComboEditor, TabWithValidationOnTabsToTheNextCell)
{
    grid->SetOptions(grid->Options() + TGridOptions{TGridOption::goTabs});
    grid->OnCellValidate = [this](TObject*, int, int, String&, bool&) { ++grid->Validations; };
    Open(2, 1, TComboBoxStyle::csDropDownList);
    Simulate::Key(combo, Qt::Key_Up);
    Simulate::Key(combo, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(grid->GetCellEx(2, 1), String("Device"));
    // With goTabs set, Tab stores the pick, validates it once and moves from column 2 to column 3.
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Validations, 1);
}

TEST(TAsgCombo, PlacesItsLabelByPosition)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* combo = new TAsgComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(100, 100, 120, 22);
    combo->SetLabelCaption("Port");
    TLabel* label = combo->ComboLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(combo->LabelCaption(), String("Port"));
    const int tw = label->TextSize().cx;
    const int lh = label->Height();
    struct Case {
        TLabelPosition pos;
        int left, top;
    };
    // The combo spans left 100 to 220 and top 100 to 122, with a 4-pixel gap. For example,
    // lpBottomCenter puts the label at top 126 (122 + 4), and lpRighBottom puts it at left 224
    // (220 + 4) with its bottom on 122.
    const Case cases[] = {
        {TLabelPosition::lpLeftTop, 100 - tw - 4, 100},
        {TLabelPosition::lpLeftCenter, 100 - tw - 4, 100 + (22 - lh) / 2},
        {TLabelPosition::lpTopLeft, 100, 100 - lh - 4},
        {TLabelPosition::lpBottomCenter, 100 + (120 - tw) / 2, 126},
        {TLabelPosition::lpLeftBottomLeft, 96, 122 - lh},
        {TLabelPosition::lpRighBottom, 224, 122 - lh},
    };
    for (const Case& c : cases) {
        combo->SetLabelPosition(c.pos);
        EXPECT_EQ(label->Left(), c.left) << int(c.pos);
        EXPECT_EQ(label->Top(), c.top) << int(c.pos);
    }
    combo->SetVisible(false);
    // The label follows the combo's visibility.
    EXPECT_FALSE(label->Visible());
    combo->SetEnabled(false);
    // The label follows the combo's enabled state.
    EXPECT_FALSE(label->Enabled());
}

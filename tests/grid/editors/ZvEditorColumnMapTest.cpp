// The grid's editors on a column grid whose first column is hidden, so that
// the displayed column the cursor is on and the stored column the text lives
// in differ by one: every editor must read and write the cell under the
// cursor, also when the focus leaves it for another control the way a click
// on a form's OK button takes it. Next to it the faults of opening and
// cancelling an edit: the cell's stored text comes back exactly, the
// column's limits reach the editor, and a typed letter lands where the user
// expects it.

#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridCheckBox.h"
#include "grid/editors/ZvGridCombo.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/grid/editors/EditorTestRegion.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Real columns: 0 hidden, 1 text, 2 list-only combo, 3 editable combo,
// 4 data check box, 5 check-box editor, 6 unit edit. Displayed: 1..6 at 0..5.
constexpr int kHidden = 0, kText = 1, kList = 2, kEdit = 3, kData = 4, kBox = 5, kUnit = 6;

struct EditorColumnMap : GridOnForm<TZvColumnGrid> {
    TButton* ok = nullptr;
    std::vector<String> log;

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({760, 360}, {740, 300});
        grid->SetColCount(7);
        grid->SetRowCount(6);
        grid->SetFixedCols(0);
        for (int c = 0; c < 7; ++c) grid->SetColWidths(c, 100);
        Item(kList)->SetEditor(TEditorType::edComboList);
        Item(kEdit)->SetEditor(TEditorType::edComboEdit);
        Item(kData)->SetEditor(TEditorType::edDataCheckBox);
        Item(kBox)->SetEditor(TEditorType::edCheckBox);
        Item(kUnit)->SetEditor(TEditorType::edUnitEditBtn);
        for (int c : {kList, kEdit})
            for (const char* s : {"ONE", "TWO", "THREE"}) Item(c)->ComboItems()->Add(QString::fromLatin1(s));
        for (int r = 1; r < 6; ++r) {
            grid->SetCellEx(kHidden, r, QStringLiteral("hidden%1").arg(r));
            grid->SetCellEx(kText, r, QStringLiteral("abc"));
            grid->SetCellEx(kList, r, QStringLiteral("TWO"));
            grid->SetCellEx(kEdit, r, QStringLiteral("free"));
            grid->SetCellEx(kData, r, QStringLiteral("N"));
            grid->SetCellEx(kBox, r, QStringLiteral("box%1").arg(r));
            grid->SetCellEx(kUnit, r, QStringLiteral("12mV"));
        }
        grid->HideColumn(kHidden);
        grid->SetOptions(grid->Options() + goEditing);
        ok = new TButton(form.get());
        ok->SetParent(form.get());
        ok->SetBounds(10, 310, 80, 30);
        ok->SetCaption(QStringLiteral("OK"));
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    TGridColumnItem* Item(int i) { return grid->Columns()->Items(i); }
    TInplaceEdit* TextEditor() { return grid->InplaceEditor(); }
    void Settle() { QApplication::processEvents(); }
    // Types as a user does: each key to the control that has the focus then,
    // so the first opens the editor and the rest go into it.
    void TypeIntoFocus(const String& text)
    {
        Simulate::TypeIntoFocus(text);
        Settle();
    }
    void Press(TWinControl* target, int key, const String& text = {})
    {
        Simulate::Key(target, key, Qt::NoModifier, text);
    }
    // A key to whichever control has the focus now.
    void PressFocused(int key, const String& text = {})
    {
        TWinControl* focused = FindControl(QApplication::focusWidget());
        ASSERT_TRUE(focused);
        Simulate::Key(focused, key, Qt::NoModifier, text);
    }
    // Puts the cursor on a cell given by its stored column.
    void GoTo(int realCol, int row)
    {
        grid->GotoCell(grid->DisplColIndex(realCol), row);
        grid->SetFocus();
        Settle();
    }
    // The user leaves the grid for the form's OK button.
    void ClickOk()
    {
        ok->SetFocus();
        Simulate::Click(ok, {40, 15});
        Settle();
    }
    // The unit editor offers "mV" and "V" whenever it opens.
    void OfferUnits()
    {
        grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
            TStringList units;
            units.Add(QStringLiteral("mV"));
            units.Add(QStringLiteral("V"));
            grid->UnitEditBtnEditor()->SetUnits(&units);
        };
    }
    void ExpectOtherColumnsUntouched(int row)
    {
        EXPECT_EQ(grid->GetCellEx(kHidden, row), QStringLiteral("hidden%1").arg(row));
        EXPECT_EQ(grid->Cells(kText, row), "abc");
    }
};

// ---- A hidden column before the edited cell -----------------------------------------------------------------
TEST_F(EditorColumnMap, TextTypedBesideAHiddenColumnSurvivesTheFocusMovingToOk)
{
    GoTo(kText, 2);
    EXPECT_EQ(grid->Col(), 0);
    TypeIntoFocus(QStringLiteral("hello"));
    ASSERT_TRUE(TextEditor() && TextEditor()->Visible());
    ClickOk();
    EXPECT_EQ(grid->Cells(kText, 2), "hello");
    EXPECT_EQ(grid->Cells(kHidden, 2), "hidden2");
    EXPECT_FALSE(TextEditor()->Visible());
}

TEST_F(EditorColumnMap, ComboTextsBesideAHiddenColumnGoIntoTheirOwnCellsOnLeaving)
{
    // The editable combo: typed text.
    GoTo(kEdit, 1);
    Press(grid, Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Text(), "free");
    combo->SelectAll();
    TypeIntoFocus(QStringLiteral("typed"));
    EXPECT_EQ(combo->Text(), "typed");
    ClickOk();
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Cells(kEdit, 1), "typed");
    EXPECT_EQ(grid->Cells(kList, 1), "TWO");
    ExpectOtherColumnsUntouched(1);

    // The list-only combo opens on its own cell's entry and stores a pick there.
    GoTo(kList, 3);
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ItemIndex(), 1);
    Press(combo, Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "THREE");
    ClickOk();
    EXPECT_EQ(grid->Cells(kList, 3), "THREE");
    EXPECT_EQ(grid->Cells(kEdit, 3), "free");
    ExpectOtherColumnsUntouched(3);
}

TEST_F(EditorColumnMap, CheckBoxesBesideAHiddenColumnShowAndToggleTheirOwnCells)
{
    // The data check box toggles the cell under the cursor, not its neighbour.
    GoTo(kData, 2);
    Press(grid, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(grid->Cells(kData, 2), "Y");
    EXPECT_EQ(grid->Cells(kUnit, 2), "12mV");
    EXPECT_EQ(grid->Cells(kEdit, 2), "free");

    // The check-box editor captions its own cell and leaves every cell as it was.
    GoTo(kBox, 4);
    Press(grid, Qt::Key_F2);
    TGridCheckBox* box = grid->CheckBoxEditor();
    ASSERT_TRUE(box->Visible());
    EXPECT_EQ(box->Caption(), "box4");
    ClickOk();
    EXPECT_FALSE(box->Visible());
    EXPECT_EQ(grid->Cells(kBox, 4), "box4");
    EXPECT_EQ(grid->Cells(kData, 4), "N");
    ExpectOtherColumnsUntouched(4);
}

TEST_F(EditorColumnMap, AFixedColumnBehindAHiddenOneCountsAsFixed)
{
    Item(kText)->SetFixed(true);
    EXPECT_TRUE(grid->IsFixed(grid->DisplColIndex(kText), 2));
    EXPECT_FALSE(grid->IsFixed(grid->DisplColIndex(kList), 2));
}

// Every way a text edit ends stores the typed text in the cell under the
// cursor, whichever of its neighbours is hidden.
struct EndingKey {
    const char* name;
    int key;
    const char* text;
};
const EndingKey kEndingKeys[] = {
    {"Enter", Qt::Key_Return, "\r"}, {"Tab", Qt::Key_Tab, "\t"}, {"Down", Qt::Key_Down, ""}, {"Up", Qt::Key_Up, ""}};

TEST_F(EditorColumnMap, TextTypedBesideAHiddenColumnLandsInItsCellWhateverEndsTheEdit)
{
    grid->SetOptions(grid->Options() + goTabs);
    int row = 2;
    for (const EndingKey& k : kEndingKeys) {
        SCOPED_TRACE(k.name);
        GoTo(kText, row);
        TypeIntoFocus(QStringLiteral("hello"));
        ASSERT_TRUE(TextEditor() && TextEditor()->Visible());
        PressFocused(k.key, QString::fromLatin1(k.text));
        Settle();
        EXPECT_EQ(grid->Cells(kText, row), "hello");
        EXPECT_EQ(grid->Cells(kHidden, row), QStringLiteral("hidden%1").arg(row));
        EXPECT_EQ(grid->Cells(kList, row), "TWO");
        ++row;
    }
    // A second hidden column between two shown ones.
    grid->HideColumn(kList);
    GoTo(kText, 1);
    TypeIntoFocus(QStringLiteral("world"));
    PressFocused(Qt::Key_Tab, QStringLiteral("\t"));
    Settle();
    EXPECT_EQ(grid->Cells(kText, 1), "world");
    EXPECT_EQ(grid->Cells(kList, 1), "TWO");
    EXPECT_EQ(grid->Cells(kEdit, 1), "free");
}

// The other editor kinds beside a hidden column: each reads and writes the
// cell under the cursor, whichever key or control ends the edit.
TEST_F(EditorColumnMap, EveryEditorKindBesideAHiddenColumnWritesItsOwnCell)
{
    const DayFirstRegion region;
    grid->SetOptions(grid->Options() + goTabs);
    struct Case {
        const char* name;
        TEditorType kind;
        const char* cell;
        const char* stored;
    };
    const Case kinds[] = {{"spin", TEditorType::edSpinEdit, "41", "42"},
                          {"date", TEditorType::edDateEdit, "10/03/2026", "11/03/2026"},
                          {"time", TEditorType::edTimeEdit, "09:15:00", "10:15:00"},
                          {"date and time", TEditorType::edDateTimeEdit, "10/03/2026 09:15", "11/03/2026 09:15"}};
    const EndingKey endings[] = {kEndingKeys[0], kEndingKeys[1], {"OK", 0, ""}};
    for (const Case& k : kinds) {
        Item(kText)->SetEditor(k.kind);
        int row = 1;
        for (const EndingKey& e : endings) {
            SCOPED_TRACE(std::string(k.name) + " / " + e.name);
            grid->SetCellEx(kText, row, QString::fromLatin1(k.cell));
            GoTo(kText, row);
            Press(grid, Qt::Key_F2);
            ASSERT_TRUE(grid->EditActive());
            PressFocused(Qt::Key_Up);
            Settle();
            if (e.key) PressFocused(e.key, QString::fromLatin1(e.text));
            else ClickOk();
            Settle();
            EXPECT_EQ(grid->Cells(kText, row), QString::fromLatin1(k.stored));
            EXPECT_EQ(grid->Cells(kHidden, row), QStringLiteral("hidden%1").arg(row));
            EXPECT_EQ(grid->Cells(kList, row), "TWO");
            if (grid->EditActive()) PressFocused(Qt::Key_Escape, QStringLiteral("\x1b"));
            Settle();
            ++row;
        }
    }
}

// The row and column events see the moves an edit ends with, once each and
// from the cell the edit was in.
TEST_F(EditorColumnMap, MovesThatEndATextEditAskTheRowAndColumnEvents)
{
    grid->SetOptions(grid->Options() + goTabs);
    grid->Navigation()->SetAdvanceOnEnter(true);
    std::vector<String> asked;
    grid->OnRowChanging = [&](TObject*, int o, int n, bool&) { asked.push_back(QStringLiteral("row %1>%2").arg(o).arg(n)); };
    grid->OnColChanging = [&](TObject*, int o, int n, bool&) { asked.push_back(QStringLiteral("col %1>%2").arg(o).arg(n)); };
    struct Case {
        EndingKey key;
        const char* expected;
    };
    const Case cases[] = {{kEndingKeys[0], "col 0>1"}, {kEndingKeys[1], "col 0>1"}, {kEndingKeys[2], "row 2>3"},
                          {kEndingKeys[3], "row 2>1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.name);
        GoTo(kText, 2);
        TypeIntoFocus(QStringLiteral("q"));
        ASSERT_TRUE(TextEditor()->Visible());
        asked.clear();
        PressFocused(c.key.key, QString::fromLatin1(c.key.text));
        Settle();
        EXPECT_EQ(asked, std::vector<String>{QString::fromLatin1(c.expected)});
        if (TextEditor()->Visible()) PressFocused(Qt::Key_Escape, QStringLiteral("\x1b"));
        Settle();
    }
}

// The grid's own editor handing the focus back is no entering of the grid.
TEST_F(EditorColumnMap, ATextEditEndingHandsTheFocusBackWithoutTheGridsEnter)
{
    grid->SetOptions(grid->Options() + goTabs);
    int entered = 0;
    grid->OnEnter = [&](TObject*) { ++entered; };
    const EndingKey keys[] = {kEndingKeys[0], kEndingKeys[1], kEndingKeys[2], {"Escape", Qt::Key_Escape, "\x1b"}};
    for (const EndingKey& k : keys) {
        SCOPED_TRACE(k.name);
        GoTo(kText, 2);
        TypeIntoFocus(QStringLiteral("z"));
        ASSERT_TRUE(TextEditor()->Visible());
        entered = 0;
        PressFocused(k.key, QString::fromLatin1(k.text));
        Settle();
        // Tab opens the next cell's list at once; the other keys leave the grid focused.
        if (k.key != Qt::Key_Tab) {
            EXPECT_TRUE(grid->Focused());
        }
        EXPECT_EQ(entered, 0);
    }
}

// ---- Cancelling gives back the stored text ---------------------------------------------------------------------
TEST_F(EditorColumnMap, F2ThenEscapeKeepsTheStoredTextWhateverTheCellShows)
{
    grid->OnGetDisplText = [](TObject*, int, int, String& Value) {
        if (!Value.isEmpty()) Value += QStringLiteral("!!");
    };
    grid->SetCellEx(kText, 2, QStringLiteral("a"));
    GoTo(kText, 2);
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(TextEditor()->Visible());
    EXPECT_EQ(grid->OriginalCellValue(), "a");
    Press(TextEditor(), Qt::Key_Escape, QStringLiteral("\x1b"));
    Settle();
    EXPECT_EQ(grid->Cells(kText, 2), "a");
    // Escape reaching the grid itself after the edit put the cache back once more.
    Press(grid, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(grid->Cells(kText, 2), "a");
    EXPECT_EQ(grid->Cells(kHidden, 2), "hidden2");
}

// ---- What reaches the editor -----------------------------------------------------------------------------------
TEST_F(EditorColumnMap, AColumnsEditLengthLimitsTheTextEditor)
{
    Item(kText)->SetEditLength(3);
    GoTo(kText, 1);
    TypeIntoFocus(QStringLiteral("wxyz"));
    ASSERT_TRUE(TextEditor()->Visible());
    EXPECT_EQ(TextEditor()->Text(), "wxy");
    Press(TextEditor(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(grid->Cells(kText, 1), "wxy");

}

// The limit is the edited column's own, not that of the column whose stored
// index the cursor's shown index happens to be, and it follows the cursor.
TEST_F(EditorColumnMap, TheLimitIsTheEditedColumnsOwnBesideAHiddenColumn)
{
    struct Case {
        int hiddenLimit, textLimit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {{1, 0, "wxyz", "wxyz"}, {0, 2, "wxyz", "wx"}, {5, 3, "wxyz", "wxy"}};
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("hidden %1 text %2").arg(c.hiddenLimit).arg(c.textLimit).toStdString());
        Item(kHidden)->SetEditLength(c.hiddenLimit);
        Item(kText)->SetEditLength(c.textLimit);
        GoTo(kText, row);
        TypeIntoFocus(QString::fromLatin1(c.typed));
        ASSERT_TRUE(TextEditor()->Visible());
        EXPECT_EQ(TextEditor()->Text(), QString::fromLatin1(c.expected));
        Press(TextEditor(), Qt::Key_Return, QStringLiteral("\r"));
        Settle();
        EXPECT_EQ(grid->Cells(kText, row), QString::fromLatin1(c.expected));
        ++row;
    }
}

TEST_F(EditorColumnMap, ATypedLetterReplacesOrExtendsTheTextAsEditSelectAllSays)
{
    struct Case {
        int col;
        bool selectAll;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {kText, true, "x", "x"},
        {kText, false, "x", "abcx"},
        {kEdit, true, "k", "k"},
        {kEdit, false, "k", "freek"},
    };
    int row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1 select-all %2").arg(c.col).arg(c.selectAll).toStdString());
        grid->Navigation()->SetEditSelectAll(c.selectAll);
        GoTo(c.col, row);
        TypeIntoFocus(QString::fromLatin1(c.typed));
        if (c.col == kText) {
            ASSERT_TRUE(TextEditor()->Visible());
            EXPECT_EQ(TextEditor()->Text(), QString::fromLatin1(c.expected));
            Press(TextEditor(), Qt::Key_Return, QStringLiteral("\r"));
        } else {
            TGridCombo* combo = grid->ComboEditor();
            ASSERT_TRUE(combo->Visible());
            EXPECT_EQ(combo->Text(), QString::fromLatin1(c.expected));
            Press(combo, Qt::Key_Return, QStringLiteral("\r"));
        }
        Settle();
        EXPECT_EQ(grid->Cells(c.col, row), QString::fromLatin1(c.expected));
        ++row;
    }
}

// ---- The combo editor's look and its end -----------------------------------------------------------------------
// The list takes its widest entry unless the combo has a list width of its
// own, which AutoComboDropSize overrides.
TEST_F(EditorColumnMap, TheComboOpensInTheCellsColourAndSizesItsListToItsWidestEntry)
{
    Item(kEdit)->SetColor(clYellow);
    Item(kEdit)->ComboItems()->Add(QStringLiteral("an entry far wider than the hundred pixels of its column"));
    GoTo(kEdit, 1);
    Press(grid, Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Color(), clYellow);
    const int widest = combo->ListWidth();
    EXPECT_GT(widest, combo->Width());
    Press(combo, Qt::Key_Escape, QStringLiteral("\x1b"));

    combo->SetDropWidth(150);
    GoTo(kEdit, 2);
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ListWidth(), 150);
    Press(combo, Qt::Key_Escape, QStringLiteral("\x1b"));

    grid->Navigation()->SetAutoComboDropSize(true);
    GoTo(kEdit, 3);
    Press(grid, Qt::Key_F2);
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->ListWidth(), widest);
    Press(combo, Qt::Key_Escape, QStringLiteral("\x1b"));
}

TEST_F(EditorColumnMap, EnterEndingAComboOrCheckBoxEditHandsTheFocusBackWithoutTheGridsEnter)
{
    int entered = 0;
    grid->OnEnter = [&](TObject*) { ++entered; };
    GoTo(kEdit, 1);
    Press(grid, Qt::Key_F2);
    TGridCombo* combo = grid->ComboEditor();
    ASSERT_TRUE(combo->Visible());
    combo->SelectAll();
    TypeIntoFocus(QStringLiteral("new"));
    entered = 0;
    Press(combo, Qt::Key_Return, QStringLiteral("\r"));
    Settle();
    EXPECT_FALSE(combo->Visible());
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->Cells(kEdit, 1), "new");
    EXPECT_EQ(entered, 0);

    GoTo(kBox, 1);
    Press(grid, Qt::Key_F2);
    TGridCheckBox* box = grid->CheckBoxEditor();
    ASSERT_TRUE(box->Visible());
    entered = 0;
    Press(box, Qt::Key_Return, QStringLiteral("\r"));
    Settle();
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(entered, 0);
}

// ---- The unit edit ---------------------------------------------------------------------------------------------
TEST_F(EditorColumnMap, AUnitEditSplitsItsCellAndAnUnchangedEditKeepsTheText)
{
    OfferUnits();
    grid->SetCellEx(kUnit, 2, QStringLiteral("3V"));
    grid->SetCellEx(kUnit, 3, QStringLiteral("7"));
    struct Case {
        int row;
        const char* text;
        const char* unit;
        const char* stored;
    };
    // Opened twice over, so that the unit of the edit before cannot linger.
    const Case cases[] = {{1, "12", "mV", "12mV"}, {2, "3", "V", "3V"}, {3, "7", "", "7"}, {1, "12", "mV", "12mV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GoTo(kUnit, c.row);
        Press(grid, Qt::Key_F2);
        TGridUnitEditBtn* unit = grid->UnitEditBtnEditor();
        ASSERT_TRUE(unit->Visible());
        EXPECT_EQ(unit->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(unit->UnitID(), QString::fromLatin1(c.unit));
        ClickOk();
        EXPECT_FALSE(unit->Visible());
        EXPECT_EQ(grid->Cells(kUnit, c.row), QString::fromLatin1(c.stored));
    }
}

// Choosing another unit in the open editor tells the grid's handler where:
// the displayed column the cursor is on, the row and the unit chosen.
TEST_F(EditorColumnMap, AChosenUnitIsToldWithTheDisplayedCellAndTheUnit)
{
    OfferUnits();
    struct Told {
        TObject* sender;
        int col, row;
        String unit;
    };
    std::vector<Told> told;
    grid->OnUnitChanged = [&](TObject* s, int c, int r, const String& u) { told.push_back({s, c, r, u}); };
    GoTo(kUnit, 4);
    Press(grid, Qt::Key_F2);
    TGridUnitEditBtn* unit = grid->UnitEditBtnEditor();
    ASSERT_TRUE(unit->Visible());
    unit->Perform(WM_COMMAND, 1, 0);   // the unit already shown: nothing to tell
    EXPECT_TRUE(told.empty());
    unit->Perform(WM_COMMAND, 2, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].sender, grid);
    EXPECT_EQ(told[0].col, grid->DisplColIndex(kUnit));
    EXPECT_EQ(told[0].col, kUnit - 1) << "the hidden column before it does not count";
    EXPECT_EQ(told[0].row, 4);
    EXPECT_EQ(told[0].unit, QStringLiteral("V"));
    ClickOk();
    EXPECT_EQ(grid->Cells(kUnit, 4), QStringLiteral("12V"));
}

} // namespace

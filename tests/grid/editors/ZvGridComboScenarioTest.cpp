// The combo editor and the data check box of a column grid driven as a user
// drives them: Qt key, mouse and wheel events sent to the grid, to the combo
// and to its opened list, with the grid's events logged in order. A hidden
// column sits before the combo columns, so that real and displayed columns
// differ in what the events report.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/editors/ZvGridCombo.h"

#include "platform/Forms.h"

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Real columns: 0 name (text), 1 hidden, 2 list-only combo, 3 editable
// combo, 4 data check box. Shown: 0, 2, 3, 4 at displayed 0 to 3.
constexpr int kList = 2, kEdit = 3, kCheck = 4;

struct ComboScenario : GridOnForm<TZvColumnGrid> {
    TGridCombo* combo = nullptr;
    std::vector<String> log;

    // A control below the grid for the focus to move to.
    TEdit* AddOtherControl()
    {
        auto* other = new TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(0, 302, 100, 16);
        return other;
    }

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({520, 320}, {500, 300});
        grid->SetColCount(5);
        grid->SetRowCount(40);
        grid->SetFixedCols(0);
        for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 100);
        Item(kList)->SetEditor(TEditorType::edComboList);
        Item(kEdit)->SetEditor(TEditorType::edComboEdit);
        Item(kCheck)->SetEditor(TEditorType::edDataCheckBox);
        for (int c : {kList, kEdit})
            for (const char* s : {"ONE", "TWO", "THREE"}) Item(c)->ComboItems()->Add(QString::fromLatin1(s));
        for (int r = 1; r < 40; ++r) {
            grid->SetCellEx(0, r, QStringLiteral("name%1").arg(r));
            grid->SetCellEx(kList, r, QStringLiteral("TWO"));
            grid->SetCellEx(kEdit, r, QStringLiteral("free"));
            grid->SetCellEx(kCheck, r, QStringLiteral("N"));
        }
        grid->HideColumn(1);
        grid->SetOptions(grid->Options() + goEditing);
        grid->OnComboChange = [this](TObject*, int c, int r, int i, const String& s) {
            log.push_back(QStringLiteral("ComboChange c%1 r%2 i%3 %4").arg(c).arg(r).arg(i).arg(s));
        };
        grid->OnEditCellDone = [this](TObject*, int c, int r) {
            log.push_back(QStringLiteral("EditCellDone c%1 r%2").arg(c).arg(r));
        };
        grid->OnCellsChanged = [this](TObject*, TRect R) {
            log.push_back(QStringLiteral("CellsChanged %1,%2").arg(R.Left).arg(R.Top));
        };
        form->Show();
        combo = grid->ComboEditor();
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    TGridColumnItem* Item(int i) { return grid->Columns()->Items(i); }
    QComboBox* Widget() { return static_cast<QComboBox*>(combo->Handle()); }
    // Opens the editor of a cell (real column) with F2 on the grid; the log
    // then holds what the opening fired.
    void OpenWithF2(int realCol, int row)
    {
        grid->GotoCell(grid->DisplColIndex(realCol), row);
        grid->SetFocus();
        Settle();
        log.clear();
        Simulate::Key(grid, Qt::Key_F2);
        ASSERT_TRUE(combo->Visible());
    }
    void Settle() { QApplication::processEvents(); }
    void Expect(const std::vector<String>& expected)
    {
        Settle();
        EXPECT_EQ(log, expected);
        log.clear();
    }
    // Clicks an entry of the opened list.
    void ClickEntry(int index)
    {
        QAbstractItemView* view = Widget()->view();
        ASSERT_TRUE(view->isVisible());
        const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    TPoint CellCentre(int realCol, int row)
    {
        const TRect r = grid->CellRect(grid->DisplColIndex(realCol), row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

// Qt's opened list ignores a release within the double-click time of the
// press that opened it; a user's pick comes later than that.
struct NoDoubleClickTime {
    const int saved = QApplication::doubleClickInterval();
    NoDoubleClickTime() { QApplication::setDoubleClickInterval(0); }
    ~NoDoubleClickTime() { QApplication::setDoubleClickInterval(saved); }
};

}  // namespace

TEST_F(ComboScenario, AListOnlyComboReportsEachPickByKeyClickOrWheelAndEnterEndsTheEdit)
{
    // Keys: an arrow steps, a letter jumps to the entry it begins.
    OpenWithF2(kList, 1);
    Expect({});
    QTest::keyClick(Widget(), Qt::Key_Down);
    Expect({"ComboChange c2 r1 i2 THREE"});
    // A letter's pick is reported by the selection change and by the key press.
    QTest::keyClick(Widget(), Qt::Key_O);
    Expect({"ComboChange c2 r1 i0 ONE", "ComboChange c2 r1 i0 ONE"});
    QTest::keyClick(Widget(), Qt::Key_Return);
    Expect({"CellsChanged 2,1", "EditCellDone c2 r1"});
    EXPECT_EQ(grid->GetCellEx(kList, 1), "ONE");
    EXPECT_FALSE(combo->Visible());

    // A click on the combo opens its list, a click on an entry picks it and
    // closes the list; the editor stays open until Enter.
    NoDoubleClickTime instantly;
    OpenWithF2(kList, 2);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(combo->Width() - 8, combo->Height() / 2));
    Settle();
    ASSERT_TRUE(combo->DroppedDown());
    Expect({});
    ClickEntry(0);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_TRUE(combo->Visible());
    Expect({"ComboChange c2 r2 i0 ONE"});
    QTest::keyClick(Widget(), Qt::Key_Return);
    Expect({"CellsChanged 2,2", "EditCellDone c2 r2"});
    EXPECT_EQ(grid->GetCellEx(kList, 2), "ONE");

    // The wheel over the combo steps it; Escape then stores nothing.
    OpenWithF2(kList, 3);
    Simulate::Wheel(combo, {10, combo->Height() / 2}, -120);
    EXPECT_EQ(combo->ItemIndex(), 2);
    Expect({"ComboChange c2 r3 i2 THREE"});
    QTest::keyClick(Widget(), Qt::Key_Escape);
    Expect({"EditCellDone c2 r3"});
    EXPECT_EQ(grid->GetCellEx(kList, 3), "TWO");
}

// A letter typed on an empty list-only cell opens the combo on the entry the
// letter begins, also the first entry, which the opening shows anyway: the
// entry shown is the user's pick, whatever key, click or focus move ends the
// edit. A letter no entry begins leaves the entry shown, which is kept as
// Enter keeps it.
TEST_F(ComboScenario, ATypedPickIsStoredWhateverEndsTheEdit)
{
    TEdit* other = AddOtherControl();
    const struct {
        const char* Name;
        std::function<void(int Row)> End;
    } endings[] = {
        {"Right", [this](int) { Simulate::Key(combo, Qt::Key_Right); }},
        {"Left", [this](int) { Simulate::Key(combo, Qt::Key_Left); }},
        {"Enter", [this](int) { Simulate::Key(combo, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")); }},
        {"Tab", [](int) { Simulate::TypeIntoFocus(QStringLiteral("\t")); }},
        {"click on another cell", [this](int row) { Simulate::Click(grid, CellCentre(0, row)); }},
        {"another control focused", [other](int) { other->SetFocus(); }},
    };
    const struct {
        const char* Letter;
        const char* Stored;
    } letters[] = {{"O", "ONE"}, {"o", "ONE"}, {"T", "TWO"}, {"x", "ONE"}};
    // Each letter starts a search of its own, as a user's on another cell does.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(0);
    int row = 1;
    for (const auto& e : endings)
        for (const auto& l : letters) {
            SCOPED_TRACE(std::string(e.Name) + " after " + l.Letter);
            grid->SetCellEx(kList, row, String());
            grid->GotoCell(grid->DisplColIndex(kList), row);
            grid->SetFocus();
            Settle();
            QTest::qWait(2);
            Simulate::TypeIntoFocus(QString::fromLatin1(l.Letter));
            Settle();
            ASSERT_TRUE(combo->Visible());
            EXPECT_EQ(combo->Text(), QString::fromLatin1(l.Stored));
            e.End(row);
            Settle();
            EXPECT_FALSE(combo->Visible());
            EXPECT_EQ(grid->GetCellEx(kList, row), QString::fromLatin1(l.Stored));
            ++row;
        }
    QApplication::setKeyboardInputInterval(interval);
    // Only opening on the empty cell and leaving it picks nothing.
    grid->SetCellEx(kList, row, String());
    OpenWithF2(kList, row);
    Simulate::Key(combo, Qt::Key_Right);
    Settle();
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->GetCellEx(kList, row), String());
}

TEST_F(ComboScenario, TypingIntoAnEditableComboReportsTheTextWithTheRealThenTheDisplayedColumn)
{
    OpenWithF2(kEdit, 4);
    Expect({});
    QTest::keyClick(Widget(), Qt::Key_End);
    QTest::keyClicks(Widget()->lineEdit(), "Xy");
    Expect({"ComboChange c3 r4 i-1 freeX", "ComboChange c2 r4 i-1 freeX", "ComboChange c3 r4 i-1 freeXy",
            "ComboChange c2 r4 i-1 freeXy"});
    QTest::keyClick(Widget(), Qt::Key_Return);
    Expect({"CellsChanged 3,4", "EditCellDone c3 r4"});
    EXPECT_EQ(grid->GetCellEx(kEdit, 4), "freeXy");
}

TEST_F(ComboScenario, ACellTextThatDiffersFromAnEntryOnlyInCaseIsNoEntry)
{
    grid->SetCellEx(kList, 6, QStringLiteral("two"));
    grid->SetCellEx(kEdit, 6, QStringLiteral("two"));

    // List-only: opens on the first entry, as for any unlisted text.
    OpenWithF2(kList, 6);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Expect({"ComboChange c2 r6 i0 ONE"});
    // Escape, before or after choosing, leaves exactly the old text and stores nothing.
    QTest::keyClick(Widget(), Qt::Key_Escape);
    Expect({"EditCellDone c2 r6"});
    EXPECT_EQ(grid->GetCellEx(kList, 6), "two");
    OpenWithF2(kList, 6);
    QTest::keyClick(Widget(), Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "TWO");
    log.clear();
    QTest::keyClick(Widget(), Qt::Key_Escape);
    Expect({"EditCellDone c2 r6"});
    EXPECT_EQ(grid->GetCellEx(kList, 6), "two");
    // Choosing the preselected first entry is a pick like any other.
    OpenWithF2(kList, 6);
    QTest::keyClick(Widget(), Qt::Key_Down);
    QTest::keyClick(Widget(), Qt::Key_Up);
    log.clear();
    QTest::keyClick(Widget(), Qt::Key_Return);
    Expect({"CellsChanged 2,6", "EditCellDone c2 r6"});
    EXPECT_EQ(grid->GetCellEx(kList, 6), "ONE");

    // Editable: the text stays as typed, also when Enter ends the edit.
    OpenWithF2(kEdit, 6);
    EXPECT_EQ(combo->Text(), "two");
    QTest::keyClick(Widget(), Qt::Key_Return);
    Expect({"EditCellDone c3 r6"});
    EXPECT_EQ(grid->GetCellEx(kEdit, 6), "two");
}

TEST_F(ComboScenario, ATwoThousandEntryListOpensWithAllEntriesOnOneClick)
{
    grid->MouseActions()->SetDirectEdit(true);
    grid->MouseActions()->SetDirectComboDrop(true);
    grid->OnGetEditorType = [this](TObject*, int c, int, TEditorType& e) {
        if (c != kList) return;
        grid->ClearComboString();
        for (int i = 0; i < 2000; ++i) grid->AddComboString(QStringLiteral("Object %1").arg(i, 4, 10, QChar('0')));
        e = TEditorType::edComboList;
    };
    grid->SetCellEx(kList, 7, QStringLiteral("Object 1500"));
    Simulate::Click(grid, CellCentre(kList, 7));
    ASSERT_TRUE(combo->Visible());
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(Widget()->count(), 2000);
    EXPECT_EQ(Widget()->currentIndex(), 1500);
    EXPECT_EQ(Widget()->currentText(), "Object 1500");
    EXPECT_EQ(combo->ItemIndex(), 1500);
    combo->SetDroppedDown(false);
}

TEST_F(ComboScenario, ScrollingTheGridEndsAnOpenComboAndStoresItsPickInItsOwnCell)
{
    // The scroll bar: the view moves, the current cell stays and takes the pick.
    OpenWithF2(kList, 5);
    Simulate::Wheel(combo, {10, combo->Height() / 2}, -120);
    Expect({"ComboChange c2 r5 i2 THREE"});
    grid->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->TopRow(), 2);
    Expect({"CellsChanged 2,5", "EditCellDone c2 r5"});
    EXPECT_EQ(grid->GetCellEx(kList, 5), "THREE");

    // The wheel over the grid goes to the focused combo, as the system sends
    // it: the entry steps, the grid stays where it is.
    OpenWithF2(kList, 9);
    QTest::keyClick(Widget(), Qt::Key_Up);
    Expect({"ComboChange c2 r9 i0 ONE"});
    Simulate::Wheel(grid, CellCentre(0, 9), -120);
    EXPECT_TRUE(combo->Visible());
    EXPECT_EQ(grid->Row(), 9);
    Expect({"ComboChange c2 r9 i1 TWO"});
    // Scrolling the page by its scroll bar ends the edit with the entry shown.
    grid->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_FALSE(combo->Visible());
    EXPECT_EQ(grid->Row(), 9);
    Expect({"EditCellDone c2 r9"});
    EXPECT_EQ(grid->GetCellEx(kList, 9), "TWO");
}


TEST_F(ComboScenario, DirectComboCloseStoresAClickedEntryOnceAndAnEscapedListNothing)
{
    grid->MouseActions()->SetDirectComboClose(true);
    // The pick must not reach the editor again once it is closed.
    grid->OnEditChange = [this](TObject*, int c, int r, const String& s) {
        log.push_back(QStringLiteral("EditChange c%1 r%2 %3").arg(c).arg(r).arg(s));
    };
    NoDoubleClickTime instantly;
    auto openList = [this] {
        QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(combo->Width() - 8, combo->Height() / 2));
        Settle();
        ASSERT_TRUE(combo->DroppedDown());
    };

    // A click on an entry picks it, stores it and ends the edit.
    OpenWithF2(kList, 10);
    openList();
    Expect({});
    ClickEntry(0);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(combo->Visible());
    Expect({"ComboChange c2 r10 i0 ONE", "CellsChanged 2,10", "EditCellDone c2 r10"});
    EXPECT_EQ(grid->GetCellEx(kList, 10), "ONE");

    // The same for an editable combo: the entry's text replaces the typed one.
    OpenWithF2(kEdit, 11);
    openList();
    Expect({});
    ClickEntry(2);
    EXPECT_FALSE(combo->Visible());
    Expect({"ComboChange c3 r11 i2 THREE", "CellsChanged 3,11", "EditCellDone c3 r11"});
    EXPECT_EQ(grid->GetCellEx(kEdit, 11), "THREE");

    // Escape, or a click outside, closes the list without a pick, also after
    // the mouse went over another entry: the edit ends with the cell's entry.
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "click outside");
        OpenWithF2(kList, 12);
        openList();
        QAbstractItemView* view = Widget()->view();
        QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
        Settle();
        if (escape) QTest::keyClick(view, Qt::Key_Escape);
        else QTest::mouseClick(Widget()->view()->window(), Qt::LeftButton, {}, QPoint(-40, -40));
        EXPECT_FALSE(combo->DroppedDown());
        Expect({"ComboChange c2 r12 i1 TWO", "EditCellDone c2 r12"});
        EXPECT_EQ(grid->GetCellEx(kList, 12), "TWO");
        EXPECT_FALSE(combo->Visible());
    }
}

TEST_F(ComboScenario, ARejectedComboTextKeepsTheCursorWhereAClickWouldTakeIt)
{
    grid->OnCellValidate = [](TObject*, int, int, String& value, bool& valid) { valid = value != "bad"; };
    OpenWithF2(kEdit, 4);
    Widget()->lineEdit()->selectAll();
    QTest::keyClicks(Widget()->lineEdit(), "bad");
    Simulate::Click(grid, CellCentre(0, 7));
    Settle();
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->Col(), grid->DisplColIndex(kEdit));
    EXPECT_EQ(grid->GetCellEx(kEdit, 4), "free");
    // An accepted text lets the next click move.
    OpenWithF2(kEdit, 4);
    Widget()->lineEdit()->selectAll();
    QTest::keyClicks(Widget()->lineEdit(), "good");
    Simulate::Click(grid, CellCentre(0, 7));
    Settle();
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->GetCellEx(kEdit, 4), "good");
}


// F4, Alt+Down and Alt+Up open and close the list of either combo, with its
// editor open or on a cell that is only current. None of them moves the
// cursor or ends the edit, and closing keeps the entry the list points at.
TEST_F(ComboScenario, TheListKeysOpenAndCloseEitherComboWhereTheyArePressed)
{
    constexpr auto Alt = Qt::AltModifier;
    constexpr auto None = Qt::NoModifier;
    struct Case {
        const char* Name;
        int Col;
        bool EditorOpen;
        Qt::Key Open;
        Qt::KeyboardModifiers OpenMods;
        Qt::Key Close;
        Qt::KeyboardModifiers CloseMods;
    };
    const Case cases[] = {
        {"list-only, editor open: Alt+Down, Alt+Up", kList, true, Qt::Key_Down, Alt, Qt::Key_Up, Alt},
        {"editable, editor open: Alt+Down, Alt+Up", kEdit, true, Qt::Key_Down, Alt, Qt::Key_Up, Alt},
        {"editable, editor open: Alt+Up, Alt+Down", kEdit, true, Qt::Key_Up, Alt, Qt::Key_Down, Alt},
        {"editable, editor open: F4, F4", kEdit, true, Qt::Key_F4, None, Qt::Key_F4, None},
        {"list-only, cell current: Alt+Down, F4", kList, false, Qt::Key_Down, Alt, Qt::Key_F4, None},
        {"list-only, cell current: Alt+Up, Alt+Up", kList, false, Qt::Key_Up, Alt, Qt::Key_Up, Alt},
        {"editable, cell current: Alt+Down, Alt+Up", kEdit, false, Qt::Key_Down, Alt, Qt::Key_Up, Alt},
        {"editable, cell current: F4, Alt+Down", kEdit, false, Qt::Key_F4, None, Qt::Key_Down, Alt},
    };
    int row = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ++row;
        grid->SetCellEx(c.Col, row, QStringLiteral("TWO"));
        if (c.EditorOpen) {
            OpenWithF2(c.Col, row);
        } else {
            grid->GotoCell(grid->DisplColIndex(c.Col), row);
            grid->SetFocus();
            Settle();
            ASSERT_FALSE(combo->Visible());
        }
        Simulate::Key(c.EditorOpen ? static_cast<TWinControl*>(combo) : grid, c.Open, c.OpenMods);
        Settle();
        ASSERT_TRUE(combo->Visible()) << "the key opened no editor";
        ASSERT_TRUE(combo->DroppedDown()) << "the key opened no list";
        EXPECT_EQ(grid->Row(), row);
        QAbstractItemView* list = Widget()->view();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, c.Close, c.CloseMods);
        Settle();
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_TRUE(combo->Visible()) << "closing the list ends no edit";
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(combo->Text(), "THREE");
        QTest::keyClick(Widget(), Qt::Key_Return);
        Settle();
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(grid->GetCellEx(c.Col, row), "THREE");
        EXPECT_EQ(grid->Row(), row);
    }

    // A list that opens on no entry closes on none: an empty cell stays empty.
    grid->SetCellEx(kEdit, 19, QString());
    OpenWithF2(kEdit, 19);
    Simulate::Key(combo, Qt::Key_Down, Alt);
    Settle();
    ASSERT_TRUE(combo->DroppedDown());
    QTest::keyClick(Widget()->view(), Qt::Key_Up, Alt);
    Settle();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "");
    QTest::keyClick(Widget(), Qt::Key_Return);
    EXPECT_EQ(grid->GetCellEx(kEdit, 19), "");
}

// Tab or Shift+Tab in an open list closes it with the entry it points at and
// then does what it does in the closed combo: with goTabs the edit ends and
// the cursor tabs on; without it the focus goes to the next control. Either
// way the entry is stored, in either kind of combo.
TEST_F(ComboScenario, TabInAnOpenListTakesItsEntryAndMovesOn)
{
    TEdit* other = AddOtherControl();
    const struct {
        const char* Name;
        int Col;
        bool Tabs;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int ColAfter;   // displayed; -1: the focus went to the other control
    } cases[] = {
        {"list-only, goTabs, Tab", kList, true, Qt::Key_Tab, Qt::NoModifier, 2},
        {"list-only, goTabs, Shift+Tab", kList, true, Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"editable, goTabs, Tab", kEdit, true, Qt::Key_Tab, Qt::NoModifier, 3},
        {"list-only, Tab", kList, false, Qt::Key_Tab, Qt::NoModifier, -1},
        {"editable, Tab", kEdit, false, Qt::Key_Tab, Qt::NoModifier, -1},
    };
    int row = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ++row;
        grid->SetOptions(c.Tabs ? grid->Options() + goTabs : grid->Options() - goTabs);
        grid->SetCellEx(c.Col, row, QStringLiteral("TWO"));
        OpenWithF2(c.Col, row);
        Simulate::Key(combo, Qt::Key_F4);
        Settle();
        ASSERT_TRUE(combo->DroppedDown());
        QAbstractItemView* list = Widget()->view();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, c.Key, c.Mods);
        Settle();
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(grid->GetCellEx(c.Col, row), "THREE");
        EXPECT_EQ(grid->Row(), row);
        if (c.ColAfter >= 0) {
            // The cell tabbed to may open its own editor; the edit of this one is over.
            EXPECT_EQ(grid->Col(), c.ColAfter);
            EXPECT_TRUE(!combo->Visible() || grid->EditSession().EditorRealCol() != c.Col);
        } else {
            EXPECT_FALSE(combo->Visible());
            EXPECT_TRUE(other->Focused());
        }
    }
    grid->SetOptions(grid->Options() - goTabs);
}

// The open list-only combo ends an entry too wide for its cell with an
// ellipsis: it shows exactly as the entry cut short with "..." would.
TEST_F(ComboScenario, AnEntryTooWideForTheOpenComboEndsInAnEllipsis)
{
    const String wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW");
    Item(kList)->ComboItems()->Add(wide);
    for (int n = 1; n < wide.size(); ++n) Item(kList)->ComboItems()->Add(wide.left(n) + QChar(0x2026));
    grid->SetCellEx(kList, 5, wide);
    OpenWithF2(kList, 5);
    ASSERT_EQ(combo->Text(), wide);
    auto shot = [this] {
        Settle();
        return Widget()->grab().toImage();
    };
    const QImage shown = shot();
    int same = -1;
    for (int i = 0; i < combo->Items()->Count() && same < 0; ++i) {
        if (!combo->Items()->Strings(i).endsWith(QChar(0x2026))) continue;
        combo->SetItemIndex(i);
        if (shot() == shown) same = i;
    }
    EXPECT_GE(same, 0) << "the wide entry shows as none of its shortened forms";
    QTest::keyClick(Widget(), Qt::Key_Escape);
}

// A list is as wide as its widest entry, so that no entry is cut, and never
// narrower than the combo; a column's own list width still rules.
TEST_F(ComboScenario, AnOpenedListShowsEveryEntryWhole)
{
    for (int c : {kList, kEdit}) {
        Item(c)->ComboItems()->Add(QStringLiteral("Fluorescent Lamp With A Long Name"));
        Item(c)->ComboItems()->Add(QStringLiteral("1 - Switch Up And Down Together"));
    }
    for (int c : {kList, kEdit}) {
        SCOPED_TRACE(c);
        OpenWithF2(c, 8);
        combo->SetDroppedDown(true);
        Settle();
        QAbstractItemView* list = Widget()->view();
        ASSERT_TRUE(list->isVisible());
        EXPECT_GE(list->window()->width(), combo->Width());
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QModelIndex index = list->model()->index(i, 0);
            EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(index).width())
                << index.data().toString().toStdString() << " is cut";
        }
        combo->SetDroppedDown(false);
        QTest::keyClick(Widget(), Qt::Key_Escape);
        Settle();
    }
    // Entries that fit keep the combo's width.
    for (int c : {kList, kEdit}) Item(c)->ComboItems()->Clear();
    Item(kList)->ComboItems()->Add(QStringLiteral("A"));
    OpenWithF2(kList, 9);
    combo->SetDroppedDown(true);
    Settle();
    EXPECT_EQ(combo->ListWidth(), combo->Width());
    combo->SetDroppedDown(false);
}

// A click that opens an editable combo meant a place in its text: the caret
// goes there and typing inserts there, also when the click is the second
// half of a double click. A key typed on the cell opens it with
// that key replacing the text; F2 opens it with the whole text selected.
TEST_F(ComboScenario, TheEditableComboTakesTypingWhereTheUserPutIt)
{
    Simulate::TPointer pointer;
    const int col = grid->DisplColIndex(kEdit);
    const TRect cell = grid->CellRect(col, 5);
    // Finds the grid point over the gap before character `at` of the open combo's text.
    auto pointBefore = [&](int at) {
        QLineEdit* edit = Widget()->lineEdit();
        for (int x = 0; x < edit->width(); ++x)
            if (edit->cursorPositionAt(QPoint(x, edit->height() / 2)) == at) {
                const QPoint p = edit->mapTo(Widget(), QPoint(x + 1, edit->height() / 2));
                return TPoint{combo->Left() + p.x(), combo->Top() + p.y()};
            }
        ADD_FAILURE() << "no place for the caret at " << at;
        return TPoint{};
    };
    struct Case {
        const char* Name;
        int At;  // -1: right of the text, in the empty part of the field
        const char* Stored;
        bool Double = false;  // the two clicks come as a double click
    };
    const Case cases[] = {{"right of the text", -1, "quentaxy"},
                          {"inside the text", 3, "quexynta"},
                          {"before the text", 0, "xyquenta"},
                          {"right of the text, by a double click", -1, "quentaxy", true},
                          {"inside the text, by a double click", 3, "quexynta", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetCellEx(kEdit, 5, QStringLiteral("quenta"));
        TPoint at{cell.Left + 70, (cell.Top + cell.Bottom) / 2};
        if (c.At >= 0) {
            OpenWithF2(kEdit, 5);
            at = pointBefore(c.At);
            QTest::keyClick(Widget(), Qt::Key_Escape);
        }
        grid->GotoCell(grid->DisplColIndex(0), 1);
        pointer.Click(grid, at, 1000);   // the cell becomes current
        ASSERT_FALSE(combo->Visible());
        pointer.Click(grid, at, c.Double ? 20 : 1000);   // and this click opens its editor
        Settle();
        ASSERT_TRUE(combo->Visible());
        EXPECT_EQ(combo->SelLength(), 0);
        Simulate::TypeIntoFocus("xy");
        Simulate::TypeIntoFocus("\r");
        Settle();
        EXPECT_EQ(grid->GetCellEx(kEdit, 5), c.Stored);
    }

    // A key typed on the current cell opens the editor and replaces the text,
    // every typed character kept in order.
    grid->SetCellEx(kEdit, 5, QStringLiteral("quenta"));
    grid->GotoCell(col, 5);
    grid->SetFocus();
    Settle();
    Simulate::TypeIntoFocus("abc");
    Settle();
    ASSERT_TRUE(combo->Visible());
    EXPECT_EQ(combo->Text(), "abc");
    Simulate::TypeIntoFocus("\r");
    Settle();
    EXPECT_EQ(grid->GetCellEx(kEdit, 5), "abc");

    // F2 offers the whole text for replacing.
    OpenWithF2(kEdit, 5);
    EXPECT_EQ(combo->SelLength(), 3);
    Simulate::TypeIntoFocus("de\r");
    Settle();
    EXPECT_EQ(grid->GetCellEx(kEdit, 5), "de");
}

// A refused text keeps the editor on its cell: Enter leaves the refused text
// in the combo, all of it selected for typing over, and the cell its old
// text; the next accepted text is stored and the edit ends.
TEST_F(ComboScenario, ARefusedComboTextKeepsTheEditorOnItsCellWithTheText)
{
    grid->OnCellValidate = [](TObject*, int, int, String& value, bool& valid) { valid = value != "bad"; };
    for (int c : {kEdit, kList}) {
        SCOPED_TRACE(c);
        if (c == kList) Item(kList)->ComboItems()->Add(QStringLiteral("bad"));
        OpenWithF2(c, 4);
        const String before = grid->GetCellEx(c, 4);
        if (c == kEdit) {
            Simulate::TypeIntoFocus("bad");
        } else {
            QTest::keyClick(Widget(), Qt::Key_End);
        }
        ASSERT_EQ(combo->Text(), "bad");
        QTest::keyClick(Widget(), Qt::Key_Return);
        Settle();
        EXPECT_TRUE(combo->Visible()) << "the editor stays on the cell";
        EXPECT_TRUE(combo->Focused()) << "the keys still reach the editor";
        EXPECT_EQ(combo->Text(), "bad");
        if (c == kEdit) { EXPECT_EQ(combo->SelLength(), 3); }
        EXPECT_EQ(grid->Row(), 4);
        EXPECT_EQ(grid->Col(), grid->DisplColIndex(c));
        EXPECT_EQ(grid->GetCellEx(c, 4), before);
        if (c == kEdit) Simulate::TypeIntoFocus("good");
        else QTest::keyClick(Widget(), Qt::Key_Home);
        QTest::keyClick(Widget(), Qt::Key_Return);
        Settle();
        EXPECT_FALSE(combo->Visible());
        EXPECT_EQ(grid->GetCellEx(c, 4), c == kEdit ? "good" : "ONE");
    }
}

// One click opens a list editor and the next, on its arrow, its list, also
// when the two come quickly enough to make a double click and whether the
// button is let go at once or held. Real-timed presses and releases through
// the window system, at several gaps and holds, on both styles.
TEST_F(ComboScenario, TheClickAfterTheOneThatOpenedTheEditorOpensItsListHoweverQuick)
{
    Simulate::TPointer pointer;
    // Short, so that waiting out the quick gaps costs the test little time.
    struct ShortDoubleClickTime {
        const int saved = QApplication::doubleClickInterval();
        ShortDoubleClickTime() { QApplication::setDoubleClickInterval(40); }
        ~ShortDoubleClickTime() { QApplication::setDoubleClickInterval(saved); }
    } shortTime;
    const int interval = QApplication::doubleClickInterval();
    const int gaps[] = {interval / 10, interval / 4, interval / 2, 2 * interval};
    const int holds[] = {0, interval / 8};
    int trial = 0;
    for (int c : {kList, kEdit})
        for (int gap : gaps)
            for (int hold : holds) {
                SCOPED_TRACE(QStringLiteral("column %1, gap %2 ms, hold %3 ms").arg(c).arg(gap).arg(hold).toStdString());
                // Rows in view, each trial on another one than the last.
                const int row = 1 + trial++ % 10;
                const TRect cell = grid->CellRect(grid->DisplColIndex(c), row);
                const TPoint arrow{cell.Right - 8, (cell.Top + cell.Bottom) / 2};
                grid->GotoCell(grid->DisplColIndex(0), row);
                grid->SetFocus();
                pointer.Click(grid, arrow, 1000);   // the cell becomes current
                ASSERT_FALSE(combo->Visible());
                pointer.Click(grid, arrow, 1000);   // the editor opens under the pointer
                ASSERT_TRUE(combo->Visible());
                ASSERT_FALSE(combo->DroppedDown());
                // Qt's own timers of the list run on the clock: the quick gaps are waited for.
                if (gap < interval) QTest::qWait(gap);
                pointer.Press(grid, arrow, gap);
                if (hold) QTest::qWait(hold);
                pointer.Release(grid, arrow, hold);
                Settle();
                EXPECT_TRUE(combo->DroppedDown()) << "the list did not open";
                EXPECT_TRUE(combo->Visible());
                EXPECT_EQ(grid->Row(), row);
                if (combo->DroppedDown()) QTest::keyClick(Widget()->view(), Qt::Key_Escape);
                QTest::keyClick(Widget(), Qt::Key_Escape);
                Settle();
            }
}

// With CursorWalkEditor the caret walking off the editable combo's text
// commits it once and moves on: right onto the check box beside it at once,
// left through the advance rule, which opens the list combo there. A refused
// text keeps the editor where it is.
TEST_F(ComboScenario, TheCaretWalkingOffTheTextCommitsOnceAndMovesOn)
{
    grid->Navigation()->SetCursorWalkEditor(true);
    grid->OnCellValidate = [](TObject*, int, int, String& value, bool& valid) { valid = value != "badfree"; };
    const struct {
        const char* Name;
        int Key;            // the key that walks
        const char* Typed;  // typed at the end (Right) or at the start (Left)
        const char* Stored;
        int ColAfter;       // displayed
        bool ListOpen;      // the list combo's editor opened there
    } cases[] = {
        {"right onto the check box", Qt::Key_Right, "xy", "freexy", 3, false},
        {"left through the advance", Qt::Key_Left, "a", "afree", 1, true},
        {"a refusal stays", Qt::Key_Left, "bad", "free", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        OpenWithF2(kEdit, 5);
        QLineEdit* line = Widget()->lineEdit();
        QTest::keyClick(line, c.Key == Qt::Key_Right ? Qt::Key_End : Qt::Key_Home);
        QTest::keyClicks(line, QString::fromLatin1(c.Typed));
        log.clear();
        if (c.Key == Qt::Key_Left) {
            // The caret reaches the start first: the walk is the next Left.
            for (int i = 0; i < int(qstrlen(c.Typed)) - 1; ++i) QTest::keyClick(line, Qt::Key_Left);
        }
        QTest::keyClick(line, Qt::Key(c.Key));
        Settle();
        EXPECT_EQ(grid->GetCellEx(kEdit, 5), QString::fromLatin1(c.Stored));
        EXPECT_EQ(grid->Row(), 5);
        EXPECT_EQ(grid->Col(), c.ColAfter);
        const auto changes = std::count(log.begin(), log.end(), QStringLiteral("CellsChanged 3,5"));
        EXPECT_EQ(changes, QString::fromLatin1(c.Stored) == "free" ? 0 : 1);
        if (c.ColAfter == 2) {
            EXPECT_TRUE(combo->Visible()) << "the refused text keeps its editor";
            QTest::keyClick(Widget(), Qt::Key_Escape);
        } else {
            EXPECT_EQ(combo->Visible(), c.ListOpen);
            if (c.ListOpen) { EXPECT_EQ(combo->Style(), TComboBoxStyle::csDropDownList); }
            if (combo->Visible()) QTest::keyClick(Widget(), Qt::Key_Escape);
        }
        Settle();
        grid->SetCellEx(kEdit, 5, QStringLiteral("free"));
    }
}

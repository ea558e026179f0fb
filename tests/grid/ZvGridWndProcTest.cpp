// The column grid's window procedure: the wheel (touchpad steps adding up to
// notches, rows by the system's wheel lines, scrolling, a parent that takes
// the wheel, zoom), the end-of-edit message, the editors' notifications turned
// into the combo events, typing mirrored into the cell, and the pan mode on
// the test clock.

#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/editors/ZvGridCombo.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "platform/DragDrop.h"
#include "platform/Forms.h"
#include "platform/Themes.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QScrollBar>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr UINT CM_MOUSEWHEEL = 0xB043;

// The editor state the editing steps set, reachable for the test.
class TProcGrid : public TZvColumnGrid {
public:
    using TZvColumnGrid::TZvColumnGrid;
    void OpenEditor(TEditorType Kind)
    {
        d->FInEditMode = true;
        d->FCurrentEditor = Kind;
        d->FShowEditProcess = IsTextEditorKind(Kind) || Kind == TEditorType::edSpinEdit;
    }
    void SetEditStart(bool Value) { d->FEditStart = Value; }
    int GridTimer() const { return d->FGridTimerID; }
    TZvStyle ComponentStyle() const { return d->FComponentStyle; }
    // What a descendant hears of each wheel notch, and its answer.
    std::vector<int> WheelDeltas;
    bool WheelHandled = true;

protected:
    void MouseWheelHook(int RowDelta, bool& Handled) override
    {
        WheelDeltas.push_back(RowDelta);
        Handled = WheelHandled;
    }
};

// A form that takes the wheel messages offered to it while Take is set.
class TWheelTakingForm : public TForm {
public:
    using TForm::TForm;
    bool Take = false;
    int Offered = 0;

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == CM_MOUSEWHEEL) {
            ++Offered;
            Message.Result = Take ? 1 : 0;
            return;
        }
        TForm::WndProc(Message);
    }
};

struct GridWndProc : ::testing::Test {
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TWheelTakingForm>(nullptr);
    TProcGrid* grid = nullptr;
    std::vector<String> log;
    const int lines = QApplication::wheelScrollLines();

    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 480, 320);
        grid = new TProcGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 460, 300);
        grid->SetColCount(6);
        grid->SetRowCount(40);
        for (int c = 0; c < 6; ++c) grid->SetColWidths(c, 64);
        form->Show();
        grid->SetFocus();
    }
    void TearDown() override { ClearKeyStates(); }

    TWheelTakingForm* Parent() { return static_cast<TWheelTakingForm*>(form.get()); }
    TPoint Middle(int c, int r)
    {
        const TRect rc = grid->CellRect(c, r);
        return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    }
    // A notification of a control in the grid, as the window system reports it
    // to the control's parent: WM_COMMAND with the control's window.
    void Notify(TWinControl* Sender, WORD Code)
    {
        SendMessage(grid, WM_COMMAND, MakeWParam(0, Code), reinterpret_cast<LPARAM>(Sender->Handle()));
    }
    void RecordComboEvents()
    {
        grid->OnComboChange = [this](TObject* s, int c, int r, int i, const String& t) {
            EXPECT_EQ(s, grid);
            log.push_back(QStringLiteral("Change c%1 r%2 i%3 %4").arg(c).arg(r).arg(i).arg(t));
        };
        grid->OnComboObjectChange = [this](TObject*, int c, int, int i, const String&, TObject*) {
            log.push_back(QStringLiteral("ObjectChange c%1 i%2").arg(c).arg(i));
        };
        grid->OnComboCloseUp = [this](TObject*, int r, int c) {
            log.push_back(QStringLiteral("CloseUp r%1 c%2").arg(r).arg(c));
        };
        grid->OnComboDropDown = [this](TObject*, int r, int c) {
            log.push_back(QStringLiteral("DropDown r%1 c%2").arg(r).arg(c));
        };
    }
    void Expect(const std::vector<String>& expected)
    {
        EXPECT_EQ(log, expected);
        log.clear();
    }
};

// ---- The wheel --------------------------------------------------------------------------------------------
TEST_F(GridWndProc, TouchpadStepsAddUpToNotchesThatMoveTheRowByTheWheelLines)
{
    grid->SetFixedFooters(1);
    grid->SetRow(2);
    // Three touchpad steps of 40 make one notch towards the user.
    Simulate::Wheel(grid, Middle(2, 2), -40);
    Simulate::Wheel(grid, Middle(2, 2), -40);
    EXPECT_EQ(grid->Row(), 2);
    Simulate::Wheel(grid, Middle(2, 2), -40);
    EXPECT_EQ(grid->Row(), 2 + lines);
    // A step the other way drops what was left over.
    Simulate::Wheel(grid, Middle(2, 2), -100);
    Simulate::Wheel(grid, Middle(2, 2), 30);
    Simulate::Wheel(grid, Middle(2, 2), 90);
    EXPECT_EQ(grid->Row(), 2) << "one notch away from the user";
    // Many notches stop on the last row before the footer.
    for (int i = 0; i < 30; ++i) Simulate::Wheel(grid, Middle(2, 2), -WHEEL_DELTA);
    EXPECT_EQ(grid->Row(), grid->RowCount() - 2);
    EXPECT_GE(grid->TopRow() + grid->VisibleRowCount(), grid->Row()) << "the view follows the row";
}

// With the search footer shown, the wheel that reaches the last rows scrolls
// on until the last row is clear of the footer; short of them it leaves the
// view where the wheel put it.
TEST_F(GridWndProc, TheWheelBringsTheLastRowOutFromBehindTheSearchFooter)
{
    for (TWheelAction action : {TWheelAction::waScroll, TWheelAction::waMoveSelection}) {
        SCOPED_TRACE(int(action));
        grid->MouseActions()->SetWheelAction(action);
        grid->SearchFooter()->SetVisible(true);
        QCoreApplication::processEvents();
        grid->SetRow(1);
        grid->SetTopRow(1);
        const int footerTop = grid->ClientHeight() - grid->SearchPanel()->Height();
        ASSERT_GT(grid->SearchPanel()->Height(), 0);

        Simulate::Wheel(grid, Middle(2, 2), -WHEEL_DELTA);
        EXPECT_EQ(grid->TopRow(), action == TWheelAction::waScroll ? 1 + lines : 1) << "short of the end";

        for (int i = 0; i < 30; ++i) Simulate::Wheel(grid, Middle(2, 2), -WHEEL_DELTA);
        const TRect last = grid->CellRect(0, grid->RowCount() - 1);
        ASSERT_FALSE(last.Bottom == 0 && last.Top == 0) << "the last row is in view";
        EXPECT_LE(last.Bottom, footerTop + 2) << "clear of the footer";

        grid->SearchFooter()->SetVisible(false);
        QCoreApplication::processEvents();
    }
}

// The window's end revokes its drop target and kills the grid's timer.
TEST_F(GridWndProc, DestroyRevokesTheDropTargetAndKillsTheGridTimer)
{
    grid->DragDropSettings()->SetOleDropTarget(true);
    ASSERT_NE(RegisteredDropTarget(grid), nullptr);
    ASSERT_NE(grid->GridTimer(), 0);
    grid->Perform(WM_DESTROY, 0, 0);
    EXPECT_EQ(RegisteredDropTarget(grid), nullptr);
    EXPECT_EQ(grid->GridTimer(), 0);
}

// A wheel move the grid refuses goes half the way instead (halves to even),
// and a wheel that moved the selection reports it once per notch.
TEST_F(GridWndProc, ARefusedWheelMoveGoesHalfWayAndTheNewSelectionIsReported)
{
    struct Case {
        int from, increment, refused, landsOn;
    } cases[] = {
        {2, 5, 7, 4},    // 2.5 rounds to 2
        {5, 3, 8, 7},    // 1.5 rounds to 2
        {10, 2, 12, 11}, // 1 is 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " + " << c.increment);
        grid->MouseActions()->SetWheelIncrement(c.increment);
        grid->SetRow(c.from);
        grid->OnSelectCell = [&](TObject*, int, int r, bool& can) { can = r != c.refused; };
        std::vector<int> reported;
        grid->OnSelectionChanged = [&](TObject*, int, int t, int, int) { reported.push_back(t); };
        Simulate::Wheel(grid, Middle(2, c.from), -WHEEL_DELTA);
        EXPECT_EQ(grid->Row(), c.landsOn);
        EXPECT_EQ(reported, std::vector<int>{c.landsOn});
        grid->OnSelectCell = nullptr;
        grid->OnSelectionChanged = nullptr;
    }
}

// A grid with nothing but fixed rows has nothing to pan over.
TEST_F(GridWndProc, AMiddlePressOnAGridOfOnlyFixedRowsDoesNotPan)
{
    grid->SetFixedRowAlways(true);
    grid->SetRowCount(1);
    ASSERT_EQ(grid->FixedRows(), 1);
    Simulate::MouseDown(grid, Middle(2, 0), Qt::MiddleButton);
    Simulate::MouseUp(grid, Middle(2, 0), Qt::MiddleButton);
    EXPECT_FALSE(grid->Panning());
    grid->SetRowCount(2);
    Simulate::MouseDown(grid, Middle(2, 0), Qt::MiddleButton);
    EXPECT_TRUE(grid->Panning()) << "one data row is enough";
    Simulate::MouseDown(grid, Middle(2, 0), Qt::MiddleButton);
    EXPECT_FALSE(grid->Panning());
}

// A grid that follows the office theme restyles itself on the platform's
// theme change and on the notifier's message; one that does not stays as it is.
TEST_F(GridWndProc, ThemeMessagesRestyleOnlyAGridThatFollowsTheOfficeTheme)
{
    auto look = [](TZvStringGrid* g) { return std::make_pair(g->SelectionColor(), g->FixedColor()); };
    auto* classic = new TProcGrid(form.get());
    classic->SetComponentStyle(TZvStyle::tsOffice2003Classic);
    auto* blue = new TProcGrid(form.get());
    blue->SetComponentStyle(TZvStyle::tsOffice2003Blue);
    ASSERT_NE(look(classic), look(blue));

    const bool wasActive = SetThemeActiveForTest(false);
    grid->SetAutoThemeAdapt(true);
    EXPECT_EQ(look(grid), look(classic)) << "no theme: the classic office look";
    SetThemeActiveForTest(true);
    grid->Perform(WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(look(grid), look(blue)) << "the blue scheme";
    SetThemeActiveForTest(false);
    grid->Perform(WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(look(grid), look(classic));

    grid->SetAutoThemeAdapt(false);
    SetThemeActiveForTest(true);
    grid->Perform(WM_THEMECHANGED, 0, 0);
    grid->Perform(WM_OFFICETHEMECHANGED, 0, 0);
    EXPECT_EQ(look(grid), look(classic)) << "not following";
    SetThemeActiveForTest(wasActive);
}

// An office suite's settings whose theme a test changes, telling the watcher.
class TChangingOfficeSettings : public TOfficeSettingsStore {
public:
    bool KeyExists(const String& key) const override
    {
        return key == OfficeKey2010 || key == OfficeKey2010 + QStringLiteral("\\General");
    }
    bool ReadInteger(const String& key, const String& name, int& value) const override
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (key != OfficeKey2010 || name != QStringLiteral("Theme")) return false;
        value = FTheme;
        return true;
    }
    bool NotifyChange(const String&, bool, int, std::function<void()> changed) const override
    {
        std::lock_guard<std::mutex> lock(FLock);
        FPending = std::move(changed);
        return true;
    }
    void SetTheme(int theme)
    {
        std::function<void()> changed;
        {
            std::lock_guard<std::mutex> lock(FLock);
            FTheme = theme;
            changed.swap(FPending);
        }
        if (changed) changed();
    }
    bool Watched() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return bool(FPending);
    }

private:
    mutable std::mutex FLock;
    int FTheme = 1;
    mutable std::function<void()> FPending;
};

// Events delivered until done() holds or two seconds passed; whether it holds.
bool spinUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// A loaded grid that follows the office theme lists itself with the notifier
// and restyles when the suite's theme changes; its window's end takes it off.
TEST_F(GridWndProc, ALoadedGridFollowingTheOfficeThemeRestylesWhenTheSuiteChangesIt)
{
    delete ThemeNotifierInstance(nullptr);   // whatever notifier an earlier grid made, without a watcher
    TChangingOfficeSettings store;
    SetOfficeSettingsForTest(&store);
    grid->SetAutoThemeAdapt(true);
    grid->Loaded();
    TThemeNotifier* notifier = ThemeNotifierInstance(grid);
    ASSERT_NE(notifier->RegMonitorThread(), nullptr);
    EXPECT_TRUE(notifier->RegMonitorThread()->HasWindow(grid->Handle()));
    ASSERT_TRUE(spinUntil([&] { return store.Watched(); }));
    EXPECT_EQ(grid->ComponentStyle(), TZvStyle::tsOffice2010Blue) << "the suite's theme at the load";
    store.SetTheme(3);
    EXPECT_TRUE(spinUntil([&] { return grid->ComponentStyle() == TZvStyle::tsOffice2010Black; }));
    ASSERT_TRUE(spinUntil([&] { return store.Watched(); }));
    store.SetTheme(2);
    EXPECT_TRUE(spinUntil([&] { return grid->ComponentStyle() == TZvStyle::tsOffice2010Silver; }));

    grid->Perform(WM_DESTROY, 0, 0);
    EXPECT_FALSE(notifier->RegMonitorThread()->HasWindow(grid->Handle()));
    delete notifier;
    EXPECT_TRUE(spinUntil([] { return TRegMonitorThread::Running() == 0; }));
    SetOfficeSettingsForTest(nullptr);
}

// Switched on while the grid runs, following the office theme lists the grid
// with the notifier at once, so the suite's next theme restyles it; switched
// off, the grid comes off the list and keeps its look.
TEST_F(GridWndProc, AGridSwitchedToFollowTheOfficeThemeWhileRunningRestylesWithTheSuite)
{
    delete ThemeNotifierInstance(nullptr);   // whatever notifier an earlier grid made, without a watcher
    TChangingOfficeSettings store;
    SetOfficeSettingsForTest(&store);
    TThemeNotifier* notifier = ThemeNotifierInstance(grid);
    ASSERT_NE(notifier->RegMonitorThread(), nullptr);
    ASSERT_TRUE(grid->HandleAllocated());
    grid->SetAutoThemeAdapt(true);
    EXPECT_TRUE(notifier->RegMonitorThread()->HasWindow(grid->Handle()));
    ASSERT_TRUE(spinUntil([&] { return store.Watched(); }));
    store.SetTheme(3);
    EXPECT_TRUE(spinUntil([&] { return grid->ComponentStyle() == TZvStyle::tsOffice2010Black; }));

    ASSERT_TRUE(spinUntil([&] { return store.Watched(); }));
    grid->SetAutoThemeAdapt(false);
    EXPECT_FALSE(notifier->RegMonitorThread()->HasWindow(grid->Handle()));
    store.SetTheme(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->ComponentStyle(), TZvStyle::tsOffice2010Black) << "no longer following";
    delete notifier;
    EXPECT_TRUE(spinUntil([] { return TRegMonitorThread::Running() == 0; }));
    SetOfficeSettingsForTest(nullptr);
}

// A bar asked for always stays while there is nothing to scroll, greyed out
// and deaf to clicks; once there is something to scroll it works again.
TEST_F(GridWndProc, ABarShownAlwaysIsGreyedWhileItsCellsFit)
{
    // Six columns of 64 fit the 460 pixels; forty rows do not fit.
    auto qtBar = [&](Qt::Orientation o) -> QScrollBar* {
        for (QScrollBar* b : grid->Handle()->findChildren<QScrollBar*>())
            if (b->orientation() == o && b->isVisible()) return b;
        return nullptr;
    };
    grid->SetScrollBarAlways(TScrollBarAlways::saBoth);
    EXPECT_TRUE(IsScrollBarVisible(grid, SB_HORZ));
    EXPECT_FALSE(IsScrollBarEnabled(grid, SB_HORZ));
    EXPECT_TRUE(IsScrollBarEnabled(grid, SB_VERT));
    QScrollBar* horz = qtBar(Qt::Horizontal);
    ASSERT_NE(horz, nullptr);
    EXPECT_FALSE(horz->isEnabled());

    grid->SetRowCount(3);
    EXPECT_TRUE(IsScrollBarVisible(grid, SB_VERT));
    EXPECT_FALSE(IsScrollBarEnabled(grid, SB_VERT));
    grid->SetColCount(20);
    EXPECT_TRUE(IsScrollBarEnabled(grid, SB_HORZ));
    ASSERT_NE(qtBar(Qt::Horizontal), nullptr);
    EXPECT_TRUE(qtBar(Qt::Horizontal)->isEnabled());

    // Not asked for any more, a bar with nothing to scroll goes; one with
    // something to scroll stays and works.
    grid->SetScrollBarAlways(TScrollBarAlways::saNone);
    EXPECT_FALSE(IsScrollBarVisible(grid, SB_VERT));
    EXPECT_TRUE(IsScrollBarVisible(grid, SB_HORZ));
    EXPECT_TRUE(IsScrollBarEnabled(grid, SB_HORZ));
}

TEST_F(GridWndProc, TheWheelHookHearsTheRowsEachNotchMovedAndMayKeepTheWheelEvents)
{
    grid->SetRow(5);
    grid->MouseActions()->SetWheelIncrement(2);
    int downs = 0;
    grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++downs; };
    Simulate::Wheel(grid, Middle(2, 5), -WHEEL_DELTA);
    Simulate::Wheel(grid, Middle(2, 5), WHEEL_DELTA);
    EXPECT_EQ(grid->WheelDeltas, (std::vector<int>{2, -2}));
    EXPECT_EQ(downs, 1);
    // Near the first row only the rows left are moved.
    grid->SetRow(2);
    grid->WheelHandled = false;
    Simulate::Wheel(grid, Middle(2, 2), WHEEL_DELTA);
    Simulate::Wheel(grid, Middle(2, 2), -WHEEL_DELTA);
    EXPECT_EQ(grid->WheelDeltas, (std::vector<int>{2, -2, -1, 2}));
    EXPECT_EQ(downs, 1) << "a hook that keeps the notch leaves the wheel events out";
}

TEST_F(GridWndProc, WheelActionIncrementAndDisabledWheel)
{
    struct Case {
        TWheelAction action;
        int increment;
        bool enabled;
        int row, top;   // after one notch towards the user from row 5, top row 1
    };
    const Case cases[] = {
        {TWheelAction::waMoveSelection, 0, true, 5 + QApplication::wheelScrollLines(), 1},
        {TWheelAction::waMoveSelection, 2, true, 7, 1},
        {TWheelAction::waScroll, 4, true, 5, 5},
        {TWheelAction::waMoveSelection, 0, false, 5, 1},
    };
    for (const Case& c : cases) {
        grid->MouseActions()->SetWheelAction(c.action);
        grid->MouseActions()->SetWheelIncrement(c.increment);
        grid->SetEnableWheel(c.enabled);
        grid->SetTopRow(1);
        grid->SetRow(5);
        int downEvents = 0;
        grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++downEvents; };
        Simulate::Wheel(grid, Middle(2, 5), -WHEEL_DELTA);
        EXPECT_EQ(grid->Row(), c.row) << int(c.action) << " " << c.increment;
        EXPECT_EQ(grid->TopRow(), c.top) << int(c.action) << " " << c.increment;
        EXPECT_EQ(downEvents, c.increment != 0 && c.enabled ? 1 : 0) << "only a set increment reports the turn";
    }
}

TEST_F(GridWndProc, AGridOfOnlyItsFixedRowSwallowsTheWheelButOneDataRowStillReportsIt)
{
    struct Case {
        int rows;
        int reports;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
        grid->SetFixedRowAlways(true);
        grid->SetRowCount(c.rows);
        grid->MouseActions()->SetWheelIncrement(1);
        int reports = 0;
        grid->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++reports; };
        Simulate::Wheel(grid, Middle(2, 0), -WHEEL_DELTA);
        EXPECT_EQ(reports, c.reports) << c.rows << " rows";
    }
}

TEST_F(GridWndProc, PanningLeavesTheGridsOwnCursorToShowAgainAfterIt)
{
    grid->SetCursor(crCross);
    Simulate::MouseDown(grid, Middle(2, 4), Qt::MiddleButton);
    Simulate::MouseUp(grid, Middle(2, 4), Qt::MiddleButton);
    ASSERT_TRUE(grid->Panning());
    Simulate::MouseMove(grid, Middle(2, 8));
    EXPECT_NE(grid->Handle()->cursor().shape(), Qt::CrossCursor) << "the pan cursor shows while panning";
    Simulate::MouseDown(grid, Middle(2, 8), Qt::MiddleButton);
    Simulate::MouseUp(grid, Middle(2, 8), Qt::MiddleButton);
    ASSERT_FALSE(grid->Panning());
    EXPECT_EQ(grid->Cursor(), crCross);
    Simulate::MouseMove(grid, Middle(3, 3));
    EXPECT_EQ(grid->Handle()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(GridWndProc, AParentThatTakesTheWheelLeavesItToTheDefaultWay)
{
    Parent()->Take = true;
    grid->SetRow(5);
    Simulate::Wheel(grid, Middle(2, 5), -WHEEL_DELTA);
    EXPECT_EQ(Parent()->Offered, 1);
    EXPECT_EQ(grid->Row(), 6) << "the platform's default moves one row a notch";
}

TEST_F(GridWndProc, CtrlWheelZoomsWithinTenStepsAndFitsTheCells)
{
    grid->SetCellEx(2, 2, "a text wider than a column");
    const int width = grid->ColWidths(2);
    auto ctrlNotch = [&](int delta) {
        const TPoint at = grid->ClientToScreen(Middle(2, 2));
        grid->Perform(WM_MOUSEWHEEL, MakeWParam(WORD(MK_CONTROL), delta), PointToLParam(at));
    };
    ctrlNotch(-WHEEL_DELTA);
    EXPECT_EQ(grid->ZoomFactor(), lines);
    // After the zoom's step the cells are fitted to their texts at the new size.
    const int zoomedIn = grid->ColWidths(2);
    EXPECT_GT(zoomedIn, width) << "the column takes its text";
    EXPECT_GE(grid->RowHeights(2), grid->DefaultRowHeight());
    for (int i = 0; i < 2; ++i) ctrlNotch(WHEEL_DELTA);
    EXPECT_EQ(grid->ZoomFactor(), -lines);
    EXPECT_LT(grid->ColWidths(2), zoomedIn) << "a smaller font, a narrower column";

    // Zoom's own step keeps a size that would reach 0.
    ASSERT_EQ(lines, 3) << "the width below counts on three lines a notch";
    grid->SetZoomFactor(0);
    grid->SetColWidths(1, 2);
    grid->Zoom(3);
    grid->Zoom(-3);
    grid->Zoom(-3);
    EXPECT_EQ(grid->ColWidths(1), 2) << "2 + 3 - 3 - 3 would be -1: the last step left it";

    grid->SetZoomFactor(0);
    for (int i = 0; i < 4; ++i) grid->Zoom(3);
    EXPECT_EQ(grid->ZoomFactor(), 9) << "the fourth step of 3 would leave -10..10";
    grid->Zoom(1);
    EXPECT_EQ(grid->ZoomFactor(), 10);
}

// ---- The end of an edit ---------------------------------------------------------------------------------------
TEST_F(GridWndProc, EditDoneMessageFiresEditCellDoneWithColumnThenRow)
{
    std::vector<std::pair<int, int>> done;
    grid->OnEditCellDone = [&](TObject* s, int c, int r) {
        EXPECT_EQ(s, grid);
        done.push_back({c, r});
    };
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    PostMessage(grid, TZvStringGrid::GridEditDoneMessage, 4, 7);
    EXPECT_TRUE(done.empty()) << "posted, so handled after the current message";
    Application->ProcessMessages();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(4, 7));
    EXPECT_TRUE(grid->Options().Contains(goEditing));

    grid->MouseActions()->SetEditOnDblClickOnly(true);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->Perform(TZvStringGrid::GridEditDoneMessage, 2, 3);
    EXPECT_EQ(done.back(), std::make_pair(2, 3));
    EXPECT_FALSE(grid->Options().Contains(goEditing)) << "editing waits for the next double click";
}

// ---- Combo notifications ---------------------------------------------------------------------------------------
TEST_F(GridWndProc, ComboPickFiresComboChangeOnceWithTheRealColumn)
{
    grid->HideColumn(1);   // displayed column 2 is real column 3
    grid->SetCol(2);
    grid->SetRow(4);
    TGridCombo* combo = grid->ComboEditor();
    combo->Items()->Add(QStringLiteral("INT"));
    combo->Items()->Add(QStringLiteral("STRING"));
    RecordComboEvents();

    combo->SetItemIndex(1);
    Notify(combo, CBN_SELCHANGE);
    Expect({});   // no editor open, no event

    grid->OpenEditor(TEditorType::edComboList);
    Notify(combo, CBN_DROPDOWN);
    Notify(combo, CBN_SELCHANGE);
    Notify(combo, CBN_CLOSEUP);
    Expect({"DropDown r4 c3", "Change c3 r4 i1 STRING", "ObjectChange c3 i1", "CloseUp r4 c3"});
}

TEST_F(GridWndProc, TypingIntoAnEditableComboReportsTheTypedTextNotAStaleItem)
{
    grid->HideColumn(1);
    grid->SetCol(2);
    grid->SetRow(4);
    TGridCombo* combo = grid->ComboEditor();
    combo->Items()->Add(QStringLiteral("public"));
    combo->Items()->Add(QStringLiteral("private"));
    combo->SetItemIndex(1);
    combo->SetText(QStringLiteral("pub"));
    RecordComboEvents();
    grid->OpenEditor(TEditorType::edComboEdit);
    Notify(combo, CBN_EDITCHANGE);
    // First with the real column, then once more with the displayed one.
    Expect({"Change c3 r4 i-1 pub", "ObjectChange c3 i-1", "Change c2 r4 i-1 pub"});
}

TEST_F(GridWndProc, DirectComboCloseStoresThePickedItemOnCloseUp)
{
    grid->SetCol(3);
    grid->SetRow(2);
    TGridCombo* combo = grid->ComboEditor();
    combo->Items()->Add(QStringLiteral("v1"));
    combo->Items()->Add(QStringLiteral("v2c"));
    combo->SetItemIndex(1);
    RecordComboEvents();
    grid->MouseActions()->SetDirectComboClose(true);
    grid->MouseActions()->SetDirectEdit(true);
    grid->OpenEditor(TEditorType::edComboList);
    Notify(combo, CBN_CLOSEUP);
    Expect({"Change c3 r2 i1 v2c", "ObjectChange c3 i1", "CloseUp r2 c3"});
    EXPECT_EQ(combo->Text(), QStringLiteral("v2c"));
    EXPECT_TRUE(grid->MouseActions()->DirectEdit()) << "switched off only for the moment";
}

// ---- Typing mirrored into the cell -----------------------------------------------------------------------------
TEST_F(GridWndProc, EditChangesOfAMirroringEditorReachTheCellAtOnce)
{
    // The grid's own spin editor, a child edit of the grid that tells it of every change.
    TWinControl* spin = grid->CellEditor(TEditorType::edSpinEdit)->EditorControl();
    grid->SetCol(2);
    grid->SetRow(3);

    struct Case {
        TEditorType kind;
        bool editStart;
        const char* cell;
    };
    const Case cases[] = {
        {TEditorType::edSpinEdit, false, "11"},
        {TEditorType::edSpinEdit, true, "10"},        // a mouse press in progress
        {TEditorType::edComboList, false, "10"},      // not a kind that mirrors
    };
    for (const Case& c : cases) {
        spin->SetText(String());
        grid->SetCellsEx(2, 3, QStringLiteral("10"));
        grid->OpenEditor(c.kind);
        grid->SetEditStart(c.editStart);
        // The edit tells its parent, the grid, of the change itself.
        spin->SetText(QStringLiteral("11"));
        EXPECT_EQ(grid->GetCellsEx(2, 3), QString::fromLatin1(c.cell)) << int(c.kind) << c.editStart;
    }
}

// ---- Panning ----------------------------------------------------------------------------------------------------
TEST_F(GridWndProc, MiddlePressPansOnTheTimerUntilTheNextPress)
{
    grid->SetRow(5);
    grid->SetCol(2);
    const TPoint origin = Middle(2, 5);
    auto pointTo = [&](TPoint p) { SetCursorPosition(grid->ClientToScreen(p)); };
    Simulate::MouseDown(grid, origin, Qt::MiddleButton);
    Simulate::MouseUp(grid, origin, Qt::MiddleButton);
    ASSERT_TRUE(grid->Panning());
    EXPECT_EQ(grid->PanCursorId(), 8000);
    EXPECT_FALSE(grid->ShowHint());

    // Inside the dead zone nothing moves.
    pointTo({origin.X + 3, origin.Y + 4});
    seams.Clock().Advance(30);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->PanCursorId(), 8000);

    // Below the origin: the row moves down one each 10 ms; vertical panning ignores the side.
    pointTo({origin.X + 40, origin.Y + 20});
    seams.Clock().Advance(30);
    EXPECT_EQ(grid->Row(), 8);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->PanCursorId(), 8001);

    grid->SetIntelliPan(TIntelliPan::ipBoth);
    pointTo({origin.X - 40, origin.Y - 20});
    seams.Clock().Advance(10);
    EXPECT_EQ(grid->Row(), 7);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->PanCursorId(), 8006) << "up-left";

    Simulate::MouseDown(grid, Middle(3, 3));
    EXPECT_FALSE(grid->Panning());
    EXPECT_EQ(grid->PanCursorId(), 0);
    EXPECT_TRUE(grid->ShowHint());
    const int row = grid->Row();
    seams.Clock().Advance(50);
    EXPECT_EQ(grid->Row(), row) << "the pan timer is gone";
    Simulate::MouseUp(grid, Middle(3, 3));
}

TEST_F(GridWndProc, NoPanningWithIntelliPanNone)
{
    grid->SetIntelliPan(TIntelliPan::ipNone);
    Simulate::MouseDown(grid, Middle(2, 4), Qt::MiddleButton);
    Simulate::MouseUp(grid, Middle(2, 4), Qt::MiddleButton);
    EXPECT_FALSE(grid->Panning());
}

} // namespace

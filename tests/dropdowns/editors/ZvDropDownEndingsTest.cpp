// Every way a drop-down cell editor's edit can end, with its list open or
// closed, under each answer of the cell check: the keys (Enter, Tab, Escape,
// Alt+Up, Alt+Down, F4), the wheel (moving the selection or scrolling), a
// click on the grid's scroll bar, and the grid hidden or disabled under the
// edit. Whatever ends the edit checks once before anything is stored, tells
// its end once, stores into its own cell and nothing elsewhere, and never
// fires the grid's OnEnter; a key that only opens or closes the list ends
// nothing.

#include "tests/dropdowns/editors/DropDownEditorKinds.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "grid/ZvGridOptions.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace storewrites;

enum class Way { Enter, Tab, Escape, AltUp, AltDown, F4, WheelMove, WheelScroll, ScrollBarClick, Hidden, Disabled };

const char* Name(Way w)
{
    switch (w) {
    case Way::Enter: return "Enter";
    case Way::Tab: return "Tab";
    case Way::Escape: return "Escape";
    case Way::AltUp: return "Alt+Up";
    case Way::AltDown: return "Alt+Down";
    case Way::F4: return "F4";
    case Way::WheelMove: return "wheel moving the selection";
    case Way::WheelScroll: return "wheel scrolling";
    case Way::ScrollBarClick: return "scroll-bar click";
    case Way::Hidden: return "grid hidden";
    case Way::Disabled: return "grid disabled";
    }
    return "";
}

const Way kWays[] = {Way::Enter,     Way::Tab,         Way::Escape,         Way::AltUp,  Way::AltDown, Way::F4,
                     Way::WheelMove, Way::WheelScroll, Way::ScrollBarClick, Way::Hidden, Way::Disabled};
const Check kChecks[] = {Check::Accept, Check::RefuseOnce, Check::Replace};

// Whether the way must end the edit; the keys that toggle the list never do.
// Enter in an open list takes what it points at first, and a list member
// stays open on it: that way may or may not end the edit. A key, or a wheel
// that moves the cursor, keeps a refused edit open on its cell; what moves
// the cell away from under the edit (a scroll, the grid going) drops it.
enum class Ends { Always, Never, Maybe };
Ends EndsBy(Way w, bool open, Check c)
{
    switch (w) {
    case Way::AltDown:
    case Way::F4: return Ends::Never;
    case Way::Enter:
        if (open) return Ends::Maybe;
        [[fallthrough]];
    case Way::Tab:
    case Way::AltUp: return c == Check::RefuseOnce ? Ends::Never : Ends::Always;
    // The wheel goes to the focused editor, as the platform sends it: whether the grid
    // moves or scrolls under an open edit is not asked here, only how the edit ends if it does.
    case Way::WheelMove:
    case Way::WheelScroll: return Ends::Maybe;
    default: return Ends::Always;
    }
}

struct DropDownEndings : StoreWrites {
    TImageList images{nullptr};
    std::vector<String> elsewhere;   // writes into any other cell

    static void SetUpTestSuite() { RegisterDropDownCellEditors(); }

    // Forty rows, so that the wheel and the bar have somewhere to scroll.
    void SetUp() override
    {
        StoreWrites::SetUp();
        grid->SetRowCount(40);
        FillDropDownLists(grid);
        FillPictures(images);
        grid->SetGridImages(&images);
        TStringGrid::CellWriteWatch = [](TStringGrid* Grid, int ACol, int ARow, const String& Value) {
            WatchWrites(Grid, ACol, ARow, Value);
            if (gLog && Grid == gWatched && (ACol != kCol || ARow != kRow) && Grid->Cells(ACol, ARow) != Value)
                gLog->push_back(QStringLiteral("elsewhere %1,%2 %3").arg(ACol).arg(ARow).arg(Value));
        };
    }
    void TearDown() override
    {
        grid->SetGridImages(nullptr);
        StoreWrites::TearDown();
    }

    TZvCustomDropDown* DropDownOf(const KindCase& k)
    {
        TZvCellEditor* editor = grid->CellEditor(k.Kind);
        return editor ? dynamic_cast<TZvCustomDropDown*>(editor->EditorControl()) : nullptr;
    }

    void PressAlt(int key)
    {
        TWinControl* target = Focused();
        ASSERT_NE(target, nullptr);
        Simulate::Key(target, key, Qt::AltModifier);
        Flush();
    }

    // A press on the vertical bar's track below its slider: a page down, as a user's click.
    void ClickScrollBar()
    {
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : grid->Handle()->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Vertical && b->isVisible()) bar = b;
        ASSERT_NE(bar, nullptr);
        const QPoint at(bar->width() / 2, bar->height() - bar->width() - 4);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
        Flush();
    }

    void EndBy(Way w)
    {
        switch (w) {
        case Way::Enter: Press(Qt::Key_Return, QStringLiteral("\r")); break;
        case Way::Tab: Press(Qt::Key_Tab, QStringLiteral("\t")); break;
        case Way::Escape: Press(Qt::Key_Escape, QStringLiteral("\x1b")); break;
        case Way::AltUp: PressAlt(Qt::Key_Up); break;
        case Way::AltDown: PressAlt(Qt::Key_Down); break;
        case Way::F4: Press(Qt::Key_F4); break;
        case Way::WheelMove:
        case Way::WheelScroll:
            grid->MouseActions()->SetWheelAction(w == Way::WheelScroll ? TWheelAction::waScroll
                                                                        : TWheelAction::waMoveSelection);
            Simulate::Wheel(grid, Middle(2, 5), -WHEEL_DELTA);
            break;
        case Way::ScrollBarClick: ClickScrollBar(); break;
        case Way::Hidden: grid->SetVisible(false); break;
        case Way::Disabled: grid->SetEnabled(false); break;
        }
        Flush();
    }

    void Run(const KindCase& k, Way w, bool open, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + Name(w) + (open ? " / list open / " : " / list closed / ") + Name(c));
        check = c;
        refusals = 0;
        int sameWrites = 0;
        grid->SetTopRow(grid->FixedRows());
        if (k.Kind == TEditorType::edImagePickerDropDown)
            grid->AddDataImage(kCol, kRow, 1, TCellHAlign::haCenter, TCellVAlign::vaCenter);
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        ChangeValue(k);
        if (HasFatalFailure()) return;
        TZvCustomDropDown* dd = DropDownOf(k);
        ASSERT_NE(dd, nullptr);
        // The value the edit holds, as a commit would store it.
        const String value = grid->CellEditor(k.Kind)->EditorText();
        if (open) {
            PressAlt(Qt::Key_Down);
            ASSERT_TRUE(dd->DroppedDown());
        }
        log.clear();
        EndBy(w);
        gLog = nullptr;

        QStringList all;
        for (const String& s : log) all << s;
        SCOPED_TRACE("told: " + all.join(QStringLiteral("; ")).toStdString());
        const auto count = [&](const String& prefix) {
            return std::count_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); });
        };
        const auto at = [&](const String& prefix) {
            return std::find_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); }) -
                   log.begin();
        };
        const bool ended = !EditorOpen() || grid->Row() != kRow || grid->Col() != kCol;
        // The open lists of the multi-column and grid members keep Tab in their own grid still.
        const bool listKeepsTab =
            open && (k.Kind == TEditorType::edGridDropDown || k.Kind == TEditorType::edZvGridDropDown);
        const Ends ends = w == Way::Tab && listKeepsTab ? Ends::Maybe : EndsBy(w, open, c);
        if (ends == Ends::Always) { EXPECT_TRUE(ended) << "the edit ends"; }
        if (ends == Ends::Never) { EXPECT_FALSE(ended) << "the edit stays on its cell"; }
        if (w == Way::AltDown || w == Way::F4) { EXPECT_NE(dd->DroppedDown(), open) << "the key toggles the list"; }
        EXPECT_FALSE(dd->DroppedDown() && !dd->Visible()) << "no list stays without its editor";
        if (!EditorOpen()) { EXPECT_FALSE(dd->DroppedDown()) << "the list closes with the edit"; }

        EXPECT_EQ(count(QStringLiteral("elsewhere")), 0) << "the value lands in its own cell only";
        EXPECT_EQ(count(QStringLiteral("enter")), 0) << "the grid is not entered anew";
        EXPECT_LE(count(QStringLiteral("validate")), 1) << "checked once";
        EXPECT_LE(count(QStringLiteral("store ")), 1) << "stored once";
        if (count(QStringLiteral("store ")) > 0) {
            EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("store "))) << "checked before stored";
        }
        EXPECT_EQ(count(QStringLiteral("editing done")), count(QStringLiteral("cell done")));
        EXPECT_LE(count(QStringLiteral("cell done")), 1) << "the end is told once";
        if (count(QStringLiteral("validate")) == 1 && count(QStringLiteral("cell done")) == 1) {
            EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("editing done"))) << "checked before told";
        }
        if (ended) {
            // Tab may open the next cell's editor; the edited cell's is closed.
            if (grid->Col() == kCol && grid->Row() == kRow) { EXPECT_FALSE(EditorOpen()) << "an edit told ended does not reopen"; }
            EXPECT_EQ(count(QStringLiteral("cell done")), 1) << "the end is told";
        } else {
            EXPECT_EQ(count(QStringLiteral("cell done")), 0) << "an open edit is not told ended";
        }

        const String cell = grid->Cells(kCol, kRow);
        const String original = QString::fromLatin1(k.Cell);
        if (w == Way::Escape || !ended) {
            EXPECT_EQ(count(QStringLiteral("store ")), 0);
            if (w == Way::Escape) { EXPECT_EQ(count(QStringLiteral("validate")), 0) << "Escape checks nothing"; }
        } else if (count(QStringLiteral("validate")) == 1) {
            if (c == Check::RefuseOnce) {
                EXPECT_EQ(cell, original) << "a refused value is dropped";
            } else if (c == Check::Replace) {
                EXPECT_EQ(cell, kReplaced);
            } else if (k.Kind != TEditorType::edImagePickerDropDown && k.Kind != TEditorType::edColorPickerDropDown &&
                       k.Kind != TEditorType::edCalculatorDropDown) {
                // (The calculator shows its result in its own number format; its digits are tested apart.)
                EXPECT_EQ(cell, value) << "the value the edit held";
            }
        } else {
            EXPECT_EQ(cell, original) << "an unchecked end stores nothing";
            EXPECT_EQ(count(QStringLiteral("store ")), 0);
        }
        if (w == Way::AltUp && ended && c != Check::RefuseOnce) {
            EXPECT_EQ(grid->Row(), open ? kRow : kRow - 1) << "Alt+Up moves up as Up does, out of a closed list";
        }
        if (w == Way::Tab && c != Check::RefuseOnce && !listKeepsTab) { EXPECT_EQ(grid->Col(), kCol + 1) << "Tab moves on"; }
        Restore(w);
    }

    void Restore(Way w)
    {
        if (w == Way::Hidden) grid->SetVisible(true);
        if (w == Way::Disabled) grid->SetEnabled(true);
        if (TZvCellEditor* editor = grid->CellEditor(kind))
            if (auto* dd = dynamic_cast<TZvCustomDropDown*>(editor->EditorControl()); dd && dd->DroppedDown())
                dd->HideDropDown(true);
        form->Handle()->activateWindow();
        Flush();
        Tidy();
        grid->SetCells(kCol, kRow, QString());
    }
};

TEST_F(DropDownEndings, EveryWayOfEveryKindChecksOnceTellsOnceAndStoresInItsOwnCell)
{
    for (const KindCase& k : DropDownEditorKinds())
        for (Way w : kWays)
            for (bool open : {false, true})
                for (Check c : kChecks) Run(k, w, open, c);
}

// A grid freed with a list open takes the list with it: nothing of the
// edit stays on screen, and no pick reaches a grid that is gone.
TEST_F(DropDownEndings, AGridFreedWithItsListOpenTakesTheListAlong)
{
    for (const KindCase& k : DropDownEditorKinds()) {
        SCOPED_TRACE(k.Name);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        gLog = nullptr;
        TZvCustomDropDown* dd = DropDownOf(k);
        ASSERT_NE(dd, nullptr);
        PressAlt(Qt::Key_Down);
        ASSERT_TRUE(dd->DroppedDown());
        QPointer<QWidget> list = dd->DropDownForm()->Handle();
        delete grid;
        grid = nullptr;
        gWatched = nullptr;
        Flush();
        EXPECT_TRUE(list.isNull() || !list->isVisible()) << "the list is gone with its grid";
        MakeGrid();
        grid->SetRowCount(40);
        FillDropDownLists(grid);
        grid->SetGridImages(&images);
        form->Handle()->activateWindow();
        grid->SetFocus();
        Flush();
    }
}

// In a grid laid out right to left every drop-down editor ends at its left
// with its button, as the spin and button editors do; left to right at its right.
TEST_F(DropDownEndings, RightToLeftPutsEveryDropDownsButtonAtItsLeft)
{
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        grid->SetBiDiMode(mode);
        for (const KindCase& k : DropDownEditorKinds()) {
            SCOPED_TRACE(std::string(k.Name) + (mode == TBiDiMode::bdRightToLeft ? " right to left" : " left to right"));
            int sameWrites = 0;
            OpenEditor(k, sameWrites);
            gLog = nullptr;
            TZvCustomDropDown* dd = DropDownOf(k);
            ASSERT_NE(dd, nullptr);
            ASSERT_NE(dd->Button(), nullptr);
            const int left = dd->Button()->Left();
            const int right = dd->Width() - (left + dd->Button()->Width());
            if (mode == TBiDiMode::bdRightToLeft) { EXPECT_LT(left, right) << "the button at the left"; }
            else { EXPECT_GT(left, right) << "the button at the right"; }
            Tidy();
        }
    }
    grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
}

// The grid's combo beside the drop-downs: Escape or Tab in its open list
// ends the edit as in the closed combo, and the grid, taking the focus back
// from the list, is not entered anew.
TEST_F(DropDownEndings, EscapeOrTabInAnOpenComboListDoesNotEnterTheGrid)
{
    for (int key : {Qt::Key_Escape, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Tab");
        const KindCase combo{"combo", TEditorType::edComboList, "ONE", QChar(), {}, nullptr, {}};
        int sameWrites = 0;
        OpenEditor(combo, sameWrites);
        auto* box = dynamic_cast<TComboBox*>(grid->EditCtrl());
        ASSERT_NE(box, nullptr);
        box->SetDroppedDown(true);
        Flush();
        QWidget* list = QApplication::focusWidget();
        ASSERT_NE(list, nullptr);
        log.clear();
        QTest::keyClick(list, Qt::Key(key));
        Flush();
        if (EditorOpen() && key == Qt::Key_Escape) Press(Qt::Key_Escape, QStringLiteral("\x1b"));
        gLog = nullptr;
        QStringList all;
        for (const String& s : log) all << s;
        EXPECT_FALSE(all.contains(QStringLiteral("enter"))) << all.join(QStringLiteral("; ")).toStdString();
        Tidy();
    }
}

} // namespace

// How many times an edit writes its cell, and what the grid tells on the way,
// for each editor kind and each way an edit ends: a changed value committed
// by Enter, Tab, an arrow or a click elsewhere is written once, Escape writes
// nothing, and the value is checked before the edit is reported done.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "platform/Forms.h"
#include "tests/common/TestSeams.h"
#include "tests/grid/editors/EditorTestRegion.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QStringList>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// What the grid reports while one edit runs, in order. "store" is a write
// that changes the edited cell's text; a write of the text the cell already
// holds changes nothing and is only counted.
std::vector<String>* gLog = nullptr;
int* gSameWrites = nullptr;
TStringGrid* gWatched = nullptr;
constexpr int kCol = 1, kRow = 2;

void WatchWrites(TStringGrid* Grid, int ACol, int ARow, const String& Value)
{
    if (!gLog || Grid != gWatched || ACol != kCol || ARow != kRow) return;
    if (Grid->Cells(ACol, ARow) != Value) gLog->push_back(QStringLiteral("store ") + Value);
    else ++*gSameWrites;
}

enum class Ending { Enter, Tab, Arrow, Click, Escape };
const char* Name(Ending e)
{
    switch (e) {
    case Ending::Enter: return "Enter";
    case Ending::Tab: return "Tab";
    case Ending::Arrow: return "arrow";
    case Ending::Click: return "click elsewhere";
    case Ending::Escape: return "Escape";
    }
    return "";
}

struct KindCase {
    const char* Name;
    TEditorType Kind;
    const char* Cell;
    // Opens the editor: the first character typed, or F2 when none.
    QChar Typed;
    std::vector<std::pair<int, const char*>> Change;   // keys that then change the value
    const char* Stored;                                  // the cell after a commit
    std::vector<Ending> Endings;                         // the ways this kind's edit ends
    int Arrow = Qt::Key_Down;
};

struct EditorStoreWrites : ::testing::Test {
    DayFirstRegion region;
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TZvStringGrid* grid = nullptr;
    TEditorType kind = TEditorType::edNormal;
    std::vector<String> log;

    // Four columns (one fixed), five rows (one fixed); column 1 edits with `kind`.
    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 620, 300);
        grid = new TZvStringGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 600, 280);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetDefaultColWidth(150);
        grid->SetOptions(grid->Options() + goEditing + goTabs);
        grid->OnGetEditorType = [this](TObject*, int c, int, TEditorType& e) {
            if (c == kCol) e = kind;
        };
        grid->OnGetEditorProp = [this](TObject*, int, int, TObject*) {
            if (kind != TEditorType::edComboEdit) return;
            grid->ClearComboString();
            grid->AddComboString(QStringLiteral("ONE"));
            grid->AddComboString(QStringLiteral("TWO"));
        };
        grid->OnCellValidate = [this](TObject*, int c, int r, String& v, bool&) {
            log.push_back(QStringLiteral("validate %1,%2 %3").arg(c).arg(r).arg(v));
        };
        grid->OnEditingDone = [this](TObject*) { log.push_back(QStringLiteral("editing done")); };
        grid->OnEditCellDone = [this](TObject*, int c, int r) { log.push_back(QStringLiteral("cell done %1,%2").arg(c).arg(r)); };
        grid->OnEnter = [this](TObject*) { log.push_back(QStringLiteral("enter")); };
        grid->OnRowChanging = [this](TObject*, int o, int n, bool&) {
            log.push_back(QStringLiteral("row %1>%2").arg(o).arg(n));
        };
        grid->OnColChanging = [this](TObject*, int o, int n, bool&) {
            log.push_back(QStringLiteral("col %1>%2").arg(o).arg(n));
        };
        form->Show();
        grid->SetFocus();
        gWatched = grid;
        TStringGrid::CellWriteWatch = &WatchWrites;
    }
    void TearDown() override
    {
        TStringGrid::CellWriteWatch = nullptr;
        gLog = nullptr;
        gWatched = nullptr;
        ClearKeyStates();
    }

    TWinControl* Focused() { return FindControl(QApplication::focusWidget()); }
    void Press(int key, const String& text = {})
    {
        TWinControl* target = Focused();
        ASSERT_NE(target, nullptr);
        Simulate::Key(target, key, Qt::NoModifier, text);
        Flush();
    }
    // Puts the kind's text in the cell, opens its editor and records from then on.
    void OpenEditor(const KindCase& k, int& sameWrites)
    {
        kind = k.Kind;
        grid->SetCells(kCol, kRow, QString::fromLatin1(k.Cell));
        grid->SetCol(kCol);
        grid->SetRow(kRow);
        grid->SetFocus();
        Flush();
        log.clear();
        sameWrites = 0;
        gLog = &log;
        gSameWrites = &sameWrites;
        if (k.Typed.isNull()) Press(Qt::Key_F2);
        else Press(Qt::Key_A + (k.Typed.unicode() - u'a'), String(k.Typed));
    }
    TPoint Middle(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
};


// One edit per kind and ending. A commit stores the new text once, before the
// grid reports the edit done, and validates it first where the kind validates
// on that key; Escape stores nothing and puts the cell back; the grid's own
// editor handing the focus back is no entering of the grid; the row and column
// events see the move the ending makes, once.
TEST_F(EditorStoreWrites, EachKindStoresACommittedValueOnceAndEscapeNothing)
{
    using E = TEditorType;
    const std::vector<Ending> all = {Ending::Enter, Ending::Tab, Ending::Arrow, Ending::Click, Ending::Escape};
    const std::vector<Ending> noArrow = {Ending::Enter, Ending::Tab, Ending::Click, Ending::Escape};
    const KindCase kinds[] = {
        {"text", E::edNormal, "abc", u'q', {}, "q", all},
        {"combo", E::edComboEdit, "ONE", u'k', {}, "k", all},
        {"spin", E::edSpinEdit, "41", QChar(), {{Qt::Key_Up, ""}}, "42", noArrow},
        {"date", E::edDateEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026", noArrow},
        {"time", E::edTimeEdit, "09:15:00", QChar(), {{Qt::Key_Up, ""}}, "10:15:00", noArrow},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026 09:15",
         noArrow},
        {"edit button", E::edEditBtn, "abc", u'q', {}, "q", all},
        // Enter and the arrows of its word-wrapped lines are the rich text's own keys.
        {"rich text", E::edRichEdit, "abc", QChar(), {{Qt::Key_End, ""}, {Qt::Key_X, "x"}}, nullptr,
         {Ending::Tab, Ending::Click, Ending::Escape}},
    };
    for (const KindCase& k : kinds) {
        for (Ending e : k.Endings) {
            SCOPED_TRACE(std::string(k.Name) + " / " + Name(e));
            int sameWrites = 0;
            OpenEditor(k, sameWrites);
            ASSERT_TRUE(grid->EditActive() || grid->InplaceEditor()->Visible());
            for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
            TGridCoord moved{kCol, kRow};
            switch (e) {
            case Ending::Enter: Press(Qt::Key_Return, QStringLiteral("\r")); break;
            case Ending::Tab: Press(Qt::Key_Tab, QStringLiteral("\t")); moved = {kCol + 1, kRow}; break;
            case Ending::Arrow: Press(k.Arrow); moved = {kCol, kRow + 1}; break;
            case Ending::Click:
                Simulate::Click(grid, Middle(3, 4));
                Flush();
                moved = {3, 4};
                break;
            case Ending::Escape: Press(Qt::Key_Escape, QStringLiteral("\x1b")); break;
            }
            Flush();
            gLog = nullptr;
            const String stored = grid->Cells(kCol, kRow);
            if (e == Ending::Escape) {
                EXPECT_EQ(stored, QString::fromLatin1(k.Cell));
            } else if (k.Stored) {
                EXPECT_EQ(stored, QString::fromLatin1(k.Stored));
            } else {
                EXPECT_NE(stored, QString::fromLatin1(k.Cell));
            }
            EXPECT_EQ(grid->Col(), moved.X);
            EXPECT_EQ(grid->Row(), moved.Y);

            const auto count = [&](const String& prefix) {
                return std::count_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); });
            };
            const auto at = [&](const String& prefix) {
                return std::find_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); }) -
                       log.begin();
            };
            QStringList told;
            for (const String& s : log) told << s;
            SCOPED_TRACE(told.join(QStringLiteral("; ")).toStdString());
            if (e == Ending::Escape) {
                EXPECT_EQ(count(QStringLiteral("store ")), 0);
                EXPECT_EQ(count(QStringLiteral("validate")), 0);
            } else {
                EXPECT_EQ(count(QStringLiteral("store ")), 1);
                EXPECT_LE(count(QStringLiteral("validate")), 1);
                if (count(QStringLiteral("validate")) == 1) {
                    EXPECT_EQ(log[std::size_t(at(QStringLiteral("validate")))],
                              QStringLiteral("validate %1,%2 %3").arg(kCol).arg(kRow).arg(stored));
                    EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("cell done")));
                }
            }
            EXPECT_EQ(count(QStringLiteral("editing done")), 1);
            EXPECT_EQ(count(QStringLiteral("cell done")), 1);
            EXPECT_LT(at(QStringLiteral("editing done")), at(QStringLiteral("cell done")));
            EXPECT_EQ(log.back().startsWith(QStringLiteral("col")) ? 1 : 0, 0) << "moves are asked before the end is told";
            EXPECT_EQ(count(QStringLiteral("enter")), 0);
            EXPECT_EQ(count(QStringLiteral("row ")), moved.Y != kRow ? 1 : 0);
            EXPECT_EQ(count(QStringLiteral("col ")), moved.X != kCol ? 1 : 0);
            if (grid->EditActive()) Press(Qt::Key_Escape, QStringLiteral("\x1b"));
            Flush();
        }
    }
}

// Enter with AdvanceOnEnter moves on from every kind: the row and column
// events are asked once for that move, and the value is stored once.
TEST_F(EditorStoreWrites, EnterThatAdvancesAsksTheMoveOnceFromEveryKind)
{
    using E = TEditorType;
    grid->Navigation()->SetAdvanceOnEnter(true);
    const KindCase kinds[] = {
        {"text", E::edNormal, "abc", u'q', {}, "q", {}},
        {"combo", E::edComboEdit, "ONE", u'k', {}, "k", {}},
        {"spin", E::edSpinEdit, "41", QChar(), {{Qt::Key_Up, ""}}, "42", {}},
        {"date", E::edDateEdit, "10/03/2026", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026", {}},
        {"date and time", E::edDateTimeEdit, "10/03/2026 09:15", QChar(), {{Qt::Key_Up, ""}}, "11/03/2026 09:15", {}},
        {"edit button", E::edEditBtn, "abc", u'q', {}, "q", {}},
    };
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(k.Name);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
        Press(Qt::Key_Return, QStringLiteral("\r"));
        Flush();
        gLog = nullptr;
        QStringList told;
        for (const String& s : log) told << s;
        SCOPED_TRACE(told.join(QStringLiteral("; ")).toStdString());
        EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(k.Stored));
        const TGridCoord now{grid->Col(), grid->Row()};
        EXPECT_NE(now, (TGridCoord{kCol, kRow}));
        const auto count = [&](const String& s) { return std::count(log.begin(), log.end(), s); };
        EXPECT_EQ(count(QStringLiteral("store ") + QString::fromLatin1(k.Stored)), 1);
        EXPECT_EQ(count(QStringLiteral("enter")), 0);
        if (now.Y != kRow) { EXPECT_EQ(count(QStringLiteral("row %1>%2").arg(kRow).arg(now.Y)), 1); }
        if (now.X != kCol) { EXPECT_EQ(count(QStringLiteral("col %1>%2").arg(kCol).arg(now.X)), 1); }
        const auto moves = std::count_if(log.begin(), log.end(), [](const String& s) {
            return s.startsWith(QStringLiteral("row ")) || s.startsWith(QStringLiteral("col "));
        });
        EXPECT_EQ(moves, (now.Y != kRow) + (now.X != kCol));
        if (grid->EditActive() || grid->InplaceEditor()->Visible()) Press(Qt::Key_Escape, QStringLiteral("\x1b"));
        Flush();
    }
}

} // namespace

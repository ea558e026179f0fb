#pragma once
// Counts the writes into one cell while one edit runs, and what the grid
// tells on the way, for any editor kind and any way an edit ends. The grid
// editors' test and the drop-down editors' test run their kinds through it.
//
// What holds for every kind: a committing ending (Enter, Tab, an arrow, a
// click elsewhere, the focus moving to another control) writes the cell
// exactly once, with the new text, and never again with the same text;
// Escape writes nothing; a kind that holds no value (a check box, a button)
// writes nothing whatever ends it. The value is checked before the end is
// told, the end is told once, and the row and column events see the move the
// ending makes, once.

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditor.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/grid/editors/EditorTestRegion.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace storewrites {

enum class Ending { Enter, Tab, Arrow, Click, FocusLoss, Escape };

inline const char* Name(Ending e)
{
    switch (e) {
    case Ending::Enter: return "Enter";
    case Ending::Tab: return "Tab";
    case Ending::Arrow: return "arrow";
    case Ending::Click: return "click elsewhere";
    case Ending::FocusLoss: return "focus loss";
    case Ending::Escape: return "Escape";
    }
    return "";
}

inline const std::vector<Ending> kAllEndings = {Ending::Enter,     Ending::Tab,    Ending::Arrow, Ending::Click,
                                                Ending::FocusLoss, Ending::Escape};

// Every ending but the ones named.
inline std::vector<Ending> AllBut(std::initializer_list<Ending> Left)
{
    std::vector<Ending> v;
    for (Ending e : kAllEndings)
        if (std::find(Left.begin(), Left.end(), e) == Left.end()) v.push_back(e);
    return v;
}

struct KindCase {
    const char* Name;
    TEditorType Kind;
    const char* Cell;
    // Opens the editor: the first character typed, or F2 when none.
    QChar Typed;
    std::vector<std::pair<int, const char*>> Change;   // keys that then change the value
    // The cell after a commit; nullptr: anything but the cell's text.
    const char* Stored;
    std::vector<Ending> Endings;                         // the ways this kind's edit ends
    int Arrow = Qt::Key_Down;
    bool HoldsValue = true;                              // false: no ending writes the cell
    bool TabMoves = true;                                // false: Tab ends the edit where it is
    // Changes the value where keys cannot: runs on the open editor after Change.
    std::function<void(TZvCellEditor*)> Set = nullptr;
};

// The Qt key that types Ch (a letter, a digit or a sign).
inline int QtKeyOf(QChar Ch)
{
    if (Ch.isLetter()) return Qt::Key_A + (Ch.toLower().unicode() - u'a');
    if (Ch.isDigit()) return Qt::Key_0 + (Ch.unicode() - u'0');
    return Ch.unicode();
}

inline std::vector<String>* gLog = nullptr;
inline int* gSameWrites = nullptr;
inline TStringGrid* gWatched = nullptr;
constexpr int kCol = 1, kRow = 2;

// "store" is a write that changes the edited cell's text; a write of the text
// the cell already holds changes nothing and is counted apart.
inline void WatchWrites(TStringGrid* Grid, int ACol, int ARow, const String& Value)
{
    if (!gLog || Grid != gWatched || ACol != kCol || ARow != kRow) return;
    if (Grid->Cells(ACol, ARow) != Value) gLog->push_back(QStringLiteral("store ") + Value);
    else ++*gSameWrites;
}

struct StoreWrites : ::testing::Test {
    DayFirstRegion region;
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TZvStringGrid* grid = nullptr;
    TEdit* other = nullptr;   // another control on the form, for the focus to move to
    TEditorType kind = TEditorType::edNormal;
    std::vector<String> log;

    // Four columns (one fixed), five rows (one fixed); column 1 edits with
    // `kind`; an edit box beside the grid.
    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 720, 300);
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
            if (kind != TEditorType::edComboEdit && kind != TEditorType::edComboList) return;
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
        other = new TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(610, 10, 100, 24);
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
        else Press(QtKeyOf(k.Typed), String(k.Typed));
    }
    TPoint Middle(int c, int r)
    {
        const TRect R = grid->CellRect(c, r);
        return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
    }
    bool EditorOpen()
    {
        if (grid->EditActive()) return true;
        TInplaceEdit* text = grid->InplaceEditor();
        return text && text->Visible();
    }

    // Runs one edit of k ended by e and checks the writes and the events.
    void Run(const KindCase& k, Ending e)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + Name(e));
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
        if (k.Set) {
            TZvCellEditor* editor = grid->CellEditor(k.Kind);
            ASSERT_NE(editor, nullptr);
            k.Set(editor);
            Flush();
        }
        TGridCoord moved{kCol, kRow};
        switch (e) {
        case Ending::Enter: Press(Qt::Key_Return, QStringLiteral("\r")); break;
        case Ending::Tab:
            Press(Qt::Key_Tab, QStringLiteral("\t"));
            if (k.TabMoves) moved = {kCol + 1, kRow};
            break;
        case Ending::Arrow:
            Press(k.Arrow);
            moved = {kCol, kRow + 1};
            break;
        case Ending::Click:
            Simulate::Click(grid, Middle(3, 4));
            moved = {3, 4};
            break;
        case Ending::FocusLoss: other->SetFocus(); break;
        case Ending::Escape: Press(Qt::Key_Escape, QStringLiteral("\x1b")); break;
        }
        Flush();
        gLog = nullptr;
        const String stored = grid->Cells(kCol, kRow);
        const bool commits = k.HoldsValue && e != Ending::Escape;
        if (!commits) {
            EXPECT_EQ(stored, QString::fromLatin1(k.Cell));
        } else if (k.Stored) {
            EXPECT_EQ(stored, QString::fromLatin1(k.Stored));
        } else {
            EXPECT_NE(stored, QString::fromLatin1(k.Cell));
        }
        // Tab may open the next cell's editor; the edited cell's is closed.
        if (grid->Col() == kCol && grid->Row() == kRow) { EXPECT_FALSE(EditorOpen()) << "the edit has ended"; }
        EXPECT_EQ(grid->Col(), moved.X);
        EXPECT_EQ(grid->Row(), moved.Y);
        if (e == Ending::FocusLoss) { EXPECT_TRUE(other->Focused()); }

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
        EXPECT_EQ(count(QStringLiteral("store ")), commits ? 1 : 0);
        EXPECT_EQ(sameWrites, 0) << "a write of the text the cell holds";
        if (commits) {
            EXPECT_LT(at(QStringLiteral("store ")), at(QStringLiteral("cell done")));
            EXPECT_LE(count(QStringLiteral("validate")), 1);
            if (count(QStringLiteral("validate")) == 1) {
                EXPECT_EQ(log[std::size_t(at(QStringLiteral("validate")))],
                          QStringLiteral("validate %1,%2 %3").arg(kCol).arg(kRow).arg(stored));
                EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("cell done")));
            }
        } else if (k.HoldsValue) {
            EXPECT_EQ(count(QStringLiteral("validate")), 0);
        }
        EXPECT_EQ(count(QStringLiteral("editing done")), 1);
        EXPECT_EQ(count(QStringLiteral("cell done")), 1);
        EXPECT_LT(at(QStringLiteral("editing done")), at(QStringLiteral("cell done")));
        EXPECT_FALSE(log.back().startsWith(QStringLiteral("col"))) << "moves are asked before the end is told";
        EXPECT_EQ(count(QStringLiteral("enter")), 0);
        EXPECT_EQ(count(QStringLiteral("row ")), moved.Y != kRow ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("col ")), moved.X != kCol ? 1 : 0);
        // An edit left open (a failure above) must not carry into the next case.
        if (EditorOpen()) grid->FinishEdit(TZvEditEnd::Reject);
        if (grid->CanFocus()) grid->SetFocus();
        Flush();
    }
};

} // namespace storewrites

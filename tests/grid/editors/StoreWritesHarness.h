#pragma once
// Counts the writes into one cell while one edit runs, and what the grid
// tells on the way, for any editor kind, any way an edit ends and any answer
// of the cell check. The grid editors' test and the drop-down editors' test
// run their kinds through it.
//
// What holds for every kind: a committing ending (Enter, Tab, an arrow, a
// click elsewhere, a click on a fixed cell or a header, the focus moving to
// another control) checks the value
// first and then writes the cell exactly once, with the checked text, and
// never again with the same text; Escape checks and writes nothing; a kind
// that holds no value (a check box, a button) checks and writes nothing
// whatever ends it. The end is told once, after the check, and the row and
// column events see the move the ending makes, once.
//
// A check that refuses writes nothing. After Enter, Tab, an arrow or a click
// on another cell the editor stays open on its cell with the focus, the
// cursor stays and nothing is told; the same ending then ends the edit as an
// accepted one does; a click on a fixed cell or a header leaves the cursor
// where it was either way. After the focus moved to another control the edit ends
// there, the cell keeps its text and the focus stays where the user put it.
// A check that replaces the value has its text stored, once, and under
// AlwaysValidate an unchanged value is checked too. Escape, in every kind,
// reaches the grid as its own key once.

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditor.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/grid/editors/EditorTestRegion.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace storewrites {

enum class Ending { Enter, Tab, Arrow, Click, HeldClick, FixedClick, HeaderClick, EmptyClick, FocusLoss, Escape };

inline const char* Name(Ending e)
{
    switch (e) {
    case Ending::Enter: return "Enter";
    case Ending::Tab: return "Tab";
    case Ending::Arrow: return "arrow";
    case Ending::Click: return "click elsewhere";
    case Ending::HeldClick: return "held click elsewhere";
    case Ending::FixedClick: return "click on a fixed cell";
    case Ending::HeaderClick: return "click on a header";
    case Ending::EmptyClick: return "click below the last row";
    case Ending::FocusLoss: return "focus loss";
    case Ending::Escape: return "Escape";
    }
    return "";
}

inline const std::vector<Ending> kAllEndings = {Ending::Enter,      Ending::Tab,         Ending::Arrow,
                                                Ending::Click,      Ending::HeldClick,   Ending::FixedClick,
                                                Ending::HeaderClick, Ending::EmptyClick, Ending::FocusLoss,
                                                Ending::Escape};

// What the cell check answers: accept, refuse the first time, accept with
// another text, or accept with another text while AlwaysValidate is on and
// the value is left as it was; or raise the first time: a check that changes
// rows is refused by the grid with an error, and counts as a refusal.
enum class Check { Accept, RefuseOnce, Replace, Always, RaiseOnce };

inline const char* Name(Check c)
{
    switch (c) {
    case Check::Accept: return "accepting check";
    case Check::RefuseOnce: return "check that refuses once";
    case Check::Replace: return "check that replaces";
    case Check::Always: return "AlwaysValidate";
    case Check::RaiseOnce: return "check that raises once";
    }
    return "";
}

inline const std::vector<Check> kAllChecks = {Check::Accept, Check::RefuseOnce, Check::Replace, Check::Always,
                                              Check::RaiseOnce};

// The text a replacing check gives.
inline const String kReplaced = QStringLiteral("77");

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

// The region first: it comes before the form and its grid and goes after them.
struct StoreWrites : DayFirstRegion, GridOnForm<> {
    TEdit* other = nullptr;   // another control on the form, for the focus to move to
    TEditorType kind = TEditorType::edNormal;
    Check check = Check::Accept;
    int refusals = 0;
    std::vector<String> log;
    std::vector<String> errors;   // what reached the application's error box

    // The grid (MakeGrid) and an edit box beside it.
    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 720, 300);
        MakeGrid();
        other = new TEdit(form.get());
        other->SetParent(form.get());
        other->SetBounds(610, 10, 100, 24);
        form->Show();
        grid->SetFocus();
        TStringGrid::CellWriteWatch = &WatchWrites;
        Application->OnException = [this](TObject*, const Exception& E) { errors.push_back(E.Message()); };
    }
    // Four columns (one fixed), five rows (one fixed); column 1 edits with
    // `kind`. A grid made anew takes the place of the one before.
    // The grid of the fixture's class: a string grid, or a descendant of one.
    virtual TZvStringGrid* NewGrid(TForm* Owner) { return new TZvStringGrid(Owner); }
    void MakeGrid()
    {
        delete grid;
        grid = NewGrid(form.get());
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
        grid->OnCellValidate = [this](TObject*, int c, int r, String& v, bool& valid) {
            log.push_back(QStringLiteral("validate %1,%2 %3").arg(c).arg(r).arg(v));
            if (check == Check::RefuseOnce && refusals++ == 0) valid = false;
            if (check == Check::RaiseOnce && refusals++ == 0) grid->InsertRows(1, 1);
            if (check == Check::Replace || check == Check::Always) v = kReplaced;
        };
        grid->OnEditingDone = [this](TObject*) { log.push_back(QStringLiteral("editing done")); };
        grid->OnEditCellDone = [this](TObject*, int c, int r) { log.push_back(QStringLiteral("cell done %1,%2").arg(c).arg(r)); };
        grid->OnEnter = [this](TObject*) { log.push_back(QStringLiteral("enter")); };
        grid->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            if (Key == VK_ESCAPE) log.push_back(QStringLiteral("escape heard"));
        };
        grid->OnRowChanging = [this](TObject*, int o, int n, bool&) {
            log.push_back(QStringLiteral("row %1>%2").arg(o).arg(n));
        };
        grid->OnColChanging = [this](TObject*, int o, int n, bool&) {
            log.push_back(QStringLiteral("col %1>%2").arg(o).arg(n));
        };
        gWatched = grid;
    }
    void TearDown() override
    {
        TStringGrid::CellWriteWatch = nullptr;
        Application->OnException = nullptr;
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
    // The open editor's value changed as the kind's case says: keys typed, or set on the editor.
    void ChangeValue(const KindCase& k)
    {
        for (const auto& [key, text] : k.Change) Press(key, QString::fromLatin1(text));
        if (!k.Set) return;
        TZvCellEditor* editor = grid->CellEditor(k.Kind);
        ASSERT_NE(editor, nullptr);
        k.Set(editor);
        Flush();
    }

    bool EditorOpen()
    {
        if (grid->EditActive()) return true;
        TInplaceEdit* text = grid->InplaceEditor();
        return text && text->Visible();
    }

    // The widget that holds the keyboard focus lies in the open editor.
    bool FocusInEditor(const KindCase& k)
    {
        QWidget* focus = QApplication::focusWidget();
        TWinControl* control = nullptr;
        if (TInplaceEdit* text = grid->InplaceEditor(); text && text->Visible()) control = text;
        else if (TZvCellEditor* editor = grid->CellEditor(k.Kind)) control = editor->EditorControl();
        if (!focus || !control || !control->HandleAllocated()) return false;
        return focus == control->Handle() || control->Handle()->isAncestorOf(focus);
    }
    bool FocusInGrid()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid->Handle() || grid->Handle()->isAncestorOf(focus));
    }

    // As a real pointer clicks: the press and the release come apart through
    // the window, and while the button is held what the press posted runs,
    // the grid's timers tick (its drag timer among them) and the window
    // system may report the held pointer where it stands.
    void HeldClick(TPoint At)
    {
        Simulate::TPointer pointer;
        pointer.Press(grid, At, 1000);
        Flush();
        seams.Clock().Advance(150);
        pointer.Move(grid, At, 40);
        Flush();
        pointer.Release(grid, At, 110);
    }

    // Ends the open edit by e; the cell the cursor goes to when it is accepted.
    TGridCoord End(const KindCase& k, Ending e)
    {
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
        case Ending::HeldClick:
            HeldClick(Middle(3, 4));
            moved = {3, 4};
            break;
        // The fixed column beside another row, and another column's header: no cursor goes there.
        case Ending::FixedClick: HeldClick(Middle(0, 4)); break;
        case Ending::HeaderClick: HeldClick(Middle(3, 0)); break;
        case Ending::EmptyClick: {
            const TRect last = grid->CellRect(3, grid->RowCount() - 1);
            HeldClick({(last.Left + last.Right) / 2, last.Bottom + 20});
            break;
        }
        case Ending::FocusLoss: other->SetFocus(); break;
        case Ending::Escape: Press(Qt::Key_Escape, QStringLiteral("\x1b")); break;
        }
        Flush();
        return moved;
    }

    // Runs one edit of k ended by e under the check c and checks the writes,
    // the events, the cursor, the focus and the editor.
    void Run(const KindCase& k, Ending e, Check c = Check::Accept)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + Name(e) + " / " + Name(c));
        check = c;
        refusals = 0;
        errors.clear();
        grid->SetAlwaysValidate(c == Check::Always);
        int sameWrites = 0;
        const bool colour = k.Kind == TEditorType::edColorPickerDropDown;
        if (colour) grid->SetColors(kCol, kRow, clYellow);
        const TColor colourBefore = grid->GetColors(kCol, kRow);
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        // Under AlwaysValidate the value stays as it was: the check runs all the same.
        if (c != Check::Always) {
            ChangeValue(k);
            if (HasFatalFailure()) return;
        }
        const auto count = [&](const String& prefix) {
            return std::count_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); });
        };
        const auto at = [&](const String& prefix) {
            return std::find_if(log.begin(), log.end(), [&](const String& s) { return s.startsWith(prefix); }) -
                   log.begin();
        };
        const auto told = [&] {
            QStringList all;
            for (const String& s : log) all << s;
            return all.join(QStringLiteral("; ")).toStdString();
        };
        const bool commits = k.HoldsValue && e != Ending::Escape;
        const bool checked = commits;   // every value kind's text differs, or AlwaysValidate is on
        // The text, spin and edit-button editors write their text into the cell as it is typed:
        // what counts is what the ending writes, and a write that puts the cell's own text back
        // (Escape, a refusal) stores nothing.
        const String original = QString::fromLatin1(k.Cell);
        String before;
        const auto fromHere = [&] {
            log.erase(std::remove_if(log.begin(), log.end(), [](const String& s) { return s.startsWith(QStringLiteral("store ")); }),
                      log.end());
            sameWrites = 0;
            before = grid->Cells(kCol, kRow);
        };
        const auto stores = [&] {
            return std::count_if(log.begin(), log.end(), [&](const String& s) {
                return s.startsWith(QStringLiteral("store ")) && s != QStringLiteral("store ") + original;
            });
        };
        fromHere();
        TGridCoord moved = End(k, e);
        const bool refusesOnce = c == Check::RefuseOnce || c == Check::RaiseOnce;
        // The raising check's error reaches the user once, as any error does.
        EXPECT_EQ(errors.size(), commits && c == Check::RaiseOnce ? 1u : 0u);
        if (commits && refusesOnce) {
            SCOPED_TRACE("refused: " + told());
            EXPECT_EQ(grid->Cells(kCol, kRow), QString::fromLatin1(k.Cell)) << "a refused value is not stored";
            EXPECT_EQ(grid->GetColors(kCol, kRow), colourBefore) << "a refused colour is not applied";
            EXPECT_EQ(stores(), 0);
            EXPECT_EQ(count(QStringLiteral("validate")), 1);
            EXPECT_EQ(count(QStringLiteral("enter")), 0);
            if (e == Ending::FocusLoss) {
                // The edit ends where the user went; the cell keeps its text.
                EXPECT_FALSE(EditorOpen());
                EXPECT_TRUE(other->Focused());
                EXPECT_EQ(count(QStringLiteral("editing done")), 1);
                EXPECT_EQ(count(QStringLiteral("cell done")), 1);
                EXPECT_EQ(grid->Col(), kCol);
                EXPECT_EQ(grid->Row(), kRow);
                EXPECT_EQ(sameWrites, 0);
                Tidy();
                return;
            }
            EXPECT_TRUE(EditorOpen()) << "the editor stays open on its cell";
            EXPECT_TRUE(FocusInEditor(k)) << "the editor keeps the focus";
            EXPECT_EQ(grid->Col(), kCol);
            EXPECT_EQ(grid->Row(), kRow);
            EXPECT_EQ(count(QStringLiteral("editing done")), 0) << "a refused end is not told";
            EXPECT_EQ(count(QStringLiteral("cell done")), 0);
            EXPECT_EQ(count(QStringLiteral("row ")), 0);
            EXPECT_EQ(count(QStringLiteral("col ")), 0);
            if (!EditorOpen()) {
                Tidy();
                return;
            }
            // The same ending once more: the check passes now.
            fromHere();
            moved = End(k, e);
        }
        gLog = nullptr;
        SCOPED_TRACE(told());
        const String stored = grid->Cells(kCol, kRow);
        const bool replaces = c == Check::Replace || c == Check::Always;
        if (!commits) {
            EXPECT_EQ(stored, QString::fromLatin1(k.Cell));
        } else if (replaces) {
            EXPECT_EQ(stored, kReplaced);
        } else if (k.Stored) {
            EXPECT_EQ(stored, QString::fromLatin1(k.Stored));
        } else {
            EXPECT_NE(stored, QString::fromLatin1(k.Cell));
        }
        // The picked colour is applied with the text, after the check, and only then.
        if (colour) { EXPECT_EQ(grid->GetColors(kCol, kRow), commits && c != Check::Always ? clBlue : colourBefore); }
        // Tab may open the next cell's editor; the edited cell's is closed.
        if (grid->Col() == kCol && grid->Row() == kRow) { EXPECT_FALSE(EditorOpen()) << "the edit has ended"; }
        EXPECT_EQ(grid->Col(), moved.X);
        EXPECT_EQ(grid->Row(), moved.Y);
        if (e == Ending::FocusLoss) {
            EXPECT_TRUE(other->Focused());
        } else if (!(e == Ending::Tab && !k.HoldsValue)) {
            // Tab out of a check box or a button still goes to the form's next control.
            EXPECT_TRUE(FocusInGrid()) << "the focus stays with the grid";
        }

        // A stored value is written once, after its check.
        EXPECT_EQ(stores(), commits && stored != before && stored != original ? 1 : 0);
        EXPECT_EQ(sameWrites, 0) << "a write of the text the cell holds";
        const int checks = refusesOnce ? 2 : 1;
        if (checked) {
            EXPECT_EQ(count(QStringLiteral("validate")), checks);
            EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("cell done")));
            if (count(QStringLiteral("store ")) == 1) {
                EXPECT_LT(at(QStringLiteral("validate")), at(QStringLiteral("store "))) << "the check comes first";
                EXPECT_LT(at(QStringLiteral("store ")), at(QStringLiteral("cell done")));
            }
        } else {
            EXPECT_EQ(count(QStringLiteral("validate")), 0) << "nothing is checked";
        }
        EXPECT_EQ(count(QStringLiteral("editing done")), 1);
        EXPECT_EQ(count(QStringLiteral("cell done")), 1);
        EXPECT_LT(at(QStringLiteral("editing done")), at(QStringLiteral("cell done")));
        EXPECT_FALSE(log.back().startsWith(QStringLiteral("col"))) << "moves are asked before the end is told";
        EXPECT_EQ(count(QStringLiteral("enter")), 0);
        // Escape means the same in every kind: the grid hears it as its own key, once.
        EXPECT_EQ(count(QStringLiteral("escape heard")), e == Ending::Escape ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("row ")), moved.Y != kRow ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("col ")), moved.X != kCol ? 1 : 0);
        Tidy();
    }

    // An edit left open (a failure above) must not carry into the next case.
    void Tidy()
    {
        gLog = nullptr;
        check = Check::Accept;
        if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
        grid->SetAlwaysValidate(false);
        if (grid->CanFocus()) grid->SetFocus();
        Flush();
    }
};

} // namespace storewrites

#pragma once
// An open edit belongs to its cell, whatever happens to the grid or its
// window while the editor is open.
//
// A grid operation that moves, hides, removes or replaces rows or columns,
// run while an editor is open, leaves the grid exactly as the same operation
// run after the edit ended by the editor's own commit: the value checked
// once, stored in its own cell when accepted (the check's replacement
// included), dropped when refused, the cell keeping its text. No editor is
// left open, so an Enter or Escape pressed afterwards ends nothing and puts
// no text into whatever cell now stands where the edit began.
//
// A window that closes over an open editor ends the edit the same way: the
// same check, the same stored text, colour and picture, the same events, and
// no edit left active.

#include "tests/grid/editors/StoreWritesHarness.h"

#include <QStringList>

namespace openedit {

using namespace storewrites;

// The answers of the check an operation meets: accept, refuse (a second
// check, which the rule never runs, would accept) or accept another text.
inline const std::vector<Check> kOpChecks = {Check::Accept, Check::RefuseOnce, Check::Replace};

struct OpCase {
    const char* Name;
    std::function<void(TZvStringGrid*, const String& File)> Run;
    // What the grid holds before the edit opens, for an operation that needs it (an undo item).
    std::function<void(TZvStringGrid*)> Stage = nullptr;
};

// The text every row but the edited one holds in the edited column, as the edit began.
inline String Unedited(TZvStringGrid* g) { return g->Cells(kCol, 1); }

// Rows 1 to 4 sort by column 2 as 3, 1, 4, 2: the edited row 2 goes last.
inline const char* const kSortKeys[] = {"", "b", "d", "a", "c"};

inline std::vector<OpCase> GridOperations()
{
    return {
        {"insert a row above", [](TZvStringGrid* g, const String&) { g->InsertRows(1, 1); }},
        {"remove a row above", [](TZvStringGrid* g, const String&) { g->RemoveRows(1, 1); }},
        {"remove its own row", [](TZvStringGrid* g, const String&) { g->RemoveRows(kRow, 1); }},
        {"hide a row above", [](TZvStringGrid* g, const String&) { g->HideRow(1); }},
        {"hide its own row", [](TZvStringGrid* g, const String&) { g->HideRow(kRow); }},
        {"sort by another column", [](TZvStringGrid* g, const String&) { g->SortByColumn(2); }},
        {"move its own column", [](TZvStringGrid* g, const String&) { g->MoveColumn(kCol, 3); }},
        {"RowCount below it", [](TZvStringGrid* g, const String&) { g->SetRowCount(kRow); }},
        {"ColCount below it", [](TZvStringGrid* g, const String&) { g->SetColCount(kCol); }},
        {"load a file", [](TZvStringGrid* g, const String& File) { g->LoadFromCSV(File); }},
        {"clear", [](TZvStringGrid* g, const String&) { g->Clear(); }},
        // Operations that move, read or write cells without a row or column step of their own.
        {"swap its column", [](TZvStringGrid* g, const String&) { g->SwapColumns(kCol, 3); }},
        {"swap its cell", [](TZvStringGrid* g, const String&) { g->SwapCells({kCol, kRow}, {3, 4}); }},
        {"swap another cell into it", [](TZvStringGrid* g, const String&) { g->SwapCells({3, 4}, {kCol, kRow}); }},
        {"merge over it", [](TZvStringGrid* g, const String&) { g->MergeCells(kCol, kRow, 2, 1); }},
        {"group without sorting",
         [](TZvStringGrid* g, const String&) {
             g->SortSettings()->SetAutoSortForGrouping(false);
             g->Group(2);
         }},
        // Every row holds the edited column's text: the edit alone makes its row unique.
        {"remove duplicates", [](TZvStringGrid* g, const String&) { g->RemoveDuplicates(kCol, false); }},
        {"merge its column", [](TZvStringGrid* g, const String&) { g->MergeCols(kCol, 3, QStringLiteral(" ")); }},
        {"merge a column into it", [](TZvStringGrid* g, const String&) { g->MergeCols(3, kCol, QStringLiteral(" ")); }},
        // Every row passes the filter as the edit began; the edited value no longer does.
        {"filter",
         [](TZvStringGrid* g, const String&) {
             TFilterData* f = g->Filter()->Add();
             f->SetColumn(kCol);
             f->SetCondition(Unedited(g));
             g->SetFilterActive(true);
         }},
        {"clear its row", [](TZvStringGrid* g, const String&) { g->ClearRows(kRow, 1); }},
        {"clear its cell", [](TZvStringGrid* g, const String&) { g->ClearRect(kCol, kRow, kCol, kRow); }},
        {"clear its column", [](TZvStringGrid* g, const String&) { g->ClearCols(kCol, 1); }},
        {"paste on it",
         [](TZvStringGrid* g, const String&) {
             int cols = 0, rows = 0;
             g->PasteTextAt(kCol, kRow, QStringLiteral("pasted"), cols, rows);
         }},
        {"replace", [](TZvStringGrid* g, const String&) { g->Replace(Unedited(g), QStringLiteral("R"), {}); }},
        {"highlight", [](TZvStringGrid* g, const String&) { g->HilightInGrid(false, false, Unedited(g)); }},
        {"trim its cell", [](TZvStringGrid* g, const String&) { g->TrimRect(kCol, kRow, kCol, kRow); }},
        {"find and go",
         [](TZvStringGrid* g, const String&) {
             g->FindFirst(QStringLiteral("x4"), TFindParameters{TFindParameter::fnAutoGoto});
         }},
        {"undo its earlier change", [](TZvStringGrid* g, const String&) { g->UndoRedo()->Undo(); },
         [](TZvStringGrid* g) {
             auto* undo = new TZvGridUndoRedo(g);
             undo->SetGrid(g);
             g->SetUndoRedo(undo);
             undo->RegisterChange(kCol, kRow, QStringLiteral("before"), g->Cells(kCol, kRow));
         }},
        {"swap its row", [](TZvStringGrid* g, const String&) { g->SwapRows(kRow, 4); }},
        {"count its column in the groups", [](TZvStringGrid* g, const String&) { g->GroupCount(kCol); },
         [](TZvStringGrid* g) { g->Group(2); }},
        {"insert a column before it", [](TZvStringGrid* g, const String&) { g->InsertCols(kCol, 1); }},
        {"remove its column", [](TZvStringGrid* g, const String&) { g->RemoveCols(kCol, 1); }},
        {"move a row over it", [](TZvStringGrid* g, const String&) { g->MoveRow(1, 3); }},
        {"write another cell", [](TZvStringGrid* g, const String&) { g->SetCells(3, 4, QStringLiteral("z")); }},
        {"write its cell", [](TZvStringGrid* g, const String&) { g->SetCells(kCol, kRow, QStringLiteral("z")); }},
    };
}

// What the grid holds: every cell's text, colour and picture, the rows
// hidden and, shown again, theirs.
inline QStringList Contents(TZvStringGrid* g)
{
    QStringList all;
    const auto cells = [&] {
        all << QStringLiteral("%1 columns, %2 rows").arg(g->ColCount()).arg(g->RowCount());
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) {
                int picture = -1;
                if (!g->GetImageIdx(c, r, picture)) picture = -1;
                all << QStringLiteral("%1,%2 '%3' colour %4 picture %5")
                           .arg(c)
                           .arg(r)
                           .arg(g->Cells(c, r))
                           .arg(qlonglong(g->GetColors(c, r)))
                           .arg(picture);
            }
    };
    cells();
    if (g->NumHiddenRows() > 0) {
        all << QStringLiteral("%1 hidden").arg(g->NumHiddenRows());
        g->UnHideRowsAll();
        cells();
    }
    return all;
}

// The lines where two contents part, for a failure that says where.
inline std::string Difference(const QStringList& Expected, const QStringList& Actual)
{
    QStringList out;
    for (int i = 0; i < std::max(Expected.size(), Actual.size()); ++i) {
        const String e = i < Expected.size() ? Expected[i] : QStringLiteral("(none)");
        const String a = i < Actual.size() ? Actual[i] : QStringLiteral("(none)");
        if (e != a) out << QStringLiteral("expected %1, got %2").arg(e, a);
    }
    return out.join(QStringLiteral("\n")).toStdString();
}

struct Outcome {
    QStringList Cells;
    QStringList Events;   // the checks run and the ends told, in order
    TGridCoord Cursor{};
};

struct OpenEdit : StoreWrites {
    TempFolder folder;
    String file;

    void SetUp() override
    {
        StoreWrites::SetUp();
        file = folder.File(QStringLiteral("loaded.csv"));
        folder.Write(QStringLiteral("loaded.csv"), "h0,h1,h2,h3\nL1,L2,L3,L4\nM1,M2,M3,M4\n");
    }

    // What a grid of this fixture needs besides its cells (the drop-downs' lists, a link).
    virtual void Furnish() {}

    QStringList Events() const
    {
        QStringList out;
        for (const String& s : log)
            if (s.startsWith(QStringLiteral("validate")) || s.startsWith(QStringLiteral("editing done")) ||
                s.startsWith(QStringLiteral("cell done")))
                out << s;
        return out;
    }

    // A fresh grid whose rows can be told apart, the editor of k open on
    // (kCol, kRow) and its value changed.
    void Prepare(const KindCase& k, Check c, const OpCase* op = nullptr)
    {
        if (!form->Visible()) {
            // A window of its own for the next case: the closed one is gone with its grid.
            grid = nullptr;
            form = std::make_unique<TForm>(nullptr);
            form->SetBounds(0, 0, 720, 300);
            other = new TEdit(form.get());
            other->SetParent(form.get());
            other->SetBounds(610, 10, 100, 24);
            form->Show();
        }
        MakeGrid();
        Furnish();
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        for (int c2 = 0; c2 < grid->ColCount(); ++c2) grid->SetCells(c2, 0, QStringLiteral("h%1").arg(c2));
        for (int r = 1; r < grid->RowCount(); ++r) {
            grid->SetCells(0, r, QStringLiteral("r%1").arg(r));
            grid->SetCells(kCol, r, QString::fromLatin1(k.Cell));
            grid->SetCells(2, r, QString::fromLatin1(kSortKeys[r]));
            grid->SetCells(3, r, QStringLiteral("x%1").arg(r));
        }
        if (k.Kind == TEditorType::edColorPickerDropDown) grid->SetColors(kCol, kRow, clYellow);
        if (k.Kind == TEditorType::edImagePickerDropDown)
            grid->AddDataImage(kCol, kRow, 1, TCellHAlign::haCenter, TCellVAlign::vaCenter);
        check = c;
        refusals = 0;
        if (op && op->Stage) op->Stage(grid);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        ChangeValue(k);
        if (HasFatalFailure()) return;
        gLog = nullptr;
        log.clear();
    }

    // The edit ended by the editor's own commit; a refusal keeps the editor,
    // and a cancel then drops the value.
    void EndByCommit()
    {
        grid->EditSession().FinishEdit(TZvEditEnd::Commit);
        if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
        Flush();
        ASSERT_FALSE(EditorOpen());
    }

    // The same operation run once the edit has ended.
    Outcome Plain(const KindCase& k, const OpCase& op, Check c)
    {
        Outcome o;
        Prepare(k, c, &op);
        EndByCommit();
        o.Events = Events();
        op.Run(grid, file);
        Flush();
        o.Cursor = {grid->Col(), grid->Row()};
        o.Cells = Contents(grid);
        return o;
    }

    // Enter or Escape, to whatever holds the focus now.
    void PressAfter(int Key)
    {
        TWinControl* target = Focused();
        if (!target) target = grid;
        Simulate::Key(target, Key, Qt::NoModifier, Key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        Flush();
    }

    void RunOperation(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        const Outcome expected = Plain(k, op, c);
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "then Enter" : "then Escape");
            Prepare(k, c, &op);
            op.Run(grid, file);
            Flush();
            EXPECT_FALSE(EditorOpen()) << "the operation ends the edit first";
            EXPECT_FALSE(grid->EditActive());
            EXPECT_EQ(grid->Col(), expected.Cursor.X);
            EXPECT_EQ(grid->Row(), expected.Cursor.Y);
            EXPECT_EQ(Events(), expected.Events) << "the check runs once, and the end is told once";
            // What the key opens on the grid is no part of the edit under test.
            PressAfter(key);
            if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
            Flush();
            const QStringList cells = Contents(grid);
            EXPECT_TRUE(cells == expected.Cells) << Difference(expected.Cells, cells);
            Tidy();
        }
    }

    // The window closes over the open editor.
    void RunClose(const KindCase& k, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / window closed / " + Name(c));
        Prepare(k, c);
        // What leaving the editor finishes first (a calculator's pending calculation) a commit does too.
        if (TZvCellEditor* editor = grid->CellEditor(k.Kind)) editor->BeforeCommit(VK_RETURN);
        EndByCommit();
        const QStringList expectedEvents = Events();
        const QStringList expectedCells = Contents(grid);
        Prepare(k, c);
        form->Close();
        Flush();
        EXPECT_FALSE(grid->EditActive()) << "no edit stays active";
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(Events(), expectedEvents);
        const QStringList cells = Contents(grid);
        EXPECT_TRUE(cells == expectedCells) << Difference(expectedCells, cells);
        Tidy();
    }
};

} // namespace openedit

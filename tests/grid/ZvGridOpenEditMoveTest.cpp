// A move of the current cell from code, with an editor open, follows the
// user's rule for a move by key or click: the edit ends through its check
// first; a refusal keeps the edit going on its own cell, holding what was
// typed, and the cursor where it is.

#include "tests/grid/editors/OpenEditFixture.h"

namespace {

using namespace openedit;

// The members that move the current cell from code, each to a cell other
// than the edited one. (The walks, Tab and the advance, reopen an editor on
// the cell they reach by design: they are the editor's own.)
std::vector<OpCase> CodeMoves()
{
    using G = TZvStringGrid;
    const auto move = [](const char* Name, std::function<void(G*)> Run) {
        return OpCase{Name, Name, [Run](G* g, const String&) { Run(g); }};
    };
    return {
        move("SetCol", [](G* g) { g->SetCol(3); }),
        move("SetRow", [](G* g) { g->SetRow(4); }),
        move("SetRowEx", [](G* g) { g->SetRowEx(4); }),
        move("FocusCell", [](G* g) { g->FocusCell(3, 4); }),
        move("GotoCell", [](G* g) { g->GotoCell(3, 4); }),
        move("MoveToCell", [](G* g) { g->MoveToCell(3, 4); }),
        move("MoveToFirstRow", [](G* g) { g->MoveToFirstRow(); }),
        move("SimulateCellClick", [](G* g) { g->SimulateCellClick(3, 4); }),
    };
}

struct GridCodeMove : GridOpenEdit {
    // What the grid holds once the edit of k ended by its commit under c.
    QStringList Committed(const KindCase& k, Check c)
    {
        Prepare(k, c);
        EndByCommit();
        return Contents(grid);
    }

    // Whether the commit of k's edit under c is refused, the editor staying
    // open (a check box's edit ends unchecked, whatever the check says).
    bool CommitRefused(const KindCase& k, Check c)
    {
        Prepare(k, c);
        grid->EditSession().FinishEdit(TZvEditEnd::Commit);
        Flush();
        const bool refused = EditorOpen();
        Tidy();
        return refused;
    }

    void RunMove(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        if (!CommitRefused(k, c)) {
            // Accepted: the edit ends as its commit ends it, then the cursor moves.
            const Outcome expected = Plain(k, op, c);
            Prepare(k, c, &op);
            Run(op);
            Flush();
            EXPECT_FALSE(EditorOpen()) << "the move ended the edit";
            EXPECT_EQ(grid->Col(), expected.Cursor.X);
            EXPECT_EQ(grid->Row(), expected.Cursor.Y);
            EXPECT_FALSE(grid->Col() == kCol && grid->Row() == kRow) << "the cursor moved";
            EXPECT_EQ(Events(), expected.Events) << "the check runs once, and the end is told once";
            const QStringList cells = Contents(grid);
            EXPECT_TRUE(cells == expected.Cells) << Difference(expected.Cells, cells);
            Tidy();
            return;
        }
        // Refused: the edit goes on where it was, with its value; the check
        // accepts the same value the next time, so the commit stores it.
        const QStringList typed = Committed(k, Check::Accept);
        Prepare(k, c, &op);
        const String open = grid->Cells(kCol, kRow);
        Run(op);
        Flush();
        EXPECT_TRUE(EditorOpen()) << "the refused check keeps the edit open";
        EXPECT_EQ(grid->Col(), kCol) << "the refused check keeps the cursor";
        EXPECT_EQ(grid->Row(), kRow);
        EXPECT_TRUE(Events().size() == 1 && Events()[0].startsWith(QStringLiteral("validate")))
            << "checked once, nothing told: " << Events().join("; ").toStdString();
        const String cell = grid->Cells(kCol, kRow);
        EXPECT_TRUE(cell == open || cell == QString::fromLatin1(k.Cell))
            << "a refused value was stored: " << cell.toStdString();
        if (!EditorOpen()) {
            Tidy();
            return;
        }
        grid->EditSession().FinishEdit(TZvEditEnd::Commit);
        Flush();
        EXPECT_FALSE(EditorOpen());
        const QStringList cells = Contents(grid);
        EXPECT_TRUE(cells == typed) << "the typed value was kept: " << Difference(typed, cells);
        Tidy();
    }
};

TEST_F(GridCodeMove, AMoveFromCodeEndsTheEditThroughItsCheckOrIsRefusedWithIt)
{
    const std::vector<KindCase> kinds = EndingKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const KindCase& k : kinds)
        for (const OpCase& op : CodeMoves())
            for (Check c : kOpChecks) RunMove(k, op, c);
}

} // namespace

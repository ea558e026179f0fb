// An open edit of each of the grid's own editor kinds under the grid's row
// and column operations and a closing window (the rule is in
// editors/OpenEditHarness.h), and the table's knowledge of every public
// operation (editors/OpenEditMembers.h).

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditHarmless.h"
#include "tests/grid/editors/OpenEditHarness.h"
#include "tests/grid/editors/OpenEditMembers.h"
#include "tests/grid/editors/OpenEditReads.h"
#include "tests/grid/editors/OpenEditServices.h"

#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvGridSimpleEditors.h"

#include <set>

namespace {

using namespace openedit;

// Every kind GridEditorKinds lists is run against every grid operation and every check outcome in
// kOpChecks, one RunOperation per combination.
TEST_F(GridOpenEdit, EveryOperationEndsTheEditOnItsOwnCellFirst)
{
    for (const KindCase& k : GridEditorKinds())
        for (const OpCase& op : GridOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(GridOpenEdit, EveryOtherOperationEndsTheEditOrLeavesItWhole)
{
    // These are EndingKinds, not GridEditorKinds. The assert stops the test if their count is no
    // longer five, before any operation is run against them.
    const std::vector<KindCase> kinds = EndingKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const KindCase& k : kinds)
        for (const OpCase& op : MoreGridOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(GridOpenEdit, EveryKindsEditEndsByItsCheckWhenAMemberClosesOrReadsIt)
{
    // The closing operations go through the same RunOperation as the others; only the list of
    // operations differs.
    for (const KindCase& k : GridEditorKinds())
        for (const OpCase& op : ClosingOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(GridOpenEdit, AClosingWindowEndsEveryKindsEditThroughTheCheck)
{
    // RunClose takes no operation: the window closing is the operation, once per kind and check
    // outcome.
    for (const KindCase& k : GridEditorKinds())
        for (Check c : kOpChecks) RunClose(k, c);
}

TEST_F(ColumnGridOpenEdit, EveryOperationEndsTheEditOnItsOwnCellFirst)
{
    // The column grid runs the string grid's operations plus its own, in that order.
    std::vector<OpCase> ops = GridOperations();
    // ColumnGridOperations returns a temporary vector; it lives until the loop ends, so its cases
    // can be moved out one by one.
    for (OpCase& op : ColumnGridOperations()) ops.push_back(std::move(op));
    // The kinds are passed through ColumnKinds before they meet the column grid.
    for (const KindCase& k : ColumnKinds(GridEditorKinds()))
        for (const OpCase& op : ops)
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(ColumnGridOpenEdit, EveryKindsEditEndsByItsCheckWhenAMemberClosesOrReadsIt)
{
    // The same closing operations as on the string grid, run against the column-grid kinds.
    for (const KindCase& k : ColumnKinds(GridEditorKinds()))
        for (const OpCase& op : ClosingOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(ColumnGridOpenEdit, EveryOtherOperationEndsTheEditOrLeavesItWhole)
{
    // Here the kinds are EndingKinds passed through ColumnKinds, not GridEditorKinds.
    for (const KindCase& k : ColumnKinds(EndingKinds()))
        for (const OpCase& op : MoreGridOperations()) {
            // The column grid keeps its column order and filter lists in its
            // items (LoadColumnPositions runs in its own operations); these
            // two find nothing to load or pick in the string grid's set-up.
            const std::string name = op.Name;
            // These two operations are skipped on the column grid by name.
            if (name == "LoadColPositions" || name == "SelectFilterValue") continue;
            // Every other operation in MoreGridOperations is still run for each check outcome.
            for (Check c : kOpChecks) RunOperation(k, op, c);
        }
}

// The edits beside the cell editors: a fixed cell's edit box and a cell's
// form control. A row or column operation under either ends it first, the
// typed text going into the cell it was typed for, exactly as when the edit
// had ended before the operation; nothing is left open to end later.
struct SideEditCase {
    // Appears in the trace together with the operation's name.
    const char* Name;
    // Opens the side edit on the grid it is given; the flush and the typing come afterwards.
    std::function<void(TZvStringGrid*)> Open;
    // Returns the control showing the edit, which the test types into and then checks for
    // visibility.
    std::function<TWinControl*(TZvStringGrid*)> Control;
};

TEST(GridSideEdits, AnOperationEndsAFixedCellOrFormControlEditFirst)
{
    // Lives until the test ends, outlasting every grid made below.
    TTestSeams seams;
    const std::vector<SideEditCase> edits = {
        {"fixed cell",
         [](TZvStringGrid* g) {
             // The fixed rows must edit through an edit box before EditFixedCell can open one on
             // (2, 0), a cell in fixed row 0.
             g->MouseActions()->SetFixedRowsEditor(TGridFixedCellEditor::fceEdit);
             g->EditFixedCell(2, 0);
         },
         [](TZvStringGrid* g) -> TWinControl* { return g->TransEdit(); }},
        {"form control",
         [](TZvStringGrid* g) {
             // The cursor is moved to (2, 2) first. make() puts the edit control's markup, with ID
             // "e", in that cell, and the control is then activated by that ID.
             g->SetCol(2);
             g->SetRow(2);
             g->ActivateCellControl(2, 2, QStringLiteral("e"));
         },
         [](TZvStringGrid* g) -> TWinControl* { return g->FormControlEdit(); }},
    };
    // Each operation either shifts the edited cells, with a column or row inserted or removed
    // before them or column 2 moved to 4, or writes "w" into both edited cells, (2, 0) and (2, 2).
    const std::vector<std::pair<const char*, std::function<void(TZvStringGrid*)>>> ops = {
        {"insert a column before it", [](TZvStringGrid* g) { g->InsertCols(1, 1); }},
        {"remove a column before it", [](TZvStringGrid* g) { g->RemoveCols(1, 1); }},
        {"move its column", [](TZvStringGrid* g) { g->MoveColumn(2, 4); }},
        {"insert a row above", [](TZvStringGrid* g) { g->InsertRows(1, 1); }},
        {"remove a row above", [](TZvStringGrid* g) { g->RemoveRows(1, 1); }},
        {"write its cell", [](TZvStringGrid* g) { g->SetCells(2, 0, QStringLiteral("w")); g->SetCells(2, 2, QStringLiteral("w")); }},
    };
    TForm form(nullptr);
    form.SetBounds(0, 0, 600, 300);
    // The form is shown, so the grid and its editors have a window to take focus in.
    form.Show();
    // Builds a new, identical grid for each run, so the baseline and the checked run start from
    // the same cells.
    const auto make = [&] {
        auto* g = new TZvStringGrid(&form);
        g->SetParent(&form);
        g->SetBounds(0, 0, 590, 290);
        g->SetColCount(5);
        g->SetRowCount(5);
        g->SetOptions(g->Options() + goEditing);
        // Every cell gets its own text, such as "c2r0", so a typed value landing in the wrong cell
        // changes the comparison.
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) g->SetCells(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        g->SetCells(2, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"u\">"));
        g->SetFocus();
        Flush();
        return std::unique_ptr<TZvStringGrid>(g);
    };
    // Lists all cells row by row; the two runs are compared through this list.
    const auto cells = [](TZvStringGrid* g) {
        QStringList all;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) all << g->Cells(c, r);
        return all;
    };
    for (const SideEditCase& e : edits)
        for (const auto& [name, op] : ops) {
            SCOPED_TRACE(std::string(e.Name) + " / " + name);
            // Opens the edit, requires its control to be visible, selects a TEdit's whole text so
            // the typing replaces it, and types "typed".
            const auto typed = [&](TZvStringGrid* g) {
                e.Open(g);
                Flush();
                TWinControl* control = e.Control(g);
                EXPECT_TRUE(control && control->Visible());
                if (auto* edit = dynamic_cast<TEdit*>(control)) edit->SelectAll();
                Simulate::Type(control, QStringLiteral("typed"));
                return control;
            };
            // Ended first by the focus going back to the grid.
            auto plain = make();
            // The baseline run: the focus goes back to the grid first, which ends the edit before
            // the operation runs.
            typed(plain.get());
            plain->SetFocus();
            Flush();
            op(plain.get());
            Flush();
            const QStringList expected = cells(plain.get());
            // The baseline grid is destroyed before the second grid is made on the same form.
            plain.reset();

            auto g = make();
            TWinControl* control = typed(g.get());
            // The checked run: the operation is called while the edit is still open.
            op(g.get());
            Flush();
            EXPECT_FALSE(control->Visible()) << "the operation ends the edit first";
            // Handing the focus back afterwards must change nothing more: the cells have to equal
            // the baseline run's.
            g->SetFocus();
            Flush();
            EXPECT_EQ(cells(g.get()), expected);
        }
}

// Every public member function of the grids and of what they change cells
// through is either run by the table or named as changing no cell, row or
// column; and nothing is named that the headers no longer declare.
TEST(GridOpenEditTable, TheTableKnowsEveryPublicOperation)
{
    // The headers are read from two directories above the test-data directory.
    const QString root = QStringLiteral(QUILLMER_TEST_DATA "/../../");
    std::vector<std::pair<const char*, const char*>> classes = {
        {"grid/ZvGrid.h", "TZvStringGrid"},
        {"grid/ZvBaseGrid.h", "TBaseGrid"},
        {"grid/ZvGridUndo.h", "TZvGridUndoRedo"},
        {"grid/ZvColumnGrid.h", "TZvColumnGrid"},
        {"grid/ZvColumnGrid.h", "TGridColumnCollection"},
    };
    // The service classes are read as well, after the five grid classes.
    classes.insert(classes.end(), kServiceClasses.begin(), kServiceClasses.end());
    std::set<QString> run, unchanging, declared;
    // One operation case can name several members, so every name MemberNames gives is added.
    for (const auto& ops : {GridOperations(), MoreGridOperations(), ClosingOperations(), ColumnGridOperations(),
                             ReadOperations(), ServiceOperations(), HarmlessOperations(), HarmlessColumnOperations()})
        for (const OpCase& op : ops)
            for (const QString& m : MemberNames(op.Members)) run.insert(m);
    std::vector<Unchanging> named = kChangesNoCell;
    named.insert(named.end(), kServiceDevices.begin(), kServiceDevices.end());
    for (const Unchanging& u : named) {
        // Each reason must be exactly one word once it is split on spaces.
        EXPECT_EQ(QString::fromLatin1(u.Reason).split(u' ', Qt::SkipEmptyParts).size(), 1) << u.Reason;
        for (const QString& m : MemberNames(u.Members)) {
            // A member cannot be both run by the table and named as changing nothing.
            EXPECT_FALSE(run.count(m)) << m.toStdString() << " is run by the table and named as changing nothing";
            unchanging.insert(m);
        }
    }
    for (const auto& [header, cls] : classes) {
        const QStringList members = PublicMembers(root + QLatin1String(header), QLatin1String(cls));
        // More than five members are required per class, so a reader that finds the class but
        // almost none of its members does not pass unnoticed.
        EXPECT_GT(members.size(), 5) << cls << " read from " << header;
        for (const QString& m : members) {
            declared.insert(m);
            // Every public member has to be either run or named.
            EXPECT_TRUE(run.count(m) || unchanging.count(m))
                << cls << "::" << m.toStdString()
                << " is neither run by the open-edit table nor named as changing no cell, row or column";
        }
    }
    // The reverse check: every name the table holds must still be declared in some header.
    for (const QString& m : unchanging)
        EXPECT_TRUE(declared.count(m)) << m.toStdString() << " is named as changing nothing but no header declares it";
    for (const QString& m : run)
        EXPECT_TRUE(declared.count(m)) << m.toStdString() << " is run by the table but no header declares it";
}

// The reader of the headers: public members only, comments and bodies skipped.
TEST(GridOpenEditTable, TheHeaderReaderTakesPublicMembersOnly)
{
    TempFolder folder;
    // The header holds everything the reader must skip: another class, a commented-out copy of the
    // class, members before the first public:, a constructor and destructor, an inline body, a
    // block comment, a function-valued field, an operator, protected and private members, a
    // constant and a using-declaration.
    folder.Write(QStringLiteral("h.h"),
                 "class TOther { public: void NotThis(); };\n"
                 "// class TAny { public: void Commented(); };\n"
                 "class TAny : public TBase {\n"
                 "    void HiddenAtFirst();\n"
                 "public:\n"
                 "    explicit TAny(int);\n"
                 "    ~TAny() override;\n"
                 "    int Count() const { return int(FItems.size()); }  // a body\n"
                 "    /* void InAComment(); */\n"
                 "    std::function<void(TObject*, int)> OnEvent;\n"
                 "    virtual void Step(int A, int B = 0) override;\n"
                 "    void Step(double);\n"
                 "    TAny& operator=(const TAny&);\n"
                 "protected:\n"
                 "    void Guarded();\n"
                 "public:\n"
                 "    static constexpr int kLimit = 3;\n"
                 "    using TBase::Inherited;\n"
                 "    TPoint Where(int x) const;\n"
                 "private:\n"
                 "    void Mine();\n"
                 "};\n");
    // Only these three names come back: Count, whose body is skipped; Step, once for its two
    // overloads; and Where, from the second public section.
    EXPECT_EQ(PublicMembers(folder.File(QStringLiteral("h.h")), QStringLiteral("TAny")),
              (QStringList{QStringLiteral("Count"), QStringLiteral("Step"), QStringLiteral("Where")}));
    // An unknown class throws runtime_error, as does a missing file.
    EXPECT_THROW(PublicMembers(folder.File(QStringLiteral("h.h")), QStringLiteral("TNone")), std::runtime_error);
    EXPECT_THROW(PublicMembers(folder.File(QStringLiteral("missing.h")), QStringLiteral("TAny")), std::runtime_error);
}

} // namespace

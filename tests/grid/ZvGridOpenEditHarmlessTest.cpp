// The members the open-edit table once only named as changing nothing, run
// with an editor open (the table is editors/OpenEditHarmless.h, the rule
// OpenEdit::RunLeavesOrEnds). One test per editor kind, so that the kinds
// run side by side.

#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditHarmless.h"

#include <functional>
#include <set>

namespace {

using namespace openedit;

// The editor's own members end the edit, run its check or open an editor by
// design: called from outside an ending, they end the edit through its check
// first, or keep it when the check refused (RunEditorMember).
const std::set<std::string> kEditorMembers = {
    "ActivateCellControl", "DoneInplaceEdit", "EditCell", "EditFixedCell", "HideCellEdit", "PostEditDone",
    "RememberOldCell", "ShowCellEdit", "StoreAndHideEditor", "TabToNextCell",
};

// The calls an editor makes into its own edit, with a value of its own: they
// act on the edit by design, and let nothing into the cell unchecked
// (RunEditCall).
const std::set<std::string> kEditCalls = {
    "RestoreCellFromCache", "StoreAndCheckEdit", "ValidateCell", "ValidateCellWide", "WriteCurrentCellText",
};

void ForKind(const char* Kind, const std::function<void(const KindCase&)>& Run)
{
    for (const KindCase& k : EndingKinds())
        if (std::string(k.Name) == Kind) return Run(k);
    FAIL() << "no ending kind " << Kind;
}

void RunKind(GridOpenEdit& Fixture, const char* Kind)
{
    ForKind(Kind, [&](const KindCase& k) {
        for (const OpCase& op : HarmlessOperations())
            if (!kEditorMembers.count(op.Name) && !kEditCalls.count(op.Name))
                for (Check c : kOpChecks) Fixture.RunLeavesOrEnds(k, op, c);
    });
}

// The editor's own members and calls, on one kind of either grid.
void RunOwnMembers(GridOpenEdit& Fixture, const KindCase& k)
{
    for (const OpCase& op : HarmlessOperations())
        for (Check c : kOpChecks) {
            if (kEditorMembers.count(op.Name)) Fixture.RunEditorMember(k, op, c);
            if (kEditCalls.count(op.Name)) Fixture.RunEditCall(k, op, c);
        }
}

void RunEditorMembers(GridOpenEdit& Fixture, const char* Kind)
{
    ForKind(Kind, [&](const KindCase& k) { RunOwnMembers(Fixture, k); });
}

TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeText) { RunKind(*this, "text"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeComboList) { RunKind(*this, "combo list"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeSpin) { RunKind(*this, "spin"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeLink) { RunKind(*this, "link"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeCheckBox) { RunKind(*this, "check box"); }

TEST_F(GridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsItText) { RunEditorMembers(*this, "text"); }
TEST_F(GridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsItComboList)
{
    RunEditorMembers(*this, "combo list");
}
TEST_F(GridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsItSpin) { RunEditorMembers(*this, "spin"); }
TEST_F(GridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsItLink) { RunEditorMembers(*this, "link"); }
TEST_F(GridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsItCheckBox)
{
    RunEditorMembers(*this, "check box");
}

TEST_F(ColumnGridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWhole)
{
    for (const KindCase& k : ColumnKinds(EndingKinds()))
        for (const OpCase& op : HarmlessColumnOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
}

// The column grid is the same grid to its editors: its members meet the same rules.
TEST_F(ColumnGridOpenEdit, EveryEditorMemberEndsTheEditThroughItsCheckOrKeepsIt)
{
    for (const KindCase& k : ColumnKinds(EndingKinds())) RunOwnMembers(*this, k);
}

} // namespace

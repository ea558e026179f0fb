// The members the open-edit table once only named as changing nothing, run
// with an editor open (the table is editors/OpenEditHarmless.h, the rule
// OpenEdit::RunLeavesOrEnds). One test per editor kind, so that the kinds
// run side by side.

#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditHarmless.h"

#include <set>

namespace {

using namespace openedit;

// Rows held out of the run, each with why.
const std::set<std::string> kHeldOut = {
    // The editor's own members end the edit and open a fresh one, or write
    // the edited cell, by design: they want a rule of their own (ends the
    // edit through its check, then may open a fresh edit on the cursor's
    // cell holding the stored value), still to be written.
    "ActivateCellControl", "DoneInplaceEdit", "EditCell", "EditFixedCell", "HideCellEdit", "PostEditDone",
    "RememberOldCell", "RestoreCellFromCache", "ShowCellEdit", "StoreAndCheckEdit", "StoreAndHideEditor",
    "TabToNextCell", "ValidateCell", "ValidateCellWide", "WriteCurrentCellText",
};

void RunKind(GridOpenEdit& Fixture, const char* Kind)
{
    for (const KindCase& k : EndingKinds()) {
        if (std::string(k.Name) != Kind) continue;
        for (const OpCase& op : HarmlessOperations())
            if (!kHeldOut.count(op.Name))
                for (Check c : kOpChecks) Fixture.RunLeavesOrEnds(k, op, c);
        return;
    }
    FAIL() << "no ending kind " << Kind;
}

TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeText) { RunKind(*this, "text"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeComboList) { RunKind(*this, "combo list"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeSpin) { RunKind(*this, "spin"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeLink) { RunKind(*this, "link"); }
TEST_F(GridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWholeCheckBox) { RunKind(*this, "check box"); }

TEST_F(ColumnGridOpenEdit, EveryHarmlessMemberEndsTheEditOrLeavesItWhole)
{
    for (const KindCase& k : ColumnKinds(EndingKinds()))
        for (const OpCase& op : HarmlessColumnOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
}

} // namespace

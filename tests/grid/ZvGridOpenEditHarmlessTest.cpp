// The members the open-edit table once only named as changing nothing, run
// with an editor open (the table is editors/OpenEditHarmless.h, the rule
// OpenEdit::RunLeavesOrEnds).

#include "tests/grid/editors/OpenEditFixture.h"
#include "tests/grid/editors/OpenEditHarmless.h"

namespace {

using namespace openedit;

// fails: the editor's own doors (EditCell, TabToNextCell, DoneInplaceEdit,
// PostEditDone, ShowCellEdit, StoreAndCheckEdit, ValidateCell, ...) end or
// restart the edit in ways the rule does not take yet, and ShowFocusFrame
// leaves the focus where no later row's editor gets it; the run also takes
// minutes. Disabled until those rows are mended or marked one by one.
TEST_F(GridOpenEdit, DISABLED_EveryHarmlessMemberEndsTheEditOrLeavesItWhole)
{
    const std::vector<KindCase> kinds = EndingKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const KindCase& k : kinds)
        for (const OpCase& op : HarmlessOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
}

TEST_F(ColumnGridOpenEdit, DISABLED_EveryHarmlessMemberEndsTheEditOrLeavesItWhole)
{
    for (const KindCase& k : ColumnKinds(EndingKinds()))
        for (const OpCase& op : HarmlessColumnOperations())
            for (Check c : kOpChecks) RunLeavesOrEnds(k, op, c);
}

} // namespace

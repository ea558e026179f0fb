// An open edit of each of the grid's own editor kinds under the grid's row
// and column operations and a closing window (the rule is in
// editors/OpenEditHarness.h).

#include "tests/grid/editors/GridEditorKinds.h"
#include "tests/grid/editors/OpenEditHarness.h"

namespace {

using namespace openedit;

struct GridOpenEdit : OpenEdit {
    void Furnish() override { grid->SetEditLink(new TWriteLink(form.get())); }
};

TEST_F(GridOpenEdit, EveryOperationEndsTheEditOnItsOwnCellFirst)
{
    for (const KindCase& k : GridEditorKinds())
        for (const OpCase& op : GridOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(GridOpenEdit, AClosingWindowEndsEveryKindsEditThroughTheCheck)
{
    for (const KindCase& k : GridEditorKinds())
        for (Check c : kOpChecks) RunClose(k, c);
}

} // namespace

// An open edit of each drop-down cell editor under the grid's row and column
// operations and a closing window (the rule is in
// tests/grid/editors/OpenEditHarness.h).

#include "tests/dropdowns/editors/DropDownEditorKinds.h"
#include "tests/grid/editors/OpenEditHarness.h"

namespace {

using namespace openedit;

struct DropDownOpenEdit : OpenEdit {
    TImageList images{nullptr};

    static void SetUpTestSuite() { RegisterDropDownCellEditors(); }
    void SetUp() override
    {
        OpenEdit::SetUp();
        FillPictures(images);
    }
    void TearDown() override
    {
        if (grid) grid->SetGridImages(nullptr);
        OpenEdit::TearDown();
    }
    // The lists get three items each, the image picker four pictures.
    void Furnish() override
    {
        FillDropDownLists(grid);
        grid->SetGridImages(&images);
    }
};

TEST_F(DropDownOpenEdit, EveryOperationEndsTheEditOnItsOwnCellFirst)
{
    for (const KindCase& k : DropDownEditorKinds())
        for (const OpCase& op : GridOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(DropDownOpenEdit, EveryKindsEditEndsByItsCheckWhenAMemberClosesOrReadsIt)
{
    for (const KindCase& k : DropDownEditorKinds())
        for (const OpCase& op : ClosingOperations())
            for (Check c : kOpChecks) RunOperation(k, op, c);
}

TEST_F(DropDownOpenEdit, AClosingWindowEndsEveryKindsEditThroughTheCheck)
{
    for (const KindCase& k : DropDownEditorKinds())
        for (Check c : kOpChecks) RunClose(k, c);
}

} // namespace

// How many times an edit through a drop-down cell editor writes its cell, and
// what the grid tells on the way, for each kind and each way an edit ends
// (the rule is in StoreWritesHarness.h).

#include "tests/dropdowns/editors/DropDownEditorKinds.h"

namespace {

using namespace storewrites;

struct DropDownStoreWrites : StoreWrites {
    TImageList images{nullptr};

    static void SetUpTestSuite() { RegisterDropDownCellEditors(); }

    // The lists get three items each, the image picker four pictures.
    void SetUp() override
    {
        StoreWrites::SetUp();
        FillDropDownLists(grid);
        FillPictures(images);
        grid->SetGridImages(&images);
    }
    void TearDown() override
    {
        grid->SetGridImages(nullptr);
        StoreWrites::TearDown();
    }
};

// One edit per kind, ending and answer of the check.
TEST_F(DropDownStoreWrites, EachKindChecksThenWritesOnceUnderEveryEndingAndCheck)
{
    using E = TEditorType;
    const std::vector<KindCase> kinds = DropDownEditorKinds();
    for (const KindCase& k : kinds) {
        for (Ending e : k.Endings) {
            for (Check c : kAllChecks) {
                // The image picker stores a picture index as the text of a data-image cell.
                if (k.Kind == E::edImagePickerDropDown)
                    grid->AddDataImage(kCol, kRow, 1, TCellHAlign::haCenter, TCellVAlign::vaCenter);
                Run(k, e, c);
                form->Handle()->activateWindow();
                Flush();
            }
        }
    }
}

} // namespace

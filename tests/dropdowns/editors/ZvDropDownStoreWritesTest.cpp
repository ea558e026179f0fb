// How many times an edit through a drop-down cell editor writes its cell, and
// what the grid tells on the way, for each kind and each way an edit ends
// (the rule is in StoreWritesHarness.h).

#include "tests/grid/editors/StoreWritesHarness.h"

#include "dropdowns/editors/ZvGridDropDowns.h"
#include "tests/dropdowns/editors/DropDownTestLists.h"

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

template <class T> T* Control(TZvCellEditor* Editor) { return dynamic_cast<T*>(Editor->EditorControl()); }

// Types over the editor's whole text.
void TypeNine(TZvCellEditor* Editor)
{
    auto* dd = Control<TZvCustomDropDown>(Editor);
    ASSERT_NE(dd, nullptr);
    dd->SelectAll();
    Simulate::Type(dd, QStringLiteral("9"));
}

// One edit per kind, ending and answer of the check.
TEST_F(DropDownStoreWrites, EachKindChecksThenWritesOnceUnderEveryEndingAndCheck)
{
    using E = TEditorType;
    const std::vector<Ending> all = kAllEndings;
    const KindCase kinds[] = {
        {"track bar", E::edTrackbarDropDown, "4", QChar(), {}, "7", all, Qt::Key_Down, true, true,
         [](TZvCellEditor* e) { Control<TGridTrackbarDropDown>(e)->SetPosition(7); }},
        {"memo", E::edMemoDropDown, "note", QChar(), {}, "9", all, Qt::Key_Down, true, true, TypeNine},
        // The calculator shows its result in its own number format.
        {"calculator", E::edCalculatorDropDown, "12", QChar(), {}, nullptr, all, Qt::Key_Down, true, true, TypeNine},
        {"time picker", E::edTimePickerDropDown, "09:15:00", QChar(), {}, nullptr, all, Qt::Key_Down, true, true,
         [](TZvCellEditor* e) { Control<TGridTimepickerDropDown>(e)->SetTime(EncodeTime(10, 30, 0, 0)); }},
        {"detail", E::edDetailDropDown, "Alpha", QChar(), {}, "9", all, Qt::Key_Down, true, true, TypeNine},
        {"multi-column", E::edGridDropDown, "Oslo", QChar(), {}, "9", all, Qt::Key_Down, true, true, TypeNine},
        {"grid", E::edZvGridDropDown, "Pear", QChar(), {}, "9", all, Qt::Key_Down, true, true, TypeNine},
        {"colour", E::edColorPickerDropDown, "x", QChar(), {}, nullptr, all, Qt::Key_Down, true, true,
         [](TZvCellEditor* e) { Control<TGridColorDropDown>(e)->SetSelectedColor(clBlue); }},
        {"image", E::edImagePickerDropDown, "1", QChar(), {}, "3", all, Qt::Key_Down, true, true,
         [](TZvCellEditor* e) { Control<TGridImageDropDown>(e)->SetItemIndex(3); }},
    };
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

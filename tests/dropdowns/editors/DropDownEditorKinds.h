#pragma once
// The drop-down cell editors as the edit tests drive them: each kind's cell
// text, the call that changes its value and what a commit stores. The lists
// and pictures they pick from are in DropDownTestLists.h.

#include "tests/dropdowns/editors/DropDownTestLists.h"
#include "tests/grid/editors/StoreWritesHarness.h"

#include "dropdowns/editors/ZvGridDropDowns.h"

#include <vector>

namespace storewrites {

template <class T> T* Control(TZvCellEditor* Editor) { return dynamic_cast<T*>(Editor->EditorControl()); }

// Types over the editor's whole text.
inline void TypeNine(TZvCellEditor* Editor)
{
    auto* dd = Control<TZvCustomDropDown>(Editor);
    ASSERT_NE(dd, nullptr);
    dd->SelectAll();
    Simulate::Type(dd, QStringLiteral("9"));
}

// The image picker's row stores a picture index as the text of a data-image cell.
inline std::vector<KindCase> DropDownEditorKinds()
{
    using E = TEditorType;
    const std::vector<Ending> all = kAllEndings;
    return {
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
}

} // namespace storewrites

// The gallery's drop-down cell editors window: the calculator and detail
// cells' pop-ups get the size their controls ask for, the size the same
// drop-downs have when opened stand-alone in the gallery's other windows,
// however often they open; the grid's header and footer strips come on top.

#include "dropdowns/base/ZvDropDownForm.h"
#include "dropdowns/calculator/ZvCalculatorDropDown.h"
#include "dropdowns/editors/ZvGridDropDowns.h"
#include "dropdowns/pickers/ZvDetailDropDown.h"
#include "examples/gallery/Gallery.h"
#include "examples/gallery/GalleryDropDownEditors.h"
#include "examples/gallery/GalleryPickers.h"
#include "grid/ZvGrid.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Returns the width and height of the control the open pop-up hosts, or a zero point when it hosts
// none; a closed drop-down only fails the check and is still measured.
TPoint HostedSize(TZvCustomDropDown& dd)
{
    EXPECT_TRUE(dd.DroppedDown());
    TControl* hosted = dd.HostedControl();
    return hosted ? TPoint{hosted->Width(), hosted->Height()} : TPoint{};
}

TEST(GalleryDropDownEditors, CellPopUpsTakeTheSizeOfTheStandAloneOnes)
{
    TTestSeams seams;
    // A single 1280 by 1024 monitor, so the stand-alone and the cell pop-ups are measured on the
    // same screen.
    seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
    TGalleryForm main(nullptr);
    TGalleryPickersForm pickers(nullptr);
    TGalleryDropDownEditorsForm editors(nullptr);
    // All three windows are shown and their events run before anything is measured.
    for (TForm* form : {static_cast<TForm*>(&main), static_cast<TForm*>(&pickers), static_cast<TForm*>(&editors)})
        form->Show();
    QApplication::processEvents();
    TZvStringGrid& grid = *editors.Grid;
    const struct {
        const char* Name;
        const char* Header;
        TEditorType Kind;
        TZvCustomDropDown* Alone;
    } cases[] = {
        {"calculator", "Calculator", TEditorType::edCalculatorDropDown, main.ClockMembers().Calculator},
        {"detail", "Detail", TEditorType::edDetailDropDown, pickers.Detail()},
    };
    // Each case first opens, measures and closes its stand-alone drop-down, then opens the same
    // kind of drop-down in the cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Alone, nullptr);
        c.Alone->ShowDropDown();
        const TPoint alone = HostedSize(*c.Alone);
        c.Alone->HideDropDown(false);
        // Searches the header row from column 1 for the case's header; if no column matches, the
        // assertion stops the test.
        int col = 1;
        while (col < grid.ColCount() && grid.Cells(col, 0) != QString::fromLatin1(c.Header)) ++col;
        ASSERT_LT(col, grid.ColCount());
        grid.SetCol(col);
        grid.SetRow(1);
        grid.SetFocus();
        // F2 opens the cell editor on row 1 of that column.
        Simulate::Key(&grid, Qt::Key_F2);
        QApplication::processEvents();
        TZvCellEditor* editor = grid.CellEditor(c.Kind);
        ASSERT_NE(editor, nullptr);
        auto* dd = dynamic_cast<TZvCustomDropDown*>(editor->EditorControl());
        ASSERT_NE(dd, nullptr);
        // Two openings check that the size holds on a reopening as well as the first time.
        for (const char* opening : {"first", "second"}) {
            // The pop-up's reopening guard counts from its last close.
            seams.Clock().Advance(1000);
            // Alt+Down toggles the list: this press opens it, and the press after the measurement
            // closes it again.
            Simulate::Key(dd, Qt::Key_Down, Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_TRUE(dd->DroppedDown()) << opening;
            const TPoint cell = HostedSize(*dd);
            EXPECT_EQ(cell.X, alone.X) << opening << " opening";
            EXPECT_EQ(cell.Y, alone.Y) << opening << " opening";
            Simulate::Key(dd, Qt::Key_Down, Qt::AltModifier);
            QApplication::processEvents();
        }
        // Escape ends the edit, so the next case starts with no editor open.
        Simulate::Key(dd, Qt::Key_Escape);
        QApplication::processEvents();
    }
}

} // namespace

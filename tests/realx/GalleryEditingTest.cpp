// The gallery's cell editors driven by a real pointer and real keys on a real
// X server: what only a real pointer shows. A press and its release come as
// two batches with the program's own posted work run between them, and the
// focus moves before the press reaches the grid; a window manager closes a
// window as its close button does. Cells are read through the grid.

#include "tests/realx/RealX.h"

#include "examples/gallery/GalleryDropDownEditors.h"
#include "examples/gallery/GalleryEditors.h"
#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/editors/ZvCellEditor.h"
#include "platform/StdCtrls.h"
#include "tests/common/TestSeams.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RealXEditing : public ::testing::Test {
protected:
    TTestSeams seams;

    void SetUp() override
    {
        if (!RealXStage()) GTEST_SKIP() << "no real X server: " << RealXMissing().toStdString();
    }

    static TPoint Middle(TZvStringGrid* Grid, int Col, int Row)
    {
        const TRect r = Grid->CellRect(Col, Row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // The control of the open editor of the grid's current cell, or null.
    static TWinControl* OpenEditor(TZvStringGrid* Grid)
    {
        if (TInplaceEdit* text = Grid->InplaceEditor(); text && text->Visible()) return text;
        if (!Grid->EditActive()) return nullptr;
        TZvCellEditor* editor = Grid->CellEditor(Grid->CurrentEditor());
        return editor ? editor->EditorControl() : nullptr;
    }

    static String EditorText(TZvStringGrid* Grid)
    {
        if (TInplaceEdit* text = Grid->InplaceEditor(); text && text->Visible()) return text->Text();
        TZvCellEditor* editor = Grid->EditActive() ? Grid->CellEditor(Grid->CurrentEditor()) : nullptr;
        return editor ? editor->EditorText() : String();
    }
};

// A left click that opens an editable combo places the caret under the
// pointer: letters typed then go in where the pointer was, the text stays.
// A double click opens it with its second press; the double click that Qt
// makes of the two then belongs to the grid, not to the combo's edit field
// that appeared under the pointer (which would select the word there).
TEST_F(RealXEditing, TypingIntoAComboAClickOpenedGoesWhereThePointerWas)
{
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "a double click" : "two clicks");
        auto form = std::make_unique<TGalleryEditorsForm>(nullptr);
        TZvStringGrid* grid = form->TextGrid;
        constexpr int col = 2, row = 2;   // "Combo", an editable combo holding "Oslo"
        ASSERT_EQ(grid->Cells(col, row), QStringLiteral("Oslo"));
        ASSERT_TRUE(RealX::ShowActive(form.get()));
        const TRect cell = grid->CellRect(col, row);
        const TPoint at{cell.Left + 40, (cell.Top + cell.Bottom) / 2};   // right of the text, short of the button
        if (twice) {
            ASSERT_TRUE(RealX::DoubleClick(grid, at));
        } else {
            // The second click far enough from the first not to make a double click of the two.
            ASSERT_TRUE(RealX::Click(grid, {at.X - 10, at.Y}));
            ASSERT_TRUE(RealX::WaitFor([&] { return grid->Col() == col && grid->Row() == row; }));
            ASSERT_TRUE(RealX::Click(grid, at));
        }
        TWinControl* editor = nullptr;
        ASSERT_TRUE(RealX::WaitFor([&] { return (editor = OpenEditor(grid)) && RealX::HasFocus(editor); }))
            << "no combo opened";
        ASSERT_TRUE(RealX::Keys({"x", "y", "Return"}));
        EXPECT_TRUE(RealX::WaitFor([&] { return grid->Cells(col, row) == QStringLiteral("Osloxy"); }))
            << grid->Cells(col, row).toStdString();
        form->Hide();
    }
}

// The window manager closes the window while a spin editor is open: the edit
// ends through the grid's check, once; an accepted value is in its cell, a
// refused one is dropped and the cell keeps its text; no edit is left open.
TEST_F(RealXEditing, ClosingTheWindowUnderAnOpenSpinEndsTheEditByTheCheck)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refusing check" : "accepting check");
        auto form = std::make_unique<TGalleryEditorsForm>(nullptr);
        TZvStringGrid* grid = form->Grid;
        constexpr int col = 1, row = 2;   // "Spin", holding 42
        int checks = 0;
        grid->OnCellValidate = [&](TObject*, int, int, String&, bool& valid) {
            ++checks;
            valid = !refuse;
        };
        ASSERT_TRUE(RealX::ShowActive(form.get()));
        ASSERT_TRUE(RealX::Click(grid, Middle(grid, col, row)));
        ASSERT_TRUE(RealX::WaitFor([&] { return grid->Col() == col && grid->Row() == row; }));
        ASSERT_TRUE(RealX::Keys({"7"}));
        TWinControl* editor = nullptr;
        ASSERT_TRUE(RealX::WaitFor([&] { return (editor = OpenEditor(grid)) && RealX::HasFocus(editor); }));
        const String typed = EditorText(grid);
        ASSERT_NE(typed, QStringLiteral("42"));
        ASSERT_TRUE(RealX::Keys({"alt+F4"}));
        ASSERT_TRUE(RealX::WaitFor([&] { return !form->Visible(); })) << "the window manager did not close the window";
        EXPECT_EQ(grid->Cells(col, row), refuse ? QStringLiteral("42") : typed);
        EXPECT_EQ(checks, 1);
        EXPECT_FALSE(grid->EditActive());
    }
}

} // namespace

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

// A refused change ended by a click on another cell, as a user makes it: the
// box "Refuse the next change" ticked with the pointer first (it takes the
// focus), then a click on the cell, the keys typed, and a click on another
// cell. The box unticks (the check refused), the editor stays on its own cell
// with the typed text and the focus, the cursor stays and the clicked cell
// keeps its text. Enter then stores the typed text into the edited cell
// alone; Escape instead leaves both cells as they were.
TEST_F(RealXEditing, ARefusedClickKeepsTheEditorOnItsCellAndTheClickedCellUntouched)
{
    struct Case {
        const char* Name;
        bool DropDowns;   // on the drop-down editors' window, else on the cell editors' one
        bool TextGrid;    // the cell editors' lower grid
        int Col, Row, ClickedRow;
        QStringList Keys;
    };
    const Case cases[] = {
        {"text", false, true, 1, 1, 3, {"a", "b", "c"}},
        {"spin", false, false, 1, 3, 4, {"5"}},
        {"calculator", true, false, 3, 1, 3, {"5"}},
        {"combo", false, true, 2, 1, 3, {"x", "y"}},
        {"edit button", false, false, 6, 1, 3, {"x", "y"}},
    };
    for (const Case& c : cases) {
        for (const char* ending : {"Return", "Escape"}) {
            SCOPED_TRACE(std::string(c.Name) + ", then " + ending);
            std::unique_ptr<TForm> form;
            TZvStringGrid* grid = nullptr;
            TCheckBox* refuse = nullptr;
            if (c.DropDowns) {
                auto* f = new TGalleryDropDownEditorsForm(nullptr);
                form.reset(f);
                grid = f->Grid;
                refuse = f->RefuseOnce;
            } else {
                auto* f = new TGalleryEditorsForm(nullptr);
                form.reset(f);
                grid = c.TextGrid ? f->TextGrid : f->Grid;
                refuse = f->RefuseOnce;
            }
            ASSERT_TRUE(RealX::ShowActive(form.get()));
            const String before = grid->Cells(c.Col, c.Row);
            const String clickedBefore = grid->Cells(c.Col, c.ClickedRow);
            // The option first, with the pointer, as a user sets it.
            ASSERT_TRUE(RealX::Click(refuse, {10, refuse->Height() / 2}));
            ASSERT_TRUE(RealX::WaitFor([&] { return refuse->Checked(); })) << "the box did not tick";
            ASSERT_TRUE(RealX::Click(grid, Middle(grid, c.Col, c.Row)));
            ASSERT_TRUE(RealX::WaitFor([&] { return grid->Col() == c.Col && grid->Row() == c.Row; }));
            ASSERT_TRUE(RealX::Keys(c.Keys));
            TWinControl* editor = nullptr;
            ASSERT_TRUE(RealX::WaitFor([&] { return (editor = OpenEditor(grid)) && RealX::HasFocus(editor); }));
            const String typed = EditorText(grid);
            ASSERT_NE(typed, before);

            ASSERT_TRUE(RealX::Click(grid, Middle(grid, c.Col, c.ClickedRow)));
            ASSERT_TRUE(RealX::WaitFor([&] { return !refuse->Checked(); })) << "the check was not asked";
            EXPECT_TRUE(RealX::WaitFor([&] { return (editor = OpenEditor(grid)) && RealX::HasFocus(editor); }))
                << "the editor has not the focus back";
            // The release and what it posted have run by now.
            ASSERT_TRUE(RealX::Settle());
            EXPECT_EQ(grid->Row(), c.Row) << "the cursor moved";
            EXPECT_EQ(grid->Cells(c.Col, c.ClickedRow), clickedBefore) << "the clicked cell changed";
            EXPECT_EQ(grid->Cells(c.Col, c.Row), before) << "the refused text was stored";
            // The typed value stays (a calculator shows it again in its own number format).
            const String held = EditorText(grid);
            EXPECT_TRUE(held.startsWith(typed)) << held.toStdString();

            // Accepted now, the held value goes into its own cell and nowhere else;
            // Escape drops it and both cells are as they were.
            const bool enter = std::string(ending) == "Return";
            ASSERT_TRUE(RealX::Keys({ending}));
            const String expected = enter ? held : before;
            EXPECT_TRUE(RealX::WaitFor([&] { return grid->Cells(c.Col, c.Row) == expected; }))
                << grid->Cells(c.Col, c.Row).toStdString();
            ASSERT_TRUE(RealX::Settle());
            EXPECT_EQ(grid->Cells(c.Col, c.Row), expected);
            EXPECT_EQ(grid->Cells(c.Col, c.ClickedRow), clickedBefore);
            form->Hide();
        }
    }
}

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

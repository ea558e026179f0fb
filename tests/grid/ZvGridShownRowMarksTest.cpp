// A modified mark or an enabled flag reached through a display row belongs
// to the record shown there, whatever rows are hidden above it: every way
// the grid marks a row it shows, or asks whether a shown row may be
// entered, beside a hidden row, read back by record and as painted.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ShownRowMarks : GridOnForm<> {
    // Real row 2 is hidden: display row 4 shows r5, display row 3 r4.
    static constexpr int Shown = 4;
    static constexpr int Record = 5;

    void Build()
    {
        ClearKeyStates();
        form = std::make_unique<TForm>(nullptr);
        PlaceGrid({520, 420}, {500, 400});
        grid->SetColCount(4);
        grid->SetRowCount(9);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        for (int r = 1; r < 9; ++r) {
            grid->SetCells(0, r, QStringLiteral("r%1").arg(r));
            grid->SetCells(1, r, QStringLiteral("t%1").arg(r));
        }
        grid->ShowModified()->SetEnabled(true);
        grid->ShowModified()->SetColor(clRed);
        form->Show();
        grid->SetFocus();
        grid->HideRow(2);
        ASSERT_EQ(grid->Cells(0, Shown), QStringLiteral("r%1").arg(Record));
    }
    void TearDown() override { ClearKeyStates(); }

    TPoint Middle(int Col, int Row)
    {
        const TRect r = grid->CellRect(Col, Row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    bool MarkPainted(const QImage& Image, int Row)
    {
        const TRect cell = grid->CellRect(0, Row);
        return FromQColor(Image.pixelColor(cell.Right - 2, (cell.Top + cell.Bottom) / 2)) == clRed;
    }
};

struct MarkCase {
    const char* Name;
    std::function<void(ShownRowMarks&)> Mark;   // changes display row Shown, column 1
};

TEST_F(ShownRowMarks, EveryWayOfMarkingARowMarksTheRecordShown)
{
    const std::vector<MarkCase> cases = {
        {"paste", [](ShownRowMarks& t) {
             int cols = 0, rows = 0;
             t.grid->PasteTextAt(1, Shown, "p", cols, rows);
         }},
        {"replace among the shown rows", [](ShownRowMarks& t) {
             t.grid->SetCellEx(1, Shown, "needle");
             t.grid->Replace("needle", "pin", {});
         }},
        {"replace among the hidden rows too", [](ShownRowMarks& t) {
             t.grid->SetCellEx(1, Shown, "needle");
             t.grid->Replace("needle", "pin", {TFindParameter::fnIncludeHiddenRows});
         }},
        {"an edit", [](ShownRowMarks& t) {
             t.grid->SetCol(1);
             t.grid->SetRow(Shown);
             Simulate::Key(t.grid, Qt::Key_F2);
             Simulate::Type(t.grid->InplaceEditor(), QStringLiteral("x"));
             Simulate::Key(t.grid->InplaceEditor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             QCoreApplication::processEvents();
         }},
        {"space on a check box", [](ShownRowMarks& t) {
             t.grid->AddCheckBox(1, Shown, false, false);
             t.grid->SetCol(1);
             t.grid->SetRow(Shown);
             Simulate::Key(t.grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         }},
        {"a click on a check box", [](ShownRowMarks& t) {
             t.grid->AddCheckBox(1, Shown, false, false);
             Simulate::Click(t.grid, t.Middle(1, Shown));
         }},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        c.Mark(*this);
        ASSERT_EQ(grid->Cells(0, Shown), QStringLiteral("r%1").arg(Record));
        EXPECT_TRUE(grid->GetRowModified(Record)) << "the record shown is marked";
        EXPECT_EQ(grid->ModifiedRowCount(), 1) << "and no other";
        const QImage image = grid->PaintToImage();
        EXPECT_TRUE(MarkPainted(image, Shown));
        EXPECT_FALSE(MarkPainted(image, Shown - 1));
        // The mark stays with its record when the hidden row comes back.
        grid->UnHideRow(2);
        EXPECT_TRUE(grid->GetRowModified(grid->RealRowIndex(Record)));
        EXPECT_TRUE(MarkPainted(grid->PaintToImage(), Record));
    }
}

struct EnterCase {
    const char* Name;
    std::function<void(ShownRowMarks&)> Go;
    int RowAfter;   // display row
};

// The disabled record is skipped by the keys and refused to a click where it is shown.
TEST_F(ShownRowMarks, ADisabledRecordIsPassedOverWhereItIsShown)
{
    const std::vector<EnterCase> cases = {
        {"Down", [](ShownRowMarks& t) {
             t.grid->SetRow(Shown - 1);
             Simulate::Key(t.grid, Qt::Key_Down);
         }, Shown + 1},
        {"Up", [](ShownRowMarks& t) {
             t.grid->SetRow(Shown + 1);
             Simulate::Key(t.grid, Qt::Key_Up);
         }, Shown - 1},
        {"a click", [](ShownRowMarks& t) {
             t.grid->SetRow(Shown - 1);
             Simulate::Click(t.grid, t.Middle(1, Shown));
         }, Shown - 1},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Build();
        grid->SetCol(1);
        grid->SetRowEnabled(Record, false);
        EXPECT_FALSE(grid->GetShownRowEnabled(Shown));
        EXPECT_TRUE(grid->GetShownRowEnabled(Shown - 1));
        c.Go(*this);
        EXPECT_EQ(grid->Row(), c.RowAfter);
        // Shown again, the hidden row moves the record down a row, its flag with it.
        grid->UnHideRow(2);
        EXPECT_FALSE(grid->GetShownRowEnabled(Record));
        EXPECT_TRUE(grid->GetShownRowEnabled(Shown));
    }
}

}   // namespace

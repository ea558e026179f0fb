// What a record's cells carry past the steps that meet them: a paste after a
// drag over runs merged once, columns joined under a filter and undone, a
// block pasted over a run, a row shown again beside new header rows.

#include "tests/common/GridOnForm.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridUndo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each record its own text in column 1, the runs of equal texts merged once.
struct RecordCells : GridOnForm<> {
    // Builds a grid with the id, text and "t" columns; for example, Build({"a","a"}) gives rows
    // r1/a/t1 and r2/a/t2. Editing is enabled for the pastes.
    void Build(const std::vector<const char*>& Texts)
    {
        PlaceGrid();
        grid->SetColCount(3);
        grid->SetRowCount(int(Texts.size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        for (int i = 1; i <= int(Texts.size()); ++i) {
            grid->SetCells(0, i, QString("r%1").arg(i));
            grid->SetCells(1, i, Texts[std::size_t(i - 1)]);
            grid->SetCells(2, i, QString("t%1").arg(i));
        }
    }
    // Display row of an id read from column 0, or -1 if no shown row holds it.
    int RowOf(const char* Id)
    {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->GetGridCell(0, r) == Id) return r;
        return -1;
    }
};

TEST_F(RecordCells, APasteAfterADragLandsInTheRecordShownThere)
{
    Build({"a", "a", "b", "b", "c", "c"});
    // Makes the runs r1-r2, r3-r4 and r5-r6.
    grid->MergeColumnCells(1, true);
    // Afterwards the rows read r1, r6, r2, r3, r4, r5, so row 3 shows r2.
    grid->MoveRow(6, 2);
    int cols = 0, rows = 0;
    grid->PasteTextAt(1, 3, "w", cols, rows);
    EXPECT_EQ(grid->GetGridCell(0, 3), String("r2"));
    EXPECT_EQ(grid->GetGridCell(1, RowOf("r2")), String("w")) << "the record shown in row 3";
    EXPECT_EQ(grid->GetGridCell(1, RowOf("r6")), String("c"));
    EXPECT_EQ(grid->GetGridCell(1, RowOf("r1")), String("a"));
    for (int r = 1; r < grid->RowCount(); ++r)
        EXPECT_EQ(grid->GetCellEx(1, r), grid->GetGridCell(1, grid->BaseCell(1, r).Y)) << "row " << r;
    EXPECT_TRUE(grid->IsMergedCell(1, RowOf("r4"))) << "the run whose records stay together stays";
    EXPECT_EQ(grid->BaseCell(1, RowOf("r4")).Y, RowOf("r3"));
}

TEST_F(RecordCells, MergeColsJoinsEveryRecordAndUndoLeavesTheJoin)
{
    Build({"a", "b", "c", "d"});
    auto* undo = new TZvGridUndoRedo(form.get());
    grid->SetUndoRedo(undo);
    int cols = 0, rows = 0;
    // This paste puts an undo item ahead of the merge.
    grid->PasteTextAt(1, 1, "A", cols, rows);
    grid->Filter()->Clear();
    TFilterData* f = grid->Filter()->Add();
    f->SetColumn(1);
    f->SetCondition("!c*");
    // The filter "!c*" on column 1 hides r3, whose text is "c".
    grid->SetFilterActive(true);
    ASSERT_TRUE(grid->IsHiddenRow(3));
    grid->MergeCols(1, 2, "-");
    grid->SetFilterActive(false);
    const char* joined[] = {"A-t1", "b-t2", "c-t3", "d-t4"};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetGridCell(1, r), String(joined[r - 1])) << "row " << r;
    EXPECT_EQ(grid->ColCount(), 2);
    // After undo the joined texts remain, "A-t1" included.
    undo->Undo();
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetGridCell(1, r), String(joined[r - 1])) << "after undo, row " << r;
}

// A block pasted over a run: each value into the record it covers, the run split.
TEST_F(RecordCells, ABlockPastedOverARunWritesEachRecord)
{
    // The same block is pasted once as text and once through the clipboard with cell formats.
    for (const bool cellFormat : {false, true}) {
        SCOPED_TRACE(cellFormat ? "cell format" : "text");
        Build({"p1", "p2", "x", "x"});
        auto* undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        grid->Navigation()->SetAllowFmtClipboard(cellFormat);
        grid->MergeCells(2, 3, 1, 2);
        int cols = 0, rows = 0;
        // An earlier undo item, so the undo below must stop at the paste.
        grid->PasteTextAt(1, 4, "before", cols, rows);
        if (cellFormat) {
            grid->SetCells(1, 1, "p5");
            grid->SetCells(2, 1, "t5");
            grid->SetCells(1, 2, "p6");
            grid->SetCells(2, 2, "t6");
            grid->SetSelection(TGridRect{1, 1, 2, 2});
            grid->CopySelectionToClipboard();
            grid->SetSelection(TGridRect{1, 3, 1, 3});
            grid->PasteSelectionFromClipboard();
        } else {
            // Tab and CRLF text covering rows 3 and 4 in columns 1 and 2.
            grid->PasteTextAt(1, 3, "p5\tt5\r\np6\tt6\r\n", cols, rows);
        }
        EXPECT_EQ(grid->GetGridCell(2, 3), String("t5"));
        EXPECT_EQ(grid->GetGridCell(2, 4), String("t6"));
        // Row 4 reads its own value, not the run's base.
        EXPECT_EQ(grid->GetCellEx(2, 4), String("t6"));
        EXPECT_EQ(grid->GetGridCell(1, 4), String("p6"));
        // Undo takes back the paste, and only the paste.
        ASSERT_TRUE(undo->CanUndo());
        undo->Undo();
        EXPECT_EQ(grid->GetGridCell(2, 3), String("t3"));
        EXPECT_EQ(grid->GetGridCell(2, 4), String("t4"));
        EXPECT_EQ(grid->GetGridCell(1, 4), String("before")) << "the change before the paste stays";
    }
}

TEST_F(RecordCells, AShownRowComesBackAtItsRealIndexBesideNewHeaderRows)
{
    Build({"a", "b", "c", "d", "e"});
    // With no fixed rows, rows 1 and 2 can be hidden as records.
    grid->SetFixedRows(0);
    grid->HideRow(1);
    grid->HideRow(2);
    grid->SetFixedRows(2);
    // With two fixed rows now, r2 must come back at its real index, directly above r3.
    grid->UnHideRow(2);
    const int at = grid->DisplRowIndex(2);
    EXPECT_EQ(grid->GetGridCell(0, at), String("r2"));
    EXPECT_EQ(grid->RealRowIndex(at), 2);
    EXPECT_EQ(grid->GetGridCell(0, at + 1), String("r3"));
    grid->UnHideRowsAll();
    // Once every row is shown, r1 to r5 are back in real order.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->GetGridCell(0, r), QString("r%1").arg(r));
}

}   // namespace

// Every row and column step against every item that remembers a row or a
// column: a run merged once, the runs the merged-column list lays with
// AutoColumnMerge, an undo item. One table of steps, run with nothing
// hidden, under a filter and beside a hidden row.

#include "tests/common/GridOnForm.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridUndo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A header row and one record per letter. Stored columns: 0 the record's id
// ("r1".., fixed), 1 "m" merged once over r2 and r3, 2 "x" and the id's
// number, 3 the letter, listed for AutoColumnMerge.
constexpr const char* Letters = "aabbbcca";
constexpr int Records = 8;

struct StepFollowers : GridOnForm<> {
    TZvGridUndoRedo* undo = nullptr;

    void Build()
    {
        PlaceGrid();
        grid->SetColCount(4);
        grid->SetRowCount(Records + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        const char* heads[] = {"id", "m", "x", "L"};
        for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, heads[c]);
        for (int i = 1; i <= Records; ++i) {
            grid->SetCells(0, i, QString("r%1").arg(i));
            grid->SetCells(1, i, QString("m%1").arg(i));
            grid->SetCells(2, i, QString("x%1").arg(i));
            grid->SetCells(3, i, QString(QChar(Letters[i - 1])));
        }
        // The list lays its runs anew over every column when it changes: first the list, then the run.
        grid->SortSettings()->SetAutoColumnMerge(true);
        grid->MergedColumns()->Add(3);
        grid->MergeCells(1, 2, 1, 2);
        undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
    }
    int StoredCol(const char* Head)
    {
        for (int c = 0; c < grid->AllColCount(); ++c)
            if (grid->GetGridCell(c, 0) == Head) return c;
        return -1;
    }
    String Id(int Row) { return grid->GetGridCell(0, Row); }
    int RowOf(const char* AnId)
    {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (Id(r) == AnId) return r;
        return -1;
    }
    // The texts of every record, shown or hidden, in real order.
    std::vector<std::string> All()
    {
        std::vector<std::string> out;
        for (int r = 1; r < grid->TotalRowCount(); ++r)
            for (int c = 0; c < grid->AllColCount(); ++c) out.push_back(grid->GetGridCellsEx(c, r).toStdString());
        return out;
    }

    // A merged cell of "m" covers r2 and r3 only, its base r2's; the run
    // stands while both stand together in that order.
    void ExpectMergedOnce(bool Kept)
    {
        const int m = StoredCol("m");
        if (m < 0) return;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (!grid->IsMergedCell(m, r)) continue;
            EXPECT_TRUE(Id(r) == "r2" || Id(r) == "r3") << "row " << r << " record " << Id(r).toStdString();
            EXPECT_EQ(Id(grid->BaseCell(m, r).Y), String("r2")) << "row " << r;
        }
        const int r2 = RowOf("r2"), r3 = RowOf("r3");
        if (Kept) {
            ASSERT_GT(r2, 0);
            EXPECT_EQ(r3, r2 + 1);
            EXPECT_TRUE(grid->IsMergedCell(m, r3)) << "the run stays over its records";
            EXPECT_EQ(grid->GetCellEx(m, r3), String("m2"));
        }
    }
    // The list names the letters' stored column; each row reads its own letter through the runs.
    void ExpectListed()
    {
        const int l = StoredCol("L");
        if (l < 0) return;
        ASSERT_EQ(grid->MergedColumns()->Count(), 1);
        EXPECT_EQ(grid->MergedColumns()->Items(0), l) << "the list follows its column";
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_EQ(grid->GetCellEx(l, r), grid->GetGridCell(l, r)) << "row " << r;
        const int x = StoredCol("x");
        for (int r = 1; r < grid->RowCount() && x >= 0; ++r) EXPECT_FALSE(grid->IsMergedCell(x, r)) << "row " << r;
    }
};

struct StepCase {
    const char* Name;
    std::function<void(StepFollowers&)> Step;
    bool RunKept;   // the merged-once run still stands, with nothing hidden
};

TEST_F(StepFollowers, EveryStepCarriesEveryFollower)
{
    const std::vector<StepCase> steps = {
        {"drag a row above the run", [](StepFollowers& t) { t.grid->MoveRow(6, 2); }, true},
        {"drag a row into the run", [](StepFollowers& t) { t.grid->MoveRow(6, 3); }, false},
        {"drag the run's base away", [](StepFollowers& t) { t.grid->MoveRow(2, 6); }, false},
        {"move a block above", [](StepFollowers& t) { t.grid->MoveRows(5, 1, 2); }, true},
        {"swap a run's row", [](StepFollowers& t) { t.grid->SwapRows(3, 7); }, false},
        {"swap rows below", [](StepFollowers& t) { t.grid->SwapRows(6, 7); }, true},
        {"sort descending", [](StepFollowers& t) { t.grid->Sort(2, TSortDirection::sdDescending); }, false},
        {"insert above", [](StepFollowers& t) { t.grid->InsertRows(1, 2, true); }, true},
        {"insert into the run", [](StepFollowers& t) { t.grid->InsertRows(3, 1, true); }, false},
        {"remove above", [](StepFollowers& t) { t.grid->RemoveRows(1, 1); }, true},
        {"remove the base", [](StepFollowers& t) { t.grid->RemoveRows(2, 1); }, false},
        {"remove internally", [](StepFollowers& t) { t.grid->RemoveRowsInternal(4, 2); }, true},
        {"remove duplicates of letters", [](StepFollowers& t) { t.grid->RemoveDuplicates(3, false); }, false},
        // r6 is the first row of the letters' run c c: it goes, r7 stays and reads its own letter.
        {"remove a listed run's first row as a duplicate", [](StepFollowers& t) {
             if (const int r6 = t.RowOf("r6"); r6 > 0) t.grid->SetCells(2, r6, "x1");
             t.grid->RemoveDuplicates(2, false);
         }, true},
        {"hide and show above", [](StepFollowers& t) {
             t.grid->HideRow(1);
             t.grid->UnHideRow(1);
         }, true},
        {"filter and clear", [](StepFollowers& t) {
             t.grid->Filter()->Clear();
             TFilterData* f = t.grid->Filter()->Add();
             f->SetColumn(3);
             f->SetCondition("b*");
             t.grid->SetFilterActive(true);
             t.grid->SetFilterActive(false);
         }, false},
        {"insert a column", [](StepFollowers& t) { t.grid->InsertCols(2, 1); }, true},
        {"remove a column", [](StepFollowers& t) { t.grid->RemoveCols(2, 1); }, true},
        {"swap columns", [](StepFollowers& t) { t.grid->SwapColumns(1, 3); }, true},
        {"move a column", [](StepFollowers& t) { t.grid->MoveColumn(3, 1); }, true},
        {"move a column after", [](StepFollowers& t) { t.grid->MoveColumn(1, 3); }, true},
    };
    enum class Beside { Nothing, Filter, HiddenRow };
    for (const Beside beside : {Beside::Nothing, Beside::Filter, Beside::HiddenRow}) {
        for (const StepCase& k : steps) {
            SCOPED_TRACE(std::string(k.Name) + (beside == Beside::Filter      ? " under a filter"
                                                : beside == Beside::HiddenRow ? " beside a hidden row"
                                                                              : ""));
            Build();
            int cols = 0, rows = 0;
            grid->PasteTextAt(2, 5, "P5", cols, rows);
            ASSERT_EQ(grid->GetGridCell(2, 5), String("P5"));
            if (beside == Beside::Filter) {
                grid->Filter()->Clear();
                TFilterData* f = grid->Filter()->Add();
                f->SetColumn(3);
                f->SetCondition("!c*");
                grid->SetFilterActive(true);
            } else if (beside == Beside::HiddenRow) {
                grid->HideRow(7);
            }
            k.Step(*this);
            ExpectMergedOnce(k.RunKept && beside == Beside::Nothing);
            ExpectListed();

            // Undo gives r5 its x back, wherever the step took it, and touches nothing else.
            ASSERT_NO_THROW(undo->Undo());
            if (beside == Beside::Filter) grid->SetFilterActive(false);
            grid->UnHideRowsAll();
            int p = 0;
            for (const std::string& text : All()) p += text == "P5";
            EXPECT_EQ(p, 0) << "the paste is undone";
            const int x = StoredCol("x");
            for (int r = 1; r < grid->RowCount() && x >= 0; ++r) {
                const String id = Id(r);
                if (id.startsWith('r')) {
                    EXPECT_EQ(grid->GetGridCell(x, r), "x" + id.mid(1)) << "row " << r;
                }
            }
        }
    }
}

// Each record its own text in column 1, the runs of equal texts merged once.
struct RecordCells : GridOnForm<> {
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
    grid->MergeColumnCells(1, true);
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
    grid->PasteTextAt(1, 1, "A", cols, rows);
    grid->Filter()->Clear();
    TFilterData* f = grid->Filter()->Add();
    f->SetColumn(1);
    f->SetCondition("!c*");
    grid->SetFilterActive(true);
    ASSERT_TRUE(grid->IsHiddenRow(3));
    grid->MergeCols(1, 2, "-");
    grid->SetFilterActive(false);
    const char* joined[] = {"A-t1", "b-t2", "c-t3", "d-t4"};
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetGridCell(1, r), String(joined[r - 1])) << "row " << r;
    EXPECT_EQ(grid->ColCount(), 2);
    undo->Undo();
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetGridCell(1, r), String(joined[r - 1])) << "after undo, row " << r;
}

// A block pasted over a run: each value into the record it covers, the run split.
TEST_F(RecordCells, ABlockPastedOverARunWritesEachRecord)
{
    for (const bool cellFormat : {false, true}) {
        SCOPED_TRACE(cellFormat ? "cell format" : "text");
        Build({"p1", "p2", "x", "x"});
        auto* undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        grid->Navigation()->SetAllowFmtClipboard(cellFormat);
        grid->MergeCells(2, 3, 1, 2);
        int cols = 0, rows = 0;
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
            grid->PasteTextAt(1, 3, "p5\tt5\r\np6\tt6\r\n", cols, rows);
        }
        EXPECT_EQ(grid->GetGridCell(2, 3), String("t5"));
        EXPECT_EQ(grid->GetGridCell(2, 4), String("t6"));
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
    grid->SetFixedRows(0);
    grid->HideRow(1);
    grid->HideRow(2);
    grid->SetFixedRows(2);
    grid->UnHideRow(2);
    const int at = grid->DisplRowIndex(2);
    EXPECT_EQ(grid->GetGridCell(0, at), String("r2"));
    EXPECT_EQ(grid->RealRowIndex(at), 2);
    EXPECT_EQ(grid->GetGridCell(0, at + 1), String("r3"));
    grid->UnHideRowsAll();
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->GetGridCell(0, r), QString("r%1").arg(r));
}

}   // namespace

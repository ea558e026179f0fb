// Grouping, undo, a search limited to the selection, the selection a filter
// leaves and rows inserted under a filter, each beside hidden rows and
// columns: one table per pairing, the cases without anything hidden beside
// the ones with it.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A header row and one data row per letter. Stored columns: 0 the row's id
// ("r1".."rN", fixed), 1 a spare column the cases may hide, 2 "x" and the
// id's number, 3 the letter.
struct HiddenPairs : GridOnForm<> {
    // The letter string given to the last Build call. Original and the expectation checks read it
    // at index id - 1, so record r1 has letters[0] as its letter.
    std::string letters;

    // Sets up a grid with one header row above one data row per letter, and the id column fixed.
    // Editing is added to the options the grid already has. For example, Build("cbadcb") gives 7
    // rows, and real row 3 holds "r3", "s3", "x3", "a". Each case calls this at the top of its
    // loop, before anything else touches the grid.
    void Build(const std::string& Letters)
    {
        letters = Letters;
        // The grid has to be placed before any of the setters below can run on it.
        PlaceGrid();
        grid->SetColCount(4);
        // One extra row holds the header texts at row 0, so six letters give a row count of 7.
        grid->SetRowCount(int(Letters.size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        const char* heads[] = {"id", "spare", "x", "letter"};
        // The header texts must stay distinct, because the column tests find columns again through
        // ColumnByHeader after columns have moved, been inserted or been removed.
        for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, heads[c]);
        for (int i = 1; i <= int(Letters.size()); ++i) {
            grid->SetCells(0, i, QString("r%1").arg(i));
            grid->SetCells(1, i, QString("s%1").arg(i));
            grid->SetCells(2, i, QString("x%1").arg(i));
            // Data row i takes character i - 1 of the letter string, so its letter matches what
            // Original builds for id i.
            grid->SetCells(3, i, QString(QChar(Letters[std::size_t(i - 1)])));
        }
    }
    // Leaves exactly one active filter condition, on stored column 3 (the letter). In the cases,
    // "!a*" goes with rows named as filtered out when their letter is a. With "cbadcb", for
    // instance, it is labelled as filtering out row 3, the only a.
    void FilterOut(const char* Condition)
    {
        // The clear comes first, so a second call replaces the earlier condition instead of adding
        // to it.
        grid->Filter()->Clear();
        TFilterData* item = grid->Filter()->Add();
        item->SetColumn(3);
        item->SetCondition(Condition);
        grid->SetFilterActive(true);
    }
    // Every row, shown or hidden, as "id|spare|x|letter", in real order.
    std::vector<std::string> Records()
    {
        // Starts at real row 1 to skip the header. It walks to TotalRowCount with GetCellsEx so
        // that hidden rows are included. After Build("ab") the result is {"r1|s1|x1|a",
        // "r2|s2|x2|b"}.
        std::vector<std::string> out;
        for (int r = 1; r < grid->TotalRowCount(); ++r) {
            std::string row;
            // A "|" goes only before columns after the first, so no separator leads or trails.
            for (int c = 0; c < 4; ++c) row += (c ? "|" : "") + grid->GetCellsEx(c, r).toStdString();
            out.push_back(row);
        }
        return out;
    }
    // Builds the text Records gives for record Id straight after Build, which is what each
    // restored row must equal. Id must lie between 1 and the letter count, because letters is
    // indexed without a check.
    std::string Original(int Id) const
    {
        return "r" + std::to_string(Id) + "|s" + std::to_string(Id) + "|x" + std::to_string(Id) + "|" +
               letters[std::size_t(Id - 1)];
    }
    // The real row of a record, shown or hidden; -1 when it is gone.
    int RealOf(int Id)
    {
        // Matches on the id text in stored column 0, so the row it finds is the record's current
        // real row after any move, sort or insert. Rows whose id cell is empty never match.
        for (int r = 1; r < grid->TotalRowCount(); ++r)
            if (grid->GetCellsEx(0, r) == QString("r%1").arg(Id)) return r;
        return -1;
    }
    // The row's id number, from its id cell.
    int IdOf(int DisplayRow) { return grid->Cells(0, DisplayRow).mid(1).toInt(); }
};

// ---- Grouping beside hidden rows and columns --------------------------------------------------------------------
struct GroupCase {
    const char* Name;
    // Runs after the spare column is hidden and before grouping; it is where the row hiding or
    // filtering for the case happens.
    std::function<void(HiddenPairs&)> Hide;
    // When set, stored column 1 is hidden. That moves the display index of the letter column, so
    // the test has to ask for it through DisplColIndex.
    bool HideSpareColumn;
    // Passed to SetAutoSortForGrouping. When it is on, the order of the records after ungrouping
    // is not checked, only that the same records are present.
    bool AutoSort;
    bool Summary;
};

// For each case: hide, group by the letter, check that each shown record sits under a header of
// its own letter, then ungroup, show everything and compare with the table Build made.
TEST_F(HiddenPairs, GroupingKeepsEveryRowShownOrHiddenAndGroupsByTheShownColumn)
{
    // Returns a hiding step bound to one real row, so each case in the table names its row once.
    const auto hideRow = [](int R) { return [R](HiddenPairs& t) { t.grid->HideRow(R); }; };
    const GroupCase cases[] = {
        {"nothing hidden", [](HiddenPairs&) {}, false, false, false},
        {"nothing hidden, sorted", [](HiddenPairs&) {}, false, true, false},
        {"row 3 hidden", hideRow(3), false, false, false},
        {"row 3 hidden, sorted", hideRow(3), false, true, false},
        {"row 3 hidden, summaries", hideRow(3), false, false, true},
        {"row 3 hidden, sorted, summaries", hideRow(3), false, true, true},
        {"first row hidden", hideRow(1), false, false, false},
        {"last row hidden, sorted", hideRow(6), false, true, false},
        {"rows 2 to 4 hidden", [](HiddenPairs& t) { t.grid->HideRows(2, 4); }, false, true, false},
        {"row 3 filtered out", [](HiddenPairs& t) { t.FilterOut("!a*"); }, false, false, false},
        {"rows filtered out, sorted, summaries", [](HiddenPairs& t) { t.FilterOut("!b*"); }, false, true, true},
        {"a column hidden", [](HiddenPairs&) {}, true, false, false},
        {"a column hidden, sorted", [](HiddenPairs&) {}, true, true, false},
        {"a column and row 3 hidden, sorted", hideRow(3), true, true, false},
        {"a column hidden, rows filtered out, summaries", [](HiddenPairs& t) { t.FilterOut("!c*"); }, true, true, true},
    };
    for (const GroupCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // In "cbadcb" only record 3 has an a, and b and c each appear twice. So "!a*" removes one
        // row, while "!b*" and "!c*" each remove two.
        Build("cbadcb");
        grid->SortSettings()->SetAutoSortForGrouping(k.AutoSort);
        grid->Grouping()->SetSummary(k.Summary);
        if (k.HideSpareColumn) grid->HideColumn(1);
        k.Hide(*this);
        // Captured before grouping, so it counts rows hidden by HideRow and by the filter alike.
        // For "rows 2 to 4 hidden" it is 3, and three data rows are expected.
        const int hidden = grid->NumHiddenRows();
        // Group takes a display column. Stored column 3 is shown at a lower index when the spare
        // column is hidden.
        const int letterCol = grid->DisplColIndex(3);

        ASSERT_NO_THROW(grid->Group(letterCol));
        // Every data row stands under the header of its own letter, and every
        // shown record once.
        String group;
        int data = 0;
        // Walks display rows in order. The most recent header row sets the expected letter for the
        // data rows below it, and summary rows are neither counted nor checked.
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsNode(r)) {
                // Cells is read here with a stored column, as in the x check below, so display
                // column 1 is converted before the header's value is read.
                group = grid->Cells(grid->RealColIndex(1), r);
                continue;
            }
            if (grid->IsSummary(r)) continue;
            ++data;
            const int id = IdOf(r);
            // A row that is neither a node nor a summary must carry a real id. An id of 0 would
            // mean a header or an empty row was taken for data.
            ASSERT_GE(id, 1) << "display row " << r;
            EXPECT_EQ(group, QString(QChar(letters[std::size_t(id - 1)]))) << "record r" << id;
            // Checks the x text too, so a record whose cells were split across rows during
            // grouping shows up even when its letter matches.
            EXPECT_EQ(grid->Cells(2, r), QString("x%1").arg(id)) << "record r" << id;
        }
        // Each shown record is counted once. No hidden record appears, and no record appears
        // twice.
        EXPECT_EQ(data, 6 - hidden);
        // Grouping must neither hide more rows nor show again the rows that were already hidden.
        EXPECT_EQ(grid->NumHiddenRows(), hidden);

        // Grouping is undone before the filter and the hidden rows, so that Records sees every row
        // when it compares.
        ASSERT_NO_THROW(grid->UnGroup());
        ASSERT_NO_THROW(grid->SetFilterActive(false));
        ASSERT_NO_THROW(grid->UnHideRowsAll());
        grid->UnHideColumnsAll();
        std::vector<std::string> got = Records(), want;
        for (int id = 1; id <= 6; ++id) want.push_back(Original(id));
        // Without auto sort, the rows must come back in their stored order. With it, only the same
        // set of rows is required. Ids 1 to 6 are single digits, so want is already in sorted
        // order and sorting got is enough.
        if (!k.AutoSort) {
            EXPECT_EQ(got, want) << "every row back whole, in its place";
        } else {
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << "every row back whole";
        }
        // Seven rows, being the header and six records, and four columns are expected even in the
        // cases that hid a column.
        EXPECT_EQ(grid->RowCount(), 7);
        EXPECT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(grid->Cells(3, 0), String("letter")) << "the grouped column's header comes back";
    }
}

// ---- Undo after rows change around the changed records --------------------------------------------------------
struct UndoCase {
    const char* Name;
    // Runs between the paste and the undo. It is what may move, hide, insert, remove or reorder
    // rows.
    std::function<void(HiddenPairs&)> Between;
    std::vector<int> Gone;     // ids of records the step removes
    // Checked while the rows are still hidden. For example, "a*|d*" on "abcbad" hides records 2, 3
    // and 4, and records 3 and 4 are the pasted ones.
    std::vector<int> Hidden = {};   // ids of pasted records hidden when undo runs: they take their texts back too
};

// Pastes "P3" and "P4" into the x cells of records 3 and 4, runs a row step, and undoes. Every
// surviving record must be back to its original text wherever it now sits, and no other row may
// receive text. Redo must then put the paste back into those same records.
TEST_F(HiddenPairs, UndoWritesIntoTheRecordsItChangedWhereverTheyWent)
{
    // With "abcbad", "!a*" hides records 1 and 5, which lie above and below the pasted rows. In "a
    // row removed under a filter", display row 1 is record 2, the first row still shown, so record
    // 2 is the one expected gone.
    const UndoCase cases[] = {
        {"nothing between", [](HiddenPairs&) {}, {}},
        {"a row above hidden", [](HiddenPairs& t) { t.grid->HideRow(1); }, {}},
        {"a pasted row hidden", [](HiddenPairs& t) { t.grid->HideRow(3); }, {}, {3}},
        {"rows above and below filtered out", [](HiddenPairs& t) { t.FilterOut("!a*"); }, {}},
        {"the pasted rows filtered out", [](HiddenPairs& t) { t.FilterOut("a*|d*"); }, {}, {3, 4}},
        {"a row inserted above", [](HiddenPairs& t) { t.grid->InsertRows(1, 1); }, {}},
        {"a row inserted between", [](HiddenPairs& t) { t.grid->InsertRows(4, 1); }, {}},
        {"a row above removed", [](HiddenPairs& t) { t.grid->RemoveRows(1, 1); }, {1}},
        {"a pasted row removed", [](HiddenPairs& t) { t.grid->RemoveRows(3, 1); }, {3}},
        {"a row removed under a filter",
         [](HiddenPairs& t) {
             t.FilterOut("!a*");
             t.grid->RemoveRows(1, 1);
         },
         {2}},
        {"rows sorted", [](HiddenPairs& t) { t.grid->Sort(0, TSortDirection::sdDescending); }, {}},
        {"rows sorted under a hidden row",
         [](HiddenPairs& t) {
             t.grid->HideRow(2);
             t.grid->Sort(0, TSortDirection::sdDescending);
         },
         {}},
        {"a row moved over them", [](HiddenPairs& t) { t.grid->MoveRow(6, 1); }, {}},
        {"grouped and ungrouped",
         [](HiddenPairs& t) {
             t.grid->SortSettings()->SetAutoSortForGrouping(false);
             t.grid->HideRow(5);
             t.grid->Group(3);
             t.grid->UnGroup();
         },
         {}},
    };
    for (const UndoCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // "abcbad" puts c and b in records 3 and 4. That lets a letter filter hide the pasted
        // rows, or hide only rows around them.
        Build("abcbad");
        // A fresh undo object is made for each case and deleted at the end of that case, so one
        // case's history never reaches the next.
        auto* undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        int cols = 0, rows = 0;
        // Two CRLF-ended lines, starting at stored column 2 and row 3, turn x3 and x4 into P3 and
        // P4. The two counters are passed for the call and are not read afterwards.
        grid->PasteTextAt(2, 3, "P3\r\nP4\r\n", cols, rows);
        // Confirms the paste landed before the step runs, so a later failure points at undo rather
        // than at the paste.
        ASSERT_EQ(grid->Cells(2, 4), String("P4"));
        k.Between(*this);

        ASSERT_NO_THROW(undo->Undo());
        // Runs before anything is shown again, because the claim is that undo writes into a record
        // while it is still hidden.
        for (int id : k.Hidden) {
            const int at = RealOf(id);
            ASSERT_TRUE(grid->IsHiddenRow(at)) << "record r" << id;
            EXPECT_EQ(grid->GetCellsEx(2, at), QString("x%1").arg(id)) << "a hidden record takes its text back";
        }
        grid->SetFilterActive(false);
        grid->UnHideRowsAll();
        // Records keyed by the number after "r". Inserted rows have an empty id, so their text
        // starts with "|" and they are left out. std::stoi reads "3|s3|x3|c" as 3.
        std::map<int, std::string> byId;
        for (const std::string& r : Records())
            if (r[0] == 'r') byId[std::stoi(r.substr(1))] = r;
        for (int id = 1; id <= 6; ++id) {
            // A removed record must be absent from the map. Every other record must match its
            // original text exactly, paste undone.
            const bool gone = std::find(k.Gone.begin(), k.Gone.end(), id) != k.Gone.end();
            if (gone) {
                EXPECT_EQ(byId.count(id), 0u) << "record r" << id;
                continue;
            }
            EXPECT_EQ(byId[id], Original(id)) << "record r" << id;
        }
        // No paste stays, in a hidden record either, and no text lands in a
        // row that was never pasted into, inserted ones included.
        int pasted = 0;
        // None of the original texts contain a capital P, so any P anywhere is leftover paste or
        // text that undo wrote into the wrong row.
        for (const std::string& r : Records()) pasted += r.find('P') != std::string::npos;
        EXPECT_EQ(pasted, 0);
        // The test expects none of the steps in between to leave an undo entry of their own.
        EXPECT_FALSE(undo->CanUndo()) << "the paste was the only change";

        // Redo must find records 3 and 4 through their ids wherever the step moved them. A removed
        // pasted record is skipped.
        ASSERT_NO_THROW(undo->Redo());
        for (int id : {3, 4}) {
            if (std::find(k.Gone.begin(), k.Gone.end(), id) != k.Gone.end()) continue;
            const int at = RealOf(id);
            ASSERT_GE(at, 0);
            EXPECT_EQ(grid->GetCellsEx(2, at), QString("P%1").arg(id)) << "redo follows the record too";
        }
        delete undo;
    }
}

// ---- Undo after columns change around the changed cells ----------------------------------------------------------
// The paste goes into x of records 3 and 4; a column step runs; undo gives
// each record its own x back wherever the column went, and writes into no
// other column. A step that drops the x column leaves nothing to undo; a
// sort of the x column alone moves the pasted cells between records, and
// undo follows the cells.
struct UndoColumnCase {
    const char* Name;
    std::function<void(HiddenPairs&)> Step;
    // Set when the step removes the x column, which leaves undo nothing to write into. Only then
    // may the x header be missing.
    bool XGone = false;
    // Set when x was sorted by itself, which moves the pasted cells to other records. Then only
    // the set of x texts is compared.
    bool XShuffled = false;
    // Set when the letter column was sorted by itself, so letters no longer belong to their
    // records and are not checked.
    bool LetterShuffled = false;
};

// Same paste as the row test, followed by a column step. Columns are then found by header text, so
// the check holds wherever the step put them.
TEST_F(HiddenPairs, UndoFollowsTheColumnsOfTheCellsItChanged)
{
    // Finds x by its header and converts it to a display index, so this still sorts the right
    // column when another column is hidden before it.
    const auto singleSortX = [](HiddenPairs& t) {
        t.grid->SortSettings()->SetSingleColumn(true);
        t.grid->Sort(t.grid->DisplColIndex(t.grid->ColumnByHeader("x")), TSortDirection::sdDescending);
    };
    const UndoColumnCase cases[] = {
        {"nothing between", [](HiddenPairs&) {}},
        {"the letter moved before x", [](HiddenPairs& t) { t.grid->MoveColumn(3, 1); }},
        {"x moved last", [](HiddenPairs& t) { t.grid->MoveColumn(2, 3); }},
        {"x moved first, a row hidden",
         [](HiddenPairs& t) {
             t.grid->HideRow(4);
             t.grid->MoveColumn(2, 1);
         }},
        {"a column moved beside a hidden one",
         [](HiddenPairs& t) {
             t.grid->HideColumn(1);
             t.grid->MoveColumn(2, 1);
         }},
        {"x swapped with the letter", [](HiddenPairs& t) { t.grid->SwapColumns(2, 3); }},
        {"x swapped, a row hidden",
         [](HiddenPairs& t) {
             t.grid->HideRow(3);
             t.grid->SwapColumns(2, 1);
         }},
        {"x swapped into a hidden column",
         [](HiddenPairs& t) {
             t.grid->HideColumn(1);
             t.grid->SwapColumns(1, 2);
         }},
        {"a column inserted before x", [](HiddenPairs& t) { t.grid->InsertCols(1, 1); }},
        {"two inserted at x, a row filtered out",
         [](HiddenPairs& t) {
             t.FilterOut("!c*");
             t.grid->InsertCols(2, 2);
         }},
        {"a column inserted after x", [](HiddenPairs& t) { t.grid->InsertCols(3, 1); }},
        {"a column before x removed", [](HiddenPairs& t) { t.grid->RemoveCols(1, 1); }},
        {"a hidden column before x removed",
         [](HiddenPairs& t) {
             t.grid->HideColumn(1);
             t.grid->RemoveCols(1, 1);
         }},
        {"x removed", [](HiddenPairs& t) { t.grid->RemoveCols(2, 1); }, true},
        {"x removed with its neighbours", [](HiddenPairs& t) { t.grid->RemoveCols(1, 3); }, true},
        {"x sorted alone", singleSortX, false, true},
        {"x sorted alone beside a hidden column",
         [&](HiddenPairs& t) {
             t.grid->HideColumn(1);
             singleSortX(t);
         },
         false, true},
        {"x sorted alone, then moved",
         [&](HiddenPairs& t) {
             singleSortX(t);
             t.grid->MoveColumn(2, 3);
         },
         false, true},
        {"the letter sorted alone",
         [](HiddenPairs& t) {
             t.grid->SortSettings()->SetSingleColumn(true);
             t.grid->Sort(3, TSortDirection::sdDescending);
         },
         false, false, true},
    };
    for (const UndoColumnCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // The same letters and paste as the row undo test, so both tests start from identical
        // cells.
        Build("abcbad");
        auto* undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        int cols = 0, rows = 0;
        grid->PasteTextAt(2, 3, "P3\r\nP4\r\n", cols, rows);
        ASSERT_EQ(grid->Cells(2, 4), String("P4"));
        k.Step(*this);

        // Rows and columns are shown again only after undo, so the undo runs against the hidden
        // layout the step left behind.
        ASSERT_NO_THROW(undo->Undo());
        grid->SetFilterActive(false);
        grid->UnHideRowsAll();
        grid->UnHideColumnsAll();
        // No paste stays anywhere, nor in a column put in meanwhile.
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->AllColCount(); ++c)
                EXPECT_FALSE(grid->Cells(c, r).startsWith("P")) << "stored column " << c << ", row " << r;
        // The scan above covers every row, including the header and every stored column (inserted
        // ones too), and ignores what is shown. None of the headers start with P.
        std::vector<std::string> xs;
        for (int r = 1; r < grid->RowCount(); ++r) {
            // The id column is found by header as well, since a column step may have moved it.
            const int id = grid->Cells(grid->ColumnByHeader("id"), r).mid(1).toInt();
            ASSERT_GE(id, 1) << "row " << r;
            for (const char* head : {"spare", "x", "letter"}) {
                const int c = grid->ColumnByHeader(head);
                // A negative result means no column carries that header. A missing spare or letter
                // column is allowed. A missing x column is allowed only in cases marked XGone,
                // such as removing columns 1 to 3.
                if (c < 0) {
                    EXPECT_TRUE(std::string(head) != "x" || k.XGone) << head << " gone";
                    continue;
                }
                const std::string text = grid->Cells(c, r).toStdString();
                if (std::string(head) == "letter" && k.LetterShuffled) continue;
                if (std::string(head) == "x" && k.XShuffled) {
                    xs.push_back(text);
                    continue;
                }
                // Each column's expected text is worked out from the record's own id, so a value
                // undo wrote into the wrong row or column fails here.
                const std::string want = head == std::string("spare")  ? "s" + std::to_string(id)
                                         : head == std::string("x") ? "x" + std::to_string(id)
                                                                    : std::string(1, letters[std::size_t(id - 1)]);
                EXPECT_EQ(text, want) << head << " of record r" << id;
            }
        }
        // After x is sorted alone, each of x1 to x6 must be back exactly once, with none lost to
        // the paste and none duplicated.
        if (k.XShuffled) {
            std::sort(xs.begin(), xs.end());
            EXPECT_EQ(xs, std::vector<std::string>({"x1", "x2", "x3", "x4", "x5", "x6"})) << "the x column's own texts";
        }
        delete undo;
    }
}

// ---- Undo after a step that replaces the cells --------------------------------------------------------------------
// A read that replaces the table, and Clear, leave undo nothing to write: the
// texts it remembers belong to cells no longer there. A read refused changes
// nothing and keeps them.
TEST_F(HiddenPairs, UndoWritesNothingIntoCellsAReadOrAClearReplaced)
{
    // Turns CSV bytes into a step that reads them over the grid through a read-only in-memory
    // buffer. The buffer lives only for that call.
    const auto load = [](const QByteArray& Bytes) {
        return [Bytes](HiddenPairs& t) {
            QBuffer buffer;
            buffer.setData(Bytes);
            buffer.open(QIODevice::ReadOnly);
            t.grid->LoadFromCSVStream(&buffer);
        };
    };
    const struct {
        const char* Name;
        std::function<void(HiddenPairs&)> Step;
        // Only the empty read sets this. For every other step, undo is expected to leave the cells
        // unchanged.
        bool Kept = false;   // the read was refused: undo still gives the paste back
    } cases[] = {
        {"a table read over it", load("id,spare,x,letter\nq1,t1,y1,z\nq2,t2,y2,z\nq3,t3,y3,z\nq4,t4,y4,z\n")},
        {"a shorter table read over it", load("id,spare,x,letter\nq1,t1,y1,z\nq2,t2,y2,z\n")},
        {"a table read over it, a row hidden",
         [&](HiddenPairs& t) {
             t.grid->HideRow(2);
             load("id,spare,x,letter\nq1,t1,y1,z\nq2,t2,y2,z\nq3,t3,y3,z\nq4,t4,y4,z\n")(t);
         }},
        {"an empty read refused", [&](HiddenPairs& t) { EXPECT_ANY_THROW(load("")(t)); }, true},
        {"cleared", [](HiddenPairs& t) { t.grid->Clear(); }},
        {"cleared with a pasted record hidden",
         [](HiddenPairs& t) {
             t.grid->HideRow(4);
             t.grid->ClearAll();
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Build("abcbad");
        auto* undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        int cols = 0, rows = 0;
        grid->PasteTextAt(2, 3, "P3\r\nP4\r\n", cols, rows);
        k.Step(*this);
        // Taken after the step, so the result can be compared with whatever the read or clear
        // left, whatever that is.
        const std::vector<std::string> before = Records();
        ASSERT_NO_THROW(undo->Undo());
        std::vector<std::string> want = before;
        // Records is counted from real row 1, so entries 2 and 3 are records 3 and 4. Only there
        // does undo give back x3 and x4.
        if (k.Kept) {
            want[2] = Original(3);
            want[3] = Original(4);
        }
        EXPECT_EQ(Records(), want);
        // Redo must return exactly to the state after the step. When the read was refused, that
        // means P3 and P4 again.
        ASSERT_NO_THROW(undo->Redo());
        EXPECT_EQ(Records(), before);
        delete undo;
    }
}

// ---- Grouping under a filter or beside a hidden row ----------------------------------------------------------------
// Group by the letter, contract and expand groups, ungroup: the rows the
// filter or the user hid stay hidden through it, and every record keeps its
// own letter.
TEST_F(HiddenPairs, ExpandingAGroupShowsOnlyTheRowsLeftShownAndUngroupingKeepsEachLetter)
{
    // Each case is run twice, with and without auto sort for grouping, on "abcabcba". Here "!b*"
    // is the filter for records 2, 5 and 7, and "!c*" the one for records 3 and 6.
    const struct {
        const char* Name;
        std::function<void(HiddenPairs&)> Hide;
        std::function<void(HiddenPairs&)> Nodes;
    } cases[] = {
        {"filtered, first group contracted and expanded", [](HiddenPairs& t) { t.FilterOut("!b*"); },
         [](HiddenPairs& t) {
             // After grouping, display row 1 is the first group's header row. Its real row is what
             // ContractNode and ExpandNode are given.
             t.grid->ContractNode(t.grid->RealRowIndex(1));
             t.grid->ExpandNode(t.grid->RealRowIndex(1));
         }},
        {"filtered, first group left contracted", [](HiddenPairs& t) { t.FilterOut("!b*"); },
         [](HiddenPairs& t) { t.grid->ContractNode(t.grid->RealRowIndex(1)); }},
        {"filtered, every group contracted and expanded", [](HiddenPairs& t) { t.FilterOut("!c*"); },
         [](HiddenPairs& t) {
             t.grid->ContractAll();
             t.grid->ExpandAll();
         }},
        {"filtered, every group contracted", [](HiddenPairs& t) { t.FilterOut("!c*"); },
         [](HiddenPairs& t) { t.grid->ContractAll(); }},
        {"a row hidden, first group contracted and expanded", [](HiddenPairs& t) { t.grid->HideRow(3); },
         [](HiddenPairs& t) {
             t.grid->ContractNode(t.grid->RealRowIndex(1));
             t.grid->ExpandNode(t.grid->RealRowIndex(1));
         }},
        {"a row hidden, first group left contracted", [](HiddenPairs& t) { t.grid->HideRow(3); },
         [](HiddenPairs& t) { t.grid->ContractNode(t.grid->RealRowIndex(1)); }},
        {"a row hidden, a later group contracted", [](HiddenPairs& t) { t.grid->HideRow(2); },
         [](HiddenPairs& t) {
             // Walks up from the last display row and stops at the first node it meets, so it
             // contracts the last group's header. Row 1 is never reached.
             for (int r = t.grid->RowCount() - 1; r > 1; --r)
                 if (t.grid->IsNode(r)) {
                     t.grid->ContractNode(t.grid->RealRowIndex(r));
                     break;
                 }
         }},
    };
    for (const auto& k : cases) {
        for (const bool sorted : {false, true}) {
            SCOPED_TRACE(std::string(k.Name) + (sorted ? ", sorted" : ""));
            Build("abcabcba");
            grid->SortSettings()->SetAutoSortForGrouping(sorted);
            k.Hide(*this);
            // Ids rather than rows are recorded, because grouping and sorting move records. The
            // ids are collected before grouping, from filter and HideRow alike.
            std::vector<int> hiddenIds;
            for (int r = 1; r < grid->TotalRowCount(); ++r)
                if (grid->IsHiddenRow(r)) hiddenIds.push_back(grid->GetCellsEx(0, r).mid(1).toInt());
            ASSERT_NO_THROW(grid->Group(3));
            k.Nodes(*this);
            // Whatever the nodes show, no record the filter or the user hid.
            for (int r = 1; r < grid->RowCount(); ++r) {
                // Expanding a node must not show a record that the filter or the user hid.
                if (grid->IsNode(r) || grid->IsSummary(r)) continue;
                const int id = IdOf(r);
                EXPECT_EQ(std::count(hiddenIds.begin(), hiddenIds.end(), id), 0) << "record r" << id << " shown";
            }
            ASSERT_NO_THROW(grid->UnGroup());
            // After ungrouping, rows hidden only by contracted groups must be shown again. The
            // rows hidden before grouping must stay hidden, no more and no fewer.
            EXPECT_EQ(grid->NumHiddenRows(), int(hiddenIds.size())) << "the hidden records stay hidden";
            grid->SetFilterActive(false);
            grid->UnHideRowsAll();
            std::vector<std::string> got = Records(), want;
            // Ids 1 to 8 are single digits, so want is already in sorted order for the sorted run.
            for (int id = 1; id <= 8; ++id) want.push_back(Original(id));
            if (sorted) std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << "each record whole, its own letter too";
        }
    }
}

// ---- Sub-grouping beside a hidden column ---------------------------------------------------------------------------
// Stored columns: id, spare, x, letter, kind. Grouped by the letter, then
// sub-grouped by the kind: each sub-group header shows its kind in the column
// shown right of the kind's; undoing it gives every record its kind back.
TEST_F(HiddenPairs, SubGroupingBesideAHiddenColumnReadsAndWritesTheShownColumns)
{
    for (const bool hideSpare : {false, true}) {
        SCOPED_TRACE(hideSpare ? "the spare column hidden" : "nothing hidden");
        // Auto sort is on, so the final check compares sorted rows rather than their order.
        Build("aabbab");
        grid->SortSettings()->SetAutoSortForGrouping(true);
        // Adds stored column 4 (kind) and column 5 (note) after the four columns Build made, with
        // headers written next.
        grid->SetColCount(6);
        grid->SetCells(4, 0, "kind");
        grid->SetCells(5, 0, "note");
        const char* kinds[] = {"k1", "k1", "k2", "k1", "k2", "k2"};
        for (int r = 1; r <= 6; ++r) {
            grid->SetCells(4, r, kinds[r - 1]);
            grid->SetCells(5, r, QString("n%1").arg(r));
        }
        if (hideSpare) grid->HideColumn(1);
        ASSERT_NO_THROW(grid->Group(grid->DisplColIndex(3)));
        // The kind column is found by header and converted to a display index. Hiding the spare
        // column changes that index.
        const int kindShown = grid->DisplColIndex(grid->ColumnByHeader("kind"));
        ASSERT_NO_THROW(grid->SubGroup(kindShown));
        // The display column right of the kind, mapped to its stored column, is where each
        // sub-group header's kind is expected. For data rows, that column must hold the note.
        const int valueStored = grid->RealColIndex(kindShown + 1);
        int subHeaders = 0;
        for (int r = 1; r < grid->RowCount(); ++r) {
            // Header rows with a node level of 2 or deeper are the sub-group headers. First-level
            // letter headers are skipped.
            if (!grid->IsNode(r) || grid->GetNodeLevel(r) < 2) continue;
            ++subHeaders;
            const String kind = grid->Cells(valueStored, r);
            EXPECT_TRUE(kind == "k1" || kind == "k2") << "sub-group header at row " << r << " shows \"" << kind.toStdString() << "\"";
            // The header's rows below it hold that kind.
        }
        // Guards against a sub-grouping that made no headers at all, which would let the loop
        // above pass vacuously.
        EXPECT_GT(subHeaders, 0);
        // Data rows read through that same stored column must still show their own note ("n1" to
        // "n6"), not a kind written over it.
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsNode(r)) continue;
            EXPECT_TRUE(grid->Cells(grid->RealColIndex(kindShown + 1), r).startsWith("n"))
                << "a data row keeps its note, row " << r;
        }
        // The sub-grouping is undone before the grouping, in the reverse order they were made.
        ASSERT_NO_THROW(grid->SubUnGroup(kindShown));
        ASSERT_NO_THROW(grid->UnGroup());
        grid->UnHideColumnsAll();
        std::vector<std::string> got;
        // Each row is joined as id, kind and note from stored columns 0, 4 and 5, and sorted
        // because auto sort reorders the records.
        for (int r = 1; r < grid->RowCount(); ++r)
            got.push_back(grid->Cells(0, r).toStdString() + "|" + grid->Cells(4, r).toStdString() + "|" +
                          grid->Cells(5, r).toStdString());
        std::sort(got.begin(), got.end());
        std::vector<std::string> want;
        for (int r = 1; r <= 6; ++r) want.push_back("r" + std::to_string(r) + "|" + kinds[r - 1] + "|n" + std::to_string(r));
        EXPECT_EQ(got, want) << "every record its own kind and note";
    }
}

// ---- Merged columns under a filter or a hidden row -----------------------------------------------------------------
// The letter column's runs of equal letters show merged and are laid anew
// whenever rows hide or show: a merged cell never covers another record.
TEST_F(HiddenPairs, MergedRunsFollowTheRowsAFilterOrTheUserLeavesShown)
{
    const struct {
        const char* Name;
        std::function<void(HiddenPairs&)> Step;
    } cases[] = {
        {"filtered", [](HiddenPairs& t) { t.FilterOut("!b*"); }},
        {"filtered and back", [](HiddenPairs& t) {
             t.FilterOut("!b*");
             t.grid->SetFilterActive(false);
         }},
        {"a row hidden", [](HiddenPairs& t) { t.grid->HideRow(3); }},
        {"a row hidden and shown", [](HiddenPairs& t) {
             t.grid->HideRow(3);
             t.grid->UnHideRow(3);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Build("aabbccaa");
        // The letters string still holds b for record 3, so the check below treats id 3 as "a"
        // separately.
        grid->SetCells(3, 3, "a");   // a a a b c c a a: runs broken by hiding row 4 or 5 differ
        grid->SortSettings()->SetAutoColumnMerge(true);
        // Stored column 3, the letter, is the only merged column, with runs laid again
        // automatically.
        grid->MergedColumns()->Add(3);
        k.Step(*this);
        // Hiding and showing rows must not change any stored letter. Every real row, shown or
        // hidden, keeps the letter of its record.
        for (int r = 1; r < grid->TotalRowCount(); ++r) {
            const int id = grid->GetCellsEx(0, r).mid(1).toInt();
            const String own = id == 3 ? String("a") : QString(QChar(letters[std::size_t(id - 1)]));
            EXPECT_EQ(grid->GetCellsEx(3, r), own) << "record r" << id << " at real row " << r;
        }
        // A run covers only shown rows of one letter.
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->IsBaseCell(3, r)) {
                // The base cell's span is read as the count of extra rows it covers below itself.
                // Each covered shown row must show the same letter, and the check stops at the
                // last display row.
                const TPoint span = grid->CellSpan(3, r);
                for (int i = 1; i <= span.Y && r + i < grid->RowCount(); ++i)
                    EXPECT_EQ(grid->Cells(3, r + i), grid->Cells(3, r)) << "run at row " << r;
            }
    }
}

// ---- Search and replace limited to the selection ----------------------------------------------------------------
struct SearchCase {
    const char* Name;
    // These are real rows. The selection itself is given in display rows, so hiding shifts which
    // records it covers.
    std::vector<int> Hidden;   // real rows hidden
    bool ThroughHidden;
    // With real row 3 hidden, display rows 2 to 4 are real rows 2, 4 and 5. Searching through
    // hidden rows also takes real row 3, which lies between them. With rows 1, 4 and 8 hidden,
    // display 2 to 4 are real 3, 5 and 6, plus real 4 in between.
    std::vector<int> Changed;   // real rows the replace must change, no others
};

TEST_F(HiddenPairs, ASearchInTheSelectionStaysBetweenItsFirstAndLastRow)
{
    // The selection is display rows 2 to 4, in the x column.
    const SearchCase cases[] = {
        {"nothing hidden", {}, true, {2, 3, 4}},
        {"nothing hidden, shown rows only", {}, false, {2, 3, 4}},
        {"a row hidden inside", {3}, true, {2, 3, 4, 5}},
        {"a row hidden inside, shown rows only", {3}, false, {2, 4, 5}},
        {"a row hidden above", {1}, true, {3, 4, 5}},
        {"a row hidden above, shown rows only", {1}, false, {3, 4, 5}},
        {"a row hidden below", {7}, true, {2, 3, 4}},
        {"rows hidden above, inside and below", {1, 4, 8}, true, {3, 4, 5, 6}},
    };
    for (const SearchCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Every x cell reads "x" plus its row number, so each selected cell matches exactly once.
        Build("abcdabcd");
        for (int r : k.Hidden) grid->HideRow(r);
        // Left, Top, Right, Bottom: column 2, the x column, over display rows 2 to 4.
        grid->SetSelection(TGridRect{2, 2, 2, 4});
        // Starts with the selection-only flag. The hidden-rows flag is added only when the case
        // searches through hidden rows.
        TFindParameters params{TFindParameter::fnSelectedCells};
        if (k.ThroughHidden) params.Include(TFindParameter::fnIncludeHiddenRows);

        int found = 0;
        // FindNext continues the search FindFirst began. A negative X ends the run.
        for (TPoint at = grid->FindFirst("x", params); at.X >= 0; at = grid->FindNext()) ++found;
        EXPECT_EQ(found, int(k.Changed.size())) << "cells found";
        // Replace must count and change exactly the cells the search found.
        EXPECT_EQ(grid->Replace("x", "X", params), int(k.Changed.size()));
        // Rows are shown again, so that display row and real row coincide for the check below.
        grid->UnHideRowsAll();
        for (int r = 1; r <= 8; ++r) {
            const bool changed = std::find(k.Changed.begin(), k.Changed.end(), r) != k.Changed.end();
            EXPECT_EQ(grid->Cells(2, r), QString(changed ? "X%1" : "x%1").arg(r)) << "real row " << r;
        }
    }
}

// ---- The selection when the filter goes ---------------------------------------------------------------------------
struct SelectionCase {
    const char* Name;
    std::function<void(HiddenPairs&)> Off;
    // When set, display rows 2 and 3 are hidden by hand while the filter is on, before the filter
    // is switched off.
    bool HideSelectionUnderFilter;
    TGridRect Want;
};

TEST_F(HiddenPairs, SwitchingTheFilterOffSelectsWhatItHidOrTheFirstNormalCell)
{
    // Two ways of ending the filter, each run with and without a hand-hidden selection.
    const auto off = [](HiddenPairs& t) { t.grid->SetFilterActive(false); };
    const auto removeLast = [](HiddenPairs& t) { t.grid->RemoveLastFilter(); };
    const SelectionCase cases[] = {
        {"filter off", off, false, TGridRect{1, 1, 1, 1}},
        {"last filter removed", removeLast, false, TGridRect{1, 1, 1, 1}},
        {"filter off, a selection hidden", off, true, TGridRect{2, 2, 3, 3}},
        {"last filter removed, a selection hidden", removeLast, true, TGridRect{2, 2, 3, 3}},
    };
    for (const SelectionCase& k : cases) {
        SCOPED_TRACE(k.Name);
        Build("abcabc");
        // This selection is made before filtering, and no case expects it to come back.
        grid->SetSelection(TGridRect{2, 4, 3, 5});
        // "!a*" on "abcabc" is the filter that goes with records 1 and 4.
        FilterOut("!a*");
        if (k.HideSelectionUnderFilter) {
            grid->SetSelection(TGridRect{2, 2, 3, 3});
            grid->HideSelection();
        }
        // Without a hidden selection, the selection must become column 1, row 1, the first cell
        // past the fixed ones. With one, it must become the rectangle that was hidden.
        k.Off(*this);
        const TGridRect s = grid->Selection();
        EXPECT_EQ(std::vector<int>({s.Left, s.Top, s.Right, s.Bottom}),
                  std::vector<int>({k.Want.Left, k.Want.Top, k.Want.Right, k.Want.Bottom}));
        // Ending the filter must also show again the rows hidden by hand under it.
        EXPECT_EQ(grid->NumHiddenRows(), 0);
    }
}

// ---- Rows inserted under a filter ---------------------------------------------------------------------------------
TEST_F(HiddenPairs, ARowInsertedUnderAFilterIsDataBelowTheHeader)
{
    // A row inserted past the last shown one goes after every row.
    const struct {
        const char* Name;
        const char* Condition;
        // The real row the inserted row must occupy once the filter is off.
        int Lands;
    } cases[] = {{"one letter passes", "a*", 1}, {"every row filtered out", "z*", 7}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Build("abcabc");
        FilterOut(k.Condition);
        grid->InsertRows(1, 1);
        grid->SetCells(2, 1, "new");
        // Inserting at display row 1 must not push the header down, change the fixed row count, or
        // write into the header.
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->Row(), 1) << "the current cell on the new row, not the header";
        EXPECT_EQ(grid->Cells(2, 0), String("x")) << "the header keeps its text";
        grid->SetFilterActive(false);
        // Eight rows: the header, six records, and the one inserted.
        EXPECT_EQ(grid->RowCount(), 8);
        EXPECT_EQ(grid->Cells(2, k.Lands), String("new"));
        // When the new row takes real row 1, record 1 moves down to row 2. Otherwise it stays at
        // row 1.
        EXPECT_EQ(grid->Cells(0, k.Lands == 1 ? 2 : 1), String("r1"));
    }
}

}   // namespace

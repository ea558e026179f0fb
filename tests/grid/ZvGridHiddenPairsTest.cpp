// Grouping, undo, a search limited to the selection, the selection a filter
// leaves and rows inserted under a filter, each beside hidden rows and
// columns: one table per pairing, the cases without anything hidden beside
// the ones with it.

#include "tests/common/TestSeams.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A header row and one data row per letter. Stored columns: 0 the row's id
// ("r1".."rN", fixed), 1 a spare column the cases may hide, 2 "x" and the
// id's number, 3 the letter.
struct HiddenPairs : ::testing::Test {
    TTestSeams seams;
    TForm form{nullptr};
    TZvStringGrid* grid = nullptr;
    std::string letters;

    void Build(const std::string& Letters)
    {
        letters = Letters;
        grid = new TZvStringGrid(&form);
        grid->SetParent(&form);
        grid->SetColCount(4);
        grid->SetRowCount(int(Letters.size()) + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        const char* heads[] = {"id", "spare", "x", "letter"};
        for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, heads[c]);
        for (int i = 1; i <= int(Letters.size()); ++i) {
            grid->SetCells(0, i, QString("r%1").arg(i));
            grid->SetCells(1, i, QString("s%1").arg(i));
            grid->SetCells(2, i, QString("x%1").arg(i));
            grid->SetCells(3, i, QString(QChar(Letters[std::size_t(i - 1)])));
        }
    }
    void FilterOut(const char* Condition)
    {
        grid->Filter()->Clear();
        TFilterData* item = grid->Filter()->Add();
        item->SetColumn(3);
        item->SetCondition(Condition);
        grid->SetFilterActive(true);
    }
    // Every row, shown or hidden, as "id|spare|x|letter", in real order.
    std::vector<std::string> Records()
    {
        std::vector<std::string> out;
        for (int r = 1; r < grid->TotalRowCount(); ++r) {
            std::string row;
            for (int c = 0; c < 4; ++c) row += (c ? "|" : "") + grid->GetCellsEx(c, r).toStdString();
            out.push_back(row);
        }
        return out;
    }
    std::string Original(int Id) const
    {
        return "r" + std::to_string(Id) + "|s" + std::to_string(Id) + "|x" + std::to_string(Id) + "|" +
               letters[std::size_t(Id - 1)];
    }
    // The row's id number, from its id cell.
    int IdOf(int DisplayRow) { return grid->Cells(0, DisplayRow).mid(1).toInt(); }
};

// ---- Grouping beside hidden rows and columns --------------------------------------------------------------------
struct GroupCase {
    const char* Name;
    std::function<void(HiddenPairs&)> Hide;
    bool HideSpareColumn;
    bool AutoSort;
    bool Summary;
};

TEST_F(HiddenPairs, GroupingKeepsEveryRowShownOrHiddenAndGroupsByTheShownColumn)
{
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
        Build("cbadcb");
        grid->SortSettings()->SetAutoSortForGrouping(k.AutoSort);
        grid->Grouping()->SetSummary(k.Summary);
        if (k.HideSpareColumn) grid->HideColumn(1);
        k.Hide(*this);
        const int hidden = grid->NumHiddenRows();
        const int letterCol = grid->DisplColIndex(3);

        ASSERT_NO_THROW(grid->Group(letterCol));
        // Every data row stands under the header of its own letter, and every
        // shown record once.
        String group;
        int data = 0;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsNode(r)) {
                group = grid->Cells(grid->RealColIndex(1), r);
                continue;
            }
            if (grid->IsSummary(r)) continue;
            ++data;
            const int id = IdOf(r);
            ASSERT_GE(id, 1) << "display row " << r;
            EXPECT_EQ(group, QString(QChar(letters[std::size_t(id - 1)]))) << "record r" << id;
            EXPECT_EQ(grid->Cells(2, r), QString("x%1").arg(id)) << "record r" << id;
        }
        EXPECT_EQ(data, 6 - hidden);
        EXPECT_EQ(grid->NumHiddenRows(), hidden);

        ASSERT_NO_THROW(grid->UnGroup());
        ASSERT_NO_THROW(grid->SetFilterActive(false));
        ASSERT_NO_THROW(grid->UnHideRowsAll());
        grid->UnHideColumnsAll();
        std::vector<std::string> got = Records(), want;
        for (int id = 1; id <= 6; ++id) want.push_back(Original(id));
        if (!k.AutoSort) {
            EXPECT_EQ(got, want) << "every row back whole, in its place";
        } else {
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << "every row back whole";
        }
        EXPECT_EQ(grid->RowCount(), 7);
        EXPECT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(grid->Cells(3, 0), String("letter")) << "the grouped column's header comes back";
    }
}

// ---- Undo after rows change around the changed records --------------------------------------------------------
struct UndoCase {
    const char* Name;
    std::function<void(HiddenPairs&)> Between;
    std::vector<int> Gone;     // ids of records the step removes
    std::vector<int> Hidden = {};   // ids of pasted records hidden when undo runs: passed over, the paste kept
};

TEST_F(HiddenPairs, UndoWritesIntoTheRecordsItChangedWhereverTheyWent)
{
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
        Build("abcbad");
        auto* undo = new TZvGridUndoRedo(&form);
        grid->SetUndoRedo(undo);
        int cols = 0, rows = 0;
        grid->PasteTextAt(2, 3, "P3\r\nP4\r\n", cols, rows);
        ASSERT_EQ(grid->Cells(2, 4), String("P4"));
        k.Between(*this);

        ASSERT_NO_THROW(undo->Undo());
        grid->SetFilterActive(false);
        grid->UnHideRowsAll();
        std::map<int, std::string> byId;
        for (const std::string& r : Records())
            if (r[0] == 'r') byId[std::stoi(r.substr(1))] = r;
        for (int id = 1; id <= 6; ++id) {
            const bool gone = std::find(k.Gone.begin(), k.Gone.end(), id) != k.Gone.end();
            if (gone) {
                EXPECT_EQ(byId.count(id), 0u) << "record r" << id;
                continue;
            }
            std::string want = Original(id);
            if (std::find(k.Hidden.begin(), k.Hidden.end(), id) != k.Hidden.end())
                want.replace(want.find("|x"), 3, "|P" + std::to_string(id));
            EXPECT_EQ(byId[id], want) << "record r" << id;
        }
        // No text lands in a row that was never pasted into, inserted ones included.
        int pasted = 0;
        for (const std::string& r : Records()) pasted += r.find('P') != std::string::npos;
        EXPECT_EQ(pasted, int(k.Hidden.size()));

        ASSERT_NO_THROW(undo->Redo());
        for (int id : {3, 4}) {
            if (std::find(k.Gone.begin(), k.Gone.end(), id) != k.Gone.end()) continue;
            int at = -1;
            for (int r = 1; r < grid->TotalRowCount(); ++r)
                if (grid->GetCellsEx(0, r) == QString("r%1").arg(id)) at = r;
            ASSERT_GE(at, 0);
            EXPECT_EQ(grid->GetCellsEx(2, at), QString("P%1").arg(id)) << "redo follows the record too";
        }
        delete undo;
    }
}

// ---- Search and replace limited to the selection ----------------------------------------------------------------
struct SearchCase {
    const char* Name;
    std::vector<int> Hidden;   // real rows hidden
    bool ThroughHidden;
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
        Build("abcdabcd");
        for (int r : k.Hidden) grid->HideRow(r);
        grid->SetSelection(TGridRect{2, 2, 2, 4});
        TFindParameters params{TFindParameter::fnSelectedCells};
        if (k.ThroughHidden) params.Include(TFindParameter::fnIncludeHiddenRows);

        int found = 0;
        for (TPoint at = grid->FindFirst("x", params); at.X >= 0; at = grid->FindNext()) ++found;
        EXPECT_EQ(found, int(k.Changed.size())) << "cells found";
        EXPECT_EQ(grid->Replace("x", "X", params), int(k.Changed.size()));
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
    bool HideSelectionUnderFilter;
    TGridRect Want;
};

TEST_F(HiddenPairs, SwitchingTheFilterOffSelectsWhatItHidOrTheFirstNormalCell)
{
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
        grid->SetSelection(TGridRect{2, 4, 3, 5});
        FilterOut("!a*");
        if (k.HideSelectionUnderFilter) {
            grid->SetSelection(TGridRect{2, 2, 3, 3});
            grid->HideSelection();
        }
        k.Off(*this);
        const TGridRect s = grid->Selection();
        EXPECT_EQ(std::vector<int>({s.Left, s.Top, s.Right, s.Bottom}),
                  std::vector<int>({k.Want.Left, k.Want.Top, k.Want.Right, k.Want.Bottom}));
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
        int Lands;
    } cases[] = {{"one letter passes", "a*", 1}, {"every row filtered out", "z*", 7}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        Build("abcabc");
        FilterOut(k.Condition);
        grid->InsertRows(1, 1);
        grid->SetCells(2, 1, "new");
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->Row(), 1) << "the current cell on the new row, not the header";
        EXPECT_EQ(grid->Cells(2, 0), String("x")) << "the header keeps its text";
        grid->SetFilterActive(false);
        EXPECT_EQ(grid->RowCount(), 8);
        EXPECT_EQ(grid->Cells(2, k.Lands), String("new"));
        EXPECT_EQ(grid->Cells(0, k.Lands == 1 ? 2 : 1), String("r1"));
    }
}

}   // namespace

// Grouping and sub-grouping give every record back its own texts, whatever
// runs between Group and UnGroup, SubGroup and SubUnGroup. A table of the
// step sequences that once lost them, and a run of seeded random steps
// beside a plain model of the records: each record's texts by column name,
// the rows' order left aside (grouping, sorts and moves change only that).
//
// A record is a row whose id cell (stored column 0, the fixed one) reads
// "r<id>"; header and summary rows have none. Columns are found by their
// header texts ("c<name>"), wherever moves and swaps took them.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridUndo.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TTexts = std::map<std::string, std::string>;

// The model: every record's texts by column name. While grouped, the
// grouped column is gone and a sub-grouped column's cells are empty: those
// are checked once they are back. A record come in while grouped takes its
// group's value, which the model leaves open ("?").
struct TRecordModel {
    std::map<int, TTexts> Records;
    std::vector<std::string> Columns;   // the names of the columns there are, "id" first
};

const char* const kStartColumns[] = {"id", "letter", "key", "x", "y", "num"};

struct GroupRecords : GridOnForm<> {
    TRecordModel model;
    TZvGridUndoRedo* undo = nullptr;
    std::string grouped;                 // the grouped column's name, empty when not grouped
    std::string subGrouped;              // the sub-grouped one's
    int subKey = -1;                     // the column SubGroup was given, which SubUnGroup is given again
    int nextId = 0, nextCol = 0;
    bool pasting = false;
    std::vector<std::string> log;

    TTexts NewRecord(int Id)
    {
        TTexts t;
        t["id"] = "r" + std::to_string(Id);
        t["letter"] = std::string(1, "abcd"[(Id * 7 + Id / 3) % 4]);
        t["key"] = "k" + std::to_string(1000 + (Id * 37) % 211);
        t["x"] = "x" + std::to_string(Id % 3);
        t["y"] = "y" + std::to_string((Id / 2) % 2);
        t["num"] = std::to_string(Id + 1);
        for (const std::string& c : model.Columns)
            if (!t.count(c)) t[c] = "";
        return t;
    }

    void Build(int Count)
    {
        PlaceGrid();
        grid->SortSettings()->SetAutoSortForGrouping(false);
        grid->SetOptions(grid->Options() + goEditing);
        grid->SetFilterNormalCellsOnly(true);
        undo = new TZvGridUndoRedo(form.get());
        grid->SetUndoRedo(undo);
        model.Columns.assign(std::begin(kStartColumns), std::end(kStartColumns));
        grid->SetColCount(int(model.Columns.size()));
        grid->SetRowCount(Count + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCells(c, 0, QString::fromStdString("c" + model.Columns[std::size_t(c)]));
        for (int r = 1; r <= Count; ++r) WriteRecord(r, nextId++);
    }

    void WriteRecord(int Display, int Id)
    {
        const TTexts t = NewRecord(Id);
        model.Records[Id] = t;
        for (const std::string& c : model.Columns) {
            if (c == grouped) {
                model.Records[Id][c] = "?";
                continue;
            }
            grid->SetCells(Stored(c), Display, QString::fromStdString(t.at(c)));
        }
    }

    int Stored(const std::string& Name) { return grid->ColumnByHeader(QString::fromStdString("c" + Name)); }
    int Shown(const std::string& Name) { return grid->DisplColIndex(Stored(Name)); }
    bool IsShown(const std::string& Name)
    {
        const int s = Stored(Name);
        return s >= 0 && !grid->IsHiddenColumn(s);
    }

    std::string Trail() const
    {
        std::string out;
        for (const std::string& s : log) out += s + "; ";
        return out;
    }

    // Every record of the grid, shown or hidden, against the model.
    void ExpectRecords()
    {
        SCOPED_TRACE(Trail());
        std::map<int, TTexts> got;
        const int idCol = Stored("id");
        ASSERT_EQ(idCol, 0) << "row 0: " << [&] {
            std::string row;
            for (int c = 0; c < grid->AllColCount(); ++c) row += grid->GetGridCellsEx(c, 0).toStdString() + "|";
            return row + " hidden " + std::to_string(grid->NumHiddenRows()) + " fixed " + std::to_string(grid->FixedRows());
        }();
        for (int r = 0; r < grid->TotalRowCount(); ++r) {
            const std::string id = grid->GetGridCellsEx(idCol, r).toStdString();
            if (id.empty() || id[0] != 'r') continue;
            const int n = std::stoi(id.substr(1));
            ASSERT_EQ(got.count(n), 0u) << "record " << id << " twice";
            TTexts& t = got[n];
            for (const std::string& c : model.Columns) {
                if (c == grouped || c == subGrouped) continue;
                const int s = Stored(c);
                ASSERT_GE(s, 0) << "column " << c;
                t[c] = grid->GetGridCellsEx(s, r).toStdString();
            }
        }
        ASSERT_EQ(got.size(), model.Records.size()) << "every record once";
        for (const auto& [id, want] : model.Records) {
            ASSERT_TRUE(got.count(id)) << "record r" << id;
            for (const auto& [c, text] : got[id]) {
                const std::string& w = want.at(c);
                if (w == "?") continue;
                ASSERT_EQ(text, w) << "record r" << id << ", column " << c;
            }
        }
    }

    // After UnGroup the open texts are what the grid gave; they stay so.
    void SettleOpenTexts()
    {
        for (int r = 0; r < grid->TotalRowCount(); ++r) {
            const std::string id = grid->GetGridCellsEx(0, r).toStdString();
            if (id.empty() || id[0] != 'r') continue;
            TTexts& t = model.Records[std::stoi(id.substr(1))];
            for (auto& [c, text] : t)
                if (text == "?") text = grid->GetGridCellsEx(Stored(c), r).toStdString();
        }
    }

    bool IsRecordRow(int Display)
    {
        return Display >= grid->FixedRows() && Display < grid->RowCount() && grid->Cells(0, Display).startsWith('r');
    }
    std::vector<int> RecordRows()
    {
        std::vector<int> rows;
        for (int d = grid->FixedRows(); d < grid->RowCount(); ++d)
            if (IsRecordRow(d)) rows.push_back(d);
        return rows;
    }

    // ---- The steps, each on the grid and on the model --------------------------------------------------------
    void Group(const std::string& Name, bool Summary)
    {
        log.push_back("Group(" + Name + (Summary ? ", summaries)" : ")"));
        grid->Grouping()->SetSummary(Summary);
        grid->Group(Shown(Name));
        // With every record hidden there is nothing to group.
        if (grid->GroupColumn() > 0) grouped = Name;
    }
    void SubGroup(const std::string& Name)
    {
        log.push_back("SubGroup(" + Name + ")");
        subKey = Shown(Name);
        grid->SubGroup(subKey);
        subGrouped = Name;
    }
    void SubUnGroup()
    {
        log.push_back("SubUnGroup");
        grid->SubUnGroup(subKey);
        subGrouped.clear();
    }
    void UnGroup()
    {
        log.push_back("UnGroup");
        grid->UnGroup();
        grouped.clear();
        subGrouped.clear();
        SettleOpenTexts();
    }
    void Sort(bool Ascending)
    {
        log.push_back(std::string("Sort(key, ") + (Ascending ? "asc)" : "desc)"));
        grid->Sort(Shown("key"), Ascending ? TSortDirection::sdAscending : TSortDirection::sdDescending);
    }
    void Filter(const char* Condition)
    {
        log.push_back(std::string("Filter(letter ") + Condition + ")");
        // A filter changed while one is on can leave the header row unfixed, and a sort or a
        // grouping then takes it for a record: a fault of the hidden rows of its own, kept clear of.
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        TFilterData* item = grid->Filter()->Add();
        item->SetColumn(Stored("letter"));
        item->SetCondition(Condition);
        grid->SetFilterActive(true);
    }
    void FilterOff()
    {
        log.push_back("FilterOff");
        grid->SetFilterActive(false);
    }
    void MoveColumn(int From, int To)
    {
        log.push_back("MoveColumn(" + std::to_string(From) + ", " + std::to_string(To) + ")");
        grid->MoveColumn(From, To);
    }
    void InsertColumn(int At)
    {
        const std::string name = "e" + std::to_string(nextCol++);
        log.push_back("InsertCols(" + std::to_string(At) + ") as " + name);
        grid->InsertCols(At, 1);
        grid->SetCells(At, 0, QString::fromStdString("c" + name));
        model.Columns.push_back(name);
        for (auto& [id, t] : model.Records) t[name] = "";
    }
    void InsertRecord(int Display)
    {
        log.push_back("InsertRows(" + std::to_string(Display) + ")");
        grid->InsertRows(Display, 1);
        WriteRecord(Display, nextId++);
    }
    void RemoveRecord(int Display)
    {
        log.push_back("RemoveRows(" + std::to_string(Display) + ")");
        model.Records.erase(grid->Cells(0, Display).mid(1).toInt());
        grid->RemoveRows(Display, 1);
    }
    // Two records' x pasted over, the steps given, then the paste undone.
    void PasteThenUndo(int Display, const std::function<void()>& Between)
    {
        log.push_back("Paste x(" + std::to_string(Display) + ")");
        const int a = grid->Cells(0, Display).mid(1).toInt(), b = grid->Cells(0, Display + 1).mid(1).toInt();
        const std::string wasA = model.Records[a]["x"], wasB = model.Records[b]["x"];
        int cols = 0, rows = 0;
        grid->PasteTextAt(Shown("x"), Display, "PA\r\nPB\r\n", cols, rows);
        if (subGrouped != "x") {
            model.Records[a]["x"] = "PA";
            model.Records[b]["x"] = "PB";
            ExpectRecords();
        }
        pasting = true;
        Between();
        pasting = false;
        log.push_back("Undo");
        undo->Undo();
        // A record removed meanwhile takes no text.
        if (model.Records.count(a)) model.Records[a]["x"] = wasA;
        if (model.Records.count(b)) model.Records[b]["x"] = wasB;
    }
};

// ---- The table: each sequence that lost texts, every record checked at its end --------------------------------
struct TPairing {
    const char* Name;
    std::function<void(GroupRecords&)> Steps;
};

void PrintTo(const TPairing& P, std::ostream* os) { *os << P.Name; }

class GroupRecordsPairing : public GroupRecords, public ::testing::WithParamInterface<TPairing> {};

TEST_P(GroupRecordsPairing, EveryRecordGetsItsOwnTextsBack)
{
    Build(12);
    GetParam().Steps(*this);
    if (!grouped.empty()) UnGroup();
    ExpectRecords();
}

void ContractThenSub(GroupRecords& T, bool All, const std::function<void()>& Beside)
{
    Beside();
    T.Group("letter", false);
    if (All) T.grid->ContractAll();
    else T.grid->ContractNode(T.grid->RealRowIndex(T.grid->FixedRows()));
    T.SubGroup("x");
    T.grid->ExpandAll();
    T.SubUnGroup();
    T.UnGroup();
    T.FilterOff();
    T.grid->UnHideRowsAll();
    T.grid->UnHideColumnsAll();
}

const TPairing kPairings[] = {
    {"MoveColumnThenUnGroup", [](GroupRecords& T) {
         T.Group("letter", false);
         T.MoveColumn(4, 1);
         T.UnGroup();
     }},
    {"MoveColumnWithSummariesThenUnGroup", [](GroupRecords& T) {
         T.Group("y", true);
         T.MoveColumn(1, 3);
         T.UnGroup();
     }},
    {"ContractAllSubGroupExpandAll", [](GroupRecords& T) { ContractThenSub(T, true, [] {}); }},
    {"ContractFirstSubGroupExpandAll", [](GroupRecords& T) { ContractThenSub(T, false, [] {}); }},
    {"ContractAllSubGroupBesideAFilter",
     [](GroupRecords& T) { ContractThenSub(T, true, [&] { T.Filter("!b*"); }); }},
    {"ContractFirstSubGroupBesideHiddenRows", [](GroupRecords& T) {
         ContractThenSub(T, false, [&] {
             T.grid->HideRow(2);
             T.grid->HideRow(5);
         });
     }},
    {"ContractAllSubGroupBesideAHiddenColumn",
     [](GroupRecords& T) { ContractThenSub(T, true, [&] { T.grid->HideColumn(T.Stored("key")); }); }},
    {"UnGroupStraightAfterSubGroup", [](GroupRecords& T) {
         T.Group("letter", false);
         T.SubGroup("x");
         T.UnGroup();
     }},
    {"UnGroupStraightAfterSubGroupWithSummaries", [](GroupRecords& T) {
         T.Group("y", true);
         T.SubGroup("letter");
         T.UnGroup();
     }},
    {"FilterGroupFilterOffUnGroup", [](GroupRecords& T) {
         T.Filter("a*");
         T.Group("letter", false);
         T.FilterOff();
         T.UnGroup();
     }},
    {"FilterGroupByAnotherFilterOffUnGroup", [](GroupRecords& T) {
         T.Filter("a*");
         T.Group("x", false);
         T.FilterOff();
         T.UnGroup();
     }},
    {"SortAscendingWhileGrouped", [](GroupRecords& T) {
         T.Group("letter", false);
         T.Sort(true);
         T.UnGroup();
     }},
    {"SortDescendingWhileGrouped", [](GroupRecords& T) {
         T.Group("letter", true);
         T.Sort(false);
         T.UnGroup();
     }},
    {"SortWhileSubGrouped", [](GroupRecords& T) {
         T.Group("y", false);
         T.SubGroup("letter");
         T.Sort(false);
         T.SubUnGroup();
         T.UnGroup();
     }},
    {"MoveRecordAcrossGroups", [](GroupRecords& T) {
         T.Group("letter", false);
         const std::vector<int> rows = T.RecordRows();
         T.grid->MoveRow(rows.front(), rows.back());
         T.UnGroup();
     }},
    {"SwapAndInsertColumnsWhileSubGrouped", [](GroupRecords& T) {
         T.Group("letter", false);
         T.SubGroup("x");
         T.grid->SwapColumns(T.Stored("x"), T.Stored("num"));
         T.InsertColumn(1);
         T.SubUnGroup();
         T.UnGroup();
     }},
    {"SubUnGroupWithoutASubGroupingLeavesTheColumn", [](GroupRecords& T) {
         T.Group("letter", false);
         T.grid->SubUnGroup(T.Shown("x"));
         T.UnGroup();
     }},
    {"HideSubGroupedRecordsThenSubUnGroup", [](GroupRecords& T) {
         T.Group("y", false);
         T.SubGroup("x");
         T.Filter("!c*");
         T.SubUnGroup();
         T.FilterOff();
         T.UnGroup();
     }},
};

INSTANTIATE_TEST_SUITE_P(Steps, GroupRecordsPairing, ::testing::ValuesIn(kPairings),
                         [](const auto& info) { return std::string(info.param.Name); });

// Sort on a grouped grid keeps each group whole: every record stays under
// the header of its own letter, its group sorted by the key.
TEST_F(GroupRecords, SortOnAGroupedGridSortsInsideTheGroups)
{
    Build(12);
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        Group("letter", !ascending);
        Sort(ascending);
        std::string header, lastKey;
        for (int d = grid->FixedRows(); d < grid->RowCount(); ++d) {
            if (grid->IsNode(d)) {
                header = grid->Cells(grid->RealColIndex(1), d).toStdString();
                lastKey.clear();
                continue;
            }
            if (!IsRecordRow(d)) continue;
            const TTexts& want = model.Records.at(grid->Cells(0, d).mid(1).toInt());
            EXPECT_EQ(header, want.at("letter")) << "display row " << d;
            const std::string key = grid->Cells(Stored("key"), d).toStdString();
            if (!lastKey.empty()) { EXPECT_TRUE(ascending ? lastKey <= key : lastKey >= key) << "display row " << d; }
            lastKey = key;
        }
        UnGroup();
        ExpectRecords();
    }
}

// A column past the last shown one has nothing to group or sub-group by:
// the grid is left as it was, and not half grouped with an error.
TEST_F(GroupRecords, GroupingAColumnPastTheLastChangesNothing)
{
    Build(6);
    const auto cells = [&] {
        std::vector<std::string> all;
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->AllColCount(); ++c) all.push_back(grid->GetGridCellsEx(c, r).toStdString());
        return all;
    };
    const auto before = cells();
    grid->Group(grid->ColCount());
    EXPECT_EQ(grid->GroupColumn(), -1);
    EXPECT_EQ(cells(), before);
    Group("letter", false);
    const auto grouped = cells();
    const int rows = grid->RowCount();
    EXPECT_NO_THROW(grid->SubGroup(grid->ColCount()));
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_EQ(cells(), grouped);
    UnGroup();
    ExpectRecords();
}

// A grid grouped and then sub-grouped sums its records in the footer.
TEST_F(GroupRecords, TheFooterOfASubGroupedGridSumsTheRecords)
{
    Build(12);
    grid->SetRowCount(grid->RowCount() + 1);
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    grid->FloatingFooter()->SetVisible(true);
    const int numCol = Stored("num");
    grid->FloatingFooter()->SetColumnCalc(numCol, TColumnCalcType::acSUM);
    double want = 0;
    for (int r = 1; r < grid->RowCount() - 1; ++r) want += grid->Cells(numCol, r).toDouble();
    auto footer = [&] { return grid->Cells(Stored("num"), grid->RowCount() - 1); };
    ASSERT_DOUBLE_EQ(footer().toDouble(), want);
    // Each step leaves the total standing, without a call to calculate it again.
    grid->Group(Shown("letter"));
    EXPECT_DOUBLE_EQ(footer().toDouble(), want) << "grouped";
    grid->SubGroup(Shown("y"));
    EXPECT_FALSE(footer().isEmpty()) << "sub-grouped";
    EXPECT_DOUBLE_EQ(footer().toDouble(), want) << "sub-grouped";
    grid->SubUnGroup(Shown("y"));
    EXPECT_DOUBLE_EQ(footer().toDouble(), want) << "sub-grouping undone";
    grid->UnGroup();
    EXPECT_DOUBLE_EQ(footer().toDouble(), want) << "ungrouped";
}

// ---- The run: grouping and sub-grouping among every other step -------------------------------------------------
class GroupRecordsRun : public GroupRecords, public ::testing::WithParamInterface<unsigned> {
public:
    std::mt19937 rng;
    int Pick(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); }

    std::string AnyOf(const std::vector<std::string>& Names) { return Names[std::size_t(Pick(0, int(Names.size()) - 1))]; }

    // One step that leaves the grouping as it is.
    void Step()
    {
        const std::vector<int> records = RecordRows();
        const bool any = !records.empty();
        switch (Pick(0, 15)) {
        case 0:
            if (IsShown("key")) Sort(Pick(0, 1) == 0);
            break;
        case 1:
            if (IsShown("letter")) Filter(Pick(0, 1) ? "a*|b*" : "!c*");
            break;
        case 2: FilterOff(); break;
        case 3:
            if (!grouped.empty()) {
                log.push_back("ContractAll");
                grid->ContractAll();
            }
            break;
        case 4:
            if (!grouped.empty()) {
                log.push_back("ContractNode(first)");
                grid->ContractNode(grid->RealRowIndex(grid->FixedRows()));
            }
            break;
        case 5:
            log.push_back("ExpandAll");
            grid->ExpandAll();
            break;
        case 6:
            if (any) {
                const int r = grid->RealRowIndex(records[std::size_t(Pick(0, int(records.size()) - 1))]);
                log.push_back("HideRow(" + std::to_string(r) + ")");
                grid->HideRow(r);
            }
            break;
        case 7:
            // Shown again under an active filter, the rows leave the grid without its header row
            // (FixedRows 0): a fault of its own, not grouping's; the run keeps clear of it.
            if (grouped.empty() && !grid->FilterActive()) {
                log.push_back("UnHideRowsAll");
                grid->UnHideRowsAll();
            }
            break;
        case 8:
            if (grid->ColCount() > 3) MoveColumn(Pick(1, grid->ColCount() - 1), Pick(1, grid->ColCount() - 1));
            break;
        case 9: {
            const int a = Pick(1, grid->AllColCount() - 1), b = Pick(1, grid->AllColCount() - 1);
            log.push_back("SwapColumns(" + std::to_string(a) + ", " + std::to_string(b) + ")");
            grid->SwapColumns(a, b);
            break;
        }
        case 10: InsertColumn(Pick(1, grid->AllColCount())); break;
        case 11: {
            const std::string c = AnyOf({"key", "num"});
            if (IsShown(c) && grid->ColCount() > 3) {
                log.push_back("HideColumn(" + c + ")");
                grid->HideColumn(Stored(c));
            } else if (!IsShown(c) && Stored(c) >= 0) {
                log.push_back("UnHideColumn(" + c + ")");
                grid->UnHideColumn(Stored(c));
            }
            break;
        }
        case 12: InsertRecord(any ? records[std::size_t(Pick(0, int(records.size()) - 1))] : grid->RowCount()); break;
        case 13:
            if (records.size() > 2) RemoveRecord(records[std::size_t(Pick(0, int(records.size()) - 1))]);
            break;
        case 14:
            if (records.size() > 2) {
                const int from = records[std::size_t(Pick(0, int(records.size()) - 1))];
                const int to = records[std::size_t(Pick(0, int(records.size()) - 1))];
                log.push_back("MoveRow(" + std::to_string(from) + ", " + std::to_string(to) + ")");
                grid->MoveRow(from, to);
            }
            break;
        default:
            if (!pasting && IsShown("x") && grouped != "x") {
                // Two records side by side: the paste lands in its own records.
                int at = -1;
                for (std::size_t i = 0; i + 1 < records.size(); ++i)
                    if (records[i + 1] == records[i] + 1) at = records[i];
                if (at >= 0) PasteThenUndo(at, [&] { Step(); });
            }
            break;
        }
    }

    // Grouping, sub-grouping and their ends.
    void GroupingStep()
    {
        const std::vector<std::string> candidates = {"letter", "x", "y"};
        if (grouped.empty()) {
            const std::string c = AnyOf(candidates);
            if (IsShown(c) && grid->ColCount() > 3 && !RecordRows().empty()) Group(c, Pick(0, 1) == 1);
        } else if (subGrouped.empty() && Pick(0, 1) == 0) {
            const std::string c = AnyOf(candidates);
            if (c != grouped && IsShown(c) && Shown(c) + 1 < grid->ColCount()) SubGroup(c);
        } else if (!subGrouped.empty() && Pick(0, 1) == 0) {
            SubUnGroup();
        } else {
            UnGroup();
        }
    }
};

TEST_P(GroupRecordsRun, EveryRecordKeepsItsTextsThroughEveryStep)
{
    rng.seed(GetParam());
    Build(Pick(6, 14));
    for (int i = 0; i < 50; ++i) {
        if (Pick(0, 3) == 0) GroupingStep();
        else Step();
        ExpectRecords();
        if (HasFailure()) {
            ADD_FAILURE() << "seed " << GetParam();
            return;
        }
    }
    if (!grouped.empty()) UnGroup();
    FilterOff();
    grid->UnHideRowsAll();
    ExpectRecords();
}

std::vector<unsigned> RunSeeds()
{
    std::vector<unsigned> seeds;
    for (unsigned s = 10801; s <= 10920; ++s) seeds.push_back(s);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GroupRecordsRun, ::testing::ValuesIn(RunSeeds()));

}   // namespace

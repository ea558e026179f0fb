// Every row and column step against every follower of the step funnel: the
// steps come from the kinds of step there are (TZvStepKind), the followers
// from the funnel's own table through its probe (TZvGridStep::Holdings), so
// a new kind of step without an operation here fails, and a new follower is
// checked without a word here. What each follower holds is read by record
// and column head before and after the step: it must hold the same, less
// what went with its record or column, less what it keeps by display row for
// a record now hidden. A run merged once may also split where its records
// part. Run with nothing hidden, under a filter and beside a hidden row,
// with the row selection kept by real row and by display row; then under
// seeded random steps beside a plain model of records and columns.

#include "tests/common/GridOnForm.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridStep.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/ExtCtrls.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A header row and one record per letter. Stored columns: 0 the record's id
// ("r1".., fixed), 1 "m" merged once over r2 and r3, 2 "x" and the id's
// number, 3 the letter, listed for AutoColumnMerge, 4 "a" a number to sort by.
constexpr const char* Letters = "aabbbccadd";
constexpr int Records = 10;

// One holding, by record and column head.
struct THeld {
    std::string Text;
    std::string Record;   // "-" for none
    std::string Head;
    bool ShownOnly = false;
    bool Ordered = false;   // its place in a list of picks counts
    std::string LinkRecord;
    std::string LinkHead;
};
using TView = std::map<std::string, std::vector<THeld>>;

struct StepTable : GridOnForm<> {
    TZvGridUndoRedo* undo = nullptr;
    std::map<String, int> heights;   // the records given a height of their own
    std::map<TControl*, std::pair<String, String>> placed;   // each control's record and head when put
    int made = 0;

    void Build(bool Persistent)
    {
        made = 0;
        placed.clear();
        ShowGrid(700, 500);
        grid->SetColCount(5);
        grid->SetRowCount(Records + 1);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetOptions(grid->Options() + goEditing);
        const char* heads[] = {"id", "m", "x", "L", "a"};
        for (int c = 0; c < 5; ++c) grid->SetCells(c, 0, heads[c]);
        for (int i = 1; i <= Records; ++i) {
            NewRecord(i);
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
        int cols = 0, rows = 0;
        grid->PasteTextAt(2, 5, "P5", cols, rows);
        for (const auto& [record, head] : {std::pair{"r2", 2}, {"r5", 4}, {"r8", 2}, {"r9", 4}}) {
            auto* panel = new TPanel(form.get());
            panel->SetName(QString("%1_%2").arg(record).arg(head));
            grid->SetCellControls(head, RowOf(record), panel);
            placed[panel] = {record, grid->Cells(head, 0)};
        }
        grid->ShowModified()->SetEnabled(true);
        for (const char* record : {"r1", "r4", "r5", "r10"}) grid->SetRowModified(RowOf(record), true);
        for (const char* record : {"r3", "r5", "r7"}) grid->SetRowEnabled(RowOf(record), false);
        heights = {{"r4", 31}, {"r6", 17}, {"r10", 40}};
        for (const auto& [record, height] : heights) grid->SetRowHeights(RowOf(record), height);
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->MouseActions()->SetRowSelectPersistent(Persistent);
        grid->Navigation()->SetMoveRowOnSort(true);
        grid->SetRowSelect(6, true);
        grid->SetRowSelect(3, true);
        grid->SetSelectedCells(2, 7, true);
        grid->SetSelectedCells(4, 4, true);
    }
    String NewRecord(int Row)
    {
        const String id = QStringLiteral("r%1").arg(++made);
        grid->SetCells(0, Row, id);
        // A number to sort by, in an order of its own.
        if (const int a = StoredCol("a"); a >= 0) grid->SetCells(grid->DisplColIndex(a), Row, QString::number((made * 7) % 11));
        return id;
    }
    int StoredCol(const char* Head)
    {
        for (int c = 0; c < grid->AllColCount(); ++c)
            if (grid->GetGridCellsEx(c, 0) == Head) return c;
        return -1;
    }
    String Id(int Row) { return grid->Cells(0, Row); }
    int RowOf(const String& AnId)
    {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (Id(r) == AnId) return r;
        return -1;
    }
    std::string RecordAt(int Real)
    {
        if (Real < 0) return "-";
        if (Real >= grid->TotalRowCount()) return "past the end " + std::to_string(Real);
        return grid->GetGridCellsEx(0, Real).toStdString();
    }
    std::string HeadAt(int Col)
    {
        if (Col < 0) return "-";
        if (Col >= grid->AllColCount()) return "past the end " + std::to_string(Col);
        return grid->GetGridCellsEx(Col, 0).toStdString();
    }

    TView View()
    {
        TView out;
        for (const TZvFollowerHoldings& f : TZvGridStep::Holdings(*grid)) {
            std::vector<THeld>& held = out[f.Follower];
            for (const TZvStepHolding& h : f.Held)
                held.push_back({h.What, RecordAt(h.Row), HeadAt(h.Col), h.ShownOnly,
                                h.What == "picked" || h.What == "selected cell", RecordAt(h.LinkRow),
                                HeadAt(h.LinkCol)});
        }
        return out;
    }
    static std::string Text(const THeld& h)
    {
        std::string s = h.Record + "/" + h.Head + " " + h.Text;
        if (h.LinkRecord != "-" || h.LinkHead != "-") s += " of " + h.LinkRecord + "/" + h.LinkHead;
        return s;
    }
    // The unordered holdings as a sorted list, the ordered ones after them in their order.
    static std::vector<std::string> Texts(const std::vector<THeld>& Held)
    {
        std::vector<std::string> loose, ordered;
        for (const THeld& h : Held) (h.Ordered ? ordered : loose).push_back(Text(h));
        std::sort(loose.begin(), loose.end());
        loose.push_back("-- in order:");
        loose.insert(loose.end(), ordered.begin(), ordered.end());
        return loose;
    }

    // What each follower held before, less what the step took or hid from
    // it, is what it holds now; a follower in MayDrop may hold less. After a
    // step that ChangesOnlyWhatShows, a holding kept by display row is on its
    // place, not its record, and is not compared.
    void ExpectFollowed(const TView& Before, const std::set<std::string>& MayDrop, bool ByPlace = false)
    {
        std::set<std::string> records, hidden, heads;
        for (int real = 1; real < grid->TotalRowCount(); ++real) {
            records.insert(RecordAt(real));
            if (grid->IsHiddenRow(real)) hidden.insert(RecordAt(real));
        }
        for (int c = 0; c < grid->AllColCount(); ++c) heads.insert(HeadAt(c));
        const auto stays = [&](const std::string& Record, const std::string& Head, bool ShownOnly) {
            return (Record == "-" || records.contains(Record)) && (Head == "-" || heads.contains(Head)) &&
                   !(ShownOnly && hidden.contains(Record));
        };
        const TView after = View();
        ASSERT_EQ(after.size(), Before.size());
        for (const auto& [follower, held] : Before) {
            SCOPED_TRACE(follower);
            // A place kept by display row past the rows shown (a hide left it there) holds no record.
            const auto compared = [&](const THeld& h) {
                return !(h.ShownOnly && (ByPlace || h.Record.starts_with("past the end")));
            };
            std::vector<THeld> want, got;
            for (const THeld& h : held)
                if (compared(h) && stays(h.Record, h.Head, h.ShownOnly) && stays(h.LinkRecord, h.LinkHead, false))
                    want.push_back(h);
            for (const THeld& h : after.at(follower))
                if (compared(h)) got.push_back(h);
            if (!MayDrop.contains(follower)) {
                EXPECT_EQ(Texts(got), Texts(want));
                continue;
            }
            const std::vector<std::string> all = Texts(want);
            for (const THeld& h : got)
                EXPECT_TRUE(std::find(all.begin(), all.end(), Text(h)) != all.end())
                    << Text(h) << " is held by no record that held it before";
        }
    }

    // What the followers hold also shows: each run's cell reads its base
    // cell, the listed runs lay over the letters' column only and each row
    // reads its own letter, a control sits on its cell, a disabled record
    // reads as one by its display row, a record keeps its height.
    void ExpectShown(const TView& Now)
    {
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->AllColCount(); ++c)
                if (grid->IsMergedCell(c, r)) {
                    const TPoint base = grid->BaseCell(c, r);
                    EXPECT_EQ(grid->GetCellEx(c, r), grid->GetGridCell(base.X, base.Y)) << "cell " << c << "," << r;
                }
        if (const int l = StoredCol("L"); l >= 0) {
            ASSERT_EQ(grid->MergedColumns()->Count(), 1);
            EXPECT_EQ(grid->MergedColumns()->Items(0), l) << "the list follows its column";
            for (int r = 1; r < grid->RowCount(); ++r)
                EXPECT_EQ(grid->GetCellEx(l, r), grid->GetGridCell(l, r)) << "row " << r;
        }
        if (const int x = StoredCol("x"); x >= 0) {
            for (int r = 1; r < grid->RowCount(); ++r) EXPECT_FALSE(grid->IsMergedCell(x, r)) << "row " << r;
        }
        std::set<std::string> disabled;
        for (const THeld& h : Now.at("enabled flags")) disabled.insert(h.Record);
        for (int r = 1; r < grid->RowCount(); ++r) {
            const String id = Id(r);
            EXPECT_EQ(grid->GetShownRowEnabled(r), !disabled.contains(id.toStdString())) << "row " << r;
            const auto height = heights.find(id);
            EXPECT_EQ(grid->RowHeights(r), height == heights.end() ? grid->DefaultRowHeight() : height->second)
                << "height of " << id.toStdString();
        }
        EXPECT_EQ(grid->ModifiedRowCount(), int(Now.at("modified marks").size()));
        std::set<std::string> modified, selected;
        for (const THeld& h : Now.at("modified marks")) modified.insert(h.Record);
        for (const THeld& h : Now.at("row selection"))
            if (h.Text == "selected") selected.insert(h.Record);
        for (int real = 1; real < grid->TotalRowCount(); ++real) {
            const std::string id = RecordAt(real);
            EXPECT_EQ(grid->GetRowModified(real), modified.contains(id)) << "modified mark of " << id;
            EXPECT_EQ(grid->GetRowEnabled(real), !disabled.contains(id)) << "enabled flag of " << id;
        }
        const bool persistent = grid->MouseActions()->RowSelectPersistent();
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_EQ(grid->GetRowSelect(persistent ? grid->RealRowIndex(r) : r), selected.contains(Id(r).toStdString()))
                << "row " << r;
        TControlList* list = grid->CellControls();
        for (int i = 0; i < list->Count(); ++i) {
            const TControlItem* ci = list->GetControl(i);
            if (!ci->FObject || ci->FY < 0 || grid->IsHiddenRow(ci->FY) || grid->IsHiddenColumn(ci->FX)) continue;
            const auto& [record, head] = placed.at(ci->FObject);
            EXPECT_EQ(RecordAt(ci->FY), record.toStdString());
            EXPECT_EQ(HeadAt(ci->FX), head.toStdString());
            const int row = grid->DisplRowIndex(ci->FY), col = grid->DisplColIndex(ci->FX);
            EXPECT_EQ(grid->GetCellControls(col, row), ci->FObject) << record.toStdString();
            if (ci->FObject->Visible()) {
                const TRect cell = grid->CellRect(col, row);
                EXPECT_EQ(ci->FObject->Left(), cell.Left - 1) << record.toStdString();
                EXPECT_EQ(ci->FObject->Top(), cell.Top - 1) << record.toStdString();
            }
        }
    }
    void Filter(const char* Condition, int Col)
    {
        grid->Filter()->Clear();
        TFilterData* f = grid->Filter()->Add();
        f->SetColumn(Col);
        f->SetCondition(Condition);
        grid->SetFilterActive(true);
    }
};

struct StepCase {
    TZvStepKind Kind;
    const char* Name;
    std::function<void(StepTable&)> Step;
    bool RunKept = true;   // the run merged once still stands, with nothing hidden
    std::set<std::string> MayDrop = {};
    bool UndoBack = true;   // Undo after the step still gives r5 its x back
};

const std::vector<StepCase>& Steps()
{
    using K = TZvStepKind;
    static const std::vector<StepCase> steps = {
        {K::MoveRows, "drag a row above the run", [](StepTable& t) { t.grid->MoveRow(6, 2); }},
        {K::MoveRows, "drag a row into the run", [](StepTable& t) { t.grid->MoveRow(6, 3); }, false},
        {K::MoveRows, "drag the run's base away", [](StepTable& t) { t.grid->MoveRow(2, 6); }, false},
        {K::MoveRows, "drag a selected row", [](StepTable& t) { t.grid->MoveRow(3, 7); }, false},
        {K::MoveRows, "move a block above", [](StepTable& t) { t.grid->MoveRows(5, 1, 2); }},
        {K::MoveRows, "move a block down", [](StepTable& t) { t.grid->MoveRows(2, 6, 2); }},
        {K::SwapRows, "swap a run's row", [](StepTable& t) { t.grid->SwapRows(3, 7); }, false},
        {K::SwapRows, "swap rows below", [](StepTable& t) { t.grid->SwapRows(6, 7); }},
        {K::SortRows, "sort descending", [](StepTable& t) { t.grid->Sort(2, TSortDirection::sdDescending); }, false},
        {K::SortRows, "sort by a number", [](StepTable& t) { t.grid->Sort(4, TSortDirection::sdAscending); }, false},
        {K::InsertRows, "insert above", [](StepTable& t) { t.grid->InsertRows(1, 2, true); }},
        {K::InsertRows, "insert into the run", [](StepTable& t) { t.grid->InsertRows(3, 1, true); }, false},
        {K::InsertRows, "insert between the selected", [](StepTable& t) { t.grid->InsertRows(4, 2, true); }},
        {K::RemoveRows, "remove above", [](StepTable& t) { t.grid->RemoveRows(1, 1); }},
        {K::RemoveRows, "remove the base", [](StepTable& t) { t.grid->RemoveRows(2, 1); }, false},
        {K::RemoveRows, "remove a selected row", [](StepTable& t) { t.grid->RemoveRows(3, 1); }, false},
        {K::RemoveRows, "remove internally", [](StepTable& t) { t.grid->RemoveRowsInternal(4, 2); }},
        {K::RemoveRows, "remove duplicates of letters", [](StepTable& t) { t.grid->RemoveDuplicates(3, false); },
         false},
        // r6 is the first row of the letters' run c c: it goes, r7 stays and reads its own letter.
        {K::RemoveRows, "remove a listed run's first row as a duplicate",
         [](StepTable& t) {
             if (const int r6 = t.RowOf("r6"); r6 > 0) t.grid->SetCells(2, r6, "x1");
             t.grid->RemoveDuplicates(2, false);
         }},
        {K::HideRows, "hide a row above", [](StepTable& t) { t.grid->HideRow(1); }},
        {K::HideRows, "hide a selected row", [](StepTable& t) { t.grid->HideRow(3); }, false},
        {K::HideRows, "hide rows between", [](StepTable& t) { t.grid->HideRowsEx(4, 5); }},
        {K::HideRows, "collapse a node above",
         [](StepTable& t) {
             t.grid->AddNode(1, 1);
             t.grid->ContractNode(1);
         }},
        {K::ShowRows, "hide and show above",
         [](StepTable& t) {
             t.grid->HideRow(1);
             t.grid->UnHideRow(1);
         }},
        {K::ShowRows, "show every row", [](StepTable& t) { t.grid->UnHideRowsAll(); }},
        {K::ShowRows, "collapse and expand a node above",
         [](StepTable& t) {
             t.grid->AddNode(1, 1);
             t.grid->ContractNode(1);
             t.grid->ExpandNode(1);
         }},
        {K::ContractNodes, "contract every node",
         [](StepTable& t) {
             t.grid->AddNode(1, 1);
             t.grid->AddNode(8, 2);
             t.grid->ContractAll();
         },
         false},
        {K::FilterRows, "filter",
         [](StepTable& t) { t.Filter("!a*", 3); }, false},
        // A selection kept by display row leaves the records the filter hid.
        {K::UnfilterRows, "filter and clear",
         [](StepTable& t) {
             t.Filter("b*", 3);
             t.grid->SetFilterActive(false);
         },
         false, {"row selection", "selected cells"}},
        {K::InsertCols, "insert a column", [](StepTable& t) { t.grid->InsertCols(2, 1); }},
        {K::RemoveCols, "remove a column", [](StepTable& t) { t.grid->RemoveCols(2, 1); }},
        {K::SwapCols, "swap columns", [](StepTable& t) { t.grid->SwapColumns(1, 3); }},
        {K::MoveCols, "move a column", [](StepTable& t) { t.grid->MoveColumn(3, 1); }},
        {K::MoveCols, "move a column after", [](StepTable& t) { t.grid->MoveColumn(1, 3); }},
        // The joined cells are new texts: the undo items of the cells replaced go.
        {K::JoinCols, "join two columns", [](StepTable& t) { t.grid->MergeCols(2, 4, "-"); }, true, {"undo items"},
         false},
    };
    return steps;
}

TEST_F(StepTable, EveryKindOfStepHasAnOperation)
{
    for (int k = 0; k < int(TZvStepKind::Count); ++k)
        EXPECT_TRUE(std::any_of(Steps().begin(), Steps().end(), [&](const StepCase& s) { return int(s.Kind) == k; }))
            << "no operation of step kind " << k;
}

TEST_F(StepTable, EveryStepCarriesEveryFollower)
{
    enum class Beside { Nothing, Filter, HiddenRow };
    for (const bool persistent : {false, true})
        for (const Beside beside : {Beside::Nothing, Beside::Filter, Beside::HiddenRow})
            for (const StepCase& k : Steps()) {
                SCOPED_TRACE(std::string(k.Name) +
                             (beside == Beside::Filter      ? " under a filter"
                              : beside == Beside::HiddenRow ? " beside a hidden row"
                                                            : "") +
                             (persistent ? ", the selection by real row" : ", the selection by display row"));
                Build(persistent);
                if (beside == Beside::Filter) Filter("!c*", 3);
                else if (beside == Beside::HiddenRow) grid->HideRow(4);
                const TView before = View();
                ASSERT_FALSE(before.at("row selection").empty());
                ASSERT_FALSE(before.at("selected cells").empty());
                k.Step(*this);
                std::set<std::string> mayDrop = k.MayDrop;
                if (!k.RunKept || beside != Beside::Nothing) mayDrop.insert("runs merged once");
                ExpectFollowed(before, mayDrop, ChangesOnlyWhatShows(k.Kind));
                ExpectShown(View());
                if (HasFatalFailure()) return;
                if (!k.UndoBack) continue;

                // Undo gives r5 its x back, wherever the step took it, and touches nothing else.
                ASSERT_NO_THROW(undo->Undo());
                if (beside == Beside::Filter) grid->SetFilterActive(false);
                grid->UnHideRowsAll();
                const int x = StoredCol("x");
                for (int r = 1; r < grid->TotalRowCount(); ++r)
                    for (int c = 0; c < grid->AllColCount(); ++c)
                        EXPECT_NE(grid->GetGridCellsEx(c, r), String("P5")) << "the paste is undone";
                for (int r = 1; r < grid->RowCount() && x >= 0; ++r)
                    if (const String id = Id(r); id.startsWith('r')) {
                        EXPECT_EQ(grid->GetGridCellsEx(x, grid->RealRowIndex(r)), "x" + id.mid(1)) << "row " << r;
                    }
            }
}

// Seeded random steps, each with places of its own, beside a plain model of
// the records (in real order, hidden ones among them) and the shown columns;
// after each step the grid shows what the model says and every follower
// holds what it held, by record.
struct StepModel {
    std::vector<String> all;   // the id of each record below the header in real order
    std::set<String> hidden;   // the records hidden, by a filter or by hand
    bool filtered = false;
    std::vector<String> heads;   // the header of each shown column, the id column first

    std::vector<String> Shown() const
    {
        std::vector<String> out;
        for (const String& record : all)
            if (!hidden.contains(record)) out.push_back(record);
        return out;
    }
    // The shown records in a new order, the hidden ones staying on their real rows.
    void SetShown(const std::vector<String>& Order)
    {
        auto next = Order.begin();
        for (String& record : all)
            if (!hidden.contains(record)) record = *next++;
    }
    int RealOf(const String& Record) const
    {
        const auto at = std::find(all.begin(), all.end(), Record);
        return at == all.end() ? -1 : int(at - all.begin()) + 1;
    }
    int ColOf(const String& Head) const
    {
        const auto at = std::find(heads.begin(), heads.end(), Head);
        return at == heads.end() ? -1 : int(at - heads.begin());
    }
};

TEST_F(StepTable, EveryFollowerFollowsThroughRandomSteps)
{
    for (quint32 seed = 1; seed <= 20; ++seed) {
        Build(seed % 2 == 0);
        StepModel model;
        for (int r = 1; r < grid->RowCount(); ++r) model.all.push_back(Id(r));
        for (int c = 0; c < grid->ColCount(); ++c) model.heads.push_back(grid->Cells(c, 0));
        QRandomGenerator random(seed);
        const auto any = [&](int From, int To) { return From + int(random.bounded(To - From + 1)); };
        int columnsMade = 0;
        for (int step = 0; step < 60; ++step) {
            std::vector<String> shown = model.Shown();
            const int rows = int(shown.size());
            const int cols = int(model.heads.size());
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
            const TView before = View();
            const quint32 kind = random.bounded(13);
            // Hiding, showing and the filter move no record (see ChangesOnlyWhatShows).
            const bool byPlace = kind >= 9 && kind <= 11;
            switch (kind) {
            case 0: {
                const int at = any(1, rows + 1);
                what += "InsertRows " + std::to_string(at);
                // Hidden rows at the insertion point stay below the new one.
                const int realAt = at <= rows ? model.RealOf(shown[std::size_t(at - 1)]) : int(model.all.size()) + 1;
                grid->InsertRows(at, 1, true);
                model.all.insert(model.all.begin() + (realAt - 1), NewRecord(at));
                break;
            }
            case 1: {
                if (rows <= 3) continue;
                const int at = any(1, rows);
                what += "RemoveRows " + std::to_string(at);
                grid->RemoveRows(at, 1);
                model.all.erase(model.all.begin() + (model.RealOf(shown[std::size_t(at - 1)]) - 1));
                break;
            }
            case 2: {
                const int from = any(1, rows), to = any(1, rows);
                what += "MoveRow " + std::to_string(from) + " " + std::to_string(to);
                grid->MoveRow(from, to);
                const String moved = shown[std::size_t(from - 1)];
                shown.erase(shown.begin() + (from - 1));
                shown.insert(shown.begin() + (to - 1), moved);
                model.SetShown(shown);
                break;
            }
            case 3: {
                const int a = any(1, rows), b = any(1, rows);
                what += "SwapRows " + std::to_string(a) + " " + std::to_string(b);
                grid->SwapRows(a, b);
                std::swap(shown[std::size_t(a - 1)], shown[std::size_t(b - 1)]);
                model.SetShown(shown);
                break;
            }
            case 4: {
                what += "sort";
                const int col = model.ColOf("a");
                if (col < 0) continue;
                grid->SortByColumn(col);
                // The model is read back: the sort's order is the grid's own; the followers' places are not.
                for (int r = 1; r < grid->RowCount(); ++r) shown[std::size_t(r - 1)] = grid->Cells(0, r);
                model.SetShown(shown);
                break;
            }
            case 5: {
                const int from = any(1, cols - 1), to = any(1, cols - 1);
                what += "MoveColumn " + std::to_string(from) + " " + std::to_string(to);
                grid->MoveColumn(from, to);
                const String moved = model.heads[std::size_t(from)];
                model.heads.erase(model.heads.begin() + from);
                model.heads.insert(model.heads.begin() + to, moved);
                break;
            }
            case 6: {
                const int a = any(1, cols - 1), b = any(1, cols - 1);
                what += "SwapColumns " + std::to_string(a) + " " + std::to_string(b);
                grid->SwapColumns(a, b);
                std::swap(model.heads[std::size_t(a)], model.heads[std::size_t(b)]);
                break;
            }
            case 7: {
                const int at = any(1, cols);
                what += "InsertCols " + std::to_string(at);
                grid->InsertCols(at, 1);
                const String head = QStringLiteral("k%1").arg(++columnsMade);
                grid->SetCells(at, 0, head);
                model.heads.insert(model.heads.begin() + at, head);
                break;
            }
            case 8: {
                if (cols <= 3) continue;
                const int at = any(1, cols - 1);
                what += "RemoveCols " + std::to_string(at);
                grid->RemoveCols(at, 1);
                model.heads.erase(model.heads.begin() + at);
                break;
            }
            case 9: {
                if (rows <= 3) continue;
                const String record = shown[std::size_t(any(1, rows) - 1)];
                what += "HideRow " + record.toStdString();
                grid->HideRow(model.RealOf(record));
                model.hidden.insert(record);
                break;
            }
            case 10: {
                if (model.hidden.empty()) continue;
                auto at = model.hidden.begin();
                std::advance(at, any(0, int(model.hidden.size()) - 1));
                const String record = *at;
                what += "UnHideRow " + record.toStdString();
                grid->UnHideRow(model.RealOf(record));
                model.hidden.erase(record);
                break;
            }
            case 11: {
                // The records whose id starts "r1" go, while another stays shown.
                const auto kept = [](const String& record) { return !record.startsWith("r1"); };
                if (model.filtered) {
                    what += "filter off";
                    grid->SetFilterActive(false);
                    // The filter's level takes back every row hidden beside it.
                    model.hidden.clear();
                    model.filtered = false;
                    break;
                }
                if (std::count_if(shown.begin(), shown.end(), kept) < 2) continue;
                what += "filter on";
                Filter("!r1*", 0);
                for (const String& record : shown)
                    if (!kept(record)) model.hidden.insert(record);
                model.filtered = true;
                break;
            }
            case 12: {
                const int from = any(1, rows), to = any(1, rows), count = any(1, 3);
                what += "MoveRows " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(count);
                grid->MoveRows(from, to, count);
                if (from == to) break;
                // The block leaves and goes in again at `to` of what is left.
                const int n = std::min(count, rows - from + 1);
                int at = from + n < to ? to - n : to;
                at = std::min(at, rows - n + 1);
                const std::vector<String> block(shown.begin() + (from - 1), shown.begin() + (from - 1 + n));
                shown.erase(shown.begin() + (from - 1), shown.begin() + (from - 1 + n));
                shown.insert(shown.begin() + (at - 1), block.begin(), block.end());
                model.SetShown(shown);
                break;
            }
            }
            SCOPED_TRACE(what);
            shown = model.Shown();
            ASSERT_EQ(grid->RowCount(), int(shown.size()) + 1);
            ASSERT_EQ(grid->TotalRowCount(), int(model.all.size()) + 1);
            ASSERT_EQ(grid->ColCount(), int(model.heads.size()));
            for (int r = 1; r < grid->RowCount(); ++r) ASSERT_EQ(Id(r), shown[std::size_t(r - 1)]) << "row " << r;
            for (int real = 1; real <= int(model.all.size()); ++real) {
                const String& record = model.all[std::size_t(real - 1)];
                ASSERT_EQ(grid->GetGridCellsEx(0, real), record) << "real row " << real;
                ASSERT_EQ(grid->IsHiddenRow(real), model.hidden.contains(record)) << record.toStdString();
            }
            for (int c = 0; c < grid->ColCount(); ++c) ASSERT_EQ(grid->Cells(c, 0), model.heads[std::size_t(c)]) << "col " << c;
            // A sort carries the selection here: the fixture asks it to.
            ExpectFollowed(before, {"runs merged once"}, byPlace);
            ExpectShown(View());
            if (HasFatalFailure()) return;
        }
    }
}

// A sort leaves the row selection by place unless it is asked to carry it.
TEST_F(StepTable, ASortLeavesTheRowSelectionByPlaceUnlessAsked)
{
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "by real row" : "by display row");
        Build(persistent);
        grid->Navigation()->SetMoveRowOnSort(false);
        grid->Sort(4, TSortDirection::sdAscending);
        for (int r = 1; r < grid->RowCount(); ++r)
            EXPECT_EQ(grid->GetRowSelect(persistent ? grid->RealRowIndex(r) : r), r == 3 || r == 6) << "row " << r;
    }
}

// The rows removed as selected after rows came in above them are the ones selected.
TEST_F(StepTable, RemovingTheSelectedRowsAfterAnInsertRemovesThem)
{
    for (const bool persistent : {false, true}) {
        SCOPED_TRACE(persistent ? "by real row" : "by display row");
        Build(persistent);
        grid->InsertRows(1, 2, true);
        grid->RemoveSelectedRows();
        std::vector<String> left;
        for (int r = 1; r < grid->RowCount(); ++r) left.push_back(Id(r));
        EXPECT_EQ(left, (std::vector<String>{"", "", "r1", "r2", "r4", "r5", "r7", "r8", "r9", "r10"}));
    }
}

// Rows above a selection hide and show: a selection kept by real row stays on
// its records; one kept by display row (rows or cells) stays on its places,
// as the grid shows them, which is what keeping it by display row means.
TEST_F(StepTable, HidingAndShowingKeepASelectionWhereItIsKept)
{
    enum class Mode { RowsByDisplayRow, RowsByRealRow, Cells };
    for (const Mode mode : {Mode::RowsByDisplayRow, Mode::RowsByRealRow, Mode::Cells}) {
        SCOPED_TRACE(mode == Mode::Cells ? "cells" : mode == Mode::RowsByRealRow ? "rows by real row" : "rows by display row");
        const bool persistent = mode == Mode::RowsByRealRow;
        Build(persistent);
        if (mode == Mode::Cells) grid->MouseActions()->SetDisjunctCellSelect(true);
        // Records by real row, places by display row.
        const auto selected = [&] {
            std::vector<std::string> out;
            if (mode == Mode::Cells) {
                for (int i = 0; i < grid->SelectedCellsCount(); ++i) {
                    const TGridCoord c = grid->SelectedCell(i);
                    out.push_back(std::to_string(c.Y) + "/" + grid->Cells(c.X, 0).toStdString());
                }
                return out;
            }
            for (int r = 1; r < grid->RowCount(); ++r)
                if (grid->GetRowSelect(persistent ? grid->RealRowIndex(r) : r))
                    out.push_back(persistent ? Id(r).toStdString() : std::to_string(r));
            return out;
        };
        const std::vector<std::string> want = selected();
        ASSERT_FALSE(want.empty());
        grid->HideRow(1);
        EXPECT_EQ(selected(), want) << "a row above hidden";
        grid->UnHideRow(1);
        EXPECT_EQ(selected(), want) << "shown again";
        Filter("!a*", 3);
        EXPECT_EQ(selected(), want) << "filtered";
        grid->SetFilterActive(false);
        EXPECT_EQ(selected(), want) << "the filter off";
        grid->AddNode(1, 2);
        grid->ContractNode(1);
        EXPECT_EQ(selected(), want) << "a node above contracted";
        grid->ExpandNode(1);
        EXPECT_EQ(selected(), want) << "expanded";
    }
}

// Rows inserted without asking the controls to move leave them at the real rows they named.
TEST_F(StepTable, RowsInsertedWithoutTheControlsLeaveThemInPlace)
{
    Build(false);
    TControlList* list = grid->CellControls();
    std::vector<std::pair<int, int>> before;
    for (int i = 0; i < list->Count(); ++i) before.emplace_back(list->GetControl(i)->FX, list->GetControl(i)->FY);
    grid->InsertRows(1, 2, false);
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_EQ(std::pair(list->GetControl(i)->FX, list->GetControl(i)->FY), before[std::size_t(i)]);
    grid->InsertRows(1, 2, true);
    for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->GetControl(i)->FY, before[std::size_t(i)].second + 2);
}

}   // namespace

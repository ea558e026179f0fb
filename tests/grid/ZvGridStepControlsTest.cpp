// Cell controls follow the record and the column they were put on, and a
// record's modified mark, enabled flag and height its record, through every
// row and column step, hiding, showing and filtering among them: a plain
// model of records and columns beside the grid under seeded random steps,
// every follower checked after each step.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/ExtCtrls.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fixture that keeps a plain model of records, hidden records, column heads, placed controls and
// row marks beside the grid. Build resets the grid and the model together, each step case changes
// both, and Check compares them, so the model must be updated for every grid step or Check fails.
struct StepControls : GridOnForm<> {
    std::vector<String> all;      // the id of each record below the header in real order, hidden ones among them
    std::set<String> hidden;      // the records hidden, by a filter or by hand
    // True while the test's own filter is on; step case 11 toggles it and reads it to decide
    // between turning the filter on and off.
    bool filtered = false;
    std::vector<String> heads;    // the header of each shown column, the id column first
    // A placed control with the record and head it was put on; Check looks up the control's
    // current place from these two names, not from stored coordinates.
    struct TPut {
        TControl* Control;
        String Record;
        String Head;
    };
    std::vector<TPut> controls;
    std::set<String> modified;                // the records marked modified
    std::set<String> disabled;                // the records disabled
    std::map<String, int> heights;            // the records given a height of their own
    // Count of ids handed out; NewRecord raises it before use, so ids stay unique and are not
    // reused after a record is removed.
    int made = 0;

    // Resets the model and rebuilds the grid; it must run before each seed's steps because the
    // model assumes the state it sets up here.
    void Build()
    {
        all.clear();
        hidden.clear();
        filtered = false;
        controls.clear();
        made = 0;
        ShowGrid(600, 500);
        heads = {"id", "a", "b", "c"};
        grid->SetColCount(int(heads.size()));
        // One header row and ten records, r1 to r10.
        grid->SetRowCount(11);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        for (int c = 0; c < int(heads.size()); ++c) grid->SetCells(c, 0, heads[std::size_t(c)]);
        // Records are made top to bottom with nothing hidden, so at this point each record's real
        // row equals its display row.
        for (int r = 1; r < grid->RowCount(); ++r) all.push_back(NewRecord(r));
        // Put places controls by RowOf, which reads the model, so the records must be in `all`
        // first.
        for (const auto& [record, head] : {std::pair{"r2", "b"}, {"r5", "c"}, {"r8", "a"}, {"r9", "b"}}) Put(record, head);
        grid->ShowModified()->SetEnabled(true);
        modified = {"r1", "r4", "r5", "r10"};
        // Modified and enabled marks are set by real row (RealOf) and heights below by display row
        // (RowOf); the two agree here only because nothing is hidden yet.
        for (const String& record : modified) grid->SetRowModified(RealOf(record), true);
        disabled = {"r3", "r5", "r7"};
        for (const String& record : disabled) grid->SetRowEnabled(RealOf(record), false);
        heights = {{"r4", 31}, {"r6", 17}, {"r10", 40}};
        for (const auto& [record, height] : heights) grid->SetRowHeights(RowOf(record), height);
    }
    String NewRecord(int Row)
    {
        // The eleventh record made gets the id "r11".
        const String id = QStringLiteral("r%1").arg(++made);
        grid->SetCells(0, Row, id);
        // A number to sort by, in an order of its own.
        grid->SetCells(1, Row, QString::number((made * 7) % 11));
        return id;
    }
    // The shown records in real order; a record's position plus one is its display row.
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
    // 1-based real row, because row 0 is the header; -1 once the record is removed, which Forget
    // relies on.
    int RealOf(const String& Record) const
    {
        const auto at = std::find(all.begin(), all.end(), Record);
        return at == all.end() ? -1 : int(at - all.begin()) + 1;
    }
    // Display row, or -1 if the record is hidden or removed.
    int RowOf(const String& Record) const
    {
        const std::vector<String> shown = Shown();
        const auto at = std::find(shown.begin(), shown.end(), Record);
        return at == shown.end() ? -1 : int(at - shown.begin()) + 1;
    }
    // Display column, 0 being the id column; -1 after the column is removed.
    int ColOf(const String& Head) const
    {
        const auto at = std::find(heads.begin(), heads.end(), Head);
        return at == heads.end() ? -1 : int(at - heads.begin());
    }
    void Put(const String& Record, const String& Head)
    {
        // The panel is parented to the form and placed at the record's current display row and the
        // head's current display column.
        auto* panel = new TPanel(form.get());
        grid->SetCellControls(ColOf(Head), RowOf(Record), panel);
        controls.push_back({panel, Record, Head});
    }
    // Steps that take a record or a column take its controls and marks.
    void Forget()
    {
        std::erase_if(controls, [&](const TPut& p) { return RealOf(p.Record) < 0 || ColOf(p.Head) < 0; });
        for (std::set<String>* marks : {&modified, &disabled})
            std::erase_if(*marks, [&](const String& record) { return RealOf(record) < 0; });
        std::erase_if(heights, [&](const auto& h) { return RealOf(h.first) < 0; });
    }

    // The structural checks use ASSERT so that a mismatch in rows, ids or heads stops before the
    // follower checks read through a wrong mapping.
    void Check(const std::string& What)
    {
        SCOPED_TRACE(What);
        const std::vector<String> shown = Shown();
        // RowCount counts the header plus shown records, and TotalRowCount the header plus every
        // record, hidden ones included.
        ASSERT_EQ(grid->RowCount(), int(shown.size()) + 1);
        ASSERT_EQ(grid->TotalRowCount(), int(all.size()) + 1);
        ASSERT_EQ(grid->ColCount(), int(heads.size()));
        for (int r = 1; r < grid->RowCount(); ++r) ASSERT_EQ(grid->Cells(0, r), shown[std::size_t(r - 1)]) << "row " << r;
        for (int real = 1; real <= int(all.size()); ++real) {
            const String& record = all[std::size_t(real - 1)];
            // GetGridCellsEx reads by real row, so it checks `all` directly, including hidden
            // records.
            ASSERT_EQ(grid->GetGridCellsEx(0, real), record) << "real row " << real;
            ASSERT_EQ(grid->IsHiddenRow(real), hidden.contains(record)) << record.toStdString();
            EXPECT_EQ(grid->GetRowModified(real), modified.contains(record)) << "modified mark of " << record.toStdString();
            EXPECT_EQ(grid->GetRowEnabled(real), !disabled.contains(record)) << "enabled flag of " << record.toStdString();
        }
        for (int r = 1; r < grid->RowCount(); ++r) {
            const String& record = shown[std::size_t(r - 1)];
            // The enabled flag read by display row must agree with the flag of the record shown
            // there.
            EXPECT_EQ(grid->GetShownRowEnabled(r), !disabled.contains(record)) << "row " << r;
            const auto height = heights.find(record);
            // A record without a height of its own must show the default height.
            EXPECT_EQ(grid->RowHeights(r), height == heights.end() ? grid->DefaultRowHeight() : height->second)
                << "height of " << record.toStdString();
        }
        for (int c = 0; c < grid->ColCount(); ++c) ASSERT_EQ(grid->Cells(c, 0), heads[std::size_t(c)]) << "col " << c;
        EXPECT_EQ(grid->ModifiedRowCount(), int(modified.size()));
        TControlList* list = grid->CellControls();
        // Forget keeps `controls` in step with the grid's list, so the counts must match.
        ASSERT_EQ(list->Count(), int(controls.size()));
        for (const TPut& p : controls) {
            const int row = RowOf(p.Record), col = ColOf(p.Head);
            // The list keys each entry by real column and real row, so a hidden record's control
            // is still found here.
            const int at = list->ControlIndex(grid->RealColIndex(col), RealOf(p.Record));
            ASSERT_GE(at, 0) << "the list keeps " << p.Record.toStdString() << "/" << p.Head.toStdString() << " where it is";
            EXPECT_EQ(list->GetControl(at)->FObject, p.Control);
            // A hidden record has no display cell, so only its list entry is checked.
            if (row < 0) continue;
            EXPECT_EQ(grid->GetCellControls(col, row), p.Control) << p.Record.toStdString() << "/" << p.Head.toStdString();
            if (p.Control->Visible()) {
                const TRect cell = grid->CellRect(col, row);
                // A visible control sits one pixel left of and above its CellRect.
                EXPECT_EQ(p.Control->Left(), cell.Left - 1) << p.Record.toStdString() << "/" << p.Head.toStdString();
                EXPECT_EQ(p.Control->Top(), cell.Top - 1) << p.Record.toStdString() << "/" << p.Head.toStdString();
            }
        }
    }
};

TEST_F(StepControls, EachControlAndMarkFollowsItsRecordThroughRandomSteps)
{
    // Each seed rebuilds from scratch, and `what` names the seed and step of any failure.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        Build();
        QRandomGenerator random(seed);
        // Inclusive on both ends; any(1, 3) gives 1, 2 or 3.
        const auto any = [&](int From, int To) { return From + int(random.bounded(To - From + 1)); };
        int columnsMade = 0;
        for (int step = 0; step < 60; ++step) {
            std::vector<String> shown = Shown();
            const int rows = int(shown.size());
            const int cols = int(heads.size());
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
            // Thirteen step kinds, each equally likely. A `continue` below skips both the step and
            // the Check for that step number.
            switch (random.bounded(13)) {
            case 0: {
                // at = rows + 1 appends after the last shown row.
                const int at = any(1, rows + 1);
                what += "InsertRows " + std::to_string(at);
                // Hidden rows at the insertion point stay below the new one.
                const int realAt = at <= rows ? RealOf(shown[std::size_t(at - 1)]) : int(all.size()) + 1;
                grid->InsertRows(at, 1, true);
                // NewRecord writes the id into the display row the grid has just inserted.
                all.insert(all.begin() + (realAt - 1), NewRecord(at));
                break;
            }
            case 1: {
                // At least three shown rows are kept, so the row and move steps always have room.
                if (rows <= 3) continue;
                const int at = any(1, rows);
                what += "RemoveRows " + std::to_string(at);
                grid->RemoveRows(at, 1);
                // The record removed is the one shown at `at`, found through its real row.
                all.erase(all.begin() + (RealOf(shown[std::size_t(at - 1)]) - 1));
                Forget();
                break;
            }
            case 2: {
                const int from = any(1, rows), to = any(1, rows);
                what += "MoveRow " + std::to_string(from) + " " + std::to_string(to);
                grid->MoveRow(from, to);
                const String moved = shown[std::size_t(from - 1)];
                // MoveRow 2 to 4 on {a,b,c,d,e} gives {a,c,d,b,e}.
                shown.erase(shown.begin() + (from - 1));
                shown.insert(shown.begin() + (to - 1), moved);
                SetShown(shown);
                break;
            }
            case 3: {
                const int a = any(1, rows), b = any(1, rows);
                what += "SwapRows " + std::to_string(a) + " " + std::to_string(b);
                grid->SwapRows(a, b);
                std::swap(shown[std::size_t(a - 1)], shown[std::size_t(b - 1)]);
                SetShown(shown);
                break;
            }
            case 4: {
                what += "sort";
                const int col = ColOf("a");
                // The sort is skipped once column "a" has been removed.
                if (col < 0) continue;
                grid->SortByColumn(col);
                // The model is read back: the sort's order is the grid's own; the followers' places are not.
                for (int r = 1; r < grid->RowCount(); ++r) shown[std::size_t(r - 1)] = grid->Cells(0, r);
                SetShown(shown);
                break;
            }
            case 5: {
                // Column indexes start at 1, so the fixed id column 0 never moves.
                const int from = any(1, cols - 1), to = any(1, cols - 1);
                what += "MoveColumn " + std::to_string(from) + " " + std::to_string(to);
                grid->MoveColumn(from, to);
                const String moved = heads[std::size_t(from)];
                heads.erase(heads.begin() + from);
                heads.insert(heads.begin() + to, moved);
                break;
            }
            case 6: {
                const int a = any(1, cols - 1), b = any(1, cols - 1);
                what += "SwapColumns " + std::to_string(a) + " " + std::to_string(b);
                grid->SwapColumns(a, b);
                std::swap(heads[std::size_t(a)], heads[std::size_t(b)]);
                break;
            }
            case 7: {
                // at = cols appends a column after the last one.
                const int at = any(1, cols);
                what += "InsertCols " + std::to_string(at);
                grid->InsertCols(at, 1);
                // Heads k1, k2 and so on are unique within a seed, so ColOf finds each one.
                const String head = QStringLiteral("k%1").arg(++columnsMade);
                grid->SetCells(at, 0, head);
                heads.insert(heads.begin() + at, head);
                break;
            }
            case 8: {
                // At least three columns are kept, and column 0 is never removed.
                if (cols <= 3) continue;
                const int at = any(1, cols - 1);
                what += "RemoveCols " + std::to_string(at);
                grid->RemoveCols(at, 1);
                heads.erase(heads.begin() + at);
                Forget();
                break;
            }
            case 9: {
                if (rows <= 3) continue;
                const String record = shown[std::size_t(any(1, rows) - 1)];
                what += "HideRow " + record.toStdString();
                // HideRow takes the real row, not the display row.
                grid->HideRow(RealOf(record));
                hidden.insert(record);
                break;
            }
            case 10: {
                if (hidden.empty()) continue;
                auto at = hidden.begin();
                // Picks by position in the set, whose order is string order.
                std::advance(at, any(0, int(hidden.size()) - 1));
                const String record = *at;
                what += "UnHideRow " + record.toStdString();
                grid->UnHideRow(RealOf(record));
                hidden.erase(record);
                break;
            }
            case 11: {
                // The records whose id starts "r1" go, while another stays shown.
                const auto kept = [](const String& record) { return !record.startsWith("r1"); };
                if (filtered) {
                    what += "filter off";
                    grid->SetFilterActive(false);
                    // The filter's level takes back every row hidden beside it.
                    hidden.clear();
                    filtered = false;
                    break;
                }
                // With fewer than two kept shown records the filter step is skipped.
                if (std::count_if(shown.begin(), shown.end(), kept) < 2) continue;
                what += "filter on";
                // Clearing first leaves a single condition, whichever filter was set before.
                grid->Filter()->Clear();
                TFilterData* f = grid->Filter()->Add();
                f->SetColumn(0);
                f->SetCondition("!r1*");
                grid->SetFilterActive(true);
                for (const String& record : shown)
                    if (!kept(record)) hidden.insert(record);
                filtered = true;
                break;
            }
            case 12: {
                const int from = any(1, rows), to = any(1, rows), count = any(1, 3);
                what += "MoveRows " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(count);
                grid->MoveRows(from, to, count);
                // A move onto itself leaves the model as it is, and the grid must match it.
                if (from == to) break;
                // The block leaves and goes in again at `to` of what is left.
                const int n = std::min(count, rows - from + 1);
                int at = from + n < to ? to - n : to;
                at = std::min(at, rows - n + 1);
                const std::vector<String> block(shown.begin() + (from - 1), shown.begin() + (from - 1 + n));
                shown.erase(shown.begin() + (from - 1), shown.begin() + (from - 1 + n));
                shown.insert(shown.begin() + (at - 1), block.begin(), block.end());
                SetShown(shown);
                break;
            }
            }
            Check(what);
            // Stops at the first structural mismatch so that later steps do not pile up failures
            // from it.
            if (HasFatalFailure()) return;
        }
    }
}

// Rows inserted without asking the controls to move leave them at the real rows they named.
TEST_F(StepControls, RowsInsertedWithoutTheControlsLeaveThemInPlace)
{
    Build();
    TControlList* list = grid->CellControls();
    std::vector<std::pair<int, int>> before;
    // FX and FY are the stored column and real row of each list entry.
    for (int i = 0; i < list->Count(); ++i) before.emplace_back(list->GetControl(i)->FX, list->GetControl(i)->FY);
    grid->InsertRows(1, 2, false);
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_EQ(std::pair(list->GetControl(i)->FX, list->GetControl(i)->FY), before[std::size_t(i)]);
    grid->InsertRows(1, 2, true);
    // Every control is at or below row 1, so each one moves down by the two rows inserted.
    for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->GetControl(i)->FY, before[std::size_t(i)].second + 2);
}

}   // namespace

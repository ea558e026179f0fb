// The disjunct row selection follows its records through the row steps, kept
// by real row or by display row, with the order its rows were picked; a sort
// carries it only with MoveRowOnSort and otherwise leaves it by place.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture for the row selection tests. `persistent` chooses how a pick is recorded: by the real
// row behind a display row (`RealRowIndex`) or by the display row itself. `Build` reads it, so it
// must be set before each `Build`. Column 1 names each record "r1".."r8" so a row can be followed
// wherever it moves. Column 2 holds (r*5)%8 as a sort key: r1..r8 get 5,2,7,4,1,6,3,0, all
// different.
struct RowSelectStep : GridOnForm<> {
    bool persistent = false;

    void Build()
    {
        form = std::make_unique<TForm>(nullptr);
        PlaceGrid(400, 300);
        grid->SetColCount(3);
        grid->SetRowCount(9);
        grid->SetFixedRows(1);
        for (int r = 1; r < 9; ++r) {
            grid->SetCells(1, r, QStringLiteral("r%1").arg(r));
            grid->SetCells(2, r, QString::number((r * 5) % 8));
        }
        // Persistence is chosen before any row is picked, so both picks are recorded under the
        // chosen keying.
        grid->MouseActions()->SetDisjunctRowSelect(true);
        grid->MouseActions()->SetRowSelectPersistent(persistent);
        // Row 6 is picked before row 3. The expected pick order r6, r3 in the tests rests on this.
        grid->SetRowSelect(6, true);
        grid->SetRowSelect(3, true);
    }
    String Record(int Row) { return grid->Cells(1, Row); }
    // Translates a display row into the index that `GetRowSelect` and `SelectedRow` are keyed by
    // in the current mode.
    int Key(int Row) { return persistent ? grid->RealRowIndex(Row) : Row; }
    std::set<String> Selected()
    {
        std::set<String> out;
        // Starts at 1, past the single fixed row.
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->GetRowSelect(Key(r))) out.insert(Record(r));
        return out;
    }
    // The records in the order they were picked.
    std::vector<String> Picked()
    {
        // Walks the selection list in its stored order and maps each entry back to the display row
        // with the same key. An entry that matches no row adds nothing, so the vector comes out
        // shorter.
        std::vector<String> out;
        for (int i = 0; i < grid->SelectedRowCount(); ++i)
            for (int r = 1; r < grid->RowCount(); ++r)
                if (Key(r) == grid->SelectedRow(i)) out.push_back(Record(r));
        return out;
    }
};

struct SelectCase {
    const char* Name;
    std::function<void(RowSelectStep&)> Step;
    // A case marked `PersistentOnly` runs only when the selection is kept by real row.
    std::set<String> After;   // empty: the records shown in rows 3 and 6 after the step (by place)
    bool PersistentOnly;
};

TEST_F(RowSelectStep, TheSelectionFollowsItsRecordsThroughEveryRowStep)
{
    const std::vector<SelectCase> cases = {
        {"insert above", [](RowSelectStep& t) { t.grid->InsertRows(1, 1, true); }, {"r3", "r6"}, false},
        {"insert between", [](RowSelectStep& t) { t.grid->InsertRows(4, 2, true); }, {"r3", "r6"}, false},
        {"remove above", [](RowSelectStep& t) { t.grid->RemoveRows(1, 1); }, {"r3", "r6"}, false},
        {"remove a selected row", [](RowSelectStep& t) { t.grid->RemoveRows(3, 1); }, {"r6"}, false},
        {"drag a row", [](RowSelectStep& t) { t.grid->MoveRow(3, 7); }, {"r3", "r6"}, false},
        {"move a block", [](RowSelectStep& t) { t.grid->MoveRows(2, 6, 2); }, {"r3", "r6"}, false},
        {"swap rows", [](RowSelectStep& t) { t.grid->SwapRows(3, 4); }, {"r3", "r6"}, false},
        {"a sort that moves the rows' selection", [](RowSelectStep& t) {
             t.grid->Navigation()->SetMoveRowOnSort(true);
             t.grid->Sort(2, TSortDirection::sdAscending);
         }, {"r3", "r6"}, false},
        {"a sort that leaves it by place", [](RowSelectStep& t) {
             t.grid->Navigation()->SetMoveRowOnSort(false);
             // Sorting ascending by column 2 gives r8,r5,r2,r7,r4,r1,r6,r3. Left by place, the
             // selection then covers rows 3 and 6, which show r2 and r1.
             t.grid->Sort(2, TSortDirection::sdAscending);
         }, {}, false},
        {"remove beside a hidden row", [](RowSelectStep& t) {
             t.grid->HideRow(2);
             t.grid->RemoveRows(1, 1);
             t.grid->UnHideRowsAll();
         }, {"r3", "r6"}, true},
    };
    for (const bool kept : {false, true}) {
        persistent = kept;
        for (const SelectCase& c : cases) {
            if (c.PersistentOnly && !kept) continue;
            SCOPED_TRACE(std::string(c.Name) + (kept ? ", persistent" : ""));
            Build();
            // `Build` runs again for each case, so no step sees an earlier case's grid.
            c.Step(*this);
            const std::set<String> want = c.After.empty() ? std::set<String>{Record(3), Record(6)} : c.After;
            EXPECT_EQ(Selected(), want);
            std::vector<String> picked;
            // The expected order mirrors `Build`'s picks, r6 then r3, filtered to the records
            // still wanted. For "remove a selected row" it is just {"r6"}.
            for (const char* record : {"r6", "r3"})
                if (want.contains(record)) picked.push_back(record);
            // Order is checked only when the case names its records. A by-place case can end with
            // its rows picked in either order.
            if (!c.After.empty()) {
                EXPECT_EQ(Picked(), picked) << "the order they were picked in";
            }
        }
    }
}

// The rows removed as selected after rows came in above them are the ones selected.
TEST_F(RowSelectStep, RemovingTheSelectedRowsAfterAnInsertRemovesThem)
{
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "persistent" : "by display row");
        persistent = kept;
        Build();
        // Two rows opening at 1 push r3 and r6 to display rows 5 and 8. `RemoveSelectedRows` must
        // remove those rows, not the rows now at 3 and 6. That leaves the two empty inserted rows
        // followed by r1,r2,r4,r5,r7,r8.
        grid->InsertRows(1, 2, true);
        grid->RemoveSelectedRows();
        std::vector<String> left;
        for (int r = 1; r < grid->RowCount(); ++r) left.push_back(Record(r));
        EXPECT_EQ(left, (std::vector<String>{"", "", "r1", "r2", "r4", "r5", "r7", "r8"}));
    }
}

}   // namespace

// Cell controls follow the record and the column they were put on, and a
// record's modified mark its record, through every row and column step: a
// plain model of records and columns beside the grid under seeded random
// steps, each control and mark checked after each step.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/ExtCtrls.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StepControls : GridOnForm<> {
    std::vector<String> records;   // the id of each shown row below the header, in order
    std::vector<String> heads;     // the header of each shown column, the id column first
    struct TPut {
        TControl* Control;
        String Record;
        String Head;
    };
    std::vector<TPut> controls;
    std::vector<String> modified;   // the records marked modified
    int made = 0;

    void Build()
    {
        ShowGrid(600, 500);
        heads = {"id", "a", "b", "c"};
        grid->SetColCount(int(heads.size()));
        grid->SetRowCount(11);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        for (int c = 0; c < int(heads.size()); ++c) grid->SetCells(c, 0, heads[std::size_t(c)]);
        for (int r = 1; r < grid->RowCount(); ++r) records.push_back(NewRecord(r));
        for (const auto& [record, head] : {std::pair{"r2", "b"}, {"r5", "c"}, {"r8", "a"}, {"r9", "b"}}) Put(record, head);
        grid->ShowModified()->SetEnabled(true);
        modified = {"r1", "r4", "r5", "r10"};
        for (const String& record : modified) grid->SetRowModified(RowOf(record), true);
    }
    String NewRecord(int Row)
    {
        const String id = QStringLiteral("r%1").arg(++made);
        grid->SetCells(0, Row, id);
        // A number to sort by, in an order of its own.
        grid->SetCells(1, Row, QString::number((made * 7) % 11));
        return id;
    }
    int RowOf(const String& Record) const
    {
        const auto at = std::find(records.begin(), records.end(), Record);
        return at == records.end() ? -1 : int(at - records.begin()) + 1;
    }
    int ColOf(const String& Head) const
    {
        const auto at = std::find(heads.begin(), heads.end(), Head);
        return at == heads.end() ? -1 : int(at - heads.begin());
    }
    void Put(const String& Record, const String& Head)
    {
        auto* panel = new TPanel(form.get());
        grid->SetCellControls(ColOf(Head), RowOf(Record), panel);
        controls.push_back({panel, Record, Head});
    }
    // Steps that take a record or a column take its controls.
    void Forget()
    {
        std::erase_if(controls, [&](const TPut& p) { return RowOf(p.Record) < 0 || ColOf(p.Head) < 0; });
        std::erase_if(modified, [&](const String& record) { return RowOf(record) < 0; });
    }

    void Check(const std::string& What)
    {
        SCOPED_TRACE(What);
        ASSERT_EQ(grid->RowCount(), int(records.size()) + 1);
        ASSERT_EQ(grid->ColCount(), int(heads.size()));
        for (int r = 1; r < grid->RowCount(); ++r) ASSERT_EQ(grid->Cells(0, r), records[std::size_t(r - 1)]) << "row " << r;
        for (int c = 0; c < grid->ColCount(); ++c) ASSERT_EQ(grid->Cells(c, 0), heads[std::size_t(c)]) << "col " << c;
        for (int r = 1; r < grid->RowCount(); ++r) {
            const String& record = records[std::size_t(r - 1)];
            EXPECT_EQ(grid->GetRowModified(grid->RealRowIndex(r)),
                      std::find(modified.begin(), modified.end(), record) != modified.end())
                << "modified mark of " << record.toStdString();
        }
        EXPECT_EQ(grid->ModifiedRowCount(), int(modified.size()));
        TControlList* list = grid->CellControls();
        ASSERT_EQ(list->Count(), int(controls.size()));
        for (const TPut& p : controls) {
            const int row = RowOf(p.Record), col = ColOf(p.Head);
            EXPECT_EQ(grid->GetCellControls(col, row), p.Control) << p.Record.toStdString() << "/" << p.Head.toStdString();
            const int at = list->ControlIndex(grid->RealColIndex(col), grid->RealRowIndex(row));
            ASSERT_GE(at, 0) << "the list keeps " << p.Record.toStdString() << "/" << p.Head.toStdString() << " where it is";
            EXPECT_EQ(list->GetControl(at)->FObject, p.Control);
            if (p.Control->Visible()) {
                const TRect cell = grid->CellRect(col, row);
                EXPECT_EQ(p.Control->Left(), cell.Left - 1) << p.Record.toStdString() << "/" << p.Head.toStdString();
                EXPECT_EQ(p.Control->Top(), cell.Top - 1) << p.Record.toStdString() << "/" << p.Head.toStdString();
            }
        }
    }
};

TEST_F(StepControls, EachControlAndMarkFollowsItsRecordThroughRandomSteps)
{
    for (quint32 seed = 1; seed <= 20; ++seed) {
        records.clear();
        controls.clear();
        modified.clear();
        made = 0;
        Build();
        QRandomGenerator random(seed);
        const auto any = [&](int From, int To) { return From + int(random.bounded(To - From + 1)); };
        int columnsMade = 0;
        for (int step = 0; step < 40; ++step) {
            const int rows = int(records.size());
            const int cols = int(heads.size());
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
            switch (random.bounded(9)) {
            case 0: {
                const int at = any(1, rows + 1);
                what += "InsertRows " + std::to_string(at);
                grid->InsertRows(at, 1, true);
                records.insert(records.begin() + (at - 1), NewRecord(at));
                break;
            }
            case 1: {
                if (rows <= 3) continue;
                const int at = any(1, rows);
                what += "RemoveRows " + std::to_string(at);
                grid->RemoveRows(at, 1);
                records.erase(records.begin() + (at - 1));
                Forget();
                break;
            }
            case 2: {
                const int from = any(1, rows), to = any(1, rows);
                what += "MoveRow " + std::to_string(from) + " " + std::to_string(to);
                grid->MoveRow(from, to);
                const String moved = records[std::size_t(from - 1)];
                records.erase(records.begin() + (from - 1));
                records.insert(records.begin() + (to - 1), moved);
                break;
            }
            case 3: {
                const int a = any(1, rows), b = any(1, rows);
                what += "SwapRows " + std::to_string(a) + " " + std::to_string(b);
                grid->SwapRows(a, b);
                std::swap(records[std::size_t(a - 1)], records[std::size_t(b - 1)]);
                break;
            }
            case 4: {
                what += "sort";
                const int col = ColOf("a");
                if (col < 0) continue;
                grid->SortByColumn(col);
                // The model is read back: the sort's order is the grid's own; the controls' places are not.
                for (int r = 1; r < grid->RowCount(); ++r) records[std::size_t(r - 1)] = grid->Cells(0, r);
                break;
            }
            case 5: {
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
                const int at = any(1, cols);
                what += "InsertCols " + std::to_string(at);
                grid->InsertCols(at, 1);
                const String head = QStringLiteral("k%1").arg(++columnsMade);
                grid->SetCells(at, 0, head);
                heads.insert(heads.begin() + at, head);
                break;
            }
            case 8: {
                if (cols <= 3) continue;
                const int at = any(1, cols - 1);
                what += "RemoveCols " + std::to_string(at);
                grid->RemoveCols(at, 1);
                heads.erase(heads.begin() + at);
                Forget();
                break;
            }
            }
            Check(what);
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
    for (int i = 0; i < list->Count(); ++i) before.emplace_back(list->GetControl(i)->FX, list->GetControl(i)->FY);
    grid->InsertRows(1, 2, false);
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_EQ(std::pair(list->GetControl(i)->FX, list->GetControl(i)->FY), before[std::size_t(i)]);
    grid->InsertRows(1, 2, true);
    for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(list->GetControl(i)->FY, before[std::size_t(i)].second + 2);
}

}   // namespace

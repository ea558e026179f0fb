// Sorts, unsorts, groups and ungroups in seeded random sequences, beside a
// plain list of the rows: after every step each row stands where the list
// says, with its texts, its height, its coloured cell and properties that
// name the cell they belong to. The unsort moves rows in one pass over the
// whole table and grouping makes and drops a properties object per header
// and summary row, so a row left behind, doubled or carrying another row's
// properties shows here.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

// Column 1 the group key, 2 a number with repeats, 3 a word (some coloured), 4 the row's id.
struct TRec {
    String Key, Number, Word, Id;
    int Height = 0;
    TColor Color = clNone;
};

struct GridRowOrderModel : BareGridOnForm<> {
    std::vector<TRec> rows;              // in the grid's order
    std::vector<String> fixedTexts;      // column 0 by position, when it stays in place
    std::optional<std::vector<TRec>> base;   // the order the next unsort brings back
    bool normalOnly = false;
    int defaultHeight = 0;

    void SetUp() override { PlaceGrid(); }

    void Fill(std::mt19937& random, int n)
    {
        grid->SetColCount(5);
        grid->SetFixedCols(1);
        grid->SetRowCount(n + 1);
        grid->SetFixedRows(1);
        defaultHeight = grid->DefaultRowHeight();
        static const char* words[] = {"pear", "apple", "fig", "kiwi", "lime", "plum", "date"};
        const int keys = 1 + int(random() % 6);
        rows.clear();
        fixedTexts.assign(std::size_t(n), String());
        for (int i = 0; i < n; ++i) {
            TRec rec;
            rec.Key = QStringLiteral("K%1").arg(random() % unsigned(keys));
            rec.Number = QString::number(random() % 9);
            rec.Word = QLatin1String(words[random() % std::size(words)]);
            rec.Id = QStringLiteral("id%1").arg(i);
            rec.Height = random() % 4 == 0 ? 14 + int(random() % 9) : defaultHeight;
            const int r = i + 1;
            grid->SetCells(1, r, rec.Key);
            grid->SetCells(2, r, rec.Number);
            grid->SetCells(3, r, rec.Word);
            grid->SetCells(4, r, rec.Id);
            fixedTexts[std::size_t(i)] = QStringLiteral("f%1").arg(i);
            grid->SetCells(0, r, fixedTexts[std::size_t(i)]);
            if (rec.Height != defaultHeight) grid->SetRowHeights(r, rec.Height);
            if (random() % 5 == 0) {
                rec.Color = TColor(0x100000 + i);
                grid->SetColors(3, r, rec.Color);
            }
            rows.push_back(rec);
        }
        base.reset();
    }

    // The order a stable sort on Col gives, read from the grid's own comparisons before it sorts.
    void ModelSort(int Col, TSortDirection Dir)
    {
        if (!base) base = rows;
        const int n = int(rows.size());
        std::vector<int> order(std::size_t(n));
        for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
        const int sign = Dir == TSortDirection::sdDescending ? -1 : 1;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return sign * grid->CompareCells(Col, a + 1, b + 1, Dir) < 0; });
        std::vector<TRec> sorted;
        for (const int i : order) sorted.push_back(rows[std::size_t(i)]);
        rows = std::move(sorted);
    }

    // Column 0 as it should read at position i: in place when the sort leaves it, else with its row.
    String FixedText(int i) const { return normalOnly ? fixedTexts[std::size_t(i)] : String(); }

    void ExpectModel(const char* step)
    {
        SCOPED_TRACE(step);
        const int n = int(rows.size());
        ASSERT_EQ(grid->RowCount(), n + 1);
        ASSERT_EQ(grid->NumNodes(), 0);
        for (int i = 0; i < n; ++i) {
            const int r = i + 1;
            const TRec& rec = rows[std::size_t(i)];
            SCOPED_TRACE(testing::Message() << "row " << r << " " << rec.Id.toStdString());
            ASSERT_EQ(grid->Cells(1, r), rec.Key);
            ASSERT_EQ(grid->Cells(2, r), rec.Number);
            ASSERT_EQ(grid->Cells(3, r), rec.Word);
            ASSERT_EQ(grid->Cells(4, r), rec.Id);
            if (normalOnly) ASSERT_EQ(grid->Cells(0, r), FixedText(i));
            ASSERT_EQ(grid->RowHeights(r), rec.Height);
            ASSERT_EQ(grid->GetColors(3, r), rec.Color);
            ASSERT_FALSE(grid->IsNode(r));
            ASSERT_FALSE(grid->IsSummary(r));
            for (int c = 0; c < grid->AllColCount(); ++c) {
                const auto* props = dynamic_cast<const TCellProperties*>(grid->GetGridObject(c, r));
                if (!props) continue;
                ASSERT_EQ(props->OwnerCol(), c);
                ASSERT_EQ(props->OwnerRow(), r);
                if (c == 0) ASSERT_EQ(props->NodeLevel(), 0);
            }
        }
    }

    // While grouped: the data rows in the model's order under headers whose values are their keys.
    void ExpectGrouped(bool summary)
    {
        SCOPED_TRACE("grouped");
        int i = 0;
        String key;
        int headers = 0;
        for (int r = 1; r < grid->RowCount(); ++r) {
            if (grid->IsNode(r)) {
                key = grid->Cells(1, r);
                ++headers;
                ASSERT_GE(grid->GetNodeSpan(r), 2);
                continue;
            }
            if (grid->IsSummary(r)) {
                ASSERT_TRUE(summary);
                continue;
            }
            ASSERT_LT(i, int(rows.size()));
            const TRec& rec = rows[std::size_t(i++)];
            SCOPED_TRACE(testing::Message() << "row " << r << " " << rec.Id.toStdString());
            ASSERT_EQ(key, rec.Key);
            ASSERT_EQ(grid->Cells(1, r), rec.Number);
            ASSERT_EQ(grid->Cells(2, r), rec.Word);
            ASSERT_EQ(grid->Cells(3, r), rec.Id);
            ASSERT_EQ(grid->RowHeights(r), rec.Height);
            ASSERT_EQ(grid->GetColors(2, r), rec.Color);
        }
        ASSERT_EQ(i, int(rows.size()));
        int runs = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) runs += k == 0 || rows[k].Key != rows[k - 1].Key;
        ASSERT_EQ(headers, runs);
        ASSERT_EQ(grid->NumNodes(), runs);
    }
};

}  // namespace

TEST_F(GridRowOrderModel, RandomSortsUnsortsAndGroupsKeepEveryRowWhole)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        std::mt19937 random(seed);
        const int sizes[] = {7, 60, 700, 3000};
        const int n = sizes[seed % 4];
        TSortSettings& set = *grid->SortSettings();
        set.SetFull(false);
        normalOnly = seed % 3 == 0;
        set.SetNormalCellsOnly(normalOnly);
        const bool autoSort = seed % 2 == 0;
        set.SetAutoSortForGrouping(autoSort);
        const bool summary = random() % 2 == 0;
        grid->Grouping()->SetSummary(summary);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " rows " << n << " normal cells only " << normalOnly
                                        << " auto sort " << autoSort << " summary " << summary);
        Fill(random, n);
        for (int step = 0; step < 14; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            switch (random() % 4) {
            case 0:
            case 1: {
                const int col = 1 + int(random() % 4);
                const TSortDirection dir = random() % 2 ? TSortDirection::sdAscending : TSortDirection::sdDescending;
                ModelSort(col, dir);
                set.SetDirection(dir);
                set.SetColumn(col);
                grid->QSort();
                ExpectModel("sort");
                break;
            }
            case 2:
                grid->QUnSort();
                if (base) rows = *base;
                ExpectModel("unsort");
                break;
            default:
                if (autoSort) ModelSort(1, set.Direction());
                grid->Group(1);
                ExpectGrouped(summary);
                grid->UnGroup();
                ExpectModel("ungroup");
                break;
            }
            if (HasFatalFailure()) return;
        }
    }
}

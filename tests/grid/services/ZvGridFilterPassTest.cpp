// A filter pass against the row test asked one row at a time: seeded random
// tables of cells that read as they lie and cells that must be made (trimmed,
// tagged, coded, dressed by a handler, carrying an object), filters of every
// data kind, method, join and case, with header rows, footers, rows hidden
// beforehand and the rows sorted. Asked outside a pass, the row test reads
// every item afresh for every row; a pass settles its items once and reads
// the cells where they lie, and must keep exactly the rows the former keeps.

#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<String>;

struct GridFilterPass : GridOnForm<> {
    void SetUp() override { ShowGrid(480, 360); }
};

// Cells that read as stored and cells that only read once made, short and
// long, with the characters the conditions below look for.
Texts CellPool()
{
    return {"7",
            "17",
            "a7b",
            "ka",
            "KA7",
            "kalo",
            "",
            " 7",
            "7 ",
            "x\t",
            "<b>7</b>",
            "a<7",
            "|7",
            EncodeUnicodeCellText("ka7"),
            "x*y",
            "12",
            "5",
            "zz",
            QString(40, u'k') + "7",
            QString(40, u'z') + "<i>7</i>",
            "kä7",
            "ÄKA"};
}

const char* const ConditionPool[] = {"",    "*7*",   "*ka*", "*KA*",  "7",      "!*7*", "a*",  "*7",   "ka*|*7",
                                     ">5",  "<12",   "*z*",  "a<7",   "|7",     "[",    "\"", "x*y",  "*ä*",
                                     "!ka", "<b>7</b>", "*?a*", "7 ",  "*k*7*", ">=12&<=17"};

TEST_F(GridFilterPass, APassKeepsTheRowsTheRowTestPasses)
{
    const Texts pool = CellPool();
    static TObject marker;   // outlives the grid, which looks at its objects when it goes
    constexpr int Cols = 4;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        SCOPED_TRACE("seed " + std::to_string(seed));
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        grid->UnHideRowsAll();
        grid->OnGetDisplText = nullptr;
        grid->SetFixedFooters(0);
        grid->SetFixedRows(1);
        const int rows = pick(2, 60);
        grid->SetColCount(Cols);
        grid->SetRowCount(rows + 2);
        for (int r = 0; r < grid->RowCount(); ++r) {
            grid->SetCells(0, r, QString::number(r));   // the row's identity
            for (int c = 1; c < Cols; ++c) {
                grid->SetObjects(c, r, nullptr);
                // Some cells never written past the first rows.
                if (pick(0, 9) == 0) grid->SetCells(c, r, String());
                else grid->SetCells(c, r, pool[std::size_t(pick(0, int(pool.size()) - 1))]);
                if (pick(0, 11) == 0) grid->SetObjects(c, r, &marker);
            }
        }
        grid->SetFixedRows(pick(1, 2));
        grid->SetFixedFooters(pick(0, 1));
        if (pick(0, 3) == 0) grid->OnGetDisplText = [](TObject*, int ACol, int ARow, String& Value) {
            if ((ACol + ARow) % 3 == 0) Value = Value + "7";
        };
        if (pick(0, 2) == 0) {
            grid->SortSettings()->SetColumn(pick(1, Cols - 1));
            grid->QSort();
        }
        for (int h = pick(0, 3); h > 0 && grid->RowCount() - 1 > grid->FixedRows(); --h) {
            const int r = pick(grid->FixedRows(), grid->RowCount() - 1);
            grid->HideRow(grid->RealRowIndex(r));
        }
        const int items = pick(1, 3);
        for (int i = 0; i < items; ++i) {
            TFilterData* f = grid->Filter()->Add();
            f->SetColumn(pick(0, 9) == 0 ? Cols + 2 : pick(1, Cols - 1));
            const TFilterCells kinds[] = {TFilterCells::fcNormal, TFilterCells::fcVirtual, TFilterCells::fcVirtual,
                                          TFilterCells::fcNormal, TFilterCells::fcStripHTML, TFilterCells::fcRow};
            f->SetData(kinds[pick(0, 5)]);
            f->SetMethod(pick(0, 4) == 0 ? TFilterMethod::fmLiteral : TFilterMethod::fmExpression);
            f->SetCondition(QString::fromUtf8(ConditionPool[pick(0, int(std::size(ConditionPool)) - 1)]));
            f->SetCaseSensitive(pick(0, 1) == 0);
            const TFilterOperation joins[] = {TFilterOperation::foNONE, TFilterOperation::foAND,
                                              TFilterOperation::foOR,   TFilterOperation::foXOR,
                                              TFilterOperation::foSHORT};
            f->SetOperation(joins[pick(0, 4)]);
            if (pick(0, 7) == 0) f->SetPrefix("k");
            if (pick(0, 7) == 0) f->SetSuffix("7");
        }
        // What the row test says of each data row, asked one row at a time.
        const int first = grid->FixedRows(), last = grid->RowCount() - grid->FixedFooters() - 1;
        Texts expected;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (r < first || r > last || grid->RowMatchesFilter(r)) expected.push_back(grid->Cells(0, r));
        const auto shown = [&] {
            Texts ids;
            for (int r = 0; r < grid->RowCount(); ++r) ids.push_back(grid->Cells(0, r));
            return ids;
        };
        grid->SetFilterActive(true);
        ASSERT_EQ(shown(), expected);
    }
    grid->OnGetDisplText = nullptr;
}

}   // namespace

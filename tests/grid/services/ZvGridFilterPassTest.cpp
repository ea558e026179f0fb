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

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<String>;

struct GridFilterPass : GridOnForm<> {
    void SetUp() override { ShowGrid(480, 360); }
    // Each seed starts from a grid with no filter, every row shown, one
    // header row and no footer.
    void StartOver()
    {
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        grid->UnHideRowsAll();
        grid->SetFixedFooters(0);
        grid->SetFixedRows(1);
    }
    // Each row's identity (column 0) where the row test, asked one row at a
    // time, keeps the row; header rows and footers stay.
    Texts PassingRows()
    {
        const int first = grid->FixedRows(), last = grid->RowCount() - grid->FixedFooters() - 1;
        Texts ids;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (r < first || r > last || grid->RowMatchesFilter(r)) ids.push_back(grid->Cells(0, r));
        return ids;
    }
    Texts ShownRows()
    {
        Texts ids;
        for (int r = 0; r < grid->RowCount(); ++r) ids.push_back(grid->Cells(0, r));
        return ids;
    }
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
        StartOver();
        grid->OnGetDisplText = nullptr;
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
        const Texts expected = PassingRows();
        grid->SetFilterActive(true);
        ASSERT_EQ(ShownRows(), expected);
    }
    grid->OnGetDisplText = nullptr;
}

// A table too large for the cache, sorted on a scrambled key so that its
// rows lie far from the order they were written in: a pass may then meet the
// rows in the order their cells lie in memory, and must keep the rows the
// row test keeps asked in the shown order. Empty rows, cells with objects,
// footers, rows hidden beforehand, and items the stored text cannot stand
// for (a prefix, a dressing handler) are mixed in.
TEST_F(GridFilterPass, ALargeSortedTableKeepsTheRowsTheRowTestPasses)
{
    const Texts pool = CellPool();
    static TObject marker;
    constexpr int Cols = 5, Key = 4, Rows = 70'000;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartOver();
        grid->OnGetDisplText = nullptr;
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows + 1);
        for (int r = 1; r <= Rows; ++r) {
            grid->SetCells(0, r, QString::number(r));
            for (int c = 1; c < Key; ++c) {
                // Every tenth row empty but for its identity and key.
                grid->SetCells(c, r, r % 10 == 3 ? String() : pool[std::size_t(pick(0, int(pool.size()) - 1))]);
                grid->SetObjects(c, r, pick(0, 49) == 0 ? &marker : nullptr);
            }
            grid->SetCells(Key, r, QString::number(quint64(r) * 2654435761u % 1000003u));
        }
        grid->SetFixedFooters(pick(0, 1));
        grid->SortSettings()->SetColumn(Key);
        grid->QSort();
        for (int h = pick(0, 3); h > 0; --h) grid->HideRow(grid->RealRowIndex(pick(1, grid->RowCount() - 2)));
        if (seed == 5) grid->OnGetDisplText = [](TObject*, int ACol, int ARow, String& Value) {
            if ((ACol + ARow) % 3 == 0) Value = Value + "7";
        };
        for (int i = pick(1, 3); i > 0; --i) {
            TFilterData* f = grid->Filter()->Add();
            f->SetColumn(pick(1, Key - 1));
            f->SetData(pick(0, 1) == 0 ? TFilterCells::fcNormal : TFilterCells::fcVirtual);
            f->SetMethod(pick(0, 4) == 0 ? TFilterMethod::fmLiteral : TFilterMethod::fmExpression);
            f->SetCondition(QString::fromUtf8(ConditionPool[pick(0, int(std::size(ConditionPool)) - 1)]));
            f->SetCaseSensitive(pick(0, 1) == 0);
            const TFilterOperation joins[] = {TFilterOperation::foNONE, TFilterOperation::foAND,
                                              TFilterOperation::foOR, TFilterOperation::foXOR};
            f->SetOperation(joins[pick(0, 3)]);
            if (seed == 6) f->SetPrefix("k");
        }
        const Texts expected = PassingRows();
        grid->SetFilterActive(true);
        ASSERT_EQ(ShownRows(), expected);
        // A second pass finds its lists kept. (Switching the filter off
        // brings back the rows hidden beforehand too: they share its level.)
        grid->SetFilterActive(false);
        const Texts again = PassingRows();
        grid->SetFilterActive(true);
        ASSERT_EQ(ShownRows(), again);
    }
    grid->OnGetDisplText = nullptr;
}


// What hiding and showing leave of each row, against a plain model: every
// data row is a record (texts, row height, its own object, a cell colour)
// kept in the rows' real order, each shown or hidden. Filters switched on,
// stacked, removed and switched off, with the rows sorted in between and
// hidden rows read (and so turned from the store's form into lists) on some
// seeds, must show exactly the passing records, each whole, and bring every
// record back whole and in its place.
struct HiddenRecord {
    String Texts[3];
    int Height = 0;
    TObject* Object = nullptr;
    TColor Colour = clNone;
};

TEST_F(GridFilterPass, HidingAndShowingKeepsEachRowsTextsHeightObjectAndProperties)
{
    static TObject objects[3];   // outlive the grid, which looks at its objects when it goes
    const TColor colours[] = {clRed, clBlue, clLime};
    const char* const words[] = {"ka", "lo7", "mi", "nu", "pe7"};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartOver();
        grid->ClearAllCellProperties();
        grid->SetColCount(3);
        const int rows = pick(3, 70);
        grid->SetRowCount(rows + 1);
        std::vector<HiddenRecord> model;   // the data rows in their real order
        for (int k = 0; k < rows; ++k) {
            HiddenRecord rec;
            rec.Texts[0] = "r" + QString::number(k);
            rec.Texts[1] = QString::number(pick(0, 99));
            rec.Texts[2] = QString::fromLatin1(words[pick(0, 4)]);
            rec.Height = pick(0, 2) == 0 ? 17 + pick(1, 20) : grid->DefaultRowHeight();
            if (pick(0, 2) == 0) rec.Object = &objects[pick(0, 2)];
            if (pick(0, 2) == 0) rec.Colour = colours[pick(0, 2)];
            const int r = k + 1;
            for (int c = 0; c < 3; ++c) grid->SetCells(c, r, rec.Texts[c]);
            grid->SetRowHeights(r, rec.Height);
            grid->SetObjectsEx(2, r, rec.Object);
            if (rec.Colour != clNone) grid->SetColors(1, r, rec.Colour);
            model.push_back(rec);
        }
        const bool readHidden = pick(0, 1) == 0;
        // The conditions of the levels applied, newest last: a record shows when it passes them all.
        std::vector<QChar> levels;
        const auto passes = [&](const HiddenRecord& rec) {
            return std::all_of(levels.begin(), levels.end(), [&](QChar d) { return rec.Texts[1].contains(d); });
        };
        const auto check = [&](const char* after) {
            SCOPED_TRACE(after);
            std::vector<int> shown;
            for (int k = 0; k < int(model.size()); ++k)
                if (passes(model[std::size_t(k)])) shown.push_back(k);
            ASSERT_EQ(grid->RowCount(), 1 + int(shown.size()));
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const HiddenRecord& rec = model[std::size_t(shown[i])];
                const int r = int(i) + 1;
                ASSERT_EQ(grid->RealRowIndex(r), shown[i] + 1) << "row " << r;
                for (int c = 0; c < 3; ++c) ASSERT_EQ(grid->Cells(c, r), rec.Texts[c]) << "row " << r;
                EXPECT_EQ(grid->RowHeights(r), rec.Height) << rec.Texts[0].toStdString();
                EXPECT_EQ(grid->GetObjectsEx(2, shown[i] + 1), rec.Object) << rec.Texts[0].toStdString();
                EXPECT_EQ(grid->GetColors(1, r), rec.Colour) << rec.Texts[0].toStdString();
                // A cell's properties know the row they are on.
                for (int c = 0; c < 3; ++c) {
                    if (TCellProperties* props = grid->CellObjectByRealRow(c, shown[i] + 1)) {
                        EXPECT_EQ(props->OwnerRow(), r) << rec.Texts[0].toStdString();
                    }
                }
            }
            if (!readHidden) return;
            for (int k = 0; k < int(model.size()); ++k) {
                const HiddenRecord& rec = model[std::size_t(k)];
                if (passes(rec)) continue;
                ASSERT_TRUE(grid->IsHiddenRow(k + 1)) << rec.Texts[0].toStdString();
                for (int c = 0; c < 3; ++c) ASSERT_EQ(grid->GetCellsEx(c, k + 1), rec.Texts[c]);
                EXPECT_EQ(grid->GetObjectsEx(2, k + 1), rec.Object) << rec.Texts[0].toStdString();
            }
        };
        const auto filterOn = [&](QChar digit) {
            grid->Filter()->Clear();
            TFilterData* f = grid->Filter()->Add();
            f->SetColumn(1);
            f->SetCondition(QStringLiteral("*") + digit + QStringLiteral("*"));
            levels.push_back(digit);
        };
        for (int step = pick(4, 10); step > 0; --step) {
            const QChar digit = QChar(u'0' + pick(0, 9));
            switch (pick(0, 4)) {
            case 0:
                if (!levels.empty()) break;
                // Sorted with every row shown: the records take the grid's new order.
                grid->SortSettings()->SetColumn(pick(1, 2));
                grid->SortSettings()->SetDirection(pick(0, 1) ? TSortDirection::sdAscending
                                                              : TSortDirection::sdDescending);
                grid->QSort();
                {
                    std::vector<HiddenRecord> sorted;
                    for (int r = 1; r < grid->RowCount(); ++r) {
                        const auto at = std::find_if(model.begin(), model.end(), [&](const HiddenRecord& rec) {
                            return rec.Texts[0] == grid->Cells(0, r);
                        });
                        ASSERT_NE(at, model.end()) << grid->Cells(0, r).toStdString();
                        sorted.push_back(*at);
                    }
                    ASSERT_EQ(sorted.size(), model.size());
                    model = sorted;
                }
                check("sort");
                break;
            case 1:
                grid->SetFilterActive(false);
                filterOn(digit);
                if (levels.size() > 1) levels.erase(levels.begin(), levels.end() - 1);
                grid->SetFilterActive(true);
                check("filter on");
                break;
            case 2:
                if (levels.empty()) break;
                // One more level over the rows shown.
                filterOn(digit);
                grid->ApplyFilter();
                check("a further level");
                break;
            case 3:
                if (levels.empty()) break;
                grid->RemoveLastFilter();
                levels.pop_back();
                check("the last level removed");
                break;
            case 4:
                grid->SetFilterActive(false);
                levels.clear();
                check("filter off");
                break;
            }
            if (HasFatalFailure()) return;
        }
        grid->SetFilterActive(false);
        levels.clear();
        check("at the end");
    }
}

}   // namespace

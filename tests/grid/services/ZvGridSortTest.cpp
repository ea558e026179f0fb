// Sorting the grid's rows: how cells compare, which rows move and which stay,
// undoing sorts, indexed and grouped sorts, and what a failing comparison leaves.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/ZvGridSort.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Regional.h"
#include "platform/ScopeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace {

struct GridSort : GridOnForm<> {
    TFormatSettings savedFormat = FormatSettings();

    void SetUp() override
    {
        PlaceGrid({480, 320}, {460, 300});
        form->Show();
    }
    void TearDown() override { SetFormatSettings(savedFormat); }

    // Column 1 gets the values, column 2 the row's original position.
    void Fill(const std::vector<String>& values, int cols = 3)
    {
        grid->SetColCount(cols);
        grid->SetRowCount(int(values.size()) + 1);
        for (int i = 0; i < int(values.size()); ++i) {
            grid->SetCells(1, i + 1, values[std::size_t(i)]);
            grid->SetCells(2, i + 1, QString::number(i));
        }
    }
    std::vector<String> Column(int c)
    {
        std::vector<String> out;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) out.push_back(grid->Cells(c, r));
        return out;
    }
    // The rows' first places (held in the last column) in the order a stable sort by
    // cell-by-cell comparisons over the columns from 1 on gives.
    std::vector<String> OrderByCellComparisons(TSortDirection dir, bool full)
    {
        const int cols = grid->ColCount(), n = grid->RowCount() - 1;
        std::vector<int> rows(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) rows[std::size_t(i)] = i + 1;
        const int sign = dir == TSortDirection::sdDescending ? -1 : 1;
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (int col = 1; col < cols; ++col) {
                const int res = grid->CompareCells(col, a, b, dir);
                if (res != 0 || !full || col > cols - 2) return sign * res < 0;
            }
            return false;
        });
        std::vector<String> out;
        for (int r : rows) out.push_back(grid->Cells(cols - 1, r));
        return out;
    }
};

using Texts = std::vector<String>;

TEST_F(GridSort, CellsCompareByTheirStyle)
{
    struct Case {
        const char* Name;
        std::optional<TSortStyle> Style;   // none: the automatic choice
        bool IgnoreCase;
        QChar DateSep;
        Texts In, Ascending;
    };
    const Case cases[] = {
        {"numbers by value, an empty cell as zero", {}, false, u'/', {"10", "9", ""}, {"", "9", "10"}},
        {"exponents are numbers", {}, false, u'/', {"1e3", "20", "3.5"}, {"3.5", "20", "1e3"}},
        {"text by code unit", {}, false, u'/', {"abc", "ABC", "b"}, {"ABC", "abc", "b"}},
        {"text without case keeps equal rows in order", {}, true, u'/', {"abc", "ABC", "Ab"}, {"Ab", "abc", "ABC"}},
        {"dates under a dot", {}, false, u'.', {"02.01.2020", "15.01.2019", "01.02.2020"},
         {"15.01.2019", "02.01.2020", "01.02.2020"}},
        {"dates under a slash", {}, false, u'/', {"02/01/2020", "15/01/2019", "01/02/2020"},
         {"15/01/2019", "02/01/2020", "01/02/2020"}},
        {"times", {}, false, u'/', {"10:30", "9:15", "23:59"}, {"9:15", "10:30", "23:59"}},
        {"month-first dates", TSortStyle::ssShortDateUS, false, u'/', {"12/31/2019", "01/02/2020", "bad"},
         {"bad", "12/31/2019", "01/02/2020"}},
        {"day-first dates", TSortStyle::ssShortDateEU, false, u'/', {"31-12-2019", "01-02-2020", "02-01-2020"},
         {"31-12-2019", "02-01-2020", "01-02-2020"}},
        {"financial drops thousands", TSortStyle::ssFinancial, false, u'/', {"1,000.5", "999", "12,000"},
         {"999", "1,000.5", "12,000"}},
        {"markup sorts by its text", TSortStyle::ssHTML, false, u'/', {"<b>c</b>", "a", "<i>b</i>"},
         {"a", "<i>b</i>", "<b>c</b>"}},
        {"alphanumeric falls back to text", TSortStyle::ssAlphaNumeric, false, u'/', {"b2", "10", "a1"},
         {"10", "a1", "b2"}},
        {"numbers not by their text", TSortStyle::ssAlphaNumeric, false, u'/', {"10", "9"}, {"9", "10"}},
    };
    for (const Case& c : cases) {
        TFormatSettings fs = savedFormat;
        fs.DateSeparator = c.DateSep;
        fs.ShortDateFormat = c.DateSep == u'.' ? "dd.mm.yyyy" : "dd/mm/yyyy";
        SetFormatSettings(fs);
        grid->SortSettings()->SetIgnoreCase(c.IgnoreCase);
        grid->SortSettings()->SetAutoFormat(true);
        grid->OnGetFormat = [&](TObject*, int, TSortStyle& Style, String&, String&) {
            if (c.Style) Style = *c.Style;
        };
        Fill(c.In);
        grid->Sort(1, TSortDirection::sdAscending);
        EXPECT_EQ(Column(1), c.Ascending) << c.Name;
        Texts descending(c.Ascending.rbegin(), c.Ascending.rend());
        grid->Sort(1, TSortDirection::sdDescending);
        // Equal rows keep their order in both directions, so only strict orders reverse.
        if (!c.IgnoreCase) { EXPECT_EQ(Column(1), descending) << c.Name; }
    }
}

// Styles that read more than the text: check boxes, pictures, the two
// handlers, the locale's own order and its decimal comma. Column 2 holds each
// row's starting position, so the result is the order of those positions.
TEST_F(GridSort, StylesBeyondTheTextCompareAsTheirRuleSays)
{
    struct Case {
        const char* Name;
        TSortStyle Style;
        std::function<void()> Prepare;
        Texts In;
        Texts Order;   // column 2 after an ascending sort
    };
    const auto boxes = [&] {
        grid->AddCheckBox(1, 1, true, false);
        grid->AddCheckBox(1, 2, false, false);
    };
    const auto pictures = [&] {
        if (!grid->GridImages()) grid->SetGridImages(new TImageList(form.get()));
        grid->AddImageIdx(1, 1, 5, TCellHAlign::haLeft, TCellVAlign::vaTop);
        grid->AddImageIdx(1, 3, 2, TCellHAlign::haLeft, TCellVAlign::vaTop);
    };
    const auto decimalComma = [&] {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = u',';
        fs.ThousandSeparator = u'.';
        SetFormatSettings(fs);
    };
    const Case cases[] = {
        {"a clear box before a ticked one", TSortStyle::ssCheckBox, boxes, {"", ""}, {"1", "0"}},
        {"pictures by their index, other cells first", TSortStyle::ssImages, pictures, {"", "", ""},
         {"1", "2", "0"}},
        {"a custom style without its handler leaves the order", TSortStyle::ssCustom, {}, {"c", "a", "b"},
         {"0", "1", "2"}},
        {"a raw style without its handler leaves the order", TSortStyle::ssRaw, {}, {"c", "a", "b"}, {"0", "1", "2"}},
        {"the raw handler compares whole rows",
         TSortStyle::ssRaw,
         [&] {
             grid->OnRawCompare = [&](TObject*, int ACol, int R1, int R2, int& Res) {
                 Res = grid->Cells(ACol, R1).size() < grid->Cells(ACol, R2).size()   ? -1
                       : grid->Cells(ACol, R1).size() > grid->Cells(ACol, R2).size() ? 1
                                                                                     : 0;
             };
         },
         {"ccc", "a", "bb"},
         {"1", "2", "0"}},
        {"a decimal comma reads as the locale writes it", TSortStyle::ssNumeric, decimalComma, {"2,5", "10", "2,25"},
         {"2", "0", "1"}},
        {"the locale's order without case", TSortStyle::ssAnsiAlphaNoCase, {}, {"b", "C", "a"}, {"2", "0", "1"}},
        {"a date with a time", TSortStyle::ssDateTime, {}, {"02/01/2020 10:00", "02/01/2020 09:00", "01/01/2020 23:00"},
         {"2", "1", "0"}},
    };
    for (const Case& c : cases) {
        TFormatSettings fs = savedFormat;
        fs.DateSeparator = u'/';
        fs.ShortDateFormat = "dd/mm/yyyy";
        SetFormatSettings(fs);
        grid->OnRawCompare = nullptr;
        grid->OnCustomCompare = nullptr;
        Fill(c.In);
        if (c.Prepare) c.Prepare();
        grid->OnGetFormat = [&](TObject*, int, TSortStyle& Style, String&, String&) { Style = c.Style; };
        grid->Sort(1, TSortDirection::sdAscending);
        EXPECT_EQ(Column(2), c.Order) << c.Name;
    }
}

TEST_F(GridSort, PrefixAndSuffixAreCutBeforeNumbersCompare)
{
    grid->OnGetFormat = [](TObject*, int, TSortStyle& Style, String& Prefix, String& Suffix) {
        Style = TSortStyle::ssNumeric;
        Prefix = "$";
        Suffix = " kg";
    };
    Fill({"$10 kg", "$9 kg", "$100 kg"});
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(1), (Texts{"$9 kg", "$10 kg", "$100 kg"}));
}

TEST_F(GridSort, BlanksStayFirstOrLastWhateverTheDirection)
{
    struct Case {
        TSortBlankPosition Pos;
        TSortDirection Dir;
        Texts Expected;
    } cases[] = {
        {TSortBlankPosition::blFirst, TSortDirection::sdAscending, {"", "", "a", "b"}},
        {TSortBlankPosition::blFirst, TSortDirection::sdDescending, {"", "", "b", "a"}},
        {TSortBlankPosition::blLast, TSortDirection::sdAscending, {"a", "b", "", ""}},
        {TSortBlankPosition::blLast, TSortDirection::sdDescending, {"b", "a", "", ""}},
    };
    grid->SortSettings()->SetIgnoreBlanks(true);
    for (const Case& c : cases) {
        grid->SortSettings()->SetBlankPos(c.Pos);
        Fill({"b", "", "a", ""});
        grid->Sort(1, c.Dir);
        EXPECT_EQ(Column(1), c.Expected);
    }
}

TEST_F(GridSort, EqualCellsAreDecidedByTheColumnsToTheRightOnlyWithFull)
{
    Fill({"x", "x", "a"}, 4);
    grid->SetCells(3, 1, "2");
    grid->SetCells(3, 2, "1");
    grid->SetCells(2, 1, "k");
    grid->SetCells(2, 2, "k");
    grid->SetCells(0, 1, "z");   // left of the sort column: never decides
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(3), (Texts{"", "1", "2"}));

    Fill({"x", "x", "a"}, 4);
    grid->SetCells(3, 1, "2");
    grid->SetCells(3, 2, "1");
    grid->SetCells(3, 3, "");
    grid->SortSettings()->SetFull(false);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(3), (Texts{"", "2", "1"})) << "without Full equal rows keep their order";
}

TEST_F(GridSort, UnsortBringsBackTheOrderBeforeTheFirstSort)
{
    Fill({"c", "a", "d", "b"});
    grid->SetRowHeights(1, 40);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(grid->RowHeights(3), 40) << "a row's height moves with it";
    grid->Sort(1, TSortDirection::sdDescending);
    grid->Sort(2, TSortDirection::sdDescending);
    grid->QUnSort();
    EXPECT_EQ(Column(1), (Texts{"c", "a", "d", "b"}));
    EXPECT_EQ(grid->RowHeights(1), 40);
    for (int r = 0; r < grid->RowCount(); ++r) EXPECT_EQ(grid->SortRowXRef()->Items(r), r);
}

TEST_F(GridSort, NothingHappensWithoutAColumnOrWithOneRow)
{
    Fill({"b", "a"});
    grid->SortSettings()->SetColumn(-1);
    grid->QSort();
    EXPECT_EQ(Column(1), (Texts{"b", "a"}));
    grid->SetRowCount(1);
    grid->SetCells(1, 0, "z");
    grid->SortByColumn(1);
    EXPECT_EQ(grid->Cells(1, 0), String("z"));
}

TEST_F(GridSort, HeaderFooterAndFixedColumnStayHiddenColumnsMove)
{
    Fill({"c", "a", "b", "FOOT"}, 4);
    grid->SetCells(1, 0, "head");
    grid->SetFixedFooters(1);
    for (int r = 1; r <= 4; ++r) {
        grid->SetCells(3, r, "h" + grid->Cells(1, r));
        grid->SetCells(0, r, QString::number(r));
    }
    grid->HideColumn(3);
    grid->SortSettings()->SetNormalCellsOnly(true);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c", "FOOT"}));
    EXPECT_EQ(grid->Cells(1, 0), String("head"));
    EXPECT_EQ(Column(0), (Texts{"1", "2", "3", "4"})) << "column 0 stays with NormalCellsOnly";
    EXPECT_EQ(grid->GetGridCell(3, 1), String("ha")) << "a hidden column moves with its row";
    EXPECT_EQ(grid->GetGridCell(3, 3), String("hc"));
}

TEST_F(GridSort, IndexedSortUsesEveryKeyWithItsOwnDirection)
{
    Fill({"b", "a", "b", "a"});
    grid->SetCells(2, 1, "1");
    grid->SetCells(2, 2, "1");
    grid->SetCells(2, 3, "2");
    grid->SetCells(2, 4, "2");
    EXPECT_THROW(
        {
            try {
                grid->QSortIndexed();
            } catch (const EZvGridError& e) {
                EXPECT_EQ(e.Message(), String("No indexes specified for indexed sort"));
                throw;
            }
        },
        EZvGridError);
    EXPECT_EQ(Column(1), (Texts{"b", "a", "b", "a"}));
    grid->SortIndexes()->AddIndex(1, true);
    grid->SortIndexes()->AddIndex(2, false);
    grid->QSortIndexed();
    EXPECT_EQ(Column(1), (Texts{"a", "a", "b", "b"}));
    EXPECT_EQ(Column(2), (Texts{"2", "1", "2", "1"}));
}

TEST_F(GridSort, GroupSortOrdersChildrenInsideEachExpandedNode)
{
    Fill({"g1", "c", "a", "b", "g2", "z", "y"});
    grid->AddNode(1, 4);
    grid->AddNode(5, 3);
    grid->Sort(1, TSortDirection::sdAscending);   // plain sort first would move nodes: use the grouped one
    Fill({"g1", "c", "a", "b", "g2", "z", "y"});
    grid->AddNode(1, 4);
    grid->AddNode(5, 3);
    grid->SortSettings()->SetColumn(1);
    grid->QSortGroup();
    EXPECT_EQ(Column(1), (Texts{"g1", "a", "b", "c", "g2", "y", "z"}));
}

TEST_F(GridSort, AThrowingComparisonLeavesTheGridWhole)
{
    Fill({"c", "a", "b", "d"});
    grid->SortSettings()->SetNormalCellsOnly(true);
    for (int r = 1; r <= 4; ++r) grid->SetCells(0, r, QString::number(r));
    const int rows = grid->RowCount(), updates = grid->UpdateCount();
    int calls = 0;
    grid->OnGetFormat = [](TObject*, int, TSortStyle& Style, String&, String&) { Style = TSortStyle::ssCustom; };
    grid->OnCustomCompare = [&](TObject*, const String&, const String&, int&) {
        if (++calls == 3) throw EZvGridError("compare failed");
    };
    EXPECT_THROW(grid->Sort(1, TSortDirection::sdAscending), EZvGridError);
    EXPECT_EQ(grid->RowCount(), rows);
    EXPECT_EQ(grid->UpdateCount(), updates);
    EXPECT_EQ(Column(1), (Texts{"c", "a", "b", "d"}));
    EXPECT_EQ(Column(0), (Texts{"1", "2", "3", "4"}));

    grid->OnGetFormat = [](TObject*, int, TSortStyle&, String&, String&) { throw EZvGridError("format failed"); };
    EXPECT_THROW(grid->Sort(1, TSortDirection::sdAscending), EZvGridError);
    EXPECT_EQ(grid->UpdateCount(), updates);
    EXPECT_EQ(grid->RowCount(), rows);
}

TEST_F(GridSort, AContradictingComparisonLosesAndDoublesNoRow)
{
    std::vector<String> values;
    for (int i = 0; i < 200; ++i) values.push_back(QString::number(i));
    Fill(values);
    grid->OnGetFormat = [](TObject*, int, TSortStyle& Style, String&, String&) { Style = TSortStyle::ssCustom; };
    unsigned seed = 7;
    grid->OnCustomCompare = [&](TObject*, const String&, const String&, int& Res) {
        seed = seed * 1103515245u + 12345u;
        Res = int((seed >> 16) % 3) - 1;
    };
    grid->Sort(1, TSortDirection::sdAscending);
    Texts after = Column(1);
    std::sort(after.begin(), after.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(after, values);
}

TEST_F(GridSort, AMillionRowsInAnAdversarialOrderSort)
{
    const int n = 1000000;
    grid->SetColCount(2);
    grid->SetRowCount(n + 1);
    // Organ pipe: rising then falling, the classic trap for a middle pivot.
    for (int i = 0; i < n; ++i) grid->SetCells(1, i + 1, QString::number(i < n / 2 ? i : n - i));
    grid->Sort(1, TSortDirection::sdAscending);
    for (int r = 2; r <= n; r += 997)
        ASSERT_LE(grid->Cells(1, r - 1).toInt(), grid->Cells(1, r).toInt()) << r;
    EXPECT_EQ(grid->Cells(1, n).toInt(), n / 2);
}

TEST_F(GridSort, CurrentRowStaysOrFollowsItsRow)
{
    Fill({"c", "a", "b"});
    int changedFrom = -1, changedTo = -1;
    grid->OnRowChanged = [&](TObject*, int From, int To) {
        changedFrom = From;
        changedTo = To;
    };
    grid->SetRow(1);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(changedFrom, 1);
    EXPECT_EQ(changedTo, 1);
    grid->Navigation()->SetMoveRowOnSort(true);
    grid->SetRow(1);   // holds "a"
    grid->Sort(1, TSortDirection::sdDescending);
    EXPECT_EQ(grid->Cells(1, grid->Row()), String("a"));
}

// What each lower-level entry and option moves: only a range, only the sort
// column's cells, and whether the view keeps its scroll position.
TEST_F(GridSort, RangesSingleColumnsAndTheScrollPosition)
{
    // QuickSort orders rows Left..Right only.
    Fill({"e", "d", "c", "b", "a"});
    grid->QuickSort(1, 2, 4);
    EXPECT_EQ(Column(1), (Texts{"e", "b", "c", "d", "a"}));
    EXPECT_EQ(Column(2), (Texts{"0", "3", "2", "1", "4"}));

    // SingleColumn: the sort column's cells move, the other columns stay.
    Fill({"c", "a", "b"});
    grid->SortSettings()->SetSingleColumn(true);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c"}));
    EXPECT_EQ(Column(2), (Texts{"0", "1", "2"}));
    grid->SortSettings()->SetSingleColumn(false);

    // KeepScrollOnSort keeps the top row; a sort in a scrolled grid otherwise may move it.
    std::vector<String> many;
    for (int i = 0; i < 60; ++i) many.push_back(QString::number(60 - i));
    Fill(many);
    grid->Navigation()->SetKeepScrollOnSort(true);
    grid->SetRow(40);
    grid->SetTopRow(30);
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_EQ(grid->TopRow(), 30);
    EXPECT_EQ(grid->Cells(1, 1), String("1"));
}

// Rows added after a sort: the next sort takes the order they then stand in as the one to restore.
TEST_F(GridSort, AfterRowsAreAddedUnsortRestoresTheOrderOfTheNextSortsInput)
{
    Fill({"b", "c", "a"});
    grid->Sort(1, TSortDirection::sdAscending);
    grid->SetRowCount(5);
    grid->SetCells(1, 4, "0");
    grid->Sort(1, TSortDirection::sdDescending);
    EXPECT_EQ(Column(1), (Texts{"c", "b", "a", "0"}));
    grid->QUnSort();
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c", "0"}));
}

TEST_F(GridSort, GroupIndexedSortOrdersChildrenByEveryKey)
{
    Fill({"n", "b", "a", "b", "m", "z", "y"});
    grid->SetCells(2, 2, "2");
    grid->SetCells(2, 3, "1");
    grid->SetCells(2, 4, "1");
    grid->AddNode(1, 4);   // rows 1 to 4: node row and three children
    grid->AddNode(5, 3);   // rows 5 to 7
    EXPECT_THROW(grid->QSortGroupIndexed(), EZvGridError);
    grid->SortIndexes()->AddIndex(1, true);
    grid->SortIndexes()->AddIndex(2, false);
    grid->QSortGroupIndexed();
    EXPECT_EQ(Column(1), (Texts{"n", "a", "b", "b", "m", "y", "z"}));
    EXPECT_EQ(grid->Cells(2, 3), String("2")) << "equal first keys go by the second, descending";
    EXPECT_EQ(grid->Cells(2, 4), String("1"));
}

// A hidden column is out of sight: with Full it never decides a tie, the
// next shown column to the right does, whichever way the rows are compared.
TEST_F(GridSort, HiddenColumnsNeverBreakATie)
{
    struct Case {
        const char* Name;
        TSortStyle KeyStyle;   // ssCustom has no keys: the rows are compared cell by cell
        bool ByLine;
    };
    const Case cases[] = {
        {"sort by keys", TSortStyle::ssAlphabetic, false},
        {"sort by cell comparisons", TSortStyle::ssCustom, false},
        {"one line compared", TSortStyle::ssAlphabetic, true},
    };
    for (const Case& k : cases) {
        grid->UnHideColumnsAll();
        grid->SetColCount(5);
        grid->SetRowCount(3);
        const char* rows[2][4] = {{"x", "1", "b", "0"}, {"x", "2", "a", "1"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c + 1, r + 1, rows[r][c]);
        grid->HideColumn(2);   // would keep the order: "1" before "2"
        grid->SortSettings()->SetFull(true);
        grid->OnCustomCompare = [](TObject*, const String&, const String&, int& Res) { Res = 0; };
        grid->OnGetFormat = [&](TObject*, int ACol, TSortStyle& Style, String&, String&) {
            Style = ACol == 1 ? k.KeyStyle : TSortStyle::ssAlphabetic;
        };
        if (k.ByLine) EXPECT_TRUE(grid->SortLine(1, 1, 2)) << k.Name;
        else grid->Sort(1, TSortDirection::sdAscending);
        EXPECT_EQ(Column(4), (Texts{"1", "0"})) << k.Name;
    }
    grid->OnCustomCompare = nullptr;
    grid->OnGetFormat = nullptr;
}

TEST_F(GridSort, SortLineSwapsRowsOutOfOrder)
{
    Fill({"b", "a"});
    EXPECT_TRUE(grid->SortLine(1, 1, 2));
    EXPECT_EQ(Column(1), (Texts{"a", "b"}));
    EXPECT_FALSE(grid->SortLine(1, 1, 2));
    EXPECT_EQ(grid->CompareCells(1, 1, 2, TSortDirection::sdAscending), -1);
}

// The swap carries the rows' places before the sort with them, so an unsort puts them back.
TEST_F(GridSort, RowsSwappedBySortLineComeBackOnUnsort)
{
    Fill({"c", "a", "b"});
    grid->InitSortXRef();
    EXPECT_TRUE(grid->SortLine(1, 1, 2));
    EXPECT_TRUE(grid->SortLine(1, 2, 3));
    EXPECT_EQ(Column(1), (Texts{"a", "b", "c"}));
    grid->QUnSort();
    EXPECT_EQ(Column(1), (Texts{"c", "a", "b"}));
}

}   // namespace

// A whole-column sort converts each key once before ordering; the order it gives
// must be the one the cell-by-cell comparison gives, whatever the style, the
// direction, the blanks and the tie-break.
TEST_F(GridSort, WholeColumnSortAgreesWithCellComparisons)
{
    struct Case {
        const char* Name;
        std::optional<TSortStyle> Style;   // none: the automatic choice
        Texts Values;
    } cases[] = {
        {"numbers", TSortStyle::ssNumeric, {"10", "9", "-3.5", "100", "", "9", "abc", "0", "1e3"}},
        {"financial", TSortStyle::ssFinancial, {"1,000", "999", "", "12,5", "-1,000", "7"}},
        {"automatic numbers", std::nullopt, {"10", "9", "-3.5", "100", "9", "0", "2"}},
        {"alphanumeric numbers", TSortStyle::ssAlphaNumeric, {"10", "9", "100", "9", "-1"}},
        {"alphanumeric texts", TSortStyle::ssAlphaNumeric, {"b10", "b9", "a", "B", "", "b9"}},
        {"long shared heads", TSortStyle::ssAlphabetic,
         {"abcdefghij2", "abcdefghij10", "abcdefgh", "abcdefghi", "ABCdefgh", "b", "", QString::fromUtf8("a\xc3\xa9"),
          "abcdefgh", QString::fromUtf16(u"abc\u0000d", 5), "abc", QString::fromUtf8("\xf0\x9f\x98\x80"), QString(QChar(0xffff))}},
        {"texts tied past eight and sixteen units", TSortStyle::ssAlphabetic,
         {"abcdefghijklmnopq", "abcdefghijklmnop", "abcdefghijklmnopA", "abcdefghijklmnopq", "abcdefghijklmnoq",
          QString::fromUtf16(u"abcdefghij\u0000k", 12), "abcdefghij", "abcdefghijklmnopqrstuvwxyz0", "",
          "abcdefghijklmnopqrstuvwxyz", QString::fromUtf16(u"abcdefghijklmnopqrstuvwxy\uffff"), "abcdefghijklmnopq",
          "abcdefghijklmnopqrstuvwxyz0", "abcdefgh"}},
        {"no case past sixteen units", TSortStyle::ssAlphaNoCase,
         {"Stra\u00dfe-Nummer-Zwei-B", "STRASSE-NUMMER-ZWEI-a", "strasse-nummer-zwei-A", "strasse-nummer-zwei-", ""}},
        {"no case", TSortStyle::ssAlphaNoCase,
         {"beta", "Alpha", "alpha", "ALPHABETICAL", "", QString::fromUtf8("stra\xc3\x9f" "e"), "STRASSE", "b"}},
        {"automatic texts", std::nullopt, {"pear", "Apple", "apple", "fig", "", "figs"}},
        {"dates", TSortStyle::ssDate, {"01.02.2020", "31.01.2020", "", "01.01.2019", "x", "15.06.2020"}},
        {"automatic dates", std::nullopt, {"01.02.2020", "31.01.2020", "01.01.2019", "15.06.2020"}},
        {"times", TSortStyle::ssTime, {"12:30", "9:05", "23:59:59", "", "00:00"}},
        {"short dates EU", TSortStyle::ssShortDateEU, {"01/02/2020", "02/01/2020", "", "31/12/2019"}},
        {"short dates US", TSortStyle::ssShortDateUS, {"01/02/2020", "02/01/2020", "", "12/31/2019"}},
    };
    TFormatSettings fs = FormatSettings();
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = "dd.mm.yyyy";
    fs.TimeSeparator = u':';
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    SetFormatSettings(fs);
    const int cols = 4;   // 1 the values, 2 a coarse tie-break, 3 the original place
    for (const Case& c : cases) {
        for (const bool full : {false, true})
            for (const bool ignoreBlanks : {false, true})
                for (const TSortBlankPosition pos : {TSortBlankPosition::blFirst, TSortBlankPosition::blLast})
                    for (const TSortDirection dir : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
                        grid->OnGetFormat = [&c](TObject*, int ACol, TSortStyle& Style, String&, String&) {
                            if (ACol == 1 && c.Style) Style = *c.Style;
                        };
                        grid->SortSettings()->SetColumn(1);
                        grid->SortSettings()->SetFull(full);
                        grid->SortSettings()->SetIgnoreBlanks(ignoreBlanks);
                        grid->SortSettings()->SetBlankPos(pos);
                        grid->SortSettings()->SetDirection(dir);
                        const int n = int(c.Values.size());
                        grid->SetColCount(cols);
                        grid->SetRowCount(n + 1);
                        for (int i = 0; i < n; ++i) {
                            grid->SetCells(1, i + 1, c.Values[std::size_t(i)]);
                            grid->SetCells(2, i + 1, QString::number(i % 2));
                            grid->SetCells(3, i + 1, QString::number(i));
                        }
                        const Texts want = OrderByCellComparisons(dir, full);
                        grid->QSort();
                        EXPECT_EQ(Column(3), want) << c.Name << " full " << full << " blanks " << ignoreBlanks << " pos "
                                             << int(pos) << " dir " << int(dir);
                        grid->OnGetFormat = nullptr;
                    }
    }
}

// Rows equal in the sort column are ordered run by run on the columns to the
// right; a run whose cells mix kinds (numbers beside texts under the
// alphanumeric style) falls back to comparing cell by cell while other runs
// compare by keys, and rows equal in several columns reach the last one.
TEST_F(GridSort, TiesAreBrokenRunByRunAsCellComparisonsWould)
{
    const Texts key = {"b", "a", "b", "a", "b", "a", "c", "b", "a", "c"};
    const Texts mixed = {"10", "x", "9", "10", "", "9", "1", "10", "y", "k"};
    const Texts third = {"2", "1", "1", "2", "2", "1", "3", "1", "1", "3"};
    for (const bool full : {false, true})
        for (const TSortDirection dir : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
            grid->SetColCount(5);
            grid->SetRowCount(int(key.size()) + 1);
            for (int i = 0; i < int(key.size()); ++i) {
                grid->SetCells(1, i + 1, key[std::size_t(i)]);
                grid->SetCells(2, i + 1, mixed[std::size_t(i)]);
                grid->SetCells(3, i + 1, third[std::size_t(i)]);
                grid->SetCells(4, i + 1, QString::number(i));
            }
            grid->SortSettings()->SetFull(full);
            grid->OnGetFormat = [](TObject*, int ACol, TSortStyle& Style, String&, String&) {
                if (ACol == 2) Style = TSortStyle::ssAlphaNumeric;
            };
            const Texts want = OrderByCellComparisons(dir, full);
            grid->Sort(1, dir);
            EXPECT_EQ(Column(4), want) << "full " << full << " dir " << int(dir);
        }
}

// Long lists (thousands of rows) are ordered by other means than short ones;
// they must give the order cell comparisons give, blanks and repeats included.
TEST_F(GridSort, LongListsOrderAsCellComparisonsWould)
{
    const int n = 3000;
    const auto number = [](int i) -> String {
        switch (i % 11) {
        case 0: return "";
        case 1: return "-0";
        case 2: return "0";
        case 3: return QString::number(-(i % 97)) + ".5";
        case 4: return "1e" + QString::number(i % 7);
        case 5: return i % 2 ? "inf" : "-inf";
        case 6: return "abc";
        default: return QString::number((i * 7919) % 1013);
        }
    };
    const auto text = [](int i) -> String {
        static const char* parts[] = {"", "a", "abcdefgh", "abcdefghij", "B", "abcdefghijklmnopqr", "zz"};
        return i % 13 == 0 ? String() : QString::fromLatin1(parts[i % 7]) + QString::number((i * 31) % 17);
    };
    // Thousands sharing their first units, told apart (or not) by the next ones and by their length.
    const auto shared = [](int i) -> String {
        static const char* tails[] = {"", "e", "eF", "efghijkl", "efghijklm", "Z", "EF"};
        if (i % 17 == 0) return String();
        return "abcd" + QString::fromLatin1(tails[i % 7]) + (i % 3 ? QString::number((i * 31) % 23) : String());
    };
    // The first long text has a short tail and those after it long ones: the room kept for tails grows past
    // its first guess, again and again, while the keys made before still name theirs.
    const auto outgrown = [](int i) -> String {
        if (i == 0) return "abcdefghi";
        return "abcdefgh" + QString(40 + i % 50, QChar(u'a' + i % 3)) + QString::number((i * 31) % 19);
    };
    struct Case {
        const char* Name;
        TSortStyle Style;
        std::function<String(int)> Value;
    } cases[] = {
        {"numbers", TSortStyle::ssNumeric, number},
        {"tails outgrowing the first", TSortStyle::ssAlphabetic, outgrown},
        {"texts", TSortStyle::ssAlphabetic, text},
        {"texts without case", TSortStyle::ssAlphaNoCase, text},
        {"texts sharing their head", TSortStyle::ssAlphabetic, shared},
        {"texts sharing their head without case", TSortStyle::ssAlphaNoCase, shared},
    };
    for (const Case& c : cases)
        for (const bool ignoreBlanks : {false, true})
            for (const TSortBlankPosition pos : {TSortBlankPosition::blFirst, TSortBlankPosition::blLast})
                for (const TSortDirection dir : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
                    grid->OnGetFormat = [&c](TObject*, int ACol, TSortStyle& Style, String&, String&) {
                        if (ACol == 1) Style = c.Style;
                    };
                    grid->SortSettings()->SetColumn(1);
                    grid->SortSettings()->SetIgnoreBlanks(ignoreBlanks);
                    grid->SortSettings()->SetBlankPos(pos);
                    grid->SortSettings()->SetDirection(dir);
                    grid->SetColCount(4);
                    grid->SetRowCount(n + 1);
                    for (int i = 0; i < n; ++i) {
                        grid->SetCells(1, i + 1, c.Value(i));
                        grid->SetCells(2, i + 1, QString::number(i % 3));
                        grid->SetCells(3, i + 1, QString::number(i));
                    }
                    const Texts want = OrderByCellComparisons(dir, true);
                    grid->QSort();
                    EXPECT_EQ(Column(3), want) << c.Name << " blanks " << ignoreBlanks << " pos " << int(pos)
                                               << " dir " << int(dir);
                    grid->OnGetFormat = nullptr;
                }
}

// A sort begun from a comparison of another works on its own memory: rows
// move whole, and none is lost or doubled.
TEST_F(GridSort, ASortInsideAComparisonLosesNoRow)
{
    std::vector<String> values;
    for (int i = 0; i < 300; ++i) values.push_back(QString::number((i * 37) % 300));
    Fill(values);
    for (int i = 0; i < 300; ++i) grid->SetCells(2, i + 1, QString::number(300 - i));   // the nested sort reverses
    const auto pairs = [&] {
        std::vector<std::pair<String, String>> out;
        for (int r = 1; r < grid->RowCount(); ++r) out.emplace_back(grid->Cells(1, r), grid->Cells(2, r));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = pairs();
    bool nested = false;
    grid->OnGetFormat = [](TObject*, int ACol, TSortStyle& Style, String&, String&) {
        Style = ACol == 1 ? TSortStyle::ssCustom : TSortStyle::ssNumeric;
    };
    grid->OnCustomCompare = [&](TObject*, const String& A, const String& B, int& Res) {
        if (!nested) {
            nested = true;
            grid->QuickSort(2, 1, grid->RowCount() - 1);   // by keys, while the outer sort compares cells
        }
        Res = A.toInt() - B.toInt();
    };
    grid->Sort(1, TSortDirection::sdAscending);
    EXPECT_TRUE(nested);
    EXPECT_EQ(pairs(), before);
}

// Among thousands of rows, a few equal in the sort column are decided by the
// columns to the right: those rows lie anywhere in the grid, tie again in the
// next column or mix kinds there, and end in the order cell comparisons give.
TEST_F(GridSort, AFewTiesAmongThousandsAreDecidedToTheRight)
{
    const int n = 4000;
    struct Case {
        const char* Name;
        std::function<String(int)> Second;   // the tie-break of the rows sharing a value
        std::optional<TSortStyle> SecondStyle;
    } cases[] = {
        {"texts", [](int i) { return QString::fromLatin1(i % 3 ? "b" : "a") + QString::number(i % 5); }, std::nullopt},
        {"equal again", [](int i) { return QString::number(i % 2); }, TSortStyle::ssNumeric},
        {"numbers beside texts", [](int i) { return i % 4 ? QString::number(i % 7) : QString::fromLatin1("x"); },
         TSortStyle::ssAlphaNumeric},
    };
    for (const Case& c : cases)
        for (const TSortDirection dir : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
            grid->OnGetFormat = [&c](TObject*, int ACol, TSortStyle& Style, String&, String&) {
                if (ACol == 1) Style = TSortStyle::ssNumeric;
                if (ACol == 2 && c.SecondStyle) Style = *c.SecondStyle;
            };
            grid->SortSettings()->SetColumn(1);
            grid->SortSettings()->SetFull(true);
            grid->SortSettings()->SetDirection(dir);
            grid->SetColCount(5);
            grid->SetRowCount(n + 1);
            for (int i = 0; i < n; ++i) {
                // Every 97th row repeats the value of a row far away; the rest are unique.
                const auto unique = [n](int k) { return n + (k * 7919) % n; };
                grid->SetCells(1, i + 1, QString::number(unique(i % 97 == 0 ? (i * 31 + 5) % n : i)));
                grid->SetCells(2, i + 1, c.Second(i));
                grid->SetCells(3, i + 1, QString::number(i % 3));
                grid->SetCells(4, i + 1, QString::number(i));
            }
            const Texts want = OrderByCellComparisons(dir, true);
            grid->QSort();
            EXPECT_EQ(Column(4), want) << c.Name << " dir " << int(dir);
            grid->OnGetFormat = nullptr;
        }
}

// Keys that repeat, thousands of rows at a time or a few rows each, tie in
// every column to the right: the tie-break goes through all of them, over
// texts sharing their first units, empty cells and numbers beside texts, in
// both directions, with rows hidden; rows equal in every column keep the
// order they had. The rows' first places sit in a hidden column, which never
// breaks a tie. Tens of thousands of tied rows have their keys put in place
// band by band, rows far apart in the grid landing side by side.
TEST_F(GridSort, RowsTiedInEveryColumnOrderAsCellComparisonsWould)
{
    struct Case {
        const char* Name;
        int Rows;
        int Keys;   // distinct keys among the rows
        bool IgnoreBlanks;
        bool HideRows;
    } cases[] = {
        {"all keys equal", 3000, 1, false, false},
        {"a few long runs", 3000, 7, false, false},
        {"many short runs", 3000, 600, false, false},
        {"short runs, blanks last", 3000, 600, true, false},
        {"long runs beside hidden rows", 3000, 7, false, true},
        {"short runs beside hidden rows, blanks last", 3000, 600, true, true},
        {"all of many rows equal", 20000, 1, false, false},
        {"many rows in short runs beside hidden rows, blanks last", 20000, 4000, true, true},
        {"many rows in long runs, blanks last", 20000, 7, true, false},
    };
    grid->OnGetFormat = [](TObject*, int ACol, TSortStyle& Style, String&, String&) {
        if (ACol == 1) Style = TSortStyle::ssNumeric;
        if (ACol == 2) Style = TSortStyle::ssAlphabetic;
        // Numbers, texts and empty cells side by side. (The automatic style
        // would compare a number and a text one way or the other by which
        // stands first: no order would be the right one.)
        if (ACol == 3) Style = TSortStyle::ssAlphaNumeric;
    };
    for (const Case& c : cases)
        for (const TSortDirection dir : {TSortDirection::sdAscending, TSortDirection::sdDescending}) {
            grid->UnHideRowsAll();
            grid->UnHideColumnsAll();
            grid->SetColCount(5);
            const int n = c.Rows;
            grid->SetRowCount(n + 1);
            for (int i = 0; i < n; ++i) {
                const int k = (i * 7919) % c.Keys;
                grid->SetCells(1, i + 1, k % 5 == 4 ? String() : QString::number(k % 13));
                // Texts sharing their first eight units, or their first twenty.
                grid->SetCells(2, i + 1,
                               k % 3 == 0   ? String("abcdefgh")
                               : k % 3 == 1 ? "abcdefghij" + QString::number(k % 11)
                                            : "abcdefghijklmnopqrst" + QString::number(k % 17));
                grid->SetCells(3, i + 1, k % 4 == 0 ? String() : (k % 4 == 1 ? "x" + QString::number(k) : QString::number(k)));
                grid->SetCells(4, i + 1, QString::number(i));
            }
            if (c.HideRows)
                for (int r = n; r > 0; r -= 97) grid->HideRow(r);
            grid->SortSettings()->SetColumn(1);
            grid->SortSettings()->SetFull(true);
            grid->SortSettings()->SetIgnoreBlanks(c.IgnoreBlanks);
            grid->SortSettings()->SetBlankPos(TSortBlankPosition::blLast);
            grid->SortSettings()->SetDirection(dir);
            // A stable sort by cell comparisons over columns 1 to 3.
            std::vector<int> rows;
            for (int r = 1; r < grid->RowCount(); ++r) rows.push_back(r);
            const int sign = dir == TSortDirection::sdDescending ? -1 : 1;
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                for (int col = 1; col <= 3; ++col)
                    if (const int res = grid->CompareCells(col, a, b, dir)) return sign * res < 0;
                return false;
            });
            Texts want;
            for (const int r : rows) want.push_back(grid->Cells(4, r));
            grid->HideColumn(4);
            grid->QSort();
            grid->UnHideColumn(4);
            EXPECT_EQ(Column(4), want) << c.Name << " dir " << int(dir);
        }
    grid->OnGetFormat = nullptr;
}

namespace {

// Sorting through the header the way a user does: a press and release in the middle of a header cell.
struct GridSortClicks : GridSort {
    void SetUp() override
    {
        GridSort::SetUp();
        grid->SortSettings()->SetShow(true);
    }
    void ClickHeader(int col)
    {
        const TRect r = grid->CellRect(col, 0);
        Simulate::Click(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
};

}   // namespace

// A sort that moves only its column's cells is undone on that column alone:
// the other columns never move, whether the header or a swap sorts.
TEST_F(GridSortClicks, SingleColumnSortsAndTheirUndoMoveOnlyTheSortColumn)
{
    Fill({"c", "a", "b"});
    grid->SortSettings()->SetSingleColumn(true);
    grid->SortSettings()->SetUndoSort(true);
    const struct {
        const char* Step;
        Texts Sorted;
    } steps[] = {{"ascending", {"a", "b", "c"}}, {"descending", {"c", "b", "a"}}, {"undone", {"c", "a", "b"}}};
    for (const auto& s : steps) {
        ClickHeader(1);
        EXPECT_EQ(Column(1), s.Sorted) << s.Step;
        EXPECT_EQ(Column(2), (Texts{"0", "1", "2"})) << s.Step;
    }
    EXPECT_EQ(grid->SortSettings()->Column(), -1);

    grid->SortSettings()->SetColumn(1);
    EXPECT_TRUE(grid->SortLine(1, 1, 2));
    EXPECT_EQ(Column(1), (Texts{"a", "c", "b"}));
    EXPECT_EQ(Column(2), (Texts{"0", "1", "2"}));
    grid->QUnSort();
    EXPECT_EQ(Column(1), (Texts{"c", "a", "b"}));
    EXPECT_EQ(Column(2), (Texts{"0", "1", "2"}));
}

// A row's disjunct selection mark goes with the row when the selection
// follows sorted rows, or when it is the row's own tick (HotmailRowSelect),
// and stays by place otherwise; its modified and disabled marks always go
// with it. Row 1 ("c") is marked; the ascending sort takes it to row 3.
TEST_F(GridSortClicks, RowMarksTravelWithTheirRows)
{
    enum class TMark { Selected, Modified, Disabled };
    const struct {
        const char* Name;
        bool Disjunct, MoveRowOnSort, Hotmail;
        TMark Mark;
        int MarkedAfter;   // the row holding the mark after the sort
    } cases[] = {
        {"selection following sorted rows", true, true, false, TMark::Selected, 3},
        {"selection staying by place", true, false, false, TMark::Selected, 1},
        {"ticks of the row check boxes", true, false, true, TMark::Selected, 3},
        {"modified rows", false, false, false, TMark::Modified, 3},
        {"disabled rows", false, false, false, TMark::Disabled, 3},
    };
    for (const auto& c : cases) {
        grid->MouseActions()->SetHotmailRowSelect(c.Hotmail);
        grid->MouseActions()->SetDisjunctRowSelect(c.Disjunct);
        grid->Navigation()->SetMoveRowOnSort(c.MoveRowOnSort);
        grid->ShowModified()->SetEnabled(c.Mark == TMark::Modified);
        grid->SortSettings()->SetColumn(-1);
        grid->SortSettings()->SetDirection(TSortDirection::sdAscending);
        Fill({"c", "a", "b"});
        grid->InitSortXRef();
        const auto marked = [&](int r) {
            switch (c.Mark) {
            case TMark::Modified: return grid->GetRowModified(r);
            case TMark::Disabled: return !grid->GetRowEnabled(r);
            default: return grid->GetRowSelect(r);
            }
        };
        const auto mark = [&](int r, bool on) {
            switch (c.Mark) {
            case TMark::Modified: grid->SetRowModified(r, on); break;
            case TMark::Disabled: grid->SetRowEnabled(r, !on); break;
            default: grid->SetRowSelect(r, on);
            }
        };
        mark(1, true);
        ClickHeader(1);
        ASSERT_EQ(Column(1), (Texts{"a", "b", "c"})) << c.Name;
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(marked(r), r == c.MarkedAfter) << c.Name << " row " << r;
        if (c.Mark == TMark::Selected) {
            EXPECT_EQ(grid->SelectedRow(0), c.MarkedAfter) << c.Name;
        }
        // A swap carries the mark the same way, and the undo brings it home.
        grid->QUnSort();
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(marked(r), r == 1) << c.Name << " undone, row " << r;
        EXPECT_TRUE(grid->SortLine(1, 1, 2));
        EXPECT_EQ(marked(2), c.MarkedAfter != 1) << c.Name << " swapped";
        for (int r = 1; r <= 3; ++r) mark(r, false);
        grid->ClearRowSelect();
    }
    grid->MouseActions()->SetHotmailRowSelect(false);
}

// SortSettings has one sort column under two names: grouping writes it and
// every sort reads it.
TEST_F(GridSort, TheSortColumnHasOneMeaning)
{
    Fill({"b", "c", "a"});
    grid->SortSettings()->SetSortColumn(2);
    EXPECT_EQ(grid->SortSettings()->Column(), 2);
    grid->SortSettings()->SetDirection(TSortDirection::sdDescending);
    grid->QSort();
    EXPECT_EQ(Column(2), (Texts{"2", "1", "0"}));
    grid->SortSettings()->SetColumn(1);
    EXPECT_EQ(grid->SortSettings()->SortColumn(), 1);
    grid->Group(2);
    EXPECT_EQ(grid->SortSettings()->SortColumn(), 2);
    EXPECT_EQ(grid->SortSettings()->Column(), 2);
}

// A comparison that throws, from the format query or from either compare
// handler, in a plain, indexed or grouped sort, leaves every row where it
// was (none lost, none doubled, no spare row), column 0 in place, the view
// scrolled as it was, the footers as they were and no update pending.
TEST_F(GridSort, AThrowingComparisonRestoresTheViewAndTheFooters)
{
    enum class Throws { Format, Custom, Raw };
    enum class Run { Plain, Indexed, Grouped };
    const int n = 60;
    for (const Throws from : {Throws::Format, Throws::Custom, Throws::Raw})
        for (const Run run : {Run::Plain, Run::Indexed, Run::Grouped}) {
            const std::string name = "throw " + std::to_string(int(from)) + " run " + std::to_string(int(run));
            grid->FloatingFooter()->SetVisible(false);
            grid->SetFixedFooters(0);
            std::vector<String> values;
            for (int i = 0; i < n; ++i) values.push_back(QString::number((i * 37) % n));
            Fill(values);
            grid->SetFixedCols(1);
            for (int r = 1; r <= n; ++r) grid->SetCells(0, r, "k" + QString::number(r));
            grid->SortSettings()->SetNormalCellsOnly(true);
            grid->FloatingFooter()->SetVisible(true);
            if (run == Run::Grouped) grid->AddNode(1, n - 1);
            grid->SortIndexes()->Clear();
            grid->SortIndexes()->AddIndex(1, true);
            grid->SortSettings()->SetColumn(1);
            const Texts before1 = Column(1), before0 = Column(0), before2 = Column(2);
            const int rows = grid->RowCount(), footers = grid->FixedFooters(), updates = grid->UpdateCount();
            grid->SetRow(40);
            grid->SetTopRow(30);
            const int top = grid->TopRow();
            int calls = 0;
            grid->OnGetFormat = [&](TObject*, int, TSortStyle& Style, String&, String&) {
                if (from == Throws::Format) throw EZvGridError("format failed");
                Style = from == Throws::Custom ? TSortStyle::ssCustom : TSortStyle::ssRaw;
            };
            grid->OnCustomCompare = [&](TObject*, const String&, const String&, int& Res) {
                if (++calls == 25) throw EZvGridError("compare failed");
                Res = 1;
            };
            grid->OnRawCompare = [&](TObject*, int, int, int, int& Res) {
                if (++calls == 25) throw EZvGridError("compare failed");
                Res = -1;
            };
            const auto sort = [&] {
                if (run == Run::Plain) grid->QSort();
                else if (run == Run::Indexed) grid->QSortIndexed();
                else grid->QSortGroup();
            };
            EXPECT_THROW(sort(), EZvGridError) << name;
            EXPECT_EQ(grid->RowCount(), rows) << name;
            EXPECT_EQ(grid->FixedFooters(), footers) << name;
            EXPECT_TRUE(grid->FloatingFooter()->Visible()) << name;
            EXPECT_EQ(grid->UpdateCount(), updates) << name;
            EXPECT_EQ(grid->TopRow(), top) << name;
            EXPECT_EQ(Column(0), before0) << name;
            EXPECT_EQ(Column(1), before1) << name;
            EXPECT_EQ(Column(2), before2) << name;
            for (int r = rows; r < rows + 3; ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    EXPECT_TRUE(grid->GetGridCell(c, r).isEmpty()) << name << ": a spare row left at " << r;
            grid->OnGetFormat = nullptr;
            grid->OnCustomCompare = nullptr;
            grid->OnRawCompare = nullptr;
            if (run == Run::Grouped) grid->RemoveNode(1);
            grid->SetFixedCols(0);
            grid->SortSettings()->SetNormalCellsOnly(false);
        }
}

// A sort column or index past every column, stored or hidden, compares all rows equal.
TEST_F(GridSort, AColumnOutsideTheGridMovesNoRow)
{
    Fill({"c", "a", "b"});
    grid->Sort(7, TSortDirection::sdAscending);
    EXPECT_EQ(Column(1), (Texts{"c", "a", "b"}));
    grid->SortIndexes()->AddIndex(9, true);
    grid->QSortIndexed();
    grid->QuickSort(8, 1, 3);
    grid->SortLine(9, 1, 2);
    EXPECT_EQ(grid->CompareCells(9, 1, 2, TSortDirection::sdAscending), 0);
    EXPECT_EQ(Column(1), (Texts{"c", "a", "b"}));
}

// The header turns a sorted column round on each click and, with UndoSort,
// undoes the sort on the click that would take it back to its first direction.
TEST_F(GridSortClicks, UndoComesAfterBothDirectionsFromTheInitialOne)
{
    const struct {
        TSortDirection Init;
        Texts First, Second;
    } cases[] = {
        {TSortDirection::sdAscending, {"a", "b", "c"}, {"c", "b", "a"}},
        {TSortDirection::sdDescending, {"c", "b", "a"}, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        grid->SortSettings()->SetColumn(-1);
        grid->SortSettings()->SetInitSortDirection(c.Init);
        grid->SortSettings()->SetUndoSort(true);
        Fill({"b", "c", "a"});
        grid->InitSortXRef();
        ClickHeader(1);
        EXPECT_EQ(Column(1), c.First);
        EXPECT_EQ(grid->SortSettings()->Direction(), c.Init);
        ClickHeader(1);
        EXPECT_EQ(Column(1), c.Second);
        ClickHeader(1);
        EXPECT_EQ(Column(1), (Texts{"b", "c", "a"}));
        EXPECT_EQ(grid->SortSettings()->Column(), -1);
        // Without UndoSort the third click only turns the column round again.
        grid->SortSettings()->SetUndoSort(false);
        ClickHeader(1);
        ClickHeader(1);
        ClickHeader(1);
        EXPECT_EQ(Column(1), c.First);
        EXPECT_EQ(grid->SortSettings()->Column(), 1);
    }
}

// A header click and a program running the click's rule through the sort
// service end alike after every step of a seeded sequence: the rows, the sort
// column and direction, the indexes and what OnClickSort reported, over
// plain, undoing and indexed sorts, with and without the index key (Shift or
// Ctrl, as IndexSortKey says).
TEST_F(GridSortClicks, AClickAndTheServicesClickRuleSortAlike)
{
    auto* twin = AddGrid(0, 0, 460, 300);
    std::vector<int> clicked, ruled;
    grid->OnClickSort = [&](TObject*, int c) { clicked.push_back(c); };
    twin->OnClickSort = [&](TObject*, int c) { ruled.push_back(c); };
    const auto state = [](TZvStringGrid* g) {
        std::vector<String> out;
        for (int r = 1; r < g->RowCount(); ++r)
            for (int c = 1; c < g->ColCount(); ++c) out.push_back(g->Cells(c, r));
        const TSortSettings& s = *g->SortSettings();
        out.push_back(QStringLiteral("column %1 direction %2").arg(s.Column()).arg(int(s.Direction())));
        for (int i = 0; i < g->SortIndexes()->Count(); ++i)
            out.push_back(QStringLiteral("index %1").arg(g->SortIndexes()->SortColumns(i)));
        return out;
    };
    std::mt19937 random(73);
    const struct {
        const char* Name;
        bool Indexed, Undo;
        TIndexSortKey Key;
    } runs[] = {
        {"plain", false, false, TIndexSortKey::ikShift},
        {"undoing", false, true, TIndexSortKey::ikShift},
        {"indexed by Shift", true, false, TIndexSortKey::ikShift},
        {"indexed by Ctrl", true, false, TIndexSortKey::ikCtrl},
    };
    for (const auto& run : runs) {
        for (TZvStringGrid* g : {grid, twin}) {
            g->SetColCount(4);
            g->SetRowCount(13);
            for (int r = 1; r < 13; ++r) {
                g->SetCells(1, r, QString(QChar(u'a' + (r * 7) % 5)));
                g->SetCells(2, r, QString::number((r * 5) % 3));
                g->SetCells(3, r, QString::number(r));
            }
            TSortSettings& s = *g->SortSettings();
            s.SetShow(true);
            s.SetIndexShow(run.Indexed);
            s.SetUndoSort(run.Undo);
            s.SetIndexSortKey(run.Key);
            s.SetColumn(-1);
            s.SetDirection(TSortDirection::sdAscending);
            g->SortIndexes()->Clear();
            g->InitSortXRef();
        }
        for (int step = 0; step < 24; ++step) {
            const int col = 1 + int(random() % 3);
            const bool key = random() % 2 == 1;
            const Qt::KeyboardModifiers held =
                !key ? Qt::NoModifier : run.Key == TIndexSortKey::ikCtrl ? Qt::ControlModifier : Qt::ShiftModifier;
            const TRect r = grid->CellRect(col, 0);
            const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            Simulate::MouseDown(grid, at, Qt::LeftButton, held);
            Simulate::MouseUp(grid, at, Qt::LeftButton, held);
            ClearKeyStates();
            twin->SortService().SortOnHeaderClick(col, key);
            ASSERT_EQ(state(grid), state(twin)) << run.Name << " step " << step;
        }
    }
    EXPECT_EQ(clicked, ruled);
    EXPECT_EQ(int(clicked.size()), 4 * 24);
}

// With MoveRowOnSort the current row follows its row and the range selected
// before is forgotten: the rows it named are scattered by the sort.
TEST_F(GridSortClicks, TheFollowedRowAloneIsSelectedAfterASort)
{
    Fill({"d", "a", "c", "b"});
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->Navigation()->SetMoveRowOnSort(true);
    const TRect from = grid->CellRect(1, 1), to = grid->CellRect(1, 3);
    Simulate::Click(grid, {(from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2});
    const TPoint end{(to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2};
    Simulate::MouseDown(grid, end, Qt::LeftButton, Qt::ShiftModifier);
    Simulate::MouseUp(grid, end, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(grid->Selection().Bottom - grid->Selection().Top, 2);
    const String current = grid->Cells(1, grid->Row());
    ClickHeader(1);
    ASSERT_EQ(Column(1), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(grid->Cells(1, grid->Row()), current);
    EXPECT_EQ(grid->Selection().Top, grid->Row());
    EXPECT_EQ(grid->Selection().Bottom, grid->Row());
}

// With a column hidden to its left, every entry that takes a column takes it
// as shown: column 1 on screen is the store's column 2.
TEST_F(GridSort, EveryEntryReadsItsColumnAsShown)
{
    const struct {
        const char* Name;
        std::function<void()> SortShownColumn1;
    } cases[] = {
        {"Sort", [&] { grid->Sort(1, TSortDirection::sdAscending); }},
        {"SortByColumn", [&] { grid->SortByColumn(1); }},
        {"QuickSort", [&] { grid->QuickSort(1, 1, 3); }},
        {"SortLine", [&] { grid->SortLine(1, 1, 2), grid->SortLine(1, 2, 3), grid->SortLine(1, 1, 2); }},
    };
    for (const auto& c : cases) {
        grid->UnHideColumnsAll();
        Fill({"a", "b", "c"}, 4);
        for (int r = 1; r <= 3; ++r) grid->SetCells(3, r, QString::number(3 - r));   // shown as column 2
        grid->SetCells(2, 1, "z");
        grid->SetCells(2, 2, "y");
        grid->SetCells(2, 3, "x");
        grid->HideColumn(1);
        c.SortShownColumn1();
        EXPECT_EQ(grid->GetGridCell(2, 1), String("x")) << c.Name;
        EXPECT_EQ(grid->GetGridCell(2, 3), String("z")) << c.Name;
        EXPECT_EQ(grid->GetGridCell(1, 1), String("c")) << c.Name << ": the hidden column moves with its row";
    }
    grid->UnHideColumnsAll();
}

// The current row follows its row exactly when the selection marks do: with
// disjunct row selection too, it stays by place unless MoveRowOnSort, and the
// marks are left as they were.
TEST_F(GridSort, WithDisjunctRowsTheCurrentRowMovesAsTheMarksDo)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    for (const bool follow : {false, true}) {
        grid->Navigation()->SetMoveRowOnSort(follow);
        grid->SortSettings()->SetColumn(-1);
        Fill({"d", "a", "c", "b"});
        grid->SetRow(1);   // "d"
        grid->ClearRowSelect();
        grid->SetRowSelect(3, true);   // "c", and in the sorted order again row 3
        grid->Sort(1, TSortDirection::sdAscending);
        ASSERT_EQ(Column(1), (Texts{"a", "b", "c", "d"}));
        EXPECT_EQ(grid->Row(), follow ? 4 : 1) << follow;
        for (int r = 1; r <= 4; ++r) EXPECT_EQ(grid->GetRowSelect(r), r == 3) << follow << " row " << r;
    }
}

// The sort column stays on its column when a column left of it is hidden or shown, as it does when columns
// move: the header's next click turns that column round rather than sorting another.
TEST_F(GridSortClicks, TheSortColumnStaysOnItsColumnThroughHideAndShow)
{
    grid->SetColCount(5);
    grid->SetRowCount(4);
    const char* values[] = {"b", "c", "a"};
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) grid->SetCellEx(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
        grid->SetCellEx(3, r, String::fromLatin1(values[r - 1]));
    }
    const auto sorted = [&] {
        Texts out;
        for (int r = 1; r < grid->RowCount(); ++r) out.push_back(grid->GetCellEx(3, r));
        return out;
    };
    ClickHeader(3);
    ASSERT_EQ(sorted(), (Texts{"a", "b", "c"}));

    grid->HideColumn(1);
    EXPECT_EQ(grid->SortSettings()->Column(), 2) << "stored column 3 now shows at 2";
    ClickHeader(2);
    EXPECT_EQ(sorted(), (Texts{"c", "b", "a"})) << "the same column turned round";
    EXPECT_EQ(grid->SortSettings()->Direction(), TSortDirection::sdDescending);

    grid->UnHideColumn(1);
    EXPECT_EQ(grid->SortSettings()->Column(), 3);
    grid->HideColumn(4);
    EXPECT_EQ(grid->SortSettings()->Column(), 3) << "a column to its right changes nothing";
    grid->UnHideColumn(4);

    // The sorted column itself hidden: no shown column is sorted; shown again, it is, the same way round.
    grid->HideColumn(3);
    EXPECT_EQ(grid->SortSettings()->Column(), -1);
    grid->HideColumn(0);
    grid->UnHideColumn(0);
    grid->UnHideColumn(3);
    EXPECT_EQ(grid->SortSettings()->Column(), 3);
    EXPECT_EQ(grid->SortSettings()->Direction(), TSortDirection::sdDescending);
    // A sort made while it was hidden wins.
    grid->HideColumn(3);
    ClickHeader(1);
    grid->UnHideColumn(3);
    EXPECT_EQ(grid->SortSettings()->Column(), 1);
}

// Seeded runs of hide, show and move against a plain list of the columns: the sort column always names the
// column that was sorted, or none while it is hidden, and comes back with it.
TEST_F(GridSort, TheSortColumnFollowsItsColumnThroughRandomHidesShowsAndMoves)
{
    grid->SetOptions(grid->Options() + goColMoving);
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        grid->UnHideColumnsAll();
        grid->SetColCount(7);
        grid->SetRowCount(2);
        for (int c = 0; c < 7; ++c) grid->SetCellEx(c, 0, QStringLiteral("h%1").arg(c));
        std::mt19937 random(seed);
        const String sortedHeader = QStringLiteral("h%1").arg(random() % 7);
        for (int c = 0; c < grid->ColCount(); ++c)
            if (grid->GetCellEx(grid->RealColIndex(c), 0) == sortedHeader) grid->SortSettings()->SetColumn(c);
        for (int step = 0; step < 60; ++step) {
            const int kind = int(random() % 3);
            if (kind == 0) {
                grid->HideColumn(int(random() % 7));
            } else if (kind == 1) {
                grid->UnHideColumn(int(random() % 7));
            } else if (grid->ColCount() > 1) {
                const int from = int(random() % unsigned(grid->ColCount()));
                const int to = int(random() % unsigned(grid->ColCount()));
                if (from != to) grid->MoveColumn(from, to);
            }
            int want = -1;
            for (int c = 0; c < grid->ColCount(); ++c)
                if (grid->GetCellEx(grid->RealColIndex(c), 0) == sortedHeader) want = c;
            ASSERT_EQ(grid->SortSettings()->Column(), want) << "step " << step;
        }
    }
}

// Seeded random tables against a plain model: a stable sort of the rows by
// cell comparisons over a copy of the order. Keys repeat through every
// column, so ties reach the last one; cells mix numbers written as text
// (with signs, exponents, leading zeros and spaces), words sharing long
// heads, case and blanks; the settings vary. Sizes go from a few rows to
// tens of thousands, past where keys are ordered by other means and put in
// place band by band. Each sort is undone to the order before it, and sorted
// again on the memory the first one kept.
TEST_F(GridSort, RandomTablesSortAsAStableModelAndUnsortBack)
{
    static const char* numbers[] = {"12", "-3.5", "007", "1e3", " 5", "0", "-0", "12.0", "99999", "3", "inf", "-7"};
    static const char* words[] = {"pear", "Pear", "apple", "abcdefghij1", "abcdefghij10", "abcdefghijklmnopqrst2",
                                  "abcdefgh", "ABCDEFGH", "zz", "stra\u00dfe", "STRASSE", "b"};
    // Styles whose comparisons order any mix of these texts consistently.
    const TSortStyle styles[] = {TSortStyle::ssNumeric, TSortStyle::ssAlphabetic, TSortStyle::ssAlphaNoCase,
                                 TSortStyle::ssAlphaNumeric};
    constexpr int Keys = 3;   // columns 1 to 3; column 4 the row's first place, hidden while sorting
    for (const unsigned seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u, 21u, 22u}) {
        std::mt19937 random(seed);
        const int sizes[] = {40, 2600, 12000};
        const int n = sizes[seed % 3];
        TSortStyle style[Keys + 1];
        for (int c = 1; c <= Keys; ++c) style[c] = styles[random() % 4];
        grid->OnGetFormat = [&style](TObject*, int ACol, TSortStyle& Style, String&, String&) {
            if (ACol >= 1 && ACol <= Keys) Style = style[ACol];
        };
        TSortSettings& set = *grid->SortSettings();
        set.SetColumn(1);
        set.SetFull(random() % 4 != 0);
        set.SetIgnoreBlanks(random() % 2 == 0);
        set.SetBlankPos(random() % 2 ? TSortBlankPosition::blFirst : TSortBlankPosition::blLast);
        const TSortDirection dir = random() % 2 ? TSortDirection::sdAscending : TSortDirection::sdDescending;
        set.SetDirection(dir);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " rows " << n << " full " << set.Full() << " blanks "
                                        << set.IgnoreBlanks() << " dir " << int(dir));
        grid->UnHideColumnsAll();
        grid->SetColCount(Keys + 2);
        grid->SetRowCount(n + 1);
        // A few records, each repeated many times: rows sharing a record tie in every column.
        const int records = 1 + int(random() % unsigned(std::max(n / 4, 2)));
        std::vector<std::array<String, Keys + 1>> record(static_cast<std::size_t>(records));
        for (auto& r : record)
            for (int c = 1; c <= Keys; ++c) {
                const unsigned pick = random() % 10;
                // Numeric and alphanumeric columns take numbers, words and blanks; the others words and blanks.
                const bool numeric = style[c] == TSortStyle::ssNumeric || style[c] == TSortStyle::ssAlphaNumeric;
                r[std::size_t(c)] = pick == 0              ? String()
                                    : numeric && pick < 6 ? String(numbers[random() % std::size(numbers)])
                                                          : String(words[random() % std::size(words)]);
            }
        for (int i = 0; i < n; ++i) {
            const auto& r = record[random() % unsigned(records)];
            for (int c = 1; c <= Keys; ++c) grid->SetCells(c, i + 1, r[std::size_t(c)]);
            grid->SetCells(Keys + 1, i + 1, QString::number(i));
        }
        std::vector<int> rows(static_cast<std::size_t>(n));
        std::iota(rows.begin(), rows.end(), 1);
        const int sign = dir == TSortDirection::sdDescending ? -1 : 1;
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (int col = 1; col <= Keys; ++col) {
                const int res = grid->CompareCells(col, a, b, dir);
                if (res != 0 || !set.Full()) return sign * res < 0;
            }
            return false;
        });
        Texts want, before;
        for (const int r : rows) want.push_back(grid->Cells(Keys + 1, r));
        for (int i = 0; i < n; ++i) before.push_back(QString::number(i));
        for (int round = 0; round < 2; ++round) {
            grid->HideColumn(Keys + 1);
            grid->QSort();
            grid->UnHideColumn(Keys + 1);
            ASSERT_EQ(Column(Keys + 1), want) << "round " << round;
            grid->QUnSort();
            ASSERT_EQ(Column(Keys + 1), before) << "round " << round;
            for (int r = 0; r < grid->RowCount(); r += 97) ASSERT_EQ(grid->SortRowXRef()->Items(r), r);
        }
        grid->OnGetFormat = nullptr;
    }
}

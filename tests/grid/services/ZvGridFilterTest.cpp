// Filtering the grid's rows: the condition language as rows see it, how
// items join, levels stacking and coming back, narrowing while typing, and
// the header filter lists picking, ticking and closing.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<String>;

struct GridFilter : GridOnForm<> {
    void SetUp() override
    {
        ShowGrid(480, 360);
    }
    void Fill(const Texts& values)
    {
        grid->SetFilterActive(false);   // hidden rows come back first, so the new values are all there is
        grid->SetColCount(3);
        grid->SetRowCount(int(values.size()) + 1);
        grid->SetCells(1, 0, "head");
        for (int i = 0; i < int(values.size()); ++i) {
            grid->SetCells(1, i + 1, values[std::size_t(i)]);
            grid->SetCells(2, i + 1, QString::number(i));
        }
    }
    Texts Shown(int c = 1)
    {
        Texts out;
        for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) out.push_back(grid->Cells(c, r));
        return out;
    }
    void FilterOn(const String& condition, bool caseSensitive = true)
    {
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        TFilterData* f = grid->Filter()->Add();
        f->SetColumn(1);
        f->SetCondition(condition);
        f->SetCaseSensitive(caseSensitive);
        grid->SetFilterActive(true);
    }
};

TEST_F(GridFilter, ConditionsPassTheRowsTheySay)
{
    struct Case {
        const char* Condition;
        Texts Values, Pass;
        bool CaseSensitive = true;
    };
    const Case cases[] = {
        {"abc", {"abc", "ABC", "xabc"}, {"abc"}},
        {"abc", {"abc", "ABC", "xabc"}, {"abc", "ABC"}, false},
        {"*abc*", {"abc", "xabcx", "ab"}, {"abc", "xabcx"}},
        {"a?c", {"abc", "ac", "abbc"}, {"abc"}},
        {">10&<20", {"10", "15", "20", "9"}, {"15"}},
        {">=10&<=20", {"10", "15", "20", "21"}, {"10", "15", "20"}},
        {"!*x*", {"axb", "ab", "x"}, {"ab"}},
        {"a|b", {"a", "b", "c"}, {"a", "b"}},
        {"a;b", {"a", "b", "c"}, {"a", "b"}},
        {"=abc", {"abc", "abcd"}, {"abc"}},
        {"a b", {"ab", "a b"}, {"ab"}},
        {"\"a b\"", {"ab", "a b"}, {"a b"}},
        {"*a*|*b*&*c*", {"ac", "a", "bc", "c"}, {"ac", "bc"}},
        {"(*a*|*b*)&*c*", {"ac", "a", "bc", "c"}, {"ac", "bc"}},
        {">b", {"a", "b", "c"}, {"c"}},
        {">01/02/2020", {"15/01/2020", "02/02/2020", "01/03/2019"}, {"02/02/2020"}},
        {"", {"x", ""}, {"x", ""}},
        {"a^b", {"a", "b", "c"}, {"a", "b"}},
        {"(a)|(c)", {"a", "b", "c"}, {"a", "c"}},
        {">\"01/02/2020 10:00\"", {"01/02/2020 09:00", "01/02/2020 12:00", "02/02/2020"}, {"01/02/2020 12:00", "02/02/2020"}},
        {"a*|b*&*z", {"az", "a", "bz", "cz"}, {"az", "bz"}},
        {"a*&*z|c*", {"az", "a", "cz", "c"}, {"az", "cz", "c"}},
        {"\">5&<10\"", {"3", "7", "12"}, {"7"}},
        {"\">10^<5\"", {"3", "7", "12"}, {"3", "12"}},
        {"\">=5&<=7\"", {"4", "5", "7", "8"}, {"5", "7"}},
        // Strictly left to right: (a*|b)&*c; a precedence of "&" would let "a" through.
        {"a*|b&*c", {"a", "b", "ac", "bc"}, {"ac"}},
        {"!a|b", {"a", "b", "c"}, {"b", "c"}},
        {"(a|b)&!b", {"a", "b", "c"}, {"a"}},
        {"((a|b))&(!a)", {"a", "b", "c"}, {"b"}},
        {"\"a|b\"", {"a|b", "a", "b"}, {"a|b"}},
        {"?", {"", "a", "ab"}, {"a"}},
        {"a**b", {"ab", "axxb", "ba"}, {"ab", "axxb"}},
        {">=\"b\"", {"a", "b", "c"}, {"b", "c"}},
    };
    TFormatSettings fs = FormatSettings();
    fs.DateSeparator = u'/';
    fs.ShortDateFormat = "dd/mm/yyyy";
    SetFormatSettings(fs);
    for (const Case& c : cases) {
        Fill(c.Values);
        FilterOn(c.Condition, c.CaseSensitive);
        EXPECT_EQ(Shown(), c.Pass) << c.Condition;
    }
    ResetFormatSettingsFromSystem();
}

// A date's three numbers are taken in the order the short date format names
// day, month and year; a time may follow; an impossible date is text.
TEST_F(GridFilter, DatesReadInTheLocalesOrder)
{
    struct Case {
        QChar Separator;
        const char* Format;
        const char* Condition;
        Texts Values, Pass;
    };
    const Case cases[] = {
        {u'/', "mm/dd/yyyy", ">02/01/2020", {"01/15/2020", "02/02/2020", "12/31/2019"}, {"02/02/2020"}},
        {u'.', "dd.mm.yyyy", "<=01.02.2020", {"31.01.2020", "01.02.2020", "02.02.2020"}, {"31.01.2020", "01.02.2020"}},
        {u'-', "yyyy-mm-dd", ">2020-02-01", {"2020-01-31", "2020-02-02", "2019-12-31"}, {"2020-02-02"}},
        {u'.', "dd.mm.yyyy", ">\"01.02.2020 10:30\"", {"01.02.2020 10:29", "01.02.2020 10:31:05"},
         {"01.02.2020 10:31:05"}},
        // 32.01.2020 is no date: it compares as text, after "01..." by its first character.
        {u'.', "dd.mm.yyyy", ">01.02.2020", {"32.01.2020", "00.13.2020"}, {"32.01.2020"}},
        // A leap second still reads as a time (9:00:60 is 9:01); a 61st second or a 60th minute make the
        // text no date, and "9..." then passes as text, after "1...".
        {u'.', "dd.mm.yyyy", ">\"01.02.2020 10:00:00\"",
         {"01.02.2020 9:00:60", "01.02.2020 10:00:60", "01.02.2020 9:00:61", "01.02.2020 9:60"},
         {"01.02.2020 10:00:60", "01.02.2020 9:00:61", "01.02.2020 9:60"}},
        // 2:59:60 is 3:00 as a time, not below it; hour 24 is no time, and "2..." is below "3..." as text.
        {u'.', "dd.mm.yyyy", "<\"01.02.2020 3:00\"", {"01.02.2020 2:59:60", "01.02.2020 24:00", "01.02.2020 3:00:60"},
         {"01.02.2020 24:00"}},
    };
    for (const Case& c : cases) {
        TFormatSettings fs = FormatSettings();
        fs.DateSeparator = c.Separator;
        fs.ShortDateFormat = c.Format;
        SetFormatSettings(fs);
        Fill(c.Values);
        FilterOn(c.Condition);
        EXPECT_EQ(Shown(), c.Pass) << c.Format << " " << c.Condition;
    }
    ResetFormatSettingsFromSystem();
}

TEST_F(GridFilter, LocaleNumbersCompareByValue)
{
    RegionalScope scope(u',', u'.');
    Fill({"1000,4", "1000,6", "2.000"});
    FilterOn(">1.000,5");
    EXPECT_EQ(Shown(), (Texts{"1000,6", "2.000"}));

    // Thousand separators anywhere, the decimal comma, equality across spellings, signs; a text that is no
    // number compares as text.
    struct Case {
        const char* Condition;
        Texts Values, Pass;
    };
    const Case cases[] = {
        {"<=2,5", {"2,50", "2,51", "-3", "10"}, {"2,50", "-3"}},
        {">=1.000", {"999", "1000", "1.000,0", "1.0.00"}, {"1000", "1.000,0", "1.0.00"}},
        {">-1,5&<1,5", {"-1,4", "-1,6", "1,49", "0"}, {"-1,4", "1,49", "0"}},
        {">9", {"10", "9,01", "8,99", "x"}, {"10", "9,01", "x"}},
    };
    for (const Case& c : cases) {
        Fill(c.Values);
        FilterOn(c.Condition);
        EXPECT_EQ(Shown(), c.Pass) << c.Condition;
    }
}

TEST_F(GridFilter, EachItemTestsTheTextItsDataNames)
{
    Fill({"<b>red</b>", "blue", "green"});
    grid->SetCells(0, 2, "Red too");
    // The displayed text differs from the stored one in the third row.
    const auto display = [&](TObject*, int ACol, int ARow, String& Value) {
        if (ACol == 1 && ARow == 3) Value = "red";
    };
    struct Case {
        TFilterCells Data;
        const char* Condition;
        Texts Pass;   // column 2, the rows' starting positions
    };
    const Case cases[] = {
        {TFilterCells::fcNormal, "green", {"2"}},
        {TFilterCells::fcVirtual, "red", {"2"}},
        {TFilterCells::fcStripHTML, "red", {"0", "2"}},
        // The whole row, stored texts without case, wherever the text occurs in it.
        {TFilterCells::fcRow, "RED", {"0", "1"}},
    };
    for (const Case& c : cases) {
        grid->SetFilterActive(false);
        grid->OnGetDisplText = nullptr;
        if (c.Data != TFilterCells::fcRow) grid->OnGetDisplText = display;
        grid->Filter()->Clear();
        TFilterData* f = grid->Filter()->Add();
        f->SetColumn(1);
        f->SetData(c.Data);
        f->SetCondition(c.Condition);
        grid->SetFilterActive(true);
        EXPECT_EQ(Shown(2), c.Pass) << int(c.Data);
    }
}

// Most cells are tested where they lie, without a copy; a cell whose text
// the test must first trim, untag or decode, or that a display handler or a
// cell object may dress, is tested as made, so each row passes exactly as
// its cleaned text says, whichever way its cell is read.
TEST_F(GridFilter, CellsThatNeedCleaningPassAsTheirCleanedText)
{
    Fill({"7", " 7", "7\t", "77", "", EncodeUnicodeCellText("7"), "7", "7", "x 7", "a<7", "|7"});
    grid->HilightInCell(true, "7", 1, 7);   // row 7 holds search tags around its 7
    ASSERT_NE(grid->Cells(1, 7), String("7"));
    grid->SetColors(1, 8, clRed);           // row 8's cell carries an object
    struct Case {
        TFilterCells Data;
        TFilterMethod Method;
        bool Handler;   // a display handler that changes nothing
        const char* Condition;
        Texts Pass;     // column 2, the rows' starting positions
    };
    const Texts sevens{"0", "1", "2", "5", "6", "7"};
    const Case cases[] = {
        {TFilterCells::fcNormal, TFilterMethod::fmExpression, false, "7", sevens},
        {TFilterCells::fcVirtual, TFilterMethod::fmExpression, false, "7", sevens},
        {TFilterCells::fcVirtual, TFilterMethod::fmExpression, true, "7", sevens},
        {TFilterCells::fcNormal, TFilterMethod::fmLiteral, false, "7", sevens},
        {TFilterCells::fcVirtual, TFilterMethod::fmLiteral, false, "7", sevens},
        {TFilterCells::fcVirtual, TFilterMethod::fmExpression, false, "*7*",
         {"0", "1", "2", "3", "5", "6", "7", "8", "9", "10"}},
        {TFilterCells::fcVirtual, TFilterMethod::fmExpression, false, "!*7*", {"4"}},
        {TFilterCells::fcVirtual, TFilterMethod::fmLiteral, false, "a<7", {"9"}},
        {TFilterCells::fcNormal, TFilterMethod::fmLiteral, false, "|7", {"10"}},
    };
    for (const Case& c : cases) {
        grid->SetFilterActive(false);
        grid->OnGetDisplText = nullptr;
        if (c.Handler) grid->OnGetDisplText = [](TObject*, int, int, String&) {};
        grid->Filter()->Clear();
        TFilterData* f = grid->Filter()->Add();
        f->SetColumn(1);
        f->SetData(c.Data);
        f->SetMethod(c.Method);
        f->SetCondition(c.Condition);
        grid->SetFilterActive(true);
        EXPECT_EQ(Shown(2), c.Pass) << int(c.Data) << " method " << int(c.Method) << " handler " << c.Handler << " "
                                    << c.Condition;
    }
    grid->OnGetDisplText = nullptr;
}

TEST_F(GridFilter, TheConditionListJoinsItemsAndKeepsOnePerColumnAsked)
{
    TFilter& filter = *grid->Filter();
    filter.Clear();
    EXPECT_EQ(filter.Add()->Operation(), TFilterOperation::foNONE);
    EXPECT_EQ(filter.Add()->Operation(), TFilterOperation::foAND);
    filter.Items(1)->SetColumn(2);
    EXPECT_FALSE(filter.HasFilter(3));
    TFilterData* added = filter.GetColFilter(3);
    EXPECT_EQ(added->Column(), 3);
    EXPECT_EQ(filter.Count(), 3);
    EXPECT_EQ(filter.GetColFilter(3), added) << "an existing item is handed back, not doubled";
    EXPECT_EQ(filter.Count(), 3);
    filter.Add()->SetColumn(2);
    filter.RemoveColumnFilter(2);
    EXPECT_FALSE(filter.HasFilter(2));
    EXPECT_EQ(filter.Count(), 2);
    EXPECT_TRUE(filter.HasFilter(3));
}

TEST_F(GridFilter, AStarPatternDoesNotBacktrackWithoutEnd)
{
    // Each star would try every split of the text before; this must answer at once.
    const String text = String(10000, u'a');
    EXPECT_FALSE(MatchFilterExpression("*a*a*a*a*a*b", text, true));
    EXPECT_TRUE(MatchFilterExpression("*a*a*a*a*a*", text, true));
}

TEST_F(GridFilter, ItemsJoinInOrderAndAFailingShortItemEndsTheTest)
{
    Fill({"a", "b", "c"});
    grid->Filter()->Clear();
    TFilterData* first = grid->Filter()->Add();
    first->SetColumn(1);
    first->SetCondition("a");
    TFilterData* second = grid->Filter()->Add();
    second->SetColumn(1);
    second->SetCondition("b");
    second->SetOperation(TFilterOperation::foOR);
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));

    grid->SetFilterActive(false);
    first->SetOperation(TFilterOperation::foSHORT);
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"a"})) << "a failing short item cannot be rescued by a later or";

    grid->SetFilterActive(false);
    first->SetOperation(TFilterOperation::foNONE);
    second->SetOperation(TFilterOperation::foXOR);
    second->SetCondition("*");
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"b", "c"}));
}

// An "and" after a failed result or an "or" after a passed one cannot change
// the row's result: its cell is not read, and a later item still counts.
TEST_F(GridFilter, ItemsThatCannotChangeTheResultAreNotRead)
{
    Fill({"a", "b", "c"});
    std::vector<int> asked;
    grid->OnGetDisplText = [&](TObject*, int ACol, int ARow, String&) {
        if (ACol == 2) asked.push_back(ARow);
    };
    grid->Filter()->Clear();
    TFilterData* first = grid->Filter()->Add();
    first->SetColumn(1);
    first->SetCondition("a|b");
    TFilterData* second = grid->Filter()->Add();   // "and" by default
    second->SetColumn(2);
    second->SetCondition("*");
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
    EXPECT_EQ(asked, (std::vector<int>{1, 2})) << "row 3 failed before the and";

    grid->SetFilterActive(false);
    asked.clear();
    second->SetOperation(TFilterOperation::foOR);
    TFilterData* third = grid->Filter()->Add();
    third->SetColumn(1);
    third->SetCondition("c");
    third->SetOperation(TFilterOperation::foNONE);
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"c"})) << "the last item replaces the result";
    EXPECT_EQ(asked, (std::vector<int>{3})) << "rows 1 and 2 passed before the or";
    grid->OnGetDisplText = nullptr;
}

TEST_F(GridFilter, PrefixSuffixLiteralAndTheCustomHandler)
{
    Fill({"$10", "10 kg", "10", "a*"});
    FilterOn("10");
    TFilterData* f = grid->Filter()->Items(0);
    grid->SetFilterActive(false);
    f->SetPrefix("$");
    f->SetSuffix(" kg");
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"$10", "10 kg", "10"}));

    grid->SetFilterActive(false);
    f->SetPrefix("");
    f->SetSuffix("");
    f->SetMethod(TFilterMethod::fmLiteral);
    f->SetCondition("a*");
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"a*"}));

    grid->SetFilterActive(false);
    grid->OnCustomFilter = [&](TObject*, int ARow, bool& Accept) { Accept = grid->Cells(1, ARow) == "10"; };
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"10"}));
}

TEST_F(GridFilter, SwitchingOffBringsBackEveryLevelWithItsHeight)
{
    Fill({"a1", "b1", "a2", "b2"});
    grid->SetRowHeights(3, 44);
    grid->SetFixedFooters(0);
    TFilterData* f = grid->Filter()->Add();
    f->SetColumn(1);
    f->SetCondition("a*");
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"a1", "a2"}));
    f->SetCondition("*1");
    grid->ApplyFilter();
    EXPECT_EQ(Shown(), (Texts{"a1"}));
    EXPECT_EQ(grid->FilterLevel(), 2);
    grid->SetFilterActive(false);
    EXPECT_EQ(Shown(), (Texts{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(grid->RowHeights(3), 44);
    EXPECT_EQ(grid->FilterLevel(), 0);

    grid->SetFilterActive(true);
    grid->ApplyFilter();
    grid->RemoveAllFilters();
    EXPECT_EQ(Shown(), (Texts{"a1", "b1", "a2", "b2"}));
    grid->RemoveAllFilters();
    EXPECT_EQ(grid->Filter()->Count(), 0) << "with no level left the conditions go";
}

// Scattered rows hidden and brought back in one pass each: every row
// returns to its place with its texts, objects and height, and the current
// cell, left on a hidden row, lands on a shown one.
TEST_F(GridFilter, ScatteredRowsComeBackInOrderWithTextsObjectsAndHeights)
{
    Texts values;
    for (int i = 0; i < 300; ++i) values.push_back(QString::number(i * 13 % 1000));
    Fill(values);
    grid->SetFixedFooters(0);
    static TObject marker;   // outlives the grid, which looks at its objects when it goes
    for (int r = 1; r <= 300; ++r) {
        grid->SetRowHeights(r, 18 + r % 7);
        if (r % 5 == 0) grid->SetObjects(2, r, &marker);
    }
    grid->MoveToCell(1, 10);   // "117": hidden by the filter below
    TFilterData* f = grid->Filter()->Add();
    f->SetColumn(1);
    f->SetCondition("*7*");
    grid->SetFilterActive(true);
    Texts expected;
    for (const String& v : values)
        if (v.contains('7')) expected.push_back(v);
    EXPECT_EQ(Shown(), expected);
    EXPECT_LT(grid->Row(), grid->RowCount());
    EXPECT_TRUE(grid->Cells(1, grid->Row()).contains('7') || grid->Row() < grid->FixedRows());
    grid->RemoveAllFilters();
    EXPECT_EQ(Shown(), values);
    for (int r = 1; r <= 300; ++r) {
        EXPECT_EQ(grid->Cells(2, r), QString::number(r - 1)) << r;
        EXPECT_EQ(grid->RowHeights(r), 18 + r % 7) << r;
        EXPECT_EQ(grid->Objects(2, r), r % 5 == 0 ? &marker : nullptr) << r;
    }
    EXPECT_EQ(grid->NumHiddenRows(), 0);
}

TEST_F(GridFilter, NarrowingFollowsTheTypedText)
{
    Fill({"apple", "apricot", "banana", "grape"});
    grid->NarrowDown("a", 1);
    EXPECT_EQ(Shown(), (Texts{"apple", "apricot", "banana", "grape"}));
    grid->NarrowDown("ap", 1);
    EXPECT_EQ(Shown(), (Texts{"apple", "apricot", "grape"}));
    grid->NarrowDown("apr", 1);
    EXPECT_EQ(Shown(), (Texts{"apricot"}));
    grid->NarrowDown("ap", 1);
    EXPECT_EQ(Shown(), (Texts{"apple", "apricot", "grape"}));
    grid->NarrowDown("APP", -1);   // not one more character of "ap": starts over, on whole rows
    EXPECT_EQ(Shown(), (Texts{"apple"}));
    grid->NarrowDown("", 1);
    EXPECT_EQ(Shown(), (Texts{"apple", "apricot", "banana", "grape"}));
    EXPECT_EQ(grid->NumHiddenRows(), 0);
}

TEST_F(GridFilter, NodeAndSummaryRowsStayOnlyWhenAsked)
{
    EXPECT_FALSE(grid->FilterNormalCellsOnly());
    Fill({"group", "x", "y"});
    grid->AddNode(1, 3);
    grid->SetFilterNormalCellsOnly(true);
    FilterOn("x");
    EXPECT_EQ(Shown(), (Texts{"group", "x"}));
    grid->SetFilterNormalCellsOnly(false);
    FilterOn("x");
    EXPECT_EQ(Shown(), (Texts{"x"}));
}

TEST_F(GridFilter, SummaryRowsStayOnlyWhenAskedAndAreNotCountedAsTested)
{
    Fill({"x", "y", "total", "z"});
    grid->MarkSummaryRow(3);
    ASSERT_TRUE(grid->IsSummary(3));
    std::vector<int> seen;
    grid->OnFilterProgress = [&](TObject*, short p) { seen.push_back(p); };
    grid->SetFilterNormalCellsOnly(true);
    FilterOn("x");
    EXPECT_EQ(Shown(), (Texts{"x", "total"}));
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 75})) << "the summary row is skipped, not tested";
    grid->SetFilterNormalCellsOnly(false);
    FilterOn("x");
    EXPECT_EQ(Shown(), (Texts{"x"}));
    grid->OnFilterProgress = nullptr;
}

TEST_F(GridFilter, ProgressCountsTheTestedRows)
{
    Fill({"a", "b", "c", "d"});
    std::vector<int> seen;
    grid->OnFilterProgress = [&](TObject*, short p) { seen.push_back(p); };
    FilterOn("a");
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100, 100}));
}

// A bound is read from at most 255 characters: a 300-digit bound is the
// 255-digit number its start spells, which a 255-digit 2... exceeds.
TEST_F(GridFilter, ABoundIsCutTo255Characters)
{
    const String bound = u'1' + String(299, u'0');
    Fill({u'2' + String(254, u'0'), u'1' + String(250, u'0')});
    FilterOn(u'>' + bound);
    EXPECT_EQ(Shown(), (Texts{u'2' + String(254, u'0')}));
}

// The matcher stays linear over a long cell, through the grid's own row test.
TEST_F(GridFilter, AStarPatternOverALongCellAnswersAtOnce)
{
    Fill({String(10000, u'a'), String(10000, u'a') + u'b'});
    FilterOn("*a*a*a*a*a*b");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown().front().endsWith(u'b'));
}

// Typed and erased one character at a time: each new character adds a level
// over the rows still shown, each erased one takes its own level back, and
// the empty text shows every row. A text with a space is one quoted pattern.
TEST_F(GridFilter, NarrowingTypedAndErasedBackToNothing)
{
    Fill({"red plum", "Red", "green", "plum"});
    struct Step {
        const char* Typed;
        Texts Shown;
        int Levels;
    };
    const Step steps[] = {
        {"r", {"red plum", "Red", "green"}, 1},
        {"re", {"red plum", "Red", "green"}, 2},
        {"red", {"red plum", "Red"}, 3},
        {"red ", {"red plum"}, 4},
        {"red p", {"red plum"}, 5},
        {"red ", {"red plum"}, 4},
        {"red", {"red plum", "Red"}, 3},
        {"re", {"red plum", "Red", "green"}, 2},
        {"r", {"red plum", "Red", "green"}, 1},
        {"", {"red plum", "Red", "green", "plum"}, 0},
    };
    for (const Step& step : steps) {
        grid->NarrowDown(step.Typed, 1);
        EXPECT_EQ(Shown(), step.Shown) << '"' << step.Typed << '"';
        EXPECT_EQ(grid->FilterLevel(), step.Levels) << '"' << step.Typed << '"';
        if (String(step.Typed) == "red p") {
            ASSERT_EQ(grid->Filter()->Count(), 1);
            const TFilterData& item = *grid->Filter()->Items(0);
            EXPECT_EQ(item.Condition(), String("\"*red p*\""));
            EXPECT_EQ(item.Data(), TFilterCells::fcNormal);
            EXPECT_FALSE(item.CaseSensitive());
            EXPECT_EQ(item.Column(), 1);
        }
    }
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    EXPECT_TRUE(grid->FixedRowAlways()) << "narrowing keeps a row to show";
    EXPECT_FALSE(grid->FilterActive()) << "narrowing is no switch of the filter";
}

// Levels stacked by narrowing all come back at once, and RemoveLastFilter
// answers whether more than one level is left after it.
TEST_F(GridFilter, EveryStackedLevelComesBackAndRemovingTheLastTellsWhatIsLeft)
{
    Fill({"abc", "abd", "axx", "bbb"});
    grid->NarrowDown("a", 1);
    grid->NarrowDown("ab", 1);
    grid->NarrowDown("abc", 1);
    ASSERT_EQ(grid->FilterLevel(), 3);
    ASSERT_EQ(Shown(), (Texts{"abc"}));
    grid->RemoveAllFilters();
    EXPECT_EQ(Shown(), (Texts{"abc", "abd", "axx", "bbb"}));
    EXPECT_EQ(grid->FilterLevel(), 0);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    EXPECT_EQ(grid->Filter()->Count(), 1) << "the conditions stay while levels were there to remove";

    grid->NarrowDown("", 1);
    grid->NarrowDown("a", 1);
    grid->NarrowDown("ab", 1);
    grid->NarrowDown("abc", 1);
    const struct {
        bool Answer;
        Texts Shown;
    } removals[] = {
        {true, {"abc", "abd"}},
        {false, {"abc", "abd", "axx"}},
        {false, {"abc", "abd", "axx", "bbb"}},
        {false, {"abc", "abd", "axx", "bbb"}},
    };
    for (const auto& r : removals) {
        EXPECT_EQ(grid->RemoveLastFilter(), r.Answer);
        EXPECT_EQ(Shown(), r.Shown);
    }
    EXPECT_EQ(grid->FilterLevel(), 0);
}

// Switching the filter, either way, shows the grid from its first normal row.
TEST_F(GridFilter, SwitchingTheFilterScrollsToTheFirstNormalRow)
{
    Texts values;
    for (int i = 0; i < 100; ++i) values.push_back(QString::number(i));
    Fill(values);
    for (const bool on : {true, false}) {
        grid->SetTopRow(60);
        ASSERT_EQ(grid->TopRow(), 60);
        if (on) {
            grid->Filter()->Clear();
            grid->Filter()->Add()->SetColumn(1);   // an empty condition: every row passes
        }
        grid->SetFilterActive(on);
        EXPECT_EQ(grid->TopRow(), grid->FixedRows()) << on;
        EXPECT_EQ(Shown().size(), 100u) << on;
    }
}

// A filter that hides every row leaves the grid only its header, which can
// then no longer stay fixed; a second level on top must not take that as the
// grid's own FixedRows, or switching off would leave the header a normal row.
TEST_F(GridFilter, SwitchingOffRestoresTheFixedRowsTheFirstLevelFound)
{
    Fill({"a", "b"});
    ASSERT_FALSE(grid->FixedRowAlways());
    ASSERT_EQ(grid->FixedRows(), 1);
    FilterOn("x");
    grid->ApplyFilter();
    ASSERT_EQ(grid->FilterLevel(), 2);
    grid->SetFilterActive(false);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));

    FilterOn("x");
    grid->ApplyFilter();
    grid->RemoveAllFilters();
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(Shown(), (Texts{"a", "b"}));
}

// Without a header row a filter may fail every row: the grid keeps one empty
// row while they are hidden and gives back exactly the rows it had.
TEST_F(GridFilter, AFilterFailingEveryRowOfAHeaderlessGridGivesThemAllBack)
{
    Fill({"a", "b", "c"});
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    ASSERT_EQ(grid->RowCount(), 4);
    for (const bool stacked : {false, true}) {
        FilterOn("x");
        if (stacked) grid->ApplyFilter();
        EXPECT_EQ(grid->RowCount(), 1) << stacked;
        EXPECT_EQ(grid->Cells(1, 0), String()) << stacked;
        grid->SetFilterActive(false);
        EXPECT_EQ(grid->RowCount(), 4) << stacked;
        EXPECT_EQ(Shown(), (Texts{"head", "a", "b", "c"})) << stacked;
        EXPECT_EQ(grid->NumHiddenRows(), 0) << stacked;
    }
    // Written to while it stood alone, the row is the user's and stays.
    FilterOn("x");
    grid->SetCells(1, 0, "typed");
    grid->SetFilterActive(false);
    EXPECT_EQ(Shown(), (Texts{"head", "a", "b", "c", "typed"}));
}

// Fixed footer rows are never tested: they stay below the rows shown and
// come back in their place.
TEST_F(GridFilter, FooterRowsStayUntestedAtTheBottom)
{
    Fill({"a1", "b1", "a2", "sum"});
    grid->SetFixedFooters(1);
    int tested = 0;
    grid->OnCustomFilter = [&](TObject*, int ARow, bool&) {
        ++tested;
        EXPECT_NE(grid->Cells(1, ARow), String("sum"));
    };
    FilterOn("a*");
    EXPECT_EQ(Shown(), (Texts{"a1", "a2", "sum"}));
    EXPECT_EQ(tested, 3);
    grid->SetFilterActive(false);
    EXPECT_EQ(Shown(), (Texts{"a1", "b1", "a2", "sum"}));
    grid->OnCustomFilter = nullptr;
}

// FilterRow works on the row as shown: with rows hidden above it, the row
// tested and the row hidden are the same one.
TEST_F(GridFilter, FilterRowHidesTheShownRowItTested)
{
    Fill({"a", "b", "c", "d"});
    grid->Filter()->Clear();
    TFilterData* f = grid->Filter()->Add();
    f->SetColumn(1);
    f->SetCondition("c|d");
    grid->HideRow(1);   // "a"
    ASSERT_EQ(Shown(), (Texts{"b", "c", "d"}));
    grid->FilterRow(2);   // "c" passes
    EXPECT_EQ(Shown(), (Texts{"b", "c", "d"}));
    grid->FilterRow(1);   // "b" fails
    EXPECT_EQ(Shown(), (Texts{"c", "d"}));
    grid->FilterRow(0);   // the header is never tested
    grid->FilterRow(7);
    EXPECT_EQ(Shown(), (Texts{"c", "d"}));
    EXPECT_EQ(grid->Cells(1, 0), String("head"));
}

// ---- The header filter lists ---------------------------------------------------------------------------------
struct GridFilterList : GridFilter {
    void SetUp() override
    {
        GridFilter::SetUp();
        Fill({"pear", "apple", "pear", "fig"});
        grid->SetFilterDropDownAuto(true);
        grid->SetAutoFilterUpdate(true);
    }
    TPoint ItemPoint(TDropListBase* list, int i) { return {10, i * list->ItemHeight() + list->ItemHeight() / 2}; }
    // Column 1's list of the kind asked for, opened over an unfiltered grid; nullptr when none opens.
    TDropListBase* OpenList(bool check)
    {
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        grid->SetFilterDropDownCheck(check);
        if (!grid->ShowFilterDropDown(1)) return nullptr;
        return check ? static_cast<TDropListBase*>(grid->FilterDropCheckList())
                     : static_cast<TDropListBase*>(grid->FilterDropList());
    }
};

// In a right-to-left grid the columns run from the right: a header's list
// hangs from its cell's right edge, and where the cell is too near the
// grid's left edge for that, it hangs from the cell's left edge instead.
TEST_F(GridFilterList, ARightToLeftHeaderListHangsFromTheCellsRightEdgeInsideTheGrid)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    const struct {
        int col0, col1, col2, open;
        bool fits;
    } cases[] = {{200, 80, 80, 1, true}, {200, 80, 80, 2, true}, {380, 30, 30, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.open) + " of widths " + std::to_string(c.col0) + ", "
                     + std::to_string(c.col1) + ", " + std::to_string(c.col2));
        grid->SetColWidths(0, c.col0);
        grid->SetColWidths(1, c.col1);
        grid->SetColWidths(2, c.col2);
        const TRect header = grid->CellRect(c.open, 0);
        // The button stands where its glyph shows, at the cell's left edge.
        Simulate::Click(grid, {header.Left + 7, header.Top + 5});
        TDropList* list = grid->FilterDropList();
        ASSERT_TRUE(list->Visible());
        EXPECT_GE(list->Left(), 0);
        EXPECT_LE(list->Left() + list->Width(), grid->Width());
        if (c.fits) EXPECT_EQ(list->Left() + list->Width(), header.Right) << "the list's right edge is the cell's";
        else EXPECT_EQ(list->Left(), header.Left) << "the list's left edge is the cell's";
        Simulate::Key(list, Qt::Key_Escape);
        ASSERT_FALSE(list->Visible());
    }
}

// The way a user opens it: a click on the filter button at the header cell's right edge.
TEST_F(GridFilterList, TheHeaderButtonOpensAListOfTheColumnsValuesToPickFrom)
{
    for (const bool check : {false, true}) {
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        grid->SetFilterDropDownCheck(check);
        const TRect header = grid->CellRect(1, 0);
        Simulate::Click(grid, {header.Right - 8, header.Top + 5});
        TDropListBase* list = check ? static_cast<TDropListBase*>(grid->FilterDropCheckList())
                                    : static_cast<TDropListBase*>(grid->FilterDropList());
        ASSERT_TRUE(list->Visible()) << check;
        Texts entries;
        for (int i = 0; i < list->Items()->Count(); ++i) entries.push_back(list->Items()->Strings(i));
        EXPECT_EQ(entries, (Texts{"(All)", "apple", "fig", "pear"})) << check;
        const QImage face = list->PaintToImage();
        int ink = 0;
        for (int y = 0; y < list->ItemHeight() * 4; ++y)
            for (int x = 0; x < face.width(); ++x) ink += qGray(face.pixel(x, y)) < 100;
        EXPECT_GT(ink, 40) << "the entries are drawn, " << check;
        Simulate::Click(list, ItemPoint(list, 3));   // pear
        EXPECT_EQ(Shown(), (Texts{"pear", "pear"})) << check;
        if (check) list->SetVisible(false);
    }
}

// Headers are painted and pointed at without building their lists; the
// quick answer must be the one the built list gives, whatever shapes it.
TEST_F(GridFilterList, TheQuickAnswerWhetherAHeaderOffersAListMatchesTheBuiltList)
{
    struct Case {
        const char* Name;
        std::function<void()> Setup;
    };
    const std::vector<Case> cases = {
        {"rows", [] {}},
        {"fixed columns too", [&] { grid->SetFilterDropDownColumns(TFilterDropDownColumns::fdAll); }},
        {"no automatic lists", [&] { grid->SetFilterDropDownAuto(false); }},
        {"every row filtered out", [&] { FilterOn("nothing*"); }},
        {"filtered out, incremental",
         [&] {
             grid->SetFilterIncremental(true);
             FilterOn("nothing*");
         }},
        {"no rows, no clear entry",
         [&] {
             grid->SetRowCount(1);
             grid->SetFilterDropDownClear(String());
         }},
        {"no rows, a clear entry", [&] { grid->SetRowCount(1); }},
        {"a handler empties column 2",
         [&] {
             grid->OnGetColumnFilter = [](TObject*, int c, TStringList* list) {
                 if (c == 2) list->Clear();
             };
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.Setup();
        for (int col = 0; col < grid->AllColCount(); ++col) {
            const bool quick = grid->ColumnOffersFilter(col);
            EXPECT_EQ(quick, grid->QueryColumnFilter(col)) << c.Name << ", column " << col;
        }
    }
}

// A search's highlight and mark tags stay in the cells; the list offers the cells' own texts.
TEST_F(GridFilterList, EntriesAreThePlainTextsOfHighlightedAndMarkedCells)
{
    grid->SetCells(1, 4, "a<b & c");
    grid->HilightInCol(false, false, "p", 1);
    grid->MarkInCol(false, false, "a", 1);
    ASSERT_NE(grid->Cells(1, 1), String("pear"));
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list->Visible());
    Texts entries;
    for (int i = 0; i < list->Items()->Count(); ++i) entries.push_back(list->Items()->Strings(i));
    EXPECT_EQ(entries, (Texts{"(All)", "a<b & c", "apple", "pear"}));
    Simulate::Click(list, ItemPoint(list, 3));
    EXPECT_EQ(Shown().size(), 2u) << "picking an entry finds the highlighted cells it came from";
}

TEST_F(GridFilterList, PickingAValueFiltersAndAllClearsIt)
{
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list->Visible());
    EXPECT_EQ(list->Items()->Count(), 4);   // "(All)", apple, fig, pear
    EXPECT_EQ(list->Items()->Strings(0), String("(All)"));
    bool done = false;
    grid->OnFilterDone = [&](TObject*) { done = true; };
    Simulate::Click(list, ItemPoint(list, 3));
    EXPECT_FALSE(list->Visible());
    EXPECT_TRUE(done);
    EXPECT_EQ(Shown(), (Texts{"pear", "pear"}));

    grid->ShowFilterDropDown(1);
    list->SetItemIndex(0);
    Simulate::Key(list, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    EXPECT_FALSE(grid->Filter()->HasFilter(1));
}

// Each header's list offers its own column's values, whatever lists were opened and picked from before.
TEST_F(GridFilterList, EachHeaderOffersItsOwnColumnAfterAPickAndAClearElsewhere)
{
    const auto openByPointer = [&](int col) {
        const TRect header = grid->CellRect(col, 0);
        Simulate::Click(grid, {header.Right - 8, header.Top + 5});
        TDropList* list = grid->FilterDropList();
        Texts entries;
        if (!list->Visible()) return entries;
        for (int i = 0; i < list->Items()->Count(); ++i) entries.push_back(list->Items()->Strings(i));
        // What the window shows is what a fresh paint of these entries draws.
        const QImage shown = list->Handle()->grab().toImage();
        EXPECT_EQ(shown, list->PaintToImage()) << "column " << col << " shows a stale list";
        return entries;
    };
    const Texts numbers{"(All)", "0", "1", "2", "3"};
    EXPECT_EQ(openByPointer(1), (Texts{"(All)", "apple", "fig", "pear"}));
    Simulate::Click(grid->FilterDropList(), ItemPoint(grid->FilterDropList(), 3));   // pear
    ASSERT_EQ(Shown(), (Texts{"pear", "pear"}));
    EXPECT_EQ(openByPointer(2), numbers) << "the rows the pick hid offer their values too";
    EXPECT_EQ(openByPointer(1), (Texts{"(All)", "apple", "fig", "pear"}));
    Simulate::Click(grid->FilterDropList(), ItemPoint(grid->FilterDropList(), 0));   // (All)
    ASSERT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    EXPECT_EQ(openByPointer(2), numbers);
}

// A list opened from code over one that is open takes the new column's
// entries where it stands: what it shows is what it holds, for either kind.
TEST_F(GridFilterList, AListOpenedOverAnOpenOneShowsItsNewEntries)
{
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "check list" : "pick list");
        TDropListBase* list = OpenList(check);
        ASSERT_TRUE(list && list->Visible());
        list->Handle()->grab();   // column 1's entries painted
        ASSERT_TRUE(grid->ShowFilterDropDown(2));
        ASSERT_TRUE(list->Visible());
        EXPECT_EQ(list->Items()->Strings(1), String("0"));
        EXPECT_EQ(list->Handle()->grab().toImage(), list->PaintToImage()) << "column 2 shows column 1's entries";
        list->SetVisible(false);
    }
}

// On a form with other controls, the arrows, Enter and Escape typed into the
// open list are the list's: the form's own navigation (the arrows stepping to
// the next control, Escape and Enter pressing its buttons) never sees them.
TEST_F(GridFilterList, TheOpenListKeepsItsKeysFromTheFormsNavigation)
{
    auto* next = new TEdit(form.get());
    next->SetParent(form.get());
    next->SetBounds(0, 0, 60, 20);
    int cancels = 0;
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetBounds(70, 0, 60, 20);
    cancel->SetCancel(true);
    cancel->OnClick = [&](TObject*) { ++cancels; };
    const TRect header = grid->CellRect(1, 0);

    Simulate::Click(grid, {header.Right - 8, header.Top + 5});
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list->Visible());
    Simulate::Key(list, Qt::Key_Down);
    Simulate::Key(list, Qt::Key_Down);
    Simulate::Key(list, Qt::Key_Up);
    EXPECT_TRUE(list->Visible());
    EXPECT_TRUE(list->Focused()) << "the arrows step through the entries, not to the next control";
    EXPECT_EQ(list->ItemIndex(), 1);
    Simulate::Key(list, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(Shown(), (Texts{"apple"}));

    Simulate::Click(grid, {header.Right - 8, header.Top + 5});
    ASSERT_TRUE(list->Visible());
    Simulate::Key(list, Qt::Key_Escape);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(cancels, 0) << "Escape closes the list, it presses no button";
    EXPECT_EQ(Shown(), (Texts{"apple"}));
}

TEST_F(GridFilterList, ClosingWithoutAChoiceChangesNothing)
{
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropList* list = grid->FilterDropList();
    Simulate::Key(list, Qt::Key_Escape);
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    EXPECT_EQ(grid->Filter()->Count(), 0);
    EXPECT_FALSE(grid->FilterActive());
}

TEST_F(GridFilterList, TickingReappliesAtEachTickAndKeepsTheListOpen)
{
    grid->SetFilterDropDownCheck(true);
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropCheckList* list = grid->FilterDropCheckList();
    ASSERT_TRUE(list->Visible());
    Simulate::Click(list, ItemPoint(list, 1));   // apple
    EXPECT_TRUE(list->Visible());
    EXPECT_EQ(Shown(), (Texts{"apple"}));
    Simulate::Click(list, ItemPoint(list, 2));   // fig
    EXPECT_EQ(Shown(), (Texts{"apple", "fig"}));
    Simulate::Click(list, ItemPoint(list, 1));   // apple cleared
    EXPECT_EQ(Shown(), (Texts{"fig"}));
    EXPECT_TRUE(list->Visible());
}

// Called without a column, the pick and the tick handlers act on the column whose list is open.
TEST_F(GridFilterList, TheOpenListsOwnHandlersActOnItsColumn)
{
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    EXPECT_EQ(grid->FilterListColumn(), 1);
    grid->SelectFilterValue(3);   // pear
    EXPECT_EQ(Shown(), (Texts{"pear", "pear"}));
    EXPECT_EQ(grid->FilterListColumn(), -1);

    grid->SetFilterDropDownCheck(true);
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    EXPECT_TRUE(grid->FilterDropCheckList()->Checked(3)) << "the column's condition shows ticked";
    grid->FilterDropCheckList()->SetChecked(3, false);   // pear
    grid->FilterDropCheckList()->SetChecked(1, true);    // apple
    grid->FilterDropCheckList()->SetChecked(2, true);    // fig
    grid->ApplyCheckedFilterEntries();
    EXPECT_EQ(Shown(), (Texts{"apple", "fig"}));
    ASSERT_EQ(grid->Filter()->Count(), 2);
    EXPECT_EQ(grid->Filter()->Items(0)->Operation(), TFilterOperation::foNONE);
    EXPECT_EQ(grid->Filter()->Items(1)->Operation(), TFilterOperation::foOR);
}

// Rows hidden before the list opens are still offered, trimmed like the shown
// ones, unless the filter narrows step by step; a text with a space filters as
// one quoted condition.
TEST_F(GridFilterList, HiddenRowsAreOfferedUnlessTheFilterIsIncremental)
{
    Fill({"pear", "  kiwi  ", "fig", "red plum"});
    grid->HideRow(2);
    const auto entries = [&] {
        EXPECT_TRUE(grid->QueryColumnFilter(1));
        Texts out;
        for (int i = 0; i < grid->FilterValues()->Count(); ++i) out.push_back(grid->FilterValues()->Strings(i));
        return out;
    };
    EXPECT_EQ(entries(), (Texts{"(All)", "fig", "kiwi", "pear", "red plum=\"red plum\""}));
    grid->SetFilterIncremental(true);
    EXPECT_EQ(entries(), (Texts{"(All)", "fig", "pear", "red plum=\"red plum\""}));
    grid->SetFilterDropDownClear("");
    EXPECT_EQ(entries().front(), String("fig"));
}

// Fixed columns offer a list only with fdAll; the application may edit the list, and an empty one does not open.
TEST_F(GridFilterList, FixedColumnsAndTheApplicationsOwnEntries)
{
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(0, r, QString::number(r));
    EXPECT_FALSE(grid->QueryColumnFilter(0));
    EXPECT_FALSE(grid->ShowFilterDropDown(0));
    grid->SetFilterDropDownColumns(TFilterDropDownColumns::fdAll);
    ASSERT_TRUE(grid->QueryColumnFilter(0));
    EXPECT_EQ(grid->FilterValues()->Count(), 5);   // "(All)" and four row numbers

    int asked = -1;
    grid->OnGetColumnFilter = [&](TObject*, int Column, TStringList* List) {
        asked = Column;
        List->Clear();
        if (Column == 1) List->Add("Fruit with a p=*p*");
    };
    EXPECT_FALSE(grid->ShowFilterDropDown(2));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(grid->FilterDropList()->Visible());
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropList* list = grid->FilterDropList();
    ASSERT_EQ(list->Items()->Count(), 1);
    EXPECT_EQ(list->Items()->Strings(0), String("Fruit with a p")) << "the list shows the friendly name";
    String friendly, condition;
    grid->OnFilterSelect = [&](TObject*, int, int, const String& Name, String& Condition) {
        friendly = Name;
        condition = Condition;
    };
    Simulate::Click(list, ItemPoint(list, 0));
    EXPECT_EQ(friendly, String("Fruit with a p"));
    EXPECT_EQ(condition, String("*p*"));
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear"}));
}

// A click elsewhere takes the focus from the open list: it closes and the filter stays as it was.
TEST_F(GridFilterList, AClickOutsideTheOpenListClosesItWithoutAChoice)
{
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list->Visible());
    const TRect cell = grid->CellRect(2, 3);
    Simulate::Click(grid, {cell.Left + 5, cell.Top + 5});
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(grid->FilterListColumn(), -1);
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    EXPECT_EQ(grid->Filter()->Count(), 0);
}

// Either list, however it came up, closes at a press on a cell elsewhere,
// forgetting its column, and with the filter as it was.
TEST_F(GridFilterList, APressOnACellClosesEitherOpenList)
{
    for (const bool check : {false, true}) {
        for (const bool focused : {false, true}) {
            SCOPED_TRACE(testing::Message() << (check ? "check list" : "pick list") << (focused ? ", focused" : ""));
            TDropListBase* list = OpenList(check);
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->Visible());
            if (focused) list->SetFocus();
            else grid->SetFocus();
            const TRect cell = grid->CellRect(1, grid->RowCount() - 1);
            const TPoint at{cell.Left + 3, cell.Top + 3};
            ASSERT_LT(at.X, list->Left()) << "the press lies beside the list";
            Simulate::Click(grid, at);
            EXPECT_FALSE(list->Visible());
            EXPECT_EQ(grid->FilterListColumn(), -1);
            EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
            EXPECT_FALSE(grid->FilterActive());
            list->SetVisible(false);
        }
        // A second click on the open list's own button closes it and it stays closed.
        TDropListBase* list = OpenList(check);
        ASSERT_NE(list, nullptr);
        list->SetVisible(false);
        grid->ShowFilterDropDown(1);
        const TRect header = grid->CellRect(1, 0);
        Simulate::Click(grid, {header.Right - 8, header.Top + 5});
        EXPECT_FALSE(list->Visible()) << check;
        EXPECT_EQ(grid->FilterListColumn(), -1) << check;
        Simulate::Click(grid, {header.Right - 8, header.Top + 5});
        EXPECT_TRUE(list->Visible()) << "a third click opens it again, " << check;
        list->SetVisible(false);
    }
}

// Without AutoFilterUpdate a pick only writes the column's condition: the
// rows change at the next switching on, and no done event fires.
TEST_F(GridFilterList, APickAppliesAtOnceOnlyWithAutoFilterUpdate)
{
    for (const bool autoUpdate : {true, false}) {
        grid->SetFilterActive(false);
        grid->Filter()->Clear();
        grid->SetAutoFilterUpdate(autoUpdate);
        int done = 0;
        grid->OnFilterDone = [&](TObject*) { ++done; };
        ASSERT_TRUE(grid->ShowFilterDropDown(1));
        TDropList* list = grid->FilterDropList();
        Simulate::Click(list, ItemPoint(list, 2));   // fig
        EXPECT_FALSE(list->Visible()) << autoUpdate;
        EXPECT_EQ(grid->FilterListColumn(), -1) << autoUpdate;
        ASSERT_TRUE(grid->Filter()->HasFilter(1)) << autoUpdate;
        EXPECT_EQ(grid->Filter()->GetColFilter(1)->Condition(), String("fig")) << autoUpdate;
        EXPECT_EQ(grid->FilterActive(), autoUpdate);
        EXPECT_EQ(done, autoUpdate ? 1 : 0);
        const Texts expected = autoUpdate ? Texts{"fig"} : Texts{"pear", "apple", "pear", "fig"};
        EXPECT_EQ(Shown(), expected) << autoUpdate;
        grid->SetFilterActive(true);
        EXPECT_EQ(Shown(), (Texts{"fig"})) << autoUpdate;
    }
    grid->OnFilterDone = nullptr;
}

// The ticked clear entry is a condition that passes every row; with the
// filter already on and AutoFilterUpdate off, a tick rewrites the conditions
// but the rows change only when the filter is applied again.
TEST_F(GridFilterList, TickedClearEntryPassesAllAndWithoutAutoUpdateTicksWaitForTheNextApplication)
{
    grid->SetFilterDropDownCheck(true);
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    TDropCheckList* list = grid->FilterDropCheckList();
    Simulate::Click(list, ItemPoint(list, 2));   // fig
    EXPECT_EQ(Shown(), (Texts{"fig"}));
    Simulate::Click(list, ItemPoint(list, 0));   // (All)
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    ASSERT_EQ(grid->Filter()->Count(), 2);
    EXPECT_EQ(grid->Filter()->Items(0)->Condition(), String()) << "the clear entry has no condition";
    list->SetVisible(false);

    grid->SetFilterActive(false);
    grid->Filter()->Clear();
    grid->SetAutoFilterUpdate(false);
    String offered;
    grid->OnFilterCheck = [&](TObject*, int Column, int, const String& Name, String& Condition, TStringList*) {
        EXPECT_EQ(Column, 1);
        offered += Name + u';';
        if (Name == "apple") Condition = "a*";
    };
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    Simulate::Click(list, ItemPoint(list, 1));   // apple, through the handler "a*"
    EXPECT_TRUE(grid->FilterActive()) << "a tick switches the filter on whatever AutoFilterUpdate says";
    EXPECT_EQ(Shown(), (Texts{"apple"}));
    Simulate::Click(list, ItemPoint(list, 3));   // pear too: the filter was on already
    EXPECT_EQ(offered, String("apple;apple;pear;"));
    EXPECT_EQ(Shown(), (Texts{"apple"})) << "no new application yet";
    ASSERT_EQ(grid->Filter()->Count(), 2);
    grid->SetFilterActive(false);
    grid->SetFilterActive(true);
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear"}));
    grid->OnFilterCheck = nullptr;
}

// A tick that arrives for a column the grid no longer has changes nothing
// and leaves no column remembered as open.
TEST_F(GridFilterList, ATickForAColumnThatWentIsIgnoredAndForgetsTheColumn)
{
    grid->SetFilterDropDownCheck(true);
    grid->SetCells(2, 1, "x");
    ASSERT_TRUE(grid->ShowFilterDropDown(2));
    ASSERT_EQ(grid->FilterListColumn(), 2);
    grid->SetColCount(2);
    TDropCheckList* list = grid->FilterDropCheckList();
    Simulate::Click(list, ItemPoint(list, 1));
    EXPECT_EQ(grid->FilterListColumn(), -1);
    EXPECT_EQ(grid->Filter()->Count(), 0);
    EXPECT_FALSE(grid->FilterActive());
}

// More values than the list shows: the wheel scrolls the list (not the grid
// below it), three entries a notch, and a click then picks what is shown.
TEST_F(GridFilterList, TheWheelScrollsALongListAndAClickPicksTheEntryShown)
{
    Texts values;
    for (int i = 0; i < 40; ++i) values.push_back(QString("v%1").arg(i, 2, 10, QChar(u'0')));
    Fill(values);
    for (const bool check : {false, true}) {
        TDropListBase* list = OpenList(check);
        ASSERT_NE(list, nullptr);
        const int visible = list->ClientHeight() / list->ItemHeight();
        ASSERT_LT(visible, 41) << "the list must be too short for its entries";
        const int top = grid->TopRow();
        Simulate::Wheel(list, {10, 10}, -120);
        EXPECT_EQ(list->TopIndex(), 3) << check;
        Simulate::Wheel(list, {10, 10}, -120 * 100);
        EXPECT_EQ(list->TopIndex(), 41 - visible) << "no further than the last entry, " << check;
        Simulate::Wheel(list, {10, 10}, 120);
        EXPECT_EQ(list->TopIndex(), 41 - visible - 3) << check;
        EXPECT_EQ(grid->TopRow(), top) << "the grid stays, " << check;
        const int picked = list->TopIndex();   // "(All)" is entry 0: this is value picked - 1
        Simulate::Click(list, ItemPoint(list, 0));
        EXPECT_EQ(Shown(), (Texts{values[std::size_t(picked - 1)]})) << check;
        list->SetVisible(false);
    }
}

// As in any list, a typed letter moves to the next entry that starts with it
// (in either case, round to the top); only Enter or a click chooses, and
// the check list ticks nothing by it.
TEST_F(GridFilterList, ATypedLetterMovesToTheNextEntryStartingWithIt)
{
    Fill({"pear", "apple", "plum", "fig", "peach"});
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check ? "check list" : "pick list");
        TDropListBase* list = OpenList(check);
        ASSERT_NE(list, nullptr);
        // "(All)", apple, fig, peach, pear, plum
        ASSERT_EQ(list->Items()->Count(), 6);
        list->SetFocus();
        struct Step {
            const char* Typed;
            int Index;
        };
        const Step steps[] = {{"p", 3}, {"p", 4}, {"P", 5}, {"p", 3}, {"a", 1}, {"x", 1}, {"F", 2}};
        for (const Step& k : steps) {
            Simulate::Type(list, k.Typed);
            EXPECT_EQ(list->ItemIndex(), k.Index) << k.Typed;
        }
        EXPECT_TRUE(list->Visible());
        EXPECT_FALSE(grid->FilterActive()) << "moving chooses nothing";
        if (check) {
            EXPECT_FALSE(grid->FilterDropCheckList()->Checked(2));
            list->SetVisible(false);
        } else {
            Simulate::Key(list, Qt::Key_Return, Qt::NoModifier, "\r");
            EXPECT_EQ(Shown(), (Texts{"fig"}));
        }
    }
}

TEST_F(GridFilterList, AChoiceOutsideTheListOrColumnIsIgnored)
{
    grid->SelectFilterValue(1, 99);
    grid->SelectFilterValue(99, 0);
    grid->ApplyCheckedFilterEntries(-1);
    EXPECT_EQ(Shown(), (Texts{"pear", "apple", "pear", "fig"}));
    EXPECT_FALSE(grid->FilterActive());
}

}   // namespace

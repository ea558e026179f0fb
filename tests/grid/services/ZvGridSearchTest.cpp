// Searching the grid: the order Find walks in and where it stops, what a
// cell must hold to match, Replace, and the highlight and mark tags going
// into cell texts and out again without changing anything else.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvCheckBox.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/support/ZvGridButton.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using enum TFindParameter;
using Cells = std::vector<TPoint>;
using namespace Qt::StringLiterals;

struct GridSearch : GridOnForm<> {
    void SetUp() override
    {
        ShowGrid(480, 360);
        grid->SetColCount(4);
        grid->SetRowCount(4);
    }
    // Six rows named in column 1, "needle" in cell (2, 4): the fixture for finding hidden rows.
    void SixRowsWithANeedleInRow4()
    {
        grid->SetRowCount(6);
        for (int r = 1; r < 6; ++r) grid->SetCells(1, r, QStringLiteral("row %1").arg(r));
        grid->SetCells(2, 4, "needle");
    }
    // Every match from FindFirst on, as FindNext hands them out.
    Cells Walk(const String& text, TFindParameters params)
    {
        Cells found;
        for (TPoint p = grid->FindFirst(text, params); p.X >= 0 && found.size() < 50; p = grid->FindNext())
            found.push_back(p);
        return found;
    }
};

// A 4 x 4 grid with one fixed row and column; "x" stands in the normal cells
// (1,1), (3,1), (2,2) and (1,3), and in the fixed cells (0,2) and (2,0).
struct GridWalk : GridSearch {
    void SetUp() override
    {
        GridSearch::SetUp();
        for (TPoint p : Cells{{1, 1}, {3, 1}, {2, 2}, {1, 3}, {0, 2}, {2, 0}}) grid->SetCells(p.X, p.Y, "x");
    }
};

// A walk's parameters and the cells it finds, in order.
struct WalkCase {
    const char* Name;
    TFindParameters Params;
    Cells Expected;
};

TEST_F(GridWalk, FindVisitsMatchesInWalkOrderAndDoesNotWrap)
{
    const WalkCase cases[] = {
        {"column by column", {}, {{1, 1}, {1, 3}, {2, 2}, {3, 1}}},
        {"row by row", {fnDirectionLeftRight}, {{1, 1}, {3, 1}, {2, 2}, {1, 3}}},
        {"column by column backwards", {fnBackward}, {{3, 1}, {2, 2}, {1, 3}, {1, 1}}},
        {"row by row backwards", {fnDirectionLeftRight, fnBackward}, {{1, 3}, {2, 2}, {3, 1}, {1, 1}}},
        {"fixed cells too", {fnDirectionLeftRight, fnIncludeFixed},
         {{2, 0}, {1, 1}, {3, 1}, {0, 2}, {2, 2}, {1, 3}}},
    };
    for (const WalkCase& k : cases) {
        EXPECT_EQ(Walk("x", k.Params), k.Expected) << k.Name;
        // Past the last match FindNext keeps answering nothing instead of starting over.
        EXPECT_EQ(grid->FindNext(), (TPoint{-1, -1})) << k.Name;
        EXPECT_EQ(grid->SearchCell(), (TPoint{-1, -1})) << k.Name;
        EXPECT_EQ(grid->FindNext(), (TPoint{-1, -1})) << k.Name;
    }
}

TEST_F(GridWalk, RestrictionsPinTheWalk)
{
    grid->SetCol(2);
    grid->SetRow(1);
    grid->SetFindCol(3);
    grid->SetFindRow(3);
    const WalkCase cases[] = {
        {"current row", {fnFindInCurrentRow, fnDirectionLeftRight}, {{1, 1}, {3, 1}}},
        {"current column", {fnFindInCurrentCol}, {{2, 2}}},
        {"current column with fixed", {fnFindInCurrentCol, fnIncludeFixed}, {{2, 0}, {2, 2}}},
        {"preset column", {fnFindInPresetCol}, {{3, 1}}},
        {"preset row", {fnFindInPresetRow, fnDirectionLeftRight}, {{1, 3}}},
    };
    for (const WalkCase& k : cases) EXPECT_EQ(Walk("x", k.Params), k.Expected) << k.Name;

    grid->SetSelection(TGridRect{2, 1, 3, 2});
    EXPECT_EQ(Walk("x", {fnSelectedCells, fnDirectionLeftRight}), (Cells{{3, 1}, {2, 2}}));
}

TEST_F(GridWalk, AStartCellIsLeftOutAndOnePastTheEndStartsOver)
{
    EXPECT_EQ(grid->Find({1, 1}, "x", {fnDirectionLeftRight}), (TPoint{3, 1}));
    EXPECT_EQ(grid->Find({3, 1}, "x", {fnDirectionLeftRight}), (TPoint{2, 2}));
    // Between two lines (a fixed column before the first normal one) the walk takes the line's first cell.
    EXPECT_EQ(grid->Find({0, 3}, "x", {fnDirectionLeftRight}), (TPoint{1, 3}));
    EXPECT_EQ(grid->Find({1, 3}, "x", {fnDirectionLeftRight}), (TPoint{-1, -1}));
    EXPECT_EQ(grid->Find({9, 9}, "x", {fnDirectionLeftRight}), (TPoint{1, 1}));
    EXPECT_EQ(grid->Find({1, 1}, "x", {fnDirectionLeftRight, fnBackward}), (TPoint{-1, -1}));
}

TEST_F(GridWalk, AutoGotoMakesTheFoundCellCurrent)
{
    grid->SetCol(1);
    grid->SetRow(1);
    const TPoint p = grid->Find({-1, -1}, "x", {fnAutoGoto, fnBackward});
    EXPECT_EQ(p, (TPoint{3, 1}));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 1);
    // Nothing found leaves the current cell alone.
    EXPECT_EQ(grid->Find({-1, -1}, "nowhere", {fnAutoGoto}), (TPoint{-1, -1}));
    EXPECT_EQ(grid->Col(), 3);
}

// An ignored column is passed over row by row, yet searched column by column.
TEST_F(GridWalk, IgnoredColumnsAreLeftOutOfTheRowWiseWalkOnly)
{
    grid->IgnoreColumns()->Add(1);
    EXPECT_EQ(Walk("x", {fnDirectionLeftRight}), (Cells{{3, 1}, {2, 2}}));
    EXPECT_EQ(Walk("x", {fnDirectionLeftRight, fnBackward}), (Cells{{2, 2}, {3, 1}}));
    EXPECT_EQ(Walk("x", {}), (Cells{{1, 1}, {1, 3}, {2, 2}, {3, 1}}));
}

// Ignored columns are named as stored, as sorting names them: a hidden column
// before one shifts its shown place, not which column is passed over.
TEST_F(GridWalk, IgnoredColumnsAreStoredColumnsBesideHiddenOnes)
{
    grid->SetColCount(5);
    grid->SetCells(4, 1, "x");   // stored column 4: shown as 3 once column 1 hides
    grid->IgnoreColumns()->Add(3);
    grid->HideColumn(1);
    const WalkCase cases[] = {
        // Shown columns 1..3 are stored 2..4; stored 3 (shown 2) is passed over.
        {"shown columns", {fnDirectionLeftRight}, {{3, 1}, {1, 2}}},
        {"stored columns", {fnDirectionLeftRight, fnIncludeHiddenColumns}, {{1, 1}, {4, 1}, {2, 2}, {1, 3}}},
    };
    for (const WalkCase& k : cases) EXPECT_EQ(Walk("x", k.Params), k.Expected) << k.Name;
}

// Selecting rows one by one, the found row becomes the only selected row and the current one.
TEST_F(GridWalk, AutoGotoSelectsTheFoundRowAlone)
{
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->SetRowSelect(1, true);
    grid->SetRowSelect(3, true);
    grid->SetRow(1);
    EXPECT_EQ(grid->Find({-1, -1}, "x", {fnAutoGoto, fnDirectionLeftRight, fnBackward}), (TPoint{1, 3}));
    EXPECT_EQ(grid->Row(), 3);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(grid->GetRowSelect(r), r == 3) << r;
    EXPECT_EQ(grid->FindNext(), (TPoint{2, 2}));
    EXPECT_EQ(grid->Row(), 2);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(grid->GetRowSelect(r), r == 2) << r;
}

TEST_F(GridSearch, CellsMatchAsTheParametersSay)
{
    struct Case {
        const char* Cell;
        const char* Search;
        TFindParameters Params;
        bool Matches;
    };
    const Case cases[] = {
        {"abc", "ab", {fnMatchStart}, true},
        {"cab", "ab", {fnMatchStart}, false},
        {"abc", "ab", {fnMatchFull}, false},
        {"ab", "ab", {fnMatchFull}, true},
        {"AB", "ab", {fnMatchFull}, true},
        {"AB", "ab", {fnMatchFull, fnMatchCase}, false},
        {"xaBy", "Ab", {}, true},
        {"xaBy", "Ab", {fnMatchCase}, false},
        {"<b>bold</b>", "b>b", {}, true},
        {"<b>bold</b>", "b>b", {fnIgnoreHTMLTags}, false},
        {"<b>bo</b>ld", "bold", {fnIgnoreHTMLTags}, true},
        {"15", ">10&<20", {fnMatchRegular}, true},
        {"25", ">10&<20", {fnMatchRegular}, false},
        {"Apple", "a*", {fnMatchRegular}, true},
        {"Apple", "a*", {fnMatchRegular, fnMatchCase}, false},
        {"text", "", {}, false},
    };
    for (const Case& k : cases) {
        grid->SetCells(1, 1, k.Cell);
        EXPECT_EQ(grid->Find({-1, -1}, k.Search, k.Params) == (TPoint{1, 1}), k.Matches)
            << k.Cell << " / " << k.Search;
    }
}

// Ignoring case, a cell matches exactly when Qt's case-folding search of the
// upper-cased search text says so: ASCII texts, characters that fold to ASCII
// (the long s, the Kelvin sign), other accented ones and surrogate pairs.
TEST_F(GridSearch, IgnoringCaseMatchesAsQtFoldsEveryText)
{
    const String texts[] = {"abc", "xAbCy", "ab", "", u"\u017Fk"_s, u"\u212Aelvin"_s, u"stra\u00DFe"_s,
                            u"\u00C9t\u00E9"_s, u"a\U0001F600b"_s, "A[b]", u"ABC\u00E9"_s};
    const String searches[] = {"abc", "S", "k", "sk", "KELVIN", "b", "ss", u"\u00E9"_s, "a", "[B]", u"\U0001F600"_s};
    struct Mode {
        TFindParameters Params;
        std::function<bool(const String&, const String&)> Qt;
    };
    const Mode modes[] = {
        {{}, [](const String& t, const String& s) { return t.contains(s, Qt::CaseInsensitive); }},
        {{fnMatchStart}, [](const String& t, const String& s) { return t.startsWith(s, Qt::CaseInsensitive); }},
        {{fnMatchFull}, [](const String& t, const String& s) { return t.compare(s, Qt::CaseInsensitive) == 0; }},
    };
    for (const Mode& m : modes)
        for (const String& text : texts)
            for (const String& search : searches) {
                grid->SetCells(1, 1, text);
                const bool expected = !search.isEmpty() && m.Qt(text, search.toUpper());
                EXPECT_EQ(grid->Find({-1, -1}, search, m.Params) == (TPoint{1, 1}), expected)
                    << text.toStdString() << " / " << search.toStdString() << " / " << m.Params.Contains(fnMatchFull);
            }
}

// A walk longer than the cells it reads ahead stops on each match, in a
// pinned column and over the whole grid, both ways, up to its last cell.
TEST_F(GridSearch, ALongWalkStopsOnEveryMatchUpToItsEnd)
{
    grid->SetRowCount(101);
    for (int r = 1; r < 101; ++r) grid->SetCells(2, r, r % 37 == 1 || r == 100 ? "hit" : "miss");
    grid->SetFindCol(2);
    const Cells down = {{2, 1}, {2, 38}, {2, 75}, {2, 100}};
    EXPECT_EQ(Walk("HIT", {fnFindInPresetCol}), down);
    EXPECT_EQ(Walk("hit", {}), down);
    EXPECT_EQ(Walk("hit", {fnBackward}), (Cells{down.rbegin(), down.rend()}));
    EXPECT_EQ(Walk("hit", {fnDirectionLeftRight}), down);
}

// The wide search reads the texts as they are, tags and all, reaches hidden
// rows when asked, and moves no row off the bottom edge.
TEST_F(GridSearch, FindWideMatchesTheWholeTextAndReachesHiddenRows)
{
    SixRowsWithANeedleInRow4();
    grid->SetCells(3, 2, u"<b>bo</b>ld \u00E9t\u00E9"_s);
    grid->HideRow(4);
    struct Case {
        const char* Name;
        String Search;
        TFindParameters Params;
        TPoint Found;
    };
    const Case cases[] = {
        {"tags stay in", "b>b", {fnIgnoreHTMLTags}, {3, 2}},
        {"so the visible text is cut", "bold", {fnIgnoreHTMLTags}, {-1, -1}},
        {"case by the letters", u"\u00C9T\u00C9"_s, {}, {3, 2}},
        {"the case to match", u"\u00C9T\u00C9"_s, {fnMatchCase}, {-1, -1}},
        {"a hidden row left out", "needle", {}, {-1, -1}},
        {"a hidden row reached", "needle", {fnIncludeHiddenRows}, {2, 4}},
    };
    for (const Case& k : cases) EXPECT_EQ(grid->FindWide({-1, -1}, k.Search, k.Params), k.Found) << k.Name;
}

TEST_F(GridSearch, TwoDoubleQuotesFindTheFirstEmptyCell)
{
    for (int c = 1; c < 4; ++c)
        for (int r = 1; r < 4; ++r) grid->SetCells(c, r, "full");
    grid->SetCells(2, 3, "");
    grid->SetCells(3, 2, "");
    EXPECT_EQ(grid->Find({-1, -1}, "\"\"", {}), (TPoint{2, 3}));
    EXPECT_EQ(grid->Find({-1, -1}, "\"\"", {fnDirectionLeftRight}), (TPoint{3, 2}));
}

TEST_F(GridSearch, FindReachesHiddenRowsAndOpensTheirNode)
{
    SixRowsWithANeedleInRow4();
    grid->AddNode(2, 3);   // rows 2 to 4
    grid->ContractNode(2);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {}), (TPoint{-1, -1}));
    const TPoint p = grid->Find({-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto});
    EXPECT_EQ(p, (TPoint{2, 4}));
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Cells(2, grid->Row()), String("needle"));
}

// A found row inside a shut node that sits inside another shut node shows
// once both open.
TEST_F(GridSearch, FindOpensNestedNodesOverAHiddenFoundRow)
{
    grid->SetRowCount(8);
    for (int r = 1; r < 8; ++r) grid->SetCells(1, r, QStringLiteral("row %1").arg(r));
    grid->SetCells(2, 5, "needle");
    grid->AddNode(1, 6);   // rows 1 to 6
    grid->AddNode(4, 3);   // rows 4 to 6, inside
    grid->ContractNode(4);
    grid->ContractNode(1);
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto}), (TPoint{2, 5}));
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->Cells(2, grid->Row()), String("needle"));
}

// A found row no node covers stays hidden: the node search ends after the shown
// rows, and the current cell does not jump to the shown row that took its place.
TEST_F(GridSearch, AHiddenFoundRowNoNodeCoversLeavesTheCurrentCell)
{
    SixRowsWithANeedleInRow4();
    grid->AddNode(1, 2);   // rows 1 and 2
    grid->ContractNode(1);
    grid->HideRow(4);      // stored rows 2 and 4 hidden: shown row 3 is stored row 5
    ASSERT_TRUE(grid->IsHiddenRow(4));
    grid->SetCol(1);
    grid->SetRow(1);
    const int rows = grid->RowCount();
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnIncludeHiddenRows, fnAutoGoto}), (TPoint{2, 4}));
    EXPECT_EQ(grid->RowCount(), rows);   // the node over rows 1 and 2 stays shut
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
}

// Reaching into hidden columns the walk names stored columns: the found cell
// is made current in the column it shows in, and a hidden one moves only the row.
TEST_F(GridSearch, AutoGotoShowsAStoredColumnWhereItStands)
{
    grid->SetColCount(6);
    grid->SetCells(4, 2, "needle");
    grid->SetCells(2, 3, "hidden needle");
    grid->HideColumn(2);   // stored column 4 shows as column 3
    grid->SetCol(1);
    grid->SetRow(1);
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnIncludeHiddenColumns, fnAutoGoto}), (TPoint{2, 3}));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->FindNext(), (TPoint{4, 2}));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(grid->RealColIndex(grid->Col()), grid->Row()), String("needle"));
    // The current column pins the walk to the stored column it shows.
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnIncludeHiddenColumns, fnFindInCurrentCol}), (TPoint{4, 2}));
    grid->SetCol(2);   // stored column 3, empty
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnIncludeHiddenColumns, fnFindInCurrentCol}), (TPoint{-1, -1}));
}

// A found row near the bottom edge is pulled clear of it, and of a floating footer.
TEST_F(GridSearch, AutoGotoKeepsTheFoundRowOffTheBottomEdge)
{
    grid->SetRowCount(100);
    grid->SetCells(2, 60, "needle");
    ASSERT_LT(grid->VisibleRowCount(), 50);
    grid->SetRow(60);
    const int justInView = grid->TopRow();
    grid->SetRow(1);
    grid->SetTopRow(1);
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnAutoGoto}), (TPoint{2, 60}));
    EXPECT_EQ(grid->Row(), 60);
    EXPECT_EQ(grid->TopRow(), justInView + 1);
    // A floating footer covers two more rows: the found row is pulled three rows clear.
    grid->FloatingFooter()->SetVisible(true);
    grid->SetRow(1);
    grid->SetTopRow(1);
    grid->SetRow(60);
    const int besideFooter = grid->TopRow();
    grid->SetRow(1);
    grid->SetTopRow(1);
    EXPECT_EQ(grid->Find({-1, -1}, "needle", {fnAutoGoto}), (TPoint{2, 60}));
    EXPECT_EQ(grid->TopRow(), besideFooter + 3);
}

TEST_F(GridSearch, ReplaceChangesEveryOccurrenceAndCountsTheCells)
{
    const auto fill = [&] {
        grid->SetCells(1, 1, "a cat");
        grid->SetCells(2, 1, "A CAT and a cat");
        grid->SetCells(3, 2, "dog");
        grid->SetCells(1, 3, "Cat");
    };
    fill();
    EXPECT_EQ(grid->Replace("cat", "owl", {}), 3);
    EXPECT_EQ(grid->Cells(1, 1), String("a owl"));
    EXPECT_EQ(grid->Cells(2, 1), String("A owl and a owl"));
    EXPECT_EQ(grid->Cells(1, 3), String("owl"));
    EXPECT_EQ(grid->Cells(3, 2), String("dog"));

    // With the case to match, only the occurrences in that case change.
    fill();
    EXPECT_EQ(grid->Replace("cat", "owl", {fnMatchCase}), 2);
    EXPECT_EQ(grid->Cells(2, 1), String("A CAT and a owl"));
    EXPECT_EQ(grid->Cells(1, 3), String("Cat"));

    // A replacement holding the text itself still ends.
    fill();
    EXPECT_EQ(grid->Replace("cat", "catcat", {}), 3);
    EXPECT_EQ(grid->Cells(1, 1), String("a catcat"));

    // Showing modified rows, the rows of the changed cells are flagged, no other.
    fill();
    grid->ShowModified()->SetEnabled(true);
    EXPECT_EQ(grid->Replace("cat", "owl", {fnMatchCase}), 2);
    for (int r = 1; r < 4; ++r) EXPECT_EQ(grid->GetRowModified(r), r == 1) << r;
}

// Replace reaches hidden rows with the parameter that includes them, and leaves the current cell.
TEST_F(GridSearch, ReplaceReachesHiddenRowsAndMovesNothing)
{
    SixRowsWithANeedleInRow4();
    grid->SetCells(3, 1, "needle");
    grid->HideRow(4);
    grid->SetCol(1);
    grid->SetRow(2);
    EXPECT_EQ(grid->Replace("needle", "pin", {fnAutoGoto}), 1);
    EXPECT_EQ(grid->Cells(3, 1), String("pin"));
    EXPECT_EQ(grid->Replace("needle", "pin", {fnIncludeHiddenRows, fnAutoGoto}), 1);
    grid->UnHideRow(4);
    EXPECT_EQ(grid->Cells(2, 4), String("pin"));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridSearch, TypedKeySearchNeedsTwoRows)
{
    grid->SetCells(1, 1, "Bravo");
    grid->SetCells(1, 2, "alpha");
    EXPECT_EQ(grid->Search("AL"), 2);
    EXPECT_EQ(grid->Search("ZZ"), -1);
    grid->SetRowCount(1);
    EXPECT_EQ(grid->Search("A"), -1);
}

// The typed-key search reads the column the sort settings point at, without tags, by its start.
TEST_F(GridSearch, TypedKeySearchReadsTheSortedColumn)
{
    const char* col1[] = {"Bravo", "<b>Alpha</b>", "Charlie"};
    const char* col2[] = {"zulu", "yankee", "xray"};
    const char* col3[] = {"kilo", "lima", "mike"};
    for (int r = 1; r < 4; ++r) {
        grid->SetCells(1, r, col1[r - 1]);
        grid->SetCells(2, r, col2[r - 1]);
        grid->SetCells(3, r, col3[r - 1]);
    }
    struct Case {
        const char* Name;
        bool Show, IndexShow;
        int Column, IndexColumn;   // IndexColumn -1: an empty index list
        const char* Typed;
        int Row;
    };
    const Case cases[] = {
        {"first normal column", false, false, 3, -1, "AL", 2},
        {"the sort column", true, false, 2, -1, "YA", 2},
        {"no sort column", true, false, -1, -1, "YA", -1},
        {"the first index", true, true, 2, 3, "MI", 3},
        {"an empty index list", true, true, 2, -1, "CH", 3},
        {"more than the text", false, false, -1, -1, "BRAVOS", -1},
    };
    for (const Case& k : cases) {
        grid->SortSettings()->SetShow(k.Show);
        grid->SortSettings()->SetIndexShow(k.IndexShow);
        grid->SortSettings()->SetColumn(k.Column);
        grid->SortIndexes()->Clear();
        if (k.IndexColumn >= 0) grid->SortIndexes()->AddIndex(k.IndexColumn, true);
        EXPECT_EQ(grid->Search(k.Typed), k.Row) << k.Name;
    }
}

// ---- The search footer --------------------------------------------------------------------------------------
// The footer's buttons step through the matches and say which way they went;
// past the last match the next press starts at the top again. Typing reaches
// into hidden rows when the footer says so, and the match-case box is heard.
TEST_F(GridSearch, TheFooterStepsBothWaysReachesHiddenRowsAndMatchesCase)
{
    SixRowsWithANeedleInRow4();
    grid->SetCells(3, 2, "Needle");
    grid->SearchFooter()->SetVisible(true);
    TSearchPanel& panel = *grid->SearchPanel();
    TRetEdit* edit = panel.SearchEdit();
    edit->SetFocus();
    std::vector<std::tuple<TPoint, TSearchAction>> heard;
    grid->OnSearchFooterAction = [&](TObject*, const String&, int ACol, int ARow, TSearchAction a) {
        heard.emplace_back(TPoint{ACol, ARow}, a);
    };
    using H = std::vector<std::tuple<TPoint, TSearchAction>>;
    using enum TSearchAction;

    Simulate::Type(edit, "needle");   // column by column: (2, 4), then (3, 2)
    EXPECT_EQ(heard.back(), std::make_tuple(TPoint{2, 4}, saFindFirst));
    heard.clear();
    Simulate::Click(panel.ForwardButton(), {10, 10});
    Simulate::Click(panel.ForwardButton(), {10, 10});
    Simulate::Click(panel.ForwardButton(), {10, 10});
    Simulate::Click(panel.BackwardButton(), {10, 10});
    EXPECT_EQ(heard, (H{{{3, 2}, saFindNext}, {{-1, -1}, saFindNext}, {{2, 4}, saFindNext}, {{-1, -1}, saFindPrevious}}));

    // The case to match, ticked in the footer.
    panel.MatchCaseBox()->SetChecked(true);
    edit->SetText("");
    Simulate::Type(edit, "Needle");
    EXPECT_EQ(std::get<0>(heard.back()), (TPoint{3, 2}));
    panel.MatchCaseBox()->SetChecked(false);

    // Hidden under a shut node, the row is found and its node opened only when the footer reaches hidden rows.
    grid->SetCells(3, 2, "");
    grid->AddNode(3, 2);   // rows 3 and 4
    grid->ContractNode(3);
    edit->SetText("");
    Simulate::Type(edit, "needle");
    EXPECT_EQ(edit->Color(), clRed);
    grid->SearchFooter()->SetSearchHiddenRows(true);
    edit->SetText("");
    Simulate::Type(edit, "needle");
    EXPECT_EQ(edit->Color(), clWindow);
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Cells(grid->Col(), grid->Row()), String("needle"));
}

// A search footer handed to a shown grid brings its panel up with what it
// holds, and the panel follows whatever the footer is given next.
TEST_F(GridSearch, AFooterGivenAtRunTimeShowsItsPanelWithItsSettings)
{
    TSearchPanel& panel = *grid->SearchPanel();
    ASSERT_FALSE(panel.Visible());
    TSearchFooter given(nullptr, true);
    given.SetVisible(true);
    given.SetColor(0x00C0FF);
    given.SetFindNextCaption("Onward");
    given.SetShowClose(false);

    grid->SetSearchFooter(&given);
    EXPECT_TRUE(grid->SearchFooter()->Visible());
    EXPECT_TRUE(panel.Visible()) << "the footer shown as it is given";
    EXPECT_EQ(panel.Height(), 32);
    EXPECT_EQ(panel.Color(), TColor(0x00C0FF));
    EXPECT_EQ(panel.FindNextCaption(), String("Onward"));

    // Given again with the panel hidden behind its back: the same values show it again.
    panel.SetVisible(false);
    grid->SetSearchFooter(&given);
    EXPECT_TRUE(panel.Visible());

    // Given hidden: the panel goes and gives its rows back.
    TSearchFooter hidden(nullptr, true);
    grid->SetSearchFooter(&hidden);
    EXPECT_FALSE(panel.Visible());
    EXPECT_EQ(panel.Height(), 0);
}

// A grid of a descendant class on its form, with its columns and rows.
template <class TGrid>
TGrid* GridOfClassOn(TGridOnForm<TGrid>& On, int Cols, int Rows)
{
    TGrid* g = On.PlaceGrid();
    g->SetColCount(Cols);
    g->SetRowCount(Rows);
    return g;
}

// A descendant's progress hook hears the start, every tested cell's row, and how the search ended.
struct CountingGrid : TZvStringGrid {
    using TZvStringGrid::TZvStringGrid;
    std::vector<std::pair<int, int>> Heard;
    void ExportNotification(TGridExportState AState, int ARow) override { Heard.emplace_back(int(AState), ARow); }
};

TEST(GridSearchProgress, TheHookHearsStartEachCellAndTheEnd)
{
    TSeamedGridOnForm<CountingGrid> on;
    auto* g = GridOfClassOn(on, 3, 3);
    g->SetCells(2, 1, "x");
    using P = std::vector<std::pair<int, int>>;
    // Column by column: (1,1), (1,2), then (2,1) matches.
    EXPECT_EQ(g->Find({-1, -1}, "x", {}), (TPoint{2, 1}));
    EXPECT_EQ(g->Heard, (P{{0, -1}, {1, 1}, {1, 2}, {1, 1}, {4, -1}}));
    g->Heard.clear();
    EXPECT_EQ(g->Find({2, 1}, "x", {}), (TPoint{-1, -1}));
    EXPECT_EQ(g->Heard, (P{{0, -1}, {1, 2}, {2, -1}}));
}

// ---- Highlighting ---------------------------------------------------------------------------------------------
TEST_F(GridSearch, HighlightThenUnhighlightGivesEveryTextBack)
{
    struct Case {
        const char* Text;
        const char* Search;
        const char* Tagged;   // what the cell holds while highlighted
    };
    const Case cases[] = {
        {"plain a text", "a", "pl<hi>a</hi>in <hi>a</hi> text"},
        {"a<b", "<", "a<hi>&lt;</hi>b"},
        {"x & y", "&", "x <hi>&amp;</hi> y"},
        {"&lt; stays", "lt", "&amp;<hi>lt</hi>; stays"},
        {"say \"hi\" A", "a", "s<hi>a</hi>y &quot;hi&quot; <hi>A</hi>"},
        {"<b>bold</b> a", "bold", "<b><hi>bold</hi></b> a"},
        {"<i>x &amp; y</i>", "&", "<i>x <hi>&amp;</hi> y</i>"},
        // Markup keeps its tags beside a stray ">", and no tag goes inside an entity.
        {"<b>x > a</b>", "a", "<b>x > <hi>a</hi></b>"},
        {"<b>a&amp;b</b>", "a", "<b><hi>a</hi>&amp;b</b>"},
        {"<b>A&lt;b</b>", "a<", "<b><hi>A&lt;</hi>b</b>"},
    };
    for (const Case& k : cases) {
        grid->SetCells(1, 1, k.Text);
        grid->SetCells(2, 1, "nothing");
        grid->HilightInGrid(false, false, k.Search);
        EXPECT_EQ(grid->Cells(1, 1), String(k.Tagged)) << k.Text;
        EXPECT_EQ(grid->Cells(2, 1), String("nothing")) << k.Text;
        grid->UnHilightInGrid(false);
        EXPECT_EQ(grid->Cells(1, 1), String(k.Text)) << k.Text;
    }
}

// Only cells holding an occurrence are written when highlighting, and only
// cells holding the tag when taking it out: every other cell keeps the very
// text it held (its storage is not replaced), and the round trip gives back
// every text byte for byte.
TEST_F(GridSearch, HighlightWritesOnlyCellsWithAnOccurrenceOrTheTag)
{
    struct Case {
        const char* Text;
        bool Holds;   // holds an "a" in some case
    };
    const Case cases[] = {
        {"<", false},        {"&", false},         {"&lt;", false},        {"<b>x</b>", false},
        {"<e>x</e>", false}, {"", false},          {"&gt;", false},        {"x > y", false},
        {"a<b", true},       {"x & a", true},      {"&lt;a", true},        {"<i>a</i> &amp; <u>b</u>", true},
        {"<e>a</e>", true},  {"A & a", true},      {"\"a\"", true},      {"&amp;", true},
    };
    grid->SetColCount(5);
    grid->SetRowCount(5);
    const auto cellOf = [](int i) { return TPoint{1 + i % 4, 1 + i / 4}; };
    const auto storage = [&](int i) { return grid->Store().TextRef(cellOf(i).X, cellOf(i).Y).constData(); };
    const auto text = [&](int i) { return grid->Cells(cellOf(i).X, cellOf(i).Y); };
    const int n = int(std::size(cases));
    for (int i = 0; i < n; ++i) grid->SetCells(cellOf(i).X, cellOf(i).Y, cases[i].Text);
    std::vector<const QChar*> before;
    for (int i = 0; i < n; ++i) before.push_back(storage(i));

    grid->HilightInGrid(false, false, "a");
    std::vector<const QChar*> tagged;
    for (int i = 0; i < n; ++i) {
        tagged.push_back(storage(i));
        EXPECT_EQ(text(i) != String(cases[i].Text), cases[i].Holds) << cases[i].Text;
        EXPECT_EQ(storage(i) == before[i], !cases[i].Holds) << cases[i].Text;
    }
    grid->UnHilightInGrid(false);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(text(i), String(cases[i].Text)) << cases[i].Text;
        EXPECT_EQ(storage(i) == tagged[i], !cases[i].Holds) << cases[i].Text;
    }
}

// Texts made of markup's own characters, highlighted and un-highlighted in a
// cell, come back byte for byte, for either tag and either case rule.
TEST_F(GridSearch, AnyTextSurvivesAHighlightRoundTrip)
{
    const String alphabet = QStringLiteral("aAb<>&;/ltgmpqu\"# ");
    const String searches[] = {"a", "<", "&", ";", "lt", "&lt;", "a b", ">"};
    std::uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 3000; ++i) {
        String text;
        for (int n = int(next() >> 28); n > 0; --n) text += alphabet[int((next() >> 8) % alphabet.size())];
        // Every other text is markup for sure.
        if (i % 2) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
        const String& search = searches[(next() >> 8) % std::size(searches)];
        const bool doCase = (next() >> 9) & 1, mark = (next() >> 10) & 1;
        grid->SetCells(1, 1, text);
        if (mark) grid->MarkInCell(doCase, search, 1, 1);
        else grid->HilightInCell(doCase, search, 1, 1);
        const String tagged = grid->Cells(1, 1);
        if (mark) grid->UnMarkInCell(1, 1);
        else grid->UnHilightInCell(1, 1);
        ASSERT_EQ(grid->Cells(1, 1), text) << "search " << search.toStdString() << " tagged " << tagged.toStdString();

        // Both tags at once, taken out in either order.
        const String& other = searches[(next() >> 8) % std::size(searches)];
        grid->MarkInCell(doCase, search, 1, 1);
        grid->HilightInCell(!doCase, other, 1, 1);
        const String both = grid->Cells(1, 1);
        if (mark) grid->UnMarkInCell(1, 1), grid->UnHilightInCell(1, 1);
        else grid->UnHilightInCell(1, 1), grid->UnMarkInCell(1, 1);
        ASSERT_EQ(grid->Cells(1, 1), text) << "tagged " << both.toStdString();
    }
}

TEST_F(GridSearch, HighlightAndMarkRangesAndTheirOwnTags)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) grid->SetCells(c, r, "ab");
    grid->HilightInCol(false, true, "a", 2);
    grid->MarkInRow(false, true, "b", 3);
    grid->HilightInCell(true, "b", 0, 0);
    EXPECT_EQ(grid->Cells(2, 0), String("ab"));   // fixed row: outside a normal column range
    EXPECT_EQ(grid->Cells(2, 1), String("<hi>a</hi>b"));
    EXPECT_EQ(grid->Cells(1, 3), String("a<e>b</e>"));
    EXPECT_EQ(grid->Cells(2, 3), String("<hi>a</hi><e>b</e>"));
    EXPECT_EQ(grid->Cells(0, 3), String("ab"));
    EXPECT_EQ(grid->Cells(0, 0), String("a<hi>b</hi>"));
    // Un-marking leaves the highlight, and the other way round.
    grid->UnMarkInGrid(true);
    EXPECT_EQ(grid->Cells(2, 3), String("<hi>a</hi>b"));
    grid->UnHilightInGrid(true);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(grid->Cells(c, r), String("ab")) << c << "," << r;
    // Case: with DoCase off "A" is found in "ab".
    grid->HilightInRow(true, false, "A", 1);
    EXPECT_EQ(grid->Cells(0, 1), String("<hi>a</hi>b"));
    EXPECT_EQ(grid->HilightText(true, "Aa", "a"), String("A<hi>a</hi>"));
    EXPECT_EQ(grid->UnMarkText(grid->MarkText(false, "x<y", "<")), String("x<y"));
}

// The cells each range operation tags or untags, in a 5 x 5 grid with one
// fixed row, column, footer row and right column; DoFixed takes every cell.
// The whole-grid ranges reach into hidden columns, so a column shown again carries no stale tags.
TEST_F(GridSearch, GridRangesReachHiddenColumns)
{
    for (int c = 1; c < 4; ++c) grid->SetCells(c, 1, "ab");
    grid->HideColumn(2);
    grid->HilightInGrid(false, true, "a");
    for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->GetGridCell(c, 1), String("<hi>a</hi>b")) << c;
    grid->UnHilightInGrid(false);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->GetGridCell(c, 1), String("ab")) << c;
    grid->HilightInGrid(false, true, "b");
    grid->UnHilightInRow(false, 1);
    grid->UnHideColumn(2);
    EXPECT_EQ(grid->Cells(2, 1), String("ab"));
}

// Marking the whole grid reaches the cells highlighting it reaches: with a
// column hidden, the last stored column is a shown one and is tagged too, and
// un-tagging gives every text back.
TEST_F(GridSearch, MarkingTheGridReachesWhatHighlightingReaches)
{
    struct TCase {
        const char* Tag;
        void (*Put)(TZvStringGrid*, const String&);
        void (*Take)(TZvStringGrid*);
    };
    const TCase cases[] = {
        {"hi", [](TZvStringGrid* g, const String& t) { g->HilightInGrid(false, true, t); },
         [](TZvStringGrid* g) { g->UnHilightInGrid(false); }},
        {"e", [](TZvStringGrid* g, const String& t) { g->MarkInGrid(false, true, t); },
         [](TZvStringGrid* g) { g->UnMarkInGrid(false); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Tag);
        grid->SetColCount(4);
        for (int c = 1; c < 4; ++c) grid->SetCells(c, 1, "ab");
        grid->HideColumn(2);
        k.Put(grid, "a");
        const String tagged = QStringLiteral("<%1>a</%1>b").arg(k.Tag);
        for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->GetGridCell(c, 1), tagged) << c;
        EXPECT_FALSE(grid->IsHiddenColumn(3));   // the last stored column is a shown one
        k.Take(grid);
        grid->UnHideColumn(2);
        for (int c = 1; c < 4; ++c) EXPECT_EQ(grid->GetGridCell(c, 1), String("ab")) << c;
    }
}

// A range is read and rewritten inside one update: nothing repaints cell by cell.
struct WriteWatchingGrid : TZvStringGrid {
    using TZvStringGrid::TZvStringGrid;
    int Writes = 0, Outside = 0;
    // Called for every cell written that carries properties.
    void UpdateCellScrollBar(int ACol, int ARow) override
    {
        ++Writes;
        Outside += UpdateCount() == 0;
        TZvStringGrid::UpdateCellScrollBar(ACol, ARow);
    }
};

TEST(GridSearchUpdate, ARangeChangesInsideOneUpdate)
{
    TSeamedGridOnForm<WriteWatchingGrid> on;
    auto* g = GridOfClassOn(on, 4, 4);
    for (int c = 1; c < 4; ++c)
        for (int r = 1; r < 4; ++r) {
            g->SetCells(c, r, "ab");
            g->SetColors(c, r, clYellow);   // properties, so that writes are heard
        }
    const std::function<void()> runs[] = {
        [&] { g->HilightInGrid(false, true, "a"); },
        [&] { g->UnHilightInGrid(false); },
        [&] { g->MarkInCol(false, true, "b", 2); },
        [&] { g->UnMarkInRow(false, 2); },
    };
    for (const auto& run : runs) run();
    EXPECT_GT(g->Writes, 0);
    EXPECT_EQ(g->Outside, 0);
    EXPECT_EQ(g->UpdateCount(), 0);
}

// What a display handler adds to a cell is shown, never stored: highlighting
// tags the stored text only, and taking the tags out gives back exactly the
// text held before, however often the two are repeated.
TEST_F(GridSearch, HighlightNeverStoresWhatADisplayHandlerAdds)
{
    struct Case {
        const char* Name;
        TGetDisplTextEvent Handler;
        const char* Stored;
        const char* Search;
        const char* Tagged;   // the stored text while highlighted
    };
    const auto unit = [](TObject*, int, int, String& v) { v += QStringLiteral(" kg"); };
    const auto bold = [](TObject*, int, int, String& v) { v = QStringLiteral("<b>") + v + QStringLiteral("</b>"); };
    const auto thousands = [](TObject*, int, int, String& v) { v = v + QStringLiteral(",000"); };
    const Case cases[] = {
        {"a unit after the number", unit, "5", "5", "<hi>5</hi>"},
        {"the unit alone occurs in no stored text", unit, "5", "kg", "5"},
        {"markup around the text", bold, "a & b", "b", "a &amp; <hi>b</hi>"},
        {"digits added to the number", thousands, "57", "0", "57"},
        {"stored markup under a unit", unit, "<i>57</i>", "7", "<i>5<hi>7</hi></i>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        grid->OnGetDisplText = k.Handler;
        grid->SetCells(1, 1, k.Stored);
        for (int round = 0; round < 3; ++round) {
            grid->HilightInGrid(false, false, k.Search);
            EXPECT_EQ(grid->GetGridCell(1, 1), String(k.Tagged)) << round;
            grid->UnHilightInGrid(false);
            EXPECT_EQ(grid->GetGridCell(1, 1), String(k.Stored)) << round;
            grid->MarkInCol(false, true, k.Search, 1);
            grid->UnMarkInCol(false, 1);
            EXPECT_EQ(grid->GetGridCell(1, 1), String(k.Stored)) << round;
        }
    }
    grid->OnGetDisplText = nullptr;
}

// Random texts in decorated, markup and plain cells, highlighted and marked
// over the whole grid and taken out again: every stored text comes back byte
// for byte, and while tagged, a cell holds only its own text and the tags.
TEST_F(GridSearch, EveryStoredTextSurvivesHighlightingUnderDecoration)
{
    grid->SetColCount(5);
    grid->SetRowCount(7);
    // Column 1 shows a unit, column 2 a markup frame; columns 3 and 4 are shown as stored.
    grid->OnGetDisplText = [](TObject*, int ACol, int, String& v) {
        if (ACol == 1) v += QStringLiteral(" kg");
        if (ACol == 2) v = QStringLiteral("<u>") + v + QStringLiteral("</u>");
    };
    const String alphabet = QStringLiteral("5kg<>&;/a Ab\"lt");
    const String searches[] = {"5", "kg", "<", "&", "a", "u", "g 5", ">", "lt"};
    std::uint32_t seed = 2024;
    const auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 300; ++round) {
        std::vector<String> before;
        for (int c = 1; c < 5; ++c)
            for (int r = 1; r < 7; ++r) {
                String text;
                for (int n = int(next() >> 29); n > 0; --n) text += alphabet[int((next() >> 8) % alphabet.size())];
                if (c == 4 || (next() >> 12) % 3 == 0) text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
                grid->SetCells(c, r, text);
                before.push_back(text);
            }
        const String& search = searches[(next() >> 8) % std::size(searches)];
        const bool doCase = (next() >> 9) & 1, mark = (next() >> 10) & 1;
        for (int cycle = 0; cycle < 2; ++cycle) {
            if (mark) grid->MarkInGrid(false, doCase, search);
            else grid->HilightInGrid(false, doCase, search);
            std::size_t i = 0;
            for (int c = 1; c < 5; ++c)
                for (int r = 1; r < 7; ++r, ++i) {
                    const String tagged = grid->GetGridCell(c, r);
                    ASSERT_FALSE(tagged.contains(QStringLiteral(" kg")) && !before[i].contains(QStringLiteral(" kg")))
                        << tagged.toStdString();
                    ASSERT_FALSE(tagged.contains(QStringLiteral("<u>"))) << tagged.toStdString();
                }
            if (mark) grid->UnMarkInGrid(false);
            else grid->UnHilightInGrid(false);
            i = 0;
            for (int c = 1; c < 5; ++c)
                for (int r = 1; r < 7; ++r, ++i)
                    ASSERT_EQ(grid->GetGridCell(c, r), before[i])
                        << "search " << search.toStdString() << " cell " << c << "," << r;
        }
    }
    grid->OnGetDisplText = nullptr;
}

// Typing in the search footer with every match highlighted: each key takes
// the last key's tags out and tags the new text, and the stored text under
// a decorating handler stays what it was.
TEST_F(GridSearch, TypingInTheFooterKeepsTheStoredTextUnderADisplayHandler)
{
    grid->SetCells(3, 2, "57");
    grid->SetCells(2, 1, "5 apples");
    grid->OnGetDisplText = [](TObject*, int ACol, int ARow, String& v) {
        if (ACol == 3 && ARow > 0) v += QStringLiteral(" kg");
    };
    grid->SearchFooter()->SetAlwaysHighLight(true);
    grid->SearchFooter()->SetVisible(true);
    TRetEdit* edit = grid->SearchPanel()->SearchEdit();
    edit->SetFocus();
    Simulate::Type(edit, "5");
    EXPECT_EQ(grid->GetGridCell(3, 2), String("<hi>5</hi>7"));
    EXPECT_EQ(grid->GetGridCell(2, 1), String("<hi>5</hi> apples"));
    Simulate::Type(edit, "7");
    EXPECT_EQ(grid->GetGridCell(3, 2), String("<hi>57</hi>"));
    EXPECT_EQ(grid->GetGridCell(2, 1), String("5 apples"));
    edit->SetText("");
    EXPECT_EQ(grid->GetGridCell(3, 2), String("57"));
    grid->OnGetDisplText = nullptr;
}

// The footer's search column is a shown column, for the search and for the
// highlight alike: with a column hidden before it, the cell found is the one
// highlighted.
TEST_F(GridSearch, TheFooterHighlightsTheColumnItSearches)
{
    grid->SetColCount(5);
    for (int c = 1; c < 5; ++c) grid->SetCells(c, 1, "needle");
    grid->HideColumn(1);   // shown column 2 is stored column 3
    TSearchFooter& footer = *grid->SearchFooter();
    footer.SetSearchColumn(2);
    footer.SetAlwaysHighLight(true);
    footer.SetVisible(true);
    TRetEdit* edit = grid->SearchPanel()->SearchEdit();
    edit->SetFocus();
    Simulate::Type(edit, "needle");
    EXPECT_EQ(grid->Col(), 2);
    const String shownFound = grid->Cells(grid->RealColIndex(grid->Col()), 1);
    EXPECT_EQ(shownFound, String("<hi>needle</hi>"));
    for (const int stored : {1, 2, 4}) EXPECT_EQ(grid->GetGridCell(stored, 1), String("needle")) << stored;
    // The highlight button, up, takes the tags out of the same column.
    grid->SearchHighlightClick(nullptr);
    for (int stored = 1; stored < 5; ++stored) EXPECT_EQ(grid->GetGridCell(stored, 1), String("needle")) << stored;
}

TEST_F(GridSearch, EachRangeCoversItsCells)
{
    grid->SetColCount(5);
    grid->SetRowCount(5);
    grid->SetFixedFooters(1);
    grid->SetFixedRightCols(1);
    const auto fill = [&](const String& text) {
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r) grid->SetCells(c, r, text);
    };
    // The cells whose text differs from `plain`, column by column.
    const auto changed = [&](const String& plain) {
        Cells out;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 5; ++r)
                if (grid->Cells(c, r) != plain) out.push_back({c, r});
        return out;
    };
    const auto block = [](int c0, int c1, int r0, int r1) {
        Cells out;
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) out.push_back({c, r});
        return out;
    };
    struct Case {
        const char* Name;
        bool Tagging;   // tags plain cells, or untags fully tagged ones
        std::function<void()> Run;
        Cells Expected;
    };
    const Case cases[] = {
        {"HilightInCell", true, [&] { grid->HilightInCell(true, "a", 2, 2); }, block(2, 2, 2, 2)},
        {"HilightInCol", true, [&] { grid->HilightInCol(false, true, "a", 2); }, block(2, 2, 1, 3)},
        {"HilightInCol fixed", true, [&] { grid->HilightInCol(true, true, "a", 2); }, block(2, 2, 0, 4)},
        {"HilightInRow", true, [&] { grid->HilightInRow(false, true, "a", 2); }, block(1, 3, 2, 2)},
        {"HilightInRow fixed", true, [&] { grid->HilightInRow(true, true, "a", 2); }, block(0, 4, 2, 2)},
        {"HilightInGrid", true, [&] { grid->HilightInGrid(false, true, "a"); }, block(1, 3, 1, 3)},
        {"HilightInGrid fixed", true, [&] { grid->HilightInGrid(true, true, "a"); }, block(0, 4, 0, 4)},
        {"MarkInCell", true, [&] { grid->MarkInCell(true, "a", 3, 1); }, block(3, 3, 1, 1)},
        {"MarkInCol", true, [&] { grid->MarkInCol(false, true, "a", 1); }, block(1, 1, 1, 3)},
        {"MarkInRow", true, [&] { grid->MarkInRow(false, true, "a", 3); }, block(1, 3, 3, 3)},
        {"MarkInGrid", true, [&] { grid->MarkInGrid(false, true, "a"); }, block(1, 3, 1, 3)},
        {"UnHilightInCell", false, [&] { grid->UnHilightInCell(2, 2); }, block(2, 2, 2, 2)},
        {"UnHilightInCol", false, [&] { grid->UnHilightInCol(false, 2); }, block(2, 2, 1, 3)},
        {"UnHilightInRow", false, [&] { grid->UnHilightInRow(false, 2); }, block(1, 3, 2, 2)},
        {"UnHilightInRow fixed", false, [&] { grid->UnHilightInRow(true, 2); }, block(0, 4, 2, 2)},
        {"UnHilightInGrid", false, [&] { grid->UnHilightInGrid(false); }, block(1, 3, 1, 3)},
        {"UnHilightInGrid fixed", false, [&] { grid->UnHilightInGrid(true); }, block(0, 4, 0, 4)},
    };
    for (const Case& k : cases) {
        fill("ab");
        if (k.Tagging) {
            k.Run();
            EXPECT_EQ(changed("ab"), k.Expected) << k.Name;
        } else {
            grid->HilightInGrid(true, true, "a");
            const String tagged = grid->Cells(0, 0);
            k.Run();
            EXPECT_EQ(changed(tagged), k.Expected) << k.Name;
        }
    }
    // The mark family untags its own tag only.
    fill("ab");
    grid->MarkInGrid(true, true, "b");
    grid->UnMarkInCell(1, 1);
    grid->UnMarkInCol(false, 2);
    grid->UnMarkInRow(false, 3);
    Cells expected;   // still marked
    for (const TPoint p : block(0, 4, 0, 4)) {
        const bool cleared = (p.X == 1 && p.Y == 1) || (p.X == 2 && p.Y >= 1 && p.Y <= 3) ||
                             (p.Y == 3 && p.X >= 1 && p.X <= 3);
        if (!cleared) expected.push_back(p);
    }
    EXPECT_EQ(changed("ab"), expected);
}

}   // namespace

// Hidden columns and rows: the index mappings, what hiding keeps (texts,
// cell properties, heights, widths) and what showing gives back, moves of
// rows and columns around hidden ones, and the filter levels.
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "platform/LargeBlocksSeam.h"
#include "platform/PlainHeap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct HiddenFixture : BareGridOnForm<> {

    void SetUp() override
    {
        PlaceGrid();
    }
    // Every cell of the grid, hidden columns included, holds "col:row".
    void Fill()
    {
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->AllColCount(); ++c) grid->SetCells(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
    }
    // The texts of one column down the shown rows.
    std::vector<QString> Column(int c) const
    {
        std::vector<QString> v;
        for (int r = 0; r < grid->RowCount(); ++r) v.push_back(grid->Cells(c, r));
        return v;
    }
    std::vector<QString> Expected(std::initializer_list<int> rows, int c = 1) const
    {
        std::vector<QString> v;
        for (int r : rows) v.push_back(QStringLiteral("%1:%2").arg(c).arg(r));
        return v;
    }
};

// ---- Columns -------------------------------------------------------------------------------------------

TEST_F(HiddenFixture, HiddenColumnsMapBetweenRealAndDisplayIndexes)
{
    grid->SetColCount(6);
    Fill();
    grid->SetColWidths(2, 90);
    grid->SetColWidths(3, 77);
    grid->HideColumn(2);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->NumHiddenColumns(), 1);
    EXPECT_EQ(grid->AllColCount(), 6);
    EXPECT_TRUE(grid->IsHiddenColumn(2));
    EXPECT_FALSE(grid->IsHiddenColumn(3));
    struct Map {
        int index, real, displ;
    };
    // Columns past the grid count as shown; past the last that can hide, the
    // mapping goes on past the hidden ones instead of falling back to column 0.
    for (const Map& m : std::vector<Map>{{0, 0, 0}, {1, 1, 1}, {2, 3, 2}, {3, 4, 2}, {4, 5, 3}, {5, 6, 4}, {511, 512, 510}}) {
        EXPECT_EQ(grid->RealColIndex(m.index), m.real) << "display " << m.index;
        EXPECT_EQ(grid->DisplColIndex(m.index), m.displ) << "real " << m.index;
    }
    EXPECT_EQ(grid->RealColIndex(600), 600) << "past the table: passed through";
    EXPECT_EQ(grid->ColWidths(2), 77) << "the next column takes the hidden one's place with its width";
    // Cell access stays by real column.
    EXPECT_EQ(grid->GetCellEx(2, 4), QStringLiteral("2:4"));
    grid->SetCellEx(2, 4, QStringLiteral("still here"));
    EXPECT_EQ(grid->Cells(2, 4), QStringLiteral("still here"));

    grid->HideColumn(3);
    EXPECT_EQ(grid->RealColIndex(2), 4);
    EXPECT_EQ(grid->ColCount(), 4);

    grid->UnHideColumn(2);
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->ColWidths(2), 90) << "the width it had comes back";
    EXPECT_EQ(grid->RealColIndex(3), 4);
    grid->UnHideColumnsAll();
    EXPECT_EQ(grid->NumHiddenColumns(), 0);
    EXPECT_EQ(grid->ColWidths(3), 77);
    EXPECT_EQ(grid->Cells(2, 4), QStringLiteral("still here"));
}

TEST_F(HiddenFixture, ColumnsThatCannotBeHiddenAreLeftAlone)
{
    grid->SetColCount(2);
    grid->HideColumns(0, 1);
    EXPECT_EQ(grid->ColCount(), 1) << "the last shown column stays";
    EXPECT_EQ(grid->NumHiddenColumns(), 1);
    grid->UnHideColumnsAll();

    grid->SetColCount(6);
    EXPECT_FALSE(grid->IsHiddenColumn(600));
    grid->HideColumn(600);
    grid->HideColumn(6);   // past the last real column
    grid->HideColumn(-1);
    EXPECT_EQ(grid->ColCount(), 6);
    EXPECT_EQ(grid->NumHiddenColumns(), 0);
    grid->HideColumn(4);
    grid->HideColumn(4);   // already hidden
    grid->UnHideColumn(3); // shown
    EXPECT_EQ(grid->ColCount(), 5);
    EXPECT_EQ(grid->NumHiddenColumns(), 1);
    // Hiding the last display column while it is current moves the current column left.
    grid->SetCol(4);
    grid->HideColumn(5);
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(HiddenFixture, MovingAColumnCarriesHiddenColumnsAndHiddenRowsAlong)
{
    grid->SetColCount(6);
    Fill();
    grid->HideColumn(2);
    grid->HideRow(5);
    grid->MoveColumn(1, 3);   // display 1 (real 1) to display 3 (real 4)
    EXPECT_TRUE(grid->IsHiddenColumn(1)) << "the hidden column shifted with its cells";
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("2:2"));
    EXPECT_EQ(grid->Cells(4, 2), QStringLiteral("1:2"));
    EXPECT_EQ(grid->Cells(grid->RealColIndex(3), 2), QStringLiteral("1:2")) << "shown where it was dropped";
    grid->UnHideRow(5);
    EXPECT_EQ(grid->Cells(4, 5), QStringLiteral("1:5")) << "the hidden row's texts moved too";
    EXPECT_EQ(grid->Cells(1, 5), QStringLiteral("2:5"));
}

// A column put in or taken out while rows are hidden (filtered, or under a
// contracted node) reaches those rows too: shown again, their cells stand
// under the same headers as every other row's, and their properties know it.
TEST_F(HiddenFixture, ColumnsInsertedOrRemovedWhileRowsAreHiddenReachTheHiddenRows)
{
    struct Case {
        const char* name;
        bool insert;
        int at;
        std::vector<QString> row5;   // row 5's cells once shown again
        int redCol;                  // where the red cell of column 3 went
    };
    const Case cases[] = {
        {"insert in the middle", true, 2, {"0:5", "1:5", "", "2:5", "3:5"}, 4},
        {"insert at the front", true, 0, {"", "0:5", "1:5", "2:5", "3:5"}, 4},
        {"remove in the middle", false, 1, {"0:5", "2:5", "3:5"}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        grid->SetRowCount(8);
        grid->SetColCount(4);
        Fill();
        grid->GetCellProperties(3, 5)->SetBrushColor(clRed);
        grid->HideRow(5);
        if (k.insert) grid->InsertCols(k.at, 1);
        else grid->RemoveCols(k.at, 1);
        grid->UnHideRow(5);
        std::vector<QString> shown, neighbour;
        for (int c = 0; c < grid->ColCount(); ++c) {
            shown.push_back(grid->Cells(c, 5));
            neighbour.push_back(grid->Cells(c, 6).replace(QStringLiteral(":6"), QStringLiteral(":5")));
        }
        EXPECT_EQ(shown, k.row5);
        EXPECT_EQ(shown, neighbour) << "the same columns as a row never hidden";
        const auto* red = dynamic_cast<TCellProperties*>(grid->Objects(k.redCol, 5));
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->BrushColor(), clRed);
        EXPECT_EQ(red->OwnerCol(), k.redCol);
        grid->SetColCount(4);
    }
}

// ---- Rows --------------------------------------------------------------------------------------------------

TEST_F(HiddenFixture, HiddenRowsKeepTextsPropertiesAndHeightsAndComeBackInPlace)
{
    grid->SetColCount(4);
    Fill();
    grid->HideColumn(3);   // its cells travel with the rows too
    TCellProperties* props = grid->GetCellProperties(2, 3);
    props->SetBrushColor(clRed);
    grid->SetRowHeights(4, 40);

    grid->HideRows(3, 4);
    EXPECT_EQ(grid->RowCount(), 8);
    EXPECT_EQ(grid->NumHiddenRows(), 2);
    EXPECT_EQ(grid->TotalRowCount(), 10);
    EXPECT_TRUE(grid->IsHiddenRow(3));
    EXPECT_TRUE(grid->IsHiddenRow(4));
    EXPECT_FALSE(grid->IsHiddenRow(5));
    EXPECT_EQ(grid->RealRowIndex(3), 5);
    EXPECT_EQ(grid->DisplRowIndex(5), 3);
    EXPECT_EQ(grid->RealRowIndex(2), 2);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->RowHeights(3), grid->DefaultRowHeight());

    grid->UnHideRows(2, 4);
    EXPECT_EQ(grid->NumHiddenRows(), 2) << "row 2 is not hidden: nothing is shown";

    grid->UnHideRows(4, 4);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->RowHeights(3), 40);

    grid->UnHideRows(3, 4);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->GetCellProperties(2, 3), props) << "the same properties are back on their cell";
    EXPECT_EQ(props->BrushColor(), clRed);
    EXPECT_EQ(grid->RowHeights(4), 40);
    EXPECT_EQ(grid->Cells(3, 3), QStringLiteral("3:3")) << "the hidden column's cell came back";
}

TEST_F(HiddenFixture, ShowingARangeWithShownRowsBetweenKeepsThoseRows)
{
    Fill();
    grid->HideRow(3);
    grid->HideRow(5);
    grid->HideRows(6, 7);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 4, 8, 9}));
    // Rows 3 and 5 come back, row 4 between them stays; 6 and 7 stay hidden.
    grid->UnHideRows(3, 5);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 8, 9}));
    EXPECT_EQ(grid->RealRowIndex(6), 8);
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Hiding a range that holds hidden rows takes the right shown ones.
    grid->HideRow(4);
    grid->HideRows(3, 6);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 7, 8, 9}));
    TIntList* cache = nullptr;
    std::vector<bool> hidden;
    for (int r = 0; r < 10; ++r) hidden.push_back(grid->IsHiddenRow(r, cache));
    delete cache;
    EXPECT_EQ(hidden, (std::vector<bool>{false, false, false, true, true, true, true, false, false, false}));
    grid->UnHideRowsAll();
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Out of range and reversed ranges do nothing.
    grid->HideRows(20, 30);
    grid->HideRows(5, 4);
    EXPECT_EQ(grid->NumHiddenRows(), 0);
}

TEST_F(HiddenFixture, MoveRowsMovesABlockWithItsHeights)
{
    Fill();
    grid->SetRowHeights(2, 33);
    grid->MoveRows(1, 5, 2);
    EXPECT_EQ(Column(1), Expected({0, 3, 4, 1, 2, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid->RowHeights(4), 33);
    grid->MoveRows(3, 1, 2);   // back up
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    grid->MoveRows(8, 20, 5);  // past the end: the last rows stay last
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    grid->MoveRows(1, 1, 3);
    grid->MoveRows(1, 4, 0);
    EXPECT_EQ(Column(1), Expected({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Inserting and removing shown rows keeps the hidden ones between the same
// neighbours: their real indexes follow the rows above them.
TEST_F(HiddenFixture, RowOperationsKeepHiddenRowsBetweenTheirNeighbours)
{
    struct Case {
        const char* what;
        bool insert;
        int row, count;
        std::vector<int> afterShowing;   // column 1's original rows; -1 an inserted empty row
    };
    const Case cases[] = {
        {"insert above the hidden rows", true, 2, 2, {0, 1, -1, -1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"insert right below them", true, 4, 1, {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9}},
        {"insert further down", true, 6, 1, {0, 1, 2, 3, 4, 5, 6, 7, -1, 8, 9}},
        {"remove across them", false, 3, 2, {0, 1, 2, 4, 5, 7, 8, 9}},
        {"remove above them", false, 1, 1, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"remove below them", false, 5, 2, {0, 1, 2, 3, 4, 5, 6, 9}},
        {"remove past the last row", false, 8, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& k : cases) {
        grid->UnHideRowsAll();
        grid->SetColCount(3);
        grid->SetRowCount(10);
        Fill();
        grid->HideRows(4, 5);   // display rows 0 1 2 3 6 7 8 9
        if (k.insert) grid->InsertRows(k.row, k.count);
        else grid->RemoveRows(k.row, k.count);
        EXPECT_EQ(grid->NumHiddenRows(), 2) << k.what;
        grid->UnHideRowsAll();
        std::vector<QString> expected;
        for (int r : k.afterShowing) expected.push_back(r < 0 ? QString() : QStringLiteral("1:%1").arg(r));
        EXPECT_EQ(Column(1), expected) << k.what;
    }
}

TEST_F(HiddenFixture, AHiddenRowReadsEmptyPastItsKeptTexts)
{
    grid->SetColCount(3);
    Fill();
    grid->HideRow(2);
    grid->SetColCount(5);   // columns the hidden row never had
    EXPECT_EQ(grid->GetCellsEx(1, 2), QStringLiteral("1:2"));
    EXPECT_EQ(grid->GetCellsEx(4, 2), QString());
    EXPECT_EQ(grid->CellObjectByRealRow(4, 2), nullptr);
    grid->SetCellsEx(4, 2, QStringLiteral("late"));
    grid->UnHideRowsAll();
    EXPECT_EQ(grid->Cells(4, 2), QStringLiteral("late"));
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("1:2"));
}

TEST_F(HiddenFixture, FilterLevelsHideListedRowsAndUndoTheLastLevel)
{
    Fill();
    grid->GetCellProperties(1, 4)->SetBrushColor(clBlue);
    TIntList odd;
    for (int r = 1; r < 10; r += 2) odd.Add(r);
    odd.Add(99);   // no such row: ignored
    grid->HideRowList(&odd);
    EXPECT_EQ(grid->FilterLevel(), 1);
    EXPECT_EQ(Column(1), Expected({0, 2, 4, 6, 8}));
    // A second level over the rows shown now.
    TIntList second;
    second.Add(2);
    grid->HideRowList(&second);
    EXPECT_EQ(Column(1), Expected({0, 2, 6, 8}));

    grid->UnHideRowList();
    EXPECT_EQ(Column(1), Expected({0, 2, 4, 6, 8}));
    EXPECT_EQ(grid->NumHiddenRows(), 5);
    EXPECT_EQ(grid->GetCellProperties(1, 2)->BrushColor(), clBlue);
}

TEST_F(HiddenFixture, DestroyingAGridWithHiddenRowsFreesTheirProperties)
{
    // Run under the sanitizer build, a leak here fails the test program.
    Fill();
    for (int r = 1; r < 10; ++r) grid->GetCellProperties(2, r)->SetBrushColor(clGreen);
    grid->HideRows(2, 5);
    TIntList rows;
    rows.Add(1);
    grid->HideRowList(&rows);
    grid->UnHideRows(3, 3);
    EXPECT_EQ(grid->NumHiddenRows(), 4);
    // The form frees the grid at the end of the test.
}

// A filter over every other row of a shown grid, a hidden column among the
// cells: the rows left are the right ones for the keyboard and the mouse,
// and every row comes back with its texts (the hidden column's too), cell
// properties and height. A hidden row read or written while hidden takes
// another way back than one left alone; both are covered, mixed in one grid.
TEST_F(HiddenFixture, EveryOtherRowHiddenOnAShownGridComesBackWhole)
{
    enum class WhileHidden { Untouched, Read, Written };
    const struct {
        const char* name;
        WhileHidden touch;
    } cases[] = {{"untouched", WhileHidden::Untouched},
                 {"read", WhileHidden::Read},
                 {"written", WhileHidden::Written}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 480, 600);
        PlaceGrid();
        grid->SetAlign(TAlign::alClient);
        grid->SetColCount(4);
        grid->SetRowCount(21);
        Fill();
        for (int r = 1; r < 21; ++r) grid->SetRowHeights(r, 18 + r % 5);
        grid->GetCellProperties(2, 6)->SetBrushColor(clBlue);
        grid->GetCellProperties(1, 7)->SetBrushColor(clGreen);
        grid->HideColumn(3);
        form->Show();
        grid->SetFocus();

        TIntList even;
        for (int r = 2; r < 21; r += 2) even.Add(r);
        grid->HideRowList(&even);
        ASSERT_EQ(grid->RowCount(), 11);
        EXPECT_EQ(Column(1), Expected({0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
        for (int d = 1; d < 11; ++d) EXPECT_EQ(grid->RowHeights(d), 18 + (2 * d - 1) % 5) << "display row " << d;
        if (tc.touch == WhileHidden::Read) {
            for (int r = 2; r < 21; r += 4) EXPECT_EQ(grid->GetCellsEx(3, r), QStringLiteral("3:%1").arg(r));
        } else if (tc.touch == WhileHidden::Written) {
            for (int r = 2; r < 21; r += 4) grid->SetCellsEx(1, r, QStringLiteral("new %1").arg(r));
        }

        // The mouse lands on the row drawn there, the keys step over the hidden ones.
        const TRect rc = grid->CellRect(1, 4);
        Simulate::Click(grid, {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2});
        EXPECT_EQ(grid->Row(), 4);
        EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("1:7"));
        Simulate::Key(grid, Qt::Key_Down);
        EXPECT_EQ(grid->Cells(1, grid->Row()), QStringLiteral("1:9"));

        grid->UnHideRowList();
        grid->UnHideColumnsAll();
        ASSERT_EQ(grid->RowCount(), 21);
        EXPECT_EQ(grid->NumHiddenRows(), 0);
        for (int r = 1; r < 21; ++r) {
            const bool written = tc.touch == WhileHidden::Written && r % 4 == 2;
            EXPECT_EQ(grid->Cells(1, r), written ? QStringLiteral("new %1").arg(r) : QStringLiteral("1:%1").arg(r));
            EXPECT_EQ(grid->Cells(3, r), QStringLiteral("3:%1").arg(r)) << "the hidden column's text of row " << r;
            EXPECT_EQ(grid->RowHeights(r), 18 + r % 5) << "row " << r;
        }
        EXPECT_EQ(grid->GetCellProperties(2, 6)->BrushColor(), clBlue);
        EXPECT_EQ(grid->GetCellProperties(1, 7)->BrushColor(), clGreen);
    }
}

// A filter switched on and off again over a large table, or a range hidden
// and shown again, takes every list it carries rows in from the pass
// before: after the first, no pass maps a block of its own. Every pass
// shows and hides the right rows.
// A first hide of half a large table writes its items straight into the
// layout's list: the one large block it maps is that list. Rows hidden in
// row order need no pointer beside their sorted rows, whose 4 bytes a row
// stay under a large block here, and no list between the rows and the
// layout costs pages. At a hundred thousand rows or so the list is under a
// megabyte, and still comes whole in huge pages: a few hundred 4 KB pages
// cost a first filter there half its time.
TEST_F(HiddenFixture, AFirstLargeHideMapsOnlyTheLayoutsList)
{
    if (PlainHeap) GTEST_SKIP() << "with a sanitizer every list comes from the heap";
    constexpr int Rows = 120'000;
    static_assert(Rows / 2 * sizeof(int) < LargeBlocks::MinBytes, "the sorted rows stay under a large block");
    static_assert(Rows / 2 * sizeof(void*) >= LargeBlocks::MinBytes, "the items' list is a large block");
    static_assert(Rows / 2 * sizeof(TGridCellStore::Row) < std::size_t(1) << 20, "the packed list is under 1 MB");
    const struct {
        const char* name;
        std::function<void(TZvStringGrid&, TIntList&)> hide;
        int firstShown;   // the data row shown at display row 1 while hidden
        int stepShown;
    } cases[] = {
        {"a filter level of every other row", [](TZvStringGrid& g, TIntList& l) { g.HideRowList(&l); }, 1, 2},
        {"rows hidden by display index", [](TZvStringGrid& g, TIntList&) { g.HideRowsEx(1, Rows / 2); },
         Rows / 2 + 1, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A grid of its own: its layout has no list from a hide before.
        TZvStringGrid& g = *AddGrid();
        g.SetColCount(2);
        g.SetRowCount(Rows + 1);
        for (int r = 1; r <= Rows; ++r) g.SetCells(1, r, QString::number(r));
        TIntList everyOther;
        for (int r = 2; r <= Rows; r += 2) everyOther.Add(r);
        const std::size_t before = LargeBlocks::MappedCount();
        tc.hide(g, everyOther);
        EXPECT_EQ(LargeBlocks::MappedCount() - before, 1u) << "blocks mapped by the first hide";
        ASSERT_EQ(g.RowCount(), Rows / 2 + 1);
        ASSERT_EQ(g.NumHiddenRows(), Rows / 2);
        for (int d = 1; d < g.RowCount(); d += 997)
            ASSERT_EQ(g.Cells(1, d), QString::number(tc.firstShown + (d - 1) * tc.stepShown)) << "row " << d;
        g.UnHideRowsAll();
        ASSERT_EQ(g.RowCount(), Rows + 1);
        for (int r = 1; r <= Rows; r += 991) ASSERT_EQ(g.Cells(1, r), QString::number(r)) << "row " << r;
    }
}

TEST_F(HiddenFixture, HidingLargeTablesAgainTakesNoFreshListAndKeepsTheRows)
{
    if (PlainHeap) GTEST_SKIP() << "with a sanitizer every list comes from the heap";
    // Lists of half the rows pass a megabyte, where blocks are mapped on their own.
    constexpr int Rows = 300'000;
    const struct {
        const char* name;
        std::function<void(TZvStringGrid&, TIntList&)> hide, show;
        int firstShown;   // the data row shown at display row 1 while hidden
        int stepShown;    // and how far apart the shown ones lie
    } cases[] = {
        {"a filter level of every other row", [](TZvStringGrid& g, TIntList& l) { g.HideRowList(&l); },
         [](TZvStringGrid& g, TIntList&) { g.RemoveLastFilter(); }, 1, 2},
        {"a range of the upper half", [](TZvStringGrid& g, TIntList&) { g.HideRows(1, Rows / 2); },
         [](TZvStringGrid& g, TIntList&) { g.UnHideRowsAll(); }, Rows / 2 + 1, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        grid->SetColCount(2);
        grid->SetRowCount(Rows + 1);
        for (int r = 1; r <= Rows; ++r) grid->SetCells(1, r, QString::number(r));
        TIntList everyOther;
        for (int r = 2; r <= Rows; r += 2) everyOther.Add(r);
        std::size_t mapped = 0;
        for (int pass = 0; pass < 4; ++pass) {
            SCOPED_TRACE(pass);
            if (pass == 1) mapped = LargeBlocks::MappedCount();
            tc.hide(*grid, everyOther);
            ASSERT_EQ(grid->RowCount(), Rows / 2 + 1);
            for (int d = 1; d < grid->RowCount(); d += 997)
                ASSERT_EQ(grid->Cells(1, d), QString::number(tc.firstShown + (d - 1) * tc.stepShown)) << "row " << d;
            tc.show(*grid, everyOther);
            ASSERT_EQ(grid->RowCount(), Rows + 1);
            ASSERT_EQ(grid->NumHiddenRows(), 0);
            for (int r = 1; r <= Rows; r += 991) ASSERT_EQ(grid->Cells(1, r), QString::number(r)) << "row " << r;
        }
        EXPECT_EQ(LargeBlocks::MappedCount(), mapped) << "blocks mapped after the first pass";
    }
}

}  // namespace

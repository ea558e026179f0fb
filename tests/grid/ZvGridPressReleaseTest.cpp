// Press, release and the moves between them on a shown grid beside a hidden
// column: Qt mouse and key events, as a user drives them.

#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvColumnGrid.h"

#include "platform/Forms.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Real columns 0 to 6 with real column 1 hidden: displayed 0, 1, 2, 3, 4, 5
// show real 0, 2, 3, 4, 5, 6. One fixed row and one fixed column.
struct PressRelease : ::testing::Test {
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TZvColumnGrid* grid = nullptr;

    void SetUp() override
    {
        ClearKeyStates();
        form->SetBounds(0, 0, 520, 340);
        grid = new TZvColumnGrid(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 500, 300);
        grid->SetColCount(7);
        grid->SetRowCount(10);
        for (int c = 0; c < 7; ++c) grid->SetColWidths(c, 64);
        for (int r = 1; r < 10; ++r)
            for (int c = 0; c < 7; ++c) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        grid->HideColumn(1);
        form->Show();
        grid->SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override { ClearKeyStates(); }
    void BrowseOnly()
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i) grid->Columns()->Items(i)->SetReadOnly(true);
        grid->SetOptions(grid->Options() - goEditing);
    }
    TPoint At(int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
};

} // namespace

TEST_F(PressRelease, ARefusedDragGoesOnAsARangeSelectionFromThePressedCell)
{
    BrowseOnly();
    grid->DragDropSettings()->SetOleDropSource(true);
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelection({2, 2, 3, 3});
    int asked = 0;
    grid->OnOleDrag = [&](TObject*, int, int, const String&, bool& allow) { ++asked; allow = false; };
    Simulate::MouseMove(grid, At(3, 3));
    Simulate::MouseDown(grid, At(3, 3));
    Simulate::MouseMove(grid, At(4, 4), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(grid->GridState(), gsSelecting);
    Simulate::MouseMove(grid, At(5, 5), Qt::LeftButton);
    const TGridRect s = grid->Selection();
    EXPECT_EQ((std::vector<int>{s.Left, s.Top, s.Right, s.Bottom}), (std::vector<int>{3, 3, 5, 5}));
    Simulate::MouseUp(grid, At(5, 5));
    const TGridRect e = grid->Selection();
    EXPECT_EQ((std::vector<int>{e.Left, e.Top, e.Right, e.Bottom}), (std::vector<int>{3, 3, 5, 5}));
    EXPECT_EQ(grid->GridState(), gsNormal);
}

// The press on a header border remembers the column left of the point, on
// either side of the border, so that scaling the other columns starts from
// the sized column's width at the press.
TEST_F(PressRelease, AllColumnSizeScalesByTheColumnLeftOfTheHeaderBorder)
{
    grid->SetOptions(grid->Options() + goColSizing);
    grid->MouseActions()->SetAllColumnSize(true);
    for (int dx : {-2, 2}) {
        SCOPED_TRACE(dx);
        for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 64);
        grid->SetColWidths(2, 80);
        grid->SetColWidths(3, 40);
        const int border = grid->CellRect(2, 0).Right;
        const int y = 5;
        Simulate::MouseMove(grid, {border + dx, y});
        Simulate::MouseDown(grid, {border + dx, y});
        Simulate::MouseMove(grid, {border + dx + 20, y}, Qt::LeftButton);
        Simulate::MouseUp(grid, {border + dx + 20, y});
        EXPECT_EQ(grid->ColWidths(2), 100);
        EXPECT_EQ(grid->ColWidths(4), 80);
        EXPECT_EQ(grid->ColWidths(3), 50);
    }
}

// The sort column is a displayed one, the sort indexes name stored columns:
// a header click beside a hidden column sorts the column it shows, and both
// follow a moved column, also across the hidden one.
TEST_F(PressRelease, HeaderSortBesideAHiddenColumnAndTheSortColumnsFollowAMove)
{
    BrowseOnly();
    grid->SortSettings()->SetShow(true);
    // Real column 4 (displayed 3) holds letters that run against the rows.
    for (int r = 1; r < 10; ++r) grid->SetCellEx(4, r, QString(QChar(u'a' + (10 - r))));
    struct Case {
        bool indexed;
        int clicked;       // displayed header column
        int moveFrom, moveTo;
        int columnAfter;   // displayed
        int indexAfter;    // stored, when indexed
    };
    const Case cases[] = {
        {false, 3, 3, 5, 5, -1},
        {false, 3, 1, 4, 2, -1},
        {true, 3, 3, 5, 5, 6},
        {true, 1, 1, 0, 0, 0}, // moves across the hidden column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.indexed << " " << c.clicked << " " << c.moveFrom << ">" << c.moveTo);
        grid->SortSettings()->SetIndexShow(c.indexed);
        grid->SortSettings()->SetColumn(-1);
        grid->SortIndexes()->Clear();
        int asked = -1, reported = -2;
        grid->OnCanSort = [&](TObject*, int col, bool&) { asked = col; };
        grid->OnClickSort = [&](TObject*, int col) { reported = col; };
        Simulate::Click(grid, At(c.clicked, 0));
        EXPECT_EQ(asked, c.clicked);
        EXPECT_EQ(grid->SortSettings()->Column(), c.clicked);
        EXPECT_EQ(reported, c.clicked);
        if (c.clicked == 3) EXPECT_EQ(grid->GetCellEx(4, 1), "b");
        if (c.indexed) {
            ASSERT_EQ(grid->SortIndexes()->Count(), 1);
            EXPECT_EQ(grid->SortIndexes()->SortColumns(0), grid->RealColIndex(c.clicked));
        }
        grid->MoveColumn(c.moveFrom, c.moveTo);
        EXPECT_EQ(grid->SortSettings()->Column(), c.columnAfter);
        if (c.indexed) EXPECT_EQ(grid->SortIndexes()->SortColumns(0), c.indexAfter);
        grid->MoveColumn(c.moveTo, c.moveFrom);
        EXPECT_EQ(grid->SortSettings()->Column(), c.clicked);
        for (int r = 1; r < 10; ++r) grid->SetCellEx(4, r, QString(QChar(u'a' + (10 - r))));
    }
}

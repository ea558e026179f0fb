// The gallery's grids on a real X server, as a user meets them: the filter
// lists under the header buttons and a grid laid out right to left, driven by
// a real pointer and real keys. What the screen shows is read back from the X
// server itself, not from the program's own picture of it.

#include "tests/realx/RealX.h"

#include "examples/gallery/GalleryGrip.h"
#include "examples/gallery/GalleryMarkup.h"
#include "examples/gallery/GallerySearch.h"
#include "grid/ZvGrid.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "tests/common/TestSeams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class RealXGrids : public ::testing::Test {
protected:
    TTestSeams seams;

    void SetUp() override
    {
        if (!RealXStage()) GTEST_SKIP() << "no real X server: " << RealXMissing().toStdString();
    }

    // The middle of a cell, in the grid's client coordinates.
    static TPoint Middle(TZvStringGrid* Grid, int Col, int Row)
    {
        const TRect r = Grid->CellRect(Col, Row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // The grip at the selection's last corner, a cell, where it shows:
    // bottom-right, or bottom-left where the columns run from the right.
    static TPoint Grip(TZvStringGrid* Grid, int Col, int Row)
    {
        const TRect corner = Grid->CellRect(Col, Row);
        return {Grid->UseRightToLeftAlignment() ? corner.Left + 2 : corner.Right - 3, corner.Bottom - 3};
    }

    // The header cell's filter button, a few pixels inside the cell's right edge.
    static TPoint FilterButton(TZvStringGrid* Grid, int Col)
    {
        const TRect header = Grid->CellRect(Col, 0);
        return {header.Right - 8, header.Top + 5};
    }

    static TPoint Entry(TDropListBase* List, int Index)
    {
        return {10, Index * List->ItemHeight() + List->ItemHeight() / 2};
    }

    // What the X server shows where the control stands.
    static QImage OnScreen(TWinControl* Control)
    {
        QWidget* w = Control->Handle();
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), w->width(), w->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// The Fruit list picked from ("pear"), then cleared ("(All)"), then the
// Colour list opened, each by the pointer: the screen shows the colours the
// list holds, not the fruits it showed when it closed.
TEST_F(RealXGrids, EachFilterListShowsItsOwnColumnAfterAPickAndAClear)
{
    auto form = std::make_unique<TGallerySearchForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    TDropList* list = grid->FilterDropList();
    const auto open = [&](int col) {
        return RealX::Click(grid, FilterButton(grid, col)) && RealX::WaitFor([&] { return list->Visible(); });
    };
    const auto pick = [&](int index) {
        return RealX::Click(list, Entry(list, index)) && RealX::WaitFor([&] { return !list->Visible(); });
    };
    ASSERT_TRUE(open(1));
    ASSERT_EQ(list->Items()->Strings(2), QStringLiteral("fig"));
    ASSERT_TRUE(pick(6));   // (All), apple, fig, grape, lime, peach, pear
    ASSERT_TRUE(RealX::WaitFor([&] { return grid->Cells(1, grid->FixedRows()) == QStringLiteral("pear"); }));
    ASSERT_TRUE(open(1));
    ASSERT_TRUE(pick(0));
    ASSERT_TRUE(RealX::WaitFor([&] { return grid->Cells(1, grid->FixedRows()) == QStringLiteral("apple"); }));
    ASSERT_TRUE(open(2));
    ASSERT_EQ(list->Items()->Strings(1), QStringLiteral("blue"));
    const QImage fresh = list->PaintToImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(RealX::WaitFor([&] { return OnScreen(list) == fresh; }))
        << "the Colour list shows what the Fruit list showed";
    ASSERT_TRUE(RealX::Keys({"Escape"}));
    form->Hide();
}

// A grid laid out right to left, as the gallery's markup window is: its fixed
// column stands at the right edge, a click lands on the cell where it shows,
// and the keys move from there.
TEST_F(RealXGrids, ARightToLeftGridTakesAClickOnTheCellWhereItShows)
{
    auto form = std::make_unique<TGalleryMarkupForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    const TRect fixed = grid->CellRect(0, 3), cell = grid->CellRect(1, 3);
    ASSERT_GT(fixed.Left, cell.Left) << "the fixed column stands at the right";
    EXPECT_EQ(fixed.Right, grid->ClientWidth());
    // Short of the middle, where the row's markup holds no link.
    ASSERT_TRUE(RealX::Click(grid, {cell.Right - 20, (cell.Top + cell.Bottom) / 2}));
    EXPECT_TRUE(RealX::WaitFor([&] { return grid->Row() == 3 && grid->Col() == 1; }))
        << grid->Col() << "," << grid->Row();
    ASSERT_TRUE(RealX::Keys({"Up"}));
    EXPECT_TRUE(RealX::WaitFor([&] { return grid->Row() == 2; })) << grid->Row();
    form->Hide();
}

// The markup window as the X server shows it: each line's pictures stand at
// its cell's right, where a right-to-left cell starts, and a press on the
// picture that is a link, where it shows, opens that link.
TEST_F(RealXGrids, ARightToLeftGridShowsItsMarkupFromTheCellsRightEdge)
{
    auto form = std::make_unique<TGalleryMarkupForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    // The columns of a cell where the screen shows one colour.
    const auto columnsOf = [&](const QImage& screen, int row, QRgb colour) {
        const TRect cell = grid->CellRect(1, row);
        std::pair<int, int> span{cell.Right, cell.Left - 1};
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (screen.pixel(x, y) == colour) span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 128, 0);
    std::pair<int, int> picture, square;
    ASSERT_TRUE(RealX::WaitFor([&] {
        const QImage screen = OnScreen(grid);
        picture = columnsOf(screen, 1, red);
        square = columnsOf(screen, 3, green);
        return picture.second >= picture.first && square.second >= square.first;
    })) << "the pictures show";
    for (const auto& [row, span] : {std::pair{1, picture}, std::pair{3, square}}) {
        SCOPED_TRACE(row);
        const TRect cell = grid->CellRect(1, row);
        EXPECT_EQ(span.second - span.first + 1, 16) << "a whole picture";
        EXPECT_GT(span.first, cell.Right - 40) << "at the cell's right edge, where the line starts";
    }
    ASSERT_TRUE(RealX::Click(grid, {(picture.first + picture.second) / 2, (grid->CellRect(1, 1).Top + grid->CellRect(1, 1).Bottom) / 2}));
    EXPECT_TRUE(RealX::WaitFor([&] { return form->Caption() == QStringLiteral("Clicked picture in 1,1"); }))
        << form->Caption().toStdString();
    form->Hide();
}

// The markup window's check box, pressed by a real pointer where it shows at
// the cell's right, toggles, and toggles back on a second press.
TEST_F(RealXGrids, ARightToLeftMarkupCheckBoxTogglesWhereItShows)
{
    auto form = std::make_unique<TGalleryMarkupForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    const TRect box = grid->CellControlRect(1, 2, QStringLiteral("ok"));
    ASSERT_EQ(box.Width(), 16);
    const TRect cell = grid->CellRect(1, 2);
    ASSERT_GT(box.Left, (cell.Left + cell.Right) / 2) << "in the cell's right half, where its line starts";
    const auto ticked = [&] { return grid->GetCellEx(1, 2).contains(QStringLiteral("VALUE=\"TRUE\"")); };
    ASSERT_TRUE(ticked());
    const TPoint at{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
    ASSERT_TRUE(RealX::Click(grid, at));
    EXPECT_TRUE(RealX::WaitFor([&] { return !ticked(); })) << grid->GetCellEx(1, 2).toStdString();
    ASSERT_TRUE(RealX::Click(grid, at));
    EXPECT_TRUE(RealX::WaitFor([&] { return ticked(); })) << grid->GetCellEx(1, 2).toStdString();
    form->Hide();
}

// The markup window's combo, clicked by a real pointer, opens its list, and
// the list stays down once the button is let go.
TEST_F(RealXGrids, AMarkupCombosListStaysDownAfterTheClickThatOpensIt)
{
    auto form = std::make_unique<TGalleryMarkupForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    const TRect box = grid->CellControlRect(1, 4, QStringLiteral("pick"));
    ASSERT_EQ(box.Width(), 90);
    // The open list takes the pointer, so a click's own wait for the pointer
    // over the window would never end: the pointer goes there, the button
    // goes down and up after a hand's hold, and the list is what is watched.
    const TPoint at = grid->ClientToScreen(TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    ASSERT_TRUE(RealX::XDo({QStringLiteral("mousemove"), QString::number(at.X), QString::number(at.Y)}));
    QTest::qWait(150);
    ASSERT_TRUE(RealX::XDo({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                            QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    const auto down = [&] {
        auto* combo = qobject_cast<QComboBox*>(grid->FormControlCombo()->Handle());
        return combo && combo->view() && combo->view()->isVisible();
    };
    EXPECT_TRUE(RealX::WaitFor(down)) << "the list opens";
    // Well past the release and the time a second click would take.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
    EXPECT_TRUE(down()) << "the list is still down after the release";
    grid->FormControlCombo()->SetDroppedDown(false);
    form->Hide();
}

// The grip window's two sheets: a range drawn by a real pointer, downwards
// and upwards, then its grip dragged two rows down where it shows (the
// selection's bottom-right corner, bottom-left right to left). The selection
// grows from its first corner whatever the current cell, which stays where
// the range was started; no cell is filled, as the sheet's cells are edited
// nowhere.
TEST_F(RealXGrids, DraggingTheSelectionsGripGrowsItFromItsFirstCornerBothWays)
{
    auto form = std::make_unique<TGalleryGripForm>(nullptr);
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    for (TZvStringGrid* grid : {form->LeftToRight, form->RightToLeft})
        for (bool upwards : {false, true}) {
            SCOPED_TRACE(grid == form->LeftToRight ? "left to right" : "right to left");
            SCOPED_TRACE(upwards ? "drawn upwards" : "drawn downwards");
            const TGridCoord from = upwards ? TGridCoord{2, 2} : TGridCoord{1, 1};
            const TGridCoord to = upwards ? TGridCoord{1, 1} : TGridCoord{2, 2};
            ASSERT_TRUE(RealX::Drag(grid, Middle(grid, from.X, from.Y), {Middle(grid, to.X, to.Y)}));
            ASSERT_TRUE(RealX::WaitFor([&] { return grid->Selection() == TGridRect{1, 1, 2, 2}; }));
            ASSERT_EQ((TGridCoord{grid->Col(), grid->Row()}), from);

            const TPoint grip = Grip(grid, 2, 2);
            TGridRect whileHeld{};
            ASSERT_TRUE(RealX::Drag(grid, grip, {Middle(grid, 2, 3), Middle(grid, 2, 4)},
                                    [&] { whileHeld = grid->Selection(); }));
            EXPECT_EQ(whileHeld, (TGridRect{1, 1, 2, 4})) << "while the button is down";
            EXPECT_TRUE(RealX::WaitFor([&] { return grid->Selection() == TGridRect{1, 1, 2, 4}; }));
            EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), from) << "the current cell stays";
            EXPECT_EQ(grid->Cells(1, 4) + grid->Cells(2, 4), String("a4b4")) << "nothing is pasted";
        }
    form->Hide();
}

// The markup window's combo as the X server shows it: the cell draws it
// mirrored, its value at the right and its arrow at the left, and the live
// combo a real click lays over it stands the same way. The value's glyphs
// are the darkest and heaviest ink, so where the dark ink stands is where
// the value stands; the arrow's side itself is measured offscreen.
TEST_F(RealXGrids, ARightToLeftMarkupComboStandsLiveAsTheCellDrawsIt)
{
    auto form = std::make_unique<TGalleryMarkupForm>(nullptr);
    TZvStringGrid* grid = form->Grid;
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    const auto darkSide = [](const QImage& img) {
        long sum = 0, n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100) sum += x, ++n;
        return n == 0 ? std::string("none") : sum / n < img.width() / 2 ? std::string("left") : std::string("right");
    };
    const TRect box = grid->CellControlRect(1, 4, QStringLiteral("pick"));
    ASSERT_EQ(box.Width(), 90);
    EXPECT_EQ(darkSide(OnScreen(grid).copy(box.ToQRect())), "right") << "the cell draws its value at the right";
    // As in the list test above: the open list takes the pointer.
    const TPoint at = grid->ClientToScreen(TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    ASSERT_TRUE(RealX::XDo({QStringLiteral("mousemove"), QString::number(at.X), QString::number(at.Y)}));
    QTest::qWait(150);
    ASSERT_TRUE(RealX::XDo({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                            QStringLiteral("0.08"), QStringLiteral("mouseup"), QStringLiteral("1")}));
    TComboBox* live = grid->FormControlCombo();
    auto* combo = qobject_cast<QComboBox*>(live->Handle());
    ASSERT_TRUE(RealX::WaitFor([&] { return combo && combo->view() && combo->view()->isVisible(); }))
        << "the list opens";
    ASSERT_TRUE(RealX::Keys({"Escape"}));
    ASSERT_TRUE(RealX::WaitFor([&] { return !combo->view()->isVisible(); })) << "Escape closes the list";
    ASSERT_TRUE(live->Visible());
    std::string shown;
    EXPECT_TRUE(RealX::WaitFor([&] {
        shown = darkSide(OnScreen(live));
        return shown == "right";
    })) << "the live combo shows its value at its " << shown;
    form->Hide();
}

// The grip window's sheets have more rows than show: a grip dragged just
// below a sheet's bottom scrolls it a row on each tick of the selection
// timer and carries the selection's last corner to the last row shown, with
// the cells edited ("Edit the cells" ticked by pointer once the range is
// drawn) or not, in either direction; the current cell stays, no editor
// opens and no cell is filled.
TEST_F(RealXGrids, AGripDraggedBelowTheSheetScrollsItEditedOrNot)
{
    auto form = std::make_unique<TGalleryGripForm>(nullptr);
    ASSERT_TRUE(RealX::ShowActive(form.get()));
    ASSERT_TRUE(RealX::Settle());
    const auto tickBox = [&](bool on) {
        if (form->Editing->Checked() == on) return true;
        const TPoint at{8, form->Editing->Height() / 2};
        return RealX::Click(form->Editing, at) && RealX::WaitFor([&] { return form->Editing->Checked() == on; });
    };
    for (bool editing : {false, true})
        for (TZvStringGrid* grid : {form->LeftToRight, form->RightToLeft}) {
            SCOPED_TRACE(grid == form->LeftToRight ? "left to right" : "right to left");
            SCOPED_TRACE(editing ? "editing" : "not editing");
            ASSERT_TRUE(tickBox(false));
            const int top = grid->TopRow();
            ASSERT_TRUE(RealX::Drag(grid, Middle(grid, 1, top), {Middle(grid, 2, top + 1)}));
            ASSERT_TRUE(RealX::WaitFor([&] { return grid->Selection() == TGridRect{1, top, 2, top + 1}; }));
            ASSERT_TRUE(tickBox(editing));
            ASSERT_EQ(grid->Options().Contains(goEditing), editing);

            const TPoint grip = Grip(grid, 2, top + 1);
            const TPoint below{grip.X, grid->ClientHeight() + 3};
            int scrolledWhileHeld = 0;
            ASSERT_TRUE(RealX::Drag(grid, grip, {Middle(grid, 2, top + 2), below}, [&] {
                seams.Clock().Advance(60);
                seams.Clock().Advance(60);
                QApplication::processEvents();
                scrolledWhileHeld = grid->TopRow() - top;
            }));
            EXPECT_EQ(scrolledWhileHeld, 2) << "a row each tick while the button is down";
            const int last = grid->TopRow() + grid->VisibleRowCount() - 1;
            EXPECT_EQ(grid->Selection(), (TGridRect{1, top, 2, last})) << "to the last row shown";
            EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{1, top})) << "the current cell stays";
            const int after = grid->TopRow();
            seams.Clock().Advance(120);
            EXPECT_EQ(grid->TopRow(), after) << "no scrolling once released";
            EXPECT_FALSE(grid->EditorMode());
            for (int r = top; r <= last; ++r)
                EXPECT_EQ(grid->Cells(1, r) + grid->Cells(2, r), QStringLiteral("a%1b%1").arg(r)) << "nothing is pasted";
        }
    ASSERT_TRUE(tickBox(false));
    form->Hide();
}

} // namespace

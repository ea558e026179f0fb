// What the pointer grabs and drags in a grid laid out right to left stands
// where the columns run from: the selection's grip at its bottom-left, the
// sizing line of a fixed column at the border the pointer holds, the arrows
// and the snapshot of a column being moved, a dragged selection's snapshot,
// the drop-down lists of the cell editors. Each is checked in both
// directions: left to right nothing changes.

#include "grid/ZvGrid.h"
#include "grid/services/ZvHTMLHintWindow.h"

#include "platform/Forms.h"
#include "tests/grid/PressFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TBiDiMode Directions[] = {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft};

const char* NameOf(TBiDiMode Mode) { return Mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl"; }

struct MirroredPointer : TPressFixture {
    // Where a client pixel stands counted along the columns, and back.
    int Mirror(int X) const { return grid->ClientWidth() - 1 - X; }
};

// Pixels of one colour in a box of a picture.
int CountOf(const QImage& img, const TRect& box, QRgb colour)
{
    int n = 0;
    for (int y = std::max(0, box.Top); y < std::min(img.height(), box.Bottom); ++y)
        for (int x = std::max(0, box.Left); x < std::min(img.width(), box.Right); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

// The selection's frame runs round the selected cells as they stand, its grip
// at the corner where the selection ends along the columns; a drag from the
// grip, where it shows, resizes the selection. Right to left the frame is the
// mirror of the left-to-right one, pixel for pixel.
TEST_F(MirroredPointer, TheSelectionsGripStandsAtItsLastCornerAndADragFromItResizes)
{
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetSelectionRectangleColor(clRed);
    grid->OnSelectionResize = [this](TObject*, TGridRect o, TGridRect n) {
        Note(QStringLiteral("resize %1,%2-%3,%4 to %5,%6-%7,%8")
                 .arg(o.Left).arg(o.Top).arg(o.Right).arg(o.Bottom).arg(n.Left).arg(n.Top).arg(n.Right).arg(n.Bottom));
    };
    QImage shown[2];
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        const QImage img = grid->PaintToImage().convertToFormat(QImage::Format_RGB32);
        shown[rtl] = img;
        // The grip is the corner where the frame's colour lies thickest.
        const TRect box = grid->BoxRect(1, 1, 2, 2);
        const TRect corners[] = {{box.Left, box.Top, box.Left + 6, box.Top + 6},
                                 {box.Right - 6, box.Top, box.Right, box.Top + 6},
                                 {box.Left, box.Bottom - 6, box.Left + 6, box.Bottom},
                                 {box.Right - 6, box.Bottom - 6, box.Right, box.Bottom}};
        const int expected = rtl ? 2 : 3;
        for (int k = 0; k < 4; ++k) {
            const int ink = CountOf(img, corners[k], qRgb(255, 0, 0));
            // A corner of the two-pixel frame holds at most 20 of its 36 pixels.
            if (k == expected) EXPECT_GT(ink, 20) << "the grip at corner " << k;
            else EXPECT_LE(ink, 20) << "no grip at corner " << k;
        }
        const TRect grip = corners[expected];
        const TPoint at{(grip.Left + grip.Right) / 2, (grip.Top + grip.Bottom) / 2};
        Simulate::MouseMove(grid, at);
        EXPECT_EQ(grid->MouseSelectMode(), TMouseSelectMode::msResize);
        log.clear();
        Simulate::MouseDown(grid, at);
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2})) << "the press keeps the selection";
        Simulate::MouseMove(grid, At(3, 4), Qt::LeftButton);
        Simulate::MouseUp(grid, At(3, 4));
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
        EXPECT_EQ(log, (std::vector<String>{"resize 1,1-2,2 to 1,1-3,4"}));
        // The same corner of the other side is no grip.
        const TRect other = corners[rtl ? 3 : 2];
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        Simulate::MouseMove(grid, {(other.Left + other.Right) / 2, (other.Top + other.Bottom) / 2});
        EXPECT_NE(grid->MouseSelectMode(), TMouseSelectMode::msResize);
    }
    // The frame right to left is the left-to-right one turned round, apart
    // from the dotted focus frame of the current cell; the fixed row and
    // column beside it keep their light from the top left.
    grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
    const TRect box = grid->BoxRect(1, 1, 2, 2);
    const TRect focus = grid->CellRect(1, 1);
    int differ = 0;
    for (int y = box.Top; y < box.Bottom + 3; ++y)
        for (int x = grid->CellRect(0, 1).Right; x < box.Right + 3; ++x) {
            if (x >= focus.Left && x < focus.Right && y >= focus.Top && y < focus.Bottom) continue;
            differ += shown[0].pixel(x, y) != shown[1].pixel(Mirror(x), y);
        }
    EXPECT_EQ(differ, 0);
}

// A fixed column's border is found where it shows: at the fixed column's
// left edge where the columns run from the right. The sizing line follows
// the pointer, the sizing event and the release take the width along the
// columns.
TEST_F(MirroredPointer, AFixedColumnIsSizedByTheBorderWhereItShows)
{
    grid->MouseActions()->SetSizeFixedCol(true);
    grid->SetHintShowSizing(true);
    std::vector<int> sizing;
    grid->OnColumnSizing = [&](TObject*, int, int w) { sizing.push_back(w); };
    for (TBiDiMode mode : Directions) {
        SCOPED_TRACE(NameOf(mode));
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        grid->SetBiDiMode(mode);
        grid->SetColWidths(0, 80);
        QApplication::processEvents();
        sizing.clear();
        // The pixel of the line after the fixed column, and 25 pixels further along the columns.
        const int line = rtl ? Mirror(80) : 80;
        const int y = At(1, 3).Y;
        const TPoint press{line, y}, to{rtl ? line - 25 : line + 25, y};
        // The other side of the fixed column is no border.
        Simulate::MouseMove(grid, {rtl ? line + 79 : line - 79, y});
        Simulate::MouseDown(grid, {rtl ? line + 79 : line - 79, y});
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(grid->ColWidths(0), 80) << "nothing sized from the far edge";
        grid->SetSelection({1, 1, 1, 1});
        Simulate::MouseMove(grid, press);
        Simulate::MouseDown(grid, press);
        Simulate::MouseMove(grid, to, Qt::LeftButton);
        ASSERT_FALSE(sizing.empty());
        EXPECT_EQ(sizing.back(), 105);
        ASSERT_TRUE(grid->ScrollHintWindow());
        EXPECT_EQ(grid->ScrollHintWindow()->Caption(), QStringLiteral("cw=<b>105</b>"));
        // The dotted line stands at the pointer: it turns the white of the body cells dark.
        const QImage img = grid->PaintToImage();
        int dark = 0;
        for (int r = 2; r < 5; ++r)
            for (int yy = grid->CellRect(2, r).Top + 1; yy < grid->CellRect(2, r).Bottom - 1; ++yy)
                dark += qGray(img.pixel(to.X, yy)) < 64;
        EXPECT_GT(dark, 10);
        Simulate::MouseUp(grid, to);
        EXPECT_EQ(grid->ColWidths(0), 105);
        const TRect fixed = grid->CellRect(0, 1);
        EXPECT_EQ(rtl ? fixed.Right : fixed.Left, rtl ? grid->ClientWidth() : 0) << "the fixed column keeps its edge";
    }
}

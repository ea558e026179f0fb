// The gallery's window of cells with graphics, rendered: every graphic keeps
// inside its cell.

#include "examples/gallery/GalleryCellGraphics.h"

#include "grid/ZvGrid.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(GalleryCellGraphicsTest, EveryRatingStarFitsItsColumn)
{
    TGalleryCellGraphicsForm form(nullptr);
    form.Show();
    QApplication::processEvents();
    TZvStringGrid& grid = *form.Grid;
    const int rating = 3;
    for (int r = 1; r < grid.RowCount(); ++r) {
        // The stars start a pixel in from the cell's edge and leave one before the line.
        EXPECT_GE(grid.ColWidths(rating), grid.GetCellGraphicSize(rating, r).X + 4) << "row " << r;
    }
    // Row 5 rates 5: its fifth star's right tip is drawn, yellow, inside the column.
    const QImage shot = form.PaintToImage();
    const TRect cell = grid.CellRect(rating, 5);
    const TPoint origin = form.ScreenToClient(grid.ClientToScreen(Point(cell.Left, cell.Top)));
    int yellow = 0;
    for (int x = origin.X + 4 * 18; x < origin.X + cell.Width(); ++x)
        for (int y = origin.Y; y < origin.Y + cell.Height(); ++y) yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_GT(yellow, 60) << "the fifth star, whole";
}

} // namespace

// The whole-control paint, background, window border, sizing lines and focus frame.

#include "grid/ZvGrid.h"
#include "grid/ZvGridStartUp.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridFocusWindow.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvDropDownDraw.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

// The base grid paints the cells first, starting from a solid pen and brush. The overlays then
// follow in a fixed order: the editor frame, the background outside the cells, the window border,
// the design panel, the pan origin, and last the sizing lines, so that those lines invert the
// finished picture. OnPainted runs after all of it.
void TZvStringGrid::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Pen()->SetStyle(TPenStyle::psSolid);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    TBaseGrid::Paint();

    if (EditorMode()) {
        const TGridOptions options = Options();
        const bool noLines =
            GridLineWidth() < 1 || (!options.Contains(goHorzLine) && !options.Contains(goVertLine));
        TRect r = CellRect(Col(), Row());
        // The frame lies one pixel outside the current cell on every side. For example, a cell at
        // (10,20,60,40) is framed at (9,19,61,41), over the grid lines around the editor.
        r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        // When no grid lines are drawn (a line width below 1, or neither the horizontal nor the
        // vertical line option), the frame takes the control's colour instead of the line colour.
        canvas.Brush()->SetColor(noLines ? Color() : GridLineColor());
        canvas.FrameRect(r);
    }
    canvas.Pen()->SetColor(clBlack);
    const TBackGround& bg = *d->FBackGround;
    // The area past the cells is painted only when a non-empty bitmap or a second gradient colour
    // is set.
    if ((bg.Bitmap() && !bg.Bitmap()->Empty()) || bg.ColorTo() != clNone) PaintBackgroundOutsideCells();
    // The border is left out while an update count is open.
    if (d->FUpdateCount == 0) PaintWindowBorder();
    PaintDesignPanel();
    if (d->FWheelPan) d->PaintPanOrigin();
    d->PaintFixedSizingLines();
    if (OnPainted) OnPainted(this);
}

// The line that follows the pointer while a fixed column or row is sized: dotted and inverting
// what lies under it, so it shows on every colour; the release erases it by a repaint.
void TZvStringGrid::TPrivate::PaintFixedSizingLines()
{
    const int x = FSizeFixedX;
    const int y = FSizeFixedY;
    // A negative position means no line on that axis, so the painter is fetched only when at least
    // one line is due.
    QPainter* painter = (x >= 0 || y >= 0) ? q->Canvas()->Painter() : nullptr;
    if (!painter) return;
    painter->save();
    // NotDestination inverts each pixel under the pen regardless of the pen's colour.
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (x >= 0) painter->drawLine(x, 0, x, q->Height());
    if (y >= 0) painter->drawLine(0, y, q->Width(), y);
    painter->restore();
}

// The quick-configuration panel belongs to the form designer, which this program does not have.
void TZvStringGrid::PaintDesignPanel() {}   // no designer: nothing to paint
void TZvStringGrid::DesignPanelClick(int, int) {}   // no designer: no panel to click
// Returns -1 for every point, since no panel is ever painted.
int TZvStringGrid::DesignPanelHitTest(int, int) { return -1; }

// ---- Background outside the cells -----------------------------------------------------------

void TZvStringGrid::PaintBackgroundOutsideCells()
{
    // Tiles, pictures and gradients reach the strips to the side of and below the cells only
    // through the clip region built here.
    const TBackGround& bg = *d->FBackGround;
    const bool gradient =
        bg.Display() == TBackGroundDisplay::bdGradientHorz || bg.Display() == TBackGroundDisplay::bdGradientVert;
    // A gradient display without a second colour has nothing to paint.
    if (gradient && bg.ColorTo() == clNone) return;
    const bool moreRows = TopRow() + VisibleRowCount() < RowCount();
    const bool moreCols = LeftCol() + VisibleColCount() < ColCount();
    // When rows and columns both run past the view, the cells cover the client area and leave no
    // strip free.
    if (moreRows && moreCols) return;

    const TRect client = ClientRect();
    QRegion free;
    const int lastCol = ColCount() - 1, lastRow = RowCount() - 1;
    const TRect lastColRect = CellRect(lastCol, TopRow());
    // Past the last column: at its left in a grid laid out right to left.
    if (UseRightToLeftAlignment()) {
        // In a right-to-left layout the free strip runs from the client's left edge to the last
        // column's left edge less one grid line.
        if (!lastColRect.IsEmpty() && lastColRect.Left - GridLineWidth() > client.Left)
            free += Rect(client.Left, client.Top, lastColRect.Left - GridLineWidth(), client.Bottom).ToQRect();
    } else if (!lastColRect.IsEmpty() && lastColRect.Right + GridLineWidth() < client.Right) {
        // For example, with the last column's right edge at 300, a line width of 1 and the
        // client's right edge at 400, the strip spans x 301 to 400 at full height.
        free += Rect(lastColRect.Right + GridLineWidth(), client.Top, client.Right, client.Bottom).ToQRect();
    }
    const TRect lastRowRect = CellRect(LeftCol(), lastRow);
    // The strip under the last row spans the full client width and overlaps any side strip; the
    // region union merges the two.
    if (!lastRowRect.IsEmpty() && lastRowRect.Bottom + GridLineWidth() < client.Bottom)
        free += Rect(client.Left, lastRowRect.Bottom + GridLineWidth(), client.Right, client.Bottom).ToQRect();
    if (free.isEmpty()) return;

    TRect fill = client;
    // The fill rectangle sets the extent of the gradient or picture and stops above the search
    // footer's 32 pixels and above the floating footer. The clip, not the fill, limits what is
    // actually painted.
    if (SearchFooter()->Visible()) fill.Bottom -= 32;
    if (d->FFloatingFooter->Visible() && d->FooterControl()) fill.Bottom -= d->FooterControl()->Height();

    TCanvas& canvas = *Canvas();
    canvas.SetClipRegion(free);
    if (!bg.Bitmap() || bg.Bitmap()->Empty()) {
        DrawDropDownGradient(canvas, bg.Color(), bg.ColorTo(), bg.Display() == TBackGroundDisplay::bdGradientHorz,
                             fill, 128);
    } else if (bg.Display() != TBackGroundDisplay::bdTile) {
        PaintBackgroundPicture(fill);
    } else {
        TRect r = fill;
        // With bcNormal, the tiling starts at the first non-fixed cell rather than at the client's
        // corner.
        if (bg.Cells() == TBackGroundCells::bcNormal) {
            const TRect first = CellRect(FixedCols(), FixedRows());
            r.Left = first.Left;
            r.Top = first.Top;
        }
        r.Left += d->FXYOffset.X;
        r.Top += d->FXYOffset.Y;
        // With bcFixed, only fixed cells carry the tiles, so nothing is tiled here.
        if (bg.Cells() != TBackGroundCells::bcFixed) TileBackground(r);
    }
    // An empty region ends the clipping set above.
    canvas.SetClipRegion(QRegion());
}

void TZvStringGrid::PaintBackgroundPicture(TRect Rect)
{
    TBitmap* bmp = d->FBackGround->Bitmap();
    if (!bmp || bmp->Empty()) return;
    // The picture stands at the background's Left and Top at its own size. For example, with the
    // picture at (10,10) sized 100x50 and Rect at (50,0,200,200), part is (50,10,110,60) and the
    // source is (40,0,100,50).
    const TRect pic = Bounds(d->FBackGround->Left(), d->FBackGround->Top(), bmp->Width(), bmp->Height());
    TRect part;
    if (!IntersectRect(part, pic, Rect)) return;
    TCanvas& canvas = *Canvas();
    canvas.CopyRect(part, *bmp->Canvas(),
                    ::Rect(part.Left - pic.Left, part.Top - pic.Top, part.Right - pic.Left, part.Bottom - pic.Top));
}

void TZvStringGrid::TileBackground(TRect Rect)
{
    TBitmap* bmp = d->FBackGround->Bitmap();
    if (!bmp || bmp->Empty()) return;
    TCanvas& canvas = *Canvas();
    const int w = bmp->Width(), h = bmp->Height();
    // Tiles start one pixel above and left of Rect and step by the bitmap's size. Each tile is cut
    // at Rect's right and bottom edges and takes its pixels from the bitmap's top-left corner. For
    // example, with Rect spanning 0 to 250 and a width of 100, tiles start at -1, 99 and 199, and
    // the last one is 51 wide.
    for (int y = Rect.Top - 1; y < Rect.Bottom; y += h)
        for (int x = Rect.Left - 1; x < Rect.Right; x += w) {
            const TRect dest = ::Rect(x, y, std::min(x + w, Rect.Right), std::min(y + h, Rect.Bottom));
            canvas.CopyRect(dest, *bmp->Canvas(), ::Rect(0, 0, dest.Width(), dest.Height()));
        }
}

// ---- Window border ------------------------------------------------------------------------------

void TZvStringGrid::PaintWindowBorder()
{
    const TGridLook l = d->FLook;
    const bool look = l == TGridLook::glSoft || l == TGridLook::glVUD || l == TGridLook::glXP ||
                      l == TGridLook::glListView || l == TGridLook::glVista || l == TGridLook::glWin7 ||
                      l == TGridLook::glOffice2007;
    // A border is drawn only for the listed looks, with a single border style, a set border colour
    // and a non-flat control.
    if (!look || d->FBorderStyle != TBorderStyle::bsSingle || d->FBorderColor == clNone || d->FFlat) return;
    // The control has no frame of its own: the border takes its outermost pixels.
    TCanvas& canvas = *Canvas();
    canvas.SetClipRect(TRect());
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    const int W = Width(), H = Height();
    // Each outline is closed by returning to its first point. The brush is clear, so only the
    // pen's pixels change.
    auto outline = [&canvas](int l, int t, int r, int b) {
        canvas.Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
    };
    // When cells fit the grid, the border colour sits one pixel in, and the outermost ring takes
    // the parent's colour (or the control's own colour without a parent). Otherwise a single ring
    // is drawn at the edge only when FIsComCtl6 is set.
    if (d->FFitCellsInGrid) {
        canvas.Pen()->SetColor(d->FBorderColor);
        outline(1, 1, W - 2, H - 2);
        const TColor parent = Parent() ? Parent()->Color() : Color();
        canvas.Pen()->SetColor(parent);
        outline(0, 0, W - 1, H - 1);
    } else if (d->FIsComCtl6) {
        canvas.Pen()->SetColor(d->FBorderColor);
        outline(0, 0, W - 1, H - 1);
    }
    // The brush returns to the solid style Paint set up.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

// ---- Sizing lines -------------------------------------------------------------------------------

namespace {

// A dotted line drawn by inverting: drawing it again takes it away.
void XorLine(TCanvas& canvas, int x1, int y1, int x2, int y2)
{
    TPen saved;
    // The pen is saved and restored around the XOR drawing, so the caller's pen is left as it was.
    saved.Assign(canvas.Pen());
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetStyle(TPenStyle::psDot);
    canvas.Pen()->SetMode(TPenMode::pmXor);
    canvas.Pen()->SetWidth(1);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
    canvas.SetPen(&saved);
}

} // namespace

void TZvStringGrid::DrawColumnSizingLine(int X)
{
    // The line reaches the greater of the control's height and the last row's bottom edge.
    XorLine(*Canvas(), X, 0, X, std::max(Height(), CellRect(LeftCol(), RowCount() - 1).Bottom));
}

void TZvStringGrid::DrawRowSizingLine(int Y)
{
    // The line reaches the greater of the control's width and the last column's right edge.
    XorLine(*Canvas(), 0, Y, std::max(Width(), CellRect(ColCount() - 1, TopRow()).Right), Y);
}

// ---- Focus frame --------------------------------------------------------------------------------

namespace {
// One owner is shared across all grids; it decides which grid may move the frame.
TZvStringGrid* FocusFrameGrid = nullptr;
}

TZvStringGrid* GridFocusFrameOwner() { return FocusFrameGrid; }

void SetGridFocusFrameOwner(TZvStringGrid* Grid) { FocusFrameGrid = Grid; }

QImage TZvStringGrid::FocusFrameImage(const TRect& Cell)
{
    // The image is 9 pixels larger than the cell, with the cell's hole 4 pixels in from the top
    // and left. For example, an 80x20 cell gives an 89x29 image with the hole at (4,4,84,24).
    const int W = Cell.Width() + 9, H = Cell.Height() + 9;
    TBitmap mask;
    MakeShadowBitmap(&mask, W, H, 4, 5, 3.0);
    TBitmap colour;
    colour.SetPixelFormat(TPixelFormat::pf24bit);
    colour.SetSize(W, H);
    colour.Canvas()->Brush()->SetColor(0xFDD397);
    colour.Canvas()->FillRect(Rect(0, 0, W, H));
    colour.Canvas()->FreeHandle();
    TGridAlphaMask merged;
    // A single fill colour is merged with the shadow mask, which supplies the alpha.
    merged.MergeMask(&mask, &colour, 0xFDD397);
    QImage image = merged.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Only the ring shows: the cell itself stays clear.
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(4, 4, Cell.Width(), Cell.Height()), Qt::transparent);
    return image;
}

void TZvStringGrid::ShowFocusFrame(TRect Rect)
{
    if (!d->FFocusFrameWindow) return;
    const QImage image = FocusFrameImage(Rect);
    TGridFocusWindow* window = d->FFocusFrameWindow;
    // The window stays hidden while its image, mask and bounds change, and is shown again at the
    // end.
    window->SetVisible(false);
    SetWindowAlphaImage(window, image);
    if (QWidget* w = window->Handle()) {
        QRegion ring(0, 0, image.width(), image.height());
        ring -= QRegion(4, 4, Rect.Width(), Rect.Height());
        // The widget mask also leaves out the hole, so the window neither paints nor takes mouse
        // input over the cell itself.
        w->setMask(ring);
    }
    // The origin sits 4 pixels above and left of the cell, converted to screen coordinates for the
    // separate window.
    const TPoint origin = ClientToScreen(Point(Rect.Left - 4, Rect.Top - 4));
    window->SetBounds(origin.X, origin.Y, image.width(), image.height());
    // The grid that shows the frame becomes its owner, which lets MoveFocusFrame act on it.
    FocusFrameGrid = this;
    window->SetVisible(true);
}

// The window takes the picture's size where it stands and shows the picture
// with its own alpha under the frame's constant opacity.
void TZvStringGrid::SetWindowAlphaImage(TWinControl* Window, const QImage& Mask)
{
    if (!Window) return;
    // The window keeps its position and takes the image's size; 230 is passed as the constant
    // opacity.
    Window->SetBounds(Window->Left(), Window->Top(), Mask.width(), Mask.height());
    if (auto* frame = dynamic_cast<TGridFocusWindow*>(Window)) frame->SetAlphaImage(Mask);
    CallUpdateLayeredWindow(Window, Mask, 230);
}

void TZvStringGrid::MoveFocusFrame()
{
    // Only the owning grid follows its current cell. Position and size change, matching
    // FocusFrameImage's 9-pixel margin.
    if (!d->FFocusFrameWindow || FocusFrameGrid != this) return;
    const TRect r = CellRect(Col(), Row());
    const TPoint origin = ClientToScreen(Point(r.Left - 4, r.Top - 4));
    d->FFocusFrameWindow->SetBounds(origin.X, origin.Y, r.Width() + 9, r.Height() + 9);
}

void TZvStringGrid::HideFocusFrame()
{
    // Ownership is dropped only by the owner, but this grid's window is hidden in either case.
    if (FocusFrameGrid == this) FocusFrameGrid = nullptr;
    if (d->FFocusFrameWindow) d->FFocusFrameWindow->SetVisible(false);
}

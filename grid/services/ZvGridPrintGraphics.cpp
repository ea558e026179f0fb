// Printing a cell's graphic: its place in the cell by its alignments, the
// room it leaves for the text, and the drawing of each kind on the page.
//
// The place is worked out in the engine's units (tenths of a millimetre, y
// upward); the drawing itself goes through the target's device canvas with
// the grid's own screen routines, so paper and screen look alike. Pictures
// of every kind are first put on a bitmap and then stretched, which keeps
// their proportions to the page whatever the device's resolution.

#include "grid/services/ZvGridPrint.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "platform/FrameControls.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "platform/Printers.h"

#include <cmath>

namespace {

bool IsCheckBoxKind(TCellType t)
{
    return t == TCellType::ctCheckBox || t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox ||
           t == TCellType::ctRowCheckBox || t == TCellType::ctTriStateCheckBox;
}

// Check boxes that stand for the cell's value show no text of their own.
bool IsValueCheckBox(TCellType t)
{
    return t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox || t == TCellType::ctRowCheckBox;
}

int Round(double v) { return int(std::lround(v)); }

// The print font at the device's scale, for the texts screen routines draw
// (a progress bar's percentage, radio captions).
void UseDeviceFont(TCanvas& Canvas, TFont* Font, double Scale)
{
    Canvas.Font()->Assign(Font);
    const int px = Round(Font->Size() * TFont::PixelsPerInch / 72.0 * Scale);
    Canvas.Font()->SetHeight(-std::max(1, px));
}

void FillBitmap(TBitmap& Bitmap, int W, int H, TColor Color)
{
    Bitmap.SetSize(std::max(1, W), std::max(1, H));
    Bitmap.Canvas()->Brush()->SetColor(Color == clNone ? clWhite : Color);
    Bitmap.Canvas()->FillRect(Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
}

}   // namespace

void StretchBitmapToCanvasRop(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap, TCopyMode Rop)
{
    if (Bitmap.Empty()) return;
    const TCopyMode old = Canvas.CopyMode();
    Canvas.SetCopyMode(Rop);
    Canvas.CopyRect(Rect, *Bitmap.Canvas(), ::Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
    Canvas.SetCopyMode(old);
}

void StretchBitmapToCanvas(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap)
{
    StretchBitmapToCanvasRop(Canvas, Rect, Bitmap, TCopyMode::cmSrcCopy);
}

// Qt's print support turns landscape pages itself and always the same way,
// a quarter counter-clockwise as PostScript drivers do, whatever the page's
// orientation at the moment.
int PrinterOrientationAngle() { return 90; }

TRect TZvGridPrint::PrintCellGraphic(int ACol, int ARow, const TRect& Cell)
{
    if (!FPrintSettings->PrintGraphics()) return Cell;
    TCellGraphic* g = FGrid->GetCellGraphic(ACol, ARow);
    if (!g) return Cell;
    const TCellType kind = g->CellType();
    const double scale = FScale;
    const int cellW = Cell.Right - Cell.Left;
    const int cellH = Cell.Top - Cell.Bottom;

    TPoint size{};
    FGrid->PrintCellGraphicExtent(ACol, ARow, scale, cellH, cellW, size);
    int gw = Round(size.X * scale);
    int gh = Round(size.Y * scale);
    if (IsCheckBoxKind(kind)) gw = gh = Round(FGrid->GetCellGraphicSize(ACol, ARow).Y * scale);

    TRect area = Cell;
    TCellHAlign ha = g->CellHAlign();
    TCellVAlign va = g->CellVAlign();
    // A box or radio group with no text beside it sits where the text would.
    const bool control = IsCheckBoxKind(kind) || kind == TCellType::ctRadio || kind == TCellType::ctRadioButton;
    const bool noText = IsValueCheckBox(kind) || FGrid->GetCellEx(ACol, ARow).isEmpty();
    bool byText = false;
    if (control && noText) {
        TAlignment textH = TAlignment::taLeftJustify;
        TVAlignment textV = TVAlignment::vtaTop;
        FGrid->CellAlignment(ACol, ARow, textH, textV);
        if (textH == TAlignment::taRightJustify) { ha = TCellHAlign::haRight; byText = true; }
        else if (textH == TAlignment::taCenter) { ha = TCellHAlign::haCenter; byText = true; }
    }
    // A graphic above or below the text leaves it the whole width.
    const bool overText = va == TCellVAlign::vaUnderText || va == TCellVAlign::vaAboveText;

    int x = Cell.Left;
    switch (ha) {
    case TCellHAlign::haLeft:
    case TCellHAlign::haBeforeText:
        x = Cell.Left + Round(scale);
        if (!overText) area.Left = x + gw;
        break;
    case TCellHAlign::haRight:
    case TCellHAlign::haAfterText:
        x = Cell.Right - gw;
        if (!overText && !byText) area.Right = x;
        break;
    case TCellHAlign::haCenter: x = Cell.Left + (cellW - gw) / 2; break;
    case TCellHAlign::haFull:
        x = Cell.Left;
        gw = cellW;
        break;
    }
    int top = Cell.Top;
    switch (kind == TCellType::ctNode ? TCellVAlign::vaCenter : va) {
    case TCellVAlign::vaTop: top = Cell.Top; break;
    case TCellVAlign::vaBottom: top = Cell.Bottom + gh; break;
    case TCellVAlign::vaCenter: top = Cell.Top - (cellH - gh) / 2; break;
    case TCellVAlign::vaUnderText:
        top = Cell.Bottom + gh;
        area.Bottom = top;
        break;
    case TCellVAlign::vaAboveText:
        top = Cell.Top;
        area.Top = top - gh;
        break;
    case TCellVAlign::vaFull:
        top = Cell.Top;
        gh = cellH;
        break;
    }
    // Never wider or taller than the cell itself, and never turned inside out.
    area.Left = std::min(area.Left, Cell.Right);
    area.Right = std::max(area.Right, area.Left);
    area.Top = std::max(area.Top, Cell.Bottom);
    area.Bottom = std::min(std::max(area.Bottom, Cell.Bottom), area.Top);

    TRect graphic{x, top, x + gw, top - gh};
    if (kind == TCellType::ctProgress)
        graphic = {x, top - Round(2 * scale), Cell.Right, top - gh + Round(4 * scale)};
    // A radio group shows its options and a bar its own percentage: the
    // cell's text would only print over them, as it never shows on screen.
    const bool ownsText = kind == TCellType::ctRadio || kind == TCellType::ctProgress;
    if (ownsText) area = {Cell.Left, Cell.Top, Cell.Left, Cell.Top};

    const bool drawn = PrintGraphicKind(ACol, ARow, g, graphic);
    return drawn || ownsText ? area : Cell;
}

bool TZvGridPrint::PrintGraphicKind(int ACol, int ARow, TCellGraphic* g, const TRect& R)
{
    switch (g->CellType()) {
    case TCellType::ctBitmap:
    case TCellType::ctIcon:
    case TCellType::ctPicture:
    case TCellType::ctFilePicture:
    case TCellType::ctInterface: return PrintPictureKind(ACol, ARow, g, R);
    case TCellType::ctImageList:
    case TCellType::ctDataImage:
    case TCellType::ctImages: return PrintListImageKind(ACol, ARow, g, R);
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
    case TCellType::ctTriStateCheckBox:
    case TCellType::ctNode:
    case TCellType::ctRadio:
    case TCellType::ctProgress:
    case TCellType::ctProgressPie: return PrintControlKind(ACol, ARow, g, R);
    default: return false;   // the other kinds are screen controls with nothing to put on paper
    }
}

// A picture the cell holds itself, put on a bitmap and stretched over R.
bool TZvGridPrint::PrintPictureKind(int ACol, int ARow, TCellGraphic* g, const TRect& R)
{
    const double scale = FScale;
    switch (g->CellType()) {
    case TCellType::ctBitmap:
        if (auto* b = dynamic_cast<TBitmap*>(g->CellBitmap()); b && !b->Empty()) {
            FTarget->StretchImage(R, *b);
            return true;
        }
        if (auto* gr = dynamic_cast<TGraphic*>(g->CellBitmap()); gr && !gr->Empty()) {
            TBitmap bmp;
            FillBitmap(bmp, gr->Width(), gr->Height(), clWhite);
            bmp.Canvas()->Draw(0, 0, gr);
            FTarget->StretchImage(R, bmp);
            return true;
        }
        return false;
    case TCellType::ctIcon: {
        auto* icon = dynamic_cast<TIcon*>(g->CellIcon());
        if (!icon || icon->Empty()) return false;
        // The mask whitens the background and blackens the icon's shape; the
        // colours then go over it inverted, so the icon shows on white.
        const QImage& pic = icon->Image();
        TBitmap mask, colour, composed;
        FillBitmap(mask, pic.width(), pic.height(), clWhite);
        FillBitmap(colour, pic.width(), pic.height(), clBlack);
        FillBitmap(composed, pic.width(), pic.height(), clWhite);
        for (int py = 0; py < pic.height(); ++py)
            for (int px = 0; px < pic.width(); ++px) {
                const QColor c = pic.pixelColor(px, py);
                if (c.alpha() < 128) continue;
                mask.Canvas()->SetPixel(px, py, clBlack);
                colour.Canvas()->SetPixel(px, py, TColor(c.red() | (c.green() << 8) | (c.blue() << 16)));
            }
        const TRect all = Rect(0, 0, pic.width(), pic.height());
        StretchBitmapToCanvasRop(*composed.Canvas(), all, mask, TCopyMode::cmSrcCopy);
        StretchBitmapToCanvasRop(*composed.Canvas(), all, colour, TCopyMode::cmSrcInvert);
        FTarget->StretchImage(R, composed);
        return true;
    }
    case TCellType::ctPicture: {
        auto* pic = dynamic_cast<TPicture*>(g->CellBitmap());
        if (!pic || !pic->Graphic() || pic->Graphic()->Empty()) return false;
        TBitmap bmp;
        bmp.SetPixelFormat(TPixelFormat::pf24bit);
        FillBitmap(bmp, pic->Width(), pic->Height(), clWhite);
        bmp.Canvas()->Draw(0, 0, pic->Graphic());
        FTarget->StretchImage(R, bmp);
        return true;
    }
    case TCellType::ctFilePicture: {
        auto* fp = dynamic_cast<TFilePicture*>(g->CellBitmap());
        if (!fp || fp->Width() <= 0 || fp->Height() <= 0) return false;
        TBitmap bmp;
        FillBitmap(bmp, fp->Width(), fp->Height(), clWhite);
        fp->DrawPicture(bmp.Canvas(), Rect(0, 0, fp->Width(), fp->Height()));
        FTarget->StretchImage(R, bmp);
        return true;
    }
    case TCellType::ctInterface: {
        auto* drawing = dynamic_cast<ICellDrawing*>(g->CellBitmap());
        if (!drawing) return false;
        const TSize want = drawing->PreferredSize();
        const int w = want.cx > 0 ? want.cx : std::max(1, Round((R.Right - R.Left) / scale));
        const int h = want.cy > 0 ? want.cy : std::max(1, Round((R.Top - R.Bottom) / scale));
        TBitmap bmp;
        FillBitmap(bmp, w, h, clWhite);
        drawing->Draw(*bmp.Canvas(), Rect(0, 0, w, h), ACol, ARow, false);
        FTarget->StretchImage(R, bmp);
        return true;
    }
    default: return false;
    }
}

// An image of the grid's image list, by the cell's index, its value or its list of indexes.
bool TZvGridPrint::PrintListImageKind(int ACol, int ARow, TCellGraphic* g, const TRect& R)
{
    TCustomImageList* images = FGrid->GridImages();
    const double scale = FScale;
    // The brush the cell's background was printed with, under list images.
    auto cellBrush = [&] {
        TColor colorTo = clNone;
        TAlignment ha = TAlignment::taLeftJustify;
        TVAlignment va = TVAlignment::vtaTop;
        bool ww = false;
        TBrush brush;
        TFont font;
        CellVisuals(ACol, ARow, brush, colorTo, font, ha, va, ww);
        return brush.Color();
    };
    auto listImage = [&](const TRect& To, int Index, TColor Back) {
        if (!images || Index < 0 || Index >= images->Count()) return false;
        TBitmap bmp;
        FillBitmap(bmp, images->Width(), images->Height(), Back);
        images->Draw(*bmp.Canvas(), 0, 0, Index);
        FTarget->StretchImage(To, bmp);
        return true;
    };

    switch (g->CellType()) {
    case TCellType::ctImageList: return listImage(R, g->CellIndex(), cellBrush());
    case TCellType::ctDataImage: {
        int index = -1;
        try {
            index = FGrid->GetInts(ACol, ARow);
        } catch (const Exception&) {
            return false;   // a value that is no number shows no image, as on screen
        }
        return listImage(R, index, cellBrush());
    }
    case TCellType::ctImages: {
        auto* list = dynamic_cast<TIntList*>(g->CellBitmap());
        if (!images || !list) return false;
        const int w = Round(images->Width() * scale), h = Round(images->Height() * scale);
        const TColor back = cellBrush();
        int x = R.Left, y = R.Top;
        for (int i = 0; i < list->Count(); ++i) {
            listImage(TRect{x, y, x + w, y - h}, list->Items(i), back);
            if (g->CellBoolean()) x += w;
            else y -= h;
        }
        return true;
    }
    default: return false;
    }
}

// A control the cell shows (check box, node glyph, radio group, bar, pie), drawn in device pixels.
bool TZvGridPrint::PrintControlKind(int ACol, int ARow, TCellGraphic* g, const TRect& R)
{
    TControlLook& look = *FGrid->ControlLook();
    switch (g->CellType()) {
    case TCellType::ctCheckBox:
    case TCellType::ctDataCheckBox:
    case TCellType::ctVirtCheckBox:
    case TCellType::ctRowCheckBox:
    case TCellType::ctTriStateCheckBox: {
        TCheckBoxState state = FGrid->BoolToCheckBoxState(g->CellBoolean());
        FGrid->GetCheckBoxState(ACol, ARow, state);
        unsigned flags = DFCS_BUTTONCHECK;
        if (state == TCheckBoxState::cbChecked) flags |= DFCS_CHECKED;
        if (state == TCheckBoxState::cbGrayed) flags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
        if (look.ControlStyle() == TGridControlStyle::csFlat) flags |= DFCS_FLAT;
        FTarget->PaintDevice(R, [flags](TCanvas& Canvas, const TRect& Device) {
            TRect box = Device;
            DrawFrameControl(Canvas, box, DFC_BUTTON, flags);
        });
        return true;
    }
    case TCellType::ctNode: {
        const TColor color = FGrid->CellNode()->NodeColor();
        const bool contracted = g->CellBoolean();
        const double ds = FTarget->DeviceScale();
        FTarget->PaintDevice(R, [=](TCanvas& Canvas, const TRect& D) {
            const int pen = std::max(1, Round(ds));
            Canvas.Pen()->SetWidth(pen);
            Canvas.Pen()->SetColor(color);
            Canvas.Brush()->SetColor(clWhite);
            Canvas.Rectangle(D);
            const int inset = std::max(2, (D.Right - D.Left) / 5);
            const int mx = (D.Left + D.Right) / 2, my = (D.Top + D.Bottom) / 2;
            Canvas.MoveTo(D.Left + inset, my);
            Canvas.LineTo(D.Right - inset, my);
            if (contracted) {
                Canvas.MoveTo(mx, D.Top + inset);
                Canvas.LineTo(mx, D.Bottom - inset);
            }
        });
        return true;
    }
    case TCellType::ctRadio: {
        auto* options = dynamic_cast<TStringList*>(g->CellBitmap());
        const double ds = FTarget->DeviceScale();
        TFont* font = FPrintSettings->Font();
        FTarget->PaintDevice(R, [&](TCanvas& Canvas, const TRect& D) {
            UseDeviceFont(Canvas, font, ds * FFit);
            FGrid->DrawRadioGroup(&Canvas, D, false, ds, look.ControlStyle(), ARow, ACol, false, options, false,
                                  g->CellBoolean(), g->CellIndex(), options ? options->Count() : 0);
        });
        return true;
    }
    case TCellType::ctProgress: {
        const double value = [&] {
            try {
                // The bar prints the whole part of the cell's value.
                const double v = FGrid->GetFloats(ACol, ARow);
                return std::isfinite(v) ? std::trunc(v) : 0.0;
            } catch (const Exception&) {
                return 0.0;
            }
        }();
        const TColor fill = g->CellBitmapColor(), rest = g->CellIconColor();
        const TColor fillText = g->CellBoolean() ? TColor(g->CellIndex()) : (ColorToRGB(fill) ^ 0xFFFFFF);
        const TColor restText = g->CellBoolean() ? TColor(g->CellAngle()) : (ColorToRGB(rest) ^ 0xFFFFFF);
        const double ds = FTarget->DeviceScale();
        TFont* font = FPrintSettings->Font();
        FTarget->PaintDevice(R, [&](TCanvas& Canvas, const TRect& D) {
            UseDeviceFont(Canvas, font, ds * FFit);
            Canvas.Brush()->SetColor(clNone);
            // The device canvas runs downward like a screen, so the bar's
            // text is placed the screen's way.
            DrawProgressBar(Canvas, D, fill, fillText, rest, restText, value, Round(look.ProgressMarginX() * ds),
                            Round(look.ProgressMarginY() * ds), g->CellErrFrom(), g->CellErrLen(), g->CellText(),
                            look.ProgressBorderColor(), false);
        });
        return true;
    }
    case TCellType::ctProgressPie: {
        const TColor color = g->CellBitmapColor();
        const int percent = g->CellAngle();
        FTarget->PaintDevice(R, [=](TCanvas& Canvas, const TRect& D) { DrawProgressPie(Canvas, D, color, percent, false); });
        return true;
    }
    default: return false;
    }
}

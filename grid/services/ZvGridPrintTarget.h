#pragma once
// What the page engine draws on. The engine thinks in tenths of a millimetre
// with y growing upward (the page's top edge is y = 0, positions below it are
// negative), as printers are addressed on the platform. A target turns that
// into its own units: the painter target scales by its resolution and flips
// y, so text always runs left to right and top to bottom on the page; the
// recording target keeps the engine's numbers and writes one line per call.

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QStringList>

#include <functional>

class QPainter;
class TBitmap;
class TCanvas;

// The whole bitmap stretched into Rect of the canvas, copied as is or
// combined with what is there by Rop.
void StretchBitmapToCanvas(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap);
void StretchBitmapToCanvasRop(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap, TCopyMode Rop);

// Paints on a canvas in device pixels (y downward) inside DeviceRect.
using TDevicePaint = std::function<void(TCanvas& Canvas, const TRect& DeviceRect)>;

class TPrintTarget {
public:
    virtual ~TPrintTarget() = default;
    // The drawable page, (0, 0, width, height) with height negative.
    virtual TRect PageRect() const = 0;
    // Height in tenths of a millimetre (positive).
    virtual void SetFont(const String& Name, int Height, TFontStyles Style, TColor Color) = 0;
    // Width and height of the text in the current font.
    virtual TPoint TextExtent(const String& Text) = 0;
    // Width and height of the text laid out by DrawText Flags in a box Width
    // wide (words wrap with DT_WORDBREAK), without drawing it.
    virtual TPoint TextBox(int Width, const String& Text, unsigned Flags) = 0;
    // The text's top-left corner at (X, Y).
    virtual void TextOut(int X, int Y, const String& Text) = 0;
    // Text laid out in R by DrawText flags (DT_WORDBREAK, DT_SINGLELINE,
    // DT_END_ELLIPSIS, DT_RIGHT, DT_CENTER, DT_VCENTER, DT_BOTTOM...), clipped to R.
    virtual void DrawText(const TRect& R, const String& Text, unsigned Flags) = 0;
    // The text's top-left corner at (X, Y), clipped to R. A non-zero
    // Escapement turns it about that point, in tenths of a degree as the
    // engine's upward y axis counts them: negative turns it counter-clockwise
    // on the paper, so -900 reads from bottom to top.
    virtual void TextRect(const TRect& R, int X, int Y, const String& Text, int Escapement = 0) = 0;
    // Top is the larger y. ColorTo clNone fills plain; else top to bottom.
    virtual void Fill(const TRect& R, TColor Color, TColor ColorTo) = 0;
    // A clear style draws nothing.
    virtual void Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width,
                      TPenStyle Style = TPenStyle::psSolid) = 0;
    virtual void NewPage() = 0;
    // Hands the area R to Paint as a canvas in device pixels, for what the
    // grid draws as it does on screen (markup, rich text, cell graphics,
    // custom drawing). Scale is device pixels per screen pixel.
    virtual void PaintDevice(const TRect& R, const TDevicePaint& Paint) = 0;
    virtual double DeviceScale() const = 0;
    // The bitmap stretched over the area R (a picture, an icon, list images).
    virtual void StretchImage(const TRect& R, TBitmap& Bitmap);
};

// Fixed metrics so layouts are the same on every machine: a character is
// half the font height wide, a line is the font height.
class TRecordingPrintTarget : public TPrintTarget {
public:
    explicit TRecordingPrintTarget(TRect Page) : FPage(Page) {}
    TRect PageRect() const override { return FPage; }
    void SetFont(const String& Name, int Height, TFontStyles Style, TColor Color) override;
    TPoint TextExtent(const String& Text) override;
    // Words wrap at blanks; a word wider than the box keeps its own line.
    TPoint TextBox(int Width, const String& Text, unsigned Flags) override;
    void TextOut(int X, int Y, const String& Text) override;
    void DrawText(const TRect& R, const String& Text, unsigned Flags) override;
    void TextRect(const TRect& R, int X, int Y, const String& Text, int Escapement = 0) override;
    void Fill(const TRect& R, TColor Color, TColor ColorTo) override;
    void Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width,
              TPenStyle Style = TPenStyle::psSolid) override;
    void NewPage() override;
    // Logs the area and paints on a scratch image at screen scale, so the
    // drawing code runs as it would on paper.
    void PaintDevice(const TRect& R, const TDevicePaint& Paint) override;
    double DeviceScale() const override { return 1.0; }
    // Logs the area and the bitmap's size.
    void StretchImage(const TRect& R, TBitmap& Bitmap) override;
    // One line per call; a font when text is drawn in another than before.
    QStringList Log;

private:
    void LogFont();
    TRect FPage;
    int FHeight = 10;
    String FFont, FLoggedFont;
};

// Over a painter on a printer, a PDF writer or an image of Dpi dots per inch.
// A tenth of a millimetre is Dpi / 254 device dots; y is negated.
class TPainterPrintTarget : public TPrintTarget {
public:
    TPainterPrintTarget(QPainter* Painter, int Dpi, int DeviceWidth, int DeviceHeight,
                        std::function<void()> NewPageHook = {});
    TRect PageRect() const override;
    void SetFont(const String& Name, int Height, TFontStyles Style, TColor Color) override;
    TPoint TextExtent(const String& Text) override;
    TPoint TextBox(int Width, const String& Text, unsigned Flags) override;
    void TextOut(int X, int Y, const String& Text) override;
    void DrawText(const TRect& R, const String& Text, unsigned Flags) override;
    void TextRect(const TRect& R, int X, int Y, const String& Text, int Escapement = 0) override;
    void Fill(const TRect& R, TColor Color, TColor ColorTo) override;
    void Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width,
              TPenStyle Style = TPenStyle::psSolid) override;
    void NewPage() override;
    void PaintDevice(const TRect& R, const TDevicePaint& Paint) override;
    double DeviceScale() const override { return FDpi / 96.0; }

    int ToDevice(int Units) const;
    int ToUnits(int Dots) const;

private:
    QRect DeviceRect(const TRect& R) const;

    QPainter* FPainter;
    int FDpi;
    int FWidth;
    int FHeight;
    std::function<void()> FNewPage;
};

// Over any canvas, as a printed page: the page is what the canvas can paint
// (its clip box), bounded by DrawRect unless that is all zero, with the page's
// top-left corner at the bounded area's. A tenth of a millimetre takes the
// canvas device's resolution. The canvas's painter gets its transform and
// clip back when the target goes.
class TCanvasPrintTarget : public TPainterPrintTarget {
public:
    TCanvasPrintTarget(TCanvas& Canvas, const TRect& DrawRect);
    ~TCanvasPrintTarget() override;
    TCanvasPrintTarget(const TCanvasPrintTarget&) = delete;
    TCanvasPrintTarget& operator=(const TCanvasPrintTarget&) = delete;
    // The page on the canvas, in its pixels; empty when there is nothing to paint on.
    static TRect PageArea(TCanvas& Canvas, const TRect& DrawRect);

private:
    QPainter* FCanvasPainter;
};

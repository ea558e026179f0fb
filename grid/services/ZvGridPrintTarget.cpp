/*
 * Implements the targets the page engine draws through. The recording target keeps the engine's
 * coordinates and appends one line to Log for each call. It measures with fixed character metrics,
 * and it writes the current font only before text is drawn, and only when the font differs from
 * the last one written. The painter target turns tenths of a millimetre into device dots at Dpi /
 * 254 and negates y before drawing on its QPainter. It uses TDrawTextLayout to measure and lay out
 * text. The canvas target sizes its page from the canvas clip bounded by DrawRect, and it saves
 * the painter's state and shifts its origin for the target's lifetime.
 */
#include "grid/services/ZvGridPrintTarget.h"

#include "platform/DrawText.h"
#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {
// Six lowercase hex digits, zero-padded: 255 gives "0000ff".
String Hex(TColor C) { return QStringLiteral("%1").arg(C, 6, 16, QLatin1Char('0')); }

// The flags a page rendering uses, by name, so a log line says how a text was laid out.
String FlagNames(unsigned Flags)
{
    // Names are emitted in this table's order, not the order of the bits: DT_WORDBREAK|DT_CENTER
    // gives "center|wordbreak". A value with none of these bits reads "left".
    static const std::pair<unsigned, const char*> names[] = {
        {DT_CENTER, "center"},         {DT_RIGHT, "right"},          {DT_VCENTER, "vcenter"},
        {DT_BOTTOM, "bottom"},         {DT_WORDBREAK, "wordbreak"},  {DT_SINGLELINE, "singleline"},
        {DT_EXPANDTABS, "expandtabs"}, {DT_NOPREFIX, "noprefix"},    {DT_EDITCONTROL, "editcontrol"},
        {DT_END_ELLIPSIS, "endellipsis"}, {DT_RTLREADING, "rtlreading"},
    };
    QStringList out;
    for (const auto& [flag, name] : names)
        if (Flags & flag) out << QString::fromLatin1(name);
    return out.isEmpty() ? QStringLiteral("left") : out.join(u'|');
}

// Makes CR and LF visible as \r and \n so that a multi-line text stays on one log line.
String Shown(const String& Text)
{
    String t = Text;
    return t.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
}
}   // namespace

void TPrintTarget::StretchImage(const TRect& R, TBitmap& Bitmap)
{
    // The default stretches the bitmap through PaintDevice, so it lands on the device-pixel
    // rectangle each target computes for R.
    PaintDevice(R, [&Bitmap](TCanvas& Canvas, const TRect& Device) { StretchBitmapToCanvas(Canvas, Device, Bitmap); });
}

// ---- Recording -------------------------------------------------------------------------------

void TRecordingPrintTarget::SetFont(const String& Name, int Height, TFontStyles Style, TColor Color)
{
    // A negative height is taken by its size, and the result is at least 1. For example, -40 gives
    // 40. FHeight drives every measurement below.
    FHeight = std::max(1, std::abs(Height));
    // The font is only described here; LogFont writes it when text is next drawn.
    FFont = QStringLiteral("font %1 %2 %3 %4").arg(Name).arg(FHeight).arg(Style.Bits()).arg(Hex(Color));
}

void TRecordingPrintTarget::LogFont()
{
    // A run of texts in one font logs the font once. SetFont on its own logs nothing.
    if (FFont != FLoggedFont) Log << FFont;
    FLoggedFont = FFont;
}

// A character is half the height wide, so "abcd" at height 40 measures 80 x 40.
TPoint TRecordingPrintTarget::TextExtent(const String& Text) { return {int(Text.size()) * FHeight / 2, FHeight}; }

// CRLF is tried before LF and CR, so a Windows line break splits once. Words join greedily with
// one blank. With width 100, height 20 and "aaa bbb ccc": "aaa bbb" needs 70 and fits, "ccc" would
// make 110 and wraps, and the result is {70, 40}. An empty text still counts one line.
TPoint TRecordingPrintTarget::TextBox(int Width, const String& Text, unsigned Flags)
{
    // At height 1, half the height is 0. A width of 1 keeps the measurements from collapsing.
    const int cw = std::max(1, FHeight / 2);
    int widest = 0, lines = 0;
    for (const String& para : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        if (!(Flags & DT_WORDBREAK)) {
            widest = std::max(widest, int(para.size()) * cw);
            ++lines;
            continue;
        }
        int line = -1;   // characters on the current line, -1 before its first word
        for (const String& word : para.split(u' ')) {
            const int need = line < 0 ? int(word.size()) : line + 1 + int(word.size());
            // The line >= 0 test keeps a first word on its line even when that word alone is wider
            // than the box.
            if (line >= 0 && need * cw > Width) {
                widest = std::max(widest, line * cw);
                ++lines;
                line = int(word.size());
            } else {
                line = need;
            }
        }
        widest = std::max(widest, std::max(line, 0) * cw);
        ++lines;
    }
    return {widest, lines * FHeight};
}

void TRecordingPrintTarget::TextOut(int X, int Y, const String& Text)
{
    LogFont();
    Log << QStringLiteral("text %1,%2 \"%3\"").arg(X).arg(Y).arg(Text);
}

void TRecordingPrintTarget::DrawText(const TRect& R, const String& Text, unsigned Flags)
{
    LogFont();
    Log << QStringLiteral("drawtext %1,%2,%3,%4 %5 \"%6\"")
               .arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).arg(FlagNames(Flags), Shown(Text));
}

void TRecordingPrintTarget::TextRect(const TRect& R, int X, int Y, const String& Text, int Escapement)
{
    LogFont();
    String l = QStringLiteral("textrect %1,%2,%3,%4 %5,%6 \"%7\"")
                   .arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).arg(X).arg(Y).arg(Shown(Text));
    // Escapement is suffixed only when non-zero, so unrotated text logs the same as before.
    if (Escapement != 0) l += QStringLiteral(" e%1").arg(Escapement);
    Log << l;
}

void TRecordingPrintTarget::Fill(const TRect& R, TColor Color, TColor ColorTo)
{
    String l = QStringLiteral("fill %1,%2,%3,%4 %5").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).arg(Hex(Color));
    // The gradient end is appended only for a real second colour.
    if (ColorTo != clNone) l += QStringLiteral(" to %1").arg(Hex(ColorTo));
    Log << l;
}

void TRecordingPrintTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width, TPenStyle Style)
{
    // A clear pen logs nothing, just as the painter target draws nothing.
    if (Style == TPenStyle::psClear) return;
    String l = QStringLiteral("line %1,%2 %3,%4 %5 w%6").arg(X1).arg(Y1).arg(X2).arg(Y2).arg(Hex(Color)).arg(Width);
    // Solid and inside-frame pens log no style; any other style is logged by its enum number.
    if (Style != TPenStyle::psSolid && Style != TPenStyle::psInsideFrame) l += QStringLiteral(" s%1").arg(int(Style));
    Log << l;
}

void TRecordingPrintTarget::NewPage() { Log << QStringLiteral("page"); }

void TRecordingPrintTarget::PaintDevice(const TRect& R, const TDevicePaint& Paint)
{
    Log << QStringLiteral("device %1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
    // The height is Top - Bottom because the engine's top is the larger y. Both sides are at least
    // 1: R {0, 0, 200, -100} gives 200 x 100, and an inverted R gives 1 x 1.
    const int w = std::max(1, R.Right - R.Left), h = std::max(1, R.Top - R.Bottom);
    TBitmap scratch;
    scratch.SetSize(w, h);
    // The painting runs on a throwaway bitmap; only the call itself is exercised.
    Paint(*scratch.Canvas(), TRect{0, 0, w, h});
}

void TRecordingPrintTarget::StretchImage(const TRect& R, TBitmap& Bitmap)
{
    Log << QStringLiteral("image %1,%2,%3,%4 %5x%6")
               .arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom).arg(Bitmap.Width()).arg(Bitmap.Height());
}

// ---- Painter ---------------------------------------------------------------------------------

TPainterPrintTarget::TPainterPrintTarget(QPainter* Painter, int Dpi, int DeviceWidth, int DeviceHeight,
                                         std::function<void()> NewPageHook)
    : FPainter(Painter), FDpi(Dpi), FWidth(DeviceWidth), FHeight(DeviceHeight), FNewPage(std::move(NewPageHook))
{
}

// There are 254 tenths of a millimetre to an inch. At 600 dpi, 100 units (1 cm) is 236.2 dots,
// which rounds to 236.
int TPainterPrintTarget::ToDevice(int Units) const { return int(std::lround(double(Units) * FDpi / 254.0)); }
// Back from dots: 236 dots at 600 dpi is 99.9, which rounds to 100.
int TPainterPrintTarget::ToUnits(int Dots) const { return int(std::lround(double(Dots) * 254.0 / FDpi)); }

// The height is negated so the page extends into negative y, below the top edge at 0.
TRect TPainterPrintTarget::PageRect() const { return {0, 0, ToUnits(FWidth), -ToUnits(FHeight)}; }

void TPainterPrintTarget::SetFont(const String& Name, int Height, TFontStyles Style, TColor Color)
{
    QFont f(Name);
    // The engine height becomes a pixel size in device dots, at least 1.
    f.setPixelSize(std::max(1, ToDevice(std::abs(Height))));
    f.setBold(Style.Contains(TFontStyle::fsBold));
    f.setItalic(Style.Contains(TFontStyle::fsItalic));
    f.setUnderline(Style.Contains(TFontStyle::fsUnderline));
    f.setStrikeOut(Style.Contains(TFontStyle::fsStrikeOut));
    FPainter->setFont(f);
    // The pen also colours text, because drawText paints with it.
    FPainter->setPen(ToQColor(Color));
}

TPoint TPainterPrintTarget::TextExtent(const String& Text)
{
    // The metrics are taken for the painter's device, so advances are in device dots before they
    // are converted back to units.
    const QFontMetrics m(FPainter->font(), FPainter->device());
    return {ToUnits(m.horizontalAdvance(Text)), ToUnits(m.height())};
}

TPoint TPainterPrintTarget::TextBox(int Width, const String& Text, unsigned Flags)
{
    // The width is clamped to at least one dot so that a zero or negative width still gives the
    // layout a box.
    const TDrawTextLayout layout(FPainter->font(), Text, Flags & ~DT_SINGLELINE, std::max(1, ToDevice(Width)));
    return {ToUnits(layout.Width()), ToUnits(layout.Height())};
}

void TPainterPrintTarget::TextOut(int X, int Y, const String& Text)
{
    const QFontMetrics m(FPainter->font(), FPainter->device());
    // The baseline sits one ascent below the negated Y, so (X, Y) is the text's top-left corner.
    FPainter->drawText(QPoint(ToDevice(X), ToDevice(-Y) + m.ascent()), Text);
}

QRect TPainterPrintTarget::DeviceRect(const TRect& R) const
{
    // QRect corners are inclusive, hence the -1. At 254 dpi, R {0, 0, 100, -50} becomes (0,
    // 0)-(99, 49), which is 100 x 50 dots.
    return QRect(QPoint(ToDevice(R.Left), ToDevice(-R.Top)), QPoint(ToDevice(R.Right) - 1, ToDevice(-R.Bottom) - 1));
}

void TPainterPrintTarget::DrawText(const TRect& R, const String& Text, unsigned Flags)
{
    // The platform's own layout, so wrapping, tabs and ellipses break as they do on screen.
    const QRect r = DeviceRect(R);
    // An empty or inverted box draws nothing.
    if (r.width() <= 0 || r.height() <= 0) return;
    // Single-line layouts get -1 as their height limit; the others are limited to the box height.
    const TDrawTextLayout layout(FPainter->font(), Text, Flags, r.width(), (Flags & DT_SINGLELINE) ? -1 : r.height());
    int y = r.top();
    if (Flags & DT_SINGLELINE) {
        // Vertical alignment applies only to single lines. With a box 100 high and a layout 40
        // high, DT_VCENTER starts at top + 30 and DT_BOTTOM at top + 60.
        if (Flags & DT_VCENTER) y = r.top() + (r.height() - layout.Height()) / 2;
        else if (Flags & DT_BOTTOM) y = r.top() + r.height() - layout.Height();
    }
    FPainter->save();
    // Intersecting keeps any clip already set, such as the canvas target's page. Save and restore
    // keep this clip from reaching later calls.
    FPainter->setClipRect(r, Qt::IntersectClip);
    for (const TTextLine& line : layout.Lines()) {
        for (const TTextRun& run : line.Runs)
            FPainter->drawText(QPoint(r.left() + line.Left + run.X, y + layout.Ascent()), run.Text);
        y += layout.LineHeight();
    }
    FPainter->restore();
}

void TPainterPrintTarget::TextRect(const TRect& R, int X, int Y, const String& Text, int Escapement)
{
    const QFontMetrics m(FPainter->font(), FPainter->device());
    FPainter->save();
    FPainter->setClipRect(DeviceRect(R), Qt::IntersectClip);
    // The translate comes before the rotation so that the text turns about its own corner at (X,
    // Y).
    FPainter->translate(ToDevice(X), ToDevice(-Y));
    // Qt turns clockwise on its downward y axis: the engine's sign carries over as it is.
    if (Escapement != 0) FPainter->rotate(Escapement / 10.0);
    FPainter->drawText(QPoint(0, m.ascent()), Text);
    FPainter->restore();
}

void TPainterPrintTarget::Fill(const TRect& R, TColor Color, TColor ColorTo)
{
    const QRect r = DeviceRect(R);
    if (ColorTo == clNone) {
        FPainter->fillRect(r, ToQColor(Color));
        return;
    }
    // The gradient runs down the device rectangle, with Color at the top edge.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, ToQColor(Color));
    g.setColorAt(1, ToQColor(ColorTo));
    FPainter->fillRect(r, g);
}

void TPainterPrintTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color, int Width, TPenStyle Style)
{
    Qt::PenStyle style = Qt::SolidLine;
    switch (Style) {
    case TPenStyle::psClear: return;
    case TPenStyle::psDash: style = Qt::DashLine; break;
    case TPenStyle::psDot: style = Qt::DotLine; break;
    case TPenStyle::psDashDot: style = Qt::DashDotLine; break;
    case TPenStyle::psDashDotDot: style = Qt::DashDotDotLine; break;
    // psSolid, psInsideFrame and any unlisted style draw solid.
    default: break;
    }
    // The pen is restored because it also carries the text colour set by SetFont.
    const QPen old = FPainter->pen();
    FPainter->setPen(QPen(QBrush(ToQColor(Color)), std::max(1, ToDevice(Width)), style));
    FPainter->drawLine(ToDevice(X1), ToDevice(-Y1), ToDevice(X2), ToDevice(-Y2));
    FPainter->setPen(old);
}

void TPainterPrintTarget::PaintDevice(const TRect& R, const TDevicePaint& Paint)
{
    // Y is negated, so this is the device rectangle, y downward, that Paint receives.
    const TRect device{ToDevice(R.Left), ToDevice(-R.Top), ToDevice(R.Right), ToDevice(-R.Bottom)};
    FPainter->save();
    FPainter->setClipRect(QRect(QPoint(device.Left, device.Top), QPoint(device.Right - 1, device.Bottom - 1)),
                          Qt::IntersectClip);
    TCanvas canvas;
    // The canvas wraps the same painter, and EndPaint runs before the restore.
    canvas.BeginPaint(FPainter);
    Paint(canvas, device);
    canvas.EndPaint();
    FPainter->restore();
}

void TPainterPrintTarget::NewPage()
{
    // Without a hook, NewPage does nothing.
    if (FNewPage) FNewPage();
}

// ---- Canvas ----------------------------------------------------------------------------------

namespace {
int CanvasDpi(TCanvas& Canvas)
{
    // The resolution falls back to TFont::PixelsPerInch when there is no painter, no device, or a
    // zero dpi.
    const QPaintDevice* device = Canvas.Painter() ? Canvas.Painter()->device() : nullptr;
    const int dpi = device ? device->logicalDpiX() : 0;
    return dpi > 0 ? dpi : TFont::PixelsPerInch;
}
}   // namespace

TRect TCanvasPrintTarget::PageArea(TCanvas& Canvas, const TRect& DrawRect)
{
    TRect page = Canvas.ClipRect();
    // A zero rectangle leaves the page unbounded; any other bounds it, so one
    // turned inside out leaves nothing to draw on.
    if (DrawRect != TRect{}) {
        page.Left = std::max(page.Left, DrawRect.Left);
        page.Top = std::max(page.Top, DrawRect.Top);
        page.Right = std::min(page.Right, DrawRect.Right);
        page.Bottom = std::min(page.Bottom, DrawRect.Bottom);
    }
    // An empty or inverted area becomes the all-zero rectangle, which gives the base a page of
    // zero size.
    if (page.Right <= page.Left || page.Bottom <= page.Top) return TRect{};
    return page;
}

// The page area is computed in the initializer for the base's device size, so the page is measured
// in canvas pixels at the canvas dpi. It is computed again in the body for the clip and the
// offset.
TCanvasPrintTarget::TCanvasPrintTarget(TCanvas& Canvas, const TRect& DrawRect)
    : TPainterPrintTarget(Canvas.Painter(), CanvasDpi(Canvas), PageArea(Canvas, DrawRect).Width(),
                          PageArea(Canvas, DrawRect).Height()),
      FCanvasPainter(Canvas.Painter())
{
    const TRect page = PageArea(Canvas, DrawRect);
    // With no painter nothing is saved, and the destructor restores only when there is a painter,
    // so every save has its restore.
    if (!FCanvasPainter) return;
    FCanvasPainter->save();
    // The clip is set before the translate, so it is given in the canvas's own pixels. The
    // translate then moves device (0, 0) to the page's top-left corner.
    FCanvasPainter->setClipRect(QRect(page.Left, page.Top, page.Width(), page.Height()), Qt::IntersectClip);
    FCanvasPainter->translate(page.Left, page.Top);
}

TCanvasPrintTarget::~TCanvasPrintTarget()
{
    // This undoes the clip and translate saved in the constructor.
    if (FCanvasPainter) FCanvasPainter->restore();
}

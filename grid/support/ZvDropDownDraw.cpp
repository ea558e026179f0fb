/*
 * Drawing helpers for drop-down pop-ups: colour-band gradients, filled and bordered rectangles,
 * colour blending and scaling, an image beside a caption, bitmaps laid over a background with
 * their corner colour treated as transparent, single-line text measuring and trimming, HTML
 * captions through the HTML renderer, and small text parsers for hex digits and list separators.
 * The functions share no state and can be called in any order. Each one sets the pen and brush it
 * needs. DrawTransparentBitmap restores the copy mode it changes, and DrawItemHTML restores the
 * brush style it changes.
 */
#include "grid/support/ZvDropDownDraw.h"

#include "grid/support/ZvHTMLRender.h"

#include "grid/support/ZvHTMLUtil.h"
#include "platform/DrawText.h"
#include "platform/ImgList.h"

#include <algorithm>
#include <cmath>

namespace {

// Nearest integer, halves to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// Keeps a channel computed from rounded steps or percentages a valid byte before it is packed with
// RGB.
int ClampChannel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// Paints `steps` solid bands from fromColor towards toColor, left to right when horizontal and top
// to bottom otherwise. Each band is drawn one pixel longer than bandSize, so neighbours overlap
// rather than leave gaps. Example: a trimmed height of 100 with 80 steps gives band 1.25 and
// bandSize 1, and band 3 starts at offset RoundEven(3.75) = 4.
void DrawDropDownGradient(TCanvas& canvas, TColor fromColor, TColor toColor, bool horizontal, const TRect& rect,
                          int steps)
{
    // A zero or negative count is drawn as one band, which also keeps the divisions below from
    // dividing by zero.
    if (steps <= 0) steps = 1;
    // System colours are resolved to plain RGB before their channels are read.
    const TColor from = ColorToRGB(fromColor);
    const TColor to = ColorToRGB(toColor);
    TRect r = rect;
    if (horizontal) --r.Right;
    else --r.Bottom;
    const double extent = horizontal ? r.Width() : r.Height();
    const double band = extent / steps;
    // Increments may be negative. Band i gets from + round(i * inc), so the last band stops one
    // step short of toColor. Example: red going from 0 to 200 over 80 steps gives inc 2.5, and the
    // last band (i = 79) gets RoundEven(197.5) = 198.
    const double incR = (double(GetRValue(to)) - GetRValue(from)) / steps;
    const double incG = (double(GetGValue(to)) - GetGValue(from)) / steps;
    const double incB = (double(GetBValue(to)) - GetBValue(from)) / steps;
    const int bandSize = RoundEven(band);
    for (int i = 0; i < steps; ++i) {
        const TColor c = RGB(unsigned(ClampChannel(int(GetRValue(from)) + RoundEven(i * incR))),
                             unsigned(ClampChannel(int(GetGValue(from)) + RoundEven(i * incG))),
                             unsigned(ClampChannel(int(GetBValue(from)) + RoundEven(i * incB))));
        canvas.Pen()->SetColor(c);
        canvas.Pen()->SetStyle(TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetColor(c);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        // Each offset is rounded from the exact band position rather than summed from rounded
        // sizes, so rounding error does not build up along the strip.
        const int offset = RoundEven(i * band);
        if (horizontal)
            canvas.Rectangle(r.Left + offset, r.Top, r.Left + offset + bandSize + 1, r.Bottom);
        else
            canvas.Rectangle(r.Left, r.Top + offset, r.Right, r.Top + offset + bandSize + 1);
    }
}

// Fills rect with an 80-band gradient when colorTo is set, otherwise with solid color, and fills
// nothing when both are clNone. It then outlines rect only when a border colour and a positive
// width are given. A null canvas draws nothing.
void DrawGradientRect(TCanvas* canvas, const TRect& rect, TColor color, bool vertical, int borderWidth,
                      TColor borderColor, TColor colorTo)
{
    if (!canvas) return;
    if (colorTo != clNone) {
        // `vertical` means the colours change from top to bottom, which the gradient routine calls
        // not horizontal.
        DrawDropDownGradient(*canvas, color, colorTo, !vertical, rect, 80);
    } else if (color != clNone) {
        canvas->Brush()->SetColor(color);
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas->FillRect(rect);
    }
    if (borderColor != clNone && borderWidth > 0) {
        canvas->Pen()->SetColor(borderColor);
        canvas->Pen()->SetWidth(borderWidth);
        canvas->Pen()->SetStyle(TPenStyle::psSolid);
        // A clear brush keeps Rectangle from painting over the fill just drawn, so only the
        // outline is added.
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->Rectangle(rect);
    }
}

// percent is the share of `a`: 100 or more returns a unchanged, and 0 or less returns b. Example:
// percent 25 with channels 200 and 0 gives RoundEven(0.25 * 200 + 0.75 * 0) = 50.
TColor BlendColors(TColor a, TColor b, int percent)
{
    if (percent >= 100) return a;
    if (percent <= 0) return b;
    const TColor ca = ColorToRGB(a), cb = ColorToRGB(b);
    const double p = percent / 100.0;
    auto mix = [p](unsigned x, unsigned y) { return unsigned(ClampChannel(RoundEven(p * x + (1 - p) * y))); };
    return RGB(mix(GetRValue(ca), GetRValue(cb)), mix(GetGValue(ca), GetGValue(cb)), mix(GetBValue(ca), GetBValue(cb)));
}

// Each percent is an offset from 100 and is capped at +0 for non-zero channels, so a non-zero
// channel can only darken. Example: channel 200 with -20 gives 160, and with +30 stays 200. A zero
// channel instead becomes the percent itself, so +30 gives 30.
TColor ScaleColor(TColor color, int redPercent, int greenPercent, int bluePercent)
{
    const TColor c = ColorToRGB(color);
    // Each channel is kept within 0-255, so strong shading saturates instead of wrapping.
    auto scale = [](unsigned channel, int percent) {
        if (channel == 0) return unsigned(ClampChannel(std::max(0, percent)));
        return unsigned(ClampChannel(RoundEven(std::min(100, 100 + percent) / 100.0 * channel)));
    };
    return RGB(scale(GetRValue(c), redPercent), scale(GetGValue(c), greenPercent), scale(GetBValue(c), bluePercent));
}

// With an image, it is drawn 4 px from the left, centred vertically, and the text starts 8 px past
// the image's width. Without one, the text is centred across the whole rect. Text is single-line,
// vertically centred and ends in an ellipsis when it does not fit.
void DrawImageAndText(TCanvas* canvas, const TRect& rect, const String& text, int imageIndex,
                      TCustomImageList* images)
{
    if (!canvas) return;
    TRect textRect = rect;
    bool imageDrawn = false;
    if (imageIndex >= 0 && images) {
        const int y = rect.Top + (rect.Height() - images->Height()) / 2;
        images->Draw(*canvas, rect.Left + 4, y, imageIndex, true);
        textRect.Left = rect.Left + images->Width() + 8;
        imageDrawn = true;
    }
    // An image with no caption is still drawn; only the text step is skipped.
    if (text.isEmpty()) return;
    unsigned format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (!imageDrawn) format |= DT_CENTER;
    DrawText(*canvas, text, textRect, format);
}

// Builds a picture of the bitmap's size filled with `background`, and lays the bitmap on it with
// its top-left pixel's colour as transparent. It then copies the part that fits into rect's
// top-left corner. Example: a 16×16 bitmap into a 10×20 rect copies 10×16 pixels.
void DrawTransparentBitmap(TCanvas& canvas, TBitmap& bitmap, TColor background, const TRect& rect)
{
    if (bitmap.Empty()) return;
    const int w = bitmap.Width(), h = bitmap.Height();
    TBitmap picture(w, h);
    picture.Canvas()->Brush()->SetColor(background);
    picture.Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    picture.Canvas()->FillRect(Rect(0, 0, w, h));

    // The transparency settings go on a copy, so the caller's bitmap keeps its own.
    TBitmap source;
    source.Assign(&bitmap);
    source.SetTransparentColor(source.Canvas()->Pixels(0, 0));
    source.SetTransparent(true);
    picture.Canvas()->Draw(0, 0, &source);

    // Only what both the picture and the rectangle hold is copied.
    const int cw = std::min(w, rect.Width()), ch = std::min(h, rect.Height());
    if (cw <= 0 || ch <= 0) return;
    // The canvas's copy mode is put back so later drawing on it is unaffected.
    const TCopyMode saved = canvas.CopyMode();
    canvas.SetCopyMode(TCopyMode::cmSrcCopy);
    canvas.CopyRect(Bounds(rect.Left, rect.Top, cw, ch), *picture.Canvas(), Rect(0, 0, cw, ch));
    canvas.SetCopyMode(saved);
}

// Measures with DT_CALCRECT starting from a 1000×500 rectangle. Empty text returns 0×0 without
// measuring.
TSize MeasureSingleLine(TCanvas& canvas, const String& text)
{
    if (text.isEmpty()) return {0, 0};
    TRect r = Rect(0, 0, 1000, 500);
    DrawText(canvas, text, r, DT_CALCRECT | DT_SINGLELINE);
    return {r.Width(), r.Height()};
}

// Removes characters from the end, adding "..." when ellipsis is set, until the result is strictly
// narrower than maxWidth. If even one character plus the tail does not fit, the full text is
// returned unchanged.
String FitTextToWidth(TCanvas& canvas, const String& text, int maxWidth, bool ellipsis)
{
    if (canvas.TextWidth(text) <= maxWidth) return text;
    const String tail = ellipsis ? QStringLiteral("...") : String();
    for (qsizetype keep = text.size() - 1; keep >= 1; --keep) {
        const String head = text.left(keep) + tail;
        if (canvas.TextWidth(head) < maxWidth) return head;
    }
    return text;
}

TSize DrawItemHTML(TCanvas& canvas, const String& text, const TRect& rect, TCustomImageList* images,
                   bool measureOnly)
{
    // Empty text reports 0×0 and neither draws nor measures.
    if (text.isEmpty()) return {0, 0};
    // The renderer's defaults are the captions' colours: grey shadow, no hover colours, blue links.
    THTMLDrawParams params;
    params.Images = images;
    params.MeasureOnly = measureOnly;
    THTMLDrawResult result;
    const TBrushStyle saved = canvas.Brush()->Style();
    // A clear brush lets the background show behind the HTML text. The caller's brush style is
    // restored afterwards.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    DrawHTMLText(canvas, text, rect, params, result);
    canvas.Brush()->SetStyle(saved);
    return {result.XSize, result.YSize};
}

bool IsListSeparator(QChar c) { return c == u',' || c == u'-' || c == u';'; }

// Any non-hex character counts as 0 rather than stopping the parse.
int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return 0;
}

int HexTextToInt(const String& text)
{
    std::uint32_t value = 0;
    // The value accumulates in unsigned 32 bits, so digits beyond eight wrap modulo 2^32. Example:
    // "1F" gives 31, and "G1" gives 1.
    for (QChar c : text) value = value * 16u + std::uint32_t(HexDigitValue(c));
    return int(value);
}

// When keepCase is false, the text is upper-cased.
String ApplyCaseRule(const String& text, bool keepCase) { return keepCase ? text : text.toUpper(); }

/*
 * Shows a grid hint either as HTML-style markup through DrawHTMLText or, when CellTextKind reports
 * Unicode cell text, as one plain line decoded by DecodeUnicodeCellText and drawn in a font whose
 * name is shared by all hint windows. ActivateHintData takes the image list and picture container
 * from a grid passed as hint data. ActivateHint then measures the text, keeps its size and the
 * decoded caption, and places the window on a screen. Paint uses those stored values: an empty
 * FWideCaption selects the HTML path.
 */
#include "grid/services/ZvHTMLHintWindow.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLRender.h"
#include "platform/DrawText.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// A function-local static, so the name is set up on first use and shared by every hint window;
// SetHTMLHintFontName changes it for later measures and paints.
String& HintFontName()
{
    static String name = QStringLiteral("Tahoma");
    return name;
}

// Measuring and painting build the same parameters except MeasureOnly, so the measured size
// matches what is later drawn.
THTMLDrawParams HintParams(TCustomImageList* images, TPictureContainer* pictures, bool measure)
{
    THTMLDrawParams p;
    p.Images = images;
    p.Pictures = pictures;
    p.MeasureOnly = measure;
    p.WordWrap = true;
    p.ShadowColor = clGray;
    p.HoverColor = clNone;
    p.HoverFontColor = clNone;
    p.URLColor = clBlue;
    return p;
}

}  // namespace

void SetHTMLHintFontName(const String& name) { HintFontName() = name; }

String HTMLHintFontName() { return HintFontName(); }

THintWindow* TZvStringGrid::TPrivate::NewHTMLHintWindow(TComponent* AOwner) { return new THTMLHintWindow(AOwner); }
void TZvStringGrid::TPrivate::SetHintFontName(const String& Name) { SetHTMLHintFontName(Name); }

THTMLHintWindow::THTMLHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void THTMLHintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void* AData)
{
    // Only a TZvStringGrid as AData updates the images and pictures; any other data leaves the
    // values kept from an earlier hint.
    if (auto* grid = dynamic_cast<TZvStringGrid*>(static_cast<TObject*>(AData))) {
        FImages = grid->GridImages();
        FPictures = grid->PictureContainer();
    }
    THintWindow::ActivateHintData(Rect, AHint, AData);
}

void THTMLHintWindow::PrepareCanvasFont(bool unicode)
{
    Canvas()->SetFont(Font());
    // Only the font name changes for Unicode text; size, colour and style stay those of Font().
    if (unicode) Canvas()->Font()->SetName(HintFontName());
}

TSize THTMLHintWindow::MeasureText(const String& AHint, int maxWidth)
{
    // With DT_CALCRECT, DrawText sets r.Right to the single line's width and returns its height.
    // HTML text is instead measured with word wrap inside maxWidth.
    const bool unicode = CellTextKind(AHint, true) == ctUnicode;
    PrepareCanvasFont(unicode);
    if (unicode) {
        TRect r = Rect(0, 0, maxWidth, 0);
        const int height = DrawText(*Canvas(), DecodeUnicodeCellText(AHint), r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return {r.Right, height};
    }
    THTMLDrawResult result;
    DrawHTMLText(*Canvas(), AHint, Rect(0, 0, maxWidth, 0), HintParams(FImages, FPictures, true), result);
    return {result.XSize, result.YSize};
}

// The data pointer is ignored; the rectangle starts at 0,0 and has the measured size.
TRect THTMLHintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*)
{
    const TSize size = MeasureText(AHint, MaxWidth);
    return Rect(0, 0, size.cx, size.cy);
}

void THTMLHintWindow::ActivateHint(const TRect& Rect, const String& AHint)
{
    SetCaption(AHint);
    const bool unicode = CellTextKind(AHint, true) == ctUnicode;
    FWideCaption = unicode ? DecodeUnicodeCellText(AHint) : String();
    // The text is measured against MaxTextWidth, not against the width of Rect.
    const TSize size = MeasureText(AHint, MaxTextWidth);
    FTextWidth = size.cx;
    FTextHeight = size.cy;
    // Padding around the text: 8 horizontal pixels for Unicode and 16 for HTML, plus 4 vertical.
    // For example, a 100 by 30 HTML hint at (200, 300) gets (200, 300, 316, 334).
    const int margin = unicode ? 8 : 16;
    TRect r{Rect.Left, Rect.Top, Rect.Left + FTextWidth + margin, Rect.Top + FTextHeight + 4};

    // Kept on the monitor nearest the hint's corner, 2 pixels inside its edges.
    const QPoint corner(r.Left, r.Top);
    // screenAt gives null for a corner outside every screen; the loop then takes the screen with
    // the smallest dx + dy, where each distance is 0 inside the geometry.
    QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen) {
        int best = -1;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            const int dx = std::max({g.left() - corner.x(), 0, corner.x() - g.right()});
            const int dy = std::max({g.top() - corner.y(), 0, corner.y() - g.bottom()});
            if (best < 0 || dx + dy < best) {
                best = dx + dy;
                screen = s;
            }
        }
    }
    if (screen) {
        const QRect g = screen->geometry();
        // QRect::right() is left + width - 1, so the exclusive edges are computed here instead. On
        // a screen 1920 wide at x 0, r.Right 1950 gives a shift of 1950 - 1918 = 32.
        const int right = g.left() + g.width(), bottom = g.top() + g.height();
        if (r.Right > right) {
            const int shift = r.Right - (right - 2);
            r.Left -= shift;
            r.Right -= shift;
        }
        if (r.Bottom > bottom) {
            const int shift = r.Bottom - (bottom - 2);
            r.Top -= shift;
            r.Bottom -= shift;
        }
    }
    SetBoundsRect(r);
    ShowAtBounds();
    // Invalidate makes Paint run with the FTextHeight and FWideCaption that were just stored.
    Invalidate();
}

void THTMLHintWindow::Paint()
{
    TCanvas& c = *Canvas();
    const TRect client = ClientRect();
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(client);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(cl3DLight);
    c.MoveTo(client.Left, client.Bottom - 1);
    c.LineTo(client.Left, client.Top);
    c.LineTo(client.Right - 1, client.Top);
    c.Pen()->SetColor(cl3DDkShadow);
    c.LineTo(client.Right - 1, client.Bottom - 1);
    c.LineTo(client.Left, client.Bottom - 1);

    // The text is centred vertically and inset 4 pixels on each side, with 8 pixels of extra
    // height below.
    const int top = client.Top + (client.Height() - FTextHeight) / 2;
    TRect text = Rect(client.Left + 4, top, client.Right - 4, top + FTextHeight + 8);
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    const bool unicode = !FWideCaption.isEmpty();
    PrepareCanvasFont(unicode);
    if (unicode) {
        DrawText(c, FWideCaption, text, DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    THTMLDrawResult result;
    // Caption holds the raw hint that ActivateHint set, markup included.
    DrawHTMLText(c, Caption(), text, HintParams(FImages, FPictures, false), result);
}

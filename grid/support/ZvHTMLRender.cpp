/*
 * Lays out and draws a small HTML-like markup inside a rectangle of a canvas, and reports what
 * lies under a given point. DrawHTMLText builds a TRenderer whose Run cuts the entity-rewritten
 * text into lines. Each line is first laid out by a measuring pass, which decides where the line
 * ends and how tall it is. The same span is then laid out again by a drawing or hit-testing pass,
 * which places text, pictures and controls at the measured position. Each pass carries its own
 * TFlowState of font, colours, link and list state from line to line, and the canvas font, pen and
 * brush are put back at the end. ClassifyHTMLAnchor and FollowHTMLAnchor send a link's target to a
 * web address or a grid cell and refuse anything else.
 */
#include "grid/support/ZvHTMLRender.h"

#include "grid/support/ZvHTMLUtil.h"
#include "grid/support/ZvPictureContainer.h"
#include "grid/support/ZvStyles.h"
#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/ImgList.h"
#include "platform/Seams.h"
#include "platform/Themes.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Sizes and positions read from markup are kept to a range that no
// arithmetic on them can overflow.
constexpr int MaxMarkupNumber = 100000;
// Rewriting rounds of the entities; nested entities beyond this stay as written.
constexpr int MaxEntityRounds = 16;

// Upper-cases letter by letter, so positions in the result are positions in the source.
String UpperSameLength(const String& text)
{
    String out = text;
    // Each character is replaced in place and never expanded, so Attr can cut from the source text
    // the span it found in this upper-case copy.
    for (QChar& c : out) {
        const QChar u = c.toUpper();
        if (u.unicode() != 0) c = u;
    }
    return out;
}

// Leading digits (after an optional sign) as a number in range; 0 without digits.
int LeadingNumber(const String& text)
{
    // Reads spaces, one sign, then ASCII digits only. "  -42px" gives -42, and "9999999" gives
    // 100000 because the value stops growing at MaxMarkupNumber.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long value = 0;
    // Clamping at every step keeps value * 10 far inside the range of long long.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), MaxMarkupNumber);
    return int(negative ? -value : value);
}

// The quoted value after `name`="..." in `upper`, read from `source` so that the
// case is kept. Unquoted values read as empty.
bool AttrSpan(const String& upper, const String& name, qsizetype& start, qsizetype& length, qsizetype from = 0)
{
    // Only the first occurrence of name from `from` on is tried. If it is not followed by optional
    // spaces, "=", optional spaces and a quote, the attribute counts as absent even when a later
    // occurrence would match. Because name is matched as a bare substring, callers put a space
    // before it where a longer name could contain it.
    const qsizetype at = upper.indexOf(name, from);
    if (at < 0) return false;
    qsizetype i = at + name.size();
    while (i < upper.size() && upper[i] == u' ') ++i;
    if (i >= upper.size() || upper[i] != u'=') return false;
    ++i;
    while (i < upper.size() && upper[i] == u' ') ++i;
    if (i >= upper.size() || upper[i] != u'"') return false;
    // The value runs to the next quote; an unclosed quote means no value at all.
    const qsizetype close = upper.indexOf(u'"', i + 1);
    if (close < 0) return false;
    // start and length are written only on success.
    start = i + 1;
    length = close - start;
    return true;
}

String Attr(const String& source, const String& upper, const String& name, qsizetype from = 0)
{
    qsizetype start = 0, length = 0;
    // The span found in `upper` is cut from `source`. This holds only because both have the same
    // length and positions, as UpperSameLength keeps them.
    return AttrSpan(upper, name, start, length, from) ? source.mid(start, length) : String();
}

bool HasAttr(const String& upper, const String& name)
{
    // A present name with an unquoted value counts as absent here, just as in Attr.
    qsizetype start = 0, length = 0;
    return AttrSpan(upper, name, start, length);
}

TColor MarkupColor(const String& value)
{
    if (value.startsWith(u'#')) return ColorFromHTMLHex(value);
    return ColorFromHTMLName(value.toLower());
}

int FontSizeFromMarkup(int size)
{
    static constexpr int points[] = {8, 10, 12, 14, 16};
    // Sizes 1 to 5 are the markup's steps and map to 8, 10, 12, 14 and 16 points, so SIZE="3"
    // gives 12. Any other value, 20 for instance, is taken as points unchanged.
    return size >= 1 && size <= 5 ? points[size - 1] : size;
}

String RewriteEntities(String text)
{
    static const std::pair<const char16_t*, const char16_t*> rules[] = {
        {u"&amp;", u"&&"},  {u"&quot;", u"\""}, {u"&sect;", u"\u00A7"}, {u"&permil;", u"\u2030"},
        {u"&reg;", u"\u00AE"}, {u"&copy;", u"\u00A9"}, {u"&para;", u"\u00B6"}, {u"&trade;", u"\u2122"},
        {u"&euro;", u"\u20AC"}};
    // Every rule is applied once per round, and rounds repeat until a round changes nothing or
    // MaxEntityRounds is reached. Each nested "&amp;" level takes one more round: "&amp;amp;"
    // becomes "&&amp;" in round one and "&&&;" in round two.
    for (int round = 0; round < MaxEntityRounds; ++round) {
        const String before = text;
        for (const auto& [from, to] : rules)
            text.replace(QString::fromUtf16(from), QString::fromUtf16(to), Qt::CaseInsensitive);
        if (text == before) break;
    }
    // "&nbsp;", "&lt;" and "&gt;" are left as written here and decoded only per piece, after the
    // text has been cut at its real "<" characters.
    return LineBreaksToBRTags(UnwrapHashTags(text));
}

String PieceEntities(String piece)
{
    // Applied only to text pieces already cut at a real "<", so a decoded "<" or ">" shows as text
    // and never starts or ends a tag.
    piece.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    piece.replace(QStringLiteral("&lt;"), QStringLiteral("<"), Qt::CaseInsensitive);
    piece.replace(QStringLiteral("&gt;"), QStringLiteral(">"), Qt::CaseInsensitive);
    return piece;
}

// Measure decides where a line ends and how tall it is. Draw paints the measured line. Hit walks
// the line the same way without painting, to find the links and controls under the point.
enum class TPass { Measure, Draw, Hit };
enum class TParaAlign { Left, Right, Center };
// Consumed: the tag is taken and the line goes on. LineBreak: the tag is taken and ends the line.
// Full: the tag does not fit, is left unread and starts the next line.
enum class TTagResult { Consumed, LineBreak, Full };

// The font's parts that tags change, saved and applied as one, so that each pass can put its own
// font on the shared canvas.
struct TFontState {
    String Name;
    int Height = 0;
    TFontStyles Style;
    TColor Color = clBlack;
    int Orientation = 0;
};

TFontState ReadFont(const TFont& f) { return {f.Name(), f.Height(), f.Style(), f.Color(), f.Orientation()}; }

void ApplyFont(TFont& f, const TFontState& s)
{
    f.SetName(s.Name);
    f.SetHeight(s.Height);
    f.SetStyle(s.Style);
    f.SetColor(s.Color);
    f.SetOrientation(s.Orientation);
}

// What carries from one line to the next; each pass keeps its own copy.
struct TFlowState {
    TFontState Font;
    TColor Background = clNone;   // clNone: text is drawn transparently
    // Flags set by an opening tag and cleared by its closing one. Error underlines text with a red
    // wave; Hidden skips text without giving it width.
    bool InLink = false, Shadow = false, Sub = false, Sup = false, Hidden = false, Error = false;
    bool ParaBackground = false, Blink = false;
    // Depth of nested lists, raised by <UL> and lowered by </UL>; it sets a list item's indent and
    // its bullet.
    int ListLevel = 0;
    String Href, Title;
    // 1-based number of the anchor last opened, compared with P.FocusLink and P.HoverLink.
    int LinkNumber = 0;
    TColor LinkSavedBackground = clNone, LinkSavedColor = clNone;
    TColor FontSavedBackground = clNone;   // shared by FONT and BODY
    TColor HiSavedBackground = clNone, HiSavedColor = clNone;
    TColor ParaSavedBackground = clNone;
    // Anchors opened so far in this pass; after the measuring pass it is the text's link count.
    int AnchorCount = 0;
    // Every IMG tag is counted in order, found or not, so the same picture has the same number in
    // every pass.
    int PictureCount = 0;
    // Set by <P> and kept until another <P> changes them; </P> leaves them as they are.
    TParaAlign Align = TParaAlign::Left;
    int Indent = 0;
    TRotatedFontState Rotation;
    // The link under the point, waiting for its closing tag to complete its box.
    bool LinkHit = false;
    // Offsets into the line, as x is, so that they mirror with it.
    int LinkStartX = 0, LinkStartTop = 0, LinkStartLine = 0;
    // Open while the link numbered P.FocusLink runs; its dotted frame starts at FocusStartX on the
    // current line.
    bool FocusOpen = false;
    int FocusStartX = 0;
};

// One laid-out line. The measuring pass fills its heights and offsets, and the second pass works
// on a copy of the result.
struct TLine {
    int Index = 0;
    int Top = 0;
    int Left = 0;         // canvas x of the line's left edge after alignment
    int Height = 0;
    // Room above and below the text for SUP and SUB pieces: a quarter of the tallest such piece's
    // height.
    int SupSpace = 0, SubSpace = 0;
    int AlignOffset = 0;  // raise of text by a picture's ALIGN
    int H0 = 0;           // height of "gh" at the line's start
    // Set by the line's first <LI>. A second one in the same line returns Full, so each item
    // starts its own line.
    bool ListSeen = false;
    // Where text and pictures stand; Bottom adds the SUB room below it.
    int TextBottom() const { return Top + SupSpace + Height; }
    int Bottom() const { return Top + SupSpace + Height + SubSpace; }
};

// What an IMG source names. ResolvePicture sets exactly one of an image-list index, a shell icon
// name, or a picture from the container or the cache.
struct TPictureRef {
    int Index = -1;             // image list index
    bool Shell = false, LargeShell = false;
    String ShellName;
    THTMLPicture* Picture = nullptr;
    int Width = 0, Height = 0;  // natural size
    bool Found() const { return Index >= 0 || Shell || Picture; }
};

class TRenderer {
public:
    // Holds references to the canvas, the parameters and the result, so it lives only for one
    // DrawHTMLText call.
    TRenderer(TCanvas& canvas, const TRect& rect, const THTMLDrawParams& p, THTMLDrawResult& r)
        : C(canvas), R(rect), P(p), Out(r)
    {
    }

    bool Run(const String& text);

private:
    int LayoutLine(TPass pass, const String& src, qsizetype& pos, qsizetype end, TFlowState& st, TLine& line,
                   bool& discardRest);
    TTagResult HandleTag(TPass pass, const String& tag, TFlowState& st, TLine& line, int& x);
    // HandleTag's steps: a closing tag, an opening one, and the opening tags with most to read.
    TTagResult ClosingTag(TPass pass, const String& upper, TFlowState& st, TLine& line, int& x);
    TTagResult OpeningTag(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line, int& x);
    void FontTag(const String& tag, const String& upper, TFlowState& st);
    TTagResult ListItem(TPass pass, TFlowState& st, TLine& line, int& x);
    void Paragraph(const String& upper, TFlowState& st);
    TTagResult Anchor(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line, int x);
    void CloseAnchor(TPass pass, TFlowState& st, TLine& line, int x);
    TTagResult Picture(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line, int& x);
    void DrawPicture(const TPictureRef& ref, const TRect& box, bool sized, int w, int h);
    TTagResult Control(TPass pass, const String& tag, TFlowState& st, TLine& line, int& x);
    void DrawControl(const TControlTag& ct, const TRect& box, const TLine& line, int x, int width, int height,
                     bool hot);
    void DrawPiece(const String& piece, const TFlowState& st, const TLine& line, int x);
    void DrawErrorLine(int left, int right, int bottom);
    void Body(TPass pass, const String& source, const String& upper, TFlowState& st);
    TPictureRef ResolvePicture(const String& src, bool allowIndexAndShell);
    int PieceWidth(const String& piece) const;
    int GhHeight() const { return C.TextHeight(QStringLiteral("gh")); }
    bool PointIn(const TRect& r) const
    {
        return HasPoint && P.XPos >= r.Left && P.XPos < r.Right && P.YPos >= r.Top && P.YPos < r.Bottom;
    }
    // Right-to-left reading lays each line out from the rectangle's right edge:
    // a piece x pixels into the line stands x pixels left of that edge.
    bool Mirrored() const { return (Flags & DT_RTLREADING) != 0; }
    int MirrorEdge(const TLine& line) const { return R.Left + R.Right - line.Left; }
    // The canvas span of the line's pixels from xFrom to xTo.
    TRect Span(const TLine& line, int xFrom, int xTo, int top, int bottom) const
    {
        if (!Mirrored()) return Rect(line.Left + xFrom, top, line.Left + xTo, bottom);
        return Rect(MirrorEdge(line) - xTo, top, MirrorEdge(line) - xFrom, bottom);
    }
    // The dotted frame of the focused link from xFrom to xTo, one pixel wider on each side.
    TRect FocusFrame(const TLine& line, int xFrom, int xTo, int height) const
    {
        const int bottom = line.Bottom() - line.AlignOffset;
        TRect f = Span(line, xFrom, xTo, bottom - height, bottom);
        --f.Left;
        ++f.Right;
        return f;
    }
    bool HoverApplies(int anchor) const { return !P.HoverStyle || P.HoverLink == anchor; }
    int LineWidth(const TFlowState& st) const { return std::max(0, R.Right - (R.Left + 1) - st.Indent); }

    TCanvas& C;
    const TRect R;
    const THTMLDrawParams& P;
    THTMLDrawResult& Out;
    // The canvas font on entry; closing tags return to it, and Run puts it back at the end.
    TFontState Base;
    TColor EntryBackground = clNone;
    // Drawing flags fixed by Run for the whole call: single line, bottom-aligned, with an ellipsis
    // when not wrapping, and the right-to-left setting applied.
    unsigned Flags = 0;
    bool HasPoint = false;
    // Set when a link or control is hit in a non-measuring pass; Run returns it.
    bool Hit = false;
    // PictureCount at the last picture or control found under the point.
    int FoundPicture = -1;
    bool Themed = false;
};

int TRenderer::PieceWidth(const String& piece) const
{
    if (piece.isEmpty()) return 0;
    // The piece is measured as one line in a box wider than any piece. The ellipsis flag is
    // dropped so that the width is the whole text's, not a shortened one.
    TRect r = Rect(0, 0, MaxMarkupNumber, 0);
    DrawTextEx(C, piece, r, (Flags & ~DT_END_ELLIPSIS) | DT_CALCRECT);
    return r.Width();
}

bool TRenderer::Run(const String& text)
{
    // Every output is reset first, except ControlID during a hot-spot check: Control compares the
    // ID left by an earlier call to find the same control again.
    Out.StripVal.clear();
    Out.FocusAnchor.clear();
    Out.AnchorTitle.clear();
    Out.ControlValue.clear();
    Out.ControlType.clear();
    if (!P.CheckHotSpot) Out.ControlID.clear();
    Out.XSize = Out.YSize = Out.HyperLinks = 0;
    Out.MouseLink = -1;
    Out.ControlRect = Rect(0, 0, 0, 0);

    Base = ReadFont(*C.Font());
    const TColor penColor = C.Pen()->Color();
    const int penWidth = C.Pen()->Width();
    const TColor brushColor = C.Brush()->Color();
    const TBrushStyle brushStyle = C.Brush()->Style();
    // The brush's colour, also under a clear brush: callers that paint the cell
    // first leave its colour there, and blinking text hides in it.
    EntryBackground = brushColor;
    C.Brush()->SetStyle(TBrushStyle::bsClear);
    Themed = HTMLEngineIsXP() && ZvXPVS::ThemeActive();
    // Any negative coordinate means there is no point, and so does (0, 0).
    HasPoint = (P.XPos >= 0 && P.YPos >= 0) && (P.XPos != 0 || P.YPos != 0);

    Flags = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING;
    if (!P.WordWrap) Flags |= DT_END_ELLIPSIS;
    Flags = BiDiDrawFlags(Flags, P.RightToLeft);

    // Entities are rewritten once for the whole text, and every position below is a position in
    // this rewritten text.
    const String src = RewriteEntities(text);
    TFlowState measure, draw;
    measure.Font = draw.Font = Base;
    // A measuring call with a point still finds what lies under it.
    const bool secondPass = !P.MeasureOnly || HasPoint;
    // The second pass paints only in a normal draw. A hot-spot check, or a measuring call with a
    // point, walks the lines without painting.
    const TPass second = P.CheckHotSpot || P.MeasureOnly ? TPass::Hit : TPass::Draw;
    qsizetype pos = 0;
    int top = R.Top;
    int lineIndex = 0;
    // Each line is measured with the measuring state, then laid out again over the same span with
    // the drawing state, so each pass meets every tag in it exactly once.
    while (pos < src.size()) {
        TLine line;
        line.Index = lineIndex++;
        line.Top = top;
        // The canvas font belongs to the pass in progress: the measuring font is applied here and
        // read back after the line, and the drawing font likewise below.
        ApplyFont(*C.Font(), measure.Font);
        line.H0 = GhHeight();
        line.Height = line.H0;
        const qsizetype lineStart = pos;
        bool discard = false;
        const int width = LayoutLine(TPass::Measure, src, pos, src.size(), measure, line, discard);
        // For example, a "<" with no ">" after it skips to the end of the text, while a text
        // character is skipped on its own.
        if (pos == lineStart && !discard) {
            // Nothing fitted and nothing ended the line: take one token so the layout moves on.
            const qsizetype gt = src[pos] == u'<' ? src.indexOf(u'>', pos) : pos;
            pos = gt < 0 ? src.size() : gt + 1;
        }
        const qsizetype lineEnd = pos;
        // After a discard the measuring loop ends, but the drawing pass still covers the span up
        // to lineEnd.
        if (discard) pos = src.size();
        measure.Font = ReadFont(*C.Font());

        // With R.Left 0, R.Right 101 and a measured width of 40, right alignment gives Left 61 and
        // centring gives 1 + 60 / 2 = 31. Text wider than the box stays at the left edge. The
        // alignment and indent in force after the line are used, so a <P> inside the line aligns
        // that line too.
        const int boxLeft = R.Left + 1;
        line.Left = boxLeft;
        if (measure.Align == TParaAlign::Right) {
            if (R.Right - width > boxLeft) line.Left = R.Right - width;
        } else if (measure.Align == TParaAlign::Center) {
            const int free = R.Right - boxLeft - width;
            if (free > 0) line.Left = boxLeft + free / 2;
        }
        line.Left += measure.Indent;
        // Widths exclude the indent and a trailing space.
        Out.XSize = std::max(Out.XSize, width);

        if (secondPass) {
            ApplyFont(*C.Font(), draw.Font);
            qsizetype drawPos = lineStart;
            bool ignored = false;
            TLine drawLine = line;
            // The measuring pass has met this line's list item already; the
            // drawing pass must meet it afresh or it ends the line before it.
            drawLine.ListSeen = false;
            LayoutLine(second, src, drawPos, lineEnd, draw, drawLine, ignored);
            draw.Font = ReadFont(*C.Font());
        }
        const int advance = line.Height + line.SupSpace + line.SubSpace;
        top += advance;
        Out.YSize += advance;
        // Drawing stops once a line as tall as this one's start would end below R. A measuring
        // call goes on and measures the whole text.
        if (!P.MeasureOnly && line.H0 + top > R.Bottom) break;
    }
    Out.HyperLinks = measure.AnchorCount;
    // A link still open when the text ends has no closing tag to report it, so its number is taken
    // here.
    if (draw.LinkHit && Out.MouseLink < 0) Out.MouseLink = draw.LinkNumber;

    ApplyFont(*C.Font(), Base);
    // Empty text still reports the height of one line.
    if (Out.YSize == 0) Out.YSize = GhHeight();
    C.Pen()->SetColor(penColor);
    C.Pen()->SetWidth(penWidth);
    C.Brush()->SetColor(brushColor);
    C.Brush()->SetStyle(brushStyle);
    return !P.MeasureOnly && Hit;
}

int TRenderer::LayoutLine(TPass pass, const String& src, qsizetype& pos, qsizetype end, TFlowState& st,
                          TLine& line, bool& discardRest)
{
    const bool drawing = pass == TPass::Draw;
    // The width is fixed at the line's start, from the indent then in force.
    const int lineWidth = LineWidth(st);
    int x = 0;
    int trailing = 0;
    bool placedEndsInSpace = false;
    // The measuring pass finds the picture offset afresh; the other passes keep the value it
    // measured.
    line.AlignOffset = pass == TPass::Measure ? 0 : line.AlignOffset;
    int alignOffset = 0;   // text drawn after a picture's ALIGN is raised
    // A paragraph background fills the full width of R for the line's starting height before
    // anything is drawn on it.
    if (drawing && st.ParaBackground && st.Background != clNone) {
        C.Brush()->SetStyle(TBrushStyle::bsSolid);
        C.Brush()->SetColor(st.Background);
        C.FillRect(Rect(R.Left, line.Top, R.Right, line.Top + line.H0));
        C.Brush()->SetStyle(TBrushStyle::bsClear);
    }
    bool ended = false;
    while (pos < end && !ended) {
        if (src[pos] != u'<') {
            // A text piece runs to the next "<" or the span's end. With word wrap it stops after
            // the next space, so "ab cd<B>" gives the pieces "ab " and "cd".
            qsizetype n = src.indexOf(u'<', pos);
            if (n < 0 || n > end) n = end;
            n -= pos;
            if (P.WordWrap) {
                const qsizetype space = src.indexOf(u' ', pos);
                if (space >= 0 && space - pos < n) n = space - pos + 1;
            }
            const String piece = PieceEntities(src.mid(pos, n));
            // Heights and StripVal are taken only in the measuring pass, so the plain text is
            // collected once. Hidden text counts for height and StripVal, but takes no width.
            if (!piece.isEmpty()) {
                const int th = C.TextHeight(piece);
                if (pass == TPass::Measure) {
                    line.Height = std::max(line.Height, th);
                    if (st.Sup) line.SupSpace = std::max(line.SupSpace, th / 4);
                    if (st.Sub) line.SubSpace = std::max(line.SubSpace, th / 4);
                    Out.StripVal += piece;
                }
                if (st.Hidden) {
                    pos += n;
                    continue;
                }
            }
            const int w = PieceWidth(piece);
            // A piece fits while x + w stays under the line width, or whenever the last placed
            // piece did not end in a space. At a line's start, or after a tag inside a word, the
            // piece stays with what stands before it. With width 100, once "hello " has brought x
            // to 90, a 40-pixel "world " makes 130, which ends the line under word wrap.
            if (pass == TPass::Measure) {
                // A word wider than the line goes to a line of its own rather than
                // after text already placed.
                const bool fits = x + w < lineWidth || !placedEndsInSpace;
                if (fits) {
                    x += w;
                    pos += n;
                    placedEndsInSpace = piece.endsWith(u' ');
                    // The trailing space's width is taken off the returned width, so alignment
                    // ignores it.
                    trailing = placedEndsInSpace ? PieceWidth(QStringLiteral(" ")) : 0;
                } else if (!P.WordWrap) {
                    // The ellipsis stands for everything after this piece.
                    x += w;
                    pos += n;
                    discardRest = true;
                    ended = true;
                } else {
                    ended = true;
                }
                continue;
            }
            // In these passes text is raised by the picture offset only after the line's first
            // tag, because alignOffset takes the measured value at that point.
            TLine shifted = line;
            shifted.AlignOffset = alignOffset;
            if (drawing) DrawPiece(piece, st, shifted, x);
            const int before = x;
            x += w;
            pos += n;
            // Each piece of link text tests the point; the hover box is reported once the closing
            // tag gives the link's full extent.
            if (st.InLink && PointIn(Span(line, before, x, line.Top, line.Bottom()))) {
                Out.AnchorVal = st.Href;
                Out.AnchorTitle = st.Title;
                st.LinkHit = true;
                const int bandBottom = line.Bottom() - line.AlignOffset;
                // A hot-spot check counts only a point in the line's lowest H0 pixels, above any
                // SUB room and picture offset.
                if (P.CheckHotSpot && P.YPos >= bandBottom - line.H0 && P.YPos < bandBottom) Hit = true;
            }
            // LinkNumber is 1-based and P.FocusLink is 0-based.
            if (st.InLink && st.LinkNumber - 1 == P.FocusLink) Out.FocusAnchor = st.Href;
            continue;
        }
        // A "<" with at most one character after it before the span's end cannot hold a tag, and
        // is skipped alone.
        if (end - pos <= 2) {
            ++pos;   // a lone "<" at the very end shows nothing
            continue;
        }
        const qsizetype gt = src.indexOf(u'>', pos);
        // A tag still open at the span's end ends the layout; in the measuring pass the rest of
        // the text is then discarded.
        if (gt < 0 || gt >= end) {
            pos = end;
            discardRest = true;
            break;
        }
        const String tag = src.mid(pos, gt - pos + 1);
        const TTagResult result = HandleTag(pass, tag, st, line, x);
        // Full leaves pos on the "<", so the tag is read again at the start of the next line.
        if (result == TTagResult::Full) break;
        pos = gt + 1;
        if (pass != TPass::Measure) alignOffset = line.AlignOffset;
        if (result == TTagResult::LineBreak) ended = true;
    }
    if (drawing && st.FocusOpen) {
        // A focused link running on: its frame is drawn to here and restarts on the next line.
        C.DrawFocusRect(FocusFrame(line, st.FocusStartX, x, line.H0));
        st.FocusStartX = 0;
    }
    return x - trailing;
}

void TRenderer::DrawPiece(const String& piece, const TFlowState& st, const TLine& line, int x)
{
    if (piece.isEmpty()) return;
    // SUP pieces stand SupSpace higher than the line's text bottom, and SUB pieces stand SubSpace
    // lower.
    int bottom = line.TextBottom() - line.AlignOffset;
    if (st.Sup) bottom -= line.SupSpace;
    else if (st.Sub) bottom += line.SubSpace;
    // The drawing flags put the piece at the box's start: its left edge, or
    // under right-to-left reading its right edge.
    TRect box = Mirrored() ? Rect(R.Left, line.Top, MirrorEdge(line) - x, bottom)
                           : Rect(line.Left + x, line.Top, R.Right, bottom);
    // Nothing is drawn once x lies past the box's far edge.
    if (box.Right <= box.Left) return;
    const TColor color = C.Font()->Color();
    if (st.Blink && !P.BlinkOn) {
        const TColor hidden = EntryBackground != clNone ? EntryBackground : st.Background;
        if (hidden == clNone) return;   // nothing to hide in: the off phase shows nothing
        C.Font()->SetColor(hidden);
    }
    // The shadow is the same text in ShadowColor, moved right and down by ShadowOffset and drawn
    // first, so the text covers it.
    if (st.Shadow) {
        const TColor keep = C.Font()->Color();
        C.Font()->SetColor(P.ShadowColor);
        C.Brush()->SetStyle(TBrushStyle::bsClear);
        TRect shadow = box;
        shadow.Left += P.ShadowOffset;
        shadow.Right += P.ShadowOffset;
        shadow.Top += P.ShadowOffset;
        shadow.Bottom += P.ShadowOffset;
        DrawTextEx(C, piece, shadow, Flags);
        C.Font()->SetColor(keep);
    }
    if (st.Background != clNone) {
        C.Brush()->SetStyle(TBrushStyle::bsSolid);
        C.Brush()->SetColor(st.Background);
    } else {
        C.Brush()->SetStyle(TBrushStyle::bsClear);
    }
    if (C.Font()->Orientation() != 0) {
        // Turned text rises from where the piece starts on the line's bottom;
        // the text drawing itself lays glyphs out level only.
        const int start = Mirrored() ? box.Right - PieceWidth(piece) : box.Left;
        C.TextOut(start, bottom, piece);
    } else {
        DrawTextEx(C, piece, box, Flags);
    }
    // Brush style and font colour are put back, so a blink colour does not carry into the next
    // piece.
    C.Brush()->SetStyle(TBrushStyle::bsClear);
    C.Font()->SetColor(color);
    // The wavy line spans the piece's width, cut at R's edges.
    if (st.Error) {
        const int w = PieceWidth(piece);
        if (Mirrored()) DrawErrorLine(std::max(box.Right - w, R.Left), box.Right, bottom);
        else DrawErrorLine(box.Left, std::min(box.Left + w, R.Right), bottom);
    }
}

void TRenderer::DrawErrorLine(int left, int right, int bottom)
{
    const TColor keep = C.Pen()->Color();
    const int keepWidth = C.Pen()->Width();
    C.Pen()->SetColor(clRed);
    C.Pen()->SetWidth(1);
    // x starts on an even pixel and the wave's phase comes from x mod 4, so pieces drawn side by
    // side continue the same wave. For example, left 7 starts at 6 above the bottom and reaches
    // below it at 8.
    int x = left - (left & 1);
    bool below = x % 4 == 0;
    C.MoveTo(x, below ? bottom + 1 : bottom - 1);
    while (x < right) {
        x += 2;
        below = !below;
        C.LineTo(x, below ? bottom + 1 : bottom - 1);
    }
    C.Pen()->SetColor(keep);
    C.Pen()->SetWidth(keepWidth);
}

void SetFontStyle(TFont& font, TFontStyle s, bool on)
{
    TFontStyles styles = font.Style();
    if (on) styles.Include(s);
    else styles.Exclude(s);
    font.SetStyle(styles);
}

TTagResult TRenderer::HandleTag(TPass pass, const String& tag, TFlowState& st, TLine& line, int& x)
{
    // The tag is upper-cased without changing its length, so attribute values can be cut from
    // `tag` at positions found in `upper`.
    const String upper = UpperSameLength(tag);
    if (upper.size() > 1 && upper[1] == u'/') return ClosingTag(pass, upper, st, line, x);
    return OpeningTag(pass, tag, upper, st, line, x);
}

// A closing tag gives back what its opening tag changed.
TTagResult TRenderer::ClosingTag(TPass pass, const String& upper, TFlowState& st, TLine& line, int& x)
{
    TFont& font = *C.Font();
    auto setStyle = [&](TFontStyle s, bool on) { SetFontStyle(font, s, on); };
    auto at = [&](qsizetype i) { return i < upper.size() ? upper[i] : QChar(); };
    // "</>" and anything shorter are ignored.
    if (upper.size() < 4) return TTagResult::Consumed;
    // Only the letters after "</" choose the action: "</B>" ends bold, while any longer "</B..."
    // ends blinking and puts back the base colour.
    switch (at(2).unicode()) {
    case u'A': CloseAnchor(pass, st, line, x); break;
    case u'B':
        if (at(3) == u'>') {
            setStyle(TFontStyle::fsBold, false);
        } else {
            st.Blink = false;
            font.SetColor(Base.Color);
        }
        break;
    case u'E': st.Error = false; break;
    // Face and height return to the base font, not to those of an enclosing FONT. In a selected
    // cell, colour and background stay as they are.
    case u'F':
        font.SetName(Base.Name);
        font.SetHeight(Base.Height);
        if (!P.Selected) {
            font.SetColor(Base.Color);
            st.Background = st.FontSavedBackground;
        }
        break;
    case u'H':
        st.Background = st.HiSavedBackground;
        font.SetColor(st.HiSavedColor != clNone ? st.HiSavedColor : Base.Color);
        break;
    case u'I': setStyle(TFontStyle::fsItalic, false); break;
    // "</L..." closing tags, such as </LI>, end the line.
    case u'L': return TTagResult::LineBreak;
    case u'P':
        st.Background = st.ParaSavedBackground;
        st.ParaBackground = false;
        return TTagResult::LineBreak;
    case u'R': RestoreRotatedFont(C, st.Rotation); break;
    case u'S':
        // </SUB> and </SUP> both clear sub and sup, "</SH..." ends the shadow, and any other
        // "</S..." ends strike-out.
        if (at(3) == u'U') st.Sub = st.Sup = false;
        else if (at(3) == u'H') st.Shadow = false;
        else setStyle(TFontStyle::fsStrikeOut, false);
        break;
    case u'U':
        // "</U>" ends underline, as does any "</U..." outside a list; inside a list, such a tag
        // closes one level instead.
        if (at(3) == u'>' || st.ListLevel == 0) setStyle(TFontStyle::fsUnderline, false);
        else --st.ListLevel;
        break;
    case u'Z': st.Hidden = false; break;
    default: break;
    }
    return TTagResult::Consumed;
}

TTagResult TRenderer::OpeningTag(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line,
                                 int& x)
{
    const bool drawing = pass == TPass::Draw;
    TFont& font = *C.Font();
    auto setStyle = [&](TFontStyle s, bool on) { SetFontStyle(font, s, on); };
    auto at = [&](qsizetype i) { return i < upper.size() ? upper[i] : QChar(); };

    // The second letter chooses the tag, then a third where several start alike. A tag that
    // matches nothing is consumed and has no effect.
    switch (at(1).unicode()) {
    case u'A': return Anchor(pass, tag, upper, st, line, x);
    case u'B':
        if (at(2) == u'>') {
            setStyle(TFontStyle::fsBold, true);
        } else if (at(2) == u'R') {
            // A line break also goes into the plain text, once, from the measuring pass.
            if (pass == TPass::Measure) Out.StripVal += u'\r';
            return TTagResult::LineBreak;
        } else if (at(2) == u'L') {
            st.Blink = true;
        } else if (at(2) == u'O') {
            Body(pass, tag, upper, st);
        }
        break;
    case u'C': return Control(pass, tag, st, line, x);
    case u'E': st.Error = true; break;
    case u'F': FontTag(tag, upper, st); break;
    case u'H':
        if (at(2) == u'I') {
            st.HiSavedBackground = st.Background;
            st.HiSavedColor = font.Color();
            st.Background = HTMLHighlightBackground();
            font.SetColor(HTMLHighlightTextColor());
        } else if (at(2) == u'R') {
            // The rule lies one pixel under the current line and runs across R's width; the tag
            // also ends the line.
            if (drawing) {
                const TColor keep = C.Pen()->Color();
                C.Pen()->SetColor(clBlack);
                C.MoveTo(R.Left, line.Bottom() + 1);
                C.LineTo(R.Right, line.Bottom() + 1);
                C.Pen()->SetColor(keep);
            }
            return TTagResult::LineBreak;
        }
        break;
    case u'I':
        if (at(2) == u'>') {
            setStyle(TFontStyle::fsItalic, true);
        } else if (at(2) == u'N') {
            // With X="n", x moves forward to n like a tab stop: x = 30 and X="80" give 80, while
            // X="20" leaves 30. The search begins after "<IN", so the tag's own letters are not
            // matched.
            const int to = std::clamp(LeadingNumber(Attr(upper, upper, QStringLiteral("X"), 3)), 0, MaxMarkupNumber);
            x = std::max(x, to);
        } else if (at(2) == u'M') {
            return Picture(pass, tag, upper, st, line, x);
        }
        break;
    // Every tag beginning with "<L" is a list item.
    case u'L': return ListItem(pass, st, line, x);
    case u'P': Paragraph(upper, st); break;
    case u'R': {
        const qsizetype a = upper.indexOf(u'A', 2);
        if (a >= 0) {
            // The angle is the first quoted value after that letter, so both
            // <R A="90"> and <ROTATE A="90"> turn the text.
            const qsizetype open = upper.indexOf(u'"', a + 1);
            const qsizetype close = open < 0 ? -1 : upper.indexOf(u'"', open + 1);
            // A missing or unclosed quote gives angle 0.
            const int angle = close < 0 ? 0 : LeadingNumber(upper.mid(open + 1, close - open - 1));
            // The returned state is kept so that a closing "</R..." can restore the font.
            st.Rotation = SelectRotatedFont(C, angle % 360);
        }
        break;
    }
    case u'S':
        if (at(2) == u'>') setStyle(TFontStyle::fsStrikeOut, true);
        else if (at(2) == u'H') st.Shadow = true;
        else if (upper.startsWith(QStringLiteral("<SUB>"))) st.Sub = true;
        else if (upper.startsWith(QStringLiteral("<SUP>"))) st.Sup = true;
        break;
    case u'U':
        if (at(2) == u'>') {
            setStyle(TFontStyle::fsUnderline, true);
            break;
        }
        // Any other "<U..." opens a list level and ends the line, so the list starts on a fresh
        // line.
        st.ListLevel = std::min(st.ListLevel + 1, MaxMarkupNumber);
        return TTagResult::LineBreak;
    case u'Z': st.Hidden = true; break;
    default: break;
    }
    return TTagResult::Consumed;
}

// <FONT>: face, colours (not in a selected cell) and size; </FONT> gives the background back.
void TRenderer::FontTag(const String& tag, const String& upper, TFlowState& st)
{
    TFont& font = *C.Font();
    // Both copies drop "<FONT", which is 5 characters, so their positions still match.
    const String attrs = upper.mid(5), source = tag.mid(5);
    // The background before this tag, which </FONT> puts back; BODY also writes to it.
    st.FontSavedBackground = st.Background;
    // The face is cut from the original tag, so it keeps its case.
    if (HasAttr(attrs, QStringLiteral("FACE"))) font.SetName(Attr(source, attrs, QStringLiteral("FACE")));
    if (!P.Selected) {
        // " COLOR" keeps its leading space, so a BGCOLOR attribute is not read as the text colour.
        if (HasAttr(attrs, QStringLiteral(" COLOR")))
            font.SetColor(MarkupColor(Attr(attrs, attrs, QStringLiteral(" COLOR"))));
        if (HasAttr(attrs, QStringLiteral("BGCOLOR")))
            st.Background = MarkupColor(Attr(attrs, attrs, QStringLiteral("BGCOLOR")));
    }
    // SIZE may be quoted or not: SIZE=3 and SIZE="3" both give 12 points. Sizes above 1000 are cut
    // to 1000, and 0 or less leaves the size alone.
    if (const qsizetype s = attrs.indexOf(QStringLiteral("SIZE")); s >= 0) {
        const qsizetype eq = attrs.indexOf(u'=', s);
        if (eq >= 0) {
            String digits = attrs.mid(eq + 1).trimmed();
            if (digits.startsWith(u'"')) digits.remove(0, 1);
            const int size = FontSizeFromMarkup(LeadingNumber(digits));
            if (size > 0) font.SetSize(std::min(size, 1000));
        }
    }
}

// <LI>: the item's bullet, indented by the list level; one item a line.
TTagResult TRenderer::ListItem(TPass pass, TFlowState& st, TLine& line, int& x)
{
    const bool drawing = pass == TPass::Draw;
    if (line.ListSeen) return TTagResult::Full;
    line.ListSeen = true;
    // Items are indented 12 pixels per list level, and the 12-pixel bullet comes after that. At
    // level 1 the bullet spans 12 to 24 and the text starts at 24.
    x += 12 * std::min(st.ListLevel, 1000);
    if (drawing) {
        // Odd levels show a bullet; even levels, and an item outside any list, show an "o".
        const String bullet = st.ListLevel % 2 == 1 ? QStringLiteral("\u2022") : QStringLiteral("o");
        TRect box = Span(line, x, x + 12, line.Top, line.TextBottom());
        C.Brush()->SetStyle(TBrushStyle::bsClear);
        // Under right-to-left reading, the bullet goes to the mirrored box's right edge.
        DrawTextEx(C, bullet, box, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX | (Mirrored() ? DT_RIGHT : 0));
    }
    x += 12;
    return TTagResult::Consumed;
}

// <P>: the paragraph's alignment, indent and background.
void TRenderer::Paragraph(const String& upper, TFlowState& st)
{
    // The checks run in order, so a value containing several alignments takes the last of RIGHT,
    // LEFT and CENTER. A <P> without ALIGN keeps the alignment already in force.
    const String align = Attr(upper, upper, QStringLiteral("ALIGN"));
    if (align.contains(QStringLiteral("RIGHT"))) st.Align = TParaAlign::Right;
    if (align.contains(QStringLiteral("LEFT"))) st.Align = TParaAlign::Left;
    if (align.contains(QStringLiteral("CENTER"))) st.Align = TParaAlign::Center;
    // The indent narrows the width of later lines and shifts their left edge; negative values
    // become 0.
    if (HasAttr(upper, QStringLiteral("INDENT")))
        st.Indent = std::clamp(LeadingNumber(Attr(upper, upper, QStringLiteral("INDENT"))), 0, MaxMarkupNumber);
    st.ParaSavedBackground = st.Background;
    if (HasAttr(upper, QStringLiteral("BGCOLOR"))) {
        st.Background = MarkupColor(Attr(upper, upper, QStringLiteral("BGCOLOR")));
        st.ParaBackground = true;
    }
}

TTagResult TRenderer::Anchor(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line, int x)
{
    const bool drawing = pass == TPass::Draw;
    TFont& font = *C.Font();
    // The 0-based anchor number is compared before the count is raised, so P.FocusLink 0 is the
    // text's first link.
    if (st.AnchorCount == P.FocusLink) {
        st.FocusOpen = true;
        st.FocusStartX = x;
    }
    ++st.AnchorCount;
    st.LinkNumber = st.AnchorCount;
    // Every anchor is counted, but only one with HREF is a link for hit tests.
    st.InLink = HasAttr(upper, QStringLiteral("HREF"));
    st.Href = Attr(tag, upper, QStringLiteral("HREF"));
    st.Title = Attr(tag, upper, QStringLiteral("TITLE"));
    st.LinkHit = false;
    // Hover styling applies only in the drawing pass: to every link when P.HoverStyle is off,
    // otherwise only to P.HoverLink. The colours it replaces are saved for CloseAnchor.
    if (HoverApplies(st.AnchorCount) && drawing) {
        TFontStyles styles = font.Style();
        styles.Include(TFontStyle::fsUnderline);
        font.SetStyle(styles);
        if (P.HoverColor != clNone) {
            st.LinkSavedBackground = st.Background;
            st.Background = P.HoverColor;
        }
        if (P.HoverFontColor != clNone) {
            st.LinkSavedColor = font.Color();
            font.SetColor(P.HoverFontColor);
        }
    }
    // URLColor is used unless the cell is selected or a hover font colour already applies to this
    // link.
    const bool hoverFont = P.HoverFontColor != clNone && P.HoverLink == st.AnchorCount && P.HoverStyle;
    if (!P.Selected && !hoverFont) font.SetColor(P.URLColor);
    st.LinkStartX = x;
    st.LinkStartTop = line.Top;
    st.LinkStartLine = line.Index;
    return TTagResult::Consumed;
}

void TRenderer::CloseAnchor(TPass pass, TFlowState& st, TLine& line, int x)
{
    TFont& font = *C.Font();
    // Undoes Anchor's hover styling under the same conditions.
    if (pass == TPass::Draw && HoverApplies(st.LinkNumber)) {
        TFontStyles styles = font.Style();
        styles.Exclude(TFontStyle::fsUnderline);
        font.SetStyle(styles);
        if (P.HoverColor != clNone) st.Background = st.LinkSavedBackground;
        if (P.HoverFontColor != clNone) font.SetColor(st.LinkSavedColor);
    }
    if (!P.Selected) font.SetColor(Base.Color);
    if (pass != TPass::Measure && st.LinkHit) {
        // A link that began on an earlier line reports a box from that line's top downward,
        // starting at x 0 of the closing line; the span uses this line's left edge.
        const int from = st.LinkStartLine == line.Index ? st.LinkStartX : 0;
        Out.HoverRect = Span(line, from, x, st.LinkStartTop, line.Bottom());
        Out.MouseLink = st.LinkNumber;
        st.LinkHit = false;
    }
    if (st.FocusOpen) {
        // The focus frame is as tall as "gh" in the current font.
        if (pass == TPass::Draw) C.DrawFocusRect(FocusFrame(line, st.FocusStartX, x, GhHeight()));
        st.FocusOpen = false;
    }
    st.InLink = false;
}

TPictureRef TRenderer::ResolvePicture(const String& src, bool allowIndexAndShell)
{
    TPictureRef ref;
    const String upper = src.toUpper();
    // "IDX:n" names an image-list entry, and is taken only when n lies within the list's count.
    if (allowIndexAndShell && upper.startsWith(QStringLiteral("IDX:"))) {
        const int index = LeadingNumber(src.mid(4));
        if (P.Images && index >= 0 && index < P.Images->Count()) {
            ref.Index = index;
            ref.Width = P.Images->Width();
            ref.Height = P.Images->Height();
        }
    } else if (allowIndexAndShell && (upper.startsWith(QStringLiteral("SSYS:")) || upper.startsWith(QStringLiteral("LSYS:")))) {
        ref.Shell = true;
        ref.LargeShell = upper.startsWith(u'L');
        ref.ShellName = src.mid(5);
        ref.Width = ref.Height = ref.LargeShell ? 32 : 16;
    } else if (!src.contains(u':')) {
        if (P.Pictures) ref.Picture = P.Pictures->FindPicture(src);
    } else if (src.contains(QStringLiteral("://"))) {
        if (P.PictureCache) {
            ref.Picture = P.PictureCache->FindPicture(src);
            if (!ref.Picture) {
                THTMLPicture* added = P.PictureCache->AddPicture();
                added->SetAsynch(false);
                added->LoadFromURL(src);
                added->SetID(src);
                ref.Picture = P.PictureCache->FindPicture(src);
            }
        }
    }
    if (ref.Picture) {
        // An empty picture counts as not found; otherwise its largest size is the natural size.
        if (ref.Picture->Empty()) {
            ref.Picture = nullptr;
        } else {
            ref.Width = ref.Picture->GetMaxWidth();
            ref.Height = ref.Picture->GetMaxHeight();
        }
    }
    return ref;
}

TTagResult TRenderer::Picture(TPass pass, const String& tag, const String& upper, TFlowState& st, TLine& line, int& x)
{
    const bool drawing = pass == TPass::Draw;
    ++st.PictureCount;
    const String alt = Attr(tag, upper, QStringLiteral("ALT"));
    const TPictureRef ref = ResolvePicture(Attr(tag, upper, QStringLiteral("SRC")), true);
    // A picture that is not found, or has no size, takes no room, but its number is still used.
    if (!ref.Found() || ref.Width <= 0 || ref.Height <= 0) return TTagResult::Consumed;
    const bool hasW = HasAttr(upper, QStringLiteral("WIDTH")), hasH = HasAttr(upper, QStringLiteral("HEIGHT"));
    int w = std::clamp(LeadingNumber(Attr(upper, upper, QStringLiteral("WIDTH"))), 0, MaxMarkupNumber);
    int h = std::clamp(LeadingNumber(Attr(upper, upper, QStringLiteral("HEIGHT"))), 0, MaxMarkupNumber);
    const bool sized = hasW || hasH;
    // When only WIDTH or only HEIGHT is given, the other side keeps the natural aspect: a 64x32
    // picture with WIDTH="32" gets height round(32 * 32 / 64) = 16. When both are given, both are
    // used as written.
    if (hasW && !hasH) h = int(std::lround(double(ref.Height) * w / ref.Width));
    else if (hasH && !hasW) w = int(std::lround(double(ref.Width) * h / ref.Height));
    else if (!sized) {
        w = ref.Width;
        h = ref.Height;
    }
    if (pass == TPass::Measure) {
        const int lineWidth = LineWidth(st);
        // The picture moves to the next line only when something stands before it and the line
        // could hold it alone; a picture wider than the line stays where it is.
        if (x + w > lineWidth && w < lineWidth && x > 0) return TTagResult::Full;
        line.Height = std::max(line.Height, h);
        const String align = Attr(upper, upper, QStringLiteral("ALIGN"));
        // TOP raises the text by the picture's height above the start height, and MIDDLE by half
        // of that; the last picture with ALIGN in a line sets the offset.
        if (align.startsWith(QStringLiteral("TOP"))) line.AlignOffset = line.Height - line.H0;
        else if (align.startsWith(QStringLiteral("MIDDLE"))) line.AlignOffset = (line.Height - line.H0) / 2;
    }
    const TRect box = Span(line, x, x + w, line.TextBottom() - h, line.TextBottom());
    // The point counts for a picture only inside a link.
    const bool under = st.InLink && PointIn(box);
    if (drawing) {
        // A picture under the point inside a link shows its hover picture, laid
        // out in the room the first one takes.
        const bool hover = !alt.isEmpty() && (under || st.PictureCount == FoundPicture);
        const TPictureRef shown = hover ? ResolvePicture(alt, true) : ref;
        if (shown.Found()) DrawPicture(shown, box, sized, w, h);
    }
    // A picture in a link is a hit even without P.CheckHotSpot, unlike link text.
    if (pass != TPass::Measure && under) {
        Out.AnchorVal = st.Href;
        Out.AnchorTitle = st.Title;
        FoundPicture = st.PictureCount;
        st.LinkHit = true;
        Hit = true;
    }
    x += w;
    return TTagResult::Consumed;
}

void TRenderer::DrawPicture(const TPictureRef& ref, const TRect& box, bool sized, int w, int h)
{
    if (ref.Index >= 0) {
        // An unsized picture on screen is drawn from the list as it is. Printing or an explicit
        // size draws its bitmap scaled instead: a 16x16 entry printed with ResFactor 4 covers
        // 64x64, while a sized picture fills its box.
        if (!P.Print && !sized) {
            P.Images->Draw(C, box.Left, box.Top, ref.Index);
        } else {
            TBitmap bitmap;
            P.Images->GetBitmap(ref.Index, &bitmap);
            const double scale = P.Print ? P.ResFactor : 1.0;
            const TRect to = sized ? box
                                   : Rect(box.Left, box.Top, box.Left + int(std::lround(w * scale)),
                                           box.Top + int(std::lround(h * scale)));
            if (QPainter* painter = C.Painter()) painter->drawImage(C.DeviceRect(to).ToQRect(), bitmap.Image());
        }
    } else if (ref.Shell) {
        TSize size;
        DrawShellIcon(C, box.Left, box.Top, ref.ShellName, ref.LargeShell, true, P.Print, P.ResFactor, size);
    } else if (THTMLPicture* picture = ref.Picture) {
        QPainter* painter = C.Painter();
        // On a mirrored canvas pictures are placed mirrored and shown the right way round.
        const QImage& image = picture->Image();
        if (painter && sized) {
            painter->drawImage(C.DeviceRect(box).ToQRect(), image);
        } else if (painter && picture->CountFrames() > 1) {
            if (EntryBackground != clNone)
                painter->fillRect(C.DeviceRect(Bounds(box.Left, box.Top, picture->GetMaxWidth(), picture->GetMaxHeight()))
                                      .ToQRect(),
                                  ToQColor(EntryBackground));
            painter->drawImage(C.DeviceRect(Bounds(box.Left + picture->FrameXPos(), box.Top + picture->FrameYPos(),
                                                   image.width(), image.height()))
                                   .ToQRect(),
                               image);
        } else if (painter) {
            painter->drawImage(C.DeviceRect(Bounds(box.Left, box.Top, image.width(), image.height())).ToQRect(), image);
        }
    }
}

TTagResult TRenderer::Control(TPass pass, const String& tag, TFlowState& st, TLine& line, int& x)
{
    const TControlTag ct = ParseControlTag(tag);
    // A control tag without a width draws nothing and takes no room.
    if (ct.Width.isEmpty()) return TTagResult::Consumed;
    bool heightOk = false;
    int heightAttr = ct.Height.toInt(&heightOk);
    // A height that is not a whole number counts as 25.
    if (!heightOk) heightAttr = 25;
    heightAttr = std::clamp(heightAttr, 0, MaxMarkupNumber);
    const int width = std::clamp(LeadingNumber(ct.Width), 0, MaxMarkupNumber);
    // Check boxes and radio buttons take 16 by 16 pixels; buttons and combo boxes are 25 high, and
    // other fields the height of "gh" plus 10.
    const bool box16 = ct.Type == QLatin1String("CHECK") || ct.Type == QLatin1String("RADIO");
    int elemW = box16 ? 16 : width;
    int elemH = box16 ? 16 : (ct.Type == QLatin1String("BUTTON") || ct.Type == QLatin1String("COMBO") ? 25 : GhHeight() + 10);
    if (pass == TPass::Measure) {
        const int lineWidth = LineWidth(st);
        if (x + elemW > lineWidth && elemW < lineWidth && x > 0) return TTagResult::Full;
        // The height the line needs: a HEIGHT above 25 less 2, otherwise 16 for check and radio,
        // and 23 for the rest.
        const int need = heightAttr > 25 ? heightAttr - 2 : (box16 ? 16 : 23);
        line.Height = std::max(line.Height, need);
    }
    const int lb = line.TextBottom();
    const TRect box = Span(line, x, x + elemW, lb - elemH, lb);
    const bool hot = PointIn(box);
    // Only what can show is painted: a control far larger than the box would
    // otherwise cost its whole size in memory.
    if (pass == TPass::Draw && box.Left < R.Right && box.Right > R.Left)
        DrawControl(ct, box, line, box.Left, std::min(width, R.Width() + 32), std::min(heightAttr, R.Height() + 32),
                    hot);
    // During a hot-spot check, a control is also found by the ID kept from an earlier call, even
    // away from the point; FoundPicture then takes the picture count at it.
    if (pass != TPass::Measure && (hot || (P.CheckHotSpot && !ct.ID.isEmpty() && Out.ControlID == ct.ID))) {
        Out.AnchorVal = QStringLiteral("ctrl");
        Out.ControlRect = box;
        Out.ControlValue = ct.Value;
        Out.ControlID = ct.ID;
        Out.ControlType = ct.Type;
        FoundPicture = st.PictureCount;
        Hit = true;
    }
    x += elemW;
    return TTagResult::Consumed;
}

void TRenderer::DrawControl(const TControlTag& ct, const TRect&, const TLine& line, int x, int width, int height,
                            bool hot)
{
    const int lb = line.TextBottom();
    const int lh = line.Height;
    // The frame colour follows the theme when one is used.
    const TColor frame = Themed ? RGB(127, 157, 185) : RGB(128, 128, 128);
    // Only the value "TRUE", in any case, ticks a check box or radio button.
    const bool ticked = ct.Value.toUpper() == QLatin1String("TRUE");
    auto whiteBox = [&](const TRect& r) {
        C.Brush()->SetStyle(TBrushStyle::bsSolid);
        C.Brush()->SetColor(clWhite);
        C.Pen()->SetColor(frame);
        C.Rectangle(r);
        C.Brush()->SetStyle(TBrushStyle::bsClear);
    };
    auto valueText = [&](const String& text, TRect r, unsigned flags) {
        C.Brush()->SetStyle(TBrushStyle::bsClear);
        DrawTextEx(C, text, r, flags | DT_NOPREFIX);
    };
    if (ct.Type == QLatin1String("EDIT") || ct.Type == QLatin1String("PASSWORD") || ct.Type == QLatin1String("MASK")
        || ct.Type == QLatin1String("COMBO")) {
        // Fields stand on the line's text bottom, running from 4 pixels under the line's top to 2
        // pixels below its text bottom.
        const TRect r = Rect(x, lb - lh + 4, x + width, lb + 2);
        whiteBox(r);
        if (ct.Type == QLatin1String("COMBO")) {
            // The value leaves 18 pixels at the right for the drop-down button.
            valueText(ct.Value, Rect(x + 4, r.Top, x + width - 18, r.Bottom), DT_SINGLELINE | DT_VCENTER);
            const TRect button = Rect(x + width - 18, lb - lh + 5, x + width - 1, lb + 1);
            // With a theme the button is drawn through it; otherwise it is drawn as a classic
            // frame control.
            HTHEME theme = Themed ? OpenThemeData(nullptr, QStringLiteral("combobox")) : nullptr;
            if (theme) {
                DrawThemeBackground(theme, C, CP_DROPDOWNBUTTON, hot ? CBXS_HOT : CBXS_NORMAL, button);
                CloseThemeData(theme);
            } else {
                TRect b = button;
                DrawFrameControl(C, b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
            }
        } else {
            // Password values are shown masked.
            const String shown = ct.Type == QLatin1String("PASSWORD") ? PasswordMask(ct.Value) : ct.Value;
            valueText(shown, Rect(x + 2, r.Top, x + width, r.Bottom), DT_SINGLELINE | DT_VCENTER);
        }
    } else if (ct.Type == QLatin1String("CHECK") || ct.Type == QLatin1String("RADIO")) {
        const bool check = ct.Type == QLatin1String("CHECK");
        const TRect r = check ? Rect(x + 2, lb - 15, x + 15, lb) : Rect(x + 2, lb - 14, x + 14, lb);
        HTHEME theme = Themed ? OpenThemeData(nullptr, QStringLiteral("button")) : nullptr;
        if (theme) {
            const int state = check ? (ticked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL)
                                    : (ticked ? RBS_CHECKEDNORMAL : RBS_UNCHECKEDNORMAL);
            DrawThemeBackground(theme, C, check ? BP_CHECKBOX : BP_RADIOBUTTON, state, r);
            CloseThemeData(theme);
        } else {
            TRect b = r;
            DrawFrameControl(C, b, DFC_BUTTON,
                             (check ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO) | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
        }
    } else if (ct.Type == QLatin1String("BUTTON")) {
        // A button is as tall as its HEIGHT, already cut to R's height plus 32, and stands 2
        // pixels in from each side.
        const TRect r = Rect(x + 2, lb - height, x + width - 2, lb);
        HTHEME theme = Themed ? OpenThemeData(nullptr, QStringLiteral("button")) : nullptr;
        if (theme) {
            // The button shows pressed only while P.Down holds and the point is on it.
            DrawThemeBackground(theme, C, BP_PUSHBUTTON, P.Down && hot ? PBS_PRESSED : hot ? PBS_HOT : PBS_NORMAL, r);
            CloseThemeData(theme);
        } else {
            TRect b = r;
            DrawFrameControl(C, b, DFC_BUTTON, DFCS_BUTTONPUSH | (hot && P.Down ? DFCS_PUSHED : 0));
        }
        valueText(ct.Value, Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2),
                  DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void TRenderer::Body(TPass pass, const String& source, const String& upper, TFlowState& st)
{
    const bool drawing = pass == TPass::Draw;
    if (HasAttr(upper, QStringLiteral("BGCOLOR"))) {
        const String value = Attr(upper, upper, QStringLiteral("BGCOLOR"));
        TColor color = clNone;
        // A value containing "CL" is read as a colour name and one with "#" as hexadecimal;
        // anything else leaves the background alone.
        if (value.contains(QStringLiteral("CL"))) color = ColorFromHTMLName(value.toLower());
        else if (value.contains(u'#')) color = ColorFromHTMLHex(value);
        if (color != clNone) {
            // The previous background goes where </FONT> restores from.
            st.FontSavedBackground = st.Background;
            st.Background = color;
            if (drawing) {
                C.Brush()->SetStyle(TBrushStyle::bsSolid);
                C.Brush()->SetColor(color);
                // In the drawing pass all of R is filled at once, whichever line holds the tag.
                C.FillRect(R);
                C.Brush()->SetStyle(TBrushStyle::bsClear);
            }
        }
    }
    if (!drawing || !HasAttr(upper, QStringLiteral("BACKGROUND"))) return;
    // Only named and cached pictures make a background: an image-list picture or
    // a desktop icon has no business covering a whole cell.
    const TPictureRef ref = ResolvePicture(Attr(source, upper, QStringLiteral("BACKGROUND")), false);
    QPainter* painter = C.Painter();
    if (!ref.Picture || !painter || ref.Width <= 0 || ref.Height <= 0) return;
    painter->save();
    painter->setClipRect(C.DeviceRect(R).ToQRect(), Qt::IntersectClip);
    // Tiles start at R's top-left, are clipped to R, and stop after 400000 pixels in either
    // direction.
    const QImage& tile = ref.Picture->Image();
    // Tiles that would never show are not drawn, so a huge box costs nothing.
    for (int y = R.Top; y < R.Bottom && y - R.Top < 4 * MaxMarkupNumber; y += ref.Height)
        for (int x = R.Left; x < R.Right && x - R.Left < 4 * MaxMarkupNumber; x += ref.Width)
            painter->drawImage(C.DeviceRect(Bounds(x, y, tile.width(), tile.height())).ToQRect(), tile);
    painter->restore();
}

}  // namespace

bool DrawHTMLText(TCanvas& Canvas, const String& Text, const TRect& Rect, const THTMLDrawParams& Params,
                  THTMLDrawResult& Result)
{
    // A fresh renderer is made for each call, so no renderer state carries over from one call to
    // the next.
    TRenderer renderer(Canvas, Rect, Params, Result);
    return renderer.Run(Text);
}

// ---- Following anchors ---------------------------------------------------------------

THTMLAnchorKind ClassifyHTMLAnchor(const String& href, int* row, int* col)
{
    // Only http, https and mailto with something after the scheme are web links.
    const String h = href.trimmed();
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (h.startsWith(QLatin1String(scheme), Qt::CaseInsensitive) && h.size() > qsizetype(strlen(scheme)))
            return THTMLAnchorKind::akWeb;
    static const QRegularExpression cell(QStringLiteral("^cell://R(\\d{1,9})C(\\d{1,9})/?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cell.match(h);
    if (m.hasMatch()) {
        // row and col are written only on a cell match, and only when given.
        if (row) *row = m.captured(1).toInt();
        if (col) *col = m.captured(2).toInt();
        return THTMLAnchorKind::akCell;
    }
    // Anything else, including any other scheme, is refused.
    return THTMLAnchorKind::akRefused;
}

bool FollowHTMLAnchor(const String& href, const THTMLGotoCell& GotoCell)
{
    int row = -1, col = -1;
    switch (ClassifyHTMLAnchor(href, &row, &col)) {
    // A web link is opened as written, without its surrounding spaces.
    case THTMLAnchorKind::akWeb: return OpenUrl(href.trimmed());
    // A cell link needs a GotoCell callback, called with the column before the row; its result is
    // the answer.
    case THTMLAnchorKind::akCell: return GotoCell && GotoCell(col, row);
    case THTMLAnchorKind::akRefused: break;
    }
    return false;
}

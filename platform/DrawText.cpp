#include "platform/DrawText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString EllipsisText = QStringLiteral("...");

constexpr unsigned AnyEllipsis = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS;

// Characters measured by every layout so far: what painting a text costs.
long long MeasuredSoFar = 0;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The characters that are shown, where each came from in the source text
// (one entry more: the source length), and the one to underline.
struct VisibleText {
    String Text;
    std::vector<int> Source;
    int Accel = -1;
};

// "&&" shows one "&", "&x" shows x underlined (the first such mark counts), a
// mark at the very end or before a line break shows nothing.
VisibleText TakeOutPrefixes(const String& text, bool prefixes, bool singleLine)
{
    VisibleText v;
    v.Text.reserve(text.size());
    v.Source.reserve(std::size_t(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        int from = i;
        if (prefixes && c == u'&') {
            if (i + 1 >= text.size() || IsBreak(text[i + 1])) continue;
            c = text[++i];
            from = i;
            if (c != u'&' && v.Accel < 0) v.Accel = int(v.Text.size());
        }
        if (singleLine && IsBreak(c)) continue;
        v.Text += c;
        v.Source.push_back(from);
    }
    v.Source.push_back(int(text.size()));
    return v;
}

// Largest n in [lo, hi] for which fits(n) holds, fits being true up to some
// point and false after it; lo - 1 when even fits(lo) fails.
template <typename Fits>
int LargestFitting(int lo, int hi, Fits fits)
{
    int best = lo - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// The same answer, searched outwards from a good guess: each measurement
// shapes text, and a guess that is right or one off settles it in two or
// three instead of a full halving of the range.
template <typename Fits>
int LargestFittingNear(int lo, int hi, int guess, Fits fits)
{
    if (lo > hi) return lo - 1;
    guess = std::clamp(guess, lo, hi);
    if (fits(guess)) {
        int step = 1;
        while (guess + step <= hi && fits(guess + step)) {
            guess += step;
            step *= 2;
        }
        // guess fits; guess + step does not or lies past hi.
        return std::max(guess, LargestFitting(guess + 1, std::min(guess + step - 1, hi), fits));
    }
    int step = 1;
    while (guess - step >= lo && !fits(guess - step)) {
        guess -= step;
        step *= 2;
    }
    // guess does not fit; guess - step fits or lies before lo.
    const int below = std::max(guess - step, lo - 1);
    if (below < lo) return LargestFitting(lo, guess - 1, fits);
    return std::max(below, LargestFitting(below + 1, guess - 1, fits));
}

// Never cut between the halves of a surrogate pair.
int KeepPairs(const String& s, int n)
{
    if (n > 0 && n < s.size() && s[n - 1].isHighSurrogate()) return n - 1;
    return n;
}

} // namespace

// ---- Layout -----------------------------------------------------------------

class TDrawTextLayout::Builder {
public:
    Builder(TDrawTextLayout& out, const QFont& font, unsigned format, int width, int height, int tabChars)
        : FOut(out), FMetrics(font), FAdvances(font), FFormat(format), FWidth(width), FHeight(height)
    {
        FTabWidth = std::max(1, std::max(1, tabChars) * std::max(1, FMetrics.averageCharWidth()));
        FOut.FLineHeight = FMetrics.height();
        if (format & DT_EXTERNALLEADING) FOut.FLineHeight += std::max(0, FMetrics.leading());
        FOut.FAscent = FMetrics.ascent();
        FOut.FUnderlineHeight = std::max(1, FMetrics.lineWidth());
    }

    void Build(const String& text)
    {
        // A clipped painting lays out one line past those that show: enough to
        // know whether the last shown line stands for more.
        if (Clipped() && (FFormat & DT_EDITCONTROL) && FOut.FLineHeight > 0)
            FLineBudget = std::max(1, FHeight / FOut.FLineHeight) + 1;
        FVisible = TakeOutPrefixes(text, !(FFormat & DT_NOPREFIX), FFormat & DT_SINGLELINE);
        // Without expansion a tab is no more than a blank.
        if (!(FFormat & DT_EXPANDTABS)) FVisible.Text.replace(u'\t', u' ');
        if (FFormat & DT_SINGLELINE) AddLine(0, int(FVisible.Text.size()), int(FVisible.Text.size()));
        else SplitParagraphs();
        LimitHeight();
        for (TTextLine& line : FOut.FLines) {
            FOut.FWidth = std::max(FOut.FWidth, line.Width);
            line.Left = AlignedLeft(line.Width) + line.LeftOut;
        }
        FOut.FLengthProcessed = FOut.FLines.empty() ? 0 : FOut.FLines.back().SourceEnd;
        MeasuredSoFar += FOut.FMeasuredCharacters;
    }

private:
    const String& Text() const { return FVisible.Text; }

    // Painting into a box that clips: what lies past its edges never shows.
    bool Clipped() const { return FHeight >= 0 && !(FFormat & DT_NOCLIP); }
    bool Full() const { return FLineBudget >= 0 && int(FOut.FLines.size()) >= FLineBudget; }

    // How far a line from `from` can reach, by the advances of single
    // characters: Guess, the most characters whose advances fit `room`; Reach,
    // the most that could still fit once kerning and shaping pull them in (a
    // quarter of the room and a few characters of slack, far more than they
    // ever pull). [from, Reach) may fit, [from, Reach + 1) does not: nothing
    // past Reach is measured, so a line costs what it holds, however long the
    // word or paragraph it is cut from.
    struct TStretch {
        int Guess;
        int Reach;
    };
    TStretch Walk(int from, int to, int room) const
    {
        const String& s = Text();
        const qreal limit = room + room / 4.0 + 4.0 * std::max(1, FMetrics.averageCharWidth());
        // A run of marks without width still ends: no glyph averages under a quarter pixel.
        const int cap = int(std::min<qint64>(to, from + 4 * qint64(std::max(0.0, limit)) + 64));
        qreal x = 0;
        int guess = -1;
        for (int i = from; i < cap; ++i) {
            x = s[i] == u'\t' ? (std::floor(x / FTabWidth) + 1) * FTabWidth : x + FAdvances.horizontalAdvance(s[i]);
            if (guess < 0 && qRound(x) > room) guess = i;
            if (x > limit) return {guess, i};
        }
        return {guess < 0 ? cap : guess, cap};
    }

    // Lays `s` out from x = 0 in pieces between tabs, each tab moving on to
    // the next tab stop; the width reached.
    int Layout(const String& s, std::vector<TTextRun>* runs) const
    {
        int x = 0;
        int start = 0;
        for (int i = 0; i <= s.size(); ++i) {
            if (i < s.size() && s[i] != u'\t') continue;
            if (i > start) {
                const String piece = s.mid(start, i - start);
                const int w = MeasurePiece(piece);
                if (runs) runs->push_back({piece, x, w});
                x += w;
            }
            if (i < s.size()) x = (x / FTabWidth + 1) * FTabWidth;
            start = i + 1;
        }
        return x;
    }

    int Measure(const String& s) const { return Layout(s, nullptr); }

    // A tab-free piece; a cut line's final text was usually measured while
    // searching for the cut, so that width is taken again instead of shaping twice.
    int MeasurePiece(const String& piece) const
    {
        for (const auto& [text, width] : FMeasured)
            if (text == piece) return width;
        FOut.FMeasuredCharacters += piece.size();
        return FMetrics.horizontalAdvance(piece);
    }

    // Remembered for MeasurePiece.
    int MeasureNoted(const String& s) const
    {
        const int width = Measure(s);
        if (!s.contains(u'\t')) FMeasured.emplace_back(s, width);
        return width;
    }

    // The most leading characters of `text` that fit `room`, adding up the
    // advances of single characters: kerning and shaping move it by a
    // character at most, so it is where the exact search starts.
    int FittingByAdvances(const String& text, int room) const
    {
        qreal x = 0;
        for (int n = 0; n < text.size(); ++n) {
            x += FAdvances.horizontalAdvance(text[n]);
            if (qRound(x) > room) return n;
        }
        return int(text.size());
    }
    int MeasureVisible(int from, int to) const { return Measure(Text().mid(from, to - from)); }

    // Runs, width and underline of a line from its text.
    void Finish(TTextLine& line) const
    {
        line.Runs.clear();
        line.Width = Layout(line.Text, &line.Runs);
        if (line.Accel >= 0 && line.Accel < line.Text.size()) {
            const int length = line.Text[line.Accel].isHighSurrogate() ? 2 : 1;
            line.UnderlineX = Measure(line.Text.left(line.Accel));
            line.UnderlineWidth = Measure(line.Text.left(line.Accel + length)) - line.UnderlineX;
        } else {
            line.Accel = -1;
        }
    }

    // A line of the visible characters [from, to); the next line starts at
    // `next`. False once a clipped painting has all the lines it needs.
    bool AddLine(int from, int to, int next)
    {
        TTextLine line;
        const auto [shownFrom, shownTo, leftOut, alignWidth] = ShownPart(from, to);
        line.Text = Text().mid(shownFrom, shownTo - shownFrom);
        if (FVisible.Accel >= shownFrom && FVisible.Accel < shownTo) line.Accel = FVisible.Accel - shownFrom;
        line.SourceEnd = FVisible.Source[std::size_t(next)];
        Finish(line);
        if ((FFormat & AnyEllipsis) && line.Width > FWidth) {
            if (FFormat & DT_PATH_ELLIPSIS) CutPath(line);
            else CutEnd(line);
        } else if (alignWidth >= 0) {
            line.Width = alignWidth;
            line.LeftOut = leftOut;
        }
        FOut.FLines.push_back(std::move(line));
        return !Full();
    }

    // The part of a line that a clipped painting lays out: all of it, unless
    // it is far wider than the box; then the head that can show (also where
    // an ellipsis ends it), the tail of a right-aligned line, or the middle of
    // a centred one, placed by the advances of what is left out before it.
    struct TShown {
        int From, To;
        int LeftOut = 0;
        int AlignWidth = -1;   // the whole line's width, where only its middle is laid out
    };
    TShown ShownPart(int from, int to) const
    {
        if (!Clipped() || (FFormat & DT_PATH_ELLIPSIS)) return {from, to};
        const int reach = Walk(from, to, FWidth).Reach;
        if (reach >= to) return {from, to};
        if ((FFormat & AnyEllipsis) || !(FFormat & (DT_RIGHT | DT_CENTER))) return {from, KeepPairs(Text(), reach + 1)};
        const String& s = Text();
        const qreal slack = FWidth / 4.0 + 4.0 * std::max(1, FMetrics.averageCharWidth());
        if (FFormat & DT_RIGHT) {
            qreal x = 0;
            int start = to;
            while (start > from && x <= FWidth + slack) x += FAdvances.horizontalAdvance(s[--start]);
            if (start > from && s[start].isLowSurrogate()) --start;
            return {start, to};
        }
        std::vector<qreal> before;   // advance up to each character, and the whole line's
        before.reserve(std::size_t(to - from) + 1);
        qreal x = 0;
        for (int i = from; i < to; ++i) {
            before.push_back(x);
            x += FAdvances.horizontalAdvance(s[i]);
        }
        before.push_back(x);
        const qreal first = (x - FWidth) / 2 - slack, last = (x + FWidth) / 2 + slack;
        const int start = int(std::lower_bound(before.begin(), before.end(), first) - before.begin());
        const int end = int(std::upper_bound(before.begin(), before.end(), last) - before.begin());
        const int shownFrom = std::max(from, from + start - 1);
        const int shownTo = KeepPairs(s, std::min(to, from + end));
        return {shownFrom, shownTo, qRound(before[std::size_t(shownFrom - from)]), qRound(x)};
    }

    // Paragraphs end at CR, LF or CR LF; a break at the very end of the text
    // starts no further line.
    void SplitParagraphs()
    {
        const String& s = Text();
        const int size = int(s.size());
        int start = 0;
        while (true) {
            int end = start;
            while (end < size && !IsBreak(s[end])) ++end;
            if (end == size) {
                if (start < size || FOut.FLines.empty()) Paragraph(start, size, size);
                return;
            }
            const int breakLength = s[end] == u'\r' && end + 1 < size && s[end + 1] == u'\n' ? 2 : 1;
            Paragraph(start, end, end + breakLength);
            if (Full()) return;
            start = end + breakLength;
            if (start == size) return;
        }
    }

    void Paragraph(int from, int to, int next)
    {
        if (FFormat & DT_WORDBREAK) BreakWords(from, to, next);
        else AddLine(from, to, next);
    }

    // Greedy breaking at blanks: a line takes words while they fit; the blanks
    // at a break belong to no line. Blanks before the paragraph's first word
    // stay in front of it. A word too wide for a line of its own stands alone,
    // or, like an edit control, is broken between characters. A word is
    // followed no further than the line can reach: past that it cannot fit.
    void BreakWords(int from, int to, int next)
    {
        const String& s = Text();
        int lineStart = from;
        int fitEnd = from;
        bool placed = false;
        int reach = Walk(from, to, FWidth).Reach;
        auto startLine = [&](int at) {
            lineStart = at;
            placed = false;
            reach = Walk(at, to, FWidth).Reach;
        };
        int i = from;
        while (true) {
            int wordEnd = i;
            while (wordEnd < to && wordEnd <= reach && !IsBlank(s[wordEnd])) ++wordEnd;
            const bool wordGoesOn = wordEnd < to && !IsBlank(s[wordEnd]);
            int blanksEnd = wordEnd;
            while (!wordGoesOn && blanksEnd < to && IsBlank(s[blanksEnd])) ++blanksEnd;
            if (wordEnd == i && !wordGoesOn) {
                // Only at the paragraph's start: leading blanks or an empty paragraph.
                if (blanksEnd >= to) {
                    AddLine(lineStart, lineStart, next);
                    return;
                }
                i = blanksEnd;
                continue;
            }
            if (wordEnd <= reach && !wordGoesOn && MeasureVisible(lineStart, wordEnd) <= FWidth) {
                fitEnd = wordEnd;
                placed = true;
                if (blanksEnd >= to) {
                    AddLine(lineStart, fitEnd, next);
                    return;
                }
                i = blanksEnd;
                continue;
            }
            if (placed) {
                if (!AddLine(lineStart, fitEnd, i)) return;
                startLine(i);
                continue;
            }
            if (FFormat & DT_EDITCONTROL) {
                const int cut = CharacterBreak(lineStart, wordEnd);
                if (cut < wordEnd || wordGoesOn) {
                    if (!AddLine(lineStart, cut, cut)) return;
                    startLine(cut);
                    i = cut;
                    continue;
                }
            }
            while (wordEnd < to && !IsBlank(s[wordEnd])) ++wordEnd;
            blanksEnd = wordEnd;
            while (blanksEnd < to && IsBlank(s[blanksEnd])) ++blanksEnd;
            if (blanksEnd >= to) {
                AddLine(lineStart, wordEnd, next);
                return;
            }
            if (!AddLine(lineStart, wordEnd, blanksEnd)) return;
            startLine(blanksEnd);
            i = blanksEnd;
        }
    }

    // Where a line of [from, to) that does not fit is cut: after the most
    // characters that fit, at least one; searched from what the advances say.
    int CharacterBreak(int from, int to) const
    {
        const String& s = Text();
        const TStretch stretch = Walk(from, to, FWidth);
        const int hi = std::min(to - 1, stretch.Reach);
        int cut = LargestFittingNear(from + 1, hi, stretch.Guess,
                                     [&](int n) { return MeasureVisible(from, n) <= FWidth; });
        cut = std::max(from + 1, cut);
        if (cut < s.size() && s[cut - 1].isHighSurrogate() && s[cut].isLowSurrogate()) ++cut;
        return cut;
    }

    // The most of the line's head that fits with "..." after it.
    void CutEnd(TTextLine& line) const
    {
        const String text = line.Text;
        // The share of the text that fits beside the ellipsis, as a start.
        const int room = FWidth - FMetrics.horizontalAdvance(EllipsisText);
        const int guess = room > 0 ? FittingByAdvances(text, room) : 0;
        FMeasured.clear();
        int keep = LargestFittingNear(0, int(text.size()), guess,
                                      [&](int n) { return MeasureNoted(text.left(n) + EllipsisText) <= FWidth; });
        keep = KeepPairs(text, std::max(0, keep));
        line.Text = text.left(keep) + EllipsisText;
        if (line.Accel >= keep) line.Accel = -1;
        line.Cut = true;
        Finish(line);
    }

    // "..." replaces the middle, keeping the part from the last path separator
    // on; when even that does not fit, the end is cut instead.
    void CutPath(TTextLine& line) const
    {
        const String text = line.Text;
        const int separator = int(std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/')));
        const String tail = separator > 0 ? text.mid(separator) : String();
        if (separator <= 0 || Measure(EllipsisText + tail) > FWidth) {
            CutEnd(line);
            return;
        }
        int keep = LargestFitting(0, separator,
                                  [&](int n) { return Measure(text.left(n) + EllipsisText + tail) <= FWidth; });
        keep = KeepPairs(text, std::max(0, keep));
        line.Text = text.left(keep) + EllipsisText + tail;
        if (line.Accel >= separator) line.Accel += keep + int(EllipsisText.size()) - separator;
        else if (line.Accel >= keep) line.Accel = -1;
        line.Cut = true;
        Finish(line);
    }

    // Like an edit control, shows whole lines only (the first always); a
    // word-broken text that loses lines ends its last one in "...".
    void LimitHeight()
    {
        auto& lines = FOut.FLines;
        if (FHeight < 0 || !(FFormat & DT_EDITCONTROL) || FOut.FLineHeight <= 0) return;
        const std::size_t keep = std::size_t(std::max(1, FHeight / FOut.FLineHeight));
        if (lines.size() <= keep) return;
        lines.resize(keep);
        TTextLine& last = lines.back();
        if ((FFormat & DT_WORDBREAK) && (FFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && !last.Cut) CutEnd(last);
    }

    int AlignedLeft(int lineWidth) const
    {
        if (FFormat & DT_CENTER) return (FWidth - lineWidth) / 2;
        if (FFormat & DT_RIGHT) return FWidth - lineWidth;
        return 0;
    }

    TDrawTextLayout& FOut;
    QFontMetrics FMetrics;
    QFontMetricsF FAdvances;
    unsigned FFormat;
    int FWidth;
    int FHeight;
    int FTabWidth = 1;
    int FLineBudget = -1;   // lines wanted at most; -1: all
    VisibleText FVisible;
    mutable std::vector<std::pair<String, int>> FMeasured;
};

long long DrawTextMeasuredCharacters()
{
    return MeasuredSoFar;
}

TDrawTextLayout::TDrawTextLayout(const QFont& font, const String& text, unsigned format, int width, int height, int tabChars)
{
    Builder(*this, font, format, width, height, tabChars).Build(text);
}

// ---- Drawing ----------------------------------------------------------------

namespace {

struct TextFormat {
    unsigned Flags = 0;
    int TabChars = 8;
};

// With DT_TABSTOP the second byte of the format is the tab length, not flags.
TextFormat ReadFormat(unsigned format, const TDrawTextParams* params)
{
    TextFormat f{format, 8};
    if (format & DT_TABSTOP) {
        f.Flags &= ~0xFF00u;
        const int chars = int((format >> 8) & 0xFF);
        if (chars > 0) f.TabChars = chars;
    }
    if (params && params->iTabLength > 0) f.TabChars = params->iTabLength;
    return f;
}

void PaintLayout(TCanvas& canvas, QPainter& p, const TDrawTextLayout& layout, const QFont& font, int left, int top,
                 unsigned flags, const TRect& rect)
{
    const TBrush& brush = *canvas.Brush();
    const TColor color = canvas.Font()->Color();
    const bool prefixOnly = flags & DT_PREFIXONLY;
    const bool opaque = !prefixOnly && brush.Style() != TBrushStyle::bsClear && brush.Color() != clNone;
    const bool showText = !prefixOnly && color != clNone;
    const bool showAccel = !(flags & DT_HIDEPREFIX) && color != clNone;
    const QColor ink = ToQColor(color);

    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!(flags & DT_NOCLIP)) p.setClipRect(rect.ToQRect(), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setLayoutDirection(flags & DT_RTLREADING ? Qt::RightToLeft : Qt::LeftToRight);
    p.setFont(font);
    p.setPen(ink);
    int y = top;
    for (const TTextLine& line : layout.Lines()) {
        const int x = left + line.Left;
        if (opaque && line.Width > 0)
            p.fillRect(QRect(x, y, line.Width, layout.LineHeight()), ToQColor(brush.Color()));
        if (showText)
            for (const TTextRun& run : line.Runs) p.drawText(QPoint(x + run.X, y + layout.Ascent()), run.Text);
        if (showAccel && line.Accel >= 0 && line.UnderlineWidth > 0)
            p.fillRect(QRect(x + line.UnderlineX, y + layout.UnderlineTop(), line.UnderlineWidth, layout.UnderlineHeight()),
                       ink);
        y += layout.LineHeight();
    }
    p.restore();
}

} // namespace

int DrawText(TCanvas& canvas, const String& text, TRect& rect, unsigned format)
{
    return DrawTextEx(canvas, text, rect, format, nullptr);
}

int DrawTextEx(TCanvas& canvas, const String& text, TRect& rect, unsigned format, TDrawTextParams* params)
{
    TextFormat f = ReadFormat(format, params);
    int leftMargin = params ? params->iLeftMargin : 0;
    int rightMargin = params ? params->iRightMargin : 0;
    const bool measureOnly = f.Flags & DT_CALCRECT;
    // A mirrored canvas takes the text's box mirrored, its alignment and
    // margins swapped and its reading order turned: the glyphs still run left
    // to right, and the spaces that end a piece of a line stand at its far
    // side, where the next piece follows.
    TRect box = rect;
    if (canvas.MirrorWidth() && !measureOnly) {
        box = canvas.DeviceRect(rect);
        if (f.Flags & DT_RIGHT) f.Flags &= ~DT_RIGHT;
        else if (!(f.Flags & DT_CENTER)) f.Flags |= DT_RIGHT;
        f.Flags ^= DT_RTLREADING;
        std::swap(leftMargin, rightMargin);
    }
    const QFont font = canvas.Font()->ToQFont();
    const TDrawTextLayout layout(font, text, f.Flags, box.Width() - leftMargin - rightMargin,
                             measureOnly ? -1 : box.Height(), f.TabChars);
    if (params) params->uiLengthDrawn = unsigned(layout.LengthProcessed());

    if (measureOnly) {
        rect.Right = rect.Left + leftMargin + layout.Width() + rightMargin;
        rect.Bottom = rect.Top + layout.Height();
        return layout.Height();
    }

    int top = box.Top;
    if (f.Flags & DT_SINGLELINE) {
        if (f.Flags & DT_VCENTER) top += (box.Height() - layout.Height()) / 2;
        else if (f.Flags & DT_BOTTOM) top = box.Bottom - layout.Height();
    }
    QPainter* painter = canvas.Painter();
    if (!painter || !painter->isActive()) return 0;
    if ((f.Flags & DT_NOCLIP) || !box.IsEmpty())
        PaintLayout(canvas, *painter, layout, font, box.Left + leftMargin, top, f.Flags, box);
    return top - box.Top + layout.Height();
}

/*
 * Checks the drop-down drawing helpers by painting onto a small test board and reading its pixels
 * back: banded gradients, gradient rectangles with frames, colour blending and scaling, an
 * image-list entry beside text, transparent glyphs, text measuring and fitting, markup captions,
 * and a few character and hex helpers. Each test builds its own Board, draws, then compares single
 * pixels or counts taken over a rectangle. Calls given a null canvas, empty text or out-of-range
 * input only have to return.
 */
#include "grid/support/ZvDropDownDraw.h"

#include "platform/ImgList.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/PaintBoard.h"

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into the String type, so accented test text keeps its characters.
String S(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(DropDownDraw, TwoBandGradientOverlapsByOnePixel)
{
    // The board is two columns wider than the 11-pixel target, so paint past either edge of it can
    // be caught.
    Board b(13, 4);
    DrawDropDownGradient(b.C(), clWhite, clBlack, true, Rect(1, 0, 12, 4), 2);
    // Band 0 (white) covers offsets 0 to 5, band 1 (255 - 127.5, halves to even: 0x7F) 5 to 10.
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(b.At(x, 2), clWhite) << x;
    // Columns 1 to 5 are offsets 0 to 4, which only band 0 reaches. Column 6 is offset 5, where
    // both bands reach; the test expects band 1 to show there, and from there through column 11,
    // the last of the 11-wide rectangle.
    for (int x = 6; x <= 11; ++x) EXPECT_EQ(b.At(x, 2), RGB(127, 127, 127)) << x;
    EXPECT_EQ(b.Outside(Rect(1, 0, 12, 4)), 0);
    // 11 columns by 4 rows: every pixel of the target must change, so neither band leaves a gap.
    EXPECT_EQ(b.Changed(Rect(1, 0, 12, 4)), 11 * 4);
}

TEST(DropDownDraw, VerticalGradientRunsTopToBottom)
{
    Board b(6, 21);
    // Four steps from black to (200, 100, 0): each step adds a quarter of the difference, 50 red
    // and 25 green.
    DrawDropDownGradient(b.C(), RGB(0, 0, 0), RGB(200, 100, 0), false, Rect(0, 0, 6, 21), 4);
    EXPECT_EQ(b.At(3, 0), RGB(0, 0, 0));
    // Band 3 is three increments on: 3 × 50 = 150 red and 3 × 25 = 75 green, so the end colour
    // itself is never painted.
    EXPECT_EQ(b.At(3, 20), RGB(150, 75, 0)) << "the last band is steps-1 increments on";
    // Colours only grow downwards, and each row is one colour.
    unsigned previous = 0;
    for (int y = 0; y < 21; ++y) {
        // Red may stay the same from row to row inside a band, but it must never fall.
        EXPECT_GE(GetRValue(b.At(0, y)), previous) << y;
        previous = GetRValue(b.At(0, y));
        EXPECT_EQ(b.At(0, y), b.At(5, y)) << y;
    }
    EXPECT_EQ(b.Outside(Rect(0, 0, 6, 21)), 0);
}

TEST(DropDownDraw, OddInputsDoNotBreakTheGradient)
{
    // Zero and negative step counts, more steps than pixels, an empty rectangle, and one whose
    // right and bottom lie before its left and top; each case is drawn in both directions.
    struct Case {
        int steps;
        TRect rect;
    } cases[] = {{0, Rect(0, 0, 10, 10)}, {-3, Rect(0, 0, 10, 10)}, {200, Rect(0, 0, 10, 10)},
                 {5, Rect(0, 0, 0, 0)},   {5, Rect(5, 5, 2, 2)}};
    for (const Case& c : cases) {
        Board b(12, 12);
        DrawDropDownGradient(b.C(), clSilver, clBtnFace, true, c.rect, c.steps);
        DrawDropDownGradient(b.C(), clSilver, clBtnFace, false, c.rect, c.steps);
        // Only step counts of one or less are checked for colour: with a single band the area
        // stays at the start colour, so (4, 4) is silver after both calls. The other cases only
        // have to return.
        if (c.steps <= 0) {
            EXPECT_EQ(b.At(4, 4), clSilver) << "zero steps count as one";
        }
    }
}

TEST(DropDownDraw, GradientRectFillsAndFrames)
{
    {
        Board b(20, 20);
        // A 1-pixel blue frame around a red fill: the frame takes columns 2 and 17, the first and
        // last of the rectangle.
        DrawGradientRect(b.bmp.Canvas(), Rect(2, 2, 18, 18), clRed, true, 1, clBlue, clNone);
        EXPECT_EQ(b.At(10, 10), clRed);
        EXPECT_EQ(b.At(2, 10), clBlue);
        EXPECT_EQ(b.At(17, 10), clBlue);
        EXPECT_EQ(b.Outside(Rect(2, 2, 18, 18)), 0);
    }
    {
        Board b(20, 20);
        // Vertical flag: the colour changes from top to bottom.
        DrawGradientRect(b.bmp.Canvas(), Rect(0, 0, 20, 20), clWhite, true, 0, clBlue, clBlack);
        // Starting at white and running toward black, red is higher near the top row than near the
        // bottom.
        EXPECT_GT(GetRValue(b.At(10, 1)), GetRValue(b.At(10, 18)));
        // Both sides of a row match, so the colour does not change across.
        EXPECT_EQ(b.At(1, 10), b.At(18, 10));
        EXPECT_EQ(b.Count(Rect(0, 0, 20, 20), clBlue), 0) << "no frame at width 0";
    }
    {
        Board b(20, 20);
        // clNone as fill, frame and end colour leaves nothing to paint with, even with a frame
        // width of 2.
        DrawGradientRect(b.bmp.Canvas(), Rect(0, 0, 20, 20), clNone, false, 2, clNone, clNone);
        EXPECT_EQ(b.Changed(Rect(0, 0, 20, 20)), 0) << "nothing to paint";
    }
    // There is no board here to inspect; the call only has to return.
    DrawGradientRect(nullptr, Rect(0, 0, 5, 5), clRed, true, 1, clRed, clRed);   // no canvas: nothing
}

TEST(DropDownDraw, BlendAndScaleColours)
{
    // percent is the share of a in the result: 100 gives a and 0 gives b.
    struct Blend {
        TColor a, b;
        int percent;
        TColor result;
    } blends[] = {
        {0x000000, 0xFFFFFF, 50, 0x808080},
        {0x0000FF, 0xFF0000, 100, 0x0000FF},
        {0x0000FF, 0xFF0000, 0, 0xFF0000},
        {0x0000FF, 0xFF0000, 150, 0x0000FF},
        {0x0000FF, 0xFF0000, -5, 0xFF0000},
        {0x000064, 0x0000C8, 25, 0x0000AF},
        {clBtnFace, clBtnFace, 50, ColorToRGB(clBtnFace)},   // system colours resolved
        {clBtnFace, clWhite, 100, clBtnFace},                // unchanged, not resolved
    };
    // Out-of-range shares clamp: 150 acts as 100 and -5 as 0. For 0x64 and 0xC8 at 25%: 100 × 0.25
    // + 200 × 0.75 = 175 = 0xAF. Black and white at 50% give 127.5, and the expected 0x80 shows
    // that it rounds up.
    for (const Blend& c : blends) EXPECT_EQ(BlendColors(c.a, c.b, c.percent), c.result) << std::hex << c.a << " " << c.b;

    // r, g and b are signed percentages, one for each channel of color.
    struct Scale {
        TColor color;
        int r, g, b;
        TColor result;
    } scales[] = {
        {0x00FF80, -50, -50, 20, 0x148040},
        {0x808080, 0, 0, 0, 0x808080},
        {0x808080, 50, 50, 50, 0x808080},         // a positive percentage leaves a channel
        {0x808080, -100, -100, -100, 0x000000},
        {0x808080, -300, -250, -1000, 0x000000},  // clamped, not wrapped
        {0x000000, 300, 20, -20, 0x0014FF},       // zero channels take the percentage, kept to 255
    };
    // r acts on the low byte, g on the middle one and b on the high one. For 0x00FF80 with -50,
    // -50 and 20: 0x80 halves to 0x40, 0xFF to 0x80, and the zero high byte takes 20 itself, 0x14,
    // giving 0x148040. In the last case, 300 on a zero byte stops at 0xFF.
    for (const Scale& c : scales) EXPECT_EQ(ScaleColor(c.color, c.r, c.g, c.b), c.result) << std::hex << c.color;
}

TEST(DropDownDraw, ImageAndText)
{
    TImageList images;
    images.SetSize(8, 8);
    TBitmap red(8, 8);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // The red bitmap becomes image 0, the only entry, so index 5 later is out of range.
    images.Add(&red, nullptr);

    Board b(80, 20);
    // A clear brush keeps the text from filling its background, so columns outside the glyphs stay
    // untouched.
    b.C().Brush()->SetStyle(TBrushStyle::bsClear);
    b.C().Font()->SetColor(clBlack);
    DrawImageAndText(b.bmp.Canvas(), Rect(0, 0, 80, 20), S("Text"), 0, &images);
    // The image is centred in the 20-pixel height at y = (20 - 8) / 2 = 6, so it covers x 4 to 11
    // and y 6 to 13: 8 × 8 = 64 red pixels.
    EXPECT_EQ(b.Count(Rect(4, 6, 12, 14), clRed), 64) << "the image at Left + 4, centred";
    // 0 + 8 + 8 = 16, so columns 12 to 15, between the image and the text, stay blank.
    EXPECT_EQ(b.Changed(Rect(12, 0, 16, 20)), 0) << "text starts at Left + width + 8";
    EXPECT_GT(b.Changed(Rect(16, 0, 80, 20)), 0);

    Board centred(80, 20);
    centred.C().Brush()->SetStyle(TBrushStyle::bsClear);
    centred.C().Font()->SetColor(clBlack);
    // Index -1 selects no image.
    DrawImageAndText(centred.bmp.Canvas(), Rect(0, 0, 80, 20), S("Text"), -1, &images);
    // Blank 20-pixel margins on both sides, with ink between them, show the text centred in the
    // 80-pixel width.
    EXPECT_EQ(centred.Changed(Rect(0, 0, 20, 20)), 0) << "centred without an image";
    EXPECT_EQ(centred.Changed(Rect(60, 0, 80, 20)), 0);
    EXPECT_GT(centred.Changed(Rect(20, 0, 60, 20)), 0);

    // A null canvas: the call only has to return.
    DrawImageAndText(nullptr, Rect(0, 0, 5, 5), S("x"), 0, &images);
    Board empty(20, 20);
    // Empty text together with an index past the single image.
    DrawImageAndText(empty.bmp.Canvas(), Rect(0, 0, 20, 20), String(), 5, &images);
    EXPECT_EQ(empty.Changed(Rect(0, 0, 20, 20)), 0) << "an index out of range draws nothing";
}

TEST(DropDownDraw, TransparentBitmap)
{
    TBitmap glyph(4, 4);
    glyph.Canvas()->Brush()->SetColor(clLime);   // top-left colour: transparent
    glyph.Canvas()->FillRect(Rect(0, 0, 4, 4));
    glyph.Canvas()->SetPixel(2, 2, clBlue);
    Board b(10, 10);
    // The rectangle is 3 by 3, so glyph pixels 0 to 2 land at board 3 to 5. The blue pixel at
    // glyph (2, 2) shows at (5, 5), and the transparent pixels take yellow.
    DrawTransparentBitmap(b.C(), glyph, clYellow, Rect(3, 3, 6, 6));
    EXPECT_EQ(b.At(3, 3), clYellow);
    EXPECT_EQ(b.At(5, 5), clBlue);
    // No lime anywhere shows that every transparent pixel was replaced, not copied.
    EXPECT_EQ(b.Count(Rect(0, 0, 10, 10), clLime), 0);
    EXPECT_EQ(b.Outside(Rect(3, 3, 6, 6)), 0) << "only the rectangle's size is copied";

    TBitmap none;
    // An empty bitmap paints nothing, not even the given red.
    DrawTransparentBitmap(b.C(), none, clRed, Rect(0, 0, 10, 10));
    EXPECT_EQ(b.Count(Rect(0, 0, 10, 10), clRed), 0);
}

TEST(DropDownDraw, MeasuringAndFitting)
{
    TBitmap bmp(10, 10);
    TCanvas& c = *bmp.Canvas();
    // Empty text measures 0 by 0, not one line's height.
    EXPECT_EQ(MeasureSingleLine(c, String()), (TSize{0, 0}));
    const TSize size = MeasureSingleLine(c, S("Hello"));
    EXPECT_EQ(size.cx, c.TextWidth(S("Hello")));
    EXPECT_EQ(size.cy, c.TextHeight(S("Hello")));
    // The CR LF is not taken as a line break, so the height stays that of one line.
    EXPECT_EQ(MeasureSingleLine(c, S("a\r\nb")).cy, size.cy) << "one line";

    EXPECT_EQ(FitTextToWidth(c, S("fits"), 1000, true), S("fits"));
    const String text = S("A rather long caption");
    // max is the width of the first two words, so the whole caption cannot fit.
    const int max = c.TextWidth(S("A rather"));
    const String fitted = FitTextToWidth(c, text, max, true);
    EXPECT_TRUE(fitted.endsWith(S("..."))) << fitted.toStdString();
    // Strictly less: the fitted text with its dots stays under the limit.
    EXPECT_LT(c.TextWidth(fitted), max);
    // Without its three dots, the fitted text is a prefix of the original.
    EXPECT_TRUE(text.startsWith(fitted.chopped(3)));
    const String plain = FitTextToWidth(c, text, max, false);
    EXPECT_LT(c.TextWidth(plain), max);
    // Without the dots there is room for more of the caption than the fitted prefix holds.
    EXPECT_GT(plain.size(), fitted.size() - 3);
    EXPECT_EQ(FitTextToWidth(c, text, 0, true), text) << "nothing fits: the text stays whole";
}

TEST(DropDownDraw, ItemCaptionInMarkup)
{
    Board b(120, 40);
    b.C().Font()->SetColor(clBlack);
    // Empty markup returns a zero size.
    EXPECT_EQ(DrawItemHTML(b.C(), String(), Rect(0, 0, 120, 40), nullptr, false), (TSize{0, 0}));
    // With the last argument true the call measures without painting.
    const TSize measured = DrawItemHTML(b.C(), S("<b>Item</b> &amp; more"), Rect(0, 0, 120, 40), nullptr, true);
    EXPECT_GT(measured.cx, 0);
    EXPECT_GT(measured.cy, 0);
    EXPECT_EQ(b.Changed(Rect(0, 0, 120, 40)), 0) << "measuring draws nothing";
    const TSize drawn = DrawItemHTML(b.C(), S("<b>Item</b> &amp; more"), Rect(0, 0, 120, 40), nullptr, false);
    // Drawing returns the same size as measuring, so a size taken by measuring holds for the
    // paint.
    EXPECT_EQ(drawn, measured);
    EXPECT_GT(b.Changed(Rect(0, 0, 120, 40)), 0);
    // <br> breaks the line, so the height grows past the one-line height.
    const TSize twoLines = DrawItemHTML(b.C(), S("a<br>b"), Rect(0, 0, 120, 40), nullptr, true);
    EXPECT_GT(twoLines.cy, measured.cy);
}

// Captions are markup: bold takes more room than the plain text, a font colour paints in that colour,
// and a caption without markup looks like its plain text.
TEST(DropDownDraw, ItemCaptionsKeepTheirMarkup)
{
    Board b(200, 40);
    b.C().Font()->SetColor(clBlack);
    // The same words with and without bold: bold is wider, and the line height is unchanged.
    const TSize bold = DrawItemHTML(b.C(), S("<b>Pick</b> a colour"), Rect(0, 0, 200, 40), nullptr, true);
    const TSize plain = DrawItemHTML(b.C(), S("Pick a colour"), Rect(0, 0, 200, 40), nullptr, true);
    EXPECT_GT(bold.cx, plain.cx);
    EXPECT_EQ(bold.cy, plain.cy);

    Board red(200, 40);
    red.C().Font()->SetColor(clBlack);
    // The colour name is given in lower case inside the font tag.
    DrawItemHTML(red.C(), S("<font color=\"clred\">HHHH</font>"), Rect(0, 0, 200, 40), nullptr, false);
    int reddish = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            // Anti-aliased edges blur the red, so a pixel counts when red is high and green and
            // blue are low; 10 is a loose floor.
            const QColor c = QColor::fromRgb(red.Picture().pixel(x, y));
            reddish += c.red() > 160 && c.green() < 90 && c.blue() < 90;
        }
    EXPECT_GT(reddish, 10);

    Board plainBoard(200, 40), textBoard(200, 40);
    plainBoard.C().Font()->SetColor(clBlack);
    textBoard.C().Font()->SetColor(clBlack);
    DrawItemHTML(plainBoard.C(), S("Plain caption"), Rect(0, 0, 200, 40), nullptr, false);
    textBoard.C().Brush()->SetStyle(TBrushStyle::bsClear);
    textBoard.C().TextOut(0, 0, S("Plain caption"));
    // Equal counts of changed pixels against a plain TextOut with a clear brush show that an
    // unmarked caption paints like plain text.
    EXPECT_EQ(plainBoard.Changed(Rect(0, 0, 200, 40)), textBoard.Changed(Rect(0, 0, 200, 40)));
}

TEST(DropDownDraw, SmallTextRoutines)
{
    // Comma, hyphen and semicolon separate list items; a full stop, a space or a letter do not.
    for (char16_t c : {u',', u'-', u';'}) EXPECT_TRUE(IsListSeparator(c));
    for (char16_t c : {u'.', u' ', u'a'}) EXPECT_FALSE(IsListSeparator(c));
    struct Hex {
        char16_t c;
        int value;
    } digits[] = {{u'0', 0}, {u'9', 9}, {u'A', 10}, {u'f', 15}, {u'g', 0}, {u' ', 0}};
    // Characters outside 0-9, A-F and a-f give 0, the same as '0' itself.
    for (const Hex& h : digits) EXPECT_EQ(HexDigitValue(h.c), h.value) << char(h.c);
    EXPECT_EQ(HexTextToInt(S("FF")), 255);
    EXPECT_EQ(HexTextToInt(S("1a2B")), 0x1A2B);
    EXPECT_EQ(HexTextToInt(String()), 0);
    EXPECT_EQ(HexTextToInt(S("FFFFFFFF")), -1) << "32-bit arithmetic";
    // The leading 1 falls outside 32 bits, so the result is the same as for FFFFFFFF.
    EXPECT_EQ(HexTextToInt(S("1FFFFFFFF")), -1) << "wraps instead of overflowing";
    // true leaves the text as it is; false upper-cases it, accented letters included.
    EXPECT_EQ(ApplyCaseRule(S("abc\u00E9"), true), S("abc\u00E9"));
    EXPECT_EQ(ApplyCaseRule(S("abc\u00E9"), false), S("ABC\u00C9"));
}

}  // namespace

// The mini-HTML renderer: measuring, drawing (pixel probes) and hit-testing
// through the one layout, and markup that must never hang or crash it.

#include "grid/support/ZvHTMLRender.h"
#include "grid/support/ZvHTMLUtil.h"
#include "grid/support/ZvPictureContainer.h"
#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/Seams.h"
#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLocale>
#include <QRandomGenerator>

#include <utility>
#include <vector>

namespace {

// Right-to-left reading is what a right-to-left locale asks of right-to-left text.
struct RightToLeftLocale {
    // The member is initialised before the constructor body runs, so it holds the default locale
    // from before the switch, and the destructor puts that back even when an assertion ends the
    // test early.
    QLocale before;
    // The default locale is process-wide, so every DrawHTMLText call made while the object lives
    // sees a right-to-left locale; tests keep it as a local so it spans the whole body.
    RightToLeftLocale() { QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt)); }
    ~RightToLeftLocale() { QLocale::setDefault(before); }
};

// Each test gets a fresh 400 by 200 white bitmap and a fixed base font. The helpers run
// DrawHTMLText in three ways: measure only, draw, or with caller-built parameters. Two probes then
// read the pixels. Images and Pictures are borrowed pointers that tests aim at their own stack
// objects; null means no source of pictures.
class HTMLRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size matches the helpers' default box Rect(0, 0, 400, 200), so a full-box draw
        // covers exactly the bitmap.
        Bitmap.SetSize(400, 200);
        Clear();
        Canvas().Font()->SetName(QStringLiteral("DejaVu Sans"));
        // Tests later check that the height is still -13, which shows the renderer hands the
        // canvas font back unchanged.
        Canvas().Font()->SetHeight(-13);
        Canvas().Font()->SetColor(clBlack);
    }
    TCanvas& Canvas() { return *Bitmap.Canvas(); }
    // Painting every pixel white resets the probes: InkSpan and HasColor treat anything not white
    // as ink, so they only see what the next draw adds. The brush stays solid white afterwards.
    void Clear()
    {
        Canvas().Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas().Brush()->SetColor(clWhite);
        Canvas().FillRect(Rect(0, 0, Bitmap.Width(), Bitmap.Height()));
    }
    // MeasureOnly lays the text out without painting. XSize and YSize give its extent and StripVal
    // gives the text without tags. Wrapping is off by default, so a line keeps growing past the
    // box width.
    THTMLDrawResult Measure(const String& text, TRect box = Rect(0, 0, 400, 200), bool wrap = false)
    {
        THTMLDrawParams p;
        p.MeasureOnly = true;
        p.WordWrap = wrap;
        p.Images = Images;
        p.Pictures = Pictures;
        THTMLDrawResult r;
        DrawHTMLText(Canvas(), text, box, p, r);
        return r;
    }
    // Uses the same parameters as Measure, but paints and throws the result away; tests judge it
    // by its pixels alone.
    void Draw(const String& text, TRect box = Rect(0, 0, 400, 200), bool wrap = false)
    {
        THTMLDrawParams p;
        p.WordWrap = wrap;
        p.Images = Images;
        p.Pictures = Pictures;
        THTMLDrawResult r;
        DrawHTMLText(Canvas(), text, box, p, r);
    }
    // A call with the fixture's pictures and the given parameters.
    THTMLDrawResult Run(const String& text, THTMLDrawParams p, TRect box = Rect(0, 0, 400, 200))
    {
        // The parameters arrive by value, so overwriting the picture sources here never touches
        // the caller's copy; any sources the caller set are replaced with the fixture's.
        p.Images = Images;
        p.Pictures = Pictures;
        THTMLDrawResult r;
        DrawHTMLText(Canvas(), text, box, p, r);
        return r;
    }
    // An image list of `count` red 16 by 16 pictures.
    static void FillRed(TCustomImageList& list, int count)
    {
        // One red bitmap is added count times, so indexes 0 to count - 1 each name a solid red 16
        // by 16 picture.
        TBitmap red(16, 16);
        red.Canvas()->Brush()->SetColor(clRed);
        red.Canvas()->FillRect(Rect(0, 0, 16, 16));
        for (int i = 0; i < count; ++i) list.Add(&red, nullptr);
    }
    // This is the height of one line in the base font. Tests use it as the expected YSize of a
    // single line and as the height of a row band for InkSpan.
    int GhHeight() { return Canvas().TextHeight(QStringLiteral("gh")); }
    // Leftmost and rightmost columns in a band of rows holding a pixel that is not white; -1 when none.
    std::pair<int, int> InkSpan(int top, int bottom)
    {
        const QImage& image = Bitmap.Image();
        int left = -1, right = -1;
        // The row range is clamped to the image, so a band that runs past row 200 is still safe.
        // Masking with 0xFFFFFF drops alpha, so only the RGB value decides what counts as ink.
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    if (left < 0 || x < left) left = x;
                    right = std::max(right, x);
                }
        return {left, right};
    }
    // Looks for an exact RGB match anywhere on the bitmap, ignoring alpha, and stops at the first
    // pixel found.
    bool HasColor(QRgb color)
    {
        const QImage& image = Bitmap.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) return true;
        return false;
    }

    // A named picture of one colour in the container.
    static void AddPicture(TPictureContainer& container, const String& name, QRgb color, int width, int height)
    {
        TPictureItem* item = container.Items()->Add();
        item->SetName(name);
        // The one-colour image is encoded to PNG bytes in memory, because the picture loads from a
        // byte stream rather than from a QImage.
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        item->Picture()->LoadFromStream(png);
    }

    // The fixture owns the bitmap; the two source pointers below own nothing and start null.
    TBitmap Bitmap;
    TCustomImageList* Images = nullptr;
    TPictureContainer* Pictures = nullptr;
};

TEST_F(HTMLRender, MeasuresPlainTextTagsAndEntities)
{
    // Each case gives the markup, its expected stripped text and a reference for its width.
    struct Case {
        const char* markup;
        const char* strip;
        const char* sameWidthAs;   // markup of the same width; nullptr: wider than the plain text
    } cases[] = {
        {"ww", "ww", "ww"},
        {"<B>w</B>w", "ww", nullptr},
        {"<b>w</b>w", "ww", nullptr},
        {"<q>w</q>w", "ww", "w<b></b>w"},          // unknown tags go without effect
        {"w<z>hidden</z>w", "whiddenw", "w<b></b>w"},  // hidden text is plain text but takes no room
        {"<zz>w</zz>w", "ww", "w"},                // any name beginning with Z hides
    };
    // This is the width of unformatted "ww". Cases without a reference must be wider than this, as
    // bold text is.
    const int plain = Measure(QStringLiteral("ww")).XSize;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const THTMLDrawResult r = Measure(QString::fromUtf8(c.markup));
        EXPECT_EQ(r.StripVal, QString::fromUtf8(c.strip));
        // A null reference yields -1, which picks the greater-than branch. For example,
        // "<B>w</B>w" has no reference and must beat plain, while "<zz>w</zz>w" must equal the
        // width of "w".
        const int expected = c.sameWidthAs ? Measure(QString::fromUtf8(c.sameWidthAs)).XSize : -1;
        if (expected >= 0) {
            EXPECT_EQ(r.XSize, expected);
        } else {
            EXPECT_GT(r.XSize, plain);
        }
        // Every case is a single line, so even bold text keeps the base-font line height.
        EXPECT_EQ(r.YSize, GhHeight());
    }
    // Upper- and lower-case tags lay out the same.
    EXPECT_EQ(Measure(QStringLiteral("<b>w</b>w")).XSize, Measure(QStringLiteral("<B>w</B>w")).XSize);
}

TEST_F(HTMLRender, EntitiesShowTheirCharactersAndNeverOpenTags)
{
    // "&amp;" shows one ampersand: the same width as a doubled one in the text drawing.
    EXPECT_EQ(Measure(QStringLiteral("a&amp;b")).StripVal, QStringLiteral("a&&b"));
    // The box has zero height. DT_CALCRECT makes DrawTextEx fill in the extent instead of drawing,
    // and DT_NOPREFIX keeps "&" a literal character, so r ends up as wide as one shown ampersand.
    TRect r = Rect(0, 0, 400, 0);
    DrawTextEx(Canvas(), QStringLiteral("a&b"), r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    EXPECT_EQ(Measure(QStringLiteral("a&amp;b")).XSize, r.Width());

    // Escaped angle brackets are text, not a bold tag.
    const THTMLDrawResult escaped = Measure(QStringLiteral("&lt;B&gt;x"));
    // An escaped bracket enters the stripped text as a real "<", yet it never starts a tag. The
    // following width check confirms this, because no bold is applied.
    EXPECT_EQ(escaped.StripVal, QStringLiteral("<B>x"));
    TRect plain = Rect(0, 0, 400, 0);
    DrawTextEx(Canvas(), QStringLiteral("<B>x"), plain, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    EXPECT_EQ(escaped.XSize, plain.Width());
    EXPECT_EQ(Measure(QStringLiteral("&quot;&euro;&copy;")).StripVal, QStringLiteral("\"\u20AC\u00A9"));
}

TEST_F(HTMLRender, LineBreaksWrappingAndEllipsis)
{
    const int gh = GhHeight();
    // CR LF becomes one CR in the stripped text and counts as one break, which makes two lines.
    const THTMLDrawResult two = Measure(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(two.StripVal, QStringLiteral("one\rtwo"));
    EXPECT_EQ(two.YSize, 2 * gh);
    EXPECT_EQ(Measure(QStringLiteral("one<br>two<BR>three")).YSize, 3 * gh);
    // An empty string still reports one line of height but no width.
    EXPECT_EQ(Measure(QString()).YSize, gh);
    EXPECT_EQ(Measure(QString()).XSize, 0);

    const String sentence = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    // The box is 80 pixels wide and tall enough that wrapped lines are never clipped.
    const TRect narrow = Rect(0, 0, 80, 400);
    // Without wrapping, the eight words stay on one line whatever the box width.
    EXPECT_EQ(Measure(sentence, narrow, false).YSize, gh);
    const THTMLDrawResult wrapped = Measure(sentence, narrow, true);
    // With wrapping, eight words in 80 pixels need at least three lines, and no line may be wider
    // than the box.
    EXPECT_GE(wrapped.YSize, 3 * gh);
    EXPECT_LE(wrapped.XSize, 80);
    // A word wider than the box stays whole on a line of its own.
    const THTMLDrawResult longWord = Measure(QStringLiteral("a extraordinarilylongword b"), Rect(0, 0, 40, 400), true);
    EXPECT_EQ(longWord.YSize, 3 * gh);
    EXPECT_GT(longWord.XSize, 40);

    // Without wrapping the drawn line ends in an ellipsis inside the box.
    Draw(sentence, Rect(0, 0, 80, 40), false);
    // The box is 80 by 40 and wrapping is off, so all ink must end left of column 80 even though
    // the sentence is far wider.
    const auto [left, right] = InkSpan(0, 40);
    EXPECT_GE(left, 0);
    EXPECT_LT(right, 80);
}

TEST_F(HTMLRender, FontSizesColoursAndHighlightDraw)
{
    struct Case {
        int markupSize;
        int points;
    } sizes[] = {{1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 16}, {20, 20}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.markupSize);
        // The reference height comes from the canvas font set to the expected points. The height
        // is then put back to -13 before Measure, which uses the canvas font as its base.
        Canvas().Font()->SetSize(c.points);
        const int sized = Canvas().TextHeight(QStringLiteral("gh"));
        Canvas().Font()->SetHeight(-13);
        // A line is never lower than the text's own font.
        const int expected = std::max(sized, GhHeight());
        EXPECT_EQ(Measure(QStringLiteral("<font size=\"%1\">gh</font>").arg(c.markupSize)).YSize, expected);
        // The same size also works when its value has no quotes.
        EXPECT_EQ(Measure(QStringLiteral("<font size=%1>gh</font>").arg(c.markupSize)).YSize, expected);
    }
    // The canvas comes back as it was.
    EXPECT_EQ(Canvas().Font()->Height(), -13);

    // The colour may be named, as in "clred", or given as a hex value; either way pure red or
    // green pixels must appear.
    Draw(QStringLiteral("<font color=\"clred\">XXXX</font>"));
    EXPECT_TRUE(HasColor(qRgb(255, 0, 0)));
    Clear();
    Draw(QStringLiteral("<font color=\"#00FF00\">XXXX</font>"));
    EXPECT_TRUE(HasColor(qRgb(0, 255, 0)));
    Clear();
    // The highlight colours are global, so the test sets a blue background for the hi tag and
    // afterwards restores the default pair to keep other tests unaffected.
    SetHTMLHighlightColors(clBlue, clWhite);
    Draw(QStringLiteral("a<hi>found</hi>b"));
    EXPECT_TRUE(HasColor(qRgb(0, 0, 255)));
    SetHTMLHighlightColors(clHighlight, clHighlightText);
}

TEST_F(HTMLRender, ParagraphAlignmentHoldsForTheFollowingLines)
{
    const int gh = GhHeight();
    // Centre alignment set by P carries on after its closing tag into "cd" and, past the br, into
    // "ef".
    Draw(QStringLiteral("<P align=\"center\">ab</P>cd<br>ef"));
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        // Each line gets its own band, one base line height tall, starting at line * gh.
        const auto [left, right] = InkSpan(line * gh, (line + 1) * gh);
        // The bounds 150 and 250 bracket the centre, x = 200, of the 400 pixel box.
        EXPECT_GT(left, 150);
        EXPECT_LT(right, 250);
    }
    Clear();
    // Right alignment applies even without a closing tag, so the ink starts beyond column 300.
    Draw(QStringLiteral("<p align=\"right\">ab"));
    EXPECT_GT(InkSpan(0, gh).first, 300);
    Clear();
    Draw(QStringLiteral("ab"));
    // With no alignment the line starts at the left edge, within 10 pixels of it.
    EXPECT_LT(InkSpan(0, gh).first, 10);
}

TEST_F(HTMLRender, AnchorsAreCountedAndHitTested)
{
    const String markup = QStringLiteral("go <a href=\"http://127.0.0.1/x\" title=\"T\">there</a> now <a href=\"y\">b</a>");
    // Both anchors count toward HyperLinks, including the one with no title.
    EXPECT_EQ(Measure(markup).HyperLinks, 2);
    const int before = Measure(QStringLiteral("go ")).XSize;
    const int word = Measure(QStringLiteral("there")).XSize;
    // The probe sits halfway down the first line.
    const int y = GhHeight() / 2;

    // Each case gives the probe x, the expected return value, MouseLink and AnchorVal. The hit
    // point is the middle of "there", counted from x = 1 past "go ". A point on "go" and one 60
    // pixels past "there" both miss, and the first anchor reports link 1 while a miss reports -1.
    struct Case {
        int x;
        bool hit;
        int link;
        const char* value;
    } cases[] = {
        {1 + before + word / 2, true, 1, "http://127.0.0.1/x"},
        {3, false, -1, "unchanged"},
        {1 + before + word + 60, false, -1, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        THTMLDrawParams p;
        p.CheckHotSpot = true;
        p.XPos = c.x;
        p.YPos = y;
        THTMLDrawResult r;
        // AnchorVal is seeded so that a miss can be seen to leave it untouched.
        r.AnchorVal = QStringLiteral("unchanged");
        EXPECT_EQ(DrawHTMLText(Canvas(), markup, Rect(0, 0, 400, 200), p, r), c.hit);
        EXPECT_EQ(r.MouseLink, c.link);
        EXPECT_EQ(r.AnchorVal, QString::fromUtf8(c.value));
        if (c.hit) {
            EXPECT_EQ(r.AnchorTitle, QStringLiteral("T"));
            // The hover rectangle must contain the probe point: Left is at or before x, and Right
            // is past it.
            EXPECT_LE(r.HoverRect.Left, c.x);
            EXPECT_GT(r.HoverRect.Right, c.x);
        }
    }
    // Hit-testing draws nothing.
    EXPECT_EQ(InkSpan(0, 200).first, -1);
    // Drawing paints the anchor in the link colour.
    Draw(markup);
    EXPECT_TRUE(HasColor(qRgb(0, 0, 255)));
}

TEST_F(HTMLRender, ImageListPicturesTakeRoomOnlyWhenTheyExist)
{
    TCustomImageList list;
    FillRed(list, 3);
    Images = &list;
    const int ab = Measure(QStringLiteral("ab")).XSize;
    // Index 5 is past the three-entry list, so the picture takes no room.
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"idx:5\">b")).XSize, ab);
    // A valid index adds the picture's 16 pixels, and a width attribute overrides that to 32.
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"idx:1\">b")).XSize, ab + 16);
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"idx:1\" width=\"32\">b")).XSize, ab + 32);
    // With no image list, even a valid index is dropped.
    Images = nullptr;
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"idx:1\">b")).XSize, ab);
    Images = &list;
    Draw(QStringLiteral("<img src=\"idx:2\">"));
    EXPECT_TRUE(HasColor(qRgb(255, 0, 0)));
}

TEST_F(HTMLRender, FormControlsAreFoundByIdOrUnderThePoint)
{
    const String markup = QStringLiteral(
        "x <control type=\"CHECK\" id=\"c1\" value=\"TRUE\" width=\"16\"> "
        "<control type=\"EDIT\" id=\"e1\" value=\"text\" width=\"60\">");
    // The point (390, 190) lies far from both controls, so a hit here can only come from the ID
    // search.
    THTMLDrawParams p;
    p.CheckHotSpot = true;
    p.XPos = 390;
    p.YPos = 190;
    THTMLDrawResult r;
    // ControlID goes in as the key to find, and the other control fields come back filled. An
    // AnchorVal of "ctrl" marks a control rather than a link.
    r.ControlID = QStringLiteral("c1");
    EXPECT_TRUE(DrawHTMLText(Canvas(), markup, Rect(0, 0, 400, 200), p, r));
    EXPECT_EQ(r.ControlType, QStringLiteral("CHECK"));
    EXPECT_EQ(r.ControlValue, QStringLiteral("TRUE"));
    EXPECT_EQ(r.AnchorVal, QStringLiteral("ctrl"));
    // The control's rectangle takes its width from the WIDTH attribute.
    EXPECT_EQ(r.ControlRect.Width(), 16);

    // Without an ID to find, the control under the point answers.
    THTMLDrawResult under;
    // The point goes past the check box's right edge and the space, then 20 pixels into the 60
    // pixel edit, 5 pixels above the bottom of the row.
    p.XPos = r.ControlRect.Right + Measure(QStringLiteral(" ")).XSize + 20;
    p.YPos = r.ControlRect.Bottom - 5;
    EXPECT_TRUE(DrawHTMLText(Canvas(), markup, Rect(0, 0, 400, 200), p, under));
    // Here ControlID starts empty, so the point decides the hit, and the call fills in the
    // control's ID.
    EXPECT_EQ(under.ControlID, QStringLiteral("e1"));
    EXPECT_EQ(under.ControlValue, QStringLiteral("text"));

    // A control without WIDTH is left out.
    EXPECT_EQ(Measure(QStringLiteral("a<control type=\"EDIT\" id=\"e\">b")).XSize, Measure(QStringLiteral("ab")).XSize);
    Draw(markup);
    EXPECT_NE(InkSpan(0, 200).first, -1);
}

TEST_F(HTMLRender, ContainerPicturesByName)
{
    // The container is created without an owner; the test keeps it on the stack.
    TPictureContainer container(nullptr);
    AddPicture(container, QStringLiteral("LOGO"), qRgb(0, 0, 255), 10, 8);
    Pictures = &container;
    const int ab = Measure(QStringLiteral("ab")).XSize;
    // Names match whatever their case, so "logo" finds "LOGO" and adds its 10 pixel width.
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"logo\">b")).XSize, ab + 10);
    // An unknown name takes no room.
    EXPECT_EQ(Measure(QStringLiteral("a<img src=\"other\">b")).XSize, ab);
    Draw(QStringLiteral("<img src=\"Logo\">"));
    EXPECT_TRUE(HasColor(qRgb(0, 0, 255)));
}

// Every piece of a right-to-left line reads from the box's right edge: text,
// pictures, form controls, bullets, error marks and the focused link's frame
// land in the mirror image of where a left-to-right line puts them, and the
// hit test answers there.
TEST_F(HTMLRender, RightToLeftPlacesEveryPieceOfALineFromTheRight)
{
    const RightToLeftLocale arabic;
    TCustomImageList list;
    FillRed(list, 1);
    Images = &list;
    // Each call starts from a white bitmap, draws through Run so that the image list applies, and
    // returns the ink columns across the whole bitmap.
    auto draw = [&](const String& markup, bool rtl, int focusLink) {
        Clear();
        THTMLDrawParams p;
        p.RightToLeft = rtl;
        p.FocusLink = focusLink;
        Run(markup, p);
        return InkSpan(0, 200);
    };
    // FocusLink 0 asks for a focus frame on the first link in the cases that have one; -1 draws
    // none.
    struct Case {
        const char* markup;
        int focusLink;
    } cases[] = {
        {"<img src=\"idx:0\">", -1},
        {"<control type=\"EDIT\" id=\"e\" value=\"v\" width=\"60\">", -1},
        {"<control type=\"CHECK\" id=\"c\" value=\"TRUE\" width=\"16\">", -1},
        {"<control type=\"BUTTON\" id=\"b\" value=\"ok\" width=\"50\">", -1},
        {"<ul><li>x</ul>", -1},
        {"<e>mmmm</e>", -1},
        {"<a href=\"x\">mm</a>", 0},
        {"<img src=\"idx:0\"><a href=\"x\">mm</a><control type=\"COMBO\" id=\"c\" value=\"v\" width=\"70\">", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        const String markup = QString::fromUtf8(c.markup);
        // The same markup is drawn twice, once in each direction, under the same right-to-left
        // locale.
        const auto [ltrLeft, ltrRight] = draw(markup, false, c.focusLink);
        const auto [rtlLeft, rtlRight] = draw(markup, true, c.focusLink);
        // ASSERT stops the case if nothing was drawn, since the span checks mean nothing without
        // ink.
        ASSERT_GE(ltrLeft, 0);
        ASSERT_GE(rtlLeft, 0);
        EXPECT_LT(ltrRight, 200) << "left to right stays on the left";
        // Column 200 is the middle of the box. The mirror check then compares ltrLeft with 399 -
        // rtlRight, the gap from the last column: ink starting at column 1 left to right should
        // end at column 398 right to left.
        EXPECT_GT(rtlLeft, 200) << "right to left stays on the right";
        // What the left-to-right line starts with, the right-to-left one ends
        // with, as far from the other edge (glyphs' side bearings aside).
        EXPECT_NEAR(ltrLeft, 399 - rtlRight, 3);
    }
    // A picture sits against the right edge with the text left of it.
    draw(QStringLiteral("<img src=\"idx:0\">mm"), true, -1);
    const QImage& image = Bitmap.Image();
    // This is the bottom row of the first line, where the 16 pixel picture is sure to be.
    const int bottom = GhHeight() - 1;
    // Left to right the picture fills columns 1 to 16, so its mirror fills columns 383 to 398.
    // Column 381 lies outside it, where the text begins.
    EXPECT_EQ(image.pixel(398, bottom) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(383, bottom) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(image.pixel(381, bottom) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(HTMLRender, RightToLeftHitTestAnswersWhereEachPieceIsDrawn)
{
    const RightToLeftLocale arabic;
    TCustomImageList list;
    FillRed(list, 1);
    Images = &list;
    // One line holds a picture inside a link, plain text, a titled text link, an edit control,
    // more text, and a check box with no value.
    const String markup = QStringLiteral(
        "<a href=\"pic\"><img src=\"idx:0\"></a>mm <a href=\"txt\" title=\"T\">link</a> "
        "<control type=\"EDIT\" id=\"e1\" value=\"v\" width=\"60\">zz<control type=\"CHECK\" id=\"c1\" width=\"16\">");
    // The lambda calls DrawHTMLText directly, so it sets Images itself. AnchorVal starts as
    // "none", which stays when nothing is hit.
    auto hit = [&](int x, int y, bool rtl, const String& id = {}) {
        THTMLDrawParams p;
        p.Images = Images;
        p.RightToLeft = rtl;
        p.CheckHotSpot = true;
        p.XPos = x;
        p.YPos = y;
        THTMLDrawResult r;
        r.ControlID = id;
        r.AnchorVal = QStringLiteral("none");
        DrawHTMLText(Canvas(), markup, Rect(0, 0, 400, 200), p, r);   // in/out fields set beforehand
        return r;
    };
    // The rectangles of the left-to-right line, found by ID or by anchor.
    const THTMLDrawResult edit = hit(-1, -1, false, QStringLiteral("e1"));
    const THTMLDrawResult check = hit(-1, -1, false, QStringLiteral("c1"));
    ASSERT_EQ(edit.ControlRect.Width(), 60);
    ASSERT_EQ(check.ControlRect.Width(), 16);
    // Three pixels above the edit's bottom, the probe row crosses every piece of the line.
    const int y = edit.ControlRect.Bottom - 3;
    // "link" starts after the one pixel start, the 16 pixel picture and "mm ". For example, a 20
    // pixel "mm " puts it at 37.
    const int mLeft = 1 + 16 + Measure(QStringLiteral("mm ")).XSize;
    const int linkMid = mLeft + Measure(QStringLiteral("link")).XSize / 2;
    // Checking the left-to-right geometry first makes a mirrored failure point at mirroring rather
    // than at the measured positions.
    const THTMLDrawResult link = hit(linkMid, y, false);
    ASSERT_EQ(link.AnchorVal, QStringLiteral("txt"));
    // An empty ltrRect, with Right 0, skips the rectangle check. x = 8 lands inside the picture's
    // columns 1 to 16, and mLeft - 8 lands in "mm ".
    struct Case {
        const char* name;
        int ltrX;
        const char* anchor;
        const char* control;
        TRect ltrRect;   // the rectangle the hit reports left to right
    } cases[] = {
        {"picture in a link", 8, "pic", "", {}},
        {"text link", linkMid, "txt", "", link.HoverRect},
        {"edit control", (edit.ControlRect.Left + edit.ControlRect.Right) / 2, "ctrl", "e1", edit.ControlRect},
        {"check box", (check.ControlRect.Left + check.ControlRect.Right) / 2, "ctrl", "c1", check.ControlRect},
        {"plain text", mLeft - 8, "none", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool rtl : {false, true}) {
            SCOPED_TRACE(rtl ? "rtl" : "ltr");
            // The mirrored probe is 400 - ltrX. For example, a link middle at 60 is probed at 340.
            const THTMLDrawResult r = hit(rtl ? 400 - c.ltrX : c.ltrX, y, rtl);
            EXPECT_EQ(r.AnchorVal, QString::fromUtf8(c.anchor));
            EXPECT_EQ(r.ControlID, QString::fromUtf8(c.control));
            if (c.ltrRect.Right > 0) {
                // Controls report their ControlRect and anchors their HoverRect.
                const TRect& got = c.control[0] ? r.ControlRect : r.HoverRect;
                // Mirroring swaps the edges: Left becomes 400 minus the left-to-right Right, and
                // Right becomes 400 minus the left-to-right Left. Top is unchanged, because
                // mirroring is horizontal only.
                EXPECT_EQ(got.Left, rtl ? 400 - c.ltrRect.Right : c.ltrRect.Left);
                EXPECT_EQ(got.Right, rtl ? 400 - c.ltrRect.Left : c.ltrRect.Right);
                EXPECT_EQ(got.Top, c.ltrRect.Top);
            }
        }
    }
    // Found by ID, a control answers its mirrored rectangle too.
    const TRect mirrored = hit(-1, -1, true, QStringLiteral("e1")).ControlRect;
    // The ID search must report the mirrored rectangle too, not the left-to-right one.
    EXPECT_EQ(mirrored.Left, 400 - edit.ControlRect.Right);
    EXPECT_EQ(mirrored.Right, 400 - edit.ControlRect.Left);
}

TEST_F(HTMLRender, BodyFillsTheWholeBoxWithItsColourOrTiledPicture)
{
    TPictureContainer container(nullptr);
    AddPicture(container, QStringLiteral("TILE"), qRgb(0, 0, 255), 7, 5);
    Pictures = &container;
    // The box covers only part of the bitmap, so pixels just outside it show whether painting
    // stayed inside.
    const TRect box = Rect(10, 10, 110, 60);
    struct Case {
        const char* markup;
        QRgb inside;
    } cases[] = {
        {"<body bgcolor=\"clred\">x", qRgb(255, 0, 0)},
        {"<body bgcolor=\"#00FF00\">x", qRgb(0, 255, 0)},
        {"<body background=\"tile\">x", qRgb(0, 0, 255)},
        {"<body background=\"idx:0\">x", qRgb(255, 255, 255)},   // only named and cached pictures tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Clear();
        Draw(QString::fromUtf8(c.markup), box);
        const QImage& image = Bitmap.Image();
        // Columns 108 and 11 on row 58 lie inside the box's bottom corners. Column 112 and row 62
        // lie just beyond its right and bottom edges.
        EXPECT_EQ(image.pixel(108, 58) & 0xFFFFFF, c.inside & 0xFFFFFF) << "the box's far corner";
        EXPECT_EQ(image.pixel(11, 58) & 0xFFFFFF, c.inside & 0xFFFFFF);
        EXPECT_EQ(image.pixel(112, 58) & 0xFFFFFF, 0xFFFFFFu) << "nothing outside the box";
        EXPECT_EQ(image.pixel(108, 62) & 0xFFFFFF, 0xFFFFFFu);
    }
    // Measuring paints nothing.
    Clear();
    // Measuring with both a colour and a tile must still leave the bitmap blank.
    Measure(QStringLiteral("<body bgcolor=\"clred\" background=\"tile\">x"), box);
    EXPECT_EQ(InkSpan(0, 200).first, -1);
}

TEST_F(HTMLRender, HoverPicturesAndBlinkingTextFollowThePointAndThePhase)
{
    TPictureContainer container(nullptr);
    AddPicture(container, QStringLiteral("PLAIN"), qRgb(0, 0, 255), 12, 12);
    AddPicture(container, QStringLiteral("HOVER"), qRgb(0, 255, 0), 12, 12);
    Pictures = &container;
    // The alt attribute names the picture to show while the point is over it.
    const String markup = QStringLiteral("<a href=\"x\"><img src=\"plain\" alt=\"hover\"></a>");
    // The point is passed without CheckHotSpot, so this is a draw. Pixel (6, 8) lies inside the 12
    // by 12 picture at the start of the line.
    auto drawAt = [&](int x, int y) {
        Clear();
        THTMLDrawParams p;
        p.XPos = x;
        p.YPos = y;
        Run(markup, p);
        return Bitmap.Image().pixel(6, 8) & 0xFFFFFF;
    };
    // A point off the box, or far from the picture, keeps the plain blue picture.
    EXPECT_EQ(drawAt(-1, -1), 0x0000FFu);
    EXPECT_EQ(drawAt(300, 100), 0x0000FFu);
    EXPECT_EQ(drawAt(5, 5), 0x00FF00u) << "the point over the picture shows its hover picture";

    // Blinking text in its off phase takes the colour the canvas brush had,
    // also when the caller left the brush clear over a painted cell.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        Clear();
        // The brush colour is white but its style is clear, so text drawn off-phase in the brush
        // colour leaves no ink on the white bitmap.
        Canvas().Brush()->SetColor(clWhite);
        Canvas().Brush()->SetStyle(TBrushStyle::bsClear);
        THTMLDrawParams p;
        p.BlinkOn = on;
        Run(QStringLiteral("<bl>MMMM</bl>"), p);
        // In the on phase the text shows ink; in the off phase it shows none.
        EXPECT_EQ(InkSpan(0, 200).first >= 0, on);
        EXPECT_EQ(Canvas().Brush()->Style(), TBrushStyle::bsClear) << "the brush comes back as it was";
    }
}

TEST_F(HTMLRender, RotationReadsTheFirstQuotedValueAfterItsLetterA)
{
    for (const char* markup : {"<r a=\"90\">MMMMMMMM</r>", "<ROTATE A=\"90\">MMMMMMMM</ROTATE>"}) {
        SCOPED_TRACE(markup);
        Clear();
        // The box starts at row 120, which leaves the space above it free for the turned text.
        Draw(QString::fromUtf8(markup), Rect(0, 120, 400, 200));
        const QImage& image = Bitmap.Image();
        // These four values track the bounding box of all ink on the bitmap.
        int left = 400, right = -1, top = 200, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // Eight M glyphs lie wider than they are tall, so after a 90 degree turn the box must be
        // taller than it is wide.
        EXPECT_GT(bottom - top, right - left) << "turned text runs upwards";
    }
    // The font's orientation must be back to 0 after the turned run.
    EXPECT_EQ(Canvas().Font()->Orientation(), 0);
}

TEST(HTMLAnchors, OnlyWebAndCellAnchorsAreFollowed)
{
    struct Case {
        const char* href;
        THTMLAnchorKind kind;
    } cases[] = {
        {"http://127.0.0.1/page", THTMLAnchorKind::akWeb},
        {"HTTPS://127.0.0.1/", THTMLAnchorKind::akWeb},
        {"mailto:someone@example.invalid", THTMLAnchorKind::akWeb},
        {"cell://R2C3", THTMLAnchorKind::akCell},
        {"file:///etc/passwd", THTMLAnchorKind::akRefused},
        {"/usr/bin/xterm", THTMLAnchorKind::akRefused},
        {"javascript:alert(1)", THTMLAnchorKind::akRefused},
        {"ftp://127.0.0.1/", THTMLAnchorKind::akRefused},
        {"http://", THTMLAnchorKind::akRefused},
        {"cell://R2", THTMLAnchorKind::akRefused},
        {"", THTMLAnchorKind::akRefused},
    };
    // OpenedUrls lists the URLs that FollowHTMLAnchor asked to open, so the test can count them.
    TTestSeams seams;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        const String href = QString::fromUtf8(c.href);
        int row = -1, col = -1;
        EXPECT_EQ(ClassifyHTMLAnchor(href, &row, &col), c.kind);
        if (c.kind == THTMLAnchorKind::akCell) {
            EXPECT_EQ(row, 2);
            EXPECT_EQ(col, 3);
        }
        // The list is cleared for each case, so its size counts only this case's call.
        seams.OpenedUrls.clear();
        FollowHTMLAnchor(href);
        // Only web anchors open exactly one URL. Cell anchors without a hook and refused anchors
        // open none.
        EXPECT_EQ(seams.OpenedUrls.size(), c.kind == THTMLAnchorKind::akWeb ? 1u : 0u);
    }
    // A cell anchor without a grid to move in does nothing.
    EXPECT_FALSE(FollowHTMLAnchor(QStringLiteral("cell://R1C1")));
}

// The cell anchor reaches the one who shows the text, column first as the
// grid counts, and its answer (the cell may not be there) is the result.
TEST(HTMLAnchors, CellAnchorIsHandedToTheGotoCellHook)
{
    TTestSeams seams;
    // Each call to the hook is recorded as a (column, row) pair.
    std::vector<std::pair<int, int>> moves;
    bool cellThere = true;
    // The hook receives the column first, and its return value becomes FollowHTMLAnchor's result.
    const THTMLGotoCell gotoCell = [&](int col, int row) {
        moves.emplace_back(col, row);
        return cellThere;
    };
    // Surrounding spaces and an upper-case scheme are accepted, and R12C3 reaches the hook as
    // column 3, row 12.
    EXPECT_TRUE(FollowHTMLAnchor(QStringLiteral(" CELL://R12C3 "), gotoCell));
    cellThere = false;
    // A trailing slash is accepted, and the hook is still called with (7, 40); its false answer
    // becomes the result.
    EXPECT_FALSE(FollowHTMLAnchor(QStringLiteral("cell://R40C7/"), gotoCell));
    // A web anchor succeeds without the hook, opening one URL.
    EXPECT_TRUE(FollowHTMLAnchor(QStringLiteral("http://127.0.0.1/"), gotoCell));
    EXPECT_FALSE(FollowHTMLAnchor(QStringLiteral("file:///etc/passwd"), gotoCell));
    // Exactly two moves means neither the web anchor nor the refused one reached the hook.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{3, 12}, {7, 40}}));
    EXPECT_EQ(seams.OpenedUrls.size(), 1u);
}

TEST_F(HTMLRender, HostileMarkupLaysOutInBoundedTime)
{
    // This builds 20000 copies of four opening tags, 80000 tags in all, none of them closed.
    String deep;
    for (int i = 0; i < 20000; ++i) deep += QStringLiteral("<b><i><u><font size=\"5\">");
    // Each case aims at one path: deep nesting, lists nested 3000 deep, tags cut off at the end, a
    // long run of stray entity tails, huge numbers in attributes, 5000 open anchors, repeated
    // centred paragraphs with a negative indent, and one of each rarer tag.
    const String cases[] = {
        deep,
        deep + QStringLiteral("text"),
        QStringLiteral("<ul>").repeated(3000) + QStringLiteral("<li>x") + QStringLiteral("</ul>").repeated(3000),
        QStringLiteral("<b"),
        QStringLiteral("<"),
        QStringLiteral("a<"),
        QStringLiteral("<<<<>>>>"),
        QStringLiteral("&amp;").repeated(5) + QStringLiteral("amp;").repeated(5000),
        QStringLiteral("<ind x=\"999999999999\">a<img width=\"99999999\" src=\"idx:0\">"),
        QStringLiteral("<control type=\"BUTTON\" width=\"2147483647\" height=\"2147483647\" id=\"b\">"),
        QStringLiteral("<a href=\"x\">").repeated(5000),
        QStringLiteral("<p align=\"center\" indent=\"-50\">x</p>").repeated(500),
        QStringLiteral("<r a=\"90\">turned</r><sub>s</sub><sup>p</sup><sh>h</sh><e>e</e><bl>b</bl><hr><body bgcolor=\"clred\">"),
    };
    for (const String& markup : cases) {
        SCOPED_TRACE(markup.left(60).toStdString());
        // The narrow 200 by 100 box with wrapping forces many lines out of the long cases.
        const THTMLDrawResult r = Measure(markup, Rect(0, 0, 200, 100), true);
        EXPECT_GT(r.YSize, 0);
        // Drawing with and without wrapping has no check beyond returning.
        Draw(markup, Rect(0, 0, 200, 100), true);
        Draw(markup, Rect(0, 0, 200, 100), false);
    }
    // Even after tens of thousands of unclosed font tags, the canvas font height comes back as
    // before.
    EXPECT_EQ(Canvas().Font()->Height(), -13);
}

TEST_F(HTMLRender, MutatedMarkupNeverCrashes)
{
    // Between them the seeds cover text styling, links, entities, fonts, lists, pictures, every
    // control type and the rarer tags.
    const String seeds[] = {
        QStringLiteral("<b>bold</b> <i>it</i> <a href=\"http://127.0.0.1\">link</a>&amp;&lt;x&gt;"),
        QStringLiteral("<p align=\"right\"><font face=\"Arial\" color=\"#FF0000\" size=\"4\">f</font></p><br>"),
        QStringLiteral("<ul><li>one<li>two</ul><img src=\"idx:0\" align=\"top\"><hr>"),
        QStringLiteral("<control type=\"COMBO\" id=\"c\" value=\"v\" width=\"50\"><control type=\"RADIO\" id=\"r\" width=\"16\">"),
        QStringLiteral("<hi>h</hi><e>e</e><z>z</z><sub>1</sub><sup>2</sup><s>s</s><sh>sh</sh><ind x=\"40\">i"),
    };
    // The fragments are pieces of markup syntax. Splicing them in leaves tags half open, quotes
    // unbalanced and entities cut short.
    const String fragments[] = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("</"), QStringLiteral("\""),
                                QStringLiteral("&"), QStringLiteral("\r\n"), QStringLiteral(" "), QStringLiteral("<li>"),
                                QStringLiteral("</a>"), QStringLiteral("<a href=\""), QStringLiteral("=\"")};
    // Under a right-to-left locale every other round is laid out from the right.
    const RightToLeftLocale arabic;
    // A fixed seed makes all 600 rounds repeat exactly, and the trace shows any markup that fails.
    QRandomGenerator random(1234);
    for (int round = 0; round < 600; ++round) {
        String markup = seeds[random.bounded(int(std::size(seeds)))];
        // Each round applies one to six edits.
        const int edits = 1 + random.bounded(6);
        // The loop stops once the markup is empty, since no position could then be drawn.
        for (int e = 0; e < edits && !markup.isEmpty(); ++e) {
            const int at = random.bounded(int(markup.size()));
            // The four edits are: remove up to five characters, insert a fragment, overwrite one
            // character with any code below 0x80 (control characters included), or cut the text at
            // that position.
            switch (random.bounded(4)) {
            case 0: markup.remove(at, 1 + random.bounded(5)); break;
            case 1: markup.insert(at, fragments[random.bounded(int(std::size(fragments)))]); break;
            case 2: markup[at] = QChar(char16_t(random.bounded(0x80))); break;
            default: markup.truncate(at); break;
            }
        }
        SCOPED_TRACE(markup.toStdString());
        THTMLDrawParams p;
        // The parameters cycle from round to round: wrapping on even rounds, hit-testing every
        // third round, and right-to-left when round % 4 is 0 or 1. Round 0, for example, wraps,
        // hit-tests and runs right to left, while round 3 only hit-tests.
        p.WordWrap = round % 2 == 0;
        p.XPos = random.bounded(200);
        p.YPos = random.bounded(60);
        p.CheckHotSpot = round % 3 == 0;
        p.RightToLeft = round % 4 < 2;
        THTMLDrawResult r;
        DrawHTMLText(Canvas(), markup, Rect(0, 0, 200, 60), p, r);
        // Whatever the markup, the layout still reports at least one line of height and a width
        // that is not negative.
        EXPECT_GT(r.YSize, 0);
        EXPECT_GE(r.XSize, 0);
    }
}

}  // namespace

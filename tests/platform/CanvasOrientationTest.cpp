// A canvas turned right to left: figures land mirrored about the surface's
// width, text and pictures land in their mirrored boxes yet read and show the
// right way round, and the orientation always comes back.

#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/Graphics.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "tests/common/TestUtil.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

constexpr int W = 61, H = 23;

QImage Paint(bool mirrored, const std::function<void(TCanvas&)>& draw)
{
    TBitmap bmp(W, H);
    TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect({0, 0, W, H});
    {
        TCanvasOrientation turn(c, mirrored, W);
        draw(c);
    }
    EXPECT_FALSE(c.MirrorWidth().has_value());
    return bmp.Image().convertToFormat(QImage::Format_RGB32);
}

// The columns [left, right) of a picture.
QImage Columns(const QImage& img, int left, int right) { return img.copy(left, 0, right - left, img.height()); }

// A picture that reads differently mirrored: a red left half, a blue right half, a black corner.
TBitmap* Arrow()
{
    static TBitmap* bmp = [] {
        auto* b = new TBitmap(8, 6);
        b->Canvas()->Brush()->SetColor(clRed);
        b->Canvas()->FillRect({0, 0, 4, 6});
        b->Canvas()->Brush()->SetColor(clBlue);
        b->Canvas()->FillRect({4, 0, 8, 6});
        b->Canvas()->SetPixel(0, 0, clBlack);
        return b;
    }();
    return bmp;
}

struct FigureCase {
    const char* name;
    std::function<void(TCanvas&)> draw;
};

} // namespace

// Every figure drawn on a mirrored canvas is the left-to-right picture read
// from the right edge, pixel for pixel.
TEST(CanvasOrientation, FiguresLandWhereTheMirrorPutsThem)
{
    const std::vector<FigureCase> cases = {
        {"fill", [](TCanvas& c) { c.Brush()->SetColor(clRed); c.FillRect({3, 2, 17, 9}); }},
        {"frame", [](TCanvas& c) { c.Brush()->SetColor(clBlue); c.FrameRect({5, 4, 20, 15}); }},
        {"line", [](TCanvas& c) { c.Pen()->SetColor(clBlack); c.MoveTo(2, 3); c.LineTo(27, 14); }},
        {"dashed polyline",
         [](TCanvas& c) {
             c.Pen()->SetStyle(TPenStyle::psDot);
             c.Brush()->SetStyle(TBrushStyle::bsClear);
             c.Polyline({{1, 1}, {30, 1}, {30, 20}, {9, 12}});
         }},
        {"rectangle",
         [](TCanvas& c) {
             c.Pen()->SetColor(clBlack);
             c.Brush()->SetColor(clYellow);
             c.Rectangle(4, 3, 22, 18);
         }},
        {"wide rectangle",
         [](TCanvas& c) {
             c.Pen()->SetWidth(3);
             c.Brush()->SetColor(clLime);
             c.Rectangle(6, 5, 25, 19);
         }},
        {"lines of even widths",
         [](TCanvas& c) {
             c.Pen()->SetWidth(2);
             c.Pen()->SetColor(clRed);
             c.MoveTo(4, 3);
             c.LineTo(4, 18);
             c.MoveTo(3, 18);
             c.LineTo(29, 18);
             c.MoveTo(29, 2);
             c.LineTo(29, 11);
             c.Pen()->SetWidth(4);
             c.MoveTo(40, 4);
             c.LineTo(40, 16);
             c.LineTo(52, 16);
         }},
        {"focus rectangle", [](TCanvas& c) { c.DrawFocusRect({7, 2, 26, 13}); }},
        {"pixels", [](TCanvas& c) { c.SetPixel(0, 0, clRed); c.SetPixel(9, 4, clBlue); c.SetPixel(W - 1, 7, clBlack); }},
        {"clipped fill",
         [](TCanvas& c) {
             c.SetClipRect({10, 0, 14, H});
             c.Brush()->SetColor(clRed);
             c.FillRect({0, 3, 40, 8});
             c.SetClipRect({});
         }},
        {"flood fill",
         [](TCanvas& c) {
             c.Brush()->SetColor(clBlack);
             c.FrameRect({2, 2, 15, 12});
             c.Brush()->SetColor(clBlue);
             c.FloodFill(4, 4, clBlack, TFillStyle::fsBorder);
         }},
        {"edge", [](TCanvas& c) { TRect r{3, 3, 19, 14}; DrawEdge(c, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE); }},
    };
    for (const FigureCase& k : cases) {
        SCOPED_TRACE(k.name);
        const QImage ltr = Paint(false, k.draw), rtl = Paint(true, k.draw);
        ASSERT_NE(ltr, Paint(false, [](TCanvas&) {})) << "the case paints nothing";
        if (std::string(k.name) == "edge") {
            // A raised or sunk edge keeps its light from the top left: its box
            // mirrors, its look does not.
            EXPECT_EQ(Columns(rtl, W - 19, W - 3), Columns(ltr, 3, 19));
            continue;
        }
        EXPECT_EQ(rtl, ltr.mirrored(true, false));
    }
}

// Reading back and clips speak the canvas's own coordinates both ways round.
TEST(CanvasOrientation, PixelsAndClipsReadBackInTheSameOrientation)
{
    TBitmap bmp(W, H);
    TCanvas& c = *bmp.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect({0, 0, W, H});
    TCanvasOrientation turn(c, true, W);
    c.SetPixel(3, 5, clRed);
    EXPECT_EQ(c.Pixels(3, 5), clRed);
    c.SetMirrorWidth(std::nullopt);
    EXPECT_EQ(c.Pixels(W - 4, 5), clRed);
    c.SetMirrorWidth(W);
    c.SetClipRect({2, 1, 9, 7});
    EXPECT_EQ(c.ClipRect(), (TRect{2, 1, 9, 7}));
    EXPECT_EQ(c.ClipRegion().boundingRect(), QRect(2, 1, 7, 6));
    c.SetMirrorWidth(std::nullopt);
    EXPECT_EQ(c.ClipRect(), (TRect{W - 9, 1, W - 2, 7}));
}

// Text, bitmaps, icons and image-list entries land in the mirrored box of
// where they stand left to right, and show there exactly as they do left to
// right: glyphs are not reversed, pictures are not turned round.
TEST(CanvasOrientation, TextAndPicturesArePlacedMirroredButShownTheRightWayRound)
{
    TCustomImageList list;
    list.SetSize(8, 6);
    list.Add(Arrow(), nullptr);
    TIcon icon;
    icon.SetImage(Arrow()->Image());
    struct Case {
        const char* name;
        int left, right;   // the box the item fills left to right
        std::function<void(TCanvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"bitmap", 5, 13, [](TCanvas& c) { c.Draw(5, 4, Arrow()); }},
        {"stretched bitmap", 3, 19, [](TCanvas& c) { c.StretchDraw({3, 2, 19, 14}, Arrow()); }},
        {"icon", 9, 17, [&](TCanvas& c) { c.Draw(9, 3, &icon); }},
        {"image list", 2, 10, [&](TCanvas& c) { list.Draw(c, 2, 8, 0); }},
        {"text out",
         4, 4 + TCanvas().TextWidth(QStringLiteral("Fig 7")),
         [](TCanvas& c) {
             c.Brush()->SetColor(clYellow);
             c.TextOut(4, 2, QStringLiteral("Fig 7"));
         }},
        {"text rectangle", 8, 8 + TCanvas().TextWidth(QStringLiteral("Ab")),
         [](TCanvas& c) {
             c.Brush()->SetColor(clLime);
             c.TextRect({8, 1, 8 + c.TextWidth(QStringLiteral("Ab")), 20}, 8, 3, QStringLiteral("Ab"));
         }},
        {"check box", 11, 24,
         [](TCanvas& c) {
             TRect r{11, 3, 24, 16};
             DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QImage ltr = Paint(false, k.draw), rtl = Paint(true, k.draw);
        const QImage shown = Columns(ltr, k.left, k.right);
        EXPECT_EQ(Columns(rtl, W - k.right, W - k.left), shown);
        // What is shown reads differently turned round, so the check above
        // tells a placed picture from a mirrored one.
        EXPECT_NE(shown, shown.mirrored(true, false));
        // Nothing lands outside the mirrored box.
        EXPECT_EQ(Columns(rtl, 0, W - k.right), Columns(Paint(false, [](TCanvas&) {}), 0, W - k.right));
    }
}

// Formatted text takes its mirrored box with left and right alignment
// swapped, as a left-to-right canvas shows the swapped alignment there.
TEST(CanvasOrientation, FormattedTextSwapsItsAlignmentInTheMirroredBox)
{
    const TRect box{4, 2, 40, 20};
    const TRect mirroredBox{W - 40, 2, W - 4, 20};
    const String text = QStringLiteral("Left 12");
    struct Case {
        unsigned flags, shownAs;
    };
    for (const Case& k : {Case{DT_LEFT, DT_RIGHT}, Case{DT_RIGHT, DT_LEFT}, Case{DT_CENTER, DT_CENTER}}) {
        SCOPED_TRACE(k.flags);
        const QImage rtl = Paint(true, [&](TCanvas& c) {
            TRect r = box;
            c.Brush()->SetStyle(TBrushStyle::bsClear);
            DrawText(c, text, r, k.flags | DT_SINGLELINE | DT_VCENTER);
        });
        const QImage ltr = Paint(false, [&](TCanvas& c) {
            TRect r = mirroredBox;
            c.Brush()->SetStyle(TBrushStyle::bsClear);
            DrawText(c, text, r, k.shownAs | DT_SINGLELINE | DT_VCENTER);
        });
        EXPECT_EQ(rtl, ltr);
    }
    // Measuring gives the same size both ways round.
    TBitmap bmp(W, H);
    TCanvasOrientation turn(*bmp.Canvas(), true, W);
    TRect m = box;
    DrawText(*bmp.Canvas(), text, m, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(m.Left, box.Left);
    EXPECT_EQ(m.Width(), bmp.Canvas()->TextWidth(text));
}

// The orientation a scope set is taken back however the scope ends, and a
// scope inside another gives back the outer one's.
TEST(CanvasOrientation, TheSwitchIsAlwaysRestored)
{
    TCanvas c;
    EXPECT_FALSE(c.MirrorWidth());
    {
        TCanvasOrientation outer(c, true, 90);
        EXPECT_EQ(c.MirrorWidth(), 90);
        {
            TCanvasOrientation upright(c, false);
            EXPECT_FALSE(c.MirrorWidth());
            EXPECT_EQ(c.DeviceX(5), 5);
            EXPECT_EQ(c.DeviceRect({1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
        }
        EXPECT_EQ(c.MirrorWidth(), 90);
        EXPECT_EQ(c.DeviceX(0), 89);
        EXPECT_EQ(c.DeviceRect({10, 2, 30, 4}), (TRect{60, 2, 80, 4}));
        // A reversed box stays reversed, so a copy that turns a picture still turns it.
        EXPECT_EQ(c.DeviceRect({30, 2, 10, 4}), (TRect{80, 2, 60, 4}));
        try {
            TCanvasOrientation inner(c, true, 40);
            EXPECT_EQ(c.MirrorWidth(), 40);
            throw std::runtime_error("painting failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(c.MirrorWidth(), 90);
    }
    EXPECT_FALSE(c.MirrorWidth());
}

// A line of text drawn on a mirrored canvas reads as the mirror of the
// left-to-right line: its start at the box's right edge, and the spaces that
// end it at its far side, where the next piece of a line follows.
TEST(CanvasOrientation, TextEndsWithItsSpacesOnItsFarSide)
{
    const auto inkOf = [](const QImage& img) {
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return std::pair{left, right};
    };
    for (const char* text : {"mm   ", "   mm", "m m"}) {
        SCOPED_TRACE(text);
        const auto draw = [&](TCanvas& c) {
            c.Font()->SetColor(clBlack);
            TRect box{0, 0, W, H};
            DrawText(c, QString::fromLatin1(text), box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        };
        const auto [ltrLeft, ltrRight] = inkOf(Paint(false, draw));
        const auto [rtlLeft, rtlRight] = inkOf(Paint(true, draw));
        ASSERT_LE(ltrLeft, ltrRight);
        EXPECT_NEAR(rtlRight, W - 1 - ltrLeft, 1);
        EXPECT_NEAR(rtlLeft, W - 1 - ltrRight, 1);
    }
}

/*
 * Exercises the grid's speed button on a shown 300 by 100 form: default properties, where the
 * glyph and caption go, grouped and check-style down states, pressing and releasing, disabled and
 * shaded glyphs, colour looks, gradients, linked actions, accelerators, double clicks, hot
 * tracking and the themed face. The fixture's Make parents each button to the form at y 10, 40 by
 * 24, with an optional group index, and counts its clicks. Shot grabs the whole form and cuts out
 * one button, so pixel checks are in button coordinates. Mouse and key input go through Simulate.
 */
#include "grid/support/ZvGridButton.h"

#include "platform/ActnList.h"
#include "platform/Forms.h"
#include "platform/Seams.h"

#include "tests/common/TestUtil.h"
#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

// A 10 x 10 glyph: a red square on a white ground (the bottom-left pixel, so white is see-through).
std::unique_ptr<TBitmap> RedSquare()
{
    // The image is built through a QImage so each pixel is set exactly; rows and columns 2 to 7
    // are red.
    auto bmp = std::make_unique<TBitmap>(10, 10);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    bmp->SetImage(img);
    return bmp;
}

struct TButtonForm : ::testing::Test {
    TForm form{nullptr};
    int clicks = 0;

    // Buttons are created with the form as owner; a test may still delete one itself, as the
    // layout test does.
    TZvGridButton* Make(int left, int group = 0)
    {
        auto* b = new TZvGridButton(&form);
        b->SetParent(&form);
        b->SetBounds(left, 10, 40, 24);
        b->SetGroupIndex(group);
        // Each click, whether from the mouse or an accelerator, adds to clicks on this fixture.
        b->OnClick = [this](TObject*) { ++clicks; };
        return b;
    }

    void SetUp() override
    {
        // The form is shown in SetUp, so every test paints into a real window before Shot grabs
        // it.
        form.SetBounds(0, 0, 300, 100);
        form.Show();
    }

    // The button as drawn, cut out of its form.
    QImage Shot(TZvGridButton* b)
    {
        // grab() renders the form's window; copying the button's left, top, width and height out
        // of it leaves just the button.
        const QImage all = form.Handle()->grab().toImage();
        return all.copy(b->Left(), b->Top(), b->Width(), b->Height());
    }
};

}  // namespace

TEST_F(TButtonForm, StartsWithItsDefaults)
{
    TZvGridButton* b = new TZvGridButton(&form);
    // 23 by 22 comes from the constructor, before any SetBounds.
    EXPECT_EQ(b->Width(), 23);
    EXPECT_EQ(b->Height(), 22);
    EXPECT_TRUE(b->Flat());
    // -1 is an accepted margin; the layout test shows -1 centring the glyph.
    EXPECT_EQ(b->Margin(), -1);
    EXPECT_EQ(b->Spacing(), 4);
    EXPECT_EQ(b->ColorHot(), TColor(0xCAC7C7));
    EXPECT_EQ(b->ColorChecked(), TColor(0x808080));
    EXPECT_EQ(b->BorderColor(), clNone);
    EXPECT_TRUE(b->Shaded());
    EXPECT_FALSE(b->Down());
    b->SetMargin(-2);   // refused
    EXPECT_EQ(b->Margin(), -1);
    b->SetMargin(3);
    EXPECT_EQ(b->Margin(), 3);
}

// Without a caption the glyph sits in the top-left corner whatever the layout says.
TEST_F(TButtonForm, AGlyphWithoutCaptionSitsAtTheTopLeft)
{
    auto glyph = RedSquare();
    const TButtonLayout layouts[] = {TButtonLayout::blGlyphLeft, TButtonLayout::blGlyphRight,
                                     TButtonLayout::blGlyphTop, TButtonLayout::blGlyphBottom};
    for (TButtonLayout layout : layouts) {
        // Margin 8 and spacing 6 would move the glyph if they applied without a caption.
        TZvGridButton* b = Make(10);
        b->SetGlyph(glyph.get());
        b->SetLayout(layout);
        b->SetMargin(8);
        b->SetSpacing(6);
        const QImage shot = Shot(b);
        // The red square covers glyph pixels 2 to 7, so red at (2, 2) and (7, 7) places the
        // glyph's top-left at the button's, and (12, 12) stays clear of it.
        EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0)) << int(layout);
        EXPECT_EQ(shot.pixelColor(7, 7), QColor(255, 0, 0)) << int(layout);
        EXPECT_NE(shot.pixelColor(12, 12), QColor(255, 0, 0)) << int(layout);
        // Deleted so the next layout's button sits alone at the same place.
        delete b;
    }
}

TEST_F(TButtonForm, LayingOutAGlyphBesideACaption)
{
    TBitmap canvasOwner(10, 10);
    TPoint glyphPos;
    TRect text;
    const TRect client{0, 0, 100, 30};
    // Margin -1 with an empty caption centres: (100 - 16 + 1) / 2 = 42 across and (30 - 16 + 1) /
    // 2 = 7 down.
    TZvGridButton::LayoutGlyphAndCaption(canvasOwner.Canvas(), client, TSize{16, 16}, "", TButtonLayout::blGlyphLeft,
                                         -1, 4, TPoint{0, 0}, false, glyphPos, text);
    EXPECT_EQ(glyphPos.X, (100 - 16 + 1) / 2);   // no caption: no spacing, centred
    EXPECT_EQ(glyphPos.Y, (30 - 16 + 1) / 2);
    // Right layout with margin 5: 100 - 5 - 16 = 79, and the offset point's X of 1 makes it 80.
    TZvGridButton::LayoutGlyphAndCaption(canvasOwner.Canvas(), client, TSize{16, 16}, "", TButtonLayout::blGlyphRight,
                                         5, 4, TPoint{1, 1}, false, glyphPos, text);
    EXPECT_EQ(glyphPos.X, 100 - 5 - 16 + 1);
    // Right to left swaps left and right.
    TZvGridButton::LayoutGlyphAndCaption(canvasOwner.Canvas(), client, TSize{16, 16}, "", TButtonLayout::blGlyphLeft,
                                         5, 4, TPoint{0, 0}, true, glyphPos, text);
    // With the right-to-left flag, the left layout lands where a right one would: 100 - 5 - 16 =
    // 79, with no offset.
    EXPECT_EQ(glyphPos.X, 100 - 5 - 16);
    // With a caption, the glyph sits at the margin, 3, and the text begins after the glyph and the
    // spacing: 3 + 16 + 4 = 23.
    TZvGridButton::LayoutGlyphAndCaption(canvasOwner.Canvas(), client, TSize{16, 16}, "Find",
                                         TButtonLayout::blGlyphLeft, 3, 4, TPoint{0, 0}, false, glyphPos, text);
    EXPECT_EQ(glyphPos.X, 3);
    EXPECT_EQ(text.Left, 3 + 16 + 4);
    EXPECT_GT(text.Right, text.Left);
}

TEST_F(TButtonForm, AGroupedButtonThatIsDownStaysDownUnlessAllMayBeUp)
{
    TZvGridButton* a = Make(10, 1);
    TZvGridButton* b = Make(60, 1);
    // Both buttons share group 1; the first click puts a down and marks it exclusive.
    Simulate::Click(a, {5, 5});
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), TZvGridButtonState::bsExclusive);
    Simulate::Click(a, {5, 5});   // again: stays down
    EXPECT_TRUE(a->Down());
    // Both clicks reached OnClick, though the second changed nothing.
    EXPECT_EQ(clicks, 2);

    Simulate::Click(b, {5, 5});   // the other one of the group goes down, this one up
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), TZvGridButtonState::bsUp);

    b->SetAllowAllUp(true);   // told to the group
    EXPECT_TRUE(a->AllowAllUp());
    // With all-up allowed, clicking the down button lifts it.
    Simulate::Click(b, {5, 5});
    EXPECT_FALSE(b->Down());

    // Without a group index or check style a button is never down.
    TZvGridButton* plain = Make(110);
    // Group index 0 with the default style: SetDown is ignored.
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down());
    // Check style toggles the down state on each click instead.
    plain->SetStyle(TZvGridButtonStyle::tasCheck);
    Simulate::Click(plain, {5, 5});
    EXPECT_TRUE(plain->Down());
    Simulate::Click(plain, {5, 5});
    EXPECT_FALSE(plain->Down());
}

TEST_F(TButtonForm, AReleaseOutsideEndsThePressWithoutAClick)
{
    TZvGridButton* plain = Make(10);
    // Pressing inside gives bsDown; moving out with the left button still held returns it to bsUp.
    Simulate::MouseDown(plain, {5, 5});
    EXPECT_EQ(plain->State(), TZvGridButtonState::bsDown);
    Simulate::MouseMove(plain, {200, 5}, Qt::LeftButton);
    EXPECT_EQ(plain->State(), TZvGridButtonState::bsUp);
    // Releasing outside ends the press with no click, and the state stays up.
    Simulate::MouseUp(plain, {200, 5});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(plain->State(), TZvGridButtonState::bsUp);

    TZvGridButton* grouped = Make(60, 2);
    // A grouped button that is already down keeps down and exclusive after a press released
    // outside.
    grouped->SetDown(true);
    Simulate::MouseDown(grouped, {5, 5});
    Simulate::MouseUp(grouped, {200, 5});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(grouped->Down());
    EXPECT_EQ(grouped->State(), TZvGridButtonState::bsExclusive);
}

TEST_F(TButtonForm, ADisabledButtonShowsTheGreyGlyph)
{
    auto glyph = RedSquare();
    TZvGridButton* b = Make(10);
    b->SetGlyph(glyph.get());
    // Setting the glyph builds the disabled and shade images from it at once.
    ASSERT_FALSE(b->GlyphDisabled()->Empty());
    // Red (255, 0, 0) turns into ((255 / 3) / 2 + 96) in every channel.
    EXPECT_EQ(b->GlyphDisabled()->Image().pixelColor(4, 4), QColor(138, 138, 138));
    // The shade turns coloured pixels mid-grey and leaves the white ground at (0, 0) white.
    EXPECT_EQ(b->GlyphShade()->Image().pixelColor(4, 4), QColor(128, 128, 128));
    EXPECT_EQ(b->GlyphShade()->Image().pixelColor(0, 0), QColor(255, 255, 255));
    // Disabling switches the drawn glyph to the grey one and the state to bsDisabled.
    b->SetEnabled(false);
    const QImage shot = Shot(b);
    EXPECT_EQ(shot.pixelColor(4, 4), QColor(138, 138, 138));
    EXPECT_EQ(b->State(), TZvGridButtonState::bsDisabled);

    // A disabled glyph given first is kept when the glyph comes later.
    TZvGridButton* c = Make(60);
    TBitmap own(10, 10);
    own.Canvas()->Brush()->SetColor(clBlue);
    own.Canvas()->FillRect(TRect{0, 0, 10, 10});
    // Given before the glyph, this blue bitmap survives SetGlyph instead of being rebuilt from the
    // glyph.
    c->SetGlyphDisabled(&own);
    c->SetGlyph(glyph.get());
    EXPECT_EQ(c->GlyphDisabled()->Image().pixelColor(4, 4), QColor(0, 0, 255));
}

TEST_F(TButtonForm, LooksSetTheirColours)
{
    TZvGridButton* b = Make(10);
    b->SetFlat(false);
    b->SetBorderColor(clRed);
    // SetLook(0) overrides the earlier settings: flat again, rounded, border cleared, and its own
    // colours.
    b->SetLook(0);
    EXPECT_TRUE(b->Flat());
    EXPECT_TRUE(b->Rounded());
    EXPECT_EQ(b->BorderColor(), clNone);
    EXPECT_EQ(b->Color(), TColor(0xEDF1F1));
    EXPECT_EQ(b->BorderDownColor(), TColor(0xAF987A));
    EXPECT_EQ(b->BorderHotColor(), TColor(0xC3CECE));
    // Look 3 has square corners and its own gradient end and hot colours.
    b->SetLook(3);
    EXPECT_FALSE(b->Rounded());
    EXPECT_EQ(b->ColorTo(), TColor(0x8CC0B1));
    EXPECT_EQ(b->ColorHot(), TColor(0xCCF4FF));
    b->SetLook(9);   // ignored
    EXPECT_EQ(b->ColorTo(), TColor(0x8CC0B1));

    // The flat face is painted in Color when the pointer is elsewhere.
    b->SetLook(5);
    // Set after the look, the green replaces the look's face colour; (20, 12) is near the middle
    // of the 40 by 24 button.
    b->SetColor(0x00FF00);
    const QImage shot = Shot(b);
    EXPECT_EQ(shot.pixelColor(20, 12), QColor(0, 255, 0));
    // The shot is also saved as an image for inspection, and the save must succeed.
    EXPECT_TRUE(shot.save(ScreenshotFolder() + QStringLiteral("/grid-button.png")));
}

TEST_F(TButtonForm, GradientBandsRunFromColourToColour)
{
    TBitmap bmp(10, 16);
    // 16 steps over 16 rows, from black to 0xF0F0F0: each band is one row and adds 240 / 16 = 15
    // per channel, so row 15 is 15 × 15 = 225.
    TZvGridButton::DrawButtonGradient(bmp.Canvas(), 0x000000, 0xF0F0F0, true, TRect{0, 0, 10, 16}, 16, clNone);
    const QImage img = bmp.Image();
    EXPECT_EQ(img.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(img.pixelColor(5, 15), QColor(225, 225, 225));   // band 15 of 16
    EXPECT_LT(img.pixelColor(5, 4).red(), img.pixelColor(5, 12).red());
}

TEST_F(TButtonForm, ALinkedActionReachesOnlyWhatTheButtonStillSharesWithIt)
{
    TAction action(&form);
    action.SetCaption("Find");
    action.SetGroupIndex(3);
    action.SetChecked(true);
    TZvGridButton* b = Make(10);
    b->SetAllowAllUp(true);
    // AllowAllUp is set before linking, so an unchecked action can later lift the button.
    b->SetAction(&action);
    // Linking fills the defaults: the caption, the group and the down state.
    EXPECT_EQ(b->Caption(), "Find");
    EXPECT_EQ(b->GroupIndex(), 3);
    EXPECT_TRUE(b->Down());

    // Each case changes the action, then says whether the button shows what it should.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    auto run = [](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            c.change();
            EXPECT_TRUE(c.shows()) << c.what;
        }
    };
    // While nothing has been set on the button itself, the caption, the checked state and the
    // group all follow the action.
    run({
        {"caption", [&] { action.SetCaption("Search"); }, [&] { return b->Caption() == "Search"; }},
        {"checked", [&] { action.SetChecked(false); }, [&] { return !b->Down(); }},
        {"group", [&] { action.SetGroupIndex(4); }, [&] { return b->GroupIndex() == 4; }},
    });

    // Changed on the button, caption and group stop following the action;
    // the down state follows only while all buttons of the group may be up.
    b->SetCaption("Mine");
    b->SetGroupIndex(7);
    b->SetAllowAllUp(false);
    run({
        {"caption", [&] { action.SetCaption("Other"); }, [&] { return b->Caption() == "Mine"; }},
        {"checked", [&] { action.SetChecked(true); }, [&] { return !b->Down(); }},
        {"group", [&] { action.SetGroupIndex(5); }, [&] { return b->GroupIndex() == 7; }},
    });
    // What is not linked by value still follows.
    action.SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
}

TEST_F(TButtonForm, AButtonPushedUpByItsGroupUnchecksItsAction)
{
    TAction action(&form);
    TZvGridButton* a = Make(10, 1);
    TZvGridButton* b = Make(60, 1);
    a->SetAction(&action);
    a->OnClick = nullptr;   // the click runs the action
    int runs = 0;
    // Checking the action inside the handler is what makes it report Checked after the click.
    action.OnExecute = [&](TObject*) {
        ++runs;
        action.SetChecked(true);
    };
    Simulate::Click(a, {5, 5});
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(a->Down());
    EXPECT_TRUE(action.Checked());

    // b going down in the same group lifts a, and the lifted button clears its action's Checked.
    Simulate::Click(b, {5, 5});
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_FALSE(action.Checked());
}

TEST_F(TButtonForm, TheAcceleratorClicksAShownEnabledButton)
{
    TZvGridButton* b = Make(10);
    // The ampersand marks G as the accelerator.
    b->SetCaption("&Go");
    Simulate::Key(&form, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_EQ(clicks, 1);
    // Disabled, then hidden: neither button reacts to Alt+G, so clicks stays 1.
    b->SetEnabled(false);
    Simulate::Key(&form, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_EQ(clicks, 1);
    b->SetEnabled(true);
    b->SetVisible(false);
    Simulate::Key(&form, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_EQ(clicks, 1);
}

TEST_F(TButtonForm, ADoubleClickReportsOnlyOnAButtonThatIsDown)
{
    TZvGridButton* b = Make(10, 1);
    int doubles = 0;
    b->OnDblClick = [&](TObject*) { ++doubles; };
    b->SetAllowAllUp(true);
    // The first click puts the grouped button down; the second press is the double click.
    Simulate::DoubleClick(b, {5, 5});
    EXPECT_EQ(doubles, 1);

    TZvGridButton* plain = Make(60);
    int plainDoubles = 0;
    plain->OnDblClick = [&](TObject*) { ++plainDoubles; };
    // An ungrouped, non-check button never goes down, so its double click is not reported.
    Simulate::DoubleClick(plain, {5, 5});
    EXPECT_EQ(plainDoubles, 0);
}

TEST_F(TButtonForm, MouseEnterAndLeaveFollowTheHotLook)
{
    TZvGridButton* b = Make(10);
    std::vector<bool> hotAtEvent;
    // Each handler records MouseInControl at the moment it runs.
    b->OnMouseEnter = [&](TObject*) { hotAtEvent.push_back(b->MouseInControl()); };
    b->OnMouseLeave = [&](TObject*) { hotAtEvent.push_back(b->MouseInControl()); };
    // Perform delivers the messages directly, without moving any pointer.
    b->Perform(CM_MOUSEENTER);
    b->Perform(CM_MOUSELEAVE);
    // MouseInControl is already true inside OnMouseEnter and already false inside OnMouseLeave.
    EXPECT_EQ(hotAtEvent, (std::vector<bool>{true, false}));
}

TEST_F(TButtonForm, AFramedButtonTakesTheThemedFaceOnlyWithAutoXPStyle)
{
    TZvGridButton* b = Make(10);
    // Framed and without a caption, so only the face can differ between the shots.
    b->SetFlat(false);
    b->SetCaption("");
    // processEvents lets the repaint happen before the grab.
    QApplication::processEvents();
    const QImage classic = Shot(b);
    b->SetAutoXPStyle(true);
    QApplication::processEvents();
    const QImage themed = Shot(b);
    EXPECT_NE(classic, themed);
    b->SetAutoXPStyle(false);
    QApplication::processEvents();
    // Turning the style off again restores the exact classic image.
    EXPECT_EQ(Shot(b), classic);
}

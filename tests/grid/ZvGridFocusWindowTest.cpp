#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridFocusWindow.h"

#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

// The glow window is a window of its own above the grid, not a child clipped
// to it: it is placed in screen coordinates and never takes the focus.
TEST(FocusWindow, IsATopLevelPopUpThatNeverTakesTheFocus)
{
    TGridOnForm<> on;
    on.form->SetBounds(0, 0, 300, 200);
    auto* grid = on.PlaceGrid();
    on.form->Show();

    TGridFocusWindow* glow = grid->FocusFrameWindow();
    ASSERT_NE(glow, nullptr);
    glow->SetBounds(-5, -5, 60, 30);   // reaching past the grid's corner
    glow->SetVisible(true);
    ASSERT_TRUE(glow->HandleAllocated());
    QWidget* w = glow->Handle();
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(-5, -5, 60, 30));
    EXPECT_FALSE(glow->Enabled());

    // Its picture is what it shows.
    QImage picture(60, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(0, 0, 255, 255));
    glow->SetAlphaImage(picture);
    const QImage shown = w->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 15), QColor(0, 0, 255));

    glow->SetVisible(false);
    EXPECT_FALSE(w->isVisible());
}

// Showing the frame around a 64 x 22 cell gives a 73 x 31 window, four
// pixels up and left of the cell, that shows only its ring; the alpha-image
// step sizes a window without moving it.
TEST(FocusWindow, ShowingTheFrameSizesPlacesAndRingsItsWindow)
{
    TGridOnForm<> on;
    auto* grid = on.PlaceGrid({300, 200}, {300, 200});
    on.form->Show();

    TGridFocusWindow* glow = grid->FocusFrameWindow();
    ASSERT_NE(glow, nullptr);
    grid->ShowFocusFrame(Rect(10, 10, 74, 32));
    QWidget* w = glow->Handle();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const TPoint origin = grid->ClientToScreen(Point(6, 6));
    EXPECT_EQ(w->geometry(), QRect(origin.X, origin.Y, 73, 31));
    EXPECT_EQ(glow->AlphaImage().size(), QSize(73, 31));
    EXPECT_FALSE(w->mask().contains(QPoint(30, 15))) << "the cell itself stays clear";
    EXPECT_TRUE(w->mask().contains(QPoint(1, 1)));

    grid->SetWindowAlphaImage(glow, QImage(20, 12, QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(w->geometry(), QRect(origin.X, origin.Y, 20, 12));

    grid->HideFocusFrame();
    EXPECT_FALSE(w->isVisible());
}

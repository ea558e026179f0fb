// The analog clock on a shown form: geometry, hit testing of face, margin and
// AM/PM box, clicks and keys, SetHour/SetMinute with the animation stepped on
// the test clock, the OnChange rule, live mode, painting and both style tables.
#include "dropdowns/clock/ZvWatch.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "tests/common/TestSeams.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace {

// Builds a time-of-day value with zero milliseconds; seconds default to 0, so the cases below
// state only an hour and a minute.
TDateTime At(int h, int m, int s = 0) { return EncodeTime(h, m, s, 0); }

// Each test gets its own 400x300 form, already shown, with one watch at (10,10). Changes counts
// the watch's OnChange calls. Seams supplies the test clock, whose Advance drives the watch's
// timers and whose Sleeps records blocking waits.
struct TWatchFixture : ::testing::Test {
    TTestSeams Seams;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    // The watch is constructed with the form as owner and then parented to it; the fixture never
    // deletes it and reaches it only through this pointer.
    TZvWatch* Watch = nullptr;
    // Tests that check OnChange in several phases set this back to 0 between the phases.
    int Changes = 0;

    void SetUp() override
    {
        Form->SetBounds(0, 0, 400, 300);
        Watch = new TZvWatch(Form.get());
        // The watch is parented before Show, and processEvents lets the queued show and paint
        // events run before any test body reads geometry or pixels.
        Watch->SetParent(Form.get());
        Watch->SetLeft(10);
        Watch->SetTop(10);
        // The lambda ignores the sender and only counts, so a test sees how often the watch fired
        // but not with what time.
        Watch->OnChange = [this](TObject*) { ++Changes; };
        Form->Show();
        QApplication::processEvents();
    }
    // Runs the animation until it stops, recording the time after each tick.
    std::vector<String> RunAnimation()
    {
        std::vector<String> steps;
        // The 200-tick cap ends the loop even if Animating never turns false; with animation off
        // or already finished it returns an empty list without advancing the clock.
        for (int i = 0; i < 200 && Watch->Animating(); ++i) {
            // The clock advances one WindowTimerFloor per iteration, so each recorded entry is the
            // time after one tick; the animation tests index steps on that basis.
            Seams.Clock().Advance(WindowTimerFloor);
            steps.push_back(Text());
        }
        return steps;
    }
    String Text() const
    {
        // Seconds and milliseconds are decoded but dropped; only HH:MM is ever compared.
        int h, m, s, ms;
        DecodeTime(Watch->Time(), h, m, s, ms);
        // Width 2 with '0' fill pads both fields, e.g. 9:05 gives "09:05" and 0:00 gives "00:00".
        return QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0'));
    }
};

TEST_F(TWatchFixture, GeometryFollowsTheClientAndTheSize)
{
    // W and H are the watch's bounds and Size the appearance size, where 0 means fit the client;
    // Face, Centre and R are what the three geometry getters must report.
    struct TCase {
        int W, H, Size;
        TRect Face;
        TPoint Centre;
        double R;
    };
    // 180x180 at Size 0 keeps a 10-pixel margin, a 160 face and R 80. 300x200 takes the shorter
    // side less the margin, 180, centred at x 60. Size 300 is larger than the client and is cut to
    // 180 with no margin. Size 100 gives a centred 100 face and R 50. At 181 the face grows to
    // 161, but the half of 161 rounds down, so the centre and R stay 90 and 80.
    const TCase cases[] = {
        {180, 180, 0, Rect(10, 10, 170, 170), Point(90, 90), 80},
        {300, 200, 0, Rect(60, 10, 240, 190), Point(150, 100), 90},
        {180, 180, 300, Rect(0, 0, 180, 180), Point(90, 90), 90},
        {180, 180, 100, Rect(40, 40, 140, 140), Point(90, 90), 50},
        {181, 181, 0, Rect(10, 10, 171, 171), Point(90, 90), 80},
    };
    for (const TCase& c : cases) {
        Watch->SetBounds(10, 10, c.W, c.H);
        Watch->Appearance()->SetSize(c.Size);
        EXPECT_EQ(Watch->GetClockRect(), c.Face) << c.W << "x" << c.H << " " << c.Size;
        EXPECT_EQ(Watch->GetClockCenter(), c.Centre) << c.W << "x" << c.H << " " << c.Size;
        EXPECT_EQ(Watch->GetClockRadius(), c.R) << c.W << "x" << c.H << " " << c.Size;
    }
    // The first case is restored before the AM/PM checks, which rely on centre (90,90) and R 80.
    Watch->SetBounds(10, 10, 180, 180);
    Watch->Appearance()->SetSize(0);
    const TRect box = Watch->GetAMPMRect();
    // The box is centred on the face's vertical axis and lies below the centre.
    EXPECT_EQ(box.Left + box.Width() / 2, 90);
    EXPECT_GT(box.Top, 90);
    // The top lies one third of the gap between box height and radius below the centre, rounded: a
    // box 16 high gives round(64/3) = 21, so its top is at 111.
    EXPECT_EQ(box.Top, int(std::nearbyint((80.0 - box.Height()) / 3)) + 90);
    Watch->SetShowAMPM(false);
    // With the box hidden, the getter returns the all -1 rectangle rather than an empty box.
    EXPECT_EQ(Watch->GetAMPMRect(), Rect(-1, -1, -1, -1));
}

TEST_F(TWatchFixture, PointsOnTheFaceAndMarginGiveMinutesAndHours)
{
    // Minute is the direction from the centre, read clockwise from 12; HourAM and HourPM are the
    // hours for the same point when the current time is before or after noon.
    struct TCase {
        int X, Y;
        int Minute;
        int HourAM, HourPM;
    };
    // The first four points lie 86 from the centre, past the 80 radius, yet map like face points,
    // e.g. (176,90) and (150,90) both give 15. (85,30) and (95,30) lie just either side of 12. The
    // diagonals fall halfway between marks, and the table pins what the conversion gives there.
    const TCase cases[] = {
        {176, 90, 15, 3, 15},  {90, 176, 30, 6, 18}, {4, 90, 45, 9, 21},   {90, 4, 0, 0, 12},
        {85, 30, 59, 0, 12},   {95, 30, 1, 0, 12},   {150, 90, 15, 3, 15}, {130, 130, 23, 5, 17},
        {50, 130, 37, 7, 19},  {50, 50, 53, 11, 23}, {90, 90, 23, 5, 17},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Watch->PointToMinute(c.X, c.Y), c.Minute) << c.X << "," << c.Y;
        // The current time picks the half of the day: at 1:00 the points give hours 0 to 11, and
        // at 13:00 the same points give 12 to 23.
        Watch->SetTime(At(1, 0));
        EXPECT_EQ(Watch->PointToHour(c.X, c.Y), c.HourAM) << c.X << "," << c.Y;
        Watch->SetTime(At(13, 0));
        EXPECT_EQ(Watch->PointToHour(c.X, c.Y), c.HourPM) << c.X << "," << c.Y;
    }
}

TEST_F(TWatchFixture, ClicksSetTheHourInsideAndTheMinuteInTheMargin)
{
    // With animation off, a click changes the time at once, so Text can be read right after it.
    Watch->SetAnimation(false);
    Watch->SetTime(At(2, 10));
    // (150,90) is 60 from the centre, inside the 80 radius, so it sets the hour and keeps the
    // minutes.
    Simulate::Click(Watch, Point(150, 90));   // inside, at 3
    EXPECT_EQ(Text(), QStringLiteral("03:10"));
    // (90,176) is 86 from the centre, past the face, so its direction sets the minutes; straight
    // down is 30.
    Simulate::Click(Watch, Point(90, 176));   // margin, at 6
    EXPECT_EQ(Text(), QStringLiteral("03:30"));
    Simulate::Click(Watch, Point(4, 4));      // the corner of the square counts as margin: 45 degrees
    // The corner's direction is 315 degrees from 12, which is 52.5 minutes and is reported as 53.
    EXPECT_EQ(Text(), QStringLiteral("03:53"));
    // Any button's release counts.
    Simulate::MouseDown(Watch, Point(90, 40), Qt::RightButton);
    // (90,40) is 50 above the centre, inside the face, so the release sets the hour at 12, which
    // in the morning half is 0.
    Simulate::MouseUp(Watch, Point(90, 40), Qt::RightButton);
    EXPECT_EQ(Text(), QStringLiteral("00:53"));
    // Live mode ignores clicks and keys.
    Watch->Settings()->SetAuto(true);
    const TDateTime kept = Watch->Time();
    Simulate::Click(Watch, Point(150, 90));
    Watch->ClockKeyDown(VK_PRIOR);
    // Auto is switched off before the comparison, so Time is read back outside live mode.
    Watch->Settings()->SetAuto(false);
    EXPECT_EQ(Watch->Time(), kept);
}

TEST_F(TWatchFixture, TheAMPMBoxSwitchesTheHalfOfTheDayWithOneChange)
{
    Watch->SetTime(At(9, 15));
    // A zero advance, an event pass and a paint settle pending timer and paint work before the box
    // rectangle is read and clicked.
    Seams.Clock().Advance(0);
    QApplication::processEvents();
    (void)Watch->PaintToImage();
    const TRect box = Watch->GetAMPMRect();
    // The click lands 3 pixels inside the box's top-left corner, so it falls inside the box rather
    // than on its edge.
    Simulate::Click(Watch, Point(box.Left + 3, box.Top + 3));
    // Twelve hours are added and the minutes stay as they were.
    EXPECT_EQ(Text(), QStringLiteral("21:15"));
    EXPECT_FALSE(Watch->AM());
    EXPECT_EQ(Changes, 1);
    // The box scrolled one pixel per 10 ms sleep, the thread blocked meanwhile.
    EXPECT_EQ(Seams.Clock().Sleeps().size(), size_t(box.Height() - 2));
    // The second click takes twelve hours off again and fires a second time, so each switch fires
    // exactly once.
    Simulate::Click(Watch, Point(box.Left + 3, box.Top + 3));
    EXPECT_EQ(Text(), QStringLiteral("09:15"));
    EXPECT_TRUE(Watch->AM());
    EXPECT_EQ(Changes, 2);
}

TEST_F(TWatchFixture, AnimatedChangesStepOnTheClockAndFireOnce)
{
    Watch->SetTime(At(3, 0));
    // With animation on, SetHour only starts the move; Time still reads the old hour until the
    // first tick.
    Watch->SetHour(15);
    EXPECT_EQ(Text(), QStringLiteral("03:00"));
    std::vector<String> steps = RunAnimation();
    // nearest(12 / 10) = 1: one hour per tick.
    ASSERT_GE(steps.size(), 12u);
    // Twelve one-hour ticks run from 04:00 to 15:00; OnChange fires when the target is reached,
    // not on each step.
    EXPECT_EQ(steps[0], QStringLiteral("04:00"));
    EXPECT_EQ(steps[11], QStringLiteral("15:00"));
    EXPECT_EQ(Changes, 1);

    // From 45 to 0 the minute runs forward through 59, carries the hour, fires once.
    Changes = 0;
    // Going forward from 45 to 60 is 15 minutes, and nearest(15 / 10) = 2 gives 47, 49 … 59; the
    // next step carries into 16:00.
    Watch->SetTime(At(15, 45));
    Watch->SetMinute(0);
    steps = RunAnimation();
    EXPECT_EQ(steps.front(), QStringLiteral("15:47"));
    EXPECT_EQ(Text(), QStringLiteral("16:00"));
    // No middle step may read 15:00, which would mean the minute wrapped to 0 without carrying the
    // hour.
    for (size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_NE(steps[i], QStringLiteral("15:00"));
    EXPECT_EQ(Changes, 1);

    // A factor below 1 acts as 1: the pointer jumps in one step.
    Changes = 0;
    Watch->SetAnimationFactor(0);
    // From 16:00 to hour 2, the first tick covers the whole distance.
    Watch->SetHour(2);
    steps = RunAnimation();
    EXPECT_EQ(steps.front(), QStringLiteral("02:00"));
    EXPECT_EQ(Changes, 1);
}

TEST_F(TWatchFixture, AnAnimatedHourPastTheDayIsRefusedQuietly)
{
    Watch->SetTime(At(3, 0));
    // Each of these hours lies outside 0 to 23; on the animated path SetHour neither starts a move
    // nor throws.
    for (int hour : {24, 99, -1}) {
        Watch->SetHour(hour);
        EXPECT_FALSE(Watch->Animating()) << hour;
        RunAnimation();
        EXPECT_EQ(Text(), QStringLiteral("03:00")) << hour;
    }
    // The seams recorded no box, and nothing fired for the refused hours.
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Changes, 0);
    // The clock goes on taking sound hours.
    Watch->SetHour(5);
    RunAnimation();
    EXPECT_EQ(Text(), QStringLiteral("05:00"));
}

TEST_F(TWatchFixture, DirectChangesFireOnlyAtTheRecordedTarget)
{
    // In direct mode, SetHour and SetMinute apply at once and can throw.
    Watch->SetAnimation(false);
    // Moving away from the recorded target changes the time but does not fire.
    Watch->SetHour(5);
    EXPECT_EQ(Text(), QStringLiteral("05:00"));
    EXPECT_EQ(Changes, 0);
    Watch->SetHour(0);
    EXPECT_EQ(Changes, 1);   // the target recorded at start is 0
    // The Time setter never fires.
    Watch->SetTime(At(7, 7));
    EXPECT_EQ(Changes, 1);
    // 60 is one past the last minute, and SetMinute rejects it with an Exception.
    EXPECT_THROW(Watch->SetMinute(60), Exception);
    try {
        // 75 is rejected the same way; the text of that rejection is checked below.
        Watch->SetMinute(75);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid time"));
    }
    // In direct mode an hour of 24 throws EConvertError, while the animated path refuses it
    // quietly; after all three failures the time is still 07:07.
    EXPECT_THROW(Watch->SetHour(24), EConvertError);
    EXPECT_EQ(Text(), QStringLiteral("07:07"));
}

TEST_F(TWatchFixture, KeysOfThePopupSetHoursAndMinutes)
{
    // H and M are the start time, Key is the key sent to ClockKeyDown, and Result is the HH:MM
    // left after any animation ends.
    struct TCase {
        int H, M;
        WORD Key;
        const char* Result;
    };
    // Right and left move one minute, with carry and wrap (10:59 to 11:00, 00:00 to 23:59). The
    // page keys move one hour and wrap at midnight. Home sets the hour to 12. End rounds to the
    // nearest hour (20 down, 45 up). 0x41 takes a PM time back twelve hours and leaves AM alone;
    // 0x50 moves an AM time forward twelve hours. Up and down change nothing.
    const TCase cases[] = {
        {10, 59, VK_RIGHT, "11:00"}, {10, 20, VK_RIGHT, "10:21"}, {0, 0, VK_LEFT, "23:59"},
        {10, 20, VK_LEFT, "10:19"},  {23, 5, VK_PRIOR, "00:05"},  {0, 5, VK_NEXT, "23:05"},
        {10, 5, VK_PRIOR, "11:05"},  {10, 5, VK_NEXT, "09:05"},   {7, 5, VK_HOME, "12:05"},
        {7, 20, VK_END, "07:00"},    {7, 45, VK_END, "08:00"},    {15, 5, 0x41, "03:05"},      {3, 5, 0x50, "15:05"},
        {3, 5, 0x41, "03:05"},       {3, 5, VK_UP, "03:05"},      {3, 5, VK_DOWN, "03:05"},
    };
    // Both passes use the same table, so animated key moves must end where the direct ones land.
    for (const bool animated : {false, true}) {
        Watch->SetAnimation(animated);
        for (const TCase& c : cases) {
            // SetTime resets the start for each case, so no case depends on the one before it.
            Watch->SetTime(At(c.H, c.M));
            Watch->ClockKeyDown(c.Key);
            RunAnimation();
            EXPECT_EQ(Text(), QString::fromLatin1(c.Result)) << c.H << ":" << c.M << " key " << c.Key << " " << animated;
        }
    }
}

TEST_F(TWatchFixture, LiveModeRunsTheSecondPointerOnTheClockTimer)
{
    // The offset is set to 0 before Auto, so the first check compares against Now with no shift.
    Watch->Settings()->SetTimeOffset(0);
    Watch->Settings()->SetAuto(true);
    const TDateTime now = Now();
    // Both sides are fractions of a day; 2.0 / 86400 is a tolerance of two seconds.
    EXPECT_NEAR(Watch->GetDisplayTime(), now, 2.0 / 86400);
    Watch->Settings()->SetTimeOffset(90);
    // An offset of 90 puts the display 90 minutes ahead, which is 90 / 1440 of a day.
    EXPECT_NEAR(Watch->GetDisplayTime() - Now(), 90.0 / 1440, 2.0 / 86400);
    // Counts exact pure-red pixels in a fresh paint; the test reads them as the second pointer.
    auto redPixels = [this] {
        const QImage image = Watch->PaintToImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) ++n;
        return n;
    };
    EXPECT_GT(redPixels(), 10);
    // With the second pointer hidden, live mode paints no red.
    Watch->Settings()->SetSecond(false);
    EXPECT_EQ(redPixels(), 0);
    Watch->Settings()->SetSecond(true);
    // With Second back on but Auto off, there is still no red: outside live mode the second
    // pointer is not drawn.
    Watch->Settings()->SetAuto(false);
    EXPECT_EQ(redPixels(), 0);
}

// Pixels of the colour in the ring where the minute marks stand (radius 73 to 79 around the centre).
int CountInMarkRing(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The squared distance from the fixed centre (90,90) avoids a square root; the ring
            // keeps pixels from 5329 (73 squared) to 6241 (79 squared), both ends included.
            const int d2 = (x - 90) * (x - 90) + (y - 90) * (y - 90);
            if (d2 >= 73 * 73 && d2 <= 79 * 79 && image.pixelColor(x, y) == colour) ++n;
        }
    return n;
}

TEST_F(TWatchFixture, PaintsFaceMarksAndPointersAndRefreshesOnlyThePointers)
{
    // At 3:00 the hour pointer lies along +x and the minute pointer along -y, so single pixels 25
    // to the right of and 40 above the centre test them.
    Watch->SetTime(At(3, 0));
    QImage image = Watch->PaintToImage();
    // White face, black border, grey minute marks, the centre point black.
    EXPECT_EQ(image.pixelColor(60, 130), QColor(255, 255, 255));
    // (90,11) is one pixel inside the top edge of the face rectangle, which lies on the border.
    EXPECT_EQ(image.pixelColor(90, 11), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(90, 90), QColor(0, 0, 0));
    const int grey = CountInMarkRing(image, QColor(128, 128, 128));
    // More than 20 grey pixels in the ring show that the minute marks were drawn.
    EXPECT_GT(grey, 20);
    // The hour pointer at 3 runs right of the centre, the minute pointer up.
    EXPECT_EQ(image.pixelColor(115, 90), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(90, 50), QColor(0, 0, 0));
    // With hour marks only, the ring holds no grey, so the grey counted above comes from minute
    // marks alone.
    Watch->Appearance()->SetTickMarks(TTickMarks::tmHours);
    EXPECT_EQ(CountInMarkRing(Watch->PaintToImage(), QColor(128, 128, 128)), 0);
    // The default marks are restored so the later checks see them.
    Watch->Appearance()->SetTickMarks(TTickMarks::tmAll);

    // A time change redraws the pointers over the cached face, which stays as it was.
    (void)Watch->PaintToImage();
    const QImage cache = Watch->BackgroundCache().Image();
    Watch->SetTime(At(9, 30));
    // A time change alone leaves the cached face equal to the copy.
    EXPECT_EQ(Watch->BackgroundCache().Image(), cache);
    image = Watch->PaintToImage();
    // At 9:30 the minute pointer points down, 40 below the centre, and the hour pointer no longer
    // lies on the right.
    EXPECT_EQ(image.pixelColor(90, 130), QColor(0, 0, 0));
    EXPECT_NE(image.pixelColor(115, 90), QColor(0, 0, 0));

    // A radial gradient runs left to right, the others top to bottom.
    Watch->Appearance()->SetBackgroundColor(0x0000FF);
    Watch->Appearance()->SetBackgroundColorTo(0xFF0000);
    Watch->Appearance()->SetBackgroundGradient(TWatchGradient::wgRadial);
    image = Watch->PaintToImage();
    // Left of the centre is redder than right, and equal pixels at x=60 for y=70 and y=110 show no
    // change down a column.
    EXPECT_GT(image.pixelColor(40, 110).red(), image.pixelColor(140, 110).red());
    EXPECT_EQ(image.pixelColor(60, 70), image.pixelColor(60, 110));
    Watch->Appearance()->SetBackgroundGradient(TWatchGradient::wgDiagonalBackward);
    image = Watch->PaintToImage();
    // For the backward diagonal, the top is redder than the bottom, and two points on the same row
    // match.
    EXPECT_GT(image.pixelColor(70, 40).red(), image.pixelColor(70, 140).red());
    EXPECT_EQ(image.pixelColor(50, 130), image.pixelColor(130, 130));
}

// ---- Styles ------------------------------------------------------------------------------------------
TEST_F(TWatchFixture, StylePresetsRewriteTheAppearance)
{
    struct TCase {
        TWatchStyle Style;
        TColor Background, BackgroundTo, HourPointer, SecondPointer;
        TWatchShape Shape;
        TPointerStyle Pointer;
        TTickMarks Marks;
        bool ShowAMPM, ShowNumbers;
        int CenterPointSize;
    };
    const TCase cases[] = {
        {TWatchStyle::wsTower, 0xB1F0FE, 0x5BCCE8, 0, 0x002BD5, TWatchShape::wsRect, TPointerStyle::psPointer,
         TTickMarks::tmHours, false, false, 6},
        {TWatchStyle::wsFluorescent, 0, 0, 0xFF3E3E, clRed, TWatchShape::wsRoundRect, TPointerStyle::psLine,
         TTickMarks::tmHours, false, false, 20},
        {TWatchStyle::wsEmerald, 0x3AE800, 0, 0x40FF00, 0x00FFFF, TWatchShape::wsRect, TPointerStyle::psPointer,
         TTickMarks::tmHours, false, false, 16},
        {TWatchStyle::wsBlueStar, 0xFFD5D5, 0xA00000, 0xA00000, clRed, TWatchShape::wsRoundRect,
         TPointerStyle::psPointer, TTickMarks::tmAll, true, true, 4},
        {TWatchStyle::wsFuchsia, 0, 0, 0xFFD0FF, 0xDD68DD, TWatchShape::wsRect, TPointerStyle::psLine,
         TTickMarks::tmQuartHours, false, false, 20},
        {TWatchStyle::wsBlack, 0x202020, clNone, 0xFFFFFF, clRed, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmAll, false, true, 4},
        {TWatchStyle::wsBlackWhite, 0xFFFFFF, clNone, 0, 0x000080, TWatchShape::wsCircle, TPointerStyle::psPointer,
         TTickMarks::tmQuartHours, false, true, 8},
        {TWatchStyle::wsGray, 0xD1D1D1, 0x6C6C6C, 0x4E4E4E, 0x0000FF, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmAll, true, true, 4},
        {TWatchStyle::wsSuperNova, clWhite, 0xD1D3D3, 0, clRed, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmAll, false, false, 10},
        {TWatchStyle::wsSports, 0, clNone, 0x0000FF, 0x188BFE, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmQuartHours, false, true, 50},
        {TWatchStyle::wsSmooth, 0xFFFFFF, 0xABB0B1, 0x4A4A4A, 0x4A4A4A, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmQuartHours, false, true, 6},
        {TWatchStyle::wsClassic, clWhite, clNone, 0, clRed, TWatchShape::wsCircle, TPointerStyle::psLine,
         TTickMarks::tmAll, true, true, 4},
    };
    for (const TCase& c : cases) {
        // ShowAMPM is cleared before each preset, so true in that column means the preset itself
        // turned it on.
        Watch->SetShowAMPM(false);
        Watch->SetStyle(c.Style);
        const TWatchAppearance& a = *Watch->Appearance();
        const int i = int(c.Style);
        EXPECT_EQ(a.BackgroundColor(), c.Background) << i;
        EXPECT_EQ(a.BackgroundColorTo(), c.BackgroundTo) << i;
        EXPECT_EQ(a.HourPointer(), c.HourPointer) << i;
        EXPECT_EQ(a.SecondPointer(), c.SecondPointer) << i;
        EXPECT_EQ(a.Shape(), c.Shape) << i;
        EXPECT_EQ(a.PointerStyle(), c.Pointer) << i;
        EXPECT_EQ(a.TickMarks(), c.Marks) << i;
        EXPECT_EQ(Watch->ShowAMPM(), c.ShowAMPM) << i;   // wsTower leaves it off as it was
        EXPECT_EQ(Watch->ShowNumbers(), c.ShowNumbers) << i;
        EXPECT_EQ(a.CenterPointSize(), c.CenterPointSize) << i;
    }
    // The preset's details: Tower's box takes the face colour, Emerald's hour font the background.
    Watch->SetStyle(TWatchStyle::wsTower);
    EXPECT_EQ(Watch->Appearance()->AMPMColor(), TColor(0xB1F0FE));
    EXPECT_EQ(Watch->Appearance()->HourFont()->Name(), QStringLiteral("Century"));
    Watch->SetShowAMPM(true);
    Watch->SetStyle(TWatchStyle::wsTower);
    EXPECT_TRUE(Watch->ShowAMPM());
    Watch->SetStyle(TWatchStyle::wsEmerald);
    EXPECT_EQ(Watch->Appearance()->HourFont()->Color(), TColor(0x3AE800));
    EXPECT_EQ(Watch->Appearance()->HourMarkStyle(), THourMarkStyle::hmsQuartDblLine);
    Watch->SetStyle(TWatchStyle::wsSuperNova);
    EXPECT_EQ(Watch->Appearance()->HourMarkLength(), 40);
    EXPECT_EQ(Watch->Appearance()->MinuteMarkLength(), 60);
    // The same style again changes nothing, even after the appearance changed.
    Watch->Appearance()->SetHourPointer(0x123456);
    Watch->SetStyle(TWatchStyle::wsSuperNova);
    // The hour pointer keeps its hand-set colour because SuperNova was already the style; a
    // different style, such as Classic next, rewrites the appearance.
    EXPECT_EQ(Watch->Appearance()->HourPointer(), TColor(0x123456));
    // Classic is reached here from another style, so its font and mark length are applied.
    Watch->SetStyle(TWatchStyle::wsClassic);
    EXPECT_EQ(Watch->Appearance()->HourFont()->Name(), QStringLiteral("Comic Sans MS"));
    EXPECT_EQ(Watch->Appearance()->HourMarkLength(), 8);
}

// Everything a preset leaves on the clock, as "name=value" for each setting
// that differs from a fresh appearance, then both fonts and the clock's own
// switches. A preset table that loses, adds or reorders a step shows here.
String PresetOutcome(const TZvWatch& w)
{
    const TWatchAppearance& a = *w.Appearance();
    // A default-constructed appearance is the baseline; any setting the preset leaves at its
    // default is left out of the string.
    const TWatchAppearance fresh;
    QStringList out;
    // Colours in hex, sizes and kinds in decimal.
    auto note = [&](const char* name, auto value, auto initial) {
        if (value == initial) return;
        // For example, a TColor of 0x2BD5 prints as "2bd5", while a pointer size of 5 prints as
        // "5".
        const bool colour = std::is_same_v<decltype(value), TColor>;
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(qlonglong(value), 0, colour ? 16 : 10);
    };
// The stringized name becomes the key, and the order of these calls is the order of the recorded
// strings, so reordering them changes every expected outcome.
#define ZV_NOTE(Name) note(#Name, a.Name(), fresh.Name())
    ZV_NOTE(Size); ZV_NOTE(HourPointer); ZV_NOTE(BackgroundColor); ZV_NOTE(MinutePointerShadow);
    ZV_NOTE(BackgroundColorTo); ZV_NOTE(HourPointerShadow); ZV_NOTE(SecondPointer); ZV_NOTE(BorderColor);
    ZV_NOTE(MinutePointer); ZV_NOTE(HourPointerSize); ZV_NOTE(SecondPointerSize); ZV_NOTE(MinutePointerSize);
    ZV_NOTE(HourColor); ZV_NOTE(MinuteColor); ZV_NOTE(CenterPointSize); ZV_NOTE(CenterPointColor);
    ZV_NOTE(CenterPointBorderColor); ZV_NOTE(HourMarkLength); ZV_NOTE(HourMarkWidth); ZV_NOTE(MinuteMarkLength);
    ZV_NOTE(MinuteMarkWidth); ZV_NOTE(BorderWidth); ZV_NOTE(AMPMColor); ZV_NOTE(AMPMBorderColor);
    ZV_NOTE(CenterPointOuterBorderColor);
#undef ZV_NOTE
// Enum settings are compared and printed as integers, e.g. Shape=1.
#define ZV_NOTE_ENUM(Name) note(#Name, int(a.Name()), int(fresh.Name()))
    ZV_NOTE_ENUM(AMPMFrame); ZV_NOTE_ENUM(Shape); ZV_NOTE_ENUM(PointerStyle); ZV_NOTE_ENUM(BackgroundGradient);
    ZV_NOTE_ENUM(TickMarks); ZV_NOTE_ENUM(HourMarkStyle);
#undef ZV_NOTE_ENUM
    // Fonts are always printed, default or not: name, size, colour in hex, and "/bold" only when
    // bold is in the style.
    auto font = [&](const char* name, const TFont& f) {
        out << QStringLiteral("%1=%2/%3/%4%5")
                   .arg(QLatin1String(name), f.Name())
                   .arg(f.Size())
                   .arg(qlonglong(f.Color()), 0, 16)
                   .arg(f.Style().Contains(TFontStyle::fsBold) ? QStringLiteral("/bold") : QString());
    };
    font("HourFont", *a.HourFont());
    font("AMPMFont", *a.AMPMFont());
    // The clock's own switches print as 0 or 1 and the factor as a number, e.g. "AMPM=1 Numbers=1
    // Animation=1/10".
    out << QStringLiteral("AMPM=%1 Numbers=%2 Animation=%3/%4")
               .arg(int(w.ShowAMPM()))
               .arg(int(w.ShowNumbers()))
               .arg(int(w.Animation()))
               .arg(w.AnimationFactor());
    // Joined with single spaces, matching the recorded outcomes.
    return out.join(u' ');
}

// Each preset with the outcome it gave before the presets became a table;
// the two whose sizes follow the clock's size at a second size as well.
TEST_F(TWatchFixture, EveryPresetLeavesExactlyItsRecordedSettings)
{
    // Width and Height are the clock's bounds when the preset is applied; Outcome is the exact
    // string PresetOutcome must return.
    struct TCase {
        TWatchStyle Style;
        int Width, Height;
        const char* Outcome;
    };
    // SuperNova and Sports appear at both 180x180 and 130x101. Their mark lengths (40/60 against
    // 22/33) and centre point size (50 against 28) follow the size, while the rest of each entry
    // stays the same.
    const TCase cases[] = {
        {TWatchStyle::wsClassic, 180, 180,
         "HourPointerSize=5 HourMarkLength=8 MinuteMarkLength=4 HourFont=Comic Sans MS/10/ff000008/bold "
         "AMPMFont=MS Sans Serif/10/ff000008 AMPM=1 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsTower, 180, 180,
         "BackgroundColor=b1f0fe BackgroundColorTo=5bcce8 SecondPointer=2bd5 HourPointerSize=5 "
         "CenterPointSize=6 CenterPointColor=2bd5 BorderWidth=1 AMPMColor=b1f0fe Shape=1 PointerStyle=2 "
         "BackgroundGradient=2 TickMarks=1 HourFont=Century/8/ff000008/bold AMPMFont=MS Sans "
         "Serif/10/ff000008 AMPM=1 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsFluorescent, 180, 180,
         "HourPointer=ff3e3e BackgroundColor=0 BackgroundColorTo=0 BorderColor=ff3e3e MinutePointer=ff3e3e "
         "HourPointerSize=2 MinutePointerSize=2 HourColor=ff3e3e MinuteColor=ff3e3e CenterPointSize=20 "
         "CenterPointColor=ff3e3e CenterPointBorderColor=0 HourMarkLength=10 HourMarkWidth=2 "
         "CenterPointOuterBorderColor=0 AMPMFrame=1 Shape=2 TickMarks=1 HourMarkStyle=1 HourFont=MS Sans "
         "Serif/8/ff000008 AMPMFont=MS Sans Serif/10/ff000008 AMPM=0 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsEmerald, 180, 180,
         "HourPointer=40ff00 BackgroundColor=3ae800 BackgroundColorTo=0 SecondPointer=ffff "
         "BorderColor=3ae800 MinutePointer=40ff00 HourPointerSize=5 HourColor=3ae800 CenterPointSize=16 "
         "CenterPointColor=38e100 CenterPointBorderColor=40ff00 AMPMColor=1fffffff "
         "CenterPointOuterBorderColor=0 AMPMFrame=1 Shape=1 PointerStyle=2 BackgroundGradient=2 "
         "TickMarks=1 HourMarkStyle=1 HourFont=MS Sans Serif/8/3ae800 AMPMFont=MS Sans Serif/10/a00000 "
         "AMPM=0 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsBlueStar, 180, 180,
         "HourPointer=a00000 BackgroundColor=ffd5d5 BackgroundColorTo=a00000 BorderColor=ffd5d5 "
         "MinutePointer=a00000 HourPointerSize=5 AMPMColor=1fffffff AMPMBorderColor=1fffffff AMPMFrame=1 "
         "Shape=2 PointerStyle=2 BackgroundGradient=0 HourFont=MS Sans Serif/8/ffd5d5 AMPMFont=MS Sans "
         "Serif/10/a00000 AMPM=1 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsFuchsia, 180, 180,
         "HourPointer=ffd0ff BackgroundColor=0 BackgroundColorTo=0 SecondPointer=dd68dd BorderColor=ffd0ff "
         "MinutePointer=ffd0ff HourPointerSize=2 MinutePointerSize=2 HourColor=ffd0ff MinuteColor=ffd0ff "
         "CenterPointSize=20 CenterPointBorderColor=dd68dd HourMarkLength=10 HourMarkWidth=2 "
         "CenterPointOuterBorderColor=0 AMPMFrame=1 Shape=1 TickMarks=2 HourMarkStyle=1 HourFont=MS Sans "
         "Serif/8/ff000008 AMPMFont=MS Sans Serif/10/ff000008 AMPM=0 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsBlack, 180, 180,
         "HourPointer=ffffff BackgroundColor=202020 MinutePointer=ffffff HourPointerSize=5 "
         "HourColor=585858 MinuteColor=585858 CenterPointColor=ffffff CenterPointBorderColor=ffffff "
         "MinuteMarkLength=4 CenterPointOuterBorderColor=ffffff HourFont=Century Gothic/11/ffffff "
         "AMPMFont=MS Sans Serif/10/ff000008 AMPM=0 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsBlackWhite, 180, 180,
         "SecondPointer=80 HourPointerSize=5 HourColor=585858 CenterPointSize=8 CenterPointBorderColor=0 "
         "MinuteMarkLength=4 BorderWidth=8 CenterPointOuterBorderColor=0 PointerStyle=2 TickMarks=2 "
         "HourFont=Century Gothic/14/0/bold AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsGray, 180, 180,
         "HourPointer=4e4e4e BackgroundColor=d1d1d1 MinutePointerShadow=1fffffff BackgroundColorTo=6c6c6c "
         "HourPointerShadow=1fffffff BorderColor=454545 MinutePointer=4e4e4e HourPointerSize=1 "
         "MinutePointerSize=1 CenterPointBorderColor=454545 BackgroundGradient=0 HourFont=Comic Sans "
         "MS/8/ff000008 AMPMFont=MS Sans Serif/10/ff000008 AMPM=1 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsSuperNova, 180, 180,
         "BackgroundColorTo=d1d3d3 BorderColor=1fffffff CenterPointSize=10 HourMarkLength=40 "
         "MinuteMarkLength=60 CenterPointOuterBorderColor=0 HourFont=Tahoma/8/ff000008 "
         "AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsSuperNova, 130, 101,
         "BackgroundColorTo=d1d3d3 BorderColor=1fffffff CenterPointSize=10 HourMarkLength=22 "
         "MinuteMarkLength=33 CenterPointOuterBorderColor=0 HourFont=Tahoma/8/ff000008 "
         "AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=0 Animation=1/10"},
        {TWatchStyle::wsSports, 180, 180,
         "HourPointer=ff BackgroundColor=0 MinutePointerShadow=1fffffff HourPointerShadow=1fffffff "
         "SecondPointer=188bfe MinutePointer=ffff HourPointerSize=2 MinutePointerSize=2 HourColor=abb0b1 "
         "CenterPointSize=50 CenterPointColor=191919 CenterPointBorderColor=ff0000 MinuteMarkLength=1 "
         "BorderWidth=1 CenterPointOuterBorderColor=0 TickMarks=2 HourFont=Times New Roman/9/797979 "
         "AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsSports, 130, 101,
         "HourPointer=ff BackgroundColor=0 MinutePointerShadow=1fffffff HourPointerShadow=1fffffff "
         "SecondPointer=188bfe MinutePointer=ffff HourPointerSize=2 MinutePointerSize=2 HourColor=abb0b1 "
         "CenterPointSize=28 CenterPointColor=191919 CenterPointBorderColor=ff0000 MinuteMarkLength=1 "
         "BorderWidth=1 CenterPointOuterBorderColor=0 TickMarks=2 HourFont=Times New Roman/9/797979 "
         "AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=1 Animation=1/10"},
        {TWatchStyle::wsSmooth, 180, 180,
         "HourPointer=4a4a4a MinutePointerShadow=b2b2b2 BackgroundColorTo=abb0b1 HourPointerShadow=b2b2b2 "
         "SecondPointer=4a4a4a BorderColor=585858 MinutePointer=4a4a4a HourPointerSize=2 "
         "MinutePointerSize=2 HourColor=abb0b1 CenterPointSize=6 CenterPointColor=ffffff "
         "CenterPointBorderColor=0 MinuteMarkLength=1 BorderWidth=1 CenterPointOuterBorderColor=4a4a4a "
         "TickMarks=2 HourFont=Times New Roman/9/797979 AMPMFont=Tahoma/10/ff000008 AMPM=0 Numbers=1 "
         "Animation=1/10"},
    };
    for (const TCase& c : cases) {
        // Each case uses a new clock with no owner, never shown and owned by the unique_ptr, so no
        // preset carries over from an earlier case.
        auto w = std::make_unique<TZvWatch>(nullptr);
        w->SetBounds(0, 0, c.Width, c.Height);
        // A fresh clock already is Classic: reach it from another preset.
        if (c.Style == TWatchStyle::wsClassic) w->SetStyle(TWatchStyle::wsSmooth);
        w->SetStyle(c.Style);
        // Both sides are compared as std::string, so a failure prints the two full strings.
        EXPECT_EQ(PresetOutcome(*w).toStdString(), std::string(c.Outcome)) << int(c.Style) << " " << c.Width;
    }
}

TEST(TWatchStyleTest, VisualStylesRecolourTheAppearance)
{
    // Marks stands for the hour and minute colours and both pointers, which every style sets
    // alike; Shadows stands for both pointer shadows.
    struct TCase {
        TZvStyle Style;
        TColor AMPMBorder, AMPM, Background, BackgroundTo, Border, CenterBorder, Center, Marks, Shadows, Second;
    };
    const TCase cases[] = {
        {TZvStyle::tsOffice2003Blue, 0x962D00, 0xD68759, 0xFFD2AF, 0xFFD2AF, 0xD68759, 0xD68759, 0xD68759, 0xD68759, 0xFFFFFF, 0xFFFFFF},
        {TZvStyle::tsOffice2003Classic, 0x962D00, 0x808080, 0xF2F2F2, 0xF2F2F2, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
        {TZvStyle::tsOffice2007Luna, 0xF0DED0, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, 0xFFFFFF, 0x723708},
        {TZvStyle::tsOffice2007Obsidian, 0xF2F1F0, 0x5C534C, 0x5C534C, 0x5C534C, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, 0xFFFFFF, 0xF2F1F0},
        {TZvStyle::tsWindowsXP, 0, clBtnFace, clBtnFace, clBtnFace, 0, 0, 0, 0, 0xFFFFFF, 0},
        {TZvStyle::tsOffice2007Silver, 0xE8E0DB, 0xF8F4F1, 0xF8F4F1, 0xF8F4F1, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, 0xFFFFFF, 0x74706F},
        {TZvStyle::tsWindowsVista, 0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFFFFFF, 0xFEDF9A},
        {TZvStyle::tsWindows7, 0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFFFFFF, 0xFBD6B8},
        {TZvStyle::tsTerminal, 0x808080, clBtnFace, clBtnFace, clBtnFace, 0x808080, 0x808080, 0x808080, 0x808080, 0xFFFFFF, 0x808080},
        {TZvStyle::tsOffice2010Silver, 0xD2CDC8, 0xEDE5E0, 0xFFFFFF, 0xFFFFFF, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xC0C0C0, 0xD2CDC8},
        {TZvStyle::tsOffice2010Black, 0x6D6D6D, 0x919191, 0xBFBFBF, 0xBFBFBF, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0xFFFFFF, 0x6D6D6D},
    };
    for (const TCase& c : cases) {
        // Each style starts from a fresh appearance, so every row is checked from the defaults and
        // the OnChange count starts at 0.
        TWatchAppearance a;
        int notified = 0;
        a.OnChange = [&](TObject*) { ++notified; };
        ApplyWatchComponentStyle(a, c.Style);
        const int i = int(c.Style);
        EXPECT_EQ(a.AMPMBorderColor(), c.AMPMBorder) << i;
        EXPECT_EQ(a.AMPMColor(), c.AMPM) << i;
        EXPECT_EQ(a.BackgroundColor(), c.Background) << i;
        EXPECT_EQ(a.BackgroundColorTo(), c.BackgroundTo) << i;
        EXPECT_EQ(a.BorderColor(), c.Border) << i;
        EXPECT_EQ(a.CenterPointBorderColor(), c.CenterBorder) << i;
        EXPECT_EQ(a.CenterPointColor(), c.Center) << i;
        EXPECT_EQ(a.HourColor(), c.Marks) << i;
        EXPECT_EQ(a.MinuteColor(), c.Marks) << i;
        EXPECT_EQ(a.HourPointer(), c.Marks) << i;
        EXPECT_EQ(a.MinutePointer(), c.Marks) << i;
        EXPECT_EQ(a.HourPointerShadow(), c.Shadows) << i;
        EXPECT_EQ(a.MinutePointerShadow(), c.Shadows) << i;
        EXPECT_EQ(a.SecondPointer(), c.Second) << i;
        // Every style listed sets the outer ring of the centre point to black.
        EXPECT_EQ(a.CenterPointOuterBorderColor(), TColor(0)) << i;
        // The fonts turn black in every listed style except Obsidian, which uses 0xF2F1F0.
        const TColor fonts = c.Style == TZvStyle::tsOffice2007Obsidian ? 0xF2F1F0 : 0;
        EXPECT_EQ(a.HourFont()->Color(), fonts) << i;
        EXPECT_EQ(a.AMPMFont()->Color(), fonts) << i;
        // Applying a style notifies at least once through the appearance's own OnChange.
        EXPECT_GT(notified, 0) << i;
    }
    // tsCustom only blackens the ring and the fonts.
    TWatchAppearance custom;
    custom.SetBackgroundColor(0x123456);
    ApplyWatchComponentStyle(custom, TZvStyle::tsCustom);
    // The background set beforehand survives tsCustom.
    EXPECT_EQ(custom.BackgroundColor(), TColor(0x123456));
    EXPECT_EQ(custom.CenterPointOuterBorderColor(), TColor(0));
    EXPECT_EQ(custom.HourFont()->Color(), TColor(0));
    EXPECT_EQ(custom.AMPMColor(), clWhite);
}

TEST(TWatchAppearanceTest, AssignCopiesEverySettingAndDefaultsComeBack)
{
    TWatchAppearance a;
    // Non-default values of several kinds are set: a size, two enums, a colour and a font.
    a.SetSize(120);
    a.SetTickMarks(TTickMarks::tmNone);
    a.SetHourMarkStyle(THourMarkStyle::hmsQuartDblLine);
    a.SetCenterPointOuterBorderColor(0x111111);
    TFont f;
    f.SetName(QStringLiteral("Courier"));
    // The font is a local object; the name b reports after Assign shows that the font setting was
    // carried over.
    a.SetHourFont(&f);
    TWatchAppearance b;
    b.Assign(&a);
    EXPECT_EQ(b.Size(), 120);
    EXPECT_EQ(b.TickMarks(), TTickMarks::tmNone);
    EXPECT_EQ(b.HourMarkStyle(), THourMarkStyle::hmsQuartDblLine);
    EXPECT_EQ(b.CenterPointOuterBorderColor(), TColor(0x111111));
    EXPECT_EQ(b.HourFont()->Name(), QStringLiteral("Courier"));
    // SetDefaults brings back Size 0, which fits the client as in the geometry test, along with
    // the default fonts and shadow colour.
    b.SetDefaults();
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(b.HourFont()->Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(b.AMPMFont()->Size(), 10);
    EXPECT_EQ(b.MinutePointerShadow(), clBtnShadow);
    // Settings are assigned the same way; Auto and TimeOffset both copy over.
    TWatchSettings s;
    s.SetAuto(true);
    s.SetTimeOffset(5);
    TWatchSettings t;
    t.Assign(&s);
    EXPECT_TRUE(t.Auto());
    EXPECT_EQ(t.TimeOffset(), 5);
}

} // namespace

// How the clock's time changes: clicks, keys, SetHour and SetMinute with the
// pointer animation and OnChange, the AM/PM switch and the live mode.
#include "dropdowns/clock/ZvWatch.h"

#include "grid/support/ZvDropDownDraw.h"
#include "platform/DrawText.h"
#include "platform/ScopeGuard.h"
#include "platform/Seams.h"
#include "platform/Timers.h"

#include <QRegion>

#include <cmath>
#include <numbers>

namespace {
int Nearest(double x) { return int(std::nearbyint(x)); }

struct TParts {
    int H = 0, M = 0, S = 0, Ms = 0;
};
TParts Decode(TDateTime t)
{
    TParts p;
    DecodeTime(t, p.H, p.M, p.S, p.Ms);
    return p;
}

// Moves v by step toward t; false when it stood there already.
bool StepHourValue(int& v, int t, int step)
{
    if (v == t) return false;
    // A zero step, which the rounded distance over the divisor gives for short distances, is
    // raised to 1 so the value still moves on every call.
    step = std::max(step, 1);
    // The move is clamped at t and never passes it: v=3, t=10, step 4 gives 7, then 10, and the
    // next call returns false.
    v = v < t ? std::min(v + step, t) : std::max(v - step, t);
    return true;
}

// A target of 0 from above 30 runs forward through 60, which wraps to 0.
bool StepMinuteValue(int& v, int t, int step)
{
    if (v == t) return false;
    step = std::max(step, 1);
    // For example, v=50, t=0, step 5 gives 55, then 60, which the wrap below turns into 0, and the
    // next call returns false.
    if (v < t || (t == 0 && v > 30)) v += step;
    else v -= step;
    if (v >= 60) v = 0;
    return true;
}
} // namespace

// This is read from the timer itself, so it turns false as soon as AnimationTick disables the
// timer at the target.
bool TZvWatch::Animating() const { return FAnimationTimer->Enabled(); }

void TZvWatch::StoreTime(TDateTime value)
{
    // An unchanged value also skips the AM/PM update.
    if (value == FTime) return;
    FTime = value;
    // FInternalSet is held only around SetAMState so that no caption slide runs for stored times;
    // the guard clears it even when SetAMState throws.
    FInternalSet = true;
    TScopeExit reset([this] { FInternalSet = false; });
    SetAMState(Decode(value).H < 12);
}

// ---- Clicks and keys ----------------------------------------------------------------------------
int TZvWatch::PointToMinute(int X, int Y) const
{
    const TPoint c = GetClockCenter();
    // Zero offsets are raised to 1 so the atan below never divides by zero when the point lies
    // straight above or below the centre.
    int dy = std::abs(c.Y - Y);
    int dx = std::abs(c.X - X);
    if (dy == 0) dy = 1;
    if (dx == 0) dx = 1;
    // The angle from the horizontal axis in degrees, divided by 6 degrees per minute, gives 0 to
    // 15 minutes; dx equal to dy gives 45/6=7.5, which rounds to 8.
    const int m0 = Nearest(std::atan(double(dy) / dx) * 180.0 / std::numbers::pi / 6);
    int m = 0;
    // Y grows downward on screen, so the lower-right quarter counts on from 15, lower-left is 45
    // minus m0, upper-left is 45 plus m0 and upper-right is 15 minus m0; the centre itself falls
    // into the first branch.
    if (X >= c.X && Y >= c.Y) m = m0 + 15;
    else if (X <= c.X && Y >= c.Y) m = 45 - m0;
    else if (X <= c.X && Y <= c.Y) m = m0 + 45;
    else m = 15 - m0;
    // Straight above the centre the upper-left branch reaches 45+15=60, which is turned into 0
    // here.
    return m < 0 || m > 59 ? 0 : m;
}

int TZvWatch::PointToHour(int X, int Y) const
{
    // The minute position is rounded to a 12-hour mark, so minute 23 gives 4.6, which becomes 5;
    // h0 runs from 0 to 12.
    const int h0 = Nearest(PointToMinute(X, Y) / 5.0);
    // The top mark means 0 in AM and 12 in PM; every other mark has 12 added in PM.
    if (h0 == 0 || h0 == 12) return FAM ? 0 : 12;
    return FAM ? h0 : h0 + 12;
}

void TZvWatch::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    SetCursor(GetAMPMRect().Contains(Point(X, Y)) ? crHandPoint : crDefault);
}

void TZvWatch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // In live mode clicks leave the time alone.
    if (FSettings->Auto()) return;
    const TRect f = GetClockRect();
    const QRegion face(QRect(f.Left, f.Top, f.Width(), f.Height()), QRegion::Ellipse);
    // A click outside the elliptical face sets the minute; a click inside it sets the hour or
    // toggles AM/PM.
    if (!face.contains(QPoint(X, Y))) {
        SetMinute(PointToMinute(X, Y));
        return;
    }
    if (GetAMPMRect().Contains(Point(X, Y))) {
        // With animation on, the caption is flipped and slid before the hour changes; the
        // StoreTime that SetHour runs then finds FAM already set and returns early.
        if (FAnimation) SetAMState(!FAM);
        const int h = Decode(GetDisplayTime()).H;
        // FInternalCall makes SetHour store the hour at once instead of animating it across the
        // dial.
        FInternalCall = true;
        TScopeExit reset([this] { FInternalCall = false; });
        // The target is recorded so that SetHour's check against FCurrentHourTo raises OnChange;
        // for example, 9 becomes 21.
        FCurrentHourTo = h < 12 ? h + 12 : h - 12;
        SetHour(FCurrentHourTo);
        return;
    }
    SetHour(PointToHour(X, Y));
}

void TZvWatch::ClockKeyDown(WORD Key)
{
    if (FSettings->Auto()) return;
    const TParts t = Decode(GetDisplayTime());
    // This runs a step with FInternalCall set, so the wrap jumps store their value at once instead
    // of animating the long way round.
    auto internal = [this](auto step) {
        FInternalCall = true;
        TScopeExit reset([this] { FInternalCall = false; });
        step();
    };
    // These two keys move the hour by 12 only from the other half of the day; t was decoded once
    // before this, so the switch below still sees the old hour.
    if (Key == 0x41 && t.H > 11) SetHour(t.H - 12);
    if (Key == 0x50 && t.H < 12) SetHour(t.H + 12);
    switch (Key) {
    case VK_PRIOR:
        if (t.H < 23) SetHour(t.H + 1);
        else internal([&] { SetHour(0); });
        break;
    case VK_NEXT:
        if (t.H > 0) SetHour(t.H - 1);
        else internal([&] { SetHour(23); });
        break;
    case VK_HOME: internal([&] { SetHour(12); }); break;
    case VK_END: SetMinute(0); break;
    case VK_LEFT:
        if (t.M > 0) SetMinute(t.M - 1);
        else SetTime(EncodeTime(t.H == 0 ? 23 : t.H - 1, 59, t.S, t.Ms));
        break;
    case VK_RIGHT:
        if (t.M < 59) SetMinute(t.M + 1);
        else SetMinute(0);
        break;
    default: break;
    }
}

// ---- Setting the time ---------------------------------------------------------------------------
void TZvWatch::SetHour(int Value)
{
    const TParts t = Decode(GetDisplayTime());
    if (Value == t.H) return;
    // An animated outside call only records the target and starts the timer; AnimationTick then
    // calls back with FInternalCall set.
    if (FAnimation && !FInternalCall) {
        // Refused here, once: a target no tick can reach would raise at every tick.
        if (Value < 0 || Value > 23) return;
        FCurrentHourTo = Value;
        FHourAnimating = true;
        FAnimationTimer->SetEnabled(true);
        return;
    }
    StoreTime(EncodeTime(Value, t.M, t.S, t.Ms));
    RefreshPointers();
    // OnChange fires only when the stored hour is the recorded target, so intermediate animation
    // steps raise no event.
    if (Value == FCurrentHourTo && OnChange) OnChange(this);
}

void TZvWatch::SetMinute(int Value)
{
    // The range check runs before any other step, in both modes.
    if (Value >= 60 || Value < 0) throw Exception(QStringLiteral("Invalid time"));
    TParts t = Decode(GetDisplayTime());
    if (Value == t.M) return;
    if (FAnimation && !FInternalCall) {
        FCurrentMinuteTo = Value;
        FHourAnimating = false;
        // The starting minute is kept so the last animation step can tell that it ran forward past
        // 60.
        FMinuteFrom = t.M;
        FAnimationTimer->SetEnabled(true);
        return;
    }
    if (!FAnimation) FMinuteFrom = t.M;
    // A move to 0 from a start above 30 counts as passing the hour, so 23:45 becomes 0:00; the
    // hour wraps and the date is not touched.
    if (Value == 0 && FMinuteFrom > 30) {
        t.H = t.H + 1 == 24 ? 0 : t.H + 1;
        // This is reset so that later steps do not advance the hour a second time.
        FMinuteFrom = 0;
    }
    StoreTime(EncodeTime(t.H, Value, t.S, t.Ms));
    RefreshPointers();
    if (Value == FCurrentMinuteTo && OnChange) OnChange(this);
}

void TZvWatch::AnimationTick()
{
    if (!FAnimation) return;
    const TParts t = Decode(GetDisplayTime());
    FInternalCall = true;
    TScopeExit reset([this] { FInternalCall = false; });
    if (FHourAnimating) {
        int h = t.H;
        // The step is recomputed each tick from the remaining distance, so the pointer slows as it
        // nears the target; with a distance of 12 and a divisor of 4 the steps are 3, 2, 2, 1 and
        // so on.
        const int step = Nearest(std::abs(FCurrentHourTo - h) / double(AnimationDivisor()));
        if (StepHourValue(h, FCurrentHourTo, step)) {
            SetHour(h);
        } else {
            // At the target, SetHour returns early because the value equals the current hour;
            // OnChange was raised on the step that arrived, and this tick only stops the timer.
            SetHour(FCurrentHourTo);
            FAnimationTimer->SetEnabled(false);
        }
        return;
    }
    int m = t.M;
    // The distance to 0 from above 30 is measured forward through 60, so minute 50 is 10 away and
    // not 50.
    const int d = FCurrentMinuteTo == 0 && m > 30 ? std::abs(60 - m) : std::abs(FCurrentMinuteTo - m);
    const int step = Nearest(d / double(AnimationDivisor()));
    if (StepMinuteValue(m, FCurrentMinuteTo, step)) {
        SetMinute(m);
    } else {
        SetMinute(FCurrentMinuteTo);
        FAnimationTimer->SetEnabled(false);
    }
}

// ---- AM/PM ----------------------------------------------------------------------------------------
void TZvWatch::SetAMState(bool value)
{
    if (value == FAM) return;
    FAM = value;
    const TWatchAppearance& a = *FAppearance;
    // The slide runs only when animation is on, the captions are shown and coloured, the call is
    // not an internal store, a window exists and the cached background matches the client size.
    if (FAnimation && FShowAMPM && a.AMPMColor() != clNone && !FInternalSet && HandleAllocated() &&
        FBKGCache->Width() == ClientWidth() && FBKGCache->Height() == ClientHeight()) {
        const TRect box = GetAMPMRect();
        const TRect inner = Rect(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
        const int w = inner.Width();
        const int h = inner.Height();
        if (w > 0 && h > 0) {
            // Both captions on one strip; a window of the box's height slides from the old one to the new.
            TBitmap strip(w, 2 * h);
            TCanvas& sc = *strip.Canvas();
            sc.Brush()->SetColor(a.AMPMColor());
            sc.FillRect(Rect(0, 0, w, 2 * h));
            sc.Brush()->SetStyle(TBrushStyle::bsClear);
            sc.SetFont(a.AMPMFont());
            TRect upper = Rect(0, 0, w, h);
            TRect lower = Rect(0, h, w, 2 * h);
            DrawText(sc, QStringLiteral("AM"), upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            DrawText(sc, QStringLiteral("PM"), lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            // The window starts on the old caption: switching to AM starts on the PM half at h and
            // moves up one pixel per frame.
            int top = value ? h : 0;
            const int direction = value ? -1 : 1;
            // Each of the h frames repaints the whole client from the background cache and then
            // sleeps 10 ms, so the call blocks for about h×10 ms, for example 200 ms when h is 20.
            for (int i = 0; i < h; ++i) {
                TBitmap frame(ClientWidth(), ClientHeight());
                TCanvas& fc = *frame.Canvas();
                fc.Draw(0, 0, FBKGCache.get());
                fc.CopyRect(inner, sc, Rect(0, top, w, top + h));
                fc.Brush()->SetStyle(TBrushStyle::bsClear);
                fc.Pen()->SetColor(a.AMPMBorderColor());
                fc.Pen()->SetWidth(1);
                DrawAMPMFrame(fc, box);
                DrawPointers(fc);
                Canvas()->Draw(0, 0, &frame);
                top += direction;
                Sleep(10);
            }
        }
    }
    // The final state is repainted whether or not the slide ran.
    Invalidate();
}

// ---- Live mode --------------------------------------------------------------------------------------
void TZvWatch::SettingsChanged()
{
    // The live timer runs only in auto mode.
    FWatchTimer->SetEnabled(FSettings->Auto());
    if (FSettings->Auto()) {
        SetTime(Now());
        // The AM/PM state is set with FInternalSet held, so entering live mode shows no caption
        // slide.
        FInternalSet = true;
        TScopeExit reset([this] { FInternalSet = false; });
        SetAMState(Decode(Now()).H < 12);
    }
    Invalidate();
}

// Each live tick only redraws the pointers.
void TZvWatch::WatchTimerTick() { RefreshPointers(); }

// The search footer's check box.

#include "grid/ZvCheckBox.h"

#include "grid/support/ZvGridTypes.h"

#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/Themes.h"

#include <QPainter>

#include <cmath>
#include <vector>

// ============================================================================
// TZvCheckBox
// ============================================================================

namespace {
// Side in pixels of the themed check square; the classic square is one pixel smaller.
constexpr int ThemedCheckSize = 14;
constexpr int ClassicCheckSize = 13;
// Square repainted from the check rectangle's corner, which covers either check size.
constexpr int CheckAreaSize = 16;
// Width of the strip on the box's side that a state change repaints.
constexpr int StateStripWidth = 20;
}

TZvCheckBox::TZvCheckBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    // Clicks are raised by the box itself, after a release inside it.
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    // The box starts 98 by 20 pixels, keeping its current place.
    SetBounds(Left(), Top(), 98, 20);
    FCaption = ClassName();
    FIsWinXP = IsWinXPOrLater();
    SetTabStop(false);
}

TZvCheckBox::~TZvCheckBox() = default;

bool TZvCheckBox::Themed() const
{
    return IsXPThemeActive();
}

void TZvCheckBox::SetAlignment(TLeftRight value)
{
    // Repaints only when the value actually changes; the same holds for the other setters built on
    // StoreChanged.
    if (!StoreChanged(FAlignment, value)) return;
    Invalidate();
}

void TZvCheckBox::SetButtonVertAlign(TButtonVAlign value)
{
    if (!StoreChanged(FBtnVAlign, value)) return;
    Invalidate();
}

// Written even when it seems the same: the caption starts as the class name
// while the window text is empty, and both must end up holding the value.
void TZvCheckBox::SetCaption(const String& value)
{
    FCaption = value;
    SetText(value);
    Invalidate();
}

void TZvCheckBox::SetEllipsis(bool value)
{
    if (!StoreChanged(FEllipsis, value)) return;
    Invalidate();
}

void TZvCheckBox::SetChecked(bool value)
{
    // A false value maps to unchecked, so a grayed box given false becomes unchecked.
    const TCheckBoxState state = value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
    if (state == FState) return;
    SetState(state);
    // SetState has already repainted the state strip; this repaints the whole box.
    Invalidate();
}

void TZvCheckBox::SetState(TCheckBoxState value)
{
    if (!StoreChanged(FState, value)) return;
    const int w = ClientWidth();
    // Left alignment gives the strip 0..20; right alignment gives w-20..w, so a 98-pixel-wide box
    // repaints 78..98.
    const TRect strip = FAlignment == TLeftRight::taLeftJustify ? Rect(0, 0, StateStripWidth, ClientHeight())
                                                                 : Rect(w - StateStripWidth, 0, w, ClientHeight());
    InvalidateRect(strip);
}

void TZvCheckBox::Toggle()
{
    // A read-only box ignores every toggle, whether it comes from the mouse, the keyboard or an
    // accelerator.
    if (!FReadOnly) SetChecked(!Checked());
}

void TZvCheckBox::DropBackgroundCache()
{
    // Both the flag and the bitmap go, so the next transparent paint asks the parent again.
    FBkgCache = false;
    FBkgBmp.reset();
}

void TZvCheckBox::SetTransparent(bool value)
{
    if (!StoreChanged(FTransparent, value)) return;
    DropBackgroundCache();
    Repaint();
}

void TZvCheckBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Measured before the base call, because afterwards the current bounds already equal the new
    // ones.
    const bool moved = ALeft != Left() || ATop != Top() || AWidth != Width() || AHeight != Height();
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The cached background is a picture of the parent at the old place, so it is dropped only for
    // a transparent box that moved or resized.
    if (moved && FTransparent) {
        DropBackgroundCache();
        Repaint();
    }
}

TRect TZvCheckBox::CheckRect() const
{
    const bool themed = Themed();
    const int size = themed ? ThemedCheckSize : ClassicCheckSize;
    const int w = ClientWidth();
    const int h = ClientHeight();
    // Right-aligned, the square sits at w-15 when themed and w-13 when classic; left-aligned, at
    // 0.
    const int x = FAlignment == TLeftRight::taLeftJustify ? 0 : (themed ? w - 15 : w - ClassicCheckSize);
    int y = 4;
    // Centered at h/2-6: a 20-pixel-high box puts the square at y 4, the same as top alignment.
    if (FBtnVAlign == TButtonVAlign::tvaCenter) y = h / 2 - 6;
    if (FBtnVAlign == TButtonVAlign::tvaBottom) y = themed ? h - 14 : h - 17;
    return Bounds(x, y, size, size);
}

TRect TZvCheckBox::CaptionRect() const
{
    TRect r = ClientRect();
    if (FAlignment == TLeftRight::taLeftJustify) {
        // Left-aligned, the caption starts 15 pixels in, past the square.
        r.Left = 15;
    } else {
        r.Left = 6;
        // Right-aligned, the caption runs from 6 to width-9: 6..89 for a 98-pixel-wide box.
        r.Right = ClientWidth() - 9;
    }
    r.Top = 4;
    return r;
}

void TZvCheckBox::RepaintCheckArea()
{
    const TRect c = CheckRect();
    InvalidateRect(Bounds(c.Left, c.Top, CheckAreaSize, CheckAreaSize));
}

void TZvCheckBox::SetDown(bool value)
{
    if (!StoreChanged(FDown, value)) return;
    RepaintCheckArea();
}

void TZvCheckBox::PaintParentBackground(TCanvas& canvas)
{
    // The parent shows through: it erases and paints itself into the box,
    // shifted to the box's place, so a shaded or pictured parent goes on
    // behind the box as around it. Cached while the box keeps its place and
    // transparency.
    if (FTransparentCaching && FBkgCache && FBkgBmp) {
        canvas.Draw(0, 0, FBkgBmp.get());
        return;
    }
    // The parent's color fills first, so a parent that paints nothing still shows its color behind
    // the box.
    const auto paint = [&](TCanvas& c) {
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(Parent() ? Parent()->Color() : Color());
        c.FillRect(ClientRect());
        QPainter* painter = Parent() ? c.Painter() : nullptr;
        // A canvas without a painter gets only that fill.
        if (!painter) return;
        painter->save();
        painter->setClipRect(ClientRect().ToQRect(), Qt::IntersectClip);
        // Shifting by the box's own position makes the parent's coordinates land inside the box.
        painter->translate(-Left(), -Top());
        Parent()->Perform(WM_PAINT, WPARAM(painter), 0);
        painter->restore();
    };
    if (FTransparentCaching) {
        // Kept at least one pixel each way, so a zero-sized box still gets a bitmap.
        FBkgBmp = std::make_unique<TBitmap>(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
        paint(*FBkgBmp->Canvas());
        FBkgBmp->Canvas()->FreeHandle();
        FBkgCache = true;
        canvas.Draw(0, 0, FBkgBmp.get());
        return;
    }
    paint(canvas);
}

void TZvCheckBox::DrawCheckMark(TCanvas& canvas)
{
    TRect r = CheckRect();
    if (Themed()) {
        // The theme part state is a base plus a look: base 0 unchecked, 4 checked, 8 grayed; look
        // 1 normal, 2 hot, 3 pressed, 4 disabled. Checked and pressed gives 7.
        const int stateBase = FState == TCheckBoxState::cbChecked ? 4 : FState == TCheckBoxState::cbGrayed ? 8 : 0;
        int look = 1;   // normal
        // Disabled wins over pressed, and pressed wins over hot.
        if (!Enabled())
            look = 4;
        else if (FDown)
            look = 3;
        else if (FHot)
            look = 2;
        HTHEME theme = OpenThemeData(this, QStringLiteral("button"));
        DrawThemeBackground(theme, canvas, BP_CHECKBOX, stateBase + look, r);
        CloseThemeData(theme);
        return;
    }
    unsigned state = DFCS_BUTTONCHECK;
    if (FState == TCheckBoxState::cbChecked) state |= DFCS_CHECKED;
    // The classic box draws grayed and disabled alike, as inactive.
    if (FState == TCheckBoxState::cbGrayed || !Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas, r, DFC_BUTTON, state);
}

void TZvCheckBox::DrawCaption(TCanvas& canvas)
{
    TRect r = CaptionRect();
    unsigned format = DT_LEFT | DT_TOP;
    if (FEllipsis) format |= DT_END_ELLIPSIS;
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    // A disabled caption is drawn in white one pixel down and right, then in gray on top, giving
    // an embossed look.
    if (!Enabled()) {
        TRect shadow = r;
        OffsetRect(shadow, 1, 1);
        canvas.Font()->SetColor(clWhite);
        DrawText(canvas, FCaption, shadow, format);
        canvas.Font()->SetColor(clGray);
    }
    DrawText(canvas, FCaption, r, format);

    if (FFocused) {
        // Measured on a fresh rectangle with DT_CALCRECT, so r still holds the drawn place.
        TRect measured = CaptionRect();
        DrawText(canvas, FCaption, measured, format | DT_CALCRECT);
        // The focus frame starts two pixels left of the text and ends one pixel past its measured
        // width and height.
        const TRect focus = Rect(r.Left - 2, r.Top, r.Left + measured.Width() + 1, r.Top + measured.Height() + 1);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.DrawFocusRect(focus);
    }
}

void TZvCheckBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.SetFont(Font());
    // Background first, then the mark, then the caption, so both draw over it.
    if (FTransparent) {
        PaintParentBackground(canvas);
    } else {
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    DrawCheckMark(canvas);
    DrawCaption(canvas);
}

void TZvCheckBox::WMEraseBkgnd(TWMEraseBkgnd& Message)
{
    // Reports the background as erased, so nothing is filled before Paint draws the parent behind
    // a transparent box.
    if (FTransparent) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WMEraseBkgnd(Message);
}

void TZvCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft && Enabled()) {
        FMouseDown = true;
        // Focus is taken on press because MouseUp only clicks a focused box.
        if (!Focused() && CanFocus()) SetFocus();
        // Capture keeps release and move messages coming when the pointer leaves the box.
        SetMouseCapture(true);
        SetDown(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TZvCheckBox::MouseMove(TShiftState Shift, int X, int Y)
{
    // While the button is held, the pressed look follows whether the pointer is inside the box,
    // edges included.
    if (FMouseDown && MouseCapture()) SetDown(X >= 0 && X <= Width() && Y >= 0 && Y <= Height());
    TCustomControl::MouseMove(Shift, X, Y);
}

void TZvCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        // A click needs the press to have started here, the release to fall inside, focus, and
        // clicks not disabled.
        const bool pressedHere = FMouseDown;
        FMouseDown = false;
        // Capture and the pressed look are cleared for every left release, clicked or not.
        SetMouseCapture(false);
        SetDown(false);
        const bool inside = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
        if (inside && pressedHere && Focused() && !FClicksDisabled) {
            Toggle();
            Click();
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TZvCheckBox::MouseEnter()
{
    FHot = true;
    RepaintCheckArea();
    TCustomControl::MouseEnter();
}

void TZvCheckBox::MouseLeave()
{
    FHot = false;
    RepaintCheckArea();
    TCustomControl::MouseLeave();
}

void TZvCheckBox::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_RETURN && FReturnIsTab) {
        // Return is swallowed and a Tab is posted in its place, so focus moves on instead.
        Key = 0;
        PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    if (Key == VK_SPACE) SetDown(true);
    TCustomControl::KeyDown(Key, Shift);
}

void TZvCheckBox::KeyUp(WORD& Key, TShiftState Shift)
{
    // Releasing space toggles and clicks; pressing it only showed the box down.
    if (Key == VK_SPACE) {
        SetDown(false);
        Toggle();
        Click();
    }
    TCustomControl::KeyUp(Key, Shift);
}

void TZvCheckBox::DoEnter()
{
    FFocused = true;
    // Repaints the whole box, so the caption's focus frame appears or goes.
    Invalidate();
    TCustomControl::DoEnter();
}

void TZvCheckBox::DoExit()
{
    FFocused = false;
    Invalidate();
    TCustomControl::DoExit();
}

void TZvCheckBox::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    // Repaints after the base has changed the state, so the gray caption and inactive mark show.
    Invalidate();
}

void TZvCheckBox::CMDialogChar(TCMDialogChar& Message)
{
    if (IsAccel(QChar(char16_t(Message.CharCode)), FCaption) && CanFocus()) {
        Toggle();
        // Takes focus only as a tab stop, which the constructor turns off.
        if (TabStop()) SetFocus();
        // Marks the character as handled, so the base dialog-char handling is skipped.
        Message.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(Message);
}

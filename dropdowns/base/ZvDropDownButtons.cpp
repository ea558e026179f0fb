// The arrow button, its container and the strip buttons with their appearance.
#include "dropdowns/base/ZvDropDownButtons.h"

#include "dropdowns/base/ZvCustomDropDown.h"
#include "grid/support/ZvDropDownDraw.h"
#include "grid/support/ZvStyles.h"
#include "platform/FrameControls.h"
#include "platform/ImgList.h"
#include "platform/Themes.h"
#include "platform/StdCtrls.h"
#include "platform/Timers.h"

#include <QRect>

// ---- Modal results ---------------------------------------------------------------------
bool ModalResultCancels(TModalResult result)
{
    return result == mrCancel || result == mrAbort || result == mrIgnore || result == mrNo || result == mrNoToAll;
}

bool ModalResultCloses(TModalResult result)
{
    return result == mrOk || result == mrYes || result == mrAll || result == mrYesToAll || ModalResultCancels(result);
}

// ---- TZvButtonAppearance ---------------------------------------------------------------
TZvButtonAppearance::TZvButtonAppearance()
    : FColorChecked(ScaleColor(FColorHot, -10, -10, 0)),
      FColorCheckedTo(ScaleColor(FColorHotTo, -10, -10, 0)),
      FFont(std::make_unique<TFont>())
{
    // The checked colours are taken in the initializer list from the hot colours, scaled by -10,
    // -10 and 0. This works only because FColorHot and FColorHotTo are declared before
    // FColorChecked in the class and so are set first. The font keeps the TFont defaults apart
    // from its face name.
    FFont->SetName(QStringLiteral("Tahoma"));
}

TZvButtonAppearance::~TZvButtonAppearance() = default;

void TZvButtonAppearance::Store(TColor& field, TColor value)
{
    // Every colour setter made by the header macro comes through here. An equal value is ignored,
    // so OnChange fires only on a real change, and only when a handler is set.
    if (field == value) return;
    field = value;
    if (OnChange) OnChange(this);
}

void TZvButtonAppearance::SetGradient(TGradientDirection value)
{
    // This setter follows the same compare, store and notify rule as Store, but for the gradient
    // direction.
    if (value == FGradient) return;
    FGradient = value;
    if (OnChange) OnChange(this);
}

void TZvButtonAppearance::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TZvButtonAppearance*>(source);
    // Any source that is not a button appearance goes to the inherited Assign.
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    // Each colour and the gradient go through their setters, so one Assign can fire OnChange once
    // for every field that differs, up to sixteen times. The font is not copied.
    SetColor(s->FColor);
    SetColorTo(s->FColorTo);
    SetColorHot(s->FColorHot);
    SetColorHotTo(s->FColorHotTo);
    SetColorDown(s->FColorDown);
    SetColorDownTo(s->FColorDownTo);
    SetColorChecked(s->FColorChecked);
    SetColorCheckedTo(s->FColorCheckedTo);
    SetColorDisabled(s->FColorDisabled);
    SetColorDisabledTo(s->FColorDisabledTo);
    SetBorderColor(s->FBorderColor);
    SetBorderColorHot(s->FBorderColorHot);
    SetBorderColorDown(s->FBorderColorDown);
    SetBorderColorChecked(s->FBorderColorChecked);
    SetBorderColorDisabled(s->FBorderColorDisabled);
    SetGradient(s->FGradient);
}

// ---- TZvDropDownSpeedButton --------------------------------------------------------------
TZvDropDownSpeedButton::TZvDropDownSpeedButton(TComponent* AOwner) : TZvHotSpeedButton(AOwner), FIsWinXP(IsComCtl6()) {}

void TZvDropDownSpeedButton::SetButtonStyle(TButtonStyle value)
{
    // There is no equality check here, so every call repaints, even when the style does not
    // change.
    FButtonStyle = value;
    Invalidate();
}

void TZvDropDownSpeedButton::SetEtched(bool value)
{
    if (value == FEtched) return;
    FEtched = value;
    Invalidate();
}

void TZvDropDownSpeedButton::SetFocused(bool value)
{
    if (value == FFocused) return;
    FFocused = value;
    Invalidate();
}

bool TZvDropDownSpeedButton::Pressed() const
{
    // Nothing in this class clears FUp, so after SetUp the button never reports pressed.
    // DrawPushButton's one-pixel press offset reads FState directly and ignores FUp.
    return (FState == TSpeedButtonState::bsDown || FState == TSpeedButtonState::bsExclusive) && !FUp;
}

TDropDownEditButton* TZvDropDownSpeedButton::Container() const
{
    // This is null when the owner is not a TDropDownEditButton. Both painters accept a null
    // container.
    return dynamic_cast<TDropDownEditButton*>(Owner());
}

// The drop-down controls draw through their own theme binding; without the library, classic.
bool TZvDropDownSpeedButton::IsThemed() const { return FIsWinXP && ATXPVS::ThemeActive(); }

int TZvDropDownSpeedButton::ThemeState() const
{
    // Disabled wins over pressed, and pressed wins over hot. The number is passed to
    // DrawThemeBackground as the state.
    if (!Enabled()) return 4;
    if (Pressed()) return 3;
    return Hot() ? 2 : 1;
}

void TZvDropDownSpeedButton::Paint()
{
    // The default style is bsButton. TDropDownEditButton switches its arrow to bsDropDown.
    if (FButtonStyle == TButtonStyle::bsDropDown) DrawArrowButton(*Canvas());
    else DrawPushButton(*Canvas());
}

namespace {
void FillArrow(TCanvas& canvas, TColor color)
{
    // The triangle has fixed coordinates, x 5 to 11 and y 7 to 10, whatever the button size. Brush
    // and pen share the colour, so the outline matches the fill, and the brush is left solid.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.Pen()->SetColor(color);
    canvas.Polygon({Point(5, 7), Point(11, 7), Point(8, 10)});
}
} // namespace

void TZvDropDownSpeedButton::DrawArrowButton(TCanvas& canvas)
{
    // The cases are tried in order: custom colours, then a glyph, then the theme, then the classic
    // drawing. Each earlier case returns before the later ones.
    TDropDownEditButton* c = Container();
    auto* edit = c ? dynamic_cast<TZvCustomDropDown*>(c->Owner()) : nullptr;
    const TRect client = ClientRect();
    // Custom colours apply only when the container's ButtonColor is not clNone. Pressed is tested
    // after hot, so it overrides hot for both the face and the arrow.
    if (c && c->ButtonColor() != clNone) {
        TColor back = c->ButtonColor();
        if (Hot()) back = c->ButtonColorHot();
        if (Pressed()) back = c->ButtonColorDown();
        canvas.Brush()->SetColor(back);
        canvas.Pen()->SetColor(back);
        canvas.FillRect(client);
        // This is a one-pixel line on the left edge in the edit's border colour, or clNone when
        // the container has no drop-down edit as owner.
        canvas.Pen()->SetColor(edit ? edit->BorderColor() : clNone);
        canvas.MoveTo(client.Left, client.Top);
        canvas.LineTo(client.Left, client.Bottom);
        TColor arrow = c->ButtonTextColor();
        if (Hot()) arrow = c->ButtonTextColorHot();
        if (Pressed()) arrow = c->ButtonTextColorDown();
        FillArrow(canvas, arrow);
        return;
    }
    // The glyph is drawn at 0,0 over a grey-bordered face, with no hot or pressed shading.
    if (!Glyph()->Empty()) {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.Pen()->SetColor(clGray);
        canvas.Rectangle(client);
        canvas.Draw(0, 0, Glyph());
        return;
    }
    // A read-only edit shows a disabled arrow, although the edit itself is enabled.
    const bool enabled = edit ? edit->Enabled() && !edit->ReadOnly() : Enabled();
    // The button's Enabled is brought into line with the edit on every paint. ThemeState and the
    // classic arrow colour below both read it.
    if (enabled != Enabled()) {
        SetEnabled(enabled);
    }
    if (IsThemed()) {
        TRect r = client;
        // Take a client rect of 0,0,16,21. On Vista and later it becomes 1,0,16,21; otherwise it
        // becomes 1,-1,17,22, one pixel larger on three sides.
        if (IsVistaOrLater()) r.Left += 1;
        else r = Rect(r.Left + 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
        HTHEME theme = OpenThemeData(c, QStringLiteral("combobox"));
        DrawThemeBackground(theme, canvas, 1, ThemeState(), r);
        CloseThemeData(theme);
        return;
    }
    // The inherited face is painted first. Then an outer line in clBtnFace and an inner white line
    // are drawn along the top and left edges.
    TSpeedButton::Paint();
    canvas.Pen()->SetColor(clBtnFace);
    canvas.MoveTo(Width() - 2, 0);
    canvas.LineTo(0, 0);
    canvas.LineTo(0, Height() - 1);
    canvas.Pen()->SetColor(clWhite);
    canvas.MoveTo(Width() - 3, 1);
    canvas.LineTo(1, 1);
    canvas.LineTo(1, Height() - 2);
    FillArrow(canvas, Enabled() ? clBlack : clGray);
}

void TZvDropDownSpeedButton::DrawPushButton(TCanvas& canvas)
{
    TDropDownEditButton* c = Container();
    // Text uses the font of the container's owner, which is the edit, when there is one.
    if (c && c->Owner()) canvas.SetFont(static_cast<TControl*>(c->Owner())->Font());
    const TRect client = ClientRect();
    // The themed face is drawn one pixel wider and taller than the client rect. A non-flat classic
    // button leaves everything to the inherited Paint and returns without drawing its own glyph or
    // caption. A flat one draws an etched or raised edge, made flat while the button is down.
    if (IsThemed()) {
        canvas.FillRect(client);
        HTHEME theme = OpenThemeData(c, QStringLiteral("button"));
        DrawThemeBackground(theme, canvas, 1, ThemeState(), Rect(0, 0, Width() + 1, Height() + 1));
        CloseThemeData(theme);
    } else if (!Flat()) {
        TSpeedButton::Paint();
        return;
    } else {
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect(client);
        TRect r = Rect(0, 0, Width() + 1, Height() + 1);
        DrawEdge(canvas, r, FEtched ? EDGE_ETCHED : EDGE_RAISED,
                 BF_RECT | (FState == TSpeedButtonState::bsDown ? BF_FLAT : 0));
    }
    TRect r = client;
    // While the button is down, the glyph and caption are nudged one pixel right and down.
    const int shift = FState == TSpeedButtonState::bsDown ? 1 : 0;
    if (!Glyph()->Empty()) {
        // Take a 40x20 client and a 16x16 glyph. The rect is inset to 2,2,38,18, width 36. With no
        // caption, Left becomes 2+(36-16)/2=12. With a caption, Left becomes 4. Top stays 2,
        // because 16 is not less than 16.
        r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
        if (Caption().isEmpty() && Glyph()->Width() < r.Width()) r.Left += (r.Width() - Glyph()->Width()) / 2;
        else if (!Caption().isEmpty()) r.Left += 2;
        if (Glyph()->Height() < r.Height()) r.Top += (r.Height() - Glyph()->Height()) / 2;
        canvas.Draw(r.Left + shift, r.Top + shift, Glyph());
    }
    if (!Caption().isEmpty()) {
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        // Without a glyph the caption is centred in the client rect. With one, it starts two
        // pixels after the glyph. The text top sits one pixel below r.Top.
        const int x = Glyph()->Empty() ? r.Left + (r.Width() - canvas.TextWidth(Caption())) / 2
                                      : r.Left + Glyph()->Width() + 2;
        canvas.TextOut(x + shift, r.Top + 1 + shift, Caption());
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    }
}

// ---- TDropDownEditButton ------------------------------------------------------------------
TDropDownEditButton::TDropDownEditButton(TComponent* AOwner) : TZvEditButtonPart(AOwner)
{
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csSetCaption);
    style.Include(csOpaque);
    SetControlStyle(style);
    // The arrow's own OnClick is emptied. The container's OnClick is raised instead from the
    // arrow's left-button release in SpeedButtonMouseUp.
    HoldButton(new TZvDropDownSpeedButton(this));
    TZvDropDownSpeedButton* arrow = Button();
    arrow->OnClick = [](TObject*) {};
    arrow->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        SpeedButtonMouseUp(sender, button, shift, x, y);
    };
    arrow->SetVisible(true);
    arrow->SetEnabled(Enabled());
    arrow->SetCaption(String());
    arrow->SetButtonStyle(TButtonStyle::bsDropDown);
    // This call goes through the override, so the width becomes FBWidth. The initial bounds are
    // 16x25, and the arrow is sized 16x25 at 0,0.
    SetBounds(0, 0, 16, 25);
}

void TDropDownEditButton::AdjustButtonSize(int& width, int height)
{
    // The requested width is discarded. For example, SetBounds(100, 2, 40, 20) gives a container
    // 16 wide and an arrow at 0,0 with size 16x20, filling the full height.
    width = FBWidth;
    if (Button()) Button()->SetBounds(0, 0, FBWidth, height);
}

void TDropDownEditButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The width is fixed before the bounds are applied through TWinControl directly.
    AdjustButtonSize(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TDropDownEditButton::WMSize(TWMSize& Message)
{
    TWinControl::WMSize(Message);
    int w = Width();
    AdjustButtonSize(w, Height());
    // Bounds are reapplied only when the resize produced a width other than FBWidth, so a matching
    // size causes no further bounds change.
    if (w != Width()) TWinControl::SetBounds(Left(), Top(), w, Height());
    Message.Result = 0;
}

void TDropDownEditButton::CMEnabledChanged(TMessage& Message)
{
    TWinControl::CMEnabledChanged(Message);
    // The arrow follows the container's enabled state. DrawArrowButton may still disable it for a
    // read-only edit.
    if (Button()) Button()->SetEnabled(Enabled());
}

void TDropDownEditButton::SpeedButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    // The position is ignored, so a release outside the arrow still counts. Only the left button
    // and only the held speed button raise OnClick.
    if (Button == TMouseButton::mbLeft && OnClick && Sender == SpeedButton()) OnClick(this);
}

// ---- TZvButton ------------------------------------------------------------------------------
TZvButton::TZvButton(TComponent* AOwner) : TCustomControl(AOwner), FUnHotTimer(new TTimer(this))
{
    SetBounds(0, 0, 23, 22);
    // The control style is replaced with exactly these three flags.
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
    SetShowHint(false);
    SetDoubleBuffered(true);
    FUnHotTimer->SetEnabled(false);
    // The timer stays off until the mouse enters. Then it polls the cursor about every
    // millisecond.
    FUnHotTimer->SetInterval(1);
    FUnHotTimer->OnTimer = [this](TObject* sender) { UnHotTimerTick(sender); };
}

TZvButton::~TZvButton() = default;

void TZvButton::SetAppearance(TZvButtonAppearance* value)
{
    // The appearance is neither owned nor subscribed to, so later colour changes show only on the
    // next repaint. A null appearance makes DrawFace and FitToCaption do nothing.
    FAppearance = value;
    Invalidate();
}

void TZvButton::SetImages(TCustomImageList* value)
{
    if (value == FImages) return;
    // The free notification lets Notification clear FImages when the list is destroyed.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages) FImages->FreeNotification(this);
    Invalidate();
}

void TZvButton::SetImageIndex(int value)
{
    // FitToCaption counts the image only when the index is zero or more. The default is -1.
    FImageIndex = value;
    Invalidate();
}

void TZvButton::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FImages) FImages = nullptr;
}

bool TZvButton::UnHotTimerRunning() const { return FUnHotTimer->Enabled(); }

void TZvButton::FitToCaption()
{
    // Take a caption measuring 40x14 and a 16x16 image. The larger sizes are 40x16, and the
    // padding gives bounds of 48x20. The image and text sizes are compared, not added.
    if (!FAppearance) return;
    TCanvas& canvas = *Canvas();
    canvas.SetFont(FAppearance->Font());
    TSize s = MeasureSingleLine(canvas, Caption());
    if (FImages && FImageIndex >= 0) {
        s.cx = std::max(s.cx, FImages->Width());
        s.cy = std::max(s.cy, FImages->Height());
    }
    SetBounds(Left(), Top(), s.cx + 8, s.cy + 4);
}

void TZvButton::DrawFace(TCanvas& canvas)
{
    if (!FAppearance) return;
    const TZvButtonAppearance& a = *FAppearance;
    // Colours are chosen by priority: disabled, then pressed with the mouse still inside, then
    // checked, then hot or focused, then normal. Dragging out while pressed loses the pressed
    // look.
    TColor from = a.Color(), to = a.ColorTo(), border = a.BorderColor();
    if (!Enabled()) {
        from = a.ColorDisabled(), to = a.ColorDisabledTo(), border = a.BorderColorDisabled();
    } else if (FMouseDownInControl && FMouseInControl) {
        from = a.ColorDown(), to = a.ColorDownTo(), border = a.BorderColorDown();
    } else if (FDown) {
        from = a.ColorChecked(), to = a.ColorCheckedTo(), border = a.BorderColorChecked();
    } else if (FMouseInControl || Focused()) {
        from = a.ColorHot(), to = a.ColorHotTo(), border = a.BorderColorHot();
    }
    const TRect r = ClientRect();
    DrawGradientRect(&canvas, r, from, a.Gradient() == TGradientDirection::gdVertical, 1, border, to);
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.SetFont(a.Font());
    DrawImageAndText(&canvas, r, Caption(), FImageIndex, FImages);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TZvButton::Paint()
{
    // DrawFace reads the flags, not FState. These steps only keep State() current: disabling
    // cancels a drag, and re-enabling restores exclusive for a down group button, or up otherwise.
    if (!Enabled()) {
        FState = TZvButtonState::absDisabled;
        FDragging = false;
    } else if (FState == TZvButtonState::absDisabled) {
        FState = FDown && FGroupIndex != 0 ? TZvButtonState::absExclusive : TZvButtonState::absUp;
    }
    if (FStyle == TZvButtonStyle::tasCheck && FDown) FState = TZvButtonState::absDown;
    DrawFace(*Canvas());
}

// The test uses the half-open client area, so X equal to ClientWidth is outside.
bool TZvButton::Inside(int X, int Y) const { return X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight(); }

void TZvButton::MouseEntered()
{
    FMouseInControl = true;
    if (Enabled()) Invalidate();
    // The timer catches a leave that never arrives as CM_MOUSELEAVE.
    FUnHotTimer->SetEnabled(true);
    if (OnMouseEnterButton) OnMouseEnterButton(this);
}

void TZvButton::MouseLeft()
{
    FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (Enabled()) Invalidate();
    if (OnMouseLeaveButton) OnMouseLeaveButton(this);
}

void TZvButton::Dispatch(TMessage& Message)
{
    // Enter, leave and focus changes run the inherited handling first. CM_BUTTONPRESSED is handled
    // only here and is not passed on.
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TCustomControl::Dispatch(Message);
        MouseEntered();
        return;
    case CM_MOUSELEAVE:
        TCustomControl::Dispatch(Message);
        MouseLeft();
        return;
    case CM_BUTTONPRESSED:
        ButtonPressed(Message);
        return;
    case CM_FOCUSCHANGED:
        TCustomControl::Dispatch(Message);
        Invalidate();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

void TZvButton::UnHotTimerTick(TObject*)
{
    const TPoint p = ScreenToClient(Point(QCursor::pos().x(), QCursor::pos().y()));
    // This clears the hot state like MouseLeft, but without firing OnMouseLeaveButton.
    if (Inside(p.X, p.Y)) return;
    FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (Enabled()) Invalidate();
}

void TZvButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The inherited handler runs for every button. The press logic runs only for an enabled left
    // button. FDragging marks the press for MouseMove and MouseUp.
    if (Button != TMouseButton::mbLeft || !Enabled()) return;
    FMouseDownInControl = true;
    if (!FDown) {
        FState = TZvButtonState::absDown;
        Invalidate();
    }
    if (FStyle == TZvButtonStyle::tasCheck) {
        FState = TZvButtonState::absDown;
        Repaint();
    }
    FDragging = true;
}

void TZvButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragging) {
        // While dragging, FState tracks the pointer. A down button stays exclusive, and a down
        // check button stays absDown.
        TZvButtonState s = FDown ? TZvButtonState::absExclusive
                                 : (Inside(X, Y) ? TZvButtonState::absDown : TZvButtonState::absUp);
        if (FStyle == TZvButtonStyle::tasCheck && FDown) s = TZvButtonState::absDown;
        if (s != FState) {
            FState = s;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // When no enter has been seen yet, the hot state is derived from the cursor position.
        UpdateTracking();
    }
}

void TZvButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // This is cleared on every release. The rest applies only after a left press that started a
    // drag.
    FMouseDownInControl = false;
    Invalidate();
    if (!FDragging) return;
    FDragging = false;
    const bool inside = Inside(X, Y);
    // In a group, a release inside toggles Down through SetDown, which is subject to AllowAllUp.
    // Outside the group, the hot flags are reset and a check button toggles. A plain button's
    // SetDown is always forced to false.
    if (FGroupIndex != 0) {
        if (inside) SetDown(!FDown);
        else if (FDown) FState = TZvButtonState::absExclusive;
        Repaint();
    } else {
        FState = TZvButtonState::absUp;
        FMouseInControl = false;
        FHot = false;
        if (FStyle == TZvButtonStyle::tasCheck) {
            SetDown(!FDown);
            FState = TZvButtonState::absUp;
        }
        if (inside) Invalidate();
    }
    // The hot flags may have just been cleared, so they are rebuilt from where the cursor is now.
    UpdateTracking();
}

void TZvButton::UpdateTracking()
{
    // ScreenToClient needs a handle. The synthesized message reaches Dispatch and so MouseEntered
    // or MouseLeft, and only when the state actually differs.
    if (!Enabled() || !HandleAllocated()) return;
    const TPoint p = ScreenToClient(Point(QCursor::pos().x(), QCursor::pos().y()));
    const bool over = Inside(p.X, p.Y);
    if (over != FMouseInControl) Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, LPARAM(this));
}

void TZvButton::WMKeyDown(TWMKey& Message)
{
    if (Message.CharCode == VK_RETURN || Message.CharCode == VK_SPACE) {
        if (!FDown) {
            FState = TZvButtonState::absDown;
            Invalidate();
        }
        if (FStyle == TZvButtonStyle::tasCheck) Repaint();
        // The flag makes Click skip the inherited click, so OnClick does not fire for Enter or
        // Space. The guard clears the flag even if Click throws. The inherited key handling still
        // runs for every key.
        FInternalClick = true;
        struct TReset {
            bool& Flag;
            ~TReset() { Flag = false; }
        } reset{FInternalClick};
        Click();
    }
    TCustomControl::WMKeyDown(Message);
}

void TZvButton::CMDialogChar(TCMDialogChar& Message)
{
    // FInternalClick is false here, so an accelerator also runs the inherited click. Result 1
    // marks the character as handled.
    if (Enabled() && IsAccel(QChar(char16_t(Message.CharCode)), Caption())) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(Message);
}

void TZvButton::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

void TZvButton::SetDown(bool value)
{
    // A plain button outside any group can never be down. A check button takes any value and
    // ignores both group and AllowAllUp.
    if (FGroupIndex == 0 && FStyle == TZvButtonStyle::tasButton) value = false;
    if (FStyle == TZvButtonStyle::tasCheck) {
        FDown = value;
        FState = value ? TZvButtonState::absDown : TZvButtonState::absUp;
        Repaint();
        return;
    }
    // Releasing the down button of a group is refused unless AllowAllUp is set. Going down makes
    // the button exclusive and releases its siblings.
    if (value == FDown || (FDown && !FAllowAllUp)) return;
    FDown = value;
    if (value) {
        if (FState == TZvButtonState::absUp) Invalidate();
        FState = TZvButtonState::absExclusive;
        ReleaseGroup();
    } else {
        FState = TZvButtonState::absUp;
        Repaint();
    }
}

void TZvButton::ReleaseGroup()
{
    // The broadcast carries the group index and a pointer to this button. It is sent to every
    // child of the parent.
    if (FGroupIndex == 0 || !Parent()) return;
    TMessage m{CM_BUTTONPRESSED, WPARAM(FGroupIndex), LPARAM(this), 0};
    Parent()->Broadcast(m);
}

void TZvButton::ButtonPressed(TMessage& Message)
{
    auto* sender = reinterpret_cast<TZvButton*>(Message.LParam);
    // Buttons in other groups, the sender itself and a null sender are skipped. Each sibling
    // copies the sender's AllowAllUp, so the whole group shares it.
    if (int(Message.WParam) != FGroupIndex || sender == this || !sender) return;
    if (sender->FDown && FDown) {
        FDown = false;
        FState = TZvButtonState::absUp;
        Invalidate();
    }
    FAllowAllUp = sender->FAllowAllUp;
}

void TZvButton::Click()
{
    // The form's modal result is set even when it is mrNone.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    const bool cancel = ModalResultCancels(FModalResult);
    // For example, mrOk hides the drop-down with cancel false, mrNo hides it with cancel true, and
    // mrNone leaves it open.
    if (FZvDropDown && ModalResultCloses(FModalResult)) FZvDropDown->HideDropDown(cancel);
    if (!FInternalClick) TCustomControl::Click();
}

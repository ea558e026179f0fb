/*
 * Implements a windowless button that paints itself either flat, with a solid or gradient face per
 * state, or as a themed or classic push button, and that tracks its pressed, hot and down states
 * from mouse and control messages. FState is the drawn state shared by SetDown, the mouse handlers
 * and Paint, and Paint corrects it from Enabled and FDown before drawing. Group toggling works
 * through BroadcastGroupDown, which sends CM_BUTTONPRESSED to each sibling; WndProc receives it
 * and ButtonPressed raises the button. Glyph setters copy the bitmap and build the grey and shade
 * glyphs, PaintedGlyph picks the glyph for the state, and LayoutGlyphAndCaption places it beside
 * the caption. ActionChange compares the action's new values against the ones RememberAction
 * stored, so that edits made on the button itself are kept.
 */
#include "grid/support/ZvGridButton.h"

#include "grid/support/ZvStyles.h"

#include "platform/ActnList.h"
#include "platform/DrawText.h"
#include "platform/FrameControls.h"
#include "platform/StdCtrls.h"
#include "platform/Themes.h"

#include <QCursor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The colour under a glyph that counts as see-through: its bottom-left pixel.
QRgb TransparentPixel(const QImage& img) { return img.pixel(0, img.height() - 1); }

// Moves each side outward by d, or inward when d is negative: d = -1 turns {0,0,23,22} into
// {1,1,22,21}.
void InflateRect(TRect& r, int d)
{
    r.Left -= d;
    r.Top -= d;
    r.Right += d;
    r.Bottom += d;
}

// The class library's own word that the visual style changed, besides the window system's.
constexpr UINT CM_THEMECHANGED = CM_BASE + 53;

// Tests a point given in the control's own coordinates, as the mouse handlers receive it, against
// the control's width and height.
bool Inside(const TControl& c, int X, int Y) { return X >= 0 && X < c.Width() && Y >= 0 && Y <= c.Height(); }

// One preset's colours, in the order SetLook copies them into the fields; clNone in a "To" field
// makes PaintFlatFace fill that face solid instead of with a gradient.
struct TLookColors {
    TColor color, colorTo, hot, hotTo, down, downTo, checked, checkedTo, borderDown, borderHot;
};

// Looks 2 to 4 share their hot, down and checked faces.
constexpr TColor kHot = 0xCCF4FF, kHotTo = 0x91D0FF, kDown = 0x4E91FE, kDownTo = 0x8ED3FF, kChecked = 0x8ED3FF,
                 kCheckedTo = 0x55ADFF;

// Indexed by SetLook's argument; the seven rows match its accepted range of 0 to 6.
const TLookColors kLooks[] = {
    {0xEDF1F1, 0xDFEBEB, 0xFAFCFC, 0xE5ECED, 0xE0E6E7, 0xD8E0E1, 0xFFFFFF, clNone, 0xAF987A, 0xC3CECE},
    {clBtnFace, clNone, 0xEED2C1, clNone, 0xE2B598, clNone, 0xE8E6E1, clNone, 0xC56A31, 0xC56A31},
    {0xFDEADA, 0xE4AE88, kHot, kHotTo, kDown, kDownTo, kChecked, kCheckedTo, 0x000000, 0x000000},
    {0xCFF0EA, 0x8CC0B1, kHot, kHotTo, kDown, kDownTo, kChecked, kCheckedTo, 0x000000, 0x000000},
    {0xECE2E1, 0xB39698, kHot, kHotTo, kDown, kDownTo, kChecked, kCheckedTo, 0x000000, 0x000000},
    {clBtnFace, clNone, clBtnFace, clNone, 0xD8D3D2, clNone, 0xCAC7C7, clNone, clNone, clNone},
    {0xCAFFFF, 0xA6FFFF, 0xA8F0FD, 0x7CE9FC, 0x4DE0FB, 0x7AE9FC, 0xB5E6F2, 0x9CDDED, 0x808080, 0x808080},
};

// A null or empty source yields a fresh empty bitmap, so the glyph members never hold null and
// callers can test Empty() directly; the button owns whatever is returned.
std::unique_ptr<TBitmap> CopyOf(TBitmap* v)
{
    if (!v || v->Empty()) return std::make_unique<TBitmap>();
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(v);
    return copy;
}

}  // namespace

// Every glyph starts as an empty bitmap so that PaintedGlyph, MakeShadeGlyph and Paint never see a
// null pointer.
TZvGridButton::TZvGridButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()), FGlyphDisabled(std::make_unique<TBitmap>()),
      FGlyphHot(std::make_unique<TBitmap>()), FGlyphDown(std::make_unique<TBitmap>()),
      FGlyphShade(std::make_unique<TBitmap>())
{
    SetBounds(0, 0, 23, 22);
    SetColor(clBtnFace);
    // The click comes from the release handling below, after the down state has changed.
    TControlStyle style = ControlStyle();
    style.Exclude(TControlStyleItem::csClickEvents);
    style.Include(TControlStyleItem::csCaptureMouse);
    style.Include(TControlStyleItem::csDoubleClicks);
    SetControlStyle(style);
    // Read once here; Paint's non-flat branch uses it as one condition for themed drawing.
    FIsComCtl6 = GetComCtlVersion() >= 6;
}

TZvGridButton::~TZvGridButton() = default;

void TZvGridButton::Click() { TGraphicControl::Click(); }

// ---- Properties -----------------------------------------------------------------------------------
void TZvGridButton::SetMargin(int v)
{
    // -1 is kept because LayoutGlyphAndCaption treats it as "centre automatically".
    if (v < -1) return;
    Store(FMargin, v);
}

void TZvGridButton::SetShaded(bool v)
{
    FShaded = v;
    // Rebuilt when shading is switched on so the shade matches the current glyph; switching off
    // keeps the old shade, which Paint ignores while FShaded is false.
    if (v) MakeShadeGlyph();
    Invalidate();
}

void TZvGridButton::SetDropDownMenu(TPopupMenu* v)
{
    // Free notification lets Notification clear the pointer when the menu is destroyed; the old
    // menu is unregistered first.
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = v;
    if (v) v->FreeNotification(this);
}

void TZvGridButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TZvGridButton::SetAutoThemeAdapt(bool v)
{
    FAutoThemeAdapt = v;
    if (v) ApplyThemeLook();
}

void TZvGridButton::ApplyThemeLook()
{
    // Look 1 is used unless the OS version check passes, a theme is active and its colour scheme
    // name can be read; a scheme name not listed below also keeps look 1.
    int look = 1;
    String scheme;
    const TThemeBinding& theme = ZvXPVS::Theme();
    if (CheckWin32Version(5, 1) && ZvXPVS::ThemeActive() && theme.GetCurrentThemeName(nullptr, &scheme, nullptr)) {
        if (scheme == u"NormalColor")
            look = 2;
        else if (scheme == u"HomeStead")
            look = 3;
        else if (scheme == u"Metallic")
            look = 4;
    }
    SetLook(look);
}

void TZvGridButton::SetLook(int v)
{
    // Applying a preset also resets the border colour, Flat and Rounded, so a manual setting of
    // these is overwritten; only look 0 is rounded.
    if (v < 0 || v > 6) return;
    FLook = v;
    const TLookColors& l = kLooks[v];
    FBorderColor = clNone;
    FFlat = true;
    FRounded = v == 0;
    SetColor(l.color);
    FColorTo = l.colorTo;
    FColorHot = l.hot;
    FColorHotTo = l.hotTo;
    FColorDown = l.down;
    FColorDownTo = l.downTo;
    FColorChecked = l.checked;
    FColorCheckedTo = l.checkedTo;
    FBorderDownColor = l.borderDown;
    FBorderHotColor = l.borderHot;
    Invalidate();
}

// ---- Glyphs -------------------------------------------------------------------------------------------
void TZvGridButton::SetGlyph(TBitmap* v)
{
    FGlyph = CopyOf(v);
    // A grey copy is made only while no disabled glyph exists, so a glyph set with
    // SetGlyphDisabled is kept, and so is the grey copy made from an earlier glyph.
    if (FGlyphDisabled->Empty() && !FGlyph->Empty()) {
        QImage grey = FGlyph->Image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // The average of the three channels is halved and raised by 96, so black becomes
                // 96 and white becomes 223; the disabled glyph never reaches full black or white.
                const int level = ((qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3) / 2 + 96;
                line[x] = qRgb(level, level, level);
            }
        }
        FGlyphDisabled->SetImage(grey);
    }
    if (FShaded) MakeShadeGlyph();
    Invalidate();
}

void TZvGridButton::SetGlyphHot(TBitmap* v)
{
    FGlyphHot = CopyOf(v);
    Invalidate();
}

void TZvGridButton::SetGlyphDown(TBitmap* v)
{
    FGlyphDown = CopyOf(v);
    Invalidate();
}

void TZvGridButton::SetGlyphDisabled(TBitmap* v)
{
    FGlyphDisabled = CopyOf(v);
    Invalidate();
}

void TZvGridButton::MakeShadeGlyph()
{
    // An empty glyph gives an empty shade, and Paint's Empty() check then skips drawing the shade.
    if (FGlyph->Empty()) {
        FGlyphShade = std::make_unique<TBitmap>();
        return;
    }
    QImage shade = FGlyph->Image().convertToFormat(QImage::Format_RGB32);
    const QRgb clear = TransparentPixel(shade);
    for (int y = 0; y < shade.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shade.scanLine(y));
        // Each pixel that differs from the see-through colour turns a fixed grey, which keeps only
        // the glyph's outline; Paint draws this two pixels down and to the right of the glyph.
        for (int x = 0; x < shade.width(); ++x) line[x] = line[x] == clear ? clear : qRgb(0x80, 0x80, 0x80);
    }
    FGlyphShade->SetImage(shade);
}

// A state whose own glyph is empty falls back to FGlyph; the hot glyph is considered only in the
// up state.
TBitmap* TZvGridButton::PaintedGlyph(bool Hot) const
{
    switch (FState) {
    case TZvGridButtonState::bsDisabled: return FGlyphDisabled->Empty() ? FGlyph.get() : FGlyphDisabled.get();
    case TZvGridButtonState::bsDown:
    case TZvGridButtonState::bsExclusive: return FGlyphDown->Empty() ? FGlyph.get() : FGlyphDown.get();
    default: return Hot && !FGlyphHot->Empty() ? FGlyphHot.get() : FGlyph.get();
    }
}

// ---- Toggling and groups ------------------------------------------------------------------------
void TZvGridButton::SetDown(bool v)
{
    // A plain button outside a group can never stay down.
    if (FGroupIndex == 0 && FStyle != TZvGridButtonStyle::tasCheck) v = false;
    // Check buttons only store the value; they neither broadcast to a group nor change FState
    // here, because Paint derives their state from FDown.
    if (FStyle == TZvGridButtonStyle::tasCheck) {
        Store(FDown, v);
        return;
    }
    // Without AllowAllUp a down group button ignores SetDown(false); it rises only when a sibling
    // goes down through ButtonPressed.
    if (v == FDown || (FDown && !FAllowAllUp)) return;
    FDown = v;
    if (v) {
        if (FState == TZvGridButtonState::bsUp) Invalidate();
        FState = TZvGridButtonState::bsExclusive;
        // Tells the siblings, so the one that is down in the same group rises.
        BroadcastGroupDown();
    } else {
        FState = TZvGridButtonState::bsUp;
        Invalidate();
    }
}

void TZvGridButton::SetAllowAllUp(bool v)
{
    // The broadcast passes the new AllowAllUp to the group, because ButtonPressed copies the
    // sender's value.
    if (!StoreChanged(FAllowAllUp, v)) return;
    BroadcastGroupDown();
}

void TZvGridButton::SetGroupIndex(int v)
{
    if (!StoreChanged(FGroupIndex, v)) return;
    BroadcastGroupDown();
}

void TZvGridButton::BroadcastGroupDown()
{
    // Group 0 means the button belongs to no group.
    if (FGroupIndex == 0 || !Parent()) return;
    TWinControl* parent = Parent();
    // Goes to every child of the parent, the sender included; ButtonPressed ignores the sender and
    // any group index other than its own.
    for (int i = 0; i < parent->ControlCount(); ++i)
        SendMessage(parent->Controls(i), CM_BUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this));
}

void TZvGridButton::ButtonPressed(int Group, TZvGridButton* Sender)
{
    // A null Sender means the message came from something other than a TZvGridButton.
    if (Group != FGroupIndex || !Sender || Sender == this) return;
    if (Sender->Down() && FDown) {
        FDown = false;
        if (auto* action = dynamic_cast<TCustomAction*>(Action())) action->SetChecked(false);
        FState = TZvGridButtonState::bsUp;
        Invalidate();
    }
    // AllowAllUp is kept the same across the group: each receiver takes the sender's value even
    // when it was not raised.
    FAllowAllUp = Sender->AllowAllUp();
}

void TZvGridButton::WndProc(TMessage& Message)
{
    // Handled before the inherited processing, and returns early so the base class never sees it.
    if (Message.Msg == CM_BUTTONPRESSED) {
        auto* control = reinterpret_cast<TControl*>(Message.LParam);
        ButtonPressed(int(Message.WParam), dynamic_cast<TZvGridButton*>(control));
        return;
    }
    TGraphicControl::WndProc(Message);
    // Runs after the inherited processing: a theme change reapplies the preset only when
    // AutoThemeAdapt is set, and a font or caption change repaints.
    switch (Message.Msg) {
    case WM_THEMECHANGED:
    case CM_THEMECHANGED:
        if (FAutoThemeAdapt) ApplyThemeLook();
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: Invalidate(); break;
    default: break;
    }
}

void TZvGridButton::CMDialogChar(TCMDialogChar& Message)
{
    const bool parentShowing = Parent() && Parent()->Showing();
    // A caption accelerator clicks the button only while it is enabled, visible and on a showing
    // parent; Result 1 marks the key as used.
    if (Enabled() && Visible() && parentShowing && IsAccel(QChar(char16_t(Message.CharCode)), Caption())) {
        Click();
        Message.Result = 1;
        return;
    }
    TGraphicControl::CMDialogChar(Message);
}

// ---- Linked action ------------------------------------------------------------------------------------
void TZvGridButton::RememberAction(const TCustomAction* Action)
{
    // Snapshot that the next non-default ActionChange compares against to decide which values are
    // still linked.
    FActionCaption = Action->Caption();
    FActionChecked = Action->Checked();
    FActionGroupIndex = Action->GroupIndex();
}

void TZvGridButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (CheckDefaults) {
        // Linking fills only what the button leaves at its default.
        TGraphicControl::ActionChange(Sender, true);
        if (FGroupIndex == 0) SetGroupIndex(action->GroupIndex());
        if (!FDown) SetDown(action->Checked());
        RememberAction(action);
        return;
    }
    // All three flags are worked out before RememberAction overwrites the snapshot. Example: the
    // action set "Find", the user renamed the button "Go", and the action now says "Search"; "Go"
    // differs from "Find", so the caption stays.
    const bool captionLinked = Caption() == FActionCaption;
    // The down state follows the action only for a group button that allows all up.
    const bool checkedLinked = FGroupIndex != 0 && FAllowAllUp && FDown == FActionChecked;
    const bool groupLinked = FGroupIndex == FActionGroupIndex;
    RememberAction(action);
    if (captionLinked) SetCaption(action->Caption());
    SetEnabled(action->Enabled());
    SetHint(action->Hint());
    SetVisible(action->Visible());
    // The group index is set before the down state because SetDown refuses down for a plain button
    // with group 0.
    if (groupLinked) SetGroupIndex(action->GroupIndex());
    if (checkedLinked) SetDown(action->Checked());
}

// ---- Mouse --------------------------------------------------------------------------------------------
void TZvGridButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited call comes first, so OnMouseDown fires for every button and even while the
    // button is disabled.
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !Enabled()) return;
    // The rightmost 12 pixels are the drop-down part, the same width Paint and PaintFlatFace
    // reserve for the arrow and separator. Returning without FDragging means MouseUp neither
    // toggles nor clicks.
    if (FDropDownButton && X >= Width() - 12) {
        FState = TZvGridButtonState::bsUp;
        if (OnDropDown) OnDropDown(this);
        if (FDropDownMenu) {
            // The menu opens at the button's bottom-left corner in screen coordinates.
            const TPoint at = ClientToScreen(TPoint{0, Height()});
            FDropDownMenu->Popup(at.X, at.Y);
        }
        return;
    }
    // A button that is already down keeps its exclusive look while pressed.
    if (!FDown) {
        FState = TZvGridButtonState::bsDown;
        Invalidate();
    }
    // Check buttons always show the pressed face, and Repaint draws it at once instead of waiting
    // for a paint.
    if (FStyle == TZvGridButtonStyle::tasCheck) {
        FState = TZvGridButtonState::bsDown;
        Repaint();
    }
    // MouseUp acts only on a press that started here.
    FDragging = true;
}

void TZvGridButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (FDragging) {
        // While pressed the look follows the pointer: pressed inside and up outside, while a down
        // button stays exclusive and a down check button stays bsDown.
        TZvGridButtonState next = FDown ? TZvGridButtonState::bsExclusive : TZvGridButtonState::bsUp;
        if (Inside(*this, X, Y)) next = FDown ? TZvGridButtonState::bsExclusive : TZvGridButtonState::bsDown;
        if (FStyle == TZvGridButtonStyle::tasCheck && FDown) next = TZvGridButtonState::bsDown;
        if (StoreChanged(FState, next)) {
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // Outside a press, tracking only checks for entry; leaving is reported through
        // CM_MOUSELEAVE.
        UpdateTracking();
    }
}

void TZvGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    // Releases without a matching press, such as one on the drop-down part, end here.
    if (!FDragging) return;
    FDragging = false;
    const bool inside = Inside(*this, X, Y);
    if (FGroupIndex == 0) {
        FState = TZvGridButtonState::bsUp;
        // An ungrouped check button toggles on any release, whether inside or outside.
        if (FStyle == TZvGridButtonStyle::tasCheck) {
            SetDown(!FDown);
            FState = TZvGridButtonState::bsUp;
        }
        Invalidate();
    } else if (inside) {
        // SetDown applies AllowAllUp, so releasing on a down group button that forbids all-up
        // leaves it down.
        SetDown(!FDown);
        if (FDown) Invalidate();
    } else if (FDown) {
        FState = TZvGridButtonState::bsExclusive;
        Invalidate();
    } else {
        FState = TZvGridButtonState::bsUp;
        Invalidate();
    }
    // The click comes after the down state changes, so OnClick already sees the new Down.
    if (inside) Click();
    // Needed because CMMouseLeave ignores leaving while dragging; this clears the hot look if the
    // pointer is now outside.
    UpdateTracking();
}

void TZvGridButton::DblClick() { TGraphicControl::DblClick(); }

void TZvGridButton::WMLButtonDblClk(TWMMouse& Message)
{
    TGraphicControl::WMLButtonDblClk(Message);
    // OnDblClick is raised only while the button is down.
    if (FDown) DblClick();
}

void TZvGridButton::UpdateTracking()
{
    // Only flat, enabled buttons track the hot state.
    if (!FFlat || !Enabled()) return;
    const bool over = FindDragTarget(TPoint{QCursor::pos().x(), QCursor::pos().y()}, false) == this;
    // Goes through Perform so that the enter and leave handlers, and their events, run the same
    // way as for real pointer messages.
    if (over != FMouseInControl) Perform(over ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

void TZvGridButton::CMMouseEnter(TMessage& Message)
{
    // Ignored while any control holds the mouse capture, so dragging across from another control
    // does not light this one.
    if (!FMouseInControl && Enabled() && !GetCaptureControl()) {
        FMouseInControl = true;
        Repaint();
    }
    // The inherited step fires OnMouseEnter, after the hot look is shown.
    TGraphicControl::CMMouseEnter(Message);
}

void TZvGridButton::CMMouseLeave(TMessage& Message)
{
    // The button stays hot during a press; MouseUp's UpdateTracking settles it afterwards.
    if (FMouseInControl && Enabled() && !FDragging) {
        FMouseInControl = false;
        Invalidate();
    }
    TGraphicControl::CMMouseLeave(Message);
}

void TZvGridButton::CMEnabledChanged(TMessage& Message)
{
    TGraphicControl::CMEnabledChanged(Message);
    // A disabled button drops its hot look.
    if (!Enabled()) FMouseInControl = false;
    UpdateTracking();
    Repaint();
}

// ---- Painting -----------------------------------------------------------------------------------------
void TZvGridButton::DrawButtonGradient(TCanvas* Canvas, TColor From, TColor To, bool Vertical, TRect R, int Steps,
                                       TColor FrameColor)
{
    // Steps below 1 are raised to 1, so the division below never divides by zero.
    if (Steps <= 0) Steps = 1;
    // System colours are turned into RGB first; the red channel sits in the low byte and blue in
    // the third byte.
    const TColor from = ColorToRGB(From), to = ColorToRGB(To);
    const int fr = int(from & 0xFF), fg = int((from >> 8) & 0xFF), fb = int((from >> 16) & 0xFF);
    const int dr = int(to & 0xFF) - fr, dg = int((to >> 8) & 0xFF) - fg, db = int((to >> 16) & 0xFF) - fb;
    const double extent = Vertical ? R.Bottom - R.Top : R.Right - R.Left;
    const double band = extent / Steps;
    for (int n = 0; n < Steps; ++n) {
        // Band n gets From + n/Steps of the difference, so the last band stops at 15/16 of the way
        // to To when Steps is 16.
        const TColor c = TColor(fr + int(std::lround(double(n) * dr / Steps))) |
                         TColor(fg + int(std::lround(double(n) * dg / Steps))) << 8 |
                         TColor(fb + int(std::lround(double(n) * db / Steps))) << 16;
        Canvas->Pen()->SetColor(c);
        Canvas->Brush()->SetColor(c);
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        const int start = int(std::lround(n * band));
        // Each band is one pixel longer than its rounded width and clipped to R, so rounding
        // leaves no gaps. Example: height 22 and 16 steps give bands of 1.375; band 3 starts at 4
        // and spans 2 pixels.
        const int len = int(std::lround(band)) + 1;
        if (Vertical)
            Canvas->Rectangle(R.Left, R.Top + start, R.Right, std::min(R.Top + start + len, R.Bottom));
        else
            Canvas->Rectangle(R.Left + start, R.Top, std::min(R.Left + start + len, R.Right), R.Bottom);
    }
    // The frame is drawn last with a clear brush so it lies over the bands.
    if (FrameColor != clNone) {
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        Canvas->Pen()->SetColor(FrameColor);
        Canvas->Rectangle(R);
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    }
}

void TZvGridButton::PaintFlatFace(TRect& R, bool Hot)
{
    TCanvas* c = Canvas();
    const bool down = FState == TZvGridButtonState::bsDown || FState == TZvGridButtonState::bsExclusive;
    const bool checkedDown = FStyle == TZvGridButtonStyle::tasCheck && FDown;
    // Solid when `to` is clNone, otherwise a vertical gradient in 16 bands; a rounded face draws
    // no square frame and leaves its outline to roundFrame.
    auto fill = [&](TColor from, TColor to, TColor pen) {
        if (to == clNone) {
            c->Brush()->SetStyle(TBrushStyle::bsSolid);
            c->Brush()->SetColor(from);
            c->Pen()->SetColor(pen == clNone ? from : pen);
            if (FRounded) c->Pen()->SetColor(from);
            c->Rectangle(R);
        } else {
            DrawButtonGradient(c, from, to, true, R, 16, FRounded ? clNone : pen);
        }
    };
    // Draws the rounded outline one pixel outside the face, with corners of 8.
    auto roundFrame = [&](TColor pen) {
        if (pen == clNone) return;
        TRect f = R;
        InflateRect(f, 1);
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        c->Pen()->SetColor(pen);
        c->RoundRect(f, 8, 8);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
    };

    // The first one-pixel inset makes room for the rounded outline or for the missing down border.
    if (FBorderDownColor == clNone || FRounded) InflateRect(R, -1);
    if (!Hot) {
        if (checkedDown)
            fill(FColorChecked, FColorCheckedTo, FBorderDownColor);
        else
            fill(Color(), FColorTo, down ? FBorderDownColor : (FRounded ? clNone : FBorderColor));
        if (FBorderColor != clNone) {
            if (FRounded) {
                roundFrame(FBorderColor);
            } else {
                c->Brush()->SetStyle(TBrushStyle::bsClear);
                c->Pen()->SetColor(FBorderColor);
                c->Rectangle(R);
                c->Brush()->SetStyle(TBrushStyle::bsSolid);
            }
        }
    } else {
        TColor from = FColorHot, to = FColorHotTo, pen = FBorderHotColor;
        if (down) {
            from = FColorDown;
            to = FColorDownTo;
            pen = FBorderDownColor;
        }
        // A down check button shows its checked colours while hot, but not during an active press.
        if (checkedDown && !FDragging) {
            from = FColorChecked;
            to = FColorCheckedTo;
            pen = FBorderDownColor;
        }
        fill(from, to, pen);
        if (FRounded) roundFrame(pen);
        if (FDropDownButton && pen != clNone) {
            c->Pen()->SetColor(pen);
            c->MoveTo(R.Right - 12, R.Top);
            c->LineTo(R.Right - 12, R.Bottom);
        }
    }
    // R is passed by reference and comes back as the content area. Example: a rounded 23 by 22
    // face ends as {2,2,21,20}.
    InflateRect(R, -1);
}

void TZvGridButton::Paint()
{
    // FState is corrected from Enabled on every paint, and disabling also ends any press.
    if (!Enabled()) {
        FState = TZvGridButtonState::bsDisabled;
        FDragging = false;
    } else if (FState == TZvGridButtonState::bsDisabled) {
        // On enabling again, a down group button returns to exclusive and every other button to
        // up.
        FState = FDown && FGroupIndex != 0 ? TZvGridButtonState::bsExclusive : TZvGridButtonState::bsUp;
    }
    if (FStyle == TZvGridButtonStyle::tasCheck && FDown) FState = TZvGridButtonState::bsDown;

    TCanvas* c = Canvas();
    c->SetFont(Font());
    TRect r = ClientRect();
    const bool hot = FMouseInControl && Enabled();
    const bool down = FState == TZvGridButtonState::bsDown || FState == TZvGridButtonState::bsExclusive;

    if (FFlat) {
        PaintFlatFace(r, hot);
    } else {
        // The themed frame needs the OS version, AutoXPStyle, common controls 6 and an active
        // theme; otherwise the classic frame is drawn.
        const bool themed = IsWinXPOrLater() && FAutoXPStyle && FIsComCtl6 && ZvXPVS::ThemeActive();
        HTHEME theme = themed ? OpenThemeData(Parent(), QStringLiteral("button")) : nullptr;
        if (theme) {
            DrawThemeBackground(theme, *c, BP_PUSHBUTTON, down ? PBS_PRESSED : hot ? PBS_HOT : PBS_NORMAL, r);
            CloseThemeData(theme);
        } else {
            unsigned state = DFCS_BUTTONPUSH;
            if (down) state |= DFCS_PUSHED;
            DrawFrameControl(*c, r, DFC_BUTTON, state);
        }
        InflateRect(r, -2);
    }

    TPoint offset{0, 0};
    if (down) {
        // A down group button that is not hot gets the checked colours over its face, grown back
        // by one pixel; a flat hot button keeps the hot face drawn by PaintFlatFace.
        if (FState == TZvGridButtonState::bsExclusive && !(FFlat && hot)) {
            TRect face = r;
            InflateRect(face, 1);
            if (FColorCheckedTo == clNone) {
                c->Brush()->SetColor(FColorChecked);
                c->FillRect(face);
            } else {
                DrawButtonGradient(c, FColorChecked, FColorCheckedTo, true, face, 16, clNone);
            }
        }
        if (!FFlat) offset = {1, 1};
    } else if (FFlat && hot && FShaded && Enabled()) {
        // Under the hot shade the content moves up and left by one pixel, and the shade is drawn
        // two pixels below the glyph.
        offset = {-1, -1};
    }

    if (FDropDownButton) {
        // The arrow is a small triangle, vertically centred, 4 to 8 pixels from the right edge;
        // the content area then loses those 12 pixels so the layout avoids them.
        const int m = (r.Top + r.Bottom) / 2 - 1;
        c->Brush()->SetColor(Font()->Color());
        c->Pen()->SetColor(Font()->Color());
        c->Polygon({TPoint{r.Right - 8, m}, TPoint{r.Right - 4, m}, TPoint{r.Right - 6, m + 2}});
        r.Right -= 12;
    }

    TBitmap* glyph = PaintedGlyph(hot);
    const String caption = FShowCaption ? Caption() : String();
    // An empty glyph counts as zero size, so the layout places the caption alone.
    const TSize glyphSize = glyph->Empty() ? TSize{0, 0} : TSize{glyph->Width(), glyph->Height()};
    TPoint glyphPos;
    TRect textBounds;
    LayoutGlyphAndCaption(c, r, glyphSize, caption, FLayout, FMargin, FSpacing, offset, UseRightToLeftReading(),
                          glyphPos, textBounds);
    // A glyph-only button keeps its picture in its top-left corner.
    if (Caption().isEmpty()) glyphPos = {0, 0};

    if (!glyph->Empty()) {
        // The shade is drawn first so that the glyph covers it.
        const bool shade = hot && FShaded && Enabled() && !down && !FGlyphShade->Empty();
        if (shade) {
            FGlyphShade->SetTransparent(true);
            c->Draw(glyphPos.X + 2, glyphPos.Y + 2, FGlyphShade.get());
        }
        glyph->SetTransparent(true);
        c->Draw(glyphPos.X, glyphPos.Y, glyph);
    }

    if (!caption.isEmpty()) {
        // Undoes the -1 offset for the text, so only the glyph rises over its shade.
        if (FFlat && hot && FShaded && Enabled() && !down) {
            textBounds.Left += 1;
            textBounds.Right += 1;
            textBounds.Top += 1;
            textBounds.Bottom += 1;
        }
        c->Brush()->SetStyle(TBrushStyle::bsClear);
        const unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | (UseRightToLeftReading() ? DT_RTLREADING : 0);
        // A disabled caption is drawn twice: one pixel down-right in the highlight colour, then in
        // place in the shadow colour.
        if (FState == TZvGridButtonState::bsDisabled) {
            TRect shifted = textBounds;
            shifted.Left += 1;
            shifted.Right += 1;
            shifted.Top += 1;
            shifted.Bottom += 1;
            c->Font()->SetColor(clBtnHighlight);
            DrawText(*c, caption, shifted, flags);
            c->Font()->SetColor(clBtnShadow);
        }
        DrawText(*c, caption, textBounds, flags);
        c->Brush()->SetStyle(TBrushStyle::bsSolid);
    }
}

void TZvGridButton::LayoutGlyphAndCaption(TCanvas* Canvas, const TRect& Client, TSize GlyphSize,
                                          const String& Caption, TButtonLayout Layout, int Margin, int Spacing,
                                          TPoint Offset, bool RightToLeft, TPoint& GlyphPos, TRect& TextBounds)
{
    // Right-to-left reading mirrors only the left and right layouts; top and bottom stay as they
    // are.
    if (RightToLeft) {
        if (Layout == TButtonLayout::blGlyphLeft)
            Layout = TButtonLayout::blGlyphRight;
        else if (Layout == TButtonLayout::blGlyphRight)
            Layout = TButtonLayout::blGlyphLeft;
    }
    const TPoint client{Client.Right - Client.Left, Client.Bottom - Client.Top};
    TPoint text{0, 0};
    if (!Caption.isEmpty()) {
        TRect measure{0, 0, client.X, 0};
        // DT_CALCRECT only measures the single-line caption and draws nothing.
        DrawText(*Canvas, Caption, measure, DT_CALCRECT | DT_SINGLELINE);
        text = {measure.Right - measure.Left, measure.Bottom - measure.Top};
    }
    const TPoint glyph{GlyphSize.cx, GlyphSize.cy};
    const bool horizontal = Layout == TButtonLayout::blGlyphLeft || Layout == TButtonLayout::blGlyphRight;
    TPoint g{0, 0}, t{0, 0};
    if (horizontal) {
        // Centres on the cross axis, with the odd pixel going below or right: client 19 and glyph
        // 16 gives (19-16+1)/2 = 2.
        g.Y = (client.Y - glyph.Y + 1) / 2;
        t.Y = (client.Y - text.Y + 1) / 2;
    } else {
        g.X = (client.X - glyph.X + 1) / 2;
        t.X = (client.X - text.X + 1) / 2;
    }
    // Spacing counts only when both a glyph and a caption are present.
    if (text.X == 0 || glyph.X == 0) Spacing = 0;
    const int total = horizontal ? client.X : client.Y;
    const int glyphExt = horizontal ? glyph.X : glyph.Y;
    const int textExt = horizontal ? text.X : text.Y;
    // -1 means automatic. Example: width 60, glyph 16, caption 30 and spacing 4 give margin
    // (60-16-4-30+1)/2 = 5, glyph at 5 and caption at 25.
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = Spacing = (total - glyphExt - textExt) / 3;
        } else {
            Margin = (total - glyphExt - Spacing - textExt + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (total - Margin - glyphExt - textExt) / 2;
    }
    int glyphAt = 0, textAt = 0;
    switch (Layout) {
    case TButtonLayout::blGlyphLeft:
    case TButtonLayout::blGlyphTop:
        glyphAt = Margin;
        textAt = glyphAt + glyphExt + Spacing;
        break;
    // blGlyphRight and blGlyphBottom place the glyph Margin from the far end and the caption
    // Spacing before it.
    default:
        glyphAt = total - Margin - glyphExt;
        textAt = glyphAt - Spacing - textExt;
        break;
    }
    if (horizontal) {
        g.X = glyphAt;
        t.X = textAt;
    } else {
        g.Y = glyphAt;
        t.Y = textAt;
    }
    // The layout's relative positions are moved into Client coordinates plus Offset.
    GlyphPos = {g.X + Client.Left + Offset.X, g.Y + Client.Top + Offset.Y};
    TextBounds = TRect{t.X + Client.Left + Offset.X, t.Y + Client.Top + Offset.Y, t.X + Client.Left + Offset.X + text.X,
                       t.Y + Client.Top + Offset.Y + text.Y};
}

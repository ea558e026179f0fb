/*
 * Date and time pickers that paint a flat border and button over the platform picker, can move the
 * caret on after a typed digit, and can carry an embedded time part and a caption label.
 * TPickerLookPainter holds the look and the hover, press and focus state; TLookDateTimePicker
 * feeds that state from its mouse and focus handlers and has it painted after the platform paint.
 * AutoTab remembers the parts in KeyPress, lets the digit go in, and then posts
 * DTPShiftFocusMessage to itself, whose handler decides whether to post a Right-arrow or to focus
 * the time part. TZvDateTimePicker keeps its time part, which only exists in dkDateTime, and its
 * label in step with its own bounds, enablement, visibility and focus.
 */
#include "grid/editors/ZvDateTimePicker.h"

#include "platform/FrameControls.h"
#include "platform/KeyHook.h"
#include "platform/Themes.h"

#include <QWidget>

#include <cmath>

UINT DTPShiftFocusMessage()
{
    // Only pickers post and handle it, each to itself.
    return WM_APP + 0x0D7F;
}

// ---- The shared look ----------------------------------------------------------------------------
void TPickerLookPainter::DrawBorders(TDateTimePicker* Picker, TCanvas& Canvas, bool Metro, bool DroppedDown)
{
    // Without the metro look, the platform's painting is left as it is.
    if (!Metro) return;
    const bool enabled = Picker->Enabled();
    // An enabled picker with no border colour, no focus colour and no FocusBorder keeps the
    // platform border; a disabled picker always goes on to the branches below.
    if (enabled && Look.BorderColor == clNone && Look.FocusBorderColor == clNone && !Look.FocusBorder) return;
    const TRect whole{0, 0, Picker->Width(), Picker->Height()};
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    auto frame = [&](TRect r, TColor c) {
        Canvas.Brush()->SetColor(c);
        Canvas.FrameRect(r);
    };
    const bool focusedColor = HasFocus && Look.FocusBorderColor != clNone;
    // Branch order: a themed disabled picker without DisabledBorder gets the fixed frame; then
    // BorderColor unless a focus colour applies; then the focus colour, which needs HasFocus; else
    // the flat look, which draws a sunken edge only when Hot().
    if (!enabled && IsThemed && !Look.DisabledBorder) {
        frame(whole, TColor(0xB99D7F));
    } else if (Look.BorderColor != clNone && !focusedColor) {
        frame(whole, Look.BorderColor);
    } else if (focusedColor) {
        frame(whole, Look.FocusBorderColor);
    } else {
        // The flat look: outer colour the button face when hot, else the parent's background.
        const TColor outer = Hot() ? clBtnFace : (Picker->Parent() ? Picker->Parent()->Color() : clBtnFace);
        const TColor inner = Picker->Color();
        if (Hot()) {
            TRect r = whole;
            DrawEdge(Canvas, r, BDR_SUNKENOUTER, BF_RECT);
            frame(r, outer);
            InflateRect(r, -1, -1);
            frame(r, inner);
        } else {
            frame(whole, outer);
            TRect left = whole;
            left.Right -= ButtonWidth;
            InflateRect(left, -1, -1);
            frame(left, outer);
            InflateRect(left, -1, -1);
            frame(left, inner);
        }
    }
    // The flat button at the right edge.
    if (Look.ButtonColor == clNone) return;
    // With ClientWidth 100 and ButtonWidth 19, b is {83,0,100,h}, inset to {84,1,99,h-1}; the fill
    // starts two pixels further in, at 86.
    TRect b{Picker->ClientWidth() - ButtonWidth + 2, 0, Picker->ClientWidth(), Picker->ClientHeight()};
    InflateRect(b, -1, -1);
    TColor fill = Look.ButtonColor;
    // The pressed colour needs the mouse both over the button and down; the hot colour needs only
    // the hover.
    if (ButtonHover && MouseDown && Look.ButtonColorDown != clNone) fill = Look.ButtonColorDown;
    else if (ButtonHover && Look.ButtonColorHot != clNone) fill = Look.ButtonColorHot;
    Canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas.Brush()->SetColor(fill);
    Canvas.FillRect(TRect{b.Left + 2, b.Top, b.Right, b.Bottom});
    if (Look.ButtonBorderColor != clNone) {
        Canvas.Pen()->SetColor(Look.ButtonBorderColor);
        Canvas.MoveTo(b.Left + 1, b.Top);
        Canvas.LineTo(b.Left + 1, b.Bottom);
    }
    // The arrow takes the pressed text colour whenever the mouse is down, even away from the
    // button, then ButtonTextColor, then black.
    const TColor arrow = MouseDown && Look.ButtonTextColorDown != clNone ? Look.ButtonTextColorDown
                         : Look.ButtonTextColor != clNone              ? Look.ButtonTextColor
                                                                       : clBlack;
    Canvas.Pen()->SetColor(arrow);
    Canvas.Brush()->SetColor(arrow);
    // Centres a 17-pixel-high glyph box: with b.Top 1 and b.Height() 20, top is 1 + 3/2 = 2, and
    // the triangle spans rows 9 to 12.
    const int top = b.Top + (b.Height() - 17) / 2;
    Canvas.Polygon({{b.Left + 5, top + 7}, {b.Left + 11, top + 7}, {b.Left + 8, top + 10}});
    (void)DroppedDown;
}

// ---- The look-carrying pickers' shared steps ----------------------------------------------------
TLookDateTimePicker::TLookDateTimePicker(TComponent* AOwner) : TDateTimePicker(AOwner)
{
    // Paint draws in two passes, the platform's and then the border; double buffering shows them
    // as one frame.
    SetDoubleBuffered(true);
    // IsThemed selects the fixed disabled frame colour in DrawBorders.
    FPainter.IsThemed = IsComCtl6();
}

void TLookDateTimePicker::Paint()
{
    // The platform paints first so the flat border and button land on top of it; in the other
    // order they would be painted over.
    PaintPlatform();
    FPainter.DrawBorders(this, *Canvas(), MetroActive(), DroppedDown());
}

void TLookDateTimePicker::MouseMove(TShiftState Shift, int X, int Y)
{
    TDateTimePicker::MouseMove(Shift, X, Y);
    // The button zone is the last ButtonWidth pixels: with Width 100 and ButtonWidth 19, X from 82
    // to 99 counts as hover.
    const bool hover = X > Width() - FPainter.ButtonWidth && X < Width();
    // Repaints only when the hover changes, not on every move.
    if (hover != FPainter.ButtonHover) {
        FPainter.ButtonHover = hover;
        Invalidate();
    }
}

void TLookDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Set before the base handler runs; MouseUp clears it and repaints, so the button shows
    // unpressed again.
    FPainter.MouseDown = true;
    TDateTimePicker::MouseDown(Button, Shift, X, Y);
}

void TLookDateTimePicker::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FPainter.MouseDown = false;
    TDateTimePicker::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

void TLookDateTimePicker::MouseEnter()
{
    TDateTimePicker::MouseEnter();
    // A disabled picker never goes hot, but MouseLeave still clears the state.
    if (!Enabled()) return;
    FPainter.MouseInControl = true;
    Invalidate();
}

void TLookDateTimePicker::MouseLeave()
{
    TDateTimePicker::MouseLeave();
    FPainter.MouseInControl = false;
    FPainter.ButtonHover = false;
    Invalidate();
}

void TLookDateTimePicker::DoEnter()
{
    // HasFocus drives both Hot() and the focus border colour in DrawBorders.
    FPainter.HasFocus = true;
    TDateTimePicker::DoEnter();
}

void TLookDateTimePicker::DoExit()
{
    FPainter.HasFocus = false;
    TDateTimePicker::DoExit();
}

// ---- TAsgDateTimePicker ---------------------------------------------------------------------------
TAsgDateTimePicker::TAsgDateTimePicker(TComponent* AOwner) : TLookDateTimePicker(AOwner) {}

void TAsgDateTimePicker::SetBorderStyle(TBorderStyle value)
{
    // Unchanged values return early, so there is no needless repaint.
    if (FPainter.Look.BorderStyle == value) return;
    FPainter.Look.BorderStyle = value;
    // Goes through the virtual ChangeBorderStyle, which repaints by default and can be overridden.
    ChangeBorderStyle();
}

void TAsgDateTimePicker::SetBorderColor(TColor value)
{
    if (FPainter.Look.BorderColor == value) return;
    FPainter.Look.BorderColor = value;
    Invalidate();
}

void TAsgDateTimePicker::SetMetroStyle(bool value)
{
    if (FPainter.Look.MetroStyle == value) return;
    FPainter.Look.MetroStyle = value;
    Invalidate();
}

// ---- TCustomDateTimePicker ------------------------------------------------------------------------
TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner) : TLookDateTimePicker(AOwner)
{
    // The black border only shows where MetroActive holds, which for this class needs
    // SkipCustomBorder false, as TZvDateTimePicker returns.
    FPainter.Look.BorderColor = clBlack;
}

void TCustomDateTimePicker::SetBorderStyle(TBorderStyle value)
{
    if (FPainter.Look.BorderStyle == value) return;
    FPainter.Look.BorderStyle = value;
    Invalidate();
}

void TCustomDateTimePicker::WndProc(TMessage& Message)
{
    // The posted AutoTab message is taken here and is never passed to the platform picker.
    if (Message.Msg == DTPShiftFocusMessage()) {
        AutoTabAdvance();
        return;
    }
    TLookDateTimePicker::WndProc(Message);
}

void TCustomDateTimePicker::RememberParts()
{
    // Only a time picker records parts here; TZvDateTimePicker adds the date parts in its
    // override.
    if (Kind() != TDateTimeKind::dtkTime) return;
    int h, m, s, ms;
    DecodeTime(TDateTimePicker::DateTime(), h, m, s, ms);
    Fh = quint16(h), Fm = quint16(m), Fs = quint16(s), Fms = quint16(ms);
}

void TCustomDateTimePicker::KeyPress(QChar& Key)
{
    // Only digits take part, and only with AutoTab on.
    const bool digit = FAutoTab && Key >= u'0' && Key <= u'9';
    if (digit) RememberParts();
    TLookDateTimePicker::KeyPress(Key);
    // Posting lets the picker finish taking the digit before AutoTabAdvance runs; a direct call
    // would run before the part changed.
    if (digit) PostMessage(this, DTPShiftFocusMessage());
}

void TCustomDateTimePicker::PostNextPart() { PostMessage(this, WM_KEYDOWN, VK_RIGHT, 0); }

void TCustomDateTimePicker::AutoTabAdvance()
{
    // A completed part moves on, also one typed to the value it held.
    if (Kind() == TDateTimeKind::dtkTime && CompletedPart() >= 0) PostNextPart();
}

// ---- Label placement -----------------------------------------------------------------------------
TPoint PickerLabelPlace(TPickerLabelPosition Position, const TRect& Control, int LabelWidth, int LabelHeight,
                        int Margin)
{
    using P = TPickerLabelPosition;
    // Example: Control {100,50,200,70} and a 40×14 label with margin 4 give centreY 53;
    // lpLeftCenter then yields (56,53).
    const int centreY = Control.Top + (Control.Height() - LabelHeight) / 2;
    const int centreX = Control.Left + (Control.Width() - LabelWidth) / 2;
    switch (Position) {
    case P::lpLeftTop: return {Control.Left - LabelWidth - Margin, Control.Top};
    case P::lpLeftCenter: return {Control.Left - LabelWidth - Margin, centreY};
    case P::lpLeftBottom: return {Control.Left - LabelWidth - Margin, Control.Bottom - LabelHeight};
    case P::lpTopLeft: return {Control.Left, Control.Top - LabelHeight - Margin};
    case P::lpBottomLeft: return {Control.Left, Control.Bottom + Margin};
    // The *Left variants place the label's left edge one margin left of the control's left edge,
    // not the label's right edge.
    case P::lpLeftTopLeft: return {Control.Left - Margin, Control.Top};
    case P::lpLeftCenterLeft: return {Control.Left - Margin, centreY};
    case P::lpLeftBottomLeft: return {Control.Left - Margin, Control.Bottom - LabelHeight};
    case P::lpTopCenter: return {centreX, Control.Top - LabelHeight - Margin};
    case P::lpBottomCenter: return {centreX, Control.Bottom + Margin};
    case P::lpRightTop: return {Control.Right + Margin, Control.Top};
    case P::lpRightCenter: return {Control.Right + Margin, centreY};
    case P::lpRighBottom: return {Control.Right + Margin, Control.Bottom - LabelHeight};
    }
    // Reached only for a value outside the listed positions; the control's top-left corner is
    // used.
    return {Control.Left, Control.Top};
}

// ---- TZvDateTimePicker ----------------------------------------------------------------------------
namespace {

// The time part inside a date-and-time picker claims the keys its picker
// claims (Tab for a grid editor), so that they reach the picker's own key
// handling instead of moving the focus away, and tells the picker when the
// focus leaves it.
class TEmbeddedTimePart : public TCustomDateTimePicker {
public:
    // Owned and parented by the picker, so it is freed with it or by LayoutTimePicker.
    explicit TEmbeddedTimePart(TZvDateTimePicker* AOwner) : TCustomDateTimePicker(AOwner), FPicker(AOwner) {}

protected:
    void WMGetDlgCode(TWMGetDlgCode& Message) override
    {
        TCustomDateTimePicker::WMGetDlgCode(Message);
        // Adds only DLGC_WANTTAB, and only when the owning picker itself asks for Tab.
        Message.Result |= FPicker->Perform(WM_GETDLGCODE) & DLGC_WANTTAB;
    }
    void WMKillFocus(TWMKillFocus& Message) override
    {
        TCustomDateTimePicker::WMKillFocus(Message);
        // Passes on the window taking the focus, so the picker can tell an exit from a return to
        // its date part.
        FPicker->TimePartFocusLost(reinterpret_cast<QWidget*>(Message.FocusedWnd));
    }

private:
    TZvDateTimePicker* FPicker;
};

} // namespace

bool TZvDateTimePicker::OwnsWidget(const QWidget* Widget) const
{
    // Without a handle nothing can be owned; a null widget is not owned either.
    if (!Widget || !HandleAllocated()) return false;
    const QWidget* own = const_cast<TZvDateTimePicker*>(this)->Handle();
    // Walks up from Widget; the time part is a child, so it and its children count as the picker's
    // own.
    for (const QWidget* w = Widget; w; w = w->parentWidget())
        if (w == own) return true;
    return false;
}

TZvDateTimePicker::TZvDateTimePicker(TComponent* AOwner)
    : TCustomDateTimePicker(AOwner), FLabelFont(std::make_unique<TFont>())
{
    FPainter.Look.BorderStyle = TBorderStyle::bsSingle;
    // Any change to the label font re-places the label, since its measured size depends on the
    // font.
    FLabelFont->OnChange = [this](TObject*) { PlaceLabel(); };
    // FKind starts as dkDateTime, so every new picker begins with a time part.
    MakeTimePicker();
    LayoutTimePicker();
}

TZvDateTimePicker::~TZvDateTimePicker()
{
    // Detaches the handler so a font change during teardown cannot reach PlaceLabel.
    FLabelFont->OnChange = nullptr;
    // The label is owned by this picker and freed with it, detached from its parent first.
    if (FLabel) FLabel->SetParent(nullptr);
}

void TZvDateTimePicker::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomDateTimePicker::Notification(AComponent, Operation);
    // The label's parent may free it first, with its other controls.
    if (Operation == TOperation::opRemove && AComponent == FLabel) FLabel = nullptr;
}

void TZvDateTimePicker::MakeTimePicker()
{
    // Makes the part at most once, and only in dkDateTime.
    if (FTimePicker || FKind != TZvDateTimeKind::dkDateTime) return;
    FTimePicker = new TEmbeddedTimePart(this);
    FTimePicker->SetParent(this);
    // A placeholder size while it is hidden; LayoutTimePicker sets the real bounds.
    FTimePicker->SetBounds(0, 0, 90, 17);
    FTimePicker->SetVisible(false);
    FTimePicker->SetEnabled(Enabled());
    FTimePicker->SetKind(TDateTimeKind::dtkTime);
    FTimePicker->SetAutoTab(FAutoTab);
    FTimePicker->OnChange = [this](TObject*) {
        // A time change raises both the picker's OnChange and OnTimeChange.
        FireChange();
        if (OnTimeChange) OnTimeChange(this);
    };
    FTimePicker->OnClick = [this](TObject*) { FireClick(); };
    FTimePicker->OnKeyPress = [this](TObject* s, QChar& k) { NoOpHook(s, k); };
    // The keys that end or leave an edit reach this picker's own handling, so an
    // editor built on it sees them; the part keeps its arrows and digits.
    FTimePicker->OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) {
        // As the picker's own key-down, a key hook laid on the picker included.
        if ((Key == VK_RETURN || Key == VK_TAB || Key == VK_ESCAPE) && !HookKeyDown(this, Key, Shift)) KeyDown(Key, Shift);
    };
}

void TZvDateTimePicker::FireChange()
{
    if (OnChange) OnChange(this);
}

void TZvDateTimePicker::FireClick()
{
    if (OnClick) OnClick(this);
}

void TZvDateTimePicker::SetKind(TZvDateTimeKind value)
{
    if (FKind == value) return;
    FKind = value;
    // dkDate and dkDateTime both make the platform picker a date picker, which is the date side of
    // the pair.
    TDateTimePicker::SetKind(value == TZvDateTimeKind::dkTime ? TDateTimeKind::dtkTime : TDateTimeKind::dtkDate);
    // Making before laying out: the part appears on a switch to dkDateTime and is freed on a
    // switch away from it.
    MakeTimePicker();
    LayoutTimePicker();
}

TDateTime TZvDateTimePicker::Time() const
{
    if (FKind == TZvDateTimeKind::dkDateTime && FTimePicker) return FTimePicker->Time();
    return TDateTimePicker::Time();
}

void TZvDateTimePicker::SetTime(TDateTime value)
{
    TDateTimePicker::SetTime(value);
    LayoutTimePicker();
}

TDateTime TZvDateTimePicker::DateTime() const
{
    if (FKind == TZvDateTimeKind::dkDateTime && FTimePicker)
        return ComposeDateTime(TDateTimePicker::Date(), FTimePicker->Time());
    return TDateTimePicker::DateTime();
}

void TZvDateTimePicker::SetDateTime(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    // Milliseconds are dropped: 12:30:45.678 is stored as 12:30:45.000.
    const TDateTime whole = ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, 0));
    TDateTimePicker::SetDateTime(whole);
    MakeTimePicker();
    // Both pickers get the same whole value, so the part's time and the base's date agree.
    if (FTimePicker) FTimePicker->SetDateTime(whole);
}

void TZvDateTimePicker::SetDate(TDateTime value)
{
    int h, mi, s, ms;
    DecodeTime(DateTime(), h, mi, s, ms);
    // floor keeps the day of value; the time comes from DateTime(), which is the part's time in
    // dkDateTime. For example, a value of 45000.75 with a current time of 08:15:30 gives day 45000
    // at 08:15:30.
    SetDateTime(ComposeDateTime(std::floor(value), EncodeTime(h, mi, s, 0)));
}

void TZvDateTimePicker::SetTimeFormat(const String& value)
{
    FTimeFormat = value;
    if (FTimePicker) FTimePicker->SetFormat(value);
    // In dkTime, the picker itself shows the time format.
    if (FKind == TZvDateTimeKind::dkTime) SetFormat(value);
    // The part's width depends on its formatted text, so it is laid out again.
    LayoutTimePicker();
}

void TZvDateTimePicker::SetAutoTab(bool value)
{
    TCustomDateTimePicker::SetAutoTab(value);
    if (FTimePicker) FTimePicker->SetAutoTab(value);
}

void TZvDateTimePicker::SetBorderStyle(TBorderStyle value)
{
    TCustomDateTimePicker::SetBorderStyle(value);
    LayoutTimePicker();
}

void TZvDateTimePicker::RememberParts()
{
    // The base records the time parts only when the platform kind is time; the date parts are
    // always recorded here.
    TCustomDateTimePicker::RememberParts();
    int y, mo, d;
    DecodeDate(TDateTimePicker::DateTime(), y, mo, d);
    Fy = quint16(y), Fmo = quint16(mo), Fd = quint16(d);
}

void TZvDateTimePicker::AutoTabAdvance()
{
    if (FKind == TZvDateTimeKind::dkTime) {
        TCustomDateTimePicker::AutoTabAdvance();
        return;
    }
    // The date's last part completed goes on into the time part; any other completed part to the next.
    const int completed = CompletedPart();
    if (completed < 0) return;
    // With PartCount() at 3, completing part 0 or 1 posts Right, and completing part 2 moves the
    // focus into the time part.
    if (completed < PartCount() - 1) PostNextPart();
    else if (FTimePicker && FTimePicker->CanFocus()) FTimePicker->SetFocus();
}

void TZvDateTimePicker::LayoutTimePicker()
{
    if (!FTimePicker) return;
    const bool shown = FKind == TZvDateTimeKind::dkDateTime;
    if (!shown) {
        // Outside dkDateTime, the part is freed, not hidden.
        delete FTimePicker;
        FTimePicker = nullptr;
        return;
    }
    FTimePicker->SetColor(Color());
    FTimePicker->Font()->Assign(Font());
    // With a check box shown, the part is enabled only while it is ticked.
    FTimePicker->SetEnabled(Enabled() && (Checked() || !ShowCheckbox()));
    FTimePicker->SetFormat(FTimeFormat);
    TBitmap probe;
    probe.Canvas()->SetFont(Font());
    // Width is the measured text, capped at 255 characters, plus 31 pixels of padding.
    const int a = probe.Canvas()->TextWidth(FTimePicker->Text().left(255)) + 31;
    // The part ends 21 pixels from the right edge: with Width 200 and a text width of 50, a is 81
    // and the left is 98.
    FTimePicker->SetBounds(Width() - a - 21, 1, a, std::max(0, Height() - 2));
    FTimePicker->SetVisible(true);
}

void TZvDateTimePicker::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomDateTimePicker::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutTimePicker();
    // The label sits in the parent beside the picker, so it follows every move or resize.
    PlaceLabel();
}

void TZvDateTimePicker::SetEnabled(bool value)
{
    TCustomDateTimePicker::SetEnabled(value);
    LayoutTimePicker();
    // LabelAlwaysEnabled keeps the label enabled when the picker is disabled.
    if (FLabel && !FLabelAlwaysEnabled) FLabel->SetEnabled(value);
}

void TZvDateTimePicker::Change()
{
    // Updated before the base Change, so change handlers see the time part's new enablement.
    if (FTimePicker) FTimePicker->SetEnabled(Enabled() && (Checked() || !ShowCheckbox()));
    TCustomDateTimePicker::Change();
}

void TZvDateTimePicker::Paint()
{
    if (FFirstRun) {
        FFirstRun = false;
        // The first paint lays the part out again, measuring its text with the font in effect by
        // then.
        LayoutTimePicker();
    }
    TCustomDateTimePicker::Paint();
}

void TZvDateTimePicker::CMVisibleChanged(TMessage& Message)
{
    TCustomDateTimePicker::CMVisibleChanged(Message);
    if (FLabel) FLabel->SetVisible(Visible());
}

void TZvDateTimePicker::DoEnter()
{
    TCustomDateTimePicker::DoEnter();
    // FocusLabel bolds the label while the picker has the focus; DoExit removes the bold.
    if (FLabel && FFocusLabel) FLabel->Font()->SetStyle(FLabel->Font()->Style() + TFontStyles{TFontStyle::fsBold});
}

void TZvDateTimePicker::DoExit()
{
    TCustomDateTimePicker::DoExit();
    if (FLabel && FFocusLabel) FLabel->Font()->SetStyle(FLabel->Font()->Style() - TFontStyles{TFontStyle::fsBold});
}

void TZvDateTimePicker::SetLabelCaption(const String& value)
{
    FLabelCaption = value;
    if (!FLabel) {
        // The label is made on the first caption, owned by this picker.
        FLabel = new TLabel(this);
        FLabel->FreeNotification(this);
        FLabel->Font()->Assign(FLabelFont.get());
        FLabel->OnClick = [this](TObject*) {
            if (OnLabelClick) OnLabelClick(this);
        };
        FLabel->OnDblClick = [this](TObject*) {
            if (OnLabelDblClick) OnLabelDblClick(this);
        };
    }
    FLabel->SetCaption(value);
    PlaceLabel();
}

void TZvDateTimePicker::SetLabelPosition(TPickerLabelPosition value)
{
    FLabelPosition = value;
    PlaceLabel();
}

void TZvDateTimePicker::SetLabelMargin(int value)
{
    FLabelMargin = value;
    PlaceLabel();
}

void TZvDateTimePicker::SetLabelTransparent(bool value)
{
    FLabelTransparent = value;
    PlaceLabel();
}

void TZvDateTimePicker::PlaceLabel()
{
    if (!FLabel) return;
    // Parented to the picker's parent, so the picker's Left and Top are the right coordinates for
    // it.
    if (FLabel->Parent() != Parent()) FLabel->SetParent(Parent());
    FLabel->SetTransparent(FLabelTransparent);
    FLabel->Font()->Assign(FLabelFont.get());
    TBitmap probe;
    probe.Canvas()->SetFont(FLabel->Font());
    // Measured on an offscreen bitmap canvas set to the label's font.
    const int w = probe.Canvas()->TextWidth(FLabel->Caption());
    const int h = probe.Canvas()->TextHeight(FLabel->Caption());
    const TPoint at = PickerLabelPlace(FLabelPosition, TRect{Left(), Top(), Left() + Width(), Top() + Height()}, w, h,
                                       FLabelMargin);
    FLabel->SetBounds(at.X, at.Y, w, h);
    FLabel->SetVisible(Visible());
}

// The spin edit, its button pair and the repeating arrow button.

#include "grid/editors/ZvSpinEdit.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/FrameControls.h"
#include "platform/ScopeGuard.h"

#include <cmath>

namespace {
// Delay before the first automatic repeat while an arrow button is held down. After that, each
// repeat comes NextRepeatMs apart.
constexpr unsigned FirstRepeatMs = 400;
constexpr unsigned NextRepeatMs = 100;
constexpr int ButtonPairWidth = 15;

// The 1-based position of the n-th (1, 2) separator in the text, 0 when missing.
int SeparatorPos(const String& text, QChar sep, int n)
{
    int from = 0;
    for (int i = 0; i < n; ++i) {
        const int at = int(text.indexOf(sep, from));
        if (at < 0) return 0;
        if (i == n - 1) return at + 1;
        from = at + 1;
    }
    return 0;
}

// A year step that keeps month and day; 29 February in a common year becomes the 28th.
TDateTime AddYears(TDateTime value, int years)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // The year is kept within 1..9999 so EncodeDate gets a year it can encode. The day is then
    // capped by that year's month length, so 29 February 2024 plus one year gives 28 February
    // 2025.
    const int year = std::clamp(y + years, 1, 9999);
    return EncodeDate(year, m, std::min(d, DaysInAMonth(year, m)));
}

// A calendar month step, the day clamped to the month's end; the time of day stays.
TDateTime AddMonths(TDateTime value, int months)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    // Months are counted as one running index (year*12 + zero-based month). Steps that cross a
    // year boundary therefore carry over with plain division. For 31 January 2024 + 1: index =
    // 24288 + 0 + 1 = 24289, which gives year 2024 and month 2. The day becomes min(31, 29) = 29.
    int index = y * 12 + (m - 1) + months;
    // The index is limited to January of year 1 through December 9999, the same bounds AddYears
    // uses.
    index = std::clamp(index, 12, 9999 * 12 + 11);
    const int year = index / 12;
    const int month = index % 12 + 1;
    const TDateTime date = EncodeDate(year, month, std::min(d, DaysInAMonth(year, month)));
    // The fractional part is the time of day. EncodeDate yields midnight, so the fraction is added
    // back.
    const double time = value - std::floor(value);
    return date + time;
}
}   // namespace

// ---- TZvTimerSpeedButton ----------------------------------------------------------------------
TZvTimerSpeedButton::TZvTimerSpeedButton(TComponent* AOwner, TAsgSpinButton* APair) : TZvHotSpeedButton(AOwner), FPair(APair)
{
}

TZvTimerSpeedButton::~TZvTimerSpeedButton() = default;

void TZvTimerSpeedButton::SetButtonDirection(TButtonDirection value)
{
    // Repaints only when the stored direction actually changed.
    if (!StoreChanged(FButtonDirection, value)) return;
    Invalidate();
}

void TZvTimerSpeedButton::SetIsWinXP(bool value)
{
    if (!StoreChanged(FIsWinXP, value)) return;
    Invalidate();
}

void TZvTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // The pair is told first so it can move focus to the edit (or itself) before any repeating
    // starts.
    if (Button == TMouseButton::mbLeft && FPair) FPair->ButtonPressed(this);
    if (Button == TMouseButton::mbLeft && FTimeBtnState.Contains(TTimeBtnStateItem::tbAllowTimer)) {
        // The timer is made lazily on the first left press and is owned by this button. It stays
        // disabled until a press starts it.
        if (!FRepeatTimer) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetEnabled(false);
            FRepeatTimer->OnTimer = [this](TObject* Sender) { TimerExpired(Sender); };
        }
        // Each press restarts with the long first delay. TimerExpired then shortens the interval
        // for the held repeats.
        FRepeatTimer->SetInterval(FirstRepeatMs);
        FRepeatTimer->SetEnabled(true);
    }
    // The parent pair is repainted so both arrows show the pressed or released state.
    if (Parent()) Parent()->Invalidate();
}

void TZvTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    // Releasing any mouse button stops the repeat.
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (Parent()) Parent()->Invalidate();
}

void TZvTimerSpeedButton::TimerExpired(TObject*)
{
    // The interval is shortened before the state test, so every later tick comes at the faster
    // rate.
    FRepeatTimer->SetInterval(NextRepeatMs);
    if (State() != TSpeedButtonState::bsDown || !Dragging()) return;
    // A click that fails stops the repeating.
    TScopeExit stop([this] { FRepeatTimer->SetEnabled(false); });
    Click();
    stop.Dismiss();
}

void TZvTimerSpeedButton::Paint()
{
    TCanvas& c = *Canvas();
    TRect r = ClientRect();
    const bool down = State() == TSpeedButtonState::bsDown;
    // A pair with a ButtonColor draws flat coloured arrows itself. Otherwise the system
    // scroll-arrow frame control is drawn.
    if (FPair && FPair->ButtonColor != clNone) {
        // Pressed beats hot, and hot beats normal. A pressed or hot colour set to clNone falls
        // back to ButtonColor.
        const TColor back = down ? FPair->ButtonColorDown : Hot() ? FPair->ButtonColorHot : FPair->ButtonColor;
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(back == clNone ? FPair->ButtonColor : back);
        c.Pen()->SetColor(c.Brush()->Color());
        c.Rectangle(r);
        // The arrow is a small three-point triangle placed at fixed offsets from the button's
        // top-left corner, whatever the button size.
        std::vector<TPoint> tri;
        const int x = r.Left, y = r.Top;
        switch (FButtonDirection) {
        case TButtonDirection::bdLeft: tri = {{x + 5, y + 5}, {x + 3, y + 7}, {x + 5, y + 9}}; break;
        case TButtonDirection::bdRight: tri = {{x + 3, y + 5}, {x + 5, y + 7}, {x + 3, y + 9}}; break;
        case TButtonDirection::bdUp: tri = {{x + 4, y + 4}, {x + 8, y + 4}, {x + 6, y + 2}}; break;
        case TButtonDirection::bdDown: tri = {{x + 4, y + 2}, {x + 8, y + 2}, {x + 6, y + 4}}; break;
        }
        c.Brush()->SetColor(clBlack);
        c.Pen()->SetColor(clBlack);
        c.Polygon(tri);
        return;
    }
    unsigned kind = DFCS_SCROLLUP;
    switch (FButtonDirection) {
    case TButtonDirection::bdLeft: kind = DFCS_SCROLLLEFT; break;
    case TButtonDirection::bdRight: kind = DFCS_SCROLLRIGHT; break;
    case TButtonDirection::bdUp: kind = DFCS_SCROLLUP; break;
    case TButtonDirection::bdDown: kind = DFCS_SCROLLDOWN; break;
    }
    // Pushed takes precedence. The hot look is used only when XP look is on.
    if (down) kind |= DFCS_PUSHED;
    else if (Hot() && FIsWinXP) kind |= DFCS_HOT;
    if (Flat()) kind |= DFCS_FLAT;
    DrawFrameControl(c, r, DFC_SCROLL, kind);
}

// ---- TAsgSpinButton ---------------------------------------------------------------------------
TAsgSpinButton::TAsgSpinButton(TComponent* AOwner) : TWinControl(AOwner)
{
    // The pair is a window control with only the click and opaque styles. The two arrow buttons
    // are its children and it routes their clicks.
    FControlStyle = TControlStyle{csClickEvents, csOpaque};
    // Each button gets the pair as its FPair, so presses reach ButtonPressed and painting can read
    // the pair's colours.
    FUpButton = new TZvTimerSpeedButton(this, this);
    FDownButton = new TZvTimerSpeedButton(this, this);
    for (TZvTimerSpeedButton* b : {FUpButton, FDownButton}) {
        b->SetParent(this);
        // Both buttons may auto-repeat while held.
        b->SetTimeBtnState(TTimeBtnState{TTimeBtnStateItem::tbAllowTimer});
        b->OnClick = [this](TObject* Sender) { ButtonClicked(Sender); };
    }
    FUpButton->SetButtonDirection(TButtonDirection::bdUp);
    FDownButton->SetButtonDirection(TButtonDirection::bdDown);
    // Space clicks the remembered button, which starts as the up arrow.
    FFocusedButton = FUpButton;
    SetTabStop(false);
    SetBounds(0, 0, ButtonPairWidth, 25);
}

void TAsgSpinButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The width never drops below 15 for a vertical pair or 20 for a horizontal pair. Every resize
    // then re-places the buttons.
    const int minWidth = FDirection == TSpinDirection::spVertical ? 15 : 20;
    TWinControl::SetBounds(ALeft, ATop, std::max(AWidth, minWidth), AHeight);
    LayoutButtons();
}

void TAsgSpinButton::LayoutButtons()
{
    // SetBounds runs from the base constructor before the buttons exist, so this guard skips that
    // call.
    if (!FUpButton || !FDownButton) return;
    const int w = Width(), h = Height();
    if (FDirection == TSpinDirection::spVertical) {
        // Vertical: for a height of 25, half is 12. Up takes rows 0..11, and down starts at 11
        // with height 14, so the two overlap by one pixel.
        const int half = h / 2;
        FUpButton->SetBounds(0, 0, w, half);
        FDownButton->SetBounds(0, half - 1, w, h - half + 1);
    } else {
        // Horizontal: down (shown as a left arrow) is on the left. For a width of 20, down spans
        // 0..9 and up starts at 11 with width 9, leaving one pixel between them.
        const int half = w / 2;
        FDownButton->SetBounds(0, 0, half, h);
        FUpButton->SetBounds(half + 1, 0, w - half - 1, h);
    }
}

void TAsgSpinButton::SetDirection(TSpinDirection value)
{
    FDirection = value;
    const bool vertical = value == TSpinDirection::spVertical;
    FUpButton->SetButtonDirection(vertical ? TButtonDirection::bdUp : TButtonDirection::bdRight);
    FDownButton->SetButtonDirection(vertical ? TButtonDirection::bdDown : TButtonDirection::bdLeft);
    // The width is reset to the minimum for the new direction, and the buttons are laid out again
    // through SetBounds.
    SetBounds(Left(), Top(), vertical ? 15 : 20, Height());
}

void TAsgSpinButton::SetFocusControl(TWinControl* value)
{
    if (FFocusControl == value) return;
    // The free notification is moved to the new control, so Notification can clear FFocusControl
    // if that control is destroyed.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (value) value->FreeNotification(this);
}

void TAsgSpinButton::Notification(TComponent* AComponent, TComponent::TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Without this, FFocusControl would keep pointing at a destroyed control.
    if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TAsgSpinButton::SetXPLook(bool value)
{
    FIsWinXP = value;
    FUpButton->SetIsWinXP(value);
    FDownButton->SetIsWinXP(value);
}

void TAsgSpinButton::ButtonPressed(TZvTimerSpeedButton* Button)
{
    // The pressed button is remembered for Space only when the pair itself can take focus.
    if (TabStop() && CanFocus()) FFocusedButton = Button;
    // Focus goes to the focus control (the spin edit) when it can take it. Only failing that does
    // it go to the pair itself. A control that already has focus is left alone.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    else if (TabStop() && CanFocus() && !Focused())
        SetFocus();
}

void TAsgSpinButton::ButtonClicked(TObject* Sender)
{
    // Any sender other than the up button counts as the down button.
    if (Sender == FUpButton) {
        if (OnUpClick) OnUpClick(this);
    } else if (OnDownClick) {
        OnDownClick(this);
    }
}

void TAsgSpinButton::KeyDown(WORD& Key, TShiftState Shift)
{
    TWinControl::KeyDown(Key, Shift);
    switch (Key) {
    // Space repeats the last arrow used. The up and down keys click their button and become the
    // remembered button.
    case VK_SPACE: FFocusedButton->Click(); break;
    case VK_UP:
        FFocusedButton = FUpButton;
        FUpButton->Click();
        break;
    case VK_DOWN:
        FFocusedButton = FDownButton;
        FDownButton->Click();
        break;
    default: break;
    }
}

// The pair asks the dialog manager for the arrow keys, so they reach KeyDown instead of moving
// focus.
void TAsgSpinButton::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS; }

// ---- TAsgSpinEdit: values ------------------------------------------------------------------------
TAsgSpinEdit::TAsgSpinEdit(TComponent* AOwner) : TEdit(AOwner)
{
    // The edit owns the pair and is its focus control, so pressing an arrow gives focus to the
    // edit. The starting size is overwritten by LayoutButton.
    FButton = new TAsgSpinButton(this);
    FButton->SetBounds(0, 0, 15, 17);
    FButton->SetParent(this);
    FButton->SetFocusControl(this);
    // The lambdas call the virtual StepUpDefault and StepDownDefault, so a subclass override (as
    // in TGridSpin) receives button clicks.
    FButton->OnUpClick = [this](TObject* Sender) { StepUpDefault(Sender); };
    FButton->OnDownClick = [this](TObject* Sender) { StepDownDefault(Sender); };
    SetText(QStringLiteral("0"));
}

int TAsgSpinEdit::Value()
{
    // Blank text reads as 0. Text that does not parse as an integer reads as FMinValue.
    const String text = Text().trimmed();
    if (text.isEmpty()) return 0;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : FMinValue;
}

void TAsgSpinEdit::SetValue(int value)
{
    // The value is clamped before it is written, so the text never shows an out-of-range value.
    SetText(String::number(ClampInt(value)));
    // With typing disabled, the whole text stays selected after each change.
    if (!FEditorEnabled) SelectAll();
}

double TAsgSpinEdit::FloatValue()
{
    double v = 0;
    // An unreadable text reads the float minimum, not the integer one.
    if (!TryStrToFloat(Text().trimmed(), v)) return FMinFloatValue;
    return v;
}

String TAsgSpinEdit::FormatFloatValue(double value) const
{
    // A nonzero precision gives fixed decimals (2.5 with precision 2 shows as "2.50"). Zero gives
    // the shortest default form.
    if (FPrecision != 0) return FloatToStrF(value, TFloatFormat::ffFixed, 15, FPrecision);
    return FloatToStr(value);
}

void TAsgSpinEdit::SetFloatValue(double value)
{
    SetText(FormatFloatValue(ClampFloat(value)));
    if (!FEditorEnabled) SelectAll();
}

TDateTime TAsgSpinEdit::DateValue()
{
    const String text = Text().trimmed();
    // Empty text or "0" (the constructor's initial text) reads as today's date and time.
    // Unparsable text reads as FMinDateValue.
    if (text.isEmpty() || text == QStringLiteral("0")) return Now();
    TDateTime v = 0;
    if (!TryStrToDate(text, v)) return FMinDateValue;
    return v;
}

void TAsgSpinEdit::SetDateValue(TDateTime value)
{
    // The value is kept even while loading, so Loaded can write it once the other properties are
    // in place.
    FDateValue = value;
    if (FLoading) return;
    SetTextKeepCaret(DateToStr(ClampDate(value)));
}

String TAsgSpinEdit::TimeFormat() const
{
    // Without seconds the format is hours and minutes only. With seconds it is the locale's long
    // time format.
    return FShowSeconds ? FormatSettings().LongTimeFormat : QStringLiteral("h:nn");
}

TDateTime TAsgSpinEdit::TimeValue()
{
    TDateTime v = 0;
    // Unparsable text reads as midnight (0).
    if (!TryStrToTime(Text().trimmed(), v)) return 0;
    return v;
}

void TAsgSpinEdit::SetTimeValue(TDateTime value)
{
    FTimeValue = value;
    if (FLoading) return;
    SetTextKeepCaret(FormatDateTime(TimeFormat(), ClampDate(value)));
}

void TAsgSpinEdit::SetTextKeepCaret(const String& text)
{
    // The caret is restored after the text is replaced, so repeated steps keep working on the same
    // date or time part.
    const int caret = SelStart();
    SetText(text);
    SetSelStart(caret);
    if (!FEditorEnabled) SelectAll();
}

void TAsgSpinEdit::Loaded()
{
    // Date and time values stored while loading are written only now. SetSpinType then re-reads
    // the text and writes it in its kind's format.
    FLoading = false;
    if (FSpinType == TAsgSpinType::sptDate) SetDateValue(FDateValue);
    else if (FSpinType == TAsgSpinType::sptTime) SetTimeValue(FTimeValue);
    SetSpinType(FSpinType);
}

int TAsgSpinEdit::ClampInt(int value) const
{
    // Equal limits mean there is no range. Otherwise reversed limits still work: with min 10 and
    // max 0, 15 becomes 10.
    if (FMinValue == FMaxValue) return value;
    return std::clamp(value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

double TAsgSpinEdit::ClampFloat(double value) const
{
    if (FMinFloatValue == FMaxFloatValue) return value;
    if (value < FMinFloatValue) return FMinFloatValue;
    if (value > FMaxFloatValue) return FMaxFloatValue;
    return value;
}

TDateTime TAsgSpinEdit::ClampDate(TDateTime value) const
{
    // As with the other clamps, equal limits turn clamping off.
    if (FMinDateValue == FMaxDateValue) return value;
    if (value < FMinDateValue) return FMinDateValue;
    if (value > FMaxDateValue) return FMaxDateValue;
    return value;
}

void TAsgSpinEdit::SetSpinType(TAsgSpinType value)
{
    // The current text is re-read in the new kind and written back in that kind's format.
    FSpinType = value;
    switch (value) {
    case TAsgSpinType::sptNormal: SetValue(Value()); break;
    case TAsgSpinType::sptFloat: SetFloatValue(FloatValue()); break;
    case TAsgSpinType::sptDate: SetDateValue(DateValue()); break;
    case TAsgSpinType::sptTime: SetTimeValue(TimeValue()); break;
    }
}

void TAsgSpinEdit::SetPrecision(int value)
{
    FPrecision = value;
    // Only a float spin reformats, so the decimals follow the new precision right away.
    if (FSpinType == TAsgSpinType::sptFloat) SetFloatValue(FloatValue());
}

void TAsgSpinEdit::SetEditAlign(TEditAlign value)
{
    FEditAlign = value;
    // Right and center map to the matching alignments. Anything else is left-justified.
    SetAlignment(value == TEditAlign::eaRight    ? TAlignment::taRightJustify
                 : value == TEditAlign::eaCenter ? TAlignment::taCenter
                                                 : TAlignment::taLeftJustify);
}

void TAsgSpinEdit::SetDirection(TSpinDirection value)
{
    FDirection = value;
    FButton->SetDirection(value);
    LayoutButton();
}

void TAsgSpinEdit::SetSpinFlat(bool value)
{
    FSpinFlat = value;
    // Flatness goes to both arrows, and Paint reads it.
    FButton->UpButton()->SetFlat(value);
    FButton->DownButton()->SetFlat(value);
}

void TAsgSpinEdit::SetSpinTransparent(bool value)
{
    if (!StoreChanged(FSpinTransparent, value)) return;
    FButton->Invalidate();
}

void TAsgSpinEdit::SetXPLook(bool value)
{
    FIsWinXP = value;
    FButton->SetXPLook(value);
}

// ---- TAsgSpinEdit: stepping ------------------------------------------------------------------------
void TAsgSpinEdit::StepUp(bool Page) { Step(1, Page); }

void TAsgSpinEdit::StepDown(bool Page) { Step(-1, Page); }

void TAsgSpinEdit::StepUpDefault(TObject*) { StepUp(false); }

void TAsgSpinEdit::StepDownDefault(TObject*) { StepDown(false); }

void TAsgSpinEdit::Step(int Sign, bool Page)
{
    // A read-only edit refuses every step with a beep, whether it comes from keys or buttons.
    if (ReadOnly()) {
        MessageBeep();
        return;
    }
    const TFormatSettings& fs = FormatSettings();
    switch (FSpinType) {
    // Integer steps ignore Page and always move by FIncrement.
    case TAsgSpinType::sptNormal: SetValue(Value() + Sign * FIncrement); break;
    case TAsgSpinType::sptFloat: SetFloatValue(FloatValue() + Sign * (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case TAsgSpinType::sptDate: {
        // The date order is taken from the short date format. For "dd/MM/yyyy", 'M' comes after
        // 'D', so the first field is the day.
        const String format = fs.ShortDateFormat.toUpper();
        FUsDates = format.indexOf('M') < format.indexOf('D');
        const String text = Text();
        const int p = SelStart();
        const int s1 = SeparatorPos(text, fs.DateSeparator, 1);
        const int s2 = SeparatorPos(text, fs.DateSeparator, 2);
        const TDateTime value = DateValue();
        enum { Day, Month, Year } part = Year;
        // The caret picks the field. For "12/05/2024" in day-first order, s1=3 and s2=6: a caret
        // at 0..2 steps the day, 3..5 the month, and 6 onwards the year.
        if (p < s1) part = FUsDates ? Month : Day;
        else if (p < s2) part = FUsDates ? Day : Month;
        TDateTime next = value;
        // A day step is plus or minus one whole day, so it can roll over into the next month or
        // year.
        if (part == Day) next = value + Sign;
        else if (part == Month) next = AddMonths(value, Sign);
        else next = AddYears(value, Sign);
        SetDateValue(next);
        break;
    }
    case TAsgSpinType::sptTime: {
        const String text = Text();
        const int p = SelStart();
        const int t1 = SeparatorPos(text, fs.TimeSeparator, 1);
        const int t2 = SeparatorPos(text, fs.TimeSeparator, 2);
        double delta = 0;
        // For "10:30:15", t1=3 and t2=6. A caret before 3 steps the hours, a caret from 6 onwards
        // steps the seconds (only when seconds are shown), and anything else steps the minutes.
        if (p < t1) delta = FIncrementHours / 24.0;
        else if (FShowSeconds && t2 > 0 && p >= t2) delta = FIncrementSeconds / 86400.0;
        else delta = FIncrementMinutes / 1440.0;
        double t = TimeValue();
        // Only the time of day is stepped; a date part is dropped.
        t = t - std::floor(t);
        if (Sign > 0) {
            t += delta;
            // Stepping up wraps past midnight: 23:50 plus 30 minutes is 1460/1440, which becomes
            // 20/1440, or 00:20.
            if (t >= 1) t -= std::floor(t);
        } else {
            // One day is added before the delta is subtracted, so a step down wraps: 00:10 minus
            // 30 minutes becomes 1 - 20/1440, or 23:40.
            t = t + 1 - delta;
            if (t >= 1) t -= 1;
            if (t < 0) t += 1;
        }
        // Rounded to the millisecond, so that 23:30 less nothing stays 23:30:00.
        t = std::round(t * MSecsPerDay) / MSecsPerDay;
        // Rounding can bring a value just under midnight up to exactly 1, which is stored as
        // 00:00.
        if (t >= 1) t = 0;
        SetTimeValue(t);
        break;
    }
    }
}

// ---- TAsgSpinEdit: keys ------------------------------------------------------------------------
bool TAsgSpinEdit::AcceptsChar(QChar Key)
{
    const TFormatSettings& fs = FormatSettings();
    const char16_t k = Key.unicode();
    // Backspace is allowed only when typing is enabled.
    if (k == 8) return FEditorEnabled;
    const bool isDigit = k >= '0' && k <= '9';
    bool result = Key == fs.DecimalSeparator || Key == fs.ThousandSeparator || Key == fs.TimeSeparator ||
                  Key == fs.DateSeparator || isDigit || k == '-';
    // Other control characters pass, except Enter.
    if (!result) result = k < 32 && k != 13;
    const bool numberKind = FSpinType == TAsgSpinType::sptNormal || FSpinType == TAsgSpinType::sptFloat;
    auto sharedSeparator = [&](QChar sep) {
        return sep == fs.DecimalSeparator || sep == fs.ThousandSeparator || sep == QChar('-') || sep == QChar('+');
    };
    // A time separator in a non-time kind is refused unless it doubles as the decimal or thousand
    // separator, '-' or '+'. In that case it passes only in number kinds. The date separator gets
    // the same rule in non-date kinds.
    if (Key == fs.TimeSeparator && FSpinType != TAsgSpinType::sptTime)
        result = sharedSeparator(fs.TimeSeparator) ? result && numberKind : false;
    if (Key == fs.DateSeparator && FSpinType != TAsgSpinType::sptDate)
        result = sharedSeparator(fs.DateSeparator) ? result && numberKind : false;
    const String text = Text();
    const String sel = SelText();
    if (k == '-') {
        // Only one minus sign is allowed, and only at the start. A second '-' is accepted only
        // when the selection it would replace already holds the first one.
        if (!text.contains('-') || sel.contains('-')) result = result && SelStart() == 0;
        else result = false;
    }
    switch (FSpinType) {
    // Integers take only digits and '-' beyond the control characters let through above.
    case TAsgSpinType::sptNormal: result = result && (isDigit || k == '-'); break;
    case TAsgSpinType::sptFloat:
        if (k != 27 && k != 13 && k != 8) {
            // Floats refuse the thousand separator (unless it is also the decimal separator) and a
            // second decimal separator.
            if (Key == fs.ThousandSeparator && Key != fs.DecimalSeparator) result = false;
            if (Key == fs.DecimalSeparator && text.contains(Key) && !sel.contains(Key)) result = false;
            const int d = int(text.indexOf(fs.DecimalSeparator)) + 1;
            // Beyond the decimal separator, typing stops once the text reaches FPrecision digits
            // after it. For "1.25" with precision 2, d=2 and the length is 4, and 4 < 4 fails, so
            // a fifth character at the end is refused.
            if (FPrecision > 0 && d > 0 && SelStart() >= d && SelLength() == 0 && result)
                result = text.size() < d + FPrecision;
        }
        break;
    case TAsgSpinType::sptTime:
        // A time takes at most two time separators.
        if (Key == fs.TimeSeparator && text.count(fs.TimeSeparator) >= 2) result = false;
        break;
    case TAsgSpinType::sptDate: break;
    }
    // With typing disabled, no printable character gets through. Control keys still follow the
    // rules above.
    if (!FEditorEnabled && k >= 32) result = false;
    return result;
}

void TAsgSpinEdit::WMKeyDown(TWMKey& Message)
{
    switch (Message.CharCode) {
    // The arrow and page keys are taken here, before the edit's own handling, so they step the
    // value instead of moving the caret. The page keys use the page increment only for floats.
    case VK_UP: StepUp(false); return;
    case VK_DOWN: StepDown(false); return;
    case VK_PRIOR: StepUp(true); return;
    case VK_NEXT: StepDown(true); return;
    default: break;
    }
    TEdit::WMKeyDown(Message);
}

void TAsgSpinEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TEdit::KeyDown(Key, Shift);
    // Enter turns into Tab: a Tab key-down is posted to this edit's own window.
    if (Key == VK_RETURN && FReturnIsTab) {
        Key = VK_TAB;
        PostMessage(Handle(), WM_KEYDOWN, VK_TAB, 0);
    }
    // With typing disabled, Delete is swallowed so the text cannot be erased.
    if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
}

void TAsgSpinEdit::WMChar(TWMKey& Message)
{
    const bool keypadDecimal = (KeyDataScanCode(Message.KeyData) & 0x40) != 0;
    // With ExcelStyleDecimalSeparator on, a '.' that passes the scan-code test is turned into the
    // locale's decimal separator before it reaches the edit.
    if (Message.CharCode == '.' && keypadDecimal && FExcelStyleDecimalSeparator)
        Message.CharCode = FormatSettings().DecimalSeparator.unicode();
    TEdit::WMChar(Message);
}

void TAsgSpinEdit::KeyPress(QChar& Key)
{
    TEdit::KeyPress(Key);
    if (Key.isNull()) return;
    // A rejected character is cleared and the user hears a beep.
    if (!AcceptsChar(Key)) {
        Key = QChar(0);
        MessageBeep();
    }
}

void TAsgSpinEdit::WndProc(TMessage& Message)
{
    // Cut and paste messages are dropped when typing is disabled or the edit is read-only. The
    // text can then change only by stepping.
    if ((Message.Msg == WM_CUT || Message.Msg == WM_PASTE) && (!FEditorEnabled || ReadOnly())) return;
    TEdit::WndProc(Message);
}

// ---- TAsgSpinEdit: focus and layout ------------------------------------------------------------------
void TAsgSpinEdit::CMEnter(TMessage& Message)
{
    // A negative key state means the left button is down, so focus arrived by a click.
    const bool byClick = GetKeyState(VK_LBUTTON) < 0;
    // AutoSelect selects all on entry, except when a click enters an editable spin, so that the
    // clicked caret position is kept.
    if (AutoSelect() && !(byClick && FEditorEnabled)) SelectAll();
    TEdit::CMEnter(Message);
}

void TAsgSpinEdit::CMExit(TMessage& Message)
{
    TEdit::CMExit(Message);
    // On exit, only a value outside the limits is rewritten. The setter clamps it: with limits
    // 0..100, a typed 150 becomes 100.
    switch (FSpinType) {
    case TAsgSpinType::sptNormal: {
        const int v = Value();
        if (ClampInt(v) != v) SetValue(v);
        break;
    }
    case TAsgSpinType::sptFloat: {
        const double v = FloatValue();
        if (ClampFloat(v) != v) SetFloatValue(v);
        break;
    }
    case TAsgSpinType::sptDate: {
        const TDateTime v = DateValue();
        if (ClampDate(v) != v) SetDateValue(v);
        break;
    }
    case TAsgSpinType::sptTime: {
        const TDateTime v = TimeValue();
        if (ClampDate(v) != v) SetTimeValue(v);
        break;
    }
    }
}

void TAsgSpinEdit::CreateWnd()
{
    TEdit::CreateWnd();
    // Alignment and text margins are applied to each new window handle.
    SetEditAlign(FEditAlign);
    SetEditRect();
}

void TAsgSpinEdit::SetEditRect()
{
    constexpr int m = 3;
    // The space reserved for the buttons is their width plus 5 pixels. A 15-pixel pair reserves 20
    // pixels on the right, or on the left when mirrored.
    const int room = FButton->Width() + m + 2;
    SetTextMargins(UseRightToLeftAlignment() ? TRect{room, 0, 0, 0} : TRect{0, 0, room, 0});
}

int TAsgSpinEdit::MinHeight()
{
    // An offscreen bitmap canvas is used to measure the edit's font and the default font.
    TBitmap probe;
    probe.Canvas()->SetFont(Font());
    const int h = probe.Canvas()->TextHeight(QStringLiteral("Wg"));
    TFont system;
    probe.Canvas()->SetFont(&system);
    const int s = probe.Canvas()->TextHeight(QStringLiteral("Wg"));
    // For a text height of 16 in both fonts, the minimum is 16 + 4 + 2 = 22.
    return h + std::min(h, s) / 4 + 2;
}

void TAsgSpinEdit::WMSize(TWMSize& Message)
{
    TEdit::WMSize(Message);
    LayoutButton();
}

void TAsgSpinEdit::LayoutButton()
{
    const int minHeight = MinHeight();
    // An edit shorter than MinHeight is first grown to that height, and the buttons are not placed
    // in this call.
    if (Height() < minHeight) {
        SetBounds(Left(), Top(), Width(), minHeight);
        return;
    }
    // The buttons end the edit in its reading order: at its left when it is mirrored.
    const int left = UseRightToLeftAlignment() ? 0 : ClientWidth() - FButton->Width();
    // The buttons sit one pixel below the top and are 3 pixels shorter than the edit, never less
    // than zero.
    FButton->SetBounds(left, 1, FButton->Width(), std::max(0, Height() - 3));
    SetEditRect();
}

void TAsgSpinEdit::CMBiDiModeChanged(TMessage& Message)
{
    TEdit::CMBiDiModeChanged(Message);
    LayoutButton();
}

// The arrow keys step the value; they never move the focus.
void TAsgSpinEdit::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TEdit::WMGetDlgCode(Message);
    // Arrow keys and characters are added to what the base edit asks for.
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ==== The grid's spin cell editor =====================================================================
TGridSpin::TGridSpin(TComponent* AOwner) : TAsgSpinEdit(AOwner), FGrid(OwningGrid(AOwner))
{
    // A new grid spin starts with the range 0..100 and step 1. FireGetEditorProp can change these
    // when the editor opens.
    SetMaxValue(100);
    SetMinValue(0);
    SetIncrement(1);
}

void TGridSpin::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    SetColor(Start.Color);
    SetExcelStyleDecimalSeparator(Grid->ExcelStyleDecimalSeparator());
    // Editor properties requested for the cell may change the limits and the editor type, which
    // the switch below reads.
    Grid->FireGetEditorProp(Start.RealCol, Start.Row, Grid->EditLink());
    // The kind is set first, so that the value below is written in its form.
    switch (Grid->CurrentEditor()) {
    case TEditorType::edFloatSpinEdit: {
        SetSpinType(TAsgSpinType::sptFloat);
        // Cell text is read with '.' as its decimal separator after CleanNumericText. Unreadable
        // text opens at 0.
        TFormatSettings dot = FormatSettings();
        dot.DecimalSeparator = u'.';
        double v = 0;
        SetFloatValue(TryStrToFloat(CleanNumericText(Start.Text), v, dot) ? v : 0.0);
        break;
    }
    case TEditorType::edTimeSpinEdit:
        SetSpinType(TAsgSpinType::sptTime);
        SetText(Start.Text);
        break;
    case TEditorType::edDateSpinEdit: {
        SetSpinType(TAsgSpinType::sptDate);
        TDateTime v = 0;
        // A blank or unreadable date opens at the current date and time.
        SetDateValue(!Start.Text.trimmed().isEmpty() && TryStrToDate(Start.Text, v) ? v : Now());
        break;
    }
    default:
        SetSpinType(TAsgSpinType::sptNormal);
        // Unparsable integer text opens at 0, which SetValue then clamps into range.
        SetValue(StrToIntDef(Start.Text.trimmed(), 0));
        break;
    }
    // With FAllowEmptyValue on, a blank cell stays blank instead of showing the value written
    // above.
    if (FAllowEmptyValue && Start.Text.trimmed().isEmpty()) SetText(String());
    PlaceOverCell(this, Start.Cell);
    SetEnabled(true);
    SetVisible(true);
    FocusWithStartChar(this, Start.StartChar);
    // The press that opened the editor on a shown spin button is its first
    // step, reported as a button step is.
    const int step = Grid->EditSession().TakeSpinButtonPress();
    // A positive press steps up and a negative press steps down. Zero means the editor was opened
    // without a button press.
    if (step > 0) StepUpDefault(this);
    else if (step < 0) StepDownDefault(this);
}

String TGridSpin::EditorText()
{
    // A blank editor returns empty text whatever the kind.
    if (Blank()) return String();
    switch (SpinType()) {
    case TAsgSpinType::sptNormal: return IntToStr(Value());
    case TAsgSpinType::sptFloat:
        // A float's text comes from the edit session for this column and row, not from the edit's
        // own display.
        return FGrid->EditSession().FloatsText(FGrid->EditSession().EditorRealCol(), FGrid->Row(), FloatValue());
    case TAsgSpinType::sptDate: return DateToStr(DateValue());
    case TAsgSpinType::sptTime: break;
    }
    // A time is returned exactly as typed.
    return Text();
}

void TGridSpin::EndCellEdit() { DisableAndHide(this); }

void TGridSpin::FireStep(bool Up)
{
    // The grid's current column and row are reported, after the step has already been applied.
    const int col = FGrid->Col(), row = FGrid->Row();
    switch (SpinType()) {
    case TAsgSpinType::sptNormal:
        // Each spin kind reports to its own grid event, with the new value and the direction.
        if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, col, row, Value(), Up);
        break;
    case TAsgSpinType::sptFloat:
        if (FGrid->OnFloatSpinClick) FGrid->OnFloatSpinClick(FGrid, col, row, FloatValue(), Up);
        break;
    case TAsgSpinType::sptDate:
        if (FGrid->OnDateSpinClick) FGrid->OnDateSpinClick(FGrid, col, row, DateTimeToQDateTime(DateValue()), Up);
        break;
    case TAsgSpinType::sptTime:
        if (FGrid->OnTimeSpinClick) FGrid->OnTimeSpinClick(FGrid, col, row, DateTimeToQDateTime(TimeValue()), Up);
        break;
    }
}

void TGridSpin::StepUpDefault(TObject* Sender)
{
    TAsgSpinEdit::StepUpDefault(Sender);
    FireStep(true);
}

void TGridSpin::StepDownDefault(TObject* Sender)
{
    TAsgSpinEdit::StepDownDefault(Sender);
    FireStep(false);
}

void TGridSpin::Change()
{
    TAsgSpinEdit::Change();
    // Each text change is reported to the grid with the whole current text. The FGrid check covers
    // changes made before the grid is known.
    if (FGrid && FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

void TGridSpin::WMChar(TWMKey& Message)
{
    // The Tab and Enter characters are swallowed so they are never inserted. The grid's key rule
    // ends the edit on those keys instead.
    if (Message.CharCode == VK_TAB || Message.CharCode == VK_RETURN) {
        Message.Result = 0;
        return;
    }
    TAsgSpinEdit::WMChar(Message);
}

void TGridSpin::KeyPress(QChar& Key)
{
    // Escape is cleared here. Enter returns early, skipping AcceptsChar, which would refuse it
    // with a beep.
    if (Key == QChar(VK_ESCAPE)) Key = QChar();
    if (Key == QChar(VK_RETURN)) return;
    TAsgSpinEdit::KeyPress(Key);
}

void TGridSpin::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TAsgSpinEdit::WMGetDlgCode(Message);
    // The spin takes every key, and Tab only when the grid has goTabs. Without goTabs, Tab is left
    // to the dialog manager.
    Message.Result |= DLGC_WANTALLKEYS;
    if (FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TGridSpin::KeyDown(WORD& Key, TShiftState Shift)
{
    const bool normal = SpinType() == TAsgSpinType::sptNormal, isFloat = SpinType() == TAsgSpinType::sptFloat;
    if (Key == VK_HOME || Key == VK_END) {
        const bool home = Key == VK_HOME;
        if (normal) SetValue(home ? MaxValue() : MinValue());
        if (isFloat) SetFloatValue(home ? MaxFloatValue() : MinFloatValue());
        if (FGrid->OnSpinClick) FGrid->OnSpinClick(FGrid, FGrid->Col(), FGrid->Row(), Value(), home);
    }
    TAsgSpinEdit::KeyDown(Key, Shift);
}

// The arrows and page keys step the value and Home and End go to the limits:
// only Enter, Tab and Escape end a spin's edit.
bool TGridSpin::RuleTakesKey(WORD Key, TShiftState) const
{
    return Key == VK_RETURN || Key == VK_TAB || Key == VK_ESCAPE;
}

void TGridSpin::CaretToEnd()
{
    SetSelStart(int(Text().size()));
    SetSelLength(0);
}

std::function<void()> TGridSpin::KeepSetUp()
{
    // The current limits and increments are captured by value. The returned function writes them
    // back, undoing any changes made while an editor was open.
    const int min = MinValue(), max = MaxValue(), step = Increment();
    const double minFloat = MinFloatValue(), maxFloat = MaxFloatValue();
    const double floatStep = IncrementFloat(), floatPage = IncrementFloatPage();
    const TDateTime minDate = MinDateValue(), maxDate = MaxDateValue();
    const int hours = IncrementHours(), minutes = IncrementMinutes(), seconds = IncrementSeconds();
    return [=, this] {
        SetMinValue(min);
        SetMaxValue(max);
        SetIncrement(step);
        SetMinFloatValue(minFloat);
        SetMaxFloatValue(maxFloat);
        SetIncrementFloat(floatStep);
        SetIncrementFloatPage(floatPage);
        SetMinDateValue(minDate);
        SetMaxDateValue(maxDate);
        SetIncrementHours(hours);
        SetIncrementMinutes(minutes);
        SetIncrementSeconds(seconds);
    };
}

// Leaving the editor for another control ends the edit, its value stored.
void TGridSpin::DoExit()
{
    // Only a shown editor stores its value on exit, so hiding it in EndCellEdit does not store
    // twice.
    if (Visible() && FGrid) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TAsgSpinEdit::DoExit();
}

void TGridSpin::WMKillFocus(TWMKillFocus& Message)
{
    TAsgSpinEdit::WMKillFocus(Message);
    // The edit session is told about every focus loss after the base handling.
    if (FGrid) FGrid->EditSession().SpecialEditorFocusLost(this);
}

void RegisterSpinCellEditor(TZvCellEditorRegistry& Registry)
{
    // One factory serves all four spin editor types.
    Registry.Register({QStringLiteral("Spin"),
                       {TEditorType::edSpinEdit, TEditorType::edFloatSpinEdit, TEditorType::edTimeSpinEdit,
                        TEditorType::edDateSpinEdit},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           // Each editor is created parented to the grid, hidden and disabled.
                           // BeginCellEdit shows and enables it.
                           auto* spin = new TGridSpin(Grid);
                           spin->SetParent(Grid);
                           spin->SetVisible(false);
                           spin->SetEnabled(false);
                           return spin;
                       },
                       true});
}

/*
 * Makes a drop-down edit into a calculator: a panel of tagged buttons, plus keys typed in the edit
 * or in the open pop-up, drive an accumulator. Button clicks go to ButtonClick. Keys in the edit
 * pass through WMChar or KeyPress to KeyPressHook. Keys in the pop-up go through FormKeyPress to
 * PopupKeyRules. These paths share FPrevval (the running result), FPrevop (-1 none, 0 add, 1
 * multiply, 2 subtract, 3 divide), FNewval (the next digit replaces the display) and FDecim (the
 * divisor for the next decimal digit, 0 while entering whole digits). The edit's text is the
 * display, and an opening snapshot of it is restored when the pop-up is cancelled.
 */
#include "dropdowns/calculator/ZvCalculatorDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "platform/Regional.h"
#include "platform/ScopeGuard.h"

#include <cmath>

namespace {
// Shown for division by zero, overflow, a negative root or the reciprocal of zero.
// ZeroWhenEmptyOrError turns it back into 0 before the next operation.
const String ErrorText = QStringLiteral("Error");
// Nine decimal digits at most: the divisor of a tenth would leave the range
// the display can show exactly anyway.
constexpr std::int64_t MaxDecimalDivisor = 1000000000;
// Set when the panel is created, and restored before each sizing.
constexpr int PanelHeight = 150;

// QChar::isDigit accepts any Unicode decimal digit, not only ASCII.
bool IsNumeric(QChar c) { return c.isDigit(); }
} // namespace

TZvCalculatorDropdown::TZvCalculatorDropdown(TComponent* AOwner)
    : TZvCustomDropDown(AOwner), FCalcButtonAppearance(std::make_unique<TButtonAppearance>())
{
    // The base applied its default style before this object's appearance
    // existed; the button colours follow that style now.
    CopyButtonColors(GetComponentStyle());
    CreateDropDownForm();
    SetDropDownColor(clWhite);
    SetDropDownWidth(230);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetEditKind(TDropDownEditType::etFloat);
    SetPrecision(2);
    // No operation is pending. FCalcClosed stays true until the first opening, so operator keys
    // typed in the edit act on the calculator.
    FPrevop = -1;
    FDecim = 0;
    FCalcClosed = true;
    FMVal = 0;
}

TZvCalculatorDropdown::~TZvCalculatorDropdown() = default;

// The panel is created once and reused. The hosted control and the click handler are assigned
// again on every call.
void TZvCalculatorDropdown::CreateDropDownForm()
{
    TZvCustomDropDown::CreateDropDownForm();
    if (!DropDownForm()) return;
    if (!FZvButtonPanel) {
        FZvButtonPanel = new TCustomButtonPanel(this);
        FZvButtonPanel->SetParent(DropDownForm());
        FZvButtonPanel->SetZvDropDown(this);
        FZvButtonPanel->SetHeight(PanelHeight);
        FZvButtonPanel->CreateDefaultButtons();
    }
    SetHostedControl(FZvButtonPanel);
    FZvButtonPanel->OnButtonClick = [this](TObject* sender, int index) { ButtonClick(sender, index); };
}

void TZvCalculatorDropdown::BeforeDropDown()
{
    TZvCustomDropDown::BeforeDropDown();
    // The pop-up stays open and keeps its changes when it loses activation.
    DropDownForm()->SetCancelOnDeActivate(false);
    if (FZvButtonPanel) {
        FZvButtonPanel->SetButtonAppearance(FCalcButtonAppearance.get());
        FZvButtonPanel->SetColor(DropDownColor());
        FZvButtonPanel->LayoutButtons();
    }
    // The first digit after an opening replaces the display, and the text is saved for a cancel.
    FNewval = true;
    FDecim = 0;
    FCalcClosed = false;
    FTextAtOpening = Text();
}

void TZvCalculatorDropdown::CloseDropDownForm(bool CancelChanges)
{
    // Read before the base closes the pop-up, because DroppedDown reads false afterwards.
    const bool wasOpen = DroppedDown();
    TZvCustomDropDown::CloseDropDownForm(CancelChanges);
    // Every result the calculator shows goes through Text, so the text last
    // assigned is the latest result: cancelling brings back the opening's text.
    if (CancelChanges && wasOpen) SetText(FTextAtOpening);
}

// The panel fills the pop-up's client once shown, so after an opening its height is
// whatever the client gave it. It takes its own height back before the base measures
// it, and the pop-up grows by the header and footer strips a grid's editor shows
// rather than squeezing the buttons between them.
void TZvCalculatorDropdown::SizeDropDownForm()
{
    // Only when the height is automatic (0 or less); a fixed DropDownHeight is left to the base.
    if (FZvButtonPanel && DropDownHeight() <= 0) {
        FZvButtonPanel->SetAlign(TAlign::alNone);
        FZvButtonPanel->SetHeight(PanelHeight);
    }
    TZvCustomDropDown::SizeDropDownForm();
}

// ---- Style ---------------------------------------------------------------------------------------
void TZvCalculatorDropdown::SetComponentStyle(TZvStyle AStyle)
{
    TZvCustomDropDown::SetComponentStyle(AStyle);
    CopyButtonColors(AStyle);
}

void TZvCalculatorDropdown::CopyButtonColors(TZvStyle AStyle)
{
    // The base may apply a style before the appearance exists; the constructor copies the colours
    // again afterwards.
    if (!FCalcButtonAppearance) return;
    const TZvButtonAppearance& b = *ButtonAppearance();
    TButtonAppearance& c = *FCalcButtonAppearance;
    c.SetBorderColor(b.BorderColor());
    c.SetBorderColorHot(b.BorderColorHot());
    c.SetBorderColorDown(b.BorderColorDown());
    c.SetColor(b.Color());
    c.SetColorTo(b.ColorTo());
    c.SetColorDown(b.ColorDown());
    c.SetColorDownTo(b.ColorDownTo());
    c.SetColorHot(b.ColorHot());
    c.SetColorHotTo(b.ColorHotTo());
    // The three Office 2010 styles glow with the hot colour. The others use a fixed down glow and
    // the down-to colour when hot.
    if (AStyle == TZvStyle::tsOffice2010Blue || AStyle == TZvStyle::tsOffice2010Silver ||
        AStyle == TZvStyle::tsOffice2010Black) {
        c.SetGlowColorHot(b.ColorHot());
        c.SetGlowColorDown(b.ColorHot());
    } else {
        c.SetGlowColorDown(0xD5C244);
        c.SetGlowColorHot(b.ColorDownTo());
    }
}

// ---- Numbers -------------------------------------------------------------------------------------
bool TZvCalculatorDropdown::ShownNumber(long double& value) const
{
    String text = Text();
    text.remove(FormatSettings().ThousandSeparator);
    double v = 0;
    if (!TryStrToFloat(text, v)) return false;
    value = v;
    return true;
}

long double TZvCalculatorDropdown::ShownNumberOrZero() const
{
    long double v = 0;
    return ShownNumber(v) ? v : 0;
}

// Uses 15 significant digits in %g form with the local decimal separator and no thousand
// separators. For example, 0.1+0.2 shows as "0.3".
String TZvCalculatorDropdown::GeneralText(long double value)
{
    String s = String::number(double(value), 'g', 15);
    if (FormatSettings().DecimalSeparator != u'.') s.replace(u'.', FormatSettings().DecimalSeparator);
    return s;
}

double TZvCalculatorDropdown::Value()
{
    // Has a side effect: an empty display becomes "0".
    if (Text().isEmpty()) SetText(QStringLiteral("0"));
    return double(ShownNumberOrZero());
}

void TZvCalculatorDropdown::SetValue(double value) { SetText(GeneralText(value)); }

void TZvCalculatorDropdown::SetShowThousandSeparator(bool value)
{
    if (value == FShowThousandSeparator) return;
    FShowThousandSeparator = value;
    // The value is read before the edit kind changes and written back afterwards, so the number
    // survives the new format.
    const double current = GetFloatValue();
    SetEditKind(value ? TDropDownEditType::etMoney : TDropDownEditType::etFloat);
    SetFloatValue(current);
}

void TZvCalculatorDropdown::ZeroWhenEmptyOrError()
{
    if (Text().isEmpty() || Text() == ErrorText) SetText(QStringLiteral("0"));
}

// A MaxLength of 0 means there is no limit.
bool TZvCalculatorDropdown::Full() const { return MaxLength() > 0 && Text().size() == MaxLength(); }

// ---- Operations ----------------------------------------------------------------------------------
// A shown text that is no number reads as 0: a key or a click never raises.
void TZvCalculatorDropdown::ApplyPendingOperation()
{
    ZeroWhenEmptyOrError();
    const long double x = ShownNumberOrZero();
    switch (FPrevop) {
    case 0: FPrevval += x; break;
    case 1: FPrevval *= x; break;
    case 2: FPrevval -= x; break;
    case 3:
        if (x == 0) {
            FPrevval = 0;
            SetText(ErrorText);
            return;
        }
        FPrevval /= x;
        break;
    default:
        // Nothing pending: the shown number is the result as it stands, shown
        // again from its own digits. Written through a double it would lose
        // the digits past the seventeenth.
        FPrevval = x;
        FNewval = true;
        // A parsable display is written back from its own text.
        if (ShownNumber(FPrevval)) SetText(Text());
        else SetFloatValue(0);
        SetModifiedState(true);
        return;
    }
    FNewval = true;
    // Tested after narrowing to double, so a long double result beyond the double range also
    // counts as overflow; for example, 1e308 times 10.
    if (!std::isfinite(double(FPrevval))) {
        // Beyond what the shown number can hold: a plausible 0 would mislead.
        FPrevval = 0;
        SetText(ErrorText);
        return;
    }
    SetFloatValue(double(FPrevval));
}

// For example, "2 + 3 *": the first operation, with nothing pending, takes 2. The second adds 3,
// shows 5 and then records the multiply.
void TZvCalculatorDropdown::Operation(int code)
{
    ApplyPendingOperation();
    FPrevop = code;
}

void TZvCalculatorDropdown::CalcResult()
{
    ApplyPendingOperation();
    if (Text().isEmpty()) SetText(QStringLiteral("0"));
    // Clearing the pending operation keeps a second "=" from repeating it. The accumulator is then
    // read back from the rounded display unless the display shows the error text.
    FPrevop = -1;
    if (Text() != ErrorText) FPrevval = ShownNumberOrZero();
}

// Takes a percentage of the accumulator without touching the pending operation. For example, 200
// with an addition pending and 15 shown gives 30, and "=" then gives 230.
void TZvCalculatorDropdown::PercentOperation()
{
    ZeroWhenEmptyOrError();
    const long double x = ShownNumberOrZero();
    const long double percent = FPrevval * x / 100;
    SetText(std::isfinite(double(percent)) ? GeneralText(percent) : ErrorText);
}

void TZvCalculatorDropdown::Clear(bool newValue, bool clearResult)
{
    SetText(QStringLiteral("0"));
    if (clearResult) FPrevval = 0;
    if (newValue) FNewval = true;
    FPrevop = -1;
}

// ---- The button panel ----------------------------------------------------------------------------
void TZvCalculatorDropdown::ButtonClick(TObject*, int Index)
{
    // Tag meanings: 0-9 digits, 10-13 operators, 14 sign, 15 decimal separator, 16/30/32 clear
    // all, 17 equals, 18 percent, 31 erase one character, 33-36 memory (clear, recall, store,
    // add), 37 square root, 38 reciprocal.
    if (!FZvButtonPanel || Index < 0 || Index >= FZvButtonPanel->Buttons()->Count()) return;
    BeforeCalcInput();
    const int tag = FZvButtonPanel->Buttons()->GetItem(Index)->Tag();
    // Operators, sign, equals, percent and clear end decimal entry, so the next digits are whole
    // digits again.
    if ((tag >= 10 && tag <= 14) || (tag >= 16 && tag <= 18)) FDecim = 0;
    // Digits, sign and the separator are ignored once the text fills MaxLength.
    if (((tag >= 0 && tag <= 9) || tag == 14 || tag == 15) && Full()) return;
    if (tag >= 0 && tag <= 9) {
        long double x = GetFloatValue();
        // Starts a new number when the display is a whole 0 or a result is waiting to be replaced.
        if ((x == 0 && FDecim == 0) || FNewval) {
            SetText(String::number(tag));
            FNewval = false;
        } else if (FDecim > 0) {
            // Past the ninth decimal the digit is dropped rather than overflowing the divisor.
            if (FDecim <= MaxDecimalDivisor) {
                // After the separator FDecim is 10. In "1." a 5 adds 5/10 to give 1.5 and makes
                // FDecim 100, and a following 2 gives 1.52.
                x += static_cast<long double>(tag) / FDecim;
                FDecim *= 10;
                SetFloatValue(double(x));
            }
        } else {
            // Appends a whole digit, for example 12 becomes 123. A result that is not finite
            // leaves the display unchanged.
            x = x * 10 + tag;
            if (std::isfinite(double(x))) SetFloatValue(double(x));
        }
    } else {
        switch (tag) {
        case 10: AddOperation(); break;
        case 11: SubtractOperation(); break;
        case 12: MultiplyOperation(); break;
        case 13: DivideOperation(); break;
        case 14: {
            const String t = Text();
            // Toggles a leading minus sign.
            SetText(t.contains(u'-') ? t.mid(1) : u'-' + t);
            break;
        }
        case 15: {
            const QChar d = FormatSettings().DecimalSeparator;
            if (!Text().contains(d)) SetText(Text() + d);
            FDecim = 10;
            // A new value restarts from "0". With FDecim set, the next digit then adds a tenth.
            if (FNewval) SetText(QStringLiteral("0"));
            FNewval = false;
            break;
        }
        case 16:
        case 30:
        case 32: Clear(false, true); break;
        case 17: CalcResult(); break;
        case 18: PercentOperation(); break;
        case 31:
            if (FPrevop == -1) {
                // Erases the last character of the formatted value, for example 12.5 becomes
                // "12.", and only when no operation is pending.
                String t = FloatToStr(GetFloatValue());
                t.chop(1);
                SetText(t);
            }
            break;
        case 33: FMVal = 0; break;
        case 34: SetFloatValue(double(FMVal)); break;
        // Value turns an empty display into "0" first.
        case 35: FMVal = Value(); break;
        case 36: FMVal += Value(); break;
        case 37: {
            const double x = GetFloatValue();
            if (x < 0) SetText(ErrorText);
            else SetFloatValue(std::sqrt(x));
            break;
        }
        case 38: {
            const double x = GetFloatValue();
            if (x == 0) SetText(ErrorText);
            else SetFloatValue(1 / x);
            break;
        }
        default: break;
        }
    }
    SetModifiedState(true);
}

// ---- Keys -----------------------------------------------------------------------------------------
// The calculator's rules come first; what they leave of the character goes
// through the edit's own character handling (its float filter), without
// running the rules a second time.
void TZvCalculatorDropdown::WMChar(TWMKey& Message)
{
    if (!EditorEnabled()) {
        TZvCustomDropDown::WMChar(Message);
        return;
    }
    QChar key(char16_t(Message.CharCode));
    KeyPressHook(key);
    // A key the rules used up ends here, and the edit never sees it.
    if (key.isNull()) return;
    Message.CharCode = key.unicode();
    // The flag makes KeyPress, when called from inside the base handler, skip the rules.
    // TScopeExit resets it even if the base raises.
    FKeyRulesDone = true;
    TScopeExit done([this] { FKeyRulesDone = false; });
    TZvCustomDropDown::WMChar(Message);
}

void TZvCalculatorDropdown::KeyPress(QChar& Key)
{
    // Runs the rules only when the key did not come through WMChar.
    if (!FKeyRulesDone) KeyPressHook(Key);
}

void TZvCalculatorDropdown::KeyPressHook(QChar& Key)
{
    const QChar d = FormatSettings().DecimalSeparator;
    const bool popupHidden = DropDownForm() && !DropDownForm()->Visible();
    // While the pop-up is not shown, operator keys typed in the edit work the calculator. The
    // filter below then drops them, except the minus sign.
    if (FCalcClosed || popupHidden) {
        switch (Key.unicode()) {
        case u'-': SubtractOperation(); break;
        case 13:
        case u'=': CalcResult(); break;
        case u'%': PercentOperation(); break;
        case u'*': MultiplyOperation(); break;
        case u'+': AddOperation(); break;
        case u'/': DivideOperation(); break;
        case u'C':
        case u'c':
            SetText(QStringLiteral("0"));
            FNewval = true;
            FPrevop = -1;
            break;
        default: break;
        }
    }
    // Only digits, the decimal separator, backspace (8) and minus reach the text.
    if (!(IsNumeric(Key) || Key == d || Key.unicode() == 8 || Key == u'-')) {
        Key = QChar();
        return;
    }
    // A digit typed over "0" or a waiting result replaces the text. The caret goes after the
    // prefix and that one digit.
    if ((Text() == QStringLiteral("0") || FNewval) && IsNumeric(Key)) {
        SetText(String(Key));
        Key = QChar();
        SetSelStart(int(TextPrefix().size()) + 1);
        SetSelLength(0);
        FNewval = false;
        return;
    }
    // Backspace on the last remaining character leaves "0" instead of empty text.
    if (Text().size() == 1 && Key.unicode() == 8) {
        SetText(QStringLiteral("0"));
        Key = QChar();
        SetSelStart(int(TextPrefix().size()) + 1);
        SetSelLength(0);
        return;
    }
    // A decimal separator typed over the one the text holds goes on to the
    // float rules, which step the caret behind it, so "1.5" reads 1.5, not 15.
    if (Key == FormatSettings().ThousandSeparator && Key != d) Key = QChar();
    else if (Key == d && Text().contains(d) && Precision() <= 0) Key = QChar();
    if (!Key.isNull()) TZvCustomDropDown::KeyPressHook(Key);
}

void TZvCalculatorDropdown::FormKeyPress(QChar& Key)
{
    TZvCustomDropDown::FormKeyPress(Key);
    // Runs after the base's own handling of the key.
    PopupKeyRules(Key);
}

// Enter computes and closes, keeping the result. Esc closes with a cancel, which brings back the
// text from the opening. A missing decimal separator is appended before the MaxLength check runs.
void TZvCalculatorDropdown::PopupKeyRules(QChar Key)
{
    BeforeCalcInput();
    const QChar d = FormatSettings().DecimalSeparator;
    if (Key == d && !Text().contains(d)) SetText(Text() + d);
    if (IsNumeric(Key) && Full()) return;
    switch (Key.unicode()) {
    case 13:
        CalcResult();
        HideDropDown(false);
        break;
    case 27: HideDropDown(true); break;
    case u'%': PercentOperation(); break;
    case u'*': MultiplyOperation(); break;
    case u'+': AddOperation(); break;
    case u'-': SubtractOperation(); break;
    case u'/': DivideOperation(); break;
    case u'=': CalcResult(); break;
    case u'C':
    case u'c': Clear(true, true); break;
    default:
        if (IsNumeric(Key)) FNewval = false;
        break;
    }
}

void TZvCalculatorDropdown::FormKeyDown(WORD& Key, TShiftState Shift)
{
    TZvCustomDropDown::FormKeyDown(Key, Shift);
    // Tab and F4 close the pop-up and keep the result. Backspace erases one character, and an
    // empty or error display becomes 0.
    if (Key == VK_TAB || Key == VK_F4) {
        HideDropDown(false);
    } else if (Key == VK_BACK) {
        String t = Text();
        t.chop(1);
        SetText(t);
        if (Text().isEmpty() || Text() == ErrorText) SetText(QStringLiteral("0"));
    }
}

void TZvCalculatorDropdown::WMKeyDown(TWMKey& Message)
{
    // The key is read before the base handles the message. If Delete empties the text or leaves
    // the error text, the display becomes 0.
    const WORD key = WORD(Message.CharCode);
    TZvCustomDropDown::WMKeyDown(Message);
    if (key == VK_DELETE && (Text().isEmpty() || Text() == ErrorText)) SetText(QStringLiteral("0"));
}

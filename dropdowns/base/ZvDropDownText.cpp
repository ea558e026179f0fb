// The text kinds of the drop-down edit: the Text property with its prefix and
// suffix, typed characters and keys per kind, numbers with precision and
// thousand separators (the money reformat keeps the caret), the clipboard,
// and the reformat when the focus leaves. The decimal and thousand
// separators are the regional settings' at each use.
#include "dropdowns/base/ZvCustomDropDown.h"

#include "grid/support/ZvGridUtil.h"
#include "platform/Forms.h"
#include "platform/Regional.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {
QChar D() { return FormatSettings().DecimalSeparator; }
QChar T() { return FormatSettings().ThousandSeparator; }

// Kinds counted as numbers here turn an empty value into "0" in SetText.
bool IsNumericKind(TDropDownEditType k)
{
    return k == TDropDownEditType::etNumeric || k == TDropDownEditType::etFloat || k == TDropDownEditType::etMoney ||
           k == TDropDownEditType::etHex;
}
bool IsFloatKind(TDropDownEditType k) { return k == TDropDownEditType::etFloat || k == TDropDownEditType::etMoney; }
// Signed kinds are etNumeric, etFloat and etMoney. Only these get the placeholder-zero replacement
// and the FAllowNegative check on a typed minus in TextKindChar.
bool SignedKind(TDropDownEditType k) { return k == TDropDownEditType::etNumeric || IsFloatKind(k); }

// The digits before the decimal separator: a sign and thousand separators are no digits.
int WholeDigits(const String& value)
{
    // Example with ',' as decimal separator and '.' for thousands: "-1.234,5" counts 1, 2, 3 and
    // 4, giving 4. The '5' after the separator is not counted. Without a decimal separator, the
    // whole string is scanned.
    const qsizetype dpos = value.indexOf(D());
    const qsizetype end = dpos >= 0 ? dpos : value.size();
    int n = 0;
    for (qsizetype i = 0; i < end; ++i) n += value[i].isDigit() ? 1 : 0;
    return n;
}

// Uppercases the first character and each one after a character that is neither letter nor digit,
// and lowercases the rest: "joHN o'neil" becomes "John O'Neil".
String MixedCase(const String& text)
{
    String result = text;
    bool start = true;
    for (QChar& c : result) {
        c = start ? c.toUpper() : c.toLower();
        start = !c.isLetterOrNumber();
    }
    return result;
}
} // namespace

// ---- Text ----------------------------------------------------------------------------------
String TZvCustomDropDown::Text() const
{
    String text = WindowText();
    // The prefix and suffix are stripped only when they are actually at the start and end. Text
    // that no longer begins with the prefix comes back whole.
    if (!FTextPrefix.isEmpty() && text.startsWith(FTextPrefix)) text.remove(0, FTextPrefix.size());
    if (!FTextSuffix.isEmpty() && text.endsWith(FTextSuffix)) text.chop(FTextSuffix.size());
    return text;
}

// The window position just past the value, before any suffix. The key handlers use it to keep the
// caret out of the suffix.
int TZvCustomDropDown::ValueEnd() const { return ValueStart() + int(Text().size()); }

void TZvCustomDropDown::SetText(const String& value)
{
    String v = value;
    // An empty numeric value is stored as "0". With a positive precision, money is formatted with
    // thousand separators and float without. The literal "Error" passes through unformatted.
    if (v.isEmpty() && IsNumericKind(FEditKind)) v = QStringLiteral("0");
    if (FPrecision > 0 && !v.isEmpty() && v != QStringLiteral("Error")) {
        if (FEditKind == TDropDownEditType::etMoney) v = FormatNumberText(v, true, FPrecision);
        else if (FEditKind == TDropDownEditType::etFloat) v = FormatNumberText(v, false, FPrecision);
    }
    if (FEditKind == TDropDownEditType::etHex) v = v.toUpper();
    TEdit::SetTextValue(FTextPrefix + v + FTextSuffix);
    // FLastAssignedText keeps the bare value, without prefix or suffix.
    FLastAssignedText = v;
    // Assigning clears Modified. Callers that stand for user edits, such as SetFloatValue, set it
    // back to true afterwards.
    SetModifiedState(false);
}

// Writes the window text as given: no prefix, suffix or formatting, and FLastAssignedText and
// Modified stay as they were.
void TZvCustomDropDown::AssignEditText(const String& value) { TEdit::SetTextValue(value); }

void TZvCustomDropDown::WriteWindowText(const String& text, int selStart, int selLength)
{
    // Writing only a differing text avoids a change notification for an unchanged value. The
    // selection is reapplied either way, start before length.
    if (text != WindowText()) {
        TControl::SetText(text);
    }
    SetSelStart(selStart);
    SetSelLength(selLength);
}

void TZvCustomDropDown::Change()
{
    // FBlockChange swallows exactly one change notification and resets itself. MoneyReformat and
    // WMChar set it before writes that should not reach TEdit::Change.
    if (FBlockChange) {
        FBlockChange = false;
        return;
    }
    TEdit::Change();
}

void TZvCustomDropDown::SetModifiedState(bool value)
{
    // Modified is only tracked while the editor is enabled and writable.
    if (!FEditorEnabled || ReadOnly()) return;
    SetModified(value);
}

// ---- Numbers ---------------------------------------------------------------------------------
int TZvCustomDropDown::ClassifyNumberText(const String& s) const
{
    // Returns 0 for ASCII digits and minus only, and 1 when '.', ',' or well-spaced thousand
    // separators also appear. It returns 5 when hex letters also appear, and 2 for anything else,
    // including empty text, two minus signs or two decimal separators.
    if (s.isEmpty()) return 2;
    if (s.count(u'-') > 1 || s.count(D()) > 1) return 2;
    bool integer = true, isFloat = true, hex = true;
    // Starting far below zero lets the first separator pass the spacing check wherever it stands,
    // except at index 0. Later separators need at least two characters between them: "12 3 456"
    // with a space separator fails at index 4, since 4 - 2 < 3.
    int lastT = -100;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // The check against 128 rejects non-ASCII digits, which QChar::isDigit would accept.
        const bool digit = c.isDigit() && c.unicode() < 128;
        if (!digit && c != u'-') integer = false;
        // Whatever the region groups thousands with (a space, a no-break space,
        // an apostrophe) groups a number: the value keeps its digits.
        if (!digit && c != u',' && c != u'-' && c != u'.' && c != T()) isFloat = false;
        if (c == T()) {
            if (i == 0 || i - lastT < 3) isFloat = false;
            lastT = i;
        }
        if (!digit && c != u'-' && !((c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) hex = false;
    }
    // Order matters: "123" is 0 even though it also fits 1 and 5, "1,5" is 1, and "1A" is 5.
    if (integer) return 0;
    if (isFloat) return 1;
    return hex ? 5 : 2;
}

double TZvCustomDropDown::ParseNumber(String text) const
{
    // Any text TryStrToFloat rejects, "Error" among them, reads as 0.
    text.remove(T());
    double value = 0;
    return TryStrToFloat(text, value) ? value : 0;
}

String TZvCustomDropDown::FormatNumber(double value, bool thousands, int decimals) const
{
    return FloatToFixedText(value, decimals, thousands);
}

// A typed value may hold more digits than a double: formatted from its text,
// it keeps them all; only what is no plain number goes through the double.
String TZvCustomDropDown::FormatNumberText(String text, bool thousands, int decimals) const
{
    // Separators are removed first, so FormatDecimalText regroups from plain digits.
    text.remove(T());
    String out;
    if (FormatDecimalText(text, decimals, thousands, out)) return out;
    return FormatNumber(ParseNumber(text), thousands, decimals);
}

double TZvCustomDropDown::GetFloatValue() const
{
    const String text = Text();
    switch (FEditKind) {
    case TDropDownEditType::etNumeric:
    case TDropDownEditType::etFloat:
        // Empty text, "Error" and a lone "-" left while typing a negative all read as 0.
        if (text.isEmpty() || text == QStringLiteral("Error") || text == QStringLiteral("-")) return 0;
        return ParseNumber(text);
    case TDropDownEditType::etMoney: {
        String v = text;
        v.remove(T());
        // A trailing decimal separator is dropped. With ',' as decimal and '.' for thousands,
        // "1.234," reads as 1234.
        if (v.endsWith(D())) v.chop(1);
        return v.isEmpty() || v == QStringLiteral("-") ? 0 : ParseNumber(v);
    }
    case TDropDownEditType::etHex: {
        long long n = 0;
        for (QChar c : text) {
            int d = 0;
            if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
            else if (c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
            else if (c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
            // Each hex letter adds its value and any other character adds 0, so "1F" gives 1 * 16
            // + 15 = 31.
            n = n * 16 + d;
        }
        return double(n);
    }
    default: {
        // The longest leading number.
        for (int n = int(text.size()); n > 0; --n) {
            double value = 0;
            if (TryStrToFloat(text.left(n), value)) return value;
        }
        return 0;
    }
    }
}

void TZvCustomDropDown::SetFloatValue(double value)
{
    switch (FEditKind) {
    case TDropDownEditType::etNumeric:
        // A negative precision leaves the value in FloatToStr's free format. etNumeric gets
        // thousand separators here; money gets its grouping from MoneyReformat, which follows
        // FShowThousandSeparators.
        SetText(FPrecision < 0 ? FloatToStr(value) : FormatNumber(value, true, FPrecision));
        break;
    case TDropDownEditType::etMoney:
        SetText(FPrecision < 0 ? FloatToStr(value) : FormatNumber(value, false, FPrecision));
        MoneyReformat();
        break;
    case TDropDownEditType::etHex:
        // Truncates toward zero, so 31.9 is written as "1F".
        SetText(String::number(static_cast<long long>(std::trunc(value)), 16).toUpper());
        break;
    default:
        SetText(FPrecision < 0 ? FloatToStr(value) : FormatNumber(value, false, FPrecision));
        break;
    }
    // Marks the value modified after SetText cleared the flag.
    SetModifiedState(true);
}

void TZvCustomDropDown::SetIntValue(long long value)
{
    // Integers are written from their own digits, so no double is involved.
    if (FEditKind == TDropDownEditType::etHex) SetText(String::number(value, 16).toUpper());
    else {
        SetText(String::number(value));
        if (FEditKind == TDropDownEditType::etMoney) MoneyReformat();
    }
    SetModifiedState(true);
}

// SetFloatValue(GetFloatValue()) without the double between: a plain decimal
// value is written again from its own digits, so no digit past a double's
// seventeen is lost or made up; anything else goes through the double.
void TZvCustomDropDown::RewriteNumber()
{
    String plain = Text();
    plain.remove(T());
    // A money value may end with a decimal separator while typing; it is dropped before the digits
    // are reformatted.
    if (FEditKind == TDropDownEditType::etMoney && plain.endsWith(D())) plain.chop(1);
    const bool numeric = FEditKind == TDropDownEditType::etNumeric;
    String digits;
    // A negative precision, hex, or a value FormatDecimalText will not take all go the
    // double-based way.
    if (FPrecision < 0 || FEditKind == TDropDownEditType::etHex || !FormatDecimalText(plain, FPrecision, numeric, digits)) {
        SetFloatValue(GetFloatValue());
        return;
    }
    SetText(digits);
    if (FEditKind == TDropDownEditType::etMoney) MoneyReformat();
    SetModifiedState(true);
}

void TZvCustomDropDown::SetPrecision(int value)
{
    if (value == FPrecision) return;
    // Only etString, etFloat and etMoney take a precision; the other kinds ignore the call.
    if (FEditKind != TDropDownEditType::etString && !IsFloatKind(FEditKind)) return;
    FPrecision = value;
    const int kind = ClassifyNumberText(Text());
    // A string edit's words are its own: only a number there takes the new decimals.
    if (FEditKind == TDropDownEditType::etString && kind != 0 && kind != 1) return;
    // A float or money value that is no number is replaced by 0 formatted with the new precision;
    // "abc" in etFloat becomes 0.
    if (kind == 0 || kind == 1) RewriteNumber();
    else SetFloatValue(0);
}

void TZvCustomDropDown::SetEditKind(TDropDownEditType value)
{
    if (value == FEditKind) return;
    FEditKind = value;
    if (value == TDropDownEditType::etPassword) {
        SetPasswordChar(u'*');
        // FUndoOnEscape is switched off for passwords and is not turned back on when another kind
        // is chosen.
        FUndoOnEscape = false;
    } else {
        SetPasswordChar(QChar());
    }
    const int kind = ClassifyNumberText(Text());
    // Text that does not fit the new kind is reset. Switching "1,5" (class 1) to etNumeric writes
    // "0"; hex keeps classes 0 and 5.
    if (value == TDropDownEditType::etNumeric && kind != 0) SetIntValue(0);
    else if (IsFloatKind(value) && kind != 0 && kind != 1) SetFloatValue(0);
    else if (value == TDropDownEditType::etHex && kind != 0 && kind != 5) SetIntValue(0);
}

void TZvCustomDropDown::MoneyReformat()
{
    String v = Text();
    if (v.isEmpty()) return;
    // The caret is kept relative to the value's end. In "1234" with the caret after '4' at 4,
    // regrouping to "1 234" adds one character, so the caret goes to 4 + 5 - 4 = 5, still after
    // the '4'.
    const int caret = SelStart();
    const int oldLength = int(v.size());
    String sign;
    if (v.startsWith(u'-')) sign = QStringLiteral("-");
    const int dpos = int(v.indexOf(D()));
    // The fraction, separator included, is kept character for character.
    const String fraction = dpos >= 0 ? v.mid(dpos) : String();
    // The whole part is regrouped from its own digits, never through a double.
    String digits = (dpos >= 0 ? v.left(dpos) : v).remove(T());
    if (!sign.isEmpty()) digits.remove(0, 1);
    String whole;
    // A value of only a sign or a fraction gets a whole part of "0": ",5" becomes "0,5".
    if (digits.isEmpty()) whole = QStringLiteral("0");
    else if (!FormatDecimalText(digits, 0, FShowThousandSeparators, whole))
        whole = FormatNumber(std::trunc(std::fabs(GetFloatValue())), FShowThousandSeparators, 0);
    const String text = FTextPrefix + sign + whole + fraction + FTextSuffix;
    const int newLength = int((sign + whole + fraction).size());
    // The flag is set only when the text changes, since only then does a change notification come
    // to swallow. It is cleared afterwards in case none arrived.
    if (text != WindowText()) FBlockChange = true;
    // std::max keeps the caret from moving into the prefix.
    WriteWindowText(text, std::max(ValueStart(), caret + newLength - oldLength));
    FBlockChange = false;
}

// A whole part that is only the "0" the edit shows for an empty number holds
// no digit of the user's: a digit typed beside it takes its place, so the
// digits shown are the digits typed.
void TZvCustomDropDown::ReplacePlaceholderZero()
{
    // Acts only on a bare caret: with a selection, the typed digit replaces that selection anyway.
    if (SelLength() != 0) return;
    const String v = Text();
    const int sign = v.startsWith(u'-') ? 1 : 0;
    const int dpos = int(v.indexOf(D()));
    const int caret = SelStart() - ValueStart();
    if (v.mid(sign, (dpos >= 0 ? dpos : int(v.size())) - sign) != QStringLiteral("0")) return;
    // The caret must be just before or just after the zero. In "0,00" with the caret at 1, typing
    // 5 selects the "0", and the result is "5,00".
    if (caret < sign || caret > sign + 1) return;
    SetSelStart(ValueStart() + sign);
    SetSelLength(1);
}

// Money regroups after every deletion, so a thousand separator deleted alone
// would come straight back: Backspace just after one and Delete just before
// one step over it and delete the digit beyond.
void TZvCustomDropDown::StepOverSeparator(bool back)
{
    if (FEditKind != TDropDownEditType::etMoney || SelLength() != 0) return;
    const String v = Text();
    // Backspace looks at the character before the caret, Delete at the one after it. In "1 234"
    // with the caret at 2, Backspace finds the space at 1, moves to 1, and deletes the '1'.
    const int at = SelStart() - ValueStart() - (back ? 1 : 0);
    if (at >= 0 && at < v.size() && v[at] == T()) SetSelStart(SelStart() + (back ? -1 : 1));
}

// ---- Selections ------------------------------------------------------------------------------
void TZvCustomDropDown::SelectAll()
{
    // Selects the value only, never the prefix or suffix.
    SetSelStart(ValueStart());
    SetSelLength(int(Text().size()));
}

void TZvCustomDropDown::SelectBeforeDecimal()
{
    const int p = int(Text().indexOf(D()));
    // Without a decimal separator, the caret goes to the start of the value.
    SetSelStart(ValueStart() + (p >= 0 ? p : 0));
}

void TZvCustomDropDown::SelectAfterDecimal()
{
    const int p = int(Text().indexOf(D()));
    SetSelStart(ValueStart() + (p >= 0 ? p + 1 : 0));
}

// ---- Typed characters --------------------------------------------------------------------------
void TZvCustomDropDown::InsertTyped(QChar key)
{
    // Runs the base handler directly with a synthetic WM_CHAR, so the character is inserted
    // without passing this class's WMChar filter again.
    TMessage m{WM_CHAR, WPARAM(key.unicode()), 0, 0};
    TWMKey k(m);
    TEdit::WMChar(k);
}

void TZvCustomDropDown::ToggleSign()
{
    const String v = Text();
    const int caret = SelStart();
    // The caret follows the text shift. Adding the sign to "12" with the caret at 2 gives "-12"
    // with the caret at 3; removing it moves the caret back one, but not into the prefix.
    if (v.startsWith(u'-')) WriteWindowText(FTextPrefix + v.mid(1) + FTextSuffix, std::max(ValueStart(), caret - 1));
    else WriteWindowText(FTextPrefix + u'-' + v + FTextSuffix, caret + 1);
    SetModifiedState(true);
}

// The rules of etFloat and etMoney for separators and the fixed number of
// decimals. True when the character has been dealt with here.
bool TZvCustomDropDown::FloatSeparatorRules(QChar key, bool money)
{
    const String v = Text();
    const int caret = SelStart() - ValueStart();
    const int selLength = SelLength();
    const int dpos = int(v.indexOf(D()));
    const bool wholeSelected = selLength > 0 && selLength == v.size();
    // A decimal separator typed into an empty value writes "0" and the separator, with the caret
    // after both.
    if (key == D() && v.isEmpty() && caret == 0) {
        WriteWindowText(FTextPrefix + u'0' + D() + FTextSuffix, ValueStart() + 2);
        SetModifiedState(true);
        return true;
    }
    if (key == D()) {
        const bool dInSelection = dpos >= caret && dpos < caret + selLength;
        // A second separator outside the selection, or any separator with precision 0, is
        // swallowed. With a positive precision, the caret jumps to just after the existing
        // separator instead.
        if ((dpos >= 0 && !dInSelection) || FPrecision == 0) {
            if (money && wholeSelected) SetText(QStringLiteral("0,0"));
            if (FPrecision > 0 && dpos >= 0) SetSelStart(ValueStart() + int(Text().indexOf(D())) + 1);
            return true;
        }
    }
    if (key == u',' && v.contains(u',') && T() != u',') return true;
    // With thousand separators present, a separator is accepted only exactly three digits after
    // the last one before the caret. In "1 234" the caret at 5 gives 5 - 1 = 4 and passes; the
    // caret at 4 is refused.
    if ((key == T() || key == D()) && v.contains(T())) {
        const int near = int(v.lastIndexOf(T(), caret - 1));
        if (near < 0 || caret - near != 4) return true;
    }
    // When the fraction already has FPrecision digits, a digit overwrites the next one. With
    // precision 2, "1,25" and the caret at 3 selects the '5', and typing 7 gives "1,27". At the
    // end, the digit is dropped.
    if (FPrecision > 0 && dpos >= 0 && caret > dpos && selLength == 0 && v.size() - dpos - 1 >= FPrecision) {
        if (key.isDigit()) {
            if (caret >= v.size()) return true;
            SetSelLength(1);
            return false;
        }
        if (key == D()) return true;
    }
    return false;
}

// True when the character is dropped or fully handled.
bool TZvCustomDropDown::TextKindChar(QChar& key, bool ctrl, bool keypad)
{
    const ushort k = key.unicode();
    // key is a reference: the keypad's '.' or ',' becomes the regional decimal separator, and
    // WMChar passes that character on.
    if (FKeypadDecimalSeparator && keypad && (key == u'.' || key == u',')) key = D();
    // Backspace into the prefix.
    if (k == 8 && !FTextPrefix.isEmpty() && SelStart() <= ValueStart() && SelLength() == 0) return true;
    if (SignedKind(FEditKind) && key.isDigit()) ReplacePlaceholderZero();
    // The limit counts whole-part digits only. With a limit of 3, "123,4" refuses a digit at caret
    // 1 but takes one after the separator.
    if (FDigitLimit > 0 && k != 8 && key != D() && !(key == u'-' && FAllowNegative)) {
        const String v = Text();
        const int dpos = int(v.indexOf(D()));
        const int caret = SelStart() - ValueStart();
        if (WholeDigits(v) >= FDigitLimit && SelLength() == 0 && (dpos < 0 || caret <= dpos)) return true;
    }
    if (k == 10) return true;
    if (SignedKind(FEditKind) && key == u'-' && !FAllowNegative) return true;
    // Backspace, Tab and Enter pass the per-kind filters.
    const bool control = k == 8 || k == 9 || k == 13;
    switch (FEditKind) {
    case TDropDownEditType::etString:
    case TDropDownEditType::etPassword:
        return false;
    case TDropDownEditType::etNumeric:
        if (key == u'-') {
            // A minus typed over the whole selected value leaves a lone "-" with the caret after
            // it.
            if (SelLength() > 0 && SelLength() == Text().size()) WriteWindowText(FTextPrefix + u'-' + FTextSuffix,
                                                                                  ValueStart() + 1);
            else ToggleSign();
            return true;
        }
        // With Ctrl held, the character passes to the base handler.
        return !(control || key.isDigit() || ctrl);
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney: {
        const bool money = FEditKind == TDropDownEditType::etMoney;
        if (key == u'-') {
            if (SelLength() == 0) {
                ToggleSign();
                return true;
            }
            return false;
        }
        // In etFloat, a '.' or ',' that is neither regional separator is dropped.
        if (!money && (key == u',' || key == u'.') && key != D() && key != T()) return true;
        if (!(control || key.isDigit() || key == D() || (!money && (key == u',' || key == u'.')))) return true;
        if (!control && FloatSeparatorRules(key, money)) return true;
        // Money digits are inserted here and regrouped at once, so the grouping follows every
        // keystroke. The decimal separator goes through the base handler instead.
        if (money && !control && key != D()) {
            InsertTyped(key);
            // A lone "-" is left alone, since regrouping it would write "-0".
            if (!Text().isEmpty() && Text() != QStringLiteral("-")) MoneyReformat();
            SetModifiedState(true);
            return true;
        }
        return false;
    }
    case TDropDownEditType::etUppercase:
    case TDropDownEditType::etLowerCase:
        return false;
    case TDropDownEditType::etMixedCase: {
        InsertTyped(key);
        const int caret = SelStart();
        // The whole value is recased after each insert, and the caret stays where the insert left
        // it.
        WriteWindowText(FTextPrefix + MixedCase(Text()) + FTextSuffix, caret);
        return true;
    }
    case TDropDownEditType::etRange: {
        if (control || key.isDigit()) return false;
        // Range values take digits and the separators ',', '-' and ';'. A separator is refused at
        // the start or next to another separator: "1-" with the caret at 2 refuses ','.
        if (key != u',' && key != u'-' && key != u';') return true;
        const String v = Text();
        const int caret = SelStart() - ValueStart();
        if (caret == 0) return true;
        auto separatorAt = [&](int i) { return i >= 0 && i < v.size() && (v[i] == u',' || v[i] == u'-' || v[i] == u';'); };
        return separatorAt(caret - 1) || separatorAt(caret);
    }
    case TDropDownEditType::etHex:
        // Hex letters are accepted in either case.
        return !(control || key == u'-' || key.isDigit() || (key >= u'A' && key <= u'F') || (key >= u'a' && key <= u'f'));
    case TDropDownEditType::etAlphaNumeric:
        return !(control || key.isDigit() || (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z'));
    case TDropDownEditType::etValidChars:
        // Only Backspace and the characters in FAllowedChars are accepted; Tab and Enter are not.
        return !(k == 8 || FAllowedChars.contains(key));
    }
    return false;
}

void TZvCustomDropDown::WMChar(TWMKey& Message)
{
    if (!FEditorEnabled) return;
    QChar key(char16_t(Message.CharCode));
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Typing over a whole selected value suppresses the change notification of that replace. Every
    // exit below clears the flag.
    if (SelLength() > 0 && SelLength() == Text().size() && !Text().isEmpty()) FBlockChange = true;
    // Ctrl+Enter is consumed without reaching the edit.
    if (ctrl && key == u'\r') {
        FBlockChange = false;
        Message.Result = 1;
        return;
    }
    if (key == u'\r') {
        FBlockChange = false;
        QChar k = key;
        if (OnKeyPress) OnKeyPress(this, k);
        // Unless dialog keys are forwarded, Enter is posted to the parent as a key-down and key-up
        // pair.
        if (!FForwardDialogKeys && Parent()) {
            PostMessage(Parent(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessage(Parent(), WM_KEYUP, VK_RETURN, 0);
        }
        return;
    }
    if (key == QChar(27)) {
        if (!FForwardDialogKeys && Parent()) {
            PostMessage(Parent(), WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessage(Parent(), WM_KEYUP, VK_ESCAPE, 0);
        }
        FBlockChange = false;
        TEdit::WMChar(Message);
        return;
    }
    // Ctrl+C, Ctrl+V and Ctrl+X go straight to the base handler.
    if (ctrl && (key == QChar(3) || key == QChar(22) || key == QChar(24))) {
        FBlockChange = false;
        TEdit::WMChar(Message);
        return;
    }
    const bool keypad = (Message.KeyData & (LPARAM(0x40) << 16)) != 0;
    // Stepping over a separator must happen before the base handler deletes.
    if (key.unicode() == 8) StepOverSeparator(true);
    // Case is applied before filtering, so the filters and the base handler see the converted
    // character.
    if (FEditKind == TDropDownEditType::etUppercase) key = key.toUpper();
    else if (FEditKind == TDropDownEditType::etLowerCase) key = key.toLower();
    if (TextKindChar(key, ctrl, keypad)) {
        FBlockChange = false;
        return;
    }
    // Writes back any change made to key by the case conversion or the keypad mapping.
    Message.CharCode = key.unicode();
    const String before = Text();
    TEdit::WMChar(Message);
    FBlockChange = false;
    // Backspace over a whole selection had its notification swallowed through FBlockChange, so the
    // emptied value is reported here.
    if (key.unicode() == 8 && Text().isEmpty() && before.size() > 1) TEdit::Change();
    if (key.unicode() == 8) RegroupMoney();
    if (Modified()) SetModifiedState(true);
}

// A deletion leaves the thousand separators where the digits were: the money
// reformat regroups them, as after a typed digit.
void TZvCustomDropDown::RegroupMoney()
{
    if (FEditKind == TDropDownEditType::etMoney && !Text().isEmpty() && Text() != QStringLiteral("-")) MoneyReformat();
}

void TZvCustomDropDown::AfterDeleteKey()
{
    RegroupMoney();
    // A deletion may leave the caret inside the prefix; it is moved back to the value start.
    if (SelStart() < ValueStart()) SetSelStart(ValueStart());
}

// ---- Key-downs of the kinds ---------------------------------------------------------------------
// True when the key is consumed here.
bool TZvCustomDropDown::TextKindKeyDown(WORD& key, TShiftState shift)
{
    const int start = ValueStart();
    const int end = ValueEnd();
    const bool shiftDown = shift.Contains(ssShift) || GetKeyState(VK_SHIFT) < 0;
    if (!FTextSuffix.isEmpty()) {
        // With a suffix, Right and Delete at the value end are swallowed, and End stops at the
        // value end. Shift+End selects from the caret to the value end.
        if (key == VK_RIGHT && SelStart() + SelLength() >= end && SelLength() == 0) return true;
        if (key == VK_DELETE && SelStart() >= end && SelLength() == 0) return true;
        if (key == VK_END) {
            const int from = SelStart();
            if (shiftDown) {
                SetSelStart(from);
                SetSelLength(end - from);
            } else {
                SetSelStart(end);
            }
            return true;
        }
    }
    if (!FTextPrefix.isEmpty()) {
        // With a prefix, Left and Backspace at the value start are swallowed. Home goes to the
        // value start, and Shift+Home selects the whole value.
        if (key == VK_LEFT && SelStart() <= start && SelLength() == 0) return true;
        if (key == VK_HOME) {
            if (shiftDown) {
                SetSelStart(start);
                SetSelLength(end - start);
            } else {
                SetSelStart(start);
            }
            return true;
        }
        if (key == VK_BACK && SelStart() <= start && SelLength() == 0) return true;
    }
    if (key == VK_DELETE) {
        StepOverSeparator(false);
        // Simulates the deletion. Removing the separator from "1234,56" merges the fraction into
        // "123456", six whole digits, which a limit of 5 refuses.
        if (FDigitLimit > 0) {
            String after = Text();
            const int caret = SelStart() - start;
            after.remove(caret, std::max(1, SelLength()));
            if (WholeDigits(after) > FDigitLimit) return true;
        }
        SetModifiedState(true);
    }
    if (FEnterMovesFocus && key == VK_RETURN) {
        // Enter becomes Tab, and a Tab key-down is posted to the edit itself while it is showing.
        key = VK_TAB;
        if (Showing()) PostMessage(this, WM_KEYDOWN, VK_TAB, 0);
    }
    return false;
}

// ---- Clipboard ------------------------------------------------------------------------------------
void TZvCustomDropDown::ClipboardMessage(TMessage& Message)
{
    const String value = Text();
    // A caret inside the prefix counts as the start of the value.
    const int selFrom = std::max(0, SelStart() - ValueStart());
    String selected = value.mid(selFrom, SelLength());
    if (Message.Msg == WM_COPY) {
        bool allow = true;
        if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, selected, allow);
        // FBlockCopy skips the copy handler once; a cut sets it, so its own copy does not reach
        // OnClipboardCopy.
        FBlockCopy = false;
        if (allow) TEdit::DefaultHandler(Message);
        return;
    }
    if (Message.Msg == WM_CUT) {
        if (!FEditorEnabled || ReadOnly()) return;
        FBlockCopy = true;
        bool allow = true;
        if (OnClipboardCut) OnClipboardCut(this, selected, allow);
        if (allow) TEdit::DefaultHandler(Message);
        FBlockCopy = false;
        return;
    }
    // Paste.
    const String clip = QGuiApplication::clipboard()->text();
    if (ReadOnly() || clip.isEmpty()) return;
    String n = value;
    // The handler and the kind checks see the value as it would read after the paste.
    n.replace(selFrom, SelLength(), clip);
    bool allow = true;
    if (OnClipboardPaste) OnClipboardPaste(this, n, allow);
    if (!allow) return;
    // With a MaxLength of 10, a value of 8 with 2 selected and a clip of 5 makes 11, and the paste
    // is refused.
    if (MaxLength() > 0 && clip.size() + value.size() - SelLength() > MaxLength()) return;
    const int caretAfter = ValueStart() + selFrom + int(clip.size());
    // For a kind that is checked, a minus anywhere in the result refuses the paste unless
    // negatives are allowed.
    const bool negativeOk = FAllowNegative || !n.contains(u'-');
    switch (FEditKind) {
    case TDropDownEditType::etString:
    case TDropDownEditType::etPassword:
        SetText(n);
        break;
    case TDropDownEditType::etNumeric:
        if (ClassifyNumberText(n) != 0 || !negativeOk) return;
        SetText(n);
        break;
    case TDropDownEditType::etFloat:
    case TDropDownEditType::etMoney: {
        const int kind = ClassifyNumberText(n);
        // A clip containing the decimal separator is taken only with a positive precision. The
        // result is then reformatted through RewriteNumber.
        if ((kind != 0 && kind != 1) || !(FPrecision > 0 || !clip.contains(D())) || !negativeOk) return;
        SetText(n);
        RewriteNumber();
        break;
    }
    case TDropDownEditType::etUppercase: SetText(n.toUpper()); break;
    case TDropDownEditType::etLowerCase: SetText(n.toLower()); break;
    case TDropDownEditType::etMixedCase: SetText(MixedCase(n)); break;
    case TDropDownEditType::etAlphaNumeric:
        for (QChar c : n)
            if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return;
        SetText(n);
        break;
    case TDropDownEditType::etValidChars:
        for (QChar c : n)
            if (!FAllowedChars.contains(c)) return;
        SetText(n);
        break;
    case TDropDownEditType::etRange:
    // Range and hex values refuse every paste.
    case TDropDownEditType::etHex:
        return;
    }
    if (FEditKind == TDropDownEditType::etMoney && Text().size() > 3) SelectAll();
    else SetSelStart(std::min(caretAfter, ValueEnd()));
    SetModifiedState(true);
}

// ---- Losing the focus --------------------------------------------------------------------------------
void TZvCustomDropDown::KillFocusReformat()
{
    // Float kinds with a precision are rewritten in full on leaving, unless the value is empty and
    // empty is allowed. The Modified state from before the rewrite is restored, since
    // RewriteNumber sets it.
    if (IsFloatKind(FEditKind) && FPrecision > 0 && !(Text().isEmpty() && FAllowEmptyNumber)) {
        const bool modified = Modified();
        RewriteNumber();
        SetModified(modified);
    }
    if (FEditKind == TDropDownEditType::etNumeric && Text().isEmpty() && !FAllowEmptyNumber) SetText(QStringLiteral("0"));
    // An empty float or money value becomes 0 formatted to the precision.
    if (IsFloatKind(FEditKind) && Text().isEmpty() && !FAllowEmptyNumber) SetFloatValue(0);
}

/*
 * Text helpers for a grid's cell contents. They cover 1-based and quote-aware string scans,
 * conversions between line-break encodings, and recognising and cleaning numbers and dates under
 * the regional format settings. They also find a cell text's kind, links and R/C references, and
 * the origin of turned text. Filtering runs from MatchFilterExpression through TFilterExpression,
 * which strips spaces outside quotes once and prepares a lone wildcard condition in advance; other
 * expressions go to MatchExpression, which reads groups and the operators & | ; ^ left to right
 * and passes each condition to MatchFilterCondition. Regional separators and formats are read from
 * FormatSettings at each call, so results follow any change to them.
 */
#include "grid/support/ZvGridUtil.h"

#include "platform/TextCodec.h"

#include "platform/Regional.h"

#include <array>
#include <cmath>

namespace {

constexpr QChar CR = u'\r';
constexpr QChar LF = u'\n';
// Code 11; CRLFToVTQuoted puts it in place of each CR LF pair and VTToCRLF turns it back.
constexpr QChar VT = QChar(11);
constexpr QChar Quote = u'"';

// 1-based position of `sub` in `text` from 1-based `from`; 0 when absent or `sub` is empty.
int PosFrom(const String& sub, const String& text, int from = 1)
{
    if (sub.isEmpty()) return 0;
    // indexOf gives -1 when absent, so adding 1 yields 0; e.g. "b" in "abc" is found at index 1
    // and reported as 2.
    return int(text.indexOf(sub, from - 1)) + 1;
}

// Each CR becomes `mark` and each LF goes, so a CR LF pair turns into one mark.
String MarkCRDropLF(const String& text, const String& mark)
{
    String out;
    out.reserve(text.size());
    for (QChar c : text) {
        // e.g. "a\r\nb" with mark "~" gives "a~b"; a lone LF vanishes and a lone CR still becomes
        // the mark.
        if (c == CR) out += mark;
        else if (c != LF) out += c;
    }
    return out;
}

// A copy of `text` with every `from` put as `to`.
template <class From, class To>
String Replaced(String text, const From& from, const To& to)
{
    // text is taken by value, so replace changes only this copy.
    return text.replace(from, to);
}

// Only '0' to '9', whereas IsDigitChar accepts any Unicode decimal digit.
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a whole text as an integer the platform's way (sign, decimal or hex).
bool ReadInt(const String& text, int& value) { return TryStrToInt(text, value); }

// Reads with '.' as decimal and ',' as thousand separator whatever the region, so callers map
// regional separators first, as CleanFilterNumber does.
bool ReadNumber(const String& text, double& value)
{
    static const TFormatSettings dot = [] {
        TFormatSettings s;
        s.DecimalSeparator = u'.';
        s.ThousandSeparator = u',';
        return s;
    }();
    return TryStrToFloat(text, value, dot);
}

}  // namespace

// ---- Strings ----------------------------------------------------------------

int PosOut(const String& sub, const String& text, int& pos)
{
    // pos and the result are equal: 0 when sub is absent or empty.
    pos = PosFrom(sub, text);
    return pos;
}

// Only text is upper-cased, so sub must already be upper case to match letters; e.g. "AB" in "xab"
// gives 2.
int PosInUpper(const String& sub, const String& text) { return PosFrom(sub, UpperCase(text)); }

int CharPos(QChar c, const String& text) { return int(text.indexOf(c)) + 1; }

int CharPosOut(QChar c, const String& text, int& pos)
{
    const int p = CharPos(c, text);
    // When c is absent, pos keeps its old value, unlike PosOut, which sets it to 0.
    if (p > 0) pos = p;
    return p;
}

int WidePos(const String& sub, const String& text) { return PosFrom(sub, text); }

void SplitAtDelimiter(String& text, const String& delimiter, String& part)
{
    const int p = PosFrom(delimiter, text);
    // Delimiter absent: part is cleared and text stays whole.
    if (p == 0) {
        part.clear();
        return;
    }
    // text keeps what follows the delimiter's first character; e.g. "a,b" with "," gives part "a"
    // and text "b".
    part = text.left(p - 1);
    text = text.mid(p);
}

String ConcatStrings(const TStringList& list)
{
    String out;
    // Items are joined with no separator.
    for (int i = 0; i < list.Count(); ++i) out += list[i];
    return out;
}

void FillWithChar(String& text, QChar c) { text.fill(c); }

String EscapeQuoteChars(const String& text)
{
    // Each '"' is doubled, so a"b becomes a""b.
    return Replaced(text, Quote, QStringLiteral("\"\""));
}

String UndoubleChar(QChar c, const String& text)
{
    if (!text.contains(c)) return text;
    String out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // Each pair of c collapses to one; an odd run keeps its last one: "a''''b" gives "a''b",
        // and "'''" gives "''".
        if (text[i] == c && i + 1 < text.size() && text[i + 1] == c) ++i;
    }
    return out;
}

int FindUnpairedChar(QChar c, const String& text, int& pos)
{
    pos = 0;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (text[i] != c) {
            ++i;
            continue;
        }
        // A whole run of c is taken at once, so the pairs within it cancel.
        int run = 0;
        while (i < n && text[i] == c) {
            ++run;
            ++i;
        }
        // A run that reaches the end yields pos = length whatever its parity; e.g. "a\"\"" gives
        // 3.
        if (i == n) {
            pos = n;
            break;
        }
        // e.g. in "a\"b" the run ends at i = 2. A text whose runs are all even and end before its
        // end gives 0.
        if (run % 2 == 1) {
            pos = i;   // 1-based position of the run's last character
            break;
        }
    }
    return pos;
}

int CountUnpairedChars(QChar c, const String& text)
{
    String rest = text;
    int count = 0;
    int p = 0;
    while (FindUnpairedChar(c, rest, p) > 0) {
        ++count;
        // Cutting after each hit shrinks rest, so the loop ends; e.g. "\"a\"b" finds 1, then 2 in
        // "a\"b", then none: count 2.
        rest = rest.mid(p);
    }
    return count;
}

int CountChar(QChar c, const String& text) { return int(text.count(c)); }

QChar FindOperatorOutsideQuotes(const String& chars, const String& text, int& pos)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == Quote) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && chars.contains(c)) {
            pos = int(i) + 1;
            return c;
        }
    }
    // Not found: pos is -1, unlike the 0 of the Pos functions, and the result is a null character.
    pos = -1;
    return QChar(0);
}

String StripSpacesOutsideQuotes(const String& text)
{
    String out;
    out.reserve(text.size());
    bool inQuotes = false;
    for (QChar c : text) {
        // The quote toggles before the space test and is itself kept: `a "b c" d` becomes `a"b
        // c"d`.
        if (c == Quote) inQuotes = !inQuotes;
        if (c == u' ' && !inQuotes) continue;
        out += c;
    }
    return out;
}

int MatchingParenPos(const String& text)
{
    int open = 0;
    int close = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++open;
        } else if (text[i] == u')') {
            ++close;
            // Counting starts at the first character; e.g. "(a(b))c" returns 6, and text whose
            // parentheses never balance gives 0.
            if (open == close) return int(i) + 1;
        }
    }
    return 0;
}

String ToMixedCase(const String& text)
{
    // Each separator starts a new word: "o'neil-smith" becomes "O'Neil-Smith".
    auto isSeparator = [](QChar c) { return c == u' ' || c == u'\'' || c == u',' || c == u'-' || c == u'.'; };
    String out = text;
    bool wordStart = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (isSeparator(c)) {
            wordStart = true;
            continue;
        }
        if (c.isLetter()) {
            out[i] = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        } else {
            // A digit or other mark ends the word start without being changed, so "3rd" stays
            // "3rd".
            wordStart = false;
        }
    }
    auto upperAt = [&out](qsizetype i) {
        if (i >= 0 && i < out.size()) out[i] = out[i].toUpper();
    };
    // e.g. "mcdonald" is first made "Mcdonald", then upperAt(2) gives "McDonald"; only the first "
    // Mc" after a space is treated likewise.
    if (out.startsWith(QStringLiteral("Mc"))) upperAt(2);
    if (const qsizetype mc = out.indexOf(QStringLiteral(" Mc")); mc >= 0) upperAt(mc + 3);
    // A closing Roman numeral II or III stays in capitals.
    const qsizetype n = out.size();
    // Only the last three positions are checked. For "Henry Iii", k = 7 sees " I" and k = 8 sees "
    // II", giving "Henry III".
    for (qsizetype k = qMax<qsizetype>(0, n - 3); k < n; ++k) {
        if (k >= 2 && out.mid(k - 2, 2) == QStringLiteral(" I")) upperAt(k);
        else if (k >= 3 && out.mid(k - 3, 3) == QStringLiteral(" II")) upperAt(k);
    }
    return out;
}

// ---- Line breaks and cell-text encodings -----------------------------------

String CRToBreakTags(const String& text)
{
    // Only CR is replaced, so "a\r\nb" becomes "a<br>\nb".
    if (!text.contains(CR)) return text;
    return Replaced(text, CR, QStringLiteral("<br>"));
}

String EscapedNewlineToCR(const String& text)
{
    // The two characters backslash and n become one CR; CRToEscapedNewline goes back, turning a CR
    // LF pair into one \n.
    return Replaced(text, QStringLiteral("\\n"), String(CR));
}

String CRToEscapedNewline(const String& text)
{
    return MarkCRDropLF(text, QStringLiteral("\\n"));
}

String CRLFToVTQuoted(const String& text)
{
    // Lone CR or LF and inner quotes are left as they are.
    return Quote + Replaced(text, QStringLiteral("\r\n"), String(VT)) + Quote;
}

String VTToCRLF(const String& text)
{
    if (!text.contains(VT)) return text;
    return Replaced(text, VT, QStringLiteral("\r\n"));
}

String StripCRBeforeLF(const String& text)
{
    // A lone CR stays.
    return Replaced(text, QStringLiteral("\r\n"), String(LF));
}

String StripCR(const String& text)
{
    String out = text;
    return out.remove(CR);
}

String CRToLF(const String& text)
{
    // A CR LF pair becomes two LFs.
    return Replaced(text, CR, LF);
}

String CRToTilde(const String& text)
{
    return MarkCRDropLF(text, QStringLiteral("~"));
}

String TildeToCRLF(const String& text)
{
    String out = text;
    out.replace(u'~', QStringLiteral("\r\n"));
    // A text that was only "^" comes back empty. The check runs after the replacement, so "~"
    // still becomes CR LF.
    if (out == QStringLiteral("^")) out.clear();
    return out;
}

// Only texts with a CR are encoded: CR becomes code 9, LF code 8 and code 0 code 1; e.g. "a\r\nb"
// becomes a, 9, 8, b.
String EncodeLineBreaks(const String& text)
{
    if (!text.contains(CR)) return text;
    String out = text;
    for (QChar& c : out) {
        if (c == CR) c = QChar(9);
        else if (c == LF) c = QChar(8);
        else if (c == QChar(0)) c = QChar(1);
    }
    return out;
}

String DecodeLineBreaks(const String& text, bool keepAll)
{
    String out = text;
    // Decoding runs only when a code 8 is present, that is, when the encoded text had an LF.
    if (out.contains(QChar(8))) {
        for (QChar& c : out) {
            if (c == QChar(9)) c = CR;
            else if (c == QChar(8)) c = LF;
            else if (c == QChar(1)) c = QChar(0);
        }
    }
    if (keepAll) return out;
    // Without keepAll only the text before the first CR is returned.
    return FirstLineOf(out, false);
}

String FirstLineOf(String& text, bool keepRest)
{
    const qsizetype p = text.indexOf(CR);
    if (p < 0) {
        String line = text;
        text.clear();
        return line;
    }
    String line = text.left(p);
    qsizetype cut = p + 1;
    // An LF right after the CR goes with it; e.g. "a\r\nb" with keepRest returns "a" and leaves
    // "b".
    if (cut < text.size() && text[cut] == LF) ++cut;
    if (keepRest) text.remove(0, cut);
    else text.clear();
    return line;
}

// A trailing CR counts a line: "a\rb\r" gives 3.
int LineCountOf(const String& text, bool multiLine) { return multiLine ? 1 + int(text.count(CR)) : 1; }

// ASCII stays; each unit from 128 up is replaced by what Oem850Byte gives for its code.
void TextToOem(String& text)
{
    for (QChar& c : text)
        if (c.unicode() >= 128) c = QChar(char16_t(Oem850Byte(c.unicode())));
}

// Only units 128 to 255 are mapped back; higher units stay.
void OemToText(String& text)
{
    for (QChar& c : text)
        if (c.unicode() >= 128 && c.unicode() < 256) c = QChar(Oem850Char(static_cast<unsigned char>(c.unicode())));
}

// The prefix "|\" then two units per character, the high byte first; output length is 2 + 2 ×
// input length.
String EncodeUnicodeCellText(const String& text)
{
    String out = QStringLiteral("|\\");
    out.reserve(2 + text.size() * 2);
    for (QChar c : text) {
        // e.g. 'A' (0x41) is written as the units 0x00 and 0x41.
        out += QChar(char16_t(c.unicode() >> 8));
        out += QChar(char16_t(c.unicode() & 0xFF));
    }
    return out;
}

String DecodeUnicodeCellText(const String& text)
{
    // Text without the prefix is returned unchanged.
    if (!text.startsWith(QStringLiteral("|\\"))) return text;
    String out;
    out.reserve((text.size() - 2) / 2);
    // Pairs are read from index 2; a trailing odd unit is dropped, so a text of size 5 yields one
    // character.
    for (qsizetype i = 2; i + 1 < text.size(); i += 2)
        out += QChar(char16_t((text[i].unicode() * 256 + text[i + 1].unicode()) & 0xFFFF));
    return out;
}

// e.g. components 255, 128, 0 give "FF8000": red, green and blue, two hex digits each.
String ColorToHexText(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return IntToHex(GetRValue(rgb), 2) + IntToHex(GetGValue(rgb), 2) + IntToHex(GetBValue(rgb), 2);
}

String MakeClipboardHTML(const String& fragment)
{
    static const String doctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    static const String head = QStringLiteral(
        "<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\"></head>"
        "<body><!--StartFragment-->");
    static const String tail = QStringLiteral("<!--EndFragment--></body></html>");
    // 97 is the length of the header built below with 8-digit numbers: 13 for "Version:1.0\r\n",
    // 20 for StartHTML, 18 for EndHTML, 24 for StartFragment, 22 for EndFragment.
    const qsizetype headerLength = 97;
    // Offsets count UTF-16 characters of the returned string; fragmentStart lies just after
    // "<!--StartFragment-->".
    const qsizetype fragmentStart = headerLength + doctype.size() + head.size();
    const qsizetype fragmentEnd = fragmentStart + fragment.size();
    // Zero-padded to 8 digits so the header keeps its 97 characters; e.g. 97 gives "00000097".
    auto number = [](qsizetype n) { return QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')); };
    return QStringLiteral("Version:1.0\r\n") + QStringLiteral("StartHTML:") + number(headerLength)
        + QStringLiteral("\r\n") + QStringLiteral("EndHTML:") + number(fragmentEnd + tail.size())
        + QStringLiteral("\r\n") + QStringLiteral("StartFragment:") + number(fragmentStart) + QStringLiteral("\r\n")
        + QStringLiteral("EndFragment:") + number(fragmentEnd) + QStringLiteral("\r\n") + doctype + head + fragment
        + tail;
}

QByteArray MakeClipboardHTMLBytes(const String& fragment)
{
    static const QByteArray doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
    static const QByteArray head = "<html><head><META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></head>"
                                   "<body><!--StartFragment-->";
    static const QByteArray tail = "<!--EndFragment--></body></html>";
    // Offsets here count UTF-8 bytes, so a non-ASCII character moves EndFragment by more than one;
    // e.g. "é" adds 2.
    const QByteArray body = fragment.toUtf8();
    const qsizetype headerLength = 97;
    const qsizetype fragmentStart = headerLength + doctype.size() + head.size();
    const qsizetype fragmentEnd = fragmentStart + body.size();
    auto number = [](qsizetype n) { return QByteArray::number(n).rightJustified(8, '0'); };
    return "Version:1.0\r\nStartHTML:" + number(headerLength) + "\r\nEndHTML:" + number(fragmentEnd + tail.size())
        + "\r\nStartFragment:" + number(fragmentStart) + "\r\nEndFragment:" + number(fragmentEnd) + "\r\n" + doctype
        + head + body + tail;
}

// ---- Numbers ------------------------------------------------------------------

bool IsDigitChar(QChar c) { return c.isDigit(); }

bool IsDigitOrMinus(QChar c) { return IsDigitChar(c) || c == u'-'; }

// The regional separators and e or E count, but no sign; IsNumberOrSignChar adds + and -.
bool IsNumberChar(QChar c)
{
    const TFormatSettings& fs = FormatSettings();
    return IsDigitChar(c) || c == fs.ThousandSeparator || c == fs.DecimalSeparator || c == u'e' || c == u'E';
}

// A fixed '.' instead of the regional separator, plus both signs; CleanNumericText applies it
// after mapping the regional separator to '.'.
bool IsFloatChar(QChar c)
{
    return IsDigitChar(c) || c == u'-' || c == u'.' || c == u'e' || c == u'E' || c == u'+';
}

bool IsNumberOrSignChar(QChar c) { return IsNumberChar(c) || c == u'+' || c == u'-'; }

// Checks run in this order: integer, exponent, decimal, with the regional separators. With "."
// decimal and "," thousands, "-12" is an integer, "1.5e-3" an exponent, "1,234.5" a decimal and
// "1,23,456" not a number.
int NumberTextType(const String& text)
{
    if (text.isEmpty()) return ntNotNumber;
    const TFormatSettings& fs = FormatSettings();
    const QChar dec = fs.DecimalSeparator;
    const QChar thou = fs.ThousandSeparator;

    int minus = 0, decimals = 0, exps = 0, thousands = 0;
    bool minusInside = false;     // a "-" anywhere but first
    bool onlyDigitsMinus = true;
    bool exponentChars = true;    // digits, decimal separator, + - E e
    bool decimalChars = true;     // digits, separators, leading -
    bool thousandsSpaced = true;
    // Starting at -4 lets the first thousand separator pass wherever it stands; each later one
    // needs i - lastThousand >= 4.
    int lastThousand = -4;
    for (int i = 0; i < int(text.size()); ++i) {
        const QChar c = text[i];
        const bool digit = IsAsciiDigit(c);
        if (c == u'-') {
            ++minus;
            if (i > 0) minusInside = true;
        }
        if (c == u'e' || c == u'E') ++exps;
        if (!digit && c != u'-') onlyDigitsMinus = false;
        if (!digit && c != dec && c != u'+' && c != u'-' && c != u'e' && c != u'E') exponentChars = false;
        if (c == dec) {
            ++decimals;
        } else if (c == thou) {
            ++thousands;
            if (i - lastThousand < 4) thousandsSpaced = false;
            lastThousand = i;
        } else if (!digit && c != u'-') {
            decimalChars = false;
        }
    }
    // Two decimal separators reject the text before any other test.
    if (decimals > 1) return ntNotNumber;
    if (onlyDigitsMinus && !minusInside) return ntInteger;
    const QChar last = text.back();
    const bool lastOk = last != u'+' && last != u'-' && last != u'e' && last != u'E';
    const QChar first = text.front();
    // Exactly one e or E, neither first nor followed only by a sign at the end, with no thousand
    // separator. '+' is allowed only in this form, so "+5" ends as not a number.
    if (exponentChars && exps == 1 && first != u'e' && first != u'E' && lastOk && thousands == 0)
        return minus > 2 ? ntNotNumber : ntExponent;
    // No e, no '-' past the first character, only digits and separators, thousand separators
    // spaced and at most one '-'.
    if (exps == 0 && !minusInside && decimalChars && thousandsSpaced && minus <= 1) return ntDecimal;
    return ntNotNumber;
}

// e.g. "(1.234,5 €)" with ',' decimal and '.' thousands: the parentheses mark it negative, '(' is
// stripped, the thousand separator dropped, ',' becomes '.', and the space stops the copy, giving
// "-1234.5".
String CleanNumericText(const String& text)
{
    String t = text;
    while (t.startsWith(u' ')) t.remove(0, 1);
    while (t.endsWith(u' ')) t.chop(1);
    if (t.isEmpty()) return {};
    bool negative = t.startsWith(u'(') && t.endsWith(u')');
    // Leading characters that are not number characters are stripped, a '-' among them marking the
    // value negative; the last character is never stripped.
    while (t.size() >= 2 && !IsNumberChar(t[0])) {
        if (t[0] == u'-') negative = true;
        t.remove(0, 1);
    }
    const TFormatSettings& fs = FormatSettings();
    String out;
    for (QChar c : t) {
        if (c == fs.ThousandSeparator) continue;
        if (c == fs.DecimalSeparator) out += u'.';
        else if (IsFloatChar(c)) out += c;
        else break;
    }
    return negative ? u'-' + out : out;
}

// Unlike CleanNumericText, every other character is kept, so "1.234,5" with ',' decimal gives
// "1234.5" and any text passes through for ReadNumber to judge.
String CleanFilterNumber(const String& text)
{
    const TFormatSettings& fs = FormatSettings();
    String out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == fs.ThousandSeparator) continue;
        out += c == fs.DecimalSeparator ? QChar(u'.') : c;
    }
    return out;
}

int ClampToLimits(int value, int minimum, int maximum)
{
    // Equal limits turn clamping off.
    if (minimum == maximum) return value;
    // A limit of 0 or below is not applied: (150, 0, 100) gives 100, while (-5, 0, 100) stays -5.
    if (maximum > 0 && value > maximum) return maximum;
    if (minimum > 0 && value < minimum) return minimum;
    return value;
}

int MaxOf(int a, int b) { return a > b ? a : b; }

int MinOf(int a, int b) { return a < b ? a : b; }

// ---- Dates ----------------------------------------------------------------------

namespace {

// Three fields of a date joined by "/", "." or "-"; false when they are not there or not numbers.
bool SplitDateFields(const String& text, int& first, int& second, int& year)
{
    // '/' takes precedence over '.', and '.' over '-'; e.g. "1.2/3" splits on '/', finds no second
    // '/' and fails.
    QChar sep = u'-';
    if (text.contains(u'/')) sep = u'/';
    else if (text.contains(u'.')) sep = u'.';
    const qsizetype p1 = text.indexOf(sep);
    if (p1 < 0) return false;
    const qsizetype p2 = text.indexOf(sep, p1 + 1);
    if (p2 < 0) return false;
    return ReadInt(text.left(p1), first) && ReadInt(text.mid(p1 + 1, p2 - p1 - 1), second)
        && ReadInt(text.mid(p2 + 1), year);
}

// Two-digit years fall into 2000-2025 and 1926-1999; longer years stay as written,
// so that four-digit years keep their order among themselves.
int ExpandSortYear(int year)
{
    if (year >= 0 && year < 26) return year + 2000;
    if (year >= 0 && year < 100) return year + 1900;
    return year;
}

}  // namespace

TDateTime ParseDateMonthFirst(const String& text)
{
    int month = 0, day = 0, year = 0;
    // 0 when the fields can't be split or read as integers.
    if (!SplitDateFields(text, month, day, year)) return 0;
    return EncodeDate(ExpandSortYear(year), month, day);
}

TDateTime ParseDateDayFirst(const String& text)
{
    int month = 0, day = 0, year = 0;
    if (!SplitDateFields(text, day, month, year)) return 0;
    return EncodeDate(ExpandSortYear(year), month, day);
}

bool LooksLikeDate(const String& text)
{
    const QChar sep = FormatSettings().DateSeparator;
    const qsizetype p1 = text.indexOf(sep);
    // A separator absent or at index 0 fails: the first field may not be empty.
    if (p1 < 1) return false;
    const qsizetype p2 = text.indexOf(sep, p1 + 1);
    // Only the shape is checked: "1/2/" passes with an empty third field, and no field has to be a
    // number.
    return p2 > p1 + 1;
}

TDateTime IncDateBy(int years, int months, int days, TDateTime date, double fallbackDays)
{
    // Days alone are added as days.
    if (years == 0 && months == 0 && days != 0) return date + days;
    // Both of years and months, neither of them, or days with either: all add fallbackDays
    // instead; e.g. (0, 0, 0) adds fallbackDays.
    if ((years != 0) == (months != 0) || days != 0) return date + fallbackDays;
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    // The month and day are kept as they stand.
    if (years != 0) return EncodeDate(y + years, m, d);
    // Month 0 is December of the year before, 13 January of the next, and so on.
    const int total = y * 12 + (m - 1) + months;
    // Floor division for totals below zero, where plain '/' would round toward zero.
    const int newYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
    // e.g. 15 Nov 2024 plus 3 months: total = 2024 × 12 + 10 + 3 = 24301, newYear 2025, newMonth
    // 24301 - 24300 + 1 = 2, so 15 Feb 2025.
    const int newMonth = total - newYear * 12 + 1;
    return EncodeDate(newYear, newMonth, d);
}

bool ParseDateTimeByFormat(const String& text, TDateTime& value)
{
    const TFormatSettings& fs = FormatSettings();
    const String format = fs.ShortDateFormat.toUpper();
    const qsizetype dPos = format.indexOf(u'D'), mPos = format.indexOf(u'M'), yPos = format.indexOf(u'Y');
    // A short date format lacking any of D, M or Y can't be read.
    if (dPos < 0 || mPos < 0 || yPos < 0) return false;

    const QChar sep = fs.DateSeparator;
    const qsizetype p1 = text.indexOf(sep);
    if (p1 < 0) return false;
    const qsizetype p2 = text.indexOf(sep, p1 + 1);
    if (p2 < 0) return false;
    // The third field is trimmed; whatever follows its first space is read as the time.
    String rest = Trim(text.mid(p2 + 1));
    String timeText;
    if (const qsizetype space = rest.indexOf(u' '); space >= 0) {
        timeText = rest.mid(space);
        rest = rest.left(space);
    }
    int f[3] = {0, 0, 0};
    if (!ReadInt(text.left(p1), f[0]) || !ReadInt(text.mid(p1 + 1, p2 - p1 - 1), f[1]) || !ReadInt(rest, f[2]))
        return false;
    // The fields stand in the order of the first D, M and Y of the format.
    auto rank = [&](qsizetype pos) { return int(pos > dPos) + int(pos > mPos) + int(pos > yPos); };
    // rank counts how many of the first D, M and Y lie before pos. For "dd/MM/yyyy" (D 0, M 3, Y
    // 6) the day is f[0], the month f[1] and the year f[2]; for "yyyy-MM-dd" the year is f[0].
    const int day = f[rank(dPos)], month = f[rank(mPos)], year = f[rank(yPos)];
    // TryEncodeDate then rejects what it can't encode.
    if (day > 31 || month > 12) return false;
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) return false;

    timeText = Trim(timeText);
    if (timeText.isEmpty()) {
        value = date;
        return true;
    }
    const QChar tsep = fs.TimeSeparator;
    const qsizetype t1 = timeText.indexOf(tsep);
    // A time part without the time separator leaves value set to the date but returns false.
    if (t1 < 0) {
        value = date;
        return false;
    }
    int hour = 0, minute = 0, second = 0;
    if (!ReadInt(timeText.left(t1), hour) || hour > 23) return false;
    const qsizetype t2 = timeText.indexOf(tsep, t1 + 1);
    if (t2 < 0) {
        if (!ReadInt(timeText.mid(t1 + 1), minute)) return false;
    } else if (!ReadInt(timeText.mid(t1 + 1, t2 - t1 - 1), minute) || !ReadInt(timeText.mid(t2 + 1), second)) {
        return false;
    }
    if (minute < 0 || minute > 59 || second < 0 || second > 60) return false;
    // Second 60 is the start of the next minute; at 23:59:60 that is the next day's midnight.
    constexpr int SecondsPerDay = 24 * 60 * 60;
    // e.g. 23:59:60 gives 86400 seconds, which becomes 0 on the next day; 12:00:00 gives 43200, a
    // day fraction of 0.5.
    int seconds = (hour * 60 + minute) * 60 + second;
    if (seconds >= SecondsPerDay) {
        date += 1;
        seconds -= SecondsPerDay;
    }
    value = ComposeDateTime(date, double(seconds) / SecondsPerDay);
    return true;
}

// ---- Cell text kinds, links and references ---------------------------------

int CellTextKind(const String& text, bool detectHTML)
{
    // Read in place: the filter and the sort ask this of every row.
    const String& t = text;
    // The encoded prefix is tested before '=', so an encoded text is a formula only by the test
    // below.
    if (t.startsWith(QStringLiteral("|\\"))) {
        // Index 3 holds the first character's low byte and index 4 the second's high byte: encoded
        // "=A" reads |, \, 0, '=', 0, 'A'.
        if (t.size() > 4 && t[3] == u'=' && t[4] == QChar(0)) return ctFormula;
        return ctUnicode;
    }
    if (t.startsWith(QStringLiteral("{\\"))) return ctRichText;
    if (t.startsWith(u'=')) return ctFormula;
    // Only upper-case opening tags are looked for; "<b>x</b>" is still found by its "</".
    if (detectHTML
        && (t.contains(QStringLiteral("</")) || t.contains(QStringLiteral("<B")) || t.contains(QStringLiteral("<I"))
            || t.contains(QStringLiteral("<C"))))
        return ctHTML;
    return ctPlain;
}

bool IsURLText(const String& text)
{
    // Either mark anywhere in the text is enough.
    return text.contains(QStringLiteral("://")) || text.contains(QStringLiteral("mailto:"));
}

void StripURLScheme(String& text)
{
    if (const qsizetype p = text.indexOf(QStringLiteral("://")); p >= 0) {
        text.remove(0, p + 3);
    } else if (const qsizetype m = text.indexOf(QStringLiteral("mailto:")); m >= 0) {
        text.remove(0, m + 7);
    }
}

bool AutoLinkURL(const String& text, const String& upperScheme, String& out)
{
    // upperScheme must be upper case, since it is looked for in the upper-cased text.
    if (upperScheme.isEmpty() || !text.toUpper().contains(upperScheme)) return false;
    String escaped = text;
    escaped.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // Searched again in the escaped text, where positions can differ; only the first occurrence
    // becomes a link.
    const qsizetype start = escaped.indexOf(upperScheme, 0, Qt::CaseInsensitive);
    if (start < 0) return false;
    auto inLink = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || String(QStringLiteral("%()-./:@\\_{}")).contains(c);
    };
    qsizetype end = start;
    while (end < escaped.size() && inLink(escaped[end])) ++end;
    const String link = escaped.mid(start, end - start);
    out = escaped.left(start) + QStringLiteral("<a href=\"") + link + QStringLiteral("\">") + link
        + QStringLiteral("</a>") + escaped.mid(end);
    return true;
}

bool ParseRCCellRef(const String& text, TPoint& cell)
{
    const String t = text.toUpper();
    // At least four characters, so "R1C1" is the shortest read; case doesn't matter.
    if (t.size() <= 3 || !t.startsWith(u'R')) return false;
    const qsizetype c = t.indexOf(u'C');
    if (c < 0) return false;
    int row = 0, col = 0;
    if (!ReadInt(t.mid(1, c - 1), row) || !ReadInt(t.mid(c + 1), col)) return false;
    // x takes the column and y the row: "r12c3" gives (3, 12).
    cell = {col, row};
    return true;
}

// ---- Filter expressions --------------------------------------------------------

namespace {

// Deeper groups than this are taken as no match rather than risking the stack.
constexpr int MaxFilterDepth = 200;
// Bounds longer than this are cut; texts compare on as many characters at most.
constexpr int MaxBoundLength = 255;

// The operand of a comparison starting at `from`: up to the first space, "&",
// "|" or "^" outside quotes, a leading and a trailing quote dropped, and at
// most 255 characters of it. "^" ends it too, so that a quoted ">10^<5"
// compares with 10, not with "10^<5".
String ComparisonOperand(const String& condition, qsizetype from)
{
    while (from < condition.size() && condition[from] == u' ') ++from;
    qsizetype end = from;
    bool inQuotes = false;
    for (; end < condition.size(); ++end) {
        const QChar c = condition[end];
        if (c == Quote) inQuotes = !inQuotes;
        else if (!inQuotes && (c == u' ' || c == u'&' || c == u'|' || c == u'^')) break;
    }
    String operand = condition.mid(from, end - from);
    // Only an outer quote at each end is dropped; quotes inside stay.
    if (operand.startsWith(Quote)) operand.remove(0, 1);
    if (operand.endsWith(Quote)) operand.chop(1);
    operand.truncate(MaxBoundLength);
    return operand;
}

// Numbers as numbers, else dates as dates, else texts by code (255 characters at most).
int CompareFilterValues(const String& value, const String& operand)
{
    double a = 0, b = 0;
    TDateTime da = 0, db = 0;
    const bool aDate = ParseDateTimeByFormat(value, da);
    const bool bDate = ParseDateTimeByFormat(operand, db);
    // Numbers win only when both sides read as numbers and neither reads as a date; e.g. "9"
    // against "10" gives 9 < 10, where as text "9" would sort after "10".
    if (ReadNumber(CleanFilterNumber(value), a) && ReadNumber(CleanFilterNumber(operand), b) && !aDate && !bDate)
        return a < b ? -1 : (a > b ? 1 : 0);
    if (aDate && bDate) return da < db ? -1 : (da > db ? 1 : 0);
    // The value is cut to 255 characters to match the cut operand. No case folding here:
    // MatchFilterCondition has already upper-cased both sides when case is ignored.
    const int c = QStringView(value).left(MaxBoundLength).compare(QStringView(operand), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool ComparisonHolds(const String& condition, QChar op, const String& value)
{
    // Only the first op character counts; e.g. ">=5" with value "7": p 0, orEqual, operand "5", 7
    // > 5 holds.
    const qsizetype p = condition.indexOf(op);
    if (p < 0) return false;
    const bool orEqual = p + 1 < condition.size() && condition[p + 1] == u'=';
    const String operand = ComparisonOperand(condition, p + 1 + (orEqual ? 1 : 0));
    const int c = CompareFilterValues(value, operand);
    if (op == u'>') return orEqual ? c >= 0 : c > 0;
    return orEqual ? c <= 0 : c < 0;
}

// Position (1-based) of the ")" closing the "(" the text starts with; 0 when none.
qsizetype ClosingParen(QStringView text)
{
    qsizetype open = 0, close = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'(') ++open;
        else if (text[i] == u')' && ++close == open) return i + 1;
    }
    return 0;
}

// The first operator character outside quotes (0-based), -1 when none.
qsizetype OperatorOutsideQuotes(QStringView text)
{
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == Quote) inQuotes = !inQuotes;
        else if (!inQuotes && (c == u'(' || c == u'&' || c == u'|' || c == u';' || c == u'^')) return i;
    }
    return -1;
}

// Groups are read in place (views, no copies), so deep nesting costs one scan per level.
bool MatchExpression(QStringView expression, const String& value, bool caseSensitive, int depth)
{
    // Past the depth limit the group counts as false.
    if (depth > MaxFilterDepth) return false;
    // A leading '=' is dropped at every level of nesting.
    if (expression.startsWith(u'=')) expression = expression.mid(1);

    bool result = false;
    bool first = true;
    QChar previousOp = QChar(0);
    bool more = true;
    while (more) {
        bool operand = false;
        QChar op = QChar(0);
        if (expression.startsWith(u'(')) {
            qsizetype close = ClosingParen(expression);
            if (close == 0) close = expression.size() + 1;   // an unclosed group runs to the end
            // e.g. "(a|b)&c": close is 5, the group read is "a|b", and "&c" remains.
            operand = MatchExpression(expression.mid(1, close - 2), value, caseSensitive, depth + 1);
            // qMin keeps an unclosed group, whose close lies past the end, from reading beyond the
            // text.
            expression = expression.mid(qMin(close, expression.size()));
            op = u'(';
            more = !expression.isEmpty();
        } else {
            const qsizetype pos = OperatorOutsideQuotes(expression);
            QStringView condition = expression;
            // No operator left: the rest is the last condition.
            if (pos < 0) {
                expression = {};
                more = false;
            } else {
                op = expression[pos];
                condition = expression.left(pos);
                expression = expression.mid(pos + 1);
            }
            operand = MatchFilterCondition(condition.toString(), value, caseSensitive);
        }
        // No precedence: each operand joins the result so far by the operator before it, so
        // "a|b&c" is read as (a|b)&c.
        if (first) {
            result = operand;
            first = false;
        } else if (previousOp == u'&') {
            result = result && operand;
        } else if (previousOp == u'|' || previousOp == u';' || previousOp == u'^') {
            result = result || operand;
        }
        // A group's op is '(', which joins by neither rule: after "(a)&b" the text "&b" gives an
        // empty condition that is evaluated but not combined, and b then joins by '&'.
        previousOp = op;
    }
    return result;
}

}  // namespace

namespace {

// A pattern without its quotes and "!"s, and whether a "!" inverts it.
String PreparedPattern(const String& pattern, bool& invert)
{
    invert = false;
    String p;
    p.reserve(pattern.size());
    for (QChar c : pattern) {
        // Every quote is dropped, not only the outer ones, and any number of '!' inverts once:
        // `!"*x*"` gives *x*, inverted.
        if (c == u'!') invert = true;
        else if (c != Quote) p += c;
    }
    return p;
}

// Greedy matching with one remembered star: each star restarts the search,
// so the work stays within pattern length times value length. At(i) gives
// the value's character i as the pattern sees it.
template <class At>
bool MatchPrepared(QStringView p, bool invert, qsizetype n, At&& at)
{
    const qsizetype m = p.size();
    qsizetype vi = 0, pi = 0, starP = -1, starV = 0;
    while (vi < n) {
        // '?' takes any one character; any other pattern character must equal the value's
        // character exactly.
        if (pi < m && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] == at(vi)))) {
            ++vi;
            ++pi;
        } else if (pi < m && p[pi] == u'*') {
            starP = pi++;
            starV = vi;
        } else if (starP >= 0) {
            // The last star takes one more value character and matching resumes after it.
            pi = starP + 1;
            vi = ++starV;
        } else {
            // A mismatch with no star to fall back on fails; invert turns the result round.
            return invert;
        }
    }
    while (pi < m && p[pi] == u'*') ++pi;
    // Only stars may be left: "a*c" against "abbc" ends with pi = 3 = m. An empty pattern matches
    // only an empty value.
    return (pi == m) != invert;
}

// The text of a pattern "*text*" with no other wildcard, a search for the
// text as it stands; null otherwise. Only plain ASCII texts: upper-casing a
// plain ASCII value then changes it only where such a text could match, and
// only from a to z.
QStringView ContainsText(const String& pattern)
{
    const qsizetype m = pattern.size();
    if (m < 3 || pattern[0] != u'*' || pattern[m - 1] != u'*') return {};
    const QStringView inner = QStringView(pattern).mid(1, m - 2);
    for (const QChar ch : inner)
        if (ch.unicode() >= 0x80 || ch == u'*' || ch == u'?') return {};
    return inner;
}

// No letter a to z or A to Z: no upper-casing of a value makes or unmakes a match of the text.
bool FoldlessText(QStringView text)
{
    return std::none_of(text.begin(), text.end(),
                        [](QChar ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); });
}

}  // namespace

bool MatchFilterPattern(const String& pattern, const String& value)
{
    bool invert = false;
    const String p = PreparedPattern(pattern, invert);
    // No case folding here; when case is ignored, callers pass an upper-cased pattern and value.
    return MatchPrepared(p, invert, value.size(), [&](qsizetype i) { return value[i]; });
}

// Keeps the trimmed expression without spaces outside quotes. A lone wildcard condition also gets
// its prepared pattern and the FSimple, FContains and FContainsAsIs flags, so Matches can skip the
// expression reader.
TFilterExpression::TFilterExpression(const String& Expression, bool CaseSensitive)
    : FExpression(Expression), FStripped(StripSpacesOutsideQuotes(Expression.trimmed())), FCaseSensitive(CaseSensitive)
{
    // What the expression reader would take as its only condition.
    QStringView condition = FStripped;
    if (condition.startsWith(u'=')) condition = condition.mid(1);
    // A group or any operator outside quotes returns before FSimple is set, leaving the expression
    // to the full reader.
    if (condition.startsWith(u'(') || OperatorOutsideQuotes(condition) >= 0) return;
    const String c = CaseSensitive ? condition.toString() : condition.toString().toUpper();
    // A '>' or '<' anywhere makes MatchFilterCondition try a comparison, so such conditions are
    // left to it.
    if (c.contains(u'>') || c.contains(u'<')) return;
    // The condition is upper-cased here, once, as MatchFilterCondition would do on every call;
    // PreparedPattern sets FInvert.
    FPattern = PreparedPattern(c, FInvert);
    FSimple = true;
    const QStringView inner = ContainsText(FPattern);
    FContains = !inner.isNull();
    // Without case, a text holding a letter needs the folded search below, so only case-sensitive
    // filters or letterless texts such as "*7*" search as is.
    FContainsAsIs = FContains && (CaseSensitive || FoldlessText(inner));
}

bool TFilterExpression::Matches(const String& Value) const
{
    // Every other expression goes through the full reader on the stripped text.
    if (!FSimple) return MatchExpression(FStripped, Value, FCaseSensitive, 0);
    // A filter's commonest pattern ("*7*") is a search for its text: one
    // vector search, not a wildcard walk of every character.
    const QStringView inner = FContains ? QStringView(FPattern).sliced(1, FPattern.size() - 2) : QStringView();
    // One character (the commonest, "*7*") is looked for as a character: the
    // string search would first measure and set up a needle of one.
    if (FContainsAsIs)
        return (inner.size() == 1 ? QStringView(Value).contains(inner.front()) : QStringView(Value).contains(inner)) !=
               FInvert;
    if (FCaseSensitive) return MatchPrepared(FPattern, FInvert, Value.size(), [&](qsizetype i) { return Value[i]; });
    // Upper-casing plain ASCII changes only a to z, one character for one:
    // done while matching, it needs no upper-cased copy of every value.
    const QChar* v = Value.constData();
    const qsizetype n = Value.size();
    char16_t seen = 0;
    // The OR stays below 0x80 only when every unit does: "abc" gives 0x63, while an é (0xE9) lifts
    // it above.
    for (qsizetype i = 0; i < n; ++i) seen |= v[i].unicode();
    const bool ascii = seen < 0x80;
    // Both plain ASCII: without case they compare as upper-cased.
    if (ascii && FContains) return QStringView(Value).contains(inner, Qt::CaseInsensitive) != FInvert;
    if (!ascii) {
        // A non-ASCII value is upper-cased whole, as MatchFilterCondition would do, since its
        // upper case can differ beyond a to z.
        const String upper = Value.toUpper();
        return MatchPrepared(FPattern, FInvert, upper.size(), [&](qsizetype i) { return upper[i]; });
    }
    // a to z lose 32 to become A to Z; every other ASCII unit passes unchanged.
    return MatchPrepared(FPattern, FInvert, n, [&](qsizetype i) {
        const char16_t c = v[i].unicode();
        return QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    });
}

bool MatchFilterCondition(const String& condition, const String& value, bool caseSensitive)
{
    // Without case both sides are upper-cased, so comparisons and patterns below see the same
    // letters.
    const String c = caseSensitive ? condition : condition.toUpper();
    const String v = caseSensitive ? value : value.toUpper();
    const bool lower = c.contains(u'>'), upper = c.contains(u'<');
    if (lower && upper) {
        // Both bounds in one quoted operand: "&" asks for both, "^" (or nothing) for either.
        const bool above = ComparisonHolds(c, u'>', v), below = ComparisonHolds(c, u'<', v);
        // e.g. `">5&<10"` with value 7: '>' reads operand 5 and '<' reads 10, both hold, so it
        // matches; failing here still leaves the pattern test.
        if (c.contains(u'&') ? above && below : above || below) return true;
    } else if ((lower && ComparisonHolds(c, u'>', v)) || (upper && ComparisonHolds(c, u'<', v))) {
        return true;
    }
    // A condition whose comparison fails is still tried as a wildcard pattern, where its '>' or
    // '<' must appear literally in the value.
    return MatchFilterPattern(c, v);
}

// Each call builds and analyses the expression again; a caller matching many values can keep one
// TFilterExpression instead.
bool MatchFilterExpression(const String& expression, const String& value, bool caseSensitive)
{
    // Spaces go once for the whole expression; its groups are then read in place.
    return TFilterExpression(expression, caseSensitive).Matches(value);
}

// ---- Turned text -----------------------------------------------------------
void RotatedTextOrigin(TRect& Rect, int HAlign, int VAlign, int Angle, int CH, int SW, int SH, int CW)
{
    // Angles up to 90, including any below 0, are quadrant 1, up to 180 quadrant 2, up to 270
    // quadrant 3, and above 270 quadrant 4.
    const int quadrant = Angle <= 90 ? 1 : Angle <= 180 ? 2 : Angle <= 270 ? 3 : 4;
    const int w = Rect.Right - Rect.Left;
    // How far the turned box overhangs the rectangle's height, split over both edges when centred.
    const int overhang = (SW + CH - (Rect.Bottom - Rect.Top)) / 2;
    int left = Rect.Left, top = Rect.Top;
    switch (quadrant) {
    case 1:
        // In each quadrant HAlign 1 places from Rect.Right, 2 halves a span involving the width w,
        // and any other value places from Rect.Left; VAlign 1 subtracts overhang, and 2 places
        // from Rect.Bottom.
        left = HAlign == 1 ? Rect.Right - CW - SH : HAlign == 2 ? Rect.Left + (w - SH - CW) / 2 : Rect.Left;
        top = VAlign == 1 ? Rect.Top + SW - overhang : VAlign == 2 ? Rect.Bottom - CH : Rect.Top + SW;
        break;
    case 2:
        left = HAlign == 1 ? Rect.Right - SH : HAlign == 2 ? Rect.Right - (SH + w - CW) / 2 : Rect.Left + CW;
        top = VAlign == 1 ? Rect.Top + CH + SW - overhang : VAlign == 2 ? Rect.Bottom : Rect.Top + CH + SW;
        break;
    case 3:
        left = HAlign == 1 ? Rect.Right : HAlign == 2 ? Rect.Right - (w - SH - CW) / 2 : Rect.Left + SH + CW;
        top = VAlign == 1 ? Rect.Top + CH - overhang : VAlign == 2 ? Rect.Bottom - SW : Rect.Top + CH;
        break;
    default:
        left = HAlign == 1 ? Rect.Right - CW : HAlign == 2 ? Rect.Left + (SH + w - CW) / 2 : Rect.Left + SH;
        top = VAlign == 1 ? Rect.Top - overhang : VAlign == 2 ? Rect.Bottom - CH - SW : Rect.Top;
        break;
    }
    // Only Left and Top move; Right and Bottom keep their values.
    Rect.Left = left;
    Rect.Top = top;
}

String FormatRegionalFloat(const String& format, double value)
{
    String text = Format(format, {value});
    const QChar sep = FormatSettings().DecimalSeparator;
    // Every '.' in the formatted text becomes the regional separator, including any from the
    // format's literal text; e.g. "3.50" with ',' gives "3,50".
    if (sep != u'.') text.replace(u'.', sep);
    return text;
}

// Ordering a block of rows: the cell comparison and the key engine (bands,
// tie columns, key arrays) behind every sort of the grid.

#include "grid/services/ZvGridSortKeys.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridSort.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/DateUtils.h"
#include "platform/Regional.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <optional>
#include <type_traits>

using SortKeys::TKeyList;
using SortKeys::TNumberKey;
using SortKeys::TTextKey;

// ---- Comparing rows ---------------------------------------------------------------------------------------------
namespace {

int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// An optional "-" and 1 to 15 ASCII digits: true with the value, exact in a
// double; false for anything else. Most number keys are these: inlined and
// answering in a flag, a key costs no round trip through memory for its value.
[[gnu::always_inline]] inline bool PlainInteger(const String& text, double& Value)
{
    const qsizetype n = text.size();
    const QChar* c = text.constData();
    qsizetype i = n > 0 && c[0] == u'-' ? 1 : 0;
    if (n - i < 1 || n - i > 15) return false;
    qint64 v = 0;
    for (qsizetype k = i; k < n; ++k) {
        const char16_t d = c[k].unicode();
        if (d < u'0' || d > u'9') return false;
        v = v * 10 + (d - u'0');
    }
    Value = i ? -double(v) : double(v);
    return true;
}

// A text that no number conversion reads, whatever separators it loses: its
// first character past white space is a letter that neither a separator nor
// "inf" or "nan" can be.
bool StartsAsWord(const String& text, const TFormatSettings& Format)
{
    for (const QChar c : text) {
        if (c.isSpace()) continue;
        if (!c.isLetter() || c == Format.ThousandSeparator || c == Format.DecimalSeparator) return false;
        const char16_t u = c.toUpper().unicode();
        return u != u'I' && u != u'N';
    }
    return false;
}
int SignOf(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

bool IsCheckType(TCellType t)
{
    return t == TCellType::ctCheckBox || t == TCellType::ctDataCheckBox || t == TCellType::ctVirtCheckBox ||
           t == TCellType::ctRowCheckBox;
}

bool IsNumberText(const String& text) { return !text.isEmpty() && NumberTextType(text) != ntNotNumber; }

// What ssAutomatic makes of a text when it stands first in a pair.
enum class TAutoKind : signed char { Unknown, Check, Number, DateLike, DateTimeLike, TimeLike, Text };

// The separator first at character 2 or 3, text after it, digits on both sides.
bool SeparatorAtTwoOrThree(const String& text, QChar sep)
{
    const int p = int(text.indexOf(sep));   // 0-based
    if (p != 1 && p != 2) return false;
    if (p + 1 >= text.length()) return false;
    return text[p - 1].isDigit() && text[p + 1].isDigit();
}

// The column after ACol that breaks a tie: hidden columns are out of sight,
// so they never decide the order of the rows the user sees as equal.
int NextTieColumn(const TZvStringGrid& G, int ACol)
{
    const int cols = G.AllColCount();
    int c = ACol + 1;
    while (c < cols && G.IsHiddenColumn(c)) ++c;
    return c;
}

}   // namespace

// Reads each cell a sort needs once, keeps what it has converted, and answers
// the comparisons of one sort on the grid as it stood when the sort began.
class TZvRowComparer {
public:
    TZvRowComparer(TZvStringGrid& Grid, int First, int Last) : G(Grid), FFirst(First), FCount(Last - First + 1)
    {
        FSettings = G.SortSettings();
        FFormat = FormatSettings();
    }

    int CompareCells(int ACol, int Row1, int Row2, TSortDirection Direction)
    {
        TColumn& col = Column(ACol);
        const String t1 = Text(col, ACol, Row1);
        const String t2 = Text(col, ACol, Row2);
        TSortStyle style = col.Style;
        if (style == TSortStyle::ssAutomatic) style = AutoStyle(col, ACol, Row1, t2);
        if (style == TSortStyle::ssAlphaNumeric || style == TSortStyle::ssAlphaNumericNoCase) {
            const bool nums = IsNumberText(t1) && IsNumberText(t2);
            style = nums ? TSortStyle::ssNumeric
                         : (style == TSortStyle::ssAlphaNumeric ? TSortStyle::ssAlphabetic : TSortStyle::ssAlphaNoCase);
        }
        int res = CompareByStyle(col, style, ACol, Row1, Row2, t1, t2);
        if (FSettings->IgnoreBlanks() && t1.isEmpty() != t2.isEmpty()) {
            res = t1.isEmpty() ? -1 : 1;
            if (FSettings->BlankPos() == TSortBlankPosition::blLast) res = -res;
            if (Direction == TSortDirection::sdDescending) res = -res;
        }
        return res;
    }

    int CompareRowsFull(int ACol, int Row1, int Row2)
    {
        const int cols = G.AllColCount();
        for (int c = ACol;; c = NextTieColumn(G, c)) {
            if (G.IsIgnoredColumn(c)) return 0;
            const int res = CompareCells(c, Row1, Row2, FSettings->Direction());
            if (res != 0 || !FSettings->Full() || NextTieColumn(G, c) >= cols) return res;
        }
    }

    int CompareRowsIndexed(int Row1, int Row2)
    {
        const TSortIndexList& idx = *G.SortIndexes();
        for (int i = 0; i < idx.Count(); ++i) {
            const int col = idx.SortColumns(i);
            const bool desc = !idx.SortDirections(i);
            int res = G.IsIgnoredColumn(col)
                          ? 0
                          : CompareCells(col, Row1, Row2,
                                         desc ? TSortDirection::sdDescending : TSortDirection::sdAscending);
            if (res != 0 || !FSettings->Full()) return desc ? -res : res;
        }
        return 0;
    }

    // A cell's text as the comparisons read it: a sort by keys reads each
    // once, and a stored text is read where it lies; Made holds one that had
    // to be made, and the answer is valid while Made and the grid are.
    const String& KeyText(int ACol, int ARow, String& Made)
    {
        TColumn& col = Column(ACol);
        const int s = Slot(ARow);
        if (s >= 0 && !col.TextRead.empty() && col.TextRead[std::size_t(s)]) return col.Texts[std::size_t(s)];
        if (!FSettings->SortOnVirtualCells()) return G.Store().InPlaceText(ACol, ARow);
        if (const String* shown = G.StoredDisplText(ACol, ARow)) return *shown;
        Made = G.GetCellEx(ACol, ARow);
        return Made;
    }

    // The style a row's key is made by in a column, as its own text decides
    // it; nullopt when the row cannot be keyed (check boxes, images, handlers,
    // ANSI orders). Rows whose styles agree compare by keys exactly as cell by
    // cell; rows whose automatic or alphanumeric styles differ compare cell by
    // cell, pair by pair.
    std::optional<TSortStyle> RowStyle(int ACol, int ARow, const String& Text)
    {
        TColumn& col = Column(ACol);
        TSortStyle style = col.Style;
        const TSortStyle textStyle = FSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic;
        if (style == TSortStyle::ssAutomatic) {
            // A date-like or time-like text holds its separator, so the second of any pair of its kind agrees.
            switch (AutoKindOf(col, ACol, ARow, Text)) {
            case TAutoKind::Number: style = TSortStyle::ssNumeric; break;
            case TAutoKind::DateLike: style = TSortStyle::ssDate; break;
            case TAutoKind::DateTimeLike: style = TSortStyle::ssDateTime; break;
            case TAutoKind::TimeLike: style = TSortStyle::ssTime; break;
            case TAutoKind::Text: style = textStyle; break;
            default: return std::nullopt;
            }
        }
        if (style == TSortStyle::ssAlphaNumeric || style == TSortStyle::ssAlphaNumericNoCase) {
            if (IsNumberText(Text)) style = TSortStyle::ssNumeric;
            else style = style == TSortStyle::ssAlphaNumeric ? TSortStyle::ssAlphabetic : TSortStyle::ssAlphaNoCase;
        }
        switch (style) {
        case TSortStyle::ssAlphabetic:
        case TSortStyle::ssAlphaNoCase:
        case TSortStyle::ssNumeric:
        case TSortStyle::ssFinancial:
        case TSortStyle::ssDate:
        case TSortStyle::ssDateTime:
        case TSortStyle::ssTime:
        case TSortStyle::ssShortDateEU:
        case TSortStyle::ssShortDateUS: return style;
        default: return std::nullopt;
        }
    }

    // A row's value of its text t under a style RowStyle gave: false (and 0)
    // where a number does not convert. Each row's key is converted once, so
    // nothing is kept. A whole number in a column with no prefix or suffix is
    // read here; every other text goes the long way.
    bool KeyValue(int ACol, int ARow, TSortStyle Style, const String& t, double& Value)
    {
        TColumn& col = Column(ACol);
        const bool number = Style == TSortStyle::ssNumeric || Style == TSortStyle::ssFinancial;
        if (number && col.Prefix.isEmpty() && col.Suffix.isEmpty() && PlainInteger(t, Value)) [[likely]]
            return true;
        return SlowKeyValue(col, ACol, ARow, Style, t, Value);
    }

private:
    struct TColumn {
        bool Loaded = false;
        TSortStyle Style = TSortStyle::ssAutomatic;
        String Prefix, Suffix;
        std::vector<String> Texts;
        std::vector<signed char> TextRead;
        std::vector<TAutoKind> Auto;
        // One value cache per conversion: number, date-time, time, day-first, month-first.
        std::vector<double> Values[5];
        std::vector<signed char> Converted[5];   // 0 not yet, 1 converted, 2 failed
    };

    // Asked three times for every key a sort makes: the usual answer stays inline.
    TColumn& Column(int ACol)
    {
        // Keys are made column by column: the last column asked for is the next one too.
        if (FLastColumn && FLastCol == ACol) [[likely]]
            return *FLastColumn;
        return FindColumn(ACol);
    }

    [[gnu::noinline]] TColumn& FindColumn(int ACol)
    {
        FLastCol = ACol;
        auto it = FColumns.find(ACol);
        if (it != FColumns.end()) return *(FLastColumn = &it->second);
        TColumn& col = FColumns[ACol];
        FLastColumn = &col;
        col.Style = FSettings->AutoFormat()
                        ? TSortStyle::ssAutomatic
                        : (FSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic);
        G.FireGetFormat(ACol, col.Style, col.Prefix, col.Suffix);
        col.Loaded = true;
        return col;
    }

    [[gnu::noinline]] bool SlowKeyValue(TColumn& col, int ACol, int ARow, TSortStyle Style, const String& t,
                                        double& Value)
    {
        std::optional<double> v;
        switch (Style) {
        case TSortStyle::ssNumeric: v = Convert(col, 0, ACol, ARow, t, false); break;
        case TSortStyle::ssFinancial: v = Convert(col, 0, ACol, ARow, t, true); break;
        case TSortStyle::ssDate:
        case TSortStyle::ssDateTime: v = Convert(col, 1, ACol, ARow, t, false); break;
        case TSortStyle::ssTime: v = Convert(col, 2, ACol, ARow, t, false); break;
        case TSortStyle::ssShortDateEU: v = Convert(col, 3, ACol, ARow, t, false); break;
        default: v = Convert(col, 4, ACol, ARow, t, false); break;
        }
        Value = v.value_or(0.0);
        return v.has_value();
    }

    // Rows outside the block (the caller's own comparisons) are read every time.
    int Slot(int ARow) const { return ARow >= FFirst && ARow < FFirst + FCount ? ARow - FFirst : -1; }

    // A copy: rows outside the block have no slot to keep their text in.
    String Text(TColumn& col, int ACol, int ARow)
    {
        const int s = Slot(ARow);
        if (s < 0) return ReadText(ACol, ARow);
        // Made on first use: a sort by keys reads each text once and keeps none.
        if (col.TextRead.empty()) {
            col.Texts.resize(std::size_t(FCount));
            col.TextRead.assign(std::size_t(FCount), 0);
        }
        if (!col.TextRead[std::size_t(s)]) {
            col.Texts[std::size_t(s)] = ReadText(ACol, ARow);
            col.TextRead[std::size_t(s)] = 1;
        }
        return col.Texts[std::size_t(s)];
    }

    String ReadText(int ACol, int ARow)
    {
        return FSettings->SortOnVirtualCells() ? G.GetCellEx(ACol, ARow) : G.GetGridCell(ACol, ARow);
    }

    TAutoKind AutoKindOf(TColumn& col, int ACol, int ARow, const String& t1)
    {
        const int s = Slot(ARow);
        if (s >= 0 && !col.Auto.empty() && col.Auto[std::size_t(s)] != TAutoKind::Unknown)
            return col.Auto[std::size_t(s)];
        TAutoKind kind;
        if (IsCheckType(G.GetCellType(ACol, ARow))) kind = TAutoKind::Check;
        else if (IsNumberText(t1)) kind = TAutoKind::Number;
        else if (SeparatorAtTwoOrThree(t1, FFormat.DateSeparator))
            kind = t1.contains(FFormat.TimeSeparator) ? TAutoKind::DateTimeLike : TAutoKind::DateLike;
        else {
            const int dp = int(t1.indexOf(FFormat.DateSeparator));
            kind = dp != 1 && dp != 2 && SeparatorAtTwoOrThree(t1, FFormat.TimeSeparator) ? TAutoKind::TimeLike
                                                                                         : TAutoKind::Text;
        }
        if (s >= 0) {
            if (col.Auto.empty()) col.Auto.assign(std::size_t(FCount), TAutoKind::Unknown);
            col.Auto[std::size_t(s)] = kind;
        }
        return kind;
    }

    TSortStyle AutoStyle(TColumn& col, int ACol, int Row1, const String& t2)
    {
        const String t1 = Text(col, ACol, Row1);
        const TSortStyle textStyle = FSettings->IgnoreCase() ? TSortStyle::ssAlphaNoCase : TSortStyle::ssAlphabetic;
        switch (AutoKindOf(col, ACol, Row1, t1)) {
        case TAutoKind::Check: return TSortStyle::ssCheckBox;
        case TAutoKind::Number: return TSortStyle::ssNumeric;
        case TAutoKind::DateLike:
            return t2.contains(FFormat.DateSeparator) ? TSortStyle::ssDate : textStyle;
        case TAutoKind::DateTimeLike:
            return t2.contains(FFormat.DateSeparator) ? TSortStyle::ssDateTime : textStyle;
        case TAutoKind::TimeLike:
            return t2.contains(FFormat.TimeSeparator) ? TSortStyle::ssTime : textStyle;
        default: return textStyle;
        }
    }

    // The converted value of a cell; nullopt when it does not convert.
    std::optional<double> Value(TColumn& col, int kind, int ACol, int ARow, const String& text, bool financial)
    {
        const int s = Slot(ARow);
        if (s >= 0) {
            auto& conv = col.Converted[kind];
            if (conv.empty()) {
                conv.assign(std::size_t(FCount), 0);
                col.Values[kind].assign(std::size_t(FCount), 0.0);
            }
            if (conv[std::size_t(s)] == 0) {
                const std::optional<double> v = Convert(col, kind, ACol, ARow, text, financial);
                conv[std::size_t(s)] = v ? 1 : 2;
                if (v) col.Values[kind][std::size_t(s)] = *v;
            }
            if (conv[std::size_t(s)] == 2) return std::nullopt;
            return col.Values[kind][std::size_t(s)];
        }
        return Convert(col, kind, ACol, ARow, text, financial);
    }

    std::optional<double> Convert(TColumn& col, int kind, int ACol, int ARow, const String& text, bool financial)
    {
        TDateTime dt = 0;
        switch (kind) {
        case 0: {
            // Whole numbers, the common key, need none of the cutting below.
            bool word = false;
            if (col.Prefix.isEmpty() && col.Suffix.isEmpty()) {
                if (double v = 0; PlainInteger(text, v)) return v;
                word = StartsAsWord(text, FFormat);
            }
            String t = word ? String() : text;
            if (!col.Prefix.isEmpty()) {
                const auto p = t.indexOf(col.Prefix);
                if (p >= 0) t.remove(p, col.Prefix.length());
            }
            if (!col.Suffix.isEmpty()) {
                const auto p = t.indexOf(col.Suffix);
                if (p >= 0) t.remove(p, col.Suffix.length());
            }
            if (financial) t.remove(FFormat.ThousandSeparator);
            if (FFormat.DecimalSeparator != u'.') {
                const auto p = t.indexOf(FFormat.DecimalSeparator);
                if (p >= 0) t[p] = u'.';
            }
            bool ok = false;
            const double v = word || t.trimmed().isEmpty() ? 0.0 : t.toDouble(&ok);
            if (ok) return v;
            // A cell that shows nothing counts as zero.
            if ((FSettings->SortOnVirtualCells() ? text : G.GetCellEx(ACol, ARow)).isEmpty()) return 0.0;
            return std::nullopt;
        }
        case 1:
            if (text.isEmpty() || !TryStrToDateTime(text, dt)) return 0.0;
            return dt;
        case 2:
            if (!TryStrToTime(text, dt)) return 0.0;
            return dt;
        default:
            try {
                return kind == 3 ? ParseDateDayFirst(text) : ParseDateMonthFirst(text);
            } catch (const std::exception&) {
                return 0.0;
            }
        }
    }

    int CompareByStyle(TColumn& col, TSortStyle style, int ACol, int Row1, int Row2, const String& t1,
                       const String& t2)
    {
        switch (style) {
        case TSortStyle::ssAlphaNoCase: return SignOf(CompareStr(UpperCase(t1), UpperCase(t2)));
        case TSortStyle::ssAnsiAlphaCase: return SignOf(String::localeAwareCompare(t1, t2));
        case TSortStyle::ssAnsiAlphaNoCase: return SignOf(AnsiCompareText(t1, t2));
        case TSortStyle::ssHTML:
            return SignOf(CompareStr(G.GetStrippedCell(ACol, Row1), G.GetStrippedCell(ACol, Row2)));
        case TSortStyle::ssNumeric:
        case TSortStyle::ssFinancial: {
            const bool fin = style == TSortStyle::ssFinancial;
            const auto v1 = Value(col, 0, ACol, Row1, t1, fin);
            const auto v2 = Value(col, 0, ACol, Row2, t2, fin);
            if (!v1 && !v2) return 0;
            return Sign(v1.value_or(0.0), v2.value_or(0.0));
        }
        case TSortStyle::ssDate:
        case TSortStyle::ssDateTime:
            return Sign(*Value(col, 1, ACol, Row1, t1, false), *Value(col, 1, ACol, Row2, t2, false));
        case TSortStyle::ssTime:
            return Sign(*Value(col, 2, ACol, Row1, t1, false), *Value(col, 2, ACol, Row2, t2, false));
        case TSortStyle::ssShortDateEU:
            return Sign(*Value(col, 3, ACol, Row1, t1, false), *Value(col, 3, ACol, Row2, t2, false));
        case TSortStyle::ssShortDateUS:
            return Sign(*Value(col, 4, ACol, Row1, t1, false), *Value(col, 4, ACol, Row2, t2, false));
        case TSortStyle::ssCheckBox: {
            bool s1 = false, s2 = false;
            G.GetCheckBoxState(ACol, Row1, s1);
            G.GetCheckBoxState(ACol, Row2, s2);
            return s1 == s2 ? 0 : (s1 ? 1 : -1);
        }
        case TSortStyle::ssImages: return Sign(ImageKey(ACol, Row1), ImageKey(ACol, Row2));
        case TSortStyle::ssCustom: {
            int res = 0;
            if (G.OnCustomCompare) G.OnCustomCompare(&G, t1, t2, res);
            return SignOf(res);
        }
        case TSortStyle::ssRaw: {
            int res = 0;
            if (G.OnRawCompare) G.OnRawCompare(&G, ACol, Row1, Row2, res);
            return SignOf(res);
        }
        default: return SignOf(CompareStr(t1, t2));
        }
    }

    int ImageKey(int ACol, int ARow)
    {
        const TCellType t = G.GetCellType(ACol, ARow);
        if (t != TCellType::ctBitmap && t != TCellType::ctIcon && t != TCellType::ctImageList) return -1;
        const TCellGraphic* g = G.GetCellGraphic(ACol, ARow);
        return g ? g->CellIndex() : -1;
    }

    TZvStringGrid& G;
    const int FFirst;
    const int FCount;
    TSortSettings* FSettings = nullptr;
    TFormatSettings FFormat;
    std::map<int, TColumn> FColumns;   // a node stays where it is: FLastColumn may point into it
    int FLastCol = -1;
    TColumn* FLastColumn = nullptr;
};

namespace {

// Orders a by Compare (negative: the first goes before the second), keeping
// equal items in their order. Merges runs bottom-up: no recursion, and every
// index is checked, so an inconsistent comparison only gives an odd order.
template <class T, class Scratch, class Compare>
void MergeSortRange(T* a, int n, Scratch& scratch, Compare&& compare)
{
    // A list in order already needs no pass: often it is a run of items a
    // key sort found equal, which a large table has many of, each one long.
    int ordered = 1;
    while (ordered < n && compare(a[ordered - 1], a[ordered]) <= 0) ++ordered;
    if (ordered >= n) return;
    // Short runs sorted by insertion first: fewer passes over the list.
    constexpr int Run = 16;
    for (int lo = 0; lo < n; lo += Run) {
        const int hi = std::min(lo + Run, n);
        for (int i = lo + 1; i < hi; ++i) {
            T v = a[std::size_t(i)];
            int j = i;
            while (j > lo && compare(a[std::size_t(j - 1)], v) > 0) {
                a[std::size_t(j)] = a[std::size_t(j - 1)];
                --j;
            }
            a[std::size_t(j)] = v;
        }
    }
    if (n <= Run) return;
    if (int(scratch.size()) < n) scratch.resize(std::size_t(n));
    T* from = a;
    T* to = scratch.data();
    for (int width = Run; width < n; width *= 2) {
        for (int lo = 0; lo < n; lo += 2 * width) {
            const int mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            int i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = compare(from[i], from[j]) <= 0 ? from[i++] : from[j++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != a) std::copy(from, from + n, a);
}

// Orders a by Key (an unsigned 64-bit value), keeping equal items in their
// order: a pass per byte, none for a byte every item shares. A million keys
// sort in a few sweeps over memory where merging needs twenty.
template <class T, class Scratch, class KeyOf>
void RadixSortRange(T* a, int n, Scratch& scratch, KeyOf&& key)
{
    if (n < 2) return;
    if (int(scratch.size()) < n) scratch.resize(std::size_t(n));
    std::vector<std::array<int, 256>> counts(8);
    for (auto& c : counts) c.fill(0);
    for (int i = 0; i < n; ++i) {
        const quint64 k = key(a[i]);
        for (int b = 0; b < 8; ++b) ++counts[std::size_t(b)][(k >> (8 * b)) & 0xff];
    }
    T* from = a;
    T* to = scratch.data();
    const quint64 k0 = key(a[0]);
    for (int b = 0; b < 8; ++b) {
        std::array<int, 256>& c = counts[std::size_t(b)];
        if (c[(k0 >> (8 * b)) & 0xff] == n) continue;
        int sum = 0;
        for (int& v : c) sum += std::exchange(v, sum);
        for (int i = 0; i < n; ++i) to[c[(key(from[i]) >> (8 * b)) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != a) std::copy(from, from + n, a);
}

template <class T, class Compare>
void MergeSort(std::vector<T>& a, Compare&& compare)
{
    std::vector<T> scratch;
    MergeSortRange(a.data(), int(a.size()), scratch, compare);
}

template <class Compare>
std::vector<int> MergeOrder(int First, int Last, Compare&& compare)
{
    std::vector<int> a(static_cast<std::size_t>(std::max(Last - First + 1, 0)));
    for (int i = 0; i < int(a.size()); ++i) a[std::size_t(i)] = First + i;
    MergeSort(a, compare);
    return a;
}

int DirSign(TSortDirection d) { return d == TSortDirection::sdDescending ? -1 : 1; }

// Four units read as they lie in memory, turned so the first is the highest.
quint64 UnitsHighFirst(quint64 v)
{
    if constexpr (std::endian::native == std::endian::little) {
        v = (v >> 32) | (v << 32);
        return ((v >> 16) & 0x0000ffff0000ffffULL) | ((v & 0x0000ffff0000ffffULL) << 16);
    } else return v;
}

void PackHead(const char16_t* t, int Count, quint64& h0, quint64& h1)
{
    // Eight units copied at once (zeros past a shorter text): each text's key is packed this way.
    quint64 h[2] = {0, 0};
    std::memcpy(h, t, std::size_t(std::clamp(Count, 0, 8)) * sizeof(char16_t));
    h0 = UnitsHighFirst(h[0]);
    h1 = UnitsHighFirst(h[1]);
}

// Places First .. First + Count - 1 of an order list, equal in every column so far.
struct TTieRun {
    int First, Count;
};

}   // namespace

namespace {

// A list of the kept memory, lent alone: whoever holds it may sort again, and
// a million rows' list in fresh pages costs more than filling it.
std::vector<int> TakeList(TZvGridSort& S, std::vector<int> TSortMemory::*Which)
{
    std::unique_ptr<TSortMemory> memory = S.TakeSortMemory();
    std::vector<int> list = std::move((*memory).*Which);
    S.KeepSortMemory(std::move(memory));
    return list;
}

void KeepList(TZvGridSort& S, std::vector<int> TSortMemory::*Which, std::vector<int>&& List)
{
    std::unique_ptr<TSortMemory> memory = S.TakeSortMemory();
    (*memory).*Which = std::move(List);
    S.KeepSortMemory(std::move(memory));
}

// The keys of one column: made row by row in the order the rows are stored,
// compared run by run without the direction.
class TKeyColumn {
public:
    TKeyColumn(TZvStringGrid& G, TSortMemory& M)
        : TextKeys(M.TextKeys), NumberKeys(M.NumberKeys), FStyleAt(M.StyleAt), FTails(M.Tails),
          FScratch(M.TextScratch), FNumberScratch(M.NumberScratch)
    {
        TSortSettings& set = *G.SortSettings();
        FIgnoreBlanks = set.IgnoreBlanks();
        // The blank-row answer before the direction turns it, as a single cell comparison gives it.
        FBlankFirst = set.BlankPos() == TSortBlankPosition::blLast ? 1 : -1;
        if (set.Direction() == TSortDirection::sdDescending) FBlankFirst = -FBlankFirst;
    }

    // Before a column is read: room for keys at Places places, about Rows of
    // them to be made, and no tails yet. Scattered, the keys come in an order
    // unlike their places'.
    void Begin(int Places, int Rows, bool Scattered)
    {
        FPlaces = std::size_t(Places);
        FRows = Rows;
        FMade = 0;
        if (FStyleAt.size() < FPlaces) FStyleAt.resize(FPlaces);
        FTails.clear();
        // Keys written straight to places all over a list of millions wait on
        // memory one by one, each on a page of its own: they wait in bands of
        // places first, each band's keys side by side, and go to their
        // places a band at a time, in a stretch of memory that stays at hand.
        FBands = Scattered && Places > BandWidth ? (Places + BandWidth - 1) / BandWidth : 0;
        FTextFill.assign(std::size_t(FBands), 0);
        FNumberFill.assign(std::size_t(FBands), 0);
    }

    // After a column is read: every waiting key at its place.
    void End()
    {
        for (int b = 0; b < FBands; ++b) {
            const std::size_t from = std::size_t(b) * BandWidth;
            for (int k = 0; k < FNumberFill[std::size_t(b)]; ++k) Place(FNumberScratch[from + std::size_t(k)], NumberKeys);
            for (int k = 0; k < FTextFill[std::size_t(b)]; ++k) Place(FScratch[from + std::size_t(k)], TextKeys);
        }
    }

    // The key of row ARow in column ACol from its text, kept at its place in the order list.
    void Make(TZvRowComparer& cmp, int ACol, int ARow, const String& Text, int Place)
    {
        const std::optional<TSortStyle> style = cmp.RowStyle(ACol, ARow, Text);
        if (!style) {
            FStyleAt[std::size_t(Place)] = -1;
            return;
        }
        if (*style == TSortStyle::ssAlphabetic || *style == TSortStyle::ssAlphaNoCase) {
            // The list of a kind grows only when a column holds that kind: a column of numbers leaves the texts' be.
            if (TextKeys.size() < FPlaces) TextKeys.resize(FPlaces);
            TTextKey key;
            key.Style = static_cast<signed char>(*style);
            String upper;
            if (*style == TSortStyle::ssAlphaNoCase) upper = UpperCase(Text);
            const String& k = *style == TSortStyle::ssAlphaNoCase ? upper : Text;
            const auto* units = reinterpret_cast<const char16_t*>(k.constData());
            key.Index = Place;
            key.Length = int(k.size());
            PackHead(units, key.Length, key.Head0, key.Head1);
            key.Tail = -1;
            if (key.Length > 8) {
                if (FTails.size() + std::size_t(key.Length - 8) > FTails.capacity()) GrowTails(key.Length - 8);
                key.Tail = int(FTails.size());
                FTails.insert(FTails.end(), units + 8, units + key.Length);
            }
            Put(key, TextKeys, FScratch, FTextFill);
            ++FMade;
        } else {
            if (NumberKeys.size() < FPlaces) NumberKeys.resize(FPlaces);
            double v = 0;
            const bool has = cmp.KeyValue(ACol, ARow, *style, Text, v);
            Put(TNumberKey{v, Place, has, Text.isEmpty(), static_cast<signed char>(*style)}, NumberKeys,
                FNumberScratch, FNumberFill);
        }
    }

    // The run of places First .. First + Count - 1 for sorting, when its rows agree on a style.
    bool Take(int First, int Count)
    {
        const signed char* styles = FStyleAt.data() + First;
        if (styles[0] < 0 || std::find_if(styles + 1, styles + Count, [&](signed char s) { return s != styles[0]; }) !=
                                 styles + Count)
            return false;
        const auto style = static_cast<TSortStyle>(styles[0]);
        FText = style == TSortStyle::ssAlphabetic || style == TSortStyle::ssAlphaNoCase;
        FFirst = First;
        FCount = Count;
        return true;
    }

    bool IsText() const { return FText; }
    // The run's keys in their order once sorted; Index names each one's place before.
    const TTextKey* Texts() const { return TextKeys.data() + FFirst; }
    const TNumberKey* Numbers() const { return NumberKeys.data() + FFirst; }
    int Count() const { return FCount; }

    // Texts whose units before Depth are equal, by the eight from Depth on
    // (packed in Head0 and Head1): a text ending within them is a head of the
    // other, padded with zeros, so the shorter goes first; two running past
    // them compare equal here and are ordered by the next eight.
    int CompareAt(const TTextKey& a, const TTextKey& b, int Depth) const
    {
        if (Depth == 0 && FIgnoreBlanks && (a.Length == 0) != (b.Length == 0))
            return a.Length == 0 ? FBlankFirst : -FBlankFirst;
        if (a.Head0 != b.Head0) return a.Head0 < b.Head0 ? -1 : 1;
        if (a.Head1 != b.Head1) return a.Head1 < b.Head1 ? -1 : 1;
        const int la = std::min(a.Length, Depth + 9), lb = std::min(b.Length, Depth + 9);
        return la == lb ? 0 : (la < lb ? -1 : 1);
    }

    // Orders a run's text keys eight units at a time, deeper only where texts
    // still tie, with no recursion; runs of equal texts go to Equal, places
    // counted from First.
    void SortTexts(int dir, bool Full, int First, std::vector<TTieRun>& Equal)
    {
        // Kept from run to run: a tie-break sorts a run of a few texts per key, hundreds of thousands of them.
        std::vector<TPending>& pending = FPending;
        pending.assign(1, {0, FCount, 0});
        while (!pending.empty()) {
            const TPending p = pending.back();
            pending.pop_back();
            TTextKey* list = TextKeys.data() + FFirst + p.First;
            if (p.Depth > 0)
                for (int k = 0; k < p.Count; ++k) {
                    // The tails lie in the order the rows are stored, not in this one: asked for ahead.
                    if (k + 8 < p.Count) __builtin_prefetch(FTails.data() + list[k + 8].Tail + p.Depth - 8);
                    TTextKey& key = list[k];
                    PackHead(FTails.data() + key.Tail + p.Depth - 8, key.Length - p.Depth, key.Head0, key.Head1);
                }
            OrderKeys(
                list, p.Count, FScratch, dir, p.Depth == 0 && FIgnoreBlanks, false,
                [](const TTextKey& k) { return k.Length == 0; }, [](const TTextKey& k) { return k.Head0; },
                [&](const TTextKey& a, const TTextKey& b) { return CompareAt(a, b, p.Depth); },
                [](const TTextKey& k) { return k.Head1; });
            for (int i = 0; i < p.Count;) {
                int j = i + 1;
                while (j < p.Count && CompareAt(list[i], list[j], p.Depth) == 0) ++j;
                if (j - i > 1) {
                    if (list[i].Length > p.Depth + 8) pending.push_back({p.First + i, j - i, p.Depth + 8});
                    else if (Full) Equal.push_back({First + p.First + i, j - i});
                }
                i = j;
            }
        }
    }

    // Orders a list of keys as MergeSortRange by dir * Compare would: long
    // lists by radix on Key (rising with Compare; Exact when it decides every
    // pair), blanks set apart first where they go first or last, and items
    // equal in Key then by radix on the next key, Key2, where many share Key
    // (Compare rising with it among them), and merged by Compare.
    template <class T, class IsBlank, class KeyOf, class Compare, class KeyOf2 = std::nullptr_t>
    void OrderKeys(T* list, int n, TKeyList<T>& scratch, int dir, bool Blanks, bool Exact, IsBlank&& isBlank,
                   KeyOf&& keyOf, Compare&& compare, KeyOf2 keyOf2 = nullptr)
    {
        const auto byDir = [&](const T& a, const T& b) { return dir * compare(a, b); };
        constexpr int RadixFrom = 2048;
        if (n < RadixFrom) {
            MergeSortRange(list, n, scratch, byDir);
            return;
        }
        int from = 0, to = n;
        if (Blanks) {
            const bool first = dir * FBlankFirst < 0;
            T* mid = std::stable_partition(list, list + n, [&](const T& k) { return isBlank(k) == first; });
            (first ? from : to) = int(mid - list);
        }
        RadixSortRange(list + from, to - from, scratch, [&](const T& k) { return dir < 0 ? ~keyOf(k) : keyOf(k); });
        if (Exact) return;
        // Runs of items equal in a key, each ordered by order(first, count).
        const auto eachRun = [](T* l, int m, auto&& key, auto&& order) {
            for (int i = 0; i < m;) {
                int j = i + 1;
                while (j < m && key(l[j]) == key(l[i])) ++j;
                if (j - i > 1) order(l + i, j - i);
                i = j;
            }
        };
        eachRun(list + from, to - from, keyOf, [&](T* run, int m) {
            if constexpr (!std::is_same_v<KeyOf2, std::nullptr_t>) {
                if (m >= RadixFrom) {
                    // Thousands of texts sharing their first units: a few passes in cache beat merging them.
                    RadixSortRange(run, m, scratch, [&](const T& k) { return dir < 0 ? ~keyOf2(k) : keyOf2(k); });
                    eachRun(run, m, keyOf2, [&](T* l, int c) { MergeSortRange(l, c, scratch, byDir); });
                    return;
                }
            }
            MergeSortRange(run, m, scratch, byDir);
        });
    }

    void SortNumbers(int dir)
    {
        TNumberKey* list = NumberKeys.data() + FFirst;
        // A value that is no number compares equal to every other: only merging keeps that order.
        const bool nan = std::any_of(list, list + FCount, [](const TNumberKey& k) { return std::isnan(k.Value); });
        const auto compare = [&](const TNumberKey& a, const TNumberKey& b) { return Compare(a, b); };
        if (nan) {
            MergeSortRange(list, FCount, FNumberScratch, [&](const TNumberKey& a, const TNumberKey& b) {
                return dir * compare(a, b);
            });
            return;
        }
        OrderKeys(
            list, FCount, FNumberScratch, dir, FIgnoreBlanks, true,
            [](const TNumberKey& k) { return k.Blank; },
            [](const TNumberKey& k) {
                // The bits of a double ordered as unsigned numbers: negative ones turned over, -0 as 0.
                const quint64 bits = std::bit_cast<quint64>(k.Value == 0.0 ? 0.0 : k.Value);
                return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
            },
            compare);
    }

    int Compare(const TNumberKey& a, const TNumberKey& b) const
    {
        if (FIgnoreBlanks && a.Blank != b.Blank) return a.Blank ? FBlankFirst : -FBlankFirst;
        if (!a.Has && !b.Has) return 0;
        return Sign(a.Value, b.Value);
    }

private:
    struct TPending {
        int First, Count, Depth;
    };
    std::vector<TPending> FPending;   // the texts still to order deeper, in SortTexts

    static constexpr int BandWidth = 8192;   // a band's keys: 128 or 256 KB

    // Room for the tails of the texts still to come, as long as those so far
    // let one guess: a million texts' tails doubled from nothing would take
    // twice their size in fresh pages and copy them on every step.
    [[gnu::noinline]] void GrowTails(int More)
    {
        const std::size_t need = FTails.size() + std::size_t(More);
        // A first long text says little of the rest: the guess is held to 64 units a row.
        const std::size_t rows = std::size_t(std::max(FRows, FMade + 1));
        const double perText = std::min(double(need) / double(FMade + 1), 64.0);
        const auto guess = std::size_t(perText * double(rows) * 1.125);
        FTails.reserve(std::max({need, guess, 2 * FTails.capacity()}));
    }

    template <class T>
    void Put(const T& Key, TKeyList<T>& Keys, TKeyList<T>& Waiting, std::vector<int>& Fill)
    {
        if (FBands == 0) {
            Place(Key, Keys);
            return;
        }
        if (Waiting.size() < std::size_t(FBands) * BandWidth) Waiting.resize(std::size_t(FBands) * BandWidth);
        const int band = Key.Index / BandWidth;
        Waiting[std::size_t(band) * BandWidth + std::size_t(Fill[std::size_t(band)]++)] = Key;
    }

    template <class T>
    void Place(const T& Key, TKeyList<T>& Keys)
    {
        Keys[std::size_t(Key.Index)] = Key;
        FStyleAt[std::size_t(Key.Index)] = Key.Style;
    }

    TKeyList<TTextKey>& TextKeys;
    TKeyList<TNumberKey>& NumberKeys;
    bool FText = false;
    bool FIgnoreBlanks = false;
    int FBlankFirst = -1;
    std::size_t FPlaces = 0;
    int FRows = 0, FMade = 0;   // the keys a column's pass expects, and the texts made so far
    int FFirst = 0, FCount = 0;   // the run being sorted
    int FBands = 0;
    std::vector<int> FTextFill, FNumberFill;   // the keys waiting in each band
    std::vector<signed char>& FStyleAt;
    TKeyList<char16_t>& FTails;
    TKeyList<TTextKey>& FScratch;
    TKeyList<TNumberKey>& FNumberScratch;
};

// Orders the run of numbers Take chose and writes its rows (RowAt, of each
// place before) in their new order to Out; rows equal there go to Ties.
template <class RowAt>
void PlaceNumbers(TKeyColumn& keys, int dir, RowAt&& rowAt, int* Out, int First, bool full,
                  std::vector<TTieRun>& Ties)
{
    keys.SortNumbers(dir);
    const TNumberKey* list = keys.Numbers();
    const int n = keys.Count();
    for (int i = 0; i < n; ++i) Out[i] = rowAt(list[i].Index);
    if (!full) return;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && keys.Compare(list[i], list[j]) == 0) ++j;
        if (j - i > 1) Ties.push_back({First + i, j - i});
        i = j;
    }
}

// Sorts rows First..Last on column ACol and, with Full, each run of rows
// equal there on the columns to the right, a column at a time. A column is
// read only for the rows still tied when the sort reaches it, in the order
// the rows are stored, so a million rows are read front to back rather than
// at random; and a column's style needs to hold only among the rows of a run
// for them to compare by keys. Sorting by one comparison over all columns
// gives the same order, but reads the deciding cells again for every pair.
std::vector<int> SortByColumns(TZvStringGrid& G, TZvRowComparer& cmp, int ACol, int First, int Last)
{
    const int n = Last - First + 1;
    std::vector<int> order = TakeList(G.SortService(), &TSortMemory::Order);
    // Room for every row: the unsort orders the fixed and footer rows too, in
    // this same list, and should not find it a few entries short.
    order.reserve(std::size_t(G.RowCount()));
    order.resize(std::size_t(n));
    std::iota(order.begin(), order.end(), First);
    const int dir = DirSign(G.SortSettings()->Direction());
    const bool full = G.SortSettings()->Full();
    const int cols = G.AllColCount();
    std::unique_ptr<TSortMemory> memory = G.SortService().TakeSortMemory();
    TScopeExit keep([&] { G.SortService().KeepSortMemory(std::move(memory)); });
    TKeyColumn keys(G, *memory);
    // Made for the first column to the right only: before it, row First + i is at place i.
    TKeyList<int>& placeOf = memory->PlaceOf;
    std::vector<int>& rows = memory->Rows;
    TKeyList<int>& visit = memory->Visit;
    std::vector<TTieRun> runs{{0, n}}, ties;
    bool placesMade = false;
    // An ignored column compares every pair equal, and ends the tie-break.
    for (int col = ACol; !runs.empty() && col < cols && !G.IsIgnoredColumn(col); col = NextTieColumn(G, col)) {
        // Until the first column is placed, every place holds its own row.
        const bool ownRows = col == ACol;
        if (!ownRows && !placesMade) {
            placeOf.assign(std::size_t(n), -1);
            placesMade = true;
        }
        int tied = 0;
        for (const TTieRun& run : runs) {
            tied += run.Count;
            if (!ownRows)
                for (int p = run.First; p < run.First + run.Count; ++p)
                    placeOf[std::size_t(order[std::size_t(p)] - First)] = p;
        }
        // The place row i is read for; -1 when it is no longer tied.
        const auto placeOfRow = [&](int i) { return ownRows ? i : placeOf[std::size_t(i)]; };
        // A few rows still tied are read from a list of their own: a walk over
        // every row to find them would cost a million rows' sort a pass per column.
        const bool sparse = tied < n / 8;
        if (sparse) {
            visit.clear();
            for (const TTieRun& run : runs)
                for (int p = run.First; p < run.First + run.Count; ++p) visit.push_back(order[std::size_t(p)] - First);
            std::sort(visit.begin(), visit.end());
        }
        const int candidates = sparse ? tied : n;
        const auto rowAt = [&](int k) { return sparse ? visit[std::size_t(k)] : k; };
        keys.Begin(n, tied, !ownRows);
        // The rows' cells and texts lie apart in memory: a row's cell is asked
        // for 2 * Ahead rows before its key is made, its text Ahead rows
        // before, so the reads overlap with the keys being made instead of
        // waiting one by one, a few at a time rather than in bursts.
        constexpr int Ahead = 16;
        constexpr int Ring = 2 * Ahead;   // a power of two, past Ahead
        const TGridCellStore& store = G.Store();
        const String* text[Ring];
        String made[Ring];
        int rowOf[Ring];
        for (int k = -Ahead; k < candidates; ++k) {
            if (const int ahead = k + 2 * Ahead; ahead < candidates) {
                const int i = rowAt(ahead);
                if (placeOfRow(i) >= 0) store.PrefetchCell(col, First + i);
            }
            if (const int next = k + Ahead; next < candidates) {
                const int i = rowAt(next);
                const int slot = next & (Ring - 1);
                if (placeOfRow(i) < 0) rowOf[slot] = -1;
                else {
                    text[slot] = &cmp.KeyText(col, First + i, made[slot]);
                    __builtin_prefetch(text[slot]->constData());
                    rowOf[slot] = i;
                }
            }
            if (k < 0) continue;
            const int slot = k & (Ring - 1);
            const int i = rowOf[slot];
            if (i < 0) continue;
            keys.Make(cmp, col, First + i, *text[slot], placeOfRow(i));
            if (!ownRows) placeOf[std::size_t(i)] = -1;
            made[slot] = String();
        }
        keys.End();
        ties.clear();
        // The first column's rows come from their places, not from a copy of
        // the order list read at random.
        for (const TTieRun& run : runs) {
            int* out = order.data() + run.First;
            const bool keyed = keys.Take(run.First, run.Count);
            if (!ownRows || !keyed) rows.assign(out, out + run.Count);
            if (!keyed) {
                // The cell comparison goes on to the columns to the right by itself.
                MergeSort(rows, [&](int a, int b) { return dir * cmp.CompareRowsFull(col, a, b); });
                std::copy(rows.begin(), rows.end(), out);
                continue;
            }
            const auto rowAt = [&](int place) {
                return ownRows ? First + place : rows[std::size_t(place - run.First)];
            };
            if (keys.IsText()) {
                keys.SortTexts(dir, full, run.First, ties);
                const TTextKey* sorted = keys.Texts();
                for (int i = 0; i < run.Count; ++i) out[i] = rowAt(sorted[i].Index);
            } else PlaceNumbers(keys, dir, rowAt, out, run.First, full, ties);
        }
        runs.swap(ties);
    }
    return order;
}

}   // namespace

// ---- What the sort service asks for -------------------------------------------------------------------------------
namespace SortKeys {

int DirSign(TSortDirection d) { return ::DirSign(d); }

std::vector<int> BlockOrder(TZvStringGrid& G, int ACol, int First, int Last)
{
    TZvRowComparer cmp(G, First, Last);
    return ACol < 0 ? MergeOrder(First, Last, [&](int a, int b) { return cmp.CompareRowsIndexed(a, b); })
                    : SortByColumns(G, cmp, ACol, First, Last);
}

int CompareCells(TZvStringGrid& G, int ACol, int Row1, int Row2, TSortDirection Direction)
{
    TZvRowComparer cmp(G, 0, -1);
    return cmp.CompareCells(ACol, Row1, Row2, Direction);
}

int CompareLine(TZvStringGrid& G, int ACol, int Row1, int Row2)
{
    TZvRowComparer cmp(G, 0, -1);
    const TSortDirection dir = G.SortSettings()->Direction();
    for (int c = ACol; c < G.AllColCount(); c = NextTieColumn(G, c))
        if (const int res = cmp.CompareCells(c, Row1, Row2, dir); res != 0) return res;
    return 0;
}

std::vector<int> TakeOrderList(TZvGridSort& S) { return ::TakeList(S, &TSortMemory::Order); }

void KeepOrderList(TZvGridSort& S, std::vector<int>&& List) { ::KeepList(S, &TSortMemory::Order, std::move(List)); }

}   // namespace SortKeys

/*
 * Turns the bytes of a text file into a string and back, and decides which characters the
 * program's files can hold. DecodeText picks the encoding from a byte-order mark, then from
 * whether the bytes are strict UTF-8, and falls back to Windows-1252. Each 8-bit page gets a 64 Ki
 * reverse lookup table, built on first use in a function-local static. That table serves both the
 * page's encoder and its FirstCharOutside check, so the check and the encoder always agree on
 * which characters become "?".
 */
#include "platform/TextCodec.h"

#include "platform/Files.h"

namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to
// the C1 control of the same number as the platform's converter does.
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// 128..255 of code page 850.
const char16_t kOem850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8,
    0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF,
    0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0};

// Character to byte of an 8-bit page, built once from its table of 128..255; '?' for what the page lacks.
struct TPageEncoder {
    // Indexed directly by a UTF-16 code unit, so every char16_t has an entry and no bounds check
    // is needed.
    unsigned char Bytes[0x10000];
    explicit TPageEncoder(const char16_t* high)
    {
        for (unsigned c = 0; c < 0x10000; ++c) Bytes[c] = c < 0x80 ? static_cast<unsigned char>(c) : '?';
        // Walking down from 127 means that when two bytes decode to the same character, the lowest
        // byte is the one written.
        for (int i = 127; i >= 0; --i) Bytes[high[i]] = static_cast<unsigned char>(0x80 + i);
    }
};

// Windows-1252's upper half: its own characters at 0x80..0x9F (the unassigned bytes as the C1 control of the
// same number, as the decoder reads them), Latin-1 above.
const TPageEncoder& Cp1252Encoder()
{
    // The lambda fills a static array, so the pointer it returns outlives the constructor that
    // reads it. For example, the unassigned byte 0x81 gets U+0081, so that character encodes back
    // to 0x81, just as DecodeWindows1252 reads it.
    static const TPageEncoder encoder([] {
        static char16_t high[128];
        for (int i = 0; i < 128; ++i) high[i] = i < 32 && kCp1252High[i] != 0 ? kCp1252High[i] : char16_t(0x80 + i);
        return high;
    }());
    return encoder;
}

const TPageEncoder& Oem850Encoder()
{
    static const TPageEncoder encoder(kOem850High);
    return encoder;
}

String DecodeUtf16(const QByteArray& bytes, int offset, bool bigEndian)
{
    // A trailing odd byte is dropped. For example, 7 bytes at offset 2 give 2 units. Surrogate
    // units are copied as they come, with no pairing check.
    const int units = (bytes.size() - offset) / 2;
    String r(units, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    for (int i = 0; i < units; ++i) {
        const unsigned hi = bigEndian ? p[2 * i] : p[2 * i + 1];
        const unsigned lo = bigEndian ? p[2 * i + 1] : p[2 * i];
        r[i] = QChar(char16_t((hi << 8) | lo));
    }
    return r;
}

} // namespace

// Strict validation: overlong forms, surrogate code points, values above U+10FFFF, and lead bytes
// 0x80..0xC1 or 0xF5..0xFF all fail. Empty input is valid.
bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned min;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // All `more` continuation bytes must lie before n. For n=2, i=0 and more=1, the index 1 is
        // still inside.
        if (i + more >= n) return false;
        // Keeps the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for three-byte
        // forms, 0x07 for four-byte forms.
        unsigned cp = c & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            const unsigned t = p[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // The minimum rejects overlong encodings. For example, E0 80 80 yields 0, which is below
        // 0x800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

namespace {

qsizetype FirstCharOutside(const TPageEncoder& page, const String& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // '?' itself maps to the byte '?', so that byte marks a missing character only when the
        // character is something else.
        if (page.Bytes[c] == '?' && c != u'?') return i;
    }
    return -1;
}

} // namespace

qsizetype FirstCharOutsideWindows1252(const String& text) { return FirstCharOutside(Cp1252Encoder(), text); }
qsizetype FirstCharOutsideOem850(const String& text) { return FirstCharOutside(Oem850Encoder(), text); }

String DecodeWindows1252(const QByteArray& bytes)
{
    String r(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        char16_t u = c;
        // The five unassigned bytes keep their own value as C1 controls. Bytes from 0xA0 up equal
        // their code point.
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) u = kCp1252High[c - 0x80];
        r[i] = QChar(u);
    }
    return r;
}

QByteArray EncodeWindows1252(const String& text)
{
    const TPageEncoder& page = Cp1252Encoder();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = char(page.Bytes[text[i].unicode()]);
    return out;
}

char16_t Oem850Char(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : kOem850High[byte - 0x80]; }

unsigned char Oem850Byte(char16_t c) { return Oem850Encoder().Bytes[c]; }

String DecodeOem850(const QByteArray& bytes)
{
    String r(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) r[i] = QChar(Oem850Char(static_cast<unsigned char>(bytes[i])));
    return r;
}

QByteArray EncodeOem850(const String& text)
{
    const TPageEncoder& page = Oem850Encoder();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) out[i] = char(page.Bytes[text[i].unicode()]);
    return out;
}

TByteOrderMark ByteOrderMarkOf(const QByteArray& bytes)
{
    // The three-byte UTF-8 mark is tested first; the two UTF-16 marks cannot be confused with it.
    if (bytes.startsWith("\xEF\xBB\xBF")) return TByteOrderMark::Utf8;
    if (bytes.startsWith("\xFF\xFE")) return TByteOrderMark::Utf16LE;
    if (bytes.startsWith("\xFE\xFF")) return TByteOrderMark::Utf16BE;
    return TByteOrderMark::None;
}

int ByteOrderMarkLength(TByteOrderMark mark)
{
    switch (mark) {
    case TByteOrderMark::Utf8: return 3;
    case TByteOrderMark::Utf16LE:
    case TByteOrderMark::Utf16BE: return 2;
    case TByteOrderMark::None: break;
    }
    return 0;
}

String DecodeText(const QByteArray& bytes)
{
    switch (ByteOrderMarkOf(bytes)) {
    // The mark is skipped. Bytes after it that are not valid UTF-8 are left to QString::fromUtf8.
    case TByteOrderMark::Utf8: return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    case TByteOrderMark::Utf16LE: return DecodeUtf16(bytes, 2, false);
    case TByteOrderMark::Utf16BE: return DecodeUtf16(bytes, 2, true);
    case TByteOrderMark::None: break;
    }
    // Without a mark, any byte sequence that fails strict UTF-8 is read as Windows-1252, so
    // decoding never fails.
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

bool LoadTextFile(const String& path, String& text)
{
    // Cleared first, so a failed read leaves `text` empty, as the header promises.
    text.clear();
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes, MaxTextFileBytes)) return false;
    text = DecodeText(bytes);
    return true;
}

namespace {

// Length of the storable character at i (2 for a surrogate pair), 0 when it
// cannot be stored.
qsizetype StorableLength(const String& text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    // Of the C0 controls, only tab, LF and CR are kept.
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r' ? 1 : 0;
    // A low surrogate reaching this point has no high surrogate before it, so it stands alone.
    if (c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c)) return 0;
    if (!QChar::isHighSurrogate(c)) return 1;
    // A high surrogate counts only together with a following low surrogate, and then takes both
    // units.
    return i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 0;
}

} // namespace

qsizetype FirstUnstorableChar(const String& text)
{
    // Stepping by the returned length keeps the index at the start of a pair, so its low half is
    // never judged alone.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = StorableLength(text, i);
        if (n == 0) return i;
        i += n;
    }
    return -1;
}

String DropUnstorableChars(const String& text)
{
    const qsizetype first = FirstUnstorableChar(text);
    // When nothing needs dropping, the text comes back unchanged.
    if (first < 0) return text;
    String kept = text.left(first);
    for (qsizetype i = first; i < text.size();) {
        const qsizetype n = StorableLength(text, i);
        kept += text.mid(i, n);
        // An unstorable unit is skipped one at a time. A lone high surrogate is dropped, and the
        // unit after it is judged on its own.
        i += n == 0 ? 1 : n;
    }
    return kept;
}

String CharCodeName(const String& text, qsizetype index)
{
    // An index outside the text gives an empty string.
    if (index < 0 || index >= text.size()) return {};
    char32_t code = text[index].unicode();
    if (text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
        code = QChar::surrogateToUcs4(text[index], text[index + 1]);
    // The code is padded to at least four hex digits but never cut: a tab gives "U+0009", and the
    // pair D83D DE00 gives "U+1F600".
    return QStringLiteral("U+") + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
}

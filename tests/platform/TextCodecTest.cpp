/*
 * Checks the decoding and character-filtering functions from TextCodec.h. A byte-order mark picks
 * UTF-8, UTF-16 LE or UTF-16 BE. Unmarked bytes are read as UTF-8 when IsValidUtf8 accepts them
 * and as Windows-1252 otherwise, and LoadTextFile applies the same decoding to a file. The
 * storability functions are measured against TXMLDocument's own reader, so FirstUnstorableChar and
 * DropUnstorableChars must agree with what that reader accepts as a character reference. The
 * code-page checks take their expected answer from an encode and decode round trip, not from a
 * table.
 */
#include "platform/TextCodec.h"

#include "platform/Xml.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

namespace {

// Builds a byte array from integer byte values, so NUL and bytes above 0x7F can be written without
// escape strings; each value is truncated to char.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) b += char(v);
    return b;
}

TEST(TextCodec, ByteOrderMarkDecides)
{
    // Mixes ASCII, a Latin-1 letter, a BMP symbol and a character outside the BMP, so the UTF-16
    // forms built below contain a surrogate pair.
    const String text = QStringLiteral("STR 12 = K\u00E4se \u20AC \U0001F600");
    const QByteArray utf8 = text.toUtf8();
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Iterates UTF-16 code units, not code points, so the emoji goes into both byte orders as its
    // two surrogate halves.
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF" + utf8), text) << "the mark is not part of the text";
    EXPECT_EQ(DecodeText(le), text);
    EXPECT_EQ(DecodeText(be), text);
    EXPECT_EQ(DecodeText(utf8), text);
    // A mark with nothing after it decodes to an empty string, for UTF-8 and UTF-16 alike.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF")), String());
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE")), String());
    EXPECT_EQ(DecodeText(QByteArray()), String());

    // An odd last byte of UTF-16 is dropped, never read past.
    EXPECT_EQ(DecodeText(Bytes({0xFF, 0xFE, 'A', 0, 'B'})), QStringLiteral("A"));
    EXPECT_EQ(DecodeText(Bytes({0xFE, 0xFF, 0, 'A', 0})), QStringLiteral("A"));
}

TEST(TextCodec, Utf8Validity)
{
    struct Case {
        QByteArray bytes;
        bool valid;
        const char* what;
    } cases[] = {
        {"plain ascii", true, "ASCII"},
        {Bytes({0xC3, 0xA4}), true, "two bytes"},
        {Bytes({0xE2, 0x82, 0xAC}), true, "three bytes"},
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), true, "four bytes"},
        {Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true, "highest code point"},
        {Bytes({0xC3}), false, "truncated two"},
        {Bytes({'a', 0xE2, 0x82}), false, "truncated three at the end"},
        {Bytes({0xF0, 0x9F, 0x98}), false, "truncated four"},
        {Bytes({0xE2, 0x82, 'x'}), false, "missing continuation"},
        {Bytes({0x80}), false, "lone continuation"},
        {Bytes({0xC0, 0x80}), false, "overlong NUL"},
        {Bytes({0xC1, 0xBF}), false, "overlong two"},
        {Bytes({0xE0, 0x80, 0xAF}), false, "overlong three"},
        {Bytes({0xF0, 0x80, 0x80, 0xAF}), false, "overlong four"},
        {Bytes({0xED, 0xA0, 0x80}), false, "surrogate"},
        {Bytes({0xF4, 0x90, 0x80, 0x80}), false, "beyond U+10FFFF"},
        {Bytes({0xF5, 0x80, 0x80, 0x80}), false, "F5 lead"},
        {Bytes({0xFF}), false, "FF"},
        {QByteArray(), true, "empty"},
    };
    // Each case carries its own label, so a failing row names itself in the test output.
    for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

TEST(TextCodec, InvalidUtf8FallsBackToWindows1252)
{
    // 0x80 is the euro sign, 0x9F Y with diaeresis, 0xE4 a with diaeresis;
    // the five unassigned bytes keep their own number.
    EXPECT_EQ(DecodeText(Bytes({'K', 0xE4, 's', 'e', ' ', 0x80, 0x9F})), QStringLiteral("K\u00E4se \u20AC\u0178"));
    EXPECT_EQ(DecodeText(Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})), QStringLiteral("\u0081\u008D\u008F\u0090\u009D"));
    // One bad sequence makes the whole file Windows-1252, valid-looking parts included.
    EXPECT_EQ(DecodeText(Bytes({0xC3, 0xA4, 0xC3})), QStringLiteral("\u00C3\u00A4\u00C3"));
    // C0 80 is refused as UTF-8, so the fallback reads C0 as U+00C0 and 80 as the euro sign.
    EXPECT_EQ(DecodeText(Bytes({0xC0, 0x80})), QStringLiteral("\u00C0\u20AC")) << "overlong forms are not UTF-8";

    // Every byte maps to exactly one character.
    QByteArray all;
    for (int i = 0; i < 256; ++i) all += char(i);
    // All 256 byte values in order, so the decoded index equals the byte value.
    const String decoded = DecodeWindows1252(all);
    ASSERT_EQ(decoded.size(), 256);
    for (int i = 0; i < 256; ++i) {
        // Outside 0x80 to 0x9F each byte decodes to the code point of the same number, e.g. 0xE4
        // gives U+00E4.
        if (i < 0x80 || i >= 0xA0) {
            EXPECT_EQ(decoded[i].unicode(), i) << i;
        }
    }
    // Spot checks inside the 0x80 to 0x9F block, where Windows-1252 differs from Latin-1.
    EXPECT_EQ(decoded[0x80], QChar(0x20AC));
    EXPECT_EQ(decoded[0x8A], QChar(0x0160));
    EXPECT_EQ(decoded[0x99], QChar(0x2122));
}

TEST(TextCodec, LoadTextFile)
{
    TempFolder tmp;
    // The lone 0xE9 makes the bytes invalid UTF-8, so the Windows-1252 fallback yields U+00E9.
    tmp.Write(QStringLiteral("a.lng"), Bytes({'S', 'T', 'R', ' ', '1', ' ', '=', ' ', 0xE9}));
    // Writing a file under dir creates dir as a folder, which LoadTextFile must refuse.
    tmp.Write(QStringLiteral("dir/x"), "");
    String text = QStringLiteral("old");
    ASSERT_TRUE(LoadTextFile(tmp.File(QStringLiteral("a.lng")), text));
    EXPECT_EQ(text, QStringLiteral("STR 1 = \u00E9"));
    // A missing file, a folder and an empty path all fail, and each failure clears the output
    // string instead of leaving the old value.
    for (const String& bad : {tmp.File(QStringLiteral("missing")), tmp.File(QStringLiteral("dir")), String()}) {
        text = QStringLiteral("old");
        EXPECT_FALSE(LoadTextFile(bad, text)) << bad.toStdString();
        EXPECT_TRUE(text.isEmpty());
    }
}

// The storable characters are exactly those the XML reader takes back from a
// character reference, checked over the edges of every range the rule draws.
TEST(TextCodec, StorableCharactersAreThoseTheXmlReaderTakes)
{
    // Each pair is an inclusive range of code points around an edge the storability rule might
    // draw; the expected answer for each comes from the reader, not from this table.
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x0000, 0x0040}, {0x007E, 0x00A0}, {0xD7F0, 0xE010}, {0xFDC0, 0xFDF0}, {0xFFF0, 0x10010},
        {0x1FFF0, 0x20000}, {0x10FFF0, 0x10FFFF},
    };
    for (const auto& [from, to] : ranges)
        for (char32_t c = from; c <= to; ++c) {
            bool readBack = true;
            TXMLDocument doc;
            try {
                // The code point goes in as a decimal character reference; any Exception from the
                // load counts as a refusal.
                doc.LoadFromString(QStringLiteral("<r>&#%1;</r>").arg(uint(c)));
            } catch (const Exception&) {
                readBack = false;
            }
            // A surrogate code point stands alone in UTF-16 as one unit.
            const String one = c >= 0xD800 && c <= 0xDFFF ? String(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
            const String text = QStringLiteral("a") + one + QStringLiteral("b");
            // In "a" + char + "b" the only candidate sits at index 1, so the answer is 1 or -1,
            // and dropping it leaves "ab".
            EXPECT_EQ(FirstUnstorableChar(text), readBack ? -1 : 1) << std::hex << uint(c);
            EXPECT_EQ(DropUnstorableChars(text), readBack ? text : QStringLiteral("ab")) << std::hex << uint(c);
            if (readBack) {
                // An accepted reference must also read back as the same character, a surrogate
                // pair included.
                EXPECT_EQ(doc.DocumentElement().Text(), one) << std::hex << uint(c);
            }
        }
}

// A page holds a character exactly when the character comes back through it;
// the first one that would not is the one named.
TEST(TextCodec, ThePagesHoldWhatTheyGiveBack)
{
    // Each page is given as its three functions, so one loop checks both code pages the same way.
    const struct {
        const char* Page;
        qsizetype (*First)(const String&);
        QByteArray (*Encode)(const String&);
        String (*Decode)(const QByteArray&);
    } pages[] = {{"Windows-1252", FirstCharOutsideWindows1252, EncodeWindows1252, DecodeWindows1252},
                 {"OEM 850", FirstCharOutsideOem850, EncodeOem850, DecodeOem850}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.Page);
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            // The tested unit sits at index 2, so First must answer 2 when the round trip changes
            // the text and -1 when it does not; lone surrogates go through the same check.
            const String text = QStringLiteral("a?") + QChar(char16_t(c)) + QStringLiteral("b");
            const bool back = page.Decode(page.Encode(text)) == text;
            // ASSERT ends the loop at the first mismatch instead of reporting thousands of them.
            ASSERT_EQ(page.First(text), back ? -1 : 2) << std::hex << uint(c);
        }
        // The emoji is two units, and the index given is that of its high half, 1.
        EXPECT_EQ(page.First(QStringLiteral("x😀")), 1) << "a pair, as its first half";
        EXPECT_EQ(page.First(String()), -1);
    }
    // In "Grüße € Ωμ" the euro sign at index 6 is in Windows-1252, and Ω at index 8 is the first
    // character that is not.
    EXPECT_EQ(FirstCharOutsideWindows1252(QStringLiteral("Grüße € Ωμ")), 8);
    EXPECT_EQ(FirstCharOutsideOem850(QStringLiteral("Grüße €")), 6) << "850 has no euro sign";
}

TEST(TextCodec, SurrogatesCountOnlyInPairs)
{
    // The two halves of one emoji, used below alone, doubled and in the wrong order.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    const struct {
        String Text;
        qsizetype First;
        String Kept;
    } cases[] = {
        {String(high) + low, -1, String(high) + low},                       // one emoji
        {QStringLiteral("x") + high, 1, QStringLiteral("x")},                // a high half at the end
        {String(low) + high + QStringLiteral("x"), 0, QStringLiteral("x")},  // the halves the wrong way round
        {String(high) + high + low, 0, String(high) + low},                  // a high half before a pair
        {QStringLiteral("\t\n\r\u00E9\u4E2D"), -1, QStringLiteral("\t\n\r\u00E9\u4E2D")},
        {QString(QChar(0)) + QStringLiteral("a\u0001\u0008\u000B\u001F\uFFFE\uFFFFb"), 0, QStringLiteral("ab")},
    };
    for (const auto& c : cases) {
        // The index of the first unstorable unit and the text left after dropping must agree case
        // by case.
        EXPECT_EQ(FirstUnstorableChar(c.Text), c.First) << c.Text.toStdString();
        EXPECT_EQ(DropUnstorableChars(c.Text), c.Kept) << c.Text.toStdString();
    }
    // CharCodeName writes the code point at an index as U+ and hexadecimal padded to four digits;
    // a full pair gives the supplementary value, and a lone half gives its own unit.
    EXPECT_EQ(CharCodeName(QStringLiteral("a\u0001"), 1), QStringLiteral("U+0001"));
    EXPECT_EQ(CharCodeName(QStringLiteral("\uFFFE"), 0), QStringLiteral("U+FFFE"));
    EXPECT_EQ(CharCodeName(QStringLiteral("\U0001F600"), 0), QStringLiteral("U+1F600"));
    EXPECT_EQ(CharCodeName(String(high), 0), QStringLiteral("U+D83D"));
}

} // namespace

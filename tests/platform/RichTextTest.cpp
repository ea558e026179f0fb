// The rich text of cells: RTF read into paragraphs of formatted runs and
// written back as 7-bit RTF, broken documents read as far as they go, and the
// rich edit that loads and saves it through streams and measures it.

#include "platform/RichEdit.h"
#include "platform/RichText.h"

#include "platform/Forms.h"
#include "tests/common/TestUtil.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Each run as "text" with its formats after a colon, paragraphs split by "|".
String Describe(const TRichTextDocument& doc)
{
    // Formats are listed in a fixed order (b, i, u, fs, colour, off, sup/sub) and zero or unset
    // values add nothing, so a bold 10-point run "world" prints as "world:b,fs20" and an
    // unformatted run as its bare text.
    QStringList paragraphs;
    for (const TRichParagraph& p : doc.Paragraphs) {
        QStringList runs;
        for (const TRichRun& r : p.Runs) {
            QStringList f;
            if (r.Format.Bold) f << "b";
            if (r.Format.Italic) f << "i";
            if (r.Format.Underline) f << "u";
            if (r.Format.HalfPoints) f << QStringLiteral("fs%1").arg(r.Format.HalfPoints);
            // The colour comes from the document's table, and an invalid QColor adds nothing; as
            // the cases show, \cf0 prints no colour. name() gives "#rrggbb", so the printed form
            // is "#" followed by six hex digits.
            if (const QColor c = doc.ColorOf(r.Format.ColorIndex); c.isValid()) f << "#" + c.name().mid(1);
            if (r.Format.OffsetTwips) f << QStringLiteral("off%1").arg(r.Format.OffsetTwips);
            // Only the sign of Script matters: positive prints "sup", negative prints "sub", and
            // zero is skipped.
            if (r.Format.Script) f << (r.Format.Script > 0 ? "sup" : "sub");
            runs << (f.isEmpty() ? r.Text : r.Text + ":" + f.join(','));
        }
        // A paragraph with no runs joins to an empty string, so it prints as "[]". That is how the
        // blank paragraphs in the "one\par\par three" case show up.
        paragraphs << "[" + runs.join("][") + "]";
    }
    return paragraphs.join('|');
}

// The document part of written RTF: what follows the header's paragraph reset.
String BodyOf(const String& rtf)
{
    // The pattern is greedy and crosses line breaks, so it removes everything up to the last
    // "\pard\f0", an optional \fsN and the following space. If that marker is absent, the string
    // is returned unchanged.
    static const QRegularExpression head(QStringLiteral(R"(^.*\\pard\\f0(\\fs\d+)? )"),
                                         QRegularExpression::DotMatchesEverythingOption);
    String body = rtf;
    body.remove(head);
    // The five characters removed are CR, LF, the closing brace, CR and LF, which end the written
    // document.
    if (body.endsWith(QStringLiteral("\r\n}\r\n"))) body.chop(5);
    return body;
}

// A document whose own size is fixed, so that sizes a run names are never the document's.
struct TWrittenDocument {
    // The default font is 13 pt, which is 26 half-points. That is why a run with no size of its
    // own is written back as \fs26, as in the "\plain" case.
    QTextDocument doc;
    TWrittenDocument()
    {
        QFont f = doc.defaultFont();
        f.setPointSize(13);
        doc.setDefaultFont(f);
    }
    String Write(const String& rtf)
    {
        // The same QTextDocument is loaded on every call. Each load replaces the previous content,
        // and the result is then serialised.
        RichTextToDocument(ParseRtf(rtf), doc);
        return DocumentToRtf(doc);
    }
};

} // namespace

TEST(RichText, RoundTripsTheFormatsCellsUse)
{
    struct Case {
        const char* rtf;
        const char* plain;
        const char* runs;
        const char* body;   // as written back
    };
    const Case cases[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 Hello \b world\b0\par second})", "Hello world\nsecond",
         "[Hello :fs20][world:b,fs20]|[second:fs20]", "\\fs20 Hello \\b world\\par\r\n\\b0 second"},
        {R"({\rtf1 a\i b\i0\ul c\ulnone d\ul0 e})", "abcde", "[a][b:i][c:u][de]",
         "a\\i b\\i0\\ul c\\ulnone de"},
        {R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}x\cf2 y\cf1 z\cf0 w})", "xyzw",
         "[x][y:#0000ff][z:#ff0000][w]", "x\\cf1 y\\cf2 z\\cf0 w"},
        {R"({\rtf1 H\dn4 2\dn0 O x\up4 2\up0  E=mc\super 2\nosupersub})", "H2O x2 E=mc2",
         "[H][2:off-40][O x][2:off40][ E=mc][2:sup]", "H\\dn4 2\\dn0 O x\\up4 2\\up0  E=mc\\super 2"},
        {R"({\rtf1 caf\'e9 \u937? \u20013?\u-223? \{x\}\\ t\tab e\line n})", "caf\u00e9 \u03a9 \u4e2d\uff21 {x}\\ t\te\nn",
         "[caf\u00e9 \u03a9 \u4e2d\uff21 {x}\\ t\te\u2028n]", "caf\\'e9 \\u937? \\u20013?\\u-223? \\{x\\}\\\\ t\\tab e\\line n"},
        {R"({\rtf1\fs36 big\fs18 small\plain plain})", "bigsmallplain", "[big:fs36][small:fs18][plain]",
         "\\fs36 big\\fs18 small\\fs26 plain"},
        {R"({\rtf1\foo\bar12 a{\*\unknown hidden}b{\stylesheet{\s1 x;}}c{\info{\title t}}d})", "abcd", "[abcd]", "abcd"},
        {R"({\rtf1 one\par\par three\par})", "one\n\nthree", "[one]|[]|[three]|[]", "one\\par\r\n\\par\r\nthree\\par\r\n"},
        {R"({\rtf1})", "", "[]", ""},
        {"{\\rtf1 a\\'07b\x01" "c}", "a\x07" "bc", "[a\x07" "bc]", "a\\'07bc"},   // a raw control character is no text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        const String rtf = QString::fromUtf8(c.rtf);
        const TRichTextDocument parsed = ParseRtf(rtf);
        EXPECT_EQ(parsed.PlainText(), QString::fromUtf8(c.plain));
        EXPECT_EQ(Describe(parsed), QString::fromUtf8(c.runs));

        TWrittenDocument written;
        const String out = written.Write(rtf);
        EXPECT_EQ(BodyOf(out), QString::fromUtf8(c.body));
        for (QChar ch : out) ASSERT_LT(ch.unicode(), 0x80) << "written RTF is 7-bit";
        // What was written reads back as what was read.
        const TRichTextDocument again = ParseRtf(out);
        EXPECT_EQ(again.PlainText(), parsed.PlainText());
        // Read on its own, the written text gives every run the document's size (13 pt).
        String againRuns = Describe(again);
        // Re-read runs carry fs26 from the written size. These replacements strip it in any
        // position: "x:fs26,b" becomes "x:b", "x:b,fs26" becomes "x:b", and "x:fs26" becomes "x".
        // The expected string is stripped the same way, so only the other formats are compared.
        againRuns.replace(QStringLiteral(":fs26,"), QStringLiteral(":")).replace(QStringLiteral(",fs26"), QString());
        againRuns.replace(QStringLiteral(":fs26"), QString());
        String expectedRuns = QString::fromUtf8(c.runs);
        expectedRuns.replace(QStringLiteral(":fs26"), QString());
        EXPECT_EQ(againRuns, expectedRuns);
    }
}

TEST(RichText, WritesAColourTableOnlyForColoursInUseAndADocumentForNothing)
{
    TWrittenDocument written;
    // The input table defines two colours, but only \cf2 is used. The written table must therefore
    // hold just that one colour, after the leading empty entry.
    const String coloured = written.Write(QStringLiteral(R"({\rtf1{\colortbl ;\red1\green2\blue3;\red4\green5\blue6;}\cf2 a})"));
    EXPECT_TRUE(coloured.contains(QStringLiteral(R"({\colortbl ;\red4\green5\blue6;})"))) << coloured.toStdString();
    EXPECT_FALSE(coloured.contains(QStringLiteral(R"(\red1\green2)")));
    // The same document from the coloured call is reused. Loading an empty string replaces its
    // content, so no colour survives and no colour table is written.
    const String empty = written.Write(QString());
    EXPECT_FALSE(empty.contains(QStringLiteral("colortbl")));
    EXPECT_TRUE(empty.startsWith(QStringLiteral("{\\rtf1"))) << "an empty document is still a document";
    EXPECT_TRUE(LooksLikeRtf(empty));
    EXPECT_EQ(RtfPlainText(empty), QString());
}

TEST(RichText, BrokenDocumentsShowWhatCanBeRead)
{
    struct Case {
        const char* rtf;
        const char* plain;
    };
    const Case cases[] = {
        {R"({\rtf1 {\b bold} after)", "bold after"},             // never closed
        {R"({\rtf1 a}b}c})", "a"},                                // nothing after the document's end
        {R"({\rtf1 a\u937 b})", "a\u03a9"},                      // the fallback character is skipped
        {R"({\rtf1 a\uc0\u937 b})", "a\u03a9b"},                 // no fallback
        {R"({\rtf1 x\u)", "x"},
        {R"({\rtf1 x\'4)", "x"},
        {R"({\rtf1 x\'g1y})", "xy"},
        {R"({\rtf1\fs99999999999999999999 big})", "big"},
        {R"({\rtf1\cf-5\up99999999 odd})", "odd"},
        {R"({\rtf1{\colortbl\red300\green-1;}c})", "c"},
        {R"({\rtf1 \verylongcontrolwordthatgoesonandonandonbeyondanyrealone text})", "text"},
        {"{\\rtf1 tail\\", "tail"},
        {"{\\rtf1{{{{{{{", ""},
        {"{\\rtf1}}}}{\\rtf1 after}", ""},
        {"{{{{", "{{{{"},                                           // no control word: no RTF
        {"plain {text}", "plain {text}"},
    };
    for (const Case& c : cases) {
        const String rtf = QString::fromUtf8(c.rtf);
        EXPECT_EQ(RtfPlainText(rtf), QString::fromUtf8(c.plain)) << c.rtf;
        QTextDocument doc;
        // The return value is ignored here. The case only requires that every broken input passes
        // through without failing.
        LoadRtfIntoDocument(rtf, doc);   // never throws, never crashes
    }
}

TEST(RichEdit, LoadsRtfOrPlainBytesAndSavesRtfOrItsText)
{
    TRichEdit edit(nullptr);
    QByteArray bytes = QByteArrayLiteral(R"({\rtf1 one \b two\b0\par three})");
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // The loaded bytes start with {\rtf1, so they are parsed as RTF and the paragraph break
    // becomes a newline in both the plain content and Text().
    edit.LoadFromStream(in);
    EXPECT_EQ(edit.PlainTextContent(), QStringLiteral("one two\nthree"));
    EXPECT_EQ(edit.Text(), QStringLiteral("one two\nthree"));

    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    // The same true argument is honoured once plain-text mode is set below. In rich mode the saved
    // bytes are still RTF, with the bold run written inline.
    edit.SaveToStream(out, true);   // a control in rich mode writes RTF whatever it is asked
    EXPECT_TRUE(saved.startsWith("{\\rtf1"));
    EXPECT_TRUE(saved.contains("one \\b two\\par")) << saved.constData();

    // The single byte 0xE9 loads as é. Bytes that are not RTF are therefore not decoded as UTF-8
    // here.
    QByteArray plainBytes("caf\xe9 au lait");
    QBuffer plainIn(&plainBytes);
    plainIn.open(QIODevice::ReadOnly);
    edit.LoadFromStream(plainIn);
    EXPECT_EQ(edit.PlainTextContent(), QStringLiteral("caf\u00e9 au lait")) << "bytes that are no RTF load as text";

    edit.SetPlainText(true);
    QByteArray utf16;
    QBuffer out16(&utf16);
    out16.open(QIODevice::WriteOnly);
    edit.SaveToStream(out16, true);
    // "café au lait" has 12 characters, so UTF-16 output must be exactly 24 bytes.
    EXPECT_EQ(utf16.size(), 2 * QStringLiteral("caf\u00e9 au lait").size()) << "plain-text mode honours UTF-16";
}

TEST(RichEdit, AsksForTheSizeItsContentNeedsWithoutAWindow)
{
    TRichEdit edit(nullptr);
    std::vector<TRect> asked;
    // Each resize request is recorded, so back() is the size asked for after the latest SetText.
    edit.OnResizeRequest = [&](TObject*, const TRect& r) { asked.push_back(r); };
    edit.SetText(QStringLiteral("one line"));
    ASSERT_FALSE(asked.empty());
    const int oneLine = asked.back().Height();
    EXPECT_GT(oneLine, 0);
    edit.SetText(QStringLiteral("one line\nand another\nand a third"));
    // Three lines must need more than twice the height of one line. This checks that the
    // measurement follows the line count rather than a fixed height.
    EXPECT_GT(asked.back().Height(), 2 * oneLine);
    // The edit was built with no parent. Loading, converting and measuring must all work without
    // creating a native window.
    EXPECT_FALSE(edit.HandleAllocated()) << "converting and measuring need no window";
}

// The 8-bit text of a document reads in the code page it names, for the
// document or for the font in use; a character above the 8-bit range (a cell
// holding Unicode) reads as itself.
TEST(RichText, ReadsEightBitTextInTheDocumentsOrTheFontsCodePage)
{
    struct Case {
        const char* Name;
        // QString::fromLatin1 turns each byte into one character at or below 0xFF, which imitates
        // 8-bit input whether the bytes are escaped or raw.
        QByteArray Rtf;     // Latin-1: one character per byte
        const char* Plain;  // UTF-8
    };
    const Case cases[] = {
        {"document page 1251", R"({\rtf1\ansi\ansicpg1251 \'e0\'e1\'e2})", "абв"},
        {"raw bytes in page 1251", "{\\rtf1\\ansi\\ansicpg1251 \xe0\xe1\xe2}", "абв"},
        {"no page: Windows-1252", R"({\rtf1\ansi \'e0\'80})", "à€"},
        {"font charset over the page",
         R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial Cyr;}{\f2\fcharset161 Greek;}})"
         R"(\f1 \'e0\'e1\f2 \'e1\f0 \'e9})",
         "абαé"},
        {"a double-byte page takes two bytes a character", R"({\rtf1\ansi\ansicpg932 \'82\'a0x})", "あx"},
        {"the fallback of \\u is a byte, skipped", R"({\rtf1\ansi\ansicpg1251\uc1\u1078\'e6 x})", "ж x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RtfPlainText(QString::fromLatin1(c.Rtf)), QString::fromUtf8(c.Plain));
    }
    // Characters above 0xFF cannot come from a byte, so they read unchanged.
    EXPECT_EQ(RtfPlainText(QStringLiteral("{\\rtf1 5 \u20ac \u03a9}")), QStringLiteral("5 \u20ac \u03a9"));
}

// Paragraph alignment and indents, fonts, strike-through and highlight are
// read and written back, so that a document passing through a cell keeps them.
TEST(RichText, KeepsAlignmentIndentsFontsStrikeAndHighlightThroughADocument)
{
    const String rtf = QStringLiteral(
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red255\green255\blue0;})"
        R"(\pard\qc\li720\ri360\fi-240 centre \strike gone\strike0  \highlight1 lit\highlight0  \f1 mono\par)"
        R"(\pard\qr right\par\pard\qj just\par\pard plain})");
    // The same checks run on the parsed document and on the re-parse of its written form, so each
    // format must survive being written. \pard resets the paragraph, which is why the fourth
    // paragraph must equal the default format.
    auto check = [](const TRichTextDocument& d) {
        ASSERT_GE(d.Paragraphs.size(), 4u);
        const TRichParagraph& p0 = d.Paragraphs[0];
        EXPECT_EQ(p0.Format.Align, TRichAlign::Center);
        // Indents are kept in twips as read, so 720 twips (half an inch at 1440 per inch) comes
        // back as 720, and a negative first-line indent keeps its sign.
        EXPECT_EQ(p0.Format.LeftTwips, 720);
        EXPECT_EQ(p0.Format.RightTwips, 360);
        EXPECT_EQ(p0.Format.FirstTwips, -240);
        EXPECT_EQ(d.Paragraphs[1].Format.Align, TRichAlign::Right);
        EXPECT_EQ(d.Paragraphs[2].Format.Align, TRichAlign::Justify);
        EXPECT_EQ(d.Paragraphs[3].Format, TRichParagraphFormat{});
        bool struck = false, lit = false, mono = false;
        for (const TRichRun& r : p0.Runs) {
            if (r.Text == QStringLiteral("gone")) struck = r.Format.Strike;
            if (r.Text == QStringLiteral("lit")) lit = d.ColorOf(r.Format.HighlightIndex) == QColor(255, 255, 0);
            if (r.Text == QStringLiteral("mono")) mono = d.FamilyOf(r.Format.Font) == QStringLiteral("Courier New");
            // The test expects the run before \f1 to name no family, even though the table gives
            // \f0 as Arial.
            if (r.Text.startsWith(QStringLiteral("centre"))) { EXPECT_TRUE(d.FamilyOf(r.Format.Font).isEmpty()); }
        }
        EXPECT_TRUE(struck);
        EXPECT_TRUE(lit);
        EXPECT_TRUE(mono);
    };
    const TRichTextDocument read = ParseRtf(rtf);
    {
        SCOPED_TRACE("read");
        check(read);
    }
    QTextDocument doc;
    RichTextToDocument(read, doc);
    const String written = DocumentToRtf(doc);
    for (QChar ch : written) ASSERT_LT(ch.unicode(), 0x80);
    SCOPED_TRACE(written.toStdString());
    check(ParseRtf(written));
    // The re-parsed text is compared with the first reading, not with the source. That keeps the
    // check independent of how paragraphs are written.
    EXPECT_EQ(ParseRtf(written).PlainText(), read.PlainText());
}

// The reader's bounds: past them a document is refused whole with a reason,
// and the document it would have filled is left as it was.
TEST(RichText, RefusesADocumentPastItsBoundsAndChangesNothing)
{
    // nested(n) wraps "x" in n braces inside the document's own group, for n + 1 levels in all. So
    // RtfMaxGroupDepth - 1 reaches the bound exactly.
    auto nested = [](int depth) {
        return QStringLiteral("{\\rtf1 ") + String(depth, u'{') + QStringLiteral("x") + String(depth, u'}') +
               QStringLiteral("}");
    };
    String huge = QStringLiteral("{\\rtf1 ");
    // The "{\rtf1 " prefix makes the input seven characters longer than RtfMaxInputChars, and the
    // document is never closed.
    huge += String(RtfMaxInputChars, u'a');
    const struct {
        const char* Name;
        String Rtf;
        const char* Reason;   // empty: read
    } cases[] = {
        {"nested to the bound", nested(RtfMaxGroupDepth - 1), ""},
        {"nested past the bound", nested(RtfMaxGroupDepth + 1), "deeper than"},
        {"nested far past it", nested(100000), "deeper than"},
        {"binary data as claimed", QStringLiteral("{\\rtf1 a\\bin3 xyzb}"), ""},
        {"binary data past the end", QStringLiteral("{\\rtf1 a\\bin99999999999 xyz}"), "binary data"},
        {"longer than read", huge, "characters long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        String error;
        // The same error string serves both calls. On success it must be empty after the load.
        const TRichTextDocument d = ParseRtf(c.Rtf, &error);
        QTextDocument doc;
        // "kept" acts as a marker: a refused load must leave it in place, while a successful load
        // must replace it.
        doc.setPlainText(QStringLiteral("kept"));
        const bool read = LoadRtfIntoDocument(c.Rtf, doc, &error);
        if (QByteArray(c.Reason).isEmpty()) {
            EXPECT_TRUE(read) << error.toStdString();
            EXPECT_TRUE(error.isEmpty());
            EXPECT_NE(doc.toPlainText(), QStringLiteral("kept"));
        } else {
            EXPECT_FALSE(read);
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.Reason))) << error.toStdString();
            EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
            EXPECT_EQ(d.PlainText(), QString());
        }
    }
    // \bin3 takes the three characters after its space as binary data and drops them, so only "a"
    // and "b" remain as text.
    EXPECT_EQ(RtfPlainText(QStringLiteral("{\\rtf1 a\\bin3 xyzb}")), QStringLiteral("ab"));

    // The rich edit keeps the reason and shows nothing of a refused document.
    TRichEdit edit(nullptr);
    edit.LoadFromText(QStringLiteral("{\\rtf1 before}"));
    // A refused load shows nothing rather than keeping "before", and it stores the reason in
    // LastLoadError. The next successful load clears that reason.
    edit.LoadFromText(nested(RtfMaxGroupDepth + 1));
    EXPECT_EQ(edit.PlainTextContent(), QString());
    EXPECT_FALSE(edit.LastLoadError().isEmpty());
    edit.LoadFromText(QStringLiteral("{\\rtf1 after}"));
    EXPECT_TRUE(edit.LastLoadError().isEmpty());
}

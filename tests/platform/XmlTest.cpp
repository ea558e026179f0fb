/*
 * Tests TXMLDocument and TXMLNode as a strict XML 1.0 reader and a fixed-layout writer. Loading
 * goes from a file, bytes or a string to one tree. A failed load throws an Exception whose message
 * names the file, the place or the offending character, and it leaves no trace of the earlier
 * root. Where strictness matters, verdicts and error lines are compared with QXmlStreamReader.
 * Reading is checked for root choice, element-only children, exact names, attribute defaults, kept
 * blanks and input encodings. Writing is checked for exact output bytes, round trips, refusal of
 * anything the reader would reject, and an untouched target file after a failed save.
 */
#include "platform/Xml.h"

#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Loads `bytes` through a file, as the program does.
void LoadBytes(TXMLDocument& doc, const TempFolder& tmp, const QByteArray& bytes)
{
    // Every call rewrites the same in.xml, so the error messages can be checked for that one path.
    tmp.Write(QStringLiteral("in.xml"), bytes);
    doc.LoadFromFile(tmp.File(QStringLiteral("in.xml")));
}

// Returns the message of the load failure, or an empty string when the load succeeds; a null bytes
// pointer loads a file that was never written.
String LoadError(const TempFolder& tmp, const QByteArray* bytes)
{
    TXMLDocument doc;
    // A root exists before the load, so the check in the handler can tell whether a failed load
    // clears it.
    doc.CreateRoot(QStringLiteral("stale"));
    try {
        if (bytes) {
            LoadBytes(doc, tmp, *bytes);
        } else {
            doc.LoadFromFile(tmp.File(QStringLiteral("missing.xml")));
        }
    } catch (const Exception& e) {
        // Runs only on failure, and requires the old stale root to be gone, not kept beside the
        // error.
        EXPECT_TRUE(doc.DocumentElement().IsNull()) << "a failed load leaves nothing of the old document";
        return e.Message();
    }
    return {};
}

TEST(Xml, BrokenFilesRaiseAClearError)
{
    TempFolder tmp;
    QByteArray garbage;
    // A fixed arithmetic pattern, so the same 4096 bytes are used on every run.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 7919 + 13) % 256);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", QByteArray()},
        {"only blanks", QByteArray("  \r\n\t ")},
        {"not XML", QByteArray("hello world")},
        {"truncated", QByteArray("<Conf_Settings><lastlang><language>Eng")},
        {"unclosed root", QByteArray("<Par_Gen>\n  <SNMP_Manager_IP1>10</SNMP_Manager_IP1>\n")},
        {"mismatched tags", QByteArray("<a><b></a></b>")},
        {"only a comment", QByteArray("<!-- SW_VERSION = 1.000 -->")},
        {"text outside the root", QByteArray("junk<a/>")},
        {"text after the root", QByteArray("<a/>junk")},
        {"two roots", QByteArray("<a/><b/>")},
        {"bad attribute", QByteArray("<a x=1/>")},
        {"binary garbage", garbage},
        {"NUL bytes", QByteArray("<a>\0\0\0</a>", 10)},
        {"unknown encoding", QByteArray("<?xml version=\"1.0\" encoding=\"x-klingon\"?><a/>")},
        {"half a UTF-16 file", QByteArray("\xFF\xFE<\0a\0>\0", 8)},
        // What a lenient reader would let through: none of it is XML 1.0.
        {"bare & in an attribute", QByteArray("<SNMP_Agent_Access><row Mnemonic=\"Boiler & pumps\"/></SNMP_Agent_Access>")},
        {"bare & in text", QByteArray("<a>salt & pepper</a>")},
        {"& without ;", QByteArray("<a>&amp</a>")},
        {"bare < in text", QByteArray("<a>1 < 2</a>")},
        {"< in an attribute", QByteArray("<a x=\"1<2\"/>")},
        {"undefined entity", QByteArray("<a>&nbsp;</a>")},
        {"unclosed inner tag", QByteArray("<a><b></a>")},
        {"duplicate attribute", QByteArray("<row Enable=\"Y\" Enable=\"N\"/>")},
        {"text and a second root after the root", QByteArray("<a/>tail<b/>")},
        {"character reference to NUL", QByteArray("<a>&#0;</a>")},
        {"character reference to a surrogate", QByteArray("<a>&#xD800;</a>")},
        {"character reference beyond Unicode", QByteArray("<a>&#x110000;</a>")},
        {"character reference that is no number", QByteArray("<a>&#xZZ;</a>")},
        {"control character", QByteArray("<a>\x01</a>")},
        {"undeclared bytes that are not UTF-8", QByteArray("<l>Fran\xE7" "ais</l>")},
        {"UTF-8 declared, other bytes", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><l>\xE7\x80</l>")},
        {"ASCII declared, other bytes", QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><l>\xC3\xA7</l>")},
    };
    for (const auto& c : cases) {
        const String message = LoadError(tmp, &c.bytes);
        EXPECT_FALSE(message.isEmpty()) << c.what << ": no error";
        // Every message must name the file as well as the fault.
        EXPECT_TRUE(message.contains(tmp.File(QStringLiteral("in.xml")))) << c.what << ": " << message.toStdString();
    }
    const String missing = LoadError(tmp, nullptr);
    EXPECT_TRUE(missing.contains(tmp.File(QStringLiteral("missing.xml")))) << missing.toStdString();
    // A file that was never written is reported by path and as not existing, not as a parse error.
    EXPECT_TRUE(missing.contains(QStringLiteral("does not exist"))) << missing.toStdString();

    // A character that shows as nothing is named, not quoted blank.
    for (const QByteArray& bytes : {QByteArray("<a>\0</a>", 8), QByteArray("<a>x\0</a>", 9), QByteArray("<a>\x02</a>")}) {
        // A lone NUL, a NUL after text, and a control character: the message must spell the
        // character as U+00.. and contain no raw control character itself.
        const String message = LoadError(tmp, &bytes);
        EXPECT_TRUE(message.contains(QStringLiteral("U+00"))) << message.toStdString();
        for (QChar c : message) EXPECT_NE(c.category(), QChar::Other_Control) << message.toStdString();
    }

    // The place of a syntax error is named.
    const QByteArray truncated("<a>\n  <b>1</b>\n  <c>");
    EXPECT_TRUE(LoadError(tmp, &truncated).contains(QStringLiteral("line 3"))) << LoadError(tmp, &truncated).toStdString();
}

// A start tag of hundreds of attributes is checked as a short one is: the same
// verdict as a strict reader over the text as it stands, on the same line,
// wherever in the tag the fault lies; a good one reads whole.
TEST(Xml, WideTagsAreCheckedAsShortOnes)
{
    // Returns attributes a<i>="v<i>" for i from `from` up to but not including `to`, each preceded
    // by sep; e.g. attributes(0, 3) gives ` a0="v0" a1="v1" a2="v2"`, so names repeat only when
    // two ranges overlap.
    const auto attributes = [](int from, int to, const char* sep = " ") {
        QByteArray out;
        for (int i = from; i < to; ++i) out += sep + QByteArray("a") + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
        return out;
    };
    const struct {
        const char* What;
        QByteArray Xml;
        int Attributes;   // on the root when it reads; -1 when it must not
        bool SameLine;    // the strict reader names the same line
    } cases[] = {
        {"empty root", "<r" + attributes(0, 300) + "/>", 300, true},
        {"root with content, lines between attributes, odd values",
         "<r" + attributes(0, 150, "\n ") + " q='a>b/c' e=\"&amp;&lt;\"" + attributes(150, 300) + "\n>\n<c x=\"1\"/>text</r>", 302, true},
        {"a wide child", "<r><c" + attributes(0, 200) + ">t</c><c" + attributes(0, 200) + "/></r>", 0, true},
        {"one name twice, far apart", "<r a0=\"x\"" + attributes(1, 200) + "\n a0=\"y\"/>", -1, false},
        {"one name twice, near the start", "<r" + attributes(0, 3) + " a1=\"y\"" + attributes(3, 200) + "/>", -1, false},
        {"a < in a late value", "<r" + attributes(0, 150) + " b=\"1<2\"" + attributes(150, 200) + "/>", -1, true},
        {"an unknown entity in a late value", "<r" + attributes(0, 150) + " b=\"&nbsp;\"" + attributes(150, 200) + "/>", -1, true},
        {"a prefix declared late", "<p:r p:x=\"1\"" + attributes(0, 200) + " xmlns:p=\"urn:p\"/>", 202, true},
        {"a prefix never declared, late", "<r" + attributes(0, 150) + " q:x=\"1\"" + attributes(150, 200) + "/>", -1, true},
        {"inside a comment and character data",
         "<r><!--<x" + attributes(0, 200) + " a0=\"d\"/>--><![CDATA[<y" + attributes(0, 200) + " a0=\"d\"/>]]></r>", 0, true},
        {"after a document type with an internal subset",
         "<!DOCTYPE r [<!ENTITY e \"x>]y\">]>\n<r" + attributes(0, 200) + " t=\"&e;\"/>", 201, true},
        {"a mismatched end tag lines later", "<r" + attributes(0, 200) + ">\n<c>\n\n</d></r>", -1, true},
        {"cut inside the tag", "<r" + attributes(0, 200) + " a", -1, true},
        {"a value never closed", "<r" + attributes(0, 200) + " b=\"x/>", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const String xml = QString::fromUtf8(c.Xml);
        // QXmlStreamReader, read to the end, gives the reference verdict and the reference error
        // line for each case.
        QXmlStreamReader strict(xml);
        while (!strict.atEnd()) strict.readNext();
        TXMLDocument doc;
        bool read = true;
        try {
            doc.LoadFromString(xml);
        } catch (const Exception& e) {
            read = false;
            // A failed load must also leave a positive error code.
            EXPECT_GT(doc.ParseErrorCode(), 0);
            if (c.SameLine) {
                // Only asked where SameLine is set; the duplicate-name cases are left out of this
                // check.
                EXPECT_EQ(doc.ParseErrorLine(), strict.lineNumber()) << e.Message().toStdString();
            }
        }
        // The document must read exactly when the strict reader finds no error, and that must
        // match the sign of the expected attribute count.
        EXPECT_EQ(read, !strict.hasError()) << strict.errorString().toStdString();
        EXPECT_EQ(read, c.Attributes >= 0);
        if (read) {
            // Counts include every attribute written: 302 is the 300 generated plus q and e; 202
            // is p:x, the 200 generated and xmlns:p, so a namespace declaration counts too; 201
            // adds t.
            EXPECT_EQ(int(doc.DocumentElement().Attributes().size()), c.Attributes);
        }
    }
    // A name given twice is named, on its own line.
    try {
        TXMLDocument doc;
        doc.LoadFromString(QString::fromUtf8("<r a0=\"x\"" + attributes(1, 200) + "\n\n a7=\"y\"/>"));
        // Reached only if the load did not throw.
        ADD_FAILURE() << "read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("'a7'"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 3"))) << e.Message().toStdString();
    }
}

TEST(Xml, EveryCutOfAGoodFileFailsCleanlyOrLoads)
{
    // A file with a declaration, comments before and after the root, nesting, text and attributes,
    // used whole and in pieces.
    const QByteArray good = "<?xml version=\"1.0\"?>\n<!--c-->\n<Conf_Settings>\n  <lastproj>\n    <projectname>Plant A</projectname>\n"
                            "  </lastproj>\n  <row Enable=\"Y\" OID=\"1.3.6\"/>\n</Conf_Settings>\n<!--SW_VERSION = 1.000-->\n";
    // Every prefix, from zero bytes to the whole file, is loaded; a prefix may throw, but any
    // prefix that loads must have Conf_Settings as its root.
    for (int n = 0; n <= good.size(); ++n) {
        TXMLDocument doc;
        try {
            doc.LoadFromBytes(good.left(n));
            EXPECT_EQ(doc.DocumentElement().NodeName(), QStringLiteral("Conf_Settings")) << n;
        } catch (const Exception&) {
        }
    }
    // Damaged bytes anywhere: an error or a document, never a crash.
    std::mt19937 rng(7);
    // The fixed seed makes every run damage the same bytes the same way.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        // Each round overwrites one to four bytes, cycling with round % 4, at random positions
        // with random values.
        for (int k = 0; k < 1 + round % 4; ++k) bad[int(rng() % unsigned(bad.size()))] = char(rng() % 256);
        TXMLDocument doc;
        try {
            doc.LoadFromBytes(bad);
            // Reading the children's text and saving again exercise the loaded tree, not only the
            // parser.
            for (const TXMLNode& n : doc.DocumentElement().ChildNodes()) (void)n.Text();
            (void)doc.SaveToBytes();
        } catch (const Exception&) {
        }
    }
}

TEST(Xml, FirstElementIsTheRootWhateverStandsBeforeIt)
{
    TXMLDocument doc;
    // A declaration, a comment and a processing instruction come before the root, and a comment
    // comes after it; none of them may be taken as the root.
    doc.LoadFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<?app x?>\n"
                                      "<Whatever><lastlang><language>Deutsch</language></lastlang></Whatever>\n"
                                      "<!--SW_VERSION = 1.000-->\n"));
    const TXMLNode root = doc.DocumentElement();
    EXPECT_EQ(root.NodeName(), QStringLiteral("Whatever"));
    EXPECT_EQ(root.ChildNode(QStringLiteral("lastlang")).ChildNode(QStringLiteral("language")).Text(), QStringLiteral("Deutsch"));
}

TEST(Xml, ChildrenAreElementsOnlyAndNamesAreExact)
{
    TXMLDocument doc;
    // Mixed content: text, a comment, a processing instruction and CDATA between the elements, and
    // two a elements plus an A that differ only in case.
    doc.LoadFromString(QStringLiteral("<r>text<!--c--><a>1</a><?pi?><b/>more<a>2</a><![CDATA[x]]><A>3</A></r>"));
    const TXMLNode root = doc.DocumentElement();
    const auto kids = root.ChildNodes();
    // Only the four elements count as children; text, the comment, the processing instruction and
    // CDATA do not.
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0].NodeName(), QStringLiteral("a"));
    EXPECT_EQ(kids[1].NodeName(), QStringLiteral("b"));
    EXPECT_EQ(kids[2].Text(), QStringLiteral("2"));
    EXPECT_EQ(kids[3].NodeName(), QStringLiteral("A"));
    EXPECT_EQ(root.ChildNode(QStringLiteral("a")).Text(), QStringLiteral("1")) << "the first of that name";
    EXPECT_EQ(root.ChildNode(QStringLiteral("A")).Text(), QStringLiteral("3"));
    EXPECT_TRUE(root.FindNode(QStringLiteral("c")).IsNull());
    // The CDATA content x counts as direct text; the texts of child elements do not.
    EXPECT_EQ(root.Text(), QStringLiteral("textmorex")) << "the text directly inside";
}

TEST(Xml, NullHandlesReadAsEmptyAndRefuseWrites)
{
    TXMLDocument doc;
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    // ChildNode on a null handle returns another null handle, so lookups chain without checks in
    // between.
    const TXMLNode none = doc.DocumentElement().ChildNode(QStringLiteral("x")).ChildNode(QStringLiteral("y"));
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(bool(none));
    EXPECT_EQ(none.NodeName(), String());
    EXPECT_EQ(none.Text(), String());
    EXPECT_TRUE(none.ChildNodes().empty());
    EXPECT_FALSE(none.HasAttribute(QStringLiteral("a")));
    EXPECT_EQ(none.Attribute(QStringLiteral("a")), String());
    EXPECT_EQ(none.AttributeOr(QStringLiteral("a"), QStringLiteral("def")), QStringLiteral("def"));

    TXMLNode root = doc.CreateRoot(QStringLiteral("r"));
    // Names that are empty, contain a blank or a markup character, or start with a digit or a
    // hyphen are refused, both for elements and for attributes.
    for (const char* bad : {"", "a b", "1a", "a<b", "a=b", "a/b", "-a"}) {
        EXPECT_THROW(root.AddChild(QString::fromLatin1(bad)), EXMLDocError) << bad;
        EXPECT_THROW(root.SetAttribute(QString::fromLatin1(bad), QStringLiteral("v")), EXMLDocError) << bad;
    }
    // Underscores, and hyphens and dots after the first character, are accepted.
    EXPECT_NO_THROW(root.AddChild(QStringLiteral("SNMP_Manager_IP1")));
    EXPECT_NO_THROW(root.AddChild(QStringLiteral("x-y.z")));

    // A writable copy of a null handle still refuses every kind of write.
    TXMLNode writable = none;
    EXPECT_THROW(writable.SetText(QStringLiteral("v")), EXMLDocError);
    EXPECT_THROW(writable.SetAttribute(QStringLiteral("a"), QStringLiteral("v")), EXMLDocError);
    EXPECT_THROW(writable.AddChild(QStringLiteral("c")), EXMLDocError);
}

TEST(Xml, MissingAttributesTakeTheDefaultEmptyOnesDoNot)
{
    TXMLDocument doc;
    // Mixes an empty value, padded blanks, a single-quoted value and predefined entities in one
    // element.
    doc.LoadFromString(QStringLiteral("<r><row Enable=\"\" Name=\"  padded  \" Mode='set' Community_String=\"a&amp;b&quot;&lt;\"/></r>"));
    const TXMLNode row = doc.DocumentElement().ChildNode(QStringLiteral("row"));
    const struct {
        const char* name;
        bool present;
        const char* value;
    } cases[] = {
        {"Enable", true, ""},
        {"Name", true, "  padded  "},
        {"Mode", true, "set"},
        {"Community_String", true, "a&b\"<"},
        {"OID", false, "dflt"},
        {"enable", false, "dflt"}, // names are exact
    };
    for (const auto& c : cases) {
        const String name = QString::fromLatin1(c.name);
        EXPECT_EQ(row.HasAttribute(name), c.present) << c.name;
        // AttributeOr falls back only when the attribute is absent; an empty Enable stays empty,
        // and the lower-case enable is absent.
        EXPECT_EQ(row.AttributeOr(name, QStringLiteral("dflt")), QString::fromLatin1(c.value)) << c.name;
        // Attribute returns an empty string for an absent attribute, so it cannot tell absent from
        // empty; HasAttribute can.
        EXPECT_EQ(row.Attribute(name), c.present ? QString::fromLatin1(c.value) : String()) << c.name;
    }
}

TEST(Xml, TextKeepsItsBlanks)
{
    TXMLDocument doc;
    // Blank-only text and leading blanks are kept, self-closing and empty elements both read as
    // empty, a line break stays, and a character reference decodes.
    doc.LoadFromString(QStringLiteral("<r><a>  </a><b> 1</b><c/><d></d><e>x\ny</e><f>\u00E8&#x20AC;</f></r>"));
    const TXMLNode r = doc.DocumentElement();
    EXPECT_EQ(r.ChildNode(QStringLiteral("a")).Text(), QStringLiteral("  "));
    EXPECT_EQ(r.ChildNode(QStringLiteral("b")).Text(), QStringLiteral(" 1"));
    EXPECT_EQ(r.ChildNode(QStringLiteral("c")).Text(), String());
    EXPECT_EQ(r.ChildNode(QStringLiteral("d")).Text(), String());
    EXPECT_EQ(r.ChildNode(QStringLiteral("e")).Text(), QStringLiteral("x\ny"));
    EXPECT_EQ(r.ChildNode(QStringLiteral("f")).Text(), QStringLiteral("\u00E8\u20AC"));
}

TEST(Xml, ReadsTheEncodingsWindowsProgramsWrite)
{
    const String expected = QStringLiteral("Fran\u00E7ais \u20AC");
    const QByteArray utf8Body = "<l>Fran\xC3\xA7" "ais \xE2\x82\xAC</l>";
    // Writes the mark, then each UTF-16 unit in the chosen byte order; text outside the BMP would
    // go out as its two halves.
    auto utf16 = [](const String& text, bool bigEndian) {
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out += bigEndian ? hi : lo;
            out += bigEndian ? lo : hi;
        }
        return out;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", utf8Body},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8Body},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Body},
        {"UTF-16 LE", utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><l>") + expected + QStringLiteral("</l>"), false)},
        {"UTF-16 BE", utf16(QStringLiteral("<l>") + expected + QStringLiteral("</l>"), true)},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><l>Fran\xE7" "ais \x80</l>"},
        {"windows-1252 declared", "<?xml version='1.0' encoding='windows-1252'?>\r\n<l>Fran\xE7" "ais \x80</l>"},
    };
    // The ISO-8859-1 case expects byte 0x80 to read as the euro sign just as the windows-1252 case
    // does, so the tree must match across every encoding listed.
    for (const auto& c : cases) {
        TXMLDocument doc;
        ASSERT_NO_THROW(doc.LoadFromBytes(c.bytes)) << c.what;
        EXPECT_EQ(doc.DocumentElement().Text(), expected) << c.what;
    }
}

TEST(Xml, WrittenBytesHaveTheFixedLayout)
{
    TXMLDocument doc;
    TXMLNode root = doc.CreateRoot(QStringLiteral("Par_Gen"));
    doc.AddDocumentComment(QStringLiteral("SW_VERSION = 1.000"));
    root.AddChild(QStringLiteral("SNMP_Manager_IP1")).SetText(QStringLiteral("192"));
    root.AddChild(QStringLiteral("SNMP_Name_of_Station")).SetText(QStringLiteral(" a<b & \u00E8 "));
    root.AddChild(QStringLiteral("Empty")).SetText(String());
    TXMLNode section = root.AddChild(QStringLiteral("Section"));
    TXMLNode row = section.AddChild(QStringLiteral("row"));
    row.SetAttribute(QStringLiteral("Enable"), QStringLiteral("Y"));
    row.SetAttribute(QStringLiteral("Text"), QStringLiteral("say \"hi\""));
    row.SetAttribute(QStringLiteral("Enable"), QStringLiteral("N")); // replaced in place

    // Two spaces per level, an empty element as <Empty />, a space before />, < and & escaped in
    // text, quotes escaped in attributes, UTF-8 bytes, and the document comment after the root.
    const QByteArray expected = "<Par_Gen>\n"
                                "  <SNMP_Manager_IP1>192</SNMP_Manager_IP1>\n"
                                "  <SNMP_Name_of_Station> a&lt;b &amp; \xC3\xA8 </SNMP_Name_of_Station>\n"
                                "  <Empty />\n"
                                "  <Section>\n"
                                "    <row Enable=\"N\" Text=\"say &quot;hi&quot;\" />\n"
                                "  </Section>\n"
                                "</Par_Gen>\n"
                                "<!--SW_VERSION = 1.000-->\n";
    EXPECT_EQ(doc.SaveToBytes(), expected);
    // SaveToString must give the same text as the saved bytes.
    EXPECT_EQ(doc.SaveToString(), QString::fromUtf8(expected));

    TempFolder tmp;
    doc.SaveToFile(tmp.File(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(tmp.Read(QStringLiteral("ParGen.xml")), expected) << "no mark, no declaration, LF only";
}

TEST(Xml, ValuesSurviveASaveAndLoad)
{
    const String values[] = {
        QStringLiteral(""), QStringLiteral("  "), QStringLiteral(" lead and trail "), QStringLiteral("line\nbreak"),
        QStringLiteral("cr\rlf\r\n"), QStringLiteral("tab\there"), QStringLiteral("<>&\"'"), QStringLiteral("]]>"),
        QStringLiteral("\u00B6\u20AC\u4E2D\U0001F600"), QStringLiteral("-->"),
        // Allowed though odd: DEL and C1 controls, noncharacters other than U+FFFE and U+FFFF.
        QStringLiteral("\u007F\u0085\u009F"), QStringLiteral("\uFDD0\uFFFD\U0001FFFE\U0010FFFF"),
        // A leading U+FEFF belongs to the value; it is no byte-order mark there.
        QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFpump"),
    };
    TXMLDocument doc;
    TXMLNode root = doc.CreateRoot(QStringLiteral("r"));
    for (const String& v : values) {
        TXMLNode e = root.AddChild(QStringLiteral("e"));
        e.SetText(v);
        e.SetAttribute(QStringLiteral("a"), v);
    }
    TXMLDocument back;
    // Each value goes out both as text and as an attribute; blanks, line breaks and carriage
    // returns must come back unchanged in both places, though a reader normalises line ends and
    // attribute whitespace.
    back.LoadFromBytes(doc.SaveToBytes());
    const auto kids = back.DocumentElement().ChildNodes();
    // The count is checked first so the loop below cannot index past the end.
    ASSERT_EQ(kids.size(), std::size(values));
    for (std::size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i].Text(), values[i]) << i;
        EXPECT_EQ(kids[i].Attribute(QStringLiteral("a")), values[i]) << i;
    }
}

TEST(Xml, ClearAndRebuildAsTheWritersDo)
{
    TXMLDocument doc;
    doc.LoadFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!--before--><old><x/></old>"));
    // A document that already has a root refuses a second CreateRoot.
    EXPECT_THROW(doc.CreateRoot(QStringLiteral("second")), EXMLDocError);
    // Setting the document inactive drops the tree; setting it active again allows a new root.
    doc.SetActive(false);
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    doc.SetActive(true);
    doc.CreateRoot(QStringLiteral("Conf_Settings")).AddChild(QStringLiteral("lastlang")).AddChild(QStringLiteral("language")).SetText(QStringLiteral("English"));
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("<Conf_Settings>\n  <lastlang>\n    <language>English</language>\n  </lastlang>\n</Conf_Settings>\n"));

    // A loaded file's declaration is not written back: the output is UTF-8 and starts with the root.
    doc.LoadFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00E8</r>"));
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("<r>\xC3\xA8</r>\n"));
    doc.LoadFromString(QStringLiteral("<!--before--><?pi?><r/><!--after-->"));
    // The comment and the processing instruction before the root are not written back; the comment
    // after the root is.
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("<r />\n<!--after-->\n"));

    // SetText replaces what the element held.
    doc.LoadFromString(QStringLiteral("<r><a>old<b/>more</a></r>"));
    TXMLNode a = doc.DocumentElement().ChildNode(QStringLiteral("a"));
    a.SetText(QStringLiteral("new"));
    EXPECT_EQ(a.Text(), QStringLiteral("new"));
    // SetText removes the child element b along with the old text.
    EXPECT_TRUE(a.ChildNodes().empty());
}

TEST(Xml, FailedSaveRaisesAndKeepsTheOldFile)
{
    TempFolder tmp;
    // Three targets that cannot be written: a file in a folder that does not exist, a read-only
    // file, and a path that is a folder.
    tmp.Write(QStringLiteral("ro/ParGen.xml"), "<old/>");
    QFile::setPermissions(tmp.File(QStringLiteral("ro/ParGen.xml")), QFileDevice::ReadOwner);
    // Writing a file under dir/ParGen.xml makes that path a folder.
    tmp.Write(QStringLiteral("dir/ParGen.xml/x"), "");

    TXMLDocument doc;
    doc.CreateRoot(QStringLiteral("Par_Gen"));
    for (const String& path : {tmp.File(QStringLiteral("gone/ParGen.xml")), tmp.File(QStringLiteral("ro/ParGen.xml")),
                               tmp.File(QStringLiteral("dir/ParGen.xml"))}) {
        try {
            doc.SaveToFile(path);
            ADD_FAILURE() << "saved " << path.toStdString();
        } catch (const Exception& e) {
            // The error message must name the path that could not be written.
            EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
        }
    }
    // The read-only file keeps its old content, and no missing folder is created by the failed
    // save.
    EXPECT_EQ(tmp.Read(QStringLiteral("ro/ParGen.xml")), "<old/>");
    EXPECT_FALSE(DirectoryExists(tmp.File(QStringLiteral("gone"))));
}

// A character XML cannot hold would make the file unreadable (the reader
// refuses it even as a character reference) or, a NUL, cut the text short:
// the document refuses it where it comes in, before any file is touched.
TEST(Xml, WriterRefusesWhatTheReaderRefusesAndTheOldFileStaysWhole)
{
    TempFolder tmp;
    const QByteArray old = "<SNMP_Agent_Access>\n  <row Mnemonic=\"pump1\" />\n</SNMP_Agent_Access>\n";
    tmp.Write(QStringLiteral("SNMP_Manager.xml"), old);
    const String path = tmp.File(QStringLiteral("SNMP_Manager.xml"));

    // NUL, C0 controls other than tab, line feed and carriage return, U+FFFE, U+FFFF, and lone
    // high and low surrogates.
    const String bad[] = {
        QString(QChar(0)), QStringLiteral("\u0001"), QStringLiteral("\u0008"), QStringLiteral("\u000B"),
        QStringLiteral("\u001F"), QStringLiteral("\uFFFE"), QStringLiteral("\uFFFF"), QString(QChar(char16_t(0xD800))),
        QString(QChar(char16_t(0xDC00))),
    };
    const auto Q = [](const char* s) { return QString::fromLatin1(s); };
    using TWrite = std::function<void(TXMLDocument&, const String&)>;
    const struct {
        const char* Where;
        bool NamesTheCharacter;
        TWrite Write;
    } writes[] = {
        {"attribute value", true,
         [&](TXMLDocument& d, const String& c) {
             d.CreateRoot(Q("r")).AddChild(Q("row")).SetAttribute(Q("Mnemonic"), Q("pump") + c + Q("1"));
         }},
        {"element text", true, [&](TXMLDocument& d, const String& c) { d.CreateRoot(Q("r")).SetText(Q("pump") + c); }},
        {"comment", true,
         [&](TXMLDocument& d, const String& c) {
             d.CreateRoot(Q("r"));
             d.AddDocumentComment(Q("SW_VERSION = ") + c);
         }},
        {"element name", false, [&](TXMLDocument& d, const String& c) { d.CreateRoot(Q("r")).AddChild(Q("row") + c); }},
        {"attribute name", false,
         [&](TXMLDocument& d, const String& c) { d.CreateRoot(Q("r")).SetAttribute(Q("a") + c, Q("x")); }},
    };
    for (const String& c : bad)
        for (const auto& w : writes) {
            // Label for failures, e.g. "comment with U+FFFE".
            const std::string what = std::string(w.Where) + " with " + CharCodeName(c, 0).toStdString();
            TXMLDocument doc;
            try {
                // Either the write or the save may throw EXMLDocError; both run before the check
                // so the case passes whichever refuses.
                w.Write(doc, c);
                doc.SaveToFile(path);
                ADD_FAILURE() << "written: " << what;
            } catch (const EXMLDocError& e) {
                // For a name, the message need not contain the character's code; for values and
                // comments, it must.
                if (w.NamesTheCharacter) {
                    EXPECT_TRUE(e.Message().contains(CharCodeName(c, 0))) << e.Message().toStdString();
                }
            }
            // The old file must be byte for byte the same after every attempt.
            EXPECT_EQ(tmp.Read(QStringLiteral("SNMP_Manager.xml")), old) << what;
        }

    // A comment ends at its first "--"; one ending in "-" runs into the close.
    for (const char* comment : {"a--b", "a-", "--"}) {
        TXMLDocument doc;
        doc.CreateRoot(Q("r"));
        EXPECT_THROW(doc.AddDocumentComment(Q(comment)), EXMLDocError) << comment;
    }
    TXMLDocument doc;
    // Tab, line feed, a pair and a Latin letter are storable and must come back through a file
    // unchanged; a single hyphen inside a comment is allowed.
    doc.CreateRoot(Q("r")).SetAttribute(Q("Mnemonic"), QStringLiteral("pump\t1\n\U0001F600\u00E8"));
    doc.AddDocumentComment(Q("SW_VERSION = 1.000 - a-b"));
    doc.SaveToFile(path);
    TXMLDocument back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.DocumentElement().Attribute(Q("Mnemonic")), QStringLiteral("pump\t1\n\U0001F600\u00E8"));
}

TEST(Xml, DocumentIsAnOwnedComponent)
{
    TComponent form(nullptr);
    // Created with the form as owner and never deleted here.
    auto* xml = new TXMLDocument(&form);
    xml->SetName(QStringLiteral("XML1"));
    // FindComponent must return the object registered under the name just set.
    EXPECT_EQ(form.FindComponent(QStringLiteral("XML1")), xml);
    xml->CreateRoot(QStringLiteral("r"));
    // The form deletes it; a leak or double delete shows under the sanitizers.
}

} // namespace

// .docx documents: a new document with the grid's table, and the table and
// a text put into an existing one.

#include "grid/services/ZvOfficePrivate.h"

#include <algorithm>
#include <cstring>

using namespace OfficePrivate;

namespace {

// Builds one w:p paragraph. Left alignment writes no pPr. Each tab ends the current w:t and adds a
// w:tab inside the same run, so "a\tb" becomes a w:r holding w:t "a", w:tab and w:t "b". Empty
// text gives an empty paragraph with no run.
String DocParagraph(const String& Text, TDocAlign Align)
{
    String p = QStringLiteral("<w:p>");
    if (Align != TDocAlign::Left)
        p += QStringLiteral("<w:pPr><w:jc w:val=\"%1\"/></w:pPr>")
                 .arg(Align == TDocAlign::Right ? QStringLiteral("right") : QStringLiteral("center"));
    if (!Text.isEmpty()) {
        p += QStringLiteral("<w:r>");
        String run;
        for (const QChar c : Text) {
            if (c == u'\t') {
                // xml:space="preserve" keeps the leading and trailing spaces of each piece.
                if (!run.isEmpty()) p += QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t>").arg(XmlEscaped(run));
                run.clear();
                p += QStringLiteral("<w:tab/>");
            } else {
                run += c;
            }
        }
        if (!run.isEmpty()) p += QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t>").arg(XmlEscaped(run));
        p += QStringLiteral("</w:r>");
    }
    return p + QStringLiteral("</w:p>");
}

// A text's lines, each a paragraph, as the word processor makes them when the
// text is typed with its line breaks.
String DocParagraphs(const String& Text, TDocAlign Align)
{
    String t = Text;
    // CRLF is replaced before lone CR, so "a\r\nb" gives two paragraphs, not three. split keeps
    // empty parts: a trailing line break adds an empty paragraph, and empty text still gives one
    // paragraph.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    String out;
    for (const String& line : t.split(u'\n')) out += DocParagraph(line, Align);
    return out;
}

String DocTableXml(const TDocTable& Table)
{
    // The column count is that of the longest row. Shorter rows are padded with value-initialised
    // TDocCell cells, so every w:tr has the same number of w:tc.
    size_t cols = 0;
    for (const auto& r : Table) cols = std::max(cols, r.size());
    String x = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>"
        "</w:tblBorders><w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>");
    for (size_t c = 0; c < cols; ++c) x += QStringLiteral("<w:gridCol/>");
    x += QStringLiteral("</w:tblGrid>");
    for (const auto& row : Table) {
        x += QStringLiteral("<w:tr>");
        for (size_t c = 0; c < cols; ++c) {
            const TDocCell cell = c < row.size() ? row[c] : TDocCell{};
            // A cell's line breaks become paragraphs inside the cell. Even an empty cell gets one
            // paragraph, because DocParagraphs of an empty text yields one.
            x += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/></w:tcPr>") +
                 DocParagraphs(cell.Text, cell.Align) + QStringLiteral("</w:tc>");
        }
        x += QStringLiteral("</w:tr>");
    }
    return x + QStringLiteral("</w:tbl>");
}

// Parses a fragment written with the "w:" prefix into nodes of Doc, so that
// it can be moved into a document whatever its prefixes are.
pugi::xml_document ParseFragment(const String& Body)
{
    pugi::xml_document frag;
    // The wrapper binds w: to WordMlNs so the fragment's prefixes parse. Body goes in unescaped,
    // so it must already be escaped XML. parse_ws_pcdata_single keeps a text node that is only
    // whitespace, such as a cell holding a single space.
    const String wrapped = QStringLiteral("<w:body xmlns:w=\"%1\">%2</w:body>").arg(QLatin1String(WordMlNs), Body);
    frag.load_string(Utf8(wrapped).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    return frag;
}

// Renames the fragment's "w:" elements and attributes to the prefix the document uses.
void Reprefix(pugi::xml_node Node, const std::string& Prefix)
{
    // A fragment already using "w" needs no change. Otherwise the tree is walked with an explicit
    // stack that holds element nodes only.
    if (Prefix == "w") return;
    std::vector<pugi::xml_node> todo{Node};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        const auto swap = [&](const char* name) {
            const std::string s = name;
            // Only names that start with "w:" change: with Prefix "ns0", "w:tc" becomes "ns0:tc",
            // and with an empty Prefix it becomes "tc". Names such as xml:space stay as they are.
            return s.rfind("w:", 0) == 0 ? (Prefix.empty() ? s.substr(2) : Prefix + ":" + s.substr(2)) : s;
        };
        n.set_name(swap(n.name()).c_str());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (std::strncmp(a.name(), "w:", 2) == 0) a.set_name(swap(a.name()).c_str());
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) todo.push_back(c);
    }
}

// The prefix the document binds the word-processing namespace to ("" when it is the default).
std::string WordPrefix(const pugi::xml_node& Root)
{
    // Only the root's own attributes are checked, by comparing their values with WordMlNs. "w" is
    // the answer when none matches.
    for (pugi::xml_attribute a = Root.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.value(), WordMlNs) != 0) continue;
        if (std::strcmp(a.name(), "xmlns") == 0) return "";
        if (std::strncmp(a.name(), "xmlns:", 6) == 0) return a.name() + 6;
    }
    return "w";
}

// Inserts the fragment's children before Before (or at the end of Parent when Before is null).
void InsertFragment(pugi::xml_node Parent, pugi::xml_node Before, const String& Body, const std::string& Prefix)
{
    // The children are copied because frag is local and is destroyed on return. Each copy goes
    // before the same Before node, so the copies keep their order. Each copy is re-prefixed after
    // it is inserted.
    pugi::xml_document frag = ParseFragment(Body);
    pugi::xml_node wrapper = frag.document_element();
    for (pugi::xml_node c = wrapper.first_child(); c; c = c.next_sibling()) {
        pugi::xml_node copy = Before ? Parent.insert_copy_before(c, Before) : Parent.append_copy(c);
        Reprefix(copy, Prefix);
    }
}

// The first element named bookmarkStart with this name, searched without recursion.
pugi::xml_node FindBookmark(const pugi::xml_node& Root, const String& Name)
{
    // The search is depth-first pre-order. Children are pushed in reverse so that the first child
    // is popped first, so the first match in document order is returned.
    const std::string name = Utf8(Name);
    std::vector<pugi::xml_node> todo{Root};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        if (IsNamed(n, "bookmarkStart") && name == Attr(n, "name").value()) return n;
        std::vector<pugi::xml_node> kids;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) kids.push_back(c);
        todo.insert(todo.end(), kids.rbegin(), kids.rend());
    }
    return {};
}

// The kinds of sibling that count as content standing before a bookmark in its paragraph. Others,
// such as pPr or another bookmarkStart, do not count.
bool HoldsContent(const pugi::xml_node& N)
{
    return IsNamed(N, "r") || IsNamed(N, "hyperlink") || IsNamed(N, "fldSimple") || IsNamed(N, "smartTag") ||
           IsNamed(N, "ins") || IsNamed(N, "sdt");
}

const char* const DocContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";

// Spelling marks are hidden, as in a new document. The settings' elements have
// a fixed order: the flag goes after the last of those that precede it.
void HideSpellingErrors(TOfficePackage& Package, const String& DocPart, const std::string& Prefix)
{
    // The settings part is found through the document part's relationships, by a type ending in
    // "/settings"; if several match, the last one wins.
    String part;
    for (const TRelationship& r : ReadRelationships(Package, RelsPartOf(DocPart)))
        if (r.Type.endsWith(QLatin1String("/settings"))) part = ResolvePartName(DocPart, r.Target);
    pugi::xml_document settings;
    // A settings part that fails to load, or whose root is not settings, is left unchanged.
    if (part.isEmpty() || !LoadXml(settings, Package.Part(part)) || !IsNamed(settings.document_element(), "settings"))
        return; // a document without settings shows what the reader's defaults say
    pugi::xml_node root = settings.document_element();
    // An existing flag is kept, so the element is never duplicated.
    if (Child(root, "hideSpellingErrors")) return;
    static const char* const before[] = {
        "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
        "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
        "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts", "saveSubsetFonts",
        "saveFormsData", "mirrorMargins", "alignBordersAndEdges", "bordersDoNotSurroundHeader",
        "bordersDoNotSurroundFooter", "gutterAtTop"};
    // after ends as the last child, in document order, that matches a listed name. For example, in
    // settings holding zoom and then proofState, the flag goes between the two. With no match, the
    // flag becomes the first child.
    pugi::xml_node after;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        for (const char* name : before)
            if (IsNamed(c, name)) after = c;
    // The prefix comes from the document part's root, not from the settings part's own
    // declarations.
    const std::string name = Prefix.empty() ? "hideSpellingErrors" : Prefix + ":hideSpellingErrors";
    if (after)
        root.insert_child_after(name.c_str(), after);
    else
        root.prepend_child(name.c_str());
    Package.SetPart(part, SaveXml(settings));
}

} // namespace

// Builds a package of five parts: content types, root relationships, the document's relationships
// to its settings, the settings and the document.
QByteArray NewDocument(const String& Text, const TDocTable& Table)
{
    TOfficePackage p;
    p.SetPart(QStringLiteral("[Content_Types].xml"), Xml(QLatin1String(XmlHead) + QLatin1String(DocContentTypes)));
    p.SetPart(QStringLiteral("_rels/.rels"), RootRelationships("word/document.xml"));
    p.SetPart(QStringLiteral("word/_rels/document.xml.rels"),
              Xml(QLatin1String(XmlHead) +
                  QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
                                 "Target=\"settings.xml\"/></Relationships>")
                      .arg(QLatin1String(PackageRelNs))));
    // Spelling marks are hidden: a table of grid values would be underlined all over.
    p.SetPart(QStringLiteral("word/settings.xml"),
              Xml(QLatin1String(XmlHead) + QStringLiteral("<w:settings xmlns:w=\"%1\"><w:hideSpellingErrors/></w:settings>")
                                               .arg(QLatin1String(WordMlNs))));
    // The body holds the table, then the text's paragraphs, then one empty paragraph, all before
    // the sectPr written after them.
    const String body = DocTableXml(Table) + DocParagraphs(Text, TDocAlign::Left) + DocParagraph(String(), TDocAlign::Left);
    p.SetPart(QStringLiteral("word/document.xml"),
              Xml(QLatin1String(XmlHead) + QStringLiteral("<w:document xmlns:w=\"%1\" xmlns:r=\"%2\"><w:body>%3"
                                                          "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                                                          "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1134\" "
                                                          "w:left=\"1417\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                                                          "</w:sectPr></w:body></w:document>")
                                               .arg(QLatin1String(WordMlNs), QLatin1String(RelNs), body)));
    return p.ToBytes();
}

QByteArray DocumentWithTable(const QByteArray& Package, const String& Text, const String& Bookmark,
                             const TDocTable& Table)
{
    // A package without a main part, with a main part that does not load, or whose root is not
    // document, is rejected with an Exception.
    TOfficePackage p = TOfficePackage::FromBytes(Package);
    const String docPart = MainPart(p);
    pugi::xml_document doc;
    if (docPart.isEmpty() || !LoadXml(doc, p.Part(docPart)) || !IsNamed(doc.document_element(), "document"))
        throw Exception(QStringLiteral("The file holds no document"));
    pugi::xml_node body = Child(doc.document_element(), "body");
    if (!body) throw Exception(QStringLiteral("The document has no body"));
    // The prefix is read once and used for every inserted fragment and for the settings flag.
    const std::string prefix = WordPrefix(doc.document_element());
    const String table = DocTableXml(Table);

    // The table first, while the body's first paragraph is still the one the bookmark may sit in.
    pugi::xml_node mark = Bookmark.isEmpty() ? pugi::xml_node() : FindBookmark(body, Bookmark);
    if (mark) {
        pugi::xml_node para = mark.parent();
        // With no content before the bookmark in its paragraph, the table goes before the whole
        // paragraph, and the paragraph stays intact.
        if (IsNamed(para, "p")) {
            bool contentBefore = false;
            for (pugi::xml_node c = para.first_child(); c && c != mark; c = c.next_sibling())
                contentBefore = contentBefore || HoldsContent(c);
            if (!contentBefore) {
                InsertFragment(para.parent(), para, table, prefix);
            } else {
                // The paragraph splits at the bookmark: what stands before keeps the paragraph, the
                // table follows, and the bookmark with the rest opens a new paragraph after it.
                int markIndex = 0;
                // markIndex counts all children before the mark, pPr included. The copy named rest
                // is placed after para, and its first markIndex children are removed except pPr.
                // For example, [pPr, r1, mark, r2] leaves para as [pPr, r1] and rest as [pPr,
                // mark, r2], with the table inserted between them.
                for (pugi::xml_node c = para.first_child(); c != mark; c = c.next_sibling()) ++markIndex;
                pugi::xml_node rest = para.parent().insert_copy_after(para, para);
                int index = 0;
                for (pugi::xml_node c = rest.first_child(); c && index < markIndex; ++index) {
                    const pugi::xml_node next = c.next_sibling();
                    if (!IsNamed(c, "pPr")) rest.remove_child(c);
                    c = next;
                }
                bool after = false;
                for (pugi::xml_node c = para.first_child(); c;) {
                    const pugi::xml_node next = c.next_sibling();
                    if (c == mark) after = true;
                    if (after) para.remove_child(c);
                    c = next;
                }
                InsertFragment(para.parent(), rest, table, prefix);
            }
        } else {
            // A bookmark whose parent is not a paragraph gets the table directly before it within
            // that parent.
            InsertFragment(mark.parent(), mark, table, prefix);
        }
    } else {
        // With no bookmark found, the table goes before sectPr, or is appended when Child finds no
        // sectPr. It sits between two empty paragraphs.
        pugi::xml_node sect = Child(body, "sectPr");
        InsertFragment(body, sect, DocParagraph(String(), TDocAlign::Left) + table + DocParagraph(String(), TDocAlign::Left),
                       prefix);
    }
    // The text typed at the start of the document, where it opens.
    InsertFragment(body, body.first_child(), DocParagraphs(Text, TDocAlign::Left), prefix);
    p.SetPart(docPart, SaveXml(doc));
    // The settings are changed after the document part is stored, and are written to their own
    // part.
    HideSpellingErrors(p, docPart, prefix);
    return p.ToBytes();
}

// HTML and XML export and import: the service's state and the grid's members that front it.
//
// The HTML table carries each cell's look as a CSS class (equal looks share
// one) and its pictures as JPEG files in an "images" folder beside the page,
// numbered once per document. With XHTML on, the same table is written as
// well-formed XHTML: lower-case tags, every element closed, quoted
// attributes, numeric references where HTML has named entities.
//
// The XML list is written in the encoding it declares, characters the
// encoding lacks as character references. A field's text is escaped so that
// one left-to-right pass on reading gives back exactly the text saved: "&"
// goes as "$amp;", a "$" itself as "&#36;", line breaks as references (a
// reader would fold CR LF into LF), "<", ">" and the double quote as the
// usual entities, characters no XML file can hold as "$#" code ";".

#include "grid/services/ZvGridHTMLXML.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/ZvLongWork.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "platform/ScopeGuard.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QUrl>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

TZvGridHTMLXML::TZvGridHTMLXML(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FHTMLSettings(std::make_unique<THTMLSettings>())
{
}

TZvGridHTMLXML& TZvStringGrid::HTMLXMLService() const { return MadeOnFirstUse(d->FHTMLXMLService, this); }
void TServiceEnd::operator()(TZvGridHTMLXML* Service) const { delete Service; }

const String& TZvGridProperties::XMLEncoding() const { return Grid().HTMLXMLService().XMLEncoding(); }
void TZvGridProperties::SetXMLEncoding(const String& Value) { Grid().HTMLXMLService().SetXMLEncoding(Value); }
THTMLSettings* TZvGridProperties::HTMLSettings() const { return Grid().HTMLXMLService().HTMLSettings(); }
void TZvGridProperties::SetHTMLSettings(THTMLSettings* Value) { HTMLSettings()->Assign(Value); }

String TZvStringGrid::SaveToHTMLString(const String& Dir) { return HTMLXMLService().SaveToHTMLString(Dir); }
void TZvStringGrid::SaveToHTML(const String& FileName, bool Show, bool Unicode)
{
    HTMLXMLService().SaveToHTML(FileName, Show, Unicode);
}
void TZvStringGrid::AppendToHTML(const String& FileName, bool Show, bool Unicode)
{
    HTMLXMLService().AppendToHTML(FileName, Show, Unicode);
}
void TZvStringGrid::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                              TStringList* FieldDescr, bool ExportEmptyCells)
{
    HTMLXMLService().SaveToXML(FileName, ListDescr, RecordDescr, FieldDescr, ExportEmptyCells);
}
void TZvStringGrid::LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    HTMLXMLService().LoadFromXML(FileName, LevelToRow, LoadFieldDescr);
}

// ---- HTML -----------------------------------------------------------------------------------------------------------

namespace {

constexpr TColor UnsetColor = 0x7FFFFFFF;
const String CRLF = QStringLiteral("\r\n");

// Named entities become numeric ones, which XML knows without a document type.
String NumericEntities(const String& html)
{
    String out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (html[i] == u'&') {
            const qsizetype semi = html.indexOf(u';', i);
            if (semi > i + 1 && semi - i < 10) {
                const String name = html.mid(i + 1, semi - i - 1);
                static const QStringList xmlOwn = {QStringLiteral("amp"), QStringLiteral("lt"), QStringLiteral("gt"),
                                                   QStringLiteral("quot"), QStringLiteral("apos")};
                if (!name.startsWith(u'#') && !xmlOwn.contains(name)) {
                    const String decoded = HTMLUnescape(html.mid(i, semi - i + 1), true);
                    if (decoded.size() == 1) {
                        out += QStringLiteral("&#%1;").arg(decoded[0].unicode());
                        i = semi;
                        continue;
                    }
                }
            }
        }
        out += html[i];
    }
    return out;
}

// One tag of a cell's markup in XHTML's form: names in lower case, attribute values quoted,
// the tags that hold nothing closed in place.
String XHTMLTag(const String& tag)
{
    static const QRegularExpression nameRe(QStringLiteral("^<(/?)([A-Za-z][\\w:.-]*)"));
    static const QRegularExpression attrRe(QStringLiteral("([A-Za-z_:][\\w:.-]*)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s\"'>]+)"));
    static const QStringList empty = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                      QStringLiteral("ind")};
    const QRegularExpressionMatch name = nameRe.match(tag);
    if (!name.hasMatch()) return tag;
    const bool closing = !name.captured(1).isEmpty();
    const String lower = name.captured(2).toLower();
    if (closing) return QStringLiteral("</") + lower + u'>';
    String body = tag.mid(name.capturedEnd(), tag.size() - name.capturedEnd() - 1).trimmed();
    if (body.endsWith(u'/')) body.chop(1);
    String out = u'<' + lower;
    auto it = attrRe.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch a = it.next();
        String value = a.captured(2);
        if (value.startsWith(u'\'')) value = u'"' + value.mid(1, value.size() - 2).replace(u'"', QStringLiteral("&quot;")) + u'"';
        else if (!value.startsWith(u'"')) value = u'"' + value + u'"';
        out += u' ' + a.captured(1).toLower() + u'=' + value;
    }
    return out + (empty.contains(lower) ? QStringLiteral(" />") : QStringLiteral(">"));
}

// A cell's content for an XHTML document. Markup is brought into XHTML's form; markup that an
// XML reader still refuses (a tag left open, a stray "<") goes out escaped, tags and all, so
// that the document stays well-formed and shows everything the cell holds.
String XHTMLContent(const String& content)
{
    static const QRegularExpression tagRe(QStringLiteral("<[^<>]*>"));
    String out;
    qsizetype at = 0;
    auto it = tagRe.globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += content.mid(at, m.capturedStart() - at) + XHTMLTag(m.captured());
        at = m.capturedEnd();
    }
    out += content.mid(at);
    QXmlStreamReader reader(QStringLiteral("<x>") + out + QStringLiteral("</x>"));
    while (!reader.atEnd()) reader.readNext();
    if (!reader.hasError()) return out;
    return NumericEntities(HTMLEscape(HTMLUnescape(content, true), false));
}

struct THTMLWriter {
    TZvStringGrid& Grid;
    THTMLSettings& Settings;
    String Dir;
    bool XHTML;
    std::map<String, int> Styles{};   // declarations -> class number
    std::vector<String> StyleOrder{};
    int ImageCount = 0;             // one counter for the whole document

    String Nbsp() const { return XHTML ? QStringLiteral("&#160;") : QStringLiteral("&nbsp;"); }

    int StyleClass(const String& declarations)
    {
        const auto it = Styles.find(declarations);
        if (it != Styles.end()) return it->second;
        const int n = int(StyleOrder.size());
        Styles[declarations] = n;
        StyleOrder.push_back(declarations);
        return n;
    }

    String Declarations(TBrush& brush, TFont& font, TAlignment ha, TVAlignment va)
    {
        QStringList parts;
        if (brush.Color() != UnsetColor && brush.Color() != clNone && Settings.SaveColor())
            parts << QStringLiteral("background-color: #") + ColorToHexText(brush.Color());
        if (font.Color() != UnsetColor && font.Color() != clNone && Settings.SaveColor())
            parts << QStringLiteral("color: #") + ColorToHexText(font.Color());
        parts << QStringLiteral("font-size:%1pt").arg(font.Size());
        if (font.Style().Contains(TFontStyle::fsItalic)) parts << QStringLiteral("font-style: italic");
        if (font.Style().Contains(TFontStyle::fsBold)) parts << QStringLiteral("font-weight: bold");
        parts << QStringLiteral("font-family: ") + font.Name();
        if (ha == TAlignment::taRightJustify) parts << QStringLiteral("text-align: right");
        if (ha == TAlignment::taCenter) parts << QStringLiteral("text-align: center");
        parts << (va == TVAlignment::vtaTop      ? QStringLiteral("vertical-align: top")
                  : va == TVAlignment::vtaCenter ? QStringLiteral("vertical-align: middle")
                                                 : QStringLiteral("vertical-align: bottom"));
        return parts.join(u';');
    }

    // Writes the picture as the document's next image and gives its tag; empty when there is
    // no folder to write to or nothing to write.
    String ImageTag(const QImage& image)
    {
        if (Dir.isEmpty() || image.isNull()) return {};
        const String folder = Dir + QStringLiteral("images");
        if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("Cannot create ") + folder);
        const String name = folder + QStringLiteral("/img%1.jpg").arg(++ImageCount);
        // The platform's pictures hold decoded images, so every picture is encoded afresh.
        QByteArray bytes;
        String why;
        if (!EncodeJpeg(image, bytes, 90, &why)) return {};
        SaveFileOrRaise(name, bytes);
        if (XHTML) return QStringLiteral("<img src=\"file://%1\" alt=\"\" />").arg(name);
        return QStringLiteral("<img src= \"file://%1\">").arg(name);
    }

    String ListImage(TCustomImageList* list, int index)
    {
        if (!list || index < 0 || index >= list->Count()) return {};
        TBitmap bmp;
        if (!list->GetBitmap(index, &bmp)) return {};
        return ImageTag(bmp.Image());
    }

    String GraphicImage(TGraphic* graphic)
    {
        if (!graphic || graphic->Empty()) return {};
        if (auto* bmp = dynamic_cast<TBitmap*>(graphic)) return ImageTag(bmp->Image());
        if (auto* icon = dynamic_cast<TIcon*>(graphic)) return ImageTag(icon->Image());
        TBitmap canvas(graphic->Width(), graphic->Height());
        graphic->Draw(*canvas.Canvas(), TRect{0, 0, graphic->Width(), graphic->Height()});
        return ImageTag(canvas.Image());
    }

    // The cell's content with its pictures, by the graphic's kind.
    String WithImages(int rc, int r, const String& text)
    {
        TCellGraphic* g = Settings.ExportImages() ? Grid.GetCellGraphic(rc, r) : nullptr;
        if (!g) return text;
        TCustomImageList* images = Grid.GridImages();
        switch (g->CellType()) {
        case TCellType::ctBitmap:
            if (auto* bmp = dynamic_cast<TBitmap*>(g->CellBitmap())) return text + ImageTag(bmp->Image());
            return text;
        case TCellType::ctImageList: return ListImage(images, g->CellIndex()) + text;
        case TCellType::ctDataImage: {
            bool ok = false;
            const int index = Grid.GetCellEx(rc, r).trimmed().toInt(&ok);
            return ok ? ListImage(images, index) : String();
        }
        case TCellType::ctImages: {
            String tags;
            if (auto* list = dynamic_cast<TIntList*>(g->CellBitmap()))
                for (int i = 0; i < list->Count(); ++i) tags += ListImage(images, list->Items(i));
            return tags + text;
        }
        case TCellType::ctPicture:
            if (auto* picture = dynamic_cast<TPicture*>(g->CellBitmap())) return text + GraphicImage(picture->Graphic());
            return text;
        case TCellType::ctNode: return QStringLiteral("+") + text;
        default: return text;
        }
    }

    String Linked(const String& text)
    {
        if (!Grid.URLShow() || text.contains(QStringLiteral("</"))) return text;
        String shown;
        if (text.contains(QStringLiteral("mailto:")))
            shown = text.mid(text.indexOf(QStringLiteral("mailto:")) + 7);
        else if (text.contains(QStringLiteral("://")))
            shown = text.mid(text.indexOf(QStringLiteral("://")) + 3);
        else
            return text;
        if (Grid.URLFull()) shown = text;
        shown = shown.left(255);
        if (XHTML) return QStringLiteral("<a href=\"%1\">%2</a>").arg(text, shown);
        return QStringLiteral("<a href=") + text + QStringLiteral(">") + shown + QStringLiteral("</a>");
    }

    String CellItem(int c, int r, bool header, int firstCol, bool headerWritten)
    {
        const int rc = Grid.RealColIndex(c);
        String text = Grid.CellTextToSave(rc, r);
        const bool markup = text.contains(QStringLiteral("</")) || CellTextKind(text, true) == 1;
        if (!header) {
            if (Settings.ConvertSpecialChars()) text = HTMLEscape(text, true);
            else if (XHTML && !markup) text = HTMLEscape(text, false);
            if (Settings.NonBreakingText()) text.replace(QStringLiteral(" "), Nbsp());
        } else if (XHTML && !markup) {
            text = HTMLEscape(text, false);
        }
        // Each CR is the break tag; an LF after it, or alone, stays as the whitespace it is in HTML, so that a
        // CR LF pair breaks the line once.
        text = CRToBreakTags(text);
        if (XHTML) text.replace(QStringLiteral("<br>"), QStringLiteral("<br />"));
        text = Linked(text);
        if ((header ? text : text.trimmed()).isEmpty()) text = Nbsp();
        if (XHTML) text = NumericEntities(text);

        TBrush brush;
        TFont font;
        brush.SetColor(UnsetColor);
        font.SetColor(UnsetColor);
        font.SetStyle({});
        TGridDrawState state;
        TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
        TAlignment ha = TAlignment::taLeftJustify;
        TVAlignment va = TVAlignment::vtaTop;
        // Word wrap starts from the grid's own, as the painter's does; a cell's properties or the
        // word-wrap event may change it.
        bool ww = Grid.WordWrap();
        TCellGradientDirection gd{};
        Grid.GetVisualProperties(c, r, state, true, false, true, &brush, colorTo, mirror, mirrorTo, &font, ha, va, ww,
                                 gd);
        if (header || Grid.IsFixed(c, r)) brush.SetColor(Grid.FixedColor());
        const int style = StyleClass(Declarations(brush, font, ha, va));

        String attrs;
        const TPoint span = Grid.CellSpan(rc, r);
        auto attr = [&](const char* upper, const String& value) {
            return XHTML ? QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(upper).toLower(), value)
                         : QStringLiteral(" %1=\"%2\"").arg(QString::fromLatin1(upper), value);
        };
        if (span.X > 0) attrs += attr("COLSPAN", String::number(span.X + 1));
        if (span.Y > 0) attrs += attr("ROWSPAN", String::number(span.Y + 1));
        if (!ww) attrs += XHTML ? QStringLiteral(" nowrap=\"nowrap\"") : QStringLiteral(" nowrap");
        TIntList* widths = Settings.ColWidths();
        if (header && c < widths->Count())
            attrs += XHTML ? QStringLiteral(" width=\"%1\"").arg(widths->Items(c))
                           : QStringLiteral(" WIDTH=%1").arg(widths->Items(c));
        else if (!header && !headerWritten && c - firstCol < widths->Count())
            attrs += XHTML ? QStringLiteral(" width=\"%1\"").arg(widths->Items(c - firstCol))
                           : QStringLiteral(" width=%1").arg(widths->Items(c - firstCol));
        const String open = XHTML ? QStringLiteral("<td class=\"c%1\"").arg(style) : QStringLiteral("<TD class=\"c%1\"").arg(style);
        const String content = WithImages(rc, r, text);
        return open + attrs + QStringLiteral(">") + (XHTML ? XHTMLContent(content) : content) + QStringLiteral("</td>");
    }
};

} // namespace

String TZvGridHTMLXML::SaveToHTMLString(const String& Dir) { return HTMLString(Dir, nullptr); }

String TZvGridHTMLXML::HTMLString(const String& Dir, TUnstorableCells* Unstorable)
{
    TZvStringGrid& g = *FGrid;
    THTMLSettings& settings = *HTMLSettings();
    THTMLWriter w{g, settings, Dir, settings.XHTML()};
    const bool fixedToo = g.SaveFixedCells() || g.SaveFixedCols();
    const int firstCol = fixedToo ? 0 : g.FixedCols();
    int firstRow = (g.SaveFixedCells() || g.SaveFixedRows()) ? 0 : g.FixedRows();
    const bool headerRow = g.FixedRows() > 0 && (g.SaveFixedCells() || g.SaveFixedRows());

    QStringList rows;
    auto writeRow = [&](int r, bool header) {
        rows << (w.XHTML ? QStringLiteral("<tr>") : QStringLiteral("<TR>"));
        for (int c = firstCol; c < g.ColCount(); ++c) {
            const int rc = g.RealColIndex(c);
            if (!g.IsBaseCell(rc, r)) continue;
            rows << w.CellItem(c, r, header, firstCol, headerRow);
            if (Unstorable) Unstorable->Note(rows.back(), c, r);
        }
        rows << (w.XHTML ? QStringLiteral("</tr>") : QStringLiteral("</TR>"));
    };
    if (headerRow) {
        writeRow(0, true);
        firstRow = 1;
    }
    g.ExportNotification(TGridExportState::esExportStart, firstRow);
    for (int r = firstRow; r < g.RowCount(); ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        writeRow(r, false);
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);

    String out;
    if (w.XHTML) {
        out += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + CRLF;
        out += QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"") + CRLF;
        out += QStringLiteral("  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">") + CRLF;
        out += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">") + CRLF;
    }
    if (!settings.PrefixTag().isEmpty()) out += settings.PrefixTag();
    out += QStringLiteral("<style>") + CRLF;
    for (std::size_t i = 0; i < w.StyleOrder.size(); ++i)
        out += QStringLiteral(".c%1 {%2}").arg(i).arg(w.StyleOrder[i]) + CRLF;
    out += QStringLiteral("</style>") + CRLF;
    const auto q = [&](const String& v) { return u'"' + v + u'"'; };
    String table;
    if (w.XHTML) {
        table = QStringLiteral("<table border=") + q(String::number(settings.BorderSize())) + QStringLiteral(" cellspacing=")
            + q(String::number(settings.CellSpacing())) + QStringLiteral(" cellpadding=")
            + q(String::number(settings.CellPadding()));
        if (!settings.Summary().isEmpty()) table += QStringLiteral(" summary=") + q(HTMLEscape(settings.Summary(), false));
        if (!settings.TableStyle().isEmpty()) table += u' ' + settings.TableStyle();
        table += QStringLiteral(" width=") + q(String::number(settings.Width()) + u'%') + u'>';
    } else {
        table = QStringLiteral("<TABLE BORDER=") + q(String::number(settings.BorderSize())) + QStringLiteral(" CELLSPACING=")
            + q(String::number(settings.CellSpacing())) + QStringLiteral(" CELLPADDING=")
            + q(String::number(settings.CellPadding())) + u' ';
        if (!settings.Summary().isEmpty()) table += QStringLiteral("SUMMARY=") + q(settings.Summary()) + u' ';
        if (!settings.TableStyle().isEmpty()) table += u' ' + settings.TableStyle() + u' ';
        table += QStringLiteral(" WIDTH=") + q(String::number(settings.Width()) + u'%') + u'>';
    }
    out += table + CRLF;
    for (const String& line : rows) out += line + CRLF;
    out += (w.XHTML ? QStringLiteral("</table>") : QStringLiteral("</TABLE>")) + CRLF;
    if (!settings.SuffixTag().isEmpty()) out += settings.SuffixTag() + CRLF;
    if (w.XHTML) out += QStringLiteral("</html>") + CRLF;
    return out;
}

// The most an HTML file appended to, or a header or footer file put around the table, may hold.
constexpr qint64 MaxHTMLPartBytes = qint64(64) << 20;

void TZvGridHTMLXML::WriteHTMLFile(const String& FileName, bool Show, bool Unicode, bool Append)
{
    THTMLSettings& settings = *HTMLSettings();
    String text;
    if (Append) {
        // A file that cannot be read is started afresh.
        QByteArray old;
        if (ReadFileBytes(FileName, old, MaxHTMLPartBytes)) text += JoinTextLines(SplitTextLines(DecodeTextFile(old, false)));
    }
    auto addFile = [&](const String& name) {
        if (name.isEmpty()) return;
        text += JoinTextLines(SplitTextLines(DecodeTextFile(ReadFileOrRaise(name, MaxHTMLPartBytes), false)));
    };
    addFile(settings.HeaderFile());
    String dir = QFileInfo(FileName).absolutePath();
    dir.replace(u'\\', u'/');
    if (!dir.endsWith(u'/')) dir += u'/';
    // Without Unicode the page is 7-bit: a character past it (one ConvertSpecialChars left as it is) refuses the
    // save, naming the first cell that holds one, before the file is touched.
    const TTextFileEncoding encoding = Unicode ? TTextFileEncoding::Utf16LEBom : TTextFileEncoding::Ascii7;
    TUnstorableCells unstorable(encoding);
    text += HTMLString(dir, &unstorable);
    addFile(settings.FooterFile());
    unstorable.NoteOutsideCells(text);
    unstorable.RefuseIfAny(FileName);
    SaveFileOrRaise(FileName, EncodeTextFile(text, encoding));
    if (Show || settings.AutoPreview()) OpenUrl(QUrl::fromLocalFile(FileName).toString());
}

void TZvGridHTMLXML::SaveToHTML(const String& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(FileName, Show, Unicode, false);
}

void TZvGridHTMLXML::AppendToHTML(const String& FileName, bool Show, bool Unicode)
{
    WriteHTMLFile(FileName, Show, Unicode, true);
}

// ---- XML ------------------------------------------------------------------------------------------------------------

namespace {

enum class TXMLCharset { Latin1, Windows1252, Ascii, Utf8 };

bool CharsetOf(const String& encoding, TXMLCharset& charset)
{
    const String e = encoding.trimmed().toLower();
    if (e == u"iso-8859-1" || e == u"latin1" || e == u"iso_8859-1") charset = TXMLCharset::Latin1;
    else if (e == u"windows-1252" || e == u"cp1252") charset = TXMLCharset::Windows1252;
    else if (e == u"us-ascii" || e == u"ascii") charset = TXMLCharset::Ascii;
    else if (e == u"utf-8" || e == u"utf8") charset = TXMLCharset::Utf8;
    else return false;
    return true;
}

// The text as a field: every character the charset cannot hold (and, for ISO-8859-1, the
// control codes 0x80-0x9F that a reader might take for windows-1252) as a reference.
String EscapeXMLField(const String& text, TXMLCharset charset)
{
    String out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const char16_t u = ch.unicode();
        switch (u) {
        case u'&': out += QStringLiteral("$amp;"); continue;
        case u'$': out += QStringLiteral("&#36;"); continue;
        case u'>': out += QStringLiteral("&gt;"); continue;
        case u'<': out += QStringLiteral("&lt;"); continue;
        case u'"': out += QStringLiteral("&quot;"); continue;
        case u'\r': out += QStringLiteral("&#13;"); continue;
        case u'\n': out += QStringLiteral("&#10;"); continue;
        default: break;
        }
        char32_t code = u;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(ch, text[i + 1]);
            ++i;
        } else if ((u < 0x20 && u != u'\t') || ch.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            // No XML file can hold these, not even as references: they go as our own reference.
            out += QStringLiteral("$#%1;").arg(quint32(u));
            continue;
        }
        bool plain = true;
        switch (charset) {
        case TXMLCharset::Ascii: plain = code < 0x80; break;
        case TXMLCharset::Latin1: plain = code < 0x80 || (code >= 0xA0 && code <= 0xFF); break;
        case TXMLCharset::Windows1252:
            plain = code < 0x80 || (code >= 0xA0 && code <= 0xFF) || EncodeWindows1252(QString(ch)) != "?";
            break;
        case TXMLCharset::Utf8: plain = true; break;
        }
        if (plain) out += code > 0xFFFF ? QString::fromUcs4(&code, 1) : QString(ch);
        else out += QStringLiteral("&#%1;").arg(quint32(code));
    }
    return out;
}

QByteArray EncodeXMLText(const String& text, TXMLCharset charset)
{
    switch (charset) {
    case TXMLCharset::Utf8: return text.toUtf8();
    case TXMLCharset::Windows1252: return EncodeWindows1252(text);
    case TXMLCharset::Latin1:
    case TXMLCharset::Ascii: return text.toLatin1();
    }
    return text.toUtf8();
}

// One pass from left to right: what a replacement gives is never read again.
String UnescapeXMLText(const String& text)
{
    String out;
    out.reserve(text.size());
    static const std::pair<const char*, char16_t> named[] = {
        {"$amp;", u'&'}, {"&amp;", u'&'}, {"&gt;", u'>'}, {"&lt;", u'<'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text[i];
        if (ch == u'&' || ch == u'$') {
            bool done = false;
            for (const auto& [name, value] : named) {
                const String n = QString::fromLatin1(name);
                if (text.mid(i, n.size()) == n) {
                    out += QChar(value);
                    i += n.size();
                    done = true;
                    break;
                }
            }
            if (done) continue;
            if (ch == u'$' && i + 2 < text.size() && text[i + 1] == u'#') {
                const qsizetype semi = text.indexOf(u';', i);
                bool ok = false;
                const uint code = semi > i + 2 && semi - i <= 8 ? text.mid(i + 2, semi - i - 2).toUInt(&ok) : 0;
                if (ok && code <= 0xFFFF) {
                    out += QChar(char16_t(code));
                    i = semi + 1;
                    continue;
                }
            }
            if (ch == u'&' && i + 2 < text.size() && text[i + 1] == u'#') {
                const qsizetype semi = text.indexOf(u';', i);
                if (semi > i + 2 && semi - i <= 12) {
                    const String digits = text.mid(i + 2, semi - i - 2);
                    bool ok = false;
                    const uint code = digits.startsWith(u'x') || digits.startsWith(u'X') ? digits.mid(1).toUInt(&ok, 16)
                                                                                          : digits.toUInt(&ok, 10);
                    if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                        const char32_t c32 = code;
                        out += QString::fromUcs4(&c32, 1);
                        i = semi + 1;
                        continue;
                    }
                }
            }
        }
        out += ch;
        ++i;
    }
    return out;
}

} // namespace

void TZvGridHTMLXML::SaveToXML(const String& FileName, const String& ListDescr, const String& RecordDescr,
                              TStringList* FieldDescr, bool ExportEmptyCells)
{
    TZvStringGrid& g = *FGrid;
    TXMLCharset charset = TXMLCharset::Latin1;
    if (!CharsetOf(XMLEncoding(), charset))
        throw EZvGridError(QStringLiteral("Cannot write XML in the encoding ") + XMLEncoding());
    const TSavedColumns saved(g);
    TZvGridTextFormats& progress = g.TextFormatsService();
    progress.StartProgress();
    String text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" ?>").arg(XMLEncoding()) + CRLF;
    text += u'<' + ListDescr + u'>' + CRLF;
    g.ExportNotification(TGridExportState::esExportStart, g.SaveStartRow());
    // A field named FIELD and its place is read back at that place whatever was left out before it. A name of
    // FieldDescr says no place: its field is found by counting, so it is never left out (an empty or covered
    // cell goes as an empty field).
    const int described = FieldDescr ? std::min(FieldDescr->Count(), saved.Count()) : 0;
    for (int r = g.SaveStartRow(); r <= g.SaveEndRow(); ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        text += u'<' + RecordDescr + u'>' + CRLF;
        for (int position = 0; position < saved.Count(); ++position) {
            // With the hidden cells the columns counted are the stored ones; without, the shown ones.
            const int rc = saved.Real(saved.First() + position);
            String value = g.CellTextToSave(rc, r);
            // With the empty cells every field is written. A cell a merged run covers keeps a text of its own
            // record (the run's, laid by equal texts, or its own): written as any other, it reads back the same.
            const bool own = ExportEmptyCells || !value.isEmpty();
            if (!own && position >= described) continue;
            if (!own) value.clear();
            const String tag = position < described ? FieldDescr->Strings(position)
                                                    : QStringLiteral("FIELD%1").arg(position);
            // The empty cell's two quotes stand bare; a text of two quotes goes as references.
            const String field = value.isEmpty() && g.QuoteEmptyCells() ? QStringLiteral("\"\"")
                                                                        : EscapeXMLField(value, charset);
            text += u'<' + tag + u'>' + field + QStringLiteral("</") + tag + u'>' + CRLF;
        }
        text += QStringLiteral("</") + RecordDescr + u'>' + CRLF;
        progress.ReportProgress(
            std::round((r - g.SaveStartRow() + 1) * 100.0 / std::max(1, g.SaveEndRow() - g.SaveStartRow() + 1)));
    }
    text += QStringLiteral("</") + ListDescr + u'>' + CRLF;
    g.ExportNotification(TGridExportState::esExportDone, -1);
    try {
        SaveFileOrRaise(FileName, EncodeXMLText(text, charset));
    } catch (const Exception&) {
        throw EZvGridError(QStringLiteral("Cannot Create file ") + FileName);
    }
}

namespace {

// The largest XML list read: 64 MB, its elements nested at most MaxXMLDepth deep below the list element; the cells
// it fills are bound by the grid's own limits. A first walk over the document measures the last two and refuses
// the file, naming it, before the second walk changes the grid.
constexpr qint64 MaxXMLBytes = qint64(64) << 20;
constexpr int MaxXMLDepth = 256;

struct TXMLReader {
    TZvStringGrid& Grid;
    bool LevelToRow;
    bool LoadFieldDescr;
    String FileName;
    TZvGridRead& Read;
    // Off for the measuring walk: it follows the same steps and only records how far they reach.
    bool Apply = false;
    // The walk before the change: it follows the applying walk's steps and asks OnLoadCell for each cell's text.
    bool Asking = false;
    int StartCol = 0, StartRow = 0, MaxCol = 0, MaxRow = 0;
    // The furthest cell any value reaches, widening or not: the applying walk sizes the grid to it once.
    int ReachCol = -1, ReachRow = -1;
    int Row = 0, Col = 0, Depth = 1;
    bool HeaderNames = false;
    // Asked once: a walk over a wide record stays linear in its fields.
    int Hidden = 0;
    std::optional<TSavedColumns> Saved{};
    // Per row (relative to StartRow), the column after the last value stored there; only levels use it.
    std::vector<int> NextFree{};
    // The record's fields count from FieldBase. Fields named by their place (FIELDk) go there. In a file that
    // names places, a record left out the places that were empty when it was written, so the applying walk
    // empties them on the record's row, within the columns and rows the grid had before the load (no other cell
    // can hold an old text).
    bool PlacesNamed = false;
    int FieldBase = 0;
    int NamedRow = -1;
    std::vector<int> StoredCols{};
    std::vector<char> Filled{};
    int OldCols = 0, OldRows = 0;
    // The last saved column of the file, as the measuring walk found it.
    int LastCol = 0;

    void Start()
    {
        MaxCol = StartCol;
        MaxRow = StartRow;
        Row = Col = 0;
        Depth = 1;
        NextFree.clear();
    }

    // The place a field's name gives it: FIELD and a number, as the writer names a field without a description.
    static bool PlaceInName(const String& name, qint64& place)
    {
        static const String prefix = QStringLiteral("FIELD");
        if (name.size() <= prefix.size() || !name.startsWith(prefix)) return false;
        place = 0;
        for (qsizetype i = prefix.size(); i < name.size(); ++i) {
            const char16_t u = name[i].unicode();
            if (u < u'0' || u > u'9') return false;
            // Past the grid's reach is as far as any number goes: the measuring walk refuses it.
            place = std::min<qint64>(place * 10 + (u - u'0'), qint64(TGridCellStore::MaxCols) + 1);
        }
        return true;
    }

    void StartFields()
    {
        FieldBase = Col;
        // Levels spread a record over rows: its fields' row is known when the first of them is placed.
        NamedRow = LevelToRow ? -1 : std::max(0, Row) + StartRow;
        StoredCols.clear();
    }

    // A field of a record: one named by its place goes there.
    void PlaceField(const String& name)
    {
        qint64 place = 0;
        if (!PlaceInName(name, place)) return;
        const qint64 c = qint64(FieldBase) + place;
        CheckGridReach(FileName, c + StartCol + 1 + Hidden, 0);
        Col = int(c);
        PlacesNamed = true;
        if (LevelToRow) NamedRow = std::max(0, Row) + StartRow;
    }

    void Put(int ACol, int ARow, const String& Value)
    {
        if (Asking) Read.LoadCell(ACol, ARow, Value);
        else Grid.SetGridCell(ACol, ARow, Read.Stored(ACol, ARow, Value));
    }

    // After a record whose fields named their places: the places it left out, in the grid's old cells, emptied.
    void EmptyLeftOut()
    {
        if (!Apply || !PlacesNamed || NamedRow < 0 || NamedRow >= OldRows) return;
        const int first = FieldBase + StartCol, last = std::min(LastCol, OldCols - 1);
        if (last < first) return;
        Filled.assign(std::size_t(last - first + 1), 0);
        for (int c : StoredCols)
            if (c >= first && c <= last) Filled[std::size_t(c - first)] = 1;
        for (int c = first; c <= last; ++c)
            if (!Filled[std::size_t(c - first)]) Put(Saved->Real(c), NamedRow, String());
    }

    // A record of levels that begins on a row which earlier records filled goes on after their
    // values, so that records of one value each line up along the row instead of overwriting.
    void StartRecord()
    {
        const std::size_t row = std::size_t(std::max(0, Row));
        Col = LevelToRow && row < NextFree.size() ? NextFree[row] : 0;
        Depth = 1;
    }

    // Widen false: the cell is stored, but the grid is not sized to keep it.
    void Store(const String& value, const String& name, bool nameToHeader, bool widen = true)
    {
        // The first record's level starts one row up, for the row its children open; a value
        // of its own stored there lands on the first row and the walk goes on from that row.
        if (Row < 0) Row = 0;
        const int c = Col + StartCol, r = Row + StartRow;
        // Any cell past the grid's limits ends the measuring walk: the applying walk never meets one. A field
        // lands on a stored column at most the hidden ones past its place.
        CheckGridReach(FileName, qint64(c) + 1 + Hidden, qint64(r) + 1);
        ReachCol = std::max(ReachCol, c);
        ReachRow = std::max(ReachRow, r);
        if (Apply) {
            // c counts the saved columns, as the writer did: the shown ones, or every stored one. The grid was
            // sized to every cell before this walk.
            const int stored = Saved->Real(c);
            StoredCols.push_back(c);
            if (nameToHeader && HeaderNames && !name.isEmpty() && Grid.GetGridCell(stored, 0).isEmpty())
                Put(stored, 0, name);
            Put(stored, r, value);
        }
        if (widen) {
            MaxCol = std::max(MaxCol, c);
            MaxRow = std::max(MaxRow, r);
        }
        ++Col;
        if (LevelToRow) {
            if (std::size_t(Row) >= NextFree.size()) NextFree.resize(std::size_t(Row) + 1, 0);
            NextFree[std::size_t(Row)] = std::max(NextFree[std::size_t(Row)], Col);
        }
    }

    void Walk(const TXMLNode& node, int level)
    {
        if (level > MaxXMLDepth)
            RefuseLoad(FileName, QStringLiteral("its elements nest deeper than %1 levels").arg(MaxXMLDepth));
        bool advanced = false;
        const auto attributes = node.Attributes();
        for (const auto& [name, value] : attributes) Store(UnescapeXMLText(value), name, true);
        if (LevelToRow && !attributes.empty()) {
            ++Row;
            Col = Depth;
            advanced = true;
        }
        const std::vector<TXMLNode> children = node.AllChildNodes();
        // A record's own elements are its fields.
        const bool field = level == 2 && node.IsElement() && attributes.empty()
                           && (children.empty() || (children.size() == 1 && !children.front().IsElement()));
        if (field) PlaceField(node.NodeName());
        if (children.size() > 1) {
            if (LevelToRow && !advanced) {
                ++Row;
                Col = 0;
            }
            ++Depth;
            if (level == 1) StartFields();
            for (const TXMLNode& child : children) Walk(child, level + 1);
        } else if (children.empty()) {
            // A text among elements keeps its text.
            if (node.IsTextNode()) Store(UnescapeXMLText(node.Value()), String(), false);
            // An element of attributes alone ends with an empty cell after them, which does not widen the grid.
            else if (!attributes.empty()) Store(String(), String(), false, false);
            else Store(String(), node.NodeName(), LoadFieldDescr);
        } else {
            const TXMLNode& only = children.front();
            if (only.IsElement()) {
                ++Depth;
                if (level == 1) StartFields();
                Walk(only, level + 1);
                return;
            }
            const String raw = only.Value();
            const String value =
                Grid.QuoteEmptyCells() && raw == QStringLiteral("\"\"") ? String() : UnescapeXMLText(raw);
            Store(value, node.NodeName(), LoadFieldDescr);
        }
    }

    // Both walks go through the records alike.
    void WalkRecords(const TXMLDocument& doc)
    {
        Start();
        bool first = true;
        for (const TXMLNode& record : doc.DocumentElement().ChildNodes()) {
            if (LevelToRow && first && record.Attributes().empty()) Row = -1;
            StartRecord();
            first = false;
            if (Apply && !Asking) Grid.ImportNotification(TGridImportState::isImportNewRow, Row + StartRow);
            StartFields();
            Walk(record, 1);
            EmptyLeftOut();
            if (!LevelToRow) ++Row;
        }
    }
};

} // namespace

void TZvGridHTMLXML::LoadFromXML(const String& FileName, bool LevelToRow, bool LoadFieldDescr)
{
    TZvStringGrid& g = *FGrid;
    if (!QFileInfo(FileName).isFile()) throw Exception(QStringLiteral("XML file not found"));
    TXMLDocument doc;
    doc.SetKeepReferences(true);
    const QByteArray bytes = ReadBoundedFile(FileName, MaxXMLBytes);
    try {
        doc.LoadFromBytes(bytes);
    } catch (const Exception&) {
        throw Exception(QStringLiteral("XMLDOM Parsing error %1 on line %2").arg(doc.ParseErrorCode()).arg(doc.ParseErrorLine()));
    }
    TZvGridRead read(g, FileName);
    const bool fixedToo = g.SaveFixedCells() || g.SaveFixedRows();
    TXMLReader reader{g, LevelToRow, LoadFieldDescr, FileName, read};
    reader.HeaderNames = fixedToo;
    reader.Hidden = g.NumHiddenColumns();
    reader.StartCol = g.SaveStartCol();
    reader.StartRow = LoadFieldDescr || !fixedToo ? g.FixedRows() : 0;
    reader.WalkRecords(doc);
    reader.LastCol = reader.MaxCol;
    const auto oldShape = [&] {
        reader.Saved.emplace(g);
        reader.OldCols = reader.Saved->All();
        reader.OldRows = g.RowCount();
    };
    // OnLoadCell hears the cells before the grid changes, on the grid as it is; the change takes the grid's shape
    // as the program left it.
    if (read.WantsCells()) {
        oldShape();
        reader.Apply = reader.Asking = true;
        reader.WalkRecords(doc);
        reader.Asking = false;
    }
    read.BeginChanges();

    {
        g.BeginUpdate();
        const TScopeExit endUpdate([&] { g.EndUpdate(); });
        g.ImportNotification(TGridImportState::isImportStart, -1);
        // A grid left with its fixed rows alone (a filter hid every row) gains only the rows the records fill.
        const int fewestRows = g.FixedRows() + (g.RowCount() > g.FixedRows() ? 1 : 0);
        oldShape();
        // Sized once to the furthest cell, not a column at a time.
        if (reader.ReachCol >= reader.OldCols) g.SetColCount(reader.Saved->ShownFor(reader.ReachCol + 1));
        if (reader.ReachRow >= g.RowCount()) g.SetRowCount(reader.ReachRow + 1);
        reader.Saved.emplace(g);
        reader.Apply = true;
        reader.WalkRecords(doc);
        // MaxCol counts the saved columns: with the hidden ones among them, they are not all shown.
        g.SetColCount(std::max(TSavedColumns(g).ShownFor(reader.MaxCol + 1), g.FixedCols() + 1));
        // MaxRow starts at the first target row: a list of no records reaches none.
        g.SetRowCount(std::max(reader.ReachRow < 0 ? 0 : reader.MaxRow + 1, fewestRows));
        g.ImportNotification(TGridImportState::isImportDone, -1);
    }
    read.Done(TRect{0, 0, g.ColCount() - 1, g.RowCount() - 1}, false);
}

// The office files: zip packages through libzip, their XML parts through
// pugixml, legacy .xls through FreeXL.

#include "grid/services/ZvOfficeFiles.h"

#include "grid/ZvBaseGrid.h"
#include "grid/services/ZvChildReader.h"
#include "platform/DateUtils.h"
#include "platform/Files.h"
#include "platform/Regional.h"
#include "platform/ScopeGuard.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <freexl.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <set>

namespace {

// The largest sheet the spreadsheet itself allows.
constexpr int MaxSheetRows = 1048576;
constexpr int MaxSheetCols = 16384;

const char* const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const SheetMlNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const WordMlNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const OfficeDocRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const WorksheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const WorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

[[noreturn]] void IncorrectXLS() { throw Exception(QStringLiteral("Incorrect XLS file")); }

// ---- XML helpers: the parts may carry any namespace prefix, so names are compared without it ----

const char* LocalName(const char* Name)
{
    const char* colon = std::strrchr(Name, ':');
    return colon ? colon + 1 : Name;
}

bool IsNamed(const pugi::xml_node& Node, const char* Local)
{
    return Node.type() == pugi::node_element && std::strcmp(LocalName(Node.name()), Local) == 0;
}

pugi::xml_node Child(const pugi::xml_node& Node, const char* Local)
{
    for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
        if (IsNamed(c, Local)) return c;
    return {};
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& Node, const char* Local)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = Node.first_child(); c; c = c.next_sibling())
        if (IsNamed(c, Local)) out.push_back(c);
    return out;
}

// The attribute by its name without prefix; with Prefixed only one that has a
// prefix (the relationship id "r:id" beside a plain "id").
pugi::xml_attribute Attr(const pugi::xml_node& Node, const char* Local, bool Prefixed = false)
{
    for (pugi::xml_attribute a = Node.first_attribute(); a; a = a.next_attribute()) {
        if (Prefixed && !std::strchr(a.name(), ':')) continue;
        if (std::strcmp(LocalName(a.name()), Local) == 0) return a;
    }
    return {};
}

String Utf8(const char* Text) { return String::fromUtf8(Text); }
std::string Utf8(const String& Text) { return Text.toStdString(); }

bool LoadXml(pugi::xml_document& Doc, const QByteArray& Bytes)
{
    return Doc.load_buffer(Bytes.constData(), size_t(Bytes.size()),
                           pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
}

QByteArray SaveXml(const pugi::xml_document& Doc)
{
    struct Writer : pugi::xml_writer {
        QByteArray Out;
        void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), qsizetype(size)); }
    } writer;
    Doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.Out;
}

// The texts of every element with this local name under Node, in document
// order, leaving out the phonetic runs (they repeat the text in another
// script). Walked without recursion: a damaged part may nest deeply.
String CollectText(const pugi::xml_node& Node)
{
    String out;
    pugi::xml_node n = Node.first_child();
    while (n) {
        bool descend = n.first_child() && !IsNamed(n, "rPh");
        if (IsNamed(n, "t")) {
            out += Utf8(n.child_value());
            descend = false;
        }
        if (descend) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != Node) n = n.parent();
        if (!n || n == Node) break;
        n = n.next_sibling();
    }
    return out;
}

// ---- Relationships ----

struct TRelationship {
    String Id;
    String Type;
    String Target;
};

std::vector<TRelationship> ReadRelationships(const TOfficePackage& Package, const String& RelsPart)
{
    std::vector<TRelationship> out;
    pugi::xml_document doc;
    if (!LoadXml(doc, Package.Part(RelsPart))) return out;
    for (const pugi::xml_node& r : Children(doc.document_element(), "Relationship"))
        out.push_back({Utf8(Attr(r, "Id").value()), Utf8(Attr(r, "Type").value()), Utf8(Attr(r, "Target").value())});
    return out;
}

String RelsPartOf(const String& Part)
{
    const int slash = int(Part.lastIndexOf(u'/'));
    return Part.left(slash + 1) + QStringLiteral("_rels/") + Part.mid(slash + 1) + QStringLiteral(".rels");
}

// The package's main part of that kind, by the root relationship; a package
// without one is no office document.
String MainPart(const TOfficePackage& Package)
{
    for (const TRelationship& r : ReadRelationships(Package, QStringLiteral("_rels/.rels")))
        if (r.Type == QLatin1String(OfficeDocRel)) return ResolvePartName(QString(), r.Target);
    return {};
}

// ---- Cell values ----

// Excel counts days from 1899-12-31 as day 1 and keeps the 29th of February
// 1900 that never was; the platform's dates count from 1899-12-30.
// A serial below 1 is a time of day without a date: it stays on the
// platform's day 0, which DateText then leaves out.
bool SerialToDate(double Serial, bool Date1904, TDateTime& Value)
{
    if (!std::isfinite(Serial) || Serial < 0 || Serial > 2958465.0) return false;
    if (Serial < 1) Value = Serial;
    else Value = Date1904 ? Serial + 1462 : (Serial < 60 ? Serial + 1 : Serial);
    return true;
}

// A date as the spreadsheet hands it out as text: a time of day alone (day 0)
// without the date it does not have, every other date with its time.
String DateText(TDateTime Value)
{
    return Value >= 0 && Value < 1 ? TimeToStr(Value) : DateTimeToStr(Value);
}

// An ISO date and time as the platform writes dates; the ISO text itself when
// it is no date the platform can hold.
String IsoDateText(const String& Iso, Qt::DateFormat Format)
{
    const QDateTime when = QDateTime::fromString(Iso, Format);
    TDateTime day = 0;
    if (!when.isValid() || !TryEncodeDate(when.date().year(), when.date().month(), when.date().day(), day)) return Iso;
    return DateTimeToStr(day + when.time().msecsSinceStartOfDay() / 86400000.0);
}

bool IsDateFormatCode(const String& Code)
{
    bool quoted = false;
    for (int i = 0; i < Code.size(); ++i) {
        const QChar c = Code[i];
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u';') break; // the first section decides
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') { // colours and conditions; elapsed [h], [m], [s] are times
            const int end = int(Code.indexOf(u']', i));
            if (end < 0) break;
            const String inner = Code.mid(i + 1, end - i - 1).toLower();
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
                return true;
            i = end;
            continue;
        }
        if (String(QStringLiteral("dmyhsDMYHS")).contains(c)) return true;
    }
    return false;
}

bool IsBuiltinDateFormat(int Id) { return (Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47); }

// Parses "B12" into row and column; false for anything else.
bool ParseCellRef(const String& Ref, int& Row, int& Col)
{
    int i = 0;
    while (i < Ref.size() && Ref[i].isLetter() && Ref[i].unicode() < 128) ++i;
    if (i == 0 || i == Ref.size()) return false;
    Col = ColumnNumber(Ref.left(i));
    bool ok = false;
    const int row = Ref.mid(i).toInt(&ok);
    for (int k = i; k < Ref.size(); ++k)
        if (!Ref[k].isDigit()) return false;
    if (!ok || Col < 1 || Col > MaxSheetCols || row < 1 || row > MaxSheetRows) return false;
    Row = row;
    return true;
}

String NumberText(const String& Raw)
{
    bool ok = false;
    const double v = Raw.trimmed().toDouble(&ok); // stored in the file's invariant form
    return ok && std::isfinite(v) ? FloatToStr(v) : Raw;
}

bool IsHexEscape(const String& Text, qsizetype At)
{
    if (At + 7 > Text.size() || Text[At] != u'_' || Text[At + 1] != u'x' || Text[At + 6] != u'_') return false;
    for (qsizetype i = At + 2; i < At + 6; ++i)
        if (!isxdigit(Text[i].unicode() < 128 ? int(Text[i].unicode()) : 0)) return false;
    return true;
}

// Sheet texts carry the characters XML cannot hold as "_xHHHH_"; a literal
// "_x" that would read as such an escape has its "_" escaped in turn.
String DecodeSheetText(const String& Text)
{
    if (!Text.contains(QLatin1String("_x"))) return Text;
    String out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (IsHexEscape(Text, i)) {
            out += QChar(char16_t(Text.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            out += Text[i];
        }
    }
    return out;
}

String EncodeSheetText(const String& Text)
{
    String out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        const bool control = (c < 0x20 && c != u'\t' && c != u'\n') || c == u'\r' || c == 0xFFFE || c == 0xFFFF;
        if (control || (c == u'_' && IsHexEscape(Text, i)))
            out += QStringLiteral("_x%1_").arg(uint(c), 4, 16, QChar(u'0')).toUpper().replace(QLatin1String("_X"), QLatin1String("_x"));
        else
            out += Text[i];
    }
    return out;
}

class TXlsxReader : public TWorkbookReader {
public:
    explicit TXlsxReader(const QByteArray& Bytes) : FPackage(TOfficePackage::FromBytes(Bytes))
    {
        FWorkbookPart = MainPart(FPackage);
        pugi::xml_document wb;
        if (FWorkbookPart.isEmpty() || !LoadXml(wb, FPackage.Part(FWorkbookPart)))
            throw Exception(QStringLiteral("The file holds no workbook"));
        const pugi::xml_node root = wb.document_element();
        if (!IsNamed(root, "workbook")) throw Exception(QStringLiteral("The file holds no workbook"));
        const auto rels = ReadRelationships(FPackage, RelsPartOf(FWorkbookPart));
        for (const pugi::xml_node& s : Children(Child(root, "sheets"), "sheet")) {
            const String id = Utf8(Attr(s, "id", true).value());
            String part;
            for (const TRelationship& r : rels)
                if (r.Id == id) part = ResolvePartName(FWorkbookPart, r.Target);
            FSheets.push_back({Utf8(Attr(s, "name").value()), part});
        }
        FActive = Attr(Child(Child(root, "bookViews"), "workbookView"), "activeTab").as_int(0);
        if (FActive < 0 || FActive >= int(FSheets.size())) FActive = 0;
        FDate1904 = Attr(Child(root, "workbookPr"), "date1904").as_bool(false);
        // The shared strings and styles are read with the first sheet: listing the sheets needs neither.
        for (const TRelationship& r : rels) {
            const String part = ResolvePartName(FWorkbookPart, r.Target);
            if (r.Type.endsWith(QLatin1String("/sharedStrings"))) FSharedPart = part;
            if (r.Type.endsWith(QLatin1String("/styles"))) FStylesPart = part;
        }
    }

    std::vector<String> SheetNames() const override
    {
        std::vector<String> out;
        for (const auto& s : FSheets) out.push_back(s.first);
        return out;
    }
    int ActiveSheet() const override { return FActive; }

    TSheetData ReadSheet(int Index) const override
    {
        if (Index < 0 || Index >= int(FSheets.size())) IncorrectXLS();
        if (!FDetailsRead) {
            if (!FSharedPart.isEmpty()) ReadSharedStrings(FSharedPart);
            if (!FStylesPart.isEmpty()) ReadStyles(FStylesPart);
            FDetailsRead = true;
        }
        pugi::xml_document doc;
        if (!LoadXml(doc, FPackage.Part(FSheets[size_t(Index)].second))) IncorrectXLS();
        const pugi::xml_node root = doc.document_element();
        if (!IsNamed(root, "worksheet")) IncorrectXLS();
        TSheetData data;
        int rowNo = 0;
        for (const pugi::xml_node& row : Children(Child(root, "sheetData"), "row")) {
            const pugi::xml_attribute r = Attr(row, "r");
            rowNo = r ? r.as_int(0) : rowNo + 1;
            if (rowNo < 1 || rowNo > MaxSheetRows) IncorrectXLS();
            int colNo = 0;
            for (const pugi::xml_node& c : Children(row, "c")) {
                const pugi::xml_attribute ref = Attr(c, "r");
                int cellRow = rowNo;
                if (ref) {
                    if (!ParseCellRef(Utf8(ref.value()), cellRow, colNo)) IncorrectXLS();
                } else if (++colNo > MaxSheetCols) {
                    IncorrectXLS();
                }
                data.Extend(cellRow, colNo);
                bool has = false;
                bool error = false;
                const String text = CellText(c, has, error);
                if (has) data.Cells[{cellRow, colNo}] = text;
                if (error) data.Errors.insert({cellRow, colNo});
            }
        }
        return data;
    }

private:
    void ReadSharedStrings(const String& Part) const
    {
        pugi::xml_document doc;
        if (!LoadXml(doc, FPackage.Part(Part))) IncorrectXLS();
        for (const pugi::xml_node& si : Children(doc.document_element(), "si")) FShared.push_back(DecodeSheetText(CollectText(si)));
    }

    void ReadStyles(const String& Part) const
    {
        pugi::xml_document doc;
        if (!LoadXml(doc, FPackage.Part(Part))) return; // without styles every number is a number
        const pugi::xml_node root = doc.document_element();
        std::set<int> dateFormats;
        for (const pugi::xml_node& f : Children(Child(root, "numFmts"), "numFmt"))
            if (IsDateFormatCode(Utf8(Attr(f, "formatCode").value()))) dateFormats.insert(Attr(f, "numFmtId").as_int(-1));
        for (const pugi::xml_node& xf : Children(Child(root, "cellXfs"), "xf")) {
            const int id = Attr(xf, "numFmtId").as_int(0);
            FDateStyles.push_back(IsBuiltinDateFormat(id) || dateFormats.count(id) > 0);
        }
    }

    // The value as the spreadsheet hands it out, as text; Has is false for
    // an empty cell and an error value, which leave the grid cell as it is.
    String CellText(const pugi::xml_node& C, bool& Has, bool& Error) const
    {
        Error = false;
        const String type = Utf8(Attr(C, "t").value());
        const String v = Utf8(Child(C, "v").child_value());
        Has = true;
        if (type == u"inlineStr") return DecodeSheetText(CollectText(Child(C, "is")));
        // Libraries that generate workbooks write formulas without a calculated result; the
        // formula itself is what the cell then holds, as the spreadsheet shows it in its bar.
        const pugi::xml_node f = Child(C, "f");
        if (f && v.isEmpty() && std::strlen(f.child_value()) > 0) return u'=' + Utf8(f.child_value());
        if (!Child(C, "v")) {
            Has = false;
            return {};
        }
        if (type == u"s") {
            bool ok = false;
            const int index = v.toInt(&ok);
            if (!ok || index < 0 || index >= int(FShared.size())) IncorrectXLS();
            return FShared[size_t(index)];
        }
        if (type == u"str") return DecodeSheetText(v);
        if (type == u"b") return v.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        if (type == u"e") {
            Has = false;
            Error = true;
            return {};
        }
        if (type == u"d") {
            return IsoDateText(v.trimmed(), Qt::ISODateWithMs);
        }
        const int style = Attr(C, "s").as_int(0);
        if (style > 0 && style < int(FDateStyles.size()) && FDateStyles[size_t(style)]) {
            bool ok = false;
            TDateTime date = 0;
            if (SerialToDate(v.trimmed().toDouble(&ok), FDate1904, date) && ok) return DateText(date);
        }
        return NumberText(v);
    }

    TOfficePackage FPackage;
    String FWorkbookPart;
    std::vector<std::pair<String, String>> FSheets; // name, part
    int FActive = 0;
    bool FDate1904 = false;
    String FSharedPart;
    String FStylesPart;
    mutable bool FDetailsRead = false;
    mutable std::vector<String> FShared;
    mutable std::vector<bool> FDateStyles;
};

// ---- Legacy workbooks ----

// The cells of a legacy workbook that hold a number that is none (a NaN or an
// infinity): by sheet, as the library counts its sheets, and by (row, column)
// from 1. The library turns such a number into a date or a text of its own;
// the grid keeps its text there, as for an error value.
using TInvalidNumbers = std::map<int, std::set<std::pair<int, int>>>;

// The largest sheet a legacy workbook holds.
constexpr int MaxLegacyRows = TLegacyAnswer::MaxRows;
constexpr int MaxLegacyCols = TLegacyAnswer::MaxCols;

// The compound file a legacy workbook is, read just far enough to check it
// before any library sees it: FreeXL trusts the header's counts, the
// directory's name lengths and the records' string counts, and a file that
// lies about them makes it read past its buffers or allocate without end.
// Every read here is bounded by the file and every chain by its length, and
// the sector tables, the directory entry and the stream are found the way
// the library finds them, so that what is checked is what it will read.
class TCompoundCheck {
public:
    explicit TCompoundCheck(const QByteArray& Bytes) : B(Bytes) {}

    // Empty when nothing is wrong, else what is.
    String Problem()
    {
        try {
            String problem = Tables();
            if (problem.isEmpty()) problem = Directory();
            if (problem.isEmpty()) problem = Records();
            return problem;
        } catch (const Exception& e) {
            return e.Message();
        }
    }

    const TInvalidNumbers& InvalidNumbers() const { return FInvalid; }

private:
    static constexpr quint32 EndOfChain = 0xFFFFFFFE;
    static constexpr quint32 FreeSector = 0xFFFFFFFF;
    struct TEntry {
        quint32 Start = 0;
        quint32 Size = 0;
    };

    [[noreturn]] static void Fail(const char* Reason) { throw Exception(QString::fromLatin1(Reason)); }
    quint32 U16(qint64 At) const
    {
        if (At < 0 || At + 2 > B.size()) Fail("the file ends inside its sector tables");
        return quint32(quint8(B[At])) | quint32(quint8(B[At + 1])) << 8;
    }
    quint32 U32(qint64 At) const { return U16(At) | U16(At + 2) << 16; }
    qint64 At(quint32 Sector) const { return (qint64(Sector) + 1) * FSectorSize; }

    // The allocation table's sectors as the library lists them: every slot of the header that is not
    // free, whatever the header's count says, then those of the DIFAT sectors up to their end mark.
    String Tables()
    {
        if (B.size() < 512) return QStringLiteral("the file ends inside its header");
        const quint32 shift = U16(0x1E);
        if (shift != 9 && shift != 12) return QStringLiteral("its sector size is none a workbook uses");
        FSectorSize = qint64(1) << shift;
        FSectors = std::max<qint64>(0, (B.size() + FSectorSize - 1) / FSectorSize - 1);
        FPerSector = quint32(FSectorSize / 4);
        const quint32 fatCount = U32(0x2C), miniCount = U32(0x40), difatStart = U32(0x44), difatCount = U32(0x48);
        FDirStart = U32(0x30);
        // Without a mini table the library reads every stream from the big sectors.
        FCutoff = miniCount > 0 ? U32(0x38) : 0;
        if (FDirStart >= FSectors) return QStringLiteral("its directory lies outside the file");
        if (fatCount > FSectors || miniCount > FSectors || difatCount > FSectors)
            return QStringLiteral("its sector tables are larger than the file");
        // Each listed sector costs the library a table sector's worth of work: a file lists no more than it has.
        const auto list = [&](quint32 Sector) {
            FFat.push_back(Sector);
            if (qint64(FFat.size()) > FSectors) Fail("its sector tables list more sectors than the file holds");
        };
        for (quint32 i = 0; i < 109; ++i)
            if (const quint32 s = U32(0x4C + 4 * i); s != FreeSector) list(s);
        quint32 next = difatStart;
        for (quint32 k = 0; k < difatCount; ++k) {
            if (next >= FSectors) return QStringLiteral("its sector table chain leaves the file");
            const quint32 sector = next;
            bool ended = false;
            for (quint32 i = 0; i < FPerSector; ++i) {
                const quint32 s = U32(At(sector) + 4 * i);
                if (s == EndOfChain) {
                    ended = true;
                    break;
                }
                if (i + 1 == FPerSector) next = s;
                else if (s != FreeSector) list(s);
            }
            if (ended) {
                if (k + 1 < difatCount) return QStringLiteral("its sector table chain ends early");
                next = EndOfChain;
            }
        }
        if (difatCount > 0 && next != EndOfChain && next != FreeSector)
            return QStringLiteral("its sector table chain does not end");
        for (const quint32 s : FFat)
            if (s >= FSectors) return QStringLiteral("its sector table lies outside the file");
        return {};
    }

    quint32 NextSector(quint32 Sector) const
    {
        const quint32 index = Sector / FPerSector;
        if (index >= FFat.size()) Fail("a chain of sectors is broken");
        return U32(At(FFat[index]) + 4 * (Sector % FPerSector));
    }

    // The sectors of a chain, at most Limit of them.
    std::vector<quint32> Chain(quint32 Start, qint64 Limit, const char* Broken) const
    {
        std::vector<quint32> out;
        for (quint32 s = Start; s != EndOfChain; s = NextSector(s)) {
            if (s >= FSectors || qint64(out.size()) >= Limit) Fail(Broken);
            out.push_back(s);
        }
        return out;
    }

    QByteArray ChainBytes(quint32 Start, const char* Broken, qint64 Limit = -1) const
    {
        QByteArray out;
        for (const quint32 s : Chain(Start, Limit < 0 ? FSectors : Limit, Broken)) out += B.mid(At(s), FSectorSize);
        return out;
    }

    // The sectors a stream of Size bytes fills.
    qint64 SectorsFor(quint32 Size) const { return (qint64(Size) + FSectorSize - 1) / FSectorSize; }

    // Every entry's name length is checked; the workbook is the entry the library takes: the first
    // in the directory's first sector whose name, read as UTF-16 of its stated length up to its
    // first nul, is "Workbook" or "Book", of whatever type; the root entry the last before it.
    String Directory()
    {
        const QByteArray dir = ChainBytes(FDirStart, "its directory chain is broken");
        for (qint64 e = 0; e + 128 <= dir.size(); e += 128) {
            const quint32 length = quint32(quint8(dir[e + 0x40])) | quint32(quint8(dir[e + 0x41])) << 8;
            if (length > 64) return QStringLiteral("a directory entry claims a name longer than 64 bytes");
        }
        const auto u32 = [&](qint64 At) {
            quint32 v = 0;
            for (int i = 0; i < 4; ++i) v |= quint32(quint8(dir[At + i])) << (8 * i);
            return v;
        };
        for (qint64 e = 0; e + 128 <= std::min<qint64>(dir.size(), FSectorSize); e += 128) {
            const quint32 length = quint32(quint8(dir[e + 0x40])) | quint32(quint8(dir[e + 0x41])) << 8;
            if (length % 2 != 0) return QStringLiteral("a directory entry's name is no text");
            QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
            String name = utf16.decode(QByteArrayView(dir.constData() + e, qsizetype(length)));
            if (utf16.hasError()) return QStringLiteral("a directory entry's name is no text");
            if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0) name.truncate(nul);
            const TEntry entry{u32(e + 0x74), u32(e + 0x78)};
            if (name == u"Root Entry") FRoot = entry;
            if (name == u"Workbook" || name == u"Book") {
                FBook = entry;
                return {};
            }
        }
        return {}; // the library says what it misses
    }

    // The workbook stream as the library reads it: from the big sectors, or, when it is small, the
    // mini stream's first bytes (the library reads it from the start, wherever the entry says it lies).
    QByteArray Stream() const
    {
        const TEntry& book = *FBook;
        if (qint64(book.Size) > B.size()) Fail("the workbook stream is larger than the file");
        if (book.Size > FCutoff) {
            // A chain longer than the stream makes the library's sector window wrap around.
            const QByteArray out = ChainBytes(book.Start, "the workbook stream's chain is broken", SectorsFor(book.Size));
            if (out.size() < qint64(book.Size)) Fail("the workbook stream ends early");
            return out.left(book.Size);
        }
        if (!FRoot) Fail("the workbook's mini stream has no root entry");
        if (qint64(FRoot->Size) > B.size()) Fail("the mini stream is larger than the file");
        const QByteArray mini = ChainBytes(FRoot->Start, "the mini stream's chain is broken", SectorsFor(FRoot->Size));
        if (mini.size() < qint64(FRoot->Size)) Fail("the mini stream ends early");
        if (book.Size > FRoot->Size) Fail("the workbook stream is larger than the mini stream");
        return mini.left(book.Size);
    }

    // The records whose counts the library trusts, walked as the library walks them: its version is the
    // first BOF's, a sheet's records go to the sheet whose offset its BOF stands at.
    String Records()
    {
        if (!FBook) return {};
        const QByteArray s = Stream();
        bool biff8 = true;
        bool first = true;
        quint32 version = 0;
        std::vector<quint32> offsets; // of the sheets, as their records list them
        int sheet = -1;
        std::map<int, std::pair<quint32, quint32>> dimensions;
        for (qint64 at = 0; at + 4 <= s.size();) {
            const quint32 type = quint32(quint8(s[at])) | quint32(quint8(s[at + 1])) << 8;
            const qint64 length = qint64(quint8(s[at + 2])) | qint64(quint8(s[at + 3])) << 8;
            const char* body = s.constData() + at + 4;
            if (at + 4 + length > s.size()) return QStringLiteral("a record runs past the end of the workbook stream");
            const auto u16 = [&](qint64 At) { return quint32(quint8(body[At])) | quint32(quint8(body[At + 1])) << 8; };
            const auto u32 = [&](qint64 At) { return u16(At) | u16(At + 2) << 16; };
            if (type == 0x0809 && length >= 2) { // BOF
                if (first) {
                    version = u16(0);
                    biff8 = version == 0x0600;
                } else {
                    if (u16(0) != version) return QStringLiteral("its sheets are of different versions");
                    const auto it = std::find(offsets.begin(), offsets.end(), quint32(at));
                    sheet = it == offsets.end() ? -1 : int(it - offsets.begin());
                }
            }
            first = false;
            if (type == 0x0085 && length >= 4) offsets.push_back(u32(0)); // a sheet's entry in the globals
            // A string's characters: one byte each, or two when the BIFF8 flag says so.
            const auto fits = [&](qint64 CountAt, qint64 CountBytes) {
                const qint64 count = CountBytes == 1 ? qint64(quint8(body[CountAt])) : qint64(u16(CountAt));
                if (!biff8) return CountAt + CountBytes + count <= length;
                const qint64 flags = CountAt + CountBytes;
                return flags < length && flags + 1 + count * ((body[flags] & 1) ? 2 : 1) <= length;
            };
            if (type == 0x0204 && (length < 8 || !fits(6, 2))) return QStringLiteral("a text cell claims more characters than it holds");
            if (type == 0x041E && (length < 3 || !fits(2, biff8 ? 2 : 1)))
                return QStringLiteral("a number format claims more characters than it holds");
            if (type == 0x0200 && sheet >= 0) { // DIMENSION: the library sizes the sheet by each one it meets
                if (length < (biff8 ? 12 : 8)) return QStringLiteral("a sheet's dimensions record is short");
                const std::pair<quint32, quint32> size = biff8 ? std::pair(u32(4), u16(10)) : std::pair(u16(2), u16(6));
                if (size.first > quint32(MaxLegacyRows) || size.second > quint32(MaxLegacyCols))
                    return QStringLiteral("a sheet claims more than %1 rows or %2 columns").arg(MaxLegacyRows).arg(MaxLegacyCols);
                if (!dimensions.emplace(sheet, size).second && dimensions[sheet] != size)
                    return QStringLiteral("a sheet's dimensions records disagree");
            }
            if (sheet >= 0) NoteInvalidNumbers(type, body, length, sheet);
            at += 4 + length;
        }
        return {};
    }

    // NUMBER, RK and MULRK cells whose value the library would decode to a NaN or an infinity. No
    // spreadsheet writes such a number: past MaxInvalidNumbers of them the file is refused.
    static constexpr qint64 MaxInvalidNumbers = 65536;
    void NoteInvalidNumbers(quint32 Type, const char* Body, qint64 Length, int Sheet)
    {
        const auto note = [&](int Row, int Col) {
            FInvalid[Sheet].insert({Row, Col});
            if (++FInvalidCount > MaxInvalidNumbers) Fail("it holds more than 65536 numbers that are none");
        };
        const auto u16 = [&](qint64 At) { return int(quint8(Body[At])) | int(quint8(Body[At + 1])) << 8; };
        const auto rkInvalid = [&](qint64 At) {
            const quint32 rk = quint32(u16(At)) | quint32(u16(At + 2)) << 16;
            if (rk & 2) return false; // an integer
            const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            return !std::isfinite(v);
        };
        if (Type == 0x0203 && Length >= 14) {
            double v = 0;
            std::memcpy(&v, Body + 6, sizeof v);
            if (!std::isfinite(v)) note(u16(0) + 1, u16(2) + 1);
        } else if (Type == 0x027E && Length >= 10) {
            if (rkInvalid(6)) note(u16(0) + 1, u16(2) + 1);
        } else if (Type == 0x00BD && Length >= 6) {
            int col = u16(2);
            for (qint64 off = 4; off + 6 < Length; off += 6, ++col)
                if (rkInvalid(off + 2)) note(u16(0) + 1, col + 1);
        }
    }

    const QByteArray& B;
    qint64 FSectorSize = 512;
    qint64 FSectors = 0;
    quint32 FPerSector = 128;
    quint32 FDirStart = 0;
    quint32 FCutoff = 0;
    std::vector<quint32> FFat;
    std::optional<TEntry> FRoot;
    std::optional<TEntry> FBook;
    TInvalidNumbers FInvalid;
    qint64 FInvalidCount = 0;
};


// The file and what the child that reads it may use. FreeXL reads BIFF5 and
// BIFF8 sheets and trusts what the file says (string counts, dimensions,
// chains), so it runs in a child process: a crash, a runaway allocation or a
// loop there is an error naming the file, and the program goes on.
constexpr qint64 MaxLegacyFileBytes = 256ll * 1024 * 1024;
// The child's default limits (ZvChildReader.h): 1 GB of memory, 30 s of CPU, 60 s in all, 256 MB of answer.
const TChildLimits LegacyReaderLimits{};
// What the child's answer holds at most (TLegacyAnswer), kept by the child and
// checked again by the parent.
constexpr std::uint32_t MaxLegacySheets = TLegacyAnswer::MaxSheets;
constexpr std::uint32_t MaxLegacyNameBytes = TLegacyAnswer::MaxNameBytes;
constexpr std::uint32_t MaxLegacyTextBytes = TLegacyAnswer::MaxTextBytes;
// The answer's mark for "no such sheet".
constexpr std::uint32_t NoSheet = 0xFFFFFFFF;

// FreeXL gives dates as ISO texts; the grid shows them as the platform writes dates.
String LegacyDateText(const String& Iso, unsigned char Type)
{
    if (Type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(Iso, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? DateText(t.msecsSinceStartOfDay() / 86400000.0) : Iso;
    }
    return IsoDateText(Type == FREEXL_CELL_DATE ? Iso + QStringLiteral("T00:00:00") : String(Iso).replace(u' ', u'T'),
                       Qt::ISODate);
}

// What a child run reads: the names only, or the names and the cells of one sheet.
struct TLegacyRequest {
    bool Cells = false;
    bool ByName = false; // else the sheet the workbook opens on (the first)
    String Name;         // with ByName: the last sheet of that name
    int Index = -1;      // a sheet by its index, when 0 or more
};

// Runs in the child: the sheet names; with cells, the chosen sheet's index
// (NoSheet when there is none) and its cells (row, column, text; a row of 0
// ends them).
QByteArray ReadLegacyInChild(const std::string& Path, const TLegacyRequest& Request)
{
    const void* handle = nullptr;
    errno = 0;
    const int ret = freexl_open(Path.c_str(), &handle);
    // The library ends some failures with no workbook and no error code: that is no workbook all the same.
    if (ret == FREEXL_INSUFFICIENT_MEMORY || (!handle && errno == ENOMEM)) throw std::bad_alloc();
    if (ret != FREEXL_OK) throw Exception(QStringLiteral("FreeXL cannot read it (code %1)").arg(ret));
    if (!handle) throw Exception(QStringLiteral("FreeXL cannot read it: it finds no sound workbook there"));
    TChildAnswerWriter out;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    count = std::min(count, MaxLegacySheets);
    out.Number(count);
    std::vector<String> names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
        String text = name ? Utf8(name) : String();
        if (text.toUtf8().size() > qsizetype(MaxLegacyNameBytes)) IncorrectXLS();
        out.Text(text);
        names.push_back(std::move(text));
    }
    if (!Request.Cells) return out.Bytes();
    int sheet = Request.Index;
    if (Request.ByName) {
        for (int i = 0; i < int(names.size()); ++i)
            if (names[size_t(i)] == Request.Name) sheet = i; // the last of equal names, as the sheets are walked
    } else if (sheet < 0 && !names.empty()) {
        sheet = 0;
    }
    if (sheet < 0 || sheet >= int(names.size())) {
        out.Number(NoSheet);
        return out.Bytes();
    }
    out.Number(std::uint32_t(sheet));
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheet)) != FREEXL_OK) IncorrectXLS();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) IncorrectXLS();
    if (rows > unsigned(MaxLegacyRows) || cols > MaxLegacyCols) IncorrectXLS();
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) IncorrectXLS();
            String text;
            switch (cell.type) {
            case FREEXL_CELL_INT: text = IntToStr(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = FloatToStr(cell.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: text = Utf8(cell.value.text_value); break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: text = LegacyDateText(Utf8(cell.value.text_value), cell.type); break;
            default: continue;
            }
            const QByteArray utf8 = text.toUtf8();
            if (utf8.size() > qsizetype(MaxLegacyTextBytes)) IncorrectXLS();
            out.Number(r + 1);
            out.Number(c + 1u);
            out.Text(text);
        }
    }
    out.Number(0);
    freexl_close(handle);
    return out.Bytes();
}

class TXlsReader : public TWorkbookReader {
public:
    TXlsReader(const String& FileName, TInvalidNumbers InvalidNumbers)
        : FFileName(FileName), FPath(QFile::encodeName(FileName).toStdString()), FInvalid(std::move(InvalidNumbers))
    {
    }

    // Read by the child on first use: a load that reads names and cells asks it once.
    std::vector<String> SheetNames() const override
    {
        if (!FNamesRead) {
            FNames = ReadLegacyAnswer(Run({}), false).Names;
            FNamesRead = true;
        }
        return FNames;
    }
    // FreeXL does not tell which sheet was open last; the first stands for it.
    int ActiveSheet() const override { return 0; }

    TSheetData ReadSheet(int Index) const override
    {
        if (Index < 0) IncorrectXLS();
        TLegacyRequest request;
        request.Cells = true;
        request.Index = Index;
        int index = -1;
        TSheetData data = Read(request, index);
        if (index != Index) IncorrectXLS();
        return data;
    }

    TSheetData ReadChosenSheet(const String* SheetName, int& Index) const override
    {
        TLegacyRequest request;
        request.Cells = true;
        request.ByName = SheetName != nullptr;
        if (SheetName) request.Name = *SheetName;
        return Read(request, Index);
    }

private:
    // One child run for the names and the cells.
    TSheetData Read(const TLegacyRequest& Request, int& Index) const
    {
        TLegacyAnswer answer = ReadLegacyAnswer(Run(Request), true);
        FNames = std::move(answer.Names);
        FNamesRead = true;
        Index = answer.Sheet;
        // A number that is none reads as an error value, never as the date or text the library makes of it.
        if (const auto it = FInvalid.find(Index); it != FInvalid.end())
            for (const auto& cell : it->second)
                if (answer.Data.Cells.erase(cell) > 0) answer.Data.Errors.insert(cell);
        return std::move(answer.Data);
    }

    QByteArray Run(const TLegacyRequest& Request) const
    {
        const std::string path = FPath;
        try {
            return RunInChild(LegacyReaderLimits, [&] { return ReadLegacyInChild(path, Request); });
        } catch (const Exception& e) {
            if (e.Message() == QLatin1String("Incorrect XLS file")) throw;
            throw EZvGridError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(FFileName, e.Message()));
        }
    }

    String FFileName;
    std::string FPath;
    TInvalidNumbers FInvalid;
    mutable bool FNamesRead = false;
    mutable std::vector<String> FNames;
};

// ---- Writing ----

String XmlEscaped(const String& Text)
{
    String out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default:
            // Control characters other than tab, LF and CR cannot stand in XML 1.0; they are dropped
            // rather than making the whole file unreadable.
            if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') continue;
            if (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) continue;
            if (c == u'\r') {
                out += QStringLiteral("&#13;"); // a bare CR would read back as LF
                continue;
            }
            out += c;
        }
    }
    return out;
}

QByteArray Xml(const String& Text) { return Text.toUtf8(); }

const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

} // namespace

// ---- A1 addresses ----

String ColumnLetters(int Column)
{
    String out;
    while (Column > 0) {
        const int rest = (Column - 1) % 26;
        out.prepend(QChar(u'A' + rest));
        Column = (Column - 1) / 26;
    }
    return out;
}

int ColumnNumber(const String& Letters)
{
    if (Letters.isEmpty()) return -1;
    long long n = 0;
    for (const QChar c : Letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') return -1;
        n = n * 26 + (u - u'A' + 1);
        if (n > std::numeric_limits<int>::max()) return -1;
    }
    return int(n);
}

namespace {
// One side of an address with its "$" signs gone: a row ("7"), a column
// ("D") or a cell ("D7"); the missing piece is -1.
void ParseA1Part(const String& Part, int& Row, int& Col)
{
    String p = Part;
    p.remove(u'$');
    Row = Col = -1;
    int i = 0;
    while (i < p.size() && p[i].isLetter()) ++i;
    const String letters = p.left(i);
    const String digits = p.mid(i);
    if (!letters.isEmpty()) Col = ColumnNumber(letters);
    if (!digits.isEmpty()) {
        for (const QChar c : digits)
            if (!c.isDigit()) return void(Col = -1);
        Row = StrToIntDef(digits, -1);
    }
}
} // namespace

TA1Range ParseA1Range(const String& Address)
{
    TA1Range r;
    const int colon = int(Address.indexOf(u':'));
    if (colon >= 0) {
        r.IsRange = true;
        int col1 = -1, col2 = -1;
        ParseA1Part(Address.left(colon), r.FirstRow, col1);
        ParseA1Part(Address.mid(colon + 1), r.LastRow, col2);
        if (col1 == -1 && r.FirstRow > 0 && !Address.left(colon).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) {
            r.FirstCol = 1; // whole rows: the spreadsheet's classic width
            r.LastCol = 256;
        } else {
            r.FirstCol = col1;
            r.LastCol = col2;
        }
        return r;
    }
    if (!Address.contains(u'$')) {
        r.FirstRow = r.FirstCol = r.LastRow = r.LastCol = 1;
        return r;
    }
    ParseA1Part(Address, r.FirstRow, r.FirstCol);
    r.LastRow = r.FirstRow;
    r.LastCol = r.FirstCol;
    return r;
}

String A1RangeText(int FirstRow, int FirstCol, int LastRow, int LastCol)
{
    const String first = ColumnLetters(FirstCol) + IntToStr(FirstRow);
    if (FirstRow == LastRow && FirstCol == LastCol) return first;
    return first + u':' + ColumnLetters(LastCol) + IntToStr(LastRow);
}

void TSheetData::Extend(int Row, int Col)
{
    if (!FAny) {
        FirstRow = LastRow = Row;
        FirstCol = LastCol = Col;
        FAny = true;
    }
    FirstRow = std::min(FirstRow, Row);
    LastRow = std::max(LastRow, Row);
    FirstCol = std::min(FirstCol, Col);
    LastCol = std::max(LastCol, Col);
}

String TSheetData::UsedRangeAddress() const
{
    const String first = u'$' + ColumnLetters(FirstCol) + u'$' + IntToStr(FirstRow);
    if (FirstRow == LastRow && FirstCol == LastCol) return first;
    return first + QStringLiteral(":$") + ColumnLetters(LastCol) + u'$' + IntToStr(LastRow);
}

// ---- The zip package ----

namespace {

// The archive over the package's bytes, closed without writing when it goes.
struct TZipReading {
    zip_t* Archive = nullptr;
    explicit TZipReading(const QByteArray& Bytes, int Flags)
    {
        zip_error_t error;
        zip_error_init(&error);
        const TScopeExit finiError([&] { zip_error_fini(&error); });
        zip_source_t* source = zip_source_buffer_create(Bytes.constData(), zip_uint64_t(Bytes.size()), 0, &error);
        if (!source) throw Exception(Utf8(zip_error_strerror(&error)));
        Archive = zip_open_from_source(source, Flags, &error);
        if (!Archive) {
            zip_source_free(source);
            throw Exception(QStringLiteral("Not a zip package: ") + Utf8(zip_error_strerror(&error)));
        }
    }
    ~TZipReading() { zip_discard(Archive); }
    TZipReading(const TZipReading&) = delete;
    TZipReading& operator=(const TZipReading&) = delete;
};

QString MegaBytes(quint64 Bytes) { return QStringLiteral("%1 MB").arg(Bytes >> 20); }

} // namespace

TOfficePackage TOfficePackage::FromBytes(const QByteArray& Bytes)
{
    if (quint64(Bytes.size()) > MaxPackageBytes)
        throw Exception(QStringLiteral("The package is larger than %1").arg(MegaBytes(MaxPackageBytes)));
    TOfficePackage package;
    package.FZip = Bytes;
    const TZipReading zip(package.FZip, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(zip.Archive, 0);
    if (count > MaxParts) throw Exception(QStringLiteral("The package holds more than %1 parts").arg(MaxParts));
    quint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.Archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const String name = Utf8(st.name);
        if (name.endsWith(u'/')) continue; // a folder entry holds nothing
        const quint64 size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        const quint64 stored = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // What the entries declare is checked before anything is inflated; reading a part then
        // stops where its entry said it would end.
        if (size > RatioFloor && size / std::max<quint64>(stored, 1) > MaxRatio)
            throw Exception(QStringLiteral("Part %1 would inflate more than %2 times its stored size").arg(name).arg(MaxRatio));
        total += size;
        if (total > MaxInflatedBytes)
            throw Exception(QStringLiteral("The package's parts together would inflate past %1").arg(MegaBytes(MaxInflatedBytes)));
        package.FEntries.push_back({name, i, size, false, {}});
    }
    return package;
}

const TOfficePackage::TEntry* TOfficePackage::Find(const String& Name) const
{
    for (const TEntry& e : FEntries)
        if (e.Name == Name) return &e;
    return nullptr;
}

bool TOfficePackage::Has(const String& Name) const { return Find(Name) != nullptr; }

QByteArray TOfficePackage::Part(const String& Name) const
{
    const TEntry* e = Find(Name);
    if (!e) return {};
    if (e->Changed || e->Index < 0) return e->Bytes;
    const TZipReading zip(FZip, ZIP_RDONLY);
    zip_file_t* file = zip_fopen_index(zip.Archive, zip_uint64_t(e->Index), 0);
    if (!file) throw Exception(QStringLiteral("Part %1 cannot be read: %2").arg(Name, Utf8(zip_strerror(zip.Archive))));
    const TScopeExit closeFile([&] { zip_fclose(file); });
    QByteArray data;
    data.reserve(qsizetype(std::min<quint64>(e->Size, 64ull * 1024 * 1024)));
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        if (quint64(data.size()) + quint64(got) > e->Size)
            throw Exception(QStringLiteral("Part %1 inflates past the size its entry declares").arg(Name));
        data.append(buffer, qsizetype(got));
    }
    if (got < 0) throw Exception(QStringLiteral("Part %1 is damaged: %2").arg(Name, Utf8(zip_file_strerror(file))));
    return data;
}

std::vector<String> TOfficePackage::Names() const
{
    std::vector<String> out;
    for (const TEntry& e : FEntries) out.push_back(e.Name);
    return out;
}

void TOfficePackage::SetPart(const String& Name, const QByteArray& Bytes)
{
    for (TEntry& e : FEntries)
        if (e.Name == Name) {
            e.Bytes = Bytes;
            e.Changed = true;
            return;
        }
    FEntries.push_back({Name, -1, quint64(Bytes.size()), true, Bytes});
}

void TOfficePackage::RemovePart(const String& Name)
{
    for (const TEntry& e : FEntries)
        if (e.Name == Name && e.Index >= 0) FRemoved.push_back(e.Index);
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Name == Name; });
}

QByteArray TOfficePackage::ToBytes() const
{
    // The package is rewritten from the bytes it was read from: the parts nobody changed are copied as
    // they are stored, never inflated, and only the changed ones are compressed anew.
    zip_error_t error;
    zip_error_init(&error);
    const TScopeExit finiError([&] { zip_error_fini(&error); });
    // The library owns the bytes it rewrites: it shares their pieces between the old and the new archive.
    void* own = nullptr;
    if (!FZip.isEmpty()) {
        own = std::malloc(size_t(FZip.size()));
        if (!own) throw std::bad_alloc();
        std::memcpy(own, FZip.constData(), size_t(FZip.size()));
    }
    zip_source_t* target = zip_source_buffer_create(own, zip_uint64_t(FZip.size()), 1, &error);
    if (!target) {
        std::free(own);
        throw Exception(Utf8(zip_error_strerror(&error)));
    }
    const TScopeExit freeTarget([&] { zip_source_free(target); });
    zip_source_keep(target); // the archive releases it on close; the bytes are read from it after
    zip_t* archive = zip_open_from_source(target, FZip.isEmpty() ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
    if (!archive) {
        zip_source_free(target);
        throw Exception(Utf8(zip_error_strerror(&error)));
    }
    const auto fail = [&] {
        const String reason = Utf8(zip_strerror(archive));
        zip_discard(archive);
        throw Exception(reason);
    };
    for (const qint64 index : FRemoved)
        if (zip_delete(archive, zip_uint64_t(index)) != 0) fail();
    for (const TEntry& e : FEntries) {
        if (!e.Changed) continue;
        zip_source_t* part = zip_source_buffer(archive, e.Bytes.constData(), zip_uint64_t(e.Bytes.size()), 0);
        if (!part) fail();
        const std::string n = Utf8(e.Name);
        const int done = e.Index >= 0 ? zip_file_replace(archive, zip_uint64_t(e.Index), part, ZIP_FL_ENC_UTF_8)
                                      : int(zip_file_add(archive, n.c_str(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE));
        if (done < 0) {
            zip_source_free(part);
            fail();
        }
    }
    if (zip_close(archive) != 0) fail();
    QByteArray out;
    if (zip_source_open(target) != 0) throw Exception(QStringLiteral("The package cannot be assembled"));
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_source_read(target, buffer, sizeof buffer)) > 0) out.append(buffer, qsizetype(got));
    zip_source_close(target);
    return out;
}

String ResolvePartName(const String& SourcePart, const String& Target)
{
    String path;
    if (Target.startsWith(u'/')) {
        path = Target.mid(1);
    } else {
        const int slash = int(SourcePart.lastIndexOf(u'/'));
        path = SourcePart.left(slash + 1) + Target;
    }
    QStringList out;
    for (const String& piece : path.split(u'/')) {
        if (piece.isEmpty() || piece == u".") continue;
        if (piece == u"..") {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << piece;
    }
    return out.join(u'/');
}

// ---- Reading workbooks ----

TSheetData TWorkbookReader::ReadChosenSheet(const String* SheetName, int& Index) const
{
    const std::vector<String> names = SheetNames();
    Index = -1;
    if (SheetName) {
        for (int i = 0; i < int(names.size()); ++i)
            if (names[size_t(i)] == *SheetName) Index = i; // the last of equal names, as the sheets are walked
    } else if (!names.empty()) {
        Index = ActiveSheet();
    }
    return Index < 0 ? TSheetData() : ReadSheet(Index);
}

std::unique_ptr<TWorkbookReader> OpenXlsxWorkbook(const QByteArray& Bytes)
{
    return std::make_unique<TXlsxReader>(Bytes);
}

TLegacyAnswer ReadLegacyAnswer(const QByteArray& Answer, bool WithCells)
{
    const auto damaged = [] { throw Exception(QStringLiteral("the reader's answer is damaged")); };
    TChildAnswerReader in(Answer);
    TLegacyAnswer out;
    const std::uint32_t count = in.Number(MaxLegacySheets);
    for (std::uint32_t i = 0; i < count; ++i) out.Names.push_back(in.Text(MaxLegacyNameBytes));
    if (WithCells) {
        const std::uint32_t sheet = in.Number();
        if (sheet != NoSheet) {
            if (sheet >= count) damaged();
            out.Sheet = int(sheet);
            std::pair<std::uint32_t, std::uint32_t> last{0, 0};
            for (;;) {
                const std::uint32_t row = in.Number(MaxLegacyRows);
                if (row == 0) break;
                const std::uint32_t col = in.Number(MaxLegacyCols);
                if (col < 1 || std::pair(row, col) <= last) damaged(); // each cell once, in order
                last = {row, col};
                String text = in.Text(MaxLegacyTextBytes);
                out.Data.Extend(int(row), int(col));
                out.Data.Cells.emplace_hint(out.Data.Cells.end(), std::pair(int(row), int(col)), std::move(text));
            }
        }
    }
    if (!in.AtEnd()) damaged();
    return out;
}

std::unique_ptr<TWorkbookReader> OpenWorkbookFile(const String& FileName)
{
    try {
        const QFileInfo info(FileName);
        if (!info.isFile()) throw Exception(QStringLiteral("the file does not exist"));
        // Neither kind is read past these bounds, whatever the file says inside.
        if (quint64(info.size()) > std::max<quint64>(TOfficePackage::MaxPackageBytes, MaxLegacyFileBytes))
            throw Exception(QStringLiteral("the file is larger than %1").arg(MegaBytes(TOfficePackage::MaxPackageBytes)));
        const QByteArray bytes = ReadFileOrRaise(FileName);
        static const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        if (bytes.startsWith(compoundFile)) {
            TCompoundCheck check(bytes);
            const String problem = check.Problem();
            if (!problem.isEmpty()) throw Exception(QStringLiteral("it is no sound legacy workbook: ") + problem);
            return std::make_unique<TXlsReader>(FileName, check.InvalidNumbers());
        }
        return OpenXlsxWorkbook(bytes);
    } catch (const EZvGridError&) {
        throw;
    } catch (const Exception& e) {
        throw EZvGridError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(FileName, e.Message()));
    }
}

// ---- Writing workbooks ----

namespace {

// Only a text that reads back to itself becomes a number: "007" or "1.50" stay as typed.
bool StoredAsNumber(const String& Text, double& Value)
{
    return TryStrToFloat(Text, Value) && std::isfinite(Value) && FloatToStr(Value) == Text;
}

pugi::xml_node AddChild(pugi::xml_node Parent, const std::string& Prefix, const char* Local, pugi::xml_node Before = {})
{
    const std::string name = Prefix + Local;
    return Before ? Parent.insert_child_before(name.c_str(), Before) : Parent.append_child(name.c_str());
}

// Writes the text into the cell as the spreadsheet would when it is typed: the
// value and its type change, the cell's style stays. Formula is set when a
// formula was overwritten (the calculation chain then names a cell that has none).
void SetCellValue(pugi::xml_node C, const std::string& Prefix, const String& Text, bool& Formula)
{
    for (pugi::xml_node n = C.first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        if (IsNamed(n, "f")) Formula = true;
        if (IsNamed(n, "f") || IsNamed(n, "v") || IsNamed(n, "is")) C.remove_child(n);
        n = next;
    }
    for (const char* a : {"t", "cm", "vm"}) C.remove_attribute(Attr(C, a));
    double value = 0;
    if (Text.isEmpty()) return;
    if (StoredAsNumber(Text, value)) {
        AddChild(C, Prefix, "v", C.first_child()).text().set(QString::number(value, 'g', 17).toUtf8().constData());
        return;
    }
    C.append_attribute("t") = "inlineStr";
    pugi::xml_node t = AddChild(AddChild(C, Prefix, "is", C.first_child()), Prefix, "t");
    t.append_attribute("xml:space") = "preserve";
    t.text().set(Utf8(EncodeSheetText(Text)).c_str());
}

// The sheet with the rows written from FirstRow, column A, over the cells
// there; every cell outside that range, the sheet's formats and everything
// else in it stay as they were.
QByteArray SheetWithRows(const QByteArray& SheetXml, const std::vector<std::vector<String>>& Rows, int FirstRow,
                         bool& FormulaOverwritten)
{
    pugi::xml_document doc;
    if (!LoadXml(doc, SheetXml) || !IsNamed(doc.document_element(), "worksheet"))
        throw Exception(QStringLiteral("The sheet to write into cannot be read"));
    pugi::xml_node root = doc.document_element();
    const std::string rootName = root.name();
    const std::string prefix = rootName.substr(0, rootName.size() - std::strlen("worksheet"));
    // The elements before the cells, in the order the format gives them.
    const auto lastOf = [&](std::initializer_list<const char*> Names) {
        pugi::xml_node last;
        for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
            for (const char* n : Names)
                if (IsNamed(c, n)) last = c;
        return last;
    };
    pugi::xml_node sheetData = Child(root, "sheetData");
    if (!sheetData) {
        const pugi::xml_node after = lastOf({"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols"});
        const std::string name = prefix + "sheetData";
        sheetData = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }

    // Every row and cell gets its address written out, so that new ones can be put in order.
    std::map<int, pugi::xml_node> rows;
    std::map<int, std::map<int, pugi::xml_node>> cells;
    int rowNo = 0;
    for (pugi::xml_node row : Children(sheetData, "row")) {
        const pugi::xml_attribute r = Attr(row, "r");
        rowNo = r ? r.as_int(0) : rowNo + 1;
        if (rowNo < 1 || rowNo > MaxSheetRows || rows.count(rowNo)) IncorrectXLS();
        if (!r) row.append_attribute("r") = rowNo;
        rows[rowNo] = row;
        int colNo = 0;
        for (pugi::xml_node c : Children(row, "c")) {
            const pugi::xml_attribute ref = Attr(c, "r");
            int cellRow = rowNo;
            if (ref) {
                if (!ParseCellRef(Utf8(ref.value()), cellRow, colNo) || cellRow != rowNo) IncorrectXLS();
            } else {
                if (++colNo > MaxSheetCols) IncorrectXLS();
                c.append_attribute("r") = Utf8(ColumnLetters(colNo) + IntToStr(rowNo)).c_str();
            }
            cells[rowNo][colNo] = c;
        }
    }

    size_t width = 0;
    for (const auto& r : Rows) width = std::max(width, r.size());
    std::set<std::string> lostShared;
    if (FirstRow < 1 || FirstRow - 1 + qint64(Rows.size()) > MaxSheetRows || width > size_t(MaxSheetCols)) IncorrectXLS();
    for (size_t i = 0; i < Rows.size() && width > 0; ++i) {
        const int rowIndex = FirstRow + int(i);
        pugi::xml_node row = rows.count(rowIndex) ? rows[rowIndex] : pugi::xml_node();
        if (!row) {
            const auto next = rows.upper_bound(rowIndex);
            row = AddChild(sheetData, prefix, "row", next == rows.end() ? pugi::xml_node() : next->second);
            row.append_attribute("r") = rowIndex;
            rows[rowIndex] = row;
        }
        row.remove_attribute(Attr(row, "spans")); // a hint of the cells' extent, which may now be wrong
        auto& rowCells = cells[rowIndex];
        for (size_t j = 0; j < width; ++j) {
            const int col = int(j) + 1;
            const String text = j < Rows[i].size() ? Rows[i][j] : String();
            pugi::xml_node c = rowCells.count(col) ? rowCells[col] : pugi::xml_node();
            if (!c) {
                if (text.isEmpty()) continue;
                const auto next = rowCells.upper_bound(col);
                c = AddChild(row, prefix, "c", next == rowCells.end() ? pugi::xml_node() : next->second);
                c.append_attribute("r") = Utf8(ColumnLetters(col) + IntToStr(rowIndex)).c_str();
                rowCells[col] = c;
            }
            const pugi::xml_node f = Child(c, "f");
            if (f && std::strcmp(Attr(f, "t").value(), "shared") == 0 && std::strlen(f.child_value()) > 0)
                lostShared.insert(Attr(f, "si").value());
            SetCellValue(c, prefix, text, FormulaOverwritten);
        }
    }
    // A shared formula is written once, in its first cell, and the others name it; with that cell
    // written over they would name nothing, and the spreadsheet would have to repair the file. They
    // keep their last results as values.
    if (!lostShared.empty())
        for (auto& [r, byCol] : cells)
            for (auto& [col, c] : byCol) {
                const pugi::xml_node f = Child(c, "f");
                if (f && std::strcmp(Attr(f, "t").value(), "shared") == 0 && lostShared.count(Attr(f, "si").value()))
                    c.remove_child(f);
            }

    // The used range as it now stands.
    TSheetData extent;
    for (const auto& [r, byCol] : cells)
        for (const auto& [c, node] : byCol) extent.Extend(r, c);
    pugi::xml_node dimension = Child(root, "dimension");
    if (!dimension) {
        const pugi::xml_node after = lastOf({"sheetPr"});
        const std::string name = prefix + "dimension";
        dimension = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }
    dimension.remove_attribute(Attr(dimension, "ref"));
    dimension.append_attribute("ref") =
        Utf8(A1RangeText(extent.FirstRow, extent.FirstCol, extent.LastRow, extent.LastCol)).c_str();
    return SaveXml(doc);
}

} // namespace

QByteArray WorksheetXml(const std::vector<std::vector<String>>& Rows, int FirstRow)
{
    const String empty = QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><sheetData/></worksheet>")
                             .arg(QLatin1String(SheetMlNs), QLatin1String(RelNs));
    bool formula = false;
    return SheetWithRows(Xml(empty), Rows, FirstRow, formula);
}

String SheetNameProblem(const String& SheetName)
{
    if (SheetName.isEmpty()) return QStringLiteral("a sheet needs a name");
    if (SheetName.size() > 31) return QStringLiteral("a sheet name has at most 31 characters");
    for (const QChar c : SheetName)
        if (String(QStringLiteral(":\\/?*[]")).contains(c)) return QStringLiteral("a sheet name cannot hold %1").arg(c);
    if (SheetName.startsWith(u'\'') || SheetName.endsWith(u'\''))
        return QStringLiteral("a sheet name cannot start or end with '");
    return {};
}

QByteArray NewWorkbook(const String& SheetName, const QByteArray& SheetXml)
{
    TOfficePackage p;
    p.SetPart(QStringLiteral("[Content_Types].xml"),
              Xml(QLatin1String(XmlHead) +
                  QStringLiteral(
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" "
                      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"%1\"/>"
                      "<Override PartName=\"/xl/styles.xml\" "
                      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                      "</Types>")
                      .arg(QLatin1String(WorksheetType))));
    p.SetPart(QStringLiteral("_rels/.rels"),
              Xml(QLatin1String(XmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">"
                                                          "<Relationship Id=\"rId1\" Type=\"%2\" Target=\"xl/workbook.xml\"/>"
                                                          "</Relationships>")
                                               .arg(QLatin1String(PackageRelNs), QLatin1String(OfficeDocRel))));
    p.SetPart(QStringLiteral("xl/workbook.xml"),
              Xml(QLatin1String(XmlHead) +
                  QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><bookViews><workbookView activeTab=\"0\"/></bookViews>"
                                 "<sheets><sheet name=\"%3\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
                      .arg(QLatin1String(SheetMlNs), QLatin1String(RelNs), XmlEscaped(SheetName))));
    p.SetPart(QStringLiteral("xl/_rels/workbook.xml.rels"),
              Xml(QLatin1String(XmlHead) +
                  QStringLiteral("<Relationships xmlns=\"%1\">"
                                 "<Relationship Id=\"rId1\" Type=\"%2\" Target=\"worksheets/sheet1.xml\"/>"
                                 "<Relationship Id=\"rId2\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                 "Target=\"styles.xml\"/></Relationships>")
                      .arg(QLatin1String(PackageRelNs), QLatin1String(WorksheetRel))));
    p.SetPart(QStringLiteral("xl/worksheets/sheet1.xml"), SheetXml);
    // The smallest style sheet the spreadsheet opens without repairing the file.
    p.SetPart(QStringLiteral("xl/styles.xml"),
              Xml(QLatin1String(XmlHead) +
                  QStringLiteral("<styleSheet xmlns=\"%1\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                 "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                                 "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                                 "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                                 "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                                 "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                                 "</styleSheet>")
                      .arg(QLatin1String(SheetMlNs))));
    return p.ToBytes();
}

QByteArray WorkbookWithSheet(const QByteArray& Package, const String& SheetName, const std::vector<std::vector<String>>& Rows)
{
    TOfficePackage p = TOfficePackage::FromBytes(Package);
    const String wbPart = MainPart(p);
    pugi::xml_document wb;
    if (wbPart.isEmpty() || !LoadXml(wb, p.Part(wbPart)) || !IsNamed(wb.document_element(), "workbook"))
        throw Exception(QStringLiteral("The file holds no workbook"));
    const String relsPart = RelsPartOf(wbPart);
    pugi::xml_document rels;
    if (!LoadXml(rels, p.Part(relsPart)) || !rels.document_element())
        throw Exception(QStringLiteral("The workbook lists no sheets"));
    pugi::xml_node sheets = Child(wb.document_element(), "sheets");
    if (!sheets) throw Exception(QStringLiteral("The workbook lists no sheets"));

    pugi::xml_node found;
    for (const pugi::xml_node& s : Children(sheets, "sheet"))
        if (Utf8(Attr(s, "name").value()) == SheetName) found = s;
    bool formulaOverwritten = false;
    if (found) {
        const String id = Utf8(Attr(found, "id", true).value());
        String part;
        for (const pugi::xml_node& r : Children(rels.document_element(), "Relationship"))
            if (Utf8(Attr(r, "Id").value()) == id) part = ResolvePartName(wbPart, Utf8(Attr(r, "Target").value()));
        if (part.isEmpty() || !p.Has(part)) throw Exception(QStringLiteral("The sheet %1 has no cells to write into").arg(SheetName));
        p.SetPart(part, SheetWithRows(p.Part(part), Rows, 1, formulaOverwritten));
    } else {
        const QByteArray sheetXml = WorksheetXml(Rows, 1);
        std::set<String> ids;
        for (const pugi::xml_node& r : Children(rels.document_element(), "Relationship")) ids.insert(Utf8(Attr(r, "Id").value()));
        int n = 1;
        while (ids.count(QStringLiteral("rId%1").arg(n))) ++n;
        const String id = QStringLiteral("rId%1").arg(n);
        int k = 1;
        while (p.Has(ResolvePartName(wbPart, QStringLiteral("worksheets/sheet%1.xml").arg(k)))) ++k;
        const String target = QStringLiteral("worksheets/sheet%1.xml").arg(k);
        const String part = ResolvePartName(wbPart, target);
        p.SetPart(part, sheetXml);
        pugi::xml_node rel = rels.document_element().append_child("Relationship");
        rel.append_attribute("Id") = Utf8(id).c_str();
        rel.append_attribute("Type") = WorksheetRel;
        rel.append_attribute("Target") = Utf8(target).c_str();
        unsigned maxId = 0;
        for (const pugi::xml_node& s : Children(sheets, "sheet")) maxId = std::max(maxId, Attr(s, "sheetId").as_uint(0));
        // The new sheet takes the prefix the workbook gives its relationship ids.
        String relPrefix = QStringLiteral("r");
        for (pugi::xml_attribute a = wb.document_element().first_attribute(); a; a = a.next_attribute())
            if (std::strcmp(a.value(), RelNs) == 0 && std::strncmp(a.name(), "xmlns:", 6) == 0) relPrefix = Utf8(a.name() + 6);
        if (!Attr(wb.document_element(), relPrefix.toUtf8().constData())) {
            const std::string decl = "xmlns:" + Utf8(relPrefix);
            if (!wb.document_element().attribute(decl.c_str())) wb.document_element().append_attribute(decl.c_str()) = RelNs;
        }
        String sheetTag = QString::fromUtf8(sheets.name());
        sheetTag = sheetTag.left(sheetTag.size() - 6) + QStringLiteral("sheet"); // keep the element's own prefix
        pugi::xml_node s = sheets.append_child(Utf8(sheetTag).c_str());
        s.append_attribute("name") = Utf8(SheetName).c_str();
        s.append_attribute("sheetId") = maxId + 1;
        s.append_attribute(Utf8(relPrefix + QStringLiteral(":id")).c_str()) = Utf8(id).c_str();
        pugi::xml_document types;
        if (LoadXml(types, p.Part(QStringLiteral("[Content_Types].xml"))) && types.document_element()) {
            pugi::xml_node o = types.document_element().append_child("Override");
            o.append_attribute("PartName") = Utf8(u'/' + part).c_str();
            o.append_attribute("ContentType") = WorksheetType;
            p.SetPart(QStringLiteral("[Content_Types].xml"), SaveXml(types));
        }
    }
    // The calculation chain names the formula cells, one of which now holds a value; the spreadsheet
    // rebuilds the chain when it is missing.
    const String chain = ResolvePartName(wbPart, QStringLiteral("calcChain.xml"));
    if (formulaOverwritten && p.Has(chain)) {
        p.RemovePart(chain);
        for (pugi::xml_node r = rels.document_element().first_child(); r;) {
            pugi::xml_node next = r.next_sibling();
            if (QString::fromUtf8(Attr(r, "Type").value()).endsWith(QLatin1String("/calcChain")))
                rels.document_element().remove_child(r);
            r = next;
        }
    }
    p.SetPart(relsPart, SaveXml(rels));
    p.SetPart(wbPart, SaveXml(wb));
    return p.ToBytes();
}

// ---- Documents ----

namespace {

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
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    String out;
    for (const String& line : t.split(u'\n')) out += DocParagraph(line, Align);
    return out;
}

String DocTableXml(const TDocTable& Table)
{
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
    const String wrapped = QStringLiteral("<w:body xmlns:w=\"%1\">%2</w:body>").arg(QLatin1String(WordMlNs), Body);
    frag.load_string(Utf8(wrapped).c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    return frag;
}

// Renames the fragment's "w:" elements and attributes to the prefix the document uses.
void Reprefix(pugi::xml_node Node, const std::string& Prefix)
{
    if (Prefix == "w") return;
    std::vector<pugi::xml_node> todo{Node};
    while (!todo.empty()) {
        pugi::xml_node n = todo.back();
        todo.pop_back();
        const auto swap = [&](const char* name) {
            const std::string s = name;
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
    String part;
    for (const TRelationship& r : ReadRelationships(Package, RelsPartOf(DocPart)))
        if (r.Type.endsWith(QLatin1String("/settings"))) part = ResolvePartName(DocPart, r.Target);
    pugi::xml_document settings;
    if (part.isEmpty() || !LoadXml(settings, Package.Part(part)) || !IsNamed(settings.document_element(), "settings"))
        return; // a document without settings shows what the reader's defaults say
    pugi::xml_node root = settings.document_element();
    if (Child(root, "hideSpellingErrors")) return;
    static const char* const before[] = {
        "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
        "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
        "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts", "saveSubsetFonts",
        "saveFormsData", "mirrorMargins", "alignBordersAndEdges", "bordersDoNotSurroundHeader",
        "bordersDoNotSurroundFooter", "gutterAtTop"};
    pugi::xml_node after;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
        for (const char* name : before)
            if (IsNamed(c, name)) after = c;
    const std::string name = Prefix.empty() ? "hideSpellingErrors" : Prefix + ":hideSpellingErrors";
    if (after)
        root.insert_child_after(name.c_str(), after);
    else
        root.prepend_child(name.c_str());
    Package.SetPart(part, SaveXml(settings));
}

} // namespace

QByteArray NewDocument(const String& Text, const TDocTable& Table)
{
    TOfficePackage p;
    p.SetPart(QStringLiteral("[Content_Types].xml"), Xml(QLatin1String(XmlHead) + QLatin1String(DocContentTypes)));
    p.SetPart(QStringLiteral("_rels/.rels"),
              Xml(QLatin1String(XmlHead) + QStringLiteral("<Relationships xmlns=\"%1\">"
                                                          "<Relationship Id=\"rId1\" Type=\"%2\" Target=\"word/document.xml\"/>"
                                                          "</Relationships>")
                                               .arg(QLatin1String(PackageRelNs), QLatin1String(OfficeDocRel))));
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
    TOfficePackage p = TOfficePackage::FromBytes(Package);
    const String docPart = MainPart(p);
    pugi::xml_document doc;
    if (docPart.isEmpty() || !LoadXml(doc, p.Part(docPart)) || !IsNamed(doc.document_element(), "document"))
        throw Exception(QStringLiteral("The file holds no document"));
    pugi::xml_node body = Child(doc.document_element(), "body");
    if (!body) throw Exception(QStringLiteral("The document has no body"));
    const std::string prefix = WordPrefix(doc.document_element());
    const String table = DocTableXml(Table);

    // The table first, while the body's first paragraph is still the one the bookmark may sit in.
    pugi::xml_node mark = Bookmark.isEmpty() ? pugi::xml_node() : FindBookmark(body, Bookmark);
    if (mark) {
        pugi::xml_node para = mark.parent();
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
            InsertFragment(mark.parent(), mark, table, prefix);
        }
    } else {
        pugi::xml_node sect = Child(body, "sectPr");
        InsertFragment(body, sect, DocParagraph(String(), TDocAlign::Left) + table + DocParagraph(String(), TDocAlign::Left),
                       prefix);
    }
    // The text typed at the start of the document, where it opens.
    InsertFragment(body, body.first_child(), DocParagraphs(Text, TDocAlign::Left), prefix);
    p.SetPart(docPart, SaveXml(doc));
    HideSpellingErrors(p, docPart, prefix);
    return p.ToBytes();
}

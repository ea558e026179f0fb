// .xlsx workbooks: the reader of a package's sheets and the writer of new
// workbooks and of rows into an existing one.

#include "grid/services/ZvOfficePrivate.h"

#include "platform/Regional.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

using namespace OfficePrivate;

namespace {

// The largest sheet the spreadsheet itself allows.
constexpr int MaxSheetRows = 1048576;
// ParseCellRef and the sheet reader and writer reject columns above this and rows above
// MaxSheetRows.
constexpr int MaxSheetCols = 16384;

// The texts of every element with this local name under Node, in document
// order, leaving out the phonetic runs (they repeat the text in another
// script). Walked without recursion: a damaged part may nest deeply.
String CollectText(const pugi::xml_node& Node)
{
    String out;
    pugi::xml_node n = Node.first_child();
    while (n) {
        // An element with children is entered unless it is a phonetic run, so an rPh's texts are
        // never collected.
        bool descend = n.first_child() && !IsNamed(n, "rPh");
        // A text element's own value is taken and it is not entered, so its text is never
        // collected twice.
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

// ---- Cell values ----

// Excel counts days from 1899-12-31 as day 1 and keeps the 29th of February
// 1900 that never was; the platform's dates count from 1899-12-30.
// A serial below 1 is a time of day without a date: it stays on the
// platform's day 0, which DateText then leaves out.
bool SerialToDate(double Serial, bool Date1904, TDateTime& Value)
{
    // NaN, infinities, negatives and serials above 2958465 are refused, and the caller then shows
    // the plain number.
    if (!std::isfinite(Serial) || Serial < 0 || Serial > 2958465.0) return false;
    if (Serial < 1) Value = Serial;
    else Value = Date1904 ? Serial + 1462 : (Serial < 60 ? Serial + 1 : Serial);
    return true;
}

bool IsDateFormatCode(const String& Code)
{
    bool quoted = false;
    for (int i = 0; i < Code.size(); ++i) {
        const QChar c = Code[i];
        // The quote itself toggles the state, so a closing quote is also skipped.
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        if (c == u';') break; // the first section decides
        // These characters take the next character literally, as an escape, a space width or a
        // fill, so that character is skipped. For example, "\d" does not make a date.
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') { // colours and conditions; elapsed [h], [m], [s] are times
            const int end = int(Code.indexOf(u']', i));
            if (end < 0) break;
            const String inner = Code.mid(i + 1, end - i - 1).toLower();
            // Only elapsed-time brackets count. Other brackets, such as [Red] or [<100], are
            // skipped whole, so their letters are never tested. A "[" with no "]" ends the scan
            // and the code is not a date.
            if (inner == u"h" || inner == u"hh" || inner == u"m" || inner == u"mm" || inner == u"s" || inner == u"ss")
                return true;
            i = end;
            continue;
        }
        // Any of these letters outside quotes, escapes and brackets marks a date or time. For
        // example, "yyyy-mm-dd" is a date at its first 'y', while "0.00" and "General" are not.
        if (String(QStringLiteral("dmyhsDMYHS")).contains(c)) return true;
    }
    return false;
}

// The number format ids at or below 163 that cellXfs can name without a numFmt entry; only these
// ranges are taken as dates.
bool IsBuiltinDateFormat(int Id) { return (Id >= 14 && Id <= 22) || (Id >= 45 && Id <= 47); }

// Parses "B12" into row and column; false for anything else.
bool ParseCellRef(const String& Ref, int& Row, int& Col)
{
    int i = 0;
    while (i < Ref.size() && Ref[i].isLetter() && Ref[i].unicode() < 128) ++i;
    // The reference needs both letters and digits: "12" and "B" are both refused.
    if (i == 0 || i == Ref.size()) return false;
    Col = ColumnNumber(Ref.left(i));
    bool ok = false;
    const int row = Ref.mid(i).toInt(&ok);
    for (int k = i; k < Ref.size(); ++k)
        if (!Ref[k].isDigit()) return false;
    // toInt alone accepts signs and spaces; the digit loop above has already refused those. For
    // example, "B12" gives Col 2 and Row 12, while "B0" and "XFE1" (column 16385) are refused.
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
    // An escape is exactly seven characters, "_x" plus four hex digits plus "_". The length is
    // checked first, so the indexing stays inside Text.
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
            // For example, "_x000D_" gives a carriage return. Adding 6 plus the loop's own step
            // moves past all seven characters.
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
        // Carriage returns are escaped too, so they survive the way the sheet text format expects.
        // Only tab and LF are kept bare.
        const bool control = (c < 0x20 && c != u'\t' && c != u'\n') || c == u'\r' || c == 0xFFFE || c == 0xFFFF;
        // An underscore that starts something that looks like an escape is written as "_x005F_".
        // For example, a literal "_x0041_" is stored as "_x005F_x0041_", which DecodeSheetText
        // turns back into "_x0041_".
        if (control || (c == u'_' && IsHexEscape(Text, i)))
            out += QStringLiteral("_x%1_").arg(uint(c), 4, 16, QChar(u'0')).toUpper().replace(QLatin1String("_X"), QLatin1String("_x"));
        else
            out += Text[i];
    }
    return out;
}

class TXlsxReader : public TWorkbookReader {
public:
    // The package is opened and every bound is checked before any XML is parsed. Only the workbook
    // part and its relationships are read here.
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
            // The sheet's prefixed id is looked up in the workbook's relationships; if several
            // match, the last one wins. A sheet with no match keeps an empty part name, which
            // fails when that sheet is read.
            const String id = Utf8(Attr(s, "id", true).value());
            String part;
            for (const TRelationship& r : rels)
                if (r.Id == id) part = ResolvePartName(FWorkbookPart, r.Target);
            FSheets.push_back({Utf8(Attr(s, "name").value()), part});
        }
        // A missing or out-of-range active tab falls back to the first sheet.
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

    // The first call reads the shared strings and styles, and later calls reuse them, which is why
    // those members are mutable.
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
            // A row without r follows the previous row. For example, rows with r="3" and then no r
            // get 3 and 4. A row number outside the sheet's limits rejects the whole file.
            rowNo = r ? r.as_int(0) : rowNo + 1;
            if (rowNo < 1 || rowNo > MaxSheetRows) IncorrectXLS();
            int colNo = 0;
            for (const pugi::xml_node& c : Children(row, "c")) {
                const pugi::xml_attribute ref = Attr(c, "r");
                // colNo carries over between cells of one row, so a cell without r follows the
                // last one. For example, "C5" followed by a cell without r gives column 4.
                int cellRow = rowNo;
                if (ref) {
                    if (!ParseCellRef(Utf8(ref.value()), cellRow, colNo)) IncorrectXLS();
                } else if (++colNo > MaxSheetCols) {
                    IncorrectXLS();
                }
                // Every cell widens the used range, even an empty or error cell that gets no text.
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
        // One entry is made per si, in document order, so a cell's index addresses its text
        // directly. A part that does not parse rejects the file.
        for (const pugi::xml_node& si : Children(doc.document_element(), "si")) FShared.push_back(DecodeSheetText(CollectText(si)));
    }

    void ReadStyles(const String& Part) const
    {
        pugi::xml_document doc;
        // A style sheet that does not parse is tolerated, unlike the shared strings, because
        // without it no cell is taken as a date.
        if (!LoadXml(doc, FPackage.Part(Part))) return; // without styles every number is a number
        const pugi::xml_node root = doc.document_element();
        std::set<int> dateFormats;
        for (const pugi::xml_node& f : Children(Child(root, "numFmts"), "numFmt"))
            if (IsDateFormatCode(Utf8(Attr(f, "formatCode").value()))) dateFormats.insert(Attr(f, "numFmtId").as_int(-1));
        for (const pugi::xml_node& xf : Children(Child(root, "cellXfs"), "xf")) {
            const int id = Attr(xf, "numFmtId").as_int(0);
            // One flag is stored per xf, in document order, so a cell's s attribute indexes this
            // list directly.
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
        // An inline string is read from the is element, whatever the cell's v holds.
        if (type == u"inlineStr") return DecodeSheetText(CollectText(Child(C, "is")));
        // Libraries that generate workbooks write formulas without a calculated result; the
        // formula itself is what the cell then holds, as the spreadsheet shows it in its bar.
        const pugi::xml_node f = Child(C, "f");
        // A formula is returned as "=" + its text only when there is no cached value. A formula
        // with a value returns that value.
        if (f && v.isEmpty() && std::strlen(f.child_value()) > 0) return u'=' + Utf8(f.child_value());
        if (!Child(C, "v")) {
            Has = false;
            return {};
        }
        if (type == u"s") {
            bool ok = false;
            const int index = v.toInt(&ok);
            // An index that is not a number, or is outside the shared strings, rejects the file.
            if (!ok || index < 0 || index >= int(FShared.size())) IncorrectXLS();
            return FShared[size_t(index)];
        }
        if (type == u"str") return DecodeSheetText(v);
        // Only a trimmed "1" is true. Any other value, including an empty one, gives "False".
        if (type == u"b") return v.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        if (type == u"e") {
            Has = false;
            Error = true;
            return {};
        }
        if (type == u"d") {
            return IsoDateText(v.trimmed(), Qt::ISODateWithMs);
        }
        // Style 0 never makes a date here, even when its format is one.
        const int style = Attr(C, "s").as_int(0);
        if (style > 0 && style < int(FDateStyles.size()) && FDateStyles[size_t(style)]) {
            bool ok = false;
            TDateTime date = 0;
            // A date style whose value does not parse, or is out of the serial range, falls
            // through to the plain number.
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

} // namespace

std::unique_ptr<TWorkbookReader> OpenXlsxWorkbook(const QByteArray& Bytes)
{
    return std::make_unique<TXlsxReader>(Bytes);
}

// ---- Writing workbooks ----

namespace {

// Only a text that reads back to itself becomes a number: "007" or "1.50" stay as typed.
bool StoredAsNumber(const String& Text, double& Value)
{
    // The text has to survive parsing and printing unchanged. For example, "007" parses to 7 but
    // prints as "7", so it stays text.
    return TryStrToFloat(Text, Value) && std::isfinite(Value) && FloatToStr(Value) == Text;
}

pugi::xml_node AddChild(pugi::xml_node Parent, const std::string& Prefix, const char* Local, pugi::xml_node Before = {})
{
    // The element's own prefix is kept, for example "x:" + "row" gives "x:row". Without Before,
    // the child is appended at the end.
    const std::string name = Prefix + Local;
    return Before ? Parent.insert_child_before(name.c_str(), Before) : Parent.append_child(name.c_str());
}

// Writes the text into the cell as the spreadsheet would when it is typed: the
// value and its type change, the cell's style stays. Formula is set when a
// formula was overwritten (the calculation chain then names a cell that has none).
void SetCellValue(pugi::xml_node C, const std::string& Prefix, const String& Text, bool& Formula)
{
    // The next sibling is taken before the node is removed, so removing it does not break the
    // walk.
    for (pugi::xml_node n = C.first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        // Formula is set for any formula in the cell, even when the new text is empty.
        if (IsNamed(n, "f")) Formula = true;
        if (IsNamed(n, "f") || IsNamed(n, "v") || IsNamed(n, "is")) C.remove_child(n);
        n = next;
    }
    // Removing a null attribute does nothing, so absent attributes need no check.
    for (const char* a : {"t", "cm", "vm"}) C.remove_attribute(Attr(C, a));
    double value = 0;
    // An empty text leaves the cell with its address and style only.
    if (Text.isEmpty()) return;
    if (StoredAsNumber(Text, value)) {
        // 17 significant digits make the stored number read back as the same double. Leaving t
        // unset types the cell as a number.
        AddChild(C, Prefix, "v", C.first_child()).text().set(QString::number(value, 'g', 17).toUtf8().constData());
        return;
    }
    C.append_attribute("t") = "inlineStr";
    pugi::xml_node t = AddChild(AddChild(C, Prefix, "is", C.first_child()), Prefix, "t");
    // With xml:space="preserve", leading and trailing spaces survive readers that would otherwise
    // trim them.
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
    // The prefix is the root's name minus "worksheet": "x:worksheet" gives "x:", and an unprefixed
    // root gives "". Every element added later uses it, so new elements land in the sheet's
    // namespace.
    const std::string prefix = rootName.substr(0, rootName.size() - std::strlen("worksheet"));
    // The elements before the cells, in the order the format gives them.
    const auto lastOf = [&](std::initializer_list<const char*> Names) {
        // Returns the last child that matches any of the names, or a null node, so a new element
        // goes after all of them in the format's order.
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
        // Without any of those elements, sheetData becomes the first child.
        sheetData = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
    }

    // Every row and cell gets its address written out, so that new ones can be put in order.
    std::map<int, pugi::xml_node> rows;
    std::map<int, std::map<int, pugi::xml_node>> cells;
    int rowNo = 0;
    for (pugi::xml_node row : Children(sheetData, "row")) {
        const pugi::xml_attribute r = Attr(row, "r");
        rowNo = r ? r.as_int(0) : rowNo + 1;
        // Two rows with the same number would have two sets of cells in the maps, so such a sheet
        // is rejected.
        if (rowNo < 1 || rowNo > MaxSheetRows || rows.count(rowNo)) IncorrectXLS();
        if (!r) row.append_attribute("r") = rowNo;
        rows[rowNo] = row;
        int colNo = 0;
        for (pugi::xml_node c : Children(row, "c")) {
            const pugi::xml_attribute ref = Attr(c, "r");
            int cellRow = rowNo;
            if (ref) {
                // A cell whose reference names another row is rejected, so cells[rowNo] only ever
                // holds cells of that row.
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
    // Rows and width are checked against the sheet's limits before anything is changed. For
    // example, FirstRow 1048576 with two rows is refused.
    if (FirstRow < 1 || FirstRow - 1 + qint64(Rows.size()) > MaxSheetRows || width > size_t(MaxSheetCols)) IncorrectXLS();
    // With every row empty, the width is 0 and nothing is written. The sheet still gets addresses
    // and a new dimension.
    for (size_t i = 0; i < Rows.size() && width > 0; ++i) {
        const int rowIndex = FirstRow + int(i);
        pugi::xml_node row = rows.count(rowIndex) ? rows[rowIndex] : pugi::xml_node();
        if (!row) {
            const auto next = rows.upper_bound(rowIndex);
            // A new row goes before the next higher existing row, or at the end, so the rows stay
            // in ascending order.
            row = AddChild(sheetData, prefix, "row", next == rows.end() ? pugi::xml_node() : next->second);
            row.append_attribute("r") = rowIndex;
            rows[rowIndex] = row;
        }
        row.remove_attribute(Attr(row, "spans")); // a hint of the cells' extent, which may now be wrong
        auto& rowCells = cells[rowIndex];
        for (size_t j = 0; j < width; ++j) {
            const int col = int(j) + 1;
            // Short rows are padded with empty text, so cells that exist past a row's end are
            // cleared up to the widest row.
            const String text = j < Rows[i].size() ? Rows[i][j] : String();
            pugi::xml_node c = rowCells.count(col) ? rowCells[col] : pugi::xml_node();
            if (!c) {
                // An empty text never creates a cell; only an existing cell is cleared.
                if (text.isEmpty()) continue;
                const auto next = rowCells.upper_bound(col);
                c = AddChild(row, prefix, "c", next == rowCells.end() ? pugi::xml_node() : next->second);
                c.append_attribute("r") = Utf8(ColumnLetters(col) + IntToStr(rowIndex)).c_str();
                rowCells[col] = c;
            }
            const pugi::xml_node f = Child(c, "f");
            // A shared formula's first cell is the one with formula text. Its group id is noted
            // before SetCellValue removes the formula.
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
                // Every cell of a lost group loses its formula, and the cell's value element
                // stays.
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
    // The old ref is removed and appended again, so the dimension always ends with this one ref.
    dimension.remove_attribute(Attr(dimension, "ref"));
    dimension.append_attribute("ref") =
        Utf8(A1RangeText(extent.FirstRow, extent.FirstCol, extent.LastRow, extent.LastCol)).c_str();
    return SaveXml(doc);
}

} // namespace

QByteArray WorksheetXml(const std::vector<std::vector<String>>& Rows, int FirstRow)
{
    // The empty sheet has no prefix, so its cells are written unprefixed in the default namespace.
    const String empty = QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\"><sheetData/></worksheet>")
                             .arg(QLatin1String(SheetMlNs), QLatin1String(RelNs));
    // A new sheet holds no formulas, so the flag is not needed.
    bool formula = false;
    return SheetWithRows(Xml(empty), Rows, FirstRow, formula);
}

String SheetNameProblem(const String& SheetName)
{
    // Returns an empty text for a name that passes every rule; otherwise the first rule broken.
    // For example, "Q1/Q2" gives "a sheet name cannot hold /".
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
    // A new package has no bytes yet, so every part is added and compressed when ToBytes assembles
    // it.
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
    p.SetPart(QStringLiteral("_rels/.rels"), RootRelationships("xl/workbook.xml"));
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
    // ToBytes reads the result back, so the new workbook passes the reader's own bounds.
    return p.ToBytes();
}

QByteArray WorkbookWithSheet(const QByteArray& Package, const String& SheetName, const std::vector<std::vector<String>>& Rows)
{
    // The package is opened with the reader's bounds. Unchanged parts are later copied as stored.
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
        // An existing sheet is written from row 1 over its old cells. Cells outside the new rows
        // keep their values.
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
        // sheetId only has to be new, so the new sheet takes one more than the largest.
        for (const pugi::xml_node& s : Children(sheets, "sheet")) maxId = std::max(maxId, Attr(s, "sheetId").as_uint(0));
        // The new sheet takes the prefix the workbook gives its relationship ids.
        String relPrefix = QStringLiteral("r");
        // A declaration of the relationships namespace, such as xmlns:rel, gives the prefix "rel".
        // The last such declaration wins.
        for (pugi::xml_attribute a = wb.document_element().first_attribute(); a; a = a.next_attribute())
            if (std::strcmp(a.value(), RelNs) == 0 && std::strncmp(a.name(), "xmlns:", 6) == 0) relPrefix = Utf8(a.name() + 6);
        // "xmlns:r" has the local name "r", so Attr finds a declaration that is already there.
        // Only if none exists is xmlns:r added.
        if (!Attr(wb.document_element(), relPrefix.toUtf8().constData())) {
            const std::string decl = "xmlns:" + Utf8(relPrefix);
            if (!wb.document_element().attribute(decl.c_str())) wb.document_element().append_attribute(decl.c_str()) = RelNs;
        }
        String sheetTag = QString::fromUtf8(sheets.name());
        // "sheets" is six characters, so "x:sheets" becomes "x:sheet".
        sheetTag = sheetTag.left(sheetTag.size() - 6) + QStringLiteral("sheet"); // keep the element's own prefix
        pugi::xml_node s = sheets.append_child(Utf8(sheetTag).c_str());
        s.append_attribute("name") = Utf8(SheetName).c_str();
        s.append_attribute("sheetId") = maxId + 1;
        s.append_attribute(Utf8(relPrefix + QStringLiteral(":id")).c_str()) = Utf8(id).c_str();
        pugi::xml_document types;
        // The content type is registered only if the types part parses. Otherwise the new sheet is
        // added without one.
        if (LoadXml(types, p.Part(QStringLiteral("[Content_Types].xml"))) && types.document_element()) {
            pugi::xml_node o = types.document_element().append_child("Override");
            // Content type part names start with "/", unlike the package's own entry names.
            o.append_attribute("PartName") = Utf8(u'/' + part).c_str();
            o.append_attribute("ContentType") = WorksheetType;
            p.SetPart(QStringLiteral("[Content_Types].xml"), SaveXml(types));
        }
    }
    // The calculation chain names the formula cells, one of which now holds a value; the spreadsheet
    // rebuilds the chain when it is missing.
    const String chain = ResolvePartName(wbPart, QStringLiteral("calcChain.xml"));
    // A new sheet never sets the flag, so the chain is only dropped after an existing sheet's
    // formula is overwritten.
    if (formulaOverwritten && p.Has(chain)) {
        p.RemovePart(chain);
        for (pugi::xml_node r = rels.document_element().first_child(); r;) {
            pugi::xml_node next = r.next_sibling();
            // The chain's relationship is also removed, so no relationship names the deleted part.
            if (QString::fromUtf8(Attr(r, "Type").value()).endsWith(QLatin1String("/calcChain")))
                rels.document_element().remove_child(r);
            r = next;
        }
    }
    // The relationships and workbook are saved in every case. For an existing sheet they come back
    // as parsed, without indentation.
    p.SetPart(relsPart, SaveXml(rels));
    p.SetPart(wbPart, SaveXml(wb));
    return p.ToBytes();
}

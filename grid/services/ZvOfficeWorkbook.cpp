// What a workbook is to the grid, whatever its kind: the A1 addresses, a
// sheet's cells, the sheet a load takes, and the file told apart by its kind.

#include "grid/services/ZvOfficePrivate.h"

#include "grid/ZvBaseGrid.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace OfficePrivate;

// ---- A1 addresses ----

String ColumnLetters(int Column)
{
    // Works in bijective base 26: there is no zero digit, so 1 is needed before each % and /. For
    // example, 28 gives rest 1 ("B"), then Column 1 gives rest 0 ("A"), so the result is "AB". A
    // Column of 0 or less gives "".
    String out;
    while (Column > 0) {
        const int rest = (Column - 1) % 26;
        out.prepend(QChar(u'A' + rest));
        Column = (Column - 1) / 26;
    }
    return out;
}

// Lowercase is accepted through toUpper. "AB" gives 1*26+2 = 28. An empty text or any character
// outside A..Z gives -1.
int ColumnNumber(const String& Letters)
{
    if (Letters.isEmpty()) return -1;
    long long n = 0;
    for (const QChar c : Letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') return -1;
        n = n * 26 + (u - u'A' + 1);
        // The check after each digit catches overflow before the value is narrowed to int.
        if (n > std::numeric_limits<int>::max()) return -1;
    }
    return int(n);
}

namespace {
// One side of an address with its "$" signs gone: a row ("7"), a column
// ("D") or a cell ("D7"); the missing piece is -1.
void ParseA1Part(const String& Part, int& Row, int& Col)
{
    // Letters run up to the first non-letter and the rest must be all digits. "$D$7" becomes "D7",
    // which gives Col 4 and Row 7. "D7x" sets Col back to -1 and leaves Row at -1.
    String p = Part;
    p.remove(u'$');
    Row = Col = -1;
    int i = 0;
    while (i < p.size() && p[i].isLetter()) ++i;
    const String letters = p.left(i);
    const String digits = p.mid(i);
    // isLetter also accepts letters outside A..Z; ColumnNumber then turns them into -1.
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
        // Only a range side made purely of digits counts as whole rows. For example, "1:3" gives
        // rows 1 to 3 over columns 1 to 256, while "A:C" gives columns 1 to 3 with both rows -1.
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

// A single cell is written without a colon. For example, (2, 1, 5, 3) gives "A2:C5", and (2, 1, 2,
// 1) gives "A2".
String A1RangeText(int FirstRow, int FirstCol, int LastRow, int LastCol)
{
    const String first = ColumnLetters(FirstCol) + IntToStr(FirstRow);
    if (FirstRow == LastRow && FirstCol == LastCol) return first;
    return first + u':' + ColumnLetters(LastCol) + IntToStr(LastRow);
}

void TSheetData::Extend(int Row, int Col)
{
    // The first cell sets all four bounds. The min and max below then leave them unchanged for
    // that cell.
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
    // Both parts are absolute. For example, rows 1 to 5 and columns 1 to 3 give "$A$1:$C$5".
    const String first = u'$' + ColumnLetters(FirstCol) + u'$' + IntToStr(FirstRow);
    if (FirstRow == LastRow && FirstCol == LastCol) return first;
    return first + QStringLiteral(":$") + ColumnLetters(LastCol) + u'$' + IntToStr(LastRow);
}

// ---- Cell values ----

namespace OfficePrivate {

String DateText(TDateTime Value)
{
    // Values from 0 up to but not including 1 carry no day, so only the time is shown. Negative
    // values and values of 1 or more get both date and time.
    return Value >= 0 && Value < 1 ? TimeToStr(Value) : DateTimeToStr(Value);
}

String IsoDateText(const String& Iso, Qt::DateFormat Format)
{
    const QDateTime when = QDateTime::fromString(Iso, Format);
    TDateTime day = 0;
    if (!when.isValid() || !TryEncodeDate(when.date().year(), when.date().month(), when.date().day(), day)) return Iso;
    // The time of day is added as a fraction of a day. For example, 12:00 adds 43200000 / 86400000
    // = 0.5.
    return DateTimeToStr(day + when.time().msecsSinceStartOfDay() / 86400000.0);
}

} // namespace OfficePrivate

// ---- Reading workbooks ----

TSheetData TWorkbookReader::ReadChosenSheet(const String* SheetName, int& Index) const
{
    // Index is set on every path: the matched or active sheet, or -1 when no sheet is chosen.
    const std::vector<String> names = SheetNames();
    Index = -1;
    if (SheetName) {
        for (int i = 0; i < int(names.size()); ++i)
            if (names[size_t(i)] == *SheetName) Index = i; // the last of equal names, as the sheets are walked
    } else if (!names.empty()) {
        Index = ActiveSheet();
    }
    // A name that matches no sheet, or a workbook with no sheets, gives an empty TSheetData
    // without an error.
    return Index < 0 ? TSheetData() : ReadSheet(Index);
}

std::unique_ptr<TWorkbookReader> OpenWorkbookFile(const String& FileName)
{
    try {
        const QFileInfo info(FileName);
        if (!info.isFile()) throw Exception(QStringLiteral("the file does not exist"));
        // Neither kind is read past these bounds, whatever the file says inside.
        if (quint64(info.size()) > std::max<quint64>(TOfficePackage::MaxPackageBytes, MaxLegacyFileBytes))
            throw Exception(QStringLiteral("the file is larger than %1").arg(MegaBytes(TOfficePackage::MaxPackageBytes)));
        const QByteArray bytes = ReadFileOrRaise(FileName, std::max<qint64>(qint64(TOfficePackage::MaxPackageBytes), MaxLegacyFileBytes));
        static const QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        // Files that start with these eight bytes go to the legacy reader. Every other file is
        // tried as a zip package.
        if (bytes.startsWith(compoundFile)) return OpenLegacyWorkbook(FileName, bytes);
        return OpenXlsxWorkbook(bytes);
    } catch (const EZvGridError&) {
        throw;
    } catch (const Exception& e) {
        throw EZvGridError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(FileName, e.Message()));
    }
}

// A small legacy (.xls) workbook for the readers' tests.

#include "tests/grid/services/LegacyWorkbook.h"

#include <algorithm>
#include <vector>

using String = QString;

namespace LegacyXls {

// Writes the low 16 bits, least significant byte first; 0x1234 becomes the bytes 0x34, 0x12.
QByteArray Le16(int v)
{
    QByteArray out;
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return out;
}
// The low half first, then the high half, each little-endian, for four bytes in all.
QByteArray Le32(quint32 v) { return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16)); }

// Each record is its type and body length, two bytes each, followed by the body, so it takes four
// bytes plus the body.
void TBiffWriter::Record(int Type, const QByteArray& Body) { Out += Le16(Type) + Le16(int(Body.size())) + Body; }

QByteArray BiffChars(const String& Text)
{
    bool wide = false;
    // One character above 0xFF makes the whole string wide: a flag byte of 1 and two bytes per
    // character, rather than a flag of 0 and one byte each.
    for (const QChar c : Text) wide = wide || c.unicode() > 0xFF;
    QByteArray out(1, char(wide ? 1 : 0));
    for (const QChar c : Text) out += wide ? Le16(c.unicode()) : QByteArray(1, char(c.unicode()));
    return out;
}

// Kind picks the substream; the first two bytes are the version field, which the second sheet
// replaces.
QByteArray Bof(int Kind) { return Le16(0x0600) + Le16(Kind) + Le16(0x0DBB) + Le16(0x07CC) + Le32(0) + Le32(0x06); }
QByteArray Cell(int Row, int Col) { return Le16(Row) + Le16(Col) + Le16(0); }
// The last row and column are stored one past the end, so rows 1 to 2 are written as 1 and 3.
QByteArray Dimensions(int FirstRow, int LastRow, int FirstCol, int LastCol)
{
    return Le32(quint32(FirstRow)) + Le32(quint32(LastRow + 1)) + Le16(FirstCol) + Le16(LastCol + 1) + Le16(0);
}

QByteArray LegacyWorkbook(const TLegacyParts& Parts)
{
    // The order is the table's indices: B2 points at 0, C3 at 1 and D5 at 2.
    const std::vector<String> shared = {QStringLiteral("Name"), QString::fromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA"), QStringLiteral("solo")};
    const std::vector<String> sheets = {QStringLiteral("Zahlen"), QString::fromUtf8("\xC3\x9C" "bersicht")};
    // The globals, whose sheet list needs the offsets of the sheets that follow them.
    const auto globals = [&](const std::vector<quint32>& Offsets) {
        TBiffWriter w;
        w.Record(0x0809, Bof(0x0005));
        w.Record(0x0042, Le16(1200)); // code page: UTF-16
        w.Record(0x0022, Le16(0));    // dates count from 1900
        w.Out += Parts.Globals;
        // With NoSheetList the loop writes no sheet entries at all; with NamelessFirstSheet the
        // first entry gets a name of length 0.
        for (size_t i = 0; i < (Parts.NoSheetList ? 0 : sheets.size()); ++i) {
            const String name = i == 0 && Parts.NamelessFirstSheet ? String() : sheets[i];
            w.Record(0x0085, Le32(Offsets[i]) + Le16(0) + QByteArray(1, char(name.size())) + BiffChars(name));
        }
        // The table's total and unique counts are both three, since no string is used twice.
        QByteArray sst = Le32(quint32(shared.size())) + Le32(quint32(shared.size()));
        for (const String& t : shared) sst += Le16(int(t.size())) + BiffChars(t);
        if (Parts.SharedStrings.isEmpty()) w.Record(0x00FC, sst);
        else w.Out += Parts.SharedStrings;
        w.Record(0x000A, {});
        return w.Out;
    };
    TBiffWriter first, second;
    first.Record(0x0809, Bof(0x0010));
    first.Record(0x0200, Dimensions(1, Parts.FirstSheetLastRow, 1, 2));
    first.Out += Parts.FirstSheet;
    first.Record(0x00FD, Cell(1, 1) + Le32(0));                            // B2: "Name"
    double value = 12.5;
    // The eight bytes of the double are copied as the host holds them.
    first.Record(0x0203, Cell(1, 2) + QByteArray(reinterpret_cast<const char*>(&value), 8)); // C2: 12.5
    // 42 shifted left two bits is 168, or 2 gives 170.
    first.Record(0x027E, Cell(2, 1) + Le32((42u << 2) | 2u));              // B3: 42 as an integer RK
    first.Record(0x00FD, Cell(2, 2) + Le32(1));                            // C3: a UTF-16 text
    first.Record(0x000A, {});
    // The version from Parts takes the place of the first two bytes of the sheet's Bof body.
    second.Record(0x0809, Le16(Parts.SecondSheetVersion) + Bof(0x0010).mid(2));
    second.Record(0x0200, Dimensions(4, 4, 3, 3));
    second.Record(0x00FD, Cell(4, 3) + Le32(2)); // D5: "solo"
    second.Record(0x000A, {});
    // Offsets are written as four fixed bytes, so sizing the globals with zeros gives their true
    // length; the first sheet starts there and the second after it.
    const quint32 start = quint32(globals({0, 0}).size());
    QByteArray stream = globals({start, start + quint32(first.Out.size())});
    if (!Parts.NoSheetList) stream += first.Out + second.Out; // without the list, only the globals
    stream.append(QByteArray(std::max<qsizetype>(0, 4096 - stream.size()), '\0'));
    // Rounds up to whole 512-byte sectors: 4096 bytes make 8 sectors, while 4097 would make 9 and
    // be padded to 4608.
    const int sectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(sectors * 512 - stream.size(), '\0'));

    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0');
    header += Le16(0x003E) + Le16(0x0003) + Le16(0xFFFE) + Le16(9) + Le16(6) + QByteArray(6, '\0');
    header += Le32(0) + Le32(1) + Le32(1) + Le32(0) + Le32(4096); // no dir count (v3), 1 FAT sector, directory in 1
    header += Le32(0xFFFFFFFE) + Le32(0) + Le32(0xFFFFFFFE) + Le32(0); // no mini FAT, no DIFAT sectors
    header += Le32(0); // the FAT is sector 0
    for (int i = 1; i < 109; ++i) header += Le32(0xFFFFFFFF);

    // The first two entries mark sector 0 as the FAT and end sector 1, the directory; the stream
    // follows from sector 2.
    QByteArray fat = Le32(0xFFFFFFFD) + Le32(0xFFFFFFFE);
    // Stream sector i sits at sector 2 + i and points to the next, while the last ends the chain
    // with the directory's end value.
    for (int i = 0; i < sectors; ++i) fat += Le32(i + 1 < sectors ? quint32(2 + i + 1) : 0xFFFFFFFEu);
    while (fat.size() < 512) fat += Le32(0xFFFFFFFF);

    // A 128-byte entry: the name in UTF-16 padded to 64 bytes, then its byte length with the
    // terminator, so "Workbook" gives (8 + 1) * 2 = 18 and an empty name 0.
    const auto entry = [](const String& Name, int Type, quint32 Child, quint32 Start, quint32 Size) {
        QByteArray e;
        for (const QChar c : Name) e += Le16(c.unicode());
        e.append(64 - e.size(), '\0');
        e += Le16(Name.isEmpty() ? 0 : int(Name.size() + 1) * 2);
        e += QByteArray(1, char(Type)) + QByteArray(1, char(1)); // black in the red-black tree
        e += Le32(0xFFFFFFFF) + Le32(0xFFFFFFFF) + Le32(Child);
        e += QByteArray(16 + 4 + 16, '\0'); // class id, state, times
        e += Le32(Start) + Le32(Size) + Le32(0);
        return e;
    };
    // Four 128-byte entries fill the single directory sector; the root's child is entry 1, the
    // Workbook stream starting at sector 2.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                     entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size())) +
                     entry(String(), 0, 0xFFFFFFFF, 0, 0) + entry(String(), 0, 0xFFFFFFFF, 0, 0);
    // The 512-byte header comes first, then sector 0 (the FAT), sector 1 (the directory) and the
    // stream from sector 2.
    return header + fat + dir + stream;
}

} // namespace LegacyXls

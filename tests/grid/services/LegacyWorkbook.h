#pragma once
// A small legacy (.xls) workbook for the readers' tests, built from the
// formats' published layouts.

#include <QByteArray>
#include <QString>

namespace LegacyXls {

// A small BIFF8 workbook in a compound file, built here from the formats'
// published layouts (never taken from a foreign file): a 512-byte header, one
// FAT sector, one directory sector (root entry and the "Workbook" stream),
// then the stream itself, padded to the 4096 bytes below which a stream would
// move into the mini stream.
class TBiffWriter {
public:
    QByteArray Out;
    void Record(int Type, const QByteArray& Body);
};

QByteArray Le16(int v);
QByteArray Le32(quint32 v);
// A string as BIFF8 stores it: 8-bit when every character fits, else UTF-16.
QByteArray BiffChars(const QString& Text);
QByteArray Bof(int Kind);
QByteArray Cell(int Row, int Col);
QByteArray Dimensions(int FirstRow, int LastRow, int FirstCol, int LastCol);

// What a test changes in the sound workbook below, each part built into it so that the sheets' offsets stay right.
struct TLegacyParts {
    QByteArray Globals;    // records after the globals' date mode
    QByteArray FirstSheet; // records after the first sheet's dimensions
    int SecondSheetVersion = 0x0600;
    bool NamelessFirstSheet = false;
    bool NoSheetList = false;
    int FirstSheetLastRow = 2;
    QByteArray SharedStrings; // the SST record and its CONTINUEs, in place of the sound table
};

// Two sheets: "Zahlen" with B2:C3 filled, the second with D5 alone.
QByteArray LegacyWorkbook(const TLegacyParts& Parts = {});

} // namespace LegacyXls

#pragma once
// The office files themselves, without a grid: the zip package that .xlsx and
// .docx files are, the workbook reader (.xlsx through the package, legacy .xls
// through FreeXL), the worksheet writer, the document writer and the A1
// addresses that the grid's sheet mapping speaks in. No office application
// runs on Linux, so the files are read and written directly.

#include "platform/SysUtils.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// ---- A1 addresses ----

// General base 26: 1 is "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA". An index
// below 1 gives the empty text.
String ColumnLetters(int Column);
// The column of a run of letters (either case); -1 when the text is empty,
// holds anything but letters, or names a column past what an int holds.
int ColumnNumber(const String& Letters);

// A used-range address as the sheet reader takes it apart. -1 marks a part
// that is not a number (the grid then keeps its size).
struct TA1Range {
    int FirstRow = -1;
    int FirstCol = -1;
    int LastRow = -1;
    int LastCol = -1;
    bool IsRange = false; // the address held a ":"
};
// "$B$2:$D$5" and "B2:D5" give the cells; "$3:$7" whole rows (columns 1 to
// 256); a single "$A$1" gives it as first and last; an address with neither
// ":" nor "$" counts as the one cell A1.
TA1Range ParseA1Range(const String& Address);
// "A1:C5", or the single cell "A1" when first and last are equal.
String A1RangeText(int FirstRow, int FirstCol, int LastRow, int LastCol);

// ---- The zip package ----

// The parts of a package, in the order they came. Only the parts an
// operation asks for are inflated, each when asked; a writer changes the parts
// it needs and the others are copied as they are stored. A package is refused
// before anything is inflated when its file, its part count or what its
// entries declare pass the bounds below (a small hostile file may declare
// gigabytes), and a part stops where its entry said it would end.
class TOfficePackage {
public:
    static constexpr unsigned long long MaxPackageBytes = 256ull * 1024 * 1024;  // the zip file itself
    static constexpr unsigned long long MaxInflatedBytes = 256ull * 1024 * 1024; // all parts inflated together
    static constexpr unsigned long long MaxRatio = 200; // inflated to stored, for parts above RatioFloor
    static constexpr unsigned long long RatioFloor = 1024ull * 1024;
    static constexpr long long MaxParts = 10000;
    static constexpr bool PackedPastRatio(unsigned long long Size, unsigned long long Stored)
    {
        return Size > RatioFloor && Size / (Stored ? Stored : 1) > MaxRatio;
    }

    // Raises Exception with the reason when the bytes are not a readable zip
    // archive or pass the bounds above.
    static TOfficePackage FromBytes(const QByteArray& Bytes);
    bool Has(const String& Name) const;
    // Empty when the package has no such part; raises Exception when the part
    // is damaged or inflates past what its entry declares.
    QByteArray Part(const String& Name) const;
    std::vector<String> Names() const;
    // Replaces the part or adds it at the end.
    void SetPart(const String& Name, const QByteArray& Bytes);
    void RemovePart(const String& Name);
    QByteArray ToBytes() const;

private:
    struct TEntry {
        String Name;
        long long Index = -1; // in the bytes read; -1 for a part added here
        unsigned long long Size = 0;
        bool Changed = false;
        QByteArray Bytes; // a changed or added part's own bytes
    };
    const TEntry* Find(const String& Name) const;
    // The package with the changed parts named in Stored kept uncompressed.
    QByteArray Assemble(const std::vector<String>& Stored) const;
    QByteArray FZip;
    std::vector<TEntry> FEntries;
    std::vector<long long> FRemoved;
};

// The part a relationship's target names, seen from the part that holds the
// relationship ("xl/workbook.xml" + "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml"; a target starting with "/" is from the root).
String ResolvePartName(const String& SourcePart, const String& Target);

// ---- Reading workbooks ----

// The cells of one sheet that hold a value, by (row, column), both from 1,
// and the range the sheet uses (cells with nothing but a format included, as
// the spreadsheet counts them). An empty sheet uses the one cell A1.
struct TSheetData {
    std::map<std::pair<int, int>, String> Cells;
    // Cells holding an error value (#DIV/0! and the like): the grid keeps its text there.
    std::set<std::pair<int, int>> Errors;
    int FirstRow = 1;
    int FirstCol = 1;
    int LastRow = 1;
    int LastCol = 1;
    // Widens the used range to hold a cell; the first cell read sets it.
    void Extend(int Row, int Col);
    // The used range as the spreadsheet writes it: "$B$2:$D$5", or "$A$1" for one cell.
    String UsedRangeAddress() const;

private:
    bool FAny = false;
};

class TWorkbookReader {
public:
    virtual ~TWorkbookReader() = default;
    virtual std::vector<String> SheetNames() const = 0;
    // The index of the sheet the workbook opens on.
    virtual int ActiveSheet() const = 0;
    // Raises Exception "Incorrect XLS file" when the sheet's cells cannot be read.
    virtual TSheetData ReadSheet(int Index) const = 0;
    // The sheet a load takes: with a name the last sheet of that name, else
    // the one the workbook opens on. Index is -1, and nothing read, when there
    // is no such sheet. A legacy workbook's names and cells come in one read.
    virtual TSheetData ReadChosenSheet(const String* SheetName, int& Index) const;
};

// An .xlsx package's workbook. Raises Exception naming what is missing when
// the bytes are no workbook or pass the package's bounds (TOfficePackage:
// 256 MB of file, 256 MB inflated in all, 200 to 1 for a part above 1 MB,
// 10000 parts); a sheet's cells stay within the spreadsheet's 1048576 rows
// and 16384 columns.
std::unique_ptr<TWorkbookReader> OpenXlsxWorkbook(const QByteArray& Bytes);
// A workbook file of either kind, told apart by its first bytes (the compound
// file signature of legacy .xls, else the zip package). Raises EZvGridError
// with the file's name when it cannot be opened; a legacy workbook's reader
// raises it too when the library then cannot read it. Bounds: a file of at
// most 256 MB; a legacy workbook's compound file is checked as the library
// will read it (sector size, tables within the file and listing no more
// sectors than it has, chains that end and no longer than their streams,
// names of at most 64 bytes, the workbook entry and stream the library picks,
// string counts within their records, the shared strings within the SST and
// CONTINUE records as the library walks them (at most 1048576 of them, a split
// string finished in the one record after), one BIFF version, a sheet's
// dimensions within 65536 rows and 256 columns and agreeing with each other)
// before FreeXL reads it in a child process with 1 GB of memory, 30 s of
// processor time, 60 s in all and a 256 MB answer, which the parent reads back
// within the child's own caps: 65535 sheets, names of 765 bytes, texts of
// 196605, each cell once within 65536 rows and 256 columns, MaxAnswerCells
// cells with a value (ZvChildReader.h). A workbook without a sheet is one the
// library cannot read. A number that is none (NaN, infinity) reads as an error
// cell.
std::unique_ptr<TWorkbookReader> OpenWorkbookFile(const String& FileName);

// The parent's reading of the legacy reader's answer: the sheet names, and
// with cells the chosen sheet (-1 for none) and its cells. Every cap the child
// keeps is checked again here, as a child that went wrong may answer
// anything: raises Exception "the reader's answer is damaged" past them, and
// one naming the bound past MaxAnswerCells cells.
struct TLegacyAnswer {
    static constexpr std::uint32_t MaxSheets = 65535;      // a workbook's 16-bit sheet index
    static constexpr std::uint32_t MaxNameBytes = 255 * 3; // a sheet name's 255 characters in UTF-8
    static constexpr std::uint32_t MaxTextBytes = 65535 * 3; // a text's 65535 characters in UTF-8
    static constexpr int MaxRows = 65536;                  // a legacy sheet, each cell once, in order
    static constexpr int MaxCols = 256;
    std::vector<String> Names;
    int Sheet = -1;
    TSheetData Data;
};
TLegacyAnswer ReadLegacyAnswer(const QByteArray& Answer, bool WithCells);
// What the legacy reader's child runs: FreeXL on the file, unless a test
// stands in for it with a child of its own (the answer's bytes for the file,
// with the cells of the first sheet or not); an empty function puts FreeXL
// back. Gives back the one it replaces.
using TLegacyChildWork = std::function<QByteArray(const String& FileName, bool Cells)>;
TLegacyChildWork SetLegacyChildWork(TLegacyChildWork Work);

// ---- Writing workbooks ----

// Rows of cell texts; the first goes to sheet row FirstRow, column A. A text
// the platform reads back to the same number is stored as that number, so
// that the spreadsheet calculates with it; every other text as text.
QByteArray WorksheetXml(const std::vector<std::vector<String>>& Rows, int FirstRow);
// A new workbook with the one sheet.
QByteArray NewWorkbook(const String& SheetName, const QByteArray& SheetXml);
// The package of an existing workbook with the rows written from A1 of the
// sheet of that name (the last one when names repeat), or of a sheet added
// after the others when it has none. Only the cells of the written range
// change (an empty text empties its cell, keeping its format); every other
// cell, sheet, style, name and part stays as it was. Raises Exception when
// the package is no workbook.
QByteArray WorkbookWithSheet(const QByteArray& Package, const String& SheetName,
                             const std::vector<std::vector<String>>& Rows);
// Empty when the spreadsheet accepts the name, else the reason it does not.
String SheetNameProblem(const String& SheetName);

// ---- Documents ----

enum class TDocAlign { Left, Center, Right };
struct TDocCell {
    String Text;
    TDocAlign Align = TDocAlign::Left;
};
using TDocTable = std::vector<std::vector<TDocCell>>;

// A new document: the table, then a paragraph with Text, then an empty one
// (the table goes to the document's start, where the grid's text was typed).
QByteArray NewDocument(const String& Text, const TDocTable& Table);
// The document with Text typed at its start and the table at the bookmark, or
// after a new paragraph at the end when the bookmark is empty or the document
// has none. Raises Exception when the package is no document or passes the
// package's bounds (TOfficePackage).
QByteArray DocumentWithTable(const QByteArray& Package, const String& Text, const String& Bookmark,
                             const TDocTable& Table);

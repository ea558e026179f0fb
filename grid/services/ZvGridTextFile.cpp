// The grid text file and the grid text stream: the counts of the saved columns and rows, the column widths
// ("cw " index "," width), then one line per non-empty saved cell (column "," row "," text), the text's line
// breaks encoded so that each cell stays on its line. The file counts cells in the grid's own indexes and is
// read with a byte-order mark choosing its encoding; the stream counts them from the first saved cell and is
// UTF-16 little-endian code units, each line ended by CR LF, without a byte-order mark, so that other data may
// follow the grid's lines on the same stream.
//
// Both readers read and check everything that can refuse the load before they change the grid: a file or stream
// that cannot be read, or one past its bound (MaxGridTextBytes or MaxGridStreamBytes and the counts below), leaves
// the grid as it was.

#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/ZvLongWork.h"

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The largest grid text file or stream read: 512 MB. Counts beyond MaxFileCols and MaxFileRows are not a grid
// this program made, and the cells are bound by the grid's own limits from the first target cell on; past any of
// them the load is refused, naming the file, before the grid changes.
constexpr qint64 MaxGridTextBytes = qint64(512) << 20;
// The stream is also how a grid copies another's cells (AssignCells), so it takes what a grid of millions of cells
// writes: 2 GB of UTF-16 text. An endless stream is still refused there.
constexpr qint64 MaxGridStreamBytes = qint64(2) << 30;
constexpr int MaxFileCols = 65536;
constexpr int MaxFileRows = 16 * 1024 * 1024;
constexpr int MaxFileColWidth = 65535;

// A text's line breaks (CR or LF) encoded so it fits one line; the shared routine encodes only texts that hold a
// CR, which would leave a bare LF to split the line on reading.
String EncodeCellLine(const String& text)
{
    if (text.contains(u'\r') || !text.contains(u'\n')) return EncodeLineBreaks(text);
    return EncodeLineBreaks(text + u'\r').chopped(1);
}

// The line encoding keeps a cell's line breaks as #9 and #8 and its #0 as #1, and reads a line holding #8 back
// that way: a text that holds a tab, #8 or #1 as well as a line break (or #8 at all) would come back another text.
// Such a cell is refused, naming it, before anything is written; files written before read as they always did.
class TUnkeptLineTexts {
public:
    void Note(const String& Text, int Col, int Row)
    {
        if (FFound || DecodeLineBreaks(EncodeCellLine(Text), true) == Text) return;
        FFound = true;
        FCol = Col;
        FRow = Row;
        for (const QChar c : Text)
            if (c == QChar(9) || c == QChar(8) || c == QChar(1)) {
                FChar = QStringLiteral("#%1").arg(c.unicode());
                break;
            }
    }
    void RefuseIfAny(const String& Target) const
    {
        if (!FFound) return;
        throw EZvGridError(QStringLiteral("Cannot save %1: the cell at column %2, row %3 holds %4 beside a line break, "
                                          "which the grid text format cannot store. Change the text; nothing was "
                                          "written.")
                               .arg(Target)
                               .arg(FCol)
                               .arg(FRow)
                               .arg(FChar));
    }

private:
    bool FFound = false;
    int FCol = 0;
    int FRow = 0;
    String FChar;
};

// The leading digits of a text as a number (0 when it starts with none), saturating instead of overflowing.
qint64 LeadingNumber(QStringView text, qsizetype from = 0, qsizetype* end = nullptr)
{
    qint64 value = 0;
    qsizetype i = from;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'), std::numeric_limits<int>::max());
    if (end) *end = i;
    return value;
}

// A cell line "col,row,text": false for a line that does not start with a column and a row.
bool ParseCellLine(QStringView line, int& col, int& row, String& text)
{
    qsizetype at = 0;
    col = int(LeadingNumber(line, 0, &at));
    if (at == 0 || at >= line.size() || line[at] != u',') return false;
    const qsizetype rowStart = at + 1;
    row = int(LeadingNumber(line, rowStart, &at));
    if (at == rowStart || at >= line.size() || line[at] != u',') return false;
    text = line.mid(at + 1).toString();
    return true;
}

void WriteUtf16Line(QByteArray& out, const String& line)
{
    const qsizetype at = out.size();
    out.resize(at + (line.size() + 2) * 2);
    char* p = out.data() + at;
    const auto put = [&p](char16_t unit) {
        *p++ = char(unit & 0xFF);
        *p++ = char(unit >> 8);
    };
    for (QChar c : line) put(c.unicode());
    put(u'\r');
    put(u'\n');
}

// The code units up to the next CR; the unit after the CR is skipped. False at the end of the stream. Read counts
// the bytes taken, so that the reader can keep its bound on a stream that never ends.
bool ReadUtf16Line(QIODevice& In, String& Line, qint64& Read)
{
    Line.clear();
    char pair[2];
    bool read = false;
    while (In.read(pair, 2) == 2) {
        read = true;
        Read += 2;
        const char16_t unit = char16_t(uchar(pair[0]) | (uchar(pair[1]) << 8));
        if (unit == u'\r') {
            Read += In.read(pair, 2);
            return true;
        }
        Line += QChar(unit);
        if (Read > MaxGridStreamBytes) return true;
    }
    return read;
}

// A cell line of a stream as read; the places are checked against the grid when the lines are all in.
struct TLoadedCell {
    qint64 Col, Row;
    String Text;
};

}   // namespace

// ---- The grid text file --------------------------------------------------------------------------------------

void TZvStringGrid::SaveToFile(const String& FileName, bool Unicode)
{
    TextFormatsService().SaveToFile(FileName, Unicode);
}
void TZvStringGrid::LoadFromFile(const String& FileName) { TextFormatsService().LoadFromFile(FileName); }
void TZvStringGrid::SaveToStream(QIODevice* Stream) { TextFormatsService().SaveToStream(Stream); }
void TZvStringGrid::LoadFromStream(QIODevice* Stream) { TextFormatsService().LoadFromStream(Stream); }

void TZvGridTextFormats::SaveToFile(const String& FileName, bool Unicode)
{
    TZvStringGrid& g = *FGrid;
    const TSavedColumns saved(g);
    const int firstRow = g.SaveStartRow();
    const int lastRow = g.SaveEndRow();
    const TTextFileEncoding encoding = Unicode ? TTextFileEncoding::Utf16LEBom : TTextFileEncoding::Windows1252;
    TUnstorableCells unstorable(encoding);
    TUnkeptLineTexts unkept;
    std::vector<String> lines;
    lines.push_back(IntToStr(saved.Count()) + u',' + IntToStr(g.SaveRowCount()));
    for (int i = saved.First(); i <= saved.Last(); ++i)
        lines.push_back(QStringLiteral("cw %1,%2").arg(i).arg(saved.Width(i)));
    StartProgress();
    g.ExportNotification(TGridExportState::esExportStart, firstRow);
    for (int r = firstRow; r <= lastRow; ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        for (int c = saved.First(); c <= saved.Last(); ++c) {
            const String text = g.CellTextToSave(saved.Real(c), r);
            if (text.isEmpty()) continue;
            unstorable.Note(text, c, r);
            unkept.Note(text, c, r);
            lines.push_back(QStringLiteral("%1,%2,").arg(c).arg(r) + EncodeCellLine(text));
        }
        ReportProgress(r * 100.0 / std::max(1, g.SaveRowCount() - 1));
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);
    unstorable.RefuseIfAny(FileName);
    unkept.RefuseIfAny(FileName);
    SaveFileOrRaise(FileName, EncodeTextFile(JoinTextLines(lines), encoding));
}

// The read holds the grid (ZvLongWork.h): the program's OnLoadCell and OnFileProgress, and its turns of the loop,
// come in a pass over the lines before the grid changes; the change itself runs no code of the program.
void TZvGridTextFormats::LoadFromFile(const String& FileName)
{
    TZvStringGrid& g = *FGrid;
    TZvGridRead read(g, FileName);
    const String text = DecodeTextFile(ReadBoundedFile(FileName, MaxGridTextBytes), false);
    read.Progress(0, -1);

    // Only the counts can refuse the file: they are read and checked before the grid changes. The rest is read
    // straight into the grid, a line at a time, without a copy of the file's lines.
    QStringView counts;
    ForEachTextLine(text, [&](QStringView line) {
        counts = line;
        return false;
    });
    qint64 fileCols = -1, fileRows = -1;
    if (!counts.isEmpty()) {
        const qsizetype comma = counts.indexOf(u',');
        fileCols = LeadingNumber(counts);
        fileRows = comma < 0 ? 0 : LeadingNumber(counts, comma + 1);
        if (fileCols > MaxFileCols || fileRows > MaxFileRows)
            throw EZvGridError(QStringLiteral("File contains no data or corrupt file ") + FileName);
    }
    // The grid's shape as the program leaves it at a turn: the offsets, and the counts the file gives or keeps.
    struct TShape {
        int Cols, Rows;
    };
    const auto shape = [&] {
        const int a = g.SaveFixedCells() || g.SaveFixedCols() ? 0 : g.FixedCols();
        const int b = g.SaveFixedCells() || g.SaveFixedRows() ? 0 : g.FixedRows();
        return fileCols < 0 ? TShape{g.ColCount(), g.RowCount()} : TShape{a + int(fileCols), b + int(fileRows)};
    };
    const auto refuseEmpty = [&](const TShape& s) {
        if (s.Cols == 0 || s.Rows == 0) throw EZvGridError(QStringLiteral("File contains no data or corrupt file ") + FileName);
        CheckGridReach(FileName, s.Cols, s.Rows);
    };
    refuseEmpty(shape());
    // Each cell line inside the grid, with its place and its text decoded.
    const auto eachCell = [&](const TShape& s, auto&& cell) {
        const TSavedColumns saved(g);
        const bool multi = g.Multilinecells();
        bool first = true;
        ForEachTextLine(text, [&](QStringView line) {
            if (std::exchange(first, false) || line.startsWith(u"cw")) return true;
            int col = 0, row = 0;
            String cellText;
            if (!ParseCellLine(line, col, row, cellText) || col >= s.Cols || row >= s.Rows) return true;
            cell(saved.Real(col), row, DecodeLineBreaks(cellText, multi));
            return true;
        });
    };
    if (read.WantsCells() || g.OnFileProgress) {
        const TShape s = shape();
        eachCell(s, [&](int col, int row, const String& cellText) {
            read.LoadCell(col, row, cellText);
            read.Progress(int(std::nearbyint(row * 100.0 / std::max(1, s.Rows - 1))));
        });
    }
    // The last turn is behind: the grid's shape is taken from here on, as the program left it.
    const TShape s = shape();
    refuseEmpty(s);
    read.BeginChanges();

    // The file's columns are the saved ones: shown columns, or every stored one (see TSavedColumns).
    const TSavedColumns saved(g);
    g.ImportNotification(TGridImportState::isImportStart, -1);
    g.SetColCount(saved.ShownFor(s.Cols));
    g.SetRowCount(s.Rows);
    bool first = true;
    ForEachTextLine(text, [&](QStringView line) {
        if (std::exchange(first, false) || !line.startsWith(u"cw")) return true;
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0) return true;
        const qint64 i = LeadingNumber(line.mid(3, comma - 3).trimmed());
        const qint64 w = LeadingNumber(line.mid(comma + 1, 255));
        if (i < s.Cols && w <= MaxFileColWidth) saved.SetWidth(int(i), int(w));
        return true;
    });
    int lastRow = -1;
    eachCell(s, [&](int col, int row, const String& cellText) {
        if (row != lastRow) {
            g.ImportNotification(TGridImportState::isImportNewRow, row);
            lastRow = row;
            read.ChangeProgress(int(row * 100.0 / std::max(1, s.Rows - 1)));
        }
        g.SetGridCell(col, row, read.Stored(col, row, cellText));
    });
    g.ImportNotification(TGridImportState::isImportDone, -1);
    read.Done(TRect{0, 0, g.ColCount(), g.RowCount()});
}

// ---- The grid text stream ------------------------------------------------------------------------------------

void TZvGridTextFormats::SaveToStream(QIODevice* Stream)
{
    TZvStringGrid& g = *FGrid;
    const TSavedColumns saved(g);
    const int firstRow = g.SaveStartRow();
    TUnkeptLineTexts unkept;
    QByteArray out;
    WriteUtf16Line(out, IntToStr(saved.Count()) + u',' + IntToStr(g.SaveRowCount()));
    for (int c = 0; c < saved.All(); ++c) WriteUtf16Line(out, QStringLiteral("cw %1,%2").arg(c).arg(saved.Width(c)));
    g.ExportNotification(TGridExportState::esExportStart, firstRow);
    for (int r = firstRow; r <= g.SaveEndRow(); ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        for (int c = saved.First(); c <= saved.Last(); ++c) {
            const String text = g.CellTextToSave(saved.Real(c), r);
            if (text.isEmpty()) continue;
            unkept.Note(text, c, r);
            WriteUtf16Line(out,
                           QStringLiteral("%1,%2,").arg(c - saved.First()).arg(r - firstRow) + EncodeCellLine(text));
        }
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);
    unkept.RefuseIfAny(StreamSourceName(*Stream));
    Stream->write(out);
}

// Numbers are read strictly: a grid line with a non-number where a number is due raises the conversion error,
// before anything of the grid has changed. The grid's lines may take at most MaxGridStreamBytes of the stream.
void TZvGridTextFormats::LoadFromStream(QIODevice* Stream)
{
    TZvStringGrid& g = *FGrid;
    const String source = StreamSourceName(*Stream);
    TZvGridRead load(g, source);
    const int firstCol = g.SaveStartCol();
    const int firstRow = g.SaveStartRow();
    const auto count = [](const String& text, int limit) {
        const int n = StrToInt(text);
        if (n < 0 || n > limit) throw EConvertError(QStringLiteral("'%1' is not a valid count").arg(text));
        return n;
    };
    qint64 taken = 0;
    const auto nextLine = [&](String& line) {
        const bool got = ReadUtf16Line(*Stream, line, taken);
        if (taken > MaxGridStreamBytes) RefuseTooLarge(source, MaxGridStreamBytes);
        return got;
    };
    qint64 cols = -1;
    qint64 rows = -1;
    String line;
    if (nextLine(line) && !line.isEmpty()) {
        const qsizetype comma = line.indexOf(u',');
        cols = qint64(count(line.left(comma), MaxFileCols)) + firstCol;
        rows = qint64(count(line.mid(comma + 1), MaxFileRows)) + firstRow;
    }
    std::vector<std::pair<qint64, qint64>> widths;
    std::vector<TLoadedCell> cells;
    for (;;) {
        const qint64 at = Stream->pos();
        const qint64 before = taken;
        if (!nextLine(line)) break;
        if (line.startsWith(QStringLiteral("cw"))) {
            const qsizetype comma = line.indexOf(u',');
            widths.emplace_back(StrToInt(line.mid(3, comma - 3)), StrToInt(line.mid(comma + 1)));
            continue;
        }
        // Any other line of the grid's starts with its column and row; the first that does not ends the grid's part.
        const qsizetype colEnd = line.indexOf(u',');
        const qsizetype rowEnd = colEnd < 0 ? -1 : line.indexOf(u',', colEnd + 1);
        if (rowEnd < 0 || !line.front().isDigit()) {
            Stream->seek(at);
            taken = before;
            break;
        }
        cells.push_back({qint64(StrToInt(line.left(colEnd))) + firstCol,
                         qint64(StrToInt(line.mid(colEnd + 1, rowEnd - colEnd - 1))) + firstRow,
                         DecodeLineBreaks(line.mid(rowEnd + 1), g.Multilinecells())});
    }
    if (cols >= 0) CheckGridReach(source, cols, rows);
    // OnLoadCell hears the cells before the grid changes; the grid's shape is taken after it, as the program left it.
    if (load.WantsCells()) {
        const TSavedColumns before(g);
        for (const TLoadedCell& cell : cells)
            if (cell.Col >= 0 && cell.Col < TGridCellStore::MaxCols && cell.Row >= 0 && cell.Row < TGridCellStore::MaxRows)
                load.LoadCell(before.Real(int(cell.Col)), int(cell.Row), cell.Text);
    }
    load.BeginChanges();

    const TSavedColumns saved(g);
    if (cols >= 0) {
        g.SetColCount(saved.ShownFor(int(cols)));
        g.SetRowCount(int(rows));
    }
    // Widths and cells outside the grid are skipped, as the file's reader skips them.
    for (const auto& [i, w] : widths)
        if (i >= 0 && i < saved.All() && w >= 0 && w <= MaxFileColWidth) saved.SetWidth(int(i), int(w));
    const qint64 lastCol = std::min<qint64>(saved.All(), TGridCellStore::MaxCols);
    for (const TLoadedCell& cell : cells)
        if (cell.Col >= 0 && cell.Col < lastCol && cell.Row >= 0 && cell.Row < g.RowCount()) {
            const int col = saved.Real(int(cell.Col)), row = int(cell.Row);
            g.SetGridCell(col, row, load.Stored(col, row, cell.Text));
        }
    load.Done(TRect{0, 0, g.ColCount(), g.RowCount()}, false);
}

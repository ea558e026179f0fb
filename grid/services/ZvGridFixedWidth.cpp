// Fixed-width text: each saved column in a field of its own width, the fields side by side without separator,
// one line per saved row, in the 8-bit page with CR LF line ends. Reading cuts each line at the caller's
// positions (1-based, the last entry the end of the last field).

#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/ZvLongWork.h"

#include "grid/ZvGrid.h"
#include "platform/Files.h"
#include "platform/Grids.h"

#include <algorithm>
#include <cmath>

void TZvStringGrid::SaveToFixed(const String& FileName, TIntList* positions)
{
    TextFormatsService().SaveToFixed(FileName, positions);
}
void TZvStringGrid::LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim, int MaxRows)
{
    TextFormatsService().LoadFromFixed(FileName, positions, DoTrim, MaxRows);
}

void TZvGridTextFormats::SaveToFixed(const String& FileName, TIntList* positions)
{
    TZvStringGrid& g = *FGrid;
    // Hidden columns' cells lie past ColCount and are read there directly, without widening the grid.
    const TSavedColumns saved(g);
    const int firstCol = saved.First();
    const int lastCol = saved.Last();
    for (int c = firstCol + positions->Count(); c <= lastCol; ++c)
        positions->Add(MaxColumnTextLength(saved.Real(c)) + 1);

    std::vector<String> lines;
    TUnstorableCells unstorable(TTextFileEncoding::Windows1252);
    StartProgress();
    g.ExportNotification(TGridExportState::esExportStart, g.SaveStartRow());
    for (int r = g.SaveStartRow(); r <= g.SaveEndRow(); ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        String line;
        for (int c = firstCol; c <= lastCol; ++c) {
            const int width = std::max(0, positions->Items(c - firstCol));
            // A line break would end the line inside the row: it takes one character's place as a space.
            String text = g.CellTextToSave(saved.Real(c), r);
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            text.replace(u'\r', u' ');
            text.replace(u'\n', u' ');
            text.truncate(width);
            unstorable.Note(text, c, r);
            line += text.leftJustified(width, u' ');
        }
        lines.push_back(std::move(line));
        ReportProgress((r - g.SaveStartRow()) * 100.0 / std::max(1, g.SaveRowCount() - 1));
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);
    unstorable.RefuseIfAny(FileName);
    try {
        SaveFileOrRaise(FileName, EncodeTextFile(JoinTextLines(lines), TTextFileEncoding::Windows1252));
    } catch (const EFCreateError&) {
        throw EZvGridError(QStringLiteral("Cannot Create file ") + FileName);
    }
}

namespace {

// The largest fixed-width file read: 512 MB. Its rows, from the first target row on, and the fields the positions
// cut are bound by the grid's own limits. Past either the load is refused, naming the file, before the grid changes.
constexpr qint64 MaxFixedBytes = qint64(512) << 20;

}   // namespace

void TZvGridTextFormats::LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim, int MaxRows)
{
    TZvStringGrid& g = *FGrid;
    // Fewer than two positions give no field at all, and would set ColCount below FixedCols.
    if (positions->Count() < 2)
        throw EZvGridError(QStringLiteral("Fixed-width fields need at least two positions"));
    TZvGridRead read(g, FileName);
    QByteArray bytes;
    try {
        bytes = ReadBoundedFile(FileName, MaxFixedBytes);
    } catch (const EFOpenError&) {
        throw EZvGridError(QStringLiteral("File ") + FileName + QStringLiteral(" not found"));
    }
    const String text = DecodeTextFile(bytes, false);
    bytes = QByteArray();
    positions->Sort();
    if (positions->First() < 1) throw EZvGridError(QStringLiteral("Fixed-width positions start at 1"));
    // The positions are the caller's: a copy stands whatever its handlers do with them.
    std::vector<int> starts;
    for (int i = 0; i < positions->Count(); ++i) starts.push_back(positions->Items(i));
    const int fields = int(starts.size()) - 1;

    // MaxRows -1 reads every line; any other value that many, and at least one. The lines are counted before any
    // is kept, and one more than the grid can take is enough to refuse the file.
    const auto count = [&] {
        const int firstRow = g.SaveStartRow();
        CheckGridReach(FileName, qint64(std::max(g.FixedCols(), g.SaveStartCol())) + fields, 0);
        const qint64 room = std::max<qint64>(0, qint64(TGridCellStore::MaxRows) - firstRow);
        const qint64 wanted = MaxRows == -1 ? room + 1 : std::min<qint64>(std::max(MaxRows, 1), room + 1);
        qint64 lines = 0;
        ForEachTextLine(text, [&](QStringView) { return ++lines < wanted; });
        CheckGridReach(FileName, 0, firstRow + lines);
        return lines;
    };
    // Each field of the lines read, with the cell it goes to as the grid stands, and each line begun and done.
    const auto eachField = [&](qint64 lines, auto&& field, auto&& line, auto&& lineDone) {
        const TSavedColumns saved(g);
        int r = g.SaveStartRow();
        qint64 k = 0;
        ForEachTextLine(text, [&](QStringView one) {
            line(r);
            for (int f = 0; f < fields; ++f) {
                const qsizetype at = starts[std::size_t(f)] - 1;
                const qsizetype length = qsizetype(starts[std::size_t(f) + 1]) - 1 - at;
                const QStringView cut = at < one.size() ? one.sliced(at, std::min(length, one.size() - at)) : QStringView();
                field(saved.Real(g.SaveStartCol() + f), r, DoTrim ? Trim(cut.toString()) : cut.toString());
            }
            ++r;
            lineDone(int(std::nearbyint(double(++k) * 100.0 / double(lines))));
            return k < lines;
        });
    };
    if (read.WantsCells() || g.OnFileProgress) {
        eachField(count(), [&](int c, int r, const String& t) { read.LoadCell(c, r, t); }, [](int) {},
                  [&](int percent) { read.Progress(percent); });
    }
    // The last turn is behind: the grid's shape is taken from here on, as the program left it.
    const qint64 lines = count();
    read.BeginChanges();

    // The fields fill the saved columns from the first on: the shown ones, or every stored one. The grid gets as
    // many shown columns as that takes, no more: a field count that holds the hidden or the fixed columns too
    // would add empty ones at the end.
    const TSavedColumns saved(g);
    g.ImportNotification(TGridImportState::isImportStart, -1);
    g.SetColCount(std::max(g.FixedCols() + 1, saved.ShownFor(g.SaveStartCol() + fields)));
    eachField(
        lines, [&](int c, int r, const String& t) { g.SetGridCell(c, r, read.Stored(c, r, t)); },
        [&](int r) {
            if (r >= g.RowCount()) g.SetRowCount(r + 1);
            g.ImportNotification(TGridImportState::isImportNewRow, r);
        },
        [&](int percent) { read.ChangeProgress(percent); });
    g.ImportNotification(TGridImportState::isImportDone, -1);
    read.Done(TRect{0, 0, g.ColCount(), g.RowCount()});
}

// Spreadsheet, document and database exchange of the grid. Where the grid
// once drove the office applications, it now reads and writes their files:
// there is no running application to attach to, so every writer behaves as
// when none runs (a new workbook or document, saved under the name given).

#include "grid/services/ZvGridOffice.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvChildReader.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/ZvOfficeFiles.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/services/ZvLongWork.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <limits>

#include <mdbsql.h>

TZvGridOffice& TZvStringGrid::OfficeService() const { return MadeOnFirstUse(d->FOfficeService, this); }
void TServiceEnd::operator()(TZvGridOffice* Service) const { delete Service; }

TStringList* TZvStringGrid::GetXLSSheets(const String& FileName) { return OfficeService().GetXLSSheets(FileName); }
void TZvStringGrid::LoadFromXLS(const String& Filename) { OfficeService().LoadFromXLS(Filename); }
void TZvStringGrid::LoadFromXLSSheet(const String& Filename, const String& SheetName) { OfficeService().LoadFromXLSSheet(Filename, SheetName); }
void TZvStringGrid::SaveToXLS(const String& Filename, bool CreateNewSheet) { OfficeService().SaveToXLS(Filename, CreateNewSheet); }
void TZvStringGrid::SaveToXLSSheet(const String& Filename, const String& SheetName) { OfficeService().SaveToXLSSheet(Filename, SheetName); }
void TZvStringGrid::SaveToDOC(const String& Filename, bool CreateNewDocument) { OfficeService().SaveToDOC(Filename, CreateNewDocument); }
void TZvStringGrid::AppendToDoc(const String& Filename, const String& Bookmark) { OfficeService().AppendToDoc(Filename, Bookmark); }
void TZvStringGrid::LoadFromMDBTable(const String& Filename, const String& Table) { OfficeService().LoadFromMDBTable(Filename, Table); }
void TZvStringGrid::LoadFromMDBSQL(const String& Filename, const String& SQL) { OfficeService().LoadFromMDBSQL(Filename, SQL); }

namespace {

// The hourglass while a file is read or written, the former cursor after, on every path.
class THourGlass {
public:
    THourGlass() : FSaved(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
    ~THourGlass() { Screen->SetCursor(FSaved); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;

private:
    TCursor FSaved;
};

[[noreturn]] void CannotSave(const String& What, const String& FileName, const String& Reason)
{
    throw EZvGridError(QStringLiteral("Cannot save %1 \"%2\": %3").arg(What, FileName, Reason));
}

// Saves the bytes in place of the file in one step, so that a failed save leaves the old file whole.
void SaveOfficeFile(const String& What, const String& FileName, const QByteArray& Bytes)
{
    try {
        SaveFileOrRaise(FileName, Bytes);
    } catch (const Exception& e) {
        CannotSave(What, FileName, e.Message());
    }
}

} // namespace

// ---- Workbooks ----

TStringList* TZvGridOffice::GetXLSSheets(const String& FileName)
{
    const THourGlass hourGlass;
    // Listing the sheets changes no cell: the grid is held while the loop turns, and an open edit stays open.
    TZvLongWork work(FGrid, FileName);
    const std::unique_ptr<TWorkbookReader> book = OpenWorkbookFile(FileName);
    auto list = std::make_unique<TStringList>();
    for (const String& name : book->SheetNames()) list->Add(name);
    if (!work.Turn()) throw EZvGridError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(FileName, work.StopReason()));
    return list.release();
}

void TZvGridOffice::LoadFromXLS(const String& FileName) { LoadSheet(FileName, nullptr); }

void TZvGridOffice::LoadFromXLSSheet(const String& FileName, const String& SheetName) { LoadSheet(FileName, &SheetName); }

// The most cells a sheet's used range may span to be loaded: a full legacy sheet, 65536 rows of 256.
constexpr qint64 MaxLoadedSheetCells = 65536ll * 256;

void TZvGridOffice::LoadSheet(const String& FileName, const String* SheetName)
{
    TZvStringGrid& g = *FGrid;
    const THourGlass hourGlass;
    TZvGridRead read(g, FileName, QStringLiteral("workbook"));
    // Whatever ends the read, the listeners and the footers hear of the cells it may have changed.
    bool done = false;
    try {
        const std::unique_ptr<TWorkbookReader> book = OpenWorkbookFile(FileName);
        int index = -1;
        TSheetData sheet;
        try {
            sheet = book->ReadChosenSheet(SheetName, index);
        } catch (const EZvGridError&) {
            throw;
        } catch (const Exception& e) {
            // The sheet's own faults keep the reader's message; a package that fails under it names the file.
            if (e.Message() == QLatin1String("Incorrect XLS file")) throw;
            read.Refuse(e.Message());
        }
        if (index < 0) {
            if (SheetName) throw EZvGridError(QStringLiteral("Excel worksheet ") + *SheetName + QStringLiteral(" not found"));
            throw Exception(QStringLiteral("Incorrect XLS file"));
        }
        const TA1Range range = ParseA1Range(sheet.UsedRangeAddress());
        const bool known = range.FirstRow != -1 && range.FirstCol != -1 && range.LastRow != -1 && range.LastCol != -1;
        // Two far cells make a used range of billions; the grid takes no more than a legacy sheet holds.
        if (known && qint64(range.LastRow - range.FirstRow + 1) * (range.LastCol - range.FirstCol + 1) > MaxLoadedSheetCells)
            read.Refuse(QStringLiteral("the sheet's used range %1 holds more than %2 cells")
                            .arg(sheet.UsedRangeAddress())
                            .arg(MaxLoadedSheetCells));
        read.Progress();
        const auto valueAt = [&sheet](int row, int col, bool& store) {
            store = !sheet.Errors.count({row, col});
            const auto it = sheet.Cells.find({row, col});
            return it == sheet.Cells.end() ? String() : it->second;
        };
        // Every stored cell of the sheet with the grid's cell it goes to, as the grid stands; Row tells each row begun.
        const auto eachCell = [&](auto&& cell, auto&& row) {
            const int colOffset = g.SaveFixedCells() || g.SaveFixedCols() ? 0 : g.FixedCols();
            const int rowOffset = g.SaveFixedCells() || g.SaveFixedRows() ? 0 : g.FixedRows();
            // The sheet's columns are the saved ones, as the writer took them: the shown ones, or every stored one.
            const TSavedColumns saved(g);
            if (!range.IsRange) {
                bool store = true;
                const String text = valueAt(range.FirstRow, range.FirstCol, store);
                if (store) cell(saved.Real(colOffset), rowOffset, text);
                return;
            }
            if (!known) return;
            // The grid takes the used range's shape before the cells go in.
            const int rows = range.LastRow - range.FirstRow + 1;
            const int cols = range.LastCol - range.FirstCol + 1;
            for (int i = 1; i <= rows; ++i) {
                row(i * 100 / rows);
                for (int j = 1; j <= cols; ++j) {
                    bool store = true;
                    const String text = valueAt(range.FirstRow + i - 1, range.FirstCol + j - 1, store);
                    if (store) cell(saved.Real(colOffset + j - 1), rowOffset + i - 1, text);
                }
            }
        };
        // The grid's shape for the sheet: taken again after the last turn, as the program left it.
        const auto shape = [&] {
            if (!known) return;
            const int colOffset = g.SaveFixedCells() || g.SaveFixedCols() ? 0 : g.FixedCols();
            const int rowOffset = g.SaveFixedCells() || g.SaveFixedRows() ? 0 : g.FixedRows();
            const TSavedColumns saved(g);
            const int fixedCols = g.FixedCols();
            const int fixedRows = g.FixedRows();
            g.SetColCount(saved.ShownFor(range.LastCol - range.FirstCol + 1 + colOffset));
            g.SetRowCount(range.LastRow - range.FirstRow + 1 + rowOffset);
            if (fixedCols < g.ColCount() && g.FixedCols() != fixedCols) g.SetFixedCols(fixedCols);
            if (fixedRows < g.RowCount() && g.FixedRows() != fixedRows) g.SetFixedRows(fixedRows);
        };
        if (read.WantsCells()) {
            eachCell([&](int c, int r, const String& text) { read.LoadCell(c, r, text); }, [&](int percent) { read.Progress(percent); });
            read.Progress();
        }
        read.BeginChanges();
        shape();
        eachCell([&](int c, int r, const String& text) { g.SetGridCell(c, r, read.Stored(c, r, text)); },
                 [&](int percent) { read.ChangeProgress(percent); });
        done = true;
        read.Done(TRect{0, 0, g.ColCount() - 1, g.RowCount() - 1});
    } catch (...) {
        if (!done && read.GridAlive()) read.Done(TRect{0, 0, g.ColCount() - 1, g.RowCount() - 1}, false);
        throw;
    }
}

void TZvGridOffice::SaveToXLS(const String& FileName, bool CreateNewSheet)
{
    // No workbook is ever open here, so CreateNewSheet changes nothing: a new workbook is always made.
    (void)CreateNewSheet;
    SaveSheet(FileName, QStringLiteral("Sheet1"), false);
}

void TZvGridOffice::SaveToXLSSheet(const String& FileName, const String& SheetName)
{
    SaveSheet(FileName, SheetName, true);
}

void TZvGridOffice::SaveSheet(const String& FileName, const String& SheetName, bool ExistingKept)
{
    TZvStringGrid& g = *FGrid;
    const THourGlass hourGlass;
    const String problem = SheetNameProblem(SheetName);
    if (!problem.isEmpty()) CannotSave(QStringLiteral("workbook"), FileName, problem);

    // An existing workbook is read before anything is built, so that one that cannot be opened is left
    // alone rather than replaced by a new one holding only this sheet.
    QByteArray existing;
    if (ExistingKept && FileExists(FileName)) {
        try {
            existing = ReadFileOrRaise(FileName, qint64(TOfficePackage::MaxPackageBytes));
        } catch (const Exception& e) {
            CannotSave(QStringLiteral("workbook"), FileName, e.Message());
        }
        if (existing.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            CannotSave(QStringLiteral("workbook"), FileName,
                       QStringLiteral("sheets can be added to .xlsx workbooks only, not to legacy .xls files"));
    }

    // The columns from the first saved one to the last of the grid: the shown ones, or with SaveHiddenCells every
    // stored one, so that the sheet reads back into the columns it came from.
    const int startRow = g.SaveStartRow();
    const TSavedColumns saved(g);
    std::vector<std::vector<String>> rows;
    g.ExportNotification(TGridExportState::esExportStart, startRow);
    for (int r = startRow; r < g.RowCount(); ++r) {
        g.ExportNotification(TGridExportState::esExportNewRow, r);
        std::vector<String> row;
        for (int c = saved.First(); c < saved.All(); ++c) row.push_back(StripCR(g.CellTextToSave(saved.Real(c), r)));
        rows.push_back(std::move(row));
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);

    QByteArray bytes;
    try {
        bytes = existing.isEmpty() && !(ExistingKept && FileExists(FileName)) ? NewWorkbook(SheetName, WorksheetXml(rows, 1))
                                                                               : WorkbookWithSheet(existing, SheetName, rows);
    } catch (const EZvGridError&) {
        throw;
    } catch (const Exception& e) {
        CannotSave(QStringLiteral("workbook"), FileName, e.Message());
    }
    SaveOfficeFile(QStringLiteral("workbook"), FileName, bytes);
}

// ---- Documents ----

void TZvGridOffice::SaveToDOC(const String& FileName, bool CreateNewDocument)
{
    // No document is ever open here: with or without CreateNewDocument a new one is made.
    (void)CreateNewDocument;
    SaveDocument(FileName, nullptr);
}

void TZvGridOffice::AppendToDoc(const String& FileName, const String& Bookmark) { SaveDocument(FileName, &Bookmark); }

void TZvGridOffice::SaveDocument(const String& FileName, const String* Bookmark)
{
    TZvStringGrid& g = *FGrid;
    const THourGlass hourGlass;
    QByteArray existing;
    if (Bookmark) {
        try {
            existing = ReadFileOrRaise(FileName, qint64(TOfficePackage::MaxPackageBytes));
        } catch (const Exception& e) {
            throw EZvGridError(QStringLiteral("Cannot open document \"%1\": %2").arg(FileName, e.Message()));
        }
        if (existing.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            throw EZvGridError(QStringLiteral("Cannot open document \"%1\": tables can be appended to .docx documents only, "
                                              "not to legacy .doc files").arg(FileName));
    }
    TDocTable table;
    g.ExportNotification(TGridExportState::esExportStart, 0);
    for (int a = 1; a <= g.RowCount(); ++a) {
        g.ExportNotification(TGridExportState::esExportNewRow, a);
        std::vector<TDocCell> row;
        for (int c = 1; c <= g.ColCount(); ++c) {
            const int real = g.RealColIndex(c - 1);
            TAlignment h = TAlignment::taLeftJustify;
            TVAlignment v = TVAlignment::vtaTop;
            g.CellAlignment(real, a - 1, h, v);
            const TDocAlign align = h == TAlignment::taRightJustify ? TDocAlign::Right
                                    : h == TAlignment::taCenter     ? TDocAlign::Center
                                                                    : TDocAlign::Left;
            row.push_back({g.CellTextToSave(real, a - 1), align});
        }
        table.push_back(std::move(row));
    }
    g.ExportNotification(TGridExportState::esExportDone, -1);

    QByteArray bytes;
    try {
        bytes = Bookmark ? DocumentWithTable(existing, g.Text(), *Bookmark, table) : NewDocument(g.Text(), table);
    } catch (const Exception& e) {
        if (Bookmark) throw EZvGridError(QStringLiteral("Cannot open document \"%1\": %2").arg(FileName, e.Message()));
        CannotSave(QStringLiteral("document"), FileName, e.Message());
    }
    SaveOfficeFile(QStringLiteral("document"), FileName, bytes);
}

// ---- Databases ----

String SelectAllFrom(const String& Table)
{
    // The reader's SQL takes an identifier in brackets or in double quotes and can escape neither.
    if (!Table.contains(u']')) return QStringLiteral("SELECT * FROM [") + Table + u']';
    if (!Table.contains(u'"')) return QStringLiteral("SELECT * FROM \"") + Table + u'"';
    throw EZvGridError(QStringLiteral("The table name %1 cannot be quoted").arg(Table));
}

namespace {

// Access databases are read by mdbtools, which trusts the file's page
// pointers and counts, so it runs in a child process (ZvChildReader.h) under
// these limits: a crash, a runaway allocation or a loop there is an error
// naming the database, and the program goes on. The records come back whole,
// at most OutputBytes of them.
// The child's default limits (ZvChildReader.h): 1 GB of memory, 30 s of CPU, 60 s in all, 256 MB of answer.
const TChildLimits DatabaseReaderLimits{};

// Runs in the child: the field names, then each record as a 1 and its values,
// then a 0.
QByteArray RunQueryInChild(const String& FileName, const String& SQL)
{
    MdbSQL* sql = mdb_sql_init();
    if (!sql) throw Exception(QStringLiteral("Cannot open database \"%1\"").arg(FileName));
    // The path goes to the library as it is, never spliced into a statement, so no character
    // of it can change what is run.
    QByteArray path = QFile::encodeName(FileName);
    if (!mdb_sql_open(sql, path.data())) throw Exception(QStringLiteral("Cannot open database \"%1\"").arg(FileName));
    const QByteArray query = SQL.toUtf8();
    if (!mdb_sql_run_query(sql, query.constData()) || !sql->cur_table) {
        const String reason = mdb_sql_has_error(sql) ? String::fromUtf8(mdb_sql_last_error(sql))
                                                     : QStringLiteral("the query returns no records");
        throw Exception(QStringLiteral("Cannot run the query on database \"%1\": %2").arg(FileName, reason));
    }
    mdb_sql_bind_all(sql);
    TChildAnswerWriter out;
    const guint fields = sql->num_columns;
    out.Number(fields);
    for (guint i = 0; i < fields; ++i)
        out.Text(String::fromUtf8(static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i))->name));
    std::size_t records = 0;
    while (sql->cur_table && mdb_sql_fetch_row(sql, sql->cur_table)) {
        if (++records * fields > MaxAnswerCells)
            throw Exception(QStringLiteral("the query returns more than %1 values, more than a grid loads").arg(MaxAnswerCells));
        out.Number(1);
        for (guint i = 0; i < fields; ++i)
            out.Text(i < sql->bound_values->len ? String::fromUtf8(static_cast<const char*>(g_ptr_array_index(sql->bound_values, i)))
                                                : String());
    }
    out.Number(0);
    mdb_sql_exit(sql);
    return out.Bytes();
}

// The records the child read, served front to back. The answer is checked
// whole before a record is served: its field count within the grid's columns,
// its record count within the grid's rows, every text within the answer. The
// values stay in the answer's bytes, each found by where it starts, so that
// what the parent holds grows with the answer and no faster.
class TReadRecords : public TZvRecordSource {
public:
    explicit TReadRecords(QByteArray Answer) : FAnswer(std::move(Answer))
    {
        if (quint64(FAnswer.size()) > std::numeric_limits<std::uint32_t>::max())
            throw Exception(QStringLiteral("the reader's answer is damaged"));
        TChildAnswerReader in(FAnswer);
        const std::uint32_t fields = in.Number();
        if (fields > std::uint32_t(TGridCellStore::MaxCols))
            throw Exception(QStringLiteral("the query returns %1 fields, and a grid holds at most %2 columns")
                                .arg(fields)
                                .arg(TGridCellStore::MaxCols));
        for (std::uint32_t i = 0; i < fields; ++i) FNames.push_back(in.Text());
        FFields = fields;
        for (;;) {
            const std::uint32_t mark = in.Number();
            if (mark == 0) break;
            if (mark != 1) throw Exception(QStringLiteral("the reader's answer is damaged"));
            if (++FCount > std::size_t(TGridCellStore::MaxRows))
                throw Exception(QStringLiteral("the query returns more than %1 records, and a grid holds at most %1 rows")
                                    .arg(TGridCellStore::MaxRows));
            if ((FCount & 0xFFFF) == 0)
                if (TZvLongWork* work = TZvLongWork::Current()) work->Step();
            if (FCount * fields > MaxAnswerCells)
                throw Exception(QStringLiteral("the query returns more than %1 values, more than a grid loads").arg(MaxAnswerCells));
            for (std::uint32_t i = 0; i < fields; ++i) FValues.push_back(std::uint32_t(in.SkipText(std::uint32_t(FAnswer.size()))));
        }
        if (!in.AtEnd()) throw Exception(QStringLiteral("the reader's answer is damaged"));
    }
    int FieldCount() const override { return int(FNames.size()); }
    String FieldName(int Index) const override { return FNames.at(size_t(Index)); }
    // Known in full, but told as the library would: it learns the count only by reading the records.
    int RecordCount() const override { return -1; }
    qint64 RecordsHeld() const override { return qint64(FCount); }
    bool Eof() const override { return FAt >= FCount; }
    bool HasValue(int Index) const override { return !Value(Index).isEmpty(); }
    String Value(int Index) const override
    {
        if (Eof() || Index < 0 || std::size_t(Index) >= FFields) return {};
        return TChildAnswerReader::TextAt(FAnswer, FValues[FAt * FFields + std::size_t(Index)]);
    }
    void MoveNext() override { ++FAt; }
    bool Rewind() override
    {
        FAt = 0;
        return true;
    }

private:
    QByteArray FAnswer;
    std::vector<String> FNames;
    std::size_t FFields = 0;
    std::size_t FCount = 0;
    std::vector<std::uint32_t> FValues; // where each value's bytes start, record after record
    std::size_t FAt = 0;
};

} // namespace

std::unique_ptr<TZvRecordSource> RecordsFromAnswer(const QByteArray& Answer) { return std::make_unique<TReadRecords>(Answer); }

std::unique_ptr<TZvRecordSource> OpenMdbRecordSource(const String& FileName, const String& SQL)
{
    if (!QFileInfo(FileName).isFile()) throw EZvGridError(QStringLiteral("Cannot open database \"%1\"").arg(FileName));
    try {
        return RecordsFromAnswer(RunInChild(DatabaseReaderLimits, [&] { return RunQueryInChild(FileName, SQL); }));
    } catch (const Exception& e) {
        if (e.Message().contains(FileName)) throw EZvGridError(e.Message());
        throw EZvGridError(QStringLiteral("Cannot open database \"%1\": %2").arg(FileName, e.Message()));
    }
}

void TZvGridOffice::LoadFromMDBTable(const String& FileName, const String& Table)
{
    LoadFromMDBSQL(FileName, SelectAllFrom(Table));
}

void TZvGridOffice::LoadFromMDBSQL(const String& FileName, const String& SQL)
{
    TZvStringGrid& g = *FGrid;
    TZvGridRead read(g, FileName, QStringLiteral("database"));
    // A copy: the opener turns the loop, and the program may delete the grid, and this service with it, meanwhile.
    const TZvRecordSourceOpener open = FOpenRecords;
    const std::unique_ptr<TZvRecordSource> records = open(FileName, SQL);
    read.Progress();
    const int n = records->FieldCount();
    // Every value with the cell it goes to, as the grid stands, and the record's progress before each record.
    const auto eachValue = [&](auto&& value, auto&& record) {
        const int fixedCols = g.FixedCols();
        int row = g.FixedRows();
        const qint64 held = std::max<qint64>(1, records->RecordsHeld());
        for (qint64 k = 0; !records->Eof(); ++k, ++row) {
            record(int(k * 100 / held));
            if (row >= TGridCellStore::MaxRows) CheckGridReach(FileName, 0, qint64(row) + 1);
            if (row >= g.RowCount() && read.Work().Changing()) g.SetRowCount(row + 1);
            for (int i = 0; i < n; ++i) value(fixedCols + i, row, records->HasValue(i) ? records->Value(i) : String());
            records->MoveNext();
        }
    };
    const int fixedCols = g.FixedCols();
    const int fixedRows = g.FixedRows();
    // Whatever the source, the grid's own limits hold before it changes: a source that has read every record
    // tells their count, and one with the fixed rows above them that the grid cannot hold changes nothing.
    CheckGridReach(FileName, qint64(std::max(n, 1)) + fixedCols,
                   qint64(fixedRows) + std::max<qint64>({records->RecordCount(), records->RecordsHeld(), 0}));
    if (read.WantsCells()) {
        if (!records->Rewind()) read.Refuse(QStringLiteral("its records can be read only once"));
        eachValue([&](int c, int r, const String& text) { read.LoadCell(c, r, text); }, [&](int percent) { read.Progress(percent); });
        read.Progress();
        if (!records->Rewind()) read.Refuse(QStringLiteral("its records can be read only once"));
    }
    read.BeginChanges();
    // A query without fields still leaves the grid one normal column.
    g.SetColCount(std::max(n, 1) + g.FixedCols());
    if (g.FixedRows() > 0)
        for (int i = 0; i < n; ++i) g.SetCellEx(g.FixedCols() + i, g.FixedRows() - 1, records->FieldName(i));
    if (records->RecordCount() > 0) g.SetRowCount(g.FixedRows() + records->RecordCount());
    eachValue([&](int c, int r, const String& text) { g.SetGridCell(c, r, read.Stored(c, r, text)); },
              [&](int percent) { read.ChangeProgress(percent); });
    // Its listeners and footers hear of the cells as a sheet's do.
    read.Done(TRect{0, 0, g.ColCount() - 1, g.RowCount() - 1});
}

#pragma once
// Spreadsheet, document and database exchange: the grid's cells to and from
// workbooks (.xlsx, and legacy .xls for reading), into word-processor
// documents as a table, and from the tables and queries of Access databases.
// The files are read and written directly (ZvOfficeFiles.h); databases are
// read through a record source, which tests replace.

#include "grid/services/ZvGridService.h"
#include "platform/SysUtils.h"

#include <QByteArray>

#include <functional>
#include <memory>

class TStringList;

// The records of one query, read front to back, as the grid's database reader
// walks them.
class TZvRecordSource {
public:
    virtual ~TZvRecordSource() = default;
    virtual int FieldCount() const = 0;
    virtual String FieldName(int Index) const = 0;
    // The number of records when known in advance, else -1.
    virtual int RecordCount() const = 0;
    // The records the source holds when it has read them all before serving
    // the first, though RecordCount may tell -1 as the data library would;
    // -1 when unknown. The reader checks it against the grid's reach before
    // the grid changes.
    virtual qint64 RecordsHeld() const { return RecordCount(); }
    virtual bool Eof() const = 0;
    // False when the current record's field holds nothing (a null or empty value).
    virtual bool HasValue(int Index) const = 0;
    virtual String Value(int Index) const = 0;
    virtual void MoveNext() = 0;
    // Back to the first record, for a read that walks the records twice (the
    // program's OnLoadCell asked before the grid changes); false for a source
    // that serves its records once only.
    virtual bool Rewind() { return false; }
};

// Opens the query on the database file; raises EZvGridError naming the file
// when the database cannot be opened or the query not run.
using TZvRecordSourceOpener = std::function<std::unique_ptr<TZvRecordSource>(const String& FileName, const String& SQL)>;

// The record source over an Access database read through mdbtools, which runs
// in a child process with 1 GB of memory, 30 s of processor time, 60 s in all
// and at most 256 MB of records (read back by RecordsFromAnswer); a crash or a
// limit there raises EZvGridError naming the file.
std::unique_ptr<TZvRecordSource> OpenMdbRecordSource(const String& FileName, const String& SQL);
// The records of the database reader's answer: the field count, the names,
// each record as a 1 and its values, a 0. Raises Exception for an answer that
// is damaged or holds more fields than a grid's 65536 columns, more records
// than its 16777216 rows or more values than MaxAnswerCells (ZvChildReader.h),
// before any record is served; what it keeps grows with the answer (at most
// 256 MB) and no faster.
std::unique_ptr<TZvRecordSource> RecordsFromAnswer(const QByteArray& Answer);
// "SELECT * FROM " and the table name quoted as an identifier; raises
// EZvGridError for a name no quoting can hold.
String SelectAllFrom(const String& Table);

class TZvGridOffice : public TZvGridService {
public:
    using TZvGridService::TZvGridService;

    // The workbook readers' bounds are OpenWorkbookFile's; a sheet whose used
    // range spans more than 65536 x 256 cells is refused before the grid changes.
    TStringList* GetXLSSheets(const String& FileName);
    void LoadFromXLS(const String& FileName);
    void LoadFromXLSSheet(const String& FileName, const String& SheetName);
    void SaveToXLS(const String& FileName, bool CreateNewSheet);
    void SaveToXLSSheet(const String& FileName, const String& SheetName);
    void SaveToDOC(const String& FileName, bool CreateNewDocument);
    void AppendToDoc(const String& FileName, const String& Bookmark);
    void LoadFromMDBTable(const String& FileName, const String& Table);
    void LoadFromMDBSQL(const String& FileName, const String& SQL);

    // Where the database reader gets its records; mdbtools unless replaced.
    void SetRecordSourceOpener(TZvRecordSourceOpener Opener) { FOpenRecords = std::move(Opener); }

private:
    void LoadSheet(const String& FileName, const String* SheetName);
    void SaveSheet(const String& FileName, const String& SheetName, bool ExistingKept);
    void SaveDocument(const String& FileName, const String* Bookmark);
    TZvRecordSourceOpener FOpenRecords = OpenMdbRecordSource;
};

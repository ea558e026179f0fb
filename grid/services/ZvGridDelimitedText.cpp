// Delimited text: writing (SaveToCSV, AppendToCSV) and the one reader behind LoadFromCSV, InsertFromCSV and
// LoadFromCSVStream, with the delimiter detected from the first two lines when none is set.
//
// Quoting: a field is wrapped in double quotes when it holds a double quote (doubled inside), the delimiter, a
// line break or leading spaces, or always with AlwaysQuotes. A CR LF of an unquoted text is written as the
// character 11 inside the quotes; a quoted text keeps its line breaks (CR LF as LF) and the reader joins the
// physical lines while a quote is open, so the cell comes back whole.
//
// The reader reads the whole text and finds its records and their fields before it changes the grid; a text past
// its bound (MaxCSVBytes, and the grid's own row and column limits) is refused then, the grid unchanged. It reads
// a file in pieces, twice, and holds only the piece it is in: the cells are the load's memory, not the file's
// bytes and characters besides.

#include "grid/services/ZvGridDelimitedText.h"
#include "grid/services/ZvGridTextFormats.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/services/ZvLongWork.h"
#include "platform/Files.h"
#include "platform/ScopeGuard.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kVT = QChar(11);
const QChar kCandidates[] = {u',', u';', u'#', u'\t', u'|', u'@', u'*', u'-', u'+', u'&'};

// ---- Writing -------------------------------------------------------------------------------------------------

struct TCSVWriteRules {
    QChar Delimiter;
    bool AlwaysQuotes, QuoteEmptyCells, JavaCSV;
};

String CSVField(String text, const TCSVWriteRules& rules)
{
    const QChar ch = rules.Delimiter;
    text.replace(kQuote, QStringLiteral("\"\""));
    bool quoted = false;
    const auto wrap = [&] {
        text = kQuote + text + kQuote;
        quoted = true;
    };
    // Leading spaces are dropped by the reader outside quotes, so such a text is quoted to keep them.
    if (rules.AlwaysQuotes || (text.contains(kQuote) && !text.contains(ch)) || text.startsWith(u' ')) wrap();
    if (text.isEmpty()) {
        if (rules.JavaCSV) text = QStringLiteral("^");
        else if (rules.QuoteEmptyCells) text = QStringLiteral("\"\"");
        return text;
    }
    // A bare LF splits the line as a CR does, so it counts as a line break here too.
    if (text.contains(ch) || text.contains(u'\r') || text.contains(u'\n')) {
        if (rules.JavaCSV) {
            text = CRToTilde(text);
            text.remove(u'\n');
            if (!quoted && text.contains(ch)) wrap();   // else the delimiter would split the cell on reading
        } else if (quoted) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        } else {
            text.replace(QStringLiteral("\r\n"), String(kVT));
            wrap();
        }
    }
    return text;
}

// ---- Reading -------------------------------------------------------------------------------------------------

// The index of the character that closes a quoted field starting at `from`: the last of the first run of quotes of
// odd length that another character follows, or the last of a run that reaches the end; -1 when there is none.
qsizetype ClosingQuote(QStringView line, qsizetype from)
{
    const qsizetype n = line.size();
    qsizetype i = line.indexOf(kQuote, from);
    while (i >= 0) {
        qsizetype e = i;
        while (e < n && line[e] == kQuote) ++e;
        if (e == n || (e - i) % 2 == 1) return e - 1;
        i = line.indexOf(kQuote, e);
    }
    return -1;
}

qsizetype CountUnpaired(QChar ch, const String& line)
{
    qsizetype count = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        if (line[i] != ch) {
            ++i;
            continue;
        }
        qsizetype e = i;
        while (e < n && line[e] == ch) ++e;
        if (e == n || (e - i) % 2 == 1) ++count;
        i = e;
    }
    return count;
}

}   // namespace

// The delimiter of a file whose first two lines are these; QChar(0) when no candidate occurs (lines not split).
QChar DetectCSVDelimiter(const String& first, const String& second)
{
    const auto choose = [&](auto count) {
        QChar chosen;
        qsizetype best = 0;
        for (QChar c : kCandidates) {
            const qsizetype a = count(c, first);
            if (a == count(c, second) && a > best) {
                chosen = c;
                best = a;
            }
        }
        return chosen;
    };
    QChar chosen = choose(CountUnpaired);
    if (chosen.isNull()) chosen = choose([](QChar c, const String& s) { return qsizetype(s.count(c)); });
    if (!chosen.isNull()) return chosen;
    qsizetype best = 0;
    for (QChar c : kCandidates) {
        const qsizetype n = std::max(first.count(c), second.count(c));
        if (n > best) {
            chosen = c;
            best = n;
        }
    }
    return chosen;
}

namespace {

// Follows the quotes of a record line by line: whether a quoted field is still open at the end of a physical line,
// so that the reader joins the next one. It takes fields as the splitter does; at the end of a physical line only
// an odd run of quotes closes a field, since the line break that follows is one more character.
class TQuoteScan {
public:
    explicit TQuoteScan(QChar Delimiter) : FDelimiter(Delimiter) {}

    // The next physical line of the record (the first starts the record); true when a quote is open at its end.
    bool Feed(QStringView line)
    {
        const qsizetype n = line.size();
        qsizetype p = 0;
        for (;;) {
            if (!FInQuote) {
                while (n - p >= 2 && line[p] == u' ') ++p;
                if (p < n && line[p] == kQuote) {
                    FInQuote = true;
                    ++p;
                }
            }
            if (FInQuote) {
                qsizetype i = line.indexOf(kQuote, p);
                for (;;) {
                    if (i < 0) return true;
                    qsizetype e = i;
                    while (e < n && line[e] == kQuote) ++e;
                    if ((e - i) % 2 == 1) {
                        p = e;
                        break;
                    }
                    i = e < n ? line.indexOf(kQuote, e) : -1;
                }
                FInQuote = false;
            }
            const qsizetype d = line.indexOf(FDelimiter, p);
            if (d < 0) return false;
            p = d + 1;
        }
    }

private:
    QChar FDelimiter;
    bool FInQuote = false;
};

}   // namespace

bool CSVQuoteOpen(const String& line, QChar ch) { return TQuoteScan(ch).Feed(line); }

namespace {

// Hands each field of one (joined) line to `field` as the characters between its quotes or delimiters, with
// whether its doubled quotes are still to be undone. The reader counts the fields of every record with it before
// the grid changes and then makes each cell's text once, straight from the file's text.
template <class TFieldSink>
void WalkCSVLine(QStringView line, QChar ch, TFieldSink&& field)
{
    const qsizetype n = line.size();
    qsizetype p = 0;
    // While the rest holds the delimiter, each field ends at one; the rest after the last is the last field.
    while (!ch.isNull() && p < n && line.indexOf(ch, p) >= 0) {
        while (n - p >= 2 && line[p] == u' ') ++p;
        if (line[p] == kQuote) {
            const qsizetype close = ClosingQuote(line, p + 1);
            if (close < 0) {
                // No closing quote: the rest of the line is the field, rather than losing it.
                field(line.sliced(p + 1), true);
                return;
            }
            field(line.sliced(p + 1, close - p - 1), true);
            // Stray text after the closing quote is dropped up to the next delimiter.
            const qsizetype next = line.indexOf(ch, close + 1);
            p = next < 0 ? n : next + 1;
        } else {
            const qsizetype d = line.indexOf(ch, p);
            if (d < 0) break;   // a space delimiter went with the leading spaces
            field(line.sliced(p, d - p), false);
            p = d + 1;
        }
    }
    if (p < n) {
        QStringView rest = line.sliced(p);
        qsizetype s = 0;
        while (rest.size() - s >= 2 && rest[s] == u' ') ++s;
        rest = rest.sliced(s);
        if (rest.startsWith(kQuote)) {
            rest = rest.sliced(1);
            if (rest.endsWith(kQuote)) rest.chop(1);
        }
        field(rest, true);
    }
}

// A field's cell text, made in `text`: its block is reused when nothing else holds it.
// A block a cell took, or one too small, is not grown but made anew at the
// field's size: a long cell keeps the block it is handed, and grown room
// would stay with it unused.
void CSVFieldInto(String& text, QStringView raw, bool undouble, bool JavaCSV)
{
    if (!text.isDetached() || text.capacity() < raw.size()) text = String(raw.size(), Qt::Uninitialized);
    else text.resize(raw.size());
    if (!raw.isEmpty()) std::copy(raw.begin(), raw.end(), text.begin());
    if (undouble && raw.contains(kQuote)) text = UndoubleChar(kQuote, text);
    if (JavaCSV) text = TildeToCRLF(text);
    else if (raw.contains(kVT)) text = VTToCRLF(text);
}

String CSVFieldText(QStringView raw, bool undouble, bool JavaCSV)
{
    String text;
    CSVFieldInto(text, raw, undouble, JavaCSV);
    return text;
}

int CountCSVFields(QStringView line, QChar ch)
{
    int count = 0;
    WalkCSVLine(line, ch, [&](QStringView, bool) { ++count; });
    return count;
}

}   // namespace

// The fields of one (joined) line.
std::vector<String> SplitCSVLine(const String& line, QChar ch, bool JavaCSV)
{
    std::vector<String> fields;
    WalkCSVLine(line, ch, [&](QStringView raw, bool undouble) { fields.push_back(CSVFieldText(raw, undouble, JavaCSV)); });
    return fields;
}

namespace {

// The records of a text, one at a time: physical lines joined while a quote is open. When a quote stays open to
// the end of the text, that line stands alone, and so do all after it (each would stay open to the end as well).
// The text comes a piece at a time and only the pieces the current record spans are held: a large file costs its
// cells, not its characters besides. A record is a view valid until the next one is asked for.
class TCSVRecordReader {
public:
    TCSVRecordReader(TTextFileChunks& Chunks, QChar Delimiter) : FChunks(Chunks), FDelimiter(Delimiter) {}

    bool Next(QStringView& Record)
    {
        // What was handed out goes, once it is more than a piece's worth: the rest moves to the front.
        if (FPos > 0 && FPos >= FText.size() / 2) {
            FText.remove(0, FPos);
            FPos = 0;
        }
        if (!Has(FPos)) return false;
        const qsizetype start = FPos;
        qsizetype next = 0;
        const qsizetype end = LineEnd(start, next);
        if (FJoining) {
            TQuoteScan scan(FDelimiter);
            bool open = scan.Feed(View(start, end));
            qsizetype last = end, after = next;
            while (open && Has(after)) {
                qsizetype following = 0;
                last = LineEnd(after, following);
                open = scan.Feed(View(after, last));
                after = following;
            }
            if (!open) {
                Record = View(start, last);
                FPos = after;
                return true;
            }
            // Open to the end of the text: this line stands alone, and so does every later one.
            FJoining = false;
        }
        Record = View(start, end);
        FPos = next;
        return true;
    }

    // The first two physical lines (the second empty when there is none), read without taking a record.
    static std::pair<String, String> FirstTwoLines(TTextFileChunks& Chunks)
    {
        String head;
        std::vector<QStringView> lines;
        // A third line begun shows that the first two and their breaks are whole.
        for (bool more = true; more;) {
            more = Chunks.ReadInto(head);
            lines.clear();
            ForEachTextLine(head, [&](QStringView line) {
                lines.push_back(line);
                return lines.size() < 3;
            });
            if (lines.size() >= 3) break;
        }
        if (head.isEmpty()) throw Exception(QStringLiteral("File is empty"));
        return {lines.empty() ? String() : lines[0].toString(), lines.size() < 2 ? String() : lines[1].toString()};
    }

private:
    QStringView View(qsizetype from, qsizetype to) const { return QStringView(FText).sliced(from, to - from); }

    // Whether the text holds a character at `at`, reading on as needed.
    bool Has(qsizetype at)
    {
        while (at >= FText.size()) {
            if (FEnd) return false;
            FEnd = !FChunks.ReadInto(FText);
        }
        return true;
    }

    // The end of the physical line that starts at `start`, and where the line after its break starts.
    qsizetype LineEnd(qsizetype start, qsizetype& next)
    {
        qsizetype i = start;
        for (;;) {
            const QChar* c = FText.constData();
            const qsizetype n = FText.size();
            while (i < n && c[i] != u'\r' && c[i] != u'\n') ++i;
            if (i < n || !Has(i)) break;
        }
        next = i;
        if (Has(i)) next = i + (FText[i] == u'\r' && Has(i + 1) && FText[i + 1] == u'\n' ? 2 : 1);
        return i;
    }

    TTextFileChunks& FChunks;
    QChar FDelimiter;
    String FText;
    qsizetype FPos = 0;
    bool FEnd = false;
    bool FJoining = true;
};

}   // namespace

// ---- The grid's members --------------------------------------------------------------------------------------

void TZvStringGrid::SaveToCSV(const String& FileName, bool Unicode)
{
    TextFormatsService().SaveToCSV(FileName, Unicode);
}
void TZvStringGrid::AppendToCSV(const String& FileName, bool Unicode)
{
    TextFormatsService().AppendToCSV(FileName, Unicode);
}
void TZvStringGrid::LoadFromCSV(const String& FileName, int MaxRows)
{
    TextFormatsService().LoadFromCSV(FileName, MaxRows);
}
void TZvStringGrid::InsertFromCSV(const String& FileName, int MaxRows)
{
    TextFormatsService().InsertFromCSV(FileName, MaxRows);
}
void TZvStringGrid::LoadFromCSVStream(QIODevice* AStream, int MaxRows)
{
    TextFormatsService().LoadFromCSVStream(AStream, MaxRows);
}

namespace {

// The largest delimited text read, file or stream: 512 MB, millions of rows of ordinary cells. The cells it may
// place are bound by the grid's own limits (CheckGridReach), counted from the first target cell. Past either the
// load is refused with the source's name before the grid changes.
constexpr qint64 MaxCSVBytes = qint64(512) << 20;

// The text of the delimited file of the grid's save range, noting the cells its encoding cannot hold.
String CSVText(TZvStringGrid& grid, TZvGridTextFormats& service, QChar ch, TUnstorableCells& unstorable)
{
    const TZvExportSettings& settings = service.Settings();
    const TCSVWriteRules rules{ch, settings.AlwaysQuotes, settings.QuoteEmptyCells, settings.JavaCSV};
    const TSavedColumns saved(grid);
    String text;
    service.StartProgress();
    grid.ExportNotification(TGridExportState::esExportStart, grid.SaveStartRow());
    for (int r = grid.SaveStartRow(); r <= grid.SaveEndRow(); ++r) {
        grid.ExportNotification(TGridExportState::esExportNewRow, r);
        for (int c = saved.First(); c <= saved.Last(); ++c) {
            if (c > saved.First()) text += ch;
            const String cell = grid.CellTextToSave(saved.Real(c), r);
            unstorable.Note(cell, c, r);
            text += CSVField(cell, rules);
        }
        text += QStringLiteral("\r\n");
        service.ReportProgress(r * 100.0 / std::max(1, grid.RowCount() - 1));
    }
    grid.ExportNotification(TGridExportState::esExportDone, -1);
    return text;
}

}   // namespace

void TZvGridTextFormats::SaveToCSV(const String& FileName, bool Unicode)
{
    const QChar ch = FSettings.Delimiter.isNull() ? QChar(u',') : FSettings.Delimiter;
    const TTextFileEncoding encoding = Unicode                ? TTextFileEncoding::Utf8Bom
                                       : FSettings.OemConvert ? TTextFileEncoding::Oem850
                                                              : TTextFileEncoding::Windows1252;
    TUnstorableCells unstorable(encoding);
    const String text = CSVText(*FGrid, *this, ch, unstorable);
    unstorable.RefuseIfAny(FileName);
    SaveFileOrRaise(FileName, EncodeTextFile(text, encoding));
}

// The file's lines come first as they were; a file read with a byte-order mark, or one holding characters the
// 8-bit page lacks (UTF-8 without a mark), is written back in Unicode, so that none of its characters is lost to
// the 8-bit page.
void TZvGridTextFormats::AppendToCSV(const String& FileName, bool Unicode)
{
    const QByteArray old = ReadFileOrRaise(FileName, MaxCSVBytes);
    const String oldText = DecodeTextFile(old, FSettings.OemConvert);
    const bool wasUnicode = HasByteOrderMark(old)
                            || (FSettings.OemConvert ? FirstCharOutsideOem850(oldText)
                                                     : FirstCharOutsideWindows1252(oldText)) >= 0;
    const std::vector<String> lines = SplitTextLines(oldText);
    const QChar ch = FSettings.Delimiter.isNull() ? QChar(u',') : FSettings.Delimiter;
    const TTextFileEncoding encoding = Unicode || wasUnicode  ? TTextFileEncoding::Utf8Bom
                                       : FSettings.OemConvert ? TTextFileEncoding::Oem850
                                                              : TTextFileEncoding::Windows1252;
    TUnstorableCells unstorable(encoding);
    const String text = JoinTextLines(lines) + CSVText(*FGrid, *this, ch, unstorable);
    unstorable.RefuseIfAny(FileName);
    SaveFileOrRaise(FileName, EncodeTextFile(text, encoding));
}

namespace {


enum class TCSVTarget { Load, Insert };

// Where a delimited text comes from. A file (a regular one only) is read in pieces, twice (once to measure it
// against the bounds, once to fill the cells), and never held whole. A stream is read whole first, within the
// bound, and then the same way.
class TCSVSource {
public:
    static TCSVSource File(const String& FileName)
    {
        TCSVSource source(FileName);
        source.FFile = std::make_unique<QFile>();
        String why;
        // Only a regular file, opened without waiting; its bytes are counted against the bound as they come.
        if (!OpenRegularFile(FileName, *source.FFile, &why)) RaiseOpenError(FileName, why);
        if (source.FFile->size() > MaxCSVBytes) RefuseTooLarge(FileName, MaxCSVBytes);
        return source;
    }
    static TCSVSource Stream(QIODevice& Stream)
    {
        TCSVSource source(StreamSourceName(Stream));
        source.Hold(ReadBoundedStream(Stream, MaxCSVBytes, source.Name));
        return source;
    }

    QIODevice& Device() { return FFile ? static_cast<QIODevice&>(*FFile) : *FBuffer; }
    bool Empty() { return Device().peek(1).isEmpty(); }
    // A file that failed while it was read raises the platform's error.
    void CheckRead()
    {
        if (FFile && FFile->error() != QFileDevice::NoError) RaiseOpenError(Name, FFile->errorString());
    }

    String Name;

private:
    explicit TCSVSource(const String& name) : Name(name) {}
    void Hold(const QByteArray& bytes)
    {
        FBuffer = std::make_unique<QBuffer>();
        FBuffer->setData(bytes);
        FBuffer->open(QIODevice::ReadOnly);
    }

    std::unique_ptr<QFile> FFile;
    std::unique_ptr<QBuffer> FBuffer;
};

void ReadCSV(TZvStringGrid& grid, TZvGridTextFormats& service, TCSVSource& source, int MaxRows, TCSVTarget target);

}   // namespace

void TZvGridTextFormats::LoadFromCSV(const String& FileName, int MaxRows)
{
    TCSVSource source = TCSVSource::File(FileName);
    if (source.Empty()) return;
    ReadCSV(*FGrid, *this, source, MaxRows, TCSVTarget::Load);
}

void TZvGridTextFormats::InsertFromCSV(const String& FileName, int MaxRows)
{
    TCSVSource source = TCSVSource::File(FileName);
    if (source.Empty()) return;
    ReadCSV(*FGrid, *this, source, MaxRows, TCSVTarget::Insert);
}

void TZvGridTextFormats::LoadFromCSVStream(QIODevice* AStream, int MaxRows)
{
    TCSVSource source = TCSVSource::Stream(*AStream);
    ReadCSV(*FGrid, *this, source, MaxRows, TCSVTarget::Load);
}

namespace {

void ReadCSV(TZvStringGrid& grid, TZvGridTextFormats& service, TCSVSource& source, int MaxRows, TCSVTarget target)
{
    // From here on the grid is the read's; a large file shows its progress, and Cancel is offered up to the
    // first change of the grid.
    TZvGridRead read(grid, source.Name);
    // The settings are the grid's: they are read before the first turn, and the grid's own shape after the last.
    const TZvExportSettings settings = service.Settings();
    const bool firstRow = settings.LoadFirstRow;
    const bool java = settings.JavaCSV;
    TTextFileChunks chunks(source.Device(), settings.OemConvert, MaxCSVBytes, source.Name);
    // Measuring is the first half of the progress, by the bytes read (less when the program's OnLoadCell takes a
    // pass of its own); filling the rest, by the records.
    const bool handlers = read.WantsCells() || grid.OnFileProgress;
    const int measuredPart = handlers ? 45 : 50;
    const qint64 size = std::max<qint64>(1, source.Device().size());
    const auto measured = [&] { return int(std::min<qint64>(measuredPart, source.Device().pos() * measuredPart / size)); };

    // The whole text is read, split into records and measured against the grid's limits before the grid changes.
    QChar ch = settings.Delimiter;
    if (ch.isNull()) {
        const auto [first, second] = TCSVRecordReader::FirstTwoLines(chunks);
        ch = DetectCSVDelimiter(first, second);
    }
    // As many records as a grid can hold at all are measured, and one more shows that the text is too long; the
    // rows it may really take are known only after the last turn.
    const std::size_t from = firstRow ? 0 : 1;
    const qint64 most = qint64(TGridCellStore::MaxRows) + 1;
    const std::size_t wanted = MaxRows > 0 ? std::size_t(std::min<qint64>(MaxRows, most)) : std::size_t(most);
    read.Progress(0, -1);
    // The fields are counted here and made only as they go into the cells. A text found not to be UTF-8 after
    // all is Windows-1252 from its start: it is measured again as that.
    std::size_t records = 0;
    int widest = 0;
    do {
        chunks.Rewind();
        TCSVRecordReader reader(chunks, ch);
        records = 0;
        widest = 0;
        QStringView record;
        while (records < from + wanted && !chunks.Switched() && reader.Next(record)) {
            if (records >= from) widest = std::max(widest, CountCSVFields(record, ch));
            if (++records % 4096 == 0) read.Progress(measured(), -1);
        }
    } while (chunks.Switched());
    source.CheckRead();
    if (records == 0) throw Exception(QStringLiteral("File is empty"));
    read.Progress(measuredPart, -1);
    const std::size_t count = records - std::min(records, from);
    // Where the fields go, the grid's shape as the program left it at a turn.
    struct TPlace {
        bool FooterRow, KeepFooter;
        int FirstTarget, FirstCol;
    };
    const auto place = [&] {
        const bool footerRow = grid.FloatingFooter()->HidesLastRow();
        const bool keepFooter = target == TCSVTarget::Insert && footerRow && grid.RowCount() > 0;
        return TPlace{footerRow, keepFooter,
                      target == TCSVTarget::Load ? grid.SaveStartRow() : keepFooter ? grid.RowCount() - 1 : grid.RowCount(),
                      grid.SaveStartCol()};
    };
    // Each field of the records wanted, with the cell it goes to.
    const auto eachField = [&](const TPlace& at, auto&& field, auto&& beforeRecord, auto&& afterRecord) {
        const TSavedColumns saved(grid);
        chunks.Rewind();
        TCSVRecordReader reader(chunks, ch);
        QStringView record;
        // The records before the first row wanted were counted already; here they are only passed over.
        for (std::size_t k = 0; k < from; ++k)
            if (!reader.Next(record)) return;
        int r = at.FirstTarget;
        // The file is what was measured, unless it changed since: no more rows or columns than were counted go in.
        for (std::size_t k = 0; k < count && reader.Next(record); ++k, ++r) {
            beforeRecord(r);
            int c = at.FirstCol;
            WalkCSVLine(record, ch, [&](QStringView raw, bool undouble) {
                if (c - at.FirstCol >= widest) return;
                field(saved.Real(c++), r, raw, undouble);
            });
            afterRecord(k, r);
        }
    };
    // The program's OnLoadCell sees every text before the grid changes, and OnFileProgress hears the records read.
    if (handlers) {
        const bool cells = read.WantsCells();
        eachField(
            place(),
            [&](int c, int r, QStringView raw, bool undouble) {
                if (cells) read.LoadCell(c, r, CSVFieldText(raw, undouble, java));
            },
            [](int) {}, [&](std::size_t k, int) { read.Progress(45 + int((k + 1) * 45 / count), int(std::nearbyint((k + 1) * 100.0 / double(count)))); });
        read.Progress(90, -1);
    }
    // The last turn is behind: the grid's shape is taken from here on, as the program left it.
    const TPlace at = place();
    CheckGridReach(source.Name, 0, qint64(at.FirstTarget) + qint64(count) + grid.FixedFooters());
    CheckGridReach(source.Name, qint64(at.FirstCol) + widest, 0);
    const int changedFrom = handlers ? 90 : 50;
    read.BeginChanges();

    // The fields go where the writer took them from: the shown columns, or every stored one.
    const TSavedColumns saved(grid);
    std::vector<String> kept;
    if (at.KeepFooter) {
        for (int c = 0; c < grid.ColCount(); ++c) kept.push_back(grid.GetGridCell(c, at.FirstTarget));
        grid.ClearRowObjects(at.FirstTarget);
    }
    grid.BeginUpdate();
    bool updating = true;
    const TScopeExit endUpdate([&] {
        if (updating && read.GridAlive()) grid.EndUpdate();
    });
    grid.ImportNotification(TGridImportState::isImportStart, -1);
    if (widest > 0 && at.FirstCol + widest > saved.All()) grid.SetColCount(saved.ShownFor(at.FirstCol + widest));
    if (at.FirstTarget + int(count) + grid.FixedFooters() > grid.RowCount())
        grid.SetRowCount(at.FirstTarget + int(count) + grid.FixedFooters());
    // One text carries every field to its cell: the cell copies it, so the next field reuses its block.
    String field;
    int r = at.FirstTarget;
    eachField(
        at, [&](int c, int row, QStringView raw, bool undouble) {
            CSVFieldInto(field, raw, undouble, java);
            grid.SetGridCell(c, row, read.Stored(c, row, field));
        },
        [&](int row) { grid.ImportNotification(TGridImportState::isImportNewRow, row); },
        [&](std::size_t k, int row) {
            r = row + 1;
            read.ChangeProgress(changedFrom + int((k + 1) * (100 - changedFrom) / count));
        });
    grid.SetRowCount(r + grid.FixedFooters());
    grid.RestartMaxRowCount();
    if (at.FooterRow) {
        const int last = grid.RowCount() - 1;
        for (int c = 0; c < grid.ColCount(); ++c)
            grid.SetGridCell(c, last, c < int(kept.size()) ? kept[std::size_t(c)] : String());
    }
    grid.ImportNotification(TGridImportState::isImportDone, -1);
    updating = false;
    grid.EndUpdate();
    read.Done(TRect{0, 0, grid.ColCount(), grid.RowCount()});
}

}   // namespace

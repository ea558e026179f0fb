// Legacy .xls workbooks: the compound file checked before any library sees
// it, then read by FreeXL in a child process, and the child's answer read
// back within the caps the child keeps.

#include "grid/services/ZvOfficePrivate.h"

#include "grid/ZvBaseGrid.h"
#include "grid/services/ZvChildReader.h"
#include "grid/services/ZvLongWork.h"
#include "platform/Regional.h"

#include <QFile>
#include <QStringDecoder>
#include <QTime>

#include <freexl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

using namespace OfficePrivate;

namespace {

// The cells of a legacy workbook that hold a number that is none (a NaN or an
// infinity): by sheet, as the library counts its sheets, and by (row, column)
// from 1. The library turns such a number into a date or a text of its own;
// the grid keeps its text there, as for an error value.
using TInvalidNumbers = std::map<int, std::set<std::pair<int, int>>>;

// The largest sheet a legacy workbook holds.
constexpr int MaxLegacyRows = TLegacyAnswer::MaxRows;
constexpr int MaxLegacyCols = TLegacyAnswer::MaxCols;

// The compound file a legacy workbook is, read just far enough to check it
// before any library sees it: FreeXL trusts the header's counts, the
// directory's name lengths and the records' string counts, and a file that
// lies about them makes it read past its buffers or allocate without end.
// Every read here is bounded by the file and every chain by its length, and
// the sector tables, the directory entry and the stream are found the way
// the library finds them, so that what is checked is what it will read.
class TCompoundCheck {
public:
    explicit TCompoundCheck(const QByteArray& Bytes) : B(Bytes) {}

    // Empty when nothing is wrong, else what is.
    String Problem()
    {
        try {
            String problem = Tables();
            if (problem.isEmpty()) problem = Directory();
            if (problem.isEmpty()) problem = Records();
            return problem;
        } catch (const Exception& e) {
            return e.Message();
        }
    }

    const TInvalidNumbers& InvalidNumbers() const { return FInvalid; }

private:
    static constexpr quint32 EndOfChain = 0xFFFFFFFE;
    static constexpr quint32 FreeSector = 0xFFFFFFFF;
    struct TEntry {
        quint32 Start = 0;
        quint32 Size = 0;
    };

    [[noreturn]] static void Fail(const char* Reason) { throw Exception(QString::fromLatin1(Reason)); }
    quint32 U16(qint64 At) const
    {
        if (At < 0 || At + 2 > B.size()) Fail("the file ends inside its sector tables");
        return quint32(quint8(B[At])) | quint32(quint8(B[At + 1])) << 8;
    }
    quint32 U32(qint64 At) const { return U16(At) | U16(At + 2) << 16; }
    qint64 At(quint32 Sector) const { return (qint64(Sector) + 1) * FSectorSize; }

    // The allocation table's sectors as the library lists them: every slot of the header that is not
    // free, whatever the header's count says, then those of the DIFAT sectors up to their end mark.
    String Tables()
    {
        if (B.size() < 512) return QStringLiteral("the file ends inside its header");
        const quint32 shift = U16(0x1E);
        if (shift != 9 && shift != 12) return QStringLiteral("its sector size is none a workbook uses");
        FSectorSize = qint64(1) << shift;
        FSectors = std::max<qint64>(0, (B.size() + FSectorSize - 1) / FSectorSize - 1);
        FPerSector = quint32(FSectorSize / 4);
        const quint32 fatCount = U32(0x2C), miniCount = U32(0x40), difatStart = U32(0x44), difatCount = U32(0x48);
        FDirStart = U32(0x30);
        // Without a mini table the library reads every stream from the big sectors.
        FCutoff = miniCount > 0 ? U32(0x38) : 0;
        if (FDirStart >= FSectors) return QStringLiteral("its directory lies outside the file");
        if (fatCount > FSectors || miniCount > FSectors || difatCount > FSectors)
            return QStringLiteral("its sector tables are larger than the file");
        // Each listed sector costs the library a table sector's worth of work: a file lists no more than it has.
        const auto list = [&](quint32 Sector) {
            FFat.push_back(Sector);
            if (qint64(FFat.size()) > FSectors) Fail("its sector tables list more sectors than the file holds");
        };
        for (quint32 i = 0; i < 109; ++i)
            if (const quint32 s = U32(0x4C + 4 * i); s != FreeSector) list(s);
        quint32 next = difatStart;
        for (quint32 k = 0; k < difatCount; ++k) {
            if (next >= FSectors) return QStringLiteral("its sector table chain leaves the file");
            const quint32 sector = next;
            bool ended = false;
            for (quint32 i = 0; i < FPerSector; ++i) {
                const quint32 s = U32(At(sector) + 4 * i);
                if (s == EndOfChain) {
                    ended = true;
                    break;
                }
                if (i + 1 == FPerSector) next = s;
                else if (s != FreeSector) list(s);
            }
            if (ended) {
                if (k + 1 < difatCount) return QStringLiteral("its sector table chain ends early");
                next = EndOfChain;
            }
        }
        if (difatCount > 0 && next != EndOfChain && next != FreeSector)
            return QStringLiteral("its sector table chain does not end");
        for (const quint32 s : FFat)
            if (s >= FSectors) return QStringLiteral("its sector table lies outside the file");
        return {};
    }

    quint32 NextSector(quint32 Sector) const
    {
        const quint32 index = Sector / FPerSector;
        if (index >= FFat.size()) Fail("a chain of sectors is broken");
        return U32(At(FFat[index]) + 4 * (Sector % FPerSector));
    }

    // The sectors of a chain, at most Limit of them.
    std::vector<quint32> Chain(quint32 Start, qint64 Limit, const char* Broken) const
    {
        std::vector<quint32> out;
        for (quint32 s = Start; s != EndOfChain; s = NextSector(s)) {
            if (s >= FSectors || qint64(out.size()) >= Limit) Fail(Broken);
            out.push_back(s);
        }
        return out;
    }

    QByteArray ChainBytes(quint32 Start, const char* Broken, qint64 Limit = -1) const
    {
        QByteArray out;
        for (const quint32 s : Chain(Start, Limit < 0 ? FSectors : Limit, Broken)) out += B.mid(At(s), FSectorSize);
        return out;
    }

    // The sectors a stream of Size bytes fills.
    qint64 SectorsFor(quint32 Size) const { return (qint64(Size) + FSectorSize - 1) / FSectorSize; }

    // Every entry's name length is checked; the workbook is the entry the library takes: the first
    // in the directory's first sector whose name, read as UTF-16 of its stated length up to its
    // first nul, is "Workbook" or "Book", of whatever type; the root entry the last before it.
    String Directory()
    {
        const QByteArray dir = ChainBytes(FDirStart, "its directory chain is broken");
        for (qint64 e = 0; e + 128 <= dir.size(); e += 128) {
            const quint32 length = quint32(quint8(dir[e + 0x40])) | quint32(quint8(dir[e + 0x41])) << 8;
            if (length > 64) return QStringLiteral("a directory entry claims a name longer than 64 bytes");
        }
        const auto u32 = [&](qint64 At) {
            quint32 v = 0;
            for (int i = 0; i < 4; ++i) v |= quint32(quint8(dir[At + i])) << (8 * i);
            return v;
        };
        for (qint64 e = 0; e + 128 <= std::min<qint64>(dir.size(), FSectorSize); e += 128) {
            const quint32 length = quint32(quint8(dir[e + 0x40])) | quint32(quint8(dir[e + 0x41])) << 8;
            if (length % 2 != 0) return QStringLiteral("a directory entry's name is no text");
            QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
            String name = utf16.decode(QByteArrayView(dir.constData() + e, qsizetype(length)));
            if (utf16.hasError()) return QStringLiteral("a directory entry's name is no text");
            if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0) name.truncate(nul);
            const TEntry entry{u32(e + 0x74), u32(e + 0x78)};
            if (name == u"Root Entry") FRoot = entry;
            if (name == u"Workbook" || name == u"Book") {
                FBook = entry;
                return {};
            }
        }
        return {}; // the library says what it misses
    }

    // The workbook stream as the library reads it: from the big sectors, or, when it is small, the
    // mini stream's first bytes (the library reads it from the start, wherever the entry says it lies).
    QByteArray Stream() const
    {
        const TEntry& book = *FBook;
        if (qint64(book.Size) > B.size()) Fail("the workbook stream is larger than the file");
        if (book.Size > FCutoff) {
            // A chain longer than the stream makes the library's sector window wrap around.
            const QByteArray out = ChainBytes(book.Start, "the workbook stream's chain is broken", SectorsFor(book.Size));
            if (out.size() < qint64(book.Size)) Fail("the workbook stream ends early");
            return out.left(book.Size);
        }
        if (!FRoot) Fail("the workbook's mini stream has no root entry");
        if (qint64(FRoot->Size) > B.size()) Fail("the mini stream is larger than the file");
        const QByteArray mini = ChainBytes(FRoot->Start, "the mini stream's chain is broken", SectorsFor(FRoot->Size));
        if (mini.size() < qint64(FRoot->Size)) Fail("the mini stream ends early");
        if (book.Size > FRoot->Size) Fail("the workbook stream is larger than the mini stream");
        return mini.left(book.Size);
    }

    // The records whose counts the library trusts, walked as the library walks them: its version is the
    // first BOF's, a sheet's records go to the sheet whose offset its BOF stands at.
    String Records()
    {
        if (!FBook) return {};
        const QByteArray s = Stream();
        bool biff8 = true;
        bool first = true;
        quint32 version = 0;
        std::vector<quint32> offsets; // of the sheets, as their records list them
        int sheet = -1;
        std::map<int, std::pair<quint32, quint32>> dimensions;
        quint32 lastType = 0;
        for (qint64 at = 0; at + 4 <= s.size();) {
            const quint32 type = quint32(quint8(s[at])) | quint32(quint8(s[at + 1])) << 8;
            const qint64 length = qint64(quint8(s[at + 2])) | qint64(quint8(s[at + 3])) << 8;
            const char* body = s.constData() + at + 4;
            if (at + 4 + length > s.size()) return QStringLiteral("a record runs past the end of the workbook stream");
            const auto u16 = [&](qint64 At) { return quint32(quint8(body[At])) | quint32(quint8(body[At + 1])) << 8; };
            const auto u32 = [&](qint64 At) { return u16(At) | u16(At + 2) << 16; };
            if (type == 0x0809 && length >= 2) { // BOF
                if (first) {
                    version = u16(0);
                    biff8 = version == 0x0600;
                } else {
                    if (u16(0) != version) return QStringLiteral("its sheets are of different versions");
                    const auto it = std::find(offsets.begin(), offsets.end(), quint32(at));
                    sheet = it == offsets.end() ? -1 : int(it - offsets.begin());
                }
            }
            first = false;
            if (type == 0x0085 && length >= 4) offsets.push_back(u32(0)); // a sheet's entry in the globals
            // A string's characters: one byte each, or two when the BIFF8 flag says so.
            const auto fits = [&](qint64 CountAt, qint64 CountBytes) {
                const qint64 count = CountBytes == 1 ? qint64(quint8(body[CountAt])) : qint64(u16(CountAt));
                if (!biff8) return CountAt + CountBytes + count <= length;
                const qint64 flags = CountAt + CountBytes;
                return flags < length && flags + 1 + count * ((body[flags] & 1) ? 2 : 1) <= length;
            };
            if (type == 0x0204 && (length < 8 || !fits(6, 2))) return QStringLiteral("a text cell claims more characters than it holds");
            if (type == 0x041E && (length < 3 || !fits(2, biff8 ? 2 : 1)))
                return QStringLiteral("a number format claims more characters than it holds");
            // The shared strings: the library reads on from an SST into each CONTINUE after it (or after
            // another SST), starting a string anew where the last one ended or finishing the one it split.
            if (at > 0 && (type == 0x00FC || (type == 0x003C && lastType == 0x00FC)))
                if (String problem = FShared.Record(body, length); !problem.isEmpty()) return problem;
            if (type != 0x003C) lastType = type;
            if (type == 0x0200 && sheet >= 0) { // DIMENSION: the library sizes the sheet by each one it meets
                if (length < (biff8 ? 12 : 8)) return QStringLiteral("a sheet's dimensions record is short");
                const std::pair<quint32, quint32> size = biff8 ? std::pair(u32(4), u16(10)) : std::pair(u16(2), u16(6));
                if (size.first > quint32(MaxLegacyRows) || size.second > quint32(MaxLegacyCols))
                    return QStringLiteral("a sheet claims more than %1 rows or %2 columns").arg(MaxLegacyRows).arg(MaxLegacyCols);
                if (!dimensions.emplace(sheet, size).second && dimensions[sheet] != size)
                    return QStringLiteral("a sheet's dimensions records disagree");
            }
            if (sheet >= 0) NoteInvalidNumbers(type, body, length, sheet);
            at += 4 + length;
        }
        return {};
    }

    // The shared-string table walked as the library walks it, record by record. The library trusts
    // every count and skip in it: a string that claims more characters than its record and the one
    // CONTINUE after it hold makes it copy from past its 8224-byte record buffer. Here every read must
    // lie within its record, so a string is refused where the library would read past one.
    class TSharedStrings {
    public:
        // Empty when the library reads the record within its bounds, else why it would not.
        String Record(const char* Body, qint64 Length)
        {
            if (FGivenUp) return {};
            qint64 p = 0;
            const auto u16 = [&](qint64 At) { return qint64(quint8(Body[At])) | qint64(quint8(Body[At + 1])) << 8; };
            if (!FStarted) {
                if (Length < 8) return QStringLiteral("its shared-string table is shorter than its header");
                FCount = qint64(u16(4) | u16(6) << 16);
                if (FCount > MaxStrings)
                    return QStringLiteral("its shared-string table claims more than %1 strings").arg(MaxStrings);
                FStarted = true;
                p = 8;
            } else if (FSplitLeft > 0) {
                // The rest of a split string: a flags byte, then every character it still lacks.
                if (Length < 1) return Unheld();
                const qint64 bytes = FSplitLeft * ((Body[0] & 1) ? 2 : 1);
                if (1 + bytes > Length) return Unheld();
                p = 1 + bytes + FSkip;
                FSplitLeft = 0;
                FSkip = 0; // the library forgets what of this string's extra data runs on past the record
                FNextSkip = 0;
                ++FIndex;
            }
            for (; FIndex < FCount; ++FIndex) {
                if (p >= Length) return {};
                p += FNextSkip;
                FNextSkip = 0;
                if (p + 3 > Length) return QStringLiteral("a shared string begins past the end of its record");
                const qint64 count = u16(p);
                const char flags = Body[p + 2];
                p += 3;
                qint64 extra = 0;
                if (flags & 8) {
                    if (p + 2 > Length) return QStringLiteral("a shared string begins past the end of its record");
                    extra += 4 * u16(p);
                    p += 2;
                }
                if (flags & 4) {
                    if (p + 4 > Length) return QStringLiteral("a shared string begins past the end of its record");
                    extra += u16(p) | u16(p + 2) << 16;
                    p += 4;
                }
                // The library adds the two in 32 bits.
                extra &= 0xFFFFFFFF;
                const qint64 bytes = count * ((flags & 1) ? 2 : 1);
                if (bytes > Length - p) {
                    // Split: the rest comes in the next CONTINUE, whole (the library reads no third record).
                    const qint64 held = Length - p;
                    FSplitLeft = count - ((flags & 1) ? held / 2 : held);
                    FSkip = extra;
                    return {};
                }
                if (count == 0) {
                    FGivenUp = true; // the library refuses the file here, reading no further
                    return {};
                }
                p += bytes + extra;
                if (p > Length) FNextSkip = p - Length;
            }
            return {};
        }

    private:
        // The most strings the library takes; it refuses more, as if out of memory.
        static constexpr qint64 MaxStrings = 1024 * 1024;
        static String Unheld() { return QStringLiteral("a shared string claims more characters than its records hold"); }
        bool FStarted = false;
        bool FGivenUp = false;
        qint64 FCount = 0;
        qint64 FIndex = 0;
        qint64 FSplitLeft = 0; // characters a split string still lacks
        qint64 FSkip = 0;      // its extra data, skipped after it
        qint64 FNextSkip = 0;  // extra data of the last string that runs into the next record
    };

    // NUMBER, RK and MULRK cells whose value the library would decode to a NaN or an infinity. No
    // spreadsheet writes such a number: past MaxInvalidNumbers of them the file is refused.
    static constexpr qint64 MaxInvalidNumbers = 65536;
    void NoteInvalidNumbers(quint32 Type, const char* Body, qint64 Length, int Sheet)
    {
        const auto note = [&](int Row, int Col) {
            FInvalid[Sheet].insert({Row, Col});
            if (++FInvalidCount > MaxInvalidNumbers) Fail("it holds more than 65536 numbers that are none");
        };
        const auto u16 = [&](qint64 At) { return int(quint8(Body[At])) | int(quint8(Body[At + 1])) << 8; };
        const auto rkInvalid = [&](qint64 At) {
            const quint32 rk = quint32(u16(At)) | quint32(u16(At + 2)) << 16;
            if (rk & 2) return false; // an integer
            const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
            double v = 0;
            std::memcpy(&v, &bits, sizeof v);
            return !std::isfinite(v);
        };
        if (Type == 0x0203 && Length >= 14) {
            double v = 0;
            std::memcpy(&v, Body + 6, sizeof v);
            if (!std::isfinite(v)) note(u16(0) + 1, u16(2) + 1);
        } else if (Type == 0x027E && Length >= 10) {
            if (rkInvalid(6)) note(u16(0) + 1, u16(2) + 1);
        } else if (Type == 0x00BD && Length >= 6) {
            int col = u16(2);
            for (qint64 off = 4; off + 6 < Length; off += 6, ++col)
                if (rkInvalid(off + 2)) note(u16(0) + 1, col + 1);
        }
    }

    const QByteArray& B;
    qint64 FSectorSize = 512;
    qint64 FSectors = 0;
    quint32 FPerSector = 128;
    quint32 FDirStart = 0;
    quint32 FCutoff = 0;
    std::vector<quint32> FFat;
    std::optional<TEntry> FRoot;
    std::optional<TEntry> FBook;
    TInvalidNumbers FInvalid;
    qint64 FInvalidCount = 0;
    TSharedStrings FShared;
};

// The child's default limits (ZvChildReader.h): 1 GB of memory, 30 s of CPU, 60 s in all, 256 MB of answer.
const TChildLimits LegacyReaderLimits{};
// What the child's answer holds at most (TLegacyAnswer), kept by the child and
// checked again by the parent.
constexpr std::uint32_t MaxLegacySheets = TLegacyAnswer::MaxSheets;
constexpr std::uint32_t MaxLegacyNameBytes = TLegacyAnswer::MaxNameBytes;
constexpr std::uint32_t MaxLegacyTextBytes = TLegacyAnswer::MaxTextBytes;
// The answer's mark for "no such sheet".
constexpr std::uint32_t NoSheet = 0xFFFFFFFF;

[[noreturn]] void TooManyCells()
{
    throw Exception(QStringLiteral("the sheet holds more than %1 cells with a value, more than a grid loads").arg(MaxAnswerCells));
}

// FreeXL gives dates as ISO texts; the grid shows them as the platform writes dates.
String LegacyDateText(const String& Iso, unsigned char Type)
{
    if (Type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(Iso, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? DateText(t.msecsSinceStartOfDay() / 86400000.0) : Iso;
    }
    return IsoDateText(Type == FREEXL_CELL_DATE ? Iso + QStringLiteral("T00:00:00") : String(Iso).replace(u' ', u'T'),
                       Qt::ISODate);
}

// What a child run reads: the names only, or the names and the cells of one sheet.
struct TLegacyRequest {
    bool Cells = false;
    bool ByName = false; // else the sheet the workbook opens on (the first)
    String Name;         // with ByName: the last sheet of that name
    int Index = -1;      // a sheet by its index, when 0 or more
};

// Runs in the child: the sheet names; with cells, the chosen sheet's index
// (NoSheet when there is none) and its cells (row, column, text; a row of 0
// ends them).
QByteArray ReadLegacyInChild(const std::string& Path, const TLegacyRequest& Request)
{
    const void* handle = nullptr;
    errno = 0;
    const int ret = freexl_open(Path.c_str(), &handle);
    // The library ends some failures with no workbook and no error code: that is no workbook all the same.
    if (ret == FREEXL_INSUFFICIENT_MEMORY || (!handle && errno == ENOMEM)) throw std::bad_alloc();
    if (ret != FREEXL_OK) throw Exception(QStringLiteral("FreeXL cannot read it (code %1)").arg(ret));
    if (!handle) throw Exception(QStringLiteral("FreeXL cannot read it: it finds no sound workbook there"));
    TChildAnswerWriter out;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
    if (count == 0) throw Exception(QStringLiteral("FreeXL cannot read it: it finds no sheet in the workbook"));
    count = std::min(count, MaxLegacySheets);
    out.Number(count);
    std::vector<String> names;
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
        String text = name ? Utf8(name) : String();
        if (text.toUtf8().size() > qsizetype(MaxLegacyNameBytes)) IncorrectXLS();
        out.Text(text);
        names.push_back(std::move(text));
    }
    if (!Request.Cells) return out.Bytes();
    int sheet = Request.Index;
    if (Request.ByName) {
        for (int i = 0; i < int(names.size()); ++i)
            if (names[size_t(i)] == Request.Name) sheet = i; // the last of equal names, as the sheets are walked
    } else if (sheet < 0 && !names.empty()) {
        sheet = 0;
    }
    if (sheet < 0 || sheet >= int(names.size())) {
        out.Number(NoSheet);
        return out.Bytes();
    }
    out.Number(std::uint32_t(sheet));
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(sheet)) != FREEXL_OK) IncorrectXLS();
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) IncorrectXLS();
    if (rows > unsigned(MaxLegacyRows) || cols > MaxLegacyCols) IncorrectXLS();
    std::size_t cells = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) IncorrectXLS();
            String text;
            switch (cell.type) {
            case FREEXL_CELL_INT: text = IntToStr(cell.value.int_value); break;
            case FREEXL_CELL_DOUBLE: text = FloatToStr(cell.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT: text = Utf8(cell.value.text_value); break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: text = LegacyDateText(Utf8(cell.value.text_value), cell.type); break;
            default: continue;
            }
            const QByteArray utf8 = text.toUtf8();
            if (utf8.size() > qsizetype(MaxLegacyTextBytes)) IncorrectXLS();
            if (++cells > MaxAnswerCells) TooManyCells();
            out.Number(r + 1);
            out.Number(c + 1u);
            out.Text(text);
        }
    }
    out.Number(0);
    freexl_close(handle);
    return out.Bytes();
}

TLegacyChildWork& ChildWork()
{
    static TLegacyChildWork work;
    return work;
}

class TXlsReader : public TWorkbookReader {
public:
    TXlsReader(const String& FileName, TInvalidNumbers InvalidNumbers)
        : FFileName(FileName), FPath(QFile::encodeName(FileName).toStdString()), FInvalid(std::move(InvalidNumbers))
    {
    }

    // Read by the child on first use: a load that reads names and cells asks it once.
    std::vector<String> SheetNames() const override
    {
        if (!FNamesRead) {
            FNames = Answer({}).Names;
            FNamesRead = true;
        }
        return FNames;
    }
    // FreeXL does not tell which sheet was open last; the first stands for it.
    int ActiveSheet() const override { return 0; }

    TSheetData ReadSheet(int Index) const override
    {
        if (Index < 0) IncorrectXLS();
        TLegacyRequest request;
        request.Cells = true;
        request.Index = Index;
        int index = -1;
        TSheetData data = Read(request, index);
        if (index != Index) IncorrectXLS();
        return data;
    }

    TSheetData ReadChosenSheet(const String* SheetName, int& Index) const override
    {
        TLegacyRequest request;
        request.Cells = true;
        request.ByName = SheetName != nullptr;
        if (SheetName) request.Name = *SheetName;
        return Read(request, Index);
    }

private:
    // One child run for the names and the cells.
    TSheetData Read(const TLegacyRequest& Request, int& Index) const
    {
        TLegacyAnswer answer = Answer(Request);
        FNames = std::move(answer.Names);
        FNamesRead = true;
        Index = answer.Sheet;
        // A number that is none reads as an error value, never as the date or text the library makes of it.
        if (const auto it = FInvalid.find(Index); it != FInvalid.end())
            for (const auto& cell : it->second)
                if (answer.Data.Cells.erase(cell) > 0) answer.Data.Errors.insert(cell);
        return std::move(answer.Data);
    }

    // The child's answer read back; whatever fails on the way, the child or its answer, names the file.
    TLegacyAnswer Answer(const TLegacyRequest& Request) const
    {
        const std::string path = FPath;
        const TLegacyChildWork standIn = ChildWork();
        const auto work = [&] { return standIn ? standIn(FFileName, Request.Cells) : ReadLegacyInChild(path, Request); };
        try {
            TLegacyAnswer answer = ReadLegacyAnswer(RunInChild(LegacyReaderLimits, work), Request.Cells);
            // The library can open a workbook whose sheets it cannot find: that is no workbook it can read.
            if (answer.Names.empty()) throw Exception(QStringLiteral("FreeXL cannot read it: it finds no sheet in the workbook"));
            return answer;
        } catch (const Exception& e) {
            if (e.Message() == QLatin1String("Incorrect XLS file")) throw;
            throw EZvGridError(QStringLiteral("Cannot open workbook \"%1\": %2").arg(FFileName, e.Message()));
        }
    }

    String FFileName;
    std::string FPath;
    TInvalidNumbers FInvalid;
    mutable bool FNamesRead = false;
    mutable std::vector<String> FNames;
};

} // namespace

namespace OfficePrivate {

std::unique_ptr<TWorkbookReader> OpenLegacyWorkbook(const String& FileName, const QByteArray& Bytes)
{
    TCompoundCheck check(Bytes);
    const String problem = check.Problem();
    if (!problem.isEmpty()) throw Exception(QStringLiteral("it is no sound legacy workbook: ") + problem);
    return std::make_unique<TXlsReader>(FileName, check.InvalidNumbers());
}

} // namespace OfficePrivate

TLegacyChildWork SetLegacyChildWork(TLegacyChildWork Work)
{
    TLegacyChildWork was = std::move(ChildWork());
    ChildWork() = std::move(Work);
    return was;
}

TLegacyAnswer ReadLegacyAnswer(const QByteArray& Answer, bool WithCells)
{
    const auto damaged = [] { throw Exception(QStringLiteral("the reader's answer is damaged")); };
    TChildAnswerReader in(Answer);
    TLegacyAnswer out;
    const std::uint32_t count = in.Number(MaxLegacySheets);
    for (std::uint32_t i = 0; i < count; ++i) out.Names.push_back(in.Text(MaxLegacyNameBytes));
    if (WithCells) {
        const std::uint32_t sheet = in.Number();
        if (sheet != NoSheet) {
            if (sheet >= count) damaged();
            out.Sheet = int(sheet);
            std::pair<std::uint32_t, std::uint32_t> last{0, 0};
            for (;;) {
                const std::uint32_t row = in.Number(MaxLegacyRows);
                if (row == 0) break;
                const std::uint32_t col = in.Number(MaxLegacyCols);
                if (col < 1 || std::pair(row, col) <= last) damaged(); // each cell once, in order
                last = {row, col};
                if (out.Data.Cells.size() >= MaxAnswerCells) TooManyCells();
                if ((out.Data.Cells.size() & 0xFFFF) == 0xFFFF)
                    if (TZvLongWork* work = TZvLongWork::Current()) work->Step();
                String text = in.Text(MaxLegacyTextBytes);
                out.Data.Extend(int(row), int(col));
                out.Data.Cells.emplace_hint(out.Data.Cells.end(), std::pair(int(row), int(col)), std::move(text));
            }
        }
    }
    if (!in.AtEnd()) damaged();
    return out;
}

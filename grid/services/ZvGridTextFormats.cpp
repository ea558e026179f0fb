// What the grid's text formats share: their settings (the grid's members that front them), encodings, line
// splitting, the bounds of their readers, progress, column measuring and the load guard.

#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/ZvLongWork.h"
#include "platform/ControlHold.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridUtil.h"
#include "platform/SysUtils.h"

#include "grid/ZvBaseGrid.h"
#include "platform/Files.h"
#include "platform/Grids.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Holds the text-format service that each grid makes on first use, and everything its readers and
// writers share. The grid's property pairs front the service's Settings. TSavedColumns maps a
// file's column indexes to the grid's, either by shown index or by stored index with hidden
// columns included. Whole-file encoders, a chunked decoder and the bounded readers turn bytes into
// text, and each reader refuses input past its bound by throwing EZvGridError before the grid
// changes. Progress reports, column measuring and the load guard that every loader takes first
// complete the service.
TZvGridTextFormats& TZvStringGrid::TextFormatsService() const { return MadeOnFirstUse(d->FTextFormatsService, this); }
void TServiceEnd::operator()(TZvGridTextFormats* Service) const { delete Service; }

int TZvStringGrid::MaxColumnTextLength(int ACol) const { return TextFormatsService().MaxColumnTextLength(ACol); }

// Each getter and setter here reaches the service's Settings, so the first use of any setting also
// makes the service.
bool TZvGridProperties::OemConvert() const { return Grid().TextFormatsService().Settings().OemConvert; }
void TZvGridProperties::SetOemConvert(bool Value) { Grid().TextFormatsService().Settings().OemConvert = Value; }
QChar TZvGridProperties::Delimiter() const { return Grid().TextFormatsService().Settings().Delimiter; }
void TZvGridProperties::SetDelimiter(QChar Value) { Grid().TextFormatsService().Settings().Delimiter = Value; }
bool TZvGridProperties::QuoteEmptyCells() const { return Grid().TextFormatsService().Settings().QuoteEmptyCells; }
void TZvGridProperties::SetQuoteEmptyCells(bool Value)
{
    Grid().TextFormatsService().Settings().QuoteEmptyCells = Value;
}
bool TZvGridProperties::AlwaysQuotes() const { return Grid().TextFormatsService().Settings().AlwaysQuotes; }
void TZvGridProperties::SetAlwaysQuotes(bool Value) { Grid().TextFormatsService().Settings().AlwaysQuotes = Value; }
bool TZvGridProperties::JavaCSV() const { return Grid().TextFormatsService().Settings().JavaCSV; }
void TZvGridProperties::SetJavaCSV(bool Value) { Grid().TextFormatsService().Settings().JavaCSV = Value; }
bool TZvGridProperties::LoadFirstRow() const { return Grid().TextFormatsService().Settings().LoadFirstRow; }
void TZvGridProperties::SetLoadFirstRow(bool Value) { Grid().TextFormatsService().Settings().LoadFirstRow = Value; }
bool TZvGridProperties::SaveFixedCells() const { return Grid().TextFormatsService().Settings().SaveFixedCells; }
void TZvGridProperties::SetSaveFixedCells(bool Value) { Grid().TextFormatsService().Settings().SaveFixedCells = Value; }
bool TZvGridProperties::SaveFixedRows() const { return Grid().TextFormatsService().Settings().SaveFixedRows; }
void TZvGridProperties::SetSaveFixedRows(bool Value) { Grid().TextFormatsService().Settings().SaveFixedRows = Value; }
bool TZvGridProperties::SaveFixedCols() const { return Grid().TextFormatsService().Settings().SaveFixedCols; }
void TZvGridProperties::SetSaveFixedCols(bool Value) { Grid().TextFormatsService().Settings().SaveFixedCols = Value; }
bool TZvGridProperties::SaveHiddenCells() const { return Grid().TextFormatsService().Settings().SaveHiddenCells; }
void TZvGridProperties::SetSaveHiddenCells(bool Value)
{
    Grid().TextFormatsService().Settings().SaveHiddenCells = Value;
}
bool TZvGridProperties::SaveVirtCells() const { return Grid().TextFormatsService().Settings().SaveVirtCells; }
void TZvGridProperties::SetSaveVirtCells(bool Value) { Grid().TextFormatsService().Settings().SaveVirtCells = Value; }
bool TZvGridProperties::SaveWithHTML() const { return Grid().TextFormatsService().Settings().SaveWithHTML; }
void TZvGridProperties::SetSaveWithHTML(bool Value) { Grid().TextFormatsService().Settings().SaveWithHTML = Value; }
bool TZvGridProperties::SaveWithRTF() const { return Grid().TextFormatsService().Settings().SaveWithRTF; }
void TZvGridProperties::SetSaveWithRTF(bool Value) { Grid().TextFormatsService().Settings().SaveWithRTF = Value; }

// ---- The saved columns ----------------------------------------------------------------------------------------

TSavedColumns::TSavedColumns(TZvStringGrid& Grid) : TSavedColumns(Grid, Grid.SaveHiddenCells()) {}

// With Stored, indexes count every stored column, hidden ones included, so the last saved index
// moves right by the hidden count: with SaveEndCol 9 and 3 hidden columns, indexes run to 12.
TSavedColumns::TSavedColumns(TZvStringGrid& Grid, bool Stored)
    : FGrid(Grid), FStored(Stored), FHidden(Stored ? Grid.NumHiddenColumns() : 0),
      FFirst(Grid.SaveStartCol()), FLast(Grid.SaveEndCol() + FHidden)
{
}

// The stored column count: shown columns plus, only when Stored, the hidden ones.
int TSavedColumns::All() const { return FGrid.ColCount() + FHidden; }

// Stored indexes are already the grid's real ones; shown indexes go through RealColIndex.
int TSavedColumns::Real(int C) const { return FStored ? C : FGrid.RealColIndex(C); }

int TSavedColumns::Width(int C) const
{
    // A hidden stored column has no shown index, so its width comes from the all-columns width
    // list.
    if (FStored && FGrid.IsHiddenColumn(C)) return FGrid.GetAllColWidths(C);
    return FGrid.ColWidths(FStored ? FGrid.DisplColIndex(C) : C);
}

void TSavedColumns::SetWidth(int C, int Width) const
{
    if (FStored && FGrid.IsHiddenColumn(C)) {
        FGrid.SetAllColWidths(C, Width);
        return;
    }
    const int shown = FStored ? FGrid.DisplColIndex(C) : C;
    // A shown index outside the grid is skipped, so a width line past ColCount changes nothing.
    if (shown >= 0 && shown < FGrid.ColCount()) FGrid.SetColWidths(shown, Width);
}

// The shown column count for a file count that includes hidden columns, never below 1: 10 saved
// with 3 hidden gives 7, and 2 saved with 3 hidden gives 1.
int TSavedColumns::ShownFor(int Count) const { return std::max(1, Count - FHidden); }

// ---- Encodings and lines ------------------------------------------------------------------------------------

QByteArray EncodeTextFile(const String& Text, TTextFileEncoding Encoding)
{
    switch (Encoding) {
    case TTextFileEncoding::Windows1252: return EncodeWindows1252(Text);
    case TTextFileEncoding::Oem850: return EncodeOem850(Text);
    // Each unit above 127, surrogates included, becomes one '?', so the byte count equals the unit
    // count.
    case TTextFileEncoding::Ascii7: {
        QByteArray bytes;
        bytes.reserve(Text.size());
        for (QChar ch : Text) bytes.append(ch.unicode() > 127 ? '?' : char(ch.unicode()));
        return bytes;
    }
    case TTextFileEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + Text.toUtf8();
    // Byte-order mark FF FE, then each UTF-16 unit low byte first; the buffer is sized once and
    // every byte after it is written.
    case TTextFileEncoding::Utf16LEBom: {
        QByteArray bytes(2 + Text.size() * 2, Qt::Uninitialized);
        bytes[0] = char(0xFF);
        bytes[1] = char(0xFE);
        for (qsizetype i = 0; i < Text.size(); ++i) {
            const char16_t unit = Text[i].unicode();
            bytes[2 + 2 * i] = char(unit & 0xFF);
            bytes[3 + 2 * i] = char(unit >> 8);
        }
        return bytes;
    }
    }
    // An encoding value outside the enum produces no bytes.
    return {};
}

namespace {

// The index of the first unit the encoding cannot hold, or -1 when it holds them all; the Unicode
// encodings hold every text, so they never refuse.
qsizetype FirstCharOutside(TTextFileEncoding Encoding, const String& Text)
{
    switch (Encoding) {
    case TTextFileEncoding::Windows1252: return FirstCharOutsideWindows1252(Text);
    case TTextFileEncoding::Oem850: return FirstCharOutsideOem850(Text);
    case TTextFileEncoding::Ascii7: {
        const auto past = std::find_if(Text.begin(), Text.end(), [](QChar ch) { return ch.unicode() > 127; });
        return past == Text.end() ? -1 : past - Text.begin();
    }
    case TTextFileEncoding::Utf8Bom:
    case TTextFileEncoding::Utf16LEBom: return -1;
    }
    return -1;
}

}   // namespace

// Records text outside the cell grid with column -1, which RefuseIfAny words as the text around
// the table.
void TUnstorableCells::NoteOutsideCells(const String& Text)
{
    if (FFound) return;
    Note(Text, -1, -1);
}

void TUnstorableCells::Note(const String& Text, int Col, int Row)
{
    // Only the first unstorable character is kept; later notes cost one flag test.
    if (FFound) return;
    const qsizetype at = FirstCharOutside(FEncoding, Text);
    if (at < 0) return;
    FFound = true;
    FCol = Col;
    FRow = Row;
    // A surrogate pair is quoted whole, so the message shows the character rather than half of it.
    const bool pair = Text[at].isHighSurrogate() && at + 1 < Text.size() && Text[at + 1].isLowSurrogate();
    FChar = QStringLiteral("\"%1\" (%2)").arg(Text.mid(at, pair ? 2 : 1), CharCodeName(Text, at));
}

void TUnstorableCells::RefuseIfAny(const String& FileName) const
{
    if (!FFound) return;
    // The Unicode encodings never set FFound, so only the three code pages need wording.
    const String page = FEncoding == TTextFileEncoding::Oem850   ? QStringLiteral("the OEM code page 850")
                        : FEncoding == TTextFileEncoding::Ascii7 ? QStringLiteral("7-bit ASCII")
                                                                 : QStringLiteral("the Windows-1252 code page");
    const String where = FCol < 0 ? QStringLiteral("the text around the table")
                                  : QStringLiteral("the cell at column %1, row %2").arg(FCol).arg(FRow);
    throw EZvGridError(QStringLiteral("Cannot save %1: %2 holds %3, which %4 cannot "
                                      "store. Save the file as Unicode, or change the text; the file is unchanged.")
                           .arg(FileName, where, FChar, page));
}

String DecodeTextFile(const QByteArray& Bytes, bool Oem)
{
    // A byte-order mark outranks Oem: a marked file is decoded by its mark even when OEM is asked
    // for.
    if (Oem && !HasByteOrderMark(Bytes)) return DecodeOem850(Bytes);
    return DecodeText(Bytes);
}

TTextFileChunks::TTextFileChunks(QIODevice& Device, bool Oem, qint64 MaxBytes, const String& Source)
    : FDevice(Device), FStart(Device.pos()), FMaxBytes(MaxBytes), FSource(Source)
{
    // peek leaves the device where it was; the mark chooses the kind, and Oem applies only when
    // there is no mark.
    const TByteOrderMark mark = ByteOrderMarkOf(Device.peek(3));
    FMarkBytes = ByteOrderMarkLength(mark);
    if (mark == TByteOrderMark::Utf8) FKind = TKind::Utf8;
    else if (mark == TByteOrderMark::Utf16LE) FKind = TKind::Utf16LE;
    else if (mark == TByteOrderMark::Utf16BE) FKind = TKind::Utf16BE;
    else if (Oem) FKind = TKind::Oem850;
    Rewind();
}

void TTextFileChunks::Rewind()
{
    FDevice.seek(FStart);
    // The mark is skipped on each rewind and counted against FMaxBytes, as the bytes after it are.
    FRead = FDevice.read(FMarkBytes).size();
    FCarry.clear();
    FEnd = false;
    FSwitched = false;
}

bool TTextFileChunks::ReadInto(String& Text)
{
    if (FEnd) return false;
    // A PieceBytes of zero or less still reads one byte at a time, so the loop always advances.
    FPiece.resize(qsizetype(std::max<qint64>(PieceBytes, 1)));
    const qint64 got = std::max<qint64>(FDevice.read(FPiece.data(), FPiece.size()), 0);
    FPiece.resize(qsizetype(got));
    FRead += got;
    // The count covers every byte taken from the device, so an endless device is refused once it
    // passes FMaxBytes.
    if (FRead > FMaxBytes) RefuseTooLarge(FSource, FMaxBytes);
    const bool last = got == 0;
    QByteArray bytes = FCarry.isEmpty() ? FPiece : FCarry + FPiece;
    FCarry.clear();
    if (last) FEnd = true;
    // After the last read with nothing carried, false ends the caller's loop; an empty middle
    // piece returns true and reads on.
    if (bytes.isEmpty()) return !last;
    // A character is never cut: UTF-8 pieces end after a plain ASCII byte, which no longer sequence holds, so
    // that each decodes (and is checked) alone exactly as within the whole; UTF-16 ones after a whole unit.
    const auto keepTail = [&](qsizetype cut) {
        FCarry = bytes.mid(cut);
        bytes.truncate(cut);
    };
    switch (FKind) {
    case TKind::Utf8IfValid:
    case TKind::Utf8: {
        if (!last) {
            qsizetype cut = bytes.size();
            while (cut > 0 && static_cast<unsigned char>(bytes[cut - 1]) >= 0x80) --cut;
            keepTail(cut);
        }
        // Invalid UTF-8 switches this piece, its carry and every later piece to Windows-1252;
        // FSwitched marks that the pieces before it were already appended as UTF-8.
        if (FKind == TKind::Utf8IfValid && !IsValidUtf8(bytes)) {
            FKind = TKind::Windows1252;
            FSwitched = true;
            bytes += FCarry;
            FCarry.clear();
            Text += DecodeWindows1252(bytes);
            break;
        }
        Text += QString::fromUtf8(bytes);
        break;
    }
    case TKind::Windows1252: Text += DecodeWindows1252(bytes); break;
    case TKind::Oem850: Text += DecodeOem850(bytes); break;
    case TKind::Utf16LE:
    case TKind::Utf16BE: {
        // An odd byte waits for its partner; on the last piece it is dropped, since units counts
        // only whole pairs.
        if (bytes.size() % 2 && !last) keepTail(bytes.size() - 1);
        const qsizetype units = bytes.size() / 2, at = Text.size();
        const bool big = FKind == TKind::Utf16BE;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
        Text.resize(at + units);
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned hi = big ? p[2 * i] : p[2 * i + 1], lo = big ? p[2 * i + 1] : p[2 * i];
            Text[at + i] = QChar(char16_t((hi << 8) | lo));
        }
        break;
    }
    }
    return true;
}

std::vector<String> SplitTextLines(const String& Text)
{
    std::vector<String> lines;
    ForEachTextLine(Text, [&](QStringView line) {
        lines.push_back(line.toString());
        return true;
    });
    return lines;
}

String JoinTextLines(const std::vector<String>& Lines)
{
    qsizetype size = 0;
    for (const String& line : Lines) size += line.size() + 2;
    String text;
    text.reserve(size);
    for (const String& line : Lines) {
        text += line;
        // Every line, the last one included, ends with CR LF, and the reserve above already counts
        // those two units per line.
        text += QStringLiteral("\r\n");
    }
    return text;
}

// ---- Bounds of the readers ----------------------------------------------------------------------------------

void RefuseLoad(const String& Source, const String& Why)
{
    throw EZvGridError(QStringLiteral("Cannot load ") + Source + QStringLiteral(": ") + Why);
}

void RefuseTooLarge(const String& Source, qint64 MaxBytes)
{
    // The bound is stated in whole megabytes: 512 << 20 bytes reads as 512 MB.
    RefuseLoad(Source, QStringLiteral("it is larger than %1 MB").arg(MaxBytes >> 20));
}

QByteArray ReadBoundedFile(const String& FileName, qint64 MaxBytes)
{
    // Only a regular file, never more than the bound whatever it claims; the platform words the other refusals.
    TBoundedFile read = ReadRegularFile(FileName, MaxBytes);
    if (read.Result == TBoundedRead::Too_Large) RefuseTooLarge(FileName, MaxBytes);
    // Results other than read or too large go to the platform reader, which raises its own worded
    // refusal.
    if (read.Result != TBoundedRead::Read) return ReadFileOrRaise(FileName, MaxBytes);
    return std::move(read.Bytes);
}

QByteArray ReadBoundedStream(QIODevice& Stream, qint64 MaxBytes, const String& Source)
{
    // In pieces, so that an endless source is refused after MaxBytes instead of read to exhaustion.
    constexpr qint64 Piece = qint64(1) << 20;
    QByteArray bytes;
    // A sequential device reports no dependable size, so only a seekable one is refused early and
    // reserved for.
    const qint64 known = Stream.isSequential() ? 0 : Stream.size() - Stream.pos();
    if (known > MaxBytes) RefuseTooLarge(Source, MaxBytes);
    if (known > 0) bytes.reserve(known);
    for (;;) {
        const qsizetype at = bytes.size();
        // Reading toward MaxBytes + 1 lets a source one byte too long show itself: with a bound of
        // 10, the first want is 11, and getting 11 refuses.
        const qint64 want = std::min(Piece, MaxBytes + 1 - at);
        bytes.resize(at + want);
        const qint64 got = Stream.read(bytes.data() + at, want);
        bytes.resize(at + std::max<qint64>(got, 0));
        if (bytes.size() > MaxBytes) RefuseTooLarge(Source, MaxBytes);
        // A failed read (-1) counts as nothing taken and ends the loop like the end of the stream.
        if (got <= 0) break;
    }
    return bytes;
}

String StreamSourceName(const QIODevice& Stream)
{
    // The name used in messages: the object name if set, else the file name, else a generic
    // wording.
    if (!Stream.objectName().isEmpty()) return Stream.objectName();
    const auto* file = qobject_cast<const QFileDevice*>(&Stream);
    return file && !file->fileName().isEmpty() ? file->fileName() : QStringLiteral("the stream");
}

void CheckGridReach(const String& Source, qint64 Cols, qint64 Rows)
{
    // The counts are 64-bit, so a file's column or row count larger than an int is refused here
    // instead of wrapping.
    if (Cols > TGridCellStore::MaxCols)
        RefuseLoad(Source, QStringLiteral("it would need %1 columns, and a grid holds at most %2")
                                    .arg(Cols).arg(TGridCellStore::MaxCols));
    if (Rows > TGridCellStore::MaxRows)
        RefuseLoad(Source, QStringLiteral("it would need %1 rows, and a grid holds at most %2")
                                    .arg(Rows).arg(TGridCellStore::MaxRows));
}

// ---- Progress, measuring, the load guard --------------------------------------------------------------------

bool TZvGridTextFormats::WantsProgress() const { return bool(FGrid->OnFileProgress); }

void TZvGridTextFormats::ReportProgress(double Percent)
{
    if (!FGrid->OnFileProgress) return;
    const int value = int(std::nearbyint(Percent));
    // Only a change of the rounded percent reaches the handler, so a loop of a million rows calls
    // it at most once per distinct value.
    if (value == FLastProgress) return;
    FLastProgress = value;
    FGrid->OnFileProgress(FGrid, short(value));
}

int TZvGridTextFormats::MaxColumnTextLength(int ACol) const
{
    const bool multi = FGrid->Multilinecells();
    qsizetype longest = 0;
    for (int r = 0; r < FGrid->RowCount(); ++r) {
        String text = FGrid->CellTextToSave(ACol, r);
        // The body runs once even for an empty cell; each turn measures the line FirstLineOf
        // gives, and the loop ends only when text is empty, so the longest line of every cell
        // counts.
        do {
            longest = std::max(longest, FirstLineOf(text, multi).size());
        } while (!text.isEmpty());
    }
    return int(longest);
}

TZvGridTextFormats::TLoadGuard::TLoadGuard(TZvGridTextFormats& Owner)
{
    // A load refuses to start while a read of this grid is in progress.
    CheckNoReadHolds(Owner.FGrid);
    // A reader replaces cells and rows: an edit still open ends on its own cell first.
    Owner.FGrid->PassChangeDoor();
    // The edit ends before the hold is taken, so the ending edit writes to its own cell ahead of
    // any replaced rows.
    FHold = std::make_unique<TControlHold>(Owner.FGrid);
    FUndoCells.emplace(*Owner.FGrid);
}

TZvGridTextFormats::TLoadGuard::~TLoadGuard()
{
    // A grid a program handler deleted has no undo list left to mend.
    if (FUndoCells && !GridAlive()) FUndoCells->Forget();
}

bool TZvGridTextFormats::TLoadGuard::GridAlive() const { return FHold->Alive(); }

#pragma once
// What the grid's text formats share (delimited and fixed-width text, the
// grid text file and stream, the text table): their settings (the delimiter,
// the quoting rules, whether the first row is loaded, whether 8-bit files are
// in the OEM page), the encodings files are read and written in, the progress
// a reader or writer reports, and the guard that keeps a load from being
// started again while one runs.

#include "grid/services/ZvGridExportSettings.h"
#include "grid/services/ZvGridService.h"
#include "grid/ZvGridUndo.h"
#include "platform/SysUtils.h"
#include "platform/TextCodec.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class TControlHold;
class TIntList;
class TZvStringGrid;

// How a text file is written: the 8-bit pages without a byte-order mark, the
// Unicode forms with one. Ascii7 is the HTML page's plain form: bytes 0-127.
enum class TTextFileEncoding { Windows1252, Oem850, Ascii7, Utf8Bom, Utf16LEBom };

QByteArray EncodeTextFile(const String& Text, TTextFileEncoding Encoding);
// A writer in an 8-bit page never turns a character the page lacks into "?": it notes the first cell that holds
// one while it builds the file and, once its export is through and before the file is touched, refuses the save
// with EZvGridError naming that cell, the character and what the user can do. The Unicode forms hold every
// character, so notes made for them find nothing.
class TUnstorableCells {
public:
    explicit TUnstorableCells(TTextFileEncoding Encoding) : FEncoding(Encoding) {}
    void Note(const String& Text, int Col, int Row);
    // A text outside every cell (a header file, a tag around the table): the refusal names no cell.
    void NoteOutsideCells(const String& Text);
    void RefuseIfAny(const String& FileName) const;

private:
    TTextFileEncoding FEncoding;
    bool FFound = false;
    int FCol = 0;
    int FRow = 0;
    String FChar;
};
// A byte-order mark chooses the encoding; without one the OEM page when asked,
// else UTF-8 when the bytes are valid UTF-8, else Windows-1252.
String DecodeTextFile(const QByteArray& Bytes, bool Oem);
// A text file's characters a piece at a time, decoded exactly as DecodeTextFile decodes the whole: a reader of a
// large file holds a piece of it, not all its bytes and their characters besides. Without a byte-order mark the
// text is UTF-8 while every piece so far is; the first that is not turns the rest into Windows-1252, and
// Switched() tells the reader that the pieces it has are to be read again from Rewind(). The bytes are counted
// from where the device stood: past MaxBytes the source is refused as too large.
class TTextFileChunks {
public:
    TTextFileChunks(QIODevice& Device, bool Oem, qint64 MaxBytes, const String& Source);
    // Appends the next piece's characters to Text (maybe none, inside a long run of multi-byte characters);
    // false once the text is at its end.
    bool ReadInto(String& Text);
    // Back to the first character, in the encoding settled on so far.
    void Rewind();
    // The encoding changed since the last Rewind.
    bool Switched() const { return FSwitched; }

    // The bytes read at a time; tests make it tiny, to cut the text everywhere.
    inline static qint64 PieceBytes = qint64(256) << 10;

private:
    enum class TKind { Utf8IfValid, Utf8, Windows1252, Oem850, Utf16LE, Utf16BE };
    QIODevice& FDevice;
    qint64 FStart;
    qint64 FMaxBytes;
    String FSource;
    TKind FKind = TKind::Utf8IfValid;
    qint64 FMarkBytes = 0;
    qint64 FRead = 0;
    QByteArray FPiece;
    QByteArray FCarry;   // the bytes of a character the piece cut, for the next
    bool FEnd = false;
    bool FSwitched = false;
};
// The lines of a text as the string list reads them: each CR LF, CR or LF ends
// one; a break at the very end adds no empty line.
std::vector<String> SplitTextLines(const String& Text);
// The same lines as views into the text, handed one by one to Line, which
// returns false to stop: readers of large files walk them without a string
// per line, which would cost many times the bytes of a file of short lines.
template <class TLineSink>
void ForEachTextLine(QStringView Text, TLineSink&& Line)
{
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i] != u'\r' && Text[i] != u'\n') continue;
        if (!Line(Text.sliced(start, i - start))) return;
        if (Text[i] == u'\r' && i + 1 < n && Text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) Line(Text.sliced(start));
}
// Lines joined with CR LF after each.
String JoinTextLines(const std::vector<String>& Lines);

// ---- Bounds of the readers of outside bytes ----------------------------------
// Each reader of a file or stream names what it takes at most beside its entry
// point and refuses more with EZvGridError naming the source, before the grid
// changes: a few bytes that claim or unpack to a huge table must neither
// exhaust memory nor leave half a load behind. The cells any reader may place
// are bound by the grid's own limits, the cell store's MaxRows rows and
// MaxCols columns.

// "Cannot load <source>: <why>".
[[noreturn]] void RefuseLoad(const String& Source, const String& Why);
// The same for a source larger than MaxBytes.
[[noreturn]] void RefuseTooLarge(const String& Source, qint64 MaxBytes);
// The whole file; one larger than MaxBytes is refused before it is read. A
// file that cannot be opened raises the platform's open error.
QByteArray ReadBoundedFile(const String& FileName, qint64 MaxBytes);
// The rest of a stream, refused as soon as more than MaxBytes come.
QByteArray ReadBoundedStream(QIODevice& Stream, qint64 MaxBytes, const String& Source);
// How a refusal names a stream: its object name when it has one (a buffer
// that says where its bytes came from), else its file's name, else "the stream".
String StreamSourceName(const QIODevice& Stream);
// Refuses a load whose cells would reach column Cols - 1 or row Rows - 1 past
// the grid's limits.
void CheckGridReach(const String& Source, qint64 Cols, qint64 Rows);

// The columns a writer saves and a reader fills, in the order of the saved file: the shown ones in their display
// order, each read from and written to the stored column it shows (RealColIndex), or, with SaveHiddenCells, every
// stored column in store order, hidden ones included. A file saved one way and read back the same way into the
// same grid puts every cell back where it was, hidden columns or not.
class TSavedColumns {
public:
    explicit TSavedColumns(TZvStringGrid& Grid);
    // The same walk with the choice made here: Stored false for what the user sees (a copy, a drag).
    TSavedColumns(TZvStringGrid& Grid, bool Stored);
    // The saved range: SaveStartCol to SaveEndCol, widened by the hidden columns when they are saved.
    int First() const { return FFirst; }
    int Last() const { return FLast; }
    int Count() const { return FLast - FFirst + 1; }
    // Every column of the grid in saved order, fixed ones included: ColCount, or with the hidden ones AllColCount.
    int All() const;
    bool Stored() const { return FStored; }
    // The stored column of saved column C (C may lie past the range: a reader's file may be wider).
    int Real(int C) const;
    // The width of saved column C, a hidden one's the width it gets back; and setting it.
    int Width(int C) const;
    void SetWidth(int C, int Width) const;
    // The shown column count that makes Count saved columns.
    int ShownFor(int Count) const;

private:
    TZvStringGrid& FGrid;
    bool FStored;
    int FHidden;
    int FFirst;
    int FLast;
};

class TZvGridTextFormats : public TZvGridService {
public:
    using TZvGridService::TZvGridService;

    // The switches every exporter and importer reads.
    TZvExportSettings& Settings() { return FSettings; }
    const TZvExportSettings& Settings() const { return FSettings; }

    // Delimited text (ZvGridDelimitedText.cpp); MaxRows 0 or less reads every line.
    void SaveToCSV(const String& FileName, bool Unicode);
    void AppendToCSV(const String& FileName, bool Unicode);
    void LoadFromCSV(const String& FileName, int MaxRows);
    void InsertFromCSV(const String& FileName, int MaxRows);
    void LoadFromCSVStream(QIODevice* AStream, int MaxRows);
    // Fixed-width text (ZvGridFixedWidth.cpp): positions are widths to save, 1-based starts to load.
    void SaveToFixed(const String& FileName, TIntList* positions);
    void LoadFromFixed(const String& FileName, TIntList* positions, bool DoTrim, int MaxRows);
    // The grid text file and stream (ZvGridTextFile.cpp).
    void SaveToFile(const String& FileName, bool Unicode);
    void LoadFromFile(const String& FileName);
    void SaveToStream(QIODevice* Stream);
    void LoadFromStream(QIODevice* Stream);
    // The text table (ZvGridTextTable.cpp).
    void SaveToASCII(const String& FileName, bool Unicode);
    void AppendToASCII(const String& FileName, bool Unicode);

    // OnFileProgress with the percentage, only when it differs from the last
    // reported; StartProgress forgets the last one.
    void StartProgress() { FLastProgress = -1; }
    void ReportProgress(double Percent);
    bool WantsProgress() const;
    // The percentage last reported, -1 since StartProgress.
    int LastProgress() const { return FLastProgress; }

    // The length of the longest line of a column's export texts over all rows
    // (every line of a multi-line text with Multilinecells, else the first).
    int MaxColumnTextLength(int ACol) const;

    // Held while a reader that does not turn the event loop changes the grid:
    // it holds the grid as a long read does (ZvLongWork.h), so that a load of
    // any kind started meanwhile raises EZvGridError instead of running inside it.
    class TLoadGuard {
    public:
        explicit TLoadGuard(TZvGridTextFormats& Owner);
        ~TLoadGuard();
        TLoadGuard(const TLoadGuard&) = delete;
        TLoadGuard& operator=(const TLoadGuard&) = delete;
        // The held grid still exists (a program handler may delete it).
        bool GridAlive() const;

    private:
        std::unique_ptr<TControlHold> FHold;
        // Made once the open edit has ended: only the read's own changes count.
        std::optional<TZvUndoReplacedCells> FUndoCells;
    };

private:
    TZvExportSettings FSettings;
    int FLastProgress = -1;
};

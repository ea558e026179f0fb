#pragma once
// Small helpers shared by the test programs.

#include "platform/Regional.h"
#include "platform/SysUtils.h"

#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

// A fresh folder for one test, removed with it.
class TempFolder {
public:
    TempFolder();
    String Path() const { return FDir.path(); }
    String File(const String& name) const { return FDir.path() + u'/' + name; }
    // Writes raw bytes; creates the folders on the way.
    void Write(const String& name, const QByteArray& bytes) const;
    QByteArray Read(const String& name) const;

private:
    QTemporaryDir FDir;
};

// Where screenshots and other things to look at go: <build>/screenshots.
String ScreenshotFolder();

// What a picture of a window must show to count as painted, so a screenshot
// test fails on a blank, one-coloured or broken window: the window's
// background colour (a platform colour, 0xBBGGRR) over at least a tenth of
// it, and text-dark ink in `inkArea`, where the window's own texts stand.
::testing::AssertionResult LooksPainted(const QImage& image, std::uint32_t background, const QRect& inkArea);

// What can stand where a reader expects a regular file, other than one: a
// folder, a pipe (whose opening would wait for a writer), a link to a device
// that never ends, and a link to itself (which no one can open, not even root).
enum class TOddEntry { Folder, Pipe, Link_To_Dev_Zero, Link_Loop };
inline constexpr TOddEntry Odd_Entries[] = {TOddEntry::Folder, TOddEntry::Pipe, TOddEntry::Link_To_Dev_Zero,
                                            TOddEntry::Link_Loop};
const char* Odd_Entry_Name(TOddEntry kind);
// Puts one at the path (whatever stood there is removed first).
void Make_Odd_Entry(const String& path, TOddEntry kind);
// True while the path still holds that kind of entry, untouched.
bool Is_Odd_Entry(const String& path, TOddEntry kind);
// Every kind of entry a reader of a file may find at its path, for tables of readers.
enum class TFileEntry { Regular, Folder, Fifo, Link_To_Fifo, Dev_Zero, Socket, Sparse_Past_Bound, Sparse_At_Bound };
const char* File_Entry_Name(TFileEntry kind);
// Puts one at the free path: a regular or sparse file starts with Content, a sparse one is Bound + 1 or Bound
// bytes long, holes after the content.
void Make_File_Entry(const String& path, TFileEntry kind, const QByteArray& content = {}, qint64 bound = 0);

// Runs Step with the process allowed to write files of at most Bytes, as
// on a disk that fills up: longer writes come up short, without the signal.
void WithFileSizeLimit(long Bytes, const std::function<void()>& Step);

// Test failures show texts as text, not as a list of 16-bit units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Regional settings replaced for one test.
struct RegionalScope {
    explicit RegionalScope(QChar decimal, QChar thousands)
    {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = decimal;
        fs.ThousandSeparator = thousands;
        SetFormatSettings(fs);
    }
    ~RegionalScope() { ResetFormatSettingsFromSystem(); }
};

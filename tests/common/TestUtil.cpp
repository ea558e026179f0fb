/*
 * Test helpers for temporary folders, screenshots, pictures and odd file-system entries, built on
 * Qt file classes and POSIX calls. TempFolder wraps a QTemporaryDir and reads and writes raw bytes
 * under it. LooksPainted checks a picture in two passes: background coverage over the whole image,
 * then dark pixels inside a clipped ink area. The Make_ functions put folders, FIFOs, sockets,
 * symbolic links or sparse files at a path and throw std::runtime_error when the system call
 * fails, and Is_Odd_Entry checks with lstat that such an entry is still in place.
 * WithFileSizeLimit lowers RLIMIT_FSIZE for one step and puts the old limit back afterwards.
 */
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    // An invalid QTemporaryDir has no usable path, so the test stops here rather than writing
    // files relative to nothing.
    if (!FDir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

void TempFolder::Write(const String& name, const QByteArray& bytes) const
{
    const String path = File(name);
    // mkpath creates every missing folder on the way, so a name such as "bin/bank1.bin" can be
    // written into a fresh folder.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A short write counts as a failure, the same as a failed open, so a test never goes on with a
    // truncated file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("cannot write test file");
}

QByteArray TempFolder::Read(const String& name) const
{
    QFile f(File(name));
    // A missing or unreadable file reads as an empty array, which looks the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

String ScreenshotFolder()
{
    // QUILLMER_BUILD_DIR must expand to a string literal, because it is joined to "/screenshots"
    // at compile time.
    const String path = QStringLiteral(QUILLMER_BUILD_DIR "/screenshots");
    QDir().mkpath(path);
    return path;
}

::testing::AssertionResult LooksPainted(const QImage& image, std::uint32_t background, const QRect& inkArea)
{
    if (image.isNull()) return ::testing::AssertionFailure() << "no picture";
    // Converting to RGB32 lets pixel() give the same 0xAARRGGBB form whatever format the
    // screenshot came in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The platform colour keeps red in its low byte, so 0xFF8000 gives red 0x00, green 0x80 and
    // blue 0xFF.
    const QRgb wanted = qRgb(int(background & 0xFF), int((background >> 8) & 0xFF), int((background >> 16) & 0xFF));
    // The comparison masks both sides to 24 bits, so alpha never stops a pixel from matching the
    // background.
    qsizetype backgroundPixels = 0;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++backgroundPixels;
    const qsizetype all = qsizetype(rgb.width()) * rgb.height();
    // This tests for at least a tenth without dividing: a 100 by 50 picture has 5000 pixels and
    // needs at least 500 in the background colour.
    if (backgroundPixels * 10 < all)
        return ::testing::AssertionFailure() << "the background colour covers only " << backgroundPixels << " of " << all
                                             << " pixels";
    int ink = 0;
    // Clipping to the image keeps the loops in range. An ink area wholly outside the picture
    // leaves nothing to count and fails below.
    const QRect area = inkArea.intersected(rgb.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(rgb.pixel(x, y)) < 160) ++ink;
    // Ink means at least 20 pixels with a grey level under 160, so a window holding only its
    // background fails here.
    if (ink < 20) return ::testing::AssertionFailure() << "no text in the ink area (" << ink << " dark pixels)";
    return ::testing::AssertionSuccess();
}

const char* Odd_Entry_Name(TOddEntry kind)
{
    switch (kind) {
    case TOddEntry::Folder: return "a folder";
    case TOddEntry::Pipe: return "a pipe";
    case TOddEntry::Link_To_Dev_Zero: return "a link to /dev/zero";
    case TOddEntry::Link_Loop: return "a link to itself";
    }
    // Reached only for a value outside the enumerators, which the switch does not cover.
    return "?";
}

void Make_Odd_Entry(const String& path, TOddEntry kind)
{
    const QByteArray name = QFile::encodeName(path);
    // unlink cannot remove a real folder, so one is emptied and removed first. A link to a folder
    // is left to unlink, so the folder it points at is never emptied.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) QDir(path).removeRecursively();
    ::unlink(name.constData());
    // made stays -1 unless a case ran and succeeded, so an unknown kind also ends in the exception
    // below.
    int made = -1;
    switch (kind) {
    case TOddEntry::Folder: made = ::mkdir(name.constData(), 0777); break;
    case TOddEntry::Pipe: made = ::mkfifo(name.constData(), 0666); break;
    case TOddEntry::Link_To_Dev_Zero: made = ::symlink("/dev/zero", name.constData()); break;
    // The link names itself as its target, so resolving it loops and opening it fails.
    case TOddEntry::Link_Loop: made = ::symlink(name.constData(), name.constData()); break;
    }
    if (made != 0) throw std::runtime_error("cannot make " + name.toStdString());
}

const char* File_Entry_Name(TFileEntry kind)
{
    switch (kind) {
    case TFileEntry::Regular: return "a regular file";
    case TFileEntry::Folder: return "a folder";
    case TFileEntry::Fifo: return "a FIFO";
    case TFileEntry::Link_To_Fifo: return "a link to a FIFO";
    case TFileEntry::Dev_Zero: return "a link to /dev/zero";
    case TFileEntry::Socket: return "a socket";
    case TFileEntry::Sparse_Past_Bound: return "a sparse file one byte past the bound";
    case TFileEntry::Sparse_At_Bound: return "a sparse file exactly at the bound";
    }
    return "?";
}

void Make_File_Entry(const String& path, TFileEntry kind, const QByteArray& content, qint64 bound)
{
    const QByteArray name = QFile::encodeName(path);
    // Every step passes its success through made, so the first failure throws with the path, and
    // later steps of that kind do not run.
    const auto made = [&](bool ok) {
        if (!ok) throw std::runtime_error("cannot make " + name.toStdString());
    };
    const auto write = [&] {
        QFile file(path);
        made(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    };
    switch (kind) {
    case TFileEntry::Regular: write(); return;
    case TFileEntry::Folder: made(::mkdir(name.constData(), 0777) == 0); return;
    case TFileEntry::Fifo: made(::mkfifo(name.constData(), 0666) == 0); return;
    case TFileEntry::Link_To_Fifo:
        // The FIFO goes beside the path, named with ".fifo" added. Both names must be free.
        made(::mkfifo((name + ".fifo").constData(), 0666) == 0);
        made(::symlink((name + ".fifo").constData(), name.constData()) == 0);
        return;
    case TFileEntry::Dev_Zero: made(::symlink("/dev/zero", name.constData()) == 0); return;
    case TFileEntry::Socket: {
        // A bound socket leaves its entry when it is closed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        // sun_path must hold the name and its terminating zero, hence the strict "less than". The
        // zero comes from the value-initialised address.
        made(fd >= 0 && std::size_t(name.size()) < sizeof at.sun_path);
        std::memcpy(at.sun_path, name.constData(), std::size_t(name.size()));
        // The outcome is checked only after close, so a failed bind does not leave the descriptor
        // open when made throws.
        const bool bindable = ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
        ::close(fd);
        made(bindable);
        return;
    }
    case TFileEntry::Sparse_Past_Bound:
    case TFileEntry::Sparse_At_Bound:
        write();
        // truncate extends the file with a hole after the content. With bound 100 and content
        // "abc", Sparse_At_Bound is 100 bytes long and Sparse_Past_Bound is 101, both zero from
        // byte 3 on.
        made(::truncate(name.constData(), off_t(kind == TFileEntry::Sparse_At_Bound ? bound : bound + 1)) == 0);
        return;
    }
}

bool Is_Odd_Entry(const String& path, TOddEntry kind)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a link is seen as a link and not as what it points at. A
    // path that is gone counts as no match.
    if (::lstat(name.constData(), &st) != 0) return false;
    char target[256] = {};
    // readlink does not add a terminator, so its length n is used, and one byte is kept back. For
    // an entry that is not a link n is -1, and both link kinds then fail.
    const ssize_t n = S_ISLNK(st.st_mode) ? ::readlink(name.constData(), target, sizeof target - 1) : -1;
    switch (kind) {
    // The folder must also still be empty to count as untouched.
    case TOddEntry::Folder: return S_ISDIR(st.st_mode) && QDir(path).isEmpty();
    case TOddEntry::Pipe: return S_ISFIFO(st.st_mode);
    case TOddEntry::Link_To_Dev_Zero: return n > 0 && QByteArray(target, int(n)) == "/dev/zero";
    // A loop link matches only if its target is exactly its own encoded path.
    case TOddEntry::Link_Loop: return n > 0 && QByteArray(target, int(n)) == name;
    }
    return false;
}

void WithFileSizeLimit(long Bytes, const std::function<void()>& Step)
{
    rlimit saved{};
    // An ASSERT failure returns from this helper only, before anything has been changed.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ stops a write past the limit from ending the process, so the write comes up
    // short instead. The old handler is kept so it can be put back.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the saved soft limit can
    // be restored afterwards.
    small.rlim_cur = rlim_t(Bytes);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Step();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

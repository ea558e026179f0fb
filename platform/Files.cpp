/*
 * Wraps file and folder work over Qt and POSIX calls: existence tests, folder creation and
 * listing, wildcard matching, case-insensitive lookup, atomic saves, bounded reads, and path
 * pieces split on '/'. A save passes through SaveFileAtomically, which checks the target with
 * stat, writes through QSaveFile, checks the target again and only then commits. Every read passes
 * through OpenRegular, which opens without blocking and judges the open descriptor by fstat.
 * OpenRegularFile, ReadRegularFile, ReadFileBytes and ReadFileOrRaise build on OpenRegular, and
 * BoundedReadReason words their refusals. ProgramFolder returns the test override first when one
 * is set, and the override lives in a function-local static.
 */
#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

String& ProgramFolderOverride()
{
    // Empty means no override is set.
    static String path;
    return path;
}

// Every entry of a folder, in the order the file system hands them out.
template <class Visit>
void ForEachEntry(const String& folder, QDir::Filters filters, Visit visit)
{
    // An empty folder name yields no entries at all.
    if (folder.isEmpty()) return;
    // "." and ".." are always dropped, and hidden and system entries are always kept, whatever
    // filters the caller passes.
    QDirIterator it(folder, filters | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        visit(it.fileInfo());
    }
}

QChar FoldCase(QChar c) { return c.toCaseFolded(); }

bool MatchFrom(const String& name, int n, const String& mask, int m)
{
    // Iterative wildcard match with one back-tracking point per "*", which
    // keeps long names linear instead of exponential.
    int starMask = -1, starName = 0;
    // Example: name "ab.txt" against mask "*.TXT". The star is recorded, then 'a' and 'b' each
    // fail against '.', so the star swallows one more character each time. From '.' on every
    // character matches under case folding, and the result is true.
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || FoldCase(mask[m]) == FoldCase(name[n]))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            // On a mismatch after a star, the star takes one more name character and matching
            // resumes just past the star.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    // Trailing stars match nothing, so an empty name matches "" or "*" but not "?".
    return m == mask.size();
}

String SaveError(const String& path, const String& reason)
{
    // SaveFileOrRaise throws this text unchanged, so it already names the path.
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

String NotRegularReason(const String& path)
{
    // Only called once a check has found the entry unfit; QFileInfo follows links, and any entry
    // that is not a folder gets the second wording.
    if (QFileInfo(path).isDir()) return QStringLiteral("It is a folder.");
    return QStringLiteral("It is not a regular file (a pipe, a device or a socket).");
}

// A save renames a new file over what the name (after its links) points at:
// over a pipe, a device or a socket that would put a file in its place, and,
// with the rights, in the system's folders. Only a regular file, or nothing
// yet, may be replaced.
bool ReplaceableBySave(const String& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file passes. A missing name passes, and so does a
    // dangling link, since both give ENOENT; any other stat failure refuses the save.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

} // namespace

bool FileExists(const String& path)
{
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // Any existing entry that is not a folder counts, a pipe or device included. A dangling link
    // does not count, because exists() follows the link.
    return info.exists() && !info.isDir();
}

bool PathExists(const String& path)
{
    struct stat st {};
    // lstat does not follow the last link, so a dangling link still counts.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool DirectoryExists(const String& path)
{
    if (path.isEmpty()) return false;
    return QFileInfo(path).isDir();
}

bool CreateDir(const String& path, std::error_code& error)
{
    // Cleared first so that success leaves no stale error.
    error.clear();
    if (path.isEmpty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // The 0777 mode is reduced by the process umask.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) return true;
    error = std::error_code(errno, std::generic_category());
    return false;
}

bool CreateDir(const String& path)
{
    std::error_code ignored;
    return CreateDir(path, ignored);
}

bool ForceDirectories(const String& path)
{
    if (path.isEmpty()) return false;
    // True only when a folder actually stands at the path afterwards.
    return QDir().mkpath(path) && DirectoryExists(path);
}

bool DeleteFile(const String& path)
{
    // The FileExists guard means a folder is never removed here.
    if (!FileExists(path)) return false;
    return QFile::remove(path);
}

bool RenameFile(const String& oldName, const String& newName)
{
    if (oldName.isEmpty() || newName.isEmpty()) return false;
    const QFileInfo source(oldName);
    // A dangling link is still accepted as a source, since isSymLink does not follow it.
    if (!source.exists() && !source.isSymLink()) return false;
    const QFileInfo target(newName);
    // Any entry at the new name refuses the move, a dangling link included.
    if (target.exists() || target.isSymLink()) return false;
    return QDir().rename(oldName, newName);
}

std::vector<String> ListSubfolders(const String& folder)
{
    std::vector<String> names;
    ForEachEntry(folder, QDir::Dirs, [&](const QFileInfo& info) { names.push_back(info.fileName()); });
    return names;
}

bool MatchesFileMask(const String& name, const String& pattern) { return MatchFrom(name, 0, pattern, 0); }

std::vector<String> ListFiles(const String& folder, const String& pattern)
{
    std::vector<String> names;
    ForEachEntry(folder, QDir::Files, [&](const QFileInfo& info) {
        // The pattern is tested against the bare name with case folded.
        if (info.isFile() && MatchesFileMask(info.fileName(), pattern)) names.push_back(info.fileName());
    });
    return names;
}

String FindFileIgnoringCase(const String& folder, const String& name)
{
    // These names are refused so the result is always a direct child of folder.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')) return {};
    String best;
    bool exact = false;
    ForEachEntry(folder, QDir::AllEntries, [&](const QFileInfo& info) {
        if (exact) return;
        const String entry = info.fileName();
        if (entry == name) {
            best = entry;
            exact = true;
        } else if (QString::compare(entry, name, Qt::CaseInsensitive) == 0 && (best.isEmpty() || entry < best)) {
            best = entry;
        }
    });
    return best.isEmpty() ? String() : PathJoin(folder, best);
}

bool SaveFileAtomically(const String& path, const QByteArray& bytes, String* error)
{
    auto fail = [&](const String& reason) {
        if (error) *error = SaveError(path, reason);
        return false;
    };
    // Each check runs before any file is created, so a refusal leaves the disk untouched.
    if (path.isEmpty()) return fail(QStringLiteral("No file name given."));
    const QFileInfo existing(path);
    if (existing.isDir()) return fail(QStringLiteral("A folder of that name exists."));
    if (!ReplaceableBySave(path)) return fail(NotRegularReason(path));
    // The platform refuses to replace a read-only file; the write permission
    // bit plays that part here, whatever the user's rights on the folder.
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        return fail(QStringLiteral("The file is read-only."));
    // QFileInfo::path gives "." for a bare name, which is then checked against the current folder.
    if (!DirectoryExists(existing.path())) return fail(QStringLiteral("The folder does not exist."));

    // QSaveFile writes to a temporary file beside the target and renames it over the target on
    // commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    // The bytes may sit in the file's buffer until the commit, whose own
    // flush does not stop a short write from replacing the file: they are
    // flushed and checked here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const String reason = file.errorString();
        // Cancelling drops the temporary file and leaves the old file as it was.
        file.cancelWriting();
        return fail(reason);
    }
    // Once more at the last moment: the name may have been pointed elsewhere
    // while the bytes were written.
    if (!ReplaceableBySave(path)) {
        file.cancelWriting();
        return fail(NotRegularReason(path));
    }
    if (!file.commit()) return fail(file.errorString());
    // A caller that reuses the string sees no stale reason after a success.
    if (error) error->clear();
    return true;
}

bool WriteBinaryFile(const String& path, const QByteArray& bytes, String* error)
{
    return SaveFileAtomically(path, bytes, error);
}

namespace {

// An open descriptor of a regular file, or why there is none.
struct TOpenedFile {
    // The descriptor is -1 unless Result is Read; the caller then owns it and must close it.
    int Fd = -1;
    // The size fstat reported when the file was opened.
    qint64 Size = 0;
    TBoundedRead Result = TBoundedRead::Unreadable;
    String Reason;
};

TOpenedFile OpenRegular(const String& path)
{
    TOpenedFile opened;
    // Opened without waiting, and judged by what was opened rather than by
    // the name, so that a pipe put in the file's place meanwhile cannot hold
    // the reader.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // Only EISDIR counts as not regular here; any other failure, a missing file included, is
        // Unreadable with the system's text.
        opened.Result = error == EISDIR ? TBoundedRead::Not_Regular : TBoundedRead::Unreadable;
        opened.Reason = QString::fromLocal8Bit(std::strerror(error));
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // errno is saved before close, which may change it.
        const int error = errno;
        ::close(fd);
        // st starts zeroed, so a failed fstat leaves mode 0 and gives Unreadable, while a
        // successful fstat of a pipe or device gives Not_Regular.
        opened.Result = S_ISREG(st.st_mode) || st.st_mode == 0 ? TBoundedRead::Unreadable : TBoundedRead::Not_Regular;
        opened.Reason = QString::fromLocal8Bit(std::strerror(error));
        return opened;
    }
    // A regular file never blocks; the flag goes so that reads behave as the platform's.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.Fd = fd;
    opened.Size = st.st_size;
    opened.Result = TBoundedRead::Read;
    return opened;
}

} // namespace

bool OpenRegularFile(const String& path, QFile& file, String* why)
{
    const TOpenedFile opened = OpenRegular(path);
    if (opened.Result != TBoundedRead::Read) {
        if (why) *why = opened.Result == TBoundedRead::Not_Regular ? NotRegularReason(path) : opened.Reason;
        return false;
    }
    file.setFileName(path);
    // AutoCloseHandle gives the descriptor to the QFile; when the open fails, it is closed here
    // instead.
    if (!file.open(opened.Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.Fd);
        if (why) *why = file.errorString();
        return false;
    }
    return true;
}

String BoundedReadReason(const String& path, const TBoundedFile& read, qint64 maxBytes)
{
    switch (read.Result) {
    case TBoundedRead::Read: return {};
    case TBoundedRead::Not_Regular: return NotRegularReason(path);
    case TBoundedRead::Too_Large: return QStringLiteral("It is larger than %1 bytes.").arg(maxBytes);
    case TBoundedRead::Unreadable: break;
    }
    // Unreadable and any unlisted value fall through to the system's reason.
    return read.Reason;
}

bool ReadFileBytes(const String& path, QByteArray& bytes, qint64 maxBytes, String* why)
{
    // Cleared first so a refusal leaves bytes empty; why is set on success as well, to empty.
    bytes.clear();
    TBoundedFile read = ReadRegularFile(path, maxBytes);
    if (why) *why = BoundedReadReason(path, read, maxBytes);
    if (read.Result != TBoundedRead::Read) return false;
    bytes = std::move(read.Bytes);
    return true;
}

TBoundedFile ReadRegularFile(const String& path, qint64 maxBytes)
{
    TBoundedFile read;
    const TOpenedFile opened = OpenRegular(path);
    if (opened.Result != TBoundedRead::Read) {
        read.Result = opened.Result;
        // A Not_Regular reason is worded later from the name, so only the system's text for
        // Unreadable is kept.
        if (opened.Result == TBoundedRead::Unreadable) read.Reason = opened.Reason;
        return read;
    }
    const int fd = opened.Fd;
    // The guard closes the descriptor on every return below, the unreadable lambda's included.
    const auto close_fd = qScopeGuard([fd] { ::close(fd); });
    const auto unreadable = [&](int error) {
        read.Result = TBoundedRead::Unreadable;
        read.Reason = QString::fromLocal8Bit(std::strerror(error));
        return std::move(read);
    };
    // Refused before any byte is read; Size keeps the size fstat claimed.
    if (opened.Size > maxBytes) {
        read.Result = TBoundedRead::Too_Large;
        read.Size = opened.Size;
        return read;
    }
    // The file may have grown since it was measured: one byte past the bound
    // is enough to know.
    QByteArray bytes(qsizetype(std::min<qint64>(opened.Size, maxBytes) + 1), Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) break;
            // Example: maxBytes 100 and a claimed size of 40 give a buffer of 41. If the file has
            // grown, the buffer fills at 41 and is resized to min(101, 41*2+4096) = 101. Reaching
            // 101 exceeds the bound, so the loop stops and the result is Too_Large.
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, got * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        // A zero return is end of file.
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) {
        read.Result = TBoundedRead::Too_Large;
        read.Size = maxBytes + 1;
        return read;
    }
    // Trims to the bytes actually read, since the file may have shrunk since it was measured.
    bytes.resize(qsizetype(got));
    read.Result = TBoundedRead::Read;
    read.Bytes = std::move(bytes);
    return read;
}

void RaiseOpenError(const String& path, const String& why)
{
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, why));
}

QByteArray ReadFileOrRaise(const String& path, qint64 maxBytes)
{
    TBoundedFile read = ReadRegularFile(path, maxBytes);
    // RaiseOpenError never returns, so the bytes are moved out only on Read.
    if (read.Result != TBoundedRead::Read) RaiseOpenError(path, BoundedReadReason(path, read, maxBytes));
    return std::move(read.Bytes);
}

void SaveFileOrRaise(const String& path, const QByteArray& bytes)
{
    String message;   // already 'Cannot create file "<path>". <reason>'
    if (!SaveFileAtomically(path, bytes, &message)) throw EFCreateError(message);
}

String ExtractFilePath(const String& path)
{
    // "/a/b.txt" gives "/a/"; a path with no slash gives "".
    return path.left(path.lastIndexOf(u'/') + 1);
}

String ExtractFileDir(const String& path)
{
    const int slash = path.lastIndexOf(u'/');
    if (slash < 0) return {};
    // "/x" gives "/", while "a/b/" gives "a/b".
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

// With no slash, lastIndexOf gives -1, so the whole path is the name.
String ExtractFileName(const String& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

String ExtractFileExt(const String& path)
{
    const int dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder, so "a.d/file" has no extension. "x.tar.gz"
    // gives ".gz", and ".bashrc" gives itself.
    if (dot < 0 || dot < path.lastIndexOf(u'/')) return {};
    return path.mid(dot);
}

String ChangeFileExt(const String& path, const String& ext)
{
    // "a/b.txt" with ".md" gives "a/b.md"; a path with no extension just gets ext appended.
    return path.left(path.size() - ExtractFileExt(path).size()) + ext;
}

String IncludeTrailingPathDelimiter(const String& path)
{
    // An empty path becomes "/".
    return path.endsWith(u'/') ? path : path + u'/';
}

String ExcludeTrailingPathDelimiter(const String& path)
{
    // The root stays "/": without its slash it would name the current folder.
    if (path == u"/" || !path.endsWith(u'/')) return path;
    // Only one slash goes, so "a//" gives "a/".
    return path.left(path.size() - 1);
}

String PathJoin(const String& a, const String& b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    String tail = b;
    while (tail.startsWith(u'/')) tail.remove(0, 1);
    return IncludeTrailingPathDelimiter(a) + tail;
}

String ProgramFolder()
{
    if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
    // applicationDirPath needs an application object, so this step only runs once one exists.
    if (QCoreApplication::instance()) return ExcludeTrailingPathDelimiter(QCoreApplication::applicationDirPath());
    std::error_code ec;
    // Without an application object, the running program's path is read from the Linux /proc link,
    // and the current folder is the fallback.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return QDir::currentPath();
    return ExcludeTrailingPathDelimiter(ExtractFileDir(QString::fromStdString(exe.string())));
}

void SetProgramFolderForTest(const String& path)
{
    // Stored without its trailing slash; an empty path clears the override.
    ProgramFolderOverride() = ExcludeTrailingPathDelimiter(path);
}

/*
 * Exercises the platform file layer through gtest: existence checks, folder creation and its error
 * codes, delete and rename, folder listings with case-insensitive wildcard masks, case-insensitive
 * lookup, atomic saves, bounded reads and path string helpers. Each test makes its own TempFolder,
 * so no test sees another's files, and builds links, pipes, sockets and other unusual entries with
 * the TestUtil helpers. Failed saves are checked to leave the old file whole and nothing beside
 * it. The last test runs every file reader (ini, XML, text, image, raw bytes) against each kind of
 * entry and expects only regular files within the reader's bound to be taken.
 */
#include "platform/Files.h"
#include "platform/IniFiles.h"
#include "platform/Pictures.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"

#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes the vector by value and sorts the copy, so a listing can be compared with a fixed vector
// whatever order ListSubfolders or ListFiles return.
std::vector<String> Sorted(std::vector<String> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Setup uses QDir::mkpath rather than the code under test. An ASSERT inside a void helper returns
// only from the helper, so the calling test goes on after a failure here.
void MakeFolder(const TempFolder& tmp, const String& name) { ASSERT_TRUE(QDir().mkpath(tmp.File(name))); }

TEST(Files, ExistenceTellsFilesFromFolders)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("a.txt"), "x");
    MakeFolder(tmp, QStringLiteral("sub"));
    // link.txt leads to a real file, while dangling leads to "gone", which is never made.
    // FileExists must follow the first and report false for the second.
    ASSERT_TRUE(QFile::link(tmp.File(QStringLiteral("a.txt")), tmp.File(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QFile::link(tmp.File(QStringLiteral("gone")), tmp.File(QStringLiteral("dangling"))));

    struct Case {
        const char* name;
        bool file, dir;
    } cases[] = {
        {"a.txt", true, false}, {"sub", false, true}, {"missing", false, false},
        {"link.txt", true, false}, {"dangling", false, false},
    };
    for (const Case& c : cases) {
        const String path = tmp.File(QString::fromLatin1(c.name));
        EXPECT_EQ(FileExists(path), c.file) << c.name;
        EXPECT_EQ(DirectoryExists(path), c.dir) << c.name;
    }
    // An empty path is neither a file nor a folder.
    EXPECT_FALSE(FileExists(String()));
    EXPECT_FALSE(DirectoryExists(String()));
}

TEST(Files, CreateDirMakesOneLevelAndForceDirectoriesAll)
{
    TempFolder tmp;
    // CreateDir makes exactly one level. With "a" missing, "a/b" fails, and the next line checks
    // that the failed call did not make "a" on the way.
    EXPECT_FALSE(CreateDir(tmp.File(QStringLiteral("a/b")))) << "parent missing";
    EXPECT_FALSE(DirectoryExists(tmp.File(QStringLiteral("a"))));
    EXPECT_TRUE(CreateDir(tmp.File(QStringLiteral("a"))));
    EXPECT_FALSE(CreateDir(tmp.File(QStringLiteral("a")))) << "exists already";
    EXPECT_TRUE(CreateDir(tmp.File(QStringLiteral("a/b"))));

    EXPECT_TRUE(ForceDirectories(tmp.File(QStringLiteral("x/y/z"))));
    EXPECT_TRUE(DirectoryExists(tmp.File(QStringLiteral("x/y/z"))));
    EXPECT_TRUE(ForceDirectories(tmp.File(QStringLiteral("x/y/z")))) << "existing folders are fine";

    tmp.Write(QStringLiteral("file"), "x");
    // A regular file at the path blocks CreateDir, and blocks ForceDirectories below it.
    EXPECT_FALSE(CreateDir(tmp.File(QStringLiteral("file"))));
    EXPECT_FALSE(ForceDirectories(tmp.File(QStringLiteral("file/sub")))) << "a file stands in the way";
    EXPECT_FALSE(ForceDirectories(String()));
    EXPECT_FALSE(CreateDir(String()));
}

// The reason of a failure tells a folder that takes nothing new from a name
// that cannot be.
TEST(Files, CreateDirSaysWhyItFailed)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("file"), "x");
    ASSERT_TRUE(CreateDir(tmp.File(QStringLiteral("taken"))));
    // A file of the same name counts as file_exists just like a folder. A 300-character name is
    // longer than the usual 255-byte limit for one name, so it gives filename_too_long rather than
    // a missing-parent error.
    const struct {
        const char* What;
        String Path;
        std::errc Error;   // errc{} for success
    } cases[] = {
        {"made", tmp.File(QStringLiteral("new")), std::errc{}},
        {"exists", tmp.File(QStringLiteral("taken")), std::errc::file_exists},
        {"file of that name", tmp.File(QStringLiteral("file")), std::errc::file_exists},
        {"parent missing", tmp.File(QStringLiteral("none/new")), std::errc::no_such_file_or_directory},
        {"parent is a file", tmp.File(QStringLiteral("file/new")), std::errc::not_a_directory},
        {"empty path", String(), std::errc::no_such_file_or_directory},
        {"name too long", tmp.File(QString(300, u'n')), std::errc::filename_too_long},
    };
    for (const auto& c : cases) {
        // The code starts as io_error, so success must clear it to an empty error_code instead of
        // leaving the old value in place.
        std::error_code error = std::make_error_code(std::errc::io_error);
        EXPECT_EQ(CreateDir(c.Path, error), c.Error == std::errc{}) << c.What;
        EXPECT_EQ(error, c.Error == std::errc{} ? std::error_code() : std::make_error_code(c.Error)) << c.What;
    }
}

TEST(Files, DeleteAndRename)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("a"), "1");
    tmp.Write(QStringLiteral("b"), "2");
    MakeFolder(tmp, QStringLiteral("dir"));

    // DeleteFile refuses a folder and leaves it in place.
    EXPECT_FALSE(DeleteFile(tmp.File(QStringLiteral("dir")))) << "folders are not files";
    EXPECT_TRUE(DirectoryExists(tmp.File(QStringLiteral("dir"))));
    EXPECT_FALSE(DeleteFile(tmp.File(QStringLiteral("missing"))));

    // RenameFile does not overwrite: the call fails and b still holds "2".
    EXPECT_FALSE(RenameFile(tmp.File(QStringLiteral("a")), tmp.File(QStringLiteral("b")))) << "target exists";
    EXPECT_EQ(tmp.Read(QStringLiteral("b")), "2");
    EXPECT_TRUE(RenameFile(tmp.File(QStringLiteral("a")), tmp.File(QStringLiteral("c"))));
    EXPECT_EQ(tmp.Read(QStringLiteral("c")), "1");
    EXPECT_FALSE(FileExists(tmp.File(QStringLiteral("a"))));
    // Folders can be renamed as well as files.
    EXPECT_TRUE(RenameFile(tmp.File(QStringLiteral("dir")), tmp.File(QStringLiteral("dir2"))));
    EXPECT_TRUE(DirectoryExists(tmp.File(QStringLiteral("dir2"))));
    EXPECT_FALSE(RenameFile(tmp.File(QStringLiteral("missing")), tmp.File(QStringLiteral("x"))));

    EXPECT_TRUE(DeleteFile(tmp.File(QStringLiteral("c"))));
    EXPECT_FALSE(FileExists(tmp.File(QStringLiteral("c"))));
}

TEST(Files, ListingsKeepFoldersAndFilesApart)
{
    TempFolder tmp;
    MakeFolder(tmp, QStringLiteral("Plant A"));
    MakeFolder(tmp, QStringLiteral(".hidden"));
    MakeFolder(tmp, QStringLiteral("Dir.lng"));
    tmp.Write(QStringLiteral("English.lng"), "");
    tmp.Write(QStringLiteral("Italiano.LNG"), "");
    tmp.Write(QStringLiteral("notes.lngx"), "");
    tmp.Write(QStringLiteral("English.bmp"), "");
    tmp.Write(QStringLiteral(".lng"), "");
    tmp.Write(QStringLiteral("Fran\u00E7ais.lng"), "");

    // Hidden folders are listed and files are not. Dir.lng is a folder, so it appears here but
    // never in a "*.lng" file listing.
    EXPECT_EQ(Sorted(ListSubfolders(tmp.Path())),
              (std::vector<String>{QStringLiteral(".hidden"), QStringLiteral("Dir.lng"), QStringLiteral("Plant A")}));
    // The mask ignores case (Italiano.LNG), must reach the end of the name (notes.lngx is left
    // out), matches ".lng" whose whole name is the extension, and keeps the non-ASCII name.
    EXPECT_EQ(Sorted(ListFiles(tmp.Path(), QStringLiteral("*.lng"))),
              (std::vector<String>{QStringLiteral(".lng"), QStringLiteral("English.lng"), QStringLiteral("Fran\u00E7ais.lng"),
                                   QStringLiteral("Italiano.LNG")}));
    // A mask with no wildcard still ignores case, and the listing gives back the spelling on disk.
    EXPECT_EQ(ListFiles(tmp.Path(), QStringLiteral("english.BMP")), (std::vector<String>{QStringLiteral("English.bmp")}));
    // A missing folder or an empty path gives an empty list rather than an error.
    EXPECT_TRUE(ListFiles(tmp.File(QStringLiteral("missing")), QStringLiteral("*")).empty());
    EXPECT_TRUE(ListSubfolders(tmp.File(QStringLiteral("missing"))).empty());
    EXPECT_TRUE(ListSubfolders(String()).empty());
}

TEST(Files, WildcardMatching)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"English.lng", "*.lng", true},  {"English.LNG", "*.lng", true},   {"English.lngx", "*.lng", false},
        {"a.lng.bak", "*.lng", false},   {"x", "?", true},                {"", "?", false},
        {"", "*", true},                 {"", "", true},                  {"a", "", false},
        {"abc", "a*c", true},            {"ac", "a*c", true},             {"abcbc", "a*bc", true},
        {"abcbd", "a*bc", false},        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
        {"\xC3\x89t\xC3\xA9.lng", "\xC3\xA9T\xC3\x89.LNG", true}, // letters beyond ASCII fold too
    };
    // The mask must cover the whole name. "abcbc" ~ "a*bc" matches when the star takes "bc" and
    // the literal "bc" ends the name, while "abcbd" has no "bc" at its end. An empty mask matches
    // only an empty name, and "?" needs exactly one character.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFileMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match) << c.name << " ~ " << c.mask;
}

TEST(Files, FindFileIgnoringCaseKeepsTheOnDiskSpelling)
{
    TempFolder tmp;
    MakeFolder(tmp, QStringLiteral("alpha"));
    tmp.Write(QStringLiteral("English.lng"), "");
    // Three names that differ only in case can live side by side here, which lets the test check
    // which one is chosen.
    tmp.Write(QStringLiteral("dup"), "");
    tmp.Write(QStringLiteral("DUP"), "");
    tmp.Write(QStringLiteral("Dup"), "");

    struct Case {
        const char* asked;
        const char* found; // empty: none
    } cases[] = {
        {"Alpha", "alpha"},      {"ALPHA", "alpha"},  {"alpha", "alpha"},     {"english.LNG", "English.lng"},
        {"Dup", "Dup"},          {"dup", "dup"},      {"dUp", "DUP"}, // no exact spelling: first in code-unit order
        {"beta", ""},            {"", ""},            {".", ""},              {"..", ""},
        {"alpha/x", ""},
    };
    for (const Case& c : cases) {
        // An empty expected name means the lookup must return an empty String.
        const String expected = *c.found ? tmp.File(QString::fromLatin1(c.found)) : String();
        // An exact spelling wins. Without one, the first name in code-unit order is chosen: "DUP"
        // < "Dup" < "dup" because 'U' (0x55) sorts before 'u' (0x75), so "dUp" finds "DUP". ".",
        // ".." and "alpha/x" find nothing.
        EXPECT_EQ(FindFileIgnoringCase(tmp.Path(), QString::fromLatin1(c.asked)), expected) << c.asked;
    }
    // A folder path with a trailing slash still works, and the result has no doubled slash.
    EXPECT_EQ(FindFileIgnoringCase(tmp.Path() + u'/', QStringLiteral("ALPHA")), tmp.File(QStringLiteral("alpha")));
    EXPECT_EQ(FindFileIgnoringCase(tmp.File(QStringLiteral("missing")), QStringLiteral("x")), String());
}

TEST(Files, AtomicSaveReplacesTheWholeFile)
{
    TempFolder tmp;
    const String path = tmp.File(QStringLiteral("f.xml"));
    // The error starts as "stale", so a successful save must clear it.
    String error = QStringLiteral("stale");
    ASSERT_TRUE(SaveFileAtomically(path, "first version, long", &error));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(SaveFileAtomically(path, "second"));
    EXPECT_EQ(tmp.Read(QStringLiteral("f.xml")), "second");
    // WriteBinaryFile replaces the file too, including zero bytes inside the data.
    ASSERT_TRUE(WriteBinaryFile(path, QByteArray("\x00\x01\xFF", 3)));
    EXPECT_EQ(tmp.Read(QStringLiteral("f.xml")), QByteArray("\x00\x01\xFF", 3));
    // Empty content leaves an empty file, not a deleted one.
    ASSERT_TRUE(SaveFileAtomically(path, QByteArray()));
    EXPECT_EQ(tmp.Read(QStringLiteral("f.xml")), QByteArray());
    // Nothing is left beside the file.
    EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{QStringLiteral("f.xml")});
}

// A disk that takes only part of the bytes (full, or a size limit): the save
// fails, says so, and the old file stays whole with nothing left beside it.
TEST(Files, AShortWriteLeavesTheOldFile)
{
    TempFolder tmp;
    const String path = tmp.File(QStringLiteral("keep.ini"));
    tmp.Write(QStringLiteral("keep.ini"), "[old]\nkey=value\n");
    String error;
    // saved starts true so that, if the lambda never ran, the EXPECT_FALSE below fails.
    bool saved = true;
    // The save runs with file writes capped at 100 bytes, so the 4000 bytes cannot all land.
    WithFileSizeLimit(100, [&] { saved = SaveFileAtomically(path, QByteArray(4000, 'x'), &error); });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(tmp.Read(QStringLiteral("keep.ini")), "[old]\nkey=value\n");
    EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("keep.ini")});
}

TEST(Files, FailedSaveLeavesTheOldFileAndSaysWhy)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("keep.xml"), "old contents");
    MakeFolder(tmp, QStringLiteral("dir.xml"));
    tmp.Write(QStringLiteral("ro.xml"), "read-only contents");
    // The file is made readable only. The case below expects the save to be refused and the
    // content to stay.
    QFile::setPermissions(tmp.File(QStringLiteral("ro.xml")), QFileDevice::ReadOwner | QFileDevice::ReadUser);

    struct Case {
        String path;
        const char* original; // what must still be there afterwards; nullptr: nothing
    } cases[] = {
        {tmp.File(QStringLiteral("gone/keep.xml")), nullptr},
        {tmp.File(QStringLiteral("dir.xml")), nullptr},
        {tmp.File(QStringLiteral("ro.xml")), "read-only contents"},
        {String(), nullptr},
    };
    for (const Case& c : cases) {
        String error;
        EXPECT_FALSE(SaveFileAtomically(c.path, "new", &error)) << c.path.toStdString();
        // WriteBinaryFile must fail on the same paths; it has no error text to check.
        EXPECT_FALSE(WriteBinaryFile(c.path, "new")) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
        // The message must be more than 20 characters longer than the path, so a bare path without
        // a reason fails.
        EXPECT_GT(error.size(), c.path.size() + 20) << "a reason follows the path: " << error.toStdString();
        if (c.original) {
            QFile f(c.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.original);
        }
    }
    EXPECT_EQ(tmp.Read(QStringLiteral("keep.xml")), "old contents");
    EXPECT_TRUE(DirectoryExists(tmp.File(QStringLiteral("dir.xml"))));
}

// The entry at a path and what its links lead to, to see that a refused save
// left both as they were.
std::array<unsigned long long, 4> EntryIdentity(const String& path)
{
    struct stat link {}, target {};
    const QByteArray name = QFile::encodeName(path);
    ::lstat(name.constData(), &link);
    ::stat(name.constData(), &target);
    return {link.st_mode, link.st_ino, target.st_mode, target.st_ino};
}

// Never a device here: a save that went wrong would replace it.
TEST(Files, ASaveReplacesOnlyARegularFile)
{
    // For each kind that is not a regular file, the save must fail, name the path, say why, and
    // leave both the entry and its target with the same mode and inode.
    for (const TFileEntry kind : {TFileEntry::Folder, TFileEntry::Fifo, TFileEntry::Link_To_Fifo, TFileEntry::Socket}) {
        SCOPED_TRACE(File_Entry_Name(kind));
        TempFolder tmp;
        const String path = tmp.File(QStringLiteral("f"));
        Make_File_Entry(path, kind);
        const auto before = EntryIdentity(path);
        String error;
        EXPECT_FALSE(SaveFileAtomically(path, "new", &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("folder")) || error.contains(QStringLiteral("not a regular file")))
            << error.toStdString();
        EXPECT_EQ(EntryIdentity(path), before);
    }
    // A link to a folder is refused; a link to a file saves into the file and stays a link.
    TempFolder tmp;
    MakeFolder(tmp, QStringLiteral("dir"));
    tmp.Write(QStringLiteral("real.ini"), "old");
    // Link targets are relative, so they resolve against the folder that holds the link.
    ASSERT_EQ(::symlink("dir", QFile::encodeName(tmp.File(QStringLiteral("to-dir"))).constData()), 0);
    ASSERT_EQ(::symlink("real.ini", QFile::encodeName(tmp.File(QStringLiteral("to-real"))).constData()), 0);
    String error;
    EXPECT_FALSE(SaveFileAtomically(tmp.File(QStringLiteral("to-dir")), "new", &error));
    EXPECT_TRUE(error.contains(tmp.File(QStringLiteral("to-dir")))) << error.toStdString();
    EXPECT_TRUE(DirectoryExists(tmp.File(QStringLiteral("dir"))));
    // Saving through a link to a file writes into real.ini, and the link stays a link instead of
    // being replaced by a regular file.
    ASSERT_TRUE(SaveFileAtomically(tmp.File(QStringLiteral("to-real")), "new", &error)) << error.toStdString();
    EXPECT_EQ(tmp.Read(QStringLiteral("real.ini")), "new");
    EXPECT_TRUE(QFileInfo(tmp.File(QStringLiteral("to-real"))).isSymLink());
}

TEST(Files, ReadFileBytes)
{
    TempFolder tmp;
    tmp.Write(QStringLiteral("b.bin"), QByteArray("\x00\x01", 2));
    MakeFolder(tmp, QStringLiteral("d"));
    // bytes starts as "junk" to show that a good read replaces it and that each failed read leaves
    // it empty.
    QByteArray bytes = "junk";
    EXPECT_TRUE(ReadFileBytes(tmp.File(QStringLiteral("b.bin")), bytes, 1 << 20));
    EXPECT_EQ(bytes, QByteArray("\x00\x01", 2));
    // A missing file, a folder and an empty path are all refused.
    for (const String& bad : {tmp.File(QStringLiteral("missing")), tmp.File(QStringLiteral("d")), String()}) {
        bytes = "junk";
        EXPECT_FALSE(ReadFileBytes(bad, bytes, 1 << 20)) << bad.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
}

// A bounded read takes only a regular file, and never more than the bound
// plus one byte, whatever size the file claims: a file of /proc claims 0
// bytes and holds more; a pipe, a device and a folder are refused before a
// byte is read (a pipe without a writer would hold the reader for ever).
TEST(Files, ABoundedReadTakesRegularFilesAndNeverReadsPastTheBound)
{
    TempFolder dir;
    dir.Write(QStringLiteral("ten"), "0123456789");
    const String ten = dir.File(QStringLiteral("ten"));
    const struct {
        const char* What;
        String Path;
        qint64 Bound;
        TBoundedRead Result;
        qint64 Size;
    } cases[] = {
        {"at the bound", ten, 10, TBoundedRead::Read, 0},
        {"one byte past", ten, 9, TBoundedRead::Too_Large, 10},
        {"claims nothing, holds more", QStringLiteral("/proc/self/status"), 16, TBoundedRead::Too_Large, 17},
        {"missing", dir.File(QStringLiteral("none")), 10, TBoundedRead::Unreadable, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Bytes hold the content only on Read. Size is 0 except for Too_Large, where it counts the
        // bytes taken: bound plus one. With bound 9 on the 10-byte file that is 10, and with bound
        // 16 on /proc/self/status it is 17.
        const TBoundedFile read = ReadRegularFile(c.Path, c.Bound);
        EXPECT_EQ(read.Result, c.Result);
        EXPECT_EQ(read.Size, c.Size);
        EXPECT_EQ(read.Bytes, c.Result == TBoundedRead::Read ? QByteArray("0123456789") : QByteArray());
    }
    // An Unreadable result carries a non-empty Reason.
    EXPECT_FALSE(ReadRegularFile(dir.File(QStringLiteral("none")), 10).Reason.isEmpty());
    for (TOddEntry kind : Odd_Entries) {
        SCOPED_TRACE(Odd_Entry_Name(kind));
        const String odd = dir.File(QStringLiteral("odd"));
        // Each odd entry counts as existing. A link loop cannot be resolved, so it is Unreadable
        // rather than Not_Regular. Is_Odd_Entry then checks that the refused read left the entry
        // as it was.
        Make_Odd_Entry(odd, kind);
        EXPECT_TRUE(PathExists(odd));
        const TBoundedFile read = ReadRegularFile(odd, 1 << 20);
        EXPECT_EQ(read.Result, kind == TOddEntry::Link_Loop ? TBoundedRead::Unreadable : TBoundedRead::Not_Regular);
        EXPECT_TRUE(read.Bytes.isEmpty());
        EXPECT_TRUE(Is_Odd_Entry(odd, kind));
        QDir(odd).removeRecursively();
        QFile::remove(odd);
    }
    EXPECT_FALSE(PathExists(dir.File(QStringLiteral("odd"))));
    EXPECT_FALSE(PathExists(String()));
}

TEST(Files, PathPieces)
{
    struct Case {
        const char* path;
        const char* filePath;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/opt/q/PROJECTS/Plant A/ParGen.xml", "/opt/q/PROJECTS/Plant A/", "/opt/q/PROJECTS/Plant A", "ParGen.xml", ".xml"},
        {"/opt/q/", "/opt/q/", "/opt/q", "", ""},
        {"/x", "/", "/", "x", ""},
        {"name.tar.gz", "", "", "name.tar.gz", ".gz"},
        {"dir.d/file", "dir.d/", "dir.d", "file", ""},
        {".hidden", "", "", ".hidden", ".hidden"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const String p = QString::fromLatin1(c.path);
        // ExtractFilePath keeps the trailing slash and ExtractFileDir drops it, except for the
        // root "/". The extension comes from the last dot of the name alone: "dir.d/file" has
        // none, ".hidden" is all extension, and "name.tar.gz" gives ".gz".
        EXPECT_EQ(ExtractFilePath(p), QString::fromLatin1(c.filePath)) << c.path;
        EXPECT_EQ(ExtractFileDir(p), QString::fromLatin1(c.dir)) << c.path;
        EXPECT_EQ(ExtractFileName(p), QString::fromLatin1(c.name)) << c.path;
        EXPECT_EQ(ExtractFileExt(p), QString::fromLatin1(c.ext)) << c.path;
    }
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a/English.lng"), QStringLiteral(".bmp")), QStringLiteral("a/English.bmp"));
    // A name without a dot gets the extension appended; the dot in the folder "a.b" is ignored.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("a.b/c"), QStringLiteral(".x")), QStringLiteral("a.b/c.x"));
    // An empty extension strips the old one.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("c.txt"), String()), QStringLiteral("c"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a")), QStringLiteral("a/"));
    EXPECT_EQ(IncludeTrailingPathDelimiter(QStringLiteral("a/")), QStringLiteral("a/"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a/")), QStringLiteral("a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("a")), QStringLiteral("a"));
    EXPECT_EQ(ExcludeTrailingPathDelimiter(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(PathJoin(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
    // PathJoin leaves a single slash between the parts, and an empty side gives back the other
    // side.
    EXPECT_EQ(PathJoin(QStringLiteral("a/"), QStringLiteral("/b")), QStringLiteral("a/b"));
    EXPECT_EQ(PathJoin(String(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(PathJoin(QStringLiteral("a"), String()), QStringLiteral("a"));
}

TEST(Files, ProgramFolderCanBeRedirectedByTests)
{
    const String real = ProgramFolder();
    EXPECT_FALSE(real.isEmpty());
    // The real folder carries no trailing slash.
    EXPECT_FALSE(real.endsWith(u'/'));
    EXPECT_TRUE(DirectoryExists(real));

    SetProgramFolderForTest(QStringLiteral("/tmp/elsewhere/"));
    // The override is stored without its trailing slash.
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/tmp/elsewhere"));
    // An empty String restores the real folder, so tests that run later see the real value again.
    SetProgramFolderForTest(String());
    EXPECT_EQ(ProgramFolder(), real);
}

// ---- Every reader of a file, whatever stands at the path ----

TEST(Files, EveryReaderOfAFileReadsOnlyRegularFilesWithinItsBound)
{
    // Each reader has its byte bound, the content written for a regular file, and a lambda that
    // reports whether the file's bytes were taken.
    struct TReader {
        const char* Name;
        qint64 Bound;
        QByteArray Content;
        std::function<bool(const String&)> Reads;   // true when the file's bytes were taken
    };
    // A 1x1 JPEG gives the image reader content it can decode.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray jpeg;
    ASSERT_TRUE(EncodeJpeg(dot, jpeg));
    const TReader readers[] = {
        {"TMemIniFile", TMemIniFile::MaxFileBytes, "[s]\nk=v\n",
         [](const String& path) { return TMemIniFile(path).SectionExists(QStringLiteral("s")); }},
        {"TXMLDocument::LoadFromFile", TXMLDocument::MaxFileBytes, "<r/>",
         [](const String& path) {
             TXMLDocument doc;
             try {
                 doc.LoadFromFile(path);
             } catch (const Exception& e) {
                 // Read, but not well-formed (the zeros behind the root) is still a read.
                 return !e.Message().startsWith(QStringLiteral("Cannot open file"));
             }
             return true;
         }},
        {"LoadTextFile", MaxTextFileBytes, "text",
         [](const String& path) {
             String text;
             return LoadTextFile(path, text);
         }},
        {"LoadImageFile", MaxPictureFileBytes, jpeg,
         [](const String& path) {
             QImage image;
             String error;
             // The image loader reports through its error text. Only a missing, unreadable or
             // too-large file counts as not read, so content that fails to decode still counts as
             // read.
             if (LoadImageFile(path, image, &error)) return true;
             return !error.contains(QStringLiteral("cannot be read")) && !error.contains(QStringLiteral("too large")) &&
                    !error.contains(QStringLiteral("does not exist"));
         }},
        {"ReadFileBytes", 1 << 20, "bytes",
         [](const String& path) {
             QByteArray bytes;
             return ReadFileBytes(path, bytes, 1 << 20);
         }},
        {"ReadFileOrRaise", 1 << 20, "bytes",
         [](const String& path) {
             try {
                 return !ReadFileOrRaise(path, 1 << 20).isEmpty();
             } catch (const EFOpenError& e) {
                 // Checked only on the refusal path, where the message must name the path.
                 EXPECT_TRUE(e.Message().contains(path)) << "the refusal names the file";
                 return false;
             }
         }},
    };
    for (const TReader& reader : readers) {
        // Sparse_At_Bound is skipped for readers whose bound is over 1 MiB, per the comment inside
        // the loop.
        for (const TFileEntry kind : {TFileEntry::Regular, TFileEntry::Folder, TFileEntry::Fifo, TFileEntry::Link_To_Fifo,
                                      TFileEntry::Dev_Zero, TFileEntry::Socket, TFileEntry::Sparse_Past_Bound,
                                      TFileEntry::Sparse_At_Bound}) {
            // Every reader reads through the one door; a file of a large bound is read whole only by the small ones.
            if (kind == TFileEntry::Sparse_At_Bound && reader.Bound > (1 << 20)) continue;
            SCOPED_TRACE(std::string(reader.Name) + ", " + File_Entry_Name(kind));
            TempFolder tmp;
            const String path = tmp.File(QStringLiteral("f"));
            // Make_File_Entry builds the kind at the path, using the reader's content and bound.
            Make_File_Entry(path, kind, reader.Content, reader.Bound);
            // Only Regular and Sparse_At_Bound may be read. Folders, pipes, the Dev_Zero entry,
            // sockets and the sparse file past the bound must all be refused.
            EXPECT_EQ(reader.Reads(path), kind == TFileEntry::Regular || kind == TFileEntry::Sparse_At_Bound);
        }
    }
}

} // namespace

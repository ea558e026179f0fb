#pragma once
// The configuration store: the program's folders, the settings file, which
// configuration is open, and the per-editor file paths of the open one. It
// works on the program-wide state; the windows only show what it decided.

#include "platform/SysUtils.h"

class TXMLDocument;

// Every file a configuration keeps (the settings file, ParGen.xml, the
// tables' files) is small: the largest table, 1,024 rows of a few hundred
// bytes each, stays under 1 MB. A larger file is none this program wrote
// (a hand edit or a copy gone wrong), and parsing it would hold the window
// for seconds and take hundreds of MB: past this bound it is refused unread.
inline constexpr qint64 Configuration_File_Max_Bytes = 8 * 1024 * 1024;
inline constexpr int Text_Configuration_File_Too_Large = 1586;  // %s file, %d its bytes, %d the most
inline constexpr int Text_Broken_File = 1541;                   // %s file, %s why it cannot be read
inline constexpr int Text_Not_Regular_File = 1588;              // %s the folder, pipe or device
inline constexpr int Text_Configuration_File_Would_Pass = 1589; // %s file, %d its bytes, %d the most

// A file of the configuration that could not be read; the message names the
// file once, in a whole sentence fit for an error box.
class EConfigurationFileError : public Exception {
public:
    using Exception::Exception;
};
// Not a byte of it was read: the file is unreadable, no regular file, or too large.
class EConfigurationFileUnread : public EConfigurationFileError {
public:
    using EConfigurationFileError::EConfigurationFileError;
};
// A file of the configuration larger than Configuration_File_Max_Bytes, or
// one that would be if it were written.
class EConfigurationFileTooLarge : public EConfigurationFileUnread {
public:
    using EConfigurationFileUnread::EConfigurationFileUnread;
};

// The one door for reading a file of the configuration or the settings file
// into doc (emptied first). Only a regular file, or a link to one, is read,
// and never past Configuration_File_Max_Bytes whatever size it claims.
// Raises EConfigurationFileTooLarge past the bound, EConfigurationFileUnread
// for a missing or unreadable file, a folder, pipe or device, and
// EConfigurationFileError for bytes that are no XML.
void Load_Configuration_File(TXMLDocument& doc, const String& path);
// A file the program writes is one it reads: raises EConfigurationFileTooLarge
// (the file and the bound named) when `bytes` bytes would pass the bound.
void Check_Configuration_File_Size(const String& path, qint64 bytes);
// The one door for writing such a file: the check above, then written
// beside and renamed over; nothing is written when either fails.
void Save_Configuration_File(const TXMLDocument& doc, const String& path);

// Makes MASTER, PROJECTS and LANGUAGE beside the program when they are
// missing, and English.lng with its flag in LANGUAGE when they are missing.
void Set_Program_Folders();
// Reads Quillmer.xml into the program-wide state; defaults for whatever is
// missing or damaged. A file that cannot be read at all (past the bound, a
// folder, unreadable) is named in one error box and counts as none. `shared` is the document to read through, or null.
void Read_Setting(TXMLDocument* shared = nullptr);
// Writes Quillmer.xml from the program-wide state; raises Exception naming
// the file when it cannot be written, and leaves the old file whole.
void Save_Setting(TXMLDocument* shared = nullptr);
// True when the name can be a configuration's folder on every system the
// configurations travel to: not empty, not "." or "..", no path separator,
// none of <>:"|?* or control characters, no noncharacter (U+FDD0-U+FDEF,
// U+FFFE, U+FFFF and their kin in every plane) or lone surrogate half, no
// trailing dot or blank, and not a reserved device name (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9), with or without an extension, in any letter case.
bool Is_Valid_Configuration_Name(const String& name);
// The configuration folder under PROJECTS that the name stands for, matched
// ignoring case, in the folder's own spelling; empty when the name is no
// valid configuration name or no such folder exists.
String Find_Configuration(const String& name);
// Makes the named configuration the open one when its folder exists, in
// the folder's own spelling; otherwise none is open.
void Open_Configuration(const String& name);
// Derives the per-editor file paths from the open configuration; all empty
// when none is open.
void Set_Files();
// True when a configuration is open and its folder is still there.
bool Open_Configuration_Exists();

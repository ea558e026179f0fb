#pragma once
// What the office format files (ZvOffice*.cpp) share and nobody else sees: the
// XML parts' reading without namespace prefixes, the package relationships,
// the writers' XML texts, the workbook readers' dates and the legacy reader's
// entry for the file-kind switch.

#include "grid/services/ZvOfficeFiles.h"
#include "platform/DateUtils.h"

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace OfficePrivate {

inline constexpr const char* RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* SheetMlNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* WordMlNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* OfficeDocRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* WorksheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char* WorksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Both workbook readers refuse a sheet they cannot read with the one message the grid shows.
[[noreturn]] inline void IncorrectXLS() { throw Exception(QStringLiteral("Incorrect XLS file")); }

// ---- XML parts: they may carry any namespace prefix, so names are compared without it ----

bool IsNamed(const pugi::xml_node& Node, const char* Local);
pugi::xml_node Child(const pugi::xml_node& Node, const char* Local);
std::vector<pugi::xml_node> Children(const pugi::xml_node& Node, const char* Local);
// The attribute by its name without prefix; with Prefixed only one that has a
// prefix (the relationship id "r:id" beside a plain "id").
pugi::xml_attribute Attr(const pugi::xml_node& Node, const char* Local, bool Prefixed = false);
inline String Utf8(const char* Text) { return String::fromUtf8(Text); }
inline std::string Utf8(const String& Text) { return Text.toStdString(); }
bool LoadXml(pugi::xml_document& Doc, const QByteArray& Bytes);
QByteArray SaveXml(const pugi::xml_document& Doc);

// ---- Relationships ----

struct TRelationship {
    String Id;
    String Type;
    String Target;
};
std::vector<TRelationship> ReadRelationships(const TOfficePackage& Package, const String& RelsPart);
String RelsPartOf(const String& Part);
// The package's main part of that kind, by the root relationship; a package
// without one is no office document.
String MainPart(const TOfficePackage& Package);
// A new package's root relationships, which name its main part.
QByteArray RootRelationships(const char* Target);

// ---- Writing parts ----

// The text as XML character data; what XML 1.0 cannot hold is dropped.
String XmlEscaped(const String& Text);
inline QByteArray Xml(const String& Text) { return Text.toUtf8(); }
inline constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A size in whole megabytes, for the bounds' messages.
QString MegaBytes(quint64 Bytes);

// ---- Workbook cells ----

// A date as the spreadsheet hands it out as text: a time of day alone (day 0)
// without the date it does not have, every other date with its time.
String DateText(TDateTime Value);
// An ISO date and time as the platform writes dates; the ISO text itself when
// it is no date the platform can hold.
String IsoDateText(const String& Iso, Qt::DateFormat Format);

// ---- Legacy workbooks ----

// The file and what the child that reads it may use. FreeXL reads BIFF5 and
// BIFF8 sheets and trusts what the file says (string counts, dimensions,
// chains), so it runs in a child process: a crash, a runaway allocation or a
// loop there is an error naming the file, and the program goes on.
inline constexpr qint64 MaxLegacyFileBytes = 256ll * 1024 * 1024;
// The reader of a compound file's bytes, checked before any library sees them.
// Raises Exception with what is wrong with the file.
std::unique_ptr<TWorkbookReader> OpenLegacyWorkbook(const String& FileName, const QByteArray& Bytes);

} // namespace OfficePrivate

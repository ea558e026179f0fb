/*
 * Reads a BACnet device's EDE file into TBACnet_Var records for the import dialog. Read_EDE_File
 * bounds the file by its size and hands the bytes to Parse_EDE_Bytes. That function decodes them
 * for Parse_EDE_Text, which unifies line ends, finds the first data line from the marker and
 * splits each line with Split_EDE_Line. Only lines whose object type EDE_Type_Supported accepts
 * are kept. A fault at any step refuses the whole file, and TEDERead carries either the objects or
 * that fault.
 */
#include "tables/bacnet/UEDEFile.h"

#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace {

constexpr int EDE_Fields = 16;
// The line the EDE template puts its marker on (1-based), and how far below
// the marker the data begin: the column titles stand between them.
constexpr int Template_Marker_Line = 7;
constexpr int Data_After_Marker = 2;

// The test is case-sensitive after trimming, and spaces may stand between "#" and the word. "  #
// mandatory fields" is a marker, while "# Mandatory" is not.
bool Is_Marker(const String& line)
{
    const String trimmed = Trim(line);
    if (!trimmed.startsWith(u'#')) return false;
    return Trim(trimmed.mid(1)).startsWith(QLatin1String("mandatory"));
}

// The 0-based index of the first data line, or -1 without a marker.
qsizetype First_Data_Line(const QStringList& lines)
{
    if (lines.size() >= Template_Marker_Line && Is_Marker(lines[Template_Marker_Line - 1]))
        return Template_Marker_Line - 1 + Data_After_Marker;
    qsizetype marker = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (Is_Marker(lines[i])) marker = i;
    return marker < 0 ? -1 : marker + Data_After_Marker;
}

// A field that is not a number reads as -1. That value is never a supported type, and it shows as
// -1 in the instance fields.
int Integer(const String& field)
{
    return StrToIntDef(field, -1);
}

bool Yes(const String& field)
{
    // Fields arrive already trimmed from Split_EDE_Line, so only "y" or "Y" count as yes.
    return field.toUpper() == u"Y";
}

} // namespace

bool EDE_Type_Supported(int obj_type)
{
    // This is the same set of numbers as the Ede_Type column of Object_Kinds in UBACnetRules.cpp,
    // so every kept object maps to a table name.
    static constexpr std::array<int, 15> supported{0, 1, 2, 3, 4, 5, 13, 14, 19, 21, 22, 23, 45, 46, 48};
    return std::find(supported.begin(), supported.end(), obj_type) != supported.end();
}

std::vector<String> Split_EDE_Line(const String& line)
{
    std::vector<String> fields;
    fields.reserve(EDE_Fields);
    String rest = line;
    const auto before_semicolon = [](const String& text) {
        const qsizetype at = text.indexOf(u';');
        return at < 0 ? String() : text.left(at);
    };
    const auto after_semicolon = [](const String& text) {
        const qsizetype at = text.indexOf(u';');
        return at < 0 ? text : text.mid(at + 1);
    };
    // The first field ends at the first ";"; every later one is cut from the
    // text that follows the previous field's ";".
    fields.push_back(Trim(before_semicolon(rest)));
    for (int i = 1; i < EDE_Fields - 1; ++i) {
        rest = Trim(after_semicolon(rest));
        fields.push_back(Trim(before_semicolon(rest)));
    }
    String last = Trim(after_semicolon(rest));
    // A line ending in "...;addr;" keeps "addr" rather than "addr;".
    if (last.endsWith(u';')) last.chop(1);
    fields.push_back(Trim(last));
    return fields;
}

TEDERead Parse_EDE_Text(const String& text)
{
    TEDERead read;
    // This counts characters, a cheap refusal before any copy of the text is made.
    if (text.size() > EDE_Max_File_Bytes) {
        read.Fault = TEDEFault::Too_Large;
        return read;
    }
    String joined = text;
    // CR LF is replaced first so that it becomes one line end, not two; a lone CR is replaced
    // after.
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    // Counted before the split, which would hold every line at once.
    if (joined.count(u'\n') + 1 > EDE_Max_Lines) {
        read.Fault = TEDEFault::Too_Many_Lines;
        return read;
    }
    const QStringList lines = joined.split(u'\n');
    const qsizetype first = First_Data_Line(lines);
    if (first < 0) {
        read.Fault = TEDEFault::No_Marker;
        return read;
    }
    for (qsizetype i = first; i < lines.size(); ++i) {
        const String line = Trim(lines[i]);
        if (line.isEmpty()) continue;
        std::vector<String> f = Split_EDE_Line(line);
        const int type = Integer(f[3]);
        // Unsupported lines are dropped before the length check, so an overlong field on such a
        // line refuses nothing.
        if (!EDE_Type_Supported(type)) continue;
        bool cleaned = false;
        for (String& field : f) {
            if (field.size() > EDE_Max_Field_Chars) {
                // The list is cleared so that a refused file leaves nothing half-imported. Line is
                // i + 1, the 1-based file line.
                read.List.clear();
                read.Fault = TEDEFault::Field_Too_Long;
                read.Line = i + 1;
                return read;
            }
            if (FirstUnstorableChar(field) >= 0) {
                field = Trim(DropUnstorableChars(field));
                cleaned = true;
            }
        }
        // Only the first cleaned line is kept for the warning.
        if (cleaned && read.Cleaned_Line == 0) read.Cleaned_Line = i + 1;
        auto var = std::make_unique<TBACnet_Var>();
        var->Key_Name = f[0];
        var->Device_Instance = Integer(f[1]);
        var->Obj_Name = f[2];
        var->Obj_Type = type;
        var->Obj_Instance = Integer(f[4]);
        var->Description = f[5];
        var->Present_Value_Default = f[6];
        var->Min_Present_Value = f[7];
        var->Max_Present_Value = f[8];
        var->Settable = Yes(f[9]);
        var->Supports_COV = Yes(f[10]);
        var->Hi_Limit = f[11];
        var->Low_Limit = f[12];
        var->State_Text_Reference = f[13];
        var->Unit_Code = f[14];
        var->Vendor_Specific_Address = f[15];
        var->Do_Import = true;
        var->Do_Read = true;
        // Writing starts ticked only for objects the file marks settable.
        var->Do_Write = var->Settable;
        read.List.push_back(std::move(var));
    }
    return read;
}

TEDERead Parse_EDE_Bytes(const QByteArray& bytes)
{
    if (bytes.size() > EDE_Max_File_Bytes) {
        TEDERead read;
        read.Fault = TEDEFault::Too_Large;
        return read;
    }
    return Parse_EDE_Text(DecodeText(bytes));
}

TEDERead Read_EDE_File(const String& path)
{
    TEDERead read;
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        read.Fault = TEDEFault::Unreadable;
        return read;
    }
    // What the file claims is judged first; what it holds is never read past
    // the bound, whatever it claimed.
    if (file.size() > EDE_Max_File_Bytes) {
        read.Fault = TEDEFault::Too_Large;
        return read;
    }
    // One byte more than the bound is asked for. A file that grew after the size check still
    // yields too many bytes, which Parse_EDE_Bytes then refuses as Too_Large.
    const QByteArray bytes = file.read(EDE_Max_File_Bytes + 1);
    if (file.error() != QFileDevice::NoError) {
        read.Fault = TEDEFault::Unreadable;
        return read;
    }
    return Parse_EDE_Bytes(bytes);
}

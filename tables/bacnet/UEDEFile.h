#pragma once
// The EDE file: the semicolon-separated object list a BACnet device comes
// with. Only what the client tables can serve is kept. The reader depends on
// nothing but the platform, so it can be fed arbitrary bytes on its own.

#include "platform/SysUtils.h"

#include <memory>
#include <vector>

// One object line of the file and the user's choices for it.
class TBACnet_Var {
public:
    String Key_Name;
    int Device_Instance = -1;
    String Obj_Name;
    int Obj_Type = -1;
    int Obj_Instance = -1;
    String Description;
    String Present_Value_Default, Min_Present_Value, Max_Present_Value;
    bool Settable = false;
    bool Supports_COV = false;
    String Hi_Limit, Low_Limit, State_Text_Reference, Unit_Code;
    String Vendor_Specific_Address;
    bool Do_Import = true;
    bool Do_Read = true;
    bool Do_Write = false;
};
using TBACnet_Var_List = std::vector<std::unique_ptr<TBACnet_Var>>;

// The BACnet object types the client tables serve.
bool EDE_Type_Supported(int obj_type);

// The sixteen fields of one data line, each trimmed; a line with fewer
// fields leaves the rest empty, and the sixteenth takes everything after the
// fifteenth (one trailing ";" dropped).
std::vector<String> Split_EDE_Line(const String& line);

// What the reader takes. A device's EDE file lists its objects on a few
// thousand lines of a few hundred characters; past any of these the file is
// refused whole and nothing is imported (the tables take 512 rows anyway).
inline constexpr qint64 EDE_Max_File_Bytes = 8 * 1024 * 1024;
inline constexpr qsizetype EDE_Max_Lines = 100000;
inline constexpr qsizetype EDE_Max_Field_Chars = 1024;  // any field of a listed object

// No_Marker: no line says where the objects start, so none can be told from
// the header; a file with a marker but no supported object is no fault.
enum class TEDEFault { None, Unreadable, Too_Large, Too_Many_Lines, Field_Too_Long, No_Marker };

// A reading: the objects, or the fault that refused the whole file.
struct TEDERead {
    TBACnet_Var_List List;  // empty when refused
    TEDEFault Fault = TEDEFault::None;
    qsizetype Line = 0;     // Field_Too_Long: the file's line (from 1)
    // The first line of a listed object whose texts held characters that no
    // table file can hold (controls other than tab, LF and CR, stray
    // surrogates); they are left out of the texts, so what is imported can
    // be saved. 0 when none.
    qsizetype Cleaned_Line = 0;
};

// The supported objects of the file's text, in file order. Data start two
// lines below the marker line ("#" then "mandatory"): the one on line 7 when
// there, else the last one found; no marker, no objects and No_Marker. Lines end at LF,
// CR LF or a lone CR.
TEDERead Parse_EDE_Text(const String& text);
// The file's bytes decoded (UTF-8 with or without BOM, else Windows-1252).
TEDERead Parse_EDE_Bytes(const QByteArray& bytes);
// The file at path: Unreadable when it cannot be opened or read; its size is
// judged before a byte is read, and no more than the bound is ever read.
TEDERead Read_EDE_File(const String& path);

/*
 * Checks the cells of the BACnet Read and Write tables and maps EDE object-type numbers onto the
 * tables' own names. Object_Kinds is the single list behind both jobs. Check_Object_Type turns a
 * name into its 1-based object code. That code then decides which properties Check_Property
 * accepts, which data type Check_Data_Type wants for Present Value, and what NByte hint a Read row
 * gets. Check_BACnet_Tables runs the enabled rows of Read and then Write through the row checks,
 * stops at the first fault and fills in its Row. BACnet_Fault_Text then turns that fault into the
 * message text.
 */
#include "tables/bacnet/UBACnetRules.h"

#include "core/UComon.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"

#include <algorithm>
#include <array>

namespace {

// One named object type of the tables. Get_DataType_EDE and Get_NumByte_EDE hand out its Data_Type
// and Bytes for the matching Ede_Type.
struct TObjectKind {
    const char* Name;
    bool Write;      // the Write table accepts it
    int Ede_Type;    // BACnet object-type number
    const char* Data_Type;
    int Bytes;
};
// Index i holds object code i + 1.
constexpr std::array<TObjectKind, 15> Object_Kinds{{
    {"Accumulator", false, 23, "Unsigned Int", 4},
    {"Multi-State Input", false, 13, "Unsigned Int", 4},
    {"Multi-State Output", true, 14, "Unsigned Int", 4},
    {"Analog Input", false, 0, "Real", 4},
    {"Analog Output", true, 1, "Real", 4},
    {"Binary Input", false, 3, "Enumerated", 1},
    {"Binary Output", true, 4, "Enumerated", 1},
    {"Integer Value", true, 45, "Signed Int", 4},
    {"Large Analog Value", true, 46, "Double", 8},
    {"Positive Integer Value", true, 48, "Unsigned Int", 4},
    {"Multi-State Value", true, 19, "Unsigned Int", 4},
    {"Analog Value", true, 2, "Real", 4},
    {"Binary Value", true, 5, "Enumerated", 1},
    {"Life Safety Point", true, 21, "Enumerated", 2},
    {"Life Safety Zone", true, 22, "Enumerated", 2},
}};

// An object-type number in this range is a proprietary type. Check_Object_Type returns the number
// itself as its object code, so it can never be confused with the named codes 1 to 15.
constexpr int Proprietary_Type_Min = 128, Proprietary_Type_Max = 1023;
// The proprietary property range ends one digit short of BACnet's 4194303;
// devices in the field were configured against this limit, so it stays.
constexpr int Proprietary_Property_Min = 512, Proprietary_Property_Max = 4184303;

// Text-table entries that open every fault message, one per table; BACnet_Fault_Text puts the row
// number right after it.
constexpr int Text_Read_Prefix = 1437, Text_Write_Prefix = 1446;

// Every name is compared in this form, so " analog input " matches "Analog Input".
String Key(const String& text)
{
    return Trim(text).toUpper();
}

bool Is(const String& key, const char* name)
{
    // The key must already have been through Key, since only the table's name is upper-cased here.
    return key == QString::fromLatin1(name).toUpper();
}

bool Among(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Check_Data_Type uses this to accept any data-type text for a proprietary object code.
bool Proprietary_Code(int code)
{
    return code >= Proprietary_Type_Min && code <= Proprietary_Type_Max;
}

// A cell read as a number; one that is not a number counts as -1.
std::int64_t Number(const String& text)
{
    return StrToInt64Def(Trim(text), -1);
}

// The bounds are inclusive. Every range in this file starts at 0 or 1, and a non-number reads as
// -1, so an empty or worded cell fails all of them.
bool In(const String& text, std::int64_t low, std::int64_t high)
{
    const std::int64_t v = Number(text);
    return v >= low && v <= high;
}

// This is a linear search in which the first match wins. It returns nullptr for any other number,
// and each Get_*_EDE turns that into its own fallback.
const TObjectKind* Kind_Of_Ede(int ede_type)
{
    for (const TObjectKind& kind : Object_Kinds)
        if (kind.Ede_Type == ede_type) return &kind;
    return nullptr;
}

int Prefix(TBACnetTable table)
{
    return table == TBACnetTable::Read ? Text_Read_Prefix : Text_Write_Prefix;
}

// The texts of one table's checks, Read and Write worded apart.
struct TRowTextSlots {
    int IP, Slave, Object, Instance, Property, Net, Len_Number, Len_Other, Add1, Add2, Add6, Poll, Max_Err;
};
// Both slot sets list the same checks in the same field order. The shared helpers therefore pick
// the right table's wording only from the set they are given.
constexpr TRowTextSlots Read_Slots{1438, 1439, 1440, 1441, 1442, 1470, 1471, 1486, 1472, 1473, 1474, 1444, 1445};
constexpr TRowTextSlots Write_Slots{1447, 1448, 1449, 1450, 1451, 1475, 1476, 1487, 1477, 1478, 1479, 1455, 1456};
constexpr int Text_Read_NByte = 1443, Text_Data_Type = 1452, Text_Aspected = 1458, Text_Priority = 1453,
              Text_Write_NByte = 1454, Text_Position = 1598;

// A Position names a place of the column's list ("Device 3", a DALI-2
// position) or is a byte number. A number must fit the 32 bits the tables
// are read back with: one past them (a sum made from a hand-typed NByte) or
// below 0 would address a place nobody meant. A text of digits is a number
// however long.
bool Position_Refused(const String& text)
{
    // A few traced cases. "Device 3" is no number and not all digits, so it passes. "2147483648"
    // parses but exceeds BACnet_Max_Position, so it is refused. "99999999999999999999" does not
    // fit 64 bits, but it is all digits, so it is refused too. An empty cell or a lone "+" leaves
    // no digits and passes.
    const String t = Trim(text);
    std::int64_t value = 0;
    if (TryStrToInt64(t, value)) return value < 0 || value > BACnet_Max_Position;
    const String digits = t.startsWith(u'+') || t.startsWith(u'-') ? t.mid(1) : t;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

// Returns 0 for no fault, otherwise the slot of the address fault. Callers can therefore test the
// result directly in an if. An app type other than 0 or 1 has no address rule, so every cell
// passes.
int Address_Fault(const String& key, int app_type, const TRowTextSlots& texts)
{
    const String text = Trim(key);
    if (app_type == 0) {
        std::uint8_t a, b, c, d;
        return IP_To_Bytes(text, a, b, c, d) ? texts.IP : 0;
    }
    if (app_type == 1) return In(text, 0, 254) ? 0 : texts.Slave;
    return 0;
}

// A number in D_Len must be 1, 2 or 6, while a text must be "M1" to "M8". For "m3", n becomes 3
// and Dest_Add_Fault wants three comma-separated bytes. For 1, D_Add must be 0..255, and for 2 it
// must be 1..65535. Every other path has already returned, so the last line handles only length 6,
// which wants an IP address with a port.
int Destination_Fault(const String& net, const String& len, const String& add, TBACnetTable table,
                      const TRowTextSlots& texts)
{
    if (!In(net, 1, 65535)) return texts.Net;
    int n = 0;
    int length = 0;
    if (TryStrToInt(Trim(len), length)) {
        if (length != 1 && length != 2 && length != 6) return texts.Len_Number;
    } else {
        const String code = Key(len);
        if (code.size() != 2 || code[0] != u'M' || code[1] < u'1' || code[1] > u'8') return texts.Len_Other;
        n = code[1].unicode() - u'0';
    }
    if (n > 0) return Dest_Add_Fault(add, n, table);
    if (length == 1) return In(add, 0, 255) ? 0 : texts.Add1;
    if (length == 2) return In(add, 1, 65535) ? 0 : texts.Add2;
    std::uint8_t a, b, c, d;
    std::uint16_t port;
    return Check_IP_Port(Trim(add), a, b, c, d, port) ? 0 : texts.Add6;
}

// Checks run in column order and the first failure wins. The object code found here decides which
// properties pass. Row stays 0 until Check_BACnet_Tables sets it.
std::optional<TBACnetFault> Read_Row_Fault(const TRowTexts& cells, int app_type)
{
    const TRowTextSlots& s = Read_Slots;
    const auto fault = [](int slot, String tail = {}) { return TBACnetFault{TBACnetTable::Read, 0, slot, tail}; };
    if (const int slot = Address_Fault(cells[BR_Address], app_type, s)) return fault(slot);
    const int code = Check_Object_Type(cells[BR_Object_Type], TBACnetTable::Read);
    if (code < 0) return fault(s.Object);
    if (!In(cells[BR_Instance], 0, 4294967295LL)) return fault(s.Instance);
    if (Check_Property(cells[BR_Property], TBACnetTable::Read, code) < 0) return fault(s.Property);
    if (!In(cells[BR_NByte], 0, 255)) return fault(Text_Read_NByte);
    // The three destination cells are judged only when En_Dest reads "Y" after trimming, in any
    // case. Otherwise whatever they hold goes unchecked.
    if (Key(cells[BR_En_Dest]) == u"Y")
        if (const int slot = Destination_Fault(cells[BR_D_Net], cells[BR_D_Len], cells[BR_D_Add],
                                               TBACnetTable::Read, s))
            return fault(slot);
    if (!In(cells[BR_Poll_Time], 0, 100000000)) return fault(s.Poll);
    if (!In(cells[BR_Max_Err], 0, 65535)) return fault(s.Max_Err);
    // The Tail carries the largest allowed number so the message can name it.
    if (Position_Refused(cells[BR_Position])) return fault(Text_Position, IntToStr(BACnet_Max_Position));
    return std::nullopt;
}

// Differs from the Read check in three ways. The property result feeds the data-type check,
// Priority must be 0..16, and NByte's ceiling comes from the row's own data type.
std::optional<TBACnetFault> Write_Row_Fault(const TRowTexts& cells, int app_type)
{
    const TRowTextSlots& s = Write_Slots;
    const auto fault = [](int slot, String tail = {}) { return TBACnetFault{TBACnetTable::Write, 0, slot, tail}; };
    if (const int slot = Address_Fault(cells[BW_Address], app_type, s)) return fault(slot);
    const int code = Check_Object_Type(cells[BW_Object_Type], TBACnetTable::Write);
    if (code < 0) return fault(s.Object);
    if (!In(cells[BW_Instance], 0, 4294967295LL)) return fault(s.Instance);
    const int property = Check_Property(cells[BW_Property], TBACnetTable::Write, code);
    if (property < 0) return fault(s.Property);
    if (Check_Data_Type(cells[BW_Data_Type], code, property) < 0) {
        const String expected = Aspected_Data_Type_Value(code, property);
        // When the object code has a known Present Value type, the message names it through
        // Text_Aspected. Otherwise the generic data-type text is used.
        return expected.isEmpty() ? fault(Text_Data_Type) : fault(Text_Aspected, expected);
    }
    if (!In(cells[BW_Priority], 0, 16)) return fault(Text_Priority);
    // For example, "Double" gives 8, so an NByte of 9 is refused with the tail "8". A data type
    // this file doesn't list allows up to 255.
    const int most = Check_Num_Byte_Max(cells[BW_Data_Type]);
    if (!In(cells[BW_NByte], 0, most)) return fault(Text_Write_NByte, IntToStr(most));
    if (Key(cells[BW_En_Dest]) == u"Y")
        if (const int slot = Destination_Fault(cells[BW_D_Net], cells[BW_D_Len], cells[BW_D_Add],
                                               TBACnetTable::Write, s))
            return fault(slot);
    // The poll time matters only when Timer reads "Y". That cell is upper-cased but, unlike
    // En_Dest, not trimmed.
    if (cells[BW_Timer].toUpper() == u"Y" && !In(cells[BW_Poll_Time], 0, 100000000)) return fault(s.Poll);
    if (!In(cells[BW_Max_Err], 0, 65535)) return fault(s.Max_Err);
    if (Position_Refused(cells[BW_Position])) return fault(Text_Position, IntToStr(BACnet_Max_Position));
    return std::nullopt;
}

} // namespace

// For example, "Analog Output" sits at index 4 and gives code 5. In the Write table, "Analog
// Input" is skipped and falls through to the number test, which gives -1. The text "300" gives
// 300.
int Check_Object_Type(const String& text, TBACnetTable table)
{
    const String key = Key(text);
    for (std::size_t i = 0; i < Object_Kinds.size(); ++i) {
        if (table == TBACnetTable::Write && !Object_Kinds[i].Write) continue;
        if (Is(key, Object_Kinds[i].Name)) return int(i) + 1;
    }
    const std::int64_t number = Number(text);
    return number >= Proprietary_Type_Min && number <= Proprietary_Type_Max ? int(number) : -1;
}

// Present Value passes for any table and object; the Write table accepts nothing else but a
// proprietary number. For the Read table, the other named properties return their byte size, 1 to
// 5 here.
int Check_Property(const String& text, TBACnetTable table, int code)
{
    const String key = Key(text);
    const bool read = table == TBACnetTable::Read;
    if (Is(key, "Present Value (85)")) return BACnet_Present_Value;
    if (Is(key, "Object Identifier (75)")) return read ? 4 : -1;
    // Codes 2, 3, 6, 7, 11 and 13 are the Multi-State and Binary kinds in Object_Kinds, so those
    // kinds have no Units. Polarity is kept to codes 6, 7 and 13 (the Binary kinds), and Number of
    // States to codes 2, 3 and 11 (the Multi-State kinds).
    if (Is(key, "Units (117)")) return read && !Among(code, {2, 3, 6, 7, 11, 13}) ? 4 : -1;
    // Code 1 is Accumulator, the only kind given Scale and PreScale.
    if (Is(key, "Scale (187)")) return read && code == 1 ? 1 : -1;
    if (Is(key, "PreScale (185)")) return read && code == 1 ? 5 : -1;
    if (Is(key, "Polarity (84)")) return read && Among(code, {6, 7, 13}) ? 1 : -1;
    if (Is(key, "Event State (36)")) return read ? 4 : -1;
    if (Is(key, "Status Flags (111)")) return read ? 1 : -1;
    if (Is(key, "Object Type (79)")) return read ? 2 : -1;
    if (Is(key, "Number of States (74)")) return read && Among(code, {2, 3, 11}) ? 4 : -1;
    const std::int64_t number = Number(text);
    if (number >= Proprietary_Property_Min && number <= Proprietary_Property_Max) return BACnet_Proprietary_Property;
    return -1;
}

// A traced case is code 12 (Analog Value) with "Real" for Present Value, which returns 4. The same
// code with "Double" matches nothing and returns -1. Any property other than Present Value returns
// 1000 before the text is read.
int Check_Data_Type(const String& text, int code, int property_result)
{
    if (property_result != BACnet_Present_Value) return 1000;
    const String key = Key(text);
    if (Is(key, "Unsigned Int") && Among(code, {3, 10, 11})) return 4;
    if (Is(key, "Signed Int") && code == 8) return 4;
    if (Is(key, "Real") && Among(code, {5, 12})) return 4;
    if (Is(key, "Double") && code == 9) return 8;
    if (Is(key, "Enumerated") && Among(code, {7, 13})) return 1;
    if (Proprietary_Code(code)) return 1;
    return -1;
}

// Mirrors the type branches of Check_Data_Type. A proprietary code, or a code those branches don't
// name, gets an empty result.
String Aspected_Data_Type_Value(int code, int property_result)
{
    if (property_result != BACnet_Present_Value) return {};
    if (Among(code, {3, 10, 11})) return QStringLiteral("Unsigned Int");
    if (Among(code, {5, 12})) return QStringLiteral("Real");
    if (Among(code, {7, 13})) return QStringLiteral("Enumerated");
    if (code == 8) return QStringLiteral("Signed Int");
    if (code == 9) return QStringLiteral("Double");
    return {};
}

// The match ignores case. Any other text, empty included, allows 255, which is the same ceiling as
// the Read table's NByte.
int Check_Num_Byte_Max(const String& data_type)
{
    const String key = Key(data_type);
    if (Is(key, "Null")) return 0;
    if (Is(key, "Boolean")) return 1;
    if (Is(key, "Double")) return 8;
    if (Is(key, "Bit String")) return 120;
    for (const char* four : {"Unsigned Int", "Signed Int", "Real", "Enumerated", "Date", "Time", "Object ID"})
        if (Is(key, four)) return 4;
    return 255;
}

// For n = 3, "10,20" is too few, "10,300,1" has a bad byte and "1,2,3,4" is too many at its fourth
// item. An empty item, as in "1,,2", reads as -1 and counts as a bad byte.
int Dest_Add_Fault(const String& text, int n, TBACnetTable table)
{
    const bool read = table == TBACnetTable::Read;
    const int too_few = read ? 1488 : 1489, bad_byte = read ? 1482 : 1483, too_many = read ? 1484 : 1485;
    const String address = Trim(text);
    if (address.isEmpty()) return too_few;
    int count = 0;
    for (const String& item : address.split(u',')) {
        if (!In(item, 0, 255)) return bad_byte;
        if (++count > n) return too_many;
    }
    return count < n ? too_few : 0;
}

// Shows the error itself and reports only whether the address was refused.
bool Check_Dest_Add(const String& text, int n, TBACnetTable table, int row)
{
    const int slot = Dest_Add_Fault(text, n, table);
    if (slot == 0) return false;
    Show_Error(BACnet_Fault_Text({table, row, slot, {}}));
    return true;
}

// A number outside Object_Kinds gives an empty name.
String Get_ObjType_EDE(int ede_type)
{
    const TObjectKind* kind = Kind_Of_Ede(ede_type);
    return kind ? QString::fromLatin1(kind->Name) : String();
}

String Get_DataType_EDE(int ede_type)
{
    const TObjectKind* kind = Kind_Of_Ede(ede_type);
    // An unknown number gives "Null", which Check_Num_Byte_Max then limits to 0 bytes.
    return QString::fromLatin1(kind ? kind->Data_Type : "Null");
}

int Get_NumByte_EDE(int ede_type)
{
    const TObjectKind* kind = Kind_Of_Ede(ede_type);
    // An unknown number falls back to 4 bytes.
    return kind ? kind->Bytes : 4;
}

// Traced cases: "Analog Input" (code 4) with Present Value gives "4", and "Status Flags (111)"
// gives "1" from its size. A proprietary property returns 200, so the hint is empty.
String BACnet_Read_NByte_Hint(const String& object_type, const String& property)
{
    if (Trim(object_type).isEmpty() || Trim(property).isEmpty()) return {};
    const int code = Check_Object_Type(object_type, TBACnetTable::Read);
    const int result = Check_Property(property, TBACnetTable::Read, code);
    if (result >= 1 && result <= 49) return IntToStr(result);
    if (result != BACnet_Present_Value) return {};
    if (Among(code, {1, 2, 3, 4, 5, 8, 10})) return QStringLiteral("4");
    if (Among(code, {6, 7})) return QStringLiteral("1");
    if (code == 9) return QStringLiteral("8");
    return {};
}

std::optional<TBACnetFault> Check_BACnet_Tables(const std::vector<TRowTexts>& read,
                                                const std::vector<TRowTexts>& write, int app_type)
{
    // Rows are compared on the Enable cell exactly, with no trimming or case folding. Row is the
    // 1-based position in rows. The Read table is checked in full before any Write row.
    const auto run = [app_type](const std::vector<TRowTexts>& rows, int enable, auto check)
        -> std::optional<TBACnetFault> {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i][std::size_t(enable)] != u"Y") continue;
            if (auto fault = check(rows[i], app_type)) {
                fault->Row = int(i) + 1;
                return fault;
            }
        }
        return std::nullopt;
    };
    if (auto fault = run(read, BR_Enable, Read_Row_Fault)) return fault;
    return run(write, BW_Enable, Write_Row_Fault);
}

String BACnet_Fault_Text(const TBACnetFault& fault)
{
    // For the Position fault, Tail is the largest position; for others it is the expected data
    // type, the byte maximum or empty.
    return Lang_Text(Prefix(fault.Table)) + IntToStr(fault.Row) + Lang_Text(fault.Slot) + fault.Tail;
}

/*
 * Defines the BACnet Read and Write table layouts, which give each column its editor, fixed items,
 * colour, stored attribute name and load default, and reads the settings the window takes from
 * other configuration files. Each layout comes in two static variants that differ only in key
 * column, chosen by whether the BACnet type carries a device address, so references to them stay
 * valid. The Position combos join fixed device, group, broadcast and scene names with the enabled
 * positions of the DALI2 file. Missing or broken files read as "nothing found" and raise no error.
 */
#include "tables/bacnet/UBACnetAccessFiles.h"

#include "core/UConfigStore.h"
#include "platform/Files.h"
#include "platform/Xml.h"

namespace {

using enum TEditorType;
constexpr TAlignment Centre = TAlignment::taCenter;

// Built once on first use and shared by the Destination_Length column of both tables.
const std::vector<String>& Destination_Lengths()
{
    static const std::vector<String> items = {"1", "2", "6", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8"};
    return items;
}

const std::vector<String>& Start_Bits()
{
    static const std::vector<String> items = {"0", "1", "2", "3", "4", "5", "6", "7"};
    return items;
}

// Related columns share a group colour, the same in Read and Write.
const TColor Box = Rgb(0xFFD8B0), Device = Rgb(0xC9E4E4), Object = Rgb(0xE0FAFE), Dest = Rgb(0xE8E8FF),
             Timing = Rgb(0xA8FFA8), Place = Rgb(0xFCD6F4), Name = clWhite;

// A column's place in this list is its grid column, which the window's BR_ indexes address.
// Position has no fixed items, because the window fills its combo from BACnet_Read_Positions.
TTableColumns Read_Columns()
{
    return {
        {.Header = 1408, .Width = 40},
        {.Header = 1490, .Editor = edDataCheckBox, .Width = 50, .Color = Box, .Alignment = Centre, .Attr = "Enable",
         .Load_Default = "Y"},
        {.Header = 1409, .Width = 110, .Color = Device, .Attr = "IP_Address_Slave_ID"},
        {.Header = 1411, .Editor = edComboEdit,
         .Items = {"Accumulator", "Multi-State Input", "Multi-State Output", "Multi-State Value", "Analog Input",
                   "Analog Output", "Analog Value", "Binary Input", "Binary Output", "Binary Value", "Integer Value",
                   "Large Analog Value", "Positive Integer Value", "Life Safety Point", "Life Safety Zone"},
         .Width = 150, .Color = Object, .Attr = "Object_Type"},
        {.Header = 1412, .Width = 80, .Color = Object, .Attr = "Instance"},
        {.Header = 1413, .Editor = edComboEdit,
         .Items = {"Present Value (85)", "Object Identifier (75)", "Units (117)", "Scale (187)", "PreScale (185)",
                   "Polarity (84)", "Event State (36)", "Status Flags (111)", "Object Type (79)",
                   "Number of States (74)"},
         .Width = 150, .Color = Object, .Attr = "Property"},
        {.Header = 1414, .Width = 50, .Color = Object, .Attr = "NumByte"},
        {.Header = 1462, .Editor = edDataCheckBox, .Width = 55, .Color = Dest, .Alignment = Centre,
         .Attr = "Enable_Destination", .Load_Default = "N"},
        {.Header = 1463, .Width = 55, .Color = Dest, .Attr = "Destination_Network"},
        {.Header = 1464, .Editor = edComboList, .Items = Destination_Lengths(), .Width = 50, .Color = Dest,
         .Attr = "Destination_Length"},
        {.Header = 1465, .Width = 110, .Color = Dest, .Attr = "Destination_Address"},
        {.Header = 1415, .Width = 65, .Color = Timing, .Attr = "PollTime"},
        {.Header = 1416, .Width = 55, .Color = Timing, .Attr = "MaxError"},
        {.Header = 1417, .Editor = edComboList, .Width = 90, .Color = Place, .Attr = "Position"},
        {.Header = 1418, .Editor = edComboList, .Items = Start_Bits(), .Width = 60, .Color = Place, .Hidden = true,
         .Attr = "StartBit"},
        {.Header = 1460, .Editor = edDataCheckBox, .Width = 50, .Color = Place, .Alignment = Centre, .Hidden = true,
         .Attr = "Swap", .Load_Default = "N"},
        {.Header = 1480, .Editor = edComboList,
         .Items = {"None", "Float to Int", "(Float to Int) * 10", "(Float to Int) * 100"}, .Width = 120,
         .Color = Place, .Hidden = true, .Attr = "ConvertFrom", .Load_Default = "None"},
        {.Header = 1419, .Width = 200, .Color = Name, .Attr = "Mnemonic"},
    };
}

// Same groups as Read, with Data_Type, Priority, OnChange and OnTimer added, so after the object
// type the Write indexes differ from Read's; only the address stays at column 2 in both.
TTableColumns Write_Columns()
{
    return {
        {.Header = 1420, .Width = 40},
        {.Header = 1491, .Editor = edDataCheckBox, .Width = 50, .Color = Box, .Alignment = Centre, .Attr = "Enable",
         .Load_Default = "Y"},
        {.Header = 1421, .Width = 110, .Color = Device, .Attr = "IP_Address_Slave_ID"},
        {.Header = 1423, .Editor = edComboEdit,
         .Items = {"Multi-State Output", "Multi-State Value", "Analog Output", "Analog Value", "Binary Output",
                   "Binary Value", "Integer Value", "Large Analog Value", "Positive Integer Value"},
         .Width = 150, .Color = Object, .Attr = "Object_Type"},
        {.Header = 1424, .Editor = edComboList,
         .Items = {"Null", "Boolean", "Unsigned Int", "Signed Int", "Real", "Double", "Octet String",
                   "Character String", "Bit String", "Enumerated", "Date", "Time", "Object ID"},
         .Width = 110, .Color = Object, .Attr = "Data_Type"},
        {.Header = 1425, .Width = 80, .Color = Object, .Attr = "Instance"},
        {.Header = 1426, .Editor = edComboEdit, .Items = {"Present Value (85)"}, .Width = 130, .Color = Object,
         .Attr = "Property"},
        {.Header = 1427, .Width = 55, .Color = Object, .Attr = "Priority"},
        {.Header = 1428, .Width = 50, .Color = Object, .Attr = "NumByte"},
        {.Header = 1466, .Editor = edDataCheckBox, .Width = 55, .Color = Dest, .Alignment = Centre,
         .Attr = "Enable_Destination", .Load_Default = "N"},
        {.Header = 1467, .Width = 55, .Color = Dest, .Attr = "Destination_Network"},
        {.Header = 1468, .Editor = edComboList, .Items = Destination_Lengths(), .Width = 50, .Color = Dest,
         .Attr = "Destination_Length"},
        {.Header = 1469, .Width = 110, .Color = Dest, .Attr = "Destination_Address"},
        {.Header = 1429, .Editor = edDataCheckBox, .Width = 55, .Color = Timing, .Alignment = Centre,
         .Attr = "OnChange", .Load_Default = "N"},
        {.Header = 1430, .Editor = edDataCheckBox, .Width = 50, .Color = Timing, .Alignment = Centre,
         .Attr = "OnTimer", .Load_Default = "N"},
        {.Header = 1431, .Width = 65, .Color = Timing, .Attr = "PollTime"},
        {.Header = 1432, .Width = 55, .Color = Timing, .Attr = "MaxError"},
        {.Header = 1433, .Editor = edComboList, .Width = 90, .Color = Place, .Attr = "Position"},
        {.Header = 1434, .Editor = edComboList, .Items = Start_Bits(), .Width = 60, .Color = Place, .Hidden = true,
         .Attr = "StartBit"},
        {.Header = 1461, .Editor = edDataCheckBox, .Width = 50, .Color = Place, .Alignment = Centre, .Hidden = true,
         .Attr = "Swap", .Load_Default = "N"},
        {.Header = 1481, .Editor = edComboList,
         .Items = {"None", "Int to Float", "(Int to Float) / 10", "(Int to Float) / 100"}, .Width = 120,
         .Color = Place, .Hidden = true, .Attr = "ConvertFrom", .Load_Default = "None"},
        {.Header = 1435, .Width = 200, .Color = Name, .Attr = "Mnemonic"},
    };
}

// "Device 0" to "Device 63": the 64 names that start both Position lists.
std::vector<String> Devices()
{
    std::vector<String> items;
    for (int i = 0; i < 64; ++i) items.push_back(QStringLiteral("Device %1").arg(i));
    return items;
}

} // namespace

// Types 0 and 1 address devices, and the window treats 0 as IP; any other type, negative ones
// included, has no address column.
bool BACnet_Type_Has_Address(int app_type)
{
    return app_type == 0 || app_type == 1;
}

const TTableLayout& BACnet_Read_Layout(int app_type)
{
    // Both layouts are built on the first call and live until the program ends; they differ only
    // in key column.
    static const TTableLayout by_address{"BACnet_Read", BR_Address, Read_Columns()};
    static const TTableLayout by_object{"BACnet_Read", BR_Object_Type, Read_Columns()};
    return BACnet_Type_Has_Address(app_type) ? by_address : by_object;
}

const TTableLayout& BACnet_Write_Layout(int app_type)
{
    // The same choice as for Read, between BW_Address and BW_Object_Type as key.
    static const TTableLayout by_address{"BACnet_Write", BW_Address, Write_Columns()};
    static const TTableLayout by_object{"BACnet_Write", BW_Object_Type, Write_Columns()};
    return BACnet_Type_Has_Address(app_type) ? by_address : by_object;
}

std::vector<String> BACnet_Read_Positions()
{
    // 64 devices, then Group 1-16, Broadcast and Scene 1-16: 97 items in that order.
    std::vector<String> items = Devices();
    for (int i = 1; i <= 16; ++i) items.push_back(QStringLiteral("Group %1").arg(i));
    items.push_back(QStringLiteral("Broadcast"));
    for (int i = 1; i <= 16; ++i) items.push_back(QStringLiteral("Scene %1").arg(i));
    return items;
}

std::vector<String> BACnet_Write_Positions(const std::vector<String>& dali2_positions)
{
    // The 64 devices followed by the given positions as they come, duplicates kept.
    std::vector<String> items = Devices();
    items.insert(items.end(), dali2_positions.begin(), dali2_positions.end());
    return items;
}

std::vector<String> Load_DALI2_Positions(const String& path)
{
    std::vector<String> positions;
    // A missing file gives no positions and no error.
    if (!FileExists(path)) return positions;
    TXMLDocument doc;
    try {
        Load_Configuration_File(doc, path);
    } catch (const Exception&) {
        // The DALI window reports its own broken file; here it only offers no positions.
        return positions;
    }
    const TXMLNode root = doc.DocumentElement();
    // Only a file whose root is DALI2_Access counts; any other root gives an empty list.
    if (!root || root.NodeName() != u"DALI2_Access") return positions;
    const TXMLNode rules = root.ChildNode(QStringLiteral("DALI2_SetAccess_Rules"));
    if (!rules) return positions;
    // Only children named row count; other elements are passed over.
    for (const TXMLNode& row : rules.ChildNodes()) {
        if (row.NodeName() != u"row") continue;
        // A row without Enable counts as enabled; any value other than exactly "Y", e.g. "y" or
        // "N", leaves it out.
        if (row.AttributeOr(QStringLiteral("Enable"), QStringLiteral("Y")) != u"Y") continue;
        // A row without Position adds nothing, but an empty Position adds an empty item.
        if (row.HasAttribute(QStringLiteral("Position"))) positions.push_back(row.Attribute(QStringLiteral("Position")));
    }
    return positions;
}

bool Load_BACnet_Type(const String& path, int& app_type)
{
    // Set first, so every false return leaves the type at 0.
    app_type = 0;
    if (!FileExists(path)) return false;
    TXMLDocument doc;
    try {
        Load_Configuration_File(doc, path);
    } catch (const Exception&) {
        return false;
    }
    const TXMLNode root = doc.DocumentElement();
    if (!root) return false;
    const TXMLNode type = root.ChildNode(QStringLiteral("BACnet_Type"));
    if (!type) return false;
    // Text that is not a number still returns true, with type 0; e.g. " 1 " trims to 1, while
    // "abc" gives 0.
    app_type = StrToIntDef(Trim(type.Text()), 0);
    return true;
}

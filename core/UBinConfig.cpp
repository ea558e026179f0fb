// The device parameter images bank1.bin and bank2.bin.
#include "core/UBinConfig.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "platform/Files.h"
#include "platform/Xml.h"

#include <QHash>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// ---- Layout of the images ------------------------------------------------------

constexpr int Param_Block_Size = 2048;
// The checksum is the last four bytes of the 2048-byte block; Put_Param_Block sums the 2044 bytes
// before them.
constexpr int Checksum_Offset = 2044;

// Bank2 starts with a 256-byte head (a 32-bit zero, then the DALI flag words) ahead of the 64 KiB
// SNMP region, so the image is 65,792 bytes.
constexpr int Bank2_Head_Size = 256;
// The 81 words fill bytes 4 to 165 of the head; only the first 64 are read from the DALI file, and
// the rest stay zero.
constexpr int DALI_Flag_Words = 81;
constexpr int DALI_Short_Addresses_In_Use = 64;

constexpr int SNMP_Records = 512;
constexpr int SNMP_Record_Size = 36;
constexpr int Region_Size = 65536;
// The region holds 512 records of 36 bytes, then one zero byte that is the empty text, then the
// pool texts, each followed by a zero byte.
constexpr int Empty_Text_Offset = SNMP_Records * SNMP_Record_Size; // 0x4800
constexpr int Pool_Offset = Empty_Text_Offset + 1;                 // 0x4801
constexpr int Pool_Capacity = Region_Size - Pool_Offset;           // 47103

// The request table lies 256 bytes past bank2's own address, where the SNMP region starts once the
// head is skipped; pool addresses are computed from it.
constexpr std::uint32_t Bank2_Device_Address = 0x80000;
constexpr std::uint32_t Request_Table_Device_Address = 0x80100;

constexpr int Station_Name_Field = 16;
// The last byte of the field stays zero: the device reads a terminated text.
constexpr int Station_Name_Max = Station_Name_Field - 1;

// Parameter block fields the configuration fills.
constexpr int Off_IP = 40, Off_Mask = 44, Off_Gateway = 48;
constexpr int Off_Console_Port = 56;
constexpr int Off_Station_Name = 80;
constexpr int Off_Record_Count = 484;
constexpr int Off_Request_Table = 488;
constexpr int Off_Bank2_Address = 1532;
constexpr int Off_DALI_Switches = 1892;

// Bits 16 and 17 of the switches word at offset 1892.
constexpr std::uint32_t DALI_Scan_Disabled = 0x10000;
constexpr std::uint32_t DALI_2_Enabled = 0x20000;

// DALI device flag bits.
constexpr std::uint16_t Flag_In_Use = 0x8000;
constexpr std::uint16_t Flag_Start_Break = 0x0001;
constexpr std::uint16_t Flag_Min_Max_Only = 0x0004;
constexpr std::uint16_t Flag_Recall_Min_Max = 0x0008;
constexpr std::uint16_t Flag_Recall_Old_Value = 0x0010;

// SNMP manager record flag bits.
constexpr std::uint32_t SNMP_On_Change = 0x00001, SNMP_On_Command = 0x00002, SNMP_On_Timer = 0x00004,
                        SNMP_Type_Int = 0x00008, SNMP_V1 = 0x00010, SNMP_V2 = 0x00020, SNMP_V3 = 0x00040,
                        SNMP_Cancel = 0x00080, SNMP_V3_Auth = 0x01000, SNMP_V3_Priv = 0x02000,
                        SNMP_Auth_MD5 = 0x04000, SNMP_Auth_Other = 0x08000, SNMP_Priv_DES = 0x10000,
                        SNMP_Priv_Other = 0x20000;

// Texts of the messages this unit shows.
constexpr int Text_Project_Not_Valid = 18;
// Slots passed to Lang_Text; the row messages get the row number formatted into them.
constexpr int Text_Write_Failed = 1520;
constexpr int Text_Number_Bytes = 1521;
constexpr int Text_Too_Many_Requests = 1522;
constexpr int Text_Pool_Full = 1523;
constexpr int Text_Not_Built = 1524;

// ---- Little-endian buffer ----------------------------------------------------------

class TByteImage {
public:
    // The buffer starts all zero, so every byte that no field writes is zero in the image.
    explicit TByteImage(int size) : FBytes(size, '\0') {}

    // Only the low 8 bits are kept; Put16 and Put32 store little-endian, so Put32 of 0x12345678
    // writes 78 56 34 12. Callers keep offsets within the size given at construction.
    void Put8(int offset, std::uint32_t value) { FBytes[offset] = char(value & 0xFF); }
    void Put16(int offset, std::uint32_t value)
    {
        Put8(offset, value);
        Put8(offset + 1, value >> 8);
    }
    void Put32(int offset, std::uint32_t value)
    {
        Put16(offset, value);
        Put16(offset + 2, value >> 16);
    }
    std::uint32_t Get32(int offset) const
    {
        std::uint32_t value = 0;
        // Reads the bytes from the highest down, the inverse of Put32: bytes 01 02 03 04 give
        // 0x04030201.
        for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(FBytes[offset + i]);
        return value;
    }
    // One byte per character: the low 8 bits of its 16-bit code.
    void PutText(int offset, const String& text)
    {
        // No terminator is written; the zero byte after each text comes from the zeroed buffer.
        for (int i = 0; i < text.size(); ++i) Put8(offset + i, text[i].unicode());
    }
    std::uint32_t ByteSum(int count) const
    {
        // A plain sum of unsigned bytes: 2044 bytes of at most 255 add up to at most 521,220, far
        // below the 32-bit limit.
        std::uint32_t sum = 0;
        for (int i = 0; i < count; ++i) sum += std::uint8_t(FBytes[i]);
        return sum;
    }
    const QByteArray& Bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

// ---- One build ---------------------------------------------------------------------

struct TSNMPRecord {
    // A default record is all zero and refers only to the empty text; Put_SNMP_Manager_Table uses
    // one for every unused slot.
    std::uint32_t Time = 0;
    std::uint32_t IP = 0;
    std::uint32_t Flags = 0;
    // String pool references, 0 = the empty text.
    int User = 0; // community for versions 1 and 2
    int Auth_Pass = 0;
    int Priv_Pass = 0;
    int OID = 0;
    std::uint16_t Position = 0;
    std::uint8_t ConvertFrom = 0;
    std::uint8_t Mode = 0;
    std::uint8_t Number_Bytes = 0;
};

// Build runs in a fixed order: the block defaults, then the three files overwrite fields, then the
// checksum over the finished block, and last bank2, whose addresses come from the request table
// field. Records and pool texts accumulate, so one builder serves one build.
class TBinBuilder {
public:
    explicit TBinBuilder(const TBinConfigFiles& files) : FFiles(files) {}

    TBinImages Build()
    {
        Init_Param_Block();
        Read_ParGen_Params();
        Read_DALI_Device_Flags();
        Read_SNMP_Manager_Rows();
        TBinImages images;
        images.Bank1 = Put_Param_Block();
        TByteImage bank2(Bank2_Head_Size + Region_Size);
        Put_Bank2_Header(bank2);
        Put_SNMP_Manager_Table(bank2, FParam.Get32(Off_Request_Table));
        images.Bank2 = bank2.Bytes();
        return images;
    }

private:
    void Init_Param_Block();
    void Read_ParGen_Params();
    void Read_DALI_Device_Flags();
    void Read_SNMP_Manager_Rows();
    void Read_SNMP_Manager_Row(const TXMLNode& row, int rowNumber);
    int Pool_String_Index(const String& text, int rowNumber);
    QByteArray Put_Param_Block();
    void Put_Bank2_Header(TByteImage& bank2) const;
    void Put_SNMP_Manager_Table(TByteImage& bank2, std::uint32_t base) const;

    // The root of the file, or nothing when the file does not exist. A file
    // that exists but cannot be loaded stops the build.
    std::optional<TXMLNode> Load_Root(const String& path);

    // Held by reference, so the files must outlive the builder; Build_Bin_Images keeps both within
    // one expression.
    const TBinConfigFiles& FFiles;
    // One document reused by every Load_Root; each reader finishes with its root before the next
    // file is loaded.
    TXMLDocument FXml;
    TByteImage FParam{Param_Block_Size};
    std::array<std::uint16_t, DALI_Flag_Words> FDALI_Flags{};
    std::vector<TSNMPRecord> FRecords;
    TSNMPStringPool FPool;
};

std::optional<TXMLNode> TBinBuilder::Load_Root(const String& path)
{
    // A folder or device in the file's place is refused, never taken for
    // no file: images built from the defaults would go to the device.
    if (!PathExists(path)) return std::nullopt;
    Load_Configuration_File(FXml, path);
    return FXml.DocumentElement();
}

void TBinBuilder::Init_Param_Block()
{
    const std::uint8_t ip[] = {192, 168, 2, 205};
    const std::uint8_t mask[] = {255, 255, 255, 0};
    for (int i = 0; i < 4; ++i) {
        FParam.Put8(Off_IP + i, ip[i]);
        FParam.Put8(Off_Mask + i, mask[i]);
        FParam.Put8(Off_Gateway + i, 255);
    }
    FParam.Put32(0, 125000);
    FParam.Put32(4, 125000);
    FParam.Put32(8, 0);
    FParam.Put32(12, 9600);
    FParam.Put16(16, 8);
    FParam.Put16(52, 10000);
    FParam.Put16(54, 10001);
    FParam.Put16(Off_Console_Port, 10001);
    FParam.Put32(404, 38400);
    FParam.Put8(431, 1);
    // Bytes 436 to 443 each hold 8.
    for (int i = 436; i <= 443; ++i) FParam.Put8(i, 8);
    FParam.Put16(460, 3671);
    FParam.Put16(468, 50000);
    FParam.Put16(470, 50001);
    FParam.Put16(472, 50002);
    FParam.Put16(478, 512);
    FParam.Put32(Off_Record_Count, 0);
    FParam.Put32(Off_Request_Table, Request_Table_Device_Address);
    FParam.Put32(1896, 6000);
    FParam.Put32(1900, 100);
}

// The element's text read as an integer, or the fallback when the element is
// missing or its text is no number.
int Element_Int(const TXMLNode& root, const char* name, int fallback)
{
    const TXMLNode node = root.ChildNode(QString::fromLatin1(name));
    return node ? StrToIntDef(node.Text(), fallback) : fallback;
}

bool Element_Is(const TXMLNode& root, const char* name, const char* text)
{
    const TXMLNode node = root.ChildNode(QString::fromLatin1(name));
    // The comparison is exact, so " 1" or "01" does not count as "1".
    return node && node.Text() == QLatin1String(text);
}

void TBinBuilder::Read_ParGen_Params()
{
    // Written before the file is read, so the block holds bank2's address even when the parameter
    // file is missing.
    FParam.Put32(Off_Bank2_Address, Bank2_Device_Address);
    const std::optional<TXMLNode> root = Load_Root(FFiles.ParGen);
    if (!root) return;

    // Address parts keep their low 8 bits: the form has validated them, and a
    // hand-edited 300 is the device's 44, as it always was.
    struct TQuad {
        int Offset;
        const char* Names[4];
        int Fallbacks[4];
    };
    static const TQuad quads[] = {
        {Off_IP, {"SNMP_Manager_IP1", "SNMP_Manager_IP2", "SNMP_Manager_IP3", "SNMP_Manager_IP4"}, {192, 168, 0, 10}},
        {Off_Mask, {"SNMP_Manager_SM1", "SNMP_Manager_SM2", "SNMP_Manager_SM3", "SNMP_Manager_SM4"}, {255, 255, 255, 0}},
        {Off_Gateway, {"SNMP_Manager_GAT1", "SNMP_Manager_GAT2", "SNMP_Manager_GAT3", "SNMP_Manager_GAT4"}, {192, 168, 0, 1}},
    };
    for (const TQuad& quad : quads)
        for (int i = 0; i < 4; ++i) FParam.Put8(quad.Offset + i, std::uint32_t(Element_Int(*root, quad.Names[i], quad.Fallbacks[i])));

    // Any text but "0" means a gateway is used; only a missing element or "0" means none.
    const TXMLNode gateway = root->ChildNode(QStringLiteral("SNMP_Manager_EN_GAT"));
    // With no gateway, the parts just read are overwritten with 255.255.255.255.
    if (!gateway || gateway.Text() == QLatin1String("0"))
        for (int i = 0; i < 4; ++i) FParam.Put8(Off_Gateway + i, 255);

    const TXMLNode station = root->ChildNode(QStringLiteral("SNMP_Name_of_Station"));
    // A missing element gives the default name; left(15) keeps the first 15 characters of a
    // 20-character name.
    const String name = station ? station.Text() : QStringLiteral("devicename1");
    FParam.PutText(Off_Station_Name, name.left(Station_Name_Max));

    // A missing or non-numeric port gives 10001; Put16 keeps 16 bits, so 70000 would be stored as
    // 4464.
    FParam.Put16(Off_Console_Port, std::uint32_t(Element_Int(*root, "DALI_CONSOLE_PORT", 10001)));

    std::uint32_t switches = 0;
    // The whole word is replaced, so a switch that is not "1" is cleared.
    if (Element_Is(*root, "DALI_DISABLE_SCAN", "1")) switches |= DALI_Scan_Disabled;
    if (Element_Is(*root, "DALI_ENABLE_DALI_2", "1")) switches |= DALI_2_Enabled;
    FParam.Put32(Off_DALI_Switches, switches);
}

void TBinBuilder::Read_DALI_Device_Flags()
{
    const std::optional<TXMLNode> root = Load_Root(FFiles.DALI_Access);
    if (!root) return;
    // Only addresses 0 to 63 are read; for n = 5 the elements are DALI_ID_DEVICE_5,
    // DALI_ID_DEVICE_5_DIMMING_MODE and so on.
    for (int n = 0; n < DALI_Short_Addresses_In_Use; ++n) {
        const String base = QStringLiteral("DALI_ID_DEVICE_") + String::number(n);
        auto is = [&](const char* suffix, const char* text) {
            const TXMLNode node = root->ChildNode(base + QLatin1String(suffix));
            return node && node.Text() == QLatin1String(text);
        };
        std::uint16_t flags = 0;
        if (is("", "1")) flags |= Flag_In_Use;
        if (is("_DIMMING_MODE", "Start Break")) flags |= Flag_Start_Break;
        if (is("_MIN_MAN_VALUE", "1")) flags |= Flag_Min_Max_Only;
        // Both bits test the same element with an exact text, so at most one of them is set.
        if (is("_RECALL_LEVEL", "Recall Min-Max Level for Switch")) flags |= Flag_Recall_Min_Max;
        if (is("_RECALL_LEVEL", "Recall Old Value Level for Switch")) flags |= Flag_Recall_Old_Value;
        FDALI_Flags[std::size_t(n)] = flags;
    }
}

std::uint8_t ConvertFrom_Code(const String& text)
{
    // Trimmed and case-blind: " float * 10 " gives 2; any other text, including "FLOAT*10" or an
    // empty one, gives 0.
    const String code = UpperCase(Trim(text));
    if (code == QLatin1String("FLOAT")) return 1;
    if (code == QLatin1String("FLOAT * 10")) return 2;
    if (code == QLatin1String("FLOAT * 100")) return 3;
    return 0;
}

String Row_Message(int slot, int rowNumber)
{
    return Format(Lang_Text(slot), {rowNumber});
}

void TBinBuilder::Read_SNMP_Manager_Rows()
{
    // Reset here so that a missing SNMP file leaves zero records and the default table address.
    FParam.Put32(Off_Record_Count, 0);
    FParam.Put32(Off_Request_Table, Request_Table_Device_Address);
    const std::optional<TXMLNode> root = Load_Root(FFiles.SNMP_Manager);
    if (!root) return;
    // Rows are the root's elements whatever their name; comments and text
    // between them are no rows. Row numbers count them from 1, as the editor
    // numbers its table.
    int rowNumber = 0;
    for (const TXMLNode& row : root->ChildNodes()) {
        // Disabled rows are counted too, so a message names the row as the editor shows it.
        ++rowNumber;
        // A row without Enable counts as used; an empty one does not.
        if (row.HasAttribute(QStringLiteral("Enable")) && !SNMP_Row_Enabled(row.Attribute(QStringLiteral("Enable"))))
            continue;
        // Checked before the row is read: 512 enabled rows pass, and the 513th throws with its own
        // row number.
        if (int(FRecords.size()) == SNMP_Records) throw EBinConfigError(Row_Message(Text_Too_Many_Requests, rowNumber));
        Read_SNMP_Manager_Row(row, rowNumber);
    }
    // Written only after the loop; a throw ends the build, so no partial count is used.
    FParam.Put32(Off_Record_Count, std::uint32_t(FRecords.size()));
}

void TBinBuilder::Read_SNMP_Manager_Row(const TXMLNode& row, int rowNumber)
{
    // attr gives the fallback when the attribute is missing; intAttr also gives it when the text
    // is no number.
    auto attr = [&](const char* name, const char* fallback = "") {
        return row.AttributeOr(QString::fromLatin1(name), QString::fromLatin1(fallback));
    };
    auto upper = [&](const char* name) { return UpperCase(attr(name)); };
    auto intAttr = [&](const char* name, int fallback) {
        return row.HasAttribute(QString::fromLatin1(name)) ? StrToIntDef(attr(name), fallback) : fallback;
    };

    TSNMPRecord record;

    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    IP_To_Bytes(attr("IP_Address"), a, b, c, d);
    record.IP = (std::uint32_t(a) << 24) | (std::uint32_t(b) << 16) | (std::uint32_t(c) << 8) | d;

    // A missing Version reads as "1"; SNMP_Version_Number then makes any non-number 1, keeps 1 and
    // 2, and makes every other number 3.
    const String versionText = row.HasAttribute(QStringLiteral("Version")) ? attr("Version") : QStringLiteral("1");
    const int version = SNMP_Version_Number(versionText);
    record.Flags |= version == 1 ? SNMP_V1 : version == 2 ? SNMP_V2 : SNMP_V3;

    // Missing texts take the device's own defaults.
    const std::vector<String> texts = SNMP_Pool_Texts({versionText, attr("OID"), attr("Community_String", "quenta"),
                                                       attr("User", "admin"), attr("Auth_Pass", "Quotaverbena"),
                                                       attr("Priv_Pass", "Lindomarquet")});
    std::vector<int> refs;
    // Every text is pooled before the record is filled, so a full pool stops the build at this
    // row; refs[0] is the OID in both shapes of the list.
    for (const String& text : texts) refs.push_back(Pool_String_Index(text, rowNumber));
    record.OID = refs[0];

    if (upper("Type") == QLatin1String("INT")) record.Flags |= SNMP_Type_Int;
    const String mode = upper("Mode");
    // GET gives 0, SET gives 1, and any other text, empty included, gives 2.
    record.Mode = mode == QLatin1String("GET") ? 0 : mode == QLatin1String("SET") ? 1 : 2;
    if (upper("On_Change") == QLatin1String("Y")) record.Flags |= SNMP_On_Change;
    if (upper("On_Command") == QLatin1String("Y")) record.Flags |= SNMP_On_Command;
    if (upper("On_Timer") == QLatin1String("Y")) record.Flags |= SNMP_On_Timer;

    record.Time = std::uint32_t(intAttr("Time", 1000));
    // The cast keeps only 16 bits of the position.
    record.Position = std::uint16_t(intAttr("Position", 0));

    // The editor allows up to 1024 bytes, the record holds 8 bits: a value
    // that does not fit would silently become another one on the device.
    const int numberBytes = intAttr("Number_Bytes", 1);
    if (numberBytes < 0 || numberBytes > 255) throw EBinConfigError(Row_Message(Text_Number_Bytes, rowNumber));
    record.Number_Bytes = std::uint8_t(numberBytes);

    record.ConvertFrom = ConvertFrom_Code(attr("ConvertFrom"));
    if (upper("Cancel") == QLatin1String("Y")) record.Flags |= SNMP_Cancel;

    if (record.Flags & SNMP_V3) {
        // For version 3, refs[1] to refs[3] are user, auth and priv password, in the order
        // SNMP_Pool_Texts returns them.
        record.User = refs[1];
        record.Auth_Pass = refs[2];
        record.Priv_Pass = refs[3];
        const int level = SNMP_Security_Level_Code(attr("Security_Level"));
        // Bit 1 asks for authentication and bit 2 for privacy, so level 3 sets both; 0 or a
        // negative code sets neither.
        if (level > 0) {
            if (level & 1) record.Flags |= SNMP_V3_Auth;
            if (level & 2) record.Flags |= SNMP_V3_Priv;
        }
        if (record.Flags & SNMP_V3_Auth)
            record.Flags |= SNMP_Auth_Protocol_Code(attr("Auth_Mode")) == 1 ? SNMP_Auth_MD5 : SNMP_Auth_Other;
        if (record.Flags & SNMP_V3_Priv)
            record.Flags |= SNMP_Priv_Protocol_Code(attr("Priv_Mode")) == 1 ? SNMP_Priv_DES : SNMP_Priv_Other;
    } else {
        // For versions 1 and 2, refs[1] is the community; both password references stay 0, the
        // empty text.
        record.User = refs[1];
    }
    FRecords.push_back(record);
}

int TBinBuilder::Pool_String_Index(const String& text, int rowNumber)
{
    const int reference = FPool.Add(text);
    // Checked after Add: a repeated text adds no bytes, so only a new text can overflow the pool.
    if (FPool.Bytes() > SNMP_Pool_Capacity) throw EBinConfigError(Row_Message(Text_Pool_Full, rowNumber));
    return reference;
}

QByteArray TBinBuilder::Put_Param_Block()
{
    // Must follow every other write to the first 2044 bytes, which the checksum covers.
    FParam.Put32(Checksum_Offset, FParam.ByteSum(Checksum_Offset));
    return FParam.Bytes();
}

void TBinBuilder::Put_Bank2_Header(TByteImage& bank2) const
{
    bank2.Put32(0, 0);
    // Word n lands at 4 + 2n, after the 32-bit zero at offset 0.
    for (int n = 0; n < DALI_Flag_Words; ++n) bank2.Put16(4 + 2 * n, FDALI_Flags[std::size_t(n)]);
}

void TBinBuilder::Put_SNMP_Manager_Table(TByteImage& bank2, std::uint32_t base) const
{
    // Device address of every pool text; reference 0 is the empty text.
    std::vector<std::uint32_t> address(FPool.Texts().size() + 1);
    address[0] = base + Empty_Text_Offset;
    // A first text "abc" is at base + 0x4801 and takes 4 bytes, so the next starts at base +
    // 0x4805.
    std::uint32_t next = base + Pool_Offset;
    for (std::size_t k = 0; k < FPool.Texts().size(); ++k) {
        address[k + 1] = next;
        next += std::uint32_t(FPool.Texts()[k].size()) + 1;
    }

    const TSNMPRecord unused;
    for (int i = 0; i < SNMP_Records; ++i) {
        const TSNMPRecord& r = i < int(FRecords.size()) ? FRecords[std::size_t(i)] : unused;
        // Record i starts at 256 + 36i; bytes 26, 27 and 31 of a record are never written and stay
        // zero.
        const int at = Bank2_Head_Size + i * SNMP_Record_Size;
        bank2.Put32(at + 0, r.Time);
        bank2.Put32(at + 4, r.IP);
        bank2.Put32(at + 8, r.Flags);
        bank2.Put32(at + 12, address[std::size_t(r.User)]);
        bank2.Put32(at + 16, address[std::size_t(r.Auth_Pass)]);
        bank2.Put32(at + 20, address[std::size_t(r.Priv_Pass)]);
        bank2.Put16(at + 24, r.Position);
        bank2.Put8(at + 28, r.ConvertFrom);
        bank2.Put8(at + 29, r.Mode);
        bank2.Put8(at + 30, r.Number_Bytes);
        bank2.Put32(at + 32, address[std::size_t(r.OID)]);
    }
    // The empty text's zero byte and each text's terminator are already zero.
    int at = Bank2_Head_Size + Pool_Offset;
    // Texts are written in pool order and advance by size + 1, the same steps the addresses were
    // computed with.
    for (const String& text : FPool.Texts()) {
        bank2.PutText(at, text);
        at += int(text.size()) + 1;
    }
}

// ---- The images between Build_Bin_Config and Save_Bin_Config --------------------

std::optional<TBinImages>& Stored_Images()
{
    // A function-local static: the images of the last successful build stay until the next build
    // replaces or clears them.
    static std::optional<TBinImages> images;
    return images;
}

} // namespace

TBinImages Build_Bin_Images(const TBinConfigFiles& files)
{
    return TBinBuilder(files).Build();
}

bool Write_Bin_Images(const TBinImages& images, const String& binFolder, String* error)
{
    if (!ForceDirectories(binFolder)) {
        if (error) *error = QStringLiteral("Cannot create the folder \"%1\".").arg(binFolder);
        return false;
    }
    // bank1 is written first; if it fails, bank2 is not written.
    return WriteBinaryFile(PathJoin(binFolder, QStringLiteral("bank1.bin")), images.Bank1, error) &&
           WriteBinaryFile(PathJoin(binFolder, QStringLiteral("bank2.bin")), images.Bank2, error);
}

bool Build_Bin_Config()
{
    // Cleared first, so a refused or failed build leaves nothing to save, and Save_Bin_Config then
    // shows Text_Not_Built.
    Stored_Images().reset();
    if (!Open_Configuration_Exists()) {
        Show_Error(Lang_Text(Text_Project_Not_Valid));
        return false;
    }
    try {
        Stored_Images() = Build_Bin_Images({File_ParGen, File_DALI_Access, File_SNMP_Manager});
    } catch (const Exception& e) {
        Show_Error(e.Message());
        return false;
    }
    return true;
}

bool Save_Bin_Config()
{
    if (!Open_Configuration_Exists()) {
        Show_Error(Lang_Text(Text_Project_Not_Valid));
        return false;
    }
    if (!Stored_Images()) {
        Show_Error(Lang_Text(Text_Not_Built));
        return false;
    }
    String reason;
    // The images go to the bin folder under Project_Path.
    if (!Write_Bin_Images(*Stored_Images(), PathJoin(Project_Path, QStringLiteral("bin")), &reason)) {
        Show_Error(Format(Lang_Text(Text_Write_Failed), {reason}));
        return false;
    }
    return true;
}

const TBinImages* Last_Bin_Images()
{
    // The pointer stays valid only until the next Build_Bin_Config clears the stored images.
    return Stored_Images() ? &*Stored_Images() : nullptr;
}

// ---- The SNMP manager string pool ----------------------------------------------------

bool SNMP_Row_Enabled(const String& enable)
{
    // Trimmed and case-blind: " y " is enabled; any other text, empty included, is not.
    return UpperCase(Trim(enable)) == QLatin1String("Y");
}

int SNMP_Version_Number(const String& version)
{
    // A text that is no number gives 1: "2" gives 2, "3" or "7" gives 3, "abc" gives 1.
    const int v = StrToIntDef(version, 1);
    return v == 1 || v == 2 ? v : 3;
}

int TSNMPStringPool::Add(const String& text)
{
    // Repeated texts share one reference; new references count from 1 in insertion order, leaving
    // 0 for the empty text.
    const auto found = FIndex.constFind(text);
    if (found != FIndex.cend()) return *found;
    FTexts.push_back(text);
    // Each new text adds its length plus its terminator, the space it takes in bank2's pool.
    FBytes += int(text.size()) + 1;
    const int reference = int(FTexts.size());
    FIndex.insert(text, reference);
    return reference;
}

std::vector<String> SNMP_Pool_Texts(const TSNMPPoolRow& row)
{
    // Version 3 rows pool four texts, the others two; the OID always comes first.
    if (SNMP_Version_Number(row.Version) == 3) return {row.OID, row.User, row.Auth_Pass, row.Priv_Pass};
    return {row.OID, row.Community};
}

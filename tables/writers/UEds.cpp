/*
 * Builds the CANopen EDS text of the gateway from two configuration files and writes it to a
 * chosen path. Read_EDS_Config parses the PDO file's Receive and Transmit rows and the SDO server
 * file's Read and Write rows into a TEdsConfig, checking every value that would become a section
 * name or entry count. EDS_File_Bytes then appends sections to a TSheet in a fixed order: head,
 * fixed objects, PDO communication and mapping parameters, application objects, manufacturer
 * objects. The lines are encoded afterwards. Write_EDS_File runs both steps inside one try block,
 * so any Exception they raise reaches one error box before SaveFileOrRaise is called.
 */
#include "tables/writers/UEds.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"
#include "tables/common/UTableForm.h"

#include <algorithm>
#include <optional>

namespace {

// Written both as the FileInfo Description and as the DeviceInfo ProductName.
const char* const EDS_Description = "Rirovovud ARUZ / UZUrire";
// Entry i is the name prefix of Receive PDO i's application sub-objects. There are EDS_Max_PDOs
// entries, so App_Objects can index any PDO that Read_PDOs lets through.
const char* const RPDO_Var_Names[EDS_Max_PDOs] = {"b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",
                                                  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "al",
                                                  "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// The Transmit counterpart of RPDO_Var_Names, indexed the same way by PDO position.
const char* const TPDO_Var_Names[EDS_Max_PDOs] = {"l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",
                                                  "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cl",
                                                  "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// Fills CreatedBy, ModifiedBy and VendorName in the head.
String Maker_Domain()
{
    return Maker_Web_Host;
}

// v in at least `digits` upper-case hexadecimal digits.
String Hex(std::uint32_t v, int digits)
{
    // rightJustified only pads and never cuts. Hex(0x1A, 4) gives "001A", and Hex(0x12345, 4)
    // keeps all five digits "12345".
    return QString::number(v, 16).toUpper().rightJustified(digits, u'0');
}
// The cast makes a negative value wrap to 32 bits, so Hex(-1, 2) gives "FFFFFFFF".
String Hex(int v, int digits)
{
    return Hex(std::uint32_t(v), digits);
}

// A null root yields an empty node as well, so a file without a root element reports the missing
// section rather than failing on the lookup.
TXMLNode Section(const TXMLNode& root, const char* name, const String& file)
{
    const TXMLNode section = root ? root.ChildNode(QString::fromLatin1(name)) : TXMLNode();
    if (!section) throw Exception(Format(Lang_Text(Text_EDS_No_Section), {file, QString::fromLatin1(name)}));
    return section;
}

// The root of the file, parsed whole.
TXMLNode Load(TXMLDocument& doc, const String& file)
{
    // Its message names the file and why it cannot be read.
    Load_Configuration_File(doc, file);
    return doc.DocumentElement();
}

// A number of a row: missing, or (without a fallback) no number, stops the writer.
int Number(const TXMLNode& row, const char* attr, int i, const char* section, const String& file,
           std::optional<int> fallback = std::nullopt)
{
    // Attribute names come in as Latin-1 literals; the same QString is used for the lookup and in
    // the message.
    const String name = QString::fromLatin1(attr);
    int value = 0;
    // A present attribute that parses as an integer wins, whatever the fallback.
    if (row.HasAttribute(name) && TryStrToInt(row.Attribute(name), value)) return value;
    // The fallback covers only text that is there but is no number. An absent attribute falls
    // through to the throw even when a fallback is given.
    if (row.HasAttribute(name) && fallback) return *fallback;
    // The row is reported 1-based: the third child element (i = 2) is named as row 3.
    throw Exception(Format(Lang_Text(Text_EDS_Bad_Value), {file, name, i + 1, QString::fromLatin1(section)}));
}

// An object's index or sub-index names a section of the sheet in 4 or 2 hex
// digits; a hand-edited value past them would write a section no master reads.
int Object_Address(const TXMLNode& row, const char* attr, int most, int i, const char* section, const String& file)
{
    // Number has no fallback here, so a missing or non-numeric Index or SubIndex already stops the
    // writer inside Number.
    const int value = Number(row, attr, i, section, file);
    // Example: Index 0x10000 exceeds most = 0xFFFF and throws. The message quotes the raw
    // attribute text and gives the limit as "0x" + Hex(most, 2), which yields "0xFF" or "0xFFFF".
    if (value < 0 || value > most)
        throw Exception(Format(Lang_Text(Text_EDS_Bad_Object_Address),
                               {file, i + 1, QString::fromLatin1(section), QString::fromLatin1(attr),
                                row.Attribute(QString::fromLatin1(attr)), QStringLiteral("0x") + Hex(most, 2)}));
    return value;
}

// Returns the PDOs in row order, so the position of a row fixes its object indices later (0x1400 +
// i and so on).
std::vector<TEdsPDO> Read_PDOs(const TXMLNode& root, const char* section, const String& file)
{
    std::vector<TEdsPDO> pdos;
    // Every child element of the section counts as a row, whatever its tag.
    const std::vector<TXMLNode> rows = Section(root, section, file).ChildNodes();
    // The tables hold 30 PDOs each: a row beyond them is none of this
    // device's, and a sheet without it would describe another device.
    if (int(rows.size()) > EDS_Max_PDOs)
        throw Exception(Format(Lang_Text(Text_EDS_Too_Many_PDOs),
                               {file, EDS_Max_PDOs + 1, QString::fromLatin1(section), EDS_Max_PDOs}));
    for (int i = 0; i < int(rows.size()); ++i) {
        const TXMLNode& row = rows[std::size_t(i)];
        // A COB-ID that is not a number becomes 0, and a Dimension that is not a number becomes 8;
        // either attribute missing entirely still throws.
        const int cob_id = Number(row, "COB-ID", i, section, file, 0);
        const int dimension = Number(row, "Dimension", i, section, file, EDS_Max_Dimension);
        // Past 8 the entries describe bytes no frame has, and each one is a
        // section of the sheet: a hand-typed 2147483647 would be built whole.
        if (dimension < 0 || dimension > EDS_Max_Dimension)
            throw Exception(Format(Lang_Text(Text_EDS_Bad_Dimension),
                                   {file, i + 1, QString::fromLatin1(section), dimension, EDS_Max_Dimension}));
        // The fallback Dimension 8 passes the range check above, so it reaches the sheet as a full
        // mapping.
        pdos.push_back({cob_id, dimension});
    }
    return pdos;
}

// Appends into `indexes`, which may already hold entries from an earlier section, so one index can
// gather subs from both the Read and the Write sections.
void Read_SDOs(const TXMLNode& root, const char* section, bool readonly, const String& file,
               std::vector<TEdsIndex>& indexes)
{
    const std::vector<TXMLNode> rows = Section(root, section, file).ChildNodes();
    for (int i = 0; i < int(rows.size()); ++i) {
        const TXMLNode& row = rows[std::size_t(i)];
        // The section is checked before the sub-index, so a row bad in both reports the Index.
        const int index = Object_Address(row, "Index", EDS_Max_Index, i, section, file);
        // NByte becomes Quantity with no range check; Manufacturer maps 1 and 2 to their own types
        // and any other number to the 4-byte type.
        const TEdsSub sub{Object_Address(row, "SubIndex", EDS_Max_Sub_Index, i, section, file),
                          Number(row, "NByte", i, section, file), readonly};
        // A linear search keeps the indexes in order of first appearance, which is the order
        // ManufacturerObjects lists them.
        auto found = std::find_if(indexes.begin(), indexes.end(), [&](const TEdsIndex& e) { return e.Index == index; });
        if (found == indexes.end())
            indexes.push_back({index, {sub}});
        else
            found->Subs.push_back(sub);
    }
}

// ---- Writing ----

struct TVar {
    // Static text of one fixed object; each field is a Latin-1 literal converted when written.
    const char* Name;
    const char* Data_Type;
    const char* Access;
    // Null is not an empty string: with null the DefaultValue line is left out entirely.
    const char* Default;  // null: no line
};

// Collects the sheet as separate lines without terminators. Sections follow in the order they are
// called, each ending with a blank line from Empty.
class TSheet {
public:
    QStringList Lines;
    void Line(const String& text) { Lines << text; }
    void Empty() { Lines << String(); }
    void Var(const String& section, const String& name, const char* dataType, const char* access,
             const String& defaultValue, bool hasDefault = true, int mapping = 0)
    {
        // Every variable is written as ObjectType 0x07, a single value; the caller supplies the
        // data type, access and default.
        Line(QLatin1Char('[') + section + QLatin1Char(']'));
        Line(QStringLiteral("ParameterName=") + name);
        Line(QStringLiteral("ObjectType=0x07"));
        Line(QStringLiteral("DataType=") + QLatin1String(dataType));
        Line(QStringLiteral("AccessType=") + QLatin1String(access));
        // With hasDefault false no DefaultValue line is written at all, not one with an empty
        // value.
        if (hasDefault) Line(QStringLiteral("DefaultValue=") + defaultValue);
        // The mapping flag defaults to 0; only App_Objects passes 1 for its mappable entries.
        Line(QStringLiteral("PDOMapping=") + IntToStr(mapping));
        Empty();
    }
    void Var(const String& section, const TVar& v)
    {
        // The overload sets hasDefault from whether Default is null, so a null Default in TVar
        // omits the line.
        Var(section, QString::fromLatin1(v.Name), v.Data_Type, v.Access,
            v.Default ? QString::fromLatin1(v.Default) : String(), v.Default != nullptr);
    }
    // Writes only the header of a record or array. Its SubNumber must count the sub-entries the
    // caller writes next, sub 0 included.
    void Group(const String& section, int subNumber, const String& name, const char* objectType)
    {
        Line(QLatin1Char('[') + section + QLatin1Char(']'));
        Line(QStringLiteral("SubNumber=") + IntToStr(subNumber));
        Line(QStringLiteral("ParameterName=") + name);
        Line(QStringLiteral("ObjectType=") + QLatin1String(objectType));
        Empty();
    }
};

// The index is padded to 4 digits but the sub-index is not padded: Sub_Name(0x1600, 10) gives
// "1600subA" and Sub_Name(0x1600, 0) gives "1600sub0".
String Sub_Name(int index, int sub)
{
    return Hex(index, 4) + QStringLiteral("sub") + QString::number(sub, 16).toUpper();
}

// The head lists every object the later steps write, so its counts must stay in step with them.
void Head(TSheet& s, const TEdsConfig& c, const QDateTime& now)
{
    const String time = EDS_Time_Text(now.time()), date = EDS_Date_Text(now.date());
    const String desc = QString::fromLatin1(EDS_Description);
    // R and T are the PDO counts. They feed NrOfRXPDO and NrOfTXPDO and the object lists below.
    const int R = int(c.Rx.size()), T = int(c.Tx.size());
    s.Lines << "[FileInfo]" << QStringLiteral("FileName=") + QLatin1String(EDS_File_Name) << "FileVersion=1"
            << "FileRevision=0" << "EDSVersion=4.0" << "Description=" + desc << "CreationTime=" + time
            << "CreationDate=" + date << "CreatedBy=" + Maker_Domain() << "ModificationTime=" + time
            << "ModificationDate=" + date << "ModifiedBy=" + Maker_Domain() << String();
    s.Lines << "[DeviceInfo]" << "VendorName=" + Maker_Domain() << "VendorNumber=0x00" << "ProductName=" + desc
            << "ProductNumber=253" << "RevisionNumber=0x0" << "OrderCode=KH40253";
    // Each pair sets one baud rate's support flag; 800 is the only rate set to 0.
    for (const char* baud : {"10=1", "20=1", "50=1", "125=1", "250=1", "500=1", "800=0", "1000=1"})
        s.Line(QStringLiteral("BaudRate_") + QLatin1String(baud));
    s.Lines << "DynamicChannelsSupported=0" << "GroupMessaging=0" << "LSS_Supported=0" << "Granularity=0"
            << "SimpleBootUpSlave=1" << "SimpleBootUpMaster=0" << "NrOfRXPDO=" + IntToStr(R)
            << "NrOfTXPDO=" + IntToStr(T) << String();
    s.Lines << "[Comments]" << "Lines=0" << String() << "[DummyUsage]";
    // Produces Dummy0001=0 through Dummy0007=0.
    for (int i = 1; i <= 7; ++i) s.Line(QStringLiteral("Dummy000%1=0").arg(i));
    s.Empty();
    s.Lines << "[MandatoryObjects]" << "SupportedObjects=3" << "1=0x1000" << "2=0x1001" << "3=0x1018" << String();
    // The count is the 8 fixed entries listed here plus three per Receive PDO (0x1400, 0x1600 and
    // 0x7000 blocks) and three per Transmit PDO (0x1800, 0x1A00 and 0x7050 blocks). With R = 2 and
    // T = 1 it is 17, and the keys run 9..17.
    s.Lines << "[OptionalObjects]" << "SupportedObjects=" + IntToStr(8 + 3 * R + 3 * T) << "1=0x1005" << "2=0x1006"
            << "3=0x1008" << "4=0x1014" << "5=0x1016" << "6=0x1017" << "7=0x1029" << "8=0x1280";
    // Keys carry on from the last fixed entry and are shared across all six list calls, so each
    // call numbers on from the one before.
    int key = 9;
    const auto list = [&](int base, int count) {
        for (int i = 0; i < count; ++i) s.Line(IntToStr(key++) + QStringLiteral("=0x") + Hex(base + i, 4));
    };
    list(0x1400, R);
    list(0x1600, R);
    list(0x1800, T);
    list(0x1A00, T);
    list(0x7000, R);
    list(0x7050, T);
    s.Empty();
    // Each distinct SDO index is listed once, numbered from 1 in TEdsConfig order.
    s.Lines << "[ManufacturerObjects]" << "SupportedObjects=" + IntToStr(int(c.SDO.size()));
    for (std::size_t k = 0; k < c.SDO.size(); ++k)
        s.Line(IntToStr(int(k) + 1) + QStringLiteral("=0x") + Hex(c.SDO[k].Index, 4));
    s.Empty();
}

// Writes the communication objects every sheet carries, in index order. The Identity and Client
// SDO values have no default and write no DefaultValue line.
void Fixed_Objects(TSheet& s)
{
    s.Var("1000", {"Device Type", "0x0007", "const", "0x000101A4"});
    s.Var("1001", {"Error Register", "0x0005", "ro", "0x00"});
    s.Var("1005", {"COB-ID SYNC", "0x0007", "rw", "0x80000080"});
    s.Var("1006", {"Communication Cycle Period", "0x0007", "rw", "0x00000000"});
    s.Var("1008", {"Manufacturer Device Name", "0x0009", "const", "s1"});
    s.Var("1014", {"COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80"});
    // SubNumber 3 counts sub0 to sub2 written below; the groups at 1018, 1029 and 1280 follow the
    // same rule.
    s.Group("1016", 3, "Heartbeat Consumer Entries", "0x08");
    s.Var("1016sub0", {"Number of Entries", "0x0005", "ro", "0x02"});
    s.Var("1016sub1", {"Consumer Heartbeat Time 1", "0x0007", "rw", "0x00000000"});
    s.Var("1016sub2", {"Consumer Heartbeat Time 2", "0x0007", "rw", "0x00000000"});
    s.Var("1017", {"Producer Heartbeat Time", "0x0006", "rw", "0x000003E8"});
    s.Group("1018", 5, "Identity Object", "0x09");
    s.Var("1018sub0", {"number of entries", "0x0005", "ro", "0x4"});
    s.Var("1018sub1", {"Vendor Id", "0x0007", "ro", nullptr});
    s.Var("1018sub2", {"Product Code", "0x0007", "ro", nullptr});
    s.Var("1018sub3", {"Revision number", "0x0007", "ro", nullptr});
    s.Var("1018sub4", {"Serial number", "0x0007", "ro", nullptr});
    s.Group("1029", 2, "Error Behaviour", "0x08");
    s.Var("1029sub0", {"Number of Entries", "0x0005", "ro", "1"});
    s.Var("1029sub1", {"Communication Error", "0x0005", "rw", "0x0"});
    s.Group("1280", 4, "Client SDO Parameter 1", "0x09");
    s.Var("1280sub0", {"Number of Entries", "0x0005", "ro", "0x03"});
    s.Var("1280sub1", {"COB-ID Client -> Server", "0x0007", "rw", nullptr});
    s.Var("1280sub2", {"COB-ID Server -> Client", "0x0007", "rw", nullptr});
    s.Var("1280sub3", {"Node ID of the SDO Server", "0x0005", "rw", nullptr});
}

// One record per PDO at base + i, with four subs each, which is why SubNumber is 4.
void Communication(TSheet& s, const std::vector<TEdsPDO>& pdos, int base, const char* name)
{
    for (int i = 0; i < int(pdos.size()); ++i) {
        const int index = base + i;
        // `name` ends in a space, so the first Receive PDO becomes "Receive PDO Communication
        // Parameter 1".
        s.Group(Hex(index, 4), 4, QString::fromLatin1(name) + IntToStr(i + 1), "0x09");
        s.Var(Sub_Name(index, 0), {"Number of Entries", "0x0005", "ro", "0x03"});
        // The COB-ID is padded to 8 hex digits: 0x201 becomes "0x00000201".
        s.Var(Sub_Name(index, 1), "COB-ID", "0x0007", "rw", "0x" + Hex(pdos[std::size_t(i)].COB_ID, 8));
        s.Var(Sub_Name(index, 2), {"Transmission Type", "0x0005", "rw", "0xFE"});
        s.Var(Sub_Name(index, 3), {"Inhibit Time", "0x0006", "rw", "0x0"});
    }
}

// Each mapping record points into the application objects at `mapped` + i. `numbered` adds " n" to
// the name; EDS_File_Bytes sets it only for the Transmit side.
void Mapping(TSheet& s, const std::vector<TEdsPDO>& pdos, int base, int mapped, bool numbered, const char* name)
{
    for (int i = 0; i < int(pdos.size()); ++i) {
        const int index = base + i, dim = pdos[std::size_t(i)].Dimension;
        // SubNumber is the entries plus sub 0. Negative dimensions are clamped so the header still
        // counts sub 0, while the loop below then writes no entries.
        s.Group(Hex(index, 4), std::max(dim, 0) + 1,
                QString::fromLatin1(name) + (numbered ? QStringLiteral(" ") + IntToStr(i + 1) : String()), "0x09");
        s.Var(Sub_Name(index, 0), "Number of Entries", "0x0005", "ro", "0x" + Hex(dim, 2));
        for (int k = 1; k <= dim; ++k)
            s.Var(Sub_Name(index, k), QStringLiteral("Mapping Entry ") + IntToStr(k), "0x0007", "ro",
                  "0x" + Hex(mapped + i, 4) + Hex(k, 2) + "08");
    }
}

// The application objects the mapping entries point to, one array per PDO at base + i, with one
// byte-sized sub per mapped byte. `vars` must have an entry for every PDO index, so it must hold
// at least pdos.size() names.
void App_Objects(TSheet& s, const std::vector<TEdsPDO>& pdos, int base, const char* name,
                 const char* const* vars, const char* sub0Access, const char* access)
{
    for (int i = 0; i < int(pdos.size()); ++i) {
        const int index = base + i, dim = pdos[std::size_t(i)].Dimension;
        // ObjectType 0x08 marks an array; SubNumber counts sub 0 plus dim entries, as in Mapping.
        s.Group(Hex(index, 4), std::max(dim, 0) + 1, QString::fromLatin1(name) + IntToStr(i + 1), "0x08");
        s.Var(Sub_Name(index, 0), "Number of Entries", "0x0005", sub0Access, "0x" + Hex(dim, 2));
        for (int k = 1; k <= dim; ++k)
            s.Var(Sub_Name(index, k), QString::fromLatin1(vars[i]) + IntToStr(k), "0x0005", access, "0x00", true, 1);
    }
}

// Writes one record per SDO index. Its subs must already be sorted by Sub, since the first and
// last entries are taken as the smallest and largest.
void Manufacturer(TSheet& s, const std::vector<TEdsIndex>& indexes)
{
    for (const TEdsIndex& e : indexes) {
        // An index with no subs gets no section, yet Head still counts and lists it among
        // ManufacturerObjects.
        if (e.Subs.empty()) continue;
        const int smallest = e.Subs.front().Sub, largest = e.Subs.back().Sub;
        // When the file has no sub 0, one is generated, so it is counted too. Subs 1 and 3 give
        // SubNumber 3 and a generated sub 0 with default 0x03.
        const int count = int(e.Subs.size()) + (smallest == 0 ? 0 : 1);
        s.Lines << "[" + Hex(e.Index, 4) + "]" << "SubNumber=" + IntToStr(count) << "ParameterName=App Vars"
                << "ObjectType=0x9" << String();
        if (smallest != 0)
            s.Lines << "[" + Sub_Name(e.Index, 0) + "]" << "ParameterName=Largest Sub-Index supported"
                    << "ObjectType=0x7" << "DataType=0x0005" << "AccessType=ro" << "DefaultValue=0x" + Hex(largest, 2)
                    << "PDOMapping=0" << String();
        for (const TEdsSub& sub : e.Subs) {
            s.Lines << "[" + Sub_Name(e.Index, sub.Sub) + "]" << "ParameterName=Application Variable"
                    << "ObjectType=0x7";
            // Quantity 1 maps to an 8-bit unsigned type with a 0..FF range, 2 to a 16-bit one, and
            // anything else to a 32-bit one.
            if (sub.Quantity == 1)
                s.Lines << "DataType=0x0005" << "LowLimit=0x00" << "HighLimit=0xFF" << "DefaultValue=0x00";
            else if (sub.Quantity == 2)
                s.Lines << "DataType=0x0006" << "LowLimit=0x0000" << "HighLimit=0xFFFF" << "DefaultValue=0x0000";
            else
                s.Lines << "DataType=0x0007" << "LowLimit=0x00000000" << "HighLimit=0xFFFFFFFF"
                        << "DefaultValue=0x00000000";
            // The access type comes from the section the row was read from: SDO_Read gives ro and
            // SDO_Write gives rw.
            s.Lines << (sub.Readonly ? "AccessType=ro" : "AccessType=rw") << "PDOMapping=0" << String();
        }
    }
}

} // namespace

String EDS_Time_Text(const QTime& time)
{
    const int h = time.hour();
    // Hours 13..23 drop by 12 while 0 and 12 keep their value: 15:07 gives "03:07PM" and 0:30
    // gives "00:30AM".
    const int shown = h > 12 ? h - 12 : h;
    return QStringLiteral("%1:%2%3")
        .arg(shown, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(h >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
}

String EDS_Date_Text(const QDate& date)
{
    // Month first, both month and day padded to two digits: 5 March 2024 gives "03-05-2024".
    return QStringLiteral("%1-%2-%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

TEdsConfig Read_EDS_Config(const String& pdoFile, const String& sdoServerFile)
{
    // Empty vectors stand for a file that is absent.
    TEdsConfig config;
    // A table never confirmed has no file yet: the sheet then lists none of its objects.
    TXMLDocument pdo;
    if (PathExists(pdoFile)) {
        const TXMLNode pdoRoot = Load(pdo, pdoFile);
        config.Rx = Read_PDOs(pdoRoot, "Receive_PDO", pdoFile);
        // Both sections must exist once the file does; a missing Transmit_PDO throws even after
        // Receive_PDO was read.
        config.Tx = Read_PDOs(pdoRoot, "Transmit_PDO", pdoFile);
    }
    TXMLDocument sdo;
    if (PathExists(sdoServerFile)) {
        const TXMLNode sdoRoot = Load(sdo, sdoServerFile);
        Read_SDOs(sdoRoot, "SDO_Read", true, sdoServerFile, config.SDO);
        // Read rows are added first, so within equal Sub values those from SDO_Read come first
        // after the stable sort.
        Read_SDOs(sdoRoot, "SDO_Write", false, sdoServerFile, config.SDO);
    }
    for (TEdsIndex& e : config.SDO) {
        // Sorting puts duplicates side by side, so comparing neighbours finds any Sub given twice,
        // including one given once as read and once as write.
        std::stable_sort(e.Subs.begin(), e.Subs.end(), [](const TEdsSub& a, const TEdsSub& b) { return a.Sub < b.Sub; });
        // Two objects of one name would be one object to a master: which of the two it reads is anyone's guess.
        for (std::size_t k = 1; k < e.Subs.size(); ++k)
            if (e.Subs[k].Sub == e.Subs[k - 1].Sub)
                throw Exception(Format(Lang_Text(Text_EDS_Same_Object),
                                       {QStringLiteral("0x") + Hex(e.Index, 4), QStringLiteral("0x") + Hex(e.Subs[k].Sub, 2)}));
    }
    return config;
}

// Appends the sections in object index order: head, 0x1000..0x1280, 0x1400, 0x1600, 0x1800,
// 0x1A00, 0x7000, 0x7050, then the manufacturer objects. The config must hold at most EDS_Max_PDOs
// PDOs per side for the name tables to cover them.
QByteArray EDS_File_Bytes(const TEdsConfig& c, const QDateTime& now)
{
    TSheet s;
    Head(s, c, now);
    Fixed_Objects(s);
    Communication(s, c.Rx, 0x1400, "Receive PDO Communication Parameter ");
    Mapping(s, c.Rx, 0x1600, 0x7000, false, "Receive PDO Mapping Parameter");
    Communication(s, c.Tx, 0x1800, "Transmit PDO Communication Parameter ");
    Mapping(s, c.Tx, 0x1A00, 0x7050, true, "Transmit PDO Mapping Parameter");
    App_Objects(s, c.Rx, 0x7000, "RPDO", RPDO_Var_Names, "ro", "rww");
    App_Objects(s, c.Tx, 0x7050, "TPDO", TPDO_Var_Names, "rw", "rwr");
    Manufacturer(s, c.SDO);
    // The last section already ends with a blank line; this adds one more.
    s.Empty();
    QByteArray bytes;
    // Each line is encoded on its own and followed by CR LF, the final blank line included.
    for (const String& line : s.Lines) bytes += EncodeWindows1252(line) + "\r\n";
    return bytes;
}

void Write_EDS_File(const String& path)
{
    // Everything is read and built before a byte is written.
    try {
        // Building the bytes before the call means a read failure leaves any existing file at
        // `path` as it was.
        SaveFileOrRaise(path, EDS_File_Bytes(Read_EDS_Config(File_PDO_CANopen, File_SDO_Server_CANopen),
                                             QDateTime::currentDateTime()));
    } catch (const Exception& e) {
        // Only Exception is caught here; its message is the one built by the reader that failed.
        Show_Error(e.Message());
    }
}

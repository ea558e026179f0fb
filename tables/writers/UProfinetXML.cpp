/*
 * Builds the PROFINET GSDML device description of the gateway as tab-indented UTF-8 text with CR
 * LF line ends. Read_GSDML_Params takes the input length and the station name from the DALI access
 * file and the general parameter file. GSDML_File_Bytes then emits the fixed profile header, the
 * device access point, one module and the value, category and text lists through TDocument.
 * TDocument writes tags line by line, so each Open must be matched by a Close at the same depth in
 * the right order. Create_GSDML_File picks the folder through a save dialog and asks before
 * overwriting; Write_GSDML_File shows any fault in one error box and then writes nothing.
 */
#include "tables/writers/UProfinetXML.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tables/dali/UDALI_AccessFiles.h"

#include <initializer_list>
#include <utility>

namespace {

// Used as the default namespace and again as the first half of xsi:schemaLocation.
const char* const GSDML_Namespace = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";
const char* const XSI_Namespace = "http://www.w3.org/2001/XMLSchema-instance";
// The maker's PROFINET identity as the engineering tool lists it.
const char* const Vendor_ID = "0x0227";
const char* const Device_ID = "0x4022";
// Written as VendorName both under DeviceIdentity and in the access point's module info.
const char* const Vendor_Name = "Zorvat";

using TAttrs = std::initializer_list<std::pair<const char*, String>>;

// Latin-1 conversion for the literals used as tag names, attribute names and fixed values.
String L(const char* text)
{
    return QString::fromLatin1(text);
}

// Returns an unterminated start tag: callers append ">" or "/>". Values are escaped but names are
// not, so attribute and tag names must already be valid XML names.
String Start(const char* name, TAttrs attrs)
{
    String tag = QLatin1Char('<') + L(name);
    // Attributes are written in list order.
    for (const auto& [attr, value] : attrs) tag += QLatin1Char(' ') + L(attr) + QStringLiteral("=\"") + GSDML_Escape(value) + QLatin1Char('"');
    return tag;
}

// Lines holds finished lines; depth is the count of leading tabs. Nothing tracks which elements
// are open, so nesting depends entirely on the calls being paired.
class TDocument {
public:
    QStringList Lines;

    void Open(int depth, const char* name, TAttrs attrs = {}) { Line(depth, Start(name, attrs) + QLatin1Char('>')); }
    void Close(int depth, const char* name) { Line(depth, QStringLiteral("</") + L(name) + QLatin1Char('>')); }
    void Empty(int depth, const char* name, TAttrs attrs) { Line(depth, Empty_Tag(name, attrs)); }
    void Leaf(int depth, const char* name, const char* text)
    {
        // Only the text is escaped; Leaf suits element text of static literals.
        Line(depth, Start(name, {}) + QLatin1Char('>') + GSDML_Escape(L(text)) + QStringLiteral("</") + L(name) + QLatin1Char('>'));
    }
    // The comment text is written unescaped, so it must not contain "--" and must not end in "-".
    void Comment(int depth, const char* text) { Line(depth, QStringLiteral("<!--") + L(text) + QStringLiteral("-->")); }
    // A start tag, one empty element and the end tag on one line.
    void Wrapped(int depth, const char* name, const char* inner, TAttrs attrs)
    {
        // Example: Wrapped(8, "Input", "DataItem", {{"Length", "4"}}) yields <Input><DataItem
        // Length="4"/></Input> after eight tabs.
        Line(depth, QLatin1Char('<') + L(name) + QLatin1Char('>') + Empty_Tag(inner, attrs) + QStringLiteral("</") + L(name) + QLatin1Char('>'));
    }
    void Line(int depth, const String& text) { Lines << String(depth, QLatin1Char('\t')) + text; }

private:
    static String Empty_Tag(const char* name, TAttrs attrs) { return Start(name, attrs) + QStringLiteral("/>"); }
};

struct TText {
    // Id is a TextId that other elements refer to, and Value is the text shown for it.
    const char* Id;
    const char* Value;
};

// Rendered in order into ExternalTextList/PrimaryLanguage as Text elements. Some ids here, such as
// those of the FAP, are not referenced by the elements this writer emits.
const TText External_Texts[] = {
    {"IDT_INFO_Device", "Zorvat Gateways"},
    {"IDT_NAME_DAP1", "ZUDUVarur"},
    {"IDT_INFO_DAP1", "DALI Adapter"},
    {"IDT_SUBSLOT_1", "Subslot 1"},
    {"IDT_SUBSLOT_Interface", "Interface"},
    {"IDT_SUBSLOT_Port1", "Port 1"},
    {"IDT_SUBSLOT_Port2", "Port 2"},
    {"IDT_RECORD_NAME_Head", "Parameters of head module"},
    {"IDT_REF_Power", "Percent power"},
    {"IDT_NAME_VS1", "Submodule V1"},
    {"IDT_INFO_VS1", "Description of submodule V1"},
    {"IDT_NAME_IS", "I"},
    {"IDT_NAME_PS1", "P1"},
    {"IDT_NAME_PS2", "P2"},
    {"IDT_NAME_M1", "Module"},
    {"IDT_INFO_M1", "device ZUDUVarur"},
    {"IDT_NAME_FAP", "FAP for ZUDUVarur"},
    {"IDT_INFO_FAP", "Description of FAP for ZUDUVarur"},
    {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
    {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
    {"IDT_NAME_M_PB1", "ZUDUVarur "},
    {"IDT_INFO_M_PB1", "Description of ZUDUVarur"},
    {"IDT_NAME_S_PB1", "Module of a ZUDUVarur"},
    {"IDT_INFO_S_PB1", "Description of module of a ZUDUVarur"},
    {"IDT_PB_Input", "Digital input ZUDUVarur"},
    {"IDT_PB_InputBit0", "Digital input bit ZUDUVarur"},
    {"IDT_NAME_S1", "Submodule 1"},
    {"IDT_INFO_S1", "Description of submodule 1"},
    {"IDT_Input_1", "Input byte"},
    {"IDT_Output_1", "Output word"},
    {"IDT_CATEGORY_DI", "Digital Input"},
    {"IDT_INFO_DI", "Description of digital input"},
    {"IDT_CATEGORY_DO", "Digital output"},
    {"IDT_INFO_DO", "Description of digital output"},
    {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
    {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
    {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
};
// The last three texts are written with their value first.
constexpr int Value_First_From = 37;

// The fixed ISO 15745 profile header at depth 1, directly inside the root element.
void Header(TDocument& d)
{
    d.Open(1, "ProfileHeader");
    d.Leaf(2, "ProfileIdentification", "PROFINET Device Profile");
    d.Leaf(2, "ProfileRevision", "1.00");
    d.Leaf(2, "ProfileName", "Device Profile for PROFINET Devices");
    d.Leaf(2, "ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
    d.Leaf(2, "ProfileClassID", "Device");
    d.Open(2, "ISO15745Reference");
    d.Leaf(3, "ISO15745Part", "4");
    d.Leaf(3, "ISO15745Edition", "1");
    d.Leaf(3, "ProfileTechnology", "GSDML");
    d.Close(2, "ISO15745Reference");
    d.Close(1, "ProfileHeader");
}

// Opens ModuleInfo and leaves it open, so the caller may add children at depth + 1 and must then
// call Close(depth, "ModuleInfo").
void Name_Info(TDocument& d, int depth, const char* name, const char* info)
{
    d.Open(depth, "ModuleInfo");
    d.Empty(depth + 1, "Name", {{"TextId", L(name)}});
    d.Empty(depth + 1, "InfoText", {{"TextId", L(info)}});
}

// The device access point with its fixed identity, its subslots, its one usable module, the
// interface and the two ports. Only the station name comes from the parameters.
void Access_Point(TDocument& d, const TGSDMLParams& p)
{
    d.Open(3, "DeviceAccessPointList");
    // The station name becomes both ImplementationType and DNS_CompatibleName; Start escapes it as
    // an attribute value.
    d.Open(4, "DeviceAccessPointItem",
           {{"PNIO_Version", L("V2.3")},
            {"RequiredSchemaVersion", L("V2.25")},
            {"ID", L("IDD_1")},
            {"PhysicalSlots", L("0..4")},
            {"ModuleIdentNumber", L("0x00000001")},
            {"MinDeviceInterval", L("64")},
            {"ImplementationType", p.Station_Name},
            {"DNS_CompatibleName", p.Station_Name},
            {"FixedInSlots", L("0")},
            {"ObjectUUID_LocalIndex", L("1")},
            {"MultipleWriteSupported", L("true")},
            {"MaxSupportedRecordSize", L("8192")},
            {"ParameterizationSpeedupSupported", L("true")},
            {"PowerOnToCommReady", L("350")},
            {"DeviceAccessSupported", L("true")},
            {"SharedDeviceSupported", L("true")},
            {"CheckDeviceID_Allowed", L("false")},
            {"NameOfStationNotTransferable", L("true")}});
    Name_Info(d, 5, "IDT_NAME_DAP1", "IDT_INFO_DAP1");
    d.Empty(6, "VendorName", {{"Value", L(Vendor_Name)}});
    d.Empty(6, "OrderNumber", {{"Value", L("KH40227-A1")}});
    d.Close(5, "ModuleInfo");
    d.Open(5, "SubslotList");
    // The interface and the ports use subslots 32768, 32769 and 32770, the same numbers the
    // system-defined submodules give them below.
    for (const auto& [number, text] : {std::pair{"0", "IDT_SUBSLOT_1"}, {"32768", "IDT_SUBSLOT_Interface"},
                                       {"32769", "IDT_SUBSLOT_Port1"}, {"32770", "IDT_SUBSLOT_Port2"}})
        d.Empty(6, "SubslotItem", {{"SubslotNumber", L(number)}, {"TextId", L(text)}});
    d.Close(5, "SubslotList");
    d.Empty(5, "IOConfigData", {{"MaxInputLength", L("1440")}, {"MaxOutputLength", L("1440")}, {"MaxDataLength", L("2880")}});
    d.Open(5, "UseableModules");
    // IDM_1 is the ID Module gives its ModuleItem, and it is fixed in slot 1.
    d.Empty(6, "ModuleItemRef", {{"ModuleItemTarget", L("IDM_1")}, {"FixedInSlots", L("1")}});
    d.Close(5, "UseableModules");
    d.Open(5, "VirtualSubmoduleList");
    d.Open(6, "VirtualSubmoduleItem", {{"ID", L("IDS_V1")}, {"SubmoduleIdentNumber", L("0x00000000")}});
    d.Empty(7, "IOData", {{"IOPS_Length", L("1")}, {"IOCS_Length", L("1")}});
    Name_Info(d, 7, "IDT_NAME_VS1", "IDT_INFO_VS1");
    d.Close(7, "ModuleInfo");
    d.Close(6, "VirtualSubmoduleItem");
    d.Close(5, "VirtualSubmoduleList");
    d.Open(5, "SystemDefinedSubmoduleList");
    d.Open(6, "InterfaceSubmoduleItem",
           {{"ID", L("IDS_I")},
            {"SubmoduleIdentNumber", L("0x00000001")},
            {"SubslotNumber", L("32768")},
            {"TextId", L("IDT_NAME_IS")},
            {"SupportedRT_Classes", L("RT_CLASS_1")},
            {"SupportedProtocols", L("SNMP;LLDP")},
            {"SupportedMibs", L("MIB2")}});
    d.Open(7, "ApplicationRelations");
    d.Empty(8, "TimingProperties", {{"SendClock", L("32")}, {"ReductionRatio", L("1 2 4 8 16 32 64 128 256 512")}});
    d.Close(7, "ApplicationRelations");
    d.Close(6, "InterfaceSubmoduleItem");
    for (int port : {1, 2})
        d.Empty(6, "PortSubmoduleItem",
                {{"ID", L("IDS_P") + String::number(port)},
                 {"SubmoduleIdentNumber", L("0x00000002")},
                 {"SubslotNumber", String::number(32768 + port)},
                 {"TextId", L("IDT_NAME_PS") + String::number(port)},
                 {"MaxPortRxDelay", L("350")},
                 {"MaxPortTxDelay", L("160")}});
    d.Close(5, "SystemDefinedSubmoduleList");
    // Both lines are XML comments, so the engineering tool reads no element from them.
    d.Comment(5, " This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). ");
    d.Comment(5, " FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/");
    d.Close(4, "DeviceAccessPointItem");
    d.Close(3, "DeviceAccessPointList");
}

// The one module, with the DALI input and output as OctetString data of the lengths in `p` and one
// parameter record. The record's IDs must match the ValueItem and the menu items written here and
// in Lists.
void Module(TDocument& d, const TGSDMLParams& p)
{
    d.Open(3, "ModuleList");
    d.Comment(4, " The \"normal\" module carrying the FAP. ");
    d.Open(4, "ModuleItem", {{"ID", L("IDM_1")}, {"ModuleIdentNumber", L("0x00000001")}});
    Name_Info(d, 5, "IDT_NAME_M1", "IDT_INFO_M1");
    d.Empty(6, "OrderNumber", {{"Value", L("12345-0040-M")}});
    d.Close(5, "ModuleInfo");
    d.Open(5, "VirtualSubmoduleList");
    d.Open(6, "VirtualSubmoduleItem", {{"ID", L("IDM_1")}, {"SubmoduleIdentNumber", L("0x00000001")}});
    d.Open(7, "IOData", {{"IOPS_Length", L("1")}, {"IOCS_Length", L("1")}});
    // The Input length is the DALI byte count from Read_GSDML_Params, which may be 0 when no
    // device is enabled.
    d.Wrapped(8, "Input", "DataItem",
              {{"DataType", L("OctetString")}, {"Length", String::number(p.Input_Length)}, {"TextId", L("IDT_Input_1")}});
    d.Wrapped(8, "Output", "DataItem",
              {{"DataType", L("OctetString")}, {"Length", String::number(p.Output_Length)}, {"TextId", L("IDT_Output_1")}});
    d.Close(7, "IOData");
    d.Open(7, "RecordDataList");
    // A 2-byte record at index 128: Const zeroes both bytes, and Ref places a 2-bit field at the
    // first bit of byte 0.
    d.Open(8, "ParameterRecordDataItem", {{"Index", L("128")}, {"Length", L("2")}});
    d.Empty(9, "Name", {{"TextId", L("IDT_NAME_M1_IDT_REF_channel")}});
    d.Empty(9, "Const", {{"ByteOffset", L("0")}, {"Data", L("0x00,0x00")}});
    // AllowedValues 0..2 matches the three Assign contents written in Lists, and the default 2 is
    // the last of them. The 2-bit field could hold 3, but it is not allowed.
    d.Empty(9, "Ref",
            {{"TextId", L("IDT_REF_reaction_to_cpu_stop")},
             {"Visible", L("true")},
             {"DataType", L("BitArea")},
             {"ByteOffset", L("0")},
             {"BitOffset", L("0")},
             {"BitLength", L("2")},
             {"DefaultValue", L("2")},
             {"AllowedValues", L("0..2")},
             {"ValueItemTarget", L("IDV_reaction_to_cpu_stop")},
             {"ID", L("IDT_REF_reaction_to_cpu_stop")}});
    d.Open(9, "MenuList");
    // The first menu item refers to the second by its ID, and the second refers to the parameter
    // by the Ref's ID.
    d.Open(10, "MenuItem", {{"ID", L("IDT_NAME_M1_IDT_REF_channel")}});
    d.Empty(11, "Name", {{"TextId", L("IDT_NAME_M1_IDT_REF_channel")}});
    d.Empty(11, "MenuRef", {{"MenuTarget", L("IDT_NAME_M1_Base_Parameters")}});
    d.Close(10, "MenuItem");
    d.Open(10, "MenuItem", {{"ID", L("IDT_NAME_M1_Base_Parameters")}});
    d.Empty(11, "Name", {{"TextId", L("IDT_NAME_M1_Base_Parameters")}});
    d.Empty(11, "ParameterRef", {{"ParameterTarget", L("IDT_REF_reaction_to_cpu_stop")}});
    d.Close(10, "MenuItem");
    d.Close(9, "MenuList");
    d.Close(8, "ParameterRecordDataItem");
    d.Close(7, "RecordDataList");
    // The submodule's own ModuleInfo reuses the module's name and info texts.
    Name_Info(d, 7, "IDT_NAME_M1", "IDT_INFO_M1");
    d.Close(7, "ModuleInfo");
    d.Close(6, "VirtualSubmoduleItem");
    d.Close(5, "VirtualSubmoduleList");
    d.Close(4, "ModuleItem");
    d.Close(3, "ModuleList");
}

void Lists(TDocument& d)
{
    // Defines IDV_reaction_to_cpu_stop, the ValueItemTarget of the Ref in Module.
    d.Open(3, "ValueList");
    d.Open(4, "ValueItem", {{"ID", L("IDV_reaction_to_cpu_stop")}});
    d.Open(5, "Assignments");
    for (const auto& [text, content] : {std::pair{"IDT_ASSIGN_do_set_substitude_values", "0"},
                                        {"IDT_ASSIGN_do_values_will_hold", "1"},
                                        {"IDT_ASSIGN_do_continue_counting", "2"}})
        d.Empty(6, "Assign", {{"TextId", L(text)}, {"Content", L(content)}});
    d.Close(5, "Assignments");
    d.Close(4, "ValueItem");
    d.Close(3, "ValueList");
    d.Open(3, "CategoryList");
    for (const char* kind : {"DI", "DO"}) {
        // Produces IDC_DI with IDT_CATEGORY_DI and IDT_INFO_DI, then the same for DO.
        d.Open(4, "CategoryItem", {{"ID", L("IDC_") + L(kind)}, {"TextId", L("IDT_CATEGORY_") + L(kind)}});
        d.Empty(5, "InfoText", {{"TextId", L("IDT_INFO_") + L(kind)}});
        d.Close(4, "CategoryItem");
    }
    d.Close(3, "CategoryList");
    d.Open(3, "ExternalTextList");
    d.Open(4, "PrimaryLanguage");
    int i = 0;
    for (const TText& t : External_Texts) {
        // i is compared before it is incremented, so entries 0..36 put TextId first and entries
        // 37..39 put Value first.
        if (i++ < Value_First_From)
            d.Empty(5, "Text", {{"TextId", L(t.Id)}, {"Value", L(t.Value)}});
        else
            d.Empty(5, "Text", {{"Value", L(t.Value)}, {"TextId", L(t.Id)}});
    }
    d.Close(4, "PrimaryLanguage");
    d.Close(3, "ExternalTextList");
}

// The root, parsed whole; an unreadable file stops the writer.
TXMLNode Load(TXMLDocument& doc, const String& file)
{
    // The reader's message names the file already; the writer adds what became of its own.
    try {
        // Any Exception from the reader is rethrown with its message wrapped in the GSDML text.
        Load_Configuration_File(doc, file);
    } catch (const Exception& e) {
        throw Exception(Format(Lang_Text(Text_GSDML_Broken_File), {e.Message()}));
    }
    const TXMLNode root = doc.DocumentElement();
    // A file that parses but has no root element is reported in the same wrapped form, with its
    // own reason naming the file.
    if (!root) {
        const String why = Format(Lang_Text(Text_Broken_File), {file, QStringLiteral("it has no root element")});
        throw Exception(Format(Lang_Text(Text_GSDML_Broken_File), {why}));
    }
    return root;
}

} // namespace

// Escapes text for an attribute value or element content. "A&B\n" becomes "A&amp;B&#10;", the
// apostrophe is left alone because values are always delimited by double quotes, and control
// characters other than tab, LF and CR are dropped.
String GSDML_Escape(const String& text)
{
    String out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        // A reader turns these into blanks unless they stand as references.
        case '\t': out += QStringLiteral("&#9;"); break;
        case '\n': out += QStringLiteral("&#10;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        default:
            // No other control character can stand in an XML 1.0 document at all.
            if (c.unicode() >= 0x20) out += c;
        }
    }
    return out;
}

// The input length the DALI devices take: each ticked device adds GSDML_Bytes_Per_Device, so three
// ticked devices give three times that value.
int Count_DALI_Input_Bytes(const TXMLDocument& daliAccess)
{
    // Read the way the DALI form reads it, so the description and the byte map agree.
    TDALIDevices devices{};
    Load_DALI_Access(daliAccess, devices);
    int bytes = 0;
    for (const TDALIDevice& device : devices)
        if (DALI_Cell_Ticked(device.Enable)) bytes += GSDML_Bytes_Per_Device;
    return bytes;
}

// Starts from TGSDMLParams' defaults and changes only what the existing files supply.
TGSDMLParams Read_GSDML_Params(const String& daliAccessFile, const String& parGenFile)
{
    // A form never confirmed has written no file yet: no DALI file is no
    // device enabled, no settings file is no station name and DALI-2 off.
    TGSDMLParams p;
    if (PathExists(daliAccessFile)) {
        TXMLDocument dali;
        // Only the document is needed; the returned root just confirms that the file has one.
        Load(dali, daliAccessFile);
        // Assigned rather than added, and done before the settings file is read, so the DALI-2
        // bytes below add on top of this count.
        p.Input_Length = Count_DALI_Input_Bytes(dali);
    }
    if (PathExists(parGenFile)) {
        TXMLDocument parGen;
        const TXMLNode root = Load(parGen, parGenFile);
        // The station name is taken as stored, untrimmed; the trim below only decides whether it
        // counts as blank.
        if (const TXMLNode name = root.ChildNode(QStringLiteral("PROFINET_NAME_STA"))) p.Station_Name = name.Text();
        // Only the exact text "1" turns DALI-2 on. It adds one device's worth of input bytes.
        if (const TXMLNode dali2 = root.ChildNode(QStringLiteral("DALI_ENABLE_DALI_2")); dali2 && dali2.Text() == u"1")
            p.Input_Length += GSDML_Bytes_Per_Device;
    }
    // A missing, empty or whitespace-only name falls back to "SERIAL", so the two attributes that
    // carry it are never blank.
    if (p.Station_Name.trimmed().isEmpty()) p.Station_Name = QStringLiteral("SERIAL");
    return p;
}

QByteArray GSDML_File_Bytes(const TGSDMLParams& p)
{
    TDocument d;
    // The declaration states UTF-8, matching the toUtf8 encoding below.
    d.Line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    d.Comment(0, " A fieldbus integration example. ");
    d.Open(0, "ISO15745Profile",
           {{"xmlns", L(GSDML_Namespace)},
            {"xmlns:xsi", L(XSI_Namespace)},
            {"xsi:schemaLocation", L(GSDML_Namespace) + QStringLiteral(" ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd")}});
    Header(d);
    d.Open(1, "ProfileBody");
    // Vendor and device IDs are fixed texts, not read from any file.
    d.Open(2, "DeviceIdentity", {{"VendorID", L(Vendor_ID)}, {"DeviceID", L(Device_ID)}});
    d.Empty(3, "InfoText", {{"TextId", L("IDT_INFO_Device")}});
    d.Empty(3, "VendorName", {{"Value", L(Vendor_Name)}});
    d.Close(2, "DeviceIdentity");
    d.Open(2, "DeviceFunction");
    d.Empty(3, "Family", {{"MainFamily", L("Gateway")}, {"ProductFamily", L("KH40227")}});
    d.Close(2, "DeviceFunction");
    d.Open(2, "ApplicationProcess");
    Access_Point(d, p);
    Module(d, p);
    Lists(d);
    d.Close(2, "ApplicationProcess");
    d.Close(1, "ProfileBody");
    d.Close(0, "ISO15745Profile");
    QByteArray bytes;
    // Every line gets CR LF, the last one included.
    for (const String& line : d.Lines) bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void Write_GSDML_File(const String& path)
{
    // Everything is read and built before a byte is written.
    try {
        // Building the bytes before the call means a read failure leaves any existing file at
        // `path` as it was.
        SaveFileOrRaise(path, GSDML_File_Bytes(Read_GSDML_Params(File_DALI_Access, File_ParGen)));
    } catch (const Exception& e) {
        Show_Error(e.Message());
    }
}

// Cancelling the dialog or declining to overwrite writes nothing and shows no message.
void Create_GSDML_File(const String& fileName, TComponent* Owner)
{
    TSaveDialog dialog(Owner);
    dialog.SetInitialDir(Project_Path);
    // The filter's pattern is the file name itself, so the dialog lists only files of that exact
    // name.
    dialog.SetFilter(QStringLiteral("PROFINET XML (*.xml)|") + fileName);
    dialog.SetFileName(fileName);
    if (!dialog.Execute()) return;
    // The folder is the user's choice; the name stays the composed one.
    const String target = PathJoin(ExtractFileDir(dialog.FileName()), fileName);
    // Any answer but Yes, closing the box included, returns without writing.
    if (FileExists(target) &&
        MessageDlg(Lang_Text(Text_GSDML_Overwrite), TMsgDlgType::mtConfirmation,
                   TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    // Write_GSDML_File handles its own faults, so nothing propagates from here.
    Write_GSDML_File(target);
}

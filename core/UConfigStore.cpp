#include "core/UConfigStore.h"

#include "core/UComon.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"

#include <QRegularExpression>

#include <memory>

namespace {

const String Settings_File_Name = QStringLiteral("Quillmer.xml");

String Settings_File() { return PathJoin(Program_Path, Settings_File_Name); }

// The settings, read or about to be written. Each value is looked up on its
// own, so one missing or damaged entry costs only that entry.
struct TSettingValue {
    const char* Group;
    const char* Element;
};
constexpr TSettingValue Setting_Project{"lastproj", "projectname"};
constexpr TSettingValue Setting_IP_Address{"lastipadd", "ipaddress"};
constexpr TSettingValue Setting_Language{"lastlang", "language"};
constexpr const char* Options_Group = "lastinternet";
constexpr const char* Option_Internet = "enable_internet";
constexpr const char* Option_Update = "enable_update";
constexpr const char* Option_Jump = "enable_jump_field_tables";
constexpr const char* Option_Auto_Size = "Double_Click_Auto_Size";

TXMLNode Value_Node(const TXMLNode& root, const char* group, const char* element)
{
    return root.ChildNode(QString::fromLatin1(group)).ChildNode(QString::fromLatin1(element));
}

String Read_Value(const TXMLNode& root, const TSettingValue& value, const String& fallback)
{
    const TXMLNode node = Value_Node(root, value.Group, value.Element);
    return node ? node.Text() : fallback;
}

// Only exactly "1" switches an option on; "true" or " 1" do not.
bool Read_Option(const TXMLNode& root, const char* element)
{
    return Value_Node(root, Options_Group, element).Text() == u"1";
}

void Write_Value(TXMLNode& root, const char* group, const char* element, const String& text)
{
    TXMLNode groupNode = root.ChildNode(QString::fromLatin1(group));
    if (!groupNode) groupNode = root.AddChild(QString::fromLatin1(group));
    groupNode.AddChild(QString::fromLatin1(element)).SetText(text);
}

String Option_Text(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

void Set_Defaults()
{
    Project_Name.clear();
    Project_Path.clear();
    Program_State.Settings = TSettingsValues{};
}

// The document the settings pass through: the caller's when it hands one,
// else one of our own for the call.
class TSettingsDocument {
public:
    explicit TSettingsDocument(TXMLDocument* shared)
        : FOwn(shared ? nullptr : std::make_unique<TXMLDocument>()), FDoc(shared ? shared : FOwn.get())
    {
    }
    TXMLDocument& operator*() const { return *FDoc; }
    TXMLDocument* operator->() const { return FDoc; }

private:
    std::unique_ptr<TXMLDocument> FOwn;
    TXMLDocument* FDoc;
};

// Names Windows keeps for devices: a folder of that name cannot be made
// there, so a configuration of that name could not be copied to such a machine.
bool Is_Reserved_Device_Name(const String& name)
{
    // The device is reserved with any extension ("CON.txt"), and Windows
    // drops blanks before the extension when it compares ("CON .txt").
    String base = name.section(u'.', 0, 0);
    while (base.endsWith(u' ')) base.chop(1);
    static const QRegularExpression reserved(QStringLiteral("^(CON|PRN|AUX|NUL|(COM|LPT)[1-9\u00B9\u00B2\u00B3])$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return reserved.match(base).hasMatch();
}

bool Is_Refused_Character(QChar c)
{
    return c.unicode() < 0x20 || String(QStringLiteral("<>:\"/\\|?*")).contains(c);
}

// A noncharacter or a lone half of a surrogate pair is no letter of any name:
// the settings and updater files could not hold it, and the file system
// would store a different name than the one shown.
bool Has_Noncharacter(const String& name)
{
    if (FirstUnstorableChar(name) >= 0) return true;
    for (char32_t c : name.toUcs4())
        if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;
    return false;
}

} // namespace

void Set_Program_Folders()
{
    // Tests point the program folder at a folder of their own beforehand.
    if (Program_Path.isEmpty()) Program_Path = ProgramFolder();
    Master_Path = PathJoin(Program_Path, QStringLiteral("MASTER"));
    Projects_Path = PathJoin(Program_Path, QStringLiteral("PROJECTS"));
    Language_Path = PathJoin(Program_Path, QStringLiteral("LANGUAGE"));
    // A folder that cannot be made is not reported: whatever looks in it
    // later simply finds nothing.
    for (const String& folder : {Master_Path, Projects_Path, Language_Path})
        if (!DirectoryExists(folder)) CreateDir(folder);
    // English has a file and a flag of its own, so the language list always
    // offers the way back to it; a program folder that cannot take them
    // keeps the built-in texts all the same.
    if (DirectoryExists(Language_Path)) Ship_English_Language(Language_Path, false);
}

void Load_Configuration_File(TXMLDocument& doc, const String& path)
{
    doc.Clear();
    const TBoundedFile file = ReadRegularFile(path, Configuration_File_Max_Bytes);
    switch (file.Result) {
    case TBoundedRead::Read: break;
    case TBoundedRead::Too_Large:
        throw EConfigurationFileTooLarge(
            Format(Lang_Text(Text_Configuration_File_Too_Large), {path, file.Size, Configuration_File_Max_Bytes}));
    case TBoundedRead::Not_Regular:
        throw EConfigurationFileUnread(Format(Lang_Text(Text_Not_Regular_File), {path}));
    case TBoundedRead::Unreadable:
        throw EConfigurationFileUnread(Format(Lang_Text(Text_Broken_File), {path, file.Reason}));
    }
    try {
        doc.LoadFromBytes(file.Bytes);
    } catch (const Exception& e) {
        doc.Clear();
        throw EConfigurationFileError(
            Format(Lang_Text(Text_Broken_File), {path, QStringLiteral("it is not a valid XML file: ") + e.Message()}));
    }
}

void Check_Configuration_File_Size(const String& path, qint64 bytes)
{
    if (bytes > Configuration_File_Max_Bytes)
        throw EConfigurationFileTooLarge(
            Format(Lang_Text(Text_Configuration_File_Would_Pass), {path, bytes, Configuration_File_Max_Bytes}));
}

void Save_Configuration_File(const TXMLDocument& doc, const String& path)
{
    const QByteArray bytes = doc.SaveToBytes();
    Check_Configuration_File_Size(path, bytes.size());
    SaveFileOrRaise(path, bytes);
}

void Read_Setting(TXMLDocument* shared)
{
    Set_Defaults();
    if (!PathExists(Settings_File())) return;

    TSettingsDocument doc(shared);
    try {
        Load_Configuration_File(*doc, Settings_File());
    } catch (const EConfigurationFileUnread& e) {
        // Too large, a folder, unreadable: none of it is the program's doing,
        // and the next save would replace it. The user hears why the settings
        // are the defaults; start-up goes on all the same.
        Show_Error(e.Message());
        return;
    } catch (const Exception&) {
        // A damaged settings file counts as none: start-up must go on, and
        // the next save writes a sound one.
        doc->Clear();
        return;
    }
    const TXMLNode root = doc->DocumentElement();
    Open_Configuration(Read_Value(root, Setting_Project, String()));
    Last_IP_Address = Read_Value(root, Setting_IP_Address, Default_IP_Address);
    Language_Name = Read_Value(root, Setting_Language, Default_Language_Name);
    Enable_Internet = Read_Option(root, Option_Internet);
    Enable_Update = Read_Option(root, Option_Update);
    Enable_Jump_Field_Tables = Read_Option(root, Option_Jump);
    Double_Click_Auto_Size = Read_Option(root, Option_Auto_Size);
}

void Save_Setting(TXMLDocument* shared)
{
    TSettingsDocument doc(shared);
    doc->SetActive(true);
    doc->Clear();
    TXMLNode root = doc->CreateRoot(QStringLiteral("Conf_Settings"));
    Write_Value(root, Setting_Project.Group, Setting_Project.Element, Project_Name);
    Write_Value(root, Setting_IP_Address.Group, Setting_IP_Address.Element, Last_IP_Address);
    Write_Value(root, Setting_Language.Group, Setting_Language.Element, Language_Name);
    Write_Value(root, Options_Group, Option_Internet, Option_Text(Enable_Internet));
    Write_Value(root, Options_Group, Option_Update, Option_Text(Enable_Update));
    Write_Value(root, Options_Group, Option_Jump, Option_Text(Enable_Jump_Field_Tables));
    Write_Value(root, Options_Group, Option_Auto_Size, Option_Text(Double_Click_Auto_Size));
    // Written beside and renamed over; a failure raises with the path and
    // reason, and the old file stays whole.
    Save_Configuration_File(*doc, Settings_File());
}

bool Is_Valid_Configuration_Name(const String& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (QChar c : name)
        if (Is_Refused_Character(c)) return false;
    if (Has_Noncharacter(name)) return false;
    if (name.endsWith(u'.') || name.endsWith(u' ')) return false;
    return !Is_Reserved_Device_Name(name);
}

String Find_Configuration(const String& name)
{
    if (!Is_Valid_Configuration_Name(name) || Projects_Path.isEmpty()) return {};
    const String found = FindFileIgnoringCase(Projects_Path, name);
    if (found.isEmpty() || !DirectoryExists(found)) return {};
    return ExtractFileName(found);
}

void Open_Configuration(const String& name)
{
    const String folder = Find_Configuration(name);
    if (folder.isEmpty()) {
        Project_Name.clear();
        Project_Path.clear();
        return;
    }
    Project_Name = folder;
    Project_Path = PathJoin(Projects_Path, folder);
}

void Set_Files()
{
    // With no configuration open there is no file to name: an empty path
    // cannot be mistaken for a file at the root of the disk.
    for (const TEditorFile& file : Editor_Files)
        Program_State.*file.Path =
            Project_Path.isEmpty() ? String() : PathJoin(Project_Path, QString::fromLatin1(file.Name));
}

bool Open_Configuration_Exists()
{
    return !Project_Path.isEmpty() && DirectoryExists(Project_Path);
}

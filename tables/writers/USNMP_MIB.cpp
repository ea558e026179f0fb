/*
 * Turns the SNMP trap table of the open configuration into an SNMP MIB module text.
 * Read_MIB_Objects takes the enabled rows of the read and write sections as parallel name and type
 * lists, and stores the names in MIB_In_Names and MIB_Out_Names. MIB_File_Bytes renders those
 * lists as object lines under fixed data blocks, with one notification per input row.
 * Create_MIB_File asks for a path, confirms any replacement, and reads the table in full before
 * writing anything.
 */
#include "tables/writers/USNMP_MIB.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/TextCodec.h"
#include "platform/Xml.h"

namespace {

// The maker's contact lines of the module identity.
const char* const Maker_Street = "Example Street 1";
const char* const Maker_Town = "00000 Zorvat (ZV)";
const char* const Maker_Country = "Examplia";
const char* const Maker_Mail_Domain = "zorvat.example";

// Objects per direction when no trap file exists: inputs lampADV0 to lampADV63 and outputs lamp0
// to lamp63, all integer.
constexpr int Default_Objects = 64;

// A null root counts as a missing section, so a document without an element raises with the path
// and section name like an absent section does.
TMIBDirection Read_Section(const TXMLNode& root, const char* name, const String& path)
{
    const TXMLNode section = root ? root.ChildNode(QString::fromLatin1(name)) : TXMLNode();
    if (!section) throw Exception(Format(Lang_Text(Text_MIB_No_Section), {path, QString::fromLatin1(name)}));
    TMIBDirection direction;
    // Names and Is_Int are pushed in pairs, so index i of both lists always describes the same
    // row; Add_Objects relies on this.
    for (const TXMLNode& row : section.ChildNodes()) {
        // A row without "Enable" is a disabled one.
        if (!row.HasAttribute(QStringLiteral("Enable")) ||
            row.Attribute(QStringLiteral("Enable")).toUpper() != QLatin1String("Y"))
            continue;
        direction.Names.push_back(row.Attribute(QStringLiteral("Description")));
        // The type is compared after toUpper, so "int" also counts as integer; any other value, or
        // none, becomes OCTET STRING.
        direction.Is_Int.push_back(row.Attribute(QStringLiteral("Type")).toUpper() == QLatin1String("INT"));
    }
    return direction;
}

// Clears both shared lists before filling them, so they hold only the names from the last
// successful read, whether from the file or the defaults.
void Publish(const TMIBObjects& objects)
{
    MIB_In_Names.Clear();
    MIB_Out_Names.Clear();
    for (const String& name : objects.In.Names) MIB_In_Names.Add(name);
    for (const String& name : objects.Out.Names) MIB_Out_Names.Add(name);
}

String Quoted(const String& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// One object or notification line of a direction.
void Add_Objects(QStringList& lines, const TMIBDirection& direction, const char* substitute, const char* kind,
                 const char* access, const char* parent, bool notification)
{
    for (std::size_t i = 0; i < direction.Names.size(); ++i) {
        // Numbering starts at 1 and k is both the name suffix and the arc under the parent. For
        // example, row 0 with an empty description and substitute "bufferinval" becomes
        // "bufferinval1 … ::= { bufferinval 1 }".
        const String k = IntToStr(int(i) + 1);
        const String& d = direction.Names[i];
        // A notification's name is always trapval plus k, whatever its description says; the
        // description still appears quoted after DESCRIPTION.
        const String name = notification ? QStringLiteral("trapval") + k
                            : d.isEmpty() ? QString::fromLatin1(substitute) + k
                                          : d;
        const char* syntax = direction.Is_Int[i] ? "INTEGER" : "OCTET STRING";
        lines << name + QStringLiteral(" %1 SYNTAX %2 MAX-ACCESS %3 STATUS current DESCRIPTION ")
                            .arg(QLatin1String(kind), QLatin1String(syntax), QLatin1String(access)) +
                     Quoted(d) + QStringLiteral(" ::= { %1 %2 }").arg(QLatin1String(parent), k);
    }
}

void Add_Blocks(QStringList& lines, const char* prefix, const char* access, const char* parent)
{
    // The eight block objects take arcs 1 to 8 under the parent. The per-row value subtree
    // therefore sits at arc 9, after the blocks.
    for (int b = 1; b <= 8; ++b)
        lines << QStringLiteral("%1%2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS %3 STATUS current DESCRIPTION "
                                "\"data block n.%2\" ::= { %4 %2 }")
                     .arg(QLatin1String(prefix), IntToStr(b), QLatin1String(access), QLatin1String(parent));
}

} // namespace

TMIBObjects Read_MIB_Objects(const String& path)
{
    TMIBObjects objects;
    // Only existence is checked, so a missing file is not an error: it yields the defaults and
    // publishes them.
    if (!PathExists(path)) {
        for (int i = 0; i < Default_Objects; ++i) {
            objects.In.Names.push_back(QStringLiteral("lampADV%1").arg(i));
            objects.In.Is_Int.push_back(true);
            objects.Out.Names.push_back(QStringLiteral("lamp%1").arg(i));
            objects.Out.Is_Int.push_back(true);
        }
        Publish(objects);
        return objects;
    }
    TXMLDocument doc;
    // Anything Load_Configuration_File raises reaches the caller before Publish, so the shared
    // name lists keep their previous contents.
    Load_Configuration_File(doc, path);
    const TXMLNode root = doc.DocumentElement();
    // Both sections are required, and the read section is checked first. If either is missing, the
    // call raises before Publish.
    objects.In = Read_Section(root, "SNMP_Trap_Read", path);
    objects.Out = Read_Section(root, "SNMP_Trap_Write", path);
    Publish(objects);
    return objects;
}

QByteArray MIB_File_Bytes(const TMIBObjects& objects)
{
    QStringList lines;
    lines << "GATEWAY DEFINITIONS ::= BEGIN"
          << "IMPORTS"
          << "       MODULE-IDENTITY,OBJECT-TYPE"
          << "         FROM SNMPv2-SMI"
          << "         DisplayString, TimeStamp"
          << "         FROM SNMPv2-TC"
          << "         enterprises"
          << "         FROM RFC1155-SMI;"
          << ""
          << "identity MODULE-IDENTITY"
          << "    LAST-UPDATED \"201701310000Z\""
          << "    ORGANIZATION " + Quoted(Maker_Web_Host)
          << "    CONTACT-INFO"
          << "\t \"" + QString::fromLatin1(Maker_Street)
          << "    " + QString::fromLatin1(Maker_Town)
          << "    " + QString::fromLatin1(Maker_Country)
          << "    email:    " + QString::fromLatin1(Maker_Mail_Domain) + "\""
          << "    DESCRIPTION"
          << "\t\"MIB objects for agent module \""
          << "    REVISION     \"201701310000Z\""
          << "    DESCRIPTION"
          << "\t\"Corrected notification \""
          << "    REVISION     \"200202060000Z\""
          << "    DESCRIPTION"
          << "\t\"First draft\""
          << "    ::= { zorvat 2 }"
          << "zorvat          OBJECT IDENTIFIER ::= { enterprises " + IntToStr(MIB_Enterprise_Number) + " }"
          << "gateway OBJECT IDENTIFIER::= { zorvat 1 }"
          << "application OBJECT IDENTIFIER::= { gateway 1 }"
          << "data OBJECT IDENTIFIER::= { application 1 }"
          << "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
             "::= { data 1}"
          << "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
             "::= { data 2}"
          << "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" "
             "::= { data 3}"
          << "bufferin OBJECT IDENTIFIER::= { data 4 }";
    Add_Blocks(lines, "bufferinblk", "read-only", "bufferin");
    lines << " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }";
    Add_Objects(lines, objects.In, "bufferinval", "OBJECT-TYPE", "read-only", "bufferinval", false);
    lines << "bufferout OBJECT IDENTIFIER::= { data 5 }";
    Add_Blocks(lines, "bufferoutblk", "read-write", "bufferout");
    lines << " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }";
    Add_Objects(lines, objects.Out, "bufferoutval", "OBJECT-TYPE", "read-write", "bufferoutval", false);
    lines << "traps OBJECT IDENTIFIER::= { application 2 }"
          << " trapsval OBJECT IDENTIFIER::= { traps 1 }";
    // Notifications are built from the input direction only: one trapvalN per enabled read row,
    // placed under trapsval.
    Add_Objects(lines, objects.In, "", "NOTIFICATION-TYPE", "read-only", "trapsval", true);
    lines << "END";
    // Lines are joined with CR LF and one more CR LF is appended, so the closing END line also
    // ends with CR LF.
    return EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void Write_MIB_File(const String& fileName, const TMIBObjects& objects)
{
    SaveFileOrRaise(fileName, MIB_File_Bytes(objects));
}

void Create_MIB_File(TSaveDialog* SaveMIB)
{
    // The dialog opens in the folder of the open configuration.
    SaveMIB->SetInitialDir(Project_Path);
    if (!SaveMIB->Execute()) return;
    const String fileName = SaveMIB->FileName();
    // Confirmation is asked only when the file already exists. Any answer other than Yes leaves
    // without reading or writing.
    if (FileExists(fileName) &&
        MessageDlg(Lang_Text(Text_MIB_Overwrite), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // Collected in full before a byte is written: a table that cannot be
    // read leaves the old module as it was.
    try {
        Write_MIB_File(fileName, Read_MIB_Objects(File_SNMP_Trap));
    } catch (const Exception& e) {
        // A failure in reading the table or in writing the file ends in one error box with the
        // exception's message.
        Show_Error(e.Message());
    }
}

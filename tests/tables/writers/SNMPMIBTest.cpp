// The MIB module: the objects collected from the trap table's file, the
// module text byte for byte, and the step with its save dialog and
// overwrite question.

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tables/writers/USNMP_MIB.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Tests the MIB writer along its whole path. Read_MIB_Objects collects enabled trap rows into in
// and out name lists with integer flags, and also fills the global MIB_In_Names and MIB_Out_Names.
// MIB_File_Bytes renders these lists into module bytes, which the tests compare with golden files.
// Create_MIB_File drives the save dialog, the overwrite question and the error boxes. The fixture
// points Project_Path and File_SNMP_Trap into a fresh temporary folder, so a test has no trap file
// unless it writes one. Seams records every dialog and box and supplies the answers queued before
// each call.
struct SNMPMIBTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TSaveDialog> SaveMIB;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // The step test checks that the save dialog opens in this folder.
        Project_Path = Folder.Path();
        // Only the path is set here; the default-table test depends on no file existing at it.
        File_SNMP_Trap = Folder.File("SNMP_Trap.xml");
        SaveMIB = std::make_unique<TSaveDialog>(nullptr);
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, before the base fixture clears program state.
        SaveMIB.reset();
        ProgramStateFixture::TearDown();
    }
    // The golden modules, written from the module's layout, not by the writer.
    static QByteArray Golden(const char* name)
    {
        // This uses EXPECT rather than ASSERT, so a missing golden file gives an empty array and
        // the byte comparison that follows fails with it.
        QFile f(QStringLiteral(QUILLMER_TEST_DATA "/mib/") + QString::fromLatin1(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }
    // A null pointer leaves the attribute out, while an empty string writes it with an empty
    // value. For example, Row(nullptr, "noenable", "Int") gives <row Description="noenable"
    // Type="Int"/>. Values are not escaped.
    static QByteArray Row(const char* enable, const char* desc, const char* type)
    {
        QByteArray row = "<row";
        if (enable) row += " Enable=\"" + QByteArray(enable) + "\"";
        if (desc) row += " Description=\"" + QByteArray(desc) + "\"";
        if (type) row += " Type=\"" + QByteArray(type) + "\"";
        return row + "/>";
    }
};

TEST_F(SNMPMIBTest, WithoutATrapFileTheModuleListsTheDefaultTable)
{
    // With no trap file on disk, the reader falls back to the default table of 64 objects per
    // section and fills the global name lists too.
    const TMIBObjects objects = Read_MIB_Objects(File_SNMP_Trap);
    ASSERT_EQ(objects.In.Names.size(), 64u);
    EXPECT_EQ(objects.In.Names[63], "lampADV63");
    EXPECT_EQ(objects.Out.Names[0], "lamp0");
    EXPECT_EQ(MIB_In_Names.Count(), 64);
    EXPECT_EQ(MIB_Out_Names[63], "lamp63");
    EXPECT_EQ(MIB_File_Bytes(objects), Golden("default.mib"));
}

TEST_F(SNMPMIBTest, EnabledRowsOfBothSectionsBecomeObjectsInTheirOrder)
{
    // Enable matches Y in either case, but a missing Enable or " Y" with a leading space drops the
    // row. Type matches Int in any case, and a missing Type counts as not integer. An empty or
    // missing Description gives an empty name. So seven read rows yield four objects and two write
    // rows yield two.
    Folder.Write("SNMP_Trap.xml",
                 "<SNMP_Trap><SNMP_Trap_Read>" + Row("Y", "temp1", "Int") + Row("N", "off", "Int") +
                     Row("y", "label", "String") + Row(nullptr, "noenable", "Int") + Row("Y", "", "int") +
                     Row("Y", "caf\xc3\xa9", nullptr) + Row(" Y", "blank", "Int") +
                     "</SNMP_Trap_Read><SNMP_Trap_Write>" + Row("Y", "set1", "INT") + Row("Y", nullptr, "Float") +
                     "</SNMP_Trap_Write></SNMP_Trap>");
    const TMIBObjects objects = Read_MIB_Objects(File_SNMP_Trap);
    // The UTF-8 bytes in the XML become the single character é in the name.
    EXPECT_EQ(objects.In.Names, (std::vector<String>{"temp1", "label", "", QStringLiteral("caf\u00e9")}));
    EXPECT_EQ(objects.In.Is_Int, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(objects.Out.Names, (std::vector<String>{"set1", ""}));
    EXPECT_EQ(objects.Out.Is_Int, (std::vector<bool>{true, false}));
    const QByteArray bytes = MIB_File_Bytes(objects);
    EXPECT_EQ(bytes, Golden("fixture.mib"));
    // The module is written in an 8-bit code page, so é becomes the single byte 0xE9 rather than
    // two UTF-8 bytes.
    EXPECT_TRUE(bytes.contains("caf\xe9 OBJECT-TYPE")) << "8-bit code page";
}

TEST_F(SNMPMIBTest, EmptySectionsStillWriteEveryFixedLine)
{
    // Both sections are present but empty, which is valid input that yields zero objects.
    Folder.Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    const QByteArray bytes = MIB_File_Bytes(Read_MIB_Objects(File_SNMP_Trap));
    EXPECT_TRUE(bytes.contains(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }\r\n"
                               "bufferout OBJECT IDENTIFIER::= { data 5 }\r\n"));
    EXPECT_TRUE(bytes.endsWith(" trapsval OBJECT IDENTIFIER::= { traps 1 }\r\nEND\r\n"));
    // With no objects, the module consists only of its 56 fixed lines, and every line feed belongs
    // to a CRLF.
    EXPECT_EQ(bytes.count("\r\n"), 56);
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

// More enabled rows than the trap table holds are written whole, each with
// its own flag; up to the table's size the module is what it always was.
TEST_F(SNMPMIBTest, MoreThan256EnabledRowsAreWrittenWhole)
{
    QByteArray read, write;
    // Odd read rows are Int and even ones String. Every write row is Int except number 300, so the
    // type checks below hit both syntaxes past 256.
    for (int i = 1; i <= 300; ++i) {
        read += Row("Y", QByteArray("in" + QByteArray::number(i)).constData(), i % 2 ? "Int" : "String");
        write += Row("Y", QByteArray("out" + QByteArray::number(i)).constData(), i == 300 ? "String" : "Int");
    }
    Folder.Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" +
                                      write + "</SNMP_Trap_Write></SNMP_Trap>");
    const QByteArray bytes = MIB_File_Bytes(Read_MIB_Objects(File_SNMP_Trap));
    EXPECT_EQ(bytes, Golden("over256.mib"));
    EXPECT_TRUE(bytes.contains("in300 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
                               "DESCRIPTION \"in300\" ::= { bufferinval 300 }\r\n"));
    EXPECT_TRUE(bytes.contains("in257 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only"));
    EXPECT_TRUE(bytes.contains("out300 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current "
                               "DESCRIPTION \"out300\" ::= { bufferoutval 300 }\r\n"));
    // Each trap notification takes the description and index of the read row with the same
    // position.
    EXPECT_TRUE(bytes.contains("trapval300 NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS "
                               "current DESCRIPTION \"in300\" ::= { trapsval 300 }\r\n"));
}

TEST_F(SNMPMIBTest, TheStepAsksBeforeReplacingAFileAndNoWritesNothing)
{
    const String target = Folder.File("gateway.mib");
    // Cancelled dialog: nothing.
    Seams.CancelFileDialog();
    // With the dialog cancelled, the step shows one dialog and no box and writes no file.
    Create_MIB_File(SaveMIB.get());
    ASSERT_EQ(Seams.FileDialogs.size(), 1u);
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(SaveMIB->InitialDir(), Project_Path);

    // A new file: written without a question.
    Seams.AnswerFileDialog(target);
    Create_MIB_File(SaveMIB.get());
    EXPECT_TRUE(Seams.Boxes.empty());
    // No trap file exists yet, so the new file holds the default module without any overwrite
    // question.
    EXPECT_EQ(Folder.Read("gateway.mib"), Golden("default.mib"));

    // An existing one: No leaves it and the name lists alone.
    Folder.Write("gateway.mib", "old");
    // This empty-section trap file would empty the name lists, so unchanged lists prove that No
    // stopped the write.
    Folder.Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    Seams.AnswerFileDialog(target);
    Seams.AnswerBox(IDNO);
    Create_MIB_File(SaveMIB.get());
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Question);
    EXPECT_EQ(Seams.Boxes[0].Text, "File already exists! Do you want to overwrite the file?");
    EXPECT_EQ(Folder.Read("gateway.mib"), "old");
    // The lists still hold the 64 defaults set by the previous write.
    EXPECT_EQ(MIB_In_Names.Count(), 64);

    // Yes replaces it.
    Seams.AnswerFileDialog(target);
    Seams.AnswerBox(IDYES);
    Create_MIB_File(SaveMIB.get());
    EXPECT_TRUE(Folder.Read("gateway.mib").startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    // Yes reads the empty-section trap file, so the lists are replaced with empty ones.
    EXPECT_EQ(MIB_In_Names.Count(), 0);
}

// A trap file that cannot be read, or lacks a section, is named in one box
// and leaves the old module and the name lists as they were.
TEST_F(SNMPMIBTest, AnUnreadableTrapFileWritesNothingAndSaysWhy)
{
    // The samples are a truncated document, an empty file, bytes that are not valid XML, a file
    // missing the write section and a file missing the read section.
    const QByteArray samples[] = {"<SNMP_Trap><SNMP_Trap_Read>", "", "\xff\xfe<\x00",
                                  "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>",
                                  "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>"};
    // A single known entry makes it visible whether the lists were replaced.
    MIB_In_Names.Add("kept");
    for (const QByteArray& sample : samples) {
        SCOPED_TRACE(sample.toStdString());
        Seams.Boxes.clear();
        Folder.Write("SNMP_Trap.xml", sample);
        Folder.Write("gateway.mib", "old");
        Seams.AnswerFileDialog(Folder.File("gateway.mib"));
        Seams.AnswerBox(IDYES);
        Create_MIB_File(SaveMIB.get());
        // The first box is the overwrite question, since gateway.mib exists; the second is the
        // error.
        ASSERT_EQ(Seams.Boxes.size(), 2u);
        EXPECT_EQ(Seams.Boxes[1].Icon, TMsgBoxIcon::Error);
        EXPECT_TRUE(Seams.Boxes[1].Text.contains(File_SNMP_Trap)) << Seams.Boxes[1].Text.toStdString();
        EXPECT_EQ(Folder.Read("gateway.mib"), "old");
        EXPECT_EQ(MIB_In_Names.Count(), 1);
    }
    // A folder, pipe or link in the trap file's place is no missing file:
    // the module is not written with the default objects.
    for (TOddEntry kind : Odd_Entries) {
        SCOPED_TRACE(Odd_Entry_Name(kind));
        Seams.Boxes.clear();
        Make_Odd_Entry(File_SNMP_Trap, kind);
        Folder.Write("gateway.mib", "old");
        Seams.AnswerFileDialog(Folder.File("gateway.mib"));
        Seams.AnswerBox(IDYES);
        Create_MIB_File(SaveMIB.get());
        ASSERT_FALSE(Seams.Boxes.empty());
        EXPECT_EQ(Seams.Boxes.back().Icon, TMsgBoxIcon::Error);
        // The trap path must appear exactly once in the message.
        EXPECT_EQ(Seams.Boxes.back().Text.count(File_SNMP_Trap), 1) << Seams.Boxes.back().Text.toStdString();
        EXPECT_EQ(Folder.Read("gateway.mib"), "old");
        EXPECT_EQ(MIB_In_Names.Count(), 1);
        EXPECT_TRUE(Is_Odd_Entry(File_SNMP_Trap, kind));
        // Both removals run so that a folder or a file entry is cleared before the next kind is
        // made.
        QDir(File_SNMP_Trap).removeRecursively();
        QFile::remove(File_SNMP_Trap);
    }
    // A folder that cannot take the file is named too.
    Folder.Write("SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    Seams.Boxes.clear();
    // The parent folder does not exist, so no overwrite question comes and the error is the only
    // box.
    Seams.AnswerFileDialog(Folder.File("missing/gateway.mib"));
    Create_MIB_File(SaveMIB.get());
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_TRUE(Seams.Boxes[0].Text.contains("gateway.mib"));
}

} // namespace

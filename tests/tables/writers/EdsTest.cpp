// The CANopen EDS writer: the sheet byte for byte for an empty and a full
// configuration at a fixed time, the time and date texts, the objects the
// PDO and SDO server tables give, and every refusal, which writes nothing.

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/ULanguage.h"
#include "platform/Files.h"
#include "tables/common/UTableForm.h"
#include "tables/writers/UEds.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QDateTime Fixed_Time(QDate(2026, 3, 7), QTime(15, 5));

// Reads a reference sheet from the eds folder of the test data. A file that cannot be opened gives
// a marker text instead, so the comparison fails and shows that marker rather than stopping the
// run.
QByteArray Golden(const char* name)
{
    QFile f(QStringLiteral(QUILLMER_TEST_DATA "/eds/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing golden)");
}

// The lines of one section, from its name line to the empty line that ends it.
QByteArray Section_Of(const QByteArray& sheet, const char* name)
{
    // The name is searched with a CR LF before it and "]" CR LF after it, so a section whose name
    // only starts with this one cannot match, such as 1600sub1 when asking for 1600. A section on
    // the sheet's very first line is never found this way.
    const QByteArray head = "\r\n[" + QByteArray(name) + "]\r\n";
    const qsizetype at = sheet.indexOf(head);
    if (at < 0) return "(no section " + QByteArray(name) + ")";
    // The search starts past the leading CR LF. The slice starts at the bracket and keeps end - at
    // bytes, so it stops right after the first CR LF of the blank-line pair. For example, with the
    // head at p and the pair at q, mid(p + 2, q - p) ends at byte q + 1.
    const qsizetype end = sheet.indexOf("\r\n\r\n", at + 2);
    return sheet.mid(at + 2, end - at);
}

// Each test gets a fresh program state and its own temporary folder, which serves as the project
// path; the writer reads its tables from that folder.
struct EdsTest : ProgramStateFixture {
    // Records the message boxes shown while a test runs, which the refusal tests count and read.
    TTestSeams Seams;
    TempFolder Folder;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // The path is set before Set_Files. The tests write PDO_CANopen.xml into Folder and expect
        // the writer to reach it through File_PDO_CANopen and File_SDO_Server_CANopen.
        Project_Path = Folder.Path();
        Set_Files();
    }
    // Both sections are always written, each holding the given rows verbatim. An empty argument
    // gives an empty section, which reads as zero rows rather than as a missing section.
    void Write_PDOs(const QByteArray& rx, const QByteArray& tx)
    {
        Folder.Write("PDO_CANopen.xml", "<PDO_CANopen><Receive_PDO>" + rx + "</Receive_PDO><Transmit_PDO>" + tx +
                                            "</Transmit_PDO></PDO_CANopen>");
    }
    // Writes the SDO server table with read rows and write rows in their own sections, both always
    // present.
    void Write_SDOs(const QByteArray& read, const QByteArray& write)
    {
        Folder.Write("SDO_Server_CANopen.xml", "<SDO_Server_CANopen><SDO_Read>" + read + "</SDO_Read><SDO_Write>" +
                                                   write + "</SDO_Write></SDO_Server_CANopen>");
    }
    // Attribute values are passed as raw text, so tests can give decimal, 0x, $, malformed or
    // number-free forms.
    static QByteArray PDO(const char* cob, const char* dim)
    {
        return "<row COB-ID=\"" + QByteArray(cob) + "\" Dimension=\"" + QByteArray(dim) + "\"/>";
    }
    // One SDO row with Index, SubIndex and NByte as raw text, each parsed by the reader, not here.
    static QByteArray SDO(const char* index, const char* sub, const char* n)
    {
        return "<row Index=\"" + QByteArray(index) + "\" SubIndex=\"" + QByteArray(sub) + "\" NByte=\"" +
               QByteArray(n) + "\"/>";
    }
    // Reads both tables and renders the sheet at the fixed time without writing a file or showing
    // a box. A refusal surfaces here as an exception from Read_EDS_Config.
    QByteArray Sheet() { return EDS_File_Bytes(Read_EDS_Config(File_PDO_CANopen, File_SDO_Server_CANopen), Fixed_Time); }
};

// Hour 0 reads "00", not "12", while the noon hour reads "12". From 13 on the hour wraps, so 13:00
// reads "01:00PM".
TEST(EdsTexts, TimeAndDate)
{
    const struct {
        int H, M;
        const char* Text;
    } times[] = {{15, 5, "03:05PM"}, {0, 7, "00:07AM"}, {0, 0, "00:00AM"}, {11, 59, "11:59AM"},
                 // The noon hour reads 12, as a clock shows it: "00:30PM" would be half past midnight.
                 {12, 0, "12:00PM"}, {12, 30, "12:30PM"}, {12, 59, "12:59PM"}, {13, 0, "01:00PM"}, {23, 59, "11:59PM"}};
    // The streamed hour and minute name the failing row in the test output.
    for (const auto& t : times) EXPECT_EQ(EDS_Time_Text(QTime(t.H, t.M)), t.Text) << t.H << ':' << t.M;
    // The date text is month, day, then year, with month and day always in two digits.
    EXPECT_EQ(EDS_Date_Text(QDate(2026, 3, 7)), "03-07-2026");
    EXPECT_EQ(EDS_Date_Text(QDate(2026, 12, 31)), "12-31-2026");
}

// Compares two sheets byte for byte with reference files. The first comes from empty tables. The
// second has 30 PDOs each way, the most a sheet takes, plus SDO rows with decimal, 0x, $ and x
// numbers.
TEST_F(EdsTest, GoldenSheetsOfAnEmptyAndAFullConfiguration)
{
    Write_PDOs("", "");
    Write_SDOs("", "");
    EXPECT_EQ(Sheet().toStdString(), Golden("empty.eds").toStdString());

    QByteArray rx, tx;
    // Receive COB-IDs are written in decimal, counting up from 0x181. Their dimensions cycle 0 to
    // 8 through i % 9, so every byte count appears, including 0. Transmit COB-IDs use 0x with
    // lowercase hex digits, all at 8 bytes.
    for (int i = 0; i < 30; ++i) {
        rx += PDO(QByteArray::number(0x181 + i).constData(), QByteArray::number(i % 9).constData());
        tx += PDO(("0x" + QByteArray::number(0x201 + i, 16)).constData(), "8");
    }
    Write_PDOs(rx, tx);
    // Index 0x2000 appears in both read and write rows, with subs 3, 26 and 1. Decimal 8193 is
    // 0x2001, so that write row shares its index with the read row $2001. The reference sheet thus
    // fixes both prefix parsing and how both ways share an index.
    Write_SDOs(SDO("0x2000", "3", "1") + SDO("$2001", "0", "2") + SDO("0x2000", "26", "4"),
               SDO("0x2000", "1", "4") + SDO("x5FFF", "255", "2") + SDO("8193", "2", "1"));
    EXPECT_EQ(Sheet().toStdString(), Golden("full.eds").toStdString());
}

TEST_F(EdsTest, ObjectsOfTheTables)
{
    QByteArray rx;
    // The first receive PDO has COB-ID 385 (0x181) and 2 bytes. The other ten have 0x190 and 1
    // byte each, and there are no transmit PDOs.
    for (int i = 0; i < 11; ++i) rx += PDO(i == 0 ? "385" : "0x190", i == 0 ? "2" : "1");
    Write_PDOs(rx, "");
    Write_SDOs(SDO("0x2000", "3", "1") + SDO("0x2001", "0", "1") + SDO("0x2002", "26", "2"),
               SDO("0x2000", "1", "4") + SDO("0x2001", "1", "4") + SDO("0x2001", "2", "1"));
    const QByteArray sheet = Sheet();
    EXPECT_TRUE(sheet.startsWith("[FileInfo]\r\nFileName=DUDI_VARavov.eds\r\n"));
    EXPECT_TRUE(sheet.contains("CreationTime=03:05PM\r\nCreationDate=03-07-2026\r\n"));
    EXPECT_TRUE(sheet.contains("NrOfRXPDO=11\r\nNrOfTXPDO=0\r\n"));
    // 41 optional objects: the 8 fixed ones plus three per receive PDO (0x14xx, 0x16xx and
    // 0x70xx), that is 8 + 3 × 11 = 41.
    EXPECT_TRUE(sheet.contains("SupportedObjects=41\r\n1=0x1005\r\n"));
    // The fixed objects end at 0x1280 as number 8, and the PDO communication objects follow from
    // 0x1400, one per PDO.
    EXPECT_TRUE(sheet.contains("8=0x1280\r\n9=0x1400\r\n10=0x1401\r\n"));
    // The data objects end at 0x700A, the eleventh. The manufacturer list holds each SDO index
    // once, even when rows from both sections name it.
    EXPECT_TRUE(sheet.contains("41=0x700A\r\n\r\n[ManufacturerObjects]\r\nSupportedObjects=3\r\n1=0x2000\r\n2=0x2001\r\n"
                               "3=0x2002\r\n\r\n"));
    // COB-ID 385 is written as eight hex digits, 0x00000181.
    EXPECT_EQ(Section_Of(sheet, "1400sub1"), "[1400sub1]\r\nParameterName=COB-ID\r\nObjectType=0x07\r\nDataType=0x0007\r\n"
                                             "AccessType=rw\r\nDefaultValue=0x00000181\r\nPDOMapping=0\r\n");
    // The 2-byte PDO's mapping object counts three subs: sub 0 plus one entry per mapped byte.
    EXPECT_EQ(Section_Of(sheet, "1600"), "[1600]\r\nSubNumber=3\r\nParameterName=Receive PDO Mapping Parameter\r\n"
                                         "ObjectType=0x09\r\n");
    // Each mapping entry packs index 0x7000, the byte's sub and a length of 8 bits, so byte 1
    // gives 0x70000108 and byte 2 gives 0x70000208.
    EXPECT_TRUE(Section_Of(sheet, "1600sub1").contains("DefaultValue=0x70000108\r\n"));
    EXPECT_TRUE(Section_Of(sheet, "1600sub2").contains("DefaultValue=0x70000208\r\n"));
    // The PDO data objects start at 0x7000. The names of their byte subs change with the PDO
    // position: b at 0x7000, i at 0x7009 and aa at 0x700A.
    EXPECT_TRUE(Section_Of(sheet, "7000").contains("ParameterName=RPDO1\r\n"));
    EXPECT_TRUE(Section_Of(sheet, "7000sub2").contains("ParameterName=b2\r\n"));
    // Mapped byte entries are rww, default to 0x00 and can be mapped.
    EXPECT_TRUE(Section_Of(sheet, "7000sub2").contains("AccessType=rww\r\nDefaultValue=0x00\r\nPDOMapping=1\r\n"));
    EXPECT_TRUE(Section_Of(sheet, "7009sub1").contains("ParameterName=i1\r\n"));
    EXPECT_TRUE(Section_Of(sheet, "700Asub1").contains("ParameterName=aa1\r\n"));
    // Sub-indexes 3 (read, 1 byte) and 1 (write, 4 bytes): a generated sub 0, then 1 before 3.
    EXPECT_EQ(Section_Of(sheet, "2000"), "[2000]\r\nSubNumber=3\r\nParameterName=App Vars\r\nObjectType=0x9\r\n");
    // Sub 0 holds the largest sub-index, 3, although only two rows name index 0x2000.
    EXPECT_TRUE(Section_Of(sheet, "2000sub0").contains("DefaultValue=0x03\r\n"));
    EXPECT_LT(sheet.indexOf("[2000sub1]"), sheet.indexOf("[2000sub3]"));
    // The 4-byte write row spans the full 32-bit range and is rw. The 1-byte read row below spans
    // 0x00 to 0xFF and is ro.
    EXPECT_EQ(Section_Of(sheet, "2000sub1"),
              "[2000sub1]\r\nParameterName=Application Variable\r\nObjectType=0x7\r\nDataType=0x0007\r\n"
              "LowLimit=0x00000000\r\nHighLimit=0xFFFFFFFF\r\nDefaultValue=0x00000000\r\nAccessType=rw\r\nPDOMapping=0\r\n");
    EXPECT_TRUE(Section_Of(sheet, "2000sub3").contains("DataType=0x0005\r\nLowLimit=0x00\r\nHighLimit=0xFF\r\n"
                                                        "DefaultValue=0x00\r\nAccessType=ro\r\n"));
    // The user's own sub 0: nothing generated, counted as a row.
    EXPECT_TRUE(Section_Of(sheet, "2001").contains("SubNumber=3\r\n"));
    // The user's sub 0 is an ordinary Application Variable, unlike the generated "Largest
    // Sub-Index supported" entry.
    EXPECT_TRUE(Section_Of(sheet, "2001sub0").contains("ParameterName=Application Variable\r\n"));
    // Sub-index 26 appears in the section name as hex 1A. Its 2-byte row takes the 2-byte data
    // type.
    EXPECT_TRUE(Section_Of(sheet, "2002sub1A").contains("DataType=0x0006\r\n"));
    // The last section ends with its blank line, followed by one more empty line.
    EXPECT_TRUE(sheet.endsWith("PDOMapping=0\r\n\r\n\r\n"));
}

// Numbers are read as the tables read them; a table the forms accept
// never stops the writer, and a sheet holds up to 30 PDOs a way. A 31st
// row is no PDO of the device: the writer refuses it, naming the row.
TEST_F(EdsTest, NumbersAsTheTablesReadThemAndThirtyPDOsAWay)
{
    // Thirty rows with COB-ID $7FF and dimension x8. As checked below, the reader takes them as
    // 2047 and 8.
    QByteArray rx;
    for (int i = 0; i < 30; ++i) rx += PDO("$7FF", "x8");
    // Each direction gets a 31st row on its own, with the other direction empty, so the message
    // must name the section that overflowed.
    for (const char* section : {"Receive_PDO", "Transmit_PDO"}) {
        SCOPED_TRACE(section);
        const QByteArray more = rx + PDO("1", "1");
        if (QByteArray(section) == "Receive_PDO")
            Write_PDOs(more, "");
        else
            Write_PDOs("", more);
        // Read_EDS_Config must throw; reaching ADD_FAILURE means the 31st row was accepted.
        try {
            Read_EDS_Config(File_PDO_CANopen, File_SDO_Server_CANopen);
            ADD_FAILURE() << "a 31st PDO was taken";
        } catch (const Exception& e) {
            // The message carries the file, the row number 31, the section and the limit 30.
            EXPECT_EQ(e.Message(), Format(Lang_Text(Text_EDS_Too_Many_PDOs),
                                          {File_PDO_CANopen, 31, QString::fromLatin1(section), 30}));
        }
    }
    // Number-free text is no refusal: as the asserts below show, the COB-ID reads as 0 and the
    // dimension as 8.
    Write_PDOs(rx, PDO("no number", "none"));
    // A leading space, $FF and 0x4 all read as numbers: index 8192 (0x2000), sub 255 and 4 bytes.
    // The row sits in the read section, hence Readonly.
    Write_SDOs(SDO(" 8192", "$FF", "0x4"), "");
    const TEdsConfig c = Read_EDS_Config(File_PDO_CANopen, File_SDO_Server_CANopen);
    ASSERT_EQ(c.Rx.size(), 30u);
    EXPECT_EQ(c.Rx[29].COB_ID, 2047);
    EXPECT_EQ(c.Rx[29].Dimension, 8);
    ASSERT_EQ(c.Tx.size(), 1u);
    EXPECT_EQ(c.Tx[0].COB_ID, 0) << "no number: 0";
    EXPECT_EQ(c.Tx[0].Dimension, 8) << "no number: 8";
    ASSERT_EQ(c.SDO.size(), 1u);
    EXPECT_EQ(c.SDO[0].Index, 0x2000);
    EXPECT_EQ(c.SDO[0].Subs[0].Sub, 255);
    EXPECT_EQ(c.SDO[0].Subs[0].Quantity, 4);
    EXPECT_TRUE(c.SDO[0].Subs[0].Readonly);
}

// A table never confirmed has no file: its objects are left out of the
// sheet, without a word.
TEST_F(EdsTest, AMissingFileIsATableWithoutObjects)
{
    // With no PDO file both PDO counts are zero. With no SDO file the manufacturer list is empty.
    // With neither, only the eight fixed optional objects remain.
    const struct {
        const char* Name;
        bool Pdo, Sdo;
        const char* Lines;  // what the sheet holds
    } cases[] = {
        {"no PDO file", false, true, "NrOfRXPDO=0\r\nNrOfTXPDO=0\r\n"},
        {"no SDO server file", true, false, "[ManufacturerObjects]\r\nSupportedObjects=0\r\n\r\n"},
        {"neither", false, false, "[OptionalObjects]\r\nSupportedObjects=8\r\n"},
    };
    const String sheet = Folder.File("out.eds");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both tables and the output are removed first, and only the files the case names are
        // written back, so nothing carries over between cases.
        DeleteFile(File_PDO_CANopen);
        DeleteFile(File_SDO_Server_CANopen);
        DeleteFile(sheet);
        if (c.Pdo) Write_PDOs(PDO("0x181", "2"), "");
        if (c.Sdo) Write_SDOs(SDO("0x2000", "1", "1"), "");
        Seams.Boxes.clear();
        // Goes through Write_EDS_File, which writes the file and may show boxes. An empty box list
        // shows that a missing table is no error.
        Write_EDS_File(sheet);
        EXPECT_TRUE(Seams.Boxes.empty());
        const QByteArray written = Folder.Read("out.eds");
        EXPECT_TRUE(written.contains(c.Lines)) << written.left(1200).toStdString();
        // A [1400] section appears only when a PDO row exists, and [2000] only when an SDO row
        // exists.
        EXPECT_EQ(written.contains("[1400]"), c.Pdo);
        EXPECT_EQ(written.contains("[2000]"), c.Sdo);
    }
    // With neither, the sheet is the one of two empty tables.
    EXPECT_EQ(Sheet().toStdString(), Golden("empty.eds").toStdString());
}

// The largest index and sub-index still name a section in 4 and 2 digits.
TEST_F(EdsTest, LargestIndexAndSubIndexAreWritten)
{
    // The two ends of the address range: $FFFF with sub $FF, then index 0 with sub 0.
    Write_SDOs(SDO("$FFFF", "$FF", "2") + SDO("0", "0", "1"), "");
    const QByteArray sheet = Sheet();
    // Objects follow row order, so 0xFFFF comes before index 0, which is still written in four
    // digits as 0x0000.
    EXPECT_TRUE(sheet.contains("\r\n1=0xFFFF\r\n2=0x0000\r\n")) << sheet.toStdString();
    // Index FFFF has only a sub FF row, so its sub 0 is generated: read-only, with 0xFF as the
    // largest sub-index.
    EXPECT_EQ(Section_Of(sheet, "FFFFsub0"), "[FFFFsub0]\r\nParameterName=Largest Sub-Index supported\r\n"
                                              "ObjectType=0x7\r\nDataType=0x0005\r\nAccessType=ro\r\n"
                                              "DefaultValue=0xFF\r\nPDOMapping=0\r\n");
    EXPECT_TRUE(Section_Of(sheet, "FFFFsubFF").startsWith("[FFFFsubFF]\r\nParameterName=Application Variable"));
    // Index 0's own sub 0 row is written as an Application Variable in place of a generated sub 0.
    EXPECT_TRUE(Section_Of(sheet, "0000sub0").startsWith("[0000sub0]\r\nParameterName=Application Variable"));
}

// Each fault is named in one error box and nothing is written, not even
// over an older sheet.
TEST_F(EdsTest, RefusalsWriteNothing)
{
    // Loads the default texts so that the Lang_Text calls below format real messages.
    Load_Default_Texts();
    const String sheet = Folder.File("out.eds");
    struct TCase {
        const char* Pdo;  // null: no file
        const char* Sdo;
        String Message;
    };
    // The smallest accepted tables: every required section present and empty.
    const QByteArray okPdo = "<PDO_CANopen><Receive_PDO/><Transmit_PDO/></PDO_CANopen>";
    const QByteArray okSdo = "<SDO_Server_CANopen><SDO_Read/><SDO_Write/></SDO_Server_CANopen>";
    const String pdoFile = File_PDO_CANopen, sdoFile = File_SDO_Server_CANopen;
    // Cases in order: a missing section, a row without a Dimension, dimensions of 9, -1 and
    // $7FFFFFFF against the limit 8, a SubIndex written as a word, addresses beyond 0xFFFF or 0xFF
    // or below 0, and one address in both sections, given as 0x2000/1 and 8192/$01.
    const TCase cases[] = {
        {"<PDO_CANopen><Receive_PDO/></PDO_CANopen>", okSdo,
         Format(Lang_Text(Text_EDS_No_Section), {pdoFile, QStringLiteral("Transmit_PDO")})},
        {okPdo, "<SDO_Server_CANopen><SDO_Write/></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_No_Section), {sdoFile, QStringLiteral("SDO_Read")})},
        {"<PDO_CANopen><Receive_PDO><row COB-ID=\"1\"/></Receive_PDO><Transmit_PDO/></PDO_CANopen>", okSdo,
         Format(Lang_Text(Text_EDS_Bad_Value), {pdoFile, QStringLiteral("Dimension"), 1, QStringLiteral("Receive_PDO")})},
        // A hand-edited Dimension outside what a frame carries, a huge one
        // refused before a line of its sheet is built.
        {"<PDO_CANopen><Receive_PDO/><Transmit_PDO><row COB-ID=\"1\" Dimension=\"8\"/>"
         "<row COB-ID=\"2\" Dimension=\"9\"/></Transmit_PDO></PDO_CANopen>",
         okSdo, Format(Lang_Text(Text_EDS_Bad_Dimension), {pdoFile, 2, QStringLiteral("Transmit_PDO"), 9, 8})},
        {"<PDO_CANopen><Receive_PDO><row COB-ID=\"1\" Dimension=\"-1\"/></Receive_PDO><Transmit_PDO/></PDO_CANopen>",
         okSdo, Format(Lang_Text(Text_EDS_Bad_Dimension), {pdoFile, 1, QStringLiteral("Receive_PDO"), -1, 8})},
        {"<PDO_CANopen><Receive_PDO><row COB-ID=\"1\" Dimension=\"$7FFFFFFF\"/></Receive_PDO><Transmit_PDO/>"
         "</PDO_CANopen>",
         nullptr, Format(Lang_Text(Text_EDS_Bad_Dimension), {pdoFile, 1, QStringLiteral("Receive_PDO"), 2147483647, 8})},
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read/><SDO_Write><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\"/>"
         "<row Index=\"0x2000\" SubIndex=\"one\" NByte=\"1\"/></SDO_Write></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Bad_Value), {sdoFile, QStringLiteral("SubIndex"), 2, QStringLiteral("SDO_Write")})},
        // A hand-edited index or sub-index past its 4 or 2 hex digits, or below 0.
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read><row Index=\"$11170\" SubIndex=\"1\" NByte=\"1\"/></SDO_Read>"
         "<SDO_Write/></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Bad_Object_Address),
                {sdoFile, 1, QStringLiteral("SDO_Read"), QStringLiteral("Index"), QStringLiteral("$11170"),
                 QStringLiteral("0xFFFF")})},
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read/><SDO_Write><row Index=\"$2000\" SubIndex=\"1\" NByte=\"1\"/>"
         "<row Index=\"$2000\" SubIndex=\"$12C\" NByte=\"1\"/></SDO_Write></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Bad_Object_Address),
                {sdoFile, 2, QStringLiteral("SDO_Write"), QStringLiteral("SubIndex"), QStringLiteral("$12C"),
                 QStringLiteral("0xFF")})},
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read><row Index=\"-1\" SubIndex=\"-1\" NByte=\"1\"/></SDO_Read>"
         "<SDO_Write/></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Bad_Object_Address),
                {sdoFile, 1, QStringLiteral("SDO_Read"), QStringLiteral("Index"), QStringLiteral("-1"),
                 QStringLiteral("0xFFFF")})},
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read><row Index=\"$2000\" SubIndex=\"-1\" NByte=\"1\"/></SDO_Read>"
         "<SDO_Write/></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Bad_Object_Address),
                {sdoFile, 1, QStringLiteral("SDO_Read"), QStringLiteral("SubIndex"), QStringLiteral("-1"),
                 QStringLiteral("0xFF")})},
        {okPdo,
         "<SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\"/></SDO_Read><SDO_Write>"
         "<row Index=\"8192\" SubIndex=\"$01\" NByte=\"4\"/></SDO_Write></SDO_Server_CANopen>",
         Format(Lang_Text(Text_EDS_Same_Object), {QStringLiteral("0x2000"), QStringLiteral("0x01")})},
    };
    // Each case starts from its own files and an older sheet at the target.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        DeleteFile(pdoFile);
        DeleteFile(sdoFile);
        if (c.Pdo) Folder.Write("PDO_CANopen.xml", c.Pdo);
        if (c.Sdo) Folder.Write("SDO_Server_CANopen.xml", c.Sdo);
        // The older sheet shows, by its unchanged bytes, that a refusal neither replaces nor
        // truncates the target.
        Folder.Write("out.eds", "older sheet");
        Seams.Boxes.clear();
        Write_EDS_File(sheet);
        // Exactly one box per fault, and it must be an error box with the case's text.
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(Seams.Boxes[0].Text, c.Message);
        EXPECT_EQ(Folder.Read("out.eds"), "older sheet");
    }
    // A broken file is named with the parser's reason.
    Folder.Write("PDO_CANopen.xml", "<PDO_CANopen><Receive_PDO>");
    Seams.Boxes.clear();
    Write_EDS_File(sheet);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(pdoFile));
    EXPECT_EQ(Folder.Read("out.eds"), "older sheet");
    // So is a sound file past the bound every configuration file keeps.
    Folder.Write("PDO_CANopen.xml", okPdo);
    // The SDO file is padded with spaces to one byte past Configuration_File_Max_Bytes. The XML
    // stays well formed, so only the size bound can refuse it.
    Folder.Write("SDO_Server_CANopen.xml", okSdo + QByteArray(Configuration_File_Max_Bytes + 1 - okSdo.size(), ' '));
    Seams.Boxes.clear();
    Write_EDS_File(sheet);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(sdoFile)) << Seams.Boxes[0].Text.toStdString();
    EXPECT_EQ(Folder.Read("out.eds"), "older sheet");
    // And a good pair is written over it.
    Folder.Write("PDO_CANopen.xml", okPdo);
    Folder.Write("SDO_Server_CANopen.xml", okSdo);
    Seams.Boxes.clear();
    Write_EDS_File(sheet);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_TRUE(Folder.Read("out.eds").startsWith("[FileInfo]\r\n"));
}

} // namespace

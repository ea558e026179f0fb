// The EDE reader: where the data begin, how a line splits into fields,
// which objects are kept, the file's encodings, its bounds and the
// characters it leaves out.

#include "platform/TextCodec.h"
#include "tables/bacnet/UEDEFile.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds a String from a UTF-8 literal; every case text below goes through it, so non-ASCII bytes
// decode the same way in each.
String S(const char* text)
{
    return QString::fromUtf8(text);
}

// The EDE template's header: the marker on line 7, the column titles on 8.
const char* const Template_Header =
    "PROJECT_NAME;Plant\n"
    "VERSION_OF_REFERENCEFILE;1\n"
    "TIMESTAMP_OF_LAST_CHANGE;2026-01-01\n"
    "AUTHOR_OF_LAST_CHANGE;someone\n"
    "VERSION_OF_LAYOUT;2\n"
    "\n"
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional\n"
    "keyname;device obj.-instance;object-name;object-type;object-instance;description;present-value-default\n";

// Object names in list order, so one EXPECT_EQ checks both which objects were kept and that file
// order survived.
std::vector<String> Names(const TBACnet_Var_List& list)
{
    std::vector<String> names;
    for (const auto& var : list) names.push_back(var->Obj_Name);
    return names;
}

TEST(EDEFile, DataStartTwoLinesBelowTheMarker)
{
    const struct {
        const char* Name;
        String Text;
        std::vector<String> Objects;
    } cases[] = {
        {"marker on line 7", S(Template_Header) + "k1;7;temp;0;1;a\nk2;7;valve;1;2;b\n", {"temp", "valve"}},
        {"CRLF lines", String(S(Template_Header) + "k1;7;temp;0;1;a\nk2;7;valve;1;2;b\n").replace("\n", "\r\n"),
         {"temp", "valve"}},
        {"marker on line 10", S("a\nb\nc\nd\ne\nf\ng\nh\ni\n#mandatory;x\ntitles\nk1;7;lamp;4;1;\n"), {"lamp"}},
        // Line 7 wins over a later marker; away from line 7 the last one counts.
        {"line 7 and a later marker",
         S(Template_Header) + "k1;7;first;0;1;a\n# mandatory again\ntitles\nk2;7;second;0;2;b\n",
         {"first", "second"}},
        {"two markers elsewhere", S("#  mandatory\ntitles\nk1;7;early;0;1;\n#mandatory\ntitles\nk2;7;late;0;2;\n"),
         {"late"}},
        {"short file", S("  #mandatory\ntitles\nk;7;only;2;1;desc"), {"only"}},
        {"no marker", S("# optional\ntitles\nk1;7;temp;0;1;a\n"), {}},
        {"marker is case-sensitive", S("#Mandatory\ntitles\nk1;7;temp;0;1;a\n"), {}},
        {"marker text after other text", S("x # mandatory\ntitles\nk1;7;temp;0;1;a\n"), {}},
        {"empty", S(""), {}},
        {"blank data lines skipped", S("#mandatory\ntitles\n\n   \nk1;7;temp;0;1;a\n\n"), {"temp"}},
        {"marker on the last line", S("#mandatory"), {}},
    };
    // Parse_EDE_Text takes text that is already decoded; the case name labels any mismatch.
    for (const auto& c : cases) EXPECT_EQ(Names(Parse_EDE_Text(c.Text).List), c.Objects) << c.Name;
}

// Only a file without any marker is a fault; one that has a marker but no
// object after it is an empty list.
TEST(EDEFile, AFileWithoutAMarkerSaysSo)
{
    const struct {
        const char* Name;
        String Text;
        TEDEFault Fault;
    } cases[] = {
        {"no marker", S("# optional\ntitles\nk1;7;temp;0;1;a\n"), TEDEFault::No_Marker},
        {"marker is case-sensitive", S("#Mandatory\ntitles\nk1;7;temp;0;1;a\n"), TEDEFault::No_Marker},
        {"empty", S(""), TEDEFault::No_Marker},
        {"marker on the last line", S("#mandatory"), TEDEFault::None},
        {"only unsupported types", S("#mandatory\ntitles\nk;1;dev;8;1;\n"), TEDEFault::None},
    };
    // Every case here lists nothing, so only Fault tells a file without a marker (No_Marker) from
    // one whose marker leads to no supported object (None), as with a marker on the last line or
    // data holding only type 8.
    for (const auto& c : cases) {
        const TEDERead read = Parse_EDE_Text(c.Text);
        EXPECT_EQ(read.Fault, c.Fault) << c.Name;
        EXPECT_TRUE(read.List.empty()) << c.Name;
    }
}

// Writes one line per type from -1 to 60 in ascending order, then one with a non-numeric type;
// since objects are listed in file order, the kept types must come out exactly as the sorted
// supported array.
TEST(EDEFile, OnlyTheSupportedObjectTypesAreListed)
{
    String text = S("#mandatory\ntitles\n");
    const int supported[] = {0, 1, 2, 3, 4, 5, 13, 14, 19, 21, 22, 23, 45, 46, 48};
    // %1 fills both the name and the type, e.g. type 13 gives "k;1;o13;13;1;".
    for (int type = -1; type <= 60; ++type) text += QStringLiteral("k;1;o%1;%1;1;\n").arg(type);
    // A type that is not a number is dropped like an unsupported one.
    text += S("k;1;text;analog;1;\n");
    const TBACnet_Var_List list = Parse_EDE_Text(text).List;
    // Fifteen supported types; ASSERT ends the test before supported[i] could be read past its end
    // for a longer list.
    ASSERT_EQ(list.size(), std::size(supported));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->Obj_Type, supported[i]);
        // EDE_Type_Supported must agree with what the parser keeps.
        EXPECT_TRUE(EDE_Type_Supported(supported[i]));
    }
    EXPECT_FALSE(EDE_Type_Supported(8)) << "a device object";
}

// Split_EDE_Line yields 16 trimmed fields. Pieces fill fields 1 to 15 in order, but the text after
// the last ";" always goes to field 16: "a;b;c" puts c in field 16, not field 3, and the ten-piece
// line leaves field 10 empty with Y in 16. Past 15 separators field 16 keeps the rest of the line,
// inner ";" included, minus one trailing ";": "v;w;x;;" gives "v;w;x;".
TEST(EDEFile, FieldsOfALine)
{
    const struct {
        const char* Line;
        std::vector<const char*> Fields;  // the first ones; the rest are empty
        const char* Last;                 // field 16
    } cases[] = {
        {"a;b;c", {"a", "b"}, "c"},
        {"k; 7 ;name;0;1;desc;pv;min;max;Y", {"k", "7", "name", "0", "1", "desc", "pv", "min", "max", ""}, "Y"},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, "16"},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, "16"},
        {"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;v;w;x;;", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}, "v;w;x;"},
        {"only", {""}, "only"},
        {";;;", {"", "", ""}, ""},
        {"", {""}, ""},
    };
    for (const auto& c : cases) {
        const std::vector<String> fields = Split_EDE_Line(S(c.Line));
        // Sixteen whatever the line; the ASSERT also keeps fields[15] below in range.
        ASSERT_EQ(fields.size(), 16u) << c.Line;
        for (std::size_t i = 0; i < 15; ++i) {
            // Cases give only the leading fields; the ones they leave out are expected empty.
            const char* expected = i < c.Fields.size() ? c.Fields[i] : "";
            // "only" holds no ";": every field before the last is empty.
            EXPECT_EQ(fields[i], S(expected)) << c.Line << " field " << i + 1;
        }
        EXPECT_EQ(fields[15], S(c.Last)) << c.Line;
    }
}

// Three lines checked field by field. The first pads each field with spaces, which are trimmed,
// and runs past 16 pieces. The second has non-numbers in both instance fields and "N" in field 10.
// The third holds nine fields plus a last piece.
TEST(EDEFile, AnObjectLineBecomesARecordWithItsChoices)
{
    const TBACnet_Var_List list = Parse_EDE_Text(
        S("#mandatory\ntitles\n"
          " key1 ; 1001 ; Room Temp ; 2 ; 17 ; Hall ; 21.5 ; 0 ; 50 ; y ; Y ; 40 ; 5 ; 3 ; 62 ; vendor;more; \n"
          "key2;x;Lamp;4;-;Light;;;;N;n\n"
          "key3;1;Stopped;5;9;desc;1;0;1;Y\n")).List;
    ASSERT_EQ(list.size(), 3u);
    const TBACnet_Var& a = *list[0];
    EXPECT_EQ(a.Key_Name, "key1");
    EXPECT_EQ(a.Device_Instance, 1001);
    EXPECT_EQ(a.Obj_Name, "Room Temp");
    EXPECT_EQ(a.Obj_Type, 2);
    EXPECT_EQ(a.Obj_Instance, 17);
    EXPECT_EQ(a.Description, "Hall");
    EXPECT_EQ(a.Present_Value_Default, "21.5");
    EXPECT_EQ(a.Min_Present_Value, "0");
    EXPECT_EQ(a.Max_Present_Value, "50");
    EXPECT_TRUE(a.Settable) << "\"y\" is settable";
    EXPECT_TRUE(a.Supports_COV);
    EXPECT_EQ(a.Hi_Limit, "40");
    EXPECT_EQ(a.Low_Limit, "5");
    EXPECT_EQ(a.State_Text_Reference, "3");
    EXPECT_EQ(a.Unit_Code, "62");
    EXPECT_EQ(a.Vendor_Specific_Address, "vendor;more") << "one trailing \";\" dropped";
    EXPECT_TRUE(a.Do_Import && a.Do_Read && a.Do_Write) << "a settable object starts with Write ticked";

    const TBACnet_Var& b = *list[1];
    // "x" in the device instance field is no number, so it reads as -1, as "-" does in the object
    // instance.
    EXPECT_EQ(b.Device_Instance, -1);
    EXPECT_EQ(b.Obj_Instance, -1);
    EXPECT_FALSE(b.Settable);
    EXPECT_FALSE(b.Do_Write);
    // "n" is the text after the last ";", so it lands in field 16 rather than field 11.
    EXPECT_EQ(b.Vendor_Specific_Address, "n");

    // A line that stops after field 10 without a ";": field 10 is empty, field 16 its text.
    const TBACnet_Var& c = *list[2];
    EXPECT_FALSE(c.Settable);
    EXPECT_EQ(c.Max_Present_Value, "1");
    EXPECT_EQ(c.Hi_Limit, "");
    EXPECT_EQ(c.Vendor_Specific_Address, "Y");
}

// The same line three ways: UTF-8, UTF-8 behind a byte order mark, and single bytes for the
// accented letters. All three must decode to the same name and description; a mark left in the
// text would stand before the marker, which must open its line.
TEST(EDEFile, EncodingsAndUnreadableFiles)
{
    TempFolder folder;
    const QByteArray body = "#mandatory\ntitles\nk;1;Temp\xc3\xa9rature;0;1;Salle \xc3\xa0 manger;\n";
    const QByteArray latin = "#mandatory\ntitles\nk;1;Temp\xe9rature;0;1;Salle \xe0 manger;\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"utf8.csv", body},
        {"bom.csv", "\xef\xbb\xbf" + body},
        {"cp1252.csv", latin},
    };
    for (const auto& c : cases) {
        // Each file goes into the temp folder and is read back by path, so Read_EDE_File does the
        // decoding itself.
        folder.Write(S(c.Name), c.Bytes);
        const TEDERead read = Read_EDE_File(folder.File(S(c.Name)));
        ASSERT_EQ(read.Fault, TEDEFault::None) << c.Name;
        const TBACnet_Var_List& list = read.List;
        ASSERT_EQ(list.size(), 1u) << c.Name;
        EXPECT_EQ(list[0]->Obj_Name, S("Temp\u00e9rature")) << c.Name;
        EXPECT_EQ(list[0]->Description, S("Salle \u00e0 manger")) << c.Name;
    }
    // A missing path and a folder both give Unreadable rather than No_Marker.
    EXPECT_EQ(Read_EDE_File(folder.File("missing.csv")).Fault, TEDEFault::Unreadable);
    EXPECT_EQ(Read_EDE_File(folder.Path()).Fault, TEDEFault::Unreadable) << "a folder is no file";
}

// Past a bound the whole file is refused, however little of it is wrong,
// and nothing of it is listed.
TEST(EDEFile, BoundsRefuseTheWholeFile)
{
    // Each pair of cases sits on either side of one bound. Head holds 3 line breaks: adding
    // EDE_Max_Lines - 4 gives EDE_Max_Lines - 1 breaks, which pass, while EDE_Max_Lines breaks
    // fail, lone CRs counting as breaks too.
    const QByteArray head = "#mandatory\ntitles\nk;1;first;0;1;d\n";
    // One char past the per-field bound, and exactly at it below; all 'x', so chars and bytes
    // agree.
    const QByteArray long_field(EDE_Max_Field_Chars + 1, 'x');
    const QByteArray most_field(EDE_Max_Field_Chars, 'x');
    const struct {
        const char* Name;
        QByteArray Bytes;
        TEDEFault Fault;
        qsizetype Line;
    } cases[] = {
        {"as large as allowed", head + QByteArray(EDE_Max_File_Bytes - head.size(), ' '), TEDEFault::None, 0},
        {"one byte more", head + QByteArray(EDE_Max_File_Bytes - head.size() + 1, ' '), TEDEFault::Too_Large, 0},
        {"as many lines as allowed", head + QByteArray(EDE_Max_Lines - 4, '\n'), TEDEFault::None, 0},
        {"one line more", head + QByteArray(EDE_Max_Lines - 3, '\n'), TEDEFault::Too_Many_Lines, 0},
        {"lone CRs count as lines", head + QByteArray(EDE_Max_Lines, '\r'), TEDEFault::Too_Many_Lines, 0},
        {"a field as long as allowed", head + "k;1;" + most_field + ";0;2;d\n", TEDEFault::None, 0},
        {"a name too long", head + "\nk;1;" + long_field + ";0;2;d\n", TEDEFault::Field_Too_Long, 5},
        {"a description too long", head + "k;1;n;0;2;" + long_field + ";\n", TEDEFault::Field_Too_Long, 4},
        {"the rest of the line too long", head + "k;1;n;0;2;d;;;;;;;;;;" + long_field + "\n",
         TEDEFault::Field_Too_Long, 4},
        // A line the tables do not serve is dropped whole, long or not.
        {"a long line of a device object", head + "k;1;" + long_field + ";8;2;d\n", TEDEFault::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TEDERead read = Parse_EDE_Bytes(c.Bytes);
        EXPECT_EQ(read.Fault, c.Fault);
        EXPECT_EQ(read.Line, c.Line);
        // The list is empty exactly when a fault is reported.
        EXPECT_EQ(read.List.empty(), c.Fault != TEDEFault::None);
    }
}

// A file that claims a size past the bound is refused before a byte of it
// is read: a sparse file holds gigabytes on a few blocks.
TEST(EDEFile, AFileClaimingAHugeSizeIsRefusedUnread)
{
    TempFolder folder;
    folder.Write("huge.csv", "#mandatory\ntitles\nk;1;n;0;1;d\n");
    QFile file(folder.File("huge.csv"));
    // qint64(4) keeps the product out of int, where 4 * 1024^3 would overflow; QFile::resize fills
    // the added length with zero bytes.
    ASSERT_TRUE(file.resize(qint64(4) * 1024 * 1024 * 1024));
    // The text at the front is valid, so Too_Large comes from the size alone.
    const TEDERead read = Read_EDE_File(folder.File("huge.csv"));
    EXPECT_EQ(read.Fault, TEDEFault::Too_Large);
    EXPECT_TRUE(read.List.empty());
    // Just inside the bound the same file is read.
    ASSERT_TRUE(file.resize(EDE_Max_File_Bytes));
    EXPECT_EQ(Read_EDE_File(folder.File("huge.csv")).List.size(), 1u);
}

// Characters no table file can hold are left out of what is listed, and
// the first line that held one is named; tab survives, as files keep it.
TEST(EDEFile, ControlCharactersAreLeftOutAndTheirLineNamed)
{
    const TEDERead read = Parse_EDE_Text(S("#mandatory\ntitles\n"
                                           "k;1;clean;0;1;plain\n"
                                           "k;1;skipped\x01;8;1;a device object is not listed\n") +
                                         QStringLiteral("k;1;na\u0001me;0;2;de\u0000sc\u0007ription\ttab;\n") +
                                         QStringLiteral("k;1;lone ") + QChar(0xD800) + QStringLiteral(" half;0;3;\u001b\n"));
    EXPECT_EQ(read.Fault, TEDEFault::None);
    ASSERT_EQ(read.List.size(), 3u);
    EXPECT_EQ(read.Cleaned_Line, 5) << "the first listed object that held one";
    EXPECT_EQ(read.List[0]->Obj_Name, "clean");
    EXPECT_EQ(read.List[1]->Obj_Name, "name");
    EXPECT_EQ(read.List[1]->Description, "description\ttab");
    // Removing the lone surrogate keeps the spaces on both sides of it, hence two.
    EXPECT_EQ(read.List[2]->Obj_Name, "lone  half");
    EXPECT_EQ(read.List[2]->Description, "");
    // FirstUnstorableChar is negative when a text holds nothing left to remove.
    for (const auto& var : read.List) {
        EXPECT_LT(FirstUnstorableChar(var->Obj_Name), 0);
        EXPECT_LT(FirstUnstorableChar(var->Description), 0);
    }
    // 0 means no listed line was cleaned.
    EXPECT_EQ(Parse_EDE_Text(S("#mandatory\ntitles\nk;1;clean;0;1;plain\n")).Cleaned_Line, 0);
}

// Broken samples: no input stops the reader or leaves a record half made.
TEST(EDEFile, BrokenInputReadsWithoutFault)
{
    // Malformed in turn: NUL bytes around the marker (the length is passed so they are kept),
    // 100000 separators in one line, a 20-digit object instance, two high bytes and NULs before
    // the marker, CR-only breaks, and 4096 blank lines before a marker that ends the file.
    const QByteArray samples[] = {
        QByteArray("\0\0\0#mandatory\n\n\0;0;;", 21),
        QByteArray("#mandatory\ntitles\n") + QByteArray(100000, ';'),
        QByteArray("#mandatory\ntitles\nk;1;n;0;99999999999999999999;d\n"),
        QByteArray("\xff\xfe#\0m\0", 6),
        QByteArray("#mandatory\r\r\rk;1;n;0;1\r"),
        QByteArray(4096, '\n') + "#mandatory\n",
    };
    for (const QByteArray& bytes : samples) {
        const TBACnet_Var_List list = Parse_EDE_Bytes(bytes).List;
        // Whatever is listed from these must be of a supported type.
        for (const auto& var : list) EXPECT_TRUE(EDE_Type_Supported(var->Obj_Type));
    }
    // The overflowing instance does not drop its line: the object is listed with -1, as for any
    // non-number.
    const TBACnet_Var_List overflow = Parse_EDE_Bytes(samples[2]).List;
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0]->Obj_Instance, -1) << "a number beyond the field's range is no number";
    EXPECT_EQ(Parse_EDE_Bytes(samples[4]).List.size(), 1u) << "lone CRs end lines too";
}

} // namespace

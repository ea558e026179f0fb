// The BACnet client window and the EDE import dialog: the BACnet type and
// its key column, the Position lists, the file, the checks through OK, the
// NByte hint, and rows imported from an EDE file through both modal loops.

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "examples/gallery/GalleryForms.h"
#include "grid/ZvColumnGrid.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "platform/Xml.h"
#include "tables/bacnet/UBACnetAccess.h"
#include "tables/bacnet/UImportEDEFile.h"
#include "tables/common/UGridRows.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Turns the UTF-8 literals of these tests into the program's String, so that expected texts with
// non-ASCII characters compare as the form writes them.
String S(const char* text)
{
    return QString::fromUtf8(text);
}

// A ParGen.xml text whose root holds an Other element before BACnet_Type, so the type is found
// among siblings and not only as the sole child; for example ParGen("2") gives a file that hides
// column 2.
String ParGen(const char* type)
{
    return QStringLiteral("<ParGen><Other>1</Other><BACnet_Type>%1</BACnet_Type></ParGen>").arg(S(type));
}

// An EDE file with five objects after the "# mandatory" marker and the titles line. The k2 object
// of type 8 is the device itself and is never listed, which leaves four. In the dialog, the field
// after four empty ones shows up as the Commandable column: N for k1 and k5, Y for k3 and k4, and
// k2 stops at its description.
const char* const EDE_Text =
    "PROJECT_NAME;Plant\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\nAUTHOR_OF_LAST_CHANGE;x\n"
    "VERSION_OF_LAYOUT;2\n\n"
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional\n"
    "keyname;device;name;type;instance;description\n"
    "k1;7;Temp;0;11;Hall temperature;;;;N;\n"
    "k2;7;Device;8;7;the device itself\n"
    "k3;7;Setpoint;2;12;Hall setpoint;;;;Y;\n"
    "k4;7;Lamp;4;13;Hall lamp;;;;Y;\n"
    "k5;7;Energy;46;14;Meter;;;;N;\n";

// Each test gets a fresh temp folder that holds every file the forms read or write, and the forms
// are built from scratch in SetUp.
struct BACnetTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TFBACnetAccess> Form;
    std::unique_ptr<TFImportEDEFile> Dialog;

    // The base fixture runs first, so that the paths set below are not reset afterwards.
    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // Project_Path and the three file globals point into the temp folder, so loading and
        // saving never touch real project files.
        Project_Path = Folder.Path();
        File_ParGen = Folder.File("ParGen.xml");
        File_DALI2_Access = Folder.File("DALI2_Access.xml");
        File_BACnet_Master_Access = Folder.File("BACnet_Master_Access.xml");
        // A ParGen.xml with type 0 is written first, so a plain FormShow in any test finds a type
        // and raises no error box; the tests that want another type overwrite it.
        Folder.Write("ParGen.xml", ParGen("0").toUtf8());
        // The dialog is published and constructed before the form and withdrawn after it, the
        // reverse order.
        Publish(Dialog, FImportEDEFile);
        Dialog->AfterConstruction();
        Publish(Form, FBACnetAccess);
        Form->AfterConstruction();
    }
    // The forms are withdrawn before the base fixture's TearDown, in the reverse order of SetUp.
    void TearDown() override
    {
        Withdraw(Form, FBACnetAccess);
        Withdraw(Dialog, FImportEDEFile);
        ProgramStateFixture::TearDown();
    }
    // ACG1 is the Read table and ACG2 the Write table; the tests check this by the column
    // constants they use with each.
    TZvColumnGrid* Read() { return Form->ACG1; }
    TZvColumnGrid* Write() { return Form->ACG2; }
    // The type is only read at FormShow, so the file has to be written before the form is shown
    // again.
    void Show_With_Type(const char* type)
    {
        Folder.Write("ParGen.xml", ParGen(type).toUtf8());
        Form->FormShow(nullptr);
    }
    // Each pair is a real column index and its text, set through SetCellEx by the grid's real
    // columns, so hidden columns can be filled too.
    static void Set(TZvStringGrid* grid, int row, const std::vector<std::pair<int, const char*>>& cells)
    {
        for (const auto& [col, text] : cells) grid->SetCellEx(col, row, S(text));
    }
    // Fills every cell the Read check looks at with a value it accepts. The default address is
    // valid for type 0, and Position "0" is a plain number that counts in the next free position.
    void Valid_Read(int row, const char* address = "10.0.0.5")
    {
        Set(Read(), row, {{BR_Address, address}, {BR_Object_Type, "Analog Input"}, {BR_Instance, "1"},
                          {BR_Property, "Present Value (85)"}, {BR_NByte, "4"}, {BR_Poll_Time, "1000"},
                          {BR_Max_Err, "0"}, {BR_Position, "0"}});
    }
    // The Write counterpart of Valid_Read. Position "Device 3" is a name from the list and not a
    // number, so it adds nothing to the positions an import computes.
    void Valid_Write(int row, const char* address = "10.0.0.5")
    {
        Set(Write(), row, {{BW_Address, address}, {BW_Object_Type, "Analog Value"}, {BW_Data_Type, "Real"},
                           {BW_Instance, "1"}, {BW_Property, "Present Value (85)"}, {BW_Priority, "0"},
                           {BW_NByte, "4"}, {BW_Max_Err, "0"}, {BW_Position, "Device 3"}});
    }
    // The drop-down items of one column as the form last filled them; they are read again after
    // each FormShow because the lists are rebuilt there.
    static std::vector<String> Items(TZvColumnGrid* grid, int col)
    {
        std::vector<String> items;
        TStringList* list = grid->Columns()->Items(col)->ComboItems();
        for (int i = 0; i < list->Count(); ++i) items.push_back((*list)[i]);
        return items;
    }
    // All cells of a row from real column 1 up to the last real column, so the comparison also
    // covers hidden columns such as Start Bit, Swap and Conversion.
    static std::vector<String> Row(TZvStringGrid* grid, int row)
    {
        std::vector<String> cells;
        for (int c = 1; c < Real_Col_Count(grid); ++c) cells.push_back(grid->GetCellEx(c, row));
        return cells;
    }
};

// ---- The BACnet type and the key column ----------------------------------------------------------

TEST_F(BACnetTest, TheBACnetTypeDecidesColumnTwoAndTheKey)
{
    // Each case sets ParGen.xml, or removes it when File is null, and lists the box, the type and
    // the header of column 2 the form should end up with.
    const struct {
        const char* Name;
        const char* File;  // null: no ParGen.xml
        bool Box;
        int Type;
        const char* Header;  // null: column 2 hidden
    } cases[] = {
        {"no file", nullptr, true, 0, "IP Address"},
        {"no element", "<ParGen><Other>2</Other></ParGen>", true, 0, "IP Address"},
        {"broken", "<ParGen><BACnet_Type>1", true, 0, "IP Address"},
        {"type 0", "<ParGen><BACnet_Type>0</BACnet_Type></ParGen>", false, 0, "IP Address"},
        {"type 1", "<ParGen><BACnet_Type> 1 </BACnet_Type></ParGen>", false, 1, "Slave ID"},
        {"type 2", "<ParGen><BACnet_Type>2</BACnet_Type></ParGen>", false, 2, nullptr},
        {"type -1", "<Any><BACnet_Type>-1</BACnet_Type></Any>", false, -1, nullptr},
        {"not a number", "<ParGen><BACnet_Type>BIP</BACnet_Type></ParGen>", false, 0, "IP Address"},
        // Back to a type with an address: the column shows again.
        {"type 1 again", "<ParGen><BACnet_Type>1</BACnet_Type></ParGen>", false, 1, "Slave ID"},
    };
    // The cases run in order on one form, so each case also checks that FormShow undoes what the
    // case before it set; for example "type 1 again" comes after the hidden column of type -1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file is deleted and rewritten only when the case gives one, so "no file" really
        // finds no file.
        DeleteFile(File_ParGen);
        if (c.File) Folder.Write("ParGen.xml", c.File);
        Seams.Boxes.clear();
        // FormShow reads the type. A missing file, a missing element or broken XML each give one
        // error box and type 0. A value that is not a number gives type 0 with no box, and " 1 "
        // is taken as 1 after trimming.
        Form->FormShow(nullptr);
        EXPECT_EQ(Form->ModalResult(), mrNone);
        if (c.Box) {
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_EQ(Seams.Boxes[0].Text, S("Select the BACnet Type in the \"Set Communication\" section"));
        } else {
            EXPECT_TRUE(Seams.Boxes.empty());
        }
        EXPECT_EQ(Form->App_BACnet_Type, c.Type);
        // With column 2 shown, the address or Slave ID there is the key that ends a table. With it
        // hidden (types 2 and -1), the Object Type in column 3 is the key.
        const int key = c.Header ? 2 : 3;
        for (TZvColumnGrid* grid : {Read(), Write()}) {
            EXPECT_EQ(grid->IsHiddenColumn(2), c.Header == nullptr);
            if (c.Header) {
                EXPECT_EQ(grid->Columns()->Items(2)->Header(), S(c.Header));
            }
            // Start Bit, Swap and Convertion stay hidden whatever the type.
            const int first = grid == Read() ? int(BR_Start_Bit) : int(BW_Start_Bit);
            // The three columns from Start Bit on are counted from each table's own constant,
            // because their real indices differ between Read and Write.
            for (int col = first; col < first + 3; ++col) EXPECT_TRUE(grid->IsHiddenColumn(col)) << col;
        }
        // Both tables, Read at 0 and Write at 1, take the same key column, and FormShow always
        // comes back to the Read page.
        EXPECT_EQ(Form->Table(0).Layout->Key_Col, key);
        EXPECT_EQ(Form->Table(1).Layout->Key_Col, key);
        EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TS_BACnet_Read);
    }
}

// Rows whose address is empty end a table of type 0 or 1; with type 2 the
// object type ends it, and no address is checked.
TEST_F(BACnetTest, ChecksAndSavingFollowTheKeyColumnOfEachType)
{
    // Each case gives the type, the row-1 address written to both tables, the box OK should show,
    // and how many rows each saved table holds.
    const struct {
        const char* Type;
        const char* Address;  // of row 1 in both tables
        const char* Box;      // null: OK saves
        int Rows;             // rows saved per table
    } cases[] = {
        {"0", "10.0.0.5", nullptr, 2},
        {"0", "10.0.0", "Error in Read, row 1!! IP Address is not correct", 0},
        {"0", "", nullptr, 0},
        {"1", "10.0.0.5", "Error in Read, row 1!! Slave ID must be between 0 and 254", 0},
        {"1", "254", nullptr, 2},
        {"2", "10.0.0", nullptr, 2},
        {"2", "", nullptr, 2},
    };
    // Every case starts with no saved file, so a failed check can be told apart from an earlier
    // save by FileExists.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.Type << " address \"" << c.Address << '"');
        DeleteFile(File_BACnet_Master_Access);
        Show_With_Type(c.Type);
        // A ModalResult left from the case before is cleared, so mrOk below can only come from
        // this OK.
        Form->SetModalResult(mrNone);
        Seams.Boxes.clear();
        for (int row : {1, 2}) {
            Valid_Read(row, row == 1 ? c.Address : "20");
            Valid_Write(row, row == 1 ? c.Address : "20");
        }
        // Row 2's address would be refused for type 0: with an empty row-1 key it is below the table.
        if (S(c.Type) == "0" && S(c.Address).isEmpty()) Seams.AnswerBox(IDYES);
        // For type 0 row 2 gets a valid IP, so only row 1 decides the result. For example "10.0.0"
        // fails with the IP message and nothing is saved.
        if (S(c.Type) == "0" && !S(c.Address).isEmpty()) {
            Read()->SetCellEx(BR_Address, 2, "10.0.0.6");
            Write()->SetCellEx(BW_Address, 2, "10.0.0.6");
        }
        if (S(c.Type) == "1") {
            Read()->SetCellEx(BR_Address, 2, "20");
            Write()->SetCellEx(BW_Address, 2, "20");
        }
        // Btn_OKClick checks both tables and saves; on a fault it leaves ModalResult at mrNone and
        // writes no file.
        Form->Btn_OKClick(nullptr);
        // Only the last box is compared, because an empty row-1 key for type 0 first asks a
        // question that is answered yes.
        if (c.Box) {
            ASSERT_FALSE(Seams.Boxes.empty());
            EXPECT_EQ(Seams.Boxes.back().Text, S(c.Box));
            EXPECT_EQ(Form->ModalResult(), mrNone);
            EXPECT_FALSE(FileExists(File_BACnet_Master_Access));
            continue;
        }
        // Type 2 saves both rows even with "10.0.0" or an empty address, because there the Object
        // Type ends the table and no address is checked.
        EXPECT_EQ(Form->ModalResult(), mrOk);
        TXMLDocument doc;
        doc.LoadFromFile(File_BACnet_Master_Access);
        // Each saved row is one child element of its section, so the child count is the number of
        // rows kept before the first empty key.
        for (const char* section : {"BACnet_Read", "BACnet_Write"})
            EXPECT_EQ(int(doc.DocumentElement().ChildNode(S(section)).ChildNodes().size()), c.Rows) << section;
    }
}

// The order of reporting: Read before Write, and within a table the first faulty enabled row.
TEST_F(BACnetTest, OKShowsTheFirstFaultOfTheReadThenTheWriteTable)
{
    Form->FormShow(nullptr);
    Valid_Read(1);
    Valid_Write(1);
    Valid_Write(2);
    // A broken Write row and a disabled broken Read row: the Write fault is reported.
    Valid_Read(2);
    // Row 2 of Read is made invalid but disabled. The box below names the Write fault, so disabled
    // rows are not checked.
    Set(Read(), 2, {{BR_Enable, "N"}, {BR_Object_Type, "nothing"}});
    Set(Write(), 2, {{BW_Data_Type, "Double"}});
    // Each Btn_OK->Click goes through the button as a user's click does, and not straight to the
    // handler.
    Form->Btn_OK->Click();
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, S("Error in Write, row 2!! Data Type is not correct. Aspected Data Type is Real"));
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_FALSE(FileExists(File_BACnet_Master_Access));
    // A Read fault comes first; an "M3" destination is judged on its own D Add.
    Set(Read(), 1, {{BR_En_Dest, "Y"}, {BR_D_Net, "5"}, {BR_D_Len, "M3"}, {BR_D_Add, "1, 2"}});
    Form->Btn_OK->Click();
    EXPECT_EQ(Seams.Boxes.back().Text, S("Error in Read, row 1!! Destination Address has too few bytes"));
    // Spaces around the numbers and commas are accepted: " 1 , 2 , 3 " gives the three bytes M3
    // needs.
    Set(Read(), 1, {{BR_D_Add, " 1 , 2 , 3 "}});
    Set(Write(), 2, {{BW_Data_Type, "Real"}});
    Seams.Boxes.clear();
    Form->Btn_OK->Click();
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->ModalResult(), mrOk);
}

// ---- Position lists ------------------------------------------------------------------------------

TEST_F(BACnetTest, PositionListsTakeTheEnabledDALI2Rules)
{
    // Only DALI2_SetAccess_Rules rows count, not DALI2_Functions. Going by the list checked below:
    // Enable "N" and lowercase "y" drop a row, a row with no Enable is kept (14), duplicates stay
    // (12 twice), and of the two rows with a missing or empty Position only one gives an entry,
    // the empty one.
    Folder.Write("DALI2_Access.xml",
                 "<DALI2_Access><DALI2_Functions><row Position=\"not a rule\"/></DALI2_Functions>"
                 "<DALI2_SetAccess_Rules>"
                 "<row Enable=\"Y\" Position=\"12\"/><row Enable=\"N\" Position=\"13\"/>"
                 "<row Position=\"14\"/><row Enable=\"Y\"/><row Enable=\"y\" Position=\"15\"/>"
                 "<row Enable=\"Y\" Position=\"\"/><row Enable=\"Y\" Position=\"12\"/>"
                 "</DALI2_SetAccess_Rules></DALI2_Access>");
    Form->FormShow(nullptr);
    const std::vector<String> read = Items(Read(), BR_Position);
    // The Read list is fixed: 64 devices (0-63), 16 groups (64-79), Broadcast at 80 and 16 scenes
    // (81-96), so 64 + 16 + 1 + 16 = 97.
    ASSERT_EQ(read.size(), 97u);
    EXPECT_EQ(read[0], "Device 0");
    EXPECT_EQ(read[63], "Device 63");
    EXPECT_EQ(read[64], "Group 1");
    EXPECT_EQ(read[79], "Group 16");
    EXPECT_EQ(read[80], "Broadcast");
    EXPECT_EQ(read[81], "Scene 1");
    EXPECT_EQ(read[96], "Scene 16");
    std::vector<String> write = Items(Write(), BW_Position);
    // The Write list is the 64 devices followed by the four rule positions, 64 + 4 = 68, in file
    // order.
    ASSERT_EQ(write.size(), 68u);
    EXPECT_EQ(write[63], "Device 63");
    EXPECT_EQ(std::vector<String>(write.begin() + 64, write.end()), (std::vector<String>{"12", "14", "", "12"}));

    // The list is rebuilt at every showing; a file without the section, a broken one, none: devices only.
    for (const char* file : {"<DALI2_Access><DALI2_Functions/></DALI2_Access>", "<DALI2_Access><row",
                             "<Other><DALI2_SetAccess_Rules><row Position=\"1\"/></DALI2_SetAccess_Rules></Other>"}) {
        // Each file is written before its FormShow; it has no rules section, is broken XML, or has
        // the section under a wrong root. Each gives back the 64 devices with no box.
        Folder.Write("DALI2_Access.xml", file);
        Seams.Boxes.clear();
        Form->FormShow(nullptr);
        EXPECT_EQ(Items(Write(), BW_Position).size(), 64u) << file;
        EXPECT_TRUE(Seams.Boxes.empty()) << file;
    }
}

// ---- The file ------------------------------------------------------------------------------------

const char* const Golden =
    "<BACnet_Master_Access>\n"
    "  <BACnet_Read>\n"
    "    <row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"Analog Input\" Instance=\"1\" "
    "Property=\"Present Value (85)\" NumByte=\"4\" Enable_Destination=\"N\" Destination_Network=\"\" "
    "Destination_Length=\"M2\" Destination_Address=\"\" PollTime=\"1000\" MaxError=\"0\" Position=\"Group 2\" "
    "StartBit=\"3\" Swap=\"Y\" ConvertFrom=\"Float to Int\" Mnemonic=\"hall &amp; stairs\" />\n"
    "    <row Enable=\"N\" IP_Address_Slave_ID=\"10.0.0.6\" Object_Type=\"300\" Instance=\"\" Property=\"\" "
    "NumByte=\"\" Enable_Destination=\"N\" Destination_Network=\"\" Destination_Length=\"\" "
    "Destination_Address=\"\" PollTime=\"\" MaxError=\"\" Position=\"\" StartBit=\"\" Swap=\"N\" "
    "ConvertFrom=\"None\" Mnemonic=\"\" />\n"
    "  </BACnet_Read>\n"
    "  <BACnet_Write>\n"
    "    <row Enable=\"Y\" IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"Analog Value\" Data_Type=\"Real\" "
    "Instance=\"1\" Property=\"Present Value (85)\" Priority=\"0\" NumByte=\"4\" Enable_Destination=\"N\" "
    "Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" OnChange=\"Y\" OnTimer=\"N\" "
    "PollTime=\"\" MaxError=\"0\" Position=\"Device 3\" StartBit=\"7\" Swap=\"N\" "
    "ConvertFrom=\"(Int to Float) / 100\" Mnemonic=\"\u00e8\" />\n"
    "  </BACnet_Write>\n"
    "</BACnet_Master_Access>\n"
    "<!--SW_VERSION = 1.000-->\n";

// A file with left-out attributes is loaded, saved, loaded and saved again; both saves must give
// the Golden bytes, hidden columns included.
TEST_F(BACnetTest, TheFileRoundTripsWithItsHiddenColumns)
{
    // A file that leaves attributes out gets the load defaults.
    Folder.Write("BACnet_Master_Access.xml",
                 "<BACnet_Master_Access><BACnet_Read>"
                 "<row IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"Analog Input\" Instance=\"1\" "
                 "Property=\"Present Value (85)\" NumByte=\"4\" Destination_Length=\"M2\" PollTime=\"1000\" "
                 "MaxError=\"0\" Position=\"Group 2\" StartBit=\"3\" Swap=\"Y\" ConvertFrom=\"Float to Int\" "
                 "Mnemonic=\"hall &amp; stairs\"/>"
                 "<row Enable=\"N\" IP_Address_Slave_ID=\"10.0.0.6\" Object_Type=\"300\"/>"
                 "</BACnet_Read><BACnet_Write>"
                 "<row IP_Address_Slave_ID=\"10.0.0.5\" Object_Type=\"Analog Value\" Data_Type=\"Real\" "
                 "Instance=\"1\" Property=\"Present Value (85)\" Priority=\"0\" NumByte=\"4\" OnChange=\"Y\" "
                 "MaxError=\"0\" Position=\"Device 3\" StartBit=\"7\" ConvertFrom=\"(Int to Float) / 100\" "
                 "Mnemonic=\"\u00e8\"/>"
                 "</BACnet_Write></BACnet_Master_Access>");
    // When loaded, a missing Enable becomes Y, Swap becomes N, ConvertFrom becomes None and
    // OnTimer becomes N. Destination_Length stays as given, M2 for read row 1, and is empty where
    // the file has none.
    Form->FormShow(nullptr);
    EXPECT_EQ(Read()->GetCellEx(BR_Swap, 2), "N");
    EXPECT_EQ(Read()->GetCellEx(BR_Conversion, 2), "None");
    EXPECT_EQ(Write()->GetCellEx(BW_Timer, 1), "N");
    Form->Btn_OKClick(nullptr);
    // The box text is printed when OK fails, so a changed check shows its reason and not just
    // mrNone.
    ASSERT_EQ(Form->ModalResult(), mrOk) << (Seams.Boxes.empty() ? "" : Seams.Boxes[0].Text.toStdString());
    // The saved text escapes "&" as &amp;, keeps the non-ASCII Mnemonic, orders attributes by
    // column and ends with the SW_VERSION comment after the root element.
    EXPECT_EQ(QString::fromUtf8(Folder.Read("BACnet_Master_Access.xml")), S(Golden));
    // Read back and written again: the same bytes.
    Form->FormShow(nullptr);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(QString::fromUtf8(Folder.Read("BACnet_Master_Access.xml")), S(Golden));
}

// ---- Row buttons and hints -----------------------------------------------------------------------

TEST_F(BACnetTest, RowButtonsCarryHiddenColumnsAndCopiesStayInTheirTable)
{
    // Copy and paste act on the current row of the table whose page is active; the Read page is
    // active after FormShow.
    Form->FormShow(nullptr);
    Valid_Read(1);
    // The hidden columns get values that are not defaults, so a paste that dropped them would not
    // equal the copy.
    Set(Read(), 1, {{BR_Start_Bit, "5"}, {BR_Swap, "Y"}, {BR_Conversion, "Float to Int"}, {BR_Mnemonic, "m"}});
    const std::vector<String> copied = Row(Read(), 1);
    Read()->SetRow(1);
    // The copy is marked as a Read copy; Do_Copy_In_Read and Do_Copy_In_Write tell which table a
    // copy came from.
    Form->Btn_CopyRow->Click();
    EXPECT_TRUE(Form->Do_Copy_In_Read());
    Read()->SetRow(3);
    Form->Btn_PasteRow->Click();
    // Row 3 now equals row 1 in every real column from 1 on, the hidden ones included.
    EXPECT_EQ(Row(Read(), 3), copied);
    // A Read copy cannot be pasted into the Write table.
    Form->PageControl1->SetActivePage(Form->TS_BACnet_Write);
    Write()->SetRow(1);
    Seams.Boxes.clear();
    // Pasting a Read copy on the Write page shows the Copy First text and changes nothing.
    Form->Btn_PasteRow->Click();
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(Text_Copy_First));
    // Copying on the Write page makes it a Write copy and ends the Read one; the two flags are
    // never both set.
    Form->Btn_CopyRow->Click();
    EXPECT_TRUE(Form->Do_Copy_In_Write());
    EXPECT_FALSE(Form->Do_Copy_In_Read());
    // Delete asks with the form's own question.
    Form->PageControl1->SetActivePage(Form->TS_BACnet_Read);
    Read()->SetRow(1);
    // The answer is queued before the click, because Delete asks first and deletes only on IDYES.
    Seams.AnswerBox(IDYES);
    Form->Btn_DelRow->Click();
    EXPECT_EQ(Seams.Boxes.back().Text, S("Are you sure to delete the Row number 1"));
    // The pasted copy was row 3; with row 1 deleted, the rows below move up by one, so it is now
    // row 2.
    EXPECT_EQ(Row(Read(), 2), copied);
}

// The hint handler is called directly with display columns. The expected texts pin the byte count
// an object type and property give: "1" for Binary Input Present Value and "5" for Accumulator
// PreScale.
TEST_F(BACnetTest, OnlyTheReadNByteCellHasAHint)
{
    // With column 2 hidden, a display index is one less than the real index for the later columns,
    // so a handler that mixed the two would answer for the wrong column.
    Show_With_Type("2");  // column 2 hidden: displayed and real columns differ
    Set(Read(), 1, {{BR_Object_Type, "Binary Input"}, {BR_Property, "Present Value (85)"}});
    Set(Read(), 2, {{BR_Object_Type, "Accumulator"}, {BR_Property, "PreScale (185)"}});
    Set(Write(), 1, {{BW_Object_Type, "Analog Value"}, {BW_Property, "Present Value (85)"}});
    const auto hint = [this](TZvColumnGrid* grid, int row, int realCol) {
        // The text starts as "unchanged", so the "" results show the handler clears it for cells
        // without a hint rather than leaving it alone.
        String text = S("unchanged");
        grid->OnGridHint(grid, row, grid->RealToDisplayCol(realCol), text);
        return text;
    };
    EXPECT_EQ(hint(Read(), 1, BR_NByte), "1");
    EXPECT_EQ(hint(Read(), 2, BR_NByte), "5");
    // Row 3 has no object type, so there is nothing to count and the hint is empty.
    EXPECT_EQ(hint(Read(), 3, BR_NByte), "");
    EXPECT_EQ(hint(Read(), 1, BR_Instance), "");
    EXPECT_EQ(hint(Read(), 0, BR_NByte), "") << "no header hints";
    EXPECT_EQ(hint(Write(), 1, BW_NByte), "");
    // Str_Hint_Read takes the real column and gives the same text as the grid's hint for that
    // cell.
    EXPECT_EQ(Form->Str_Hint_Read(BR_NByte, 1), "1");
}

// ---- EDE import ----------------------------------------------------------------------------------

TEST_F(BACnetTest, ImportedObjectsFollowTheRowsAndPositionsInUse)
{
    // The dialog reads the file at FormShow; the address typed afterwards is what the import
    // writes into each new row.
    Folder.Write("plant.csv", EDE_Text);
    Dialog->EDE_File = Folder.File("plant.csv");
    Dialog->FormShow(nullptr);
    ASSERT_EQ(Dialog->List_EDE_Var.size(), 4u) << "the device object is not listed";
    Dialog->E_ID_IP->SetText("10.0.0.9");

    Form->FormShow(nullptr);
    // Add_EDE_Objects takes each ticked object from the dialog. It appends Read rows after the
    // last used row and also adds Write rows for objects still marked for writing.
    Form->Add_EDE_Objects(*Dialog);
    // Into empty tables: positions from 0; the settable ones also as Write rows.
    EXPECT_EQ(Row(Read(), 1), (std::vector<String>{"Y", "10.0.0.9", "Analog Input", "11", "Present Value (85)", "4",
                                                   "N", "", "", "", "1000", "0", "0", "0", "N", "",
                                                   "Temp - Hall temperature"}));
    // Positions start at 0 in empty tables and each row adds its NByte: Temp 0 + 4 = 4 for
    // Setpoint, 4 + 4 = 8 for Lamp (NByte 1), and 8 + 1 = 9 for Energy (NByte 8).
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 2), "4");
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 3), "8");
    EXPECT_EQ(Read()->GetCellEx(BR_NByte, 3), "1");
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 4), "9");
    EXPECT_EQ(Read()->GetCellEx(BR_NByte, 4), "8");
    // Four objects fill Read rows 1-4; row 5 stays empty.
    EXPECT_EQ(Read()->GetCellEx(BR_Address, 5), "");
    // Only Setpoint and Lamp are commandable, so they are the Write rows. Write positions start
    // again from 0 in their own table: Setpoint at 0 and Lamp at 4 after its NByte 4.
    EXPECT_EQ(Row(Write(), 1),
              (std::vector<String>{"Y", "10.0.0.9", "Analog Value", "Real", "12", "Present Value (85)", "0", "4", "N",
                                   "", "", "", "N", "N", "1000", "0", "0", "0", "N", "", "Setpoint - Hall setpoint"}));
    EXPECT_EQ(Write()->GetCellEx(BW_Object_Type, 2), "Binary Output");
    EXPECT_EQ(Write()->GetCellEx(BW_Data_Type, 2), "Enumerated");
    EXPECT_EQ(Write()->GetCellEx(BW_Position, 2), "4");
    EXPECT_EQ(Write()->GetCellEx(BW_Address, 3), "");

    // Into partly filled tables: after the highest Position plus NByte in
    // use; names of devices and groups do not count.
    Read()->SetCellEx(BR_Position, 2, "Group 3");
    // The highest used end is now 40 + 4 = 44 from row 1. Row 2's "Group 3" and the Write "Device
    // 5" are names and add nothing; the old rows 3 and 4 end at 9 and 17.
    Read()->SetCellEx(BR_Position, 1, "40");
    Write()->SetCellEx(BW_Position, 1, "Device 5");
    // No object is marked for writing, so the Write table gets nothing new, and Setpoint is not
    // ticked for import.
    for (auto& var : Dialog->List_EDE_Var) var->Do_Write = false;
    Dialog->List_EDE_Var[1]->Do_Import = false;
    Form->Add_EDE_Objects(*Dialog);
    // Temp goes at 44. Setpoint is skipped, Lamp follows at 44 + 4 = 48 and Energy at 48 + 1 = 49.
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 5), "44");
    EXPECT_EQ(Read()->GetCellEx(BR_Instance, 5), "11");
    EXPECT_EQ(Read()->GetCellEx(BR_Instance, 6), "13") << "the unticked object is skipped";
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 6), "48");
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 7), "49");
    EXPECT_EQ(Write()->GetCellEx(BW_Address, 3), "") << "nothing new for Write";

    // A full table takes what fits and writes no row outside it.
    for (int r = 1; r <= BACnet_Rows - 1; ++r) Read()->SetCellEx(BR_Address, r, "1.1.1.1");
    Form->Add_EDE_Objects(*Dialog);
    // Temp takes the last row and the rest are dropped. RowCount stays BACnet_Rows + 1, the data
    // rows and the header row, so no row was added.
    EXPECT_EQ(Read()->GetCellEx(BR_Instance, BACnet_Rows), "11");
    EXPECT_EQ(Read()->RowCount(), BACnet_Rows + 1);
}

TEST_F(BACnetTest, TheDialogGuardsWriteChoicesAndTheAddress)
{
    // Show() runs the dialog's FormShow without a modal loop, so its grid can be clicked while the
    // test goes on.
    Folder.Write("plant.csv", EDE_Text);
    Dialog->EDE_File = Folder.File("plant.csv");
    Dialog->Show();
    // The grid has a header row and the four listed objects; the device object gets no row.
    EXPECT_EQ(Dialog->ACG->RowCount(), 5);
    // Columns run Import, Read, Write, Name, Type, Instance, Description, Commandable. Write
    // starts as Y only for commandable objects.
    EXPECT_EQ(Row(Dialog->ACG, 1), (std::vector<String>{"Y", "Y", "N", "Temp", "0", "11", "Hall temperature", "N"}));
    EXPECT_EQ(Row(Dialog->ACG, 2), (std::vector<String>{"Y", "Y", "Y", "Setpoint", "2", "12", "Hall setpoint", "Y"}));
    // A real click on the Write box of an object that is only read.
    const auto click = [this](int col, int row) {
        // The click goes to the middle of the cell, found from its real column converted to a
        // display column, as a pointer click would land.
        const TRect box = Dialog->ACG->CellRect(Dialog->ACG->RealToDisplayCol(col), row);
        Simulate::Click(Dialog->ACG, TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
    };
    click(EG_Write, 1);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, S("Error line 1!! The Variable is only in read"));
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Write, 1), "N");
    EXPECT_FALSE(Dialog->List_EDE_Var[0]->Do_Write);
    // On a commandable object the click toggles Write from Y to N, and the object's Do_Write
    // follows the cell.
    click(EG_Write, 2);
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Write, 2), "N");
    EXPECT_FALSE(Dialog->List_EDE_Var[1]->Do_Write);
    click(EG_Read, 3);
    EXPECT_FALSE(Dialog->List_EDE_Var[2]->Do_Read);
    click(EG_Import, 4);
    EXPECT_FALSE(Dialog->List_EDE_Var[3]->Do_Import);
    // The read-only cells do not change.
    click(EG_Commandable, 2);
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Commandable, 2), "Y");
    // Select All ticks Import again; the read and write choices stay.
    Dialog->Btn_Select_All->Click();
    EXPECT_TRUE(Dialog->List_EDE_Var[3]->Do_Import);
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Import, 4), "Y");
    EXPECT_FALSE(Dialog->List_EDE_Var[2]->Do_Read);
    Dialog->Btn_Unselect_All->Click();
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Import, r), "N");
    Dialog->Hide();

    // Each case sets the type and the typed address straight on the dialog and presses OK.
    const struct {
        int Type;
        const char* Address;
        const char* Box;  // null: closes with OK
    } cases[] = {
        {0, "10.0.0.1", nullptr},   {0, "10.0.0", "Error!! IP Address is not correct"},
        {0, "", "Error!! IP Address is not correct"},
        {1, "254", nullptr},        {1, " 0 ", nullptr},
        {1, "255", "Error!! Slave ID must be between 0 and 254"},
        {1, "abc", "Error!! Slave ID must be between 0 and 254"},
        {2, "", nullptr},           {5, "anything", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Type << " \"" << c.Address << '"');
        // ModalResult is reset each time, because a passing case leaves mrOk behind.
        Dialog->SetModalResult(mrNone);
        Seams.Boxes.clear();
        Dialog->App_BACnet_Type = c.Type;
        Dialog->E_ID_IP->SetText(S(c.Address));
        Dialog->Btn_OK->Click();
        if (c.Box) {
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Text, S(c.Box));
            EXPECT_EQ(Dialog->ModalResult(), mrNone);
        } else {
            EXPECT_TRUE(Seams.Boxes.empty());
            EXPECT_EQ(Dialog->ModalResult(), mrOk);
        }
    }
}

TEST_F(BACnetTest, FilesThatGiveNothingToImport)
{
    // Each case gives the file text, or null for a path that does not exist, and whether a box
    // must name the file.
    const struct {
        const char* Name;
        const char* File;  // null: not there
        bool Box;
    } cases[] = {
        // Nothing tells where its objects start: named, as an unreadable file is.
        {"no marker", "keyname;device\nk1;7;Temp;0;11;x\n", true},
        {"empty", "", true},
        // A file that says where they start but lists none the tables serve.
        {"only unsupported types", "#mandatory\ntitles\nk;1;dev;8;1;\n", false},
        {"unreadable", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Seams.Boxes.clear();
        // The file is written only when the case has one, and deleted at the end of the case, so
        // "unreadable" finds no file left from an earlier case.
        if (c.File) Folder.Write("x.csv", c.File);
        Dialog->EDE_File = c.File ? Folder.File("x.csv") : Folder.File("gone.csv");
        Dialog->FormShow(nullptr);
        // Whatever the failure, the list is empty and the grid keeps one empty data row (RowCount
        // 2 with the header).
        EXPECT_TRUE(Dialog->List_EDE_Var.empty());
        EXPECT_EQ(Dialog->ACG->RowCount(), 2) << "one empty row";
        EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Name, 1), "");
        // A box also ends the dialog as cancelled. A file with a marker but only unsupported
        // types, like the device type 8 here, gives neither: the dialog stays open with nothing to
        // pick.
        EXPECT_EQ(Dialog->ModalResult(), c.Box ? mrCancel : mrNone);
        EXPECT_EQ(Seams.Boxes.size(), c.Box ? 1u : 0u);
        if (c.Box) {
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_TRUE(Seams.Boxes[0].Text.contains(Dialog->EDE_File)) << Seams.Boxes[0].Text.toStdString();
        }
        if (c.File && c.Box) {
            // A readable file without the marker gets exactly the No Marker text with its name;
            // the unreadable one only has to name the file.
            EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_EDE_No_Marker), {Dialog->EDE_File}));
        }
        if (c.File) DeleteFile(Folder.File("x.csv"));
    }
}

// A file past a bound of the reader is refused whole with its reason and
// the file's name; the dialog ends as cancelled and nothing is listed.
TEST_F(BACnetTest, FilesPastTheReadersBoundsAreRefusedByName)
{
    Load_Default_Texts();
    const String file = Folder.File("big.csv");
    // The three head lines make the rest of the text look like objects, so each case trips only
    // its own bound.
    const QByteArray head = "#mandatory\ntitles\nk;1;n;0;1;d\n";
    const struct {
        const char* Name;
        QByteArray Bytes;
        // Size is what resize sets after writing. A nonzero size such as 3 GiB makes the file
        // claim more bytes than it was written with, so only the size bound is hit.
        qint64 Size;  // the size the file claims, 0: its bytes
        String Message;
    } cases[] = {
        {"claims gigabytes", head, qint64(3) * 1024 * 1024 * 1024,
         Format(Lang_Text(Text_EDE_Too_Large), {file, EDE_Max_File_Bytes})},
        {"too many lines", head + QByteArray(EDE_Max_Lines, '\n'), 0,
         Format(Lang_Text(Text_EDE_Too_Many_Lines), {file, EDE_Max_Lines})},
        {"a field too long", head + "k;1;n;0;2;" + QByteArray(EDE_Max_Field_Chars + 1, 'd') + "\n", 0,
         Format(Lang_Text(Text_EDE_Field_Too_Long), {4, file, EDE_Max_Field_Chars})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Folder.Write("big.csv", c.Bytes);
        // QFile::resize grows the file to the given size without writing its bytes here.
        if (c.Size) {
            QFile f(file);
            ASSERT_TRUE(f.resize(c.Size));
        }
        Seams.Boxes.clear();
        Dialog->SetModalResult(mrNone);
        Dialog->EDE_File = file;
        // Every bound is checked in FormShow; the refusal is one error box, nothing listed, and
        // the dialog set to mrCancel.
        Dialog->FormShow(nullptr);
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(Seams.Boxes[0].Text, c.Message);
        EXPECT_TRUE(Dialog->List_EDE_Var.empty());
        EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Name, 1), "");
        EXPECT_EQ(Dialog->ModalResult(), mrCancel);
        DeleteFile(file);
    }
}

// A description with a control character: the import leaves the character
// out and says so once, naming the line, and what it imported is saved.
TEST_F(BACnetTest, ControlCharactersAreLeftOutSoTheImportCanBeSaved)
{
    Load_Default_Texts();
    const String file = Folder.File("ctl.csv");
    Folder.Write("ctl.csv", "#mandatory\ntitles\nk1;7;Temp;0;11;Hall temperature\n"
                            "k2;7;Lamp\x01One;4;13;Hall\x02 lamp\x7f;;;;Y;\nk3;7;Lamp\x03Two;4;14;x;\n");
    Dialog->EDE_File = file;
    Dialog->FormShow(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Warning);
    EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_EDE_Cleaned), {file, 4}));
    // The warning does not cancel, unlike the refusals above, so the cleaned objects can still be
    // ticked and imported.
    EXPECT_EQ(Dialog->ModalResult(), mrNone) << "the rest can still be picked";
    ASSERT_EQ(Dialog->List_EDE_Var.size(), 3u);
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Name, 2), "LampOne");
    // \x01 is dropped from the name and \x02 from the description, but \x7f stays; the characters
    // removed are not all the control characters.
    EXPECT_EQ(Dialog->ACG->GetCellEx(EG_Description, 2), S("Hall lamp\x7f"));

    Seams.Boxes.clear();
    Dialog->E_ID_IP->SetText("10.0.0.9");
    Form->FormShow(nullptr);
    Form->Add_EDE_Objects(*Dialog);
    // The cleaned Mnemonics are saved as XML attributes, and OK must neither throw nor show a box.
    EXPECT_NO_THROW(Form->Btn_OKClick(nullptr));
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->ModalResult(), mrOk);
    TXMLDocument doc;
    doc.LoadFromFile(File_BACnet_Master_Access);
    const std::vector<TXMLNode> read = doc.DocumentElement().ChildNode("BACnet_Read").ChildNodes();
    ASSERT_EQ(read.size(), 3u);
    // Each Mnemonic is the name, " - " and the description; \x7f survives the save and the reload.
    EXPECT_EQ(read[1].Attribute("Mnemonic"), S("LampOne - Hall lamp\x7f"));
    EXPECT_EQ(read[2].Attribute("Mnemonic"), S("LampTwo - x"));
}

// An NByte typed before an import is not checked until OK: a huge one must
// give the imported rows positions that OK refuses, not ones wrapped below 0.
TEST_F(BACnetTest, AHugeNByteBeforeAnImportGivesPositionsThatOKRefuses)
{
    Load_Default_Texts();
    Folder.Write("plant.csv", EDE_Text);
    Dialog->EDE_File = Folder.File("plant.csv");
    Dialog->FormShow(nullptr);
    Dialog->E_ID_IP->SetText("10.0.0.9");
    Form->FormShow(nullptr);
    Valid_Read(1);
    // Row 1 is disabled so its own check does not run, yet its Position 0 plus NByte 2147483647,
    // the largest 32-bit int, still sets where the import starts.
    Set(Read(), 1, {{BR_Enable, "N"}, {BR_NByte, "2147483647"}});
    Form->Add_EDE_Objects(*Dialog);
    // The positions go past the 32-bit range and do not wrap: 2147483647 + 4 = 2147483651 for row
    // 3, then + 4 and + 1 give 2147483656 for row 5.
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 2), "2147483647");
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 3), "2147483651");
    EXPECT_EQ(Read()->GetCellEx(BR_Position, 5), "2147483656");
    Seams.Boxes.clear();
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    // The expected text is built with BACnet_Fault_Text from a table, row, code and value, so it
    // follows the form's own fault wording; the first refused row is row 3.
    EXPECT_EQ(Seams.Boxes[0].Text, BACnet_Fault_Text({TBACnetTable::Read, 3, 1598, "2147483647"}));
    EXPECT_EQ(Form->ModalResult(), mrNone);
    EXPECT_FALSE(FileExists(File_BACnet_Master_Access));
}

// The whole way: the window, its Import button, the file dialog, the
// import dialog's own loop with two objects ticked, OK in both.
TEST_F(BACnetTest, ImportThroughBothModalLoopsAndSave)
{
    Folder.Write("plant.csv", EDE_Text);
    // The single enabled rule "Lamp 7" gives the Write Position list an entry that the test then
    // puts in Write row 1.
    Folder.Write("DALI2_Access.xml", "<DALI2_Access><DALI2_SetAccess_Rules><row Enable=\"Y\" Position=\"Lamp 7\"/>"
                                     "</DALI2_SetAccess_Rules></DALI2_Access>");
    QImage form_image, dialog_image;
    // The answers are taken in the order the modal loops open: the first one runs in the form's
    // ShowModal and the second in the dialog opened by Import inside it. Each closes its form with
    // OK.
    Seams.AnswerModal(
        [&](TCustomForm&) {
            // The file dialog answer has to be queued before Import is clicked, because the click
            // opens the file dialog at once.
            Seams.AnswerFileDialog(Folder.File("plant.csv"));
            Form->Btn_Import_CSV->Click();
            // Lamp is commandable and is written at row 1, so a name from the DALI2 list replaces
            // its numeric position.
            Write()->SetCellEx(BW_Position, 1, "Lamp 7");
            form_image = Form->PaintToImage();
            Form->Btn_OK->Click();
        },
        mrAbort);
    Seams.AnswerModal(
        [&](TCustomForm&) {
            // Unselect everything, then tick the temperature and the lamp.
            Dialog->Btn_Unselect_All->Click();
            // Rows 1 and 3 are Temp and Lamp; the clicks tick Import again after Unselect All,
            // which leaves Setpoint and Energy out.
            for (int row : {1, 3}) {
                const TRect box = Dialog->ACG->CellRect(Dialog->ACG->RealToDisplayCol(EG_Import), row);
                Simulate::Click(Dialog->ACG, TPoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
            }
            Dialog->E_ID_IP->SetText("10.1.2.3");
            dialog_image = Dialog->PaintToImage();
            Dialog->Btn_OK->Click();
        },
        mrAbort);
    // ShowModal returns what the form's OK set; the two recorded modal forms are the main window
    // and the dialog.
    EXPECT_EQ(Form->ShowModal(), mrOk);
    ASSERT_EQ(Seams.FileDialogs.size(), 1u);
    ASSERT_EQ(Seams.ModalForms.size(), 2u);
    EXPECT_EQ(Seams.ModalForms[1].Result, mrOk);
    EXPECT_TRUE(Seams.Boxes.empty()) << "ParGen.xml holds a type: no box";
    // BACnet_CSV_Dir keeps the folder of the file picked in the file dialog.
    EXPECT_EQ(BACnet_CSV_Dir, Folder.Path());

    TXMLDocument doc;
    doc.LoadFromFile(File_BACnet_Master_Access);
    const std::vector<TXMLNode> read = doc.DocumentElement().ChildNode("BACnet_Read").ChildNodes();
    const std::vector<TXMLNode> write = doc.DocumentElement().ChildNode("BACnet_Write").ChildNodes();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Attribute("Mnemonic"), "Temp - Hall temperature");
    EXPECT_EQ(read[1].Attribute("Object_Type"), "Binary Output");
    // Lamp is the second Read row, so its position is Temp's 0 + 4 = 4, and the typed address
    // reaches every imported row.
    EXPECT_EQ(read[1].Attribute("Position"), "4");
    EXPECT_EQ(read[1].Attribute("IP_Address_Slave_ID"), "10.1.2.3");
    ASSERT_EQ(write.size(), 1u);
    // Only Lamp is commandable among the two ticked objects, so the Write table has the one row,
    // with instance 13.
    EXPECT_EQ(write[0].Attribute("Instance"), "13");
    EXPECT_EQ(write[0].Attribute("Position"), "Lamp 7");

    ASSERT_FALSE(form_image.isNull());
    ASSERT_FALSE(dialog_image.isNull());
    // The two images are painted inside the loops while the forms are open and are saved for a
    // person to look at.
    EXPECT_TRUE(form_image.save(PathJoin(ScreenshotFolder(), QStringLiteral("bacnet_access.png"))));
    EXPECT_TRUE(dialog_image.save(PathJoin(ScreenshotFolder(), QStringLiteral("import_ede_file.png"))));
    // LooksPainted checks that the 400 by 69 top band holds the given colour, and the dialog's
    // size pins the layout it opened with.
    EXPECT_TRUE(LooksPainted(form_image, 0xEDF7F8, QRect(0, 0, 400, 69)));
    EXPECT_TRUE(LooksPainted(dialog_image, 0xEDF7F8, QRect(0, 0, 400, 69)));
    EXPECT_EQ(dialog_image.size(), QSize(863, 337));
}

// The wide table only where the window stands whole on the screen with its
// frame: a 1,280-pixel screen takes the narrow one.
TEST(BACnetWidth, TheWideTableOnlyWhereTheWindowFitsTheScreenWithItsFrame)
{
    // Each case is a screen width and the client width chosen for it. 1320 still gets 1000 and
    // 1321 gets 1305, which pins the point where the wide table and its frame fit.
    const struct {
        int Screen, Width;
    } cases[] = {{800, 1000}, {1024, 1000}, {1271, 1000}, {1280, 1000}, {1320, 1000},
                 {1321, 1305}, {1366, 1305}, {1920, 1305}};
    for (const auto& c : cases) EXPECT_EQ(BACnet_Client_Width(c.Screen), c.Width) << c.Screen;
}

TEST_F(BACnetTest, TextsAreTakenOnlyAtCreation)
{
    // These texts are the ones set when the fixture built the forms; the expected header
    // "Convertion" is compared as the form spells it.
    EXPECT_EQ(Form->Caption(), "Set BACnet Access");
    EXPECT_EQ(Form->Btn_Import_CSV->Caption(), "Import EDE");
    EXPECT_EQ(Form->Btn_CopyRow->Caption(), "Copy Row");
    EXPECT_EQ(Form->TS_BACnet_Write->Caption(), "BACnet Write");
    EXPECT_EQ(Read()->Columns()->Items(BR_Conversion)->Header(), "Convertion");
    EXPECT_EQ(Write()->Columns()->Items(BW_Timer)->Header(), "Timer");
    EXPECT_EQ(Dialog->Caption(), "Import BACnet EDE File");
    EXPECT_EQ(Dialog->Btn_Select_All->Caption(), "Select All");
    EXPECT_EQ(Dialog->LID_IP->Caption(), "ID or IP address of the BACnet device");
    EXPECT_EQ(Dialog->ACG->Columns()->Items(EG_Commandable)->Header(), "Commandable");
}

} // namespace

namespace {

// Without the BACnetTest SetUp, the gallery forms get their configuration from the gallery itself.
struct BACnetGalleryTest : ProgramStateFixture {
    TTestSeams Seams;
};

TEST_F(BACnetGalleryTest, TheGalleryOpensBothWindows)
{
    // The gallery window is built and shown by itself; each of its buttons opens one form in a
    // modal loop.
    auto gallery = std::make_unique<TGalleryTableForms>(nullptr);
    gallery->AfterConstruction();
    gallery->Show();
    const struct {
        const char* Button;
        const char* Caption;
        int Rows;  // data rows the window shows
    } cases[] = {{"BACnet client table", "Set BACnet Access", 512}, {"EDE import dialog", "Import BACnet EDE File", 4}};
    for (const auto& c : cases) {
        TButton* button = nullptr;
        // The last button with a matching caption is taken; the ASSERT_NE stops the case when none
        // matches.
        for (TButton* b : gallery->Buttons())
            if (b->Caption() == S(c.Button)) button = b;
        ASSERT_NE(button, nullptr) << c.Button;
        String shown;
        int rows = 0;
        // The answer runs inside the modal loop the click starts. It records the caption and the
        // data rows, RowCount minus the header row, and closes with mrCancel.
        Seams.AnswerModal(
            [&](TCustomForm& form) {
                shown = form.Caption();
                if (auto* bacnet = dynamic_cast<TFBACnetAccess*>(&form)) rows = bacnet->ACG1->RowCount() - 1;
                if (auto* ede = dynamic_cast<TFImportEDEFile*>(&form)) rows = ede->ACG->RowCount() - 1;
            },
            mrCancel);
        Simulate::Click(button, TPoint{10, 10});
        EXPECT_EQ(shown, S(c.Caption));
        // The BACnet table shows 512 data rows and the EDE dialog 4, the objects of the gallery's
        // own file.
        EXPECT_EQ(rows, c.Rows) << c.Button;
        EXPECT_EQ(gallery->LastResult(), mrCancel);
    }
    EXPECT_TRUE(Seams.Boxes.empty()) << "the gallery's configuration names its BACnet type";
    gallery.reset();
    // DestroyForms frees the forms the application owns; both globals are set back to null so
    // nothing later reaches a destroyed form through them.
    Application->DestroyForms();
    FBACnetAccess = nullptr;
    FImportEDEFile = nullptr;
}

} // namespace

namespace {
// Top-aligned panels stack by their tops: the address row belongs under the title, the grid under both.
TEST_F(BACnetTest, TheImportDialogStacksTitleAddressAndGrid)
{
    // The dialog is only constructed, not shown, so the positions checked are the ones its
    // constructor lays out.
    TFImportEDEFile dialog(nullptr);
    const TControl* address = dialog.E_ID_IP->Parent();
    // The address row's panel, the parent of E_ID_IP, starts at or below the title panel's bottom,
    // and the grid starts at or below the address panel's bottom.
    EXPECT_GE(address->Top(), dialog.Title_Panel->Top() + dialog.Title_Panel->Height());
    EXPECT_GE(dialog.ACG->Top(), address->Top() + address->Height());
}
} // namespace

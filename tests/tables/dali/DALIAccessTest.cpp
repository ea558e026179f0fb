// The DALI access window headless: showing and loading both files, saving
// them in turn, the checks and questions on OK, the tabs and header menus,
// the Functions grid's event rule, the check grid's delete, and a picture
// of both tabs.

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "grid/editors/ZvGridCombo.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Menus.h"
#include "platform/Regional.h"
#include "platform/Xml.h"
#include "tables/dali/UDALI_Access.h"
#include "tables/dali/UDALI_AccessRules.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct DALIAccessTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TFDALI_Access> Form;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // The project folder and both file paths point into this test's temporary folder before
        // the form is built, so every load and save in a test touches only files that the test
        // itself wrote.
        Project_Path = Folder.Path();
        File_DALI_Access = Folder.File("DALI_Access.xml");
        File_DALI2_Access = Folder.File("DALI2_Access.xml");
        // The form is built afresh for each test, with AfterConstruction run right after it; the
        // creation test checks the grid shapes and texts that result.
        Form = std::make_unique<TFDALI_Access>(nullptr);
        Form->AfterConstruction();
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture's teardown, while the program state it
        // uses is still in place.
        Form.reset();
        ProgramStateFixture::TearDown();
    }
    // Calls the show handler directly with no sender: it loads both files, or resets the tables
    // when they are absent, without a window appearing.
    void Show() { Form->FormShow(nullptr); }
    // Setting the active page is followed by an explicit call to the page-change handler, because
    // the tests depend on what that handler does: it rebuilds the function list and arranges the
    // buttons for the tab.
    void Tab(TTabSheet* page)
    {
        Form->PC_DALI->SetActivePage(page);
        Form->PC_DALIChange(Form->PC_DALI);
    }
    // Both files are produced through the same document object: the DALI table is written and
    // saved first, then the DALI2 tables are written and saved to the second path.
    void Write_Files(const TDALIDevices& devices, const TDALI2Tables& tables)
    {
        TXMLDocument doc;
        Write_DALI_Access(doc, devices);
        doc.SaveToFile(File_DALI_Access);
        Write_DALI2_Access(doc, tables);
        doc.SaveToFile(File_DALI2_Access);
    }
    // Fills the Functions grid from column 1 onwards, one text per column; columns past the end of
    // the list keep their text. For example, {"Toggle", "No Condition", "12"} sets columns 1 to 3.
    void Function_Row(int row, std::initializer_list<const char*> cells)
    {
        int c = 1;
        for (const char* text : cells) Form->ACG->SetCellEx(c++, row, text);
    }
    // Runs Body on each of the two rule grids, its tab active, in the form shown modally.
    void In_Both_Grids_Shown(const std::function<void(TZvStringGrid* grid, bool functions)>& Body)
    {
        // The lambda runs inside ShowModal's loop, and the loop then ends with mrCancel, which the
        // EXPECT below checks as ShowModal's result.
        Seams.AnswerModal(
            [&](TCustomForm&) {
                for (const bool functions : {false, true}) {
                    SCOPED_TRACE(functions ? "Functions" : "Set Access");
                    Tab(functions ? Form->TS_Functions : Form->TS_Set_Access);
                    Body(functions ? static_cast<TZvStringGrid*>(Form->ACG) : Form->ASG, functions);
                    // A failed ASSERT in Body returns only from Body, so this check keeps the
                    // second grid from running after a fatal failure in the first.
                    if (::testing::Test::HasFatalFailure()) return;
                }
            },
            mrCancel);
        EXPECT_EQ(Form->ShowModal(), mrCancel);
    }
    // Rule texts start at column 2 because column 1 of the Set Access grid holds the Enable check
    // box.
    void Rule_Row(int row, std::initializer_list<const char*> cells)
    {
        int c = 2;
        for (const char* text : cells) Form->ASG->SetCellEx(c++, row, text);
    }
};

// Two functions and two rules. The second rule is disabled and points at channel 99, which OK does
// not reject. Function 2 has the mnemonic "tog", which the function list shows as "2 - tog".
TDALI2Tables Sample_Tables()
{
    TDALI2Tables t;
    t.Functions.push_back({"Addition", "When Equal to Value", "Short Press", "DALI Channel 3", "128", "0", "up"});
    t.Functions.push_back({"Toggle", "No Condition", "12.5", "DALI Broadcast", "", "1", "tog"});
    t.Rules.push_back({true, {"Device", "Led Lamp", "3", "0", "255", "1000", "5000", "1 - up", "12", "", "lamp"}});
    t.Rules.push_back({false, {"Sensor", "Push Button", "99", "1", "0", "0", "0", "0 - None", "0", "2", ""}});
    return t;
}

TEST_F(DALIAccessTest, CreationShapesTheGridsAndCopiesTheTexts)
{
    EXPECT_EQ(Form->Caption(), "DALI Access");
    EXPECT_EQ(Form->ClientWidth(), 1200);
    EXPECT_EQ(Form->ClientHeight(), 496);
    EXPECT_EQ(Form->L_SW_Code->Caption(), Software_Code);
    // The device grid has more column items than visible columns; Items(5) is still reachable even
    // though ColCount is 4.
    EXPECT_EQ(Form->ACG_DALI_Device->ColCount(), 4) << "Address and Dimming Mode are hidden";
    EXPECT_EQ(Form->ACG_DALI_Device->GetCellEx(0, 64), "DALI ID Device 63");
    EXPECT_EQ(Form->ACG_DALI_Device->Columns()->Items(5)->Header(), "Recall Level");
    // 257 rows: the header row plus 256 rules, numbered 1 to 256 in column 0. The Functions grid's
    // 251 rows are the header plus 250 functions.
    EXPECT_EQ(Form->ASG->RowCount(), 257);
    EXPECT_EQ(Form->ASG->GetCellEx(11, 0), "Num Bytes");
    EXPECT_EQ(Form->ACG->RowCount(), 251);
    EXPECT_EQ(Form->ACG->Columns()->Items(3)->Editor(), TEditorType::edComboEdit);
    EXPECT_EQ(Form->ACG->Columns()->Items(4)->ComboItems()->Count(), 81);
    EXPECT_EQ(Form->Hint().Count(), 12);
    EXPECT_EQ(Form->Hint_Fun()[2], "Select the Event or Insert the Value to use with Condition");
    EXPECT_EQ(Form->TS_Functions->Caption(), "Functions");
    EXPECT_EQ(Form->Btn_DelRow->Caption(), "Delete Row");
    EXPECT_EQ(Form->PC_DALI->ActivePage(), Form->TS_Select_Device);
    EXPECT_EQ(Form->DevType.Count(), 10);
    EXPECT_EQ(Form->SenType.Count(), 7);
}

// Cells typed before Show are wiped, because a load with no files on disk puts back the reset
// state.
TEST_F(DALIAccessTest, ShowingWithoutFilesLeavesTheResetState)
{
    Form->ACG_DALI_Device->SetCellEx(1, 3, "Y");
    Form->ACG->SetCellEx(1, 2, "Toggle");
    Show();
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->Device_Rows(), TDALIDevices{});
    const TDALI2Tables t = Form->Rule_Tables();
    // In the reset state the last rule, index 255, is enabled, while the function rows are empty.
    EXPECT_TRUE(t.Rules[255].Enable);
    EXPECT_TRUE(t.Functions[1][0].isEmpty());
    EXPECT_EQ(Form->ASG->GetCellEx(0, 256), "256");
    // 251 entries: "0 - None" followed by one entry for each of the 250 function rows.
    EXPECT_EQ(Form->SelFunct.Count(), 251);
    EXPECT_EQ(Form->SelFunct[0], "0 - None");
}

// A round trip: files written from known tables are loaded, deleted, and then written again by OK.
// The byte comparison proves that loading and saving change nothing.
TEST_F(DALIAccessTest, LoadThenOkWritesBothFilesBackAsTheyWere)
{
    TDALIDevices devices;
    devices[0] = {"Y", "Y", DALI_Recall_Old_Value};
    devices[5] = {"Y", "N", DALI_Recall_Min_Max};
    Write_Files(devices, Sample_Tables());
    const QByteArray first = Folder.Read("DALI_Access.xml");
    const QByteArray second = Folder.Read("DALI2_Access.xml");
    Show();
    EXPECT_EQ(Form->Device_Rows(), devices);
    EXPECT_FALSE(Form->ASG->IsChecked(1, 2));
    EXPECT_EQ(Form->ACG->GetCellEx(7, 2), "tog");
    EXPECT_EQ(Form->SelFunct[2], "2 - tog");
    // Deleting the files first means that any file found after OK must have been written by OK.
    DeleteFile(File_DALI_Access);
    DeleteFile(File_DALI2_Access);
    Form->Btn_OKClick(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty()) << "the disabled rule's channel 99 is not checked";
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Folder.Read("DALI_Access.xml"), first);
    EXPECT_EQ(Folder.Read("DALI2_Access.xml"), second);
}

// A single bad function row leads to exactly one error box and no files. Neither file is written,
// not even the device file, which was valid.
TEST_F(DALIAccessTest, AValidationFaultShowsOneBoxAndWritesNothing)
{
    Show();
    Function_Row(1, {"Toggle", "When Equal to Value", "Occupied"});
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text,
              "Function - Error Row 1!! Condition for this Event / Value must be \"AND Logic with Value\"");
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_NE(Form->ModalResult(), mrOk);
    EXPECT_FALSE(FileExists(File_DALI_Access));
    EXPECT_FALSE(FileExists(File_DALI2_Access));
}

// OK refused by a check, clicked in the form's modal loop: once the error
// box is answered the tab of the faulty table is in front and its grid has
// the focus on the cell the message is about.
TEST_F(DALIAccessTest, AFailedOKPutsTheFocusOnTheFaultyCell)
{
    // Each case starts from a valid set of rows and Spoil then breaks one cell. Row and Col give
    // the cell that should get the focus; Col is a real column index, not a display index.
    const struct {
        const char* Name;
        std::function<void(DALIAccessTest&)> Spoil;
        bool Functions;
        int Row, Col;
    } cases[] = {
        {"condition of function 2",
         [](DALIAccessTest& t) { t.Function_Row(2, {"Toggle", "When Equal to Value", "Occupied"}); }, true, 2, 2},
        {"event of function 1", [](DALIAccessTest& t) { t.Function_Row(1, {"Toggle", "No Condition", "abc"}); },
         true, 1, 3},
        {"channel of rule 2", [](DALIAccessTest& t) { t.Form->ASG->SetCellEx(4, 2, "99"); }, false, 2, 4},
        {"position of rule 1", [](DALIAccessTest& t) { t.Form->ASG->SetCellEx(10, 1, "2000"); }, false, 1, 10},
    };
    Form->Hide();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case runs its own modal loop, so the box list is cleared to keep the count of one
        // per case.
        Seams.Boxes.clear();
        Seams.AnswerModal(
            [&](TCustomForm&) {
                // Starting on the device tab lets the test show that a refused OK switches to the
                // tab of the faulty table.
                Tab(Form->TS_Select_Device);
                // Baseline: function 1 and rules 1 and 2 are enabled with valid values, so only
                // the spoiled cell can fail.
                Function_Row(1, {"Toggle", "No Condition", "12"});
                for (int r : {1, 2}) {
                    Form->ASG->SetCheckBoxState(AS_Enable, r, true);
                    Rule_Row(r, {"Device", "Led Lamp", "3", "0", "255", "1000", "5000", "0 - None", "12", "", ""});
                }
                c.Spoil(*this);
                // A simulated click, rather than a direct call to the handler, so the box, the
                // modal result and the focus all follow the real input path.
                Simulate::Click(Form->Btn_OK, {5, 5});
                ASSERT_EQ(Seams.Boxes.size(), 1u);
                EXPECT_EQ(Form->ModalResult(), mrNone);
                TZvStringGrid* grid = c.Functions ? static_cast<TZvStringGrid*>(Form->ACG) : Form->ASG;
                EXPECT_EQ(Form->PC_DALI->ActivePage(), c.Functions ? Form->TS_Functions : Form->TS_Set_Access);
                EXPECT_EQ(Form->ActiveControl(), grid);
                EXPECT_EQ(grid->Row(), c.Row);
                // Col() is a display index, so it is mapped to the real column index before
                // comparison with the expected column.
                EXPECT_EQ(grid->RealColIndex(grid->Col()), c.Col);
            },
            mrCancel);
        EXPECT_EQ(Form->ShowModal(), mrCancel);
        EXPECT_FALSE(FileExists(File_DALI2_Access));
    }
}

TEST_F(DALIAccessTest, TypedValuesFollowTheRegionalDecimalSeparator)
{
    for (const char* sep : {",", "."}) {
        SCOPED_TRACE(sep);
        TFormatSettings s = FormatSettings();
        const TFormatSettings old = s;
        s.DecimalSeparator = QChar::fromLatin1(sep[0]);
        // The thousand separator is set to the other character so that it never equals the decimal
        // separator.
        s.ThousandSeparator = sep[0] == ',' ? u'.' : u',';
        s.ProfileDecimal = QString::fromLatin1(sep);
        SetFormatSettings(s);
        Seams.Boxes.clear();
        Show();
        // "12,5" and "12.5" are both accepted under either separator setting, since Controllo_dati
        // passes with both rows present.
        Function_Row(1, {"Set Out", "No Condition", "12,5"});
        Function_Row(2, {"Set Out", "No Condition", "12.5"});
        EXPECT_TRUE(Form->Controllo_dati());
        // Row 2 now holds text that is not a number. Exactly one box appears, and it names the row
        // and the float rule.
        Function_Row(2, {"Set Out", "No Condition", "abc"});
        EXPECT_FALSE(Form->Controllo_dati());
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Text, "Functions - Error Row 2!! Value must be a valid float value");
        SetFormatSettings(old);
    }
}

// Function row 2 is empty between rows 1 and 3. No leaves the form open and writes nothing. Yes
// saves, and only one function is kept, because row 3 below the gap is dropped.
TEST_F(DALIAccessTest, RowsBelowAnEmptyKeyAreDroppedOnlyWhenTheUserAgrees)
{
    Show();
    Function_Row(1, {"Toggle", "No Condition", "1"});
    Function_Row(3, {"Toggle", "No Condition", "2"});
    Seams.AnswerBox(IDNO);
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Question);
    EXPECT_NE(Form->ModalResult(), mrOk) << "No keeps the form open";
    EXPECT_FALSE(FileExists(File_DALI2_Access));

    Seams.AnswerBox(IDYES);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    TXMLDocument doc;
    doc.LoadFromFile(File_DALI2_Access);
    const TDALI2Tables saved = Load_DALI2_Access(doc);
    EXPECT_EQ(saved.Functions.size(), 1u);
    // The reset state ticks rule rows, but a ticked row with no text is not saved.
    EXPECT_TRUE(saved.Rules.empty()) << "a ticked but empty rule row is no text";
}

// Only a pick from the list in column 3 sets column 2. Index -1 (typed text) and other columns
// leave it alone, and index 0 with the value "12,5" keeps the condition that was there.
TEST_F(DALIAccessTest, OnlyAPickFromTheEventListSetsTheCondition)
{
    Show();
    Form->ACG->SetCellEx(2, 1, "No Condition");
    Form->ACGComboChange(Form->ACG, 3, 1, -1, "Vacant");
    EXPECT_EQ(Form->ACG->GetCellEx(2, 1), "No Condition") << "typing does not trigger";
    Form->ACGComboChange(Form->ACG, 2, 1, 3, "Vacant");
    EXPECT_EQ(Form->ACG->GetCellEx(2, 1), "No Condition") << "other columns do not trigger";
    Form->ACGComboChange(Form->ACG, 3, 1, 10, "Vacant");
    EXPECT_EQ(Form->ACG->GetCellEx(2, 1), "NAND Logic with Value");
    Form->ACGComboChange(Form->ACG, 3, 1, 2, "Short Press");
    EXPECT_EQ(Form->ACG->GetCellEx(2, 1), "When Equal to Value");
    Form->ACGComboChange(Form->ACG, 3, 1, 0, "12,5");
    EXPECT_EQ(Form->ACG->GetCellEx(2, 1), "When Equal to Value");
}

TEST_F(DALIAccessTest, TheTypeListFollowsDevSenAndOtherColumnsKeepTheirEditor)
{
    Show();
    struct Case {
        int Col;
        const char* DevSen;
        int Items; // -1: editor unchanged
    };
    // Column 2's list has 2 entries. Column 3's list depends on column 2: "Sensor" gives the 7
    // SenType entries and "Device" gives the 10 DevType entries. Lowercase "device" gives an empty
    // list, so the match is case-sensitive. Column 9 offers the 251 function entries and column 4
    // keeps the normal editor.
    const Case cases[] = {{2, "", 2}, {3, "Sensor", 7}, {3, "Device", 10}, {3, "device", 0},
                          {9, "", 251}, {11, "", 2}, {4, "Device", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Col);
        Form->ASG->SetCellEx(2, 1, c.DevSen);
        TEditorType editor = TEditorType::edNormal;
        Form->ASGGetEditorType(Form->ASG, c.Col, 1, editor);
        if (c.Items < 0) {
            EXPECT_EQ(editor, TEditorType::edNormal);
            continue;
        }
        EXPECT_EQ(editor, TEditorType::edComboList);
        EXPECT_EQ(Form->ASG->ComboEditor()->Items()->Count(), c.Items);
    }
}

TEST_F(DALIAccessTest, TabsArrangeTheButtonsAndAreKeptBetweenShowings)
{
    Show();
    EXPECT_TRUE(Form->Btn_SelectAll->Visible());
    EXPECT_FALSE(Form->Btn_DelRow->Visible());
    // Function row 4 gets a mnemonic before the tab change, so the rebuilt list can be checked for
    // "4 - dim".
    Form->ACG->SetCellEx(7, 4, "dim");
    Tab(Form->TS_Functions);
    EXPECT_FALSE(Form->Btn_SelectAll->Visible());
    EXPECT_FALSE(Form->Btn_DALI_Maps->Visible());
    EXPECT_TRUE(Form->Btn_PasteRow->Visible());
    EXPECT_EQ(Form->Btn_PasteRow->Left(), 606);
    EXPECT_EQ(Form->SelFunct[4], "4 - dim") << "a tab change rebuilds the function list";
    // A second Show keeps the Functions tab and its buttons instead of going back to the device
    // tab.
    Show();
    EXPECT_EQ(Form->PC_DALI->ActivePage(), Form->TS_Functions);
    EXPECT_TRUE(Form->Btn_DelRow->Visible());
}

TEST_F(DALIAccessTest, RowButtonsActOnTheActiveTabsGridWithTheirOwnCopyFlags)
{
    Show();
    Tab(Form->TS_Set_Access);
    Rule_Row(1, {"Device", "Dimmer"});
    Form->ASG->SetCheckBoxState(1, 1, false);
    Form->ASG->SetRow(1);
    // Copy Row on the Set Access tab sets that grid's copy flag only.
    Form->Btn_CopyRowClick(nullptr);
    EXPECT_TRUE(Form->Do_Copy());
    Tab(Form->TS_Functions);
    Form->ACG->SetRow(1);
    Form->Btn_PasteRowClick(nullptr);
    // Paste on the Functions tab finds no copy from that grid and shows message 902 instead of
    // pasting.
    ASSERT_EQ(Seams.Boxes.size(), 1u) << "the Functions grid has no copy of its own";
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(902));

    Tab(Form->TS_Set_Access);
    Form->ASG->SetRow(3);
    Form->Btn_PasteRowClick(nullptr);
    // The paste into row 3 brings along the unticked Enable state together with the texts.
    EXPECT_FALSE(Form->ASG->IsChecked(1, 3));
    EXPECT_EQ(Form->ASG->GetCellEx(3, 3), "Dimmer");

    Seams.AnswerBox(IDYES);
    Form->ASG->SetRow(1);
    // Deleting row 1 after Yes moves the later rows up: row 3's "Dimmer" ends up in row 2, and row
    // 256 is freed.
    Form->Btn_DelRowClick(nullptr);
    EXPECT_EQ(Seams.Boxes.back().Text, "Are you sure to delete the Row number 1");
    EXPECT_TRUE(Form->ASG->IsChecked(1, 256)) << "the freed row is ticked";
    for (int c = 1; c < 13; ++c)
        EXPECT_FALSE(Form->ASG->GetCellProperties(c, 256)->ReadOnly()) << "the freed row stays writable, column " << c;
    EXPECT_EQ(Form->ASG->GetCellEx(3, 2), "Dimmer");
}

// A click on a row's number in the shown window, with the cursor in another
// row: the clicked row is highlighted and becomes the current one, so that
// Delete asks about it and Copy takes it, in both tables.
TEST_F(DALIAccessTest, TheRowButtonsActOnTheRowWhoseNumberWasClicked)
{
    In_Both_Grids_Shown([&](TZvStringGrid* grid, bool functions) {
        // Column 7 of the Functions grid and column 12 of the Set Access grid both hold the
        // mnemonic.
        const int col = functions ? 7 : 12;  // Mnemonic in both
        for (int r = 1; r <= 3; ++r) grid->SetCellEx(col, r, QStringLiteral("row %1").arg(r));
        grid->SetFocus();
        // The cursor is put in row 3 first, so a click on row 1's number has to move it there.
        grid->FocusCell(grid->DisplColIndex(col), 3);
        ASSERT_EQ(grid->Row(), 3);
        const TRect number = grid->CellRect(0, 1);
        Simulate::Click(grid, {number.Left + 5, (number.Top + number.Bottom) / 2});
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Selection().Top, 1);
        EXPECT_EQ(grid->Selection().Bottom, 1);
        // The selection starts at the first non-fixed column, which means the whole row is
        // highlighted and not just one cell.
        EXPECT_EQ(grid->Selection().Left, grid->FixedCols()) << "the whole row is highlighted";

        Seams.Boxes.clear();
        Seams.AnswerBox(IDNO);
        Simulate::Click(Form->Btn_DelRow, {5, 5});
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Text, "Are you sure to delete the Row number 1");
        Simulate::Click(Form->Btn_CopyRow, {5, 5});
        // Row_Copy is the shared copy buffer. It must hold the clicked row's text and not the text
        // of the row where the cursor was.
        EXPECT_TRUE(Row_Copy.IndexOf(QStringLiteral("row 1")) >= 0) << Row_Copy.Text().toStdString();
        EXPECT_LT(Row_Copy.IndexOf(QStringLiteral("row 3")), 0);
    });
}

// Copy and Paste Row pressed with a pick list's editor still open: the pick
// goes into its own row first, so Copy takes the picked text and Paste, on a
// row the pick made used, asks before it writes over it.
TEST_F(DALIAccessTest, CopyAndPasteRowTakeTheOpenPickListsValueFirst)
{
    In_Both_Grids_Shown([&](TZvStringGrid* grid, bool functions) {
        const int col = functions ? 1 : 2;   // Function, Dev/Sen: pick lists
        const String first = functions ? DALI_Function_Names[0] : DALI_Dev_Sen_List[0];
        const String second = functions ? DALI_Function_Names[1] : DALI_Dev_Sen_List[1];
        const auto pick = [&](int row) {
            grid->SetFocus();
            grid->FocusCell(grid->DisplColIndex(col), row);
            // F2 opens the pick list on the cell, and Down then selects the next entry, turning
            // first into second.
            Simulate::Key(grid, Qt::Key_F2);
            ASSERT_TRUE(grid->EditActive()) << "the pick list is open";
            Simulate::Key(grid->ComboEditor(), Qt::Key_Down);
        };
        grid->SetCellEx(col, 1, first);
        pick(1);
        // An ASSERT inside pick returns only from pick, so the fatal failure is checked here.
        if (HasFatalFailure()) return;
        Form->Btn_CopyRowClick(nullptr);
        EXPECT_EQ(grid->GetCellEx(col, 1), second) << "the pick went into its own row";
        EXPECT_GE(Row_Copy.IndexOf(second), 0) << Row_Copy.Text().toStdString();
        EXPECT_LT(Row_Copy.IndexOf(first), 0);

        // Row 3 is emptied so that only the pending pick makes it a used row.
        grid->SetCellEx(col, 3, "");   // only the pick makes the row used
        pick(3);
        if (HasFatalFailure()) return;
        // Row 1 is set back to first, so that a paste giving second can only have come from the
        // copy buffer.
        grid->SetCellEx(col, 1, first);   // the copy, not the grid, is what Paste gives
        Seams.Boxes.clear();
        Seams.AnswerBox(IDNO);
        Form->Btn_PasteRowClick(nullptr);
        ASSERT_EQ(Seams.Boxes.size(), 1u) << "the picked row is used: Paste asks first";
        // Message 900 asks before overwriting a used row. No leaves the pick in place and closes
        // the editor.
        EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(900));
        EXPECT_EQ(grid->GetCellEx(col, 3), second) << "No keeps the pick";
        EXPECT_FALSE(grid->EditActive());
    });
}

TEST_F(DALIAccessTest, HeaderMenusAndSelectButtonsSetAWholeColumn)
{
    Show();
    Form->Btn_SelectAllClick(nullptr);
    // The min-max menu's item 1 sets every device row to "N", which also overrides the "Y" typed
    // in row 7.
    TMenuItem* clear = Form->PM_MinMax_Value->Items()->Items(1);
    Form->Btn_ClearAllClick(nullptr);
    Form->Btn_SelectAllClick(nullptr);
    Form->ACG_DALI_Device->SetCellEx(4, 7, "Y");
    clear->OnClick(clear);
    // Item 2 of the recall menu sets every device's recall level to the old value.
    TMenuItem* old = Form->PM_Recall_Level->Items()->Items(2);
    old->OnClick(old);
    for (const TDALIDevice& d : Form->Device_Rows()) EXPECT_EQ(d, (TDALIDevice{"Y", "N", DALI_Recall_Old_Value}));
    EXPECT_EQ(Form->ACG_DALI_GroupBroad->GetCellEx(3, 1), "") << "the group grid has its own menus";
    // The group grid has its own recall menu. Its item 1 sets the min-max value down to row 17 and
    // leaves the device rows alone.
    TMenuItem* groupRecall = Form->PM_Recall_GB->Items()->Items(1);
    groupRecall->OnClick(groupRecall);
    EXPECT_EQ(Form->ACG_DALI_GroupBroad->GetCellEx(3, 17), DALI_Recall_Min_Max);
    EXPECT_EQ(Form->Device_Rows()[0].Recall_Level, DALI_Recall_Old_Value);
}

TEST_F(DALIAccessTest, ALanguageChangeRenamesHeadersAndKeepsTheRowButtons)
{
    // Language entries 2557 and 762 are replaced, and Set_Lang applies them to the tab caption and
    // the column header. The row buttons keep their English text.
    Lang_Strings.SetStrings(2557, "Funktionen");
    Lang_Strings.SetStrings(762, "Min-Max");
    Form->Set_Lang();
    EXPECT_EQ(Form->TS_Functions->Caption(), "Funktionen");
    EXPECT_EQ(Form->ACG_DALI_Device->Columns()->Items(4)->Header(), "Min-Max");
    EXPECT_EQ(Form->Btn_InsRow->Caption(), "Insert Row");
}

TEST_F(DALIAccessTest, ScreenshotsOfTheDeviceAndRuleTabs)
{
    Show();
    Form->Show();
    Form->ACG_DALI_Device->SetCellEx(1, 1, "Y");
    const QImage devices = Form->PaintToImage();
    ASSERT_FALSE(devices.isNull());
    EXPECT_TRUE(devices.save(ScreenshotFolder() + QStringLiteral("/dali-access-devices.png")));
    // The pixel at (3, 3) lies on the window's background.
    EXPECT_EQ(devices.pixelColor(3, 3), ToQColor(TColor(0xEDF7F8))) << "the window's background";

    Tab(Form->TS_Set_Access);
    Rule_Row(1, {"Device", "Led Lamp", "3", "0", "255"});
    const QImage rules = Form->PaintToImage();
    EXPECT_TRUE(rules.save(ScreenshotFolder() + QStringLiteral("/dali-access-rules.png")));
    const TRect cell = Form->ASG->CellRect(4, 5);
    const TPoint origin = Form->ASG->ClientToScreen(TPoint{0, 0});
    const TPoint formOrigin = Form->ClientToScreen(TPoint{0, 0});
    // The grid's client origin is converted into the form image's coordinates using the two screen
    // origins. The point sits 4 px inside the bottom-right corner of cell (4, 5), an empty row, so
    // it shows the Ch. Number column's colour.
    const int x = origin.X - formOrigin.X + cell.Right - 4, y = origin.Y - formOrigin.Y + cell.Bottom - 4;
    EXPECT_EQ(rules.pixelColor(x, y), ToQColor(TColor(0xFEFAE0))) << "the Ch. Number colour";
    Form->Hide();
}

} // namespace

namespace {

TEST_F(DALIAccessTest, TheByteMapExportWritesEightBytesPerEnabledAddress)
{
    Show();
    Form->ACG_DALI_Device->SetCellEx(1, 1, "Y");
    Form->ACG_DALI_Device->SetCellEx(1, 3, "Y");
    // A cancelled dialog writes nothing. The dialog opens in the project folder with the CSV
    // filter.
    Seams.CancelFileDialog();
    Form->Btn_DALI_MapsClick(nullptr);
    ASSERT_EQ(Seams.FileDialogs.size(), 1u);
    EXPECT_EQ(Seams.FileDialogs[0].InitialDir, Project_Path);
    EXPECT_EQ(Seams.FileDialogs[0].Filter, "Comma-separated value (CSV file)|*.csv");
    EXPECT_FALSE(FileExists(Folder.File("map.csv")));

    // A name given without an extension gets ".csv" added.
    Seams.AnswerFileDialog(Folder.File("map"));
    Form->Btn_DALI_MapsClick(nullptr);
    const QList<QByteArray> lines = Folder.Read("map.csv").split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(String::fromLocal8Bit(lines[0]).trimmed(), Lang_Text(756));
    // Only addresses 1 and 3 are enabled. Their bytes are numbered in a single run over the
    // enabled addresses: 0 to 7 for address 1 and 8 to 15 for address 3.
    EXPECT_EQ(lines[1].trimmed(), "1; 0; 1; 2; 3; 4; 5; 6, 7;");
    EXPECT_EQ(lines[2].trimmed(), "3; 8; 9; 10; 11; 12; 13; 14, 15;");

    // An existing file is replaced only on Yes; a ".CSV" name keeps its extension.
    const QByteArray before = Folder.Read("map.csv");
    // With address 1 disabled, an answer of No to the overwrite question (message 755) leaves the
    // existing file's bytes as they were.
    Form->ACG_DALI_Device->SetCellEx(1, 1, "N");
    Seams.AnswerFileDialog(Folder.File("map.csv"));
    Seams.AnswerBox(IDNO);
    Form->Btn_DALI_MapsClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes.back().Text, Lang_Text(755));
    EXPECT_EQ(Folder.Read("map.csv"), before);
    // An uppercase ".CSV" counts as the extension, so ".csv" is not added a second time.
    Seams.AnswerFileDialog(Folder.File("MAP.CSV"));
    Form->Btn_DALI_MapsClick(nullptr);
    EXPECT_TRUE(FileExists(Folder.File("MAP.CSV")));
    EXPECT_FALSE(FileExists(Folder.File("MAP.CSV.csv")));
    Seams.AnswerFileDialog(Folder.File("map.csv"));
    Seams.AnswerBox(IDYES);
    // After Yes the file is replaced, and address 3, now the only enabled address, gets bytes 0 to
    // 7.
    Form->Btn_DALI_MapsClick(nullptr);
    EXPECT_TRUE(Folder.Read("map.csv").contains("3; 0; 1; 2; 3; 4; 5; 6, 7;"));
}

} // namespace

// The life cycle and row operations every table editor shares, on a small
// form with one column grid (a hidden column and a check-box column among
// its columns) and one check grid.

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "grid/ZvColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "platform/Xml.h"
#include "tables/common/UGridRows.h"
#include "tables/common/UTableForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace {

// Column grid: 0 number, 1 Enable (check box), 2 Key, 3 Hidden, 4 Note.
// Check grid: 0 number, 1 box, 2 text, 3 box.
const TTableLayout Main_Layout{"Main", 2,
                               {{.Width = 40},
                                {.Editor = TEditorType::edDataCheckBox, .Attr = "Enable", .Load_Default = "Y"},
                                {.Attr = "Key"},
                                {.Hidden = true, .Attr = "Hidden", .Load_Default = "H"},
                                {.Attr = "Note"}}};
// The check grid's layout puts two check-box columns around one text column, and its table is
// added with the third Add_Table argument set to true.
const TTableLayout Check_Layout{"Checks", 2,
                                {{.Width = 40},
                                 {.Editor = TEditorType::edDataCheckBox, .Attr = "On"},
                                 {.Attr = "Text"},
                                 {.Editor = TEditorType::edDataCheckBox, .Attr = "Off"}}};

// A minimal table form whose overrides hand control to the tests: Valid decides validation, Active
// picks the table the row buttons act on, and File is the path that showing loads and OK writes.
class TSampleForm : public TTableForm {
public:
    explicit TSampleForm(TComponent* AOwner, const String& file) : TTableForm(AOwner), File(file)
    {
        // Add_Table is called in a fixed order, so Grid becomes table 0 and Checks becomes table
        // 1. Delete_Question and Active_Table use those indices, as in "del 0 2".
        Build_Table_Frame(600, 300);
        Grid = New_Table_Grid(this, 5, 7);
        Grid->SetAlign(TAlign::alClient);
        Add_Table(Grid, &Main_Layout);
        // The check grid has one fixed column for the row numbers and rows 1 to 4 for data. The
        // check-grid test treats row 4 as the last row, the one freed by a delete.
        Checks = new TZvStringGrid(this);
        Checks->SetColCount(4);
        Checks->SetRowCount(5);
        Checks->SetFixedCols(1);
        Add_Table(Checks, &Check_Layout, true);
        // Set_Lang indexes Table(0), so it must run after the Add_Table calls.
        Set_Lang();
    }
    // The hint test expects header column 2 to get h2 and the number column to get an empty hint.
    void Set_Lang() override { Table(0).Hint.Clear(), Table(0).Hint.Add("h1"), Table(0).Hint.Add("h2"); }
    // A false result stops OK before any question is asked or anything is written.
    bool Controllo_dati() override { return Valid; }
    // 0 makes the row buttons act on Grid, 1 makes them act on Checks.
    int Active_Table() const override { return Active; }
    String Delete_Question(int table, int row) const override { return QStringLiteral("del %1 %2").arg(table).arg(row); }
    String Project_File() const override { return File; }
    String Root_Name() const override { return QStringLiteral("Sample"); }

    // Writes columns 1 to 4 of one column-grid row and leaves the number column alone. The enable
    // default of Y matches the Enable column's load default.
    void Fill(int row, const String& key, const String& hidden, const String& note, const String& enable = "Y")
    {
        Grid->SetCellEx(1, row, enable);
        Grid->SetCellEx(2, row, key);
        Grid->SetCellEx(3, row, hidden);
        Grid->SetCellEx(4, row, note);
    }
    // GetCellEx indexes real columns, so the list also holds the hidden column 3 even though
    // ColCount reports 4.
    QStringList Row(int row)
    {
        QStringList cells;
        for (int c = 0; c < 5; ++c) cells << Grid->GetCellEx(c, row);
        return cells;
    }

    String File;
    TZvColumnGrid* Grid = nullptr;
    TZvStringGrid* Checks = nullptr;
    bool Valid = true;
    int Active = 0;
};

// The fixture builds a fresh, already shown form for each test. Seams records every message box
// and supplies scripted answers, and Folder holds the form's file.
struct TableFormTest : ProgramStateFixture {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TSampleForm> Form;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        // The owner is nullptr, so the unique_ptr owns the form. Sample.xml does not exist at this
        // point, so the first showing has nothing to load.
        Form = std::make_unique<TSampleForm>(nullptr, Folder.File("Sample.xml"));
        Form->FormShow(nullptr);
    }
    void TearDown() override
    {
        // The form is destroyed before the program state it was built in is torn down.
        Form.reset();
        ProgramStateFixture::TearDown();
    }
    // Sets the column before the row. With Active at 0, the row buttons use this current row.
    void Current(int col, int row)
    {
        Form->Grid->SetCol(col);
        Form->Grid->SetRow(row);
    }
};

// Showing the form again resets row 2 after Fill: the number column is rewritten, Enable goes back
// to Y and Key, Hidden and Note are emptied. Hidden does not get its H load default here, because
// that default only fills attributes missing from a loaded file.
TEST_F(TableFormTest, ShowingResetsNumbersEnableAndEveryOtherCellHiddenOnesIncluded)
{
    Form->Fill(2, "k", "h", "n", "N");
    Form->FormShow(nullptr);
    EXPECT_EQ(Form->Row(2), (QStringList{"2", "Y", "", "", ""}));
    // The hidden column is left out of ColCount but kept by Real_Col_Count, so the expected counts
    // are 4 and 5.
    EXPECT_EQ(Form->Grid->ColCount(), 4);
    EXPECT_EQ(Real_Col_Count(Form->Grid), 5);
}

// Copy takes the four texts of columns 1 to 4 and skips the number column. Row 3 holds only its Y
// box, so it counts as unused and the paste asks nothing.
TEST_F(TableFormTest, CopyAndPasteCarryEveryRealColumnHiddenOnesIncluded)
{
    Form->Fill(1, "k1", "hidden1", "n1", "N");
    Current(1, 1);
    Form->Btn_CopyRowClick(nullptr);
    EXPECT_EQ(Row_Copy.Count(), 4);
    Current(1, 3);
    Form->Btn_PasteRowClick(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty()) << "a row holding only its check box is not used";
    EXPECT_EQ(Form->Row(3), (QStringList{"3", "N", "k1", "hidden1", "n1"}));
}

TEST_F(TableFormTest, PasteRefusalsAndTheOverwriteQuestion)
{
    struct Case {
        const char* Name;
        bool Copy;            // copy row 1 first
        int Extra_Entries;    // added to the clipboard after the copy
        const char* Target;   // key text of row 3 before the paste
        int Answer;           // scripted answer, 0: none expected
        const char* Box;      // expected box text slot or question
        bool Changed;
    };
    // Box holds a number passed to Lang_Text, or is empty when no box may appear. Answer is
    // scripted only for the cases that expect the overwrite question.
    const Case cases[] = {
        {"no copy in this showing", false, 0, "", 0, "902", false},
        {"clipboard of another shape", true, 1, "", 0, "901", false},
        {"used row, No", true, 0, "x", IDNO, "900", false},
        {"used row, Yes", true, 0, "x", IDYES, "900", true},
        {"blank text is no use", true, 0, "   ", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case shows the form again. This clears the rows and, as the first case expects,
        // forgets any copy made in an earlier showing.
        Form->FormShow(nullptr);
        Seams.Boxes.clear();
        Form->Fill(1, "k1", "h1", "n1");
        if (c.Copy) {
            Current(1, 1);
            Form->Btn_CopyRowClick(nullptr);
        } else {
            Copy_Row_Column_Grid(Form->Grid, 1); // filled elsewhere: does not count
        }
        // An extra entry makes the clipboard hold 5 texts where the column grid has 4 columns, so
        // the paste is refused.
        for (int i = 0; i < c.Extra_Entries; ++i) Row_Copy.Add("more");
        // An x in the Key makes row 3 used. Three spaces still count as unused in a column grid,
        // though the check-grid test shows blanks do count there.
        Form->Grid->SetCellEx(2, 3, c.Target);
        if (c.Answer) Seams.AnswerBox(c.Answer);
        Current(1, 3);
        Form->Btn_PasteRowClick(nullptr);
        if (*c.Box) {
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(String(c.Box).toInt()));
        } else {
            EXPECT_TRUE(Seams.Boxes.empty());
        }
        // Only a paste from row 1 can put h1 into the hidden cell of row 3, so that cell shows
        // whether the paste happened.
        EXPECT_EQ(Form->Grid->GetCellEx(3, 3), c.Changed ? "h1" : "");
    }
}

TEST_F(TableFormTest, DeleteMovesRowsUpAndInsertPushesThemDown)
{
    // Rows 1 to 6 get keys k1 to k6, with Enable Y on odd rows and N on even rows.
    for (int r = 1; r < 7; ++r) Form->Fill(r, QStringLiteral("k%1").arg(r), QStringLiteral("h%1").arg(r), "n", r % 2 ? "Y" : "N");
    Seams.AnswerBox(IDNO);
    Current(1, 2);
    Form->Btn_DelRowClick(nullptr);
    EXPECT_EQ(Seams.Boxes.at(0).Text, "del 0 2");
    EXPECT_EQ(Form->Grid->GetCellEx(2, 2), "k2") << "No changes nothing";
    Seams.AnswerBox(IDYES);
    Form->Btn_DelRowClick(nullptr);
    // Answering Yes deletes row 2, so rows 3 to 6 move up one. The freed row 6 gets an empty
    // Enable, not Y.
    EXPECT_EQ(Form->Row(2), (QStringList{"2", "Y", "k3", "h3", "n"}));
    EXPECT_EQ(Form->Row(5), (QStringList{"5", "N", "k6", "h6", "n"}));
    EXPECT_EQ(Form->Row(6), (QStringList{"6", "", "", "", ""}));

    Current(1, 1);
    // Inserting at row 1 pushes rows 1 to 5 down and gives the new row Enable Y. The empty row 6
    // left by the delete is pushed off the end, so k6 ends up back in row 6.
    Form->Btn_InsRowClick(nullptr);
    EXPECT_EQ(Form->Row(1), (QStringList{"1", "Y", "", "", ""}));
    EXPECT_EQ(Form->Row(2), (QStringList{"2", "Y", "k1", "h1", "n"}));
    EXPECT_EQ(Form->Row(6), (QStringList{"6", "N", "k6", "h6", "n"}));
}

TEST_F(TableFormTest, CheckGridRowsCarryBoxStatesAndTheFreedRowStaysWritable)
{
    Form->Active = 1;
    TZvStringGrid* g = Form->Checks;
    // Row 1 gets box 1 checked, the text "one" set read-only, and box 3 clear. Row 2 gets the text
    // "two" and box 3 checked.
    g->SetCheckBoxState(1, 1, true);
    g->SetCellEx(2, 1, "one");
    g->GetCellProperties(2, 1)->SetReadOnly(true);
    g->SetCellEx(2, 2, "two");
    g->SetCheckBoxState(3, 2, true);
    g->SetCol(1);
    g->SetRow(1);
    Form->Btn_CopyRowClick(nullptr);
    // Copying takes the 3 non-number columns. Row_Copy_Is_Check marks which entries are box
    // states.
    EXPECT_EQ(Row_Copy.Count(), 3);
    EXPECT_EQ(Row_Copy_Is_Check, (std::vector<bool>{true, false, true}));
    g->SetRow(3);
    g->SetCellEx(2, 3, "  ");
    Seams.AnswerBox(IDYES);
    Form->Btn_PasteRowClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u) << "blanks make a check-grid row used";
    EXPECT_TRUE(g->IsChecked(1, 3));
    EXPECT_EQ(g->GetCellEx(2, 3), "one");

    // Deleting row 1 moves row 2 up along with its read-only flag, which is not set. Row 4 is
    // freed with an empty text, a checked first box and every cell writable.
    g->SetRow(1);
    Seams.AnswerBox(IDYES);
    Form->Btn_DelRowClick(nullptr);
    EXPECT_EQ(g->GetCellEx(2, 1), "two");
    EXPECT_TRUE(g->IsChecked(3, 1));
    // Row 2 now holds the pasted "one". Clearing its box sets up the second delete, which moves it
    // up with the box clear.
    g->SetCheckBoxState(1, 2, false);
    EXPECT_FALSE(g->GetCellProperties(2, 1)->ReadOnly()) << "the flag moves with the row below";
    EXPECT_EQ(g->GetCellEx(2, 4), "");
    EXPECT_TRUE(g->IsChecked(1, 4)) << "the freed row's Enable box";
    for (int c = 1; c < 4; ++c) EXPECT_FALSE(g->GetCellProperties(c, 4)->ReadOnly());

    g->SetRow(1);
    Seams.AnswerBox(IDYES);
    Form->Btn_DelRowClick(nullptr);
    EXPECT_FALSE(g->IsChecked(1, 1)) << "the cleared box of row 2 moved up";
    EXPECT_EQ(g->GetCellEx(2, 1), "one");
    // Insert runs at the current row 1. It pushes "one" down to row 2 and leaves a blank row 1
    // whose first box is checked.
    Form->Btn_InsRowClick(nullptr);
    EXPECT_EQ(g->GetCellEx(2, 2), "one");
    EXPECT_FALSE(g->IsChecked(1, 2));
    EXPECT_EQ(g->GetCellEx(2, 1), "");
    EXPECT_TRUE(g->IsChecked(1, 1));
}

TEST_F(TableFormTest, CheckGridRefusesAColumnGridClipboard)
{
    Form->Active = 1;
    Form->Checks->SetRow(1);
    // The check grid's copy is overwritten by the column grid's copy, which leaves no check flags.
    Form->Btn_CopyRowClick(nullptr);
    Form->Active = 0;
    Current(1, 1);
    Form->Btn_CopyRowClick(nullptr);
    EXPECT_TRUE(Row_Copy_Is_Check.empty());
    Form->Active = 1;
    // Deleting one entry leaves 3, which matches the check grid's 3 data columns. The paste must
    // still be refused with the mismatch text because the check flags are missing.
    Row_Copy.Delete(3); // even when the number of texts fits
    Form->Checks->SetRow(1);
    Form->Btn_PasteRowClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Text, Lang_Text(Text_Copy_Mismatch));
}

TEST_F(TableFormTest, EnterJumpMovesTheSendersGridOnlyWhileTheOptionIsOn)
{
    struct Case {
        bool Option;
        int Col, Row;
        int To_Col, To_Row;
        bool Swallowed;
    };
    // Column 3 is the last of the four columns ColCount reports, so Enter wraps to column 1 of the
    // next row. From row 6 it wraps to row 1. With the option off, nothing moves and the key is
    // kept.
    const Case cases[] = {
        {true, 1, 1, 2, 1, true}, {true, 3, 2, 1, 3, true}, {true, 3, 6, 1, 1, true}, {false, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        Enable_Jump_Field_Tables = c.Option;
        Current(c.Col, c.Row);
        // Character 13 is a carriage return. A swallowed key comes back as QChar(0).
        QChar key(13);
        Form->Grid_KeyPress(Form->Grid, key);
        EXPECT_EQ(Form->Grid->Col(), c.To_Col);
        EXPECT_EQ(Form->Grid->Row(), c.To_Row);
        EXPECT_EQ(key == QChar(0), c.Swallowed);
    }
    Enable_Jump_Field_Tables = true;
    // An editor sitting on the grid moves its grid; a stranger moves nothing.
    auto* editor = new TEdit(Form.get());
    editor->SetParent(Form->Grid);
    Current(1, 1);
    QChar key(13);
    Grid_Enter_Jump(editor, key);
    EXPECT_EQ(Form->Grid->Col(), 2);
    auto* stranger = new TEdit(Form.get());
    stranger->SetParent(Form.get());
    key = QChar(13);
    Grid_Enter_Jump(stranger, key);
    EXPECT_EQ(Form->Grid->Col(), 2);
    EXPECT_EQ(key, QChar(13));
    key = QChar('a');
    Grid_Enter_Jump(Form->Grid, key);
    EXPECT_EQ(key, QChar('a'));
}

TEST_F(TableFormTest, HeaderDoubleClickFitsTheColumnOnlyWhileTheOptionIsOn)
{
    // The text is written through real index 4, while the widths and clicks use index 3. With the
    // hidden column skipped, both refer to the Note column.
    Form->Grid->SetCellEx(4, 1, QString(60, u'W'));
    const int before = Form->Grid->ColWidths(3);
    Double_Click_Auto_Size = true;
    // The second argument is the row: row 1 is a data cell and row 0 is the header.
    Form->Grid_DblClickCell(Form->Grid, 1, 3);
    EXPECT_EQ(Form->Grid->ColWidths(3), before) << "a data cell resizes nothing";
    Double_Click_Auto_Size = false;
    Form->Grid_DblClickCell(Form->Grid, 0, 3);
    EXPECT_EQ(Form->Grid->ColWidths(3), before);
    Double_Click_Auto_Size = true;
    Form->Grid_DblClickCell(Form->Grid, 0, 3);
    EXPECT_GT(Form->Grid->ColWidths(3), before);
}

TEST_F(TableFormTest, HeaderHintsComeFromTheHintListForRowZeroOnly)
{
    String hint = "x";
    // Grid_Hint always overwrites the hint, so leaving row 0, or clicking the number column, gives
    // an empty string instead of keeping x.
    Form->Grid_Hint(Form->Grid, 0, 2, hint);
    EXPECT_EQ(hint, "h2");
    Form->Grid_Hint(Form->Grid, 1, 2, hint);
    EXPECT_EQ(hint, "");
    Form->Grid_Hint(Form->Grid, 0, 0, hint);
    EXPECT_EQ(hint, "");
}

TEST_F(TableFormTest, LoadingFillsMissingAttributesAndSectionsAndWarnsOnceAboutExtraRows)
{
    // The file has 9 rows for the 6 data rows of the grid. Row 2 has only a Key, so Enable gets
    // its load default Y, Hidden gets H and Note gets nothing.
    QByteArray xml = "<Sample><Main>"
                     "<row Key=\"a\" Hidden=\"ha\" Note=\"na\" Enable=\"N\"/>"
                     "<row Key=\"b\"/>";
    for (int i = 0; i < 7; ++i) xml += "<row Key=\"more\"/>";
    xml += "</Main></Sample>";
    Folder.Write("Sample.xml", xml);
    Form->FormShow(nullptr);
    EXPECT_EQ(Form->Row(1), (QStringList{"1", "N", "a", "ha", "na"}));
    EXPECT_EQ(Form->Row(2), (QStringList{"2", "Y", "b", "H", ""}));
    EXPECT_EQ(Form->Row(6), (QStringList{"6", "Y", "more", "H", ""}));
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    // The 3 extra rows are reported once, as a warning naming the file. The load still goes on,
    // and ModalResult stays mrNone.
    EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_Extra_Rows), {"Sample.xml", 3}));
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Warning);
    EXPECT_EQ(Form->Checks->GetCellEx(2, 1), "") << "a missing section is an empty table";
    EXPECT_EQ(Form->ModalResult(), mrNone);
}

// Rows may use any element name, and their child elements are ignored. Comments and text between
// rows are skipped, and the character reference &#9; loads as a tab.
TEST_F(TableFormTest, OddButWellFormedFilesLoadWhatTheyHoldAndNothingElse)
{
    struct Case {
        const char* Name;
        const char* Xml;
        const char* Key1;  // key of row 1 after loading
        const char* Key2;
    } cases[] = {
        {"empty root", "<Sample/>", "", ""},
        {"section of another name", "<Sample><Other><row Key=\"x\"/></Other></Sample>", "", ""},
        {"comments and text between rows", "<Sample><Main><!--c-->text<row Key=\"a\"/><!--d--><row Key=\"b\"/></Main></Sample>", "a", "b"},
        {"rows of any name", "<Sample><Main><line Key=\"a\"><sub Key=\"no\"/></line></Main></Sample>", "a", ""},
        {"other characters", "<Sample><Main><row Key=\"\u00e8\u00e9 \u4e2d &#9;\"/></Main></Sample>", "\u00e8\u00e9 \u4e2d \t", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Seams.Boxes.clear();
        Folder.Write("Sample.xml", QByteArray(c.Xml));
        // Resetting the result keeps a cancel from one case out of the next.
        Form->SetModalResult(mrNone);
        Form->FormShow(nullptr);
        EXPECT_EQ(Form->Grid->GetCellEx(2, 1), QString::fromUtf8(c.Key1));
        EXPECT_EQ(Form->Grid->GetCellEx(2, 2), QString::fromUtf8(c.Key2));
        EXPECT_EQ(Form->ModalResult(), mrNone);
        EXPECT_TRUE(Seams.Boxes.empty());
    }
}

TEST_F(TableFormTest, ABrokenFileNamesItselfKeepsTheFormClosedAndStaysAsItWas)
{
    for (const QByteArray& broken : {QByteArray("<Sample><Main><row Key=\"a\"/><row Key="),
                                    QByteArray("<!-- no element -->"), QByteArray("\xff\xfe<"), QByteArray()}) {
        SCOPED_TRACE(broken.toStdString());
        Seams.Boxes.clear();
        Form->SetModalResult(mrNone);
        Folder.Write("Sample.xml", broken);
        // The typed row shows that the grid is still cleared when the load fails.
        Form->Fill(1, "typed", "", "");
        Form->FormShow(nullptr);
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_TRUE(Seams.Boxes[0].Text.contains(Folder.File("Sample.xml")));
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(Form->ModalResult(), mrCancel);
        EXPECT_EQ(Form->Grid->GetCellEx(2, 1), "");
        // The file is read back byte for byte to show a failed load never rewrites it.
        EXPECT_EQ(Folder.Read("Sample.xml"), broken);
    }
}

TEST_F(TableFormTest, SavingStopsAtTheFirstEmptyKeyAndAsksBeforeDroppingRowsBelow)
{
    // Row 3 is left without a key, so saving stops there, and row 4 is below the stop.
    Form->Fill(1, "a", "ha", "na");
    Form->Fill(2, "b", "", "", "N");
    Form->Fill(4, "lost", "", "");
    Seams.AnswerBox(IDNO);
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    // The question passes the row number 3. Answering No cancels the whole save: no file is
    // written and the form stays open.
    EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_Drop_Rows_Below), {3}));
    EXPECT_EQ(Form->ModalResult(), mrNone);
    EXPECT_FALSE(FileExists(Folder.File("Sample.xml")));

    Seams.AnswerBox(IDYES);
    Form->Btn_OKClick(nullptr);
    EXPECT_EQ(Form->ModalResult(), mrOk);
    // Rows are written with their attributes in column order. Empty cells are written as empty
    // strings, with no load default applied. The empty Checks section is still written, and a
    // comment line follows the root.
    EXPECT_EQ(Folder.Read("Sample.xml"),
              "<Sample>\n"
              "  <Main>\n"
              "    <row Enable=\"Y\" Key=\"a\" Hidden=\"ha\" Note=\"na\" />\n"
              "    <row Enable=\"N\" Key=\"b\" Hidden=\"\" Note=\"\" />\n"
              "  </Main>\n"
              "  <Checks />\n"
              "</Sample>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST_F(TableFormTest, AFailingValidationWritesNothingAndAsksNothing)
{
    // Rows 1 and 2 are empty and row 3 is filled, which would otherwise raise the drop question.
    // Failed validation stops before that question.
    Form->Valid = false;
    Form->Fill(3, "x", "", "");
    Form->Btn_OKClick(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->ModalResult(), mrNone);
    EXPECT_FALSE(FileExists(Folder.File("Sample.xml")));
}

} // namespace

namespace {

// The Key cell (2, Row) of a shown form opened in the text editor, "typed" in it.
void TypeIntoKey(TSampleForm& form, int row)
{
    // Shows the form and focuses the grid on Key. Pressing t opens the in-place editor holding t,
    // and typing "yped" then makes "typed".
    TZvColumnGrid* g = form.Grid;
    form.Show();
    g->SetFocus();
    g->SetCol(2);
    g->SetRow(row);
    Simulate::Key(g, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
    ASSERT_TRUE(g->InplaceEditor() && g->InplaceEditor()->Visible());
    Simulate::Type(g->InplaceEditor(), QStringLiteral("yped"));
}

} // namespace

// Insert and Delete Row run by a key or a program, with the focus still in
// the open editor: the edit ends on its own record first, which Insert then
// pushes down with its value and Delete takes away; a key afterwards puts
// the value into no other row.
TEST_F(TableFormTest, InsertAndDeleteRowEndAnOpenEditOnItsOwnRecordFirst)
{
    // Return and Escape are each pressed after a button that has already ended the edit, so
    // neither may write the value anywhere.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "then Enter" : "then Escape");
        // Shown first: the showing loads the form's file over the grid.
        Form->Show();
        for (int r = 1; r < 7; ++r) Form->Fill(r, QStringLiteral("k%1").arg(r), QStringLiteral("h%1").arg(r), "n");
        // The row above the last: the first row Insert copies down.
        TypeIntoKey(*Form, 5);
        // The open edit is stored into row 5 first. Insert then pushes that record to row 6, and
        // the old k6 falls off the end.
        Form->Btn_InsRowClick(nullptr);
        const auto after = [&] {
            // The key goes to the focused control, or to the grid when no known control has the
            // focus.
            TWinControl* focus = FindControl(QApplication::focusWidget());
            Simulate::Key(focus ? focus : Form->Grid, key, Qt::NoModifier,
                          key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        };
        after();
        EXPECT_EQ(Form->Row(5), (QStringList{"5", "Y", "", "", ""}));
        EXPECT_EQ(Form->Row(6), (QStringList{"6", "Y", "typed", "h5", "n"})) << "the value went down with its record";

        TypeIntoKey(*Form, 2);
        Seams.AnswerBox(IDYES);
        // Deleting row 2 takes away the record that held the edit. k3 moves up, and row 1 is
        // untouched.
        Form->Btn_DelRowClick(nullptr);
        after();
        EXPECT_EQ(Form->Row(2), (QStringList{"2", "Y", "k3", "h3", "n"})) << "the edited record went with its row";
        EXPECT_EQ(Form->Row(1), (QStringList{"1", "Y", "k1", "h1", "n"}));
        // Hiding lets the next iteration's Show run the showing again.
        Form->Hide();
    }
}

// Every row button ends the open edit of its table one way before it acts:
// the cell's check runs once; an accepted value goes into its own record
// first and the button acts on that record; a refused one is kept in the
// open editor for the user to mend, nothing is stored and the button does
// nothing.
TEST_F(TableFormTest, EveryRowButtonEndsTheOpenEditByItsCheckFirst)
{
    enum class TOpenEdit { None, Accepted, Refused };
    struct Button {
        const char* Name;
        std::function<void(TSampleForm&)> Press;
        bool Asks;   // a question comes before it acts on a used row
        // Whether the button acted on row 3, whose record's key is Key.
        std::function<bool(TSampleForm&, const String& Key)> Acted;
    };
    // Each Acted check looks at row 3 or at the clipboard. The key is "typed" when the edit was
    // accepted and k3 otherwise.
    const Button buttons[] = {
        {"Delete", [](TSampleForm& f) { f.Btn_DelRowClick(nullptr); }, true,
         [](TSampleForm& f, const String&) { return f.Grid->GetCellEx(2, 3) == "k4"; }},
        {"Insert", [](TSampleForm& f) { f.Btn_InsRowClick(nullptr); }, false,
         [](TSampleForm& f, const String& key) {
             return f.Grid->GetCellEx(2, 3).isEmpty() && f.Grid->GetCellEx(2, 4) == key;
         }},
        {"Copy", [](TSampleForm& f) { f.Btn_CopyRowClick(nullptr); }, false,
         [](TSampleForm&, const String& key) { return Row_Copy.IndexOf(key) >= 0; }},
        {"Paste", [](TSampleForm& f) { f.Btn_PasteRowClick(nullptr); }, true,
         [](TSampleForm& f, const String&) { return f.Grid->GetCellEx(2, 3) == "k1"; }},
    };
    const std::pair<TOpenEdit, const char*> edits[] = {
        {TOpenEdit::None, "no edit open"}, {TOpenEdit::Accepted, "edit accepted"}, {TOpenEdit::Refused, "edit refused"}};
    for (const Button& button : buttons) {
        for (const auto& [edit, editName] : edits) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(button.Name, editName).toStdString());
            Form->Show();
            // The showing's queued focus settles first, as it does before a user's first click.
            QApplication::processEvents();
            for (int r = 1; r < 7; ++r) Form->Fill(r, QStringLiteral("k%1").arg(r), QStringLiteral("h%1").arg(r), "n");
            // Paste has row 1 to give.
            Current(2, 1);
            Form->Btn_CopyRowClick(nullptr);
            // Emptying the clipboard means only the Copy button itself can make Acted true.
            if (std::string_view(button.Name) == "Copy") Row_Copy.Clear();
            int checks = 0;
            // The handler is installed after the fills and the copy, so only the end of the edit
            // is counted. With no edit open, it must not run at all.
            Form->Grid->OnCellValidate = [&](TObject*, int, int, String&, bool& valid) {
                ++checks;
                valid = edit != TOpenEdit::Refused;
            };
            if (edit != TOpenEdit::None) {
                TypeIntoKey(*Form, 3);
            } else {
                Current(2, 3);
            }
            Seams.Boxes.clear();
            // The answer is scripted only when a question must come. A refused edit must ask
            // nothing.
            if (button.Asks && edit != TOpenEdit::Refused) Seams.AnswerBox(IDYES);
            button.Press(*Form);

            const String key = edit == TOpenEdit::Accepted ? QStringLiteral("typed") : QStringLiteral("k3");
            EXPECT_EQ(checks, edit == TOpenEdit::None ? 0 : 1);
            TInplaceEdit* editor = Form->Grid->InplaceEditor();
            const bool open = editor && editor->Visible();
            if (edit == TOpenEdit::Refused) {
                EXPECT_FALSE(button.Acted(*Form, key)) << "the button waits for the mended value";
                EXPECT_TRUE(Seams.Boxes.empty()) << "no question is asked for a button that does nothing";
                ASSERT_TRUE(open) << "the refused value is kept for the user to mend";
                EXPECT_EQ(editor->Text(), "typed");
                EXPECT_EQ(Form->Row(3), (QStringList{"3", "Y", "k3", "h3", "n"})) << "nothing was stored";
                EXPECT_EQ(Form->Row(4), (QStringList{"4", "Y", "k4", "h4", "n"}));
                EXPECT_EQ(Form->Grid->Row(), 3);
            } else {
                EXPECT_TRUE(button.Acted(*Form, key));
                EXPECT_FALSE(open);
            }
            // The handler captures checks and edit by reference, and both die with this iteration,
            // so it is removed before the next one.
            Form->Grid->OnCellValidate = nullptr;
            Form->Hide();
        }
    }
}

// The life cycle every table form shares, run over every registered form:
// showing without a file, a broken file, more rows than the grid, rows below
// a gap, OK writing, Cancel writing nothing. A form registered later is
// checked here without a line of its own; its own tests cover only what is
// its own.
//
// The rows the suite types are disabled where a table has an "Enable"
// column, so no form's checks judge them; a table without one is left as a
// showing resets it. A form that offers a default table of its own when its
// file is missing has it cleared before the suite types.

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvGrid.h"
#include "grid/editors/ZvCellEditor.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Xml.h"
#include "tables/common/UTableForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"
#include "tests/core/ProgramStateFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <map>
#include <gtest/gtest.h>

// Test names and failures name the form.
void PrintTo(const TTableFormKind& kind, std::ostream* os)
{
    *os << kind.Name;
}

namespace {

struct TableFormContract : ProgramStateFixture, ::testing::WithParamInterface<TTableFormKind> {
    TTestSeams Seams;
    TempFolder Folder;
    std::unique_ptr<TTableForm> Form;

    void SetUp() override
    {
        ProgramStateFixture::SetUp();
        Project_Path = Folder.Path();
        Set_Files();
        // A configuration that names its BACnet type, as the communication settings leave it.
        Folder.Write(QStringLiteral("ParGen.xml"), "<ParGen><BACnet_Type>0</BACnet_Type></ParGen>");
        Form.reset(GetParam().Make(nullptr));
        Form->AfterConstruction();
    }
    void TearDown() override
    {
        Form.reset();
        ProgramStateFixture::TearDown();
    }

    std::vector<TTableGrid*> Tables()
    {
        std::vector<TTableGrid*> tables;
        for (int i = 0; i < Form->Table_Count(); ++i)
            if (Form->Table(i).Layout) tables.push_back(&Form->Table(i));
        return tables;
    }
    static const TTableColumn& Column(const TTableGrid& t, int col) { return t.Layout->Columns[std::size_t(col)]; }
    static bool Is_Box(const TTableGrid& t, int col) { return Column(t, col).Editor == TEditorType::edDataCheckBox; }
    // A row without the attribute lacks something the form cannot do without:
    // a table whose attributes are all required (the CANopen ones), or the column.
    static bool Is_Required(const TTableGrid& t, const TTableColumn& column)
    {
        return column.Attr && (t.Layout->Attrs_Required || column.Required);
    }
    static int Data_Rows(const TTableGrid& t) { return t.Grid->RowCount() - 1; }
    // The last saved text column that is not the key: where text below a gap is typed.
    static int Text_Col(const TTableGrid& t)
    {
        for (int c = int(t.Layout->Columns.size()) - 1; c > 0; --c)
            if (Column(t, c).Attr && !Is_Box(t, c) && c != t.Layout->Key_Col) return c;
        return 0;
    }

    // The cell a row's text goes into: the key, or the last text column of a table without one.
    static int Edit_Col(const TTableGrid& t) { return t.Layout->Key_Col == No_Key_Col ? Text_Col(t) : t.Layout->Key_Col; }
    // What a showing leaves in a cell: the row number, "Y" in "Enable", a
    // clear box in a check grid, the column's reset text, else nothing.
    static String Reset_Text(const TTableGrid& t, int col, int row)
    {
        if (col == 0) return IntToStr(row);
        if (col == 1 && t.Has_Enable) return QStringLiteral("Y");
        bool state = false;
        if (t.Check_Grid && t.Grid->GetCheckBoxState(col, row, state)) return QStringLiteral("N");
        return ::Reset_Text(t, col);
    }
    // Every data cell of every table as a showing without defaults leaves it.
    void Clear_Tables()
    {
        for (TTableGrid* t : Tables())
            for (int r = 1; r <= Data_Rows(*t); ++r)
                for (int c = 1; c < int(t->Layout->Columns.size()); ++c)
                    Set_Table_Cell_Text(*t, c, r, Reset_Text(*t, c, r));
    }
    // Every cell of a table, from `fromRow` down, as a showing leaves it.
    // Column 0 is each form's own to number (all rows, or the enabled ones).
    static ::testing::AssertionResult Reset_From(const TTableGrid& t, int fromRow)
    {
        for (int r = fromRow; r <= Data_Rows(t); ++r)
            for (int c = 1; c < int(t.Layout->Columns.size()); ++c)
                if (Table_Cell_Text(t, c, r) != Reset_Text(t, c, r))
                    return ::testing::AssertionFailure() << "cell " << c << "," << r << " holds \""
                                                         << Table_Cell_Text(t, c, r).toStdString() << "\"";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult All_Reset()
    {
        for (TTableGrid* t : Tables())
            if (auto result = Reset_From(*t, 1); !result) return result;
        return ::testing::AssertionSuccess();
    }

    // Rows 1 and 2 of every table with an "Enable" column, disabled, with a
    // text of their own in every saved column; the content row count per table.
    int Type_Disabled_Rows()
    {
        Clear_Tables();
        int rows = 0;
        for (TTableGrid* t : Tables()) {
            if (!t->Has_Enable) continue;
            rows = 2;
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c < int(t->Layout->Columns.size()); ++c)
                    Set_Table_Cell_Text(*t, c, r, Typed_Text(*t, c, r));
        }
        return rows;
    }
    static String Typed_Text(const TTableGrid& t, int col, int row)
    {
        if (col == 1) return QStringLiteral("N");
        if (Is_Box(t, col)) return QStringLiteral("Y");
        // A pick-list cell holds one of its entries, which a loader may insist on.
        const TTableColumn& column = Column(t, col);
        if (column.Editor == TEditorType::edComboList && !column.Items.empty()) return column.Items.back();
        return QStringLiteral("r%1 c%2 \u00e8").arg(row).arg(col);
    }
    // What the file gives back of a typed cell: a column saved as a fixed text gives that.
    static String Saved_Text(const TTableGrid& t, int col, int row)
    {
        if (const char* fixed = Column(t, col).Saved_As) return QString::fromLatin1(fixed);
        return Typed_Text(t, col, row);
    }
    // The rows Type_Disabled_Rows typed, and every other cell as a showing leaves it.
    ::testing::AssertionResult Typed_Rows_Shown()
    {
        for (TTableGrid* t : Tables()) {
            const int typed = t->Has_Enable ? 2 : 0;
            for (int r = 1; r <= typed; ++r)
                for (int c = 1; c < int(t->Layout->Columns.size()); ++c)
                    if (Table_Cell_Text(*t, c, r) != Saved_Text(*t, c, r))
                        return ::testing::AssertionFailure() << "cell " << c << "," << r << " holds \""
                                                             << Table_Cell_Text(*t, c, r).toStdString() << "\"";
            if (auto result = Reset_From(*t, typed + 1); !result) return result;
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<QByteArray> File_Bytes()
    {
        std::vector<QByteArray> bytes;
        for (const String& file : Form->Files()) {
            QFile f(file);
            bytes.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)"));
        }
        return bytes;
    }
    bool No_File_Written()
    {
        for (const String& file : Form->Files())
            if (FileExists(file)) return false;
        return true;
    }
    // Brings a table's page to the front, as a click on its tab does.
    static void Show_Page_Of(const TTableGrid& t)
    {
        auto* sheet = dynamic_cast<TTabSheet*>(t.Grid->Parent());
        if (!sheet || !sheet->PageControl() || sheet->PageControl()->ActivePage() == sheet) return;
        TPageControl* pages = sheet->PageControl();
        pages->SetActivePage(sheet);
        if (pages->OnChange) pages->OnChange(pages);
    }
    // The cells a row copy carries: the shown columns after the row number.
    static TRowTexts Shown_Row(const TTableGrid& t, int row)
    {
        TRowTexts cells;
        for (int c = 1; c < t.Grid->ColCount(); ++c) cells.push_back(Table_Cell_Text(t, c, row));
        return cells;
    }
    static void Click_Row_Number(TZvStringGrid* grid, int row)
    {
        const TRect number = grid->CellRect(0, row);
        Simulate::Click(grid, TPoint{(number.Left + number.Right) / 2, (number.Top + number.Bottom) / 2});
    }
    // Through the form's own modal loop: `work` runs on the shown form.
    TModalResult Show_Modal(std::function<void()> work)
    {
        Seams.AnswerModal([&](TCustomForm&) { work(); }, mrAbort);
        return Form->ShowModal();
    }
};

TEST(TableFormKinds, EveryRealFormIsRegistered)
{
    std::vector<std::string> names;
    for (const TTableFormKind& kind : Table_Form_Kinds()) names.push_back(kind.Name);
    for (const char* name : {"TFDALI_Access", "TFSNMPManagerAccess", "TFSNMP_Trap_Access", "TFDMXDefVal", "TFReceiveCAN",
                             "TFTransmitCAN", "TFSet_PDO_Access", "TFSet_SDO_Client_Access", "TFSet_SDO_Server_Access",
                             "TFBACnetAccess", "TFModbus_TCP_Master_Set_Access", "TFSetAccess", "TFKNXAccess"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST_P(TableFormContract, WithoutAFileEveryTableShowsItsResetStateAndNothingIsAsked)
{
    ASSERT_FALSE(Tables().empty());
    Type_Disabled_Rows();
    Form->FormShow(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->ModalResult(), mrNone);
    // A default table is the form's own to pin.
    if (!Form->Has_Default_Table()) {
        EXPECT_TRUE(All_Reset());
    }
    EXPECT_TRUE(No_File_Written());
}

TEST_P(TableFormContract, ABrokenFileNamesItselfKeepsTheWindowClosedAndStaysAsItWas)
{
    // The last is sound XML, one byte past the bound every configuration file keeps.
    const QByteArray empty_table = "<" + Form->Root_Name().toUtf8() + "/>";
    const QByteArray samples[] = {"<" + Form->Root_Name().toUtf8() + "><row", "", "<!-- only a comment -->",
                                  QByteArray("\xff\xfe<\x00", 4),
                                  empty_table + QByteArray(Configuration_File_Max_Bytes + 1 - empty_table.size(), ' ')};
    for (const String& file : Form->Files())
        for (const QByteArray& bytes : samples) {
            SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + " " + bytes.left(64).toStdString());
            for (const String& other : Form->Files()) DeleteFile(other);
            Seams.Boxes.clear();
            Form->SetModalResult(mrNone);
            Type_Disabled_Rows();
            Folder.Write(QFileInfo(file).fileName(), bytes);
            Form->FormShow(nullptr);
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_TRUE(Seams.Boxes[0].Text.contains(file)) << Seams.Boxes[0].Text.toStdString();
            EXPECT_EQ(Form->ModalResult(), mrCancel);
            EXPECT_TRUE(All_Reset()) << "nothing half-read, nothing typed before";
            EXPECT_EQ(Folder.Read(QFileInfo(file).fileName()), bytes);
            for (const String& other : Form->Files()) EXPECT_TRUE(other == file || !FileExists(other)) << other.toStdString();
        }
}

// A folder, a pipe, a link to an endless device or to itself in place of a
// file the form reads is no missing file: the showing names it once in an
// error box, the window does not open, and the entry is left as it was.
TEST_P(TableFormContract, AnEntryThatIsNoRegularFileIsNamedAndTheWindowStaysClosed)
{
    for (const String& file : Form->Files())
        for (TOddEntry kind : Odd_Entries) {
            SCOPED_TRACE(QFileInfo(file).fileName().toStdString() + " as " + Odd_Entry_Name(kind));
            for (const String& other : Form->Files()) QFile::remove(other);
            Seams.Boxes.clear();
            Form->SetModalResult(mrNone);
            Type_Disabled_Rows();
            Make_Odd_Entry(file, kind);
            Form->FormShow(nullptr);
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_EQ(Seams.Boxes[0].Text.count(file), 1) << Seams.Boxes[0].Text.toStdString();
            EXPECT_EQ(Form->ModalResult(), mrCancel);
            EXPECT_TRUE(All_Reset()) << "nothing half-read, nothing typed before";
            EXPECT_TRUE(Is_Odd_Entry(file, kind));
            QDir(file).removeRecursively();
            QFile::remove(file);
        }
}

// A file the form writes is one it reads back: OK writes a file exactly at
// the bound every configuration file keeps, and the next showing reads it;
// one more character in a cell would pass the bound, so OK refuses before
// writing with one error box naming the file and the bound, the window stays
// open and the old file stays, still read by the next showing.
TEST_P(TableFormContract, OKWritesAFileUpToTheBoundAndRefusesOnePastItBeforeWriting)
{
    Form->FormShow(nullptr);
    Type_Disabled_Rows();
    // A text cell of a typed, disabled row, or of row 1 of a table whose rows are all content.
    TTableGrid* t = nullptr;
    for (TTableGrid* candidate : Tables())
        if (!t && (candidate->Has_Enable || candidate->Layout->Key_Col == No_Key_Col) && Text_Col(*candidate) > 0)
            t = candidate;
    // Where every row is judged (the CANopen tables), the checks refuse a
    // filled row before its size is measured.
    if (!t) GTEST_SKIP() << "every table's rows are judged by its checks";
    const int col = Text_Col(*t);
    const auto sizes = [&] {
        std::map<String, qint64> bytes;
        for (const TSavedFile& file : Form->Saved_Files()) bytes[file.Path] = file.Bytes.size();
        return bytes;
    };
    Set_Table_Cell_Text(*t, col, 1, QStringLiteral("x"));
    const std::map<String, qint64> one = sizes();
    Set_Table_Cell_Text(*t, col, 1, QStringLiteral("xx"));
    String grown;
    for (const auto& [path, bytes] : sizes())
        if (bytes == one.at(path) + 1) grown = path;
    ASSERT_FALSE(grown.isEmpty()) << "no file grows with the cell";
    const qsizetype at_bound = qsizetype(Configuration_File_Max_Bytes - one.at(grown) + 1);

    Set_Table_Cell_Text(*t, col, 1, String(at_bound, u'x'));
    Seams.Boxes.clear();
    Form->Btn_OKClick(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty());
    ASSERT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(QFileInfo(grown).size(), Configuration_File_Max_Bytes);
    const std::vector<QByteArray> saved = File_Bytes();

    Form->SetModalResult(mrNone);
    Set_Table_Cell_Text(*t, col, 1, String(at_bound + 1, u'x'));
    Form->Btn_OKClick(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    EXPECT_EQ(Seams.Boxes[0].Text.count(grown), 1) << Seams.Boxes[0].Text.left(300).toStdString();
    EXPECT_TRUE(Seams.Boxes[0].Text.contains(IntToStr(int(Configuration_File_Max_Bytes))));
    EXPECT_EQ(Form->ModalResult(), mrNone);
    EXPECT_TRUE(File_Bytes() == saved) << "the old files stay";

    Seams.Boxes.clear();
    Form->FormShow(nullptr);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(Form->ModalResult(), mrNone);
    EXPECT_EQ(Table_Cell_Text(*t, col, 1), String(at_bound, u'x'));
}

TEST_P(TableFormContract, RowsBeyondTheGridAreWarnedAboutOnceAndTheRestIsLoaded)
{
    constexpr int extra = 2;
    TXMLDocument doc;
    doc.SetActive(true);
    TXMLNode root = doc.CreateRoot(Form->Root_Name());
    int expected = 0;
    for (TTableGrid* t : Tables()) {
        TXMLNode parent = t->Layout->Section ? root.AddChild(QString::fromLatin1(t->Layout->Section)) : root;
        const String key = QString::fromLatin1(Column(*t, Edit_Col(*t)).Attr);
        for (int i = 1; i <= Data_Rows(*t) + extra; ++i) {
            // Complete rows: only the rows beyond the grid are to be warned about.
            TXMLNode row = parent.AddChild(QStringLiteral("row"));
            for (const TTableColumn& column : t->Layout->Columns)
                if (column.Attr) row.SetAttribute(QString::fromLatin1(column.Attr), QStringLiteral("v"));
            row.SetAttribute(key, QStringLiteral("k%1").arg(i));
        }
        expected += extra;
    }
    doc.SaveToFile(Form->Project_File());
    Form->FormShow(nullptr);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Warning);
    EXPECT_EQ(Seams.Boxes[0].Text,
              Format(Lang_Text(Text_Extra_Rows), {QFileInfo(Form->Project_File()).fileName(), expected}));
    EXPECT_EQ(Form->ModalResult(), mrNone);
    for (TTableGrid* t : Tables()) {
        const int last = Data_Rows(*t);
        EXPECT_EQ(Table_Cell_Text(*t, Edit_Col(*t), last), QStringLiteral("k%1").arg(last));
    }
}

TEST_P(TableFormContract, RowsBelowAGapAreDroppedOnlyWhenTheUserAgrees)
{
    for (TTableGrid* t : Tables()) {
        SCOPED_TRACE(t->Layout->Section ? t->Layout->Section : "rows under the root");
        // Every row of a table without a key is content: it has no gap.
        if (t->Layout->Key_Col == No_Key_Col) continue;
        for (const String& file : Form->Files()) DeleteFile(file);
        Form->FormShow(nullptr);
        Form->SetModalResult(mrNone);
        Seams.Boxes.clear();
        const int typed = Type_Disabled_Rows();
        const int stop = t->Has_Enable ? typed + 1 : 1;
        ASSERT_GT(Text_Col(*t), 0);
        t->Grid->SetCellEx(Text_Col(*t), stop + 1, QStringLiteral("below the gap"));

        Seams.AnswerBox(IDNO);
        Form->Btn_OKClick(nullptr);
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Question);
        EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_Drop_Rows_Below), {stop}));
        EXPECT_EQ(Form->ModalResult(), mrNone) << "No keeps the window open";
        EXPECT_TRUE(No_File_Written());

        Seams.AnswerBox(IDYES);
        Form->Btn_OKClick(nullptr);
        EXPECT_EQ(Form->ModalResult(), mrOk);
        for (const QByteArray& bytes : File_Bytes()) EXPECT_FALSE(bytes.contains("below the gap"));
        Form->FormShow(nullptr);
        EXPECT_TRUE(Typed_Rows_Shown());
    }
}

// Every showing opens with the grid of the table in front focused, so that
// Down moves its row at once; also after a showing that closed with the
// focus on a row button, from where an Enter would have asked to delete a row.
TEST_P(TableFormContract, EveryShowingOpensWithTheGridInFrontFocused)
{
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        TZvStringGrid* grid = nullptr;
        bool shown = false, focused = false;
        int before = -1, after = -1;
        Show_Modal([&] {
            grid = dynamic_cast<TZvStringGrid*>(Form->ActiveControl());
            if (!grid) return;
            shown = grid->Showing();
            focused = grid->Focused();
            before = grid->Row();
            Simulate::Key(grid, Qt::Key_Down);
            after = grid->Row();
            TZvPushButton* button = Form->Btn_DelRow->Visible() ? Form->Btn_DelRow : Form->Btn_OK;
            button->SetFocus();
            EXPECT_EQ(Form->ActiveControl(), button);
        });
        ASSERT_TRUE(grid) << "the focus is on no grid";
        EXPECT_TRUE(shown);
        EXPECT_TRUE(focused);
        EXPECT_EQ(after, before + 1);
    }
}

// With "Jump into next field in the tables by pressing the Enter Key" on,
// one Enter after an edit stores what the editor shows and moves to the next
// cell (the first of the next row after the last column), the keyboard
// staying in the grid; with it off, or in a form that does not offer the
// jump, the same Enter stores and stays. Every table of every form, for each
// kind of editor its columns open by a typed character: the text editor and
// the two combos.
TEST_P(TableFormContract, OneEnterAfterTypingStoresAndMovesWhileTheJumpOptionIsOn)
{
    struct TKind {
        TEditorType Editor;
        const char* Name;
    };
    const TKind kinds[] = {
        {TEditorType::edNormal, "text"}, {TEditorType::edComboEdit, "editable combo"}, {TEditorType::edComboList, "list"}};
    int tried = 0;
    for (TTableGrid* t : Tables()) {
        for (const TKind& kind : kinds) {
            int col = 0;
            for (int c = 1; c < int(t->Layout->Columns.size()) && !col; ++c)
                if (Column(*t, c).Attr && Column(*t, c).Editor == kind.Editor && !t->Grid->IsHiddenColumn(c)) col = c;
            if (!col) continue;
            // A list takes the first letter of one of its entries.
            const std::vector<String>& items = Column(*t, col).Items;
            if (kind.Editor == TEditorType::edComboList && (items.empty() || items.back().isEmpty())) continue;
            const String typed = kind.Editor == TEditorType::edComboList ? items.back().left(1) : QStringLiteral("7");
            ++tried;
            for (bool jump : {true, false}) {
                SCOPED_TRACE(std::string(t->Layout->Section ? t->Layout->Section : "rows under the root") + ", " +
                             kind.Name + (jump ? ", jumping" : ", staying"));
                Enable_Jump_Field_Tables = jump;
                TZvStringGrid* grid = t->Grid;
                const int shown = grid->DisplColIndex(col);
                String shownByEditor, stored;
                int to_col = -1, to_row = -1;
                bool keysInGrid = false;
                Show_Modal([&] {
                    Clear_Tables();
                    Show_Page_Of(*t);
                    grid->SetFocus();
                    grid->FocusCell(shown, 1);
                    Simulate::TypeIntoFocus(typed);
                    ASSERT_TRUE(grid->EditorMode()) << "the typed character opened no editor";
                    shownByEditor = grid->CellEditor(grid->CurrentEditor())->EditorText();
                    Simulate::Key(FindControl(QApplication::focusWidget()), Qt::Key_Return, Qt::NoModifier,
                                  QStringLiteral("\r"));
                    stored = grid->GetCellEx(col, 1);
                    to_col = grid->Col();
                    to_row = grid->Row();
                    QWidget* focus = QApplication::focusWidget();
                    keysInGrid = focus && grid->HandleAllocated() &&
                                 (focus == grid->Handle() || grid->Handle()->isAncestorOf(focus));
                });
                EXPECT_FALSE(shownByEditor.isEmpty());
                EXPECT_EQ(stored, shownByEditor);
                EXPECT_TRUE(keysInGrid);
                // A form that leaves the grid's key press unheard has no use for the option.
                const bool last = shown == grid->ColCount() - 1;
                if (jump && grid->OnKeyPress) {
                    EXPECT_EQ(to_col, last ? 1 : shown + 1);
                    EXPECT_EQ(to_row, last ? 2 : 1);
                } else {
                    EXPECT_EQ(to_col, shown);
                    EXPECT_EQ(to_row, 1);
                }
            }
        }
    }
    Enable_Jump_Field_Tables = false;
    if (tried == 0) GTEST_SKIP() << "no table with a column a typed character edits";
}

// A refused OK in the form's own modal loop, for a faulty row in each table
// in turn (the other tables left empty): once the error box is answered the
// faulty table is in front and its grid has the focus on the row the
// message names, so that an arrow and Enter stay in the table rather than
// reaching Cancel and losing every edit.
TEST_P(TableFormContract, ARefusedOKPutsTheFocusOnTheFaultyRowOfItsTable)
{
    for (TTableGrid* t : Tables()) {
        SCOPED_TRACE(t->Layout->Section ? t->Layout->Section : "rows under the root");
        // Row 1 stays out of the checks where an "Enable" can keep it out.
        const int faulty = t->Has_Enable ? 2 : 1;
        Seams.Boxes.clear();
        const TModalResult result = Show_Modal([&] {
            Clear_Tables();
            for (int r = 1; r <= faulty; ++r)
                for (int c = 1; c < int(t->Layout->Columns.size()); ++c) {
                    const bool enable = c == 1 && t->Has_Enable;
                    const String text = enable ? String(r == faulty ? "Y" : "N") : Is_Box(*t, c) ? "N" : "?";
                    Set_Table_Cell_Text(*t, c, r, text);
                }
            Simulate::Click(Form->Btn_OK, {5, 5});
            ASSERT_EQ(Seams.Boxes.size(), 1u) << "a row of question marks is refused";
            EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
            EXPECT_EQ(Form->ModalResult(), mrNone);
            EXPECT_EQ(Form->ActiveControl(), t->Grid);
            EXPECT_TRUE(t->Grid->Focused());
            EXPECT_TRUE(t->Grid->Showing()) << "its page is in front";
            EXPECT_EQ(t->Grid->Row(), faulty);
            EXPECT_GE(t->Grid->Col(), t->Grid->FixedCols());
            Simulate::Key(t->Grid, Qt::Key_Right);
            Simulate::Key(Form->ActiveControl(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            EXPECT_EQ(Form->ModalResult(), mrNone);
        });
        EXPECT_EQ(result, mrAbort);
        EXPECT_TRUE(No_File_Written());
    }
}

// The gap question answered No in the form's own modal loop, for a gap in
// each keyed table in turn: the window stays open with the gap's key cell
// current and focused, on the gap's page, so that an arrow and Enter stay in
// the table rather than reaching Cancel and losing every edit.
TEST_P(TableFormContract, AGapKeptByTheUserPutsTheFocusOnItsFirstCell)
{
    for (TTableGrid* t : Tables()) {
        SCOPED_TRACE(t->Layout->Section ? t->Layout->Section : "rows under the root");
        if (t->Layout->Key_Col == No_Key_Col) continue;
        Seams.Boxes.clear();
        const TModalResult result = Show_Modal([&] {
            const int typed = Type_Disabled_Rows();
            const int stop = t->Has_Enable ? typed + 1 : 1;
            t->Grid->SetCellEx(Text_Col(*t), stop + 1, QStringLiteral("below the gap"));
            // Another table in front, and the focus away from the grid, as after a click on OK.
            for (TTableGrid* other : Tables())
                if (other != t) Show_Page_Of(*other);
            Seams.AnswerBox(IDNO);
            Simulate::Click(Form->Btn_OK, {5, 5});
            ASSERT_EQ(Seams.Boxes.size(), 1u);
            EXPECT_EQ(Seams.Boxes[0].Text, Format(Lang_Text(Text_Drop_Rows_Below), {stop}));
            EXPECT_EQ(Form->ModalResult(), mrNone);
            EXPECT_EQ(Form->ActiveControl(), t->Grid);
            EXPECT_TRUE(t->Grid->Focused());
            EXPECT_TRUE(t->Grid->Showing()) << "its page is in front";
            EXPECT_EQ(t->Grid->Row(), stop);
            EXPECT_EQ(t->Grid->Col(), t->Grid->DisplColIndex(t->Layout->Key_Col));
            Simulate::Key(t->Grid, Qt::Key_Right);
            Simulate::Key(Form->ActiveControl(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            EXPECT_EQ(Form->ModalResult(), mrNone);
        });
        EXPECT_EQ(result, mrAbort);
        EXPECT_TRUE(No_File_Written());
    }
}

// The row buttons act on the row whose number the user clicked, whatever
// cell was current before, in every table of every form that has them:
// Copy takes it, Paste fills the row clicked next, Delete removes it. A form
// without row buttons picks no row by its number.
TEST_P(TableFormContract, TheRowButtonsActOnTheRowWhoseNumberWasClicked)
{
    for (TTableGrid* t : Tables()) {
        SCOPED_TRACE(t->Layout->Section ? t->Layout->Section : "rows under the root");
        TZvStringGrid* grid = t->Grid;
        std::vector<TRowTexts> before;
        std::vector<TRowTexts> after;
        int current = 0;
        bool buttons = false;
        Seams.Boxes.clear();
        Show_Modal([&] {
            Clear_Tables();
            Show_Page_Of(*t);
            buttons = Form->Btn_DelRow->Visible();
            for (int r = 1; r <= 3; ++r)
                for (int c = 1; c < int(t->Layout->Columns.size()); ++c)
                    Set_Table_Cell_Text(*t, c, r, Typed_Text(*t, c, r));
            for (int r = 1; r <= 5; ++r) before.push_back(Shown_Row(*t, r));
            // The user's last click was on a cell of row 3.
            const TRect cell = grid->CellRect(grid->DisplColIndex(Edit_Col(*t)), 3);
            Simulate::Click(grid, TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
            Click_Row_Number(grid, 2);
            current = grid->Row();
            if (!buttons) return;
            Simulate::Click(Form->Btn_CopyRow, {5, 5});
            Click_Row_Number(grid, 5);
            Seams.AnswerBox(IDYES);   // were the row used, its overwrite would be asked
            Simulate::Click(Form->Btn_PasteRow, {5, 5});
            Click_Row_Number(grid, 2);
            Seams.AnswerBox(IDYES);
            Simulate::Click(Form->Btn_DelRow, {5, 5});
            for (int r = 1; r <= 5; ++r) after.push_back(Shown_Row(*t, r));
        });
        if (!buttons) {
            EXPECT_EQ(current, 3) << "no row buttons: the click picks nothing";
            continue;
        }
        EXPECT_EQ(current, 2);
        ASSERT_EQ(after.size(), 5u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[2]) << "row 2 deleted: row 3 moved up";
        EXPECT_EQ(after[3], before[1]) << "row 5, moved up to 4, holds the copy of row 2";
        ASSERT_FALSE(Seams.Boxes.empty());
        EXPECT_EQ(Seams.Boxes.back().Icon, TMsgBoxIcon::Question);
        EXPECT_TRUE(Seams.Boxes.back().Text.endsWith(QStringLiteral("2"))) << Seams.Boxes.back().Text.toStdString();
    }
}

TEST_P(TableFormContract, OKWritesEveryFileAsShownAndTheNextShowingReadsItBack)
{
    std::vector<QByteArray> first;
    EXPECT_EQ(Show_Modal([&] {
                  Type_Disabled_Rows();
                  Form->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_TRUE(Seams.Boxes.empty());
    first = File_Bytes();
    for (const QByteArray& bytes : first) {
        EXPECT_NE(bytes, "(none)");
        EXPECT_TRUE(bytes.endsWith("<!--" + Form->Version_Comment().toUtf8() + "-->\n")) << bytes.toStdString();
        EXPECT_TRUE(Form->Version_Comment().startsWith("SW_VERSION = "));
    }

    ::testing::AssertionResult shown = ::testing::AssertionFailure() << "not shown";
    EXPECT_EQ(Show_Modal([&] {
                  shown = Typed_Rows_Shown();
                  Form->Btn_OK->Click();
              }),
              mrOk);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Seams.Boxes.empty());
    EXPECT_EQ(File_Bytes(), first) << "a file read and confirmed unchanged is written the same";
}

TEST_P(TableFormContract, CancelWritesNothingAndTheNextShowingReloadsTheFile)
{
    EXPECT_EQ(Show_Modal([&] {
                  Type_Disabled_Rows();
                  Form->Btn_Cancel->Click();
              }),
              mrCancel);
    EXPECT_TRUE(No_File_Written());

    EXPECT_EQ(Show_Modal([&] {
                  Type_Disabled_Rows();
                  Form->Btn_OK->Click();
              }),
              mrOk);
    const std::vector<QByteArray> saved = File_Bytes();
    EXPECT_EQ(Show_Modal([&] {
                  for (TTableGrid* t : Tables()) {
                      t->Grid->SetCellEx(Edit_Col(*t), 1, QStringLiteral("changed"));
                      t->Grid->SetCellEx(Edit_Col(*t), 4, QStringLiteral("added"));
                  }
                  Form->Btn_Cancel->Click();
              }),
              mrCancel);
    EXPECT_EQ(File_Bytes(), saved);
    ::testing::AssertionResult reloaded = ::testing::AssertionFailure() << "not shown";
    Show_Modal([&] {
        reloaded = Typed_Rows_Shown();
        Form->Btn_Cancel->Click();
    });
    EXPECT_TRUE(reloaded) << "nothing of the cancelled edit survives";
    EXPECT_TRUE(Seams.Boxes.empty());
}

// A file whose rows lack attributes still loads whole: every row is shown,
// one warning counts the rows that lack attributes the form cannot do
// without (none where every attribute has a default), and what OK writes
// holds every attribute of the layout. OK may instead refuse what the
// defaults left (one error box, the file as it was; the document it would
// write is then checked as built), and must where the checks judge every row
// (a table without "Enable") and rows lack what has no default.
TEST_P(TableFormContract, RowsMissingAttributesLoadWarnAboutTheRequiredOnesAndOKWritesTheFullLayout)
{
    TXMLDocument doc;
    doc.SetActive(true);
    TXMLNode root = doc.CreateRoot(Form->Root_Name());
    int incomplete = 0;
    bool judged = false;
    for (TTableGrid* t : Tables()) {
        TXMLNode parent = t->Layout->Section ? root.AddChild(QString::fromLatin1(t->Layout->Section)) : root;
        for (int i = 1; i <= 2; ++i) {
            TXMLNode row = parent.AddChild(QStringLiteral("row"));
            row.SetAttribute(QString::fromLatin1(Column(*t, Edit_Col(*t)).Attr), QStringLiteral("k%1").arg(i));
            // Disabled, so that no check judges what the file left out.
            if (t->Has_Enable) row.SetAttribute(QString::fromLatin1(Column(*t, 1).Attr), QStringLiteral("N"));
        }
        for (const TTableColumn& column : t->Layout->Columns)
            if (Is_Required(*t, column) && &column != &Column(*t, Edit_Col(*t)) &&
                !(t->Has_Enable && &column == &Column(*t, 1))) {
                incomplete += 2;
                judged |= !t->Has_Enable;
                break;
            }
    }
    doc.SaveToFile(Form->Project_File());
    const QByteArray file = File_Bytes().front();
    Form->FormShow(nullptr);
    if (incomplete > 0) {
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Warning);
        EXPECT_EQ(Seams.Boxes[0].Text,
                  Format(Lang_Text(Text_Incomplete_Rows), {QFileInfo(Form->Project_File()).fileName(), incomplete}));
    } else {
        EXPECT_TRUE(Seams.Boxes.empty()) << "every missing attribute has its default";
    }
    EXPECT_EQ(Form->ModalResult(), mrNone);
    for (TTableGrid* t : Tables()) EXPECT_EQ(Table_Cell_Text(*t, Edit_Col(*t), 2), "k2");

    Seams.Boxes.clear();
    Form->Btn_OKClick(nullptr);
    TXMLDocument written;
    const bool saved = Form->ModalResult() == mrOk;
    if (judged) {
        EXPECT_FALSE(saved) << "rows the checks judge lack what has no default";
    }
    if (saved) {
        EXPECT_TRUE(Seams.Boxes.empty());
        written.LoadFromFile(Form->Project_File());
    } else {
        ASSERT_EQ(Seams.Boxes.size(), 1u);
        EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(File_Bytes().front(), file);
        Form->Write_Document(written);
    }
    for (TTableGrid* t : Tables()) {
        const TXMLNode parent = t->Layout->Section
                                    ? written.DocumentElement().ChildNode(QString::fromLatin1(t->Layout->Section))
                                    : written.DocumentElement();
        ASSERT_TRUE(parent);
        const std::vector<TXMLNode> rows = parent.ChildNodes();
        // A table without a key holds every grid row.
        ASSERT_EQ(int(rows.size()), t->Layout->Key_Col == No_Key_Col ? Data_Rows(*t) : 2);
        for (const TXMLNode& row : rows)
            for (const TTableColumn& column : t->Layout->Columns) {
                if (column.Attr) {
                    EXPECT_TRUE(row.HasAttribute(QString::fromLatin1(column.Attr))) << column.Attr;
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTableForm, TableFormContract, ::testing::ValuesIn(Table_Form_Kinds()),
                         [](const ::testing::TestParamInfo<TTableFormKind>& info) { return std::string(info.param.Name); });

} // namespace

#include "tables/common/UTableForm.h"

#include "core/UComon.h"
#include "core/UConfigStore.h"
#include "core/UDialogFrame.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Files.h"
#include "platform/StdCtrls.h"
#include "platform/Xml.h"
#include "tables/common/UGridRows.h"

#include <QFileInfo>
#include <QStringList>

namespace {

constexpr int Button_Step = 118;

} // namespace

namespace {

std::vector<TTableFormKind>& Kinds()
{
    static std::vector<TTableFormKind> kinds;
    return kinds;
}

} // namespace

const std::vector<TTableFormKind>& Table_Form_Kinds()
{
    return Kinds();
}

bool Register_Table_Form(const char* name, TTableFormFactory make)
{
    Kinds().push_back({name, make});
    return true;
}

String Table_Cell_Text(const TTableGrid& table, int col, int row)
{
    bool state = false;
    if (table.Check_Grid && table.Grid->GetCheckBoxState(col, row, state))
        return state ? QStringLiteral("Y") : QStringLiteral("N");
    return table.Grid->GetCellEx(col, row);
}

void Set_Table_Cell_Text(const TTableGrid& table, int col, int row, const String& text)
{
    bool state = false;
    if (table.Check_Grid && table.Grid->GetCheckBoxState(col, row, state))
        table.Grid->SetCheckBoxState(col, row, text == QLatin1String("Y"));
    else
        table.Grid->SetCellEx(col, row, text);
}

TTableForm::TTableForm(TComponent* AOwner) : TForm(AOwner)
{
    XML1 = new TXMLDocument(this);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TTableForm::~TTableForm() = default;

// ---- Building -----------------------------------------------------------------------------

void TTableForm::Build_Table_Frame(int clientWidth, int clientHeight)
{
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
    const TDialogFrame frame = Build_Dialog_Frame(this, 16, 16 + Button_Step);
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
    Title_Panel = frame.Title_Panel;
    L_SW_Code = frame.L_SW_Code;
    L_SW_Desc = frame.L_SW_Desc;
    Button_Panel = frame.Button_Panel;
    Btn_OK = frame.Btn_OK;
    Btn_Cancel = frame.Btn_Cancel;
    Btn_DelRow = New_Dialog_Button(this, Button_Panel, 16 + 2 * Button_Step, Dialog_Button_Top);
    Btn_InsRow = New_Dialog_Button(this, Button_Panel, 16 + 3 * Button_Step, Dialog_Button_Top);
    Btn_CopyRow = New_Dialog_Button(this, Button_Panel, 16 + 4 * Button_Step, Dialog_Button_Top);
    Btn_PasteRow = New_Dialog_Button(this, Button_Panel, 16 + 5 * Button_Step, Dialog_Button_Top);
    Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
    Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
    Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
    Btn_CopyRow->OnClick = [this](TObject* s) { Btn_CopyRowClick(s); };
    Btn_PasteRow->OnClick = [this](TObject* s) { Btn_PasteRowClick(s); };
}

TZvColumnGrid* TTableForm::New_Table_Grid(TWinControl* parent, int colCount, int rowCount)
{
    auto* grid = new TZvColumnGrid(this);
    grid->SetParent(parent);
    grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect,
                                  goColSizing, goEditing});
    grid->SetColCount(colCount);
    grid->SetRowCount(rowCount);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetDefaultRowHeight(22);
    grid->SetFixedRowHeight(22);
    grid->SetFixedColWidth(40);
    grid->SetShowHint(true);
    grid->OnGridHint = [this](TObject* s, int r, int c, String& h) { Grid_Hint(s, r, c, h); };
    grid->OnDblClickCell = [this](TObject* s, int r, int c) { Grid_DblClickCell(s, r, c); };
    grid->OnKeyPress = [this](TObject* s, QChar& k) { Grid_KeyPress(s, k); };
    return grid;
}

TTableGrid& TTableForm::Add_Table(TZvStringGrid* grid, const TTableLayout* layout, bool check)
{
    FTables.push_back(std::make_unique<TTableGrid>());
    TTableGrid& table = *FTables.back();
    table.Grid = grid;
    table.Layout = layout;
    table.Check_Grid = check;
    const TTableColumns& columns = layout->Columns;
    table.Has_Enable = columns.size() > 1 && columns[1].Editor == TEditorType::edDataCheckBox;
    // Every table's row buttons act on the current row: a click on a row
    // number has to make that row current in every form alike.
    grid->OnClickCell = [this](TObject* s, int r, int c) { Grid_ClickCell(s, r, c); };
    if (check)
        Build_Check_Grid_Columns(grid, columns);
    else if (auto* columnGrid = dynamic_cast<TZvColumnGrid*>(grid))
        Build_Columns(columnGrid, columns);
    return table;
}

void TTableForm::Set_Button_Texts(int first_caption_slot, int first_hint_slot)
{
    TZvPushButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->SetCaption(Lang_Text(first_caption_slot + i));
        buttons[i]->SetHint(Lang_Text(first_hint_slot + i));
    }
}

void TTableForm::FormCreate(TObject*)
{
    L_SW_Code->SetCaption(Software_Code);
    Set_Lang();
}

// ---- Showing and loading ------------------------------------------------------------------

void TTableForm::Fill_Lists()
{
    // A form without lists of its own has nothing to fill.
}

void TTableForm::Reset_Tables()
{
    for (const auto& table : FTables) {
        TZvStringGrid* grid = table->Grid;
        const int cols = Real_Col_Count(grid);
        for (int r = 1; r < grid->RowCount(); ++r) {
            grid->SetCellEx(0, r, IntToStr(r));
            for (int c = 1; c < cols; ++c)
                Set_Table_Cell_Text(*table, c, r, Reset_Text(*table, c));
        }
    }
}

String Reset_Text(const TTableGrid& table, int col)
{
    if (col == 1 && table.Has_Enable) return QStringLiteral("Y");
    // Called for every cell of every showing: the layout is read in place,
    // never through a conditional that would copy its columns and pick lists.
    if (!table.Layout) return String();
    const TTableColumns& columns = table.Layout->Columns;
    if (col < int(columns.size()) && columns[std::size_t(col)].Reset)
        return QString::fromLatin1(columns[std::size_t(col)].Reset);
    return String();
}

void TTableForm::Missing_File()
{
    // Most forms start a new table empty: the reset already made it so.
}

void TTableForm::Rows_Changed(TTableGrid&)
{
    // Most tables show nothing that depends on the rows' order.
}

String TTableForm::Project_File_Name() const
{
    return QFileInfo(Project_File()).fileName();
}

bool TTableForm::Load_Project_File()
{
    const String path = Project_File();
    if (!PathExists(path)) {
        Missing_File();
        return true;
    }
    // The whole file is parsed before any cell changes, so a broken one
    // leaves the tables as the reset left them.
    try {
        Load_Configuration_File(*XML1, path);
    } catch (const Exception& e) {
        return Report_Broken_File(path, e);
    }
    const TXMLNode root = XML1->DocumentElement();
    FIncomplete_Rows = 0;
    const int extra = root ? Read_Document(root) : 0;
    // Whatever the file lacks, the user hears of it once, in one box.
    QStringList warnings;
    if (extra > 0) warnings << Format(Lang_Text(Text_Extra_Rows), {Project_File_Name(), extra});
    if (FIncomplete_Rows > 0)
        warnings << Format(Lang_Text(Text_Incomplete_Rows), {Project_File_Name(), FIncomplete_Rows});
    if (!warnings.isEmpty())
        MessageDlg(warnings.join(QLatin1Char('\n')), TMsgDlgType::mtWarning, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return true;
}

int TTableForm::Read_Document(const TXMLNode& root)
{
    int extra = 0;
    for (const auto& table : FTables) {
        if (!table->Layout) continue;
        if (!table->Layout->Section) {
            extra += Read_Table(root, *table);
            continue;
        }
        // A missing section is an empty table.
        const TXMLNode section = root.ChildNode(QString::fromLatin1(table->Layout->Section));
        if (section) extra += Read_Table(section, *table);
    }
    return extra;
}

int TTableForm::Read_Table(const TXMLNode& parent, TTableGrid& table)
{
    TZvStringGrid* grid = table.Grid;
    const std::vector<TXMLNode> rows = parent.ChildNodes();
    const int fit = std::min(int(rows.size()), grid->RowCount() - 1);
    const TTableColumns& columns = table.Layout->Columns;
    for (int i = 0; i < fit; ++i) {
        const TXMLNode& row = rows[std::size_t(i)];
        bool incomplete = false;
        for (int col = 0; col < int(columns.size()); ++col) {
            const TTableColumn& column = columns[std::size_t(col)];
            if (!column.Attr) continue;
            const String name = QString::fromLatin1(column.Attr);
            if (row.HasAttribute(name))
                Set_Table_Cell_Text(table, col, i + 1, row.Attribute(name));
            else if (table.Layout->Attrs_Required)
                incomplete = true;   // every attribute is the row's own: no default stands in
            else if (column.Load_Default)
                Set_Table_Cell_Text(table, col, i + 1, QString::fromLatin1(column.Load_Default));
            else if (column.Required)
                incomplete = true;
        }
        if (incomplete) ++FIncomplete_Rows;
    }
    return int(rows.size()) - fit;
}

void TTableForm::End_Edits()
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* grid = dynamic_cast<TZvStringGrid*>(Components(i))) grid->HideInplaceEdit();
}

void TTableForm::DoHide()
{
    End_Edits();
    TForm::DoHide();
}

void TTableForm::FormShow(TObject*)
{
    SetModalResult(mrNone);
    // The control focused at the last closing (a row button, where Enter
    // would act at once) is forgotten: the showing ends on a grid.
    SetActiveControl(nullptr);
    // An editor left open at the last closing would show its old value over
    // the loaded file and store it into the grid at the next click.
    End_Edits();
    Reset_Tables();
    Fill_Lists();
    if (!Load_Files()) {
        // Nothing half-read is shown: the window closes as it opens.
        Reset_Tables();
        SetModalResult(mrCancel);
        return;
    }
    for (const auto& table : FTables) table->Do_Copy = false;
    Shown();
    Focus_Shown_Table();
}

void TTableForm::Focus_Shown_Table()
{
    // A form that put the focus on a grid of its own choosing keeps it.
    if (dynamic_cast<TZvStringGrid*>(ActiveControl())) return;
    if (FTables.empty()) return;
    const int index = Active_Table();
    TZvStringGrid* grid = (index >= 0 && index < Table_Count() ? Table(index) : *FTables.front()).Grid;
    if (grid->CanFocus()) grid->SetFocus();
}

void TTableForm::Shown()
{
    if (!FTables.empty() && FTables.front()->Grid->CanFocus()) FTables.front()->Grid->SetFocus();
}

// ---- Confirming and saving ----------------------------------------------------------------

int TTableForm::Stop_Row(const TTableGrid& table) const
{
    TZvStringGrid* grid = table.Grid;
    const int key = table.Layout ? table.Layout->Key_Col : 1;
    if (key == No_Key_Col) return grid->RowCount();
    for (int r = 1; r < grid->RowCount(); ++r)
        if (Trim(grid->GetCellEx(key, r)).isEmpty()) return r;
    return grid->RowCount();
}

int TTableForm::First_Row_Below_Stop(const TTableGrid& table) const
{
    TZvStringGrid* grid = table.Grid;
    const int cols = Real_Col_Count(grid);
    auto* columnGrid = dynamic_cast<TZvColumnGrid*>(grid);
    for (int r = Stop_Row(table) + 1; r < grid->RowCount(); ++r)
        for (int c = 1; c < cols; ++c) {
            // Check boxes hold "Y"/"N" in every row: they are no text of the user's.
            bool state = false;
            if (grid->GetCheckBoxState(c, r, state)) continue;
            if (columnGrid && c < columnGrid->Columns()->Count() &&
                columnGrid->Columns()->Items(c)->Editor() == TEditorType::edDataCheckBox)
                continue;
            if (!Trim(grid->GetCellEx(c, r)).isEmpty()) return r;
        }
    return 0;
}

std::vector<TRowTexts> TTableForm::Content_Rows(const TTableGrid& table) const
{
    std::vector<TRowTexts> rows;
    const int cols = Real_Col_Count(table.Grid);
    const int stop = Stop_Row(table);
    for (int r = 1; r < stop; ++r) {
        TRowTexts& cells = rows.emplace_back();
        for (int c = 0; c < cols; ++c) cells.push_back(Table_Cell_Text(table, c, r));
    }
    return rows;
}

bool TTableForm::Confirm_Dropped_Rows()
{
    for (int i = 0; i < Table_Count(); ++i) {
        const TTableGrid& table = Table(i);
        if (!table.Layout || First_Row_Below_Stop(table) == 0) continue;
        const int stop = Stop_Row(table);
        const String question = Format(Lang_Text(Text_Drop_Rows_Below), {stop});
        if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes) continue;
        // The user keeps the rows: the gap is where they go on typing, and
        // the focus must leave OK, from where an arrow and Enter reach Cancel.
        Focus_Fault_Cell(i, stop, Key_Fault_Col);
        return false;
    }
    return true;
}

void TTableForm::Write_Table(TXMLNode& parent, const TTableGrid& table) const
{
    const int stop = Stop_Row(table);
    const TTableColumns& columns = table.Layout->Columns;
    // The names are the same in every row: made once, not once per cell.
    const String element = QString::fromLatin1(table.Layout->Row_Element);
    std::vector<String> names(columns.size());
    for (std::size_t col = 0; col < columns.size(); ++col)
        if (columns[col].Attr) names[col] = QString::fromLatin1(columns[col].Attr);
    for (int r = 1; r < stop; ++r) {
        TXMLNode row = parent.AddChild(element);
        for (int col = 0; col < int(columns.size()); ++col) {
            const TTableColumn& column = columns[std::size_t(col)];
            if (!column.Attr) continue;
            const String text = column.Saved_As ? QString::fromLatin1(column.Saved_As) : Table_Cell_Text(table, col, r);
            row.SetAttribute(names[std::size_t(col)], text);
        }
    }
}

void TTableForm::Write_Document(TXMLDocument& doc)
{
    doc.SetActive(false);
    doc.Clear();
    doc.SetActive(true);
    TXMLNode root = doc.CreateRoot(Root_Name());
    doc.AddDocumentComment(Version_Comment());
    for (const auto& table : FTables) {
        if (!table->Layout) continue;
        if (!table->Layout->Section) {
            Write_Table(root, *table);
            continue;
        }
        TXMLNode section = root.AddChild(QString::fromLatin1(table->Layout->Section));
        Write_Table(section, *table);
    }
}

std::vector<TSavedFile> TTableForm::Saved_Files()
{
    Write_Document(*XML1);
    return {{Project_File(), XML1->SaveToBytes()}};
}

bool TTableForm::Save_Files()
{
    const std::vector<TSavedFile> files = Saved_Files();
    try {
        for (const TSavedFile& file : files) Check_Configuration_File_Size(file.Path, file.Bytes.size());
    } catch (const EConfigurationFileTooLarge& e) {
        Show_Error(e.Message());
        return false;
    }
    for (const TSavedFile& file : files) SaveFileOrRaise(file.Path, file.Bytes);
    return true;
}

void TTableForm::Btn_OKClick(TObject*)
{
    // A pick still open in its editor is the user's too, on whichever tab it was made.
    End_Edits();
    if (!Controllo_dati()) return;
    if (!Confirm_Dropped_Rows()) return;
    // A file too large for its reader is refused before writing, and a
    // failed save raises with the path and reason: either way the form stays
    // open and the old file stays whole.
    if (!Save_Files()) return;
    SetModalResult(mrOk);
}

void TTableForm::Show_Table(int index)
{
    // A form whose tables share one page shows them all already.
    if (index < 0 || index >= Table_Count()) return;
    auto* sheet = dynamic_cast<TTabSheet*>(Table(index).Grid->Parent());
    if (sheet && sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
}

void TTableForm::Focus_Fault_Cell(int index, int row, int col)
{
    if (index < 0 || index >= Table_Count()) return;
    Show_Table(index);
    TTableGrid& table = Table(index);
    TZvStringGrid* grid = table.Grid;
    if (col == Key_Fault_Col) {
        const int key = table.Layout ? table.Layout->Key_Col : 1;
        col = key == No_Key_Col ? grid->FixedCols() : key;
    }
    if (row >= grid->FixedRows() && row < grid->RowCount()) {
        const bool shown = col >= grid->FixedCols() && col < Real_Col_Count(grid) && !grid->IsHiddenColumn(col);
        grid->FocusCell(shown ? grid->DisplColIndex(col) : grid->FixedCols(), row);
    }
    if (grid->CanFocus()) grid->SetFocus();
}

bool TTableForm::Report_Broken_File(const String& path, const Exception& e)
{
    // The configuration's reader names the file in its message already.
    if (dynamic_cast<const EConfigurationFileError*>(&e))
        Show_Error(e.Message());
    else
        Show_Error(Format(Lang_Text(Text_Broken_File), {path, e.Message()}));
    return false;
}

bool TTableForm::Report_Fault(const String& text, int table, int row, int col)
{
    Show_Error(text);
    Focus_Fault_Cell(table, row, col);
    return false;
}

// ---- Row buttons and grid events ------------------------------------------------------------

TTableGrid* TTableForm::Table_Of(TObject* Sender)
{
    TZvStringGrid* grid = Grid_Of_Sender(Sender);
    for (const auto& table : FTables)
        if (table->Grid == grid) return table.get();
    return nullptr;
}

bool TTableForm::End_Open_Edit(TTableGrid& table) { return table.Grid->CommitOpenEdit(); }

void TTableForm::Btn_DelRowClick(TObject*)
{
    const int index = Active_Table();
    TTableGrid& table = Table(index);
    if (!End_Open_Edit(table)) return;
    const int row = table.Grid->Row();
    if (row < 1) return;
    if (MessageDlg(Delete_Question(index, row), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    if (table.Check_Grid)
        Delete_Row_Check_Grid(row, table.Grid, table.Has_Enable);
    else
        Delete_Row_Column_Grid(row, static_cast<TZvColumnGrid*>(table.Grid));
    Rows_Changed(table);
}

void TTableForm::Btn_InsRowClick(TObject*)
{
    TTableGrid& table = Table(Active_Table());
    if (!End_Open_Edit(table)) return;
    const int row = table.Grid->Row();
    if (row < 1) return;
    if (table.Check_Grid)
        Insert_Row_Check_Grid(row, table.Grid, table.Has_Enable && table.Insert_Enable);
    else
        Insert_Row_Column_Grid(row, static_cast<TZvColumnGrid*>(table.Grid), table.Has_Enable && table.Insert_Enable);
    Rows_Changed(table);
}

void TTableForm::Btn_CopyRowClick(TObject*)
{
    TTableGrid& table = Table(Active_Table());
    if (!End_Open_Edit(table)) return;
    const int row = table.Grid->Row();
    if (row < 1) return;
    if (table.Check_Grid)
        Copy_Row_Check_Grid(table.Grid, row);
    else
        Copy_Row_Column_Grid(static_cast<TZvColumnGrid*>(table.Grid), row);
    if (Copy_Clears_Others)
        for (const auto& other : FTables) other->Do_Copy = false;
    table.Do_Copy = true;
}

void TTableForm::Btn_PasteRowClick(TObject*)
{
    TTableGrid& table = Table(Active_Table());
    if (!End_Open_Edit(table)) return;
    const int row = table.Grid->Row();
    if (row < 1) return;
    if (table.Check_Grid)
        Paste_Row_Check_Grid(table.Grid, row, table.Do_Copy);
    else
        Paste_Row_Column_Grid(static_cast<TZvColumnGrid*>(table.Grid), row, table.Do_Copy);
    Rows_Changed(table);
}

void TTableForm::Grid_Hint(TObject* Sender, int ARow, int ACol, String& hintstr)
{
    hintstr.clear();
    const TTableGrid* table = Table_Of(Sender);
    if (!table || ARow != 0 || ACol < 1 || ACol > table->Hint.Count()) return;
    hintstr = table->Hint[ACol - 1];
}

void TTableForm::Grid_DblClickCell(TObject* Sender, int ARow, int ACol)
{
    Grid_DblClick_AutoSize(Grid_Of_Sender(Sender), ARow, ACol);
}

void TTableForm::Grid_KeyPress(TObject* Sender, QChar& Key)
{
    Grid_Enter_Jump(Sender, Key);
}

void TTableForm::Grid_ClickCell(TObject* Sender, int ARow, int ACol)
{
    TZvStringGrid* grid = Grid_Of_Sender(Sender);
    if (!grid || ACol != 0 || ARow < grid->FixedRows() || ARow >= grid->RowCount()) return;
    // A form without row buttons (its rows are fixed channels) picks no rows.
    if (!Btn_DelRow || !Btn_DelRow->Visible()) return;
    // The row buttons act on the current row: the row the user picked by its
    // number becomes it, in the column the user was in, so that Delete and
    // Copy act on the highlighted row rather than on one out of sight.
    grid->SetRow(ARow);
    // A cell check that keeps the user in the old cell keeps its row, unmarked.
    if (grid->Row() == ARow) grid->SelectRows(ARow, 1);
}

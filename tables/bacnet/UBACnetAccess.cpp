/*
 * Builds and runs the BACnet client window: two column grids on a Read and a Write tab, each
 * handed to the table form base through Add_Table with its layout. Fill_Lists runs before the
 * tables are used. It reads the configured BACnet type, points both tables at the layouts whose
 * key column matches that type, and shows or hides the address column. Controllo_dati checks the
 * content rows of both tables and reports the first fault on its table and row. The import button
 * picks an EDE file and passes it to the import dialog; on OK, the picked objects fill free rows
 * of the grids, with byte positions that continue after those already in use.
 */
#include "tables/bacnet/UBACnetAccess.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/UDialogFrame.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tables/bacnet/UImportEDEFile.h"

TFBACnetAccess* FBACnetAccess = nullptr;

namespace {

// The flag only serves to run the registration under the class name when the program starts.
[[maybe_unused]] const bool Registered = Register_Table_Form<TFBACnetAccess>("TFBACnetAccess");

constexpr int Text_Delete_Row = 1436, Text_No_BACnet_Type = 1457;
// Wide_Width is also the width the form is built with; Narrow_Width is used on screens too small
// for it.
constexpr int Wide_Width = 1305, Narrow_Width = 1000;
// The window manager's frame on the left and the right of a window.
constexpr int Window_Frame_Sides = 16;

// Replaces a combo's items with the texts in their given order.
void Fill(TStringList* items, const std::vector<String>& texts)
{
    items->Clear();
    for (const String& text : texts) items->Add(text);
}

// The highest Position plus NByte of the rows in use, 0 when none says.
// Summed in 64 bits: the cells are not checked before OK, and a typed NByte
// of 2147483647 must give a position OK refuses, not one wrapped below 0.
std::int64_t Next_Position(TZvStringGrid* grid, int key, int position, int nbyte)
{
    std::int64_t next = 0;
    // Row 0 is the header, so data rows start at 1.
    for (int r = 1; r < grid->RowCount(); ++r) {
        // A row with an empty key counts as unused, whatever its other cells hold.
        if (Trim(grid->GetCellEx(key, r)).isEmpty()) continue;
        const int at = StrToIntDef(Trim(grid->GetCellEx(position, r)), -1);
        const int size = StrToIntDef(Trim(grid->GetCellEx(nbyte, r)), -1);
        // A cell that is not a number reads as -1, which skips the row; e.g. Position 10 with
        // NByte 4 gives 14.
        if (at >= 0 && size >= 0) next = std::max(next, std::int64_t(at) + size);
    }
    return next;
}

// E.g. name "AI1" with description "Room" gives "AI1 - Room".
String Name_Of(const TBACnet_Var& var)
{
    return var.Obj_Name + QStringLiteral(" - ") + var.Description;
}

} // namespace

// Each grid gets BACnet_Rows data rows plus the header row and starts on the type-0 layout, which
// Fill_Lists replaces once the configured type is known.
TFBACnetAccess::TFBACnetAccess(TComponent* AOwner) : TTableForm(AOwner)
{
    Build_Table_Frame(Wide_Width, 337);
    Copy_Clears_Others = true;
    // Left edge at 16 + 6 * 118 = 724 on the button panel.
    Btn_Import_CSV = New_Dialog_Button(this, Button_Panel, 16 + 6 * 118, Dialog_Button_Top);
    Btn_Import_CSV->OnClick = [this](TObject* s) { Btn_Import_CSVClick(s); };
    PageControl1 = new TPageControl(this);
    PageControl1->SetParent(this);
    PageControl1->SetAlign(TAlign::alClient);
    TS_BACnet_Read = new TTabSheet(this);
    TS_BACnet_Write = new TTabSheet(this);
    for (TTabSheet* page : {TS_BACnet_Read, TS_BACnet_Write}) page->SetPageControl(PageControl1);

    const auto make = [this](TTabSheet* page, const TTableLayout& layout) {
        TZvColumnGrid* grid = New_Table_Grid(page, int(layout.Columns.size()), BACnet_Rows + 1);
        grid->SetAlign(TAlign::alClient);
        // Only the NByte hint of the Read table; no header hints, no
        // header auto-size, no Enter jump.
        grid->OnGridHint = [this](TObject* s, int r, int c, String& h) { ACG1GridHint(s, r, c, h); };
        grid->OnDblClickCell = nullptr;
        grid->OnKeyPress = nullptr;
        Add_Table(grid, &layout);
        return grid;
    };
    // Fill_Lists gives Table(0) the Read layout and Table(1) the Write layout, and Active_Table
    // maps the Write tab to 1, so ACG1 must be added before ACG2.
    ACG1 = make(TS_BACnet_Read, BACnet_Read_Layout(0));
    ACG2 = make(TS_BACnet_Write, BACnet_Write_Layout(0));
    PageControl1->SetActivePage(TS_BACnet_Read);

    OD_EDE_File = new TOpenDialog(this);
    OD_EDE_File->SetFilter(QStringLiteral("BACnet EDE File (*.csv)|*.csv"));
    // The width is set after FormCreate has run; with no Screen the screen counts as 0 wide and
    // the narrow width is used.
    OnCreate = [this](TObject* s) {
        FormCreate(s);
        SetClientWidth(BACnet_Client_Width(Screen ? Screen->Width() : 0));
        OD_EDE_File->SetInitialDir(BACnet_CSV_Dir);
    };
}

// 1305 + 16 = 1321: a 1366-wide screen gets 1305, a 1280-wide screen gets 1000.
int BACnet_Client_Width(int screenWidth)
{
    return screenWidth >= Wide_Width + Window_Frame_Sides ? Wide_Width : Narrow_Width;
}

// Headers come from the type-0 layouts; for types 0 and 1, Fill_Lists then rewrites the address
// header.
void TFBACnetAccess::Set_Lang()
{
    SetCaption(Lang_Text(1400));
    L_SW_Desc->SetCaption(Lang_Text(1401));
    Btn_OK->SetCaption(Lang_Text(1402));
    Btn_Cancel->SetCaption(Lang_Text(1403));
    Btn_DelRow->SetCaption(Lang_Text(1404));
    Btn_InsRow->SetCaption(Lang_Text(1405));
    // Copy and Paste keep the window's own captions in every language.
    Btn_CopyRow->SetCaption(QStringLiteral("Copy Row"));
    Btn_PasteRow->SetCaption(QStringLiteral("Paste Row"));
    Btn_Import_CSV->SetCaption(Lang_Text(1459));
    TS_BACnet_Read->SetCaption(Lang_Text(1406));
    TS_BACnet_Write->SetCaption(Lang_Text(1407));
    Set_Column_Texts(ACG1, BACnet_Read_Layout(0).Columns, nullptr);
    Set_Column_Texts(ACG2, BACnet_Write_Layout(0).Columns, nullptr);
}

String TFBACnetAccess::Project_File() const
{
    return File_BACnet_Master_Access;
}

// The Write tab is table 1; any other page is table 0.
int TFBACnetAccess::Active_Table() const
{
    return PageControl1->ActivePage() == TS_BACnet_Write ? 1 : 0;
}

// The table index is ignored; e.g. row 5 gives the delete text followed by "5".
String TFBACnetAccess::Delete_Question(int, int row) const
{
    return Lang_Text(Text_Delete_Row) + IntToStr(row);
}

void TFBACnetAccess::Fill_Lists()
{
    // Every fill starts on the Read tab.
    PageControl1->SetActivePage(TS_BACnet_Read);
    // Without a readable type in the general parameter file, the user is told and type 0 is used.
    if (!Load_BACnet_Type(File_ParGen, App_BACnet_Type)) {
        Show_Error(Lang_Text(Text_No_BACnet_Type));
        App_BACnet_Type = 0;
    }
    // The key column follows the type, for the checks, the saving and the import alike.
    Table(0).Layout = &BACnet_Read_Layout(App_BACnet_Type);
    Table(1).Layout = &BACnet_Write_Layout(App_BACnet_Type);
    // Type 0 gets the IP headers (1409, 1421); type 1 gets the others (1410, 1422).
    if (BACnet_Type_Has_Address(App_BACnet_Type)) {
        const bool ip = App_BACnet_Type == 0;
        ACG1->Columns()->Items(BR_Address)->SetHeader(Lang_Text(ip ? 1409 : 1410));
        ACG2->Columns()->Items(BW_Address)->SetHeader(Lang_Text(ip ? 1421 : 1422));
        // BR_Address indexes both grids, which works because the address is column 2 in both
        // layouts.
        for (TZvColumnGrid* grid : {ACG1, ACG2})
            if (grid->IsHiddenColumn(BR_Address)) grid->UnHideColumn(BR_Address);
    } else {
        for (TZvColumnGrid* grid : {ACG1, ACG2})
            if (!grid->IsHiddenColumn(BR_Address)) grid->HideColumn(BR_Address);
    }
    // The positions are rebuilt on every fill, so the Write list reflects the DALI2 file as it is
    // now.
    Prepare_Devices_Position_Columns();
}

void TFBACnetAccess::Shown()
{
    // The Read tab is in front after every showing; the focus goes to its table.
    TTableForm::Shown();
}

// The Read positions are fixed; the Write positions add the enabled DALI2 rows, read from that
// window's file at each call.
void TFBACnetAccess::Prepare_Devices_Position_Columns()
{
    Fill(ACG1->Columns()->Items(BR_Position)->ComboItems(), BACnet_Read_Positions());
    Fill(ACG2->Columns()->Items(BW_Position)->ComboItems(),
         BACnet_Write_Positions(Load_DALI2_Positions(File_DALI2_Access)));
}

bool TFBACnetAccess::Controllo_dati()
{
    // Only rows with content are checked, against the current type; what Report_Fault returns for
    // the first fault becomes this check's answer.
    const auto fault = Check_BACnet_Tables(Content_Rows(Table(0)), Content_Rows(Table(1)), App_BACnet_Type);
    if (!fault) return true;
    return Report_Fault(BACnet_Fault_Text(*fault), fault->Table == TBACnetTable::Write ? 1 : 0, fault->Row);
}

// Both grids share this handler. For the Read grid, the column goes through RealColIndex before it
// is compared with BR_NByte; for the Write grid it is passed as it comes.
void TFBACnetAccess::ACG1GridHint(TObject* Sender, int ARow, int ACol, String& hintstr)
{
    if (Sender == ACG1) hintstr = Str_Hint_Read(ACG1->RealColIndex(ACol), ARow);
    else hintstr = Str_Hint_Write(ACol, ARow);
}

String TFBACnetAccess::Str_Hint_Read(int ACol, int ARow) const
{
    // Only data rows of the NByte column get a hint, built from that row's object type and
    // property; every other cell gives empty text.
    if (ARow < 1 || ARow >= ACG1->RowCount() || ACol != BR_NByte) return {};
    return BACnet_Read_NByte_Hint(ACG1->GetCellEx(BR_Object_Type, ARow), ACG1->GetCellEx(BR_Property, ARow));
}

String TFBACnetAccess::Str_Hint_Write(int, int) const
{
    return {};
}

void TFBACnetAccess::Btn_Import_CSVClick(TObject*)
{
    // A set Import_Dialog takes precedence over FImportEDEFile; with neither, the button does
    // nothing.
    TFImportEDEFile* dialog = Import_Dialog ? Import_Dialog : FImportEDEFile;
    if (!dialog) return;
    dialog->App_BACnet_Type = App_BACnet_Type;
    OD_EDE_File->SetInitialDir(BACnet_CSV_Dir);
    // Cancelling the file dialog changes nothing.
    if (!OD_EDE_File->Execute()) return;
    const String chosen = OD_EDE_File->FileName();
    // The folder is remembered even if the file then proves missing, so the next dialog opens
    // there.
    BACnet_CSV_Dir = ExcludeTrailingPathDelimiter(ExtractFileDir(chosen));
    OD_EDE_File->SetInitialDir(BACnet_CSV_Dir);
    if (!FileExists(chosen)) return;
    dialog->EDE_File = chosen;
    // Rows are only written after the dialog ends with OK.
    if (dialog->ShowModal() == mrOk) Add_EDE_Objects(*dialog);
}

void TFBACnetAccess::Add_EDE_Objects(const TFImportEDEFile& dialog)
{
    TTableGrid& read = Table(0);
    TTableGrid& write = Table(1);
    // Writing starts at each table's Stop_Row and goes downward.
    int read_row = Stop_Row(read), write_row = Stop_Row(write);
    // E.g. used rows at position 0 with 4 bytes and at 4 with 2 bytes make the first imported
    // object go at 6.
    std::int64_t read_at = Next_Position(ACG1, read.Layout->Key_Col, BR_Position, BR_NByte);
    std::int64_t write_at = Next_Position(ACG2, write.Layout->Key_Col, BW_Position, BW_NByte);
    // Every imported row gets the address typed in the dialog, or empty text when the dialog has
    // no such edit.
    const String address = dialog.E_ID_IP ? dialog.E_ID_IP->Text() : String();
    // Objects that find no row left in a table are not added to it.
    for (const auto& item : dialog.List_EDE_Var) {
        const TBACnet_Var& var = *item;
        // Objects not ticked for import are skipped; the rest go to Read, Write or both by their
        // own flags.
        if (!var.Do_Import) continue;
        const String type = Get_ObjType_EDE(var.Obj_Type);
        const int bytes = Get_NumByte_EDE(var.Obj_Type);
        // BACnet_Rows is the last data row. Once a table is full, later objects skip it while the
        // other table can still fill.
        if (var.Do_Read && read_row <= BACnet_Rows) {
            const std::vector<std::pair<int, String>> cells = {
                {BR_Enable, "Y"}, {BR_Address, address}, {BR_Object_Type, type},
                {BR_Instance, IntToStr(var.Obj_Instance)}, {BR_Property, "Present Value (85)"},
                {BR_NByte, IntToStr(bytes)}, {BR_En_Dest, "N"}, {BR_D_Net, ""}, {BR_D_Len, ""}, {BR_D_Add, ""},
                {BR_Poll_Time, "1000"}, {BR_Max_Err, "0"}, {BR_Position, IntToStr(read_at)}, {BR_Start_Bit, "0"},
                {BR_Swap, "N"}, {BR_Conversion, ""}, {BR_Mnemonic, Name_Of(var)}};
            for (const auto& [col, text] : cells) ACG1->SetCellEx(col, read_row, text);
            ++read_row;
            // The next object's position follows this one by its byte count, e.g. 6 + 4 gives 10.
            read_at += bytes;
        }
        if (var.Do_Write && write_row <= BACnet_Rows) {
            const std::vector<std::pair<int, String>> cells = {
                {BW_Enable, "Y"}, {BW_Address, address}, {BW_Object_Type, type},
                {BW_Data_Type, Get_DataType_EDE(var.Obj_Type)}, {BW_Instance, IntToStr(var.Obj_Instance)},
                {BW_Property, "Present Value (85)"}, {BW_Priority, "0"}, {BW_NByte, IntToStr(bytes)},
                {BW_En_Dest, "N"}, {BW_D_Net, ""}, {BW_D_Len, ""}, {BW_D_Add, ""}, {BW_Change, "N"},
                {BW_Timer, "N"}, {BW_Poll_Time, "1000"}, {BW_Max_Err, "0"}, {BW_Position, IntToStr(write_at)},
                {BW_Start_Bit, "0"}, {BW_Swap, "N"}, {BW_Conversion, ""}, {BW_Mnemonic, Name_Of(var)}};
            for (const auto& [col, text] : cells) ACG2->SetCellEx(col, write_row, text);
            ++write_row;
            write_at += bytes;
        }
    }
}

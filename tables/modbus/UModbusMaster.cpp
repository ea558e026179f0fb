/*
 * Builds a Modbus master window from a TModbusMaster description. The description supplies the
 * width, the text slots, the file member, and the read and write layouts. Each of the two tabs
 * holds a grid, with the read grid added first as table 0 and the write grid as table 1;
 * Active_Table and Controllo_dati rely on that order. The text slots follow one another: the
 * caption and description first, then the buttons, then the two tabs.
 */
#include "tables/modbus/UModbusMaster.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "platform/ComCtrls.h"
#include "tables/modbus/UModbusMasterRules.h"

namespace {

void Fill_Positions(TStringList* items, int bytes)
{
    items->Clear();
    for (int i = 0; i < bytes; ++i) items->Add(IntToStr(i));
}

} // namespace

TModbusMasterForm::TModbusMasterForm(TComponent* AOwner, const TModbusMaster& master)
    : TTableForm(AOwner), FMaster(master)
{
    Build_Table_Frame(master.Client_Width, 337);
    Copy_Clears_Others = true;
    // Captions the text table does not translate for the TCP master.
    Btn_CopyRow->SetCaption(QStringLiteral("Copy Row"));
    Btn_PasteRow->SetCaption(QStringLiteral("Paste Row"));
    PageControl1 = new TPageControl(this);
    PageControl1->SetParent(this);
    PageControl1->SetAlign(TAlign::alClient);
    TS_Modbus_Read = new TTabSheet(this);
    TS_Modbus_Write = new TTabSheet(this);
    for (TTabSheet* page : {TS_Modbus_Read, TS_Modbus_Write}) page->SetPageControl(PageControl1);

    // Each grid gets one row per entry plus row 0, and inserting rows is turned off for its table.
    const auto make = [this](TTabSheet* page, const TTableLayout& layout) {
        TZvColumnGrid* grid = New_Table_Grid(page, int(layout.Columns.size()), Modbus_Rows + 1);
        grid->SetAlign(TAlign::alClient);
        grid->SetHoverRow(true);
        // Editing starts at the first editable cell made current.
        grid->SetOptions(grid->Options() - TGridOptions{goEditing});
        grid->OnGridHint = nullptr;
        grid->OnDblClickCell = nullptr;
        grid->OnKeyPress = nullptr;
        Add_Table(grid, &layout).Insert_Enable = false;
        return grid;
    };
    ACG_Modbus_Read = make(TS_Modbus_Read, master.Read.Layout);
    ACG_Modbus_Write = make(TS_Modbus_Write, master.Write.Layout);
    PageControl1->SetActivePage(TS_Modbus_Read);
}

void TModbusMasterForm::Set_Lang()
{
    SetCaption(Lang_Text(FMaster.Caption_Slot));
    L_SW_Desc->SetCaption(Lang_Text(FMaster.Caption_Slot + 1));
    TZvPushButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // Only the first Button_Slots buttons take texts, from consecutive slots, so Button_Slots must
    // be 6 or less. The rest keep the captions set in the constructor.
    for (int i = 0; i < FMaster.Button_Slots; ++i) buttons[i]->SetCaption(Lang_Text(FMaster.First_Button_Slot + i));
    // The tab texts come right after the button slots. For example, with First_Button_Slot 10 and
    // 4 buttons, the tabs use slots 14 and 15.
    const int tabs = FMaster.First_Button_Slot + FMaster.Button_Slots;
    TS_Modbus_Read->SetCaption(Lang_Text(tabs));
    TS_Modbus_Write->SetCaption(Lang_Text(tabs + 1));
    Set_Column_Texts(ACG_Modbus_Read, FMaster.Read.Layout.Columns, nullptr);
    Set_Column_Texts(ACG_Modbus_Write, FMaster.Write.Layout.Columns, nullptr);
}

String TModbusMasterForm::Project_File() const
{
    // File is a pointer to a member of Program_State, so each master reads its own file name.
    return Program_State.*FMaster.File;
}

int TModbusMasterForm::Active_Table() const
{
    // Any page other than the write tab counts as the read table.
    return PageControl1->ActivePage() == TS_Modbus_Write ? 1 : 0;
}

String TModbusMasterForm::Delete_Question(int, int row) const
{
    return Lang_Text(FMaster.Delete_Slot) + IntToStr(row);
}

void TModbusMasterForm::Fill_Lists()
{
    // The area sizes are kept for later, and each position pick list offers 0 to size - 1.
    NByte_IN = FMaster.Read.Area_Bytes;
    NByte_OUT = FMaster.Write.Area_Bytes;
    Fill_Positions(ACG_Modbus_Read->Columns()->Items(FMaster.Read.Cols.Position)->ComboItems(), NByte_IN);
    Fill_Positions(ACG_Modbus_Write->Columns()->Items(FMaster.Write.Cols.Position)->ComboItems(), NByte_OUT);
}

void TModbusMasterForm::Shown()
{
    // The window always opens on the read tab.
    PageControl1->SetActivePage(TS_Modbus_Read);
}

bool TModbusMasterForm::Controllo_dati()
{
    const auto fault = Check_Modbus_Master(FMaster, Content_Rows(Table(0)), Content_Rows(Table(1)));
    if (!fault) return true;
    // A write fault goes to table 1 and a read fault to table 0, at the row and column the rules
    // give.
    return Report_Fault(Modbus_Fault_Text(FMaster, *fault), fault->Write ? 1 : 0, fault->Row,
                        Modbus_Fault_Col(FMaster, *fault));
}

/*
 * Shows the DMX default values as one grid, with one row per channel and no buttons for inserting,
 * deleting, copying or pasting rows. On load, the channel count is read from the general
 * parameters file and the grid is resized to match. Before saving, each row's default value must
 * lie between 0 and 255.
 */
#include "tables/dmx/UDMXDefVal.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "core/ZvPushButton.h"
#include "grid/ZvColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Xml.h"

TFDMXDefVal* FDMXDefVal = nullptr;

namespace {

// Registers the form under its class name when the program starts.
[[maybe_unused]] const bool Registered = Register_Table_Form<TFDMXDefVal>("TFDMXDefVal");

} // namespace

TFDMXDefVal::TFDMXDefVal(TComponent* AOwner) : TTableForm(AOwner)
{
    Build_Table_Frame(475, 337);
    // The table's rows are the channels: no row is inserted, deleted or copied.
    for (TZvPushButton* button : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow}) button->SetVisible(false);
    // Built for the full universe plus row 0; Load_Files shrinks the grid to the real channel
    // count.
    ACG_DMX_Def_Val = New_Table_Grid(this, DMX_Col_Count, DMX_Max_Channels + 1);
    ACG_DMX_Def_Val->SetAlign(TAlign::alClient);
    ACG_DMX_Def_Val->SetOptions(ACG_DMX_Def_Val->Options() - TGridOptions{goEditing});
    ACG_DMX_Def_Val->OnGridHint = nullptr;
    ACG_DMX_Def_Val->OnDblClickCell = nullptr;
    ACG_DMX_Def_Val->OnKeyPress = nullptr;
    Add_Table(ACG_DMX_Def_Val, &DMX_Default_Values_Layout());
}

void TFDMXDefVal::Set_Lang()
{
    SetCaption(Lang_Text(1300));
    L_SW_Desc->SetCaption(Lang_Text(1301));
    Btn_OK->SetCaption(Lang_Text(1302));
    Btn_Cancel->SetCaption(Lang_Text(1303));
    Set_Column_Texts(ACG_DMX_Def_Val, DMX_Default_Values_Layout().Columns, nullptr);
}

String TFDMXDefVal::Project_File() const
{
    return File_DMX_Default_Values;
}

String TFDMXDefVal::Delete_Question(int, int) const
{
    // The window has no delete button.
    return String();
}

bool TFDMXDefVal::Load_Files()
{
    int channels = DMX_Max_Channels;
    try {
        channels = DMX_Channel_Count(File_ParGen);
    } catch (const Exception& e) {
        // An unreadable parameters file stops the load, and the report's result is returned.
        return Report_Broken_File(File_ParGen, e);
    }
    // The tables are reset only when the row count changes; a reload with the same count goes
    // straight to the project file.
    if (ACG_DMX_Def_Val->RowCount() != channels + 1) {
        ACG_DMX_Def_Val->SetRowCount(channels + 1);
        Reset_Tables();
    }
    return Load_Project_File();
}

bool TFDMXDefVal::Controllo_dati()
{
    const std::optional<int> row = Check_DMX_Default_Values(Content_Rows(Table(0)));
    if (!row) return true;
    // The fault is placed on table 0, at the returned grid row, in the default value column.
    return Report_Fault(DMX_Fault_Text(*row), 0, *row, DMX_Default_Value);
}

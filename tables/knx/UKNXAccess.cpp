/*
 * Shows the KNX telegram table as a single grid with one row per telegram below a header row. The
 * column headers are written into the cells of row 0, with one hint for each column after the
 * first. Fill_Lists resets the data array size and fills the position pick list from it.
 * Controllo_dati then checks the enabled rows against that same size and places any fault on its
 * row and column.
 */
#include "tables/knx/UKNXAccess.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "grid/ZvColumnGrid.h"
#include "platform/Xml.h"
#include "tables/knx/UKNXAccessRules.h"

TFKNXAccess* FKNXAccess = nullptr;

namespace {

[[maybe_unused]] const bool Registered = Register_Table_Form<TFKNXAccess>("TFKNXAccess");

// The text slot of the delete question, which is followed by the row number.
constexpr int Text_Delete_Row = 2660;

} // namespace

TFKNXAccess::TFKNXAccess(TComponent* AOwner) : TTableForm(AOwner)
{
    Build_Table_Frame(1141, 337);
    ACG_KNX_in_Write = New_Table_Grid(this, KX_Col_Count, KNX_Rows + 1);
    ACG_KNX_in_Write->SetAlign(TAlign::alClient);
    ACG_KNX_in_Write->SetHoverRow(true);
    ACG_KNX_in_Write->SetHintShowCells(true);
    // Editing starts at the first editable cell made current.
    ACG_KNX_in_Write->SetOptions(ACG_KNX_in_Write->Options() - TGridOptions{goEditing});
    Add_Table(ACG_KNX_in_Write, &KNX_Access_Layout());
}

void TFKNXAccess::Set_Lang()
{
    SetCaption(Lang_Text(2600));
    L_SW_Desc->SetCaption(Lang_Text(2601));
    Set_Button_Texts(2602, 2608);
    // The headers are the cells of row 0, not the columns' own headers.
    const TTableColumns& columns = KNX_Access_Layout().Columns;
    for (int c = 0; c < int(columns.size()); ++c)
        ACG_KNX_in_Write->SetCellEx(c, 0, Lang_Text(columns[std::size_t(c)].Header));
    Hint().Clear();
    // The hints start at column 1, so hint c - 1 belongs to column c.
    for (int c = 1; c < int(columns.size()); ++c) Hint().Add(Lang_Text(columns[std::size_t(c)].Hint));
}

String TFKNXAccess::Project_File() const
{
    return File_KNX_SetAccess;
}

String TFKNXAccess::Delete_Question(int, int row) const
{
    return Lang_Text(Text_Delete_Row) + IntToStr(row);
}

void TFKNXAccess::Fill_Lists()
{
    // The size is reset to KNX_Data_Bytes on each fill, and both the position list (0 to size - 1)
    // and the check use it.
    Max_Num_Byte = KNX_Data_Bytes;
    TStringList* items = ACG_KNX_in_Write->Columns()->Items(KX_Position)->ComboItems();
    items->Clear();
    for (int i = 0; i < Max_Num_Byte; ++i) items->Add(IntToStr(i));
}

int TFKNXAccess::Read_Document(const TXMLNode& root)
{
    // The base read comes first; this method then rewrites the priority cells of the rows it
    // loaded, and passes the base's result back.
    const int extra = TTableForm::Read_Document(root);
    const TXMLNode section = root.ChildNode(QStringLiteral("KNX_in_Write"));
    // Only as many rows as the file has telegram nodes are rewritten, up to KNX_Rows. Each
    // priority is rewritten in the form KNX_Priority gives, which is also the form Row_Fault
    // accepts.
    const int loaded = section ? std::min(int(section.ChildNodes().size()), KNX_Rows) : 0;
    for (int r = 1; r <= loaded; ++r)
        ACG_KNX_in_Write->SetCellEx(KX_Priority, r, KNX_Priority(ACG_KNX_in_Write->GetCellEx(KX_Priority, r)));
    return extra;
}

bool TFKNXAccess::Controllo_dati()
{
    const auto fault = Check_KNX_Access(Content_Rows(Table(0)), Max_Num_Byte);
    if (!fault) return true;
    return Report_Fault(KNX_Fault_Text(*fault), 0, fault->Row, KNX_Fault_Col(*fault));
}

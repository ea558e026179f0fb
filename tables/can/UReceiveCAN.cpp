/*
 * The receive-frame window: it binds the shared CAN frame form to the receive layout, 132 byte
 * positions and texts from slot 2000, and checks its table with the receive rules.
 */
#include "tables/can/UReceiveCAN.h"

#include "core/UComon.h"

TFReceiveCAN* FReceiveCAN = nullptr;

namespace {
// The form type is registered under its name during static initialisation.
[[maybe_unused]] const bool Registered = Register_Table_Form<TFReceiveCAN>("TFReceiveCAN");
} // namespace

TFReceiveCAN::TFReceiveCAN(TComponent* AOwner)
    : TCANFrameForm(AOwner, 1010, CAN_Receive_Layout(), RC_Byte1, CAN_Receive_Max_Byte, {2000, 2002, 2023, 2058})
{
}

void TFReceiveCAN::Set_Lang()
{
    Set_CAN_Texts();
}

String TFReceiveCAN::Project_File() const
{
    return File_CAN_Rec_Frames;
}

bool TFReceiveCAN::Controllo_dati()
{
    const auto fault = Check_CAN_Receive(Content_Rows(Table(0)));
    // Returns true when no fault is found. Otherwise it returns Report_Fault's result, given the
    // message, table 0, the row and the failing column.
    return !fault || Report_Fault(Table_Fault_Text(CAN_Receive_Error_Row, *fault), 0, fault->Row, CAN_Receive_Fault_Col(*fault));
}

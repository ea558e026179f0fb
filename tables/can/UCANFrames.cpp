/*
 * Checks and column layouts for the CAN receive and transmit tables, plus number and byte-position
 * helpers that the CANopen tables reuse. Check_CAN walks the content rows using a TCANRules
 * record, which names one table's columns and message slots, and stops at the first failing cell,
 * returning it as a TTableFault. Table_Fault_Text turns that fault into the message, and
 * CAN_Fault_Col maps its slot back to a column so the form can point at the cell. TCANFrameForm
 * builds the one-grid window from a layout. Its Fill_Lists refills the eight byte pick lists with
 * the positions of the table's data array each time the base form calls it.
 */
#include "tables/can/UCANFrames.h"

#include "core/ULanguage.h"
#include "platform/Classes.h"
#include "grid/ZvColumnGrid.h"

// StrToIntDef gives -1 for any text it cannot parse, empty included, so such a cell fails every
// range that starts at 0.
int Cell_Number(const String& text)
{
    return StrToIntDef(text, -1);
}

// The list is cleared first, so refilling at each showing replaces the entries instead of adding
// to them. With size 132 and withNone the list holds 133 entries: "None", then "0" to "131".
void Fill_Byte_Positions(TStringList* items, int size, bool withNone)
{
    items->Clear();
    if (withNone) items->Add(QStringLiteral("None"));
    for (int i = 0; i < size; ++i) items->Add(IntToStr(i));
}

// The cells read are firstCol to firstCol + count - 1. The result counts from 1 so that 0 can mean
// no fault, and a count of 0 or less checks nothing. Example: size 132, noneAllowed, cells "5",
// "None", "200" returns 3.
int First_Bad_Position(const TRowTexts& cells, int firstCol, int count, int size, bool noneAllowed)
{
    for (int k = 1; k <= count; ++k) {
        const String text = Trim(cells[std::size_t(firstCol + k - 1)]);
        if (noneAllowed && (text.isEmpty() || text == QLatin1String("None"))) continue;
        const int position = Cell_Number(text);
        if (position < 0 || position >= size) return k;
    }
    return 0;
}

// Example: row 4, bound 131 and a tail slot give the prefix text, "4", the slot's text, "131",
// then the tail's text. A Tail of 0 is the "none" value, so slot 0 can never serve as a tail.
String Table_Fault_Text(int prefixSlot, const TTableFault& fault)
{
    String text = Lang_Text(prefixSlot) + IntToStr(fault.Row) + Lang_Text(fault.Slot);
    if (fault.Bound >= 0) text += IntToStr(fault.Bound);
    if (fault.Tail) text += Lang_Text(fault.Tail);
    return text;
}

// ---- CAN frames -------------------------------------------------------------------------------

namespace {

using enum TEditorType;
constexpr TAlignment Centre = TAlignment::taCenter;
constexpr int Time_Max = 100000000;
// These are the largest 11-bit and 29-bit identifiers, 2^11 - 1 and 2^29 - 1.
constexpr int CobID_11_Max = 2047, CobID_29_Max = 0x1FFFFFFF;

// Where a CAN table keeps what its checks read, and the words of each check.
struct TCANRules {
    // Column indices into a row's texts. On_Timer is -1 when the table has no OnTimer column, and
    // then the time is checked on every enabled row.
    int Enable, CobID, Type, Dim, On_Timer, Time, First_Byte, Max_Byte;
    // Message slots. A bad byte k above 1 reports Byte1_Text + k, which skips Byte1_Text + 1; in
    // both rule sets that slot is Tail_Text.
    int Cob_11_Text, Cob_29_Text, Dim_Text, Time_Text, Byte1_Text, Tail_Text;
};
// Receive has no OnTimer column, so TimeOut is always checked; its byte positions run 0 to 131.
constexpr TCANRules Receive_Rules{RC_Enable, RC_CobID, RC_Type, RC_Dim, -1, RC_TimeOut, RC_Byte1, CAN_Receive_Max_Byte,
                                  2045, 2046, 2047, 2048, 2049, 2050};
// Transmit checks Time only where OnTimer is Y; its byte positions run 0 to 511.
constexpr TCANRules Transmit_Rules{TC_Enable, TC_CobID, TC_Type, TC_Dim, TC_OnTimer, TC_Time, TC_Byte1,
                                   CAN_Transmit_Max_Byte, 2148, 2149, 2150, 2151, 2152, 2153};

bool Is_Y(const String& text)
{
    // Blanks and case are ignored, so " y " counts as Y; any other text, empty included, does not.
    return Trim(text).toUpper() == QLatin1String("Y");
}

// Returns on the first failing check, so later checks and rows are not looked at. The reported row
// is i + 1 because rows[0] is grid row 1.
std::optional<TTableFault> Check_CAN(const std::vector<TRowTexts>& rows, const TCANRules& r)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRowTexts& cells = rows[i];
        const int row = int(i) + 1;
        if (!Is_Y(cells[std::size_t(r.Enable)])) continue;
        const int cob = Cell_Number(cells[std::size_t(r.CobID)]);
        // Any Type text other than the 11-bit one, empty or unknown included, is held to the
        // 29-bit range.
        if (Trim(cells[std::size_t(r.Type)]) == QLatin1String(CAN_Type_11)) {
            if (cob < 0 || cob > CobID_11_Max) return TTableFault{r.Cob_11_Text, row};
        } else if (cob < 0 || cob > CobID_29_Max) {
            return TTableFault{r.Cob_29_Text, row};
        }
        const int dim = Cell_Number(cells[std::size_t(r.Dim)]);
        // Dim also sets how many byte cells are checked below, so it has to pass before they are
        // read.
        if (dim < 1 || dim > 8) return TTableFault{r.Dim_Text, row};
        if (r.On_Timer < 0 || Is_Y(cells[std::size_t(r.On_Timer)])) {
            const int time = Cell_Number(cells[std::size_t(r.Time)]);
            // A time of 0 passes. A value fails when it is negative (unparsed text gives -1) or
            // above 100000000.
            if (time < 0 || time > Time_Max) return TTableFault{r.Time_Text, row};
        }
        // Byte 1's text stands apart from bytes 2 to 8: the closing text lies between them.
        if (const int k = First_Bad_Position(cells, r.First_Byte, dim, r.Max_Byte, true))
            return TTableFault{k == 1 ? r.Byte1_Text : r.Byte1_Text + k, row, r.Max_Byte - 1, r.Tail_Text};
    }
    return std::nullopt;
}

// Header and hint slots advance by one per byte, so Byte_Columns(2014, 2035) gives headers 2014 to
// 2021 and hints 2035 to 2042. No items are set here.
TTableColumns Byte_Columns(int firstHeader, int firstHint)
{
    static const char* const names[] = {"Byte1", "Byte2", "Byte3", "Byte4", "Byte5", "Byte6", "Byte7", "Byte8"};
    TTableColumns columns;
    // The pick lists follow the table's data array and are filled at every showing.
    for (int k = 0; k < 8; ++k)
        columns.push_back({.Header = firstHeader + k, .Hint = firstHint + k, .Editor = edComboList, .Width = 50,
                           .Color = Rgb(0xFCD6F4), .Attr = names[k]});
    return columns;
}

// head is taken by value, so it can be extended and returned without touching the caller's
// columns.
TTableColumns Joined(TTableColumns head, const TTableColumns& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

// The layout is a function-local static, built on the first call and shared afterwards. Its 15
// columns line up with TCANReceiveCol, and RC_CobID is passed as the key column.
const TTableLayout& CAN_Receive_Layout()
{
    // These colours are read only while the static is first built.
    const TColor Frame = Rgb(0xE0FAFE), Trigger = Rgb(0xA8FFA8);
    static const TTableLayout layout{
        nullptr, RC_CobID,
        Joined(Joined(
                   {
                       {.Header = 2008, .Width = 40},
                       {.Header = 2009, .Hint = 2029, .Editor = edDataCheckBox, .Width = 50, .Color = Rgb(0xFFD8B0),
                        .Alignment = Centre, .Attr = "Enable", .Load_Default = "Y"},
                       {.Header = 2010, .Hint = 2030, .Width = 80, .Color = Frame, .Attr = "COBID"},
                       {.Header = 2011, .Hint = 2031, .Editor = edComboList, .Items = {CAN_Type_11, CAN_Type_29},
                        .Width = 100, .Color = Frame, .Attr = "CAN_Type"},
                       {.Header = 2012, .Hint = 2032, .Width = 70, .Color = Frame, .Attr = "Dim"},
                       {.Header = 2013, .Hint = 2034, .Width = 70, .Color = Trigger, .Attr = "TimeOut",
                        .Load_Default = "0"},
                   },
                   Byte_Columns(2014, 2035)),
               {{.Header = 2022, .Hint = 2043, .Width = 180, .Color = clWhite, .Attr = "Mnemonic"}})};
    return layout;
}

// Built once in the same way as the receive layout. Its 18 columns line up with TCANTransmitCol,
// and unlike receive, CAN_Type here defaults to the 11-bit type.
const TTableLayout& CAN_Transmit_Layout()
{
    const TColor Frame = Rgb(0xE0FAFE), Trigger = Rgb(0xA8FFA8);
    static const TTableLayout layout{
        nullptr, TC_CobID,
        Joined(Joined(
                   {
                       {.Header = 2108, .Width = 40},
                       {.Header = 2109, .Hint = 2131, .Editor = edDataCheckBox, .Width = 50, .Color = Rgb(0xFFD8B0),
                        .Alignment = Centre, .Attr = "Enable", .Load_Default = "Y"},
                       {.Header = 2110, .Hint = 2132, .Width = 80, .Color = Frame, .Attr = "COBID"},
                       {.Header = 2111, .Hint = 2133, .Editor = edComboList, .Items = {CAN_Type_11, CAN_Type_29},
                        .Width = 100, .Color = Frame, .Attr = "CAN_Type", .Load_Default = CAN_Type_11},
                       {.Header = 2112, .Hint = 2134, .Width = 70, .Color = Frame, .Attr = "Dim"},
                       {.Header = 2113, .Hint = 2135, .Editor = edDataCheckBox, .Width = 65, .Color = Trigger,
                        .Alignment = Centre, .Attr = "OnChange", .Load_Default = "Y"},
                       {.Header = 2162, .Hint = 2163, .Editor = edDataCheckBox, .Width = 55, .Color = Trigger,
                        .Alignment = Centre, .Attr = "OnCMD", .Load_Default = "N"},
                       {.Header = 2114, .Hint = 2136, .Editor = edDataCheckBox, .Width = 60, .Color = Trigger,
                        .Alignment = Centre, .Attr = "OnTimer", .Load_Default = "N"},
                       // Its load default depends on the row's OnTimer: the form decides it.
                       {.Header = 2115, .Hint = 2137, .Width = 60, .Color = Trigger, .Attr = "Time"},
                   },
                   Byte_Columns(2116, 2138)),
               {{.Header = 2124, .Hint = 2146, .Width = 90, .Color = clWhite, .Attr = "Mnemonic"}})};
    return layout;
}

namespace {

// Dim and time faults map to their own columns. Both CobID texts, and any slot not matched, fall
// back to the CobID column.
int CAN_Fault_Col(const TTableFault& fault, const TCANRules& r)
{
    if (fault.Slot == r.Dim_Text) return r.Dim;
    if (fault.Slot == r.Time_Text) return r.Time;
    // Bytes 1 to 8 have texts of their own, one after the other.
    if (fault.Slot >= r.Byte1_Text && fault.Slot < r.Byte1_Text + 8) return r.First_Byte + fault.Slot - r.Byte1_Text;
    return r.CobID;
}

} // namespace

int CAN_Receive_Fault_Col(const TTableFault& fault)
{
    return CAN_Fault_Col(fault, Receive_Rules);
}

int CAN_Transmit_Fault_Col(const TTableFault& fault)
{
    return CAN_Fault_Col(fault, Transmit_Rules);
}

// Both checks share Check_CAN and differ only in the rules record passed.
std::optional<TTableFault> Check_CAN_Receive(const std::vector<TRowTexts>& rows)
{
    return Check_CAN(rows, Receive_Rules);
}

std::optional<TTableFault> Check_CAN_Transmit(const std::vector<TRowTexts>& rows)
{
    return Check_CAN(rows, Transmit_Rules);
}

// ---- The CAN frame windows --------------------------------------------------------------------

TCANFrameForm::TCANFrameForm(TComponent* AOwner, int clientWidth, const TTableLayout& layout, int firstByteCol,
                             int maxByte, const TCANFormTexts& texts)
    : TTableForm(AOwner), FLayout(layout), FFirst_Byte_Col(firstByteCol), FMax_Byte(maxByte), FTexts(texts)
{
    Build_Table_Frame(clientWidth, 337);
    // The grid gets one row more than the 512 frames, the row above the data, so rows[i] in the
    // checks lines up with grid row i + 1.
    FGrid = New_Table_Grid(this, int(layout.Columns.size()), CAN_Frame_Rows + 1);
    FGrid->SetAlign(TAlign::alClient);
    // The handlers are cleared after New_Table_Grid, so whatever it set on them is replaced.
    FGrid->OnDblClickCell = nullptr;
    FGrid->OnKeyPress = nullptr;
    // The grid becomes table 0, which Table(0), Hint() and Do_Copy() then reach.
    Add_Table(FGrid, &layout);
}

void TCANFrameForm::Set_CAN_Texts()
{
    SetCaption(Lang_Text(FTexts.Caption));
    // The description text takes the slot just after the caption, for example 2001 when the
    // caption is 2000.
    L_SW_Desc->SetCaption(Lang_Text(FTexts.Caption + 1));
    Set_Button_Texts(FTexts.First_Button_Caption, FTexts.First_Button_Hint);
    // Hint() is passed so the header hints are stored in table 0's list.
    Set_Column_Texts(FGrid, FLayout.Columns, &Hint());
}

String TCANFrameForm::Delete_Question(int, int row) const
{
    // The table index is ignored because the window has one table; row is the grid row number.
    return Lang_Text(FTexts.Delete_Question) + IntToStr(row);
}

void TCANFrameForm::Fill_Lists()
{
    // MAX_Byte is set before the lists are filled, so the public field matches them. With 132,
    // each list reads "None", then "0" to "131".
    MAX_Byte = FMax_Byte;
    for (int k = 0; k < 8; ++k)
        Fill_Byte_Positions(FGrid->Columns()->Items(FFirst_Byte_Col + k)->ComboItems(), MAX_Byte, true);
}

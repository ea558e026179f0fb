/*
 * Judges the enabled rows of the SNMP trap Read and Write tables from their cell texts. Both
 * tables go through the same Row_Fault, and TTrapCols and TTrapTexts point it at each table's
 * columns and message slots. Check_Table stops at a table's first fault and gathers the
 * descriptions of the rows that passed before it. Check_SNMP_Trap runs Read, then Write, then
 * refuses any description used twice across both tables. SNMP_Trap_Fault_Cell maps a fault's slot
 * back to its table and column, and SNMP_Trap_Fault_Text words the fault.
 */
#include "tables/snmptrap/USNMP_Trap_AccessRules.h"

#include "core/UComon.h"
#include "core/ULanguage.h"

namespace {

constexpr int Text_Error_Row = 1960, Text_Not_Unique = 1980;
constexpr int Time_Max = 1000000000;
// INT types count their size in bits, up to 64; other types count it in bytes, up to 16.
constexpr int Int_Bits_Max = 64, String_Bytes_Max = 16;

// The texts of one table's checks; the two tables word them apart.
struct TTrapTexts {
    int Community, Type, Time, Position, Bit, String_Bit, Int_Bits, String_Bytes, Description, IP, Conversion;
};
constexpr TTrapTexts Read_Texts{1976, 1961, 1962, 1963, 1964, 1965, 1966, 1967, 1977, 1968, 1985};
// Time and IP are 0 for Write. Its columns skip those checks, and 0 is also the value Row_Fault
// uses for no fault.
constexpr TTrapTexts Write_Texts{1978, 1969, 0, 1970, 1971, 1972, 1973, 1974, 1979, 0, 1986};

// Where a table keeps the cells the checks read.
struct TTrapCols {
    int Enable, Community, Type, On_Timer, Time, Position, Bit, Num_Bits, Description, IP, Conversion;
};
constexpr TTrapCols Read_Cols{TR_Enable, TR_Community, TR_Type, TR_On_Timer, TR_Time, TR_Position,
                              TR_Bit,    TR_Num_Bits,  TR_Description, TR_IP_Address, TR_Conversion};
// The Write table has no trigger and no destination.
constexpr TTrapCols Write_Cols{TW_Enable, TW_Community, TW_Type, -1, -1, TW_Position,
                               TW_Bit,    TW_Num_Bits,  TW_Description, -1, TW_Conversion};

bool Is_Empty(const String& text)
{
    return Trim(text).isEmpty();
}

// The check that fails first in one enabled row, or 0.
int Row_Fault(const TRowTexts& cells, const TTrapCols& col, const TTrapTexts& text)
{
    if (Check_Error_CommName_Desc(cells[col.Community], 0)) return text.Community;
    if (Is_Empty(cells[col.Type])) return text.Type;
    // Compared untrimmed but case-insensitively, so "Int" is a number type and " INT" is not.
    const bool isInt = cells[col.Type].toUpper() == QLatin1String("INT");
    // Only the Read table has a timer. When it is on, the time must be 1 to Time_Max.
    if (col.On_Timer >= 0 && cells[col.On_Timer].toUpper() == QLatin1String("Y")) {
        const int time = StrToIntDef(cells[col.Time], -1);
        if (time < 1 || time > Time_Max) return text.Time;
    }
    // Position and Bit only need to be filled; their values are not bounded here.
    if (Is_Empty(cells[col.Position])) return text.Position;
    if (Is_Empty(cells[col.Bit])) return text.Bit;
    // A type other than INT must start at bit 0.
    if (!isInt && Trim(cells[col.Bit]) != QLatin1String("0")) return text.String_Bit;
    const int size = StrToIntDef(cells[col.Num_Bits], -1);
    if (isInt && (size < 1 || size > Int_Bits_Max)) return text.Int_Bits;
    if (!isInt && (size < 1 || size > String_Bytes_Max)) return text.String_Bytes;
    if (Check_Error_CommName_Desc(cells[col.Description], 1)) return text.Description;
    String a, b, c, d;
    // Unlike the other checks here, Split_IP_Address returns true when the text is valid.
    if (col.IP >= 0 && !Split_IP_Address(cells[col.IP], a, b, c, d)) return text.IP;
    if (Is_Empty(cells[col.Conversion])) return text.Conversion;
    return 0;
}

std::optional<TSNMPTrapFault> Check_Table(const std::vector<TRowTexts>& rows, const TTrapCols& col,
                                          const TTrapTexts& text, std::vector<String>& descriptions)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!SNMP_Trap_Row_Enabled(rows[i][col.Enable])) continue;
        if (const int slot = Row_Fault(rows[i], col, text)) return TSNMPTrapFault{slot, int(i) + 1};
        // Only rows that pass add their description, and a fault stops the gathering.
        descriptions.push_back(rows[i][col.Description]);
    }
    return std::nullopt;
}

} // namespace

bool Check_Error_CommName_Desc(const String& text, int Check_Type)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Only ASCII digits and letters pass; an empty text passes too.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok) return true;
    }
    // Kind 1 also needs a lowercase first letter, so "abc1" passes and "Abc1" fails.
    if (Check_Type == 1 && !text.isEmpty() && !(text[0].unicode() >= 'a' && text[0].unicode() <= 'z')) return true;
    return false;
}

bool SNMP_Trap_Row_Enabled(const String& enable)
{
    // Untrimmed: "y" enables a row, but " Y" does not.
    return enable.toUpper() == QLatin1String("Y");
}

std::optional<TSNMPTrapFault> Check_SNMP_Trap(const std::vector<TRowTexts>& read,
                                              const std::vector<TRowTexts>& write, std::vector<String>* out)
{
    std::vector<String> own;
    std::vector<String>& descriptions = out ? *out : own;
    descriptions.clear();
    if (auto fault = Check_Table(read, Read_Cols, Read_Texts, descriptions)) return fault;
    if (auto fault = Check_Table(write, Write_Cols, Write_Texts, descriptions)) return fault;
    // An exact comparison over both tables, with the Read descriptions first. Two blank
    // descriptions count as the same. The fault has row 0.
    for (std::size_t i = 0; i < descriptions.size(); ++i)
        for (std::size_t j = i + 1; j < descriptions.size(); ++j)
            if (descriptions[i] == descriptions[j]) return TSNMPTrapFault{Text_Not_Unique, 0};
    return std::nullopt;
}

TSNMPTrapFaultCell SNMP_Trap_Fault_Cell(const TSNMPTrapFault& fault)
{
    // Each check's text names the cell it judges: the same member of a table's columns.
    struct TTextCol {
        int TTrapTexts::*Text;
        int TTrapCols::*Col;
    };
    static constexpr TTextCol cells[] = {
        {&TTrapTexts::Community, &TTrapCols::Community}, {&TTrapTexts::Type, &TTrapCols::Type},
        {&TTrapTexts::Time, &TTrapCols::Time},           {&TTrapTexts::Position, &TTrapCols::Position},
        {&TTrapTexts::Bit, &TTrapCols::Bit},             {&TTrapTexts::String_Bit, &TTrapCols::Bit},
        {&TTrapTexts::Int_Bits, &TTrapCols::Num_Bits},   {&TTrapTexts::String_Bytes, &TTrapCols::Num_Bits},
        {&TTrapTexts::Description, &TTrapCols::Description}, {&TTrapTexts::IP, &TTrapCols::IP},
        {&TTrapTexts::Conversion, &TTrapCols::Conversion},
    };
    // Needed because the Write texts hold 0 for Time and IP, which would otherwise match.
    if (fault.Slot == 0) return {};
    for (const TTextCol& c : cells) {
        // At each entry Read is tried before Write. The two tables share no slot value except 0.
        if (Read_Texts.*c.Text == fault.Slot) return {0, Read_Cols.*c.Col};
        if (Write_Texts.*c.Text == fault.Slot) return {1, Write_Cols.*c.Col};
    }
    // A slot that belongs to no check, such as the duplicate-description text, gets the default
    // cell.
    return {};
}

String SNMP_Trap_Fault_Text(const TSNMPTrapFault& fault)
{
    // A fault with row 0 has no row in its message.
    if (fault.Row == 0) return Lang_Text(fault.Slot);
    return Lang_Text(Text_Error_Row) + IntToStr(fault.Row) + Lang_Text(fault.Slot);
}

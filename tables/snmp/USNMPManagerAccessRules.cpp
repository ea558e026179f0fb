#include "tables/snmp/USNMPManagerAccessRules.h"

#include "core/UBinConfig.h"
#include "core/UComon.h"
#include "core/ULanguage.h"

#include <QHash>

namespace {

// Texts of the checks.
constexpr int Text_Error_Row = 2737, Text_IP = 2738, Text_OID_First = 2739, Text_Time = 2745,
              Text_Conversion = 2756, Text_Get_Needs_Timer = 2757, Text_Security_Level = 2783,
              Text_Auth_Mode = 2784, Text_Priv_Mode = 2785, Text_Error_Rows = 2786, Text_And = 2787,
              Text_Same_Request = 2788, Text_Too_Many_Characters = 2789, Text_Number_Bytes_255 = 1543;

constexpr int Time_Max = 100000000;

bool Is_Y(const String& text)
{
    return Trim(text) == QLatin1String("Y");
}

std::optional<TSNMPFault> Check_Row(const TRowTexts& cells, int row, TSNMPStringPool& pool)
{
    const auto fault = [row](int slot) { return TSNMPFault{slot, row}; };
    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    if (IP_To_Bytes(cells[SM_IP_Address], a, b, c, d)) return fault(Text_IP);
    // An empty OID has no number at all: the check calls it a wrong character.
    const String& oid = cells[SM_OID];
    if (const int code = Check_OID(oid)) return fault(Text_OID_First + code - 1);

    const bool onTimer = Is_Y(cells[SM_On_Timer]);
    if (Trim(cells[SM_Mode]) == QLatin1String("Get") && !onTimer) return fault(Text_Get_Needs_Timer);
    if (onTimer) {
        const int time = StrToIntDef(cells[SM_Time], -1);
        if (time < 1 || time > Time_Max) return fault(Text_Time);
    }
    const int bytes = StrToIntDef(cells[SM_Num_Bytes], -1);
    if (bytes < 0 || bytes > SNMP_Max_Number_Bytes) return fault(Text_Number_Bytes_255);
    if (Trim(cells[SM_Conversion]).isEmpty()) return fault(Text_Conversion);

    if (StrToIntDef(cells[SM_Version], -1) == 3) {
        const int level = SNMP_Security_Level_Code(cells[SM_Security_Level]);
        if (level == -1) return fault(Text_Security_Level);
        if ((level & 1) && Trim(cells[SM_Auth_Mode]).isEmpty()) return fault(Text_Auth_Mode);
        if ((level & 2) && Trim(cells[SM_Priv_Mode]).isEmpty()) return fault(Text_Priv_Mode);
    }
    // The pool takes what the image builder will put into it.
    for (const String& text : SNMP_Pool_Texts({cells[SM_Version], oid, cells[SM_Community], cells[SM_User],
                                               cells[SM_Auth_Pass], cells[SM_Priv_Pass]}))
        pool.Add(text);
    return std::nullopt;
}

// What makes two enabled rows the same request, blanks around the texts aside.
struct TRequestKey {
    String Address, Version, OID;
    bool operator==(const TRequestKey&) const = default;
};

size_t qHash(const TRequestKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Address, key.Version, key.OID);
}

// The pair named is the one a row-by-row comparison meets first: the
// earliest row that has a later twin, with its first twin. OK runs this on
// every full table, so each row is trimmed once and looked up once, not
// compared with every row after it.
std::optional<TSNMPFault> Check_Duplicates(const std::vector<TRowTexts>& rows)
{
    QHash<TRequestKey, int> first;
    int earliest = -1, twin = -1;
    for (int j = 0; j < int(rows.size()); ++j) {
        const TRowTexts& row = rows[std::size_t(j)];
        if (!SNMP_Row_Enabled(row[SM_Enable])) continue;
        TRequestKey key{Trim(row[SM_IP_Address]), Trim(row[SM_Version]), Trim(row[SM_OID])};
        const auto seen = first.constFind(key);
        if (seen == first.constEnd())
            first.insert(std::move(key), j);
        else if (earliest < 0 || *seen < earliest) {
            earliest = *seen;
            twin = j;
        }
    }
    if (earliest < 0) return std::nullopt;
    return TSNMPFault{Text_Same_Request, earliest + 1, twin + 1};
}

} // namespace

std::optional<TSNMPFault> Check_SNMP_Manager(const std::vector<TRowTexts>& rows)
{
    TSNMPStringPool pool;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!SNMP_Row_Enabled(rows[i][SM_Enable])) continue;
        if (auto fault = Check_Row(rows[i], int(i) + 1, pool)) return fault;
    }
    if (auto fault = Check_Duplicates(rows)) return fault;
    if (pool.Bytes() > SNMP_Pool_Capacity) return TSNMPFault{Text_Too_Many_Characters};
    return std::nullopt;
}

String SNMP_Fault_Text(const TSNMPFault& fault)
{
    if (fault.Other_Row > 0)
        return Lang_Text(Text_Error_Rows) + IntToStr(fault.Row) + Lang_Text(Text_And) + IntToStr(fault.Other_Row) +
               Lang_Text(fault.Slot);
    if (fault.Row > 0) return Lang_Text(Text_Error_Row) + IntToStr(fault.Row) + Lang_Text(fault.Slot);
    return Lang_Text(fault.Slot);
}

TSNMPFaultCell SNMP_Fault_Cell(const TSNMPFault& fault)
{
    if (fault.Slot >= Text_OID_First && fault.Slot < Text_OID_First + 6) return {fault.Row, SM_OID};
    struct TSlotCol {
        int Slot;
        int Col;
    };
    static constexpr TSlotCol cols[] = {
        {Text_IP, SM_IP_Address},          {Text_Get_Needs_Timer, SM_On_Timer},
        {Text_Time, SM_Time},              {Text_Number_Bytes_255, SM_Num_Bytes},
        {Text_Conversion, SM_Conversion},  {Text_Security_Level, SM_Security_Level},
        {Text_Auth_Mode, SM_Auth_Mode},    {Text_Priv_Mode, SM_Priv_Mode},
    };
    for (const TSlotCol& c : cols)
        if (c.Slot == fault.Slot) return {fault.Row, c.Col};
    // The second of two same requests is the one to change.
    if (fault.Slot == Text_Same_Request) return {fault.Other_Row, SM_IP_Address};
    return {};
}

/*
 * Holds the pick lists of the DALI access window's two rule tables and the checks run over their
 * cell texts. Every table is first cut at its first row whose key cell is empty after trimming.
 * The Functions rows are then checked in two passes, and the enabled rules in a third, with the
 * number of kept Functions rows as the bound for every function number a rule names. The first
 * fault is returned as a text slot, a row and an optional bound. DALI_Fault_Text turns a fault
 * into a message, and DALI_Fault_Cell turns it into the grid cell it is about.
 */
#include "tables/dali/UDALI_AccessRules.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/SysUtils.h"

#include <algorithm>

const std::vector<String> DALI_Dev_Sen_List = {QStringLiteral("Device"), QStringLiteral("Sensor")};

const std::vector<String> DALI_Device_Types = {
    QStringLiteral("Fluorescent Lamp"), QStringLiteral("Emergency Lamp"), QStringLiteral("High Voltage Discharge"),
    QStringLiteral("Alogen Lamp"),      QStringLiteral("Dimmer"),         QStringLiteral("Converter"),
    QStringLiteral("Led Lamp"),         QStringLiteral("Actuator On Off"), QStringLiteral("Color Control"),
    QStringLiteral("Sequencer")};

const std::vector<String> DALI_Sensor_Types = {
    QStringLiteral("Generic Input"), QStringLiteral("Push Button"),  QStringLiteral("Absolute Input"),
    QStringLiteral("Occupancy Sensor"), QStringLiteral("Light Sensor"), QStringLiteral("Color Sensor"),
    QStringLiteral("Relative Input")};

const std::vector<String> DALI_Num_Bytes_List = {QStringLiteral("1"), QStringLiteral("2")};

const std::vector<String> DALI_Function_Names = {
    QStringLiteral("Function Null"), QStringLiteral("Multiplication"), QStringLiteral("Division"),
    QStringLiteral("Addition"),      QStringLiteral("Subtraction"),    QStringLiteral("Set Out"),
    QStringLiteral("Dim Up"),        QStringLiteral("Dim Down"),       QStringLiteral("Toggle"),
    QStringLiteral("Ramp Start"),    QStringLiteral("Ramp Stop")};

const std::vector<String> DALI_Condition_Names = {
    QStringLiteral("No Condition"),         QStringLiteral("When Equal to Value"),  QStringLiteral("When Lower to Value"),
    QStringLiteral("When Greater to Value"), QStringLiteral("AND Logic with Value"), QStringLiteral("OR Logic with Value"),
    QStringLiteral("XOR Logic with Value"), QStringLiteral("NAND Logic with Value"), QStringLiteral("NOR Logic with Value")};

namespace {

const std::vector<String> Button_Events = {
    QStringLiteral("Button Released"), QStringLiteral("Button Pressed"),    QStringLiteral("Short Press"),
    QStringLiteral("Double Press"),    QStringLiteral("Long Press Start"),  QStringLiteral("Long Press Repeat"),
    QStringLiteral("Long Press Stop"), QStringLiteral("Button Free"),       QStringLiteral("Button Stuck")};
const std::vector<String> Nand_Events = {QStringLiteral("No Movement"), QStringLiteral("Vacant"),
                                         QStringLiteral("Presence Sensor")};
const std::vector<String> And_Events = {QStringLiteral("Movement"), QStringLiteral("Still Vacant"),
                                        QStringLiteral("Occupied"), QStringLiteral("Still Occupied"),
                                        QStringLiteral("Movement Sensor")};

bool Holds(const std::vector<String>& list, const String& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The device and sensor type names are matched without regard to case, while events are matched
// exactly through Holds.
bool Holds_Any_Case(const std::vector<String>& list, const String& text)
{
    return std::any_of(list.begin(), list.end(), [&](const String& entry) { return AnsiSameText(entry, text); });
}

int Int_Or(const String& text, int fallback)
{
    return StrToIntDef(text, fallback);
}

// A text that is not a number reads as -1, so it fails every range whose low end is 0 or more.
bool In_Range(const String& text, int low, int high)
{
    const int v = Int_Or(text, -1);
    return v >= low && v <= high;
}

// The condition slot of each event kind, in the order of DALI_Condition_For_Event.
int Condition_Fault_Slot(const String& condition)
{
    if (condition == DALI_Cond_Equal) return 2564;
    if (condition == DALI_Cond_Nand) return 2565;
    return 2566;
}

// Pass 1 needs a condition on every row. An event from the lists must carry exactly its own
// condition, and any other event text must read as a number with the given separator. Pass 2
// bounds the "next" cell. A fault from pass 1 stops the check before pass 2 runs.
std::optional<TDALIFault> Check_Functions(const std::vector<TDALIFunctionRow>& rows, int n, QChar decimal)
{
    for (int i = 0; i < n; ++i) {
        const TDALIFunctionRow& cells = rows[std::size_t(i)];
        const int row = i + 1;
        const String condition = Trim(cells[1]);
        if (condition.isEmpty()) return TDALIFault{2550, row};
        const String event = Trim(cells[2]);
        const String required = DALI_Condition_For_Event(event);
        if (!required.isEmpty()) {
            if (condition != required) return TDALIFault{Condition_Fault_Slot(required), row};
            continue;
        }
        float value = 0;
        // Only events that need no condition get here. For example, "12,5" is a value when decimal
        // is ','.
        if (!Str_To_Single(event, decimal, value)) return TDALIFault{2551, row};
    }
    for (int i = 0; i < n; ++i) {
        const String next = Trim(rows[std::size_t(i)][5]);
        // An empty cell in column 5 is allowed, and a filled one must name a row from 0 to n. A
        // text that is not a number reads as 500000, which is past n for any table smaller than
        // that, so it is reported with n as the bound.
        if (next.isEmpty()) continue;
        const int v = Int_Or(next, 500000);
        if (v < 0 || v > n) return TDALIFault{2552, i + 1, n};
    }
    return std::nullopt;
}

std::optional<TDALIFault> Check_Rules(const std::vector<TDALIRuleRow>& rows, int count, int n)
{
    for (int i = 0; i < count; ++i) {
        const TDALIRuleRow& rule = rows[std::size_t(i)];
        // Disabled rules are skipped completely, but they still count toward the row numbers.
        if (!rule.Enable) continue;
        const int row = i + 1;
        const auto& c = rule.Cells;
        const String type = Trim(c[1]);
        // Only the exact text "Device" selects the device type list; any other Dev/Sen text is
        // judged against the sensor types.
        if (Trim(c[0]) == QStringLiteral("Device")) {
            if (!Holds_Any_Case(DALI_Device_Types, type)) return TDALIFault{2529, row};
        } else if (!Holds_Any_Case(DALI_Sensor_Types, type)) {
            return TDALIFault{2530, row};
        }
        if (!In_Range(c[2], 0, 63)) return TDALIFault{2531, row};
        if (!In_Range(c[3], 0, 255)) return TDALIFault{2532, row};
        if (!In_Range(c[4], 0, 255)) return TDALIFault{2536, row};
        if (!In_Range(c[5], 0, 100000000)) return TDALIFault{2533, row};
        if (!In_Range(c[6], 0, 100000000)) return TDALIFault{2534, row};
        const String function = Trim(c[7]);
        if (!function.isEmpty()) {
            // The number is the text before the first blank, matching the pick list's "r -
            // mnemonic" form. For example, "3 - Dim Up" reads as 3, and "0 - None" reads as 0,
            // which always passes.
            const int blank = function.indexOf(u' ');
            const String number = Trim(blank < 0 ? function : function.left(blank));
            const int v = Int_Or(number, 5000000);
            if (v < 0 || v > n) return TDALIFault{2553, row, n};
        }
        if (!In_Range(c[8], 0, 1440)) return TDALIFault{2535, row, 1440};
    }
    return std::nullopt;
}

// Counts the leading rows whose trimmed key is not empty and stops at the first empty one. For
// example, keys "a", " b", "  ", "c" give 2, so "c" is neither checked nor saved.
template <class Row, class Key>
int Key_Rows(const std::vector<Row>& rows, Key key)
{
    int n = 0;
    while (n < int(rows.size()) && !Trim(key(rows[std::size_t(n)])).isEmpty()) ++n;
    return n;
}

} // namespace

// The 17 events are kept in the order button, NAND, AND, which is also the order
// DALI_Condition_For_Event tests them in.
const std::vector<String> DALI_Event_Names = [] {
    std::vector<String> events = Button_Events;
    events.insert(events.end(), Nand_Events.begin(), Nand_Events.end());
    events.insert(events.end(), And_Events.begin(), And_Events.end());
    return events;
}();

// Builds 81 names: the 64 short addresses counted from 0, then the groups counted from 1, then
// broadcast.
std::vector<String> DALI_Channel_Names()
{
    std::vector<String> names;
    for (int i = 0; i < 64; ++i) names.push_back(QStringLiteral("DALI Channel ") + String::number(i));
    for (int i = 1; i <= 16; ++i) names.push_back(QStringLiteral("DALI Group ") + String::number(i));
    names.push_back(QStringLiteral("DALI Broadcast"));
    return names;
}

// Row r of the Functions table appears as number r + 1, which is the number Check_Rules reads
// back. For example, mnemonics {"Up", ""} give "0 - None", "1 - Up" and "2 - ".
std::vector<String> DALI_Function_Pick_List(const std::vector<String>& mnemonics)
{
    std::vector<String> list{DALI_No_Function};
    for (std::size_t r = 0; r < mnemonics.size(); ++r)
        list.push_back(String::number(r + 1) + QStringLiteral(" - ") + mnemonics[r]);
    return list;
}

String DALI_Condition_For_Event(const String& event)
{
    if (Holds(Button_Events, event)) return DALI_Cond_Equal;
    if (Holds(Nand_Events, event)) return DALI_Cond_Nand;
    if (Holds(And_Events, event)) return DALI_Cond_And;
    return {};
}

int DALI_Function_Key_Rows(const std::vector<TDALIFunctionRow>& rows)
{
    return Key_Rows(rows, [](const TDALIFunctionRow& r) { return r[0]; });
}

int DALI_Rule_Key_Rows(const std::vector<TDALIRuleRow>& rows)
{
    return Key_Rows(rows, [](const TDALIRuleRow& r) { return r.Cells[0]; });
}

TDALI2Tables DALI_Cut_At_Key(const TDALI2Tables& tables)
{
    TDALI2Tables cut;
    // Both cuts are prefixes, so a row after the first empty key is dropped even if it holds data.
    cut.Functions.assign(tables.Functions.begin(), tables.Functions.begin() + DALI_Function_Key_Rows(tables.Functions));
    cut.Rules.assign(tables.Rules.begin(), tables.Rules.begin() + DALI_Rule_Key_Rows(tables.Rules));
    return cut;
}

std::optional<TDALIFault> Check_DALI_Tables(const TDALI2Tables& tables, QChar decimal)
{
    // n is the count of kept Functions rows, and it bounds both the "next" cells and the rules'
    // function numbers.
    const int n = DALI_Function_Key_Rows(tables.Functions);
    if (auto fault = Check_Functions(tables.Functions, n, decimal)) return fault;
    return Check_Rules(tables.Rules, DALI_Rule_Key_Rows(tables.Rules), n);
}

String DALI_Fault_Text(const TDALIFault& fault)
{
    // A bound of -1 formats the message with the row alone; any other value adds the bound as a
    // second argument.
    if (fault.Bound < 0) return Format(Lang_Text(fault.Slot), {fault.Row});
    return Format(Lang_Text(fault.Slot), {fault.Row, fault.Bound});
}

TDALIFaultCell DALI_Fault_Cell(const TDALIFault& fault)
{
    // A Functions row's cell i stands in column i + 1, a rule's in column i + 2.
    struct TSlotCell {
        int Slot;
        bool Functions;
        int Cell;
    };
    static constexpr TSlotCell cells[] = {
        {2550, true, 1}, {2564, true, 1}, {2565, true, 1}, {2566, true, 1}, {2551, true, 2}, {2552, true, 5},
        {2529, false, 1}, {2530, false, 1}, {2531, false, 2}, {2532, false, 3}, {2536, false, 4},
        {2533, false, 5}, {2534, false, 6}, {2553, false, 7}, {2535, false, 8},
    };
    // Unknown slots fall through to a default cell. For example, slot 2552 is Functions cell 5, so
    // column 6, and slot 2553 is rule cell 7, so column 9.
    for (const TSlotCell& c : cells)
        if (c.Slot == fault.Slot) return {c.Functions, c.Functions ? c.Cell + 1 : c.Cell + 2};
    return {};
}

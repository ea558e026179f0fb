/*
 * Describes the DMX default values table's columns. It reads the channel count from the parameters
 * file, falling back to the whole universe when the file or its node is missing, and it finds the
 * first default value outside 0 to 255.
 */
#include "tables/dmx/UDMXDefValFiles.h"

#include "core/UConfigStore.h"
#include "core/ULanguage.h"
#include "platform/Files.h"
#include "platform/Xml.h"

const TTableLayout& DMX_Default_Values_Layout()
{
    // Of the three columns, only the default value has a load default and a reset value, both "0".
    static const TTableLayout layout{
        nullptr, No_Key_Col,
        {
            {.Header = 1304, .Width = 100},
            {.Header = 1305, .Width = 100, .Color = Rgb(0xE0FAFE), .Attr = "Default_Value", .Load_Default = "0",
             .Reset = "0"},
            {.Header = 1306, .Width = 250, .Attr = "Mnemonic"},
        },
        "Row"};
    return layout;
}

int DMX_Channel_Count(const String& path)
{
    // A missing file, a missing root or a missing count node all read as DMX_Max_Channels.
    if (!PathExists(path)) return DMX_Max_Channels;
    TXMLDocument doc;
    Load_Configuration_File(doc, path);
    const TXMLNode root = doc.DocumentElement();
    const TXMLNode node = root ? root.ChildNode(QStringLiteral("DMX_Num_Channels")) : TXMLNode();
    if (!node) return DMX_Max_Channels;
    // A count the gateway cannot have would leave the table without rows or
    // beyond the universe: the full universe is the safe reading.
    const int count = StrToIntDef(node.Text(), -1);
    return count >= 1 && count <= DMX_Max_Channels ? count : DMX_Max_Channels;
}

std::optional<int> Check_DMX_Default_Values(const std::vector<TRowTexts>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A text that is not a number reads as -1 and fails. rows[i] is grid row i + 1, so "256"
        // in rows[2] returns 3.
        const int value = StrToIntDef(rows[i][DMX_Default_Value], -1);
        if (value < 0 || value > 255) return int(i) + 1;
    }
    return std::nullopt;
}

String DMX_Fault_Text(int row)
{
    return Lang_Text(1307) + IntToStr(row) + Lang_Text(1308);
}

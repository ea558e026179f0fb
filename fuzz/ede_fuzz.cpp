// Arbitrary bytes through the EDE reader: it never fails, refuses whole or
// keeps only the object types the BACnet tables serve, every listed text is
// within the field bound and can be saved in a table file, and every data
// line splits into exactly sixteen trimmed fields.

#include "platform/TextCodec.h"
#include "tables/bacnet/UEDEFile.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Listable(const String& text)
{
    return text.size() <= EDE_Max_Field_Chars && FirstUnstorableChar(text) < 0 && text == Trim(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TEDERead read = Parse_EDE_Bytes(bytes);
    if (read.Fault != TEDEFault::None && (!read.List.empty() || read.Cleaned_Line != 0)) __builtin_trap();
    if (read.Fault == TEDEFault::Field_Too_Long && read.Line < 1) __builtin_trap();
    for (const auto& var : read.List) {
        if (!EDE_Type_Supported(var->Obj_Type)) __builtin_trap();
        if (var->Do_Write != var->Settable || !var->Do_Import || !var->Do_Read) __builtin_trap();
        for (const String* text : {&var->Key_Name, &var->Obj_Name, &var->Description, &var->Present_Value_Default,
                                   &var->Min_Present_Value, &var->Max_Present_Value, &var->Hi_Limit, &var->Low_Limit,
                                   &var->State_Text_Reference, &var->Unit_Code, &var->Vendor_Specific_Address})
            if (!Listable(*text)) __builtin_trap();
    }
    const String text = DecodeText(bytes);
    const std::vector<String> fields = Split_EDE_Line(text.left(4096));
    if (fields.size() != 16) __builtin_trap();
    for (const String& field : fields)
        if (field != Trim(field)) __builtin_trap();
    return 0;
}

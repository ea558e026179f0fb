// Arbitrary bytes as the answer of a reader's child, read by the parent as the
// legacy workbook reader and the database reader read them: truncated,
// oversized and malformed answers end in a clear error, and what is read stays
// within the caps the child keeps and the grid's own limits.

#include "grid/services/ZvGridOffice.h"
#include "grid/services/ZvOfficeFiles.h"
#include "platform/Grids.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20) return 0;
    const QByteArray answer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 3 < 2) {
        try {
            const TLegacyAnswer read = ReadLegacyAnswer(answer, data[0] % 3 == 1);
            if (read.Names.size() > TLegacyAnswer::MaxSheets || read.Sheet >= int(read.Names.size())) __builtin_trap();
            std::pair<int, int> last{0, 0};
            for (const auto& [at, text] : read.Data.Cells) {
                if (at <= last || at.first > TLegacyAnswer::MaxRows || at.second < 1 || at.second > TLegacyAnswer::MaxCols)
                    __builtin_trap();
                last = at;
            }
        } catch (const Exception&) {
        }
        return 0;
    }
    try {
        const auto records = RecordsFromAnswer(answer);
        const int fields = records->FieldCount();
        if (fields < 0 || fields > TGridCellStore::MaxCols) __builtin_trap();
        for (int i = 0; i < fields; ++i) records->FieldName(i);
        for (int n = 0; !records->Eof(); ++n) {
            if (n > TGridCellStore::MaxRows) __builtin_trap();
            for (int i = -1; i <= fields; ++i) records->HasValue(i), records->Value(i);
            records->MoveNext();
        }
    } catch (const Exception&) {
    }
    return 0;
}

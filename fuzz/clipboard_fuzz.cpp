// Arbitrary bytes pasted from the clipboard, as the grid's cell format or as text, into a grid that may grow
// or insert rows, at a cell near the grid's origin or near its last column: a refused paste raises EZvGridError
// and leaves the grid as it was; nothing crashes, reads out of bounds or allocates without bound.

#include "fuzz/GridReaderFuzz.h"

#include "grid/ZvGridOptions.h"
#include "platform/Clipbrd.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool memoryClipboard = [] {
        SetClipboardStore(std::make_shared<TMemoryClipboardStore>());
        return true;
    }();
    (void)memoryClipboard;
    return grid_fuzz::ReadInto<EZvGridError>(data, size, [](TZvStringGrid& grid, std::uint8_t options, QBuffer& buffer) {
        grid.SetOptions(grid.Options() + goEditing);
        TNavigation* nav = grid.Navigation();
        nav->SetAllowFmtClipboard(true);
        nav->SetAllowClipboardColGrow(options & 2);
        nav->SetAllowClipboardRowGrow(options & 4);
        nav->SetClipboardPasteAction((options & 8) ? TClipboardPasteAction::paInsert : TClipboardPasteAction::paReplace);
        // Near the last column a grid can hold, the block's reach is what decides.
        const int col = (options & 16) ? 65530 + (options >> 5) : 1 + (options >> 6);
        const int row = 1 + ((options >> 5) & 1);
        Clipboard().Clear();
        if (options & 1) Clipboard().SetData(String::fromLatin1(MIME_GRID_CELLS), WrapGridCells(buffer.data()));
        else Clipboard().SetAsText(String::fromUtf8(buffer.data()));
        int cols = 0, rows = 0;
        grid.PasteAt(col, row, cols, rows);
    });
}

// Arbitrary bytes as a fixed-width text file, cut at positions the first bytes choose: the reader either refuses
// the file before the grid changes or fills one cell per field; nothing crashes or reads out of bounds.

#include "fuzz/GridReaderFuzz.h"

#include "grid/support/ZvGridTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grid_fuzz::ReadInto<Exception>(data, size, [](TZvStringGrid& grid, std::uint8_t options, QBuffer& buffer) {
        // The low bits give two to four positions (some 0 or out of order, which the reader must sort or refuse),
        // taken from the first bytes; the rest is the file.
        QByteArray bytes = buffer.data();
        TIntList positions;
        for (int i = 0; i <= (options & 3) && !bytes.isEmpty(); ++i) {
            positions.Add(uchar(bytes.front()) % 40);
            bytes.remove(0, 1);
        }
        grid.SetSaveFixedCells(options & 4);
        const int maxRows = options & 8 ? -1 : (options >> 5);
        grid.LoadFromFixed(grid_fuzz::InputFile(bytes, "in.txt"), &positions, options & 16, maxRows);
    });
}

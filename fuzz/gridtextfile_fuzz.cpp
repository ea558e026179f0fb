// Arbitrary bytes as a grid text file: a file whose counts give no grid, or one past the grid's limits, is refused
// before the grid changes; any other fills the cells its lines name inside the counted grid.

#include "fuzz/GridReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grid_fuzz::ReadInto<EZvGridError>(data, size, [](TZvStringGrid& grid, std::uint8_t options, QBuffer& buffer) {
        grid.SetSaveFixedCells(options & 1);
        grid.SetSaveFixedRows(options & 2);
        grid.SetSaveFixedCols(options & 4);
        grid.SetMultilinecells(options & 8);
        if (options & 16) grid.SetFixedCols(1);
        grid.LoadFromFile(grid_fuzz::InputFile(buffer.data(), "in.txt"));
    });
}

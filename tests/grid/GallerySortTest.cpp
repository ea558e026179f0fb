// The gallery's header-sort window as a user drives it: row check boxes
// ticked in column 0, headers clicked beside the hidden column, with and
// without Shift. The ticks mark rows by place (the window does not ask the
// marks to travel with their rows), so no sort may add or drop one.

#include "examples/gallery/GallerySort.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct GallerySort : ::testing::Test {
    TTestSeams Seams;
    std::unique_ptr<TGallerySortForm> Form;
    TZvStringGrid* Grid = nullptr;
    void SetUp() override
    {
        Seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
        Form = std::make_unique<TGallerySortForm>(nullptr);
        Form->Show();
        QApplication::processEvents();
        Grid = Form->Grid;
    }
    void Click(int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const TRect r = Grid->CellRect(col, row);
        const TPoint at{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        Simulate::MouseDown(Grid, at, Qt::LeftButton, modifiers);
        Simulate::MouseUp(Grid, at, Qt::LeftButton, modifiers);
        QApplication::processEvents();
    }
    // What column 0 shows on each normal row: ticked or not.
    std::vector<bool> Ticks()
    {
        std::vector<bool> out;
        for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) out.push_back(Grid->GetRowSelect(r));
        return out;
    }
};

TEST_F(GallerySort, HeaderSortsKeepEveryTickInItsPlace)
{
    ASSERT_EQ(Grid->NumHiddenColumns(), 1);
    std::mt19937 random(72);
    std::vector<bool> model(std::size_t(Grid->RowCount() - Grid->FixedRows()), false);
    std::string steps;
    for (int step = 0; step < 120; ++step) {
        const int kind = int(random() % 3);
        if (kind == 0) {
            const int row = Grid->FixedRows() + int(random() % model.size());
            Click(0, row);
            model[std::size_t(row - Grid->FixedRows())] = !model[std::size_t(row - Grid->FixedRows())];
            steps += "tick " + std::to_string(row) + "; ";
        } else {
            const int col = 1 + int(random() % (Grid->ColCount() - 1));
            Click(col, 0, kind == 2 ? Qt::ShiftModifier : Qt::NoModifier);
            steps += std::string(kind == 2 ? "shift+" : "") + "header " + std::to_string(col) + "; ";
        }
        ASSERT_EQ(Ticks(), model) << steps;
    }
}

} // namespace

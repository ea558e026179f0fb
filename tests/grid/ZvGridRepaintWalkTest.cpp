// What a grid shows after the user moves about in it, laid out either way,
// with merged areas, hidden columns and more fixed columns or without: every
// cell the selection, the current cell or the pointer leaves or reaches is
// repainted where it stands on screen, with what its frames draw into the
// cells beside it and with the merged area it belongs to, so the window
// always shows what a fresh paint of the whole grid draws.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The areas a walk meets, by stored column: two by two, along one row, down
// one column, one that starts in the fixed column and reaches into the
// scrolling ones, one that does so only with two fixed columns, and one
// whose base column is the one hidden.
struct TArea {
    int Col, Row, SpanX, SpanY;
};
const TArea Merges[] = {{2, 2, 2, 2}, {4, 6, 3, 1}, {7, 8, 1, 3}, {0, 10, 2, 1}, {1, 7, 2, 1}, {5, 11, 2, 2}};
constexpr int HiddenCol = 5;

struct TLayout {
    TBiDiMode Mode;
    bool Merged;
    bool Hidden;    // stored column HiddenCol hidden, inside two of the areas
    int FixedCols;
    const char* Name;
};
void PrintTo(const TLayout& layout, std::ostream* os) { *os << layout.Name; }
constexpr TBiDiMode Ltr = TBiDiMode::bdLeftToRight, Rtl = TBiDiMode::bdRightToLeft;
const TLayout Layouts[] = {
    {Ltr, false, false, 1, "LeftToRight"},
    {Rtl, false, false, 1, "RightToLeft"},
    {Ltr, true, false, 1, "LeftToRightMerged"},
    {Rtl, true, false, 1, "RightToLeftMerged"},
    {Ltr, true, true, 1, "LeftToRightMergedHiddenColumn"},
    {Rtl, true, true, 1, "RightToLeftMergedHiddenColumn"},
    {Ltr, true, false, 2, "LeftToRightMergedTwoFixedColumns"},
    {Rtl, true, false, 2, "RightToLeftMergedTwoFixedColumns"},
};

struct RepaintWalk : GridOnForm<>, ::testing::WithParamInterface<TLayout> {
    void Build(const TLayout& layout)
    {
        ClearKeyStates();
        PlaceGrid({460, 300}, {420, 260});
        grid->SetColCount(9);
        grid->SetRowCount(24);
        for (int c = 0; c < 9; ++c) grid->SetColWidths(c, 55 + 6 * c);
        for (int c = 1; c < 9; ++c) grid->SetCells(c, 0, "H" + IntToStr(c));
        for (int r = 1; r < 24; ++r)
            for (int c = 1; c < 9; ++c) grid->SetCells(c, r, IntToStr(c * 100 + r));
        grid->SetCellEx(3, 4, "<a href=\"x\">link</a> here");
        grid->SetFixedCols(layout.FixedCols);
        if (layout.Merged)
            for (const TArea& a : Merges) grid->MergeCells(a.Col, a.Row, a.SpanX, a.SpanY);
        if (layout.Hidden) grid->HideColumn(HiddenCol);
        grid->SetOptions(grid->Options() + goRangeSelect);
        grid->SetSelectionRectangle(true);
        grid->SetActiveCellShow(true);
        grid->SetActiveRowShow(true);
        grid->SetURLUnderlineOnHover(true);
        grid->SetColor(clWhite);
        grid->SetBiDiMode(layout.Mode);
        form->Show();
        grid->SetFocus();
        QApplication::processEvents();
    }
    void TearDown() override { ClearKeyStates(); }

    QImage Shown() { return grid->Handle()->grab().toImage(); }
    QImage Fresh(QImage::Format format) { return grid->PaintToImage().convertToFormat(format); }

    // The cells where two pictures of the grid differ, for the failure's message.
    std::string Differing(const QImage& a, const QImage& b)
    {
        std::string cells;
        TGridCoord last{-2, -2};
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) == b.pixel(x, y)) continue;
                const TGridCoord c = grid->MouseCoord(x, y);
                if (c.X == last.X && c.Y == last.Y) continue;
                const std::string name = " " + std::to_string(c.X) + "," + std::to_string(c.Y);
                if (cells.find(name + " ") == std::string::npos && cells.size() < 200) cells += name + " ";
                last = c;
            }
        return cells;
    }

    // A point inside the cell, or a client point when the cell is off screen.
    TPoint Inside(int col, int row, std::mt19937& rng)
    {
        const TRect r = grid->CellRect(col, row);
        if (r.IsEmpty()) return {int(rng() % unsigned(grid->ClientWidth())), int(rng() % unsigned(grid->ClientHeight()))};
        return {r.Left + 2 + int(rng() % unsigned(std::max(1, r.Width() - 4))),
                r.Top + 2 + int(rng() % unsigned(std::max(1, r.Height() - 4)))};
    }
};

}  // namespace

// Seeded walks of keys, clicks, drags and pointer moves; after every step
// the window is compared with a fresh paint. A stale highlight left where a
// cell would stand in the other layout, a frame or header edge drawn past a
// cell's lines and never taken back, a row that showed as current and kept
// its colour, or a covered part of a merged area the selection reached or
// left and nobody repainted, is the fault this finds.
TEST_P(RepaintWalk, TheWindowShowsAFreshPaintAfterEveryKeyAndClick)
{
    struct Key {
        int key;
        Qt::KeyboardModifiers mods;
        const char* name;
    };
    const Key keys[] = {{Qt::Key_Left, Qt::NoModifier, "Left"},
                        {Qt::Key_Right, Qt::NoModifier, "Right"},
                        {Qt::Key_Up, Qt::NoModifier, "Up"},
                        {Qt::Key_Down, Qt::NoModifier, "Down"},
                        {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
                        {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
                        {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
                        {Qt::Key_Up, Qt::ShiftModifier, "Shift+Up"},
                        {Qt::Key_Home, Qt::NoModifier, "Home"},
                        {Qt::Key_End, Qt::NoModifier, "End"},
                        {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
                        {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
                        {Qt::Key_Tab, Qt::NoModifier, "Tab"}};
    const TLayout& layout = GetParam();
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        form = std::make_unique<TForm>(nullptr);
        Build(layout);
        const unsigned cols = unsigned(grid->ColCount() - 1);
        std::mt19937 rng(seed);
        std::string steps;
        for (int step = 0; step < 60; ++step) {
            const int col = 1 + int(rng() % cols), row = 1 + int(rng() % 12u);
            switch (rng() % 6u) {
            case 0:
            case 1: {
                const Key& k = keys[rng() % std::size(keys)];
                steps += std::string(" ") + k.name;
                Simulate::Key(grid, k.key, k.mods);
                break;
            }
            case 2: {
                const bool shift = rng() % 3u == 0;
                steps += std::string(shift ? " shift-click " : " click ") + std::to_string(col) + ","
                         + std::to_string(row);
                const TPoint p = Inside(col, row, rng);
                const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
                Simulate::MouseDown(grid, p, Qt::LeftButton, m);
                Simulate::MouseUp(grid, p, Qt::LeftButton, m);
                break;
            }
            case 3: {
                const int toCol = 1 + int(rng() % cols), toRow = 1 + int(rng() % 12u);
                steps += " drag " + std::to_string(col) + "," + std::to_string(row) + "-" + std::to_string(toCol)
                         + "," + std::to_string(toRow);
                const TPoint from = Inside(col, row, rng), to = Inside(toCol, toRow, rng);
                Simulate::MouseDown(grid, from);
                Simulate::MouseMove(grid, {(from.X + to.X) / 2, (from.Y + to.Y) / 2}, Qt::LeftButton);
                Simulate::MouseMove(grid, to, Qt::LeftButton);
                Simulate::MouseUp(grid, to);
                break;
            }
            default: {
                steps += " over " + std::to_string(col) + "," + std::to_string(row);
                Simulate::MouseMove(grid, Inside(col, row, rng));
                break;
            }
            }
            const QImage shown = Shown(), fresh = Fresh(shown.format());
            if (shown != fresh) {
                ADD_FAILURE() << "the window differs from a fresh paint in " << Differing(shown, fresh)
                              << " after:" << steps;
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, RepaintWalk, ::testing::ValuesIn(Layouts),
                         [](const ::testing::TestParamInfo<TLayout>& info) { return std::string(info.param.Name); });

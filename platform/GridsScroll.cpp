// The platform grid's repainting and scroll bars: which cells a change
// repaints, and the thumb (0..127) that stands for the top-left cell.
#include "platform/Grids.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int ScrollRange = 127;

int RoundDiv(long long num, long long den)
{
    if (den == 0) return 0;
    return int((2 * num + den) / (2 * den));
}

} // namespace

// ---- Repainting ------------------------------------------------------------------------------
void TCustomGrid::InvalidateCell(int ACol, int ARow)
{
    // A grid filled before its first paint, or after a change that repaints
    // it all, has nothing to add per cell.
    if (!HandleAllocated() || WholeInvalid() || ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return;
    // Most cells written are off screen: the rows that can show are known
    // before the geometry is worked out.
    // (A cell off screen may still belong to an area that shows.)
    if (ARow >= FFixedRows && (ARow < FTopLeft.Y || ARow >= RowReachEnd()) && !HasCellAreas()) return;
    InvalidateRect(TGridRect{ACol, ARow, ACol, ARow});
}

int TCustomGrid::RowReachEnd() const
{
    // The control's whole height bounds its client area: a row told to
    // repaint in the scroll bar's strip is cut off by the box anyway.
    // Filling a table asks this for every cell, so the walk is kept until a
    // height, the top row, the lines or the window's size changes.
    const int extent = Height();
    const int lineWidth = LineWidthFor(false);
    TRowReach& reach = FRowReach;
    if (reach.Top != FTopLeft.Y || reach.Extent != extent || reach.LineWidth != lineWidth
        || reach.Stamp != FRowHeightsStamp || reach.Rows != FRowCount) {
        int y = 0;
        int r = FTopLeft.Y;
        while (r < FRowCount && y < extent) y += FRowHeights[std::size_t(r++)] + lineWidth;
        reach = {FTopLeft.Y, extent, lineWidth, FRowHeightsStamp, FRowCount, r};
    }
    return reach.End;
}

void TCustomGrid::InvalidateCol(int ACol)
{
    if (HandleAllocated()) InvalidateRect(TGridRect{ACol, 0, ACol, FRowCount - 1});
}

void TCustomGrid::InvalidateRow(int ARow)
{
    if (HandleAllocated()) InvalidateRect(TGridRect{0, ARow, FColCount - 1, ARow});
}

void TCustomGrid::InvalidateGrid()
{
    Invalidate();
}

void TCustomGrid::InvalidateRect(const TGridRect& ARect)
{
    if (!HandleAllocated() || WholeInvalid()) return;
    const TGridRect block = HasCellAreas() ? WithCellAreas(ARect) : ARect;
    const TRect r = BoxRect(block.Left, block.Top, block.Right, block.Bottom);
    if (r.IsEmpty()) return;
    const int reach = NeighbourReach();
    TWinControl::InvalidateRect({r.Left - reach, r.Top - reach, r.Right + reach, r.Bottom + reach});
}

TGridRect TCustomGrid::WithCellAreas(const TGridRect& ARect)
{
    TGridRect block{std::min(ARect.Left, ARect.Right), std::min(ARect.Top, ARect.Bottom),
                    std::max(ARect.Left, ARect.Right), std::max(ARect.Top, ARect.Bottom)};
    // Only the cells on screen are asked: a block as long as the grid (a
    // whole column) costs no more than the rows that show.
    const auto shown = [](const TAxis& a, int from, int to) {
        std::vector<int> cells;
        for (int i = std::max(from, 0); i <= std::min(to, a.FixedCount - 1); ++i) cells.push_back(i);
        for (int i = std::max(from, a.First); i <= std::min(to, a.LastVisible); ++i) cells.push_back(i);
        return cells;
    };
    const TAxis h = Axis(true), v = Axis(false);
    const TGridRect asked = block;
    for (int row : shown(v, asked.Top, asked.Bottom))
        for (int col : shown(h, asked.Left, asked.Right)) {
            const TGridRect a = CellArea(col, row);
            block = {std::min(block.Left, a.Left), std::min(block.Top, a.Top), std::max(block.Right, a.Right),
                     std::max(block.Bottom, a.Bottom)};
        }
    return block;
}

bool TCustomGrid::HasCellAreas() const
{
    return false;
}

TGridRect TCustomGrid::CellArea(int ACol, int ARow)
{
    return {ACol, ARow, ACol, ARow};
}

int TCustomGrid::NeighbourReach() const
{
    return 0;
}

// ---- Scroll bars -------------------------------------------------------------------------------
int TCustomGrid::ScrollPosFor(bool horizontal) const
{
    const TGridCoord max = MaxTopLeft();
    const int fixed = horizontal ? FFixedCols : FFixedRows;
    const int last = horizontal ? max.X : max.Y;
    const int first = horizontal ? FTopLeft.X : FTopLeft.Y;
    if (last <= fixed) return 0;
    return std::clamp(RoundDiv((long long)(first - fixed) * ScrollRange, last - fixed), 0, ScrollRange);
}

int TCustomGrid::CellFromScrollPos(bool horizontal, int pos) const
{
    const TGridCoord max = MaxTopLeft();
    const int fixed = horizontal ? FFixedCols : FFixedRows;
    const int last = horizontal ? max.X : max.Y;
    if (last <= fixed) return fixed;
    return fixed + RoundDiv((long long)std::clamp(pos, 0, ScrollRange) * (last - fixed), ScrollRange);
}

void TCustomGrid::UpdateScrollRange()
{
    if (FUpdatingScrollBars) return;
    FUpdatingScrollBars = true;
    const bool wantsVert = FScrollBars == ssVertical || FScrollBars == ssBoth;
    const bool wantsHorz = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    // A bar that shows takes room from the other direction: look twice.
    for (int pass = 0; pass < 2; ++pass) {
        const TGridCoord max = MaxTopLeft();
        ShowScrollBar(this, SB_VERT, wantsVert && max.Y > FFixedRows);
        ShowScrollBar(this, SB_HORZ, wantsHorz && max.X > FFixedCols);
    }
    // Positions stay 0 .. ScrollRange; the page is the share of the scrolling
    // cells in view, so the thumb is as long as the part of the grid it shows.
    for (bool horizontal : {true, false}) {
        const int bar = horizontal ? SB_HORZ : SB_VERT;
        if (!IsScrollBarVisible(this, bar)) continue;
        const TGridCoord max = MaxTopLeft();
        const int steps = std::max(0, (horizontal ? max.X - FFixedCols : max.Y - FFixedRows));
        const int shown = std::max(1, horizontal ? VisibleColCount() : VisibleRowCount());
        const int page = std::clamp(RoundDiv((long long)(ScrollRange + 1) * shown, shown + steps), 1, ScrollRange);
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = ScrollRange + page - 1;
        info.nPage = UINT(page);
        SetScrollInfo(this, bar, info, false);
    }
    // A grid that got bigger may now show cells that no longer need scrolling.
    const TGridCoord max = MaxTopLeft();
    const int left = std::min(FTopLeft.X, std::max(max.X, FFixedCols));
    const int top = std::min(FTopLeft.Y, std::max(max.Y, FFixedRows));
    FUpdatingScrollBars = false;
    if (left != FTopLeft.X || top != FTopLeft.Y) MoveTopLeft(left, top);
    UpdateScrollPos();
}

void TCustomGrid::UpdateScrollPos()
{
    if (IsScrollBarVisible(this, SB_VERT)) SetScrollPos(this, SB_VERT, ScrollPosFor(false), true);
    if (IsScrollBarVisible(this, SB_HORZ)) SetScrollPos(this, SB_HORZ, ScrollPosFor(true), true);
}

void TCustomGrid::ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos, bool)
{
    if (ScrollBar != SB_HORZ && ScrollBar != SB_VERT) return;
    ScrollStep(ScrollBar == SB_HORZ, ScrollCode, Pos);
}

void TCustomGrid::ScrollStep(bool horizontal, int code, int pos)
{
    const TGridCoord max = MaxTopLeft();
    const int fixed = horizontal ? FFixedCols : FFixedRows;
    const int last = std::max(fixed, horizontal ? max.X : max.Y);
    const int first = horizontal ? FTopLeft.X : FTopLeft.Y;
    const int page = horizontal ? VisibleColCount() : VisibleRowCount();
    int next = first;
    switch (code) {
    case SB_LINEUP: next = first - 1; break;
    case SB_LINEDOWN: next = first + 1; break;
    case SB_PAGEUP: next = first - page; break;
    case SB_PAGEDOWN: next = first + page; break;
    case SB_THUMBPOSITION: next = CellFromScrollPos(horizontal, pos); break;
    case SB_THUMBTRACK:
        if (!FOptions.Contains(goThumbTracking)) return;
        next = CellFromScrollPos(horizontal, pos);
        break;
    case SB_TOP: next = fixed; break;
    case SB_BOTTOM: next = last; break;
    case SB_ENDSCROLL: UpdateScrollPos(); return;
    default: return;
    }
    next = std::clamp(next, fixed, last);
    if (horizontal) MoveTopLeft(next, FTopLeft.Y);
    else MoveTopLeft(FTopLeft.X, next);
}

void TCustomGrid::SyncScrollBars() { FBars.Sync(); }

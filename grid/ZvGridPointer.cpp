// What the pointer does on top of the press and release rules: the fixed
// cells' drop-down button and editing, the header filter list, the disjunct
// cell selection, hover of rows, fixed cells, buttons and links, row and
// column drag selection, sizing of fixed cells and the sizing hint.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/support/ZvGridTypes.h"

#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLRender.h"
#include "grid/support/ZvHTMLUtil.h"
#include "platform/Cursors.h"
#include "platform/Forms.h"
#include "platform/HintWindow.h"
#include "platform/Menus.h"
#include "platform/ScopeGuard.h"

#include <cmath>
#include <functional>

namespace {

bool Inside(const TRect& r, int X, int Y) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; }

} // namespace

// ---- Mouse down ---------------------------------------------------------------------------------------
void TZvStringGrid::MouseDownHook(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    d->CloseFilterListsOnPress();
    const TGridCoord cell = MouseCoord(X, Y);
    const bool onCell = cell.X >= 0 && cell.Y >= 0;
    if (Button == TMouseButton::mbLeft && onCell && d->FMouseActions->RangeSelectAndEdit() &&
        !d->FMouseActions->EditOnDblClickOnly()) {
        const bool current = cell.X == Col() && cell.Y == Row();
        if (current && !Options().Contains(goEditing) && IsEditable(RealColIndex(cell.X), cell.Y)) {
            SetOptions(Options() + goEditing);
            TBaseGrid::MouseDown(Button, Shift, X, Y);
            ShowInplaceEdit();
            return;
        }
        // Shift grows the range without editing.
        if (!current && Shift.Contains(ssShift) && Options().Contains(goEditing)) {
            SetOptions(Options() - goEditing);
            TBaseGrid::MouseDown(Button, Shift, X, Y);
            return;
        }
    }
    if (onCell && d->PressFixedDropDown(cell, X)) return;
    if (onCell && IsHoverFixedCell(cell.X, cell.Y) && cell.Y == FixedRows() - 1 &&
        d->FControlLook->FixedGradientDownTo() != clNone)
        RepaintCell(cell.X, cell.Y);
    {
        d->FEditStart = true;
        const TScopeExit done([this] { d->FEditStart = false; });
        TBaseGrid::MouseDown(Button, Shift, X, Y);
    }
    // A press that a refused edit held moves nothing, also once the hold is over
    // while the button is still down: the drag it began (and its timer) ends here.
    if (d->FPressHeld) {
        Perform(WM_CANCELMODE, 0, 0);
        return;
    }
    if (Shift.Contains(ssShift) && d->FSelectionRectangle) InvalidateRect(Selection());
    if (d->EditFixedCellOnPress(Button, cell, X, Y)) return;
    if (TZvStringGrid* other = d->FSyncGrid->Grid(); other && other != this && !d->FSyncing) {
        d->FSyncing = true;
        const TScopeExit synced([this] { d->FSyncing = false; });
        if (d->FSyncGrid->SelectionColumn() && Col() < other->ColCount()) other->SetCol(Col());
        if (d->FSyncGrid->SelectionRow() && Row() < other->RowCount()) other->SetRow(Row());
    }
}

TRect TZvStringGrid::TPrivate::FixedDropDownButton(const TRect& CellRect) const
{
    const TRect m = CellMirror(CellRect);
    return CellMirror(Rect(m.Right - 16, CellRect.Top, m.Right, CellRect.Bottom));
}

// The drop-down button in the last 16 pixels along the columns of a
// hover-highlighted fixed cell pops its menu up under the cell; true when
// the press was its.
bool TZvStringGrid::TPrivate::PressFixedDropDown(TGridCoord Cell, int X)
{
    if (!FControlLook->FixedDropDownButton() || !q->IsHoverFixedCell(Cell.X, Cell.Y)) return false;
    const TRect r = q->CellRect(Cell.X, Cell.Y);
    // Measured in the cell's mirror: the sizing border at the cell's end stays the border's.
    const int x = PointMirror(X), end = CellMirror(r).Right;
    const int right = q->Options().Contains(goColSizing) ? end - 2 : end;
    if (x <= end - 16 || x >= right) return false;
    TPopupMenu* menu = FFixedDropDownMenu;
    if (!menu && !q->OnFixedDropDownClick) return false;
    FNoMouseLeave = true;
    if (menu) menu->SetTag(Cell.X);
    bool keep = false;
    if (q->OnFixedDropDownClick) q->OnFixedDropDownClick(q, Cell.X, Cell.Y, menu, keep);
    if (menu) {
        FMouseDownMove = false;
        FHoverFixedCell = Cell;
        q->RepaintCell(Cell.X, Cell.Y);
        const TPoint at = q->ClientToScreen(TPoint{FixedDropDownButton(r).Left, r.Bottom});
        menu->Popup(at.X, at.Y);
        // A handler that asked to keep the header highlighted keeps it so
        // (the hover stays frozen on it) until the highlight is reset.
        if (!keep) {
            FHoverFixedCell = {-1, -1};
            q->RepaintCell(Cell.X, Cell.Y);
        }
    }
    FNoMouseLeave = keep;
    return true;
}

// A click in a fixed cell edits it where the fixed-cell settings ask for a
// click. A right press obeys fceRightClick, a left one fceLeftClick; where
// sizing is on, the click must keep 4 pixels from the borders.
bool TZvStringGrid::TPrivate::EditFixedCellOnPress(TMouseButton Button, TGridCoord Cell, int X, int Y)
{
    if (Cell.X < 0 || Cell.Y < 0) return false;
    const bool fixedRow = Cell.Y < q->FixedRows();
    const bool fixedCol = Cell.X < q->FixedCols();
    const TGridFixedCellEdit wanted =
        Button == TMouseButton::mbRight ? TGridFixedCellEdit::fceRightClick : TGridFixedCellEdit::fceLeftClick;
    if (Button != TMouseButton::mbLeft && Button != TMouseButton::mbRight) return false;
    bool border = false;
    if (fixedRow && FMouseActions->FixedRowsEdit() == wanted) border = q->Options().Contains(goColSizing);
    else if (fixedCol && FMouseActions->FixedColsEdit() == wanted) border = q->Options().Contains(goRowSizing);
    else return false;
    TRect r = q->CellRect(Cell.X, Cell.Y);
    if (border) r = {r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4};
    if (Inside(r, X, Y)) q->EditFixedCell(Cell.X, Cell.Y);
    return true;
}

// ---- Mouse up -----------------------------------------------------------------------------------------
void TZvStringGrid::MouseUpHook(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (d->FDesignTime) {
        TBaseGrid::MouseUp(Button, Shift, X, Y);
        return;
    }
    const TGridRect atStart = Selection();
    const bool report = Button == TMouseButton::mbLeft ||
                        (Button == TMouseButton::mbRight && d->FMouseActions->SelectOnRightClick());
    const TGridCoord cell = MouseCoord(X, Y);
    d->FilterListOnRelease(cell, X, Y);
    // A border dragged out of the grid sizes nothing.
    if ((GridState() == gsColSizing && X > Width()) || (GridState() == gsRowSizing && Y > Height())) {
        FGridState = gsNormal;
        FSizingIndex = -1;
        return;
    }
    if (Button == TMouseButton::mbLeft && d->FMouseActions->DisjunctCellSelect() && cell.X >= 0 && cell.Y >= 0 &&
        !d->DisjunctCellsOnRelease(cell, Shift))
        return;
    if (report) FireSelectionChanged(atStart.Left, atStart.Top, atStart.Right, atStart.Bottom);
    if (Button == TMouseButton::mbRight && GridState() == gsColMoving) return;
    // The base grid sizes the column or row at the release: remember which,
    // so that the width-change step knows the user sized it.
    if (GridState() == gsColSizing) d->FUserSizedCol = FSizingIndex;
    if (GridState() == gsRowSizing) d->FUserSizedRow = FSizingIndex;
    TBaseGrid::MouseUp(Button, Shift, X, Y);
    if (cell.X >= 0 && cell.Y >= 0 && IsHoverFixedCell(cell.X, cell.Y) && cell.Y == FixedRows() - 1 &&
        d->FControlLook->FixedGradientDownTo() != clNone)
        RepaintCell(cell.X, cell.Y);
    const TGridRect now = Selection();
    if (now != atStart) FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}

// A release in the disjunct cell selection: Shift adds the clicked cell, Ctrl
// toggles its base cell, a plain click starts over from it. False when
// OnSelectCell refused the cell, which ends the release.
bool TZvStringGrid::TPrivate::DisjunctCellsOnRelease(TGridCoord Cell, TShiftState Shift)
{
    const TPoint rb = q->BaseCell(q->RealColIndex(Cell.X), Cell.Y);
    const TGridCoord base{q->DisplColIndex(rb.X), rb.Y};
    const bool baseFixed = q->IsFixed(base.X, base.Y) || base.X < q->FixedCols() || base.Y < q->FixedRows();
    if (!baseFixed) {
        bool can = true;
        if (q->OnSelectCell) q->OnSelectCell(q, base.X, base.Y, can);
        if (!can) return false;
        if (Shift.Contains(ssShift)) {
            q->SetSelectedCells(Cell.X, Cell.Y, true);
        } else if (Shift.Contains(ssCtrl)) {
            q->SetSelectedCells(base.X, base.Y, !q->GetSelectedCells(base.X, base.Y));
        } else {
            RepaintSelectedCells();
            FSelectedCells->Clear();
            q->SetSelectedCells(base.X, base.Y, true);
        }
    } else if (!q->IsFixed(Cell.X, Cell.Y) && !Shift.Contains(ssCtrl)) {
        FSelectedCells->Clear();
        q->Invalidate();
    }
    const TGridRect s = q->Selection();
    if (s.Left == s.Right && s.Top == s.Bottom) {
        q->RepaintCell(s.Left, s.Top);
    } else {
        AddSelectionToSelectedCells(base);
        q->RepaintCell(Cell.X, Cell.Y);
    }
    return true;
}

// ---- Mouse move ---------------------------------------------------------------------------------------
void TZvStringGrid::MouseMoveHook(TShiftState Shift, int X, int Y)
{
    if (d->FMouseDownMove && d->FMouseActions->RangeSelectAndEdit() && Options().Contains(goEditing) &&
        !EditorMode())
        SetOptions(Options() - goEditing);
    const TGridRect before = Selection();
    if (GridState() == gsSelecting && d->FSelectionRectangle && before != d->FSizeSelection)
        d->FSizeSelection = before;

    if (OleDragOnMove(Shift, X, Y)) return;
    const TGridCoord cell = MouseCoord(X, Y);
    const bool onCell = cell.X >= 0 && cell.Y >= 0;
    if (onCell && !d->FDesignTime) d->HoverOnMove(cell, X, Y);
    d->DragSelectOnMove(cell, Y);
    d->FixedBordersOnMove(cell, X, Y);
    d->MoveEventsOnMove(X, Y);
    if (GridState() == gsColMoving || GridState() == gsRowMoving) d->RowColMoveOnMove(cell, X, Y);

    // A drag that selects whole rows or columns keeps its mode to its end.
    if (d->FMouseSelectStart < 0) d->FMouseSelectMode = d->MouseSelectModeAt(cell, X, Y);
    const bool linkCursor = onCell && d->LinkHoverOnMove(cell, X, Y);
    d->EndHintOfOtherCell(X, Y);
    if (GridState() == gsSelecting && d->FSelectionRectangle && Selection() != d->FMoveSelection) {
        InvalidateRect(Selection());
        d->FMoveSelection = Selection();
    }
    TBaseGrid::MouseMove(Shift, X, Y);
    if (d->FNavigation->KeepHorizScroll() && d->FMouseKeepDown && GridState() != gsColMoving &&
        d->FOldKeepLeftCol >= FixedCols() && LeftCol() != d->FOldKeepLeftCol) {
        StartUpdate();
        SetLeftCol(d->FOldKeepLeftCol);
        ResetUpdate();
    }
    d->SizingHintOnMove(X, Y);
    // The platform grid's own move sets the pointer back: a link's hand comes after it.
    if (linkCursor) ShowCursorNow(this, crHandPoint);
    else d->PointerCursorHook(X, Y);
    if (d->FEnhRowColMove && (GridState() == gsColMoving || GridState() == gsRowMoving)) Update();
    const TGridRect now = Selection();
    if (now != before) FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}

// Hover of the row, the fixed cells and the cell buttons under the pointer.
void TZvStringGrid::TPrivate::HoverOnMove(TGridCoord Cell, int X, int Y)
{
    if (q->HoverRow() && Cell.Y != q->HoverRowIdx()) {
        const int old = q->HoverRowIdx();
        q->SetHoverRowIdx(Cell.Y);
        q->RepaintRow(Cell.Y);
        if (old >= 0 && old < q->RowCount()) q->RepaintRow(old);
    }
    PlaceCellScrollBar(Cell);
    if (FHoverFixedCells != THoverFixedCells::hfNone && !FNoMouseLeave) {
        const TGridCoord hovered = q->IsHoverFixedCell(Cell.X, Cell.Y) ? Cell : TGridCoord{-1, -1};
        const TGridCoord old = FHoverFixedCell;
        if (hovered != old) {
            FHoverFixedCell = hovered;
            auto near = [this](TGridCoord c) {
                return c.X >= 0 && (c.Y <= q->FixedRows() || c.X <= q->FixedCols());
            };
            if (near(old)) q->RepaintCell(old.X, old.Y);
            if (near(hovered)) q->RepaintCell(hovered.X, hovered.Y);
        }
    }
    if (FLook == TGridLook::glListView && Cell != FHotFixedCell) {
        const TGridCoord old = FHotFixedCell;
        FHotFixedCell = Cell;
        auto fixed = [this](TGridCoord c) { return c.X >= 0 && (c.X < q->FixedCols() || c.Y < q->FixedRows()); };
        if (fixed(old)) q->RepaintCell(old.X, old.Y);
        if (fixed(Cell)) q->RepaintCell(Cell.X, Cell.Y);
    }
    // The painter compares the hovered button by real column.
    const int rc = q->RealColIndex(Cell.X);
    const bool onButton = (q->HasButton(rc, Cell.Y) && Inside(q->CellButtonRect(Cell.X, Cell.Y), X, Y)) ||
                          (q->HasExpand(rc, Cell.Y) && Inside(q->ExpandButtonRect(rc, Cell.Y), X, Y));
    const TGridCoord old = FHoverButtonCell;
    const TGridCoord now = onButton ? TGridCoord{rc, Cell.Y} : TGridCoord{-1, -1};
    if (now != old) {
        FHoverButtonCell = now;
        if (old.X >= 0) q->RepaintCell(q->DisplColIndex(old.X), old.Y);
        if (now.X >= 0) q->RepaintCell(Cell.X, Cell.Y);
    }
}

// A drag begun on a row header selects whole rows (scrolling at the top and
// bottom edges); one begun on a column header whole columns.
void TZvStringGrid::TPrivate::DragSelectOnMove(TGridCoord Cell, int Y)
{
    if (FMouseSelectStart < 0) return;
    // The pointer may run past the cells (the grab keeps it ours): the edge
    // scroll still applies, and below the cells the drag reaches the last row shown.
    const bool onCell = Cell.X >= 0 && Cell.Y >= 0;
    auto apply = [this](const TGridRect& sel) {
        if (sel == q->Selection()) return;
        q->SetSelection(sel);
        if (FSelectionRectangle) {
            q->Invalidate();
            FMoveSelection = sel;
        }
    };
    if (FMouseSelectMode == TMouseSelectMode::msRow && FMouseActions->RowSelect()) {
        auto select = [&](int row) {
            if (row < q->FixedRows() || row > q->RowCount() - FFixedFooters) return;
            const int to = std::min(std::max(row, q->FixedRows()), q->RowCount() - 1);
            apply(GridRect({q->FixedCols(), std::max(FMouseSelectStart, q->FixedRows())}, {q->ColCount() - 1, to}));
        };
        if (onCell) select(Cell.Y);
        if (Y > q->Height() - 4 && q->TopRow() + q->VisibleRowCount() < q->RowCount()) q->SetTopRow(q->TopRow() + 1);
        if (q->FixedRows() > 0 && Y < q->RowHeights(0) && q->TopRow() > q->FixedRows()) {
            q->SetTopRow(q->TopRow() - 1);
            FDragScrolledUp = true;
        }
        if (!onCell && Y >= q->ClientHeight())
            select(std::min(q->TopRow() + q->VisibleRowCount() - 1, q->RowCount() - 1));
    } else if (onCell && FMouseSelectMode == TMouseSelectMode::msColumn && FMouseActions->ColSelect()) {
        const int to = std::max(Cell.X, q->FixedCols());
        apply(GridRect({std::max(FMouseSelectStart, q->FixedCols()), q->FixedRows()}, {to, q->RowCount() - 1}));
    }
}

// Within 2 pixels of a fixed column's right border (or a fixed row's bottom
// one) the pointer may size it; while it does, the sizing line follows.
void TZvStringGrid::TPrivate::FixedBordersOnMove(TGridCoord Cell, int X, int Y)
{
    if (FFixedSizing || FFixedRowSizing) {
        if (FFixedSizing) DrawFixedSizingLine(true, X);
        if (FFixedRowSizing) DrawFixedSizingLine(false, Y);
        return;
    }
    FFixedSizingHover = false;
    FFixedRowSizingHover = false;
    FFixedSizingIndex = -1;
    FFixedRowSizingIndex = -1;
    if (Cell.X < 0 || Cell.Y < 0 || FDesignTime) return;
    // A border lies after the sizes up to it plus one pixel per line before it.
    auto borderAt = [](int count, int pos, const std::function<int(int)>& size) {
        int edge = 0;
        for (int i = 0; i < count; ++i) {
            edge += size(i) + (i > 0 ? 1 : 0);
            if (std::abs(pos - edge) < 3) return i;
        }
        return -1;
    };
    if (FMouseActions->SizeFixedCol()) {
        // Counted along the columns: from the right edge in a grid laid out right to left.
        FFixedSizingIndex = borderAt(q->FixedCols(), PointMirror(X), [this](int c) { return q->ColWidths(c); });
        FFixedSizingHover = FFixedSizingIndex >= 0;
    }
    if (FMouseActions->SizeFixedRow()) {
        FFixedRowSizingIndex = borderAt(q->FixedRows(), Y, [this](int r) { return q->RowHeights(r); });
        FFixedRowSizingHover = FFixedRowSizingIndex >= 0;
    }
}

// The dotted line of a fixed column or row being sized is painted with the
// grid; moving it repaints the strips it leaves and enters.
void TZvStringGrid::TPrivate::DrawFixedSizingLine(bool Column, int Pos)
{
    int& at = Column ? FSizeFixedX : FSizeFixedY;
    if (at == Pos) return;
    const int old = at;
    at = Pos;
    for (int p : {old, Pos}) {
        if (p < 0) continue;
        const TRect strip = Column ? TRect{p - 1, 0, p + 2, q->Height()} : TRect{0, p - 1, q->Width(), p + 2};
        q->TWinControl::InvalidateRect(strip);
    }
}

// The 6 by 6 pixel square at the selection's last corner, where the grip is
// drawn: bottom-right, or bottom-left in a grid laid out right to left.
bool TZvStringGrid::TPrivate::OnResizeHandle(int X, int Y)
{
    if (!FSelectionResizer || !FSelectionRectangle) return false;
    const TGridRect s = q->Selection();
    const TRect r = CellMirror(q->CellRect(std::max(s.Left, s.Right), std::max(s.Top, s.Bottom)));
    if (r.Right <= r.Left) return false;
    return Inside(TRect{r.Right - 6, r.Bottom - 6, r.Right, r.Bottom}, PointMirror(X), Y);
}

// Sizing and moving: which one happened, and whether a move may go on.
void TZvStringGrid::TPrivate::MoveEventsOnMove(int, int)
{
    if (FDesignTime) return;
    bool allow = true;
    if (q->GridState() == gsColMoving && q->OnColumnMove) q->OnColumnMove(q, q->FMoveIndex, allow);
    if (q->GridState() == gsRowMoving && q->OnRowMove) q->OnRowMove(q, q->FMoveIndex, allow);
    if (allow) return;
    q->FGridState = gsNormal;
    // The move is over: nothing it showed may stay behind on the screen.
    if (TCustomControl* button = HeaderDragControl()) button->SetVisible(false);
    for (TArrowDirection dir : {TArrowDirection::arrUp, TArrowDirection::arrDown, TArrowDirection::arrLeft,
                                TArrowDirection::arrRight})
        if (TArrowWindow* arrow = q->ArrowWindow(dir)) arrow->SetVisible(false);
    delete FMoveForm;
    FMoveForm = nullptr;
}

// A column or row dragged to a new place: its header button (or, with
// ShowCells, a snapshot of its cells) follows the pointer, arrows mark where
// it would land, OnColumnMoving / OnRowMoving choose the pointer shape and
// the view scrolls at its edges.
void TZvStringGrid::TPrivate::RowColMoveOnMove(TGridCoord Cell, int X, int Y)
{
    if (q->RowCount() <= 1 || !FEnhRowColMove || FFixedSizing || FFixedRowSizing) return;
    if (X == FPressPos.X && Y == FPressPos.Y) return;
    const bool column = q->GridState() == gsColMoving;
    const bool showCells = q->DragDropSettings()->ShowCells();
    TCustomControl* button = HeaderDragControl();
    // Once per move, so that the release's end of block focus closes it.
    if (FMoveColInd < 0 && FMoveRowInd < 0) {
        q->FireStartBlockFocus(Cell.X, Cell.Y);
        const TGridCoord pressed = q->MouseCoord(FPressPos.X, FPressPos.Y);
        const TRect r = pressed.X >= 0 && pressed.Y >= 0 ? q->CellRect(pressed.X, pressed.Y) : TRect{};
        FMoveOfs = {FPressPos.X - r.Left, FPressPos.Y - r.Top};
    }
    const int lastVisibleRow = std::min(q->RowCount() - 1, q->TopRow() + q->VisibleRowCount() - 1);
    const int lastVisibleCol = std::min(q->ColCount() - 1, q->LeftCol() + q->VisibleColCount() - 1);
    if (column && q->FMoveIndex >= q->FixedCols() && q->FMoveIndex < q->ColCount() && Cell.Y >= 0) {
        if (showCells && !FMoveForm)
            FMoveForm = q->SelectionToForm(GridRect({q->FMoveIndex, 0}, {q->FMoveIndex, lastVisibleRow}));
        if (button) {
            button->SetCaption(q->GetCellEx(q->RealColIndex(q->FMoveIndex), 0));
            button->SetWidth(q->ColWidths(q->FMoveIndex));
            button->SetHeight(q->RowHeights(Cell.Y));
        }
    } else if (!column && q->FMoveIndex >= q->FixedRows() && q->FMoveIndex < q->RowCount()) {
        if (showCells && !FMoveForm)
            FMoveForm = q->SelectionToForm(GridRect({0, q->FMoveIndex}, {lastVisibleCol, q->FMoveIndex}));
        if (button) {
            button->SetCaption(q->GetCellEx(q->RealColIndex(0), q->FMoveIndex));
            button->SetHeight(q->RowHeights(q->FMoveIndex));
            if (Cell.X >= 0) button->SetWidth(q->ColWidths(Cell.X));
        }
    }
    MoveFollowPointer(X, Y);

    bool allow = true;
    if (column) {
        PlaceColumnMoveArrows(Cell);
        FMoveColInd = Cell.X;
        if (q->OnColumnMoving) q->OnColumnMoving(q, Cell.X, allow);
        int fixedWidth = 0;
        for (int c = 0; c < q->FixedCols(); ++c) fixedWidth += q->ColWidths(c);
        if (q->VisibleColCount() < q->ColCount() - q->FixedCols()) {
            const int left = q->LeftCol();
            // Towards the fixed columns scrolls back, past the far side on.
            const int along = PointMirror(X);
            if (along < fixedWidth && q->LeftCol() > q->FixedCols()) q->SetLeftCol(q->LeftCol() - 1);
            else if (along > q->Width() && q->LeftCol() + q->VisibleColCount() < q->ColCount())
                q->SetLeftCol(q->LeftCol() + 1);
            if (q->LeftCol() != left) q->Repaint();
        }
    } else {
        PlaceRowMoveArrows(Cell);
        const bool footerRow = FFloatingFooter->Visible() &&
                               FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow &&
                               Cell.Y == q->RowCount() - 1;
        if (!footerRow) FMoveRowInd = Cell.Y;
        if (q->OnRowMoving) q->OnRowMoving(q, Cell.Y, allow);
        int fixedHeight = 0;
        for (int r = 0; r < q->FixedRows(); ++r) fixedHeight += q->RowHeights(r);
        if (q->VisibleRowCount() < q->RowCount() - q->FixedRows()) {
            const int top = q->TopRow();
            if (Y < fixedHeight && q->TopRow() > q->FixedRows()) q->SetTopRow(q->TopRow() - 1);
            else if (Y > q->Height() && q->TopRow() + q->VisibleRowCount() < q->RowCount())
                q->SetTopRow(q->TopRow() + 1);
            if (q->TopRow() != top) q->Repaint();
        }
    }
    if (button) {
        if (!showCells) button->SetVisible(true);
        button->SetEnabled(true);
    }
    // The drag button is a window of its own: the grid keeps the keyboard.
    if (!q->Focused() && q->CanFocus()) q->SetFocus();
    FMoveRefused = !allow;
    ShowCursorNow(q, allow ? crDrag : crNoDrop);
}

void TZvStringGrid::TPrivate::MoveFollowPointer(int X, int Y)
{
    const TPoint at = q->ClientToScreen(TPoint{X - FMoveOfs.X, Y - FMoveOfs.Y});
    if (FMoveForm) {
        FMoveForm->SetBounds(at.X, at.Y, FMoveForm->Width(), FMoveForm->Height());
        if (!FMoveForm->Visible()) FMoveForm->Show();
    }
    if (TCustomControl* button = HeaderDragControl(); button && !FMoveForm) {
        button->SetLeft(at.X);
        button->SetTop(at.Y);
    }
}

// The arrows point at the target's left edge when it lies before the moved
// column, else at its right edge, above and below its header.
void TZvStringGrid::TPrivate::PlaceColumnMoveArrows(TGridCoord Cell)
{
    TArrowWindow* up = q->ArrowWindow(TArrowDirection::arrUp);
    TArrowWindow* down = q->ArrowWindow(TArrowDirection::arrDown);
    const int target = FMoveColInd;
    const bool shown = Cell.X >= 0 && Cell.Y >= 0 && target >= q->FixedCols() && target >= q->LeftCol() &&
                       target < std::min(q->ColCount(), q->LeftCol() + q->VisibleColCount());
    if (shown) {
        // Found along the columns: the start edge stands at the right in a grid laid out right to left.
        const TRect r = CellMirror(q->CellRect(target, 0));
        int edge = target < q->FMoveIndex ? r.Left : r.Left + q->ColWidths(target);
        if (MirrorsCells()) edge = MirrorWidth() - edge;
        if (up) up->SetBounds(edge - 5, r.Bottom, up->Width(), up->Height());
        if (down) down->SetBounds(edge - 5, r.Top - 8, down->Width(), down->Height());
    }
    if (up) up->SetVisible(shown);
    if (down) down->SetVisible(shown);
}

// The arrows point at the target's top edge when it lies above the moved
// row, else at its bottom edge, left and right of its first cell.
void TZvStringGrid::TPrivate::PlaceRowMoveArrows(TGridCoord Cell)
{
    TArrowWindow* left = q->ArrowWindow(TArrowDirection::arrLeft);
    TArrowWindow* right = q->ArrowWindow(TArrowDirection::arrRight);
    const int target = FMoveRowInd;
    const bool footerRow = FFloatingFooter->Visible() &&
                           FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow &&
                           target == q->RowCount() - 1;
    const bool shown = !footerRow && Cell.X >= 0 && Cell.Y >= 0 && target >= q->FixedRows() && target >= q->TopRow() &&
                       target < std::min(q->RowCount(), q->TopRow() + q->VisibleRowCount());
    if (shown) {
        const TRect r = q->CellRect(0, target);
        const int edge = target < q->FMoveIndex ? r.Top : r.Top + q->RowHeights(target);
        if (left) left->SetBounds(r.Left - 10, edge - 5, left->Width(), left->Height());
        if (right) right->SetBounds(r.Right, edge - 5, right->Width(), right->Height());
    }
    if (left) left->SetVisible(shown);
    if (right) right->SetVisible(shown);
}

TForm* TZvStringGrid::MoveSnapshot() const { return d->FMoveForm; }
TGridCoord TZvStringGrid::HoverFixedCell() const { return d->FHoverFixedCell; }
TGridCoord TZvStringGrid::HoverLinkCell() const { return d->FHoverCell; }
int TZvStringGrid::HoverLink() const { return d->FHoverLink; }
TMouseSelectMode TZvStringGrid::MouseSelectMode() const { return d->FMouseSelectMode; }

void TZvStringGrid::SetCursor(TCursor Value)
{
    d->FOwnCursor = Value;
    TBaseGrid::SetCursor(Value);
}

// No hover shape applies: the pointer shows the grid's own shape again.
void TZvStringGrid::TPrivate::RestoreOwnCursor()
{
    // The pan mode shows its direction cursors until it ends.
    if (!q->HandleAllocated() || FWheelPan) return;
    const bool shapeSet = q->Handle()->testAttribute(Qt::WA_SetCursor);
    if (FOwnCursor != crDefault || shapeSet) ShowCursorNow(q, FOwnCursor);
}

TMouseSelectMode TZvStringGrid::TPrivate::MouseSelectModeAt(TGridCoord Cell, int X, int Y)
{
    if (OnResizeHandle(X, Y)) return TMouseSelectMode::msResize;
    if (Cell.X < 0 || Cell.Y < 0) return TMouseSelectMode::msNormal;
    const bool fixedRow = Cell.Y < q->FixedRows();
    const bool fixedCol = Cell.X < q->FixedCols();
    if (fixedRow && fixedCol && FMouseActions->AllSelect()) return TMouseSelectMode::msAll;
    const TRect r = q->CellRect(Cell.X, Cell.Y);
    const bool colBorder =
        fixedRow && q->Options().Contains(goColSizing) && (std::abs(X - r.Left) < 4 || std::abs(r.Right - X) < 4);
    const bool rowBorder =
        fixedCol && q->Options().Contains(goRowSizing) && (std::abs(Y - r.Top) < 3 || std::abs(r.Bottom - Y) < 3);
    if (colBorder || rowBorder) return TMouseSelectMode::msNormal;
    if (fixedRow && !fixedCol && FMouseActions->ColSelect()) return TMouseSelectMode::msColumn;
    const bool footer = FFloatingFooter->Visible() &&
                        FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow;
    const int first = FDragScrolledUp ? 0 : q->FixedRows();
    const int last = q->RowCount() - (footer ? 2 : 1);
    if (fixedCol && Cell.Y >= first && Cell.Y <= last && FMouseActions->RowSelect()) {
        const int rr = q->RealRowIndex(Cell.Y);
        const bool nodeArea = Cell.X == 0 && q->HasNodes() && q->IsNode(rr) &&
                              (!FMouseActions->PreciseNodeClick() || q->IsInNodeButton(Cell.Y, X));
        if (!nodeArea) return TMouseSelectMode::msRow;
    }
    return TMouseSelectMode::msNormal;
}

// Links under the pointer: a URL text or a markup anchor shows the hand, and
// entering or leaving an anchor is reported. True when it set the pointer.
bool TZvStringGrid::TPrivate::LinkHoverOnMove(TGridCoord Cell, int X, int Y)
{
    const int rc = q->RealColIndex(Cell.X);
    const String text = q->GetCellEx(rc, Cell.Y);
    const bool html = CellTextKind(text, true) == ctHTML;
    if (!html) {
        if (FURLUnderlineOnHover && (FHoverCell.X >= 0 || FHoverLink >= 0)) {
            const TGridCoord old = FHoverCell;
            FHoverLink = -1;
            FHoverCell = {-1, -1};
            if (old.X >= 0) q->RepaintCell(old.X, old.Y);
        }
        if (FURLShow && IsURLText(text)) {
            ShowCursorNow(q, crHandPoint);
            return true;
        }
        return false;
    }
    THTMLDrawResult hit;
    const bool overAnchor = HitTestMarkup(Cell.X, Cell.Y, X, Y, hit);
    if (FURLUnderlineOnHover) {
        const int link = overAnchor ? hit.MouseLink : -1;
        if (link != FHoverLink || Cell != FHoverCell) {
            const TGridCoord old = FHoverCell;
            FHoverLink = link;
            FHoverCell = overAnchor ? Cell : TGridCoord{-1, -1};
            if (old.X >= 0) q->RepaintCell(old.X, old.Y);
            q->RepaintCell(Cell.X, Cell.Y);
        }
    }
    if (!overAnchor) {
        if (!FAnchor.isEmpty()) {
            if (q->OnAnchorExit) q->OnAnchorExit(q, Cell.Y, Cell.X, String());
            FAnchor.clear();
        }
        return false;
    }
    const String anchor = hit.AnchorVal;
    String hint = hit.AnchorTitle;
    if (hint.isEmpty() && q->OnAnchorHint) q->OnAnchorHint(q, Cell.Y, Cell.X, hint);
    if (!FLastAnchorHint.isEmpty() && hint != FLastAnchorHint && anchor != FAnchor) {
        FLastAnchorHint = hint;
        if (Application->HintControl() == q) Application->CancelHint();
    }
    ShowCursorNow(q, crHandPoint);
    if (anchor != FAnchor) {
        if (q->OnAnchorEnter) q->OnAnchorEnter(q, Cell.Y, Cell.X, anchor);
        FAnchor = anchor;
    }
    return true;
}

// While a column or row border is dragged, OnColumnSizing / OnRowSizing get
// the size it would give, and with HintShowSizing a hint shows it.
void TZvStringGrid::TPrivate::SizingHintOnMove(int X, int Y)
{
    String text;
    TGridCoord at{-1, -1};
    // The sized cell is the one the press found left of and above the border
    // (the last column, or the last row, when it found none); the size is the
    // pointer's distance from the edge it starts at along the columns (its
    // top edge) less the press's distance from its border.
    if (q->GridState() == gsColSizing && q->FSizingIndex >= 0) {
        at = FSizingCell.X == -1 ? TGridCoord{q->ColCount() - 1, 0} : FSizingCell;
        const int size = PointMirror(X) - CellMirror(q->CellRect(at.X, at.Y)).Left - FPressCornerDist.X;
        if (q->OnColumnSizing) q->OnColumnSizing(q, at.X, size);
        text = QStringLiteral("cw=<b>%1</b>").arg(size);
    } else if (q->GridState() == gsRowSizing && q->FSizingIndex >= 0) {
        at = FSizingCell.Y == -1 ? TGridCoord{0, q->RowCount() - 1} : FSizingCell;
        const int size = Y - q->CellRect(at.X, at.Y).Top - FPressCornerDist.Y;
        if (q->OnRowSizing) q->OnRowSizing(q, at.Y, size);
        text = QStringLiteral("rh=<b>%1</b>").arg(size);
    } else if (FFixedSizing) {
        const int along = PointMirror(FSizeFixedX);
        if (q->OnColumnSizing) q->OnColumnSizing(q, 0, along);
        text = QStringLiteral("cw=<b>%1</b>").arg(along);
        at = {0, 0};
    } else if (FFixedRowSizing) {
        if (q->OnRowSizing) q->OnRowSizing(q, 0, FSizeFixedY);
        text = QStringLiteral("rh=<b>%1</b>").arg(FSizeFixedY);
        at = {0, 0};
    }
    if (text.isEmpty() || !(FDesignTime || FHintShowSizing) || !ScrollHintControl()) return;
    const TRect cell = q->CellRect(at.X, at.Y);
    const TPoint screen = q->ClientToScreen(TPoint{cell.Left, cell.Top});
    THintWindow* hint = ScrollHintControl();
    const TRect size = hint->CalcHintRect(200, text, nullptr);
    hint->SetCaption(text);
    hint->SetBounds(screen.X, screen.Y, size.Right - size.Left, size.Bottom - size.Top);
    hint->SetColor(FHintColor);
    hint->SetVisible(true);
    FScrollHintShowing = true;
}

// ---- Mouse leave --------------------------------------------------------------------------------------
void TZvStringGrid::CMMouseLeave(TMessage& Message)
{
    TBaseGrid::CMMouseLeave(Message);
    MouseLeaveHook();
}

void TZvStringGrid::MouseLeaveHook()
{
    d->FMouseSelectMode = TMouseSelectMode::msNormal;
    d->FFixedSizingHover = false;
    d->FFixedRowSizingHover = false;
    if (!d->FNoMouseLeave && d->FHoverFixedCell.X >= 0) {
        const TGridCoord old = d->FHoverFixedCell;
        d->FHoverFixedCell = {-1, -1};
        RepaintCell(old.X, old.Y);
    }
    if (d->FLook == TGridLook::glListView && d->FHotFixedCell.X >= 0) {
        const TGridCoord old = d->FHotFixedCell;
        d->FHotFixedCell = {-1, -1};
        RepaintCell(old.X, old.Y);
    }
    if (HoverRow() && HoverRowIdx() >= 0) {
        const int old = HoverRowIdx();
        SetHoverRowIdx(-1);
        if (old < RowCount()) RepaintRow(old);
    }
}

// Mouse release, double click, right button, fixed-cell editing, the
// header click's hit tests before the sort service sorts, and the grid's steps after a column or row moved.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "grid/support/ZvGridUtil.h"

#include <cmath>

namespace {

bool NearBorder(const TRect& r, int X)
{
    return std::abs(X - r.Left) < 4 || std::abs(r.Right - X) < 4;
}

} // namespace

void TZvStringGrid::FireClickSort(int ACol)
{
    if (OnClickSort) OnClickSort(this, ACol);
}

bool TZvStringGrid::FireCanShowFixedDropDown(int ACol)
{
    bool allow = true;
    if (OnCanShowFixedDropDown) OnCanShowFixedDropDown(this, ACol, allow);
    return allow;
}

// ---- Column and row moves ------------------------------------------------------------------------------
void TZvStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    ColumnMovedHook(FromIndex, ToIndex);
}

void TZvStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    RowMovedHook(FromIndex, ToIndex);
}

void TZvStringGrid::ColumnMovedHook(int FromIndex, int ToIndex)
{
    // The column data moved before this step; it noted the real columns it moved.
    TZvGridAxisLayout& layout = d->FColumnLayout;
    const bool noted = layout.MoveNoted();
    const int from = noted ? layout.MovedFrom() : RealColIndex(FromIndex);
    const int to = noted ? layout.MovedTo() : RealColIndex(ToIndex);
    layout.ForgetMove();
    // The recorded order is kept per displayed position.
    TIntList* order = &layout.Order();
    if (FromIndex >= 0 && ToIndex >= 0 && FromIndex < order->Count() && ToIndex < order->Count())
        order->Move(FromIndex, ToIndex);
    if (d->FEnhRowColMove) d->FColumnMovedFlag = true;
    // The base grid has moved the width and the current cell with the column.
    TBaseGrid::ColumnMoved(FromIndex, ToIndex);
    // The sort indicator names a displayed column and follows in displayed
    // indexes; the sort indexes name stored columns and follow by real index.
    layout.FollowDisplayMove(FromIndex, ToIndex);
    if (TSortIndexList* indexes = SortIndexes(); SortSettings()->IndexShow() && indexes)
        for (int i = 0; i < indexes->Count(); ++i)
            indexes->SetSortColumns(i, TZvGridAxisLayout::AfterMove(indexes->SortColumns(i), from, to));
    if (d->FFloatingFooter->Visible() && d->FooterControl()) d->FooterControl()->Invalidate();
    if (TZvStringGrid* other = d->FSyncGrid->Grid(); other && d->FSyncGrid->MoveColumn() && !d->FSyncing) {
        d->FSyncing = true;
        other->MoveColumn(FromIndex, ToIndex);
        d->FSyncing = false;
    }
}

void TZvStringGrid::RowMovedHook(int FromIndex, int ToIndex)
{
    if (ToIndex == RowCount() - 1 && d->FFloatingFooter->Visible() &&
        d->FFloatingFooter->FooterStyle() == TFooterStyle::fsFixedLastRow)
        return;
    const TMovedEvent saved = OnRowMoved;
    OnRowMoved = nullptr;
    TBaseGrid::RowMoved(FromIndex, ToIndex);
    OnRowMoved = saved;
    if (d->FEnhRowColMove) d->FColumnMovedFlag = true;
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
    if (TZvStringGrid* other = d->FSyncGrid->Grid(); other && d->FSyncGrid->MoveRow() && !d->FSyncing) {
        d->FSyncing = true;
        other->MoveRow(FromIndex, ToIndex);
        d->FSyncing = false;
    }
}

// ---- Left button up -------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::LButtonUpMessageHook(TWMMouse& Message)
{
    const int X = Message.XPos();
    const int Y = Message.YPos();
    ReleaseEndsPress();
    ReleaseEndsFixedSizing(X, Y);

    const TGridState stateAtRelease = q->GridState();
    // A row dragged onto the floating footer's row stays where it was.
    if (stateAtRelease == gsRowMoving && q->MoveTargetRow(Y) == q->RowCount() - 1 && FFloatingFooter->HidesLastRow())
        FMoveRefused = true;
    const bool moveEnded = stateAtRelease == gsColMoving || stateAtRelease == gsRowMoving;
    // A press on a header that never left its place is a click: it may sort.
    const bool dragged = FMoveRefused ||
                         (stateAtRelease == gsColMoving && q->MoveTargetCol(X) != q->FMoveIndex) ||
                         (stateAtRelease == gsRowMoving && q->MoveTargetRow(Y) != q->FMoveIndex);
    const bool sizeEnded = stateAtRelease == gsColSizing || stateAtRelease == gsRowSizing;

    if (FPushedFixed) {
        FPushedFixed = false;
        q->Invalidate();
    }
    if ((FDesignTime || FHintShowSizing) && FScrollHintShowing) HideScrollHint();

    const TGridCoord cell = q->MouseCoord(X, Y);
    const bool onCell = cell.X >= 0 && cell.Y >= 0;
    // Released off the button: the rest of the release still runs.
    if (FPushedCellButton.X >= 0) ReleasePushedCellButton(cell, onCell, X, Y);
    if (ReleaseOnCellButton(Message, cell, onCell, X, Y, stateAtRelease)) return;
    ReleaseClicks(cell, onCell, X, Y, stateAtRelease);
    if (ReleaseSelectionClick(cell, onCell)) return;
    const bool rowDeselected = ReleaseDisjunctSelection(cell, onCell);
    ReleaseSelectsGroup(cell, onCell);
    if (moveEnded) ReleaseEndsMove();

    q->TBaseGrid::WndProc(Message.Message);
    if (moveEnded && dragged) FColumnMovedFlag = true;
    // The row taken out must not come back when the focus leaves.
    if (rowDeselected) FSelectionChanged = false;
    if (q->GridState() == gsSelecting) q->FGridState = gsNormal;

    ReleaseEndsSelectionResize();

    // The press's column or row to move is over with the release: the
    // header under the pointer shows its hover look again.
    FMoveIndex = -1;
    if (FColumnMovedFlag || sizeEnded || !onCell) {
        FDblClickSized = false;
        return;
    }
    ReleaseCheckOrRadioMouseUp(cell);
    if (FDblClickSized) {
        FDblClickSized = false;
        return;
    }
    HeaderClickSort(cell, X, Y);
}

// The pointer's press is over: its modes end, pressed looks and the move arrows go.
void TZvStringGrid::TPrivate::ReleaseEndsPress()
{
    FColumnMovedFlag = false;
    FMouseDown = false;
    FMouseKeepDown = false;
    FMouseDownMove = false;
    FMouseSelectMode = TMouseSelectMode::msNormal;
    FMouseSelectStart = -1;
    if (FHTMLButtonDown) {
        FHTMLButtonDown = false;
        q->RepaintCell(FHTMLButtonCell.X, FHTMLButtonCell.Y);
    }
    if (FLook == TGridLook::glListView) {
        q->RepaintRow(0);
        if (q->FixedCols() > 0) q->RepaintCol(0);
    }
    for (TArrowWindow* a : FArrows)
        if (a && !FDesignTime) a->SetVisible(false);
}

// A fixed column or row sized by its border takes the size the release gives it.
void TZvStringGrid::TPrivate::ReleaseEndsFixedSizing(int X, int Y)
{
    if (FFixedSizing) {
        FFixedSizing = false;
        const int c = FFixedSizingIndex;
        FFixedSizingIndex = -1;
        DrawFixedSizingLine(true, -1);
        int before = 0;
        for (int i = 0; i < c; ++i) before += q->ColWidths(i);
        int width = PointMirror(X) - before;
        if (c >= 0 && width > 0) {
            q->SetColWidths(c, width);
            if (q->OnEndColumnSize) q->OnEndColumnSize(q, c);
            const int asked = width;
            if (q->OnUpdateColumnSize) q->OnUpdateColumnSize(q, c, width);
            if (width != asked) q->SetColWidths(c, width);
        }
    }
    if (FFixedRowSizing) {
        FFixedRowSizing = false;
        const int r = FFixedRowSizingIndex;
        FFixedRowSizingIndex = -1;
        DrawFixedSizingLine(false, -1);
        int before = 0;
        for (int i = 0; i < r; ++i) before += q->RowHeights(i);
        if (r >= 0 && Y - before > 0) {
            q->SetRowHeights(r, Y - before);
            if (q->OnEndRowSize) q->OnEndRowSize(q, r);
        }
    }
}

// A cell button pressed before comes up, and clicks when the release is on it.
void TZvStringGrid::TPrivate::ReleasePushedCellButton(TGridCoord cell, bool onCell, int X, int Y)
{
    const TGridCoord pushed = FPushedCellButton;
    const int prc = q->RealColIndex(pushed.X);
    const bool fixedArea =
        pushed.Y < q->FixedRows() || (FFixedAsButtons && pushed.X < q->FixedCols());
    bool enabled = onCell && !FControlLook->NoDisabledButtonLook() && q->CellAllowsEdit(prc, pushed.Y);
    if (!enabled && !(onCell && !FControlLook->NoDisabledButtonLook())) enabled = q->Options().Contains(goEditing);
    // A button in the fixed cells is released whatever the editing; it clicks from a
    // fixed column only where fixed cells act as buttons.
    const bool fixedButton = pushed.Y < q->FixedRows() || pushed.X < q->FixedCols();
    if (enabled || FControlLook->NoDisabledButtonLook() || fixedButton) {
        if (!q->IsNode(q->RealRowIndex(pushed.Y)) && q->HasButton(prc, pushed.Y))
            q->PushButton(pushed.X, pushed.Y, false);
        if (onCell) {
            const TPoint b = q->BaseCell(q->RealColIndex(cell.X), cell.Y);
            const bool sameBase = b.X == prc && b.Y == pushed.Y;
            const TRect btn = q->CellButtonRect(pushed.X, pushed.Y);
            const bool inButton = sameBase && X >= btn.Left && X < btn.Right && Y >= btn.Top && Y < btn.Bottom;
            if (inButton || fixedArea) q->FireButtonClick(pushed.X, pushed.Y);
            if (q->HasExpand(prc, pushed.Y)) {
                const TRect exp = q->ExpandButtonRect(prc, pushed.Y);
                if ((sameBase && X >= exp.Left && X < exp.Right && Y >= exp.Top && Y < exp.Bottom) || fixedArea)
                    q->FireExpandClick(pushed.X, pushed.Y, q->ToggleExpand(prc, pushed.Y));
            }
        }
    }
    FPushedCellButton = {-1, -1};
    q->SetMouseCapture(false);
}

bool TZvStringGrid::TPrivate::ReleaseOnCellButton(TWMMouse& Message, TGridCoord cell, bool onCell, int X, int Y, TGridState stateAtRelease)
{
    // A release on a cell's button belongs to the button, which was not
    // pressed: nothing else happens, but a range drag that came here ends.
    if (onCell) {
        const int rc = q->RealColIndex(cell.X);
        const TPoint b = q->BaseCell(rc, cell.Y);
        const TGridCoord base{q->DisplColIndex(b.X), b.Y};
        auto inside = [X, Y](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; };
        if ((q->HasButton(b.X, b.Y) && inside(q->CellButtonRect(base.X, base.Y))) ||
            (q->HasExpand(b.X, b.Y) && inside(q->ExpandButtonRect(b.X, b.Y)))) {
            FClickPending = false;
            if (stateAtRelease == gsSelecting) {
                q->TBaseGrid::WndProc(Message.Message);
                q->FGridState = gsNormal;
            }
            return true;
        }
    }
    return false;
}

// A click on a fixed cell tells OnClick (not on a sizing border); a selection drag ends as a click.
void TZvStringGrid::TPrivate::ReleaseClicks(TGridCoord cell, bool onCell, int X, int Y, TGridState stateAtRelease)
{
    if (FClickPending && q->OnClick && onCell && (cell.Y < q->FixedRows() || cell.X < q->FixedCols())) {
        int index = 0, pos = 0;
        const bool sizingCursor = cell.Y < q->FixedRows() && q->Options().Contains(goColSizing) &&
                                  q->IsColSizingPoint(X, Y, index, pos);
        if (!sizingCursor) q->OnClick(q);
    }
    FClickPending = false;

    if (stateAtRelease == gsSelecting) {
        q->FGridState = gsNormal;
        q->Click();
    }
}

// The release of a press that could have dragged the selection away selects
// as a plain click does. True when it toggled a row of a disjunct selection.
bool TZvStringGrid::TPrivate::ReleaseSelectionClick(TGridCoord cell, bool onCell)
{
    if (FSelectionClick) {
        FSelectionClick = false;
        if (onCell && cell.X >= q->FixedCols() && cell.Y >= q->FixedRows()) {
            // A press that could have dragged the selected rows away and did not:
            // the click now picks rows as a click without drag-and-drop would.
            TMouseActions* ma = FMouseActions.get();
            if (ma->DisjunctRowSelect() && q->DragDropSettings() && q->DragDropSettings()->OleDropSource()) {
                const bool ctrl = GetKeyState(VK_CONTROL) < 0;
                const int key = ma->RowSelectPersistent() ? q->RealRowIndex(cell.Y) : cell.Y;
                if (!ctrl) q->ClearRowSelect();
                if (ctrl || ma->DisjunctRowSelectNoCtrl()) {
                    q->SetRowSelect(key, !q->GetRowSelect(key));
                    if (q->OnMouseUp) q->OnMouseUp(q, TMouseButton::mbLeft, TShiftState{ssCtrl}, cell.X, cell.Y);
                    return true;
                }
            }
            const bool indicator = FRowIndicator && !FRowIndicator->Empty();
            if (indicator) q->RepaintCell(0, q->Row());
            if (q->Options().Contains(goRowSelect))
                q->SetSelection({q->FixedCols(), cell.Y, q->ColCount() - 1, cell.Y});
            else q->SetSelection({cell.X, cell.Y, cell.X, cell.Y});
            if (indicator) q->RepaintCell(0, cell.Y);
        }
    }
    return false;
}

// Disjunct row and column selection take the release's selection; a row or
// column pressed to deselect it goes. True when a row was deselected.
bool TZvStringGrid::TPrivate::ReleaseDisjunctSelection(TGridCoord cell, bool onCell)
{
    bool rowDeselected = false;
    if (FMouseActions->DisjunctRowSelect() && onCell && !(cell.X == 0 && q->IsNode(q->RealRowIndex(cell.Y)))) {
        // Column 0 under HotmailRowSelect is the check column: its press has toggled the row itself.
        const bool hotmailColumn = cell.X == 0 && FMouseActions->HotmailRowSelect();
        // A header's press (a sort, a column move) leaves the selection where it was, so
        // its release has nothing to mark: rebuilding would tick again a row the user had
        // just cleared, since the selection stays on the row whose box was pressed last.
        const bool header = cell.Y < q->FixedRows();
        if (!hotmailColumn && !header) q->SelectionToRowSelect(false);
        if (FDeselect && cell.Y >= q->FixedRows()) {
            // A merged cell's rows were selected together and go together.
            const TPoint b = q->BaseCell(q->RealColIndex(cell.X), cell.Y);
            for (int r = b.Y; r <= b.Y + std::max(q->CellSpan(b.X, b.Y).Y, 0) && r < q->RowCount(); ++r)
                q->SetRowSelect(FMouseActions->RowSelectPersistent() ? q->RealRowIndex(r) : r, false);
            rowDeselected = true;
        }
        if (FMouseActions->HotmailRowSelect()) q->RepaintCell(0, 0);
    }
    if (FMouseActions->DisjunctColSelect()) {
        q->SelectionToColSelect(false);
        if (FDeselect && onCell && cell.X >= q->FixedCols()) {
            const TPoint b = q->BaseCell(q->RealColIndex(cell.X), cell.Y);
            const int first = q->DisplColIndex(b.X);
            const int last = std::max(first, q->DisplColIndex(b.X + std::max(q->CellSpan(b.X, b.Y).X, 0) + 1) - 1);
            for (int c = first; c <= last && c < q->ColCount(); ++c) q->SetColSelect(c, false);
        }
    }
    FDeselect = false;
    return rowDeselected;
}

// A click on a collapsed node row selects the rows of its group.
void TZvStringGrid::TPrivate::ReleaseSelectsGroup(TGridCoord cell, bool onCell)
{
    if (FGrouping->AutoSelectGroup() && onCell && cell.X > 0 && cell.Y >= q->FixedRows()) {
        const int rr = q->RealRowIndex(cell.Y);
        const int span = q->IsNode(rr) && !q->GetNodeState(rr) ? q->GetNodeSpan(cell.Y) : 0;
        const int last = std::min(cell.Y + span - 1, q->RowCount() - 1);
        if (span > 1) {
            if (FMouseActions->DisjunctRowSelect())
                for (int r = cell.Y + 1; r <= last; ++r) q->SetRowSelect(SelectionRow(r), true);
            else
                q->SetSelection(GridRect({q->FixedCols(), cell.Y + 1}, {q->ColCount() - 1, last}));
        }
    }
}

// A column or row move ends: its drag button and picture go, the block focus
// ends, and a refused drop stays where it was.
void TZvStringGrid::TPrivate::ReleaseEndsMove()
{
    if (HeaderDragControl()) HeaderDragControl()->SetVisible(false);
    delete FMoveForm;
    FMoveForm = nullptr;
    q->FireEndBlockFocus();
    // Dropped where the handler said no: the platform grid must not move it.
    if (FMoveRefused) {
        q->FGridState = gsNormal;
        q->Invalidate();
    }
    FMoveRefused = false;
}

// A selection resized by its grip tells its handlers, and pastes in place
// where the current cell may not be edited (the grid rests editing for it).
void TZvStringGrid::TPrivate::ReleaseEndsSelectionResize()
{
    if (!FMouseResize) return;
    if (q->OnSelectionResize) q->OnSelectionResize(q, FResizeSelection, q->Selection());
    if (FEditingDisabled) q->PasteSelectionFromClipboard();
    FMouseResize = false;
    if (q->OnSelectionResized) q->OnSelectionResized(q, FResizeSelection, q->Selection());
}

// A check box or radio under the release tells its mouse-up event.
void TZvStringGrid::TPrivate::ReleaseCheckOrRadioMouseUp(TGridCoord cell)
{
    const int rc = q->RealColIndex(cell.X);
    if (cell.X >= q->FixedCols() || q->SortSettings()->FixedCols()) {
        bool state = false;
        if (q->HasCheckBox(rc, cell.Y) && q->OnCheckBoxMouseUp && q->GetCheckBoxState(rc, cell.Y, state))
            q->OnCheckBoxMouseUp(q, cell.X, cell.Y, state);
        int idx = -1;
        if (q->IsRadio(rc, cell.Y) && q->OnRadioMouseUp && q->GetRadioIdx(rc, cell.Y, idx))
            q->OnRadioMouseUp(q, cell.X, cell.Y, idx);
    }
}

// A release on a header cell sorts on its column when the press was on the
// sort row too and nothing else of the cell (a sizing border, a drop-down
// or filter button, a check box) took it; the sort service decides how.
void TZvStringGrid::TPrivate::HeaderClickSort(TGridCoord Cell, int X, int Y)
{
    const TRect r = q->CellRect(Cell.X, Cell.Y);
    if (Cell.Y == 0 && q->Options().Contains(goColSizing) && NearBorder(r, X)) return;
    // The drop-down and the filter buttons are drawn in the cell's mirror:
    // they lie at the cell's left edge where the columns run from the right.
    const bool onButton = PointMirror(X) >= CellMirror(r).Right - 16;
    if (onButton && FControlLook->FixedDropDownButton() && q->FireCanShowFixedDropDown(Cell.X)) return;
    if (onButton && q->ColumnOffersFilter(q->RealColIndex(Cell.X))) return;
    const TSortSettings* s = q->SortSettings();
    const TGridCoord press = q->MouseCoord(FPressPos.X, FPressPos.Y);
    if (Cell.Y != s->Row() || press.Y != s->Row() || q->FixedRows() == 0 || !s->Show() || q->RowCount() <= 2) return;
    const int rc = q->RealColIndex(Cell.X);
    if (q->HasCheckBox(rc, Cell.Y) && q->IsInCheckBox(rc, Cell.Y, X, Y)) return;
    bool doSort = !q->IsIgnoredColumn(rc);
    if (doSort && q->OnCanSort) q->OnCanSort(q, Cell.X, doSort);
    if (!doSort) {
        q->RepaintCell(Cell.X, Cell.Y);
        return;
    }

    const TIndexSortKey key = s->IndexSortKey();
    SortOnHeaderClick(Cell.X, GetKeyState(key == TIndexSortKey::ikCtrl ? VK_CONTROL : VK_SHIFT) < 0);
}

// ---- Double click ---------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::LButtonDblClkMessageHook(TWMMouse& Message)
{
    const int X = Message.XPos();
    const int Y = Message.YPos();
    TGridCoord cell = q->MouseCoord(X, Y);
    bool forceSelect = false;
    if (FMouseActions->RangeSelectAndEdit() && cell.X >= 0 && cell.Y >= 0 &&
        !q->IsCheckOrButtonCell(q->RealColIndex(cell.X), cell.Y))
        forceSelect = true;
    if (cell.X < 0 && cell.Y >= 0 && X > 0) {
        if (FFixedRowAlways) {
            q->TBaseGrid::WndProc(Message.Message);
            return;
        }
        cell = {q->ColCount() - 1, 0};
    }
    FForceSelect = forceSelect;

    if (cell.Y >= 0 && cell.Y < q->FixedRows() && cell.X >= 0 && q->Options().Contains(goColSizing) &&
        FMouseActions->AutoSizeColOnDblClick()) {
        const TRect r = q->CellRect(cell.X, cell.Y);
        int sizeCol = -1;
        if (std::abs(X - r.Left) < 4 && cell.X - 1 >= q->FixedCols()) sizeCol = cell.X - 1;
        else if (std::abs(r.Right - X) < 4 && cell.X >= q->FixedCols()) sizeCol = cell.X;
        if (sizeCol >= 0) {
            bool allow = true;
            if (q->OnColumnSize) q->OnColumnSize(q, sizeCol, allow);
            if (allow) {
                // The press began a drag sizing; the fitted width ends it here, once.
                FUserSizedCol = -1;
                q->AutoSizeCol(sizeCol);
                if (q->OnEndColumnSize) q->OnEndColumnSize(q, sizeCol);
            }
            FDblClickSized = true;
            FForceSelect = false;
            q->TBaseGrid::WndProc(Message.Message);
            return;
        }
    }

    if (cell.X < 0 || cell.Y < 0) {
        FForceSelect = false;
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }
    const int rc = q->RealColIndex(cell.X);
    auto inRect = [X, Y](const TRect& r) { return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; };
    if ((q->HasButton(rc, cell.Y) && inRect(q->CellButtonRect(cell.X, cell.Y))) ||
        (q->HasExpand(rc, cell.Y) && inRect(q->ExpandButtonRect(rc, cell.Y)))) {
        FForceSelect = false;
        return;
    }
    if (q->IsCheckOrButtonCell(rc, cell.Y)) {
        FForceSelect = false;
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }

    {
        // The second press of a double click may open the editor as a single
        // one does: a combo opened so puts its caret under the pointer too.
        const bool wasEditing = FInEditMode;
        SetLButFlg(true);
        q->TBaseGrid::WndProc(Message.Message);
        if (wasEditing || !FInEditMode) SetLButFlg(false);
    }
    if (q->OnDblClickCell) q->OnDblClickCell(q, cell.Y, cell.X);

    if (FMouseActions->EditOnDblClickOnly()) {
        const bool was = FMouseActions->RangeSelectAndEdit();
        FMouseActions->SetRangeSelectAndEdit(true);
        const bool editable = q->IsEditable(rc, cell.Y);
        FMouseActions->SetRangeSelectAndEdit(was);
        if (editable) {
            q->SetOptions(q->Options() + goEditing);
            q->RememberOldCell(cell.X, cell.Y);
            q->ShowInplaceEdit();
        }
    } else if (FMouseActions->RangeSelectAndEdit() && q->IsEditable(rc, cell.Y)) {
        q->SetOptions(q->Options() + goEditing);
        const TPoint b = q->BaseCell(rc, cell.Y);
        const TRect r = q->CellRect(q->DisplColIndex(b.X), b.Y);
        ReplayPress(r.Left + 4, r.Top + 4);
    }
    FForceSelect = false;
    if ((cell.Y < q->FixedRows() && cell.X >= q->FixedCols() &&
         FMouseActions->FixedRowsEdit() == TGridFixedCellEdit::fceDblClick) ||
        (cell.X < q->FixedCols() && cell.Y >= q->FixedRows() &&
         FMouseActions->FixedColsEdit() == TGridFixedCellEdit::fceDblClick))
        q->EditFixedCell(cell.X, cell.Y);
}

// ---- Right button ---------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::RButtonDownMessageHook(TWMMouse& Message)
{
    const int X = Message.XPos();
    const int Y = Message.YPos();
    q->TBaseGrid::WndProc(Message.Message);
    const TGridCoord cell = q->MouseCoord(X, Y);
    const bool onCell = cell.X >= 0 && cell.Y >= 0;
    if (FMouseActions->SelectOnRightClick() && onCell && !q->IsFixed(cell.X, cell.Y) && cell.X >= q->FixedCols() &&
        cell.Y >= q->FixedRows() && !(FMouseActions->DisjunctCellSelect() && q->IsSelected(cell.X, cell.Y))) {
        const int rc = q->RealColIndex(cell.X);
        // A right click on one of several selected rows keeps them for the pop-up menu to act on.
        const bool keepRows = FMouseActions->DisjunctRowSelect() && q->PopupMenu() && q->GetRowSelectCount() > 1 &&
                              q->GetRowSelect(SelectionRow(cell.Y));
        const std::vector<bool> rowsBefore = FRowSelect;
        if (!q->IsCheckOrButtonCell(rc, cell.Y)) {
            if (q->OnRightClickCell) q->FocusCell(cell.X, cell.Y);
            else ReplayClick(X, Y);
        }
        if (keepRows)
            for (std::size_t r = 0; r < rowsBefore.size(); ++r)
                if (r < FRowSelect.size() && FRowSelect[r] != rowsBefore[r]) q->SetRowSelect(int(r), rowsBefore[r]);
        if (q->IsSelected(cell.X, cell.Y) && q->OnSelectCell) {
            bool can = true;
            q->OnSelectCell(q, cell.X, cell.Y, can);
        } else {
            const TPoint b = q->BaseCell(rc, cell.Y);
            const bool keepLeft = FNavigation->KeepHorizScroll();
            const int leftBefore = q->LeftCol();
            if (keepLeft) q->BeginUpdate();
            JumpToCell(q->DisplColIndex(b.X), b.Y);
            if (keepLeft) {
                q->SetLeftCol(leftBefore);
                q->EndUpdate();
            }
        }
        if (FMouseActions->DisjunctRowSelect()) {
            const int key = SelectionRow(cell.Y);
            if (GetKeyState(VK_CONTROL) < 0 || FMouseActions->DisjunctRowSelectNoCtrl()) {
                q->SetRowSelect(key, !q->GetRowSelect(key));
            } else if (!keepRows) {
                q->ClearRowSelect();
                q->SetRowSelect(key, true);
            }
        }
    }
    if (q->OnRightClickCell) q->OnRightClickCell(q, onCell ? cell.Y : -1, onCell ? cell.X : -1);
    if (onCell && FURLShow && FURLEdit && IsURLText(q->GetCellEx(q->RealColIndex(cell.X), cell.Y))) {
        JumpToCell(cell.X, cell.Y);
        q->ShowInplaceEdit();
    }
}

void TZvStringGrid::TPrivate::RButtonUpMessageHook(TWMMouse& Message)
{
    // No context menu while a column or row is being dragged.
    if (FEnhRowColMove && (q->GridState() == gsColMoving || q->GridState() == gsRowMoving)) {
        Message.Result = 0;
        return;
    }
    q->TBaseGrid::WndProc(Message.Message);
}

// Typing in a fixed cell's editor reports the fixed cell and the editor's text.
void TZvStringGrid::FixedEditChanged(TObject* Sender)
{
    if (!OnEditChange) return;
    String text;
    if (auto* edit = dynamic_cast<TEdit*>(Sender)) text = edit->Text();
    else if (auto* combo = dynamic_cast<TComboBox*>(Sender)) text = combo->Text();
    OnEditChange(this, d->FClickedCol, d->FClickedRow, text);
}

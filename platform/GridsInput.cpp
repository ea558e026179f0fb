// The platform grid's input: keys, characters, mouse (selection, sizing and
// moving by drag), wheel, focus, window messages, the selection-scrolling
// timer and the inplace editor.
#include "platform/Grids.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The timer that scrolls while the mouse selects or moves beyond the cells.
constexpr std::uintptr_t SelectTimerId = 1;
constexpr unsigned SelectTimerInterval = 60;
// How near a border the pointer must be to size (pixels on either side).
constexpr int SizingTolerance = 2;

} // namespace

// ---- Keys ----------------------------------------------------------------------------
bool TCustomGrid::CanGridAcceptKey(WORD, TShiftState)
{
    return true;
}

// Works in three steps: pick a target cell and maybe a new top-left cell, clamp both to the
// scrollable area, then either move the anchor (Shift) or focus the target.
void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);   // OnKeyDown first: it may take the key
    // A key set to 0 by the base handler counts as taken, and nothing moves.
    if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
    const bool ctrl = Shift.Contains(ssCtrl);
    // Without range selection, Shift+arrow moves the current cell like a plain arrow.
    const bool extend = Shift.Contains(ssShift) && CanRangeSelect();
    const bool rowSelect = FOptions.Contains(goRowSelect);
    // The end of the selection that moves: the anchor while Shift extends it.
    TGridCoord target = extend ? FAnchor : FCurrent;
    TGridCoord topLeft = FTopLeft;
    // PageUp and PageDown move the target and the top row by the same count, so the target keeps
    // its place on screen. With 10 visible rows, current row 5 and top row 1, PageDown gives
    // target 15 and top row 11, before clamping.
    const int page = VisibleRowCount();

    // The switch looks at KeyAlongColumns(Key), while Key itself is left unchanged.
    switch (KeyAlongColumns(Key)) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    // A whole row is current: Left and Right scroll instead. Ctrl+Left and
    // Ctrl+Right are left to the grid built on this one, which scrolls by its
    // own rule; both scrolling would move two columns per key.
    case VK_LEFT:
        if (!rowSelect) --target.X;
        else if (!ctrl) topLeft.X = std::max(FFixedCols, topLeft.X - 1);
        break;
    case VK_RIGHT:
        if (!rowSelect) ++target.X;
        else if (!ctrl) topLeft.X = std::min(MaxTopLeft().X, topLeft.X + 1);
        break;
    case VK_NEXT:
        target.Y += page;
        topLeft.Y += page;
        break;
    case VK_PRIOR:
        target.Y -= page;
        topLeft.Y -= page;
        break;
    case VK_HOME:
        // Home always goes to the first scrollable column of the row; Ctrl+Home also goes to the
        // first scrollable row.
        if (ctrl) target.Y = FFixedRows;
        target.X = FFixedCols;
        break;
    case VK_END:
        // End goes to the last column; Ctrl+End also goes to the last row.
        if (ctrl) target.Y = FRowCount - 1;
        target.X = FColCount - 1;
        break;
    case VK_TAB: {
        // Without goTabs, in row select, or with Alt or Ctrl, Tab is ignored here and the cell
        // does not change.
        if (!FOptions.Contains(goTabs) || rowSelect || Shift.Contains(ssAlt) || ctrl) return;
        // Tab walks the row and wraps to the next row (and from the last cell to the first).
        TGridCoord c = FCurrent;
        if (!Shift.Contains(ssShift)) {
            if (c.X < FColCount - 1) ++c.X;
            else {
                c.X = FFixedCols;
                // With 5 columns, 1 fixed column and rows 1 to 3 scrollable, Tab on (4, 3) wraps
                // to (1, 1).
                c.Y = c.Y < FRowCount - 1 ? c.Y + 1 : FFixedRows;
            }
        } else {
            if (c.X > FFixedCols) --c.X;
            else {
                c.X = FColCount - 1;
                // Shift+Tab mirrors this: from (1, 1) it goes to the last cell of the last row.
                c.Y = c.Y > FFixedRows ? c.Y - 1 : FRowCount - 1;
            }
        }
        // The key stays Tab: a grid built on this one finishes the step
        // (its fixed right columns are no Tab stops), and the window system
        // never passes Tab on from here.
        FocusCell(c.X, c.Y, true);
        return;
    }
    case VK_F2:
        // F2 opens the editor through SetEditorMode(true), which calls ShowEditor.
        SetEditorMode(true);
        return;
    // Keys not listed above change nothing.
    default: return;
    }

    // Arrows at an edge stop there. Up on the first scrollable row makes target.Y equal FFixedRows
    // - 1, which this clamp brings back to FFixedRows.
    target.X = std::clamp(target.X, FFixedCols, FColCount - 1);
    target.Y = std::clamp(target.Y, FFixedRows, FRowCount - 1);
    if (topLeft.X != FTopLeft.X || topLeft.Y != FTopLeft.Y) {
        const TGridCoord max = MaxTopLeft();
        // The upper bounds are raised to the fixed count, so the clamp range stays valid when
        // MaxTopLeft is below it, for example when every row already fits.
        MoveTopLeft(std::clamp(topLeft.X, FFixedCols, std::max(FFixedCols, max.X)),
                    std::clamp(topLeft.Y, FFixedRows, std::max(FFixedRows, max.Y)));
    }
    if (extend) {
        // An unchanged anchor returns before Click, so Shift+Up on the first row fires no click.
        if (target == FAnchor) return;
        MoveAnchor(target);
        Click();
    } else if (target != FCurrent || FAnchor != FCurrent || FSelection != TGridRect{target.X, target.Y, target.X, target.Y}) {
        FocusCell(target.X, target.Y, true);
    }
}

// Enter toggles the editor unless goAlwaysShowEditor keeps it open. Key is then set to 0, so
// nothing else acts on it.
void TCustomGrid::KeyPress(QChar& Key)
{
    TCustomControl::KeyPress(Key);   // OnKeyPress
    // Enter opens the editor, or closes it keeping the text.
    if (Key == QChar(13) && !FOptions.Contains(goAlwaysShowEditor)) {
        // HideEditor writes the edited text back to the cell through UpdateText.
        if (FEditorMode && FInplaceEdit && FInplaceEdit->Visible()) HideEditor();
        else ShowEditor();
        Key = QChar(0);
    }
}

void TCustomGrid::WMChar(TWMKey& Message)
{
    const char16_t ch = char16_t(Message.CharCode);
    // GetKeyState returns a negative value while the key is down.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // With goEditing, Backspace (8) and every printable character except DEL (127) open the editor
    // with that character and are not passed on. Control characters such as Enter, Tab and Escape,
    // and any Ctrl combination, go to the base handler.
    if (FOptions.Contains(goEditing) && !ctrl && (ch == 8 || (ch >= 32 && ch != 127))) {
        ShowEditorChar(QChar(ch));
        return;
    }
    TCustomControl::WMChar(Message);
}

void TCustomGrid::WMGetDlgCode(TWMGetDlgCode& Message)
{
    // Arrows are always wanted. In row select neither Tab nor characters are, so the dialog keeps
    // Tab for moving focus.
    Message.Result = DLGC_WANTARROWS;
    if (FOptions.Contains(goRowSelect)) return;
    if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
    if (FOptions.Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// ---- Mouse ---------------------------------------------------------------------------
bool TCustomGrid::IsSizingPoint(bool horizontal, int along, int across, int& Index, int& Pos) const
{
    // A border can be grabbed only across the fixed band. For columns, that means Y must lie
    // within the height of the fixed rows.
    if (across < 0 || across >= Axis(!horizontal).FixedBoundary) return false;
    const TAxis a = Axis(horizontal);
    int p = a.FixedBoundary;
    // Walks the visible scrollable cells from the fixed boundary, summing sizes and grid lines.
    // With FixedBoundary 50, a first cell 64 wide and LineWidth 1, the border is at 114 and a hit
    // spans 112 to 117. The first matching cell wins, and Index is the cell before the border.
    for (int i = a.First; i <= a.LastVisible; ++i) {
        const int border = p + a.Size(i);
        if (along >= border - SizingTolerance && along <= border + a.LineWidth + SizingTolerance) {
            Index = i;
            Pos = border;
            return true;
        }
        p = border + a.LineWidth;
    }
    return false;
}

bool TCustomGrid::IsColSizingPoint(int X, int Y, int& Index, int& Pos) const
{
    // Pos is where the border stands in the client, as X is.
    if (!IsSizingPoint(true, LayoutX(X), Y, Index, Pos)) return false;
    // LayoutX is applied again to turn the layout position back into a client position.
    Pos = LayoutX(Pos);
    return true;
}

bool TCustomGrid::IsRowSizingPoint(int X, int Y, int& Index, int& Pos) const
{
    // Rows need no mirroring: the arguments are swapped so that Y runs along the rows and X
    // across.
    return IsSizingPoint(false, Y, X, Index, Pos);
}

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs)
{
    State = gsNormal;
    Index = -1;
    int pos = 0;
    // Columns are checked first, so at a point near both kinds of border, column sizing wins.
    if (FOptions.Contains(goColSizing) && IsColSizingPoint(X, Y, Index, pos)) {
        State = gsColSizing;
        SizingPos = X;
        // Counted along the columns: in a right-to-left grid a drag to the left widens.
        SizingOfs = LayoutX(X) - LayoutX(pos);
    } else if (FOptions.Contains(goRowSizing) && IsRowSizingPoint(X, Y, Index, pos)) {
        State = gsRowSizing;
        SizingPos = Y;
        // SizingOfs keeps the grab offset. With the border at 114 and a press at 116, it is 2, so
        // a release at 150 puts the border at 148.
        SizingOfs = Y - pos;
    } else {
        Index = -1;
    }
}

int TCustomGrid::MoveTarget(bool horizontal, int pos) const
{
    const TAxis a = Axis(horizontal);
    // A pointer over the fixed cells drops at a.First. A negative CellAt gives the last visible
    // cell, and a fixed cell is raised to FixedCount, so the result is never a fixed index.
    if (pos < a.FixedBoundary) return a.First;
    const int cell = CellAt(horizontal, pos);
    return cell < 0 ? std::max(a.LastVisible, a.FixedCount) : std::max(cell, a.FixedCount);
}

int TCustomGrid::MoveTargetCol(int X) const
{
    return MoveTarget(true, LayoutX(X));
}

int TCustomGrid::MoveTargetRow(int Y) const
{
    return MoveTarget(false, Y);
}

void TCustomGrid::SetPointerCursor(TCursor cursor)
{
    // Without a window handle there is no widget to set a cursor on.
    if (!HandleAllocated()) return;
    QWidget* w = Handle();
    switch (cursor) {
    case crHSplit: w->setCursor(Qt::SplitHCursor); break;
    case crVSplit: w->setCursor(Qt::SplitVCursor); break;
    case crDrag: w->setCursor(Qt::DragMoveCursor); break;
    default:
        // A cursor set on the control is kept; the widget cursor is reset only when the control
        // uses crDefault.
        if (Cursor() == crDefault) w->unsetCursor();
        break;
    }
}

void TCustomGrid::StartTimer()
{
    // FTimerRunning makes repeated calls from MouseMove cheap: the timer is registered once and
    // killed once.
    if (FTimerRunning) return;
    // Each tick arrives through WMTimer, which calls TimedScroll.
    SetTimer(this, SelectTimerId, SelectTimerInterval);
    FTimerRunning = true;
}

void TCustomGrid::StopTimer()
{
    if (!FTimerRunning) return;
    KillTimer(this, SelectTimerId);
    FTimerRunning = false;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft) {
        // Focus comes first, so a press also moves focus into the grid.
        if (CanFocus() && !Focused()) SetFocus();
        if (Shift.Contains(ssDouble)) {
            DblClick();
            // A double click opens the editor only when it lands on the current cell.
            if (FOptions.Contains(goEditing) && MouseCoord(X, Y) == FCurrent) ShowEditor();
        } else {
            const TGridCoord cell = MouseCoord(X, Y);
            const bool fixedCol = cell.X >= 0 && cell.X < FFixedCols;
            const bool fixedRow = cell.Y >= 0 && cell.Y < FFixedRows;
            TGridState sizing = gsNormal;
            int index = -1, sizingPos = 0, sizingOfs = 0;
            // Cases are tried in this order: sizing border, outside the cells, column moving, row
            // moving, fixed cell click, second press on the current cell, selecting.
            CalcSizingState(X, Y, sizing, index, sizingPos, sizingOfs);
            if ((sizing == gsColSizing || sizing == gsRowSizing) && index >= 0) {
                // The sizing state is kept in fields for MouseMove and MouseUp. The width changes
                // only on release.
                FGridState = sizing;
                FSizingIndex = index;
                FSizingPos = sizingPos;
                FSizingOfs = sizingOfs;
            } else if (cell.X < 0 || cell.Y < 0) {
                // Outside the cells: nothing to select.
            } else if (fixedRow && !fixedCol && FOptions.Contains(goColMoving)) {
                // A press in the fixed rows, but not in a fixed column, starts a column move, so
                // the corner cell never starts one.
                HideEditor();
                FGridState = gsColMoving;
                // FMoveIndex is the source and FMovePos the current drop place. MouseUp moves only
                // if they differ.
                FMoveIndex = FMovePos = cell.X;
                StartTimer();
            } else if (fixedCol && !fixedRow && FOptions.Contains(goRowMoving)) {
                HideEditor();
                FGridState = gsRowMoving;
                FMoveIndex = FMovePos = cell.Y;
                StartTimer();
            } else if (fixedRow || fixedCol) {
                if ((fixedRow && FOptions.Contains(goFixedRowClick)) || (fixedCol && FOptions.Contains(goFixedColClick))) {
                    // The pressed cell is only drawn as pressed here; FixedCellClick waits for a
                    // release over the same cell.
                    FPressedCell = cell;
                    InvalidateCell(cell.X, cell.Y);
                }
            } else if (FOptions.Contains(goEditing) && cell == FCurrent && FAnchor == FCurrent &&
                       FSelection == TGridRect{cell.X, cell.Y, cell.X, cell.Y} && !Shift.Contains(ssShift)) {
                // A second press on the current cell edits it.
                ShowEditor();
            } else {
                // Shift moves only the anchor, so the current cell stays as one end of the range.
                if (Shift.Contains(ssShift) && CanRangeSelect()) MoveAnchor(cell);
                else MoveCurrent(cell.X, cell.Y, true, true);
                // The editor follows the new current cell, or hides.
                UpdateEdit();
                FGridState = gsSelecting;
                StartTimer();
            }
        }
    }
    // The base handler runs last, for every button, after the grid state is set.
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    switch (FGridState) {
    case gsSelecting: {
        // A descendant may begin the drag itself (a grip on the selection,
        // where an editable grid hands the press to no cell): the drag
        // scrolls past the edges all the same.
        StartTimer();
        const TGridCoord cell = MouseCoord(X, Y);
        // Only scrollable cells are taken here. A pointer over fixed cells or outside the grid is
        // left to TimedScroll.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows) DragSelectTo(cell);
        break;
    }
    case gsColSizing:
    case gsRowSizing:
        // Only the pointer position is stored while sizing.
        FSizingPos = FGridState == gsColSizing ? X : Y;
        break;
    case gsColMoving: {
        const int to = MoveTargetCol(X);
        if (to != FMovePos) {
            // The grid repaints only when the drop place changes.
            FMovePos = to;
            InvalidateGrid();
        }
        break;
    }
    case gsRowMoving: {
        const int to = MoveTargetRow(Y);
        if (to != FMovePos) {
            FMovePos = to;
            InvalidateGrid();
        }
        break;
    }
    case gsNormal: {
        TGridState sizing = gsNormal;
        int index = -1, sizingPos = 0, sizingOfs = 0;
        CalcSizingState(X, Y, sizing, index, sizingPos, sizingOfs);
        if (sizing == gsColSizing && index >= 0) SetPointerCursor(crHSplit);
        else if (sizing == gsRowSizing && index >= 0) SetPointerCursor(crVSplit);
        else SetPointerCursor(crDefault);
        if (FOptions.Contains(goFixedHotTrack)) {
            TGridCoord cell = MouseCoord(X, Y);
            // Hot tracking is for fixed cells only: a scrollable cell maps to {-1, -1}.
            if (cell.X >= FFixedCols && cell.Y >= FFixedRows) cell = {-1, -1};
            if (cell != FHotTrackCell) {
                // The old cell and the new cell are both repainted.
                if (FHotTrackCell.X >= 0) InvalidateCell(FHotTrackCell.X, FHotTrackCell.Y);
                FHotTrackCell = cell;
                if (cell.X >= 0) InvalidateCell(cell.X, cell.Y);
            }
        }
        break;
    }
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TGridState state = FGridState;
    // The state is cleared before the handlers below run, so anything they call sees gsNormal. The
    // left button, or any drag in progress, ends here.
    FGridState = gsNormal;
    if (Button == TMouseButton::mbLeft || state != gsNormal) {
        StopTimer();
        switch (state) {
        case gsSelecting:
            // The selection extends to the release point by re-entering MouseMove in the selecting
            // state, then the state returns to normal.
            FGridState = gsSelecting;
            MouseMove(Shift, X, Y);
            FGridState = gsNormal;
            UpdateEdit();
            Click();
            break;
        case gsColSizing: {
            int start = 0;
            if (FSizingIndex >= 0 && CellStart(true, FSizingIndex, start))
                SetColWidths(FSizingIndex, LayoutX(X) - FSizingOfs - start);
            break;
        }
        case gsRowSizing: {
            int start = 0;
            if (FSizingIndex >= 0 && CellStart(false, FSizingIndex, start))
                SetRowHeights(FSizingIndex, Y - FSizingOfs - start);
            break;
        }
        case gsColMoving:
            // A drop on a fixed column, or on the column's own place, only repaints the grid.
            if (FMovePos >= FFixedCols && FMovePos != FMoveIndex) MoveColumn(FMoveIndex, FMovePos);
            else InvalidateGrid();
            break;
        case gsRowMoving:
            if (FMovePos >= FFixedRows && FMovePos != FMoveIndex) MoveRow(FMoveIndex, FMovePos);
            else InvalidateGrid();
            break;
        case gsNormal:
            // The pressed look is cleared first. The click fires only when the release is over the
            // pressed cell.
            if (FPressedCell.X >= 0) {
                const TGridCoord pressed = FPressedCell;
                FPressedCell = {-1, -1};
                InvalidateCell(pressed.X, pressed.Y);
                if (MouseCoord(X, Y) == pressed) FixedCellClick(pressed.X, pressed.Y);
            }
            break;
        }
        // Every path ends with no sizing or moving index.
        FSizingIndex = -1;
        FMoveIndex = FMovePos = -1;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMCancelMode(TWMCancelMode& Message)
{
    // The drag is dropped without being applied: no width changes and no column or row moves.
    StopTimer();
    if (FGridState == gsColMoving || FGridState == gsRowMoving) InvalidateGrid();
    FGridState = gsNormal;
    FSizingIndex = -1;
    FMoveIndex = FMovePos = -1;
    TCustomControl::WMCancelMode(Message);
}

void TCustomGrid::CMMouseLeave(TMessage& Message)
{
    // When the pointer leaves, the hot-tracked fixed cell loses its look.
    if (FHotTrackCell.X >= 0) {
        InvalidateCell(FHotTrackCell.X, FHotTrackCell.Y);
        FHotTrackCell = {-1, -1};
    }
    TCustomControl::CMMouseLeave(Message);
}

// ---- Wheel -------------------------------------------------------------------------------
bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // When the base handler takes the wheel, the grid does not move its row.
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One step per notch; a small delta still counts as one.
    const int steps = std::max(1, std::abs(WheelDelta) / WHEEL_DELTA);
    bool handled = false;
    for (int i = 0; i < steps; ++i)
        handled = (WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
    return handled;
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    // A handler that sets handled keeps the current row where it is. Either way the step returns
    // true.
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    if (handled) return true;
    // The row moves down by one and stops at the last row.
    if (FCurrent.Y < FRowCount - 1) SetRow(FCurrent.Y + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    if (handled) return true;
    // The row moves up by one and stops at the first scrollable row.
    if (FCurrent.Y > FFixedRows) SetRow(FCurrent.Y - 1);
    return true;
}

// ---- Window messages ---------------------------------------------------------------------
void TCustomGrid::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_SCROLLBARCHANGED) {
        // A scroll bar change resyncs the bars and repaints, and the message stops here.
        SyncScrollBars();
        InvalidateGrid();
        return;
    }
    if (Message.Msg == CM_DRAG) {
        auto* info = reinterpret_cast<TDragOverInfo*>(Message.LParam);
        // LParam carries a TDragOverInfo pointer and WParam the drag state. A null pointer is
        // ignored, and the message never reaches the base handler.
        if (info) DragOver(info->Source, info->Pos.X, info->Pos.Y, TDragState(Message.WParam), info->Accept);
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomGrid::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The scroll range and bars are set only once the window exists.
    UpdateScrollRange();
    SyncScrollBars();
}

void TCustomGrid::Resize()
{
    // Only the base step runs here; the scroll range and the editor follow sizes in WMSize.
    TCustomControl::Resize();
}

void TCustomGrid::WMSize(TWMSize& Message)
{
    TCustomControl::WMSize(Message);
    UpdateScrollRange();
    SyncScrollBars();
    // The editor moves with its cell after a resize.
    UpdateEdit();
}

void TCustomGrid::WMSetFocus(TWMSetFocus& Message)
{
    TCustomControl::WMSetFocus(Message);
    // The selection and the current cell are repainted, since they are drawn differently with
    // focus.
    InvalidateRect(Selection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
    // With goAlwaysShowEditor, the editor opens each time the grid gets focus.
    if (FOptions.Contains(goAlwaysShowEditor)) SetEditorMode(true);
}

void TCustomGrid::WMKillFocus(TWMKillFocus& Message)
{
    TCustomControl::WMKillFocus(Message);
    InvalidateRect(Selection());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::WMTimer(TWMTimer& Message)
{
    // Timers other than the selection timer go to the base handler.
    if (Message.TimerID != SelectTimerId) {
        TCustomControl::WMTimer(Message);
        return;
    }
    TimedScroll();
}

// While the mouse selects or moves beyond the cells, each tick scrolls one
// cell towards it and carries the selection (or the drop place) along.
void TCustomGrid::TimedScroll()
{
    // A tick that arrives after the drag ended stops the timer.
    if (FGridState != gsSelecting && FGridState != gsColMoving && FGridState != gsRowMoving) {
        StopTimer();
        return;
    }
    // The pointer is read each tick, because no mouse event arrives while it rests outside the
    // cells.
    const TPoint client = ScreenToClient(GetCursorPos());
    // Along the columns from the first one, as the axes count.
    const TPoint p{LayoutX(client.X), client.Y};
    const TAxis h = Axis(true);
    const TAxis v = Axis(false);
    const bool moveCols = FGridState == gsColMoving;
    const bool moveRows = FGridState == gsRowMoving;
    int dx = 0, dy = 0;
    // A row move never scrolls sideways, and a column move never scrolls vertically. Scrolling
    // back needs the top-left past the fixed cells; scrolling forward needs only a pointer past
    // the extent.
    if (!moveRows) {
        if (p.X < h.FixedBoundary && FTopLeft.X > FFixedCols) dx = -1;
        else if (p.X >= h.Extent) dx = 1;
    }
    if (!moveCols) {
        if (p.Y < v.FixedBoundary && FTopLeft.Y > FFixedRows) dy = -1;
        else if (p.Y >= v.Extent) dy = 1;
    }
    if (dx) ModifyScrollBar(SB_HORZ, dx < 0 ? SB_LINEUP : SB_LINEDOWN, 0, false);
    if (dy) ModifyScrollBar(SB_VERT, dy < 0 ? SB_LINEUP : SB_LINEDOWN, 0, false);
    if (moveCols) {
        // After scrolling back, the drop place is the top-left column. After scrolling forward, it
        // is the last fully visible column, at least FFixedCols. Otherwise it is the column under
        // the pointer.
        FMovePos = dx < 0 ? FTopLeft.X : dx > 0 ? std::max(Axis(true).LastFullVisible, FFixedCols) : MoveTarget(true, p.X);
        InvalidateGrid();
        return;
    }
    if (moveRows) {
        // Rows follow the same rule as columns.
        FMovePos = dy < 0 ? FTopLeft.Y : dy > 0 ? std::max(Axis(false).LastFullVisible, FFixedRows) : MoveTargetRow(p.Y);
        InvalidateGrid();
        return;
    }
    // The selecting end follows to the edge cell nearest to the pointer: each
    // axis on its own, so that a pointer below the cells keeps its column.
    const TAxis h2 = Axis(true);
    const TAxis v2 = Axis(false);
    // h2 and v2 are read after the scroll above, so the extents and the last fully visible cells
    // match the new position.
    TGridCoord cell{CellAt(true, p.X), CellAt(false, p.Y)};
    if (cell.X < FFixedCols || p.X < 0 || p.X >= h2.Extent)
        cell.X = p.X < h2.FixedBoundary ? FTopLeft.X : std::max(h2.LastFullVisible, FFixedCols);
    if (cell.Y < FFixedRows || p.Y < 0 || p.Y >= v2.Extent)
        cell.Y = p.Y < v2.FixedBoundary ? FTopLeft.Y : std::max(v2.LastFullVisible, FFixedRows);
    // A final clamp keeps the cell inside the scrollable area.
    cell.X = std::clamp(cell.X, FFixedCols, FColCount - 1);
    cell.Y = std::clamp(cell.Y, FFixedRows, FRowCount - 1);
    DragSelectTo(cell);
}

void TCustomGrid::WMHScroll(TWMScroll& Message)
{
    // Scroll bar messages reach the same ModifyScrollBar step as the timer, with true as the last
    // argument.
    ModifyScrollBar(SB_HORZ, Message.ScrollCode(), Message.Pos(), true);
}

void TCustomGrid::WMVScroll(TWMScroll& Message)
{
    ModifyScrollBar(SB_VERT, Message.ScrollCode(), Message.Pos(), true);
}

void TCustomGrid::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    // The whole grid repaints, as every cell uses the font.
    InvalidateGrid();
}

void TCustomGrid::CMColorChanged(TMessage& Message)
{
    TCustomControl::CMColorChanged(Message);
    InvalidateGrid();
}

// ---- Inplace editor --------------------------------------------------------------------
TInplaceEdit* TCustomGrid::CreateEditor()
{
    // UpdateEdit calls this the first time an editor is needed, then parents the result to the
    // grid and keeps it in FInplaceEdit.
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditShow()
{
    // All of these must hold: editing on, no row select, editor mode on, and a scrollable current
    // cell.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
           FCurrent.X >= FFixedCols && FCurrent.Y >= FFixedRows;
}

bool TCustomGrid::CanEditModify()
{
    // Every cell here accepts changes; UpdateText writes nothing when this is false.
    return true;
}

bool TCustomGrid::CanEditAcceptKey(QChar)
{
    // Every character here is accepted; TInplaceEdit::KeyPress drops printable ones this rejects.
    return true;
}

String TCustomGrid::GetEditText(int, int)
{
    // This grid has no cell text of its own, so the editor opens empty.
    return {};
}

// Edited text is discarded here.
void TCustomGrid::SetEditText(int, int, const String&) {}

String TCustomGrid::GetEditMask(int, int)
{
    return {};
}

int TCustomGrid::GetEditLimit()
{
    // This value goes to SetMaxLength in UpdateContents.
    return 0;
}

void TCustomGrid::SetEditorMode(bool value)
{
    if (value) {
        ShowEditor();
        return;
    }
    // Closing the editor from outside its edit writes its text back: the
    // door first, so that a descendant's rule ends the edit (and checks it).
    PassChangeDoor(TGridChange::Cells);
    // HideEditor writes the text back before hiding.
    HideEditor();
}

void TCustomGrid::ShowEditor()
{
    // The mode is set even when CanEditShow then keeps the editor hidden.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    // The mode clears even when no editor shows. UpdateText runs before FEditCell is reset,
    // because it needs the cell.
    FEditorMode = false;
    if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
    UpdateText();
    FEditCell = {-1, -1};
    FInplaceEdit->HideEditor();
}

void TCustomGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    // When the editor cannot show, the typed character is dropped.
    if (!FInplaceEdit || !FInplaceEdit->Visible()) return;
    // The typed character replaces the text, as typing over a selected text does.
    const String text = Ch == QChar(8) ? String() : String(Ch);
    FInplaceEdit->SetText(text);
    FInplaceEdit->SetSelStart(int(text.size()));
    FInplaceEdit->SetModified(true);
}

void TCustomGrid::UpdateText()
{
    if (!FInplaceEdit || !FInplaceEdit->Visible() || FEditCell.X < 0) return;
    if (!CanEditModify()) return;
    const String text = FInplaceEdit->Text();
    // The write happens only if the text differs from the last one loaded or written. FEditOrig
    // takes the new text, so a second call with it writes nothing.
    if (text == FEditOrig) return;
    FEditOrig = text;
    SetEditText(FEditCell.X, FEditCell.Y, text);
}

void TCustomGrid::UpdateEdit()
{
    // When editing is not allowed, a visible editor writes back and hides.
    if (!CanEditShow()) {
        if (FInplaceEdit && FInplaceEdit->Visible()) {
            UpdateText();
            FEditCell = {-1, -1};
            FInplaceEdit->HideEditor();
        }
        return;
    }
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetParent(this);
    }
    // The text editor reads and aligns as the cell under it is drawn.
    FInplaceEdit->SetBiDiMode(BiDiMode());
    // Contents are reloaded only for a new cell or a hidden editor. A scroll or resize moves the
    // editor and keeps the typed text.
    if (FEditCell != FCurrent || !FInplaceEdit->Visible()) {
        FEditCell = FCurrent;
        FInplaceEdit->UpdateContents();
        FEditOrig = FInplaceEdit->Text();
    }
    const TRect r = CellRect(FCurrent.X, FCurrent.Y);
    // An empty rectangle hides the editor while FEditCell stays set.
    if (r.IsEmpty()) {
        FInplaceEdit->HideEditor();
        return;
    }
    // Focus is read before Move, which may show the editor. The editor takes focus only if the
    // grid had it.
    const bool hadFocus = Focused();
    FInplaceEdit->Move(r);
    if (hadFocus && FInplaceEdit->CanFocus()) FInplaceEdit->SetFocus();
}

void TCustomGrid::InvalidateEditor()
{
    // Forgetting the cell makes UpdateEdit reload the contents from the grid.
    FEditCell = {-1, -1};
    if (FInplaceEdit && FInplaceEdit->Visible()) UpdateEdit();
}

// ---- TInplaceEdit -----------------------------------------------------------------------
TInplaceEdit::TInplaceEdit(TCustomGrid* AGrid) : TEdit(AGrid), FGrid(AGrid)
{
    // The editor starts hidden and outside the tab order; Move shows it.
    SetVisible(false);
    SetTabStop(false);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::Move(const TRect& Loc)
{
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    if (!Visible()) Show();
}

void TInplaceEdit::HideEditor()
{
    if (!Visible()) return;
    // The focus goes straight back to the grid before the editor hides; hiding a focused
    // window first would let the window system hand the focus to some other control.
    if (Focused() && FGrid->CanFocus()) FGrid->SetFocus();
    Hide();
}

void TInplaceEdit::UpdateContents()
{
    // It reads the grid's current cell, which UpdateEdit has just copied into FEditCell.
    const int col = FGrid->Col();
    const int row = FGrid->Row();
    SetMaxLength(FGrid->GetEditLimit());
    SetEditMask(FGrid->GetEditMask(col, row));
    SetText(FGrid->GetEditText(col, row));
    SetModified(false);
    // All the text is selected, so typing replaces it.
    SelectAll();
}

void TInplaceEdit::Deselect()
{
    // The caret goes to the end of the text, with nothing selected.
    SetSelStart(int(Text().size()));
    SetSelLength(0);
}

bool TInplaceEdit::SendToGrid(WORD& Key, TShiftState Shift)
{
    FGrid->KeyDown(Key, Shift);
    // A zeroed Key stops the edit from acting on the key as well. The call always returns true.
    Key = 0;
    return true;
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // The edit handles the key first; then navigation keys go to the grid. Left and Right always
    // stay in the text.
    TEdit::KeyDown(Key, Shift);
    const bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        SendToGrid(Key, Shift);
        break;
    case VK_TAB:
        // Tab goes to the grid only with goTabs.
        if (FGrid->Options().Contains(goTabs)) SendToGrid(Key, Shift);
        break;
    case VK_HOME:
    case VK_END:
        // Plain Home and End move the caret; with Ctrl they move the grid.
        if (ctrl) SendToGrid(Key, Shift);
        break;
    default: break;
    }
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    // The grid's key-press step sees Enter and Escape first.
    FGrid->KeyPress(Key);
    // Escape reloads the cell's text, dropping the typing, while the editor stays open.
    if (Key == QChar(27)) {
        UpdateContents();
        Key = QChar(0);
        return;
    }
    // Tab and Enter never reach the edit as characters.
    if (Key == QChar(9) || Key == QChar(13)) {
        Key = QChar(0);
        return;
    }
    // Printable characters can be vetoed by the grid. Control characters such as Backspace always
    // pass on to the edit.
    if (Key.unicode() >= 32 && !FGrid->CanEditAcceptKey(Key)) Key = QChar(0);
    if (Key != QChar(0)) TEdit::KeyPress(Key);
}

void TInplaceEdit::WMGetDlgCode(TWMGetDlgCode& Message)
{
    // The editor wants every key, and Tab only with goTabs.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

// The grid's own window procedure in front of the message handlers: the
// end-of-edit message, the editors' notifications turned into the combo
// events, typing mirrored into the cell, the mouse wheel (rows, scrolling and
// zoom), the middle-button pan mode and the wheel overrides.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridDragDrop.h"
#include "grid/services/panels/ZvGridPanels.h"

#include "grid/support/ZvStyles.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/services/panels/ZvHeaderDragButton.h"
#include "platform/Timers.h"

#include <cmath>
#include <cstdlib>

namespace {

// The message numbers the window procedure compares against. CN_COMMAND is the reflected form of
// WM_COMMAND that EditorCommandHook sends back to the control that sent a notification.
constexpr UINT CM_UIACTIVATE = 0xB029;
constexpr UINT CM_MOUSEWHEEL = 0xB043;
constexpr UINT CM_STYLECHANGED = 0xB051;
constexpr UINT ThemeNotifierMessage = 0x0BB1;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;

// Compared with the high word of a WM_COMMAND's WParam: only this code takes the branch that
// mirrors typing into the cell.
constexpr WORD EN_CHANGE = 0x0300;

// A WM_TIMER carrying this id is consumed by the window procedure and drives one PanStep per tick.
// Ticks of any other timer go on to the base grid.
constexpr std::uintptr_t PanTimerId = 999;
constexpr unsigned PanTimerInterval = 10;
// Killed when a mode is cancelled during an enhanced row or column move.
constexpr std::uintptr_t MoveTimerId = 1;
// The pointer must be more than this many pixels from the pan origin on an axis before that axis
// moves.
constexpr int PanDeadZone = 5;
// The side of the square the origin glyph is drawn in and repainted through.
constexpr int PanGlyphSize = 32;
// Zoom keeps the accumulated zoom factor within minus and plus this value.
constexpr int ZoomLimit = 10;

// The pan cursors by direction: 8000 at rest, then down, left, right, up,
// up-right, up-left, down-right and down-left.
int PanCursorFor(int dx, int dy)
{
    // The arguments come from PanStep, each -1, 0 or 1 and screen-oriented (dy > 0 is downward).
    // For example (0, 1) gives 8001 and (1, -1) gives 8005.
    if (dx == 0 && dy == 0) return 8000;
    if (dx == 0) return dy > 0 ? 8001 : 8004;
    if (dy == 0) return dx < 0 ? 8002 : 8003;
    if (dy < 0) return dx > 0 ? 8005 : 8006;
    return dx > 0 ? 8007 : 8008;
}

// The platform's own cursor shapes stand for the pan cursors' artwork.
TCursor PanShape(int id)
{
    // Opposite directions share one shape. 8000 and any unknown id fall to the four-way shape.
    switch (id) {
    case 8001:
    case 8004: return crSizeNS;
    case 8002:
    case 8003: return crSizeWE;
    case 8005:
    case 8008: return crSizeNESW;
    case 8006:
    case 8007: return crSizeNWSE;
    default: return crSizeAll;
    }
}

// The spin kinds have no editor in this grid yet; an edit of theirs that is
// open all the same writes through what any control but the text editor types.
bool IsSpinKind(TEditorType t)
{
    // The four spin kinds. EditorCommandHook mirrors their typing from any sender except the text
    // editor.
    return t == TEditorType::edSpinEdit || t == TEditorType::edFloatSpinEdit || t == TEditorType::edTimeSpinEdit ||
           t == TEditorType::edDateSpinEdit;
}

} // namespace

// ---- The window procedure ---------------------------------------------------------------------------
void TZvStringGrid::WindowProcHook(TMessage& Message)
{
    // This cleanup runs before the destroying check, so it happens even while the grid is being
    // destroyed. The message itself still goes on afterwards.
    if (Message.Msg == WM_DESTROY) {
        if (d->FAutoThemeAdapt && !d->FDesignTime && HandleAllocated())
            ThemeNotifierInstance(this)->UnRegisterWindow(Handle());
        // A window that goes takes its drop target registration with it (the timer goes as the message goes on).
        if (d->FDragDropService) d->FDragDropService->RevokeTarget();
        if (d->FWheelPan) StopPanning();
    }
    // Once destroying, every message goes straight to the base grid without any of the hooks
    // below.
    if (d->FDestroying) {
        TBaseGrid::WndProc(Message);
        return;
    }
    // A snapshot of the selection. WheelNotch compares against it so that it fires a selection
    // change only when one happened.
    d->FSelectionBeforeMessage = Selection();

    // Handled before the switch and not consumed: the message still reaches DispatchMessageHook.
    if (Message.Msg == GridEditDoneMessage) GridEditDoneHook(Message);

    switch (Message.Msg) {
    case WM_CANCELMODE:
        // This applies only to an enhanced row or column move that shows the drag cursor. The drag
        // button is hidden as well as disabled.
        if (Screen->Cursor() == crDrag && d->FEnhRowColMove &&
            (GridState() == gsColMoving || GridState() == gsRowMoving)) {
            Screen->SetCursor(crDefault);
            if (HeaderDragButton()) {
                HeaderDragButton()->SetEnabled(false);
                HeaderDragButton()->SetVisible(false);
            }
            // The platform grid ends the move itself as the message goes on.
            KillTimer(this, MoveTimerId);
        }
        break;
    case WM_PAINT:
        // Proportional scroll bars are refreshed here only when FPaintCount is zero and only
        // outside design time.
        if (d->FPaintCount == 0 && d->FScrollProportional && !d->FDesignTime) {
            UpdateProportionalHScroll();
            UpdateProportionalVScroll();
        }
        break;
    case WM_SIZE:
    case CM_UIACTIVATE:
    case WM_LBUTTONUP:
        if (!d->FDesignTime && d->FScrollProportional) {
            UpdateProportionalHScroll();
            UpdateProportionalVScroll();
        }
        break;
    case WM_THEMECHANGED:
    case ThemeNotifierMessage:
        if (d->FAutoThemeAdapt) ApplyOfficeTheme();
        break;
    case CM_STYLECHANGED: StyleChangedHook(); break;
    case WM_COMMAND:
        // A command fully handled by EditorCommandHook returns without being dispatched.
        if (EditorCommandHook(Message)) return;
        break;
    case WM_TIMER:
        // Pan ticks step only while panning is on with a pan mode set, and they never reach the
        // base grid.
        if (Message.WParam == PanTimerId) {
            if (d->FWheelPan && d->FIntelliPan != TIntelliPan::ipNone) PanStep();
            return;
        }
        break;
    case WM_MBUTTONDOWN:
        // The middle button toggles pan mode. It starts only when a wheel message is known, a pan
        // mode is set and there are rows below the fixed ones. A second press stops it.
        if (!d->FWheelPan) {
            if (d->FWheelMessage != 0 && d->FIntelliPan != TIntelliPan::ipNone && RowCount() > FixedRows())
                StartPanning(GetXParam(Message.LParam), GetYParam(Message.LParam));
        } else {
            StopPanning();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
        // Any left or right press, or any key, ends pan mode before the message is handled.
        if (d->FWheelPan) StopPanning();
        break;
    case WM_MOUSEMOVE:
        if (d->FBalloonWindow) BalloonPointerMoved(GetXParam(Message.LParam), GetYParam(Message.LParam));
        break;
    case CM_MOUSELEAVE:
        if (d->FBalloonWindow) BalloonPointerMoved(-1, -1);
        break;
    default: break;
    }

    // The registered wheel message goes to WheelStepsHook instead of being dispatched, except
    // while panning, when it is dispatched as usual.
    if (d->FWheelMessage != 0 && Message.Msg == d->FWheelMessage && !d->FWheelPan) {
        WheelStepsHook(Message);
        return;
    }

    // Compared after dispatch: only a changed row is passed on to a row-synchronised grid.
    const int rowBefore = Row();
    DispatchMessageHook(Message);
    // A grid that follows this one's rows is told of the new row.
    if (!d->FDestroying && Row() != rowBefore && d->FSyncGrid->SelectionRow() && d->FSyncGrid->Grid()) SetRow(Row());
}

void TZvStringGrid::GridEditDoneHook(TMessage& Message)
{
    // WParam and LParam are passed on to OnEditCellDone as column and row.
    if (OnEditCellDone) OnEditCellDone(this, int(Message.WParam), int(Message.LParam));
    // With double-click-only editing, every end of an edit switches editing off again, so the next
    // edit again needs a double click.
    if (d->FMouseActions->EditOnDblClickOnly()) {
        HideInplaceEdit();
        d->FInEditMode = false;
        SetOptions(Options() - TGridOptions{goEditing});
    }
}

void TZvStringGrid::NotifyEditorCommand(TWinControl* Sender, WORD Code)
{
    // Builds the same WM_COMMAND an edit control sends: the code in the high word, and LParam
    // holding the sender's window, or 0 without a sender.
    SendMessage(this, WM_COMMAND, MakeWParam(0, Code), Sender ? reinterpret_cast<LPARAM>(Sender->Handle()) : 0);
}

// True when the notification was fully handled here.
bool TZvStringGrid::EditorCommandHook(TMessage& Message)
{
    // The notification code sits in the high word of WParam.
    const WORD code = HiWord(Message.WParam);
    // LParam is the sending control's window, as the window system reports it; an unknown window is no sender.
    TWinControl* control = FindControl(reinterpret_cast<const QWidget*>(Message.LParam));
    TControl* sender = control;
    // Reflects the notification back to the sending control as CN_COMMAND. The grid never reflects
    // to itself.
    auto reflect = [&] {
        if (control && control != this) control->Perform(CN_COMMAND, Message.WParam, Message.LParam);
    };

    if (code == EN_CHANGE) {
        reflect();
        // The text editor's redrawing is switched off while the cell text is written, and switched
        // back on before returning.
        if (d->FShowEditProcess) {
            TInplaceEdit* editor = InplaceEditor();
            if (editor && editor->HandleAllocated()) SendMessage(editor, WM_SETREDRAW, 0, 0);
            // Mirroring happens only in edit mode, not at the edit's start, and with a known
            // sender. An editor that was made decides through WritesThrough. Without one, only the
            // spin kinds mirror, from any sender but the text editor.
            if (!d->FEditStart && d->FInEditMode && sender) {
                TZvCellEditor* open = MadeCellEditor(d->FCurrentEditor);
                const bool mirrors =
                    open ? open->WritesThrough(sender) : IsSpinKind(d->FCurrentEditor) && sender != editor;
                if (mirrors) EditTextSetHook(Col(), Row(), sender->Text());
            }
            if (editor && editor->HandleAllocated()) SendMessage(editor, WM_SETREDRAW, 1, 0);
            // Returning true here keeps this EN_CHANGE from the cell editors and from dispatch.
            return true;
        }
    }
    reflect();

    // Copied first: an editor's answer may make another editor on first use.
    const auto editors = d->FCellEditors;
    // Every cell editor sees every command. Returning false lets the message go on to dispatch.
    for (const auto& [name, cellEditor] : editors) cellEditor->GridCommand(this, sender, code);
    return false;
}

void TZvStringGrid::StyleChangedHook()
{
    ApplyStyleServiceColors();
}

// ---- The wheel --------------------------------------------------------------------------------------
void TZvStringGrid::WheelStepsHook(TMessage& Message)
{
    // A parent that answers the wheel with nonzero takes it over, and the grid then only
    // dispatches it normally.
    if (Parent() && Parent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0) {
        DispatchMessageHook(Message);
        return;
    }
    TWMMouseWheel m(Message);
    const int delta = m.WheelDelta();
    if (delta == 0) return;
    const bool towardsUser = delta < 0;
    // A delta that yields no whole notch is marked handled, and nothing moves.
    const int notches = TakeWheelNotches(delta);
    if (notches == 0) {
        Message.Result = 1;
        return;
    }

    // Ctrl with zoom enabled changes sizes instead of rows. Toward the user enlarges: for example,
    // 2 notches with 3 scroll lines call Zoom(3) twice, raising the factor by 6. The cells are
    // then autosized.
    if ((KeysToShiftState(m.Keys()).Contains(ssCtrl) || GetKeyState(VK_CONTROL) < 0) && d->FIntelliZoom) {
        for (int i = 0; i < std::abs(notches); ++i) Zoom(towardsUser ? d->FWheelScrollLines : -d->FWheelScrollLines);
        AutoSizeCells(true, 4, 4);
        return;
    }
    // A disabled wheel, or a grid with only its fixed row, ignores the notches.
    if (!d->FEnableWheel || (d->FFixedRowAlways && RowCount() <= 1)) return;
    for (int i = 0; i < std::abs(notches); ++i) WheelNotch(towardsUser, Message);
}

void TZvStringGrid::WheelNotch(bool TowardsUser, TMessage& Message)
{
    // The step falls back in order: the wheel increment, then the scroll lines, then the visible
    // row count, never below 1.
    int step = d->FMouseActions->WheelIncrement();
    if (step < 1) step = d->FWheelScrollLines;
    if (step < 1) step = std::max(1, VisibleRowCount());
    int target = Row();
    const bool scroll = d->FMouseActions->WheelAction() == TWheelAction::waScroll;
    // In scroll mode the top row moves and the current row stays. Otherwise the target row moves
    // by the step.
    if (scroll) {
        if (TowardsUser) {
            // For example, with 100 rows, 20 visible, 1 fixed, top row 75 and a step of 3, the top
            // row becomes min(78, 80) = 78.
            if (TopRow() < RowCount() - VisibleRowCount())
                SetTopRow(std::min(TopRow() + step, std::max(FixedRows(), RowCount() - VisibleRowCount())));
        } else {
            const int s = std::min(step, TopRow() - FixedRows());
            if (TopRow() > FixedRows()) SetTopRow(TopRow() - s);
        }
    } else {
        target = TowardsUser ? Row() + step : Row() - step;
    }

    // The target is clamped between the fixed rows and the last row above the fixed footers. For
    // example, 50 rows with 1 footer give a last row of 48.
    const int lastRow = RowCount() - d->FFixedFooters - 1;
    target = std::max(FixedRows(), std::min(target, lastRow));
    // Puts the current column back inside after the column count shrank below it.
    if (Col() > ColCount() - 1 && Row() > RowCount() - 1) FocusCell(ColCount() - 1, RowCount() - 1);
    if (Col() > ColCount() - 1) SetCol(ColCount() - 1);
    if (Col() < FixedCols() && FixedCols() < ColCount()) SetCol(FixedCols());

    int rowDelta = 0;
    if (target >= FixedRows() && target < RowCount()) {
        const int left = LeftCol();
        StartUpdate();
        if (d->FMouseActions->DisjunctRowSelect() && !scroll) ClearRowSelect();
        rowDelta = target - Row();
        if (!scroll) SetRow(target);
        // A refused move goes half way, rounded to nearest. For example, from row 10 toward 13:
        // half = nearbyint(1.5) = 2, so the grid tries row 12 and then scrolls up one row.
        if (Row() != target) {
            // The move was refused: go half way, and keep the row in view from above.
            const int half = int(std::nearbyint((target - Row()) / 2.0));
            if (half != 0) SetRow(Row() + half);
            if (TopRow() > FixedRows()) SetTopRow(TopRow() - 1);
        }
        if (Options().Contains(goRowSelect) && d->FNavigation->KeepHorizScroll()) SetLeftCol(left);
        ResetUpdate();
        Invalidate();
    }

    bool handled = true;
    MouseWheelHook(rowDelta, handled);
    // The wheel events fire only with a nonzero increment or disjunct row select, and only if
    // MouseWheelHook left handled true.
    if ((d->FMouseActions->WheelIncrement() != 0 || d->FMouseActions->DisjunctRowSelect()) && handled) {
        Message.Result = 1;
        TShiftState shift;
        TPoint pos{0, 0};
        // Shift state and position are filled in only for disjunct row select. Otherwise the
        // events get an empty state and (0, 0).
        if (d->FMouseActions->DisjunctRowSelect()) {
            shift = KeyboardStateToShiftState();
            pos = {GetXParam(Message.LParam), GetYParam(Message.LParam)};
        }
        bool eventHandled = false;
        if (TowardsUser) {
            if (OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, eventHandled);
        } else if (OnMouseWheelUp) {
            OnMouseWheelUp(this, shift, pos, eventHandled);
        }
    }
    const TGridRect now = Selection();
    // The snapshot is updated, so a later notch of the same message fires only on a further
    // change.
    if (!(now == d->FSelectionBeforeMessage)) {
        FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
        d->FSelectionBeforeMessage = now;
    }
    // At the bottom of the scroll range, the last row is scrolled clear of the search footer.
    if (SearchFooter()->Visible() && TopRow() == RowCount() - VisibleRowCount()) ScrollLastRowClearOfSearchFooter();
}

void TZvStringGrid::Zoom(int Step)
{
    // A step that would carry the factor outside the limit is refused whole, and no sizes change.
    if (d->FZoomFactor + Step < -ZoomLimit || d->FZoomFactor + Step > ZoomLimit) return;
    // FScrollLock stays set while the sizes change and is cleared before the proportional scroll
    // bars are updated.
    d->FScrollLock = true;
    d->FZoomFactor += Step;
    // Zero-width columns and zero-height rows stay hidden. A size that would drop to zero or below
    // keeps its value.
    for (int c = 0; c < ColCount(); ++c)
        if (ColWidths(c) > 0 && ColWidths(c) + Step > 0) SetColWidths(c, ColWidths(c) + Step);
    for (int r = 0; r < RowCount(); ++r)
        if (RowHeights(r) > 0 && RowHeights(r) + Step > 0) SetRowHeights(r, RowHeights(r) + Step);
    d->FScrollLock = false;
    if (d->FScrollProportional) {
        UpdateProportionalHScroll();
        UpdateProportionalVScroll();
    }
}

// ---- The wheel overrides -----------------------------------------------------------------------------
bool TZvStringGrid::WheelDownHook(TShiftState Shift, TPoint MousePos)
{
    return WheelOverride(true, Shift, MousePos);
}

bool TZvStringGrid::WheelUpHook(TShiftState Shift, TPoint MousePos)
{
    return WheelOverride(false, Shift, MousePos);
}

bool TZvStringGrid::WheelOverride(bool Down, TShiftState Shift, TPoint MousePos)
{
    // In scroll mode, or with the wheel disabled, only the user's events run, and their handled
    // answer is the result.
    if (d->FMouseActions->WheelAction() == TWheelAction::waScroll || !d->FEnableWheel) {
        bool handled = false;
        if (Down && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
        if (!Down && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
        return handled;
    }
    const bool directEdit = d->FMouseActions->DirectEdit();
    // Direct editing is off during the base grid's wheel move and is restored afterwards on both
    // branches.
    d->FMouseActions->SetDirectEdit(false);
    bool result = true;
    // Keeping the horizontal scroll puts the left column back after the base grid's move, inside
    // one update.
    if (Options().Contains(goRowSelect) && d->FNavigation->KeepHorizScroll()) {
        const int left = LeftCol();
        StartUpdate();
        result = Down ? TBaseGrid::WheelDownHook(Shift, MousePos) : TBaseGrid::WheelUpHook(Shift, MousePos);
        SetLeftCol(left);
        ResetUpdate();
        Invalidate();
    } else {
        // Wheel up is passed on only when the current cell lies within the non-fixed area;
        // otherwise the result stays true. An editor open before the move gets the focus back on
        // the grid.
        const bool editorOpen = d->FInEditMode;
        if (Down) result = TBaseGrid::WheelDownHook(Shift, MousePos);
        else if (Row() >= FixedRows() && Row() < RowCount() && Col() >= FixedCols() && Col() < ColCount())
            result = TBaseGrid::WheelUpHook(Shift, MousePos);
        if (editorOpen && CanFocus()) SetFocus();
    }
    d->FMouseActions->SetDirectEdit(directEdit);
    return result;
}

// ---- Panning -----------------------------------------------------------------------------------------
void TZvStringGrid::StartPanning(int X, int Y)
{
    // The cursor in use is kept so StopPanning can restore it. Capturing the mouse lets a pointer
    // outside the grid still steer each tick.
    d->FPrevCursor = Cursor();
    d->FWheelPan = true;
    SetPanCursor(8000);
    SetTimer(this, PanTimerId, PanTimerInterval);
    d->FPanOrigin = {X, Y};
    SetCapture(this);
    SetShowHint(false);
    PaintPanOrigin();
}

void TZvStringGrid::StopPanning()
{
    // Undoes StartPanning's capture, timer, cursor and hint. FWheelPan is cleared before the
    // glyph's square is repainted.
    ReleaseCapture();
    KillTimer(this, PanTimerId);
    TBaseGrid::SetCursor(d->FPrevCursor);
    SetShowHint(true);
    d->FWheelPan = false;
    InvalidatePanOrigin();
}

void TZvStringGrid::SetPanCursor(int Id)
{
    // The id is kept so PanCursorId can report it while panning.
    d->FPanCursorId = Id;
    TBaseGrid::SetCursor(PanShape(Id));
}

void TZvStringGrid::PanStep()
{
    // Each axis becomes -1, 0 or 1 outside the dead zone. For example, with the origin at Y 100, a
    // pointer at 103 gives 0 and one at 110 gives 1.
    const TPoint p = ScreenToClient(GetCursorPos());
    int dy = p.Y < d->FPanOrigin.Y - PanDeadZone ? -1 : (p.Y > d->FPanOrigin.Y + PanDeadZone ? 1 : 0);
    int dx = p.X < d->FPanOrigin.X - PanDeadZone ? -1 : (p.X > d->FPanOrigin.X + PanDeadZone ? 1 : 0);
    if (d->FIntelliPan == TIntelliPan::ipHorizontal) dy = 0;
    if (d->FIntelliPan == TIntelliPan::ipVertical) dx = 0;

    const TGridRect before = Selection();
    // Keeps the current cell inside the area between the fixed rows and columns and the fixed
    // footers and right columns.
    if (Row() > RowCount() - d->FFixedFooters - 1) SetRow(std::max(FixedRows(), RowCount() - d->FFixedFooters - 1));
    if (Row() < FixedRows() && FixedRows() < RowCount()) SetRow(FixedRows());
    if (Col() > ColCount() - d->FFixedRightCols - 1) SetCol(std::max(FixedCols(), ColCount() - d->FFixedRightCols - 1));
    if (Col() < FixedCols() && FixedCols() < ColCount()) SetCol(FixedCols());

    if (d->FMouseActions->WheelAction() == TWheelAction::waScroll) {
        // In scroll mode, each tick moves the view one column or row while room remains.
        if ((dx < 0 && LeftCol() > FixedCols()) || (dx > 0 && LeftCol() < ColCount() - VisibleColCount())) {
            InvalidatePanOrigin();
            SetLeftCol(LeftCol() + dx);
        }
        if ((dy < 0 && TopRow() > FixedRows()) || (dy > 0 && TopRow() < RowCount() - VisibleRowCount())) {
            InvalidatePanOrigin();
            SetTopRow(TopRow() + dy);
        }
    } else {
        // Otherwise each tick moves the current cell one step, stopping at the fixed edges.
        int c = Col(), r = Row();
        if ((dx < 0 && c > FixedCols()) || (dx > 0 && c < ColCount() - d->FFixedRightCols - 1)) c += dx;
        if ((dy < 0 && r > FixedRows()) || (dy > 0 && r < RowCount() - d->FFixedFooters - 1)) r += dy;
        if (c != Col() || r != Row()) {
            // A cell leaving the view makes the grid scroll, so the glyph's square is repainted
            // first.
            const bool outside = r < TopRow() || r >= TopRow() + VisibleRowCount() || c < LeftCol() ||
                                 c >= LeftCol() + VisibleColCount();
            if (outside) InvalidatePanOrigin();
            if (c != Col()) SetCol(c);
            if (r != Row()) SetRow(r);
        }
    }
    SetPanCursor(PanCursorFor(dx, dy));
    PaintPanOrigin();
    const TGridRect now = Selection();
    // A selection change is reported for each tick that actually changed it.
    if (!(now == before)) FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}

// The glyph is drawn with the grid's paint; asking for it repaints its square.
void TZvStringGrid::InvalidatePanOrigin()
{
    // Without a window there is nothing to repaint.
    if (!HandleAllocated()) return;
    const TPoint o = d->FPanOrigin;
    InvalidateRect(Rect(o.X, o.Y, o.X + PanGlyphSize, o.Y + PanGlyphSize));
}

void TZvStringGrid::PaintPanOrigin()
{
    if (!d->FWheelPan) return;
    // With no canvas handle the glyph is not drawn directly; its square is asked to repaint
    // instead.
    if (!Canvas()->HandleAllocated()) {
        InvalidatePanOrigin();
        return;
    }
    // Arrows on white around a dot, pointing the ways the pan mode may move.
    TCanvas* canvas = Canvas();
    // m is half the glyph, 16, the centre of the dot.
    const int x = d->FPanOrigin.X, y = d->FPanOrigin.Y, m = PanGlyphSize / 2;
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clBlack);
    canvas->Ellipse(x + 4, y + 4, x + PanGlyphSize - 4, y + PanGlyphSize - 4);
    canvas->Brush()->SetColor(clBlack);
    canvas->Ellipse(x + m - 2, y + m - 2, x + m + 2, y + m + 2);
    // Arrows are drawn only for the axes the pan mode allows: horizontal-only panning omits the up
    // and down arrows.
    const bool vertical = d->FIntelliPan != TIntelliPan::ipHorizontal;
    const bool horizontal = d->FIntelliPan != TIntelliPan::ipVertical;
    if (vertical) {
        canvas->Polygon({TPoint{x + m, y + 6}, TPoint{x + m - 4, y + 11}, TPoint{x + m + 4, y + 11}});
        canvas->Polygon({TPoint{x + m, y + PanGlyphSize - 6}, TPoint{x + m - 4, y + PanGlyphSize - 11},
                         TPoint{x + m + 4, y + PanGlyphSize - 11}});
    }
    if (horizontal) {
        canvas->Polygon({TPoint{x + 6, y + m}, TPoint{x + 11, y + m - 4}, TPoint{x + 11, y + m + 4}});
        canvas->Polygon({TPoint{x + PanGlyphSize - 6, y + m}, TPoint{x + PanGlyphSize - 11, y + m - 4},
                         TPoint{x + PanGlyphSize - 11, y + m + 4}});
    }
}

// ---- Accessors ----------------------------------------------------------------------------------------------
bool TZvStringGrid::Panning() const { return d->FWheelPan; }
// Reports 0 whenever panning is off, whatever id was last set.
int TZvStringGrid::PanCursorId() const { return d->FWheelPan ? d->FPanCursorId : 0; }

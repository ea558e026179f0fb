// Window messages: the grid's window procedure in front of the message
// handlers (the end-of-edit message, the editors' notifications turned into
// the combo events, typing mirrored into the cell), update batching, the
// window timer, painting, sizing and column stretching, scrolling with its
// hints, the mouse wheel (rows, scrolling and zoom), the middle-button pan
// mode and the wheel overrides, and the auto-scroll while something is
// dragged over the grid.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvStringGridCheck.h"

#include "grid/editors/ZvCellEditor.h"
#include "grid/support/ZvStyles.h"
#include "platform/HintWindow.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"
#include "platform/Timers.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Ticks of this timer run TimerMessageHook's typing, hover-follow and blink steps; a WM_TIMER with
// any other id is handed to the base grid there, and WM_DESTROY kills this one in
// DispatchMessageHook.
constexpr std::uintptr_t GridTimerId = 111;
// Killed when a column or row move ends early, on WM_CANCELMODE or when the capture is lost during
// the move.
constexpr std::uintptr_t MoveTimerId = 1;
// Caps the scroll hint's width in pixels; shorter texts take their measured width plus 8.
constexpr int ScrollHintMaxWidth = 100;

// WindowProcHook compares these against Message.Msg; CM_MOUSEWHEEL is also sent to the parent
// first in WheelStepsHook.
constexpr UINT CM_UIACTIVATE = 0xB029;
constexpr UINT CM_MOUSEWHEEL = 0xB043;
constexpr UINT CM_STYLECHANGED = 0xB051;
// Handled the same way as WM_THEMECHANGED: both reapply the theme when auto adaptation is on.
constexpr UINT ThemeNotifierMessage = 0x0BB1;
// Sent back to the control that sent a WM_COMMAND, so that child handles its own notification.
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;


// WM_TIMER with this id drives PanStep every PanTimerInterval milliseconds; WindowProcHook
// consumes it and never dispatches it further.
constexpr std::uintptr_t PanTimerId = 999;
constexpr unsigned PanTimerInterval = 10;
// A pointer within 5 pixels of the pan origin on an axis means no movement on that axis: with the
// origin at Y 100, Y 104 gives dy 0 and Y 106 gives dy 1.
constexpr int PanDeadZone = 5;
// The glyph is a square of this side with the pan origin as its top-left corner; PaintPanOrigin
// draws it and InvalidatePanOrigin repaints the same square.
constexpr int PanGlyphSize = 32;
// FZoomFactor stays within -10..10; Zoom ignores the whole of any step that would take it outside.
constexpr int ZoomLimit = 10;

// The pan cursors by direction: 8000 at rest, then down, left, right, up,
// up-right, up-left, down-right and down-left.
int PanCursorFor(int dx, int dy)
{
    // Screen Y grows downward, so dy > 0 is down. Example: dx 1, dy -1 reaches the dy < 0 branch
    // with dx > 0 and gives 8005, up-right.
    if (dx == 0 && dy == 0) return 8000;
    if (dx == 0) return dy > 0 ? 8001 : 8004;
    if (dy == 0) return dx < 0 ? 8002 : 8003;
    if (dy < 0) return dx > 0 ? 8005 : 8006;
    return dx > 0 ? 8007 : 8008;
}

// The platform's own cursor shapes stand for the pan cursors' artwork.
TCursor PanShape(int id)
{
    // Opposite directions share one two-headed shape; 8000 and any id not listed fall to the
    // four-way shape.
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

} // namespace

void TZvStringGrid::ConstrainColumnSize(int ACol, int& AWidth)
{
    // The handler may rewrite AWidth by reference; with no handler assigned the width stays as
    // passed. ColWidthsChangedHook applies the result after a user sizing.
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TZvStringGrid::ConstrainAutoColumnSize(int ACol, int& AWidth)
{
    // Uses the same handler as ConstrainColumnSize, so one handler constrains both user and
    // automatic sizing.
    if (OnUpdateColumnSize) OnUpdateColumnSize(this, ACol, AWidth);
}

void TZvStringGrid::SyncColumnHeaders() {} // the column grid writes its headers here; the string grid has none

void TZvStringGrid::FireScrollCell(int ACol, int ARow, int ScrollPosition, int ScrollMin, int ScrollMax)
{
    if (OnScrollCell) OnScrollCell(this, ACol, ARow, ScrollPosition, ScrollMin, ScrollMax);
}

TCanvas* TZvStringGrid::FooterCanvas() const
{
    // Null when the grid has no footer control.
    return d->FooterControl() ? d->FooterControl()->Canvas() : nullptr;
}

// ---- Update batching ------------------------------------------------------------------------------
void TZvStringGrid::BeginUpdate()
{
    // A hidden grid does not count the call at all, so the window keeps redrawing.
    if (!Visible()) return;
    ++d->FUpdateCount;
    // WM_SETREDRAW with 0 stops the window repainting until the outermost EndUpdate sends 1.
    if (HandleAllocated()) SendMessage(this, WM_SETREDRAW, 0, 0);
}

// The count goes down whatever the visibility, so a grid hidden inside a
// batch does not stay locked; only the repaint needs a visible window.
void TZvStringGrid::EndUpdate()
{
    // An EndUpdate with no open batch is ignored, so the count never goes below zero.
    if (d->FUpdateCount <= 0) return;
    --d->FUpdateCount;
    // Only the call that brings the count back to zero restores drawing; during destruction
    // nothing is redrawn.
    if (d->FUpdateCount > 0 || d->FDestroying) return;
    d->FSelectionChanged = false;
    if (HandleAllocated()) SendMessage(this, WM_SETREDRAW, 1, 0);
    if (Visible()) Invalidate();
}

// Raises the count without touching the window's redraw flag; PaintMessageHook skips painting
// while the count is above zero. The wheel code pairs it with ResetUpdate.
void TZvStringGrid::StartUpdate()
{
    ++d->FUpdateCount;
}

void TZvStringGrid::ResetUpdate()
{
    // Clears every level at once, including those of an enclosing BeginUpdate, and sends no redraw
    // message: callers invalidate afterwards.
    d->FUpdateCount = 0;
}


// ---- Column stretching ------------------------------------------------------------------------------
void TZvStringGrid::DoStretchColumn(int Index)
{
    // No stretching while loading or being destroyed; -1 selects the last column.
    if (d->FLoading || d->FDestroying) return;
    const int index = Index == -1 ? ColCount() - 1 : Index;
    // The range check throws before the other checks, even when stretching is switched off.
    if (index >= ColCount()) throw Exception(QStringLiteral("Stretch column index out of range"));
    // FStretchGuard stops re-entry: SetColWidths reaches ColWidthsChangedHook, which calls this
    // method again. A negative index other than -1 is ignored.
    if (ColCount() == 0 || !ColumnSize()->Stretch() || d->FStretchGuard || index < 0) return;
    d->FStretchGuard = true;
    const int client = ClientWidth();
    // A single column simply takes the whole client width.
    if (ColCount() == 1) {
        SetColWidths(0, client);
    } else {
        // The other columns' widths are summed. Example: client 500 and others 380 give the
        // stretched column 500 - 380 - 1 = 119. When the others fill the client already, it falls
        // back to the default width, but only while the grid is not scrolled horizontally.
        int sum = 0;
        for (int c = 0; c < ColCount(); ++c)
            if (c != index) sum += ColWidths(c);
        if (sum < client) SetColWidths(index, client - sum - 1);
        else if (LeftCol() == FixedCols()) SetColWidths(index, DefaultColWidth());
    }
    // Marks the widths as changed, which lets ColWidthsChangedHook stretch again on later width
    // changes.
    d->FColChanged = true;
    d->FStretchGuard = false;
}

void TZvStringGrid::StretchRightColumn()
{
    // Same as DoStretchColumn(-1): both resolve to the last column.
    DoStretchColumn(ColCount() - 1);
}

// Proportional thumbs measure the grid in pixels rather than in cells: the
// positions stay 0 .. 127, and the page is the share of the scrolling part
// that the control shows.
namespace {
// Fixed is the pixel extent of the fixed lines, Total that of the scrolling lines, and Before that
// of the scrolling lines ahead of the first one shown.
struct TProportion {
    int Fixed = 0, Total = 0, Before = 0;
};

TProportion MeasureLines(int LineWidth, int Count, int FixedCount, int First, const std::function<int(int)>& Size)
{
    // Each sum starts with one grid line for the outer edge.
    TProportion p{LineWidth, LineWidth, LineWidth};
    for (int i = 0; i < Count; ++i) {
        // Every line counts its size plus one grid line. Example: line width 1, sizes 20, 50, 50,
        // 50, one fixed line and First 3 give Fixed 22, Total 154 and Before 103.
        const int extent = LineWidth + Size(i);
        if (i < FixedCount) {
            p.Fixed += extent;
            continue;
        }
        p.Total += extent;
        if (i < First) p.Before += extent;
    }
    return p;
}

void SetProportionalBar(TWinControl* Control, int Bar, double Share, int Position)
{
    // The range is chosen so that the top thumb position, nMax - nPage + 1, is always 127.
    // Example: share 0.5 gives max int(127.5 / 0.5) = 255 and page 129, so positions run 0..127.
    const int max = int((Share + 127) / (1 - Share));
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = max;
    // The page never drops below 1, even when max is small.
    info.nPage = UINT(std::max(1, max - 126));
    info.nPos = Position;
    // The last argument redraws the bar at once.
    SetScrollInfo(Control, Bar, info, true);
}
}  // namespace

void TZvStringGrid::UpdateProportionalHScroll()
{
    // FScrollLock is set by Zoom, which updates the bars once after all its size changes.
    if (!d->FScrollProportional || d->FLoading || d->FDesignTime || d->FScrollLock || !HandleAllocated()) return;
    const TProportion p = MeasureLines(GridLineWidth(), ColCount(), FixedCols(), LeftCol(),
                                       [this](int c) { return ColWidths(c); });
    // With no scrolling columns there is nothing to measure.
    if (p.Total <= 0) return;
    const int width = Width();
    // The share is the part of the scrolling extent that fits. A share of about 1, or fewer than 5
    // pixels of overflow, leaves the bar as it is.
    const double share = double(width - p.Fixed) / p.Total;
    if (share >= 0.9999 || p.Fixed + p.Total - width < 5) return;
    // The position is Before scaled to 0..128 of the hidden extent: width 100, Total 154 and
    // Before 27 give 27 / 54 * 128 = 64. When everything fits, the current position is kept.
    const int pos = width < p.Total ? int(double(p.Before) / (p.Total - width) * 128) : GetScrollPos(this, SB_HORZ);
    SetProportionalBar(this, SB_HORZ, share, pos);
    SyncFlatHorzScrollInfo();
    const bool always = d->FScrollBarAlways == TScrollBarAlways::saHorz || d->FScrollBarAlways == TScrollBarAlways::saBoth;
    const bool wantsBar = ScrollBars() == ssHorizontal || ScrollBars() == ssBoth;
    // The bar is hidden when all columns fit or the ScrollBars setting has no horizontal bar,
    // unless it is forced on.
    if (!always && (p.Fixed + p.Total <= width || !wantsBar)) ShowScrollBar(this, SB_HORZ, false);
}

void TZvStringGrid::UpdateProportionalVScroll()
{
    if (!d->FScrollProportional || d->FLoading || d->FDesignTime || d->FScrollLock || !HandleAllocated()) return;
    // When every row is already visible the vertical bar is left untouched.
    if (VisibleRowCount() + FixedRows() >= RowCount()) return;
    const TProportion p = MeasureLines(GridLineWidth(), RowCount(), FixedRows(), TopRow(),
                                       [this](int r) { return RowHeights(r); });
    if (p.Total <= 0) return;
    const int height = Height();
    const double share = double(height - p.Fixed) / p.Total;
    if (share >= 0.9999) return;
    // When the height covers all scrolling rows, the thumb goes to the bottom position, 127.
    const int pos = height < p.Total ? int(double(p.Before) / (p.Total - height) * 128) : 127;
    SetProportionalBar(this, SB_VERT, share, pos);
    SyncFlatVertScrollInfo();
}

void TZvStringGrid::ResetFixedCellHighlight()
{
    // Clears the sizing-hover flags before the early return, so they are cleared even with hover
    // highlighting off.
    d->FFixedSizingHover = false;
    d->FFixedRowSizingHover = false;
    // A drop-down that kept its header highlighted froze the hover: it follows the pointer again.
    d->FNoMouseLeave = false;
    // With hover highlighting off no cell was lit, so none needs repainting.
    if (d->FHoverFixedCells == THoverFixedCells::hfNone) return;
    // The lit fixed cell is repainted in its normal look, then {-1, -1} marks that none is lit.
    if (d->FHoverFixedCell.X >= 0) RepaintCell(d->FHoverFixedCell.X, d->FHoverFixedCell.Y);
    d->FHoverFixedCell = {-1, -1};
}

// ---- Platform steps -------------------------------------------------------------------------------------
void TZvStringGrid::ColWidthsChanged()
{
    // The platform step forwards to the hook that holds the grid's width logic.
    ColWidthsChangedHook();
}

void TZvStringGrid::RowHeightsChanged()
{
    RowHeightsChangedHook();
}

void TZvStringGrid::SizeChanged(int OldColCount, int OldRowCount)
{
    // The old count tells how many rows were cut off, so their stored properties can be freed.
    if (RowCount() < OldRowCount) FreeCutRowsProperties(OldRowCount);
    // With hidden columns stored past the shown ones, which stored columns a smaller count
    // cuts is not plain: their properties stay.
    if (ColCount() < OldColCount && NumHiddenColumns() == 0) FreeCutColsProperties(OldColCount);
    // The layout work after a change of counts happens in SizeChangedHook.
    SizeChangedHook(OldColCount, OldRowCount);
}

void TZvStringGrid::ComponentRemovedHook(TComponent* AComponent, TOperation Operation)
{
    // Only removal notifications matter: each pointer that names the removed component is cleared,
    // so the grid keeps no address of a freed component.
    if (Operation == TOperation::opRemove) {
        if (AComponent == d->FCellChecker) d->FCellChecker = nullptr;
        // The edit link is held as a different type, so it is compared through dynamic_cast.
        if (d->FEditLink && AComponent == dynamic_cast<TComponent*>(d->FEditLink)) d->FEditLink = nullptr;
        if (AComponent == d->FAdoptedControl) d->FAdoptedControl = nullptr;
        // A control freed under an open edit leaves no address behind: not for
        // the key rule, whose entry would otherwise be taken from whatever
        // control is made there next, nor as the edit's control.
        if (AComponent == d->FKeyRuleOn) d->DropKeyRule();
        if (AComponent == d->FEditCtrl) d->FEditCtrl = nullptr;
        if (AComponent == d->FFixedDropDownMenu) d->FFixedDropDownMenu = nullptr;
        if (AComponent == d->FGridImages) d->FGridImages = nullptr;
        // The picture container is compared by address through a reinterpret_cast.
        if (AComponent == reinterpret_cast<TComponent*>(d->FPictureContainer)) d->FPictureContainer = nullptr;
        // During the grid's own destruction the sync grid is left as it is.
        if (!d->FDestroying && AComponent == d->FSyncGrid->Grid()) d->FSyncGrid->SetGrid(nullptr);
    }
    // The base grid is told after the grid's own pointers are cleared.
    TBaseGrid::ComponentRemovedHook(AComponent, Operation);
}

// ---- The window procedure ---------------------------------------------------------------------------
void TZvStringGrid::WndProc(TMessage& Message)
{
    // Every window message goes through WindowProcHook.
    WindowProcHook(Message);
}

void TZvStringGrid::WindowProcHook(TMessage& Message)
{
    // WM_DESTROY cleanup runs before the destroying check, so it also runs while the grid is being
    // destroyed.
    if (Message.Msg == WM_DESTROY) {
        if (d->FAutoThemeAdapt && !d->FDesignTime && HandleAllocated())
            ThemeNotifierInstance(this)->UnRegisterWindow(Handle());
        // A window that goes takes its drop target registration with it (the timer goes as the message goes on).
        d->RevokeDropTarget();
        if (d->FWheelPan) d->StopPanning();
    }
    // While being destroyed, messages go straight to the base grid with none of the grid's own
    // handling.
    if (d->FDestroying) {
        TBaseGrid::WndProc(Message);
        return;
    }
    // Snapshot of the selection before this message; WheelNotch compares against it to decide
    // whether to fire FireSelectionChanged.
    d->FSelectionBeforeMessage = Selection();

    // The end-of-edit message is handled here and then goes on through the switch and the
    // dispatch, not consumed.
    if (Message.Msg == GridEditDoneMessage) d->GridEditDoneHook(Message);

    switch (Message.Msg) {
    case WM_CANCELMODE:
        // A move cancelled while the drag cursor shows: the cursor is restored and the header drag
        // control is disabled and hidden.
        if (Screen->Cursor() == crDrag && d->FEnhRowColMove &&
            (GridState() == gsColMoving || GridState() == gsRowMoving)) {
            Screen->SetCursor(crDefault);
            if (TCustomControl* button = d->HeaderDragControl()) {
                button->SetEnabled(false);
                button->SetVisible(false);
            }
            // The platform grid ends the move itself as the message goes on.
            KillTimer(this, MoveTimerId);
        }
        // A grip drag cancelled (a dialog took the pointer) has no release to
        // fill the selection: the next click must not paste.
        d->FMouseResize = false;
        // Only the flag is cleared here; the message itself goes on to the dispatch.
        break;
    case WM_PAINT:
        // The thumbs are refreshed while FPaintCount is still zero; PaintMessageHook raises it
        // only for a grid that is not a tab stop.
        if (d->FPaintCount == 0 && d->FScrollProportional && !d->FDesignTime) {
            UpdateProportionalHScroll();
            UpdateProportionalVScroll();
        }
        break;
    // Sizing, activation and a left release refresh the proportional thumbs; the message still
    // goes on to the dispatch.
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
        // A theme change reapplies the theme only when automatic adaptation is on.
        if (d->FAutoThemeAdapt) ApplyOfficeTheme();
        break;
    case CM_STYLECHANGED: d->StyleChangedHook(); break;
    case WM_COMMAND:
        // A fully handled notification returns without reaching the base grid.
        if (d->EditorCommandHook(Message)) return;
        break;
    case WM_TIMER:
        // The pan timer is consumed here whether or not panning is still on; other timers go on to
        // TimerMessageHook.
        if (Message.WParam == PanTimerId) {
            if (d->FWheelPan && d->FIntelliPan != TIntelliPan::ipNone) d->PanStep();
            return;
        }
        break;
    case WM_MBUTTONDOWN:
        // A middle press starts panning only with a wheel message registered, panning enabled and
        // scrolling rows present; a middle press during panning stops it.
        if (!d->FWheelPan) {
            if (d->FWheelMessage != 0 && d->FIntelliPan != TIntelliPan::ipNone && RowCount() > FixedRows())
                d->StartPanning(GetXParam(Message.LParam), GetYParam(Message.LParam));
        } else {
            d->StopPanning();
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
        // Any left or right press or key press ends panning, and the message still goes on.
        if (d->FWheelPan) d->StopPanning();
        break;
    case WM_MOUSEMOVE:
        // The balloon follows the pointer; -1, -1 tells it the pointer left the grid.
        if (d->FBalloonWindow) d->BalloonPointerMoved(GetXParam(Message.LParam), GetYParam(Message.LParam));
        break;
    case CM_MOUSELEAVE:
        if (d->FBalloonWindow) d->BalloonPointerMoved(-1, -1);
        break;
    default: break;
    }

    // The registered wheel message is handled by WheelStepsHook and not dispatched; during panning
    // it takes the normal path.
    if (d->FWheelMessage != 0 && Message.Msg == d->FWheelMessage && !d->FWheelPan) {
        d->WheelStepsHook(Message);
        return;
    }

    // The row before the dispatch; a change afterwards is passed to a grid that follows this one's
    // rows.
    const int rowBefore = Row();
    d->DispatchMessageHook(Message);
    // A grid that follows this one's rows is told of the new row.
    if (!d->FDestroying && Row() != rowBefore && d->FSyncGrid->SelectionRow() && d->FSyncGrid->Grid()) SetRow(Row());
}

void TZvStringGrid::TPrivate::GridEditDoneHook(TMessage& Message)
{
    // WParam carries the column and LParam the row of the finished edit.
    if (q->OnEditCellDone) q->OnEditCellDone(q, int(Message.WParam), int(Message.LParam));
    // With double-click-only editing the editor closes and the editing option is dropped, so the
    // next edit needs a new double click.
    if (FMouseActions->EditOnDblClickOnly()) {
        q->HideInplaceEdit();
        FInEditMode = false;
        q->SetOptions(q->Options() - TGridOptions{goEditing});
    }
}

// True when the notification was fully handled here.
bool TZvStringGrid::TPrivate::EditorCommandHook(TMessage& Message)
{
    // The notification code is the high word of WParam.
    const WORD code = HiWord(Message.WParam);
    // LParam is the sending control's window, as the window system reports it; an unknown window is no sender.
    TWinControl* control = FindControl(reinterpret_cast<const QWidget*>(Message.LParam));
    TControl* sender = control;
    // The notification goes back to the child that sent it, never to the grid itself.
    auto reflect = [&] {
        if (control && control != q) control->Perform(CN_COMMAND, Message.WParam, Message.LParam);
    };

    // With edit progress shown, a change notification is handled entirely here and returns true,
    // so the cell editors' loop below is skipped.
    if (code == EN_CHANGE) {
        reflect();
        if (FShowEditProcess) {
            TInplaceEdit* editor = q->InplaceEditor();
            // The in-place editor's redraw is held off while the cell text is written.
            if (editor && editor->HandleAllocated()) SendMessage(editor, WM_SETREDRAW, 0, 0);
            // A load or a reload of the editor is no typing: the cell keeps its own text.
            if (!FEditStart && FInEditMode && !FNoEditChange && sender) {
                // The open editor says whether its control's change is typing the cell follows.
                TZvCellEditor* open = MadeCellEditor(FCurrentEditor);
                // Only an open cell editor that claims the sender writes the sender's text into
                // the current cell.
                if (open && open->WritesThrough(sender)) q->EditTextSetHook(q->Col(), q->Row(), sender->Text());
            }
            if (editor && editor->HandleAllocated()) SendMessage(editor, WM_SETREDRAW, 1, 0);
            return true;
        }
    }
    // Any other notification, or a change while edit progress is not shown, is reflected here.
    reflect();

    // Copied first: an editor's answer may make another editor on first use.
    const auto editors = FCellEditors;
    // Each registered cell editor sees the command; false lets WindowProcHook go on to the
    // dispatch.
    for (const auto& [name, cellEditor] : editors) cellEditor->GridCommand(q, sender, code);
    return false;
}

void TZvStringGrid::TPrivate::StyleChangedHook()
{
    // A style change reapplies the style service colors.
    q->ApplyStyleServiceColors();
}

// Every message the grid handles itself goes to its handler, which hands
// it on to the base grid where its rules say so.
void TZvStringGrid::TPrivate::DispatchMessageHook(TMessage& Message)
{
    // Each case builds a typed view over the same TMessage and returns, so the base grid sees the
    // message only if that handler passes it on.
    switch (Message.Msg) {
    case WM_KEYDOWN: { TWMKey m(Message); KeyDownMessageHook(m); return; }
    case WM_KEYUP: { TWMKey m(Message); KeyUpMessageHook(m); return; }
    case WM_CHAR: { TWMKey m(Message); CharMessageHook(m); return; }
    case WM_LBUTTONDOWN: { TWMMouse m(Message); LButtonDownMessageHook(m); return; }
    case WM_LBUTTONUP: { TWMMouse m(Message); LButtonUpMessageHook(m); return; }
    case WM_LBUTTONDBLCLK: { TWMMouse m(Message); LButtonDblClkMessageHook(m); return; }
    case WM_RBUTTONDOWN: { TWMMouse m(Message); RButtonDownMessageHook(m); return; }
    case WM_RBUTTONUP: { TWMMouse m(Message); RButtonUpMessageHook(m); return; }
    case WM_GETDLGCODE: DlgCodeMessageHook(Message); return;
    case WM_SETFOCUS: { TWMSetFocus m(Message); q->SetFocusMessageHook(m); return; }
    case WM_KILLFOCUS: { TWMKillFocus m(Message); q->KillFocusMessageHook(m); return; }
    // A dialog character the grid handled stops here; otherwise the base grid gets it too.
    case CM_DIALOGCHAR: {
        TCMDialogChar m(Message);
        q->DialogCharMessageHook(m);
        if (m.Result) return;
        break;
    }
    case WM_TIMER: { TWMTimer m(Message); TimerMessageHook(m); return; }
    case WM_PAINT: { TWMPaint m(Message); PaintMessageHook(m); return; }
    case WM_ERASEBKGND: { TWMEraseBkgnd m(Message); EraseBkgndMessageHook(m); return; }
    case WM_SIZE: { TWMSize m(Message); SizeMessageHook(m); return; }
    case WM_HSCROLL: { TWMScroll m(Message); HScrollMessageHook(m); return; }
    case WM_VSCROLL: { TWMScroll m(Message); VScrollMessageHook(m); return; }
    case WM_MOUSEWHEEL: WheelMessageHook(Message); return;
    case CM_HINTSHOW: HintShowMessageHook(Message); return;
    case CM_ENABLEDCHANGED: EnabledChangedMessageHook(Message); return;
    // After the edit ends, the message still goes on to the base grid.
    case CM_VISIBLECHANGED:
        // A grid that goes out of sight ends its edit first: a drop-down's list, which is a window
        // of its own, would stay on screen and store a pick into the hidden grid.
        if (!q->Visible()) EndOpenEdit();
        break;
    case CM_COLORCHANGED: ColorChangedMessageHook(Message); return;
    case CM_FONTCHANGED: FontChangedMessageHook(Message); return;
    case CM_CURSORCHANGED: CursorChangedMessageHook(Message); return;
    // The grid timer is killed only if it was started, then the base grid handles the destroy.
    case WM_DESTROY:
        if (FGridTimerID) KillTimer(q, GridTimerId);
        FGridTimerID = 0;
        break;
    // A lost capture during a move: the drag control is hidden, the move form freed and the move
    // timer killed.
    case WM_CAPTURECHANGED:
        if (q->GridState() == gsColMoving || q->GridState() == gsRowMoving) {
            if (HeaderDragControl()) HeaderDragControl()->SetVisible(false);
            delete FMoveForm;
            FMoveForm = nullptr;
            KillTimer(q, MoveTimerId);
        }
        break;
    default: break;
    }
    // Cases that break out of the switch, and every message not listed, reach the base grid here.
    q->TBaseGrid::WndProc(Message);
}

// A touchpad sends many small wheel steps: they add up to a notch before
// the grid moves, instead of each small step counting as a whole notch.
int TZvStringGrid::TPrivate::TakeWheelNotches(int Delta)
{
    // A change of direction drops the remainder: a remainder of 60 followed by a delta of -30
    // starts again from 0.
    if ((FWheelRemainder > 0) != (Delta > 0)) FWheelRemainder = 0;
    FWheelRemainder += Delta;
    // Integer division truncates toward zero. With WHEEL_DELTA 120, a remainder of 0 and a delta
    // of -200 give -1 notch and keep -80.
    const int notches = FWheelRemainder / WHEEL_DELTA;
    FWheelRemainder -= notches * WHEEL_DELTA;
    return notches;
}

void TZvStringGrid::TPrivate::WheelMessageHook(TMessage& Message)
{
    // Handles WM_MOUSEWHEEL reaching the dispatch.
    TWMMouseWheel m(Message);
    const int delta = m.WheelDelta();
    // A zero delta returns with the base grid never called.
    if (delta == 0) return;
    const int notches = TakeWheelNotches(delta);
    // A partial notch is marked as handled and not passed on.
    if (notches == 0) {
        Message.Result = 1;
        return;
    }
    // The base grid only sees whole notches: a delta of 150 from a zero remainder reaches it as
    // 120, and 30 stays for the next message.
    Message.WParam = MakeWParam(m.Keys(), notches * WHEEL_DELTA);
    q->TBaseGrid::WndProc(Message);
}

void TZvStringGrid::TPrivate::DlgCodeMessageHook(TMessage& Message)
{
    // The base grid answers first; character input is then added so typing reaches the grid for
    // auto-goto or when editing is off.
    q->TBaseGrid::WndProc(Message);
    if (FNavigation->AutoGotoWhenSorted() || !q->Options().Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
}

// ---- The window timer ----------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::TimerMessageHook(TWMTimer& Message)
{
    // Any timer other than the grid timer belongs to the base grid.
    if (Message.TimerID != GridTimerId) {
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }
    // Counts every grid timer tick.
    ++FTickCount;
    if (FNavigation->AutoGotoIncremental()) TypingTick();
    // Hover-follow: when the pointer is inside the client area over a scrolling cell, the grid
    // takes focus and moves its cursor to that cell.
    if (FHovering && !FDesignTime && q->HandleAllocated()) {
        const TPoint p = q->ScreenToClient(GetCursorPos());
        const TRect client = q->ClientRect();
        if (p.X >= client.Left && p.X < client.Right && p.Y >= client.Top && p.Y < client.Bottom) {
            const TGridCoord cell = q->MouseCoord(p.X, p.Y);
            // MouseCoord can give coordinates outside the cells, so they are range-checked.
            if (cell.X >= q->FixedCols() && cell.Y >= q->FixedRows() && cell.X < q->ColCount() &&
                cell.Y < q->RowCount()) {
                if (q->CanFocus() && !q->Focused()) q->SetFocus();
                q->SetRow(cell.Y);
                q->SetCol(cell.X);
            }
        }
    }
    // FBlinkOn flips on each tick. Only cells whose text contains "<BLI", in any case, are
    // repainted, in three areas: the visible scrolling cells, the fixed rows across the visible
    // columns, and the fixed columns across the visible rows.
    if (FEnableBlink) {
        FBlinkOn = !FBlinkOn;
        auto blinks = [this](int rc, int r) {
            // GetCellEx takes the real, stored column index, while RepaintCell takes the displayed
            // one; hence RealColIndex and DisplColIndex.
            return q->GetCellEx(rc, r).contains(QStringLiteral("<BLI"), Qt::CaseInsensitive);
        };
        const int lastRow = std::min(q->RowCount() - 1, q->TopRow() + q->VisibleRowCount() - 1);
        // The real-column range is widened by the number of hidden columns so the hidden ones
        // among the shown are covered, capped at the last stored column.
        const int lastCol = std::min(q->AllColCount() - 1,
                                     q->RealColIndex(q->LeftCol()) + q->VisibleColCount() + q->NumHiddenColumns());
        for (int r = q->TopRow(); r <= lastRow; ++r)
            for (int rc = q->RealColIndex(q->LeftCol()); rc <= lastCol; ++rc)
                if (blinks(rc, r)) q->RepaintCell(q->DisplColIndex(rc), r);
        for (int r = 0; r < q->FixedRows(); ++r)
            for (int rc = q->RealColIndex(q->LeftCol()); rc <= lastCol; ++rc)
                if (blinks(rc, r)) q->RepaintCell(q->DisplColIndex(rc), r);
        for (int r = q->TopRow(); r <= lastRow; ++r)
            for (int c = 0; c < q->FixedCols(); ++c)
                if (blinks(q->RealColIndex(c), r)) q->RepaintCell(c, r);
    }
}

// ---- Painting ---------------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::PaintMessageHook(TWMPaint& Message)
{
    // With updates locked, the paint message returns with no painting at all.
    if (FUpdateCount > 0) {
        Message.Result = 0;
        return;
    }
    // A grid that is not a tab stop updates its vertical bar on the first paint, then never again
    // from here.
    if (FPaintCount == 0 && !q->TabStop()) {
        ++FPaintCount;
        q->UpdateProportionalVScroll();
    }
    q->TBaseGrid::WndProc(Message.Message);
}

void TZvStringGrid::TPrivate::EraseBkgndMessageHook(TWMEraseBkgnd& Message)
{
    // The grid paints every pixel itself.
    Message.Result = 0;
}

// ---- Size ------------------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::SizeMessageHook(TWMSize& Message)
{
    // Setting 33 and then 32 makes the height change even when it is already 32, so the search
    // control is laid out again at the bottom.
    if (TCustomControl* search = SearchControl(); q->SearchFooter()->Visible() && search) {
        search->SetHeight(33);
        search->SetHeight(32);
        search->SetAlign(TAlign::alBottom);
    }
    const TZvGridAxisLayout& layout = FColumnLayout;
    // The fitted widths are scaled by the new width over the fitted width. Example: fitted 400,
    // new width 600 with a single border gives 602 / 400 = 1.505, so a fitted 100 becomes 150. The
    // editor is hidden first because its cell edges move.
    if (q->ColumnSize()->SynchWithGrid() && layout.FittedGridWidth() > 0) {
        q->HideInplaceEdit();
        const double factor = double(Message.Width() + (FBorderStyle == TBorderStyle::bsSingle ? 2 : 0)) /
                              double(layout.FittedGridWidth());
        // Only scrolling columns are scaled when SynchNormalCellsOnly is set.
        const int first = q->ColumnSize()->SynchNormalCellsOnly() ? q->FixedCols() : 0;
        for (int c = first; c < q->ColCount() && c < layout.FittedWidths().Count(); ++c)
            q->SetColWidths(c, int(layout.FittedWidths().Items(c) * factor));
    }
    bool stretched = false;
    // Stretching on resize applies only when no bar is forced, or only the vertical one.
    if (q->ColumnSize()->Stretch() &&
        (FScrollBarAlways == TScrollBarAlways::saNone || FScrollBarAlways == TScrollBarAlways::saVert)) {
        const int index = q->ColumnSize()->StretchColumn() == -1 ? q->ColCount() - 1 : q->ColumnSize()->StretchColumn();
        int sum = 0;
        for (int c = 0; c < q->ColCount(); ++c)
            if (c != index) sum += q->ColWidths(c);
        // The base grid takes the size first, then the column stretches. With no forced bar,
        // OnGridResize fires and the method returns, skipping the bar updates below.
        if (sum < q->Width()) {
            q->TBaseGrid::WndProc(Message.Message);
            q->DoStretchColumn(q->ColumnSize()->StretchColumn());
            stretched = FScrollBarAlways == TScrollBarAlways::saNone;
        }
    }
    if (stretched) {
        if (q->OnGridResize) q->OnGridResize(q);
        return;
    }
    // Without stretching, the base grid sizes the grid and the proportional thumbs follow.
    q->TBaseGrid::WndProc(Message.Message);
    if (FScrollProportional) {
        q->UpdateProportionalHScroll();
        q->UpdateProportionalVScroll();
    }
    // FDisableSize keeps a resize caused by the flat bar update from running that update again.
    if (!FDisableSize && FScrollType != TScrollType::ssNormal) {
        FDisableSize = true;
        q->UpdateFlatScrollBars();
        FDisableSize = false;
    }
}

void TZvStringGrid::SizeChangedHook(int OldColCount, int OldRowCount)
{
    // Without a parent, or while loading, only the base grid's step runs.
    if (!Parent() || d->FLoading) {
        TBaseGrid::SizeChanged(OldColCount, OldRowCount);
        return;
    }
    // The stretch runs before the base grid's own size-change step.
    if (ColumnSize()->Stretch()) DoStretchColumn(ColumnSize()->StretchColumn());
    TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    if (d->FScrollType != TScrollType::ssNormal) UpdateFlatScrollBars();
}

// Every other scrolling column (row) takes the sized one's change of size,
// as a factor of its size at the press.
void TZvStringGrid::TPrivate::ScaleOtherLines(bool Columns, int Sized, int SizeAtPress)
{
    // A size of zero at the press would divide by zero, so nothing is scaled.
    if (SizeAtPress <= 0) return;
    // Example: pressed at 100 and now 120 gives a factor of 1.2, so another column of 50 becomes
    // 60. Fixed lines are never scaled.
    const double factor = double(Columns ? q->ColWidths(Sized) : q->RowHeights(Sized)) / double(SizeAtPress);
    const int count = Columns ? q->ColCount() : q->RowCount();
    for (int i = Columns ? q->FixedCols() : q->FixedRows(); i < count; ++i) {
        if (i == Sized) continue;
        if (Columns) q->SetColWidths(i, int(std::lround(q->ColWidths(i) * factor)));
        else q->SetRowHeights(i, int(std::lround(q->RowHeights(i) * factor)));
    }
}

void TZvStringGrid::ColWidthsChangedHook()
{
    // The stretch follows width changes only after FColChanged is set, and never from inside a
    // stretch.
    if (d->FColChanged && ColumnSize()->Stretch() && !d->FStretchGuard) DoStretchColumn(ColumnSize()->StretchColumn());
    TBaseGrid::ColWidthsChanged();
    // The user-sized column is taken once and reset before the handlers run, so the SetColWidths
    // calls below, which come back here, do not repeat it.
    if (d->FUserSizedCol >= 0) {
        const int col = d->FUserSizedCol;
        d->FUserSizedCol = -1;
        if (d->FMouseActions->AllColumnSize()) d->ScaleOtherLines(true, col, d->FSizingColWidth);
        if (OnEndColumnSize) OnEndColumnSize(this, col);
        int width = ColWidths(col);
        // If the handler changes the width it is applied and this hook runs again; otherwise the
        // sizing cell is cleared.
        ConstrainColumnSize(col, width);
        if (width != ColWidths(col)) SetColWidths(col, width);
        else d->FSizingCell = {-1, -1};
    }
    // An open editor over a check or button cell is hidden; any other is moved to the new cell
    // edges.
    if (EditorMode() && InplaceEditor()) {
        if (IsCheckOrButtonCell(RealColIndex(Col()), Row())) HideInplaceEdit();
        else UpdateEdit();
    }
    UpdateFooter();
    // Controls standing in cells follow the new column edges.
    if (d->FCellControls && d->FCellControls->Count() > 0) CellControlsUpdate(false);
    // Stretching can change the vertical bar's need, so it is updated too.
    if (ColumnSize()->Stretch() && d->FScrollProportional) UpdateProportionalVScroll();
}

void TZvStringGrid::RowHeightsChangedHook()
{
    // The base grid's step runs first for rows.
    TBaseGrid::RowHeightsChanged();
    if (d->FUserSizedRow >= 0) {
        const int row = d->FUserSizedRow;
        d->FUserSizedRow = -1;
        // Unlike columns, rows get no size constraint; the sizing cell is always cleared.
        if (d->FMouseActions->AllRowSize()) d->ScaleOtherLines(false, row, d->FSizingRowHeight);
        if (OnEndRowSize) OnEndRowSize(this, row);
        d->FSizingCell = {-1, -1};
    }
    // An open editor over a check or button cell is hidden, as after a width change.
    if (EditorMode() && IsCheckOrButtonCell(RealColIndex(Col()), Row())) HideInplaceEdit();
    if (d->FCellControls && d->FCellControls->Count() > 0) CellControlsUpdate(false);
}

// ---- Scrolling --------------------------------------------------------------------------------------------
// The column (row) a thumb position of 0..127 stands for.
int TZvStringGrid::TPrivate::ThumbToCell(bool Horizontal, int Pos)
{
    // Example: 100 columns, 10 visible and 1 fixed give a range of 89; position 64 gives 1 +
    // round(64 * 89 / 127) = 46, and position 127 gives 90.
    if (Horizontal) {
        const int range = q->ColCount() - q->VisibleColCount() - q->FixedCols();
        return q->FixedCols() + int(std::lround(double(Pos) * range / 127.0));
    }
    const int range = q->RowCount() - q->VisibleRowCount() - q->FixedRows();
    return q->FixedRows() + int(std::lround(double(Pos) * range / 127.0));
}

void TZvStringGrid::TPrivate::ShowScrollHint(const String& Text)
{
    THintWindow* hint = ScrollHintControl();
    if (!hint) return;
    hint->SetCaption(Text);
    // The width is the text width plus 8, capped at 100; with no canvas it is 100.
    const int w = std::min(ScrollHintMaxWidth, q->Canvas() ? q->Canvas()->TextWidth(Text) + 8 : ScrollHintMaxWidth);
    const TPoint cursor = GetCursorPos();
    // The hint sits 10 pixels right of the pointer and is 18 pixels high.
    hint->SetBounds(cursor.X + 10, cursor.Y, w, 18);
    hint->SetColor(FHintColor);
    hint->SetVisible(true);
    // The flag lets HideScrollHint act only on a hint it showed.
    FScrollHintShowing = true;
}

void TZvStringGrid::TPrivate::HideScrollHint()
{
    if (ScrollHintControl() && FScrollHintShowing) ScrollHintControl()->SetVisible(false);
    FScrollHintShowing = false;
}

void TZvStringGrid::TPrivate::HScrollMessageHook(TWMScroll& Message)
{
    const int code = Message.ScrollCode();
    int pos = Message.Pos();
    // While the thumb is dragged, the hint shows "Col : n", which OnScrollHint may rewrite; the
    // end of scrolling hides it.
    if (FScrollHints == TScrollHintType::shHorizontal || FScrollHints == TScrollHintType::shBoth) {
        if (code == SB_ENDSCROLL) HideScrollHint();
        else if (code == SB_THUMBTRACK) {
            String text = QStringLiteral("Col : ") + IntToStr(ThumbToCell(true, pos));
            if (q->OnScrollHint) q->OnScrollHint(q, ThumbToCell(true, pos), text);
            ShowScrollHint(text);
        }
    }
    // Flat bars rescale the thumb position by the visible share in 128ths. Example: 20 columns
    // with 5 visible give v = 32, so position 48 becomes round(48 * 127 / 96) = 64. When every
    // column fits (v 128), the position is left alone.
    if (FIsFlat && code == SB_THUMBPOSITION && q->ColCount() > 0) {
        const int v = int(std::lround(q->VisibleColCount() * 128.0 / q->ColCount()));
        if (v != 128) {
            pos = int(std::lround(pos * 127.0 / (128 - v)));
            Message.Message.WParam = MakeWParam(code, pos);
        }
    }
    // With synchronous scrolling, the left column follows the thumb live, clamped to the scrolling
    // columns.
    if (code == SB_THUMBTRACK && FScrollSynch)
        q->SetLeftCol(std::clamp(ThumbToCell(true, pos), q->FixedCols(), q->ColCount() - 1));
    // With no fixed columns, an editor at or before the thumb's target column is hidden.
    if (q->FixedCols() == 0 && ThumbToCell(true, pos) >= q->Col()) q->HideInplaceEdit();
    q->TBaseGrid::WndProc(Message.Message);
    // A grid with a single column is repainted whole when scrolling ends.
    if (code == SB_ENDSCROLL && q->ColCount() == 1) q->Invalidate();
    if (q->EditorMode() && q->IsCheckOrButtonCell(q->RealColIndex(q->Col()), q->Row())) q->HideInplaceEdit();
    q->UpdateFooter();
}

void TZvStringGrid::TPrivate::VScrollMessageHook(TWMScroll& Message)
{
    // At design time the base grid alone scrolls.
    if (FDesignTime) {
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }
    // A scroll message that a cell's own scroll bar takes goes no further.
    if (CellScrollBarMessage(Message)) return;
    const int code = Message.ScrollCode();
    const int pos = Message.Pos();
    if (FScrollHints == TScrollHintType::shVertical || FScrollHints == TScrollHintType::shBoth) {
        if (code == SB_ENDSCROLL) HideScrollHint();
        else if (code == SB_THUMBTRACK) {
            const int row = ThumbToCell(false, pos);
            String text = QStringLiteral("Row : ") + IntToStr(row);
            if (q->OnScrollHint) q->OnScrollHint(q, row, text);
            ShowScrollHint(text);
        }
    }
    if (code == SB_THUMBTRACK && FScrollSynch)
        q->SetTopRow(std::clamp(ThumbToCell(false, pos), q->FixedRows(), q->RowCount() - 1));
    // With the search footer showing, a further line down is swallowed once the last rows are
    // already in view and clear of the footer.
    if (q->SearchFooter()->Visible() && (code == SB_LINEDOWN || code == SB_ENDSCROLL) &&
        q->TopRow() >= q->RowCount() - q->VisibleRowCount() && q->LastRowClearOfSearchFooter()) {
        Message.Result = 1;
        return;
    }
    q->TBaseGrid::WndProc(Message.Message);
    // After the base grid scrolls, the last row is kept out from under the search footer.
    if (q->SearchFooter()->Visible() && (code == SB_LINEDOWN || code == SB_ENDSCROLL))
        q->ScrollLastRowClearOfSearchFooter();
    if (q->EditorMode() && q->IsCheckOrButtonCell(q->RealColIndex(q->Col()), q->Row())) q->HideInplaceEdit();
}

// ---- Notifications --------------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::HintShowMessageHook(TMessage& Message)
{
    // The base grid fills the hint info first, then the cell's hint overrides its text; LParam
    // points at the THintInfo.
    q->TBaseGrid::WndProc(Message);
    auto& info = *reinterpret_cast<THintInfo*>(Message.LParam);
    q->FillCellHint(info.HintStr, info);
    // Whatever the base grid returned is replaced by 0.
    Message.Result = 0;
}

void TZvStringGrid::TPrivate::EnabledChangedMessageHook(TMessage& Message)
{
    // A grid switched off ends its edit as one that goes out of sight does.
    if (!q->Enabled()) EndOpenEdit();
    q->TBaseGrid::WndProc(Message);
    // The grid repaints in its new enabled or disabled look.
    q->Invalidate();
}

void TZvStringGrid::TPrivate::ColorChangedMessageHook(TMessage& Message)
{
    q->TBaseGrid::WndProc(Message);
    // The floating footer repaints in the new color.
    if (FFloatingFooter->Visible() && FooterControl()) FooterControl()->Invalidate();
}

void TZvStringGrid::TPrivate::FontChangedMessageHook(TMessage& Message)
{
    q->TBaseGrid::WndProc(Message);
}

void TZvStringGrid::TPrivate::CursorChangedMessageHook(TMessage& Message)
{
    q->TBaseGrid::WndProc(Message);
    // A cursor change the grid did not make resets the mouse select mode; the flag set for the
    // grid's own changes is used once.
    if (!FCursorChangedByGrid) FMouseSelectMode = TMouseSelectMode::msNormal;
    FCursorChangedByGrid = false;
}

// ---- The wheel --------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::WheelStepsHook(TMessage& Message)
{
    // The parent is asked first; a non-zero answer sends the message through DispatchMessageHook
    // like any other.
    if (q->Parent() && q->Parent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0) {
        DispatchMessageHook(Message);
        return;
    }
    TWMMouseWheel m(Message);
    const int delta = m.WheelDelta();
    if (delta == 0) return;
    // A negative delta is a turn toward the user, which moves down.
    const bool towardsUser = delta < 0;
    const int notches = TakeWheelNotches(delta);
    if (notches == 0) {
        Message.Result = 1;
        return;
    }

    // With Ctrl held and zoom enabled, each notch zooms by FWheelScrollLines, growing when turned
    // toward the user, and the cells are then sized to their contents with padding 4, 4.
    if ((KeysToShiftState(m.Keys()).Contains(ssCtrl) || GetKeyState(VK_CONTROL) < 0) && FIntelliZoom) {
        for (int i = 0; i < std::abs(notches); ++i) q->Zoom(towardsUser ? FWheelScrollLines : -FWheelScrollLines);
        q->AutoSizeCells(true, 4, 4);
        return;
    }
    // Nothing happens with the wheel off, or with fixed rows kept and at most one row.
    if (!FEnableWheel || (FFixedRowAlways && q->RowCount() <= 1)) return;
    // Each notch is applied as its own step.
    for (int i = 0; i < std::abs(notches); ++i) WheelNotch(towardsUser, Message);
}

void TZvStringGrid::TPrivate::WheelNotch(bool TowardsUser, TMessage& Message)
{
    // The step is the wheel increment, otherwise the wheel scroll lines, otherwise a page of
    // visible rows, and at least 1.
    int step = FMouseActions->WheelIncrement();
    if (step < 1) step = FWheelScrollLines;
    if (step < 1) step = std::max(1, q->VisibleRowCount());
    int target = q->Row();
    const bool scroll = FMouseActions->WheelAction() == TWheelAction::waScroll;
    // A notch that moves the cursor ends an open special edit as an arrow does: checked first,
    // and a refusal keeps the edit and the cursor where they are.
    if (!scroll && FSpecialEditor && FInEditMode && !FinishEdit(TZvEditEnd::Commit)) return;
    // Scroll mode moves only the view; otherwise the cursor row moves.
    if (scroll) {
        if (TowardsUser) {
            // Example: 100 rows, 20 visible, top row 75 and step 10 give a top row of min(85, 80)
            // = 80.
            if (q->TopRow() < q->RowCount() - q->VisibleRowCount())
                q->SetTopRow(
                    std::min(q->TopRow() + step, std::max(q->FixedRows(), q->RowCount() - q->VisibleRowCount())));
        } else {
            // Example: top row 3, 1 fixed row and step 5 give s = 2, so the top row becomes 1.
            const int s = std::min(step, q->TopRow() - q->FixedRows());
            if (q->TopRow() > q->FixedRows()) q->SetTopRow(q->TopRow() - s);
        }
    } else {
        target = TowardsUser ? q->Row() + step : q->Row() - step;
    }

    // Example: 50 rows with 2 footers give last row 47, so a target of 55 becomes 47. The bound
    // above is the first scrolling row.
    const int lastRow = q->RowCount() - FFixedFooters - 1;
    target = std::max(q->FixedRows(), std::min(target, lastRow));
    // A cursor left outside the counts is brought back to the last cell, or into the scrolling
    // columns.
    if (q->Col() > q->ColCount() - 1 && q->Row() > q->RowCount() - 1)
        q->FocusCell(q->ColCount() - 1, q->RowCount() - 1);
    if (q->Col() > q->ColCount() - 1) q->SetCol(q->ColCount() - 1);
    if (q->Col() < q->FixedCols() && q->FixedCols() < q->ColCount()) q->SetCol(q->FixedCols());

    int rowDelta = 0;
    if (target >= q->FixedRows() && target < q->RowCount()) {
        const int left = q->LeftCol();
        // StartUpdate holds painting while the row is set; ResetUpdate then clears every lock
        // level and Invalidate repaints once.
        q->StartUpdate();
        // With disjunct row selection, a cursor move first clears the selected rows.
        if (FMouseActions->DisjunctRowSelect() && !scroll) q->ClearRowSelect();
        rowDelta = target - q->Row();
        if (!scroll) q->SetRow(target);
        // Example: the cursor at row 10, target 20 and the move refused try row 15, then the view
        // moves up one row.
        if (q->Row() != target) {
            // The move was refused: go half way, and keep the row in view from above.
            const int half = int(std::nearbyint((target - q->Row()) / 2.0));
            if (half != 0) q->SetRow(q->Row() + half);
            if (q->TopRow() > q->FixedRows()) q->SetTopRow(q->TopRow() - 1);
        }
        // In row-select mode the horizontal scroll is restored if the move changed it.
        if (q->Options().Contains(goRowSelect) && FNavigation->KeepHorizScroll()) q->SetLeftCol(left);
        q->ResetUpdate();
        q->Invalidate();
    }

    bool handled = true;
    // MouseWheelHook receives the row change and may clear handled.
    q->MouseWheelHook(rowDelta, handled);
    // The wheel events fire only with a set increment or disjunct selection. Shift state and
    // position are filled only for disjunct selection; otherwise they stay empty and 0, 0.
    if ((FMouseActions->WheelIncrement() != 0 || FMouseActions->DisjunctRowSelect()) && handled) {
        Message.Result = 1;
        TShiftState shift;
        TPoint pos{0, 0};
        if (FMouseActions->DisjunctRowSelect()) {
            shift = KeyboardStateToShiftState();
            pos = {GetXParam(Message.LParam), GetYParam(Message.LParam)};
        }
        bool eventHandled = false;
        if (TowardsUser) {
            if (q->OnMouseWheelDown) q->OnMouseWheelDown(q, shift, pos, eventHandled);
        } else if (q->OnMouseWheelUp) {
            q->OnMouseWheelUp(q, shift, pos, eventHandled);
        }
    }
    // The snapshot is updated so a later notch of the same message does not fire for the same
    // change.
    const TGridRect now = q->Selection();
    if (!(now == FSelectionBeforeMessage)) {
        q->FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
        FSelectionBeforeMessage = now;
    }
    // At the bottom of the rows, the last row is kept clear of the search footer.
    if (q->SearchFooter()->Visible() && q->TopRow() == q->RowCount() - q->VisibleRowCount())
        q->ScrollLastRowClearOfSearchFooter();
}

void TZvStringGrid::Zoom(int Step)
{
    // Example: a factor of 9 with a step of 3 would reach 12, so nothing changes.
    if (d->FZoomFactor + Step < -ZoomLimit || d->FZoomFactor + Step > ZoomLimit) return;
    // The lock makes every SetColWidths and SetRowHeights skip the thumb updates; they run once at
    // the end.
    d->FScrollLock = true;
    d->FZoomFactor += Step;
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
    // Both wheel directions go through WheelOverride.
    return d->WheelOverride(true, Shift, MousePos);
}

bool TZvStringGrid::WheelUpHook(TShiftState Shift, TPoint MousePos)
{
    return d->WheelOverride(false, Shift, MousePos);
}

bool TZvStringGrid::TPrivate::WheelOverride(bool Down, TShiftState Shift, TPoint MousePos)
{
    // In scroll mode, or with the wheel off, only the user's wheel events run, and their handled
    // flag is the answer.
    if (FMouseActions->WheelAction() == TWheelAction::waScroll || !FEnableWheel) {
        bool handled = false;
        if (Down && q->OnMouseWheelDown) q->OnMouseWheelDown(q, Shift, MousePos, handled);
        if (!Down && q->OnMouseWheelUp) q->OnMouseWheelUp(q, Shift, MousePos, handled);
        return handled;
    }
    // A special edit whose commit is refused consumes the notch and leaves the cursor.
    if (FSpecialEditor && FInEditMode && !FinishEdit(TZvEditEnd::Commit)) return true;
    const bool directEdit = FMouseActions->DirectEdit();
    // Direct editing is switched off for the base grid's wheel move and restored to its earlier
    // value afterwards.
    FMouseActions->SetDirectEdit(false);
    bool result = true;
    // In row-select mode the left column is kept across the base grid's move, with painting held
    // until one repaint.
    if (q->Options().Contains(goRowSelect) && FNavigation->KeepHorizScroll()) {
        const int left = q->LeftCol();
        q->StartUpdate();
        result = Down ? q->TBaseGrid::WheelDownHook(Shift, MousePos) : q->TBaseGrid::WheelUpHook(Shift, MousePos);
        q->SetLeftCol(left);
        q->ResetUpdate();
        q->Invalidate();
    } else {
        const bool editorOpen = FInEditMode;
        // Wheel up reaches the base grid only while the cursor is in a cell inside the counts;
        // otherwise the answer stays true.
        if (Down) result = q->TBaseGrid::WheelDownHook(Shift, MousePos);
        else if (q->Row() >= q->FixedRows() && q->Row() < q->RowCount() && q->Col() >= q->FixedCols() &&
                 q->Col() < q->ColCount())
            result = q->TBaseGrid::WheelUpHook(Shift, MousePos);
        // If an edit was open, focus returns to the grid.
        if (editorOpen && q->CanFocus()) q->SetFocus();
    }
    FMouseActions->SetDirectEdit(directEdit);
    return result;
}

// ---- Panning -----------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::StartPanning(int X, int Y)
{
    // The cursor before panning is kept for StopPanning to restore.
    FPrevCursor = q->Cursor();
    FWheelPan = true;
    SetPanCursor(8000);
    // The timer drives PanStep, and the capture keeps pointer moves coming while the pointer is
    // outside the window.
    SetTimer(q, PanTimerId, PanTimerInterval);
    FPanOrigin = {X, Y};
    SetCapture(q);
    // Hints are off for the whole pan and switched back on by StopPanning.
    q->SetShowHint(false);
    PaintPanOrigin();
}

void TZvStringGrid::TPrivate::StopPanning()
{
    // Undoes StartPanning step by step; the glyph's square is then repainted away.
    ReleaseCapture();
    KillTimer(q, PanTimerId);
    q->TBaseGrid::SetCursor(FPrevCursor);
    q->SetShowHint(true);
    FWheelPan = false;
    InvalidatePanOrigin();
}

void TZvStringGrid::TPrivate::SetPanCursor(int Id)
{
    // The id is kept for PanCursorId, and the shape comes from PanShape.
    FPanCursorId = Id;
    q->TBaseGrid::SetCursor(PanShape(Id));
}

void TZvStringGrid::TPrivate::PanStep()
{
    const TPoint p = q->ScreenToClient(GetCursorPos());
    // Each axis gives -1, 0 or 1 by where the pointer is against the dead zone around the origin.
    int dy = p.Y < FPanOrigin.Y - PanDeadZone ? -1 : (p.Y > FPanOrigin.Y + PanDeadZone ? 1 : 0);
    int dx = p.X < FPanOrigin.X - PanDeadZone ? -1 : (p.X > FPanOrigin.X + PanDeadZone ? 1 : 0);
    // Restricted pan modes zero the other axis.
    if (FIntelliPan == TIntelliPan::ipHorizontal) dy = 0;
    if (FIntelliPan == TIntelliPan::ipVertical) dx = 0;

    const TGridRect before = q->Selection();
    // The cursor is first brought out of footer rows, fixed right columns and fixed lines.
    if (q->Row() > q->RowCount() - FFixedFooters - 1)
        q->SetRow(std::max(q->FixedRows(), q->RowCount() - FFixedFooters - 1));
    if (q->Row() < q->FixedRows() && q->FixedRows() < q->RowCount()) q->SetRow(q->FixedRows());
    if (q->Col() > q->ColCount() - FFixedRightCols - 1)
        q->SetCol(std::max(q->FixedCols(), q->ColCount() - FFixedRightCols - 1));
    if (q->Col() < q->FixedCols() && q->FixedCols() < q->ColCount()) q->SetCol(q->FixedCols());

    // Scroll mode shifts the view by one column and one row per tick, within the scrolling range.
    // The glyph's square is repainted before the view moves.
    if (FMouseActions->WheelAction() == TWheelAction::waScroll) {
        if ((dx < 0 && q->LeftCol() > q->FixedCols()) ||
            (dx > 0 && q->LeftCol() < q->ColCount() - q->VisibleColCount())) {
            InvalidatePanOrigin();
            q->SetLeftCol(q->LeftCol() + dx);
        }
        if ((dy < 0 && q->TopRow() > q->FixedRows()) ||
            (dy > 0 && q->TopRow() < q->RowCount() - q->VisibleRowCount())) {
            InvalidatePanOrigin();
            q->SetTopRow(q->TopRow() + dy);
        }
    } else {
        // Cursor mode moves the cursor one cell per tick, within the scrolling cells and short of
        // footers and fixed right columns.
        int c = q->Col(), r = q->Row();
        if ((dx < 0 && c > q->FixedCols()) || (dx > 0 && c < q->ColCount() - FFixedRightCols - 1)) c += dx;
        if ((dy < 0 && r > q->FixedRows()) || (dy > 0 && r < q->RowCount() - FFixedFooters - 1)) r += dy;
        if (c != q->Col() || r != q->Row()) {
            // A cell outside the visible area makes the view scroll, so the glyph's square is
            // repainted too.
            const bool outside = r < q->TopRow() || r >= q->TopRow() + q->VisibleRowCount() || c < q->LeftCol() ||
                                 c >= q->LeftCol() + q->VisibleColCount();
            if (outside) InvalidatePanOrigin();
            if (c != q->Col()) q->SetCol(c);
            if (r != q->Row()) q->SetRow(r);
        }
    }
    // The cursor shows the current direction, the glyph is drawn again, and a changed selection
    // fires its event.
    SetPanCursor(PanCursorFor(dx, dy));
    PaintPanOrigin();
    const TGridRect now = q->Selection();
    if (!(now == before)) q->FireSelectionChanged(now.Left, now.Top, now.Right, now.Bottom);
}

// The glyph is drawn with the grid's paint; asking for it repaints its square.
void TZvStringGrid::TPrivate::InvalidatePanOrigin()
{
    // Without a window there is nothing to repaint.
    if (!q->HandleAllocated()) return;
    const TPoint o = FPanOrigin;
    q->InvalidateRect(Rect(o.X, o.Y, o.X + PanGlyphSize, o.Y + PanGlyphSize));
}

void TZvStringGrid::TPrivate::PaintPanOrigin()
{
    if (!FWheelPan) return;
    // A canvas without a handle cannot draw now, so the square is left for the next paint.
    if (!q->Canvas()->HandleAllocated()) {
        InvalidatePanOrigin();
        return;
    }
    // Arrows on white around a dot, pointing the ways the pan mode may move.
    TCanvas* canvas = q->Canvas();
    // m is the glyph's centre offset, 16 for a side of 32.
    const int x = FPanOrigin.X, y = FPanOrigin.Y, m = PanGlyphSize / 2;
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clBlack);
    // A white disc inset by 4 pixels, then a black dot of radius 2 at the centre.
    canvas->Ellipse(x + 4, y + 4, x + PanGlyphSize - 4, y + PanGlyphSize - 4);
    canvas->Brush()->SetColor(clBlack);
    canvas->Ellipse(x + m - 2, y + m - 2, x + m + 2, y + m + 2);
    // Arrows are drawn only for the axes the pan mode allows.
    const bool vertical = FIntelliPan != TIntelliPan::ipHorizontal;
    const bool horizontal = FIntelliPan != TIntelliPan::ipVertical;
    if (vertical) {
        // Up and down arrows: tips 6 pixels inside the edges, bases 8 pixels wide at 11 pixels in.
        canvas->Polygon({TPoint{x + m, y + 6}, TPoint{x + m - 4, y + 11}, TPoint{x + m + 4, y + 11}});
        canvas->Polygon({TPoint{x + m, y + PanGlyphSize - 6}, TPoint{x + m - 4, y + PanGlyphSize - 11},
                         TPoint{x + m + 4, y + PanGlyphSize - 11}});
    }
    if (horizontal) {
        // Left and right arrows with the same measures on the horizontal axis.
        canvas->Polygon({TPoint{x + 6, y + m}, TPoint{x + 11, y + m - 4}, TPoint{x + 11, y + m + 4}});
        canvas->Polygon({TPoint{x + PanGlyphSize - 6, y + m}, TPoint{x + PanGlyphSize - 11, y + m - 4},
                         TPoint{x + PanGlyphSize - 11, y + m + 4}});
    }
}

// ---- Drag auto-scroll ------------------------------------------------------------------------------------------
void TZvStringGrid::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // The platform step forwards to the hook.
    DragOverHook(Source, X, Y, State, Accept);
}

void TZvStringGrid::DragOverHook(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // The auto-scroll state updates before the base grid's own drag-over.
    d->DragScrollOver(X, Y, State);
    TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

// The margins the pointer is in decide the directions; leaving the grid,
// or no margin, stops the timer.
void TZvStringGrid::TPrivate::DragScrollOver(int X, int Y, TDragState State)
{
    TDragScrollOptions* o = FDragScrollOptions.get();
    // Switched off: the timer is freed and no direction is kept.
    if (!o->Active()) {
        FDragScrollTimer.reset();
        FDragScrollDirections = {};
        return;
    }
    // Whether the last drag-over was already in a margin.
    const bool hadDirection = !FDragScrollDirections.Empty();
    TDragScrollDirections dirs;
    if (State != TDragState::dsDragLeave) {
        // Each axis gives at most one direction, so a corner gives two. Example: with a top margin
        // of 10, Y 5 gives up.
        if (Y < o->Margins()->TopMargin()) dirs.Include(TDragScrollDirection::dsdUp);
        else if (Y > q->Height() - o->Margins()->BottomMargin()) dirs.Include(TDragScrollDirection::dsdDown);
        if (X < o->Margins()->LeftMargin()) dirs.Include(TDragScrollDirection::dsdLeft);
        else if (X > q->Width() - o->Margins()->RightMargin()) dirs.Include(TDragScrollDirection::dsdRight);
    }
    // The tick reads the directions stored here.
    FDragScrollDirections = dirs;
    // Outside every margin, or when leaving the grid, the timer is freed.
    if (dirs.Empty()) {
        FDragScrollTimer.reset();
        return;
    }
    // The timer is made once with the initial delay; the first tick switches it to the repeat
    // delay.
    if (!FDragScrollTimer) {
        FDragScrollTimer = std::make_unique<TTimer>(nullptr);
        FDragScrollTimer->SetInterval(unsigned(o->Delays()->InitialDelay()));
        // The tick captures this; the timer belongs to FDragScrollTimer and goes with it.
        FDragScrollTimer->OnTimer = [this](TObject*) { DragScrollTick(); };
        FDragScrollTimer->SetEnabled(true);
    } else if (!hadDirection) {
        // An existing timer that had no direction gets the initial delay again.
        FDragScrollTimer->SetInterval(unsigned(o->Delays()->InitialDelay()));
    }
}

void TZvStringGrid::TPrivate::DragScrollTick()
{
    // Checked again on every tick because the options may change during the drag.
    if (!FDragScrollOptions->Active()) {
        // Stopped here and freed by the next drag-over: this tick still runs inside it.
        FDragScrollTimer->SetEnabled(false);
        return;
    }
    // Every tick after the first waits the repeat delay.
    FDragScrollTimer->SetInterval(unsigned(FDragScrollOptions->Delays()->RepeatDelay()));
    TDragScrollDirections dirs = FDragScrollDirections;
    bool canScroll = true;
    // The handler gets a copy of the directions, which it may change, and may veto the tick.
    if (q->OnDragScroll) q->OnDragScroll(q, q->TopRow(), q->LeftCol(), dirs, canScroll);
    if (!canScroll) return;
    // Each direction scrolls one line per tick, never past the fixed lines or the last full page.
    if (dirs.Contains(TDragScrollDirection::dsdUp) && q->TopRow() > q->FixedRows()) q->SetTopRow(q->TopRow() - 1);
    if (dirs.Contains(TDragScrollDirection::dsdDown) && q->TopRow() + q->VisibleRowCount() < q->RowCount())
        q->SetTopRow(q->TopRow() + 1);
    if (dirs.Contains(TDragScrollDirection::dsdLeft) && q->LeftCol() > q->FixedCols()) q->SetLeftCol(q->LeftCol() - 1);
    if (dirs.Contains(TDragScrollDirection::dsdRight) && q->VisibleColCount() + q->LeftCol() < q->ColCount())
        q->SetLeftCol(q->LeftCol() + 1);
}

// ---- Accessors ----------------------------------------------------------------------------------------------
bool TZvStringGrid::LockUpdate() const { return d->FUpdateCount > 0; }
// True locks through BeginUpdate and false releases one level through EndUpdate; LockUpdate reads
// true while any level is open.
void TZvStringGrid::SetLockUpdate(bool Value)
{
    if (Value) BeginUpdate();
    else EndUpdate();
}
TColor TZvStringGrid::ArrowColor() const { return d->FArrowColor; }
bool TZvStringGrid::Panning() const { return d->FWheelPan; }
// 0 while not panning; otherwise the id of the last pan cursor set.
int TZvStringGrid::PanCursorId() const { return d->FWheelPan ? d->FPanCursorId : 0; }

/*
 * Scrolls a control's children inside its client area and shows that state on Qt scroll bars.
 * TScrollingWinControl keeps one TControlScrollBar per direction, each holding a range and a
 * position. UpdateScrollBars sets the ranges (from the children when AutoScroll is on), picks
 * which bars show, and stores range and page in the window's scroll info. On CM_SCROLLBARCHANGED,
 * creation or resize, TWindowScrollBars copies that info onto QScrollBar widgets it creates on
 * first need. A user's action on a Qt bar comes back as a WM_HSCROLL or WM_VSCROLL message, which
 * WndProc passes to the bar's ScrollMessage; SetPosition then moves the children by the
 * difference.
 */
#include "platform/ScrollBars.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>

// ---- The bars as Qt scroll bars ----------------------------------------------------------------------------

void TWindowScrollBars::Sync()
{
    // The Qt bars are children of the native handle, so nothing can be placed before it exists;
    // CreateWnd calls Sync again once it does.
    if (!FOwner->HandleAllocated()) return;
    const bool vert = IsScrollBarVisible(FOwner, SB_VERT);
    const bool horz = IsScrollBarVisible(FOwner, SB_HORZ);
    const int width = FOwner->Width();
    const int height = FOwner->Height();
    for (bool horizontal : {false, true}) {
        QPointer<QScrollBar>& bar = Bar(horizontal);
        if (!(horizontal ? horz : vert)) {
            if (bar) bar->hide();
            continue;
        }
        if (!bar) {
            // Each bar is created on first need and afterwards only hidden or shown. The QPointer
            // goes null if Qt deletes the widget, and the next Sync then makes a new one.
            bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, FOwner->Handle());
            bar->setFocusPolicy(Qt::NoFocus);
            bar->setSingleStep(1);
            QObject::connect(bar, &QAbstractSlider::actionTriggered, bar,
                             [this, horizontal](int action) { Action(horizontal, action); });
            QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, horizontal] { Released(horizontal); });
        }
        TScrollInfo info;
        info.fMask = SIF_ALL;
        GetScrollInfo(FOwner, horizontal ? SB_HORZ : SB_VERT, info);
        // Signals stay blocked while the window's values are copied in, so setting the range or
        // value does not send a scroll message back to the window.
        bar->blockSignals(true);
        // The window system's range counts the page in: the last position is max - page + 1.
        const int page = int(info.nPage);
        // Example: nMin 0, nMax 999 and page 200 give a Qt maximum of 800, which matches the last
        // position TControlScrollBar::SetPosition allows for a range of 1000.
        bar->setRange(info.nMin, std::max(info.nMin, page > 0 ? info.nMax - page + 1 : info.nMax));
        bar->setPageStep(std::max(1, page));
        // While the user drags the thumb, the window's stored position would pull it back, so the
        // value is left alone until release.
        if (!bar->isSliderDown()) bar->setValue(info.nPos);
        bar->blockSignals(false);
        bar->setEnabled(IsScrollBarEnabled(FOwner, horizontal ? SB_HORZ : SB_VERT));
        // When both bars show, each is shortened by Size so they leave the bottom-right corner
        // square empty.
        if (horizontal) bar->setGeometry(0, height - Size, width - (vert ? Size : 0), Size);
        else bar->setGeometry(width - Size, 0, Size, height - (horz ? Size : 0));
        bar->show();
    }
}

// A user's action on a bar becomes the scroll message the window would get.
void TWindowScrollBars::Action(bool horizontal, int action)
{
    QScrollBar* bar = Bar(horizontal);
    if (!bar) return;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    // For a drag, sliderPosition is where the thumb is now; it is packed with the code into the
    // message's WParam.
    const int pos = bar->sliderPosition();
    const int kind = horizontal ? SB_HORZ : SB_VERT;
    TWinControl* owner = FOwner;
    RunGuarded(owner, [&] { owner->Perform(horizontal ? WM_HSCROLL : WM_VSCROLL, MakeWParam(code, pos), 0); });
    // The bar shows where the window went, not where Qt would have put it.
    if (code != SB_THUMBTRACK && Bar(horizontal)) bar->setSliderPosition(GetScrollPos(owner, kind));
}

void TWindowScrollBars::Released(bool horizontal)
{
    QScrollBar* bar = Bar(horizontal);
    if (!bar) return;
    const UINT msg = horizontal ? WM_HSCROLL : WM_VSCROLL;
    // Ends a drag as a native bar would: first the final thumb position, then SB_ENDSCROLL.
    FOwner->Perform(msg, MakeWParam(SB_THUMBPOSITION, bar->sliderPosition()), 0);
    FOwner->Perform(msg, MakeWParam(SB_ENDSCROLL, 0), 0);
}

// ---- A scrolling window's bar ------------------------------------------------------------------------------

bool TControlScrollBar::IsScrollBarVisible() const { return ::IsScrollBarVisible(FControl, FKind); }

// Clamps to the range less one page, then scrolls by the difference. Example: range 1000 and a
// client height of 300 give a last position of 700, so a request for 900 becomes 700. A hidden bar
// always resets to 0.
void TControlScrollBar::SetPosition(int Value)
{
    const TRect client = FControl->ClientRect();
    const int page = FKind == SB_HORZ ? client.Width() : client.Height();
    const int last = std::max(0, FRange - page);
    const int position = IsScrollBarVisible() ? std::clamp(Value, 0, last) : 0;
    if (position == FPosition) return;
    // The children move opposite to the position: scrolling down by 50 gives a delta of -50 and
    // moves every child up by 50.
    const int delta = FPosition - position;
    FPosition = position;
    if (FKind == SB_HORZ) FControl->ScrollBy(delta, 0);
    else FControl->ScrollBy(0, delta);
    SetScrollPos(FControl, FKind, position, true);
}

void TControlScrollBar::SetRange(int Value)
{
    // A negative range counts as 0. UpdateScrollBars then recomputes which bars show and clamps
    // the position.
    FRange = std::max(0, Value);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::ScrollMessage(int code, int thumb)
{
    const TRect client = FControl->ClientRect();
    // The page is at least 1, so a page step still moves when the client area has no size.
    const int page = std::max(1, FKind == SB_HORZ ? client.Width() : client.Height());
    int next = FPosition;
    switch (code) {
    case SB_LINEUP: next -= FIncrement; break;
    case SB_LINEDOWN: next += FIncrement; break;
    case SB_PAGEUP: next -= page; break;
    case SB_PAGEDOWN: next += page; break;
    case SB_THUMBPOSITION: next = thumb; break;
    case SB_THUMBTRACK:
        // Drag positions apply live only when FTracking is set. Otherwise only SB_THUMBPOSITION,
        // sent on release, moves the view.
        if (!FTracking) return;
        next = thumb;
        break;
    case SB_TOP: next = 0; break;
    // The full range is asked for; SetPosition clamps it to the last whole page.
    case SB_BOTTOM: next = FRange; break;
    default: return;
    }
    SetPosition(next);
}

// ---- The scrolling window ----------------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TCustomControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, SB_HORZ)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, SB_VERT))
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool Value)
{
    if (FAutoScroll == Value) return;
    FAutoScroll = Value;
    UpdateScrollBars();
}

TRect TScrollingWinControl::ClientRect() const
{
    TRect r = TCustomControl::ClientRect();
    // Removes the room of each visible bar, clamped so a control smaller than a bar gets an empty
    // rectangle rather than a negative one.
    if (::IsScrollBarVisible(this, SB_VERT)) r.Right = std::max(r.Left, r.Right - TWindowScrollBars::Size);
    if (::IsScrollBarVisible(this, SB_HORZ)) r.Bottom = std::max(r.Top, r.Bottom - TWindowScrollBars::Size);
    return r;
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    if (DeltaX == 0 && DeltaY == 0) return;
    // Scrolling is done by moving every child, visible or not, so child coordinates are always
    // relative to the scrolled view.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    Invalidate();
}

// How far the children reach, in the unscrolled area.
int TScrollingWinControl::FullExtent(int kind) const
{
    const TControlScrollBar& bar = kind == SB_HORZ ? *FHorzScrollBar : *FVertScrollBar;
    int extent = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* c = Controls(i);
        if (!c->Visible()) continue;
        // Adding the bar's position turns scrolled coordinates back into unscrolled ones. Example:
        // a child at top 50 with height 100, scrolled by 200, reaches 350. With no visible
        // children the extent is 0.
        extent = std::max(extent, (kind == SB_HORZ ? c->Left() + c->Width() : c->Top() + c->Height()) + bar.FPosition);
    }
    return extent;
}

void TScrollingWinControl::UpdateScrollBars()
{
    // The flag guards against a nested call: SetPosition scrolls and moves children, which can
    // lead back here.
    if (FUpdating) return;
    FUpdating = true;
    if (FAutoScroll) {
        FHorzScrollBar->FRange = FullExtent(SB_HORZ);
        FVertScrollBar->FRange = FullExtent(SB_VERT);
    }
    // A bar shown takes room from the other direction, which may then need its bar too.
    const TRect full = TCustomControl::ClientRect();
    bool vert = FVertScrollBar->FRange > full.Height();
    const bool horz = FHorzScrollBar->FRange > full.Width() - (vert ? TWindowScrollBars::Size : 0);
    // Example: a vertical range just below the full height needs no bar at first, but once the
    // horizontal bar takes Size pixels of height it does.
    if (horz && !vert) vert = FVertScrollBar->FRange > full.Height() - TWindowScrollBars::Size;
    ShowScrollBar(this, SB_VERT, vert);
    ShowScrollBar(this, SB_HORZ, horz);
    // Taken after the bars are shown, so the page values match the space the bars leave.
    const TRect client = ClientRect();
    for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()}) {
        TScrollInfo info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The window's maximum is inclusive, so a range of 1000 is stored as 0 to 999.
        info.nMax = std::max(0, bar->FRange - 1);
        info.nPage = UINT(std::max(0, bar->FKind == SB_HORZ ? client.Width() : client.Height()));
        SetScrollInfo(this, bar->FKind, info, true);
        // A bar that went away, or a range that shrank, scrolls back into it.
        bar->SetPosition(bar->FPosition);
    }
    FUpdating = false;
}

void TScrollingWinControl::ScrollInView(TControl* AControl)
{
    if (!AControl || AControl->Parent() != this) return;
    const TRect client = ClientRect();
    // Pads the control by the bar's margin. If the start lies before the view, the view scrolls
    // back by that amount. If the end lies past it, the view scrolls by the overflow, but never so
    // far that the start leaves the view. Example: from 20, to 500, extent 300 scroll by 20, not
    // 200.
    const auto bring = [](TControlScrollBar& bar, int from, int to, int extent) {
        from -= bar.Margin();
        to += bar.Margin();
        if (from < 0) bar.SetPosition(bar.Position() + from);
        else if (to > extent) bar.SetPosition(bar.Position() + std::min(to - extent, from));
    };
    bring(*FHorzScrollBar, AControl->Left(), AControl->Left() + AControl->Width(), client.Width());
    bring(*FVertScrollBar, AControl->Top(), AControl->Top() + AControl->Height(), client.Height());
}

void TScrollingWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        TControlScrollBar& bar = Message.Msg == WM_HSCROLL ? *FHorzScrollBar : *FVertScrollBar;
        // The low word holds the scroll code and the high word the thumb position, as Action and
        // Released pack them.
        bar.ScrollMessage(LoWord(Message.WParam), HiWord(Message.WParam));
        return;
    }
    case CM_SCROLLBARCHANGED:
        FBars.Sync();
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

bool TScrollingWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // The vertical bar takes the wheel when it shows; otherwise the horizontal one does. With
    // neither shown the wheel goes unhandled.
    TControlScrollBar& bar = FVertScrollBar->IsScrollBarVisible() ? *FVertScrollBar : *FHorzScrollBar;
    if (!bar.IsScrollBarVisible()) return false;
    // Three lines a notch, as the desktop scrolls lists.
    bar.SetPosition(bar.Position() - WheelDelta * 3 * bar.Increment() / 120);
    return true;
}

void TScrollingWinControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    FBars.Sync();
}

void TScrollingWinControl::Resize()
{
    TCustomControl::Resize();
    // The client size changed, so bar visibility and page sizes are recomputed before the Qt bars
    // are placed again.
    UpdateScrollBars();
    FBars.Sync();
}

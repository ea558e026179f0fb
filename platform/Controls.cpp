// The registries of controls and widgets, the bridge from Qt's events, and
// the free functions of messages, capture, timers and scroll bars.
#include "platform/Controls.h"
#include "platform/ControlHold.h"
#include "platform/Cursors.h"

#include "platform/ActnList.h"
#include "platform/ControlsPrivate.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cxxabi.h>
#include <deque>
#include <map>
#include <typeinfo>
#include <unordered_map>

using namespace ControlsPrivate;

// ---- Registries ----------------------------------------------------------------------
namespace ControlsPrivate {
// Maps each Qt widget to the serial of the control it belongs to. Holding serials rather than
// pointers lets a lookup find out, through LiveControls, that the control is gone.
std::unordered_map<const QWidget*, std::uint64_t>& WidgetMap()
{
    static std::unordered_map<const QWidget*, std::uint64_t> map;
    return map;
}

// Maps each existing control's serial to the control, and so decides whether a control still
// exists. Posted messages, timers and holds keep only serials and look them up here each time they
// need the control.
std::unordered_map<std::uint64_t, TControl*>& LiveControls()
{
    static std::unordered_map<std::uint64_t, TControl*> map;
    return map;
}

// Holds the widgets whose Qt events are being handled right now. The event filter pushes and pops
// around each dispatch, so nested dispatches stack up.
std::vector<QWidget*>& DispatchStack()
{
    static std::vector<QWidget*> stack;
    return stack;
}

// True when w itself, or any widget inside w, is partway through handling an event somewhere on
// the stack.
bool WidgetInDispatch(const QWidget* w)
{
    for (const QWidget* busy : DispatchStack()) {
        if (busy == w || w->isAncestorOf(busy)) return true;
    }
    return false;
}

TControl* LiveControl(std::uint64_t serial)
{
    auto it = LiveControls().find(serial);
    return it == LiveControls().end() ? nullptr : it->second;
}

// Keyed by (control serial, caller's timer id), so the same id on two controls gives two timers,
// and setting an id again on one control replaces its entry.
std::map<std::pair<std::uint64_t, std::uintptr_t>, TWindowTimer>& WindowTimers()
{
    static std::map<std::pair<std::uint64_t, std::uintptr_t>, TWindowTimer> timers;
    return timers;
}

// Stops each matching clock timer before erasing its entry, so no callback for that control fires
// afterwards.
void KillTimersOf(std::uint64_t serial)
{
    auto& timers = WindowTimers();
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->first.first == serial) {
            it->second.Clock->StopTimer(it->second.Id);
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
}

// Two pairs of cursors share a shape: hourglass and SQL wait, and no-drop and no. Any cursor not
// listed, crDefault among them, falls back to the arrow.
Qt::CursorShape ToQtCursor(TCursor cursor)
{
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

// Reads the recorded key state, where a negative GetKeyState result means the key is down.
Qt::KeyboardModifiers CurrentModifiers()
{
    Qt::KeyboardModifiers m;
    if (GetKeyState(VK_SHIFT) < 0) m |= Qt::ShiftModifier;
    if (GetKeyState(VK_CONTROL) < 0) m |= Qt::ControlModifier;
    if (GetKeyState(VK_MENU) < 0) m |= Qt::AltModifier;
    return m;
}

// Records the modifiers a Qt event reports, so that later GetKeyState calls agree with that event.
void NoteModifiers(Qt::KeyboardModifiers m)
{
    SetKeyDown(VK_SHIFT, m.testFlag(Qt::ShiftModifier));
    SetKeyDown(VK_CONTROL, m.testFlag(Qt::ControlModifier));
    SetKeyDown(VK_MENU, m.testFlag(Qt::AltModifier));
}

void NoteButtons(Qt::MouseButtons b)
{
    SetKeyDown(VK_LBUTTON, b.testFlag(Qt::LeftButton));
    SetKeyDown(VK_RBUTTON, b.testFlag(Qt::RightButton));
    SetKeyDown(VK_MBUTTON, b.testFlag(Qt::MiddleButton));
}

// Alt has no MK_ flag and is dropped here, so ModifiersFromKeys can never give Alt back.
WPARAM MouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m)
{
    WPARAM keys = 0;
    if (b.testFlag(Qt::LeftButton)) keys |= MK_LBUTTON;
    if (b.testFlag(Qt::RightButton)) keys |= MK_RBUTTON;
    if (b.testFlag(Qt::MiddleButton)) keys |= MK_MBUTTON;
    if (m.testFlag(Qt::ShiftModifier)) keys |= MK_SHIFT;
    if (m.testFlag(Qt::ControlModifier)) keys |= MK_CONTROL;
    return keys;
}

Qt::MouseButtons ButtonsFromKeys(WPARAM keys)
{
    Qt::MouseButtons b;
    if (keys & MK_LBUTTON) b |= Qt::LeftButton;
    if (keys & MK_RBUTTON) b |= Qt::RightButton;
    if (keys & MK_MBUTTON) b |= Qt::MiddleButton;
    return b;
}

Qt::KeyboardModifiers ModifiersFromKeys(WPARAM keys)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT) m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL) m |= Qt::ControlModifier;
    return m;
}

// Depends on the mouse messages from WM_MOUSEMOVE to WM_MBUTTONDBLCLK being numbered in one
// unbroken range.
bool IsMouseMessage(UINT msg)
{
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

bool IsKeyMessage(UINT msg)
{
    return msg >= WM_KEYDOWN && msg <= WM_SYSCHAR;
}

// Down, up and double-click follow one another for each button. A right release gives
// WM_RBUTTONDOWN + 1, and any button other than right or middle counts as left. Any other event
// type gives WM_MOUSEMOVE.
UINT MouseMessageOf(QEvent::Type type, Qt::MouseButton button)
{
    const int base = button == Qt::RightButton ? WM_RBUTTONDOWN : button == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    switch (type) {
    case QEvent::MouseButtonPress: return UINT(base);
    case QEvent::MouseButtonRelease: return UINT(base + 1);
    case QEvent::MouseButtonDblClick: return UINT(base + 2);
    default: return WM_MOUSEMOVE;
    }
}

// Both cases of a letter give the same key: 'c' and 'C' both give Key_A + 2, which is Key_C. Other
// printable ASCII uses the character code itself, as Qt's codes for those keys do, and anything
// else is Key_unknown.
int QtKeyForChar(char16_t ch)
{
    switch (ch) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    if (ch >= 'a' && ch <= 'z') return Qt::Key_A + (ch - 'a');
    if (ch >= 'A' && ch <= 'Z') return Qt::Key_A + (ch - 'A');
    if (ch >= 0x20 && ch < 0x7F) return int(ch);
    return Qt::Key_unknown;
}

// FocusedControl is set before either message goes out. The WM_KILLFOCUS handler may move the
// focus again, so WM_SETFOCUS is sent only if the focus still rests on control. Each WPARAM
// carries the other control's widget, or 0 when it has none.
void MoveFocusTo(TWinControl* control)
{
    if (FocusedControl == control) return;
    TWinControl* old = FocusedControl;
    FocusedControl = control;
    QWidget* oldWidget = old && old->HandleAllocated() ? old->Handle() : nullptr;
    QWidget* newWidget = control && control->HandleAllocated() ? control->Handle() : nullptr;
    if (old) old->Perform(WM_KILLFOCUS, WPARAM(newWidget), 0);
    if (control && FocusedControl == control) control->Perform(WM_SETFOCUS, WPARAM(oldWidget), 0);
}

// Walks up from w through its parents. A match is either the control's own widget or a widget
// registered to the control. A control without a handle owns nothing.
bool BelongsTo(const QWidget* w, const TWinControl* control)
{
    if (!w || !control->HandleAllocated()) return false;
    const QWidget* own = const_cast<TWinControl*>(control)->Handle();
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p == own) return true;
        if (FindControl(p) == control) return true;
    }
    return false;
}

// An ordered map, so all bars of one serial sit together and ForgetScrollBarsOf can erase them as
// one range.
std::map<std::pair<std::uint64_t, int>, TScrollBarState>& ScrollBars()
{
    static std::map<std::pair<std::uint64_t, int>, TScrollBarState> bars;
    return bars;
}

void ForgetScrollBarsOf(std::uint64_t serial)
{
    auto& bars = ScrollBars();
    bars.erase(bars.lower_bound({serial, INT_MIN}), bars.upper_bound({serial, INT_MAX}));
}

// The highest position is Max - Page + 1 when there is a page, else Max, and never below Min. With
// Min 0, Max 99 and Page 10 the top is 90, so 120 clamps to 90. With Page 200 the top works out to
// -100 and is raised to 0.
int ClampScrollPos(const TScrollBarState& s, int pos)
{
    const int top = std::max(s.Min, s.Page > 0 ? s.Max - s.Page + 1 : s.Max);
    return std::clamp(pos, s.Min, top);
}

// Synchronous: the control hears CM_SCROLLBARCHANGED, with the bar in WPARAM, before the caller
// goes on.
void ScrollBarChanged(TWinControl* control, int bar)
{
    control->Perform(CM_SCROLLBARCHANGED, WPARAM(bar), 0);
}
} // namespace ControlsPrivate

namespace {

// Receives the posted messages and delivers them from the event loop.
class TPostedMessage : public QEvent {
public:
    // The type is registered once, on first use, and all posted-message events share it.
    static QEvent::Type EventType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    // The fields travel with the event but are not read on arrival: the box's event handler
    // delivers the queue's first unheld message, so each event acts only as one turn of delivery.
    TPostedMessage(std::uint64_t serial, UINT msg, WPARAM w, LPARAM l)
        : QEvent(EventType()), Serial(serial), Msg(msg), WParam(w), LParam(l)
    {
    }
    std::uint64_t Serial;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};

class TPostBox;
TPostBox* PostBox();

class TPostBox : public QObject {
public:
    // Every posted message waits here in the order it was posted; each event the loop brings delivers the
    // first that no hold covers. So a message held for a read comes, when the hold ends, before any posted
    // after it, for the same window or another.
    struct TWaiting {
        std::uint64_t Serial;
        UINT Msg;
        WPARAM WParam;
        LPARAM LParam;
        bool Told = false;   // a held close or release has told the holds
    };
    // Shared by Post, PostUnheld and DeliverFirst; the front holds the oldest message still
    // undelivered.
    static std::deque<TWaiting>& Waiting()
    {
        static std::deque<TWaiting> messages;
        return messages;
    }
    static void Post(std::uint64_t Serial, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        Waiting().push_back({Serial, Msg, WParam, LParam});
        // A close or release posted to a held window asks the work to stop at the turn it was posted in: by the
        // loop's next event the work may be past its last turn, and whether it stops must not hang on that.
        if (Msg == WM_CLOSE || Msg == CM_RELEASE) {
            // A serial that is no longer alive is still queued; DeliverFirst drops it when it
            // comes to it.
            TControl* c = LiveControl(Serial);
            if (c && ControlHeld(c)) {
                Waiting().back().Told = true;
                HoldsCloseRequested(c);
            }
        }
        // One loop event is posted for each message. Whichever message that event delivers is
        // decided when it arrives.
        QCoreApplication::postEvent(PostBox(), new TPostedMessage(Serial, Msg, WParam, LParam));
    }

    // Other events go to QObject. Each posted-message event delivers at most one message; when
    // every waiting message is held it delivers nothing.
    bool event(QEvent* e) override
    {
        if (e->type() != TPostedMessage::EventType()) return QObject::event(e);
        DeliverFirst();
        return true;
    }

    // The held messages are due again: one event for each that no hold covers now.
    static void PostUnheld()
    {
        // Extra events are harmless: an event that finds nothing unheld does nothing. Since
        // delivery always takes the first unheld message, the order of posting still holds.
        // Messages of controls that are gone get no event here and are dropped on a later pass.
        for (std::size_t i = 0; i < Waiting().size(); ++i) {
            const TWaiting& m = Waiting()[i];
            TControl* c = LiveControl(m.Serial);
            if (c && !ControlHeld(c)) QCoreApplication::postEvent(PostBox(), new TPostedMessage(m.Serial, m.Msg, m.WParam, m.LParam));
        }
    }

private:
    // Makes one pass from the front. It drops messages for dead controls, skips held ones, and
    // delivers the first one left.
    static void DeliverFirst()
    {
        auto& waiting = Waiting();
        // By index: telling a hold of a close runs the work's code, which may post more.
        for (std::size_t i = 0; i < waiting.size();) {
            TControl* c = LiveControl(waiting[i].Serial);
            if (!c) {
                waiting.erase(waiting.begin() + std::ptrdiff_t(i));
                continue;
            }
            if (ControlHeld(c)) {
                // A close or release among the held messages asks the work that holds the window to stop first.
                const UINT msg = waiting[i].Msg;
                // std::exchange marks the message as told and returns the earlier flag, so each
                // held close tells the holds at most once, however many passes see it.
                if ((msg == WM_CLOSE || msg == CM_RELEASE) && !std::exchange(waiting[i].Told, true)) HoldsCloseRequested(c);
                ++i;
                continue;
            }
            // Copied before the erase, which invalidates the reference into the deque. Erasing
            // first also means a loop turned inside the handler cannot deliver the same message
            // twice.
            const TPostedMessage m(waiting[i].Serial, waiting[i].Msg, waiting[i].WParam, waiting[i].LParam);
            waiting.erase(waiting.begin() + std::ptrdiff_t(i));
            RunGuarded(c, [&] { Deliver(c, m); });
            return;
        }
    }

    // A posted key goes through the loop's key handling first, as a typed
    // one: a dialog key (a posted Tab) may be the form's.
    static void Deliver(TControl* c, const TPostedMessage& m)
    {
        // The serial is read before the key is offered, because the offer runs handlers that may
        // delete c. A nonzero result from the CN_BASE offer consumes the key, and a control
        // deleted meanwhile gets nothing more.
        const bool key = m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_CHAR;
        if (key && c->IsWindowed()) {
            const std::uint64_t serial = c->Serial();
            if (c->Perform(CN_BASE + m.Msg, m.WParam, m.LParam) != 0 || !LiveControl(serial)) return;
        }
        c->Perform(m.Msg, m.WParam, m.LParam);
    }
};

// Created on first use with no parent. The QPointer empties if the box is destroyed, and the next
// call makes a new one.
TPostBox* PostBox()
{
    static QPointer<TPostBox> box;
    if (!box) box = new TPostBox;
    return box;
}

} // namespace

// ---- Holds ---------------------------------------------------------------------------
namespace {
// Holds in the order they were made, so the last entry is the innermost; Of searches from the
// back.
std::vector<TControlHold*>& Holds()
{
    static std::vector<TControlHold*> holds;
    return holds;
}

// Climbs to the root of the parent chain, the control's window, and returns its serial.
std::uint64_t TopSerial(const TControl* c)
{
    while (c->Parent()) c = c->Parent();
    return c->Serial();
}

// True when c or any of its parents is one of the recorded roots.
bool Covers(const std::vector<std::uint64_t>& windows, const TControl* c)
{
    for (; c; c = c->Parent())
        if (std::find(windows.begin(), windows.end(), c->Serial()) != windows.end()) return true;
    return false;
}
} // namespace

// The widget is kept only when a handle exists. The QPointer empties when that widget is
// destroyed, which is how Alive sees the window go. FWindows gets the control's root, plus the
// owning form's root when it differs.
TControlHold::TControlHold(TControl* Control) : FSerial(Control->Serial())
{
    if (auto* windowed = dynamic_cast<TWinControl*>(Control); windowed && windowed->HandleAllocated()) {
        FWidget = windowed->Handle();
        FHadWidget = true;
    }
    FWindows.push_back(TopSerial(Control));
    // The form that owns the control deletes it with itself, wherever it is parented.
    if (const TCustomForm* owner = FindOwnerForm(Control->Owner()))
        if (TopSerial(owner) != FWindows.front()) FWindows.push_back(TopSerial(owner));
    Holds().push_back(this);
}

// The hold is removed before PostUnheld, so messages this hold kept back are seen as free and get
// events again.
TControlHold::~TControlHold()
{
    Holds().erase(std::remove(Holds().begin(), Holds().end(), this), Holds().end());
    TPostBox::PostUnheld();
}

bool ControlAlive(std::uint64_t Serial) { return LiveControl(Serial) != nullptr; }

// Both conditions must hold: the control still exists, and if it had a widget when the hold began,
// that widget still exists.
bool TControlHold::Alive() const { return LiveControl(FSerial) != nullptr && (!FHadWidget || FWidget); }

// Matches the control's own serial only, not its parents', scanning from the newest hold
// backwards.
TControlHold* TControlHold::Of(const TControl* Control)
{
    if (!Control) return nullptr;
    const auto& holds = Holds();
    for (auto it = holds.rbegin(); it != holds.rend(); ++it)
        if ((*it)->FSerial == Control->Serial()) return *it;
    return nullptr;
}

// With no holds the answer is false without walking any parents.
bool ControlHeld(const TControl* Control)
{
    if (Holds().empty() || !Control) return false;
    for (const TControlHold* h : Holds())
        if (Covers(h->FWindows, Control)) return true;
    return false;
}

// Each hold is checked against the live list before it is told, since an earlier handler may have
// ended it.
void HoldsCloseRequested(const TControl* Control)
{
    // A copy: a hold may end while its work hears the request.
    const std::vector<TControlHold*> holds = Holds();
    for (TControlHold* h : holds) {
        if (std::find(Holds().begin(), Holds().end(), h) == Holds().end() || !Covers(h->FWindows, Control)) continue;
        if (h->FCloseRequested) continue;   // heard once: the close waits in the queue
        h->FCloseRequested = true;
        if (h->OnCloseRequest) {
            // The handler is copied before the call, so the hold may be destroyed inside it
            // without destroying the function still running.
            const std::function<void()> tell = h->OnCloseRequest;
            tell();
        }
    }
}

// ---- Event bridge ------------------------------------------------------------------------
bool TQtEventBridge::eventFilter(QObject* watched, QEvent* event)
{
    // Objects that are not widgets pass through to Qt untouched.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // While PassEvent is being passed along, only PassTarget gets to handle it; every other widget
    // swallows it.
    if (event == PassEvent) {
        if (widget == PassTarget) return false;
        // Qt propagates an event the widget ignored to its parents; the
        // window system would not, so it stops here.
        event->accept();
        return true;
    }
    TWinControl* control = FindControl(widget);
    // Widgets with no registered control are left to Qt.
    if (!control) return false;
    bool handled = false;
    // The widget stays on the dispatch stack for exactly as long as its control handles the event.
    DispatchStack().push_back(widget);
    RunGuarded(control, [&] { handled = control->HandleQtEvent(widget, event); });
    DispatchStack().pop_back();
    return handled;
}

// ---- Free functions -------------------------------------------------------------------------
void Abort()
{
    // Throws EAbort, so the caller's work stops at this point.
    throw EAbort();
}

// Stale entries, whose controls are gone, are erased the first time a lookup meets them, so the
// map may hold dead widgets until then.
TWinControl* FindControl(const QWidget* widget)
{
    auto it = WidgetMap().find(widget);
    if (it == WidgetMap().end()) return nullptr;
    // Only windowed controls put their windows here.
    if (TControl* control = LiveControl(it->second)) return static_cast<TWinControl*>(control);
    WidgetMap().erase(it);
    return nullptr;
}

// Climbs from the widget under the point to the nearest one with a control. That control then
// looks for a child at the point, in its own client coordinates, and is itself the answer if none
// is there.
TControl* FindDragTarget(const TPoint& screenPos, bool allowDisabled)
{
    QWidget* w = QApplication::widgetAt(screenPos.X, screenPos.Y);
    TWinControl* control = nullptr;
    for (; w && !control; w = w->parentWidget()) control = FindControl(w);
    if (!control) return nullptr;
    if (TControl* child = control->ControlAtPos(control->ScreenToClient(screenPos), allowDisabled)) return child;
    return control;
}

TControl* FindVCLWindow(const TPoint& screenPos)
{
    return FindDragTarget(screenPos, true);
}

// With topForm it keeps climbing and returns the outermost form; otherwise it stops at the
// innermost one.
TCustomForm* GetParentForm(const TControl* control, bool topForm)
{
    TCustomForm* found = nullptr;
    for (const TControl* c = control; c; c = c->Parent()) {
        if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c))) {
            found = f;
            if (!topForm) break;
        }
    }
    return found;
}

// The component itself counts: a form passed in returns itself.
TCustomForm* FindOwnerForm(const TComponent* component)
{
    for (const TComponent* c = component; c; c = c->Owner()) {
        if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TComponent*>(c))) return f;
    }
    return nullptr;
}

// Runs the handler at once and returns its result, or 0 when there is no control.
LRESULT SendMessage(TControl* control, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return control ? control->Perform(Msg, WParam, LParam) : 0;
}

LRESULT SendMessage(QWidget* handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return SendMessage(FindControl(handle), Msg, WParam, LParam);
}

// True means the message was queued, not delivered. It may still be held back, or be dropped if
// the control is gone by then.
bool PostMessage(TControl* control, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!control) return false;
    TPostBox::Post(control->Serial(), Msg, WParam, LParam);
    return true;
}

bool PostMessage(QWidget* handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return PostMessage(FindControl(handle), Msg, WParam, LParam);
}

// Only the control losing the capture hears of it, with the new control in LPARAM; the new one is
// not told. Returns the previous holder of the capture.
TControl* SetCapture(TControl* control)
{
    TControl* old = CaptureControl;
    if (old == control) return old;
    CaptureControl = control;
    if (old) old->Perform(WM_CAPTURECHANGED, 0, LPARAM(control));
    return old;
}

bool ReleaseCapture()
{
    SetCapture(nullptr);
    return true;
}

TControl* GetCapture()
{
    return CaptureControl;
}

// Setting an existing id again stops the old timer first, so the interval restarts. The interval
// is never below WindowTimerFloor. Each tick looks the serial up again and does nothing once the
// control is gone; otherwise it sends WM_TIMER carrying the id as passed in.
std::uintptr_t SetTimer(TWinControl* control, std::uintptr_t id, unsigned ms)
{
    if (!control) return 0;
    KillTimer(control, id);
    const std::uint64_t serial = control->Serial();
    TWindowTimer t;
    t.Clock = CurrentClock();
    t.Id = t.Clock->StartTimer(std::max(ms, WindowTimerFloor), [serial, id] {
        if (TControl* c = LiveControl(serial)) RunGuarded(c, [&] { c->Perform(WM_TIMER, id, 0); });
    });
    WindowTimers()[{serial, id}] = t;
    return id == 0 ? 1 : id;
}

std::uintptr_t SetTimer(QWidget* handle, std::uintptr_t id, unsigned ms)
{
    return SetTimer(FindControl(handle), id, ms);
}

// False when that control has no timer under that id.
bool KillTimer(TWinControl* control, std::uintptr_t id)
{
    if (!control) return false;
    auto& timers = WindowTimers();
    auto it = timers.find({control->Serial(), id});
    if (it == timers.end()) return false;
    it->second.Clock->StopTimer(it->second.Id);
    timers.erase(it);
    return true;
}

bool KillTimer(QWidget* handle, std::uintptr_t id)
{
    return KillTimer(FindControl(handle), id);
}

// ---- Scroll-bar information ----


bool GetScrollInfo(TWinControl* control, int bar, TScrollInfo& info)
{
    // Fills only the fields the mask asks for. Returns false for a bar that was never set, leaving
    // info as it was.
    if (!control) return false;
    auto it = ScrollBars().find({control->Serial(), bar});
    if (it == ScrollBars().end()) return false;
    const TScrollBarState& s = it->second;
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.Min;
        info.nMax = s.Max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = UINT(s.Page);
    if (info.fMask & SIF_POS) info.nPos = s.Pos;
    if (info.fMask & SIF_TRACKPOS) info.nTrackPos = s.TrackPos;
    return true;
}

int SetScrollInfo(TWinControl* control, int bar, const TScrollInfo& info, bool)
{
    // Only SB_HORZ and SB_VERT are accepted; state for a bar is created on first use. Max is
    // raised to at least Min, and Page is capped at INT_MAX. Pos is always clamped again, so with
    // Pos 40, setting Max 20 and no page gives Pos 20.
    if (!control || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    TScrollBarState& s = ScrollBars()[{control->Serial(), bar}];
    const TScrollBarState old = s;
    if (info.fMask & SIF_RANGE) {
        s.Min = info.nMin;
        s.Max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) s.Page = int(std::min<UINT>(info.nPage, UINT(INT_MAX)));
    if (info.fMask & SIF_POS) s.Pos = info.nPos;
    if (info.fMask & SIF_TRACKPOS) s.TrackPos = info.nTrackPos;
    s.Pos = ClampScrollPos(s, s.Pos);
    // A change to TrackPos alone does not notify the control.
    const bool changed = old.Min != s.Min || old.Max != s.Max || old.Page != s.Page || old.Pos != s.Pos;
    if (changed) ScrollBarChanged(control, bar);
    return s.Pos;
}

// A bar with no state reads as position 0.
int GetScrollPos(TWinControl* control, int bar)
{
    TScrollInfo info;
    info.fMask = SIF_POS;
    return GetScrollInfo(control, bar, info) ? info.nPos : 0;
}

// Returns the position before the call, 0 for a bar not known. The new position may come out
// clamped.
int SetScrollPos(TWinControl* control, int bar, int pos, bool redraw)
{
    const int old = GetScrollPos(control, bar);
    TScrollInfo info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(control, bar, info, redraw);
    return old;
}

// Returns false when the bar has no state.
bool GetScrollRange(TWinControl* control, int bar, int& minPos, int& maxPos)
{
    TScrollInfo info;
    info.fMask = SIF_RANGE;
    const bool known = GetScrollInfo(control, bar, info);
    minPos = info.nMin;
    maxPos = info.nMax;
    return known;
}

// Rejects the same bars SetScrollInfo rejects, so true means the range was stored.
bool SetScrollRange(TWinControl* control, int bar, int minPos, int maxPos, bool redraw)
{
    if (!control || (bar != SB_HORZ && bar != SB_VERT)) return false;
    TScrollInfo info;
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(control, bar, info, redraw);
    return true;
}

namespace {
// Sets one switch of a window's bars (SB_HORZ, SB_VERT or SB_BOTH); the
// window hears of each bar whose switch changed.
bool SetBarSwitch(TWinControl* control, int bar, bool TScrollBarState::*which, bool on)
{
    // SB_CTL and values outside SB_HORZ to SB_BOTH are rejected. SB_BOTH sets both bars, and the
    // pointer to member picks which switch. A bar already in the wanted state causes no message.
    if (!control || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (bar != b && bar != SB_BOTH) continue;
        TScrollBarState& s = ScrollBars()[{control->Serial(), b}];
        if (s.*which == on) continue;
        s.*which = on;
        ScrollBarChanged(control, b);
    }
    return true;
}
}   // namespace

bool ShowScrollBar(TWinControl* control, int bar, bool show)
{
    return SetBarSwitch(control, bar, &TScrollBarState::Visible, show);
}

// A bar with no state counts as hidden.
bool IsScrollBarVisible(const TWinControl* control, int bar)
{
    if (!control) return false;
    auto it = ScrollBars().find({control->Serial(), bar});
    return it != ScrollBars().end() && it->second.Visible;
}

bool EnableScrollBar(TWinControl* control, int bar, UINT arrows)
{
    // Only the enable-both and disable-both values are accepted; anything else returns false.
    if (arrows != ESB_ENABLE_BOTH && arrows != ESB_DISABLE_BOTH) return false;
    return SetBarSwitch(control, bar, &TScrollBarState::Enabled, arrows == ESB_ENABLE_BOTH);
}

bool IsScrollBarEnabled(const TWinControl* control, int bar)
{
    if (!control) return false;
    auto it = ScrollBars().find({control->Serial(), bar});
    // Unlike visibility, a bar with no state counts as enabled.
    return it == ScrollBars().end() || it->second.Enabled;
}

TWinControl* FindFocusedControl()
{
    return FocusedControl;
}

// crDefault unsets the widget's own cursor, so under Qt the widget shows its parent's cursor
// again.
void ShowCursorNow(TWinControl* control, TCursor cursor)
{
    if (!control || !control->HandleAllocated()) return;
    if (cursor == crDefault) control->Handle()->unsetCursor();
    else control->Handle()->setCursor(ToQtCursor(cursor));
}

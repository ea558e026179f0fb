// TControl: bounds, visibility, text, fonts and colours, its messages and
// the steps it takes on them, its action and pop-up menu.
#include "platform/Controls.h"
#include "platform/ControlHold.h"

#include "platform/ActnList.h"
#include "platform/ControlsPrivate.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/KeyHook.h"
#include "platform/WindowProc.h"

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
#include <map>
#include <typeinfo>
#include <unordered_map>


using namespace ControlsPrivate;

// ---- TControl ---------------------------------------------------------------------------------
TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks},
      FFont(std::make_unique<TFont>()),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FSerial(NextSerial++)
{
    // Every change to the font goes through FontChanged, which clears ParentFont unless the parent
    // is the one setting the font, and then sends CM_FONTCHANGED; the destructor detaches this
    // callback again.
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FConstraints->OnChange = [this] { ConstraintsChanged(); };
    // The control is registered under its serial so that code holding only the serial can ask,
    // after a handler has run, whether the control still exists (TCurrentEventScope and
    // TranslateMouse do this); the destructor removes the entry.
    LiveControls()[FSerial] = this;
}

namespace {
// Controls whose window procedure someone replaced; few at any time.
std::unordered_map<const TControl*, TWndMethod>& ReplacedWindowProcs()
{
    // Keyed by control address. The destructor erases its own entry, so no stale procedure
    // outlives its control.
    static std::unordered_map<const TControl*, TWndMethod> procs;
    return procs;
}
} // namespace

// Returns the replacement procedure when one is set, otherwise a call to the control's own
// WndProc, so a caller that installs a replacement can keep what it got here and pass unhandled
// messages on to it.
TWndMethod GetWindowProc(TControl* Control)
{
    const auto& procs = ReplacedWindowProcs();
    if (const auto it = procs.find(Control); it != procs.end()) return it->second;
    return [Control](TMessage& Message) { Control->WndProc(Message); };
}

void SetWindowProc(TControl* Control, TWndMethod Proc)
{
    // An empty procedure removes the entry, and Perform goes back to calling WndProc directly.
    if (Proc) ReplacedWindowProcs()[Control] = std::move(Proc);
    else ReplacedWindowProcs().erase(Control);
}

bool WindowProcReplaced(const TControl* Control) { return ReplacedWindowProcs().count(Control) != 0; }

namespace {
// Controls that carry a key hook: the open cell editor of each grid.
std::unordered_map<const TControl*, TKeyHook>& KeyHooks()
{
    static std::unordered_map<const TControl*, TKeyHook> hooks;
    return hooks;
}
} // namespace

void SetKeyHook(TControl* Control, TKeyHook Hook)
{
    // An empty hook removes the entry, as with window procedures.
    if (Hook) KeyHooks()[Control] = std::move(Hook);
    else KeyHooks().erase(Control);
}

bool HasKeyHook(const TControl* Control) { return KeyHooks().count(Control) != 0; }

// Returns true only when a hook exists, the key is not already 0, and the hook set the key to 0 to
// show it used it; DoKeyDown then treats the key as consumed.
bool HookKeyDown(TControl* Control, WORD& Key, TShiftState Shift)
{
    const auto& hooks = KeyHooks();
    const auto it = hooks.find(Control);
    if (it == hooks.end() || Key == 0) return false;
    // A copy: the hook may remove itself while it runs (the edit it serves ends).
    const TKeyHook hook = it->second;
    hook.KeyDown(Key, Shift);
    return Key == 0;
}

// True only when the hook has a Takes test and that test accepts the key; CNKeyDown uses this to
// keep a special key away from the form while an editor is open.
bool HookTakesKey(TControl* Control, WORD Key, TShiftState Shift)
{
    const auto& hooks = KeyHooks();
    const auto it = hooks.find(Control);
    return it != hooks.end() && it->second.Takes && it->second.Takes(Key, Shift);
}

// Every global table and link that points at this control is cleared before the members go, so
// later lookups, capture checks and the parent's list cannot reach a destroyed control. The font
// and constraints callbacks are detached so nothing they raise afterwards reaches this control.
TControl::~TControl()
{
    ReplacedWindowProcs().erase(this);
    KeyHooks().erase(this);
    if (FAction) FAction->UnRegisterClient(this);
    LiveControls().erase(FSerial);
    if (Application) Application->ControlDestroyed(this);
    if (CaptureControl == this) CaptureControl = nullptr;
    if (FParent) FParent->RemoveControl(this);
    FFont->OnChange = nullptr;
    FConstraints->OnChange = nullptr;
}

// Uses the Itanium ABI demangler on the dynamic type and falls back to the mangled name if
// demangling fails. Only the part after the last "::" is kept, so "ns::TButton" gives "TButton".
// The buffer comes from malloc, and free accepts the null that a failed demangle returns.
String TControl::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    String name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const int scope = int(name.lastIndexOf(QStringLiteral("::")));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

// Setting the same parent again does nothing, and a control cannot be its own parent. The control
// leaves its old parent before it joins the new one.
void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // The constraints may change the requested size, and a negative result is clamped to 0: if a
    // constraint gives -5, the width becomes 0. The comparison below uses these adjusted values.
    AWidth = std::max(0, FConstraints->Width(AWidth));
    AHeight = std::max(0, FConstraints->Height(AHeight));
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    const bool moved = ALeft != FLeft || ATop != FTop;
    // Invalidating both before and after the change repaints the area the control leaves as well
    // as the area it now covers.
    InvalidateControl();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    InvalidateControl();
    RequestAlign();
    // Resize watchers and OnResize run only when the size changed; a move alone does not call
    // them.
    if (sized) SizeChanged();
    (void)moved;
}

void TControl::ConstraintsChanged()
{
    // Applies the current bounds again through SetBounds so the new limits take effect. If nothing
    // changes, SetBounds returns at once.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Stores the geometry a window reports about itself, without constraints, invalidation or
// realigning. HandleQtEvent sends WM_SIZE or WM_MOVE afterwards.
void TControl::UpdateBoundsFromWindow(int ALeft, int ATop, int AWidth, int AHeight)
{
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
}

TRect TControl::ClientRect() const
{
    // The client area here covers the whole control at origin 0,0.
    return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int v)
{
    SetClientSize(v, ClientHeight());
}

void TControl::SetClientHeight(int v)
{
    SetClientSize(ClientWidth(), v);
}

void TControl::SetClientSize(int w, int h)
{
    const TRect c = ClientRect();
    // Adds the difference between outer and client size to the requested client size. For example,
    // with Width 100, a client width of 96 and a request for 200, the new Width is 204. With this
    // class's ClientRect the difference is 0.
    SetBounds(FLeft, FTop, FWidth - c.Width() + w, FHeight - c.Height() + h);
}

TPoint TControl::ClientOrigin() const
{
    // Sums Left and Top up the parent chain. A control without a parent takes its own position as
    // its origin. With a parent origin of (10,20), Left 5 and Top 7, the origin is (15,27).
    if (!FParent) return {FLeft, FTop};
    const TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& p) const
{
    const TPoint o = ClientOrigin();
    return {p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const
{
    const TPoint o = ClientOrigin();
    return {p.X - o.X, p.Y - o.Y};
}

TPoint TControl::ClientToParent(const TPoint& p, TWinControl* AParent) const
{
    // A null AParent means the control's own parent. With no parent at all, the point comes back
    // unchanged. The conversion goes through screen coordinates.
    if (!AParent) AParent = FParent;
    if (!AParent) return p;
    return AParent->ScreenToClient(ClientToScreen(p));
}

TPoint TControl::ParentToClient(const TPoint& p, TWinControl* AParent) const
{
    if (!AParent) AParent = FParent;
    if (!AParent) return p;
    return ScreenToClient(AParent->ClientToScreen(p));
}

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign) return;
    const TAlign old = FAlign;
    // Passes this control to AlignChildren while it has an alignment, and nullptr once it is set
    // back to alNone.
    FAlign = value;
    // Alignment also moves the anchors to the sides it sticks to.
    if (FParent && (old != TAlign::alNone || value != TAlign::alNone)) {
        FParent->AlignChildren(value != TAlign::alNone ? this : nullptr);
    }
}

void TControl::SetAnchors(TAnchors value)
{
    FAnchors = value;
}

void TControl::RequestAlign()
{
    // Only an aligned control makes its parent lay its children out again when its bounds change.
    if (FParent && FAlign != TAlign::alNone) FParent->AlignChildren(this);
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible) return;
    // The old area is invalidated while the control still counts as visible, then the flag flips.
    // Aligned siblings are realigned because the space this control takes appears or disappears.
    VisibleChanging();
    InvalidateControl();
    FVisible = value;
    Perform(CM_VISIBLECHANGED, WPARAM(value), 0);
    if (FParent && FAlign != TAlign::alNone) FParent->AlignChildren(nullptr);
}

bool TControl::Showing() const
{
    // Showing only when this control and every ancestor are visible.
    return FVisible && (!FParent || FParent->Showing());
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled) return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

bool TControl::IsEnabledInChain() const
{
    // False as soon as the control itself or any ancestor is disabled.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FEnabled) return false;
    }
    return true;
}

void TControl::SetTextValue(const String& value)
{
    if (value == FText) return;
    FText = value;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor value)
{
    // Setting a colour, even the one the control already has, detaches it from the parent's
    // colour. When the value is unchanged no message is sent.
    if (value == FColor) {
        FParentColor = false;
        return;
    }
    FColor = value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor) return;
    FParentColor = value;
    // Turning the flag on copies the parent's colour now. Turning it off keeps whatever colour the
    // control has.
    if (value && FParent) ApplyParentColor(FParent->Color());
}

void TControl::ApplyParentColor(TColor parentColor)
{
    // Leaves FParentColor as it is, so the control keeps following its parent.
    if (parentColor == FColor) return;
    FColor = parentColor;
    Perform(CM_COLORCHANGED);
}

void TControl::SetFont(TFont* value)
{
    // Copies the given font into the control's own font object; null is ignored.
    if (value) FFont->Assign(value);
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont) return;
    FParentFont = value;
    // Turning the flag on copies the parent's font now. Turning it off keeps the current font.
    if (value && FParent) ApplyParentFont(FParent->Font());
}

void TControl::ApplyParentFont(const TFont* parentFont)
{
    // While this flag is set, FontChanged keeps FParentFont on, so a font that comes from the
    // parent does not detach the control from it.
    FChangingFontFromParent = true;
    FFont->Assign(const_cast<TFont*>(parentFont));
    FChangingFontFromParent = false;
}

void TControl::FontChanged(TObject*)
{
    // Any font change that did not come from the parent means the control now has a font of its
    // own.
    if (!FChangingFontFromParent) FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool value)
{
    // Setting ShowHint always stops the control from following its parent, even when the value is
    // unchanged. A windowed control passes the change to its children so that those following it
    // pick it up.
    FParentShowHint = false;
    if (value == FShowHint) return;
    FShowHint = value;
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value)
{
    if (value == FParentShowHint) return;
    FParentShowHint = value;
    // Sent to this control itself: CMParentShowHintChanged copies the parent's ShowHint.
    if (value && FParent) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor) return;
    FCursor = value;
    Perform(CM_CURSORCHANGED);
}

bool TControl::MouseCapture() const
{
    return CaptureControl == this;
}

void TControl::SetMouseCapture(bool value)
{
    // Capture belongs to at most one control, the global CaptureControl.
    if (value == MouseCapture()) return;
    if (value) SetCapture(this);
    else ReleaseCapture();
}

void TControl::InvalidateControl()
{
    // Only a non-windowed control with a parent is invalidated here. Such a control is drawn by
    // its parent, so the parent invalidates the control's bounds.
    if (FParent && !IsWindowed() && (FVisible || FParent->Showing())) FParent->InvalidateRect(BoundsRect());
}

void TControl::Invalidate()
{
    InvalidateControl();
}

void TControl::Update()
{
    // A non-windowed control is painted by its parent, so updating means updating the parent.
    if (FParent) FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

QImage TControl::PaintToImage()
{
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        w->HandleNeeded();
        // A windowed control gets its handle first. A control with zero width or height gives a
        // null image.
        if (FWidth <= 0 || FHeight <= 0) return {};
        // Painted afresh, whatever is valid already, as the platform's PaintTo does.
        w->FPaintWhole = true;
        const QImage image = w->Handle()->grab().toImage();
        w->FPaintWhole = false;
        return image;
    }
    // A non-windowed control is drawn into an image of at least 1×1 pixels, filled first with the
    // parent's colour, or with white when it has no parent, since it draws only on top of what
    // lies under it.
    QImage image(std::max(1, FWidth), std::max(1, FHeight), QImage::Format_ARGB32_Premultiplied);
    image.fill(FParent ? ToQColor(FParent->Color()) : QColor(Qt::white));
    QPainter p(&image);
    PaintTo(p, 0, 0);
    return image;
}

void TControl::PaintTo(QPainter& painter, int X, int Y)
{
    // save and restore keep the caller's painter unchanged. A non-windowed control is shifted to
    // X,Y, clipped to its own size, and gets the painter's address in WParam of WM_PAINT.
    painter.save();
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        w->HandleNeeded();
        w->FPaintWhole = true;
        w->Handle()->render(&painter, QPoint(X, Y));
        w->FPaintWhole = false;
    } else {
        painter.translate(X, Y);
        painter.setClipRect(0, 0, FWidth, FHeight, Qt::IntersectClip);
        Perform(WM_PAINT, WPARAM(&painter), 0);
    }
    painter.restore();
}

void TControl::BringToFront()
{
    if (!FParent) return;
    // Moves the control to the end of the parent's child list, which is where bringing it to the
    // front puts it. A windowed control with a handle also raises its widget.
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) w->Handle()->raise();
    InvalidateControl();
}

void TControl::SendToBack()
{
    if (!FParent) return;
    // Moves the control to the start of the parent's child list. A windowed control with a handle
    // also lowers its widget.
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) w->Handle()->lower();
    InvalidateControl();
}

// ---- Messages of TControl ----
void TControl::WndProc(TMessage& Message)
{
    Dispatch(Message);
}

namespace {
// Keys and the mouse, as the window system and posted keys bring them.
bool IsInputMessage(UINT Msg)
{
    // Key and mouse messages, together with the same key messages offset by CN_BASE.
    return (Msg >= WM_KEYDOWN && Msg <= WM_SYSCHAR + 3) || (Msg >= WM_MOUSEMOVE && Msg <= WM_MOUSEHWHEEL) ||
           (Msg >= CN_BASE + WM_KEYDOWN && Msg <= CN_BASE + WM_SYSCHAR + 3);
}
} // namespace

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // A window held by work that turns the loop takes no input until it ends, from the user or the program.
    if (IsInputMessage(Msg) && ControlHeld(this)) return 0;
    // Input for a held control is dropped here with a result of 0. Every other message goes to the
    // replacement procedure if one is set, otherwise to WndProc, and the handler's Result is
    // returned.
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    auto& procs = ReplacedWindowProcs();
    if (const auto it = procs.find(this); it != procs.end()) {
        // A copy: the procedure may give the control back its own while it runs.
        const TWndMethod proc = it->second;
        proc(m);
    } else {
        WndProc(m);
    }
    return m.Result;
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::Dispatch(TMessage& Message)
{
    // Mouse, paint and dialog messages are wrapped in typed views of the same TMessage, so a
    // Result set through the view reaches the caller. Any message not listed goes to
    // DefaultHandler, which does nothing at this level.
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: { TWMMouse m(Message); WMLButtonDown(m); break; }
    case WM_LBUTTONUP: { TWMMouse m(Message); WMLButtonUp(m); break; }
    case WM_LBUTTONDBLCLK: { TWMMouse m(Message); WMLButtonDblClk(m); break; }
    case WM_RBUTTONDOWN: { TWMMouse m(Message); WMRButtonDown(m); break; }
    case WM_RBUTTONUP: { TWMMouse m(Message); WMRButtonUp(m); break; }
    case WM_RBUTTONDBLCLK: { TWMMouse m(Message); WMRButtonDblClk(m); break; }
    case WM_MBUTTONDOWN: { TWMMouse m(Message); WMMButtonDown(m); break; }
    case WM_MBUTTONUP: { TWMMouse m(Message); WMMButtonUp(m); break; }
    case WM_MBUTTONDBLCLK: { TWMMouse m(Message); WMMButtonDblClk(m); break; }
    case WM_MOUSEMOVE: { TWMMouse m(Message); WMMouseMove(m); break; }
    case WM_MOUSEWHEEL: { TWMMouseWheel m(Message); WMMouseWheel(m); break; }
    case WM_CANCELMODE: { TWMCancelMode m(Message); WMCancelMode(m); break; }
    case WM_PAINT: { TWMPaint m(Message); WMPaint(m); break; }
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_CURSORCHANGED: CMCursorChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DIALOGKEY: { TCMDialogKey m(Message); CMDialogKey(m); break; }
    case CM_DIALOGCHAR: { TCMDialogChar m(Message); CMDialogChar(m); break; }
    default: DefaultHandler(Message); break;
    }
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift)
{
    // csNoStdEvents turns off the public mouse steps. Extra shift flags, such as ssDouble, are
    // added to those taken from the message's key state.
    if (FControlStyle.Contains(csNoStdEvents)) return;
    MouseDown(Button, KeysToShiftState(Message.Keys) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button)
{
    if (FControlStyle.Contains(csNoStdEvents)) return;
    MouseUp(Button, KeysToShiftState(Message.Keys), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    // Capture keeps the button-up coming to this control even outside its bounds. csClicked marks
    // a click in progress, which WMLButtonUp finishes.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
    FControlState.Include(csLButtonDown);
    DoMouseDown(Message, TMouseButton::mbLeft, {});
}

void TControl::WMLButtonUp(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    FControlState.Exclude(csLButtonDown);
    if (FControlState.Contains(csClicked)) {
        FControlState.Exclude(csClicked);
        // Click fires only if the release is inside the control: pressing, then releasing at
        // (-3,5), gives no Click.
        if (ClientRect().Contains(Message.Pos())) Click();
    }
    DoMouseUp(Message, TMouseButton::mbLeft);
}

void TControl::WMLButtonDblClk(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // No csClicked is set here, so the release after a double click does not also raise Click.
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, TMouseButton::mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseDown(Message, TMouseButton::mbRight, {});
}

void TControl::WMRButtonUp(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseUp(Message, TMouseButton::mbRight);
}

void TControl::WMRButtonDblClk(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseDown(Message, TMouseButton::mbRight, {ssDouble});
}

void TControl::WMMButtonDown(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseDown(Message, TMouseButton::mbMiddle, {});
}

void TControl::WMMButtonUp(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseUp(Message, TMouseButton::mbMiddle);
}

void TControl::WMMButtonDblClk(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    DoMouseDown(Message, TMouseButton::mbMiddle, {ssDouble});
}

void TControl::WMMouseMove(TWMMouse& Message)
{
    DefaultHandler(Message.Message);
    if (!FControlStyle.Contains(csNoStdEvents)) MouseMove(KeysToShiftState(Message.Keys), Message.XPos(), Message.YPos());
}

void TControl::WMMouseWheel(TWMMouseWheel& Message)
{
    TShiftState shift = KeysToShiftState(Message.Keys());
    // A wheel handler that reports it handled the message gets Result 1, and the default handling
    // is skipped.
    if (DoMouseWheel(shift, Message.WheelDelta(), {Message.XPos(), Message.YPos()})) {
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message.Message);
}

void TControl::WMCancelMode(TWMCancelMode& Message)
{
    DefaultHandler(Message.Message);
    // Capture and any click in progress are dropped, so a later button-up gives no Click.
    if (MouseCapture()) ReleaseCapture();
    FControlState.Exclude(csClicked);
    FControlState.Exclude(csLButtonDown);
}

void TControl::WMPaint(TWMPaint& Message)
{
    DefaultHandler(Message.Message);
}

void TControl::CMMouseEnter(TMessage& Message)
{
    DefaultHandler(Message);
    MouseEnter();
}

void TControl::CMMouseLeave(TMessage& Message)
{
    DefaultHandler(Message);
    MouseLeave();
}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&)
{
    InvalidateControl();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage&)
{
    // Only a control that follows its parent's font copies it.
    if (FParentFont && FParent) ApplyParentFont(FParent->Font());
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (FParentColor && FParent) ApplyParentColor(FParent->Color());
}

void TControl::CMParentShowHintChanged(TMessage&)
{
    // The parent's value is copied and passed on to this control's own children only when it
    // changes, which stops the change from spreading further than needed.
    if (!FParentShowHint || !FParent) return;
    const bool value = FParent->ShowHint();
    if (value == FShowHint) return;
    FShowHint = value;
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::CMCursorChanged(TMessage&) {}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMHintShow(TMessage& Message)
{
    DefaultHandler(Message);
}

void TControl::CMHitTest(TMessage& Message)
{
    // The whole control counts as client area for hit testing.
    Message.Result = HTCLIENT;
}

void TControl::CMDialogKey(TCMDialogKey& Message)
{
    DefaultHandler(Message.Message);
}

void TControl::CMDialogChar(TCMDialogChar& Message)
{
    DefaultHandler(Message.Message);
}

// ---- Steps of TControl ----
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter()
{
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave()
{
    if (OnMouseLeave) OnMouseLeave(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // False when there is no handler or the handler leaves handled unset.
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::AddResizeWatch(const void* Owner, TResizeWatch Watch)
{
    // Each owner has at most one watch; adding again replaces the earlier one.
    RemoveResizeWatch(Owner);
    FResizeWatches.emplace_back(Owner, std::move(Watch));
}

void TControl::RemoveResizeWatch(const void* Owner)
{
    std::erase_if(FResizeWatches, [Owner](const auto& w) { return w.first == Owner; });
}

void TControl::SizeChanged()
{
    // A watcher may remove itself or another one while the list is walked.
    const auto watches = FResizeWatches;
    // Watches run newest first. Each one is checked against the live list first, so a watch
    // removed by an earlier one during this walk is skipped. OnResize comes last.
    for (auto it = watches.rbegin(); it != watches.rend(); ++it) {
        const bool stillThere = std::any_of(FResizeWatches.begin(), FResizeWatches.end(),
                                            [&](const auto& w) { return w.first == it->first; });
        if (stillThere) it->second(this);
    }
    Resize();
}

void TControl::Resize()
{
    if (OnResize) OnResize(this);
}

void TControl::Click()
{
    // A control linked to an action runs it unless it has a click handler of its own.
    if (OnClick) OnClick(this);
    else if (FAction) FAction->Execute();
}

// ---- Linked action and pop-up menu ----
void TControl::SetAction(TBasicAction* value)
{
    // The old action forgets this control before the new one registers it. With CheckDefaults set,
    // only properties the control still has at their defaults are taken from the action.
    if (value == FAction) return;
    if (FAction) FAction->UnRegisterClient(this);
    FAction = value;
    if (!FAction) return;
    FAction->RegisterClient(this);
    ActionChange(FAction, true);
}

void TControl::SetPopupMenu(TPopupMenu* value)
{
    if (value == FPopupMenu) return;
    // FreeNotification makes Notification clear FPopupMenu when the menu is freed, so the control
    // never keeps a freed menu.
    if (FPopupMenu) RemoveFreeNotification(FPopupMenu);
    FPopupMenu = value;
    if (FPopupMenu) FreeNotification(FPopupMenu);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    // Only a TCustomAction supplies properties. With CheckDefaults, a property is copied only
    // while it still has its default: an empty caption or hint, or enabled or visible. A control
    // already disabled stays disabled even if the action is enabled.
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    if (!CheckDefaults || Caption().isEmpty()) SetCaption(action->Caption());
    if (!CheckDefaults || Enabled()) SetEnabled(action->Enabled());
    if (!CheckDefaults || FHint.isEmpty()) SetHint(action->Hint());
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // The action or menu being freed is forgotten here without unregistering, since it is going
    // away.
    if (component == FAction) FAction = nullptr;
    if (component == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

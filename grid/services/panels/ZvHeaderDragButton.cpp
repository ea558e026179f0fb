// The header drag picture and the form that carries dragged cells.

#include "grid/services/panels/ZvHeaderDragButton.h"
#include "grid/services/panels/ZvNoActiveForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "platform/DrawText.h"
#include "platform/Messages.h"

#include <QWidget>

// ---- THeaderDragButton -------------------------------------------------------------------------------------------
THeaderDragButton::THeaderDragButton(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    SetEnabled(false);
}

QWidget* THeaderDragButton::CreateWidget(QWidget*)
{
    // A pop-up of its own, never a window the window manager frames or
    // activates: the drag goes on in the grid, and the pointer over the
    // picture still belongs to the grid below it.
    auto* w = new QWidget(nullptr);
    MakeDragPictureWindow(w);
    return w;
}

void THeaderDragButton::CMVisibleChanged(TMessage& Message)
{
    TCustomControl::CMVisibleChanged(Message);
    // A window of its own is shown and hidden here: no parent does it.
    if (Visible()) HandleNeeded();
    if (HandleAllocated()) Handle()->setVisible(Visible());
}

TZvStringGrid* THeaderDragButton::Grid() const { return dynamic_cast<TZvStringGrid*>(Owner()); }

void THeaderDragButton::SetFlat(bool Value)
{
    if (StoreChanged(FFlat, Value)) Invalidate();
}

void THeaderDragButton::Paint()
{
    TCanvas& c = *Canvas();
    const TRect client = ClientRect();
    TZvStringGrid* grid = Grid();
    if (grid) {
        c.Font()->Assign(grid->Font());
        grid->PaintCellExt(&c, 0, 0, client, TGridDrawState{gdFixed});
    }
    c.Brush()->SetStyle(TBrushStyle::bsClear);
    const String caption = Caption();
    if (caption.contains(QStringLiteral("</")) && grid) {
        grid->DrawMarkupText(c, caption, client, false, false);
    } else {
        TRect r = client;
        DrawText(c, caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);
    }
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
}

namespace {
constexpr LRESULT MouseNoActivate = 3;   // the answer that keeps a click from activating the window
}

void MakeDragPictureWindow(QWidget* Window)
{
    // A tool tip's window type is the one the window manager leaves alone: an ordinary frameless window is still
    // placed, listed and activated by it like any other.
    Window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    Window->setAttribute(Qt::WA_ShowWithoutActivating);
    Window->setAttribute(Qt::WA_TransparentForMouseEvents);
    Window->setFocusPolicy(Qt::NoFocus);
}

TForm* TZvStringGrid::TPrivate::NewDragPictureForm() { return new TNoActiveForm(q); }

// ---- TNoActiveForm ------------------------------------------------------------------------------------------------
TNoActiveForm::TNoActiveForm(TComponent* AOwner) : TForm(AOwner)
{
    SetBorderStyle(TFormBorderStyle::bsNone);
    HandleNeeded();
}

void TNoActiveForm::CreateWnd()
{
    TForm::CreateWnd();
    // After the form's own window flags, which would make it a window like any other.
    MakeDragPictureWindow(Handle());
}

void TNoActiveForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE: Message.Result = MouseNoActivate; return;
    case WM_ACTIVATE:
        TForm::WndProc(Message);
        Message.Result = 1;
        return;
    default: TForm::WndProc(Message);
    }
}

#include "grid/editors/ZvGridCheckBox.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <QWidget>

TGridCheckBox::TGridCheckBox(TComponent* AOwner) : TCheckBox(AOwner), FGrid(TZvCellEditor::OwningGrid(AOwner)) {}

// The widget keeps no state of its own beyond what the control holds, so
// making sure it exists is all a fresh opening needs.
void TGridCheckBox::ReCreate() { HandleNeeded(); }

void TGridCheckBox::EndEdit(TZvEditEnd How, WORD Key, TShiftState Shift, bool TakeFocus)
{
    if (FEnding) return;
    FEnding = true;
    const TScopeExit done([this] { FEnding = false; });
    FGrid->EditSession().FinishEdit(How, Key, Shift);
    // The grid acting on a key has the focus back already; a hide alone would leave it to the window system.
    if (TakeFocus && !Key && FGrid->CanFocus()) FGrid->SetFocus();
}

void TGridCheckBox::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_SPACE) {
        Toggle();
        // The toggle is done; the widget must not click itself again on release.
        Key = 0;
        return;
    }
    TCheckBox::KeyDown(Key, Shift);
}

bool TGridCheckBox::RuleTakesKey(WORD Key, TShiftState) const
{
    switch (Key) {
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_ESCAPE: return true;
    default: return false;
    }
}

void TGridCheckBox::KeyPress(QChar& Key)
{
    TCheckBox::KeyPress(Key);
    // Space toggled on key-down already.
    if (Key == QChar(' ')) Key = QChar();
}

void TGridCheckBox::WMLButtonDown(TWMMouse& Message)
{
    // One toggle per press: the widget is not given the press, so it does
    // not click itself again on release.
    Toggle();
    if (CanFocus() && !Focused()) SetFocus();
    MouseDown(TMouseButton::mbLeft, KeysToShiftState(Message.Keys), Message.XPos(), Message.YPos());
}

// A check box lets its parent show through; laid over its cell it would
// draw its caption over the cell's own text. It fills itself with the
// cell's colour, as the platform's box paints its face.
void TGridCheckBox::ApplyWidgetPalette()
{
    TCheckBox::ApplyWidgetPalette();
    if (!HandleAllocated()) return;
    QWidget* widget = Handle();
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(Color()));
    widget->setPalette(palette);
    // A button fills with its button colour; this one with the cell's.
    widget->setBackgroundRole(QPalette::Window);
    widget->setAutoFillBackground(true);
}

void TGridCheckBox::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = WantedKeys(); }

void TGridCheckBox::DoExit()
{
    if (Visible()) EndEdit(TZvEditEnd::Store, 0, {}, false);
    TCheckBox::DoExit();
}

void TGridCheckBox::WMKillFocus(TWMKillFocus& Message)
{
    TCheckBox::WMKillFocus(Message);
    FGrid->EditSession().SpecialEditorFocusLost(this);
}

// ---- The cell editor ------------------------------------------------------------------------------
void TGridCheckBox::BeginCellEdit(TZvStringGrid*, const TZvCellEditStart& Start)
{
    PlaceOverCell(this, Start.Cell);
    SetColor(Start.Color);
    SetCaption(Start.Text);
    SetEnabled(true);
    SetChecked(false);
    SetVisible(true);
    if (CanFocus()) SetFocus();
}

void TGridCheckBox::EndCellEdit() { DisableAndHide(this); }

void RegisterCheckBoxCellEditor(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("CheckBox"), {TEditorType::edCheckBox}, [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* box = new TGridCheckBox(Grid);
                           box->SetParent(Grid);
                           box->SetVisible(false);
                           return box;
                       }});
}

TGridCheckBox* TZvGridProperties::CheckBoxEditor() const
{
    return dynamic_cast<TGridCheckBox*>(const_cast<TZvStringGrid&>(Grid()).CellEditor(TEditorType::edCheckBox));
}

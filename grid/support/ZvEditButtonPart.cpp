// The button part of the edits with a button, and its hot speed button.

#include "grid/support/ZvEditButtonPart.h"

void TZvHotSpeedButton::MouseEnter()
{
    TSpeedButton::MouseEnter();
    // Flags the button hot and repaints, so its hot face shows as soon as the mouse enters.
    FHot = true;
    Invalidate();
}

void TZvHotSpeedButton::MouseLeave()
{
    TSpeedButton::MouseLeave();
    // Clears the flag and repaints, so the face returns to normal on leaving.
    FHot = false;
    Invalidate();
}

void TZvEditButtonPart::HoldButton(TZvHotSpeedButton* Button)
{
    FSpeedButton = Button;
    // Parenting it to the part makes the button show inside it. The stored pointer backs the glyph
    // and caption pass-throughs.
    Button->SetParent(this);
}

void TZvEditButtonPart::SetFocusControl(TWinControl* value)
{
    if (value == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (FFocusControl && FFocusControl != Owner()) FFocusControl->FreeNotification(this);
}

void TZvEditButtonPart::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    // Forgets the focus control once it is freed, so FocusControl does not return a freed control.
    if (Operation == TOperation::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

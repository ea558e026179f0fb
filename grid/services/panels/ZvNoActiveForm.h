#pragma once
// The borderless form that carries the picture of dragged cells: it never
// takes the focus or activation from the window the drag started in, so a
// click through it reaches what lies below.

#include "platform/Forms.h"

class QWidget;

// Makes a window a drag's picture: a pop-up of its own that the window
// manager neither frames nor activates, above every window, that takes no
// focus and lets the pointer through to the window the drag goes on in.
void MakeDragPictureWindow(QWidget* Window);

class TNoActiveForm : public TForm {
public:
    explicit TNoActiveForm(TComponent* AOwner);

protected:
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
};

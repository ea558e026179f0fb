#pragma once
// The button part at an edit's right edge, one for the grid's edit-button
// editors and the drop-down edits: a small window holding a speed button.
// The part gives the button's glyph and caption as its own, keeps the control
// that takes the focus after a click, and the custom colours the button paints
// itself in (clNone: none, the button then draws its themed or classic face).
// Each kind makes its own button, sizes it and says which release is a click.

#include "platform/Controls.h"
#include "platform/StdCtrls.h"

// A speed button that knows whether the mouse is over it, for its hot face.
class TZvHotSpeedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    bool Hot() const { return FHot; }

protected:
    void MouseEnter() override;
    void MouseLeave() override;

private:
    bool FHot = false;
};

class TZvEditButtonPart : public TWinControl {
public:
    TBitmap* Glyph() const { return FSpeedButton->Glyph(); }
    void SetGlyph(TBitmap* value) { FSpeedButton->SetGlyph(value); }
    String ButtonCaption() const { return FSpeedButton->Caption(); }
    void SetButtonCaption(const String& value) { FSpeedButton->SetCaption(value); }
    int NumGlyphs() const { return FSpeedButton->NumGlyphs(); }
    void SetNumGlyphs(int value) { FSpeedButton->SetNumGlyphs(value); }
    TWinControl* FocusControl() const { return FFocusControl; }
    // Watched, so that a control freed first is forgotten; the part's owner
    // needs no watching, the part goes with it.
    void SetFocusControl(TWinControl* value);

    // The setters only store: whoever gives the colours repaints.
    TColor ButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor value) { FButtonColor = value; }
    TColor ButtonColorHot() const { return FButtonColorHot; }
    void SetButtonColorHot(TColor value) { FButtonColorHot = value; }
    TColor ButtonColorDown() const { return FButtonColorDown; }
    void SetButtonColorDown(TColor value) { FButtonColorDown = value; }
    TColor ButtonTextColor() const { return FButtonTextColor; }
    void SetButtonTextColor(TColor value) { FButtonTextColor = value; }
    TColor ButtonTextColorHot() const { return FButtonTextColorHot; }
    void SetButtonTextColorHot(TColor value) { FButtonTextColorHot = value; }
    TColor ButtonTextColorDown() const { return FButtonTextColorDown; }
    void SetButtonTextColorDown(TColor value) { FButtonTextColorDown = value; }
    // Kept with the tones beside the others; no button paints its border in it.
    TColor ButtonBorderColor() const { return FButtonBorderColor; }
    void SetButtonBorderColor(TColor value) { FButtonBorderColor = value; }

    // Fired with this part as sender on the release that the kind counts as a click.
    TNotifyEvent OnClick;

protected:
    explicit TZvEditButtonPart(TComponent* AOwner) : TWinControl(AOwner) {}
    // The kind's button, made with this part as owner, becomes the part's child.
    void HoldButton(TZvHotSpeedButton* Button);
    TZvHotSpeedButton* SpeedButton() const { return FSpeedButton; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TZvHotSpeedButton* FSpeedButton = nullptr;
    TWinControl* FFocusControl = nullptr;
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonColorDown = clNone;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonTextColorDown = clNone;
    TColor FButtonBorderColor = clNone;
};

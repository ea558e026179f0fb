// The buttons: check box, radio button, push button and speed button, and the beep.

#include "platform/StdCtrls.h"
#include "platform/StdCtrlsPrivate.h"

#include "platform/DrawText.h"
#include "platform/Forms.h"
#include "platform/FrameControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <atomic>
#include <algorithm>

using namespace StdCtrlsPrivate;

// ---- Check box ----------------------------------------------------------------------------

namespace {

// The caption stands on the side the alignment names, the box on the other;
// a mirrored control swaps the two sides.
void ShowBoxSide(QCheckBox* box, TAlignment alignment, bool mirrored)
{
    if (!box) return;
    // The box goes to the right exactly when the caption is left-justified on an unmirrored
    // control, or is not left-justified on a mirrored one. For example, taLeftJustify with
    // mirrored false gives true, so the layout runs right to left, with the caption on the left
    // and the box on the right.
    const bool boxAtRight = (alignment == TAlignment::taLeftJustify) != mirrored;
    box->setLayoutDirection(boxAtRight ? Qt::RightToLeft : Qt::LeftToRight);
}

} // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner), FLink(std::make_unique<QObject>())
{
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

// Destroying the link object drops every Qt connection made with it as context, so no click lambda
// capturing this can run while the control is being torn down.
TCheckBox::~TCheckBox() { FLink.reset(); }

QWidget* TCheckBox::CreateWidget(QWidget* parentWidget)
{
    auto* box = new QCheckBox(parentWidget);
    FBox = box;
    // A click does not read Qt's new check state. It runs Toggle, so FState decides the next
    // state, including the grayed step.
    QObject::connect(box, &QCheckBox::clicked, FLink.get(), [this] { RunGuarded(this, [&] { Toggle(); }); });
    return box;
}

void TCheckBox::CreateWnd()
{
    TWinControl::CreateWnd();
    if (!FBox) return;
    // Text, box side and state are pushed only after the base has built the widget; FBox is null
    // until CreateWidget has run.
    FBox->setText(TWinControl::GetText());
    ShowBoxSide(FBox, FAlignment, UseRightToLeftAlignment());
    ShowState();
}

void TCheckBox::ShowState()
{
    if (!FBox) return;
    // Signals from the box are held while code pushes the state into it, so pushing it never looks
    // like user input.
    const QSignalBlocker block(FBox.data());
    // Tristate is switched on when grayed is allowed or already the state, so a grayed state set
    // from code still shows while AllowGrayed is false.
    FBox->setTristate(FAllowGrayed || FState == TCheckBoxState::cbGrayed);
    FBox->setCheckState(FState == TCheckBoxState::cbChecked  ? Qt::Checked
                        : FState == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
}

void TCheckBox::SetState(TCheckBoxState value)
{
    // The platform's box clicks itself whenever its state changes, also when code changes it.
    if (value == FState) {
        // An unchanged value still re-shows, because Qt has already flipped its own check on a
        // click; no Click fires for it.
        ShowState();
        return;
    }
    FState = value;
    ShowState();
    // Click runs only after FState and the widget both hold the new state.
    Click();
}

void TCheckBox::Toggle()
{
    // The cycle is unchecked, then checked, then grayed only when AllowGrayed is set, then
    // unchecked.
    switch (FState) {
    case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked:
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
    }
}

void TCheckBox::SetAllowGrayed(bool value)
{
    FAllowGrayed = value;
    ShowState();
}

void TCheckBox::SetAlignment(TAlignment value)
{
    FAlignment = value;
    ShowBoxSide(FBox, value, UseRightToLeftAlignment());
}

void TCheckBox::SetTextValue(const String& value)
{
    TWinControl::SetTextValue(value);
    if (FBox) FBox->setText(value);
}

void TCheckBox::CMDialogChar(TCMDialogChar& Message)
{
    // A matching accelerator focuses and toggles the box, and Result 1 marks the key as handled;
    // any other key goes on to the base.
    if (IsAccel(QChar(char16_t(Message.CharCode)), Caption()) && CanFocus()) {
        SetFocus();
        Toggle();
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogChar(Message);
}

void TCheckBox::ApplyWidgetFont()
{
    TWinControl::ApplyWidgetFont();
    // Colours are reapplied after the base font or palette change, with the caption role.
    ApplyColors(this, ColorRole::Caption);
}

void TCheckBox::ApplyWidgetPalette()
{
    TWinControl::ApplyWidgetPalette();
    ApplyColors(this, ColorRole::Caption);
}

// ---- Radio button ---------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner), FLink(std::make_unique<QObject>())
{
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 113, 17);
}

TRadioButton::~TRadioButton() { FLink.reset(); }

QWidget* TRadioButton::CreateWidget(QWidget* parentWidget)
{
    auto* radio = new QRadioButton(parentWidget);
    FRadio = radio;
    // The siblings are kept exclusive here, not by Qt.
    radio->setAutoExclusive(false);
    QObject::connect(radio, &QRadioButton::clicked, FLink.get(), [this] {
        RunGuarded(this, [&] {
            // A click on a checked radio would uncheck Qt's widget, since auto-exclusion is off.
            // SetChecked then returns early on the equal value, so ShowChecked puts the check
            // back.
            SetChecked(true);
            ShowChecked();
        });
    });
    return radio;
}

void TRadioButton::CreateWnd()
{
    TWinControl::CreateWnd();
    if (!FRadio) return;
    FRadio->setText(TWinControl::GetText());
    ShowChecked();
}

void TRadioButton::ShowChecked()
{
    if (!FRadio) return;
    const QSignalBlocker block(FRadio.data());
    FRadio->setChecked(FChecked);
}

void TRadioButton::SetChecked(bool value)
{
    if (value == FChecked) return;
    FChecked = value;
    // Only the checked radio is a tab stop, so Tab reaches one radio of the group.
    SetTabStop(value);
    ShowChecked();
    // Unchecking ends here: the sibling loop and Click run only when a radio turns on.
    if (!value) return;
    if (TWinControl* parent = Parent()) {
        // Only TRadioButton controls of the same parent are turned off. Each of them returns at
        // the !value test, so the loop never recurses further.
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    }
    Click();
}

void TRadioButton::SetTextValue(const String& value)
{
    TWinControl::SetTextValue(value);
    if (FRadio) FRadio->setText(value);
}

void TRadioButton::CMDialogChar(TCMDialogChar& Message)
{
    if (IsAccel(QChar(char16_t(Message.CharCode)), Caption()) && CanFocus()) {
        SetFocus();
        SetChecked(true);
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogChar(Message);
}

void TRadioButton::ApplyWidgetFont()
{
    TWinControl::ApplyWidgetFont();
    ApplyColors(this, ColorRole::Caption);
}

void TRadioButton::ApplyWidgetPalette()
{
    TWinControl::ApplyWidgetPalette();
    ApplyColors(this, ColorRole::Caption);
}

// ---- Button ---------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner), FLink(std::make_unique<QObject>())
{
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

TButton::~TButton() { FLink.reset(); }

QWidget* TButton::CreateWidget(QWidget* parentWidget)
{
    auto* button = new QPushButton(parentWidget);
    FButton = button;
    // Enter and Escape are ours to handle (CM_DIALOGKEY), not Qt's.
    button->setAutoDefault(false);
    // Qt's click goes straight to Click, which also sets the form's modal result.
    QObject::connect(button, &QPushButton::clicked, FLink.get(), [this] { RunGuarded(this, [&] { Click(); }); });
    return button;
}

void TButton::CreateWnd()
{
    TWinControl::CreateWnd();
    if (!FButton) return;
    FButton->setText(TWinControl::GetText());
    // The default look is reapplied to a newly made widget from the stored FDefault.
    FButton->setDefault(FDefault);
}

void TButton::SetDefault(bool value)
{
    FDefault = value;
    if (FButton) FButton->setDefault(value);
}

void TButton::SetTextValue(const String& value)
{
    TWinControl::SetTextValue(value);
    if (FButton) FButton->setText(value);
}

void TButton::Click()
{
    // The parent form gets this button's FModalResult before the base click runs; without a parent
    // form, only the base click runs.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TWinControl::Click();
}

void TButton::CMDialogKey(TCMDialogKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    // Enter belongs to the focused button, else to the default button unless
    // another button has the focus.
    bool active = Focused();
    // A default button that lacks focus takes Enter only when the focused control is not a
    // TButton. With an edit focused, the default button clicks; with another button focused, that
    // button takes Enter.
    if (!active && FDefault) active = dynamic_cast<TButton*>(FindFocusedControl()) == nullptr;
    // Escape reaches the cancel button wherever the focus is. Any held Shift, Ctrl or Alt keeps
    // either key from clicking, as does a button that cannot take focus.
    if (((key == VK_RETURN && active) || (key == VK_ESCAPE && FCancel)) &&
        KeyDataToShiftState(Message.KeyData).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(Message);
}

void TButton::CMDialogChar(TCMDialogChar& Message)
{
    if (IsAccel(QChar(char16_t(Message.CharCode)), Caption()) && CanFocus()) {
        // Unlike the check box, the accelerator clicks the button without moving the focus.
        Click();
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogChar(Message);
}

void TButton::ApplyWidgetFont()
{
    TWinControl::ApplyWidgetFont();
    ApplyColors(this, ColorRole::Button);
}

void TButton::ApplyWidgetPalette()
{
    TWinControl::ApplyWidgetPalette();
    ApplyColors(this, ColorRole::Button);
}

// ---- Speed button ----------------------------------------------------------------------

namespace {
// The count is atomic so that beeps from any thread are counted exactly.
std::atomic<int> Beeps{0};
}

void MessageBeep()
{
    // The count rises before the sound, so BeepCount covers every call even where no sound plays.
    ++Beeps;
    QApplication::beep();
}

int BeepCount() { return Beeps.load(); }

TSpeedButton::TSpeedButton(TComponent* AOwner) : TCustomControl(AOwner), FGlyph(std::make_unique<TBitmap>())
{
    FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 23, 22);
    // A speed button has no widget of its own and is painted by Paint; it is never a tab stop.
    SetTabStop(false);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetFlat(bool value)
{
    if (value == FFlat) return;
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* value)
{
    // A non-null bitmap is assigned into the owned one and the pointer is not kept. Null installs
    // an empty bitmap, so FGlyph is never null.
    if (value) FGlyph->Assign(value);
    else FGlyph = std::make_unique<TBitmap>();
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // The value is kept within 1 to 4, so 0 becomes 1 and 7 becomes 4, and the width division in
    // PaintFace never divides by zero.
    FNumGlyphs = std::clamp(value, 1, 4);
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !Enabled()) return;
    // Only a left press on an enabled button starts tracking, and MouseMove and MouseUp act only
    // while it lasts.
    FDragging = true;
    FState = TSpeedButtonState::bsDown;
    Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    // While tracking, the button looks pressed only with the pointer over it, and it repaints only
    // when that changes.
    const TSpeedButtonState now = ClientRect().Contains(TPoint{X, Y}) ? TSpeedButtonState::bsDown : TSpeedButtonState::bsUp;
    if (now == FState) return;
    FState = now;
    Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !FDragging) return;
    FDragging = false;
    const bool over = ClientRect().Contains(TPoint{X, Y});
    // The face goes up and repaints before Click, and a release outside the client area clicks
    // nothing.
    FState = TSpeedButtonState::bsUp;
    Invalidate();
    if (over) Click();
}

void TSpeedButton::MouseEnter()
{
    TCustomControl::MouseEnter();
    FMouseInControl = true;
    // Only a flat button draws a hover edge, so only a flat one repaints on entering or leaving.
    if (FFlat) Invalidate();
}

void TSpeedButton::MouseLeave()
{
    TCustomControl::MouseLeave();
    FMouseInControl = false;
    if (FFlat) Invalidate();
}

void TSpeedButton::Paint()
{
    TCanvas& c = *Canvas();
    PaintFace(c, ClientRect());
}

void TSpeedButton::PaintFace(TCanvas& c, TRect r)
{
    // The exclusive state is painted the same as a held-down press.
    const bool down = FState == TSpeedButtonState::bsDown || FState == TSpeedButtonState::bsExclusive;
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(r);
    if (!FFlat) {
        DrawFrameControl(c, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (down ? DFCS_PUSHED : 0));
    } else if (down || FMouseInControl) {
        DrawEdge(c, r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    }
    // When down, the glyph and caption move one pixel right and down.
    const int shift = down ? 1 : 0;
    if (!FGlyph->Empty()) {
        // The glyph strip holds FNumGlyphs images side by side, and only the first is drawn. For
        // example, a 64-pixel strip with 4 glyphs gives gw 16, copied from x 0 to 16.
        const int gw = FGlyph->Width() / FNumGlyphs;
        const int gh = FGlyph->Height();
        TBitmap one;
        one.SetSize(gw, gh);
        one.Canvas()->CopyRect(TRect{0, 0, gw, gh}, *FGlyph->Canvas(), TRect{0, 0, gw, gh});
        one.SetTransparent(true);
        // The glyph is centred in r: with a width of 23 and gw 16, it lands at Left + 3, or Left +
        // 4 when down.
        c.Draw(r.Left + (r.Width() - gw) / 2 + shift, r.Top + (r.Height() - gh) / 2 + shift, &one);
    }
    if (!Caption().isEmpty()) {
        c.SetFont(Font());
        c.Brush()->SetStyle(TBrushStyle::bsClear);
        // The caption is centred in the same rect as the glyph and shifted with it.
        TRect t{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift};
        DrawText(c, Caption(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// The drop-down edit: construction, settings, the open and close sequences,
// placement and the reopen guard, Assign.
#include "dropdowns/base/ZvCustomDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "platform/DropDownPlace.h"
#include "platform/ImgList.h"
#include "platform/Seams.h"
#include "platform/Themes.h"

namespace {
// A click on the arrow within this time of the pop-up losing the activation does not reopen it.
constexpr std::uint32_t ReopenGuardMs = 250;
// Set as the pop-up's minimum size on every open; the user cannot drag it smaller than 80 by 50.
constexpr int PopupMinWidth = 80;
constexpr int PopupMinHeight = 50;
} // namespace

TZvCustomDropDown::TZvCustomDropDown(TComponent* AOwner)
    : TEdit(AOwner),
      FDropDownHeader(std::make_unique<THeaderAppearance>(this)),
      FDropDownFooter(std::make_unique<TFooterAppearance>(this)),
      FButtonAppearance(std::make_unique<TZvButtonAppearance>()),
      FThemed(IsComCtl6()),
      FLabelFont(std::make_unique<TFont>())
{
    // Default size 200 by 21, kept at the current position.
    SetBounds(Left(), Top(), 200, 21);
    // Inside a constructor these virtual calls run the base's own versions, since the member's
    // part is not yet built.
    CreateDropDownForm();
    CreateDropDownButton();
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetText(String());
    // Header and footer edits rebuild the pop-up only while it is dropped down; when it is closed,
    // the next open rebuilds it anyway.
    FDropDownHeader->OnChange = [this](TObject*) { HeaderChanged(); };
    FDropDownHeader->OnButtonsChanged = [this](TObject*) { HeaderChanged(); };
    FDropDownFooter->OnChange = [this](TObject*) { FooterChanged(); };
    FDropDownFooter->OnButtonsChanged = [this](TObject*) { FooterChanged(); };
    SetSelectionColorStyle(TSelectionColorStyle::scOffice2007);
    SetComponentStyle(TZvStyle::tsOffice2007Luna);
    FLabelFont->OnChange = [this](TObject*) { LabelFontChanged(); };
}

// The handlers capture this, so they are cleared first. Otherwise a change raised while the owned
// header, footer or font is torn down would call into an edit already being destroyed.
TZvCustomDropDown::~TZvCustomDropDown()
{
    FDropDownHeader->OnChange = nullptr;
    FDropDownHeader->OnButtonsChanged = nullptr;
    FDropDownFooter->OnChange = nullptr;
    FDropDownFooter->OnButtonsChanged = nullptr;
    FLabelFont->OnChange = nullptr;
    delete FButton;
    FButton = nullptr;
    if (FDropDownForm) {
        // The field is cleared and the form's link back to the edit is dropped before the delete.
        // Nothing reached during the form's teardown then finds the edit pointing at a
        // half-deleted form.
        TDropDownForm* form = FDropDownForm;
        FDropDownForm = nullptr;
        form->SetZvDropDown(nullptr);
        delete form;
    }
}

void TZvCustomDropDown::CreateDropDownForm()
{
    // Guard so a member override that calls the inherited operation cannot make a second form.
    if (FDropDownForm) return;
    FDropDownForm = new TDropDownForm(this);
    FDropDownForm->SetZvDropDown(this);
    FDropDownForm->SetBorderStyle(TFormBorderStyle::bsNone);
    FDropDownForm->SetVisible(false);
    // Starts at the set DropDownWidth and DropDownHeight, which are 0 by default; the real size is
    // worked out on each open.
    FDropDownForm->SetBounds(0, 0, FDropDownWidth, FDropDownHeight);
    FDropDownForm->SetDoubleBuffered(true);
    FDropDownForm->OnClose = [](TObject*, TCloseAction&) {};
    FDropDownForm->OnHide = [this](TObject*) { DropDownFormHidden(); };
    FDropDownForm->OnKeyPress = [this](TObject*, QChar& key) { FormKeyPress(key); };
    FDropDownForm->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
    FDropDownForm->OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) { FormKeyUp(key, shift); };
    FDropDownForm->OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        // A negative delta steps down, and zero or positive steps up. The wheel is then marked
        // handled, so it goes no further.
        if (delta < 0) FormWheelDown();
        else FormWheelUp();
        handled = true;
    };
    FDropDownForm->OnDestroy = [this](TObject*) { DropDownFormDestroyed(); };
    FDropDownForm->OnSizing = [this](TObject*) { DropDownFormSizing(); };
}

void TZvCustomDropDown::CreateDropDownButton()
{
    // The button is made once; later calls only reapply its width and bounds.
    if (!FButton) {
        FButton = new TDropDownEditButton(this);
        FButton->SetParent(this);
        FButton->OnClick = [this](TObject*) { ButtonClick(); };
    }
    UpdateDropDownButton();
}

void TZvCustomDropDown::UpdateDropDownButton()
{
    if (!FButton) return;
    FButton->SetFixedWidth(FDropDownButtonWidth);
    // Width follows DropDownButtonWidth (17 by default), height is fixed at 17, and the position
    // is kept.
    FButton->SetBounds(FButton->Left(), FButton->Top(), FDropDownButtonWidth, 17);
    FButton->SetVisible(true);
    FButton->SetFocusControl(this);
    UpdateButtonBounds();
}

// ---- Settings ------------------------------------------------------------------------
void TZvCustomDropDown::SetBorderColor(TColor value)
{
    if (value == FBorderColor) return;
    FBorderColor = value;
    Invalidate();
    if (FButton) FButton->Invalidate();
}

void TZvCustomDropDown::SetDisabledBorder(bool value)
{
    if (value == FDisabledBorder) return;
    FDisabledBorder = value;
    Invalidate();
}

void TZvCustomDropDown::SetDropDownWidth(int value)
{
    if (value == FDropDownWidth) return;
    FDropDownWidth = value;
    // Setting a width forgets the size the user dragged, so the next open uses the new value. For
    // example, 300 after a drag to 420 opens at 300.
    FUserDropDownWidth = -1;
}

void TZvCustomDropDown::SetDropDownHeight(int value)
{
    if (value == FDropDownHeight) return;
    FDropDownHeight = value;
    FUserDropDownHeight = -1;
}

void TZvCustomDropDown::SetDropDownButtonWidth(int value)
{
    if (!FButton || value == FDropDownButtonWidth) return;
    FDropDownButtonWidth = value;
    FButton->SetFixedWidth(value);
    // The bounds are redone only once the button has a window; before that only its fixed width is
    // set.
    if (FButton->HandleAllocated()) UpdateButtonBounds();
}

void TZvCustomDropDown::SetDropDownButtonHint(const String& value)
{
    if (value == FDropDownButtonHint) return;
    FDropDownButtonHint = value;
    if (!FButton) return;
    FButton->SetHint(value);
    // The hint pops up only when it has text.
    FButton->SetShowHint(!value.isEmpty());
}

TBitmap* TZvCustomDropDown::DropDownButtonGlyph() const
{
    return FButton ? FButton->Glyph() : nullptr;
}

void TZvCustomDropDown::SetDropDownButtonGlyph(TBitmap* value)
{
    if (FButton) FButton->SetGlyph(value);
}

void TZvCustomDropDown::SetEditorEnabled(bool value)
{
    FEditorEnabled = value;
    TControlStyle style = ControlStyle();
    // Double-clicks reach the edit only while its editor is enabled.
    if (value) style.Include(csDoubleClicks);
    else style.Exclude(csDoubleClicks);
    SetControlStyle(style);
}

void TZvCustomDropDown::SetImages(TCustomImageList* value)
{
    if (value == FImages) return;
    // Moves the free notification to the new list, so Notification clears this pointer if that
    // list is destroyed.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages) FImages->FreeNotification(this);
}

String TZvCustomDropDown::Version() const
{
    const std::uint32_t v = GetVersionNumber();
    // Unpacks one byte per part, high byte first: the default 0x01020104 gives 1.2.1.4.
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

void TZvCustomDropDown::SetFocusControl(TWinControl* value)
{
    if (value == FFocusControl) return;
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TZvCustomDropDown::SetHostedControl(TControl* value)
{
    if (value == FHostedControl) return;
    if (FHostedControl) FHostedControl->RemoveFreeNotification(this);
    FHostedControl = value;
    if (FHostedControl) FHostedControl->FreeNotification(this);
    // The new control is moved into the pop-up at once, not at the next open.
    PlaceDropDownControl();
}

void TZvCustomDropDown::Notification(TComponent* component, TOperation operation)
{
    TEdit::Notification(component, operation);
    // Only removals matter, and none while this edit is itself being destroyed. A freed list,
    // hosted control, focus control or label is forgotten so it is never used again.
    if (operation != TOperation::opRemove || Destroying()) return;
    if (component == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    if (component == FHostedControl) FHostedControl = nullptr;
    if (component == FFocusControl) FFocusControl = nullptr;
    if (component == FLabel) FLabel = nullptr;
}

void TZvCustomDropDown::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The label follows every move or resize once it has a parent.
    if (FLabel && FLabel->Parent()) PositionLabel();
}

void TZvCustomDropDown::HeaderChanged()
{
    if (FDroppedDown && FDropDownForm) FDropDownForm->InitializeAndUpdate();
}

void TZvCustomDropDown::FooterChanged()
{
    if (FDroppedDown && FDropDownForm) FDropDownForm->InitializeAndUpdate();
}

// ---- Open -------------------------------------------------------------------------------
void TZvCustomDropDown::BeforeDropDown()
{
    if (OnBeforeDropDown) OnBeforeDropDown(this);
}

void TZvCustomDropDown::AdjustDropDownHeight(int&)
{
    // Nothing by default: members with a list trim the height to whole rows.
}

void TZvCustomDropDown::FocusDropDownControl()
{
    // Focus moves only to a focus control that is a tab stop, can take focus and does not already
    // have it.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
}

void TZvCustomDropDown::SizeDropDownForm()
{
    if (!FDropDownForm) return;
    int width = Width();
    // Width order: a set DropDownWidth above 0, else a visible hosted control's width, else the
    // edit's width.
    if (FDropDownWidth > 0) width = FDropDownWidth;
    else if (FHostedControl && FHostedControl->Visible()) width = FHostedControl->Width();
    int height = FDropDownHeight;
    if (height <= 0) {
        // With no set height, the height is both borders plus the visible strips plus the visible
        // hosted control. For example, border 1, header 20, no footer and control 150 give 172.
        height = 2 * FDropDownBorderWidth;
        if (FDropDownHeader->Visible()) height += FDropDownHeader->Height();
        if (FDropDownFooter->Visible()) height += FDropDownFooter->Height();
        if (FHostedControl && FHostedControl->Visible()) height += FHostedControl->Height();
    }
    FDropDownForm->SetBounds(FDropDownForm->Left(), FDropDownForm->Top(), width, height);
}

void TZvCustomDropDown::PlaceDropDownControl()
{
    if (!FDropDownForm || !FHostedControl) return;
    FHostedControl->SetParent(FDropDownForm);
    // Below a visible header with a 2 pixel gap, otherwise inside the border.
    FHostedControl->SetTop(FDropDownHeader->Visible() ? FDropDownHeader->Height() + 2 : FDropDownBorderWidth);
    FHostedControl->SetAlign(TAlign::alClient);
}

void TZvCustomDropDown::OpenDropDownForm()
{
    // Does nothing when the pop-up is already shown, or the edit is disabled or read-only.
    if (!FDropDownForm || FDropDownForm->Visible() || !Enabled() || ReadOnly()) return;
    BeforeDropDown();
    TDropDownForm& form = *FDropDownForm;
    form.SetShadow(FDropDownShadow);
    form.InitializeAndUpdate();
    form.SetBounds(Left(), Top(), form.Width(), form.Height());
    SizeDropDownForm();
    PlaceDropDownControl();
    form.Constraints()->SetMinWidth(PopupMinWidth);
    form.Constraints()->SetMinHeight(PopupMinHeight);
    BindHostedKeys();

    // The edit's top-left corner in screen coordinates, taken through the parent when there is
    // one.
    const TPoint p = Parent() ? Parent()->ClientToScreen(Point(Left(), Top())) : ClientToScreen(Point(0, 0));
    int left = p.X;
    int top = p.Y;
    // Drops below for dpDown, or for dpAuto when the pop-up's height from the edit's top still
    // fits the primary screen; otherwise it opens above.
    const bool below = FDropPosition == TDropPosition::dpDown ||
                       (FDropPosition == TDropPosition::dpAuto && PrimaryScreenHeight() > p.Y + form.Height());
    // Below, it overlaps the edit's bottom line by one pixel. For example, p.Y 600 and height 21
    // give top 620. Above, its bottom meets the edit's top.
    top = below ? p.Y + Height() - 1 : p.Y - form.Height();
    form.SetBounds(left, top, form.Width(), form.Height());

    bool acceptDrop = true;
    if (OnDropDown) OnDropDown(this, acceptDrop);
    // A veto returns after the pop-up was built, sized and placed but not shown; DroppedDown stays
    // false.
    if (!acceptDrop) return;

    // The edit's own monitor decides the shift, wherever it stands in the desktop.
    TMonitorInfo monitor;
    const TRect work = MonitorFromPoint(p, monitor) ? monitor.WorkArea : DesktopWorkArea();
    // Shifts left only when the pop-up runs past the work area's right edge while starting inside
    // it. For example, right 1920, left 1800 and width 200 give left 1720.
    if (form.Left() + form.Width() > work.Right && form.Left() < work.Right) left = work.Right - form.Width();

    int width = form.Width();
    int height = form.Height();
    // A size kept from the last close (-1 means none) replaces the worked-out size.
    if (FUserDropDownWidth != -1) width = FUserDropDownWidth;
    if (FUserDropDownHeight != -1) height = FUserDropDownHeight;
    // Laid out right to left, the pop-up hangs from the edit's right edge.
    if (UseRightToLeftAlignment()) left = RightToLeftDropLeft({p.X, p.Y, p.X + Width(), p.Y + Height()}, width);

    // Members trim the height here, after every other size rule and before the show.
    AdjustDropDownHeight(height);
    // Set before ShowAt, so whatever runs while the form shows already sees the pop-up as open.
    FDroppedDown = true;
    form.ShowAt(left, top, width, height);
    FocusDropDownControl();
}

// ---- Close ----------------------------------------------------------------------------
void TZvCustomDropDown::CloseDropDownForm(bool CancelChanges)
{
    // Only a shown pop-up closes, so a second close does nothing.
    if (!FDropDownForm || !FDropDownForm->Visible()) return;
    if (OnBeforeCloseUp) OnBeforeCloseUp(this);
    // The size at closing, including any drag, is reused by the next open until a width or height
    // setter resets it.
    FUserDropDownWidth = FDropDownForm->Width();
    FUserDropDownHeight = FDropDownForm->Height();
    FDropDownForm->Hide();
    Application->CancelHint();
    // Cancelling puts back the last assigned text, dropping what was typed or picked while the
    // pop-up was open.
    if (CancelChanges) SetText(FLastAssignedText);
    if (OnDropUp) OnDropUp(this, CancelChanges);
}

void TZvCustomDropDown::DropDownFormHidden()
{
    FDroppedDown = false;
    // Focus returns to the edit unless it is already focused, cannot take focus or is being
    // destroyed.
    if (TabStop() && CanFocus() && !Focused() && !Destroying()) SetFocus();
}

void TZvCustomDropDown::ButtonClick()
{
    if (!FDropDownForm || FDropDownForm->Visible()) return;
    // Opens only when more than 250 ms have passed since the pop-up lost activation. Deactivated
    // at 10000 and clicked at 10100 gives 100, so it does not reopen.
    if (GetTickCount() - FDropDownForm->DeActivateTime() > ReopenGuardMs) OpenDropDownForm();
}

// ---- Assign ---------------------------------------------------------------------------
void TZvCustomDropDown::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TZvCustomDropDown*>(source);
    if (!other) return;
    // Plain fields are copied straight, bypassing their setters, so no repaint happens and a
    // dragged size is kept.
    FFocusHighlight = other->FFocusHighlight;
    FShadowRefresh = other->FShadowRefresh;
    FDropDownEnabled = other->FDropDownEnabled;
    FDropDownColor = other->FDropDownColor;
    FDropDownGradientEnd = other->FDropDownGradientEnd;
    FDropDownGradientDirection = other->FDropDownGradientDirection;
    FDropDownBorderColor = other->FDropDownBorderColor;
    FDropDownBorderWidth = other->FDropDownBorderWidth;
    FDropDownShadow = other->FDropDownShadow;
    FDropDownWidth = other->FDropDownWidth;
    FDropDownHeight = other->FDropDownHeight;
    FDropDownSizeable = other->FDropDownSizeable;
    FEditKind = other->FEditKind;
    FEnterMovesFocus = other->FEnterMovesFocus;
    FDigitLimit = other->FDigitLimit;
    FPrecision = other->FPrecision;
    FTextPrefix = other->FTextPrefix;
    FTextSuffix = other->FTextSuffix;
    FForwardDialogKeys = other->FForwardDialogKeys;
    FUndoOnEscape = other->FUndoOnEscape;
    FKeypadDecimalSeparator = other->FKeypadDecimalSeparator;
    FAllowedChars = other->FAllowedChars;
    FAllowNegative = other->FAllowNegative;
    FShowThousandSeparators = other->FShowThousandSeparators;
    FButtonAppearance->Assign(other->FButtonAppearance.get());
    FDropDownHeader->Assign(other->FDropDownHeader.get());
    FDropDownFooter->Assign(other->FDropDownFooter.get());
    FDropPosition = other->FDropPosition;
    FFlatLook = other->FFlatLook;
    // These go through their setters so the button's width, hint and hint display follow.
    SetDropDownButtonWidth(other->FDropDownButtonWidth);
    SetDropDownButtonHint(other->FDropDownButtonHint);
    FEditorEnabled = other->FEditorEnabled;
    // Glyph and caption are copied only when both edits have a button.
    if (FButton && other->FButton) {
        FButton->SetGlyph(other->FButton->Glyph());
        FButton->SetButtonCaption(other->FButton->ButtonCaption());
    }
    FEtchedLook = other->FEtchedLook;
    // Through the setter, so the free notification moves to the new list.
    SetImages(other->FImages);
    FSelectionColorStyle = other->FSelectionColorStyle;
    FSelectionColor = other->FSelectionColor;
    FSelectionColorTo = other->FSelectionColorTo;
}

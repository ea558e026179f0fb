// The drop-down edit's keys, mouse and focus.
#include "dropdowns/base/ZvCustomDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"

bool TZvCustomDropDown::AltArrow(WORD key, TShiftState shift) const
{
    // True only for Up or Down with Alt in the shift state: Alt+Down gives true, while Down alone
    // or Ctrl+Down gives false.
    return (key == VK_UP || key == VK_DOWN) && shift.Contains(TShiftStateItem::ssAlt);
}

void TZvCustomDropDown::ToggleDropDown(bool byF4)
{
    // F4 judges openness by whether the pop-up form exists and is visible; every other caller goes
    // by FDroppedDown. Closing here never cancels, because CloseDropDownForm gets false.
    const bool open = byF4 ? FDropDownForm && FDropDownForm->Visible() : FDroppedDown;
    if (open) CloseDropDownForm(false);
    else OpenDropDownForm();
}

void TZvCustomDropDown::WndProc(TMessage& Message)
{
    // The base edit handles the message first, so ReadOnly() already holds the new value when the
    // button is updated.
    TEdit::WndProc(Message);
    // A read-only edit's button shows its arrow disabled, at once.
    if (Message.Msg == EM_SETREADONLY && FButton) {
        FButton->Button()->SetEnabled(Enabled() && !ReadOnly());
        FButton->Invalidate();
    }
}

// The key-down message: opening and closing keys, the non-editable mode, the
// caret rules of the text kinds.
void TZvCustomDropDown::WMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    const TShiftState shift = KeyDataToShiftState(Message.KeyData) + KeysToShiftState(0);
    // GetKeyState is negative while the key is held, so Alt is read from the keyboard, not from
    // `shift`.
    const bool alt = GetKeyState(VK_MENU) < 0;
    if ((key == VK_UP || key == VK_DOWN) && alt) {
        // One keystroke toggles once: the key event that follows does not toggle again.
        FToggledByKeyMessage = true;
        ToggleDropDown(false);
        Message.CharCode = 0;
        return;
    }
    // In the non-editable mode no key reaches the text. Return closes and keeps the value, Escape
    // closes and cancels, and F4 toggles. A read-only edit leaves the drop-down alone.
    if (!FEditorEnabled && Enabled()) {
        if (!ReadOnly()) {
            if (key == VK_RETURN) CloseDropDownForm(false);
            else if (key == VK_ESCAPE) CloseDropDownForm(true);
            else if (key == VK_F4) ToggleDropDown(true);
        }
        // Only Return and Escape still get the base edit's handling; every other key ends here.
        if (key == VK_RETURN || key == VK_ESCAPE) TEdit::WMKeyDown(Message);
        return;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Ctrl+Tab and Ctrl+Return skip the text-kind rules and the closing below.
    if (ctrl && (key == VK_TAB || key == VK_RETURN)) {
        TEdit::WMKeyDown(Message);
        return;
    }
    WORD k = key;
    // TextKindKeyDown can swallow the key by returning true, or change it through `k`. The base
    // edit sees the changed key.
    if (TextKindKeyDown(k, shift)) return;
    Message.CharCode = k;
    TEdit::WMKeyDown(Message);
    // AfterDeleteKey runs only after the base edit has deleted. The closing checks below use the
    // original `key`, not `k`.
    if (key == VK_DELETE) AfterDeleteKey();
    if (key == VK_RETURN) CloseDropDownForm(false);
    else if (key == VK_ESCAPE) CloseDropDownForm(true);
    else if (key == VK_F4) ToggleDropDown(true);
}

void TZvCustomDropDown::KeyDown(WORD& Key, TShiftState Shift)
{
    KeyDownHook(Key, Shift);
}

void TZvCustomDropDown::KeyDownHook(WORD& Key, TShiftState Shift)
{
    TEdit::KeyDown(Key, Shift);
    // When WMKeyDown has already toggled for this keystroke, the flag skips a second toggle and is
    // then cleared. Without it, Alt+Down would open and close at once.
    if (AltArrow(Key, Shift)) {
        if (!FToggledByKeyMessage) ToggleDropDown(false);
        FToggledByKeyMessage = false;
    }
}

void TZvCustomDropDown::KeyPress(QChar& Key)
{
    KeyPressHook(Key);
}

void TZvCustomDropDown::KeyPressHook(QChar& Key)
{
    TEdit::KeyPress(Key);
    // After the base handling, Enter is replaced by a null character, so handlers later in the
    // chain see no Enter.
    if (Key == QChar(u'\r')) Key = QChar(0);
}

void TZvCustomDropDown::CMWantSpecialKey(TWMKey& Message)
{
    SpecialKeyHook(Message);
}

void TZvCustomDropDown::SpecialKeyHook(TWMKey& Message)
{
    TCustomForm* form = GetParentForm(this);
    // With no parent form, nothing is done, not even the base handling.
    if (!form) return;
    const bool preview = form->KeyPreview();
    const WORD key = WORD(Message.CharCode);
    // Undo on Escape runs only when the form does not preview keys. It selects all, clears the
    // modified state and swallows the key, then may post a down and up pair to the parent.
    if (key == VK_ESCAPE && FUndoOnEscape && !preview) {
        SelectAll();
        SetModifiedState(false);
        Message.CharCode = 0;
        Message.Result = 0;
        if (Parent() && FForwardDialogKeys) {
            PostMessage(Parent(), WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessage(Parent(), WM_KEYUP, VK_ESCAPE, 0);
        }
    } else if (key == VK_RETURN && FForwardDialogKeys && !preview && Parent() && Parent()->Focused()) {
        PostMessage(Parent(), WM_KEYDOWN, VK_RETURN, 0);
        PostMessage(Parent(), WM_KEYUP, VK_RETURN, 0);
    }
    TEdit::CMWantSpecialKey(Message);
    // While dropped down, Result 1 claims Escape for the edit. After the undo branch CharCode is
    // 0, so this applies only when that branch did not run.
    if (WORD(Message.CharCode) == VK_ESCAPE && FDroppedDown) Message.Result = 1;
}

void TZvCustomDropDown::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TEdit::WMGetDlgCode(Message);
    // As a multi-line edit: Enter and Escape stay here, Tab still moves on.
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTALLKEYS;
}

// ---- Keys from the pop-up and its control --------------------------------------------------
void TZvCustomDropDown::FormKeyPress(QChar& Key) { SendMessage(this, WM_CHAR, Key.unicode(), 0); }
// A key sent on from the pop-up has no key-down event of the edit's to follow it, so the
// once-per-keystroke flag of an Alt+arrow toggle ends with the message.
void TZvCustomDropDown::FormKeyDown(WORD& Key, TShiftState)
{
    SendMessage(this, WM_KEYDOWN, Key, 0);
    FToggledByKeyMessage = false;
}
void TZvCustomDropDown::FormKeyUp(WORD& Key, TShiftState) { SendMessage(this, WM_KEYUP, Key, 0); }
// Down keys from the hosted control go through FormKeyDown, so they also clear the toggle flag. Up
// keys and characters are sent straight on.
void TZvCustomDropDown::ControlKeyDown(WORD& Key, TShiftState Shift) { FormKeyDown(Key, Shift); }
void TZvCustomDropDown::ControlKeyUp(WORD& Key, TShiftState) { SendMessage(this, WM_KEYUP, Key, 0); }
void TZvCustomDropDown::ControlKeyPress(QChar& Key) { SendMessage(this, WM_CHAR, Key.unicode(), 0); }

void TZvCustomDropDown::BindHostedKeys()
{
    auto* control = dynamic_cast<TWinControl*>(FHostedControl);
    // Nothing is bound unless the hosted control is a TWinControl. Binding replaces any key
    // handlers the control already had.
    if (!control) return;
    control->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { ControlKeyDown(key, shift); };
    control->OnKeyUp = [this](TObject*, WORD& key, TShiftState shift) { ControlKeyUp(key, shift); };
    control->OnKeyPress = [this](TObject*, QChar& key) { ControlKeyPress(key); };
}

// ---- Mouse ----------------------------------------------------------------------------------
void TZvCustomDropDown::WMLButtonDown(TWMMouse& Message)
{
    // In the non-editable mode a press anywhere on the edit also acts as a button click.
    if (!FEditorEnabled) {
        TEdit::WMLButtonDown(Message);
        ButtonClick();
        return;
    }
    // A press inside the selection keeps it (it may be the start of a drag); the release
    // then places the caret.
    const LRESULT at = Perform(EM_CHARFROMPOS, 0, PointToLParam(Message.Pos()));
    // The end of the selection counts as inside. With SelStart 3 and length 4, index 7 is inside
    // and 8 is outside. Returning skips the base press, so the selection is kept.
    if (Focused() && SelLength() > 0 && at >= SelStart() && at <= SelStart() + SelLength()) {
        FButtonPressedInSelection = true;
        return;
    }
    TEdit::WMLButtonDown(Message);
}

void TZvCustomDropDown::WMLButtonUp(TWMMouse& Message)
{
    // The highlighted text of a non-editable or read-only edit is drawn again after the release.
    if (!FEditorEnabled || ReadOnly()) DrawFocusedText();
    if (FButtonPressedInSelection) {
        const LRESULT at = Perform(EM_CHARFROMPOS, 0, PointToLParam(Message.Pos()));
        // Index 0 is a valid position, so only a negative result leaves the selection alone.
        if (at >= 0) {
            SetSelStart(int(at));
            SetSelLength(0);
        }
    }
    FButtonPressedInSelection = false;
    TEdit::WMLButtonUp(Message);
    // The selection stays between prefix and suffix.
    const int start = std::max(SelStart(), ValueStart());
    // With ValueStart 2, ValueEnd 8 and a selection of 0 for 10, this gives start 2 and end 8, so
    // the selection becomes 2 for 6. A selection wholly outside has end < start, so its length is
    // clamped to 0.
    const int end = std::min(SelStart() + SelLength(), ValueEnd());
    if (start != SelStart() || end != SelStart() + SelLength()) {
        SetSelStart(start);
        SetSelLength(std::max(0, end - start));
    }
}

bool TZvCustomDropDown::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    const bool handled = TEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
    // The notice is sent whatever the base returned; a delta of 0 counts as up.
    if (WheelDelta < 0) WheelDownNotify();
    else WheelUpNotify();
    return handled;
}

// ---- Focus ---------------------------------------------------------------------------------
void TZvCustomDropDown::CMEnter(TMessage& Message)
{
    TEdit::CMEnter(Message);
    // The border's look depends on focus through IsHot and BorderFrameColor, so it is repainted on
    // entering and on leaving.
    RepaintBorder();
}

void TZvCustomDropDown::DoEnter()
{
    TEdit::DoEnter();
    UpdateEditRect();
}

void TZvCustomDropDown::WMSetFocus(TWMSetFocus& Message)
{
    TEdit::WMSetFocus(Message);
    // An editable edit selects all when AutoSelect is on; otherwise float and money kinds select
    // up to the decimal. A non-editable edit is repainted so its focused highlight shows.
    if (FEditorEnabled) {
        if (AutoSelect()) SelectAll();
        else if (FEditKind == TDropDownEditType::etFloat || FEditKind == TDropDownEditType::etMoney)
            SelectBeforeDecimal();
    } else {
        Invalidate();
    }
}

void TZvCustomDropDown::WMKillFocus(TWMKillFocus& Message)
{
    // The text is reformatted before the base edit handles the loss of focus.
    KillFocusReformat();
    TEdit::WMKillFocus(Message);
    if (!FEditorEnabled) Invalidate();
}

void TZvCustomDropDown::CMExit(TMessage& Message)
{
    TEdit::CMExit(Message);
    RepaintBorder();
}

void TZvCustomDropDown::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // Cut, copy and paste never reach the base edit; ClipboardMessage handles them whole.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        ClipboardMessage(Message);
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        TEdit::Dispatch(Message);
        const bool inside = Message.Msg == CM_MOUSEENTER;
        // FMouseInControl changes only while the edit is enabled. The border is repainted only on
        // a real change, so a repeated enter draws nothing.
        if (Enabled() && inside != FMouseInControl) {
            FMouseInControl = inside;
            RepaintBorder();
        }
        return;
    }
    default:
        TEdit::Dispatch(Message);
    }
}

#pragma once
// A key hook set on a control from outside, as an event filter is installed
// on a widget (not the form's KeyPreview property, which hands a form's
// controls' keys to the form first): every key-down that reaches the control
// (from its window, Perform or SendMessage) is offered to the hook after the
// form's KeyPreview and before the control's KeyDown step. A hook that takes
// the key sets it to 0: the control's KeyDown, its OnKeyDown and the widget's
// own processing never see it. A key the hook takes (Takes) is the control's,
// not one of the form's dialog keys (Tab, the arrows, Enter, Escape), whatever
// the control answers WM_GETDLGCODE. One hook per control: a new one replaces
// the one before, an empty one removes it, and a control drops its own when it
// is destroyed.
// The bodies live in platform/ControlsControl.cpp beside the control's life
// (a destroyed control drops its hook there); the key-down and character
// steps that offer keys to the hook are in ControlsInput.cpp.

#include "platform/Messages.h"

#include <functional>

class TControl;

struct TKeyHook {
    std::function<bool(WORD Key, TShiftState Shift)> Takes;
    std::function<void(WORD& Key, TShiftState Shift)> KeyDown;
    explicit operator bool() const { return bool(KeyDown); }
};

void SetKeyHook(TControl* Control, TKeyHook Hook);
bool HasKeyHook(const TControl* Control);
// Offers Key to the control's hook, as its key-down does; true when the hook took it.
bool HookKeyDown(TControl* Control, WORD& Key, TShiftState Shift);
// Whether the control's hook takes Key.
bool HookTakesKey(TControl* Control, WORD Key, TShiftState Shift);

#pragma once
// A key preview set on a control from outside, as an event filter is
// installed on a widget: every key-down that reaches the control (from its
// window, Perform or SendMessage) is offered to it after the form's own
// KeyPreview and before the control's KeyDown step. A preview that takes the
// key sets it to 0: the control's KeyDown, its OnKeyDown and the widget's own
// processing never see it. A key the preview takes (Takes) is the control's,
// not one of the form's dialog keys (Tab, the arrows, Enter, Escape), whatever
// the control answers WM_GETDLGCODE. One preview per control: a new one
// replaces the one before, an empty one removes it, and a control drops its
// own when it is destroyed.

#include "platform/Messages.h"

#include <functional>

class TControl;

struct TKeyPreview {
    std::function<bool(WORD Key, TShiftState Shift)> Takes;
    std::function<void(WORD& Key, TShiftState Shift)> KeyDown;
    explicit operator bool() const { return bool(KeyDown); }
};

void SetKeyPreview(TControl* Control, TKeyPreview Preview);
bool HasKeyPreview(const TControl* Control);
// Offers Key to the control's preview, as its key-down does; true when the preview took it.
bool PreviewKeyDown(TControl* Control, WORD& Key, TShiftState Shift);
// Whether the control's preview takes Key.
bool PreviewTakesKey(TControl* Control, WORD Key, TShiftState Shift);

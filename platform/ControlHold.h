#pragma once
// Holding a control while work turns the event loop under it.
// The bodies live in platform/Controls.cpp (the holds, and the posted-message
// box that keeps a held window's messages back); the controls' message step
// (ControlsControl.cpp) drops input to a held window, and the form's close and
// release (Forms.cpp) only tell the hold.

#include "platform/SysUtils.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class TControl;

// Work that turns the event loop while it uses a control (a long read filling
// a grid, with its progress dialog) holds the control. While any hold stands,
// the held control's window (its topmost parent, and the form that owns it)
// is the work's: input to the window or any control in it is dropped,
// messages posted to them wait until no hold covers them and then come in the
// order they were posted, and a close or release of the window waits with
// them: it only tells the work (OnCloseRequest), which may stop early. No
// deletion of the window runs from the loop meanwhile; one the program does
// itself Alive() tells.
class TControlHold {
public:
    explicit TControlHold(TControl* Control);
    ~TControlHold();
    TControlHold(const TControlHold&) = delete;
    TControlHold& operator=(const TControlHold&) = delete;

    // The held control while it exists and keeps the window it had when the
    // hold began: a control whose window was deleted under the work is gone
    // for it.
    bool Alive() const;
    // A close or release of the window was asked for while held.
    bool CloseRequested() const { return FCloseRequested; }
    std::function<void()> OnCloseRequest;

    // The hold on exactly this control, the innermost when there are several; else nullptr.
    static TControlHold* Of(const TControl* Control);

private:
    friend bool ControlHeld(const TControl* Control);
    friend void HoldsCloseRequested(const TControl* Control);
    std::uint64_t FSerial;
    QPointer<QObject> FWidget;   // the control's window, when it had one
    bool FHadWidget = false;
    std::vector<std::uint64_t> FWindows;   // the serials of the window's roots
    bool FCloseRequested = false;
};
// Whether the control lies in a held window.
bool ControlHeld(const TControl* Control);
// Whether the control with that serial (TControl::Serial) still exists: code
// that ran the program's handlers asks it before it touches the control again.
bool ControlAlive(std::uint64_t Serial);
// A close or release of a held window was asked for: every hold over it hears it.
void HoldsCloseRequested(const TControl* Control);

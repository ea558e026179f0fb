#pragma once
// A real X server for the few tests that need one: a real pointer delivers the
// focus change, the press and the release in an order and with gaps between
// them that the offscreen platform never shows, and a window manager closes a
// window the way a user's close button does.
//
// Each test program starts its own stage before Qt: Xvfb on a free display
// (it picks the number itself, -displayfd), key auto-repeat off, and openbox.
// The program's windows then live on that display, and the input comes from
// xdotool through the server's test extension, as a user's hands would send it.
// Without Xvfb, openbox or xdotool the tests skip with the reason; the set-up
// script installs all three.
//
// Waits are on a state with a time-out, never a fixed sleep: an action sent to
// the server is followed by a barrier (a pointer nudge the program must have
// seen), after which everything sent before it has reached the widgets.

#include "platform/Types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TControl;
class TCustomForm;
class TForm;
class TWinControl;
class QWidget;

class TRealXStage {
public:
    // Starts the server and the window manager; null, with Why filled, when
    // either is missing or does not come up.
    static std::unique_ptr<TRealXStage> Start(QString& Why);
    ~TRealXStage();
    TRealXStage(const TRealXStage&) = delete;
    TRealXStage& operator=(const TRealXStage&) = delete;

    QString Display() const { return FDisplay; }

private:
    TRealXStage() = default;
    QString FDisplay;
    QString FHome;   // a private home for the window manager's settings
    long FServer = 0, FManager = 0;
};

// A child process with its output in a log file, gone when the tests go
// however they end; the pipe's write end KeepFd, when given, stays open in it.
// Env entries are added to the test's own environment. It runs in WorkDir
// when one is given, else in the test's own.
long SpawnChild(const std::vector<std::string>& Args, const std::vector<std::string>& Env, const QString& Log,
                int KeepFd, const QString& WorkDir = QString());
// Asks the child to end, then kills it after a few seconds, and reaps it.
void StopChild(long Pid);

// The stage of this program (set by its main), and why there is none.
TRealXStage* RealXStage();
void SetRealXStage(TRealXStage* Stage, const QString& Why);
QString RealXMissing();

namespace RealX {
// Runs xdotool with Args while the program's event loop turns; false when it
// failed or took longer than the time-out.
bool XDo(const QStringList& Args);
// A left click at a point of the control (its client coordinates): the pointer
// moves there, the button goes down and comes up after a hand's hold.
bool Click(TControl* Control, const TPoint& At);
// A drag: the button goes down at From, the pointer moves through each
// point in turn (each seen by the program before the next), Held runs while
// the button is still down, and the button comes up at the last point.
bool Drag(TControl* Control, const TPoint& From, const std::vector<TPoint>& Through,
          const std::function<void()>& Held = {});
// Two quick clicks there, which the program takes for a double click.
bool DoubleClick(TControl* Control, const TPoint& At);
// Keys by their X names ("a", "5", "Return", "alt+F4"), one after another.
bool Keys(const QStringList& Names);
// Returns once every input sent so far has been handled by the program.
bool Settle();
// Waits until Done holds, the event loop turning meanwhile.
bool WaitFor(const std::function<bool()>& Done, int TimeoutMs = 10000);
// Shows a window and waits until the window manager has made it active.
bool ShowActive(TForm* Form);
// A window already shown (a modal one, whose loop shows it) is raised and
// asked to be made active, as a user's click on it would; waits until the
// window manager has done so.
bool Activate(TCustomForm* Form);
// The widget with the keyboard focus lies in Control.
bool HasFocus(TWinControl* Control);
} // namespace RealX

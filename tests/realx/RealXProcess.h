#pragma once
// A program of this project started as a user starts it, on the test's X
// stage: its own process, its own application object and every window it
// opens, no test seam inside it. The test only sees what a user sees: the
// windows the server lists by their titles, the pointer and the keys it sends
// through the server, the clipboard, the picture on the screen.
//
// Nothing in the program tells the test it has handled an input, so a step
// waits until the program has gone quiet (its process asleep and using no
// more processor time) after the server has taken the input; a result is
// read as a user reads it (the clipboard after a copy) and waited for by its
// state, never by a fixed sleep alone.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class TRealXProgram {
public:
    // Starts Program with Args on the stage (RealXStage()), with a private
    // home so that its settings do not touch the user's, in WorkDir when one
    // is given (a program that keeps its files beside itself is started from
    // a copy in a folder of the test's); null, with Why filled, when there is
    // no stage or the program does not start.
    static std::unique_ptr<TRealXProgram> Start(const QString& Program, const QStringList& Args, QString& Why,
                                                const QString& WorkDir = QString());
    // Ends the program (asked first, then killed) and removes its home.
    ~TRealXProgram();
    TRealXProgram(const TRealXProgram&) = delete;
    TRealXProgram& operator=(const TRealXProgram&) = delete;

    bool Running() const;
    // The log of the program's own output, for a failure's message.
    QString Log() const;

    // The program's shown windows whose titles match Pattern (xdotool's
    // pattern; all its shown windows without one, a hint under the pointer
    // among them), oldest first, as the server lists them now.
    QList<unsigned long> Windows(const QString& Pattern = QString()) const;
    // Waits until Count such windows show; them, or none.
    QList<unsigned long> WaitWindows(int Count, const QString& Pattern = QString(), int TimeoutMs = 30000) const;
    // The shown top-level window whose title is Title (the whole title), as
    // the server lists it; 0 when none shows within the time-out.
    unsigned long Window(const QString& Title, int TimeoutMs = 20000) const;
    // Every managed window of the stage, bottom first, as the window manager stacks them.
    static QList<unsigned long> Stacking();
    // The window that has the keyboard, as the server sees it; 0 when none.
    unsigned long Focused() const;
    // The window is picked as from a task list and made active.
    bool Activate(const QString& Title) const;
    // The window is picked once as from a task list, whether or not the
    // window manager makes it active (a window a modal one blocks).
    bool Pick(const QString& Title) const;
    // A left click at a point of the window (its client coordinates), the
    // button held HoldMs as a hand holds it. A second click within the
    // double-click time of the last one waits that time out first, so that
    // it stays a single click.
    bool Click(const QString& Title, const QPoint& At, int HoldMs = 80);
    bool Click(unsigned long Id, const QPoint& At, int HoldMs = 80);
    // Keys by their X names ("a", "Return", "ctrl+c"), one after another,
    // to the window with the focus.
    bool Keys(const QStringList& Names) const;
    // Returns once the program has handled what was sent so far.
    bool Settle() const;
    // What the server shows of the window.
    QImage Grab(const QString& Title) const;

private:
    TRealXProgram() = default;
    long FPid = 0;
    QString FHome;
    qint64 FLastPress = -1;   // the test's monotonic clock at the last click
};

namespace RealXClipboard {
// The X clipboard's text as the test's own application reads it.
QString Text();
// The test takes the clipboard with Text, so that a copy after it shows.
void Put(const QString& Text);
// Waits until the clipboard holds another text than Was and returns it;
// Was itself when nothing came within the time-out.
QString WaitForOther(const QString& Was, int TimeoutMs = 10000);
} // namespace RealXClipboard

#include "tests/realx/RealX.h"

#include "platform/Controls.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QWindow>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr int kStartMs = 15000;   // a loaded machine starts the server slowly
constexpr int kActionMs = 10000;

TRealXStage* gStage = nullptr;
QString gMissing;

// Sees every pointer move the window system hands the program: the barrier's nudge back.
// A move the server reports inside a window, in that window's own
// coordinates: where the pointer really is, whatever the program still
// believes of the window's place on the screen.
class TMoveWatch : public QObject {
public:
    QWindow* Window = nullptr;
    QPoint Target;
    bool Seen = false;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseMove && Event->spontaneous() && Watched == Window) {
            const auto* move = static_cast<QMouseEvent*>(Event);
            if (move->position().toPoint() == Target) Seen = true;
        }
        return false;
    }
};

// Where the last action left the pointer: a top-level window and a point in
// it. Pointer moves name the window, not the screen, so a window the window
// manager is still placing is hit where it is, not where it was.
QPointer<QWidget> gWindow;
QPoint gPointer;

QProcessEnvironment XEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (gStage) env.insert(QStringLiteral("DISPLAY"), gStage->Display());
    return env;
}

} // namespace

long SpawnChild(const std::vector<std::string>& Args, const std::vector<std::string>& Env, const QString& Log, int KeepFd,
                const QString& WorkDir)
{
    const std::string dir = WorkDir.toStdString();
    std::vector<char*> argv;
    for (const std::string& a : Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string log = Log.toStdString();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child goes when the tests go, however they end (a time-out kills them).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
    }
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != KeepFd) close(fd);
    for (const std::string& e : Env) putenv(const_cast<char*>(e.c_str()));
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
}

void StopChild(long Pid)
{
    if (Pid <= 0) return;
    kill(pid_t(Pid), SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid_t(Pid), nullptr, WNOHANG) != 0) return;
        usleep(10000);
    }
    kill(pid_t(Pid), SIGKILL);
    waitpid(pid_t(Pid), nullptr, 0);
}

std::unique_ptr<TRealXStage> TRealXStage::Start(QString& Why)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            Why = QStringLiteral("%1 is not installed (scripts/quillmer.sh test installs xvfb, openbox and xdotool)")
                      .arg(QString::fromLatin1(tool));
            return nullptr;
        }
    }
    std::unique_ptr<TRealXStage> stage(new TRealXStage);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/realx.XXXXXX"));
    home.setAutoRemove(false);
    if (!home.isValid()) {
        Why = QStringLiteral("no temporary folder for the X stage");
        return nullptr;
    }
    stage->FHome = home.path();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        Why = QStringLiteral("no pipe for the X server's display number");
        return nullptr;
    }
    // -r: no key auto-repeat, so a slow machine never types a key twice.
    stage->FServer = SpawnChild({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp", "-r"},
                           {}, stage->FHome + QStringLiteral("/xvfb.log"), pipeFds[1]);
    close(pipeFds[1]);
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartMs && (number.empty() || number.back() != '\n')) {
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1) break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty() || number.back() != '\n') {
        Why = QStringLiteral("Xvfb did not start (see %1/xvfb.log)").arg(stage->FHome);
        stage->FHome.clear();   // the log stays for a look
        return nullptr;
    }
    number.pop_back();
    stage->FDisplay = QStringLiteral(":") + QString::fromStdString(number);
    // The window manager tells it is up by running its start-up command.
    const QString ready = stage->FHome + QStringLiteral("/wm-ready");
    stage->FManager =
        SpawnChild({"openbox", "--startup", ("touch " + ready).toStdString()},
              {"DISPLAY=" + stage->FDisplay.toStdString(), "HOME=" + stage->FHome.toStdString(),
               "XDG_CONFIG_HOME=" + (stage->FHome + QStringLiteral("/.config")).toStdString()},
              stage->FHome + QStringLiteral("/openbox.log"), -1);
    clock.restart();
    while (clock.elapsed() < kStartMs && !QFile::exists(ready)) usleep(20000);
    if (!QFile::exists(ready)) {
        Why = QStringLiteral("openbox did not start on %1 (see %2/openbox.log)").arg(stage->FDisplay, stage->FHome);
        stage->FHome.clear();
        return nullptr;
    }
    return stage;
}

TRealXStage::~TRealXStage()
{
    StopChild(FManager);
    StopChild(FServer);
    if (!FHome.isEmpty()) QDir(FHome).removeRecursively();
}

TRealXStage* RealXStage() { return gStage; }

void SetRealXStage(TRealXStage* Stage, const QString& Why)
{
    gStage = Stage;
    gMissing = Why;
}

QString RealXMissing() { return gMissing; }

namespace RealX {

bool WaitFor(const std::function<bool()>& Done, int TimeoutMs)
{
    return QTest::qWaitFor(Done, TimeoutMs);
}

bool XDo(const QStringList& Args)
{
    QProcess xdo;
    xdo.setProcessEnvironment(XEnvironment());
    xdo.setProcessChannelMode(QProcess::MergedChannels);
    xdo.start(QStringLiteral("xdotool"), Args);
    if (!xdo.waitForStarted(kActionMs)) return false;
    // The program goes on handling what the server sends meanwhile, as it would under a user's hands.
    if (!WaitFor([&] { return xdo.state() == QProcess::NotRunning; }, kActionMs)) {
        xdo.kill();
        xdo.waitForFinished();
        return false;
    }
    if (xdo.exitStatus() == QProcess::NormalExit && xdo.exitCode() == 0) return true;
    qWarning("xdotool %s failed: %s", qPrintable(Args.join(u' ')), xdo.readAll().constData());
    return false;
}

// The xdotool words that put the pointer at a point of the last window.
static QStringList MoveTo(const QPoint& At)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(gWindow->winId()),
            QString::number(At.x()), QString::number(At.y())};
}

bool Settle()
{
    // Over no window of the program (at the start, or its window gone) there
    // is nothing to see the nudge: what was sent is waited for by its state.
    if (!gWindow || !gWindow->isVisible() || !gWindow->windowHandle()) {
        QCoreApplication::processEvents();
        return true;
    }
    // The pointer goes one pixel aside and back, each step seen before the
    // next (Qt drops a move to where it saw the pointer last): the move back
    // comes after everything sent before it, so once seen, they were too.
    TMoveWatch watch;
    watch.Window = gWindow->windowHandle();
    qApp->installEventFilter(&watch);
    bool seen = true;
    for (const QPoint& to : {gPointer + QPoint(1, 0), gPointer}) {
        watch.Target = to;
        watch.Seen = false;
        seen = seen && XDo(MoveTo(to)) && WaitFor([&] { return watch.Seen; }, kActionMs);
    }
    qApp->removeEventFilter(&watch);
    if (!seen) qWarning("the program never saw the pointer back at %d,%d", gPointer.x(), gPointer.y());
    // What the last events posted for later runs too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return seen;
}

// The pointer goes to a point of the control, then the buttons do what Actions say.
static bool PointerAt(TControl* Control, const TPoint& At, const QStringList& Actions)
{
    const TPoint screen = Control->ClientToScreen(At);
    QWidget* window = QApplication::topLevelAt(QPoint(screen.X, screen.Y));
    if (auto* windowed = dynamic_cast<TWinControl*>(Control); windowed && windowed->HandleAllocated())
        window = windowed->Handle()->window();
    if (!window) return false;
    gWindow = window;
    gPointer = window->mapFromGlobal(QPoint(screen.X, screen.Y));
    if (auto* windowed = dynamic_cast<TWinControl*>(Control); windowed && windowed->HandleAllocated())
        gPointer = windowed->Handle()->mapTo(window, QPoint(At.X, At.Y));
    // The pointer is over the control, as the server reports it, before a button moves.
    if (!Settle()) return false;
    return XDo(MoveTo(gPointer) + Actions) && Settle();
}

// Two presses at one place within the double-click time are one double
// click, even in two windows one after the other: a click of the next step
// waits that time out, as a hand would, so that it stays a single click.
static QElapsedTimer gLastPress;

static void AfterDoubleClickTime()
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (gLastPress.isValid() && gLastPress.elapsed() <= interval)
        QTest::qWait(int(interval - gLastPress.elapsed()) + 1);
}

bool Click(TControl* Control, const TPoint& At)
{
    AfterDoubleClickTime();
    const QScopeGuard pressed([] { gLastPress.start(); });
    // A hand holds the button a moment: press and release come as two batches.
    return PointerAt(Control, At,
                     {QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.08"),
                      QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool Drag(TControl* Control, const TPoint& From, const std::vector<TPoint>& Through,
          const std::function<void()>& Held)
{
    AfterDoubleClickTime();
    const QScopeGuard pressed([] { gLastPress.start(); });
    if (!PointerAt(Control, From, {QStringLiteral("mousedown"), QStringLiteral("1")})) return false;
    // A hand moves on with the button down, one point after another, each
    // seen by the program before the next.
    const QPoint origin = gPointer - QPoint(From.X, From.Y);
    for (const TPoint& at : Through) {
        gPointer = origin + QPoint(at.X, at.Y);
        if (!XDo(MoveTo(gPointer)) || !Settle()) {
            XDo({QStringLiteral("mouseup"), QStringLiteral("1")});
            return false;
        }
    }
    if (Held) Held();
    return XDo({QStringLiteral("mouseup"), QStringLiteral("1")}) && Settle();
}

bool DoubleClick(TControl* Control, const TPoint& At)
{
    AfterDoubleClickTime();
    const QScopeGuard pressed([] { gLastPress.start(); });
    return PointerAt(Control, At,
                     {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                      QStringLiteral("60"), QStringLiteral("1")});
}

bool Keys(const QStringList& Names)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    args += Names;
    return XDo(args) && Settle();
}

bool ShowActive(TForm* Form)
{
    Form->Show();
    return Activate(Form);
}

bool Activate(TCustomForm* Form)
{
    // A window mapped without a user's input is not always given the focus
    // by the window manager (a modal window shown a second time is not): it
    // is picked as a user picks it from the task bar.
    QWidget* window = Form->Handle()->window();
    if (!QTest::qWaitForWindowExposed(window, kActionMs)) return false;
    if (!XDo({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window->winId())}))
        return false;
    return QTest::qWaitForWindowActive(window, kActionMs);
}

bool HasFocus(TWinControl* Control)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !Control || !Control->HandleAllocated()) return false;
    return focus == Control->Handle() || Control->Handle()->isAncestorOf(focus);
}

} // namespace RealX

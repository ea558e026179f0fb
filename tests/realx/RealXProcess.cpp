#include "tests/realx/RealXProcess.h"

#include "tests/realx/RealX.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>

#include <optional>

namespace {

constexpr int kActionMs = 10000;
constexpr int kQuietMs = 15000;

// An X tool's answer on the stage, or null when it failed.
std::optional<QString> ToolOutput(const QString& Tool, const QStringList& Args)
{
    QProcess xdo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (RealXStage()) env.insert(QStringLiteral("DISPLAY"), RealXStage()->Display());
    xdo.setProcessEnvironment(env);
    xdo.start(Tool, Args);
    if (!xdo.waitForStarted(kActionMs)) return std::nullopt;
    // The test's own application goes on answering the server meanwhile (a clipboard request, say).
    if (!QTest::qWaitFor([&] { return xdo.state() == QProcess::NotRunning; }, kActionMs)) {
        xdo.kill();
        xdo.waitForFinished();
        return std::nullopt;
    }
    if (xdo.exitStatus() != QProcess::NormalExit || xdo.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(xdo.readAllStandardOutput()).trimmed();
}

std::optional<QString> XDoOutput(const QStringList& Args) { return ToolOutput(QStringLiteral("xdotool"), Args); }

// The processor time the process has used, in clock ticks, and whether it is
// running now; -1 when it is gone.
qint64 ProcessTicks(long Pid, bool& Running)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which stands in parentheses and may hold spaces.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13) return -1;
    Running = f[0] == "R";
    return f[11].toLongLong() + f[12].toLongLong();
}

} // namespace

std::unique_ptr<TRealXProgram> TRealXProgram::Start(const QString& Program, const QStringList& Args, QString& Why,
                                                    const QString& WorkDir)
{
    if (!RealXStage()) {
        Why = QStringLiteral("no real X server: ") + RealXMissing();
        return nullptr;
    }
    if (!QFileInfo(Program).isExecutable()) {
        Why = Program + QStringLiteral(" is not built");
        return nullptr;
    }
    std::unique_ptr<TRealXProgram> program(new TRealXProgram);
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/realx-program.XXXXXX"));
    home.setAutoRemove(false);
    if (!home.isValid()) {
        Why = QStringLiteral("no temporary folder for the program's home");
        return nullptr;
    }
    program->FHome = home.path();
    std::vector<std::string> args{Program.toStdString()};
    for (const QString& a : Args) args.push_back(a.toStdString());
    const std::string display = RealXStage()->Display().toStdString();
    program->FPid = SpawnChild(args,
                               {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "HOME=" + program->FHome.toStdString(),
                                "XDG_CONFIG_HOME=" + (program->FHome + QStringLiteral("/.config")).toStdString()},
                               program->FHome + QStringLiteral("/program.log"), -1, WorkDir);
    if (program->FPid <= 0 || !program->Running()) {
        Why = Program + QStringLiteral(" did not start");
        return nullptr;
    }
    return program;
}

TRealXProgram::~TRealXProgram()
{
    StopChild(FPid);
    if (!FHome.isEmpty()) QDir(FHome).removeRecursively();
}

bool TRealXProgram::Running() const
{
    return FPid > 0 && waitpid(pid_t(FPid), nullptr, WNOHANG) == 0;
}

QString TRealXProgram::Log() const
{
    QFile log(FHome + QStringLiteral("/program.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

QList<unsigned long> TRealXProgram::Windows(const QString& Pattern) const
{
    // --all: xdotool's search matches any one of its conditions unless told otherwise.
    QStringList args{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--pid"), QString::number(FPid)};
    if (!Pattern.isEmpty()) args << QStringLiteral("--name") << Pattern;
    QList<unsigned long> found;
    if (const std::optional<QString> ids = XDoOutput(args))
        for (const QString& id : ids->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) found.append(id.toULong());
    return found;
}

QList<unsigned long> TRealXProgram::WaitWindows(int Count, const QString& Pattern, int TimeoutMs) const
{
    QList<unsigned long> shown;
    (void)QTest::qWaitFor([&] { return (shown = Windows(Pattern)).size() == Count; }, TimeoutMs);
    return shown.size() == Count ? shown : QList<unsigned long>();
}

unsigned long TRealXProgram::Window(const QString& Title, int TimeoutMs) const
{
    // xdotool's name search is a pattern: the title stands for itself, whole.
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(Title) + QLatin1Char('$');
    QList<unsigned long> found;
    (void)QTest::qWaitFor([&] { return !(found = Windows(pattern)).isEmpty(); }, TimeoutMs);
    return found.isEmpty() ? 0 : found.first();
}

QList<unsigned long> TRealXProgram::Stacking()
{
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x40000d"
    const std::optional<QString> out =
        ToolOutput(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<unsigned long> ids;
    if (!out || !out->contains(QLatin1Char('#'))) return ids;
    for (const QString& id : out->section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(id.trimmed().toULong(nullptr, 16));
    return ids;
}

unsigned long TRealXProgram::Focused() const
{
    return XDoOutput({QStringLiteral("getwindowfocus")}).value_or(QString()).toULong();
}

bool TRealXProgram::Activate(const QString& Title) const
{
    const unsigned long window = Window(Title);
    // A program still opening its windows hands the focus to each newly shown one, which may
    // come after this one's activation: the program is let finish first, and the activation is
    // asked again until the window manager names this window the active one. (xdotool's own
    // --sync waits for one moment of activity and may miss it, or wait past our time-out.)
    if (!window || !Settle()) return false;
    const QString id = QString::number(window);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kQuietMs) {
        if (!XDoOutput({QStringLiteral("windowactivate"), id}) || !Settle()) return false;
        const std::optional<QString> active = XDoOutput({QStringLiteral("getactivewindow")});
        if (active && active->toULong() == window) return true;
        QTest::qWait(100);
    }
    return false;
}

bool TRealXProgram::Pick(const QString& Title) const
{
    const unsigned long window = Window(Title);
    return window && XDoOutput({QStringLiteral("windowactivate"), QString::number(window)}) && Settle();
}

bool TRealXProgram::Click(const QString& Title, const QPoint& At, int HoldMs)
{
    const unsigned long window = Window(Title);
    return window && Click(window, At, HoldMs);
}

bool TRealXProgram::Click(unsigned long Id, const QPoint& At, int HoldMs)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QElapsedTimer clock;
    clock.start();
    if (FLastPress >= 0) {
        const qint64 since = clock.msecsSinceReference() - FLastPress;
        if (since <= interval) QTest::qWait(int(interval - since) + 1);
    }
    // The pointer rests over the point first, as a hand's does before it presses.
    const QStringList move{QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(Id),
                           QString::number(At.x()), QString::number(At.y())};
    if (!XDoOutput(move) || !Settle()) return false;
    FLastPress = clock.msecsSinceReference();
    return XDoOutput({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                      QString::number(HoldMs / 1000.0, 'f', 3), QStringLiteral("mouseup"), QStringLiteral("1")}) &&
           Settle();
}

bool TRealXProgram::Keys(const QStringList& Names) const
{
    return XDoOutput(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + Names) &&
           Settle();
}

bool TRealXProgram::Settle() const
{
    // The server hands the program what was sent at once; the program has
    // handled it when it sleeps again and its processor time stands still
    // over a few looks (a caret's blink costs less than a tick).
    QTest::qWait(60);
    QElapsedTimer clock;
    clock.start();
    qint64 last = -2;
    int still = 0;
    while (clock.elapsed() < kQuietMs) {
        bool running = false;
        const qint64 ticks = ProcessTicks(FPid, running);
        if (ticks < 0) return false;
        still = ticks == last && !running ? still + 1 : 0;
        if (still >= 3) return true;
        last = ticks;
        QTest::qWait(40);
    }
    return false;
}

QImage TRealXProgram::Grab(const QString& Title) const
{
    const unsigned long window = Window(Title);
    if (!window) return {};
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage();
}

namespace RealXClipboard {

QString Text() { return QGuiApplication::clipboard()->text(); }

void Put(const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
    (void)QTest::qWaitFor([&] { return QGuiApplication::clipboard()->ownsClipboard(); }, kActionMs);
}

QString WaitForOther(const QString& Was, int TimeoutMs)
{
    QString now = Was;
    (void)QTest::qWaitFor(
        [&] {
            if (QGuiApplication::clipboard()->ownsClipboard()) return false;
            now = Text();
            return now != Was;
        },
        TimeoutMs);
    return now;
}

} // namespace RealXClipboard

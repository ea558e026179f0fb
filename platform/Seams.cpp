/*
 * Routes the program's contact with the desktop (message boxes, file dialogs, modal loop steps,
 * opening URLs, starting programs, timers and time, monitor layout, popup menus, drag and drop, Qt
 * dialogs) through one table of handlers. RealSeams fills that table with the Qt and POSIX
 * implementations here. Seams holds one such table, built on first use, and every free function
 * below reads its handler from it at each call, so changing a member of that table redirects every
 * caller. MessageBoxRequestFromFlags and ToQtFilters turn window-system style flags and filter
 * strings into the request and Qt forms the handlers take.
 */
#include "platform/Seams.h"

#include "platform/DragDrop.h"
#include "platform/DropDownPlace.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Menus.h"

#include <QDialog>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <signal.h>
#include <sys/types.h>

// ---- File dialog filters ----------------------------------------------------------
// "Text files|*.txt|All|*.*" -> "Text files (*.txt);;All (*.*)". A description that already shows its
// patterns, as "Text files (*.txt)|*.txt" does, is taken as it is: Qt would show them twice.
QStringList ToQtFilters(const String& filter)
{
    // Parts are read in description and pattern pairs; a trailing description with no pattern is
    // dropped. Example: "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)".
    QStringList result;
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        const QString description = parts[i].trimmed();
        // The shown patterns are matched in both forms, with spaces and with the original
        // semicolons, so either way of writing them in the description is kept as it is.
        result << (description.endsWith(shown) || description.endsWith(QStringLiteral("(%1)").arg(parts[i + 1]))
                       ? description
                       : QStringLiteral("%1 %2").arg(parts[i], shown));
    }
    return result;
}

// ---- Message box requests ---------------------------------------------------------
namespace {

String ButtonCaption(int id)
{
    switch (id) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("&Abort");
    case IDRETRY: return QStringLiteral("&Retry");
    case IDIGNORE: return QStringLiteral("&Ignore");
    case IDYES: return QStringLiteral("&Yes");
    case IDNO: return QStringLiteral("&No");
    case IDCLOSE: return QStringLiteral("&Close");
    case IDHELP: return QStringLiteral("&Help");
    case IDTRYAGAIN: return QStringLiteral("&Try Again");
    case IDCONTINUE: return QStringLiteral("&Continue");
    // An unknown id is captioned with its number, so every button still gets a label.
    default: return QString::number(id);
    }
}

} // namespace

TMessageBoxRequest MessageBoxRequestFromFlags(const String& text, const String& caption, unsigned flags)
{
    TMessageBoxRequest r;
    r.Text = text;
    r.Caption = caption;
    r.Flags = flags;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: r.Buttons = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: r.Buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: r.Buttons = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: r.Buttons = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: r.Buttons = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: r.Buttons = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    // MB_OK and any type not listed here give a box with only OK.
    default: r.Buttons = {IDOK}; break;
    }
    for (int id : r.Buttons) r.ButtonCaptions.push_back(ButtonCaption(id));
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: r.Icon = TMsgBoxIcon::Error; break;
    case MB_ICONQUESTION: r.Icon = TMsgBoxIcon::Question; break;
    case MB_ICONWARNING: r.Icon = TMsgBoxIcon::Warning; break;
    case MB_ICONINFORMATION: r.Icon = TMsgBoxIcon::Information; break;
    default: r.Icon = TMsgBoxIcon::None; break;
    }
    // The default button field counts from the first button: MB_DEFBUTTON2 gives index 1. An index
    // past the buttons falls back to the first, so MB_YESNO with MB_DEFBUTTON3 defaults to Yes.
    const std::size_t def = (flags & MB_DEFMASK) >> 8;
    r.DefaultButton = r.Buttons[def < r.Buttons.size() ? def : 0];
    // Escape answers Cancel when there is such a button; a box with only OK
    // answers OK; a Yes/No box cannot be escaped, and closing it is refused
    // by the platform: the default answer stands in for that.
    auto has = [&](int id) { return std::find(r.Buttons.begin(), r.Buttons.end(), id) != r.Buttons.end(); };
    r.CancelButton = has(IDCANCEL) ? IDCANCEL : (r.Buttons.size() == 1 ? r.Buttons[0] : r.DefaultButton);
    return r;
}

// ---- Clocks --------------------------------------------------------------------------
struct TSystemClock::TImpl {
    // Ids start at 1, so 0 is never issued for a running timer.
    TTimerId NextId = 1;
    std::map<TTimerId, QTimer*> Timers;
};

TSystemClock::TSystemClock() : FImpl(std::make_unique<TImpl>()) {}

TSystemClock::~TSystemClock()
{
    // The timers have no Qt parent, so the clock owns them and deletes the ones still running.
    for (auto& [id, timer] : FImpl->Timers) delete timer;
}

std::uint64_t TSystemClock::TickCount()
{
    using namespace std::chrono;
    // A steady clock with an unspecified epoch: only differences between readings mean anything,
    // and they never go backwards.
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TSystemClock::Sleep(unsigned ms)
{
    // Blocks the calling thread without processing events.
    QThread::msleep(ms);
}

TClock::TTimerId TSystemClock::StartTimer(unsigned intervalMs, std::function<void()> onTick)
{
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    // An interval of 0 becomes 1 ms.
    timer->setInterval(int(std::max(1u, intervalMs)));
    const TTimerId id = FImpl->NextId++;
    // The timer is the connection's context, so the callback is dropped along with the timer.
    QObject::connect(timer, &QTimer::timeout, timer, [tick = std::move(onTick)] { tick(); });
    FImpl->Timers[id] = timer;
    timer->start();
    return id;
}

void TSystemClock::StopTimer(TTimerId id)
{
    auto it = FImpl->Timers.find(id);
    // An unknown or already stopped id is ignored.
    if (it == FImpl->Timers.end()) return;
    it->second->stop();
    // The timer may be stopping itself from inside its own tick.
    it->second->deleteLater();
    FImpl->Timers.erase(it);
}

// ---- Real handlers ------------------------------------------------------------------
namespace {

QMessageBox::Icon ToQtIcon(TMsgBoxIcon icon)
{
    switch (icon) {
    case TMsgBoxIcon::Error: return QMessageBox::Critical;
    case TMsgBoxIcon::Warning: return QMessageBox::Warning;
    case TMsgBoxIcon::Information: return QMessageBox::Information;
    case TMsgBoxIcon::Question: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

int RealMessageBox(const TMessageBoxRequest& r)
{
    QMessageBox box(ToQtIcon(r.Icon), r.Caption, r.Text);
    std::map<QAbstractButton*, int> answers;
    for (std::size_t i = 0; i < r.Buttons.size(); ++i) {
        const String caption = i < r.ButtonCaptions.size() ? r.ButtonCaptions[i] : ButtonCaption(r.Buttons[i]);
        // Buttons are added in request order with ActionRole, and the map gives back each one's
        // id. Captions fall back to the standard ones when the request lists fewer.
        QPushButton* b = box.addButton(caption, QMessageBox::ActionRole);
        answers[b] = r.Buttons[i];
        if (r.Buttons[i] == r.DefaultButton) box.setDefaultButton(b);
        if (r.Buttons[i] == r.CancelButton) box.setEscapeButton(b);
    }
    box.exec();
    auto it = answers.find(box.clickedButton());
    // A box closed without a click has no clicked button and answers with the cancel button.
    return it != answers.end() ? it->second : r.CancelButton;
}


TFileDialogAnswer RealFileDialog(const TFileDialogRequest& r)
{
    // Without a given parent, the dialog centres on the active window.
    QFileDialog dialog(r.Parent ? r.Parent : QApplication::activeWindow(), r.Title, r.InitialDir);
    const bool save = r.Kind == TFileDialogRequest::TKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts any name. Opening with multi-select needs existing files. A single open needs
    // an existing file only when FileMustExist is set.
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : (r.AllowMultiSelect ? QFileDialog::ExistingFiles
                                                  : (r.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile)));
    if (!r.OverwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = ToQtFilters(r.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; values outside the list are clamped to its first or last
        // entry.
        const int index = std::clamp(r.FilterIndex, 1, int(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!r.DefaultExt.isEmpty()) dialog.setDefaultSuffix(r.DefaultExt);
    if (!r.FileName.isEmpty()) dialog.selectFile(r.FileName);
    TFileDialogAnswer answer;
    if (dialog.exec() != QDialog::Accepted) return answer;
    answer.Accepted = true;
    for (const QString& f : dialog.selectedFiles()) answer.FileNames.push_back(f);
    const int chosen = int(filters.indexOf(dialog.selectedNameFilter()));
    // Answers with a 1-based filter index, or 0 when the chosen filter is not in the list.
    answer.FilterIndex = chosen >= 0 ? chosen + 1 : 0;
    return answer;
}

void RealModalStep(TCustomForm&)
{
    // Each call handles one pending message; the form is not used.
    Application->HandleMessage();
}

bool RealOpenUrl(const String& url)
{
    // fromUserInput also takes text without a scheme, such as a bare host or local path. An
    // invalid result answers false without opening anything.
    const QUrl u = QUrl::fromUserInput(url);
    return u.isValid() && QDesktopServices::openUrl(u);
}

// A program started apart from us: its end is seen by polling its id. Its
// exit code is not ours to read once it runs on its own, so it reads 0.
class TDetachedProcess : public TProcessHandle {
public:
    explicit TDetachedProcess(qint64 pid) : FPid(pid) {}
    std::uint32_t ExitCode() override
    {
        // Signal 0 only checks that the process exists. EPERM means it exists but cannot be
        // signalled by us, so it also counts as alive.
        const bool alive = ::kill(pid_t(FPid), 0) == 0 || errno == EPERM;
        return alive ? STILL_ACTIVE : 0;
    }

private:
    qint64 FPid;
};

std::shared_ptr<TProcessHandle> RealStartProgram(const TProgramStart& s)
{
    qint64 pid = 0;
    // The parameter string is split with shell-like quoting into separate arguments.
    const QStringList args = QProcess::splitCommand(s.Parameters);
    if (!QProcess::startDetached(s.Path, args, s.Folder, &pid) || pid <= 0) return nullptr;
    return std::make_shared<TDetachedProcess>(pid);
}

std::vector<TMonitorInfo> RealMonitors()
{
    std::vector<TMonitorInfo> list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect b = screen->geometry();
        const QRect w = screen->availableGeometry();
        // QRect's right() and bottom() are inclusive, so 1 is added to make exclusive edges: a
        // 1920-wide screen at x 0 gets Right 1920.
        list.push_back({Rect(b.left(), b.top(), b.right() + 1, b.bottom() + 1),
                        Rect(w.left(), w.top(), w.right() + 1, w.bottom() + 1), screen == primary});
    }
    return list;
}

} // namespace

TSeamHandlers RealSeams()
{
    TSeamHandlers h;
    h.MessageBox = RealMessageBox;
    h.FileDialog = RealFileDialog;
    h.ModalStep = RealModalStep;
    h.OpenUrl = RealOpenUrl;
    h.StartProgram = RealStartProgram;
    h.HttpUrl = [](const String& url) { return url; };
    h.PopupMenu = [](TPopupMenu* menu, int x, int y) { ShowPopupMenuWindow(*menu, x, y); };
    h.Clock = std::make_shared<TSystemClock>();
    h.Monitors = RealMonitors;
    h.DragDrop = RealDoDragDrop;
    h.QtDialog = [](QDialog& dialog) { return dialog.exec(); };
    return h;
}

TSeamHandlers& Seams()
{
    // Built from the real handlers on first call; the C++ runtime makes that first initialization
    // thread-safe.
    static TSeamHandlers handlers = RealSeams();
    return handlers;
}

int ShowMessageBox(const TMessageBoxRequest& request)
{
    return Seams().MessageBox(request);
}

std::shared_ptr<TClock> CurrentClock()
{
    return Seams().Clock;
}

std::uint64_t GetTickCount64()
{
    return Seams().Clock->TickCount();
}

std::uint32_t GetTickCount()
{
    // Truncates to 32 bits, so the value wraps after about 49.7 days.
    return std::uint32_t(GetTickCount64());
}

void Sleep(unsigned ms)
{
    Seams().Clock->Sleep(ms);
}

bool OpenUrl(const String& url)
{
    return Seams().OpenUrl(url);
}

std::shared_ptr<TProcessHandle> StartProgram(const TProgramStart& start)
{
    return Seams().StartProgram(start);
}

std::vector<TMonitorInfo> Monitors()
{
    // A table with no monitor handler reports no monitors.
    return Seams().Monitors ? Seams().Monitors() : std::vector<TMonitorInfo>{};
}

bool MonitorFromPoint(const TPoint& point, TMonitorInfo& monitor)
{
    const std::vector<TMonitorInfo> list = Monitors();
    long long best = -1;
    for (const TMonitorInfo& m : list) {
        const TRect& b = m.Bounds;
        // Distance from the point to the rectangle on each axis, with exclusive right and bottom
        // edges; a point inside gives 0. Example: x 2000 against a monitor spanning 0 to 1920
        // gives dx 81.
        const long long dx = point.X < b.Left ? b.Left - point.X : point.X >= b.Right ? point.X - b.Right + 1 : 0;
        const long long dy = point.Y < b.Top ? b.Top - point.Y : point.Y >= b.Bottom ? point.Y - b.Bottom + 1 : 0;
        const long long distance = dx * dx + dy * dy;
        // The strict comparison keeps the earliest monitor on a tie. The function fails only when
        // there are no monitors.
        if (best < 0 || distance < best) {
            best = distance;
            monitor = m;
        }
    }
    return best >= 0;
}

namespace {
bool PrimaryMonitor(TMonitorInfo& monitor)
{
    const std::vector<TMonitorInfo> list = Monitors();
    for (const TMonitorInfo& m : list)
        if (m.Primary) {
            monitor = m;
            return true;
        }
    // With no monitor marked primary, the first one listed stands in.
    if (list.empty()) return false;
    monitor = list.front();
    return true;
}
} // namespace

int PrimaryScreenHeight()
{
    TMonitorInfo m;
    return PrimaryMonitor(m) ? m.Bounds.Height() : 0;
}

TRect DesktopWorkArea()
{
    TMonitorInfo m;
    return PrimaryMonitor(m) ? m.WorkArea : TRect{};
}

int RightToLeftDropLeft(const TRect& Owner, int Width)
{
    // The drop-down's right edge lines up with the owner's right edge.
    const int left = Owner.Right - Width;
    TMonitorInfo monitor;
    // The monitor is looked up at the point just below the owner's last pixel column, since Right
    // is exclusive.
    const TRect work = MonitorFromPoint({Owner.Right - 1, Owner.Bottom}, monitor) ? monitor.WorkArea : DesktopWorkArea();
    if (work.IsEmpty() || left >= work.Left) return left;
    // When the left edge would pass the work area, the list moves right, but not past the owner's
    // left edge or so far that it leaves the work area on the right, and never left of its left
    // edge. Example: owner 10 to 110, width 300, work area from 0 to 1920: left -190 becomes 10.
    return std::max(work.Left, std::min(Owner.Left, work.Right - Width));
}

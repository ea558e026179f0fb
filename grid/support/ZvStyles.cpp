/*
 * Maps office themes to grid styles and binds the platform's theme-painting functions in two
 * independent units, one for the grid and one for the drop-downs. Each unit binds at start-up or
 * on first use and unbinds when its start-up count returns to zero. The office suite's theme is
 * read from a settings store, which reports nothing unless a test store is set, with the XP colour
 * scheme as the fallback. Where the store has an office key, a notifier creates a hidden window
 * and a detached monitor thread. That thread waits for change notifications and delivers
 * WM_OFFICETHEMECHANGED on the user-interface thread to the window and to the registered windows.
 * The monitor object is freed by whichever of Stop and the thread's end comes second.
 */
#include "grid/support/ZvStyles.h"

#include "platform/Forms.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <iterator>

TZvStyle ZvStyleOfOfficeTheme(TOfficeTheme theme)
{
    // By office theme, in the order of TOfficeTheme.
    static constexpr TZvStyle styles[] = {
        TZvStyle::tsOffice2003Blue,     TZvStyle::tsOffice2003Silver, TZvStyle::tsOffice2003Olive,
        TZvStyle::tsOffice2003Classic,  TZvStyle::tsOffice2007Luna,   TZvStyle::tsOffice2007Silver,
        TZvStyle::tsOffice2007Obsidian, TZvStyle::tsOffice2010Blue,   TZvStyle::tsOffice2010Silver,
        TZvStyle::tsOffice2010Black,
        TZvStyle::tsOffice2003Blue,  // otUnknown
    };
    // Ties the table to the enum, so a theme added before otUnknown fails to compile until the
    // table has a matching entry.
    static_assert(std::size(styles) == std::size_t(TOfficeTheme::otUnknown) + 1);
    return styles[std::size_t(theme)];
}

// ---- Theme binding --------------------------------------------------------------

namespace {

TThemeLibraryProbe& LibraryProbe()
{
    // Replaced through SetThemeLibraryProbe; while it is empty, the library is taken as present.
    static TThemeLibraryProbe probe;
    return probe;
}

// The platform's theme painter is part of the program: the library is always there.
bool ThemeLibraryLoads() { return LibraryProbe() ? LibraryProbe()() : true; }

struct TThemeUnit {
    TThemeBinding Binding;
    // The unit's start-up counter: the body runs when it leaves 0, the table goes when it returns there.
    int Uses = 0;
    // A load was tried: a missing library is not looked for again on every use.
    bool Tried = false;

    void Load()
    {
        if (Binding.Loaded) return;
        // Tried is set before the probe, so Get does not retry a library that failed to load.
        Tried = true;
        if (!ThemeLibraryLoads()) {
            // Resetting leaves Loaded false, so Active returns false without calling a null
            // function.
            Binding = TThemeBinding{};
            return;
        }
        Binding.OpenThemeData = &::OpenThemeData;
        Binding.CloseThemeData = &::CloseThemeData;
        Binding.DrawThemeBackground = &::DrawThemeBackground;
        Binding.IsThemeActive = &::IsThemeActive;
        // The cast picks the overload with three String* out-parameters.
        Binding.GetCurrentThemeName = static_cast<bool (*)(String*, String*, String*)>(&::GetCurrentThemeName);
        Binding.Loaded = true;
    }
    void StartUp()
    {
        // Only the first start-up loads: after two start-ups, one Finalize keeps the binding and
        // the second clears it.
        if (Uses++ > 0) return;
        Load();
    }
    void Finalize()
    {
        // Finalize at Uses 0, with no start-up, also clears the binding.
        if (Uses > 0 && --Uses > 0) return;
        Binding = TThemeBinding{};
        Tried = false;
    }
    // A program that never ran the start-up (a tool, a test) binds on first
    // use; a use after finalization binds again.
    const TThemeBinding& Get()
    {
        if (!Tried) Load();
        return Binding;
    }
    bool Active()
    {
        const TThemeBinding& b = Get();
        // IsThemeActive is called only when the functions are bound.
        return b.Loaded && b.IsThemeActive();
    }
};

// Separate static units keep the grid's counter and binding apart from the drop-downs', so
// finalizing one leaves the other bound.
TThemeUnit& GridThemeUnit()
{
    static TThemeUnit unit;
    return unit;
}

TThemeUnit& DropDownThemeUnit()
{
    static TThemeUnit unit;
    return unit;
}

int& StyleIFUses()
{
    static int uses = 0;
    return uses;
}

}  // namespace

namespace ZvXPVS {
void LoadThemeLibrary() { GridThemeUnit().Load(); }
void Finalization() { GridThemeUnit().Finalize(); }
const TThemeBinding& Theme() { return GridThemeUnit().Get(); }
bool ThemeActive() { return GridThemeUnit().Active(); }
}  // namespace ZvXPVS

namespace ATXPVS {
void LoadThemeLibrary() { DropDownThemeUnit().Load(); }
void Finalization() { DropDownThemeUnit().Finalize(); }
const TThemeBinding& Theme() { return DropDownThemeUnit().Get(); }
bool ThemeActive() { return DropDownThemeUnit().Active(); }
}  // namespace ATXPVS

// Units that are already bound keep their binding; the new probe is asked only at the next Load of
// an unbound unit.
void SetThemeLibraryProbe(TThemeLibraryProbe Probe) { LibraryProbe() = std::move(Probe); }

// ---- Platform checks ---------------------------------------------------------------

String DefaultUIFontName() { return IsVistaOrLater() ? QStringLiteral("Segoe UI") : QStringLiteral("Tahoma"); }

int XPColorScheme()
{
    if (!IsWinXPOrLater()) return 0;
    const TThemeBinding& theme = ZvXPVS::Theme();
    // Any unmet condition, such as no active theme or no common controls 6, gives 0.
    if (!theme.Loaded || !theme.IsThemeActive() || !IsComCtl6()) return 0;
    String colorName;
    if (!theme.GetCurrentThemeName(nullptr, &colorName, nullptr)) return 0;
    // The names are tested in this order and the first contained one decides; a name containing
    // none of them gives 0.
    if (colorName.contains(QStringLiteral("NormalColor"))) return 1;
    if (colorName.contains(QStringLiteral("HomeStead"))) return 2;
    if (colorName.contains(QStringLiteral("Metallic"))) return 3;
    return 0;
}

// ---- The office suite's theme --------------------------------------------------------

const String OfficeKey2010 = QStringLiteral("Software\\Microsoft\\Office\\14.0\\Common");
const String OfficeKey2007 = QStringLiteral("Software\\Microsoft\\Office\\12.0\\Common");

namespace {
class TNoOfficeSettings : public TOfficeSettingsStore {
public:
    bool KeyExists(const String&) const override { return false; }
    bool ReadInteger(const String&, const String&, int&) const override { return false; }
};
}  // namespace

namespace {
// A null pointer means the built-in store that reports no keys.
std::atomic<const TOfficeSettingsStore*> TestOfficeSettings{nullptr};
}

const TOfficeSettingsStore& SystemOfficeSettings()
{
    static const TNoOfficeSettings store;
    const TOfficeSettingsStore* test = TestOfficeSettings.load();
    // The test store is not owned; whoever sets it keeps it alive until it is set back to null.
    return test ? *test : store;
}

void SetOfficeSettingsForTest(const TOfficeSettingsStore* store) { TestOfficeSettings.store(store); }

int OfficeVersionKey(const TOfficeSettingsStore& store)
{
    // The 2010 key is tried first, so a store holding both reports 2.
    if (store.KeyExists(OfficeKey2010 + QStringLiteral("\\General"))) return 2;
    if (store.KeyExists(OfficeKey2007 + QStringLiteral("\\General"))) return 1;
    return 0;
}

int ReadOfficeThemeValue(const TOfficeSettingsStore& store, const String& key)
{
    // -1 means there is no value, which keeps it apart from any integer read, 0 included.
    if (!store.KeyExists(key)) return -1;
    int value = 0;
    return store.ReadInteger(key, QStringLiteral("Theme"), value) ? value : -1;
}

TOfficeTheme DetectOfficeStyle(const TOfficeSettingsStore& store)
{
    const int v2010 = ReadOfficeThemeValue(store, OfficeKey2010);
    switch (v2010) {
    case 1: return TOfficeTheme::ot2010Blue;
    case 2: return TOfficeTheme::ot2010Silver;
    case 3: return TOfficeTheme::ot2010Black;
    default: break;
    }
    // A 2010 value outside 1..3, such as 0, gives ot2003Blue without looking at 2007.
    if (v2010 != -1) return TOfficeTheme::ot2003Blue;
    const int v2007 = ReadOfficeThemeValue(store, OfficeKey2007);
    switch (v2007) {
    case 1: return TOfficeTheme::ot2007Blue;
    case 2: return TOfficeTheme::ot2007Silver;
    case 3: return TOfficeTheme::ot2007Black;
    default: break;
    }
    if (v2007 != -1) return TOfficeTheme::ot2003Blue;
    // With neither suite's value present, the XP scheme decides; 1 and any unlisted value give
    // blue.
    switch (XPColorScheme()) {
    case 0: return TOfficeTheme::ot2003Classic;
    case 2: return TOfficeTheme::ot2003Olive;
    case 3: return TOfficeTheme::ot2003Silver;
    default: return TOfficeTheme::ot2003Blue;
    }
}

// ---- Theme notifier ----------------------------------------------------------------

namespace {
void CheckHandleIndex(int index, int count)
{
    // Insert checks separately because it also accepts index == Count, which appends.
    if (index < 0 || index >= count) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}
}  // namespace

int THandleList::Add(QWidget* handle)
{
    FItems.push_back(handle);
    // Duplicates are accepted here; AddWindow checks for them first.
    return Count() - 1;
}

void THandleList::Insert(int index, QWidget* handle)
{
    if (index < 0 || index > Count()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    FItems.insert(FItems.begin() + index, handle);
}

void THandleList::Delete(int index)
{
    CheckHandleIndex(index, Count());
    FItems.erase(FItems.begin() + index);
}

void THandleList::DeleteValue(QWidget* handle)
{
    const auto it = std::find(FItems.begin(), FItems.end(), handle);
    // Only the first occurrence is removed.
    if (it != FItems.end()) FItems.erase(it);
}

bool THandleList::HasValue(QWidget* handle) const
{
    return std::find(FItems.begin(), FItems.end(), handle) != FItems.end();
}

QWidget* THandleList::GetInteger(int index) const
{
    CheckHandleIndex(index, Count());
    return FItems[std::size_t(index)];
}

void THandleList::SetInteger(int index, QWidget* handle)
{
    CheckHandleIndex(index, Count());
    FItems[std::size_t(index)] = handle;
}

// ---- The watcher thread ------------------------------------------------------------------

const String HKEY_CURRENT_USER_NAME = QStringLiteral("HKEY_CURRENT_USER");

namespace {
std::atomic<int> RunningMonitors{0};

// A lock apart from each monitor's own, because the last error is shared by all monitors.
std::mutex& ErrorLock()
{
    static std::mutex lock;
    return lock;
}

String& LastMonitorError()
{
    static String error;
    return error;
}

// Sends the message on the user-interface thread and waits until it is handled
// there. A window gone meanwhile is no longer found and gets nothing.
void SendThemeChange(QWidget* handle, const String& key)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !handle) return;
    // BlockingQueuedConnection makes the worker wait until the lambda has run, which keeps the
    // captured reference to key valid.
    QMetaObject::invokeMethod(
        app,
        [handle, &key] {
            // The LPARAM carries the address of key, which is valid only during this send.
            if (TWinControl* control = FindControl(handle))
                SendMessage(control, WM_OFFICETHEMECHANGED, 0, reinterpret_cast<LPARAM>(&key));
        },
        Qt::BlockingQueuedConnection);
}
}  // namespace

// The event the registry signals and Stop sets, with the terminated mark; the
// store's notification may outlive the thread, so it holds this state, not the thread.
struct TRegMonitorThread::TShared {
    std::mutex Lock;
    std::condition_variable Event;
    bool Signalled = false;
    bool Terminated = false;
    // The thread has ended (a key that did not open ends it early): whichever of
    // the thread's end and Stop comes second frees the object, so the notifier's
    // reference stays good until it lets go with Stop.
    bool Ended = false;
};

TRegMonitorThread::TRegMonitorThread() : FShared(std::make_shared<TShared>()) {}

TRegMonitorThread::~TRegMonitorThread() = default;

void TRegMonitorThread::Start()
{
    // Counted before the thread starts, so Running includes it at once; Execute decrements it at
    // its end.
    ++RunningMonitors;
    // Detached and never joined: the thread gets the raw pointer, and TShared's Ended/Terminated
    // handshake decides who deletes it.
    std::thread(&TRegMonitorThread::Execute, this).detach();
}

void TRegMonitorThread::Stop()
{
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(FShared->Lock);
        FShared->Terminated = true;
        // Terminated is set and Ended is read under one lock, so only one of Stop and Execute sees
        // the other as finished and does the delete.
        ended = FShared->Ended;
    }
    FShared->Event.notify_all();
    // When the thread has already ended, for example on a key that would not open, Stop frees the
    // object itself and touches nothing after.
    if (ended) delete this;
}

void TRegMonitorThread::AddWindow(QWidget* handle)
{
    std::lock_guard<std::mutex> lock(FShared->Lock);
    // Adding the same window twice is ignored; the shared lock guards the list against the
    // worker's copy of it.
    if (!FWinList.HasValue(handle)) FWinList.Add(handle);
}

void TRegMonitorThread::RemoveWindow(QWidget* handle)
{
    std::lock_guard<std::mutex> lock(FShared->Lock);
    FWinList.DeleteValue(handle);
}

bool TRegMonitorThread::HasWindow(QWidget* handle) const
{
    std::lock_guard<std::mutex> lock(FShared->Lock);
    return FWinList.HasValue(handle);
}

int TRegMonitorThread::WindowCount() const
{
    std::lock_guard<std::mutex> lock(FShared->Lock);
    return FWinList.Count();
}

int TRegMonitorThread::Running() { return RunningMonitors.load(); }

String TRegMonitorThread::LastError()
{
    std::lock_guard<std::mutex> lock(ErrorLock());
    return LastMonitorError();
}

void TRegMonitorThread::Execute(TRegMonitorThread* self)
{
    // The shared state and settings are copied into locals, so the notification callback and the
    // code after delete self never go through the object.
    const std::shared_ptr<TShared> shared = self->FShared;
    const TOfficeSettingsStore* reg = self->FReg;
    const String key = self->FKey;
    // A filter of 0 watches every kind of change.
    const int filter = self->FFilter == 0 ? REG_NOTIFY_ALL : self->FFilter;
    auto ask = [&] {
        // Each round arms one notification: the key must exist and NotifyChange must accept the
        // callback, which sets Signalled under the lock and wakes the wait.
        return reg && reg->KeyExists(key) && reg->NotifyChange(key, self->FWatchSub, filter, [shared] {
            {
                std::lock_guard<std::mutex> lock(shared->Lock);
                shared->Signalled = true;
            }
            shared->Event.notify_all();
        });
    };
    if (!ask()) {
        std::lock_guard<std::mutex> lock(ErrorLock());
        // Only a failure of the first arming is recorded; the thread then goes straight to its
        // end.
        LastMonitorError() = QStringLiteral("Unable to open registry key ") + key;
    } else {
        for (;;) {
            std::vector<QWidget*> windows;
            {
                std::unique_lock<std::mutex> lock(shared->Lock);
                // The predicate catches a signal that arrived before the wait began, as well as a
                // Stop.
                shared->Event.wait(lock, [&] { return shared->Signalled || shared->Terminated; });
                if (shared->Terminated) break;
                // The windows are copied under the lock so that the blocking sends run without it,
                // leaving AddWindow and RemoveWindow free to take it meanwhile.
                for (int i = 0; i < self->FWinList.Count(); ++i) windows.push_back(self->FWinList.GetInteger(i));
            }
            // The own window first, then the listed ones in their order, each
            // send waiting for its window; the list may change meanwhile.
            SendThemeChange(self->FWnd, key);
            for (QWidget* window : windows) SendThemeChange(window, key);
            {
                std::lock_guard<std::mutex> lock(shared->Lock);
                // Changes signalled during the sends are folded into the round just delivered, not
                // into another round.
                shared->Signalled = false;
                if (shared->Terminated) break;
            }
            // If the key has gone and the arming fails, the thread ends without recording an
            // error.
            if (!ask()) break;
        }
    }
    bool stopped = false;
    {
        std::lock_guard<std::mutex> lock(shared->Lock);
        shared->Ended = true;
        stopped = shared->Terminated;
    }
    // Counterpart of Stop: the thread frees the object only when Stop came first.
    if (stopped) delete self;
    --RunningMonitors;
}

// ---- Theme notifier ----------------------------------------------------------------

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

void TThemeNotifierWindow::WndProc(TMessage& Message)
{
    // The message ends here and does not reach the base WndProc.
    if (Message.Msg == WM_OFFICETHEMECHANGED) {
        if (FOnOfficeThemeChange) FOnOfficeThemeChange(this);
        return;
    }
    TWinControl::WndProc(Message);
}

namespace {
TThemeNotifier* NotifierInstance = nullptr;
}

TThemeNotifier::TThemeNotifier(TComponent* AOwner) : TComponent(AOwner)
{
    // Only where an office suite keeps its settings; this desktop has none, so
    // the system store gives 0: no window, no thread.
    const TOfficeSettingsStore& store = SystemOfficeSettings();
    const int version = OfficeVersionKey(store);
    if (version != 1 && version != 2) return;
    // The window is created with this notifier as its owner and is parented to AOwner when that is
    // a windowed control.
    FNotifier = new TThemeNotifierWindow(this);
    if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) FNotifier->SetParent(parent);
    // The window's event is raised again as the notifier's own, with the notifier as Sender.
    FNotifier->FOnOfficeThemeChange = [this](TObject*) {
        if (OnOfficeThemeChange) OnOfficeThemeChange(this);
    };
    FRegMonitorThread = new TRegMonitorThread;
    FRegMonitorThread->FReg = &store;
    // The notifier's own window is the first to receive each change.
    FRegMonitorThread->FWnd = FNotifier->Handle();
    FRegMonitorThread->FFilter = REG_NOTIFY_CHANGE_LAST_SET;
    // Version 2 watches the 2010 key and version 1 the 2007 key, subkeys included.
    FRegMonitorThread->FKey = version == 2 ? OfficeKey2010 : OfficeKey2007;
    FRegMonitorThread->FRootKey = HKEY_CURRENT_USER_NAME;
    FRegMonitorThread->FWatchSub = true;
    FRegMonitorThread->Start();
}

TThemeNotifier::~TThemeNotifier()
{
    // The thread ends by itself once woken; it is not waited for.
    if (FRegMonitorThread) FRegMonitorThread->Stop();
    FRegMonitorThread = nullptr;
    // Clears the single instance only when it is this one.
    if (NotifierInstance == this) NotifierInstance = nullptr;
}

void TThemeNotifier::RegisterWindow(QWidget* handle)
{
    if (FRegMonitorThread) FRegMonitorThread->AddWindow(handle);
}

void TThemeNotifier::UnRegisterWindow(QWidget* handle)
{
    if (FRegMonitorThread) FRegMonitorThread->RemoveWindow(handle);
}

TThemeNotifier* ThemeNotifierInstance(TComponent* AOwner)
{
    // One notifier serves the program, and the owners passed by later callers are ignored.
    if (NotifierInstance) return NotifierInstance;
    TComponent* owner = AOwner;
    // The main form is the preferred owner once it has a window; otherwise AOwner is used, which
    // may be null.
    if (Application && Application->MainForm() && Application->MainForm()->HandleAllocated())
        owner = Application->MainForm();
    NotifierInstance = new TThemeNotifier(owner);
    return NotifierInstance;
}

// ---- Module start-ups ---------------------------------------------------------------

void ZvStyleIFStartUp()
{
    if (StyleIFUses()++ > 0) return;
    // Only the first start-up forgets the instance, and it does not free it.
    NotifierInstance = nullptr;
}

void ZvXPVSStartUp() { GridThemeUnit().StartUp(); }

void ATXPVSStartUp() { DropDownThemeUnit().StartUp(); }

void ResetStyleStartUpsForTest()
{
    // Counters and bindings return to their initial state, so the next Get binds again and the
    // next start-up counts from 0.
    StyleIFUses() = 0;
    GridThemeUnit() = TThemeUnit{};
    DropDownThemeUnit() = TThemeUnit{};
}

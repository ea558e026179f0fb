#pragma once
// Style and theme support of the grid and its controls: the theme binding
// they draw themed parts through, the version and colour-scheme checks, the
// office-suite theme the grids can follow, the style vocabulary shared by the
// styled controls, and the notifier that tells grid windows about a changed
// office theme.

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"
#include "platform/Themes.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// ---- Style vocabulary ---------------------------------------------------------
enum class TZvStyle {
    tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
    tsOffice2007Obsidian, tsWindowsXP, tsWhidbey, tsCustom, tsOffice2007Silver, tsWindowsVista, tsWindows7,
    tsTerminal, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black
};

enum class TOfficeTheme {
    ot2003Blue, ot2003Silver, ot2003Olive, ot2003Classic, ot2007Blue, ot2007Silver, ot2007Black, ot2010Blue,
    ot2010Silver, ot2010Black, otUnknown
};

struct TColorTone {
    TColor BrushColor = clNone;
    TColor BorderColor = clNone;
    TColor TextColor = clNone;
    bool operator==(const TColorTone&) const = default;
};

struct TColorTones {
    TColorTone Background;
    TColorTone Foreground;
    TColorTone Selected;
    TColorTone Hover;
    TColorTone Disabled;
    bool operator==(const TColorTones&) const = default;
};

// Lets a caller restyle any styled control without knowing its class.
class IZvStyle {
public:
    virtual ~IZvStyle() = default;
    virtual void SetComponentStyle(TZvStyle AStyle) = 0;
};

class IZvTones {
public:
    virtual ~IZvTones() = default;
    virtual void SetColorTones(const TColorTones& ATones) = 0;
};

// The grid's style for an office theme (otUnknown: tsOffice2003Blue).
TZvStyle ZvStyleOfOfficeTheme(TOfficeTheme theme);

// ---- Theme binding --------------------------------------------------------------
// The theme functions the controls call, bound once per unit at start-up
// (ZvXPVS for the grid and its editors, ATXPVS for the drop-down controls).
// Here they are the platform's theme painter, which is always there.
struct TThemeBinding {
    bool Loaded = false;
    HTHEME (*OpenThemeData)(TWinControl* control, const String& classList) = nullptr;
    void (*CloseThemeData)(HTHEME theme) = nullptr;
    bool (*DrawThemeBackground)(HTHEME theme, TCanvas& canvas, int partId, int stateId, const TRect& rect,
                                const TRect* clip) = nullptr;
    bool (*IsThemeActive)() = nullptr;
    bool (*GetCurrentThemeName)(String* fileName, String* colorName, String* sizeName) = nullptr;
};

namespace ZvXPVS {
// Binds the table unless it is bound; the start-up of the unit runs it once.
// Without the theme library the table stays empty and is not loaded.
void LoadThemeLibrary();
// Counts one start-up back; the last one releases the table.
void Finalization();
// A unit that was never started binds on first use, as its start-up would.
const TThemeBinding& Theme();
// The table is bound and the platform reports an active theme: themed drawing.
bool ThemeActive();
}

namespace ATXPVS {
void LoadThemeLibrary();
void Finalization();
const TThemeBinding& Theme();
bool ThemeActive();
}

// Whether the platform's theme library loads. Test hook: an empty probe puts
// back the platform's own (which always has it).
using TThemeLibraryProbe = std::function<bool()>;
void SetThemeLibraryProbe(TThemeLibraryProbe Probe);

// ---- Module start-ups ---------------------------------------------------------------
// The style interfaces' start-up: forgets the theme notifier, which is made on first use.
void ZvStyleIFStartUp();
// The theme bindings' start-ups: each binds its table, once.
void ZvXPVSStartUp();
void ATXPVSStartUp();
// Test hook: forgets the three start-ups and releases both tables.
void ResetStyleStartUpsForTest();

// ---- Platform checks ---------------------------------------------------------------
// "Segoe UI" on newer platforms, else "Tahoma".
String DefaultUIFontName();
// 0 without an active theme (or on an old platform); else the colour scheme of
// the visual style: 1 blue ("NormalColor"), 2 olive ("HomeStead"), 3 silver
// ("Metallic"), 0 any other.
int XPColorScheme();

// ---- The office suite's theme --------------------------------------------------------
// Where an office suite keeps its settings. This desktop has neither a
// registry nor such a suite: the system store has no key at all. Tests hand
// in a store of their own.
class TOfficeSettingsStore {
public:
    virtual ~TOfficeSettingsStore() = default;
    virtual bool KeyExists(const String& key) const = 0;
    // False when the key or its integer value is missing.
    virtual bool ReadInteger(const String& key, const String& name, int& value) const = 0;
    // Asks to be told, once, of the next change under the key (its subkeys too
    // with `subtree`) that the filter names: `changed` is then called, from any
    // thread. False when the key does not open. A store without changes never calls.
    virtual bool NotifyChange(const String& key, bool subtree, int filter, std::function<void()> changed) const
    {
        return (void)key, (void)subtree, (void)filter, (void)changed, false;
    }
};
// The store the office theme is read from: the system's, or the one a test set.
const TOfficeSettingsStore& SystemOfficeSettings();
// Test hook: null puts back the system's store.
void SetOfficeSettingsForTest(const TOfficeSettingsStore* store);

extern const String OfficeKey2010;          // ...\Office\14.0\Common
extern const String OfficeKey2007;          // ...\Office\12.0\Common

// 2 with the 2010 suite's "General" key, else 1 with the 2007 one's, else 0.
int OfficeVersionKey(const TOfficeSettingsStore& store = SystemOfficeSettings());
// The key's "Theme" value; -1 when the key or the value is missing.
int ReadOfficeThemeValue(const TOfficeSettingsStore& store, const String& key);
TOfficeTheme DetectOfficeStyle(const TOfficeSettingsStore& store = SystemOfficeSettings());

// ---- Theme notifier ----------------------------------------------------------------
// Sent to registered grid windows when the office theme changed.
constexpr UINT WM_OFFICETHEMECHANGED = WM_USER + 1969;   // 2993
constexpr UINT WM_THEMECHANGED = 0x031A;

// Window handles, each listed once by whoever adds them.
class THandleList {
public:
    int Count() const { return int(FItems.size()); }
    int Add(QWidget* handle);
    void Insert(int index, QWidget* handle);
    void Delete(int index);
    // Deletes the first equal item; nothing when absent.
    void DeleteValue(QWidget* handle);
    bool HasValue(QWidget* handle) const;
    QWidget* GetInteger(int index) const;
    void SetInteger(int index, QWidget* handle);

private:
    std::vector<QWidget*> FItems;
};

// What a change notification asks for: values' data (4); 0 stands for
// names, attributes, values and security (15).
constexpr int REG_NOTIFY_CHANGE_LAST_SET = 4;
constexpr int REG_NOTIFY_ALL = 15;
extern const String HKEY_CURRENT_USER_NAME;

// Watches one key of the office settings on a thread of its own and, on each
// change, sends WM_OFFICETHEMECHANGED to its window and then to every listed
// window, each send waiting until that window has handled it. It frees itself:
// at its thread's end once stopped, or at Stop when the thread ended before.
class TRegMonitorThread {
public:
    TRegMonitorThread();
    TRegMonitorThread(const TRegMonitorThread&) = delete;
    TRegMonitorThread& operator=(const TRegMonitorThread&) = delete;

    // Set before Start.
    const TOfficeSettingsStore* FReg = nullptr;
    String FKey;
    String FRootKey;
    bool FWatchSub = false;
    int FFilter = 0;
    QWidget* FWnd = nullptr;

    void Start();
    // Marks the thread terminated and wakes it: it ends at once. The object is
    // not to be used after.
    void Stop();

    // The window list, guarded against the sends of the thread.
    void AddWindow(QWidget* handle);
    void RemoveWindow(QWidget* handle);
    bool HasWindow(QWidget* handle) const;
    int WindowCount() const;

    // How many monitor threads are running in the process.
    static int Running();
    // The error that ended the last thread that failed ("Unable to open registry key ..."), else empty.
    static String LastError();

private:
    struct TShared;
    ~TRegMonitorThread();
    static void Execute(TRegMonitorThread* self);
    std::shared_ptr<TShared> FShared;
    THandleList FWinList;
};

// The notifier's hidden window: its message WM_OFFICETHEMECHANGED fires OnOfficeThemeChange.
class TThemeNotifierWindow : public TWinControl {
public:
    explicit TThemeNotifierWindow(TComponent* AOwner);
    TNotifyEvent FOnOfficeThemeChange;

protected:
    void WndProc(TMessage& Message) override;
};

// Watches the office suite's theme where the suite keeps its settings: with
// its 2010 or 2007 settings it makes its window and its watcher thread; this
// desktop has no such suite, so the system store never gives either and
// registering a window does nothing.
class TThemeNotifier : public TComponent {
public:
    explicit TThemeNotifier(TComponent* AOwner);
    ~TThemeNotifier() override;

    // Adds the handle to the watcher's list when there is a watcher and the handle is not listed.
    void RegisterWindow(QWidget* handle);
    void UnRegisterWindow(QWidget* handle);
    TRegMonitorThread* RegMonitorThread() const { return FRegMonitorThread; }
    TThemeNotifierWindow* Notifier() const { return FNotifier; }

    TNotifyEvent OnOfficeThemeChange;

private:
    TRegMonitorThread* FRegMonitorThread = nullptr;
    TThemeNotifierWindow* FNotifier = nullptr;
};

// The process's one notifier: created on first use, owned by the main form
// when that has a window, else by `AOwner`.
TThemeNotifier* ThemeNotifierInstance(TComponent* AOwner);

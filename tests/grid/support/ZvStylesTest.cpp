/*
 * Checks the grid's style support: platform theme answers, the two theme bindings and the counting
 * of their start-ups and finalizations, detection of an office suite's theme from its settings and
 * its mapping to grid styles, the handle list, and the theme notifier. FakeOfficeSettings lets
 * each case set which keys exist and what "Theme" values they hold; WatchedOfficeSettings adds
 * change reports that a test fires by hand. The notifier tests install the store through
 * OfficeSettingsInUse before building the notifier, whose watcher thread asks the store to report
 * changes and, on each one, tells the notifier's own handler and then every registered window by a
 * WM_OFFICETHEMECHANGED message. ThemeSwitch and OfficeSettingsInUse give back the process-wide
 * state when their scope ends.
 */
#include "grid/support/ZvStyles.h"

#include "platform/Forms.h"
#include "platform/Themes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <map>
#include <mutex>

namespace {

// An office suite's settings as a test describes them: keys, and "Theme" values per key.
class FakeOfficeSettings : public TOfficeSettingsStore {
public:
    // A key with a negative value exists but ReadInteger reports no value for it.
    std::map<String, int> Themes;   // key -> value; a key without value maps to -1
    // Keys that exist without holding any "Theme" value.
    std::vector<String> Keys;

    bool KeyExists(const String& key) const override
    {
        // A key exists if it is listed or has any entry in Themes, so a key mapped to -1 still
        // exists.
        return std::find(Keys.begin(), Keys.end(), key) != Keys.end() || Themes.count(key) > 0;
    }
    bool ReadInteger(const String& key, const String& name, int& value) const override
    {
        const auto it = Themes.find(key);
        // Only the name "Theme" is readable; on false, value is left untouched.
        if (name != QStringLiteral("Theme") || it == Themes.end() || it->second < 0) return false;
        value = it->second;
        return true;
    }
};

// Restores the theme switch whatever a test did with it.
class ThemeSwitch {
public:
    // SetThemeActiveForTest returns the switch's earlier value, which the destructor puts back.
    explicit ThemeSwitch(bool active) : FPrevious(SetThemeActiveForTest(active)) {}
    ~ThemeSwitch() { SetThemeActiveForTest(FPrevious); }

private:
    bool FPrevious;
};

TEST(Styles, PlatformChecksAnswerAsACurrentThemedSystem)
{
    EXPECT_EQ(DefaultUIFontName(), QStringLiteral("Segoe UI"));
    // The scheme is 1 while the theme is active and 0 once the switch is off; ThemeSwitch restores
    // it at the end of the test.
    EXPECT_EQ(XPColorScheme(), 1) << "the blue scheme";
    ThemeSwitch off(false);
    EXPECT_EQ(XPColorScheme(), 0);
}

TEST(Styles, ThemeBindingsServeThemedDrawing)
{
    for (const TThemeBinding* binding : {&ZvXPVS::Theme(), &ATXPVS::Theme()}) {
        ASSERT_TRUE(binding->Loaded);
        // Each of the five entry points must be bound before any is called.
        ASSERT_TRUE(binding->OpenThemeData && binding->CloseThemeData && binding->DrawThemeBackground
                    && binding->IsThemeActive && binding->GetCurrentThemeName);
        EXPECT_TRUE(binding->IsThemeActive());
        HTHEME theme = binding->OpenThemeData(nullptr, QStringLiteral("button"));
        TBitmap bmp(20, 20);
        EXPECT_TRUE(binding->DrawThemeBackground(theme, *bmp.Canvas(), BP_PUSHBUTTON, PBS_NORMAL, Rect(0, 0, 20, 20),
                                                 nullptr));
        binding->CloseThemeData(theme);
    }
    // Finalization releases the table; the next use binds it again.
    ZvXPVS::Finalization();
    EXPECT_TRUE(ZvXPVS::Theme().Loaded);
}

// Each start-up counts a user of its binding: the table goes with the last
// finalization, and a later use looks for the library again.
TEST(Styles, ThemeBindingsLiveFromTheFirstStartUpToTheLastFinalization)
{
    // Clears start-up counts left by earlier tests, so only the three start-ups below hold the
    // bindings.
    ResetStyleStartUpsForTest();
    ZvXPVSStartUp();
    ATXPVSStartUp();
    // Two start-ups of the same binding need two finalizations before its table goes.
    ATXPVSStartUp();
    // The probe is set after the start-ups, so only a later search for the library sees it
    // missing.
    SetThemeLibraryProbe([] { return false; });
    ATXPVS::Finalization();
    EXPECT_TRUE(ATXPVS::Theme().Loaded) << "one start-up still holds the table";
    ATXPVS::Finalization();
    EXPECT_FALSE(ATXPVS::Theme().Loaded) << "released; the library is gone when looked for again";
    EXPECT_FALSE(ATXPVS::ThemeActive());
    EXPECT_TRUE(ZvXPVS::Theme().Loaded) << "the grid's binding bound itself before the library went";
    // An empty probe returns to the normal lookup, and after the reset the binding binds again on
    // first use.
    SetThemeLibraryProbe({});
    ResetStyleStartUpsForTest();
    EXPECT_TRUE(ATXPVS::Theme().Loaded);
}

TEST(Styles, OfficeThemeDetection)
{
    struct Case {
        int v2010;   // -2: no key, -1: key without value
        int v2007;
        bool themeActive;
        TOfficeTheme expected;
    } cases[] = {
        {-2, -2, false, TOfficeTheme::ot2003Classic},
        {-2, -2, true, TOfficeTheme::ot2003Blue},    // the blue XP scheme
        {1, 2, true, TOfficeTheme::ot2010Blue},
        {2, -2, true, TOfficeTheme::ot2010Silver},
        {3, -2, true, TOfficeTheme::ot2010Black},
        {4, 3, true, TOfficeTheme::ot2003Blue},      // a 2010 value outside 1-3 does not look at 2007
        {-1, 1, true, TOfficeTheme::ot2007Blue},
        {-2, 2, true, TOfficeTheme::ot2007Silver},
        {-2, 3, false, TOfficeTheme::ot2007Black},
        {-2, 0, false, TOfficeTheme::ot2003Blue},
        {-1, -1, false, TOfficeTheme::ot2003Classic},
    };
    for (const Case& c : cases) {
        FakeOfficeSettings store;
        // -2 leaves the key out; -1 creates it without a usable value, since ReadInteger rejects
        // negatives.
        if (c.v2010 != -2) store.Themes[OfficeKey2010] = c.v2010;
        if (c.v2007 != -2) store.Themes[OfficeKey2007] = c.v2007;
        ThemeSwitch theme(c.themeActive);
        // Tracing the cases: a 2010 value from 1 to 3 decides alone; otherwise a 2007 value from 1
        // to 3 decides, whether or not the theme is active; a 2007 value of 0 gives 2003 Blue even
        // with the theme off; with no usable value, an active theme gives 2003 Blue and an
        // inactive one 2003 Classic.
        EXPECT_EQ(DetectOfficeStyle(store), c.expected) << c.v2010 << " " << c.v2007 << " " << c.themeActive;
    }
    // This desktop has no office suite: the detection follows the theme alone.
    EXPECT_EQ(DetectOfficeStyle(), TOfficeTheme::ot2003Blue);
    EXPECT_EQ(OfficeVersionKey(), 0);
}

TEST(Styles, OfficeVersionAndThemeValue)
{
    FakeOfficeSettings store;
    // The version key is 0 with neither General key, 1 with the 2007 one, and 2 once the 2010 one
    // is also present; a missing key reads as -1.
    EXPECT_EQ(OfficeVersionKey(store), 0);
    EXPECT_EQ(ReadOfficeThemeValue(store, OfficeKey2007), -1);
    store.Keys.push_back(OfficeKey2007 + QStringLiteral("\\General"));
    EXPECT_EQ(OfficeVersionKey(store), 1);
    store.Keys.push_back(OfficeKey2010 + QStringLiteral("\\General"));
    EXPECT_EQ(OfficeVersionKey(store), 2);
    store.Keys.push_back(OfficeKey2007);
    EXPECT_EQ(ReadOfficeThemeValue(store, OfficeKey2007), -1) << "key without value";
    store.Themes[OfficeKey2007] = 2;
    EXPECT_EQ(ReadOfficeThemeValue(store, OfficeKey2007), 2);
}

TEST(Styles, OfficeThemesMapToGridStyles)
{
    const std::pair<TOfficeTheme, TZvStyle> map[] = {
        {TOfficeTheme::ot2003Blue, TZvStyle::tsOffice2003Blue},
        {TOfficeTheme::ot2003Silver, TZvStyle::tsOffice2003Silver},
        {TOfficeTheme::ot2003Olive, TZvStyle::tsOffice2003Olive},
        {TOfficeTheme::ot2003Classic, TZvStyle::tsOffice2003Classic},
        {TOfficeTheme::ot2007Blue, TZvStyle::tsOffice2007Luna},
        {TOfficeTheme::ot2007Silver, TZvStyle::tsOffice2007Silver},
        {TOfficeTheme::ot2007Black, TZvStyle::tsOffice2007Obsidian},
        {TOfficeTheme::ot2010Blue, TZvStyle::tsOffice2010Blue},
        {TOfficeTheme::ot2010Silver, TZvStyle::tsOffice2010Silver},
        {TOfficeTheme::ot2010Black, TZvStyle::tsOffice2010Black},
        {TOfficeTheme::otUnknown, TZvStyle::tsOffice2003Blue},
    };
    // Streaming the theme's number names the failing row; otUnknown falls back to 2003 Blue.
    for (const auto& [theme, style] : map) EXPECT_EQ(ZvStyleOfOfficeTheme(theme), style) << int(theme);
    // Pins the enumerations' numeric values, so reordering either enumeration fails here.
    EXPECT_EQ(int(TZvStyle::tsOffice2010Black), 15);
    EXPECT_EQ(int(TOfficeTheme::otUnknown), 10);
}

TEST(Styles, HandleList)
{
    // The handles are never dereferenced; the list only stores and compares them.
    QWidget* a = reinterpret_cast<QWidget*>(0x10);
    QWidget* b = reinterpret_cast<QWidget*>(0x20);
    QWidget* c = reinterpret_cast<QWidget*>(0x30);
    THandleList list;
    EXPECT_EQ(list.Add(a), 0);
    EXPECT_EQ(list.Add(b), 1);
    // Trace: Add a and b gives [a, b], Insert(0, c) gives [c, a, b], DeleteValue(b) gives [c, a],
    // SetInteger(1, b) gives [c, b], Delete(0) gives [b].
    list.Insert(0, c);
    EXPECT_EQ(list.GetInteger(0), c);
    EXPECT_TRUE(list.HasValue(b));
    list.DeleteValue(b);
    EXPECT_FALSE(list.HasValue(b));
    list.DeleteValue(b);   // absent: nothing
    EXPECT_EQ(list.Count(), 2);
    list.SetInteger(1, b);
    EXPECT_EQ(list.GetInteger(1), b);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.GetInteger(5), Exception);
    EXPECT_THROW(list.Delete(-1), Exception);
    // With one item, index 5, index -1 and an insert at 3 are all out of range and throw.
    EXPECT_THROW(list.Insert(3, a), Exception);
}

TEST(Styles, NotifierIsOnePerProcessAndWatchesNothingHere)
{
    TComponent owner(nullptr);
    TThemeNotifier* first = ThemeNotifierInstance(&owner);
    ASSERT_NE(first, nullptr);
    // A later call returns the same instance and a null owner does not replace the first owner.
    EXPECT_EQ(ThemeNotifierInstance(nullptr), first);
    EXPECT_EQ(first->RegMonitorThread(), nullptr);
    // Without a watcher, registering and unregistering do nothing and never fail.
    QWidget* handle = reinterpret_cast<QWidget*>(0x40);
    first->RegisterWindow(handle);
    first->RegisterWindow(handle);
    first->UnRegisterWindow(handle);
    first->UnRegisterWindow(reinterpret_cast<QWidget*>(0x50));
    EXPECT_EQ(first->Owner(), &owner);
    delete first;   // the owner lets go of it; the next use makes a new one
    TThemeNotifier* second = ThemeNotifierInstance(&owner);
    EXPECT_EQ(second->Owner(), &owner);
    // After the delete the owner holds only the new notifier, so deleting the first took it out of
    // the owner's components.
    EXPECT_EQ(owner.ComponentCount(), 1);
    // Pins the message number the watcher posts.
    EXPECT_EQ(WM_OFFICETHEMECHANGED, 2993u);
}

// The fake settings that also report changes: a test says when one happens.
class WatchedOfficeSettings : public FakeOfficeSettings {
public:
    bool NotifyChange(const String& key, bool subtree, int filter, std::function<void()> changed) const override
    {
        // The watcher thread calls this while the test thread reads the counters, so every field
        // is touched under FLock.
        std::lock_guard<std::mutex> lock(FLock);
        ++FAsks;
        // Every request is recorded, even one refused because its key is missing.
        FAsked = {key, subtree, filter};
        if (!KeyExists(key)) return false;
        FPending = std::move(changed);
        return true;
    }
    // A change under the watched key: the watcher is told once.
    void Change()
    {
        std::function<void()> changed;
        {
            std::lock_guard<std::mutex> lock(FLock);
            // Swapping empties FPending, so a second Change before the watcher asks again does
            // nothing; the callback runs outside the lock, so if it asks again through
            // NotifyChange, FLock is not locked twice.
            changed.swap(FPending);
        }
        if (changed) changed();
    }
    int Asks() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FAsks;
    }
    struct Asked {
        String key;
        bool subtree = false;
        int filter = 0;
        // The defaulted comparison lets EXPECT_EQ compare a whole request.
        bool operator==(const Asked&) const = default;
    };
    Asked LastAsked() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FAsked;
    }

private:
    // Mutable so the const override and accessors can lock and record.
    mutable std::mutex FLock;
    mutable int FAsks = 0;
    mutable Asked FAsked;
    mutable std::function<void()> FPending;
};

// Runs the user-interface thread's events until the condition holds (the
// watcher's sends wait for them) or a generous bound is reached.
bool SpinUntil(const std::function<bool()>& done)
{
    // At most 2000 rounds of processing events and sleeping 1 ms, so at least about two seconds;
    // the final check gives the outcome after the bound.
    for (int i = 0; i < 2000 && !done(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// A window that notes the theme messages it gets, with the key they name.
class ThemeListener : public TWinControl {
public:
    // FLog is held by reference, so the log must outlive the listener; the test declares the log
    // first.
    ThemeListener(TComponent* owner, String name, std::vector<String>& log)
        : TWinControl(owner), FName(std::move(name)), FLog(log)
    {
    }

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_OFFICETHEMECHANGED) {
            // LParam carries a pointer to a String naming the changed key; the message is logged
            // and not passed on.
            FLog.push_back(FName + " " + *reinterpret_cast<const String*>(Message.LParam));
            return;
        }
        TWinControl::WndProc(Message);
    }

private:
    String FName;
    std::vector<String>& FLog;
};

struct OfficeSettingsInUse {
    // The store must outlive this object; the destructor clears the setting so later tests see no
    // office settings.
    explicit OfficeSettingsInUse(const TOfficeSettingsStore& store) { SetOfficeSettingsForTest(&store); }
    ~OfficeSettingsInUse() { SetOfficeSettingsForTest(nullptr); }
};

// With the office suite's settings present the notifier watches the suite's
// key on its thread; each change reaches its own window first, then every
// listed window once, in their order; a window taken off hears no more.
TEST(Styles, TheNotifierWatchesTheOfficeKeyAndTellsEveryListedWindow)
{
    struct Case {
        const char* general;
        const String& watched;
    } cases[] = {{"Software\\Microsoft\\Office\\14.0\\Common\\General", OfficeKey2010},
                 {"Software\\Microsoft\\Office\\12.0\\Common\\General", OfficeKey2007}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general);
        WatchedOfficeSettings store;
        // Listing the General key lets version detection pick the case's key, and listing the
        // watched key lets NotifyChange accept it.
        store.Keys = {QString::fromLatin1(c.general), c.watched};
        OfficeSettingsInUse inUse(store);
        std::vector<String> log;
        TForm form(nullptr);
        ThemeListener first(nullptr, "first", log), second(nullptr, "second", log);
        // Made with new because the test deletes it mid-case to stop the thread; otherwise the
        // form owns it.
        auto* notifier = new TThemeNotifier(&form);
        TRegMonitorThread* thread = notifier->RegMonitorThread();
        ASSERT_NE(thread, nullptr);
        ASSERT_NE(notifier->Notifier(), nullptr);
        EXPECT_EQ(notifier->Notifier()->Parent(), &form);
        EXPECT_FALSE(notifier->Notifier()->Visible());
        EXPECT_EQ(thread->FKey, c.watched);
        EXPECT_EQ(thread->FRootKey, HKEY_CURRENT_USER_NAME);
        // The first request comes from the watcher thread, so the test waits for it before
        // checking its arguments.
        ASSERT_TRUE(SpinUntil([&] { return store.Asks() == 1; }));
        EXPECT_EQ(store.LastAsked(), (WatchedOfficeSettings::Asked{c.watched, true, REG_NOTIFY_CHANGE_LAST_SET}));

        notifier->OnOfficeThemeChange = [&](TObject* sender) {
            EXPECT_EQ(sender, notifier);
            log.push_back("notifier");
        };
        notifier->RegisterWindow(first.Handle());
        // Registering the same handle twice lists it once.
        notifier->RegisterWindow(first.Handle());
        notifier->RegisterWindow(second.Handle());
        EXPECT_EQ(thread->WindowCount(), 2) << "listed once";
        store.Change();
        // Asks reaching 2 shows the watcher asked again after the change.
        ASSERT_TRUE(SpinUntil([&] { return log.size() == 3 && store.Asks() == 2; }));
        EXPECT_EQ(log, (std::vector<String>{"notifier", "first " + c.watched, "second " + c.watched}));

        log.clear();
        notifier->UnRegisterWindow(first.Handle());
        // Unregistering a handle that was never listed changes nothing.
        notifier->UnRegisterWindow(reinterpret_cast<QWidget*>(0x50));
        EXPECT_EQ(thread->WindowCount(), 1);
        store.Change();
        ASSERT_TRUE(SpinUntil([&] { return log.size() == 2 && store.Asks() == 3; }));
        EXPECT_EQ(log, (std::vector<String>{"notifier", "second " + c.watched}));

        delete notifier;
        EXPECT_TRUE(SpinUntil([] { return TRegMonitorThread::Running() == 0; })) << "stopping ends the thread";
        // The watcher's last request left a callback pending; firing it after the thread has ended
        // must log nothing.
        store.Change();
        QCoreApplication::processEvents();
        EXPECT_EQ(log.size(), 2u) << "nobody is told after the end";
    }
}

// A watched key that does not open ends the thread with its error; the
// notifier can still list windows until it goes.
TEST(Styles, AWatchedKeyThatDoesNotOpenEndsTheWatcherWithItsError)
{
    WatchedOfficeSettings store;
    // Only the General key exists, so the version is found but the watched key does not, and
    // NotifyChange refuses it.
    store.Keys = {OfficeKey2010 + QStringLiteral("\\General")};
    OfficeSettingsInUse inUse(store);
    TComponent owner(nullptr);
    auto* notifier = new TThemeNotifier(&owner);
    ASSERT_NE(notifier->RegMonitorThread(), nullptr);
    ASSERT_TRUE(SpinUntil([] { return TRegMonitorThread::Running() == 0; }));
    EXPECT_EQ(TRegMonitorThread::LastError(), "Unable to open registry key " + OfficeKey2010);
    // A plain TComponent is not a window, so the notifier's window gets no parent.
    EXPECT_EQ(notifier->Notifier()->Parent(), nullptr) << "an owner without a window parents nothing";
    notifier->RegisterWindow(reinterpret_cast<QWidget*>(0x40));
    // Registration still works after the thread has ended.
    EXPECT_EQ(notifier->RegMonitorThread()->WindowCount(), 1);
    delete notifier;
}

TEST(Styles, ColorTonesCompareByValue)
{
    TColorTones a, b;
    // Default tones compare equal, one changed field makes them differ, and the background brush
    // starts as clNone.
    EXPECT_EQ(a, b);
    b.Hover.BrushColor = clRed;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.Background.BrushColor, clNone);
}

}  // namespace

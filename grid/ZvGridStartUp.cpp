// The grid modules' start-up: registrations and platform facts set once per
// run, and the hook that keeps a focus frame on its cell while windows move.

#include "grid/ZvGridStartUp.h"

#include "grid/ZvColumnGrid.h"
#include "grid/support/ZvStyles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <vector>

namespace {

struct TRegistered {
    String Name;
    TGridClassFactory Factory;
};

struct TStartUpState {
    std::vector<TRegistered> Classes;
    QHash<String, UINT> Messages;
    UINT NextMessage = 0xC000;
    TGridStartUpFacts Facts;
    // One counter per module: its body runs when the counter leaves 0.
    int GridUses = 0;
    int ColumnGridUses = 0;
    int HTMLUses = 0;
    int PickerUses = 0;
    TGridFileVersionReader FileVersion;
    TGridPlatformVersionReader PlatformVersion;
};

TStartUpState& State()
{
    static TStartUpState state;
    return state;
}

// This platform's own controls hold every editor the common controls of
// version 6 would: its version block reads as such.
std::optional<TGridFileVersion> PlatformFileVersion(const String&)
{
    return TGridFileVersion{GridVersionSignature, (6u << 16) | 0u, 0u};
}

// Every desktop this program runs on draws themed controls, as XP (5.1) first did.
std::pair<int, int> PlatformVersion() { return {6, 0}; }

// Watches every window of the user-interface thread for moves and resizes.
class TWindowPosWatcher : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override { return GridWindowPosHook(Watched, Event); }
};

QPointer<TWindowPosWatcher>& Watcher()
{
    static QPointer<TWindowPosWatcher> watcher;
    return watcher;
}

// The class names the grid's layouts and clipboard streams use, in registration order.
void RegisterGridClasses()
{
    const std::pair<const char*, TGridClassFactory> classes[] = {
        {"TZvStringGrid", FactoryOf<TZvStringGrid>()},
        {"TDropList", {}},
        {"TArrowWindow", FactoryOf<TArrowWindow>()},
        {"TGridCombo", BuiltInEditorClass(QStringLiteral("TGridCombo"))},
        {"TGridSpin", BuiltInEditorClass(QStringLiteral("TGridSpin"))},
        {"TGridTransEdit", {}},
        {"TGridTransCombo", {}},
        {"TGridCheckBox", BuiltInEditorClass(QStringLiteral("TGridCheckBox"))},
        {"TGridEditBtn", BuiltInEditorClass(QStringLiteral("TGridEditBtn"))},
        {"TGridDateTimePicker", BuiltInEditorClass(QStringLiteral("TGridDateTimePicker"))},
        {"TGridUnitEditBtn", BuiltInEditorClass(QStringLiteral("TGridUnitEditBtn"))},
        {"TGridTrackbarDropDown", {}},
        {"TGridMemoDropDown", {}},
        {"TGridCalculatorDropDown", {}},
        {"TGridTimepickerDropDown", {}},
        {"TGridDetailPickerDropDown", {}},
        {"TGridGridDropDown", {}},
        {"TGridColorDropDown", {}},
        {"TGridImageDropDown", {}},
        {"TGridButton", BuiltInEditorClass(QStringLiteral("TGridButton"))},
        {"TGridDatePicker", BuiltInEditorClass(QStringLiteral("TGridDatePicker"))},
        {"THeaderDragButton", {}},
        {"TControlEdit", {}},
        {"TControlCombo", {}},
        {"TScrollBar", {}},
        {"TZvRichEdit", BuiltInEditorClass(QStringLiteral("TZvRichEdit"))},
        {"TFooterPanel", {}},
        {"TSearchPanel", {}},
    };
    // A class registered already ends the registration; the start-up goes on.
    try {
        for (const auto& [name, factory] : classes) RegisterGridClass(String::fromLatin1(name), factory);
    } catch (const EGridClassRegistered&) {
        return;
    }
}

bool CommonControlsFromVersion()
{
    // 4.70 (major 4 in the high word, 70 in the low) is the first value above 262213.
    return QueryModuleFileVersion(QStringLiteral("comctl32.dll")) > 262213;
}

} // namespace

qint64 QueryModuleFileVersion(const String& FileName)
{
    TStartUpState& s = State();
    const std::optional<TGridFileVersion> block = s.FileVersion ? s.FileVersion(FileName) : PlatformFileVersion(FileName);
    // A missing block, or one without the signature, is no version.
    return block && block->Signature == GridVersionSignature ? qint64(block->FileVersionMS) : -1;
}

void RegisterGridClass(const String& Name, TGridClassFactory Factory)
{
    if (GridClassRegistered(Name))
        throw EGridClassRegistered(QStringLiteral("A class named %1 already exists").arg(Name));
    State().Classes.push_back({Name, std::move(Factory)});
}

bool GridClassRegistered(const String& Name)
{
    for (const TRegistered& c : State().Classes)
        if (c.Name == Name) return true;
    return false;
}

QStringList RegisteredGridClasses()
{
    QStringList names;
    for (const TRegistered& c : State().Classes) names << c.Name;
    return names;
}

TComponent* CreateGridClass(const String& Name, TComponent* AOwner)
{
    for (const TRegistered& c : State().Classes)
        if (c.Name == Name) return c.Factory ? c.Factory(AOwner) : nullptr;
    return nullptr;
}

UINT RegisterGridWindowMessage(const String& Name)
{
    TStartUpState& s = State();
    // The numbers the grid and the pickers post and handle are theirs from
    // the start, so a registration names the message they already use.
    if (s.Messages.isEmpty()) {
        s.Messages.insert(QStringLiteral("GridEditDone"), TZvStringGrid::GridEditDoneMessage);
        s.Messages.insert(QStringLiteral("DTPShiftFocus"), DTPShiftFocusMessage());
    }
    auto it = s.Messages.find(Name);
    if (it != s.Messages.end()) return it.value();
    UINT next = s.NextMessage;
    const QList<UINT> used = s.Messages.values();
    while (used.contains(next)) ++next;
    s.NextMessage = next + 1;
    s.Messages.insert(Name, next);
    return next;
}

void SetGridFileVersionReader(TGridFileVersionReader Reader) { State().FileVersion = std::move(Reader); }

void SetGridPlatformVersionReader(TGridPlatformVersionReader Reader) { State().PlatformVersion = std::move(Reader); }

const TGridStartUpFacts& GridStartUpFacts() { return State().Facts; }

void InstallGridWindowHook()
{
    if (Watcher() || !QCoreApplication::instance()) return;
    Watcher() = new TWindowPosWatcher;
    Watcher()->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(Watcher());
    State().Facts.HookInstalled = true;
}

void RemoveGridWindowHook()
{
    // Deleting the watcher takes it off the application's filters too.
    if (Watcher()) delete Watcher().data();
    State().Facts.HookInstalled = false;
}

void ZvGridStartUp()
{
    TStartUpState& s = State();
    if (s.GridUses++ > 0) return;
    // Drag and drop's use of the run was started when its module loaded
    // (GridOleInitialize); its formats register when a drop-format enumerator is made.
    SetGridFocusFrameOwner(nullptr);
    InstallGridWindowHook();
    RegisterGridClasses();
    s.Facts.CommonControls = CommonControlsFromVersion();
    s.Facts.CellsClipboardFormat = RegisterGridClipboardFormat(QStringLiteral("TZvStringGrid Cells"));
    s.Facts.EditDoneMessage = RegisterGridWindowMessage(QStringLiteral("GridEditDone"));
    s.Facts.GridShiftFocusMessage = RegisterGridWindowMessage(QStringLiteral("DTPShiftFocus"));
}

void ZvColumnGridStartUp()
{
    TStartUpState& s = State();
    if (s.ColumnGridUses++ > 0) return;
    try {
        RegisterGridClass(QStringLiteral("TZvColumnGrid"), FactoryOf<TZvColumnGrid>());
        // Items and collections are made by their grid, never by name alone.
        RegisterGridClass(QStringLiteral("TGridColumnItem"), {});
        RegisterGridClass(QStringLiteral("TGridColumnCollection"), {});
    } catch (const EGridClassRegistered&) {
        return;
    }
}

void AsgHTMLEStartUp()
{
    TStartUpState& s = State();
    if (s.HTMLUses++ > 0) return;
    const auto [major, minor] = s.PlatformVersion ? s.PlatformVersion() : PlatformVersion();
    s.Facts.XPOrLater = major > 5 || (major == 5 && minor > 0);
}

void ZvDateTimePickerStartUp()
{
    TStartUpState& s = State();
    if (s.PickerUses++ > 0) return;
    s.Facts.PickerShiftFocusMessage = RegisterGridWindowMessage(QStringLiteral("DTPShiftFocus"));
}

void GridUnitsStartUp()
{
    ZvStyleIFStartUp();
    ZvXPVSStartUp();
    ATXPVSStartUp();
    AsgHTMLEStartUp();
    AsgDDStartUp();
    ZvDateTimePickerStartUp();
    ZvGridStartUp();
    ZvColumnGridStartUp();
}

void EnsureGridUnitsStarted()
{
    if (State().GridUses == 0) GridUnitsStartUp();
}

bool GridWindowPosHook(QObject*, QEvent* Event)
{
    if (!Event || (Event->type() != QEvent::Move && Event->type() != QEvent::Resize)) return false;
    if (!GridFocusFrameOwner() || !QCoreApplication::instance()) return false;
    // The hook sees the event before the moved window has taken its new
    // place, so the frame follows once the event is through; the grid is
    // asked for again then, as it may be gone by that time.
    static bool queued = false;
    if (queued) return false;
    queued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            queued = false;
            if (TZvStringGrid* grid = GridFocusFrameOwner()) grid->MoveFocusFrame();
        },
        Qt::QueuedConnection);
    return false;
}

void ResetGridStartUpsForTest()
{
    ResetStyleStartUpsForTest();
    ResetAsgDDStartUpForTest();
    RemoveGridWindowHook();
    TGridFileVersionReader file = std::move(State().FileVersion);
    TGridPlatformVersionReader platform = std::move(State().PlatformVersion);
    State() = TStartUpState();
    State().FileVersion = std::move(file);
    State().PlatformVersion = std::move(platform);
}

#pragma once
// The grid modules' start-up: facts about the platform the grid consults
// later, the class registry the window layouts and the clipboard streaming
// create classes from, the registered clipboard format and window messages,
// and the window-move hook that keeps a focus frame on its cell. Every
// start-up runs its body the first time it is called only.

#include "grid/ZvGrid.h"

#include <QStringList>

#include <functional>
#include <optional>

class QEvent;
class QObject;

// ---- Class registry ----------------------------------------------------------------------
class EGridClassRegistered : public Exception {
public:
    using Exception::Exception;
};

// Creates a registered class for an owner; empty for a class that is only
// ever created by the control that holds it.
using TGridClassFactory = std::function<TComponent*(TComponent* AOwner)>;

// Raises EGridClassRegistered when the name is registered already.
void RegisterGridClass(const String& Name, TGridClassFactory Factory);
// The factory that makes a T owned by AOwner.
template <class T>
TGridClassFactory FactoryOf()
{
    return [](TComponent* AOwner) -> TComponent* { return new T(AOwner); };
}
// The message a date-and-time picker posts to itself to move its focus on
// (grid/editors/ZvDateTimePicker.cpp): registered by name like the grid's own.
UINT DTPShiftFocusMessage();
// The factory of a built-in cell editor's class by its name (grid/editors/), empty for another name.
TGridClassFactory BuiltInEditorClass(const String& Name);
bool GridClassRegistered(const String& Name);
// In registration order.
QStringList RegisteredGridClasses();
// Null for an unknown name or a class without a factory.
TComponent* CreateGridClass(const String& Name, TComponent* AOwner);

// ---- Registered numbers ------------------------------------------------------------------
// A name gives the same number for the whole run, a new name a new one.
UINT RegisterGridWindowMessage(const String& Name);
// Defined with the drag and drop's formats (ZvGridOleDragDrop.cpp): one table
// for both, so the cells format is the one they read.
UINT RegisterGridClipboardFormat(const String& Name);

// ---- Platform facts ----------------------------------------------------------------------
// A file's version block: the fixed part's signature and its most and least
// significant version parts (high word major, low word minor).
struct TGridFileVersion {
    quint32 Signature = 0;
    quint32 FileVersionMS = 0;
    quint32 FileVersionLS = 0;
};
constexpr quint32 GridVersionSignature = 0xFEEF04BD;
// What the platform reports for a file's version block; nullopt for a file without one.
using TGridFileVersionReader = std::function<std::optional<TGridFileVersion>(const String& FileName)>;
// Test hook; an empty reader puts back the platform's own.
void SetGridFileVersionReader(TGridFileVersionReader Reader);
// A module's file version, major in the high and minor in the low 16 bits, read
// through the reader above; -1 for a file without version information.
qint64 QueryModuleFileVersion(const String& FileName);
// The platform's major and minor version.
using TGridPlatformVersionReader = std::function<std::pair<int, int>()>;
// Test hook; an empty reader puts back the platform's own.
void SetGridPlatformVersionReader(TGridPlatformVersionReader Reader);

struct TGridStartUpFacts {
    // The common controls are 4.70 or later: the date and time editors open.
    bool CommonControls = false;
    // The platform is XP or later: the markup drawing uses its theme look.
    bool XPOrLater = false;
    UINT CellsClipboardFormat = 0;
    UINT EditDoneMessage = 0;
    UINT GridShiftFocusMessage = 0;
    UINT PickerShiftFocusMessage = 0;
    bool HookInstalled = false;
};
const TGridStartUpFacts& GridStartUpFacts();

// ---- Start-ups -----------------------------------------------------------------------------
void ZvGridStartUp();
void ZvColumnGridStartUp();
void AsgHTMLEStartUp();
void ZvDateTimePickerStartUp();
// The style interfaces' and the theme bindings' start-ups live with their
// modules (ZvStyles.h).
// Drag and drop's start-up, defined with its service (ZvGridOleDragDrop.cpp):
// the three named formats' identifiers and the drag flag start at 0 (the
// identifiers come back with the first format reader).
void AsgDDStartUp();
// Test hook: the next start-up runs its body again.
void ResetAsgDDStartUpForTest();
// All eight in module order.
void GridUnitsStartUp();
// Runs them all unless the grid module's start-up has run: every grid makes
// sure of it, so a program that creates a grid without running the start-ups
// (a tool, a test) finds the same facts.
void EnsureGridUnitsStarted();

// ---- Routines of the grid unit that belong to no one grid -----------------------------------
// The regional separators and formats in force, as editors, paste and import read them.
QChar TimeSeparatorChar();
QChar DateSeparatorChar();
QChar ThousandSeparatorChar();
QChar DecimalSeparatorChar();
String ShortDateFormatText();
String ShortTimeFormatText();
String LongTimeFormatText();
// The first form among the control and its parents; null when it stands on none.
TCustomForm* FindParentForm(TControl* Control);
// Mouse presses over the window reach whatever lies below it.
void SetWindowClickThrough(TWinControl* Window);

// The grid whose focus frame follows window moves; none until one shows a frame.
TZvStringGrid* GridFocusFrameOwner();
void SetGridFocusFrameOwner(TZvStringGrid* Grid);

// Puts the window-move hook in (once) and takes it out again; the grid
// unit's start does the first, its last end the second.
void InstallGridWindowHook();
void RemoveGridWindowHook();

// The hook body: a window move or resize moves the focus frame of the grid
// that shows one; the event always goes on (the answer is false).
bool GridWindowPosHook(QObject* Watched, QEvent* Event);

// Test hook: forgets every start-up (the styles' and the drag and drop's too),
// registration and fact, and removes the hook.
void ResetGridStartUpsForTest();

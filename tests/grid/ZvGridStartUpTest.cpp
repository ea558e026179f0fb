// The grid modules' start-up: the common-controls fact from a version block,
// class registration that survives a name registered already, the numbers
// registered once per run, and the window-move hook.

#include "tests/common/GridOnForm.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridFocusWindow.h"
#include "grid/ZvGridStartUp.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/services/ZvGridOleDragDrop.h"
#include "grid/support/ZvGridTypes.h"
#include "grid/support/ZvStyles.h"

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QMimeData>
#include <QMoveEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Start-up state is reset before and after each case, so every case sees a first run. TearDown
// also empties the version readers and theme probe and clears the drag flag, so no case inherits
// another's seams.
struct StartUpTest : ::testing::Test {
    void SetUp() override { ResetGridStartUpsForTest(); }
    void TearDown() override
    {
        SetGridFileVersionReader({});
        SetGridPlatformVersionReader({});
        SetThemeLibraryProbe({});
        SetDragDropFlag(false);
        ResetGridStartUpsForTest();
    }
};

// The version word is major << 16 | minor. 4.70 is the lowest that sets the flag: 4.69 does not,
// 6.0 does, and a missing block or wrong signature leaves it false. Each run asks the reader once,
// for comctl32.dll only.
TEST_F(StartUpTest, CommonControlsFlagFromTheVersionBlock)
{
    struct Case {
        const char* what;
        std::optional<TGridFileVersion> block;
        bool flag;
    } cases[] = {
        {"4.70", TGridFileVersion{GridVersionSignature, (4u << 16) | 70u, 0}, true},
        {"4.69", TGridFileVersion{GridVersionSignature, (4u << 16) | 69u, 0}, false},
        {"6.0", TGridFileVersion{GridVersionSignature, 6u << 16, 0}, true},
        {"no block", std::nullopt, false},
        {"no signature", TGridFileVersion{0, (6u << 16), 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset inside the loop is needed because a second start-up runs nothing, so without
        // it later cases would keep the first case's flag.
        ResetGridStartUpsForTest();
        std::vector<String> asked;
        SetGridFileVersionReader([&](const String& file) {
            asked.push_back(file);
            return c.block;
        });
        ZvGridStartUp();
        EXPECT_EQ(GridStartUpFacts().CommonControls, c.flag);
        EXPECT_EQ(asked, std::vector<String>{"comctl32.dll"});
    }
}

// The flag is set from 5.1 upward. 5.0 and 4.9 leave it false, while 5.1 and 6.0 set it.
TEST_F(StartUpTest, XPFlagFromThePlatformVersion)
{
    struct Case {
        int major, minor;
        bool xp;
    } cases[] = {{5, 0, false}, {5, 1, true}, {6, 0, true}, {4, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        ResetGridStartUpsForTest();
        SetGridPlatformVersionReader([&] { return std::make_pair(c.major, c.minor); });
        AsgHTMLEStartUp();
        EXPECT_EQ(GridStartUpFacts().XPOrLater, c.xp);
    }
}

// TGridSpin is registered first, so the grid's start-up registers the classes before it in its own
// order and stops there. The numbers checked next must still be set, which shows only the
// registration stopped.
TEST_F(StartUpTest, AClassRegisteredAlreadyStopsOnlyTheRegistration)
{
    RegisterGridClass("TGridSpin", {});
    ZvGridStartUp();
    const QStringList names = RegisteredGridClasses();
    EXPECT_EQ(names, (QStringList{"TGridSpin", "TZvStringGrid", "TDropList", "TArrowWindow", "TGridCombo"}))
        << "the classes before the known one are registered, none after it";
    const TGridStartUpFacts& f = GridStartUpFacts();
    EXPECT_NE(f.CellsClipboardFormat, 0u);
    EXPECT_EQ(f.CellsClipboardFormat, RegisterGridClipboardFormat("TZvStringGrid Cells")) << "one number per name";
    EXPECT_NE(RegisterGridClipboardFormat("Other"), f.CellsClipboardFormat);
    RegisterDragFormats();
    EXPECT_EQ(CF_GRIDCELLS, f.CellsClipboardFormat) << "the format drag and drop reads";
    EXPECT_EQ(f.EditDoneMessage, TZvStringGrid::GridEditDoneMessage) << "the message the window procedure handles";
    EXPECT_EQ(f.GridShiftFocusMessage, DTPShiftFocusMessage());
    ZvDateTimePickerStartUp();
    EXPECT_EQ(f.PickerShiftFocusMessage, f.GridShiftFocusMessage) << "two registrations of one name, one number";
    // A new name gets a number distinct from the start-up's messages, and registering it again
    // returns that same number.
    const UINT fresh = RegisterGridWindowMessage("Fresh");
    EXPECT_NE(fresh, f.EditDoneMessage);
    EXPECT_NE(fresh, f.GridShiftFocusMessage);
    EXPECT_EQ(RegisterGridWindowMessage("Fresh"), fresh);
}

// The full start-up registers 31 classes, beginning with TZvStringGrid and ending with the column
// grid's three. CreateGridClass builds a registered control by name, but returns null for an item
// class and for an unknown name.
TEST_F(StartUpTest, EveryClassRegistersInOrderAndTheGridsCreateByName)
{
    GridUnitsStartUp();
    const QStringList names = RegisteredGridClasses();
    ASSERT_EQ(names.size(), 31);
    EXPECT_EQ(names.first(), "TZvStringGrid");
    EXPECT_EQ(names[27], "TSearchPanel");
    EXPECT_EQ(names.mid(28), (QStringList{"TZvColumnGrid", "TGridColumnItem", "TGridColumnCollection"}));
    TForm form(nullptr);
    TComponent* made = CreateGridClass("TZvColumnGrid", &form);
    EXPECT_NE(dynamic_cast<TZvColumnGrid*>(made), nullptr);
    EXPECT_EQ(CreateGridClass("TGridColumnItem", &form), nullptr) << "items are made by their grid";
    EXPECT_EQ(CreateGridClass("Nothing", &form), nullptr);
}

// The application's child count measures the hook. The first run adds exactly one child, and the
// second run adds nothing and leaves the class list equal.
TEST_F(StartUpTest, ASecondStartUpRunsNothingAgain)
{
    const int before = int(QCoreApplication::instance()->children().size());
    ZvGridStartUp();
    ZvColumnGridStartUp();
    EXPECT_TRUE(GridStartUpFacts().HookInstalled);
    const QStringList names = RegisteredGridClasses();
    const int hooked = int(QCoreApplication::instance()->children().size());
    EXPECT_EQ(hooked, before + 1) << "one hook";
    ZvGridStartUp();
    ZvColumnGridStartUp();
    EXPECT_EQ(RegisteredGridClasses(), names) << "no second registration, no error";
    EXPECT_EQ(int(QCoreApplication::instance()->children().size()), hooked) << "still one hook";
}

// With no frame owner, calling the hook directly returns false and the frame keeps bounds (1, 2,
// 3, 4). Once the grid owns the frame, a move sent to the window repositions the frame exactly
// where MoveFocusFrame puts it.
TEST_F(StartUpTest, AWindowMoveMovesTheFocusFrameOfItsGrid)
{
    TGridOnForm<> on;
    auto* grid = on.PlaceGrid(300, 200);
    on.form->Show();
    QWidget* window = on.form->Handle();
    ASSERT_NE(window, nullptr);
    ZvGridStartUp();
    SetGridFocusFrameOwner(nullptr);
    TGridFocusWindow* frame = grid->FocusFrameWindow();
    ASSERT_NE(frame, nullptr);
    frame->SetBounds(1, 2, 3, 4);
    // The window moves from (0, 0) to (10, 10).
    QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
    EXPECT_FALSE(GridWindowPosHook(window, &move));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->BoundsRect(), Bounds(1, 2, 3, 4)) << "no grid shows a frame: the move only passes on";
    SetGridFocusFrameOwner(grid);
    // Through the installed hook, as any window's move reaches it.
    QCoreApplication::sendEvent(window, &move);
    QCoreApplication::processEvents();
    const TRect followed = frame->BoundsRect();
    EXPECT_NE(followed, Bounds(1, 2, 3, 4));
    frame->SetBounds(1, 2, 3, 4);
    grid->MoveFocusFrame();
    EXPECT_EQ(followed, frame->BoundsRect()) << "the frame sits where the grid puts it around its cell";
    // A move whose frame update is still queued when its grid goes.
    QCoreApplication::sendEvent(window, &move);
    // The move is sent but not yet processed when the grid is deleted. Deleting it must clear the
    // owner, and the final processEvents then runs that queued update with no grid left.
    delete grid;
    EXPECT_EQ(GridFocusFrameOwner(), nullptr) << "a grid that goes takes itself out";
    QCoreApplication::processEvents();
}

// The eight start-ups in module order, each body once: the style interfaces
// forget the notifier, the two theme bindings look for the theme library, the
// markup engine reads the platform version, drag and drop puts its formats
// and flag back to 0, and the grid reads the common controls' version.
TEST_F(StartUpTest, TheGridUnitsStartInModuleOrderOnceEach)
{
    // Each seam records its question, so the list shows both which start-ups ran and their order:
    // theme library twice, then platform version, then comctl32.dll.
    std::vector<String> asked;
    SetThemeLibraryProbe([&] {
        asked.push_back("theme library");
        return true;
    });
    SetGridPlatformVersionReader([&] {
        asked.push_back("platform version");
        return std::make_pair(6, 1);
    });
    SetGridFileVersionReader([&](const String& file) {
        asked.push_back(file);
        return std::optional<TGridFileVersion>(TGridFileVersion{GridVersionSignature, 6u << 16, 0});
    });
    TComponent owner(nullptr);
    // The notifier taken before start-up must differ from the one taken after, which shows the
    // style start-up forgot it.
    TThemeNotifier* before = ThemeNotifierInstance(&owner);
    // The formats are registered and the flag set beforehand, so the start-up's reset to zero and
    // false can be seen afterwards.
    RegisterDragFormats();
    ASSERT_NE(CF_RTF, 0u);
    SetDragDropFlag(true);

    GridUnitsStartUp();
    EXPECT_EQ(asked, (std::vector<String>{"theme library", "theme library", "platform version", "comctl32.dll"}));
    TThemeNotifier* after = ThemeNotifierInstance(&owner);
    EXPECT_NE(after, before) << "the style interfaces' start-up forgot the old notifier";
    EXPECT_TRUE(ZvXPVS::Theme().Loaded);
    EXPECT_TRUE(ATXPVS::Theme().Loaded);
    EXPECT_EQ(CF_RTF, 0u);
    EXPECT_EQ(CF_GRIDCOLUMN, 0u);
    EXPECT_EQ(CF_GRIDCELLS, 0u);
    EXPECT_FALSE(DragDropFlag());
    EXPECT_TRUE(GridStartUpFacts().XPOrLater);
    EXPECT_TRUE(GridStartUpFacts().CommonControls);

    // The identifiers come back with the first drop-format enumerator, as the same numbers.
    QMimeData data;
    data.setData(MimeOfFormat(CF_UNICODETEXT), "x");
    // Constructing the enumerator over mime data registers the formats again. CF_RTF and
    // CF_GRIDCOLUMN match the numbers their names register, and CF_GRIDCELLS matches the cells
    // clipboard format.
    TEnumFormats formats(&data);
    EXPECT_EQ(CF_RTF, RegisterClipboardFormat("Rich Text Format"));
    EXPECT_EQ(CF_GRIDCOLUMN, RegisterClipboardFormat("Grid Column"));
    EXPECT_EQ(CF_GRIDCELLS, GridStartUpFacts().CellsClipboardFormat);

    // A second run does nothing again: no question asked, the flag stays as the user set it.
    SetDragDropFlag(true);
    ThemeNotifierInstance(&owner);
    GridUnitsStartUp();
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_TRUE(DragDropFlag());
    EXPECT_EQ(ThemeNotifierInstance(&owner), after);
    EXPECT_NE(CF_RTF, 0u);
}

// Without the theme library both bindings stay empty and everything that asks
// whether to draw themed is told no; the rest of the start-up goes on.
TEST_F(StartUpTest, WithoutTheThemeLibraryTheBindingsStayEmptyAndDrawingIsClassic)
{
    // With the probe answering false, both bindings stay unloaded with every function pointer
    // null. Every themed check then answers no: scheme 0 and the 2003 classic style.
    SetThemeLibraryProbe([] { return false; });
    GridUnitsStartUp();
    for (const TThemeBinding* binding : {&ZvXPVS::Theme(), &ATXPVS::Theme()}) {
        EXPECT_FALSE(binding->Loaded);
        EXPECT_FALSE(binding->OpenThemeData || binding->CloseThemeData || binding->DrawThemeBackground ||
                     binding->IsThemeActive || binding->GetCurrentThemeName);
    }
    EXPECT_FALSE(ZvXPVS::ThemeActive());
    EXPECT_FALSE(ATXPVS::ThemeActive());
    EXPECT_FALSE(IsXPThemeActive());
    EXPECT_EQ(XPColorScheme(), 0);
    EXPECT_EQ(DetectOfficeStyle(), TOfficeTheme::ot2003Classic);
    EXPECT_NE(GridStartUpFacts().EditDoneMessage, 0u) << "the grid's start-up ran on";

    // A finalization for each start-up lets go of the (empty) table; the next use looks again.
    SetThemeLibraryProbe({});
    // Only ZvXPVS is finalized, so only its next Theme() call looks again and comes back loaded.
    // ATXPVS keeps the unloaded state from the failed probe.
    ZvXPVS::Finalization();
    EXPECT_TRUE(ZvXPVS::Theme().Loaded);
    EXPECT_FALSE(ATXPVS::Theme().Loaded) << "the other binding keeps its own state";
}

// A module's version reads from its version block; the grid's common-controls
// flag is version 6 or later of that block, as the glyph painters ask it.
TEST_F(StartUpTest, ModuleVersionsAndTheGridsThemeFlagFollowTheVersionBlock)
{
    // The version is major << 16 | minor, or -1 when there is no block or the signature does not
    // match. IsComCtl6 holds only for the 6.16 case.
    struct Case {
        const char* what;
        std::optional<TGridFileVersion> block;
        qint64 version;
        bool comCtl6;
    } cases[] = {
        {"6.16", TGridFileVersion{GridVersionSignature, (6u << 16) | 16u, 0}, (6 << 16) | 16, true},
        {"5.82", TGridFileVersion{GridVersionSignature, (5u << 16) | 82u, 0}, (5 << 16) | 82, false},
        {"no block", std::nullopt, -1, false},
        {"no signature", TGridFileVersion{0x12345678, 6u << 16, 0}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<String> asked;
        SetGridFileVersionReader([&](const String& file) {
            asked.push_back(file);
            return c.block;
        });
        // The reader is asked with the name as passed, upper case kept.
        EXPECT_EQ(QueryModuleFileVersion(QStringLiteral("COMCTL32.DLL")), c.version);
        EXPECT_EQ(asked.back(), QStringLiteral("COMCTL32.DLL"));
        TZvStringGrid grid(nullptr);
        EXPECT_EQ(grid.IsComCtl6(), c.comCtl6);
    }
}

// The unit's regional readers give what the regional settings in force say, whichever they are.
TEST(GridUnitRoutines, SeparatorsAndFormatsFollowTheRegionalSettings)
{
    // Each locale's settings are put in force, and every reader must return that locale's
    // separator and format texts.
    struct Case {
        const char* locale;
        QChar decimal, thousand, date, time;
    } cases[] = {
        {"en_US", u'.', u',', u'/', u':'},
        {"de_DE", u',', u'.', u'.', u':'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const TFormatSettings settings = FormatSettingsFromLocale(QString::fromLatin1(c.locale));
        SetFormatSettings(settings);
        EXPECT_EQ(DecimalSeparatorChar(), c.decimal);
        EXPECT_EQ(ThousandSeparatorChar(), c.thousand);
        EXPECT_EQ(DateSeparatorChar(), c.date);
        EXPECT_EQ(TimeSeparatorChar(), c.time);
        EXPECT_EQ(ShortDateFormatText(), settings.ShortDateFormat);
        EXPECT_EQ(ShortTimeFormatText(), settings.ShortTimeFormat);
        EXPECT_EQ(LongTimeFormatText(), settings.LongTimeFormat);
    }
    // The system's settings are put back so later cases do not run under the last locale.
    ResetFormatSettingsFromSystem();
}

// The grid is owned by the form but parented to the panel. The form is still found by climbing
// parents, and a control with no parent, or null, gives null.
TEST(GridUnitRoutines, ParentFormIsTheFirstFormUpTheParents)
{
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    auto* grid = new TZvStringGrid(&form);
    grid->SetParent(panel);
    TZvStringGrid orphan(nullptr);
    EXPECT_EQ(FindParentForm(grid), &form);
    EXPECT_EQ(FindParentForm(panel), &form);
    EXPECT_EQ(FindParentForm(&form), &form) << "a form is its own";
    EXPECT_EQ(FindParentForm(&orphan), nullptr);
    EXPECT_EQ(FindParentForm(nullptr), nullptr);
}

// A press over a click-through window reaches the control below it.
TEST(GridUnitRoutines, AClickThroughWindowLetsPressesThrough)
{
    // The cover is a child of the grid, and the point (150, 100) lands on it, as the first click
    // shows. After SetWindowClickThrough, the same click reaches the grid and the cover's count
    // stays at 1.
    TGridOnForm<> on;
    auto* grid = on.PlaceGrid({300, 200}, {300, 200});
    auto* cover = new TPanel(on.form.get());
    cover->SetParent(grid);
    cover->SetBounds(100, 60, 120, 80);
    int gridPresses = 0, coverPresses = 0;
    grid->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++gridPresses; };
    cover->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++coverPresses; };
    on.form->Show();
    QCoreApplication::processEvents();
    const QPoint inside(150, 100);
    QTest::mouseClick(on.form->Handle()->windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(coverPresses, 1);
    EXPECT_EQ(gridPresses, 0);
    SetWindowClickThrough(cover);
    QTest::mouseClick(on.form->Handle()->windowHandle(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(coverPresses, 1);
    EXPECT_EQ(gridPresses, 1);
}

} // namespace

/*
 * Checks the string grid's starting values, its setters, Assign, the change notifications its
 * option objects send, merged-cell bookkeeping, on-demand cell properties, display-text events,
 * undo and redo, cell graphics, and its life on a form. The table tests build TCase entries with
 * READ and Expect and hand them to CheckCases, which reads each value through its lambda as a
 * TValue and compares it with the expected one. The fixture tests get a grid already placed on a
 * form by TGridFixture. The other tests make their own grids or option objects, some through
 * derived grids whose overrides record the calls they receive.
 */
#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridFocusWindow.h"
#include "grid/ZvStringGridCheck.h"

#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Fixture giving each test a fresh grid on a form; the base template supplies the grid and form
// members that the tests use as grid and form.
struct TGridFixture : BareGridOnForm<> {

    void SetUp() override
    {
        // Placing the grid here means each TEST_F body starts with the grid built, parented and at
        // its starting values, so no test sees another test's changes.
        PlaceGrid();
    }
};

using TValue = std::variant<bool, int, String, TColor>;

// One table row: a label for failure messages, a reader that pulls a value out of the grid, and
// the value expected.
struct TCase {
    // Printed after a failed comparison, so a long table still points at the entry that differs.
    const char* name;
    // Takes the grid by reference so one case list can be run against any grid; the result is
    // converted into one of TValue's alternatives.
    std::function<TValue(TZvStringGrid&)> read;
    // std::variant compares equal only when both sides hold the same alternative, so an int 10
    // never matches a String or TColor holding the same number.
    TValue expected;
};

// Runs every case, even after a failure, because EXPECT_EQ records a mismatch and carries on,
// unlike ASSERT_EQ.
void CheckCases(TZvStringGrid& grid, const std::vector<TCase>& cases)
{
    for (const auto& c : cases) EXPECT_EQ(c.read(grid), c.expected) << c.name;
}

// Variadic so that a reader containing top-level commas, such as a brace list like
// THoverRowCells{a, b}, passes as one expression. The lambda captures nothing and sees only g. The
// expected value starts as TValue{}, which holds bool false, and Expect replaces it.
#define READ(Name, ...) TCase{Name, [](TZvStringGrid& g) -> TValue { return __VA_ARGS__; }, TValue{}}
// Takes the case by value and returns the copy, so READ(...) results can be filled in inline
// within a braced list.
TCase Expect(TCase c, TValue v)
{
    // Moving avoids copying a String held in the variant.
    c.expected = std::move(v);
    return c;
}

}  // namespace

// A grid made at run time on a form: every starting value a form relies on.
TEST_F(TGridFixture, StartsWithItsStartingValues)
{
    // Expected literals are wrapped in String(...) or TColor(...) so they land in the same variant
    // alternative as the getter's result. Enum and pointer readers are turned into bool
    // comparisons because TValue has no alternatives for those types.
    CheckCases(*grid, {
        Expect(READ("RowCount", g.RowCount()), 10),
        Expect(READ("ColCount", g.ColCount()), 5),
        Expect(READ("FixedRows", g.FixedRows()), 1),
        Expect(READ("FixedCols", g.FixedCols()), 1),
        Expect(READ("DefaultRowHeight", g.DefaultRowHeight()), 22),
        Expect(READ("FixedRowHeight", g.FixedRowHeight()), 22),
        Expect(READ("Width", g.Width()), 400),
        Expect(READ("Height", g.Height()), 250),
        Expect(READ("FloatFormat", g.FloatFormat()), String("%.2f")),
        Expect(READ("CheckTrue", g.CheckTrue()), String("Y")),
        Expect(READ("CheckFalse", g.CheckFalse()), String("N")),
        Expect(READ("FilterDropDownClear", g.FilterDropDownClear()), String("(All)")),
        Expect(READ("XMLEncoding", g.XMLEncoding()), String("ISO-8859-1")),
        Expect(READ("PasswordChar", String(g.PasswordChar())), String("*")),
        Expect(READ("Delimiter is none", g.Delimiter().isNull()), true),
        Expect(READ("Look is glXP", g.Look() == TGridLook::glXP), true),
        Expect(READ("Version", g.Version()), String("6.2.1.3")),
        Expect(READ("VersionString", g.GetVersionString()), String("6.2.1.3 Sep, 2012")),
        Expect(READ("VersionNr", g.GetVersionNr()), 0x06020103),
        Expect(READ("GridLineWidth", g.GridLineWidth()), 1),
        Expect(READ("GridLineColor", g.GridLineColor()), TColor(0xC0C0C0)),
        Expect(READ("GridFixedLineColor", g.GridFixedLineColor()), TColor(0x808080)),
        Expect(READ("ActiveRowColor", g.ActiveRowColor()), TColor(0xFF000018)),
        Expect(READ("HoverRowColor", g.HoverRowColor()), TColor(0xFF000018)),
        Expect(READ("HoverRowColorTo", g.HoverRowColorTo()), clNone),
        Expect(READ("HoverRowCells", g.HoverRowCells() == THoverRowCells{THoverRowCell::hcNormal, THoverRowCell::hcSelected}), true),
        Expect(READ("HintColor", g.HintColor()), TColor(0xFF000018)),
        Expect(READ("HighlightColor", g.HighlightColor()), TColor(0xFF00000D)),
        Expect(READ("HighlightTextColor", g.HighlightTextColor()), TColor(0xFF00000E)),
        Expect(READ("SelectionColor", g.SelectionColor()), TColor(0xEACAB6)),
        Expect(READ("SelectionColorTo", g.SelectionColorTo()), clNone),
        Expect(READ("SelectionTextColor", g.SelectionTextColor()), TColor(0)),
        Expect(READ("SelectionColorMixerFactor", g.SelectionColorMixerFactor()), 50),
        Expect(READ("ActiveCellColor", g.ActiveCellColor()), TColor(0x808080)),
        Expect(READ("ActiveCellColorTo", g.ActiveCellColorTo()), clNone),
        Expect(READ("DisabledFontColor", g.DisabledFontColor()), TColor(0xC0C0C0)),
        Expect(READ("URLColor", g.URLColor()), TColor(0xFF0000)),
        Expect(READ("ScrollColor", g.ScrollColor()), clNone),
        Expect(READ("ScrollType is ssNormal", g.ScrollType() == TScrollType::ssNormal), true),
        Expect(READ("ScrollWidth is the system's", g.ScrollWidth() > 0), true),
        Expect(READ("VUDGradientFrom", g.VUDGradientFrom()), TColor(0xFFFFFF)),
        Expect(READ("VUDGradientTo", g.VUDGradient(TLookGradient::lgTo)), ColorToRGB(clBtnFace)),
        Expect(READ("VUDGradientMirrorFrom", g.VUDGradient(TLookGradient::lgMirrorFrom)), clNone),
        Expect(READ("XYOffset", g.XYOffset() == TPoint{2, 2}), true),
        Expect(READ("GroupColumn", g.GroupColumn()), -1),
        Expect(READ("ShowSelection", g.ShowSelection()), true),
        Expect(READ("EnableHTML", g.EnableHTML()), true),
        Expect(READ("EnableWheel", g.EnableWheel()), true),
        Expect(READ("EnhRowColMove", g.EnhRowColMove()), true),
        Expect(READ("IntelliZoom", g.IntelliZoom()), true),
        Expect(READ("WordWrap", g.WordWrap()), true),
        Expect(READ("AutoFilterUpdate", g.AutoFilterUpdate()), true),
        Expect(READ("FilterNormalCellsOnly", g.FilterNormalCellsOnly()), false),
        Expect(READ("UseInternalHintClass", g.UseInternalHintClass()), true),
        Expect(READ("ShowDesignHelper", g.ShowDesignHelper()), true),
        Expect(READ("QuoteEmptyCells", g.QuoteEmptyCells()), true),
        Expect(READ("SaveFixedCells", g.SaveFixedCells()), true),
        Expect(READ("SaveVirtCells", g.SaveVirtCells()), true),
        Expect(READ("SaveWithHTML", g.SaveWithHTML()), true),
        Expect(READ("LoadFirstRow", g.LoadFirstRow()), true),
        Expect(READ("ShowNullDates", g.ShowNullDates()), true),
        Expect(READ("ActiveCellShow", g.ActiveCellShow()), false),
        Expect(READ("AutoSize", g.AutoSize()), false),
        Expect(READ("Flat", g.Flat()), false),
        Expect(READ("FilterActive", g.FilterActive()), false),
        Expect(READ("ClearTextOnly", g.ClearTextOnly()), false),
        Expect(READ("JavaCSV", g.JavaCSV()), false),
        Expect(READ("MaxEditLength", g.MaxEditLength()), 0),
        Expect(READ("ZoomFactor", g.ZoomFactor()), 0),
        Expect(READ("FixedFooters", g.FixedFooters()), 0),
        Expect(READ("FixedRightCols", g.FixedRightCols()), 0),
        Expect(READ("NumHiddenColumns", g.NumHiddenColumns()), 0),
        Expect(READ("NumHiddenRows", g.NumHiddenRows()), 0),
        Expect(READ("TotalColCount", g.TotalColCount()), 5),
        Expect(READ("DefaultEditor is edNormal", g.DefaultEditor() == TEditorType::edNormal), true),
        Expect(READ("DefaultAlignment is left", g.DefaultAlignment() == TAlignment::taLeftJustify), true),
        Expect(READ("VAlignment is top", g.VAlignment() == TVAlignment::vtaTop), true),
        Expect(READ("InvalidEntryIcon is ieWarning", g.InvalidEntryIcon() == TInvalidEntryIcon::ieWarning), true),
        Expect(READ("IntelliPan is ipVertical", g.IntelliPan() == TIntelliPan::ipVertical), true),
        Expect(READ("HintShowLargeTextPos is hpCell", g.HintShowLargeTextPos() == THintShowLargeTextPos::hpCell), true),
        Expect(READ("FilterDropDownColumns is fdNormal", g.FilterDropDownColumns() == TFilterDropDownColumns::fdNormal), true),
        Expect(READ("ScrollBarAlways is saNone", g.ScrollBarAlways() == TScrollBarAlways::saNone), true),
        Expect(READ("ScrollBars both", g.ScrollBars() == ssBoth), true),
        Expect(READ("HoverFixedCells is hfNone", g.HoverFixedCells() == THoverFixedCells::hfNone), true),
        Expect(READ("Style is tsWindowsXP", g.Style() == TZvStyle::tsWindowsXP), true),
    });
}

// The rest of the starting values the construction leaves: mostly features
// that stay off until a form or the program switches them on.
TEST_F(TGridFixture, StartsWithTheRestOfItsStartingValues)
{
    // BorderColor is checked against a value picked by IsWinXP, so this entry passes on either
    // branch of the platform check.
    CheckCases(*grid, {
        Expect(READ("BorderColor by the platform", g.BorderColor() == TColor(g.IsWinXP() ? 0xB99D7F : 0x808080)), true),
        Expect(READ("FixedFont name", g.FixedFont()->Name()), String("Tahoma")),
        Expect(READ("FixedFont bold", g.FixedFont()->Style().Contains(TFontStyle::fsBold)), true),
        Expect(READ("ActiveCellFont bold", g.ActiveCellFont()->Style().Contains(TFontStyle::fsBold)), true),
        Expect(READ("SelectionMirrorColor", g.SelectionMirrorColor()), clNone),
        Expect(READ("SelectionMirrorColorTo", g.SelectionMirrorColorTo()), clNone),
        Expect(READ("SelectionColorMixer", g.SelectionColorMixer()), false),
        Expect(READ("SelectionRectangle", g.SelectionRectangle()), false),
        Expect(READ("SelectionResizer", g.SelectionResizer()), false),
        Expect(READ("SelectionRTFKeep", g.SelectionRTFKeep()), false),
        Expect(READ("URLShow", g.URLShow()), false),
        Expect(READ("URLShowInText", g.URLShowInText()), false),
        Expect(READ("URLUnderlineOnHover", g.URLUnderlineOnHover()), false),
        Expect(READ("URLFull", g.URLFull()), false),
        Expect(READ("URLEdit", g.URLEdit()), false),
        Expect(READ("Hovering", g.Hovering()), false),
        Expect(READ("AutoThemeAdapt", g.AutoThemeAdapt()), false),
        Expect(READ("ScrollProportional", g.ScrollProportional()), false),
        Expect(READ("ScrollSynch", g.ScrollSynch()), false),
        Expect(READ("ScrollHints is shNone", g.ScrollHints() == TScrollHintType::shNone), true),
        Expect(READ("FixedColWidth", g.FixedColWidth()), 64),
        Expect(READ("FixedRowAlways", g.FixedRowAlways()), false),
        Expect(READ("FixedColAlways", g.FixedColAlways()), false),
        Expect(READ("FixedAsButtons", g.FixedAsButtons()), false),
        Expect(READ("Multilinecells", g.Multilinecells()), false),
        Expect(READ("IntegralHeight", g.IntegralHeight()), false),
        Expect(READ("SizeWithForm", g.SizeWithForm()), false),
        Expect(READ("AutoNumAlign", g.AutoNumAlign()), false),
        Expect(READ("EnableBlink", g.EnableBlink()), false),
        Expect(READ("EnhTextSize", g.EnhTextSize()), false),
        Expect(READ("EditWithTags", g.EditWithTags()), false),
        Expect(READ("ExcelStyleDecimalSeparator", g.ExcelStyleDecimalSeparator()), false),
        Expect(READ("FilterDropDownAuto", g.FilterDropDownAuto()), false),
        Expect(READ("FilterDropDownCheck", g.FilterDropDownCheck()), false),
        Expect(READ("FilterDropDownRow", g.FilterDropDownRow()), 0),
        Expect(READ("HintShowCells", g.HintShowCells()), false),
        Expect(READ("HintShowLargeText", g.HintShowLargeText()), false),
        Expect(READ("HintShowSizing", g.HintShowSizing()), false),
        Expect(READ("HTMLHint", g.HTMLHint()), false),
        Expect(READ("AnchorHint", g.AnchorHint()), false),
        Expect(READ("InvalidEntryTitle", g.InvalidEntryTitle()), String()),
        Expect(READ("InvalidEntryText", g.InvalidEntryText()), String()),
        Expect(READ("Lookup", g.Lookup()), false),
        Expect(READ("LookupCaseSensitive", g.LookupCaseSensitive()), false),
        Expect(READ("LookupHistory", g.LookupHistory()), false),
        Expect(READ("MaxComboLength", g.MaxComboLength()), 0),
        Expect(READ("OemConvert", g.OemConvert()), false),
        Expect(READ("HideFocusRect", g.HideFocusRect()), false),
        Expect(READ("ValidChars", g.ValidChars()), String()),
        Expect(READ("AlwaysQuotes", g.AlwaysQuotes()), false),
        Expect(READ("SaveFixedRows", g.SaveFixedRows()), false),
        Expect(READ("SaveFixedCols", g.SaveFixedCols()), false),
        Expect(READ("SaveHiddenCells", g.SaveHiddenCells()), false),
        Expect(READ("SaveWithRTF", g.SaveWithRTF()), false),
        Expect(READ("FilterIncremental", g.FilterIncremental()), false),
        Expect(READ("ExcelClipboardFormat", g.ExcelClipboardFormat()), false),
        Expect(READ("PrinterDriverFix", g.PrinterDriverFix()), false),
        Expect(READ("SizeGrowOnly", g.SizeGrowOnly()), false),
        Expect(READ("MinRowHeight", g.MinRowHeight()), 0),
        Expect(READ("MaxRowHeight", g.MaxRowHeight()), 0),
        Expect(READ("MinColWidth", g.MinColWidth()), 0),
        Expect(READ("MaxColWidth", g.MaxColWidth()), 0),
        Expect(READ("VUDGradientTo", g.VUDGradientTo()), ColorToRGB(clBtnFace)),
        Expect(READ("VUDGradientMirrorFrom", g.VUDGradientMirrorFrom()), clNone),
        Expect(READ("VUDGradientMirrorTo", g.VUDGradientMirrorTo()), clNone),
        Expect(READ("EditLink", g.EditLink() == nullptr), true),
        Expect(READ("VersionNr", g.VersionNr()), 0x06020103),
        Expect(READ("VersionString", g.VersionString()), String("6.2.1.3 Sep, 2012")),
        Expect(READ("ActiveRowShow", g.ActiveRowShow()), false),
        Expect(READ("ActiveRowColorTo", g.ActiveRowColorTo()), clNone),
        Expect(READ("ActiveRowMirrorColor", g.ActiveRowMirrorColor()), clNone),
        Expect(READ("ActiveRowMirrorColorTo", g.ActiveRowMirrorColorTo()), clNone),
        Expect(READ("SelectionStyle is ssDefault", g.SelectionStyle() == TGridSelectionStyle::ssDefault), true),
        Expect(READ("HoverRow", g.HoverRow()), false),
        Expect(READ("HoverRowIdx", g.HoverRowIdx()), -1),
        Expect(READ("HideLastRow", g.HideLastRow()), false),
        Expect(READ("MergeCount", g.MergeCount()), 0),
        Expect(READ("HasCellProps", g.HasCellProps()), false),
        Expect(READ("NormalRowCount", g.NormalRowCount()), 10),
        Expect(READ("UndoRedo", g.UndoRedo() == nullptr), true),
    });
    // The version is fixed by the grid; the setter is called to show a stored value cannot replace
    // it.
    grid->SetVersion(QStringLiteral("1.0.0.0"));
    EXPECT_EQ(grid->Version(), String("6.2.1.3")) << "writing the version changes nothing";
}

// The option objects exist from the start, with their own defaults.
TEST_F(TGridFixture, CreatesItsOptionObjectsWithTheirDefaults)
{
    // Option objects are reached through the grid's accessors. ColumnSize's owner is compared with
    // &g to show it is bound to this grid, not to the form.
    CheckCases(*grid, {
        Expect(READ("CellNode type", g.CellNode()->NodeType() == TNodeType::cnXP), true),
        Expect(READ("CellNode indent", g.CellNode()->NodeIndent()), 12),
        Expect(READ("CellNode colour", g.CellNode()->Color()), TColor(0xC0C0C0)),
        Expect(READ("CellNode tree colour", g.CellNode()->TreeColor()), TColor(0x808080)),
        Expect(READ("CellNode show tree", g.CellNode()->ShowTree()), true),
        Expect(READ("SizeWhileTyping", g.SizeWhileTyping()->Height() || g.SizeWhileTyping()->Width()), false),
        Expect(READ("ColumnSize stretch column", g.ColumnSize()->StretchColumn()), -1),
        Expect(READ("ColumnSize save", g.ColumnSize()->Save()), false),
        Expect(READ("ColumnSize owner", g.ColumnSize()->Owner() == &g), true),
        Expect(READ("HTMLSettings width", g.HTMLSettings()->Width()), 100),
        Expect(READ("HTMLSettings border", g.HTMLSettings()->BorderSize()), 1),
        Expect(READ("HTMLSettings export images", g.HTMLSettings()->ExportImages()), true),
        Expect(READ("PrintSettings page separator", g.PrintSettings()->PageNumSep()), String("/")),
        Expect(READ("PrintSettings date format", g.PrintSettings()->DateFormat()), String("dd/mm/yyyy")),
        Expect(READ("PrintSettings borders", g.PrintSettings()->Borders() == TPrintBorders::pbSingle), true),
        Expect(READ("PrintSettings centered", g.PrintSettings()->Centered()), true),
        Expect(READ("PrintSettings display font", g.PrintSettings()->UseDisplayFont()), true),
        Expect(READ("FixedFont name", g.FixedFont()->Name()), String("Tahoma")),
        Expect(READ("FixedFont bold", g.FixedFont()->Style().Contains(TFontStyle::fsBold)), true),
        Expect(READ("ActiveCellFont bold", g.ActiveCellFont()->Style().Contains(TFontStyle::fsBold)), true),
        Expect(READ("SortSettings column", g.SortSettings()->Column()), -1),
        Expect(READ("Bands inactive", g.Bands()->Active()), false),
        Expect(READ("FloatingFooter hidden", g.FloatingFooter()->Visible()), false),
        Expect(READ("SearchFooter hidden", g.SearchFooter()->Visible()), false),
        Expect(READ("DragScroll inactive", g.DragScrollOptions()->Active()), false),
        Expect(READ("Balloon off", g.Balloon()->Enable()), false),
        Expect(READ("ShowModified off", g.ShowModified()->Enabled()), false),
        Expect(READ("Filter drop-down list sorted", g.FilterValues()->Sorted()), true),
        Expect(READ("Row indicator empty", g.RowIndicator()->Empty()), true),
    });
    // Stored as const void* so objects of many unrelated types fit in one list; only the null
    // check is applied to them.
    const std::vector<std::pair<const char*, const void*>> owned = {
        {"FocusHelper", grid->FocusHelper()},     {"Navigation", grid->Navigation()},
        {"MouseActions", grid->MouseActions()},   {"Grouping", grid->Grouping()},
        {"ControlLook", grid->ControlLook()},     {"DragDropSettings", grid->DragDropSettings()},
        {"ProgressAppearance", grid->ProgressAppearance()}, {"SyncGrid", grid->SyncGrid()},
        {"BackGround", grid->BackGround()},       {"Filter", grid->Filter()},
        {"FilterDropDown", grid->FilterDropDown()}, {"ColumnHeaders", grid->ColumnHeaders()},
        {"RowHeaders", grid->RowHeaders()},       {"LookupItems", grid->LookupItems()},
        {"SortIndexes", grid->SortIndexes()},     {"MergedColumns", grid->MergedColumns()},
        {"IgnoreColumns", grid->IgnoreColumns()}, {"CellControls", grid->CellControls()},
        {"PictureCache", grid->PictureCache()},   {"SharedCellGraphic", grid->SharedCellGraphic()},
        {"FooterPanel", grid->FooterPanel()},     {"SearchPanel", grid->SearchPanel()},
        {"ScrollHintWindow", grid->ScrollHintWindow()}, {"FilterDropList", grid->FilterDropList()},
        {"FilterDropCheckList", grid->FilterDropCheckList()}, {"FocusFrameWindow", grid->FocusFrameWindow()},
        {"ComboEditor", grid->ComboEditor()},     {"TransEdit", grid->TransEdit()},
        {"TransCombo", grid->TransCombo()},       {"CheckBoxEditor", grid->CheckBoxEditor()},
        {"EditBtnEditor", grid->EditBtnEditor()}, {"UnitEditBtnEditor", grid->UnitEditBtnEditor()},
        {"ButtonEditor", grid->ButtonEditor()},   {"HeaderDragButton", grid->HeaderDragButton()},
        {"FormControlEdit", grid->FormControlEdit()}, {"FormControlCombo", grid->FormControlCombo()},
        {"Arrow up", grid->ArrowWindow(TArrowDirection::arrUp)},
        {"Arrow right", grid->ArrowWindow(TArrowDirection::arrRight)},
    };
    // Each accessor must return an object already made during construction; a null here means a
    // getter that creates on demand or was never set up.
    for (const auto& [name, object] : owned) EXPECT_NE(object, nullptr) << name;
    // Both edit-with-button editors start with the same three-dot caption.
    EXPECT_EQ(grid->EditBtnEditor()->ButtonCaption(), String("..."));
    EXPECT_EQ(grid->UnitEditBtnEditor()->ButtonCaption(), String("..."));
    // The combo editor exists from the start but stays hidden and disabled until editing begins.
    EXPECT_FALSE(grid->ComboEditor()->Visible());
    EXPECT_FALSE(grid->ComboEditor()->Enabled());
    // Footer and search panels exist with zero height, so they take no room until they are
    // switched on.
    EXPECT_EQ(grid->FooterPanel()->Height(), 0);
    EXPECT_EQ(grid->SearchPanel()->Height(), 0);
}

// Setters store what they are given; the few that shape their value do so.
TEST_F(TGridFixture, SettersStoreTheirValues)
{
    // All setters run first and all reads follow, so a setter that overwrites another setting's
    // value would show up in the reads.
    grid->SetSelectionColor(0x123456);
    grid->SetFixedFooters(2);
    grid->SetDefaultAlignment(TAlignment::taCenter);
    grid->SetCheckTrue("1");
    grid->SetGridLineColor(0x010203);
    grid->SetActiveRowShow(true);
    grid->SetWordWrap(false);
    grid->SetVAlignment(TVAlignment::vtaBottom);
    grid->SetURLColor(0x00FF00);
    grid->SetMaxEditLength(7);
    EXPECT_EQ(grid->SelectionColor(), TColor(0x123456));
    EXPECT_EQ(grid->FixedFooters(), 2);
    EXPECT_EQ(grid->DefaultAlignment(), TAlignment::taCenter);
    EXPECT_EQ(grid->CheckTrue(), String("1"));
    EXPECT_EQ(grid->GridLineColor(), TColor(0x010203));
    EXPECT_TRUE(grid->ActiveRowShow());
    EXPECT_FALSE(grid->WordWrap());
    // Turning word wrap off on the grid is expected to reach the base grid's own setting too.
    EXPECT_FALSE(grid->BaseWordWrap()) << "the base grid's word wrap follows the grid's";
    EXPECT_EQ(grid->VAlignment(), TVAlignment::vtaBottom);
    EXPECT_EQ(grid->URLColor(), TColor(0x00FF00));
    EXPECT_EQ(grid->MaxEditLength(), 7);

    // Pairs of value given and value stored: 150 is stored as 100 and -5 as 0, while 30 passes
    // unchanged, so the factor is held within 0 to 100.
    const std::pair<int, int> factors[] = {{150, 100}, {-5, 0}, {30, 30}};
    for (auto [given, stored] : factors) {
        grid->SetSelectionColorMixerFactor(given);
        // The given value is printed on failure to show which pair differed.
        EXPECT_EQ(grid->SelectionColorMixerFactor(), stored) << given;
    }

    // A fixed row count of the whole grid keeps one normal row while FixedRowAlways is off.
    grid->SetFixedRows(3);
    EXPECT_EQ(grid->FixedRows(), 3);
    // Growing to 20 rows moves MaxRowCount and NormalRowCount along with RowCount.
    grid->SetRowCount(20);
    EXPECT_EQ(grid->RowCount(), 20);
    EXPECT_EQ(grid->MaxRowCount(), 20);
    EXPECT_EQ(grid->NormalRowCount(), 20);
}

// Assign copies the settings and dimensions of another string grid and ignores anything else.
TEST_F(TGridFixture, AssignCopiesAnotherGrid)
{
    // A parentless grid used only as a source of settings; it is a local and goes when the test
    // ends.
    TZvStringGrid other(nullptr);
    other.SetColCount(7);
    other.SetRowCount(12);
    other.SetActiveCellColor(0x112233);
    other.SetAnchorHint(true);
    // Settings are also placed in the nested option objects to show that Assign copies into the
    // target's own option objects, not just the grid's direct properties.
    other.Navigation()->SetAllowInsertRow(true);
    other.CellNode()->SetNodeIndent(20);
    other.PrintSettings()->SetTitleText("Report");
    other.ColumnSize()->SetKey("Grid");
    // Passed as a pointer to the source; the target keeps its own parent and form.
    grid->Assign(&other);
    EXPECT_EQ(grid->ColCount(), 7);
    EXPECT_EQ(grid->RowCount(), 12);
    EXPECT_EQ(grid->ActiveCellColor(), TColor(0x112233));
    EXPECT_TRUE(grid->AnchorHint());
    EXPECT_TRUE(grid->Navigation()->AllowInsertRow());
    EXPECT_EQ(grid->CellNode()->NodeIndent(), 20);
    EXPECT_EQ(grid->PrintSettings()->TitleText(), String("Report"));
    EXPECT_EQ(grid->ColumnSize()->Key(), String("Grid"));

    // A string list is an unrelated object type, so Assign must leave the grid as it was; ColCount
    // staying 7 shows nothing was reset.
    TStringList notAGrid;
    grid->Assign(&notAGrid);
    EXPECT_EQ(grid->ColCount(), 7);
}

// A grid's handlers are its own: copying another grid leaves them, and the
// handlers cannot be copied over another grid's through their base at all.
static_assert(!std::is_copy_assignable_v<TZvStringGridEvents>, "one grid's handlers copied over another's");
// Together with the assert above, the handler set can be neither copied out nor copied over, so a
// grid's event handlers cannot be duplicated through their base.
static_assert(!std::is_copy_constructible_v<TZvStringGridEvents>, "a grid's handlers copied out of it");
TEST_F(TGridFixture, AssignLeavesEachGridItsOwnHandlers)
{
    TZvStringGrid other(nullptr);
    TZvStringGrid* heard = nullptr;
    // Each handler records which grid it belongs to, so the call below shows whose lambda the grid
    // still holds.
    other.OnGetCellColor = [&](TObject*, int, int, TGridDrawState, TBrush*, TFont*) { heard = &other; };
    grid->OnGetCellColor = [&](TObject*, int, int, TGridDrawState, TBrush*, TFont*) { heard = grid; };
    // Copying settings from the other grid must leave the handler this grid was given.
    grid->Assign(&other);
    TBrush brush;
    TFont font;
    // Invokes this grid's handler directly with throwaway brush and font; had Assign taken the
    // other grid's handler, heard would be &other.
    grid->OnGetCellColor(grid, 1, 1, TGridDrawState{}, &brush, &font);
    EXPECT_EQ(heard, grid);
}

// The grid's own option objects copy every setting with Assign.
// The mouse actions' and the navigation's change notifications reach a descendant's overrides, once per change.
TEST(TGridHooks, OptionChangesReachADescendant)
{
    // Overrides the two change hooks to log who called them; "?" marks a call whose sender is not
    // the grid's own option object.
    struct TFollowingGrid : TZvStringGrid {
        using TZvStringGrid::TZvStringGrid;
        std::vector<String> Heard;
        void MouseActionsChanged(TObject* Sender) override
        {
            Heard.push_back(Sender == MouseActions() ? String("mouse actions") : String("?"));
        }
        void NavigationChanged(TObject* Sender) override
        {
            Heard.push_back(Sender == Navigation() ? String("navigation") : String("?"));
        }
    } grid(nullptr);
    // Setting the same wheel action twice must give one notification: the second call changes
    // nothing and so sends none.
    grid.MouseActions()->SetWheelAction(TWheelAction::waScroll);
    grid.MouseActions()->SetWheelAction(TWheelAction::waScroll);
    // One navigation change for the direction and one for the first SetAdvanceInsert; the repeat
    // of true adds none, giving the three entries expected below.
    grid.Navigation()->SetAdvanceDirection(TAdvanceDirection::adTopBottom);
    grid.Navigation()->SetAdvanceInsert(true);
    grid.Navigation()->SetAdvanceInsert(true);
    EXPECT_EQ(grid.Heard, (std::vector<String>{"mouse actions", "navigation", "navigation"}));
}

TEST(TGridSettings, AssignCopiesEverySetting)
{
    // Print settings built without an owner so they can be compared apart from any grid.
    TPrintSettings a(nullptr), b(nullptr);
    a.SetTitleText("T");
    a.SetPageNumSep("-");
    a.SetBorders(TPrintBorders::pbAround);
    a.SetFitToPage(TFitToPage::fpAlways);
    // Nested objects, the font and the title lines, are filled too, to show Assign copies their
    // contents and not just plain fields.
    a.Font()->SetName("Arial");
    a.TitleLines()->Add("line");
    a.SetBorderColor(0x0000FF);
    b.Assign(&a);
    EXPECT_EQ(b.TitleText(), String("T"));
    EXPECT_EQ(b.PageNumSep(), String("-"));
    EXPECT_EQ(b.Borders(), TPrintBorders::pbAround);
    EXPECT_EQ(b.FitToPage(), TFitToPage::fpAlways);
    EXPECT_EQ(b.Font()->Name(), String("Arial"));
    // ASSERT so a missing line stops the test before Strings(0) reads past the end.
    ASSERT_EQ(b.TitleLines()->Count(), 1);
    EXPECT_EQ(b.TitleLines()->Strings(0), String("line"));
    EXPECT_EQ(b.BorderColor(), TColor(0x0000FF));

    THTMLSettings h1, h2;
    h1.SetWidth(50);
    h1.SetTableStyle("x");
    // One column width added; CommaText then gives the list's contents as the single entry "30".
    h1.ColWidths()->Add(30);
    h2.Assign(&h1);
    EXPECT_EQ(h2.Width(), 50);
    EXPECT_EQ(h2.TableStyle(), String("x"));
    EXPECT_EQ(h2.ColWidths()->CommaText(), String("30"));

    TCellNode n1(nullptr), n2(nullptr);
    // A leaf type and ExpandOne differ from the CellNode defaults a grid starts with, so a copy
    // that skipped them would fail here.
    n1.SetNodeType(TNodeType::cnLeaf);
    n1.SetExpandOne(true);
    n2.Assign(&n1);
    EXPECT_EQ(n2.NodeType(), TNodeType::cnLeaf);
    EXPECT_TRUE(n2.ExpandOne());
}

// ---- The base cell store ---------------------------------------------------------------------------
TEST_F(TGridFixture, MergedCellsRedirectToTheirBaseCell)
{
    // Merges a block 2 columns wide and 3 rows high starting at column 1, row 1. It covers columns
    // 1 to 2 and rows 1 to 3 and counts as one merge.
    grid->MergeCells(1, 1, 2, 3);
    EXPECT_EQ(grid->MergeCount(), 1);
    EXPECT_TRUE(grid->IsBaseCell(1, 1));
    EXPECT_FALSE(grid->IsBaseCell(2, 3));
    // Spans are stored one less than the size: 2 columns give CellSpanX 1, and 3 rows give
    // CellSpanY 2.
    EXPECT_EQ(grid->GetCellProperties(1, 1)->CellSpanX(), 1);
    EXPECT_EQ(grid->GetCellProperties(1, 1)->CellSpanY(), 2);
    // Any covered cell leads back to (1, 1), and CellSpan read at a covered cell reports the base
    // cell's spans.
    EXPECT_EQ(grid->BaseCell(2, 3), (TPoint{1, 1}));
    EXPECT_EQ(grid->CellSpan(2, 3), (TPoint{1, 2}));
    EXPECT_EQ(grid->CellExt(1, 2), (TPoint{1, 1}));
    // FullCell of any covered cell returns the whole block as left, top, right, bottom: columns 1
    // to 2, rows 1 to 3.
    EXPECT_EQ(grid->FullCell(2, 2), (TRect{1, 1, 2, 3}));

    // SetGridCell writes the raw cell at (2, 3), while SetCellEx goes through the merge to the
    // base cell. So afterwards the base and every Ex read show "merged", and the raw covered cell
    // still holds "own".
    grid->SetGridCell(2, 3, "own");
    grid->SetCellEx(2, 3, "merged");
    EXPECT_EQ(grid->GetGridCell(1, 1), String("merged"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("merged"));
    EXPECT_EQ(grid->GetGridCell(2, 3), String("own"));

    // Splitting from a covered cell undoes the whole block, leaving its base with zero spans.
    grid->SplitCells(2, 3);
    EXPECT_EQ(grid->MergeCount(), 0);
    EXPECT_TRUE(grid->IsBaseCell(2, 3));
    EXPECT_EQ(grid->CellSpan(1, 1), (TPoint{0, 0}));

    // A 1 x 1 merge is no merged cell; split of a never merged cell still counts down.
    grid->MergeCells(3, 3, 1, 1);
    EXPECT_FALSE(grid->IsMergedCell(3, 3));
    EXPECT_EQ(grid->CellSpan(3, 3), (TPoint{0, 0}));
    // (4, 4) was never part of a merge; the count still ends at zero.
    grid->SplitCells(4, 4);
    EXPECT_EQ(grid->MergeCount(), 0);
}

// The merge invariant the test programs check after each merge and split:
// it holds for what MergeCells and SplitCells leave, clipped at the edge too,
// and fails once a covered cell names another base.
struct TCheckedGrid : TZvStringGrid {
    using TZvStringGrid::TZvStringGrid;
    using TBaseGrid::AreaIsSplit;
    using TBaseGrid::MergedAreaHolds;
};

// Builds the derived grid through TGridOnForm so it is parented like the fixture's grid, and then
// sizes it to 5 by 5.
TEST(MergeInvariant, HoldsForMergesAndSplitsAndFailsForAStrayCell)
{
    TGridOnForm<TCheckedGrid> on;
    auto* g = on.PlaceGrid();
    g->SetColCount(5);
    g->SetRowCount(5);
    g->MergeCells(1, 1, 2, 3);
    // MergedAreaHolds and AreaIsSplit take base column and row and then the stored spans, here 1
    // and 2 for the 2 by 3 block.
    EXPECT_TRUE(g->MergedAreaHolds(1, 1, 1, 2));
    EXPECT_FALSE(g->AreaIsSplit(1, 1, 1, 2));
    g->GetCellProperties(2, 3)->SetCellSpanX(0);   // now names (2, 1) as its base
    // One covered cell pointing elsewhere is enough to break the invariant for the whole area.
    EXPECT_FALSE(g->MergedAreaHolds(1, 1, 1, 2));
    // The split clears the block despite the altered covered cell, and the area then reads as
    // fully split.
    g->SplitCells(1, 1);
    EXPECT_TRUE(g->AreaIsSplit(1, 1, 1, 2));
    // On a 5 by 5 grid the last index is 4, so a 5 by 5 request at (3, 3) is clipped to columns 3
    // to 4 and rows 3 to 4, stored as spans 1 and 1.
    g->MergeCells(3, 3, 5, 5);
    EXPECT_TRUE(g->MergedAreaHolds(3, 3, 1, 1));
    EXPECT_FALSE(g->AreaIsSplit(3, 3, 1, 1));
}

TEST_F(TGridFixture, ReadingACellCreatesNoProperties)
{
    // Text written and read through the Ex calls must not allocate a per-cell object or any
    // properties.
    grid->SetCellEx(2, 2, "x");
    EXPECT_EQ(grid->GetCellEx(2, 2), String("x"));
    EXPECT_FALSE(grid->HasCellObject(2, 2));
    EXPECT_FALSE(grid->HasCellProps());
    // Properties are created only on this request, and then HasCellProps turns true.
    TCellProperties* props = grid->GetCellProperties(2, 2);
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(grid->HasCellProps());
    // The new properties know their own cell and start with the left alignment and word wrap of
    // the grid's defaults.
    EXPECT_EQ(props->OwnerCol(), 2);
    EXPECT_EQ(props->OwnerRow(), 2);
    EXPECT_EQ(props->Alignment(), TAlignment::taLeftJustify);
    EXPECT_TRUE(props->WordWrap());

    // Storing an object in an empty cell leaves its text empty.
    TObject user;
    // The object pointer is stored as given; the cell's text is untouched.
    grid->SetObjectEx(3, 3, &user);
    EXPECT_EQ(grid->GetObjectEx(3, 3), &user);
    EXPECT_TRUE(grid->GetCellEx(3, 3).isEmpty());

    // Outside the grid nothing is merged and reads go to the store directly.
    EXPECT_FALSE(grid->HasCellObject(-1, 0));
    EXPECT_EQ(grid->BaseCell(50, 50), (TPoint{50, 50}));
    EXPECT_TRUE(grid->GetCellEx(50, 50).isEmpty());
}

TEST_F(TGridFixture, DisplayTextEventsSeeNormalRowsOnly)
{
    grid->SetCellEx(1, 1, "a");
    grid->SetCellEx(1, 9, "b");
    // The handler appends to the text being shown, so a decorated read proves the event ran for
    // that cell.
    grid->OnGetDisplText = [](TObject*, int, int, String& v) { v += "!"; };
    EXPECT_EQ(grid->GetCellEx(1, 1), String("a!"));
    // With 10 rows and the normal count set to 9, rows 0 to 8 still pass through the event, while
    // row 9 no longer does.
    grid->SetNormalRowCount(9);
    EXPECT_EQ(grid->GetCellEx(1, 9), String("b")) << "rows at or beyond the normal row count read raw";
}

TEST_F(TGridFixture, HiddenLastRowReportsWrites)
{
    int written = 0;
    // Overrides the hook the grid calls when the hidden last row is written; the counter must be
    // set before any write reaches it.
    struct TProbe : TZvStringGrid {
        using TZvStringGrid::TZvStringGrid;
        int* counter = nullptr;
        void LastRowWrittenHook() override { ++*counter; }
    };
    // Made with the form as owner, like the fixture's grid, so it goes away with the form.
    auto* probe = new TProbe(form.get());
    probe->counter = &written;
    probe->SetHideLastRow(true);
    // The row before last must not count; only the write to row RowCount() - 1 does, giving 1.
    probe->SetCellEx(1, probe->RowCount() - 2, "not last");
    probe->SetCellEx(1, probe->RowCount() - 1, "last");
    EXPECT_EQ(written, 1);
}

TEST_F(TGridFixture, UndoAndRedoASequence)
{
    // The undo component is owned by the form and attached to the grid, which it then reports back
    // through Grid().
    auto* undo = new TZvGridUndoRedo(form.get());
    grid->SetUndoRedo(undo);
    EXPECT_EQ(undo->Grid(), grid);
    // Cells are written first and the changes are registered by hand afterwards, with the old and
    // the new text, so Undo has something to restore.
    grid->SetCellEx(1, 1, "new1");
    grid->SetCellEx(2, 2, "new2");
    // Start and Stop group both changes into one step, so one Undo restores both cells and one
    // Redo reapplies both.
    undo->StartSequence();
    undo->RegisterChange(1, 1, "", "new1");
    undo->RegisterChange(2, 2, "", "new2");
    undo->StopSequence();
    EXPECT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_TRUE(grid->GetCellEx(1, 1).isEmpty());
    EXPECT_TRUE(grid->GetCellEx(2, 2).isEmpty());
    // The single sequence was the only undo step, so nothing is left to undo.
    EXPECT_FALSE(undo->CanUndo());
    undo->Redo();
    EXPECT_EQ(grid->GetCellEx(1, 1), String("new1"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("new2"));

    // Reset empties the list and keeps the level: Undo then does nothing.
    undo->Reset();
    EXPECT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_EQ(grid->GetCellEx(1, 1), String("new1"));

    // The grid forgets the component when it goes, and the component the grid.
    delete undo;
    EXPECT_EQ(grid->UndoRedo(), nullptr);
}

TEST(TCellGraphicTest, SettersSetTheKindAndFieldsAndAssignCopiesThem)
{
    // A fresh graphic has no kind until a setter gives it one.
    TCellGraphic g;
    EXPECT_EQ(g.CellType(), TCellType::ctNone);
    // The trailing true is the transparency flag, read back by CellTransparent; the data flag
    // picks the data check box kind.
    g.SetCheckBox(true, true, TCellVAlign::vaCenter, TCellHAlign::haBeforeText, true);
    EXPECT_EQ(g.CellType(), TCellType::ctDataCheckBox);
    EXPECT_TRUE(g.CellBoolean());
    EXPECT_TRUE(g.CellTransparent());
    // The button's two sizes are packed into CellIndex, the second in the high 16 bits and the
    // first in the low: 10 * 65536 + 20 gives 655380. The caption goes into CellText.
    g.SetButton(20, 10, TCellVAlign::vaTop, TCellHAlign::haLeft, "Go");
    EXPECT_EQ(g.CellIndex(), 10 * 65536 + 20);
    EXPECT_EQ(g.CellText(), String("Go"));

    // Angles are wrapped by 360 into 1 to 360: -90 becomes 270, 720 stays 360, 721 becomes 1, and
    // 45 is kept.
    const std::pair<int, int> angles[] = {{-90, 270}, {720, 360}, {721, 1}, {45, 45}};
    for (auto [given, stored] : angles) {
        g.SetAngle(given);
        EXPECT_EQ(g.CellAngle(), stored) << given;
    }
    // Assign copies the kind SetAngle left, rotated, together with the text the earlier button
    // setter stored.
    TCellGraphic copy;
    copy.Assign(&g);
    EXPECT_EQ(copy.CellType(), TCellType::ctRotated);
    EXPECT_EQ(copy.CellText(), String("Go"));
}

// The picture setters share one body, and so do the two-state controls': each
// must still record its own kind and every field it is given.
TEST(TCellGraphicTest, TwinSettersRecordTheirOwnKindAndFields)
{
    // The same alignments are given to every setter so each one can be checked to store them.
    constexpr auto v = TCellVAlign::vaBottom;
    constexpr auto h = TCellHAlign::haAfterText;
    // One row per setter, with the kind and fields it must leave behind.
    const struct {
        const char* name;
        std::function<void(TCellGraphic&)> set;
        TCellType kind;
        // Holds a picture's margin; the controls leave it 0.
        int index;   // the margin of a picture
        // Holds a picture's stretch mode as an int; the controls set it to 0.
        int angle;   // the stretch mode of a picture, 0 for a control
        // The checked state of the controls; pictures leave it false.
        bool boolean;
    } cases[] = {
        {"SetPicture", [](TCellGraphic& g) { g.SetPicture(nullptr, true, v, h, 7, TStretchMode::Shrink); },
         TCellType::ctPicture, 7, int(TStretchMode::Shrink), false},
        {"SetFilePicture", [](TCellGraphic& g) { g.SetFilePicture(nullptr, true, v, h, 9, TStretchMode::Stretch); },
         TCellType::ctFilePicture, 9, int(TStretchMode::Stretch), false},
        {"SetCheckBox", [](TCellGraphic& g) { g.SetCheckBox(true, false, v, h, true); }, TCellType::ctCheckBox, 0, 0,
         true},
        {"SetCheckBox data", [](TCellGraphic& g) { g.SetCheckBox(true, true, v, h, true); },
         TCellType::ctDataCheckBox, 0, 0, true},
        {"SetRadioButton", [](TCellGraphic& g) { g.SetRadioButton(true, true, v, h); }, TCellType::ctRadioButton, 0,
         0, true},
    };
    for (const auto& c : cases) {
        // A fresh graphic each pass, so one setter's leftovers cannot satisfy the next case.
        TCellGraphic g;
        g.SetCellAngle(5);   // a control clears what a picture left here
        c.set(g);
        EXPECT_EQ(g.CellType(), c.kind) << c.name;
        EXPECT_EQ(g.CellVAlign(), v) << c.name;
        EXPECT_EQ(g.CellHAlign(), h) << c.name;
        // Every setter in the table is given true for transparency, so all must report it.
        EXPECT_TRUE(g.CellTransparent()) << c.name;
        EXPECT_EQ(g.CellIndex(), c.index) << c.name;
        EXPECT_EQ(g.CellAngle(), c.angle) << c.name;
        EXPECT_EQ(g.CellBoolean(), c.boolean) << c.name;
    }
}

TEST(TZvStringGridLife, LivesAndDiesWithAFormShownHeadless)
{
    // Built by hand without the fixture to cover the whole life cycle, from creation through
    // showing to freeing.
    auto* form = new TForm(nullptr);
    auto* grid = new TZvStringGrid(form);
    grid->SetParent(form);
    // Cell properties and a check box column give the form more for the grid to release when the
    // form is freed.
    grid->GetCellProperties(1, 1)->SetBrushColor(0x00FFFF);
    grid->AddCheckBoxColumn(1);
    form->Show();
    // Forces the window handle to be made even when the form is shown headless, so the
    // handle-owning path is exercised.
    grid->HandleNeeded();
    EXPECT_TRUE(grid->HandleAllocated());
    form->Hide();
    delete form;   // frees the grid with its cell properties and windows
}

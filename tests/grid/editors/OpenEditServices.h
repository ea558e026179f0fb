/*
 * Builds tables of OpCase rows that drive TZvStringGrid's service objects, split into
 * ServiceChanges and ServiceOthers, with FilterListOperations folded into the second and
 * ServiceOperations joining both into one list. Each row gives a display name, the member names it
 * covers as one space-separated string, and a lambda that calls those members on the service the
 * grid returns. The lambda also receives the path of a CSV file, from which the file cases derive
 * neighbouring file names. Some rows add a second lambda that prepares the grid before the call.
 * The small helpers above the tables supply the set-ups and arguments that several rows share, and
 * kServiceClasses with RowDisabled serve the checks run over the tables.
 */
#pragma once
// The services the grid hands out (SortService(), ClipboardService(), ...),
// each public member run on its own service object with an editor open, not
// only through the grid member that forwards to it: a caller holding the
// service passes no grid member's door.
//
// ServiceChanges() change cells, rows or columns, or read the edited cell to
// copy or sort on it: the edit ends through its check first (the rule of
// RunOperation). ServiceOthers() claim to change none: they leave the edit
// whole or end it through its check (the rule of RunLeavesOrEnds).
// kServiceDevices names what needs a device this run has no stand-in for.

#include "tests/grid/editors/OpenEditHarness.h"
#include "tests/grid/editors/OpenEditMembers.h"

#include "grid/services/ZvGridCellStream.h"
#include "grid/services/ZvGridClipboard.h"
#include "grid/services/ZvGridDragDrop.h"
#include "grid/services/ZvGridFilter.h"
#include "grid/services/ZvGridHTMLXML.h"
#include "grid/services/ZvGridLayout.h"
#include "grid/services/ZvGridOffice.h"
#include "grid/services/ZvGridPrint.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "grid/services/ZvGridSearch.h"
#include "grid/services/ZvGridSort.h"
#include "grid/services/ZvGridSortKeys.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/panels/ZvSearchPanel.h"

#include <QBuffer>

namespace openedit {

// Members no run here can take to their end: a real printer's page, a browser.
// clang-format off
inline const std::vector<Unchanging> kServiceDevices = {
};
// clang-format on

// A condition on the edited column that every row passes as the edit began.
inline void EditedColumnCondition(TZvStringGrid* g)
{
    // Add appends a new entry to the filter service's condition list and hands it back to be
    // filled in place. Nothing is applied here, so each case that uses this set-up decides when
    // the filter runs: SetFilterActive, ApplyFilter, FilterRow, RowMatchesFilter, or only the
    // state reads.
    TFilterData* f = g->FilterService().Conditions().Add();
    f->SetColumn(kCol);
    f->SetCondition(Unedited(g));
}

// The columns offer their own values in the header's filter list.
inline void FilterListAuto(TZvStringGrid* g) { g->FilterService().SetFilterDropDownAuto(true); }

// A release on the edited column's filter button, as a click there ends; true when a list opened.
inline bool ReleaseOnFilterButton(TZvStringGrid* g)
{
    // Row 0 is the header row. The release point sits 8 units in from the cell's right edge and 4
    // down from its top, so it falls at the right end of the header cell. For example, a cell
    // spanning Left 64 to Right 128 with Top 0 gives a release at (120, 4).
    const TRect r = g->CellRect(kCol, 0);
    return g->FilterService().FilterListOnRelease(TGridCoord{kCol, 0}, r.Right - 8, r.Top + 4);
}

// A release in the header cell away from its button, which closes an open pick list.
inline void ReleaseOffFilterButton(TZvStringGrid* g)
{
    // The same header cell, but released 1 unit in from its left edge. With the cell above, that
    // is (65, 4), far from the right-hand end that ReleaseOnFilterButton aims at. Whether a list
    // opened is not asked, so the result is dropped.
    const TRect r = g->CellRect(kCol, 0);
    (void)g->FilterService().FilterListOnRelease(TGridCoord{kCol, 0}, r.Left + 1, r.Top + 4);
}

// A fixed rectangle from the origin, 2100 wide and 2970 high, used only as the bounds of the
// TRecordingPrintTarget in the print case.
inline TRect PrintPage() { return TRect{0, 0, 2100, 2970}; }

// The grid's cells as its binary stream holds them.
inline QByteArray BinaryCells(const String& File)
{
    // A separate grid with no parent, loaded from the same CSV. The bytes therefore come from the
    // file's contents and not from the grid under test, whose editor stays open.
    TZvStringGrid source(nullptr);
    source.LoadFromCSV(File);
    // An in-memory device opened for reading and writing. After the save, data() returns
    // everything written to it, and that is what ReadHeader parses in the binary writers case.
    QBuffer bytes;
    bytes.open(QIODevice::ReadWrite);
    source.CellStreamService().SaveToBinStream(&bytes);
    return bytes.data();
}

// Each row's call either changes cells, rows or columns, or reads the edited cell to copy or sort
// on it. Rows that pass a set-up lambda (SortIndexed, Sorted, RowFourFiltered, Highlighted,
// Clipped, EditedColumnCondition and others) need that state first; for example, QUnSort only has
// an order to undo after Sorted.
inline std::vector<OpCase> ServiceChanges()
{
    using G = TZvStringGrid;
    // The row name and the member string differ on purpose. Several rows cover one member with
    // different arguments, such as the two ApplySortOrder rows, and one row can cover several
    // members, such as the tag and untag rows.
    return {
        // Sorting.
        {"SortOnHeaderClick", "SortOnHeaderClick",
         [](G* g, const String&) { g->SortService().SortOnHeaderClick(kCol, false); }},
        {"service Sort", "Sort", [](G* g, const String&) { g->SortService().Sort(kCol, TSortDirection::sdDescending); }},
        {"service SortByColumn", "SortByColumn", [](G* g, const String&) { g->SortService().SortByColumn(kCol); }},
        {"service QSort", "QSort", [](G* g, const String&) { g->SortService().QSort(); },
         [](G* g) { g->SortSettings()->SetColumn(kCol); }},
        {"service QSortIndexed", "QSortIndexed", [](G* g, const String&) { g->SortService().QSortIndexed(); },
         SortIndexed},
        {"service QSortGroup", "QSortGroup", [](G* g, const String&) { g->SortService().QSortGroup(); },
         [](G* g) { g->SortSettings()->SetColumn(2); }},
        {"service QSortGroupIndexed", "QSortGroupIndexed",
         [](G* g, const String&) { g->SortService().QSortGroupIndexed(); }, SortIndexed},
        {"service QUnSort", "QUnSort", [](G* g, const String&) { g->SortService().QUnSort(); }, Sorted},
        {"service QuickSort on its column", "QuickSort",
         [](G* g, const String&) { g->SortService().QuickSort(kCol, 1, 4); }},
        {"service QuickSortIndexed", "QuickSortIndexed",
         [](G* g, const String&) { g->SortService().QuickSortIndexed(1, 4); }, SortIndexed},
        {"service SortLine", "SortLine", [](G* g, const String&) { g->SortService().SortLine(2, kRow, 4); }},
        {"service SortSwapRows", "SortSwapRows", [](G* g, const String&) { g->SortService().SortSwapRows(kRow, 4); }},
        {"service ApplySortOrder, its column alone", "ApplySortOrder",
         [](G* g, const String&) {
             // Both ApplySortOrder rows use the same order, rows 4 down to 1, starting at row 1.
             // They differ only in the trailing arguments: kCol here, and -1 with true in the next
             // row, so each form of the call is covered.
             std::vector<int> order{4, 3, 2, 1};
             g->SortService().ApplySortOrder(1, order, kCol);
         }},
        {"service ApplySortOrder back", "ApplySortOrder",
         [](G* g, const String&) {
             // The trailing -1 and true are the only difference from the row above, which passes
             // kCol.
             std::vector<int> order{4, 3, 2, 1};
             g->SortService().ApplySortOrder(1, order, -1, true);
         }},
        // Filters.
        {"service SetFilterActive", "SetFilterActive",
         [](G* g, const String&) { g->FilterService().SetFilterActive(true); }, EditedColumnCondition},
        {"service ApplyFilter", "ApplyFilter", [](G* g, const String&) { g->FilterService().ApplyFilter(); },
         EditedColumnCondition},
        {"service FilterRow", "FilterRow", [](G* g, const String&) { g->FilterService().FilterRow(kRow); },
         EditedColumnCondition},
        {"service RemoveLastFilter", "RemoveLastFilter",
         [](G* g, const String&) { g->FilterService().RemoveLastFilter(); }, RowFourFiltered},
        {"service RemoveAllFilters", "RemoveAllFilters",
         [](G* g, const String&) { g->FilterService().RemoveAllFilters(); }, RowFourFiltered},
        {"service NarrowDown", "NarrowDown",
         [](G* g, const String&) { g->FilterService().NarrowDown(QStringLiteral("x4"), 3); }},
        {"service SelectFilterValue", "SelectFilterValue",
         [](G* g, const String&) { g->FilterService().SelectFilterValue(3, 1); }},
        {"service ApplyCheckedFilterEntries", "ApplyCheckedFilterEntries",
         [](G* g, const String&) { g->FilterService().ApplyCheckedFilterEntries(3); }},
        // Finding, replacing and the tags of found text.
        {"service Replace", "Replace",
         [](G* g, const String&) { g->SearchService().Replace(Unedited(g), QStringLiteral("R"), {}); }},
        {"service FindFirst and go", "FindFirst",
         [](G* g, const String&) {
             // Unlike Find and FindWide in ServiceOthers, which sit under "Searching without
             // going", this call passes fnAutoGoto, which is why it is listed among the changes.
             g->SearchService().FindFirst(QStringLiteral("x4"), TFindParameters{TFindParameter::fnAutoGoto});
         }},
        {"service FindNext", "FindNext", [](G* g, const String&) { g->SearchService().FindNext(); },
         [](G* g) { g->FindFirst(QStringLiteral("x"), TFindParameters{TFindParameter::fnAutoGoto}); }},
        {"service HilightTextInRange", "HilightTextInRange",
         [](G* g, const String&) {
             // The range is kCol to kCol and rows 1 to 4, so only the edited column is searched.
             // The text sought is Unedited(g), and the trailing false is passed as given.
             g->SearchService().HilightTextInRange(Unedited(g), QStringLiteral("hi"), kCol, kCol, 1, 4, false);
         }},
        {"service UnHilightTextInRange", "UnHilightTextInRange",
         [](G* g, const String&) { g->SearchService().UnHilightTextInRange(QStringLiteral("hi"), kCol, kCol, 1, 4); },
         Highlighted},
        {"service tag its cell, column, row, grid", "TagInCell TagInCol TagInRow TagInGrid",
         [](G* g, const String&) {
             using K = TZvGridSearch::TTagKind;
             // One reference is taken and used for all four calls. They run in widening scope,
             // from the cell (kCol, kRow) out to its column, its row and the whole grid, and they
             // alternate between the Highlight and Mark kinds so that both kinds are exercised.
             TZvGridSearch& s = g->SearchService();
             s.TagInCell(K::Highlight, false, Unedited(g), kCol, kRow);
             s.TagInCol(K::Mark, false, false, Unedited(g), kCol);
             s.TagInRow(K::Highlight, false, false, Unedited(g), kRow);
             s.TagInGrid(K::Mark, false, false, Unedited(g));
         }},
        {"service untag its cell, column, row, grid", "UnTagInCell UnTagInCol UnTagInRow UnTagInGrid",
         [](G* g, const String&) {
             using K = TZvGridSearch::TTagKind;
             TZvGridSearch& s = g->SearchService();
             // These mirror the tag row, cell first and grid last. Both kinds are removed, which
             // is why the set-up below lays down both highlights and marks before the call.
             s.UnTagInCell(K::Highlight, kCol, kRow);
             s.UnTagInCol(K::Highlight, false, kCol);
             s.UnTagInRow(K::Mark, false, kRow);
             s.UnTagInGrid(K::Highlight, false);
         },
         [](G* g) {
             // Highlighted and Marked run one after the other, so both tag kinds are present when
             // the untag calls start.
             Highlighted(g);
             Marked(g);
         }},
        {"service SearchHighlightClick", "SearchHighlightClick",
         [](G* g, const String&) { g->SearchService().SearchHighlightClick(); },
         [](G* g) {
             // The footer is shown and its edit box is given Unedited(g) before the click.
             // SearchHighlightClick then acts on text matching the edited cell's starting value,
             // with the footer already visible.
             g->SearchFooter()->SetVisible(true);
             g->SearchPanel()->SearchEdit()->SetText(Unedited(g));
         }},
        // The clipboard: what is copied or cut is the edited cell's checked value.
        {"service CopySelectionToClipboard", "CopySelectionToClipboard",
         [](G* g, const String&) { g->ClipboardService().CopySelectionToClipboard(); }},
        {"service CopyToClipBoard", "CopyToClipBoard",
         [](G* g, const String&) { g->ClipboardService().CopyToClipBoard(); }},
        {"service CopyToClipBoardAsHTML", "CopyToClipBoardAsHTML",
         [](G* g, const String&) { g->ClipboardService().CopyToClipBoardAsHTML(); }},
        {"service CutToClipboard", "CutToClipboard",
         [](G* g, const String&) { g->ClipboardService().CutToClipboard(); }},
        {"service CutSelectionToClipboard", "CutSelectionToClipboard",
         [](G* g, const String&) { g->ClipboardService().CutSelectionToClipboard(); }},
        {"service PasteTextAt", "PasteTextAt",
         [](G* g, const String&) {
             // cols and rows are out-parameters that PasteTextAt fills; the case does not read
             // them back.
             int cols = 0, rows = 0;
             g->ClipboardService().PasteTextAt(kCol, kRow, QStringLiteral("pasted"), cols, rows);
         }},
        {"service PasteAt", "PasteAt",
         [](G* g, const String&) {
             // Unlike PasteTextAt, PasteAt takes no text of its own. The Clipped set-up gives it
             // clipboard content to paste at (kCol, kRow).
             int cols = 0, rows = 0;
             g->ClipboardService().PasteAt(kCol, kRow, cols, rows);
         },
         Clipped},
        {"service PasteFromClipboard", "PasteFromClipboard",
         [](G* g, const String&) { g->ClipboardService().PasteFromClipboard(); }, Clipped},
        {"service PasteSelectionFromClipboard", "PasteSelectionFromClipboard",
         [](G* g, const String&) { g->ClipboardService().PasteSelectionFromClipboard(); }, Clipped},
        {"service SetSelectionAsText", "SetSelectionAsText",
         [](G* g, const String&) { g->ClipboardService().SetSelectionAsText(QStringLiteral("pasted")); }},
        // Readers of files and streams.
        {"service LoadFromCSV", "LoadFromCSV",
         [](G* g, const String& File) { g->TextFormatsService().LoadFromCSV(File, -1); }},
        {"service InsertFromCSV", "InsertFromCSV",
         [](G* g, const String& File) { g->TextFormatsService().InsertFromCSV(File, -1); }},
        {"service LoadFromCSVStream", "LoadFromCSVStream",
         [](G* g, const String& File) {
             // The file is opened read-only and passed to the service as a device. QFile closes it
             // when f goes out of scope at the end of the lambda.
             QFile f(File);
             f.open(QIODevice::ReadOnly);
             g->TextFormatsService().LoadFromCSVStream(&f, -1);
         }},
        {"service LoadFromFixed", "LoadFromFixed",
         [](G* g, const String& File) {
             // Four field widths of 3 each, so the first 12 characters of each line are split into
             // four fields. The pointer to this local list is only used during the call.
             TIntList widths;
             for (int i = 0; i < 4; ++i) widths.Add(3);
             // The trailing true and -1 are passed as given. The -1 matches the last argument of
             // the CSV readers above.
             g->TextFormatsService().LoadFromFixed(Beside(File, "loaded.txt"), &widths, true, -1);
         }},
        {"service LoadFromFile", "LoadFromFile",
         [](G* g, const String& File) { g->TextFormatsService().LoadFromFile(Beside(File, "loaded.grid")); }},
        {"service LoadFromStream", "LoadFromStream",
         [](G* g, const String& File) {
             // Same device pattern as the CSV stream: the grid file is opened read-only and closed
             // as f leaves scope.
             QFile f(Beside(File, "loaded.grid"));
             f.open(QIODevice::ReadOnly);
             g->TextFormatsService().LoadFromStream(&f);
         }},
        {"service LoadFromBinFile", "LoadFromBinFile",
         [](G* g, const String& File) { g->CellStreamService().LoadFromBinFile(Beside(File, "loaded.bin")); }},
        {"service LoadFromBinStream", "LoadFromBinStream",
         [](G* g, const String& File) {
             // Reads the file that LoadFromBinFile in the row above loads by name, this time
             // through an open device.
             QFile f(Beside(File, "loaded.bin"));
             f.open(QIODevice::ReadOnly);
             g->CellStreamService().LoadFromBinStream(&f);
         }},
        {"service LoadAtPointFromBinStream onto its cell", "LoadAtPointFromBinStream",
         [](G* g, const String& File) {
             // The stream is loaded at the point (kCol, kRow), so its cells land on the edited
             // cell. The two null pointers are the optional arguments this case leaves out.
             QFile f(Beside(File, "cell.bin"));
             f.open(QIODevice::ReadOnly);
             g->CellStreamService().LoadAtPointFromBinStream(TPoint{kCol, kRow}, &f, nullptr, nullptr);
         }},
        {"service LoadFromXML", "LoadFromXML",
         [](G* g, const String& File) {
             // The two false flags are passed as given; the file name is the only input that
             // varies between readers.
             g->HTMLXMLService().LoadFromXML(Beside(File, "loaded.xml"), false, false);
         }},
        {"service LoadFromXLS", "LoadFromXLS",
         [](G* g, const String& File) { g->OfficeService().LoadFromXLS(Beside(File, "loaded.xlsx")); }},
        {"service LoadFromXLSSheet", "LoadFromXLSSheet",
         [](G* g, const String& File) {
             // Names the sheet to read, where LoadFromXLS in the row above takes the workbook as a
             // whole.
             g->OfficeService().LoadFromXLSSheet(Beside(File, "loaded.xlsx"), QStringLiteral("Sheet1"));
         }},
        {"service LoadFromMDBTable", "LoadFromMDBTable",
         [](G* g, const String& File) {
             // Both MDB rows name the same file. One reads table "t" and the other runs a query,
             // so the two members differ only in what they ask for.
             g->OfficeService().LoadFromMDBTable(Beside(File, "none.mdb"), QStringLiteral("t"));
         }},
        {"service LoadFromMDBSQL", "LoadFromMDBSQL",
         [](G* g, const String& File) {
             g->OfficeService().LoadFromMDBSQL(Beside(File, "none.mdb"), QStringLiteral("select 1"));
         }},
        // The column layout.
        {"service LoadColPositions", "LoadColPositions",
         [](G* g, const String&) { g->LayoutService().LoadColPositions(); }, ColumnOrderSaved},
        {"service StringToColumnStates", "StringToColumnStates",
         [](G* g, const String&) {
             // A fixed state string fed in as it stands; nothing here builds it from the grid.
             g->LayoutService().StringToColumnStates(QStringLiteral("4#64,80,64,64#0,3,2,1#1,1,1,1"));
         }},
        // A column listed by a drag and dropped back before the edited one.
        {"service DropListedColumn", "DropListedColumn",
         [](G* g, const String&) { g->DragDropService().DropListedColumn(true, kCol); },
         [](G* g) {
             // Column 3 is hidden first and then drag-started from the header row with a null
             // third argument. That leaves it in the state DropListedColumn(true, kCol) acts on,
             // dropping it before the edited column.
             g->HideColumn(3);
             g->DragDropService().OleColumnDragStart(3, 0, nullptr);
         }},
    };
}

// The filter list of the edited column, opened by each of its entries and
// closed again by a release off its button before the events run: a list
// left open over a refused edit took the focus out of the grid as it
// closed, and the edit was checked again and stored.
inline std::vector<OpCase> FilterListOperations()
{
    using G = TZvStringGrid;
    // Every row here needs FilterListAuto, so the header's list has the column's own values to
    // show when it opens.
    return {
        {"service ShowFilterDropDown on its column, then closed", "ShowFilterDropDown",
         [](G* g, const String&) {
             (void)g->FilterService().ShowFilterDropDown(kCol);
             // The close comes inside the same lambda, right after the open, so no list is left
             // open by the time the events run.
             ReleaseOffFilterButton(g);
         },
         FilterListAuto},
        {"service OpenFilterList on its column, then closed", "OpenFilterList",
         [](G* g, const String&) {
             // The 0 is the header row, the same row the release helpers use.
             g->FilterService().OpenFilterList(kCol, 0);
             ReleaseOffFilterButton(g);
         },
         FilterListAuto},
        {"service FilterListOnRelease on its button, then closed", "FilterListOnRelease",
         [](G* g, const String&) {
             (void)ReleaseOnFilterButton(g);
             // Whether ReleaseOnFilterButton opened a list is ignored, and the release off the
             // button follows either way, so the case ends the same whether a list opened or not.
             ReleaseOffFilterButton(g);
         },
         FilterListAuto},
    };
}

// These rows read state, write it back unchanged, or write files and streams without touching
// cells. The filter-list rows are appended at the end, since their calls also leave the cells
// alone once the list has closed again.
inline std::vector<OpCase> ServiceOthers()
{
    using G = TZvStringGrid;
    // Several rows call getters only for the call itself, casting the result to void. The point is
    // that the member runs while the editor is open, not what it returns.
    std::vector<OpCase> ops = {
        // Sorting's state.
        {"sort state", "Settings Indexes IgnoreColumns IsIgnoredColumn XRef InitSortXRef SortTime",
         [](G* g, const String&) {
             // Settings, Indexes and IgnoreColumns each hand back a part of the sort service that
             // is changed in place. InitSortXRef runs before XRef().Count(), so the count is read
             // after the cross-reference is set up.
             TZvGridSort& s = g->SortService();
             s.Settings().SetColumn(2);
             s.Indexes().AddIndex(2, true);
             s.IgnoreColumns().Add(3);
             (void)s.IsIgnoredColumn(3);
             s.InitSortXRef();
             (void)s.XRef().Count();
             (void)s.SortTime();
         }},
        {"service CompareCells", "CompareCells",
         [](G* g, const String&) { (void)g->SortService().CompareCells(kCol, 1, kRow, TSortDirection::sdAscending); }},
        {"sort memory", "TakeSortMemory KeepSortMemory",
         [](G* g, const String&) {
             // What TakeSortMemory returns is handed straight to KeepSortMemory. The Sorted set-up
             // ensures there is a memory to take.
             TZvGridSort& s = g->SortService();
             s.KeepSortMemory(s.TakeSortMemory());
         },
         Sorted},
        // Filtering's state.
        {"filter state",
         "FilterCol SetFilterCol ClosedByPressCol SetClosedByPressCol Expression Conditions DropDown Values "
         "FilterActive FilterDropDownAuto SetFilterDropDownAuto FilterDropDownClear SetFilterDropDownClear "
         "FilterDropDownCheck SetFilterDropDownCheck FilterDropDownColumns SetFilterDropDownColumns "
         "FilterDropDownRow SetFilterDropDownRow FilterNormalCellsOnly SetFilterNormalCellsOnly AutoFilterUpdate "
         "SetAutoFilterUpdate FilterIncremental SetFilterIncremental FilterLevel AddLevel FilterListBounds "
         "FilterListItems FilterListTicked",
         [](G* g, const String&) {
             // Most setters receive their own getter's value, so the state reads and writes
             // without changing. Three are given the negation, FilterDropDownAuto,
             // FilterDropDownCheck and FilterNormalCellsOnly, so those three really flip while the
             // edit is open.
             TZvGridFilter& f = g->FilterService();
             f.SetFilterCol(f.FilterCol());
             f.SetClosedByPressCol(f.ClosedByPressCol());
             // Items(0) is only read when the list has an entry. The EditedColumnCondition set-up
             // adds exactly one, so the Expression call runs in this case.
             if (f.Conditions().Count() > 0) (void)f.Expression(0, *f.Conditions().Items(0));
             (void)f.DropDown();
             (void)f.Values().Count();
             (void)f.FilterActive();
             // The first of the three setters given the negation of their current value, so this
             // one changes the state.
             f.SetFilterDropDownAuto(!f.FilterDropDownAuto());
             f.SetFilterDropDownClear(f.FilterDropDownClear());
             f.SetFilterDropDownCheck(!f.FilterDropDownCheck());
             f.SetFilterDropDownColumns(f.FilterDropDownColumns());
             f.SetFilterDropDownRow(f.FilterDropDownRow());
             f.SetFilterNormalCellsOnly(!f.FilterNormalCellsOnly());
             f.SetAutoFilterUpdate(f.AutoFilterUpdate());
             f.SetFilterIncremental(f.FilterIncremental());
             (void)f.FilterLevel();
             (void)f.FilterListBounds();
             (void)f.FilterListItems().Count();
             (void)f.FilterListTicked(0);
         },
         EditedColumnCondition},
        {"filter level", "AddLevel", [](G* g, const String&) { g->FilterService().AddLevel(); }},
        {"service RowMatchesFilter", "RowMatchesFilter",
         [](G* g, const String&) { (void)g->FilterService().RowMatchesFilter(kRow); }, EditedColumnCondition},
        // Searching without going.
        {"search state", "Footer IncrSearchText SetIncrSearchText SearchCell FindCol SetFindCol FindRow SetFindRow",
         [](G* g, const String&) {
             // Each setter is given its own getter's value, so the search state is read and
             // written back unchanged.
             TZvGridSearch& s = g->SearchService();
             (void)s.Footer();
             s.SetIncrSearchText(s.IncrSearchText());
             (void)s.SearchCell();
             s.SetFindCol(s.FindCol());
             s.SetFindRow(s.FindRow());
         }},
        {"service Find", "Find FindWide",
         [](G* g, const String&) {
             // Both searches start at (0, 0) with no find parameters, so fnAutoGoto is absent,
             // unlike the FindFirst row among the changes.
             TZvGridSearch& s = g->SearchService();
             (void)s.Find(TPoint{0, 0}, QStringLiteral("x4"), {});
             (void)s.FindWide(TPoint{0, 0}, QStringLiteral("x4"), {});
         }},
        {"service Search", "Search", [](G* g, const String&) { (void)g->SearchService().Search(QStringLiteral("x4")); }},
        {"typed search", "GotoTyped TypingTick",
         [](G* g, const String&) {
             // A typed 'x' followed by one timer tick, the order in which typing and its tick
             // arrive.
             g->SearchService().GotoTyped(QChar(u'x'), true);
             g->SearchService().TypingTick();
         }},
        {"search footer", "SearchEditChanged SearchForwardClick SearchBackwardClick SearchFooterChanged SearchExitClick",
         [](G* g, const String&) {
             TZvGridSearch& s = g->SearchService();
             // The edit text is set before SearchEditChanged, so that handler sees "x4". The
             // clicks then run forward, backward and footer-changed, with the exit click last; the
             // set-up has already shown the footer.
             g->SearchPanel()->SearchEdit()->SetText(QStringLiteral("x4"));
             s.SearchEditChanged();
             s.SearchForwardClick();
             s.SearchBackwardClick();
             s.SearchFooterChanged();
             s.SearchExitClick();
         },
         [](G* g) { g->SearchFooter()->SetVisible(true); }},
        {"search tags of a text", "HilightText MarkText UnHilightText UnMarkText WithoutSearchTags",
         [](G*, const String&) {
             // These members are static and need no grid, so the lambda ignores both of its
             // parameters. t highlights "b" in "abc", m marks "c" on top of t, and the strip calls
             // then take those tags back off.
             const String t = TZvGridSearch::HilightText(false, QStringLiteral("abc"), QStringLiteral("b"));
             const String m = TZvGridSearch::MarkText(false, t, QStringLiteral("c"));
             (void)TZvGridSearch::UnHilightText(t);
             (void)TZvGridSearch::UnMarkText(m);
             (void)TZvGridSearch::WithoutSearchTags(m);
         }},
        // The clipboard's text, without the clipboard.
        {"clipboard text", "SplitText CheckTextSize QuoteField MayTouch",
         [](G* g, const String&) {
             (void)TZvGridClipboard::SplitText(QStringLiteral("a\tb\nc"));
             // Static calls on literal text. Only MayTouch looks at the grid, and it asks about
             // the edited cell (kCol, kRow).
             TZvGridClipboard::CheckTextSize(QStringLiteral("text"), QStringLiteral("a"));
             (void)TZvGridClipboard::QuoteField(QStringLiteral("a\"b"), true);
             (void)TZvGridClipboard::MayTouch(*g, kCol, kRow);
         }},
        {"service RectToClipboardText", "RectToClipboardText",
         [](G* g, const String&) {
             (void)g->ClipboardService().RectToClipboardText(TGridRect{kCol, 1, kCol, 4}, false);
         }},
        {"service GetSelectionAsText", "GetSelectionAsText",
         [](G* g, const String&) { (void)g->ClipboardService().GetSelectionAsText(); }},
        {"service ExpandSelectionToMerged", "ExpandSelectionToMerged",
         [](G* g, const String&) { g->ClipboardService().ExpandSelectionToMerged(); }},
        {"clipboard state",
         "ExcelFormat SetExcelFormat CopyOrigin SetCopyOrigin LastOperation SetLastOperation PasteAll SetPasteAll "
         "TrailingEmptyLine SetTrailingEmptyLine LastRowFields SetLastRowFields",
         [](G* g, const String&) {
             // Each setter is given its own getter's value, so the clipboard state is read and
             // written back unchanged.
             TZvGridClipboard& c = g->ClipboardService();
             c.SetExcelFormat(c.ExcelFormat());
             c.SetCopyOrigin(c.CopyOrigin());
             c.SetLastOperation(c.LastOperation());
             c.SetPasteAll(c.PasteAll());
             c.SetTrailingEmptyLine(c.TrailingEmptyLine());
             c.SetLastRowFields(c.LastRowFields());
         }},
        // Writers of files and streams.
        {"text writers", "SaveToCSV AppendToCSV SaveToFixed SaveToFile SaveToStream SaveToASCII AppendToASCII",
         [](G* g, const String& File) {
             // Each Append follows a Save to the same file, so the append writes onto a file that
             // already exists. The widths match the LoadFromFixed row: four fields of 3.
             TZvGridTextFormats& t = g->TextFormatsService();
             t.SaveToCSV(Beside(File, "saved.csv"), false);
             t.AppendToCSV(Beside(File, "saved.csv"), false);
             TIntList widths;
             for (int i = 0; i < 4; ++i) widths.Add(3);
             t.SaveToFixed(Beside(File, "saved.txt"), &widths);
             t.SaveToFile(Beside(File, "saved.grid"), false);
             // SaveToStream writes into memory, and the buffer is dropped when the lambda ends.
             QBuffer bytes;
             bytes.open(QIODevice::ReadWrite);
             t.SaveToStream(&bytes);
             t.SaveToASCII(Beside(File, "saved.asc"), false);
             t.AppendToASCII(Beside(File, "saved.asc"), false);
         }},
        {"text format state", "Settings StartProgress ReportProgress WantsProgress LastProgress MaxColumnTextLength",
         [](G* g, const String&) {
             // StartProgress comes before ReportProgress(50), so the report has a started progress
             // to join. LastProgress is read afterwards.
             TZvGridTextFormats& t = g->TextFormatsService();
             (void)t.Settings();
             t.StartProgress();
             t.ReportProgress(50);
             (void)t.WantsProgress();
             (void)t.LastProgress();
             (void)t.MaxColumnTextLength(kCol);
         }},
        {"binary writers", "SaveRectToBinStream SaveToBinStream SaveToBinFile ID IsLiveID ReadHeader",
         [](G* g, const String& File) {
             // Both saves go into the same buffer, the rectangle of the single cell (kCol, kRow)
             // first and then the whole grid after it.
             TZvGridCellStream& s = g->CellStreamService();
             QBuffer bytes;
             bytes.open(QIODevice::ReadWrite);
             s.SaveRectToBinStream(TRect{kCol, kRow, kCol, kRow}, &bytes);
             s.SaveToBinStream(&bytes);
             s.SaveToBinFile(Beside(File, "saved.bin"));
             (void)TZvGridCellStream::IsLiveID(s.ID());
             // ReadHeader parses the separate grid's bytes from BinaryCells and not this buffer.
             // header and error are filled as out-parameters and not read back.
             TZvGridCellStream::THeader header;
             String error;
             (void)TZvGridCellStream::ReadHeader(BinaryCells(File), header, error);
         }},
        {"markup writers", "HTMLSettings XMLEncoding SetXMLEncoding SaveToHTMLString SaveToHTML AppendToHTML SaveToXML",
         [](G* g, const String& File) {
             // XMLEncoding is written back unchanged. The HTML string is built for the folder that
             // holds File, and AppendToHTML follows SaveToHTML on the same file.
             TZvGridHTMLXML& h = g->HTMLXMLService();
             (void)h.HTMLSettings();
             h.SetXMLEncoding(h.XMLEncoding());
             (void)h.SaveToHTMLString(QFileInfo(File).path());
             h.SaveToHTML(Beside(File, "saved.html"), false, true);
             h.AppendToHTML(Beside(File, "saved.html"), false, true);
             h.SaveToXML(Beside(File, "saved.xml"), QStringLiteral("list"), QStringLiteral("record"), nullptr, false);
         }},
        {"office writers", "GetXLSSheets SaveToXLS SaveToXLSSheet SaveToDOC AppendToDoc SetRecordSourceOpener",
         [](G* g, const String& File) {
             // The workbook is written first, so SaveToXLSSheet and GetXLSSheets have a file to
             // add to and to list. The unique_ptr takes ownership of the returned list and frees
             // it as the lambda ends.
             TZvGridOffice& o = g->OfficeService();
             o.SaveToXLS(Beside(File, "saved.xlsx"), true);
             o.SaveToXLSSheet(Beside(File, "saved.xlsx"), QStringLiteral("more"));
             std::unique_ptr<TStringList> sheets(o.GetXLSSheets(Beside(File, "saved.xlsx")));
             o.SaveToDOC(Beside(File, "saved.docx"), true);
             o.AppendToDoc(Beside(File, "saved.docx"), {});
             // The record-source opener is set last, after every office write has finished.
             o.SetRecordSourceOpener(OpenMdbRecordSource);
         }},
        // Printing to a page that records what is drawn on it.
        {"print to a recording page", "PrintJob PrintPreviewJob PrintDrawRect PrintPages PrintPageNumberText "
                                      "PrintCellGraphic",
         [](G* g, const String&) {
             // all spans every cell, from (0, 0) to the last column and row; for example, 5
             // columns and 5 rows give {0, 0, 4, 4}. Every print call draws into the one recording
             // target built on PrintPage.
             TZvGridPrint& p = g->PrintService();
             const TGridRect all{0, 0, g->ColCount() - 1, g->RowCount() - 1};
             TRecordingPrintTarget target(PrintPage());
             (void)p.PrintJob(target, all, false);
             p.PrintPreviewJob(target, all, false);
             p.PrintDrawRect(target, all);
             (void)p.PrintPages(target, TPrintMode::pmPrintCount, -1, false);
             (void)p.PrintPageNumberText();
             (void)p.PrintCellGraphic(kCol, kRow, TRect{0, 0, 100, 20});
         }},
        {"print state",
         "Settings PrinterDriverFix SetPrinterDriverFix FastPrint SetFastPrint PreviewPage SetPreviewPage "
         "IsPrintPreview PreviewNoArea NrOfPages FontScale PrevRect PageRect PageWidth ColStart ColEnd "
         "PrintColWidth PrintColOffset",
         [](G* g, const String&) {
             // The three setters are given their own getter's value. PreviewNoArea is called for
             // its effect and returns nothing that is used.
             TZvGridPrint& p = g->PrintService();
             (void)p.Settings();
             p.SetPrinterDriverFix(p.PrinterDriverFix());
             p.SetFastPrint(p.FastPrint());
             p.SetPreviewPage(p.PreviewPage());
             (void)p.IsPrintPreview();
             p.PreviewNoArea();
             (void)p.NrOfPages();
             (void)p.FontScale();
             (void)p.PrevRect();
             (void)p.PageRect();
             (void)p.PageWidth();
             (void)p.ColStart();
             (void)p.ColEnd();
             (void)p.PrintColWidth(kCol);
             (void)p.PrintColOffset(kCol);
         }},
        // The layout kept in settings files.
        {"layout writers", "ColumnSize ColumnStoreUsable SaveColSizes SaveColPositions ColumnStatesToString "
                           "SavePrintSettings SaveVisualProps",
         [](G* g, const String& File) {
             // The column size store is pointed at an INI key and section before SaveColSizes and
             // SaveColPositions, so both write there.
             TZvGridLayout& l = g->LayoutService();
             l.ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
             l.ColumnSize()->SetKey(Beside(File, "layout.ini"));
             l.ColumnSize()->SetSection(QStringLiteral("sizes"));
             (void)l.ColumnStoreUsable();
             l.SaveColSizes();
             l.SaveColPositions();
             (void)l.ColumnStatesToString();
             l.SavePrintSettings(Beside(File, "print.ini"), QStringLiteral("print"));
             l.SaveVisualProps(Beside(File, "visual.ini"));
         }},
        {"layout readers", "LoadColSizes LoadPrintSettings LoadVisualProps",
         [](G* g, const String& File) {
             // The readers take the same print and visual file names and the same section,
             // "print", that the writers use.
             TZvGridLayout& l = g->LayoutService();
             l.LoadColSizes();
             l.LoadPrintSettings(Beside(File, "print.ini"), QStringLiteral("print"));
             l.LoadVisualProps(Beside(File, "visual.ini"));
         },
         [](G* g) {
             // The set-up writes sizes, print settings and visual properties into the folder of
             // gColumnStore, with the same sections "sizes" and "print", before the readers run.
             const String folder = QFileInfo(gColumnStore).path();
             TZvGridLayout& l = g->LayoutService();
             l.ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
             l.ColumnSize()->SetKey(QDir(folder).filePath(QStringLiteral("layout.ini")));
             l.ColumnSize()->SetSection(QStringLiteral("sizes"));
             l.SaveColSizes();
             l.SavePrintSettings(QDir(folder).filePath(QStringLiteral("print.ini")), QStringLiteral("print"));
             l.SaveVisualProps(QDir(folder).filePath(QStringLiteral("visual.ini")));
         }},
        // Drags: none is played, so each is cancelled.
        {"drag set-up", "Settings RegisterTarget RevokeTarget CopyDropTargetFlags OleColumnDragStart",
         [](G* g, const String&) {
             // Settings and RegisterTarget are read first, then the target flags are copied and
             // the target revoked. The column drag on 3 from the header row starts last, with a
             // null third argument.
             TZvGridDragDrop& d = g->DragDropService();
             (void)d.Settings();
             (void)d.RegisterTarget();
             d.CopyDropTargetFlags();
             d.RevokeTarget();
             d.OleColumnDragStart(3, 0, nullptr);
         }},
        // What a drag of the grid's own cells tells the service when no drag is under way.
        {"drops outside a drag", "RowsDroppedAt DroppedOnSelf",
         [](G* g, const String&) {
             // Both calls arrive while no drag is under way, which is the case this row covers.
             g->DragDropService().RowsDroppedAt(1, 1, true);
             g->DragDropService().DroppedOnSelf(TGridRect{kCol, kRow, kCol, kRow});
         }},
        {"service OleDragStart", "OleDragStart",
         [](G* g, const String&) { (void)g->DragDropService().OleDragStart(kCol, kRow); }},
        {"drag picture", "FollowDragPicture DragPictureStopped",
         [](G* g, const String&) {
             // A picture move to (10, 10) followed by the stop, the order in which a drag picture
             // is followed and ended.
             g->DragDropService().FollowDragPicture(TPoint{10, 10});
             g->DragDropService().DragPictureStopped();
         }},
    };
    // The filter-list rows are moved in, so each OpCase is transferred rather than copied.
    for (OpCase& op : FilterListOperations()) ops.push_back(std::move(op));
    return ops;
}

// A row whose name starts so is known to fail: it stays in the table, and out of the run.
// The services the grid hands out, with the headers that declare them.
inline const std::vector<std::pair<const char*, const char*>> kServiceClasses = {
        {"grid/services/ZvGridSort.h", "TZvGridSort"},
        {"grid/services/ZvGridFilter.h", "TZvGridFilter"},
        {"grid/services/ZvGridSearch.h", "TZvGridSearch"},
        {"grid/services/ZvGridClipboard.h", "TZvGridClipboard"},
        {"grid/services/ZvGridTextFormats.h", "TZvGridTextFormats"},
        {"grid/services/ZvGridCellStream.h", "TZvGridCellStream"},
        {"grid/services/ZvGridHTMLXML.h", "TZvGridHTMLXML"},
        {"grid/services/ZvGridOffice.h", "TZvGridOffice"},
        {"grid/services/ZvGridPrint.h", "TZvGridPrint"},
        {"grid/services/ZvGridLayout.h", "TZvGridLayout"},
        {"grid/services/ZvGridDragDrop.h", "TZvGridDragDrop"},
};

// rfind starting at position 0 can only match at the start, so this is a prefix test.
// "DISABLED_service Sort" gives 0 and true, while "service Sort" gives npos and false.
inline bool RowDisabled(const OpCase& Op) { return std::string(Op.Name).rfind("DISABLED_", 0) == 0; }

// Every row of both, for the completeness test.
inline std::vector<OpCase> ServiceOperations()
{
    // The changes come first and the others are appended after them, so the list keeps both
    // tables' order.
    std::vector<OpCase> ops = ServiceChanges();
    for (OpCase& op : ServiceOthers()) ops.push_back(std::move(op));
    return ops;
}

} // namespace openedit

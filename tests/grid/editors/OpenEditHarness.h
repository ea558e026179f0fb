#pragma once
// An open edit belongs to its cell, whatever happens to the grid or its
// window while the editor is open.
//
// A grid operation that moves, hides, removes or replaces rows or columns,
// run while an editor is open, leaves the grid exactly as the same operation
// run after the edit ended by the editor's own commit: the value checked
// once, stored in its own cell when accepted (the check's replacement
// included), dropped when refused, the cell keeping its text. No editor is
// left open, so an Enter or Escape pressed afterwards ends nothing and puts
// no text into whatever cell now stands where the edit began.
//
// A window that closes over an open editor ends the edit the same way: the
// same check, the same stored text, colour and picture, the same events, and
// no edit left active.

#include "grid/ZvBaseGrid.h"
#include "grid/ZvColumnGrid.h"
#include "grid/ZvStringGridCheck.h"
#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridSort.h"
#include "platform/Clipbrd.h"
#include "tests/grid/editors/StoreWritesHarness.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace openedit {

using namespace storewrites;

// The answers of the check an operation meets: accept, refuse (a second
// check, which the rule never runs, would accept) or accept another text.
inline const std::vector<Check> kOpChecks = {Check::Accept, Check::RefuseOnce, Check::Replace};

struct OpCase {
    const char* Name;
    // The public members the case runs (OpenEditMembers.h holds the ones that change nothing).
    const char* Members;
    std::function<void(TZvStringGrid*, const String& File)> Run;
    // What the grid holds before the edit opens, for an operation that needs it (an undo item).
    std::function<void(TZvStringGrid*)> Stage = nullptr;
    // The change cannot reach the edited cell or its row (rows added or taken
    // below it, columns added after it): the edit stays open on its cell and
    // ends later as it would have before the operation.
    bool KeepsEdit = false;
};

// The text every row but the edited one holds in the edited column, as the edit began.
inline String Unedited(TZvStringGrid* g) { return g->Cells(kCol, 1); }

// Rows 1 to 4 sort by column 2 as 3, 1, 4, 2: the edited row 2 goes last.
inline const char* const kSortKeys[] = {"", "b", "d", "a", "c"};

// A file of the same folder as the delimited one the fixture writes.
inline String Beside(const String& File, const char* Name)
{
    return QFileInfo(File).dir().filePath(QString::fromLatin1(Name));
}

// A checker that corrects every checked text to upper case.
class TUpperCheck : public TZvStringGridCheck {
public:
    using TZvStringGridCheck::TZvStringGridCheck;
    String Correct(int, int, const String& s) override { return s.toUpper(); }
};

inline void UpperChecker(TZvStringGrid* g)
{
    auto* check = new TUpperCheck(g);
    check->SetUseCorrect(true);
    g->SetCellChecker(check);
}

// The settings file of the case that loads the column order; the fixture names it.
inline String gColumnStore;

// The column order, with column 3 moved before the edited one, saved to the settings file and put back.
inline void ColumnOrderSaved(TZvStringGrid* g)
{
    g->ColumnSize()->SetLocation(TColumnSizeLocation::clIniFile);
    g->ColumnSize()->SetKey(gColumnStore);
    g->ColumnSize()->SetSection(QStringLiteral("order"));
    g->SetColumnOrder();
    g->MoveColumn(3, kCol);
    g->SaveColPositions();
    g->MoveColumn(kCol, 3);
}

inline void NodeOverIt(TZvStringGrid* g) { g->AddNode(1, 3); }
inline void Highlighted(TZvStringGrid* g) { g->HilightInGrid(false, false, Unedited(g)); }
inline void Marked(TZvStringGrid* g) { g->MarkInGrid(false, false, Unedited(g)); }
inline void DataCheckBoxes(TZvStringGrid* g)
{
    for (int r = 1; r < g->RowCount(); ++r) g->AddCheckBox(3, r, false, true);
}
inline void TwoRadios(TZvStringGrid* g)
{
    TStringList* options = g->CreateRadio(3, kRow, 0, 0);
    options->Add(QStringLiteral("a"));
    options->Add(QStringLiteral("b"));
}
// Four header texts.
inline std::unique_ptr<TStringList> Headers()
{
    auto headers = std::make_unique<TStringList>();
    for (const char* h : {"A", "B", "C", "D"}) headers->Add(QString::fromLatin1(h));
    return headers;
}
inline void ItsRowMarked(TZvStringGrid* g) { g->SetRowSelect(kRow, true); }
// Sorting by the indexes: column 2 ascending.
inline void SortIndexed(TZvStringGrid* g)
{
    g->SortIndexes()->AddIndex(2, true);
    g->SortSettings()->SetColumn(2);
}
// Row 1's node spans rows 1 to 3 and is contracted: the edited display row is real row 4.
inline void NodeContracted(TZvStringGrid* g)
{
    g->AddNode(1, 3);
    g->ContractNode(1);
}
inline void RowFourHidden(TZvStringGrid* g) { g->HideRow(4); }
inline void ColumnThreeHidden(TZvStringGrid* g) { g->HideColumn(3); }
inline void Clipped(TZvStringGrid*) { Clipboard().SetAsText(QStringLiteral("pasted")); }
// Row 4 fails the filter: the edited row stays shown.
inline void RowFourFiltered(TZvStringGrid* g)
{
    TFilterData* f = g->Filter()->Add();
    f->SetColumn(3);
    f->SetCondition(QStringLiteral("!x4"));
    g->SetFilterActive(true);
}
inline void Sorted(TZvStringGrid* g) { g->SortByColumn(2); }
inline void Grouped(TZvStringGrid* g) { g->Group(2); }
inline void MergedOverIt(TZvStringGrid* g) { g->MergeCells(kCol, kRow, 2, 1); }

inline std::vector<OpCase> GridOperations()
{
    using G = TZvStringGrid;
    return {
        {"insert a row above", "InsertRows", [](G* g, const String&) { g->InsertRows(1, 1); }},
        {"remove a row above", "RemoveRows", [](G* g, const String&) { g->RemoveRows(1, 1); }},
        {"remove its own row", "RemoveRows", [](G* g, const String&) { g->RemoveRows(kRow, 1); }},
        {"hide a row above", "HideRow", [](G* g, const String&) { g->HideRow(1); }},
        {"hide its own row", "HideRow", [](G* g, const String&) { g->HideRow(kRow); }},
        {"sort by another column", "SortByColumn", [](G* g, const String&) { g->SortByColumn(2); }},
        {"move its own column", "MoveColumn", [](G* g, const String&) { g->MoveColumn(kCol, 3); }},
        {"RowCount below it", "SetRowCount", [](G* g, const String&) { g->SetRowCount(kRow); }},
        {"ColCount below it", "SetColCount", [](G* g, const String&) { g->SetColCount(kCol); }},
        {"load a file", "LoadFromCSV", [](G* g, const String& File) { g->LoadFromCSV(File); }},
        {"clear", "Clear", [](G* g, const String&) { g->Clear(); }},
        // Operations that move, read or write cells without a row or column step of their own.
        {"swap its column", "SwapColumns", [](G* g, const String&) { g->SwapColumns(kCol, 3); }},
        {"swap its cell", "SwapCells", [](G* g, const String&) { g->SwapCells({kCol, kRow}, {3, 4}); }},
        {"swap another cell into it", "SwapCells", [](G* g, const String&) { g->SwapCells({3, 4}, {kCol, kRow}); }},
        {"merge over it", "MergeCells", [](G* g, const String&) { g->MergeCells(kCol, kRow, 2, 1); }},
        {"group without sorting", "Group",
         [](G* g, const String&) {
             g->SortSettings()->SetAutoSortForGrouping(false);
             g->Group(2);
         }},
        // Every row holds the edited column's text: the edit alone makes its row unique.
        {"remove duplicates", "RemoveDuplicates", [](G* g, const String&) { g->RemoveDuplicates(kCol, false); }},
        {"merge its column", "MergeCols", [](G* g, const String&) { g->MergeCols(kCol, 3, QStringLiteral(" ")); }},
        {"merge a column into it", "MergeCols", [](G* g, const String&) { g->MergeCols(3, kCol, QStringLiteral(" ")); }},
        // Every row passes the filter as the edit began; the edited value no longer does.
        {"filter", "SetFilterActive",
         [](G* g, const String&) {
             TFilterData* f = g->Filter()->Add();
             f->SetColumn(kCol);
             f->SetCondition(Unedited(g));
             g->SetFilterActive(true);
         }},
        {"clear its row", "ClearRows", [](G* g, const String&) { g->ClearRows(kRow, 1); }},
        {"clear its cell", "ClearRect", [](G* g, const String&) { g->ClearRect(kCol, kRow, kCol, kRow); }},
        {"clear its column", "ClearCols", [](G* g, const String&) { g->ClearCols(kCol, 1); }},
        {"paste on it", "PasteTextAt",
         [](G* g, const String&) {
             int cols = 0, rows = 0;
             g->PasteTextAt(kCol, kRow, QStringLiteral("pasted"), cols, rows);
         }},
        {"replace", "Replace", [](G* g, const String&) { g->Replace(Unedited(g), QStringLiteral("R"), {}); }},
        {"highlight", "HilightInGrid", [](G* g, const String&) { g->HilightInGrid(false, false, Unedited(g)); }},
        {"trim its cell", "TrimRect", [](G* g, const String&) { g->TrimRect(kCol, kRow, kCol, kRow); }},
        {"find and go", "FindFirst",
         [](G* g, const String&) { g->FindFirst(QStringLiteral("x4"), TFindParameters{TFindParameter::fnAutoGoto}); }},
        {"undo its earlier change", "Undo", [](G* g, const String&) { g->UndoRedo()->Undo(); },
         [](G* g) {
             auto* undo = new TZvGridUndoRedo(g);
             undo->SetGrid(g);
             g->SetUndoRedo(undo);
             undo->RegisterChange(kCol, kRow, QStringLiteral("before"), g->Cells(kCol, kRow));
         }},
        {"swap its row", "SwapRows", [](G* g, const String&) { g->SwapRows(kRow, 4); }},
        {"count its column in the groups", "GroupCount", [](G* g, const String&) { g->GroupCount(kCol); }, Grouped},
        {"insert a column before it", "InsertCols", [](G* g, const String&) { g->InsertCols(kCol, 1); }},
        {"remove its column", "RemoveCols", [](G* g, const String&) { g->RemoveCols(kCol, 1); }},
        {"move a row over it", "MoveRow", [](G* g, const String&) { g->MoveRow(1, 3); }},
        {"write another cell", "", [](G* g, const String&) { g->SetCells(3, 4, QStringLiteral("z")); }},
        {"write its cell", "", [](G* g, const String&) { g->SetCells(kCol, kRow, QStringLiteral("z")); }},
    };
}

// Members that close the editor or read its cell from outside the edit:
// the edit ends by its check first, so that nothing unchecked is stored,
// copied or sorted on. Every kind runs these, the pickers among them.
inline std::vector<OpCase> ClosingOperations()
{
    using G = TZvStringGrid;
    return {
        {"UpdateEditMode", "UpdateEditMode", [](G* g, const String&) { g->UpdateEditMode(); }},
        {"HideInplaceEdit", "HideInplaceEdit", [](G* g, const String&) { g->HideInplaceEdit(); }},
        {"DisableEditing", "DisableEditing", [](G* g, const String&) { g->DisableEditing(nullptr); }},
        {"SetEditorMode off", "", [](G* g, const String&) { g->SetEditorMode(false); }},
        {"SetColors on its cell", "SetColors", [](G* g, const String&) { g->SetColors(kCol, kRow, clAqua); }},
        {"SetReadOnly on its cell", "SetReadOnly", [](G* g, const String&) { g->SetReadOnly(kCol, kRow, true); }},
        {"CopySelectionToClipboard", "CopySelectionToClipboard",
         [](G* g, const String&) { g->CopySelectionToClipboard(); }},
        {"CopyToClipBoard", "CopyToClipBoard", [](G* g, const String&) { g->CopyToClipBoard(); }},
        {"CopyToClipBoardAsHTML", "CopyToClipBoardAsHTML", [](G* g, const String&) { g->CopyToClipBoardAsHTML(); }},
        {"sort its own column alone", "",
         [](G* g, const String&) {
             g->SortSettings()->SetSingleColumn(true);
             g->QuickSort(kCol, 1, 4);
         }},
        {"sort whole rows on its own column", "", [](G* g, const String&) { g->QuickSort(kCol, 1, 4); }},
        {"sort on a header click", "", [](G* g, const String&) { g->SortService().SortOnHeaderClick(2, false); }},
        {"ApplySortOrder", "",
         [](G* g, const String&) {
             std::vector<int> order{4, 3, 2, 1};
             g->SortService().ApplySortOrder(1, order, -1);
         }},
    };
}

// Every other public operation that changes cells, rows or columns, and the
// changes that reach neither the edited cell nor its row.
inline std::vector<OpCase> MoreGridOperations()
{
    using G = TZvStringGrid;
    const String z = QStringLiteral("z");
    return {
        // Writes of its cell, by every setter.
        {"SetCellEx", "SetCellEx", [z](G* g, const String&) { g->SetCellEx(kCol, kRow, z); }},
        {"SetGridCell", "SetGridCell", [z](G* g, const String&) { g->SetGridCell(kCol, kRow, z); }},
        {"SetCellsEx", "SetCellsEx", [z](G* g, const String&) { g->SetCellsEx(kCol, kRow, z); }},
        {"SetGridCellsEx", "SetGridCellsEx", [z](G* g, const String&) { g->SetGridCellsEx(kCol, kRow, z); }},
        {"SetWideCells", "SetWideCells", [z](G* g, const String&) { g->SetWideCells(kCol, kRow, z); }},
        {"SetWideCellsEx", "SetWideCellsEx", [z](G* g, const String&) { g->SetWideCellsEx(kCol, kRow, z); }},
        {"SetInts", "SetInts", [](G* g, const String&) { g->SetInts(kCol, kRow, 5); }},
        {"SetAllInts", "SetAllInts", [](G* g, const String&) { g->SetAllInts(kCol, kRow, 5); }},
        {"SetFloats", "SetFloats", [](G* g, const String&) { g->SetFloats(kCol, kRow, 2.5); }},
        {"SetAllFloats", "SetAllFloats", [](G* g, const String&) { g->SetAllFloats(kCol, kRow, 2.5); }},
        {"SetDates", "SetDates",
         [](G* g, const String&) { g->SetDates(kCol, kRow, QDateTime(QDate(2026, 1, 2), QTime(0, 0))); }},
        {"SetTimes", "SetTimes",
         [](G* g, const String&) { g->SetTimes(kCol, kRow, QDateTime(QDate(2026, 1, 2), QTime(3, 4))); }},
        {"SetCtrlVal", "SetCtrlVal",
         [](G* g, const String&) { g->SetCtrlVal(3, kRow, QStringLiteral("e"), QStringLiteral("v")); },
         [](G* g) { g->SetCells(3, kRow, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"u\">")); }},
        {"SetOriginalCells", "SetOriginalCells", [z](G* g, const String&) { g->SetOriginalCells(kCol, kRow, z); }},
        {"SetUnSortedCell", "SetUnSortedCell", [z](G* g, const String&) { g->SetUnSortedCell(kCol, kRow, z); }},
        {"SetComboIndex", "SetComboIndex", [](G* g, const String&) { g->SetComboIndex(kCol, kRow, 1); },
         [](G* g) {
             g->ClearComboString();
             g->AddComboString(QStringLiteral("ONE"));
             g->AddComboString(QStringLiteral("TWO"));
         }},
        {"StoreCellText", "StoreCellText", [z](G* g, const String&) { g->StoreCellText(kCol, kRow, z); }},
        {"StoreLoadedCell", "StoreLoadedCell", [z](G* g, const String&) { g->StoreLoadedCell(kCol, kRow, z); }},
        {"RichToCell", "RichToCell", [](G* g, const String&) { g->RichToCell(kCol, kRow, g->RichEdit()); }},
        {"AddRotated", "AddRotated", [z](G* g, const String&) { g->AddRotated(kCol, kRow, 90, z); }},
        {"AddCheckBox", "AddCheckBox", [](G* g, const String&) { g->AddCheckBox(kCol, kRow, true, true); }},
        {"AddCheckBoxColumn", "AddCheckBoxColumn", [](G* g, const String&) { g->AddCheckBoxColumn(kCol, true, true); }},
        {"AddTriStateCheckBoxColumn", "AddTriStateCheckBoxColumn",
         [](G* g, const String&) { g->AddTriStateCheckBoxColumn(kCol, TCheckBoxState::cbChecked); }},
        // Check boxes and radio groups whose state is a cell's text.
        {"ChangeCheckBoxState", "ChangeCheckBoxState", [](G* g, const String&) { g->ChangeCheckBoxState(3, kRow, true); },
         DataCheckBoxes},
        {"SetCheckBoxState", "SetCheckBoxState", [](G* g, const String&) { g->SetCheckBoxState(3, kRow, true); },
         DataCheckBoxes},
        {"ToggleCheckBox", "ToggleCheckBox", [](G* g, const String&) { g->ToggleCheckBox(3, kRow); }, DataCheckBoxes},
        {"ToggleCellCheckBox", "ToggleCellCheckBox", [](G* g, const String&) { g->ToggleCellCheckBox(3, kRow, false); },
         DataCheckBoxes},
        {"CheckAll", "CheckAll", [](G* g, const String&) { g->CheckAll(3); }, DataCheckBoxes},
        {"UnCheckAll", "UnCheckAll", [](G* g, const String&) { g->UnCheckAll(3); },
         [](G* g) {
             DataCheckBoxes(g);
             g->CheckAll(3);
         }},
        {"AdvanceCellRadio", "AdvanceCellRadio", [](G* g, const String&) { g->AdvanceCellRadio(3, kRow, false); },
         TwoRadios},
        // Fills and running numbers.
        {"TextFill", "TextFill", [](G* g, const String&) { g->TextFill(false, QStringLiteral("t")); }},
        {"FormatFill", "FormatFill", [](G* g, const String&) { g->FormatFill(false, QStringLiteral("%d")); }},
        {"RandomFill", "RandomFill", [](G* g, const String&) { g->RandomFill(false, 1); }},
        {"LinearFill", "LinearFill", [](G* g, const String&) { g->LinearFill(false); }},
        {"AutoNumberCol", "AutoNumberCol", [](G* g, const String&) { g->AutoNumberCol(kCol); }},
        {"AutoNumberRow", "AutoNumberRow", [](G* g, const String&) { g->AutoNumberRow(kRow); }},
        // The cell checker corrects what it reads.
        {"CheckCell", "CheckCell", [](G* g, const String&) { g->CheckCell(kCol, kRow); }, UpperChecker},
        {"CheckCells", "CheckCells", [](G* g, const String&) { g->CheckCells(kCol, 1, kCol, 4); }, UpperChecker},
        {"CheckCol", "CheckCol", [](G* g, const String&) { g->CheckCol(false, kCol); }, UpperChecker},
        {"CheckRow", "CheckRow", [](G* g, const String&) { g->CheckRow(false, kRow); }, UpperChecker},
        {"CheckGrid", "CheckGrid", [](G* g, const String&) { g->CheckGrid(false); }, UpperChecker},
        // Clearing and trimming.
        {"ClearAll", "ClearAll", [](G* g, const String&) { g->ClearAll(); }},
        {"ClearNormalCells", "ClearNormalCells", [](G* g, const String&) { g->ClearNormalCells(); }},
        {"ClearNormalCols", "ClearNormalCols", [](G* g, const String&) { g->ClearNormalCols(kCol, 1); }},
        {"ClearNormalRows", "ClearNormalRows", [](G* g, const String&) { g->ClearNormalRows(kRow, 1); }},
        {"TrimAll", "TrimAll", [](G* g, const String&) { g->TrimAll(); }},
        {"TrimColumn", "TrimColumn", [](G* g, const String&) { g->TrimColumn(kCol); }},
        {"TrimRow", "TrimRow", [](G* g, const String&) { g->TrimRow(kRow); }},
        // Headers written into the fixed cells.
        {"ShowColumnHeaders", "ShowColumnHeaders", [](G* g, const String&) { g->ShowColumnHeaders(); },
         [](G* g) { g->SetColumnHeaders(Headers().get()); }},
        {"ClearColumnHeaders", "ClearColumnHeaders", [](G* g, const String&) { g->ClearColumnHeaders(); }},
        {"ShowRowHeaders", "ShowRowHeaders", [](G* g, const String&) { g->ShowRowHeaders(); },
         [](G* g) { g->SetRowHeaders(Headers().get()); }},
        {"ClearRowHeaders", "ClearRowHeaders", [](G* g, const String&) { g->ClearRowHeaders(); }},
        // Rows.
        {"AddRow", "AddRow", [](G* g, const String&) { g->AddRow(); }, nullptr, true},
        {"AddEmptyRow", "AddEmptyRow", [](G* g, const String&) { g->AddEmptyRow(); }, nullptr, true},
        {"AppendRowOnArrowDown", "AppendRowOnArrowDown", [](G* g, const String&) { g->AppendRowOnArrowDown(); }},
        {"AutoInsertRow", "AutoInsertRow", [](G* g, const String&) { g->AutoInsertRow(1); }},
        {"AutoDeleteRow", "AutoDeleteRow", [](G* g, const String&) { g->AutoDeleteRow(kRow); }},
        {"InsertRowsCore", "InsertRowsCore", [](G* g, const String&) { g->InsertRowsCore(1, 1, false); }},
        {"RemoveRowsCore", "RemoveRowsCore", [](G* g, const String&) { g->RemoveRowsCore(kRow, 1, false); }},
        {"RemoveRowsEx", "RemoveRowsEx", [](G* g, const String&) { g->RemoveRowsEx(kRow, 1); }},
        {"RemoveRowsInternal", "RemoveRowsInternal", [](G* g, const String&) { g->RemoveRowsInternal(kRow, 1); }},
        {"RemoveCheckedRows", "RemoveCheckedRows", [](G* g, const String&) { g->RemoveCheckedRows(3, true); },
         [](G* g) {
             DataCheckBoxes(g);
             g->SetCheckBoxState(3, 1, true);
         }},
        {"RemoveSelectedRows", "RemoveSelectedRows", [](G* g, const String&) { g->RemoveSelectedRows(); }},
        {"RemoveUnSelectedRows", "RemoveUnSelectedRows", [](G* g, const String&) { g->RemoveUnSelectedRows(); }},
        {"MoveRows", "MoveRows", [](G* g, const String&) { g->MoveRows(1, 3, 1); }},
        {"MoveRowsInOrder", "MoveRowsInOrder", [](G* g, const String&) { g->MoveRowsInOrder(1, {3, 2, 1, 0}); }},
        {"SwapRowsWithMarks", "SwapRowsWithMarks", [](G* g, const String&) { g->SwapRowsWithMarks(kRow, 4); }},
        {"SortSwapRows", "SortSwapRows", [](G* g, const String&) { g->SortSwapRows(kRow, 4); }},
        {"SortLine", "SortLine", [](G* g, const String&) { g->SortLine(2, kRow, 4); }},
        {"SetFixedRows", "SetFixedRows", [](G* g, const String&) { g->SetFixedRows(kRow + 1); }},
        {"SetFixedFooters", "SetFixedFooters", [](G* g, const String&) { g->SetFixedFooters(g->RowCount() - kRow); }},
        // Hiding and showing.
        {"HideRows", "HideRows", [](G* g, const String&) { g->HideRows(kRow, kRow); }},
        {"HideRowsEx", "HideRowsEx", [](G* g, const String&) { g->HideRowsEx(kRow, kRow); }},
        {"HideRowList", "HideRowList",
         [](G* g, const String&) {
             TIntList rows;
             rows.Add(kRow);
             g->HideRowList(&rows);
         }},
        {"HideSelectedRows", "HideSelectedRows", [](G* g, const String&) { g->HideSelectedRows(); }, ItsRowMarked},
        {"HideUnSelectedRows", "HideUnSelectedRows", [](G* g, const String&) { g->HideUnSelectedRows(); },
         ItsRowMarked},
        {"UnHideRow", "UnHideRow", [](G* g, const String&) { g->UnHideRow(4); }, RowFourHidden, true},
        {"UnHideRows", "UnHideRows", [](G* g, const String&) { g->UnHideRows(4, 4); }, RowFourHidden, true},
        {"UnHideRowsAll", "UnHideRowsAll", [](G* g, const String&) { g->UnHideRowsAll(); }, RowFourHidden, true},
        {"UnHideRowList", "UnHideRowList", [](G* g, const String&) { g->UnHideRowList(); }, RowFourHidden, true},
        {"unhide a row above", "UnHideRow", [](G* g, const String&) { g->UnHideRow(1); },
         [](G* g) { g->HideRow(1); }},
        {"unhide with nothing hidden", "UnHideRowsAll", [](G* g, const String&) { g->UnHideRowsAll(); }, nullptr, true},
        {"hide the last row", "HideRow", [](G* g, const String&) { g->HideRow(4); }, nullptr, true},
        {"remove the last row", "RemoveRows", [](G* g, const String&) { g->RemoveRows(4, 1); }, nullptr, true},
        {"insert a row below", "InsertRows", [](G* g, const String&) { g->InsertRows(kRow + 1, 1); }, nullptr, true},
        {"RowCount makes its row a footer", "SetRowCount", [](G* g, const String&) { g->SetRowCount(kRow + 1); },
         [](G* g) { g->SetFixedFooters(1); }},
        {"HideColumn", "HideColumn", [](G* g, const String&) { g->HideColumn(kCol); }},
        {"HideColumns", "HideColumns", [](G* g, const String&) { g->HideColumns(kCol, kCol); }},
        {"UnHideColumn", "UnHideColumn", [](G* g, const String&) { g->UnHideColumn(3); }, ColumnThreeHidden},
        {"UnHideColumns", "UnHideColumns", [](G* g, const String&) { g->UnHideColumns(3, 3); }, ColumnThreeHidden},
        {"UnHideColumnsAll", "UnHideColumnsAll", [](G* g, const String&) { g->UnHideColumnsAll(); }, ColumnThreeHidden},
        // Columns.
        {"AddColumn", "AddColumn", [](G* g, const String&) { g->AddColumn(); }, nullptr, true},
        {"RemoveSelectedCols", "RemoveSelectedCols", [](G* g, const String&) { g->RemoveSelectedCols(); }},
        {"RemoveUnSelectedCols", "RemoveUnSelectedCols", [](G* g, const String&) { g->RemoveUnSelectedCols(); }},
        {"ResetColumnOrder", "ResetColumnOrder", [](G* g, const String&) { g->ResetColumnOrder(); },
         [](G* g) {
             g->SetColumnOrder();
             g->MoveColumn(3, kCol);
         }},
        {"SetFixedCols", "SetFixedCols", [](G* g, const String&) { g->SetFixedCols(kCol + 1); }},
        {"SetFixedRightCols", "SetFixedRightCols",
         [](G* g, const String&) { g->SetFixedRightCols(g->ColCount() - kCol); }},
        {"StringToColumnStates", "StringToColumnStates",
         [](G* g, const String&) { g->StringToColumnStates(QStringLiteral("4#64,80,64,64#0,3,2,1#1,1,1,1")); }},
        // Merges and splits.
        // Every row holds the same text in the edited column as the edit began.
        {"MergeColumnCells", "MergeColumnCells", [](G* g, const String&) { g->MergeColumnCells(kCol, true); }},
        {"MergeRowCells", "MergeRowCells", [](G* g, const String&) { g->MergeRowCells(kRow, true); },
         [](G* g) { g->SetCells(2, kRow, g->Cells(kCol, kRow)); }},
        {"SplitCells", "SplitCells", [](G* g, const String&) { g->SplitCells(kCol, kRow); }, MergedOverIt},
        {"SplitAllCells", "SplitAllCells", [](G* g, const String&) { g->SplitAllCells(); }, MergedOverIt},
        {"SplitColumnCells", "SplitColumnCells", [](G* g, const String&) { g->SplitColumnCells(kCol); },
         [](G* g) { g->MergeCells(kCol, kRow, 1, 2); }},
        {"SplitRowCells", "SplitRowCells", [](G* g, const String&) { g->SplitRowCells(kRow); }, MergedOverIt},
        // Sorting.
        {"Sort", "Sort", [](G* g, const String&) { g->Sort(2, TSortDirection::sdAscending); }},
        {"QSort", "QSort", [](G* g, const String&) { g->QSort(); },
         [](G* g) { g->SortSettings()->SetColumn(2); }},
        {"QSortIndexed", "QSortIndexed", [](G* g, const String&) { g->QSortIndexed(); }, SortIndexed},
        {"QSortGroup", "QSortGroup", [](G* g, const String&) { g->QSortGroup(); },
         [](G* g) { g->SortSettings()->SetColumn(2); }},
        {"QSortGroupIndexed", "QSortGroupIndexed", [](G* g, const String&) { g->QSortGroupIndexed(); }, SortIndexed},
        {"QUnSort", "QUnSort", [](G* g, const String&) { g->QUnSort(); }, Sorted},
        {"QuickSort", "QuickSort", [](G* g, const String&) { g->QuickSort(2, 1, 4); }},
        {"QuickSortIndexed", "QuickSortIndexed", [](G* g, const String&) { g->QuickSortIndexed(1, 4); }, SortIndexed},
        // Grouping.
        {"SubGroup", "SubGroup", [](G* g, const String&) { g->SubGroup(2); }, Grouped},
        {"SubUnGroup", "SubUnGroup", [](G* g, const String&) { g->SubUnGroup(2); },
         [](G* g) {
             g->Group(2);
             g->SubGroup(2);
         }},
        {"UnGroup", "UnGroup", [](G* g, const String&) { g->UnGroup(); }, Grouped},
        {"SetGroupColumn", "SetGroupColumn", [](G* g, const String&) { g->SetGroupColumn(2); }},
        {"GroupSum", "GroupSum", [](G* g, const String&) { g->GroupSum(kCol); }, Grouped},
        {"GroupAvg", "GroupAvg", [](G* g, const String&) { g->GroupAvg(kCol); }, Grouped},
        {"GroupMin", "GroupMin", [](G* g, const String&) { g->GroupMin(kCol); }, Grouped},
        {"GroupMax", "GroupMax", [](G* g, const String&) { g->GroupMax(kCol); }, Grouped},
        {"GroupCalc", "GroupCalc", [](G* g, const String&) { g->GroupCalc(kCol, 0); }, Grouped},
        {"GroupCustomCalc", "GroupCustomCalc", [](G* g, const String&) { g->GroupCustomCalc(kCol); }, Grouped},
        {"GroupDistinct", "GroupDistinct", [](G* g, const String&) { g->GroupDistinct(kCol); }, Grouped},
        {"GroupStdDev", "GroupStdDev", [](G* g, const String&) { g->GroupStdDev(kCol); }, Grouped},
        // Tree nodes: row 1's node spans rows 1 to 3.
        {"ContractNode", "ContractNode", [](G* g, const String&) { g->ContractNode(1); }, NodeOverIt},
        {"ContractAll", "ContractAll", [](G* g, const String&) { g->ContractAll(); }, NodeOverIt},
        {"ExpandNode", "ExpandNode", [](G* g, const String&) { g->ExpandNode(1); }, NodeContracted},
        {"DoExpandNode", "DoExpandNode", [](G* g, const String&) { g->DoExpandNode(1); }, NodeContracted},
        {"ExpandAll", "ExpandAll", [](G* g, const String&) { g->ExpandAll(); }, NodeContracted},
        {"InsertChildRow", "InsertChildRow", [](G* g, const String&) { g->InsertChildRow(1, 1); }, NodeOverIt},
        {"RemoveChildRow", "RemoveChildRow", [](G* g, const String&) { g->RemoveChildRow(kRow); }, NodeOverIt},
        {"InsertNormalRow", "InsertNormalRow", [](G* g, const String&) { g->InsertNormalRow(1); }, NodeOverIt},
        {"RemoveNormalRow", "RemoveNormalRow", [](G* g, const String&) { g->RemoveNormalRow(1); }, NodeOverIt},
        {"RemoveNode", "RemoveNode", [](G* g, const String&) { g->RemoveNode(1); }, NodeContracted},
        {"RemoveAllNodes", "RemoveAllNodes", [](G* g, const String&) { g->RemoveAllNodes(); }, NodeContracted},
        {"SetNodeState", "SetNodeState", [](G* g, const String&) { g->SetNodeState(1, true); }, NodeOverIt},
        // The clipboard.
        {"CutToClipboard", "CutToClipboard", [](G* g, const String&) { g->CutToClipboard(); }},
        {"CutSelectionToClipboard", "CutSelectionToClipboard",
         [](G* g, const String&) { g->CutSelectionToClipboard(); }},
        {"PasteAt", "PasteAt",
         [](G* g, const String&) {
             int cols = 0, rows = 0;
             g->PasteAt(kCol, kRow, cols, rows);
         },
         Clipped},
        {"PasteFromClipboard", "PasteFromClipboard", [](G* g, const String&) { g->PasteFromClipboard(); }, Clipped},
        {"PasteSelectionFromClipboard", "PasteSelectionFromClipboard",
         [](G* g, const String&) { g->PasteSelectionFromClipboard(); }, Clipped},
        {"SetSelectionAsText", "SetSelectionAsText",
         [](G* g, const String&) { g->SetSelectionAsText(QStringLiteral("pasted")); }},
        // Filters.
        {"ApplyFilter", "ApplyFilter",
         [](G* g, const String&) { g->ApplyFilter(); },
         [](G* g) {
             TFilterData* f = g->Filter()->Add();
             f->SetColumn(kCol);
             f->SetCondition(Unedited(g));
         }},
        {"FilterRow", "FilterRow", [](G* g, const String&) { g->FilterRow(kRow); },
         [](G* g) {
             TFilterData* f = g->Filter()->Add();
             f->SetColumn(kCol);
             f->SetCondition(Unedited(g));
         }},
        {"RemoveLastFilter", "RemoveLastFilter", [](G* g, const String&) { g->RemoveLastFilter(); }, RowFourFiltered},
        {"RemoveAllFilters", "RemoveAllFilters", [](G* g, const String&) { g->RemoveAllFilters(); }, RowFourFiltered},
        {"NarrowDown", "NarrowDown", [](G* g, const String&) { g->NarrowDown(QStringLiteral("x4"), 3); }},
        {"SelectFilterValue", "SelectFilterValue", [](G* g, const String&) { g->SelectFilterValue(3, 1); }},
        {"ApplyCheckedFilterEntries", "ApplyCheckedFilterEntries",
         [](G* g, const String&) { g->ApplyCheckedFilterEntries(3); }},
        // Finding and highlighting.
        {"FindNext", "FindNext", [](G* g, const String&) { g->FindNext(); },
         [](G* g) { g->FindFirst(QStringLiteral("x"), TFindParameters{TFindParameter::fnAutoGoto}); }},
        {"HilightInCell", "HilightInCell",
         [](G* g, const String&) { g->HilightInCell(false, Unedited(g), kCol, kRow); }},
        {"HilightInCol", "HilightInCol", [](G* g, const String&) { g->HilightInCol(false, false, Unedited(g), kCol); }},
        {"HilightInRow", "HilightInRow", [](G* g, const String&) { g->HilightInRow(false, false, Unedited(g), kRow); }},
        {"HilightTextInRange", "HilightTextInRange",
         [](G* g, const String&) {
             g->HilightTextInRange(Unedited(g), QStringLiteral("hi"), kCol, kCol, 1, 4, false);
         }},
        {"MarkInCell", "MarkInCell", [](G* g, const String&) { g->MarkInCell(false, Unedited(g), kCol, kRow); }},
        {"MarkInCol", "MarkInCol", [](G* g, const String&) { g->MarkInCol(false, false, Unedited(g), kCol); }},
        {"MarkInRow", "MarkInRow", [](G* g, const String&) { g->MarkInRow(false, false, Unedited(g), kRow); }},
        {"MarkInGrid", "MarkInGrid", [](G* g, const String&) { g->MarkInGrid(false, false, Unedited(g)); }},
        {"UnHilightInCell", "UnHilightInCell", [](G* g, const String&) { g->UnHilightInCell(kCol, kRow); }, Highlighted},
        {"UnHilightInCol", "UnHilightInCol", [](G* g, const String&) { g->UnHilightInCol(false, kCol); }, Highlighted},
        {"UnHilightInRow", "UnHilightInRow", [](G* g, const String&) { g->UnHilightInRow(false, kRow); }, Highlighted},
        {"UnHilightInGrid", "UnHilightInGrid", [](G* g, const String&) { g->UnHilightInGrid(false); }, Highlighted},
        {"UnHilightTextInRange", "UnHilightTextInRange",
         [](G* g, const String&) { g->UnHilightTextInRange(QStringLiteral("hi"), kCol, kCol, 1, 4); }, Highlighted},
        {"UnMarkInCell", "UnMarkInCell", [](G* g, const String&) { g->UnMarkInCell(kCol, kRow); }, Marked},
        {"UnMarkInCol", "UnMarkInCol", [](G* g, const String&) { g->UnMarkInCol(false, kCol); }, Marked},
        {"UnMarkInRow", "UnMarkInRow", [](G* g, const String&) { g->UnMarkInRow(false, kRow); }, Marked},
        {"UnMarkInGrid", "UnMarkInGrid", [](G* g, const String&) { g->UnMarkInGrid(false); }, Marked},
        {"SearchHighlightClick", "SearchHighlightClick", [](G* g, const String&) { g->SearchHighlightClick(nullptr); },
         [](G* g) { g->SearchFooter()->SetVisible(true); }},
        // Undo and redo.
        {"Redo", "Redo", [](G* g, const String&) { g->UndoRedo()->Redo(); },
         [](G* g) {
             auto* undo = new TZvGridUndoRedo(g);
             undo->SetGrid(g);
             g->SetUndoRedo(undo);
             undo->RegisterChange(kCol, kRow, g->Cells(kCol, kRow), QStringLiteral("after"));
             undo->Undo();
         }},
        // Another grid's cells.
        {"AssignCells", "AssignCells",
         [](G* g, const String& File) {
             TZvStringGrid source(nullptr);
             source.LoadFromCSV(File);
             g->AssignCells(&source);
         }},
        {"Assign", "Assign",
         [](G* g, const String& File) {
             TZvStringGrid source(nullptr);
             source.LoadFromCSV(File);
             g->Assign(&source);
         }},
        // Readers.
        {"InsertFromCSV", "InsertFromCSV", [](G* g, const String& File) { g->InsertFromCSV(File); }},
        {"LoadFromCSVStream", "LoadFromCSVStream",
         [](G* g, const String& File) {
             QFile f(File);
             if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the sample");
             g->LoadFromCSVStream(&f);
         }},
        {"LoadFromFile", "LoadFromFile", [](G* g, const String& File) { g->LoadFromFile(Beside(File, "loaded.grid")); }},
        {"LoadFromStream", "LoadFromStream",
         [](G* g, const String& File) {
             QFile f(Beside(File, "loaded.grid"));
             if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the sample");
             g->LoadFromStream(&f);
         }},
        {"LoadFromBinFile", "LoadFromBinFile",
         [](G* g, const String& File) { g->LoadFromBinFile(Beside(File, "loaded.bin")); }},
        {"LoadFromBinStream", "LoadFromBinStream",
         [](G* g, const String& File) {
             QFile f(Beside(File, "loaded.bin"));
             if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the sample");
             g->LoadFromBinStream(&f);
         }},
        {"LoadAtPointFromBinStream", "LoadAtPointFromBinStream",
         [](G* g, const String& File) {
             QFile f(Beside(File, "cell.bin"));
             if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the sample");
             g->LoadAtPointFromBinStream(TPoint{kCol, kRow}, &f);
         }},
        {"LoadFromFixed", "LoadFromFixed",
         [](G* g, const String& File) {
             TIntList starts;
             for (int at : {1, 4, 7, 10}) starts.Add(at);
             g->LoadFromFixed(Beside(File, "loaded.txt"), &starts);
         }},
        {"LoadFromXML", "LoadFromXML", [](G* g, const String& File) { g->LoadFromXML(Beside(File, "loaded.xml")); }},
        {"LoadFromXLS", "LoadFromXLS", [](G* g, const String& File) { g->LoadFromXLS(Beside(File, "loaded.xlsx")); }},
        {"LoadFromXLSSheet", "LoadFromXLSSheet",
         [](G* g, const String& File) { g->LoadFromXLSSheet(Beside(File, "loaded.xlsx"), QStringLiteral("Sheet1")); }},
        {"LoadColPositions", "LoadColPositions", [](G* g, const String&) { g->LoadColPositions(); }, ColumnOrderSaved},
        {"LoadFromMDBTable", "LoadFromMDBTable",
         [](G* g, const String& File) { g->LoadFromMDBTable(Beside(File, "none.mdb"), QStringLiteral("t")); }},
        {"LoadFromMDBSQL", "LoadFromMDBSQL",
         [](G* g, const String& File) { g->LoadFromMDBSQL(Beside(File, "none.mdb"), QStringLiteral("select 1")); }},
    };
}

// The column grid's own operations on its columns; its run takes the string
// grid's operations too.
inline std::vector<OpCase> ColumnGridOperations()
{
    using G = TZvStringGrid;
    const auto cg = [](G* g) { return static_cast<TZvColumnGrid*>(g); };
    const auto fourColumns = [](TZvColumnGrid& other) {
        other.SetColCount(4);
        other.SyncColumns();
        other.Columns()->Items(kCol)->SetHeader(QStringLiteral("other"));
    };
    return {
        // An item added at the end is a column after the edited one.
        {"add a column item", "Add", [cg](G* g, const String&) { cg(g)->Columns()->Add(); }, nullptr, true},
        {"insert a column item before it", "Insert", [cg](G* g, const String&) { cg(g)->Columns()->Insert(kCol); }},
        {"delete its column item", "Delete", [cg](G* g, const String&) { cg(g)->Columns()->Delete(kCol); }},
        {"clear the column items", "Clear", [cg](G* g, const String&) { cg(g)->Columns()->Clear(); }},
        {"assign the column items", "Assign",
         [cg, fourColumns](G* g, const String&) {
             TZvColumnGrid other(nullptr);
             fourColumns(other);
             cg(g)->Columns()->Assign(other.Columns());
         }},
        {"SetColumns", "SetColumns",
         [cg, fourColumns](G* g, const String&) {
             TZvColumnGrid other(nullptr);
             fourColumns(other);
             cg(g)->SetColumns(other.Columns());
         }},
        {"put the columns back", "ResetOrganization",
         [cg](G* g, const String&) { cg(g)->Columns()->ResetOrganization(); },
         [cg](G* g) {
             cg(g)->Columns()->SetOrganization();
             g->MoveColumn(3, kCol);
         }},
        {"LoadColumnsFromStream", "LoadColumnsFromStream",
         [cg, fourColumns](G* g, const String&) {
             TZvColumnGrid other(nullptr);
             fourColumns(other);
             QBuffer bytes;
             bytes.open(QIODevice::ReadWrite);
             other.SaveColumnsToStream(&bytes);
             bytes.seek(0);
             cg(g)->LoadColumnsFromStream(&bytes);
         }},
        {"LoadColumnPositions", "LoadColumnPositions",
         [cg](G* g, const String&) { cg(g)->LoadColumnPositions(gColumnStore, QStringLiteral("items")); },
         [cg](G* g) {
             cg(g)->Columns()->SetOrganization();
             g->MoveColumn(3, kCol);
             cg(g)->SaveColumnPositions(gColumnStore, QStringLiteral("items"));
             g->MoveColumn(kCol, 3);
         }},
        // An editor left open on a column that no longer edits would store into it on Enter.
        {"make its column fixed", "", [cg](G* g, const String&) { cg(g)->Columns()->Items(kCol)->SetFixed(true); }},
        {"make its column read-only", "",
         [cg](G* g, const String&) { cg(g)->Columns()->Items(kCol)->SetReadOnly(true); }},
        {"SyncColumnHeaders", "SyncColumnHeaders", [cg](G* g, const String&) { cg(g)->SyncColumnHeaders(); },
         [](G* g) { g->SetColumnHeaders(Headers().get()); }},
    };
}

// What the grid holds: every cell's text, colour and picture, the rows
// hidden and, shown again, theirs.
inline QStringList Contents(TZvStringGrid* g)
{
    QStringList all;
    const auto cells = [&] {
        all << QStringLiteral("%1 columns, %2 rows").arg(g->ColCount()).arg(g->RowCount());
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) {
                int picture = -1;
                if (!g->GetImageIdx(c, r, picture)) picture = -1;
                all << QStringLiteral("%1,%2 '%3' colour %4 picture %5")
                           .arg(c)
                           .arg(r)
                           .arg(g->Cells(c, r))
                           .arg(qlonglong(g->GetColors(c, r)))
                           .arg(picture);
            }
    };
    cells();
    if (g->NumHiddenRows() > 0) {
        all << QStringLiteral("%1 hidden").arg(g->NumHiddenRows());
        g->UnHideRowsAll();
        cells();
    }
    return all;
}

// The lines where two contents part, for a failure that says where.
inline std::string Difference(const QStringList& Expected, const QStringList& Actual)
{
    QStringList out;
    for (int i = 0; i < std::max(Expected.size(), Actual.size()); ++i) {
        const String e = i < Expected.size() ? Expected[i] : QStringLiteral("(none)");
        const String a = i < Actual.size() ? Actual[i] : QStringLiteral("(none)");
        if (e != a) out << QStringLiteral("expected %1, got %2").arg(e, a);
    }
    return out.join(QStringLiteral("\n")).toStdString();
}

struct Outcome {
    QStringList Cells;
    String Raised;        // what the operation raised, if anything
    QStringList Events;   // the checks run and the ends told, in order
    TGridCoord Cursor{};
};

struct OpenEdit : StoreWrites {
    TempFolder folder;
    String file;

    void SetUp() override
    {
        StoreWrites::SetUp();
        file = folder.File(QStringLiteral("loaded.csv"));
        folder.Write(QStringLiteral("loaded.csv"), "h0,h1,h2,h3\nL1,L2,L3,L4\nM1,M2,M3,M4\n");
        gColumnStore = folder.File(QStringLiteral("columns.ini"));
        // The same cells in every other format a reader takes.
        TZvStringGrid source(nullptr);
        source.LoadFromCSV(file);
        source.SaveToFile(Beside(file, "loaded.grid"));
        source.SaveToBinFile(Beside(file, "loaded.bin"));
        source.SaveToXML(Beside(file, "loaded.xml"), QStringLiteral("list"), QStringLiteral("record"), nullptr);
        source.SaveToXLS(Beside(file, "loaded.xlsx"), true);
        TIntList widths;
        for (int i = 0; i < 4; ++i) widths.Add(3);
        source.SaveToFixed(Beside(file, "loaded.txt"), &widths);
        QFile cell(Beside(file, "cell.bin"));
        ASSERT_TRUE(cell.open(QIODevice::WriteOnly));
        source.SaveRectToBinStream(TRect{1, 1, 1, 1}, &cell);
    }

    // What a grid of this fixture needs besides its cells (the drop-downs' lists, a link).
    virtual void Furnish() {}

    QStringList Events() const
    {
        QStringList out;
        for (const String& s : log)
            if (s.startsWith(QStringLiteral("validate")) || s.startsWith(QStringLiteral("editing done")) ||
                s.startsWith(QStringLiteral("cell done")))
                out << s;
        return out;
    }

    // A fresh grid whose rows can be told apart, the editor of k open on
    // (kCol, kRow) and its value changed.
    void Prepare(const KindCase& k, Check c, const OpCase* op = nullptr)
    {
        if (!form->Visible()) {
            // A window of its own for the next case: the closed one is gone with its grid.
            grid = nullptr;
            form = std::make_unique<TForm>(nullptr);
            form->SetBounds(0, 0, 720, 300);
            other = new TEdit(form.get());
            other->SetParent(form.get());
            other->SetBounds(610, 10, 100, 24);
            form->Show();
        }
        MakeGrid();
        Furnish();
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        for (int c2 = 0; c2 < grid->ColCount(); ++c2) grid->SetCells(c2, 0, QStringLiteral("h%1").arg(c2));
        for (int r = 1; r < grid->RowCount(); ++r) {
            grid->SetCells(0, r, QStringLiteral("r%1").arg(r));
            grid->SetCells(kCol, r, QString::fromLatin1(k.Cell));
            grid->SetCells(2, r, QString::fromLatin1(kSortKeys[r]));
            grid->SetCells(3, r, QStringLiteral("x%1").arg(r));
        }
        if (k.Kind == TEditorType::edColorPickerDropDown) grid->SetColors(kCol, kRow, clYellow);
        if (k.Kind == TEditorType::edImagePickerDropDown)
            grid->AddDataImage(kCol, kRow, 1, TCellHAlign::haCenter, TCellVAlign::vaCenter);
        check = c;
        refusals = 0;
        if (op && op->Stage) op->Stage(grid);
        int sameWrites = 0;
        OpenEditor(k, sameWrites);
        ASSERT_TRUE(EditorOpen());
        ChangeValue(k);
        if (HasFatalFailure()) return;
        gLog = nullptr;
        log.clear();
    }

    // The edit ended by the editor's own commit; a refusal keeps the editor,
    // and a cancel then drops the value.
    void EndByCommit()
    {
        grid->EditSession().FinishEdit(TZvEditEnd::Commit);
        if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
        Flush();
        ASSERT_FALSE(EditorOpen());
    }

    // The same operation run once the edit has ended.
    Outcome Plain(const KindCase& k, const OpCase& op, Check c)
    {
        Outcome o;
        Prepare(k, c, &op);
        EndByCommit();
        o.Events = Events();
        o.Raised = Run(op);
        Flush();
        o.Cursor = {grid->Col(), grid->Row()};
        o.Cells = Contents(grid);
        return o;
    }

    // The operation; what it raised (a reader refusing what is not there).
    String Run(const OpCase& op)
    {
        try {
            op.Run(grid, file);
        } catch (const Exception& e) {
            return e.Message();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Enter or Escape, to whatever holds the focus now.
    void PressAfter(int Key)
    {
        TWinControl* target = Focused();
        if (!target) target = grid;
        Simulate::Key(target, Key, Qt::NoModifier, Key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        Flush();
    }

    void RunOperation(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        const Outcome expected = Plain(k, op, c);
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "then Enter" : "then Escape");
            Prepare(k, c, &op);
            EXPECT_EQ(Run(op), expected.Raised);
            Flush();
            if (op.KeepsEdit) {
                EXPECT_TRUE(EditorOpen()) << "nothing the edit stands on moved";
                EXPECT_EQ(grid->Col(), kCol);
                EXPECT_EQ(grid->Row(), kRow);
                EXPECT_TRUE(Events().isEmpty()) << "nothing was checked or ended";
                if (!EditorOpen()) {
                    Tidy();
                    continue;
                }
                EndByCommit();
                EXPECT_EQ(Events(), expected.Events);
                const QStringList cells = Contents(grid);
                EXPECT_TRUE(cells == expected.Cells) << Difference(expected.Cells, cells);
                Tidy();
                continue;
            }
            EXPECT_FALSE(EditorOpen()) << "the operation ends the edit first";
            EXPECT_FALSE(grid->EditActive());
            EXPECT_EQ(grid->Col(), expected.Cursor.X);
            EXPECT_EQ(grid->Row(), expected.Cursor.Y);
            EXPECT_EQ(Events(), expected.Events) << "the check runs once, and the end is told once";
            // What the key opens on the grid is no part of the edit under test.
            PressAfter(key);
            if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
            Flush();
            const QStringList cells = Contents(grid);
            EXPECT_TRUE(cells == expected.Cells) << Difference(expected.Cells, cells);
            Tidy();
        }
    }

    // A member that claims to change no cell, row or column: it leaves the
    // edit whole (nothing checked or told; the edit, ended afterwards by its
    // commit, gives what commit-then-member gives), or it ends the edit
    // through its check as a commit would, before it acts.
    void RunLeavesOrEnds(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        const Outcome expected = Plain(k, op, c);
        Prepare(k, c, &op);
        const String open = grid->Cells(kCol, kRow);
        const String raised = Run(op);
        Flush();
        // With the edit whole the member read the cell as it stands mid-edit
        // (the text kinds' typed text), not as the commit left it: what it
        // raised on that value may differ.
        if (!EditorOpen()) {
            EXPECT_EQ(raised, expected.Raised);
        }
        if (EditorOpen() && !Events().isEmpty()) {
            // A move of the cursor the check refused: the edit goes on where it was, as after a refused key.
            EXPECT_EQ(c, Check::RefuseOnce) << "an edit left open after its check: " << Events().join("; ").toStdString();
            EXPECT_TRUE(Events().size() == 1 && Events()[0].startsWith(QStringLiteral("validate")))
                << "checked once, nothing told: " << Events().join("; ").toStdString();
            EXPECT_EQ(grid->Col(), kCol);
            EXPECT_EQ(grid->Row(), kRow);
            // The cell shows what it showed with the edit open (a kind mirroring its typing) or its stored text.
            const String cell = grid->Cells(kCol, kRow);
            EXPECT_TRUE(cell == open || cell == QString::fromLatin1(k.Cell))
                << "a refused value was stored: " << cell.toStdString();
            Tidy();
            return;
        }
        if (EditorOpen()) {
            SCOPED_TRACE("the edit was left whole");
            EXPECT_EQ(grid->Cells(kCol, kRow), open) << "an edit left open had its cell written";
            EndByCommit();
        } else {
            EXPECT_EQ(grid->Col(), expected.Cursor.X);
            EXPECT_EQ(grid->Row(), expected.Cursor.Y);
        }
        EXPECT_EQ(Events(), expected.Events) << "the check runs once, and the end is told once";
        const QStringList cells = Contents(grid);
        EXPECT_TRUE(cells == expected.Cells) << Difference(expected.Cells, cells);
        Tidy();
    }

    // The editor's own members end the edit, run its check or open an editor
    // by design. Each leaves the edit whole, keeps it on its cell when the
    // check refused, or ends it through its check before it acts: then the
    // events, the cursor and the cells are what commit-then-member gives, an
    // editor the member opened afterwards cancelled on both sides.
    void RunEditorMember(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        const auto afterwards = [this] {
            if (EditorOpen()) grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
            Flush();
        };
        Prepare(k, c, &op);
        EndByCommit();
        const QStringList committed = Events();
        (void)Run(op);
        Flush();
        afterwards();
        const QStringList expectedEvents = Events();
        const TPoint expectedCursor{grid->Col(), grid->Row()};
        const QStringList expectedCells = Contents(grid);

        Prepare(k, c, &op);
        const String open = grid->Cells(kCol, kRow);
        (void)Run(op);
        Flush();
        const QStringList events = Events();
        const bool here = grid->Col() == kCol && grid->Row() == kRow;
        if (EditorOpen() && here && events.isEmpty()) {
            SCOPED_TRACE("the edit was left whole");
            EXPECT_EQ(grid->Cells(kCol, kRow), open) << "an edit left open had its cell written";
            EndByCommit();
            EXPECT_EQ(Events(), committed);
            const QStringList cells = Contents(grid);
            EXPECT_TRUE(cells == expectedCells) << Difference(expectedCells, cells);
        } else if (EditorOpen() && here && c == Check::RefuseOnce && events.size() == 1 &&
                   events[0].startsWith(QStringLiteral("validate"))) {
            const String cell = grid->Cells(kCol, kRow);
            EXPECT_TRUE(cell == open || cell == QString::fromLatin1(k.Cell))
                << "a refused value was stored: " << cell.toStdString();
        } else {
            SCOPED_TRACE("the edit ended");
            afterwards();
            // The end's notice is posted: when it arrives beside what the
            // member reports straight away is the queue's, not the member's.
            QStringList events = Events(), expected = expectedEvents;
            EXPECT_EQ(events.value(0), expected.value(0)) << "ended through its check before the member acted";
            events.sort();
            expected.sort();
            EXPECT_EQ(events, expected) << "ended through its check before the member acted";
            EXPECT_EQ(grid->Col(), expectedCursor.X);
            EXPECT_EQ(grid->Row(), expectedCursor.Y);
            const QStringList cells = Contents(grid);
            EXPECT_TRUE(cells == expectedCells) << Difference(expectedCells, cells);
        }
        Tidy();
    }

    // The calls an editor makes into its own edit (the check of a value it
    // hands over, the write of its text, the put-back of the text it began
    // with) act on the edit by design. Whatever they leave, nothing reaches
    // the cell unchecked: once a commit has ended the edit (or a cancel, when
    // the check goes on refusing), the cell holds the text the edit began
    // with or a value a check let through, and no other cell has changed.
    void RunEditCall(const KindCase& k, const OpCase& op, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / " + op.Name + " / " + Name(c));
        Prepare(k, c, &op);
        EndByCommit();
        const QStringList expectedCells = Contents(grid);

        Prepare(k, c, &op);
        const TCellValidateEvent validate = grid->OnCellValidate;
        // The wide text's check is a check too: it reports as the other does.
        grid->OnCellValidateWide = validate;
        (void)Run(op);
        Flush();
        if (EditorOpen()) EndByCommit();
        grid->OnCellValidateWide = nullptr;
        QStringList through{QString::fromLatin1(k.Cell)};
        const QString prefix = QStringLiteral("validate %1,%2 ").arg(kCol).arg(kRow);
        int checks = 0;
        for (const QString& e : Events()) {
            if (!e.startsWith(QStringLiteral("validate"))) continue;
            const bool refused = c == Check::RefuseOnce && checks++ == 0;
            if (!refused && e.startsWith(prefix))
                through << (c == Check::Replace ? kReplaced : e.mid(prefix.size()));
        }
        const String cell = grid->Cells(kCol, kRow);
        EXPECT_TRUE(through.contains(cell)) << "unchecked in the cell: " << cell.toStdString() << "; let through: "
                                            << through.join(QStringLiteral(" | ")).toStdString();
        QStringList cells = Contents(grid), expected = expectedCells;
        const QString edited = QStringLiteral("%1,%2 ").arg(kCol).arg(kRow);
        const auto others = [&edited](QStringList& List) {
            List.erase(std::remove_if(List.begin(), List.end(), [&](const QString& s) { return s.startsWith(edited); }),
                       List.end());
        };
        others(cells);
        others(expected);
        EXPECT_TRUE(cells == expected) << Difference(expected, cells);
        Tidy();
    }

    // The window closes over the open editor.
    void RunClose(const KindCase& k, Check c)
    {
        SCOPED_TRACE(std::string(k.Name) + " / window closed / " + Name(c));
        Prepare(k, c);
        // What leaving the editor finishes first (a calculator's pending calculation) a commit does too.
        if (TZvCellEditor* editor = grid->CellEditor(k.Kind)) editor->BeforeCommit(VK_RETURN);
        EndByCommit();
        const QStringList expectedEvents = Events();
        const QStringList expectedCells = Contents(grid);
        Prepare(k, c);
        form->Close();
        Flush();
        EXPECT_FALSE(grid->EditActive()) << "no edit stays active";
        EXPECT_FALSE(EditorOpen());
        EXPECT_EQ(Events(), expectedEvents);
        const QStringList cells = Contents(grid);
        EXPECT_TRUE(cells == expectedCells) << Difference(expectedCells, cells);
        Tidy();
    }
};

} // namespace openedit

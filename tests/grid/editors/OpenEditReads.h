/*
 * Builds the open-edit table's rows for the grid's read-only members. Each row is an OpCase that
 * pairs a member name with a call on the grid whose result is dropped, plus an optional stage that
 * first puts something in place for the call to find. Reads wraps a call on TZvStringGrid;
 * ColumnReads narrows a call to the column grid and skips it on a plain string grid. The small
 * functions between them are the stages, and most of them place a comment, button, check box,
 * control, merge or selection at column 3 of the edited row kRow. ReadOperations gathers every row
 * into one vector.
 */
#pragma once
// The grid's getters and queries, run with an editor open: each reads what it
// reads and drops it. A read leaves the edit whole or ends it through its
// check first (OpenEdit::RunLeavesOrEnds): one that stores the typed value
// unchecked, closes the editor behind the check's back or writes a cell is
// found here, not by its name.

#include "tests/grid/editors/OpenEditHarness.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridUndo.h"

#include <memory>

namespace openedit {

// A row that runs one reading member; Stage gives it something to read.
inline OpCase Reads(const char* Member, std::function<void(TZvStringGrid*)> Read,
                    std::function<void(TZvStringGrid*)> Stage = nullptr)
{
    // The same Member string fills both of the row's first two fields, so each row built here
    // accounts for exactly one name in the table's member list. The String the harness passes as
    // the second argument is ignored; the GetXLSSheets row is written in brace form because it
    // needs that String as a file path. Read is captured by copy, so the row stays usable after
    // this function returns. Stage is moved in as given, and the default nullptr means the row has
    // no stage.
    return {Member, Member, [Read](TZvStringGrid* g, const String&) { Read(g); }, std::move(Stage)};
}

// The column grid's own reads; nothing to read in a plain string grid.
inline OpCase ColumnReads(const char* Member, std::function<void(TZvColumnGrid*)> Read)
{
    // No stage is passed, because what these rows read belongs to the column grid itself and needs
    // nothing placed first.
    return Reads(Member, [Read](TZvStringGrid* g) {
        // On a plain string grid the cast yields null and Read is skipped, so the row runs nothing
        // and passes trivially; only a column grid actually exercises the member.
        if (auto* cg = dynamic_cast<TZvColumnGrid*>(g)) Read(cg);
    });
}

// One change in the grid's undo list, undone or not.
inline void OneChangeToUndo(TZvStringGrid* g)
{
    // The new object is not kept here. The rows staged with OneChangeToUndo (CanRedo, CanUndo,
    // Grid, Items, Level, MaxLevel, UndoRedo) reach it through g->UndoRedo(), so this stage has to
    // have run before those calls.
    auto* undo = new TZvGridUndoRedo(g);
    // The grid is passed both to the constructor and to SetGrid before the object is handed to the
    // grid.
    undo->SetGrid(g);
    g->SetUndoRedo(undo);
    // The recorded change names column 3 of the edited row, the cell the other stages call beside
    // the edited one, rather than kCol. It passes the text that cell holds when the stage runs
    // together with the string "after". That gives the undo rows a list with one entry to query.
    undo->RegisterChange(3, kRow, g->Cells(3, kRow), QStringLiteral("after"));
}

// Things to read beside the edited cell, in its row.
inline void CommentBeside(TZvStringGrid* g) { g->AddComment(3, kRow, QStringLiteral("note")); }
// Every row staged with this reads column 3 of kRow: CellButtonRect, CellGraphicExtent,
// CellGraphicLayout, CellGraphicOf, CellObjectByRealRow, GetButtonText, GetCellGraphic,
// GetCellGraphicSize, GetGraphicObjectEx and HasButton. They all look for the graphic this button
// puts there.
inline void ButtonBeside(TZvStringGrid* g)
{
    // The button is anchored right and centred vertically. Its caption is what GetButtonText reads
    // back.
    g->AddButton(3, kRow, 20, 16, QStringLiteral("go"), TCellHAlign::haRight, TCellVAlign::vaCenter);
}
// GetCellType, GetCheckBoxState, HasCellType, HasCheckBox, HasDataCheckBox, IsCheckOrButtonCell,
// IsChecked, IsInCheckBox, QueryCheckFalse and QueryCheckTrue use this stage. Each of them reads
// column 3 of kRow, so they read whatever DataCheckBoxes leaves at that cell.
inline void CheckBoxesBeside(TZvStringGrid* g) { DataCheckBoxes(g); }
// The control markup goes in as the cell's text through SetCells, with no separate call for adding
// a control.
inline void ControlBeside(TZvStringGrid* g)
{
    // The ID written here is the same "e" that CellControlRect and GetCtrlVal pass, so both rows
    // look up this exact control at column 3 of the edited row.
    g->SetCells(3, kRow, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"u\">"));
}
// The rows staged with this query column 2, the cell this call names (CellExt, CellSpan,
// RangeRect), and column 3 (BaseCell, BaseCellOf, FullCell, IsBaseCell, IsMergedCell,
// IsMergedNonBaseCell, IsXMergedCell, IsYMergedCell). Between them they cover both the cell a
// merge is named by and a cell further along the same row.
inline void MergedBeside(TZvStringGrid* g) { g->MergeCells(2, kRow, 2, 1); }
// A row and a column are both selected. This lets the row-selection queries and the
// column-selection queries each have something to count, and SelectedCell(0) and SelectedRow(0)
// have an index to ask about.
inline void SelectedRange(TZvStringGrid* g)
{
    // GetRowSelect asks about exactly this row.
    g->SetRowSelect(kRow, true);
    // GetColSelect asks about exactly this column, so the column-selection rows do not depend on
    // the row selection above.
    g->SetColSelect(3, true);
}

// A new vector, with new drawing objects, is built on each call. Every row ends up with its own
// copies of the captured values, so the result can be kept and run after this function returns.
inline std::vector<OpCase> ReadOperations()
{
    using G = TZvStringGrid;
    // Find and FindWide start from column kCol of row 1, search for "x" and pass empty options.
    // The point is captured by copy into both rows.
    const TPoint start{kCol, 1};
    // Brushes, fonts and pens the queries paint with.
    const auto brush = std::make_shared<TBrush>();
    // The brush and font are each made once and shared by every row that paints with them:
    // GetFontProperties, GetVisualProperties, InitialCellProperties and QueryCellColor. shared_ptr
    // keeps them alive as long as any captured copy, and whatever one query writes into them is
    // still there when the next of those rows runs.
    const auto font = std::make_shared<TFont>();
    // Only QueryCellBorder uses the pen.
    const auto pen = std::make_shared<TPen>();
    // Unless a stage says otherwise, each row reads at (kCol, kRow), the cell the editor is open
    // on. Rows staged to put something beside it read column 3 of the same row. Rows staged with
    // RowFourHidden, ColumnThreeHidden, NodeOverIt, Sorted, Grouped, TwoRadios or RowFourFiltered
    // read what those harness stages set up. Members that take no cell are called bare.
    return {
        Reads("HiddenRecordCell", [](G* g) { String s; g->HiddenRecordCell(kCol, 4, s); }, RowFourHidden),
        Reads("ActiveRowColor", [](G* g) { g->ActiveRowColor(); }),
        Reads("ActiveRowColorTo", [](G* g) { g->ActiveRowColorTo(); }),
        Reads("ActiveRowMirrorColor", [](G* g) { g->ActiveRowMirrorColor(); }),
        Reads("ActiveRowMirrorColorTo", [](G* g) { g->ActiveRowMirrorColorTo(); }),
        Reads("ActiveRowShow", [](G* g) { g->ActiveRowShow(); }),
        Reads("AllColCount", [](G* g) { g->AllColCount(); }, ColumnThreeHidden),
        Reads("AllRowCount", [](G* g) { g->AllRowCount(); }, RowFourHidden),
        Reads("AllowEditorShow", [](G* g) { g->AllowEditorShow(); }),
        Reads("AlwaysValidate", [](G* g) { g->AlwaysValidate(); }),
        Reads("ArrowColor", [](G* g) { g->ArrowColor(); }),
        ColumnReads("AutoFilterDisplay", [](TZvColumnGrid* g) { g->AutoFilterDisplay(); }),
        Reads("AutoNumberDirection", [](G* g) { g->AutoNumberDirection(); }),
        Reads("AutoNumberOffset", [](G* g) { g->AutoNumberOffset(); }),
        Reads("AutoNumberStart", [](G* g) { g->AutoNumberStart(); }),
        Reads("BalloonWindow", [](G* g) { g->BalloonWindow(); }),
        Reads("BaseCell", [](G* g) { g->BaseCell(kCol, kRow); g->BaseCell(3, kRow); }, MergedBeside),
        Reads("BaseCellOf", [](G* g) { int c = 0, r = 0; g->BaseCellOf(3, kRow, c, r); }, MergedBeside),
        Reads("BaseWordWrap", [](G* g) { g->BaseWordWrap(); }),
        Reads("BoolToCheckBoxState", [](G* g) { g->BoolToCheckBoxState(true); }),
        Reads("CalculatedCellText", [](G* g) { g->CalculatedCellText(kCol, kRow); }),
        Reads("CanRedo", [](G* g) { g->UndoRedo()->CanRedo(); }, OneChangeToUndo),
        Reads("CanUndo", [](G* g) { g->UndoRedo()->CanUndo(); }, OneChangeToUndo),
        Reads("CellAlignment",
              [](G* g) {
                  // Out parameters start value-initialised so the call begins from defined values;
                  // what it writes back is dropped.
                  TAlignment h{};
                  TVAlignment v{};
                  // The call is made for its side effects on the open edit only; h and v are never
                  // checked.
                  g->CellAlignment(kCol, kRow, h, v);
              }),
        Reads("CellAllowsEdit", [](G* g) { g->CellAllowsEdit(kCol, kRow); }),
        Reads("CellBalloonText",
              [](G* g) {
                  // The balloon text outputs start empty and are dropped after the call, like
                  // every result in this table.
                  String title, text;
                  int icon = 0;
                  // The call runs on the edited cell, which no stage gives a balloon, so it reads
                  // whatever the cell has by default.
                  g->CellBalloonText(kCol, kRow, title, text, icon);
              }),
        Reads("CellButtonRect", [](G* g) { g->CellButtonRect(3, kRow); }, ButtonBeside),
        Reads("CellControlID", [](G* g) { g->CellControlID(); }),
        Reads("CellControlRect", [](G* g) { g->CellControlRect(3, kRow, QStringLiteral("e")); }, ControlBeside),
        Reads("CellEditor", [](G* g) { g->CellEditor(TEditorType::edNormal); g->CellEditor(TEditorType::edSpinEdit); }),
        Reads("CellExt", [](G* g) { g->CellExt(2, kRow); }, MergedBeside),
        Reads("CellFloatFormat", [](G* g) { g->CellFloatFormat(kCol, kRow); }),
        Reads("CellGraphicExtent",
              [](G* g) {
                  // size is an out parameter; its contents after the call are not looked at.
                  TPoint size{};
                  // Called on column 3, where ButtonBeside has put a button, so there is a graphic
                  // whose extent can be measured.
                  g->CellGraphicExtent(3, kRow, size, 0);
              },
              ButtonBeside),
        Reads("CellGraphicLayout",
              [](G* g) {
                  // Every out parameter of CellGraphicLayout starts from a defined value. graphic
                  // starts null and is neither used nor released afterwards.
                  TCellGraphic* graphic = nullptr;
                  int w = 0, h = 0;
                  TCellHAlign ha{};
                  TCellVAlign va{};
                  bool text = false;
                  // Read at column 3, where ButtonBeside has put the graphic.
                  g->CellGraphicLayout(3, kRow, graphic, w, h, ha, va, text);
              },
              ButtonBeside),
        Reads("CellGraphicOf", [](G* g) { TBaseGrid::CellGraphicOf(g->GetCellProperties(3, kRow)); }, ButtonBeside),
        Reads("CellImageKey", [](G* g) { g->CellImageKey(kCol, kRow); }),
        Reads("CellImageList", [](G* g) { g->CellImageList(); }),
        Reads("CellObjectByRealRow", [](G* g) { g->CellObjectByRealRow(3, kRow); }, ButtonBeside),
        Reads("CellRect", [](G* g) { g->CellRect(kCol, kRow); }),
        Reads("CellSelectorMode", [](G* g) { g->CellSelectorMode(); }),
        Reads("CellSize", [](G* g) { g->CellSize(kCol, kRow); }),
        Reads("CellSpan", [](G* g) { g->CellSpan(2, kRow); }, MergedBeside),
        Reads("CellStreamService", [](G* g) { g->CellStreamService(); }),
        Reads("CellTextToSave", [](G* g) { g->CellTextToSave(kCol, kRow); }),
        Reads("CellToReal", [](G* g) { g->CellToReal(kCol, kRow); }),
        Reads("ClipboardOrigin", [](G* g) { g->ClipboardOrigin(); }),
        Reads("ClipboardService", [](G* g) { g->ClipboardService(); }),
        Reads("Col", [](G* g) { g->Col(); }),
        Reads("ColCount", [](G* g) {
            // The string grid's ColCount is called through the base static type.
            g->ColCount();
            // The column grid declares its own ColCount, and the table checks names from both
            // headers. Calling it through both static types covers both declarations under the one
            // row name. On a plain string grid only the first call runs.
            if (auto* cg = dynamic_cast<TZvColumnGrid*>(g)) cg->ColCount();
        }),
        ColumnReads("ColMoving", [](TZvColumnGrid* g) { g->ColMoving(); }),
        Reads("ColSpanIdentical", [](G* g) { g->ColSpanIdentical(2, 3); }, MergedBeside),
        Reads("ColumnAtPosition", [](G* g) { g->ColumnAtPosition(kCol); }),
        Reads("ColumnAvg", [](G* g) { g->ColumnAvg(kCol); }),
        Reads("ColumnByHeader", [](G* g) { g->ColumnByHeader(QStringLiteral("h1")); }),
        Reads("ColumnCustomCalc", [](G* g) { g->ColumnCustomCalc(kCol); }),
        Reads("ColumnDistinct", [](G* g) { g->ColumnDistinct(kCol); }),
        Reads("ColumnLayout", [](G* g) { g->ColumnLayout(); }),
        Reads("ColumnMax", [](G* g) { g->ColumnMax(kCol); }),
        Reads("ColumnMin", [](G* g) { g->ColumnMin(kCol); }),
        Reads("ColumnOffersFilter", [](G* g) { g->ColumnOffersFilter(kCol); }),
        Reads("ColumnPosition", [](G* g) { g->ColumnPosition(kCol); }),
        Reads("ColumnStatesToString", [](G* g) { g->ColumnStatesToString(); }),
        Reads("ColumnStdDev", [](G* g) { g->ColumnStdDev(kCol); }),
        Reads("ColumnStoreUsable", [](G* g) { g->ColumnStoreUsable(); }),
        Reads("ColumnSum", [](G* g) { g->ColumnSum(kCol); }),
        ColumnReads("Columns", [](TZvColumnGrid* g) { g->Columns(); }),
        Reads("CompareCells", [](G* g) { g->CompareCells(kCol, 1, kRow, TSortDirection::sdAscending); }),
        ColumnReads("Count", [](TZvColumnGrid* g) { g->Columns()->Count(); }),
        Reads("CurrentCell", [](G* g) { g->CurrentCell(); }),
        Reads("CurrentEditor", [](G* g) { g->CurrentEditor(); }),
        Reads("CustomGroupCalc", [](G* g) { g->CustomGroupCalc(kCol, 1, 4); }),
        Reads("CustomSelect", [](G* g) { g->CustomSelect(); }),
        Reads("DefaultAlignment", [](G* g) { g->DefaultAlignment(); }),
        Reads("DefaultDrawing", [](G* g) { g->DefaultDrawing(); }),
        Reads("DefaultRowHeight", [](G* g) { g->DefaultRowHeight(); }),
        Reads("DisplColIndex", [](G* g) { g->DisplColIndex(kCol); }, ColumnThreeHidden),
        Reads("DisplRowIndex", [](G* g) { g->DisplRowIndex(kRow); }, RowFourHidden),
        Reads("DisplTextStored", [](G* g) { g->DisplTextStored(kCol); }),
        Reads("DisplayToRealCol", [](G* g) { g->DisplayToRealCol(kCol); }, ColumnThreeHidden),
        Reads("DisplayToRealRow", [](G* g) { g->DisplayToRealRow(kRow); }, RowFourHidden),
        Reads("DragDropService", [](G* g) { g->DragDropService(); }),
        Reads("EditActive", [](G* g) { g->EditActive(); }),
        Reads("EditCtrl", [](G* g) { g->EditCtrl(); }),
        Reads("EditDoneMessage", [](G*) { TZvStringGrid::EditDoneMessage(); }),
        Reads("EditLengthLimit", [](G* g) { g->EditLengthLimit(); }),
        Reads("EditMaskHook", [](G* g) { g->EditMaskHook(kCol, kRow); }),
        Reads("EditSession", [](G* g) { g->EditSession(); }),
        Reads("Editing", [](G* g) { g->Editing(); }),
        Reads("EditorWantsTab", [](G* g) { g->EditorWantsTab(); }),
        Reads("ExpandButtonRect", [](G* g) { g->ExpandButtonRect(3, kRow); },
              [](G* g) { g->AddExpand(3, kRow, 40); }),
        Reads("FastPrint", [](G* g) { g->FastPrint(); }),
        Reads("FilterActive", [](G* g) { g->FilterActive(); }, RowFourFiltered),
        Reads("FilterService", [](G* g) { g->FilterService(); }),
        Reads("Find", [start](G* g) { g->Find(start, QStringLiteral("x"), {}); }),
        Reads("FindCol", [](G* g) { g->FindCol(); }),
        Reads("FindRow", [](G* g) { g->FindRow(); }),
        Reads("FindWide", [start](G* g) { g->FindWide(start, QStringLiteral("x"), {}); }),
        Reads("FirstDataColumn", [](G* g) { g->FirstDataColumn(); }),
        Reads("FirstTabStopCol", [](G* g) { g->FirstTabStopCol(kRow); }),
        Reads("FixedColAlways", [](G* g) { g->FixedColAlways(); }),
        Reads("FixedColWidth", [](G* g) { g->FixedColWidth(); }),
        Reads("FixedCols", [](G* g) { g->FixedCols(); }),
        Reads("FixedColsWidth", [](G* g) { g->FixedColsWidth(); }),
        Reads("FixedFooters", [](G* g) { g->FixedFooters(); }),
        Reads("FixedRightCols", [](G* g) { g->FixedRightCols(); }),
        Reads("FixedRowAlways", [](G* g) { g->FixedRowAlways(); }),
        Reads("FixedRowHeight", [](G* g) { g->FixedRowHeight(); }),
        Reads("FixedRows", [](G* g) { g->FixedRows(); }),
        Reads("FixedRowsHeight", [](G* g) { g->FixedRowsHeight(); }),
        Reads("Fonts", [](G* g) { g->Fonts(kCol, kRow); }),
        Reads("Fontscalefactor", [](G* g) { g->Fontscalefactor(); }),
        Reads("FooterCanvas", [](G* g) { g->FooterCanvas(); }),
        Reads("FullCell", [](G* g) { g->FullCell(3, kRow); }, MergedBeside),
        Reads("GetAlignments", [](G* g) { g->GetAlignments(kCol, kRow); }),
        Reads("GetAllColWidths", [](G* g) { g->GetAllColWidths(kCol); }),
        Reads("GetAllFloats", [](G* g) { g->GetAllFloats(kCol, kRow); }),
        Reads("GetAllInts", [](G* g) { g->GetAllInts(kCol, kRow); }),
        Reads("GetBitmap", [](G* g) { g->GetBitmap(kCol, kRow); }),
        Reads("GetButtonText", [](G* g) { g->GetButtonText(3, kRow); }, ButtonBeside),
        Reads("GetCellControls", [](G* g) { g->GetCellControls(kCol, kRow); }),
        Reads("GetCellEx", [](G* g) { g->GetCellEx(kCol, kRow); }),
        Reads("GetCellFont", [](G* g) { g->GetCellFont(kCol, kRow); }),
        Reads("GetCellGraphic", [](G* g) { g->GetCellGraphic(3, kRow); }, ButtonBeside),
        Reads("GetCellGraphicSize", [](G* g) { g->GetCellGraphicSize(3, kRow); }, ButtonBeside),
        Reads("GetCellImages", [](G* g) { g->GetCellImages(kCol, kRow); }),
        Reads("GetCellProperties", [](G* g) { g->GetCellProperties(kCol, kRow); }),
        Reads("GetCellTextSize", [](G* g) { g->GetCellTextSize(kCol, kRow, false, true); }),
        Reads("GetCellType", [](G* g) { g->GetCellType(kCol, kRow); g->GetCellType(3, kRow); }, CheckBoxesBeside),
        Reads("GetCellsEx", [](G* g) { g->GetCellsEx(kCol, kRow); }),
        Reads("GetCheckBoxState",
              [](G* g) {
                  // Both overloads of GetCheckBoxState are called in this one row, because the
                  // table counts each public name once however many overloads it has.
                  TCheckBoxState state{};
                  bool checked = false;
                  // This overload fills the check-box state.
                  g->GetCheckBoxState(3, kRow, state);
                  // This overload reports checked as a bool.
                  g->GetCheckBoxState(3, kRow, checked);
              },
              CheckBoxesBeside),
        Reads("GetColSelect", [](G* g) { g->GetColSelect(3); }, SelectedRange),
        Reads("GetColSelectCount", [](G* g) { g->GetColSelectCount(); }, SelectedRange),
        Reads("GetColors", [](G* g) { g->GetColors(kCol, kRow); }),
        Reads("GetColorsTo", [](G* g) { g->GetColorsTo(kCol, kRow); }),
        ColumnReads("GetColumnByName", [](TZvColumnGrid* g) { g->GetColumnByName(QStringLiteral("none")); }),
        Reads("GetComboCount", [](G* g) { g->GetComboCount(); }),
        Reads("GetComboIndex", [](G* g) { g->GetComboIndex(kCol, kRow); }),
        Reads("GetComment", [](G* g) { g->GetComment(3, kRow); }, CommentBeside),
        Reads("GetCtrlVal", [](G* g) { g->GetCtrlVal(3, kRow, QStringLiteral("e")); }, ControlBeside),
        Reads("GetDateTimePicker", [](G* g) { g->GetDateTimePicker(); }),
        Reads("GetDates", [](G* g) { g->GetDates(kCol, kRow); }),
        Reads("GetExpandHeight", [](G* g) { g->GetExpandHeight(3, kRow, true); },
              [](G* g) { g->AddExpand(3, kRow, 40); }),
        Reads("GetExpandState", [](G* g) { g->GetExpandState(3, kRow); }, [](G* g) { g->AddExpand(3, kRow, 40); }),
        Reads("GetFilePicture", [](G* g) { g->GetFilePicture(kCol, kRow); }),
        Reads("GetFloats", [](G* g) { g->GetFloats(kCol, kRow); }),
        Reads("GetFontColors", [](G* g) { g->GetFontColors(kCol, kRow); }),
        Reads("GetFontNames", [](G* g) { g->GetFontNames(kCol, kRow); }),
        Reads("GetFontProperties",
              [brush, font](G* g) {
                  // state starts value-initialised; the brush and font are the shared ones made in
                  // ReadOperations.
                  TGridDrawState state{};
                  // The edited row kRow is passed last, after the font and the state.
                  g->GetFontProperties(kCol, kCol, false, brush.get(), font.get(), state, kRow);
              }),
        Reads("GetFontSizes", [](G* g) { g->GetFontSizes(kCol, kRow); }),
        Reads("GetFontStyles", [](G* g) { g->GetFontStyles(kCol, kRow); }),
        Reads("GetFormattedCell", [](G* g) { g->GetFormattedCell(kCol, kRow); }),
        Reads("GetGradientDir", [](G* g) { g->GetGradientDir(kCol, kRow); }),
        Reads("GetGraphicObjectEx", [](G* g) { g->GetGraphicObjectEx(3, kRow); }, ButtonBeside),
        Reads("GetGridCell", [](G* g) { g->GetGridCell(kCol, kRow); }),
        Reads("GetGridCellsEx", [](G* g) { g->GetGridCellsEx(kCol, kRow); }),
        Reads("GetGridObject", [](G* g) { g->GetGridObject(kCol, kRow); }),
        Reads("GetImageIdx", [](G* g) { int i = 0; g->GetImageIdx(kCol, kRow, i); }),
        Reads("GetInterfacedCell", [](G* g) { g->GetInterfacedCell(kCol, kRow); }),
        Reads("GetInts", [](G* g) { g->GetInts(kCol, kRow); }),
        Reads("GetLinesInCell", [](G* g) { g->GetLinesInCell(kCol, kRow); }),
        Reads("GetMarker", [](G* g) { int at = 0, length = 0; g->GetMarker(kCol, kRow, at, length); }),
        Reads("GetNodeLevel", [](G* g) { g->GetNodeLevel(kRow); }, NodeOverIt),
        Reads("GetNodeSpan", [](G* g) { g->GetNodeSpan(1); }, NodeOverIt),
        Reads("GetNodeSpanType", [](G* g) { g->GetNodeSpanType(1); }, NodeOverIt),
        Reads("GetNodeState", [](G* g) { g->GetNodeState(1); }, NodeOverIt),
        Reads("GetObjectEx", [](G* g) { g->GetObjectEx(kCol, kRow); }),
        Reads("GetObjectsEx", [](G* g) { g->GetObjectsEx(kCol, kRow); }),
        Reads("GetOriginalCells", [](G* g) { g->GetOriginalCells(kCol, kRow); }),
        ColumnReads("GetOwner", [](TZvColumnGrid* g) { g->Columns()->GetOwner(); }),
        Reads("GetParentRow", [](G* g) { g->GetParentRow(kRow); }, NodeOverIt),
        Reads("GetPicture", [](G* g) { g->GetPicture(kCol, kRow); }),
        Reads("GetPrintColOffset", [](G* g) { g->GetPrintColOffset(kCol); }),
        Reads("GetPrintColWidth", [](G* g) { g->GetPrintColWidth(kCol); }),
        Reads("GetRadioButtonColumnIndex", [](G* g) { g->GetRadioButtonColumnIndex(3); }),
        Reads("GetRadioIdx", [](G* g) { int i = 0; g->GetRadioIdx(3, kRow, i); }, TwoRadios),
        Reads("GetRadioStrings", [](G* g) { g->GetRadioStrings(3, kRow); }, TwoRadios),
        Reads("GetReadOnly", [](G* g) { g->GetReadOnly(kCol, kRow); }),
        Reads("GetRealCol", [](G* g) { g->GetRealCol(); }, ColumnThreeHidden),
        Reads("GetRealRow", [](G* g) { g->GetRealRow(); }, RowFourHidden),
        Reads("GetRowEnabled", [](G* g) { g->GetRowEnabled(kRow); }),
        Reads("GetRowEx", [](G* g) { g->GetRowEx(); }),
        Reads("GetRowModified", [](G* g) { g->GetRowModified(kRow); }),
        Reads("GetRowSelect", [](G* g) { g->GetRowSelect(kRow); }, SelectedRange),
        Reads("GetRowSelectCount", [](G* g) { g->GetRowSelectCount(); }, SelectedRange),
        Reads("GetScrollPosition", [](G* g) { g->GetScrollPosition(3, kRow); },
              [](G* g) { g->AddScrollBar(3, kRow, true); }),
        Reads("GetScrollProp",
              [](G* g) {
                  // page and range are outputs only and are dropped after the call.
                  int page = 0, range = 0;
                  // Column 3 of the edited row is where the stage has added a scroll bar, so the
                  // properties read here belong to an existing bar.
                  g->GetScrollProp(3, kRow, page, range);
              },
              [](G* g) { g->AddScrollBar(3, kRow, true); }),
        Reads("GetSelectedCells", [](G* g) { g->GetSelectedCells(kCol, kRow); }),
        Reads("GetSelectionAsText", [](G* g) { g->GetSelectionAsText(); }),
        Reads("GetShownRowEnabled", [](G* g) { g->GetShownRowEnabled(kRow); }),
        Reads("GetShapeColor", [](G* g) { g->GetShapeColor(kCol, kRow); }),
        Reads("GetStrippedCell", [](G* g) { g->GetStrippedCell(kCol, kRow); }),
        Reads("GetSubNodeCount", [](G* g) { g->GetSubNodeCount(1); }, NodeOverIt),
        Reads("GetTimes", [](G* g) { g->GetTimes(kCol, kRow); }),
        Reads("GetTopRowEx", [](G* g) { g->GetTopRowEx(); }),
        Reads("GetUnSortedCell", [](G* g) { g->GetUnSortedCell(kCol, kRow); }, Sorted),
        Reads("GetVersionNr", [](G* g) { g->GetVersionNr(); }),
        Reads("GetVersionString", [](G* g) { g->GetVersionString(); }),
        Reads("GetVisualProperties",
              [brush, font](G* g) {
                  // Every output of GetVisualProperties starts value-initialised so the call
                  // begins from defined state, and all of them are dropped afterwards.
                  TGridDrawState state{};
                  TColor to{}, mirror{}, mirrorTo{};
                  TAlignment ha{};
                  TVAlignment va{};
                  bool wrap = false;
                  TCellGradientDirection gd{};
                  // The three boolean flags are all passed false. The brush and font are the
                  // shared objects, so anything written into them stays for the later rows that
                  // use them.
                  g->GetVisualProperties(kCol, kRow, state, false, false, false, brush.get(), to, mirror, mirrorTo,
                                         font.get(), ha, va, wrap, gd);
              }),
        Reads("GetWideCells", [](G* g) { g->GetWideCells(kCol, kRow); }),
        Reads("GetWideCellsEx", [](G* g) { g->GetWideCellsEx(kCol, kRow); }),
        Reads("GetWordWraps", [](G* g) { g->GetWordWraps(kCol, kRow); }),
        {"GetXLSSheets", "GetXLSSheets",
         [](G* g, const String& File) { std::unique_ptr<TStringList> sheets(g->GetXLSSheets(Beside(File, "loaded.xlsx"))); }},
        Reads("Grid", [](G* g) { g->UndoRedo()->Grid(); }, OneChangeToUndo),
        Reads("GridFixedLineColor", [](G* g) { g->GridFixedLineColor(); }),
        Reads("GridLineColor", [](G* g) { g->GridLineColor(); }),
        Reads("GridLineWidth", [](G* g) { g->GridLineWidth(); }),
        Reads("GroupColumn", [](G* g) { g->GroupColumn(); }, Grouped),
        Reads("GroupedOutColumn", [](G* g) { g->GroupedOutColumn(); }, Grouped),
        Reads("HTMLXMLService", [](G* g) { g->HTMLXMLService(); }),
        Reads("HasAutoRangeScrollBar", [](G* g) { g->HasAutoRangeScrollBar(3, kRow); },
              [](G* g) { g->AddScrollBar(3, kRow, true); }),
        Reads("HasBalloon", [](G* g) { g->HasBalloon(kCol, kRow); }),
        Reads("HasBitmap", [](G* g) { g->HasBitmap(kCol, kRow); }),
        Reads("HasButton", [](G* g) { g->HasButton(3, kRow); }, ButtonBeside),
        Reads("HasCellObject", [](G* g) { g->HasCellObject(kCol, kRow); }),
        Reads("HasCellProps", [](G* g) { g->HasCellProps(); }),
        Reads("HasCellType", [](G* g) { g->HasCellType(3, kRow, TCellTypes{TCellType::ctDataCheckBox}); },
              CheckBoxesBeside),
        Reads("HasCheckBox", [](G* g) { g->HasCheckBox(3, kRow); }, CheckBoxesBeside),
        Reads("HasCustomCellBorders", [](G* g) { g->HasCustomCellBorders(); }),
        Reads("HasDataCheckBox", [](G* g) { g->HasDataCheckBox(3, kRow); }, CheckBoxesBeside),
        Reads("HasDataImage", [](G* g) { g->HasDataImage(kCol, kRow); }),
        Reads("HasExpand", [](G* g) { g->HasExpand(3, kRow); }, [](G* g) { g->AddExpand(3, kRow, 40); }),
        Reads("HasNodes", [](G* g) { g->HasNodes(); }, NodeOverIt),
        Reads("HasPicture", [](G* g) { g->HasPicture(kCol, kRow); }),
        Reads("HasProgress", [](G* g) { g->HasProgress(kCol, kRow); }),
        Reads("HasRadioButton", [](G* g) { g->HasRadioButton(kCol, kRow); }),
        Reads("HasRating", [](G* g) { g->HasRating(kCol, kRow); }),
        Reads("HasScrollBar", [](G* g) { g->HasScrollBar(kCol, kRow); }),
        Reads("HideLastRow", [](G* g) { g->HideLastRow(); }),
        Reads("HoverButtonCell", [](G* g) { g->HoverButtonCell(); }),
        Reads("HoverFixedCell", [](G* g) { g->HoverFixedCell(); }),
        Reads("HoverLink", [](G* g) { g->HoverLink(); }),
        Reads("HoverLinkCell", [](G* g) { g->HoverLinkCell(); }),
        Reads("HoverRow", [](G* g) { g->HoverRow(); }),
        Reads("HoverRowCells", [](G* g) { g->HoverRowCells(); }),
        Reads("HoverRowColor", [](G* g) { g->HoverRowColor(); }),
        Reads("HoverRowColorTo", [](G* g) { g->HoverRowColorTo(); }),
        Reads("HoverRowIdx", [](G* g) { g->HoverRowIdx(); }),
        Reads("IncrSearchText", [](G* g) { g->IncrSearchText(); }),
        Reads("InitialCellProperties",
              [brush, font](G* g) {
                  // These outputs are listed in the reverse of the order GetVisualProperties uses,
                  // to match InitialCellProperties' own parameter order.
                  TCellGradientDirection gd{};
                  bool wrap = false;
                  TVAlignment va{};
                  TAlignment ha{};
                  TColor mirror{}, mirrorTo{}, to{};
                  // The call reads the edited cell and leaves its results in these locals and in
                  // the shared brush and font.
                  g->InitialCellProperties(kCol, kRow, gd, wrap, va, ha, mirror, mirrorTo, to, brush.get(), font.get());
              }),
        Reads("InplaceRichEdit", [](G* g) { g->InplaceRichEdit(); }),
        Reads("IsBalloon",
              [](G* g) {
                  // IsBalloon takes the same title, text and icon outputs as CellBalloonText, and
                  // is given fresh ones here.
                  String title, text;
                  int icon = 0;
                  // The call runs on the edited cell; its answer and outputs are dropped.
                  g->IsBalloon(kCol, kRow, title, text, icon);
              }),
        Reads("IsBaseCell", [](G* g) { g->IsBaseCell(3, kRow); }, MergedBeside),
        Reads("IsCell", [](G* g) { int c = 0, r = 0; g->IsCell(QStringLiteral("x"), c, r); }),
        Reads("IsCheckOrButtonCell", [](G* g) { g->IsCheckOrButtonCell(kCol, kRow); g->IsCheckOrButtonCell(3, kRow); },
              CheckBoxesBeside),
        Reads("IsChecked", [](G* g) { g->IsChecked(3, kRow); }, CheckBoxesBeside),
        Reads("IsComment", [](G* g) { String s; g->IsComment(3, kRow, s); }, CommentBeside),
        Reads("IsEditable", [](G* g) { g->IsEditable(kCol, kRow); }),
        Reads("IsFixed", [](G* g) { g->IsFixed(kCol, kRow); }),
        Reads("IsHeaderTextCut", [](G* g) { g->IsHeaderTextCut(kCol, 0); }),
        Reads("IsHiddenColumn", [](G* g) { g->IsHiddenColumn(3); }, ColumnThreeHidden),
        Reads("IsHiddenRow",
              [](G* g) {
                  // The single-argument overload asks about row 4, the row the RowFourHidden stage
                  // names.
                  g->IsHiddenRow(4);
                  // The pointer starts null, so the delete below is a no-op if the call leaves it
                  // unset.
                  TIntList* hidden = nullptr;
                  // This overload can fill in a TIntList pointer as well as answer the question.
                  g->IsHiddenRow(4, hidden);
                  // The list is deleted here, in the row itself, so repeating the row does not
                  // leave lists behind.
                  delete hidden;
              },
              RowFourHidden),
        Reads("IsHoverFixedCell", [](G* g) { g->IsHoverFixedCell(kCol, 0); }),
        Reads("IsIgnoredColumn", [](G* g) { g->IsIgnoredColumn(kCol); }),
        Reads("IsInCheckBox",
              [](G* g) {
                  // The rectangle is taken inside the call, with the editor already open, so it
                  // reflects the layout at that moment rather than before the edit began.
                  const TRect r = g->CellRect(3, kRow);
                  // The point is four pixels right of and below the cell's top-left corner. For
                  // example, if CellRect gives Left 100 and Top 40, the test point is (104, 44),
                  // which lies inside column 3's cell where the check box stage put its box.
                  g->IsInCheckBox(3, kRow, r.Left + 4, r.Top + 4);
              },
              CheckBoxesBeside),
        Reads("IsInNodeButton", [](G* g) { g->IsInNodeButton(1, 4); }, NodeOverIt),
        Reads("IsMergedCell", [](G* g) { g->IsMergedCell(3, kRow); }, MergedBeside),
        Reads("IsMergedNonBaseCell", [](G* g) { g->IsMergedNonBaseCell(3, kRow); }, MergedBeside),
        Reads("IsNoEditorCell", [](G* g) { g->IsNoEditorCell(kCol, kRow); }),
        Reads("IsNode", [](G* g) { g->IsNode(1); }, NodeOverIt),
        Reads("IsOnLastDataRow", [](G* g) { g->IsOnLastDataRow(); }),
        Reads("IsOnSizingEdge", [](G* g) { const TRect r = g->CellRect(kCol, 0); g->IsOnSizingEdge(r.Right, r.Top + 2); }),
        Reads("IsPrintPreview", [](G* g) { g->IsPrintPreview(); }),
        Reads("IsRadio", [](G* g) { g->IsRadio(3, kRow); }, TwoRadios),
        Reads("IsRadioButtonChecked", [](G* g) { g->IsRadioButtonChecked(kCol, kRow); }),
        Reads("IsRotated", [](G* g) { int angle = 0; g->IsRotated(kCol, kRow, angle); }),
        Reads("IsSelected", [](G* g) { g->IsSelected(kCol, kRow); }),
        Reads("IsSortIndicatorCell", [](G* g) { g->IsSortIndicatorCell(2, 0); }, Sorted),
        Reads("IsSummary", [](G* g) { g->IsSummary(kRow); }),
        Reads("IsTabStopCell", [](G* g) { g->IsTabStopCell(kCol, kRow); }),
        Reads("IsWideCell", [](G* g) { g->IsWideCell(kCol, kRow); }),
        Reads("IsXMergedCell", [](G* g) { g->IsXMergedCell(3, kRow); }, MergedBeside),
        Reads("IsYMergedCell", [](G* g) { g->IsYMergedCell(3, kRow); }, MergedBeside),
        Reads("Items",
              [](G* g) {
                  // The undo list's Items is reached through the object OneChangeToUndo installed.
                  g->UndoRedo()->Items();
                  // The column collection also has an Items, taking an index. Calling it here lets
                  // one Items row cover both, but only on a column grid.
                  if (auto* cg = dynamic_cast<TZvColumnGrid*>(g)) cg->Columns()->Items(kCol);
              },
              OneChangeToUndo),
        Reads("LastClipOperation", [](G* g) { g->LastClipOperation(); }),
        Reads("LastRowClearOfSearchFooter", [](G* g) { g->LastRowClearOfSearchFooter(); }),
        Reads("LastTabStopCol", [](G* g) { g->LastTabStopCol(kRow); }),
        Reads("LayoutService", [](G* g) { g->LayoutService(); }),
        Reads("Level", [](G* g) { g->UndoRedo()->Level(); }, OneChangeToUndo),
        Reads("LockUpdate", [](G* g) { g->LockUpdate(); }),
        Reads("LookDisplayName", [](G*) { TZvStringGrid::LookDisplayName(TGridLook::glSoft); }),
        Reads("LookName", [](G*) { TZvStringGrid::LookName(TGridLook::glSoft); }),
        Reads("MapFontHeight", [](G* g) { g->MapFontHeight(10); }),
        Reads("MapFontSize", [](G* g) { g->MapFontSize(-13); }),
        Reads("MaxColumnTextLength", [](G* g) { g->MaxColumnTextLength(kCol); }),
        Reads("MaxEditLength", [](G* g) { g->MaxEditLength(); }),
        Reads("MaxLevel", [](G* g) { g->UndoRedo()->MaxLevel(); }, OneChangeToUndo),
        Reads("MaxRowSpan", [](G* g) { g->MaxRowSpan(kRow); }, MergedBeside),
        Reads("MergeCount", [](G* g) { g->MergeCount(); }, MergedBeside),
        Reads("MinRowSpan", [](G* g) { g->MinRowSpan(kRow); }, MergedBeside),
        Reads("MixColors", [](G*) { TZvStringGrid::MixColors(clRed, clBlue, 50); }),
        Reads("Modified", [](G* g) { g->Modified(); }),
        Reads("ModifiedRowCount", [](G* g) { g->ModifiedRowCount(); }),
        Reads("MouseSelectMode", [](G* g) { g->MouseSelectMode(); }),
        Reads("MoveSnapshot", [](G* g) { g->MoveSnapshot(); }),
        ColumnReads("NoRecursiveUpdate", [](TZvColumnGrid* g) { g->Columns()->NoRecursiveUpdate(); }),
        Reads("NormalEdit", [](G* g) { g->NormalEdit(); }),
        Reads("NormalRowCount", [](G* g) { g->NormalRowCount(); }),
        Reads("NumCellControls", [](G* g) { g->NumCellControls(); }),
        Reads("NumHiddenColumns", [](G* g) { g->NumHiddenColumns(); }, ColumnThreeHidden),
        Reads("NumHiddenRows", [](G* g) { g->NumHiddenRows(); }, RowFourHidden),
        Reads("NumNodes", [](G* g) { g->NumNodes(); }, NodeOverIt),
        Reads("OfficeService", [](G* g) { g->OfficeService(); }),
        Reads("OriginalCellValue", [](G* g) { g->OriginalCellValue(); }),
        Reads("PaintID", [](G* g) { g->PaintID(); }),
        Reads("PanCursorId", [](G* g) { g->PanCursorId(); }),
        Reads("Panels", [](G* g) { g->Panels(); }),
        Reads("Panning", [](G* g) { g->Panning(); }),
        Reads("PasswordCellFlag", [](G* g) { g->PasswordCellFlag(kCol, kRow); }),
        Reads("PrevRect", [](G* g) { g->PrevRect(); }),
        Reads("PreviewPage", [](G* g) { g->PreviewPage(); }),
        Reads("PrintColEnd", [](G* g) { g->PrintColEnd(); }),
        Reads("PrintColOffset", [](G* g) { g->PrintColOffset(kCol); }),
        Reads("PrintColStart", [](G* g) { g->PrintColStart(); }),
        Reads("PrintColWidth", [](G* g) { g->PrintColWidth(kCol); }),
        Reads("PrintNrOfPages", [](G* g) { g->PrintNrOfPages(); }),
        Reads("PrintPageRect", [](G* g) { g->PrintPageRect(); }),
        Reads("PrintPageWidth", [](G* g) { g->PrintPageWidth(); }),
        Reads("PrintService", [](G* g) { g->PrintService(); }),
        Reads("QueryCellAlignment",
              [](G* g) {
                  // QueryCellAlignment fills the same two alignment outputs as CellAlignment, and
                  // they are dropped the same way.
                  TAlignment h{};
                  TVAlignment v{};
                  // The call asks about the edited cell itself.
                  g->QueryCellAlignment(kCol, kRow, h, v);
              }),
        Reads("QueryCellBorder",
              [pen](G* g) {
                  // borders starts value-initialised; the pen is the one shared pen, used only by
                  // this row.
                  TCellBorders borders{};
                  // Both the pen and borders are outputs the row never reads back.
                  g->QueryCellBorder(kCol, kRow, pen.get(), borders);
              }),
        Reads("QueryCellColor", [brush, font](G* g) { g->QueryCellColor(kCol, kRow, {}, brush.get(), font.get()); }),
        Reads("QueryCellEditable", [](G* g) { bool can = true; g->QueryCellEditable(kCol, kRow, can); }),
        Reads("QueryCheckFalse", [](G* g) { String s; g->QueryCheckFalse(3, kRow, s); }, CheckBoxesBeside),
        Reads("QueryCheckTrue", [](G* g) { String s; g->QueryCheckTrue(3, kRow, s); }, CheckBoxesBeside),
        Reads("QueryColumnFilter", [](G* g) { g->QueryColumnFilter(kCol); }),
        Reads("QueryDesignMode", [](G* g) { bool designing = false; g->QueryDesignMode(designing); }),
        Reads("QueryDisplayEditorType",
              [](G* g) {
                  // e starts value-initialised before the query fills it; the value it gets is
                  // never compared.
                  TEditorType e{};
                  // The call asks which editor type is displayed for the edited cell while that
                  // cell's editor is open.
                  g->QueryDisplayEditorType(kCol, kRow, e);
              }),
        Reads("QueryEditorType",
              [](G* g) {
                  // A separate e from the display query, so neither call sees what the other
                  // wrote.
                  TEditorType e{};
                  // The call asks the editor type for the same cell the editor is open on.
                  g->QueryEditorType(kCol, kRow, e);
              }),
        Reads("QueryFixedCell", [](G* g) { bool fixed = false; g->QueryFixedCell(kCol, kRow, fixed); }),
        Reads("QueryHasComboBox", [](G* g) { g->QueryHasComboBox(kCol, kRow); }),
        Reads("QueryHasSpinEdit", [](G* g) { g->QueryHasSpinEdit(kCol, kRow); }),
        Reads("RangeRect", [](G* g) { g->RangeRect(2, kRow); }, MergedBeside),
        Reads("ReadCurrentCellText", [](G* g) { g->ReadCurrentCellText(); }),
        Reads("RealCol", [](G* g) { g->RealCol(); }, ColumnThreeHidden),
        Reads("RealColIndex", [](G* g) { g->RealColIndex(kCol); }, ColumnThreeHidden),
        Reads("RealRow", [](G* g) { g->RealRow(); }, RowFourHidden),
        Reads("RealRowIndex", [](G* g) { g->RealRowIndex(kRow); }, RowFourHidden),
        Reads("RealToDisplayCol", [](G* g) { g->RealToDisplayCol(kCol); }, ColumnThreeHidden),
        Reads("RealToDisplayRow", [](G* g) { g->RealToDisplayRow(kRow); }, RowFourHidden),
        Reads("RejectionBalloon", [](G* g) { g->RejectionBalloon(); }),
        Reads("RichEdit", [](G* g) { g->RichEdit(); }),
        Reads("Row", [](G* g) { g->Row(); }),
        Reads("RowAvg", [](G* g) { g->RowAvg(kRow, 1, 3); }),
        Reads("RowIndent", [](G* g) { g->RowIndent(kRow); }, NodeOverIt),
        Reads("RowLineCount", [](G* g) { g->RowLineCount(kRow); }),
        Reads("RowMatchesFilter", [](G* g) { g->RowMatchesFilter(kRow); }, RowFourFiltered),
        Reads("RowMax", [](G* g) { g->RowMax(kRow, 1, 3); }),
        Reads("RowMin", [](G* g) { g->RowMin(kRow, 1, 3); }),
        Reads("RowSpanIdentical", [](G* g) { g->RowSpanIdentical(1, kRow); }, MergedBeside),
        Reads("RowSum", [](G* g) { g->RowSum(kRow, 1, 3); }),
        Reads("SaveColCount", [](G* g) { g->SaveColCount(); }),
        Reads("SaveEndCol", [](G* g) { g->SaveEndCol(); }),
        Reads("SaveEndRow", [](G* g) { g->SaveEndRow(); }),
        Reads("SaveRowCount", [](G* g) { g->SaveRowCount(); }),
        Reads("SaveStartCol", [](G* g) { g->SaveStartCol(); }),
        Reads("SaveStartRow", [](G* g) { g->SaveStartRow(); }),
        Reads("ScrollBars", [](G* g) { g->ScrollBars(); }),
        Reads("SearchCell", [](G* g) { g->SearchCell(); }),
        Reads("SearchService", [](G* g) { g->SearchService(); }),
        Reads("SelectedCell", [](G* g) { g->SelectedCell(0); }, SelectedRange),
        Reads("SelectedCellsCount", [](G* g) { g->SelectedCellsCount(); }, SelectedRange),
        Reads("SelectedColCount", [](G* g) { g->SelectedColCount(); }, SelectedRange),
        Reads("SelectedRow", [](G* g) { g->SelectedRow(0); }, SelectedRange),
        Reads("SelectedRowCount", [](G* g) { g->SelectedRowCount(); }, SelectedRange),
        Reads("SelectedText", [](G* g) { g->SelectedText(); }),
        Reads("Selection", [](G* g) { g->Selection(); }),
        Reads("SelectionStyle", [](G* g) { g->SelectionStyle(); }),
        Reads("SelectionToForm", [](G* g) { delete g->SelectionToForm(TGridRect{kCol, kRow, 3, kRow}); }),
        ColumnReads("SharedCheckGraphic", [](TZvColumnGrid* g) { g->SharedCheckGraphic(); }),
        Reads("ShowSel", [](G* g) { g->ShowSel(); }),
        Reads("SortRowXRef", [](G* g) { g->SortRowXRef(); }, Sorted),
        Reads("SortService", [](G* g) { g->SortService(); }),
        Reads("SortTime", [](G* g) { g->SortTime(); }),
        Reads("SortedRowIndex", [](G* g) { g->SortedRowIndex(kRow); }, Sorted),
        Reads("StoredDisplText", [](G* g) { g->StoredDisplText(kCol, kRow); }),
        Reads("TextFormatsService", [](G* g) { g->TextFormatsService(); }),
        Reads("TimerTicks", [](G* g) { g->TimerTicks(); }),
        Reads("TopRow", [](G* g) { g->TopRow(); }),
        Reads("TotalColCount", [](G* g) { g->TotalColCount(); }, ColumnThreeHidden),
        Reads("TotalRowCount", [](G* g) { g->TotalRowCount(); }, RowFourHidden),
        Reads("TotalXOffset", [](G* g) { g->TotalXOffset(); }),
        Reads("TotalYOffset", [](G* g) { g->TotalYOffset(); }),
        Reads("UnSortedRowIndex", [](G* g) { g->UnSortedRowIndex(kRow); }, Sorted),
        Reads("UndoRedo", [](G* g) { g->UndoRedo(); }, OneChangeToUndo),
        ColumnReads("Updating", [](TZvColumnGrid* g) { g->Columns()->Updating(); }),
        Reads("UseHTMLHints", [](G* g) { g->UseHTMLHints(); }),
        Reads("UsedCells", [](G* g) { g->UsedCells(); }),
        Reads("UsesFormattedClipboard", [](G* g) { g->UsesFormattedClipboard(); }),
        Reads("UsesVCLStyles", [](G* g) { g->UsesVCLStyles(); }),
        Reads("Version", [](G* g) { g->Version(); }),
        Reads("VersionNr", [](G* g) { g->VersionNr(); }),
        Reads("VersionString", [](G* g) { g->VersionString(); }),
        Reads("VisibleFixedRightCols", [](G* g) { g->VisibleFixedRightCols(); }),
        Reads("WordWrap", [](G* g) { g->WordWrap(); }),
    };
}

} // namespace openedit

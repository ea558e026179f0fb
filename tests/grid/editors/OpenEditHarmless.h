/*
 * Builds the tables of grid members that are run while a cell editor is open, one OpCase row per
 * member: a row name, the member's name (the column rows show the two can differ, as in
 * "BeginUpdate EndUpdate"), a runner that takes the grid and the fixture's file path, and for some
 * rows a staging step that readies the grid first. The helpers above the tables supply what the
 * runners need: graphics that outlive every row, a canvas thrown away after one call, a paint
 * routed through the grid's own render, an undo list, and a printer sent to a file. Rows that open
 * a state close it again in the same runner, so the grid leaves each row as it came. The column
 * rows cast the grid to TZvColumnGrid without a check and belong only to a column grid's fixture.
 */
#pragma once
// The members that claim to change no cell, row or column, run on a grid
// whose editor is open: each leaves the edit whole or ends it through its
// check as a commit would (OpenEdit::RunLeavesOrEnds). A member that wrote
// the edited cell, closed the editor or stored its value unchecked would be
// found here, where naming it harmless could not find it.

#include "tests/grid/editors/OpenEditHarness.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridEvents.h"
#include "grid/ZvGridUndo.h"
#include "grid/services/ZvGridClipboard.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/Pictures.h"
#include "platform/Printers.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QWidget>

namespace openedit {

// What the cell graphics point at without owning it: alive as long as the program.
inline TBitmap& SharedBitmap()
{
    // A function-local static is built on the first call and lives until the program ends, so a
    // cell graphic that keeps this pointer after its row finishes still points at a live bitmap in
    // every later row.
    static TBitmap bitmap;
    // Sizing only while the width is zero gives the first caller an 8 by 8 bitmap and leaves later
    // callers' bitmap as it is; if a row ever shrank it to width zero, the next call sizes it back
    // to 8 by 8.
    if (bitmap.Width() == 0) bitmap.SetSize(8, 8);
    return bitmap;
}
// The icon the AddIcon row hands the grid; like the bitmap it is a function-local static, so the
// pointer stays good after the row, and it gets no setup, so it stays empty.
inline TIcon& SharedIcon()
{
    static TIcon icon;
    return icon;
}
// The picture AddPicture is given by pointer: static, unsized and empty, and alive after the row
// ends.
inline TPicture& SharedPicture()
{
    static TPicture picture;
    return picture;
}
// The file picture AddFilePicture is given by pointer: static and never filled, so the grid holds
// an empty one that still exists when later rows run.
inline TFilePicture& SharedFilePicture()
{
    static TFilePicture picture;
    return picture;
}
// The option texts of the radio rows (AddRadio and DrawRadioGroup) and their paint.
inline TStringList& SharedOptions()
{
    static TStringList options;
    // Filled only while empty: the first call adds "a" and "b", later calls return the same two,
    // and a list that some row emptied is refilled on the next call instead of reaching the grid
    // with no options.
    if (options.Count() == 0) {
        options.Add(QStringLiteral("a"));
        options.Add(QStringLiteral("b"));
    }
    return options;
}

// A canvas to paint on, thrown away after the call.
inline void OnCanvas(const std::function<void(TCanvas*)>& Paint)
{
    // A local bitmap: it and its canvas are destroyed when OnCanvas returns, so whatever the
    // member painted is never looked at and the canvas is valid only during the call.
    TBitmap bitmap;
    // 300 by 200 holds the 64 by 20 cell rectangle and the 300 by 200 page rectangles the print
    // and paint rows pass in.
    bitmap.SetSize(300, 200);
    // The callback gets the bitmap's own canvas; it must not keep the pointer past its return,
    // since the bitmap goes away right after.
    Paint(bitmap.Canvas());
}

// Members that draw within the grid's own paint, reached the way a paint reaches them.
inline void PaintedIntoImage(TZvStringGrid* g)
{
    // The image matches the grid's current size, so the whole grid is painted; the draw members
    // named by the rows that use this run inside that paint rather than being called directly, and
    // the image is dropped afterwards.
    QImage image(g->Width(), g->Height(), QImage::Format_ARGB32);
    // render paints the grid's widget into the image through its normal paint path, so every
    // drawing step a real repaint takes runs once, with the editor open.
    g->Handle()->render(&image);
}

// The grid's undo list, for the members of the list itself.
inline void WithUndo(TZvStringGrid* g)
{
    // A new undo list made for this grid; used as the staging step of the rows that reach
    // g->UndoRedo(), which need a list installed before they run.
    auto* undo = new TZvGridUndoRedo(g);
    // Ties the list to the grid it records, before the grid is told to use it.
    undo->SetGrid(g);
    // Installs the list on the grid, so the rows' g->UndoRedo() returns this list.
    g->SetUndoRedo(undo);
}

// The printer writes a file beside the fixture's: no job reaches a device.
inline void PrintToFile(const String& File, const std::function<void()>& Print)
{
    // Beside puts printed.pdf next to the fixture's file, so each print row writes a file in the
    // test's own place rather than sending a job to a device.
    Printer()->SetOutputFileName(Beside(File, "printed.pdf"));
    // Runs the row's print call while the output file name is set; every print row that uses this
    // helper goes through here.
    Print();
    // Clears the output name again so later printing in the program is not sent to this test's
    // file.
    Printer()->SetOutputFileName(String());
}

// A notifier type of the test's own, built with the base's constructors, so the RegisterNotifier
// row can put one on the stack.
struct TNoticing : TGridChangeNotifier {
    using TGridChangeNotifier::TGridChangeNotifier;
};
// What a component tells of another going away.
struct TRemoving : TComponent {
    using TComponent::TOperation;
};
// A selection listener whose GridSelect does nothing: registering it adds a listener and no
// behaviour of its own, so only the registration itself is tested.
struct TSelecting : ITZvStringGridSelect {
    void GridSelect(int, int) override {}
};

// The string grid's rows, in groups by what the members touch; kCol and kRow aim at the cell the
// fixture edits, and literal 3 and 4 or row 4 aim at other cells, rows or columns of the same
// grid. Staging steps such as TwoRadios, MergedOverIt or NodeOverIt prepare the grid before the
// editor's row runs.
inline std::vector<OpCase> HarmlessOperations()
{
    using G = TZvStringGrid;
    using H = TCellHAlign;
    using V = TCellVAlign;
    // A member run on the grid alone, its name the row's name.
    const auto on = [](const char* Name, std::function<void(G*)> Run, std::function<void(G*)> Stage = nullptr) {
        // The runner drops the file path and calls Run; Run is copied into the runner so the row
        // owns it, and the stage is moved into the row, with nullptr (the default) meaning the row
        // has no staging step.
        return OpCase{Name, Name, [Run](G* g, const String&) { Run(g); }, std::move(Stage)};
    };
    // A member that needs a file beside the fixture's.
    const auto withFile = [](const char* Name, std::function<void(G*, const String&)> Run) {
        // The runner is used as given, with its file path, and no stage: these rows derive the
        // names of their own files next to the fixture's with Beside.
        return OpCase{Name, Name, std::move(Run)};
    };
    // The text the store, validate and write rows hand to the grid; each of those lambdas captures
    // it by copy.
    const String z = QStringLiteral("z");
    // A 64 by 20 cell rectangle at the canvas's corner, captured by the paint rows that draw one
    // cell onto the OnCanvas bitmap.
    const TRect cellRect{0, 0, 64, 20};
    // The range from corner (0, 0) to (3, 4), captured by the print and clipboard rows so they
    // cover a part of the grid that includes more than the edited cell.
    const TGridRect all{0, 0, 3, 4};
    // Every row here runs on a grid whose editor is already open; its runner is the whole of what
    // the row does to the grid, after any staging step.
    return {
        // The cursor: a move from code is the user's move, refused with the edit going on.
        on("AdjustSelectAllRect", [](G* g) { TGridRect r{1, 1, 3, 4}; g->AdjustSelectAllRect(r); }),
        on("AdvanceToNextCell", [](G* g) { g->AdvanceToNextCell(kCol, kRow, false, false, true, false, false); }),
        on("EditCell", [](G* g) { g->EditCell(3, 4); }),
        on("FocusCell", [](G* g) { g->FocusCell(3, 4); }),
        on("GotoCell", [](G* g) { g->GotoCell(3, 4); }),
        on("MoveToBaseCell", [](G* g) { g->MoveToBaseCell(); }, MergedOverIt),
        on("MoveToCell", [](G* g) { g->MoveToCell(3, 4); }),
        on("MoveToFirstRow", [](G* g) { g->MoveToFirstRow(); }),
        on("OpenCellLink", [](G* g) { g->OpenCellLink(QStringLiteral("http://127.0.0.1:9/")); }),
        on("RadioGroupClick", [](G* g) { g->RadioGroupClick(3, kRow, 2, 2); }, TwoRadios),
        on("Search", [](G* g) { g->Search(QStringLiteral("x4")); }),
        on("SearchBackwardClick", [](G* g) { g->SearchBackwardClick(nullptr); }),
        on("SearchEditChanged", [](G* g) { g->SearchEditChanged(nullptr); }),
        on("SearchForwardClick", [](G* g) { g->SearchForwardClick(nullptr); }),
        on("Select", [](G* g) { g->Select(); }),
        on("SetCol", [](G* g) { g->SetCol(3); }),
        on("SetRow", [](G* g) { g->SetRow(4); }),
        on("SetRowEx", [](G* g) { g->SetRowEx(4); }),
        on("SimulateCellClick", [](G* g) { g->SimulateCellClick(3, 4); }),
        on("TabToNextCell", [](G* g) { g->TabToNextCell(false); }),
        // Dragging.
        on("CopyDropTargetFlags", [](G* g) { g->CopyDropTargetFlags(); }),
        on("OleColumnDragStart", [](G* g) { g->OleColumnDragStart(kCol, 0, nullptr); }),
        on("OleDragOnMove", [](G* g) { g->OleDragOnMove({}, 5, 5); }),
        on("OleDragStart", [](G* g) { g->OleDragStart(kCol, kRow); }),
        on("ShowHeaderDragPicture", [](G* g) { g->ShowHeaderDragPicture(kCol, {10, 10}); }),
        // The editor's own doors.
        on("ActivateCellControl", [](G* g) { g->ActivateCellControl(3, kRow, QStringLiteral("e")); },
           [](G* g) { g->SetCells(3, kRow, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e\" VALUE=\"u\">")); }),
        on("CellControlComboSelect", [](G* g) { g->CellControlComboSelect(nullptr); }),
        on("CellControlExit", [](G* g) { g->CellControlExit(nullptr); }),
        on("CellControlsUpdate", [](G* g) { g->CellControlsUpdate(true); }),
        on("CommitOpenEdit", [](G* g) { g->CommitOpenEdit(); }),
        on("DoneInplaceEdit", [](G* g) { g->DoneInplaceEdit(VK_RETURN, {}); }),
        on("EditControlWindowProc", [](G* g) { TMessage m{WM_NULL}; g->EditControlWindowProc(m); }),
        on("EditFixedCell", [](G* g) { g->EditFixedCell(kCol, 0); },
           [](G* g) { g->MouseActions()->SetFixedRowsEditor(TGridFixedCellEditor::fceEdit); }),
        on("FixedEditChanged", [](G* g) { g->FixedEditChanged(nullptr); }),
        on("HideCellEdit", [](G* g) { g->HideCellEdit(); }),
        on("MemoDropDownToCell", [](G* g) { g->MemoDropDownToCell(nullptr); }),
        on("PasteBegin", [](G* g) {
            // Begin is closed by End in the same row, so no paste stays open into the next row;
            // the following PasteEnd row calls End alone to check an end with no begin before it.
            g->PasteBegin();
            g->PasteEnd();
        }),
        {"PasteEnd", "PasteEnd", [](G* g, const String&) { g->PasteEnd(); }},
        on("PostEditDone", [](G* g) { g->PostEditDone(kCol, kRow); }),
        on("RememberOldCell", [](G* g) { g->RememberOldCell(kCol, kRow); }),
        on("RestoreCellFromCache", [](G* g) { g->RestoreCellFromCache(); }),
        on("SearchExitClick", [](G* g) { g->SearchExitClick(nullptr); }),
        on("SetCurrentCell", [z](G* g) { g->SetCurrentCell(z); }),
        on("ShowCellControl", [](G* g) { g->ShowCellControl(3, kRow, {0, 0, 40, 20}); }),
        on("ShowCellEdit", [](G* g) { g->ShowCellEdit(); }),
        on("ShowFilterDropDown", [](G* g) { g->ShowFilterDropDown(kCol); }),
        on("ShowInplaceEdit", [](G* g) { g->ShowInplaceEdit(); }),
        on("StoreAndCheckEdit", [](G* g) { g->StoreAndCheckEdit(); }),
        on("StoreAndHideEditor", [](G* g) { g->StoreAndHideEditor(kCol, kRow); }),
        on("StoreEditorText", [z](G* g) { g->StoreEditorText(kCol, kRow, z); }),
        on("ValidateCell", [z](G* g) { g->ValidateCell(z); }),
        on("ValidateCellWide", [z](G* g) { g->ValidateCellWide(z); }),
        on("WriteCurrentCellText", [z](G* g) { g->WriteCurrentCellText(z); }),
        // Footers.
        on("CalcFooter", [](G* g) { g->CalcFooter(kCol); }),
        on("CalculateFooterValues", [](G* g) { g->CalculateFooterValues(kCol); }),
        on("RecalcAllFooters", [](G* g) { g->RecalcAllFooters(); }),
        on("RecalcColumnFooter", [](G* g) { g->RecalcColumnFooter(kCol); }),
        // The cell graphics, added to and taken from its own cell.
        on("AddDataImage", [](G* g) { g->AddDataImage(kCol, kRow, 1, H::haCenter, V::vaCenter); }),
        on("RemoveDataImage", [](G* g) { g->RemoveDataImage(kCol, kRow); }),
        on("SetRadioIdx", [](G* g) { g->SetRadioIdx(3, kRow, 1); }, TwoRadios),
        on("AddBalloon", [](G* g) { g->AddBalloon(kCol, kRow, QStringLiteral("t"), QStringLiteral("b"), 1); }),
        on("AddBitButton",
           [](G* g) { g->AddBitButton(kCol, kRow, 20, 16, QStringLiteral("b"), &SharedBitmap(), H::haRight, V::vaCenter); }),
        on("AddBitmap", [](G* g) { g->AddBitmap(kCol, kRow, &SharedBitmap(), true, H::haRight, V::vaCenter); }),
        on("AddButton", [](G* g) { g->AddButton(kCol, kRow, 20, 16, QStringLiteral("b"), H::haRight, V::vaCenter); }),
        on("AddColorComment", [](G* g) { g->AddColorComment(kCol, kRow, QStringLiteral("c"), clRed); }),
        on("AddComment", [](G* g) { g->AddComment(kCol, kRow, QStringLiteral("c")); }),
        on("AddExpand", [](G* g) { g->AddExpand(kCol, kRow, 40); }),
        on("AddFilePicture",
           [](G* g) {
               // The shared file picture is passed by pointer; being static, it still exists once
               // the grid keeps it as the cell's graphic after the row.
               g->AddFilePicture(kCol, kRow, &SharedFilePicture(), true, TStretchMode::noStretch, 0, H::haRight,
                                 V::vaCenter);
           }),
        on("AddIcon", [](G* g) { g->AddIcon(kCol, kRow, &SharedIcon(), H::haRight, V::vaCenter); }),
        on("AddImageIdx", [](G* g) { g->AddImageIdx(kCol, kRow, 1, H::haRight, V::vaCenter); }),
        on("AddInterfacedCell", [](G* g) { g->AddInterfacedCell(3, kRow, nullptr); }),
        on("AddMarker", [](G* g) { g->AddMarker(kCol, kRow, 0, 1); }),
        on("AddMultiImage", [](G* g) { g->AddMultiImage(kCol, kRow, 0, H::haRight, V::vaCenter); }),
        on("AddNode", [](G* g) { g->AddNode(1, 3); }),
        on("AddPicture",
           [](G* g) {
               // As with the file picture, the static shared picture outlives the row that gives
               // its pointer to the cell.
               g->AddPicture(kCol, kRow, &SharedPicture(), true, TStretchMode::noStretch, 0, H::haRight, V::vaCenter);
           }),
        on("AddProgress", [](G* g) { g->AddProgress(3, kRow, clRed, clWhite); }),
        on("AddProgressEx", [](G* g) { g->AddProgressEx(3, kRow, clRed, clBlack, clWhite, clBlack); }),
        on("AddProgressFormatted",
           [](G* g) { g->AddProgressFormatted(3, kRow, clRed, clBlack, clWhite, clBlack, QStringLiteral("%.0f"), 0, 10); }),
        on("AddProgressPie", [](G* g) { g->AddProgressPie(kCol, kRow, clRed, 30); }),
        on("AddRadio", [](G* g) { g->AddRadio(3, kRow, 0, 0, &SharedOptions()); }),
        on("AddRadioButton", [](G* g) { g->AddRadioButton(3, kRow, true); }),
        on("AddRadioButtonColumn", [](G* g) { g->AddRadioButtonColumn(3); }),
        on("AddRangeIndicator", [](G* g) { g->AddRangeIndicator(3, kRow, 10, clRed, clGreen, true); }),
        on("AddRating", [](G* g) { g->AddRating(3, kRow, 5, clYellow, clGray); }),
        on("AddScrollBar", [](G* g) { g->AddScrollBar(3, kRow, true); }),
        on("AddShape", [](G* g) { g->AddShape(kCol, kRow, TCellShape::csCircle, clRed, clBlack, H::haRight, V::vaCenter); }),
        on("AddZvProgress", [](G* g) { g->AddZvProgress(3, kRow, 0, 10); }),
        on("AttachNewCellGraphic", [](G* g) { g->AttachNewCellGraphic(kCol, kRow); }),
        on("ClearAllCellProperties", [](G* g) { g->ClearAllCellProperties(); }),
        on("ClearCellObject", [](G* g) { g->ClearCellObject(kCol, kRow); }),
        on("ClearCellPropertiesRange", [](G* g) { g->ClearCellPropertiesRange(kCol, kRow, kCol, kRow); }),
        on("ClearColumnObjects", [](G* g) { g->ClearColumnObjects(kCol); }),
        on("ClearRowObjects", [](G* g) { g->ClearRowObjects(kRow); }),
        on("CreateBitButton", [](G* g) { g->CreateBitButton(kCol, kRow, 20, 16, QStringLiteral("b"), H::haRight, V::vaCenter); }),
        on("CreateBitmap", [](G* g) { g->CreateBitmap(kCol, kRow, true, H::haRight, V::vaCenter); }),
        on("CreateFilePicture",
           [](G* g) { g->CreateFilePicture(kCol, kRow, true, TStretchMode::noStretch, 0, H::haRight, V::vaCenter); }),
        on("CreateIcon", [](G* g) { g->CreateIcon(kCol, kRow, H::haRight, V::vaCenter); }),
        on("CreatePicture",
           [](G* g) { g->CreatePicture(kCol, kRow, true, TStretchMode::noStretch, 0, H::haRight, V::vaCenter); }),
        on("CreateRadio", [](G* g) { g->CreateRadio(3, kRow, 0, 0)->Add(QStringLiteral("a")); }),
        on("FreeCellObject", [](G* g) { g->FreeCellObject(kCol, kRow); }),
        on("MarkSummaryRow", [](G* g) { g->MarkSummaryRow(4); }),
        on("PushButton", [](G* g) { g->PushButton(3, kRow, true); },
           [](G* g) { g->AddButton(3, kRow, 20, 16, QStringLiteral("b"), H::haRight, V::vaCenter); }),
        on("RemoveAllButtons", [](G* g) { g->RemoveAllButtons(); }),
        on("RemoveAllComments", [](G* g) { g->RemoveAllComments(); }),
        on("RemoveAllMarkers", [](G* g) { g->RemoveAllMarkers(); }),
        on("RemoveBalloon", [](G* g) { g->RemoveBalloon(kCol, kRow); }),
        on("RemoveBitButton", [](G* g) { g->RemoveBitButton(kCol, kRow); }),
        on("RemoveBitmap", [](G* g) { g->RemoveBitmap(kCol, kRow); }),
        on("RemoveButton", [](G* g) { g->RemoveButton(kCol, kRow); }),
        on("RemoveCellGraphic", [](G* g) { g->RemoveCellGraphic(kCol, kRow); }),
        on("RemoveCellGraphicOfType", [](G* g) { g->RemoveCellGraphicOfType(kCol, kRow, TCellType::ctDataImage); }),
        on("RemoveCheckBox", [](G* g) { g->RemoveCheckBox(kCol, kRow); }),
        on("RemoveCheckBoxColumn", [](G* g) { g->RemoveCheckBoxColumn(3); }, DataCheckBoxes),
        on("RemoveComment", [](G* g) { g->RemoveComment(kCol, kRow); }),
        on("RemoveExpand", [](G* g) { g->RemoveExpand(kCol, kRow); }),
        on("RemoveFilePicture", [](G* g) { g->RemoveFilePicture(kCol, kRow); }),
        on("RemoveIcon", [](G* g) { g->RemoveIcon(kCol, kRow); }),
        on("RemoveImageIdx", [](G* g) { g->RemoveImageIdx(kCol, kRow); }),
        on("RemoveInterfacedCell", [](G* g) { g->RemoveInterfacedCell(kCol, kRow); }),
        on("RemoveMarker", [](G* g) { g->RemoveMarker(kCol, kRow); }),
        on("RemoveMultiImage", [](G* g) { g->RemoveMultiImage(kCol, kRow); }),
        on("RemovePicture", [](G* g) { g->RemovePicture(kCol, kRow); }),
        on("RemoveProgress", [](G* g) { g->RemoveProgress(kCol, kRow); }),
        on("RemoveProgressPie", [](G* g) { g->RemoveProgressPie(kCol, kRow); }),
        on("RemoveRadio", [](G* g) { g->RemoveRadio(3, kRow); }, TwoRadios),
        on("RemoveRadioButton", [](G* g) { g->RemoveRadioButton(kCol, kRow); }),
        on("RemoveRadioButtonColumn", [](G* g) { g->RemoveRadioButtonColumn(kCol); }),
        on("RemoveRangeIndicator", [](G* g) { g->RemoveRangeIndicator(kCol, kRow); }),
        on("RemoveRating", [](G* g) { g->RemoveRating(kCol, kRow); }),
        on("RemoveRotated", [](G* g) { g->RemoveRotated(kCol, kRow); }),
        on("RemoveScrollBar", [](G* g) { g->RemoveScrollBar(kCol, kRow); }),
        on("RemoveShape", [](G* g) { g->RemoveShape(kCol, kRow); }),
        on("RemoveZvProgress", [](G* g) { g->RemoveZvProgress(kCol, kRow); }),
        on("SelectCellRadioButton", [](G* g) { g->SelectCellRadioButton(3, kRow, false); },
           [](G* g) { g->AddRadioButtonColumn(3); }),
        on("SetButtonText", [](G* g) { g->SetButtonText(3, kRow, QStringLiteral("c")); },
           [](G* g) { g->AddButton(3, kRow, 20, 16, QStringLiteral("b"), H::haRight, V::vaCenter); }),
        on("SetCellProperties", [](G* g) { g->SetCellProperties(3, kRow, nullptr); }),
        on("SetComment", [](G* g) { g->SetComment(kCol, kRow, QStringLiteral("c")); }),
        on("SetGraphicObjectEx", [](G* g) { g->SetGraphicObjectEx(3, kRow, nullptr); }),
        on("SetGridObject", [](G* g) { g->SetGridObject(3, kRow, nullptr); }),
        on("SetImageIdx", [](G* g) { g->SetImageIdx(kCol, kRow, 2); }),
        on("SetObjectEx", [](G* g) { g->SetObjectEx(kCol, kRow, nullptr); }),
        on("SetObjectsEx", [](G* g) { g->SetObjectsEx(3, kRow, nullptr); }),
        on("SetProgressPie", [](G* g) { g->SetProgressPie(kCol, kRow, 60); },
           [](G* g) { g->AddProgressPie(kCol, kRow, clRed, 30); }),
        on("SetRadioButtonColumnIndex", [](G* g) { g->SetRadioButtonColumnIndex(3, 4); },
           [](G* g) { g->AddRadioButtonColumn(3); }),
        on("SetRadioButtonState", [](G* g) { g->SetRadioButtonState(3, kRow, true); },
           [](G* g) { g->AddRadioButtonColumn(3); }),
        on("SetRotated", [](G* g) { g->SetRotated(kCol, kRow, 45); }),
        on("SetScrollPosition", [](G* g) { g->SetScrollPosition(3, kRow, 5); }, [](G* g) { g->AddScrollBar(3, kRow, false); }),
        on("SetScrollProp", [](G* g) { g->SetScrollProp(3, kRow, 2, 20); }, [](G* g) { g->AddScrollBar(3, kRow, false); }),
        on("ToggleExpand", [](G* g) { g->ToggleExpand(3, kRow); }, [](G* g) { g->AddExpand(3, kRow, 40); }),
        // Hints and balloons.
        on("BalloonDone", [](G* g) { g->BalloonDone(); }),
        on("BalloonInit", [](G* g) { g->BalloonInit(); }),
        on("FillCellHint",
           [](G* g) {
               // Out texts of the hint: the member fills hint, and the result is not checked here.
               String hint;
               THintInfo info;
               // The edited cell's rectangle, so the hint point below lands inside that cell.
               const TRect cell = g->CellRect(kCol, kRow);
               // Two pixels in from the cell's top left corner, so the point sits in the cell and
               // not on its border.
               info.CursorPos = {cell.Left + 2, cell.Top + 2};
               // Asks for the hint of the point in info, which is the edited cell.
               g->FillCellHint(hint, info);
           }),
        // The hooks the platform calls.
        on("CellClickHook", [](G* g) { g->CellClickHook(3, 4); }),
        on("DialogCharMessageHook",
           [](G* g) {
               // A character message carrying the letter w, built here only to be wrapped as a
               // dialog-character message below.
               TMessage m{WM_CHAR, WPARAM('w')};
               // The dialog-character form of the message, which is the type the hook takes.
               TCMDialogChar key(m);
               // The hook sees w as a character a dialog offers the grid while its editor is open.
               g->DialogCharMessageHook(key);
           }),
        on("ExitHook", [](G* g) { g->ExitHook(); }),
        on("F2KeyHook", [](G* g) { g->F2KeyHook(); }),
        on("InplaceEditChangeHook", [](G* g) { g->InplaceEditChangeHook(QStringLiteral("w"), 1); }),
        on("InplaceEditKeyHook", [](G* g) { WORD key = VK_SHIFT; g->InplaceEditKeyHook(key, {}); }),
        on("InplaceEditMessageHook", [](G* g) { TMessage m{WM_NULL}; g->InplaceEditMessageHook(m); }),
        on("KillFocusMessageHook",
           [](G* g) {
               // A kill-focus message with only its id given, in the form the focus hook is
               // handed.
               TMessage m{WM_KILLFOCUS};
               // Wrapped as the kill-focus view the hook takes.
               TWMKillFocus focus(m);
               // The hook runs as if focus had left the grid while the edit is open.
               g->KillFocusMessageHook(focus);
           }),
        on("LastRowWrittenHook", [](G* g) { g->LastRowWrittenHook(); }),
        on("MouseWheelHook", [](G* g) { bool handled = false; g->MouseWheelHook(1, handled); }),
        on("SelectRangeHook", [](G* g) { TGridRect r{3, 4, 3, 4}; g->SelectRangeHook(r); }),
        on("SetFocusMessageHook",
           [](G* g) {
               // A set-focus message with only its id given.
               TMessage m{WM_SETFOCUS};
               // Wrapped as the set-focus view the hook takes.
               TWMSetFocus focus(m);
               // The hook runs as if focus came back to the grid while its editor is open.
               g->SetFocusMessageHook(focus);
           }),
        // Layouts read back.
        on("LoadColSizes", [](G* g) { g->LoadColSizes(); }),
        withFile("LoadPrintSettings",
                 [](G* g, const String& File) { g->LoadPrintSettings(Beside(File, "print.ini"), QStringLiteral("p")); }),
        withFile("LoadVisualProps", [](G* g, const String& File) { g->LoadVisualProps(Beside(File, "visual.ini")); }),
        // The combo list of the grid.
        on("AddComboString", [](G* g) { g->AddComboString(QStringLiteral("THREE")); }),
        on("AddComboStringObject", [](G* g) { g->AddComboStringObject(QStringLiteral("THREE"), nullptr); }),
        on("ClearComboString", [](G* g) { g->ClearComboString(); }),
        on("RemoveComboString", [](G* g) { g->RemoveComboString(QStringLiteral("ONE")); }),
        on("SetComboSelection", [](G* g) { g->SetComboSelection(1); }),
        on("SetComboSelectionString", [](G* g) { g->SetComboSelectionString(QStringLiteral("TWO")); }),
        // Listeners.
        on("RegisterNotifier",
           [](G* g) {
               // The notifier lives on this lambda's stack only, with no owner.
               TNoticing n(nullptr);
               // Registering adds the stack object to the grid's notifiers.
               g->RegisterNotifier(&n);
               // It is unregistered before it goes out of scope, so the grid keeps no pointer to
               // an object that is gone when the row ends; the next row unregisters a null one
               // alone.
               g->UnRegisterNotifier(&n);
           }),
        on("UnRegisterNotifier", [](G* g) { g->UnRegisterNotifier(nullptr); }),
        on("RegisterSelListener",
           [](G* g) {
               // Shared ownership: the grid's register call takes the shared pointer the way the
               // listener is offered.
               auto listener = std::make_shared<TSelecting>();
               // Adds the do-nothing listener to the grid.
               g->RegisterSelListener(listener);
               // Taken off with the same pointer it was added with, so the grid is left with no
               // listener from this row.
               g->UnRegisterSelListener(listener);
           }),
        on("UnRegisterSelListener", [](G* g) { g->UnRegisterSelListener(nullptr); }),
        // The look, on its own cell where it has one.
        on("ApplyOfficeTheme", [](G* g) { g->ApplyOfficeTheme(); }),
        on("ApplyStyleServiceColors", [](G* g) { g->ApplyStyleServiceColors(); }),
        on("ColorRect", [](G* g) { g->ColorRect(kCol, kRow, 3, kRow, clAqua); }),
        on("SetActiveRowColor", [](G* g) { g->SetActiveRowColor(clAqua); }),
        on("SetActiveRowColorTo", [](G* g) { g->SetActiveRowColorTo(clAqua); }),
        on("SetActiveRowMirrorColor", [](G* g) { g->SetActiveRowMirrorColor(clAqua); }),
        on("SetActiveRowMirrorColorTo", [](G* g) { g->SetActiveRowMirrorColorTo(clAqua); }),
        on("SetActiveRowShow", [](G* g) { g->SetActiveRowShow(true); }),
        on("SetAlignments", [](G* g) { g->SetAlignments(kCol, kRow, TAlignment::taRightJustify); }),
        on("SetArrowColor", [](G* g) { g->SetArrowColor(clRed); }),
        on("SetColorTones", [](G* g) { g->SetColorTones(TColorTones{}); }),
        on("SetColorsTo", [](G* g) { g->SetColorsTo(kCol, kRow, clAqua); }),
        on("SetComponentStyle", [](G* g) { g->SetComponentStyle(TZvStyle::tsOffice2007Silver); }),
        on("SetDefaultAlignment", [](G* g) { g->SetDefaultAlignment(TAlignment::taCenter); }),
        on("SetDefaultDrawing", [](G* g) { g->SetDefaultDrawing(false); }),
        on("SetFontColors", [](G* g) { g->SetFontColors(kCol, kRow, clRed); }),
        on("SetFontNames", [](G* g) { g->SetFontNames(kCol, kRow, QStringLiteral("Courier")); }),
        on("SetFontSizes", [](G* g) { g->SetFontSizes(kCol, kRow, 14); }),
        on("SetFontStyles", [](G* g) { g->SetFontStyles(kCol, kRow, TFontStyles{TFontStyle::fsBold}); }),
        on("SetFonts", [](G* g) { TFont font; g->SetFonts(kCol, kRow, &font); }),
        on("SetGradientDir", [](G* g) { g->SetGradientDir(kCol, kRow, TCellGradientDirection::GradientHorizontal); }),
        on("SetGridFixedLineColor", [](G* g) { g->SetGridFixedLineColor(clRed); }),
        on("SetGridLineColor", [](G* g) { g->SetGridLineColor(clRed); }),
        on("SetGridLineWidth", [](G* g) { g->SetGridLineWidth(2); }),
        on("SetHoverRow", [](G* g) { g->SetHoverRow(true); }),
        on("SetHoverRowCells", [](G* g) { g->SetHoverRowCells({}); }),
        on("SetHoverRowColor", [](G* g) { g->SetHoverRowColor(clAqua); }),
        on("SetHoverRowColorTo", [](G* g) { g->SetHoverRowColorTo(clAqua); }),
        on("SetHoverRowIdx", [](G* g) { g->SetHoverRowIdx(kRow); }),
        on("SetLookGradient", [](G* g) { g->SetLookGradient(clRed, clBlue, clRed, clBlue); }),
        on("SetRowColor", [](G* g) { g->SetRowColor(kRow, clAqua); }),
        on("SetRowColorTo", [](G* g) { g->SetRowColorTo(kRow, clAqua); }),
        on("SetRowFontColor", [](G* g) { g->SetRowFontColor(kRow, clRed); }),
        on("SetSelectionStyle", [](G* g) { g->SetSelectionStyle(TGridSelectionStyle::ssOffice2007); }),
        on("SetShapeColor", [](G* g) { g->SetShapeColor(kCol, kRow, clBlue); },
           [](G* g) { g->AddShape(kCol, kRow, TCellShape::csCircle, clRed, clBlack, H::haRight, V::vaCenter); }),
        on("SetStyle", [](G* g) { g->SetStyle(TZvGridStyle::gsOffice2007Silver); }),
        on("SetTheme", [](G* g) { g->SetTheme(TXPColorScheme::xpGreen); }),
        on("SetWordWrap", [](G* g) { g->SetWordWrap(true); }),
        on("SetWordWraps", [](G* g) { g->SetWordWraps(kCol, kRow, true); }),
        // Painting, on a canvas of its own or on the grid.
        on("ApplyFlatScrollColor", [](G* g) { g->ApplyFlatScrollColor(); }),
        on("ApplyFlatScrollStyle", [](G* g) { g->ApplyFlatScrollStyle(); }),
        on("ApplyFlatScrollWidth", [](G* g) { g->ApplyFlatScrollWidth(); }),
        on("CreateScrollControls", [](G* g) { g->CreateScrollControls(); }),
        on("DesignPanelClick", [](G* g) { g->DesignPanelClick(5, 5); }),
        on("DesignPanelHitTest", [](G* g) { g->DesignPanelHitTest(5, 5); }),
        on("DoneFlatScrollBars", [](G* g) { g->DoneFlatScrollBars(); }),
        on("DrawCheckBox", PaintedIntoImage),
        on("DrawColumnSizingLine", PaintedIntoImage),
        on("DrawMarkupText",
           [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->DrawMarkupText(*c, QStringLiteral("<b>m</b>"), cellRect, false, false); }); }),
        on("DrawRadioGroup",
           [cellRect](G* g) {
               // Paints onto the throwaway canvas, not into the grid.
               OnCanvas([&](TCanvas* c) {
                   // Draws a radio group in the cell rectangle with the two shared options; the
                   // options list is static, so its pointer stays good whatever the member does
                   // with it.
                   g->DrawRadioGroup(c, cellRect, false, 1.0, TGridControlStyle::csFlat, kRow, 3, false,
                                     &SharedOptions(), false, true, 0, 0);
               });
           }),
        on("DrawRichTextCell", [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->DrawRichTextCell(kCol, kRow, cellRect, c); }); }),
        on("DrawRowSizingLine", PaintedIntoImage),
        on("DrawSortGlyph", [](G* g) { OnCanvas([&](TCanvas* c) { g->DrawSortGlyph(c, kCol, 5, 5); }); }),
        on("FlatSetScrollProp", [](G* g) { g->FlatSetScrollProp(0, 1, true); }),
        on("FlatShowScrollBar", [](G* g) { g->FlatShowScrollBar(0, true); }),
        on("FocusFrameImage", [](G*) { G::FocusFrameImage({0, 0, 64, 20}); }),
        on("HideFocusFrame", [](G* g) { g->HideFocusFrame(); }),
        on("InitFlatScrollBars", [](G* g) { g->InitFlatScrollBars(); }),
        on("Invalidate", [](G* g) { g->Invalidate(); }),
        on("InvalidateCellRange", [](G* g) { g->InvalidateCellRange({kCol, kRow, kCol, kRow}); }),
        on("InvalidateGrid", [](G* g) { g->InvalidateGrid(nullptr); }),
        on("MoveFocusFrame", [](G* g) { g->MoveFocusFrame(); }),
        on("PaintBackgroundOutsideCells", PaintedIntoImage),
        on("PaintBackgroundPicture", PaintedIntoImage),
        on("PaintCell", [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCell(c, kCol, kRow, cellRect, {}); }); }),
        on("PaintCellBackgroundGradient",
           [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCellBackgroundGradient(c, cellRect); }); }),
        on("PaintCellBackgroundPicture",
           [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCellBackgroundPicture(c, cellRect); }); }),
        on("PaintCellBorders", PaintedIntoImage),
        on("PaintCellContents",
           [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCellContents(c, kCol, kRow, cellRect, {}); }); }),
        on("PaintCellExt", [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCellExt(c, kCol, kRow, cellRect, {}); }); }),
        on("PaintCellGraphic",
           [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->PaintCellGraphic(c, kCol, kRow, cellRect, 10); }); }),
        on("PaintCellText", PaintedIntoImage),
        on("PaintDesignPanel", PaintedIntoImage),
        on("PaintWindowBorder", PaintedIntoImage),
        on("RepaintActiveCellHeaders", [](G* g) { g->RepaintActiveCellHeaders(kCol, kRow, 3, 4); }),
        on("RepaintCell", [](G* g) { g->RepaintCell(kCol, kRow); }),
        on("RepaintCol", [](G* g) { g->RepaintCol(kCol); }),
        on("RepaintRect", [](G* g) { g->RepaintRect({kCol, kRow, 3, 4}); }),
        on("RepaintRow", [](G* g) { g->RepaintRow(kRow); }),
        on("ResetFixedCellHighlight", [](G* g) { g->ResetFixedCellHighlight(); }),
        on("RotatedTextRect",
           [](G* g) {
               // A local rectangle, so whatever the member does with it touches nothing of the
               // grid's.
               TRect r{0, 0, 64, 20};
               // Measures a rotated text rectangle for one character; the result is thrown away.
               g->RotatedTextRect(r, 45, QStringLiteral("r"), TAlignment::taLeftJustify, TVAlignment::vtaTop);
           }),
        on("SetWindowAlphaImage",
           [](G* g) {
               // A window of its own: the grid's form keeps its shape.
               TForm window(nullptr);
               // A 20 by 20 image as the window's alpha mask.
               QImage mask(20, 20, QImage::Format_ARGB32);
               // A Qt image made with a size starts with unset pixels, so it is filled before use,
               // keeping every run's mask the same.
               mask.fill(Qt::white);
               // Shapes the separate window only; the grid's own form is not passed in.
               g->SetWindowAlphaImage(&window, mask);
           }),
        // The frame is a window of its own and takes the activation: the
        // grid's window gets it back, so that no later row runs unfocused.
        on("ShowFocusFrame", [cellRect](G* g) {
            // The grid's top window, taken before the frame is shown, since once the frame is up
            // it holds the activation.
            QWidget* window = g->Handle()->window();
            // Shows the focus frame over the cell rectangle.
            g->ShowFocusFrame(cellRect);
            // Hidden in the same row, so no frame remains on screen for the rows after it.
            g->HideFocusFrame();
            // Gives the grid's window the activation back on the window itself.
            window->activateWindow();
            // Sets the application's active window too, so both the window and the application
            // agree the grid's window is active again.
            QApplication::setActiveWindow(window);
        }),
        on("SwapSelectionTextColor", [](G* g) { g->SwapSelectionTextColor(clRed); }),
        on("SyncFlatHorzScrollInfo", [](G* g) { g->SyncFlatHorzScrollInfo(); }),
        on("SyncFlatVertScrollInfo", [](G* g) { g->SyncFlatVertScrollInfo(); }),
        on("TileBackground", PaintedIntoImage),
        on("TileCellBackground", [cellRect](G* g) { OnCanvas([&](TCanvas* c) { g->TileCellBackground(c, cellRect); }); }),
        on("UpdateFlatScrollBars", [](G* g) { g->UpdateFlatScrollBars(); }),
        on("UpdateFooter", [](G* g) { g->UpdateFooter(); }),
        on("UpdateProportionalHScroll", [](G* g) { g->UpdateProportionalHScroll(); }),
        on("UpdateProportionalVScroll", [](G* g) { g->UpdateProportionalVScroll(); }),
        on("UpdateXYOffset", [](G* g) { g->UpdateXYOffset(0, 0); }),
        // Printing: to a file, a recording target or a canvas; the preview dialog answered by the test hooks.
        withFile("Print", [](G* g, const String& File) { PrintToFile(File, [g] { g->Print(); }); }),
        on("PrintCellGraphicExtent",
           [](G* g) {
               // Out value: the member writes the graphic's extent here and the row does not read
               // it.
               TPoint size;
               // Measures the edited cell's graphic at scale 1.0 in a 100 by 100 area.
               g->PrintCellGraphicExtent(kCol, kRow, 1.0, 100, 100, size);
           }),
        on("PrintDraw", [](G* g) { OnCanvas([&](TCanvas* c) { g->PrintDraw(c, {0, 0, 300, 200}); }); }),
        on("PrintDrawRect",
           [all](G* g) {
               // A recording target rather than a printer or canvas, so the print of the range is
               // recorded and not sent anywhere.
               TRecordingPrintTarget target({0, 0, 2000, -2000});
               // The overload that draws onto a print target.
               g->PrintDrawRect(&target, all);
               // The overload that draws onto a canvas, in the 300 by 200 rectangle, so both forms
               // of the member run in the row.
               OnCanvas([&](TCanvas* c) { g->PrintDrawRect(c, {0, 0, 300, 200}, all); });
           }),
        withFile("PrintOnPrinter", [all](G* g, const String& File) { PrintToFile(File, [g, all] { g->PrintOnPrinter(all, false); }); }),
        on("PrintPreview", [](G* g) { OnCanvas([&](TCanvas* c) { g->PrintPreview(c, {0, 0, 300, 200}); }); }),
        on("PrintPreviewDialog", [](G* g) { g->PrintPreviewDialog(); }),
        on("PrintPreviewRect", [all](G* g) { OnCanvas([&](TCanvas* c) { g->PrintPreviewRect(c, {0, 0, 300, 200}, all); }); }),
        on("PrintPreviewSelectedCols",
           [](G* g) { OnCanvas([&](TCanvas* c) { g->PrintPreviewSelectedCols(c, {0, 0, 300, 200}); }); }),
        on("PrintPreviewSelectedRows",
           [](G* g) { OnCanvas([&](TCanvas* c) { g->PrintPreviewSelectedRows(c, {0, 0, 300, 200}); }); }),
        on("PrintPreviewSelection", [](G* g) { OnCanvas([&](TCanvas* c) { g->PrintPreviewSelection(c, {0, 0, 300, 200}); }); }),
        on("PrintPreviewTo",
           [all](G* g) {
               // Another recording target, so the preview of the range is only recorded.
               TRecordingPrintTarget target({0, 0, 2000, -2000});
               // Previews the range onto the recording target.
               g->PrintPreviewTo(&target, all, false);
           }),
        withFile("PrintRect", [all](G* g, const String& File) { PrintToFile(File, [g, all] { g->PrintRect(all); }); }),
        withFile("PrintSelectedCols", [](G* g, const String& File) { PrintToFile(File, [g] { g->PrintSelectedCols(); }); }),
        withFile("PrintSelectedRows", [](G* g, const String& File) { PrintToFile(File, [g] { g->PrintSelectedRows(); }); }),
        withFile("PrintSelection", [](G* g, const String& File) { PrintToFile(File, [g] { g->PrintSelection(); }); }),
        on("PrintTo",
           [all](G* g) {
               // A recording target again, for the plain print of the range.
               TRecordingPrintTarget target({0, 0, 2000, -2000});
               // Prints the range onto the recording target; nothing reaches a device.
               g->PrintTo(&target, all, false);
           }),
        // Records kept beside the cells.
        on("SetColumnOrder", [](G* g) { g->SetColumnOrder(); }),
        on("RegisterChange", [z](G* g) { g->UndoRedo()->RegisterChange(3, 4, QStringLiteral("x4"), z); }, WithUndo),
        on("Reset", [](G* g) { g->UndoRedo()->Reset(); }, WithUndo),
        on("SetGrid", [](G* g) { g->UndoRedo()->SetGrid(g); }, WithUndo),
        on("SetMaxLevel", [](G* g) { g->UndoRedo()->SetMaxLevel(2); }, WithUndo),
        on("StartSequence",
           [](G* g) {
               // A sequence is begun and stopped in the same row, so no undo sequence stays open
               // into the next row.
               g->UndoRedo()->StartSequence();
               // Stops the sequence just begun; the next row calls Stop alone.
               g->UndoRedo()->StopSequence();
           },
           WithUndo),
        on("StopSequence", [](G* g) { g->UndoRedo()->StopSequence(); }, WithUndo),
        // Writes of the grid to files and streams: what they write is the stored cells.
        withFile("AppendToASCII", [](G* g, const String& File) { g->AppendToASCII(Beside(File, "out.txt")); }),
        withFile("AppendToCSV", [](G* g, const String& File) { g->AppendToCSV(Beside(File, "out.csv")); }),
        withFile("AppendToDoc",
                 [](G* g, const String& File) { g->AppendToDoc(Beside(File, "out.docx"), QStringLiteral("b")); }),
        withFile("AppendToHTML", [](G* g, const String& File) { g->AppendToHTML(Beside(File, "out.html")); }),
        on("RectToClipboardText", [all](G* g) { g->RectToClipboardText(all, false); }),
        on("SaveColPositions", [](G* g) { g->SaveColPositions(); }),
        on("SaveColSizes", [](G* g) { g->SaveColSizes(); }),
        withFile("SavePrintSettings",
                 [](G* g, const String& File) { g->SavePrintSettings(Beside(File, "print.ini"), QStringLiteral("p")); }),
        on("SaveRectToBinStream",
           [](G* g) {
               // A Qt buffer with no array set writes into its own internal byte array, so the
               // saved bytes stay in memory and are thrown away at the end of the lambda.
               QBuffer bytes;
               // Opened for writing, since a write to a buffer that is not open fails.
               bytes.open(QIODevice::WriteOnly);
               // Saves only the edited cell's range to the stream.
               g->SaveRectToBinStream({kCol, kRow, kCol, kRow}, &bytes);
           }),
        withFile("SaveToASCII", [](G* g, const String& File) { g->SaveToASCII(Beside(File, "out.txt")); }),
        withFile("SaveToBinFile", [](G* g, const String& File) { g->SaveToBinFile(Beside(File, "out.bin")); }),
        on("SaveToBinStream",
           [](G* g) {
               // A Qt buffer with its own internal array, so the whole grid's bytes stay in
               // memory.
               QBuffer bytes;
               // Opened for writing before the grid writes to it.
               bytes.open(QIODevice::WriteOnly);
               // Writes the whole grid to the buffer, which is dropped when the lambda ends.
               g->SaveToBinStream(&bytes);
           }),
        withFile("SaveToCSV", [](G* g, const String& File) { g->SaveToCSV(Beside(File, "out.csv")); }),
        withFile("SaveToDOC", [](G* g, const String& File) { g->SaveToDOC(Beside(File, "out.docx"), true); }),
        withFile("SaveToFile", [](G* g, const String& File) { g->SaveToFile(Beside(File, "out.grid")); }),
        withFile("SaveToFixed",
                 [](G* g, const String& File) {
                     // The field widths for the fixed-width file.
                     TIntList widths;
                     // Four entries, each of width 4.
                     for (int i = 0; i < 4; ++i) widths.Add(4);
                     // Writes the grid to out.fixed beside the fixture's file with those widths.
                     g->SaveToFixed(Beside(File, "out.fixed"), &widths);
                 }),
        withFile("SaveToHTML", [](G* g, const String& File) { g->SaveToHTML(Beside(File, "out.html")); }),
        withFile("SaveToHTMLString", [](G* g, const String& File) { g->SaveToHTMLString(Beside(File, "")); }),
        on("SaveToStream",
           [](G* g) {
               // An in-memory Qt buffer again, for the grid's general stream save.
               QBuffer bytes;
               // Opened for writing before the save.
               bytes.open(QIODevice::WriteOnly);
               // Writes the grid to the buffer, which is thrown away after the row.
               g->SaveToStream(&bytes);
           }),
        withFile("SaveToXLS", [](G* g, const String& File) { g->SaveToXLS(Beside(File, "out.xlsx"), true); }),
        withFile("SaveToXLSSheet",
                 [](G* g, const String& File) { g->SaveToXLSSheet(Beside(File, "out.xlsx"), QStringLiteral("S")); }),
        withFile("SaveToXML",
                 [](G* g, const String& File) {
                     // Writes out.xml beside the fixture's file with the two given texts and a
                     // null last argument.
                     g->SaveToXML(Beside(File, "out.xml"), QStringLiteral("l"), QStringLiteral("r"), nullptr);
                 }),
        withFile("SaveVisualProps", [](G* g, const String& File) { g->SaveVisualProps(Beside(File, "visual.ini")); }),
        // Scrolling.
        on("ScreenToCell",
           [](G* g) {
               // Out values for the cell found; the row does not read them.
               int c = 0, r = 0;
               // The client point (5, 5) is turned into screen coordinates first, since the member
               // is handed a screen point.
               g->ScreenToCell(g->ClientToScreen({5, 5}), c, r);
           }),
        on("ScrollInView", [](G* g) { g->ScrollInView(3, 4); }),
        on("ScrollLastRowClearOfSearchFooter", [](G* g) { g->ScrollLastRowClearOfSearchFooter(); }),
        on("SetTopRow", [](G* g) { g->SetTopRow(2); }),
        on("SetTopRowEx", [](G* g) { g->SetTopRowEx(2); }),
        // The selection.
        on("ClearColSelect", [](G* g) { g->ClearColSelect(); }),
        on("ClearRowSelect", [](G* g) { g->ClearRowSelect(); }, ItsRowMarked),
        on("ClearSelectedCells", [](G* g) { g->ClearSelectedCells(); }),
        on("ClearSelection", [](G* g) { g->ClearSelection(); }),
        on("ExpandSelectionToMerged", [](G* g) { g->ExpandSelectionToMerged(); }, MergedOverIt),
        on("ForgetHiddenSelection", [](G* g) { g->ForgetHiddenSelection(); }),
        on("HideSelection", [](G* g) {
            // Hidden and shown again in the same row, so the selection is visible for the rows
            // after it; the next row shows it alone.
            g->HideSelection();
            // Shows the selection again, closing what the previous call hid.
            g->UnHideSelection();
        }),
        on("UnHideSelection", [](G* g) { g->UnHideSelection(); }),
        on("InsertRowSelectFlags", [](G* g) { g->InsertRowSelectFlags(4, 1); }),
        on("SelectCells", [](G* g) { g->SelectCells(kCol, 1, 3, 4); }),
        on("SelectCols", [](G* g) { g->SelectCols(kCol, 2); }),
        on("SelectRange", [](G* g) { g->SelectRange(kCol, 3, 1, 4); }),
        on("SelectRows", [](G* g) { g->SelectRows(1, 3); }),
        on("SelectionToColSelect", [](G* g) { g->SelectionToColSelect(true); }),
        on("SelectionToRowSelect", [](G* g) { g->SelectionToRowSelect(true); }),
        on("SetColSelect", [](G* g) { g->SetColSelect(kCol, true); }),
        on("SetRowSelect", [](G* g) { g->SetRowSelect(kRow, true); }),
        on("SetSelectedCells", [](G* g) { g->SetSelectedCells(3, 4, true); }),
        on("SetSelection", [](G* g) { g->SetSelection({3, 4, 3, 4}); }),
        on("UnSelectCols", [](G* g) { g->UnSelectCols(kCol, 1); }),
        on("UnSelectRows", [](G* g) { g->UnSelectRows(kRow, 1); }, ItsRowMarked),
        // Settings.
        on("ApplyScrollBarAlways", [](G* g) { g->ApplyScrollBarAlways(true); }),
        on("ClearModifiedRows", [](G* g) { g->ClearModifiedRows(); }),
        on("MarkRowsModified",
           [](G* g) {
               // The overload that marks a range of rows, 1 to 4, as modified.
               g->MarkRowsModified(1, 4);
               // The overload driven by a clipboard copy at the edited cell with an empty
               // rectangle, so both forms run in one row.
               g->MarkRowsModified(TPoint{kCol, kRow}, TRect{0, 0, 0, 0}, TClipOperation::coCopy);
           }),
        on("SetAlwaysValidate", [](G* g) { g->SetAlwaysValidate(true); }),
        on("SetAutoNumberDirection", [](G* g) { g->SetAutoNumberDirection(TSortDirection::sdDescending); }),
        on("SetAutoNumberOffset", [](G* g) { g->SetAutoNumberOffset(3); }),
        on("SetAutoNumberStart", [](G* g) { g->SetAutoNumberStart(5); }),
        on("SetCellControls", [](G* g) { g->SetCellControls(kCol, kRow, nullptr); }),
        on("SetCellSelectorMode", [](G* g) { g->SetCellSelectorMode(true); }),
        on("SetCursor", [](G* g) { g->SetCursor(crHandPoint); }),
        on("SetFastPrint", [](G* g) { g->SetFastPrint(true); }),
        on("SetFindCol", [](G* g) { g->SetFindCol(3); }),
        on("SetFindRow", [](G* g) { g->SetFindRow(4); }),
        on("SetFixedColAlways", [](G* g) { g->SetFixedColAlways(true); }),
        on("SetFixedRowAlways", [](G* g) { g->SetFixedRowAlways(true); }),
        on("SetFormulaEditing", [](G* g) { g->SetFormulaEditing(true); }),
        on("SetHideLastRow", [](G* g) { g->SetHideLastRow(true); }),
        on("SetIncrSearchText", [](G* g) { g->SetIncrSearchText(QStringLiteral("x")); }),
        on("SetMaxEditLength", [](G* g) { g->SetMaxEditLength(1); }),
        on("SetModified", [](G* g) { g->SetModified(false); }),
        on("SetNormalRowCount", [](G* g) { g->SetNormalRowCount(3); }),
        on("SetPreviewPage", [](G* g) { g->SetPreviewPage(2); }),
        on("SetRowEnabled", [](G* g) { g->SetRowEnabled(4, false); }),
        on("SetRowModified", [](G* g) { g->SetRowModified(kRow, true); }),
        on("SetScrollBars", [](G* g) { g->SetScrollBars(TScrollStyle::ssNone); }),
        on("SetShownRowModified", [](G* g) { g->SetShownRowModified(kRow, true); }),
        on("SetUndoRedo", [](G* g) { g->SetUndoRedo(nullptr); }, WithUndo),
        // The setting reaches the whole application's hints: it is put back.
        on("SetUseHTMLHints", [](G* g) {
            g->SetUseHTMLHints(true);
            g->SetUseHTMLHints(false);
        }),
        on("SetVersion", [](G* g) { g->SetVersion(QStringLiteral("1")); }),
        // Sizes.
        on("AutoFitColumns", [](G* g) { g->AutoFitColumns(true); }),
        on("AutoSizeCells", [](G* g) { g->AutoSizeCells(true, 2, 2); }),
        on("AutoSizeCol", [](G* g) { g->AutoSizeCol(kCol); }),
        on("AutoSizeColumns", [](G* g) { g->AutoSizeColumns(true, 2); }),
        on("AutoSizeRow", [](G* g) { g->AutoSizeRow(kRow); }),
        on("AutoSizeRows", [](G* g) { g->AutoSizeRows(true, 2); }),
        on("ConstrainAutoColumnSize", [](G* g) { int w = 500; g->ConstrainAutoColumnSize(kCol, w); }),
        on("ConstrainColumnSize", [](G* g) { int w = 500; g->ConstrainColumnSize(kCol, w); }),
        on("DoStretchColumn", [](G* g) { g->DoStretchColumn(kCol); }),
        on("InitOrigColSizes", [](G* g) { g->InitOrigColSizes(); }),
        on("OwnerFormResize", [](G* g) { g->OwnerFormResize(nullptr); }),
        on("SetAllColWidths", [](G* g) { g->SetAllColWidths(kCol, 90); }),
        on("SetBounds", [](G* g) { g->SetBounds(0, 0, 500, 250); }),
        on("SetDefaultRowHeight", [](G* g) { g->SetDefaultRowHeight(30); }),
        on("SetFixedColWidth", [](G* g) { g->SetFixedColWidth(40); }),
        on("SetFixedRowHeight", [](G* g) { g->SetFixedRowHeight(30); }),
        on("SizeRowToLines", [](G* g) { g->SizeRowToLines(kRow, 2, 2); }),
        on("SizeToCells", [](G* g) { g->SizeToCells(); }),
        on("SizeToCols", [](G* g) { g->SizeToCols(); }),
        on("SizeToRows", [](G* g) { g->SizeToRows(); }),
        on("StretchRightColumn", [](G* g) { g->StretchRightColumn(); }),
        on("Zoom", [](G* g) { g->Zoom(1); }),
        // Steps of the grid's own bookkeeping.
        on("SetHiddenRecordCell", [](G* g) { g->SetHiddenRecordCell(3, 4, QStringLiteral("h")); }, RowFourHidden),
        on("CountTimerTick", [](G* g) { g->CountTimerTick(); }),
        on("FreeCutColsProperties", [](G* g) { g->FreeCutColsProperties(4); }),
        on("FreeCutRowsProperties", [](G* g) { g->FreeCutRowsProperties(5); }),
        on("FreeStoredRowsProperties", [](G* g) { g->FreeStoredRowsProperties(5, 5); }),
        on("InitSortXRef", [](G* g) { g->InitSortXRef(); }),
        on("Loaded", [](G* g) { g->Loaded(); }),
        on("Notification",
           [](G* g) {
               // A component the grid was never given, made with no owner; the grid is told it is
               // being removed. TRemoving exists only so its using-declaration makes TComponent's
               // operation type nameable here.
               TComponent gone(nullptr);
               // The notification names a component the grid does not hold, so nothing in the grid
               // has to change on account of it.
               g->Notification(&gone, TRemoving::TOperation::opRemove);
           }),
        on("RecountNodes", [](G* g) { g->RecountNodes(); }, NodeOverIt),
        on("ResyncOwnerRows", [](G* g) { g->ResyncOwnerRows(1, 4); }),
        on("SetNodeSpan", [](G* g) { g->SetNodeSpan(1, 2); }, NodeOverIt),
        on("UpdateCellScrollBar", [](G* g) { g->UpdateCellScrollBar(3, kRow); }, [](G* g) { g->AddScrollBar(3, kRow, true); }),
        on("UpdateNodeSpan", [](G* g) { g->UpdateNodeSpan(1, 0); }, NodeOverIt),
        on("UpdateSubNodeCount", [](G* g) { g->UpdateSubNodeCount(1, 0); }, NodeOverIt),
        // What the grid tells its handlers.
        on("BalloonEnableChanged", [](G* g) { g->BalloonEnableChanged(nullptr); }),
        on("BandsChanged", [](G* g) { g->BandsChanged(nullptr); }),
        on("CellIntListChanged", [](G* g) { g->CellIntListChanged(nullptr, kCol, kRow); }),
        on("DropDownFooterButtonClicked", [](G* g) { g->DropDownFooterButtonClicked(nullptr, 0); }),
        on("DropDownHeaderButtonClicked", [](G* g) { g->DropDownHeaderButtonClicked(nullptr, 0); }),
        on("ExportNotification", [](G* g) { g->ExportNotification(TGridExportState::esExportStart, 1); }),
        on("FireButtonClick", [](G* g) { g->FireButtonClick(kCol, kRow); }),
        on("FireCanAddRow", [](G* g) { bool can = true; g->FireCanAddRow(can); }),
        on("FireCanEditCell", [](G* g) { bool can = true; g->FireCanEditCell(kCol, kRow, can); }),
        on("FireCanInsertRow", [](G* g) { bool can = true; g->FireCanInsertRow(kRow, can); }),
        on("FireCanShowFixedDropDown", [](G* g) { g->FireCanShowFixedDropDown(kCol); }),
        on("FireCellChanging", [](G* g) { g->FireCellChanging(kRow, kCol, 4, 3); }),
        on("FireCellsChanged", [](G* g) { g->FireCellsChanged({kCol, kRow, kCol, kRow}); }),
        on("FireCheckBoxChange", [](G* g) { g->FireCheckBoxChange(kCol, kRow, true); }),
        on("FireCheckBoxClick", [](G* g) { g->FireCheckBoxClick(kCol, kRow, true); }),
        on("FireClickSort", [](G* g) { g->FireClickSort(kCol); }),
        on("FireColorSelect", [](G* g) { g->FireColorSelect(); }),
        on("FireComboCloseUp", [](G* g) { g->FireComboCloseUp(kRow, kCol); }),
        on("FireComboDropDown", [](G* g) { g->FireComboDropDown(kRow, kCol); }),
        on("FireEllipsClick", [](G* g) { g->FireEllipsClick(QStringLiteral("e")); }),
        on("FireEndBlockFocus", [](G* g) { g->FireEndBlockFocus(); }),
        on("FireExpandClick", [](G* g) { g->FireExpandClick(kCol, kRow, true); }),
        on("FireFilterDone", [](G* g) { g->FireFilterDone(); }),
        on("FireFixedEdit",
           [](G* g) {
               // An empty value list for the fixed cell's editor.
               TStringList values;
               // A local the event may change, starting as the edit kind.
               TGridFixedCellEditor editor = TGridFixedCellEditor::fceEdit;
               // Fires the fixed-cell edit event for column kCol of row 0, which is the fixed row.
               g->FireFixedEdit(kCol, 0, &values, editor);
           }),
        on("FireGetCellCursor", [](G* g) { g->FireGetCellCursor(kCol, kRow, 5, 5); }),
        on("FireGetCellPrintBorder",
           [](G* g) {
               // A pen and borders the event may fill; they are locals and are not read after.
               TPen pen;
               TCellBorders borders;
               // Asks the event for the edited cell's print border.
               g->FireGetCellPrintBorder(kCol, kRow, &pen, borders);
           }),
        on("FireGetCellPrintColor",
           [](G* g) {
               // A brush and font the event may change, local to the row.
               TBrush brush;
               TFont font;
               // Asks the event for the edited cell's print colours with an empty state.
               g->FireGetCellPrintColor(kCol, kRow, {}, &brush, &font);
           }),
        on("FireGetDisplText", [](G* g) { String s = g->Cells(kCol, kRow); g->FireGetDisplText(kCol, kRow, s); }),
        on("FireGetDisplWideText", [](G* g) { String s = g->Cells(kCol, kRow); g->FireGetDisplWideText(kCol, kRow, s); }),
        on("FireGetEditorProp", [](G* g) { g->FireGetEditorProp(kCol, kRow, nullptr); }),
        on("FireGetFormat",
           [](G* g) {
               // Value-initialized style and empty texts for the event to fill.
               TSortStyle style{};
               String prefix, suffix;
               // Asks the event for column kCol's format.
               g->FireGetFormat(kCol, style, prefix, suffix);
           }),
        on("FireGetWordWrap", [](G* g) { bool wrap = false; g->FireGetWordWrap(kCol, kRow, wrap); }),
        on("FireGridHint",
           [](G* g) {
               // Both hint texts start empty and are only written by the event.
               String hint, wide;
               // Fires the grid's hint event for the edited cell.
               g->FireGridHint(kCol, kRow, hint, wide);
           }),
        on("FireImageSelect", [](G* g) { g->FireImageSelect(); }),
        on("FireIsPasswordCell", [](G* g) { bool password = false; g->FireIsPasswordCell(kCol, kRow, password); }),
        on("FirePrintGetPageNum", [](G* g) { String text; g->FirePrintGetPageNum(1, 1, text); }),
        on("FireRatingChange", [](G* g) { double value = 2; g->FireRatingChange(kCol, kRow, value); }),
        on("FireScrollCell", [](G* g) { g->FireScrollCell(kCol, kRow, 1, 0, 10); }),
        on("FireSearchFooterAction",
           [](G* g) { g->FireSearchFooterAction(QStringLiteral("x"), kCol, kRow, TSearchAction::saFindNext); }),
        on("FireSelectionChanged", [](G* g) { g->FireSelectionChanged(kCol, kRow, kCol, kRow); }),
        on("FireStartBlockFocus", [](G* g) { g->FireStartBlockFocus(kCol, kRow); }),
        on("GridButtonClick", [](G* g) { g->GridButtonClick(nullptr); }),
        on("ImportNotification", [](G* g) { g->ImportNotification(TGridImportState::isImportStart, 1); }),
        on("MouseActionsChanged", [](G* g) { g->MouseActionsChanged(nullptr); }),
        on("NavigationChanged", [](G* g) { g->NavigationChanged(nullptr); }),
        on("RichEditSelectionChanged", [](G* g) { g->RichEditSelectionChanged(nullptr); }),
        on("SearchFooterChanged", [](G* g) { g->SearchFooterChanged(); }),
        on("ShowModifiedChanged", [](G* g) { g->ShowModifiedChanged(nullptr); }),
        on("UnitEditChanged", [](G* g) { g->UnitEditChanged(nullptr, QStringLiteral("kg")); }),
        // Texts worked on outside the cells.
        on("CellToRich", [](G* g) { g->CellToRich(kCol, kRow, g->RichEdit()); }),
        on("HilightText", [](G* g) { g->HilightText(false, QStringLiteral("a"), QStringLiteral("abc")); }),
        on("MarkText", [](G* g) { g->MarkText(false, QStringLiteral("a"), QStringLiteral("abc")); }),
        on("MeasureClipboardText",
           [](G*) {
               // Out counts of the measured text.
               int cols = 0, rows = 0;
               // A static member: it measures one line with one tab, which is two fields, and
               // needs no grid.
               G::MeasureClipboardText(QStringLiteral("a\tb"), cols, rows);
           }),
        on("RichTextPlain", [](G*) { G::RichTextPlain(QStringLiteral("{\\rtf1 a}")); }),
        on("RichToString", [](G* g) { g->RichToString(g->RichEdit()); }),
        on("UnHilightText", [](G* g) { g->UnHilightText(QStringLiteral("abc")); }),
        on("UnMarkText", [](G* g) { g->UnMarkText(QStringLiteral("abc")); }),
        on("WithoutSearchTags", [](G* g) { g->WithoutSearchTags(QStringLiteral("abc")); }),
        // Updates held back and let go.
        on("BeginUpdate", [](G* g) {
            // The update is begun and ended in the same row, so the grid is not left held back;
            // the next row ends an update that was never begun.
            g->BeginUpdate();
            // Ends the update the previous call began.
            g->EndUpdate();
        }),
        on("EndUpdate", [](G* g) { g->EndUpdate(); }),
        on("ResetUpdate", [](G* g) { g->ResetUpdate(); }),
        on("SetLockUpdate", [](G* g) {
            // Locked and unlocked in the same row, so the grid's updates are not left locked.
            g->SetLockUpdate(true);
            // Unlocks the updates the previous call locked.
            g->SetLockUpdate(false);
        }),
        on("StartUpdate", [](G* g) {
            // Started and then reset, so no update stays started into the next row.
            g->StartUpdate();
            // Resets the update the previous call started.
            g->ResetUpdate();
        }),
    };
}

// The members only the column grid and its column items have.
inline std::vector<OpCase> HarmlessColumnOperations()
{
    using G = TZvStringGrid;
    // A static_cast with no check: the grid must be a TZvColumnGrid, so these rows belong only to
    // a fixture that makes column grids.
    const auto cg = [](G* g) { return static_cast<TZvColumnGrid*>(g); };
    // Members the string grid's rows already cover under the same name get row names of their own
    // here ("the column grid's Loaded"), while the second text keeps the member's name.
    return {
        {"SetAutoFilterDisplay", "SetAutoFilterDisplay", [cg](G* g, const String&) { cg(g)->SetAutoFilterDisplay(true); }},
        {"SetNoRecursiveUpdate", "SetNoRecursiveUpdate",
         [cg](G* g, const String&) { cg(g)->Columns()->SetNoRecursiveUpdate(true); }},
        {"SetOrganization", "SetOrganization", [cg](G* g, const String&) { cg(g)->Columns()->SetOrganization(); }},
        {"the column items' BeginUpdate", "BeginUpdate EndUpdate",
         [cg](G* g, const String&) {
             // The column items' updates are begun and ended in the same row, so the items are not
             // left held back.
             cg(g)->Columns()->BeginUpdate();
             // Ends the column items' update the previous call began.
             cg(g)->Columns()->EndUpdate();
         }},
        {"SaveColumnPositions", "SaveColumnPositions",
         [cg](G* g, const String&) { cg(g)->SaveColumnPositions(gColumnStore, QStringLiteral("items")); }},
        {"SaveColumnsToStream", "SaveColumnsToStream",
         [cg](G* g, const String&) {
             // An in-memory Qt buffer with its own internal array, thrown away at the end of the
             // row.
             QBuffer bytes;
             // Opened for writing before the columns are saved.
             bytes.open(QIODevice::WriteOnly);
             // Writes the column items to the buffer.
             cg(g)->SaveColumnsToStream(&bytes);
         }},
        {"ScaleChangeHook", "ScaleChangeHook", [cg](G* g, const String&) { cg(g)->ScaleChangeHook(1, 1); }},
        {"SyncColumns", "SyncColumns", [cg](G* g, const String&) { cg(g)->SyncColumns(); }},
        {"the column grid's RecalcAllFooters", "RecalcAllFooters",
         [cg](G* g, const String&) { cg(g)->RecalcAllFooters(); }},
        {"the column grid's Loaded", "Loaded", [cg](G* g, const String&) { cg(g)->Loaded(); }},
        {"the column grid's SaveColPositions", "SaveColPositions",
         [cg](G* g, const String&) { cg(g)->SaveColPositions(); }},
    };
}

} // namespace openedit

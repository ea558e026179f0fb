// Drag and drop: the service's state, the grid's drop target and drop
// source, the drag start and the grid's members that front them.
//
// Drops honour the clipboard's rule: they change only cells the user may
// edit, or every normal cell with AllowClipboardAlways.

#include "grid/services/ZvGridDragDrop.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridCellStream.h"
#include "grid/services/ZvGridClipboard.h"
#include "grid/services/ZvGridTextFormats.h"
#include "grid/services/panels/ZvHeaderDragButton.h"
#include "grid/support/ZvGridTypes.h"
#include "platform/ControlHold.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"

#include <QFileInfo>

#include <algorithm>

// Builds the settings with the grid and connects their callbacks to this service: design mode is
// asked of the grid, and target registration goes to RegisterTarget and RevokeTarget. The settings
// are owned by this service, so the captured this lives as long as they do.
TZvGridDragDrop::TZvGridDragDrop(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FDragDropSettings(std::make_unique<TDragDropSettings>(AGrid))
{
    TDragDropSettings* s = FDragDropSettings.get();
    s->OnIsDesigning = [AGrid] {
        bool designing = false;
        AGrid->QueryDesignMode(designing);
        return designing;
    };
    s->OnRegisterDropTarget = [this] { return RegisterTarget(); };
    s->OnRevokeDropTarget = [this] { RevokeTarget(); };
    s->OnDropRTFChange = [](bool on) { SetDragDropFlag(on); };
}

TZvGridDragDrop::~TZvGridDragDrop()
{
    // The registration is withdrawn in the body, which runs before the members are destroyed, so
    // the window is unregistered before FGridDropTarget's object goes.
    RevokeTarget();
    delete FCellImage;
}

// The target is made on the first call and reused after that. Its accept flags are copied from the
// settings on each call, so registering again picks up changed settings.
bool TZvGridDragDrop::RegisterTarget()
{
    if (!FGridDropTarget) FGridDropTarget = std::make_unique<TGridDropTarget>(FGrid);
    FGridDropTarget->AcceptText = FDragDropSettings->OleAcceptText();
    FGridDropTarget->AcceptFiles = FDragDropSettings->OleAcceptFiles();
    FGridDropTarget->AcceptURLs = FDragDropSettings->OleAcceptURLs();
    return RegisterDragDrop(FGrid, FGridDropTarget.get());
}

void TZvGridDragDrop::RevokeTarget()
{
    // Only a registered window is revoked, so calling this twice, or before any registration, does
    // nothing.
    if (RegisteredDropTarget(FGrid)) RevokeDragDrop(FGrid);
}

// The service is made on the first call, whatever member asks for it.
TZvGridDragDrop& TZvStringGrid::DragDropService() const { return MadeOnFirstUse(d->FDragDropService, this); }
void TServiceEnd::operator()(TZvGridDragDrop* Service) const { delete Service; }

void TZvStringGrid::TPrivate::RevokeDropTarget()
{
    // Unlike DragDropService, this never creates the service: a grid that never used drag and drop
    // has nothing to revoke.
    if (FDragDropService) FDragDropService->RevokeTarget();
}

// Reading the settings creates the drag-and-drop service if it does not exist yet.
TDragDropSettings* TZvGridProperties::DragDropSettings() const { return Grid().DragDropService().Settings(); }
// Copies Value's settings into the service's own object; the grid keeps its own object and does
// not take Value.
void TZvGridProperties::SetDragDropSettings(TDragDropSettings* Value) { DragDropSettings()->Assign(Value); }

void TZvStringGrid::OleColumnDragStart(int ACol, int AIndex, TObject* AList)
{
    DragDropService().OleColumnDragStart(ACol, AIndex, AList);
}
void TZvStringGrid::CopyDropTargetFlags() { DragDropService().CopyDropTargetFlags(); }
bool TZvStringGrid::OleDragStart(int ACol, int ARow) { return DragDropService().OleDragStart(ACol, ARow); }

void TZvGridDragDrop::OleColumnDragStart(int ACol, int AIndex, TObject* AList)
{
    // Remembers a column being dragged out of a column list. FOleDragIndex at zero or above is
    // what DropListedColumn takes as such a drag being under way.
    FOleDragCol = ACol;
    FOleDragIndex = AIndex;
    FOleDragList = AList;
}

void TZvGridDragDrop::CopyDropTargetFlags()
{
    // With no target made yet there is nothing to update; RegisterTarget copies the same flags
    // when it makes the target.
    if (!FGridDropTarget) return;
    FGridDropTarget->AcceptText = FDragDropSettings->OleAcceptText();
    FGridDropTarget->AcceptFiles = FDragDropSettings->OleAcceptFiles();
    FGridDropTarget->AcceptURLs = FDragDropSettings->OleAcceptURLs();
}

// ---- The drop target --------------------------------------------------------------------------------------------

TGridCoord TGridDropTarget::TargetCell(TPoint Pt, bool ColumnDrag, bool& Append) const
{
    TZvStringGrid& g = *FGrid;
    const TPoint p = g.ScreenToClient(Pt);
    int c = -1, r = -1;
    // MouseToCell leaves c and r at -1 when the point is on no cell.
    g.MouseToCell(p.X, p.Y, c, r);
    Append = false;
    const TDragDropSettings* s = g.DragDropSettings();
    // Append is only considered for a row drag that misses every cell, with both OleEntireRows and
    // OleAppendRows on. The bottom of the last row is read in the LeftCol column.
    if (r < 0 && !ColumnDrag && s->OleEntireRows() && s->OleAppendRows()) {
        const TRect last = g.CellRect(g.LeftCol(), g.RowCount() - 1);
        if (p.Y >= last.Bottom && p.X >= 0 && p.X < g.ClientWidth()) {
            Append = true;
            // For example, a point below the last row of a 5-row grid, inside the client width,
            // gives {FixedCols, 4} with Append true.
            return {g.FixedCols(), g.RowCount() - 1};
        }
    }
    return {c, r};
}

void TGridDropTarget::HideMarkers()
{
    // Hides all three arrow markers; a missing arrow window is skipped.
    for (TArrowDirection dir : {TArrowDirection::arrDown, TArrowDirection::arrUp, TArrowDirection::arrLeft})
        if (TArrowWindow* arrow = FGrid->ArrowWindow(dir)) arrow->SetVisible(false);
}

void TGridDropTarget::DragMouseLeave() { HideMarkers(); }

void TGridDropTarget::DragMouseMove(TPoint Pt, bool& Allow, TDropFormats DropFormats)
{
    TZvStringGrid& g = *FGrid;
    const bool columnDrag = DropFormats.Contains(TDropFormat::dfCol);
    bool append = false;
    // Allow starts as "the point hits a cell". The steps below narrow it, the handler may change
    // it, and the last gate caps it again.
    TGridCoord cell = TargetCell(Pt, columnDrag, append);
    const bool hit = cell.X >= 0 && cell.Y >= 0;
    Allow = hit;
    const TPoint p = g.ScreenToClient(Pt);

    if (!columnDrag) {
        // Scrolls up one row when the target is row 0 and the grid is scrolled past its fixed
        // rows, or, with no fixed rows, when the pointer is within 8 pixels of the top while
        // scrolled.
        if ((cell.Y == 0 && g.TopRow() > g.FixedRows()) || (g.FixedRows() == 0 && p.Y < 8 && g.TopRow() > 0))
            g.SetTopRow(g.TopRow() - 1);
        else if (cell.Y == g.TopRow() + g.VisibleRowCount() && cell.Y < g.RowCount())
            g.SetTopRow(g.TopRow() + 1);
        // The sides are the first column while scrolled past the fixed columns, and the column
        // just past the visible ones while it still exists.
        const bool atLeft = cell.X >= 0 && cell.X == 0 && g.LeftCol() > g.FixedCols();
        const bool atRight = cell.X == g.LeftCol() + g.VisibleColCount() && cell.X < g.ColCount();
        if (atLeft || atRight) {
            // Sideways only every second tick of the grid's timer, so a column stays readable.
            if (g.TimerTicks() % 2 == 0) {
                g.SetLeftCol(g.LeftCol() + (atLeft ? -1 : 1));
                g.CountTimerTick();
            }
        }
    }

    if (columnDrag) {
        // A column drop is allowed only on a fixed row over a non-fixed column. Off every cell,
        // the target becomes {ColCount, 0}, past the last column, and is allowed wherever the
        // client point is not negative.
        if (hit) Allow = cell.Y < g.FixedRows() && cell.X >= g.FixedCols();
        else {
            cell = {g.ColCount(), 0};
            Allow = p.X >= 0 && p.Y >= 0;
        }
    } else if (hit && cell.Y < g.FixedRows() && !(g.RowCount() == 1 && g.FixedRowAlways())) {
        Allow = false;
    }

    const bool files = DropFormats.Contains(TDropFormat::dfFile);
    // For files and grid-cell streams the refusal above is undone when a cell is hit or the drop
    // appends, and files are allowed even off every cell.
    if (files || DropFormats.Contains(TDropFormat::dfGridCells)) Allow = Allow || files || hit || append;
    // The handler gets the target as row then column, and may change Allow either way.
    if (g.OnOleDragOver) g.OnOleDragOver(&g, cell.Y, cell.X, Allow);
    // Whatever the handler says, a row drop still needs a cell or an append place; files and
    // column drags need neither.
    Allow = Allow && (hit || append || files || columnDrag);

    // The markers are hidden on every move and shown again only for an allowed target, so a
    // refused position shows none.
    HideMarkers();
    if (!Allow) return;
    if (columnDrag) {
        // Past the last column the markers stand at the right edge of the last column, at top 0.
        const TRect r = cell.X < g.ColCount() ? g.CellRect(cell.X, cell.Y)
                                              : TRect{g.CellRect(g.ColCount() - 1, 0).Right, 0, 0, 0};
        if (TArrowWindow* down = g.ArrowWindow(TArrowDirection::arrDown)) {
            down->SetLeft(r.Left);
            // The down arrow sits 8 pixels above the header cell and the up arrow at its bottom,
            // bracketing the drop column.
            down->SetTop(r.Top - 8);
            down->SetVisible(true);
        }
        if (TArrowWindow* up = g.ArrowWindow(TArrowDirection::arrUp)) {
            up->SetLeft(r.Left);
            up->SetTop(r.Bottom);
            up->SetVisible(true);
        }
        return;
    }
    if (!hit && !append) return;
    int row = cell.Y;
    // Row 0 of a FixedRowAlways grid is marked at row 1. The std::min below keeps the marker on
    // the last row when row 1 does not exist yet.
    if (row == 0 && g.FixedRowAlways()) row = 1;
    // With OleEntireRows the marker stands at the first non-fixed column, whatever column is under
    // the pointer.
    const int col = g.DragDropSettings()->OleEntireRows() ? g.FixedCols() : cell.X;
    const TRect r = g.CellRect(col, std::min(row, g.RowCount() - 1));
    if (TArrowWindow* left = g.ArrowWindow(TArrowDirection::arrLeft)) {
        left->SetLeft(r.Left - 10);
        // When appending, the arrow points at the bottom edge of the last row, where the new rows
        // will go.
        left->SetTop(append ? r.Bottom : r.Top);
        left->SetVisible(true);
    }
}

void TGridDropTarget::DropText(TPoint Pt, const String& S)
{
    TZvStringGrid& g = *FGrid;
    TZvGridDragDrop& dd = g.DragDropService();
    const TDragDropSettings* s = g.DragDropSettings();
    // The program's handlers (the drop's, the paste's) may delete the grid, and its drop target with it.
    const std::uint64_t serial = g.Serial();
    // The markers are hidden on every way out, but only while the grid still exists; a deleted
    // grid's target must not be touched.
    const TScopeExit hide([this, serial] {
        if (ControlAlive(serial)) HideMarkers();
    });
    if (S.isEmpty()) return;   // an empty text has nothing to place
    bool append = false;
    TGridCoord cell = TargetCell(Pt, false, append);
    if (cell.X < 0 || cell.Y < 0) return;
    const String source = QStringLiteral("the dropped text");
    int cols = 0, rows = 0;
    const bool rowSelect = g.Options().Contains(goRowSelect);
    try {
        TZvGridClipboard::CheckTextSize(source, S);
        TZvStringGrid::MeasureClipboardText(S, cols, rows);
        // The measured row count is used one higher in every later step: the reach check, the rows
        // made and the selected block.
        rows += 1;
        // With row selection the text starts at column 0 when OleEntireRows is on, else at the
        // first non-fixed column.
        if (rowSelect) cell.X = s->OleEntireRows() ? 0 : g.FixedCols();
        // The rows made for the text and the cells it reaches must fit the grid before any row is made.
        const qint64 top = qint64(cell.Y) + (append ? 1 : 0);
        const qint64 made = s->OleInsertRows() ? qint64(g.RowCount()) + rows : 0;
        CheckGridReach(source, qint64(std::max(cell.X, g.FixedCols())) + cols, std::max(top + rows, made));
    } catch (const Exception& e) {
        // A text that is too large or does not fit is refused before the handler runs and before
        // any row is made.
        RefuseDrop(e.Message());
        return;
    }
    bool allow = true;
    if (g.OnOleDrop) g.OnOleDrop(&g, cell.Y, cell.X, S, allow);
    // A vetoed drop changes nothing. A grid deleted by the handler must not be touched again.
    if (!allow || !ControlAlive(serial)) return;

    // The dragged block is shifted before rows are added, so a later move empties the cells that
    // were dragged. Inserted is true only when rows go in at the target rather than at the end.
    dd.RowsDroppedAt(cell.Y, rows, s->OleInsertRows() && !append);
    if (cell.Y == 0 && g.RowCount() == 1 && g.FixedRowAlways()) cell.Y = 1;
    if (s->OleInsertRows()) {
        const int top = g.TopRow();
        // Appending grows the grid at its end and writes below the last row. Otherwise the rows
        // are inserted at the target and the text fills them.
        if (append) {
            g.SetRowCount(g.RowCount() + rows);
            cell.Y += 1;
        } else {
            g.InsertRows(cell.Y, rows);
        }
        // The top row is kept, or moved one lower when the grid was scrolled past its fixed rows,
        // capped at the last row.
        g.SetTopRow(top > g.FixedRows() ? std::min(top + 1, g.RowCount() - 1) : top);
    } else if (append) {
        cell.Y += 1;
        // Without inserting, appending only grows the grid as far as the text needs. For example,
        // 5 rows with the target at row 4 and 3 text rows: row 5 becomes the start and RowCount
        // becomes 8.
        if (cell.Y + rows > g.RowCount()) g.SetRowCount(cell.Y + rows);
    }
    if (cell.X < g.FixedCols()) cell.X = g.FixedCols();
    int pastedCols = 0, pastedRows = 0;
    try {
        g.PasteTextAt(cell.X, cell.Y, S, pastedCols, pastedRows);
    } catch (const Exception& e) {
        // A paste that fails is refused as the drop's answer if the grid survived; rows made
        // before it stay.
        if (ControlAlive(serial)) RefuseDrop(e.Message());
        return;
    }
    TGridRect block;
    block.Top = cell.Y;
    // The block is clamped to the grid. With row selection, Left 1, 3 columns and 1 fixed column,
    // Right is 3. The max keeps at least one column.
    block.Bottom = std::min(cell.Y + rows - 1, g.RowCount() - 1);
    block.Left = cell.X;
    block.Right = std::min(rowSelect ? block.Left + cols - g.FixedCols() : block.Left + cols - 1, g.ColCount() - 1);
    block.Right = std::max(block.Right, block.Left);
    g.SetSelection(block);
    // The filled block is recorded so that a move started by this grid does not empty the cells
    // just dropped.
    dd.DroppedOnSelf(block);
    HideMarkers();
    if (g.OnOleDropped) g.OnOleDropped(&g, block);
}

void TGridDropTarget::DropStream(TPoint Pt, QBuffer* Stream)
{
    TZvStringGrid& g = *FGrid;
    TZvGridDragDrop& dd = g.DragDropService();
    // The load asks the program's handlers, which may delete the grid, and the grid's own drop target with it.
    const std::uint64_t serial = g.Serial();
    const TScopeExit hide([this, serial] {
        if (ControlAlive(serial)) HideMarkers();
    });
    bool append = false;
    TGridCoord cell = TargetCell(Pt, false, append);
    if (cell.X < 0 || cell.Y < 0) return;
    // Stream drops start no further up or left than the first non-fixed cell.
    if (cell.X < g.FixedCols()) cell.X = g.FixedCols();
    if (cell.Y < g.FixedRows()) cell.Y = g.FixedRows();
    // The stream is read from its start, whatever position the caller left it at.
    Stream->seek(0);
    Stream->setObjectName(QStringLiteral("the dropped grid cells"));
    TZvStringGrid* grid = &g;
    try {
        g.LoadAtPointFromBinStream(TPoint{cell.X, cell.Y}, Stream, [grid](int rc, int r) {
            // The loader passes the real column. It is turned into the display index for the
            // clipboard's rule, so only cells the user may change are written.
            return TZvGridClipboard::MayTouch(*grid, grid->DisplColIndex(rc), r);
        });
    } catch (const Exception& e) {
        if (ControlAlive(serial)) RefuseDrop(e.Message());   // cells that cannot be read change nothing
        return;
    }
    // A move within the grid leaves the cells that landed: the block the stream covers from the target on.
    TZvGridCellStream::THeader header;
    String error;
    // The block size comes from the stream's own header. If the header cannot be read, no
    // self-drop block is recorded, and a move then empties all the dragged cells.
    if (TZvGridCellStream::ReadHeader(Stream->data(), header, error))
        dd.DroppedOnSelf(TGridRect{cell.X, cell.Y, cell.X + header.ColCount - 1, cell.Y + header.RowCount - 1});
    // The handler is given the grid's current selection, not the block the stream covered.
    if (g.OnOleDropped) g.OnOleDropped(&g, g.Selection());
}

// Rich text and links go into the one cell under the point, when the event lets them.
void TGridDropTarget::StoreInCell(TPoint Pt, const String& S,
                                  const std::function<void(TObject*, int, int, const String&, bool&)>& Event)
{
    TZvStringGrid& g = *FGrid;
    const TScopeExit hide([this] { HideMarkers(); });
    bool append = false;
    const TGridCoord cell = TargetCell(Pt, false, append);
    // An empty text, or a point on no cell, stores nothing; the markers still go through the scope
    // guard.
    if (cell.X < 0 || cell.Y < 0 || S.isEmpty()) return;
    bool allow = true;
    if (Event) Event(&g, cell.Y, cell.X, S, allow);
    // The handler may veto, and the clipboard rule must also allow the cell. The cell is written
    // at its real column index.
    if (allow && TZvGridClipboard::MayTouch(g, cell.X, cell.Y)) g.SetCellEx(g.RealColIndex(cell.X), cell.Y, S);
}

// Rich text asks OnOleDrop, while links ask OnOleDropURL.
void TGridDropTarget::DropRTF(TPoint Pt, const String& S) { StoreInCell(Pt, S, FGrid->OnOleDrop); }
void TGridDropTarget::DropURL(TPoint Pt, const String& S) { StoreInCell(Pt, S, FGrid->OnOleDropURL); }

void TGridDropTarget::DropFiles(TPoint Pt, const std::vector<String>& Files)
{
    TZvStringGrid& g = *FGrid;
    // A read turns the loop, where the program may delete the grid, and the grid's own drop target with it.
    const std::uint64_t serial = g.Serial();
    const TScopeExit hide([this, serial] {
        if (ControlAlive(serial)) HideMarkers();
    });
    // A drop of several files, or none, is ignored before any handler runs.
    if (Files.size() != 1) return;
    const String& name = Files.front();
    bool append = false;
    const TGridCoord cell = TargetCell(Pt, false, append);
    bool allow = true;
    // The handler is asked even when the point is on no cell, and then gets -1 coordinates.
    if (g.OnOleDropFile) g.OnOleDropFile(&g, cell.Y, cell.X, name, allow);
    if (!allow) return;
    // The kind is the extension's: "x.csv.bak" is no delimited text.
    const String ext = QFileInfo(name).suffix().toUpper();
    // A file the readers refuse (empty, broken, past their bounds) leaves the grid as it was; the refusal
    // goes back as the drop's answer, never into the event loop that delivered the drop.
    try {
        // The readers pass over a file without bytes as nothing to load; dropped, it is a file that says why.
        if (const QFileInfo info(name); info.isFile() && info.size() == 0 &&
                                        (ext == QLatin1String("CSV") || ext == QLatin1String("XLS") || ext == QLatin1String("XLSX")))
            RefuseLoad(name, QStringLiteral("File is empty"));
        if (ext == QLatin1String("CSV")) {
            // The loaders get -1 for row and column and the file name, since a whole-file load has
            // no target cell. Extensions other than CSV, XLS and XLSX load nothing.
            if (g.OnOleDrop) g.OnOleDrop(&g, -1, -1, name, allow);
            if (allow) g.LoadFromCSV(name);
        } else if (ext == QLatin1String("XLS") || ext == QLatin1String("XLSX")) {
            if (g.OnOleDrop) g.OnOleDrop(&g, -1, -1, name, allow);
            if (allow) g.LoadFromXLS(name);
        }
    } catch (const Exception& e) {
        if (ControlAlive(serial)) RefuseDrop(e.Message());
    }
}

void TGridDropTarget::DropCol(TPoint Pt, int Col)
{
    TZvStringGrid& g = *FGrid;
    bool append = false;
    const TGridCoord cell = TargetCell(Pt, true, append);
    const bool hit = cell.X >= 0 && cell.Y >= 0;
    // A drop off every cell targets the place past the last column.
    const int target = hit ? cell.X : g.ColCount();
    HideMarkers();
    if (THeaderDragButton* button = g.HeaderDragButton()) button->SetVisible(false);
    // A column coming back from a list is handled first. Only otherwise, and with OleColumnReorder
    // on, is the dragged column moved.
    if (!g.DragDropService().DropListedColumn(hit, target) && g.DragDropSettings()->OleColumnReorder()) {
        // The target is clamped to the last column. For example, with 6 columns and a drop past
        // the end, it is 5. Moving a column onto itself is skipped.
        const int to = std::min(target, g.ColCount() - 1);
        if (Col != to && Col >= 0 && Col < g.ColCount()) g.MoveColumn(Col, to);
    }
    // The handler gets the unclamped target, so it can see a drop past the end.
    if (g.OnOleDropCol) g.OnOleDropCol(&g, cell.Y, Col, target);
}

// ---- The drop source --------------------------------------------------------------------------------------------

void TGridDropSource::CurrentEffect(DWORD Effect)
{
    // Only copy and move are remembered; any other effect leaves the last one in place.
    if (Effect == DROPEFFECT_COPY || Effect == DROPEFFECT_MOVE) FLastEffect = Effect;
}

// On each query during the drag, the picture is moved to the current pointer.
void TGridDropSource::QueryDrag() { FGrid->DragDropService().FollowDragPicture(GetCursorPos()); }

void TGridDropSource::DragStopped()
{
    // The base class finishes its own stopping first; then the cells' picture is removed.
    TASGDropSource::DragStopped();
    FGrid->DragDropService().DragPictureStopped();
}

// ---- The drag this grid started, as its drop target and source see it ------------------------------------------

void TZvGridDragDrop::RowsDroppedAt(int ARow, int Rows, bool Inserted)
{
    // Only drops made during this grid's own drag, at or above its block, with OleRemoveRows on,
    // move the block. For example, rows 5–7 with 2 rows dropped at row 3 become rows 7–9.
    if (!FDragging || FDropSelection.Top < ARow || !FDragDropSettings->OleRemoveRows()) return;
    FDropSelection.Top += Rows;
    FDropSelection.Bottom += Rows;
    // With disjunct row selection, the per-row flags are moved down here unless the grid inserted
    // the rows itself.
    if (FGrid->MouseActions()->DisjunctRowSelect() && !Inserted) FGrid->InsertRowSelectFlags(ARow, Rows);
}

void TZvGridDragDrop::DroppedOnSelf(const TGridRect& Block)
{
    // Outside this grid's own drag there is no move to protect, so nothing is recorded.
    if (FDragging) FDroppedOnSelf = Block;
}

bool TZvGridDragDrop::DropListedColumn(bool Hit, int Target)
{
    // False tells DropCol to fall back to an ordinary column reorder.
    if (FOleDragIndex < 0) return false;
    TZvStringGrid& g = *FGrid;
    // The column's entry leaves the list only when the list is a TStringList and the index is
    // still inside it.
    if (auto* list = dynamic_cast<TStringList*>(FOleDragList); list && FOleDragIndex < list->Count())
        list->Delete(FOleDragIndex);
    g.UnHideColumn(FOleDragCol);
    if (Hit) {
        const TGridOptions before = g.Options();
        // Column moving is switched on just for this move, and the caller's options are put back
        // afterwards.
        g.SetOptions(before + goColMoving);
        g.MoveColumn(g.DisplColIndex(FOleDragCol), Target);
        g.SetOptions(before);
    }
    // Resetting the index ends the listed drag, so a later drop is an ordinary one. A miss still
    // returns true, with the column unhidden where it was.
    FOleDragIndex = -1;
    return true;
}

void TZvGridDragDrop::FollowDragPicture(TPoint ScreenPt)
{
    if (FDragDropSettings->ShowCells()) {
        if (FCellImage) {
            // Beside the pointer on the side the cells read towards: in a grid laid out
            // right to left the picture's right edge, a fixed column's width past the pointer.
            const bool mirrored = FGrid->UseRightToLeftAlignment();
            // Right to left, the picture's right edge lies column 0's width past the pointer.
            // Otherwise the picture sits 4 pixels right of and below the pointer.
            FCellImage->SetLeft(mirrored ? ScreenPt.X + FGrid->ColWidths(0) - FCellImage->Width() : ScreenPt.X + 4);
            FCellImage->SetTop(ScreenPt.Y + 4);
        }
    } else if (THeaderDragButton* button = FGrid->HeaderDragButton()) {
        button->SetLeft(ScreenPt.X);
        // The header button rides with its bottom edge at the pointer.
        button->SetTop(ScreenPt.Y - button->Height());
    }
}

void TZvGridDragDrop::DragPictureStopped()
{
    // Only the cells' picture is freed here; the header button is hidden by OleDragStart.
    if (!FDragDropSettings->ShowCells()) return;
    delete FCellImage;
    FCellImage = nullptr;
}

// The grid timer's ticks; a drag held at a side scrolls sideways on every second one.
int TZvStringGrid::TimerTicks() const { return d->FTickCount; }
// Ticks are counted only through this call.
void TZvStringGrid::CountTimerTick() { ++d->FTickCount; }

void TZvStringGrid::InsertRowSelectFlags(int ARow, int Count)
{
    std::vector<bool>& sel = d->FRowSelect;
    // Count unselected flags are inserted at ARow. A row past the flags' end changes nothing.
    if (ARow >= 0 && ARow <= int(sel.size())) sel.insert(sel.begin() + ARow, std::size_t(Count), false);
}

void TZvStringGrid::ShowHeaderDragPicture(int ACol, TPoint ScreenPt)
{
    THeaderDragButton* button = HeaderDragButton();
    // A header picture needs a fixed row to copy and a column inside the grid.
    if (!button || ACol < 0 || ACol >= ColCount() || FixedRows() == 0) return;
    const TRect r = CellRect(ACol, 0);
    if (!button->Visible()) {
        button->SetCaption(GetCellEx(RealColIndex(ACol), 0));
        // The first call sizes the button to the header cell and takes its row-0 text, with the
        // bottom at the pointer. Later calls only move it.
        button->SetBounds(ScreenPt.X, ScreenPt.Y - (r.Bottom - r.Top), r.Right - r.Left, r.Bottom - r.Top);
        button->SetVisible(true);
        return;
    }
    button->SetLeft(ScreenPt.X);
    button->SetTop(ScreenPt.Y - button->Height());
}

// ---- The drag start ---------------------------------------------------------------------------------------------

// The pressed selection leaves by drag once the pointer moved more than 3
// pixels with the button held; the release then no longer selects the cell.
bool TZvStringGrid::OleDragOnMove(TShiftState Shift, int X, int Y)
{
    if (!d->FSelectionClick || !Shift.Contains(ssLeft)) return false;
    // For example, a press at (10,10) and a move to (13,12) stays a click, while (14,10) goes on.
    if (std::abs(X - d->FPressPos.X) <= 3 && std::abs(Y - d->FPressPos.Y) <= 3) return false;
    const TGridCoord over = MouseCoord(X, Y);
    // No drag starts off the cells, while a column is being sized, or on a resize handle.
    if (over.X < 0 || over.Y < 0 || GridState() == gsColSizing || d->OnResizeHandle(X, Y)) return false;
    // The press is consumed here, so one press tries to start a drag at most once.
    d->FSelectionClick = false;
    int c = -1, r = -1;
    MouseToCell(d->FPressPos.X, d->FPressPos.Y, c, r);
    // A press that may not become a drag goes on as a range selection: it
    // starts at the pressed cell (the press left the current cell alone) and
    // reaches the cell under the pointer at once.
    if (OleDragStart(c, r) || GridState() != gsNormal) return true;
    if (c >= FixedCols() && r >= FixedRows()) {
        // A press on a non-fixed cell becomes a range selection. False lets the mouse move go on
        // extending it to the pointer.
        MoveCurrent(c, r, true, true);
        FGridState = gsSelecting;
        return false;
    }
    FGridState = gsSelecting;
    return true;
}

bool TZvGridDragDrop::OleDragStart(int ACol, int ARow)
{
    TZvStringGrid& g = *FGrid;
    TDragDropSettings* s = FDragDropSettings.get();
    // A drag already running from this grid starts no second one.
    if (FDragging) return false;
    const int rc = ACol >= 0 && ACol < g.ColCount() ? g.RealColIndex(ACol) : ACol;
    // With OleColumnsOnly a drag must start on a fixed row.
    if (s->OleColumnsOnly() && !(ARow >= 0 && ARow < g.FixedRows())) return false;
    const TGridRect sel = g.Selection();
    // The text is taken from the selection before any handler runs, so it is what was selected at
    // the press.
    const String text = g.RectToClipboardText(sel, false);
    bool allow = true;
    if (g.OnOleDrag) g.OnOleDrag(&g, ARow, rc, rc >= 0 && ARow >= 0 ? g.GetCellEx(rc, ARow) : String(), allow);
    if (!allow) return false;
    TGridDropSource source(&g);
    if (g.OnOleDragStart) g.OnOleDragStart(&g, ARow, rc);
    g.FireStartBlockFocus(ACol, ARow);
    FDragging = true;
    FDroppedOnSelf = {-1, -1, -1, -1};
    // Whichever way the drag ends, the dragging flag is cleared and the block focus begun above is
    // ended.
    const TScopeExit done([&] {
        FDragging = false;
        g.FireEndBlockFocus();
    });
    DWORD effect = DROPEFFECT_NONE;
    HRESULT answer = DRAGDROP_S_CANCEL;
    // A press on a fixed row with OleColumnDragDrop drags the column and its header picture. Any
    // other press drags the selected cells.
    if (ARow >= 0 && ARow < g.FixedRows() && s->OleColumnDragDrop()) {
        if (g.HeaderDragButton()) g.HeaderDragButton()->SetVisible(false);
        g.ShowHeaderDragPicture(ACol, GetCursorPos());
        const TScopeExit hideButton([&] {
            if (g.HeaderDragButton()) g.HeaderDragButton()->SetVisible(false);
        });
        answer = BeginColumnDragOperation(&source, ACol, DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    } else {
        // The dragged block is kept so that a move can empty it or shift it (RowsDroppedAt).
        FDropSelection = sel;
        if (s->ShowCells()) {
            delete FCellImage;
            FCellImage = g.SelectionToForm(sel);
            FollowDragPicture(GetCursorPos());
            FCellImage->Show();
        }
        const String rtf = ACol >= 0 && ARow >= 0 ? g.GetCellEx(g.RealColIndex(ACol), ARow) : String();
        std::unique_ptr<QBuffer> cells;
        // The formatted cell stream goes with the drag only when the formatted clipboard is
        // allowed; otherwise a null stream is passed.
        if (g.Navigation()->AllowFmtClipboard()) {
            cells = std::make_unique<QBuffer>();
            cells->open(QIODevice::WriteOnly);
            g.SaveRectToBinStream(TRect{sel.Left, sel.Top, sel.Right, sel.Bottom}, cells.get());
        }
        answer = BeginTextDragOperation(&source, text, rtf, effect, DROPEFFECT_COPY | DROPEFFECT_MOVE, cells.get());
        delete FCellImage;
        FCellImage = nullptr;
        // Only a completed move removes the source cells, and OleCopyAlways turns every move into
        // a copy.
        if (answer == DRAGDROP_S_DROP && effect == DROPEFFECT_MOVE && !s->OleCopyAlways()) RemoveDraggedCells();
    }
    // A cancelled drag reports nothing: no cells changed.
    if (answer != DRAGDROP_S_CANCEL && g.OnOleDragStop) g.OnOleDragStop(&g, int(effect));
    // True once a drag has run, even when it was cancelled.
    return true;
}

void TZvGridDragDrop::RemoveDraggedCells()
{
    TZvStringGrid& g = *FGrid;
    const TGridRect src = FDropSelection;
    const TGridRect dropped = FDroppedOnSelf;
    // With no block recorded there is nothing to remove.
    if (src.Left < 0 || src.Top < 0) return;
    g.BeginUpdate();
    // Updates are paired, so the grid repaints once, on every way out.
    const TScopeExit endUpdate([&] { g.EndUpdate(); });
    const bool disjunctRows = g.MouseActions()->DisjunctRowSelect() && g.GetRowSelectCount() > 0;
    // Whole rows go only where the selection is made of whole rows.
    if (FDragDropSettings->OleRemoveRows() && g.Options().Contains(goRowSelect)) {
        if (disjunctRows) {
            g.RemoveSelectedRows();
        } else {
            const int last = std::min(src.Bottom, g.RowCount() - 1);
            // Rows go bottom to top, so the indices still to remove stay valid. For example, rows
            // 3–5 go as 5, 4, 3, stopping at the fixed rows.
            for (int r = last; r >= src.Top && r >= g.FixedRows(); --r) g.RemoveRows(r, 1);
        }
        return;
    }
    if (disjunctRows) {
        // Disjunct selected rows without whole-row removal only lose their selection; no text is
        // cleared.
        g.ClearSelection();
        return;
    }
    for (int r = src.Top; r <= src.Bottom; ++r)
        for (int c = src.Left; c <= src.Right; ++c) {
            // Cells that the drop itself filled in this grid keep their new text.
            if (dropped.Left >= 0 && PointInGridRect(c, r, dropped)) continue;
            if (TZvGridClipboard::MayTouch(g, c, r)) g.SetCellEx(g.RealColIndex(c), r, String());
        }
    // The changed range is reported with real column indices.
    g.FireCellsChanged(TRect{g.RealColIndex(src.Left), src.Top, g.RealColIndex(src.Right), src.Bottom});
}

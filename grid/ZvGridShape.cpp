// The store steps the row and column operations are built on (copying and
// emptying whole rows, columns and cells), and clearing, trimming and
// colouring ranges of cells.
//
// Rows move with the cells of every real column, hidden ones included: the
// store keeps hidden columns in place beyond ColCount, so the copies run
// over AllColCount instead of widening the platform grid.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridUndo.h"

#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <utility>

// ---- Moving whole rows and columns inside the store ------------------------------------------

void TZvStringGrid::TPrivate::CopyStoreRow(int From, int To, bool WithHeight)
{
    // The copy runs over AllColCount so that hidden columns' cells move with the row. The object
    // pointer ends up in both rows until From is emptied or overwritten. A TCellProperties object
    // is told its new row so that it belongs to To.
    const int cols = q->AllColCount();
    for (int c = 0; c < cols; ++c) {
        q->SetGridCell(c, To, q->GetGridCell(c, From));
        TObject* obj = q->GetGridObject(c, From);
        q->SetGridObject(c, To, obj);
        if (auto* props = dynamic_cast<TCellProperties*>(obj)) props->SetOwnerRow(To);
    }
    // Height is copied only when asked for, and only when it differs, which saves a resize for
    // rows already the same height.
    if (WithHeight && q->RowHeights(To) != q->RowHeights(From)) q->SetRowHeights(To, q->RowHeights(From));
}

void TZvStringGrid::TPrivate::EmptyStoreRow(int ARow)
{
    // Objects are unlinked, not freed. This suits a row whose objects were just copied elsewhere,
    // since CopyStoreRow leaves them in both rows.
    const int cols = q->AllColCount();
    for (int c = 0; c < cols; ++c) {
        q->SetGridCell(c, ARow, String());
        q->SetGridObject(c, ARow, nullptr);
    }
}

// Only cell-property objects are told their new column; other objects are left alone.
void TZvStringGrid::TPrivate::TellNewColumn(TObject* Object, int ACol, int)
{
    if (auto* props = dynamic_cast<TCellProperties*>(Object)) props->SetOwnerCol(ACol);
}

void TZvStringGrid::TPrivate::CopyStoreCell(int From, int To, int ARow)
{
    // Works like a row copy for one cell. The text and object go to To, and cell properties learn
    // their new column, while From still holds the same object.
    q->SetGridCell(To, ARow, q->GetGridCell(From, ARow));
    TObject* obj = q->GetGridObject(From, ARow);
    q->SetGridObject(To, ARow, obj);
    if (auto* props = dynamic_cast<TCellProperties*>(obj)) props->SetOwnerCol(To);
}

void TZvStringGrid::TPrivate::EmptyStoreCell(int ACol, int ARow)
{
    q->SetGridCell(ACol, ARow, String());
    q->SetGridObject(ACol, ARow, nullptr);
}

void TZvStringGrid::TPrivate::CopyStoreCol(int From, int To, int Rows)
{
    // Rows counts from row 0, so passing RowCount covers the whole column.
    for (int r = 0; r < Rows; ++r) CopyStoreCell(From, To, r);
}

void TZvStringGrid::TPrivate::EmptyStoreCol(int ACol, int Rows)
{
    for (int r = 0; r < Rows; ++r) EmptyStoreCell(ACol, r);
}

// ---- Clearing --------------------------------------------------------------------------------

void TZvStringGrid::TPrivate::ClearStoreCell(int a, int r)
{
    // With FClearTextOnly set, objects stay and only the text is cleared. Otherwise FNilObjects
    // unlinks the object without freeing it and clears the text at once, even while destroying.
    // Without FNilObjects, the cell's properties go to FreeCellProperties before the object is
    // unlinked.
    if (!FClearTextOnly && q->GetGridObject(a, r)) {
        if (FNilObjects) {
            q->SetGridObject(a, r, nullptr);
            q->SetGridCell(a, r, String());
            return;
        }
        FreeCellProperties(q->PropsAt(a, r));
        q->SetGridObject(a, r, nullptr);
    }
    // Text is left alone while the grid is destroyed, and a cell that is already empty is not
    // written again.
    if (!FDestroying && !q->GetGridCell(a, r).isEmpty()) q->SetGridCell(a, r, String());
}

void TZvStringGrid::ClearRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    PassChangeDoor(TGridChange::Cells);
    // With SaveHiddenCells, each display column is mapped to its store column, so the clear
    // follows what is shown.
    const auto mapped = [&](int i) { return SaveHiddenCells() ? RealColIndex(i) : i; };
    // Negative rows and columns are skipped, so ClearRect(-1, -1, 2, 2) clears columns and rows 0
    // to 2.
    for (int r = ARow1; r <= ARow2; ++r) {
        if (r < 0) continue;
        for (int i = ACol1; i <= ACol2; ++i) {
            if (i < 0) continue;
            const int a = mapped(i);
            // The text is checked before clearing so that only cells that had text are repainted.
            // RepaintCell takes the display column i.
            const bool hadText = !GetGridCell(a, r).isEmpty();
            d->ClearStoreCell(a, r);
            if (hadText && !d->FDestroying) RepaintCell(i, r);
        }
    }
    // Only a rectangle covering every shown cell resets FHasCellProps. With 5 columns and 10 rows,
    // ClearRect(0,0,4,9) resets it and ClearRect(1,0,4,9) does not.
    if (ACol1 <= 0 && ARow1 <= 0 && ACol2 >= ColCount() - 1 && ARow2 >= RowCount() - 1) FHasCellProps = false;
    // The report names the store's columns: the ones actually emptied.
    if (!d->FDestroying && !d->FCellChangeBlocked) FireCellsChanged(TRect{mapped(ACol1), ARow1, mapped(ACol2), ARow2});
}

void TZvStringGrid::TrimRect(int ACol1, int ARow1, int ACol2, int ARow2)
{
    PassChangeDoor(TGridChange::Cells);
    // Rows stop at RowCount and start no lower than 0. Columns start no lower than 0 and run to
    // ACol2, mapped to store columns as in ClearRect.
    for (int r = std::max(ARow1, 0); r <= ARow2 && r < RowCount(); ++r)
        for (int i = std::max(ACol1, 0); i <= ACol2; ++i) {
            const int c = SaveHiddenCells() ? RealColIndex(i) : i;
            const String text = GetCellEx(c, r);
            // Blanks and control characters at either end go, as Trim takes them.
            const String trimmed = Trim(text);
            // Only cells whose text changed are written back.
            if (trimmed != text) SetCellEx(c, r, trimmed);
        }
}

// The column is a display index; TrimRect maps it to its store column.
void TZvStringGrid::TrimColumn(int ACol) { TrimRect(ACol, 0, ACol, RowCount() - 1); }

void TZvStringGrid::TrimRow(int ARow) { TrimRect(0, ARow, ColCount() - 1, ARow); }

void TZvStringGrid::TrimAll() { TrimRect(0, 0, ColCount() - 1, RowCount() - 1); }

void TZvStringGrid::ColorRect(int ACol1, int ARow1, int ACol2, int ARow2, TColor AColor)
{
    // Every cell of the inclusive range goes to SetColors with display indices as given, with no
    // mapping to store columns.
    for (int r = ARow1; r <= ARow2; ++r)
        for (int c = ACol1; c <= ACol2; ++c) SetColors(c, r, AColor);
}

bool TZvStringGrid::IsWideCell(int ACol, int ARow)
{
    // A cell counts as wide when its text starts with a pipe followed by one backslash.
    return GetCellEx(ACol, ARow).startsWith(QStringLiteral("|\\"));
}

void TZvStringGrid::ClearNormalCells()
{
    PassChangeDoor();
    // Nodes are removed before clearing, but only when there are no fixed columns.
    if (FixedCols() == 0 && d->FNumNodes > 0) RemoveAllNodes();
    if (RowCount() <= 0 || ColCount() <= 0) return;
    // Fixed columns, right fixed columns, fixed rows and footers are left out. The column bound
    // comes from AllColCount: 8 columns with 1 fixed and 1 right fixed gives columns 1 to 6.
    ClearRect(FixedCols(), FixedRows(), AllColCount() - d->FFixedRightCols - 1, RowCount() - d->FFixedFooters - 1);
}

void TZvStringGrid::Clear()
{
    // Nothing is cleared while the grid is being destroyed.
    if (d->FDestroying) return;
    PassChangeDoor();
    if (d->FNumNodes > 0) RemoveAllNodes();
    if (RowCount() > 0 && ColCount() > 0) {
        // Every shown cell starts again: undo has nothing of them to give back.
        TZvUndoRowsKeeper undoCells(*this);
        // The keeper forgets every row for which the predicate returns true, which is each row
        // whose real index is not hidden.
        undoCells.Forget([this](int, int Real) { return !IsHiddenRow(Real); });
        // The range runs to AllColCount - 1, so hidden columns kept beyond ColCount are emptied
        // too.
        ClearRect(0, 0, AllColCount() - 1, RowCount() - 1);
    }
    SetIncrSearchText(String());
    if (NumHiddenColumns() > 0) Invalidate();
}

void TZvStringGrid::ClearAll()
{
    Clear();
    TZvUndoRowsKeeper undoCells(*this);
    // After Clear, the undo keeper forgets every row, hidden ones included. Each string kept in
    // the row layout's items is then blanked, and the list counts stay as they were.
    undoCells.Forget([](int, int) { return true; });
    for (const auto& item : d->FRowLayout.Items()) {
        TStringList* kept = item->Items();
        for (int c = 0; c < kept->Count(); ++c) kept->SetStrings(c, String());
    }
}

// Column moves, widths, the column popup menus, the inplace editor's limits
// and the references the items hold to other components.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGridPrivate.h"
#include "platform/Menus.h"

#include <cmath>

// Keeps each column's item with its column and answers input that concerns columns. After a move,
// the item is taken out at its stored index and put back at the new one; that call is bracketed by
// BeginUpdate and EndUpdate. Mouse presses can open the column's popup menu. The current column's
// item supplies the edit mask and edit length. A removed component is cleared from the items that
// refer to it, and a scale change resizes each item's fonts. Handlers that get shown indexes map
// them with RealColIndex before calling ItemOf.
void TZvColumnGrid::ColumnMovedHook(int FromIndex, int ToIndex)
{
    TNoRecursiveUpdateScope scope(FColumns.get());
    // The top row is read before the base hook runs. It is restored afterwards only if it still
    // lies between the fixed rows and the row count.
    const int top = TopRow();
    // The column data has moved by now and, beside hidden columns, so has the
    // shown-to-stored mapping: the data move noted the stored columns it took.
    const TZvGridAxisLayout& layout = ColumnLayout();
    // Both ends are settled before the base hook runs. They come from the layout's note of the
    // move when there is one, or else from mapping the shown indexes.
    const int from = layout.MoveNoted() ? layout.MovedFrom() : RealColIndex(FromIndex);
    const int to = layout.MoveNoted() ? layout.MovedTo() : RealColIndex(ToIndex);
    TZvStringGrid::ColumnMovedHook(FromIndex, ToIndex);
    BeginUpdate();
    // Raised only while the item list is reordered and the top row restored, and lowered before
    // EndUpdate.
    FColMoving = true;
    // The item itself travels with its column, so every setting it holds
    // (popup type and print settings included) stays with it.
    if (from >= 0 && from < FColumns->Count() && to >= 0 && to < FColumns->Count() && from != to) {
        std::unique_ptr<TGridColumnItem> item = FColumns->Extract(from);
        // Inserting at to after the extraction leaves the item at index to. Moving 1 to 3 in
        // A,B,C,D gives A,C,D,B.
        FColumns->FItems.insert(FColumns->FItems.begin() + to, std::move(item));
    }
    if (top >= FixedRows() && top < RowCount()) SetTopRow(top);
    FColMoving = false;
    EndUpdate();
    // The event receives stored indexes, not the shown ones this hook was given.
    if (OnAfterColumnMoved) OnAfterColumnMoved(this, from, to);
}

void TZvColumnGrid::MouseDownHook(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base grid handles the press first. A popup is considered only for a press on a cell
    // whose item has a popup menu.
    TZvStringGrid::MouseDownHook(Button, Shift, X, Y);
    int col = -1, row = -1;
    MouseToCell(X, Y, col, row);
    if (col < 0 || row < 0) return;
    TGridColumnItem* item = ItemOf(RealColIndex(col));
    if (!item || !item->ColumnPopup()) return;
    const TColumnPopupType type = item->ColumnPopupType();
    const bool fixedRow = row < FixedRows();
    bool pops = false;
    if (Button == TMouseButton::mbLeft) {
        if (type != TColumnPopupType::cpFixedCellsLClick && type != TColumnPopupType::cpNormalCellsLClick &&
            type != TColumnPopupType::cpAllCellsLClick)
            return;
        // For the matching button, an All type pops on any row, a Fixed type only on fixed rows,
        // and a Normal type only below them. For example, cpFixedCellsLClick on row 3 with one
        // fixed row gives pops false.
        pops = fixedRow ? type != TColumnPopupType::cpNormalCellsLClick
                        : type != TColumnPopupType::cpFixedCellsLClick;
    } else if (Button == TMouseButton::mbRight) {
        if (type != TColumnPopupType::cpFixedCellsRClick && type != TColumnPopupType::cpNormalCellsRClick &&
            type != TColumnPopupType::cpAllCellsRClick)
            return;
        pops = fixedRow ? type != TColumnPopupType::cpNormalCellsRClick
                        : type != TColumnPopupType::cpFixedCellsRClick;
    } else {
        return;
    }
    const TRect r = TCustomGrid::CellRect(col, row);
    // The menu opens at the cell's bottom-left corner, in screen coordinates.
    const TPoint at = ClientToScreen(TPoint{r.Left, r.Bottom});
    // The handler runs for every press of the matching button, even one where the menu will not
    // pop.
    if (OnColumnPopup) OnColumnPopup(this, col, row, item->ColumnPopup());
    // The handler may have put another menu on the item, or none.
    TPopupMenu* menu = item->ColumnPopup();
    if (!pops || !menu) return;
    menu->SetPopupComponent(this);
    menu->Popup(at.X, at.Y);
}

void TZvColumnGrid::ComponentRemovedHook(TComponent* AComponent, TOperation Operation)
{
    TZvStringGrid::ComponentRemovedHook(AComponent, Operation);
    // Only a removal clears references. Any item whose edit link or popup menu is the removed
    // component has that reference set to null.
    if (Operation != TOperation::opRemove || !FColumns) return;
    for (const auto& item : FColumns->FItems) {
        if (item->EditLink() == AComponent) item->SetEditLink(nullptr);
        if (item->ColumnPopup() == AComponent) item->SetColumnPopup(nullptr);
    }
}

String TZvColumnGrid::GetEditMask(int ACol, int ARow)
{
    const String own = TZvStringGrid::GetEditMask(ACol, ARow);
    // A mask from the string grid wins. Only when it is empty does the current column's item
    // supply its EditMask.
    if (!own.isEmpty()) return own;
    if (Col() >= FixedCols() && Col() < FColumns->Count())
        if (TGridColumnItem* item = ItemOf(RealColIndex(Col()))) return item->EditMask();
    return own;
}

int TZvColumnGrid::GetEditLimit()
{
    // When the current column has an item, its EditLength is the limit; otherwise the string
    // grid's limit applies.
    if (Col() >= FixedCols() && Col() < FColumns->Count())
        if (TGridColumnItem* item = ItemOf(RealColIndex(Col()))) return item->EditLength();
    return TZvStringGrid::GetEditLimit();
}

void TZvColumnGrid::ScaleChangeHook(int M, int D)
{
    TZvStringGrid::ScaleChangeHook(M, D);
    // Equal factors, a zero divisor or design time leave the fonts as they are. Otherwise each
    // size is scaled and rounded: size 9 at 144/96 gives 13.5, rounded to 14.
    if (M == D || D == 0 || d->FDesignTime) return;
    for (const auto& item : FColumns->FItems) {
        item->Font()->SetSize(int(std::lround(double(item->Font()->Size()) * M / D)));
        item->HeaderFont()->SetSize(int(std::lround(double(item->HeaderFont()->Size()) * M / D)));
    }
}

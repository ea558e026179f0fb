// Undo and redo of cell changes, and the keepers of the items' records and columns.

#include "grid/ZvGridUndo.h"
#include "grid/ZvGridStep.h"

#include "grid/ZvBaseGrid.h"
#include "grid/ZvGrid.h"

#include <algorithm>

// ---- Undo and redo -------------------------------------------------------------------------------
void TUndoRedoItem::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TUndoRedoItem*>(source);
    if (!s) return;
    FRow = s->FRow;
    FCol = s->FCol;
    FValue = s->FValue;
    FOrigValue = s->FOrigValue;
    FSequenceStart = s->FSequenceStart;
    FSequenceStop = s->FSequenceStop;
}

TUndoRedoItem* TUndoRedoCollection::Add()
{
    FItems.push_back(std::make_unique<TUndoRedoItem>());
    return FItems.back().get();
}

void TUndoRedoCollection::Delete(int index)
{
    if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

TZvGridUndoRedo::TZvGridUndoRedo(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TUndoRedoCollection>())
{
}

// The grid hears of the end through the free notification it asked for.
TZvGridUndoRedo::~TZvGridUndoRedo() = default;

void TZvGridUndoRedo::SetGrid(TBaseGrid* v)
{
    // Notifications stay asked for both ways: the old grid may still link to this component.
    if (!StoreChanged(FGrid, v)) return;
    if (FGrid) FGrid->FreeNotification(this);
}

void TZvGridUndoRedo::RegisterChange(int ACol, int ARow, const String& OldValue, const String& NewValue)
{
    // A new change ends the redo branch: the undone items would otherwise count as
    // done again and a later Undo would walk back over changes the user never saw.
    DropUndone();
    if (FMaxLevel > 0 && FItems->Count() >= FMaxLevel) FItems->Delete(0);
    TUndoRedoItem* item = FItems->Add();
    item->SetCol(ACol);
    item->SetRow(ARow);
    item->SetValue(NewValue);
    item->SetOrigValue(OldValue);
    FLevel = FItems->Count();
}

void TZvGridUndoRedo::DropUndone()
{
    while (FItems->Count() > FLevel) FItems->Delete(FItems->Count() - 1);
}

void TZvGridUndoRedo::AddMarker(bool start)
{
    DropUndone();
    TUndoRedoItem* item = FItems->Add();
    item->SetCol(-1);
    item->SetRow(-1);
    item->SetSequenceStart(start);
    item->SetSequenceStop(!start);
    FLevel = FItems->Count();
}

void TZvGridUndoRedo::StartSequence() { AddMarker(true); }
void TZvGridUndoRedo::StopSequence() { AddMarker(false); }

namespace {
// A column hidden since still holds the text, but no cell shows it: the
// current column stays where it is.
void MakeCurrent(TBaseGrid& G, int ACol, int ARow)
{
    const int shown = G.DisplColIndex(ACol);
    if (shown >= 0 && shown < G.ColCount() && G.RealColIndex(shown) == ACol) G.SetCol(shown);
    G.SetRow(ARow);
}

// An item's row and column are kept in step with its record and its column
// by the grid that moves them (the string grid): a row of -1 or a column
// below 0 names a record or a column gone, and its text goes into no other.
// A record hidden meanwhile (row -2 - its real row) still takes its text, in
// the cells the string grid keeps for it, and shows it when it comes back.
void WriteItem(TZvGridUndoRedo& Undo, TBaseGrid& G, const TUndoRedoItem& Item, const String& Text,
               const TZvGridUndoRedoEvent& Event)
{
    const int c = Item.Col(), r = Item.Row();
    if (c < 0 || r == -1 || r >= G.RowCount()) return;
    if (r < -1) {
        const int real = -2 - r;
        String old;
        if (!G.HiddenRecordCell(c, real, old)) return;
        if (Event) Event(&Undo, &G, c, r, old, Text);
        G.SetHiddenRecordCell(c, real, Text);
        return;
    }
    if (Event) Event(&Undo, &G, c, r, G.GetCellEx(c, r), Text);
    G.SetCellEx(c, r, Text);
    MakeCurrent(G, c, r);
}
}   // namespace

void TZvGridUndoRedo::UndoItem(TUndoRedoItem* item) { WriteItem(*this, *FGrid, *item, item->OrigValue(), OnUndo); }

void TZvGridUndoRedo::RedoItem(TUndoRedoItem* item) { WriteItem(*this, *FGrid, *item, item->Value(), OnRedo); }

void TZvGridUndoRedo::Undo()
{
    if (FGrid) FGrid->PassChangeDoor(TGridChange::Cells);
    if (!FGrid || FLevel == 0 || FItems->Count() < FLevel) return;
    // A sequence opened and not yet closed holds no change to give back: its
    // start marker is stepped over, never written into the grid as a cell.
    while (FLevel > 0 && FItems->Items(FLevel - 1)->SequenceStart()) --FLevel;
    if (FLevel == 0) return;
    if (FItems->Items(FLevel - 1)->SequenceStop()) {
        --FLevel;
        while (FLevel > 0 && !FItems->Items(FLevel - 1)->SequenceStart()) {
            // A stray stop marker inside the sequence is no cell.
            if (!FItems->Items(FLevel - 1)->SequenceStop()) UndoItem(FItems->Items(FLevel - 1));
            --FLevel;
        }
        if (FLevel > 0) --FLevel;   // past the start marker
        FGrid->Invalidate();
        return;
    }
    UndoItem(FItems->Items(FLevel - 1));
    FGrid->RepaintCell(FGrid->Col(), FGrid->Row());
    --FLevel;
}

void TZvGridUndoRedo::Redo()
{
    if (FGrid) FGrid->PassChangeDoor(TGridChange::Cells);
    if (!FGrid || FLevel >= FItems->Count()) return;
    ++FLevel;
    if (FItems->Items(FLevel - 1)->SequenceStart()) {
        // Up to and past the stop marker; a sequence never closed ends with the list.
        while (FLevel < FItems->Count()) {
            TUndoRedoItem* next = FItems->Items(FLevel);
            ++FLevel;
            if (next->SequenceStop()) break;
            if (!next->SequenceStart()) RedoItem(next);
        }
        FGrid->Invalidate();
        return;
    }
    // A marker without its partner (a stop after an undone start) is no cell.
    if (!FItems->Items(FLevel - 1)->SequenceStop()) RedoItem(FItems->Items(FLevel - 1));
}

void TZvGridUndoRedo::Reset() { FItems->Clear(); }

void TZvGridUndoRedo::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FGrid) FGrid = nullptr;
}

// ---- Undo items kept in step with their records ----------------------------------------------------
TZvUndoRowsKeeper::TZvUndoRowsKeeper(TZvStringGrid& Grid) : FGrid(Grid)
{
    if (const TZvGridStep* open = TZvGridStep::Open(Grid)) FOpen = open->Undo();
    if (FOpen) return;
    TZvGridUndoRedo* undo = Grid.UndoRedo();
    if (!undo) return;
    TUndoRedoCollection* items = undo->Items();
    FReal.reserve(std::size_t(items->Count()));
    FCol.reserve(std::size_t(items->Count()));
    for (int i = 0; i < items->Count(); ++i) {
        const TUndoRedoItem* item = items->Items(i);
        const int row = item->Row();
        const bool marker = item->SequenceStart() || item->SequenceStop();
        const bool gone = marker || row == -1 || row >= Grid.RowCount() || item->Col() < 0;
        FReal.push_back(gone ? -1 : row < 0 ? -2 - row : Grid.RealRowIndex(row));
        FCol.push_back(gone ? -1 : item->Col());
    }
}

TZvUndoRowsKeeper::~TZvUndoRowsKeeper()
{
    if (FOpen) return;
    TZvGridUndoRedo* undo = FGrid.UndoRedo();
    if (!undo) return;
    TUndoRedoCollection* items = undo->Items();
    for (int i = 0; i < items->Count() && i < int(FReal.size()); ++i) {
        TUndoRedoItem* item = items->Items(i);
        if (item->SequenceStart() || item->SequenceStop()) continue;
        const int real = FReal[std::size_t(i)];
        const int col = FCol[std::size_t(i)];
        if (real < 0 || col < 0) {
            item->SetRow(-1);
            item->SetCol(-1);
            continue;
        }
        item->SetCol(col);
        if (FGrid.IsHiddenRow(real)) item->SetRow(-2 - real);
        else item->SetRow(FGrid.DisplRowIndex(real));
    }
}

void TZvUndoRowsKeeper::Reorder(int First, const std::vector<int>& Order, int OnlyCol)
{
    if (FOpen) return FOpen->Reorder(First, Order, OnlyCol);
    if (FReal.empty() || Order.empty()) return;
    const int n = int(Order.size());
    std::vector<int> to(Order.size(), -1);
    for (int i = 0; i < n; ++i) {
        const int from = Order[std::size_t(i)] - First;
        if (from >= 0 && from < n) to[std::size_t(from)] = First + i;
    }
    const auto where = [&](int r) {
        if (FGrid.IsHiddenRow(r)) return r;
        const int d = FGrid.DisplRowIndex(r) - First;
        return d >= 0 && d < n && to[std::size_t(d)] >= 0 ? FGrid.RealRowIndex(to[std::size_t(d)]) : r;
    };
    for (std::size_t i = 0; i < FReal.size(); ++i)
        if (FReal[i] >= 0 && (OnlyCol < 0 || FCol[i] == OnlyCol)) FReal[i] = where(FReal[i]);
}

// ---- Undo items of cells a read replaces --------------------------------------------------------------
TZvUndoReplacedCells::TZvUndoReplacedCells(TZvStringGrid& Grid) : FGrid(Grid)
{
    TZvGridUndoRedo* undo = Grid.UndoRedo();
    if (!undo) return;
    TUndoRedoCollection* items = undo->Items();
    for (int i = 0; i < items->Count(); ++i) {
        const TUndoRedoItem* item = items->Items(i);
        if (item->SequenceStart() || item->SequenceStop() || item->Row() == -1 || item->Col() < 0) continue;
        FTexts.emplace(item, TextOf(*item));
    }
}

TZvUndoReplacedCells::~TZvUndoReplacedCells()
{
    if (FTexts.empty()) return;
    TZvGridUndoRedo* undo = FGrid.UndoRedo();
    if (!undo) return;
    TUndoRedoCollection* items = undo->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TUndoRedoItem* item = items->Items(i);
        const auto was = FTexts.find(item);
        if (was == FTexts.end() || item->Row() == -1 || item->Col() < 0) continue;
        if (item->Row() < FGrid.RowCount() && TextOf(*item) == was->second) continue;
        item->SetRow(-1);
        item->SetCol(-1);
    }
}

String TZvUndoReplacedCells::TextOf(const TUndoRedoItem& Item) const
{
    const int r = Item.Row();
    if (r < -1) return FGrid.GetGridCellsEx(Item.Col(), -2 - r);
    return r < FGrid.RowCount() ? FGrid.GetGridCell(Item.Col(), r) : String();
}

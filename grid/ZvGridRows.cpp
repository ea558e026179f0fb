// Rows: inserting, adding, removing and clearing rows, removing them by check
// box, duplicate text or selection, swapping them and moving them in a sort's
// order with what the grid keeps about them, and the modified and enabled rows.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStep.h"
#include "grid/ZvGridUndo.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/ScopeGuard.h"
#include "platform/SysUtils.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <set>

// ---- Rows a sort moves, with what the grid keeps about them -----------------------------------------------------
void TZvStringGrid::MoveRowsInOrder(int First, const std::vector<int>& Order, bool Checked)
{
    PassChangeDoor();
    const int n = int(Order.size());
    TZvGridStep step(*this, TZvStepKind::SortRows);
    step.Reorder(First, Order);
    if (Checked) ReorderCheckedRows(First, Order);
    else ReorderRows(First, Order);
    const int cols = HasCellProps() ? AllColCount() : 0;   // no cell of the grid has properties to tell
    for (int i = 0; i < n && cols > 0; ++i) {
        if (Order[std::size_t(i)] == First + i) continue;
        for (int c = 0; c < cols; ++c)
            if (auto* props = dynamic_cast<TCellProperties*>(GetGridObject(c, First + i)))
                props->SetOwnerRow(First + i);
    }
}

void TZvStringGrid::SwapRowsWithMarks(int ARow1, int ARow2)
{
    PassChangeDoor();
    const TZvGridStep step(*this, TZvStepKind::SortRows);
    SwapRows(ARow1, ARow2);
}

// ---- Inserting, adding, removing and clearing rows --------------------------------------------------
namespace {
// Drops `count` entries at `index` of a per-row list, as far as the list reaches.
void EraseRowEntries(std::vector<bool>& flags, int index, int count)
{
    if (index >= int(flags.size())) return;
    const int last = std::min(int(flags.size()), index + count);
    flags.erase(flags.begin() + index, flags.begin() + last);
}
} // namespace

void TZvStringGrid::InsertRows(int RowIndex, int RCount, bool UpdateCellControls)
{
    InsertRowsCore(RowIndex, RCount, UpdateCellControls);
}

void TZvStringGrid::InsertRowsCore(int RowIndex, int RCount, bool MoveControls)
{
    if (RCount <= 0 || RowIndex < 0) return;
    // Rows added below the edited one move nothing the edit stands on.
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || RowIndex > Row());
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    PassChangeDoor();
    const bool wasMoving = std::exchange(d->FRowsMoving, true);
    const TScopeExit moved([&] { d->FRowsMoving = wasMoving; });
    RowIndex = std::min(RowIndex, RowCount());
    // Hidden rows at or below the insertion point keep their place among
    // the rows around them: their real indexes move down with the rows.
    const int realAt = RowIndex < RowCount() ? RealRowIndex(RowIndex) : RowCount() + NumHiddenRows();
    TZvGridStep step(*this, TZvStepKind::InsertRows);
    step.MoveRows([&](int r) { return r >= realAt ? r + RCount : r; },
                  MoveControls ? TZvControlsFollow::Yes : TZvControlsFollow::No);
    const int oldCount = RowCount();
    const bool footerLast = d->FFloatingFooter && d->FFloatingFooter->Visible() && RowIndex < oldCount;
    BeginUpdate();
    SetRowCount(oldCount + RCount);
    // The floating footer's row stays the last row.
    // First out of the way of the rows moving down onto its old place.
    if (footerLast) d->CopyStoreRow(oldCount - 1, oldCount + RCount - 1, true);
    const int lastMoved = footerLast ? oldCount - 1 : oldCount;
    for (int i = lastMoved + RCount - 1; i >= RowIndex + RCount; --i) d->CopyStoreRow(i - RCount, i, true);
    for (int i = RowIndex; i < RowIndex + RCount; ++i) {
        d->EmptyStoreRow(i);
        if (RowHeights(i) != DefaultRowHeight()) SetRowHeights(i, DefaultRowHeight());
    }
    d->FRowLayout.Inserted(realAt, RCount);
    EndUpdate();
    if (!d->FDestroying) FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TZvStringGrid::AddRow()
{
    const bool footer = d->FFloatingFooter && d->FFloatingFooter->Visible();
    // The new row, and the clearing of it, come below the edited row: an open edit stays.
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || Row() < RowCount() - 1 || !footer);
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    if (footer) {
        InsertRows(RowCount() - 1, 1, true);
        if (d->FFloatingFooter->FooterStyle() != TFooterStyle::fsFixedLastRow) return;
        ClearRows(RowCount() - 2, 1);
        return;
    }
    InsertRows(RowCount(), 1, true);
    ClearRows(RowCount() - 1, 1);
}

void TZvStringGrid::TPrivate::UnregisterRowControls(int RowIndex, int RCount)
{
    if (!FCellControls || FCellControls->Count() == 0) return;
    const int first = q->RealRowIndex(RowIndex);
    const int last = q->RealRowIndex(RowIndex + RCount - 1);
    for (int i = FCellControls->Count() - 1; i >= 0; --i) {
        TControlItem* ci = FCellControls->GetControl(i);
        if (ci->FY < first || ci->FY > last) continue;
        if (ci->FObject) ci->FObject->SetVisible(false);
        if (TCellProperties* props = q->PropsAt(ci->FX, q->DisplRowIndex(ci->FY))) props->SetControl(nullptr);
        FCellControls->RemoveControl(i);
    }
}

void TZvStringGrid::TPrivate::LowerRealRowIndexes(int RowIndex, int RCount, bool Controls)
{
    // The real rows of the removed grid rows: the first and the last, with
    // any hidden rows lying between them counted out.
    const int firstReal = q->RealRowIndex(RowIndex);
    const int lastReal = q->RealRowIndex(RowIndex + RCount - 1);
    // The controls and undo items are moved while the layout still holds the rows as they were.
    TZvGridRowLayout& layout = FRowLayout;
    TZvGridStep step(*q, TZvStepKind::RemoveRows);
    step.MoveRows(
        [&](int r) {
            if (r >= firstReal && r <= lastReal && !layout.IsHidden(r)) return -1;
            return r - layout.RemovedAbove(r, firstReal, lastReal, RCount);
        },
        Controls ? TZvControlsFollow::Yes : TZvControlsFollow::No);
    layout.Removed(firstReal, lastReal, RCount);
}

void TZvStringGrid::TPrivate::ShiftRowsUp(int RowIndex, int RCount, bool WithHeights)
{
    const int count = q->RowCount();
    for (int i = RowIndex; i + RCount < count; ++i) CopyStoreRow(i + RCount, i, WithHeights);
    for (int i = std::max(RowIndex, count - RCount); i < count; ++i) EmptyStoreRow(i);
}

void TZvStringGrid::RemoveRows(int RowIndex, int RCount)
{
    // Past the last row there is nothing to remove, and a count reaching
    // beyond it stops at the last row.
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    RCount = std::min(RCount, RowCount() - RowIndex);
    // Rows taken below the edited one move nothing the edit stands on, unless
    // the edited row becomes a footer.
    const bool below = RowIndex > Row() && Row() < RowCount() - RCount - d->FFixedFooters;
    const bool aside = std::exchange(d->FChangeAside, d->FChangeAside || below);
    const TScopeExit asideEnds([&] { d->FChangeAside = aside; });
    PassChangeDoor();
    const bool wasMoving = std::exchange(d->FRowsMoving, true);
    const TScopeExit moved([&] { d->FRowsMoving = wasMoving; });
    const TZvGridStep step(*this, TZvStepKind::RemoveRows);
    d->UnregisterRowControls(RowIndex, RCount);
    ClearCellPropertiesRange(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);

    BeginUpdate();
    const int oldTop = TopRow();
    const int oldRow = Row();
    d->LowerRealRowIndexes(RowIndex, RCount, true);
    d->ShiftRowsUp(RowIndex, RCount, true);
    SetRowCount(std::max(1, RowCount() - RCount));
    d->FMaxRowCount -= RCount;
    const int lastNormal = RowCount() - d->FFixedFooters - 1;
    if (oldRow < RowCount() - d->FFixedFooters) {
        if (!(d->FMouseActions && d->FMouseActions->DisjunctRowSelect())) SetRow(oldRow);
        if (oldTop < RowCount() && oldTop >= FixedRows()) SetTopRow(oldTop);
    } else if (lastNormal >= FixedRows()) {
        SetRow(lastNormal);
    }
    EndUpdate();

    FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
    const int visible = VisibleRowCount();
    if (TopRow() >= RowCount() + FixedRows() - visible - 2 && RowCount() - visible - 1 > 0)
        SetTopRow(RowCount() + FixedRows() - visible - 2);
    if (d->FCellControls && d->FCellControls->Count() > 0) CellControlsUpdate(false);
}

void TZvStringGrid::RemoveRowsEx(int RowIndex, int RCount)
{
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    PassChangeDoor();
    const bool wasMoving = std::exchange(d->FRowsMoving, true);
    const TScopeExit moved([&] { d->FRowsMoving = wasMoving; });
    RCount = std::min(RCount, RowCount() - RowIndex);
    const TZvGridStep step(*this, TZvStepKind::RemoveRows);
    const int oldRow = Row();
    const int oldTop = TopRow();
    d->LowerRealRowIndexes(RowIndex, RCount, false);
    BeginUpdate();
    d->ShiftRowsUp(RowIndex, RCount, false);
    SetRowCount(std::max(1, RowCount() - RCount));
    d->FMaxRowCount -= RCount;
    if (oldRow < RowCount()) {
        SetRow(oldRow);
        if (oldTop < RowCount() && oldTop >= FixedRows()) SetTopRow(oldTop);
    } else if (RowCount() > FixedRows()) {
        SetRow(FixedRows());
        SetTopRow(FixedRows());
    }
    EndUpdate();
    FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
}

void TZvStringGrid::RemoveRowsInternal(int RowIndex, int RCount)
{
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    PassChangeDoor();
    RCount = std::min(RCount, RowCount() - RowIndex);
    // Open before the properties go: a merged run the rows leave is known by its cells.
    const TZvGridStep step(*this, TZvStepKind::RemoveRows);
    ClearCellPropertiesRange(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);
    RemoveRowsCore(RowIndex, RCount, true);
}

void TZvStringGrid::RemoveRowsCore(int RowIndex, int RCount, bool MoveControls)
{
    if (RowIndex < 0 || RowIndex >= RowCount() || RCount <= 0) return;
    PassChangeDoor();
    const bool wasMoving = std::exchange(d->FRowsMoving, true);
    const TScopeExit moved([&] { d->FRowsMoving = wasMoving; });
    RCount = std::min(RCount, RowCount() - RowIndex);
    const TZvGridStep step(*this, TZvStepKind::RemoveRows);
    if (MoveControls) d->UnregisterRowControls(RowIndex, RCount);
    const int savedFooters = d->FFixedFooters;
    d->FFixedFooters = 0;
    BeginUpdate();
    const int oldTop = TopRow();
    const int oldRow = Row();
    // Without the controls the real rows stay as they are: only a selection kept by display row closes up.
    if (MoveControls) d->LowerRealRowIndexes(RowIndex, RCount, true);
    else if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect() && !d->FMouseActions->RowSelectPersistent())
        EraseRowEntries(d->FRowSelect, RowIndex, RCount);
    d->ShiftRowsUp(RowIndex, RCount, true);
    SetRowCount(std::max(1, RowCount() - RCount));
    if (oldRow < RowCount() - savedFooters) {
        SetRow(oldRow);
        if (oldTop < RowCount() && oldTop >= FixedRows()) SetTopRow(oldTop);
    } else if (RowCount() - savedFooters - 1 >= FixedRows()) {
        SetRow(RowCount() - savedFooters - 1);
    }
    EndUpdate();
    d->FFixedFooters = savedFooters;
    FireCellsChanged(TRect{0, RowIndex, ColCount() - 1, RowIndex + RCount});
    if (TopRow() >= RowCount() - 1 && RowCount() - 1 >= FixedRows()) SetTopRow(RowCount() - 1);
    if (d->FCellControls && d->FCellControls->Count() > 0) CellControlsUpdate(false);
}

void TZvStringGrid::ClearRows(int RowIndex, int RCount)
{
    if (RowCount() <= 0 || ColCount() <= 0 || RCount <= 0) return;
    ClearRect(0, RowIndex, AllColCount() - 1, RowIndex + RCount - 1);
}

void TZvStringGrid::ClearNormalRows(int RowIndex, int RCount)
{
    if (RowCount() <= 0 || ColCount() <= 0 || RCount <= 0) return;
    ClearRect(FixedCols(), RowIndex, AllColCount() - d->FFixedRightCols - 1, RowIndex + RCount - 1);
}

void TZvStringGrid::AddEmptyRow() { SetRowCount(RowCount() + 1); }

// ---- Removing rows by check box, duplicate text or selection ----------------------------------------
void TZvStringGrid::RemoveCheckedRows(int CheckBoxColumn, bool RemoveChecked)
{
    BeginUpdate();
    for (int r = RowCount() - 1; r >= FixedRows(); --r)
        if (IsChecked(CheckBoxColumn, r) == RemoveChecked) RemoveRows(r, 1);
    EndUpdate();
}

void TZvStringGrid::RemoveDuplicates(int ACol, bool DoCase)
{
    PassChangeDoor();
    Q_UNUSED(DoCase);   // the look-up ignores case either way; only the kept spelling differs
    const int c = RealColIndex(ACol);
    QSet<String> seen;
    BeginUpdate();
    int r = FixedRows();
    while (r < RowCount() - d->FFixedFooters) {
        const String key = GetCellEx(c, r).toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            ++r;
            continue;
        }
        RemoveRowsInternal(r, 1);
    }
    EndUpdate();
}

bool TZvStringGrid::TPrivate::RowSelectedForRemoval(int ARow)
{
    if (FMouseActions->RowSelectPersistent()) {
        const int real = q->RealRowIndex(ARow);
        return real >= 0 && real < int(FRowSelect.size()) && FRowSelect[std::size_t(real)];
    }
    return ARow >= 0 && ARow < int(FRowSelect.size()) && FRowSelect[std::size_t(ARow)];
}

void TZvStringGrid::RemoveSelectedRows()
{
    BeginUpdate();
    if (d->FMouseActions && d->FMouseActions->DisjunctRowSelect()) {
        std::vector<int> rows;
        for (int r = RowCount() - d->FFixedFooters - 1; r >= FixedRows(); --r)
            if (d->RowSelectedForRemoval(r)) rows.push_back(r);
        // Bottom up, so the rows still to go keep their indexes.
        for (int r : rows) RemoveRowsInternal(r, 1);
        ClearRowSelect();
    } else {
        const TGridRect s = Selection();
        const int top = std::min(s.Top, s.Bottom), bottom = std::max(s.Top, s.Bottom);
        for (int r = bottom; r >= top; --r) RemoveRowsInternal(r, 1);
    }
    EndUpdate();
}

void TZvStringGrid::RemoveUnSelectedRows()
{
    BeginUpdate();
    for (int r = RowCount() - d->FFixedFooters - 1; r >= FixedRows(); --r)
        if (!GetRowSelect(r)) RemoveRowsInternal(r, 1);
    if (d->FMouseActions && d->FMouseActions->RowSelectPersistent())
        SelectRows(FixedRows(), RowCount() - FixedRows());
    else
        ClearRowSelect();
    EndUpdate();
}

// ---- Swapping rows ----------------------------------------------------------------------------------
void TZvStringGrid::SwapRows(int Index, int Index2)
{
    if (Index == Index2 || Index < 0 || Index2 < 0 || Index >= RowCount() || Index2 >= RowCount()) return;
    PassChangeDoor();
    // The row beyond the last one serves as the spare; its cells are only dropped.
    const int spare = RowCount();
    TZvGridStep step(*this, TZvStepKind::SwapRows);
    step.MoveRows([&, a = RealRowIndex(Index), b = RealRowIndex(Index2)](int r) { return r == a ? b : r == b ? a : r; });
    d->CopyStoreRow(Index, spare, false);
    d->CopyStoreRow(Index2, Index, false);
    d->CopyStoreRow(spare, Index2, false);
    d->EmptyStoreRow(spare);
    const int h1 = RowHeights(Index), h2 = RowHeights(Index2);
    if (h1 != h2) {
        SetRowHeights(Index, h2);
        SetRowHeights(Index2, h1);
    }
    Invalidate();
}

// ---- Modified and enabled rows ----------------------------------------------------------------------
namespace {
void GrowIntList(TIntList& list, int index)
{
    // A negative row is the caller's fault, not a reason to grow.
    if (index < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    while (list.Count() <= index) list.Add(0);
}
}   // namespace

// The modified and enabled marks are kept by real row, the record's own
// place, and follow it through every row step (ZvGridStep.cpp). A caller
// holding a display row goes through the Shown doors below.
bool TZvStringGrid::GetRowModified(int ARow)
{
    if (ARow < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    return ARow < d->FModifiedRows->Count() && d->FModifiedRows->Items(ARow) == 1;
}

void TZvStringGrid::SetRowModified(int ARow, bool Value)
{
    GrowIntList(*d->FModifiedRows, ARow);
    d->FModifiedRows->SetItems(ARow, Value ? 1 : 0);
    if (!IsHiddenRow(ARow)) RepaintCell(0, DisplRowIndex(ARow));
}

void TZvStringGrid::SetShownRowModified(int ARow, bool Value)
{
    if (ARow < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    SetRowModified(RealRowIndex(ARow), Value);
}

int TZvStringGrid::ModifiedRowCount()
{
    int n = 0;
    for (int i = 0; i < d->FModifiedRows->Count(); ++i)
        if (d->FModifiedRows->Items(i) == 1) ++n;
    return n;
}

bool TZvStringGrid::GetRowEnabled(int ARow)
{
    if (ARow < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    return ARow >= d->FEnabledRows->Count() || d->FEnabledRows->Items(ARow) == 0;
}

bool TZvStringGrid::GetShownRowEnabled(int ARow)
{
    if (ARow < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    return GetRowEnabled(RealRowIndex(ARow));
}

void TZvStringGrid::SetRowEnabled(int ARow, bool Value)
{
    if (ARow < 0) throw EZvGridError(QStringLiteral("Invalid row accessed"));
    if (ARow == RealRowIndex(Row())) {
        for (int r = FixedRows(); r < RowCount(); ++r) {
            if (RealRowIndex(r) != ARow && GetShownRowEnabled(r)) {
                SetRow(r);
                break;
            }
        }
    }
    d->FUseEnabledRows = true;
    GrowIntList(*d->FEnabledRows, ARow);
    d->FEnabledRows->SetItems(ARow, Value ? 0 : 1);
    if (!IsHiddenRow(ARow)) RepaintRow(DisplRowIndex(ARow));
}

void TZvStringGrid::ClearModifiedRows()
{
    d->FModifiedRows->Clear();
    Invalidate();
}

// Tab and advance navigation: the moves the grid and every inplace editor
// share, so Tab and Enter behave alike whoever has the focus.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"

#include "platform/ScopeGuard.h"

void TZvStringGrid::MoveToFirstRow()
{
    SetRow(FixedRows());
}

// The row and column events see every move; the cell event stays quiet while
// the advance rule moves the cursor, as the advance has asked it once already.
bool TZvStringGrid::FireCellChanging(int OldRow, int OldCol, int NewRow, int NewCol)
{
    bool allow = true;
    if (NewRow != OldRow && OnRowChanging) OnRowChanging(this, OldRow, NewRow, allow);
    if (NewCol != OldCol && OnColChanging) OnColChanging(this, OldCol, NewCol, allow);
    if (NewRow == OldRow && NewCol == OldCol) return allow;
    if (!d->FDisableChange && OnCellChanging) OnCellChanging(this, OldRow, OldCol, NewRow, NewCol, allow);
    return allow;
}

bool TZvStringGrid::TPrivate::FireAdvanceCellChanging(int OldRow, int OldCol, int NewRow, int NewCol)
{
    bool allow = true;
    if (q->OnCellChanging) q->OnCellChanging(q, OldRow, OldCol, NewRow, NewCol, allow);
    return allow;
}

int TZvStringGrid::FirstDataColumn()
{
    // The node column stays out of navigation.
    return FixedCols() == 0 && HasNodes() ? 1 : FixedCols();
}

int TZvStringGrid::VisibleFixedRightCols()
{
    int n = d->FFixedRightCols;
    const int all = AllColCount();
    for (int c = all - d->FFixedRightCols; c < all; ++c)
        if (c >= 0 && IsHiddenColumn(c)) --n;
    return std::max(0, n);
}

bool TZvStringGrid::IsTabStopCell(int ACol, int ARow)
{
    bool accept;
    // Editing switched off by a read-only cell on the way still counts as editing.
    if (Options().Contains(goEditing) || d->FEditingDisabled) accept = IsEditable(RealColIndex(ACol), ARow);
    // A fixed column or row is never a stop, whatever the fixed-cell rules say.
    else accept = ACol >= FixedCols() && ARow >= FixedRows() && !IsFixed(ACol, ARow);
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, accept);
    return accept;
}

int TZvStringGrid::FirstTabStopCol(int ARow)
{
    for (int c = 0; c < ColCount(); ++c)
        if (IsTabStopCell(c, ARow)) return c;
    return -1;
}

int TZvStringGrid::LastTabStopCol(int ARow)
{
    for (int c = ColCount() - 1; c >= 0; --c)
        if (IsTabStopCell(c, ARow)) return c;
    return -1;
}

void TZvStringGrid::TPrivate::JumpToCell(int ACol, int ARow)
{
    q->TBaseGrid::FocusCell(ACol, ARow, true);
}

// ---- Tab ----------------------------------------------------------------------------------------
// Tab wrapping onto the next row goes around the selection rules (the force
// flag is up), so it asks the row, the cell and the column itself, once, with
// one answer; a refusal leaves the cursor where it was.
void TZvStringGrid::TPrivate::TabWrapToRow(int NewCol, int NewRow)
{
    bool allow = true;
    if (NewRow != q->Row() && q->OnRowChanging) q->OnRowChanging(q, q->Row(), NewRow, allow);
    if (q->OnCellChanging) q->OnCellChanging(q, q->Row(), q->Col(), NewRow, NewCol, allow);
    if (NewCol != q->Col() && q->OnColChanging) q->OnColChanging(q, q->Col(), NewCol, allow);
    if (allow) JumpToCell(NewCol, NewRow);
}

bool TZvStringGrid::TabToNextCell(bool Backward)
{
    // Every step of the walk would ask the open edit's check again.
    if (!d->CheckUncheckedEdit()) return true;
    if (OnKeyDown) {
        WORD key = VK_TAB;
        TShiftState shift;
        if (Backward) shift.Include(ssShift);
        OnKeyDown(this, key, shift);
        if (key != VK_TAB) return true;
    }
    const TGridCoord start{Col(), Row()};
    if (start == d->FLastTabCell) return true;
    d->FLastTabCell = start;

    bool handedOn = false;
    // A grid without any cell that may take the Tab would cycle for ever:
    // one full pass over the grid is the bound, and then the cell stays.
    const int limit = std::max(1, ColCount() * RowCount());
    for (int step = 0;; ++step) {
        bool again = false;
        d->TabMove(Backward, handedOn, again);
        if (!again && (Options().Contains(goEditing) || d->FEditingDisabled) && !IsEditable(RealColIndex(Col()), Row()))
            again = true;
        if (!again) break;
        if (step >= limit || TGridCoord{Col(), Row()} == start) {
            if (TGridCoord{Col(), Row()} != start) d->JumpToCell(start.X, start.Y);
            break;
        }
    }

    if (d->FNavigation->AdvanceAutoEdit() && !IsCheckOrButtonCell(RealColIndex(Col()), Row()))
        SimulateCellClick(Col(), Row());
    d->FLastTabCell = {-1, -1};
    if (d->FNavigation->AlwaysEdit() && CanFocus()) SetFocus();
    return !handedOn;
}

// One step of Tab from the current cell. HandedOn is set (once) when the
// walk left the grid's end and the focus went to the next control; Again
// when the step ended inside a merged area and must go on.
void TZvStringGrid::TPrivate::TabMove(bool Backward, bool& HandedOn, bool& Again)
{
    const int lastDataRow = q->RowCount() - FFixedFooters - 1;
    const int rightEnd = q->ColCount() - q->VisibleFixedRightCols();
    const int fdc = q->FirstDataColumn();
    bool handOn = false;

    if (Backward) {
        if (FNavigation->TabAdvanceDirection() != TAdvanceDirection::adLeftRight) {
            if (q->Row() > q->FixedRows()) q->SetRow(q->Row() - 1);
            else {
                q->SetRow(lastDataRow);
                q->SetCol(q->Col() > fdc ? q->Col() - 1 : rightEnd - 1);
            }
        } else if (q->Col() > fdc) {
            int found = -1;
            for (int c = q->Col() - 1; c >= fdc; --c)
                if (q->IsTabStopCell(c, q->Row()) && q->IsBaseCell(q->RealColIndex(c), q->Row())) {
                    found = c;
                    break;
                }
            if (found >= 0) q->SetCol(found);
            else {
                const int r = q->Row() > q->FixedRows() ? q->Row() - 1 : lastDataRow;
                const int c = q->LastTabStopCol(r);
                if (c != -1) {
                    JumpToCell(c, r);
                    if (r == lastDataRow) q->ScrollInView(c, r);
                }
                const TPoint b = q->BaseCell(q->RealColIndex(q->Col()), q->Row());
                if (b.X != q->RealColIndex(q->Col()) || b.Y != q->Row()) JumpToCell(q->DisplColIndex(b.X), b.Y);
            }
        } else {
            int c = rightEnd - 1;
            while (c > q->FixedCols() && !q->IsTabStopCell(c, q->Row())) --c;
            q->SetCol(c);
            q->SetRow(q->Row() > q->FixedRows() ? q->Row() - 1 : lastDataRow);
        }
        return;
    }

    const TPoint span = q->CellSpan(q->RealColIndex(q->Col()), q->Row());
    if (FNavigation->TabAdvanceDirection() != TAdvanceDirection::adLeftRight) {
        if (q->Row() + span.Y + 1 <= lastDataRow) q->SetRow(q->Row() + span.Y + 1);
        else {
            q->MoveToFirstRow();
            if (q->Col() < rightEnd - 1) q->SetCol(q->Col() + 1);
            else {
                q->SetCol(fdc);
                handOn = true;
            }
        }
    } else if (q->Col() + span.X + 1 < rightEnd) {
        int target = q->Col() + span.X + 1;
        while (target < rightEnd && !q->IsTabStopCell(target, q->Row())) ++target;
        if (target >= rightEnd) {
            FForceSelect = true;
            if (q->Row() < lastDataRow) {
                const int t = q->FirstTabStopCol(q->Row() + 1);
                const int newCol = t == -1 ? q->FixedCols() : t;
                TabWrapToRow(newCol, q->Row() + 1);
            } else {
                const int t = q->FirstTabStopCol(q->FixedRows());
                if (t != -1) JumpToCell(t, q->FixedRows());
                handOn = true;
            }
            FForceSelect = false;
        } else {
            q->SetCol(target);
        }
        if (!q->IsBaseCell(q->RealColIndex(q->Col()), q->Row())) Again = true;
    } else if (q->Row() < lastDataRow) {
        const int next = q->Row() + 1;
        int c = fdc;
        while (c < q->ColCount() && !(q->IsBaseCell(q->RealColIndex(c), next) && q->IsTabStopCell(c, next))) ++c;
        if (c >= q->ColCount()) {
            int r = next + 1;
            while (r <= lastDataRow && q->FirstTabStopCol(r) == -1) ++r;
            if (r <= lastDataRow) JumpToCell(q->FirstTabStopCol(r), r);
            else {
                JumpToCell(q->ColCount() - 1, q->RowCount() - 1);
                Again = true;
            }
        } else {
            FForceSelect = true;
            TabWrapToRow(c, next);
            FForceSelect = false;
        }
    } else {
        if (FNavigation->TabToNextAtEnd() || !FNavigation->AdvanceInsert()) q->MoveToFirstRow();
        else {
            bool canAdd = true;
            q->FireCanAddRow(canAdd);
            if (canAdd) {
                if (FFloatingFooter->Visible()) {
                    q->InsertRows(q->RowCount() - 1, 1);
                    q->SetRow(q->RowCount() - 2);
                } else {
                    q->SetRowCount(q->RowCount() + 1);
                    q->SetRow(q->RowCount() - 1);
                }
                if (q->OnAutoAddRow) q->OnAutoAddRow(q, q->RowCount() - FFixedFooters - 1);
            } else {
                q->MoveToFirstRow();
            }
        }
        const int t = q->FirstTabStopCol(q->Row());
        if (t != -1) q->SetCol(t);
        handOn = true;
    }

    if (handOn && q->Parent() && FNavigation->TabToNextAtEnd() && !HandedOn) {
        PostMessage(q->Parent(), WM_KEYDOWN, VK_TAB, 0);
        HandedOn = true;
    }
}

// ---- Advance after an edit or on Enter ------------------------------------------------------------
void TZvStringGrid::AdvanceToNextCell(int ACol, int ARow, bool Force, bool AutoEdit, bool Forward, bool Internal,
                                      bool ReopenEditor)
{
    if (!d->FNavigation->AdvanceOnEnter() && !Force) return;
    if (d->FMouseActions->RangeSelectAndEdit() && !Options().Contains(goEditing)) SetOptions(Options() + goEditing);
    if (!Internal) d->FAdvanceOrigin = {ACol, ARow};
    d->FStartEditChar = QChar();
    const TGridCoord startCell{Col(), Row()};

    // Skipping read-only cells walks on from each one; on a grid whose
    // remaining cells are all read-only the walk would never end, so it
    // stops after one pass or at a dead end and the current cell stays.
    const int limit = std::max(1, ColCount() * RowCount());
    int c = ACol, r = ARow;
    for (int step = 0;; ++step) {
        const int fromC = c, fromR = r;
        bool stop = false;
        d->AdvanceTarget(c, r, Forward, stop);
        if (stop) return;
        bool canEdit = true;
        QueryCellEditable(RealColIndex(c), r, canEdit);
        if (canEdit) {
            int newRow = r, newCol = c;
            bool allow = true;
            if (OnAutoAdvance) OnAutoAdvance(this, d->FAdvanceOrigin.Y, d->FAdvanceOrigin.X, newRow, newCol, allow);
            if (allow) allow = d->FireAdvanceCellChanging(d->FAdvanceOrigin.Y, d->FAdvanceOrigin.X, newRow, newCol);
            d->FDisableChange = true;
            const TScopeExit quiet([this] { d->FDisableChange = false; });
            if (allow) {
                SetCol(newCol);
                SetRow(newRow);
            } else {
                CellSelectHook(startCell.X, startCell.Y);
            }
            break;
        }
        if (!d->FNavigation->AdvanceSkipReadOnlyCells()) {
            SetCol(c);
            SetRow(r);
            break;
        }
        if (step >= limit || (c == fromC && r == fromR)) return;
    }

    if (!ReopenEditor) return;
    const bool checkTarget = IsCheckOrButtonCell(RealColIndex(Col()), Row());
    if ((AutoEdit && d->FNavigation->AdvanceAutoEdit()) || checkTarget) {
        if (!IsEditable(RealColIndex(Col()), Row())) return;
        ShowEditor();
        if (checkTarget) {
            const TGridCoord target{Col(), Row()};
            d->FDisableChange = true;
            SetCol(startCell.X);
            SetRow(startCell.Y);
            SetCol(target.X);
            SetRow(target.Y);
            if (!IsCheckOrButtonCell(RealColIndex(startCell.X), startCell.Y)) {
                const TRect rc = CellRect(target.X, target.Y);
                d->ReplayClick(rc.Left + 2, rc.Top + 2);
                if (d->FNavigation->AdvanceDirection() != TAdvanceDirection::adLeftRight) HideInplaceEdit();
            }
            d->FDisableChange = false;
        }
        d->FireAdvanceCellChanging(startCell.Y, startCell.X, Row(), Col());
        TEditorType ed = d->FDefaultEditor;
        QueryEditorType(RealColIndex(startCell.X), startCell.Y, ed);
        if (!KeepsEditorOnAdvance(ed)) HideInplaceEdit();
    }

    if (d->FMouseActions->DisjunctRowSelect()) {
        ClearRowSelect();
        SetRowSelect(Row(), true);
    }
}

// The next cell from (ACol, ARow) in the advance direction; Stop when the
// advance ends without a move (a new row that no column may edit).
void TZvStringGrid::TPrivate::AdvanceTarget(int& ACol, int& ARow, bool Forward, bool& Stop)
{
    const TAdvanceDirection dir = FNavigation->AdvanceDirection();
    const int fdc = q->FirstDataColumn();
    const int lastDataRow = q->RowCount() - FFixedFooters - 1;
    const TPoint span = q->CellSpan(q->RealColIndex(ACol), ARow);

    if (!Forward) {
        if (dir == TAdvanceDirection::adLeftRight) {
            if (ACol > fdc) --ACol;
            else {
                ARow = ARow == q->FixedRows() ? lastDataRow : ARow - 1;
                ACol = q->ColCount() - FFixedRightCols - 1;
            }
        } else if (dir == TAdvanceDirection::adTopBottom) {
            if (ARow > q->FixedRows()) --ARow;
            else {
                ACol = ACol == fdc ? q->ColCount() - FFixedRightCols - 1 : ACol - 1;
                ARow = lastDataRow;
            }
        }
        return;
    }

    if (dir == TAdvanceDirection::adLeftRight || dir == TAdvanceDirection::adLeftRightInRow) {
        if (ACol + span.X < q->ColCount() - q->VisibleFixedRightCols() - 1) ACol += span.X + 1;
        else if (dir == TAdvanceDirection::adLeftRightInRow) {
            if (FNavigation->AdvanceOnEnterLoop()) ACol = fdc;
        } else if (ARow < lastDataRow) {
            ++ARow;
            ACol = fdc;
        } else if (FNavigation->AdvanceInsert()) {
            bool canAdd = true;
            q->FireCanAddRow(canAdd);
            ACol = fdc;
            if (canAdd) {
                q->AddRow();
                ++ARow;
                if (q->OnAutoAddRow) q->OnAutoAddRow(q, q->RowCount() - FFixedFooters - 1);
                bool any = false;
                for (int c = fdc; c < q->ColCount() && !any; ++c) any = q->IsEditable(q->RealColIndex(c), ARow);
                if (!any) {
                    JumpToCell(ACol, std::min(ARow, q->RowCount() - 1));
                    Stop = true;
                }
            }
        } else if (FNavigation->AdvanceOnEnterLoop()) {
            ARow = q->FixedRows();
            ACol = fdc;
        }
        return;
    }

    if (ARow + 1 != q->RowCount() - FFixedFooters) ++ARow;
    else if (dir == TAdvanceDirection::adTopBottomInCol) ARow = q->FixedRows();
    else {
        if (ACol + 1 != q->ColCount() - FFixedRightCols) {
            ARow = q->FixedRows();
            ++ACol;
            if (ACol >= q->ColCount()) ACol = fdc;
        } else if (FNavigation->AdvanceInsert()) {
            q->SetColCount(q->ColCount() + 1);
            ACol += span.X + 1;
            ARow = q->FixedRows();
            if (q->OnAutoInsertCol) q->OnAutoInsertCol(q, q->ColCount() - FFixedRightCols - 1);
        } else {
            ARow = q->FixedRows();
            ACol = fdc;
        }
        q->Invalidate();
    }
}

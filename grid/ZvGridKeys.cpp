// Keyboard handling and the incremental lookup. The grid's own rules run
// before and after the base grid's key processing and, for some keys,
// instead of it.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"

#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLUtil.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"
#include "platform/Regional.h"
#include "platform/StdCtrls.h"

namespace {

bool IsNavigationKey(WORD key)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return true;
    default: return false;
    }
}

bool IsKeyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

// A selection with its corners in reading order, however it was dragged.
TGridRect Ordered(const TGridRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

} // namespace

void TZvStringGrid::F2KeyHook() {} // a descendant's hook; the string grid adds nothing after F2
void TZvStringGrid::InplaceEditKeyHook(WORD&, TShiftState) {} // a descendant's hook for the text editor's keys
void TZvStringGrid::InplaceEditMessageHook(TMessage&) {} // a descendant's hook for the text editor's messages

bool TZvStringGrid::IsOnLastDataRow()
{
    return Row() + 1 == RowCount() - d->FFixedFooters || (Row() + 2 == RowCount() && d->FFloatingFooter->Visible());
}

void TZvStringGrid::AppendRowOnArrowDown()
{
    bool canAdd = true;
    if (OnCanAddRow) OnCanAddRow(this, canAdd);
    if (!canAdd) return;
    const bool footer = d->FFloatingFooter->Visible();
    AddEmptyRow();
    auto clearRow = [this](int r) {
        for (int c = 0; c < AllColCount(); ++c) {
            SetGridCell(c, r, String());
            ClearCellObject(c, r);
        }
    };
    if (footer && RowCount() >= 2) {
        // The footer stays the last row (the row count has carried its texts
        // down already): they are kept while the new data row is cleared.
        const int last = RowCount() - 1;
        std::vector<String> saved;
        for (int c = 0; c < AllColCount(); ++c) saved.push_back(GetGridCell(c, last));
        clearRow(last - 1);
        for (int c = 0; c < AllColCount(); ++c) SetGridCell(c, last, saved[std::size_t(c)]);
    } else {
        clearRow(RowCount() - 1);
    }
    if (footer || d->FFixedFooters > 0) SetRow(Row() + 1);
    if (footer) CalcFooter(-1);
    if (OnAutoAddRow) OnAutoAddRow(this, RowCount() - d->FFixedFooters - 1);
}

void TZvStringGrid::TPrivate::FireKeyDownCopy(WORD Key, TShiftState Shift)
{
    if (q->OnKeyDown) q->OnKeyDown(q, Key, Shift);
}

bool TZvStringGrid::TPrivate::CellHasFormControl(int ACol, int ARow)
{
    if (!FEnableHTML) return false;
    const String text = q->GetCellEx(q->RealColIndex(ACol), ARow);
    return CellTextKind(text, true) == ctHTML && text.toUpper().contains(QStringLiteral("<CONTROL"));
}

void TZvStringGrid::KeyPress(QChar& Key)
{
    KeyPressHook(Key);
}

void TZvStringGrid::KeyDownHook(WORD& Key, TShiftState Shift)
{
    if (d->OpenPickListByKey(Key, Shift)) {
        Key = 0;
        return;
    }
    const TGridCoord before{Col(), Row()};
    const WORD key = Key;
    TBaseGrid::KeyDownHook(Key, Shift);
    if (Shift.Contains(ssCtrl) && (key == VK_DOWN || key == VK_UP) && d->FNavigation->CursorMoveRows())
        d->MoveSelectedRowsByKey(key == VK_DOWN);
    if (d->FNavigation->CursorAdvance() != TCursorAdvance::caDefault) d->WrapCursorAtEdge(key, before);
    d->SkipDisabledRowByKey(key, before.Y);
    if (TZvStringGrid* other = d->FSyncGrid->Grid(); other && other != this && !d->FSyncing) {
        d->FSyncing = true;
        const TScopeExit done([this] { d->FSyncing = false; });
        if (d->FSyncGrid->SelectionColumn() && Col() < other->ColCount()) other->SetCol(Col());
        if (d->FSyncGrid->SelectionRow() && Row() < other->RowCount()) other->SetRow(Row());
    }
}

// The keys that open a pick list also open the cell's editor: a user
// reaching a combo or drop-down cell by the cursor drops its list without
// first opening the editor, and Alt+Down must not move the cursor off the
// cell instead.
bool TZvStringGrid::TPrivate::OpenPickListByKey(WORD Key, TShiftState Shift)
{
    const bool plain = !Shift.Contains(ssCtrl) && !Shift.Contains(ssShift);
    const bool toggle = plain && (Key == VK_F4 ? !Shift.Contains(ssAlt)
                                               : (Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt));
    // The key that just ended an edit on this cell (Alt+Up) moves on; it does not open the edit again.
    if (!toggle || FInEditMode || FBlockFocus || !q->Options().Contains(goEditing)) return false;
    const TPoint base = q->BaseCell(q->RealColIndex(q->Col()), q->Row());
    if (!q->IsEditable(base.X, base.Y)) return false;
    TEditorType kind = FDefaultEditor;
    q->QueryEditorType(base.X, base.Y, kind);
    const bool combo = kind == TEditorType::edComboEdit || kind == TEditorType::edComboList;
    const bool dropDown = (kind >= TEditorType::edTrackbarDropDown && kind <= TEditorType::edZvGridDropDown);
    if (!combo && !dropDown) return false;
    q->ShowInplaceEdit();
    if (combo) {
        auto* box = dynamic_cast<TComboBox*>(q->EditCtrl());
        if (box && box->Visible() && !box->DroppedDown()) box->SetDroppedDown(true);
    } else if (TZvCellEditor* editor = MadeCellEditor(kind); editor && editor->EditorControl()->Visible()) {
        // Every drop-down edit opens its pop-up on F4 (unless it opened by itself).
        if (!editor->PopupOpen()) editor->EditorControl()->Perform(WM_KEYDOWN, VK_F4, 0);
    }
    return true;
}

// Ctrl+Up and Ctrl+Down carry the selected rows one row along; the cursor and
// the selection go with them.
void TZvStringGrid::TPrivate::MoveSelectedRowsByKey(bool Down)
{
    const TGridRect sel = FSelectionBeforeKey;
    const int top = sel.Top, bottom = sel.Bottom, count = bottom - top + 1;
    if (Down ? bottom >= q->RowCount() - 1 : top <= q->FixedRows()) {
        // The platform has stepped the cursor already; a block at the edge stays, and so does it.
        q->SetSelection(sel);
        return;
    }
    const int to = Down ? top + 1 : top - 1;
    if (count == 1) {
        q->MoveRow(top, to);
        q->SetSelection(GridRect({sel.Left, to}, {sel.Right, to}));
        q->SetRow(to);
    } else {
        q->MoveRows(top, to, count);
        q->SetSelection(GridRect({q->FixedCols(), to}, {q->ColCount() - 1, to + count - 1}));
    }
}

// With CursorAdvance the cursor leaving an edge comes in at the opposite one
// (caLoop); caSnake also steps to the neighbouring row or column.
void TZvStringGrid::TPrivate::WrapCursorAtEdge(WORD Key, TGridCoord Before)
{
    const bool snake = FNavigation->CursorAdvance() == TCursorAdvance::caSnake;
    const int lastCol = q->ColCount() - FFixedRightCols - 1;
    const int lastRow = q->RowCount() - FFixedFooters - 1;
    TGridCoord to{-1, -1};
    switch (Key) {
    case VK_LEFT:
        if (Before.X != q->FixedCols()) return;
        to = {lastCol, Before.Y};
        if (snake && Before.Y > q->FixedRows()) --to.Y;
        break;
    case VK_UP:
        if (Before.Y != q->FixedRows()) return;
        to = {Before.X, lastRow};
        if (snake && Before.X > q->FixedCols()) --to.X;
        break;
    case VK_RIGHT:
        if (Before.X != q->ColCount() - 1) return;
        to = {q->FixedCols(), Before.Y};
        if (snake && Before.Y < lastRow) ++to.Y;
        break;
    case VK_DOWN:
        if (Before.Y != q->RowCount() - 1) return;
        to = {Before.X, q->FixedRows()};
        if (snake && Before.X < lastCol) ++to.X;
        break;
    default: return;
    }
    if (to.X < q->FixedCols() || to.Y < q->FixedRows() || to.X >= q->ColCount() || to.Y >= q->RowCount()) return;
    q->TBaseGrid::FocusCell(to.X, to.Y, true);
}

// Up and Down step over disabled rows when the grid keeps a row-enabled table.
void TZvStringGrid::TPrivate::SkipDisabledRowByKey(WORD Key, int RowBefore)
{
    if (!FUseEnabledRows || !FNavigation->SkipDisabledRows() || q->Row() != RowBefore) return;
    if (Key == VK_UP) {
        for (int r = RowBefore - 1; r >= q->FixedRows(); --r)
            if (q->GetShownRowEnabled(r)) {
                q->SetRow(r);
                return;
            }
    } else if (Key == VK_DOWN) {
        for (int r = RowBefore + 1; r < q->RowCount(); ++r)
            if (q->GetShownRowEnabled(r)) {
                q->SetRow(r);
                return;
            }
    }
}

// ---- Key up --------------------------------------------------------------------------------------
void TZvStringGrid::KeyUp(WORD& Key, TShiftState Shift) { KeyUpHook(Key, Shift); }

void TZvStringGrid::KeyUpHook(WORD& Key, TShiftState Shift)
{
    const WORD key = Key;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE: SetIncrSearchText(String()); break;
    default: break;
    }
    const TGridRect before = Ordered(Selection());
    TBaseGrid::KeyUp(Key, Shift);
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    const bool tab = key == VK_TAB && Options().Contains(goTabs);
    if (d->FNavigation->AlwaysEdit() && (arrow || tab)) {
        const int rc = RealColIndex(Col());
        const TPoint base = BaseCell(rc, Row());
        if (!IsCheckOrButtonCell(base.X, base.Y)) ShowInplaceEdit();
    }
    if (arrow || key == VK_TAB) {
        const TGridRect sel = Selection();
        if (sel != d->FMoveSelection) {
            d->FMoveSelection = sel;
            FireSelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
        }
    }
    if (d->FMouseActions->DisjunctCellSelect() && !Options().Contains(goEditing))
        d->DisjunctCellsOnKeyUp(key, Shift, before);
}

// Shift grows the disjunct cell selection by the range the key selected; Space
// takes the current cell in (with Ctrl: in or out).
void TZvStringGrid::TPrivate::DisjunctCellsOnKeyUp(WORD Key, TShiftState Shift, const TGridRect& Before)
{
    const TGridRect sel = Ordered(q->Selection());
    if (Shift.Contains(ssShift)) {
        for (int r = Before.Top; r <= Before.Bottom; ++r)
            for (int c = Before.Left; c <= Before.Right; ++c) q->SetSelectedCells(c, r, false);
        for (int r = sel.Top; r <= sel.Bottom; ++r)
            for (int c = sel.Left; c <= sel.Right; ++c)
                if (c != q->Col() || r != q->Row()) q->SetSelectedCells(c, r, true);
    }
    if (Key != VK_SPACE) return;
    const TPoint rb = q->BaseCell(q->RealColIndex(q->Col()), q->Row());
    const TGridCoord base{q->DisplColIndex(rb.X), rb.Y};
    if (!q->IsFixed(base.X, base.Y)) {
        bool can = true;
        if (q->OnSelectCell) q->OnSelectCell(q, base.X, base.Y, can);
        if (!can) return;
        if (Shift.Contains(ssCtrl)) {
            q->SetSelectedCells(base.X, base.Y, !q->GetSelectedCells(base.X, base.Y));
        } else {
            RepaintSelectedCells();
            FSelectedCells->Clear();
            q->SetSelectedCells(base.X, base.Y, true);
        }
    }
    AddSelectionToSelectedCells(base);
    q->RepaintCell(q->Col(), q->Row());
}

// ---- Key down ------------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::KeyDownMessageHook(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    FEnterOpenedEditor = false;
    FSelectionBeforeKey = q->Selection();
    const int colBefore = q->Col();
    const int rowBefore = q->Row();
    const bool ctrl = IsKeyDown(VK_CONTROL);
    const bool shiftDown = IsKeyDown(VK_SHIFT);
    const bool alt = IsKeyDown(VK_LMENU) || IsKeyDown(VK_MENU);
    TShiftState shift;
    if (shiftDown) shift.Include(ssShift);
    if (alt) shift.Include(ssAlt);
    if (ctrl) shift.Include(ssCtrl);
    const bool rowSelect = q->Options().Contains(goRowSelect);
    const bool keepLeft = (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN) && rowSelect &&
                          q->LeftCol() != q->FixedCols() && FNavigation->KeepHorizScroll();
    const int leftBefore = q->LeftCol();

    if (FNavigation->MoveScrollOnly() && KeyScrollsOnly(key, Message)) return;
    if (KeyStartsRangeEdit(key, shift, Message)) return;
    if (TCustomControl* search = SearchControl();
        ctrl && key == 'F' && q->SearchFooter()->Visible() && search && search->CanFocus())
        search->SetFocus();

    if (KeyOnUneditableCell(key, shift, Message)) return;
    KeyOnCheckOrButtonCell(key);
    if (KeyMovesAcross(key, shift, rowBefore, Message)) return;
    if (key == VK_TAB && q->Options().Contains(goTabs)) {
        q->TabToNextCell(shiftDown);
        const TGridRect sel = q->Selection();
        if (sel != FSelectionBeforeKey) q->FireSelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
        return;
    }

    if (!KeyToPlatformGrid(key, shift, keepLeft, leftBefore, Message)) return;
    KeyDownAfterInherited(WORD(Message.CharCode), shift, colBefore);
}

// Move-scroll-only navigation: the page, arrow, Home and End keys scroll the
// rows and leave the cursor where it is. True when the key was one of them.
bool TZvStringGrid::TPrivate::KeyScrollsOnly(WORD key, TWMKey& Message)
{
    const int vis = q->VisibleRowCount();
    bool handled = true;
    switch (key) {
    case VK_PRIOR: q->SetTopRow(vis + q->FixedRows() < q->TopRow() ? q->TopRow() - vis : q->FixedRows()); break;
    case VK_NEXT:
        if (q->TopRow() + vis < q->RowCount()) q->SetTopRow(q->TopRow() + vis);
        break;
    case VK_END: q->SetTopRow(q->RowCount() - vis); break;
    case VK_HOME: q->SetTopRow(q->FixedRows()); break;
    case VK_UP:
        if (q->FixedRows() < q->TopRow()) q->SetTopRow(q->TopRow() - 1);
        break;
    case VK_DOWN:
        if (q->TopRow() + vis < q->RowCount()) q->SetTopRow(q->TopRow() + 1);
        break;
    default: handled = false; break;
    }
    if (handled) Message.Result = 1;
    return handled;
}

// Enter or F2 where only a double click (or a range selection) switches editing
// on: the grid switches it on for an editable cell and opens its editor. True
// when the key ends here (the cell may not be edited).
bool TZvStringGrid::TPrivate::KeyStartsRangeEdit(WORD key, TShiftState shift, TWMKey& Message)
{
    const bool enterOrF2 = key == VK_RETURN || key == VK_F2;
    if (FMouseActions->EditOnDblClickOnly() && enterOrF2 && !q->Options().Contains(goEditing)) {
        const bool was = FMouseActions->RangeSelectAndEdit();
        FMouseActions->SetRangeSelectAndEdit(true);
        const bool editable = q->IsEditable(q->RealColIndex(q->Col()), q->Row());
        FMouseActions->SetRangeSelectAndEdit(was);
        if (editable) q->SetOptions(q->Options() + goEditing);
    }

    if (FMouseActions->RangeSelectAndEdit() && !q->Options().Contains(goEditing) && enterOrF2) {
        if (!q->IsEditable(q->RealColIndex(q->Col()), q->Row())) {
            FireKeyDownCopy(key, shift);
            Message.CharCode = 0;
            Message.Result = 1;
            return true;
        }
        q->SetOptions(q->Options() + goEditing);
        q->ShowInplaceEdit();
        FEnterOpenedEditor = key == VK_RETURN && q->EditorMode();
    }

    return false;
}

// Enter or F2 on a cell that may not be edited, or on a cell's form control,
// and Enter on a cell that may not be edited: the key ends here (true).
bool TZvStringGrid::TPrivate::KeyOnUneditableCell(WORD key, TShiftState shift, TWMKey& Message)
{
    const bool enterOrF2 = key == VK_RETURN || key == VK_F2;
    if (enterOrF2) {
        if (q->Options().Contains(goEditing) && !q->IsEditable(q->RealColIndex(q->Col()), q->Row())) {
            FireKeyDownCopy(key, shift);
            Message.CharCode = 0;
            Message.Result = 1;
            return true;
        }
        // The key belongs to the form control in the cell: it opens there
        // when the cell may be edited (as a click changes it only then), and
        // the grid neither edits nor moves.
        if (CellHasFormControl(q->Col(), q->Row())) {
            if (q->IsEditable(q->RealColIndex(q->Col()), q->Row())) {
                q->RememberOldCell(q->Col(), q->Row());
                q->ActivateCellControl(q->Col(), q->Row(), String());
            }
            if (key == VK_F2) q->F2KeyHook();
            Message.Result = 1;
            return true;
        }
    }

    if (key == VK_RETURN && !q->IsEditable(q->RealColIndex(q->Col()), q->Row())) {
        TCustomForm* form = GetParentForm(q);
        if (form && form->KeyPreview()) {
            q->TBaseGrid::WndProc(Message.Message);
        } else {
            FireKeyDownCopy(key, shift);
            Message.CharCode = 0;
            Message.Result = 1;
        }
        return true;
    }

    return false;
}

// Enter and Space on a check box, radio or button cell.
void TZvStringGrid::TPrivate::KeyOnCheckOrButtonCell(WORD key)
{
    // Cell objects live in real columns: hidden columns left of the current
    // one must not shift the check-box test onto a neighbour.
    if ((key == VK_RETURN || key == VK_SPACE) && q->IsCheckOrButtonCell(q->RealColIndex(q->Col()), q->Row())) {
        const int rc = q->RealColIndex(q->Col());
        bool allowed = q->Options().Contains(goEditing) || FMouseActions->RangeSelectAndEdit();
        q->QueryCellEditable(rc, q->Row(), allowed);
        if (key == VK_SPACE && (allowed || FControlLook->CheckAlwaysActive()) && q->HasCheckBox(rc, q->Row())) {
            q->ToggleCellCheckBox(rc, q->Row(), true);
            if (FShowModified->Enabled()) {
                q->SetShownRowModified(q->Row(), true);
                q->RepaintCell(0, q->Row());
            }
            bool state = false;
            q->GetCheckBoxState(rc, q->RealRowIndex(q->Row()), state);
            q->FireCheckBoxClick(q->Col(), q->Row(), state);
        } else if (key == VK_SPACE && (allowed || FControlLook->RadioAlwaysActive()) && q->IsRadio(rc, q->Row())) {
            q->AdvanceCellRadio(rc, q->Row(), true);
            int idx = -1;
            q->GetRadioIdx(rc, q->Row(), idx);
            if (q->OnRadioClick) q->OnRadioClick(q, q->Col(), q->Row(), idx);
        } else if (key == VK_SPACE && (allowed || FControlLook->RadioAlwaysActive()) &&
                   q->HasRadioButton(rc, q->Row())) {
            q->SetRadioButtonColumnIndex(rc, q->Row());
            if (q->OnRadioButtonClick) q->OnRadioButtonClick(q, q->Col(), q->Row());
        } else if (allowed && q->HasButton(rc, q->Row())) {
            q->FireButtonClick(q->Col(), q->Row());
        }
        q->RepaintCell(q->Col(), q->Row());
    }
}

// Home and End as the navigation says, a node's expand and collapse by the
// arrows, and Left and Right scrolling under row selection. True when the key
// ends here.
bool TZvStringGrid::TPrivate::KeyMovesAcross(WORD key, TShiftState shift, int rowBefore, TWMKey& Message)
{
    const bool ctrl = shift.Contains(ssCtrl);
    const bool rowSelect = q->Options().Contains(goRowSelect);
    if (!ctrl && (key == VK_HOME || key == VK_END) && HomeEndKeyDown(key, shift, rowBefore)) return true;
    if (ctrl && key == VK_HOME && FNavigation->HomeEndKey() == THomeEndAction::heFirstLastColumn) {
        // Then as Home: Shift still selects towards the first column, and
        // OnKeyDown hears the keys that were held.
        q->SetRow(q->FixedRows());
        if (HomeEndKeyDown(key, shift, rowBefore)) return true;
    }

    // A node is found on its displayed row but expanded by its stored one:
    // rows hidden above the cursor make the two differ.
    if ((key == VK_RIGHT || key == VK_LEFT) && q->IsNode(q->Row()) &&
        q->IsMergedCell(q->RealColIndex(q->Col()), q->Row())) {
        if (key == VK_RIGHT) q->ExpandNode(q->RealRowIndex(q->Row()));
        else q->ContractNode(q->RealRowIndex(q->Row()));
    }

    if (rowSelect && (key == VK_LEFT || key == VK_RIGHT) && !q->IsNode(q->Row()) &&
        q->VisibleColCount() < q->ColCount()) {
        auto scroll = [this](WORD k) {
            if (k == VK_LEFT && q->LeftCol() > q->FixedCols()) q->SetLeftCol(q->LeftCol() - 1);
            if (k == VK_RIGHT && q->VisibleColCount() + q->LeftCol() < q->ColCount()) q->SetLeftCol(q->LeftCol() + 1);
        };
        if (FNavigation->LeftRightRowSelect()) {
            if (ctrl) scroll(key);
        } else {
            scroll(key);
            FireKeyDownCopy(key, shift);
            Message.Result = 0;
            return true;
        }
    }

    return false;
}

// The key goes to the platform grid: fixed cells skipped, a row appended
// below the last, the rows kept clear of the search footer and the left
// column kept under row selection. False when the search footer took the key.
bool TZvStringGrid::TPrivate::KeyToPlatformGrid(WORD key, TShiftState shift, bool keepLeft, int leftBefore, TWMKey& Message)
{
    if (FNavigation->SkipFixedCells() && SkipFixedCellsKey(key, shift)) Message.CharCode = 0;

    if (key == VK_DOWN && q->IsOnLastDataRow() && FNavigation->AppendOnArrowDown()) {
        q->AppendRowOnArrowDown();
        if (FSelectionRectangle && q->Selection() != FSelectionBeforeKey) q->InvalidateRect(q->Selection());
    }

    const bool searchFooter = q->SearchFooter()->Visible() && q->TopRow() >= q->RowCount() - q->VisibleRowCount();
    const bool onLastRow = q->Row() == q->RowCount() - 1;
    if (searchFooter && onLastRow && Message.CharCode != 0) {
        const bool lastCell = key == VK_RIGHT && q->Col() == q->ColCount() - 1;
        const bool firstCell = key == VK_LEFT && q->Col() == q->FirstDataColumn();
        if (key == VK_DOWN || lastCell || firstCell) {
            if (key == VK_DOWN) q->ScrollLastRowClearOfSearchFooter();
            Message.Result = 1;
            FireKeyDownCopy(key, shift);
            return false;
        }
    }
    const bool otherKey = Message.CharCode != 0 && !IsNavigationKey(key) && key != VK_SHIFT && key != VK_MENU;
    const bool batch = searchFooter && (otherKey || (onLastRow && (key == VK_NEXT || key == VK_END ||
                                                                   key == VK_LEFT || key == VK_RIGHT ||
                                                                   key == VK_DOWN)));
    const int topBefore = q->TopRow();
    if (batch || keepLeft) q->BeginUpdate();
    q->TBaseGrid::WndProc(Message.Message);
    if (keepLeft) q->SetLeftCol(leftBefore);
    if (batch && otherKey) q->SetTopRow(topBefore);
    if (batch || keepLeft) q->EndUpdate();
    if (q->SearchFooter()->Visible() && q->Row() == q->RowCount() - 1 &&
        (key == VK_NEXT || key == VK_END || key == VK_LEFT || key == VK_RIGHT || key == VK_DOWN))
        q->ScrollLastRowClearOfSearchFooter();

    return true;
}

// Home and End by the Navigation.HomeEndKey rule; true when the key is done.
bool TZvStringGrid::TPrivate::HomeEndKeyDown(WORD Key, TShiftState Shift, int RowBefore)
{
    const THomeEndAction mode = FNavigation->HomeEndKey();
    const bool home = Key == VK_HOME;
    const bool shiftDown = Shift.Contains(ssShift);
    const bool onlyFixed = FFixedRowAlways && q->RowCount() == 1;
    if (mode == THomeEndAction::heFirstLastCell) {
        if (home) {
            q->SetCol(q->FixedCols());
            q->SetRow(q->FixedRows());
        } else {
            q->SetCol(q->ColCount() - 1);
            q->SetRow(q->RowCount() - 1);
        }
        q->MoveToBaseCell();
        FireKeyDownCopy(Key, Shift);
        return true;
    }
    if (mode == THomeEndAction::heFirstLastRow) {
        if (onlyFixed) return false;
        const bool footer = FFloatingFooter->Visible() && q->RowCount() > 2;
        const int last = footer ? q->RowCount() - 2 : q->RowCount() - FFixedFooters - 1;
        const int target = home ? q->FixedRows() : last;
        const int leftBefore = q->LeftCol();
        q->SetRow(target);
        q->MoveToBaseCell();
        if (!home && (FFixedFooters > 0 || FFloatingFooter->Visible()))
            q->SetTopRow(q->RowCount() - q->VisibleRowCount());
        if (shiftDown) {
            q->SetSelection(GridRect({0, RowBefore}, {q->ColCount() - 1, target}));
            if (FMouseActions->DisjunctRowSelect()) q->SelectionToRowSelect(false);
        } else if (FMouseActions->DisjunctRowSelect()) {
            q->ClearRowSelect();
            q->SelectionToRowSelect(false);
        }
        FireKeyDownCopy(Key, Shift);
        if (q->Options().Contains(goRowSelect) && FNavigation->KeepHorizScroll()) {
            q->StartUpdate();
            q->SetLeftCol(leftBefore);
            q->ResetUpdate();
        }
        return true;
    }
    if (q->Options().Contains(goRowSelect)) return false;
    if (onlyFixed) {
        TMessage m{WM_KEYDOWN, Key, 0, 0};
        q->TBaseGrid::WndProc(m);
        return true;
    }
    if (shiftDown) {
        const int to = home ? q->FixedCols() : q->ColCount() - FFixedRightCols - 1;
        q->SetSelection(GridRect({q->Col(), q->Row()}, {to, q->Row()}));
        q->RepaintRow(q->Row());
    } else if (home) {
        const int c = q->FirstTabStopCol(q->Row());
        if (c >= 0) q->SetCol(c);
        q->MoveToBaseCell();
        q->SetLeftCol(q->FirstDataColumn());
    } else {
        q->SetCol(q->ColCount() - 1);
        q->MoveToBaseCell();
        q->SetLeftCol(std::max(q->FixedCols(), q->ColCount() - q->VisibleColCount()));
    }
    FireKeyDownCopy(Key, Shift);
    return true;
}

// Arrow keys jump over cells that the fixed-cell rules make fixed; true
// when the grid moved itself and the base grid must not move again.
bool TZvStringGrid::TPrivate::SkipFixedCellsKey(WORD Key, TShiftState Shift)
{
    // The keys go the way they point, as the base grid moves them.
    const WORD k = q->KeyAlongColumns(Key);
    const int rightEnd = q->ColCount() - FFixedRightCols;
    const int bottomEnd = q->RowCount() - FFixedFooters;
    switch (k) {
    case VK_LEFT:
        if (q->Col() > q->FixedCols() && q->IsFixed(q->Col() - 1, q->Row())) {
            int c = q->Col() - 1;
            while (c >= q->FixedCols() && q->IsFixed(c, q->Row())) --c;
            if (c >= q->FixedCols()) q->SetCol(c);
            FireKeyDownCopy(Key, Shift);
            return true;
        }
        break;
    case VK_RIGHT:
        if (q->Col() < rightEnd && q->Col() + 1 < q->ColCount() && q->IsFixed(q->Col() + 1, q->Row())) {
            int c = q->Col() + 1;
            while (c < rightEnd && q->IsFixed(c, q->Row())) ++c;
            if (c < rightEnd) q->SetCol(c);
            FireKeyDownCopy(Key, Shift);
            return true;
        }
        break;
    case VK_UP:
        if (q->Row() > q->FixedRows() && q->IsFixed(q->Col(), q->Row() - 1)) {
            if (q->Options().Contains(goRowSelect)) q->SetRow(q->Row() - 1);
            else {
                int r = q->Row() - 1;
                while (r >= q->FixedRows() && q->IsFixed(q->Col(), r)) --r;
                if (r >= q->FixedRows()) q->SetRow(r);
            }
            FireKeyDownCopy(Key, Shift);
            return true;
        }
        break;
    case VK_DOWN:
        if (q->Row() + 1 < bottomEnd && q->IsFixed(q->Col(), q->Row() + 1)) {
            if (q->Options().Contains(goRowSelect)) q->SetRow(q->Row() + 1);
            else {
                int r = q->Row() + 1;
                while (r < bottomEnd && q->IsFixed(q->Col(), r)) ++r;
                if (r < bottomEnd) q->SetRow(r);
            }
            FireKeyDownCopy(Key, Shift);
            return true;
        }
        break;
    default: break;
    }
    return false;
}

// What the key does once the base grid has seen it (and OnKeyDown may have changed it): its
// steps in their order; a refused row insert or delete ends the key there.
void TZvStringGrid::TPrivate::KeyDownAfterInherited(WORD Key, TShiftState Shift, int ColBefore)
{
    KeyClipboardShortCut(Key, Shift);
    if (KeyInsertsRow(Key, Shift)) return;
    KeySelectsAll(Key, Shift);
    KeyMovesDisjunctSelection(Key, Shift);
    KeySpaceTogglesSelection(Key);
    if (KeyDeletesRow(Key, Shift)) return;
    KeyTabWrapsPastRightCols(Key, ColBefore);
    KeyReturnOrF2(Key);

    const TGridRect sel = q->Selection();
    if (sel != FSelectionBeforeKey) {
        q->FireSelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
        FSelectionBeforeKey = sel;
    }
}

// Ctrl+X, Ctrl+V, Ctrl+C (or Ctrl+Insert), Shift+Insert and Shift+Delete, each as its event allows.
void TZvStringGrid::TPrivate::KeyClipboardShortCut(WORD Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shiftDown = Shift.Contains(ssShift);
    if (!FNavigation->AllowClipboardShortCuts()) return;
    auto clip = [this](const TClipboardEvent& ev, void (TZvStringGrid::*op)()) {
        bool allow = true;
        if (ev) ev(q, allow);
        if (allow) (q->*op)();
    };
    if (ctrl && Key == 'X') clip(q->OnClipboardCut, &TZvStringGrid::CutSelectionToClipboard);
    else if (ctrl && Key == 'V') clip(q->OnClipboardPaste, &TZvStringGrid::PasteSelectionFromClipboard);
    else if (ctrl && (Key == 'C' || Key == VK_INSERT))
        clip(q->OnClipboardCopy, &TZvStringGrid::CopySelectionToClipboard);
    else if (shiftDown && !ctrl && Key == VK_INSERT)
        clip(q->OnClipboardPaste, &TZvStringGrid::PasteSelectionFromClipboard);
    else if (shiftDown && !ctrl && Key == VK_DELETE)
        clip(q->OnClipboardCut, &TZvStringGrid::CutSelectionToClipboard);
}

// Insert adds a row before (or after) the current one; true when OnCanInsertRow refused it.
bool TZvStringGrid::TPrivate::KeyInsertsRow(WORD Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shiftDown = Shift.Contains(ssShift);
    const bool alt = Shift.Contains(ssAlt);
    if (!(Key == VK_INSERT && !ctrl && !shiftDown && !alt && FNavigation->AllowInsertRow())) return false;
    bool allow = true;
    q->FireCanInsertRow(q->Row(), allow);
    if (!allow) return true;
    const bool filter = q->FilterActive();
    if (filter) q->SetFilterActive(false);
    int insertAt = q->RealRowIndex(q->Row());
    int newRow = insertAt;
    if (FNavigation->InsertPosition() == TInsertPosition::pInsertAfter) {
        if (FFixedRowAlways && q->RowCount() == q->FixedRows()) {
            insertAt = q->Row();
            newRow = 1;
        } else {
            insertAt = q->RealRowIndex(q->Row()) + 1;
            newRow = insertAt + 1 < q->RowCount() + 1 ? insertAt : newRow;
        }
    }
    q->AutoInsertRow(insertAt);
    if (q->OnAutoInsertRow) q->OnAutoInsertRow(q, insertAt);
    q->SetModified(true);
    q->MarkRowsModified(insertAt, insertAt);
    if (filter) q->SetFilterActive(true);
    // The new current row is a stored one; the cursor counts displayed rows.
    newRow = q->DisplRowIndex(newRow);
    if (newRow < q->RowCount()) q->SetRow(newRow);
    q->CalcFooter(-1);
    return false;
}

// Ctrl+A selects every normal cell (and every row under the disjunct row selection).
void TZvStringGrid::TPrivate::KeySelectsAll(WORD Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    if (!(ctrl && Key == 'A' && (q->Options().Contains(goRowSelect) || q->Options().Contains(goRangeSelect)))) return;
    TGridRect all{q->FirstDataColumn(), q->FixedRows(), q->ColCount() - FFixedRightCols - 1,
                  q->RowCount() - FFixedFooters - 1};
    if (FMouseActions->DisjunctRowSelect())
        for (int r = all.Top; r <= all.Bottom; ++r) q->SetRowSelect(r, true);
    q->AdjustSelectAllRect(all);
    q->SetSelection(all);
    JumpToCell(all.Right, all.Bottom);
    const TRect rc = q->CellRect(all.Right, all.Bottom);
    ReplayClick(rc.Left + 2, rc.Top + 2);
    JumpToCell(all.Right, all.Bottom);
    q->SetSelection(all);
}

// A navigation key moves the disjunct row and column selections with the cursor.
void TZvStringGrid::TPrivate::KeyMovesDisjunctSelection(WORD Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    const bool shiftDown = Shift.Contains(ssShift);
    if (!IsNavigationKey(Key)) return;
    if (FMouseActions->DisjunctRowSelect()) {
        if (!shiftDown && !ctrl) q->ClearRowSelect();
        if (shiftDown) q->SelectionToRowSelect(false);
        else q->SetRowSelect(FMouseActions->RowSelectPersistent() ? q->RealRowIndex(q->Row()) : q->Row(), true);
    }
    if (FMouseActions->DisjunctColSelect()) {
        if (!shiftDown && !ctrl) q->ClearColSelect();
        if (shiftDown) q->SelectionToColSelect(false);
        else q->SetColSelect(q->Col(), true);
    }
}

// Space picks the current row or column by the disjunct selections' own options, as the
// navigation keys pick them.
void TZvStringGrid::TPrivate::KeySpaceTogglesSelection(WORD Key)
{
    if (Key != VK_SPACE) return;
    if (FMouseActions->DisjunctRowSelect()) q->SetRowSelect(q->Row(), !q->GetRowSelect(q->Row()));
    if (FMouseActions->DisjunctColSelect()) q->SetColSelect(q->Col(), !q->GetColSelect(q->Col()));
}

// Delete removes the current row; true when OnCanDeleteRow refused it.
bool TZvStringGrid::TPrivate::KeyDeletesRow(WORD Key, TShiftState Shift)
{
    const bool alt = Shift.Contains(ssAlt);
    if (!(Key == VK_DELETE && FNavigation->AllowDeleteRow() && !alt && q->RowCount() > q->FixedRows() + FFixedFooters)) return false;
    const bool filter = q->FilterActive();
    if (filter) q->SetFilterActive(false);
    bool allow = true;
    const int realRow = q->RealRowIndex(q->Row());
    if (q->OnCanDeleteRow) q->OnCanDeleteRow(q, realRow, allow);
    if (!allow) {
        if (filter) q->SetFilterActive(true);
        return true;
    }
    q->AutoDeleteRow(realRow);
    if (filter) q->SetFilterActive(true);
    if (FFloatingFooter->Visible() && q->Row() >= q->RowCount() - 1) q->SetRow(q->RowCount() - 2);
    q->RememberOldCell(q->Col(), q->Row());
    q->SetModified(true);
    q->MarkRowsModified(q->Row(), q->Row());
    q->CalcFooter(-1);
    return false;
}

// Tab from the last column before the fixed right columns goes on to the next row's first data column.
void TZvStringGrid::TPrivate::KeyTabWrapsPastRightCols(WORD Key, int ColBefore)
{
    if (!(Key == VK_TAB && q->Options().Contains(goTabs) && FFixedRightCols > 0 &&
          q->RealColIndex(ColBefore) == q->AllColCount() - FFixedRightCols - 1))
        return;
    if (q->Row() == q->RowCount() - FFixedFooters - 1) q->SetRow(q->FixedRows());
    else q->SetRow(q->Row() + 1);
    q->SetCol(q->FirstDataColumn());
}

// A cell with a form control took Return and F2 before the base grid saw them.
void TZvStringGrid::TPrivate::KeyReturnOrF2(WORD Key)
{
    if (Key != VK_RETURN && Key != VK_F2) return;
    q->RememberOldCell(q->Col(), q->Row());
    if (Key == VK_F2) q->F2KeyHook();
}

// Opens the HTML form control with the ID in the cell (the first editable
// one for an empty ID); without one the grid keeps the focus.
void TZvStringGrid::ActivateCellControl(int ACol, int ARow, const String& ID)
{
    if (!d->CheckUncheckedEdit()) return;
    const String text = GetCellEx(RealColIndex(ACol), ARow);
    const String id = ID.isEmpty() ? NextEditableControlID(text, String()) : ID;
    String value;
    if (id.isEmpty() || !FindControlTag(text, id, value)) {
        if (CanFocus()) SetFocus();
        return;
    }
    d->FHTMLControlCell = {ACol, ARow};
    d->FHTMLControlID = id;
    // The control opens where the cell draws it.
    TRect at = CellControlRect(ACol, ARow, id);
    if (at.IsEmpty()) {
        const TRect cell = CellRect(ACol, ARow);
        at = {cell.Left, cell.Top, cell.Right, cell.Top + 25};
    }
    ShowCellControl(ACol, ARow, at);
}

void TZvStringGrid::TPrivate::KeyUpMessageHook(TWMKey& Message)
{
    q->TBaseGrid::WndProc(Message.Message);
}

// ---- Characters ----------------------------------------------------------------------------------
void TZvStringGrid::TPrivate::CharMessageHook(TWMKey& Message)
{
    // Cell objects live in real columns; the current column is a displayed one.
    const int rc = q->RealColIndex(q->Col());
    QChar ch(char16_t(Message.CharCode));
    const bool ctrl = IsKeyDown(VK_CONTROL);
    if (CellHasFormControl(q->Col(), q->Row())) {
        Message.Result = 1;
        return;
    }
    if (FMouseActions->EditOnDblClickOnly()) {
        bool allow = true;
        q->QueryCellEditable(rc, q->Row(), allow);
        if (allow) q->SetOptions(q->Options() + goEditing);
    }
    if (FNavigation->AllowClipboardShortCuts() && ctrl &&
        (ch.unicode() == 3 || ch.unicode() == 22 || ch.unicode() == 24)) {
        Message.CharCode = 0;
        return;
    }
    const bool checkCell = q->IsCheckOrButtonCell(rc, q->Row());
    if (FMouseActions->RangeSelectAndEdit() && q->IsEditable(rc, q->Row()) && !checkCell &&
        ch.unicode() != 9 && ch.unicode() != 27 && !ctrl) {
        QChar copy = ch;
        if (q->OnKeyPress) q->OnKeyPress(q, copy);
        FStartEditChar = ch;
        q->SetOptions(q->Options() + goEditing);
        if (q->Row() < q->TopRow() || q->Row() >= q->TopRow() + q->VisibleRowCount() || q->Col() < q->LeftCol() ||
            q->Col() >= q->LeftCol() + q->VisibleColCount())
            q->ScrollInView(q->Col(), q->Row());
        const TRect rc = q->CellRect(q->Col(), q->Row());
        ReplayPress(rc.Left + 2, rc.Top + 2);
        q->ShowEditorChar(ch);
        return;
    }
    // The numeric keypad's point types the locale's decimal separator.
    if (ch == u'.' && (Message.KeyData & (LPARAM(1) << 22)) != 0 && FExcelStyleDecimalSeparator) {
        ch = FormatSettings().DecimalSeparator;
        Message.CharCode = ch.unicode();
    }
    if (checkCell && ch.unicode() == 13 && FNavigation->AdvanceOnEnter()) {
        q->TBaseGrid::WndProc(Message.Message);
        return;
    }
    const char16_t u = ch.unicode();
    if (q->Options().Contains(goEditing) && (u == 8 || (u >= 32 && u <= 255)) && u != 9) {
        if (q->OnKeyPress) q->OnKeyPress(q, ch);
        FStartEditChar = ch;
        if (!checkCell && ch.unicode() != 0) q->ShowEditorChar(ch);
        return;
    }
    q->TBaseGrid::WndProc(Message.Message);
}

// ---- Key press -----------------------------------------------------------------------------------
void TZvStringGrid::KeyPressHook(QChar& Key)
{
    const char16_t k = Key.unicode();
    if (k == 27) {
        if (Options().Contains(goEditing) && EditorMode()) RestoreCellFromCache();
        if (OnKeyPress) OnKeyPress(this, Key);
        return;
    }
    if (k == 13 && std::exchange(d->FEnterOpenedEditor, false)) {
        if (OnKeyPress) OnKeyPress(this, Key);
        Key = QChar(0);
        return;
    }
    if (k == 13) {
        const int rc = RealColIndex(Col());
        const bool checkCell = IsCheckOrButtonCell(rc, Row());
        if (!d->FNavigation->AdvanceOnEnter() && !IsEditable(rc, Row())) {
            if (OnKeyPress) OnKeyPress(this, Key);
            Key = QChar(0);
            return;
        }
        if (!Focused() || checkCell) {
            AdvanceToNextCell(Col(), Row(), false, false, true, false, EditorMode());
            if (!d->FNavigation->AdvanceAutoEdit()) {
                if (OnKeyPress) OnKeyPress(this, Key);
                Key = QChar(0);
                return;
            }
            if (checkCell) {
                if (OnKeyPress) OnKeyPress(this, Key);
                if (d->FNavigation->AdvanceOnEnter()) ShowInplaceEdit();
                return;
            }
        }
    }
    if (!Options().Contains(goEditing) && d->FNavigation->AutoGotoWhenSorted())
        d->GotoTyped(Key, d->FNavigation->AutoGotoIncremental());
    TBaseGrid::KeyPress(Key);
}

// ---- Accessors ----------------------------------------------------------------------------------------------

// A descendant may narrow the rectangle select-all takes.
void TZvStringGrid::AdjustSelectAllRect(TGridRect&) {}   // the grid itself takes the whole data area

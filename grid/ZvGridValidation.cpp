// Validating an edited cell before the grid moves on, the selection hook
// that guards every change of the current cell and switches editing per
// cell, the change notifiers, and the grid's own enter, exit and click.

#include "grid/ZvGrid.h"
#include "grid/ZvGridBalloon.h"
#include "grid/ZvGridFocusWindow.h"
#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/ZvStringGridCheck.h"
#include "platform/ScopeGuard.h"

#include <QWidget>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Puts a setting back however the scope is left, a raising handler included.
class TRestoreAdvance {
public:
    explicit TRestoreAdvance(TNavigation* Nav) : FNav(Nav), FWas(Nav->AdvanceOnEnter()) { FNav->SetAdvanceOnEnter(false); }
    ~TRestoreAdvance() { FNav->SetAdvanceOnEnter(FWas); }
    TRestoreAdvance(const TRestoreAdvance&) = delete;
    TRestoreAdvance& operator=(const TRestoreAdvance&) = delete;

private:
    TNavigation* FNav;
    bool FWas;
};

// The program's check may raise (a row step it tried, say): that refuses the
// value as it stands, and the error is shown once the refusal has put the
// edit back, so the typed text is neither lost nor stored unchecked.
template <class F>
void AskCheck(F&& Ask, String& Value, const String& Typed, bool& Valid, std::exception_ptr& Raised)
{
    try {
        Ask();
    } catch (...) {
        Raised = std::current_exception();
        Value = Typed;
        Valid = false;
    }
}

void ShowRaised(TObject* Grid, const std::exception_ptr& Raised)
{
    if (!Raised) return;
    try {
        std::rethrow_exception(Raised);
    } catch (...) {
        HandleBoundaryException(Grid);
    }
}

} // namespace

// ---- The cell under edit --------------------------------------------------------------------------
void TZvStringGrid::RememberOldCell(int ACol, int ARow)
{
    // An editor that writes as the user types has put the typed text into the
    // cell: taken as the old text, it would pass its check unseen. The cell
    // under edit keeps the text its edit began from.
    if (d->FEditing && d->EditOpen() && ACol == d->FOldCol && ARow == d->FOldRow) return;
    d->FOldCol = ACol;
    d->FOldRow = ARow;
    const int rc = RealColIndex(ACol);
    d->FOldCellText = GetGridCell(rc, ARow);
    d->FOldCellTextWide = GetWideCells(rc, ARow);
}

void TZvStringGrid::TPrivate::ReopenAfterRejection(int ACol, int ARow, const String& Value, bool ValueReplaced)
{
    // A text editor still open on the cell stays as it is: hiding it would write its refused text
    // back and end its edit; its owner shows the checked text in it.
    TInplaceEdit* text = q->InplaceEditor();
    const bool textOpen = !FSpecialEditor && FInEditMode && text && text->Visible() && q->Col() == ACol && q->Row() == ARow;
    if (!textOpen) q->HideEditor();
    // Nothing was stored before the check: only a replacement is written.
    if (q->GetGridCell(q->RealColIndex(ACol), ARow) != Value) q->SetCellEx(q->RealColIndex(ACol), ARow, Value);
    if (!textOpen) q->MoveColRow(ACol, ARow, true, true);
    FValidating = false;
    FEditing = true;
    if (!textOpen) q->ShowInplaceEdit();
    // The next show must load the text editor afresh when the grid did not land on the cell.
    if (!ValueReplaced && (q->Col() != ACol || q->Row() != ARow)) q->InvalidateEditor();
}

// An editor that ends its edit on losing the focus (the combo, the check box) is validated before
// the press that took the focus reaches the grid; the press must find the cursor held.
void TZvStringGrid::TPrivate::HoldCursorAfterRejection()
{
    QWidget* window = q->HandleAllocated() ? q->Handle() : nullptr;
    if (!window) return;
    FHoldCursor = true;
    QMetaObject::invokeMethod(window, [this] { FHoldCursor = false; }, Qt::QueuedConnection);
}

// The frame both validations share: only while an edit is in progress and no validation runs, the
// text checked only when it changed (or always validating), and the cell under edit remembered
// afresh however the check ends. False when no edit was in progress, which counts as accepted.
bool TZvStringGrid::TPrivate::RunValidation(const String& NewValue, const String& OldValue, bool& Valid,
                                            const std::function<void(int ACol, int ARow, bool& Valid)>& Check)
{
    Valid = true;
    if (!FEditing || FValidating) return false;
    FEditing = false;
    FValidating = true;
    FNewCellText = NewValue;
    const TScopeExit finish([this] {
        q->RememberOldCell(q->Col(), q->Row());
        FValidating = false;
    });
    if (NewValue != OldValue || FAlwaysValidate) Check(q->RealColIndex(FOldCol), FOldRow, Valid);
    return true;
}

bool TZvStringGrid::ValidateCell(const String& NewValue)
{
    bool accepted = true;
    std::exception_ptr raised;
    const bool ran = d->RunValidation(NewValue, d->FOldCellText, accepted, [&](int col, int row, bool& valid) {
        const bool changed = NewValue != d->FOldCellText;
        String value = NewValue;
        {
            const TRestoreAdvance restore(d->FNavigation.get());
            if (d->FCellChecker && d->FCellChecker->AutoCorrect()) value = d->FCellChecker->Correct(col, row, value);
            if (OnCellValidate)
                AskCheck([&] { OnCellValidate(this, col, row, value, valid); }, value, NewValue, valid, raised);
            if (value != d->FOldCellText) {
                d->FGridModified = true;
                if (FixedCols() > 0) {
                    SetShownRowModified(row, true);
                    if (d->FShowModified->Enabled()) RepaintCell(0, row);
                }
            }
            if (valid) RecalcColumnFooter(col);
            if (d->FCellChecker && d->FCellChecker->AutoMarkError()) value = d->FCellChecker->MarkError(col, row, value);
            if (valid && UndoRedo()) UndoRedo()->RegisterChange(col, row, d->FOldCellText, value);
            if (valid && changed) FireCellsChanged(TRect{col, row, col, row});
            d->FNewCellText = value;
        }
        if (valid) {
            d->FHoldCursor = false;
            // The edit stored its text already: only a value the check changed is written.
            if (GetGridCell(col, row) != value) SetCellEx(col, row, value);
            const TPoint base = BaseCell(col, row);
            if ((base.X != col || base.Y != row) && GetGridCell(base.X, base.Y) != value) SetCellEx(base.X, base.Y, value);
        } else {
            ++d->FRejections;
            d->FLastValidation = false;
            const bool replaced = value != NewValue;
            // A copy: hiding the editor on the way may move the remembered old text.
            const String restore = replaced ? value : d->FOldCellText;
            d->ReopenAfterRejection(d->FOldCol, row, restore, replaced);
            d->HoldCursorAfterRejection();
            d->ShowRejectionBalloon();
        }
        d->FOldCellText = GetGridCell(col, row);
    });
    if (ran && accepted) HideFocusFrame();
    ShowRaised(this, raised);
    return accepted;
}

bool TZvStringGrid::ValidateCellWide(const String& NewValue)
{
    bool accepted = true;
    std::exception_ptr raised;
    d->RunValidation(NewValue, d->FOldCellTextWide, accepted, [&](int col, int row, bool& valid) {
        String value = NewValue;
        RecalcColumnFooter(col);
        if (OnCellValidateWide)
            AskCheck([&] { OnCellValidateWide(this, col, row, value, valid); }, value, NewValue, valid, raised);
        const bool changed = NewValue != d->FOldCellTextWide;
        if (changed) {
            d->FGridModified = true;
            if (d->FShowModified->Enabled() && FixedCols() > 0) {
                SetShownRowModified(row, true);
                RepaintCell(0, row);
            }
        }
        if (valid && changed) FireCellsChanged(TRect{col, row, col, row});
        d->FNewCellText = value;
        if (valid) {
            d->FHoldCursor = false;
            SetCellEx(col, row, value);
        } else {
            ++d->FRejections;
            const bool replaced = value != NewValue;
            // A copy, as above.
            const String restore = replaced ? value : d->FOldCellTextWide;
            d->ReopenAfterRejection(d->FOldCol, row, restore, replaced);
            d->HoldCursorAfterRejection();
        }
        d->FOldCellTextWide = GetWideCells(col, row);
    });
    ShowRaised(this, raised);
    return accepted;
}

// The balloon of a rejected entry stands on the field that holds the text.
void TZvStringGrid::TPrivate::ShowRejectionBalloon()
{
    if (FInvalidEntryTitle.isEmpty() && FInvalidEntryText.isEmpty()) return;
    TWinControl* field = nullptr;
    if (!FSpecialEditor && FInEditMode) field = q->InplaceEditor();
    else field = FEditCtrl;
    if (!field || !field->HandleAllocated()) return;
    // Its own window, so that the cell balloons' tool is left as it is; owned by the grid.
    if (!FRejectionBalloon) FRejectionBalloon = new TGridBalloonWindow(q);
    FRejectionBalloon->Popup(field->ClientToScreen(TPoint{0, field->Height()}), FInvalidEntryTitle,
                             FInvalidEntryText, int(FInvalidEntryIcon));
}

// ---- Change notifiers -------------------------------------------------------------------------------
void TZvStringGrid::RegisterNotifier(TGridChangeNotifier* ANotifier)
{
    if (std::find(d->FNotifiers.begin(), d->FNotifiers.end(), ANotifier) == d->FNotifiers.end())
        d->FNotifiers.push_back(ANotifier);
}

void TZvStringGrid::UnRegisterNotifier(TGridChangeNotifier* ANotifier)
{
    d->FNotifiers.erase(std::remove(d->FNotifiers.begin(), d->FNotifiers.end(), ANotifier), d->FNotifiers.end());
}

// ---- The selection hook -----------------------------------------------------------------------------
bool TZvStringGrid::CellSelectHook(int ACol, int ARow)
{
    if (d->FHoldCursor) {
        d->FPressHeld = true;
        return false;
    }
    // A forced move (a pressed cell button, Tab across a row end) skips the
    // editing and change rules; only the row indicators follow it.
    if (d->FForceSelect) {
        d->RepaintRowIndicators(Row(), ARow);
        return true;
    }
    if (!Parent()) return TBaseGrid::CellSelectHook(ACol, ARow);
    bool allowChange = true;
    bool answer = false;
    if (ACol < 0 || ARow < 0) return answer;
    // The user's rule for a move while editing holds for every move, a
    // member moving the cursor from code included: the open edit ends through
    // its check first, and a refusal keeps it going on its own cell, typed
    // value and all, the move not happening. An end already under way (the
    // editor's commit, its check, the change door, a cancel) moves on its own
    // terms.
    const bool moving = ACol != Col() || ARow != Row();
    if (moving && !d->FEditStored && !d->FValidating && !d->FAtDoor && !d->FRejectingEdit && d->EditOpen() &&
        !CommitOpenEdit())
        return false;
    const int rc = RealColIndex(ACol);
    if (!d->KeepCellClearOfFooters(ACol, ARow)) return false;

    // A covered cell of a merge hands the selection to its base cell.
    if (!Options().Contains(goRangeSelect)) {
        const TPoint base = BaseCell(rc, ARow);
        if (base.X != rc || base.Y != ARow) {
            MoveColRow(DisplColIndex(base.X), base.Y, true, true);
            RepaintCell(DisplColIndex(base.X), base.Y);
            // Entering a merged cell edits it at once where a click would.
            if (d->FMouseActions->DirectEdit() ||
                (d->FControlLook->DropDownAlwaysVisible() && QueryHasComboBox(base.X, base.Y)))
                ShowEditor();
            return false;
        }
    }
    if (ACol == 0 && HasNodes() && !Options().Contains(goRowSelect)) return false;
    if (d->FUseEnabledRows && d->FNavigation->SkipDisabledRows() && !GetShownRowEnabled(ARow)) return false;

    const TGridCoord old{Col(), Row()};
    // A validation that rejects on the way (ending the open editor) keeps the grid where it is.
    const int rejections = d->FRejections;
    String newText = GetCellEx(rc, ARow);
    const bool editorFocused = InplaceEditor() && InplaceEditor()->Focused();

    if (IsCheckOrButtonCell(rc, ARow)) {
        bool editable = true;
        QueryCellEditable(rc, ARow, editable);
        const bool on = Options().Contains(goEditing) || d->FMouseActions->RangeSelectAndEdit();
        if (!d->FEditingDisabled) d->FEditingDisabled = !editable && on;
        if (!Options().Contains(goEditing) && !Options().Contains(goRowSelect) && editable) {
            d->FEditChange = true;
            SetOptions(Options() + goEditing);
        }
    } else {
        bool editable = Options().Contains(goEditing) || d->FEditingDisabled;
        QueryCellEditable(rc, ARow, editable);
        if (d->FMouseActions->DirectEdit() && editable) {
            d->FCurrentEditor = d->FDefaultEditor;
            if (IsNoEditorCell(rc, ARow)) editable = false;
        }
        if (d->FMouseActions->EditOnDblClickOnly()) editable = false;
        if (editable) {
            d->FEditingDisabled = false;
            if (!Options().Contains(goEditing)) {
                d->FEditChange = true;
                if (!d->FEditing) RememberOldCell(ACol, ARow);
                if (Options().Contains(goRowSelect) && d->FMouseActions->RangeSelectAndEdit())
                    SetOptions(Options() - TGridOptions{goRowSelect});
                SetOptions(Options() + goEditing);
            }
            if (d->FEditing && d->FInEditMode) {
                HideInplaceEdit();
                newText = GetCellEx(rc, ARow);
            }
        } else {
            if (d->FEditing && d->FInEditMode) {
                HideInplaceEdit();
                newText = GetCellEx(rc, ARow);
            }
            if (Options().Contains(goEditing)) {
                d->FInEditMode = false;
                d->FEditingDisabled = true;
                d->FEditChange = true;
                SetOptions(Options() - TGridOptions{goEditing});
            }
        }
    }

    if (d->FRejections != rejections) return false;

    if (!d->FEditing || editorFocused) {
        allowChange = FireCellChanging(old.Y, old.X, ARow, ACol);
        bool fixed = IsFixed(ACol, ARow);
        if (fixed || !allowChange)
            answer = (allowChange && Options().Contains(goRowSelect)) ||
                     (d->FFixedRowAlways && RowCount() <= FixedRows());
        else
            answer = TBaseGrid::CellSelectHook(ACol, ARow);
    } else {
        const String saved = d->FCellCache;
        answer = ValidateCell(CurrentCell());
        allowChange = FireCellChanging(old.Y, old.X, ARow, ACol);
        if (!allowChange) answer = false;
        if (answer) answer = TBaseGrid::CellSelectHook(ACol, ARow);
        else newText = saved;
    }

    d->NotifyCellSelected(old, ARow, ACol);
    d->FCellCache = newText;
    return answer;
}

// What shows the current cell beside the cell itself (row indicators, the
// active cell's headers, the active row, the selection frame, custom borders)
// follows the move, whichever way it came: keys, mouse or code.
void TZvStringGrid::TPrivate::NotifyCellSelected(TGridCoord Old, int ARow, int ACol)
{
    const TGridRect sel = q->Selection();
    RepaintRowIndicators(Old.Y, ARow);
    if (FISelect) FISelect->GridSelect(Old.X, ARow);
    if (FActiveCellShow) {
        q->RepaintCell(Old.X, Old.Y);
        q->RepaintCell(ACol, ARow);
        q->RepaintActiveCellHeaders(Old.X, Old.Y, ACol, ARow);
        if (sel.Left != Old.X && sel.Top != Old.Y) q->RepaintActiveCellHeaders(sel.Left, sel.Top, sel.Left, sel.Top);
    }
    if (q->ActiveRowShow()) {
        // As the grid repaints for a move, with the merged areas the rows
        // hold and what their frames reach. A selection drawn upwards from
        // the current cell has its top elsewhere: the row that showed as
        // current is left too.
        q->InvalidateRow(ARow);
        q->InvalidateRow(sel.Top);
        if (Old.Y != sel.Top) q->InvalidateRow(Old.Y);
    }
    if (FSelectionRectangle) q->InvalidateRect(sel);
    if (!FLoading && ARow != FPrevReportedRow) {
        if (q->OnRowUpdate) q->OnRowUpdate(q, FPrevReportedRow, ARow);
        FPrevReportedRow = ARow;
    }
    if (q->HasCustomCellBorders())
        for (int r = std::min(sel.Top, sel.Bottom); r <= std::max(sel.Top, sel.Bottom); ++r) q->RepaintRow(r);
}

// The floating footer and the search bar lie over the grid's last lines: the
// cell about to become current is scrolled out from under them. The footer
// row of a fixed last-row footer is never current.
bool TZvStringGrid::TPrivate::KeepCellClearOfFooters(int, int ARow)
{
    const bool searchShown = q->SearchFooter()->Visible() && SearchControl();
    const int search = searchShown ? SearchControl()->Height() + 2 : 0;
    const auto scrollOneRow = [this] {
        const int top = q->TopRow();
        if (top < q->RowCount() - 1) q->SetTopRow(top + 1);
        return q->TopRow() != top;
    };
    // Measured in a column on screen: the cell's own may lie scrolled aside.
    const auto cellBottom = [this, ARow] { return q->CellRect(q->FixedCols() > 0 ? 0 : q->LeftCol(), ARow).Bottom; };
    TFloatingFooter& footer = *FFloatingFooter;
    if (footer.Visible() && FooterControl()) {
        const bool lastRowStyle = footer.FooterStyle() == TFooterStyle::fsFixedLastRow;
        if (lastRowStyle && ARow == q->RowCount() - 1) return false;
        if (!lastRowStyle) FooterControl()->Invalidate();
        const int shown = q->VisibleRowCount();
        if (ARow >= q->FixedRows() && ARow >= q->TopRow() + shown)
            q->SetTopRow(std::max(q->FixedRows(), ARow + 1 - shown));
        // A row at a time, as long as the footer (and the search bar below it) covers the cell.
        if (ARow >= q->FixedRows() && ARow != q->RowCount() - 1)
            while (cellBottom() > q->ClientHeight() - FooterControl()->Height() - search + 2 && q->TopRow() < ARow)
                if (!scrollOneRow()) break;
    }
    if (searchShown && ARow >= q->FixedRows()) {
        const int shown = q->VisibleRowCount();
        if (ARow >= q->TopRow() + shown) q->SetTopRow(std::max(q->FixedRows(), ARow + 1 - shown));
        while (cellBottom() > q->ClientHeight() - SearchControl()->Height() + 2 && q->TopRow() < ARow)
            if (!scrollOneRow()) break;
    }
    return true;
}

// ---- Enter, exit and click ------------------------------------------------------------------------------
void TZvStringGrid::DoEnter()
{
    if (d->FBlockFocus) return;
    if (d->FFocusFromEditor) {
        d->FFocusFromEditor = false;
        return;
    }
    const TScopeExit remember([this] { RememberOldCell(Col(), Row()); });
    TBaseGrid::DoEnter();
    if (Options().Contains(goEditing) || d->FMouseActions->RangeSelectAndEdit()) CellSelectHook(Col(), Row());
}

void TZvStringGrid::ExitHook()
{
    if (d->FBlockFocusKill) return;
    if (d->FSelectionChanged && d->FMouseActions->DisjunctRowSelect()) SelectionToRowSelect(false);
    d->FSelectionChanged = false;
    TBaseGrid::DoExit();
}

void TZvStringGrid::DoExit() { ExitHook(); }

bool TZvStringGrid::TPrivate::CurrentCellInView() const
{
    const bool colShown =
        q->Col() < q->FixedCols() || (q->Col() >= q->LeftCol() && q->Col() < q->LeftCol() + q->VisibleColCount());
    const bool rowShown =
        q->Row() < q->FixedRows() || (q->Row() >= q->TopRow() && q->Row() < q->TopRow() + q->VisibleRowCount());
    return colShown && rowShown;
}

void TZvStringGrid::TPrivate::RepaintMergedCurrentCell()
{
    const int rc = q->RealColIndex(q->Col());
    if (!q->IsMergedCell(rc, q->Row())) return;
    const TPoint span = q->CellSpan(rc, q->Row());
    q->RepaintRect(TGridRect{q->Col(), q->Row(), q->Col() + span.X, q->Row() + span.Y});
}

void TZvStringGrid::SetFocusMessageHook(TWMSetFocus& Message)
{
    // The grid moving the focus itself is no user entering it. The flag
    // covers that one focus change: left set, it would silence every later one.
    if (d->InvokedFocusChange) {
        d->SetInvokedFocusChange(false);
        return;
    }
    TBaseGrid::WndProc(Message.Message);
    const int rc = RealColIndex(Col());
    if (HasCheckBox(rc, Row())) return;

    bool editable = true;
    TInplaceEdit* editor = InplaceEditor();
    const bool moving = GridState() == gsRowMoving || GridState() == gsColMoving;
    if (editor) {
        const bool fromEditor =
            editor->HandleAllocated() && Message.FocusedWnd == WPARAM(static_cast<QWidget*>(editor->Handle()));
        if (!fromEditor && !moving && d->FNavigation->AlwaysEdit() && d->FCurrentEditor == TEditorType::edNormal &&
            d->CurrentCellInView()) {
            QueryCellEditable(rc, Row(), editable);
            if (editable) {
                ShowInplaceEdit();
                return;
            }
        }
    } else if (d->FNavigation->AlwaysEdit() && d->CurrentCellInView() && !d->FMouseActions->DirectEdit() &&
               !d->FControlLook->DropDownAlwaysVisible()) {
        QueryCellEditable(rc, Row(), editable);
        if (editable && QueryHasComboBox(rc, Row())) ShowInplaceEdit();
    }
    d->RepaintMergedCurrentCell();
}

void TZvStringGrid::KillFocusMessageHook(TWMKillFocus& Message)
{
    // Storing a special editor moves the focus for a moment: that is no leaving.
    if (d->FBlockFocusKill) {
        Message.Result = 1;
        return;
    }
    TBaseGrid::WndProc(Message.Message);
    d->RepaintMergedCurrentCell();
}

// Alt plus a search button's accelerator presses that button while the search bar shows.
void TZvStringGrid::DialogCharMessageHook(TCMDialogChar& Message)
{
    Message.Result = 0;
    if (!SearchFooter()->Visible()) return;
    if (d->PressSearchAccelerator(QChar(char16_t(Message.CharCode)))) Message.Result = 1;
}

void TZvStringGrid::Click()
{
    TBaseGrid::Click();
    RememberOldCell(Col(), Row());
}

// ---- Small slots ------------------------------------------------------------------------------------------
void TZvStringGrid::FireStartBlockFocus(int ACol, int ARow)
{
    if (OnStartBlockFocus) OnStartBlockFocus(this, ACol, ARow);
}

void TZvStringGrid::FireEndBlockFocus()
{
    if (OnEndBlockFocus) OnEndBlockFocus(this);
}

void TZvStringGrid::ApplyStyleServiceColors() {} // the platform draws with its own style, never a named one

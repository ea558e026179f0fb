// The change door: every change of the grid's cells, rows or columns passes
// ChangeComing first, and an open edit ends there by the grid's rule. The
// rule reads the private part's flags and nothing else:
//   FOwnStore     the open edit is writing its own cell (it passes);
//   FAtDoor       the door is ending an edit already (a change that ending
//                 makes passes);
//   FChangeAside  the change keeps clear of the edit's cell and record;
//   FDestroying   the grid is going, with its editors;
//   FValidating   a cell's check is running: cell changes pass, row and
//                 column steps are refused;
//   FSpecialEditor and FInEditMode, or the text editor's visibility: is an
//                 edit open at all (EditOpen).
// The edits beside the cell editors (the translated edit, its combo, an HTML
// control's edit) are asked and ended through SideEditOpen and EndSideEdits,
// which live with those editors' classes (editors/ZvBuiltInEditors.cpp).
#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"
#include "platform/ScopeGuard.h"

// What an open edit writes into its own cell passes; a change a cell's check
// makes in other cells passes too, but rows and columns stay where they are
// while the check runs: the checked value goes into the cell the check was
// asked about. Anything else ends the open edit first.
void TZvStringGrid::ChangeComing(TGridChange What)
{
    if (d->FOwnStore > 0 || d->FAtDoor || d->FChangeAside || d->FDestroying) return;
    if (d->FValidating) {
        if (What == TGridChange::Lines)
            throw EZvGridError(QStringLiteral("Rows and columns cannot change while a cell's value is checked"));
        return;
    }
    const bool side = d->SideEditOpen();
    if (!d->EditOpen() && !side) {
        WatchChanges(false);
        return;
    }
    d->FAtDoor = true;
    const TScopeExit done([this] { d->FAtDoor = false; });
    if (side) d->EndSideEdits();
    d->EndOpenEdit();
}

bool TZvStringGrid::TPrivate::EditOpen() const
{
    if (FSpecialEditor) return FInEditMode;
    TInplaceEdit* text = q->InplaceEditor();
    return text && text->Visible();
}

// The edit ends as FinishEdit ends a commit, except that a refusal ends it
// too: what the grid is about to do leaves the editor no cell to stay on.
void TZvStringGrid::TPrivate::EndOpenEdit()
{
    if (FDestroying || FValidating || !EditOpen()) return;
    const String began = FCellCache;
    if (q->StoreAndCheckEdit()) {
        EndStoredEdit();
        return;
    }
    // The refusal reopened the editor on its cell and holds the cursor for a
    // press that is not coming: the value is dropped instead.
    FHoldCursor = false;
    FCellCache = began;
    FinishEdit(TZvEditEnd::Cancel);
}

void TZvStringGrid::TPrivate::EndStoredEdit()
{
    const bool stored = FEditStored;
    FEditStored = true;
    const TScopeExit restore([this, stored] { FEditStored = stored; });
    EndEdit(true);
}

bool TZvStringGrid::TPrivate::EditUnchecked() const
{
    if (!FEditing || FEditStored || FRejectingEdit || FAtDoor || FOwnStore > 0 || FValidating || FDestroying)
        return false;
    return EditOpen();
}

bool TZvStringGrid::TPrivate::CheckUncheckedEdit() { return !EditUnchecked() || q->CommitOpenEdit(); }

// An action of the grid's owner (a form's row button) is no change the edit
// must give way to: the user can still mend the value, so a refusal keeps the
// edit open and refuses the action instead of dropping the value.
bool TZvStringGrid::CommitOpenEdit()
{
    if (d->FDestroying) return true;
    if (d->FValidating) return false;
    if (d->SideEditOpen()) {
        d->FAtDoor = true;
        const TScopeExit done([this] { d->FAtDoor = false; });
        d->EndSideEdits();
    }
    if (!d->EditOpen()) return true;
    const String began = d->FOldCellText;
    if (!StoreAndCheckEdit()) {
        d->FOldCellText = began;
        d->KeepRefusedEdit();
        return false;
    }
    d->EndStoredEdit();
    return true;
}

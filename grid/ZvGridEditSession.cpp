// The edit session over the grid's private part: the flags are the grid's
// own fields, the steps the grid's own, so an editor and the grid's keys
// and mouse read one state.
#include "grid/ZvGridEditSession.h"

#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"
#include "platform/ScopeGuard.h"
#include "platform/WindowProc.h"

TZvEditSession& TZvStringGrid::EditSession() const { return d->FEditSession; }

bool TZvEditSession::FinishEdit(TZvEditEnd How, WORD Key, TShiftState Shift)
{
    return d.FinishEdit(How, Key, Shift);
}
bool TZvEditSession::WalkOutOfEdit(bool Forward) { return d.WalkOutOfEdit(Forward); }

// ---- The change door --------------------------------------------------------------------------------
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
        const bool stored = FEditStored;
        FEditStored = true;
        const TScopeExit restore([this, stored] { FEditStored = stored; });
        EndEdit(true);
        return;
    }
    // The refusal reopened the editor on its cell and holds the cursor for a
    // press that is not coming: the value is dropped instead.
    FHoldCursor = false;
    FCellCache = began;
    FinishEdit(TZvEditEnd::Cancel);
}

String TZvEditSession::NewCellText() const { return d.FNewCellText; }
void TZvEditSession::StoreOpenEditValue(const String& Value) { d.q->WriteCurrentCellText(Value); }
bool TZvEditSession::FinishFixedCellEdit(int ACol, int ARow, const String& Text)
{
    return d.FinishFixedCellEdit(ACol, ARow, Text);
}
void TZvEditSession::FinishCellControlEdit(TWinControl* Control, bool Tab) { d.FinishCellControlEdit(Control, Tab); }

// ---- The key rule ----------------------------------------------------------------------------------
bool TZvEditSession::EditorKeyDown(TZvCellEditor& Editor, WORD& Key, TShiftState Shift)
{
    if (!Editor.RuleTakesKey(Key, Shift)) return false;
    const WORD asked = Key;
    Editor.BeforeRuleKey(Key, Shift);
    if (Key != asked && !Editor.RuleTakesKey(Key, Shift)) return false;
    TZvStringGrid* grid = d.q;
    if (Key == VK_ESCAPE) {
        Key = 0;
        CancelByEscape(Editor, Shift);
        return true;
    }
    // The rule took Tab only because Tab ends the edit.
    const bool tab = Key == VK_TAB;
    const bool commit = tab || Editor.CommitsOn(Key);
    const bool open = Editor.PopupOpen();
    if (!commit && !open && Key == VK_END && Editor.HasCaret()) {
        Editor.CaretToEnd();
        Key = 0;
        return true;
    }
    // An open pop-up took the keys that move in it: the edit ends where it is.
    const bool popupKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    const WORD move = (open && popupKey) || !Editor.MovesOn(Key) ? WORD(0) : Key;
    if (commit) Editor.BeforeCommit(Key);
    Key = 0;
    if (!d.FinishEdit(commit ? TZvEditEnd::Commit : TZvEditEnd::Store, move, Shift)) {
        ShowCheckedText(Editor, tab ? TCaretAfterRefusal::AtEnd : TCaretAfterRefusal::SelectAll);
        return true;
    }
    if (commit) Editor.Committed(asked);
    // An end that moves nothing leaves the grid with the focus, as the others do.
    if (!move && !d.FInEditMode && grid->CanFocus()) grid->SetFocus();
    if (tab && Editor.TabOpensNextEditor() && !d.FInEditMode) grid->ShowInplaceEdit();
    return true;
}

void TZvEditSession::CancelByEscape(TZvCellEditor& Editor, TShiftState Shift)
{
    ShowUnmirrored(Editor, d.FCellCache);
    d.FinishEdit(TZvEditEnd::Cancel, VK_ESCAPE, Shift);
    if (!Editor.PassesEscapeOn()) SendMessage(d.q, WM_KEYDOWN, VK_ESCAPE, 0);
}

void TZvEditSession::ShowUnmirrored(TZvCellEditor& Editor, const String& Text)
{
    const bool muted = d.FNoEditChange;
    d.FNoEditChange = true;
    const TScopeExit restore([this, muted] { d.FNoEditChange = muted; });
    Editor.ShowText(Text);
}

void TZvEditSession::ShowCheckedText(TZvCellEditor& Editor, TCaretAfterRefusal Caret)
{
    ShowUnmirrored(Editor, d.FNewCellText);
    if (Caret == TCaretAfterRefusal::Unchanged) return;
    if (Caret == TCaretAfterRefusal::AtEnd) Editor.CaretToEnd();
    else Editor.SelectAllText();
    if (TWinControl* control = Editor.EditorControl()) control->Invalidate();
}

int TZvEditSession::EditorRealCol(int DisplayCol) const { return d.EditorRealCol(DisplayCol); }
void TZvEditSession::CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA) const
{
    d.CellEditorLook(ACol, ARow, Brush, AFont, HA);
}
String TZvEditSession::CellEditMask(int ACol, int ARow) const { return d.q->GetEditMask(ACol, ARow); }
String TZvEditSession::FloatsText(int ACol, int ARow, double Value) const { return d.FloatsText(ACol, ARow, Value); }

void TZvEditSession::ExpectFocusFromEditor(TWinControl* Control) { d.ExpectFocusFromEditor(Control); }
void TZvEditSession::SpecialEditorFocusLost(TWinControl* Editor) { d.SpecialEditorFocusLost(Editor); }
bool TZvEditSession::GridMovesFocus() const { return d.InvokedFocusChange; }
void TZvEditSession::FocusComesBack() { d.SetInvokedFocusChange(true); }

bool TZvEditSession::InEditMode() const { return d.FInEditMode; }
void TZvEditSession::LeaveEditMode() { d.FInEditMode = false; }
// Typing follows a load: the changes are reported again once it is done.
void TZvEditSession::LoadUnmirrored(const std::function<void()>& Load)
{
    d.FNoEditChange = true;
    const TScopeExit done([this] { d.FNoEditChange = false; });
    Load();
}
bool TZvEditSession::ChangeIsReload() const { return d.FNoEditChange; }
void TZvEditSession::TypingBegins() { d.FNoEditChange = false; }
bool TZvEditSession::ClickPending() const { return d.FClickPending; }
bool TZvEditSession::EnterOpenedEditor() const { return d.FEnterOpenedEditor; }
void TZvEditSession::ClearStartEditChar() { d.FStartEditChar = QChar(); }
void TZvEditSession::EditorKeyPress(QChar& Key) { d.q->KeyPress(Key); }
bool TZvEditSession::CaretBelongsUnderPointer() const { return d.LButFlg; }
void TZvEditSession::CaretPlacedUnderPointer() { d.SetLButFlg(false); }

int TZvEditSession::TakeSpinButtonPress()
{
    const int step = d.FSpinUp ? 1 : d.FSpinDown ? -1 : 0;
    d.FSpinUp = d.FSpinDown = false;
    return step;
}

void TZvEditSession::AdoptControl(TWinControl* Control)
{
    d.FAdoptedOwnProc = !WindowProcReplaced(Control);
    d.FGridControlWndProc = GetWindowProc(Control);
    d.FAdoptedControl = Control;
    TZvStringGrid* grid = d.q;
    // The control may go first (its link's owner frees it): the grid then forgets it.
    Control->FreeNotification(grid);
    SetWindowProc(Control, [grid](TMessage& Message) { grid->EditControlWindowProc(Message); });
}

void TZvEditSession::GiveControlBack(TWinControl* Control)
{
    // A control that ran its own procedure gets it back as its own, not as a
    // replacement that would outlive it.
    SetWindowProc(Control, d.FAdoptedOwnProc ? TWndMethod() : d.FGridControlWndProc);
    d.FGridControlWndProc = TWndMethod();
    d.FAdoptedOwnProc = true;
    if (Control == d.FAdoptedControl) d.FAdoptedControl = nullptr;
}

void TZvEditSession::PassToAdoptedControl(TMessage& Message)
{
    // A copy: the procedure may end the edit and give the control back meanwhile.
    const TWndMethod proc = d.FGridControlWndProc;
    if (proc) proc(Message);
}

bool TZvEditSession::TakeLastValidation()
{
    const bool passed = d.FLastValidation;
    d.FLastValidation = true;
    return passed;
}
bool TZvEditSession::GridDestroying() const { return d.FDestroying; }

// The key rule: one answer for every editor kind to the keys that end an
// edit (Enter, Tab, Escape, the arrows), whatever control the editor shows.
// Each editor says which keys it keeps for itself (RuleTakesKey) and what a
// commit does to it; the grid's session decides how the edit ends.
#include "grid/ZvGridEditSession.h"

#include "grid/ZvGridPrivate.h"
#include "grid/editors/ZvCellEditor.h"
#include "platform/ScopeGuard.h"
#include "platform/WindowProc.h"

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

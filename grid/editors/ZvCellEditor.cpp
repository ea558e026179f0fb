#include "grid/editors/ZvCellEditor.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "platform/ScopeGuard.h"

TZvStringGrid* TZvCellEditor::OwningGrid(TComponent* AOwner)
{
    auto* grid = dynamic_cast<TZvStringGrid*>(AOwner);
    if (!grid) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return grid;
}

void TZvCellEditor::PlaceOverCell(TWinControl* Control, const TRect& Cell)
{
    Control->SetBounds(Cell.Left, Cell.Top, Cell.Width() - 1, Cell.Height() - 1);
}

void TZvCellEditor::DisableAndHide(TWinControl* Control)
{
    Control->SetEnabled(false);
    Control->SetVisible(false);
}

void TZvCellEditor::FocusWithStartChar(TWinControl* Control, QChar StartChar)
{
    if (Control->CanFocus()) Control->SetFocus();
    if (!StartChar.isNull()) PostMessage(Control, WM_CHAR, WPARAM(StartChar.unicode()), 0);
}

void TZvCellEditor::ShowTextUnmirrored(TZvStringGrid* Grid, const String& Text)
{
    TZvEditSession& session = Grid->EditSession();
    const bool muted = session.EditChangeMuted();
    session.SetEditChangeMuted(true);
    const TScopeExit restore([&session, muted] { session.SetEditChangeMuted(muted); });
    ShowText(Text);
}

bool TZvCellEditor::HandlesKey(WORD Key, TShiftState Shift) const
{
    switch (Key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_UP: return true;
    // Alt+Down opens the pop-up.
    case VK_DOWN: return !Shift.Contains(ssAlt) && GetKeyState(VK_MENU) >= 0;
    default: return false;
    }
}

bool TZvCellEditor::EndKeyDown(TZvStringGrid* Grid, WORD& Key, TShiftState Shift)
{
    if (!HandlesKey(Key, Shift)) return false;
    if (Key == VK_ESCAPE) {
        // Escape stores nothing: the cell has back the text it held before the edit, and the editor shows it.
        ShowTextUnmirrored(Grid, Grid->OriginalCellValue());
        Grid->EditSession().FinishEdit(TZvEditEnd::Cancel, VK_ESCAPE, Shift);
        Key = 0;
        return true;
    }
    const bool tab = Key == VK_TAB && Grid->EditorWantsTab();
    const bool commit = tab || CommitsOn(Key);
    const bool open = PopupOpen();
    if (!commit && !open && Key == VK_END) {
        CaretToEnd();
        Key = 0;
        return true;
    }
    // An open pop-up took the keys that move in it: the edit ends where it is.
    const bool popupKey = Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
    const WORD move = open && popupKey ? WORD(0) : Key;
    if (commit) BeforeCommit(Key);
    if (!Grid->EditSession().FinishEdit(commit ? TZvEditEnd::Commit : TZvEditEnd::Store, move, Shift)) {
        ShowTextUnmirrored(Grid, Grid->EditSession().NewCellText());
        if (tab) CaretToEnd();
        else SelectAllText();
        EditorControl()->Invalidate();
    }
    Key = 0;
    return true;
}

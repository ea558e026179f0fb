/*
 * Holds the steps that many cell editors share: finding the owning grid, placing a control over
 * its cell, hiding it, focusing it with the opening character, and the default key rule. Selecting
 * text and moving the caret act only when the editor's control is a TEdit.
 */
#include "grid/editors/ZvCellEditor.h"

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"
#include "platform/StdCtrls.h"

TZvStringGrid* TZvCellEditor::OwningGrid(TComponent* AOwner)
{
    auto* grid = dynamic_cast<TZvStringGrid*>(AOwner);
    if (!grid) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return grid;
}

void TZvCellEditor::PlaceOverCell(TWinControl* Control, const TRect& Cell)
{
    // The control is one pixel narrower and shorter than the cell, so the grid lines stay visible;
    // a 64×20 cell gets a 63×19 control.
    Control->SetBounds(Cell.Left, Cell.Top, Cell.Width() - 1, Cell.Height() - 1);
}

void TZvCellEditor::DisableAndHide(TWinControl* Control)
{
    Control->SetEnabled(false);
    Control->SetVisible(false);
}

bool TZvCellEditor::TabEndsEdit(TZvStringGrid* Grid) { return Grid && Grid->EditorWantsTab(); }

void TZvCellEditor::FocusWithStartChar(TWinControl* Control, QChar StartChar)
{
    if (Control->CanFocus()) Control->SetFocus();
    // The character is posted after focusing, so it reaches the focused control through the
    // message queue as typed input.
    if (!StartChar.isNull()) PostMessage(Control, WM_CHAR, WPARAM(StartChar.unicode()), 0);
}

void TZvCellEditor::SelectAllText()
{
    if (auto* edit = dynamic_cast<TEdit*>(EditorControl())) edit->SelectAll();
}

void TZvCellEditor::CaretToEnd()
{
    if (auto* edit = dynamic_cast<TEdit*>(EditorControl())) {
        edit->SetSelStart(int(edit->Text().size()));
        edit->SetSelLength(0);
    }
}

bool TZvCellEditor::RuleTakesKey(WORD Key, TShiftState Shift) const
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

#include "dropdowns/editors/ZvGridDropDownEditor.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"

// ---- Opening and ending ------------------------------------------------------------------------
void TGridDropDownEditor::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    TZvCustomDropDown& dd = DropDown();
    // Every drop-down editor of a grid shows the header and footer configured once on the grid.
    dd.DropDownHeader()->Assign(Grid->ControlLook()->DropDownHeader());
    dd.DropDownFooter()->Assign(Grid->ControlLook()->DropDownFooter());
    dd.SetComponentStyle(Grid->ComponentStyle());
    dd.OnDropDownHeaderButtonClick = [Grid](TObject* Sender, int Index) {
        Grid->DropDownHeaderButtonClicked(Sender, Index);
    };
    dd.OnDropDownFooterButtonClick = [Grid](TObject* Sender, int Index) {
        Grid->DropDownFooterButtonClicked(Sender, Index);
    };
    Grid->FireGetEditorProp(Start.RealCol, Start.Row, &dd);
    dd.SetBounds(Start.Cell.Left, Start.Cell.Top, 0, 0);
    dd.SetEnabled(true);
    // The cell's lines frame the editor.
    dd.SetBorderStyle(TBorderStyle::bsNone);
    PlaceOverCell(&dd, Start.Cell);
    {
        FLoading = true;
        struct Done {
            bool& Flag;
            ~Done() { Flag = false; }
        } done{FLoading};
        LoadCell(Start);
    }
    dd.SetColor(Start.Color);
    dd.SetVisible(true);
    FocusWithStartChar(&dd, Start.StartChar);
    if (Grid->MouseActions()->DirectComboDrop()) dd.ShowDropDown();
}

void TGridDropDownEditor::EndCellEdit()
{
    TZvCustomDropDown& dd = DropDown();
    // The value is stored already: the pop-up closes keeping what it shows.
    if (dd.DroppedDown()) dd.HideDropDown(false);
    dd.SetVisible(false);
    dd.SetEnabled(false);
}

// ---- The handlers ---------------------------------------------------------------------------
void TGridDropDownEditor::GridChange()
{
    if (!FGrid || FLoading) return;
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), TextOf());
}

void TGridDropDownEditor::GridExit()
{
    if (DropDown().Visible()) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
}

void TGridDropDownEditor::GridKillFocus() { FGrid->EditSession().SpecialEditorFocusLost(&DropDown()); }

// The editor is the Sender: a handler of the grid's OnKeyPress does not take it for the grid.
void TGridDropDownEditor::GridKeyPress(QChar& Key)
{
    if (FGrid->OnKeyPress) FGrid->OnKeyPress(&DropDown(), Key);
    if (Key == QChar(0x1B) || Key == QChar(u'\r') || Key == QChar(u'\t')) Key = QChar();
    BaseKeyPress(Key);
}

void TGridDropDownEditor::GridWantSpecialKey(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    if (key == VK_TAB && TabEndsEdit(FGrid)) Message.Result = 1;
    if ((key == VK_RETURN || key == VK_ESCAPE) && ClaimsEnterAndEscape()) Message.Result = 1;
}

void TGridDropDownEditor::GridDlgCode(TWMGetDlgCode& Message)
{
    if (TabEndsEdit(FGrid)) Message.Result |= DLGC_WANTTAB;
}

// ---- Caret placement -----------------------------------------------------------------------
void TGridDropDownEditor::GridSetFocus()
{
    if (PlacesCaretOnFocus() && FGrid->EditSession().CaretBelongsUnderPointer()) PlaceCaretAtMouse();
}

void TGridDropDownEditor::PlaceCaretAtMouse()
{
    TZvCustomDropDown& dd = DropDown();
    const TPoint at = dd.ScreenToClient(GetCursorPos());
    // A press on the button part lies outside the edit: the flag waits for the next focus.
    if (at.X < 0 || at.X > dd.Width() || at.Y < 0 || at.Y > dd.Height()) return;
    const LRESULT r = dd.Perform(EM_CHARFROMPOS, 0, PointToLParam(at));
    if (r == LRESULT(-1)) return;
    dd.SetSelStart(int(LoWord(std::uintptr_t(r))));
    dd.SetSelLength(0);
    FGrid->EditSession().CaretPlacedUnderPointer();
}

// ---- Keys ---------------------------------------------------------------------------------
void TGridDropDownEditor::CaretToEnd()
{
    TZvCustomDropDown& dd = DropDown();
    dd.SetSelStart(int(dd.Text().size()));
    dd.SetSelLength(0);
}

// The key-down message: a key of the rule is the editor's, before any move
// of the member's (a list member would otherwise step its choice first and
// commit that); every other key is the member's own.
void TGridDropDownEditor::GridWMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    const TShiftState shift = KeyDataToShiftState(Message.KeyData) + KeysToShiftState(0);
    // Alt+Up with the list open ends the edit in every member; a list keeps only its plain moves.
    const bool altUp = key == VK_UP && (shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0);
    if (!RuleTakesKey(key, shift) || (OpenPopupKeeps(key) && !altUp)) {
        BaseWMKeyDown(Message);
        return;
    }
    TZvCustomDropDown& dd = DropDown();
    if (key == VK_RETURN && dd.DroppedDown()) {
        // Enter in the open pop-up takes what it points at, as it does outside a grid.
        FPassing = true;
        struct Done {
            bool& Flag;
            ~Done() { Flag = false; }
        } done{FPassing};
        TWMKey accept = Message;
        BaseWMKeyDown(accept);
        if (!dd.Visible()) return;
    }
    PlainWMKeyDown(Message);
}


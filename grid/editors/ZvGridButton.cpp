/*
 * The grid's edButton editor is a button laid over the cell while the edit is open. A left-button
 * release or Space passes its caption to FireEllipsClick, shows the answer as the caption and
 * stores it in the open edit. Registration makes one hidden button parented to the grid and routes
 * its click to GridButtonClick. Losing focus ends the edit through FinishEdit with Store.
 */
#include "grid/editors/ZvGridButton.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/editors/ZvCellEditorRegistry.h"

// FGrid starts as the owner's grid; each BeginCellEdit replaces it with the grid opening the edit.
TGridButton::TGridButton(TComponent* AOwner) : TButton(AOwner), FGrid(OwningGrid(AOwner)) {}

void TGridButton::BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start)
{
    FGrid = Grid;
    const TRect& r = Start.Cell;
    // One pixel out on the left and top, one wider and taller: a cell (10,20)-(110,40) gives
    // bounds 9,19 sized 101 by 21.
    SetBounds(r.Left - 1, r.Top - 1, r.Width() + 1, r.Height() + 1);
    SetCaption(Start.Text);
    SetVisible(true);
    SetEnabled(true);
    if (CanFocus()) SetFocus();
}

void TGridButton::EndCellEdit() { DisableAndHide(this); }

void TGridButton::TakeEllipsText()
{
    const String text = FGrid->FireEllipsClick(Caption());
    SetCaption(text);
    FGrid->EditSession().StoreOpenEditValue(text);
}

void TGridButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Only while it sits on the grid it edits for, so a button reparented elsewhere stores
    // nothing.
    if (Button == TMouseButton::mbLeft && Parent() == FGrid) TakeEllipsText();
    TButton::MouseUp(Button, Shift, X, Y);
}

void TGridButton::KeyUp(WORD& Key, TShiftState Shift)
{
    if (Key == VK_SPACE) {
        TakeEllipsText();
        if (CanFocus()) SetFocus();
        Invalidate();
    }
    TButton::KeyUp(Key, Shift);
}

// The button holds nothing to store: the rule ends its edit on an arrow, and
// Escape puts back the cell's text from when the edit began (a click may have
// written it). Enter and Space press the button.
bool TGridButton::RuleTakesKey(WORD Key, TShiftState) const
{
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN || Key == VK_ESCAPE;
}

void TGridButton::DoExit()
{
    // A hidden button has no open edit, so its exit stores nothing.
    if (Visible() && FGrid) FGrid->EditSession().FinishEdit(TZvEditEnd::Store);
    TButton::DoExit();
}

void TGridButton::WMKillFocus(TWMKillFocus& Message)
{
    TButton::WMKillFocus(Message);
    if (FGrid) FGrid->EditSession().SpecialEditorFocusLost(this);
}

void TGridButton::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TButton::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void RegisterButtonCellEditor(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("Button"), {TEditorType::edButton}, [](TZvStringGrid* Grid) -> TZvCellEditor* {
                           auto* button = new TGridButton(Grid);
                           button->SetParent(Grid);
                           button->SetVisible(false);
                           button->OnClick = [Grid](TObject* s) { Grid->GridButtonClick(s); };
                           return button;
                       }});
}

TGridButton* TZvGridProperties::ButtonEditor() const
{
    // The result is null when the grid's edButton editor is not a TGridButton.
    return dynamic_cast<TGridButton*>(const_cast<TZvStringGrid&>(Grid()).CellEditor(TEditorType::edButton));
}

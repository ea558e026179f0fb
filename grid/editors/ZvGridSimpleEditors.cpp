#include "grid/editors/ZvGridSimpleEditors.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"

namespace {

// The fixed-cell edit ends in one way for the edit box and the combo: the grid
// checks and stores the text; a refusal keeps the editor, focused on its cell.
bool StopFixedEdit(TWinControl* Editor, TZvStringGrid* Grid, int ACol, int ARow)
{
    if (!Grid) {
        Editor->SetVisible(false);
        return true;
    }
    if (!Grid->EditSession().FinishFixedCellEdit(ACol, ARow, Editor->Text())) {
        if (Editor->CanFocus()) Editor->SetFocus();
        return false;
    }
    Editor->SetVisible(false);
    return true;
}

// Enter and Tab in a form control: the grid takes the value and moves on.
bool FormControlKey(TWinControl* Control, QChar& Key)
{
    auto* grid = dynamic_cast<TZvStringGrid*>(Control->Parent());
    if (!grid || (Key != QChar(VK_RETURN) && Key != QChar(VK_TAB))) return false;
    const bool tab = Key == QChar(VK_TAB);
    Key = QChar();
    grid->EditSession().FinishCellControlEdit(Control, tab);
    return true;
}

} // namespace

// ---- Fixed cells ----------------------------------------------------------------------------
template <class TBase>
TFixedCellEditorOf<TBase>::TFixedCellEditorOf(TComponent* AOwner)
    : TBase(AOwner), FGrid(dynamic_cast<TZvStringGrid*>(AOwner))
{
}

template <class TBase>
bool TFixedCellEditorOf<TBase>::StopEdit()
{
    return StopFixedEdit(this, FGrid, FCol, FRow);
}

template <class TBase>
void TFixedCellEditorOf<TBase>::DoExit()
{
    TBase::DoExit();
    if (this->Visible()) StopEdit();
}

template <class TBase>
void TFixedCellEditorOf<TBase>::KeyPress(QChar& Key)
{
    if (Key == QChar(VK_RETURN)) Key = QChar();
    TBase::KeyPress(Key);
}

template class TFixedCellEditorOf<TEdit>;
template class TFixedCellEditorOf<TComboBox>;

// ---- Form controls ----------------------------------------------------------------------------
void TControlEdit::KeyPress(QChar& Key)
{
    if (FormControlKey(this, Key)) return;
    TMaskEdit::KeyPress(Key);
}

void TControlEdit::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TMaskEdit::WMGetDlgCode(Message);
    // Over a grid Enter hands the value over, so it stays with the control too.
    Message.Result |= DLGC_WANTTAB;
    if (dynamic_cast<TZvStringGrid*>(Parent())) Message.Result |= DLGC_WANTALLKEYS;
}

void TControlCombo::KeyPress(QChar& Key)
{
    if (FormControlKey(this, Key)) return;
    TComboBox::KeyPress(Key);
}

void TControlCombo::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TComboBox::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTTAB;
    if (dynamic_cast<TZvStringGrid*>(Parent())) Message.Result |= DLGC_WANTALLKEYS;
}

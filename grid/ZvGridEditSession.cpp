// The edit session over the grid's private part: the flags are the grid's
// own fields, the steps the grid's own, so an editor and the grid's keys
// and mouse read one state.
#include "grid/ZvGridEditSession.h"

#include "grid/ZvGridPrivate.h"

TZvEditSession& TZvStringGrid::EditSession() const { return d->FEditSession; }

bool TZvEditSession::FinishEdit(TZvEditEnd How, WORD Key, TShiftState Shift)
{
    return d.q->FinishEdit(How, Key, Shift);
}
bool TZvEditSession::WalkOutOfEdit(bool Forward) { return d.q->WalkOutOfEdit(Forward); }
String TZvEditSession::NewCellText() const { return d.FNewCellText; }
void TZvEditSession::StoreOpenEditValue(const String& Value) { d.q->WriteCurrentCellText(Value); }
bool TZvEditSession::FinishFixedCellEdit(int ACol, int ARow, const String& Text)
{
    return d.q->FinishFixedCellEdit(ACol, ARow, Text);
}
void TZvEditSession::FinishCellControlEdit(TWinControl* Control, bool Tab) { d.q->FinishCellControlEdit(Control, Tab); }

int TZvEditSession::EditorRealCol(int DisplayCol) const { return d.q->EditorRealCol(DisplayCol); }
void TZvEditSession::CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA) const
{
    d.q->CellEditorLook(ACol, ARow, Brush, AFont, HA);
}
String TZvEditSession::CellEditMask(int ACol, int ARow) const { return d.q->GetEditMask(ACol, ARow); }
String TZvEditSession::FloatsText(int ACol, int ARow, double Value) const { return d.FloatsText(ACol, ARow, Value); }

void TZvEditSession::ExpectFocusFromEditor(TWinControl* Control) { d.q->ExpectFocusFromEditor(Control); }
void TZvEditSession::SpecialEditorFocusLost(TWinControl* Editor) { d.q->SpecialEditorFocusLost(Editor); }
bool TZvEditSession::InvokedFocusChange() const { return d.InvokedFocusChange; }
void TZvEditSession::SetInvokedFocusChange(bool Value) { d.InvokedFocusChange = Value; }

bool TZvEditSession::InEditMode() const { return d.FInEditMode; }
void TZvEditSession::LeaveEditMode() { d.FInEditMode = false; }
String TZvEditSession::OldCellText() const { return d.FOldCellText; }
void TZvEditSession::SetOldCellText(const String& Value) { d.FOldCellText = Value; }
bool TZvEditSession::EditChangeMuted() const { return d.FNoEditChange; }
void TZvEditSession::SetEditChangeMuted(bool Value) { d.FNoEditChange = Value; }
bool TZvEditSession::ClickPending() const { return d.FClickPending; }
bool TZvEditSession::EnterOpenedEditor() const { return d.FEnterOpenedEditor; }
void TZvEditSession::ClearStartEditChar() { d.FStartEditChar = QChar(); }
void TZvEditSession::EditorKeyPress(QChar& Key) { d.q->KeyPress(Key); }
bool TZvEditSession::LButFlg() const { return d.FLButFlg; }
void TZvEditSession::SetLButFlg(bool Value) { d.FLButFlg = Value; }

int TZvEditSession::TakeSpinButtonPress()
{
    const int step = d.FSpinUp ? 1 : d.FSpinDown ? -1 : 0;
    d.FSpinUp = d.FSpinDown = false;
    return step;
}

TWndMethod TZvEditSession::GridControlWndProc() const { return d.FGridControlWndProc; }
void TZvEditSession::SetGridControlWndProc(TWndMethod Proc) { d.FGridControlWndProc = std::move(Proc); }
bool TZvEditSession::LastValidation() const { return d.FLastValidation; }
void TZvEditSession::SetLastValidation(bool Value) { d.FLastValidation = Value; }
bool TZvEditSession::GridDestroying() const { return d.FDestroying; }

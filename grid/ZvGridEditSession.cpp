// The edit session: for now it hands each call to the grid member of the
// same name, so the editors can move over to it one at a time.
#include "grid/ZvGridEditSession.h"

#include "grid/ZvGridPrivate.h"

TZvEditSession& TZvStringGrid::EditSession() const { return d->FEditSession; }
bool TZvEditSession::FinishEdit(TZvEditEnd How, WORD Key, TShiftState Shift) { return d.q->FinishEdit(How, Key, Shift); }
bool TZvEditSession::WalkOutOfEdit(bool Forward) { return d.q->WalkOutOfEdit(Forward); }
String TZvEditSession::NewCellText() const { return d.q->NewCellText(); }
void TZvEditSession::StoreOpenEditValue(const String& Value) { d.q->StoreOpenEditValue(Value); }
bool TZvEditSession::FinishFixedCellEdit(int ACol, int ARow, const String& Text) { return d.q->FinishFixedCellEdit(ACol, ARow, Text); }
void TZvEditSession::FinishCellControlEdit(TWinControl* Control, bool Tab) { d.q->FinishCellControlEdit(Control, Tab); }
int TZvEditSession::EditorRealCol(int DisplayCol) const { return d.q->EditorRealCol(DisplayCol); }
void TZvEditSession::CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA) const { d.q->CellEditorLook(ACol, ARow, Brush, AFont, HA); }
String TZvEditSession::CellEditMask(int ACol, int ARow) const { return d.q->CellEditMask(ACol, ARow); }
String TZvEditSession::FloatsText(int ACol, int ARow, double Value) const { return d.q->FloatsText(ACol, ARow, Value); }
void TZvEditSession::ExpectFocusFromEditor(TWinControl* Control) { d.q->ExpectFocusFromEditor(Control); }
void TZvEditSession::SpecialEditorFocusLost(TWinControl* Editor) { d.q->SpecialEditorFocusLost(Editor); }
bool TZvEditSession::InvokedFocusChange() const { return d.q->InvokedFocusChange(); }
void TZvEditSession::SetInvokedFocusChange(bool Value) { d.q->SetInvokedFocusChange(Value); }
bool TZvEditSession::InEditMode() const { return d.q->InEditMode(); }
void TZvEditSession::LeaveEditMode() { d.q->LeaveEditMode(); }
String TZvEditSession::OldCellText() const { return d.q->OldCellText(); }
void TZvEditSession::SetOldCellText(const String& Value) { d.q->SetOldCellText(Value); }
bool TZvEditSession::EditChangeMuted() const { return d.q->EditChangeMuted(); }
void TZvEditSession::SetEditChangeMuted(bool Value) { d.q->SetEditChangeMuted(Value); }
bool TZvEditSession::ClickPending() const { return d.q->ClickPending(); }
bool TZvEditSession::EnterOpenedEditor() const { return d.q->EnterOpenedEditor(); }
void TZvEditSession::ClearStartEditChar() { d.q->ClearStartEditChar(); }
void TZvEditSession::EditorKeyPress(QChar& Key) { d.q->EditorKeyPress(Key); }
bool TZvEditSession::LButFlg() const { return d.q->LButFlg(); }
void TZvEditSession::SetLButFlg(bool Value) { d.q->SetLButFlg(Value); }
int TZvEditSession::TakeSpinButtonPress() { return d.q->TakeSpinButtonPress(); }
TWndMethod TZvEditSession::GridControlWndProc() const { return d.q->GridControlWndProc(); }
void TZvEditSession::SetGridControlWndProc(TWndMethod Proc) { d.q->SetGridControlWndProc(Proc); }
bool TZvEditSession::LastValidation() const { return d.q->LastValidation(); }
void TZvEditSession::SetLastValidation(bool Value) { d.q->SetLastValidation(Value); }
bool TZvEditSession::GridDestroying() const { return d.q->GridDestroying(); }

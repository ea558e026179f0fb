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

String TZvEditSession::NewCellText() const { return d.FNewCellText; }
void TZvEditSession::StoreOpenEditValue(const String& Value) { d.q->WriteCurrentCellText(Value); }
bool TZvEditSession::FinishFixedCellEdit(int ACol, int ARow, const String& Text)
{
    return d.FinishFixedCellEdit(ACol, ARow, Text);
}
void TZvEditSession::FinishCellControlEdit(TWinControl* Control, bool Tab) { d.FinishCellControlEdit(Control, Tab); }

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
bool TZvEditSession::AskingKindOnly() const { return d.FAskingKindOnly > 0; }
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

// The string grid's side of its inplace editors: which editor a cell gets,
// whether it may open, and opening, storing and hiding it. The editors plug in
// through grid/editors/ZvCellEditor.h and the registry by kind; the text
// editor is the platform grid's own. Validation and the selection hook live
// in ZvGridValidation.cpp.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStartUp.h"
#include "grid/support/ZvHTMLUtil.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "platform/ControlHold.h"
#include "platform/KeyHook.h"
#include "platform/ScopeGuard.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// The date and time pickers are common controls of 4.70 on: without them
// these editors neither open nor write their cell back.
bool IsCommonControlsPicker(TEditorType Kind)
{
    return Kind == TEditorType::edDateEdit || Kind == TEditorType::edDateEditUpDown ||
           Kind == TEditorType::edTimeEdit || Kind == TEditorType::edDateTimeEdit;
}

bool PickerUnavailable(TEditorType Kind) { return IsCommonControlsPicker(Kind) && !GridStartUpFacts().CommonControls; }

} // namespace

// ---- Cell text under edit ------------------------------------------------------------------------
int TZvStringGrid::TPrivate::EditorRealCol(int DisplayCol)
{
    return q->RealColIndex(DisplayCol < 0 ? q->Col() : DisplayCol);
}

int TZvStringGrid::EditLengthLimit() { return GetEditLimit(); }

int TZvStringGrid::GetEditLimit() { return d->FMaxEditLength; }

// The stored text, not what OnGetDisplText makes of it: the edit's cache is
// written back on Escape and must give the cell back exactly.
String TZvStringGrid::CurrentCell()
{
    const TPoint base = BaseCell(d->EditorRealCol(), Row());
    return Cells(base.X, base.Y);
}

void TZvStringGrid::SetCurrentCell(const String& Value) { SetCellEx(d->EditorRealCol(), Row(), Value); }

// What the cell shows: the display-text hook has its say.
String TZvStringGrid::ReadCurrentCellText()
{
    const TPoint base = BaseCell(d->EditorRealCol(), Row());
    return GetCellEx(base.X, base.Y);
}

// Through the edit-text write, which finds the base cell of a merged area itself.
void TZvStringGrid::WriteCurrentCellText(const String& Value) { EditTextSetHook(Col(), Row(), Value); }

// One write: the edit-text hook finds the text in place and only tells OnSetEditText.
void TZvStringGrid::StoreEditorText(int ACol, int ARow, const String& Value)
{
    SetCellEx(ACol, ARow, Value);
    EditTextSetHook(DisplColIndex(ACol), ARow, Value);
}

// What an editor holds, as the text the check sees: a colour picker's
// colour text and an image picker's index in a data-image cell, after their
// selection events had their say; the picked colour or picture waits in
// Picked until the check has passed.
String TZvStringGrid::TPrivate::EditorValueText(TZvCellEditor* Editor, int ACol, int ARow, TZvPickedValue& Picked)
{
    Picked = Editor->PickedValue();
    switch (Picked.Kind) {
    case TZvPickKind::Text: return Editor->EditorText();
    case TZvPickKind::Color:
        if (q->OnColorSelected) q->OnColorSelected(q, ACol, ARow, Picked.Color, Picked.Text);
        return Picked.Text;
    case TZvPickKind::Image:
        if (q->OnImageSelected) q->OnImageSelected(q, ACol, ARow, Picked.ImageIndex);
        if (q->GetCellType(ACol, ARow) == TCellType::ctDataImage) return IntToStr(Picked.ImageIndex);
        return q->CurrentCell();
    }
    return Editor->EditorText();
}

// The one path an editor's value takes into the store: the text, then what
// a picker picked beside it.
void TZvStringGrid::TPrivate::StoreValue(const TZvPickedValue& Picked, int ACol, int ARow, const String& Text)
{
    ++FOwnStore;
    const TScopeExit own([this] { --FOwnStore; });
    // The check has written an accepted text already: the edit-text hook then only tells OnSetEditText.
    if (q->GetGridCell(ACol, ARow) != Text) q->SetCellEx(ACol, ARow, Text);
    q->EditTextSetHook(q->DisplColIndex(ACol), ARow, Text);
    if (Picked.Kind == TZvPickKind::Color) {
        if (q->GetCellType(ACol, ARow) == TCellType::ctShape) q->SetShapeColor(ACol, ARow, Picked.Color);
        else q->SetColors(ACol, ARow, Picked.Color);
    } else if (Picked.Kind == TZvPickKind::Image && q->GetCellType(ACol, ARow) == TCellType::ctImageList) {
        q->SetImageIdx(ACol, ARow, Picked.ImageIndex);
    }
}

// An edit that ends without the grid's check (the grid moved on by code):
// the value goes in as the editor holds it, and the selection hook checks it.
void TZvStringGrid::TPrivate::StoreEditorValue(TZvCellEditor* Editor, int ACol, int ARow)
{
    TZvPickedValue picked;
    const String text = EditorValueText(Editor, ACol, ARow, picked);
    StoreValue(picked, ACol, ARow, text);
}

void TZvStringGrid::RestoreCellFromCache()
{
    ++d->FOwnStore;
    const TScopeExit own([this] { --d->FOwnStore; });
    const int rc = d->EditorRealCol();
    SetCellEx(rc, Row(), d->FCellCache);
    // Shown again as it now is; writing the same text once more would count as a change.
    RepaintCell(Col(), Row());
}

String TZvStringGrid::EditTextGetHook(int ACol, int ARow)
{
    d->FNoEditChange = true;
    const int rc = d->EditorRealCol(ACol);
    // The text stands in the editor where it stands in the cell: a right-aligned cell keeps it right.
    if (InplaceEditor()) {
        TAlignment ha = TAlignment::taLeftJustify;
        TVAlignment va = TVAlignment::vtaTop;
        CellAlignment(rc, ARow, ha, va);
        AlignTextEditorRight(ha == TAlignment::taRightJustify);
    }
    const TPoint base = BaseCell(rc, ARow);
    const String text = TBaseGrid::EditTextGetHook(base.X, base.Y);
    return d->FEditWithTags ? text : StripHTMLTags(text);
}

// The edit's own write into its cell, whoever makes it for the edit (typing, a paste, the store).
void TZvStringGrid::EditTextSetHook(int ACol, int ARow, const String& Value)
{
    ++d->FOwnStore;
    const TScopeExit own([this] { --d->FOwnStore; });
    const int rc = d->EditorRealCol(ACol);
    const TPoint base = BaseCell(rc, ARow);
    TBaseGrid::EditTextSetHook(base.X, base.Y, Value);
}

void TZvStringGrid::FireGetEditorProp(int ACol, int ARow, TObject* AEditLink)
{
    if (OnGetEditorProp) OnGetEditorProp(this, ACol, ARow, AEditLink);
    if (OnGetEditorPropInt) OnGetEditorPropInt(this, ACol, ARow, AEditLink);
}

// ---- Which editor, and may it open ---------------------------------------------------------------
void TZvStringGrid::TPrivate::ResolveEditorKind()
{
    const TPoint base = q->BaseCell(EditorRealCol(), q->Row());
    FCurrentEditor = FDefaultEditor;
    FResolvingKind = true;
    const TScopeExit resolved([this] { FResolvingKind = false; });
    q->QueryEditorType(base.X, base.Y, FCurrentEditor);
}

// Asked aside, the handler's set-up for the cell asked about would reach the
// open editor: a refilled combo list ends its edit or drops its pick, another
// cell's limits bound its steps, another link (or none) takes its place.
void TZvStringGrid::TPrivate::FireGetEditorType(int ACol, int ARow, TEditorType& AEditor)
{
    if (!q->OnGetEditorType) return;
    if (EditorsFree()) {
        q->OnGetEditorType(q, ACol, ARow, AEditor);
        return;
    }
    TZvCellEditor* open = MadeCellEditor(FCurrentEditor);
    const std::function<void()> putBack = open ? open->KeepSetUp() : nullptr;
    TObject* const link = FEditLink;
    ++FAskingKindOnly;
    const TScopeExit restore([&] {
        --FAskingKindOnly;
        FEditLink = link;
        if (putBack) putBack();
    });
    q->OnGetEditorType(q, ACol, ARow, AEditor);
}

bool TZvStringGrid::AllowEditorShow()
{
    // A grid going away opens no editor: its editor controls may be gone already.
    if (d->FValidating || d->FDestroying) return false;
    // Nor does one that a read holds: the editor would keep the text from before the load.
    if (ControlHeld(this)) {
        if (EditorMode() && !d->FInEditMode) HideEditor();
        return false;
    }
    bool allow = TBaseGrid::CanEditShow();
    // A key that asks for the editor while editing is switched off leaves no editor mode behind.
    if (!allow && !Options().Contains(goEditing) && EditorMode()) HideEditor();
    if (d->FDesignTime) return allow;
    // While a special editor is open the platform grid may ask again (a row
    // growing under the editor): its text editor must not open over it.
    if (allow && d->FInEditMode && d->FSpecialEditor) return false;
    const TPoint base = BaseCell(d->EditorRealCol(), Row());
    if (allow && !d->FInEditMode && IsCheckOrButtonCell(base.X, base.Y)) return false;
    if (allow && !d->FInEditMode) {
        d->FNoEditChange = true;
        d->FCellCache = CurrentCell();
        d->FEditRowHeight = RowHeights(Row());
        // Validation compares with, and writes back to, the cell the editor opens on,
        // however the grid reached it.
        if (!d->FEditing) RememberOldCell(Col(), Row());
        d->ResolveEditorKind();
        if (d->FCurrentEditor == TEditorType::edNone) return false;
        if (IsTextEditorKind(d->FCurrentEditor)) {
            d->FInEditMode = true;
            d->FShowEditProcess = true;
        } else {
            // A kind whose control this grid does not have opens nothing and leaves no edit behind.
            if (!d->ShowEditorControl(DisplColIndex(base.X), base.Y)) {
                d->FEditing = d->FSpecialEditor = d->FEditActive = false;
                return false;
            }
            d->RefreshFocusFrame();
            return false;
        }
    }
    if (allow) {
        // From here on a change of the grid ends this edit first.
        WatchChanges(true);
        d->FEditing = true;
        if (TZvCellEditor* text = CellEditor(TEditorType::edNormal); text && text->AsInplaceEdit()) d->ApplyKeyRule(text);
        d->RefreshFocusFrame();
    }
    return allow;
}

// The glowing frame marks the cell under edit while the focus helper is on.
void TZvStringGrid::TPrivate::RefreshFocusFrame()
{
    if (FFocusHelper && FFocusHelper->Enabled()) q->ShowFocusFrame(q->CellRect(q->Col(), q->Row()));
}

bool TZvStringGrid::EditorWantsTab()
{
    return Options().Contains(goTabs) || bool(OnCellValidate) || bool(OnCellValidateWide);
}

// The platform grid asks for its text editor when it first edits: the registered text kind's.
TInplaceEdit* TZvStringGrid::CreateEditor() { return EditorCreateHook(); }

TInplaceEdit* TZvStringGrid::EditorCreateHook()
{
    TZvCellEditor* editor = CellEditor(TEditorType::edNormal);
    TInplaceEdit* edit = editor ? editor->AsInplaceEdit() : nullptr;
    // With no text editor registered the platform grid's plain one edits the text kinds.
    return edit ? edit : TBaseGrid::CreateEditor();
}

// ---- Special editors -----------------------------------------------------------------------------
TZvCellEditor* TZvStringGrid::TPrivate::CellEditorOf(const TZvCellEditorEntry& Entry, bool Make)
{
    for (const auto& [name, editor] : FCellEditors)
        if (name == Entry.Name) return editor;
    if (!Make || FDestroying) return nullptr;
    TZvCellEditor* editor = Entry.Factory(q);
    FCellEditors.emplace_back(Entry.Name, editor);
    if (!FDesignTime) q->GiveEditorColorTones(editor);
    return editor;
}

TZvCellEditor* TZvStringGrid::CellEditor(TEditorType Kind)
{
    const TZvCellEditorEntry* entry = TZvCellEditorRegistry::Instance().Find(Kind);
    return entry ? d->CellEditorOf(*entry, true) : nullptr;
}

TZvCellEditor* TZvStringGrid::TPrivate::MadeCellEditor(TEditorType Kind)
{
    const TZvCellEditorEntry* entry = TZvCellEditorRegistry::Instance().Find(Kind);
    return entry ? CellEditorOf(*entry, false) : nullptr;
}

bool TZvStringGrid::TPrivate::ShowEditorControl(int ACol, int ARow)
{
    TZvCellEditor* editor = PickerUnavailable(FCurrentEditor) ? nullptr : q->CellEditor(FCurrentEditor);
    // The text editor opens through the platform grid's own steps, never here.
    if (!editor || editor->AsInplaceEdit() || !editor->CanBegin(q)) {
        FStartEditChar = QChar();
        return false;
    }

    FEditing = FSpecialEditor = FEditActive = true;
    FInEditMode = true;
    TZvCellEditStart start;
    start.Session = &FEditSession;
    start.Col = ACol;
    start.Row = ARow;
    start.RealCol = EditorRealCol(ACol);
    start.Cell = q->CellRect(ACol, ARow);
    if (q->UseRightToLeftReading()) ++start.Cell.Left;
    FEditCtrl = nullptr;
    // A link keeps the verdict of the validation that sent it back to its cell.
    if (FCurrentEditor != TEditorType::edCustom) FLastValidation = true;
    {
        // The editor opens in the cell's own colour, as the cell is painted.
        TBrush brush;
        TFont font;
        TAlignment ha;
        CellEditorLook(ACol, ARow, brush, font, ha);
        start.Color = brush.Color();
    }
    start.Text = q->EditTextGetHook(ACol, ARow);
    start.StartChar = FStartEditChar;
    // The editor reads as its grid does, before it may drop its list as it
    // opens: a list of a grid laid out right to left hangs from the cell's
    // right edge. A control made by the start reads so from then on.
    const auto readsAsGrid = [&] {
        if (TWinControl* control = editor->EditorControl()) control->SetBiDiMode(q->BiDiMode());
    };
    readsAsGrid();
    {
        // Loading the editor is no typing: a control that reformats the text must not write
        // it back. What is typed from then on is.
        FNoEditChange = true;
        const TScopeExit loaded([this] { FNoEditChange = false; });
        editor->BeginCellEdit(q, start);
    }
    if (!editor->EditorControl()) {
        // An editor that made no control (a link that creates none) has nothing to
        // edit with: no edit stays open whose end would store its empty value.
        FInEditMode = false;
        FStartEditChar = QChar();
        return false;
    }
    if (editor->IsEditCtrl()) FEditCtrl = editor->EditorControl();
    readsAsGrid();
    ApplyKeyRule(editor);
    q->WatchChanges(true);
    FStartEditChar = QChar();
    return true;
}

// The keys that end an edit follow one rule (TZvEditSession::EditorKeyDown),
// which the grid lays on the open editor's control as a key hook while
// its edit runs, as an event filter is installed: the control's key-down
// meets the rule before the control's own KeyDown, and an editor needs no
// key code to end by Enter, Tab, Escape, the page keys and End. One control
// of a grid carries it at a time, so an editor reopened, or shared by
// several kinds, never carries it twice.
void TZvStringGrid::TPrivate::ApplyKeyRule(TZvCellEditor* Editor)
{
    DropKeyRule();
    TWinControl* control = Editor->EditorControl();
    if (!control) return;
    // Tab is the rule's only while the grid wants it; otherwise it moves the focus on.
    const auto takes = [this, Editor](WORD Key, TShiftState Shift) {
        return Editor->RuleTakesKey(Key, Shift) && (Key != VK_TAB || TZvCellEditor::TabEndsEdit(q));
    };
    const auto keyDown = [this, Editor](WORD& Key, TShiftState Shift) { FEditSession.EditorKeyDown(*Editor, Key, Shift); };
    SetKeyHook(control, {takes, keyDown});
    FKeyRuleOn = control;
    // The control may go before its edit ends (a link's, freed by its owner): the grid then forgets it.
    control->FreeNotification(q);
}

void TZvStringGrid::TPrivate::DropKeyRule(const TWinControl* From)
{
    if (!FKeyRuleOn || (From && From != FKeyRuleOn)) return;
    SetKeyHook(FKeyRuleOn, {});
    FKeyRuleOn = nullptr;
}

void TZvStringGrid::TPrivate::CellEditorLook(int ACol, int ARow, TBrush& Brush, TFont& AFont, TAlignment& HA)
{
    TGridDrawState state;
    AFont.Assign(q->Font());
    Brush.SetColor(q->Color());
    TColor colorTo = clNone, mirror = clNone, mirrorTo = clNone;
    HA = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    bool ww = false;
    TCellGradientDirection gd = TCellGradientDirection::GradientVertical;
    q->GetVisualProperties(ACol, ARow, state, false, false, true, &Brush, colorTo, mirror, mirrorTo, &AFont, HA, va, ww,
                           gd);
}

// ---- Storing and hiding --------------------------------------------------------------------------
void TZvStringGrid::StoreAndHideEditor(int ACol, int ARow)
{
    if (d->FDestroying || !d->CheckUncheckedEdit()) return;
    d->FSpecialEditor = false;
    d->FBlockFocusKill = true;
    const int rc = d->EditorRealCol(ACol);
    d->FStartEditChar = QChar();
    TZvCellEditor* editor = d->MadeCellEditor(d->FCurrentEditor);
    // With buttons always shown, what a link cell is may have changed under
    // the edit (the application re-decides per cell): the kind is asked
    // again. The link that opened still stores what it holds.
    if (d->FCurrentEditor == TEditorType::edCustom && d->FControlLook->DropDownAlwaysVisible()) {
        const TPoint base = BaseCell(rc, ARow);
        QueryDisplayEditorType(base.X, base.Y, d->FCurrentEditor);
    }
    const TEditorType kind = d->FCurrentEditor;
    if (editor && !editor->AsInplaceEdit()) {
        const bool writes = editor->WritesCell();
        // An edit link may have made no control; its edit still ends here.
        TWinControl* control = editor->EditorControl();
        if (!writes || (d->FInEditMode && (!control || control->Visible()))) {
            if (writes && !d->FRejectingEdit && !d->FEditStored && !PickerUnavailable(kind) && editor->HasValue())
                d->StoreEditorValue(editor, rc, ARow);
            if (control) d->ExpectFocusFromEditor(control);
            editor->EndCellEdit();
        }
    }
    if (editor && !editor->AsInplaceEdit()) d->DropKeyRule(editor->EditorControl());
    d->FInEditMode = false;
    d->FEditCtrl = nullptr;
    if (kind != TEditorType::edNormal && d->FEditActive) PostEditDone(rc, ARow);
    d->FBlockFocusKill = false;
    d->FEditActive = false;
}

namespace {
// The focus is in the editor or in a window it owns: a drop-down's list is a
// window of its own, which the editor owns, with the control it hosts.
bool FocusInEditor(QWidget* Focus, TWinControl* Control)
{
    QWidget* editor = Control->Handle();
    if (!Focus) return false;
    if (Focus == editor || editor->isAncestorOf(Focus)) return true;
    TWinControl* at = nullptr;
    for (QWidget* w = Focus; w && !at; w = w->parentWidget()) at = FindControl(w);
    // Up through parents, and from a window without one to its owner.
    for (TComponent* c = at; c;) {
        if (c == Control) return true;
        auto* control = dynamic_cast<TControl*>(c);
        c = control && control->Parent() ? control->Parent() : c->Owner();
    }
    return false;
}
} // namespace

// A focused editor that hides leaves the window system without a focus
// owner it knows, so the grid taking the focus back would count as entered:
// that hand-back is marked here for DoEnter to pass over.
void TZvStringGrid::TPrivate::ExpectFocusFromEditor(TWinControl* Control)
{
    if (!Control->HandleAllocated() || !q->HandleAllocated()) return;
    // A click on the grid has moved the focus already when the editor learns
    // it lost it: the grid's own entering is still to come.
    QWidget* focus = QApplication::focusWidget();
    if (!FocusInEditor(focus, Control) && focus != q->Handle()) return;
    FFocusFromEditor = true;
    QMetaObject::invokeMethod(q->Handle(), [this] { FFocusFromEditor = false; }, Qt::QueuedConnection);
}

void TZvStringGrid::TPrivate::OpenEditorLookChanged()
{
    // The text editor takes the look when its window is made, so a made one follows even while hidden.
    if (auto* text = dynamic_cast<TZvCellEditor*>(q->InplaceEditor())) text->GridLookChanged();
    if (FSpecialEditor && FInEditMode)
        if (TZvCellEditor* open = MadeCellEditor(FCurrentEditor)) open->GridLookChanged();
}

void TZvStringGrid::PostEditDone(int ACol, int ARow)
{
    if (!d->CheckUncheckedEdit()) return;
    if (OnEditingDone) OnEditingDone(this);
    d->FInEditMode = false;
    PostMessage(this, EditDoneMessage(), WPARAM(ACol), LPARAM(ARow));
}

// The number registered under "GridEditDone": the window procedure handles it
// (GridEditDoneHook), whoever posts it.
UINT TZvStringGrid::EditDoneMessage() { return RegisterGridWindowMessage(QStringLiteral("GridEditDone")); }

// ---- Opening and ending ----------------------------------------------------------------------------
void TZvStringGrid::ShowInplaceEdit()
{
    if (IsCheckOrButtonCell(d->EditorRealCol(), Row())) return;
    if (Row() < TopRow()) SetTopRow(Row());
    if (Col() < LeftCol()) SetLeftCol(Col());
    ShowEditor();
}

void TZvStringGrid::HideInplaceEdit()
{
    if (!d->FInEditMode) return;
    // Hiding stores what the editor holds. A value no check has seen yet (the
    // editor hidden from code, or under a press on a fixed cell) ends by the
    // door's rule instead: a refused text, colour or picture is never stored.
    if (d->EditUnchecked()) {
        PassChangeDoor(TGridChange::Cells);
        if (!d->FInEditMode) return;
    }
    HideEditor();
    StoreAndHideEditor(Col(), Row());
    d->FInEditMode = false;
    CellSelectHook(Col(), Row());
}

// A special editor ends on its exit, which comes when the user leaves it for
// another control. Hidden with its page or its window it loses the focus
// without that exit, and would stay open out of sight until the next click
// on the grid stored its old value into whatever the grid then shows.
void TZvStringGrid::TPrivate::SpecialEditorFocusLost(TWinControl* Editor)
{
    if (FInEditMode && Editor->Visible() && !Editor->Showing()) EndOpenEdit();
}

void TZvStringGrid::HideCellEdit()
{
    if (d->FSpecialEditor) StoreAndHideEditor(Col(), Row());
}

void TZvStringGrid::ShowCellEdit() { SendMessage(this, WM_KEYDOWN, VK_F2, 0); }

// ---- The editors' ending calls ---------------------------------------------------------------------
void TZvStringGrid::TPrivate::EndEdit(bool WriteValue)
{
    const bool rejecting = FRejectingEdit;
    FRejectingEdit = !WriteValue;
    const TScopeExit restore([this, rejecting] { FRejectingEdit = rejecting; });
    q->HideInplaceEdit();
    // The platform grid's own hide, for a text edit the grid had not counted as open.
    if (TInplaceEdit* text = q->InplaceEditor(); text && text->Visible()) q->HideEditor();
}

namespace {
// A row that grew while typing (SizeWhileTyping) held the text now thrown
// away: it takes back the height it had when the edit began.
void RestoreEditRowHeight(TZvStringGrid& Grid, int& EditRowHeight)
{
    const int row = Grid.Row();
    const int height = std::exchange(EditRowHeight, -1);
    if (height < 0 || row >= Grid.RowCount() || Grid.RowHeights(row) == height) return;
    Grid.SetRowHeights(row, height);
    if (Grid.OnEndRowSize) Grid.OnEndRowSize(&Grid, row);
}
}   // namespace

bool TZvStringGrid::TPrivate::FinishEdit(TZvEditEnd How, WORD Key, TShiftState Shift)
{
    // An end that comes after the edit already ended (the change door ended
    // it, say) has nothing left to store or to put back: the cell now holds
    // what was written after the edit.
    if (!EditOpen()) return true;
    if (How == TZvEditEnd::Cancel) {
        // A paste writes the cell at once, so a cancel puts the cell back, not just the editor.
        if (q->CurrentCell() != FCellCache) q->RestoreCellFromCache();
        RestoreEditRowHeight(*q, FEditRowHeight);
        // Nothing is checked: the selection hook that follows finds no edit in progress.
        FEditing = false;
        TextEditorShowsCell();
        EndEdit(false);
        if (Key && q->CanFocus()) q->SetFocus();
        return true;
    }
    // A refusal leaves the edit going on from the text it began with, whatever
    // the check wrote: the next attempt is checked against that text, so a
    // replacement the check offered is not taken unchecked.
    const String began = FOldCellText;
    if (!q->StoreAndCheckEdit()) {
        FOldCellText = began;
        return Key ? false : EndRefusedFocusMove();
    }
    const bool stored = FEditStored;
    FEditStored = true;
    const TScopeExit restore([this, stored] { FEditStored = stored; });
    if (!Key) {
        EndEdit(true);
        return true;
    }
    if (Key == VK_TAB) {
        if (q->Options().Contains(goTabs)) {
            EndEdit(true);
            if (q->CanFocus()) q->SetFocus();
            q->TabToNextCell(Shift.Contains(ssShift));
            return true;
        }
        PostMessage(q, WM_KEYDOWN, VK_TAB, 0);
    }
    // With neither advance setting an accepted Enter leaves the text editor
    // open on its cell, holding what was stored; a later change is a new edit.
    const bool advance = FNavigation->AdvanceOnEnter(), autoEdit = FNavigation->AdvanceAutoEdit();
    if (Key == VK_RETURN && !advance && !autoEdit && IsTextEditorKind(FCurrentEditor) && FInEditMode) {
        FCellCache = q->CurrentCell();
        FEditRowHeight = q->RowHeights(q->Row());
        FEditing = true;
        return true;
    }
    // Enter opens the next cell's editor, as the advance rule does: after a
    // text kind only when that kind keeps its editor on advancing. The other
    // keys open it only for the kinds that ask for it.
    TZvCellEditor* editor = FSpecialEditor ? MadeCellEditor(FCurrentEditor) : nullptr;
    const bool reopen = Key == VK_RETURN ? editor || KeepsEditorOnAdvance(FCurrentEditor)
                                         : editor && editor->ReopensAfter(Key);
    q->DoneInplaceEdit(Key, Shift);
    if (advance && autoEdit && reopen) q->ShowInplaceEdit();
    return true;
}

// A refused check that no key asked for came with the focus moving. To
// another control (or out of the window) the edit ends there and nothing is
// stored: the cell keeps its text and the focus stays where the user put it.
// Within the grid (a press on another cell) the editor stays open on its
// cell, the press finds the cursor held, and the editor takes the focus back
// once the press is done. True when the edit ended.
bool TZvStringGrid::TPrivate::EndRefusedFocusMove()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* grid = q->HandleAllocated() ? q->Handle() : nullptr;
    // An editor's own list is a window of its own, yet still the edit.
    TZvCellEditor* special = FSpecialEditor ? MadeCellEditor(FCurrentEditor) : nullptr;
    TWinControl* open = special ? special->EditorControl() : nullptr;
    const bool inEditor = open && open->HandleAllocated() && FocusInEditor(focus, open);
    if (!grid || !focus || (!inEditor && focus != grid && !grid->isAncestorOf(focus))) {
        FEditing = false;
        TextEditorShowsCell();
        EndEdit(false);
        return true;
    }
    KeepRefusedEdit();
    return false;
}

// The refused edit goes on: its editor shows the checked text and takes the
// focus back once whatever moved it is done.
void TZvStringGrid::TPrivate::KeepRefusedEdit()
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* grid = q->HandleAllocated() ? q->Handle() : nullptr;
    TWinControl* control = nullptr;
    if (FSpecialEditor) {
        if (TZvCellEditor* editor = MadeCellEditor(FCurrentEditor)) {
            FEditSession.ShowCheckedText(*editor, TZvEditSession::TCaretAfterRefusal::Unchanged);
            control = editor->EditorControl();
        }
    } else {
        control = q->InplaceEditor();
    }
    if (!grid || !control || !control->HandleAllocated()) return;
    if (focus == grid) ExpectFocusFromEditor(control);
    QPointer<QWidget> target = control->Handle();
    QMetaObject::invokeMethod(
        grid,
        [this, control, target] {
            if (target && FInEditMode && control->Visible() && control->CanFocus()) control->SetFocus();
        },
        Qt::QueuedConnection);
}

// A text edit that ends unstored shows the cell's text, so that the
// platform grid's hide writes nothing back.
void TZvStringGrid::TPrivate::TextEditorShowsCell()
{
    TInplaceEdit* text = FSpecialEditor ? nullptr : q->InplaceEditor();
    if (!text || !text->Visible()) return;
    const bool muted = FNoEditChange;
    FNoEditChange = true;
    const TScopeExit restore([this, muted] { FNoEditChange = muted; });
    text->SetText(q->CurrentCell());
}

// The caret walked off the text's end (CursorWalkEditor): the edit is
// committed, and a check box or button beside the cell is taken at once,
// any other cell through the advance rule in left-to-right order.
bool TZvStringGrid::TPrivate::WalkOutOfEdit(bool Forward)
{
    TNavigation* nav = FNavigation.get();
    const int col = q->Col();
    const int row = q->Row();
    const int target = WalkTargetColumn(Forward);
    // The advance's own reopening hides the editor it opens when the walk
    // left a special editor: such a walk opens the next editor itself.
    const bool fromText = IsTextEditorKind(FCurrentEditor);
    if (!FinishEdit(TZvEditEnd::Commit)) return false;
    if (target >= 0) {
        q->SetCol(target);
        return true;
    }
    if (q->CanFocus()) q->SetFocus();
    WalkAdvance(col, row, Forward, nav->CursorWalkAlwaysEdit() && fromText);
    if (nav->CursorWalkAlwaysEdit() && (!fromText || q->AllowEditorShow())) q->ShowInplaceEdit();
    return true;
}

int TZvStringGrid::TPrivate::WalkTargetColumn(bool Forward)
{
    const int col = q->Col();
    const int row = q->Row();
    int target = col - 1;
    if (Forward) {
        if (col >= q->ColCount() - q->FixedRightCols() - 1) return -1;
        target = col + 1 + std::max(0, q->CellSpan(EditorRealCol(col), row).X);
    }
    if (target < q->FixedCols() || target >= q->ColCount()) return -1;
    return q->IsCheckOrButtonCell(EditorRealCol(target), row) ? target : -1;
}

void TZvStringGrid::TPrivate::WalkAdvance(int ACol, int ARow, bool Forward, bool ReopenEditor)
{
    TNavigation* nav = FNavigation.get();
    const TAdvanceDirection direction = nav->AdvanceDirection();
    const bool down = direction == TAdvanceDirection::adTopBottom || direction == TAdvanceDirection::adTopBottomInCol;
    if (down) nav->SetAdvanceDirection(TAdvanceDirection::adLeftRight);
    const TScopeExit restore([nav, direction] { nav->SetAdvanceDirection(direction); });
    q->AdvanceToNextCell(ACol, ARow, true, true, Forward, false, ReopenEditor);
}

// The open editor's value is checked before anything is stored: an
// accepted value, or the check's replacement, goes into the cell once with
// what a picker picked; a refused one stores nothing. A kind that holds no
// value has nothing to check or store.
bool TZvStringGrid::StoreAndCheckEdit()
{
    TZvCellEditor* editor = d->FSpecialEditor ? d->MadeCellEditor(d->FCurrentEditor) : nullptr;
    TZvPickedValue picked;
    String value;
    const int col = d->EditorRealCol();
    const int row = Row();
    if (editor && !editor->AsInplaceEdit()) {
        if (!editor->WritesCell() || PickerUnavailable(d->FCurrentEditor)) {
            // What such an edit wrote while open (a button's answer) is checked now; nothing else is.
            if (d->FEditing && CurrentCell() != d->FOldCellText) return ValidateCell(CurrentCell());
            d->FEditing = false;
            return true;
        }
        // An editor that holds nothing new leaves the cell's text to check, as it stands.
        if (!editor->HasValue()) return ValidateCell(CurrentCell());
        value = d->EditorValueText(editor, col, row, picked);
    } else if (TInplaceEdit* text = InplaceEditor(); text && text->Visible()) {
        value = text->Text();
    } else {
        return ValidateCell(CurrentCell());
    }
    // No edit in progress: its text passed a check already and goes in as it
    // stands. Unless the editor holds another text than the one let through
    // (a check asked from outside the edit, about a value of its caller's):
    // that one has not been checked, and the edit goes on for it.
    if (!d->FEditing && !d->FValidating && !d->FDestroying && d->EditOpen() && value != d->FNewCellText)
        d->FEditing = true;
    const bool checks = d->FEditing && !d->FValidating;
    if (!ValidateCell(value)) return false;
    if (checks) value = d->FNewCellText;
    d->StoreValue(picked, col, row, value);
    // The text editor is written back as it hides: it shows what the check
    // left in the cell, so that hiding it writes nothing more.
    if (TInplaceEdit* text = InplaceEditor(); !editor && text && text->Visible() && text->Text() != value)
        text->SetText(value);
    return true;
}

void TZvStringGrid::DropDownHeaderButtonClicked(TObject*, int ButtonIndex)
{
    if (OnDropDownHeaderButtonClick) OnDropDownHeaderButtonClick(this, Col(), Row(), ButtonIndex);
}

void TZvStringGrid::DropDownFooterButtonClicked(TObject*, int ButtonIndex)
{
    if (OnDropDownFooterButtonClick) OnDropDownFooterButtonClick(this, Col(), Row(), ButtonIndex);
}

// Writes the open memo's text into the current cell on request. Nothing binds it
// to the memo's typing: a memo edit stores once as it ends, and Escape stores nothing.
void TZvStringGrid::MemoDropDownToCell(TObject*)
{
    TZvCellEditor* memo = d->MadeCellEditor(TEditorType::edMemoDropDown);
    if (!memo || !d->FInEditMode || d->FCurrentEditor != TEditorType::edMemoDropDown) return;
    WriteCurrentCellText(memo->EditorText());
}

void TZvStringGrid::DoneInplaceEdit(WORD Key, TShiftState Shift)
{
    if (!d->CheckUncheckedEdit()) return;
    d->FBlockFocus = true;
    d->FEditing = false;
    HideInplaceEdit();
    if (d->FNavigation->AppendOnArrowDown() && Key == VK_DOWN && Row() == RowCount() - 1) AddRow();
    if (Key == VK_TAB || Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
        WORD k = Key;
        KeyDown(k, Shift);
    }
    const bool alwaysEdit = d->FNavigation->AlwaysEdit();
    d->FNavigation->SetAlwaysEdit(false);
    if (CanFocus()) SetFocus();
    if (Key == VK_RETURN && d->FNavigation->AdvanceOnEnter())
        AdvanceToNextCell(Col(), Row(), false, false, true, false, false);
    d->FNavigation->SetAlwaysEdit(alwaysEdit);
    d->FBlockFocus = false;
}

// ---- The text kinds' own steps ------------------------------------------------------------------
bool TZvStringGrid::TPrivate::FinishFixedCellEdit(int ACol, int ARow, const String& Text)
{
    String text = Text;
    bool valid = true;
    if (q->OnCellValidate) q->OnCellValidate(q, ACol, ARow, text, valid);
    if (!valid) {
        q->SetCol(q->DisplColIndex(ACol));
        q->SetRow(ARow);
        return false;
    }
    if (q->OnEditingDone) q->OnEditingDone(q);
    // The fixed cell's own store: the door does not end the edit that makes it.
    ++FOwnStore;
    const TScopeExit own([this] { --FOwnStore; });
    q->SetCellEx(ACol, ARow, text);
    return true;
}

void TZvStringGrid::TPrivate::FinishCellControlEdit(TWinControl* Control, bool Tab)
{
    q->CellControlExit(Control);
    if (!Tab) {
        if (q->CanFocus()) q->SetFocus();
    } else if (FNavigation->AdvanceAuto()) {
        if (q->CanFocus()) q->SetFocus();
        q->AdvanceToNextCell(q->Col(), q->Row(), true, false, true, false, false);
    } else {
        q->ActivateCellControl(q->Col(), q->Row(), q->CellControlID());
    }
}

// ---- Editing switches ----------------------------------------------------------------------------
bool TZvStringGrid::CellAllowsEdit(int ACol, int ARow)
{
    const TPoint base = BaseCell(ACol, ARow);
    bool canEdit = true;
    // The program's answer may delete the grid (a paste asks it before it changes a cell): then no more is asked.
    const std::uint64_t serial = Serial();
    QueryCellEditable(base.X, base.Y, canEdit);
    if (!canEdit || !ControlAlive(serial)) return false;
    // The editability query takes the stored column, the fixed-cell query the displayed one.
    bool fixed = false;
    QueryFixedCell(DisplColIndex(base.X), base.Y, fixed);
    return !fixed;
}

bool TZvStringGrid::IsEditable(int ACol, int ARow)
{
    const bool on = Options().Contains(goEditing) || d->FMouseActions->RangeSelectAndEdit() || d->FEditingDisabled;
    return on && CellAllowsEdit(ACol, ARow);
}

bool TZvStringGrid::CanEditShow() { return AllowEditorShow(); }

// The base grid hides the text editor by itself too (Enter toggles it off):
// that ends the text edit, or the next cell would open the text editor
// again whatever its own kind.
void TZvStringGrid::HideEditor()
{
    TBaseGrid::HideEditor();
    if (IsTextEditorKind(d->FCurrentEditor)) d->FInEditMode = false;
    if (TInplaceEdit* text = InplaceEditor(); text && !text->Visible()) d->DropKeyRule(text);
}

String TZvStringGrid::GetEditMask(int ACol, int ARow) { return EditMaskHook(ACol, ARow); }

// The character that opened the text editor reaches it as if typed there: its
// character filters apply, and it replaces the selected text, or with
// EditSelectAll off goes after it. It is handed over at once, so that the
// keys typed next come after it.
void TZvStringGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    TInplaceEdit* editor = InplaceEditor();
    if (!editor || !editor->Visible()) return;
    if (!d->FNavigation->EditSelectAll()) editor->SetSelStart(int(editor->Text().size()));
    editor->Perform(WM_CHAR, WPARAM(Ch.unicode()), 0);
}

// ---- Editors of later features ---------------------------------------------------------------------
String TZvStringGrid::FireEllipsClick(const String& Text)
{
    String result = Text;
    if (OnEllipsClick) OnEllipsClick(this, d->EditorRealCol(), Row(), result);
    return result;
}
void TZvStringGrid::SetFormulaEditing(bool) {} // this grid keeps no formulas


// ---- Accessors ----------------------------------------------------------------------------------------------
int TZvStringGrid::MaxEditLength() const { return d->FMaxEditLength; }
TEditorType TZvStringGrid::CurrentEditor() const { return d->FCurrentEditor; }
bool TZvStringGrid::EditActive() const { return d->FEditActive; }
String TZvStringGrid::OriginalCellValue() const { return d->FCellCache; }
TWinControl* TZvStringGrid::EditCtrl() const { return d->FEditCtrl; }
bool TZvStringGrid::AlwaysValidate() const { return d->FAlwaysValidate; }
void TZvStringGrid::SetAlwaysValidate(bool Value) { d->FAlwaysValidate = Value; }
bool TZvStringGrid::Modified() const { return d->FGridModified; }
void TZvStringGrid::SetModified(bool Value) { d->FGridModified = Value; }
bool TZvStringGrid::Editing() const { return d->FEditing; }
void TZvStringGrid::RegisterSelListener(std::shared_ptr<ITZvStringGridSelect> AListener)
{
    d->FISelect = std::move(AListener);
}
void TZvStringGrid::UnRegisterSelListener(const std::shared_ptr<ITZvStringGridSelect>&) { d->FISelect.reset(); }

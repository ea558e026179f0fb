#include "grid/editors/ZvEditLink.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/ZvGridOptions.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvCellEditorRegistry.h"
#include "platform/Forms.h"
#include "platform/ScopeGuard.h"

#include <QWidget>

TEditLink::TEditLink(TComponent* AOwner) : TComponent(AOwner) {}

TEditLink::~TEditLink()
{
    // A grid still showing this link's control must not store from it once it is gone.
    if (FOwner && FOwner->EditLink() == this) FOwner->SetEditLink(nullptr);
}

void TEditLink::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    if (AComponent == FPopupForm) FPopupForm = nullptr;
    if (AComponent == FOwner) {
        // The grid gave the control its own procedure back as it went.
        FOwner = nullptr;
        FSubClassed = false;
    }
}

TForm* TEditLink::NeedPopupForm()
{
    if (FPopupForm) return FPopupForm;
    // The window is the link's own: found through this field only, never by
    // its name, so another component of that name is never taken or freed.
    FPopupForm = new TForm(this);
    FPopupForm->SetName(QStringLiteral("gridform"));
    FPopupForm->SetBorderStyle(TFormBorderStyle::bsNone);
    FPopupForm->OnDeactivate = [this](TObject* Sender) { FormExit(Sender); };
    return FPopupForm;
}

TWinControl* TEditLink::GetParent()
{
    if (FEditStyle == TEditStyle::esPopup) return FPopupForm;
    return FOwner;
}

void TEditLink::SetVisible(bool Value)
{
    if (TWinControl* control = GetEditControl()) control->SetVisible(Value);
}

void TEditLink::SetRect(const TRect& R)
{
    TWinControl* control = GetEditControl();
    if (!control) throw Exception(QStringLiteral("The edit link has no control: CreateEditor must make one"));
    const int line = FOwner ? FOwner->GridLineWidth() : 0;
    control->SetBounds(R.Left, R.Top, R.Width() - line, R.Height() - line);
}

void TEditLink::SetFocus(bool Value)
{
    TWinControl* control = GetEditControl();
    if (!control) throw Exception(QStringLiteral("The edit link has no control: CreateEditor must make one"));
    if (Value) {
        control->SetVisible(true);
        control->SetEnabled(true);
    }
    if (FEditStyle == TEditStyle::esInplace && !FSubClassed && FOwner) {
        FOwner->EditSession().AdoptControl(control);
        FSubClassed = true;
    }
    if (Value) {
        if (control->CanFocus()) control->SetFocus();
    } else if (FOwner && FOwner->CanFocus()) {
        FOwner->SetFocus();
    }
}

void TEditLink::RestoreWinProc()
{
    TWinControl* control = GetEditControl();
    if (FEditStyle != TEditStyle::esInplace || !control) return;
    if (FSubClassed) {
        if (FOwner) FOwner->EditSession().GiveControlBack(control);
        else SetWindowProc(control, TWndMethod());
    }
    FSubClassed = false;
    control->SetVisible(false);
}

String TEditLink::GetCellValue()
{
    if (!FOwner) return String();
    return FOwner->GetCellEx(FOwner->RealColIndex(FOwner->Col()), FOwner->Row());
}

void TEditLink::SetCellValue(const String& S)
{
    if (FOwner) FOwner->EditSession().StoreOpenEditValue(S);
}

// The grid stores the value as it ends the edit; a link it no longer edits with stores it itself.
bool TEditLink::HideEditor()
{
    if (FOwner && FOwner->EditActive()) {
        // A refused value keeps the edit open on its cell: the grid has shown the control again.
        if (!FOwner->EditSession().FinishEdit(TZvEditEnd::Store)) return false;
    } else {
        SetCellValue(GetEditorValue());
    }
    RestoreWinProc();
    return true;
}

void TEditLink::EditExit(TObject*)
{
    // The key rule taking the focus to the grid ends the edit itself, with its
    // key: ending it here first would store the value once more and lose the key.
    if (FForcedExit) return;
    if (HideEditor()) ClosePopup();
}

void TEditLink::ClosePopup()
{
    if (FEditStyle != TEditStyle::esPopup || !FPopupForm) return;
    FClosingPopup = true;
    const TScopeExit done([this] { FClosingPopup = false; });
    DestroyEditor();
    FPopupForm->Hide();
}

void TEditLink::FormExit(TObject* Sender)
{
    // The link closing its own window has stored what there was to store, and
    // the grid may stand on another cell by now.
    if (!FOwner || FClosingPopup) return;
    if (TInplaceEdit* text = FOwner->InplaceEditor()) text->SetText(GetEditorValue());
    if (FForcedExit) {
        // The grid stores the value as it ends an edit it still has open.
        if (!FOwner->EditActive()) SetCellValue(GetEditorValue());
    } else {
        EditExit(Sender);
        FOwner->EditSession().FocusComesBack();
    }
}

void TEditLink::TakeFocusToGrid()
{
    FForcedExit = true;
    const TScopeExit cleared([this] { FForcedExit = false; });
    if (FOwner->CanFocus()) FOwner->SetFocus();
}

void TEditLink::EditKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    if (!FOwner) return;
    const bool alt = Shift.Contains(ssAlt);
    bool ends = alt;
    bool wanted = false;
    switch (Key) {
    case VK_TAB: ends = true; wanted = FWantTabs; break;
    case VK_RETURN: ends = true; wanted = FWantKeyReturn; break;
    case VK_ESCAPE: ends = true; wanted = FWantKeyEscape; break;
    case VK_PRIOR:
    case VK_NEXT: ends = true; wanted = FWantKeyPriorNext; break;
    case VK_END: ends = true; wanted = FWantKeyHomeEnd; break;
    case VK_HOME: wanted = FWantKeyHomeEnd; break;
    case VK_LEFT:
    case VK_RIGHT: ends = true; wanted = FWantKeyLeftRight; break;
    case VK_UP:
    case VK_DOWN: ends = true; wanted = FWantKeyUpDown; break;
    default: break;
    }
    // A key the link wants stays in the control, even with Alt.
    if (!ends || wanted) return;

    TZvStringGrid* grid = FOwner;
    const WORD key = Key;
    Key = 0;
    // Tab moves on only with TabToNextAtEnd; otherwise it ends the edit where it is, as
    // Home, End and the page keys do.
    const bool tabOn = key == VK_TAB && grid->Navigation()->TabToNextAtEnd();
    if (key == VK_ESCAPE) SetEditorValue(grid->OriginalCellValue());
    TakeFocusToGrid();
    const TGridCoord cell{grid->Col(), grid->Row()};
    bool accepted = true;
    const bool endedOnTheWay = !grid->EditActive();
    if (endedOnTheWay) {
        // The control's own exit ended the edit on the way: the stored value is checked where it stands.
        grid->UpdateEditMode();
    } else if (key == VK_ESCAPE) {
        // Escape means what it means in every kind; the grid's editor for links shows the value.
        if (TZvCellEditor* editor = grid->CellEditor(TEditorType::edCustom)) grid->EditSession().CancelByEscape(*editor, Shift);
        else grid->EditSession().FinishEdit(TZvEditEnd::Cancel);
    } else {
        accepted = grid->EditSession().FinishEdit(TZvEditEnd::Commit, key == VK_TAB && !tabOn ? WORD(0) : key, Shift);
    }
    // The verdict is forgotten once acted on, whichever way the edit ended.
    const bool passed = grid->EditSession().TakeLastValidation();
    if (endedOnTheWay) accepted = passed;
    if (!accepted) {
        // A refused value keeps the edit on its cell, the link focused again.
        if (grid->EditActive()) SetFocus(true);
        else grid->ShowInplaceEdit();
        return;
    }
    // The value is stored in the cell it was edited in; a pop-up left open would stay over the next one.
    ClosePopup();
    const bool moved = grid->Col() != cell.X || grid->Row() != cell.Y;
    if (tabOn && moved && !grid->IsCheckOrButtonCell(grid->RealColIndex(grid->Col()), grid->Row()))
        PostMessage(grid, WM_KEYDOWN, VK_F2, 0);
}

// ---- The grid's side: the kind edCustom opens the grid's link --------------------------------
namespace {

// Serves edCustom cells through whatever link the grid holds when the edit
// begins. It has no control of its own; it reports the link's.
class TEditLinkCellEditor : public TComponent, public TZvCellEditor {
public:
    explicit TEditLinkCellEditor(TZvStringGrid* Grid) : TComponent(Grid), FGrid(Grid) {}

    TWinControl* EditorControl() override { return FLink ? FLink->GetEditControl() : nullptr; }
    LRESULT WantedKeys() override
    {
        TWinControl* control = EditorControl();
        return control ? control->Perform(WM_GETDLGCODE) : 0;
    }
    bool IsEditCtrl() const override { return true; }
    bool CanBegin(TZvStringGrid* Grid) override { return dynamic_cast<TEditLink*>(Grid->EditLink()) != nullptr; }
    // A grid that dropped its link meanwhile takes no value from it.
    bool HasValue() override { return FLink != nullptr && FGrid->EditLink() != nullptr; }
    bool WritesThrough(const TControl*) override { return false; }
    // A link's keys follow the link's own rule (EditKeyDown, which it attaches to its control).
    bool RuleTakesKey(WORD, TShiftState) const override { return false; }

    void BeginCellEdit(TZvStringGrid* Grid, const TZvCellEditStart& Start) override
    {
        FLink = dynamic_cast<TEditLink*>(Grid->EditLink());
        if (!FLink) return;
        // One link serving two grids: the grid it still edits in ends that
        // edit first, by its own rule, so its value goes into its own cell
        // and not this grid's text into it.
        if (TZvStringGrid* other = FLink->Grid(); other && other != Grid && other->EditActive() &&
                                                   other->CurrentEditor() == TEditorType::edCustom)
            other->PassChangeDoor(TGridChange::Cells);
        FLink->SetGrid(Grid);
        FLink->FreeNotification(this);
        FLink->SetEditCell({Start.RealCol, Start.Row});
        if (FLink->EditStyle() == TEditStyle::esPopup) {
            if (FLink->AutoPopupWidth()) FLink->SetPopupWidth(Start.Cell.Width());
            TForm* form = FLink->NeedPopupForm();
            TPoint at{FLink->PopupLeft(), FLink->PopupTop()};
            if (at.X == -1 || at.Y == -1) at = Grid->ClientToScreen({Start.Cell.Left, Start.Cell.Top});
            form->SetBounds(at.X, at.Y, 0, 0);
            form->HandleNeeded();
            form->Handle()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            form->Show();
            form->SetBounds(at.X, at.Y, FLink->PopupWidth(), FLink->PopupHeight());
            FLink->CreateEditor(form);
            if (!FLink->GetEditControl()) {
                // Nothing to edit with: the pop-up goes again and the grid opens nothing. The link
                // lets go of the grid first, so that its window's deactivation stores nothing.
                FLink->SetGrid(nullptr);
                form->Hide();
                FLink = nullptr;
                return;
            }
            FLink->SetRect(Rect(0, 0, FLink->PopupWidth(), FLink->PopupHeight()));
        } else {
            FLink->CreateEditor(Grid);
            if (!FLink->GetEditControl()) {
                FLink = nullptr;
                return;
            }
            FLink->SetRect(Start.Cell);
        }
        FLink->SetVisible(true);
        TBrush brush;
        TFont font;
        TAlignment ha;
        Start.Session->CellEditorLook(Start.Col, Start.Row, brush, font, ha);
        FLink->SetCellProps(Start.Color, &font);
        FLink->SetProperties();
        Grid->FireGetEditorProp(Start.RealCol, Start.Row, FLink);
        FLink->SetEditorValue(Start.Text);
        FLink->SetFocus(true);
        if (TWinControl* control = FLink->GetEditControl(); control && !Start.StartChar.isNull())
            PostMessage(control, WM_CHAR, WPARAM(Start.StartChar.unicode()), 0);
    }

    String EditorText() override { return FLink ? FLink->GetEditorValue() : String(); }
    void ShowText(const String& Text) override
    {
        if (FLink) FLink->SetEditorValue(Text);
    }

    void EndCellEdit() override
    {
        if (!FLink) return;
        if (FLink->EditStyle() == TEditStyle::esInplace) FLink->SetVisible(false);
        FLink->RestoreWinProc();
    }

    // A combo of the link's reports its choice to the grid's combo event.
    void GridCommand(TZvStringGrid* Grid, const TControl* Sender, WORD Code) override
    {
        if (!FLink || Sender == nullptr || Sender != FLink->GetEditControl() || !Grid->OnComboChange) return;
        if (Code != CBN_SELCHANGE && Code != CBN_EDITCHANGE) return;
        auto* combo = dynamic_cast<const TComboBox*>(Sender);
        if (!combo) return;
        const int index = combo->ItemIndex();
        const String text = index >= 0 && index < combo->Items()->Count() ? combo->Items()->Strings(index) : String();
        Grid->OnComboChange(Grid, Grid->Col(), Grid->Row(), index, text);
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == TOperation::opRemove && AComponent == FLink) FLink = nullptr;
    }

private:
    TZvStringGrid* FGrid;
    TEditLink* FLink = nullptr;
};

} // namespace

void RegisterEditLinkCellEditor(TZvCellEditorRegistry& Registry)
{
    Registry.Register({QStringLiteral("EditLink"), {TEditorType::edCustom},
                       [](TZvStringGrid* Grid) -> TZvCellEditor* { return new TEditLinkCellEditor(Grid); }});
}

// ---- The grid's members for its links ---------------------------------------------------------
void TZvStringGrid::EditControlWindowProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE && Options().Contains(goTabs)) {
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    }
    EditSession().PassToAdoptedControl(Message);
    // A closing window takes the focus without the control's exit: the edit ends through the grid all the same.
    if (Message.Msg == WM_KILLFOCUS)
        if (auto* link = dynamic_cast<TEditLink*>(EditLink()); link && link->GetEditControl())
            EditSession().SpecialEditorFocusLost(link->GetEditControl());
}

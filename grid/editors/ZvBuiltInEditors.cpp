// The grid's steps that need the built-in editors' own classes. They live
// here, beside the editors, so that no file of the grid itself includes a
// concrete editor's header: the grid knows its editors only through the
// cell-editor interface and the registry.

#include "grid/ZvGrid.h"
#include "grid/ZvGridPrivate.h"
#include "grid/ZvGridStartUp.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridButton.h"
#include "grid/editors/ZvGridCheckBox.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvGridDatePicker.h"
#include "grid/editors/ZvGridSimpleEditors.h"
#include "grid/editors/ZvInplaceEdit.h"
#include "grid/editors/ZvRichEdit.h"
#include "grid/editors/ZvSpinEdit.h"

// ---- Construction -----------------------------------------------------------------------------
void TZvStringGrid::MakeSmallEditors()
{
    // The four side editors are made as children of the grid; EditFixedCell and EndSideEdits test
    // FTransEdit and FTransCombo for null before each use.
    d->FTransEdit = HiddenChild<TGridTransEdit>(this);
    d->FTransCombo = HiddenChild<TGridTransCombo>(this);
    d->FFormControlEdit = HiddenChild<TControlEdit>(this);
    d->FFormControlCombo = HiddenChild<TControlCombo>(this);
}

// Matches Name exactly against each table entry; an unknown name, such as "TGridSpinX" or an empty
// string, yields a default-constructed TGridClassFactory, so the result must be tested before use.
TGridClassFactory BuiltInEditorClass(const String& Name)
{
    // Static, so the table is built once, on the first call.
    static const std::pair<const char*, TGridClassFactory> classes[] = {
        {"TGridCombo", FactoryOf<TGridCombo>()},
        {"TGridSpin", FactoryOf<TGridSpin>()},
        {"TGridCheckBox", FactoryOf<TGridCheckBox>()},
        {"TGridEditBtn", FactoryOf<TGridEditBtn>()},
        {"TGridDateTimePicker", FactoryOf<TGridDateTimePicker>()},
        {"TGridUnitEditBtn", FactoryOf<TGridUnitEditBtn>()},
        {"TGridButton", FactoryOf<TGridButton>()},
        {"TGridDatePicker", FactoryOf<TGridDatePicker>()},
        {"TZvRichEdit", FactoryOf<TZvRichEdit>()},
    };
    for (const auto& [name, factory] : classes)
        if (Name == QLatin1String(name)) return factory;
    return {};
}

// ---- Looks and limits ---------------------------------------------------------------------------
// The built-in editors' buttons take the tones' colours by state and the combo and date pickers
// their flat looks; the drop-down editors restyle themselves from the whole tones.
void TZvStringGrid::GiveEditorColorTones(TZvCellEditor* Editor)
{
    // Without tones given to the grid, the editor keeps its own looks untouched.
    if (!Editor || !d->FHasColorTones) return;
    TWinControl* control = Editor->EditorControl();
    const TColorTones& tones = d->FColorTones;
    const TColor normal = tones.Background.BrushColor, hot = tones.Hover.BrushColor,
                 down = tones.Selected.BrushColor, border = tones.Background.BorderColor;
    // The first matching cast wins: a control that takes the whole tones gets none of the per-part
    // button colours below.
    if (auto* toned = dynamic_cast<IZvTones*>(control)) {
        toned->SetColorTones(tones);
    } else if (auto* edit = dynamic_cast<TAsgEditBtn*>(control)) {
        TAsgEditButton* button = edit->ButtonPart();
        button->SetButtonColor(normal);
        button->SetButtonColorHot(hot);
        button->SetButtonColorDown(down);
        button->SetButtonBorderColor(border);
        button->Invalidate();
    } else if (auto* spin = dynamic_cast<TAsgSpinEdit*>(control)) {
        TAsgSpinButton* button = spin->Button();
        button->ButtonColor = normal;
        button->ButtonColorHot = hot;
        button->ButtonColorDown = down;
        button->Invalidate();
    } else if (auto* combo = dynamic_cast<TAsgCustomCombo*>(control)) {
        combo->ButtonColor = normal;
        combo->ButtonColorHot = hot;
        combo->ButtonColorDown = down;
        combo->ButtonBorderColor = border;
        // The combo's border follows the grid's own Color, not the tones.
        combo->SetBorderColor(Color());
        combo->SetFlat(true);
    } else if (auto* picker = dynamic_cast<TLookDateTimePicker*>(control)) {
        TPickerLook& look = picker->Look();
        look.ButtonColor = normal;
        look.ButtonColorHot = hot;
        look.ButtonColorDown = down;
        look.ButtonBorderColor = border;
        // The picker's border takes the normal brush colour, so it blends with the button.
        look.BorderColor = normal;
        look.MetroStyle = true;
        picker->Invalidate();
    }
}

void TZvStringGrid::SetMaxEditLength(int Value)
{
    // The limit is always stored; when no in-place editor exists or it is not a TZvInplaceEdit,
    // only the stored value changes.
    d->FMaxEditLength = Value;
    // An editor already made takes the new limit at once, not only at its next opening.
    if (auto* editor = dynamic_cast<TZvInplaceEdit*>(InplaceEditor())) editor->SetLengthLimit(Value);
}

void TZvStringGrid::AlignTextEditorRight(bool Right)
{
    if (TZvInplaceEdit* edit = NormalEdit()) edit->SetVAlign(Right);
}

void TZvStringGrid::SetSpinEditorLimits(int Min, int Max, int Step)
{
    // The grid's one spin editor, made here when missing.
    if (auto* spin = dynamic_cast<TGridSpin*>(CellEditor(TEditorType::edSpinEdit))) {
        // Min, Max and Step pass through unchanged; nothing here checks that Min is below Max.
        // When the spin kind's editor is not a TGridSpin, nothing is set.
        spin->SetMinValue(Min);
        spin->SetMaxValue(Max);
        spin->SetIncrement(Step);
    }
}

// ---- Fixed cells --------------------------------------------------------------------------------
void TZvStringGrid::EditFixedCell(int ACol, int ARow)
{
    // A pending unchecked edit must pass first. Then any open side editor must stop successfully,
    // otherwise the fixed edit is refused, so two side editors never open at once.
    if (!d->CheckUncheckedEdit()) return;
    if (d->FTransEdit && d->FTransEdit->Visible() && !d->FTransEdit->StopEdit()) return;
    if (d->FTransCombo && d->FTransCombo->Visible() && !d->FTransCombo->StopEdit()) return;
    bool canEdit = true;
    // The handler receives the row before the column; clearing canEdit cancels the edit.
    if (OnCanEditCell) OnCanEditCell(this, ARow, ACol, canEdit);
    if (!canEdit) return;
    // Column 0 uses the fixed-column editor kind and every other column the fixed-row kind; for
    // example, (0,3) uses FixedColsEditor and (2,0) uses FixedRowsEditor.
    TGridFixedCellEditor kind = ACol == 0 ? d->FMouseActions->FixedColsEditor() : d->FMouseActions->FixedRowsEditor();
    TStringList values;
    // The strings are copied, so a FireFixedEdit handler that changes the list affects only this
    // edit's combo.
    values.Assign(d->FMouseActions->FixedComboValues());
    FireFixedEdit(ACol, ARow, &values, kind);
    TRect r = CellRect(ACol, ARow);
    // The rectangle shrinks by one pixel on each side: (10,20,110,40) becomes (11,21,109,39),
    // which is 98×18.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    // ACol is a displayed column; the text and FClickedCol both use the real column in the store.
    const String text = GetCellEx(RealColIndex(ACol), ARow);
    d->FClickedCol = RealColIndex(ACol);
    d->FClickedRow = ARow;
    // fceEdit uses the plain edit; every other kind uses the combo.
    if (kind == TGridFixedCellEditor::fceEdit) {
        if (!d->FTransEdit) return;
        d->FTransEdit->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        d->FTransEdit->SetText(text);
        d->FTransEdit->SetCol(d->FClickedCol);
        d->FTransEdit->SetRow(ARow);
        // OnChange is set again on each opening, so changes always route to FixedEditChanged.
        d->FTransEdit->OnChange = [this](TObject* s) { FixedEditChanged(s); };
        d->FTransEdit->SetVisible(true);
        WatchChanges(true);
        if (d->FTransEdit->CanFocus()) d->FTransEdit->SetFocus();
    } else {
        if (!d->FTransCombo) return;
        // fceComboList allows only the listed values; any other combo kind lets the text be typed
        // freely.
        d->FTransCombo->SetStyle(kind == TGridFixedCellEditor::fceComboList ? TComboBoxStyle::csDropDownList
                                                                          : TComboBoxStyle::csDropDown);
        d->FTransCombo->Items()->Assign(&values);
        // With the shrunk rectangle above, the combo sits at (10,20) with size 99×18, one pixel
        // up, left and wider than the edit.
        d->FTransCombo->SetBounds(r.Left - 1, r.Top - 1, r.Right - r.Left + 1, r.Bottom - r.Top);
        d->FTransCombo->SetText(text);
        d->FTransCombo->SetCol(d->FClickedCol);
        d->FTransCombo->SetRow(ARow);
        d->FTransCombo->OnChange = [this](TObject* s) { FixedEditChanged(s); };
        d->FTransCombo->SetVisible(true);
        WatchChanges(true);
        if (d->FTransCombo->CanFocus()) d->FTransCombo->SetFocus();
    }
}

// ---- Editor controls by name ---------------------------------------------------------------------
TGridCombo* TZvGridProperties::Combobox() const { return ComboEditor(); }
// Combobox and UniCombo return the same editor.
TGridCombo* TZvGridProperties::UniCombo() const { return ComboEditor(); }
TGridEditBtn* TZvGridProperties::BtnEdit() const { return EditBtnEditor(); }
TGridUnitEditBtn* TZvGridProperties::BtnUnitEdit() const { return UnitEditBtnEditor(); }
TGridButton* TZvGridProperties::Btn() const { return ButtonEditor(); }
TGridSpin* TZvGridProperties::SpinEdit()
{
    // These go through CellEditor, which makes the kind's editor when it is missing; they give
    // nullptr when that editor is not of the expected class.
    return dynamic_cast<TGridSpin*>(Grid().CellEditor(TEditorType::edSpinEdit));
}
TGridDatePicker* TZvGridProperties::DateTimePicker()
{
    return dynamic_cast<TGridDatePicker*>(Grid().CellEditor(TEditorType::edDateEdit));
}
TGridDateTimePicker* TZvGridProperties::DateAndTimePicker()
{
    return dynamic_cast<TGridDateTimePicker*>(Grid().CellEditor(TEditorType::edDateTimeEdit));
}

// ---- The edits beside the cell editors, at the change door -------------------------------------
bool TZvStringGrid::TPrivate::SideEditOpen() const
{
    // True while either fixed-cell editor is shown or a cell's HTML control is being edited.
    return (FTransEdit && FTransEdit->Visible()) || (FTransCombo && FTransCombo->Visible()) || FHTMLControlEditing;
}

void TZvStringGrid::TPrivate::EndSideEdits()
{
    // A side editor whose StopEdit answers false is hidden here directly, so every side edit is
    // gone afterwards.
    if (FTransEdit && FTransEdit->Visible() && !FTransEdit->StopEdit()) FTransEdit->SetVisible(false);
    if (FTransCombo && FTransCombo->Visible() && !FTransCombo->StopEdit()) FTransCombo->SetVisible(false);
    // The HTML control edit ends through CellControlExit with no sender.
    if (FHTMLControlEditing) q->CellControlExit(nullptr);
}

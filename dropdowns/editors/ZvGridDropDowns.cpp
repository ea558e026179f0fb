/*
 * Gives each of the nine drop-down cell editors what sets it apart: how it loads the cell's value,
 * which text or picked value it reports, and which keys its open pop-up keeps. It also registers a
 * factory for each kind with the cell-editor registry. Every factory builds its editor through
 * MakeEditor and then runs an optional setup, such as enabling the edit or binding OnSelect to the
 * grid's select event. The grid reaches the colour and image editors through ColorPickerDropDown
 * and ImagePickerDropDown, which yield nullptr when the editor serving that kind is of another
 * class.
 */
#include "dropdowns/editors/ZvGridDropDowns.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridEditSession.h"
#include "grid/editors/ZvCellEditorRegistry.h"

// ---- Track bar -------------------------------------------------------------------------------
void TGridTrackbarDropDown::LoadCell(const TZvCellEditStart& Start)
{
    // StrToIntDef falls back to the current position, so " 42 " trims to 42 while "abc" leaves the
    // track bar where it stood instead of moving it to zero.
    SetPosition(StrToIntDef(Start.Text.trimmed(), Position()));
    // The edit shows the position, also when the text was no number.
    SetText(IntToStr(Position()));
}

// ---- Memo ------------------------------------------------------------------------------------
String TGridMemoDropDown::TextOf()
{
    // Three lines "a", "b", "c" give "a\nb\nc"; an empty memo gives an empty string.
    String text;
    for (int i = 0; i < MemoText()->Count(); ++i) {
        if (i > 0) text += u'\n';
        text += MemoText()->Strings(i);
    }
    return text;
}

void TGridMemoDropDown::LoadCell(const TZvCellEditStart& Start)
{
    SetText(Start.Text);
    // After loading, the caret sits at the start with nothing selected, whatever the text's
    // length.
    SetSelStart(0);
    SetSelLength(0);
}

// ---- Calculator ------------------------------------------------------------------------------
void TGridCalculatorDropDown::BeforeCommit(WORD Key)
{
    // Only Enter runs CalcResult, so the cell receives the finished result; any other key leaves a
    // pending calculation as it stands.
    if (Key == VK_RETURN) CalcResult();
}

// ---- Time picker -----------------------------------------------------------------------------
TGridTimepickerDropDown::TGridTimepickerDropDown(TComponent* AOwner) : TGridDropDownOf(AOwner)
{
    SetFocusHighlight(false);
}

void TGridTimepickerDropDown::LoadCell(const TZvCellEditStart& Start)
{
    SetEditorEnabled(true);
    SetText(Start.Text);
}

// ---- Detail list -----------------------------------------------------------------------------
void TGridDetailPickerDropDown::LoadCell(const TZvCellEditStart& Start)
{
    SetText(Start.Text);
    SetEditorEnabled(true);
    // IndexOf gives -1 when no item has exactly the cell's text; the item index is then left
    // unchanged, while the edit still shows the text.
    const int index = Items()->IndexOf(Start.Text);
    if (index >= 0) SetItemIndex(index);
}

namespace {
// An open list of items steps its choice on Up, Down, Page Up and Page Down.
bool OpenListKeeps(const TZvCustomDropDown& list, WORD Key)
{
    // While the list is closed this yields false, so the same four keys reach the key rule as in
    // any other member.
    return list.DroppedDown() && (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT);
}
} // namespace

bool TGridDetailPickerDropDown::OpenPopupKeeps(WORD Key) const { return OpenListKeeps(*this, Key); }

// ---- Multi-column list -----------------------------------------------------------------------
void TGridGridDropDown::LoadCell(const TZvCellEditStart& Start)
{
    SetEditorEnabled(true);
    BeginUpdate();
    EndUpdate();
    // An empty cell selects item 0; any other text is looked up with GetItemIndex.
    SetItemIndex(Start.Text.isEmpty() ? 0 : GetItemIndex(Start.Text));
    SetText(Start.Text);
}

// ---- Grid drop-down ---------------------------------------------------------------------------
void TGridZvGridDropDown::LoadCell(const TZvCellEditStart& Start)
{
    SetEditorEnabled(true);
    InnerGrid()->SetFixedRowAlways(true);
    BeginUpdate();
    EndUpdate();
    // Without UseItems the index is not touched at all; with it, empty text selects row 0 and text
    // that LookupText cannot find sets -1.
    if (UseItems()) {
        int index = 0;
        if (!Start.Text.isEmpty()) {
            String found;
            if (!LookupText(Start.Text, found, index)) index = -1;
        }
        SetItemIndex(index);
    }
    SetText(Start.Text);
}

// ---- Colour -----------------------------------------------------------------------------------
TGridColorDropDown::TGridColorDropDown(TComponent* AOwner) : TGridDropDownOf(AOwner) { AddDefaultColors(); }

bool TGridColorDropDown::RuleTakesKey(WORD Key, TShiftState Shift) const
{
    // A key passed on to the member's own handling is never the rule's, as in the shared
    // RuleTakesKey.
    if (FPassing) return false;
    // These three keys are the editor's whether the list is open or closed.
    if (Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE) return true;
    // Alt+Up with the list open ends the edit, as in every member.
    if (DroppedDown()) return Key == VK_UP && (Shift.Contains(ssAlt) || GetKeyState(VK_MENU) < 0);
    // Closed, Home ends the edit too, on top of whatever the common rule takes.
    return Key == VK_HOME || TGridDropDownEditor::RuleTakesKey(Key, Shift);
}

void TGridColorDropDown::LoadCell(const TZvCellEditStart& Start)
{
    TZvStringGrid* grid = OwnerGrid();
    // A shape cell's colour is read from its shape and any other cell's from GetColors, so the
    // pop-up opens on the colour the cell shows.
    const bool shape = grid->GetCellType(Start.RealCol, Start.Row) == TCellType::ctShape;
    SetSelectedColor(shape ? grid->GetShapeColor(Start.RealCol, Start.Row)
                           : grid->GetColors(Start.RealCol, Start.Row));
}

TZvPickedValue TGridColorDropDown::PickedValue()
{
    // The text comes from SelectedColorText: in list style the entry's caption, otherwise the
    // colour formatted by ColorValueText.
    TZvPickedValue picked;
    picked.Kind = TZvPickKind::Color;
    picked.Color = SelectedColor();
    picked.Text = SelectedColorText();
    picked.ItemIndex = ItemIndex();
    return picked;
}

// ---- Image -----------------------------------------------------------------------------------
void TGridImageDropDown::LoadCell(const TZvCellEditStart&)
{
    TZvStringGrid* grid = OwnerGrid();
    // The column comes from the edit session and the row from the grid's current row; the Start
    // argument is not read.
    const int col = grid->EditSession().EditorRealCol();
    const int row = grid->Row();
    const TCellType type = grid->GetCellType(col, row);
    // Other cell types leave the images and the index as they were; the text then names whatever
    // image index is current.
    if (type == TCellType::ctImageList || type == TCellType::ctDataImage) {
        SetImages(grid->GridImages());
        // The items are filled from the image list only while empty, so later edits do not add
        // them a second time.
        if (Items()->Count() == 0) AddImagesFromImageList();
        int index = -1;
        // A ctImageList cell gives its index through GetImageIdx; a ctDataImage cell's text is
        // parsed, so "3" gives 3 and "x" gives -1.
        if (type == TCellType::ctImageList) grid->GetImageIdx(col, row, index);
        else index = StrToIntDef(grid->GetCellEx(col, row).trimmed(), -1);
        SetImageIndex(index);
    }
    const int image = ImageIndex();
    // An index of -1, or one at or past the item count, shows empty text.
    SetText(image >= 0 && image < Items()->Count() ? Items()->GetItem(image)->Caption() : String());
}

bool TGridImageDropDown::OpenPopupKeeps(WORD Key) const { return OpenListKeeps(*this, Key); }

TZvPickedValue TGridImageDropDown::PickedValue()
{
    TZvPickedValue picked;
    picked.Kind = TZvPickKind::Image;
    picked.ItemIndex = ItemIndex();
    picked.ImageIndex = ImageIndex();
    return picked;
}

// ---- The grid's access and the registration ---------------------------------------------------
TGridColorDropDown* ColorPickerDropDown(TZvStringGrid& Grid)
{
    // The cast yields nullptr when the editor the grid holds for this kind is not a
    // TGridColorDropDown.
    return dynamic_cast<TGridColorDropDown*>(Grid.CellEditor(TEditorType::edColorPickerDropDown));
}

TGridImageDropDown* ImagePickerDropDown(TZvStringGrid& Grid)
{
    return dynamic_cast<TGridImageDropDown*>(Grid.CellEditor(TEditorType::edImagePickerDropDown));
}

namespace {

// Made hidden and disabled, the grid its owner and parent, in the grid's
// style and, once the grid has them, its colour tones.
template <class T>
T* MakeEditor(TZvStringGrid* Grid)
{
    // The grid is passed as owner to the constructor and made parent next; hidden and disabled,
    // the editor stays out of view until BeginCellEdit shows it.
    auto* editor = new T(Grid);
    editor->SetParent(Grid);
    editor->SetVisible(false);
    editor->SetEnabled(false);
    editor->SetComponentStyle(Grid->ComponentStyle());
    if (Grid->HasColorTones()) editor->SetColorTones(Grid->ColorTones());
    return editor;
}

template <class T>
TZvCellEditorEntry Entry(const char* Name, TEditorType Kind, std::function<void(TZvStringGrid*, T*)> Setup = {})
{
    return {QString::fromLatin1(Name), {Kind},
            [Setup](TZvStringGrid* Grid) -> TZvCellEditor* {
                T* editor = MakeEditor<T>(Grid);
                // Setup defaults to an empty std::function, which is skipped.
                if (Setup) Setup(Grid, editor);
                return editor;
            },
            true};
}

} // namespace

void RegisterDropDownCellEditors(TZvCellEditorRegistry& Registry)
{
    using E = TEditorType;
    Registry.Register(Entry<TGridTrackbarDropDown>("TrackbarDropDown", E::edTrackbarDropDown,
                                                   [](TZvStringGrid*, TGridTrackbarDropDown* e) {
                                                       // The track bar's edit is enabled so the number can
                                                       // be typed as well as dragged.
                                                       e->SetEditorEnabled(true);
                                                   }));
    // The memo's text reaches the cell as any editor's does, once, when its edit ends.
    Registry.Register(Entry<TGridMemoDropDown>("MemoDropDown", E::edMemoDropDown));
    Registry.Register(Entry<TGridCalculatorDropDown>("CalculatorDropDown", E::edCalculatorDropDown,
                                                     [](TZvStringGrid*, TGridCalculatorDropDown* e) {
                                                         e->SetEditorEnabled(true);
                                                     }));
    Registry.Register(Entry<TGridTimepickerDropDown>("TimePickerDropDown", E::edTimePickerDropDown));
    Registry.Register(Entry<TGridDetailPickerDropDown>("DetailPickerDropDown", E::edDetailDropDown));
    Registry.Register(Entry<TGridGridDropDown>("GridDropDown", E::edGridDropDown));
    Registry.Register(Entry<TGridZvGridDropDown>("ZvGridDropDown", E::edZvGridDropDown));
    Registry.Register(Entry<TGridColorDropDown>("ColorPickerDropDown", E::edColorPickerDropDown,
                                                [](TZvStringGrid* Grid, TGridColorDropDown* e) {
                                                    // The lambda keeps the grid pointer, so each
                                                    // OnSelect of the editor fires that grid's
                                                    // colour-select event.
                                                    e->OnSelect = [Grid](TObject*) { Grid->FireColorSelect(); };
                                                }));
    Registry.Register(Entry<TGridImageDropDown>("ImagePickerDropDown", E::edImagePickerDropDown,
                                                [](TZvStringGrid* Grid, TGridImageDropDown* e) {
                                                    e->OnSelect = [Grid](TObject*) { Grid->FireImageSelect(); };
                                                }));
}

// Registers into the registry's shared Instance.
void RegisterDropDownCellEditors() { RegisterDropDownCellEditors(TZvCellEditorRegistry::Instance()); }

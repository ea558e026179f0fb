// The selector-hosting picker: the selector's making and filling, and its keys.
#include "dropdowns/pickers/ZvSelectorDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"

#include <algorithm>

namespace {
// The selector's first height; its width stays its default until the pop-up is sized.
constexpr int SelectorHeight = 150;
}

// The search is made with restartEachKey false, so a burst of keys expires 500 ms after its first
// key.
TZvSelectorDropDown::TZvSelectorDropDown(TComponent* AOwner)
    : TZvCustomDropDown(AOwner), FItemAppearance(std::make_unique<TItemAppearance>(this)), FSearch(this, false)
{
}

// The selector is freed later, with the components this picker owns, and may be
// resized on the way: none of its handlers may reach the picker by then.
TZvSelectorDropDown::~TZvSelectorDropDown()
{
    // Nothing to unbind when the pop-up was never made.
    if (!FItemSelector) return;
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->OnResize = nullptr;
    FItemSelector->OnDrawItem = nullptr;
    FItemSelector->OnItemSize = nullptr;
}

void TZvSelectorDropDown::CreateDropDownForm()
{
    TZvCustomDropDown::CreateDropDownForm();
    if (!DropDownForm()) return;
    if (!FItemSelector) {
        // Made once, owned by this picker and parented to the pop-up; later calls only recolour,
        // relayout and rehost it.
        FItemSelector = new TZvCustomItemSelector(this);
        FItemSelector->SetParent(DropDownForm());
        FItemSelector->SetSelectorType(TSelectorType::stImage);
        FItemSelector->SetBounds(0, 0, FItemSelector->Width(), SelectorHeight);
        // Runs only here, so a picker's own handlers are bound once per selector.
        PrepareSelector(*FItemSelector);
    }
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->UpdateSelectorPanel();
    SetHostedControl(FItemSelector);
}

void TZvSelectorDropDown::SetComponentStyle(TZvStyle AStyle)
{
    TZvCustomDropDown::SetComponentStyle(AStyle);
    ApplyItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TZvSelectorDropDown::SetSelectionColorStyle(TSelectionColorStyle value)
{
    TZvCustomDropDown::SetSelectionColorStyle(value);
    if (FItemSelector) FItemSelector->ItemAppearance()->ApplyColorStyle(value);
}

void TZvSelectorDropDown::SyncItemSelector()
{
    if (!FItemSelector) return;
    TZvCustomItemSelector& s = *FItemSelector;
    // The select handler is unbound while items are cleared, refilled and the index set, so none
    // of that reports a selection through ItemSelected; it is bound again at the end.
    s.OnItemSelect = nullptr;
    s.SetColumns(SelectorColumns());
    s.SetImages(Images());
    s.SetItemLayout(FLayout);
    s.SetColor(DropDownColor());
    s.SetItemAppearance(FItemAppearance.get());
    // Cleared first because CopyItemsToSelector fills an empty target.
    s.Items()->Clear();
    CopyItemsToSelector(*s.Items());
    s.UpdateSelectorPanel();
    s.SetItemIndex(ItemIndex());
    s.OnItemSelect = [this](TObject*) { ItemSelected(); };
    s.SetShowHint(ShowHint());
}

void TZvSelectorDropDown::StepOpen(int delta)
{
    const int current = FItemSelector->ItemIndex();
    const int target = current < 0 ? 0 : current + delta;
    // Example with 3 columns and 10 items: Down from 7 gives 10, so nothing moves; from no
    // selection either key goes to 0.
    if (target < 0 || target >= FItemSelector->Items()->Count()) return;
    MoveTo(target);
    Invalidate();
}

void TZvSelectorDropDown::SelectorKey(WORD key)
{
    if (!FItemSelector) return;
    TZvCustomItemSelector& s = *FItemSelector;
    const bool open = DroppedDown();
    // At least 1 so Up and Down still move with a zero column count.
    const int columns = std::max(1, SelectorColumns());
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        // Page targets use the picker's count, so the selector is refilled first when its count
        // differs.
        if (s.Items()->Count() != ItemCount()) SyncItemSelector();
        const int target = SelectorPageTarget(s, key == VK_NEXT, ItemCount());
        if (target >= 0) MoveTo(target);
        break;
    }
    case VK_END:
        // Open, the list moves its own selection as an internal call; closed, the picker's index
        // steps.
        if (open) AsInternalCall(FInternalCall, [&] { s.SelectLast(); });
        else if (ClosedHomeEndSelect()) SelectLast();
        break;
    case VK_HOME:
        if (open) AsInternalCall(FInternalCall, [&] { s.SelectFirst(); });
        else if (ClosedHomeEndSelect()) SelectFirst();
        break;
    case VK_LEFT:
        // Left and Right act only on the open list while the editor is disabled; otherwise they do
        // nothing here.
        if (open && !EditorEnabled()) AsInternalCall(FInternalCall, [&] { s.SelectPrevious(); });
        break;
    case VK_RIGHT:
        if (open && !EditorEnabled()) AsInternalCall(FInternalCall, [&] { s.SelectNext(); });
        break;
    case VK_UP:
        // Open, Up and Down move a whole row by the column count; closed, they step one item.
        if (open) StepOpen(-columns);
        else SelectPrevious();
        break;
    case VK_DOWN:
        if (open) StepOpen(columns);
        else SelectNext();
        break;
    default:
        // GetKeyState is negative while Ctrl is held, so Ctrl shortcuts add no search letter;
        // LookupItem gets the whole text typed in the burst.
        if (GetKeyState(VK_CONTROL) >= 0) {
            FSearch.Add(key);
            AsInternalCall(FInternalCall, [&] { s.LookupItem(FSearch.Text()); });
        }
        break;
    }
}

#pragma once
// What the detail and image pickers share: an item selector hosted in the
// pop-up with its look and layout, the caption search typed on the keys, and
// the keys that move the selection in the open list or step it on the edit.

#include "dropdowns/base/ZvCustomDropDown.h"
#include "dropdowns/base/ZvItemSelector.h"
#include "dropdowns/pickers/ZvPickerSupport.h"

class TZvSelectorDropDown : public TZvCustomDropDown {
public:
    ~TZvSelectorDropDown() override;

    // -1 for none; an index left beyond the items after some were removed reads as none.
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int value) = 0;
    TItemLayout Layout() const { return FLayout; }
    void SetLayout(TItemLayout value) { FLayout = value; }
    TItemAppearance* ItemAppearance() const { return FItemAppearance.get(); }
    void SetItemAppearance(TItemAppearance* value) { FItemAppearance->Assign(value); }
    TZvCustomItemSelector* ItemSelector() const { return FItemSelector; }
    const String& CurrentSearch() const { return FSearch.Text(); }

    void SelectFirst() { SelectListStep(*this, TListStep::First, ItemCount()); }
    void SelectLast() { SelectListStep(*this, TListStep::Last, ItemCount()); }
    void SelectNext() { SelectListStep(*this, TListStep::Next, ItemCount()); }
    void SelectPrevious() { SelectListStep(*this, TListStep::Previous, ItemCount()); }
    void SetComponentStyle(TZvStyle AStyle) override;
    void SetSelectionColorStyle(TSelectionColorStyle value) override;

protected:
    explicit TZvSelectorDropDown(TComponent* AOwner);
    virtual int ItemCount() const = 0;
    // The picker's items as the selector's (the target is empty).
    virtual void CopyItemsToSelector(TSelectorItems& target) = 0;
    // The columns the selector lays its items out in.
    virtual int SelectorColumns() const = 0;
    // Once, when the selector is made: a picker binds its own handlers.
    virtual void PrepareSelector(TZvCustomItemSelector&) {}
    // The selector reported a selection.
    virtual void ItemSelected() = 0;
    // Whether Home and End on the closed edit select the first and last item
    // (the image picker always; the detail list only while its text is not
    // editable, as the keys move the caret in an editable one).
    virtual bool ClosedHomeEndSelect() const { return true; }

    void CreateDropDownForm() override;
    // The selector takes the picker's items, look and selection.
    void SyncItemSelector();
    void MoveTo(int index) { MoveSelectorTo(*FItemSelector, FInternalCall, index); }
    // Up or Down in the open list by `delta` items: from the selection, or to the first item without one.
    void StepOpen(int delta);
    // The moving keys (Page Up to Down) and, for any other key, the caption search.
    void SelectorKey(WORD key);
    bool Open() const { return DroppedDown() && FItemSelector; }

    TZvCustomItemSelector* FItemSelector = nullptr;
    std::unique_ptr<TItemAppearance> FItemAppearance;
    TPickerSearch FSearch;
    bool FInternalCall = false;
    int FOldItemIndex = -1;
    TItemLayout FLayout = TItemLayout::ilCaptionRight;
};

#pragma once
// The item selector that the detail, image and colour drop-downs host: items
// (a mini-HTML caption with a colour box, a picture or an image-list image)
// in a fixed number of columns, a hot and a selected item, owner drawing.
//   TZvCustomItemSelector  the outer control: owns the items, the look and the panel;
//   TCustomItemSelector    the inner panel: lays the items out, paints and tracks them;
//   TSelectorItem(s)       the items; TItemAppearance their colours and font.
// An index that no longer names an item (items removed after it was set)
// reads as "no selection" (-1) everywhere it is fetched.

#include "dropdowns/base/ZvDropDownStyles.h"
#include "dropdowns/base/ZvDropDownTypes.h"
#include "dropdowns/base/ZvItemGridNavigator.h"
#include "dropdowns/base/ZvCaptionedPicture.h"
#include "platform/Controls.h"
#include "platform/Pictures.h"
#include "platform/ScrollBars.h"

#include <memory>
#include <vector>

class TCustomImageList;
class TZvCustomItemSelector;
class TSelectorItems;

class TSelectorItem : public TCaptionedPicture, public TGridBox {
public:
    explicit TSelectorItem(TSelectorItems* collection);
    ~TSelectorItem() override;
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& value) { FHint = value; }
    void Assign(TPersistent* source) override;

protected:
    void Changed() override;

private:
    TSelectorItems* FCollection;
    TColor FColor = clNone;
    String FHint;
};

class TSelectorItems : public TPersistent {
public:
    explicit TSelectorItems(TPersistent* AOwner) : FOwner(AOwner) {}
    TPersistent* GetOwner() const { return FOwner; }
    int Count() const { return int(FItems.size()); }
    TSelectorItem* Add() { return Insert(Count()); }
    TSelectorItem* Insert(int index);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    TSelectorItem* GetItem(int index) const;
    TSelectorItem* operator[](int index) const { return GetItem(index); }
    void SetItem(int index, TSelectorItem* value) { GetItem(index)->Assign(value); }
    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    friend class TSelectorItem;
    TPersistent* FOwner;
    std::vector<std::unique_ptr<TSelectorItem>> FItems;
};

class TItemAppearance : public TPersistent, public TItemAppearanceColors {
public:
    explicit TItemAppearance(TPersistent* AOwner);
    ~TItemAppearance() override;
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* value) { FFont->Assign(value); }
    TSelectionColorStyle ColorStyle() const { return FColorStyle; }
    // The named colour set; nothing when it is the current style, scCustom changes no colour.
    void ApplyColorStyle(TSelectionColorStyle style);
    void Assign(TPersistent* source) override;
    TNotifyEvent OnChange;

private:
    TPersistent* FOwner;
    TSelectionColorStyle FColorStyle = TSelectionColorStyle::scOffice2007;
    std::unique_ptr<TFont> FFont;
};

enum class TSelectorType { stImage, stColor };
enum class TItemLayout { ilCaptionLeft, ilCaptionRight, ilCaptionTop, ilCaptionBottom };

class TCustomItemSelector : public TCustomControl, public TItemGridNavigator {
public:
    // Raises "Invalid parent" unless the owner is an item selector.
    explicit TCustomItemSelector(TComponent* AOwner);

    bool LookupItem(const String& S);
    TRect GetItemRect(int index) const;
    // The focus step of a windowed control and the item step share a name.
    using TWinControl::SelectNext;
    using TItemGridNavigator::SelectNext;
    TZvCustomItemSelector* ZvItemSelector() const { return FZvItemSelector; }

    virtual void DrawItem(int index, TCanvas& canvas);
    virtual void GetContentRect(TRect& R) const;
    virtual void GetItemSize(TSize& size);
    void InvalidateItem(int index) override;
    virtual void UpdateLayout();
    void DrawItems(TCanvas& canvas);

    TNotifyEvent OnItemSelect;

protected:
    int NavItemCount() const override;
    const TGridBox& NavBox(int index) const override;
    void ItemSelected(int index) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;

private:
    int FOffSetX = 2, FOffSetY = 2;
    int FItemOffSetX = 4, FItemOffSetY = 4;
    int FCaptionGap = 4;
    TZvCustomItemSelector* FZvItemSelector;
};

class TZvCustomItemSelector : public TScrollingWinControl {
public:
    explicit TZvCustomItemSelector(TComponent* AOwner);
    ~TZvCustomItemSelector() override;

    int Columns() const { return FColumns; }
    void SetColumns(int value);
    TSelectorItems* Items() const { return FItems.get(); }
    void SetItems(TSelectorItems* value) { FItems->Assign(value); }
    int ItemIndex() const { return FPanel ? FPanel->ItemIndex() : -1; }
    void SetItemIndex(int value);
    int ItemHot() const { return FPanel ? FPanel->ItemHot() : -1; }
    TSelectorType SelectorType() const { return FSelectorType; }
    void SetSelectorType(TSelectorType value);
    TItemLayout ItemLayout() const { return FItemLayout; }
    void SetItemLayout(TItemLayout value) { FItemLayout = value; }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TItemAppearance* ItemAppearance() const { return FItemAppearance.get(); }
    void SetItemAppearance(TItemAppearance* value) { FItemAppearance->Assign(value); }
    int ColorBoxHeight() const { return FColorBoxHeight; }
    void SetColorBoxHeight(int value);
    int ColorBoxWidth() const { return FColorBoxWidth; }
    void SetColorBoxWidth(int value);
    TCustomItemSelector* Panel() const { return FPanel; }

    void UpdateSelectorPanel();
    // The panel's moves, each followed by scrolling the item it moved to into view; the hot
    // item moves with the wheel over the open list, leaving the selection be.
    void SelectFirst() { Move(&TItemGridNavigator::SelectFirst, false); }
    void SelectLast() { Move(&TItemGridNavigator::SelectLast, false); }
    void SelectNext() { Move(&TItemGridNavigator::SelectNext, false); }
    void SelectPrevious() { Move(&TItemGridNavigator::SelectPrevious, false); }
    void HotNext() { Move(&TItemGridNavigator::HotNext, true); }
    void HotPrevious() { Move(&TItemGridNavigator::HotPrevious, true); }
    bool LookupItem(const String& S) { return FPanel && FPanel->LookupItem(S); }
    // Scrolls the item into view (only with a visible vertical scroll bar).
    void ScrollItemInView(int index);
    // Whole rows that fit, times the columns; 0 without items or for items 0 high.
    int GetVisibleItemCount() const;
    TSize GetPanelSize() const;

    TNotifyEvent OnItemSelect;
    TDrawItemEvent OnDrawItem;
    TItemSizeEvent OnItemSize;

protected:
    void WMGetDlgCode(TWMGetDlgCode& Message) override;
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Move(void (TItemGridNavigator::*step)(), bool hot);
    std::unique_ptr<TSelectorItems> FItems;
    TSelectorType FSelectorType = TSelectorType::stImage;
    TItemLayout FItemLayout = TItemLayout::ilCaptionRight;
    int FColumns = 1;
    int FColorBoxWidth = 14;
    int FColorBoxHeight = 14;
    TCustomImageList* FImages = nullptr;
    TCustomItemSelector* FPanel = nullptr;
    std::unique_ptr<TItemAppearance> FItemAppearance;
};

#pragma once
// The selected and the hot item of a selector that lays boxes out in rows and
// columns (the picture/caption selector and the colour palette). Both move
// them alike: a disabled item is never selected nor hot, an index that no
// longer names an item reads as -1, and a move past either end stays put.

#include "platform/Types.h"

// What a box laid out in the grid keeps of its own: whether it may be
// chosen and where the last layout put it.
class TGridBox {
public:
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    TRect ItemRect() const { return FRect; }
    void SetItemRect(const TRect& r) { FRect = r; }

protected:
    bool FEnabled = true;
    TRect FRect{-1, -1, -1, -1};
};

class TItemGridNavigator {
public:
    virtual ~TItemGridNavigator() = default;

    int ItemIndex() const { return ValidIndex(FItemIndex) ? FItemIndex : -1; }
    int ItemHot() const { return ValidIndex(FItemHot) ? FItemHot : -1; }
    void SetItemIndex(int value);
    void SetItemHot(int index);
    void SelectFirst();
    void SelectLast();
    void SelectNext();
    void SelectPrevious();
    void HotNext();
    void HotPrevious();
    int ItemAtPos(int X, int Y) const;
    virtual void InvalidateItem(int index) = 0;

protected:
    // fromNone: whether Previous (selected or hot) starts at the first item when there is none.
    explicit TItemGridNavigator(bool fromNone) : FPreviousFromNone(fromNone) {}
    virtual int NavItemCount() const = 0;
    // The box of an item (0 to NavItemCount() - 1).
    virtual const TGridBox& NavBox(int index) const = 0;
    // A selection has landed on index (from 0; may lie past the items).
    virtual void ItemSelected(int index) = 0;

    bool ValidIndex(int index) const { return index >= 0 && index < NavItemCount(); }
    bool Disabled(int index) const { return ValidIndex(index) && !NavBox(index).Enabled(); }
    // The mouse's share: a press selects the enabled item under it, leaving drops the hot one.
    void ClickAt(int X, int Y);
    void DropHot();
    void ForgetHot() { FItemHot = -1; }
    int RawItemIndex() const { return FItemIndex; }
    int RawItemHot() const { return FItemHot; }

private:
    int FItemIndex = -1;
    int FItemHot = -1;
    bool FPreviousFromNone;
};

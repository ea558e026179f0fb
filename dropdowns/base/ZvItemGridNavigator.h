#pragma once
// The selected and the hot item of a selector that lays boxes out in rows and
// columns (the picture/caption selector and the colour palette). Both move
// them alike: a disabled item is never selected nor hot, an index that no
// longer names an item reads as -1, and a move past either end stays put.

#include "platform/Types.h"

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
    virtual bool NavItemEnabled(int index) const = 0;
    virtual TRect NavItemRect(int index) const = 0;
    // A selection has landed on index (from 0; may lie past the items).
    virtual void ItemSelected(int index) = 0;

    bool ValidIndex(int index) const { return index >= 0 && index < NavItemCount(); }
    bool Disabled(int index) const { return ValidIndex(index) && !NavItemEnabled(index); }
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

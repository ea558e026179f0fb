/*
 * Keeps a selected index and a hot index over a list of items, repaints only the items whose state
 * changes, and never takes an index that Disabled refuses. Selection steps stop at either end of
 * the list. Hit testing returns the first item whose rectangle holds the point, or -1.
 */
#include "dropdowns/base/ZvItemGridNavigator.h"

void TItemGridNavigator::SetItemIndex(int value)
{
    if (Disabled(value)) return;
    if (ValidIndex(FItemIndex) && value != FItemIndex) {
        const int old = FItemIndex;
        // FItemIndex is cleared before the repaint, so the old item draws as unselected.
        FItemIndex = -1;
        InvalidateItem(old);
    }
    FItemIndex = value;
    // A negative index is stored but not reported through ItemSelected.
    if (value < 0) return;
    if (ValidIndex(value)) InvalidateItem(value);
    ItemSelected(value);
}

void TItemGridNavigator::SetItemHot(int index)
{
    if (index == FItemHot || Disabled(index)) return;
    const int old = FItemHot;
    FItemHot = index;
    if (ValidIndex(old)) InvalidateItem(old);
    if (ValidIndex(index)) InvalidateItem(index);
}

void TItemGridNavigator::SelectFirst()
{
    if (NavItemCount() > 0) SetItemIndex(0);
}

void TItemGridNavigator::SelectLast()
{
    if (NavItemCount() > 0) SetItemIndex(NavItemCount() - 1);
}

void TItemGridNavigator::SelectNext()
{
    if (ItemIndex() + 1 < NavItemCount()) SetItemIndex(ItemIndex() + 1);
}

void TItemGridNavigator::SelectPrevious()
{
    if (ItemIndex() > 0) SetItemIndex(ItemIndex() - 1);
    else if (ItemIndex() < 0 && FPreviousFromNone) SelectFirst();
}

void TItemGridNavigator::HotNext()
{
    if (ItemHot() + 1 < NavItemCount()) SetItemHot(ItemHot() + 1);
}

void TItemGridNavigator::HotPrevious()
{
    if (ItemHot() > 0) SetItemHot(ItemHot() - 1);
    else if (ItemHot() < 0 && FPreviousFromNone && NavItemCount() > 0) SetItemHot(0);
}

int TItemGridNavigator::ItemAtPos(int X, int Y) const
{
    for (int i = 0; i < NavItemCount(); ++i)
        if (NavBox(i).ItemRect().Contains(Point(X, Y))) return i;
    return -1;
}

void TItemGridNavigator::ClickAt(int X, int Y)
{
    const int i = ItemAtPos(X, Y);
    if (i >= 0 && !Disabled(i)) SetItemIndex(i);
}

void TItemGridNavigator::DropHot()
{
    if (FItemHot >= 0) SetItemHot(-1);
}

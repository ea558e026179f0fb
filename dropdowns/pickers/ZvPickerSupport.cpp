// The caption search and the selector moves the picking drop-downs share.
#include "dropdowns/pickers/ZvPickerSupport.h"

#include "dropdowns/base/ZvCustomDropDown.h"
#include "dropdowns/base/ZvDropDownForm.h"
#include "dropdowns/base/ZvItemSelector.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"
#include "platform/Timers.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {
// Milliseconds the search text lives once the timer runs; Elapsed then clears it.
constexpr unsigned SearchTimeoutMs = 500;
}

TPickerSearch::TPickerSearch(TComponent* owner, bool restartEachKey)
    : FTimer(std::make_unique<TTimer>(owner)), FRestartEachKey(restartEachKey)
{
    // The timer stays off until the first key, so Elapsed never fires before anything is typed.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(SearchTimeoutMs);
    FTimer->OnTimer = [this](TObject*) { Elapsed(); };
}

TPickerSearch::~TPickerSearch()
{
    // Switching the timer off before the members go keeps a pending tick from calling Elapsed
    // during teardown.
    FTimer->SetEnabled(false);
}

void TPickerSearch::Add(WORD key)
{
    // Shift, Ctrl, Alt and Caps Lock type no letter.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL) return;
    FText += QChar(key);
    // Enabling a running timer does not restart it, so with restartEachKey it is switched off
    // first; otherwise a burst keeps the deadline set by its first key.
    if (FRestartEachKey) FTimer->SetEnabled(false);
    FTimer->SetEnabled(true);
}

void TPickerSearch::Elapsed()
{
    FTimer->SetEnabled(false);
    FText.clear();
}

void MoveSelectorTo(TZvCustomItemSelector& selector, bool& internalCall, int index)
{
    // An index outside 0 to Count() - 1 leaves selection and scrolling untouched, e.g. 5 in a
    // five-item list.
    if (index < 0 || index >= selector.Items()->Count()) return;
    AsInternalCall(internalCall, [&] {
        selector.SetItemIndex(index);
        // Scrolls to the index the selector actually took, read back after setting it.
        selector.ScrollItemInView(selector.ItemIndex());
    });
}

int SelectorPageTarget(const TZvCustomItemSelector& selector, bool down, int count)
{
    const int n = selector.GetVisibleItemCount();
    // With no visible item there is no page to step by.
    if (n < 1) return -1;
    const int from = selector.ItemIndex();
    // Example: 4 visible, 10 items, selection 8: Page Down gives min(12, 9) = 9, Page Up max(0, 4)
    // = 4; with no selection (-1) Page Down gives 3 and Page Up 0.
    const int target = down ? std::min(from + n, count - 1) : std::max(0, from - n);
    // Only Page Down in an empty list reaches -1 here, as count - 1 caps it.
    return target < 0 ? -1 : target;
}

void SizeSelectorPopup(TZvCustomDropDown& edit, TZvCustomItemSelector& selector,
                       const std::function<void()>& sizeForm)
{
    // With no alignment the explicit width and height below are not overridden by layout.
    selector.SetAlign(TAlign::alNone);
    const TSize size = selector.GetPanelSize();
    // A width or height below 1 means the drop-down leaves that side to the panel.
    if (edit.DropDownWidth() < 1) selector.SetWidth(size.cx + 2 * edit.DropDownBorderWidth());
    if (edit.DropDownHeight() < 1) selector.SetHeight(size.cy);
    sizeForm();
    TDropDownForm* form = edit.DropDownForm();
    // The selector's bars are the scrolling control's own, not the style's.
    if (form && IsScrollBarVisible(&selector, SB_VERT)) form->SetWidth(form->Width() + TWindowScrollBars::Size);
}

void TypingKeyDown(WORD key, bool& completing, const std::function<void()>& enter)
{
    if (key == VK_BACK || key == VK_ESCAPE || key == VK_DELETE) completing = false;
    else if (key == VK_RETURN) enter();
    else completing = true;
}

int VerticalScrollBarWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int ListStepTarget(TListStep step, int current, int count)
{
    if (count <= 0) return -1;
    switch (step) {
    case TListStep::First: return 0;
    case TListStep::Last: return count - 1;
    // Example with 3 items: Next from 2 gives -1 and from -1 gives 0; Previous from 0 gives -1.
    case TListStep::Next: return current < 0 ? 0 : current + 1 < count ? current + 1 : -1;
    case TListStep::Previous: return current < 0 ? 0 : current >= 1 ? current - 1 : -1;
    }
    // Reached only for a value outside the four steps.
    return -1;
}

/*
 * Implements tab sheets and the page control that stacks them, showing one active sheet below a
 * row of tabs. A sheet and its page control point at each other: SetPageControl reparents the
 * sheet and calls RemovePage or InsertPage, and FPages keeps the sheets in tab order.
 * SetActivePage shows the new sheet, moves focus off the old one and then hides it. Clicks, arrow
 * keys and Ctrl+Tab go through ChangeByUser, where OnChanging can refuse and OnChange follows.
 * TabLayout works out the tab rectangles from captions and font on demand, for both painting and
 * hit-testing.
 */
#include "platform/ComCtrls.h"

#include "platform/ExtCtrls.h"

#include <QFontMetrics>

#include <algorithm>

// ---- Tab sheet ---------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csSetCaption, csDoubleClicks, csOpaque,
                                  csParentBackground};
    // A sheet stays hidden until its page control makes it the active page.
    SetVisible(false);
}

TTabSheet::~TTabSheet()
{
    // Leaving the control lets it pick another active page instead of keeping a pointer to this
    // sheet.
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* value)
{
    if (value == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    // The old control is left before reparenting, and InsertPage then appends the sheet as the
    // last page.
    SetParent(value);
    if (value) value->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int value)
{
    if (FPageControl) FPageControl->MovePage(this, value);
}

int TTabSheet::TabIndex() const
{
    // Counts only the shown tabs before this sheet: with pages A, B (tab hidden) and C, the tab
    // index of C is 1.
    if (!FPageControl || !FTabVisible) return -1;
    int index = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return index;
        if (page->FTabVisible) ++index;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool value)
{
    if (value == FTabVisible) return;
    FTabVisible = value;
    // The control may have to give up the active page or take this one, as PageTabChanged decides.
    if (FPageControl) FPageControl->PageTabChanged(this);
}

void TTabSheet::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    if (FPageControl) FPageControl->Invalidate();
}

void TTabSheet::CMVisibleChanged(TMessage& Message)
{
    TCustomControl::CMVisibleChanged(Message);
    // OnShow and OnHide thus follow SetActivePage, which shows the new sheet and hides the old
    // one.
    if (Visible()) {
        if (OnShow) OnShow(this);
    } else if (OnHide) {
        OnHide(this);
    }
}

// ---- Page control -------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csDoubleClicks, csOpaque};
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

TPageControl::~TPageControl()
{
    // Clearing each sheet's back pointer keeps sheets destroyed later from calling RemovePage on
    // this control.
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    page->FPageControl = this;
    // The sheet is sized to the display area at once; a sheet that does not become active is
    // hidden.
    LayoutPages();
    // The first page a page control gets becomes its active one.
    if (!FActivePage && page->FTabVisible) SetActivePage(page);
    else page->SetVisible(page == FActivePage);
    Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    // The successor is found before erasing, because FindNextPage searches from the page's
    // position; with no other tab-visible page the search can come back to the page itself, and
    // then no page is active.
    TTabSheet* next = page == FActivePage ? FindNextPage(page, true, true) : nullptr;
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (page == FActivePage) {
        FActivePage = nullptr;
        if (next != page) SetActivePage(next);
    }
    if (!Destroying()) Invalidate();
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    FPages.erase(it);
    // Clamped against the list without the page: moving one of 3 pages to index 10 puts it at
    // index 2, the end.
    index = std::clamp(index, 0, int(FPages.size()));
    FPages.insert(FPages.begin() + index, page);
    Invalidate();
}

void TPageControl::PageTabChanged(TTabSheet* page)
{
    // A page whose tab goes away stops being the active one.
    if (page == FActivePage && !page->FTabVisible) SetActivePage(FindNextPage(page, true, true));
    else if (!FActivePage && page->FTabVisible) SetActivePage(page);
    Invalidate();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), current);
    // An unknown current page starts just outside the list, so the first candidate is the first
    // page going forward or the last page going back.
    int start = it == FPages.end() ? (goForward ? count - 1 : 0) : int(it - FPages.begin());
    int i = start;
    // At most count steps, wrapping around, so the current page itself is checked last; nullptr
    // only when no page qualifies.
    for (int n = 0; n < count; ++n) {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[std::size_t(i)];
        if (!checkTabVisible || page->FTabVisible) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    TTabSheet* page = FindNextPage(FActivePage, goForward, checkTabVisible);
    // Going through ChangeByUser lets OnChanging refuse the switch.
    if (page && page != FActivePage) ChangeByUser(page);
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->FPageControl != this) return;
    if (page == FActivePage) return;
    TTabSheet* old = FActivePage;
    // The focus is read before the switch, to know whether it sat inside the page that is about to
    // be hidden.
    TWinControl* focused = FindFocusedControl();
    const bool focusLeaves = old && focused && old->ContainsControl(focused);
    FActivePage = page;
    // The new page is shown before the old one goes, so the area never stands empty.
    if (page) {
        page->SetBoundsRect(DisplayRect());
        page->SetVisible(true);
        page->BringToFront();
    }
    // The focus never stays on a page that goes: it moves to the new page's
    // first control (Ctrl+Tab from a table lands in the next table), or to
    // the tabs when that page has none.
    if (focusLeaves) {
        TWinControl* first = page ? page->FindNextControl(nullptr, true, true, false) : nullptr;
        if (first && first->CanFocus()) first->SetFocus();
        else if (CanFocus()) SetFocus();
    }
    if (old) old->SetVisible(false);
    Invalidate();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int value)
{
    // An index out of range clears the active page.
    SetActivePage(value >= 0 && value < PageCount() ? FPages[std::size_t(value)] : nullptr);
}

void TPageControl::SetTabHeight(int value)
{
    if (value == FTabHeight) return;
    // A negative height is stored as 0, which RowHeight treats as font-based; the pages are laid
    // out again because DisplayRect depends on the row height.
    FTabHeight = std::max(0, value);
    LayoutPages();
    Invalidate();
}

void TPageControl::SetTabWidth(int value)
{
    if (value == FTabWidth) return;
    // Only the tabs depend on the width, so the sheets keep their bounds.
    FTabWidth = std::max(0, value);
    Invalidate();
}

int TPageControl::RowHeight() const
{
    if (FTabHeight > 0) return FTabHeight;
    // Without a set height, the tab row is the font's line height plus 6 pixels.
    return QFontMetrics(Font()->ToQFont()).height() + 6;
}

TRect TPageControl::DisplayRect() const
{
    const int top = RowHeight() + 2;
    // With a row height of 20: top is 22, so the sheets get {4, 26, Width-4, Height-4}; the max
    // calls keep right and bottom from passing left and top on a small control.
    return TRect{4, top + 4, std::max(4, Width() - 4), std::max(top + 4, Height() - 4)};
}

std::vector<std::pair<TTabSheet*, TRect>> TPageControl::TabLayout() const
{
    std::vector<std::pair<TTabSheet*, TRect>> tabs;
    const QFontMetrics fm(Font()->ToQFont());
    const int h = RowHeight();
    int x = 2;
    for (TTabSheet* page : FPages) {
        if (!page->FTabVisible) continue;
        // Tabs run left to right from x = 2 with no gap; each is TabWidth wide when that is above
        // 0, else its caption as StripAccelChar returns it plus 12 pixels.
        const int w = FTabWidth > 0 ? FTabWidth : fm.horizontalAdvance(StripAccelChar(page->Caption()).Text) + 12;
        tabs.push_back({page, TRect{x, 2, x + w, 2 + h}});
        x += w;
    }
    return tabs;
}

TRect TPageControl::TabRect(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= PageCount()) return {};
    TTabSheet* page = FPages[std::size_t(pageIndex)];
    for (const auto& [p, r] : TabLayout())
        if (p == page) return p == FActivePage ? TRect{r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1} : r;
    return {};
}

TTabSheet* TPageControl::PageAt(int X, int Y) const
{
    // The raised active tab lies over its neighbours, so it is asked first.
    if (FActivePage && TabRect(FActivePage->PageIndex()).Contains({X, Y})) return FActivePage;
    for (const auto& [page, r] : TabLayout())
        if (r.Contains({X, Y})) return page;
    return nullptr;
}

void TPageControl::LayoutPages()
{
    const TRect display = DisplayRect();
    // Every page is sized, hidden ones too, so a switch finds the new page already in place.
    for (TTabSheet* page : FPages) page->SetBoundsRect(display);
}

void TPageControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    LayoutPages();
}

void TPageControl::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    LayoutPages();
    Invalidate();
}

// The tabs as raised frames; the active tab stands 2 pixels taller and wider
// and opens into the frame around the sheets.
void TPageControl::Paint()
{
    TCanvas& c = *Canvas();
    c.SetFont(Font());
    c.Brush()->SetStyle(TBrushStyle::bsSolid);
    // The whole area first takes the parent's colour, so the space beside and above the tabs
    // matches the parent.
    c.Brush()->SetColor(Parent() ? Parent()->Color() : Color());
    c.FillRect(ClientRect());

    const int frameTop = RowHeight() + 2;
    TRect frame{0, frameTop, Width(), Height()};
    c.Brush()->SetColor(Color());
    c.FillRect(frame);
    // Two one-pixel bevels give the frame its two-pixel raised edge.
    Frame3D(c, frame, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(c, frame, cl3DLight, clBtnShadow, 1);

    auto drawTab = [&](TTabSheet* page, TRect r, bool active) {
        c.Brush()->SetStyle(TBrushStyle::bsSolid);
        c.Brush()->SetColor(Color());
        // The active tab fills one more row, covering the frame's top line so that the tab opens
        // into the sheet.
        c.FillRect(TRect{r.Left, r.Top, r.Right, active ? r.Bottom + 1 : r.Bottom});
        c.Brush()->SetColor(clBtnHighlight);
        c.FillRect(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom});
        c.FillRect(TRect{r.Left + 1, r.Top, r.Right - 1, r.Top + 1});
        c.Brush()->SetColor(cl3DDkShadow);
        c.FillRect(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom});
        c.Brush()->SetColor(clBtnShadow);
        c.FillRect(TRect{r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom});
        const TTextBlock block(page->Caption(), *Font(), 0, true);
        const int top = r.Top + (r.Height() - block.Size().cy) / 2;
        block.Draw(c, TRect{r.Left, top, r.Right, top + block.Size().cy}, TAlignment::taCenter,
                   IsEnabledInChain() && page->Enabled());
    };
    for (const auto& [page, r] : TabLayout())
        if (page != FActivePage) drawTab(page, r, false);
    if (FActivePage && FActivePage->FTabVisible) {
        const TRect r = TabRect(FActivePage->PageIndex());
        drawTab(FActivePage, r, true);
        if (Focused()) c.DrawFocusRect(TRect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 2});
    }
    TCustomControl::Paint();
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == TMouseButton::mbLeft)
        if (TTabSheet* page = PageAt(X, Y)) {
            // The tabs are a control of their own: a click on one gives them
            // the keys, as the arrows then turn the pages.
            if (TabStop() && CanFocus() && !Focused()) SetFocus();
            ChangeByUser(page);
        }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

TTabSheet* TPageControl::EndPage(bool last) const
{
    TTabSheet* found = nullptr;
    for (TTabSheet* page : FPages)
        if (page->FTabVisible) {
            found = page;
            // Stops at the first tab-visible page unless the last is wanted; nullptr when no tab
            // is shown.
            if (!last) break;
        }
    return found;
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Alt and Ctrl combinations are left alone here; Ctrl+Tab is handled in CMDialogKey.
    if (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
    TTabSheet* target = nullptr;
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // The arrows stop at the ends of the row of tabs.
        const bool forward = Key == VK_RIGHT || Key == VK_DOWN;
        // On the end tab the target stays null: the key is still consumed, but the page does not
        // change.
        if (FActivePage != EndPage(forward)) target = FindNextPage(FActivePage, forward, true);
        break;
    }
    case VK_HOME: target = EndPage(false); break;
    case VK_END: target = EndPage(true); break;
    default: return;
    }
    Key = 0;
    ChangeByUser(target);
}

void TPageControl::WMGetDlgCode(TWMGetDlgCode& Message)
{
    TCustomControl::WMGetDlgCode(Message);
    // Asking for the arrow keys keeps dialog navigation from taking them, so they reach KeyDown.
    Message.Result |= DLGC_WANTARROWS;
}

void TPageControl::CMDialogKey(TCMDialogKey& Message)
{
    const TShiftState shift = KeyDataToShiftState(Message.KeyData);
    // Ctrl+Tab goes forward and Ctrl+Shift+Tab goes back while the focus is on the tabs or inside
    // a page; Result 1 marks the key as taken.
    if (WORD(Message.CharCode) == VK_TAB && shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
        (Focused() || ContainsFocus())) {
        SelectNextPage(!shift.Contains(ssShift));
        Message.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(Message);
}

bool TPageControl::ContainsFocus() const
{
    TWinControl* focused = FindFocusedControl();
    return focused && ContainsControl(focused);
}

void TPageControl::WMSetFocus(TWMSetFocus& Message)
{
    TCustomControl::WMSetFocus(Message);
    Invalidate();
}

void TPageControl::WMKillFocus(TWMKillFocus& Message)
{
    TCustomControl::WMKillFocus(Message);
    Invalidate();
}

void TPageControl::ChangeByUser(TTabSheet* page)
{
    if (!page || page == FActivePage) return;
    // If OnChanging refuses, the active page stays as it is and OnChange does not fire.
    if (!CanChange()) return;
    SetActivePage(page);
    Change();
}

bool TPageControl::CanChange()
{
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TPageControl::Change()
{
    if (OnChange) OnChange(this);
}

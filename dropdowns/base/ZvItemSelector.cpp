// The item selector: items, their look, the panel's layout, painting and
// tracking, and the outer control.
#include "dropdowns/base/ZvItemSelector.h"

#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvDropDownDraw.h"
#include "grid/support/ZvHTMLUtil.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"

// ---- Items --------------------------------------------------------------------------------
TSelectorItem::TSelectorItem(TSelectorItems* collection) : FCollection(collection) {}

// The items keep no resources of their own beyond their members, so the default destructor is
// enough.
TSelectorItem::~TSelectorItem() = default;

// Each change reports to the collection's OnChange. The outer selector points that at
// UpdateSelectorPanel, so a changed item lays the panel out again. An item whose collection has no
// handler reports nothing.
void TSelectorItem::Changed()
{
    if (FCollection && FCollection->OnChange) FCollection->OnChange(FCollection);
}

// An equal colour returns before Changed, so setting the same colour again does not start a new
// layout.
void TSelectorItem::SetColor(TColor value)
{
    if (value == FColor) return;
    FColor = value;
    Changed();
}

// Copies the picture, then the colour through SetColor, so a different colour notifies. Enabled
// and hint are copied without notifying. The item's box is left as it is until the next layout
// places it. A source that is not an item goes to the base Assign.
void TSelectorItem::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSelectorItem*>(source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    AssignPicture(*s);
    SetColor(s->FColor);
    FEnabled = s->FEnabled;
    FHint = s->FHint;
}

// An index outside 0..Count() appends. For example, with 3 items both Insert(-1) and Insert(7)
// insert at 3. Add relies on this by passing Count().
TSelectorItem* TSelectorItems::Insert(int index)
{
    if (index < 0 || index > Count()) index = Count();
    FItems.insert(FItems.begin() + index, std::make_unique<TSelectorItem>(this));
    return FItems[std::size_t(index)].get();
}

// GetItem runs first only for its bounds check, so a bad index raises before erase touches the
// vector.
void TSelectorItems::Delete(int index)
{
    GetItem(index);
    FItems.erase(FItems.begin() + index);
}

// A bad index raises instead of returning null. Callers that may hold an index left over from
// before a removal, such as GetItemRect and DrawItem, test ValidIndex first.
TSelectorItem* TSelectorItems::GetItem(int index) const
{
    if (index < 0 || index >= Count()) throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    return FItems[std::size_t(index)].get();
}

// Assigning to itself returns early; otherwise clear would destroy the source items before they
// are copied. Each source item is copied into a fresh item appended through Add.
void TSelectorItems::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TSelectorItems*>(source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    if (s == this) return;
    FItems.clear();
    for (const auto& item : s->FItems) Add()->Assign(item.get());
}

// ---- Appearance ---------------------------------------------------------------------------
TItemAppearance::TItemAppearance(TPersistent* AOwner) : FOwner(AOwner), FFont(std::make_unique<TFont>())
{
    FFont->SetName(QStringLiteral("Tahoma"));
}

TItemAppearance::~TItemAppearance() = default;

// The style is recorded before the switch, so scCustom becomes the current style while every
// colour stays as it was. The other three styles load a fixed table of twelve colours, and the
// mirror entries of two of them are clNone.
void TItemAppearance::ApplyColorStyle(TSelectionColorStyle style)
{
    if (style == FColorStyle) return;
    FColorStyle = style;
    struct TSet {
        TColor Hot, HotTo, MirrorHot, MirrorHotTo, Top, Bottom, Border, Edge, Sel, SelTo, MirrorSel, MirrorSelTo;
    };
    TSet set{};
    switch (style) {
    case TSelectionColorStyle::scOffice2007:
        set = {0xD7FFFD, 0x58D4FC, 0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF, 0xA6FFFB, 0x04B9F4,
               0x15C1FB, 0x68E3F9};
        break;
    case TSelectionColorStyle::scWindowsVista:
        set = {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB, 0xFAEEDE, 0xFAE3B4,
               clNone, clNone};
        break;
    case TSelectionColorStyle::scWindows7:
        set = {0xFCEBDC, 0xFCDBC1, clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE, 0xF9D8B9, 0xFBCAA2,
               clNone, clNone};
        break;
    case TSelectionColorStyle::scCustom:
        return;
    }
    // Maps the TSet fields onto the appearance colours in the order they are declared.
    ColorHot = set.Hot, ColorHotTo = set.HotTo, ColorMirrorHot = set.MirrorHot, ColorMirrorHotTo = set.MirrorHotTo;
    BorderColorTop = set.Top, BorderColorBottom = set.Bottom, BorderColor = set.Border, EdgeColor = set.Edge;
    ColorSelected = set.Sel, ColorSelectedTo = set.SelTo, ColorMirrorSelected = set.MirrorSel,
    ColorMirrorSelectedTo = set.MirrorSelTo;
}

// The colour base is copied whole, but FColorStyle is not part of it. ApplyColorStyle then
// compares the source's style with this object's old style. If the styles differ and the source's
// is not scCustom, the style table overwrites the twelve copied colours. The text colours and the
// hot and selected borders are set from the source last.
void TItemAppearance::Assign(TPersistent* source)
{
    auto* s = dynamic_cast<TItemAppearance*>(source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    const TColor selectedText = s->ColorSelectedText, hotText = s->ColorHotText;
    const TColor borderHot = s->BorderColorHot, borderSelected = s->BorderColorSelected;
    static_cast<TItemAppearanceColors&>(*this) = *s;
    FFont->Assign(s->FFont.get());
    ApplyColorStyle(s->FColorStyle);
    ColorSelectedText = selectedText, ColorHotText = hotText;
    BorderColorHot = borderHot, BorderColorSelected = borderSelected;
}

// ---- Panel ---------------------------------------------------------------------------------
TCustomItemSelector::TCustomItemSelector(TComponent* AOwner)
    : TCustomControl(AOwner), TItemGridNavigator(true), FZvItemSelector(dynamic_cast<TZvCustomItemSelector*>(AOwner))
{
    // Every later method dereferences FZvItemSelector without a check, so the constructor refuses
    // any other owner. The navigator is built with true, so Previous starts from the first item
    // when none is set.
    if (!FZvItemSelector) throw Exception(QStringLiteral("Invalid parent"));
    SetParentColor(true);
}

// The navigator counts and reads the outer selector's items directly; the panel keeps no copy of
// them.
int TCustomItemSelector::NavItemCount() const { return FZvItemSelector->Items()->Count(); }

// GetItem raises for a bad index. Disabled calls this only after ValidIndex has passed.
const TGridBox& TCustomItemSelector::NavBox(int index) const { return *FZvItemSelector->Items()->GetItem(index); }

// The index is dropped; a listener reads ItemIndex instead. The outer selector forwards the event
// with itself as the sender.
void TCustomItemSelector::ItemSelected(int)
{
    if (OnItemSelect) OnItemSelect(this);
}

// Each caption is compared after stripping HTML tags, trimming and upper-casing, so S must already
// be upper case to match. The first match in index order wins. For example, with captions
// "<b>apple</b>" and "Apricot", S "AP" selects item 0.
bool TCustomItemSelector::LookupItem(const String& S)
{
    TSelectorItems& items = *FZvItemSelector->Items();
    for (int i = 0; i < items.Count(); ++i) {
        const String t = StripHTMLTags(items[i]->Caption()).trimmed().toUpper();
        if (t.startsWith(S)) {
            SetItemIndex(i);
            return true;
        }
    }
    return false;
}

// An index out of range gives the same (-1,-1,-1,-1) box as an item the layout has never placed.
TRect TCustomItemSelector::GetItemRect(int index) const
{
    return ValidIndex(index) ? FZvItemSelector->Items()->GetItem(index)->ItemRect() : Rect(-1, -1, -1, -1);
}

// The client is inset by FOffSetX and FOffSetY on every side. With the default of 2, a 100x50
// client gives (2,2,98,48).
void TCustomItemSelector::GetContentRect(TRect& R) const
{
    const TRect c = ClientRect();
    R = Rect(c.Left + FOffSetX, c.Top + FOffSetY, c.Right - FOffSetX, c.Bottom - FOffSetY);
}

// Repaints only that box; an index outside the items is ignored.
void TCustomItemSelector::InvalidateItem(int index)
{
    if (ValidIndex(index)) InvalidateRect(GetItemRect(index));
}

// Works out one size shared by every cell. It combines the largest picture, image-list image or
// colour box with the largest caption across all items. Captions are measured inside a 1000x500
// area.
void TCustomItemSelector::GetItemSize(TSize& size)
{
    TZvCustomItemSelector& s = *FZvItemSelector;
    if (s.OnItemSize) {
        // The handler starts from nothing, so a size it does not set is 0.
        size = TSize{0, 0};
        s.OnItemSize(this, size);
        return;
    }
    int w = 0, h = 0;
    if (s.SelectorType() == TSelectorType::stColor) w = s.ColorBoxWidth(), h = s.ColorBoxHeight();
    TCanvas& canvas = *Canvas();
    canvas.SetFont(s.ItemAppearance()->Font());
    int tw = 0, th = 0;
    for (int i = 0; i < s.Items()->Count(); ++i) {
        TSelectorItem& item = *s.Items()->GetItem(i);
        if (s.SelectorType() == TSelectorType::stImage) {
            if (item.Image()->Graphic() && !item.Image()->Graphic()->Empty()) {
                w = std::max(w, item.Image()->Width());
                h = std::max(h, item.Image()->Height());
            } else if (s.Images() && item.ImageIndex() >= 0) {
                w = std::max(w, s.Images()->Width());
                h = std::max(h, s.Images()->Height());
            }
        }
        const TSize t = DrawItemHTML(canvas, item.Caption(), Rect(0, 0, 1000, 500), s.Images(), true);
        tw = std::max(tw, t.cx);
        th = std::max(th, t.cy);
    }
    // Pads the caption width only when some item has a caption.
    if (tw > 0) tw += 4;
    // Side-by-side layouts add the widths and add the gap only when there is both a picture and a
    // caption. For example, a colour type with a 14x14 box and a widest caption of 40x13 gives tw
    // 44, so cx = 8+14+4+44 = 70 and cy = max(13,14)+8 = 22.
    if (s.ItemLayout() == TItemLayout::ilCaptionLeft || s.ItemLayout() == TItemLayout::ilCaptionRight) {
        size.cx = 2 * FItemOffSetX + (w > 0 ? w : 0) + (w > 0 && tw > 0 ? FCaptionGap : 0) + (tw > 0 ? tw : 0);
        size.cy = std::max(th, h) + 2 * FItemOffSetY;
    } else {
        size.cx = std::max(tw, w) + 2 * FItemOffSetX;
        size.cy = 2 * FItemOffSetY + (h > 0 ? h : 0);
        if (th >= 1) size.cy += (h > 0 ? FCaptionGap : 0) + th;
    }
}

// With no items the panel falls back to 100x50 and the hot item is left alone. Otherwise the hot
// item is forgotten, because every box is about to move. Boxes fill each row left to right,
// Columns per row, and m tracks the widest row.
void TCustomItemSelector::UpdateLayout()
{
    TSelectorItems& items = *FZvItemSelector->Items();
    if (items.Count() == 0) {
        SetBounds(Left(), Top(), 100, 50);
        return;
    }
    ForgetHot();
    TSize s;
    GetItemSize(s);
    TRect c;
    GetContentRect(c);
    int x = c.Left, y = c.Top, k = 0, m = 0;
    const int columns = FZvItemSelector->Columns();
    for (int i = 0; i < items.Count(); ++i) {
        items[i]->SetItemRect(Rect(x, y, x + s.cx, y + s.cy));
        ++k;
        // Stopping at the last item leaves x and y on its box, so the size below covers it without
        // adding an empty row.
        if (i == items.Count() - 1) break;
        if (k < columns) {
            x += s.cx;
        } else {
            m = std::max(m, x);
            y += s.cy;
            x = c.Left;
            k = 0;
        }
    }
    // Adds one cell and the content inset again on the right and bottom. For example, 5 items in 2
    // columns with 70x22 cells and an inset of 2 place the last item at (2,46), with m 72. The
    // panel becomes 72+70+2 = 144 wide and 46+22+2 = 70 high.
    SetBounds(Left(), Top(), std::max(m, x) + s.cx + c.Left, y + s.cy + c.Top);
    Invalidate();
}

void TCustomItemSelector::Paint()
{
    TCustomControl::Paint();
    DrawItems(*Canvas());
}

void TCustomItemSelector::DrawItems(TCanvas& canvas)
{
    for (int i = 0; i < FZvItemSelector->Items()->Count(); ++i) DrawItem(i, canvas);
}

// Paints the background first: plain, hot or selected. Selected is applied after hot, so it wins
// when an item is both. Then it draws the picture and caption for the layout in use.
void TCustomItemSelector::DrawItem(int index, TCanvas& canvas)
{
    if (!ValidIndex(index)) return;
    TZvCustomItemSelector& s = *FZvItemSelector;
    TSelectorItem& item = *s.Items()->GetItem(index);
    TRect r = item.ItemRect();
    // Items that have not been laid out still hold the -1 box and are skipped.
    if (r.Left < 0 && r.Right < 0) return;
    const TItemAppearance& a = *s.ItemAppearance();
    TColor b = a.BorderColor, top = a.BorderColorTop, bottom = a.BorderColorBottom, e = a.EdgeColor;
    TColor from = clNone, to = clNone, mirror = clNone, mirrorTo = clNone;
    const bool hot = index == ItemHot();
    const bool selected = index == ItemIndex();
    if (hot) {
        from = a.ColorHot, to = a.ColorHotTo, mirror = a.ColorMirrorHot, mirrorTo = a.ColorMirrorHotTo;
        // Setting a hot border clears the top, bottom and edge colours. That sends painting to the
        // single-border gradient branch below.
        if (a.BorderColorHot != clNone) b = a.BorderColorHot, top = bottom = e = clNone;
    }
    if (selected) {
        // The border colours are reset first, so a clNone set by the hot branch does not carry
        // over to an item that is both hot and selected.
        b = a.BorderColor, top = a.BorderColorTop, bottom = a.BorderColorBottom, e = a.EdgeColor;
        from = a.ColorSelected, to = a.ColorSelectedTo, mirror = a.ColorMirrorSelected,
        mirrorTo = a.ColorMirrorSelectedTo;
        if (a.BorderColorSelected != clNone) b = a.BorderColorSelected, top = bottom = e = clNone;
    }
    if (!hot && !selected) {
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(r);
    } else if (top == clNone) {
        DrawGradientRect(&canvas, r, from, true, 1, b, to);
    } else {
        DrawSelectionBox(canvas, from, to, mirror, mirrorTo, top, bottom, b, e, Color(), r, TSelectionSegment::ssWhole);
    }
    // An OnDrawItem handler draws the contents over the background already painted, and the
    // built-in layout is skipped.
    if (s.OnDrawItem) {
        s.OnDrawItem(this, &canvas, r, index);
        return;
    }
    int w = 0, h = 0;
    // A picture of the item's own takes priority over an image-list image. The colour type sizes
    // and draws its box whatever the item holds.
    const bool picture = item.Image()->Graphic() && !item.Image()->Graphic()->Empty();
    const bool listImage = !picture && s.Images() && item.ImageIndex() >= 0;
    if (s.SelectorType() == TSelectorType::stColor) w = s.ColorBoxWidth(), h = s.ColorBoxHeight();
    else if (picture) w = item.Image()->Width(), h = item.Image()->Height();
    else if (listImage) w = s.Images()->Width(), h = s.Images()->Height();
    TRect t = Rect(r.Left + FItemOffSetX, r.Top + FItemOffSetY, r.Right - FItemOffSetX, r.Bottom - FItemOffSetY);
    TRect k = t;
    canvas.SetFont(a.Font());
    if (hot) canvas.Font()->SetColor(a.ColorHotText);
    // Runs after the hot colour, so the selected text colour wins.
    if (selected) canvas.Font()->SetColor(a.ColorSelectedText);
    auto content = [&](int x, int y) {
        if (s.SelectorType() == TSelectorType::stColor) {
            canvas.Pen()->SetColor(clBlack);
            canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
            canvas.Brush()->SetColor(item.Color());
            canvas.Rectangle(x, y, x + w, y + h);
        } else if (picture) {
            canvas.Draw(x, y, item.Image()->Graphic());
        } else if (listImage) {
            s.Images()->Draw(canvas, x, y, item.ImageIndex(), item.Enabled());
        }
    };
    // When centring, the caption is first measured with true, as GetItemSize does. The area's top
    // then moves down by half the spare height; for example, a 30 high area and 13 high text move
    // the top by 8. A clear brush lets the gradient show through the text.
    auto caption = [&](TRect area, bool centred) {
        if (item.Caption().isEmpty()) return TSize{};
        if (centred) {
            const TSize m = DrawItemHTML(canvas, item.Caption(), area, s.Images(), true);
            if (m.cy < area.Height()) area.Top += (area.Height() - m.cy) / 2;
        }
        canvas.Brush()->SetStyle(TBrushStyle::bsClear);
        const TSize drawn = DrawItemHTML(canvas, item.Caption(), area, s.Images(), false);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        return drawn;
    };
    const bool hasContent = s.SelectorType() == TSelectorType::stColor || picture || listImage;
    switch (s.ItemLayout()) {
    // The caption area loses the picture's width. The picture starts after the drawn caption plus
    // the gap; for example, with t.Left 6 and a caption 44 wide it starts at 54. Pictures are
    // centred vertically, while colour boxes sit at the top.
    case TItemLayout::ilCaptionLeft: {
        if (!item.Caption().isEmpty()) {
            t.Right -= w;
            const TSize c = caption(t, true);
            k.Left = t.Left + c.cx + FCaptionGap;
        }
        content(k.Left, s.SelectorType() == TSelectorType::stColor ? k.Top : k.Top + (k.Height() - h) / 2);
        break;
    }
    // The caption starts after the picture and the gap only when there is something drawn on the
    // left.
    case TItemLayout::ilCaptionRight:
        content(k.Left, s.SelectorType() == TSelectorType::stColor ? k.Top : k.Top + (k.Height() - h) / 2);
        if (hasContent) t.Left = k.Left + w + FCaptionGap;
        caption(t, true);
        break;
    // The caption is drawn above and the content below it, centred across. With no caption, the
    // content is also centred vertically.
    case TItemLayout::ilCaptionTop:
        if (!item.Caption().isEmpty()) {
            t.Bottom -= h;
            const TSize c = caption(t, false);
            k.Top = t.Top + c.cy + FCaptionGap;
        } else {
            k.Top += (k.Height() - h) / 2;
        }
        k.Left += (k.Width() - w) / 2;
        content(k.Left, k.Top);
        break;
    // The content is centred across, and vertically only when there is no caption. The caption
    // goes below the content only when there is content.
    case TItemLayout::ilCaptionBottom:
        if (item.Caption().isEmpty()) k.Top += (k.Height() - h) / 2;
        k.Left += (k.Width() - w) / 2;
        content(k.Left, k.Top);
        if (hasContent) t.Top = k.Top + h + FCaptionGap;
        caption(t, false);
        break;
    }
}

void TCustomItemSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The navigator selects the enabled item under the pointer.
    ClickAt(X, Y);
}

// Comparing with RawItemHot means a hot index left over after a removal still counts as different.
// A disabled item clears the hot item but still shows its hint. CancelHint stops the previous
// item's hint from staying up. Leaving every item drops the hot one.
void TCustomItemSelector::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const int i = ItemAtPos(X, Y);
    if (i >= 0 && i != RawItemHot()) {
        SetItemHot(Disabled(i) ? -1 : i);
        SetHint(FZvItemSelector->Items()->GetItem(i)->Hint());
        Application->CancelHint();
    } else if (i < 0) {
        DropHot();
    }
}

void TCustomItemSelector::MouseLeave()
{
    TCustomControl::MouseLeave();
    DropHot();
}

// ---- Outer selector -------------------------------------------------------------------------
TZvCustomItemSelector::TZvCustomItemSelector(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FItems(std::make_unique<TSelectorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this))
{
    SetColor(clWindow);
    SetParentColor(false);
    // Any change an item reports lays the panel out again and updates the scroll bars.
    FItems->OnChange = [this](TObject*) { UpdateSelectorPanel(); };
    FItemAppearance->OnChange = [](TObject*) {};
    // The panel is owned by this control, so its owner check passes.
    FPanel = new TCustomItemSelector(this);
    FPanel->SetParent(this);
    FPanel->OnItemSelect = [this](TObject*) {
        if (OnItemSelect) OnItemSelect(this);
    };
    // With no items yet, this sizes the panel to 100x50.
    UpdateSelectorPanel();
}

TZvCustomItemSelector::~TZvCustomItemSelector()
{
    // After this, nothing done to the items while members are destroyed calls back into the panel.
    FItems->OnChange = nullptr;
}

void TZvCustomItemSelector::UpdateSelectorPanel()
{
    // FPanel becomes null once Notification sees the panel removed.
    if (!FPanel) return;
    FPanel->UpdateLayout();
    UpdateScrollBars();
}

void TZvCustomItemSelector::SetColumns(int value)
{
    // Zero or a negative count is ignored, so there is always at least one column.
    if (value == FColumns || value <= 0) return;
    FColumns = value;
    UpdateSelectorPanel();
}

void TZvCustomItemSelector::SetItemIndex(int value)
{
    if (!FPanel) return;
    FPanel->SetItemIndex(value);
    // Scrolls to the index the panel reports afterwards. A value the panel did not keep reads as
    // -1, and ScrollItemInView ignores -1.
    ScrollItemInView(FPanel->ItemIndex());
}

void TZvCustomItemSelector::SetSelectorType(TSelectorType value)
{
    if (value == FSelectorType) return;
    FSelectorType = value;
    UpdateSelectorPanel();
}

void TZvCustomItemSelector::SetImages(TCustomImageList* value)
{
    if (value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    // The free notification lets Notification clear FImages when the list is destroyed.
    if (FImages) FImages->FreeNotification(this);
    UpdateSelectorPanel();
}

void TZvCustomItemSelector::Notification(TComponent* component, TOperation operation)
{
    TScrollingWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FImages) FImages = nullptr;
    if (operation == TOperation::opRemove && component == FPanel) FPanel = nullptr;
}

void TZvCustomItemSelector::SetColorBoxHeight(int value)
{
    if (value == FColorBoxHeight) return;
    FColorBoxHeight = value;
    UpdateSelectorPanel();
}

void TZvCustomItemSelector::SetColorBoxWidth(int value)
{
    if (value == FColorBoxWidth) return;
    FColorBoxWidth = value;
    UpdateSelectorPanel();
}

// Runs the navigator step on the panel through the member pointer. It then scrolls to the hot item
// or the selected item, depending on what the step moves.
void TZvCustomItemSelector::Move(void (TItemGridNavigator::*step)(), bool hot)
{
    if (!FPanel) return;
    (FPanel->*step)();
    ScrollItemInView(hot ? FPanel->ItemHot() : FPanel->ItemIndex());
}

// Converts the item's box into this control's client coordinates using the panel's Top, which is
// negative when scrolled, widened by the bar margin. An item above the view scrolls up by the
// overshoot. One below scrolls so its bottom meets the client's bottom; for example, client 100
// and bottom 142 add 42. A box taller than the client shows its top.
void TZvCustomItemSelector::ScrollItemInView(int index)
{
    if (!FPanel || index < 0 || index >= FItems->Count() || !VertScrollBar()->IsScrollBarVisible()) return;
    TControlScrollBar& bar = *VertScrollBar();
    const TRect item = FPanel->GetItemRect(index);
    const int top = item.Top - bar.Margin() + FPanel->Top();
    int bottom = item.Bottom + bar.Margin() + FPanel->Top();
    const int height = ClientHeight();
    if (top < 0) {
        bar.SetPosition(bar.Position() + top);
    } else if (bottom > height) {
        if (bottom - top > height) bottom = top + height;
        bar.SetPosition(bar.Position() + bottom - height);
    }
}

// Item 0's height stands for every row, since all cells share one size. A horizontal bar takes 20
// pixels. For example, Height 100, rows 22 high and 2 columns give 4*2 = 8.
int TZvCustomItemSelector::GetVisibleItemCount() const
{
    if (!FPanel || FItems->Count() == 0) return 0;
    const int itemHeight = FPanel->GetItemRect(0).Height();
    if (itemHeight <= 0) return 0;
    int height = Height();
    if (IsScrollBarVisible(this, SB_HORZ)) height -= 20;
    return height / itemHeight * FColumns;
}

TSize TZvCustomItemSelector::GetPanelSize() const
{
    // The fallback matches the size UpdateLayout gives an empty panel.
    return FPanel ? TSize{FPanel->Width(), FPanel->Height()} : TSize{100, 50};
}

// The thumb drags the items along at once.
void TZvCustomItemSelector::WndProc(TMessage& Message)
{
    TScrollingWinControl::WndProc(Message);
    if (Message.Msg == WM_VSCROLL && LoWord(Message.WParam) == SB_THUMBTRACK)
        VertScrollBar()->SetPosition(HiWord(Message.WParam));
}

void TZvCustomItemSelector::WMGetDlgCode(TWMGetDlgCode& Message)
{
    // Claims the arrow keys and all other keys, so the dialog does not use them for its own
    // navigation.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

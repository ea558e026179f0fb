// The colour picker drop-down: its value, the four pickers, keys, wheel and
// the painting of the closed edit.
#include "dropdowns/pickers/ZvColorPickerDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "dropdowns/base/ZvDropDownStrips.h"
#include "dropdowns/pickers/ZvColorSelectors.h"
#include "platform/DrawText.h"
#include "platform/WebColors.h"

#include <algorithm>

namespace {
// The height EnsureListSelector gives the list selector each time it prepares it.
constexpr int ListHeight = 150;
// The pop-up height set in the constructor.
constexpr int DefaultDropDownHeight = 200;

// Masks to the low byte and pads to two upper-case hex digits: 10 gives "0A", 255 gives "FF".
String HexByte(unsigned value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QChar(u'0')).toUpper(); }

// Written red, green, blue: red 255, green 128 and blue 0 give "#FF8000".
String HtmlText(TColor rgb)
{
    return QStringLiteral("#") + HexByte(GetRValue(rgb)) + HexByte(GetGValue(rgb)) + HexByte(GetBValue(rgb));
}

struct TNamedColor {
    const char* Caption;
    TColor Color;
};
// TColor keeps red in the low byte and blue in the high byte, so "Red" is 0x0000FF and "Blue" is
// 0xFF0000; AddDefaultColors adds the entries in this order.
constexpr TNamedColor DefaultColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},   {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},   {"White", 0xFFFFFF},
};
} // namespace

// cvtHex formats the raw value, so red (0x0000FF) gives "0000FF". cvtRGB gives
// "Red:255,Green:0,Blue:0". cvtWebName falls back to the HTML form when WebColorName returns an
// empty name.
String ColorValueToText(TColor color, TColorValueText kind)
{
    switch (kind) {
    case TColorValueText::cvtNone: return String();
    case TColorValueText::cvtHex:
        // The stored value as it is: blue, green, red; a system colour keeps its flag byte.
        return QStringLiteral("%1").arg(color, 6, 16, QChar(u'0')).toUpper();
    case TColorValueText::cvtWebName: {
        const TColor rgb = ColorToRGB(color);
        const String name = WebColorName(rgb);
        return name.isEmpty() ? HtmlText(rgb) : name;
    }
    case TColorValueText::cvtRGB: {
        const TColor rgb = ColorToRGB(color);
        return QStringLiteral("Red:%1,Green:%2,Blue:%3").arg(GetRValue(rgb)).arg(GetGValue(rgb)).arg(GetBValue(rgb));
    }
    case TColorValueText::cvtHTML: return HtmlText(ColorToRGB(color));
    }
    // Reached only for a value that matches none of the listed kinds.
    return String();
}

// ---- Items -----------------------------------------------------------------------------------
void TColorItem::SetCaption(const String& value)
{
    // An equal caption returns before NotifyChange, so the collection is told only of real
    // changes.
    if (value == FCaption) return;
    FCaption = value;
    FCollection->NotifyChange();
}

void TColorItem::SetColor(TColor value)
{
    if (value == FColor) return;
    FColor = value;
    FCollection->NotifyChange();
}

void TColorItem::Assign(TPersistent* source)
{
    // A source of another class is handed to TPersistent::Assign.
    auto* other = dynamic_cast<TColorItem*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Caption and colour go through their setters, so each change notifies the collection; enabled
    // and hint are copied directly, without a notification.
    SetCaption(other->FCaption);
    SetColor(other->FColor);
    FEnabled = other->FEnabled;
    FHint = other->FHint;
}

// ---- Construction ----------------------------------------------------------------------------
TZvColorPickerDropDown::TZvColorPickerDropDown(TComponent* AOwner)
    : TZvCustomDropDown(AOwner),
      FColors(std::make_unique<TColorItems>(this)),
      FItemAppearance(std::make_unique<TItemAppearance>(this)),
      FSearch(this, true)
{
    // The base's construction made the pop-up; this adds the list to it.
    CreateDropDownForm();
    // FListSelector exists here only if CreateDropDownForm found a form to place it on.
    if (FListSelector) FListSelector->ItemAppearance()->ApplyColorStyle(SelectionColorStyle());
    // Changes to the colours get no handling here; the list selector is refilled from FColors by
    // UpdateListSelector whenever the list style is prepared.
    FColors->SetOnChange([](TObject*) {});
    // With the edit disabled, Left and Right step the open list (see ListKey), and the closed
    // control paints its text in highlight colours when focused.
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetDropDownHeight(DefaultDropDownHeight);
    DropDownHeader()->SetVisible(false);
    DropDownFooter()->SetVisible(false);
    SetCursor(crArrow);
    // The item colours keep their own defaults: the base applied its style before this
    // appearance existed, and only a later SetComponentStyle reaches it.
}

TZvColorPickerDropDown::~TZvColorPickerDropDown()
{
    // The selectors' handlers capture this; clearing them keeps a selection event raised during
    // their own teardown from reaching a destroyed drop-down.
    if (FListSelector) FListSelector->OnItemSelect = nullptr;
    if (FPaletteSelector) FPaletteSelector->OnItemSelect = nullptr;
}

// Appends without clearing, so a second call adds the sixteen colours again.
void TZvColorPickerDropDown::AddDefaultColors()
{
    for (const TNamedColor& c : DefaultColors) {
        TColorItem* item = FColors->Add();
        item->SetCaption(QString::fromLatin1(c.Caption));
        item->SetColor(c.Color);
    }
}

void TZvColorPickerDropDown::SetComponentStyle(TZvStyle AStyle)
{
    TZvCustomDropDown::SetComponentStyle(AStyle);
    // The item appearance is styled after the base's own styling, with the same style.
    ApplyItemAppearanceStyle(FItemAppearance.get(), AStyle);
}

void TZvColorPickerDropDown::SetSelectionColorStyle(TSelectionColorStyle value)
{
    TZvCustomDropDown::SetSelectionColorStyle(value);
    if (FListSelector) FListSelector->ItemAppearance()->ApplyColorStyle(value);
}

// ---- The value -------------------------------------------------------------------------------
int TZvColorPickerDropDown::ItemIndex() const
{
    // A stored index that is out of range after entries were removed reads as -1: FItemIndex 5
    // with three colours gives -1.
    return FItemIndex >= 0 && FItemIndex < FColors->Count() ? FItemIndex : -1;
}

void TZvColorPickerDropDown::SetItemIndex(int value)
{
    // An index at or past the count is ignored entirely, with no OnSelect; any negative value
    // becomes -1 and keeps the current colour.
    if (value >= FColors->Count()) return;
    FItemIndex = std::max(-1, value);
    if (FItemIndex >= 0) FSelectedColor = FColors->GetItem(FItemIndex)->Color();
    Invalidate();
    // OnSelect fires on every accepted call, also when the index did not change.
    if (OnSelect) OnSelect(this);
}

void TZvColorPickerDropDown::SetSelectedColor(TColor value)
{
    // An unchanged colour returns early, touching neither the index nor OnSelect.
    if (value == FSelectedColor) return;
    FSelectedColor = value;
    // The first matching entry wins, so of two entries with the same colour the lower index is
    // chosen.
    int match = -1;
    for (int i = 0; i < FColors->Count() && match < 0; ++i)
        if (FColors->GetItem(i)->Color() == value) match = i;
    // A colour that no entry has is no entry's: the list's caption would name another colour.
    if (match >= 0) SetItemIndex(match);
    else if (ItemIndex() != -1) SetItemIndex(-1);
    Invalidate();
}

String TZvColorPickerDropDown::SelectedColorText() const
{
    const int i = ItemIndex();
    // Only list style with a valid index uses the caption; a palette pick of red with cvtHTML
    // gives "#FF0000".
    if (FColorSelectionStyle == TColorSelectionStyle::csList && i >= 0) return FColors->GetItem(i)->Caption();
    return ColorValueToText(FSelectedColor, ColorValueText);
}

void TZvColorPickerDropDown::SetShowText(bool value)
{
    if (value == FShowText) return;
    FShowText = value;
    Invalidate();
}

// ---- Pickers ---------------------------------------------------------------------------------
void TZvColorPickerDropDown::Host(TControl* picker)
{
    // The picker is moved to the top-left corner and keeps its own width and height, which
    // SizeDropDownForm then fits the pop-up around.
    picker->SetBounds(0, 0, picker->Width(), picker->Height());
    picker->SetColor(DropDownColor());
    SetHostedControl(picker);
}

void TZvColorPickerDropDown::EnsureListSelector()
{
    // Without a pop-up form no picker is made. Pickers are made on first need and parented to the
    // form; DropDownFormDestroyed clears the pointers, so the next form gets new ones.
    if (!DropDownForm()) return;
    if (!FListSelector) {
        FListSelector = new TZvCustomItemSelector(this);
        FListSelector->SetParent(DropDownForm());
    }
    // Type, height and layout are applied again on every call, also to a selector that already
    // existed.
    FListSelector->SetSelectorType(TSelectorType::stColor);
    FListSelector->SetHeight(ListHeight);
    FListSelector->UpdateSelectorPanel();
    Host(FListSelector);
}

void TZvColorPickerDropDown::EnsurePaletteSelector()
{
    if (!DropDownForm()) return;
    if (!FPaletteSelector) {
        FPaletteSelector = new TCustomColorSelector(this);
        FPaletteSelector->SetParent(DropDownForm());
        // The colours are added only on creation, so preparing the palette again does not add them
        // twice.
        FPaletteSelector->AddOfficeColors();
    }
    FPaletteSelector->UpdateLayout();
    Host(FPaletteSelector);
}

void TZvColorPickerDropDown::EnsureCubePanel()
{
    if (!DropDownForm()) return;
    if (!FCubePanel) {
        FCubePanel = new TZvColorCubePanel(this);
        FCubePanel->SetParent(DropDownForm());
    }
    Host(FCubePanel);
}

void TZvColorPickerDropDown::EnsureSpectrumPanel()
{
    if (!DropDownForm()) return;
    if (!FSpectrumPanel) {
        FSpectrumPanel = new TZvColorSpectrumPanel(this);
        FSpectrumPanel->SetParent(DropDownForm());
    }
    Host(FSpectrumPanel);
}

void TZvColorPickerDropDown::EnsurePicker(TColorSelectionStyle style)
{
    switch (style) {
    case TColorSelectionStyle::csList: EnsureListSelector(); break;
    case TColorSelectionStyle::csDiscrete: EnsurePaletteSelector(); break;
    case TColorSelectionStyle::csColorCube: EnsureCubePanel(); break;
    case TColorSelectionStyle::csSpectrum: EnsureSpectrumPanel(); break;
    }
}

void TZvColorPickerDropDown::CreateDropDownForm()
{
    // The base makes the form first, so the picker of the current style has a parent.
    TZvCustomDropDown::CreateDropDownForm();
    EnsurePicker(FColorSelectionStyle);
}

void TZvColorPickerDropDown::ShowOnly(TControl* picker)
{
    // Every picker except the given one is hidden; a nullptr hides them all.
    for (TControl* c : std::initializer_list<TControl*>{FListSelector, FPaletteSelector, FCubePanel, FSpectrumPanel})
        if (c && c != picker) c->SetVisible(false);
    if (picker) picker->SetVisible(true);
}

void TZvColorPickerDropDown::FillListSelectorItems()
{
    // Clears the selector's items and refills them from FColors, copying caption, colour and hint.
    TSelectorItems& items = *FListSelector->Items();
    items.Clear();
    for (int i = 0; i < FColors->Count(); ++i) {
        const TColorItem& source = *FColors->GetItem(i);
        TSelectorItem* item = items.Add();
        item->SetCaption(source.Caption());
        item->SetColor(source.Color());
        item->SetHint(source.Hint());
    }
}

void TZvColorPickerDropDown::UpdateListSelector()
{
    if (!FListSelector) return;
    TZvCustomItemSelector& s = *FListSelector;
    // The handler is unbound while configuring, so the SetItemIndex below does not run
    // ListItemSelected, which would fire OnSelect and close the form.
    s.OnItemSelect = nullptr;
    s.SetColumns(FColumns);
    s.SetImages(Images());
    s.SetItemLayout(FLayout);
    s.SetColor(DropDownColor());
    FillListSelectorItems();
    s.SetColorBoxHeight(FColorBoxHeight);
    s.SetColorBoxWidth(FColorBoxWidth);
    s.SetItemAppearance(FItemAppearance.get());
    s.UpdateSelectorPanel();
    s.SetItemIndex(ItemIndex());
    s.OnItemSelect = [this](TObject*) { ListItemSelected(); };
    s.SetShowHint(ShowHint());
}

// The opening's steps for a style: its picker made, placed and shown alone,
// with the drop-down's value and its selection handler.
void TZvColorPickerDropDown::PrepareStyle(TColorSelectionStyle style)
{
    // Does nothing without a form; each style's case below then checks that its picker exists.
    EnsurePicker(style);
    // Each picker brings its own size; the pop-up is fitted around it.
    for (TControl* c : std::initializer_list<TControl*>{FPaletteSelector, FCubePanel, FSpectrumPanel})
        if (c) c->SetAlign(TAlign::alNone);
    switch (style) {
    case TColorSelectionStyle::csList:
        ShowOnly(FListSelector);
        UpdateListSelector();
        if (FListSelector) {
            // With no OnDrawColor the handler is cleared, so one set for an earlier opening does
            // not linger.
            if (OnDrawColor)
                FListSelector->OnDrawItem = [this](TObject*, TCanvas* c, TRect r, int i) { OnDrawColor(this, c, r, i); };
            else
                FListSelector->OnDrawItem = nullptr;
        }
        break;
    case TColorSelectionStyle::csDiscrete:
        if (!FPaletteSelector) break;
        ShowOnly(FPaletteSelector);
        // Bound only after the colour is set: setting it must not count as a pick.
        FPaletteSelector->OnItemSelect = nullptr;
        FPaletteSelector->SetSelectedColor(FSelectedColor);
        FPaletteSelector->UpdateLayout();
        FPaletteSelector->OnItemSelect = [this](TObject*) {
            // With closeAlways false, a palette move made through AsInternalCall, such as a key
            // step, keeps the pop-up open, while a click closes it.
            PanelColorSelected(FPaletteSelector->SelectedColor(), false);
        };
        FPaletteSelector->SetItemColorStyle(SelectionColorStyle());
        break;
    case TColorSelectionStyle::csColorCube:
        if (!FCubePanel) break;
        ShowOnly(FCubePanel);
        FCubePanel->SetSelectedColor(FSelectedColor);
        FCubePanel->InitCells();
        FCubePanel->ResetHotCell();
        // A cube pick always closes the pop-up.
        FCubePanel->OnSelect = [this](TObject*) { PanelColorSelected(FCubePanel->SelectedColor(), true); };
        break;
    case TColorSelectionStyle::csSpectrum:
        if (!FSpectrumPanel) break;
        ShowOnly(FSpectrumPanel);
        FSpectrumPanel->SetSelectedColor(FSelectedColor);
        FSpectrumPanel->UpdateLayout();
        FSpectrumPanel->OnSelect = [this](TObject*) { PanelColorSelected(FSpectrumPanel->SelectedColor(), true); };
        break;
    }
}

void TZvColorPickerDropDown::BeforeDropDown()
{
    // The base's steps run first, then the picker is prepared.
    TZvCustomDropDown::BeforeDropDown();
    PrepareStyle(FColorSelectionStyle);
    // Kept for CloseDropDownForm, which restores them when the opening is cancelled.
    FOldItemIndex = ItemIndex();
    FOldSelectedColor = FSelectedColor;
}

void TZvColorPickerDropDown::SetColorSelectionStyle(TColorSelectionStyle value)
{
    // Re-selecting the current style is a no-op.
    if (value == FColorSelectionStyle) return;
    FColorSelectionStyle = value;
    // A size the user gave the pop-up is dropped, since the new picker brings its own.
    ForgetUserSize();
    PrepareStyle(value);
    TControl* hosted = HostedControl();
    // The picker is detached from client alignment while the form is sized, so its own size drives
    // the form, then it fills the form again.
    if (hosted) hosted->SetAlign(TAlign::alNone);
    SizeDropDownForm();
    if (hosted) hosted->SetAlign(TAlign::alClient);
    if (DropDownForm()) DropDownForm()->Invalidate();
}

void TZvColorPickerDropDown::SizeDropDownForm()
{
    TDropDownForm* form = DropDownForm();
    if (!form) return;
    // For example, with a border width of 1, no strips and a 200 by 150 picker, the form becomes
    // 202 by 152; without a visible picker it takes the control's width and the borders and strips
    // as its height.
    if (FixedSizeStyle()) {
        TControl* hosted = HostedControl();
        const bool shown = hosted && hosted->Visible();
        const int border = 2 * DropDownBorderWidth();
        int height = border + StripsHeight();
        if (shown) height += hosted->Height();
        form->SetBounds(form->Left(), form->Top(), shown ? hosted->Width() + border : Width(), height);
        return;
    }
    // List style without a list selector falls back to the base sizing.
    if (!FListSelector) {
        TZvCustomDropDown::SizeDropDownForm();
        return;
    }
    // The base sizing is passed in for SizeSelectorPopup to call.
    SizeSelectorPopup(*this, *FListSelector, [this] { TZvCustomDropDown::SizeDropDownForm(); });
}

void TZvColorPickerDropDown::PlaceDropDownControl()
{
    TZvCustomDropDown::PlaceDropDownControl();
    if (!DropDownForm()) return;
    // The palette, cube and spectrum have one size; the list may be resized.
    DropDownForm()->SetSizeable(!FixedSizeStyle() && DropDownSizeable());
}

void TZvColorPickerDropDown::DropDownFormDestroyed()
{
    // While the drop-down itself is being destroyed the pointers are left as they are.
    if (Destroying()) return;
    FListSelector = nullptr;
    FPaletteSelector = nullptr;
    FCubePanel = nullptr;
    FSpectrumPanel = nullptr;
}

// ---- Selection handlers ----------------------------------------------------------------------
void TZvColorPickerDropDown::ListItemSelected()
{
    // Setting the index also sets the colour and fires OnSelect. A change made through an internal
    // call, such as a key step, keeps the pop-up open.
    SetItemIndex(FListSelector->ItemIndex());
    if (!FInternalCall) CloseDropDownForm(false);
}

void TZvColorPickerDropDown::PanelColorSelected(TColor color, bool closeAlways)
{
    // The colour may match an entry and select it; the -1 that follows clears that again
    // (SetItemIndex(-1) keeps the colour) and fires OnSelect.
    SetSelectedColor(color);
    SetItemIndex(-1);
    if (closeAlways || !FInternalCall) CloseDropDownForm(false);
}

void TZvColorPickerDropDown::CloseDropDownForm(bool CancelChanges)
{
    // Escape on the closed edit closes nothing and so restores nothing.
    const bool wasOpen = DropDownForm() && DropDownForm()->Visible();
    // wasOpen is read before this call closes the form.
    TZvCustomDropDown::CloseDropDownForm(CancelChanges);
    // The palette, cube and spectrum have one size: no size is kept for them.
    if (FixedSizeStyle()) ForgetUserSize();
    // Only the cancelling of an open pop-up restores anything.
    if (!CancelChanges || !wasOpen) return;
    if (FColorSelectionStyle == TColorSelectionStyle::csList && FListSelector) {
        // List style goes back to the index held when the pop-up opened.
        SetItemIndex(FOldItemIndex);
    } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FPaletteSelector) {
        // The palette shows the colour of the opening again.
        FPaletteSelector->SetSelectedColor(FOldSelectedColor);
        // A colour of the opening that the palette does not hold comes back too.
        if (FSelectedColor != FOldSelectedColor) SetSelectedColor(FOldSelectedColor);
    }
}

// ---- Keys and wheel --------------------------------------------------------------------------
void TZvColorPickerDropDown::SelectFirstColor() { SelectListStep(*this, TListStep::First, FColors->Count()); }
void TZvColorPickerDropDown::SelectLastColor() { SelectListStep(*this, TListStep::Last, FColors->Count()); }
void TZvColorPickerDropDown::SelectNextColor() { SelectListStep(*this, TListStep::Next, FColors->Count()); }
void TZvColorPickerDropDown::SelectPreviousColor() { SelectListStep(*this, TListStep::Previous, FColors->Count()); }

void TZvColorPickerDropDown::ListKey(WORD key, bool open)
{
    // Callers check FListSelector before calling.
    TZvCustomItemSelector& s = *FListSelector;
    // Each step runs as an internal call, so the ListItemSelected it triggers does not close the
    // pop-up.
    auto internal = [&](auto step) { AsInternalCall(FInternalCall, step); };
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        // The list is refilled when its count differs from FColors, for example before the first
        // opening.
        if (s.Items()->Count() != FColors->Count()) UpdateListSelector();
        const int target = SelectorPageTarget(s, key == VK_NEXT, FColors->Count());
        MoveSelectorTo(s, FInternalCall, target);
        break;
    }
    case VK_END:
        if (open) internal([&] { s.SelectLast(); });
        else SelectLastColor();
        break;
    case VK_HOME:
        if (open) internal([&] { s.SelectFirst(); });
        else SelectFirstColor();
        break;
    case VK_LEFT:
        // Left and Right step the list only while open and with the edit disabled.
        if (!EditorEnabled() && open) internal([&] { s.SelectPrevious(); });
        break;
    case VK_RIGHT:
        if (!EditorEnabled() && open) internal([&] { s.SelectNext(); });
        break;
    case VK_UP:
    case VK_DOWN:
        if (open) {
            // One row is FColumns entries: with four columns, Up from index 6 goes to 2; with
            // nothing selected, either key goes to 0.
            const int step = key == VK_UP ? -FColumns : FColumns;
            MoveSelectorTo(s, FInternalCall, s.ItemIndex() < 0 ? 0 : s.ItemIndex() + step);
        } else if (key == VK_UP) {
            SelectPreviousColor();
        } else {
            SelectNextColor();
        }
        break;
    default:
        // With Ctrl held the key is dropped; any other key extends the incremental search text,
        // and the list looks that text up.
        if (GetKeyState(VK_CONTROL) < 0) break;
        FSearch.Add(key);
        internal([&] { s.LookupItem(FSearch.Text()); });
        break;
    }
}

void TZvColorPickerDropDown::WMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    const bool list = FColorSelectionStyle == TColorSelectionStyle::csList;
    const bool palette = FColorSelectionStyle == TColorSelectionStyle::csDiscrete;
    bool taken = false;
    // Enter in the open pop-up first makes the hot item the selection. taken records this, so
    // OnSelect, already fired through ListItemSelected, is not fired a second time below.
    if (Enabled() && DroppedDown() && key == VK_RETURN) {
        if (list && FListSelector && FListSelector->ItemHot() >= 0) {
            FListSelector->SetItemIndex(FListSelector->ItemHot());
            taken = true;
        } else if (palette && FPaletteSelector && FPaletteSelector->ItemHot() >= 0) {
            FPaletteSelector->SetItemIndex(FPaletteSelector->ItemHot());
            taken = true;
        }
    }
    TZvCustomDropDown::WMKeyDown(Message);
    // While Alt is held nothing more is done here, so Alt combinations stay with the base
    // handling.
    if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
    if (list && FListSelector) {
        if (key == VK_RETURN) {
            // Enter with no hot item still reports the current value.
            if (!taken && OnSelect) OnSelect(this);
        } else {
            ListKey(key, DroppedDown());
        }
    } else if (palette && FPaletteSelector) {
        // The palette's own key handling runs as an internal call, so its moves do not close the
        // pop-up.
        AsInternalCall(FInternalCall, [&] { FPaletteSelector->HandleKey(key, EditorEnabled(), DroppedDown()); });
        if (key == VK_RETURN && !taken && OnSelect) OnSelect(this);
    }
}

void TZvColorPickerDropDown::WheelDownNotify()
{
    TZvCustomDropDown::WheelDownNotify();
    if (!Enabled() || ReadOnly()) return;
    if (FColorSelectionStyle == TColorSelectionStyle::csList && FListSelector) {
        // Open, the wheel moves only the hot item; the selection changes when it is taken.
        if (DroppedDown()) return FListSelector->HotNext();
        // The closed edit steps through the colours even before the first opening.
        if (FListSelector->Items()->Count() != FColors->Count()) UpdateListSelector();
        // The step runs as an internal call, so ListItemSelected does not try to close a pop-up
        // that is not open.
        AsInternalCall(FInternalCall, [&] { FListSelector->SelectNext(); });
    } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FPaletteSelector) {
        // The palette behaves like the list: the hot item moves while open, the selection while
        // closed.
        if (DroppedDown()) return FPaletteSelector->HotNext();
        AsInternalCall(FInternalCall, [&] { FPaletteSelector->SelectNext(); });
    }
}

void TZvColorPickerDropDown::WheelUpNotify()
{
    TZvCustomDropDown::WheelUpNotify();
    if (!Enabled() || ReadOnly()) return;
    if (FColorSelectionStyle == TColorSelectionStyle::csList && FListSelector) {
        // Mirrors WheelDownNotify in the other direction.
        if (DroppedDown()) return FListSelector->HotPrevious();
        if (FListSelector->Items()->Count() != FColors->Count()) UpdateListSelector();
        AsInternalCall(FInternalCall, [&] { FListSelector->SelectPrevious(); });
    } else if (FColorSelectionStyle == TColorSelectionStyle::csDiscrete && FPaletteSelector) {
        if (DroppedDown()) return FPaletteSelector->HotPrevious();
        AsInternalCall(FInternalCall, [&] { FPaletteSelector->SelectPrevious(); });
    }
}

// ---- Painting the closed edit ----------------------------------------------------------------
// The base's paint ends with DrawFocusedText, so the colour comes last.
void TZvColorPickerDropDown::DrawFocusedText()
{
    // The base draws first; the colour box and text are painted over it.
    TZvCustomDropDown::DrawFocusedText();
    PaintSelectedColor();
}

void TZvColorPickerDropDown::PaintSelectedColor()
{
    // Outside a paint event nothing is drawn.
    if (!InPaintEvent()) return;
    PaintOverWidget(Handle(), [this](TCanvas& canvas) {
        // The area leaves out the drop-down button and a one-pixel margin.
        const TRect r = Rect(1, 1, Width() - DropDownButtonWidth() - 2, Height() - 2);
        if (OnDrawSelectedColor) {
            OnDrawSelectedColor(this, &canvas, r);
            return;
        }
        // With clNone no box and no text are drawn, unless OnDrawSelectedColor draws them.
        if (FSelectedColor == clNone) return;
        // The box is centred on the control's height: a height of 24 and a box height of 12 give a
        // top of 1 + 6 = 7.
        const int top = r.Top + (Height() - FColorBoxHeight) / 2;
        const TRect box = Rect(r.Left + 4, top, r.Left + 4 + FColorBoxWidth, top + FColorBoxHeight);
        canvas.Pen()->SetColor(clBlack);
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(FSelectedColor);
        canvas.Rectangle(box);
        if (!FShowText) return;
        canvas.SetFont(Font());
        // Highlight text only when the edit is disabled and focused; the background below is the
        // highlight whenever focused.
        if (!EditorEnabled() && Focused()) canvas.Font()->SetColor(clHighlightText);
        TRect text = Rect(box.Right + 4, r.Top, r.Right, r.Bottom);
        canvas.Brush()->SetColor(Focused() ? clHighlight : Color());
        canvas.FillRect(text);
        // One line, cut with an ellipsis, with & shown as itself.
        DrawText(canvas, SelectedColorText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    });
}

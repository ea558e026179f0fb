// The detail drop-down: its items, the list in the pop-up, keys, wheel and
// the completion of typed captions.
#include "dropdowns/pickers/ZvDetailDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "grid/support/ZvHTMLRender.h"
#include "platform/DrawText.h"
#include "platform/ImgList.h"
#include "platform/ScrollBars.h"

#include <algorithm>

namespace {
// With the default item height of 22 this asks for 100 pixels, and WholeRowsHeight trims it to 92:
// (100 - 4) / 22 gives 4 whole rows, plus the 4 pixels of margin.
constexpr int DefaultListHeight = 100;
// Taken off once for each side of the pop-up when MeasureDetailItem works out a row's width.
constexpr int SystemBorder = 1;
constexpr int RowMargin = 2;   // the selector's space above the first row and below the last
} // namespace

// ---- Items -----------------------------------------------------------------------------------
void TDetailItem::Assign(TPersistent* source)
{
    // Only another detail item is copied field by field; any other source goes to the base's
    // Assign. The caption and picture come through AssignPicture, and ItemObject is copied as a
    // pointer, so both items then refer to the same object.
    auto* other = dynamic_cast<TDetailItem*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    AssignPicture(*other);
    FEnabled = other->FEnabled;
    FTag = other->FTag;
    FItemObject = other->FItemObject;
    FNotes = other->FNotes;
}

int TDetailItems::IndexOf(const String& AValue) const
{
    // A linear scan from the start, so with duplicate captions the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->Caption() == AValue) return i;
    return -1;
}

// ---- Construction ----------------------------------------------------------------------------
TZvDetailDropDown::TZvDetailDropDown(TComponent* AOwner)
    : TZvSelectorDropDown(AOwner),
      FItems(std::make_unique<TDetailItems>(this)),
      FCaptionFont(std::make_unique<TFont>()),
      FNotesFont(std::make_unique<TFont>())
{
    // The base's construction made the pop-up; this adds the list to it.
    CreateDropDownForm();
    FItems->SetOnChange([](TObject*) {});
    SetEditorEnabled(true);
    SetDropDownEnabled(true);
    // Both fonts begin as copies of the control's font as it is at construction.
    FCaptionFont->Assign(Font());
    FNotesFont->Assign(Font());
    // The item colours keep their own defaults: the base applied its style before this
    // appearance existed, and only a later SetComponentStyle reaches it.
}

TZvDetailDropDown::~TZvDetailDropDown() = default;

void TZvDetailDropDown::PrepareSelector(TZvCustomItemSelector& selector)
{
    // From here on, every row of the selector is painted by DrawDetailItem and measured by
    // MeasureDetailItem. The resize handler checks FItemSelector because it may be unset when the
    // handler runs.
    selector.SetDoubleBuffered(true);
    selector.OnDrawItem = [this](TObject* s, TCanvas* c, TRect r, int i) { DrawDetailItem(s, c, r, i); };
    selector.OnItemSize = [this](TObject*, TSize& size) { MeasureDetailItem(size); };
    selector.UpdateSelectorPanel();
    selector.OnResize = [this](TObject*) {
        if (FItemSelector) FItemSelector->UpdateSelectorPanel();
    };
}

// ---- The list --------------------------------------------------------------------------------
void TZvDetailDropDown::CopyItemsToSelector(TSelectorItems& target)
{
    // Only the caption, picture and image index reach the selector's items. Notes and enabled
    // state stay on the detail items, and DrawDetailItem reads them from FItems by row index, so
    // both lists must keep the same order.
    for (int i = 0; i < FItems->Count(); ++i) {
        const TDetailItem& source = *FItems->GetItem(i);
        TSelectorItem* item = target.Add();
        item->SetCaption(source.Caption());
        item->SetImage(source.Image());
        item->SetImageIndex(source.ImageIndex());
    }
}

void TZvDetailDropDown::BeforeDropDown()
{
    TZvCustomDropDown::BeforeDropDown();
    // The selector is synced before the state is recorded. FOldItemIndex and FOldText are what
    // CloseDropDownForm brings back on a cancel.
    SyncItemSelector();
    FOldItemIndex = ItemIndex();
    FOldText = Text();
}

void TZvDetailDropDown::SizeDropDownForm()
{
    if (FItemSelector) {
        FItemSelector->SetAlign(TAlign::alNone);
        // Only sizes left at zero or below are derived here: the width from the edit, the height
        // from the default list height.
        if (DropDownWidth() <= 0) FItemSelector->SetWidth(Width());
        // Whole rows only: a row cut at the bottom shows half its note line.
        if (DropDownHeight() <= 0) FItemSelector->SetHeight(WholeRowsHeight(DefaultListHeight));
    }
    TZvCustomDropDown::SizeDropDownForm();
}

int TZvDetailDropDown::WholeRowsHeight(int height) const
{
    // With no positive row height the requested height comes back unchanged, which also avoids
    // dividing by zero.
    if (FItemHeight <= 0) return height;
    const int rows = std::max(1, (height - 2 * RowMargin) / FItemHeight);
    return 2 * RowMargin + rows * FItemHeight;
}

void TZvDetailDropDown::OpenDropDownForm()
{
    TZvCustomDropDown::OpenDropDownForm();
    // The list takes the focus only when the pop-up actually showed.
    if (DropDownForm() && DropDownForm()->Visible() && FItemSelector && FItemSelector->CanFocus())
        FItemSelector->SetFocus();
}

void TZvDetailDropDown::CloseDropDownForm(bool Cancel)
{
    // Escape on the closed edit closes nothing and so restores nothing.
    const bool wasOpen = DropDownForm() && DropDownForm()->Visible();
    TZvCustomDropDown::CloseDropDownForm(Cancel);
    // Restoring happens only when a cancel closes a list that was open and has a selector; an
    // accepted close keeps whatever was chosen.
    if (!Cancel || !FItemSelector || !wasOpen) return;
    if (FOldItemIndex != -1) {
        SetItemIndex(FOldItemIndex);
    } else if (FItemIndex != -1) {
        // Nothing was chosen at the opening: the moves made in the list go,
        // and the text typed before the opening comes back.
        FItemIndex = -1;
        SetText(FOldText);
    }
}

void TZvDetailDropDown::DropDownFormSizing()
{
    if (FItemSelector) FItemSelector->UpdateSelectorPanel();
}

void TZvDetailDropDown::ItemSelected()
{
    // The text is set again after SetItemIndex because SetItemIndex returns early when the index
    // has not changed, which would leave edited text in place.
    const int index = FItemSelector->ItemIndex();
    SetItemIndex(index);
    if (index >= 0 && index < FItems->Count()) SetText(FItems->GetItem(index)->Caption());
    TZvCustomDropDown::SelectAll();
    // While FInternalCall is set, the pop-up stays open; every other selection closes it as
    // accepted.
    if (!FInternalCall) CloseDropDownForm(false);
}

// ---- Selection -------------------------------------------------------------------------------
int TZvDetailDropDown::ItemIndex() const
{
    // An index left past the end after items were removed reads as -1.
    return FItemIndex < FItems->Count() ? FItemIndex : -1;
}

void TZvDetailDropDown::SetItemIndex(int value)
{
    // Values out of range other than -1 are ignored. A value of -1 clears the text. OnSelect fires
    // only on a change to a valid index.
    if (value == ItemIndex()) return;
    if (value >= 0 && value < FItems->Count()) {
        FItemIndex = value;
        SetText(FItems->GetItem(value)->Caption());
        TZvCustomDropDown::SelectAll();
        Invalidate();
        if (FItemSelector) FItemSelector->Invalidate();
        if (OnSelect) OnSelect(this);
    } else if (value == -1) {
        SetText(String());
        FItemIndex = -1;
    }
}

// ---- Keys and wheel --------------------------------------------------------------------------
void TZvDetailDropDown::WMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    const bool open = Open();
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Alt is left out so that Alt with the arrows reaches the base, which opens and closes the
    // list.
    if (Enabled() && !alt && FItems->Count() > 0) SelectorKey(key);
    // While the list is open its moves keep the caret where it is; with Alt they open and close it.
    if (open && !alt && (key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
                 key == VK_DOWN))
        return;
    TZvCustomDropDown::WMKeyDown(Message);
}

void TZvDetailDropDown::KeyDownHook(WORD& Key, TShiftState Shift)
{
    // With no items there is nothing to complete or select, so only the base's handling runs.
    if (FItems->Count() == 0) {
        TZvCustomDropDown::KeyDownHook(Key, Shift);
        return;
    }
    const WORD key = Key;
    // The callback adopts the item whose caption equals the text exactly. When TypingKeyDown runs
    // it, the text is set to that caption, the index is taken, and the completion runs again.
    TypingKeyDown(key, FWorkMode, [&] {
        const int index = FItems->IndexOf(Text());
        if (index < 0) return;
        SetText(FItems->GetItem(index)->Caption());
        SetItemIndex(index);
        ChangeHook();
    });
    TZvCustomDropDown::KeyDownHook(Key, Shift);
    // After Escape the base may have put back earlier text; if that text is exactly a caption, its
    // item is selected again.
    if (key == VK_ESCAPE) {
        const int index = FItems->IndexOf(Text());
        if (index >= 0) SetItemIndex(index);
    }
}

void TZvDetailDropDown::KeyUpHook(WORD& Key, TShiftState Shift)
{
    TZvCustomDropDown::KeyUp(Key, Shift);
    // A completion in ChangeHook leaves FItemChange set with the found index in FItemIdx. The
    // key-up hands that index to SetItemIndex and clears the flag.
    if (!FItemChange) return;
    SetItemIndex(FItemIdx);
    FItemChange = false;
}

void TZvDetailDropDown::ChangeHook()
{
    // The flag is cleared first, so a change that finds no match leaves no index pending for the
    // key-up.
    FItemChange = false;
    TZvCustomDropDown::Change();
    if (!FWorkMode || Destroying()) return;
    const String text = Text();
    SetModifiedState(!text.isEmpty());
    // Only the part before the caret counts as typed; the clamp keeps a stale caret inside the
    // text.
    const int caret = std::clamp(SelStart(), 0, int(text.size()));
    const String typed = text.left(caret);
    // Captions are compared in upper case, so the match ignores case while the letters typed keep
    // their own case.
    const String prefix = text.toUpper().left(caret);
    if (!prefix.isEmpty()) {
        for (int i = 0; i < FItems->Count(); ++i) {
            const String& caption = FItems->GetItem(i)->Caption();
            if (!caption.toUpper().startsWith(prefix)) continue;
            // The whole rest of the caption, however long.
            const String completed = text.left(prefix.size()) + caption.mid(prefix.size());
            // Example: with text "ap", the caret at 2 and the caption "Apple", completed is "ap" +
            // "ple" = "apple". The selection then starts at 2 with a length of 3, so the next
            // letter typed replaces the proposed rest.
            FItemIndex = FItemIdx = i;
            FItemSel = int(prefix.size());
            FItemChange = true;
            SetText(completed);
            SetSelStart(FItemSel);
            SetSelLength(int(completed.size()) - FItemSel);
            return;
        }
    }
    // With no match, the text is cut back to what was typed before the caret, which drops the tail
    // of an earlier completion.
    if (!typed.isEmpty() && typed != text) {
        SetText(typed);
        SetSelStart(int(typed.size()));
    }
}

void TZvDetailDropDown::WheelDownNotify()
{
    TZvCustomDropDown::WheelDownNotify();
    // While the list is open the wheel moves through its rows; while it is closed the wheel steps
    // the edit's own item.
    if (Open()) StepOpen(1);
    else SelectNext();
}

void TZvDetailDropDown::WheelUpNotify()
{
    TZvCustomDropDown::WheelUpNotify();
    if (Open()) StepOpen(-1);
    else SelectPrevious();
}

// ---- Drawing the list ------------------------------------------------------------------------
void TZvDetailDropDown::MeasureDetailItem(TSize& Size)
{
    // A positive DropDownWidth wins; otherwise the pop-up's current width is used, and failing
    // that the edit's.
    int width = DropDownWidth();
    if (width <= 0) {
        // Before its first sizing the pop-up has no width yet: the edit's stands in.
        width = DropDownForm() && DropDownForm()->Width() > 0 ? DropDownForm()->Width() : Width();
    }
    width -= 2 * SystemBorder + 4;
    // The bar is foreseen from the rows: measured only once it shows, the rows
    // come out a bar wider than the room it leaves, and a horizontal bar follows.
    const int rows = RowMargin * 2 + FItems->Count() * std::max(0, FItemHeight);
    // Example: 5 items of 22 need 4 + 110 = 114 pixels. In a selector 92 pixels high that
    // overflows, so a scroll bar's width is taken off first.
    if (FItemSelector && rows > FItemSelector->Height()) width -= TWindowScrollBars::Size;
    // The row is never narrower than 1 pixel, even in a very narrow pop-up.
    Size.cx = std::max(1, width);
    Size.cy = FItemHeight;
}

void TZvDetailDropDown::DrawDetailItem(TObject*, TCanvas* Canvas, TRect R, int Index)
{
    // When assigned, this handler paints every row in place of the built-in drawing.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    if (Index < 0 || Index >= FItems->Count() || !Canvas) return;
    TCanvas& canvas = *Canvas;
    const TDetailItem& item = *FItems->GetItem(Index);
    const String& caption = item.Caption();
    TGraphic* graphic = item.Image()->Graphic();
    // A row with no caption has its picture centred; a row with a caption has it 2 pixels from the
    // left.
    auto imageLeft = [&](int w) { return caption.isEmpty() ? R.Left + (R.Width() - w) / 2 : R.Left + 2; };
    // The item's own picture comes before the image list; only one of the two is drawn, and the
    // text moves right by its width plus 4.
    if (graphic && !graphic->Empty()) {
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) bitmap->SetTransparent(true);
        canvas.Draw(imageLeft(graphic->Width()), R.Top + (R.Height() - graphic->Height()) / 2, graphic);
        R.Left += graphic->Width() + 4;
    } else if (Images() && item.ImageIndex() >= 0) {
        Images()->Draw(canvas, imageLeft(Images()->Width()), R.Top + (R.Height() - Images()->Height()) / 2,
                       item.ImageIndex(), true);
        R.Left += Images()->Width() + 4;
    }
    const int hot = FItemSelector ? FItemSelector->ItemHot() : -1;
    // The hot colour is set first, so a row that is both hot and selected shows the selected text
    // colour.
    auto textColour = [&](TFont& font) {
        if (Index == hot) font.SetColor(FItemAppearance->ColorHotText);
        if (Index == ItemIndex()) font.SetColor(FItemAppearance->ColorSelectedText);
    };
    canvas.SetFont(FCaptionFont.get());
    textColour(*canvas.Font());
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    R = Rect(R.Left + 4, R.Top + 2, R.Right - 4, R.Bottom);
    TRect c = R;
    // The caption is drawn into a copy, so R still marks the full text area for the notes below
    // it.
    DrawText(canvas, caption, c, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (item.Notes().isEmpty()) return;
    // The notes start one caption line lower, measured with the caption font still set.
    R.Top += canvas.TextHeight(QStringLiteral("gh"));
    canvas.SetFont(FNotesFont.get());
    textColour(*canvas.Font());
    THTMLDrawParams params;
    params.Images = Images();
    THTMLDrawResult result;
    DrawHTMLText(canvas, item.Notes(), R, params, result);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
}

// The image picker drop-down.
#include "dropdowns/pickers/ZvImagePickerDropDown.h"

#include "dropdowns/base/ZvDropDownForm.h"
#include "platform/ImgList.h"

#include <QDir>
#include <QFileInfo>

// ---- Items -----------------------------------------------------------------------------------
void TImageItem::Assign(TPersistent* source)
{
    // Only another TImageItem is copied field by field. Any other source goes to the TPersistent
    // fallback, which decides what to do with it.
    auto* other = dynamic_cast<TImageItem*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // AssignPicture copies the part inherited from TCaptionedPicture. FHint is private to
    // TImageItem, so it is copied separately here.
    AssignPicture(*other);
    FHint = other->FHint;
}

// ---- Construction ----------------------------------------------------------------------------
TZvImagePickerDropDown::TZvImagePickerDropDown(TComponent* AOwner)
    : TZvSelectorDropDown(AOwner), FItems(std::make_unique<TImageItems>(this))
{
    // The base's construction made the pop-up; this adds the selector to it.
    CreateDropDownForm();
    // The selector exists only if CreateDropDownForm made one. Giving its item appearance the
    // control's selection colour style makes a picked cell in the grid look like the rest of the
    // control's selection.
    if (FItemSelector) FItemSelector->ItemAppearance()->ApplyColorStyle(SelectionColorStyle());
    // Edits to the collection reach an empty handler, so they neither repaint nor resync anything
    // by themselves. The selector is rebuilt from FItems only in BeforeDropDown and in the wheel
    // handlers.
    FItems->SetOnChange([](TObject*) {});
    // With the editor off, the closed edit takes no typing; it only shows the picture that
    // PaintSelectedImage draws.
    SetEditorEnabled(false);
    SetDropDownEnabled(true);
    SetCursor(crArrow);
    // The item colours keep their own defaults: the base applied its style before this
    // appearance existed, and only a later SetComponentStyle reaches it.
}

TZvImagePickerDropDown::~TZvImagePickerDropDown() = default;

// ---- The selector ----------------------------------------------------------------------------
void TZvImagePickerDropDown::CopyItemsToSelector(TSelectorItems& target)
{
    // Items are appended in order, so selector index i is FItems index i. ItemSelected depends on
    // this, because it copies the selector's index straight into FItemIndex.
    for (int i = 0; i < FItems->Count(); ++i) {
        const TImageItem& source = *FItems->GetItem(i);
        TSelectorItem* item = target.Add();
        item->SetCaption(source.Caption());
        item->SetImageIndex(source.ImageIndex());
        item->SetImage(source.Image());
        item->SetHint(source.Hint());
    }
}

void TZvImagePickerDropDown::BeforeDropDown()
{
    TZvCustomDropDown::BeforeDropDown();
    // The selector is rebuilt on every opening, so items added or changed since the last opening
    // appear in the grid.
    SyncItemSelector();
    if (FItemSelector) {
        // The wrapper passes this control rather than the selector as the handler's sender. The
        // handler is cleared when none is set, so one removed since the last opening no longer
        // runs.
        if (OnDrawItem)
            FItemSelector->OnDrawItem = [this](TObject*, TCanvas* c, TRect r, int i) { OnDrawItem(this, c, r, i); };
        else
            FItemSelector->OnDrawItem = nullptr;
    }
    // The selection at opening is kept so that a cancelled close can restore it.
    FOldItemIndex = ItemIndex();
}

void TZvImagePickerDropDown::SizeDropDownForm()
{
    if (!FItemSelector) {
        TZvCustomDropDown::SizeDropDownForm();
        return;
    }
    // The base sizing is passed in as a callback, so SizeSelectorPopup can run it as part of
    // fitting the pop-up around the selector grid.
    SizeSelectorPopup(*this, *FItemSelector, [this] { TZvCustomDropDown::SizeDropDownForm(); });
}

void TZvImagePickerDropDown::CloseDropDownForm(bool Cancel)
{
    // Escape on the closed edit closes nothing and so restores nothing.
    const bool wasOpen = DropDownForm() && DropDownForm()->Visible();
    // Visibility is read before the base call, because the base call hides the form.
    TZvCustomDropDown::CloseDropDownForm(Cancel);
    // SetItemIndex ignores an unchanged value, so OnChange and OnSelect fire only if the selection
    // really moved while the pop-up was open.
    if (Cancel && FItemSelector && wasOpen) SetItemIndex(FOldItemIndex);
}

void TZvImagePickerDropDown::ItemSelected()
{
    SetItemIndex(FItemSelector->ItemIndex());
    // FInternalCall is set while the wheel steps the closed edit, so a wheel step changes the
    // selection without trying to close a pop-up that is not open.
    if (!FInternalCall) CloseDropDownForm(false);
}

// ---- Selection -------------------------------------------------------------------------------
int TZvImagePickerDropDown::ItemIndex() const
{
    // FItemIndex itself is kept when the items shrink. For example, a stored 5 with 3 items reads
    // as -1 until the items grow again.
    return FItemIndex < FItems->Count() ? FItemIndex : -1;
}

void TZvImagePickerDropDown::SetItemIndex(int value)
{
    // Events fire only on a real change. Values at or past Count are dropped silently.
    if (value == FItemIndex || value >= FItems->Count()) return;
    FItemIndex = value;
    Invalidate();
    if (OnChange) OnChange(this);
    if (OnSelect) OnSelect(this);
}

int TZvImagePickerDropDown::ImageIndex() const
{
    const int i = ItemIndex();
    return i < 0 ? -1 : FItems->GetItem(i)->ImageIndex();
}

void TZvImagePickerDropDown::SetImageIndex(int value)
{
    // The first item with the given image index wins. For example, with item image indexes 3, 7,
    // 3, writing 3 selects item 0, and writing 9 clears the selection.
    for (int i = 0; i < FItems->Count(); ++i) {
        if (FItems->GetItem(i)->ImageIndex() == value) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

// ---- Filling ---------------------------------------------------------------------------------
void TZvImagePickerDropDown::AddImagesFromImageList()
{
    if (!Images()) return;
    // Each new item gets image index i and no picture, so painting falls back to drawing from
    // Images.
    for (int i = 0; i < Images()->Count(); ++i) FItems->Add()->SetImageIndex(i);
}

void TZvImagePickerDropDown::AddImagesFromFolder(const String& AFolder, bool SetImageCaption)
{
    const QFileInfo mask(AFolder);
    QDir folder = mask.dir();
    const QStringList names =
        folder.entryList({mask.fileName()}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) AddImageFile(folder.filePath(name), SetImageCaption);
}

void TZvImagePickerDropDown::AddImageFile(const String& path, bool setCaption)
{
    TImageItem* item = FItems->Add();
    // The item is added before loading, so a file that fails to load still gives an item, with its
    // picture cleared.
    if (item->FImage->LoadFromFile(path)) {
        if (setCaption) item->FCaption = QFileInfo(path).fileName();
    } else {
        item->FImage->Assign(nullptr);
    }
}

// ---- Keys and wheel --------------------------------------------------------------------------
void TZvImagePickerDropDown::WMKeyDown(TWMKey& Message)
{
    const WORD key = WORD(Message.CharCode);
    bool taken = false;
    // Enter on an open pop-up commits the hot cell through the selector. The taken flag then keeps
    // OnSelect below from firing for that same Enter.
    if (key == VK_RETURN && Enabled() && DroppedDown() && FItemSelector && FItemSelector->ItemHot() >= 0) {
        FItemSelector->SetItemIndex(FItemSelector->ItemHot());
        taken = true;
    }
    TZvCustomDropDown::WMKeyDown(Message);
    // Disabled controls and keys with Alt held get only the base handling.
    if (!Enabled() || GetKeyState(VK_MENU) < 0) return;
    if (key == VK_RETURN) {
        if (!taken && OnSelect) OnSelect(this);
        return;
    }
    // All other keys go to SelectorKey for stepping and caption search.
    SelectorKey(key);
}

void TZvImagePickerDropDown::WheelDownNotify()
{
    TZvCustomDropDown::WheelDownNotify();
    // While the pop-up is open the wheel only moves the hot cell; the selection changes on a click
    // or on Enter.
    if (!Enabled() || ReadOnly() || !FItemSelector) return;
    if (DroppedDown()) {
        FItemSelector->HotNext();
        return;
    }
    // The closed edit steps through the items even before the first opening.
    if (FItemSelector->Items()->Count() != FItems->Count()) SyncItemSelector();
    // A count mismatch triggers a resync first, so that selector indexes line up with FItems
    // before stepping.
    AsInternalCall(FInternalCall, [&] { FItemSelector->SelectNext(); });
}

void TZvImagePickerDropDown::WheelUpNotify()
{
    TZvCustomDropDown::WheelUpNotify();
    if (!Enabled() || ReadOnly() || !FItemSelector) return;
    if (DroppedDown()) {
        FItemSelector->HotPrevious();
        return;
    }
    if (FItemSelector->Items()->Count() != FItems->Count()) SyncItemSelector();
    // This mirrors WheelDownNotify, stepping backwards instead.
    AsInternalCall(FInternalCall, [&] { FItemSelector->SelectPrevious(); });
}

// ---- Painting the closed edit ----------------------------------------------------------------
// The base's paint ends with DrawFocusedText, so the picture comes last.
void TZvImagePickerDropDown::DrawFocusedText()
{
    TZvCustomDropDown::DrawFocusedText();
    PaintSelectedImage();
}

void TZvImagePickerDropDown::PaintSelectedImage()
{
    // The picture is drawn only during a paint, on top of what the base has just painted.
    if (!InPaintEvent()) return;
    PaintOverWidget(Handle(), [this](TCanvas& canvas) {
        const TRect r = GetEditRect();
        // A handler replaces the default drawing completely, including for an empty selection.
        if (OnDrawSelectedImage) {
            OnDrawSelectedImage(this, &canvas, r);
            return;
        }
        const int i = ItemIndex();
        if (i < 0) return;
        const TImageItem& item = *FItems->GetItem(i);
        TGraphic* graphic = item.Image()->Graphic();
        // A loaded picture wins over the image list. For example, a 100-wide rect and a 32-wide
        // graphic put the graphic at Left + 34.
        if (graphic && !graphic->Empty()) {
            canvas.Draw(r.Left + (r.Width() - graphic->Width()) / 2, r.Top + (r.Height() - graphic->Height()) / 2,
                        graphic);
        } else if (Images() && item.ImageIndex() >= 0) {
            Images()->Draw(canvas, r.Left + (r.Width() - Images()->Width()) / 2,
                           r.Top + (r.Height() - Images()->Height()) / 2, item.ImageIndex(), true);
        }
    });
}

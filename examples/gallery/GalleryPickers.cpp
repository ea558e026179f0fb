/*
 * Builds the pickers window and fills one drop-down of each kind. One image list of eight solid
 * 16x16 colour squares is made first, because the detail list and the image picker both draw from
 * it. Each drop-down then goes through AddRow into its own row, 0 to 9, and is given its content
 * and a starting selection. The fill lambda loads headers and three-text rows into the
 * multi-column list and the grid picker alike. The window keeps the image list and every drop-down
 * in fields that its accessors hand out.
 */
#include "examples/gallery/GalleryPickers.h"

#include "dropdowns/pickers/ZvColorPickerDropDown.h"
#include "dropdowns/pickers/ZvDetailDropDown.h"
#include "dropdowns/pickers/ZvGridDropDown.h"
#include "dropdowns/pickers/ZvImagePickerDropDown.h"
#include "dropdowns/pickers/ZvMemoDropDown.h"
#include "dropdowns/pickers/ZvMultiColumnDropDown.h"
#include "dropdowns/pickers/ZvTrackBarDropDown.h"
#include "platform/ImgList.h"

namespace {

// Places a drop-down in the window's next row with its label on the left.
template <class TDropDown>
TDropDown* AddRow(TForm* form, int row, const char* label)
{
    auto* edit = new TDropDown(form);
    edit->SetParent(form);
    // Rows are 36 pixels apart from y = 20, so row 9 ends at 20 + 324 + 21 = 365, inside the
    // window's 420. The edit starts at x = 140 to leave room for its label on the left.
    edit->SetBounds(140, 20 + row * 36, PickerWidth, 21);
    edit->SetLabelCaption(QString::fromLatin1(label));
    edit->SetLabelMargin(4);
    edit->SetLabelPosition(TLabelPosition::lpLeftCenter);
    return edit;
}

} // namespace

TGalleryPickersForm::TGalleryPickersForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Quillmer gallery: pickers"));
    SetBounds(600, 100, 420, 420);
    // Created with the form as owner and kept in FImages, so the detail list and the image picker
    // below share the same list.
    FImages = new TImageList(this);
    const TColor shades[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clTeal, clMaroon, clNavy};
    // One square per shade, added in array order, so image index 0 is red, 1 green and 2 blue.
    for (TColor c : shades) {
        TBitmap bitmap(16, 16);
        bitmap.Canvas()->Brush()->SetColor(c);
        bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
        FImages->Add(&bitmap, nullptr);
    }

    FTrackBar = AddRow<TZvTrackBarDropDown>(this, 0, "Track bar:");
    FTrackBar->SetMax(20);
    FTrackBar->SetPosition(7);

    FMemo = AddRow<TZvMemoDropDown>(this, 1, "Memo:");
    TStringList lines;
    lines.SetText(QStringLiteral("First line of the memo\nSecond line\nThird line"));
    FMemo->SetMemoText(&lines);

    FDetail = AddRow<TZvDetailDropDown>(this, 2, "Detail:");
    FDetail->SetImages(FImages);
    FDetail->SetItemHeight(DetailRowHeight);
    struct TDetail {
        const char* Caption;
        const char* Notes;
    };
    // The notes carry bold and italic tags. The detail list shows them as a second line under the
    // caption, which is why its rows are DetailRowHeight high.
    const TDetail details[] = {{"Apple", "A <b>red</b> fruit"},
                               {"Apricot", "Small and <i>orange</i>"},
                               {"Banana", "Long and yellow"}};
    // Apple, Apricot and Banana get images 0, 1 and 2, so the red, green and blue squares.
    int image = 0;
    for (const TDetail& d : details) {
        TDetailItem* item = FDetail->Items()->Add();
        item->SetCaption(QString::fromLatin1(d.Caption));
        item->SetNotes(QString::fromLatin1(d.Notes));
        item->SetImageIndex(image++);
    }
    FDetail->SetItemIndex(0);

    FImagePicker = AddRow<TZvImagePickerDropDown>(this, 3, "Image:");
    FImagePicker->SetImages(FImages);
    FImagePicker->SetColumns(4);
    // Runs after SetImages so that the list it copies from is already set. The eight squares are
    // laid out in the four columns set just above.
    FImagePicker->AddImagesFromImageList();
    // Index 2 selects the blue square.
    FImagePicker->SetItemIndex(2);

    FColorList = AddRow<TZvColorPickerDropDown>(this, 4, "Colour list:");
    FColorList->AddDefaultColors();
    FColorList->SetColumns(2);
    FColorList->SetSelectedColor(clRed);

    FColorCube = AddRow<TZvColorPickerDropDown>(this, 5, "Colour cube:");
    // Each of the three styled pickers writes its value text in a different format: HTML, RGB or
    // hex.
    FColorCube->ColorValueText = TColorValueText::cvtHTML;
    FColorCube->SetColorSelectionStyle(TColorSelectionStyle::csColorCube);
    FColorCube->SetSelectedColor(0x33CC33);

    FColorPalette = AddRow<TZvColorPickerDropDown>(this, 6, "Colour palette:");
    FColorPalette->ColorValueText = TColorValueText::cvtRGB;
    FColorPalette->SetColorSelectionStyle(TColorSelectionStyle::csDiscrete);
    FColorPalette->SetSelectedColor(0x4D50C0);

    FColorSpectrum = AddRow<TZvColorPickerDropDown>(this, 7, "Colour spectrum:");
    FColorSpectrum->ColorValueText = TColorValueText::cvtHex;
    FColorSpectrum->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
    FColorSpectrum->SetSelectedColor(clNavy);

    // A lookup table and a grid of fruit: rows of texts under column headers.
    struct TRowTexts {
        const char* First;
        const char* Second;
        const char* Third;
    };
    // This generic lambda serves both the multi-column list and the grid picker, since both offer
    // Columns() and Items(). Each row adds exactly three texts, one for each of the three headers
    // passed in.
    auto fill = [](auto* edit, std::initializer_list<const char*> headers, std::initializer_list<TRowTexts> rows) {
        for (const char* header : headers) edit->Columns()->Add()->Header = QString::fromLatin1(header);
        for (const TRowTexts& row : rows) {
            auto* item = edit->Items()->Add();
            for (const char* text : {row.First, row.Second, row.Third}) item->Text()->Add(QString::fromLatin1(text));
        }
        edit->EndUpdate();
    };

    FColumns = AddRow<TZvMultiColumnDropDown>(this, 8, "Columns:");
    fill(FColumns, {"City", "Country", "People"},
         {{"Berlin", "Germany", "3.7 M"}, {"Bern", "Switzerland", "0.1 M"}, {"Bonn", "Germany", "0.3 M"},
          {"Brussels", "Belgium", "1.2 M"}, {"Budapest", "Hungary", "1.7 M"}});
    // Column 2 holds the populations, so right-justifying it lines the figures up.
    FColumns->Columns()->GetItem(2)->Alignment = TAlignment::taRightJustify;
    // Index 1 selects Bern.
    FColumns->SetItemIndex(1);

    FGridPicker = AddRow<TZvGridDropDown>(this, 9, "Grid:");
    fill(FGridPicker, {"Fruit", "Colour", "Taste"},
         {{"Apple", "red", "sweet"}, {"Apricot", "orange", "sweet"}, {"Banana", "yellow", "mild"},
          {"Cherry", "dark red", "tart"}, {"Lemon", "yellow", "sour"}});
    FGridPicker->Sorting = TGridSorting::gsSingleColumn;
    // Index 0 selects Apple.
    FGridPicker->SetItemIndex(0);
}

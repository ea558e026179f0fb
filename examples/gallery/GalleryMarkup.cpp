/*
 * Shows a right-to-left grid whose column 1 holds one markup line per row: links around a picture,
 * edit and check controls, styled text, and a button with a combo. The form holds an image list of
 * two squares, named by the lines as idx:0 (red) and idx:1 (green). The combo handler supplies the
 * combo's choices. The anchor handler writes the clicked anchor and its cell into the caption.
 */
#include "examples/gallery/GalleryMarkup.h"

#include "grid/ZvGrid.h"
#include "platform/ImgList.h"

TGalleryMarkupForm::TGalleryMarkupForm(TComponent* AOwner)
    : TForm(AOwner), FImages(std::make_unique<TCustomImageList>())
{
    SetCaption(QStringLiteral("Markup cells right to left"));
    SetBounds(60, 380, 560, 260);
    // Two plain pictures the lines can name: a red and a green square.
    for (TColor color : {clRed, clGreen}) {
        TBitmap square(16, 16);
        square.Canvas()->Brush()->SetColor(color);
        square.Canvas()->FillRect(Rect(0, 0, 16, 16));
        FImages->Add(&square, nullptr);
    }
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetColCount(2);
    Grid->SetRowCount(5);
    Grid->SetColWidths(0, 40);
    Grid->SetColWidths(1, 480);
    Grid->SetDefaultRowHeight(30);
    // The grid gets a plain pointer, while the list itself stays with the form.
    Grid->SetGridImages(FImages.get());
    Grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    Grid->SetOptions(Grid->Options() + goEditing);
    Grid->SetCells(1, 0, QStringLiteral("Markup"));
    Grid->SetCellEx(1, 1, QStringLiteral("<a href=\"picture\"><img src=\"idx:0\"></a> ואז "
                                         "<a href=\"first\">קישור</a> ו<a href=\"second\">עוד אחד</a>"));
    Grid->SetCellEx(1, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"name\" VALUE=\"typed\" WIDTH=\"90\"> ואז טקסט "
                                         "<CONTROL TYPE=\"CHECK\" ID=\"ok\" VALUE=\"TRUE\" WIDTH=\"16\">"));
    Grid->SetCellEx(1, 3, QStringLiteral("<img src=\"idx:1\"><b>מודגש</b> <e>מסומן</e> <i>נטוי</i>"));
    Grid->SetCellEx(1, 4, QStringLiteral("<CONTROL TYPE=\"BUTTON\" ID=\"go\" VALUE=\"Go\" WIDTH=\"60\"> "
                                         "<CONTROL TYPE=\"COMBO\" ID=\"pick\" VALUE=\"one\" WIDTH=\"90\">"));
    // The combo's list: its value and two more to pick from.
    Grid->OnControlComboList = [](TObject*, int, int, const String&, const String&, const String&,
                                  TStringList* Values, bool& Edit, int&) {
        // The choices include the combo's starting value, "one".
        for (const char* v : {"one", "two", "three"}) Values->Add(QString::fromLatin1(v));
        Edit = false;
    };
    Grid->OnAnchorClick = [this](TObject*, int ARow, int ACol, const String& Anchor, bool& AutoHandle) {
        // The column comes before the row, so clicking "first" in row 1, column 1 gives "Clicked
        // first in 1,1".
        SetCaption(QStringLiteral("Clicked %1 in %2,%3").arg(Anchor).arg(ACol).arg(ARow));
        AutoHandle = false;
    };
}

TGalleryMarkupForm::~TGalleryMarkupForm() = default;

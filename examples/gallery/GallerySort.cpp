/*
 * Builds a 5-column, 9-row grid. Column 0 gets row check boxes, and column 1 holds codes but is
 * hidden once the cells are filled. The other headers sort on click with their sort index shown,
 * and columns can be dragged to a new place.
 */
#include "examples/gallery/GallerySort.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"

TGallerySortForm::TGallerySortForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Header sort beside a hidden column"));
    SetBounds(660, 60, 520, 300);
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetColCount(5);
    Grid->SetRowCount(9);
    Grid->SetDefaultColWidth(100);
    Grid->SetColWidths(0, 40);
    const char* fruit[] = {"plum", "apple", "lime", "fig", "pear", "grape", "peach", "kiwi"};
    const char* colour[] = {"blue", "red", "green", "purple", "yellow"};
    Grid->SetCells(1, 0, QStringLiteral("Code"));
    Grid->SetCells(2, 0, QStringLiteral("Fruit"));
    Grid->SetCells(3, 0, QStringLiteral("Colour"));
    Grid->SetCells(4, 0, QStringLiteral("Crate"));
    for (int r = 1; r < Grid->RowCount(); ++r) {
        // Codes run backwards, K8 in row 1 down to K1 in row 8.
        Grid->SetCells(1, r, QStringLiteral("K%1").arg(9 - r));
        Grid->SetCells(2, r, QString::fromLatin1(fruit[r - 1]));
        Grid->SetCells(3, r, QString::fromLatin1(colour[(r - 1) % 5]));
        // Row 1 gives 37 and row 3 gives 111 % 100 = 11.
        Grid->SetCells(4, r, QString::number((r * 37) % 100));
    }
    Grid->SetOptions(Grid->Options() + goColMoving);
    // A dragged column is shown by its header's picture.
    Grid->DragDropSettings()->SetShowCells(false);
    Grid->SortSettings()->SetShow(true);
    Grid->SortSettings()->SetIndexShow(true);
    Grid->MouseActions()->SetHotmailRowSelect(true);
    // The check boxes are added before column 1 is hidden, into the visible column 0 of every data
    // row.
    for (int r = 1; r < Grid->RowCount(); ++r) Grid->AddCheckBox(0, r, false, false);
    Grid->HideColumn(1);
}

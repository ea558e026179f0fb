/*
 * Builds a 40-row grid with markup form controls in the Due cells of rows 1 and 2. The last row,
 * kept out of the fill loop, holds a merged, coloured TOTAL label and an amount. Column 1 is
 * filled and then hidden. The floating footer, in fixed-last-row style, keeps that last row in
 * view while the grid scrolls.
 */
#include "examples/gallery/GalleryFooter.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"

TGalleryFooterForm::TGalleryFooterForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Form controls and the floating footer"));
    SetBounds(60, 380, 560, 320);
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetColCount(5);
    Grid->SetRowCount(40);
    Grid->SetDefaultColWidth(120);
    Grid->SetColWidths(0, 40);
    Grid->SetOptions(Grid->Options() + goEditing);
    Grid->SetCells(1, 0, QStringLiteral("Code"));
    Grid->SetCells(2, 0, QStringLiteral("Item"));
    Grid->SetCells(3, 0, QStringLiteral("Due"));
    Grid->SetCells(4, 0, QStringLiteral("Amount"));
    const int last = Grid->RowCount() - 1;
    // Stops before last, leaving that row for the total. Amounts are (r * 37) % 100, so row 3 gets
    // 11.
    for (int r = 1; r < last; ++r) {
        Grid->SetCells(1, r, QStringLiteral("K%1").arg(r));
        Grid->SetCells(2, r, QStringLiteral("item %1").arg(r));
        Grid->SetCells(4, r, QString::number((r * 37) % 100));
    }
    // Rows 1 and 2 are made taller to fit their control cells.
    Grid->SetRowHeights(1, 34);
    Grid->SetRowHeights(2, 34);
    Grid->SetCells(3, 1,
                   QStringLiteral("<CONTROL TYPE=\"MASK\" ID=\"due\" VALUE=\"\" WIDTH=\"90\" PROP=\"00/00;1;_\">"));
    Grid->SetCells(3, 2, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"note\" VALUE=\"free text\" WIDTH=\"100\">"));
    // The total's label cell starts at column 2 of the last row, spanning as the two counts given.
    Grid->MergeCells(2, last, 2, 1);
    Grid->SetCells(2, last, QStringLiteral("TOTAL"));
    Grid->SetColors(2, last, 0x00A000);
    Grid->SetFontColors(2, last, clWhite);
    Grid->SetFontStyles(2, last, TFontStyles{TFontStyle::fsBold});
    Grid->SetCells(4, last, QStringLiteral("1850"));
    // The codes column is hidden after it has been filled.
    Grid->HideColumn(1);
    Grid->FloatingFooter()->SetVisible(true);
    Grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
}

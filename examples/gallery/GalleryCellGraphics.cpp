/*
 * Builds a 7 by 7 grid in which each data column pairs a cell's text with a graphic drawn from it:
 * a progress bar, a five-star rating, a check box, a shape and a range indicator. Row 0 holds the
 * headers and column 0 stays narrow and empty. Rows 1 to 6 each take entry r - 1 of the local
 * arrays.
 */
#include "examples/gallery/GalleryCellGraphics.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"

TGalleryCellGraphicsForm::TGalleryCellGraphicsForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Cells with graphics"));
    SetBounds(60, 420, 640, 300);
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetColCount(7);
    Grid->SetRowCount(7);
    Grid->SetDefaultColWidth(86);
    Grid->SetColWidths(0, 30);
    Grid->SetDefaultRowHeight(26);
    const char* heads[] = {"", "Name", "Done", "Rating", "Checked", "Shape", "Trend"};
    for (int c = 0; c < 7; ++c) Grid->SetCells(c, 0, QString::fromLatin1(heads[c]));
    const char* names[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    // The sixth entry here, in rating and in trend is not a number, so the last row shows each
    // graphic given text it cannot read as one.
    const char* done[] = {"10", "35", "50", "75", "100", "n/a"};
    const char* rating[] = {"1", "2.5", "3", "4.5", "5", "?"};
    const TCellShape shapes[] = {TCellShape::csCircle, TCellShape::csDiamond, TCellShape::csTriangleUp,
                                 TCellShape::csStar,   TCellShape::csSquare,  TCellShape::csArrowDown};
    const char* trend[] = {"-80", "-20", "0", "30", "90", "x"};
    for (int r = 1; r < 7; ++r) {
        Grid->SetCells(1, r, QString::fromLatin1(names[r - 1]));
        Grid->SetCells(2, r, QString::fromLatin1(done[r - 1]));
        Grid->AddProgress(2, r, clNavy, clSilver);
        Grid->SetCells(3, r, QString::fromLatin1(rating[r - 1]));
        Grid->AddRating(3, r, 5, clYellow, clSilver);
        // The first flag is true on rows 2, 4 and 6 and the second on rows 4 to 6, so all four
        // pairings occur (row 1 false/false, 2 true/false, 4 true/true, 5 false/true).
        Grid->AddCheckBox(4, r, r % 2 == 0, r > 3);
        // Odd rows fill red and even rows lime.
        Grid->AddShape(5, r, shapes[r - 1], r % 2 ? clRed : clLime, clBlack, TCellHAlign::haCenter,
                       TCellVAlign::vaCenter);
        Grid->SetCells(6, r, QString::fromLatin1(trend[r - 1]));
        // The trend values, from -80 to 90, all lie within the 100 passed here.
        Grid->AddRangeIndicator(6, r, 100, clRed, clGreen, false);
    }
    // Five stars are wider than the other columns: the rating column takes the
    // stars' own width and a margin, so the fifth is not cut at the line.
    Grid->SetColWidths(3, Grid->GetCellGraphicSize(3, 1).X + 8);
    Grid->SetOptions(Grid->Options() + goEditing);
    // The sort glyph shows on column 1, the names.
    Grid->SortSettings()->SetShow(true);
    Grid->SortSettings()->SetColumn(1);
}

/*
 * Builds a window with a save button in a top panel and a 4-column, 31-row fruit grid below it.
 * The grid has its search footer open and automatic filter drop-downs. Column 3 shows " kg" only
 * through OnGetDisplText, so the cells keep bare numbers, and SaveToFile writes them without the
 * unit. The footer captions mark their Alt accelerators with "&".
 */
#include "examples/gallery/GallerySearch.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

#include <QDir>

// The button's caption and its click handler both use this path, so what is shown matches what is
// written.
String TGallerySearchForm::SavedGridPath() { return QDir::temp().filePath(QStringLiteral("gallery-search-grid.txt")); }

TGallerySearchForm::TGallerySearchForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Search footer and filter lists"));
    SetBounds(40, 420, 600, 360);
    // Saving shows what highlighting leaves in the cells: the decoration the
    // crates are shown with never lands in them.
    auto* bar = new TPanel(this);
    bar->SetParent(this);
    bar->SetAlign(TAlign::alTop);
    bar->SetHeight(36);
    auto* save = new TButton(this);
    save->SetParent(bar);
    save->SetBounds(6, 4, 360, 28);
    save->SetCaption(QStringLiteral("&Save grid to ") + SavedGridPath());
    // Saves the cells as stored, so the file holds the crate numbers without the unit.
    save->OnClick = [this](TObject*) { Grid->SaveToFile(SavedGridPath()); };
    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    Grid->SetAlign(TAlign::alClient);
    Grid->SetColCount(4);
    Grid->SetRowCount(31);
    Grid->SetColWidths(1, 120);
    const char* fruit[] = {"apple", "pear", "fig", "plum", "grape", "lime", "peach"};
    const char* colour[] = {"red", "green", "purple", "blue", "yellow"};
    Grid->SetCells(1, 0, QStringLiteral("Fruit"));
    Grid->SetCells(2, 0, QStringLiteral("Colour"));
    Grid->SetCells(3, 0, QStringLiteral("Crate"));
    for (int r = 1; r < Grid->RowCount(); ++r) {
        Grid->SetCells(0, r, QString::number(r));
        // Fruits cycle every seven rows (row 8 is apple again) and colours every five, so the
        // filter lists hold repeated values.
        Grid->SetCells(1, r, QString::fromLatin1(fruit[(r - 1) % 7]));
        Grid->SetCells(2, r, QString::fromLatin1(colour[(r - 1) % 5]));
        // Row 1 gives 37 and row 3 gives 111 % 100 = 11.
        Grid->SetCells(3, r, QString::number((r * 37) % 100));
    }
    Grid->OnGetDisplText = [](TObject*, int ACol, int ARow, String& Value) {
        // ARow > 0 keeps the "Crate" header as it is, and empty cells get no unit.
        if (ACol == 3 && ARow > 0 && !Value.isEmpty()) Value += QStringLiteral(" kg");
    };
    Grid->SetFilterDropDownAuto(true);
    Grid->SetAutoFilterUpdate(true);
    TSearchFooter& footer = *Grid->SearchFooter();
    footer.SetFindNextCaption(QStringLiteral("Find &next"));
    footer.SetFindPrevCaption(QStringLiteral("Find &previous"));
    footer.SetHighLightCaption(QStringLiteral("&Highlight"));
    footer.SetMatchCaseCaption(QStringLiteral("Match case"));
    footer.SetHintFindNext(QStringLiteral("Find the next cell holding the text"));
    footer.SetHintFindPrev(QStringLiteral("Find the previous cell holding the text"));
    footer.SetHintHighlight(QStringLiteral("Mark the text in every cell"));
    footer.SetHintClose(QStringLiteral("Close the search bar"));
    footer.SetAlwaysHighLight(true);
    footer.SetVisible(true);
}

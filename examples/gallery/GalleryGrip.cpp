/*
 * Builds two 20-row sheets that differ only in reading direction, each with range selection, a
 * selection frame and its grip. A check box adds or removes goEditing on both sheets at once.
 */
#include "examples/gallery/GalleryGrip.h"

#include "grid/ZvGrid.h"
#include "platform/StdCtrls.h"

namespace {

// Places a grid owned by Form at Top. Headers are letters from A, row headers are numbers, and
// each cell joins its column's letter with its row, so column 2, row 3 reads b3.
TZvStringGrid* Sheet(TForm* Form, TBiDiMode Mode, int Top)
{
    auto* grid = new TZvStringGrid(Form);
    grid->SetParent(Form);
    grid->SetBounds(8, Top, 424, 170);
    grid->SetColCount(5);
    // More rows than show, so that a grip dragged past the bottom scrolls.
    grid->SetRowCount(20);
    grid->SetDefaultColWidth(80);
    grid->SetColWidths(0, 40);
    grid->SetDefaultRowHeight(22);
    grid->SetBiDiMode(Mode);
    for (int c = 1; c < grid->ColCount(); ++c) {
        grid->SetCells(c, 0, QString(QChar(u'A' + c - 1)));
        for (int r = 1; r < grid->RowCount(); ++r)
            grid->SetCells(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c - 1)).arg(r));
    }
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(0, r, QString::number(r));
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    return grid;
}

} // namespace

TGalleryGripForm::TGalleryGripForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Selection grip both ways"));
    SetBounds(640, 380, 440, 396);
    LeftToRight = Sheet(this, TBiDiMode::bdLeftToRight, 8);
    // At 188, 10 pixels under the first sheet, which ends at 178.
    RightToLeft = Sheet(this, TBiDiMode::bdRightToLeft, 188);
    Editing = new TCheckBox(this);
    Editing->SetParent(this);
    Editing->SetBounds(8, 366, 220, 20);
    Editing->SetCaption(QStringLiteral("Edit the cells"));
    // Reads the box on each click and sets both grids to match it.
    Editing->OnClick = [this](TObject*) {
        for (TZvStringGrid* grid : {LeftToRight, RightToLeft})
            grid->SetOptions(Editing->Checked() ? grid->Options() + goEditing : grid->Options() - goEditing);
    };
}

/*
 * Builds the printing window: a 7-column, 86-row stock grid with its print settings, and beside it
 * a graphic control drawing the grid's print preview at half A4 size. The grid itself holds the
 * current preview page. ShowPage clamps a requested page and asks for a repaint. The paint handler
 * draws that page and refreshes the page label. PrintToPdf prints the whole grid to a temporary
 * PDF and then restores the page the preview was showing.
 */
#include "examples/gallery/GalleryPrint.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridSettings.h"
#include "platform/Printers.h"
#include "platform/StdCtrls.h"

#include <QDir>

#include <algorithm>

namespace {
// Half of A4's 210 by 297 millimetres gives 420 by 594 pixels; the grid takes the strip left of x
// = 430.
constexpr int PaperLeft = 430, PaperTop = 44, PaperWidth = 420, PaperHeight = 594;   // A4 at half size

TButton* AddButton(TForm* Form, int Left, const char* Caption, std::function<void()> Click)
{
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(Left, 8, 100, 28);
    button->SetCaption(QString::fromLatin1(Caption));
    // Click is captured by value, so the std::function lives as long as the button's handler.
    button->OnClick = [Click](TObject*) { Click(); };
    return button;
}
}   // namespace

TGalleryPrintForm::TGalleryPrintForm(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Print and preview"));
    // 430 + 420 + 12 = 862 wide and 44 + 594 + 12 = 650 high, leaving a 12-pixel margin past the
    // paper.
    SetBounds(80, 80, PaperLeft + PaperWidth + 12, PaperTop + PaperHeight + 12);
    PdfFile = QDir::tempPath() + QStringLiteral("/gallery-print.pdf");

    Grid = new TZvStringGrid(this);
    Grid->SetParent(this);
    // The grid is 414 wide, from x = 8 to 422, leaving 8 pixels before the paper.
    Grid->SetBounds(8, PaperTop, PaperLeft - 16, PaperHeight);
    Grid->SetColCount(7);
    // One header row plus 85 articles.
    Grid->SetRowCount(86);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    const char* heads[] = {"Item", "Warehouse", "Shelf", "In stock", "Ordered", "Unit price", "Supplier"};
    const char* suppliers[] = {"Northwind", "Contoso", "Fabrikam", "Tailspin", "Litware"};
    for (int c = 0; c < 7; ++c) Grid->SetCells(c, 0, QString::fromLatin1(heads[c]));
    for (int r = 1; r < Grid->RowCount(); ++r) {
        // Padded to three digits, for example row 7 becomes "Article 007".
        Grid->SetCells(0, r, QStringLiteral("Article %1").arg(r, 3, 10, QChar(u'0')));
        Grid->SetCells(1, r, r % 3 == 0 ? QStringLiteral("East") : QStringLiteral("West"));
        // Row 7 gives letter 'A' + 1 and 7 % 40, so "B-7".
        Grid->SetCells(2, r, QStringLiteral("%1-%2").arg(QChar(u'A' + r % 6)).arg(r % 40));
        Grid->SetCells(3, r, QString::number((r * 37) % 500));
        Grid->SetCells(4, r, QString::number((r * 13) % 90));
        // Row 1 gives 3 + 1 and 7, padded to "4.07".
        Grid->SetCells(5, r, QStringLiteral("%1.%2").arg(3 + r % 70).arg((r * 7) % 100, 2, 10, QChar(u'0')));
        Grid->SetCells(6, r, QString::fromLatin1(suppliers[r % 5]));
    }

    TPrintSettings* p = Grid->PrintSettings();
    p->TitleLines()->SetText(QStringLiteral("<b>Stock list</b><br><i>every article, page by page</i>"));
    p->SetTitle(TPrintPosition::ppTopLeft);
    p->SetPageNr(TPrintPosition::ppBottomRight);
    p->SetPageNumSep(QStringLiteral("/"));
    p->SetDate(TPrintPosition::ppBottomLeft);
    // The header row and the Item column are repeated on every printed page.
    p->SetRepeatFixedRows(true);
    p->SetRepeatFixedCols(true);
    p->SetFitToPage(TFitToPage::fpShrink);
    p->SetBorders(TPrintBorders::pbSingle);
    p->SetJobName(QStringLiteral("Stock list"));

    Preview = new TGraphicControl(this);
    Preview->SetParent(this);
    Preview->SetBounds(PaperLeft, PaperTop, PaperWidth, PaperHeight);
    // Drawing order matters. The white paper goes first, then the preview, then a grey outline
    // drawn with a clear brush so it does not cover the page. The brush is set back to solid
    // afterwards. The label is refreshed on every paint so that it follows whatever page was
    // drawn.
    Preview->OnPaint = [this](TObject*) {
        TCanvas* canvas = Preview->Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect({0, 0, PaperWidth, PaperHeight});
        Grid->PrintPreview(canvas, {0, 0, PaperWidth, PaperHeight});
        canvas->Pen()->SetColor(clGray);
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->Rectangle(0, 0, PaperWidth, PaperHeight);
        canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        UpdateLabel();
    };

    AddButton(this, PaperLeft, "< Page", [this] { ShowPage(Grid->PreviewPage() - 1); });
    AddButton(this, PaperLeft + 108, "Page >", [this] { ShowPage(Grid->PreviewPage() + 1); });
    AddButton(this, 8, "Print to PDF", [this] { PrintToPdf(); });
    PageLabel = new TLabel(this);
    PageLabel->SetParent(this);
    PageLabel->SetBounds(PaperLeft + 220, 14, 200, 20);
    PageLabel->SetCaption(QStringLiteral("Page 1"));
    Grid->SetPreviewPage(1);
}

void TGalleryPrintForm::ShowPage(int Page)
{
    // max(1, ...) keeps the range non-empty when the grid reports no pages. A page of 0 becomes 1,
    // and a page past the end becomes the last one.
    const int last = std::max(1, Grid->PrintNrOfPages());
    Grid->SetPreviewPage(std::clamp(Page, 1, last));
    Preview->Invalidate();
}

void TGalleryPrintForm::UpdateLabel()
{
    PageLabel->SetCaption(QStringLiteral("Page %1 of %2").arg(Grid->PreviewPage()).arg(Grid->PrintNrOfPages()));
}

void TGalleryPrintForm::PrintToPdf()
{
    // The preview page is saved before printing, because the print job changes it.
    const int page = Grid->PreviewPage();
    // The output file name is set only around this one Print call.
    Printer()->SetOutputFileName(PdfFile);
    Grid->Print();
    Printer()->SetOutputFileName(String());
    // A print job leaves its page range behind; the preview goes on where it was.
    Grid->SetPreviewPage(page);
    SetCaption(QStringLiteral("Print and preview - printed to ") + PdfFile);
    Preview->Invalidate();
}

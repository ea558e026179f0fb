/*
 * Wraps one QPrinter, set to A4 at 300 dots per inch, together with a QPainter that exists only
 * while a document is open. BeginDoc creates the painter, NewPage requires it, and EndDoc or Abort
 * end and drop it, so Printing and Painter reflect whether a document is in progress. Setting an
 * output file name switches the printer to PDF output, and clearing it switches back. Printer
 * returns a single function-local instance.
 */
#include "platform/Printers.h"

#include "platform/Seams.h"

#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
// Enough for text and lines to land on the same dots in every viewer.
constexpr int PrintResolution = 300;
}   // namespace

// The resolution is fixed to 300 after construction, so all sizes come out in 300-dpi dots.
// Without full-page mode the paint rectangle excludes the paper margins.
TPrinter::TPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    FPrinter->setResolution(PrintResolution);
    FPrinter->setPageSize(QPageSize(QPageSize::A4));
    FPrinter->setFullPage(false);
}

TPrinter::~TPrinter()
{
    // Ends a document still open when the printer is destroyed.
    if (FPainter) FPainter->end();
}

void TPrinter::SetLandscape(bool Value)
{
    FPrinter->setPageOrientation(Value ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrinter::Landscape() const { return FPrinter->pageLayout().orientation() == QPageLayout::Landscape; }
void TPrinter::SetTitle(const String& Value) { FPrinter->setDocName(Value); }

void TPrinter::SetOutputFileName(const String& Value)
{
    FOutputFileName = Value;
    // An empty name selects the native printer; any other name selects PDF output to that file.
    FPrinter->setOutputFormat(Value.isEmpty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    FPrinter->setOutputFileName(Value);
}

void TPrinter::BeginDoc()
{
    // Starting twice throws. The painter is stored only after begin succeeds, so a failed start
    // leaves Printing false.
    if (FPainter) throw Exception(QStringLiteral("Printing in progress"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter.get())) throw Exception(QStringLiteral("Printer selected is not valid"));
    FPainter = std::move(painter);
}

void TPrinter::NewPage()
{
    if (!FPainter) throw Exception(QStringLiteral("Printer is not currently printing"));
    FPrinter->newPage();
}

void TPrinter::EndDoc()
{
    if (!FPainter) return;   // an aborted document has nothing left to close
    FPainter->end();
    FPainter.reset();
}

void TPrinter::Abort()
{
    if (!FPainter) return;   // nothing started
    // The printer is asked to abort before the painter ends, so the partial job is dropped rather
    // than finished. When abort is refused and a file was being written, that file is deleted.
    const bool aborted = FPrinter->abort();
    FPainter->end();
    FPainter.reset();
    // The PDF writer cannot abort; what it wrote is no document either.
    if (!aborted && !FOutputFileName.isEmpty()) QFile::remove(FOutputFileName);
}

// Sizes come from the paint rectangle, i.e. the paper minus its margins, in dots at the printer's
// resolution. Left and top give its offset from the paper's corner.
int TPrinter::PageWidth() const { return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).width(); }
int TPrinter::PageHeight() const { return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).height(); }
int TPrinter::PageLeft() const { return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).left(); }
int TPrinter::PageTop() const { return FPrinter->pageLayout().paintRectPixels(FPrinter->resolution()).top(); }
int TPrinter::Resolution() const { return FPrinter->resolution(); }

int TPrinter::ExecutePreview(const std::function<void()>& Paint)
{
    QPrintPreviewDialog dialog(FPrinter.get());
    // Paint is captured by reference, which holds because the dialog lives only for this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&Paint](QPrinter*) { Paint(); });
    return Seams().QtDialog(dialog);
}

TPrinter* Printer()
{
    static TPrinter printer;
    return &printer;
}

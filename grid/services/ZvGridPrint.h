#pragma once
// Printing: the print settings, the page engine that places columns in bands
// and rows on pages, and the page rendering it calls for every page.
//
// The engine works in tenths of a millimetre with y growing upward (see
// ZvGridPrintTarget.h). Every page makes progress: a row too tall for the
// printable area is placed, clipped, on a page of its own. The width and
// offset tables grow with the column count, so any number of columns prints.

#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridService.h"
#include "platform/Grids.h"

#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class TFont;
class TPrintTarget;
struct THTMLDrawParams;

// A + " " + B when both have text, else whichever has (or empty).
String JoinWithSpace(const String& A, const String& B);
// The turn in degrees of the printer's landscape output.
int PrinterOrientationAngle();

enum class TPrintMode { pmPreview, pmPrint, pmPrintCount, pmPreviewCount };

class TZvGridPrint : public TZvGridService {
public:
    explicit TZvGridPrint(TZvStringGrid* AGrid);

    // The job: counts (unless FastPrint), asks OnPrintStart for a page range,
    // then draws that range. Start and done notifications always pair.
    // False when OnPrintStart refused the page range and nothing was drawn.
    bool PrintJob(TPrintTarget& Target, TGridRect Range, bool SelectedOnly);
    // Counts (unless FastPrint) and draws the first requested page on the
    // target, whose page is the display area.
    void PrintPreviewJob(TPrintTarget& Target, TGridRect Range, bool SelectedOnly);
    // One page of the range on the target, as printed.
    void PrintDrawRect(TPrintTarget& Target, TGridRect Range);
    // Lays out the range and draws the pages of the requested range; the page count.
    int PrintPages(TPrintTarget& Target, TPrintMode Mode, int PageCount, bool SelectedOnly);
    // The page number text of the page being drawn.
    String PrintPageNumberText() const;
    // Draws the cell's graphic when graphics print and the cell has one, and
    // answers the rectangle left for the text: empty when the graphic takes
    // the text's place (a radio group), Cell when nothing is drawn.
    TRect PrintCellGraphic(int ACol, int ARow, const TRect& Cell);

    TPrintSettings* Settings() const { return FPrintSettings.get(); }
    bool PrinterDriverFix() const { return FPrinterDriverFix; }
    void SetPrinterDriverFix(bool Value) { FPrinterDriverFix = Value; }
    bool FastPrint() const { return FFastPrint; }
    void SetFastPrint(bool Value) { FFastPrint = Value; }
    // The page a preview shows: the requested range is that one page.
    int PreviewPage() const { return FPrintPageFrom; }
    void SetPreviewPage(int Value) { FPrintPageFrom = FPrintPageTo = Value; }
    bool IsPrintPreview() const { return FIsPrintPreview; }
    // A preview with no display area to lay pages on has none; a fast one counts nothing.
    void PreviewNoArea()
    {
        if (!FFastPrint) FPrintNrOfPages = 0;
    }

    // What the last run left: its page count, its fit factor while cells are
    // measured or drawn, the page it laid out against, the last page's area,
    // width and columns, and each column's print width and offset (0 past them).
    int NrOfPages() const { return FPrintNrOfPages; }
    double FontScale() const { return FFontScale; }
    TRect PrevRect() const { return FPrevRect; }
    TRect PageRect() const { return FPageRect; }
    int PageWidth() const { return FPageWidth; }
    int ColStart() const { return FColStart; }
    int ColEnd() const { return FColEnd; }
    int PrintColWidth(int ACol) const { return std::size_t(ACol) < MaxWidths.size() ? ColWidth(ACol) : 0; }
    int PrintColOffset(int ACol) const { return std::size_t(ACol) < Indents.size() ? Indents[std::size_t(ACol)] : 0; }

private:
    bool Drawing() const { return FMode == TPrintMode::pmPreview || FMode == TPrintMode::pmPrint; }
    bool PageInRange(int Page) const { return Page >= FPrintPageFrom && Page <= FPrintPageTo; }
    int ColWidth(int c) const { return MaxWidths[std::size_t(c)]; }
    // The columns whose print widths are measured: the range, and the fixed
    // columns left of it when they are repeated in front of its bands.
    std::vector<int> MeasuredColumns() const;
    void BuildPrintColumnWidths();
    TPoint PrintCellSize(int ACol, int ARow);
    int PrintRowHeight(int ARow);
    bool IsRowPrinted(int r) const;
    bool IsColumnPrinted(int c) const;
    void HeaderFooterAreas();
    // The height of an HTML title at the top (0 otherwise); with MeasureOnly
    // nothing is drawn.
    int PrintHeaderFooter(bool MeasureOnly = false);
    // A title at the bottom stands on FooterTop, the top of the footer's
    // text line, in the room the footer area keeps for it.
    int PrintHTMLTitle(const String& Title, bool MeasureOnly, int FooterTop = 0);
    // The title lines joined when they are markup (and no title text
    // replaces them); empty otherwise.
    String MarkupTitle() const;
    void PrintPageBorders(int First, int Last, int BottomY);
    int PrintRowCells(int Y, int First, int Last, int ARow);
    // The steps of PrintPages: the page and fonts measured, the columns fitted, each band laid out
    // and its rows printed.
    void MeasurePage();
    void FitColumnsToPage();
    int LayOutBand(int First);
    void PrintBandRows(int First, int Last, bool& Cancelled);
    void PrintStartNextPage();
    struct TCellText;
    void PrintCellText(const TCellText& Cell, const String& Text);
    void PrintCellLine(const TCellText& Cell, String Line);
    void PrintCellLines(const TCellText& Cell, const QStringList& Lines);
    void PrintCellCustomDraw(int ACol, int ARow, const TRect& Cell);
    // The font at Points on a canvas in the target's device pixels, and a clear
    // brush so text keeps the cell's background.
    void PrepareDeviceCanvas(TCanvas& Canvas, TFont* Font, double Points) const;
    THTMLDrawParams PrintMarkupParams() const;
    // The turn of a rotated cell's font as the target takes it.
    int Escapement(int Angle) const;
    void UseFont(TFont* Font);
    // Draws one graphic kind over R; false when the cell gives nothing to draw.
    bool PrintGraphicKind(int ACol, int ARow, class TCellGraphic* Graphic, const TRect& R);
    // Its steps by the kind's family: a picture of the cell's own, an image of the grid's
    // image list, a control the cell shows.
    bool PrintPictureKind(int ACol, int ARow, class TCellGraphic* Graphic, const TRect& R);
    bool PrintListImageKind(int ACol, int ARow, class TCellGraphic* Graphic, const TRect& R);
    bool PrintControlKind(int ACol, int ARow, class TCellGraphic* Graphic, const TRect& R);
    // The cell's print font, brush, gradient end, alignments and word wrap.
    void CellVisuals(int ACol, int ARow, TBrush& Brush, TColor& ColorTo, TFont& Font, TAlignment& HA, TVAlignment& VA,
                     bool& WordWrap);
    TPoint PrintMarkupSize(int ACol, const String& Text);
    // Height: the unturned block's height, the lines Advance apart.
    void PrintTurnedLines(const TCellText& Cell, const QStringList& Lines, int Angle, int Advance, int Height);

    std::unique_ptr<TPrintSettings> FPrintSettings;
    std::vector<int> MaxWidths;
    std::vector<int> Indents;
    int FPrintPageFrom = 1;
    int FPrintPageTo = 1;
    int FPrintPageNum = 0;
    int FPrintNrOfPages = 0;
    bool FPrinterDriverFix = false;
    bool FFastPrint = false;
    bool FIsPrintPreview = false;

    // One run of the engine.
    TPrintTarget* FTarget = nullptr;
    TPrintMode FMode = TPrintMode::pmPrint;
    TGridRect FRange;
    bool FSelectedOnly = false;
    int FPageCount = -1;
    int FPW = 0, FPH = 0;
    int FHA = 0, FFA = 0;
    int FTitleHeight = 0;       // the room a markup title at the top takes on every page
    int FFooterTitleHeight = 0; // and one at the bottom
    int FMargin = 0, FTextHeight = 0, FHeaderHeight = 0, FFooterHeight = 0, FHalfG = 0, FSpacing = 0;
    double FScale = 1.0;        // screen pixels to tenths of a millimetre
    double FFit = 1.0;          // fit-to-page factor
    double FFontScale = 1.0;    // the fit factor while cells are measured or drawn
    int FPages = 0;             // pages finished
    int FBand = 0, FBandPage = 0;
    bool FBands = false;
    bool FRepeatCols = false;
    int FColStart = 0, FColEnd = 0, FPageWidth = 0;
    int FCachedRow = -1, FCachedHeight = 0;
    TRect FPageRect;

    // Fires a page event with a canvas over the whole page, in the target's
    // device pixels, y downward.
    void WithPageCanvas(const std::function<void(TCanvas*)>& Fire);
    TRect FPrevRect;
};

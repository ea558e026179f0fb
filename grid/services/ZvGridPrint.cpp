// Printing: the page engine and the page rendering, and the grid's members
// that front them.

#include "grid/services/ZvGridPrint.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridPrivate.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/support/ZvHTMLRender.h"
#include "platform/DateUtils.h"
#include "platform/DrawText.h"
#include "platform/Printers.h"
#include "platform/RichEdit.h"
#include "platform/ScopeGuard.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <climits>
#include <cmath>
#include <numbers>

namespace {
void CheckPrintColumn(int ACol)
{
    if (ACol < 0 || ACol >= 512) throw EZvGridError(QStringLiteral("Columns is not in valid range"));
}

constexpr int UnknownPageTotal = INT_MAX;

bool AtTop(TPrintPosition p)
{
    return p == TPrintPosition::ppTopLeft || p == TPrintPosition::ppTopRight || p == TPrintPosition::ppTopCenter;
}
bool AtBottom(TPrintPosition p) { return p != TPrintPosition::ppNone && !AtTop(p); }
bool AtLeft(TPrintPosition p) { return p == TPrintPosition::ppTopLeft || p == TPrintPosition::ppBottomLeft; }

// A cell's lines, broken where the grid's measuring breaks them: at CR LF, LF or CR.
QStringList CellLines(const String& Text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return Text.split(breaks);
}
}   // namespace

// One cell's text as the page rendering hands it around.
struct TZvGridPrint::TCellText {
    int Col, Row;
    int T, Last;        // the printed column and the page's last one
    TPoint Ext;         // the merged area's extent
    int RH;             // the row's printed height
    TRect Area;         // where the text goes
    TAlignment HA;
    TVAlignment VA;
    bool WordWrap;
    TFont* Font;        // the cell's font, already the target's
};

String JoinWithSpace(const String& A, const String& B)
{
    if (A.isEmpty()) return B;
    if (B.isEmpty()) return A;
    return A + u' ' + B;
}

TZvGridPrint::TZvGridPrint(TZvStringGrid* AGrid)
    : TZvGridService(AGrid),
      FPrintSettings(std::make_unique<TPrintSettings>(AGrid))
{
}

// ---- Measuring -------------------------------------------------------------------------------

void TZvGridPrint::UseFont(TFont* Font)
{
    FTarget->SetFont(Font->Name(), -FGrid->MapFontHeight(Font->Size()), Font->Style(), Font->Color());
}

bool TZvGridPrint::IsRowPrinted(int r) const
{
    if (!FSelectedOnly) return true;
    if (r < FGrid->FixedRows() && FPrintSettings->FixedCellsAlways()) return true;
    if (FGrid->MouseActions()->DisjunctRowSelect())
        return FGrid->GetRowSelect(FGrid->MouseActions()->RowSelectPersistent() ? FGrid->DisplayToRealRow(r) : r);
    const TGridRect s = FGrid->Selection();
    return r >= s.Top && r <= s.Bottom;
}

bool TZvGridPrint::IsColumnPrinted(int c) const
{
    if (!FSelectedOnly || FGrid->MouseActions()->DisjunctRowSelect()) return true;
    if (c < FGrid->FixedCols() && FPrintSettings->FixedCellsAlways()) return true;
    if (FGrid->MouseActions()->DisjunctColSelect()) return FGrid->GetColSelect(c);
    const TGridRect s = FGrid->Selection();
    return c >= s.Left && c <= s.Right;
}

void TZvGridPrint::CellVisuals(int ACol, int ARow, TBrush& Brush, TColor& ColorTo, TFont& Font, TAlignment& HA,
                               TVAlignment& VA, bool& WordWrap)
{
    TGridDrawState state;
    TColor mirror = clNone, mirrorTo = clNone;
    TCellGradientDirection gd{};
    ColorTo = clNone;
    HA = TAlignment::taLeftJustify;
    VA = TVAlignment::vtaTop;
    WordWrap = FGrid->WordWrap();
    Font.Assign(FPrintSettings->Font());
    Brush.SetColor(clWhite);
    FGrid->GetVisualProperties(ACol, ARow, state, true, false, true, &Brush, ColorTo, mirror, mirrorTo, &Font, HA, VA,
                               WordWrap, gd);
    FGrid->FireGetWordWrap(ACol, ARow, WordWrap);
}

// Markup is laid out by the renderer on a device canvas at the print font's
// size; the extent comes back in the engine's units.
TPoint TZvGridPrint::PrintMarkupSize(int ACol, const String& Text)
{
    const TPrintSettings* p = FPrintSettings.get();
    const double device = FTarget->DeviceScale() > 0 ? FTarget->DeviceScale() : 1.0;
    THTMLDrawParams params = PrintMarkupParams();
    params.MeasureOnly = true;
    TBitmap scratch;
    scratch.SetSize(1, 1);
    PrepareDeviceCanvas(*scratch.Canvas(), p->Font(), p->Font()->Size() * FFontScale);
    const int width = p->NoAutoSize()
                          ? int(std::lround((FGrid->ColWidths(FGrid->DisplColIndex(ACol)) + 12) * device))
                          : 65535;
    THTMLDrawResult measured;
    DrawHTMLText(*scratch.Canvas(), Text, TRect{0, 0, width, 65535}, params, measured);
    const auto units = [&](int px) { return int(std::lround(px / device * FScale)); };
    return {units(measured.XSize), std::max(0, units(measured.YSize) - int(std::lround(FMargin * FScale)))};
}

TPoint TZvGridPrint::PrintCellSize(int ACol, int ARow)
{
    const TPrintSettings* p = FPrintSettings.get();
    // Check boxes and images standing for the cell's value have no text of their own.
    String text;
    if (!IsDataGraphicCell(FGrid, ACol, ARow)) text = FGrid->GetFormattedCell(ACol, ARow);
    const int kind = CellTextKind(text, FGrid->EnableHTML());
    TBrush brush;
    TFont font;
    TColor colorTo = clNone;
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    bool ww = false;
    CellVisuals(ACol, ARow, brush, colorTo, font, ha, va, ww);
    TPoint graphic{};
    if (p->PrintGraphics() && FGrid->GetCellGraphic(ACol, ARow)) {
        const TPoint g = FGrid->GetCellGraphicSize(ACol, ARow);
        graphic = {int(std::lround(g.X * FScale)), int(std::lround(g.Y * FScale))};
    }

    TPoint size;
    if (kind == ctHTML) {
        size = PrintMarkupSize(ACol, text);
    } else {
        if (kind == ctRichText) {
            TRichEdit* rich = FGrid->RichEdit();
            FGrid->CellToRich(ACol, ARow, rich);
            text = rich->PlainTextContent();
        } else if (kind == ctFormula) {
            text = FGrid->CalculatedCellText(ACol, ARow);
        }
        UseFont(&font);
        if (text.isEmpty()) text = QStringLiteral("gh");
        int angle = 0;
        const bool rotated = FGrid->IsRotated(ACol, ARow, angle) && angle != 0;
        if (!ww || !p->NoAutoSize() || rotated) {
            // Without line breaks shown only the first line prints, so only it is measured.
            QStringList lines = CellLines(text);
            if (!FGrid->Multilinecells()) lines = lines.mid(0, 1);
            int widest = 0;
            for (String l : lines) {
                if (FGrid->URLShow() && !FGrid->URLFull()) StripURLScheme(l);
                widest = std::max(widest, FTarget->TextExtent(l).X);
            }
            const int w = widest + graphic.X;
            const int h = FTarget->TextExtent(QStringLiteral("gh")).Y * int(lines.size());
            size = {w, h};
            if (rotated) {
                const double a = angle * std::numbers::pi / 180.0;
                const auto term = [](double v) { return int(std::lround(std::abs(v))); };
                size = {term(std::cos(a) * w) + term(std::sin(a) * h), term(std::sin(a) * widest) + term(std::cos(a) * h)};
            }
        } else {
            const int box = FGrid->IsXMergedCell(ACol, ARow) ? 65535 : ColWidth(FGrid->DisplColIndex(ACol));
            const unsigned bidi = FGrid->UseRightToLeftReading() ? DT_RTLREADING : 0;
            size = FTarget->TextBox(box, text, DT_WORDBREAK | DT_NOPREFIX | bidi);
        }
    }
    size.X = std::max(size.X, graphic.X);
    size.Y = std::max(size.Y, graphic.Y);
    if (FGrid->OnCustomCellSize) {
        // One pixel of this canvas is a tenth of a millimetre, as the size is.
        TBitmap measure;
        measure.SetSize(1, 1);
        measure.Canvas()->Font()->Assign(&font);
        measure.Canvas()->Font()->SetHeight(FGrid->MapFontHeight(font.Size()));
        FGrid->OnCustomCellSize(FGrid, measure.Canvas(), ACol, ARow, size, true);
    }
    UseFont(p->Font());
    return size;
}

std::vector<int> TZvGridPrint::MeasuredColumns() const
{
    std::vector<int> cols;
    // Fixed columns repeated in front of a band are printed as wide as their
    // content needs, though they lie outside the range.
    if (FPrintSettings->RepeatFixedCols())
        for (int c = 0; c < FGrid->FixedCols() && c < FRange.Left; ++c) cols.push_back(c);
    for (int c = FRange.Left; c <= FRange.Right; ++c) cols.push_back(c);
    return cols;
}

void TZvGridPrint::BuildPrintColumnWidths()
{
    const int need = std::max(FGrid->AllColCount(), FRange.Right + 1) + 2;
    MaxWidths.assign(std::size_t(std::max(need, 513)), 0);
    Indents.assign(MaxWidths.size(), 0);
    const std::vector<int> cols = MeasuredColumns();
    if (FPrintSettings->NoAutoSize()) {
        for (int c : cols)
            if (IsColumnPrinted(c)) MaxWidths[std::size_t(c)] = int(std::lround(FGrid->ColWidths(c) * FScale));
        return;
    }
    const bool repeatRows = FPrintSettings->RepeatFixedRows();
    for (int r = 0; r <= FRange.Bottom || (repeatRows && r <= FGrid->FixedRows()); ++r) {
        if (r >= FGrid->RowCount()) break;
        if (r < FRange.Top && !(repeatRows && r < FGrid->FixedRows())) continue;
        for (int c : cols) {
            if (!IsColumnPrinted(c)) continue;
            const int rc = FGrid->RealColIndex(c);
            const int w = FPrintSettings->UseFixedWidth() ? FPrintSettings->FixedWidth() : PrintCellSize(rc, r).X;
            if (w > MaxWidths[std::size_t(c)] && !FGrid->IsXMergedCell(rc, r)) MaxWidths[std::size_t(c)] = w;
        }
    }
}

int TZvGridPrint::PrintRowHeight(int ARow)
{
    if (FPrintSettings->NoAutoSizeRow()) return int(std::lround(FGrid->RowHeights(ARow) * FScale)) - 4;
    if (ARow == FCachedRow) return FCachedHeight;
    int h = 0;
    if (FPrintSettings->UseFixedHeight()) {
        h = FPrintSettings->FixedHeight();
    } else {
        // Measured at the fit factor; the caller's own scale comes back, as
        // the page rendering asks for heights while it draws shrunk cells.
        const double callerScale = FFontScale;
        const TScopeExit restore([this, callerScale] { FFontScale = callerScale; });
        FFontScale = FFit;
        // A cell merged down over several rows does not size this one.
        int measured = 0;
        bool counted = false;
        for (int c = FRange.Left; c <= FRange.Right; ++c) {
            const int rc = FGrid->RealColIndex(c);
            measured = PrintCellSize(rc, ARow).Y;
            if (FGrid->IsYMergedCell(rc, ARow)) continue;
            h = std::max(h, measured);
            counted = true;
        }
        if (!counted) h = measured;
        h += h / 8;
        if (FGrid->OnPrintSetRowHeight) FGrid->OnPrintSetRowHeight(FGrid, ARow, h);
    }
    FCachedRow = ARow;
    FCachedHeight = h;
    return h;
}

void TZvGridPrint::HeaderFooterAreas()
{
    const TPrintSettings* p = FPrintSettings.get();
    const TPrintPosition items[] = {p->Time(), p->Date(), p->PageNr(), p->Title()};
    // A markup title is measured on its own; only plain title lines stack below the first.
    const bool plainLines = !p->TitleText().isEmpty() || CellTextKind(p->TitleLines()->Text(), true) != ctHTML;
    const int extra = plainLines && p->TitleLines()->Count() > 1 ? p->TitleLines()->Count() - 1 : 0;
    if (std::any_of(std::begin(items), std::end(items), AtTop)) {
        FHA = FMargin + FHeaderHeight + p->HeaderSize();
        if (AtTop(p->Title())) FHA += extra * FHeaderHeight;
    } else {
        FHA = p->HeaderSize();
    }
    if (std::any_of(std::begin(items), std::end(items), AtBottom)) {
        FFA = 2 * FMargin + 2 * FFooterHeight + p->FooterSize();
        if (AtBottom(p->Title())) FFA += extra * FFooterHeight + FFooterTitleHeight;
    } else {
        FFA = FMargin + FFooterHeight + p->FooterSize();
    }
}

// ---- The engine ------------------------------------------------------------------------------

int TZvGridPrint::PrintPages(TPrintTarget& Target, TPrintMode Mode, int PageCount, bool SelectedOnly)
{
    FTarget = &Target;
    FMode = Mode;
    FPageCount = PageCount;
    FSelectedOnly = SelectedOnly;
    FFontScale = FFit = 1.0;
    const TScopeExit done([this] { FFontScale = 1.0; });

    MeasurePage();
    BuildPrintColumnWidths();
    FitColumnsToPage();
    if (FGrid->OnPrintSetColumnWidth)
        for (int c = FRange.Left; c <= FRange.Right; ++c) FGrid->OnPrintSetColumnWidth(FGrid, c, MaxWidths[std::size_t(c)]);

    FPages = 0;
    FBand = 0;
    FBands = false;
    bool cancelled = false;
    int f0 = FRange.Left;
    while (f0 <= FRange.Right && !cancelled) {
        ++FBand;
        FBandPage = 0;
        const int last = LayOutBand(f0);
        HeaderFooterAreas();
        PrintBandRows(f0, last, cancelled);
        f0 = last + 1;
        if (f0 <= FRange.Right && !cancelled) PrintStartNextPage();
        ++FPages;
        ++FBandPage;
    }
    return FPages;
}

// The text heights of the header, footer and cell fonts, the page, and the room a markup title takes.
void TZvGridPrint::MeasurePage()
{
    TPrintTarget& Target = *FTarget;
    TPrintSettings* p = FPrintSettings.get();
    UseFont(p->HeaderFont());
    FHeaderHeight = Target.TextExtent(QStringLiteral("gh")).Y;
    UseFont(p->FooterFont());
    FFooterHeight = Target.TextExtent(QStringLiteral("gh")).Y;
    UseFont(p->Font());
    FTextHeight = Target.TextExtent(QStringLiteral("gh")).Y;
    FMargin = FTextHeight / 8;
    FHalfG = Target.TextExtent(QStringLiteral("g")).X / 2;
    FSpacing = p->UseFixedWidth() ? 0 : p->ColumnSpacing() + 20;
    FCachedRow = -1;

    const TRect page = Target.PageRect();
    FPW = page.Right - page.Left;
    FPH = page.Bottom;
    FScale = 254.0 / TFont::PixelsPerInch;
    FPageRect = {0, 0, FPW, FPH};
    // The count, the pages drawn and the pages passed over before the first
    // drawn one all leave the same room for a markup title, so every pass
    // breaks the pages at the same rows.
    FTitleHeight = FFooterTitleHeight = 0;
    const String title = MarkupTitle();
    if (!title.isEmpty() && AtTop(p->Title())) FTitleHeight = PrintHTMLTitle(title, true);
    if (!title.isEmpty() && AtBottom(p->Title())) FFooterTitleHeight = PrintHTMLTitle(title, true);
}

// Scales the measured columns' print widths to the page as FitToPage asks.
void TZvGridPrint::FitColumnsToPage()
{
    TPrintSettings* p = FPrintSettings.get();
    auto width = [&](int c) { return MaxWidths[std::size_t(c)]; };
    // Fixed columns in front of every band share the page with the range, so
    // fitting counts and scales them with it.
    const std::vector<int> measured = MeasuredColumns();
    std::vector<int> fitted;
    const bool everyBandRepeats = FGrid->FixedCols() > 0 && p->RepeatFixedCols() && FRange.Left > FGrid->FixedCols();
    for (int c : measured)
        if (c >= FRange.Left || everyBandRepeats) fitted.push_back(c);
    if (p->FitToPage() != TFitToPage::fpNever) {
        long long total = 0;
        for (int c : fitted)
            if (IsColumnPrinted(c)) total += width(c) + FSpacing;
        const long long spacing = (long long)fitted.size() * FSpacing;
        double f = total != spacing ? double(FPW - p->RightSize() - p->LeftSize() - spacing) / double(total - spacing) : 1.0;
        if (p->FitToPage() == TFitToPage::fpShrink && f > 1.0) f = 1.0;
        if (p->FitToPage() == TFitToPage::fpGrow && f < 1.0) f = 1.0;
        if (p->FitToPage() == TFitToPage::fpCustom && f != 1.0 && FGrid->OnFitToPage) {
            bool allow = true;
            FGrid->OnFitToPage(FGrid, f, allow);
            if (!allow) f = 1.0;
        }
        // A page narrower than its margins and spacing would give no room at
        // all; the table then keeps a sliver rather than vanishing.
        if (f <= 0.0) f = 0.01;
        FFit = f;
        if (f != 1.0)
            for (int c : measured) MaxWidths[std::size_t(c)] = int(width(c) * f);
    }
}

// The band of columns from f0 on that fits the page: its column offsets (with the repeated fixed
// columns in front, centred when asked); answers the band's last column.
int TZvGridPrint::LayOutBand(int f0)
{
    TPrintSettings* p = FPrintSettings.get();
    auto width = [&](int c) { return MaxWidths[std::size_t(c)]; };
    const int fixedCols = FGrid->FixedCols();
    // A band that starts among the fixed columns prints them itself;
    // repeating them in front as well would print them twice.
    FRepeatCols = fixedCols > 0 && p->RepeatFixedCols() && (f0 != FRange.Left || FRange.Left > fixedCols) &&
                  f0 >= fixedCols;
    int rw = 0;
    if (FRepeatCols)
        for (int i = 0; i < fixedCols; ++i) rw += width(i) + FSpacing;
    int u = rw;
    int last = f0 - 1;
    for (int c = f0; c <= FRange.Right; ++c) {
        if (u + width(c) + FSpacing > FPW - p->RightSize()) break;
        u += width(c) + FSpacing;
        last = c;
    }
    FPageWidth = u;
    if (last < f0 + 1) last = f0 + 1;
    last = std::min(last, FRange.Right);
    if (last < FRange.Right) FBands = true;

    const int left = p->Centered() ? 0 : p->LeftSize();
    Indents[0] = left;
    Indents[std::size_t(f0)] = left;
    for (int c = f0; c <= last; ++c)
        Indents[std::size_t(c) + 1] = Indents[std::size_t(c)] + (IsColumnPrinted(c) ? width(c) + FSpacing : 0);
    // The right edge of the last fixed column is the band's left edge when
    // the band follows the fixed columns at once; otherwise it is set here
    // so an earlier band's centring does not pile up in it.
    if (FRepeatCols)
        for (int i = 1; i <= fixedCols && i < f0; ++i)
            Indents[std::size_t(i)] = Indents[std::size_t(i) - 1] + width(i - 1) + FSpacing;
    if (p->Centered() && u < FPW) {
        const int d = (FPW - u) / 2;
        for (int c = f0; c <= last + 1; ++c) Indents[std::size_t(c)] += d;
        if (FRepeatCols)
            for (int i = 0; i <= fixedCols; ++i)
                if (i < f0) Indents[std::size_t(i)] += d;
    }
    for (int c = f0; c <= last + 1; ++c) Indents[std::size_t(c)] += rw;
    FColStart = f0;
    FColEnd = last;

    return last;
}

// The rows of the range on the band's pages, page by page, with the page events; Cancelled is set
// when the print was cancelled.
void TZvGridPrint::PrintBandRows(int f0, int last, bool& cancelled)
{
    TPrintSettings* p = FPrintSettings.get();
    const int fixedCols = FGrid->FixedCols();
    const int fixedRows = FGrid->FixedRows();
    int r = FRange.Top;
    if (Drawing() && FGrid->OnPrintPage)
        WithPageCanvas([&](TCanvas* c) { FGrid->OnPrintPage(FGrid, c, FPages + 1, FPW, FPH); });
    bool pageStart = true;
    bool rowOnPage = false;
    int y = 0;
    int lastPageRow = -1;
    const bool allRows = FRange.Top <= fixedRows && FRange.Bottom >= FGrid->RowCount() - 1 - FGrid->FixedFooters();
    const TGridExportState step = allRows ? TGridExportState::esExportNewRow : TGridExportState::esExportSelRow;
    auto fits = [&](int row) { return y - PrintRowHeight(row) > FPH + FFA; };
    while (r <= FRange.Bottom && !cancelled) {
        FGrid->ExportNotification(step, r);
        if (pageStart) {
            pageStart = false;
            rowOnPage = false;
            y = -(FHA + p->TitleSpacing() + PrintHeaderFooter());
            if (r > 0 && p->RepeatFixedRows() && fixedRows > 0 && (FPages > 0 || FRange.Top >= fixedRows)) {
                for (int fr = 0; fr < fixedRows; ++fr) {
                    if (FRepeatCols) PrintRowCells(y, 0, fixedCols - 1, fr);
                    y -= PrintRowCells(y, f0, last, fr);
                }
            }
        }
        if (IsRowPrinted(r)) {
            // The first row of a page is placed even when it does not fit:
            // a row taller than the page would otherwise start empty pages
            // for ever. It is clipped at the page's bottom.
            if (fits(r) || !rowOnPage) {
                if (FRepeatCols) PrintRowCells(y, 0, fixedCols - 1, r);
                y -= PrintRowCells(y, f0, last, r);
                rowOnPage = true;
                ++r;
            }
        } else {
            ++r;
        }
        bool newPage = false;
        if (FGrid->OnPrintNewPage) FGrid->OnPrintNewPage(FGrid, r, newPage);
        const bool pageEnds = newPage || (rowOnPage && r <= FRange.Bottom && !fits(r));
        if (Drawing() && (pageEnds || r > FRange.Bottom)) {
            if (FGrid->OnPrintPageDone)
                WithPageCanvas([&](TCanvas* c) { FGrid->OnPrintPageDone(FGrid, c, r, y, FPages + 1, FPW, FPH); });
            if (FGrid->OnPrintCancel) FGrid->OnPrintCancel(FGrid, FPages + 1, cancelled);
        }
        if (pageEnds && r <= FRange.Bottom && !cancelled) {
            PrintPageBorders(f0, last, y);
            lastPageRow = r;
            PrintStartNextPage();
            // Only a preview stops early: a fast print job has no page
            // total and asks for every page, so stopping there would
            // leave rows off the paper.
            if (FFastPrint && FMode == TPrintMode::pmPreview && FPrintPageFrom < FPages) r = FRange.Bottom + 1;
            ++FPages;
            ++FBandPage;
            pageStart = true;
        }
    }
    if (lastPageRow != r) PrintPageBorders(f0, last, y);
}

void TZvGridPrint::PrintStartNextPage()
{
    if (!PageInRange(FPages + 2)) return;
    if (FMode == TPrintMode::pmPrint && FPages + 1 >= FPrintPageFrom) FTarget->NewPage();
    if (Drawing() && FGrid->OnPrintPage)
        WithPageCanvas([&](TCanvas* c) { FGrid->OnPrintPage(FGrid, c, FPages + 2, FPW, FPH); });
}

void TZvGridPrint::WithPageCanvas(const std::function<void(TCanvas*)>& Fire)
{
    FTarget->PaintDevice(TRect{0, 0, FPW, FPH}, [&](TCanvas& Canvas, const TRect&) { Fire(&Canvas); });
}

// ---- Page rendering --------------------------------------------------------------------------

String TZvGridPrint::PrintPageNumberText() const
{
    const TPrintSettings* p = FPrintSettings.get();
    String text;
    if (FBands) {
        text = QStringLiteral("%1-%2").arg(FBandPage + 1).arg(FBand);
        FGrid->FirePrintGetPageNum(FBandPage + 1, FBand, text);
        return text;
    }
    text = String::number(FPages + 1 + p->PageNumberOffset());
    if (!p->PageNumSep().isEmpty() && FPageCount > 1 && FPageCount != UnknownPageTotal)
        text += p->PageNumSep() + String::number(FPageCount + p->MaxPagesOffset());
    FGrid->FirePrintGetPageNum(FPages + 1, FBand, text);
    return text;
}

String TZvGridPrint::MarkupTitle() const
{
    const TPrintSettings* p = FPrintSettings.get();
    const TStringList* lines = p->TitleLines();
    String htmlTitle;
    if (p->TitleText().isEmpty() && CellTextKind(lines->Text(), true) == ctHTML)
        for (int i = 0; i < lines->Count(); ++i) htmlTitle += lines->Strings(i);
    return htmlTitle;
}

int TZvGridPrint::PrintHeaderFooter(bool MeasureOnly)
{
    FFontScale = FFit;
    const TScopeExit restore([this] { FFontScale = 1.0; });
    if (!Drawing() || !PageInRange(FPages + 1)) return FTitleHeight;
    const TPrintSettings* p = FPrintSettings.get();
    String texts[7];   // by TPrintPosition; 0 unused
    // The blanks stay even around empty parts, as the page item's own do.
    auto place = [&](TPrintPosition pos, const String& item) {
        if (pos == TPrintPosition::ppNone) return;
        String& t = texts[int(pos)];
        t = AtLeft(pos) ? item + u' ' + t : t + u' ' + item;
    };
    if (!MeasureOnly) {
        const TDateTime now = Now();
        place(p->Time(), FormatDateTime(QStringLiteral("hh:nn"), now));
        place(p->Date(), FormatDateTime(p->DateFormat(), now));
        place(p->PageNr(), p->PagePrefix() + u' ' + PrintPageNumberText() + u' ' + p->PageSuffix());
    }
    const TStringList* lines = p->TitleLines();
    const String htmlTitle = MarkupTitle();
    if (!p->TitleText().isEmpty()) {
        place(p->Title(), p->TitleText());
    } else if (htmlTitle.isEmpty() && lines->Count() > 0 && p->Title() != TPrintPosition::ppNone) {
        String& t = texts[int(p->Title())];
        t = AtLeft(p->Title()) ? JoinWithSpace(lines->Strings(0), t) : JoinWithSpace(t, lines->Strings(0));
    }
    auto xFor = [&](TPrintPosition pos, const String& text) {
        const int w = FTarget->TextExtent(text).X;
        if (AtLeft(pos)) return p->LeftSize();
        if (pos == TPrintPosition::ppTopRight || pos == TPrintPosition::ppBottomRight) return FPW - w - 20 - p->RightSize();
        return (FPW - w) / 2;
    };
    // Title lines below the first stand under it whatever gives the title
    // item, as the header and footer areas leave room for them.
    const bool moreLines = htmlTitle.isEmpty() && lines->Count() > 1;
    if (!MeasureOnly) {
        // The fonts are at the fit factor here, so their lines are measured anew.
        UseFont(p->HeaderFont());
        const int headerLine = FTarget->TextExtent(QStringLiteral("gh")).Y;
        for (TPrintPosition pos : {TPrintPosition::ppTopLeft, TPrintPosition::ppTopRight, TPrintPosition::ppTopCenter})
            if (!texts[int(pos)].isEmpty()) FTarget->TextOut(xFor(pos, texts[int(pos)]), -p->HeaderSize(), texts[int(pos)]);
        if (moreLines && AtTop(p->Title()))
            for (int k = 2; k <= lines->Count(); ++k)
                FTarget->TextOut(xFor(p->Title(), lines->Strings(k - 1)), -p->HeaderSize() - (k - 1) * headerLine,
                                 lines->Strings(k - 1));
    }
    if (!htmlTitle.isEmpty() && AtTop(p->Title()) && !MeasureOnly) PrintHTMLTitle(htmlTitle, false);
    if (!MeasureOnly) {
        UseFont(p->FooterFont());
        const int footerLine = FTarget->TextExtent(QStringLiteral("gh")).Y;
        // The footer's lines stand as one block on the footer's base line:
        // title lines below the first would run off the paper, so the block
        // grows upward into the room the footer area keeps for them.
        const int below = moreLines && AtBottom(p->Title()) ? int(lines->Count()) - 1 : 0;
        const int fy = FPH + footerLine + FMargin + p->FooterSize() + below * footerLine;
        for (TPrintPosition pos : {TPrintPosition::ppBottomLeft, TPrintPosition::ppBottomRight, TPrintPosition::ppBottomCenter})
            if (!texts[int(pos)].isEmpty()) FTarget->TextOut(xFor(pos, texts[int(pos)]), fy, texts[int(pos)]);
        for (int k = 2; k <= below + 1; ++k)
            FTarget->TextOut(xFor(p->Title(), lines->Strings(k - 1)), fy - (k - 1) * footerLine, lines->Strings(k - 1));
        if (!htmlTitle.isEmpty() && AtBottom(p->Title())) PrintHTMLTitle(htmlTitle, false, fy);
        UseFont(p->Font());
    }
    return FTitleHeight;
}

// Markup titles are laid out by the same renderer as markup cells, on the
// target's device pixels; the height comes back in the engine's units so the
// engine can add it to the header area.
int TZvGridPrint::PrintHTMLTitle(const String& Title, bool MeasureOnly, int FooterTop)
{
    const TPrintSettings* p = FPrintSettings.get();
    const bool top = AtTop(p->Title());
    TFont* font = top ? p->HeaderFont() : p->FooterFont();
    THTMLDrawParams params = PrintMarkupParams();
    params.WordWrap = false;
    params.MeasureOnly = true;
    THTMLDrawResult measured;
    TBitmap scratch;
    scratch.SetSize(1, 1);
    PrepareDeviceCanvas(*scratch.Canvas(), font, font->Size());
    DrawHTMLText(*scratch.Canvas(), Title, TRect{0, 0, 0, 0}, params, measured);
    const double device = FTarget->DeviceScale() > 0 ? FTarget->DeviceScale() : 1.0;
    const int height = int(std::lround(std::lround(measured.YSize / device) * FScale));
    if (MeasureOnly) return height;
    // At the bottom the title keeps above the footer's texts, in the room the
    // footer area keeps for it, so it stays on the paper whatever the footer size.
    const TRect area = top ? TRect{p->LeftSize(), -p->HeaderSize(), FPW, -p->HeaderSize() - height}
                           : TRect{p->LeftSize(), FooterTop + height, FPW, FooterTop};
    params.MeasureOnly = false;
    FTarget->PaintDevice(area, [&](TCanvas& Canvas, const TRect& R) {
        PrepareDeviceCanvas(Canvas, font, font->Size());
        THTMLDrawResult drawn;
        DrawHTMLText(Canvas, Title, R, params, drawn);
    });
    return height;
}

void TZvGridPrint::PrepareDeviceCanvas(TCanvas& Canvas, TFont* Font, double Points) const
{
    Canvas.Font()->Assign(Font);
    const double pixels = Points * TFont::PixelsPerInch / 72.0 * FTarget->DeviceScale();
    Canvas.Font()->SetHeight(-std::max(1, int(std::lround(pixels))));
    Canvas.Brush()->SetStyle(TBrushStyle::bsClear);
}

THTMLDrawParams TZvGridPrint::PrintMarkupParams() const
{
    THTMLDrawParams params;
    params.Images = FGrid->GridImages();
    params.Pictures = FGrid->PictureContainer();
    params.PictureCache = FGrid->PictureCache();
    params.URLColor = FGrid->URLColor();
    params.WordWrap = !FGrid->EnhTextSize();
    params.Print = true;
    params.ResFactor = FTarget->DeviceScale();
    params.RightToLeft = FGrid->UseRightToLeftReading();
    return params;
}

void TZvGridPrint::PrintPageBorders(int First, int Last, int BottomY)
{
    if (!Drawing() || !PageInRange(FPages + 1)) return;
    const TPrintSettings* p = FPrintSettings.get();
    const TPrintBorders b = p->Borders();
    const int w = b == TPrintBorders::pbDouble ? 10 : 2;
    const TPenStyle style = p->BorderStyle();
    const int top = -FHA - p->TitleSpacing();
    const int bottom = BottomY + FMargin / 2;
    const int left = FRepeatCols ? Indents[0] : Indents[std::size_t(First)];
    const int right = Indents[std::size_t(Last) + 1];
    if (b == TPrintBorders::pbAround || b == TPrintBorders::pbAroundVertical || b == TPrintBorders::pbAroundHorizontal) {
        FTarget->Line(left, top, right, top, clBlack, w, style);
        FTarget->Line(right, top, right, bottom, clBlack, w, style);
        FTarget->Line(right, bottom, left, bottom, clBlack, w, style);
        FTarget->Line(left, bottom, left, top, clBlack, w, style);
    }
    if (b == TPrintBorders::pbDouble || b == TPrintBorders::pbHorizontal || b == TPrintBorders::pbAroundHorizontal)
        FTarget->Line(left, bottom, right, bottom, clBlack, w, style);
    if ((b == TPrintBorders::pbDouble || b == TPrintBorders::pbVertical || b == TPrintBorders::pbAroundVertical) && FRepeatCols)
        for (int i = 0; i < FGrid->FixedCols(); ++i) FTarget->Line(Indents[std::size_t(i)], top, Indents[std::size_t(i)], bottom, clBlack, w, style);
}

int TZvGridPrint::PrintRowCells(int Y, int First, int Last, int ARow)
{
    FFontScale = FFit;
    const TScopeExit restore([this] { FFontScale = 1.0; });
    const TPrintSettings* p = FPrintSettings.get();
    const int rh = 2 * FMargin + PrintRowHeight(ARow) + p->RowSpacing();
    if (!Drawing() || !PageInRange(FPages + 1) || First > Last) return rh;
    TBrush brush;
    TFont font;
    for (int t = First; t <= Last; ++t) {
        if (!IsColumnPrinted(t)) continue;
        const int c = FGrid->RealColIndex(t);
        const TPoint ext = FGrid->CellExt(c, ARow);
        int cw = 0;
        for (int i = 0; i <= ext.X && t + i < int(MaxWidths.size()); ++i) cw += MaxWidths[std::size_t(t + i)] + FSpacing;
        // The rows a merged cell covers below its own are measured from the screen.
        auto screenRow = [&](int r) {
            const int q = int((FGrid->RowHeights(r) - 4) * FScale);
            return q + q / 8 + 2 * FMargin + p->RowSpacing();
        };
        int ch = rh;
        if (p->NoAutoSizeRow() && ext.Y > 0) {
            ch = 0;
            for (int r = ARow; r <= ARow + ext.Y && r < FGrid->RowCount(); ++r) ch += screenRow(r);
        } else {
            for (int r = ARow + 1; r <= ARow + ext.Y && r < FGrid->RowCount(); ++r) ch += screenRow(r);
        }
        TRect cell{Indents[std::size_t(t)], Y, Indents[std::size_t(t)] + cw, Y - ch};
        // A cell reaching below the footer limit is cut to its first row.
        bool bottomSide = true;
        if (cell.Bottom < FPH + p->FooterSize()) {
            cell.Bottom = Y - rh;
            bottomSide = false;
        }
        const int pageRight = Indents[std::size_t(Last) + 1];
        if (cell.Right > FPW) cell.Right = pageRight;

        TCellBorders sides;
        switch (p->Borders()) {
        case TPrintBorders::pbSingle:
        case TPrintBorders::pbDouble: sides = TCellBorders{TCellBorder::cbTop, TCellBorder::cbLeft, TCellBorder::cbRight, TCellBorder::cbBottom}; break;
        case TPrintBorders::pbVertical:
        case TPrintBorders::pbAroundVertical: sides = TCellBorders{TCellBorder::cbLeft, TCellBorder::cbRight}; break;
        case TPrintBorders::pbHorizontal:
        case TPrintBorders::pbAroundHorizontal: sides = TCellBorders{TCellBorder::cbTop, TCellBorder::cbBottom}; break;
        default: break;
        }
        TPen pen;
        pen.SetWidth(1);
        pen.SetColor(p->BorderColor());
        FGrid->FireGetCellPrintBorder(c, ARow, &pen, sides);

        if (FGrid->IsBaseCell(c, ARow)) {
            TColor colorTo = clNone;
            TAlignment ha = TAlignment::taLeftJustify;
            TVAlignment va = TVAlignment::vtaTop;
            bool ww = false;
            CellVisuals(c, ARow, brush, colorTo, font, ha, va, ww);
            String text;
            if (!IsDataGraphicCell(FGrid, c, ARow)) {
                text = FGrid->GetFormattedCell(c, ARow);
                if (CellTextKind(text, FGrid->EnableHTML()) == ctFormula) text = FGrid->CalculatedCellText(c, ARow);
            }
            // Without a border line on a side the fill keeps off that side's
            // neighbour, so adjacent cells never paint over each other.
            const int inset = 2 * pen.Width();
            const TRect fill{cell.Left + (sides.Contains(TCellBorder::cbLeft) ? 0 : inset),
                             cell.Top - (sides.Contains(TCellBorder::cbTop) ? 0 : inset), cell.Right, cell.Bottom};
            FGrid->CellAlignment(c, ARow, ha, va);
            if (brush.Color() != clNone) FTarget->Fill(fill, brush.Color(), colorTo);
            const TRect textArea = PrintCellGraphic(c, ARow, cell);
            UseFont(&font);
            PrintCellText(TCellText{c, ARow, t, Last, ext, rh, textArea, ha, va, ww, &font}, text);
            UseFont(p->Font());
            PrintCellCustomDraw(c, ARow, cell);
        }
        // Covered cells of a merged area draw no lines inside it.
        const bool xMerged = FGrid->IsXMergedCell(c, ARow), yMerged = FGrid->IsYMergedCell(c, ARow);
        if (!FGrid->IsBaseCell(c, ARow)) {
            if (xMerged) sides = sides - TCellBorders{TCellBorder::cbLeft, TCellBorder::cbRight};
            if (yMerged) sides = sides - TCellBorders{TCellBorder::cbTop, TCellBorder::cbBottom};
        }
        if (yMerged && ext.Y == 0) sides = sides - TCellBorders{TCellBorder::cbTop};
        if (xMerged && ext.X == 0) sides = sides - TCellBorders{TCellBorder::cbLeft};
        if (!bottomSide) sides = sides - TCellBorders{TCellBorder::cbBottom};
        const int w = FMode == TPrintMode::pmPrint ? int(std::lround(pen.Width() * FScale)) : pen.Width();
        const TColor col = pen.Color();
        const TPenStyle style = pen.Style();
        const int lx = t == First ? cell.Left : cell.Left - w;
        if (sides.Contains(TCellBorder::cbLeft)) FTarget->Line(lx, cell.Top, lx, cell.Bottom, col, w, style);
        if (sides.Contains(TCellBorder::cbRight)) FTarget->Line(cell.Right, cell.Top, cell.Right, cell.Bottom, col, w, style);
        if (sides.Contains(TCellBorder::cbTop)) FTarget->Line(cell.Left, cell.Top, cell.Right, cell.Top, col, w, style);
        if (sides.Contains(TCellBorder::cbBottom)) FTarget->Line(cell.Left, cell.Bottom, cell.Right, cell.Bottom, col, w, style);
    }
    return rh;
}

// ---- Cell text -------------------------------------------------------------------------------


int TZvGridPrint::Escapement(int Angle) const
{
    // Some drivers turn text the other way round on paper; the fix flips the
    // sign, except where the driver turns landscape pages by 270 degrees.
    if (FMode == TPrintMode::pmPrint && FPrinterDriverFix && PrinterOrientationAngle() != 270) return Angle * 10;
    return Angle * -10;
}

void TZvGridPrint::PrintCellText(const TCellText& Cell, const String& Text)
{
    const TRect& area = Cell.Area;
    if (Text.isEmpty() || area.Right <= area.Left || area.Top <= area.Bottom) return;
    const TPrintSettings* p = FPrintSettings.get();
    const int kind = CellTextKind(Text, FGrid->EnableHTML());
    const int two = int(std::lround(2 * FScale));
    if (kind == ctHTML) {
        FTarget->PaintDevice(area, [&](TCanvas& Canvas, const TRect& R) {
            TRect r = R;
            r.Right -= FHalfG + two;
            r.Bottom += int(std::lround(FMargin * FScale));
            PrepareDeviceCanvas(Canvas, Cell.Font, int(Cell.Font->Size() * FFit));
            THTMLDrawResult result;
            DrawHTMLText(Canvas, Text, r, PrintMarkupParams(), result);
        });
        return;
    }
    if (kind == ctRichText) {
        FTarget->PaintDevice(area, [&](TCanvas& Canvas, const TRect& R) {
            PrepareDeviceCanvas(Canvas, Cell.Font, Cell.Font->Size() * FFit);
            FGrid->DrawRichTextCell(Cell.Col, Cell.Row, R, &Canvas);
        });
        return;
    }
    int angle = 0;
    const bool rotated = FGrid->IsRotated(Cell.Col, Cell.Row, angle) && angle != 0;
    const unsigned bidi = FGrid->UseRightToLeftReading() ? DT_RTLREADING : 0;
    if (Cell.WordWrap && p->NoAutoSize() && !rotated) {
        TRect r = area;
        if (r.Right > FPW) r.Right = Indents[std::size_t(Cell.Last) + 1];
        r.Left += two;
        unsigned flags = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL | bidi;
        if (Cell.HA != TAlignment::taRightJustify) r.Left += FHalfG;
        if (Cell.HA != TAlignment::taLeftJustify) r.Right -= FHalfG;
        if (Cell.HA == TAlignment::taRightJustify) flags |= DT_RIGHT;
        if (Cell.HA == TAlignment::taCenter) flags |= DT_CENTER;
        FTarget->DrawText(r, Text, flags);
        return;
    }
    const QStringList lines = CellLines(Text);
    if (FGrid->Multilinecells() && lines.size() > 1) PrintCellLines(Cell, lines);
    else PrintCellLine(Cell, lines.first());
}

void TZvGridPrint::PrintCellLine(const TCellText& Cell, String Line)
{
    const TPrintSettings* p = FPrintSettings.get();
    if (FGrid->URLShow() && !FGrid->URLFull()) StripURLScheme(Line);
    const TRect& area = Cell.Area;
    TRect r = area;
    r.Bottom = r.Top - Cell.RH - p->RowSpacing();
    if (r.Right > FPW) r.Right = Indents[std::size_t(Cell.Last) + 1];
    int angle = 0;
    if (FGrid->IsRotated(Cell.Col, Cell.Row, angle) && angle != 0) {
        PrintTurnedLines(Cell, QStringList{Line}, angle, 0, FTarget->TextExtent(Line).Y);
        return;
    }
    unsigned flags = DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL;
    if (Cell.HA == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (Cell.HA == TAlignment::taCenter) flags |= DT_CENTER;
    if (FGrid->EnhTextSize() && p->NoAutoSize()) {
        // The offset moves the text into the cell, down the page.
        TRect e = area;
        e.Left += FGrid->XYOffset().X;
        e.Top = r.Top - FGrid->XYOffset().Y;
        FTarget->DrawText(e, Line, flags | DT_END_ELLIPSIS);
        return;
    }
    if (Cell.VA == TVAlignment::vtaCenter) flags |= DT_VCENTER;
    if (Cell.VA == TVAlignment::vtaBottom) flags |= DT_BOTTOM;
    r.Bottom -= Cell.Ext.Y * (p->RowSpacing() + Cell.RH);
    r.Top -= FMargin;
    if (Cell.HA != TAlignment::taRightJustify) r.Left += FHalfG;
    if (Cell.HA != TAlignment::taLeftJustify) r.Right -= FHalfG;
    FTarget->DrawText(r, Line, flags);
}

void TZvGridPrint::PrintCellLines(const TCellText& Cell, const QStringList& Lines)
{
    const TPrintSettings* p = FPrintSettings.get();
    const TRect& area = Cell.Area;
    const int spacing = p->RowSpacing();
    const int step = (FTarget->TextExtent(QStringLiteral("gh")).Y + spacing) * 9 / 8;
    const int advance = step - spacing;
    int angle = 0;
    if (FGrid->IsRotated(Cell.Col, Cell.Row, angle) && angle != 0) {
        PrintTurnedLines(Cell, Lines, angle, advance, advance * int(Lines.size()));
        return;
    }
    const int block = advance * int(Lines.size());
    int drop = 0;
    if (Cell.Ext.X == 0 && Cell.Ext.Y == 0) {
        if (Cell.VA == TVAlignment::vtaCenter) drop = (Cell.RH - block) / 2;
        else if (Cell.VA == TVAlignment::vtaBottom) drop = Cell.RH - block;
    }
    int top = area.Top;
    for (int i = 0; i < int(Lines.size()); ++i) {
        const String& line = Lines[i];
        const int w = FTarget->TextExtent(line).X;
        int x = area.Left + FHalfG;
        if (Cell.HA == TAlignment::taRightJustify) x = area.Right - FHalfG - w;
        else if (Cell.HA == TAlignment::taCenter) x = area.Left + (area.Right - area.Left - w) / 2;
        FTarget->TextRect(area, x, top - drop, line, 0);
        top -= advance;
    }
}

// Turned lines are placed as one block: the block's turned box finds its start
// in the cell as a single turned line does, and each further line starts one
// line step across the text's direction (to the right for upward text), each
// aligned within the block's width. The room is the cell's text rectangle
// reaching over the rows and columns of a merge, inset by half a "g" at the
// top and the bottom for placing, so turned text keeps off the neighbouring
// rows; the text is clipped to the whole room only.
void TZvGridPrint::PrintTurnedLines(const TCellText& Cell, const QStringList& Lines, int Angle, int Advance, int Height)
{
    const TPrintSettings* p = FPrintSettings.get();
    TRect r = Cell.Area;
    r.Bottom = r.Top - Cell.RH - p->RowSpacing() - Cell.Ext.Y * (p->RowSpacing() + Cell.RH);
    if (r.Right > FPW) r.Right = Indents[std::size_t(Cell.Last) + 1];
    const TRect clip = r;
    r.Top -= FHalfG;
    r.Bottom += FHalfG;
    int widest = 0;
    std::vector<int> widths;
    for (const String& l : Lines) widest = std::max(widest, widths.emplace_back(FTarget->TextExtent(l).X));
    const double a = Angle * std::numbers::pi / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const auto projected = [](double v) { return std::abs(int(v)); };
    TRect origin = r;
    RotatedTextOrigin(origin, int(Cell.HA), int(Cell.VA), Angle, -projected(ca * Height), -projected(sa * widest),
                      projected(sa * Height), projected(ca * widest));
    for (int i = 0; i < int(Lines.size()); ++i) {
        int shift = 0;
        if (Cell.HA == TAlignment::taRightJustify) shift = widest - widths[std::size_t(i)];
        else if (Cell.HA == TAlignment::taCenter) shift = (widest - widths[std::size_t(i)]) / 2;
        // Along the text by the shift, across it (its "down") by the line steps.
        const double along = shift, across = double(i) * Advance;
        const int x = origin.Left + int(std::lround(along * ca + across * sa));
        const int y = origin.Top + int(std::lround(along * sa - across * ca));
        FTarget->TextRect(clip, x, y, Lines[i], Escapement(Angle));
    }
}

void TZvGridPrint::PrintCellCustomDraw(int ACol, int ARow, const TRect& Cell)
{
    if (!FGrid->OnCustomCellDraw) return;
    TFont* font = FPrintSettings->Font();
    FTarget->PaintDevice(Cell, [&](TCanvas& Canvas, const TRect& R) {
        PrepareDeviceCanvas(Canvas, font, font->Size());
        FGrid->OnCustomCellDraw(FGrid, &Canvas, ACol, ARow, TGridDrawState{}, R, true);
    });
}

// ---- Jobs ------------------------------------------------------------------------------------

bool TZvGridPrint::PrintJob(TPrintTarget& Target, TGridRect Range, bool SelectedOnly)
{
    FGrid->ExportNotification(TGridExportState::esExportStart, -1);
    const TScopeExit done([this] { FGrid->ExportNotification(TGridExportState::esExportDone, -1); });
    FRange = Range;
    FPrevRect = Target.PageRect();
    FIsPrintPreview = false;
    int pages = UnknownPageTotal;
    if (!FFastPrint) {
        FPrintPageFrom = 1;
        FPrintPageTo = 0;   // the count draws nothing
        pages = PrintPages(Target, TPrintMode::pmPrintCount, -1, SelectedOnly);
    }
    FPrintPageFrom = 1;
    FPrintPageTo = pages;
    FPrintNrOfPages = pages;
    if (FGrid->OnPrintStart) {
        FGrid->OnPrintStart(FGrid, pages, FPrintPageFrom, FPrintPageTo);
        if (FPrintPageFrom == 0 || FPrintPageTo == 0 || FPrintPageFrom > FPrintPageTo) return false;
    }
    FPrintNrOfPages = FPrintPageTo;
    PrintPages(Target, TPrintMode::pmPrint, pages, SelectedOnly);
    return true;
}

void TZvGridPrint::PrintPreviewJob(TPrintTarget& Target, TGridRect Range, bool SelectedOnly)
{
    FGrid->ExportNotification(TGridExportState::esExportStart, -1);
    const TScopeExit done([this] {
        FIsPrintPreview = false;
        FGrid->ExportNotification(TGridExportState::esExportDone, -1);
    });
    FRange = Range;
    FPrevRect = Target.PageRect();
    // A print job may have left a range of pages; a preview shows one page,
    // the first of it, never several drawn over each other.
    FPrintPageTo = FPrintPageFrom;
    int pages = 1;
    if (!FFastPrint) {
        pages = PrintPages(Target, TPrintMode::pmPreviewCount, -1, SelectedOnly);
        FPrintNrOfPages = pages;
    }
    FIsPrintPreview = true;
    int from = 1, to = pages;
    if (FGrid->OnPrintStart) FGrid->OnPrintStart(FGrid, pages, from, to);
    if (from > 0 && to > 0 && to >= from) PrintPages(Target, TPrintMode::pmPreview, pages, SelectedOnly);
}

void TZvGridPrint::PrintDrawRect(TPrintTarget& Target, TGridRect Range)
{
    FRange = Range;
    FPrevRect = Target.PageRect();
    FPrintPageFrom = FPrintPageTo = FPrintNrOfPages = 1;
    PrintPages(Target, TPrintMode::pmPrint, 1, false);
}

// ---- The grid's members ----------------------------------------------------------------------

TZvGridPrint& TZvStringGrid::PrintService() const { return MadeOnFirstUse(d->FPrintService, this); }
void TServiceEnd::operator()(TZvGridPrint* Service) const { delete Service; }

bool TZvGridProperties::PrinterDriverFix() const { return Grid().PrintService().PrinterDriverFix(); }
void TZvGridProperties::SetPrinterDriverFix(bool Value) { Grid().PrintService().SetPrinterDriverFix(Value); }
TPrintSettings* TZvGridProperties::PrintSettings() const { return Grid().PrintService().Settings(); }
void TZvGridProperties::SetPrintSettings(TPrintSettings* Value) { PrintSettings()->Assign(Value); }
int TZvStringGrid::PrintNrOfPages() const { return PrintService().NrOfPages(); }
bool TZvStringGrid::FastPrint() const { return PrintService().FastPrint(); }
void TZvStringGrid::SetFastPrint(bool Value) { PrintService().SetFastPrint(Value); }
double TZvStringGrid::Fontscalefactor() const { return PrintService().FontScale(); }
TRect TZvStringGrid::PrevRect() const { return PrintService().PrevRect(); }
TRect TZvStringGrid::PrintPageRect() const { return PrintService().PageRect(); }
int TZvStringGrid::PrintPageWidth() const { return PrintService().PageWidth(); }
int TZvStringGrid::PrintColStart() const { return PrintService().ColStart(); }
int TZvStringGrid::PrintColEnd() const { return PrintService().ColEnd(); }

int TZvStringGrid::MapFontHeight(int PointSize) const
{
    return -int(PointSize * 254.0 / 72.0 * PrintService().FontScale());
}

int TZvStringGrid::MapFontSize(int Height) const { return int(Height * 72.0 / 254.0); }

int TZvStringGrid::GetPrintColWidth(int ACol) const
{
    CheckPrintColumn(ACol);
    return PrintService().PrintColWidth(ACol);
}

int TZvStringGrid::GetPrintColOffset(int ACol) const
{
    CheckPrintColumn(ACol);
    return PrintService().PrintColOffset(ACol);
}

void TZvStringGrid::PrintTo(TPrintTarget* Target, TGridRect Gridrect, bool SelectedOnly)
{
    PrintService().PrintJob(*Target, Gridrect, SelectedOnly);
}

void TZvStringGrid::PrintDrawRect(TCanvas* Canvas, TRect DrawRect, TGridRect Gridrect)
{
    if (!Canvas || !Canvas->Painter() || TCanvasPrintTarget::PageArea(*Canvas, DrawRect).Width() <= 0) return;
    TCanvasPrintTarget target(*Canvas, DrawRect);
    PrintService().PrintDrawRect(target, Gridrect);
}

void TZvStringGrid::PrintDraw(TCanvas* Canvas, TRect DrawRect)
{
    PrintDrawRect(Canvas, DrawRect, {0, 0, ColCount() - 1, RowCount() - 1});
}

void TZvStringGrid::PrintOnPrinter(TGridRect Gridrect, bool SelectedOnly)
{
    TPrinter* printer = Printer();
    const TPrintSettings* p = PrintSettings();
    if (!p->UseDefaultOrientation()) printer->SetLandscape(p->Orientation() == TPrinterOrientation::poLandscape);
    printer->SetTitle(p->JobName());
    printer->BeginDoc();
    const TScopeExit end([printer] { printer->EndDoc(); });
    TPainterPrintTarget target(printer->Painter(), printer->Resolution(), printer->PageWidth(), printer->PageHeight(),
                               [printer] { printer->NewPage(); });
    // A page range refused by OnPrintStart leaves no document behind.
    if (!PrintService().PrintJob(target, Gridrect, SelectedOnly)) printer->Abort();
}

void TZvStringGrid::PrintDrawRect(TPrintTarget* Target, TGridRect Gridrect)
{
    PrintService().PrintDrawRect(*Target, Gridrect);
}

void TZvStringGrid::PrintRect(TGridRect Gridrect) { PrintOnPrinter(Gridrect, false); }

void TZvStringGrid::Print() { PrintOnPrinter({0, 0, ColCount() - 1, RowCount() - 1}, false); }

void TZvStringGrid::PrintSelection() { PrintOnPrinter(Selection(), false); }

void TZvStringGrid::PrintSelectedRows() { PrintOnPrinter({0, 0, ColCount() - 1, RowCount() - 1}, true); }

void TZvStringGrid::PrintSelectedCols() { PrintSelectedRows(); }

// ---- Preview ---------------------------------------------------------------------------------

int TZvStringGrid::PreviewPage() const { return PrintService().PreviewPage(); }
void TZvStringGrid::SetPreviewPage(int Value) { PrintService().SetPreviewPage(Value); }
bool TZvStringGrid::IsPrintPreview() const { return PrintService().IsPrintPreview(); }

void TZvStringGrid::PrintPreviewTo(TPrintTarget* Target, TGridRect Gridrect, bool SelectedOnly)
{
    PrintService().PrintPreviewJob(*Target, Gridrect, SelectedOnly);
}

void TZvStringGrid::PrintPreviewRect(TCanvas* Canvas, TRect Displayrect, TGridRect Gridrect, bool SelectedOnly)
{
    if (!Canvas) return;
    if (Displayrect.Width() <= 0 || Displayrect.Height() <= 0) {
        PrintService().PreviewNoArea();
        return;
    }
    // A canvas with nothing to paint on (a graphic control's outside its
    // paint, one without a device) still gets the page count and the
    // events: the page is laid out at the display area's size on a scratch
    // image that nobody sees. Only its resolution counts, which measures the
    // text; what falls outside its one pixel is clipped, so a large area
    // costs no memory.
    QImage scratch;
    QPainter scratchPainter;
    QPainter* painter = Canvas->Painter();
    if (painter && !painter->isActive()) painter = nullptr;
    if (!painter) {
        scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        scratch.setDotsPerMeterX(int(std::lround(TFont::PixelsPerInch / 0.0254)));
        scratch.setDotsPerMeterY(int(std::lround(TFont::PixelsPerInch / 0.0254)));
        scratchPainter.begin(&scratch);
        painter = &scratchPainter;
    }
    // The display area is the paper, at the screen's scale.
    TPainterPrintTarget target(painter, TFont::PixelsPerInch, Displayrect.Width(), Displayrect.Height());
    PrintPreviewTo(&target, Gridrect, SelectedOnly);
}

void TZvStringGrid::PrintPreview(TCanvas* Canvas, TRect Displayrect)
{
    PrintPreviewRect(Canvas, Displayrect, {0, 0, ColCount() - 1, RowCount() - 1});
}

void TZvStringGrid::PrintPreviewSelection(TCanvas* Canvas, TRect Displayrect)
{
    PrintPreviewRect(Canvas, Displayrect, Selection());
}

void TZvStringGrid::PrintPreviewSelectedRows(TCanvas* Canvas, TRect Displayrect)
{
    PrintPreviewRect(Canvas, Displayrect, {0, 0, ColCount() - 1, RowCount() - 1}, true);
}

int TZvStringGrid::PrintPreviewDialog()
{
    return Printer()->ExecutePreview([this] {
        PrintOnPrinter({0, 0, ColCount() - 1, RowCount() - 1}, false);
    });
}

void TZvStringGrid::PrintPreviewSelectedCols(TCanvas* Canvas, TRect Displayrect)
{
    PrintPreviewSelectedRows(Canvas, Displayrect);
}

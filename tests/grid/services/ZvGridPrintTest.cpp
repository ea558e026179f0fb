// The page engine on a recording target with fixed metrics: bands, fitting,
// row paging, repeated fixed rows and columns, selected rows, page ranges,
// header and footer texts, and the job's notifications.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "platform/Forms.h"
#include "platform/Printers.h"

#include <QDialog>
#include <QPainter>
#include <QRegularExpression>
#include <QPrintPreviewWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The calls that put text on the page.
bool IsText(const String& l)
{
    return l.startsWith("text ") || l.startsWith("drawtext ") || l.startsWith("textrect ");
}

// 200 mm by 280 mm.
constexpr TRect Page{0, 0, 2000, -2800};

struct ExportLog : TZvStringGrid {
    using TZvStringGrid::TZvStringGrid;
    QStringList Steps;
    void ExportNotification(TGridExportState AState, int ARow) override
    {
        Steps << QStringLiteral("%1:%2").arg(int(AState)).arg(ARow);
    }
};

struct GridPrint : GridOnForm<ExportLog> {
    void SetUp() override
    {
        PlaceGrid({480, 320}, {460, 300});
        Fill(3, 4);
    }
    void Fill(int cols, int rows)
    {
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) grid->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
    }
    QStringList Run(TRect page = Page, bool selectedOnly = false)
    {
        TRecordingPrintTarget target(page);
        grid->PrintTo(&target, {0, 0, grid->ColCount() - 1, grid->RowCount() - 1}, selectedOnly);
        return target.Log;
    }
    // The texts drawn, page by page.
    static std::vector<QStringList> Pages(const QStringList& log)
    {
        std::vector<QStringList> pages(1);
        for (const String& l : log) {
            if (l == "page") pages.emplace_back();
            else if (IsText(l)) pages.back() << l.section(u'"', 1, 1);
        }
        return pages;
    }
};

// Only the texts with their positions, to pin a layout in a few lines.
QStringList Texts(const QStringList& log)
{
    QStringList out;
    for (const String& l : log)
        if (IsText(l) || l == "page") out << l;
    return out;
}

TEST_F(GridPrint, OneBandGolden)
{
    // Columns 3 characters of 14 wide plus 20 spacing, centred on the page;
    // rows the text height 28 + 28/8 + 2 margins of 3; one page, plain number.
    grid->SetColCount(2);
    grid->SetRowCount(2);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomCenter);
    const QStringList log = Run();
    const QStringList golden = {
        "font Tahoma 28 0 ff000008",
        "text 972,-2769 \"  1 \"",
        "fill 938,0,1000,-37 ffffff to f0f0f0",
        "font Tahoma 28 1 ff000008",   // fixed cells in the bold fixed font
        // Inset by half a "g" at the left, the margin from the top; the row's height tall.
        "drawtext 945,-3,1000,-37 singleline|noprefix|editcontrol \"0.0\"",
        "line 938,0 938,-37 000000 w3",
        "line 1000,0 1000,-37 000000 w3",
        "line 938,0 1000,0 000000 w3",
        "line 938,-37 1000,-37 000000 w3",
        "fill 1000,0,1062,-37 ffffff to f0f0f0",
        "drawtext 1007,-3,1062,-37 singleline|noprefix|editcontrol \"1.0\"",
        "line 997,0 997,-37 000000 w3",
        "line 1062,0 1062,-37 000000 w3",
        "line 1000,0 1062,0 000000 w3",
        "line 1000,-37 1062,-37 000000 w3",
        "fill 938,-37,1000,-74 ffffff to f0f0f0",
        "drawtext 945,-40,1000,-74 singleline|noprefix|editcontrol \"0.1\"",
        "line 938,-37 938,-74 000000 w3",
        "line 1000,-37 1000,-74 000000 w3",
        "line 938,-37 1000,-37 000000 w3",
        "line 938,-74 1000,-74 000000 w3",
        "fill 1000,-37,1062,-74 ff000005",
        "font Tahoma 28 0 ff000008",
        "drawtext 1007,-40,1062,-74 singleline|noprefix|editcontrol \"1.1\"",
        "line 997,-37 997,-74 000000 w3",
        "line 1062,-37 1062,-74 000000 w3",
        "line 1000,-37 1062,-37 000000 w3",
        "line 1000,-74 1062,-74 000000 w3",
    };
    EXPECT_EQ(log, golden) << log.join(u'\n').toStdString();
    EXPECT_EQ(grid->PrintNrOfPages(), 1);
    EXPECT_EQ(grid->PrintColEnd(), 1);
    EXPECT_EQ(grid->GetPrintColWidth(0), 42);
    EXPECT_EQ(grid->GetPrintColOffset(1), 1000);
}

TEST_F(GridPrint, WideGridsPrintInBandsNumberedPageThenBand)
{
    // 3 columns of 162 units on a 350-unit page: two bands; 6 rows of 37 on a
    // page that holds 3 below the header: two pages per band.
    Fill(3, 6);
    for (int r = 0; r < 6; ++r) grid->SetCells(1, r, QStringLiteral("wide-cell-text"));
    for (int r = 0; r < 6; ++r) grid->SetCells(2, r, QStringLiteral("wide-cell-text"));
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppTopRight);
    grid->PrintSettings()->SetFooterSize(0);
    const QStringList log = Run({0, 0, 350, -200});
    const auto pages = Pages(log);
    ASSERT_EQ(pages.size(), 4u) << log.join(u'\n').toStdString();
    const char* numbers[] = {"  1-1 ", "  2-1 ", "  1-2 ", "  2-2 "};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[std::size_t(i)].first(), numbers[i]) << i;
    EXPECT_TRUE(pages[0].contains("0.0") && pages[0].contains("wide-cell-text"));
    EXPECT_FALSE(pages[0].contains("2.0"));
    EXPECT_EQ(pages[2], (QStringList{"  1-2 ", "wide-cell-text", "wide-cell-text", "wide-cell-text"}));
    EXPECT_EQ(grid->PrintNrOfPages(), 4);
}

TEST_F(GridPrint, PlainPageNumbersShowTheTotal)
{
    Fill(2, 12);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomCenter);
    grid->PrintSettings()->SetPageNumSep("/");
    const auto pages = Pages(Run({0, 0, 2000, -200}));
    ASSERT_GT(pages.size(), 1u);
    const int n = int(pages.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(pages[std::size_t(i)].first(), QStringLiteral("  %1/%2 ").arg(i + 1).arg(n));
}

// Each page number passes through the grid's page-number step, which hands
// its page, band and text to OnPrintGetPageNum; what the handler leaves is printed.
TEST_F(GridPrint, PageNumbersAreWhatThePageNumberEventLeaves)
{
    Fill(2, 12);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomCenter);
    grid->PrintSettings()->SetPageNumSep("/");
    QStringList asked;
    grid->OnPrintGetPageNum = [&](TObject* Sender, int PageNum, int PageColNum, String& Text) {
        EXPECT_EQ(Sender, grid);
        asked << QStringLiteral("%1,%2 %3").arg(PageNum).arg(PageColNum).arg(Text);
        Text = QStringLiteral("Page %1").arg(PageNum);
    };
    const auto pages = Pages(Run({0, 0, 2000, -200}));
    ASSERT_GT(pages.size(), 1u);
    const int n = int(pages.size());
    ASSERT_EQ(asked.size(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i], QStringLiteral("%1,1 %1/%2").arg(i + 1).arg(n)) << "one band: band 1";
        EXPECT_EQ(pages[std::size_t(i)].first(), QStringLiteral("  Page %1 ").arg(i + 1));
    }
}

TEST_F(GridPrint, FitModesShrinkAndGrowOnlyTheirWay)
{
    struct Case { TFitToPage mode; int pageWidth; bool changes; bool grows; };
    const Case cases[] = {
        {TFitToPage::fpShrink, 2000, false, false},   // narrow table, shrink never grows
        {TFitToPage::fpShrink, 150, true, false},
        {TFitToPage::fpGrow, 150, false, false},      // wide table, grow never shrinks
        {TFitToPage::fpGrow, 2000, true, true},
        {TFitToPage::fpAlways, 2000, true, true},
        {TFitToPage::fpAlways, 150, true, false},
        {TFitToPage::fpNever, 150, false, false},
    };
    for (const Case& c : cases) {
        grid->PrintSettings()->SetFitToPage(c.mode);
        Run({0, 0, c.pageWidth, -2800});
        const int w = grid->GetPrintColWidth(0);
        EXPECT_EQ(w != 42, c.changes) << int(c.mode) << " " << c.pageWidth << " " << w;
        if (c.changes) { EXPECT_EQ(w > 42, c.grows) << int(c.mode) << " " << c.pageWidth; }
        EXPECT_GT(w, 0);
    }
    // A page narrower than the spacing alone still prints something.
    grid->PrintSettings()->SetFitToPage(TFitToPage::fpAlways);
    Run({0, 0, 30, -2800});
    EXPECT_GE(grid->GetPrintColWidth(0), 0);
}

TEST_F(GridPrint, FixedRowsRepeatOnEveryPage)
{
    Fill(2, 12);
    grid->PrintSettings()->SetRepeatFixedRows(true);
    const auto pages = Pages(Run({0, 0, 2000, -200}));
    ASSERT_GT(pages.size(), 2u);
    for (const QStringList& p : pages) EXPECT_EQ(p.value(0), "0.0") << p.join(',').toStdString();
    grid->PrintSettings()->SetRepeatFixedRows(false);
    const auto plain = Pages(Run({0, 0, 2000, -200}));
    EXPECT_NE(plain[1].value(0), "0.0");
}

TEST_F(GridPrint, FixedColumnsRepeatInEveryBand)
{
    Fill(4, 2);
    for (int c = 1; c < 4; ++c) grid->SetCells(c, 1, QStringLiteral("wide-cell-text"));
    grid->PrintSettings()->SetRepeatFixedCols(true);
    const auto pages = Pages(Run({0, 0, 400, -2800}));
    ASSERT_GE(pages.size(), 2u);
    for (const QStringList& p : pages) EXPECT_TRUE(p.contains("0.1")) << p.join(',').toStdString();
}

TEST_F(GridPrint, SelectedRowsOnly)
{
    Fill(2, 6);
    grid->SetSelection({0, 2, 1, 3});
    const auto pages = Pages(Run(Page, true));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (QStringList{"0.2", "1.2", "0.3", "1.3"}));
}

TEST_F(GridPrint, OnPrintStartChoosesTheRangeAndNotificationsPair)
{
    Fill(2, 12);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
    int counted = 0;
    grid->OnPrintStart = [&](TObject*, int n, int& from, int& to) {
        counted = n;
        from = 2;
        to = 2;
    };
    const QStringList log = Run({0, 0, 2000, -200});
    const auto pages = Pages(log);
    ASSERT_EQ(pages.size(), 1u) << log.join(u'\n').toStdString();
    EXPECT_TRUE(pages[0].first().startsWith(QStringLiteral(" 2/%1 ").arg(counted))) << pages[0].first().toStdString();
    EXPECT_EQ(grid->PrintNrOfPages(), 2);

    // An empty range prints nothing and still closes the job.
    grid->Steps.clear();
    grid->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 3, to = 2; };
    EXPECT_TRUE(Texts(Run()).isEmpty());
    ASSERT_FALSE(grid->Steps.isEmpty());
    EXPECT_EQ(grid->Steps.first(), "0:-1");
    EXPECT_EQ(grid->Steps.last(), "3:-1");
}

TEST_F(GridPrint, FastPrintPrintsTheWholeGridWithPlainNumbers)
{
    Fill(2, 12);
    grid->SetFastPrint(true);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
    const auto pages = Pages(Run({0, 0, 2000, -200}));
    ASSERT_GT(pages.size(), 2u);
    EXPECT_TRUE(pages.back().contains("1.11"));
    EXPECT_EQ(pages[1].first(), " 2  ");   // at the left the item goes in front of the empty text
}

TEST_F(GridPrint, ARowTallerThanThePageGetsAPageOfItsOwn)
{
    Fill(2, 3);
    grid->SetCells(1, 1, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    grid->SetMultilinecells(true);
    // The header and footer leave about 200 units; the tall row needs 300.
    const auto pages = Pages(Run({0, 0, 2000, -340}));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[1].contains("0.1"));
    EXPECT_TRUE(pages[2].contains("0.2"));

    // Header and footer filling the page: every row still lands on a page.
    grid->PrintSettings()->SetHeaderSize(500);
    const auto crowded = Pages(Run({0, 0, 2000, -340}));
    EXPECT_EQ(crowded.size(), 3u);
}

TEST_F(GridPrint, MoreThan512ColumnsPrint)
{
    Fill(600, 2);
    const auto pages = Pages(Run({0, 0, 2000, -2800}));
    EXPECT_TRUE(pages.back().contains("599.1"));
    EXPECT_GT(grid->PrintNrOfPages(), 1);
    EXPECT_THROW(grid->GetPrintColWidth(512), EZvGridError);
}

TEST_F(GridPrint, HeaderItemsKeepTheirOrder)
{
    struct Case { TPrintPosition pos; const char* text; };
    const Case cases[] = {
        {TPrintPosition::ppTopLeft, "Title < 1 > "},   // each item goes in front: title, then page
        {TPrintPosition::ppTopRight, " < 1 > Title"},  // each item goes behind
    };
    for (const Case& c : cases) {
        TPrintSettings* p = grid->PrintSettings();
        p->SetPageNr(c.pos);
        p->SetTitle(c.pos);
        p->SetTitleText("Title");
        p->SetPagePrefix("<");
        p->SetPageSuffix(">");
        const auto pages = Pages(Run());
        EXPECT_EQ(pages[0].first(), c.text) << int(c.pos);
    }
}

TEST_F(GridPrint, TitleLinesStackBelowTheFirst)
{
    TPrintSettings* p = grid->PrintSettings();
    p->SetTitle(TPrintPosition::ppTopCenter);
    p->TitleLines()->SetText("one\ntwo\nthree");
    const QStringList texts = Texts(Run());
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts[0].endsWith("\" one\"") || texts[0].endsWith("\"one\"")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].endsWith("\"two\"")) << texts[1].toStdString();
    EXPECT_TRUE(texts[2].endsWith("\"three\"")) << texts[2].toStdString();
}

}   // namespace

namespace {

struct GridPreview : GridPrint {
    QStringList Preview(TRect page, bool selectedOnly = false)
    {
        TRecordingPrintTarget target(page);
        grid->PrintPreviewTo(&target, {0, 0, grid->ColCount() - 1, grid->RowCount() - 1}, selectedOnly);
        return target.Log;
    }
};

TEST_F(GridPreview, DrawsTheChosenPageOnlyAndCountsThemAll)
{
    Fill(2, 12);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
    grid->PrintSettings()->SetPageNumSep("/");
    struct Case { int page; const char* firstCell; };
    for (const Case c : {Case{1, "0.0"}, Case{2, "0.3"}, Case{3, "0.6"}}) {
        grid->SetPreviewPage(c.page);
        const auto pages = Pages(Preview({0, 0, 2000, -200}));
        ASSERT_EQ(pages.size(), 1u);   // a preview never starts a new page
        EXPECT_EQ(pages[0].value(0), QStringLiteral(" %1/4  ").arg(c.page));
        EXPECT_EQ(pages[0].value(1), c.firstCell);
        EXPECT_EQ(grid->PrintNrOfPages(), 4);
        EXPECT_FALSE(grid->IsPrintPreview());
    }
    grid->SetPreviewPage(9);   // past the end: laid out, nothing drawn
    EXPECT_TRUE(Texts(Preview({0, 0, 2000, -200})).isEmpty());
}

TEST_F(GridPreview, AfterAPrintJobDrawsTheFirstPageOfItsRangeOnly)
{
    Fill(2, 12);
    grid->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 2, to = 3; };
    Run({0, 0, 2000, -200});
    grid->OnPrintStart = nullptr;
    const QStringList texts = Texts(Preview({0, 0, 2000, -200}));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.first().endsWith("\"0.4\"")) << texts.join('\n').toStdString();
    EXPECT_FALSE(texts.join(' ').contains("\"0.8\""));
    EXPECT_EQ(grid->PreviewPage(), 2);
}

TEST_F(GridPreview, FastPrintDrawsWithoutCountingAndAnEmptyAnswerDrawsNothing)
{
    Fill(2, 12);
    grid->SetPreviewPage(1);
    Preview({0, 0, 2000, -200});
    EXPECT_EQ(grid->PrintNrOfPages(), 3);
    grid->SetFastPrint(true);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
    grid->PrintSettings()->SetPageNumSep("/");
    grid->Steps.clear();
    const auto pages = Pages(Preview({0, 0, 2000, -200}));
    EXPECT_EQ(pages[0].value(0), " 1  ");   // plain: the total is not known
    EXPECT_EQ(grid->PrintNrOfPages(), 3);     // kept from the counted preview
    EXPECT_EQ(grid->Steps.last(), "3:-1");
    // The laying out stops soon after the page shown.
    EXPECT_LT(grid->Steps.size(), 12);

    grid->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 2, to = 1; };
    EXPECT_TRUE(Preview({0, 0, 2000, -200}).isEmpty());
}

TEST_F(GridPreview, PaintsOnACanvasWithTextTheRightWayUp)
{
    TBitmap bitmap;
    bitmap.SetSize(400, 300);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect({0, 0, 400, 300});
    grid->PrintSettings()->Font()->SetSize(14);
    grid->PrintPreview(bitmap.Canvas(), {0, 0, 400, 300});
    const QImage image = bitmap.Image();
    // The table sits at the top, centred: ink in its upper part, none at the bottom.
    int inkTop = 0, inkBottom = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (qGray(image.pixel(x, y)) < 100) (y < 150 ? inkTop : inkBottom)++;
    EXPECT_GT(inkTop, 50);
    EXPECT_EQ(inkBottom, 0);
    image.save(ScreenshotFolder() + "/grid-print-preview.png");
}

}   // namespace

namespace {

// The painter target's rules: a tenth of a millimetre is Dpi / 254 dots, y is
// negated, and a text's top-left corner lands on the point it is drawn at.
TEST(PainterPrintTarget, MapsTenthsOfAMillimetreDownTheDevice)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPainterPrintTarget target(&painter, 100, 300, 300);
    EXPECT_EQ(target.PageRect().Right, 762);
    EXPECT_EQ(target.PageRect().Bottom, -762);
    target.Fill({254, -254, 508, -508}, clRed, clNone);        // dots 100..199 both ways
    target.Line(0, -635, 762, -635, clBlack, 3);                // a line across at dot 250
    target.SetFont("DejaVu Sans", 50, TFontStyles(), clBlack);  // about 20 dots high
    target.TextOut(25, -25, "Hg");                              // top-left at dot (10, 10)
    painter.end();
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 150), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(150, 201), QColor(Qt::white));
    EXPECT_LT(qGray(image.pixel(150, 250)), 60);
    int inkTop = 300, inkLeft = 300;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (qGray(image.pixel(x, y)) < 128) inkTop = std::min(inkTop, y), inkLeft = std::min(inkLeft, x);
    EXPECT_GE(inkTop, 9);
    EXPECT_LE(inkTop, 16);
    EXPECT_GE(inkLeft, 9);
    EXPECT_LE(inkLeft, 14);
}

// Qt's preview dialog shows what Print prints, page for page; the test seam
// stands in for the user, so nothing waits on the dialog.
TEST_F(GridPreview, QtPreviewDialogShowsThePrintedPages)
{
    Fill(3, 150);
    int shown = -1;
    seams.QtDialogHandler = [&](QDialog& dialog) {
        auto* view = dialog.findChild<QPrintPreviewWidget*>();
        if (!view) return 0;
        view->updatePreview();
        shown = view->pageCount();
        return 1;
    };
    EXPECT_EQ(grid->PrintPreviewDialog(), 1);
    ASSERT_EQ(seams.QtDialogs.size(), 1u);
    EXPECT_EQ(seams.QtDialogs[0], "QPrintPreviewDialog");
    EXPECT_GT(grid->PrintNrOfPages(), 1);
    EXPECT_EQ(shown, grid->PrintNrOfPages());
    EXPECT_FALSE(Printer()->Printing());
}

}   // namespace

namespace {

// One cell's text on the recording target: cell (1, 1) of a 2 x 2 grid with
// one fixed row and column, fixed metrics (a character 14 wide, a line 28
// high, margin 3, half a "g" 7).
struct GridPrintText : GridPrint {
    // The log lines that put the cell's content on the page.
    QStringList CellText(const std::function<void()>& setUp)
    {
        Fill(2, 2);
        grid->SetCells(1, 1, String());
        setUp();
        QStringList out;
        bool inCell = false;
        for (const String& l : Run()) {
            // Cell (1, 1) is the last one drawn; its fill starts it.
            if (l.startsWith("fill ")) inCell = true, out.clear();
            if (inCell && (l.startsWith("drawtext ") || l.startsWith("textrect ") || l.startsWith("device ")))
                out << l;
        }
        return out;
    }
    void Align(TAlignment ha, TVAlignment va)
    {
        grid->OnGetAlignment = [ha, va](TObject*, int, int, TAlignment& h, TVAlignment& v) {
            h = ha;
            v = va;
        };
    }
};

TEST_F(GridPrintText, EachTextKindIsLaidOutByItsRule)
{
    // Cell (1, 1): top -37, a row 37 high; its left edge moves with the
    // table, which is centred on the page.
    struct Case {
        const char* name;
        std::function<void(TZvStringGrid*)> setUp;
        QStringList golden;
    };
    const String longText = QStringLiteral("alpha beta gamma");
    const Case cases[] = {
        {"wrapped: inset 2 scale units plus half a g, broken at words, three lines tall",
         [&](TZvStringGrid* g) {
             g->PrintSettings()->SetNoAutoSize(true);
             g->SetWordWrap(true);
             g->SetColWidths(1, 40);
             g->SetCells(1, 1, longText);
         },
         {"drawtext 1043,-37,1157,-137 wordbreak|expandtabs|noprefix|editcontrol \"alpha beta gamma\""}},
        {"single line, left and top",
         [](TZvStringGrid* g) { g->SetCells(1, 1, "abc"); },
         {"drawtext 1007,-40,1062,-74 singleline|noprefix|editcontrol \"abc\""}},
        {"single line, right and centred vertically",
         [&](TZvStringGrid* g) {
             Align(TAlignment::taRightJustify, TVAlignment::vtaCenter);
             g->SetCells(1, 1, "abc");
         },
         {"drawtext 1000,-40,1055,-74 right|vcenter|singleline|noprefix|editcontrol \"abc\""}},
        {"single line, centred and at the bottom",
         [&](TZvStringGrid* g) {
             Align(TAlignment::taCenter, TVAlignment::vtaBottom);
             g->SetCells(1, 1, "abc");
         },
         {"drawtext 1007,-40,1055,-74 center|bottom|singleline|noprefix|editcontrol \"abc\""}},
        {"EnhTextSize with NoAutoSize: the offset moves it in, an ellipsis ends what does not fit",
         [&](TZvStringGrid* g) {
             g->PrintSettings()->SetNoAutoSize(true);
             g->SetEnhTextSize(true);
             g->SetColWidths(1, 20);
             g->SetCells(1, 1, longText);
         },
         {"drawtext 1060,-39,1131,-74 singleline|noprefix|editcontrol|endellipsis \"alpha beta gamma\""}},
        {"a link's scheme is not printed when the grid hides it",
         [](TZvStringGrid* g) {
             g->SetURLShow(true);
             g->SetURLFull(false);
             g->SetCells(1, 1, "http://example.org");
         },
         {"drawtext 951,-40,1118,-74 singleline|noprefix|editcontrol \"example.org\""}},
        {"markup goes to the device canvas in the cell",
         [](TZvStringGrid* g) { g->SetCells(1, 1, "<b>bold</b> text"); },
         {"device 952,-37,1110,-74"}},
        {"rich text goes to the device canvas in the cell",
         [](TZvStringGrid* g) { g->SetCells(1, 1, "{\\rtf1 plain {\\b bold}}"); },
         {"device 951,-37,1111,-74"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->OnGetAlignment = nullptr;
        grid->PrintSettings()->SetNoAutoSize(false);
        grid->SetWordWrap(false);
        grid->SetEnhTextSize(false);
        grid->SetURLShow(false);
        const QStringList log = CellText([&] { c.setUp(grid); });
        EXPECT_EQ(log, c.golden) << log.join(u'\n').toStdString();
    }
}

TEST_F(GridPrintText, MultiLineCellsDropTheirBlockByVerticalAlignment)
{
    // Four lines in column 0 make the row 28 * 4 + 14 + 6 = 132 high; the
    // three lines of cell (1, 1) step by 28 * 9 / 8 = 31 and take 93, so
    // the block drops (132 - 93) / 2 = 19 when centred and 39 at the bottom.
    struct Case { TVAlignment va; int drop; };
    for (const Case c : {Case{TVAlignment::vtaTop, 0}, Case{TVAlignment::vtaCenter, 19}, Case{TVAlignment::vtaBottom, 39}}) {
        SCOPED_TRACE(int(c.va));
        const QStringList log = CellText([&] {
            grid->SetMultilinecells(true);
            grid->SetCells(0, 1, "a\nb\nc\nd");
            grid->SetCells(1, 1, "one\ntwo\nthree");
            Align(TAlignment::taRightJustify, c.va);
        });
        // Right alignment: each line ends half a "g" before the cell's right edge (1076).
        const int top = -37 - c.drop;
        const QStringList golden = {
            QStringLiteral("textrect 986,-37,1076,-169 1027,%1 \"one\"").arg(top),
            QStringLiteral("textrect 986,-37,1076,-169 1027,%1 \"two\"").arg(top - 31),
            QStringLiteral("textrect 986,-37,1076,-169 999,%1 \"three\"").arg(top - 62),
        };
        EXPECT_EQ(log, golden) << log.join(u'\n').toStdString();
    }
}

TEST_F(GridPrintText, RotatedTextStartsAtItsTurnedBoxAndTurnsTheFont)
{
    // "abc" is 42 wide and 28 high; turned upright it makes the row 42 + 42 / 8
    // high, 53 with the margins and spacing: -37 to -90. The start keeps half
    // a "g" off the top and the bottom (-44, -83). At 90 degrees it reads
    // upward from 42 below the top (-86); at 270 it reads downward, starting
    // one text height to the right of the left edge. The cell clips it.
    struct Case { int angle; const char* golden; };
    const Case cases[] = {
        {90, "textrect 1000,-37,1062,-90 1000,-86 \"abc\" e-900"},
        {270, "textrect 1000,-37,1062,-90 1028,-44 \"abc\" e-2700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const QStringList log = CellText([&] { grid->AddRotated(1, 1, c.angle, "abc"); });
        EXPECT_EQ(log, QStringList{c.golden}) << log.join(u'\n').toStdString();
    }
    // A driver that turns text the other way gets the opposite turn on paper.
    grid->SetPrinterDriverFix(true);
    const QStringList fixed = CellText([&] { grid->AddRotated(1, 1, 90, "abc"); });
    ASSERT_EQ(fixed.size(), 1);
    EXPECT_TRUE(fixed[0].endsWith(" e900")) << fixed[0].toStdString();
    // The screen needs no such fix: a preview turns as without it.
    TRecordingPrintTarget preview(Page);
    grid->PrintPreviewTo(&preview, {0, 0, 1, 1}, false);
    const QStringList turned = preview.Log.filter("textrect ");
    ASSERT_EQ(turned.size(), 1);
    EXPECT_TRUE(turned[0].endsWith(" e-900")) << turned[0].toStdString();
}

TEST_F(GridPrintText, FormulasDataGraphicsAndCustomDrawing)
{
    struct Calc : ExportLog {
        using ExportLog::ExportLog;
        String CalculatedCellText(int, int) override { return "42"; }
    };
    delete grid;
    grid = new Calc(form.get());
    grid->SetParent(form.get());
    // A formula prints what it calculates to.
    QStringList log = CellText([&] { grid->SetCells(1, 1, "=A1+1"); });
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith("\"42\"")) << log[0].toStdString();

    // Custom drawing comes last, on the device canvas of the cell, told it prints.
    QStringList calls;
    grid->OnCustomCellDraw = [&](TObject*, TCanvas* Canvas, int ACol, int ARow, TGridDrawState State, TRect R, bool Printing) {
        calls << QStringLiteral("%1,%2 %3 %4x%5 %6").arg(ACol).arg(ARow).arg(State.Empty()).arg(R.Width()).arg(R.Height()).arg(Printing);
        EXPECT_NE(Canvas, nullptr);
    };
    log = CellText([&] { grid->SetCells(1, 1, "x"); });
    ASSERT_EQ(log.size(), 2) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log[0].startsWith("drawtext ")) << log[0].toStdString();
    EXPECT_EQ(log[1], "device 1000,-37,1062,-74");
    EXPECT_EQ(calls.last(), "1,1 1 62x37 1");   // no state, the device rectangle, printing

    // A data check box shows its value as a graphic, never as text.
    grid->OnCustomCellDraw = nullptr;
    log = CellText([&] {
        grid->SetCells(1, 1, "true");
        grid->AddCheckBox(1, 1, true, true);
    });
    EXPECT_TRUE(log.filter("drawtext").isEmpty()) << log.join(u'\n').toStdString();
}

}   // namespace

namespace {

TEST_F(GridPrint, TimeDateAndPageStackInFrontAtTheLeftAndBehindElsewhere)
{
    // Every item goes in front at the left, so the last placed comes first;
    // the blanks of empty prefixes, suffixes and texts all stay.
    struct Case { TPrintPosition pos; const char* pattern; };
    const Case cases[] = {
        {TPrintPosition::ppTopLeft, "^ 1/%1  \\d{4} \\d\\d:\\d\\d $"},
        {TPrintPosition::ppTopRight, "^ \\d\\d:\\d\\d \\d{4}  1/%1 $"},
    };
    Fill(2, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pos));
        TPrintSettings* p = grid->PrintSettings();
        p->SetTime(c.pos);
        p->SetDate(c.pos);
        p->SetPageNr(c.pos);
        p->SetDateFormat("yyyy");
        p->SetPageNumSep("/");
        const auto pages = Pages(Run({0, 0, 2000, -200}));
        ASSERT_GT(grid->PrintNrOfPages(), 1);
        const QRegularExpression re(QString::fromLatin1(c.pattern).arg(grid->PrintNrOfPages()));
        EXPECT_TRUE(re.match(pages[0].first()).hasMatch()) << pages[0].first().toStdString();
    }
    // A one-page job shows only the number.
    Fill(2, 2);
    EXPECT_TRUE(Pages(Run())[0].first().endsWith("  1 ")) << Pages(Run())[0].first().toStdString();
}

TEST_F(GridPrint, ThreeTitleLinesAtTheTopCentreGolden)
{
    // Header text height 28: the second and third line one line apart below
    // the first, each centred on its own width (a character is 14 wide).
    TPrintSettings* p = grid->PrintSettings();
    p->SetTitle(TPrintPosition::ppTopCenter);
    p->TitleLines()->SetText("first\nsecond\nthird");
    const QStringList texts = Texts(Run()).mid(0, 3);
    const int h = p->HeaderSize();
    const QStringList golden = {
        QStringLiteral("text %1,%2 \"first\"").arg((2000 - 5 * 14) / 2).arg(-h),
        QStringLiteral("text %1,%2 \"second\"").arg((2000 - 6 * 14) / 2).arg(-h - 28),
        QStringLiteral("text %1,%2 \"third\"").arg((2000 - 5 * 14) / 2).arg(-h - 56),
    };
    EXPECT_EQ(texts, golden) << texts.join(u'\n').toStdString();
}

TEST_F(GridPrint, AMarkupTitleIsDrawnAboveOrBelowTheTable)
{
    TPrintSettings* p = grid->PrintSettings();
    p->TitleLines()->SetText("<b>Report</b>\n<i>of the year</i>");
    const int plainTop = [&] {
        p->SetTitle(TPrintPosition::ppNone);
        const QStringList log = Run();
        return log.filter("fill ").first().section(u',', 1, 1).toInt();
    }();

    // At the top: in the header, as tall as the renderer measures it, and the
    // table moves down by that height. Title lines are never printed as text.
    p->SetTitle(TPrintPosition::ppTopLeft);
    QStringList log = Run();
    const QStringList top = log.filter("device ");
    ASSERT_EQ(top.size(), 1) << log.join(u'\n').toStdString();
    const QStringList edges = top[0].section(u' ', 1, 1).split(u',');
    EXPECT_EQ(edges[0].toInt(), p->LeftSize());
    EXPECT_EQ(edges[1].toInt(), -p->HeaderSize());
    EXPECT_EQ(edges[2].toInt(), 2000);
    const int height = edges[1].toInt() - edges[3].toInt();
    EXPECT_GT(height, 0);
    const int tableTop = log.filter("fill ").first().section(u',', 1, 1).toInt();
    EXPECT_LT(tableTop, plainTop);
    EXPECT_TRUE(Texts(log).filter("Report").isEmpty());

    // At the bottom: as tall as at the top, above the footer limit and on
    // the paper whatever the footer size; the table stays.
    p->SetTitle(TPrintPosition::ppBottomRight);
    log = Run();
    const QStringList bottom = log.filter("device ");
    ASSERT_EQ(bottom.size(), 1) << log.join(u'\n').toStdString();
    const QStringList low = bottom[0].section(u' ', 1, 1).split(u',');
    EXPECT_EQ(low[0].toInt(), p->LeftSize());
    EXPECT_EQ(low[2].toInt(), 2000);
    EXPECT_EQ(low[1].toInt() - low[3].toInt(), height);
    EXPECT_GT(low[3].toInt(), -2800 + p->FooterSize());
    EXPECT_EQ(log.filter("fill ").first().section(u',', 1, 1).toInt(), plainTop);
}

}   // namespace

namespace {

TEST_F(GridPrint, MergedCellHeightFollowsTheScreenRowsWithoutAutoSizedRows)
{
    // Rows 24 screen pixels high: q = trunc(20 * 254 / 96) = 52, so every
    // row a merged cell covers adds 52 + 52 / 8 + 2 * 3 = 64. Without
    // auto-sized rows the merged cell is all screen rows (2 * 64); otherwise
    // its first row is the printed row height (37) and the rest add 64.
    struct Case { bool noAutoSizeRow; int height; };
    for (const Case c : {Case{true, 128}, Case{false, 37 + 64}}) {
        SCOPED_TRACE(c.noAutoSizeRow);
        Fill(2, 4);
        for (int r = 0; r < 4; ++r) grid->SetRowHeights(r, 24);
        grid->MergeCells(1, 1, 1, 2);
        grid->PrintSettings()->SetNoAutoSizeRow(c.noAutoSizeRow);
        const QStringList fills = Run().filter("fill ");
        ASSERT_GE(fills.size(), 4);
        // The merged cell is the fourth filled: rows 0 and 1 of two columns.
        const QStringList edges = fills[3].section(u' ', 1, 1).split(u',');
        EXPECT_EQ(edges[1].toInt() - edges[3].toInt(), c.height) << fills[3].toStdString();
    }
}

TEST_F(GridPrint, BackgroundsKeepOffSidesWithoutBorderLines)
{
    // The pen is 1 wide: a missing left line moves the fill 2 right, a
    // missing top line 2 down.
    struct Case { TPrintBorders borders; int dx, dy; };
    for (const Case c : {Case{TPrintBorders::pbSingle, 0, 0}, Case{TPrintBorders::pbVertical, 0, 2},
                         Case{TPrintBorders::pbHorizontal, 2, 0}, Case{TPrintBorders::pbNoborder, 2, 2}}) {
        SCOPED_TRACE(int(c.borders));
        Fill(1, 1);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->PrintSettings()->SetBorders(c.borders);
        const QStringList log = Run();
        const QStringList fills = log.filter("fill ");
        ASSERT_EQ(fills.size(), 1);
        const QStringList edges = fills[0].section(u' ', 1, 1).split(u',');
        EXPECT_EQ(edges[0].toInt(), grid->GetPrintColOffset(0) + c.dx);
        EXPECT_EQ(edges[1].toInt(), -c.dy);
    }
}

}   // namespace

namespace {

// Where each text lands: "x,y text" (a laid-out text gives its box's top-left
// corner), and "page" where a new page starts.
QStringList Placed(const QStringList& log)
{
    QStringList out;
    for (const String& l : log) {
        if (l == "page") {
            out << l;
            continue;
        }
        if (!IsText(l)) continue;
        const QStringList at = l.section(u' ', l.startsWith("textrect ") ? 2 : 1).section(u' ', 0, 0).split(u',');
        out << QStringLiteral("%1,%2 %3").arg(at.value(0), at.value(1), l.section(u'"', 1, 1));
    }
    return out;
}

// Layouts pinned in full: where every text of every page goes. Columns are 3
// characters (42) + 20 spacing wide unless stated, rows 37 high, a text inset
// by half a "g" (7) and the row's margin (3). Fitting scales the widths, never
// the spacing: shrink gives 42 x 66 / 126 = 22, grow 42 x 312 / 126 = 104.
TEST_F(GridPrint, LayoutGoldens)
{
    struct Case {
        const char* name;
        std::function<TRect(ExportLog*)> setUp;   // the page
        QStringList golden;
    };
    const Case cases[] = {
        {"two bands: the second column is forced into the first and runs past the margin",
         [this](ExportLog* g) {
             Fill(3, 2);
             for (int c = 0; c < 3; ++c) g->SetCells(c, 1, QStringLiteral("col-%1-wide").arg(c));
             g->PrintSettings()->SetPageNr(TPrintPosition::ppTopLeft);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 200, -400};
         },
         {"0,0  1-1  ", "7,-34 0.0", "167,-34 1.0", "7,-71 col-0-wide", "167,-71 col-1-wide", "page",
          "0,0  1-2  ", "7,-34 2.0", "7,-71 col-2-wide"}},
        {"two pages in each of two bands: 1-1, 2-1, 1-2, 2-2",
         [this](ExportLog* g) {
             Fill(4, 4);
             for (int r = 0; r < 4; ++r) g->SetCells(2, r, QStringLiteral("wide-%1").arg(r));
             g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomRight);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 250, -140};
         },
         {"146,-109   1-1 ", "7,-3 0.0", "69,-3 1.0", "131,-3 wide-0", "7,-40 0.1", "69,-40 1.1", "131,-40 wide-1",
          "page", "146,-109   2-1 ", "7,-3 0.2", "69,-3 1.2", "131,-3 wide-2", "7,-40 0.3", "69,-40 1.3",
          "131,-40 wide-3", "page", "146,-109   1-2 ", "7,-3 3.0", "7,-40 3.1", "page", "146,-109   2-2 ",
          "7,-3 3.2", "7,-40 3.3"}},
        {"fixed rows and columns repeat on every page and band",
         [this](ExportLog* g) {
             Fill(4, 5);
             for (int r = 0; r < 5; ++r) g->SetCells(3, r, QStringLiteral("wide-%1").arg(r));
             g->PrintSettings()->SetRepeatFixedRows(true);
             g->PrintSettings()->SetRepeatFixedCols(true);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 260, -170};
         },
         {"7,-3 0.0", "69,-3 1.0", "131,-3 2.0", "7,-40 0.1", "69,-40 1.1", "131,-40 2.1", "7,-77 0.2",
          "69,-77 1.2", "131,-77 2.2", "page", "7,-3 0.0", "69,-3 1.0", "131,-3 2.0", "7,-40 0.3", "69,-40 1.3",
          "131,-40 2.3", "7,-77 0.4", "69,-77 1.4", "131,-77 2.4", "page", "7,-3 0.0", "69,-3 wide-0", "7,-40 0.1",
          "69,-40 wide-1", "7,-77 0.2", "69,-77 wide-2", "page", "7,-3 0.0", "69,-3 wide-0", "7,-40 0.3",
          "69,-40 wide-3", "7,-77 0.4", "69,-77 wide-4"}},
        {"selected rows only, the fixed row kept by FixedCellsAlways",
         [this](ExportLog* g) {
             Fill(2, 6);
             g->SetSelection({0, 3, 1, 4});
             g->PrintSettings()->SetFixedCellsAlways(true);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 2000, -2800};
         },
         {"7,-3 0.0", "69,-3 1.0", "7,-40 0.3", "69,-40 1.3", "7,-77 0.4", "69,-77 1.4"}},
        {"a row taller than the page between two ordinary ones",
         [this](ExportLog* g) {
             g->SetFixedCols(0);
             Fill(1, 3);
             g->SetMultilinecells(true);
             g->SetCells(0, 1, "a\nb\nc\nd\ne\nf");
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 2000, -120};
         },
         {"7,-3 0.0", "page", "7,0 a", "7,-31 b", "7,-62 c", "7,-93 d", "7,-124 e", "7,-155 f", "page",
          "7,-3 0.2"}},
        {"pages 2 and 3 of 4, chosen by OnPrintStart",
         [this](ExportLog* g) {
             Fill(2, 12);
             g->PrintSettings()->SetPageNr(TPrintPosition::ppBottomLeft);
             g->PrintSettings()->SetCentered(false);
             g->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 2, to = 3; };
             return TRect{0, 0, 2000, -200};
         },
         {"0,-169  2/4  ", "7,-3 0.3", "83,-3 1.3", "7,-40 0.4", "83,-40 1.4", "7,-77 0.5", "83,-77 1.5", "page",
          "0,-169  3/4  ", "7,-3 0.6", "83,-3 1.6", "7,-40 0.7", "83,-40 1.7", "7,-77 0.8", "83,-77 1.8"}},
        {"shrunk to the page: 126 of 186 units",
         [this](ExportLog* g) {
             Fill(3, 1);
             g->SetFixedRows(0);
             g->PrintSettings()->SetFitToPage(TFitToPage::fpShrink);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 126, -2800};
         },
         {"7,-3 0.0", "49,-3 1.0", "91,-3 2.0"}},
        {"grown to the page: 372 of 186 units",
         [this](ExportLog* g) {
             Fill(3, 1);
             g->SetFixedRows(0);
             g->PrintSettings()->SetFitToPage(TFitToPage::fpGrow);
             g->PrintSettings()->SetCentered(false);
             return TRect{0, 0, 372, -2800};
         },
         {"7,-3 0.0", "131,-3 1.0", "255,-3 2.0"}},
        {"header and footer items: title, then page, and the title lines below",
         [this](ExportLog* g) {
             Fill(2, 1);
             g->SetFixedRows(0);
             TPrintSettings* p = g->PrintSettings();
             p->SetCentered(false);
             p->SetTitle(TPrintPosition::ppTopLeft);
             p->SetPageNr(TPrintPosition::ppTopLeft);
             p->TitleLines()->SetText("first\nsecond");
             p->SetPagePrefix("p.");
             return TRect{0, 0, 400, -400};
         },
         {"0,0 first p. 1  ", "0,-28 second", "7,-62 0.0", "69,-62 1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const TRect page = c.setUp(grid);
        const bool selected = QString::fromLatin1(c.name).startsWith("selected");
        const QStringList placed = Placed(Run(page, selected));
        EXPECT_EQ(placed, c.golden) << placed.join("\",\n\"").toStdString();
    }
}

}   // namespace

namespace {

TEST_F(GridPrint, PageEventsCarryACanvasTheLastRowAndItsOffset)
{
    Fill(2, 12);
    QStringList events;
    grid->OnPrintPage = [&](TObject*, TCanvas* canvas, int page, int w, int h) {
        events << QStringLiteral("page %1 %2x%3 %4").arg(page).arg(w).arg(h).arg(canvas ? "canvas" : "none");
    };
    grid->OnPrintPageDone = [&](TObject*, TCanvas* canvas, int lastRow, int offset, int page, int w, int h) {
        events << QStringLiteral("done %1 row %2 at %3 %4x%5 %6")
                      .arg(page).arg(lastRow).arg(offset).arg(w).arg(h).arg(canvas ? "canvas" : "none");
    };
    const auto pages = Pages(Run({0, 0, 2000, -200}));
    // A page holds the 37-high rows down to -148 above the footer of 31: 4 rows.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(events, (QStringList{"page 1 2000x-200 canvas", "done 1 row 4 at -148 2000x-200 canvas",
                                   "page 2 2000x-200 canvas", "done 2 row 8 at -148 2000x-200 canvas",
                                   "page 3 2000x-200 canvas", "done 3 row 12 at -148 2000x-200 canvas"}));
    EXPECT_EQ(pages[1].value(0), "0.4");   // the row after the last one of page 1 opens page 2

    // The canvas is the page, in device pixels: what the handler paints shows up there.
    TBitmap bitmap;
    bitmap.SetSize(300, 200);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect({0, 0, 300, 200});
    grid->OnPrintPageDone = nullptr;
    grid->OnPrintPage = [](TObject*, TCanvas* canvas, int, int, int) {
        canvas->Brush()->SetColor(clRed);
        canvas->FillRect({290, 190, 300, 200});
    };
    grid->PrintPreview(bitmap.Canvas(), {0, 0, 300, 200});
    EXPECT_EQ(bitmap.Image().pixelColor(295, 195), QColor(Qt::red));
    EXPECT_EQ(bitmap.Image().pixelColor(280, 195), QColor(Qt::white));
}

TEST_F(GridPrint, OnFitToPageGetsTheExactFactorAndMayChangeOrRefuseIt)
{
    grid->PrintSettings()->SetFitToPage(TFitToPage::fpCustom);
    double offered = 0;
    struct Case { double answer; bool allow; int width; };
    for (const Case c : {Case{0.5, true, 21}, Case{1.5, true, 63}, Case{0.5, false, 42}}) {
        grid->OnFitToPage = [&](TObject*, double& factor, bool& allow) {
            offered = factor;
            factor = c.answer;
            allow = c.allow;
        };
        Run();
        EXPECT_EQ(grid->GetPrintColWidth(0), c.width) << c.answer << " " << c.allow;
    }
    // Three columns of 42 + 20 on a page of 2000 with the 0 margins: (2000 - 60) / 126.
    EXPECT_DOUBLE_EQ(offered, 1940.0 / 126.0);
    EXPECT_DOUBLE_EQ(grid->Fontscalefactor(), 1.0);   // at rest after the run
    EXPECT_EQ(grid->PrevRect(), Page);
}

TEST_F(GridPrint, RepeatedFixedColumnsLeaveTheBandItsOwnPlace)
{
    // Two fixed columns; the page holds only two columns, so the second band
    // starts right after the fixed ones.
    Fill(4, 2);
    grid->SetFixedCols(2);
    grid->PrintSettings()->SetRepeatFixedCols(true);
    grid->PrintSettings()->SetCentered(false);
    Run({0, 0, 130, -2800});
    EXPECT_EQ(grid->PrintColStart(), 2);
    const int step = 42 + 20;
    EXPECT_EQ(grid->GetPrintColOffset(0), 0);
    EXPECT_EQ(grid->GetPrintColOffset(1), step);
    EXPECT_EQ(grid->GetPrintColOffset(2), 2 * step);
    EXPECT_EQ(grid->GetPrintColOffset(3), 3 * step);

    // A band that starts among the fixed columns prints them only once.
    Fill(4, 2);
    grid->SetFixedCols(3);
    const QStringList texts = Texts(Run({0, 0, 130, -2800}));
    EXPECT_EQ(texts.filter("\"2.1\"").size(), 1) << texts.join('\n').toStdString();
    EXPECT_EQ(texts.filter("\"3.1\"").size(), 1);
}

TEST_F(GridPrint, ACellMergedDownDoesNotSizeItsFirstRow)
{
    Fill(2, 4);
    grid->SetMultilinecells(true);
    grid->SetCells(1, 1, "a\nb\nc\nd");
    std::map<int, int> heights;
    grid->OnPrintSetRowHeight = [&](TObject*, int row, int& h) { heights[row] = h; };
    Run();
    EXPECT_EQ(heights[1], 4 * 28 + 4 * 28 / 8);   // an ordinary cell sizes its row
    grid->MergeCells(1, 1, 1, 2);
    heights.clear();
    Run();
    EXPECT_EQ(heights[1], 28 + 3);
    EXPECT_EQ(heights[2], 28 + 3);
}

TEST_F(GridPrint, ARowFitsWhileItsHeightStaysAboveTheFooterArea)
{
    // Rows 31 high occupy 37; the footer area is 3 + 28. The third row starts
    // at -74 and fits while -74 - 31 lies above the page's bottom + 31.
    grid->SetFixedCols(0);
    Fill(1, 3);
    struct Case { int bottom; int pages; };
    for (const Case c : {Case{-137, 1}, Case{-136, 2}}) {
        Run({0, 0, 2000, c.bottom});
        EXPECT_EQ(grid->PrintNrOfPages(), c.pages) << c.bottom;
    }
}

TEST_F(GridPrint, OnPrintNewPageEndsThePageAfterTheRow)
{
    Fill(2, 4);
    grid->OnPrintNewPage = [](TObject*, int row, bool& newPage) { newPage = row == 1; };
    const auto pages = Pages(Run());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], (QStringList{"0.0", "1.0"}));
    EXPECT_EQ(pages[1].value(0), "0.1");
    EXPECT_EQ(grid->PrintNrOfPages(), 2);
}

}   // namespace

namespace {

// Rows picked one by one: with persistent row selection the marks belong to
// the real rows, so hidden rows above do not shift what prints.
TEST_F(GridPrint, DisjunctSelectedRowsPrintByTheirRealRow)
{
    Fill(2, 6);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    grid->MouseActions()->SetRowSelectPersistent(true);
    grid->HideRow(2);
    grid->SetRowSelect(4, true);   // the real row, shown as row 3
    const auto pages = Pages(Run(Page, true));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], (QStringList{"0.4", "1.4"}));

    grid->MouseActions()->SetRowSelectPersistent(false);
    grid->ClearRowSelect();
    grid->SetRowSelect(1, true);
    EXPECT_EQ(Pages(Run(Page, true))[0], (QStringList{"0.1", "1.1"}));
}

}   // namespace

namespace {

// The job tells the grid about every row step of the count and the print:
// as new rows when the range covers the whole grid (its top within the fixed
// rows), as selected rows otherwise.
TEST_F(GridPrint, ExportNotificationsFollowEveryRowStep)
{
    struct Case { TGridRect range; QStringList steps; };
    const Case cases[] = {
        {{0, 0, 2, 3}, {"0:-1", "1:0", "1:1", "1:2", "1:3", "1:0", "1:1", "1:2", "1:3", "3:-1"}},
        {{1, 1, 2, 3}, {"0:-1", "1:1", "1:2", "1:3", "1:1", "1:2", "1:3", "3:-1"}},
        {{0, 2, 2, 3}, {"0:-1", "2:2", "2:3", "2:2", "2:3", "3:-1"}},
        {{0, 0, 2, 2}, {"0:-1", "2:0", "2:1", "2:2", "2:0", "2:1", "2:2", "3:-1"}},
    };
    for (const Case& c : cases) {
        grid->Steps.clear();
        TRecordingPrintTarget target(Page);
        grid->PrintTo(&target, c.range, false);
        EXPECT_EQ(grid->Steps, c.steps) << c.range.Top << "-" << c.range.Bottom;
    }
}

}   // namespace

namespace {

// The preview entry points on a canvas: each lays out its own cell range, and
// the display area stands for the paper at the screen's scale.
TEST_F(GridPreview, EntryPointsLayOutTheirRangeOnTheDisplayArea)
{
    Fill(10, 6);
    grid->PrintSettings()->SetCentered(false);
    grid->SetSelection({2, 2, 4, 3});
    TBitmap bitmap;
    bitmap.SetSize(400, 300);
    // Column 0 prints as wide as on the full display, or not at all.
    struct Case { const char* name; std::function<void(TRect)> preview; int width; int start, end; bool column0; };
    const Case cases[] = {
        {"whole grid", [&](TRect r) { grid->PrintPreview(bitmap.Canvas(), r); }, 400, 0, 9, true},
        // Half the width: the band breaks earlier, the columns keep their width.
        {"whole grid, half the width", [&](TRect r) { grid->PrintPreview(bitmap.Canvas(), r); }, 200, 7, 9, true},
        {"selection", [&](TRect r) { grid->PrintPreviewSelection(bitmap.Canvas(), r); }, 400, 2, 4, false},
        // Only the selected rows and columns: column 0 lies outside the selection.
        {"selected rows", [&](TRect r) { grid->PrintPreviewSelectedRows(bitmap.Canvas(), r); }, 400, 0, 9, false},
        {"selected columns", [&](TRect r) { grid->PrintPreviewSelectedCols(bitmap.Canvas(), r); }, 400, 0, 9, false},
        {"a rectangle", [&](TRect r) { grid->PrintPreviewRect(bitmap.Canvas(), r, {5, 0, 6, 5}); }, 400, 5, 6, false},
    };
    int full = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.preview({0, 0, c.width, 300});
        if (full < 0) full = grid->GetPrintColWidth(0);
        EXPECT_GT(full, 0);
        EXPECT_EQ(grid->PrintColStart(), c.start);   // the last band's
        EXPECT_EQ(grid->PrintColEnd(), c.end);
        EXPECT_EQ(grid->GetPrintColWidth(0), c.column0 ? full : 0);
        EXPECT_FALSE(grid->IsPrintPreview());
    }
}

}   // namespace

namespace {

// Cancelling after a page stops the job there: that page is finished with its
// borders, no later page starts, and the job still closes.
TEST_F(GridPrint, OnPrintCancelStopsAfterTheCurrentPage)
{
    Fill(2, 12);
    QStringList cancels;
    grid->OnPrintCancel = [&](TObject*, int page, bool& cancel) {
        cancels << String::number(page);
        cancel = page == 2;
    };
    const QStringList log = Run({0, 0, 2000, -200});
    const auto pages = Pages(log);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].value(0), "0.4");
    EXPECT_EQ(cancels, (QStringList{"1", "2"}));
    // Page 2's last row is closed by a line along its bottom.
    const String lastText = log.filter("drawtext").last();
    EXPECT_TRUE(lastText.contains("\"1.7\"")) << lastText.toStdString();
    EXPECT_TRUE(log.last().startsWith("line ")) << log.last().toStdString();
    EXPECT_EQ(grid->Steps.last(), "3:-1");
}

// Column widths can be set per column once they are fitted; MapFontHeight
// follows the fit factor only while cells are measured or drawn.
TEST_F(GridPrint, OnPrintSetColumnWidthAndTheFontMapping)
{
    QStringList asked;
    grid->OnPrintSetColumnWidth = [&](TObject*, int col, int& width) {
        asked << QStringLiteral("%1:%2").arg(col).arg(width);
        if (col == 1) width = 300;
    };
    grid->PrintSettings()->SetCentered(false);
    Run();
    // Once in the count and once in the print.
    EXPECT_EQ(asked, (QStringList{"0:42", "1:42", "2:42", "0:42", "1:42", "2:42"}));
    EXPECT_EQ(grid->PrintColWidth(1), 300);
    EXPECT_EQ(grid->PrintColOffset(2), 62 + 320);
    EXPECT_THROW(grid->PrintColWidth(512), EZvGridError);

    struct Case { int points; int height; };
    for (const Case c : {Case{10, -35}, Case{8, -28}, Case{72, -254}, Case{0, 0}})
        EXPECT_EQ(grid->MapFontHeight(c.points), c.height) << c.points;
    EXPECT_EQ(grid->MapFontSize(35), 9);   // truncated, not rounded
    EXPECT_EQ(grid->MapFontSize(254), 72);
    EXPECT_THROW(grid->GetPrintColOffset(-1), EZvGridError);
    EXPECT_NO_THROW(grid->GetPrintColOffset(511));
}

}   // namespace

namespace {

// The preview's count makes progress past a row taller than the page and
// past a header that fills it, as the print does.
TEST_F(GridPreview, CountsPastATallRowAndAFullHeader)
{
    Fill(2, 3);
    grid->SetMultilinecells(true);
    grid->SetCells(1, 1, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    struct Case { int headerSize; int pages; };
    for (const Case c : {Case{0, 3}, Case{500, 3}}) {
        grid->PrintSettings()->SetHeaderSize(c.headerSize);
        for (int page = 1; page <= c.pages; ++page) {
            grid->SetPreviewPage(page);
            const auto drawn = Pages(Preview({0, 0, 2000, -340}));
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].value(0), QStringLiteral("0.%1").arg(page - 1)) << c.headerSize << " " << page;
        }
        EXPECT_EQ(grid->PrintNrOfPages(), c.pages) << c.headerSize;
    }
}

}   // namespace

namespace {

// ---- Paging the same way in every pass -------------------------------------------------------

// The cell texts of a page, without headers, footers and titles.
QStringList CellsOf(const QStringList& page)
{
    QStringList out;
    for (const String& t : page)
        if (QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(t).hasMatch()) out << t;
    return out;
}

struct GridPaging : GridPreview {
    // The grid printed on short pages, page by page; the count must agree.
    std::vector<QStringList> Printed(TRect page)
    {
        std::vector<QStringList> pages;
        for (const QStringList& p : Pages(Run(page))) pages.push_back(CellsOf(p));
        return pages;
    }
};

// A title of every kind at every place: the count, the print and the preview
// of each page break at the same rows, and every row is printed once.
TEST_F(GridPaging, EveryTitleTakesTheSameRoomInEveryPass)
{
    const TPrintPosition positions[] = {TPrintPosition::ppNone,       TPrintPosition::ppTopLeft,
                                        TPrintPosition::ppTopRight,   TPrintPosition::ppTopCenter,
                                        TPrintPosition::ppBottomLeft, TPrintPosition::ppBottomRight,
                                        TPrintPosition::ppBottomCenter};
    const char* titles[] = {"<b>Stock</b> list<br>second line<br>third line", "Stock list\nsecond\nthird", ""};
    const TRect page{0, 0, 2000, -700};
    for (const char* title : titles)
        for (const TPrintPosition pos : positions)
            for (const int rows : {1, 7, 23, 60}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, %3 rows").arg(title).arg(int(pos)).arg(rows).toStdString());
                Fill(2, rows);
                TPrintSettings* p = grid->PrintSettings();
                p->TitleLines()->SetText(title);
                p->SetTitle(pos);
                p->SetPageNr(pos == TPrintPosition::ppTopLeft ? TPrintPosition::ppBottomRight : TPrintPosition::ppTopLeft);
                const std::vector<QStringList> printed = Printed(page);
                ASSERT_EQ(int(printed.size()), grid->PrintNrOfPages());
                QStringList all;
                for (const QStringList& cells : printed) all << cells;
                QStringList expected;
                for (int r = 0; r < rows; ++r) expected << QStringLiteral("0.%1").arg(r) << QStringLiteral("1.%1").arg(r);
                ASSERT_EQ(all, expected);
                for (int n = 1; n <= int(printed.size()); ++n) {
                    grid->SetPreviewPage(n);
                    const auto shown = Pages(Preview(page));
                    EXPECT_EQ(CellsOf(shown[0]), printed[std::size_t(n - 1)]) << "page " << n;
                }
                grid->SetPreviewPage(1);
            }
}

// Printing from a later page lays out the pages before it as if they were printed.
TEST_F(GridPaging, PagesPassedOverBreakWhereThePrintedOnesDo)
{
    Fill(2, 80);
    grid->PrintSettings()->TitleLines()->SetText("<b>Stock</b> list<br>second line<br>third line");
    grid->PrintSettings()->SetTitle(TPrintPosition::ppTopCenter);
    const TRect page{0, 0, 2000, -700};
    const std::vector<QStringList> all = Printed(page);
    ASSERT_GT(all.size(), 3u);
    grid->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 3, to = 3; };
    const auto third = Pages(Run(page));
    grid->OnPrintStart = nullptr;
    EXPECT_EQ(CellsOf(third.back()), all[2]);
}

// Shrunk to fit, the header row repeated on later pages prints at the size
// of the first page's, not at full size in the shrunk columns.
TEST_F(GridPaging, RepeatedHeaderRowsKeepTheFitFactor)
{
    Fill(3, 90);
    grid->SetFixedRows(1);
    for (int c = 0; c < 3; ++c) grid->SetCells(c, 0, QStringLiteral("Head%1 %2").arg(c).arg(String(30, u'w')));
    TPrintSettings* p = grid->PrintSettings();
    p->SetRepeatFixedRows(true);
    p->SetFitToPage(TFitToPage::fpShrink);
    const QStringList log = Run({0, 0, 1000, -700});
    // The font in use when each header text is drawn.
    QStringList fonts;
    String font;
    for (const String& l : log) {
        if (l.startsWith("font ")) font = l;
        if (IsText(l) && l.section(u'"', 1, 1).startsWith("Head0")) fonts << font;
    }
    ASSERT_GT(fonts.size(), 2);
    EXPECT_EQ(fonts.count(fonts[0]), fonts.size()) << fonts.join('\n').toStdString();
    // Shrunk: smaller than the unscaled print font of 28.
    EXPECT_LT(fonts[0].section(u' ', 2, 2).toInt(), 28);
}

// Fixed columns repeated in front of a range right of them print as wide as
// their content, as they do when the range holds them.
TEST_F(GridPaging, RepeatedFixedColumnsAreMeasured)
{
    Fill(5, 6);
    grid->SetFixedCols(1);
    for (int r = 0; r < 6; ++r) grid->SetCells(0, r, QStringLiteral("Name of row %1").arg(r));
    TPrintSettings* p = grid->PrintSettings();
    p->SetRepeatFixedCols(true);
    TRecordingPrintTarget whole(Page);
    grid->PrintTo(&whole, {0, 0, 4, 5}, false);
    const int width = grid->GetPrintColWidth(0);
    ASSERT_GT(width, 150);
    for (const TGridRect range : {TGridRect{2, 0, 4, 5}, TGridRect{3, 1, 3, 5}}) {
        TRecordingPrintTarget right(Page);
        grid->PrintTo(&right, range, false);
        EXPECT_EQ(grid->GetPrintColWidth(0), width) << range.Left;
        // The fixed column's text has room: its cell reaches the band's first column.
        EXPECT_EQ(grid->GetPrintColOffset(range.Left), grid->GetPrintColOffset(0) + width + p->ColumnSpacing() + 20);
        EXPECT_TRUE(Texts(right.Log).join('\n').contains("\"Name of row 3\""));
    }
}

// Title lines at the bottom stay on the paper, between the table and the
// paper's bottom edge, with the default footer size of 0.
TEST_F(GridPaging, BottomTitleLinesStayOnThePaper)
{
    Fill(2, 3);
    TPrintSettings* p = grid->PrintSettings();
    p->SetFooterSize(0);
    const TRect page{0, 0, 2000, -700};
    for (const TPrintPosition pos : {TPrintPosition::ppBottomLeft, TPrintPosition::ppBottomRight, TPrintPosition::ppBottomCenter}) {
        SCOPED_TRACE(int(pos));
        p->SetTitle(pos);
        p->TitleLines()->SetText("first\nsecond\nthird\nfourth");
        p->SetPageNr(TPrintPosition::ppBottomLeft);
        std::map<String, int> tops;
        int lowestCell = 0;
        for (const String& l : Run(page)) {
            if (!IsText(l)) continue;
            const String text = l.section(u'"', 1, 1);
            const int y = l.section(u' ', 1, 1).section(u',', 1, 1).toInt();
            if (QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(text).hasMatch())
                lowestCell = std::min(lowestCell, l.section(u' ', 1, 1).section(u',', 3, 3).toInt());
            for (const char* line : {"first", "second", "third", "fourth"})
                if (text.contains(QLatin1String(line))) tops[line] = y;
        }
        ASSERT_EQ(tops.size(), 4u);
        // In order down the page, one line apart, the last one's foot on the paper.
        EXPECT_GT(tops["first"], tops["second"]);
        EXPECT_GT(tops["second"], tops["third"]);
        EXPECT_GT(tops["third"], tops["fourth"]);
        const int line = tops["third"] - tops["fourth"];
        EXPECT_EQ(tops["first"] - tops["second"], line);
        EXPECT_GE(tops["fourth"] - line, page.Bottom);
        // All of them below the table.
        EXPECT_LE(tops["first"], lowestCell);

        // A markup title gets its own room there too, above the footer's texts.
        p->TitleLines()->SetText("<b>first</b><br>second<br>third");
        QStringList areas;
        lowestCell = 0;
        int footerText = 0;
        for (const String& l : Run(page)) {
            if (l.startsWith("device ")) areas << l.section(u' ', 1, 1);
            if (l.startsWith("drawtext ")) lowestCell = std::min(lowestCell, l.section(u' ', 1, 1).section(u',', 3, 3).toInt());
            if (l.startsWith("text ")) footerText = l.section(u' ', 1, 1).section(u',', 1, 1).toInt();
        }
        ASSERT_EQ(areas.size(), 1) << areas.join('\n').toStdString();
        const int top = areas[0].section(u',', 1, 1).toInt(), bottom = areas[0].section(u',', 3, 3).toInt();
        EXPECT_GT(top, bottom + 28 * 2);   // three lines of text
        EXPECT_GE(bottom, footerText);
        EXPECT_GT(bottom, page.Bottom);
        EXPECT_LE(top, lowestCell);
    }
}

}   // namespace

namespace {

// ---- A preview on every kind of canvas ----------------------------------------------------------

int Ink(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++ink;
    return ink;
}

// A canvas with nothing to paint on lays the pages out at the display area's size, yet costs no image of that
// size: a display area of 20000 x 20000 pixels counts its page in a process whose address space could not hold
// one (1.6 GB), with no painting refused on the way. An empty display area lays out no page at all.
TEST_F(GridPreview, ABareCanvasCountsALargeAreaWithoutAnImageOfItsSize)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the bound allows";
#else
    Fill(3, 40);
    const auto child = [&] {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t bound = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(512) << 20);
        const rlimit limit{bound, bound};
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        static int complaints = 0;
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg && type != QtInfoMsg) ++complaints;
        });
        TCanvas canvas;
        grid->PrintPreview(&canvas, {0, 0, 20000, 20000});
        std::_Exit(complaints == 0 && grid->PrintNrOfPages() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
#endif
}

TEST_F(GridPreview, AnEmptyDisplayAreaLeavesNoPageCount)
{
    Fill(3, 40);
    TBitmap bitmap;
    bitmap.SetSize(300, 200);
    grid->PrintPreview(bitmap.Canvas(), {0, 0, 300, 200});
    ASSERT_GT(grid->PrintNrOfPages(), 1);
    for (const TRect empty : {TRect{0, 0, 0, 200}, TRect{0, 0, 300, 0}, TRect{10, 10, 5, 5}}) {
        grid->PrintPreview(bitmap.Canvas(), {0, 0, 300, 200});
        grid->PrintPreview(bitmap.Canvas(), empty);
        EXPECT_EQ(grid->PrintNrOfPages(), 0) << empty.Left << "," << empty.Top << "," << empty.Right << "," << empty.Bottom;
    }
}

// Any canvas a caller may hand in: one that paints shows the page; one with
// nothing to paint on (a graphic control's outside its paint, a bare one)
// shows nothing, yet the pages are counted for the caller's navigation.
TEST_F(GridPreview, APreviewOnEveryKindOfCanvas)
{
    Fill(3, 40);
    grid->PrintSettings()->TitleLines()->SetText("<b>Stock</b> list");
    grid->PrintSettings()->SetTitle(TPrintPosition::ppTopLeft);
    const TRect display{0, 0, 300, 200};
    TGraphicControl* box = new TGraphicControl(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 300, 200);
    grid->SetVisible(false);
    form->Show();

    struct Case {
        const char* name;
        std::function<QImage()> preview;   // the picture it left, if any
        bool ink;
    };
    QImage device(300, 200, QImage::Format_ARGB32_Premultiplied);
    const Case cases[] = {
        {"a bitmap",
         [&] {
             TBitmap bitmap;
             bitmap.SetSize(300, 200);
             bitmap.Canvas()->Brush()->SetColor(clWhite);
             bitmap.Canvas()->FillRect({0, 0, 300, 200});
             grid->PrintPreview(bitmap.Canvas(), display);
             return bitmap.Image();
         },
         true},
        {"a canvas over an image",
         [&] {
             device.fill(Qt::white);
             TCanvas canvas;
             canvas.SetDevice(&device);
             grid->PrintPreview(&canvas, display);
             canvas.FreeHandle();
             return device;
         },
         true},
        {"a graphic control in its paint",
         [&] {
             box->OnPaint = [&](TObject*) {
                 box->Canvas()->Brush()->SetColor(clWhite);
                 box->Canvas()->FillRect({0, 0, 300, 200});
                 grid->PrintPreview(box->Canvas(), display);
             };
             const QImage image = form->PaintToImage();
             box->OnPaint = nullptr;
             return image;
         },
         true},
        {"a graphic control outside its paint",
         [&] {
             grid->PrintPreview(box->Canvas(), display);
             return QImage();
         },
         false},
        {"a bare canvas",
         [&] {
             TCanvas canvas;
             grid->PrintPreviewSelection(&canvas, display);
             grid->PrintPreviewRect(&canvas, display, {0, 0, 2, 39});
             grid->PrintPreviewSelectedRows(&canvas, display);
             grid->PrintPreview(&canvas, display);
             return QImage();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetPreviewPage(2);
        grid->PrintPreview(nullptr, display);   // nothing to draw on: nothing happens
        const QImage image = c.preview();
        EXPECT_GT(grid->PrintNrOfPages(), 2);
        EXPECT_FALSE(grid->IsPrintPreview());
        if (c.ink) {
            EXPECT_GT(Ink(image, QRect(0, 0, 300, 200)), 50);
        }
    }
}

}   // namespace

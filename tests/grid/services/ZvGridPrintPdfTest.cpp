// A grid printed to PDF through the platform printer, read back with
// poppler's tools: the page count, the texts on their pages, and a few
// pixels of the rendered first page (borders, a gradient's colours).

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "platform/Forms.h"
#include "platform/Printers.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

namespace {

String Tool(const String& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return String();
    return String::fromUtf8(p.readAllStandardOutput());
}

bool HavePoppler()
{
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

// The first page of a PDF at the printer's resolution.
QImage FirstPage(const String& pdf, const TempFolder& dir, const String& name)
{
    Tool("pdftoppm", {"-r", String::number(Printer()->Resolution()), "-f", "1", "-l", "1", "-png", pdf, dir.File(name)});
    QImage image(dir.File(name + "-1.png"));
    if (image.isNull()) image.load(dir.File(name + "-01.png"));
    return image;
}

void PrintToPdf(TZvStringGrid* grid, const String& pdf)
{
    Printer()->SetOutputFileName(pdf);
    grid->Print();
    Printer()->SetOutputFileName(String());
}

// A grid on a form, and a folder for the files; skipped without poppler's tools.
struct GridPrintPdf : GridOnForm<> {
    TempFolder dir;
    // The form and its grids go first: the folder outlives whatever they write there as they go.
    ~GridPrintPdf() override { form.reset(); }

    void SetUp() override
    {
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        PlaceGrid();
    }
};

TEST_F(GridPrintPdf, PagesTextsAndPixelsOfAPrintedGrid)
{
    grid->SetColCount(3);
    grid->SetRowCount(150);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 150; ++r) grid->SetCells(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    grid->SetColors(1, 5, clRed);
    grid->SetColorsTo(1, 5, clBlue);
    grid->PrintSettings()->SetPageNr(TPrintPosition::ppBottomCenter);
    grid->PrintSettings()->SetPageNumSep("/");
    grid->PrintSettings()->SetFont(grid->Font());
    grid->PrintSettings()->Font()->SetSize(12);

    const String pdf = dir.File("grid.pdf");
    Printer()->SetOutputFileName(pdf);
    grid->Print();
    Printer()->SetOutputFileName(String());

    const int pages = grid->PrintNrOfPages();
    ASSERT_GT(pages, 1);
    const String info = Tool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();

    const QStringList texts = Tool("pdftotext", {"-layout", pdf, "-"}).split(u'\f');
    ASSERT_GE(texts.size(), pages);
    EXPECT_TRUE(texts[0].contains("c0r0") && texts[0].contains("c2r5")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("1/%1").arg(pages)));
    EXPECT_FALSE(texts[1].contains("c0r0 "));
    EXPECT_TRUE(texts[pages - 1].contains("c2r149"));
    EXPECT_TRUE(texts[pages - 1].contains(QStringLiteral("%1/%1").arg(pages)));

    const int dpi = Printer()->Resolution();
    Tool("pdftoppm", {"-r", String::number(dpi), "-f", "1", "-l", "1", "-png", pdf, dir.File("page")});
    QImage image(dir.File("page-1.png"));
    if (image.isNull()) image.load(dir.File("page-01.png"));
    ASSERT_FALSE(image.isNull());
    image.save(ScreenshotFolder() + "/grid-print-page1.png");
    auto dev = [&](int units) { return int(std::lround(units * double(dpi) / 254.0)); };
    const int left = Printer()->PageLeft();
    const int top = Printer()->PageTop();
    // Borders at every column's left edge, a few rows into the table.
    const int y = top + dev(200);
    for (int c = 0; c < 3; ++c) {
        const int x = left + dev(grid->GetPrintColOffset(c));
        bool dark = false;
        for (int dx = -4; dx <= 4; ++dx) dark = dark || qGray(image.pixel(x + dx, y)) < 80;
        EXPECT_TRUE(dark) << "no border at column " << c;
    }
    // The gradient cell: red above, blue below, in the middle of column 1.
    const int x = left + dev(grid->GetPrintColOffset(1) + grid->GetPrintColWidth(1) / 2);
    int red = -1, blue = -1;
    for (int py = top; py < image.height() / 2; ++py) {
        const QColor p = image.pixelColor(x, py);
        if (red < 0 && p.red() > 200 && p.blue() < 80 && p.green() < 80) red = py;
        if (p.blue() > 200 && p.red() < 80 && p.green() < 80) blue = py;
    }
    EXPECT_GE(red, 0);
    EXPECT_GT(blue, red);
}

TEST_F(GridPrintPdf, WrappedAndMultiLineCellsShowTheirLines)
{
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetMultilinecells(true);
    grid->SetWordWrap(true);
    grid->PrintSettings()->SetNoAutoSize(true);
    grid->SetColWidths(1, 90);
    grid->SetColWidths(2, 160);
    // Five lines in the first column make the row tall enough for the others.
    grid->SetCells(0, 1, "1\n2\n3\n4\n5");
    grid->SetCells(1, 1, "alpha beta gamma delta");
    // Word wrap is per cell: the multi-line cell keeps its own breaks.
    grid->OnGetWordWrap = [](TObject*, int ACol, int, bool& WordWrap) { WordWrap = ACol != 2; };
    grid->SetCells(2, 1, "line one\nline two\nline three");
    const String pdf = dir.File("lines.pdf");
    PrintToPdf(grid, pdf);

    const QStringList lines = Tool("pdftotext", {"-layout", pdf, "-"}).split(u'\n');
    auto lineOf = [&](const char* text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1String(text))) return i;
        return -1;
    };
    const String all = lines.join(u'\n');
    // The wrapped cell breaks between words, over more than one line.
    const int alpha = lineOf("alpha"), delta = lineOf("delta");
    ASSERT_GE(alpha, 0) << all.toStdString();
    EXPECT_GT(delta, alpha) << all.toStdString();
    // The multi-line cell's lines one below the other, in order.
    const int one = lineOf("line one"), two = lineOf("line two"), three = lineOf("line three");
    ASSERT_GE(one, 0) << all.toStdString();
    EXPECT_EQ(two, one + 1) << all.toStdString();
    EXPECT_EQ(three, one + 2) << all.toStdString();
    const QImage image = FirstPage(pdf, dir, "lines");
    if (!image.isNull()) image.save(ScreenshotFolder() + "/grid-print-cell-lines.png");
}

TEST_F(GridPrintPdf, MarkupAndRichTextCellsPrintTheirTextOnTheirBackground)
{
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetCells(1, 1, "<b>Bold</b> markup");
    grid->SetColors(1, 1, clYellow);
    grid->SetCells(1, 2, "{\\rtf1 Rich {\\b text}}");
    const String pdf = dir.File("kinds.pdf");
    PrintToPdf(grid, pdf);
    const String text = Tool("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(text.contains("Bold markup")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rich text")) << text.toStdString();
    // The markup is drawn over the cell's colour, not over a box of its own.
    const QImage image = FirstPage(pdf, dir, "kinds");
    ASSERT_FALSE(image.isNull());
    int yellow = 0;
    for (int y = 0; y < image.height() / 4; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 220 && c.blue() < 60) ++yellow;
        }
    const int dpi = Printer()->Resolution();
    // Nearly the whole cell stays yellow: at least a 10 x 3 mm patch of it.
    EXPECT_GT(yellow, (dpi * 10 / 25) * (dpi * 3 / 25)) << yellow;
}

TEST_F(GridPrintPdf, TurnedTextRunsUpThePage)
{
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->SetRowHeights(0, 300);
    grid->PrintSettings()->SetNoAutoSizeRow(true);
    grid->PrintSettings()->SetBorders(TPrintBorders::pbNoborder);
    grid->AddRotated(0, 0, 90, "VERTICAL TEXT");
    const String pdf = dir.File("turned.pdf");
    PrintToPdf(grid, pdf);
    const QImage image = FirstPage(pdf, dir, "turned");
    ASSERT_FALSE(image.isNull());
    image.save(ScreenshotFolder() + "/grid-print-turned.png");
    // The only ink on the page is the text: its box is far taller than wide.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "nothing printed";
    EXPECT_GT(bottom - top, 3 * (right - left)) << left << "," << top << " " << right << "," << bottom;
}

// Graphics on paper: a full progress bar prints its fill colour across its
// cell, and a checked box prints its mark where an unchecked one is empty.
TEST_F(GridPrintPdf, ProgressBarAndCheckBoxOnThePage)
{
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    TPrintSettings* p = grid->PrintSettings();
    p->SetPrintGraphics(true);
    p->SetUseFixedWidth(true);
    p->SetFixedWidth(400);
    p->SetUseFixedHeight(true);
    p->SetFixedHeight(200);
    p->SetBorders(TPrintBorders::pbNoborder);
    grid->SetCells(0, 0, "100");
    grid->AddProgress(0, 0, clBlue, clWhite);
    grid->AddCheckBox(1, 0, true, false);
    grid->AddCheckBox(1, 1, false, false);

    const String pdf = dir.File("graphics.pdf");
    PrintToPdf(grid, pdf);

    const int dpi = Printer()->Resolution();
    const QImage image = FirstPage(pdf, dir, "page");
    ASSERT_FALSE(image.isNull());
    image.save(ScreenshotFolder() + "/grid-print-graphics-page1.png");
    auto dev = [&](int units) { return int(std::lround(units * double(dpi) / 254.0)); };
    const int left = Printer()->PageLeft();
    const int top = Printer()->PageTop();
    const int rowHeight = dev(200);
    auto count = [&](int col, int row, auto test) {
        int n = 0;
        const int x0 = left + dev(grid->GetPrintColOffset(col)) + 2, x1 = x0 + dev(grid->GetPrintColWidth(col)) - 4;
        for (int y = top + row * rowHeight + 2; y < top + (row + 1) * rowHeight - 2; ++y)
            for (int x = x0; x < x1; ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    auto blue = [](const QColor& c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    auto dark = [](const QColor& c) { return qGray(c.rgb()) < 100; };
    auto inked = [](const QColor& c) { return qGray(c.rgb()) < 230; };
    // The bar spans most of its column's width.
    int widest = 0;
    for (int y = top; y < top + rowHeight; ++y) {
        int run = 0;
        for (int x = left + dev(grid->GetPrintColOffset(0)); x < left + dev(grid->GetPrintColOffset(1)); ++x)
            run += blue(image.pixelColor(x, y)) ? 1 : 0;
        widest = std::max(widest, run);
    }
    EXPECT_GT(widest, dev(grid->GetPrintColWidth(0)) * 3 / 4);
    EXPECT_EQ(count(0, 1, blue), 0);
    // Both boxes have a frame; only the checked one has a dark mark inside it.
    EXPECT_GT(count(1, 0, inked), 0);
    EXPECT_GT(count(1, 1, inked), 0);
    EXPECT_GT(count(1, 0, dark), 100);
    EXPECT_EQ(count(1, 1, dark), 0);
}

}   // namespace

namespace {

// Each entry point prints its own rows: a whole-grid print after printing the
// selected rows prints every row again, and a page range refused by
// OnPrintStart leaves no document.
TEST_F(GridPrintPdf, EntryPointsPrintTheirOwnRowsAndARefusedRangeNoDocument)
{
    grid->SetColCount(2);
    grid->SetRowCount(6);
    for (int r = 0; r < 6; ++r) grid->SetCells(1, r, QStringLiteral("row%1").arg(r));
    grid->SetSelection({0, 2, 1, 3});
    const String pdf = dir.File("rows.pdf");
    struct Case { std::function<void()> print; QStringList shown, hidden; };
    const Case cases[] = {
        {[&] { grid->PrintSelectedRows(); }, {"row2", "row3"}, {"row1", "row4"}},
        {[&] { grid->PrintRect({0, 0, 1, 5}); }, {"row1", "row2", "row5"}, {}},
        {[&] { grid->PrintSelectedCols(); }, {"row2", "row3"}, {"row5"}},
        {[&] { grid->Print(); }, {"row0", "row4"}, {}},
        {[&] { grid->PrintSelection(); }, {"row2", "row3"}, {"row4"}},
    };
    for (const Case& c : cases) {
        Printer()->SetOutputFileName(pdf);
        c.print();
        Printer()->SetOutputFileName(String());
        const String text = Tool("pdftotext", {"-layout", pdf, "-"});
        for (const String& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const String& s : c.hidden) EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }

    QFile::remove(pdf);
    grid->OnPrintStart = [](TObject*, int, int& from, int& to) { from = 2, to = 1; };
    Printer()->SetOutputFileName(pdf);
    grid->Print();
    Printer()->SetOutputFileName(String());
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_TRUE(Tool("pdfinfo", {pdf}).isEmpty()) << "a refused range must leave no document";
}

}   // namespace

namespace {

// Grids of many sizes with a title, a page number and the date at every place
// they may stand: every cell reaches the paper exactly once, on as many
// pages as the job counted.
TEST_F(GridPrintPdf, EveryRowOnPaperWithEveryTitleAndFooter)
{
    const TPrintPosition positions[] = {TPrintPosition::ppTopLeft,    TPrintPosition::ppTopRight,
                                        TPrintPosition::ppTopCenter,  TPrintPosition::ppBottomLeft,
                                        TPrintPosition::ppBottomRight, TPrintPosition::ppBottomCenter};
    struct Title { const char* name; const char* lines; };
    const Title titles[] = {
        {"markup", "<b>Stock</b> list<br>with its<br>three lines"},
        {"plain", "Stock list\nwith its\nthree lines"},
    };
    TPrintSettings* p = grid->PrintSettings();
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetColCount(3);
    int job = 0;
    for (const Title& title : titles)
        for (const TPrintPosition pos : positions)
            for (const int rows : {1, 60, 130}) {
                SCOPED_TRACE(QStringLiteral("%1 title at %2, %3 rows").arg(title.name).arg(int(pos)).arg(rows).toStdString());
                grid->SetRowCount(rows);
                for (int c = 0; c < 3; ++c)
                    for (int r = 0; r < rows; ++r) grid->SetCells(c, r, QStringLiteral("R%1C%2").arg(r, 3, 10, QChar(u'0')).arg(c));
                p->TitleLines()->SetText(title.lines);
                p->SetTitle(pos);
                // The page number and the date on the other side of the page.
                const bool top = pos == TPrintPosition::ppTopLeft || pos == TPrintPosition::ppTopRight ||
                                 pos == TPrintPosition::ppTopCenter;
                p->SetPageNr(top ? TPrintPosition::ppBottomRight : TPrintPosition::ppTopRight);
                p->SetDate(top ? TPrintPosition::ppBottomLeft : TPrintPosition::ppTopLeft);
                const String pdf = dir.File(QStringLiteral("rows%1.pdf").arg(job++));
                PrintToPdf(grid, pdf);
                const String info = Tool("pdfinfo", {pdf});
                EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(grid->PrintNrOfPages()))))
                    << info.toStdString();
                const String text = Tool("pdftotext", {pdf, "-"});
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < 3; ++c) {
                        const String cell = QStringLiteral("R%1C%2").arg(r, 3, 10, QChar(u'0')).arg(c);
                        ASSERT_EQ(text.count(cell), 1) << cell.toStdString() << "\n" << text.toStdString();
                    }
            }
}

}   // namespace

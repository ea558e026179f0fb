// A printed page drawn on any canvas (PrintDraw, PrintDrawRect), how the page
// engine measures a cell's content before it places it, and turned lines of
// several lines on the page.

#include "tests/common/TestUtil.h"
#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// 200 mm by 280 mm.
constexpr TRect Page{0, 0, 2000, -2800};

struct PrintFixture : GridOnForm<> {
    void SetUp() override
    {
        ShowGrid(480, 320);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(2);
        grid->SetRowCount(2);
    }
    QStringList Run()
    {
        TRecordingPrintTarget target(Page);
        grid->PrintTo(&target, {0, 0, grid->ColCount() - 1, grid->RowCount() - 1}, false);
        return target.Log;
    }
};

// ---- Measuring -------------------------------------------------------------------------------

// The recording target's metrics: a character 14 wide, a line 28 high (the
// 8 point print font). Cell (1, 0) is measured; its column's print width is
// the measured width and its row the measured height plus an eighth.
struct PrintMeasure : PrintFixture {
    TBitmap bitmap;
    TPoint Measured()
    {
        int rowHeight = -1;
        grid->OnPrintSetRowHeight = [&](TObject*, int ARow, int& Height) {
            if (ARow == 0) rowHeight = Height;
        };
        Run();
        grid->OnPrintSetRowHeight = nullptr;
        return {grid->GetPrintColWidth(1), rowHeight - rowHeight / 9};
    }
    static int Scaled(int Pixels) { return int(std::lround(Pixels * 254.0 / TFont::PixelsPerInch)); }
};

TEST_F(PrintMeasure, ContentIsMeasuredByTheCellsOwnRules)
{
    grid->SetCells(0, 0, "x");
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::function<TPoint()> expected;
    };
    const Case cases[] = {
        {"one line: its width, one line high", [&] { grid->SetCells(1, 0, "abcd"); }, [] { return TPoint{56, 28}; }},
        {"without line breaks shown only the first line counts",
         [&] { grid->SetCells(1, 0, "ab\ncdef"); }, [] { return TPoint{28, 28}; }},
        {"with line breaks shown the widest line and every line count",
         [&] {
             grid->SetMultilinecells(true);
             grid->SetCells(1, 0, "ab\ncdef\ng");
         },
         [] { return TPoint{56, 84}; }},
        {"a link's scheme is not measured when it does not show",
         [&] {
             grid->SetURLShow(true);
             grid->SetURLFull(false);
             grid->SetCells(1, 0, "http://ab.cd");
         },
         [] { return TPoint{70, 28}; }},
        {"an empty cell is as high as a line",
         [&] { grid->SetCells(1, 0, ""); }, [] { return TPoint{28, 28}; }},
        {"turned upright, width and height trade places",
         [&] { grid->AddRotated(1, 0, 90, "abc"); }, [] { return TPoint{28, 42}; }},
        {"turned by 30 degrees, each side projects on both axes",
         [&] { grid->AddRotated(1, 0, 30, "abcd"); },
         // 56 wide, 28 high: cos 30 * 56 + sin 30 * 28 and sin 30 * 56 + cos 30 * 28.
         [] { return TPoint{48 + 14, 28 + 24}; }},
        {"rich text counts its plain text",
         [&] { grid->SetCells(1, 0, "{\\rtf1 plain {\\b bold}}"); }, [] { return TPoint{140, 28}; }},
        {"a data check box measures no text, only \"gh\" and its box",
         [&] {
             grid->PrintSettings()->SetPrintGraphics(true);
             grid->SetCells(1, 0, "a long value");
             grid->AddCheckBox(1, 0, true, true);
         },
         [&] {
             const TPoint box = grid->GetCellGraphicSize(1, 0);
             return TPoint{28 + Scaled(box.X), std::max(28, Scaled(box.Y))};
         }},
        {"a plain check box adds its box to the text",
         [&] {
             grid->PrintSettings()->SetPrintGraphics(true);
             grid->SetCells(1, 0, "abcd");
             grid->AddCheckBox(1, 0, true, false);
         },
         [&] {
             const TPoint box = grid->GetCellGraphicSize(1, 0);
             return TPoint{56 + Scaled(box.X), std::max(28, Scaled(box.Y))};
         }},
        {"a tall picture makes the cell at least its height",
         [&] {
             grid->PrintSettings()->SetPrintGraphics(true);
             bitmap.SetSize(4, 60);
             grid->SetCells(1, 0, "ab");
             grid->AddBitmap(1, 0, &bitmap, false, TCellHAlign::haLeft, TCellVAlign::vaTop);
         },
         [&] {
             const TPoint g = grid->GetCellGraphicSize(1, 0);
             return TPoint{28 + Scaled(g.X), Scaled(g.Y)};
         }},
        {"graphics that do not print are not measured",
         [&] {
             bitmap.SetSize(4, 60);
             grid->SetCells(1, 0, "ab");
             grid->AddBitmap(1, 0, &bitmap, false, TCellHAlign::haLeft, TCellVAlign::vaTop);
         },
         [] { return TPoint{28, 28}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->RemoveCellGraphic(1, 0);
        grid->SetRotated(1, 0, 0);
        grid->SetMultilinecells(false);
        grid->SetURLShow(false);
        grid->PrintSettings()->SetPrintGraphics(false);
        c.setUp();
        const TPoint want = c.expected();
        const TPoint got = Measured();
        EXPECT_EQ(got.X, want.X);
        // The row takes the tallest cell; column 0 holds one line.
        EXPECT_EQ(got.Y, std::max(28, want.Y));
    }
}

TEST_F(PrintMeasure, WrappedTextIsBrokenInItsColumnsPrintWidth)
{
    // Without automatic sizing a column prints as wide as on screen:
    // 40 pixels are 106 tenths of a millimetre, room for 7 characters.
    grid->PrintSettings()->SetNoAutoSize(true);
    grid->SetWordWrap(true);
    grid->SetColWidths(1, 40);
    grid->SetCells(1, 0, "alpha beta gamma");
    EXPECT_EQ(Measured().Y, 84);   // three lines
    // A word wrap answer from the event is what counts.
    grid->OnGetWordWrap = [](TObject*, int, int, bool& WordWrap) { WordWrap = false; };
    EXPECT_EQ(Measured().Y, 28);
    grid->OnGetWordWrap = nullptr;
    // A cell merged across columns wraps in no column's width.
    grid->MergeCells(0, 0, 2, 1);
    grid->SetCells(0, 0, "alpha beta gamma");
    grid->SetCells(1, 0, "");
    EXPECT_EQ(Measured().Y, 28);
}

TEST_F(PrintMeasure, TheCustomSizeEventHasTheLastWord)
{
    grid->SetCells(1, 0, "abcd");
    QStringList calls;
    grid->OnCustomCellSize = [&](TObject*, TCanvas* Canvas, int ACol, int ARow, TPoint& ASize, bool Printing) {
        ASSERT_NE(Canvas, nullptr);
        if (ACol != 1 || ARow != 0) return;
        // The canvas measures in the page's units, in the cell's print font.
        calls << QStringLiteral("%1x%2 %3 %4").arg(ASize.X).arg(ASize.Y).arg(Printing).arg(Canvas->Font()->Height());
        ASize = {300, 70};
    };
    const TPoint got = Measured();
    EXPECT_EQ(got.X, 300);
    EXPECT_EQ(got.Y, 70);
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.first(), "56x28 1 -28");
}

// ---- Turned lines ----------------------------------------------------------------------------

struct PrintTurnedLines : PrintFixture {
    QStringList CellLines(int Angle, TAlignment HA, TVAlignment VA)
    {
        grid->SetMultilinecells(true);
        grid->SetCells(0, 0, "x");
        grid->SetCells(0, 1, "x");
        grid->SetCells(1, 1, "y");
        grid->AddRotated(1, 0, Angle, "abcd\nef");
        grid->OnGetAlignment = [HA, VA](TObject*, int ARow, int ACol, TAlignment& H, TVAlignment& V) {
            if (ACol == 1 && ARow == 0) H = HA, V = VA;
        };
        QStringList out;
        for (const String& l : Run())
            if (l.startsWith("textrect ")) out << l;
        return out;
    }
};

TEST_F(PrintTurnedLines, LinesStepAcrossTheTextAsOneTurnedBlock)
{
    // Cell (1, 0): "abcd" is 56 long and the two lines are 2 * 31 = 62 deep
    // (a step of 28 * 9 / 8). Turned upright the cell measures 56 by 56, so
    // column 1 runs from 979 to 1055 (with 20 spacing, the table centred) and
    // the row from 0 to -69 (56 + 7, two margins of 3). The turned block's
    // start keeps half a "g" (7) off the top and the bottom: -7 to -62; the
    // text is clipped to the cell.
    struct Case {
        int angle;
        TAlignment ha;
        TVAlignment va;
        QStringList golden;
    };
    const Case cases[] = {
        // Upward text starts at the bottom left of its block, the block's
        // top at the room's top; the second line stands one step to the right.
        {90, TAlignment::taLeftJustify, TVAlignment::vtaTop,
         {"textrect 979,0,1055,-69 979,-63 \"abcd\" e-900", "textrect 979,0,1055,-69 1010,-63 \"ef\" e-900"}},
        // At the right and the bottom: the block ends at the room's right
        // edge (1055 - 62) and starts at its bottom; the shorter line ends
        // where the longer does, 28 further up.
        {90, TAlignment::taRightJustify, TVAlignment::vtaBottom,
         {"textrect 979,0,1055,-69 993,-62 \"abcd\" e-900", "textrect 979,0,1055,-69 1024,-34 \"ef\" e-900"}},
        // Downward text starts at the top right of its block (979 + 62) and
        // steps to the left.
        {270, TAlignment::taLeftJustify, TVAlignment::vtaTop,
         {"textrect 979,0,1055,-69 1041,-7 \"abcd\" e-2700", "textrect 979,0,1055,-69 1010,-7 \"ef\" e-2700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const QStringList log = CellLines(c.angle, c.ha, c.va);
        EXPECT_EQ(log, c.golden) << log.join(u'\n').toStdString();
    }
}

// ---- On a canvas -----------------------------------------------------------------------------

// A paint device whose engine writes one line per drawing call. At 254 dots
// per inch a device pixel is a tenth of a millimetre, so positions read as
// the page's own numbers with y running down.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QStringList Log;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& State) override
    {
        if (State.state() & DirtyTransform) FTransform = State.transform();
        if (State.state() & DirtyBrush) FBrush = State.brush();
        if (State.state() & DirtyPen) FPen = State.pen();
    }
    void drawRects(const QRectF* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QRect r = FTransform.mapRect(Rects[i]).toAlignedRect();
            Log << QStringLiteral("rect %1,%2,%3,%4 %5").arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1).arg(Brush());
        }
    }
    void drawRects(const QRect* Rects, int Count) override
    {
        for (int i = 0; i < Count; ++i) drawRects(std::make_unique<QRectF>(Rects[i]).get(), 1);
    }
    void drawLines(const QLineF* Lines, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QLine l = FTransform.map(Lines[i]).toLine();
            Log << QStringLiteral("line %1,%2 %3,%4 %5").arg(l.x1()).arg(l.y1()).arg(l.x2()).arg(l.y2()).arg(FPen.color().name());
        }
    }
    void drawLines(const QLine* Lines, int Count) override
    {
        for (int i = 0; i < Count; ++i) {
            const QLineF l(Lines[i]);
            drawLines(&l, 1);
        }
    }
    void drawPolygon(const QPointF*, int Count, PolygonDrawMode) override { Log << QStringLiteral("polygon %1").arg(Count); }
    void drawPixmap(const QRectF& R, const QPixmap&, const QRectF&) override
    {
        const QRect r = FTransform.mapRect(R).toAlignedRect();
        Log << QStringLiteral("pixmap %1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
    }
    void drawTextItem(const QPointF& P, const QTextItem& Item) override
    {
        const QPoint p = FTransform.map(P).toPoint();
        Log << QStringLiteral("text %1,%2 \"%3\"").arg(p.x()).arg(p.y()).arg(Item.text());
    }

private:
    String Brush() const
    {
        if (const QGradient* g = FBrush.gradient()) {
            const auto stops = g->stops();
            return QStringLiteral("%1..%2").arg(stops.first().second.name(), stops.last().second.name());
        }
        return FBrush.color().name();
    }
    QTransform FTransform;
    QBrush FBrush;
    QPen FPen;
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(int W, int H) : FW(W), FH(H) {}
    ~RecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &FEngine; }
    QStringList& Log() { return FEngine.Log; }

protected:
    int metric(PaintDeviceMetric M) const override
    {
        switch (M) {
        case PdmWidth: return FW;
        case PdmHeight: return FH;
        case PdmWidthMM: return FW / 10;
        case PdmHeightMM: return FH / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 254;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int FW, FH;
    mutable RecordingEngine FEngine;
};

// Two columns of 30 mm and two rows of 10 mm (plus the margins) at the page's
// left edge, red and blue cells in the first row, a grey to green gradient
// and white in the second.
struct PrintOnCanvas : PrintFixture {
    void SetUp() override
    {
        PrintFixture::SetUp();
        TPrintSettings* p = grid->PrintSettings();
        p->SetCentered(false);
        p->SetUseFixedWidth(true);
        p->SetFixedWidth(300);
        p->SetUseFixedHeight(true);
        p->SetFixedHeight(100);
        for (int c = 0; c < 2; ++c)
            for (int r = 0; r < 2; ++r) grid->SetCells(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        grid->OnGetCellPrintColor = [](TObject*, int ARow, int ACol, TGridDrawState, TBrush* ABrush, TFont*) {
            if (ARow == 0) ABrush->SetColor(ACol == 0 ? clRed : clBlue);
        };
        grid->OnGetCellGradient = [](TObject*, int ARow, int ACol, TColor& Color, TColor& ColorTo, TColor&, TColor&,
                                     TCellGradientDirection&) {
            if (ARow == 1 && ACol == 0) Color = clSilver, ColorTo = clLime;
        };
    }
    // The page's text height and margin as the canvas measures the print font.
    int Margin(QPaintDevice& Device)
    {
        QFont f(grid->PrintSettings()->Font()->Name());
        f.setPixelSize(int(std::lround(std::abs(grid->MapFontHeight(grid->PrintSettings()->Font()->Size())) *
                                       Device.logicalDpiX() / 254.0)));
        const QFontMetrics m(f, &Device);
        return int(std::lround(m.height() * 254.0 / Device.logicalDpiX())) / 8;
    }
};

TEST_F(PrintOnCanvas, ARecordingCanvasGetsThePageAtItsOrigin)
{
    RecordingDevice device(2100, 2970);
    TCanvas canvas;
    canvas.SetDevice(&device);
    grid->PrintDraw(&canvas, {0, 0, 2100, 2970});
    canvas.FreeHandle();
    const int m = Margin(device);
    const int rh = 100 + 2 * m;
    QStringList rects, lines, texts;
    for (const String& l : device.Log()) {
        if (l.startsWith("rect ")) rects << l;
        else if (l.startsWith("line ")) lines << l;
        else if (l.startsWith("text ")) texts << l.section(u'"', 1, 1);
    }
    // Backgrounds: cells without a left or top line would keep off that
    // side; with every line drawn they fill their whole cell.
    const QStringList golden = {
        QStringLiteral("rect 0,0,300,%1 #ff0000").arg(rh),
        QStringLiteral("rect 300,0,600,%1 #0000ff").arg(rh),
        QStringLiteral("rect 0,%1,300,%2 #c0c0c0..#00ff00").arg(rh).arg(2 * rh),
        QStringLiteral("rect 300,%1,600,%2 #ffffff").arg(rh).arg(2 * rh),
    };
    EXPECT_EQ(rects, golden) << device.Log().join(u'\n').toStdString();
    // Cell lines 3 wide (one screen pixel); the second column's left line
    // stands one pen width left of its edge, so neighbours overlap.
    EXPECT_TRUE(lines.contains(QStringLiteral("line 0,0 0,%1 #000000").arg(rh))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("line 297,0 297,%1 #000000").arg(rh))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("line 300,%1 600,%1 #000000").arg(2 * rh))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(texts, (QStringList{"c0r0", "c1r0", "c0r1", "c1r1"}));
    // The page drawn bounded by DrawRect starts at its corner.
    device.Log().clear();
    canvas.SetDevice(&device);
    grid->PrintDraw(&canvas, {500, 400, 2100, 2970});
    canvas.FreeHandle();
    ASSERT_FALSE(device.Log().isEmpty());
    EXPECT_EQ(device.Log().filter("rect ").value(0), QStringLiteral("rect 500,400,800,%1 #ff0000").arg(400 + rh));
}

TEST_F(PrintOnCanvas, AnImageCanvasShowsColoursBordersAndText)
{
    // 96 dots per inch: 30 mm are 113 pixels.
    TBitmap bitmap;
    bitmap.SetSize(600, 400);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect({0, 0, 600, 400});
    grid->PrintDrawRect(&canvas, {100, 50, 600, 400}, {0, 0, 1, 1});
    // The painter's own state comes back: later drawing is not moved or clipped.
    canvas.Brush()->SetColor(clYellow);
    canvas.FillRect({0, 0, 10, 10});
    const QImage image = bitmap.Image();
    image.save(ScreenshotFolder() + "/grid-print-draw.png");
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    EXPECT_EQ(at(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(at(50, 30), QColor(Qt::white)) << "nothing left of or above the drawn rectangle";
    // Cells: red and blue in the first row, with a black line between.
    EXPECT_EQ(at(100 + 100, 50 + 3), QColor(Qt::red));
    EXPECT_EQ(at(100 + 113 + 100, 50 + 3), QColor(Qt::blue));
    int darkColumn = -1;
    for (int x = 100 + 105; x < 100 + 120 && darkColumn < 0; ++x)
        if (qGray(at(x, 50 + 3).rgb()) < 40) darkColumn = x;
    EXPECT_GE(darkColumn, 100 + 111);
    EXPECT_LE(darkColumn, 100 + 114);
    // The gradient runs from silver at the top of its cell to lime at the bottom.
    int top = -1, bottom = -1;
    for (int y = 50; y < 200; ++y) {
        const QColor c = at(100 + 60, y);
        if (c.red() > 150 && c.green() > 150 && c.blue() > 150 && c.blue() < 250 && top < 0 && y > 50 + 40) top = y;
        if (c.red() < 40 && c.green() > 200 && c.blue() < 40) bottom = y;
    }
    EXPECT_GT(top, 0);
    EXPECT_GT(bottom, top);
    // Text ink inside the red cell.
    int ink = 0;
    for (int y = 52; y < 50 + 30; ++y)
        for (int x = 102; x < 100 + 100; ++x)
            if (qGray(at(x, y).rgb()) < 60 && at(x, y) != QColor(Qt::red)) ++ink;
    EXPECT_GT(ink, 5);
}

TEST_F(PrintOnCanvas, NothingToPaintOnDrawsNothing)
{
    TBitmap bitmap;
    bitmap.SetSize(50, 50);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect({0, 0, 50, 50});
    // A rectangle outside the canvas, or none that is not turned inside out.
    grid->PrintDraw(bitmap.Canvas(), {100, 100, 200, 200});
    grid->PrintDraw(bitmap.Canvas(), {40, 40, 10, 10});
    grid->PrintDraw(nullptr, {0, 0, 50, 50});
    const QImage image = bitmap.Image();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

}   // namespace

namespace {

// ---- Lines and titles ------------------------------------------------------------------------

// Three columns of 100 and rows of 50 + two margins of 3 at the page's left.
struct PrintLines : PrintFixture {
    void SetUp() override
    {
        PrintFixture::SetUp();
        grid->SetColCount(3);
        TPrintSettings* p = grid->PrintSettings();
        p->SetCentered(false);
        p->SetUseFixedWidth(true);
        p->SetFixedWidth(100);
        p->SetUseFixedHeight(true);
        p->SetFixedHeight(50);
    }
    QStringList Lines()
    {
        QStringList out;
        for (const String& l : Run())
            if (l.startsWith("line ")) out << l.section(u' ', 1, 2) + (l.contains(" s") ? u' ' + l.section(u' ', -1) : String());
        return out;
    }
};

TEST_F(PrintLines, MergedAreasDrawNoLinesInside)
{
    // Row 0: columns 0 and 1 merged; column 2 merged over rows 0 and 1. The
    // merged column's second row is as high as its screen row measures.
    grid->MergeCells(0, 0, 2, 1);
    grid->MergeCells(2, 0, 1, 2);
    const int q = int((grid->RowHeights(1) - 4) * 254.0 / TFont::PixelsPerInch);
    const int ch = 56 + q + q / 8 + 6;
    const QStringList golden = {
        // The base of the row merge, two columns wide, framed all round.
        "0,0 0,-56", "200,0 200,-56", "0,0 200,0", "0,-56 200,-56",
        // Its covered cell keeps only its top and bottom.
        "100,0 200,0", "100,-56 200,-56",
        // The base of the column merge reaches down both rows; its left line
        // stands a pen width left of the edge, as for every cell but the first.
        QStringLiteral("197,0 197,%1").arg(-ch), QStringLiteral("300,0 300,%1").arg(-ch), "200,0 300,0",
        QStringLiteral("200,%1 300,%1").arg(-ch),
        // Row 1: two plain cells.
        "0,-56 0,-112", "100,-56 100,-112", "0,-56 100,-56", "0,-112 100,-112",
        "97,-56 97,-112", "200,-56 200,-112", "100,-56 200,-56", "100,-112 200,-112",
        // The covered cell of the column merge keeps its sides only.
        "197,-56 197,-112", "300,-56 300,-112",
    };
    const QStringList lines = Lines();
    EXPECT_EQ(lines, golden) << lines.join(u'\n').toStdString();
}

TEST_F(PrintLines, BorderStylesReachThePage)
{
    // The frame around the table in the print settings' style, a cell's
    // lines in the style its border query gives.
    TPrintSettings* p = grid->PrintSettings();
    p->SetBorders(TPrintBorders::pbAround);
    p->SetBorderStyle(TPenStyle::psDash);
    QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(" s1").size(), 4);

    p->SetBorders(TPrintBorders::pbSingle);
    p->SetBorderStyle(TPenStyle::psSolid);
    grid->OnGetCellPrintBorder = [](TObject*, int ARow, int ACol, TPen* APen, TCellBorders& Borders) {
        if (ACol == 1 && ARow == 1) {
            APen->SetStyle(TPenStyle::psDot);
            Borders = TCellBorders{TCellBorder::cbBottom};
        }
        if (ACol == 2 && ARow == 1) APen->SetStyle(TPenStyle::psClear);
    };
    lines = Lines();
    EXPECT_EQ(lines.filter(" s2"), QStringList{"100,-112 200,-112 s2"});
    EXPECT_TRUE(lines.filter("300,-112").isEmpty()) << "a clear pen draws nothing";
}

TEST_F(PrintLines, TitleLinesFollowAnyTitleAndTheFitFactor)
{
    // A title text takes the first place; the title lines below the first
    // still stand under it, one header line apart.
    TPrintSettings* p = grid->PrintSettings();
    p->SetTitle(TPrintPosition::ppTopLeft);
    p->SetTitleText("Report");
    p->TitleLines()->SetText("first\nsecond\nthird");
    QStringList texts;
    for (const String& l : Run())
        if (l.startsWith("text ")) texts << l;
    EXPECT_EQ(texts, (QStringList{"text 0,0 \"Report \"", "text 0,-28 \"second\"", "text 0,-56 \"third\""}));

    // Shrunk to fit, the header font and its line height shrink with the table.
    p->SetUseFixedWidth(false);
    p->SetFitToPage(TFitToPage::fpAlways);
    grid->SetCells(0, 1, String(400, u'w'));   // 5600 wide: the factor is below a half
    texts.clear();
    for (const String& l : Run())
        if (l.startsWith("text ")) texts << l;
    ASSERT_EQ(texts.size(), 3);
    const int line = -texts[1].section(u' ', 1, 1).section(u',', 1).toInt();
    EXPECT_GT(line, 0);
    EXPECT_LT(line, 14);
    EXPECT_EQ(texts[2], QStringLiteral("text 0,%1 \"third\"").arg(-2 * line));
}

}   // namespace

namespace {

TEST_F(PrintOnCanvas, AProgressBarPrintsTheWholePartOfItsValue)
{
    // One cell 100 mm wide: a bar of about 370 pixels, 3 of them for 0.9 %.
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->OnGetCellPrintColor = nullptr;
    grid->OnGetCellGradient = nullptr;
    TPrintSettings* p = grid->PrintSettings();
    p->SetPrintGraphics(true);
    p->SetFixedWidth(1000);
    grid->AddProgress(0, 0, clBlue, clWhite);
    const auto bluePixels = [&](const String& value) {
        grid->SetCells(0, 0, value);
        TBitmap bitmap;
        bitmap.SetSize(500, 100);
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect({0, 0, 500, 100});
        grid->PrintDraw(bitmap.Canvas(), {0, 0, 500, 100});
        const QImage image = bitmap.Image();
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 500; ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.blue() > 200 && c.red() < 60 && c.green() < 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(bluePixels("0.9"), 0);
    EXPECT_GT(bluePixels("5"), 0);
    EXPECT_EQ(bluePixels("5.8"), bluePixels("5"));
}

}   // namespace

namespace {

TEST_F(PrintLines, EachBorderKindDrawsItsCellSidesAndPageLines)
{
    // Two cells of 100 by 56; cell lines 3 wide, the page's lines 2 wide
    // (10 for double borders), the table's frame reaching half a margin (1)
    // below its last row.
    grid->SetColCount(2);
    grid->SetRowCount(1);
    const QStringList sides = {"0,0 0,-56 w3", "100,0 100,-56 w3", "0,0 100,0 w3", "0,-56 100,-56 w3",
                               "97,0 97,-56 w3", "200,0 200,-56 w3", "100,0 200,0 w3", "100,-56 200,-56 w3"};
    const QStringList vertical = {sides[0], sides[1], sides[4], sides[5]};
    const QStringList horizontal = {sides[2], sides[3], sides[6], sides[7]};
    const QStringList frame = {"0,0 200,0 w2", "200,0 200,-55 w2", "200,-55 0,-55 w2", "0,-55 0,0 w2"};
    struct Case {
        TPrintBorders kind;
        QStringList golden;
    };
    const Case cases[] = {
        {TPrintBorders::pbNoborder, {}},
        {TPrintBorders::pbSingle, sides},
        {TPrintBorders::pbDouble, sides + QStringList{"0,-55 200,-55 w10"}},
        {TPrintBorders::pbVertical, vertical},
        {TPrintBorders::pbHorizontal, horizontal + QStringList{"0,-55 200,-55 w2"}},
        {TPrintBorders::pbAround, frame},
        {TPrintBorders::pbAroundVertical, vertical + frame},
        {TPrintBorders::pbAroundHorizontal, horizontal + frame + QStringList{"0,-55 200,-55 w2"}},
        {TPrintBorders::pbCustom, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        grid->PrintSettings()->SetBorders(c.kind);
        QStringList lines;
        for (const String& l : Run())
            if (l.startsWith("line ")) lines << l.section(u' ', 1, 2) + u' ' + l.section(u' ', 4, 4);
        EXPECT_EQ(lines, c.golden) << lines.join(u'\n').toStdString();
    }
}

TEST_F(PrintLines, AMergedCellBelowTheFooterLimitIsCutToItsFirstRow)
{
    // A page 200 high: the footer area takes margin + a line + 0 (31), so
    // rows may reach down to -169. The merged cell in the second row would
    // reach to 56 + 56 + screen rows below; it is cut to one row, no bottom line.
    grid->SetColCount(1);
    grid->SetRowCount(6);
    grid->MergeCells(0, 1, 1, 5);
    TRecordingPrintTarget target({0, 0, 2000, -200});
    grid->PrintTo(&target, {0, 0, 0, 5}, false);
    QStringList fills, lines;
    bool firstPage = true;
    for (const String& l : target.Log) {
        if (l == "page") firstPage = false;
        if (!firstPage) continue;
        if (l.startsWith("fill ")) fills << l.section(u' ', 1, 1);
        if (l.startsWith("line ")) lines << l.section(u' ', 1, 2);
    }
    ASSERT_GE(fills.size(), 2) << target.Log.join(u'\n').toStdString();
    EXPECT_EQ(fills[1], "0,-56,100,-112");
    EXPECT_TRUE(lines.filter("-112 100,-112").isEmpty()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains("0,-56 100,-56")) << "its top line stays";
}

}   // namespace

namespace {

TEST_F(PrintOnCanvas, TurnedLinesStayInTheirCellOnTheCanvas)
{
    // Upward text of two lines in the second column, no lines drawn: all ink
    // right of the first column lies within the second column's cell, and the
    // two lines stand side by side, wider together than one line is high.
    grid->SetRowCount(1);
    grid->OnGetCellPrintColor = nullptr;
    TPrintSettings* p = grid->PrintSettings();
    p->SetUseFixedWidth(false);
    p->SetUseFixedHeight(false);
    p->SetBorders(TPrintBorders::pbNoborder);
    p->Font()->SetSize(14);
    grid->SetMultilinecells(true);
    grid->SetCells(0, 0, "x");
    grid->AddRotated(1, 0, 90, "abcdef\nghij");
    TBitmap bitmap;
    bitmap.SetSize(600, 300);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect({0, 0, 600, 300});
    grid->PrintDraw(bitmap.Canvas(), {0, 0, 600, 300});
    const QImage image = bitmap.Image();
    image.save(ScreenshotFolder() + "/grid-print-turned-lines.png");
    const auto px = [](int units) { return int(std::lround(units * 96.0 / 254.0)); };
    const int left = px(grid->GetPrintColOffset(1)), right = px(grid->GetPrintColOffset(1) + grid->GetPrintColWidth(1));
    int inkLeft = INT_MAX, inkRight = -1, inkTop = INT_MAX, inkBottom = -1, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = left - 1; x < 600; ++x) {
            if (qGray(image.pixel(x, y)) > 100) continue;
            if (x < left || x > right) ++outside;
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        }
    ASSERT_GE(inkRight, 0) << "nothing printed";
    EXPECT_EQ(outside, 0) << inkLeft << ".." << inkRight << " in " << left << ".." << right;
    // Upright: taller than wide for each line, two lines side by side.
    EXPECT_GT(inkBottom - inkTop, 2 * (inkRight - inkLeft) / 3);
    EXPECT_GT(inkRight - inkLeft, px(14 * 254 / 72));
}

}   // namespace

// Cell graphics on the page: where each graphic goes by its alignments, what
// room it leaves the text, how each kind reaches the target, and the helpers
// that put bitmaps on a canvas.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/ZvGridSettings.h"
#include "grid/services/ZvGridPrint.h"
#include "grid/services/ZvGridPrintTarget.h"
#include "grid/support/ZvGridCellGraphic.h"
#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "platform/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr TRect Page{0, 0, 2000, -2800};

struct PrintGraphics : GridOnForm<> {
    TBitmap bitmap;

    void SetUp() override
    {
        PlaceGrid({480, 320}, {460, 300});
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetColCount(1);
        grid->SetRowCount(1);
        // One cell 300 wide and 100 (+ 2 margins of 3) high, left at 850.
        TPrintSettings* p = grid->PrintSettings();
        p->SetPrintGraphics(true);
        p->SetUseFixedWidth(true);
        p->SetFixedWidth(300);
        p->SetUseFixedHeight(true);
        p->SetFixedHeight(100);
        bitmap.SetSize(10, 8);
    }
    QStringList Run()
    {
        TRecordingPrintTarget target(Page);
        grid->PrintTo(&target, {0, 0, grid->ColCount() - 1, grid->RowCount() - 1}, false);
        return target.Log;
    }
    // What the graphic and the text leave in the log.
    QStringList Drawn()
    {
        QStringList out;
        for (const String& l : Run())
            if (l.startsWith("image ") || l.startsWith("device ") || l.startsWith("text ") || l.startsWith("drawtext ")) out << l;
        return out;
    }
    TCustomImageList* Images()
    {
        auto* list = new TCustomImageList(form.get());
        list->SetSize(16, 12);
        for (TColor c : {clRed, clLime, clBlue}) {
            TBitmap b;
            b.SetSize(16, 12);
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->FillRect(Rect(0, 0, 16, 12));
            list->Add(&b, nullptr);
        }
        grid->SetGridImages(list);
        return list;
    }
};

// The cell runs from (850, 0) to (1150, -106). The bitmap is 10 x 8 screen
// pixels, 26 x 21 on paper; the screen-to-paper step is 3 (one pixel).
TEST_F(PrintGraphics, PlacementByAlignmentAndTheTextAreaLeft)
{
    struct Case {
        TCellHAlign h;
        TCellVAlign v;
        const char* image;
        const char* text;
    };
    const Case cases[] = {
        // Before the text: the text starts after the graphic.
        {TCellHAlign::haLeft, TCellVAlign::vaTop, "image 853,0,879,-21 10x8", "drawtext 886,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""},
        {TCellHAlign::haBeforeText, TCellVAlign::vaTop, "image 853,0,879,-21 10x8", "drawtext 886,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""},
        // After the text: the graphic on the right edge, the text before it.
        {TCellHAlign::haRight, TCellVAlign::vaBottom, "image 1124,-85,1150,-106 10x8", "drawtext 857,-3,1124,-106 singleline|noprefix|editcontrol \"ab\""},
        {TCellHAlign::haAfterText, TCellVAlign::vaCenter, "image 1124,-42,1150,-63 10x8", "drawtext 857,-3,1124,-106 singleline|noprefix|editcontrol \"ab\""},
        // Centred and full: the text keeps the cell.
        {TCellHAlign::haCenter, TCellVAlign::vaCenter, "image 987,-42,1013,-63 10x8", "drawtext 857,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""},
        {TCellHAlign::haFull, TCellVAlign::vaFull, "image 850,0,1150,-106 10x8", "drawtext 857,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""},
        // Under the text: the text ends above it; above: the text starts below it.
        {TCellHAlign::haCenter, TCellVAlign::vaUnderText, "image 987,-85,1013,-106 10x8", "drawtext 857,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""},
        {TCellHAlign::haLeft, TCellVAlign::vaAboveText, "image 853,0,879,-21 10x8", "drawtext 857,-24,1150,-127 singleline|noprefix|editcontrol \"ab\""},
    };
    grid->SetCells(0, 0, "ab");
    for (const Case& c : cases) {
        grid->AddBitmap(0, 0, &bitmap, false, c.h, c.v);
        const QStringList drawn = Drawn();
        EXPECT_EQ(drawn, (QStringList{c.image, c.text})) << int(c.h) << "/" << int(c.v) << "\n"
                                                         << drawn.join(u'\n').toStdString();
        grid->RemoveBitmap(0, 0);
    }
}

TEST_F(PrintGraphics, NothingPrintsWithoutPrintGraphicsAndTheTextKeepsTheCell)
{
    grid->SetCells(0, 0, "ab");
    grid->AddBitmap(0, 0, &bitmap, false, TCellHAlign::haLeft, TCellVAlign::vaTop);
    grid->PrintSettings()->SetPrintGraphics(false);
    EXPECT_EQ(Drawn(), QStringList{"drawtext 857,-3,1150,-106 singleline|noprefix|editcontrol \"ab\""});
}

// A check box with no text beside it goes where the cell's text would; its
// side is the check box size (15) on paper.
TEST_F(PrintGraphics, ACheckBoxWithoutTextFollowsTheCellAlignment)
{
    struct Case {
        TAlignment align;
        const char* device;
    };
    const Case cases[] = {
        {TAlignment::taLeftJustify, "device 853,0,893,-40"},
        {TAlignment::taRightJustify, "device 1110,0,1150,-40"},
        {TAlignment::taCenter, "device 980,0,1020,-40"},
    };
    grid->AddCheckBox(0, 0, true, false);
    for (const Case& c : cases) {
        grid->OnGetAlignment = [&](TObject*, int, int, TAlignment& h, TVAlignment&) { h = c.align; };
        EXPECT_EQ(Drawn(), QStringList{c.device}) << int(c.align);
    }
}

TEST_F(PrintGraphics, EachKindReachesThePage)
{
    Images();
    // The radio cell borrows the list.
    auto optionList = std::make_unique<TStringList>();
    TStringList* options = optionList.get();
    options->Add("one");
    options->Add("two");
    auto picture = std::make_unique<TPicture>();
    TBitmap pic;
    pic.SetSize(20, 10);
    picture->Assign(&pic);
    TIcon icon;
    QImage iconImage(8, 8, QImage::Format_ARGB32);
    iconImage.fill(Qt::transparent);
    iconImage.setPixelColor(2, 2, Qt::red);
    icon.SetImage(iconImage);

    struct Case {
        const char* name;
        std::function<void()> add;
        QStringList drawn;
    };
    const std::vector<Case> cases = {
        {"icon", [&] { grid->AddIcon(0, 0, &icon, TCellHAlign::haLeft, TCellVAlign::vaTop); },
         {"image 853,0,874,-21 8x8"}},
        {"image list", [&] { grid->AddImageIdx(0, 0, 1, TCellHAlign::haLeft, TCellVAlign::vaTop); },
         {"image 853,0,895,-32 16x12"}},
        {"data image",
         [&] {
             grid->SetCells(0, 0, "2");
             grid->AddDataImage(0, 0, 0, TCellHAlign::haLeft, TCellVAlign::vaTop);
         },
         {"image 853,0,895,-32 16x12"}},
        {"data image out of the list", [&] {
             grid->SetCells(0, 0, "9");
             grid->AddDataImage(0, 0, 0, TCellHAlign::haLeft, TCellVAlign::vaTop);
         },
         {}},
        {"images side by side",
         [&] {
             grid->AddMultiImage(0, 0, 0, TCellHAlign::haLeft, TCellVAlign::vaTop);
             grid->GetCellImages(0, 0)->Add(0);
             grid->GetCellImages(0, 0)->Add(2);
         },
         {"image 853,0,895,-32 16x12", "image 895,0,937,-32 16x12"}},
        {"images stacked",
         [&] {
             grid->AddMultiImage(0, 0, 1, TCellHAlign::haLeft, TCellVAlign::vaTop);
             grid->GetCellImages(0, 0)->Add(0);
             grid->GetCellImages(0, 0)->Add(2);
         },
         {"image 853,0,895,-32 16x12", "image 853,-32,895,-64 16x12"}},
        {"picture",
         [&] { grid->AddPicture(0, 0, picture.get(), false, TStretchMode::noStretch, 0, TCellHAlign::haLeft, TCellVAlign::vaTop); },
         // Measured in the cell and brought back to screen pixels, then to paper.
         {"image 853,0,874,-11 20x10"}},
        // The screen row height (24) on paper, 5 in at the top and 11 at the
        // bottom, reaching the cell's right edge.
        {"progress",
         [&] {
             grid->SetCells(0, 0, "40");
             grid->AddProgress(0, 0, clBlue, clWhite);
         },
         {"device 853,-5,1150,-47"}},
        {"progress pie", [&] { grid->AddProgressPie(0, 0, clRed, 30); }, {"device 853,0,906,-53"}},
    };
    for (const Case& c : cases) {
        grid->SetCells(0, 0, "");
        c.add();
        QStringList drawn = Drawn();
        drawn.erase(std::remove_if(drawn.begin(), drawn.end(), [](const String& l) { return l.startsWith("text ") || l.startsWith("drawtext "); }),
                    drawn.end());
        EXPECT_EQ(drawn, c.drawn) << c.name << "\n" << drawn.join(u'\n').toStdString();
        grid->RemoveCellGraphic(0, 0);
    }

    // A radio group and a bar take the text's place: their area is drawn,
    // the cell's text is not.
    grid->SetCells(0, 0, "two");
    grid->AddRadio(0, 0, 0, 1, options);
    QStringList drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1) << drawn.join(u'\n').toStdString();
    EXPECT_TRUE(drawn[0].startsWith("device 853,0,")) << drawn[0].toStdString();
    grid->RemoveCellGraphic(0, 0);
    grid->SetCells(0, 0, "40");
    grid->AddProgress(0, 0, clBlue, clWhite);
    drawn = Drawn();
    EXPECT_EQ(drawn, QStringList{"device 853,-5,1150,-47"}) << drawn.join(u'\n').toStdString();
}

TEST_F(PrintGraphics, NodeBoxIsCentredAndOnlyTheInterfaceGivesItsOwnSize)
{
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->AddNode(0, 2);
    QStringList nodes;
    for (const String& l : Run())
        if (l.startsWith("device ")) nodes << l;
    // The 20 x 20 box centred on the first row's height, in the first of two columns.
    EXPECT_EQ(nodes, QStringList{"device 703,-26,756,-79"});

    struct Painter : TObject, ICellDrawing {
        int Calls = 0;
        void Draw(TCanvas& Canvas, const TRect& R, int, int, bool) override
        {
            ++Calls;
            Canvas.Brush()->SetColor(clRed);
            Canvas.FillRect(R);
        }
        TSize PreferredSize() const override { return {30, 5}; }
    } painter;
    grid->RemoveNode(0);
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->AddInterfacedCell(0, 0, &painter);
    QStringList images;
    for (const String& l : Run())
        if (l.startsWith("image ")) images << l;
    ASSERT_EQ(images.size(), 1);
    EXPECT_TRUE(images[0].endsWith(" 30x5")) << images[0].toStdString();
    EXPECT_EQ(painter.Calls, 1);
    grid->RemoveInterfacedCell(0, 0);
}

TEST(PrintGraphicsHelpers, JoinWithSpace)
{
    const struct {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {{"", "", ""}, {"a", "", "a"}, {"", "b", "b"}, {"a", "b", "a b"}, {" ", "b", "  b"}};
    for (const auto& c : cases) EXPECT_EQ(JoinWithSpace(c.a, c.b), String(c.joined)) << c.a << "|" << c.b;
}

TEST(PrintGraphicsHelpers, StretchingCopiesOrInvertsAndPrinterAngleFollowsOrientation)
{
    TBitmap source;
    source.SetSize(2, 2);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect(Rect(0, 0, 2, 2));
    TBitmap target;
    target.SetSize(8, 8);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 8, 8));
    StretchBitmapToCanvas(*target.Canvas(), Rect(0, 0, 4, 4), source);
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(3, 3)), ColorToRGB(clRed));
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(5, 5)), ColorToRGB(clWhite));
    // White xor red is cyan; the copy mode is the canvas's own again afterwards.
    StretchBitmapToCanvasRop(*target.Canvas(), Rect(4, 4, 8, 8), source, TCopyMode::cmSrcInvert);
    EXPECT_EQ(ColorToRGB(target.Canvas()->Pixels(5, 5)), ColorToRGB(0xFFFF00));
    EXPECT_EQ(target.Canvas()->CopyMode(), TCopyMode::cmSrcCopy);

    const bool was = Printer()->Landscape();
    Printer()->SetLandscape(true);
    EXPECT_EQ(PrinterOrientationAngle(), 90);
    Printer()->SetLandscape(false);
    EXPECT_EQ(PrinterOrientationAngle(), 90);
    Printer()->SetLandscape(was);
}

}   // namespace

// Contact sheets of the grid's painting, saved under build/screenshots for a
// person to look at: a rule table shaped like the DALI access form's, one
// small grid per style preset, and one row per kind of cell object. Each
// sheet is also probed where a fault would show: a missing gradient, a box
// or object that paints nothing, a selection that does not cover its row.

#include "grid/ZvColumnGrid.h"
#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Converts through `RGB`, so results compare with colours passed through `ColorToRGB`, not with
// raw `TColor` values.
TColor PixelAt(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p)));
}

// Pixels inside a cell, its grid lines left out, that differ from the colour `ground`.
int InkIn(const QImage& img, const TRect& cell, TColor ground)
{
    int ink = 0;
    // Skips the cell's first pixel row and column, and its last two on the right and bottom, where
    // grid lines and frames run. The bounds are clipped to the image.
    for (int y = std::max(cell.Top + 1, 0); y < std::min(cell.Bottom - 2, img.height()); ++y)
        for (int x = std::max(cell.Left + 1, 0); x < std::min(cell.Right - 2, img.width()); ++x)
            if (PixelAt(img, x, y) != ground) ++ink;
    return ink;
}

// Dark pixels inside a cell: ink of ticks and texts, not of frames or fills.
int DarkIn(const QImage& img, const TRect& cell)
{
    int dark = 0;
    for (int y = std::max(cell.Top + 1, 0); y < std::min(cell.Bottom - 2, img.height()); ++y)
        for (int x = std::max(cell.Left + 1, 0); x < std::min(cell.Right - 2, img.width()); ++x)
            if (qGray(img.pixel(x, y)) < 90) ++dark;
    return dark;
}

bool Save(const QImage& img, const char* name)
{
    // Returns false when the image cannot be written, so callers `ASSERT` on it and stop.
    return img.save(ScreenshotFolder() + u'/' + QString::fromLatin1(name));
}

// ---- The rule table ---------------------------------------------------------------------------------------------

struct TRuleColumn {
    const char* header;
    int width;
    TColor color;   // written BGR
};

// The Set Access table of the DALI access form: 13 columns, 256 rules.
const TRuleColumn RuleColumns[] = {
    {"N", 40, clNone},          {"Enable", 50, 0xB0D8FF},     {"Dev/Sen", 80, 0xFEFAE0},
    {"Type", 120, 0xFEFAE0},    {"Ch. Number", 80, 0xFEFAE0}, {"Instance", 60, 0xFEFAE0},
    {"Command", 70, 0xA8FFA8},  {"Time Send", 70, 0xA8FFA8},  {"TimeOut", 70, 0xA8FFA8},
    {"Function", 70, 0xFFD5D5}, {"Position", 70, 0xF4D6FC},   {"Num Bytes", 70, 0xF4D6FC},
    {"Mnemonic", 130, clWhite},
};
// Must stay equal to the 13 entries of `RuleColumns`, which the column loop indexes with it.
constexpr int RuleCols = 13;
// One header row plus 256 rules.
constexpr int RuleRows = 257;
// Rule 4 is ticked (1, 4, 7, ... are), so the selection probe also crosses a ticked check box.
constexpr int SelectedRule = 4;
// Column 3 is made read-only to show that a read-only column still paints its colour.
constexpr int ReadOnlyCol = 3;

TEST(GridSheets, RuleTableOf13ColumnsAnd257Rows)
{
    TGridOnForm<TZvColumnGrid> on;
    auto* grid = on.PlaceGrid({1200, 420}, {1200, 420});
    grid->SetColCount(RuleCols);
    grid->SetRowCount(RuleRows);
    // Adds editing, range selection and column sizing to the options already set.
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goRangeSelect, goColSizing});
    grid->SetDefaultRowHeight(22);
    for (int c = 0; c < RuleCols; ++c) {
        TGridColumnItem* item = grid->Columns()->Items(c);
        item->SetHeader(RuleColumns[c].header);
        item->SetWidth(RuleColumns[c].width);
        // `clNone` marks a column that keeps the grid's own colour; here this is the number column
        // 0.
        if (RuleColumns[c].color != clNone) item->SetColor(RuleColumns[c].color);
    }
    grid->Columns()->Items(ReadOnlyCol)->SetReadOnly(true);
    const char* kinds[] = {"Device", "Sensor"};
    for (int r = 1; r < RuleRows; ++r) {
        grid->SetCellEx(0, r, IntToStr(r));
        // Odd rules are sensors and even rules are devices, so neighbouring rows differ.
        grid->SetCellEx(2, r, kinds[r % 2]);
        grid->SetCellEx(3, r, r % 2 ? "Push Button" : "Led Lamp");
        grid->SetCellEx(4, r, IntToStr(r % 64));
        grid->SetCellEx(6, r, IntToStr(r * 3 % 256));
        grid->SetCellEx(9, r, "0 - None");
        grid->SetCellEx(12, r, "Rule " + IntToStr(r));
    }
    // Column 1 becomes check boxes. Every third rule from 1 is ticked.
    grid->AddCheckBoxColumn(1);
    for (int r = 1; r < RuleRows; r += 3) grid->SetCheckBoxState(1, r, true);
    // The form is shown before selecting and painting.
    on.form->Show();
    // A rule picked by a click on its number: the whole row is selected.
    grid->SetSelection(TGridRect{1, SelectedRule, RuleCols - 1, SelectedRule});

    // Paints the grid into an image. The checks below read pixels from it.
    const QImage img = grid->PaintToImage();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(Save(img, "grid-rule-table.png"));
    // `LooksPainted` is given the Command columns' green and the top-left area of the image.
    EXPECT_TRUE(LooksPainted(img, ColorToRGB(0xA8FFA8), QRect(0, 0, 600, 100)));

    // The fixed header runs from one colour at its top to another at its bottom.
    const TRect head = grid->CellRect(6, 0);
    // Samples 4 pixels in from the right edge near the header's top and near its bottom. Equal
    // colours there mean a flat header.
    EXPECT_NE(PixelAt(img, head.Right - 4, head.Top + 2), PixelAt(img, head.Right - 4, head.Bottom - 3))
        << "no gradient on the header";

    // Body cells show their column's colour, the read-only one too.
    for (int c : {2, ReadOnlyCol, 6, 10}) {
        const TRect cell = grid->CellRect(c, 2);
        EXPECT_EQ(PixelAt(img, cell.Right - 3, cell.Bottom - 3), ColorToRGB(RuleColumns[c].color)) << c;
    }

    // Ticked boxes carry more ink than clear ones, in the same cell colour.
    const TRect ticked = grid->CellRect(1, 1);
    const TRect clear = grid->CellRect(1, 2);
    const TColor box = ColorToRGB(RuleColumns[1].color);
    EXPECT_GT(InkIn(img, clear, box), 20) << "a clear box paints its frame";
    EXPECT_GT(InkIn(img, ticked, box), 20);
    EXPECT_GT(DarkIn(img, ticked), DarkIn(img, clear) + 10) << "a ticked box paints its tick";

    // The selected row takes one colour over every coloured column.
    const TRect a = grid->CellRect(2, SelectedRule);
    const TRect b = grid->CellRect(10, SelectedRule);
    const TColor selA = PixelAt(img, a.Right - 3, a.Bottom - 3);
    EXPECT_EQ(selA, PixelAt(img, b.Right - 3, b.Bottom - 3));
    EXPECT_NE(selA, ColorToRGB(RuleColumns[2].color));
}

// ---- One sheet per style preset ---------------------------------------------------------------------------------

struct TPreset {
    TZvGridStyle style;
    const char* name;
};

// One image per entry, named after the second field. `gsCustom` is painted like the rest.
const TPreset Presets[] = {
    {TZvGridStyle::gsOffice2003Blue, "office2003-blue"},
    {TZvGridStyle::gsOffice2003Silver, "office2003-silver"},
    {TZvGridStyle::gsOffice2003Olive, "office2003-olive"},
    {TZvGridStyle::gsOffice2003Classic, "office2003-classic"},
    {TZvGridStyle::gsOffice2007Luna, "office2007-luna"},
    {TZvGridStyle::gsOffice2007Obsidian, "office2007-obsidian"},
    {TZvGridStyle::gsOffice2007Silver, "office2007-silver"},
    {TZvGridStyle::gsWindowsXP, "windows-xp"},
    {TZvGridStyle::gsWhidbey, "whidbey"},
    {TZvGridStyle::gsWindowsVista, "windows-vista"},
    {TZvGridStyle::gsWindows7, "windows-7"},
    {TZvGridStyle::gsTerminal, "terminal"},
    {TZvGridStyle::gsOffice2010Blue, "office2010-blue"},
    {TZvGridStyle::gsOffice2010Silver, "office2010-silver"},
    {TZvGridStyle::gsOffice2010Black, "office2010-black"},
    {TZvGridStyle::gsCustom, "custom"},
};

TEST(GridSheets, OneSheetPerStylePreset)
{
    for (const TPreset& p : Presets) {
        SCOPED_TRACE(p.name);
        // A new form and grid for each preset, so no style is carried into the next.
        TGridOnForm<> on;
        auto* grid = on.PlaceGrid({420, 200}, {420, 200});
        grid->SetColCount(5);
        grid->SetRowCount(12);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goRangeSelect});
        grid->SetStyle(p.style);
        for (int c = 1; c < 5; ++c) grid->SetCellEx(c, 0, "Head " + IntToStr(c));
        for (int r = 1; r < 12; ++r) {
            grid->SetCellEx(0, r, IntToStr(r));
            for (int c = 2; c < 5; ++c) grid->SetCellEx(c, r, "r" + IntToStr(r) + "c" + IntToStr(c));
        }
        grid->AddCheckBoxColumn(1);
        grid->SetCheckBoxState(1, 2, true);
        on.form->Show();
        // The selection covers columns 2..3 over rows 3..4. The body probe at (4,6) lies outside
        // it and the header probe is at (3,0).
        grid->SetSelection(TGridRect{2, 3, 3, 4});

        const QImage img = grid->PaintToImage();
        ASSERT_FALSE(img.isNull());
        ASSERT_TRUE(Save(img, (std::string("grid-style-") + p.name + ".png").c_str()));

        // Header, body and selection are three different colours.
        const TRect head = grid->CellRect(3, 0);
        const TRect body = grid->CellRect(4, 6);
        const TRect sel = grid->CellRect(3, 4);
        const TColor headColor = PixelAt(img, head.Right - 4, head.Bottom - 3);
        const TColor bodyColor = PixelAt(img, body.Right - 3, body.Bottom - 3);
        const TColor selColor = PixelAt(img, sel.Right - 3, sel.Bottom - 3);
        // The body pixel must equal the grid's `Color` as the style left it, so the preset's body
        // colour reaches the cells.
        EXPECT_EQ(bodyColor, ColorToRGB(grid->Color()));
        EXPECT_NE(headColor, bodyColor);
        EXPECT_NE(selColor, bodyColor);
        // Every sheet shows its texts.
        EXPECT_GT(InkIn(img, grid->CellRect(4, 6), bodyColor), 15);
    }
}

// ---- Every kind of cell object ----------------------------------------------------------------------------------

TEST(GridSheets, EveryKindOfCellObject)
{
    TGridOnForm<> on;
    // A tall grid, so every kind's row is on the image without scrolling.
    auto* grid = on.PlaceGrid({460, 1000}, {460, 1000});
    grid->SetColCount(3);
    grid->SetDefaultRowHeight(30);
    grid->SetColWidths(0, 150);
    grid->SetColWidths(1, 140);
    grid->SetColWidths(2, 140);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCellEx(1, 0, "Object");
    grid->SetCellEx(2, 0, "Other state");

    TImageList images(on.form.get());
    images.SetSize(16, 16);
    // Three solid 16x16 squares, red, green and blue. They fill image indices 0, 1 and 2, used by
    // the image-index kinds.
    for (TColor c : {TColor(clRed), TColor(clGreen), TColor(clBlue)}) {
        TBitmap square(16, 16);
        square.Canvas()->Brush()->SetColor(c);
        square.Canvas()->FillRect(Rect(0, 0, 16, 16));
        images.Add(&square, nullptr);
    }
    grid->SetGridImages(&images);

    struct TKind {
        const char* name;
        std::function<void(int row)> add;
        // A kind with `paints` false must leave its cells almost bare in the image.
        bool paints = true;   // false: the object shows only on demand (a hint)
    };
    // Builds a radio group of three options in a cell and selects option `idx`. Column 1 gets "A"
    // and column 2 gets "C".
    auto radios = [](TZvStringGrid* g, int col, int row, int idx) {
        TStringList* sl = g->CreateRadio(col, row, 0, idx);
        sl->Add("A");
        sl->Add("B");
        sl->Add("C");
        g->SetRadioIdx(col, row, idx);
    };
    const std::vector<TKind> kinds = {
        {"Check box", [&](int r) { grid->AddCheckBox(1, r, true, false); grid->AddCheckBox(2, r, false, false); }},
        {"Data check box", [&](int r) { grid->AddCheckBox(1, r, true, true); grid->AddCheckBox(2, r, false, true); }},
        {"Three-state box",
         [&](int r) {
             grid->AddCheckBox(1, r, TCheckBoxState::cbGrayed);
             grid->AddCheckBox(2, r, TCheckBoxState::cbChecked);
         }},
        {"Radio button",
         [&](int r) { grid->AddRadioButton(1, r, true); grid->AddRadioButton(2, r, false); }},
        {"Radio group", [&](int r) { radios(grid, 1, r, 0); radios(grid, 2, r, 2); }},
        {"Progress",
         [&](int r) {
             grid->SetCellEx(1, r, "40");
             grid->AddProgress(1, r, clGreen, clWhite);
             grid->SetCellEx(2, r, "85");
             grid->AddProgressEx(2, r, clNavy, clWhite, clSilver, clBlack);
         }},
        {"Themed progress",
         [&](int r) {
             grid->SetCellEx(1, r, "30");
             grid->AddZvProgress(1, r, 0, 100);
             grid->SetCellEx(2, r, "75");
             grid->AddProgressFormatted(2, r, clPurple, clWhite, clWhite, clBlack, "%.0f units", 0, 100);
         }},
        {"Progress pie", [&](int r) { grid->AddProgressPie(1, r, clRed, 25); grid->AddProgressPie(2, r, clBlue, 80); }},
        {"Range indicator",
         [&](int r) {
             grid->SetCellEx(1, r, "-40");
             grid->AddRangeIndicator(1, r, 100, clRed, clGreen, true);
             grid->SetCellEx(2, r, "60");
             grid->AddRangeIndicator(2, r, 100, clRed, clGreen, false);
         }},
        {"Rating", [&](int r) { grid->SetCellEx(1, r, "3"); grid->AddRating(1, r, 5, clYellow, clSilver); }},
        {"Shapes",
         [&](int r) {
             grid->AddShape(1, r, TCellShape::csStar, clYellow, clBlack, TCellHAlign::haCenter, TCellVAlign::vaCenter);
             grid->AddShape(2, r, TCellShape::csArrowUp, clGreen, clBlack, TCellHAlign::haCenter,
                            TCellVAlign::vaCenter);
         }},
        {"Button",
         [&](int r) {
             grid->AddButton(1, r, 80, 22, "Press", TCellHAlign::haCenter, TCellVAlign::vaCenter);
             grid->AddButton(2, r, 80, 22, "Down", TCellHAlign::haCenter, TCellVAlign::vaCenter);
             // The second button is painted pressed, for comparison with the first.
             grid->PushButton(2, r, true);
         }},
        {"Bit button",
         [&](int r) {
             TBitmap* glyph = grid->CreateBitButton(1, r, 90, 22, "Glyph", TCellHAlign::haCenter,
                                                    TCellVAlign::vaCenter);
             // The corner pixel's colour is the glyph's transparent colour.
             glyph->SetSize(12, 12);
             glyph->Canvas()->Brush()->SetColor(clWhite);
             glyph->Canvas()->FillRect(Rect(0, 0, 12, 12));
             glyph->Canvas()->Brush()->SetColor(clRed);
             glyph->Canvas()->FillRect(Rect(2, 2, 10, 10));
         }},
        {"Scroll bar",
         [&](int r) {
             grid->AddScrollBar(1, r, false);
             grid->SetScrollProp(1, r, 10, 100);
             grid->SetScrollPosition(1, r, 40);
         }},
        {"Bitmap",
         [&](int r) {
             TBitmap* bmp = grid->CreateBitmap(1, r, false, TCellHAlign::haLeft, TCellVAlign::vaCenter);
             bmp->SetSize(24, 16);
             bmp->Canvas()->Brush()->SetColor(clTeal);
             bmp->Canvas()->FillRect(Rect(0, 0, 24, 16));
         }},
        {"Picture",
         [&](int r) {
             TPicture* pic = grid->CreatePicture(1, r, false, TStretchMode::Stretch, 2, TCellHAlign::haLeft,
                                                 TCellVAlign::vaTop);
             pic->Bitmap()->SetSize(40, 20);
             pic->Bitmap()->Canvas()->Brush()->SetColor(clMaroon);
             pic->Bitmap()->Canvas()->FillRect(Rect(0, 0, 40, 20));
         }},
        {"Icon",
         [&](int r) {
             TIcon* icon = grid->CreateIcon(1, r, TCellHAlign::haLeft, TCellVAlign::vaCenter);
             QImage face(16, 16, QImage::Format_ARGB32);
             face.fill(Qt::darkYellow);
             // The icon is a plain 16x16 dark yellow square.
             icon->SetImage(face);
         }},
        {"Image index",
         [&](int r) {
             grid->AddImageIdx(1, r, 0, TCellHAlign::haLeft, TCellVAlign::vaCenter);
             // Index 2 is the blue square from the image list.
             grid->AddDataImage(2, r, 2, TCellHAlign::haCenter, TCellVAlign::vaCenter);
         }},
        {"Several images",
         [&](int r) {
             grid->AddMultiImage(1, r, 0, TCellHAlign::haLeft, TCellVAlign::vaCenter);
             // The cell's bitmap is taken as an integer list, and indices 0, 1 and 2 are added so
             // three images are drawn side by side.
             auto* list = dynamic_cast<TIntList*>(grid->GetCellGraphic(1, r)->CellBitmap());
             for (int i : {0, 1, 2}) list->Add(i);
         }},
        {"Rotated text", [&](int r) { grid->AddRotated(1, r, 20, "Rotated"); }},
        {"Comment",
         [&](int r) {
             grid->AddComment(1, r, "A comment");
             grid->AddColorComment(2, r, "Coloured", clBlue);
         }},
        {"Marker", [&](int r) { grid->SetCellEx(1, r, "Misspelled word"); grid->AddMarker(1, r, 0, 10); }},
        {"Expand button", [&](int r) { grid->AddExpand(1, r, 60); }},
        {"Balloon", [&](int r) { grid->AddBalloon(1, r, "Title", "Text", 1); }, false},
        {"Node", [&](int r) { grid->AddNode(r, 2); }},
    };
    // One row per kind, the header row, and one spare row below the last kind.
    grid->SetRowCount(int(kinds.size()) + 2);   // the node spans the spare last row
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int r = int(i) + 1;
        grid->SetCellEx(0, r, kinds[i].name);
        kinds[i].add(r);
    }
    // Text in the spare row, which lies beneath the node added in the last kind's row.
    grid->SetCellEx(1, grid->RowCount() - 1, "Under the node");
    // A radio group stacks its options: the row holds all three.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (std::string(kinds[i].name) == "Radio group") grid->SetRowHeights(int(i) + 1, 52);
    // Puts the current cell on the spare last row, away from the rows being probed.
    grid->GotoCell(2, grid->RowCount() - 1);
    on.form->Show();

    const QImage img = grid->PaintToImage();
    ASSERT_FALSE(img.isNull());
    ASSERT_TRUE(Save(img, "grid-cell-objects.png"));

    // Each object paints in its cell, and in the second column where it has one
    // there (the node's button stands in column 0).
    const TColor window = ColorToRGB(grid->Color());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int r = int(i) + 1;
        // A node row is probed only in the first 20 pixels of column 0, where its button stands.
        // The probe compares against that cell's own corner colour rather than the window colour.
        if (grid->IsNode(r)) {
            TRect button = grid->CellRect(0, r);
            const TColor ground = PixelAt(img, button.Right - 3, button.Bottom - 3);
            button.Right = button.Left + 20;
            EXPECT_GT(InkIn(img, button, ground), 6) << kinds[i].name;
            continue;
        }
        for (int c : {1, 2}) {
            // Column 2 is probed only where a cell object was added there.
            if (c == 2 && !grid->GetCellGraphic(2, r)) continue;
            // Counts pixels that differ from the window colour inside the cell. More than 6 means
            // something was drawn; under 4 means a hint-only object stayed undrawn.
            const int ink = InkIn(img, grid->CellRect(c, r), window);
            if (kinds[i].paints)
                EXPECT_GT(ink, 6) << kinds[i].name << " in column " << c;
            else
                EXPECT_LT(ink, 4) << kinds[i].name << " in column " << c;
        }
    }
}

} // namespace

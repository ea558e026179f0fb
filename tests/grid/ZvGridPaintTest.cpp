// The grid's cell painting: visual properties, cell contents, glyphs, text and
// the style presets, checked on the colours it decides and the pixels it paints.

#include "grid/support/ZvDrawRoutines.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridStartUp.h"
#include "grid/support/ZvStyles.h"

#include "platform/DrawText.h"
#include "platform/Forms.h"
#include "platform/FrameControls.h"
#include "platform/Pictures.h"
#include "platform/Themes.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <map>

namespace {

struct TPaintFixture : BareGridOnForm<> {

    void SetUp() override
    {
        PlaceGrid();
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // Each column is 80 pixels wide, the same as PaintCell's default width, so a painted
        // bitmap is exactly one cell wide.
        for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 80);
        // The current cell, and with it the selection, away from the cells the tests paint.
        grid->GotoCell(3, 5);
        // Cells with objects count as editable only while the grid allows editing.
        grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    }

    // GetVisualProperties fills the gradient ends and the state through references. The state is
    // copied in before the call and read back after it, because the grid adds flags such as
    // gdFixed to it.
    struct TLook {
        TColor brush = clNone, colorTo = clNone, mirror = clNone, mirrorTo = clNone, font = clNone;
        TGridDrawState state;
    };

    // Runs GetVisualProperties with a fresh brush and font, then keeps only the colours and the
    // returned state. The alignments, word wrap and gradient direction it also returns are
    // dropped.
    TLook Visual(int col, int row, TGridDrawState state = {}, bool showSel = true)
    {
        TLook l;
        TBrush brush;
        TFont font;
        TAlignment ha;
        TVAlignment va;
        bool ww = true;
        TCellGradientDirection gd;
        l.state = state;
        grid->GetVisualProperties(col, row, l.state, false, showSel, true, &brush, l.colorTo, l.mirror, l.mirrorTo,
                                  &font, ha, va, ww, gd);
        l.brush = brush.Color();
        l.font = font.Color();
        return l;
    }

    // One cell painted as the base painter does: its background, then the contents.
    QImage PaintCell(int col, int row, int w = 80, int h = 22, TGridDrawState state = {})
    {
        // The bitmap is the size of one cell, so pixel coordinates in the image are offsets inside
        // that cell.
        TBitmap bmp(w, h);
        TCanvas& c = *bmp.Canvas();
        const TLook l = Visual(col, row, state);
        // A clNone brush is replaced by white, so the background is always a real colour. Drawn()
        // relies on this because it takes the top-left pixel as the background.
        c.Brush()->SetColor(l.brush == clNone ? clWhite : l.brush);
        c.FillRect(Rect(0, 0, w, h));
        // The contents rectangle is one pixel narrower and two shorter than the bitmap. With 80 by
        // 22 it is Rect(0, 0, 79, 20), so the right column and the bottom two rows always stay
        // background.
        grid->PaintCellContents(&c, col, row, Rect(0, 0, w - 1, h - 2), state);
        return bmp.Image();
    }

    void AddCheck(int col, int row, bool checked)
    {
        // The graphic is attached first, so GetCellGraphic has one to put the check box on. The
        // box is centred vertically and aligned left.
        grid->AttachNewCellGraphic(col, row);
        grid->GetCellGraphic(col, row)->SetCheckBox(checked, false, TCellVAlign::vaCenter, TCellHAlign::haLeft,
                                                     false);
    }
};

TColor Pixel(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    // Alpha is dropped and the channels are packed with RGB, so the result compares directly with
    // constants such as clRed.
    return RGB(unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p)));
}

// Pixels of text: darker than mid grey.
int CountDark(const QImage& img, const QRect& area)
{
    int n = 0;
    // The bounds are inclusive at both ends. QRect(0, 0, 79, 19) therefore scans x from 0 to 78
    // and y from 0 to 18.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// Smallest rectangle holding every pixel unlike the top-left one.
TRect Drawn(const QImage& img)
{
    const QRgb back = img.pixel(0, 0);
    // The rectangle starts inverted, with Left at the width and Right at 0, so an image with no
    // differing pixel keeps Left greater than Right. Each differing pixel widens the rectangle.
    // Right and Bottom are exclusive, so a single pixel at (5, 7) gives {5, 7, 6, 8}.
    TRect r{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != back)
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
}

int CountColour(const QImage& img, TColor colour, const QRect& area)
{
    // Only exact colour matches count, with no tolerance. Smoothed text edges are therefore
    // missed, and the helper suits solid fills.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += RGB(unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p))) == colour;
        }
    return n;
}

} // namespace

// ---- Colour precedence ----------------------------------------------------------------------

TEST_F(TPaintFixture, BrushPrecedenceFromGridColourToFixedGradient)
{
    grid->SetColor(clWhite);
    grid->SetFixedColor(clSilver);
    // Arguments are the from, to, mirror-from and mirror-to colours, in the order Visual returns
    // them.
    grid->SetLookGradient(clRed, clBlue, clNone, clNone);

    // A body cell ignores the look gradient and takes the grid colour.
    EXPECT_EQ(Visual(1, 1).brush, clWhite);

    // A fixed cell without own colour takes the look's gradient and the fixed state.
    const auto header = Visual(1, 0);
    EXPECT_EQ(header.brush, clRed);
    EXPECT_EQ(header.colorTo, clBlue);
    EXPECT_TRUE(header.state.Contains(gdFixed));

    // A plain cell with its own colour keeps it, in a fixed row too.
    grid->GetCellProperties(2, 0)->SetBrushColor(clYellow);
    const auto own = Visual(2, 0);
    EXPECT_EQ(own.brush, clYellow);
    EXPECT_EQ(own.colorTo, clNone);
    EXPECT_FALSE(own.state.Contains(gdFixed));

    // A check-box cell's colour does not count as its own: it takes the fixed look.
    AddCheck(3, 0, true);
    grid->GetCellProperties(3, 0)->SetBrushColor(clYellow);
    // The yellow set on the check-box cell is ignored, and the cell gets the gradient's start
    // colour like an uncoloured header.
    EXPECT_EQ(Visual(3, 0).brush, clRed);

    // Under the classic look the fixed colour itself (the look resets it first).
    grid->SetLook(TGridLook::glClassic);
    // The fixed colour is set again after SetLook, since the look overwrote it.
    grid->SetFixedColor(clSilver);
    EXPECT_EQ(Visual(1, 0).brush, clSilver);
}

TEST_F(TPaintFixture, BandsAlternateOverBodyRowsOnly)
{
    grid->SetColor(clWhite);
    TBands& bands = *grid->Bands();
    bands.SetPrimaryColor(clAqua);
    bands.SetSecondaryColor(clYellow);
    // Two primary rows, then one secondary, repeating from the first body row. That gives rows 1
    // and 2 aqua, row 3 yellow and row 4 aqua again.
    bands.SetPrimaryLength(2);
    bands.SetSecondaryLength(1);
    bands.SetActive(true);
    struct Case {
        int row;
        TColor brush;
    };
    for (const Case& c : {Case{1, clAqua}, Case{2, clAqua}, Case{3, clYellow}, Case{4, clAqua}})
        EXPECT_EQ(Visual(1, c.row).brush, c.brush) << c.row;
    EXPECT_NE(Visual(1, 0).brush, clAqua);   // the header keeps its own look

    // With both lengths at zero, the active bands no longer colour anything and the grid colour
    // returns.
    bands.SetPrimaryLength(0);
    bands.SetSecondaryLength(0);
    EXPECT_EQ(Visual(1, 1).brush, clWhite);
}

TEST_F(TPaintFixture, GradientEventAndDisabledFontHaveTheLastWord)
{
    grid->OnGetCellGradient = [](TObject*, int ARow, int ACol, TColor& Color, TColor& ColorTo, TColor&, TColor&,
                                 TCellGradientDirection&) {
        // The event passes the row before the column, so this branch matches Visual(1, 2), which
        // is column 1, row 2.
        if (ARow == 2 && ACol == 1) {
            Color = clLime;
            ColorTo = clGreen;
        }
    };
    const auto l = Visual(1, 2);
    EXPECT_EQ(l.brush, clLime);
    EXPECT_EQ(l.colorTo, clGreen);

    grid->SetDisabledFontColor(clGray);
    // The disabled font colour applies only once the grid itself is disabled.
    grid->SetEnabled(false);
    EXPECT_EQ(Visual(1, 1).font, clGray);
}

TEST(GridMixColors, BlendsByPercentAndKeepsTheEnds)
{
    // The factor is the first colour's share in percent. At 50, (200, 0, 100) and (0, 200, 100)
    // average to (100, 100, 100); at 100 the first colour comes back and at 0 the second. A clNone
    // on either side yields the other colour unmixed.
    EXPECT_EQ(TZvStringGrid::MixColors(RGB(200, 0, 100), RGB(0, 200, 100), 50), RGB(100, 100, 100));
    EXPECT_EQ(TZvStringGrid::MixColors(clRed, clBlue, 100), clRed);
    EXPECT_EQ(TZvStringGrid::MixColors(clRed, clBlue, 0), clBlue);
    EXPECT_EQ(TZvStringGrid::MixColors(clNone, clBlue, 50), clBlue);
    EXPECT_EQ(TZvStringGrid::MixColors(clRed, clNone, 50), clRed);
}

// ---- Cell contents ---------------------------------------------------------------------------

TEST_F(TPaintFixture, FixedCellShowsItsGradientTopToBottom)
{
    grid->SetLookGradient(RGB(250, 0, 0), RGB(0, 0, 250), clNone, clNone);
    const QImage bmp = PaintCell(1, 0, 80, 40);
    // A 40-pixel-high header is sampled near its top (y 3) and bottom (y 35). The thresholds leave
    // room for the interpolation still under way at those rows.
    const TColor top = Pixel(bmp, 40, 3), bottom = Pixel(bmp, 40, 35);
    EXPECT_GT(GetRValue(top), 200u);
    EXPECT_LT(GetBValue(top), 50u);
    EXPECT_GT(GetBValue(bottom), 200u);
    EXPECT_LT(GetRValue(bottom), 50u);

    // A mirrored gradient changes colour at half height.
    grid->SetLookGradient(clRed, clRed, clBlue, clBlue);
    const QImage mirrored = PaintCell(1, 0, 80, 40);
    EXPECT_EQ(Pixel(mirrored, 40, 10), clRed);
    EXPECT_EQ(Pixel(mirrored, 40, 30), clBlue);
}

TEST_F(TPaintFixture, ZoomFactorEnlargesEveryCellFont)
{
    std::vector<int> sizes;
    // The handler records the canvas font size at the moment each cell is drawn, once per
    // PaintCell.
    grid->OnCustomCellDraw = [&sizes](TObject*, TCanvas* Canvas, int, int, TGridDrawState, TRect, bool) {
        sizes.push_back(Canvas->Font()->Size());
    };
    const int body = grid->Font()->Size(), fixed = grid->FixedFont()->Size();
    grid->SetZoomFactor(2);
    PaintCell(1, 1);
    PaintCell(1, 0);
    ASSERT_EQ(sizes.size(), 2u);
    // A zoom factor of 2 adds two points to each size rather than doubling it. The body cell is
    // painted first, so it is sizes[0].
    EXPECT_EQ(sizes[0], body + 2);
    EXPECT_EQ(sizes[1], fixed + 2);
}

TEST_F(TPaintFixture, NoImageAndTextDropsTheTextOfGraphicCellsOnly)
{
    grid->SetColor(clWhite);
    grid->Font()->SetColor(clBlack);
    // Capital M glyphs give many dark pixels, so an absent text is unmistakable.
    grid->SetCellEx(1, 1, "MMMMMM");
    grid->SetCellEx(2, 1, "MMMMMM");
    AddCheck(2, 1, false);
    grid->SetNoImageAndText(true);
    const QImage plain = PaintCell(1, 1);
    const QImage withBox = PaintCell(2, 1);
    // The plain cell still shows its text while the option is on.
    EXPECT_GT(CountDark(plain, QRect(0, 0, 79, 19)), 20);
    // Only the check box remains: no text right of it.
    EXPECT_EQ(CountDark(withBox, QRect(30, 0, 49, 19)), 0);
}

// ---- Check boxes -----------------------------------------------------------------------------

TEST_F(TPaintFixture, CheckBoxStylesDrawTheirOwnPictures)
{
    grid->SetColor(clWhite);
    AddCheck(1, 1, true);
    const TRect cell = Rect(0, 0, 80, 22);

    const int size = grid->ControlLook()->CheckSize();
    // The classic boxes: the platform's frame control, a CheckSize square where the grid put it.
    auto classicBox = [&](const QImage& painted, unsigned extra) {
        const TRect at = Drawn(painted);
        TBitmap expected(80, 22);
        expected.Canvas()->Brush()->SetColor(clWhite);
        expected.Canvas()->FillRect(cell);
        TRect box = Bounds(at.Left, at.Top, size, size);
        DrawFrameControl(*expected.Canvas(), box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | extra);
        return expected.Image();
    };

    grid->ControlLook()->SetControlStyle(TGridControlStyle::csClassic);
    const QImage classic = PaintCell(1, 1);
    EXPECT_EQ(classic, classicBox(classic, 0));
    // Left-aligned text puts the box at the left, vertically centred in the cell.
    EXPECT_LE(Drawn(classic).Left, 3);
    // The box centre lies near y 10, the middle of the 0 to 20 contents height.
    EXPECT_NEAR(Drawn(classic).Top + size / 2, 10, 2);

    grid->ControlLook()->SetControlStyle(TGridControlStyle::csFlat);
    const QImage flat = PaintCell(1, 1);
    EXPECT_EQ(flat, classicBox(flat, DFCS_FLAT));
    EXPECT_NE(flat, classic);

    // Without a theme the theme style falls back to the classic box.
    const bool themed = SetThemeActiveForTest(false);
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csTheme);
    EXPECT_EQ(PaintCell(1, 1), classic);
    SetThemeActiveForTest(themed);
    // And without the theme library, whose binding the start-up found empty.
    const QImage themedBox = PaintCell(1, 1);
    EXPECT_NE(themedBox, classic);
    // A probe reporting no library only takes effect after the start-ups are reset and run again.
    // The same reset then brings the themed box back once the probe is cleared.
    SetThemeLibraryProbe([] { return false; });
    ResetGridStartUpsForTest();
    GridUnitsStartUp();
    EXPECT_EQ(PaintCell(1, 1), classic);
    SetThemeLibraryProbe({});
    ResetGridStartUpsForTest();
    GridUnitsStartUp();
    EXPECT_EQ(PaintCell(1, 1), themedBox);

    // The XP style draws its resource picture at the box's corner.
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csWinXP);
    const QImage xp = PaintCell(1, 1);
    RegisterGridBitmaps();
    // RegisterGridBitmaps runs before the resource is read. The picture's pixel at (8, 8) is then
    // looked for in the first 30 columns of the painted cell.
    const QImage picture = BitmapResource("ASGCHK05");
    const TColor inner = FromQColor(QColor(picture.pixel(8, 8)));
    int matches = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 30; ++x) matches += Pixel(xp, x, y) == inner;
    EXPECT_GT(matches, 0);
    // Unchecking switches to another picture, so the painted cell must change.
    grid->GetCellGraphic(1, 1)->SetCellBoolean(false);
    EXPECT_NE(PaintCell(1, 1), xp);

    // Glyph style: the metro glyphs the colour tones load.
    TBitmap glyph;
    glyph.LoadFromResourceName("metrocheckon");
    // The glyph is loaded from a resource and becomes the checked glyph used by csGlyph.
    grid->ControlLook()->SetCheckedGlyph(&glyph);
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csGlyph);
    grid->GetCellGraphic(1, 1)->SetCellBoolean(true);
    const QImage metro = PaintCell(1, 1);
    // QRect(0, 0, 30, 21) scans x from 0 to 29 and y from 0 to 20, and needs more than ten exact
    // matches.
    EXPECT_GT(CountColour(metro, 0x9A572B, QRect(0, 0, 30, 21)), 10);   // the metro fill
}

TEST_F(TPaintFixture, CheckBoxThatCannotBeEditedLooksDisabledUnlessAlwaysActive)
{
    grid->SetColor(clWhite);
    grid->ControlLook()->SetControlStyle(TGridControlStyle::csWinXP);
    AddCheck(1, 1, true);
    const QImage editable = PaintCell(1, 1);
    // Every cell now refuses editing; the fixture's goEditing alone made the box editable before.
    grid->OnCanEditCell = [](TObject*, int, int, bool& CanEdit) { CanEdit = false; };
    grid->ControlLook()->SetCheckAlwaysActive(true);
    // CheckAlwaysActive keeps the enabled picture, so the image matches the editable one pixel for
    // pixel.
    EXPECT_EQ(PaintCell(1, 1), editable);
}

// ---- Sort glyph ----------------------------------------------------------------------------------

TEST_F(TPaintFixture, SortGlyphDrawsByDirectionOrByIndex)
{
    TBitmap bmp(40, 40);
    // A blue ground keeps the white and grey edges apart from the background.
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FillRect(Rect(0, 0, 40, 40));
    grid->SortSettings()->SetDirection(TSortDirection::sdDescending);
    grid->DrawSortGlyph(bmp.Canvas(), 1, 20, 20);
    EXPECT_EQ(Pixel(bmp.Image(), 24, 16), clWhite);   // the lit edge from (x+4, y-4)
    EXPECT_EQ(Pixel(bmp.Image(), 16, 16), 0x808080);  // the shaded top edge

    // With index labels: sorted on column 3, then column 1; column 2 is not sorted.
    grid->SortSettings()->SetIndexShow(true);
    // Column 3 is added first and column 1 second. Only columns in the index list get a label, so
    // column 2 must show no yellow.
    grid->SortIndexes()->AddIndex(3, true);
    grid->SortIndexes()->AddIndex(1, false);
    for (int col : {3, 1, 2}) {
        TBitmap s(40, 40);
        s.Canvas()->Brush()->SetColor(clBlue);
        s.Canvas()->FillRect(Rect(0, 0, 40, 40));
        grid->DrawSortGlyph(s.Canvas(), col, 20, 20);
        const int yellow = CountColour(s.Image(), clYellow, QRect(0, 0, 40, 40));
        if (col == 2)
            EXPECT_EQ(yellow, 0);
        else
            EXPECT_GT(yellow, 20) << col;
    }
}

// ---- Text ----------------------------------------------------------------------------------------

TEST_F(TPaintFixture, LongTextEndsInAnEllipsisOnlyWithEnhancedTextSize)
{
    grid->SetColor(clWhite);
    grid->Font()->SetColor(clBlack);
    grid->SetCellEx(1, 1, "A rather long text that cannot fit");
    const TRect content = Rect(0, 0, 79, 20);
    auto expected = [&](unsigned flags) {
        TBitmap b(80, 22);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect(Rect(0, 0, 80, 22));
        b.Canvas()->Font()->Assign(grid->Font());
        b.Canvas()->Brush()->SetStyle(TBrushStyle::bsClear);
        // The reference text sits 2 pixels in from the left, top and right of the contents but not
        // from its bottom. Rect(0, 0, 79, 20) becomes (2, 2, 77, 20).
        TRect r = Rect(content.Left + 2, content.Top + 2, content.Right - 2, content.Bottom);
        DrawTextEx(*b.Canvas(), "A rather long text that cannot fit", r, flags);
        return b.Image();
    };
    const unsigned base = DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL;

    grid->SetEnhTextSize(true);
    // The ellipsis flag is added only while enhanced text size is on; otherwise the wrapped text
    // is simply clipped.
    EXPECT_EQ(PaintCell(1, 1), expected(base | DT_END_ELLIPSIS));
    grid->SetEnhTextSize(false);
    EXPECT_EQ(PaintCell(1, 1), expected(base));

    // Without word wrap a single line, cut without ellipsis.
    grid->SetWordWrap(false);
    // Word wrap is turned off for both the grid and the cell, before the single-line flags are
    // expected.
    grid->GetCellProperties(1, 1)->SetWordWrap(false);
    EXPECT_EQ(PaintCell(1, 1), expected(DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_SINGLELINE));
}

TEST_F(TPaintFixture, LinksAreUnderlinedInTheLinkColourWithoutTheirScheme)
{
    grid->SetColor(clWhite);
    // The column and the painted bitmap are both 200 wide, so the whole link fits on one line.
    grid->SetColWidths(1, 200);
    grid->SetURLShow(true);
    grid->SetURLColor(clBlue);
    grid->SetCellEx(1, 1, "http://host.test/page");
    const QImage bmp = PaintCell(1, 1, 200, 22);
    // An underline: a long run of link-coloured pixels on one row.
    int longest = 0;
    // Finds the longest horizontal run of exact link-coloured pixels in any row. Glyph strokes
    // give short runs; an underline gives one as long as the text.
    for (int y = 0; y < 22; ++y) {
        int run = 0;
        for (int x = 0; x < 200; ++x) {
            run = Pixel(bmp, x, y) == clBlue ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    TBitmap probe(10, 10);
    probe.Canvas()->Font()->Assign(grid->Font());
    const int shown = probe.Canvas()->TextWidth("host.test/page");
    EXPECT_GE(longest, shown - 2);
    EXPECT_LT(longest, probe.Canvas()->TextWidth("http://host.test/page"));
}

// ---- Style presets ---------------------------------------------------------------------------------

TEST_F(TPaintFixture, StylePresetsSetTheirColours)
{
    grid->SetStyle(TZvGridStyle::gsOffice2003Blue);
    EXPECT_EQ(grid->Look(), TGridLook::glXP);
    EXPECT_EQ(grid->VUDGradient(TLookGradient::lgFrom), 0xFCE1CBu);
    EXPECT_EQ(grid->VUDGradient(TLookGradient::lgTo), 0xE0A57Du);
    EXPECT_EQ(grid->SelectionColor(), 0x94E6FBu);
    EXPECT_EQ(grid->SelectionTextColor(), 0u);
    EXPECT_EQ(grid->SearchFooter()->ColorTo(), clNone);
    EXPECT_EQ(grid->GridLineColor(), 0xC0C0C0u);

    grid->SetStyle(TZvGridStyle::gsWindows7);
    EXPECT_EQ(grid->Look(), TGridLook::glWin7);
    EXPECT_EQ(grid->VUDGradient(TLookGradient::lgMirrorFrom), 0xF4E6DCu);
    EXPECT_EQ(grid->SelectionStyle(), TGridSelectionStyle::ssWin7);
    EXPECT_EQ(grid->SortSettings()->HeaderColor(), 0xFCF9F2u);

    // Custom resets the selection, sort header and control look only.
    grid->SetStyle(TZvGridStyle::gsCustom);
    // The look itself stays the Windows 7 look chosen before.
    EXPECT_EQ(grid->Look(), TGridLook::glWin7);
    EXPECT_EQ(grid->VUDGradient(TLookGradient::lgFrom), 0xFDFCFAu);
    EXPECT_EQ(grid->SelectionColor(), clHighlight);
    EXPECT_EQ(grid->SelectionStyle(), TGridSelectionStyle::ssDefault);
    EXPECT_EQ(grid->SortSettings()->HeaderColor(), clNone);

    grid->SetStyle(TZvGridStyle::gsOffice2010Black);
    EXPECT_EQ(grid->VUDGradient(TLookGradient::lgMirrorTo), 0x6A6A6Au);
    EXPECT_EQ(grid->GridFixedLineColor(), 0x444444u);
}

TEST_F(TPaintFixture, MixerFactorIsHeldToAPercentage)
{
    // Values outside 0 to 100 are clamped: 150 becomes 100 and -5 becomes 0.
    grid->SetSelectionColorMixerFactor(150);
    EXPECT_EQ(grid->SelectionColorMixerFactor(), 100);
    grid->SetSelectionColorMixerFactor(-5);
    EXPECT_EQ(grid->SelectionColorMixerFactor(), 0);
}

TEST_F(TPaintFixture, ComponentStyleEndsTheMetroScrollBarsUnlessCustom)
{
    grid->SetScrollType(TScrollType::ssMetro);
    // tsCustom leaves the metro scroll type alone. Any other component style sets it back to
    // normal and is still stored.
    grid->SetComponentStyle(TZvStyle::tsCustom);
    EXPECT_EQ(grid->ScrollType(), TScrollType::ssMetro);
    grid->SetComponentStyle(TZvStyle::tsOffice2007Luna);
    EXPECT_EQ(grid->ScrollType(), TScrollType::ssNormal);
    EXPECT_EQ(grid->ComponentStyle(), TZvStyle::tsOffice2007Luna);
}

// Every look, a custom one too, brings the scroll type back to normal, and
// with it the platform's scroll bars in place of the thin metro controls.
TEST_F(TPaintFixture, ALookEndsTheMetroScrollControls)
{
    // Each round starts from the standard look, so the look set inside the loop is a real change.
    grid->SetLook(TGridLook::glStandard);
    for (TGridLook look : {TGridLook::glXP, TGridLook::glCustom}) {
        SCOPED_TRACE(int(look));
        // The window handle must exist for the metro scroll controls to be created. Metro mode
        // then hides the platform's scroll bars.
        grid->HandleNeeded();
        grid->SetScrollType(TScrollType::ssMetro);
        ASSERT_NE(grid->VertScrollControl(), nullptr);
        ASSERT_EQ(grid->ScrollBars(), ssNone);
        grid->SetLook(look);
        EXPECT_EQ(grid->ScrollType(), TScrollType::ssNormal);
        EXPECT_EQ(grid->VertScrollControl(), nullptr);
        EXPECT_EQ(grid->HorzScrollControl(), nullptr);
        EXPECT_EQ(grid->ScrollBars(), ssBoth);
        // The standard look is restored so the next round starts from the same state.
        grid->SetLook(TGridLook::glStandard);
    }
}

TEST_F(TPaintFixture, ColourTonesGiveAFlatLookThatCustomKeeps)
{
    TColorTones tones;
    // Each tone group holds three colours. The asserts below show the first and third of
    // Background becoming the grid colour and font colour, and the first and third of Foreground
    // becoming the fixed colour and fixed font colour.
    tones.Background = {0xFAFAFA, 0xCCCCCC, 0x202020};
    tones.Foreground = {0xE0E0E0, 0x999999, 0x101010};
    tones.Selected = {0x9A572B, 0x9A572B, clWhite};
    grid->SetColorTones(tones);
    grid->SetStyle(TZvGridStyle::gsCustom);
    EXPECT_TRUE(grid->Flat());
    EXPECT_EQ(grid->Look(), TGridLook::glClassic);
    EXPECT_EQ(grid->Color(), 0xFAFAFAu);
    EXPECT_EQ(grid->FixedColor(), 0xE0E0E0u);
    EXPECT_EQ(grid->Font()->Color(), 0x202020u);
    EXPECT_EQ(grid->FixedFont()->Color(), 0x101010u);
    // The fixed line colour is derived from the first Foreground colour darkened by 20 percent.
    EXPECT_EQ(grid->GridFixedLineColor(), ShadeColorByPercent(0xE0E0E0, -20));
    EXPECT_EQ(grid->ControlLook()->ControlStyle(), TGridControlStyle::csGlyph);
    EXPECT_FALSE(grid->ControlLook()->CheckedGlyph()->Empty());
    EXPECT_EQ(grid->ScrollType(), TScrollType::ssMetro);
}

// ---- Surface ---------------------------------------------------------------------------------------

TEST_F(TPaintFixture, FocusFrameIsNinePixelsLargerAndClearInside)
{
    // The cell is 64 by 22; the frame comes out 73 by 31, nine pixels larger each way.
    const QImage frame = TZvStringGrid::FocusFrameImage(Rect(10, 10, 74, 32));
    EXPECT_EQ(frame.width(), 73);
    EXPECT_EQ(frame.height(), 31);
    // The centre stays fully transparent, and at least 41 of the 73 pixels in row 3 belong to the
    // ring.
    EXPECT_EQ(qAlpha(frame.pixel(30, 15)), 0);   // the cell itself
    int ring = 0;
    for (int x = 0; x < 73; ++x) ring += qAlpha(frame.pixel(x, 3)) > 0;
    EXPECT_GT(ring, 40);
}

TEST_F(TPaintFixture, SizingLineDrawnTwiceLeavesNoTrace)
{
    // The grid's own canvas is pointed at a QPainter over a white image, so the lines land in that
    // image.
    QImage img(grid->Width(), grid->Height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    const QImage before = img;
    QPainter painter(&img);
    TCanvas& canvas = *grid->Canvas();
    canvas.BeginPaint(&painter);
    grid->DrawColumnSizingLine(30);
    grid->DrawRowSizingLine(12);
    painter.end();
    EXPECT_NE(img, before);
    // (30, 40) lies on the column line at x 30, below the row line at y 12.
    EXPECT_NE(img.pixel(30, 40), before.pixel(30, 40));
    painter.begin(&img);
    grid->DrawColumnSizingLine(30);
    grid->DrawRowSizingLine(12);
    canvas.EndPaint();
    painter.end();
    // Drawing the same two lines a second time brings back every original pixel. EndPaint runs
    // before the painter ends, while it is still active.
    EXPECT_EQ(img, before);
}

// ---- Saved and balloon text -------------------------------------------------------------------------

TEST(GridRichText, PlainTextOfRichCellsSurvivesBrokenInput)
{
    struct Case {
        const char* rtf;
        const char* plain;
    };
    const Case cases[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Hello \b world\b0\par second})", "Hello world\nsecond"},
        {R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
        {R"({\rtf1 caf\'e9})", "caf\u00e9"},
        {R"({\rtf1{\*\generator x;}kept})", "kept"},
        {"not rich at all", "not rich at all"},
        // Broken samples give what can be read and never more than the input.
        {R"({\rtf1 open)", "open"},
        {R"({\rtf1 x}}}})", "x"},
        {R"({\rtf1 end\)", "end"},
        {R"({\rtf1 hex\')", "hex"},
        {R"({\rtf1 \'zz)", ""},
    };
    // Each failing case is reported with its input.
    for (const Case& c : cases) EXPECT_EQ(TZvStringGrid::RichTextPlain(c.rtf), QString::fromUtf8(c.plain)) << c.rtf;
}

TEST_F(TPaintFixture, SavedTextDropsMarkupUnlessAskedAndPassesTheSaveEvent)
{
    grid->SetCellEx(1, 1, "<b>bold</b> text");
    grid->SetSaveWithHTML(false);
    // Markup is stripped from saved text unless SaveWithHTML is set.
    EXPECT_EQ(grid->CellTextToSave(1, 1), "bold text");
    grid->SetSaveWithHTML(true);
    EXPECT_EQ(grid->CellTextToSave(1, 1), "<b>bold</b> text");

    grid->SetCellEx(2, 1, "{\\rtf1 line\\par\r\nnext}");
    // Plain text turns the paragraph mark into a newline. The raw text saved under SaveWithRTF has
    // the CR LF pair removed.
    EXPECT_EQ(grid->CellTextToSave(2, 1), "line\nnext");
    grid->SetSaveWithRTF(true);
    EXPECT_EQ(grid->CellTextToSave(2, 1), "{\\rtf1 line\\parnext}");

    grid->OnSaveCell = [](TObject*, int ACol, int, String& Value) {
        if (ACol == 2) Value = "changed";
    };
    // The save event runs last, after the HTML and rich-text handling, and replaces only column
    // 2's value.
    EXPECT_EQ(grid->CellTextToSave(2, 1), "changed");
}

TEST_F(TPaintFixture, BalloonTextIsCutToWhatTheBalloonShows)
{
    String title, text;
    int icon = 0;
    grid->SetCellEx(1, 1, "short");
    EXPECT_FALSE(grid->CellBalloonText(1, 1, title, text, icon));   // balloons off

    grid->Balloon()->SetEnable(true);
    // The leading line break and tab are dropped and the inner tab becomes a space. Without an
    // event the title is one space and the icon is 1.
    grid->SetCellEx(1, 1, "\r\n\tA\tB");
    ASSERT_TRUE(grid->CellBalloonText(1, 1, title, text, icon));
    EXPECT_EQ(text, "A B");
    EXPECT_EQ(title, " ");
    EXPECT_EQ(icon, 1);

    grid->SetCellEx(1, 2, String(3000, 'x'));
    grid->OnCellBalloon = [](TObject*, int, int, String& ATitle, String&, int&) { ATitle = String(150, 't'); };
    ASSERT_TRUE(grid->CellBalloonText(1, 2, title, text, icon));
    // The 3000 characters are cut to 2045 plus "...", 2048 in all. The 150-character title from
    // the event becomes 97 plus "...", 100 in all.
    EXPECT_EQ(text, String(2045, 'x') + "...");
    EXPECT_EQ(title, String(97, 't') + "...");
}

// ---- Focus rectangle ---------------------------------------------------------------------------------

TEST_F(TPaintFixture, FocusRectangleMarksTheCurrentCellUnlessRowsAreSelected)
{
    grid->SetColor(clWhite);
    // The form must be shown and the grid focused before a focus rectangle is painted.
    form->Show();
    grid->SetFocus();
    ASSERT_TRUE(grid->Focused());
    grid->SetCol(2);
    grid->SetRow(3);
    auto dotted = [](const QImage& img) {
        int n = 0;
        // Column 78 is the last one inside the 0 to 79 contents, where the dotted right edge
        // falls.
        for (int y = 0; y < 19; ++y) n += qGray(img.pixel(78, y)) < 128;   // the right edge
        return n;
    };
    EXPECT_GT(dotted(PaintCell(2, 3)), 5);
    EXPECT_EQ(dotted(PaintCell(1, 3)), 0);   // another cell

    // With row select on, the current cell gets no dotted frame. HideFocusRect hides it too.
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    EXPECT_EQ(dotted(PaintCell(2, 3)), 0);
    grid->SetOptions(grid->Options() - TGridOptions{goRowSelect});
    grid->SetHideFocusRect(true);
    EXPECT_EQ(dotted(PaintCell(2, 3)), 0);
}

TEST_F(TPaintFixture, RotatedTextStartsWhereItsTurnedBoxFitsTheCell)
{
    const String text = "turned";
    TCanvas& c = *grid->Canvas();
    c.Font()->Assign(grid->Font());
    // Width and height are measured with one extra "w", the same measure the expected positions
    // use.
    const int w = c.TextWidth(text + "w");
    const int h = c.TextHeight(text + "w");
    // With 2 pixels kept clear, the usable area runs from x 12 to 208 and y 22 to 118: 196 wide
    // and 96 high.
    const TRect cell = Rect(10, 20, 210, 120);
    struct Case {
        int angle;
        TVAlignment va;
        TAlignment ha;
        int x, y;
    };
    // The text keeps 2 pixels from every edge of the cell.
    const Case cases[] = {
        {0, TVAlignment::vtaTop, TAlignment::taLeftJustify, 12, 22},
        {0, TVAlignment::vtaBottom, TAlignment::taRightJustify, 208 - w, 118 - h},
        {0, TVAlignment::vtaCenter, TAlignment::taCenter, 12 + (196 - w) / 2, 22 + (96 - h) / 2},
        // Upwards: the text runs from its start point towards the top and lies to its right.
        {90, TVAlignment::vtaTop, TAlignment::taLeftJustify, 12, 22 + w},
        {90, TVAlignment::vtaBottom, TAlignment::taRightJustify, 208 - h, 118},
        // Downwards: the start point is at the top, the text lies to its left.
        {270, TVAlignment::vtaTop, TAlignment::taRightJustify, 208, 22},
    };
    for (const Case& k : cases) {
        TRect r = cell;
        grid->RotatedTextRect(r, k.angle, text, k.ha, k.va);
        EXPECT_NEAR(r.Left, k.x, 1) << k.angle;
        EXPECT_NEAR(r.Top, k.y, 1) << k.angle;
    }
}

TEST_F(TPaintFixture, ProgressTextTakesTheColourOfThePartItStandsOn)
{
    // A full bar: the whole text stands on the filled part.
    grid->SetCellEx(1, 1, "100");
    // The counts below show the second colour used for text over the filled part and the fourth
    // for text over the rest.
    grid->AddProgressEx(1, 1, clNavy, clYellow, clSilver, clRed);
    const QImage full = PaintCell(1, 1, 80, 22);
    // An empty bar: the text stands on the rest.
    grid->SetCellEx(1, 2, "0");
    grid->AddProgressEx(1, 2, clNavy, clYellow, clSilver, clRed);
    const QImage empty = PaintCell(1, 2, 80, 22);
    // Text is smoothed: a pixel counts as the text colour when it is close to it.
    auto count = [](const QImage& img, TColor c) {
        const QColor want = ToQColor(c);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                // A channel within 59 of the wanted value counts, so smoothed edges match while
                // other colours do not.
                n += std::abs(p.red() - want.red()) < 60 && std::abs(p.green() - want.green()) < 60 &&
                     std::abs(p.blue() - want.blue()) < 60;
            }
        return n;
    };
    EXPECT_GT(count(full, clYellow), 5);
    EXPECT_EQ(count(full, clRed), 0);
    EXPECT_GT(count(empty, clRed), 5);
    EXPECT_EQ(count(empty, clYellow), 0);
}

TEST_F(TPaintFixture, RangeIndicatorGrowsFromTheMiddleInTheColourOfItsSign)
{
    grid->SetColor(clWhite);
    grid->SetCellEx(1, 1, "-40");
    // The indicator's range is 100. A negative value draws in the first colour, a positive one in
    // the second.
    grid->AddRangeIndicator(1, 1, 100, clRed, clGreen, false);
    grid->SetCellEx(1, 2, "60");
    grid->AddRangeIndicator(1, 2, 100, clRed, clGreen, false);
    const QImage negative = PaintCell(1, 1, 80, 22);
    const QImage positive = PaintCell(1, 2, 80, 22);
    // Left covers x 0 to 38 and right x 41 to 78, leaving the middle columns 39 and 40 out of
    // both.
    const QRect left(0, 0, 39, 22), right(41, 0, 38, 22);
    EXPECT_GT(CountColour(negative, clRed, left), 20);
    EXPECT_EQ(CountColour(negative, clRed, right), 0);
    EXPECT_EQ(CountColour(negative, clGreen, QRect(0, 0, 80, 22)), 0);
    EXPECT_GT(CountColour(positive, clGreen, right), 20);
    EXPECT_EQ(CountColour(positive, clGreen, left), 0);
    EXPECT_EQ(CountColour(positive, clRed, QRect(0, 0, 80, 22)), 0);
}

// ---- The whole grid painted through its window ------------------------------------------------------

struct TShownGrid : TPaintFixture {
    void SetUp() override
    {
        TPaintFixture::SetUp();
        // The grid fills most of the shown form, so cell rectangles map to pixels of PaintToImage.
        form->SetBounds(0, 0, 360, 200);
        grid->SetBounds(0, 0, 340, 180);
        grid->SetColor(clWhite);
        form->Show();
    }
    TColor Inside(const QImage& img, int col, int row)
    {
        const TRect r = grid->CellRect(col, row);
        // Samples 4 pixels in from the bottom-right corner, clear of grid lines and of top-left
        // text.
        return Pixel(img, r.Right - 4, r.Bottom - 4);
    }
};

TEST_F(TShownGrid, SelectedCellsTakeTheSelectionColourOrItsMixWithTheirOwn)
{
    grid->SetSelectionColor(clNavy);
    grid->GetCellProperties(2, 2)->SetBrushColor(clYellow);
    // Selects columns 1 to 2 and rows 1 to 2. Cell (2, 2) carries its own yellow and (1, 3) stays
    // outside.
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    QImage img = grid->PaintToImage();
    EXPECT_EQ(Inside(img, 1, 1), TColor(clNavy));
    EXPECT_EQ(Inside(img, 2, 2), TColor(clNavy)) << "without the mixer the selection covers a cell's own colour";
    EXPECT_EQ(Inside(img, 1, 3), TColor(clWhite));

    grid->SetSelectionColorMixer(true);
    grid->SetSelectionColorMixerFactor(50);
    img = grid->PaintToImage();
    EXPECT_EQ(Inside(img, 1, 1), TColor(clNavy)) << "a cell of the grid's colour is not mixed";
    // With the mixer at 50 percent, the cell's own yellow blends evenly with the selection colour.
    EXPECT_EQ(Inside(img, 2, 2), TZvStringGrid::MixColors(clNavy, clYellow, 50));
}

TEST_F(TShownGrid, TheWindowBorderTakesTheBorderColourUnderTheLooksThatDrawIt)
{
    grid->SetBorderColor(clRed);
    auto redOnEdge = [&](const QImage& img) {
        int n = 0;
        // Counts red pixels in the top two rows. The grid is 340 wide, so more than 300 means
        // almost the whole edge.
        for (int x = 0; x < img.width(); ++x) n += Pixel(img, x, 0) == clRed || Pixel(img, x, 1) == clRed;
        return n;
    };
    grid->SetLook(TGridLook::glXP);
    // The border colour is set again after each SetLook, since the look overwrote it.
    grid->SetBorderColor(clRed);
    EXPECT_GT(redOnEdge(grid->PaintToImage()), 300);
    grid->SetLook(TGridLook::glClassic);
    grid->SetBorderColor(clRed);
    EXPECT_EQ(redOnEdge(grid->PaintToImage()), 0);
}

TEST_F(TShownGrid, AMergedAreaIsPaintedOncePerPaint)
{
    grid->SetCellEx(1, 1, "merged");
    // The area spans two columns and three rows from (1, 1), as the loop below checks.
    grid->MergeCells(1, 1, 2, 3);
    std::map<std::pair<int, int>, int> drawn;
    // Counts each OnDrawCell call per cell. Only the area's top-left cell is drawn; the five
    // covered cells are not.
    grid->OnDrawCell = [&](TObject*, int c, int r, const TRect&, TGridDrawState) { ++drawn[{c, r}]; };
    const QImage img = grid->PaintToImage();
    EXPECT_EQ(drawn[std::make_pair(1, 1)], 1);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            if (c != 1 || r != 1) {
                EXPECT_EQ(drawn[std::make_pair(c, r)], 0) << c << ',' << r;
            }
    // Cell (3, 2) lies just outside the area and is drawn normally.
    EXPECT_EQ(drawn[std::make_pair(3, 2)], 1);
    // The text stands once, in the area's top-left; the covered cells show no grid line.
    const TRect area = grid->CellRect(1, 1);
    // CellRect of the top-left cell returns the whole merged area.
    EXPECT_GE(area.Width(), 2 * 80);
    EXPECT_GE(area.Height(), 3 * grid->DefaultRowHeight());
    // The sample lies on the boundary between columns 1 and 2, inside the third row. White there
    // means no grid line crosses the merged area.
    EXPECT_EQ(Pixel(img, grid->CellRect(1, 1).Left + 80, grid->CellRect(1, 1).Top + 2 * grid->DefaultRowHeight() + 5),
              TColor(clWhite));
}

// The press and release rules as a user meets them: Qt mouse events on a
// shown grid, with the cells and options that change what a click does, and
// the same in a right-to-left grid.

#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/MaskEdit.h"
#include "platform/Messages.h"
#include "tests/grid/PressFixture.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives a shown grid through simulated Qt mouse and key events and checks what each press and
// release does to ratings, radio groups, cell buttons, check boxes, markup links and form
// controls, merged and rule-fixed cells, disjunct selection and the selection grip's drag, most of
// them in both left-to-right and right-to-left layouts. Each test sets cell contents and options
// on the fixture's grid and hooks the grid's events to lambdas that record through Note into the
// fixture's log, or into a local vector. It then simulates the input and compares that record, the
// selection, the current cell or painted pixels with expected values. Positions come from
// CellRect, At or CellControlRect only after SetBiDiMode and processEvents have settled the
// layout, so each rectangle matches what is drawn. GripAt and DragTheGrip are the shared grip
// helpers: DragTheGrip sets its own 1,1-2,2 selection and leaves its resize handlers installed
// afterwards.
struct PressRelease : TPressFixture {
    // The grip at the last corner of a 2 by 2 selection dragged two cells on.
    void DragTheGrip();
    // Where a user presses the grip of a selection that ends at the cell: at
    // its bottom-right, its bottom-left where the columns run from the right.
    TPoint GripAt(int ACol, int ARow)
    {
        const TRect corner = grid->CellRect(ACol, ARow);
        // The point is taken from the cell's own rectangle, so it follows the mirrored layout once
        // SetBiDiMode has been applied. For a cell with Left 80, Right 160 and Bottom 60 it is
        // 157,57 left to right and 82,57 right to left: three pixels in from the right edge, or
        // two in from the left edge, and three up from the bottom.
        return {grid->UseRightToLeftAlignment() ? corner.Left + 2 : corner.Right - 3, corner.Bottom - 3};
    }
};

} // namespace

// ---- Press ----------------------------------------------------------------------------------------

TEST_F(PressRelease, ARatingClickTakesHalfStepsOfNinePixels)
{
    // Cell 2,2 gets five rating steps, and goEditing is turned on so the clicks can change the
    // value; the handler records every value it is offered.
    grid->AddRating(2, 2, 5, clYellow, clGray);
    grid->SetOptions(grid->Options() + goEditing);
    std::vector<double> reported;
    grid->OnRatingChange = [&](TObject*, int, int, double& value, bool&) { reported.push_back(value); };
    // Each offset is measured from the cell's left edge, and the expected value is the count of
    // whole nine-pixel steps times 0.5. For example, 10/9 is 1 step, giving 0.5; 28/9 is 3 steps,
    // giving 1.5; 46/9 is 5 steps, giving 2.5; offset 1 falls in no step and gives 0.
    const struct {
        int offset;
        double value;
    } cases[] = {{1, 0.0}, {10, 0.5}, {19, 1.0}, {28, 1.5}, {46, 2.5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.offset);
        const TRect r = grid->CellRect(2, 2);
        // Every click is five pixels below the cell's top, so only the horizontal offset differs
        // between cases.
        Click({r.Left + k.offset, r.Top + 5});
        EXPECT_DOUBLE_EQ(grid->GetFloats(2, 2), k.value);
        // This is an ASSERT because reading back() of an empty vector is undefined, so the pass
        // stops if no value was reported.
        ASSERT_FALSE(reported.empty());
        EXPECT_DOUBLE_EQ(reported.back(), k.value);
    }
}

TEST_F(PressRelease, ARatingHandlerMayChangeOrRefuseTheValue)
{
    grid->AddRating(2, 2, 5, clYellow, clGray);
    grid->SetOptions(grid->Options() + goEditing);
    const TRect r = grid->CellRect(2, 2);
    // The handler rewrites the offered value through its reference, so a click that would give 0.5
    // stores 4 instead.
    grid->OnRatingChange = [](TObject*, int, int, double& value, bool&) { value = 4; };
    Click({r.Left + 10, r.Top + 5});
    EXPECT_DOUBLE_EQ(grid->GetFloats(2, 2), 4.0);
    // Clearing allow refuses the click at offset 28, which would otherwise give 1.5, and the cell
    // keeps the 4 from before.
    grid->OnRatingChange = [](TObject*, int, int, double&, bool& allow) { allow = false; };
    Click({r.Left + 28, r.Top + 5});
    EXPECT_DOUBLE_EQ(grid->GetFloats(2, 2), 4.0) << "a refused value leaves the cell";
}

TEST_F(PressRelease, ARadioGroupWithoutAnIndexTakesThePickedOptionAsItsText)
{
    TStringList options;
    options.Add(QStringLiteral("A"));
    options.Add(QStringLiteral("B"));
    options.Add(QStringLiteral("C"));
    // Row 2 is made 80 pixels tall so that all three stacked options fit inside the cell and the
    // second one can be pressed.
    grid->SetRowHeights(2, 80);
    grid->AddRadio(2, 2, 0, -1, &options); // stacked vertically, chosen by its text
    // The cell starts on A, so a change to B shows that the press took effect.
    grid->SetCellEx(2, 2, QStringLiteral("A"));
    grid->SetOptions(grid->Options() + goEditing);
    // The handler records column, row and the picked index, to compare with the single expected
    // entry.
    grid->OnRadioClick = [this](TObject*, int c, int r, int i) {
        Note(QStringLiteral("Radio %1,%2 %3").arg(c).arg(r).arg(i));
    };
    const TRect r = grid->CellRect(2, 2);
    // Each option takes a band as tall as the larger of the radio glyph and a line of text, and
    // Top plus 1.5 steps is the middle of the second band. With a step of 16 that is Top + 24,
    // inside the band from 16 to 32, so the index is 1 and the text becomes B.
    const int step = std::max(grid->ControlLook()->RadioSize(), grid->Canvas()->TextHeight(QStringLiteral("gh")));
    Click({r.Left + 5, r.Top + step + step / 2});
    EXPECT_EQ(grid->GetCellEx(2, 2), QStringLiteral("B"));
    EXPECT_EQ(log, std::vector<String>{QStringLiteral("Radio 2,2 1")});
}

// ---- Release --------------------------------------------------------------------------------------

TEST_F(PressRelease, ACellButtonReleasedOutsideItStillEndsTheClickAsARelease)
{
    // The button fills the whole cell, so any point of 2,2 is on it.
    grid->AddButton(2, 2, 60, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
    grid->SetOptions(grid->Options() + goEditing);
    grid->OnButtonClick = [this](TObject*, int c, int r) { Note(QStringLiteral("Button %1,%2").arg(c).arg(r)); };
    // OnMouseUp is hooked as well, to tell a reported release apart from a button click.
    grid->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Note(QStringLiteral("Up")); };
    // Press and release are sent separately so the pushed state can be read in between; the button
    // graphic's CellBoolean carries that state.
    Simulate::MouseDown(grid, At(2, 2));
    EXPECT_TRUE(grid->GetCellGraphic(2, 2)->CellBoolean()) << "drawn pushed while held";
    // The release is over cell 3,4, away from the button.
    Simulate::MouseUp(grid, At(3, 4));
    EXPECT_FALSE(grid->GetCellGraphic(2, 2)->CellBoolean()) << "drawn released";
    EXPECT_EQ(log, std::vector<String>{QStringLiteral("Up")}) << "no button click, but the release is reported";
    log.clear();
    // A press and release both on the button report the button click, and the log then holds no Up
    // entry.
    Click(At(2, 2));
    EXPECT_EQ(log, std::vector<String>{QStringLiteral("Button 2,2")});
}

// ---- Right-to-left --------------------------------------------------------------------------------

TEST_F(PressRelease, RightToLeftAPressOnAMergedAreaLandsOnItsBaseCell)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // The merge covers columns 1 to 3 of row 2. With the columns mirrored, each of the three is
    // pressed in turn.
    grid->MergeCells(1, 2, 3, 1);
    for (int c : {1, 2, 3}) {
        SCOPED_TRACE(c);
        // Moving to 4,4 first makes each pass prove that the press itself put the current cell on
        // 1,2.
        grid->GotoCell(4, 4);
        Click(At(c, 2));
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 2);
    }
}

// The columns run from the right in a right-to-left grid, so an arrow
// jumping over a cell fixed by rule goes the way it points: Left to the
// later columns.
TEST_F(PressRelease, RightToLeftArrowsSkipFixedCellsTheWayTheyPoint)
{
    // Declared first so that it lasts for the whole test.
    const RightToLeftLocale arabic;
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // The handler names its arguments r and c and fixes row 3 at columns 2 and 3.
    grid->OnIsFixedCell = [](TObject*, int r, int c, bool& fixed) { fixed = r == 3 && (c == 2 || c == 3); };
    grid->GotoCell(1, 3);
    // Starting from column 1, Left steps over the two fixed columns and stops on column 4.
    Simulate::Key(grid, Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 4) << "Left jumps the two fixed cells to the left";
    // Column 4 is drawn to the left of column 1, so Left moved the way the arrow points on screen.
    EXPECT_LT(grid->CellRect(4, 3).Right, grid->CellRect(1, 3).Left) << "where column 4 stands";
    Simulate::Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1) << "and Right jumps them back";
}

// A right-to-left grid mirrors: its first column stands at the right edge,
// each later one to the left of the one before, a merged area spans to the
// left of its base cell, and each cell's text (plain, markup, fixed) is
// painted inside the cell as placed, however the locale reads.
TEST_F(PressRelease, RightToLeftColumnsRunFromTheRightEdgeWithTheirTexts)
{
    // Texts go into a header cell, a fixed cell, a plain cell, a markup cell and a two-column
    // merged area before the mode switch, so the switch itself must carry them to their mirrored
    // places.
    grid->SetCells(1, 0, QStringLiteral("Head"));
    grid->SetCells(0, 2, QStringLiteral("Fix"));
    grid->SetCells(2, 2, QStringLiteral("plain"));
    grid->SetCellEx(3, 3, QStringLiteral("<b>mark</b>"));
    grid->MergeCells(1, 4, 2, 1);
    grid->SetCellEx(1, 4, QStringLiteral("merged"));
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // The client width is the reference edge: column 0 ends exactly there and is 80 pixels wide.
    const int w = grid->ClientWidth();
    EXPECT_EQ(grid->CellRect(0, 1).Right, w);
    EXPECT_EQ(grid->CellRect(0, 1).Left, w - 80);
    // In body row 1, each column's right edge must be at or left of the previous column's left
    // edge, so the columns run leftwards without overlap.
    for (int c = 1; c < 5; ++c) EXPECT_LE(grid->CellRect(c, 1).Right, grid->CellRect(c - 1, 1).Left) << c;
    const TRect merged = grid->CellRect(1, 4);
    // The merged area's right edge is its base column's right edge, and its left edge is that of
    // column 2, the later column.
    EXPECT_EQ(merged.Right, grid->CellRect(1, 1).Right);
    EXPECT_EQ(merged.Left, grid->CellRect(2, 1).Left) << "the area runs left from its base cell";
    // Left + 4 lies inside column 2, which is the area's far end in this layout.
    Click({merged.Left + 4, (merged.Top + merged.Bottom) / 2});
    EXPECT_EQ((TPoint{grid->Col(), grid->Row()}), (TPoint{1, 4})) << "a press on the area's far end lands on the base";

    // Text placement is checked on a rendered image, not only on the layout.
    const QImage img = grid->PaintToImage();
    const struct {
        int col, row;
    } texts[] = {{1, 0}, {0, 2}, {2, 2}, {3, 3}, {1, 4}};
    for (const auto& t : texts) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(t.col).arg(t.row).toStdString());
        // The merged cell is measured over the whole area and every other cell over its own
        // rectangle; Ink is asked about the full width of each.
        const TRect r = t.col == 1 && t.row == 4 ? merged : grid->CellRect(t.col, t.row);
        EXPECT_GT(Ink(img, r, r.Left, r.Right), 0) << "the text is in its cell";
    }
    // Column 0 of a body row is empty here, where the left-to-right layout would put column 3's text.
    const TRect ltrPlace{w - grid->CellRect(3, 3).Right, grid->CellRect(3, 3).Top, w - grid->CellRect(3, 3).Left,
                         grid->CellRect(3, 3).Bottom};
    // ltrPlace is column 3's rectangle in row 3 reflected across the client width, where a
    // left-to-right grid would draw that cell. MouseCoord turns a point just inside it into the
    // column the mirrored grid shows there. That column must not be 3, and its cell in row 3 must
    // carry no ink.
    const TRect overIt = grid->CellRect(grid->MouseCoord(ltrPlace.Left + 2, ltrPlace.Top + 2).X, 3);
    EXPECT_NE(grid->MouseCoord(ltrPlace.Left + 2, ltrPlace.Top + 2).X, 3);
    EXPECT_EQ(Ink(img, overIt, overIt.Left, overIt.Right), 0);
}

TEST_F(PressRelease, RightToLeftCheckBoxesAndSortGlyphsStayInTheirOwnCells)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // The check box is added after the mode switch, and the cell's text is then emptied so that
    // only the box can leave ink in the cell.
    grid->AddCheckBox(1, 2, true, false);
    grid->SetCellEx(1, 2, QString());
    const QImage img = grid->PaintToImage();
    const TRect own = grid->CellRect(1, 2);
    // Among columns 0 to 4, column 3 stands where column 1 would be if the columns were counted
    // from the other edge, and no ink may show there.
    const TRect mirrored = grid->CellRect(3, 2);
    // More than four ink pixels are required, so a stray pixel or two does not count as a box.
    EXPECT_GT(Ink(img, own, own.Left, own.Right), 4) << "the box stands in its cell";
    EXPECT_EQ(Ink(img, mirrored, mirrored.Left, mirrored.Right), 0) << "and nowhere else";

    // The sort glyph's grey strokes in the header of the sorted column only.
    grid->SortSettings()->SetShow(true);
    // Column 2 is sorted, and its glyph is looked for in header row 0.
    grid->SortSettings()->SetColumn(2);
    const QImage sorted = grid->PaintToImage();
    // Counts pixels of exactly 0x808080 grey inside the header cell, three pixels in from each
    // side so that the cell's borders are left out.
    auto strokes = [&](int col) {
        const TRect h = grid->CellRect(col, 0);
        int n = 0;
        for (int y = h.Top + 3; y < h.Bottom - 3; ++y)
            for (int x = h.Left + 3; x < h.Right - 3; ++x) n += sorted.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
        return n;
    };
    EXPECT_GT(strokes(2), 0);
    // The headers of the other body columns must show none of that grey.
    for (int col : {1, 3, 4}) EXPECT_EQ(strokes(col), 0) << col;
}

TEST_F(PressRelease, RightToLeftMarkupAndPlainTextReadFromTheCellsRightEdge)
{
    // Kept alive for the whole test.
    const RightToLeftLocale arabic;
    // A 200-pixel column splits into two 100-pixel halves, enough for three letters to sit in one
    // half.
    grid->SetColWidths(2, 200);
    grid->SetCellEx(2, 2, QStringLiteral("<b>mmm</b>"));
    grid->SetCellEx(2, 3, QStringLiteral("mmm"));
    // Both modes are painted in turn on the same cells, so the direction is the only difference
    // between passes.
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        grid->SetBiDiMode(mode);
        const QImage img = grid->PaintToImage();
        for (int row : {2, 3}) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl").toStdString());
            const TRect r = grid->CellRect(2, row);
            // The cell is split at its middle. The text must leave ink in the half its direction
            // starts from and none in the other.
            const int mid = (r.Left + r.Right) / 2;
            const int left = Ink(img, r, r.Left, mid), right = Ink(img, r, mid, r.Right);
            if (mode == TBiDiMode::bdLeftToRight) {
                EXPECT_GT(left, 0);
                EXPECT_EQ(right, 0);
            } else {
                EXPECT_EQ(left, 0);
                EXPECT_GT(right, 0);
            }
        }
    }
}

TEST_F(PressRelease, RightToLeftAMarkupLinkIsHitWhereItIsDrawn)
{
    const RightToLeftLocale arabic;
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // Cell 2,2 holds a link whose whole text is the anchor, in a 200-pixel column.
    grid->SetColWidths(2, 200);
    grid->SetCellEx(2, 2, QStringLiteral("<a href=\"go\">mmmm</a>"));
    // The lambda names its arguments r and c and prints c first, so the entry reads column,row as
    // in the expected go at 2,2.
    grid->OnAnchorClick = [this](TObject*, int r, int c, const String& anchor, bool& autoHandle) {
        Note(QStringLiteral("%1 at %2,%3").arg(anchor).arg(c).arg(r));
        autoHandle = false;
    };
    const TRect r = grid->CellRect(2, 2);
    // Eight pixels in from the left is beyond the end of a four-letter right-to-left line in a
    // 200-pixel cell, so no anchor is hit.
    Click({r.Left + 8, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(log.empty()) << "the left of the cell is empty";
    // Ten pixels in from the right lands on the first letters drawn.
    Click({r.Right - 10, (r.Top + r.Bottom) / 2});
    EXPECT_EQ(log, std::vector<String>{QStringLiteral("go at 2,2")});
}

// A right-to-left markup cell lays every piece of a line out from the cell's
// right edge: the picture that opens the line stands at the right, the link
// after it to its left, and a press lands on what is drawn there; a form
// control opens its editor over the control as drawn.
TEST_F(PressRelease, RightToLeftPicturesLinksAndControlsAreHitWhereTheyAreDrawn)
{
    const RightToLeftLocale arabic;
    // A one-picture image list whose only entry is a 16 by 16 red square, the idx:0 picture of the
    // markup. It is unhooked from the grid at the end of the test, before it goes out of scope.
    TCustomImageList images;
    TBitmap red(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 16, 16));
    images.Add(&red, nullptr);
    grid->SetGridImages(&images);
    // Column 2 is widened to 240, and rows 2 and 3 are raised to 30 and 32 pixels, so the picture,
    // link and edit control fit inside their cells.
    grid->SetColWidths(2, 240);
    grid->SetRowHeights(2, 30);
    grid->SetRowHeights(3, 32);
    grid->SetOptions(grid->Options() + goEditing);
    // Row 2 holds a picture wrapped in link pic, followed by link word. Row 3 holds an 80-pixel
    // edit control e1 with value hi, followed by text.
    grid->SetCellEx(2, 2, QStringLiteral("<a href=\"pic\"><img src=\"idx:0\"></a><a href=\"word\">mmmm</a>"));
    grid->SetCellEx(2, 3, QStringLiteral("<CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"hi\" WIDTH=\"80\">mmmm"));
    // Only the anchor name is recorded, so the log reads pic, word for the two expected hits.
    grid->OnAnchorClick = [this](TObject*, int, int, const String& anchor, bool& autoHandle) {
        Note(anchor);
        autoHandle = false;
    };
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        const bool rtl = mode == TBiDiMode::bdRightToLeft;
        SCOPED_TRACE(rtl ? "rtl" : "ltr");
        grid->SetBiDiMode(mode);
        // Pending events are handled so the new layout is in place before rectangles are read and
        // the cell is painted.
        QApplication::processEvents();
        log.clear();
        const TRect cell = grid->CellRect(2, 2);
        // The picture: red pixels at the reading side's edge, none at the other.
        const QImage img = grid->PaintToImage();
        // The bounds start inverted, left at the cell's right and right at its left, so the first
        // red pixel sets all four. If no red is found, redLeft stays above redRight and the ASSERT
        // stops the pass.
        int redLeft = cell.Right, redRight = cell.Left, redTop = cell.Bottom, redBottom = cell.Top;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000) {
                    redLeft = std::min(redLeft, x);
                    redRight = std::max(redRight, x);
                    redTop = std::min(redTop, y);
                    redBottom = std::max(redBottom, y);
                }
        ASSERT_LT(redLeft, redRight);
        // A 16-pixel square spans 15 between its first and last pixel each way, so the picture is
        // drawn whole and unscaled.
        EXPECT_EQ(redRight - redLeft, 15);
        EXPECT_EQ(redBottom - redTop, 15);
        const int y = (redTop + redBottom) / 2;
        // The picture must be within 30 pixels of the edge where lines start: the right edge in
        // right-to-left, the left edge otherwise.
        if (rtl) EXPECT_GT(redLeft, cell.Right - 30);
        else EXPECT_LT(redRight, cell.Left + 30);
        const int pictureX = (redLeft + redRight) / 2;
        // Twelve pixels past the picture's far side, in the reading direction, is expected to be
        // on the word link.
        const int wordX = rtl ? redLeft - 12 : redRight + 12;
        Click({pictureX, y});
        Click({wordX, y});
        // Twenty pixels in from the side where the line ends is beyond both links; the exact
        // two-entry log shows that this click hit nothing.
        Click({rtl ? cell.Left + 20 : cell.Right - 20, y});   // the empty far side
        EXPECT_EQ(log, (std::vector<String>{QStringLiteral("pic"), QStringLiteral("word")}));

        const TRect line = grid->CellRect(2, 3);
        // CellControlRect gives where control e1 is drawn, and its width must match the markup's
        // WIDTH of 80.
        const TRect control = grid->CellControlRect(2, 3, QStringLiteral("e1"));
        ASSERT_EQ(control.Width(), 80);
        // The control opens the line, so it must lie within 90 pixels of the line's starting edge.
        if (rtl) EXPECT_GT(control.Left, line.Right - 90);
        else EXPECT_LT(control.Right, line.Left + 90);
        // The text after the control takes no press; the control opens its editor over itself.
        Click({rtl ? control.Left - 10 : control.Right + 10, (control.Top + control.Bottom) / 2});
        // Ten pixels past the control is on the text after it, and must not open the editor.
        EXPECT_FALSE(grid->FormControlEdit()->Visible());
        Click({(control.Left + control.Right) / 2, (control.Top + control.Bottom) / 2});
        TEdit* box = grid->FormControlEdit();
        ASSERT_TRUE(box->Visible());
        // The editor sits one pixel inside the control's left edge and opens with the control's
        // value.
        EXPECT_EQ(box->Left(), control.Left + 1);
        EXPECT_EQ(box->Text(), QStringLiteral("hi"));
        // Putting focus back on the grid ends the open editor, and processEvents lets that finish
        // before the next mode.
        grid->SetFocus();
        QApplication::processEvents();
    }
    grid->SetGridImages(nullptr);
}

// Whatever else a cell shows beside its markup (a check box or picture
// before the text, a drop-down button always shown, the sort glyph of a
// header), a press on the link lands where the link is drawn, at both of its
// ends and in both reading orders.
TEST_F(PressRelease, AMarkupLinkBesideACellsOtherDressingsIsHitWhereItIsDrawn)
{
    // Kept alive for the whole test.
    const RightToLeftLocale arabic;
    // A 16 by 16 green picture for the two picture cases; being green, it stays out of the blue
    // filter used to find the link.
    TBitmap picture(16, 16);
    picture.Canvas()->Brush()->SetColor(clGreen);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    const String link = QStringLiteral("<a href=\"go\">MMMM</a>");
    grid->SetColWidths(2, 200);
    grid->OnAnchorClick = [this](TObject*, int, int, const String& anchor, bool& autoHandle) {
        Note(anchor);
        autoHandle = false;
    };
    // Each case gives a name, the row the link goes in, and a lambda that adds the dressing after
    // the link is set.
    struct Case {
        const char* name;
        int row;
        std::function<void()> dress;
    } cases[] = {
        {"plain", 2, [] {}},
        {"check box", 2, [&] { grid->AddCheckBox(2, 2, false, false); }},
        {"picture before the text", 2,
         [&] { grid->AddBitmap(2, 2, &picture, false, TCellHAlign::haBeforeText, TCellVAlign::vaCenter); }},
        {"picture after the text", 2,
         [&] { grid->AddBitmap(2, 2, &picture, false, TCellHAlign::haAfterText, TCellVAlign::vaCenter); }},
        {"drop-down button", 2,
         [&] {
             // The drop-down case needs both the always-visible button and a combo-list editor
             // type, the latter for cell 2,2 only.
             grid->ControlLook()->SetDropDownAlwaysVisible(true);
             grid->OnGetEditorType = [](TObject*, int c, int r, TEditorType& e) {
                 if (c == 2 && r == 2) e = TEditorType::edComboList;
             };
         }},
        {"sort glyph", 0,
         [&] {
             // The sort-glyph case puts the link in header cell 2,0 of the sorted column.
             grid->SortSettings()->SetShow(true);
             grid->SortSettings()->SetColumn(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link is set first and the dressing is added on top of it.
        grid->SetCellEx(2, c.row, link);
        c.dress();
        for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
            SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
            grid->SetBiDiMode(mode);
            // Away from the cell, so that it is not painted selected.
            grid->SetCol(4);
            grid->SetRow(5);
            QApplication::processEvents();
            const TRect cell = grid->CellRect(2, c.row);
            const QImage img = grid->PaintToImage();
            // The link's bounds are the pixels that read as strong blue with little red or green.
            // The inverted start makes an empty result fail the ASSERT below.
            int left = cell.Right, right = cell.Left, top = cell.Bottom, bottom = cell.Top;
            for (int y = cell.Top; y < cell.Bottom; ++y)
                for (int x = cell.Left; x < cell.Right; ++x) {
                    const QRgb px = img.pixel(x, y);
                    if (qBlue(px) > 160 && qRed(px) < 90 && qGreen(px) < 90) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            ASSERT_LT(left, right) << "the link is drawn";
            const int y = (top + bottom) / 2;
            log.clear();
            // Two pixels in from each end of the blue area must both hit the anchor, giving
            // exactly two go entries.
            Click({left + 2, y});
            Click({right - 2, y});
            EXPECT_EQ(log, (std::vector<String>{QStringLiteral("go"), QStringLiteral("go")}));
            log.clear();
            // Eight pixels beyond either end must hit nothing. Each of these clicks is skipped
            // when its point would fall outside the cell.
            if (left - 8 > cell.Left) Click({left - 8, y});
            if (right + 8 < cell.Right) Click({right + 8, y});
            EXPECT_TRUE(log.empty()) << "beside the link";
        }
        // Every dressing is undone, whichever one this case added, so the next case starts from a
        // plain left-to-right cell.
        grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
        grid->RemoveCellGraphic(2, c.row);
        grid->ControlLook()->SetDropDownAlwaysVisible(false);
        grid->OnGetEditorType = nullptr;
        grid->SortSettings()->SetShow(false);
        grid->SetCellEx(2, c.row, String());
    }
}

TEST_F(PressRelease, ARadioGroupTakesThePressBeforeADragOfTheSelectedCellCould)
{
    // Two options are stacked in an 80-pixel row, with index 0 chosen at first.
    TStringList options;
    options.Add(QStringLiteral("A"));
    options.Add(QStringLiteral("B"));
    grid->SetRowHeights(2, 80);
    grid->AddRadio(2, 2, 0, 0, &options);
    // The radio is always active, the grid can start an OLE drag, editing is off and the cell is
    // current. This is the setup in which a press on the selected cell could begin a drag.
    grid->ControlLook()->SetRadioAlwaysActive(true);
    grid->DragDropSettings()->SetOleDropSource(true);
    grid->SetOptions(grid->Options() - goEditing);
    grid->GotoCell(2, 2);
    grid->OnRadioClick = [this](TObject*, int, int, int i) { Note(QStringLiteral("Radio %1").arg(i)); };
    const TRect r = grid->CellRect(2, 2);
    // The band height is the same as in the radio group test: Top plus 1.5 steps is the second
    // option, index 1.
    const int step = std::max(grid->ControlLook()->RadioSize(), grid->Canvas()->TextHeight(QStringLiteral("gh")));
    Click({r.Left + 5, r.Top + step + step / 2});
    EXPECT_EQ(log, std::vector<String>{QStringLiteral("Radio 1")});
    int idx = -1;
    // GetRadioIdx reports through its reference, and starting idx at -1 makes a call that writes
    // nothing fail the check.
    grid->GetRadioIdx(2, 2, idx);
    EXPECT_EQ(idx, 1);
}

TEST_F(PressRelease, PickingWholeRowsOrColumnsFromTheHeadersDropsTheOtherDisjunctCells)
{
    // Disjunct selection is combined with whole-column and whole-row selection from the headers.
    grid->MouseActions()->SetDisjunctCellSelect(true);
    grid->MouseActions()->SetColSelect(true);
    grid->MouseActions()->SetRowSelect(true);
    // Header 2,0 picks column 2 and gives the body rectangle 2,1-2,5; header 0,3 picks row 3 and
    // gives 1,3-4,3. The body therefore spans columns 1 to 4 and rows 1 to 5.
    const struct {
        const char* name;
        TGridCoord header;
        TGridRect selection;
    } cases[] = {{"column", {2, 0}, {2, 1, 2, 5}}, {"row", {0, 3}, {1, 3, 4, 3}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Two cells on neither line.
        grid->SetSelectedCells(3, 2, true);
        grid->SetSelectedCells(4, 4, true);
        // The pointer is moved onto the header before the click, as a user's pointer would be.
        Simulate::MouseMove(grid, At(k.header.X, k.header.Y));
        Click(At(k.header.X, k.header.Y));
        // The two disjunct cells lie on neither picked line, so both must be dropped.
        EXPECT_FALSE(grid->GetSelectedCells(3, 2));
        EXPECT_FALSE(grid->GetSelectedCells(4, 4));
        EXPECT_EQ(grid->Selection(), k.selection);
    }
}

TEST_F(PressRelease, APressOnAMergedAreaWhoseBaseCellIsScrolledOutLandsOnTheBaseCell)
{
    // Ten 80-pixel columns make the grid wide enough to scroll, and the merge covers columns 1 to
    // 4 of row 2.
    grid->SetColCount(10);
    for (int c = 0; c < 10; ++c) grid->SetColWidths(c, 80);
    grid->MergeCells(1, 2, 4, 1);
    // With column 3 leftmost, the base cell in column 1 is out of view while columns 3 and 4 of
    // the area still show.
    grid->SetLeftCol(3);
    QApplication::processEvents();
    // ASSERT, because the rest proves nothing unless the scroll took place.
    ASSERT_EQ(grid->LeftCol(), 3);
    std::vector<String> clicked;
    // The handler takes r before c and records column,row.
    grid->OnClickCell = [&](TObject*, int r, int c) { clicked.push_back(QStringLiteral("%1,%2").arg(c).arg(r)); };
    // The press on column 3 must move to the base cell and report a single OnClickCell for 1,2,
    // not for 3,2.
    Click(At(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(clicked, std::vector<String>{QStringLiteral("1,2")});
}

TEST_F(PressRelease, RightToLeftANodeGlyphIsHitWhereItIsDrawn)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    // Only a press on the glyph itself toggles the node.
    grid->MouseActions()->SetPreciseNodeClick(true);
    grid->AddNode(2, 3);
    // A false GetNodeState(2) means the node starts expanded.
    ASSERT_FALSE(grid->GetNodeState(2)) << "expanded";
    const TRect r = grid->CellRect(0, 2);
    // The cell shows mirrored: the glyph stands at the right of column 0.
    Click({r.Right - 1 - 6, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(grid->GetNodeState(2)) << "the glyph at the right of column 0 contracts the node";
    // Six pixels in from the left, where a left-to-right grid draws the glyph, leaves the node
    // contracted.
    Click({r.Left + 6, (r.Top + r.Bottom) / 2});
    EXPECT_TRUE(grid->GetNodeState(2)) << "the left of the cell holds no glyph";
}

TEST_F(PressRelease, AButtonInAFixedColumnIsReleasedAndClickedWithoutEditing)
{
    // The button fills fixed cell 0,2, and editing is off.
    grid->AddButton(0, 2, 60, 18, QStringLiteral("Go"), TCellHAlign::haFull, TCellVAlign::vaFull);
    grid->SetOptions(grid->Options() - goEditing);
    grid->OnButtonClick = [this](TObject*, int c, int r) { Note(QStringLiteral("Button %1,%2").arg(c).arg(r)); };
    // With fixed cells drawn as buttons and without, the button must push, release and click each
    // time.
    for (bool asButtons : {false, true}) {
        SCOPED_TRACE(asButtons);
        grid->SetFixedAsButtons(asButtons);
        Simulate::MouseDown(grid, At(0, 2));
        EXPECT_TRUE(grid->GetCellGraphic(0, 2)->CellBoolean()) << "drawn pushed while held";
        Simulate::MouseUp(grid, At(0, 2));
        EXPECT_FALSE(grid->GetCellGraphic(0, 2)->CellBoolean()) << "drawn released";
        EXPECT_EQ(log, std::vector<String>{QStringLiteral("Button 0,2")});
        log.clear();
    }
}

// ---- Form controls of a cell's markup -----------------------------------------------------------------

TEST_F(PressRelease, AFormControlOpensItsEditorOverItsOwnRectangle)
{
    // The 240-pixel column and 32-pixel rows hold the text ab followed by an edit control in row 2
    // and a combo control in row 3.
    grid->SetColWidths(2, 240);
    grid->SetRowHeights(2, 32);
    grid->SetOptions(grid->Options() + goEditing);
    grid->SetCellEx(2, 2, QStringLiteral("ab <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"hello\" WIDTH=\"90\" MAXLEN=\"6\">"));
    grid->SetCellEx(2, 3, QStringLiteral("ab <CONTROL TYPE=\"COMBO\" ID=\"c1\" VALUE=\"two\" WIDTH=\"100\">"));
    grid->SetRowHeights(3, 32);
    std::vector<String> events;
    // Each handler records its arguments in call order. The list entry shows edit as 1 and
    // dropCount as 8, the values passed in before this handler fills the choices and clears edit.
    grid->OnControlComboList = [&](TObject*, int r, int c, const String& id, const String& type, const String& value,
                                   TStringList* values, bool& edit, int& dropCount) {
        events.push_back(QStringLiteral("list %1,%2 %3 %4 %5 %6 %7").arg(c).arg(r).arg(id, type, value).arg(edit).arg(dropCount));
        values->Add(QStringLiteral("one"));
        values->Add(QStringLiteral("two"));
        values->Add(QStringLiteral("three"));
        edit = false;
    };
    grid->OnControlComboSelect = [&](TObject*, int r, int c, int index, const String& id, const String& value) {
        events.push_back(QStringLiteral("select %1,%2 %3 %4 %5").arg(c).arg(r).arg(index).arg(id, value));
    };
    grid->OnControlEditDone = [&](TObject*, int r, int c, const String& id, const String& type, const String& value) {
        events.push_back(QStringLiteral("done %1,%2 %3 %4 %5").arg(c).arg(r).arg(id, type, value));
    };
    // Both controls' rectangles are read before any click, from the layout of their markup.
    const TRect editAt = grid->CellControlRect(2, 2, QStringLiteral("e1"));
    const TRect comboAt = grid->CellControlRect(2, 3, QStringLiteral("c1"));
    ASSERT_EQ(editAt.Width(), 90);
    ASSERT_EQ(comboAt.Width(), 100);
    // The control starts more than four pixels in, because the text ab comes before it.
    EXPECT_GT(editAt.Left, grid->CellRect(2, 2).Left + 4) << "after the text before it";

    Click({editAt.Left + 20, (editAt.Top + editAt.Bottom) / 2});
    TEdit* box = grid->FormControlEdit();
    ASSERT_TRUE(box->Visible());
    // The edit box sits one pixel right of and eight pixels below the control's top-left, and is 4
    // narrower: 90 - 4 = 86.
    EXPECT_EQ(box->Left(), editAt.Left + 1);
    EXPECT_EQ(box->Top(), editAt.Top + 8);
    EXPECT_EQ(box->Width(), 86) << "the control's width less 4, not the cell's";
    EXPECT_EQ(box->MaxLength(), 6);
    EXPECT_EQ(box->Text(), QStringLiteral("hello"));

    // Clicking the combo control closes the edit, which reports done for e1 with its unchanged
    // value hello.
    Click({comboAt.Left + 20, (comboAt.Top + comboAt.Bottom) / 2});
    EXPECT_FALSE(box->Visible()) << "opening another control ends the open one";
    TComboBox* list = grid->FormControlCombo();
    ASSERT_TRUE(list->Visible());
    // The combo sits one pixel left of and four below the control and is as wide as it. It is a
    // drop-down list with two selected, index 1 of one, two, three.
    EXPECT_EQ(list->Left(), comboAt.Left - 1);
    EXPECT_EQ(list->Top(), comboAt.Top + 4);
    EXPECT_EQ(list->Width(), 100);
    EXPECT_EQ(list->Style(), TComboBoxStyle::csDropDownList);
    EXPECT_EQ(list->ItemIndex(), 1);
    // The list is closed and the user's choice of three (index 2) is simulated. Moving focus to
    // the grid then ends the combo, which reports done with the new value.
    list->SetDroppedDown(false);
    list->UserSelect(2);
    grid->SetFocus();
    QApplication::processEvents();
    // The order matters: done for the edit, then the list fill, the selection and the combo's
    // done.
    EXPECT_EQ(events, (std::vector<String>{"done 2,2 e1 EDIT hello", "list 2,3 c1 COMBO two 1 8",
                                           "select 2,3 2 c1 three", "done 2,3 c1 COMBO three"}));
    // The chosen value is written back into the cell's markup.
    EXPECT_TRUE(grid->GetCellEx(2, 3).contains(QStringLiteral("VALUE=\"three\"")));
}

// A "MASK" control's editor takes its mask from PROP: keys no position takes
// are dropped, and the value the mask makes goes back into the markup and to
// OnControlEditDone, whether Enter hands it over or the focus leaves.
TEST_F(PressRelease, AMaskControlTypesThroughItsMaskAndHandsBackTheMasksValue)
{
    grid->SetColWidths(2, 240);
    grid->SetRowHeights(2, 32);
    grid->SetOptions(grid->Options() + goEditing);
    std::vector<String> done;
    grid->OnControlEditDone = [&](TObject*, int r, int c, const String& id, const String& type, const String& value) {
        done.push_back(QStringLiteral("%1,%2 %3 %4 %5").arg(c).arg(r).arg(id, type, value));
    };
    // Each case gives the mask in PROP, the starting VALUE, the keys typed, whether Enter or a
    // click away ends editing, the text shown after typing, and the value handed back.
    struct Case {
        const char* Prop;
        const char* Value;
        const char* Keys;
        bool ByEnter;
        const char* Shown;   // while typing
        const char* Result;
    };
    // Under 00/00, the keys 1a2b34 lose a and b and show 12/34; with ;0 the handed-back value
    // leaves out the slash, giving 1234. Typing x7 over 09/11 from the start drops x and puts 7 in
    // the first place: 79/11, handed back as 7911. Under LL-00, the 1 is dropped at a letter
    // place, so a1b22 shows ab-22.
    const Case cases[] = {
        {"00/00", "", "1a2b34", true, "12/34", "12/34"},
        {"00/00;0", "", "1a2b34", false, "12/34", "1234"},
        {"00/00;0", "0911", "x7", true, "79/11", "7911"},
        {"LL-00", "", "a1b22", false, "ab-22", "ab-22"},
    };
    // The grid reuses one form-control editor for every control. It is cast once to its mask-edit
    // type, and it must be one.
    TEdit* box = grid->FormControlEdit();
    auto* masked = dynamic_cast<TCustomMaskEdit*>(box);
    ASSERT_NE(masked, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Prop);
        done.clear();
        // The cell is rebuilt on each pass with this case's value and mask.
        grid->SetCellEx(2, 2, QStringLiteral("at <CONTROL TYPE=\"MASK\" ID=\"m1\" VALUE=\"%1\" WIDTH=\"90\" PROP=\"%2\">")
                                  .arg(QString::fromLatin1(k.Value), QString::fromLatin1(k.Prop)));
        const TRect at = grid->CellControlRect(2, 2, QStringLiteral("m1"));
        ASSERT_EQ(at.Width(), 90);
        Click({at.Left + 20, (at.Top + at.Bottom) / 2});
        ASSERT_TRUE(box->Visible());
        // The editor must hold focus, since the keys are sent to it.
        ASSERT_TRUE(box->Focused());
        EXPECT_EQ(masked->EditMask(), QString::fromLatin1(k.Prop));
        // The caret goes to the first position so typing starts at the mask's start, over any
        // starting value.
        masked->SetSelStart(0);
        Simulate::Type(box, QString::fromLatin1(k.Keys));
        EXPECT_EQ(masked->EditText(), QString::fromLatin1(k.Shown));
        if (k.ByEnter) {
            Simulate::Key(box, Qt::Key_Return, Qt::NoModifier, "\r");
        } else {
            // Clicking cell 0,4 moves focus away, ending editing without Enter.
            Click(At(0, 4));
            QApplication::processEvents();
        }
        EXPECT_FALSE(box->Visible());
        // Exactly one done report per case, whichever way editing ended.
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0], QStringLiteral("2,2 m1 MASK %1").arg(QString::fromLatin1(k.Result)));
        EXPECT_TRUE(grid->GetCellEx(2, 2).contains(QStringLiteral("VALUE=\"%1\"").arg(QString::fromLatin1(k.Result))))
            << grid->GetCellEx(2, 2).toStdString();
    }

    // An "EDIT" control opened after it takes any key again.
    grid->SetCellEx(2, 2, QStringLiteral("at <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"\" WIDTH=\"90\" PROP=\"00\">"));
    // An EDIT control gets no mask from its PROP: the reused editor's mask is empty and ab/1 goes
    // in unchanged.
    const TRect at = grid->CellControlRect(2, 2, QStringLiteral("e1"));
    Click({at.Left + 20, (at.Top + at.Bottom) / 2});
    ASSERT_TRUE(box->Visible());
    EXPECT_TRUE(masked->EditMask().isEmpty());
    Simulate::Type(box, "ab/1");
    EXPECT_EQ(box->Text(), String("ab/1"));
}

TEST_F(PressRelease, DraggingTheSelectionGripResizesTheSelectionAndReportsBoth)
{
    // DragTheGrip runs once per direction on the same grid. The log is cleared after each run so
    // the next exact comparison starts empty.
    for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
        SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
        grid->SetBiDiMode(mode);
        DragTheGrip();
        log.clear();
    }
}

// An editable grid hands the grip's press to no cell, yet the drag from it
// still resizes: the release must not shrink the selection to its own cell.
TEST_F(PressRelease, DraggingTheGripResizesWithEditingOnOrOffInEitherDirection)
{
    // Range selection is turned on, then every pairing of editing on or off with each direction is
    // tried.
    grid->SetOptions(grid->Options() + goRangeSelect);
    for (bool editing : {false, true})
        for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
            SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
            SCOPED_TRACE(editing ? "editing" : "not editing");
            grid->SetOptions(editing ? grid->Options() + goEditing : grid->Options() - goEditing);
            grid->SetBiDiMode(mode);
            // Current cell 1,1 lies inside the 1,1-2,2 selection that DragTheGrip sets.
            grid->GotoCell(1, 1);
            DragTheGrip();
            EXPECT_FALSE(grid->EditorMode()) << "a drag from the grip opens no editor";
            // After the drag, the grid's editing option must match what was set before it.
            EXPECT_EQ(grid->Options().Contains(goEditing), editing) << "editing is back with the release";
            log.clear();
        }
}

// A grip drag that something else ends (a dialog taking the pointer sends
// the grid WM_CANCELMODE) has no release: editing rested for it comes back,
// and a later click elsewhere neither reports a resize nor fills a selection.
TEST_F(PressRelease, ACancelledGripDragLeavesNoResizeBehind)
{
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "not editing");
        grid->SetOptions(grid->Options() + goRangeSelect);
        grid->SetOptions(editing ? grid->Options() + goEditing : grid->Options() - goEditing);
        grid->SetSelectionRectangle(true);
        grid->SetSelectionResizer(true);
        // The 1,1-2,2 selection is shown with its resizer, so there is a grip at cell 2,2's
        // corner.
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        grid->OnSelectionResize = [this](TObject*, TGridRect, TGridRect) { Note(QStringLiteral("resize")); };
        grid->OnSelectionResized = [this](TObject*, TGridRect, TGridRect) { Note(QStringLiteral("resized")); };
        const TPoint grip = GripAt(2, 2);
        Simulate::MouseMove(grid, grip);
        Simulate::MouseDown(grid, grip);
        // WM_CANCELMODE arrives while the button is still down, so the drag ends without a
        // release.
        grid->Perform(WM_CANCELMODE, 0, 0);
        EXPECT_EQ(grid->Options().Contains(goEditing), editing) << "editing is back once the drag is cancelled";
        // A move and a full click on 3,5 afterwards must report neither resize nor resized.
        Simulate::MouseMove(grid, At(3, 5));
        Click(At(3, 5));
        EXPECT_EQ(log, std::vector<String>{}) << "a later click is no grip release";
        log.clear();
    }
}

// A grip drag stretches the selection without touching what the user set:
// a handler reading the options on the way sees editing still on, and the
// drag's end opens no editor that an option switched back on would show.
TEST_F(PressRelease, AGripDragLeavesTheUsersOptionsAlone)
{
    for (bool alwaysEditor : {false, true}) {
        SCOPED_TRACE(alwaysEditor ? "editor always shown" : "editor on demand");
        // Editing and range selection are on, and always-show-editor is off while the handlers are
        // attached.
        grid->SetOptions(grid->Options() + goRangeSelect + goEditing - goAlwaysShowEditor);
        grid->SetSelectionRectangle(true);
        grid->SetSelectionResizer(true);
        grid->GotoCell(1, 1);
        grid->SetSelection({1, 1, 2, 2});
        QApplication::processEvents();
        std::vector<String> seen;
        // Records where a handler ran while goEditing was missing from the options; an empty list
        // means every handler saw it on.
        const auto look = [&](const char* where) {
            if (!grid->Options().Contains(goEditing)) seen.push_back(String::fromLatin1(where));
        };
        grid->OnSelectionChanged = [&](TObject*, int, int, int, int) { look("selection changed"); };
        grid->OnMouseMove = [&](TObject*, TShiftState, int, int) { look("mouse move"); };
        grid->OnSelectionResize = [&](TObject*, TGridRect, TGridRect) { look("resize"); };
        grid->OnSelectCell = [&](TObject*, int, int, bool&) { look("select cell"); };
        // In the editor-always-shown case the option goes on only after setup, and the editor
        // state is taken just before the drag for comparison.
        if (alwaysEditor) grid->SetOptions(grid->Options() + goAlwaysShowEditor);
        const bool editorBefore = grid->EditorMode();
        const TPoint grip = GripAt(2, 2);
        Simulate::MouseMove(grid, grip);
        Simulate::MouseDown(grid, grip);
        // Two moves with the button held, through 3,3 to 3,4, then a release there: the corner
        // moves from 2,2 to 3,4.
        Simulate::MouseMove(grid, At(3, 3), Qt::LeftButton);
        Simulate::MouseMove(grid, At(3, 4), Qt::LeftButton);
        Simulate::MouseUp(grid, At(3, 4));
        EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
        EXPECT_EQ(seen, std::vector<String>{}) << "every handler saw editing on";
        EXPECT_TRUE(grid->Options().Contains(goEditing));
        // With the option off no editor opens; with it on, the editor state must be what it was
        // before the press.
        if (!alwaysEditor) EXPECT_FALSE(grid->EditorMode()) << "the drag's end opens no editor";
        else EXPECT_EQ(grid->EditorMode(), editorBefore);
        // The handlers and the extra option are removed so the next pass starts as this one did.
        grid->OnSelectionChanged = nullptr;
        grid->OnMouseMove = nullptr;
        grid->OnSelectionResize = nullptr;
        grid->OnSelectCell = nullptr;
        grid->SetOptions(grid->Options() - goAlwaysShowEditor);
    }
}

// The grip stands at the selection's last corner (bottom-right, bottom-left
// where the columns run from the right) and a drag from it moves that corner:
// the first one stays, wherever the current cell is. A selection drawn
// upwards has its current cell at the grip's corner. The current cell stays
// where it was, and a grid that edits its cells fills none on the release
// (it pastes only where editing rests for locked cells).
TEST_F(PressRelease, TheGripStretchesFromTheSelectionsFirstCornerWhereverTheCurrentCellIs)
{
    // Off means no editing, On means editing, and Locked means editing with rows 1 and 2 refused
    // by OnCanEditCell.
    enum class Edit { Off, On, Locked };
    // Each shape is drawn as a selection and then its grip is dragged to DragTo. Grown is the
    // expected result, with the first corner 1,1 kept; dragging a 2 by 2 block back to 1,1 shrinks
    // it to that single cell.
    const struct {
        const char* Name;
        TGridRect Drawn;
        TGridCoord DragTo;
        TGridRect Grown;
    } shapes[] = {
        {"a column", {1, 1, 1, 2}, {1, 4}, {1, 1, 1, 4}},
        {"a block, out and down", {1, 1, 2, 2}, {3, 4}, {1, 1, 3, 4}},
        {"a block, back to its first cell", {1, 1, 2, 2}, {1, 1}, {1, 1, 1, 1}},
    };
    grid->SetOptions(grid->Options() + goRangeSelect);
    // Smart clipboard is allowed, so the cell-text checks below show that the grip's release
    // pastes nothing even with it on.
    grid->Navigation()->SetAllowSmartClipboard(true);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    // 3 shapes, 2 drawing directions, 2 layouts and 3 editing settings make 36 passes.
    for (const auto& shape : shapes)
        for (bool upwards : {false, true})
            for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft})
                for (Edit edit : {Edit::Off, Edit::On, Edit::Locked}) {
                    SCOPED_TRACE(shape.Name);
                    SCOPED_TRACE(upwards ? "drawn upwards" : "drawn downwards");
                    SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
                    SCOPED_TRACE(edit == Edit::Off  ? "not editing"
                                 : edit == Edit::On ? "editing"
                                                    : "editing, the selected cells locked");
                    grid->SetBiDiMode(mode);
                    // An editable cell made current ends the rest a locked one began.
                    grid->OnCanEditCell = nullptr;
                    // Each pass starts away at 4,5 with editing off and only the four first cells
                    // filled: 1 and 2 in column 1, x and y in column 2.
                    grid->GotoCell(4, 5);
                    grid->SetOptions(grid->Options() - goEditing);
                    grid->ClearNormalCells();
                    grid->SetCells(1, 1, "1");
                    grid->SetCells(1, 2, "2");
                    grid->SetCells(2, 1, "x");
                    grid->SetCells(2, 2, "y");
                    QApplication::processEvents();
                    const TGridRect drawn = shape.Drawn;
                    const TGridCoord last{drawn.Right, drawn.Bottom};
                    // Drawn downwards, the plain drag runs from the top-left to the last corner.
                    // Drawn upwards, it runs from the last corner back, which leaves the current
                    // cell at the last corner.
                    const TGridCoord from = upwards ? last : drawn.TopLeft();
                    const TGridCoord to = upwards ? drawn.TopLeft() : last;
                    Simulate::MouseMove(grid, At(from.X, from.Y));
                    Simulate::MouseDown(grid, At(from.X, from.Y));
                    Simulate::MouseMove(grid, At(to.X, to.Y), Qt::LeftButton);
                    Simulate::MouseUp(grid, At(to.X, to.Y));
                    // Both the drawn selection and the current cell are ASSERTed, since the grip
                    // drag below is measured against them.
                    ASSERT_EQ(grid->Selection(), drawn);
                    ASSERT_EQ((TGridCoord{grid->Col(), grid->Row()}), from);
                    // Editing is turned on only after the selection is drawn, so drawing it opens
                    // no editor.
                    if (edit != Edit::Off) grid->SetOptions(grid->Options() + goEditing);
                    if (edit == Edit::Locked) {
                        // ARow > 2 leaves rows 3 and up editable and refuses rows 1 and 2, the
                        // rows of the drawn selection.
                        grid->OnCanEditCell = [](TObject*, int ARow, int, bool& CanEdit) { CanEdit = ARow > 2; };
                        // Coming back to a locked cell rests editing for it.
                        grid->GotoCell(4, 5);
                        grid->GotoCell(from.X, from.Y);
                        // The moves away and back reset the selection, so it is set again here.
                        grid->SetSelection(drawn);
                    }
                    log.clear();
                    // Formats an OnSelectionResize report as old rectangle to new, to compare with
                    // exactly one expected report.
                    const auto report = [](TGridRect o, TGridRect n) {
                        return QStringLiteral("resize %1,%2-%3,%4 to %5,%6-%7,%8")
                            .arg(o.Left).arg(o.Top).arg(o.Right).arg(o.Bottom)
                            .arg(n.Left).arg(n.Top).arg(n.Right).arg(n.Bottom);
                    };
                    grid->OnSelectionResize = [&](TObject*, TGridRect o, TGridRect n) { Note(report(o, n)); };

                    // The grip is always at the last corner, whichever way the selection was
                    // drawn.
                    const TPoint grip = GripAt(last.X, last.Y);
                    Simulate::MouseMove(grid, grip);
                    Simulate::MouseDown(grid, grip);
                    EXPECT_EQ(grid->Selection(), drawn) << "the press keeps the selection";
                    // The drag makes two moves, the row above the target and then the target, so
                    // the selection is checked after passing through another row.
                    Simulate::MouseMove(grid, At(shape.DragTo.X, shape.DragTo.Y - 1), Qt::LeftButton);
                    Simulate::MouseMove(grid, At(shape.DragTo.X, shape.DragTo.Y), Qt::LeftButton);
                    EXPECT_EQ(grid->Selection(), shape.Grown) << "while dragging";
                    Simulate::MouseUp(grid, At(shape.DragTo.X, shape.DragTo.Y));
                    EXPECT_EQ(grid->Selection(), shape.Grown);
                    EXPECT_EQ(log, std::vector<String>{report(drawn, shape.Grown)});
                    EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), from) << "the current cell stays";
                    // These cells lie in the grown area or just beside the first block, where a
                    // fill or paste would write. The check is skipped for locked cells.
                    if (edit != Edit::Locked) {
                        const std::vector<String> texts{grid->Cells(1, 3), grid->Cells(1, 4), grid->Cells(2, 3),
                                                        grid->Cells(2, 4), grid->Cells(3, 1)};
                        EXPECT_EQ(texts, std::vector<String>(texts.size())) << "nothing is pasted";
                    }
                    // The first block's texts, joined in order, must still read 12xy.
                    EXPECT_EQ(grid->Cells(1, 1) + grid->Cells(1, 2) + grid->Cells(2, 1) + grid->Cells(2, 2),
                              String("12xy")) << "the first cells keep their texts";
                    grid->OnSelectionResize = nullptr;
                }
    grid->OnCanEditCell = nullptr;
}

// A grip dragged past the grid's edge scrolls it on the selection timer and
// carries the selection's last corner to the edge cell, as a plain range
// drag from the selection's first corner to the same place does, whether the
// grid edits its cells or not and whichever side the columns start from; the
// release or a cancel ends the scrolling, and the release pastes into none
// of the cells the drag reached.
TEST_F(PressRelease, AGripDraggedPastTheEdgeScrollsUntilReleasedOrCancelled)
{
    // Bottom and Top drag past the grid's bottom and top edges. End drags past the side where the
    // columns end, which is the right side, or the left in a right-to-left grid.
    enum class Edge { Bottom, End, Top };
    // Top starts scrolled to row 9 with the selection on rows 10 and 11, so scrolling back has
    // rows to reach.
    const struct {
        const char* Name;
        Edge Past;
        TGridCoord TopLeft;
        TGridRect Drawn;
    } cases[] = {
        {"below the bottom", Edge::Bottom, {1, 1}, {1, 1, 2, 2}},
        {"past the end side", Edge::End, {1, 1}, {1, 1, 2, 2}},
        {"above the top", Edge::Top, {1, 9}, {1, 10, 2, 11}},
    };
    // Twelve 80-pixel columns and forty rows make room to scroll both ways.
    grid->SetColCount(12);
    grid->SetRowCount(40);
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetColWidths(c, 80);
    grid->SetOptions(grid->Options() + goRangeSelect);
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    // Advances the test clock by 60 ms. Two ticks per drag-out are expected to scroll two rows or
    // columns.
    const auto tick = [this] { seams.Clock().Advance(60); };
    for (const auto& k : cases)
        for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
            SCOPED_TRACE(k.Name);
            SCOPED_TRACE(mode == TBiDiMode::bdLeftToRight ? "ltr" : "rtl");
            grid->SetBiDiMode(mode);
            // Clears the cells, puts the current cell on the selection's first corner and sets the
            // scroll position, before every drag.
            const auto place = [&] {
                grid->ClearNormalCells();
                grid->GotoCell(k.Drawn.Left, k.Drawn.Top);
                grid->SetLeftCol(k.TopLeft.X);
                grid->SetTopRow(k.TopLeft.Y);
                QApplication::processEvents();
            };
            // Read after SetBiDiMode, to choose which side End lies on.
            const bool rtl = grid->UseRightToLeftAlignment();
            // Beyond one edge, level with the selection's last corner; taken once the grid is placed.
            TPoint past;
            // Sends the move 30 pixels past the chosen edge, level with the selection's last
            // corner, then runs the clock twice. For Bottom the point is 30 below ClientHeight;
            // for End it is 30 past ClientWidth, or -30 in right-to-left.
            const auto dragOut = [&] {
                const TPoint inside = At(k.Drawn.Right, k.Drawn.Bottom);
                past = k.Past == Edge::Bottom ? TPoint{inside.X, grid->ClientHeight() + 30}
                       : k.Past == Edge::Top  ? TPoint{inside.X, -30}
                                              : TPoint{rtl ? -30 : grid->ClientWidth() + 30, inside.Y};
                Simulate::MouseMove(grid, past, Qt::LeftButton);
                // The screen cursor is placed at the same point as the move event.
                SetCursorPosition(grid->ClientToScreen(past));
                tick();
                tick();
            };

            // What a plain range drag from the first corner reaches.
            grid->SetOptions(grid->Options() - goEditing);
            place();
            Simulate::MouseMove(grid, At(k.Drawn.Left, k.Drawn.Top));
            Simulate::MouseDown(grid, At(k.Drawn.Left, k.Drawn.Top));
            dragOut();
            const TGridRect plain = grid->Selection();
            const TGridCoord plainScroll{grid->LeftCol(), grid->TopRow()};
            // Releasing past the edge ends the baseline drag.
            Simulate::MouseUp(grid, past);

            for (bool editing : {false, true})
                for (bool cancel : {false, true}) {
                    SCOPED_TRACE(editing ? "editing" : "not editing");
                    SCOPED_TRACE(cancel ? "cancelled" : "released");
                    grid->SetOptions(editing ? grid->Options() + goEditing : grid->Options() - goEditing);
                    place();
                    grid->SetSelection(k.Drawn);
                    // Cells a and b mark the two corners; after the drag, exactly these two must
                    // be filled.
                    grid->SetCells(k.Drawn.Left, k.Drawn.Top, "a");
                    grid->SetCells(k.Drawn.Right, k.Drawn.Bottom, "b");
                    QApplication::processEvents();
                    // The scroll position is ASSERTed, since the expected rows are counted from
                    // it.
                    ASSERT_EQ(grid->TopRow(), k.TopLeft.Y);
                    const TPoint grip = GripAt(k.Drawn.Right, k.Drawn.Bottom);
                    Simulate::MouseMove(grid, grip);
                    // The timer count before the press. Once the drag ends it must be back to
                    // this, so the drag's timer is gone.
                    const int timers = seams.Clock().TimerCount();
                    Simulate::MouseDown(grid, grip);
                    ASSERT_EQ(grid->Selection(), k.Drawn) << "the press keeps the selection";
                    dragOut();
                    const TGridRect reached = grid->Selection();
                    switch (k.Past) {
                    case Edge::Bottom:
                        // For Bottom, TopRow goes from 1 to 3 after two ticks, and the last corner
                        // sits on the last row shown, in column 2 where the pointer is level.
                        EXPECT_EQ(grid->TopRow(), k.TopLeft.Y + 2) << "each tick scrolls a row";
                        EXPECT_EQ(reached, (TGridRect{1, 1, 2, grid->TopRow() + grid->VisibleRowCount() - 1}))
                            << "to the last row shown, in the pointer's column";
                        break;
                    case Edge::End:
                        EXPECT_EQ(grid->LeftCol(), k.TopLeft.X + 2) << "each tick scrolls a column";
                        EXPECT_EQ(reached, (TGridRect{1, 1, grid->LeftCol() + grid->VisibleColCount() - 1, 2}))
                            << "to the last column shown, in the pointer's row";
                        break;
                    case Edge::Top:
                        // For Top, TopRow goes from 9 to 7, so the selection runs from row 7 to
                        // row 10, the first corner's row.
                        EXPECT_EQ(grid->TopRow(), k.TopLeft.Y - 2) << "each tick scrolls a row back";
                        EXPECT_EQ(reached, (TGridRect{1, grid->TopRow(), 2, k.Drawn.Top}))
                            << "from the first corner to the first row shown, in the pointer's column";
                        break;
                    }
                    EXPECT_EQ(reached, plain) << "as far as a plain range drag";
                    EXPECT_EQ((TGridCoord{grid->LeftCol(), grid->TopRow()}), plainScroll);
                    // The current cell is the first corner that place() set, unchanged by the
                    // drag.
                    EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), k.Drawn.TopLeft()) << "the current cell stays";
                    // The pass ends either with cancel mode or with a release at the point past
                    // the edge.
                    if (cancel) grid->Perform(WM_CANCELMODE, 0, 0);
                    else Simulate::MouseUp(grid, past);
                    EXPECT_EQ(seams.Clock().TimerCount(), timers) << "the drag's timer ends with it";
                    // Two more ticks after the end must leave the scroll position where it was.
                    const TGridCoord scrolled{grid->LeftCol(), grid->TopRow()};
                    tick();
                    tick();
                    EXPECT_EQ((TGridCoord{grid->LeftCol(), grid->TopRow()}), scrolled) << "no scrolling after the drag";
                    // Only a release is checked to keep the reached selection; after a cancel the
                    // selection is not checked.
                    if (!cancel) {
                        EXPECT_EQ(grid->Selection(), reached);
                    }
                    EXPECT_FALSE(grid->EditorMode());
                    // Counts non-empty cells over the union of the drawn and reached rectangles,
                    // where only a and b may be.
                    int filled = 0;
                    for (int c = std::min(reached.Left, k.Drawn.Left); c <= std::max(reached.Right, k.Drawn.Right); ++c)
                        for (int r = std::min(reached.Top, k.Drawn.Top); r <= std::max(reached.Bottom, k.Drawn.Bottom); ++r)
                            filled += !grid->Cells(c, r).isEmpty();
                    EXPECT_EQ(filled, 2) << "nothing is pasted";
                    EXPECT_EQ(grid->Cells(k.Drawn.Left, k.Drawn.Top) + grid->Cells(k.Drawn.Right, k.Drawn.Bottom),
                              String("ab"));
                    // The pointer goes back inside the grid, over column 3 of the top row shown,
                    // before the next pass.
                    Simulate::MouseMove(grid, At(3, grid->TopRow()));
                }
        }
}

// Shows the selection 1,1-2,2 with its rectangle and resizer and drags its grip to 3,4. It expects
// that corner to move there and exactly one resize report followed by one resized. Callers must
// start with an empty log, and both handlers stay installed afterwards.
void PressRelease::DragTheGrip()
{
    grid->SetSelectionRectangle(true);
    grid->SetSelectionResizer(true);
    grid->SetSelection({1, 1, 2, 2});
    QApplication::processEvents();
    // The report shows the old and new rectangles: 1,1-2,2 to 1,1-3,4 for this drag.
    grid->OnSelectionResize = [this](TObject*, TGridRect o, TGridRect n) {
        Note(QStringLiteral("resize %1,%2-%3,%4 to %5,%6-%7,%8")
                 .arg(o.Left).arg(o.Top).arg(o.Right).arg(o.Bottom).arg(n.Left).arg(n.Top).arg(n.Right).arg(n.Bottom));
    };
    grid->OnSelectionResized = [this](TObject*, TGridRect, TGridRect) { Note(QStringLiteral("resized")); };
    const TPoint grip = GripAt(2, 2);
    Simulate::MouseMove(grid, grip);
    Simulate::MouseDown(grid, grip);
    // Checked before any move: the press on the grip must not reduce the selection to one cell.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2})) << "the press keeps the selection";
    Simulate::MouseMove(grid, At(3, 4), Qt::LeftButton);
    Simulate::MouseUp(grid, At(3, 4));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(log, (std::vector<String>{"resize 1,1-2,2 to 1,1-3,4", "resized"}));
}

TEST_F(PressRelease, ARefusedCellClickDoesNothingElse)
{
    // Starting at 1,1 shows a refused press leaving the current cell there.
    grid->GotoCell(1, 1);
    // The handler records every cell it is asked about and refuses only column 3. Its arguments
    // come r then c, and the note is written column,row.
    grid->OnCanClickCell = [this](TObject*, int r, int c, bool& allow) {
        Note(QStringLiteral("can %1,%2").arg(c).arg(r));
        allow = c != 3;
    };
    grid->OnClickCell = [this](TObject*, int r, int c) { Note(QStringLiteral("click %1,%2").arg(c).arg(r)); };
    Click(At(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    Click(At(2, 2));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    // The refused press at 3,2 gives only its can entry and no click; the allowed one at 2,2 gives
    // can then click.
    EXPECT_EQ(log, (std::vector<String>{"can 3,2", "can 2,2", "click 2,2"}));
}

TEST_F(PressRelease, APressOnACellFixedByRuleKeepsTheDisjunctCells)
{
    grid->MouseActions()->SetDisjunctCellSelect(true);
    // Only cell 4,3 is fixed by rule.
    grid->OnIsFixedCell = [](TObject*, int r, int c, bool& fixed) { fixed = c == 4 && r == 3; };
    // Two disjunct cells, neither on the fixed cell's row nor its column.
    grid->SetSelectedCells(1, 2, true);
    grid->SetSelectedCells(2, 4, true);
    // A press on the rule-fixed cell leaves both of them selected.
    Click(At(4, 3));
    EXPECT_TRUE(grid->GetSelectedCells(1, 2));
    EXPECT_TRUE(grid->GetSelectedCells(2, 4));
    Click(At(3, 3));
    EXPECT_FALSE(grid->GetSelectedCells(1, 2)) << "a plain press on a normal cell starts over";
    EXPECT_TRUE(grid->GetSelectedCells(3, 3));
}

// A press on a check box of any kind the grid has toggles it where the box
// shows: at the cell's left edge, or its right edge in a grid laid out right
// to left, and not at the place the other direction would show it. The
// markup's own check box likewise.
TEST_F(PressRelease, EveryKindOfCheckBoxTogglesWhereItIsDrawnInBothDirections)
{
    // Editing is on, and only a press on the box itself toggles.
    grid->SetOptions(grid->Options() + goEditing);
    grid->MouseActions()->SetPreciseCheckBoxCheck(true);
    // A 120-pixel column and a 30-pixel row leave room to tell the box's side from the other side.
    grid->SetColWidths(2, 120);
    grid->SetRowHeights(2, 30);
    // A markup check control 16 pixels wide, followed by text.
    const String check = QStringLiteral("<CONTROL TYPE=\"CHECK\" ID=\"ok\" VALUE=\"FALSE\" WIDTH=\"16\"> mm");
    // Each kind has a lambda that adds it to 2,2 and one that reads whether it is on; every kind
    // starts off.
    struct Kind {
        const char* name;
        std::function<void()> add;
        std::function<bool()> on;
    } kinds[] = {
        {"check box", [&] { grid->AddCheckBox(2, 2, false, false); },
         [&] { bool s = false; grid->GetCheckBoxState(2, 2, s); return s; }},
        {"data check box", [&] { grid->AddCheckBox(2, 2, false, true); },
         [&] { bool s = false; grid->GetCheckBoxState(2, 2, s); return s; }},
        {"three-state check box", [&] { grid->AddCheckBox(2, 2, TCheckBoxState::cbUnchecked); },
         [&] { TCheckBoxState s = TCheckBoxState::cbUnchecked; grid->GetCheckBoxState(2, 2, s); return s != TCheckBoxState::cbUnchecked; }},
        {"radio button", [&] { grid->AddRadioButton(2, 2, false); }, [&] { return grid->IsRadioButtonChecked(2, 2); }},
        {"markup check box", [&] { grid->SetCellEx(2, 2, check); },
         [&] { return grid->GetCellEx(2, 2).contains(QStringLiteral("VALUE=\"TRUE\"")); }},
    };
    for (const Kind& k : kinds) {
        for (TBiDiMode mode : {TBiDiMode::bdLeftToRight, TBiDiMode::bdRightToLeft}) {
            const bool rtl = mode == TBiDiMode::bdRightToLeft;
            SCOPED_TRACE(std::string(k.name) + (rtl ? ", rtl" : ", ltr"));
            grid->SetBiDiMode(mode);
            // The kind is added after the direction is set.
            k.add();
            // Away from the cell, so that it is not painted selected.
            grid->GotoCell(4, 5);
            QApplication::processEvents();
            const TRect cell = grid->CellRect(2, 2);
            const QImage img = grid->PaintToImage();
            int left = cell.Right, right = cell.Left, top = cell.Bottom, bottom = cell.Top;
            // The markup box's bounds come from its control rectangle, made inclusive by taking
            // one off its right and bottom. The other kinds are found by dark pixels (grey below
            // 200) inside the cell, kept clear of its border.
            if (k.name == std::string("markup check box")) {
                const TRect box = grid->CellControlRect(2, 2, QStringLiteral("ok"));
                left = box.Left, right = box.Right - 1, top = box.Top, bottom = box.Bottom - 1;
            } else {
                for (int y = cell.Top + 1; y < cell.Bottom - 2; ++y)
                    for (int x = cell.Left + 2; x < cell.Right - 2; ++x)
                        if (qGray(img.pixel(x, y)) < 200) {
                            left = std::min(left, x);
                            right = std::max(right, x);
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
            }
            ASSERT_LT(left, right) << "the box is drawn";
            // The box must be within 30 pixels of the side where it belongs.
            if (rtl) EXPECT_GT(left, cell.Right - 30) << "at the cell's right edge";
            else EXPECT_LT(right, cell.Left + 30) << "at the cell's left edge";
            const int y = (top + bottom) / 2;
            // Where the other direction draws it: nothing toggles.
            Click({cell.Left + cell.Right - 1 - (left + right) / 2, y});
            EXPECT_FALSE(k.on());
            Click({(left + right) / 2, y});
            EXPECT_TRUE(k.on()) << "a press on the box toggles it";
            // Both the graphic and any markup are cleared, so the next kind and direction start
            // from an empty cell.
            grid->RemoveCellGraphic(2, 2);
            grid->SetCellEx(2, 2, String());
        }
    }
}

// Painting a shown grid where it used to go wrong: graphic cells whose text
// holds no number, a cell's own clip that lifted the clip keeping scrolled
// cells off the fixed ones, markup links that ignored the pointer and the
// selection, objects that paint their own cells, shapes filled in their line
// colour, graphics sized as their cell, selected rich text in its own colours,
// and merged cells beside a hidden column.

#include "grid/ZvGrid.h"
#include "grid/editors/ZvCellEditor.h"
#include "grid/editors/ZvDateTimePicker.h"
#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvSpinEdit.h"

#include "platform/DrawText.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Messages.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A cell object that fills what it is given with one colour and notes each call.
struct TSwatch : TObject, ICellDrawing {
    TColor Colour = clRed;
    bool Behind = false;
    TSize Want{};
    struct TCall {
        TRect R;
        int Col, Row;
        bool Selected;
    };
    std::vector<TCall> Calls;

    void Draw(TCanvas& Canvas, const TRect& R, int Col, int Row, bool Selected) override
    {
        Calls.push_back({R, Col, Row, Selected});
        Canvas.Brush()->SetColor(Colour);
        Canvas.FillRect(R);
    }
    TSize PreferredSize() const override { return Want; }
    bool DrawsBehindText() const override { return Behind; }
};

// The cell without its edges, where only what the cell paints can show.
TRect InsideOf(const TRect& r) { return TRect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3}; }

struct ShownGridPaint : BareGridOnForm<> {

    void SetUp() override
    {
        PlaceGrid({420, 220}, {400, 200});
        grid->SetColCount(5);
        grid->SetRowCount(6);
        for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 80);
        grid->SetColor(clWhite);
        grid->GotoCell(4, 5);
        form->Show();
    }

    static int CountNear(const QImage& img, TColor colour, const TRect& area)
    {
        const QColor want = ToQColor(colour);
        int n = 0;
        for (int y = std::max(0, area.Top); y < std::min(img.height(), area.Bottom); ++y)
            for (int x = std::max(0, area.Left); x < std::min(img.width(), area.Right); ++x) {
                const QColor p = img.pixelColor(x, y);
                n += std::abs(p.red() - want.red()) < 50 && std::abs(p.green() - want.green()) < 50 &&
                     std::abs(p.blue() - want.blue()) < 50;
            }
        return n;
    }
    static int CountDark(const QImage& img, const TRect& area)
    {
        int n = 0;
        for (int y = std::max(0, area.Top); y < std::min(img.height(), area.Bottom); ++y)
            for (int x = std::max(0, area.Left); x < std::min(img.width(), area.Right); ++x)
                n += qGray(img.pixel(x, y)) < 100;
        return n;
    }
};

TEST_F(ShownGridPaint, GraphicCellsWhoseTextHoldsNoNumberPaintWithoutRaising)
{
    using TAdd = std::function<void(TZvStringGrid*, int, int)>;
    const std::pair<const char*, TAdd> kinds[] = {
        {"progress", [](TZvStringGrid* g, int c, int r) { g->AddProgress(c, r, clNavy, clSilver); }},
        {"styled progress", [](TZvStringGrid* g, int c, int r) { g->AddZvProgress(c, r, 0, 100); }},
        {"rating", [](TZvStringGrid* g, int c, int r) { g->AddRating(c, r, 5, clYellow, clGray); }},
        {"range", [](TZvStringGrid* g, int c, int r) { g->AddRangeIndicator(c, r, 100, clRed, clGreen, true); }},
        {"data image",
         [](TZvStringGrid* g, int c, int r) { g->AddDataImage(c, r, 0, TCellHAlign::haLeft, TCellVAlign::vaTop); }},
    };
    const char* texts[] = {"abc", "12abc", "1e999", "nan", "-inf", "99999999999999999999", "3,4.5", " "};
    int row = 1;
    for (const auto& [name, add] : kinds) {
        add(grid, 1, row);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(name) + " on \"" + text + "\"");
            grid->SetCellEx(1, row, QString::fromLatin1(text));
            QImage img;
            EXPECT_NO_THROW(img = grid->PaintToImage());
            EXPECT_FALSE(img.isNull());
        }
        ++row;
    }
    // A number still paints as its value.
    grid->SetCellEx(2, 2, QStringLiteral("100"));
    grid->AddProgress(2, 2, clNavy, clSilver);
    const QImage img = grid->PaintToImage();
    EXPECT_GT(CountNear(img, clNavy, grid->CellRect(2, 2)), 200);
}

TEST_F(ShownGridPaint, AScrolledCellsTextStaysOffTheFixedColumn)
{
    // A merged area whose left part has scrolled under the fixed column, its
    // text clipped again by the cell's own scroll bar.
    grid->SetColCount(8);
    for (int c = 0; c < 8; ++c) grid->SetColWidths(c, 80);
    grid->SetFixedColor(clSilver);
    grid->SetCellEx(1, 2, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    grid->MergeCells(1, 2, 4, 1);
    grid->AddScrollBar(1, 2, false);
    grid->SetScrollProp(1, 2, 10, 40);
    grid->SetScrollPosition(1, 2, 1);
    grid->SetLeftCol(2);
    QApplication::processEvents();
    const QImage img = grid->PaintToImage();
    const TRect fixedCell = grid->CellRect(0, 2);
    const TRect inside{fixedCell.Left + 3, fixedCell.Top + 3, fixedCell.Right - 3, fixedCell.Bottom - 3};
    EXPECT_EQ(CountDark(img, inside), 0) << "text painted over the fixed column";
    // It is painted in the part still shown.
    const TRect shown = grid->CellRect(2, 2);
    EXPECT_GT(CountDark(img, TRect{shown.Left, shown.Top, shown.Right, shown.Bottom}), 20);
}

TEST_F(ShownGridPaint, AMarkupLinkTakesItsHoverLookUnderThePointerAndTheSelectionsColour)
{
    grid->SetURLUnderlineOnHover(true);
    grid->SetURLColor(clBlue);
    grid->SetCellEx(1, 1, QStringLiteral("<a href=\"go\">linklinklink</a>"));
    const TRect cell = grid->CellRect(1, 1);
    const QImage before = grid->PaintToImage().copy(cell.Left, cell.Top, cell.Width(), cell.Height());
    EXPECT_GT(CountNear(before, clBlue, TRect{0, 0, cell.Width(), cell.Height()}), 10);

    // The pointer over the link underlines it; moving off takes the underline away again.
    Simulate::MouseMove(grid, {cell.Left + 12, (cell.Top + cell.Bottom) / 2});
    QApplication::processEvents();
    const QImage hovered = grid->PaintToImage().copy(cell.Left, cell.Top, cell.Width(), cell.Height());
    EXPECT_GT(CountNear(hovered, clBlue, TRect{0, 0, cell.Width(), cell.Height()}),
              CountNear(before, clBlue, TRect{0, 0, cell.Width(), cell.Height()}));
    Simulate::MouseMove(grid, {grid->CellRect(3, 3).Left + 5, grid->CellRect(3, 3).Top + 5});
    QApplication::processEvents();
    const QImage after = grid->PaintToImage().copy(cell.Left, cell.Top, cell.Width(), cell.Height());
    EXPECT_EQ(after, before);

    // In a selected cell the link takes the selection's text colour.
    grid->SetSelectionColor(clNavy);
    grid->SetSelectionTextColor(clYellow);
    grid->SetSelection(TGridRect{1, 1, 1, 1});
    const QImage selected = grid->PaintToImage().copy(cell.Left, cell.Top, cell.Width(), cell.Height());
    EXPECT_EQ(CountNear(selected, clBlue, TRect{0, 0, cell.Width(), cell.Height()}), 0);
    EXPECT_GT(CountNear(selected, clYellow, TRect{0, 0, cell.Width(), cell.Height()}), 10);
}

TEST_F(ShownGridPaint, AnInterfacedObjectPaintsItsCellBeforeOrAfterTheText)
{
    struct TCase {
        const char* name;
        bool behind;
        bool textShows;
    };
    const TCase cases[] = {
        {"after the text covers it", false, false},
        {"behind the text lets it show", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSwatch swatch;
        swatch.Behind = c.behind;
        grid->SetCellEx(2, 2, QStringLiteral("WWWWWWW"));
        grid->AddInterfacedCell(2, 2, &swatch);
        const QImage img = grid->PaintToImage();
        const TRect cell = grid->CellRect(2, 2);
        ASSERT_FALSE(swatch.Calls.empty()) << "the object was never asked to paint";
        EXPECT_EQ(swatch.Calls.back().Col, 2);
        EXPECT_EQ(swatch.Calls.back().Row, 2);
        EXPECT_FALSE(swatch.Calls.back().Selected);
        // It is handed the whole cell, one pixel beyond its content on the top-left.
        const TRect given = swatch.Calls.back().R;
        EXPECT_LE(given.Left, cell.Left);
        EXPECT_LE(given.Top, cell.Top);
        EXPECT_GE(given.Right, cell.Right - 1);
        EXPECT_GE(given.Bottom, cell.Bottom - 1);
        EXPECT_GT(CountNear(img, clRed, InsideOf(cell)), 300);
        const int dark = CountNear(img, clBlack, InsideOf(cell));
        if (c.textShows)
            EXPECT_GT(dark, 20);
        else
            EXPECT_EQ(dark, 0);
        grid->RemoveInterfacedCell(2, 2);
    }
}

TEST_F(ShownGridPaint, AnInterfacedObjectIsToldWhenItsCellIsSelected)
{
    TSwatch swatch;
    grid->AddInterfacedCell(1, 1, &swatch);
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    grid->SetSelection(TGridRect{1, 1, 3, 3});
    grid->PaintToImage();
    ASSERT_FALSE(swatch.Calls.empty());
    EXPECT_TRUE(swatch.Calls.back().Selected);
    grid->RemoveInterfacedCell(1, 1);
}

TEST_F(ShownGridPaint, AnInterfacedObjectsSizeIsItsOwnOrTheCells)
{
    struct TCase {
        TSize want;
        TPoint extent;   // for auto-sizing; {-1, -1}: the cell's size
    };
    const TCase cases[] = {
        {{30, 12}, {30, 12}},
        {{0, 12}, {-1, -1}},
        {{30, 0}, {-1, -1}},
    };
    const TPoint cellSize{grid->CellRect(3, 1).Width(), grid->CellRect(3, 1).Height()};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.want.cx << " x " << c.want.cy);
        TSwatch swatch;
        swatch.Want = c.want;
        grid->AddInterfacedCell(3, 1, &swatch);
        const TPoint got = grid->GetCellGraphicSize(3, 1);
        const TPoint want = c.extent.X < 0 ? cellSize : c.extent;
        EXPECT_EQ(got.X, want.X);
        EXPECT_EQ(got.Y, want.Y);
        grid->RemoveInterfacedCell(3, 1);
    }
}

// Auto-sizing asks each kind for its own room: a rating for its stars, not
// the cell it fills.
TEST_F(ShownGridPaint, GraphicKindsReportTheirOwnRoomToAutoSizing)
{
    using TAdd = std::function<void(TZvStringGrid*)>;
    struct TCase {
        const char* name;
        TAdd add;
        TPoint size;
    };
    const TCase cases[] = {
        {"five stars", [](TZvStringGrid* g) { g->AddRating(3, 1, 5, clYellow, clGray); }, {90, 16}},
        {"two stars", [](TZvStringGrid* g) { g->AddRating(3, 1, 2, clYellow, clGray); }, {36, 16}},
        {"progress pie", [](TZvStringGrid* g) { g->AddProgressPie(3, 1, clRed, 40); }, {20, 20}},
        {"check box", [](TZvStringGrid* g) { g->AddCheckBox(3, 1, true, false); }, {15, 15}},
        {"shape", [](TZvStringGrid* g) {
             g->AddShape(3, 1, TCellShape::csCircle, clRed, clBlack, TCellHAlign::haFull, TCellVAlign::vaFull);
         }, {0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCellEx(3, 1, QStringLiteral("3"));
        c.add(grid);
        const TPoint got = grid->GetCellGraphicSize(3, 1);
        EXPECT_EQ(got.X, c.size.X);
        EXPECT_EQ(got.Y, c.size.Y);
        grid->RemoveCellGraphic(3, 1);
    }
}

TEST_F(ShownGridPaint, AShapeIsFilledInItsFillColourAndOutlinedInItsLineColour)
{
    grid->SetDefaultRowHeight(40);
    grid->AddShape(2, 1, TCellShape::csRectangle, clRed, clBlue, TCellHAlign::haLeft, TCellVAlign::vaTop);
    QImage img = grid->PaintToImage();
    const TRect cell = grid->CellRect(2, 1);
    EXPECT_GT(CountNear(img, clRed, cell), 400) << "the inside takes the fill colour";
    EXPECT_GT(CountNear(img, clBlue, cell), 40) << "the outline takes the line colour";
    EXPECT_LT(CountNear(img, clBlue, cell), 300) << "the line colour fills nothing";
    EXPECT_EQ(grid->GetShapeColor(2, 1), clRed);

    grid->SetShapeColor(2, 1, clLime);
    img = grid->PaintToImage();
    EXPECT_GT(CountNear(img, clLime, cell), 400) << "a new fill colour fills the shape";
    EXPECT_EQ(CountNear(img, clRed, cell), 0);
    EXPECT_GT(CountNear(img, clBlue, cell), 40) << "and leaves the outline alone";
}

// A cell holding a million characters (a paste no field bounds) is painted
// at the cost of what the cell shows, wrapped or on one line, left, right or
// centred: the grid keeps the whole text, and the paint measures only a
// few lines of it.
TEST_F(ShownGridPaint, ACellOfAMillionCharactersPaintsOnlyWhatItShows)
{
    const String text(1000000, u'm');
    String words;
    while (words.size() < 1000000) words += QStringLiteral("mnemonic of a request ");
    const struct {
        const char* name;
        const String* text;
        bool wrap;
        TAlignment align;
    } cases[] = {
        {"one word wrapped", &text, true, TAlignment::taLeftJustify},
        {"words wrapped", &words, true, TAlignment::taLeftJustify},
        {"one line", &text, false, TAlignment::taLeftJustify},
        {"one line right-aligned", &words, false, TAlignment::taRightJustify},
        {"one line centred", &text, false, TAlignment::taCenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetWordWrap(c.wrap);
        grid->SetDefaultAlignment(c.align);
        grid->SetCellEx(2, 2, *c.text);
        const long long before = DrawTextMeasuredCharacters();
        const QImage img = grid->PaintToImage();
        // Every cell of the window together, the long one among them.
        EXPECT_LT(DrawTextMeasuredCharacters() - before, 20000);
        EXPECT_GT(CountDark(img, InsideOf(grid->CellRect(2, 2))), 20);
        EXPECT_EQ(grid->GetCellEx(2, 2).size(), c.text->size());
    }
}

TEST_F(ShownGridPaint, ANewEditLengthLimitsTheOpenEditorAtOnce)
{
    ClearKeyStates();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->GotoCell(1, 1);
    grid->SetFocus();
    Simulate::Key(grid, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("a"));
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_TRUE(editor && editor->Visible());
    grid->SetMaxEditLength(3);
    for (const char* ch : {"b", "c", "d", "e"})
        Simulate::Key(editor, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(ch));
    EXPECT_EQ(editor->Text(), "abc");
    EXPECT_EQ(grid->MaxEditLength(), 3);
    ClearKeyStates();
}

TEST_F(ShownGridPaint, ASelectedRichTextCellTakesTheSelectionTextColourUnlessKept)
{
    struct TCase {
        const char* name;
        bool selected;
        bool keep;
        bool red;   // the run's own colour shows
    };
    const TCase cases[] = {
        {"unselected keeps its colour", false, false, true},
        {"selected shows the selection's text colour", true, false, false},
        {"selected but kept", true, true, true},
    };
    grid->SetColWidths(2, 160);
    grid->SetDefaultRowHeight(30);
    grid->Font()->SetSize(14);
    grid->SetCellEx(2, 2, QStringLiteral("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 WWWWWW}"));
    grid->SetOptions(grid->Options() + TGridOptions{goRangeSelect});
    grid->SetSelectionColor(clNavy);
    grid->SetSelectionTextColor(clYellow);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetSelectionRTFKeep(c.keep);
        grid->GotoCell(4, 5);
        if (c.selected) grid->SetSelection(TGridRect{1, 1, 4, 5});
        const QImage img = grid->PaintToImage();
        const TRect cell = InsideOf(grid->CellRect(2, 2));
        EXPECT_EQ(CountNear(img, clRed, cell) > 10, c.red);
        EXPECT_EQ(CountNear(img, clYellow, cell) > 10, !c.red);
    }
}

// The colour tones reach the built-in editors: the one made before the tones
// come and those made after, each opened by F2 on its cell.
TEST_F(ShownGridPaint, TheGridsColourTonesReachItsBuiltInEditors)
{
    ClearKeyStates();
    TColorTones tones;
    tones.Background = {0xF0F0F0, 0x00A000, clBlack};
    tones.Foreground = {0xE0E0E0, 0x808080, clBlack};
    tones.Selected = {0x0000C0, 0x000080, clWhite};
    tones.Hover = {0xC0FFC0, 0x008000, clBlack};
    tones.Disabled = {clSilver, clGray, clGray};
    const TEditorType kinds[] = {TEditorType::edComboList, TEditorType::edSpinEdit, TEditorType::edEditBtn,
                                 TEditorType::edDateEdit};
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->OnGetEditorType = [&](TObject*, int c, int, TEditorType& e) {
        if (c >= 1 && c <= 4) e = kinds[c - 1];
    };
    auto open = [&](int col) {
        grid->GotoCell(col, 1);
        grid->SetFocus();
        Simulate::Key(grid, Qt::Key_F2);
        TZvCellEditor* editor = grid->CellEditor(kinds[col - 1]);
        if (editor && editor->EditorControl()) Simulate::Key(editor->EditorControl(), Qt::Key_Escape);
        return editor;
    };
    ASSERT_NE(open(1), nullptr) << "the combo is made before the tones";
    grid->SetColorTones(tones);
    for (int col = 2; col <= 4; ++col) ASSERT_NE(open(col), nullptr) << col;

    auto* combo = dynamic_cast<TAsgCustomCombo*>(grid->CellEditor(TEditorType::edComboList)->EditorControl());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ButtonColor, TColor(0xF0F0F0));
    EXPECT_EQ(combo->ButtonColorHot, TColor(0xC0FFC0));
    EXPECT_EQ(combo->ButtonColorDown, TColor(0x0000C0));
    EXPECT_EQ(combo->ButtonBorderColor, TColor(0x00A000));
    EXPECT_EQ(combo->BorderColor(), grid->Color());
    EXPECT_TRUE(combo->Flat());

    auto* spin = dynamic_cast<TAsgSpinEdit*>(grid->CellEditor(TEditorType::edSpinEdit)->EditorControl());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->Button()->ButtonColor, TColor(0xF0F0F0));
    EXPECT_EQ(spin->Button()->ButtonColorHot, TColor(0xC0FFC0));
    EXPECT_EQ(spin->Button()->ButtonColorDown, TColor(0x0000C0));

    auto* edit = dynamic_cast<TAsgEditBtn*>(grid->CellEditor(TEditorType::edEditBtn)->EditorControl());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ButtonPart()->ButtonColor(), TColor(0xF0F0F0));
    EXPECT_EQ(edit->ButtonPart()->ButtonColorHot(), TColor(0xC0FFC0));
    EXPECT_EQ(edit->ButtonPart()->ButtonColorDown(), TColor(0x0000C0));

    auto* picker = dynamic_cast<TLookDateTimePicker*>(grid->CellEditor(TEditorType::edDateEdit)->EditorControl());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Look().ButtonColor, TColor(0xF0F0F0));
    EXPECT_EQ(picker->Look().ButtonColorHot, TColor(0xC0FFC0));
    EXPECT_EQ(picker->Look().ButtonColorDown, TColor(0x0000C0));
    EXPECT_EQ(picker->Look().BorderColor, TColor(0xF0F0F0));
    EXPECT_TRUE(picker->Look().MetroStyle);
    ClearKeyStates();
}

// The merge lives under the real columns; a hidden column before it must not
// make the grid paint the merge's look one column off, or a plain cell in its place.
TEST_F(ShownGridPaint, AMergedCellBesideAHiddenColumnPaintsOverItsOwnColumns)
{
    grid->SetColCount(6);
    for (int c = 0; c < 6; ++c) grid->SetColWidths(c, 60);
    grid->MergeCells(3, 2, 2, 1);
    grid->SetCells(3, 2, "SUM");
    grid->SetColors(3, 2, 0x00A000);
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "column 1 hidden" : "all shown");
        if (hidden) grid->HideColumn(1);
        QApplication::processEvents();
        const QImage img = grid->PaintToImage();
        // Real columns 3 and 4 show as 2 and 3 with column 1 hidden.
        const int left = (hidden ? 2 : 3) * 60;
        const TRect merged{left + 2, grid->CellRect(0, 2).Top + 2, left + 118, grid->CellRect(0, 2).Bottom - 2};
        const int area = merged.Width() * merged.Height();
        EXPECT_GT(CountNear(img, 0x00A000, merged), area * 2 / 3);
        EXPECT_GT(CountDark(img, merged), 10) << "its text";
        const TRect before{left - 58, merged.Top, left - 2, merged.Bottom};
        EXPECT_EQ(CountNear(img, 0x00A000, before), 0) << "the column before keeps its own look";
    }
}

// The pixels of `area` near `colour`, as a bounding rectangle (empty when none).
TRect BoundsOfColour(const QImage& img, TColor colour, const TRect& area, bool match = true)
{
    const QColor want = ToQColor(colour);
    TRect out{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max(0, area.Top); y < std::min(img.height(), area.Bottom); ++y)
        for (int x = std::max(0, area.Left); x < std::min(img.width(), area.Right); ++x) {
            const QColor p = img.pixelColor(x, y);
            const bool near = std::abs(p.red() - want.red()) < 30 && std::abs(p.green() - want.green()) < 30 &&
                              std::abs(p.blue() - want.blue()) < 30;
            if (near != match) continue;
            out = {std::min(out.Left, x), std::min(out.Top, y), std::max(out.Right, x + 1), std::max(out.Bottom, y + 1)};
        }
    return out.Left == INT_MAX ? TRect{} : out;
}

// A node's expand box is 8 pixels square in either state; the flat box is
// framed in the node colour, the 3-D one stands on a panel filling the
// node's part of the cell, in the node's colour, and nothing beyond it.
TEST_F(ShownGridPaint, ANodeBoxIsEightPixelsSquareAndTheThreeDNodeFillsItsPart)
{
    struct TCase {
        const char* name;
        TNodeType type;
        bool contracted;
    };
    const TCase cases[] = {
        {"flat, open", TNodeType::cnFlat, false},
        {"flat, contracted", TNodeType::cnFlat, true},
        {"3-D, open", TNodeType::cn3D, false},
        {"3-D, contracted", TNodeType::cn3D, true},
    };
    grid->SetDefaultRowHeight(24);
    grid->CellNode()->SetShowTree(false);
    grid->CellNode()->SetNodeColor(clRed);
    grid->CellNode()->SetColor(0x00C000);
    grid->GotoCell(2, 1);
    grid->AddNode(1, 3);
    grid->SetCells(0, 1, "Node");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->CellNode()->SetNodeType(c.type);
        grid->SetNodeState(1, c.contracted);
        QApplication::processEvents();
        const QImage img = grid->PaintToImage();
        const TRect cell = grid->CellRect(0, 1);
        if (c.type == TNodeType::cnFlat) {
            const TRect box = BoundsOfColour(img, clRed, cell);
            EXPECT_EQ(box.Width(), 8);
            EXPECT_EQ(box.Height(), 8);
            continue;
        }
        // The panel: one level of nodes leaves 16 pixels before the text, framed by one ring
        // (its left side under the grid's border here).
        const TRect panel = BoundsOfColour(img, 0x00C000, cell);
        EXPECT_GE(panel.Width(), 12) << "the node's part less its frame";
        EXPECT_LE(panel.Right, cell.Left + 16) << "and no further";
        EXPECT_GE(panel.Height(), cell.Height() - 6);
        EXPECT_GT(CountNear(img, 0x00C000, panel), panel.Width() * panel.Height() - 64);
        EXPECT_EQ(CountNear(img, 0x00C000, TRect{panel.Right + 2, cell.Top, cell.Right, cell.Bottom}), 0);
        const TRect box = BoundsOfColour(img, 0x00C000, panel, false);
        EXPECT_EQ(box.Width(), 8);
        EXPECT_EQ(box.Height(), 8);
        EXPECT_GT(CountDark(img, TRect{panel.Right + 1, cell.Top + 2, cell.Right - 2, cell.Bottom - 2}), 10)
            << "the node row's text shows beside the panel";
    }
}

// A node's connector runs from its box down to the indented rows below it:
// to its own rows while open, to a following node of its level while
// contracted, and nowhere when a plain row follows the contracted node.
TEST_F(ShownGridPaint, ANodesConnectorRunsDownToTheIndentedRowsBelow)
{
    struct TCase {
        const char* name;
        int node;
        bool contracted;
        bool line;
    };
    // Nodes at rows 1 (span 2) and 3 (span 2); row 5 has no node.
    const TCase cases[] = {
        {"open, over its own rows", 1, false, true},
        {"contracted, a node of its level next", 1, true, true},
        {"contracted, a plain row next", 3, true, false},
    };
    grid->SetDefaultRowHeight(24);
    grid->CellNode()->SetNodeType(TNodeType::cnFlat);
    grid->CellNode()->SetTreeColor(clBlue);
    grid->CellNode()->SetShowTreeFull(false);
    grid->GotoCell(2, 1);
    grid->AddNode(1, 2);
    grid->AddNode(3, 2);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetNodeState(1, false);
        grid->SetNodeState(grid->DisplRowIndex(3), false);
        grid->SetNodeState(grid->DisplRowIndex(c.node), c.contracted);
        QApplication::processEvents();
        const QImage img = grid->PaintToImage();
        const TRect cell = grid->CellRect(0, grid->DisplRowIndex(c.node));
        const int mid = cell.Top + cell.Height() / 2;
        const TRect below{cell.Left, mid + 5, cell.Left + 16, cell.Bottom - 1};
        EXPECT_EQ(CountNear(img, clBlue, below) > 2, c.line);
    }
}

// A rich-text cell measures four pixels taller than its lines, so a row
// sized to it keeps the text's last line clear of the row's bottom edge.
TEST_F(ShownGridPaint, ARowSizedToRichTextGetsFourPixelsBelowItsLines)
{
    grid->Font()->SetSize(12);
    grid->SetColWidths(2, 160);
    grid->SetCellEx(2, 1, QStringLiteral("Agjy"));
    grid->SetCellEx(2, 2, QStringLiteral("{\\rtf1 Agjy}"));
    grid->AutoSizeRow(1);
    grid->AutoSizeRow(2);
    const int plain = grid->RowHeights(1), rich = grid->RowHeights(2);
    EXPECT_GE(rich - plain, 4);
    EXPECT_LE(rich - plain, 6);
    QApplication::processEvents();
    const QImage img = grid->PaintToImage();
    const TRect cell = grid->CellRect(2, 2);
    int lowest = -1;
    for (int y = cell.Top; y < cell.Bottom - 1; ++y)
        for (int x = cell.Left + 1; x < cell.Right - 2; ++x)
            if (qGray(img.pixel(x, y)) < 100) lowest = y;
    ASSERT_GE(lowest, 0) << "the text shows";
    EXPECT_LE(lowest, cell.Bottom - 4) << "its descenders stand clear of the bottom edge";
}

// A merged area whose base cell's column is hidden paints as the merged cell
// from its first shown column: its colour and text, over its shown columns.
TEST_F(ShownGridPaint, AMergedAreaWhoseBaseColumnIsHiddenPaintsFromItsFirstShownColumn)
{
    grid->SetColCount(6);
    for (int c = 0; c < 6; ++c) grid->SetColWidths(c, 60);
    struct TCase {
        const char* name;
        int span;
        int hide;
    };
    // Merged over real columns 2.. at row 2; the hidden column is the base one.
    const TCase cases[] = {{"two columns, the base hidden", 2, 2}, {"three columns, the base hidden", 3, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->UnHideColumnsAll();
        grid->MergeCells(2, 2, c.span, 1);
        grid->SetCells(2, 2, "SUM");
        grid->SetColors(2, 2, 0x00A000);
        grid->HideColumn(c.hide);
        QApplication::processEvents();
        const QImage img = grid->PaintToImage();
        // The shown part starts at display column 2 (real 3) and reaches over span - 1 columns.
        const int left = 2 * 60, width = (c.span - 1) * 60;
        const TRect shown{left + 3, grid->CellRect(0, 2).Top + 3, left + width - 3, grid->CellRect(0, 2).Bottom - 3};
        EXPECT_GT(CountNear(img, 0x00A000, shown), shown.Width() * shown.Height() * 2 / 3);
        EXPECT_GT(CountDark(img, shown), 10) << "its text";
        const TRect beside{left - 57, shown.Top, left - 3, shown.Bottom};
        EXPECT_EQ(CountNear(img, 0x00A000, beside), 0) << "the column before keeps its own look";
        EXPECT_EQ(grid->CellSpan(2, 2).X, c.span - 1) << "the merge data stays";
        EXPECT_EQ(grid->GetCellsEx(2, 2), "SUM");
        EXPECT_EQ(grid->CellRect(2, 2), (TRect{left, shown.Top - 3, left + width, shown.Bottom + 3}));
        grid->UnHideColumnsAll();
        grid->SplitCells(2, 2);
    }
}

} // namespace

// A grid laid out right to left shows what it draws inside a cell mirrored in
// the cell: icons, pictures, markup, rich text, check boxes, node glyphs, sort
// and filter glyphs stand where the left-to-right cell has them, read from the
// cell's other edge; plain text keeps to its alignment. A press finds each
// where it shows.

#include "grid/ZvGrid.h"
#include "grid/editors/ZvEditBtn.h"
#include "grid/editors/ZvGridCombo.h"
#include "grid/editors/ZvSpinEdit.h"
#include "grid/services/panels/ZvFilterDropLists.h"

#include "platform/Forms.h"
#include "platform/ImgList.h"
#include "platform/Pictures.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/InkSides.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Columns [first, last] of a cell that differ between two pictures,
// counted from the cell's left edge; empty when none does.
std::optional<std::pair<int, int>> ChangedColumns(const QImage& before, const QImage& after, const TRect& cell)
{
    std::optional<std::pair<int, int>> span;
    for (int x = cell.Left; x < cell.Right; ++x)
        for (int y = cell.Top; y < cell.Bottom; ++y)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                const int at = x - cell.Left;
                if (!span) span = std::pair{at, at};
                span->second = at;
                break;
            }
    return span;
}

// A picture that reads differently turned round: red at its left, blue at its right.
TBitmap* TwoTone(int w, int h)
{
    auto* bmp = new TBitmap(w, h);
    bmp->Canvas()->Brush()->SetColor(clRed);
    bmp->Canvas()->FillRect({0, 0, w / 2, h});
    bmp->Canvas()->Brush()->SetColor(clBlue);
    bmp->Canvas()->FillRect({w / 2, 0, w, h});
    return bmp;
}

struct MirroredCells : GridOnForm<> {
    std::unique_ptr<TCustomImageList> images = std::make_unique<TCustomImageList>();
    std::unique_ptr<TBitmap> tone{TwoTone(12, 10)};
    // AddIcon leaves an icon with its maker; the grid owns only the icons CreateIcon makes.
    std::vector<std::unique_ptr<TIcon>> icons;

    void SetUp() override
    {
        ClearKeyStates();
        PlaceGrid({520, 260}, {500, 240});
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetColWidths(0, 60);
        for (int c = 1; c < 4; ++c) grid->SetColWidths(c, 130);
        grid->SetColor(clWhite);
        images->SetSize(12, 10);
        images->Add(tone.get(), nullptr);
        grid->SetGridImages(images.get());
        form->Show();
        // The current cell, with its focus frame, away from every cell looked at.
        grid->GotoCell(3, 4);
        QApplication::processEvents();
    }
    void TearDown() override { ClearKeyStates(); }

    void Click(const TPoint& p)
    {
        Simulate::MouseDown(grid, p);
        Simulate::MouseUp(grid, p);
    }
};

// Where a click on a header cell lands against a 16-pixel button that ends
// the cell along the columns: on the button's middle, 8 pixels in from that
// edge; the cell's middle; the same distance in from the cell's other edge.
struct HeaderSpot {
    const char* name;
    bool onButton;
    int (*x)(const TRect& r, bool rtl);
};
const HeaderSpot HeaderSpots[] = {
    {"on the button", true, [](const TRect& r, bool rtl) { return rtl ? r.Left + 7 : r.Right - 8; }},
    {"the middle", false, [](const TRect& r, bool) { return (r.Left + r.Right) / 2; }},
    {"the other edge", false, [](const TRect& r, bool rtl) { return rtl ? r.Right - 8 : r.Left + 7; }},
};

struct ContentCase {
    const char* name;
    int col, row;
    std::function<void(TZvStringGrid&, MirroredCells&)> add;
};

} // namespace

// Each kind of cell content, painted in the same cell of a grid laid out left
// to right and of one laid out right to left, stands in the second at the
// mirror of where it stands in the first.
TEST_F(MirroredCells, WhatACellDrawsStandsMirroredInTheCell)
{
    const std::vector<ContentCase> cases = {
        {"icon", 1, 1,
         [](TZvStringGrid& g, MirroredCells& f) {
             TIcon* icon = f.icons.emplace_back(std::make_unique<TIcon>()).get();
             icon->SetImage(f.tone->Image());
             g.AddIcon(1, 1, icon, TCellHAlign::haLeft, TCellVAlign::vaTop);
         }},
        {"picture", 1, 1,
         [](TZvStringGrid& g, MirroredCells& f) {
             TPicture* picture = g.CreatePicture(1, 1, false, TStretchMode::noStretch, 0, TCellHAlign::haLeft,
                                                 TCellVAlign::vaTop);
             picture->SetGraphic(f.tone.get());
         }},
        {"image list", 2, 2,
         [](TZvStringGrid& g, MirroredCells&) { g.AddImageIdx(2, 2, 0, TCellHAlign::haLeft, TCellVAlign::vaTop); }},
        {"markup", 1, 2, [](TZvStringGrid& g, MirroredCells&) { g.SetCellEx(1, 2, QStringLiteral("<b>mark</b> up")); }},
        {"markup picture", 2, 1,
         [](TZvStringGrid& g, MirroredCells&) { g.SetCellEx(2, 1, QStringLiteral("<b>a</b><img src=\"idx:0\">")); }},
        {"rich text", 3, 1,
         [](TZvStringGrid& g, MirroredCells&) {
             g.SetCellEx(3, 1, QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 rich \\b text\\b0\\par}"));
         }},
        {"check box", 3, 2,
         [](TZvStringGrid& g, MirroredCells&) {
             g.AddCheckBox(3, 2, true, false);
             g.SetCellEx(3, 2, QString());
         }},
        {"node", 0, 1, [](TZvStringGrid& g, MirroredCells&) { g.AddNode(1, 3); }},
        {"sort glyph", 2, 0,
         [](TZvStringGrid& g, MirroredCells&) {
             g.SetCellEx(2, 0, QStringLiteral("<b>Sorted</b>"));
             g.SortSettings()->SetShow(true);
             g.SortSettings()->SetColumn(2);
         }},
        {"filter glyph", 1, 0,
         [](TZvStringGrid& g, MirroredCells&) {
             g.SetFilterDropDownRow(0);
             g.OnGetColumnFilter = [](TObject*, int c, TStringList* list) {
                 if (c == 1) list->Add(QStringLiteral("x"));
             };
         }},
    };
    for (const ContentCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<std::pair<int, int>> shown[2];
        int width[2] = {0, 0};
        for (int rtl : {0, 1}) {
            grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
            const QImage before = grid->PaintToImage();
            k.add(*grid, *this);
            grid->SortSettings()->SetShow(k.name == std::string("sort glyph"));
            const QImage after = grid->PaintToImage();
            const TRect cell = grid->CellRect(k.col, k.row);
            width[rtl] = cell.Width();
            shown[rtl] = ChangedColumns(before, after, cell);
            // Nothing changes in any other cell of the row.
            for (int c = 0; c < grid->ColCount(); ++c)
                if (c != k.col) {
                    const TRect other = grid->CellRect(c, k.row);
                    EXPECT_FALSE(ChangedColumns(before, after, {other.Left + 1, other.Top, other.Right - 1, other.Bottom}))
                        << "column " << c << (rtl ? " right to left" : " left to right");
                }
            // Back to the bare grid for the next round.
            grid->ClearAll();
            grid->RemoveAllNodes();
            grid->SortSettings()->SetShow(false);
            grid->OnGetColumnFilter = nullptr;
            for (int r = 0; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c) grid->RemoveCellGraphic(c, r);
        }
        ASSERT_TRUE(shown[0]) << "the content shows left to right";
        ASSERT_TRUE(shown[1]) << "the content shows right to left";
        ASSERT_EQ(width[0], width[1]);
        const int w = width[0];
        const auto [first, last] = *shown[0];
        // The content's far edge, the one away from the cell's start, leans on nothing but the
        // content; its near edge starts at the same distance from the cell's start edge.
        const int slack = k.name == std::string("rich text") ? 2 : 1;
        EXPECT_NEAR(shown[1]->second, w - 1 - first, slack) << "the start edge mirrors: " << first << ".." << last;
        EXPECT_NEAR(shown[1]->first, w - 1 - last, slack) << "the far edge mirrors: " << first << ".." << last;
        // And, where it leans to one side, it is not where the left-to-right cell has it.
        if (std::abs((w - 1 - last) - first) > 8) {
            EXPECT_GT(std::abs(shown[1]->first - first), 4);
        }
    }
}

// Plain text keeps to its alignment whichever way the grid runs: a
// left-aligned cell reads from its left edge unless the locale reads right to
// left.
TEST_F(MirroredCells, PlainTextKeepsItsAlignment)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    const QImage before = grid->PaintToImage();
    grid->SetCellEx(2, 2, QStringLiteral("plain"));
    const QImage after = grid->PaintToImage();
    const TRect cell = grid->CellRect(2, 2);
    const auto shown = ChangedColumns(before, after, cell);
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->first, cell.Width() / 4) << "from the left edge";
}

// A press lands on what the user sees: a link of a right-to-left grid
// answers where it shows, and not at the place the left-to-right grid would
// have it.
TEST_F(MirroredCells, APressFindsTheContentWhereItShows)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    grid->SetCellEx(1, 3, QStringLiteral("<a href=\"go\">link</a>"));
    String clicked;
    grid->OnAnchorClick = [&](TObject*, int, int, const String& anchor, bool& autoHandle) {
        clicked = anchor;
        autoHandle = false;
    };
    const QImage img = grid->PaintToImage();
    auto inkSpan = [&](const TRect& cell, int y0, int y1) {
        std::optional<std::pair<int, int>> span;
        for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
            for (int y = y0; y < y1; ++y) {
                const QRgb p = img.pixel(x, y);
                if (qRed(p) + qGreen(p) + qBlue(p) < 3 * 140) {
                    if (!span) span = std::pair{x, x};
                    span->second = x;
                    break;
                }
            }
        return span;
    };

    // The link: a press on its ink opens it, a press at its left-to-right place does not.
    const TRect linkCell = grid->CellRect(1, 3);
    const auto link = inkSpan(linkCell, linkCell.Top + 2, linkCell.Bottom - 2);
    ASSERT_TRUE(link);
    const int linkY = (linkCell.Top + linkCell.Bottom) / 2 - 3;
    Click({linkCell.Left + (linkCell.Right - 1 - link->second) + 3, linkY});
    EXPECT_TRUE(clicked.isEmpty()) << "nothing at the left-to-right place";
    for (int y = linkCell.Top + 2; y < linkCell.Bottom - 2 && clicked.isEmpty(); y += 2)
        Click({(link->first + link->second) / 2, y});
    EXPECT_EQ(clicked, QStringLiteral("go"));
}

// A mirrored cell's markup keeps the gaps between its pieces: each gap of
// the left-to-right cell stands, as wide, in the mirror of where it was,
// whichever piece holds the space that makes it.
TEST_F(MirroredCells, MarkupPiecesKeepTheirGapsMirrored)
{
    // The runs of columns with ink in a cell's rows, from its left edge.
    const auto runsOf = [](const QImage& img, const TRect& cell) {
        std::vector<std::pair<int, int>> runs;
        for (int x = cell.Left + 2; x < cell.Right - 2; ++x) {
            bool ink = false;
            for (int y = cell.Top + 2; y < cell.Bottom - 2 && !ink; ++y) ink = qGray(img.pixel(x, y)) < 140;
            if (!ink) continue;
            if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
            else runs.emplace_back(x, x);
        }
        return runs;
    };
    const char* cases[] = {"<b>mm </b><i>mm</i>", "<b>mm</b><i> mm</i>", "mm <b>mm</b>  <i>mm</i> mm",
                           "<a href=\"x\">mm</a> mm <u>mm</u>"};
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        grid->SetCellEx(2, 3, QString::fromLatin1(markup));
        std::vector<int> gaps[2];
        for (int rtl : {0, 1}) {
            grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
            const TRect cell = grid->CellRect(2, 3);
            const auto runs = runsOf(grid->PaintToImage(), cell);
            for (std::size_t i = 1; i < runs.size(); ++i) gaps[rtl].push_back(runs[i].first - runs[i - 1].second);
        }
        ASSERT_FALSE(gaps[0].empty()) << "the pieces stand apart left to right";
        std::reverse(gaps[1].begin(), gaps[1].end());
        ASSERT_EQ(gaps[1].size(), gaps[0].size()) << "as many gaps right to left";
        for (std::size_t i = 0; i < gaps[0].size(); ++i) EXPECT_NEAR(gaps[1][i], gaps[0][i], 1) << "gap " << i;
        grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
    }
    grid->SetCellEx(2, 3, String());
}

// The header's filter button is where its glyph shows: a click on the glyph
// opens the column's filter list and does not sort; a click at the cell's
// middle, or at the edge the glyph is not at, sorts and opens nothing.
TEST_F(MirroredCells, TheFilterButtonAnswersWhereItsGlyphShows)
{
    grid->SetFilterDropDownRow(0);
    grid->OnGetColumnFilter = [](TObject*, int c, TStringList* list) {
        if (c == 1) list->Add(QStringLiteral("x"));
    };
    grid->SortSettings()->SetShow(true);
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(1, r, QString::number(9 - r));
    int sorts = 0;
    grid->OnCanSort = [&](TObject*, int, bool& doSort) {
        ++sorts;
        doSort = false;
    };
    for (int rtl : {0, 1}) {
        grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
        QApplication::processEvents();
        const TRect r = grid->CellRect(1, 0);
        for (const HeaderSpot& k : HeaderSpots) {
            SCOPED_TRACE(std::string(rtl ? "rtl, " : "ltr, ") + k.name);
            sorts = 0;
            Click({k.x(r, rtl), r.Top + 8});
            TDropList* list = grid->FilterDropList();
            const bool open = list && list->Visible();
            EXPECT_EQ(open, k.onButton);
            EXPECT_EQ(sorts, k.onButton ? 0 : 1);
            // A click on a body cell closes the list for the next case.
            const TRect body = grid->CellRect(2, 3);
            if (open) Click({(body.Left + body.Right) / 2, (body.Top + body.Bottom) / 2});
            ASSERT_FALSE(list && list->Visible());
        }
    }
}

// A live control over a cell stands as the cell draws it: the markup combo
// and the combo editor show their arrow on the side the grid's cells put it,
// and the text editor keeps its text where the cell shows it and reads the
// way the cell reads.
TEST_F(MirroredCells, ALiveControlOverACellStandsAndReadsAsTheCellDrawsIt)
{
    using namespace InkSides;
    grid->SetOptions(grid->Options() + goEditing);
    grid->SetRowHeights(2, 32);
    grid->SetCellEx(2, 2, QStringLiteral("<CONTROL TYPE=\"COMBO\" ID=\"c1\" VALUE=\"\" WIDTH=\"100\">"));
    grid->SetCellEx(1, 1, QStringLiteral("W!"));
    grid->SetCellEx(1, 3, QString());
    grid->OnControlComboList = [](TObject*, int, int, const String&, const String&, const String&,
                                  TStringList* values, bool& edit, int&) {
        values->Add(QStringLiteral("one"));
        values->Add(QStringLiteral("two"));
        edit = false;
    };
    grid->OnGetEditorType = [](TObject*, int c, int r, TEditorType& e) {
        if (c == 1 && r == 3) e = TEditorType::edComboList;
    };
    for (int rtl : {0, 1}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
        grid->GotoCell(3, 4);
        QApplication::processEvents();
        const char* arrowSide = rtl ? "left" : "right";

        // The markup combo, drawn and live.
        const TRect at = grid->CellControlRect(2, 2, QStringLiteral("c1"));
        ASSERT_FALSE(at.IsEmpty());
        const QImage drawn = grid->Handle()->grab().toImage().copy(at.ToQRect());
        EXPECT_EQ(InkSide(drawn, 3), arrowSide) << "the drawn arrow";
        Click({(at.Left + at.Right) / 2, (at.Top + at.Bottom) / 2});
        TComboBox* live = grid->FormControlCombo();
        ASSERT_TRUE(live->Visible());
        live->SetDroppedDown(false);
        QApplication::processEvents();
        EXPECT_EQ(InkSide(live->Handle()->grab().toImage(), 3), arrowSide) << "the live arrow";
        grid->SetFocus();
        QApplication::processEvents();
        ASSERT_FALSE(live->Visible());

        // The combo editor of a cell.
        grid->GotoCell(1, 3);
        Simulate::Key(grid, Qt::Key_F2);
        TGridCombo* combo = grid->ComboEditor();
        ASSERT_TRUE(combo && combo->Visible());
        combo->SetDroppedDown(false);
        QApplication::processEvents();
        EXPECT_EQ(InkSide(combo->Handle()->grab().toImage(), 3), arrowSide) << "the combo editor's arrow";
        Simulate::Key(combo, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        grid->HideInplaceEdit();

        // The text editor.
        grid->GotoCell(1, 1);
        Simulate::Key(grid, Qt::Key_F2);
        TInplaceEdit* text = grid->InplaceEditor();
        ASSERT_TRUE(text && text->Visible());
        text->Deselect();
        QApplication::processEvents();
        const QImage typed = text->Handle()->grab().toImage();
        EXPECT_EQ(InkSide(typed, 3), rtl ? "right" : "left") << "the text";
        EXPECT_EQ(ReadingOf(typed, 3), rtl ? "right to left" : "left to right");
        Simulate::Key(text, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        grid->HideInplaceEdit();
        EXPECT_EQ(grid->GetCellEx(1, 1), QStringLiteral("W!"));
    }
}

// The editors that lay out their own buttons (the spin kinds, the edit-button
// kinds) end their text with them as the cell does: at the right left to
// right, at the left right to left, where the cell draws its always-shown
// spin buttons. A click where a button shows does what that button does, on
// the drawn cell and on the live editor.
TEST_F(MirroredCells, AnEditorsButtonsStandAndAnswerWhereTheCellDrawsThem)
{
    using namespace InkSides;
    TTestSeams seams;
    const struct {
        const char* name;
        TEditorType editor;
        const char* text;
        bool spin;
    } kinds[] = {
        {"spin", TEditorType::edSpinEdit, "5", true},
        {"float spin", TEditorType::edFloatSpinEdit, "5.00", true},
        {"time spin", TEditorType::edTimeSpinEdit, "09:15", true},
        {"date spin", TEditorType::edDateSpinEdit, "10/03/2026", true},
        {"edit button", TEditorType::edEditBtn, "x", false},
        {"numeric edit button", TEditorType::edNumericEditBtn, "5", false},
        {"unit edit button", TEditorType::edUnitEditBtn, "5", false},
    };
    TEditorType kind = TEditorType::edNormal;
    grid->SetOptions(grid->Options() + goEditing);
    grid->SetRowHeights(1, 26);
    grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
    grid->OnGetEditorType = [&](TObject*, int c, int r, TEditorType& e) {
        if (c == 1 && r == 1) e = kind;
    };
    int ellipsis = 0;
    grid->OnEllipsClick = [&](TObject*, int, int, String&) { ++ellipsis; };
    // Where a value stands: the spin kinds read their own kind of value.
    const auto valueOf = [](TAsgSpinEdit* spin) {
        switch (spin->SpinType()) {
        case TAsgSpinType::sptNormal: return double(spin->Value());
        case TAsgSpinType::sptFloat: return spin->FloatValue();
        case TAsgSpinType::sptDate: return double(spin->DateValue());
        case TAsgSpinType::sptTime: return double(spin->TimeValue());
        }
        return 0.0;
    };
    // A click at a point of the editor goes to whatever part of it shows there.
    const auto clickEditor = [](TWinControl* editor, const TPoint& at) {
        const TPoint screen = editor->ClientToScreen(at);
        TControl* target = FindDragTarget(screen, true);
        ASSERT_TRUE(target) << "something shows at " << at.X << "," << at.Y;
        Simulate::Click(target, target->ScreenToClient(screen));
        QApplication::processEvents();
    };
    for (const auto& k : kinds)
        for (int rtl : {0, 1}) {
            SCOPED_TRACE(std::string(k.name) + (rtl ? ", right to left" : ", left to right"));
            grid->HideInplaceEdit();
            // The current cell, with its focus frame, away from the cell looked at.
            grid->GotoCell(3, 4);
            kind = k.editor;
            grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
            const char* buttonSide = rtl ? "left" : "right";
            const TRect cell = grid->CellRect(1, 1);

            // The cell, blank, shows only its buttons.
            grid->SetCellEx(1, 1, QString());
            if (k.spin) {
                const QImage drawn = grid->PaintToImage().copy(cell.ToQRect());
                EXPECT_EQ(InkSide(drawn, 2), buttonSide) << "the drawn spin buttons";
            }
            grid->SetCellEx(1, 1, QString::fromLatin1(k.text));

            // A press on the drawn upper spin button opens the editor a step up.
            if (k.spin) {
                grid->GotoCell(1, 1);
                grid->SetFocus();
                const TPoint up{rtl ? cell.Left + 6 : cell.Right - 6, cell.Top + 4};
                Simulate::Click(grid, up);
                QApplication::processEvents();
                if (!grid->EditActive()) Simulate::Click(grid, up);
                QApplication::processEvents();
                auto* opened = dynamic_cast<TAsgSpinEdit*>(grid->CellEditor(k.editor)->EditorControl());
                ASSERT_TRUE(opened && opened->Visible());
                EXPECT_NE(opened->Text(), QString::fromLatin1(k.text)) << "the drawn button steps";
                Simulate::Key(opened, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
                grid->HideInplaceEdit();
                ASSERT_EQ(grid->GetCellEx(1, 1), QString::fromLatin1(k.text));
            }

            // The live editor over the cell.
            grid->GotoCell(1, 1);
            grid->SetFocus();
            Simulate::Key(grid, Qt::Key_F2);
            QApplication::processEvents();
            TWinControl* editor = grid->CellEditor(k.editor)->EditorControl();
            ASSERT_TRUE(editor && editor->Visible());
            auto* asEdit = dynamic_cast<TEdit*>(editor);
            ASSERT_TRUE(asEdit);
            // Its text out of the picture, so that only the buttons are ink.
            const String text = asEdit->Text();
            asEdit->SetText(QString());
            QApplication::processEvents();
            EXPECT_EQ(InkSide(editor->Handle()->grab().toImage(), 2), buttonSide) << "the live buttons";
            asEdit->SetText(text);
            QApplication::processEvents();

            const int x = rtl ? 7 : editor->Width() - 8;
            if (auto* spin = dynamic_cast<TAsgSpinEdit*>(editor)) {
                const double before = valueOf(spin);
                clickEditor(editor, {x, editor->Height() / 4});
                const double afterUp = valueOf(spin);
                EXPECT_GT(afterUp, before) << "the up button steps up";
                clickEditor(editor, {x, editor->Height() * 3 / 4});
                EXPECT_LT(valueOf(spin), afterUp) << "the down button steps down";
            } else {
                const int before = ellipsis;
                clickEditor(editor, {x, editor->Height() / 2});
                EXPECT_EQ(ellipsis, before + 1) << "the button asks OnEllipsClick";
            }
            if (editor->Visible()) Simulate::Key(editor, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            grid->HideInplaceEdit();
            EXPECT_EQ(grid->GetCellEx(1, 1), QString::fromLatin1(k.text)) << "Escape keeps the cell";
        }
}

// A header's fixed drop-down button is drawn where it ends the cell along
// the columns and answers there: a click on it asks its handler and does not
// sort; a click in the middle or at the other edge is a header click.
TEST_F(MirroredCells, TheFixedDropDownButtonAnswersWhereItShows)
{
    using namespace InkSides;
    grid->ControlLook()->SetFixedDropDownButton(true);
    grid->SetHoverFixedCells(THoverFixedCells::hfAll);
    grid->SortSettings()->SetShow(true);
    for (int r = 1; r < grid->RowCount(); ++r) grid->SetCells(1, r, QString::number(9 - r));
    grid->SetCells(1, 0, QString());
    int sorts = 0, dropDowns = 0;
    grid->OnCanSort = [&](TObject*, int, bool& doSort) {
        ++sorts;
        doSort = false;
    };
    grid->OnFixedDropDownClick = [&](TObject*, int, int, TPopupMenu*&, bool& keep) {
        ++dropDowns;
        keep = false;
    };
    for (int rtl : {0, 1}) {
        grid->SetBiDiMode(rtl ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight);
        QApplication::processEvents();
        const TRect r = grid->CellRect(1, 0);
        // The hovered header shows its button at the cell's end along the columns.
        Simulate::MouseMove(grid, {(r.Left + r.Right) / 2, r.Top + 8});
        QApplication::processEvents();
        const QImage header = grid->Handle()->grab().toImage().copy(r.ToQRect());
        EXPECT_EQ(InkSide(header, 2), rtl ? "left" : "right") << (rtl ? "rtl" : "ltr") << ": the drawn button";
        for (const HeaderSpot& k : HeaderSpots) {
            SCOPED_TRACE(std::string(rtl ? "rtl, " : "ltr, ") + k.name);
            sorts = dropDowns = 0;
            const int x = k.x(r, rtl);
            Simulate::MouseMove(grid, {x, r.Top + 8});
            Click({x, r.Top + 8});
            EXPECT_EQ(dropDowns, k.onButton ? 1 : 0);
            EXPECT_EQ(sorts, k.onButton ? 0 : 1);
        }
    }
}

// The grid's model: cell store and merges, cell queries, typed access,
// selection and row flags, fills, checks and the footer calculation.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/ZvStringGridCheck.h"
#include "grid/support/ZvGridUtil.h"

#include "platform/DateUtils.h"
#include "platform/Forms.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

// Each test gets the fixture's grid on its form; nothing here sets counts, so a test that needs a
// size sets it itself.
struct GridModel : BareGridOnForm<> {

    void SetUp() override
    {
        // PlaceGrid runs before every test, so each test starts from a grid just put on the form,
        // with no cell properties made yet.
        PlaceGrid();
    }

    // Cells ever given properties, over the whole grid.
    int PropertyCells()
    {
        // A count of cells holding a properties object, not of cells with text; HasCellObject only
        // asks and makes nothing, so calling this does not change the count it returns.
        int n = 0;
        // TotalColCount rather than ColCount, so that columns counted beyond ColCount are taken in
        // as well.
        for (int c = 0; c < grid->TotalColCount(); ++c)
            for (int r = 0; r < grid->RowCount(); ++r)
                if (grid->HasCellObject(c, r)) ++n;
        return n;
    }
};

// Runs f and returns the grid error's message, or "" when nothing was raised.
String GridError(const std::function<void()>& f)
{
    // Only EZvGridError is caught: any other exception leaves the test, and a call that raises
    // nothing returns the empty String, which no expected message equals.
    try {
        f();
    } catch (const EZvGridError& e) {
        return e.Message();
    }
    return {};
}

}   // namespace

// ---- Cell store and merges -----------------------------------------------------------------------------------

TEST_F(GridModel, MergeRecordsBaseAndOffsetsAndRedirectsWrites)
{
    // Written before the merge, so the cell that the merge will cover holds text of its own; the
    // checks below show it is neither moved nor lost.
    grid->SetGridCell(2, 3, "own");
    // Column 1, row 1, two columns wide and three rows tall: the area covers columns 1 to 2 and
    // rows 1 to 3, as FullCell shows below.
    grid->MergeCells(1, 1, 2, 3);

    struct Case {
        int c, r;
        bool base;
        TPoint spans, baseCell, span, ext;
    };
    // Base (1,1) stores its span as cells beyond the first, {1,2}; each covered cell stores its
    // offset from the base, (2,3) as {2-1,3-1} = {1,2} and (1,2) as {0,1}; CellExt counts the
    // cells still left to the area's far corner, so {1,2} at the base, {1,1} at (1,2) and {0,0} at
    // the corner itself.
    const Case cases[] = {
        {1, 1, true, {1, 2}, {1, 1}, {1, 2}, {1, 2}},
        {2, 3, false, {1, 2}, {1, 1}, {1, 2}, {0, 0}},
        {1, 2, false, {0, 1}, {1, 1}, {1, 2}, {1, 1}},
    };
    for (const Case& k : cases) {
        TCellProperties* p = grid->GetCellProperties(k.c, k.r);
        SCOPED_TRACE(testing::Message() << "cell " << k.c << "," << k.r);
        EXPECT_EQ(p->IsBaseCell(), k.base);
        EXPECT_EQ(TPoint(p->CellSpanX(), p->CellSpanY()), k.spans);
        EXPECT_EQ(grid->BaseCell(k.c, k.r), k.baseCell);
        EXPECT_EQ(grid->CellSpan(k.c, k.r), k.span);
        EXPECT_EQ(grid->CellExt(k.c, k.r), k.ext);
        EXPECT_TRUE(grid->IsMergedCell(k.c, k.r));
    }
    // Asked from a covered cell in the middle, FullCell still gives the whole area as columns and
    // rows.
    EXPECT_EQ(grid->FullCell(2, 2), (TRect{1, 1, 2, 3}));

    // SetCellEx through a covered cell lands on the base; GetCellEx through any cell of the area
    // reads the base, while GetGridCell reads the cell's own text.
    grid->SetCellEx(2, 3, "merged");
    EXPECT_EQ(grid->GetGridCell(1, 1), String("merged"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("merged"));
    EXPECT_EQ(grid->GetGridCell(2, 3), String("own"));   // the covered cell keeps its own text
    EXPECT_EQ(grid->MergeCount(), 1);

    // Splitting from a covered cell splits the whole area; the texts stay where they are.
    grid->SplitCells(2, 3);
    EXPECT_EQ(grid->MergeCount(), 0);
    EXPECT_FALSE(grid->IsMergedCell(1, 1));
    EXPECT_EQ(grid->BaseCell(2, 3), TPoint(2, 3));
    EXPECT_EQ(grid->GetCellEx(2, 3), String("own"));
}

TEST_F(GridModel, OneByOneMergeIsNoMerge)
{
    // An area one column by one row: the spans stay 0 and the cell counts as no merge at all.
    grid->MergeCells(2, 2, 1, 1);
    EXPECT_EQ(grid->GetCellProperties(2, 2)->CellSpanX(), 0);
    EXPECT_FALSE(grid->IsMergedCell(2, 2));
    EXPECT_EQ(grid->CellSpan(2, 2), TPoint(0, 0));
}

TEST_F(GridModel, MergedCellRectangleCoversTheArea)
{
    grid->MergeCells(1, 1, 2, 2);
    // CellRect of a covered cell gives the pixels of the whole area, while RangeRect gives each
    // single cell's own box, here the first and the last cell of the area.
    const TRect area = grid->CellRect(2, 2);
    const TRect first = grid->RangeRect(1, 1);
    const TRect last = grid->RangeRect(2, 2);
    EXPECT_EQ(area, (TRect{first.Left, first.Top, last.Right, last.Bottom}));
    // CellSize at the base is the area's size in pixels, width and height of the rectangle just
    // checked.
    EXPECT_EQ(grid->CellSize(1, 1), TPoint(area.Width(), area.Height()));
}

TEST_F(GridModel, CellsOutsideTheGridAreRefused)
{
    // Five columns and ten rows make columns 0 to 4 and rows 0 to 9 valid; each point tested lies
    // one step past one of the four edges.
    grid->SetColCount(5);
    grid->SetRowCount(10);
    for (TPoint cell : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{0, 10}, TPoint{5, 0}}) {
        EXPECT_EQ(GridError([&] { grid->GetCellProperties(cell.X, cell.Y); }), String("Invalid cell"))
            << cell.X << "," << cell.Y;
        EXPECT_EQ(GridError([&] { grid->MergeCells(cell.X, cell.Y, 2, 2); }), String("Invalid cell"));
    }
    // A refused call leaves nothing behind: no properties and no merge were made on the way to the
    // error.
    EXPECT_EQ(PropertyCells(), 0);
    EXPECT_EQ(grid->MergeCount(), 0);

    // A span past the edge is clipped to the grid.
    grid->MergeCells(3, 8, 5, 5);
    // Asked for five by five from column 3, row 8, the area is cut to columns 3 to 4 and rows 8 to
    // 9, a span of one extra cell each way.
    EXPECT_EQ(grid->CellSpan(3, 8), TPoint(1, 1));
    // The clipped area made four properties objects: the base and its three covered cells.
    EXPECT_EQ(PropertyCells(), 4);
}

TEST_F(GridModel, ReadingNeverCreatesProperties)
{
    TBrush brush;
    TFont font;
    bool canEdit = true;
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    grid->GetCellEx(2, 2);
    grid->BaseCell(2, 2);
    grid->CellRect(2, 2);
    grid->QueryCellColor(2, 2, {}, &brush, &font);
    grid->QueryCellEditable(2, 2, canEdit);
    grid->QueryCellAlignment(2, 2, ha, va);
    grid->GetReadOnly(2, 2);
    grid->UsedCells();
    // None of the reads above, colour, editable, alignment, read-only or used cells, left a
    // properties object behind.
    EXPECT_EQ(PropertyCells(), 0);
    EXPECT_FALSE(grid->HasCellProps());
}

TEST_F(GridModel, NewPropertiesNeverFreezeAFixedColour)
{
    // The grid's colour is set first, so fresh properties made afterwards could copy it; they keep
    // clNone for fixed cells instead.
    grid->SetColor(0x00FF00);
    EXPECT_EQ(grid->GetCellProperties(0, 2)->BrushColor(), clNone);   // fixed column
    EXPECT_EQ(grid->GetCellProperties(2, 0)->BrushColor(), clNone);   // fixed row
}

TEST_F(GridModel, ReplacingPropertiesFreesTheOldOnesAndTheirGraphic)
{
    // Under the sanitizer build a leak here fails the run.
    TCellProperties* p = grid->GetCellProperties(2, 2);
    // The graphic is given to the properties at (2,2), and those properties are then replaced
    // whole by a new object.
    p->SetGraphicObject(new TCellGraphic);
    grid->SetCellProperties(2, 2, new TCellProperties(grid, 2, 2));
    grid->GetCellProperties(3, 3)->SetGraphicObject(new TCellGraphic);
    // FreeCellObject takes the properties and their graphic together, leaving the cell with no
    // object.
    grid->FreeCellObject(3, 3);
    EXPECT_FALSE(grid->HasCellObject(3, 3));
}

TEST_F(GridModel, RowsCutOffLoseTheirPropertiesButNotTheirTexts)
{
    // Under the sanitizer build a leak here fails the run: rows grown back are written over.
    const int rows = grid->RowCount();
    // Four rows are added so that the check box and text sit in rows that the shrink below cuts
    // off.
    grid->SetRowCount(rows + 4);
    grid->AddCheckBox(2, rows + 2, true, false);
    grid->SetCellEx(3, rows + 2, QStringLiteral("kept"));
    grid->SetRowCount(rows);
    grid->SetRowCount(rows + 4);
    bool state = false;
    // GetCheckBoxState returns false when the cell holds no check box, so this shows the
    // grown-back row came back without its old one.
    EXPECT_FALSE(grid->GetCheckBoxState(2, rows + 2, state)) << "the check box went with its row";
    EXPECT_FALSE(grid->HasCellObject(2, rows + 2));
    EXPECT_EQ(grid->Cells(3, rows + 2), QStringLiteral("kept"));
    grid->AddCheckBox(2, rows + 2, true, false);
    // A new check box at the same cell reads back, so the freed place takes a new object normally.
    EXPECT_TRUE(grid->GetCheckBoxState(2, rows + 2, state));

    // Properties of a hidden column, past the count, are freed with the grid.
    grid->GetCellProperties(4, 1)->SetGraphicObject(new TCellGraphic);
    // Hiding column 4 with properties in it leaves those properties past the count; the checks
    // here rest on the grid's own teardown.
    grid->HideColumn(4);
}

// Cells of one look share it; every change, by setter or Assign, reaches its own cell alone. A model look per
// cell, changed as each step says, is held beside the grid over seeded runs of changes to cells made alike,
// given like values, copied onto each other and freed.
TEST_F(GridModel, EachCellsLookChangesAloneWhateverLookItShares)
{
    using TLook = TCellProperties::TLook;
    // Each change has two halves applied with the same value: set changes the grid's properties
    // for the cell, model changes the test's copy of the look in the same way.
    struct Change {
        const char* name;
        std::function<void(TCellProperties&, int)> set;
        std::function<void(TLook&, int)> model;
    };
    // Indexed by the value 0 to 2 in the Calc change, so a calculation object can be none, the
    // form or the grid.
    TObject* const objects[] = {nullptr, form.get(), grid};
    const String fonts[] = {QStringLiteral("Arial"), QStringLiteral("Courier New")};
    // Every value comes from pick(3), so 0, 1 or 2; the two-valued fields take it modulo 2 and the
    // fonts alternate between two names.
    const std::vector<Change> changes = {
        {"BrushColor", [](TCellProperties& p, int v) { p.SetBrushColor(TColor(v)); }, [](TLook& l, int v) { l.BrushColor = TColor(v); }},
        {"BrushColorTo", [](TCellProperties& p, int v) { p.SetBrushColorTo(TColor(v)); }, [](TLook& l, int v) { l.BrushColorTo = TColor(v); }},
        {"BrushStyle", [](TCellProperties& p, int v) { p.SetBrushStyle(TBrushStyle(v)); }, [](TLook& l, int v) { l.BrushStyle = TBrushStyle(v); }},
        {"FontSize", [](TCellProperties& p, int v) { p.SetFontSize(v); }, [](TLook& l, int v) { l.FontSize = v; }},
        {"FontColor", [](TCellProperties& p, int v) { p.SetFontColor(TColor(v)); }, [](TLook& l, int v) { l.FontColor = TColor(v); }},
        {"FontStyle", [](TCellProperties& p, int v) { p.SetFontStyle(TFontStyles(TFontStyle(v))); },
         [](TLook& l, int v) { l.FontStyle = TFontStyles(TFontStyle(v)); }},
        {"FontName", [&](TCellProperties& p, int v) { p.SetFontName(fonts[v % 2]); }, [&](TLook& l, int v) { l.FontName = fonts[v % 2]; }},
        {"Spans", [](TCellProperties& p, int v) { p.SetCellSpanX(v); p.SetCellSpanY(v - 1); },
         [](TLook& l, int v) { l.CellSpanX = v; l.CellSpanY = v - 1; }},
        {"Border", [](TCellProperties& p, int v) { p.SetBorderWidth(v); p.SetBorderColor(TColor(v)); },
         [](TLook& l, int v) { l.BorderWidth = v; l.BorderColor = TColor(v); }},
        {"Alignment", [](TCellProperties& p, int v) { p.SetAlignment(TAlignment(v)); }, [](TLook& l, int v) { l.Alignment = TAlignment(v); }},
        {"VAlignment", [](TCellProperties& p, int v) { p.SetVAlignment(TVAlignment(v)); }, [](TLook& l, int v) { l.VAlignment = TVAlignment(v); }},
        {"PaintID", [](TCellProperties& p, int v) { p.SetPaintID(v); }, [](TLook& l, int v) { l.PaintID = v; }},
        {"WordWrap", [](TCellProperties& p, int v) { p.SetWordWrap(v % 2); }, [](TLook& l, int v) { l.WordWrap = v % 2; }},
        {"IsBaseCell", [](TCellProperties& p, int v) { p.SetIsBaseCell(v % 2); }, [](TLook& l, int v) { l.IsBaseCell = v % 2; }},
        {"ReadOnly", [](TCellProperties& p, int v) { p.SetReadOnly(v % 2); }, [](TLook& l, int v) { l.ReadOnly = v % 2; }},
        {"Calc", [&](TCellProperties& p, int v) { p.SetCalcType(TColumnCalcType(v)); p.SetCalcObject(objects[v]); },
         [&](TLook& l, int v) { l.CalcType = TColumnCalcType(v); l.CalcObject = objects[v]; }},
        {"Editor", [](TCellProperties& p, int v) { p.SetEditor(TEditorType(v)); }, [](TLook& l, int v) { l.Editor = TEditorType(v); }},
        {"Gradient", [](TCellProperties& p, int v) { p.SetGradientDirection(TCellGradientDirection(v % 2)); },
         [](TLook& l, int v) { l.GradientDirection = TCellGradientDirection(v % 2); }},
    };
    const int cols = grid->ColCount();
    const int rows = grid->RowCount();
    // Twelve seeded runs, each starting from ClearAllCellProperties, so one run's shared looks
    // never carry into the next.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        grid->ClearAllCellProperties();
        std::mt19937 rng(seed);
        // pick(n) gives a value from 0 to n-1 drawn from the seeded generator, so each run repeats
        // exactly.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        std::map<std::pair<int, int>, TLook> model;
        // The look is recorded the first time a cell is touched, before any change, so the model
        // starts from whatever the grid gives a fresh cell; a second GetCellProperties returns the
        // same cell's properties for the change.
        auto props = [&](int c, int r) -> TCellProperties& {
            if (!model.count({c, r})) {
                TCellProperties* p = grid->GetCellProperties(c, r);
                model[{c, r}] = p->Look();
            }
            return *grid->GetCellProperties(c, r);
        };
        // Fresh cells first, so that most start from one look.
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) props(c, r);
        // Three hundred steps per seed: what is 0 for an Assign and 1 for a free, one step in ten
        // each, and any other value for a setter.
        for (int step = 0; step < 300; ++step) {
            const int c = pick(cols), r = pick(rows);
            const int what = pick(10);
            if (what == 0) {
                // Assign copies all but the gradient, the paint mark and the calculation.
                const int fc = pick(cols), fr = pick(rows);
                TCellProperties& from = props(fc, fr);
                // The expected look is the source's model look, with the fields that Assign leaves
                // alone then taken back from the target's own model.
                TLook expected = model[{fc, fr}];
                // Makes sure the target is in the model before its kept fields are read from it.
                props(c, r);
                expected.BrushColorTo = model[{c, r}].BrushColorTo;
                expected.GradientDirection = model[{c, r}].GradientDirection;
                expected.PaintID = model[{c, r}].PaintID;
                expected.CalcType = model[{c, r}].CalcType;
                expected.CalcObject = model[{c, r}].CalcObject;
                grid->GetCellProperties(c, r)->Assign(&from);
                model[{c, r}] = expected;
                // After the copy the owner is set back to the target's own column and row.
                grid->GetCellProperties(c, r)->SetOwnerCol(c);
                grid->GetCellProperties(c, r)->SetOwnerRow(r);
            } else if (what == 1) {
                // A freed cell leaves the model; if picked again, props records its fresh look
                // anew.
                grid->FreeCellObject(c, r);
                model.erase({c, r});
            } else {
                // Few values, so that many cells come to a look another already has.
                const Change& change = changes[std::size_t(pick(int(changes.size())))];
                const int value = pick(3);
                change.set(props(c, r), value);
                change.model(model[{c, r}], value);
            }
            // After every step each modelled cell must still have its object and a look equal to
            // its model, so a shared look changed in place for one cell fails here at a neighbour.
            for (const auto& [cell, look] : model) {
                SCOPED_TRACE(testing::Message() << "step " << step << ", cell " << cell.first << "," << cell.second);
                ASSERT_TRUE(grid->HasCellObject(cell.first, cell.second));
                ASSERT_TRUE(grid->GetCellProperties(cell.first, cell.second)->Look() == look);
            }
        }
    }
}

// Every fresh cell then given a colour of its own, as a table coloured cell by cell is: each fresh cell must
// still take the one fresh look the cell left untouched holds, not a block of its own made and freed again.
TEST_F(GridModel, FreshCellsShareTheirLookThroughARunOfOwnColours)
{
    // Four columns and eight rows, with properties cleared, so every cell below starts without an
    // object.
    grid->SetColCount(4);
    grid->SetRowCount(8);
    grid->ClearAllCellProperties();
    // A data cell: fixed ones look otherwise.
    const int lastCol = grid->ColCount() - 1, lastRow = grid->RowCount() - 1;
    // The last data cell stands for the fresh look: the loop below stops one row before it, so
    // this cell is never coloured.
    const TCellProperties::TLook* fresh = &grid->GetCellProperties(lastCol, lastRow)->Look();
    // Counts the cells given properties so far, only for the trace message.
    int made = 1;
    for (int r = grid->FixedRows(); r < lastRow; ++r)
        for (int c = grid->FixedCols(); c <= lastCol; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << "," << r << ", " << made << " made");
            TCellProperties* p = grid->GetCellProperties(c, r);
            // Before its colour is set, each new cell must point at the very same look object as
            // the untouched cell.
            ASSERT_EQ(&p->Look(), fresh);
            // A colour per cell, 0x010000 times the row plus 0x100 times the column plus 1: row 2,
            // column 3 gives 0x020301, so no two cells share one.
            p->SetBrushColor(TColor(0x010000 * r + 0x100 * c + 1));
            ASSERT_NE(&p->Look(), fresh);
            ++made;
        }
    // After the whole run the untouched cell still holds the first fresh look, so the shared look
    // was never changed in place nor freed.
    EXPECT_EQ(&grid->GetCellProperties(lastCol, lastRow)->Look(), fresh);
}

// ---- Undo ------------------------------------------------------------------------------------------------------

TEST_F(GridModel, NewChangeDropsTheUndoneOnes)
{
    // Owned by the form, so it goes with the form at the end of the test.
    auto* undo = new TZvGridUndoRedo(form.get());
    grid->SetUndoRedo(undo);
    grid->SetCellEx(1, 1, "b");
    // Each write is registered after it is made, with the old and new text; Undo writes the old
    // text back.
    undo->RegisterChange(1, 1, "a", "b");
    grid->SetCellEx(2, 1, "d");
    undo->RegisterChange(2, 1, "c", "d");
    undo->Undo();
    EXPECT_EQ(grid->GetCellEx(2, 1), String("c"));
    EXPECT_TRUE(undo->CanRedo());

    grid->SetCellEx(3, 1, "f");
    // A change registered after an Undo drops the undone (2,1) change, leaving two items: (1,1)
    // and (3,1).
    undo->RegisterChange(3, 1, "e", "f");
    EXPECT_FALSE(undo->CanRedo());
    EXPECT_EQ(undo->Items()->Count(), 2);
    // Two Undos walk back through (3,1) and then (1,1).
    undo->Undo();
    undo->Undo();
    // The change undone before the new one is not undone a second time.
    EXPECT_EQ(grid->GetCellEx(3, 1), String("e"));
    EXPECT_EQ(grid->GetCellEx(2, 1), String("c"));
    EXPECT_EQ(grid->GetCellEx(1, 1), String("a"));
}

TEST_F(GridModel, SequenceUndoesAndRedoesAsOneStep)
{
    auto* undo = new TZvGridUndoRedo(form.get());
    grid->SetUndoRedo(undo);
    // Both changes between StartSequence and StopSequence are undone and redone by a single call.
    undo->StartSequence();
    grid->SetCellEx(1, 1, "x");
    undo->RegisterChange(1, 1, "", "x");
    grid->SetCellEx(1, 2, "y");
    undo->RegisterChange(1, 2, "", "y");
    undo->StopSequence();
    undo->Undo();
    EXPECT_EQ(grid->GetCellEx(1, 1), String());
    EXPECT_EQ(grid->GetCellEx(1, 2), String());
    undo->Redo();
    EXPECT_EQ(grid->GetCellEx(1, 1), String("x"));
    EXPECT_EQ(grid->GetCellEx(1, 2), String("y"));
}

// ---- Cell queries ----------------------------------------------------------------------------------------------

TEST_F(GridModel, CellColourTakesPropertiesOnlyForPlainCellTypes)
{
    // Both cells get the same brush colour; only (3,2) is turned into a check box by its graphic.
    grid->GetCellProperties(2, 2)->SetBrushColor(0x00FFFF);
    auto* checkCell = grid->GetCellProperties(3, 2);
    checkCell->SetBrushColor(0x00FFFF);
    checkCell->SetFontColor(0x0000FF);
    auto* graphic = new TCellGraphic;
    graphic->SetCellType(TCellType::ctCheckBox);
    checkCell->SetGraphicObject(graphic);

    TBrush brush;
    TFont font;
    brush.SetColor(clWhite);
    grid->QueryCellColor(2, 2, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), TColor(0x00FFFF));

    brush.SetColor(clWhite);
    grid->QueryCellColor(3, 2, {}, &brush, &font);
    // For the check box cell the brush keeps the colour passed in while the font colour still
    // comes from its properties.
    EXPECT_EQ(brush.Color(), clWhite);
    EXPECT_EQ(font.Color(), TColor(0x0000FF));

    // The handler has the last word.
    grid->OnGetCellColor = [](TObject*, int, int, TGridDrawState, TBrush* b, TFont*) { b->SetColor(clRed); };
    // With a handler set, its colour wins over the one in the properties.
    grid->QueryCellColor(2, 2, {}, &brush, &font);
    EXPECT_EQ(brush.Color(), clRed);
}

TEST_F(GridModel, ActiveCellHeadersTakeTheActiveCellLook)
{
    grid->SetColCount(5);
    grid->SetRowCount(8);
    // The current cell is column 3, row 5; the header of its row, (0,5), and of its column, (3,0),
    // take the active colour, and headers next to them do not.
    grid->SetActiveCellShow(true);
    grid->SetActiveCellColor(0x123456);
    grid->SetCol(3);
    grid->SetRow(5);
    struct Case {
        int c, r;
        bool active;
    };
    for (const Case& k : {Case{0, 5, true}, Case{3, 0, true}, Case{0, 4, false}, Case{2, 0, false}}) {
        TBrush brush;
        TFont font;
        brush.SetColor(clWhite);
        grid->QueryCellColor(k.c, k.r, {}, &brush, &font);
        EXPECT_EQ(brush.Color() == TColor(0x123456), k.active) << k.c << "," << k.r;
    }
}

TEST_F(GridModel, QueriesWithAndWithoutHandlers)
{
    // Fixed: the handler may add fixed cells and is not asked about cells already fixed.
    int fixedAsked = 0;
    bool fixed = false;
    // Without a handler a data cell is not fixed.
    grid->QueryFixedCell(2, 2, fixed);
    EXPECT_FALSE(fixed);
    grid->OnIsFixedCell = [&](TObject*, int, int, bool& f) {
        ++fixedAsked;
        f = true;
    };
    grid->QueryFixedCell(2, 2, fixed);
    EXPECT_TRUE(fixed);
    fixed = false;
    grid->QueryFixedCell(0, 2, fixed);
    EXPECT_TRUE(fixed);
    // The handler was called once, for (2,2) only; (0,2) sits in a fixed column and is fixed
    // without asking.
    EXPECT_EQ(fixedAsked, 1);

    // Editable: a read-only cell reaches the handler as not editable, and the handler decides last.
    grid->GetCellProperties(2, 3)->SetReadOnly(true);
    bool seen = true;
    bool canEdit = true;
    // A read-only cell is not editable even without a handler.
    grid->QueryCellEditable(2, 3, canEdit);
    EXPECT_FALSE(canEdit);
    grid->OnCanEditCell = [&](TObject*, int, int, bool& e) {
        seen = e;
        e = true;
    };
    canEdit = true;
    grid->QueryCellEditable(2, 3, canEdit);
    EXPECT_FALSE(seen);
    EXPECT_TRUE(canEdit);

    // No editor: false without a handler, whatever the default editor says.
    grid->SetDefaultEditor(TEditorType::edNone);
    // Even with edNone as the default, a cell has no editor only when a handler says so.
    EXPECT_FALSE(grid->IsNoEditorCell(2, 2));
    grid->OnGetEditorType = [](TObject*, int c, int, TEditorType& e) {
        if (c == 2) e = TEditorType::edNone;
        if (c == 3) e = TEditorType::edComboList;
        if (c == 4) e = TEditorType::edFloatSpinEdit;
    };
    EXPECT_TRUE(grid->IsNoEditorCell(2, 2));
    EXPECT_FALSE(grid->IsNoEditorCell(3, 2));

    // Always-visible buttons come from the editor type only when the look asks for them.
    grid->SetDefaultEditor(TEditorType::edNormal);
    // Column 3 gets a combo list from the handler, yet its button shows only once the look makes
    // drop-downs always visible.
    EXPECT_FALSE(grid->QueryHasComboBox(3, 2));
    grid->ControlLook()->SetDropDownAlwaysVisible(true);
    grid->ControlLook()->SetSpinButtonsAlwaysVisible(true);
    EXPECT_TRUE(grid->QueryHasComboBox(3, 2));
    EXPECT_FALSE(grid->QueryHasComboBox(2, 2));
    EXPECT_TRUE(grid->QueryHasSpinEdit(4, 2));
    // Column 4 in the fixed row gets no spin buttons, though its data cells do.
    EXPECT_FALSE(grid->QueryHasSpinEdit(4, 0));   // fixed row
    // A handler that says no overrides the editor type.
    grid->OnHasComboBox = [](TObject*, int, int, bool& has) { has = false; };
    EXPECT_FALSE(grid->QueryHasComboBox(3, 2));

    // Check texts.
    String value;
    // Without a handler the true text is "Y".
    grid->QueryCheckTrue(1, 1, value);
    EXPECT_EQ(value, String("Y"));
    grid->OnGetCheckFalse = [](TObject*, int, int, String& v) { v = "off"; };
    grid->QueryCheckFalse(1, 1, value);
    EXPECT_EQ(value, String("off"));

    // Alignment of column 0 under Hotmail-style row selection.
    TAlignment ha = TAlignment::taLeftJustify;
    TVAlignment va = TVAlignment::vtaTop;
    grid->MouseActions()->SetHotmailRowSelect(true);
    // With Hotmail row selection the fixed column's cells are centred, whatever alignment was
    // passed in.
    grid->QueryCellAlignment(0, 1, ha, va);
    EXPECT_EQ(ha, TAlignment::taCenter);
}

TEST_F(GridModel, ColumnFilterListsDistinctTextsInOrder)
{
    // Rows 1 to 5 hold data and row 5 stays empty, which gives the empty entry in the list.
    grid->SetRowCount(6);
    grid->SetFilterDropDownAuto(true);
    grid->SetCellEx(1, 1, "beta");
    grid->SetCellEx(1, 2, "two words");
    grid->SetCellEx(1, 3, "Beta");
    grid->SetCellEx(1, 4, " alpha ");
    // The list is "(All)", then the distinct texts in sorted order: " alpha " trimmed to "alpha",
    // "beta" and "Beta" taken once as the "beta" seen first, and a text with a space as a name
    // with its quoted value.
    EXPECT_TRUE(grid->QueryColumnFilter(1));
    const TStringList* list = grid->FilterValues();
    ASSERT_EQ(list->Count(), 5);
    EXPECT_EQ(list->Strings(0), String("(All)"));
    EXPECT_EQ(list->Strings(1), String());
    EXPECT_EQ(list->Strings(2), String("alpha"));
    EXPECT_EQ(list->Strings(3), String("beta"));
    EXPECT_EQ(list->Strings(4), String("two words=\"two words\""));

    // A handler that empties the list makes the column have no filter.
    grid->OnGetColumnFilter = [](TObject*, int, TStringList* l) { l->Clear(); };
    EXPECT_FALSE(grid->QueryColumnFilter(1));
}

TEST_F(GridModel, WideHintTravelsInTheCellCoding)
{
    grid->OnGridWideHint = [](TObject*, int, int, String& h) { h = QString::fromUtf8("Ω wide"); };
    String hint;
    String wide;
    // The wide hint reaches the caller inside hint, marked at its start and coded, and
    // DecodeUnicodeCellText gives the text back unchanged.
    grid->FireGridHint(1, 1, hint, wide);
    EXPECT_TRUE(hint.startsWith("|\\"));
    EXPECT_EQ(DecodeUnicodeCellText(hint), QString::fromUtf8("Ω wide"));
}

// ---- Typed access ------------------------------------------------------------------------------------------------

TEST_F(GridModel, IntsReadTheIntegerFormsAndRefuseTheRest)
{
    struct Case {
        const char* text;
        int value;
        bool ok;
    };
    // Spaces are trimmed, "-" and "" read as 0, "$1F" is read as hexadecimal 31 and HTML tags are
    // stripped; any decimal or thousands separator is refused.
    const Case cases[] = {
        {" 42 ", 42, true}, {"-", 0, true},          {"", 0, true},       {"$1F", 31, true},
        {"-7", -7, true},   {"<b>12</b>", 12, true}, {"12a", 0, false},   {"1.5", 0, false},
        {"1,5", 0, false},  {"1,000", 0, false},
    };
    // Whole numbers read the same whatever the decimal setting.
    for (const QChar decimal : {QChar(u'.'), QChar(u',')}) {
        // Each pass sets the decimal separator and the thousands one to the other mark, and the
        // RegionalScope puts them back at the end of the pass.
        RegionalScope regional(decimal, decimal == u'.' ? u',' : u'.');
        for (const Case& k : cases) {
            grid->SetCellEx(1, 1, k.text);
            int value = -1;
            const String error = GridError([&] { value = grid->GetInts(1, 1); });
            if (k.ok) {
                EXPECT_EQ(value, k.value) << k.text << " " << decimal.toLatin1();
            } else {
                EXPECT_EQ(error, String("Cell does not contain integer value")) << k.text << " " << decimal.toLatin1();
                // A refused text is left in the cell as it was.
                EXPECT_EQ(grid->GetCellEx(1, 1), String(k.text));
            }
        }
    }
    grid->SetInts(2, 2, -15);
    EXPECT_EQ(grid->GetCellEx(2, 2), String("-15"));
}

TEST_F(GridModel, FloatsFollowTheDecimalSetting)
{
    struct Case {
        QChar decimal, thousands;
        const char* written;
        const char* other;   // with thousands separators
        double otherValue;
        const char* broken;
    };
    const Case cases[] = {
        {u'.', u',', "3.14", "1,234.50", 1234.5, "1.2.3"},
        {u',', u'.', "3,14", "1.234,50", 1234.5, "1,2,3"},
    };
    for (const Case& k : cases) {
        RegionalScope regional(k.decimal, k.thousands);
        // SetFloats writes two decimals with the current separator: 3.14159 becomes "3.14" or
        // "3,14", read back as 3.14.
        grid->SetFloats(1, 1, 3.14159);
        EXPECT_EQ(grid->GetCellEx(1, 1), String(k.written));
        EXPECT_DOUBLE_EQ(grid->GetFloats(1, 1), 3.14);
        grid->SetCellEx(1, 2, k.other);
        // Thousands separators are accepted in the matching setting: "1,234.50" or "1.234,50" read
        // as 1234.5.
        EXPECT_DOUBLE_EQ(grid->GetFloats(1, 2), k.otherValue);
        grid->SetCellEx(1, 3, "(5)");
        // A figure in brackets reads as its negative: "(5)" is -5.
        EXPECT_DOUBLE_EQ(grid->GetFloats(1, 3), -5);
        for (const char* bad : {k.broken, "abc", "$"}) {
            grid->SetCellEx(1, 4, bad);
            EXPECT_EQ(GridError([&] { grid->GetFloats(1, 4); }), String("Cell does not contain a float value"))
                << bad;
        }
        // A lone minus reads as 0 rather than raising.
        grid->SetCellEx(1, 4, "-");
        EXPECT_DOUBLE_EQ(grid->GetFloats(1, 4), 0);
    }
}

TEST_F(GridModel, PrintLayoutAndUsedCells)
{
    // Print columns run from 0 to 511: 512 and -1 raise, 511 gives width 0 on a grid never
    // printed.
    EXPECT_EQ(GridError([&] { grid->GetPrintColWidth(512); }), String("Columns is not in valid range"));
    EXPECT_EQ(GridError([&] { grid->GetPrintColOffset(-1); }), String("Columns is not in valid range"));
    EXPECT_EQ(grid->GetPrintColWidth(511), 0);
    // With no text anywhere, UsedCells gives the single cell {0,0,0,0}; after one write it is just
    // that cell.
    EXPECT_EQ(grid->UsedCells(), (TGridRect{0, 0, 0, 0}));
    grid->SetCellEx(2, 3, "x");
    EXPECT_EQ(grid->UsedCells(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(GridModel, IntegralHeightFitsWholeRows)
{
    grid->SetIntegralHeight(true);
    // The 250 asked for is cut down to whole rows plus the border; with the setting off the same
    // call keeps 250.
    grid->SetBounds(0, 0, 400, 250);
    // 248 pixels inside the border hold 11 rows of 22.
    EXPECT_EQ(grid->Height(), 11 * 22 + 4);
    grid->SetIntegralHeight(false);
    grid->SetBounds(0, 0, 400, 250);
    EXPECT_EQ(grid->Height(), 250);
}

// ---- Selection and row flags ---------------------------------------------------------------------------------------

TEST_F(GridModel, SelectRowsKeepsTheCurrentCell)
{
    grid->SetColCount(5);
    grid->SetRowCount(8);
    grid->SetCol(3);
    grid->SetRow(4);
    // Row 4 is selected across the data columns 1 to 4 while the current cell stays at column 3,
    // row 4.
    grid->SelectRows(4, 1);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 4, 4}));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 4);

    // Rows 5 to 14 are asked for, and the selection stops at row 7, the last one.
    grid->SelectRows(5, 10);   // clipped at the last row
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 5, 4, 7}));
}

TEST_F(GridModel, SelectRangeEndsOnItsBottomRightCell)
{
    grid->SetColCount(5);
    grid->SetRowCount(8);
    // Given as left and right columns, then top and bottom rows: columns 1 to 3 and rows 2 to 6,
    // with the current cell moved to the bottom-right one.
    grid->SelectRange(1, 3, 2, 6);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 6}));
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 6);
}

TEST_F(GridModel, DisjunctRowSelection)
{
    grid->SetRowCount(8);
    grid->MouseActions()->SetDisjunctRowSelect(true);
    int selectedEvents = 0;
    grid->OnRowDisjunctSelected = [&](TObject*, int) { ++selectedEvents; };
    // Rows 2 to 3, then row 6: three rows selected, each firing OnRowDisjunctSelected once.
    grid->SelectRows(2, 2);
    grid->SelectRows(6, 1);
    EXPECT_EQ(grid->GetRowSelectCount(), 3);
    // Selecting row 2 again fires a fourth event yet leaves the count at three.
    grid->SetRowSelect(2, true);   // already selected: fires again, not listed twice
    EXPECT_EQ(selectedEvents, 4);
    EXPECT_EQ(grid->GetRowSelectCount(), 3);

    // The handler refuses row 5, so it stays unselected.
    grid->OnRowDisjunctSelect = [](TObject*, int row, bool, bool& allow) { allow = row != 5; };
    grid->SetRowSelect(5, true);
    EXPECT_FALSE(grid->GetRowSelect(5));

    grid->ClearRowSelect();
    EXPECT_EQ(grid->GetRowSelectCount(), 0);
}

TEST_F(GridModel, RowFlagsRefuseNegativeRows)
{
    grid->MouseActions()->SetRowSelectPersistent(true);
    // GetRowSelect raises the same message whether persistent row selection is on or off, and
    // names the row; the other calls give it without a number.
    EXPECT_EQ(GridError([&] { grid->GetRowSelect(-1); }), String("Invalid row -1 accessed"));
    grid->MouseActions()->SetRowSelectPersistent(false);
    EXPECT_EQ(GridError([&] { grid->GetRowSelect(-1); }), String("Invalid row -1 accessed"));
    EXPECT_EQ(GridError([&] { grid->GetRowSelect(10); }), String("Invalid row 10 accessed"));
    EXPECT_EQ(GridError([&] { grid->SetRowSelect(-1, true); }), String("Invalid row accessed"));
    EXPECT_EQ(GridError([&] { grid->GetColSelect(5); }), String("Invalid column accessed"));
    for (const auto& f : std::vector<std::function<void()>>{
             [&] { grid->GetRowModified(-1); }, [&] { grid->SetRowModified(-1, true); },
             [&] { grid->GetRowEnabled(-1); }, [&] { grid->SetRowEnabled(-1, false); }})
        EXPECT_EQ(GridError(f), String("Invalid row accessed"));
}

TEST_F(GridModel, ModifiedAndEnabledRows)
{
    grid->SetRowModified(3, true);
    grid->SetRowModified(5, true);
    // Row 5 was set and then cleared, leaving only row 3 modified.
    grid->SetRowModified(5, false);
    EXPECT_TRUE(grid->GetRowModified(3));
    // Rows past the count read as not modified and as enabled, without raising.
    EXPECT_FALSE(grid->GetRowModified(100));
    EXPECT_EQ(grid->ModifiedRowCount(), 1);

    grid->SetRow(2);
    // Disabling the current row moves the current cell off it.
    grid->SetRowEnabled(2, false);
    EXPECT_FALSE(grid->GetRowEnabled(2));
    EXPECT_TRUE(grid->GetRowEnabled(200));
    EXPECT_EQ(grid->Row(), 1);   // the first enabled row from the fixed rows on
}

// ---- Fills, dates and checks ------------------------------------------------------------------------------------------

TEST_F(GridModel, FillsWriteTheirRange)
{
    grid->SetColCount(4);
    grid->SetRowCount(4);
    // Without fixed cells only data cells are written, column then row: (2,1) gives "2:1" and
    // (0,0) stays empty.
    grid->LinearFill(false);
    EXPECT_EQ(grid->GetCellEx(1, 1), String("1:1"));
    EXPECT_EQ(grid->GetCellEx(2, 1), String("2:1"));
    EXPECT_EQ(grid->GetCellEx(0, 0), String());
    // With fixed cells too, and each cell's column and row put into the format: (3,2) gives "3-2".
    grid->FormatFill(true, "%d-%d");
    EXPECT_EQ(grid->GetCellEx(0, 0), String("0-0"));
    EXPECT_EQ(grid->GetCellEx(3, 2), String("3-2"));
    // Data cells take whole numbers below 3, so 0 to 2.
    grid->RandomFill(false, 3);
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c) EXPECT_LT(grid->GetInts(c, r), 3);
}

TEST_F(GridModel, NullDateEmptiesTheCellUnlessShown)
{
    grid->SetShowNullDates(false);
    grid->SetCellEx(1, 1, "x");
    // A date of 0 with null dates not shown empties the cell, wiping the "x" written before.
    grid->SetDates(1, 1, DateTimeToQDateTime(0));
    EXPECT_EQ(grid->GetCellEx(1, 1), String());
    grid->SetDates(1, 1, DateTimeToQDateTime(EncodeDate(2024, 2, 29)));
    EXPECT_EQ(grid->GetDates(1, 1).date(), QDate(2024, 2, 29));
}

namespace {
// Corrects "bad" into "good".
class TFixingChecker : public TZvStringGridCheck {
public:
    using TZvStringGridCheck::TZvStringGridCheck;
    // Only the exact text "bad" is changed; anything else is returned as it came.
    String Correct(int, int, const String& s) override { return s == "bad" ? String("good") : s; }
    int Started = 0, Stopped = 0;
    void StartCheck() override { ++Started; }
    void StopCheck() override { ++Stopped; }
};
}   // namespace

TEST_F(GridModel, CheckingVisitsEveryCellAndReportsCorrections)
{
    // Without a checker the grid counts as checked.
    EXPECT_TRUE(grid->CheckGrid(false));
    auto* checker = new TFixingChecker(form.get());
    checker->SetUseCorrect(true);
    grid->SetCellChecker(checker);
    grid->SetCellEx(1, 1, "bad");
    grid->SetCellEx(2, 2, "bad");
    // Two cells were corrected, so the check reports false and the cells now hold "good".
    EXPECT_FALSE(grid->CheckGrid(false));
    EXPECT_EQ(grid->GetCellEx(1, 1), String("good"));
    EXPECT_EQ(grid->GetCellEx(2, 2), String("good"));
    // One check pass calls StartCheck and StopCheck once each, however many cells it visits.
    EXPECT_EQ(checker->Started, 1);
    EXPECT_EQ(checker->Stopped, 1);
    // A second pass finds nothing left to correct and reports true.
    EXPECT_TRUE(grid->CheckGrid(false));
}

// ---- Footer ---------------------------------------------------------------------------------------------------------------

TEST_F(GridModel, FooterCalculations)
{
    grid->SetRowCount(7);   // one fixed row, five data rows, the footer row
    grid->FloatingFooter()->SetVisible(true);
    // Column 1 of rows 1 to 5: the "x" is counted but adds nothing, so COUNT is 5, SUM 1+2+4+3 =
    // 10.00, AVG 10/5 = 2.00 with the "x" in the divisor, MIN 1, MAX 4 and DISTINCT 5.
    const String data[] = {"1", "2", "x", "4", "3"};
    for (int r = 0; r < 5; ++r) grid->SetCellEx(1, r + 1, data[r]);
    struct Case {
        TColumnCalcType kind;
        const char* shown;
    };
    RegionalScope regional(u'.', u',');
    const Case cases[] = {
        {TColumnCalcType::acCOUNT, "5"}, {TColumnCalcType::acSUM, "10.00"}, {TColumnCalcType::acAVG, "2.00"},
        {TColumnCalcType::acMIN, "1.00"}, {TColumnCalcType::acMAX, "4.00"}, {TColumnCalcType::acDISTINCT, "5.00"},
    };
    for (const Case& k : cases) {
        grid->GetCellProperties(1, 6)->SetCalcType(k.kind);
        // -1 calculates every column; the calls below with 1 calculate column 1 only.
        grid->CalcFooter(-1);
        EXPECT_EQ(grid->GetCellEx(1, 6), String(k.shown)) << int(k.kind);
    }
    grid->GetCellProperties(1, 6)->SetCalcType(TColumnCalcType::acCUSTOM);
    // For acCUSTOM the text the handler gives is written, here naming the footer cell's column and
    // row.
    grid->OnFooterCalc = [](TObject*, int c, int r, String& v) { v = QStringLiteral("custom %1,%2").arg(c).arg(r); };
    grid->CalcFooter(1);
    EXPECT_EQ(grid->GetCellEx(1, 6), String("custom 1,6"));
    // Without the grid's handler the footer's own is asked; with hidden rows
    // taken in, the index counts them.
    grid->OnFooterCalc = nullptr;
    grid->FloatingFooter()->OnCalcFooter = [](TObject*, int c, int r, String& v) {
        v = QStringLiteral("own %1,%2").arg(c).arg(r);
    };
    // Row 2 is hidden, so the footer handler's row index depends on whether hidden rows are
    // counted: 6 with them, 5 without.
    grid->HideRow(2);
    grid->FloatingFooter()->SetCalculateHiddenRows(true);
    grid->CalcFooter(1);
    EXPECT_EQ(grid->GetCellEx(1, grid->RowCount() - 1), String("own 1,6"));
    grid->FloatingFooter()->SetCalculateHiddenRows(false);
    grid->CalcFooter(1);
    EXPECT_EQ(grid->GetCellEx(1, grid->RowCount() - 1), String("own 1,5"));
    grid->FloatingFooter()->OnCalcFooter = nullptr;
    // With neither handler set, a custom footer cell is emptied.
    grid->CalcFooter(1);
    EXPECT_EQ(grid->GetCellEx(1, grid->RowCount() - 1), String()) << "without a handler the cell is emptied";
    grid->UnHideRowsAll();
    grid->SetCellEx(1, 6, "custom");

    // Hidden footer: nothing changes.
    grid->FloatingFooter()->SetVisible(false);
    grid->GetCellProperties(1, 6)->SetCalcType(TColumnCalcType::acSUM);
    grid->CalcFooter(-1);
    EXPECT_EQ(grid->GetCellEx(1, 6), String("custom"));
}

TEST_F(GridModel, FooterOverHiddenRowsTakesTheRealRowsOnly)
{
    grid->SetRowCount(7);   // one fixed row, five data rows, the footer row
    grid->FloatingFooter()->SetVisible(true);
    const String data[] = {"1", "2", "x", "4", "3"};
    for (int r = 0; r < 5; ++r) grid->SetCellEx(1, r + 1, data[r]);
    // Hiding row 2 takes out the "2": counted hidden, SUM is 10 and COUNT 5; not counted, SUM
    // 1+4+3 = 8 and COUNT 4.
    grid->HideRow(2);   // the "2"
    RegionalScope regional(u'.', u',');
    struct Case {
        bool hiddenToo;
        TColumnCalcType kind;
        const char* shown;
    };
    const Case cases[] = {
        {true, TColumnCalcType::acSUM, "10.00"}, {true, TColumnCalcType::acCOUNT, "5"},
        {true, TColumnCalcType::acMAX, "4.00"},  {false, TColumnCalcType::acSUM, "8.00"},
        {false, TColumnCalcType::acCOUNT, "4"},  {false, TColumnCalcType::acMIN, "1.00"},
    };
    for (const Case& k : cases) {
        grid->FloatingFooter()->SetCalculateHiddenRows(k.hiddenToo);
        const int footer = grid->RowCount() - 1;
        grid->GetCellProperties(1, footer)->SetCalcType(k.kind);
        // Twice: the footer's own figure never joins the next calculation.
        grid->CalcFooter(-1);
        grid->CalcFooter(-1);
        EXPECT_EQ(grid->GetCellEx(1, footer), String(k.shown)) << k.hiddenToo << " " << int(k.kind);
    }
}

TEST_F(GridModel, DisjunctCellsAreListedOnce)
{
    grid->MouseActions()->SetDisjunctCellSelect(true);
    // Selecting a cell twice lists it once, so two cells are listed after three calls.
    grid->SetSelectedCells(1, 2, true);
    grid->SetSelectedCells(1, 2, true);
    grid->SetSelectedCells(2, 1, true);
    EXPECT_EQ(grid->SelectedCellsCount(), 2);
    EXPECT_TRUE(grid->GetSelectedCells(1, 2));
    EXPECT_FALSE(grid->GetSelectedCells(2, 2));
    grid->SetSelectedCells(1, 2, false);
    // Clearing a cell that is already cleared changes nothing, leaving only (2,1).
    grid->SetSelectedCells(1, 2, false);
    EXPECT_EQ(grid->SelectedCellsCount(), 1);
    EXPECT_EQ(grid->SelectedCell(0).X, 2);
    EXPECT_EQ(grid->SelectedCell(0).Y, 1);
}

TEST_F(GridModel, LookNames)
{
    EXPECT_EQ(TZvStringGrid::LookName(TGridLook::glWin7), String("glWin7"));
    EXPECT_EQ(TZvStringGrid::LookDisplayName(TGridLook::glXP), String("Windows XP"));
    // glCustom has no name and gives the empty String.
    EXPECT_EQ(TZvStringGrid::LookName(TGridLook::glCustom), String());
}

TEST_F(GridModel, CustomLookKeepsColoursButResetsScrollAndBorder)
{
    grid->SetLook(TGridLook::glStandard);
    EXPECT_EQ(grid->SelectionColor(), clHighlight);
    grid->SetScrollType(TScrollType::ssFlat);
    // Going to the custom look keeps the selection colour, puts the scroll type back to normal and
    // sets the border colour.
    grid->SetLook(TGridLook::glCustom);
    EXPECT_EQ(grid->SelectionColor(), clHighlight);
    EXPECT_EQ(grid->ScrollType(), TScrollType::ssNormal);
    EXPECT_EQ(grid->BorderColor(), TColor(0xB99D7F));
}

// ---- Cell frame and keys over merged cells ----------------------------------------------------------------------------------

namespace {
// Opens the grid's KeyDown to the test through Press, with no shift keys held.
class TKeyGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    void Press(WORD key) { KeyDown(key, {}); }
};
}   // namespace

TEST(GridMergedKeys, RightAndDownLeaveAMergedAreaInOneStep)
{
    TGridOnForm<TKeyGrid> on;
    auto* grid = on.PlaceGrid();
    grid->SetColCount(6);
    grid->SetRowCount(6);
    // The area covers columns 2 to 3 and rows 2 to 3, so a step off it goes past both of its
    // columns or rows at once.
    grid->MergeCells(2, 2, 2, 2);
    struct Case {
        const char* name;
        WORD key;
        TGridCoord from, to;
    };
    // Right from the base lands on column 4 and down on row 4; a step left or up from a covered
    // cell lands just outside the area; a step left onto the area from (4,3) ends on its base
    // (2,2).
    const Case cases[] = {
        {"right", VK_RIGHT, {2, 2}, {4, 2}},
        {"down", VK_DOWN, {2, 2}, {2, 4}},
        {"left from a covered cell", VK_LEFT, {3, 3}, {1, 3}},
        {"up from a covered cell", VK_UP, {3, 3}, {3, 1}},
        {"left onto the area ends on its base", VK_LEFT, {4, 3}, {2, 2}},
    };
    for (const Case& k : cases) {
        grid->GotoCell(k.from.X, k.from.Y);
        grid->Press(k.key);
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), k.to) << k.name;
    }
}

TEST_F(GridModel, CellFrameDrawsTheLinesOfTheCellsKind)
{
    TBitmap bitmap;
    bitmap.SetSize(200, 80);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(0x00FF00);
    // The whole bitmap gets one colour first, so a pixel still holding it shows where the cell
    // painted nothing.
    canvas->FillRect(TRect{0, 0, 200, 80});

    grid->SetGridLineColor(0x0000FF);
    // Clear of the fixed column and row, which a scrolling cell never paints over.
    const TRect normal{70, 30, 134, 52};
    grid->PaintCellExt(canvas, 2, 2, normal, {});
    // Grid lines go on the cell's last row and last column of pixels, not inside.
    EXPECT_EQ(canvas->Pixels(100, normal.Bottom - 1), TColor(0x0000FF));   // bottom line
    EXPECT_EQ(canvas->Pixels(normal.Right - 1, 40), TColor(0x0000FF));     // right line
    EXPECT_NE(canvas->Pixels(100, 40), TColor(0x0000FF));                  // inside

    // A cell scrolled partly under the fixed column stays out of it.
    grid->PaintCellExt(canvas, 2, 2, TRect{10, 30, 74, 52}, {});
    // Pixel 40 lies under the fixed column and keeps the background; pixel 70, where the fixed
    // column ends, takes the line.
    EXPECT_EQ(canvas->Pixels(40, 51), TColor(0x00FF00));
    EXPECT_EQ(canvas->Pixels(70, 51), TColor(0x0000FF));

    grid->SetGridFixedLineColor(0xFF0000);
    const TRect fixed{140, 30, 180, 52};
    // Column 0 is fixed, so its line takes the fixed line colour.
    grid->PaintCellExt(canvas, 0, 2, fixed, {});
    EXPECT_EQ(canvas->Pixels(160, fixed.Bottom - 1), TColor(0xFF0000));

    // The hidden last row paints as plain background.
    grid->SetHideLastRow(true);
    grid->SetColor(0x123456);
    // With the last row hidden its cell paints in the grid's colour, line included.
    grid->PaintCellExt(canvas, 2, grid->RowCount() - 1, normal, {});
    EXPECT_EQ(canvas->Pixels(100, normal.Bottom - 1), TColor(0x123456));
}

TEST_F(GridModel, HeadersGoIntoTheFixedRowAndColumn)
{
    TStringList headers;
    headers.Add("No.");
    headers.Add("Name\\nfirst");
    // Headers go into row 0 from column 0 on, and a written "\n" in a header becomes a carriage
    // return.
    grid->SetColumnHeaders(&headers);
    EXPECT_EQ(grid->GetCellEx(0, 0), String("No."));
    EXPECT_EQ(grid->GetCellEx(1, 0), String("Name\rfirst"));
    grid->ClearColumnHeaders();
    EXPECT_EQ(grid->GetCellEx(1, 0), String());

    TStringList rows;
    rows.Add("");
    rows.Add("first");
    // Row headers start at row 0, so the first list entry, empty here, goes to the corner and
    // "first" to row 1.
    grid->SetRowHeaders(&rows);
    EXPECT_EQ(grid->GetCellEx(0, 1), String("first"));

    grid->SetEditMask("999");
    // EditMaskHook gives the grid's edit mask for a data cell.
    EXPECT_EQ(grid->EditMaskHook(1, 1), String("999"));
}

TEST_F(GridModel, ClearRectFreesObjectsUnlessTextOnly)
{
    int changes = 0;
    grid->OnCellsChanged = [&](TObject*, TRect) { ++changes; };
    grid->SetCellEx(1, 1, "a");
    grid->GetCellProperties(1, 1)->SetGraphicObject(new TCellGraphic);
    grid->SetCellEx(2, 1, "b");
    grid->GetCellProperties(2, 1);
    grid->SetClearTextOnly(true);
    // Text only: the cell's text is emptied while its properties object stays.
    grid->ClearRect(2, 1, 2, 1);
    EXPECT_EQ(grid->GetCellEx(2, 1), String());
    EXPECT_TRUE(grid->HasCellObject(2, 1));
    grid->SetClearTextOnly(false);
    // Not text only: every cell in the range loses its object too, and each ClearRect fires
    // OnCellsChanged once, two in all.
    grid->ClearRect(1, 1, 2, 1);
    EXPECT_FALSE(grid->HasCellObject(1, 1));
    EXPECT_FALSE(grid->HasCellObject(2, 1));
    EXPECT_EQ(changes, 2);
}

// ---- Following the owner form's size ----------------------------------------------------------------------
namespace {

// Records the order in which grids and the form report a resize, each entry the name of the one
// that resized.
struct FormFollow : BareGridOnForm<> {
    std::vector<String> log;

    TZvStringGrid* AddGrid(const String& name)
    {
        // Each grid starts at 200 by 100 on a form of 400 by 300, so a form grown by 30 and 20
        // makes it 230 by 120.
        auto* grid = BareGridOnForm::AddGrid(0, 0, 200, 100);
        grid->SetSizeWithForm(true);
        grid->OnResize = [this, name](TObject*) { log.push_back(name); };
        return grid;
    }
    void SetUp() override
    {
        // The form's size is set before any grid is added, so every grid's growth counts from 400
        // by 300.
        form->SetBounds(0, 0, 400, 300);
        form->OnResize = [this](TObject*) { log.push_back(QStringLiteral("form")); };
    }
};

TEST_F(FormFollow, GridsFollowTheLastCreatedFirstAndTheFormsHandlerLast)
{
    TZvStringGrid* first = AddGrid(QStringLiteral("first"));
    TZvStringGrid* second = AddGrid(QStringLiteral("second"));
    log.clear();
    form->SetBounds(0, 0, 430, 320);
    // The grid made last resizes first and the form's own handler runs after all grids.
    EXPECT_EQ(log, (std::vector<String>{"second", "first", "form"}));
    for (TZvStringGrid* g : {first, second}) {
        EXPECT_EQ(g->Width(), 230);
        EXPECT_EQ(g->Height(), 120);
    }
}

TEST_F(FormFollow, AGridThatGoesLeavesTheOthersAndTheFormsHandlerInPlace)
{
    TZvStringGrid* first = AddGrid(QStringLiteral("first"));
    TZvStringGrid* second = AddGrid(QStringLiteral("second"));
    // A deleted grid drops out of the order; once both are gone only the form's handler runs.
    delete first;
    log.clear();
    form->SetBounds(0, 0, 410, 310);
    EXPECT_EQ(log, (std::vector<String>{"second", "form"}));
    delete second;
    log.clear();
    form->SetBounds(0, 0, 420, 320);
    EXPECT_EQ(log, (std::vector<String>{"form"}));
}

TEST_F(FormFollow, TheFormsHandlerRaisesToItsCaller)
{
    AddGrid(QStringLiteral("grid"));
    // An exception thrown in the form's handler reaches the caller of SetBounds.
    form->OnResize = [](TObject*) { throw Exception(QStringLiteral("form handler")); };
    EXPECT_THROW(form->SetBounds(0, 0, 500, 400), Exception);
}

TEST_F(FormFollow, AFormShrunkPastTheGridLeavesItsSize)
{
    TZvStringGrid* grid = AddGrid(QStringLiteral("grid"));
    // The form shrinks by 210, which would make the grid -10 wide; the width stays 200.
    form->SetBounds(0, 0, 190, 300);
    EXPECT_EQ(grid->Width(), 200) << "a width of -10 is not taken";
    // Counted from 400, the last form width followed, growing to 420 adds 20 to the grid's 200.
    form->SetBounds(0, 0, 420, 300);
    EXPECT_EQ(grid->Width(), 220) << "the next size counts from the form size last followed";
    // Switched off, the grid keeps its width whatever the form does.
    grid->SetSizeWithForm(false);
    form->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(grid->Width(), 220);
}

} // namespace

// Every cell accessor that takes a real column, driven on a shown grid whose
// column 1 is hidden: real column 2 shows as display column 1, so an accessor
// that mixes the two reads, writes or repaints the neighbour. Merged areas,
// hidden rows and the sort's cross-reference are mixed in where an accessor
// has its own rule for them.

#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"

#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/support/ZvGridButton.h"

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// Records the display cells painted by the toolkit's own paint passes.
class TPaintLog : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    // Display cells (display column, row) painted since the last Settle; a set, so a cell painted
    // twice in one pass counts once.
    std::set<std::pair<int, int>> Painted;
    // Records the cell and then calls the base painter, so the grid looks the same while the log
    // shows which display cells the toolkit actually repainted.
    void PaintCellContents(TCanvas* ACanvas, int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        Painted.insert({ACol, ARow});
        TZvStringGrid::PaintCellContents(ACanvas, ACol, ARow, ARect, AState);
    }
};

// Each test gets a 600x400 grid on a 620x420 form, 6 columns and 8 rows, every cell holding "c:r"
// of its real column and row, with real column 1 hidden. Any text read back names the cell it came
// from, e.g. "2:3" is real column 2, row 3.
struct AccessMap : ::testing::Test {
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPaintLog* grid = nullptr;

    // Some tests call SetUp again inside their case loops: each call puts a fresh grid into `grid`
    // on the same form, so every case starts from the same texts, the same hidden column and no
    // cell properties.
    void SetUp() override
    {
        // Called in both SetUp and TearDown, so simulated key states from one test or case do not
        // carry into the next.
        ClearKeyStates();
        form->SetBounds(0, 0, 620, 420);
        grid = new TPaintLog(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 600, 400);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 6; ++c) grid->SetCellEx(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
        // From here on RealColIndex(d) is d + 1 for display columns d >= 1, e.g. RealColIndex(1)
        // == 2.
        grid->HideColumn(1);   // real 2..5 show at 1..4
        form->Show();
        // Focus goes to the grid before settling, so the simulated keys in later tests reach it.
        grid->SetFocus();
        // Drains the paints of the first show, so the first RepaintedBy of a test sees only its
        // own step.
        Settle();
    }
    void TearDown() override { ClearKeyStates(); }

    // Runs pending events and then empties the paint log, so the next read of Painted covers only
    // what happens afterwards.
    void Settle()
    {
        // A fixed three passes, so paints posted while earlier events were handled get their turn
        // too.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        grid->Painted.clear();
    }
    // The display cells that the step made the toolkit paint again; the
    // area the window was asked to repaint is kept in Asked. (A cell beside
    // that area paints too, for the pixels its frames reach into it.)
    QRegion Asked;
    // Settles first, runs the step with a spy on the grid's window that adds every paint event's
    // region to Asked, drains the events the step caused, then returns the display cells painted
    // in that time.
    std::set<std::pair<int, int>> RepaintedBy(const std::function<void()>& step)
    {
        // Holds a reference to the fixture's Asked, so the region outlives the spy object.
        struct TAskedSpy : QObject {
            QRegion& Region;
            explicit TAskedSpy(QRegion& r) : Region(r) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) Region += static_cast<QPaintEvent*>(e)->region();
                // Returning false lets the paint event go on to the grid, so the grid still paints
                // and logs its cells.
                return false;
            }
        };
        // Settled before Asked is reset, so paints owed to earlier steps are neither in Asked nor
        // in Painted.
        Settle();
        Asked = QRegion();
        TAskedSpy spy(Asked);
        // Installed on the window handle, because that is the object the paint events are sent to.
        grid->Handle()->installEventFilter(&spy);
        step();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // The spy lives on this function's stack, so it is taken off the window before the
        // function returns.
        grid->Handle()->removeEventFilter(&spy);
        return grid->Painted;
    }
    // True when the display cell (c, r) is in the set.
    static bool Holds(const std::set<std::pair<int, int>>& s, int c, int r) { return s.count({c, r}) > 0; }
    // The whole of a shown column from the top of the client area to its bottom.
    QRect ColumnStrip(int c) const
    {
        // Row 0's cell only gives the column's left edge and width; the height is the client
        // area's, so the strip spans the header and every data row.
        const TRect r = grid->CellRect(c, 0);
        return QRect(r.Left, 0, r.Width(), grid->ClientHeight());
    }
};

}  // namespace

// ---- Texts and objects by real column ----------------------------------------------------------------------------

TEST_F(AccessMap, TextAccessorsReadAndWriteTheRealColumnAndRepaintWhereItShows)
{
    // Appends "!" to every text that goes through the display hook, so a read through the hook
    // ("2:3!") can be told from a plain read of the store ("2:3").
    grid->OnGetDisplText = [](TObject*, int, int, String& v) { v += "!"; };
    // Each case pairs a reader and a writer that both take a real column; only the GridCells pair
    // reads the store without the hook.
    struct Case {
        const char* name;
        std::function<String(int, int)> read;
        std::function<void(int, int, const String&)> write;
        const char* expected;   // read of real column 2, row 3
    } cases[] = {
        {"AllCells", [&](int c, int r) { return grid->GetCellsEx(c, r); },
         [&](int c, int r, const String& v) { grid->SetCellsEx(c, r, v); }, "2:3!"},
        {"AllGridCells", [&](int c, int r) { return grid->GetGridCellsEx(c, r); },
         [&](int c, int r, const String& v) { grid->SetGridCellsEx(c, r, v); }, "2:3"},
        {"AllWideCells", [&](int c, int r) { return grid->GetWideCellsEx(c, r); },
         [&](int c, int r, const String& v) { grid->SetWideCellsEx(c, r, v); }, "2:3!"},
        {"WideCells", [&](int c, int r) { return grid->GetWideCells(c, r); },
         [&](int c, int r, const String& v) { grid->SetWideCells(c, r, v); }, "2:3!"},
        {"UnSortedCells", [&](int c, int r) { return grid->GetUnSortedCell(c, r); },
         [&](int c, int r, const String& v) { grid->SetUnSortedCell(c, r, v); }, "2:3!"},
    };
    // Each case reads real column 2, row 3, writes "new" there while watching the repaint, checks
    // the store and both neighbours, then puts "2:3" back so the next case reads the same text.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.read(2, 3), String(k.expected));
        const auto painted = RepaintedBy([&] { k.write(2, 3, "new"); });
        EXPECT_EQ(grid->GetGridCell(2, 3), String("new"));
        // An accessor that took the display column as a real one would have written to this hidden
        // column 1.
        EXPECT_EQ(grid->GetGridCell(1, 3), String("1:3")) << "the hidden neighbour keeps its text";
        EXPECT_EQ(grid->GetGridCell(3, 3), String("3:3"));
        // Display column 1 shows real column 2, so that is where the written cell must be
        // repainted.
        EXPECT_TRUE(Holds(painted, 1, 3)) << "real column 2 is painted at display column 1";
        // SetGridCell writes the store directly, which puts the text back for the next case.
        grid->SetGridCell(2, 3, "2:3");
    }
    // The hidden column itself stays addressable.
    grid->SetCellsEx(1, 4, "kept");
    // The store read returns "kept" without "!", because GetGridCellsEx does not go through the
    // display hook.
    EXPECT_EQ(grid->GetGridCellsEx(1, 4), String("kept"));
    // With the column shown again, display and real columns match, so display column 1 is real
    // column 1.
    grid->UnHideColumn(1);
    // GetCellEx goes through the display hook, hence the "!" after the text written while the
    // column was hidden.
    EXPECT_EQ(grid->GetCellEx(1, 4), String("kept!"));
}

TEST_F(AccessMap, ReadOnlyTextAccessorsAndObjectsTakeTheRealColumn)
{
    // The tags are markup; the stripped read below drops them and keeps "bold text".
    grid->SetCellEx(2, 3, "<b>bold</b> text");
    // Three lines separated by \r, so a line count read from the wrong column would give 3 instead
    // of 1.
    grid->SetCellEx(1, 3, "one\rtwo\rthree");   // the hidden neighbour, which must not be read
    EXPECT_EQ(grid->GetStrippedCell(2, 3), String("bold text"));
    // One line for real column 2 and three for real column 1, so each count comes from the column
    // asked for.
    EXPECT_EQ(grid->GetLinesInCell(2, 3), 1);
    EXPECT_EQ(grid->GetLinesInCell(1, 3), 3);

    // Any object address will do; only its identity is compared.
    TObject marker;
    grid->SetObjectsEx(2, 3, &marker);
    EXPECT_EQ(grid->GetObjectsEx(2, 3), &marker);
    // The hidden neighbour and real column 3 get no object, so the write went to real column 2
    // alone.
    EXPECT_EQ(grid->GetObjectsEx(1, 3), nullptr);
    EXPECT_EQ(grid->GetObjectsEx(3, 3), nullptr);
    // Through a hidden row too: the object leaves and comes back with its row.
    grid->HideRow(3);
    // Row 3 is hidden now, yet the Ex accessor still finds its object and its text by the real
    // row.
    EXPECT_EQ(grid->GetObjectsEx(2, 3), &marker);
    EXPECT_EQ(grid->GetCellsEx(2, 3), String("<b>bold</b> text"));
    grid->UnHideRow(3);
    // After the row is shown again the plain GetObjectEx reads it as well.
    EXPECT_EQ(grid->GetObjectEx(2, 3), &marker);
    // Cleared before the test ends, so the grid keeps no pointer to the stack object after it is
    // gone.
    grid->SetObjectsEx(2, 3, nullptr);

    // The header of a hidden column is found like any other; the lower of two equal ones wins.
    grid->SetCellEx(4, 0, "1:0");
    // Of the two equal headers the lower real index, 1, is returned; a header that appears nowhere
    // gives -1.
    EXPECT_EQ(grid->ColumnByHeader("1:0"), 1);
    EXPECT_EQ(grid->ColumnByHeader("nothing"), -1);
}

TEST_F(AccessMap, AllColWidthsRemembersTheHiddenColumnAndSizesTheShownOneWhereItIs)
{
    // GetAllColWidths takes a real column, so the hidden column still reports a width above zero.
    const int hiddenWidth = grid->GetAllColWidths(1);
    EXPECT_GT(hiddenWidth, 0);
    // Sets the hidden real column 1; ColWidths below is indexed by display column.
    grid->SetAllColWidths(1, 91);
    EXPECT_EQ(grid->ColWidths(1), grid->GetAllColWidths(2)) << "display column 1 is real column 2";
    // The width just written to hidden real column 1 must not show up on screen.
    EXPECT_NE(grid->ColWidths(1), 91) << "a hidden column's width changes nothing on screen";
    // Real column 3 shows at display column 2, so the 77 appears there.
    grid->SetAllColWidths(3, 77);
    EXPECT_EQ(grid->ColWidths(2), 77);
    EXPECT_EQ(grid->GetAllColWidths(3), 77);
    // Showing the column again shifts the display indices back: display 1 is real 1 (91) and
    // display 3 is real 3 (77).
    grid->UnHideColumn(1);
    EXPECT_EQ(grid->ColWidths(1), 91) << "the remembered width comes back with the column";
    EXPECT_EQ(grid->ColWidths(3), 77);
}

// ---- Per-cell properties ---------------------------------------------------------------------------------------------

TEST_F(AccessMap, EachCellPropertyIsReadAndWrittenOnItsRealCellAndRepaintedWhereItShows)
{
    // All four font attributes differ from a plain cell's, so the Fonts case can check that
    // SetFonts copies each of them.
    TFont font;
    font.SetName("Courier");
    font.SetSize(13);
    font.SetStyle(TFontStyles{TFontStyle::fsUnderline});
    font.SetColor(clMaroon);
    // isDefault is the reading of a cell that has no properties, write sets one property, and
    // isWritten checks that it took effect.
    struct Case {
        const char* name;
        std::function<bool(int, int)> isDefault;   // the read of a cell without properties
        std::function<void(int, int)> write;
        std::function<bool(int, int)> isWritten;
    } cases[] = {
        {"Colors", [&](int c, int r) { return grid->GetColors(c, r) == clNone; },
         [&](int c, int r) { grid->SetColors(c, r, clRed); }, [&](int c, int r) { return grid->GetColors(c, r) == clRed; }},
        {"ColorsTo", [&](int c, int r) { return grid->GetColorsTo(c, r) == clNone; },
         [&](int c, int r) { grid->SetColorsTo(c, r, clLime); },
         [&](int c, int r) { return grid->GetColorsTo(c, r) == clLime; }},
        {"Gradients",
         [&](int c, int r) { return grid->GetGradientDir(c, r) == TCellGradientDirection::GradientVertical; },
         [&](int c, int r) { grid->SetGradientDir(c, r, TCellGradientDirection::GradientHorizontal); },
         [&](int c, int r) { return grid->GetGradientDir(c, r) == TCellGradientDirection::GradientHorizontal; }},
        {"FontColors", [&](int c, int r) { return grid->GetFontColors(c, r) == clNone; },
         [&](int c, int r) { grid->SetFontColors(c, r, clBlue); },
         [&](int c, int r) { return grid->GetFontColors(c, r) == clBlue; }},
        {"FontStyles", [&](int c, int r) { return grid->GetFontStyles(c, r).Empty(); },
         [&](int c, int r) { grid->SetFontStyles(c, r, TFontStyles{TFontStyle::fsBold}); },
         [&](int c, int r) { return grid->GetFontStyles(c, r).Contains(TFontStyle::fsBold); }},
        {"FontSizes", [&](int c, int r) { return grid->GetFontSizes(c, r) == 0; },
         [&](int c, int r) { grid->SetFontSizes(c, r, 17); }, [&](int c, int r) { return grid->GetFontSizes(c, r) == 17; }},
        {"FontNames", [&](int c, int r) { return grid->GetFontNames(c, r).isEmpty(); },
         [&](int c, int r) { grid->SetFontNames(c, r, "Serif"); },
         [&](int c, int r) { return grid->GetFontNames(c, r) == "Serif"; }},
        {"Fonts", [&](int c, int r) { return grid->GetFontNames(c, r).isEmpty(); },
         [&](int c, int r) { grid->SetFonts(c, r, &font); },
         [&](int c, int r) {
             // SetFonts must carry the name, size, style and colour of the font over to the cell.
             return grid->GetFontNames(c, r) == "Courier" && grid->GetFontSizes(c, r) == 13 &&
                    grid->GetFontStyles(c, r).Contains(TFontStyle::fsUnderline) && grid->GetFontColors(c, r) == clMaroon;
         }},
        {"Alignments", [&](int c, int r) { return grid->GetAlignments(c, r) == TAlignment::taLeftJustify; },
         [&](int c, int r) { grid->SetAlignments(c, r, TAlignment::taRightJustify); },
         [&](int c, int r) { return grid->GetAlignments(c, r) == TAlignment::taRightJustify; }},
        {"ReadOnly", [&](int c, int r) { return !grid->GetReadOnly(c, r); },
         [&](int c, int r) { grid->SetReadOnly(c, r, true); }, [&](int c, int r) { return grid->GetReadOnly(c, r); }},
        {"WordWraps", [&](int, int) { return true; }, [&](int c, int r) { grid->SetWordWraps(c, r, !grid->WordWrap()); },
         [&](int c, int r) { return grid->GetWordWraps(c, r) != grid->WordWrap(); }},
    };
    // SetUp gives each case a fresh grid, so the property of an earlier case neither shows in this
    // one's default read nor creates the cell object beforehand.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        EXPECT_TRUE(k.isDefault(2, 3));
        // Reading a property of a cell without properties returns the default and creates no
        // property object.
        EXPECT_FALSE(grid->HasCellObject(2, 3)) << "a read makes no properties";
        const auto painted = RepaintedBy([&] { k.write(2, 3); });
        EXPECT_TRUE(k.isWritten(2, 3));
        EXPECT_TRUE(grid->HasCellObject(2, 3)) << "a write makes them";
        EXPECT_FALSE(grid->HasCellObject(1, 3)) << "the hidden neighbour is left alone";
        EXPECT_FALSE(grid->HasCellObject(3, 3));
        EXPECT_TRUE(Holds(painted, 1, 3)) << "real column 2 is painted at display column 1";
        // All of display cell (1,3) must lie inside the region the window was asked to repaint,
        // not just part of it.
        EXPECT_TRUE(QRegion(grid->CellRect(1, 3).ToQRect()).subtracted(Asked).isEmpty()) << "its whole cell";
        // Display column 2 shows real column 3; repainting there would mean the real index was
        // taken as a display index.
        EXPECT_FALSE(Asked.intersects(grid->CellRect(2, 3).ToQRect())) << "not the display column of the same number";
    }
}

// Colour and font writes made inside BeginUpdate/EndUpdate paint nothing until EndUpdate runs.
TEST_F(AccessMap, ColourWritesInsideAnUpdateWaitForItsEnd)
{
    TFont font;
    font.SetColor(clGreen);
    const auto painted = RepaintedBy([&] {
        grid->BeginUpdate();
        grid->SetColors(2, 3, clRed);
        // Real column 3, shown at display column 2.
        grid->SetFonts(3, 3, &font);
        // Checked while the update is still open: nothing has been painted yet.
        EXPECT_TRUE(grid->Painted.empty());
        grid->EndUpdate();
    });
    // The paint runs only after EndUpdate, when the events are drained.
    EXPECT_TRUE(Holds(painted, 1, 3)) << "the update's end paints what changed";
    EXPECT_EQ(grid->GetColors(2, 3), clRed);
    EXPECT_EQ(grid->GetFontColors(3, 3), clGreen);
}

TEST_F(AccessMap, RowColoursReachEveryRealColumnHiddenOnesIncluded)
{
    // The three row setters take a row only; the loop below checks that they reach every real
    // column, including the hidden one.
    grid->SetRowColor(3, clYellow);
    grid->SetRowFontColor(3, clNavy);
    grid->SetRowColorTo(3, clAqua);
    // Runs from the first non-fixed column to AllColCount, so hidden real column 1 is checked too.
    for (int c = grid->FixedCols(); c < grid->AllColCount(); ++c) {
        EXPECT_EQ(grid->GetColors(c, 3), clYellow) << c;
        EXPECT_EQ(grid->GetFontColors(c, 3), clNavy) << c;
        EXPECT_EQ(grid->GetColorsTo(c, 3), clAqua) << c;
    }
    // The fixed column 0 gets no colours, so it has no property object.
    EXPECT_FALSE(grid->HasCellObject(0, 3)) << "the fixed column is left alone";
    // Taking the colours back leaves cells that only carried colours without properties.
    grid->SetRowColorTo(3, clNone);
    grid->SetRowFontColor(3, clNone);
    grid->SetRowColor(3, clNone);
    // Checked from real column 1 up, the hidden column included.
    for (int c = 1; c < grid->AllColCount(); ++c) EXPECT_FALSE(grid->HasCellObject(c, 3)) << c;
}

// ---- Merged areas --------------------------------------------------------------------------------------------------

TEST_F(AccessMap, TheCurrentCellOfAMergedAreaIsItsBaseCell)
{
    // Same "!" hook as above, so reads through it can be told from plain store reads.
    grid->OnGetDisplText = [](TObject*, int, int, String& v) { v += "!"; };
    // Base cell real (2,3), two columns wide and two rows high, so the area covers real columns
    // 2..3 and rows 3..4.
    grid->MergeCells(2, 3, 2, 2);   // real 2..3, rows 3..4: display 1..2
    // The cursor on the area's last cell, reached with the keys.
    grid->SetCol(1);
    grid->SetRow(2);
    Simulate::Key(grid, Qt::Key_Down);
    Simulate::Key(grid, Qt::Key_Down);
    // Display column 1 holds real column 2 after the moves.
    ASSERT_EQ(grid->RealColIndex(grid->Col()), 2);
    struct Case {
        int col, row;   // the cursor: display column, grid row
    } cells[] = {{1, 3}, {2, 3}, {1, 4}, {2, 4}};
    // The cursor is put on each of the area's four display cells in turn.
    for (const Case& k : cells) {
        grid->FocusCell(k.col, k.row);
        SCOPED_TRACE(k.col * 10 + k.row);
        // From any cell of the area the current cell is the base cell, read from the store without
        // the hook.
        EXPECT_EQ(grid->CurrentCell(), String("2:3")) << "the stored text, no display hook";
        EXPECT_EQ(grid->ReadCurrentCellText(), String("2:3!")) << "what the cell shows";
    }
    // Display (2,4) is a covered cell, real (3,4); writing the current cell from there lands on
    // the base cell.
    grid->FocusCell(2, 4);
    grid->SetCurrentCell("joined");
    EXPECT_EQ(grid->GetGridCell(2, 3), String("joined"));
    // The covered cell's own stored text stays as it was.
    EXPECT_EQ(grid->GetGridCell(3, 4), String("3:4")) << "the covered cell keeps its own text";
    // The write path that takes the shown text also lands on the base cell.
    grid->WriteCurrentCellText("edited");
    EXPECT_EQ(grid->GetGridCell(2, 3), String("edited"));
    // The All... accessors land on the base cell through the store, hidden column or not.
    grid->SetCellsEx(3, 4, "through");
    EXPECT_EQ(grid->GetGridCell(2, 3), String("through"));
    // A read of covered real (3,3) also comes from the base cell, through the hook, hence
    // "through!".
    EXPECT_EQ(grid->GetCellsEx(3, 3), String("through!"));
}

// Beside a hidden column a merged area is still one cell to the keys and to the
// paint: the keys leave it in one step or land on its base cell, and only the
// base cell paints the area's contents.
TEST_F(AccessMap, AMergedAreaBesideAHiddenColumnMovesAndPaintsAsOneCell)
{
    // Same area as above: real 2..3, rows 3..4, shown at display 1..2.
    grid->MergeCells(2, 3, 2, 2);   // real 2..3, rows 3..4: display 1..2
    // Each step puts the cursor on a display cell, presses one key and expects the display cell it
    // lands on.
    const struct Step {
        Qt::Key key;
        int fromCol, fromRow, col, row;
    } steps[] = {
        {Qt::Key_Down, 1, 2, 1, 3},    // onto the area: its base cell
        {Qt::Key_Down, 1, 3, 1, 5},    // out of it in one step
        {Qt::Key_Right, 1, 3, 3, 3},
        {Qt::Key_Left, 3, 4, 1, 3},    // onto a covered cell, then to its base cell
        {Qt::Key_Up, 2, 5, 1, 3},
    };
    for (const Step& s : steps) {
        // The key code is printed in hex next to the starting display cell.
        SCOPED_TRACE(QStringLiteral("key %1 from %2,%3").arg(int(s.key), 0, 16).arg(s.fromCol).arg(s.fromRow).toStdString());
        grid->FocusCell(s.fromCol, s.fromRow);
        Simulate::Key(grid, s.key);
        EXPECT_EQ(grid->Col(), s.col);
        EXPECT_EQ(grid->Row(), s.row);
    }
    // Invalidate asks for the whole grid, so every cell that paints anything shows up in the log.
    const auto painted = RepaintedBy([&] { grid->Invalidate(); });
    EXPECT_TRUE(Holds(painted, 1, 3)) << "the base cell paints the area";
    // None of the three covered display cells paints contents of its own.
    for (const auto& [c, r] : {std::pair{2, 3}, std::pair{1, 4}, std::pair{2, 4}})
        EXPECT_FALSE(Holds(painted, c, r)) << "covered cell " << c << "," << r << " paints nothing of its own";
}

TEST_F(AccessMap, ACellControlCoversItsMergedAreaAndLeavesNothingRegisteredWhenTakenAway)
{
    // Area real 2..3, rows 3..4, shown at display 1..2.
    grid->MergeCells(2, 3, 2, 2);
    // The form owns the panel, and the grid only places it.
    auto* panel = new TPanel(form.get());
    // The control is registered at the base cell, by real column.
    grid->SetCellControls(2, 3, panel);
    EXPECT_EQ(grid->GetCellControls(2, 3), panel);
    // Real column 1 is the hidden column, outside the area, so it has no control.
    EXPECT_EQ(grid->GetCellControls(1, 3), nullptr);
    EXPECT_EQ(grid->NumCellControls(), 1);
    // Display columns 1 and 2, rows 3 and 4: asked of any cell of the area.
    for (const auto& [c, r] : {std::pair{1, 3}, {2, 3}, {1, 4}, {2, 4}}) {
        const TRect area = grid->CellRect(c, r);
        EXPECT_EQ(area.Width(), grid->ColWidths(1) + grid->ColWidths(2)) << c << "," << r;
        EXPECT_EQ(area.Height(), grid->RowHeights(3) + grid->RowHeights(4)) << c << "," << r;
    }
    // The panel sits one pixel up and to the left of the area and is one pixel wider and taller;
    // an area with Left 65 and Width 128 gives a panel with Left 64 and Width 129.
    const TRect area = grid->CellRect(1, 3);
    EXPECT_EQ(panel->Left(), area.Left - 1);
    EXPECT_EQ(panel->Top(), area.Top - 1);
    EXPECT_EQ(panel->Width(), area.Width() + 1);
    EXPECT_EQ(panel->Height(), area.Height() + 1);
    // Display column 3 lies outside the area, so its rectangle is one column wide.
    EXPECT_EQ(grid->CellRect(3, 3).Width(), grid->ColWidths(3)) << "the next shown column is a plain cell";
    // Registering the same control on the same cell again adds no second entry.
    grid->SetCellControls(2, 3, panel);   // the same cell again: still one entry
    EXPECT_EQ(grid->NumCellControls(), 1);
    // Setting null takes the control off the cell and empties the list of cell controls.
    grid->SetCellControls(2, 3, nullptr);
    EXPECT_EQ(grid->NumCellControls(), 0);
    EXPECT_EQ(grid->GetCellControls(2, 3), nullptr);
}

// ---- Clearing, trimming and colouring beside a hidden column -------------------------------------------------

TEST_F(AccessMap, RectangleOperationsMapDisplayColumnsWhenHiddenCellsAreSaved)
{
    // Each case runs on a fresh grid where hidden real column 1 holds " y " and real column 2,
    // shown at display 1, holds " x ".
    struct Case {
        const char* name;
        bool saveHidden;
        std::function<void()> run;
        // Names the real column the step changes; the other of the two must keep its padded text.
        int changedReal;     // the real column whose row-3 cell the step changes
        const char* after;   // its text afterwards
    } cases[] = {
        {"ClearRect saving hidden cells", true, [&] { grid->ClearRect(1, 3, 1, 3); }, 2, ""},
        {"ClearRect by store columns", false, [&] { grid->ClearRect(1, 3, 1, 3); }, 1, ""},
        {"TrimRect saving hidden cells", true, [&] { grid->TrimRect(1, 3, 1, 3); }, 2, "x"},
        {"TrimRect by store columns", false, [&] { grid->TrimRect(1, 3, 1, 3); }, 1, "y"},
        {"TrimRow", true, [&] { grid->TrimRow(3); }, 2, "x"},
    };
    // With SaveHiddenCells on, display rectangle (1,3)..(1,3) maps to real column 2; with it off,
    // the column index is used as a store column and real column 1 changes instead.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        // Written after SetUp, so the two cells are padded differently and a trim can be told from
        // a clear.
        grid->SetCellEx(1, 3, " y ");
        grid->SetCellEx(2, 3, " x ");
        grid->SetSaveHiddenCells(k.saveHidden);
        k.run();
        // Trimming turns " x " into "x" and " y " into "y"; clearing leaves an empty text.
        EXPECT_EQ(grid->GetGridCell(k.changedReal, 3), String(k.after));
        // The other one of the two columns, 1 or 2.
        const int other = k.changedReal == 1 ? 2 : 1;
        EXPECT_EQ(grid->GetGridCell(other, 3), String(other == 1 ? " y " : " x ")) << "the other one is untouched";
    }
}

// The selection is made with the keys on display cells, so the clear must map them to the real
// columns the user sees.
TEST_F(AccessMap, ClearingTheSelectionEmptiesTheCellsTheUserSees)
{
    // The hidden-cells option is on here, as in the cases above where display columns are mapped
    // to real ones.
    grid->SetSaveHiddenCells(true);
    // The colour gives the cell a property object, so the clear can be seen to drop properties as
    // well as text.
    grid->SetColors(2, 3, clRed);
    // Display cells (1,3)..(2,4) picked with the keys: real columns 2 and 3.
    grid->FocusCell(1, 3);
    // Shift+Right and Shift+Down grow the selection from display (1,3) to (2,4).
    Simulate::Key(grid, Qt::Key_Right, Qt::ShiftModifier);
    Simulate::Key(grid, Qt::Key_Down, Qt::ShiftModifier);
    // Clears real columns 2 and 3 in rows 3 and 4; hidden real 1 and real 4 keep their texts.
    grid->ClearSelection();
    for (int r : {3, 4}) {
        EXPECT_EQ(grid->GetGridCell(1, r), QStringLiteral("1:%1").arg(r)) << "the hidden column keeps its text";
        EXPECT_EQ(grid->GetGridCell(2, r), String());
        EXPECT_EQ(grid->GetGridCell(3, r), String());
        EXPECT_EQ(grid->GetGridCell(4, r), QStringLiteral("4:%1").arg(r));
    }
    EXPECT_FALSE(grid->HasCellObject(2, 3)) << "the cleared cell's properties went too";
}

TEST_F(AccessMap, ColumnOperationsTakeRealColumnsBesideAHiddenOne)
{
    // ColorRect takes real columns: real 2..3 and rows 2..3 get the colour, and their neighbours
    // get no property object.
    grid->ColorRect(2, 2, 3, 3, clYellow);
    for (int c : {2, 3})
        for (int r : {2, 3}) EXPECT_EQ(grid->GetColors(c, r), clYellow) << c << "," << r;
    EXPECT_FALSE(grid->HasCellObject(1, 2));
    EXPECT_FALSE(grid->HasCellObject(4, 2));

    // The text written here makes IsWideCell true for real column 2, while real column 1 is not a
    // wide cell.
    grid->SetCellEx(2, 5, "|\\0041");
    EXPECT_TRUE(grid->IsWideCell(2, 5));
    EXPECT_FALSE(grid->IsWideCell(1, 5));

    // MergeCols(2, 4, "+") joins real column 4's text onto real column 2's with "+" in each
    // non-header row; real 4 goes away, real 5 moves down to index 4 and AllColCount drops from 6
    // to 5.
    grid->MergeCols(2, 4, "+");
    // Row 5 gives the wide-cell text of real 2, then "+", then "4:5".
    EXPECT_EQ(grid->GetGridCell(2, 5), String("|\\0041+4:5"));
    EXPECT_EQ(grid->GetGridCell(2, 0), String("2:0")) << "the header row stays";
    EXPECT_EQ(grid->GetGridCell(4, 6), String("5:6")) << "real column 4 left; 5 moved up";
    EXPECT_EQ(grid->GetGridCell(1, 6), String("1:6"));
    EXPECT_TRUE(grid->IsHiddenColumn(1)) << "the hidden column stays hidden";
    EXPECT_EQ(grid->AllColCount(), 5);

    // ClearNormalCols(3, 1) empties real column 3 below the header; the header "3:0" stays.
    grid->ClearNormalCols(3, 1);
    EXPECT_EQ(grid->GetGridCell(3, 0), String("3:0"));
    EXPECT_EQ(grid->GetGridCell(3, 4), String());
    // Real column 2 keeps the joined text from the MergeCols above, e.g. "2:4+4:4" in row 4.
    EXPECT_EQ(grid->GetGridCell(2, 4), String("2:4+4:4"));
}

TEST_F(AccessMap, RowExtremesReadBaseCellsOnly)
{
    // Row 6 holds, by real column: empty, 100, 3, -4, 9 and text that is not a number.
    const char* row[] = {"", "100", "3", "-4", "9", "x"};
    for (int c = 0; c < 6; ++c) grid->SetCellEx(c, 6, row[c]);
    struct Case {
        int from, to;
        double min, max;
    } cases[] = {{2, 4, -4, 9}, {1, 2, 3, 100}, {2, 5, -4, 9}, {4, 4, 9, 9}};
    for (const Case& k : cases) {
        EXPECT_DOUBLE_EQ(grid->RowMin(6, k.from, k.to), k.min) << k.from << ".." << k.to;
        EXPECT_DOUBLE_EQ(grid->RowMax(6, k.from, k.to), k.max) << k.from << ".." << k.to;
    }
    // Cells covered by a merge do not count: the -4 lies under the area of column 2.
    grid->MergeCells(2, 6, 2, 1);
    EXPECT_DOUBLE_EQ(grid->RowMin(6, 2, 4), 3);
}

// ---- Sizing refused, the snapshot of a range, the search footer's look ------------------------------------------

TEST_F(AccessMap, TheApplicationMayKeepARowFromBeingSizedByDrag)
{
    // Row sizing is turned on, so a drag on a row border in the fixed column would resize the row.
    grid->SetOptions(grid->Options() + TGridOptions{goRowSizing});
    std::vector<int> asked;
    bool allow = false;
    // The handler records each row it is asked about and answers with the current value of allow.
    grid->OnRowSize = [&](TObject*, int ARow, bool& Allow) {
        asked.push_back(ARow);
        Allow = allow;
    };
    const TRect fixed = grid->CellRect(0, 3);
    // A point one pixel above row 3's bottom edge in the fixed column, on the border between rows
    // 3 and 4.
    const TPoint border{(fixed.Left + fixed.Right) / 2, fixed.Bottom - 1};
    const int height = grid->RowHeights(3);
    auto drag = [&] {
        Simulate::MouseDown(grid, border);
        Simulate::MouseMove(grid, {border.X, border.Y + 20}, Qt::LeftButton);
        Simulate::MouseUp(grid, {border.X, border.Y + 20});
    };
    // The first drag is refused: the handler is asked about row 3, but the height stays the same.
    drag();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), 3) << "asked for the row above the border";
    EXPECT_EQ(grid->RowHeights(3), height) << "refused: no sizing starts";
    allow = true;
    // Allowed now, the 20-pixel drag grows the row by more than 10 pixels.
    drag();
    EXPECT_GT(grid->RowHeights(3), height + 10);
}

TEST_F(AccessMap, ASnapshotOfARangeIsABorderlessFormOfItsCellsNotShown)
{
    // a is the bottom-right cell of the range and b the top-left, whichever corner the range names
    // first.
    const TRect a = grid->CellRect(2, 4), b = grid->CellRect(1, 2);   // corners in either order
    // The corners are given in reverse order; the form's size must still come from the top-left
    // and bottom-right cells.
    std::unique_ptr<TForm> shot(grid->SelectionToForm(TGridRect{2, 4, 1, 2}));
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->Visible());
    EXPECT_EQ(shot->BorderStyle(), TFormBorderStyle::bsNone);
    // From b.Left + 1 to a.Right + 2, both ends included: with b.Left 65 and a.Right 193 the form
    // is 195 - 66 + 1 = 130 pixels wide.
    EXPECT_EQ(shot->Width(), (a.Right + 2) - (b.Left + 1) + 1);
    EXPECT_EQ(shot->Height(), (a.Bottom + 2) - (b.Top + 1) + 1);
}

TEST_F(AccessMap, TheSearchFootersButtonsFollowTheControlStyle)
{
    struct Case {
        TGridControlStyle style;
        bool themeAdapt, flat;
    } cases[] = {{TGridControlStyle::csFlat, false, true},   {TGridControlStyle::csClassic, false, false},
                 {TGridControlStyle::csWinXP, false, false}, {TGridControlStyle::csTheme, false, false},
                 {TGridControlStyle::csWinXP, true, true},   {TGridControlStyle::csClassic, true, true}};
    for (const Case& k : cases) {
        grid->ControlLook()->SetControlStyle(k.style);
        grid->SearchFooter()->SetAutoThemeAdapt(k.themeAdapt);
        grid->SearchFooter()->SetVisible(true);
        // The colour differs from case to case, so each case changes the footer and makes it lay
        // out its buttons again with the new style.
        grid->SearchFooter()->SetColor(k.flat ? clYellow : clAqua);   // any change lays the footer out again
        EXPECT_EQ(grid->SearchPanel()->HighlightButton()->Flat(), k.flat) << int(k.style) << k.themeAdapt;
        grid->SearchFooter()->SetVisible(false);
    }
}

TEST_F(AccessMap, ChangingTheSearchFooterTakesTheHighlightingOutOfTheCells)
{
    grid->SearchFooter()->SetVisible(true);
    // Highlighting writes marks into the stored text of the matching cell, so the store read no
    // longer equals "2:3".
    grid->HilightInGrid(false, false, "2:3");
    ASSERT_NE(grid->GetGridCell(2, 3), String("2:3")) << "marked";
    grid->SearchFooter()->SetColor(clYellow);
    // With AlwaysHighLight off, a footer change leaves the marks in the cell.
    EXPECT_NE(grid->GetGridCell(2, 3), String("2:3")) << "a plain change keeps the marks";
    grid->SearchFooter()->SetAlwaysHighLight(true);
    // With AlwaysHighLight on, the next footer change takes the marks out and leaves the plain
    // stored text.
    grid->SearchFooter()->SetColor(clAqua);
    EXPECT_EQ(grid->GetGridCell(2, 3), String("2:3"));
}

TEST_F(AccessMap, ARowDraggedByItsHeaderMovesUnlessOnRowMoveSaysNo)
{
    grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
    const auto at = [&](int c, int r) {
        const TRect rc = grid->CellRect(c, r);
        return TPoint{(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    };
    struct Case {
        bool allow;
        const char* row6;   // the stored text of row 6 afterwards
    } cases[] = {{false, "2:6"}, {true, "2:3"}};
    for (const Case& k : cases) {
        SetUp();
        // SetUp has just made a new grid, so the moving option is set again on that grid.
        grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
        std::vector<int> asked;
        // The handler records each row it is asked about and answers with the case's allow.
        grid->OnRowMove = [&](TObject*, int ARow, bool& Allow) {
            asked.push_back(ARow);
            Allow = k.allow;
        };
        // The pointer is moved over row 3's header before the press, so the grid sees it there
        // first.
        Simulate::MouseMove(grid, at(0, 3));
        Simulate::MouseDown(grid, at(0, 3));
        // The pointer passes over the headers of rows 4 to 6 while the left button is held.
        for (int r = 4; r <= 6; ++r) Simulate::MouseMove(grid, at(0, r), Qt::LeftButton);
        Simulate::MouseUp(grid, at(0, 6));
        ASSERT_FALSE(asked.empty()) << k.allow;
        EXPECT_EQ(asked.front(), 3) << "the row being moved";
        EXPECT_EQ(grid->GetGridCell(2, 6), String(k.row6)) << k.allow;
        // The grid returns to its normal state whether the move was refused or carried out.
        EXPECT_EQ(grid->GridState(), gsNormal);
    }
}

TEST_F(AccessMap, SizingARowReportsTheHeightItWouldTake)
{
    grid->SetOptions(grid->Options() + TGridOptions{goRowSizing});
    std::vector<std::pair<int, int>> reported;
    // Each report gives the row and the height it would take at that point of the drag.
    grid->OnRowSizing = [&](TObject*, int ARow, int RowSize) { reported.emplace_back(ARow, RowSize); };
    const TRect fixed = grid->CellRect(0, 3);
    // The same border point as in the sizing test above: one pixel above row 3's bottom edge.
    const TPoint border{(fixed.Left + fixed.Right) / 2, fixed.Bottom - 1};
    Simulate::MouseMove(grid, border);
    Simulate::MouseDown(grid, border);
    Simulate::MouseMove(grid, {border.X, border.Y + 15}, Qt::LeftButton);
    Simulate::MouseUp(grid, {border.X, border.Y + 15});
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back().first, 3);
    // The last report matches the height the row has after release, within 2 pixels.
    EXPECT_NEAR(reported.back().second, grid->RowHeights(3), 2) << "what the row took on release";
}

TEST_F(AccessMap, TheRecordedColumnOrderFollowsAColumnDraggedBesideAHiddenOne)
{
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    // SetColumnOrder records the current layout, so moves can later be read back by their recorded
    // positions.
    grid->SetColumnOrder();   // display 0..4 hold real 0, 2, 3, 4, 5
    const auto at = [&](int c, int r) {
        const TRect rc = grid->CellRect(c, r);
        return TPoint{(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
    };
    // Display column 1 dragged by its header onto display column 3.
    Simulate::MouseMove(grid, at(1, 0));
    Simulate::MouseDown(grid, at(1, 0));
    for (int c = 2; c <= 3; ++c) Simulate::MouseMove(grid, at(c, 0), Qt::LeftButton);
    Simulate::MouseUp(grid, at(3, 0));
    // Display column 3 now shows the column that started at display 1, real column 2's data.
    ASSERT_EQ(grid->GetCellEx(grid->RealColIndex(3), 5), String("2:5")) << "the column moved";
    // Per the asserts, the column recorded at 1 is now at 3, position 3 holds recorded column 1,
    // and recorded column 2 moved from 2 to 1.
    EXPECT_EQ(grid->ColumnPosition(1), 3);
    EXPECT_EQ(grid->ColumnAtPosition(3), 1);
    EXPECT_EQ(grid->ColumnPosition(2), 1) << "the ones between moved one to the left";
    // GetOriginalCells reads by recorded column, so recorded column 1 is found at its new place.
    EXPECT_EQ(grid->GetOriginalCells(1, 5), String("2:5")) << "the recorded column wherever it shows";
    // Writing by recorded column reaches the same real column that display column 3 shows.
    grid->SetOriginalCells(1, 6, "there");
    EXPECT_EQ(grid->GetCellEx(grid->RealColIndex(3), 6), String("there"));
    EXPECT_TRUE(grid->IsHiddenColumn(1)) << "the hidden column stayed where it was";
}

TEST_F(AccessMap, ResettingTheColumnOrderPutsMovedColumnsBack)
{
    // Shown again, so all six columns take part in the moves and in the reset.
    grid->UnHideColumn(1);
    grid->SetColumnOrder();
    grid->MoveColumn(1, 4);
    grid->MoveColumn(5, 2);
    // After the two moves, display column 1 no longer holds real column 1.
    ASSERT_NE(grid->GetCellEx(1, 3), String("1:3"));
    // Puts every column back at the recorded position, so column c reads "c:3" again.
    grid->ResetColumnOrder();
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->GetCellEx(c, 3), QStringLiteral("%1:3").arg(c)) << c;
}

// A grid that never recorded its column order records it at its first move,
// so the order before any move is the one a reset puts back.
TEST_F(AccessMap, TheFirstColumnMoveRecordsTheOrderToGoBackTo)
{
    grid->UnHideColumn(1);
    // The recorded order is emptied, so the first MoveColumn must record the order itself before
    // it moves anything.
    grid->ColumnOrder()->Clear();
    grid->MoveColumn(1, 4);
    grid->MoveColumn(5, 2);
    ASSERT_NE(grid->GetCellEx(1, 3), String("1:3"));
    grid->ResetColumnOrder();
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->GetCellEx(c, 3), QStringLiteral("%1:3").arg(c)) << c;
}

// The modified-row marks sit in column 0: a new mark colour asks that column
// alone to repaint, all of it, and the marks of modified rows take the colour.
TEST_F(AccessMap, AChangedModifiedMarkRepaintsColumnZero)
{
    // The marks are turned on and row 3 is marked, so there is a mark to take the new colour.
    grid->ShowModified()->SetEnabled(true);
    grid->SetRowModified(3, true);
    const auto painted = RepaintedBy([&] { grid->ShowModified()->SetColor(clRed); });
    // Every data row of column 0 repaints, not only the marked one.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) EXPECT_TRUE(Holds(painted, 0, r)) << "row " << r;
    // The region asked to repaint lies inside column 0's strip from top to bottom.
    EXPECT_TRUE(QRegion(Asked).subtracted(ColumnStrip(0)).isEmpty()) << "only column 0 is asked to repaint";
    const QImage img = grid->PaintToImage();
    const TRect mark = grid->CellRect(0, 3);
    // A pixel two in from the right edge, halfway down the marked row's cell, is red.
    EXPECT_EQ(FromQColor(img.pixelColor(mark.Right - 2, (mark.Top + mark.Bottom) / 2)), clRed);
    const TRect plain = grid->CellRect(0, 4);
    // The unmarked row 4 is not painted in the mark colour.
    EXPECT_NE(FromQColor(img.pixelColor(plain.Right - 2, (plain.Top + plain.Bottom) / 2)), clRed);
}

TEST_F(AccessMap, ClosingTheSearchFooterWhileHighlightingTakesTheMarksAway)
{
    grid->SearchFooter()->SetVisible(true);
    TSearchPanel* panel = grid->SearchPanel();
    // "3:" matches every cell of real column 3, e.g. "3:2".
    panel->SearchEdit()->SetText("3:");
    const auto middle = [](TControl* c) { return TPoint{c->Width() / 2, c->Height() / 2}; };
    // Pressing the button turns highlighting on, and the button stays down.
    Simulate::Click(panel->HighlightButton(), middle(panel->HighlightButton()));
    ASSERT_TRUE(panel->HighlightButton()->Down());
    // The highlight wrote marks into the stored text of the matching cell.
    ASSERT_NE(grid->GetGridCell(3, 2), String("3:2")) << "the button marked the cells";
    // The exit button hides the footer, and the marks are taken out of the cells with it.
    Simulate::Click(panel->ExitButton(), middle(panel->ExitButton()));
    EXPECT_FALSE(grid->SearchFooter()->Visible());
    EXPECT_EQ(grid->GetGridCell(3, 2), String("3:2")) << "no marks outlive the closed footer";
}

// A cell's properties repaint the cell where it shows now: rows hidden, shown
// again, inserted, removed or moved above it carry its place along.
TEST_F(AccessMap, APropertySetterRepaintsItsCellWhereverRowOperationsMovedIt)
{
    // Real (3,5) shows at display column 2; the same object is followed through every step below.
    TCellProperties* props = grid->GetCellProperties(3, 5);   // shown at display column 2
    const struct Step {
        const char* name;
        std::function<void()> operation;
        int row;   // where the cell shows afterwards
    } steps[] = {
        {"rows above hidden", [&] { grid->HideRows(1, 2); }, 3},
        {"shown again", [&] { grid->UnHideRows(1, 2); }, 5},
        {"rows inserted above", [&] { grid->InsertRows(1, 2); }, 7},
        {"rows removed above", [&] { grid->RemoveRows(1, 2); }, 5},
        {"moved up", [&] { grid->MoveRows(5, 1, 1); }, 1},
    };
    // Each step checks first that the object still belongs to the row where the cell shows, then
    // that changing it repaints display column 2 in that row.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.operation();
        ASSERT_EQ(grid->GetGridObject(3, s.row), props);
        // The colour alternates between red and lime, so every step makes a real change and a
        // repaint.
        const auto painted = RepaintedBy([&] { props->SetBrushColor(props->BrushColor() == clRed ? clLime : clRed); });
        EXPECT_TRUE(Holds(painted, 2, s.row));
    }
}

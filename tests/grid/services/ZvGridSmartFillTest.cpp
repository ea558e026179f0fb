// The paste at the selection and the smart fill after it: one value copied
// into every cell, date, time, decimal and integer series continued, blocks
// repeated down a column, along a row and over a larger selection; every fill
// ends with the import-done notification and recalculated footers.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "platform/Clipbrd.h"
#include "platform/Forms.h"
#include "platform/Regional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Records the fill's notifications in the order they come, so the tests can check that an import
// begins, ends and is followed by a footer recalculation; otherwise it behaves as the plain string
// grid.
class TFillGrid : public TZvStringGrid {
public:
    using TZvStringGrid::TZvStringGrid;
    // Ordered trace holding only "start", "done" and "footers"; it is never cleared, so each case
    // makes a fresh grid to get a fresh trace.
    std::vector<String> Log;
    // Only the start and done states are logged; any other state and the second argument leave no
    // trace.
    void ImportNotification(TGridImportState State, int) override
    {
        if (State == TGridImportState::isImportStart) Log.push_back(QStringLiteral("start"));
        if (State == TGridImportState::isImportDone) Log.push_back(QStringLiteral("done"));
    }
    // Logs first and then delegates, so the footers are still really recalculated and the entry
    // marks when that happened.
    void RecalcAllFooters() override
    {
        Log.push_back(QStringLiteral("footers"));
        TZvStringGrid::RecalcAllFooters();
    }
};

// Pins the regional settings every expected text below is written against, and restores them after
// each test.
struct SmartFill : GridOnForm<TFillGrid> {
    // Taken when the fixture is built, before SetUp changes anything, so TearDown puts back the
    // settings the process had.
    TFormatSettings saved = FormatSettings();

    // With day-first dates "15/01/2026" reads as 15 January, and with a decimal point "1.5"
    // parses; clearing the clipboard keeps one test's text out of the next.
    void SetUp() override
    {
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = u'.';
        fs.ThousandSeparator = u',';
        fs.DateSeparator = u'/';
        fs.TimeSeparator = u':';
        fs.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
        SetFormatSettings(fs);
        Clipboard().Clear();
    }
    void TearDown() override { SetFormatSettings(saved); }

    // Editing must be on or the paste writes nothing, and smart fill starts on so a test only has
    // to switch it off; each test deletes the grid it makes.
    TFillGrid* MakeGrid()
    {
        auto* g = AddGrid();
        g->SetColCount(6);
        g->SetRowCount(8);
        g->SetOptions(g->Options() + goEditing);
        g->Navigation()->SetAllowSmartClipboard(true);
        return g;
    }
};

// The texts of the selection's cells, columns left to right and rows top to bottom within each.
std::vector<String> Texts(TZvStringGrid& g, TGridRect R)
{
    // Column-major order: the selection {1,1,3,2} yields (1,1),(1,2),(2,1),(2,2),(3,1),(3,2),
    // which is why a row pasted into every row reads a,a,a,b,b,b.
    std::vector<String> texts;
    for (int c = R.Left; c <= R.Right; ++c)
        for (int r = R.Top; r <= R.Bottom; ++r) texts.push_back(g.Cells(c, r));
    return texts;
}

TEST_F(SmartFill, TheFillContinuesWhatWasPastedOverTheSelection)
{
    // Worked steps: "10\t7" steps by -3 along the row, giving 4, 1, -2; 31/01 to 28/02 is not the
    // same day of the month, so the step is the 28 days between, giving 28/03 then 25/04.
    const struct {
        const char* Name;
        const char* Clip;
        TGridRect Sel;
        std::vector<const char*> Expect;
        // Defaults to on; only the last case turns smart fill off.
        bool Smart = true;
    } cases[] = {
        {"one value into 3x2", "5", {1, 1, 3, 2}, {"5", "5", "5", "5", "5", "5"}},
        {"one value with a final break", "5\r\n", {1, 1, 1, 3}, {"5", "5", "5"}},
        {"integers down a column", "1\r\n3\r\n", {1, 1, 1, 5}, {"1", "3", "5", "7", "9"}},
        {"integers along a row", "10\t7", {1, 1, 5, 1}, {"10", "7", "4", "1", "-2"}},
        {"decimals take the float format", "1.5\r\n2\r\n", {1, 1, 1, 4}, {"1.50", "2.00", "2.50", "3.00"}},
        {"dates a month apart keep their day", "15/01/2026\r\n15/02/2026\r\n", {1, 1, 1, 4},
         {"15/01/2026", "15/02/2026", "15/03/2026", "15/04/2026"}},
        {"months pass the year's end", "15/11/2026\r\n15/12/2026\r\n", {1, 1, 1, 4},
         {"15/11/2026", "15/12/2026", "15/01/2027", "15/02/2027"}},
        {"days and months differ: the days between", "31/01/2026\r\n28/02/2026\r\n", {1, 1, 1, 4},
         {"31/01/2026", "28/02/2026", "28/03/2026", "25/04/2026"}},
        {"years apart", "01/03/2020\r\n01/03/2021\r\n", {1, 1, 1, 3}, {"01/03/2020", "01/03/2021", "01/03/2022"}},
        {"a leap day a year on is the days between", "29/02/2020\r\n28/02/2021\r\n", {1, 1, 1, 3},
         {"29/02/2020", "28/02/2021", "28/02/2022"}},
        {"days apart", "01/01/2026\r\n08/01/2026\r\n", {1, 1, 1, 3}, {"01/01/2026", "08/01/2026", "15/01/2026"}},
        {"times", "10:00:00\r\n10:30:00\r\n", {1, 1, 1, 4}, {"10:00:00", "10:30:00", "11:00:00", "11:30:00"}},
        {"a text block repeats", "a\r\nb\r\n", {1, 1, 1, 5}, {"a", "b", "a", "b", "a"}},
        {"a block without a final break is as long", "a\r\nb", {1, 1, 1, 4}, {"a", "b", "a", "b"}},
        {"one row of two texts into two cells", "a\tb", {1, 1, 2, 1}, {"a", "b"}},
        {"one row of two texts with a break into two cells", "a\tb\r\n", {1, 1, 2, 1}, {"a", "b"}},
        {"a text row along a longer row", "a\tb\tc", {1, 1, 5, 1}, {"a", "b", "c", "a", "b"}},
        {"a one-row text repeats into every row", "a\tb\tc", {1, 1, 3, 3},
         {"a", "a", "a", "b", "b", "b", "c", "c", "c"}},
        {"a one-row text with a final break is still one row", "a\tb\tc\r\n", {1, 1, 3, 3},
         {"a", "a", "a", "b", "b", "b", "c", "c", "c"}},
        {"two rows over a larger selection stay as pasted", "a\tb\r\nc\td\r\n", {1, 1, 3, 3},
         {"a", "c", "", "b", "d", "", "", "", ""}},
        {"a one-column text repeats into every column", "p\r\nq", {1, 1, 3, 2}, {"p", "q", "p", "q", "p", "q"}},
        {"smart fill off: only the paste", "5", {1, 1, 3, 2}, {"5", "", "", "", "", ""}, false},
    };
    // A fresh grid per case keeps earlier pastes and log entries out of the comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFillGrid* g = MakeGrid();
        g->Navigation()->SetAllowSmartClipboard(c.Smart);
        Clipboard().SetAsText(String::fromUtf8(c.Clip));
        g->SetSelection(c.Sel);
        g->PasteSelectionFromClipboard();
        std::vector<String> expect;
        for (const char* e : c.Expect) expect.push_back(String::fromUtf8(e));
        EXPECT_EQ(Texts(*g, c.Sel), expect);
        // One cell right of the selection and one below it must stay empty, so the fill is bounded
        // by the selection and not by the clipboard's size.
        EXPECT_EQ(g->Cells(c.Sel.Right + 1, c.Sel.Top), String()) << "nothing beyond the selection";
        EXPECT_EQ(g->Cells(c.Sel.Left, c.Sel.Bottom + 1), String());
        delete g;
    }
}

// Decimals are written with the regional separators read when the fill
// runs, as the grid writes its own float texts; a date with a time of day
// keeps it and steps it.
TEST_F(SmartFill, SeriesFollowTheRegionalSettingsAndKeepTheTimeOfDay)
{
    const struct {
        const char* Name;
        QChar Decimal, Thousand;
        const char* Clip;
        std::vector<const char*> Expect;
    } cases[] = {
        {"decimals under a decimal comma", u',', u'.', "1,5\r\n2\r\n", {"1,50", "2,00", "2,50", "3,00"}},
        {"negative decimals under a decimal comma", u',', u'.', "0,25\r\n-0,25\r\n", {"0,25", "-0,25", "-0,75", "-1,25"}},
        {"decimals under a decimal point", u'.', u',', "0.5\r\n1\r\n", {"0.50", "1.00", "1.50", "2.00"}},
        {"a day apart at the same time", u'.', u',', "15/01/2026 10:30:00\r\n16/01/2026 10:30:00\r\n",
         {"15/01/2026 10:30:00", "16/01/2026 10:30:00", "17/01/2026 10:30:00", "18/01/2026 10:30:00"}},
        {"hours apart over midnight", u'.', u',', "15/01/2026 21:00:00\r\n16/01/2026 01:00:00\r\n",
         {"15/01/2026 21:00:00", "16/01/2026 01:00:00", "16/01/2026 05:00:00", "16/01/2026 09:00:00"}},
        {"a month apart keeps day and time", u'.', u',', "31/01/2026 08:15:00\r\n28/02/2026 08:15:00\r\n",
         {"31/01/2026 08:15:00", "28/02/2026 08:15:00", "28/03/2026 08:15:00", "25/04/2026 08:15:00"}},
        {"months apart at the same time", u'.', u',', "15/11/2026 12:00:00\r\n15/12/2026 12:00:00\r\n",
         {"15/11/2026 12:00:00", "15/12/2026 12:00:00", "15/01/2027 12:00:00", "15/02/2027 12:00:00"}},
        {"a day and an hour apart", u'.', u',', "01/03/2026 10:00:00\r\n02/03/2026 11:00:00\r\n",
         {"01/03/2026 10:00:00", "02/03/2026 11:00:00", "03/03/2026 12:00:00", "04/03/2026 13:00:00"}},
        {"a plain date after one with a time", u'.', u',', "01/03/2026 06:00:00\r\n02/03/2026\r\n",
         {"01/03/2026 06:00:00", "02/03/2026", "02/03/2026 18:00:00", "03/03/2026 12:00:00"}},
    };
    // The separators are set before the grid is made and the paste runs, and TearDown restores the
    // fixture's saved settings afterwards. Example: 21:00 to 01:00 the next day is four hours, so
    // 05:00 and 09:00 follow; 06:00 to the plain date's midnight is 18 hours, so 18:00 and then
    // 12:00 the next day follow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = c.Decimal;
        fs.ThousandSeparator = c.Thousand;
        SetFormatSettings(fs);
        TFillGrid* g = MakeGrid();
        Clipboard().SetAsText(String::fromUtf8(c.Clip));
        g->SetSelection(TGridRect{1, 1, 1, 4});
        g->PasteSelectionFromClipboard();
        std::vector<String> expect;
        for (const char* e : c.Expect) expect.push_back(String::fromUtf8(e));
        EXPECT_EQ(Texts(*g, {1, 1, 1, 4}), expect);
        delete g;
    }
}

// Cells that may not be edited keep their text; a series still counts them, so the values after them
// are where they would be.
TEST_F(SmartFill, ProtectedCellsAreSkippedAndTheSeriesCountsThem)
{
    // The handler receives the row before the column; only cell (1,3) is refused.
    TFillGrid* g = MakeGrid();
    g->OnCanEditCell = [](TObject*, int ARow, int ACol, bool& CanEdit) { CanEdit = !(ACol == 1 && ARow == 3); };
    g->SetCells(1, 3, "ro");
    Clipboard().SetAsText(QStringLiteral("2\r\n4\r\n"));
    g->SetSelection(TGridRect{1, 1, 1, 5});
    g->PasteSelectionFromClipboard();
    // The step of 2 would put 6 at row 3; that cell keeps "ro", yet rows 4 and 5 still get 8 and
    // 10.
    EXPECT_EQ(Texts(*g, {1, 1, 1, 5}), (std::vector<String>{"2", "4", "ro", "8", "10"}));

    // The single value honours AllowClipboardAlways; series and repeats do not.
    g->Navigation()->SetAllowClipboardAlways(true);
    // The selection is still rows 1 to 5 of column 1; with AllowClipboardAlways on, the refused
    // cell is overwritten too.
    Clipboard().SetAsText(QStringLiteral("z"));
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(Texts(*g, {1, 1, 1, 5}), (std::vector<String>{"z", "z", "z", "z", "z"}));
    delete g;
}

// One value pasted over check boxes carries the first box's state down the
// selection, whatever text the column ticks its boxes with.
TEST_F(SmartFill, OneCheckStateFillsTheCheckBoxesBelow)
{
    // The same fill is run with a letter and with a digit as the column's tick text.
    for (const char* tick : {"Y", "1"}) {
        SCOPED_TRACE(tick);
        TFillGrid* g = MakeGrid();
        const String checkTrue = QString::fromLatin1(tick);
        // Every cell reports the same tick text, so the pasted text matches a checked box in any
        // row.
        g->OnGetCheckTrue = [checkTrue](TObject*, int, int, String& Value) { Value = checkTrue; };
        for (int r = 1; r < 5; ++r) g->AddCheckBox(1, r, false, true);
        // Pasting the tick text checks the first box, and the fill then carries that checked state
        // to rows 2 to 4.
        Clipboard().SetAsText(checkTrue);
        g->SetSelection(TGridRect{1, 1, 1, 4});
        g->PasteSelectionFromClipboard();
        for (int r = 1; r < 5; ++r) {
            bool state = false;
            // True means a check box exists at the cell; the state comes back through the
            // reference.
            EXPECT_TRUE(g->GetCheckBoxState(1, r, state));
            EXPECT_TRUE(state) << "row " << r;
        }
        delete g;
    }
}

// The value 7 pasted at (2,1) is filled down to row 4, and the paste-cell events can change or
// refuse each cell the fill writes.
TEST_F(SmartFill, TheEventsSeeEveryFilledCellButTheFirstAndMayRefuse)
{
    TFillGrid* g = MakeGrid();
    std::vector<String> before, after;
    g->OnClipboardBeforePasteCell = [&](TObject*, int ACol, int ARow, String& Value, bool& Allow) {
        before.push_back(QStringLiteral("%1,%2 %3").arg(ACol).arg(ARow).arg(Value));
        // Refusing row 3 leaves that cell empty, and the after-event is not raised for it.
        if (ARow == 3) Allow = false;
        // The replaced value is what lands in the cell and what the after-event reports.
        if (ARow == 4) Value = QStringLiteral("four");
    };
    g->OnClipboardAfterPasteCell = [&](TObject*, int ACol, int ARow, const String& Value) {
        after.push_back(QStringLiteral("%1,%2 %3").arg(ACol).arg(ARow).arg(Value));
    };
    Clipboard().SetAsText(QStringLiteral("7"));
    g->SetSelection(TGridRect{2, 1, 2, 4});
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(Texts(*g, {2, 1, 2, 4}), (std::vector<String>{"7", "7", "", "four"}));
    // The first entries come from the paste itself; the fill reports rows 2 to 4.
    EXPECT_EQ(std::vector<String>(before.end() - 3, before.end()), (std::vector<String>{"2,2 7", "2,3 7", "2,4 7"}));
    // Only two after-events come from the fill, because row 3 was refused.
    EXPECT_EQ(std::vector<String>(after.end() - 2, after.end()), (std::vector<String>{"2,2 7", "2,4 four"}));
    delete g;
}

// In every case the log must begin with start, contain done, and end with footers, whether or not
// anything beyond the paste was filled.
TEST_F(SmartFill, EveryFillEndsWithImportDoneAndFooters)
{
    // The last two fill nothing more: the paste matches the selection, or smart fill is off.
    for (const char* clip : {"5", "1\r\n2\r\n", "1.5\r\n2.5\r\n", "01/01/2026\r\n02/01/2026\r\n", "a\r\nb\r\n",
                             "1\r\n2\r\n3\r\n4\r\n", "off"}) {
        SCOPED_TRACE(clip);
        TFillGrid* g = MakeGrid();
        // Uses the clip text "off" as a marker to turn smart fill off; that text is still pasted.
        if (String(clip) == u"off") g->Navigation()->SetAllowSmartClipboard(false);
        std::vector<TRect> changed;
        // Collects each changed-cells rectangle so the last one can be compared with the
        // selection.
        g->OnCellsChanged = [&](TObject*, TRect R) { changed.push_back(R); };
        Clipboard().SetAsText(QString::fromLatin1(clip));
        g->SetSelection(TGridRect{1, 1, 1, 4});
        g->PasteSelectionFromClipboard();
        ASSERT_FALSE(g->Log.empty());
        EXPECT_EQ(g->Log.front(), String("start"));
        const auto done = std::find(g->Log.begin(), g->Log.end(), String("done"));
        ASSERT_NE(done, g->Log.end());
        EXPECT_EQ(g->Log.back(), String("footers"));
        ASSERT_FALSE(changed.empty());
        // With smart fill on, the last change reported spans the whole selection, rows 1 to 4 of
        // column 1.
        if (g->Navigation()->AllowSmartClipboard()) { EXPECT_EQ(changed.back(), (TRect{1, 1, 1, 4})); }
        delete g;
    }
}

// A text that is no date, or a date the month does not have, ends the series where it stands.
TEST_F(SmartFill, AFailingConversionEndsTheSeriesSilently)
{
    // 31/01 to 31/03 is two months with the same day, so the series goes on to 31/05 and 31/07.
    TFillGrid* g = MakeGrid();
    Clipboard().SetAsText(QStringLiteral("31/01/2026\r\n31/03/2026\r\n"));
    g->SetSelection(TGridRect{1, 1, 1, 4});
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(Texts(*g, {1, 1, 1, 4}), (std::vector<String>{"31/01/2026", "31/03/2026", "31/05/2026", "31/07/2026"}));

    // 31/02 does not convert to a date, so it is pasted as text, no series is built, rows 3 and 4
    // stay empty, and nothing is raised.
    Clipboard().SetAsText(QStringLiteral("31/01/2026\r\n31/02/2026\r\n"));
    g->SetSelection(TGridRect{2, 1, 2, 4});
    g->PasteSelectionFromClipboard();
    EXPECT_EQ(Texts(*g, {2, 1, 2, 4}), (std::vector<String>{"31/01/2026", "31/02/2026", "", ""}));
    delete g;
}

} // namespace

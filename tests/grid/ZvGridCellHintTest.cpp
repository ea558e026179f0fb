// The grid's cell hints through the whole road a user takes: the pointer
// moved over a shown grid by Qt events, the application's hint pause
// elapsing on the test clock, the grid's hint message building the text and
// place (its handler asked with the cell), and the hint window that shows;
// which cells give which text, where it opens, and how moving to another
// cell ends it and asks again.

#include "grid/ZvGrid.h"
#include "grid/support/ZvGridUtil.h"
#include "grid/services/ZvHTMLHintWindow.h"
#include "platform/Forms.h"
#include "tests/common/GridOnForm.h"
#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

struct TAsked {
    int Row;
    int Col;
    bool operator==(const TAsked&) const = default;
};

struct GridCellHint : GridOnForm<> {
    std::vector<TAsked> Asked;

    void SetUp() override
    {
        // Application is a global object, so a hint left by an earlier test could still be the one
        // ActiveHintWindow returns; cancelling it first means each test sees only the hints it
        // causes.
        Application->CancelHint();
        Build();
    }
    void TearDown() override { Application->CancelHint(); }

    // A fresh form with the grid, shown.
    void Build()
    {
        // Assigning a new form releases the previous one, so Build can be called again within a
        // test (the option table below does this) and each call starts from a fresh form, grid and
        // empty Asked.
        form = std::make_unique<TForm>(nullptr);
        Asked.clear();
        form->SetBounds(40, 50, 480, 320);
        PlaceGrid(460, 300);
        grid->SetColCount(6);
        grid->SetRowCount(8);
        // Six columns of 64 pixels take 384 of the grid's 460, so every column is in view and
        // CellRect gives a real rectangle for any cell the tests point at.
        for (int c = 0; c < 6; ++c) grid->SetColWidths(c, 64);
        grid->SetShowHint(true);
        // As the table forms do: a text for each header cell, none elsewhere.
        grid->OnGridHint = [this](TObject* Sender, int ARow, int ACol, String& hint) {
            EXPECT_EQ(Sender, grid);
            // Every call is recorded before the text is decided, so data cells that get no text
            // still show up in Asked.
            Asked.push_back({ARow, ACol});
            // Only row 0 gets a text, so a data cell leaves the hint as it came; for example row
            // 0, column 2 gives "Header 2".
            if (ARow == 0) hint = QStringLiteral("Header %1").arg(ACol);
        };
        // The form is shown so the simulated Qt mouse and key events reach a real, visible grid
        // widget.
        form->Show();
    }

    // Takes the column first, as CellRect does, unlike the handler's row-first order; the default
    // offset of (5,5) lands just inside the cell's top-left corner.
    TPoint In(int c, int r, int dx = 5, int dy = 5)
    {
        const TRect rc = grid->CellRect(c, r);
        return {rc.Left + dx, rc.Top + dy};
    }
    // Only moves the pointer; no time passes on the test clock, so the hint pause has not yet
    // elapsed.
    void MoveTo(const TPoint& at) { Simulate::MouseMove(grid, at); }
    // Advances the test clock by exactly the application's hint pause, enough for the pending hint
    // to be built without any real waiting.
    void Rest() { seams.Clock().Advance(std::uint64_t(Application->HintPause())); }
    // The pointer rests over a client point; the text of the hint that shows, "" for none.
    String RestAt(const TPoint& at)
    {
        MoveTo(at);
        Rest();
        return Shown();
    }
    // Returns the caption of whatever hint window is active, or an empty String when none is.
    static String Shown()
    {
        THintWindow* w = ActiveHintWindow();
        return w ? w->Caption() : String();
    }
    // Hint windows are placed in screen coordinates, so expected client points are converted
    // before they are compared with Left and Top.
    TPoint Screen(const TPoint& p) { return grid->ClientToScreen(p); }
};

TEST_F(GridCellHint, AHeaderCellsHintComesFromTheHandlerBelowTheCellAtThePointer)
{
    // With the grid's own hint empty, any text that shows must come from the handler.
    ASSERT_TRUE(grid->Hint().isEmpty()) << "as on the forms: the grid's own hint is empty";
    // A distinct colour lets the test check that the hint window takes the grid's hint colour.
    grid->SetHintColor(clYellow);
    // The point (11,7) from the top-left of header cell column 2 is inside the 64-pixel cell, and
    // it becomes the X that the placement check uses.
    const TPoint at = In(2, 0, 11, 7);
    MoveTo(at);
    EXPECT_TRUE(Asked.empty()) << "nothing is asked before the pointer has rested";
    Rest();
    // The pair reads row 0, column 2, in the handler's row-first order, and it is asked exactly
    // once.
    EXPECT_EQ(Asked, (std::vector<TAsked>{{0, 2}}));
    THintWindow* hint = ActiveHintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Caption(), QStringLiteral("Header 2"));
    EXPECT_EQ(dynamic_cast<THTMLHintWindow*>(hint), nullptr) << "a plain text takes the application's window";
    // The expected place is the pointer's X and six pixels below the cell's bottom; for example, a
    // cell bottom of 20 gives a window top of 26 in client terms, before the conversion to screen.
    const TPoint place = Screen({at.X, grid->CellRect(2, 0).Bottom + 6});
    EXPECT_EQ(hint->Left(), place.X);
    EXPECT_EQ(hint->Top(), place.Y);
    EXPECT_EQ(hint->Color(), clYellow);
    EXPECT_TRUE(hint->Handle()->isVisible());
    EXPECT_FALSE(hint->Handle()->isActiveWindow()) << "the grid keeps the focus";
}

TEST_F(GridCellHint, AnotherCellEndsTheHintAndIsAskedWhenThePointerRestsThere)
{
    ASSERT_EQ(RestAt(In(2, 0)), QStringLiteral("Header 2"));
    // Within the same cell the hint stays, and nothing is asked again.
    MoveTo(In(2, 0, 40, 12));
    Rest();
    EXPECT_EQ(Shown(), QStringLiteral("Header 2"));
    // A size of one shows that resting again in the same cell did not ask the handler a second
    // time.
    EXPECT_EQ(Asked.size(), 1u);

    MoveTo(In(3, 0));
    EXPECT_EQ(ActiveHintWindow(), nullptr) << "reaching another cell hides the hint at once";
    Rest();
    EXPECT_EQ(Shown(), QStringLiteral("Header 3"));
    // The new window opens at the new pointer's X, since In(3, 0) uses the default offset of five
    // pixels.
    EXPECT_EQ(ActiveHintWindow()->Left(), Screen(In(3, 0)).X);

    // A data cell gives no text: nothing shows, yet it was asked.
    MoveTo(In(3, 2));
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    Rest();
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    // The pair (2,3) is row 2, column 3: the data cell was asked even though it gave no text.
    EXPECT_EQ(Asked.back(), (TAsked{2, 3}));
    // And from there a header cell is asked again.
    EXPECT_EQ(RestAt(In(4, 0)), QStringLiteral("Header 4"));
}

TEST_F(GridCellHint, AMergedCellIsOneHintUnderItsBaseCell)
{
    // The test treats column 3 of row 0 as covered by the merge whose base is cell (2,0).
    grid->MergeCells(2, 0, 2, 1);
    ASSERT_EQ(RestAt(In(3, 0)), QStringLiteral("Header 2"));
    // The pointer is over the covered column 3, yet the handler is asked for the base cell, column
    // 2.
    EXPECT_EQ(Asked.back(), (TAsked{0, 2}));
    MoveTo(In(2, 0));
    Rest();
    EXPECT_EQ(Shown(), QStringLiteral("Header 2")) << "moving within the merge keeps the hint";
    // Still one call: the base and the covered part count as the same cell for ending and
    // re-asking a hint.
    EXPECT_EQ(Asked.size(), 1u);
}

TEST_F(GridCellHint, TheHandlerGetsTheDisplayedColumn)
{
    grid->HideColumn(1);
    // Displayed column 2 is real column 3 now.
    EXPECT_EQ(RestAt(In(2, 0)), QStringLiteral("Header 2"));
    // The handler receives displayed column 2, not real column 3, and its text is built from that
    // number.
    EXPECT_EQ(Asked.back(), (TAsked{0, 2}));
}

TEST_F(GridCellHint, KeysAndPressesEndACellHint)
{
    ASSERT_EQ(RestAt(In(2, 0)), QStringLiteral("Header 2"));
    // A key press alone, without any pointer move, is expected to take the hint away.
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(ActiveHintWindow(), nullptr);
    ASSERT_EQ(RestAt(In(3, 0)), QStringLiteral("Header 3"));
    // Both the press and the release go to the cell the hint is for, so the hint ends even though
    // the pointer stays in that cell.
    Simulate::MouseDown(grid, In(3, 0));
    Simulate::MouseUp(grid, In(3, 0));
    EXPECT_EQ(ActiveHintWindow(), nullptr);
}

// Which text a cell gives of its own and where its hint opens, before the
// handler has its say (here it keeps the text it gets for data cells).
TEST_F(GridCellHint, TheCellsOwnTextPlaceAndWindowFollowTheHintOptions)
{
    // These are the four spots where a hint window's top-left may be expected; the switch below
    // turns each one into a client point.
    enum class TAt { BelowCell, CellTop, CellTopLeft, CellTopRight };
    // Setup may be nullptr for grid defaults; Cell.X is the column and Cell.Y the row; an empty
    // Expected means no window should appear; HTMLWindow says whether the grid's own markup window
    // class is expected.
    struct TCase {
        const char* Name;
        std::function<void(TZvStringGrid*)> Setup;
        TGridCoord Cell;
        String Expected;
        TAt Place;
        bool HTMLWindow;
    };
    const String markup = QStringLiteral("<b>Bold</b> words");
    // The text is passed through the grid's coding for wide text, and the case expects it to be
    // shown unchanged and in the markup window.
    const String wide = EncodeUnicodeCellText(QString::fromUtf8("Ω wide"));
    // This text is far wider than a 64-pixel column, so it counts as large text; the short "plain"
    // fits, which the last case relies on.
    const String longText = QStringLiteral("a text far too long for its narrow column");
    const TCase cases[] = {
        {"data cell, cell hints off", nullptr, {2, 3}, String(), TAt::BelowCell, false},
        {"data cell text", [](TZvStringGrid* g) { g->SetHintShowCells(true); }, {2, 3}, QStringLiteral("plain"),
         TAt::CellTop, false},
        {"fixed cell has no text of its own", [](TZvStringGrid* g) { g->SetHintShowCells(true); }, {0, 3}, String(),
         TAt::BelowCell, false},
        {"markup stripped",
         [&](TZvStringGrid* g) {
             g->SetHintShowCells(true);
             g->SetCells(2, 3, markup);
         },
         {2, 3}, QStringLiteral("Bold words"), TAt::CellTop, false},
        {"markup kept for the markup window",
         [&](TZvStringGrid* g) {
             g->SetHintShowCells(true);
             g->SetHTMLHint(true);
             g->SetCells(2, 3, markup);
         },
         {2, 3}, markup, TAt::CellTop, true},
        {"markup kept, the application's window",
         [&](TZvStringGrid* g) {
             g->SetHintShowCells(true);
             g->SetHTMLHint(true);
             // With the internal class turned off, the markup stays in the text but the
             // application's plain window shows it, so the case expects HTMLWindow false.
             g->SetUseInternalHintClass(false);
             g->SetCells(2, 3, markup);
         },
         {2, 3}, markup, TAt::CellTop, false},
        {"wide text",
         [&](TZvStringGrid* g) {
             g->SetHintShowCells(true);
             g->SetCells(2, 3, wide);
         },
         {2, 3}, wide, TAt::CellTop, true},
        {"comment at the top-right corner", [](TZvStringGrid* g) { g->AddComment(2, 3, QStringLiteral("A note")); },
         {2, 3}, QStringLiteral("A note"), TAt::CellTopRight, false},
        {"large text at the cell",
         [&](TZvStringGrid* g) {
             g->SetHintShowLargeText(true);
             // hpCell is expected to open the window at the cell's top-left corner, not at the
             // pointer.
             g->SetHintShowLargeTextPos(THintShowLargeTextPos::hpCell);
             g->SetCells(2, 3, longText);
         },
         {2, 3}, longText, TAt::CellTopLeft, false},
        {"text that fits is no large text",
         [](TZvStringGrid* g) { g->SetHintShowLargeText(true); }, {2, 3}, String(), TAt::BelowCell, false},
    };
    // Each case rebuilds the form and grid so that options set by an earlier case cannot carry
    // over.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous case's window is still active, so it is cancelled before Build; otherwise
        // Shown could report its text.
        Application->CancelHint();
        Build();
        // This handler only records and never touches the text, so what shows is the cell's own
        // text as the options shape it.
        grid->OnGridHint = [this](TObject*, int ARow, int ACol, String&) { Asked.push_back({ARow, ACol}); };
        // Every case starts with "plain" in cell (2,3); a Setup can overwrite it, as the markup
        // and long-text cases do.
        grid->SetCells(2, 3, QStringLiteral("plain"));
        if (c.Setup) c.Setup(grid);
        const TPoint at = In(c.Cell.X, c.Cell.Y, 7, 4);
        EXPECT_EQ(RestAt(at), c.Expected);
        // Exactly one call, row first, is expected for every case, even those that end with no
        // window.
        EXPECT_EQ(Asked, (std::vector<TAsked>{{c.Cell.Y, c.Cell.X}})) << "the handler is asked for every cell";
        THintWindow* hint = ActiveHintWindow();
        // An empty expected text means no window may appear, and the position checks are skipped.
        if (c.Expected.isEmpty()) {
            EXPECT_EQ(hint, nullptr);
            continue;
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(dynamic_cast<THTMLHintWindow*>(hint) != nullptr, c.HTMLWindow);
        const TRect rc = grid->CellRect(c.Cell.X, c.Cell.Y);
        TPoint place;
        // This turns the case's place into a client point; with at equal to rc.Left+7, CellTop
        // gives X rc.Left+7, while CellTopLeft gives rc.Left.
        switch (c.Place) {
        case TAt::BelowCell: place = {at.X, rc.Bottom + 6}; break;
        case TAt::CellTop: place = {at.X, rc.Top}; break;
        case TAt::CellTopLeft: place = {rc.Left, rc.Top}; break;
        case TAt::CellTopRight: place = {rc.Right, rc.Top}; break;
        }
        EXPECT_EQ(Point(hint->Left(), hint->Top()), Screen(place));
    }
}

TEST_F(GridCellHint, TheHandlersTextWinsAndAWideOneTravelsCoded)
{
    grid->SetHintShowCells(true);
    grid->SetCells(2, 3, QStringLiteral("cell"));
    // The handler prefixes the text it receives, so "mine, not cell" proves it runs after the
    // cell's own text has been filled in and that its result wins.
    grid->OnGridHint = [](TObject*, int, int, String& hint) { hint = QStringLiteral("mine, not ") + hint; };
    EXPECT_EQ(RestAt(In(2, 3)), QStringLiteral("mine, not cell"));

    // The first hint is cancelled so the next rest opens a new window rather than keeping the old
    // one.
    Application->CancelHint();
    // This replaces whatever the narrow handler left with a non-Latin text, which the test expects
    // to reach a markup window.
    grid->OnGridWideHint = [](TObject*, int, int, String& hint) { hint = QString::fromUtf8("Ω"); };
    MoveTo(In(3, 3));
    Rest();
    auto* hint = dynamic_cast<THTMLHintWindow*>(ActiveHintWindow());
    ASSERT_NE(hint, nullptr) << "wide text is drawn by the grid's window";
    // Decoding the caption gives back the handler's text, so the window holds the coded form, not
    // the raw one.
    EXPECT_EQ(DecodeUnicodeCellText(hint->Caption()), QString::fromUtf8("Ω"));
}

TEST_F(GridCellHint, TheWideHandlerStartsFromTheTextSoFarAndLeavingItKeepsItPlain)
{
    grid->SetHintShowCells(true);
    grid->SetCells(2, 3, QStringLiteral("cell"));
    grid->SetCells(3, 3, QStringLiteral("next"));
    std::vector<String> given;
    // The wide handler leaves the text as it is and records what it was given.
    grid->OnGridWideHint = [&](TObject*, int, int, String& hint) { given.push_back(hint); };
    // Because the wide handler changed nothing, the plain cell text shows unchanged.
    EXPECT_EQ(RestAt(In(2, 3)), QStringLiteral("cell"));
    // A header cell's text comes from the narrow handler first.
    Application->CancelHint();
    EXPECT_EQ(RestAt(In(3, 0)), QStringLiteral("Header 3"));
    // The second entry is the fixture's header text, so the narrow handler has already run when
    // the wide one is called.
    EXPECT_EQ(given, (std::vector<String>{QStringLiteral("cell"), QStringLiteral("Header 3")}));
}

TEST_F(GridCellHint, TheFloatingFootersRowAsksNoHandler)
{
    grid->FloatingFooter()->SetVisible(true);
    // This is row 7, the last of eight, which is the row the footer panel covers.
    const int last = grid->RowCount() - 1;
    // The footer panel covers the last row: ask the grid as the platform does, at a point of that row.
    THintInfo info;
    info.CursorPos = In(2, last);
    info.HintStr = grid->Hint();
    // Sending CM_HINTSHOW directly bypasses the pointer and the clock, so only the grid's handling
    // of the message is tested.
    grid->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    EXPECT_TRUE(Asked.empty());
    info.CursorPos = In(2, 0);
    // For a header cell, the same message returns 0 and fills HintStr from the handler.
    EXPECT_EQ(grid->Perform(CM_HINTSHOW, 0, LPARAM(&info)), 0);
    EXPECT_EQ(info.HintStr, QStringLiteral("Header 2"));
}

TEST_F(GridCellHint, TheLookSetsTheWidthAndTheGridsFontTheMarkupWindowsFont)
{
    // The look limits a hint's width to 120 pixels, and the long text below must wrap to fit.
    grid->ControlLook()->SetHintMaxWidth(120);
    grid->Font()->SetName(QStringLiteral("DejaVu Serif"));
    grid->OnGridHint = [](TObject*, int, int, String& hint) {
        hint = QStringLiteral("a header hint long enough to be wrapped within the width the look gives");
    };
    MoveTo(In(2, 0));
    Rest();
    THintWindow* hint = ActiveHintWindow();
    ASSERT_NE(hint, nullptr);
    // Up to six pixels beyond the look's 120-pixel width are allowed for the window around the
    // text.
    EXPECT_LE(hint->Width(), 120 + 6);
    // A height greater than two lines of "Ag" shows the text was wrapped onto more than two lines.
    EXPECT_GT(hint->Height(), 2 * hint->Canvas()->TextHeight(QStringLiteral("Ag")));
    // The markup window's font name is expected to follow the grid's font.
    EXPECT_EQ(HTMLHintFontName(), QStringLiteral("DejaVu Serif"));
}

TEST_F(GridCellHint, AnAnchorsTitleIsOfferedAndShownBesideThePointer)
{
    grid->SetAnchorHint(true);
    grid->SetCells(2, 3, QStringLiteral("<a href=\"http://example.test/x\">link text here</a>"));
    String offered;
    // The handler is given the anchor's href and replaces it with the text to show.
    grid->OnAnchorHint = [&](TObject*, int ARow, int ACol, String& anchor) {
        EXPECT_EQ(ARow, 3);
        EXPECT_EQ(ACol, 2);
        offered = anchor;
        anchor = QStringLiteral("Opens x");
    };
    // Offset (8,8) puts the pointer on the link text near the cell's top-left corner.
    const TPoint at = In(2, 3, 8, 8);
    EXPECT_EQ(RestAt(at), QStringLiteral("Opens x"));
    EXPECT_EQ(offered, QStringLiteral("http://example.test/x"));
    // The window opens beside the pointer, eight pixels to the right and sixteen above it; for
    // example, a pointer at (20,30) gives (28,14) before the conversion to screen.
    EXPECT_EQ(Point(ActiveHintWindow()->Left(), ActiveHintWindow()->Top()), Screen({at.X + 8, at.Y - 16}));
}

} // namespace

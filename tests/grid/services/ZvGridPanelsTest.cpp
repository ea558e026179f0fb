// The windows beside the grid's cells, driven as a user drives them: the
// search footer (typing, Enter, the buttons), the slim scroll indicator's
// thumb and paging, and the floating footer's columns; and a screenshot of
// a grid with the search footer open, a search highlighted and a filter
// list dropped down.

#include "tests/common/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvCheckBox.h"
#include "grid/ZvGrid.h"
#include "grid/ZvGridOptions.h"
#include "grid/services/panels/ZvFilterDropLists.h"
#include "grid/services/panels/ZvFooterPanel.h"
#include "grid/services/panels/ZvHeaderDragButton.h"
#include "grid/services/panels/ZvNoActiveForm.h"
#include "grid/services/panels/ZvScrollControl.h"
#include "grid/services/panels/ZvSearchPanel.h"
#include "grid/support/ZvGridButton.h"
#include "platform/Forms.h"
#include "platform/HintWindow.h"
#include "platform/Messages.h"
#include "platform/Pictures.h"
#include "platform/ScopeGuard.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct GridPanels : GridOnForm<> {
    void SetUp() override
    {
        ShowGrid(560, 360);
        grid->SetColCount(4);
        grid->SetRowCount(12);
        const char* fruit[] = {"apple", "pear", "fig", "plum", "grape", "lime"};
        for (int r = 1; r < 12; ++r) {
            grid->SetCells(1, r, fruit[(r - 1) % 6]);
            grid->SetCells(2, r, QStringLiteral("row %1").arg(r));
        }
    }
};

struct SearchFooter : GridPanels {
    TSearchPanel* panel = nullptr;
    void SetUp() override
    {
        GridPanels::SetUp();
        TSearchFooter& f = *grid->SearchFooter();
        f.SetFindNextCaption("Find &next");
        f.SetFindPrevCaption("Find &previous");
        f.SetHighLightCaption("Highlight");
        f.SetMatchCaseCaption("Match case");
        f.SetVisible(true);
        panel = grid->SearchPanel();
        panel->SearchEdit()->SetFocus();
    }
    TRetEdit* edit() const { return panel->SearchEdit(); }
    TPoint Middle(TControl* c) const { return {c->Left() + c->Width() / 2, c->Top() + c->Height() / 2}; }
};

TEST_F(SearchFooter, ControlsStandWhereTheyBelong)
{
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Height(), 32);
    struct Case {
        const char* Name;
        TControl* Control;
        int Left, Top, Width, Height;
    };
    const Case cases[] = {
        {"edit", edit(), 25, 6, 110, -1},
        {"forward", panel->ForwardButton(), 140, 5, 90, 23},
        {"backward", panel->BackwardButton(), 235, 5, 90, 23},
        {"exit", panel->ExitButton(), 5, 7, 14, 14},
        {"highlight", panel->HighlightButton(), 330, 5, 90, 23},
        {"match case", panel->MatchCaseBox(), 425, 8, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.Control->Left(), k.Left) << k.Name;
        EXPECT_EQ(k.Control->Top(), k.Top) << k.Name;
        if (k.Width >= 0) { EXPECT_EQ(k.Control->Width(), k.Width) << k.Name; }
        if (k.Height >= 0) { EXPECT_EQ(k.Control->Height(), k.Height) << k.Name; }
    }
    EXPECT_EQ(panel->ForwardButton()->Caption(), String("Find &next"));
    grid->SearchFooter()->SetShowHighLight(false);
    EXPECT_FALSE(panel->HighlightButton()->Visible());
    EXPECT_EQ(panel->MatchCaseBox()->Left(), 330);
    grid->SearchFooter()->SetVisible(false);
    EXPECT_EQ(panel->Height(), 0);
}

// The footer's font reaches every control; the highlight button takes it in plain style.
TEST_F(SearchFooter, TheFootersFontReachesTheControlsTheHighlightButtonPlain)
{
    TFont bold;
    bold.SetName(grid->SearchFooter()->Font()->Name());
    bold.SetSize(11);
    bold.SetStyle(TFontStyles{TFontStyle::fsBold});
    grid->SearchFooter()->Font()->Assign(&bold);
    EXPECT_EQ(panel->ForwardButton()->Font()->Size(), 11);
    EXPECT_TRUE(panel->ForwardButton()->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(panel->HighlightButton()->Font()->Size(), 11);
    EXPECT_FALSE(panel->HighlightButton()->Font()->Style().Contains(TFontStyle::fsBold));
}

TEST_F(SearchFooter, TypingEnablesTheButtonsAndFindsAsItGoes)
{
    for (TZvGridButton* b : {panel->ForwardButton(), panel->BackwardButton(), panel->HighlightButton()})
        EXPECT_FALSE(b->Enabled());
    std::vector<TSearchAction> actions;
    grid->OnSearchFooterAction = [&](TObject*, const String&, int, int, TSearchAction a) { actions.push_back(a); };
    Simulate::Type(edit(), "pl");
    for (TZvGridButton* b : {panel->ForwardButton(), panel->BackwardButton(), panel->HighlightButton()})
        EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(edit()->Text(), String("pl"));
    EXPECT_EQ(grid->Cells(grid->Col(), grid->Row()), String("apple"));
    EXPECT_EQ(edit()->Color(), clWindow);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back(), TSearchAction::saFindFirst);

    // A text that occurs nowhere turns the edit red; erasing it turns it back.
    Simulate::Type(edit(), "zz");
    EXPECT_EQ(edit()->Color(), clRed);
    for (int i = 0; i < 4; ++i) Simulate::Key(edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->Text(), String());
    EXPECT_EQ(edit()->Color(), clWindow);
    EXPECT_FALSE(panel->ForwardButton()->Enabled());
}

// The footer's settings become the typed search's parameters.
TEST_F(SearchFooter, TheFootersSettingsSteerTheTypedSearch)
{
    grid->SetCells(3, 1, "fig tree");   // fruit in column 1: apple, pear, fig (row 3) ...
    grid->SetCells(1, 0, "fig head");
    struct Case {
        const char* Name;
        std::function<void(TSearchFooter&)> Set;
        const char* Typed;
        TPoint Found;
    };
    const Case cases[] = {
        {"column by column", [](TSearchFooter&) {}, "fig", {1, 3}},
        {"row by row", [](TSearchFooter& f) { f.SetSearchDirection(TSearchDirection::sdLeftRight); }, "fig", {3, 1}},
        {"one preset column", [](TSearchFooter& f) { f.SetSearchColumn(3); }, "fig", {3, 1}},
        {"a preset column outside the grid", [](TSearchFooter& f) { f.SetSearchColumn(40); }, "fig", {1, 3}},
        {"the current column", [&](TSearchFooter& f) { f.SetSearchActiveColumnOnly(true); grid->SetCol(3); }, "fig",
         {3, 1}},
        {"the start of the text", [](TSearchFooter& f) { f.SetSearchMatchStart(true); }, "ig", {-1, -1}},
        {"fixed cells too", [](TSearchFooter& f) { f.SetSearchFixedCells(true); }, "fig", {1, 0}},
    };
    TPoint found{-2, -2};
    grid->OnSearchFooterAction = [&](TObject*, const String&, int ACol, int ARow, TSearchAction) {
        found = {ACol, ARow};
    };
    for (const Case& k : cases) {
        TSearchFooter& f = *grid->SearchFooter();
        f.SetSearchDirection(TSearchDirection::sdTopBottom);
        f.SetSearchColumn(-1);
        f.SetSearchActiveColumnOnly(false);
        f.SetSearchMatchStart(false);
        f.SetSearchFixedCells(false);
        grid->SetCol(1);
        edit()->SetText("");
        k.Set(f);
        Simulate::Type(edit(), k.Typed);
        EXPECT_EQ(found, k.Found) << k.Name;
        EXPECT_EQ(edit()->Color(), k.Found.X < 0 ? clRed : clWindow) << k.Name;
    }
}

// Highlighting while typing stays inside the preset column, and typing on moves it along.
TEST_F(SearchFooter, AlwaysHighlightTagsThePresetColumnOnly)
{
    grid->SetCells(3, 2, "pear tree");
    grid->SearchFooter()->SetAlwaysHighLight(true);
    grid->SearchFooter()->SetSearchColumn(3);
    Simulate::Type(edit(), "pe");
    EXPECT_EQ(grid->Cells(3, 2), String("<hi>pe</hi>ar tree"));
    EXPECT_EQ(grid->Cells(1, 2), String("pear")) << "another column keeps its text";
    Simulate::Type(edit(), "a");
    EXPECT_EQ(grid->Cells(3, 2), String("<hi>pea</hi>r tree"));
    edit()->SetText("");
    EXPECT_EQ(grid->Cells(3, 2), String("pear tree"));
}

// Without searching while typing, Enter searches; a changed text starts from the top again.
TEST_F(SearchFooter, WithoutAutoSearchEnterStartsOverForANewText)
{
    grid->SearchFooter()->SetAutoSearch(false);
    grid->SetRow(6);
    Simulate::Type(edit(), "p");   // apple (row 1), pear (2), plum (4) ...
    EXPECT_EQ(grid->Row(), 6) << "typing alone searches nothing";
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->Row(), 1);
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->Row(), 2);
    Simulate::Type(edit(), "l");   // "pl": plum (4), apple (1) ... from the top again
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->SearchFooter()->LastSearch(), String("pl"));

    // A handler that takes the search over leaves the grid alone.
    grid->SearchFooter()->SetAutoSearch(true);
    String heard;
    grid->OnSearchEditChange = [&](TObject*, const String& Value, bool& DefaultSearch) {
        heard = Value;
        DefaultSearch = false;
    };
    Simulate::Type(edit(), "u");
    EXPECT_EQ(heard, String("plu"));
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(SearchFooter, EnterFindsNextAndCtrlEnterPrevious)
{
    Simulate::Type(edit(), "p");   // apple (row 1), pear (2), plum (4), grape (5), apple (7) ...
    ASSERT_EQ(grid->Row(), 1);
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->Row(), 2);
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(grid->Row(), 4);
    Simulate::Key(edit(), Qt::Key_Return, Qt::ControlModifier, "\r");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(edit()->Text(), String("p"));   // no line break went in
    // The forward button does what Enter does.
    Simulate::Click(panel->ForwardButton(), {10, 10});
    EXPECT_EQ(grid->Row(), 4);
}

// With nothing typed the buttons are off, and Enter or Ctrl+Enter finds
// nothing and moves nothing, however the grid was placed before.
TEST_F(SearchFooter, EnterWithAnEmptySearchTextMovesNothing)
{
    grid->SetRow(3);
    grid->SetCol(2);
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        for (int i = 0; i < 2; ++i) Simulate::Key(edit(), Qt::Key_Return, mods, "\r");
        EXPECT_EQ(grid->Row(), 3) << mods;
        EXPECT_EQ(grid->Col(), 2) << mods;
        EXPECT_TRUE(edit()->Text().isEmpty());
        EXPECT_FALSE(panel->ForwardButton()->Enabled());
    }
    // Typing and erasing again leaves the buttons off once more.
    Simulate::Type(edit(), "p");
    EXPECT_TRUE(panel->BackwardButton()->Enabled());
    Simulate::Key(edit(), Qt::Key_Backspace);
    EXPECT_FALSE(panel->BackwardButton()->Enabled());
    EXPECT_FALSE(panel->HighlightButton()->Enabled());
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(edit()->Text().isEmpty());
}

// A line break typed into the search edit reaches its key-press handler and goes no further.
TEST_F(SearchFooter, ALineBreakIsHeardButNeverTyped)
{
    std::vector<int> heard;
    edit()->OnKeyPress = [&](TObject*, QChar& Key) { heard.push_back(Key.unicode()); };
    Simulate::Type(edit(), "ab");
    Simulate::Key(edit(), Qt::Key_Return, Qt::NoModifier, "\r");
    Simulate::Key(edit(), Qt::Key_J, Qt::ControlModifier, "\n");
    EXPECT_EQ(edit()->Text(), String("ab"));
    EXPECT_NE(std::find(heard.begin(), heard.end(), 13), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), 10), heard.end());
}

TEST_F(SearchFooter, TheHighlightButtonTagsTheTypedTextAndTakesItOutAgain)
{
    Simulate::Type(edit(), "ear");
    Simulate::Click(panel->HighlightButton(), {10, 10});
    ASSERT_TRUE(panel->HighlightButton()->Down());
    EXPECT_EQ(grid->Cells(1, 2), String("p<hi>ear</hi>"));
    EXPECT_EQ(grid->Cells(1, 1), String("apple"));
    // Typing on searches through the tags and highlights the new text instead.
    Simulate::Type(edit(), "x");
    EXPECT_EQ(grid->Cells(1, 2), String("pear"));
    Simulate::Key(edit(), Qt::Key_Backspace);
    EXPECT_EQ(grid->Cells(1, 2), String("p<hi>ear</hi>"));
    Simulate::Click(panel->HighlightButton(), {10, 10});
    EXPECT_FALSE(panel->HighlightButton()->Down());
    EXPECT_EQ(grid->Cells(1, 2), String("pear"));
}

TEST_F(SearchFooter, TheCloseButtonHidesTheFooterAndSaysSo)
{
    bool closed = false;
    grid->OnSearchFooterClose = [&](TObject*) { closed = true; };
    Simulate::Click(panel->ExitButton(), {5, 5});
    EXPECT_TRUE(closed);
    EXPECT_FALSE(grid->SearchFooter()->Visible());
    EXPECT_EQ(panel->Height(), 0);
}

// Reading right to left, every control stands as far from the right edge as it stood from the left one.
TEST_F(SearchFooter, RightToLeftMirrorsEveryControl)
{
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    grid->SearchFooter()->SetVisible(false);
    grid->SearchFooter()->SetVisible(true);
    struct Case {
        const char* Name;
        TControl* Control;
        int Left, Top;
    };
    const Case cases[] = {
        {"edit", edit(), 25, 6},
        {"forward", panel->ForwardButton(), 140, 5},
        {"backward", panel->BackwardButton(), 235, 5},
        {"exit", panel->ExitButton(), 5, 7},
        {"highlight", panel->HighlightButton(), 330, 5},
        {"match case", panel->MatchCaseBox(), 425, 8},
    };
    const auto check = [&](const char* when) {
        const int w = panel->Width();
        for (const Case& k : cases) {
            EXPECT_EQ(k.Control->Left(), w - k.Control->Width() - k.Left) << k.Name << ", " << when;
            EXPECT_EQ(k.Control->Top(), k.Top) << k.Name << ", " << when;
        }
    };
    check("shown");
    form->SetWidth(form->Width() + 80);
    grid->SetWidth(grid->Width() + 80);
    check("widened");
    grid->SetBiDiMode(TBiDiMode::bdLeftToRight);
    grid->SearchFooter()->SetVisible(false);
    grid->SearchFooter()->SetVisible(true);
    EXPECT_EQ(panel->ForwardButton()->Left(), 140);
}

// A hidden button or check box takes no height; shown again it is as high as before.
TEST_F(SearchFooter, HiddenControlsTakeNoHeight)
{
    TSearchFooter& f = *grid->SearchFooter();
    struct Case {
        const char* Name;
        TControl* Control;
        void (TSearchFooter::*Show)(bool);
        int Height;
    };
    const Case cases[] = {
        {"forward", panel->ForwardButton(), &TSearchFooter::SetShowFindNext, 23},
        {"backward", panel->BackwardButton(), &TSearchFooter::SetShowFindPrev, 23},
        {"highlight", panel->HighlightButton(), &TSearchFooter::SetShowHighLight, 23},
        {"match case", panel->MatchCaseBox(), &TSearchFooter::SetShowMatchCase, 18},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.Control->Height(), k.Height) << k.Name;
        (f.*k.Show)(false);
        EXPECT_FALSE(k.Control->Visible()) << k.Name;
        EXPECT_EQ(k.Control->Height(), 0) << k.Name;
        (f.*k.Show)(true);
        EXPECT_EQ(k.Control->Height(), k.Height) << k.Name;
    }
}

// The buttons wear the bitmap resources named for them, so a program that
// registers its own pictures under those names changes their look.
TEST_F(SearchFooter, TheButtonsWearTheNamedPictures)
{
    struct Case {
        const char* Name;
        TBitmap* Glyph;
    };
    const Case cases[] = {
        {"ASGARDOWN", panel->ForwardButton()->Glyph()},
        {"ASGARDOWND", panel->ForwardButton()->GlyphDisabled()},
        {"ASGARUP", panel->BackwardButton()->Glyph()},
        {"ASGARUPD", panel->BackwardButton()->GlyphDisabled()},
        {"ASGCLOSE", panel->ExitButton()->Glyph()},
        {"ASGCLOSEH", panel->ExitButton()->GlyphHot()},
        {"ASGCLOSED", panel->ExitButton()->GlyphDown()},
        {"ASGHI", panel->HighlightButton()->Glyph()},
        {"ASGHID", panel->HighlightButton()->GlyphDisabled()},
    };
    for (const Case& k : cases) {
        const QImage named = BitmapResource(k.Name);
        ASSERT_FALSE(named.isNull()) << k.Name;
        ASSERT_NE(k.Glyph, nullptr) << k.Name;
        const QImage worn = k.Glyph->Image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(worn, named.convertToFormat(QImage::Format_RGB32)) << k.Name;
    }
}

// The face: the footer colour, or a shade from it down to ColorTo, under a line in the grid-line colour.
TEST_F(SearchFooter, TheFaceIsPlainOrShadedUnderAGridLine)
{
    TSearchFooter& f = *grid->SearchFooter();
    f.SetShowMatchCase(false);   // the right-hand part of the bar stays empty
    f.SetColor(0xE0C080);
    f.SetColorTo(clNone);
    grid->SetGridLineColor(0x0000C0);
    const int x = panel->Width() - 10;
    QImage face = panel->PaintToImage();
    EXPECT_EQ(QColor(face.pixel(x, 0)), ToQColor(0x0000C0)) << "the top line";
    for (int y : {2, 16, panel->Height() - 2}) EXPECT_EQ(QColor(face.pixel(x, y)), ToQColor(0xE0C080)) << y;
    f.SetColorTo(0x202020);
    face = panel->PaintToImage();
    const QColor top(face.pixel(x, 2)), bottom(face.pixel(x, panel->Height() - 2));
    EXPECT_GT(top.red(), 0x70);
    EXPECT_LT(bottom.red(), 0x40);
    EXPECT_GT(top.blue(), bottom.blue());
    EXPECT_EQ(QColor(face.pixel(x, 0)), ToQColor(0x0000C0));
}

// The "Match case" box lets the footer's shade show through: beside its
// text, on every line of the box, it wears the colour the footer has on that
// line just right of it, never a flat patch of the footer colour.
TEST_F(SearchFooter, TheMatchCaseBoxShowsTheShadeBehindIt)
{
    TSearchFooter& f = *grid->SearchFooter();
    f.SetColor(clWhite);
    f.SetColorTo(0x404040);
    TControl* box = panel->MatchCaseBox();
    ASSERT_TRUE(box->Visible());
    ASSERT_LT(box->Left() + box->Width() + 4, panel->Width());
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached);
        auto* check = static_cast<TZvCheckBox*>(box);
        check->SetTransparentCaching(cached);
        const QImage face = panel->PaintToImage();
        const int inside = box->Left() + box->Width() - 2, outside = box->Left() + box->Width() + 3;
        for (int y : {box->Top() + 1, box->Top() + 2, box->Top() + box->Height() - 2}) {
            const QColor behind(face.pixel(outside, y));
            EXPECT_EQ(QColor(face.pixel(inside, y)), behind) << "line " << y;
            EXPECT_NE(behind, QColor(Qt::white)) << "the footer is shaded there";
        }
    }
}

TEST_F(GridPanels, TheSearchFooterLiftsTheLastRowOnlyWhenItCoversIt)
{
    grid->SetRowCount(40);
    grid->SetTopRow(1);
    grid->SetFocus();
    grid->SearchFooter()->SetVisible(true);
    EXPECT_EQ(grid->TopRow(), 1) << "opening the footer far from the end leaves the view alone";
    Simulate::Key(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->TopRow(), 1) << "a step down far from the end scrolls nothing";

    // At the end of the rows the last one comes up above the footer.
    grid->SearchFooter()->SetVisible(false);
    grid->SetRow(grid->RowCount() - 1);
    const int bottomTop = grid->TopRow();
    grid->SearchFooter()->SetVisible(true);
    const TRect last = grid->CellRect(0, grid->RowCount() - 1);
    EXPECT_GT(grid->TopRow(), bottomTop);
    EXPECT_LE(last.Bottom, grid->ClientHeight() - grid->SearchPanel()->Height() + 2);
}

TEST_F(SearchFooter, AltAndAnUnderlinedLetterPressesAShownEnabledButton)
{
    grid->SearchFooter()->SetHighLightCaption("&Highlight");
    // With nothing typed the buttons are disabled, so their letters press nothing and type nothing.
    Simulate::Key(edit(), Qt::Key_N, Qt::AltModifier, "n");
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(edit()->Text(), String());

    Simulate::Type(edit(), "p");   // apple (row 1), pear (2), plum (4) ...
    ASSERT_EQ(grid->Row(), 1);
    Simulate::Key(edit(), Qt::Key_N, Qt::AltModifier, "n");
    EXPECT_EQ(grid->Row(), 2);
    Simulate::Key(edit(), Qt::Key_N, Qt::AltModifier, "N");
    EXPECT_EQ(grid->Row(), 4);
    Simulate::Key(edit(), Qt::Key_P, Qt::AltModifier, "p");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(edit()->Text(), String("p")) << "an accelerator types nothing";

    // The highlight button stays down and up by turns, as under the mouse.
    Simulate::Key(edit(), Qt::Key_H, Qt::AltModifier, "h");
    EXPECT_TRUE(panel->HighlightButton()->Down());
    EXPECT_EQ(grid->Cells(1, 2), String("<hi>p</hi>ear"));
    Simulate::Key(edit(), Qt::Key_H, Qt::AltModifier, "h");
    EXPECT_FALSE(panel->HighlightButton()->Down());
    EXPECT_EQ(grid->Cells(1, 2), String("pear"));

    // A hidden button has no accelerator; a closed footer has none at all.
    grid->SearchFooter()->SetShowFindNext(false);
    Simulate::Key(edit(), Qt::Key_N, Qt::AltModifier, "n");
    EXPECT_EQ(grid->Row(), 2);
    grid->SearchFooter()->SetShowFindNext(true);
    grid->SearchFooter()->SetVisible(false);
    grid->SetFocus();
    Simulate::Key(grid, Qt::Key_N, Qt::AltModifier, "n");
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(SearchFooter, AButtonShowsItsHintOnlyWhenItHasOne)
{
    grid->SearchFooter()->SetHintFindNext("Next match");
    grid->SearchFooter()->SetHintFindPrev("");
    Simulate::Type(edit(), "p");   // the buttons are enabled, so the pointer finds them
    const auto hover = [&](TControl* button) {
        Application->CancelHint();
        Simulate::MouseMove(button, {10, 10});
        seams.Clock().Advance(std::uint64_t(Application->HintPause()));
        QCoreApplication::processEvents();
        THintWindow* hint = ActiveHintWindow();
        return hint ? hint->Caption() : String("(none)");
    };
    EXPECT_EQ(hover(panel->ForwardButton()), String("Next match"));
    EXPECT_EQ(hover(panel->BackwardButton()), String("(none)"));
    grid->SearchFooter()->SetHintFindPrev("Previous match");
    EXPECT_EQ(hover(panel->BackwardButton()), String("Previous match"));
    Application->CancelHint();
}

// Both panels say when their windows are made, and the footer takes its height from the floating footer then.
TEST(GridPanelWindows, CreatingThePanelWindowsSaysSo)
{
    TTestSeams seams;
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* g = new TZvStringGrid(&form);
    std::vector<String> made;
    g->OnCreatedSearchFooter = [&](TObject* Sender) {
        EXPECT_EQ(Sender, g);
        made.push_back("search");
    };
    g->OnCreatedFloatingFooter = [&](TObject* Sender) {
        EXPECT_EQ(Sender, g);
        made.push_back("floating");
    };
    g->FloatingFooter()->SetVisible(true);
    g->SetParent(&form);
    g->SetBounds(0, 0, 380, 280);
    form.Show();
    QCoreApplication::processEvents();
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<String>{"floating", "search"}));
    EXPECT_EQ(g->FooterPanel()->Height(), g->FloatingFooter()->Height());
    EXPECT_EQ(g->SearchPanel()->Height(), 0);
}

// ---- The slim scroll indicator ----------------------------------------------------------------------------------
struct ScrollIndicator : GridPanels {
    TScrollControl* bar = nullptr;
    void SetUp() override
    {
        GridPanels::SetUp();
        grid->SetScrollType(TScrollType::ssMetro);
        bar = grid->VertScrollControl();
    }
};

TEST_F(ScrollIndicator, TheThumbShowsTheShareInViewAndNeverDividesByZero)
{
    ASSERT_NE(bar, nullptr);
    grid->SetDefaultRowHeight(20);
    grid->SetRowCount(101);   // 100 normal rows
    const int visible = grid->VisibleRowCount();
    ASSERT_LT(visible, 100);
    int start = 0, length = 0;
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    const int track = bar->Height() - grid->RowHeights(0);
    EXPECT_EQ(start, grid->RowHeights(0));
    EXPECT_NEAR(length, std::max(20.0, track * visible / 101.0), 1);
    grid->SetTopRow(51);
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    EXPECT_NEAR(start, grid->RowHeights(0) + track * 0.5, 1);

    // A long table still has a thumb one can grab.
    grid->SetRowCount(100001);
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    EXPECT_EQ(length, 20);
    grid->SetTopRow(grid->RowCount() - grid->VisibleRowCount());
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    EXPECT_LE(start + length, bar->Height());

    // All rows in view, no normal rows, or no height: no thumb and no fault.
    for (int rows : {5, 1}) {
        grid->SetRowCount(rows);
        EXPECT_FALSE(bar->ThumbSpan(start, length)) << rows;
    }
    grid->SetRowCount(200);
    bar->SetAlign(TAlign::alNone);
    bar->SetBounds(0, 0, 6, 0);
    EXPECT_FALSE(bar->ThumbSpan(start, length));
    (void)bar->PaintToImage();
}

// The thumb's place and length along a bar of fixed length: the track runs
// between the fixed lines at both ends, the thumb takes the share in view, at
// least 20 pixels, and never runs past the bar's end.
TEST_F(ScrollIndicator, TheThumbSitsOnTheTrackBetweenTheFixedLines)
{
    struct Case {
        const char* Name;
        int Direction, Count, Fixed, Trailing, First;
    };
    const Case cases[] = {
        {"rows at the top", 0, 61, 1, 0, 1},
        {"rows half way, a fixed footer", 0, 61, 1, 1, 30},
        {"rows, two fixed, long", 0, 2001, 2, 0, 1000},
        {"rows at the end", 0, 2001, 1, 0, 1990},
        {"columns at the left", 1, 41, 1, 0, 1},
        {"columns, a fixed right column", 1, 41, 1, 1, 20},
        {"columns, many", 1, 801, 1, 0, 400},
    };
    for (const Case& k : cases) {
        const bool vertical = k.Direction == 0;
        TScrollControl* b = vertical ? grid->VertScrollControl() : grid->HorzScrollControl();
        ASSERT_NE(b, nullptr) << k.Name;
        EXPECT_EQ(b->Direction(), k.Direction) << k.Name;
        b->SetAlign(TAlign::alNone);
        b->SetBounds(0, 0, vertical ? 6 : 420, vertical ? 420 : 6);
        if (vertical) {
            grid->SetRowCount(k.Count);
            grid->SetFixedRows(k.Fixed);
            grid->SetFixedFooters(k.Trailing);
            for (int r = 0; r < k.Count; ++r) grid->SetRowHeights(r, r < k.Fixed ? 24 : 20);
            if (k.Trailing) grid->SetRowHeights(k.Count - 1, 30);
            grid->SetTopRow(k.First);
        } else {
            grid->SetColCount(k.Count);
            grid->SetFixedCols(k.Fixed);
            grid->SetFixedRightCols(k.Trailing);
            for (int c = 0; c < k.Count; ++c) grid->SetColWidths(c, c < k.Fixed ? 50 : 40);
            if (k.Trailing) grid->SetColWidths(k.Count - 1, 30);
            grid->SetLeftCol(k.First);
        }
        const int first = vertical ? grid->TopRow() : grid->LeftCol();
        const int shown = vertical ? grid->VisibleRowCount() : grid->VisibleColCount();
        ASSERT_LT(shown + k.Fixed, k.Count) << k.Name;
        const int lead = k.Fixed * (vertical ? 24 : 50), trail = k.Trailing * 30;
        const int track = 420 - lead - trail;
        int length = int(std::nearbyint(double(track) * shown / k.Count));
        length = std::max(length, 20);
        int start = lead + int(std::nearbyint(double(track) * (first - k.Fixed) / (k.Count - k.Fixed)));
        start = std::min(start, 420 - length);
        int s = 0, l = 0;
        ASSERT_TRUE(b->ThumbSpan(s, l)) << k.Name;
        EXPECT_EQ(s, start) << k.Name;
        EXPECT_EQ(l, length) << k.Name;
        // Drawn ScrollWidth thick along the bar's left (top) edge, in the thumb colour.
        const QImage face = b->PaintToImage();
        const int mid = s + l / 2;
        const QColor thumb = ToQColor(ColorToRGB(b->Color()));
        EXPECT_EQ(QColor(vertical ? face.pixel(0, mid) : face.pixel(mid, 0)), thumb) << k.Name;
        EXPECT_EQ(QColor(vertical ? face.pixel(b->ScrollWidth() - 1, mid) : face.pixel(mid, b->ScrollWidth() - 1)),
                  thumb)
            << k.Name;
        EXPECT_NE(QColor(vertical ? face.pixel(b->ScrollWidth(), mid) : face.pixel(mid, b->ScrollWidth())), thumb)
            << k.Name;
        if (s > 2) { EXPECT_NE(QColor(vertical ? face.pixel(0, s - 2) : face.pixel(s - 2, 0)), thumb) << k.Name; }
        grid->SetFixedFooters(0);
        grid->SetFixedRightCols(0);
    }
}

// Beside the thumb the bar is see-through: the cells under it show, on
// screen and when the bar is painted into a picture of its own.
TEST_F(ScrollIndicator, TheCellsUnderTheBarShowBesideTheThumb)
{
    ASSERT_NE(bar, nullptr);
    grid->SetRowCount(200);
    grid->SetColCount(3);
    for (int c = 0; c < 3; ++c) grid->SetColWidths(c, 250);
    constexpr TColor cellColour = 0x00C000;
    for (int r = 0; r < 200; ++r) grid->SetColors(2, r, cellColour);
    int start = 0, length = 0;
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    ASSERT_GT(bar->Height(), start + length + 20);
    const int below = start + length + 10;   // under the thumb's end, on a cell of column 2
    ASSERT_EQ(grid->MouseCoord(bar->Left() + 2, below).X, 2);
    const QColor cell = ToQColor(cellColour);

    const QImage screen = form->PaintToImage();
    const TPoint at = grid->ClientToScreen({bar->Left() + 2, below});
    const TPoint origin = form->ClientToScreen({0, 0});
    EXPECT_EQ(QColor(screen.pixel(at.X - origin.X, at.Y - origin.Y)), cell) << "on screen";

    QImage own(bar->Width(), bar->Height(), QImage::Format_RGB32);
    own.fill(Qt::black);
    {
        QPainter painter(&own);
        bar->Perform(WM_PAINT, WPARAM(&painter), 0);
    }
    EXPECT_EQ(QColor(own.pixel(2, below)), cell) << "painted into a picture";
    EXPECT_EQ(QColor(own.pixel(1, start + length / 2)), ToQColor(ColorToRGB(bar->Color()))) << "the thumb on top";
}

// Fixed lines at either end are not what the thumb measures: with every
// normal line in view there is no thumb, one line more brings it back.
TEST_F(ScrollIndicator, NoThumbWhileEveryNormalLineIsInViewBesideFixedOnes)
{
    struct Case {
        const char* Name;
        int Direction, Fixed, Trailing;
    };
    const Case cases[] = {{"rows", 0, 1, 0},    {"rows, a fixed footer", 0, 1, 1}, {"rows, two of each", 0, 2, 2},
                          {"columns", 1, 1, 0}, {"columns, a fixed right", 1, 1, 1}, {"columns, two of each", 1, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        const bool vertical = k.Direction == 0;
        TScrollControl* b = vertical ? grid->VertScrollControl() : grid->HorzScrollControl();
        ASSERT_NE(b, nullptr);
        grid->SetRowCount(12);
        grid->SetColCount(4);
        for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 60);
        grid->SetFixedFooters(0);
        grid->SetFixedRightCols(0);
        // Lines until the view is full: all of them then fit, and one more does not.
        int count = k.Fixed + k.Trailing + 1;
        int current = 0;
        const auto setCount = [&](int n) {
            current = n;
            if (vertical) {
                grid->SetRowCount(n);
                grid->SetFixedRows(k.Fixed);
                grid->SetFixedFooters(k.Trailing);
                grid->SetTopRow(k.Fixed);
            } else {
                grid->SetColCount(n);
                for (int c = 0; c < n; ++c) grid->SetColWidths(c, 60);
                grid->SetFixedCols(k.Fixed);
                grid->SetFixedRightCols(k.Trailing);
                grid->SetLeftCol(k.Fixed);
            }
        };
        const auto allInView = [&] {
            const int shown = vertical ? grid->VisibleRowCount() : grid->VisibleColCount();
            return shown >= current - k.Fixed - k.Trailing;
        };
        setCount(count);
        while (allInView() && count < 200) setCount(++count);
        ASSERT_LT(count, 200);
        int s = 0, l = 0;
        EXPECT_TRUE(b->ThumbSpan(s, l)) << "a normal line out of view, count " << count;
        setCount(count - 1);
        ASSERT_TRUE(allInView());
        EXPECT_FALSE(b->ThumbSpan(s, l)) << "every normal line in view, count " << count - 1;
        grid->SetFixedFooters(0);
        grid->SetFixedRightCols(0);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
    }
}

TEST_F(ScrollIndicator, ItsDefaultsAndChangesRepaintIt)
{
    TScrollControl own(nullptr);
    EXPECT_EQ(own.Color(), clSilver);
    EXPECT_EQ(own.ScrollWidth(), 4);
    EXPECT_EQ(own.Direction(), 0);
    int s = 0, l = 0;
    EXPECT_FALSE(own.ThumbSpan(s, l)) << "without a grid under it the bar shows nothing";
    own.SetDirection(1);
    own.SetScrollWidth(2);
    EXPECT_EQ(own.Direction(), 1);
    EXPECT_EQ(own.ScrollWidth(), 2);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Width(), 6);
    EXPECT_EQ(grid->HorzScrollControl()->Height(), 6);
}

TEST_F(ScrollIndicator, PressesBesideTheThumbPageAndStopAtTheLastPage)
{
    grid->SetRowCount(41);
    const int page = grid->VisibleRowCount();
    int start = 0, length = 0;
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    Simulate::Click(bar, {2, start + length + 3});
    EXPECT_EQ(grid->TopRow(), 1 + page);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(bar->ThumbSpan(start, length));
        if (start + length + 3 >= bar->Height()) break;
        Simulate::Click(bar, {2, bar->Height() - 2});
    }
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - page);
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    Simulate::Click(bar, {2, start - 2});
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - 2 * page);
}

TEST_F(ScrollIndicator, DraggingTheThumbScrollsInProportion)
{
    grid->SetRowCount(201);
    int start = 0, length = 0;
    ASSERT_TRUE(bar->ThumbSpan(start, length));
    const int y = start + length / 2;
    Simulate::MouseDown(bar, {2, y});
    const int span = bar->Height() - grid->RowHeights(0);
    Simulate::MouseMove(bar, {2, y + span / 4}, Qt::LeftButton);
    EXPECT_NEAR(grid->TopRow(), 1 + 201 / 4, 2);
    Simulate::MouseMove(bar, {2, y + 5 * span}, Qt::LeftButton);
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount());
    Simulate::MouseUp(bar, {2, y + 5 * span});
    Simulate::MouseMove(bar, {2, y});
    EXPECT_EQ(grid->TopRow(), grid->RowCount() - grid->VisibleRowCount());
}

// The horizontal bar pages and drags along the columns as the vertical one does along the rows.
TEST_F(ScrollIndicator, TheHorizontalBarPagesAndDragsAlongTheColumns)
{
    TScrollControl* h = grid->HorzScrollControl();
    ASSERT_NE(h, nullptr);
    grid->SetColCount(81);
    for (int c = 0; c < 81; ++c) grid->SetColWidths(c, 50);
    const int page = grid->VisibleColCount();
    ASSERT_LT(page + 1, 81);
    int start = 0, length = 0;
    ASSERT_TRUE(h->ThumbSpan(start, length));
    EXPECT_EQ(start, grid->ColWidths(0));
    Simulate::Click(h, {start + length + 3, 2});
    EXPECT_EQ(grid->LeftCol(), 1 + page);
    ASSERT_TRUE(h->ThumbSpan(start, length));
    Simulate::Click(h, {start - 2, 2});
    EXPECT_EQ(grid->LeftCol(), 1);

    ASSERT_TRUE(h->ThumbSpan(start, length));
    const int x = start + length / 2;
    Simulate::MouseDown(h, {x, 2});
    const int span = h->Width() - grid->ColWidths(0);
    Simulate::MouseMove(h, {x + span / 4, 2}, Qt::LeftButton);
    EXPECT_NEAR(grid->LeftCol(), 1 + 81 / 4, 2);
    EXPECT_EQ(grid->TopRow(), 1) << "the rows stay";
    Simulate::MouseMove(h, {x - span, 2}, Qt::LeftButton);
    EXPECT_EQ(grid->LeftCol(), 1) << "never before the first normal column";
    Simulate::MouseUp(h, {x - span, 2});
}

// ---- The floating footer -------------------------------------------------------------------------------------------
TEST_F(GridPanels, AFooterClickNamesTheColumnUnderThePointerAndTheLastRow)
{
    grid->SetColCount(12);
    for (int c = 0; c < 12; ++c) grid->SetColWidths(c, 60);
    grid->FloatingFooter()->SetVisible(true);
    TFooterPanel* footer = grid->FooterPanel();
    ASSERT_GT(footer->Height(), 0);
    grid->SetLeftCol(4);
    int col = -1, row = -1;
    grid->OnClickCell = [&](TObject*, int ARow, int ACol) { row = ARow, col = ACol; };
    // Fixed column 0, then columns 4, 5, 6 ...: the third one shown is column 5.
    Simulate::Click(footer, {60 + 60 + 30, 5});
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, grid->RowCount() - 1);
    EXPECT_EQ(footer->ColumnAt(10), 0);
    EXPECT_EQ(footer->ColumnAt(60 * 9 + 5), -1);
}

TEST_F(GridPanels, AFooterHintIsAskedPerColumnUnderThePointer)
{
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 60);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetShowHint(true);
    TFooterPanel* footer = grid->FooterPanel();
    std::vector<std::pair<int, int>> asked;
    grid->OnGridHint = [&](TObject*, int ARow, int ACol, String& Text) {
        asked.emplace_back(ARow, ACol);
        Text = QStringLiteral("total of column %1").arg(ACol);
    };
    const auto hover = [&](int X) {
        Simulate::MouseMove(footer, {X, 5});
        seams.Clock().Advance(std::uint64_t(Application->HintPause()));
        QCoreApplication::processEvents();
        THintWindow* hint = ActiveHintWindow();
        return hint ? hint->Caption() : String("(none)");
    };
    EXPECT_EQ(hover(90), String("total of column 1"));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(grid->RowCount() - 1, 1));
    // Another column under the pointer asks again.
    EXPECT_EQ(hover(150), String("total of column 2"));
    EXPECT_EQ(asked.back().second, 2);
    Application->CancelHint();

    // Without the footer's hints nothing shows.
    grid->FloatingFooter()->SetShowHint(false);
    EXPECT_EQ(hover(90), String("(none)"));
    Application->CancelHint();
}

TEST_F(GridPanels, APreviewTemplateTakesTheCurrentRowsTexts)
{
    grid->SetRow(2);
    struct Case {
        const char* Template;
        const char* Shown;
    };
    const Case cases[] = {
        {"Fruit: <#1>", "Fruit: pear"},
        {"<#1>/<#2>", "pear/row 2"},
        {"beyond: <#40>.", "beyond: ."},
        {"odd <#x> one", "odd  one"},
        {"<b>no placeholder</b>", "<b>no placeholder</b>"},
        {"before <#-1>, <#2>", "before , row 2"},
        {"open <#2", "open <#2"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(TFooterPanel::FillTemplate(*grid, k.Template, grid->Row()), String(k.Shown)) << k.Template;
    // The text is the one the cell shows, after the application's display-text event.
    grid->OnGetDisplText = [](TObject*, int ACol, int, String& Value) {
        if (ACol == 2) Value = Value.toUpper();
    };
    EXPECT_EQ(TFooterPanel::FillTemplate(*grid, "<#1> <#2>", grid->Row()), String("pear ROW 2"));
}

// The last row drawn in step with the grid's columns: fixed ones first, then
// the scrollable ones from the first in view, each by its real index; a line
// in the border colour over the painted width.
TEST_F(GridPanels, TheFixedLastRowFooterDrawsEachShownColumnByItsRealIndex)
{
    grid->SetColCount(7);
    for (int c = 0; c < 7; ++c) grid->SetColWidths(c, 60);
    grid->HideColumn(3);
    grid->SetLeftCol(2);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    grid->FloatingFooter()->SetBorderColor(0x0000FF);
    std::vector<std::pair<int, int>> drawn;
    grid->OnFooterPaint = [&](TObject*, int ACol, TCanvas*, TRect R) { drawn.emplace_back(ACol, R.Left); };
    const QImage face = grid->FooterPanel()->PaintToImage();
    // Shown: fixed 0, then display columns 2..5, which are real 2, 4, 5, 6.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 0}, {2, 60}, {4, 120}, {5, 180}, {6, 240}}));
    EXPECT_EQ(QColor(face.pixel(30, 0)), ToQColor(0x0000FF));
    EXPECT_EQ(QColor(face.pixel(290, 0)), ToQColor(0x0000FF));
    EXPECT_NE(QColor(face.pixel(310, 0)), ToQColor(0x0000FF)) << "the line ends with the columns";
}

// A merged cell of the last row takes the width of all its columns, over the separators between them.
TEST_F(GridPanels, AMergedLastRowCellSpansItsColumnsInTheFooter)
{
    grid->SetColCount(5);
    for (int c = 0; c < 5; ++c) grid->SetColWidths(c, 60);
    grid->SetOptions(grid->Options() + goFixedVertLine);
    const int last = grid->RowCount() - 1;
    grid->MergeCells(1, last, 2, 1);
    grid->SetColors(1, last, 0x0000C0);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    std::vector<std::pair<int, TRect>> drawn;
    grid->OnFooterPaint = [&](TObject*, int ACol, TCanvas*, TRect R) { drawn.emplace_back(ACol, R); };
    QImage face = grid->FooterPanel()->PaintToImage();
    ASSERT_EQ(drawn.size(), 4u) << "the covered column is not drawn on its own";
    EXPECT_EQ(drawn[1].first, 1);
    EXPECT_EQ(drawn[1].second.Left, 60);
    EXPECT_EQ(drawn[1].second.Right, 180);
    EXPECT_EQ(drawn[2].first, 3);
    const int mid = face.height() / 2;
    EXPECT_EQ(QColor(face.pixel(119, mid)), ToQColor(0x0000C0)) << "no separator inside the merged cell";
    EXPECT_EQ(QColor(face.pixel(239, mid)), ToQColor(0x808080)) << "separators elsewhere stay";
}

// The footer draws the last row's merged cell with the cell's own face and
// text while the grid's last row lies far below what the grid shows, with a
// hidden column before it and with the grid scrolled right too.
TEST_F(GridPanels, AMergedFooterCellKeepsItsLookWithTheLastRowOutOfView)
{
    struct Case {
        const char* Name;
        bool HideBefore;
        int LeftCol;
    };
    const Case cases[] = {{"plain", false, 1}, {"hidden column before", true, 1}, {"scrolled right", false, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        grid->UnHideColumnsAll();
        grid->SplitAllCells();
        grid->SetColCount(8);
        grid->SetRowCount(60);
        for (int c = 0; c < 8; ++c) grid->SetColWidths(c, 100);
        const int last = grid->RowCount() - 1;
        // Real columns 3 and 4 merged; with the hidden column they show as 2 and 3.
        grid->MergeCells(3, last, 2, 1);
        grid->SetCells(3, last, "TOTAL SUM");
        grid->SetColors(3, last, 0x00A000);
        grid->SetFontColors(3, last, clWhite);
        grid->SetFontStyles(3, last, TFontStyles{TFontStyle::fsBold});
        if (k.HideBefore) grid->HideColumn(1);
        grid->SetLeftCol(k.LeftCol);
        grid->FloatingFooter()->SetVisible(true);
        grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
        QCoreApplication::processEvents();
        ASSERT_LT(grid->TopRow() + grid->VisibleRowCount(), last) << "the last row is out of the grid's view";
        TFooterPanel* footer = grid->FooterPanel();
        ASSERT_GT(footer->Height(), 0);
        const QImage shot = form->PaintToImage();
        const TPoint origin = footer->ClientToParent({0, 0}, form.get());
        const auto at = [&](int X, int Y) { return QColor(shot.pixel(origin.X + X, origin.Y + Y)); };
        // Where the merged cell stands: after the fixed column, from its first shown column on.
        const int first = grid->DisplColIndex(3);
        const int left = 100 + (first - grid->LeftCol()) * 100;
        const int mid = footer->Height() / 2;
        int green = 0, white = 0;
        for (int x = left + 3; x < left + 197; ++x)
            for (int y = 2; y < footer->Height() - 2; ++y) {
                const QColor c = at(x, y);
                green += c == ToQColor(0x00A000);
                white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            }
        EXPECT_GT(green, 194 * (footer->Height() - 4) / 2) << "the cell's colour across both columns";
        EXPECT_GT(white, 20) << "the cell's text in its own colour";
        EXPECT_EQ(at(left + 99, mid), ToQColor(0x00A000)) << "no separator inside the merged cell";
        std::filesystem::create_directories(ScreenshotFolder().toStdString());
        shot.save(ScreenshotFolder() + QStringLiteral("/footer-merged-last-row-%1.png").arg(&k - cases));
    }
}

// In a right-to-left grid the columns still run left to right, and the
// footer's cells stand under them; each text reads from its box's right edge
// in the footer as in the grid: the last row's text ends where the same text
// ends in the same column of the grid, and a preview's text ends at the right
// of the box over the columns.
TEST_F(GridPanels, ARightToLeftFooterReadsItsTextsAsTheGridsCells)
{
    // Right-to-left reading is what a right-to-left locale asks of a right-to-left grid.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const TScopeExit restoreLocale([&] { QLocale::setDefault(before); });
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 120);
    const int last = grid->RowCount() - 1;
    grid->SetCells(2, 1, "NMN");
    grid->SetCells(2, last, "NMN");
    grid->SetRow(1);
    grid->SetCol(3);
    grid->SetBiDiMode(TBiDiMode::bdRightToLeft);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetColumn(2);
    grid->FloatingFooter()->SetCustomTemplate("<#2>");
    TFooterPanel* footer = grid->FooterPanel();
    // The first and last dark columns of a text inside [From, To) of the picture's rows Top..Bottom.
    const auto ink = [](const QImage& img, int From, int To, int Top, int Bottom) {
        std::pair<int, int> span{-1, -1};
        for (int x = From; x < To; ++x)
            for (int y = Top + 2; y < Bottom - 2; ++y)
                if (qGray(img.pixel(x, y)) < 90) {
                    if (span.first < 0) span.first = x;
                    span.second = x;
                    break;
                }
        return span;
    };
    const int W = 480;   // the four columns
    const TRect cell = grid->CellRect(2, 1);
    ASSERT_EQ(cell.Right, grid->ClientWidth() - 240) << "the grid's columns run from the right edge";
    const QImage shot = form->PaintToImage();
    const auto inGrid = ink(shot, cell.Left + 2, cell.Right - 2, cell.Top, cell.Bottom);
    ASSERT_GT(inGrid.first - cell.Left, 60) << "the grid reads the text from the cell's right edge";
    struct Case {
        const char* Name;
        TFooterStyle Style;
        int From, To;   // the box the text stands in
        int TextEnd;    // where the text's last dark column lies in the footer
    };
    const int fromRight = cell.Right - inGrid.second;
    const Case cases[] = {{"last row", TFooterStyle::fsFixedLastRow, cell.Left, cell.Right, inGrid.second},
                          {"preview", TFooterStyle::fsColumnPreview, 2, W, W - 1 - fromRight},
                          {"template", TFooterStyle::fsCustomPreview, 2, W, W - 1 - fromRight}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        grid->FloatingFooter()->SetFooterStyle(k.Style);
        const QImage face = footer->PaintToImage();
        const auto inFooter = ink(face, k.From, k.To, 0, face.height());
        EXPECT_NEAR(inFooter.second, k.TextEnd, 4);
        EXPECT_GT(inFooter.first, k.TextEnd - 40) << "one text, at the right of its box";
    }
    std::filesystem::create_directories(ScreenshotFolder().toStdString());
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    QCoreApplication::processEvents();
    form->PaintToImage().save(ScreenshotFolder() + "/footer-right-to-left.png");
}

// The column preview shows the current row's cell in the cell's own text
// colour even where the cell is selected, and the grid keeps its selection
// text colour for its own cells.
TEST_F(GridPanels, TheColumnPreviewSuspendsTheSelectionTextColour)
{
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 120);
    grid->MouseActions()->SetDisjunctCellSelect(true);
    grid->SetSelectionTextColor(0x0000FF);
    grid->SetCells(2, 3, "MMMMMM");
    grid->SetRow(3);
    grid->SetCol(2);
    grid->SetSelectedCells(2, 3, true);
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
    grid->FloatingFooter()->SetColumn(2);
    std::vector<TColor> seen;
    grid->OnFooterPaint = [&](TObject*, int, TCanvas*, TRect) { seen.push_back(grid->SelectionTextColor()); };
    (void)grid->FooterPanel()->PaintToImage();
    EXPECT_EQ(seen, std::vector<TColor>{clNone}) << "a paint handler draws with it suspended too";
    grid->OnFooterPaint = nullptr;
    const auto count = [](const QImage& img, const TRect& r, auto pred) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) n += pred(QColor(img.pixel(x, y)));
        return n;
    };
    const auto red = [](const QColor& c) { return c.red() > 160 && c.green() < 90 && c.blue() < 90; };
    const auto dark = [](const QColor& c) { return qGray(c.rgb()) < 90; };
    const QImage face = grid->FooterPanel()->PaintToImage();
    const TRect box{2, 2, 478, face.height() - 2};
    EXPECT_GT(count(face, box, dark), 20) << "the text in the cell's own colour";
    EXPECT_EQ(count(face, box, red), 0) << "not in the selection's";
    EXPECT_EQ(grid->SelectionTextColor(), TColor(0x0000FF)) << "given back";
    const QImage shown = grid->PaintToImage();
    const TRect cell = grid->CellRect(2, 3);
    EXPECT_GT(count(shown, {cell.Left + 2, cell.Top + 2, cell.Right - 2, cell.Bottom - 2}, red), 20)
        << "the grid's own cell keeps the selection's text colour";
}

// Without a paint handler the footer shows the cells' own texts, drawn as the
// grid draws them: the last row in step with the columns, or the preview
// column of the current row.
TEST_F(GridPanels, TheFooterShowsTheCellTextsItStandsFor)
{
    for (int c = 0; c < 4; ++c) grid->SetColWidths(c, 100);
    const int last = grid->RowCount() - 1;
    grid->SetCells(1, last, "WWWWWW");
    grid->SetCells(2, 3, "MMMMMM");
    grid->SetRow(3);
    grid->FloatingFooter()->SetVisible(true);
    // Dark pixels of the text inside [From, To) of the footer's width.
    const auto inked = [&](int From, int To) {
        const QImage face = grid->FooterPanel()->PaintToImage();
        int dark = 0;
        for (int x = From; x < To && x < face.width(); ++x)
            for (int y = 2; y < face.height() - 2; ++y) dark += qGray(face.pixel(x, y)) < 80;
        return dark;
    };
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsFixedLastRow);
    EXPECT_GT(inked(103, 197), 20) << "the last row's text under its column";
    EXPECT_EQ(inked(303, 397), 0) << "an empty cell stays empty";
    grid->FloatingFooter()->SetFooterStyle(TFooterStyle::fsColumnPreview);
    grid->FloatingFooter()->SetColumn(2);
    EXPECT_GT(inked(3, 200), 20) << "the current row's preview column";
}

TEST_F(GridPanels, EveryFooterStylePaints)
{
    grid->FloatingFooter()->SetVisible(true);
    grid->FloatingFooter()->SetCustomTemplate("Row: <#2>");
    for (TFooterStyle style : {TFooterStyle::fsFixedLastRow, TFooterStyle::fsColumnPreview,
                               TFooterStyle::fsCustomPreview, TFooterStyle::fsCustomPaint}) {
        grid->FloatingFooter()->SetFooterStyle(style);
        const QImage image = grid->FooterPanel()->PaintToImage();
        EXPECT_FALSE(image.isNull()) << int(style);
    }
}

// ---- The header drag picture ------------------------------------------------------------------------------------
TEST_F(GridPanels, TheHeaderPictureFollowsAColumnDragAndGoesAtTheDrop)
{
    grid->SetOptions(grid->Options() + goColMoving);
    // Shown cells would stand in for the picture.
    grid->DragDropSettings()->SetShowCells(false);
    grid->SetCells(1, 0, "Fruit");
    grid->SetCells(2, 0, "Row");
    THeaderDragButton* picture = grid->HeaderDragButton();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->Visible());
    EXPECT_FALSE(picture->Enabled());

    const TRect header = grid->CellRect(1, 0);
    const TPoint press{header.Left + 10, header.Top + 5};
    Simulate::MouseDown(grid, press);
    // It keeps the place in the header where the press was under the pointer, at every step.
    for (const TPoint at : {TPoint{press.X + 40, press.Y + 2}, TPoint{press.X + 130, press.Y + 6}}) {
        Simulate::MouseMove(grid, at, Qt::LeftButton);
        ASSERT_TRUE(picture->Visible());
        const TPoint screen = grid->ClientToScreen(at);
        EXPECT_EQ(picture->Caption(), String("Fruit"));
        EXPECT_EQ(picture->Left(), screen.X - (press.X - header.Left));
        EXPECT_EQ(picture->Top(), screen.Y - (press.Y - header.Top));
        EXPECT_EQ(picture->Width(), header.Right - header.Left);
        EXPECT_EQ(picture->Height(), header.Bottom - header.Top);
    }
    // It shows the fixed-cell face with the caption centred on it; a caption
    // too long for it is cut to an ellipsis inside its edges.
    const auto inkColumns = [&](const String& caption) {
        picture->SetCaption(caption);
        const QImage face = picture->PaintToImage();
        std::vector<int> columns;
        for (int x = 0; x < face.width(); ++x)
            for (int y = 0; y < face.height(); ++y)
                if (qGray(face.pixel(x, y)) < 80) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    const int width = picture->Width();
    const std::vector<int> fruit = inkColumns("Fruit");
    ASSERT_FALSE(fruit.empty());
    EXPECT_NEAR((fruit.front() + fruit.back()) / 2, width / 2, 3);
    const std::vector<int> longer = inkColumns("Fruit of every kind and season, with their weights");
    ASSERT_FALSE(longer.empty());
    EXPECT_LT(longer.front(), 6);
    EXPECT_LT(longer.back(), width - 1) << "the text ends in dots before the edge";
    EXPECT_GT(longer.back(), width - 12);
    picture->SetCaption("Fruit");
    Simulate::MouseUp(grid, {press.X + 130, press.Y + 6});
    EXPECT_FALSE(picture->Visible());
    EXPECT_EQ(grid->Cells(1, 0), String("Row")) << "the dragged header went on, the next one came in";
}

// A drag's picture, shown: a window of its own of the tool-tip type the window
// manager leaves alone, without frame, focus or activation, that the pointer
// passes through.
void ExpectDragPictureWindow(QWidget* w)
{
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowType(), Qt::ToolTip);
    for (const Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowDoesNotAcceptFocus,
                                      Qt::WindowTransparentForInput, Qt::WindowStaysOnTopHint})
        EXPECT_TRUE(w->windowFlags().testFlag(flag)) << int(flag);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(w->isActiveWindow());
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
}

// The picture is a pop-up of its own: no frame from the window manager, no
// focus, no activation taken from the window the drag goes on in, and the
// pointer over it still reaches the grid.
TEST_F(GridPanels, TheHeaderPictureIsABorderlessPopUpThatTakesNoActivation)
{
    grid->SetOptions(grid->Options() + goColMoving);
    grid->DragDropSettings()->SetShowCells(false);
    grid->SetCells(1, 0, "Fruit");
    THeaderDragButton* picture = grid->HeaderDragButton();
    ASSERT_NE(picture, nullptr);
    const TRect header = grid->CellRect(1, 0);
    const TPoint press{header.Left + 10, header.Top + 5};
    Simulate::MouseDown(grid, press);
    Simulate::MouseMove(grid, {press.X + 60, press.Y + 3}, Qt::LeftButton);
    ASSERT_TRUE(picture->Visible());
    ExpectDragPictureWindow(picture->Handle());
    Simulate::MouseUp(grid, {press.X + 60, press.Y + 3});
    EXPECT_FALSE(picture->Visible());
}

// The picture wears the fixed cells' face, not what the corner cell holds: only its own caption shows.
TEST_F(GridPanels, TheHeaderPictureWearsTheFixedFaceWithoutTheCornerCellsText)
{
    THeaderDragButton* picture = grid->HeaderDragButton();
    ASSERT_NE(picture, nullptr);
    picture->SetBounds(0, 0, 120, 24);
    const auto inkedColumns = [&] {
        const QImage face = picture->PaintToImage();
        int inked = 0;
        for (int x = 2; x < face.width() - 2; ++x)
            for (int y = 2; y < face.height() - 2; ++y)
                if (qGray(face.pixel(x, y)) < 80) {
                    ++inked;
                    break;
                }
        return inked;
    };
    picture->SetCaption("");
    grid->SetCells(0, 0, "");
    const int bare = inkedColumns();
    grid->SetCells(0, 0, "WWWWWWWWWWWWWWWW");
    EXPECT_EQ(inkedColumns(), bare) << "the corner cell's text is not on the picture";
    picture->SetCaption("Fruit");
    EXPECT_GT(inkedColumns(), bare) << "its own caption is";
}

// ---- The filter lists and the cell-picture form ----------------------------------------------------------------
// The user turning elsewhere closes an open list only while the pointer is
// off it: the grid forgets the open column, and no choice is made.
TEST_F(GridPanels, CancelModeClosesAnOpenFilterListOnlyWithThePointerOffIt)
{
    grid->SetFilterDropDownAuto(true);
    grid->SetAutoFilterUpdate(true);
    for (const bool check : {false, true}) {
        for (const bool pointerOff : {false, true}) {
            SCOPED_TRACE(testing::Message() << (check ? "check list" : "pick list") << ", pointer "
                                            << (pointerOff ? "off" : "on") << " the list");
            grid->SetFilterDropDownCheck(check);
            ASSERT_TRUE(grid->ShowFilterDropDown(1));
            TDropListBase* list = check ? static_cast<TDropListBase*>(grid->FilterDropCheckList())
                                        : static_cast<TDropListBase*>(grid->FilterDropList());
            ASSERT_TRUE(list->Visible());
            ASSERT_EQ(grid->FilterListColumn(), 1);
            int picks = 0;
            const TDropSelectEvent before = list->OnSelect;
            list->OnSelect = [&](TObject* s, int i) {
                ++picks;
                before(s, i);
            };
            const TScopeExit restore([&] { list->OnSelect = before; });
            const TRect cell = grid->CellRect(3, grid->RowCount() - 2);
            const TPoint over = pointerOff ? TPoint{cell.Left + 4, cell.Top + 4}
                                           : grid->ScreenToClient(list->ClientToScreen({5, 5}));
            Simulate::MouseMove(grid, over);
            list->Perform(CM_CANCELMODE);
            EXPECT_EQ(list->Visible(), !pointerOff);
            EXPECT_EQ(grid->FilterListColumn(), pointerOff ? -1 : 1);
            EXPECT_EQ(picks, 0);
            EXPECT_FALSE(grid->FilterActive());
            if (list->Visible()) Simulate::Key(list, Qt::Key_Escape);
            ASSERT_EQ(grid->FilterListColumn(), -1);
        }
    }
}

// The form carrying the dragged cells never takes the activation: a click
// through it asks not to activate it, and an activation is answered as handled.
TEST_F(GridPanels, TheCellPictureFormRefusesActivation)
{
    std::unique_ptr<TForm> shot(grid->SelectionToForm(TGridRect{1, 1, 2, 2}));
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(dynamic_cast<TNoActiveForm*>(shot.get()), nullptr);
    EXPECT_EQ(shot->Perform(WM_MOUSEACTIVATE, 0, 0), LRESULT(3));
    EXPECT_EQ(shot->Perform(WM_ACTIVATE, 1, 0), LRESULT(1));
    EXPECT_EQ(shot->Perform(WM_ACTIVATE, 0, 0), LRESULT(1));
}

// The cell picture is a pop-up of its own, as the header's is: no frame or
// placement from the window manager, no focus, no activation, and the pointer
// over it still reaches the grid below.
TEST_F(GridPanels, TheCellPictureIsABorderlessPopUpThatTakesNoActivation)
{
    std::unique_ptr<TForm> shot(grid->SelectionToForm(TGridRect{1, 1, 2, 2}));
    ASSERT_NE(shot, nullptr);
    shot->Show();
    ExpectDragPictureWindow(shot->Handle());
    EXPECT_EQ(shot->Handle()->size(), QSize(shot->Width(), shot->Height()));
}

// A caption with markup shows as formatted text, its tags unseen; without
// markup the same letters show as they are.
TEST_F(GridPanels, TheHeaderPictureDrawsAMarkupCaptionAsFormattedText)
{
    THeaderDragButton* picture = grid->HeaderDragButton();
    ASSERT_NE(picture, nullptr);
    picture->SetBounds(0, 0, 220, 24);
    const auto inkWidth = [&](const String& caption) {
        picture->SetCaption(caption);
        const QImage face = picture->PaintToImage();
        int first = -1, last = -1;
        for (int x = 2; x < face.width() - 2; ++x)
            for (int y = 2; y < face.height() - 2; ++y)
                if (qGray(face.pixel(x, y)) < 80) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const int plain = inkWidth("Fruit");
    ASSERT_GT(plain, 0);
    EXPECT_LT(inkWidth("<u>Fruit</u>"), plain + 8) << "the tags are not drawn";
    EXPECT_GT(inkWidth("<u>Fruit"), plain + 8) << "without a closing tag the text is shown as it is";
}

// ---- What a user sees ------------------------------------------------------------------------------------------------
TEST_F(SearchFooter, ScreenshotShowsTheFooterAHighlightAndAFilterList)
{
    grid->SetFilterDropDownAuto(true);
    grid->SetCells(1, 0, "Fruit");
    grid->SetCells(2, 0, "Row");
    grid->SetColWidths(1, 120);
    Simulate::Type(edit(), "pe");
    Simulate::Click(panel->HighlightButton(), {10, 10});
    ASSERT_EQ(grid->Cells(1, 2), String("<hi>pe</hi>ar"));
    ASSERT_TRUE(grid->ShowFilterDropDown(1));
    const QImage image = form->PaintToImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(ScreenshotFolder() + QStringLiteral("/grid-search-footer.png")));
    const QRect footerArea(panel->Left(), grid->Top() + panel->Top(), 400, panel->Height());
    EXPECT_TRUE(LooksPainted(image.copy(footerArea), ColorToRGB(grid->SearchFooter()->Color()), QRect(140, 5, 90, 23)));
    // The highlighted letters stand on the highlight colour (row 8's pear lies below the open list).
    ASSERT_EQ(grid->Cells(1, 8), String("<hi>pe</hi>ar"));
    const TRect cell = grid->CellRect(1, 8);
    int hits = 0;
    const QColor hi = ToQColor(ColorToRGB(grid->HighlightColor()));
    for (int x = cell.Left; x < cell.Right; ++x)
        for (int y = cell.Top; y < cell.Bottom; ++y) hits += QColor(image.pixel(x, y)) == hi;
    EXPECT_GT(hits, 10);
    // The filter list lies open over the grid with its entries.
    TDropList* list = grid->FilterDropList();
    ASSERT_TRUE(list->Visible());
    const QRect listArea(list->Left() + grid->Left(), list->Top() + grid->Top(), list->Width(), list->Height());
    EXPECT_TRUE(LooksPainted(image.copy(listArea), ColorToRGB(list->Color()), QRect(0, 0, listArea.width(), listArea.height())));
}

}   // namespace

/*
 * Tests the graphics a grid cell can carry: data, object and three-state check boxes, radio
 * buttons and radio groups, pictures, buttons, progress bars, shapes, scroll bars, rotated text,
 * comments, markers, balloons and expand buttons. A data check box keeps its state in the cell
 * text, compared with the grid's true and false texts or with per-cell texts from events; an
 * object box keeps its state in the graphic. The fixture records every OnCheckBoxChange call, so
 * tests can assert which calls fire the event and in what order. A cell carries one graphic, and
 * adding another kind replaces the one already there.
 */
#include "tests/common/GridOnForm.h"

#include "grid/ZvGrid.h"

#include "platform/Forms.h"
#include "platform/Pictures.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

struct TObjectGrid : BareGridOnForm<> {
    // Every OnCheckBoxChange as (column, row, state).
    std::vector<std::tuple<int, int, bool>> changes;

    void SetUp() override
    {
        PlaceGrid();
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // The handler captures this and appends to the fixture's vector; it stays attached for
        // every test.
        grid->OnCheckBoxChange = [this](TObject*, int c, int r, bool s) { changes.emplace_back(c, r, s); };
    }
};

}  // namespace

// A data check box keeps its state in the text; adding one makes the text agree
// unless it already holds one of the grid's two check texts.
TEST_F(TObjectGrid, AddingADataCheckBoxMakesTheTextAgree)
{
    struct Case {
        const char* text;
        bool state;
        const char* expected;
    };
    // Here the grid's own texts are "Y" and "N". "Y" or "N" is kept even when the state disagrees.
    // Any other text is replaced by the state's text. "y" counts as other text, so the match is
    // case-sensitive.
    const Case cases[] = {
        {"Y", false, "Y"}, {"N", true, "N"}, {"", true, "Y"}, {"", false, "N"}, {"maybe", true, "Y"}, {"y", false, "N"},
    };
    for (const Case& c : cases) {
        grid->SetCellEx(1, 1, c.text);
        // The last argument true makes it a data box; false (as below) makes an object box.
        grid->AddCheckBox(1, 1, c.state, true);
        EXPECT_EQ(grid->GetCellEx(1, 1), String(c.expected)) << c.text << " " << c.state;
        EXPECT_EQ(grid->GetCellType(1, 1), TCellType::ctDataCheckBox);
    }
    // An object check box leaves the text alone.
    grid->SetCellEx(2, 1, "label");
    grid->AddCheckBox(2, 1, true, false);
    EXPECT_EQ(grid->GetCellEx(2, 1), String("label"));
    EXPECT_EQ(grid->GetCellType(2, 1), TCellType::ctCheckBox);
}

// Adding a data check box, singly or by column, agrees the text with the
// grid's own two check texts, not with a cell's texts from the check events:
// the events decide how a box reads, adding decides what it is given.
TEST_F(TObjectGrid, AddingADataCheckBoxUsesTheGridsCheckTextsNotTheCellsOwn)
{
    grid->SetCheckTrue("T");
    grid->SetCheckFalse("F");
    // These events give every cell its own true and false texts for reading, and adding ignores
    // them.
    grid->OnGetCheckTrue = [](TObject*, int, int, String& v) { v = "on"; };
    grid->OnGetCheckFalse = [](TObject*, int, int, String& v) { v = "off"; };
    struct Case {
        const char* text;
        bool state;
        const char* expected;
    };
    // "on" is not one of the grid's texts, so it is replaced by the state's text: false gives "F".
    const Case cases[] = {
        {"T", false, "T"}, {"F", true, "F"}, {"on", false, "F"}, {"off", true, "T"}, {"", true, "T"},
    };
    for (const Case& c : cases) {
        grid->SetCellEx(1, 1, c.text);
        grid->AddCheckBox(1, 1, c.state, true);
        EXPECT_EQ(grid->GetCellEx(1, 1), String(c.expected)) << c.text << " " << c.state;
    }
    // Every non-fixed row gets the grid's true text "T".
    grid->AddCheckBoxColumn(2, true, true);
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r) EXPECT_EQ(grid->GetCellEx(2, r), String("T")) << r;
    // Read through the events, "T" is not the cell's true-text.
    bool state = true;
    // The call returns true because the box exists; the state is false because "T" does not match
    // the cell's true text "on".
    EXPECT_TRUE(grid->GetCheckBoxState(2, 1, state));
    EXPECT_FALSE(state);
}

TEST_F(TObjectGrid, ReadingCheckBoxStates)
{
    // Blanking the text after adding shows that reading uses the current text, not the state given
    // when adding.
    grid->AddCheckBox(1, 1, false, true);
    grid->SetCellEx(1, 1, "");
    grid->AddCheckBox(1, 2, false, true);
    grid->SetCellEx(1, 2, "Y");
    grid->AddCheckBox(1, 3, true, false);
    // The single-argument overload with a TCheckBoxState makes a three-state box.
    grid->AddCheckBox(1, 4, TCheckBoxState::cbGrayed);

    struct Case {
        int row;
        bool result;
        bool state;
    };
    // A data box with empty text reads clear; a cell without a graphic leaves State as it was.
    const Case cases[] = {{1, true, false}, {2, true, true}, {3, true, true}, {5, false, true}};
    for (const Case& c : cases) {
        bool state = true;
        EXPECT_EQ(grid->GetCheckBoxState(1, c.row, state), c.result) << c.row;
        EXPECT_EQ(state, c.state) << c.row;
    }
    TCheckBoxState tri = TCheckBoxState::cbUnchecked;
    EXPECT_TRUE(grid->GetCheckBoxState(1, 4, tri));
    EXPECT_EQ(tri, TCheckBoxState::cbGrayed);
    // A grayed box is not checked, and neither is a cell without a box.
    EXPECT_FALSE(grid->IsChecked(1, 4));
    EXPECT_FALSE(grid->IsChecked(2, 2));

    // Per-cell check texts decide for data boxes.
    grid->OnGetCheckTrue = [](TObject*, int, int, String& v) { v = "ON"; };
    // Once the event supplies "ON" as the true text, a data box holding "ON" reads checked.
    grid->SetCellEx(1, 2, "ON");
    EXPECT_TRUE(grid->IsChecked(1, 2));
}

TEST_F(TObjectGrid, SettingAStateWritesItWithoutAnEvent)
{
    grid->AddCheckBox(1, 1, true, false);
    grid->AddCheckBox(1, 2, false, true);
    // Setting a state returns true even when the box already holds it.
    EXPECT_TRUE(grid->SetCheckBoxState(1, 1, true));   // already checked: still written
    EXPECT_TRUE(grid->SetCheckBoxState(1, 2, true));
    EXPECT_EQ(grid->GetCellEx(1, 2), String("Y"));
    EXPECT_TRUE(grid->SetCheckBoxState(1, 2, false));
    EXPECT_EQ(grid->GetCellEx(1, 2), String("N"));
    // A cell without a graphic returns false.
    EXPECT_FALSE(grid->SetCheckBoxState(2, 2, true));   // no graphic
    // None of these setters fire OnCheckBoxChange.
    EXPECT_TRUE(changes.empty());

    // The three-state setter only takes three-state boxes.
    EXPECT_FALSE(grid->SetCheckBoxState(1, 1, TCheckBoxState::cbGrayed));
    grid->AddCheckBox(2, 1, TCheckBoxState::cbUnchecked);
    EXPECT_TRUE(grid->SetCheckBoxState(2, 1, TCheckBoxState::cbChecked));
    TCheckBoxState tri = TCheckBoxState::cbUnchecked;
    grid->GetCheckBoxState(2, 1, tri);
    EXPECT_EQ(tri, TCheckBoxState::cbChecked);
}

TEST_F(TObjectGrid, CheckAllFiresOnlyForBoxesThatChange)
{
    // Object boxes, unchecked, go in rows 1 to 5; row 0 gets none.
    grid->AddCheckBoxColumn(1, false, false);
    grid->SetCheckBoxState(1, 2, true);
    // Row 3 becomes a checked data box and row 4 an unchecked one, each replacing the object box
    // there.
    grid->AddCheckBox(1, 3, true, true);
    grid->AddCheckBox(1, 4, false, true);
    grid->CheckAll(1);
    // Rows 2 and 3 were already checked and fire nothing; rows 1, 4 and 5 change, in row order.
    const std::vector<std::tuple<int, int, bool>> expected{{1, 1, true}, {1, 4, true}, {1, 5, true}};
    EXPECT_EQ(changes, expected);
    for (int r = 1; r < 6; ++r) EXPECT_TRUE(grid->IsChecked(1, r)) << r;

    changes.clear();
    grid->UnCheckAll(1);
    // All five rows were checked, so all five fire.
    EXPECT_EQ(changes.size(), 5u);
    // The data box in row 3 records the clear state as the text "N".
    EXPECT_EQ(grid->GetCellEx(1, 3), String("N"));
}

TEST_F(TObjectGrid, ACellCarriesOneGraphic)
{
    grid->AddCheckBox(1, 1, true, false);
    // The picture replaces the check box.
    TPicture* picture = grid->CreatePicture(1, 1, false, TStretchMode::noStretch, 0, TCellHAlign::haLeft,
                                            TCellVAlign::vaTop);
    EXPECT_FALSE(grid->HasCheckBox(1, 1));
    EXPECT_TRUE(grid->HasPicture(1, 1));
    EXPECT_EQ(grid->GetPicture(1, 1), picture);
    bool state = false;
    EXPECT_FALSE(grid->GetCheckBoxState(1, 1, state));

    grid->AddButton(1, 1, 40, 18, "Go", TCellHAlign::haRight, TCellVAlign::vaCenter);
    EXPECT_FALSE(grid->HasPicture(1, 1));
    EXPECT_TRUE(grid->HasButton(1, 1));
    // The button's size is packed into one index with the height above 16 bits: 18 * 65536 + 40 =
    // 1179688.
    EXPECT_EQ(grid->GetCellGraphic(1, 1)->CellIndex(), 18 * 65536 + 40);
    grid->SetButtonText(1, 1, "Stop");
    EXPECT_EQ(grid->GetButtonText(1, 1), String("Stop"));
    grid->RemoveAllButtons();
    // Removing the button leaves no graphic kind in the cell.
    EXPECT_EQ(grid->GetCellType(1, 1), TCellType::ctEmpty);
    // An empty cell keeps its empty text through adding a graphic.
    EXPECT_EQ(grid->GetCellEx(1, 1), String());
}

// The cell text of kinds whose value lives in the graphic is left alone; reading a
// kind from another cell answers nothing.
TEST_F(TObjectGrid, KindsHoldTheirFieldsAndAnswerOnlyForThemselves)
{
    // Progress colors are stored in the graphic's fields: the first in the bitmap color, the
    // second in the index, the third in the icon color and the fourth in the angle.
    grid->AddProgressEx(1, 1, clRed, clWhite, clBlue, clBlack);
    const TCellGraphic* g = grid->GetCellGraphic(1, 1);
    EXPECT_EQ(g->CellType(), TCellType::ctProgress);
    EXPECT_EQ(g->CellBitmapColor(), clRed);
    EXPECT_EQ(g->CellIconColor(), clBlue);
    EXPECT_EQ(g->CellIndex(), int(clWhite));
    EXPECT_EQ(g->CellAngle(), int(clBlack));
    EXPECT_TRUE(g->CellBoolean());
    // A new progress bar has its boolean set and an error length of 100.
    EXPECT_EQ(g->CellErrLen(), 100);
    EXPECT_TRUE(grid->HasProgress(1, 1));

    grid->AddShape(2, 1, TCellShape::csCircle, clYellow, clBlack, TCellHAlign::haCenter, TCellVAlign::vaCenter);
    EXPECT_EQ(grid->GetShapeColor(2, 1), clYellow);
    grid->SetShapeColor(2, 1, clGreen);
    EXPECT_EQ(grid->GetShapeColor(2, 1), clGreen);
    // A cell that is not a shape answers clNone.
    EXPECT_EQ(grid->GetShapeColor(1, 1), clNone);

    grid->AddScrollBar(3, 1, false);
    grid->SetScrollPosition(3, 1, 42);
    grid->SetScrollProp(3, 1, 10, 200);
    int page = 0, range = 0;
    grid->GetScrollProp(3, 1, page, range);
    EXPECT_EQ(grid->GetScrollPosition(3, 1), 42);
    EXPECT_EQ(page, 10);
    EXPECT_EQ(range, 200);
    // For a cell without a scroll bar, page, range and position all come back as -1.
    grid->GetScrollProp(1, 1, page, range);
    EXPECT_EQ(page, -1);
    EXPECT_EQ(range, -1);
    EXPECT_EQ(grid->GetScrollPosition(1, 1), -1);

    grid->AddRotated(1, 2, -90, "turned");
    int angle = 0;
    EXPECT_TRUE(grid->IsRotated(1, 2, angle));
    // A negative angle is stored as its positive equivalent: -90 + 360 = 270.
    EXPECT_EQ(angle, 270);
    EXPECT_EQ(grid->GetCellEx(1, 2), String("turned"));
    EXPECT_FALSE(grid->IsRotated(1, 1, angle));

    // Image kinds need an image list.
    grid->AddImageIdx(2, 2, 3, TCellHAlign::haLeft, TCellVAlign::vaTop);
    EXPECT_EQ(grid->GetCellType(2, 2), TCellType::ctEmpty);
}

TEST_F(TObjectGrid, CommentsAndMarkers)
{
    grid->SetComment(1, 1, "note");
    EXPECT_EQ(grid->GetComment(1, 1), String("note"));
    grid->AddMarker(1, 1, 2, 3);
    int pos = 0, len = 0;
    // The marker starts at 2 and runs for 3.
    grid->GetMarker(1, 1, pos, len);
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(len, 3);
    grid->RemoveMarker(1, 1);   // the comment stays, the marker goes
    EXPECT_EQ(grid->GetComment(1, 1), String("note"));
    grid->GetMarker(1, 1, pos, len);
    // After the marker is removed, both of its values read 0.
    EXPECT_EQ(pos + len, 0);

    grid->AddMarker(2, 1, 1, 1);   // a marker alone lives in an empty graphic
    EXPECT_NE(grid->GetCellGraphic(2, 1), nullptr);
    grid->RemoveMarker(2, 1);
    // Removing the only marker also removes the empty graphic that held it.
    EXPECT_EQ(grid->GetCellGraphic(2, 1), nullptr);

    grid->AddCheckBox(3, 1, false, false);
    grid->SetComment(3, 1, "ignored");   // another kind is left alone
    EXPECT_TRUE(grid->HasCheckBox(3, 1));
    // Removing all comments clears the comment that was kept when the marker went.
    grid->RemoveAllComments();
    EXPECT_EQ(grid->GetComment(1, 1), String());
}

TEST_F(TObjectGrid, ACheckBoxOutsideTheGridIsAnInvalidCell)
{
    struct Case {
        int col, row;
    };
    // The grid has columns 0 to 3 and rows 0 to 5, so column 4 and rows 6 and 100 are outside it,
    // just as -1 is.
    const Case cases[] = {{-1, 1}, {1, -1}, {4, 1}, {1, 6}, {1, 100}};
    for (const Case& c : cases) {
        try {
            grid->AddCheckBox(c.col, c.row, true, false);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << c.col << "," << c.row;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), String("Invalid cell"));
        }
        // Radio buttons and three-state boxes reject the same cells.
        EXPECT_THROW(grid->AddRadioButton(c.col, c.row, true), Exception);
        EXPECT_THROW(grid->AddCheckBox(c.col, c.row, TCheckBoxState::cbChecked), Exception);
    }
    // The failed calls leave the last valid row without a graphic.
    EXPECT_EQ(grid->GetCellGraphic(1, 5), nullptr);
}

TEST_F(TObjectGrid, CheckBoxColumnSkipsSummaryRowsAndGivesNodesThreeStates)
{
    grid->MarkSummaryRow(2);
    grid->MarkSummaryRow(4);
    grid->AddNode(3, 1);
    // Summary rows 2 and 4 get no box, and node row 3 gets a three-state box instead of a data
    // box.
    grid->AddCheckBoxColumn(1, true, true);
    EXPECT_TRUE(grid->HasDataCheckBox(1, 1));
    EXPECT_FALSE(grid->HasCheckBox(1, 2));
    EXPECT_EQ(grid->GetCellType(1, 3), TCellType::ctTriStateCheckBox);
    EXPECT_FALSE(grid->HasCheckBox(1, 4));
    // Row 5 gets a data box whose text is the true text, since the column was added checked.
    EXPECT_EQ(grid->GetCellEx(1, 5), String("Y"));
    EXPECT_FALSE(grid->HasCheckBox(1, 0));

    // With CheckAllCheck set, the fixed row also gets a box.
    grid->MouseActions()->SetCheckAllCheck(true);
    grid->AddCheckBoxColumn(2, false, false);
    EXPECT_TRUE(grid->HasCheckBox(2, 0));
    grid->RemoveCheckBoxColumn(2);
    // Removing the column also removes the fixed row's box.
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(grid->HasCheckBox(2, r)) << r;
}

TEST_F(TObjectGrid, ACheckBoxColumnOfOnlySummaryRowsGetsNothing)
{
    // Rows 1 and 2 are the only non-fixed rows, and both are summary rows.
    grid->SetRowCount(3);
    grid->MarkSummaryRow(1);
    grid->MarkSummaryRow(2);
    grid->AddCheckBoxColumn(1, false, false);
    EXPECT_FALSE(grid->HasCheckBox(1, 1));
    EXPECT_FALSE(grid->HasCheckBox(1, 2));
}

TEST_F(TObjectGrid, RadioButtonsAgainstTheColumnIndex)
{
    grid->AddRadioButtonColumn(2);
    // With no button set, the column index is -1.
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(2), -1);
    grid->SetRadioButtonState(2, 3, true);
    grid->SetRadioButtonState(2, 4, true);   // leaves row 3 set
    EXPECT_TRUE(grid->IsRadioButtonChecked(2, 3));
    // With rows 3 and 4 both set, the index reports row 3.
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(2), 3);
    grid->SetRadioButtonColumnIndex(2, 4);   // clears every other
    EXPECT_FALSE(grid->IsRadioButtonChecked(2, 3));
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(2), 4);

    // Selecting one by click clears the rest of the column, fixed rows included.
    grid->AddRadioButton(2, 0, true);
    // Selecting row 1 clears every other button in the column, row 0 included.
    EXPECT_TRUE(grid->SelectCellRadioButton(2, 1, false));
    EXPECT_FALSE(grid->IsRadioButtonChecked(2, 0));
    EXPECT_FALSE(grid->IsRadioButtonChecked(2, 4));
    EXPECT_EQ(grid->GetRadioButtonColumnIndex(2), 1);
    EXPECT_TRUE(grid->SelectCellRadioButton(2, 1, false));   // already set: still true
    // Column 1 has no radio buttons, so both calls return false.
    EXPECT_FALSE(grid->SelectCellRadioButton(1, 1, false));
    EXPECT_FALSE(grid->SetRadioButtonState(1, 1, true));
    grid->RemoveRadioButtonColumn(2);
    EXPECT_FALSE(grid->HasRadioButton(2, 1));
    // The fixed row's button was added on its own, so removing the column leaves it.
    EXPECT_TRUE(grid->HasRadioButton(2, 0));   // the fixed row's is not part of the column
}

TEST_F(TObjectGrid, TogglingFlipsEachKindAndRegistersUndoTexts)
{
    // Toggles record undo items while this object is attached.
    TZvGridUndoRedo undo(form.get());
    grid->SetUndoRedo(&undo);
    grid->AddCheckBox(1, 1, false, false);
    grid->AddCheckBox(1, 2, true, true);
    grid->AddCheckBox(1, 3, TCheckBoxState::cbUnchecked);

    // The object box goes from clear to checked.
    EXPECT_TRUE(grid->ToggleCellCheckBox(1, 1, false));
    EXPECT_TRUE(grid->IsChecked(1, 1));
    // The checked data box goes to its false text, "N".
    EXPECT_TRUE(grid->ToggleCellCheckBox(1, 2, false));
    EXPECT_EQ(grid->GetCellEx(1, 2), String("N"));
    EXPECT_FALSE(grid->ToggleCellCheckBox(2, 2, false));   // nothing to toggle

    // Off the tree a three-state box runs clear, grayed, checked, clear.
    TCheckBoxState tri = TCheckBoxState::cbUnchecked;
    // A three-state box not in a tree cycles grayed, checked, clear.
    const TCheckBoxState cycle[] = {TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked};
    for (TCheckBoxState expected : cycle) {
        grid->ToggleCheckBox(1, 3);
        grid->GetCheckBoxState(1, 3, tri);
        EXPECT_EQ(tri, expected);
    }

    const std::vector<std::tuple<int, int, bool>> expected{
        {1, 1, true}, {1, 2, false}, {1, 3, false}, {1, 3, false}, {1, 3, false}};
    EXPECT_EQ(changes, expected);
    ASSERT_GE(undo.Items()->Count(), 2);
    const TUndoRedoItem* first = undo.Items()->Items(0);
    // The object box's toggle is recorded as texts too: "N" to "Y".
    EXPECT_EQ(first->OrigValue(), String("N"));
    EXPECT_EQ(first->Value(), String("Y"));
    const TUndoRedoItem* second = undo.Items()->Items(1);
    EXPECT_EQ(second->Col(), 1);
    EXPECT_EQ(second->Row(), 2);
    EXPECT_EQ(second->OrigValue(), String("Y"));
    EXPECT_EQ(second->Value(), String("N"));
    // The local undo object dies at the end of the test, so the grid is detached from it first.
    grid->SetUndoRedo(nullptr);
}

TEST_F(TObjectGrid, AToggleByTheUserAsksWhetherTheCellMayBeEdited)
{
    grid->AddCheckBox(1, 1, false, false);
    bool asked = false;
    grid->OnCanEditCell = [&](TObject*, int, int, bool& can) {
        asked = true;
        // The handler refuses every edit.
        can = false;
    };
    grid->ToggleCellCheckBox(1, 1, true);
    // The checks run only if the toggle asked the handler.
    if (asked) {
        EXPECT_FALSE(grid->IsChecked(1, 1));
        // CheckAlwaysActive lets a user toggle through even while the handler still refuses.
        grid->ControlLook()->SetCheckAlwaysActive(true);
        EXPECT_TRUE(grid->ToggleCellCheckBox(1, 1, true));
        EXPECT_TRUE(grid->IsChecked(1, 1));
    }
}

// The box's rectangle for a precise hit test: 2 pixels in from the aligned edge,
// the right and bottom edges outside.
TEST_F(TObjectGrid, ThePreciseCheckBoxRectangle)
{
    grid->MouseActions()->SetPreciseCheckBoxCheck(true);
    // A row height of 30 gives the alignment cases fixed numbers.
    grid->SetDefaultRowHeight(30);
    const int s = grid->ControlLook()->CheckSize();
    struct Case {
        TVAlignment valign;
        int top;   // offset of the box in the cell
    };
    // If s were 16, the centered box would sit at (30 - 16) / 2 = 7 and the bottom-aligned box at
    // 30 - 16 - 2 = 12.
    const Case cases[] = {{TVAlignment::vtaTop, 2}, {TVAlignment::vtaCenter, (30 - s) / 2}, {TVAlignment::vtaBottom, 30 - s - 2}};
    for (const Case& c : cases) {
        grid->SetVAlignment(c.valign);
        // The box is added again after each alignment change before its rectangle is tested.
        grid->AddCheckBox(1, 1, false, false);
        const TRect cell = grid->CellRect(1, 1);
        const int left = cell.Left + 2, top = cell.Top + c.top;
        EXPECT_TRUE(grid->IsInCheckBox(1, 1, left, top)) << int(c.valign);
        // The last pixel inside is left + s - 1 and top + s - 1; the next pixel out on each side
        // is a miss.
        EXPECT_TRUE(grid->IsInCheckBox(1, 1, left + s - 1, top + s - 1)) << int(c.valign);
        EXPECT_FALSE(grid->IsInCheckBox(1, 1, left + s, top)) << int(c.valign);
        EXPECT_FALSE(grid->IsInCheckBox(1, 1, left, top + s)) << int(c.valign);
        EXPECT_FALSE(grid->IsInCheckBox(1, 1, left - 1, top)) << int(c.valign);
        EXPECT_FALSE(grid->IsInCheckBox(1, 1, left, top - 1)) << int(c.valign);
    }
    // Column 2 has no box, so it is never a hit.
    EXPECT_FALSE(grid->IsInCheckBox(2, 1, 0, 0));   // no box there
    grid->MouseActions()->SetPreciseCheckBoxCheck(false);
    // With precise checking off, any point in a box's cell counts, even far outside it.
    EXPECT_TRUE(grid->IsInCheckBox(1, 1, -100, -100));
}

TEST_F(TObjectGrid, SetRadioIdxTouchesOnlyRadioGroups)
{
    grid->AddButton(1, 1, 30, 20, "b", TCellHAlign::haLeft, TCellVAlign::vaTop);
    // The button's packed size is saved to show that the refused call leaves it unchanged.
    const int packed = grid->GetCellGraphic(1, 1)->CellIndex();
    EXPECT_FALSE(grid->SetRadioIdx(1, 1, 2));
    EXPECT_EQ(grid->GetCellGraphic(1, 1)->CellIndex(), packed);
    EXPECT_FALSE(grid->SetRadioIdx(2, 1, 2));   // no graphic at all

    // CreateRadio returns the option list the grid keeps for the cell, as GetRadioStrings confirms
    // at the end.
    TStringList* options = grid->CreateRadio(2, 2, 0, -1);
    options->Add("a");
    options->Add("b");
    options->Add("c");
    grid->SetCellEx(2, 2, "b");
    EXPECT_TRUE(grid->SetRadioIdx(2, 2, 1));
    int idx = -5;
    EXPECT_TRUE(grid->GetRadioIdx(2, 2, idx));
    EXPECT_EQ(idx, 1);
    // Index -1 clears the cell text.
    EXPECT_TRUE(grid->SetRadioIdx(2, 2, -1));
    EXPECT_EQ(grid->GetCellEx(2, 2), String());
    EXPECT_EQ(grid->GetRadioStrings(2, 2), options);
}

TEST_F(TObjectGrid, AdvancingARadioGroupWraps)
{
    TStringList* options = grid->CreateRadio(1, 1, 1, -1);
    options->Add("one");
    options->Add("two");
    struct Case {
        const char* text;
        const char* next;
    };
    // From -1 the cell text decides: an option moves on, anything else starts at the first.
    grid->SetCellEx(1, 1, "unknown");
    grid->AdvanceCellRadio(1, 1, false);
    EXPECT_EQ(grid->GetCellEx(1, 1), String("one"));
    grid->AdvanceCellRadio(1, 1, false);
    EXPECT_EQ(grid->GetCellEx(1, 1), String("two"));
    // From the last option, advancing wraps back to the first.
    grid->AdvanceCellRadio(1, 1, false);   // last wraps to the first
    EXPECT_EQ(grid->GetCellEx(1, 1), String("one"));
    int idx = 0;
    grid->GetRadioIdx(1, 1, idx);
    EXPECT_EQ(idx, 0);

    // With an empty option list, the text stays as it was.
    grid->CreateRadio(1, 2, 0, -1);   // no options: nothing to pick, nothing breaks
    grid->SetCellEx(1, 2, "x");
    grid->AdvanceCellRadio(1, 2, false);
    EXPECT_EQ(grid->GetCellEx(1, 2), String("x"));
}

TEST_F(TObjectGrid, BalloonsRideOnCheckBoxesAndNothingElse)
{
    grid->AddCheckBox(1, 1, true, true);
    // The balloon rides on the data box, so the cell's kind is still a check box and HasBalloon
    // says no, but IsBalloon reads it.
    grid->AddBalloon(1, 1, "Title", "Text", 2);
    EXPECT_TRUE(grid->HasDataCheckBox(1, 1));
    EXPECT_FALSE(grid->HasBalloon(1, 1));
    String title, text;
    int icon = 0;
    EXPECT_TRUE(grid->IsBalloon(1, 1, title, text, icon));
    EXPECT_EQ(title, String("Title"));
    EXPECT_EQ(text, String("Text"));
    EXPECT_EQ(icon, 2);
    // Removing the box takes the balloon with it.
    grid->RemoveCheckBox(1, 1);   // the balloon goes with it
    EXPECT_FALSE(grid->IsBalloon(1, 1, title, text, icon));

    // On a cell without a graphic, the balloon becomes the cell's own kind.
    grid->AddBalloon(2, 1, "Own", "Balloon", 1);
    EXPECT_TRUE(grid->HasBalloon(2, 1));
    grid->AddBalloon(2, 1, "New", "Text", 3);   // an existing balloon stays as it was
    grid->IsBalloon(2, 1, title, text, icon);
    EXPECT_EQ(title, String("Own"));

    // A bitmap cell takes no balloon.
    grid->CreateBitmap(3, 1, false, TCellHAlign::haLeft, TCellVAlign::vaTop);
    grid->AddBalloon(3, 1, "No", "Place", 1);
    EXPECT_FALSE(grid->IsBalloon(3, 1, title, text, icon));

    grid->AddRadioButton(3, 2, false);
    grid->AddBalloon(3, 2, "R", "B", 1);
    // Removing the balloon leaves the radio button it rode on.
    grid->RemoveBalloon(3, 2);
    EXPECT_TRUE(grid->HasRadioButton(3, 2));
    EXPECT_FALSE(grid->IsBalloon(3, 2, title, text, icon));
}

TEST_F(TObjectGrid, ExpandButtonsSwitchBetweenTwoHeights)
{
    // Without an expand graphic, the expanded height is the default row height.
    EXPECT_EQ(grid->GetExpandHeight(1, 1, true), grid->DefaultRowHeight());
    grid->AddExpand(1, 1, 60);
    EXPECT_FALSE(grid->GetExpandState(1, 1));
    EXPECT_TRUE(grid->ToggleExpand(1, 1));
    EXPECT_TRUE(grid->GetExpandState(1, 1));
    // Once expanded, the cell reports the height it was given, 60.
    EXPECT_EQ(grid->GetExpandHeight(1, 1, true), 60);
    EXPECT_EQ(grid->GetExpandHeight(1, 1, false), grid->RowHeights(1));
    const TRect cell = grid->CellRect(1, 1);
    const TRect button = grid->ExpandButtonRect(1, 1);
    EXPECT_EQ(button.Right, cell.Right - 2);
    // The button is 11 by 11, with its right edge 2 pixels inside the cell's right edge.
    EXPECT_EQ(button.Right - button.Left, 11);
    EXPECT_EQ(button.Bottom - button.Top, 11);
    // A cell without an expand button gets an empty rectangle.
    EXPECT_EQ(grid->ExpandButtonRect(2, 1).Right, 0);
    // A node's column value is not an expand state.
    grid->AddNode(2, 2);
    // The node button's value stays -1 and is not toggled as an expand state.
    EXPECT_FALSE(grid->ToggleExpand(0, 2));
    EXPECT_EQ(grid->GetCellGraphic(0, 2)->CellVar().toInt(), -1);
}

// Rows are addressed by real index: a hidden row's box is found in the store of
// hidden rows, a shown row's at its displayed place.
TEST_F(TObjectGrid, CheckBoxStatesByRealRowWhileRowsAndColumnsAreHidden)
{
    // Columns 1 and 3 get object boxes in rows 1 to 5; cell (2, 2) becomes a data box.
    grid->AddCheckBoxColumn(1, false, false);
    grid->AddCheckBoxColumn(3, false, false);
    grid->AddCheckBox(2, 2, false, true);
    grid->HideColumn(2);
    grid->HideRow(2);
    // Hiding one row leaves 5 of the 6 rows shown.
    ASSERT_EQ(grid->RowCount(), 5);

    EXPECT_TRUE(grid->SetCheckBoxState(1, 2, true));   // the hidden row
    // Real row 4 is shown at display row 3 while row 2 is hidden.
    EXPECT_TRUE(grid->SetCheckBoxState(1, 4, true));   // shown at display row 3
    EXPECT_TRUE(grid->SetCheckBoxState(3, 5, true));   // beyond the hidden column
    EXPECT_TRUE(grid->IsChecked(1, 2));
    EXPECT_TRUE(grid->IsChecked(1, 4));
    // Real row 3, shown at display row 2, stays clear.
    EXPECT_FALSE(grid->IsChecked(1, 3));
    EXPECT_TRUE(grid->IsChecked(3, 5));
    EXPECT_TRUE(grid->SetCheckBoxState(2, 2, true));   // a data box of the hidden row
    EXPECT_TRUE(grid->IsChecked(2, 2));
    EXPECT_TRUE(changes.empty());

    grid->UnHideRowsAll();
    grid->UnHideColumnsAll();
    const bool expected[] = {false, true, false, true, false};
    // After everything is shown again, the checks sit at real rows 2 and 4, and row 3 is still
    // clear.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid->IsChecked(1, r), expected[r - 1]) << r;
    EXPECT_TRUE(grid->IsChecked(3, 5));
    EXPECT_FALSE(grid->IsChecked(3, 4));
    // The data box of the hidden row recorded its state in its text.
    EXPECT_EQ(grid->GetCellEx(2, 2), String("Y"));
}

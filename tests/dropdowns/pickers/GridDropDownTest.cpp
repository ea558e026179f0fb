// The grid drop-down: completion and type-ahead, both content modes, the
// item<->row mapping through sorting and narrowing, the pop-up's sizing,
// taking and cancelling, and which inner-grid events reach its handlers.
#include "dropdowns/pickers/ZvGridDropDown.h"
#include "grid/ZvGridOptions.h"
#include "platform/ImgList.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

namespace {

// Each test starts from three items in two columns: Apple, Apricot and Banana as items 0 to 2 with
// their colours, the fixture's OnSelect counter hooked, and the focus in the edit. Unsorted, each
// item sits one grid row below its index because row 0 is the header, so Apple is row 1 and Banana
// row 3.
struct TGridDropFixture : TPickerFixture<TZvGridDropDown> {
    // The count of OnSelect calls, so a test can check that a choice fired once and that a header
    // click fired none.
    int Selects = 0;
    void SetUp() override
    {
        TPickerFixture::SetUp();
        Fill({{"Apple", "red"}, {"Apricot", "orange"}, {"Banana", "yellow"}});
        Edit->OnSelect = [this](TObject*) { ++Selects; };
        Edit->SetFocus();
    }
    // Clears both columns and items first, so it can refill an edit that already has rows, as the
    // per-sequence setup near the end does. The first text of each row lands in column 0, the
    // column that lookup and the tests' Cells(0, row) read.
    void Fill(std::initializer_list<std::initializer_list<const char*>> rows)
    {
        Edit->Columns()->Clear();
        Edit->Items()->Clear();
        for (const char* header : {"Fruit", "Colour"}) Edit->Columns()->Add()->Header = QString::fromLatin1(header);
        for (const auto& row : rows) {
            auto* item = Edit->Items()->Add();
            for (const char* text : row) item->Text()->Add(QString::fromLatin1(text));
        }
        Edit->EndUpdate();
    }
    // The inner grid, reached through InnerGrid and dereferenced; tests call it after Open, or
    // after switching UseItems off to write the grid's own cells.
    ZvGridDrop::TZvColGrid& Grid() { return *Edit->InnerGrid(); }
    // Sends the key to the inner grid rather than the edit, as a key reaches the open list once it
    // has the focus; the text carries the character for keys such as Return ("\r") and Escape
    // ("\x1b").
    void GridKey(int qtKey, const String& text = {}) { Simulate::Key(Edit->InnerGrid(), qtKey, Qt::NoModifier, text); }
    // Sends each character as its own key with code 0 and only the text, so the list's type-ahead
    // sees the entry grow one letter at a time.
    void GridType(const String& text)
    {
        for (QChar c : text) GridKey(0, String(c));
    }
};

// Selected is the completed tail the edit leaves selected after the typed part: "ap" completes to
// "Apple" with SelStart 2 and SelLength 5 - 2 = 3, and "apr" to "Apricot" with 7 - 3 = 4. With
// MatchCase and CaseSensitive both on, "ap" matches no capitalised item, so the text stays "ap"
// with nothing selected and no item.
TEST_F(TGridDropFixture, TypingCompletesFromTheLookupColumn)
{
    struct TCase {
        bool MatchCase, CaseSensitive;
        const char* Typed;
        const char* Text;
        int Selected, Index;
    } cases[] = {{false, false, "ap", "Apple", 3, 0}, {false, false, "apr", "Apricot", 4, 1},
                 {true, true, "ap", "ap", 0, -1},      {true, false, "Ap", "Apple", 3, 0},
                 {false, false, "ba", "Banana", 4, 2}};
    for (const TCase& c : cases) {
        Edit->MatchCase = c.MatchCase;
        Edit->CaseSensitive = c.CaseSensitive;
        // Escape and SetItemIndex(-1) together clear both the typed entry and the choice, so each
        // case starts from an empty edit with no item.
        Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));   // forgets the typed entry
        Edit->SetItemIndex(-1);
        Simulate::Type(Edit, QString::fromLatin1(c.Typed));
        const auto label = ::testing::Message() << c.Typed << " MatchCase " << c.MatchCase;
        // The case of the shown text follows whichever of completion and lookup wrote it last.
        EXPECT_EQ(Edit->Text().compare(QString::fromLatin1(c.Text), Qt::CaseInsensitive), 0) << label;
        EXPECT_EQ(Edit->SelStart(), int(strlen(c.Typed))) << label;
        EXPECT_EQ(Edit->SelLength(), c.Selected) << label;
        EXPECT_EQ(Edit->ItemIndex(), c.Index) << label;
    }
}

// "xyz" matches none of the three items, so Escape leaves no item to restore and empties the text.
TEST_F(TGridDropFixture, EscapeWithAnUnknownTextClearsTheEdit)
{
    Simulate::Type(Edit, QStringLiteral("xyz"));
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->Text(), String());
}

// Index 3 lies past the three items, so the call is ignored and Banana (2) stays chosen.
TEST_F(TGridDropFixture, ItemIndexSetterInBothModes)
{
    Edit->SetItemIndex(2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Banana"));
    Edit->SetItemIndex(3);
    EXPECT_EQ(Edit->ItemIndex(), 2) << "past the items is ignored";

    // With UseItems off the grid's own rows hold the texts, and an index counts rows below the
    // header: index 1 reads row 2, "Damson", and index 2 would need row 3, past a RowCount of 3.
    Edit->SetUseItems(false);
    Grid().SetColCount(2);
    Grid().SetRowCount(3);   // the header and two rows
    Grid().SetCells(0, 1, QStringLiteral("Cherry"));
    Grid().SetCells(0, 2, QStringLiteral("Damson"));
    Edit->SetItemIndex(1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Damson"));
    Edit->SetItemIndex(2);
    EXPECT_EQ(Edit->ItemIndex(), 1) << "an index past the last row is ignored";
    EXPECT_EQ(Edit->Text(), QStringLiteral("Damson"));
    Edit->SetItemIndex(-1);
    EXPECT_EQ(Edit->Text(), String());
}

// LookupText reports a match through its return value and writes the matched text and its index
// into T and index.
TEST_F(TGridDropFixture, LookupTextSearchesItemsOrGridRows)
{
    String T;
    int index = -1;
    EXPECT_TRUE(Edit->LookupText(QStringLiteral("apr"), T, index));
    EXPECT_EQ(T, QStringLiteral("Apricot"));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(Edit->LookupText(String(), T, index)) << "an empty text matches nothing";
    Edit->CaseSensitive = true;
    EXPECT_FALSE(Edit->LookupText(QStringLiteral("apr"), T, index));
    // Clearing Apple's texts removes its lookup text, so "ap" now stops at Apricot even though
    // Apple comes first.
    Edit->Items()->GetItem(0)->Text()->Clear();
    Edit->CaseSensitive = false;
    EXPECT_TRUE(Edit->LookupText(QStringLiteral("ap"), T, index));
    EXPECT_EQ(index, 1) << "an item without a lookup text never matches";

    // Here the index is the grid row itself: "d" finds Damson in row 2 and reports 2, while
    // SetItemIndex above reached the same row with index 1.
    Edit->SetUseItems(false);
    Grid().SetRowCount(3);
    Grid().SetCells(0, 1, QStringLiteral("Cherry"));
    Grid().SetCells(0, 2, QStringLiteral("Damson"));
    EXPECT_TRUE(Edit->LookupText(QStringLiteral("d"), T, index));
    EXPECT_EQ(index, 2) << "without items the index is the grid row";
}

// In a list-style drop-down each typed key starts a new lookup: after "a" picks Apple (row 1), "b"
// looks up "b" alone rather than "ab", so Banana (item 2, row 3) is taken and the lookup entry is
// just "b".
TEST_F(TGridDropFixture, OpenListLookupRestartsWithTheKeyAloneInAList)
{
    Edit->SetStyle(TDropDownStyle::dsDropDownList);
    Open();
    GridType(QStringLiteral("a"));
    EXPECT_EQ(Edit->ItemIndex(), 0);
    EXPECT_EQ(Grid().Row(), 1);
    GridType(QStringLiteral("b"));
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Banana"));
    EXPECT_EQ(Edit->LookupEntry(), QStringLiteral("b"));
    EXPECT_EQ(Grid().Row(), 3);
}

// A descending sort on column 0 orders the rows Banana, Apricot, Apple, so row 1 maps to item 2
// and item 0 (Apple) moves to row 3.
TEST_F(TGridDropFixture, SortedListMapsRowsBackToItems)
{
    Edit->Sorting = TGridSorting::gsSingleColumn;
    Edit->SetItemIndex(0);
    Open();
    Grid().SortSettings()->SetColumn(0);
    Grid().SortSettings()->SetDirection(TSortDirection::sdDescending);
    // OnCanSort takes its answer by reference; the temporary unique_ptr gives it a bool that lives
    // until the end of this statement.
    Grid().OnCanSort(&Grid(), 0, *std::make_unique<bool>(true));
    Grid().QSort();
    Grid().OnClickSort(&Grid(), 0);
    ASSERT_EQ(Grid().Cells(0, 1), QStringLiteral("Banana"));
    EXPECT_EQ(Edit->ItemOfRow(1), 2);
    EXPECT_EQ(Edit->RowOfItem(0), 3);
    EXPECT_EQ(Grid().Row(), 3) << "the selected item's row stays current after the sort";

    // The item typed in the edit is the item Enter takes, whatever the rows' order.
    Edit->SetStyle(TDropDownStyle::dsDropDownList);
    // After the sort Apricot sits in row 2, not row 1 + 1 = 2 by chance of index; the test checks
    // the current row's cell rather than a row number, so the item-to-row mapping is what is
    // exercised.
    GridType(QStringLiteral("apr"));
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Grid().Cells(0, Grid().Row()), QStringLiteral("Apricot"));
    GridKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Apricot"));
}

// Enter in the edit while a list cell is edited names the item of the edited row, after a sort too.
TEST_F(TGridDropFixture, EnterWhileAListCellIsEditedNamesTheRowsItemAfterASort)
{
    // After the descending sort row 1 holds Banana (item 2); reading row 1 as item 1 - 1 = 0 would
    // name Apple, so the expected item 2 shows that the edited row is mapped back to its item.
    Edit->Sorting = TGridSorting::gsSingleColumn;
    Edit->GridEditable = true;
    Open();
    Grid().SortSettings()->SetColumn(0);
    Grid().SortSettings()->SetDirection(TSortDirection::sdDescending);
    Grid().QSort();
    ASSERT_EQ(Grid().Cells(0, 1), QStringLiteral("Banana"));
    // A cell beside the lookup column: the list stays open and only the editor closes.
    Grid().SetCol(1);
    Grid().SetRow(1);
    Grid().ShowInplaceEdit();
    ASSERT_TRUE(Grid().EditorMode());
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("Banana"));
    EXPECT_EQ(Edit->ItemIndex(), 2);
}

// Enter in the list opened on an item, before any move, takes that item (the
// row shown current), not the list's first row; from the edit and from the list.
TEST_F(TGridDropFixture, EnterBeforeAnyMoveTakesTheRowTheListOpenedOn)
{
    // Item 2 opens on row 3; both paths must take Banana, where the list's first row would give
    // Apple.
    for (const bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "Enter in the list" : "Enter in the edit");
        Edit->SetItemIndex(2);
        Open();
        ASSERT_EQ(Grid().Cells(0, Grid().Row()), QStringLiteral("Banana"));
        if (fromList) GridKey(Qt::Key_Return, QStringLiteral("\r"));
        else Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_FALSE(Edit->DroppedDown());
        EXPECT_EQ(Edit->ItemIndex(), 2);
        EXPECT_EQ(Edit->Text(), QStringLiteral("Banana"));
    }
}

// Enter in the open list takes the current row through the list's own Enter step: the drop-down
// closes accepting and OnSelect fires once.
TEST_F(TGridDropFixture, EnterInTheListTakesTheRowAndFiresOnSelect)
{
    // Down moves from Apple (row 1) to Apricot (row 2); Enter then closes the list and takes item
    // 1, counting one OnSelect.
    Edit->SetItemIndex(0);
    Open();
    GridKey(Qt::Key_Down);
    GridKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Selects, 1);
}

// The hover settings of the drop-down reach its list at every opening.
TEST_F(TGridDropFixture, HoverSettingsReachTheList)
{
    // Setting HoverRow back to false between openings shows that the settings are copied again at
    // each Open, not only the first time.
    Edit->HoverRow = true;
    Edit->HoverRowColor = clYellow;
    Edit->HoverRowColorTo = clRed;
    Open();
    EXPECT_TRUE(Grid().HoverRow());
    EXPECT_EQ(Grid().HoverRowColor(), clYellow);
    EXPECT_EQ(Grid().HoverRowColorTo(), clRed);
    Edit->HideDropDown(false);
    Edit->HoverRow = false;
    Open();
    EXPECT_FALSE(Grid().HoverRow());
}

TEST_F(TGridDropFixture, NarrowingKeepsTheMappingAndTheTypedText)
{
    // Narrowing keeps only matching rows: "ap" leaves the header with Apple and Apricot (3 rows),
    // and "apr" leaves the header with Apricot alone (2 rows), which then maps row 1 back to item
    // 1.
    Edit->LookupMethod = TLookupMethod::lmNarrowDown;
    Open();
    GridType(QStringLiteral("ap"));
    EXPECT_EQ(Grid().RowCount(), 3) << "the header and the two ap rows";
    GridType(QStringLiteral("r"));
    ASSERT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Apricot"));
    // SelStart 3 is the length of the typed "apr"; the rest of "Apricot" is selected.
    EXPECT_EQ(Edit->SelStart(), 3) << "the typed part stays, the rest is selected";
    EXPECT_EQ(Edit->ItemOfRow(1), 1);
    GridKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Apricot"));
}

// With header and footer hidden, a row height of 22 and a proposed 200 give 25 + 2 + 7 * 22 + 4 =
// 185: the 31 pixels beside the rows leave room for seven rows of 22, and eight would need 207. A
// row height of 0 or below leaves the proposed height as it is.
TEST_F(TGridDropFixture, PopupHeightSnapsToWholeRows)
{
    struct TCase {
        int RowHeight, Proposed, Expected;
    } cases[] = {{22, 200, 25 + 2 + 7 * 22 + 4}, {0, 200, 200}, {-3, 190, 190}};
    for (const TCase& c : cases) {
        // Each case builds its own edit, owned and parented by the form, so its row height and
        // proposed height are set before its first opening.
        auto* edit = new TZvGridDropDown(Form.get());
        edit->SetParent(Form.get());
        edit->SetBounds(20, 60, 200, 21);
        edit->DropDownHeader()->SetVisible(false);
        edit->DropDownFooter()->SetVisible(false);
        edit->DropDownRowHeight = c.RowHeight;
        edit->SetDropDownHeight(c.Proposed);
        edit->ShowDropDown();
        ASSERT_TRUE(edit->DroppedDown());
        EXPECT_EQ(edit->DropDownForm()->Height(), c.Expected) << "row height " << c.RowHeight;
        edit->HideDropDown(true);
    }
}

// A third column is added so the widths 80, 80 and 40 total 200; at a pop-up width of 402 each is
// doubled to 160, 160 and 80, keeping their proportions.
TEST_F(TGridDropFixture, ColumnsScaleToThePopupWidth)
{
    Edit->Columns()->Add();
    Edit->Columns()->GetItem(0)->Width = 80;
    Edit->Columns()->GetItem(1)->Width = 80;
    Edit->Columns()->GetItem(2)->Width = 40;
    Edit->AutoSizeColumns = false;
    Edit->DropDownAutoWidth = false;
    Edit->SetDropDownWidth(402);
    Open();
    ASSERT_EQ(Edit->DropDownForm()->Width(), 402);
    EXPECT_EQ(Grid().ColWidths(0), 160);
    EXPECT_EQ(Grid().ColWidths(1), 160);
    EXPECT_EQ(Grid().ColWidths(2), 80);
}

// Down in the open list changes the item at once (0 to 1); Escape closes and sets it back to 0.
TEST_F(TGridDropFixture, EscapeRestoresAndTheWheelDoesNotChoose)
{
    Edit->SetItemIndex(0);
    Open();
    GridKey(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    GridKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 0);

    Open();
    EXPECT_EQ(Edit->ItemIndex(), 0) << "opening chooses nothing";
    // A delta of -120 is one wheel notch downward; in the open list it scrolls without changing
    // the choice, while on the closed edit the same notch steps from item 0 to item 1.
    Simulate::Wheel(Edit->InnerGrid(), Point(10, 40), -120);
    EXPECT_EQ(Edit->ItemIndex(), 0) << "the wheel moves the list, not the choice";
    Edit->HideDropDown(false);
    EXPECT_EQ(Edit->ItemIndex(), 0) << "no key or click confirmed a row";
    Simulate::Wheel(Edit, Point(10, 10), -120);
    EXPECT_EQ(Edit->ItemIndex(), 1) << "the closed edit steps with the wheel";
}

// A click on the header cell (row 0) takes nothing and fires no OnSelect; a click in row 3 takes
// Banana (item 2) and closes the list.
TEST_F(TGridDropFixture, ClicksOnItemRowsTakeThemAndTheHeaderDoesNot)
{
    Open();
    const TRect header = Grid().CellRect(0, 0);
    Simulate::Click(Edit->InnerGrid(), Point(header.Left + 5, header.Top + 5));
    EXPECT_EQ(Selects, 0);
    const TRect banana = Grid().CellRect(0, 3);
    Simulate::Click(Edit->InnerGrid(), Point(banana.Left + 5, banana.Top + 5));
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_FALSE(Edit->DroppedDown());
}

// Column 1 is narrowed to 30 pixels and wraps, so Banana's long colour text makes row 3 taller
// than the 24 of single-line row 1 ("red").
TEST_F(TGridDropFixture, WrappedRowsReadItemsOnlyInsideTheList)
{
    Edit->Columns()->GetItem(1)->Wordwrap = true;
    Edit->Columns()->GetItem(1)->Width = 30;
    Edit->AutoSizeColumns = false;
    Edit->Items()->GetItem(2)->Text()->SetStrings(1, QStringLiteral("pale yellow with brown spots"));
    Open();
    EXPECT_EQ(Grid().RowHeights(1), 24);
    EXPECT_GT(Grid().RowHeights(3), 24);
    Edit->HideDropDown(true);

    // Without items the grid's own rows, more of them than items, are measured from their cells.
    Edit->SetUseItems(false);
    Grid().SetRowCount(6);
    for (int r = 1; r < 6; ++r) Grid().SetCells(1, r, QStringLiteral("x"));
    Open();
    EXPECT_EQ(Grid().RowHeights(5), 24);
}

// Each case hooks one drop-down handler that counts its calls in fired and, for the three click
// events, records whether the drop-down form blocks activation while the handler runs; Fire then
// raises the inner grid's event directly.
TEST_F(TGridDropFixture, GridEventsReachTheDropDownHandlers)
{
    Open();
    ZvGridDrop::TZvColGrid& g = Grid();
    struct TCase {
        const char* Name;
        std::function<void(TCustomZvGridDropDown&, int&, bool&)> Assign;
        std::function<void()> Fire;
        bool Blocks;
    };
    TDropDownForm* form = Edit->DropDownForm();
    const TCase cases[] = {
        {"AnchorClick", [form](TCustomZvGridDropDown& d, int& n, bool& b) {
             d.OnGridAnchorClick = [&, form](TObject*, int, int, const String&, bool&) { ++n; b = form->BlockActivate(); }; },
         [&] { bool h = true; g.OnAnchorClick(&g, 1, 0, QStringLiteral("a"), h); }, true},
        {"ButtonClick", [form](TCustomZvGridDropDown& d, int& n, bool& b) {
             d.OnGridButtonClick = [&, form](TObject*, int, int) { ++n; b = form->BlockActivate(); }; },
         [&] { g.OnButtonClick(&g, 0, 1); }, true},
        {"EllipsClick", [form](TCustomZvGridDropDown& d, int& n, bool& b) {
             d.OnGridEllipsClick = [&, form](TObject*, int, int, String&) { ++n; b = form->BlockActivate(); }; },
         [&] { String s; g.OnEllipsClick(&g, 0, 1, s); }, true},
        {"AnchorEnter", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridAnchorEnter = [&](TObject*, int, int, const String&) { ++n; }; },
         [&] { g.OnAnchorEnter(&g, 1, 0, QStringLiteral("a")); }, false},
        {"RightClickCell", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridRightClickCell = [&](TObject*, int, int) { ++n; }; },
         [&] { g.OnRightClickCell(&g, 1, 0); }, false},
        {"GridHint", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridHint = [&](TObject*, int, int, String&) { ++n; }; },
         [&] { String s; g.OnGridHint(&g, 1, 0, s); }, false},
        {"CheckBoxClick", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridCheckBoxClick = [&](TObject*, int, int, bool) { ++n; }; },
         [&] { g.OnCheckBoxClick(&g, 0, 1, true); }, false},
        {"CanEditCell", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridCanEditCell = [&](TObject*, int, int, bool&) { ++n; }; },
         [&] { bool e = true; g.OnCanEditCell(&g, 1, 0, e); }, false},
        {"GetAlignment", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridGetAlignment = [&](TObject*, int, int, TAlignment&, TVAlignment&) { ++n; }; },
         [&] { TAlignment h{}; TVAlignment v{}; g.OnGetAlignment(&g, 1, 0, h, v); }, false},
        {"ColumnMoved", [](TCustomZvGridDropDown& d, int& n, bool&) {
             d.OnGridColumnMoved = [&](TObject*, int, int) { ++n; }; },
         [&] { g.OnColumnMoved(&g, 0, 1); }, false},
        {"GetFloatFormat", [](TCustomZvGridDropDown& d, int& n, bool&) {
             // This handler counts only when the format arrives empty, so the expected single
             // count means the "%.2f" given to the grid does not reach the drop-down's handler.
             d.OnGridGetFloatFormat = [&](TObject*, int, int, bool&, String& f) { n += f.isEmpty(); }; },
         [&] { bool isFloat = false; String f = QStringLiteral("%.2f"); g.OnGetFloatFormat(&g, 0, 1, isFloat, f); }, false},
        {"TopLeftChanged", [](TCustomZvGridDropDown& d, int& n, bool&) {
             // This handler counts only when the sender is the drop-down, so the grid's own sender
             // must be replaced on the way.
             d.OnGridTopLeftChanged = [&n, &d](TObject* s) { n += s == &d; }; },
         [&] { g.OnTopLeftChanged(&g); }, false},
    };
    // After every event BlockActivate must be false again, whether or not the event set it.
    for (const TCase& c : cases) {
        int fired = 0;
        bool blockedDuring = false;
        c.Assign(*Edit, fired, blockedDuring);
        c.Fire();
        EXPECT_EQ(fired, 1) << c.Name;
        EXPECT_EQ(blockedDuring, c.Blocks) << c.Name;
        EXPECT_FALSE(form->BlockActivate()) << c.Name << ": the block ends with the event";
    }
}

// Cell (1,1) is Apple's colour cell in column 1; the column's right justification and colour
// override the left justification passed in.
TEST_F(TGridDropFixture, AlignmentAndColourComeFromTheColumnsFirst)
{
    Edit->Columns()->GetItem(1)->Alignment = TAlignment::taRightJustify;
    Edit->Columns()->GetItem(1)->Color = 0x00FFEE;
    Open();
    TAlignment h = TAlignment::taLeftJustify;
    TVAlignment v{};
    Grid().OnGetAlignment(&Grid(), 1, 1, h, v);
    EXPECT_EQ(h, TAlignment::taRightJustify);
    TBrush brush;
    TFont font;
    Grid().OnGetCellColor(&Grid(), 1, 1, TGridDrawState(), &brush, &font);
    EXPECT_EQ(brush.Color(), TColor(0x00FFEE));
}

} // namespace

namespace {

// The drop-down's option objects are the inner grid's at every opening: a
// change on the drop-down reaches the open list, one made on the list alone
// is set back at the next opening.
TEST_F(TGridDropFixture, OptionObjectsAreCopiedIntoTheListAtEachOpening)
{
    // Home and End go to the first and last row by default.
    EXPECT_EQ(Edit->Navigation()->HomeEndKey(), THomeEndAction::heFirstLastRow);
    Edit->SearchFooter()->SetVisible(true);
    Edit->SearchFooter()->SetColor(0x112233);
    Edit->Bands()->SetActive(true);
    Edit->Bands()->SetPrimaryColor(0x445566);
    Edit->Navigation()->SetAllowInsertRow(true);
    Edit->MouseActions()->SetAllSelect(true);
    Open();
    ZvGridDrop::TZvColGrid& g = Grid();
    EXPECT_TRUE(g.SearchFooter()->Visible());
    EXPECT_EQ(g.SearchFooter()->Color(), TColor(0x112233));
    EXPECT_TRUE(g.Bands()->Active());
    EXPECT_EQ(g.Bands()->PrimaryColor(), TColor(0x445566));
    EXPECT_TRUE(g.Navigation()->AllowInsertRow());
    EXPECT_EQ(g.Navigation()->HomeEndKey(), THomeEndAction::heFirstLastRow);
    EXPECT_TRUE(g.MouseActions()->AllSelect());
    Edit->HideDropDown(false);

    // These changes are made on the open list's objects alone; the next opening copies the
    // drop-down's objects over them, so bands and all-select come back on while the search footer
    // and row insertion follow the drop-down's new settings.
    g.Bands()->SetActive(false);
    g.MouseActions()->SetAllSelect(false);
    Edit->SearchFooter()->SetVisible(false);
    Edit->Navigation()->SetAllowInsertRow(false);
    Open();
    EXPECT_TRUE(g.Bands()->Active()) << "the drop-down's bands again";
    EXPECT_TRUE(g.MouseActions()->AllSelect());
    EXPECT_FALSE(g.SearchFooter()->Visible());
    EXPECT_FALSE(g.Navigation()->AllowInsertRow());

    // The setters copy: the object given stays the caller's.
    TBands bands;
    bands.SetPrimaryColor(0x778899);
    // SetBands copies the given bands into the drop-down's own object: the pointer differs while
    // the colour matches.
    Edit->SetBands(&bands);
    EXPECT_NE(Edit->Bands(), &bands);
    EXPECT_EQ(Edit->Bands()->PrimaryColor(), TColor(0x778899));
}

// A descendant's items class: CreateItems answers the collection, whose
// GetItemClass makes every added or copied item.
struct TTaggedItem : ZvMultiColumn::TDropDownItem {
    using TDropDownItem::TDropDownItem;
    // A field that plain TDropDownItem lacks, so a dynamic_cast to TTaggedItem tells which class
    // made an item.
    String Tag = QStringLiteral("tagged");
};
struct TTaggedItems : ZvMultiColumn::TDropDownItems {
    using TDropDownItems::TDropDownItems;
    // The class factory the collection calls for each item it adds or copies; here it always
    // builds a TTaggedItem.
    TItemClass GetItemClass() const override
    {
        return [](TPickerCollection* c) -> std::unique_ptr<ZvMultiColumn::TDropDownItem> {
            return std::make_unique<TTaggedItem>(c);
        };
    }
};
struct TTaggedDropDown : TZvGridDropDown {
    using TZvGridDropDown::TZvGridDropDown;

protected:
    // Overridden so the descendant's collection is the tagged one from construction, before any
    // item is added.
    std::unique_ptr<TDropDownItems> CreateItems(TComponent* AOwner) override
    {
        return std::make_unique<TTaggedItems>(AOwner);
    }
};

// The plain drop-down builds plain items and the tagged one tagged items; SetItems copies plain's
// single item into the tagged collection, which builds a TTaggedItem carrying the text "Apple".
TEST(GridDropDownItems, ADescendantsItemsClassMakesEveryItem)
{
    TTestSeams seams;
    TForm form(nullptr);
    auto* plain = new TZvGridDropDown(&form);
    auto* tagged = new TTaggedDropDown(&form);
    EXPECT_EQ(plain->GetVersionNumber(), 0x06000101u);
    EXPECT_EQ(dynamic_cast<TTaggedItem*>(plain->Items()->Add()), nullptr);
    plain->Items()->GetItem(0)->Text()->Add(QStringLiteral("Apple"));
    ASSERT_NE(dynamic_cast<TTaggedItems*>(tagged->Items()), nullptr);
    EXPECT_NE(dynamic_cast<TTaggedItem*>(tagged->Items()->Add()), nullptr);
    // A copy into the descendant's collection makes its own class too, with the texts.
    tagged->SetItems(plain->Items());
    ASSERT_EQ(tagged->Items()->Count(), 1);
    auto* copied = dynamic_cast<TTaggedItem*>(tagged->Items()->GetItem(0));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->TextAt(0), QStringLiteral("Apple"));
    // EndUpdate comes before SetItemIndex, as it does after the fixture's Fill, so the copied item
    // can be chosen and shown.
    tagged->EndUpdate();
    tagged->SetItemIndex(0);
    EXPECT_EQ(tagged->Text(), QStringLiteral("Apple"));
}

// Image lists that go away leave neither the drop-down nor its list pointing at them.
TEST_F(TGridDropFixture, ARemovedImageListIsForgotten)
{
    // Both image lists are owned by the form; deleting them directly must leave the drop-down and
    // its grid with null pointers, and a later opening must not restore the deleted list.
    auto* images = new TImageList(Form.get());
    auto* measured = new TImageList(Form.get());
    Edit->SetGridImages(images);
    Edit->SetImages(measured);
    Open();
    EXPECT_EQ(Grid().GridImages(), images);
    EXPECT_EQ(Grid().Images, measured);
    Edit->HideDropDown(false);
    delete images;
    delete measured;
    EXPECT_EQ(Edit->GridImages(), nullptr);
    EXPECT_EQ(Grid().GridImages(), nullptr);
    EXPECT_EQ(Grid().Images, nullptr);
    Open();
    EXPECT_EQ(Grid().GridImages(), nullptr);
}

// The list's own line width is kept while the inherited lines get none.
TEST_F(TGridDropFixture, TheListKeepsItsLineWidthApart)
{
    // The list reads its own width, 1 by default and 3 once set, while the TZvStringGrid base it
    // inherits reports 0.
    Open();
    EXPECT_EQ(Grid().GridLineWidth(), 1);
    Grid().SetGridLineWidth(3);
    EXPECT_EQ(Grid().GridLineWidth(), 3);
    EXPECT_EQ(Grid().TZvStringGrid::GridLineWidth(), 0);
}

} // namespace

namespace {

// Driven as a user does, from Apple: the text and item each sequence of keys
// and button clicks leaves, and whether the list is open. Open, the inner grid
// has the keys.
TEST_F(TGridDropFixture, KeyAndButtonSequencesLeaveTheirText)
{
    // Each row gives the steps, then the text, item index and open state expected from Apple. PgDn
    // goes straight to Banana and "B" types ahead to it; Button twice opens and closes, and in the
    // last row the Down made in the list survives Alt+Up, so Alt+Down reopens on Apricot.
    const std::vector<TSequence> cases = {
        {{"Down"}, "Apricot", 1, false},
        {{"Down", "Down", "Down"}, "Banana", 2, false},
        {{"Down", "Up"}, "Apple", 0, false},
        {{"PgDn"}, "Banana", 2, false},
        {{"PgDn", "PgUp"}, "Apple", 0, false},
        {{"B"}, "Banana", 2, false},
        {{"A", "p", "r"}, "Apricot", 1, false},
        {{"Button"}, "Apple", 0, true},
        {{"Button", "Button"}, "Apple", 0, false},
        {{"Button", "Down", "Enter"}, "Apricot", 1, false},
        {{"Button", "Esc"}, "Apple", 0, false},
        {{"Button", "Down", "Down", "Enter"}, "Banana", 2, false},
        {{"Alt+Down", "Down", "Enter"}, "Apricot", 1, false},
        {{"Alt+Down", "Down", "Down", "Up", "Enter"}, "Apricot", 1, false},
        {{"Alt+Down", "Down", "Alt+Up", "Alt+Down"}, "Apricot", 1, true},
    };
    // CheckSequences runs each case after the setup, reading the text and index through the two
    // getters given last.
    CheckSequences(
        cases,
        [this] {
            // Each sequence starts on a new edit: nothing typed before is left in it.
            delete Edit;
            // The fixture's edit is deleted and rebuilt with the same bounds and items, so no
            // typed entry or lookup state carries over between sequences.
            Edit = new TZvGridDropDown(Form.get());
            Edit->SetParent(Form.get());
            Edit->SetBounds(20, 20, 200, 21);
            Fill({{"Apple", "red"}, {"Apricot", "orange"}, {"Banana", "yellow"}});
            Edit->SetFocus();
            Edit->SetItemIndex(0);
            // With all of "Apple" selected, a first typed letter such as "B" replaces the whole
            // text rather than adding to it.
            Edit->SelectAll();
            QApplication::processEvents();
        },
        [this] { return Edit->Text(); }, [this] { return Edit->ItemIndex(); });
}

} // namespace

// The multi-column drop-down and its list: completion in the edit, the open
// list's type-ahead, paging, the pop-up's snapped height and scaled columns,
// column and row sizing, and which inputs take an item.
#include "dropdowns/pickers/ZvMultiColumnDropDown.h"
#include "platform/DrawText.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

namespace {

// Fixture with a City and Country list of Berlin, Bern and Bonn that counts OnSelect calls; Fill
// and Many rebuild the rows, and List, ListKey and ListType reach the grid inside the pop-up
// directly rather than through the edit.
struct TMultiColumnFixture : TPickerFixture<TZvMultiColumnDropDown> {
    int Selects = 0;
    void SetUp() override
    {
        TPickerFixture::SetUp();
        Fill({{"Berlin", "DE"}, {"Bern", "CH"}, {"Bonn", "DE"}});
        Edit->OnSelect = [this](TObject*) { ++Selects; };
        Edit->SetFocus();
    }
    void Fill(std::initializer_list<std::initializer_list<const char*>> rows)
    {
        // Clears columns as well as items so each call starts from the same two headers.
        Edit->Columns()->Clear();
        Edit->Items()->Clear();
        for (const char* header : {"City", "Country"}) Edit->Columns()->Add()->Header = QString::fromLatin1(header);
        for (const auto& row : rows) {
            auto* item = Edit->Items()->Add();
            for (const char* text : row) item->Text()->Add(QString::fromLatin1(text));
        }
        Edit->EndUpdate();
    }
    void Many(int count)
    {
        Edit->Items()->Clear();
        // Pads numbers to two digits, giving one-column texts "Item 00", "Item 01" and so on.
        for (int i = 0; i < count; ++i) Edit->Items()->Add()->Text()->Add(QStringLiteral("Item %1").arg(i, 2, 10, QChar('0')));
        Edit->EndUpdate();
    }
    TZvColGrid& List() { return *Edit->List(); }
    void ListKey(int qtKey, const String& text = {}) { Simulate::Key(Edit->List(), qtKey, Qt::NoModifier, text); }
    void ListType(const String& text)
    {
        // Each character is sent as a key with code 0 and only its text, as type-ahead input to
        // the open list.
        for (QChar c : text) ListKey(0, String(c));
    }
};

// Each case gives the text, caret, selected length and item after typing into an empty edit; with
// MatchCase off, "b" becomes "berlin" with the caret at 1 and the five completed letters selected,
// while with MatchCase on, "b" matches nothing because the items start with "B".
TEST_F(TMultiColumnFixture, TypingCompletesFromTheLookupTexts)
{
    struct TCase {
        bool MatchCase;
        const char* Typed;
        const char* Text;
        int Caret, Selected, Index;
    } cases[] = {
        {false, "b", "berlin", 1, 5, 0},    {false, "bern", "Bern", 4, 0, 1},
        {false, "bo", "bonn", 2, 2, 2},     {true, "b", "b", 1, 0, -1},
        {true, "B", "Berlin", 1, 5, 0},     {false, "x", "x", 1, 0, -1},
    };
    for (const TCase& c : cases) {
        Edit->MatchCase = c.MatchCase;
        // Clearing the index also clears the text, so each case types into an empty edit.
        Edit->SetItemIndex(-1);
        Simulate::Type(Edit, QString::fromLatin1(c.Typed));
        const auto label = ::testing::Message() << c.Typed << " MatchCase " << c.MatchCase;
        EXPECT_EQ(Edit->Text(), QString::fromLatin1(c.Text)) << label;
        EXPECT_EQ(Edit->SelStart(), c.Caret) << label;
        EXPECT_EQ(Edit->SelLength(), c.Selected) << label;
        EXPECT_EQ(Edit->ItemIndex(), c.Index) << label;
    }
}

TEST_F(TMultiColumnFixture, AnUnmatchedKeyDropsWhatStoodAfterTheCaret)
{
    Simulate::Type(Edit, QStringLiteral("b"));
    ASSERT_EQ(Edit->Text(), QStringLiteral("berlin"));
    // The q replaces the selected completion "erlin", leaving "bq" with the caret after it.
    Simulate::Type(Edit, QStringLiteral("q"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("bq"));
    EXPECT_EQ(Edit->SelStart(), 2);
}

TEST_F(TMultiColumnFixture, EscapeWithAnUnknownTextClearsTheEditAndTheIndex)
{
    Edit->SetItemIndex(1);
    // "Paris" is no lookup text, so Escape cannot match it to an item.
    Edit->SetText(QStringLiteral("Paris"));
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->Text(), String());
}

TEST_F(TMultiColumnFixture, EnterTakesAnEqualLookupTextWithoutCase)
{
    // "BONN" equals "Bonn" apart from case, so Enter takes item 2 and the edit shows the item's
    // own spelling.
    Edit->SetText(QStringLiteral("BONN"));
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bonn"));
}

TEST_F(TMultiColumnFixture, ItemIndexSetterIgnoresTooLargeAndClearsForNegative)
{
    Edit->SetItemIndex(1);
    // Index 3 equals the item count, so the setter ignores it and item 1 with its text stays.
    Edit->SetItemIndex(3);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bern"));
    Edit->SetItemIndex(-1);
    EXPECT_EQ(Edit->Text(), String());
    // Empties item 0's texts so it has no lookup text to show.
    Edit->Items()->GetItem(0)->Text()->Clear();
    Edit->SetItemIndex(0);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    EXPECT_EQ(Edit->Text(), String()) << "an item without a lookup text shows nothing";
    // With lookup column -1 no column supplies the text, so any item shows empty.
    Edit->SetLookupColumn(-1);
    Edit->SetItemIndex(1);
    EXPECT_EQ(Edit->Text(), String());
}

TEST_F(TMultiColumnFixture, ClosedEditStepsAndPagesThroughTheItems)
{
    // Twelve items make a page of ten here: from 0 PageDown gives 10, from 11 PageUp gives 1, and
    // from 5 a page either way stops at 11 or 0.
    Many(12);
    struct TCase {
        int From;
        int QtKey;
        int To;
    } cases[] = {{5, Qt::Key_PageDown, 11}, {5, Qt::Key_PageUp, 0}, {0, Qt::Key_PageDown, 10},
                 {11, Qt::Key_PageUp, 1},   {-1, Qt::Key_PageDown, 0}, {-1, Qt::Key_Down, 0},
                 {3, Qt::Key_Down, 4},      {3, Qt::Key_Up, 2},       {11, Qt::Key_Down, 11},
                 {0, Qt::Key_Up, 0}};
    for (const TCase& c : cases) {
        Edit->SetItemIndex(c.From);
        Press(c.QtKey);
        EXPECT_EQ(Edit->ItemIndex(), c.To) << "from " << c.From << " key " << c.QtKey;
    }
    // With the editor disabled, End and Home jump to the last and first items.
    Edit->SetEditorEnabled(false);
    Edit->SetItemIndex(4);
    Press(Qt::Key_End);
    EXPECT_EQ(Edit->ItemIndex(), 11);
    Press(Qt::Key_Home);
    EXPECT_EQ(Edit->ItemIndex(), 0);
}

TEST_F(TMultiColumnFixture, PopupHeightSnapsToWholeRows)
{
    struct TCase {
        bool Strips;
        int RowHeight, HeaderHeight, Proposed, Expected;
    } cases[] = {{false, 22, 25, 200, 25 + 2 + 7 * 22}, {false, 20, 25, 200, 25 + 2 + 8 * 20},
                 {true, 20, 25, 200, 44 + 25 + 2 + 6 * 20}, {false, 0, 25, 200, 200}, {false, -5, 25, 173, 173}};
    for (const TCase& c : cases) {
        // A new pop-up each time: a closed one keeps the size it had.
        auto* edit = new TZvMultiColumnDropDown(Form.get());
        edit->SetParent(Form.get());
        edit->SetBounds(20, 60, 200, 21);
        edit->DropDownHeader()->SetVisible(c.Strips);
        edit->DropDownFooter()->SetVisible(c.Strips);
        edit->DropDownHeader()->SetHeight(22);
        edit->DropDownFooter()->SetHeight(22);
        edit->DropDownRowHeight = c.RowHeight;
        edit->HeaderHeight = c.HeaderHeight;
        edit->SetDropDownHeight(c.Proposed);
        edit->ShowDropDown();
        ASSERT_TRUE(edit->DroppedDown());
        EXPECT_EQ(edit->DropDownForm()->Height(), c.Expected) << "row height " << c.RowHeight << " strips " << c.Strips;
        edit->HideDropDown(true);
    }
}

TEST_F(TMultiColumnFixture, ColumnsScaleToThePopupWidthAndAutoWidthFollowsTheColumns)
{
    Edit->Columns()->Add()->Header = QStringLiteral("Third");
    Edit->Columns()->GetItem(0)->Width = 100;
    Edit->Columns()->GetItem(1)->Width = 50;
    Edit->Columns()->GetItem(2)->Width = 50;
    Edit->DropDownAutoWidth = true;
    Edit->ColumnSizeWithDropDown = false;
    Open();
    // Auto width makes the pop-up as wide as the columns' 100 + 50 + 50 plus the border on both
    // sides.
    EXPECT_EQ(Edit->DropDownForm()->Width(), 200 + 2 * Edit->DropDownBorderWidth()) << "the columns' width";
    Edit->HideDropDown(true);

    Edit->DropDownAutoWidth = false;
    Edit->ColumnSizeWithDropDown = true;
    // Sized with the pop-up, the 100, 50 and 50 column widths double to 200, 100 and 100 in the
    // 402-wide pop-up.
    Edit->SetDropDownWidth(402);
    Open();
    ASSERT_EQ(Edit->DropDownForm()->Width(), 402);
    EXPECT_EQ(List().ColWidths(0), 200);
    EXPECT_EQ(List().ColWidths(1), 100);
    EXPECT_EQ(List().ColWidths(2), 100);
}

TEST_F(TMultiColumnFixture, AutoSizeMeasuresItemTextsNotTheHeader)
{
    Edit->Columns()->GetItem(1)->AutoSize = true;
    Edit->Columns()->GetItem(1)->Header = QStringLiteral("A very long country header");
    Edit->ColumnSizeWithDropDown = false;
    Open();
    TCanvas& canvas = *List().Canvas();
    canvas.SetFont(Edit->Columns()->GetItem(1)->Font());
    int widest = 0;
    for (const char* text : {"DE", "CH"}) {
        TRect measured = Rect(0, 0, 1000, 500);
        DrawText(canvas, QString::fromLatin1(text), measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        widest = std::max(widest, measured.Width());
    }
    // The auto-sized width is the widest item text, measured with the column's font, plus 6; the
    // long header is not measured.
    EXPECT_EQ(Edit->Columns()->GetItem(1)->Width, widest + 6);
    EXPECT_EQ(List().ColWidths(1), Edit->Columns()->GetItem(1)->Width);
    Edit->HideDropDown(true);
    Edit->Items()->Clear();
    Open();
    // With no items the column shrinks to 0, and the grid keeps one row that is not a fixed
    // header.
    EXPECT_EQ(Edit->Columns()->GetItem(1)->Width, 0) << "without items the column collapses";
    EXPECT_EQ(List().RowCount(), 1);
    EXPECT_EQ(List().FixedRows(), 0) << "the single row is no header";
}

TEST_F(TMultiColumnFixture, WrappedColumnsMakeRowsAtLeastTwentyFourHigh)
{
    Edit->DropDownRowHeight = 16;
    Edit->Columns()->GetItem(0)->Wordwrap = true;
    Edit->Columns()->GetItem(0)->Width = 40;
    Edit->Items()->GetItem(1)->Text()->SetStrings(0, QStringLiteral("one two three four five six"));
    Open();
    // A wrapping column lifts rows to at least 24 pixels even though DropDownRowHeight asks for
    // 16.
    EXPECT_EQ(List().RowHeights(1), 24);
    EXPECT_GT(List().RowHeights(2), 24) << "the wrapped text needs several lines";
    // Row 0 is the header and keeps HeaderHeight.
    EXPECT_EQ(List().RowHeights(0), Edit->HeaderHeight);
}

TEST_F(TMultiColumnFixture, OpenListTypeAheadHonoursCaseSensitive)
{
    struct TCase {
        bool CaseSensitive;
        const char* Keys;
        int Index;
        const char* Text;
    } cases[] = {{false, "BE", 0, "Berlin"}, {false, "bon", 2, "Bonn"}, {true, "BE", 0, "Berlin"},
                 {true, "Bo", 2, "Bonn"},   {false, "z", -1, ""}};
    for (const TCase& c : cases) {
        Edit->CaseSensitive = c.CaseSensitive;
        Edit->SetItemIndex(-1);
        Open();
        ListType(QString::fromLatin1(c.Keys));
        const auto label = ::testing::Message() << c.Keys << " CaseSensitive " << c.CaseSensitive;
        EXPECT_EQ(Edit->ItemIndex(), c.Index) << label;
        if (c.Index >= 0) {
            EXPECT_EQ(Edit->Text(), QString::fromLatin1(c.Text)) << label;
            // The grid's row is one past the item index because row 0 is the header.
            EXPECT_EQ(List().Row(), c.Index + 1) << label;
        }
        Edit->HideDropDown(false);
    }
}

TEST_F(TMultiColumnFixture, CaseSensitiveTypeAheadRetriesTheKeyAlone)
{
    Edit->CaseSensitive = true;
    Open();
    ListType(QStringLiteral("B"));
    EXPECT_EQ(Edit->ItemIndex(), 0);
    ListType(QStringLiteral("E"));   // "BE" matches nothing with case; "E" alone neither
    // The failed key leaves no pending entry, and the earlier match stays chosen.
    EXPECT_EQ(Edit->LookupEntry(), String());
    EXPECT_EQ(Edit->ItemIndex(), 0);
}

TEST_F(TMultiColumnFixture, EnterAndClicksTakeARowHeaderAndWheelDoNot)
{
    Open();
    ListKey(Qt::Key_Down);
    // Down then Enter in the list chooses item 1 and closes the pop-up.
    ListKey(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_GE(Selects, 1);

    Selects = 0;
    Open();
    // Row 0 of the grid is the header; a click on it chooses nothing and the pop-up stays open.
    const TRect header = List().CellRect(0, 0);
    Simulate::Click(Edit->List(), Point(header.Left + 5, header.Top + 5));
    EXPECT_EQ(Selects, 0) << "the header row takes nothing";
    EXPECT_TRUE(Edit->DroppedDown());
    // Grid row 3 is item 2, Bonn, because of the header row.
    const TRect third = List().CellRect(0, 3);
    Simulate::Click(Edit->List(), Point(third.Left + 5, third.Top + 5));
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Bonn"));
}

TEST_F(TMultiColumnFixture, WheelInTheListKeepsTheItemAndEscapeRestoresIt)
{
    Many(30);
    Edit->SetItemIndex(2);
    Open();
    // Thirty items give the list room to scroll; the wheel scrolls without choosing.
    Simulate::Wheel(Edit->List(), Point(10, 40), -120);
    EXPECT_EQ(Edit->ItemIndex(), 2) << "wheel turns do not choose";
    Edit->HideDropDown(false);
    EXPECT_EQ(Edit->ItemIndex(), 2) << "no key or click: the item stays";

    Open();
    ListKey(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 3) << "a key moves the choice at once";
    ListKey(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    // Escape brings back item 2, the item chosen when the list opened.
    EXPECT_EQ(Edit->ItemIndex(), 2);
}

TEST_F(TMultiColumnFixture, TabInTheListDoesNothing)
{
    Open();
    ListKey(Qt::Key_Down);
    const int row = List().Row();
    const int col = List().Col();
    // Tab neither closes the pop-up nor moves the grid's cell.
    ListKey(Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_TRUE(Edit->DroppedDown());
    EXPECT_EQ(List().Row(), row);
    EXPECT_EQ(List().Col(), col);
}

TEST_F(TMultiColumnFixture, StylesSetTheListColours)
{
    // Before any SetComponentStyle call these are the default header font and line colours; each
    // style set below then assigns its own.
    EXPECT_EQ(Edit->HeaderFont()->Color(), TColor(0x723708));
    EXPECT_EQ(Edit->LineColor, TColor(0xF1EDEB));
    EXPECT_EQ(Edit->FixedLineColor, TColor(0xD1BBA4));
    Edit->SetComponentStyle(TZvStyle::tsOffice2010Blue);
    EXPECT_EQ(Edit->HeaderColor, TColor(0xEDDBCD));
    EXPECT_EQ(Edit->HeaderColorTo, clNone);
    EXPECT_EQ(Edit->SelectionColor(), TColor(0x6CD0FF));
    EXPECT_EQ(Edit->LineColor, TColor(0xEEDDCF));
    Edit->SetComponentStyle(TZvStyle::tsWindowsXP);
    EXPECT_EQ(Edit->SelectionTextColor, clHighlightText);
    EXPECT_EQ(Edit->FixedLineColor, TColor(0));
}

TEST_F(TMultiColumnFixture, FlatHeaderWhenTheGradientEndIsNone)
{
    Edit->HeaderColor = 0x00FF00;
    Edit->HeaderColorTo = clNone;
    Open();
    QApplication::processEvents();
    // Grabs the list's window so pixels near the header cell's top and bottom can be compared;
    // both green means no gradient was drawn.
    const QImage shot = Edit->List()->Handle()->grab().toImage();
    const TRect h = List().CellRect(0, 0);
    EXPECT_EQ(shot.pixelColor(h.Left + 3, h.Top + 3), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(h.Left + 3, h.Bottom - 4), QColor(0, 255, 0));
}

} // namespace

namespace {

// Driven as a user does, from Berlin: the text and item each sequence of keys
// and button clicks leaves, and whether the list is open.
TEST_F(TMultiColumnFixture, KeyAndButtonSequencesLeaveTheirText)
{
    // Each case lists steps, the text and item left, and whether the list is open; typed letters
    // keep their own case, so "b e r l" leaves "berlin", and PageDown on three items reaches the
    // last one, Bonn.
    const std::vector<TSequence> cases = {
        {{"Down"}, "Bern", 1, false},
        {{"Down", "Down", "Down"}, "Bonn", 2, false},
        {{"Down", "Up"}, "Berlin", 0, false},
        {{"PgDn"}, "Bonn", 2, false},
        {{"PgDn", "PgUp"}, "Berlin", 0, false},
        {{"B", "o"}, "Bonn", 2, false},
        {{"B", "e", "r", "n"}, "Bern", 1, false},
        {{"b", "e", "r", "l"}, "berlin", 0, false},
        {{"Button"}, "Berlin", 0, true},
        {{"Button", "Button"}, "Berlin", 0, false},
        {{"Button", "Down", "Enter"}, "Bern", 1, false},
        {{"Button", "Esc"}, "Berlin", 0, false},
        {{"Button", "Down", "Down", "Enter"}, "Bonn", 2, false},
        {{"Alt+Down", "PgDn", "Enter"}, "Bonn", 2, false},
        {{"Alt+Down", "Down", "Alt+Up"}, "Bern", 1, false},
        {{"Alt+Down", "Down", "Alt+Up", "Alt+Down"}, "Bern", 1, true},
    };
    CheckSequences(
        cases,
        [this] {
            Edit->HideDropDown(false);
            Edit->SetItemIndex(0);
            // Selecting the whole text lets the first typed letter replace "Berlin" instead of
            // adding to it.
            Edit->SelectAll();
        },
        [this] { return Edit->Text(); }, [this] { return Edit->ItemIndex(); });
}

} // namespace

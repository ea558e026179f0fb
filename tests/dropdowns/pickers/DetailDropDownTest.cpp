// The detail drop-down: completion of typed captions, Enter and Escape, the
// open list's keys and type-ahead on the test clock, cancel, stale indices.
#include "dropdowns/pickers/ZvColorPickerDropDown.h"
#include "dropdowns/pickers/ZvDetailDropDown.h"
#include "dropdowns/pickers/ZvImagePickerDropDown.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

namespace {

// Three captions, two sharing the prefix "Ap", make the fixture for completion and search.
struct TDetailFixture : TPickerFixture<TZvDetailDropDown> {
    int Selects = 0;
    void SetUp() override
    {
        TPickerFixture::SetUp();
        for (const char* caption : {"Apple", "Apricot", "Banana"})
            Edit->Items()->Add()->SetCaption(QString::fromLatin1(caption));
        Edit->OnSelect = [this](TObject*) { ++Selects; };
        Edit->SetFocus();
    }
    // Many replaces every item with captions "Item 0" to "Item count-1".
    void Many(int count)
    {
        Edit->Items()->Clear();
        for (int i = 0; i < count; ++i) Edit->Items()->Add()->SetCaption(QStringLiteral("Item %1").arg(i));
    }
};

TEST_F(TDetailFixture, TypingCompletesToTheFirstMatchingCaption)
{
    // For each typed string: the expected text, caret position, selected tail length and item
    // index. Matching ignores case, and the typed letters keep their case, so "a" gives "apple"
    // with the caret at 1 and the 4-character tail "pple" selected. "x" matches nothing, so the
    // text stays as typed and the index is -1.
    struct TCase {
        const char* Typed;
        const char* Text;
        int Caret, Selected, Index;
    } cases[] = {{"a", "apple", 1, 4, 0}, {"ap", "apple", 2, 3, 0}, {"apr", "apricot", 3, 4, 1},
                 {"B", "Banana", 1, 5, 2}, {"x", "x", 1, 0, -1}};
    for (const TCase& c : cases) {
        Edit->SetItemIndex(-1);
        Edit->SetText(String());
        Selects = 0;
        Simulate::Type(Edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(Edit->Text(), QString::fromLatin1(c.Text)) << c.Typed;
        EXPECT_EQ(Edit->SelStart(), c.Caret) << c.Typed;
        EXPECT_EQ(Edit->SelLength(), c.Selected) << c.Typed;
        EXPECT_EQ(Edit->ItemIndex(), c.Index) << c.Typed;
        EXPECT_EQ(Selects, 0) << "typing fires no OnSelect: " << c.Typed;
    }
}

TEST_F(TDetailFixture, CompletionCopiesTheWholeRestOfALongCaption)
{
    // The caption is 301 characters, so completion from "q" must copy the full 300-character tail.
    const String longCaption = QStringLiteral("Q") + String(300, u'z');
    Edit->Items()->Add()->SetCaption(longCaption);
    Simulate::Type(Edit, QStringLiteral("q"));
    EXPECT_EQ(Edit->Text().size(), longCaption.size());
    EXPECT_EQ(Edit->Text().mid(1), longCaption.mid(1));
}

TEST_F(TDetailFixture, BackspaceOverACompletedTailDoesNotCompleteAgain)
{
    Simulate::Type(Edit, QStringLiteral("a"));
    ASSERT_EQ(Edit->Text(), QStringLiteral("apple"));
    // Backspace deletes the selected tail "pple" and does not trigger a new completion.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), QStringLiteral("a"));
    Simulate::Type(Edit, QStringLiteral("p"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("apple")) << "the next letter completes again";
}

TEST_F(TDetailFixture, EnterTakesAnEqualCaptionAndEscapeReselectsIt)
{
    Edit->SetItemIndex(2);
    Selects = 0;
    // SetText alone leaves the index at 2; only Enter looks up the equal caption and takes index
    // 1.
    Edit->SetText(QStringLiteral("Apricot"));
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Selects, 1);
    Edit->SetText(QStringLiteral("Banana"));
    // Escape on text equal to a caption selects that item, here Banana at 2, and keeps the text.
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Banana"));
}

TEST_F(TDetailFixture, MinusOneClearsTheTextWithoutOnSelectAndOtherValuesAreIgnored)
{
    Edit->SetItemIndex(1);
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Apricot"));
    // Indices 3 and -2 are both out of range for three items and leave index 1 in place.
    Edit->SetItemIndex(3);
    Edit->SetItemIndex(-2);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    // -1 empties the text, and OnSelect stays at the one call from index 1.
    Edit->SetItemIndex(-1);
    EXPECT_EQ(Edit->Text(), String());
    EXPECT_EQ(Selects, 1);
}

TEST_F(TDetailFixture, ClosedKeysAndWheelSelectItemsDirectly)
{
    // With the editor disabled, Home and End select items rather than move a caret.
    Edit->SetEditorEnabled(false);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    Press(Qt::Key_End);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    // A wheel step of +120 moves one item up, from 2 to 1.
    Simulate::Wheel(Edit, Point(10, 10), 120);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    Press(Qt::Key_Home);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    EXPECT_FALSE(Edit->DroppedDown());
}

// With its text editable, Home and End on the closed edit move the caret and leave the item.
TEST_F(TDetailFixture, EditableHomeAndEndMoveTheCaretOnly)
{
    Edit->SetItemIndex(1);
    Press(Qt::Key_Home);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(Edit->SelStart(), 0);
    Press(Qt::Key_End);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    // End puts the caret at the text's length, the end of "Apricot".
    EXPECT_EQ(Edit->SelStart(), int(Edit->Text().size()));
}

TEST_F(TDetailFixture, TheOpenListMovesByRowsAndPagesAndStopsAtTheEnds)
{
    Many(20);
    Edit->SetItemIndex(0);
    Open();
    TZvCustomItemSelector& list = *Edit->ItemSelector();
    // A page is however many rows the open list shows; the PageDown check clamps to the last index
    // 19 in case a page is longer than the rest.
    const int page = list.GetVisibleItemCount();
    ASSERT_GE(page, 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Item 1"));
    EXPECT_TRUE(Edit->DroppedDown()) << "a move by key keeps the list open";
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Edit->ItemIndex(), std::min(1 + page, 19));
    // Thirty page moves more than cover 20 items, so the index must rest at 19, and later at 0.
    for (int i = 0; i < 30; ++i) Press(Qt::Key_PageDown);
    EXPECT_EQ(Edit->ItemIndex(), 19);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 19);
    for (int i = 0; i < 30; ++i) Press(Qt::Key_PageUp);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    Press(Qt::Key_Down);
    // A click on a row chooses it and closes.
    const TRect row = list.Panel()->GetItemRect(2);
    Simulate::Click(list.Panel(), Point(row.Left + 3, row.Top + 3));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Item 2"));
}

TEST_F(TDetailFixture, EscapeRestoresTheItemOfTheOpeningAndItsText)
{
    Edit->SetItemIndex(0);
    Open();
    // Two Down presses reach Banana at 2 before Escape undoes them.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 0);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Apple"));
    // Opened with nothing chosen: the typed text comes back and no item stays chosen.
    Edit->SetItemIndex(-1);
    Edit->SetText(QStringLiteral("zz"));
    Open();
    Press(Qt::Key_Down);
    // With nothing chosen, the first Down selects item 0.
    EXPECT_EQ(Edit->ItemIndex(), 0);
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    // Escape goes back to no item and to the typed "zz", not to item 0's caption.
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->Text(), QStringLiteral("zz"));
}

TEST_F(TDetailFixture, TypeAheadInTheOpenListForgetsItsLetters500MsAfterTheFirst)
{
    // Red and Rest become items 3 and 4, both starting with R.
    Edit->Items()->Add()->SetCaption(QStringLiteral("Red"));
    Edit->Items()->Add()->SetCaption(QStringLiteral("Rest"));
    Open();
    // Timing: R at 10, E at 210, and the check at 610 is 600 ms after R but only 400 ms after E,
    // so clearing counts from the first key.
    Seams.Clock().Advance(10);
    Simulate::KeyDown(Edit, Qt::Key_R);
    Seams.Clock().Advance(200);
    Simulate::KeyDown(Edit, Qt::Key_E);
    EXPECT_EQ(Edit->CurrentSearch(), QStringLiteral("RE"));
    // "RE" picks Red at 3, the first caption starting with those letters.
    EXPECT_EQ(Edit->ItemIndex(), 3);
    Seams.Clock().Advance(400);
    EXPECT_EQ(Edit->CurrentSearch(), String()) << "500 ms after the first key, not the last";
    // After the search is cleared, B starts a new search and selects Banana at 2.
    Simulate::KeyDown(Edit, Qt::Key_B);
    EXPECT_EQ(Edit->CurrentSearch(), QStringLiteral("B"));
    EXPECT_EQ(Edit->ItemIndex(), 2);
    Simulate::KeyDown(Edit, Qt::Key_Shift);
    EXPECT_EQ(Edit->CurrentSearch(), QStringLiteral("B")) << "a modifier types no letter";
}

TEST_F(TDetailFixture, AssigningItemsCopiesEveryField)
{
    TDetailItems source(nullptr);
    TObject marker;
    TDetailItem* item = source.Add();
    item->SetCaption(QStringLiteral("Cap"));
    item->SetImageIndex(4);
    item->SetTag(7);
    // The item stores the pointer, so the copy should hold the same object's address.
    item->SetItemObject(&marker);
    item->SetNotes(QStringLiteral("<b>n</b>"));
    TBitmap bitmap(3, 2);
    item->Image()->Assign(&bitmap);
    Edit->SetItems(&source);
    ASSERT_EQ(Edit->Items()->Count(), 1);
    const TDetailItem& copy = *Edit->Items()->GetItem(0);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Cap"));
    EXPECT_EQ(copy.ImageIndex(), 4);
    EXPECT_EQ(copy.Tag(), 7);
    EXPECT_EQ(copy.ItemObject(), &marker);
    EXPECT_EQ(copy.Notes(), QStringLiteral("<b>n</b>"));
    EXPECT_EQ(copy.Image()->Width(), 3);
    // IndexOf is case-sensitive, unlike typed completion: "cap" finds nothing.
    EXPECT_EQ(Edit->Items()->IndexOf(QStringLiteral("Cap")), 0);
    EXPECT_EQ(Edit->Items()->IndexOf(QStringLiteral("cap")), -1);
}

TEST_F(TDetailFixture, DisabledOrReadOnlyNeverOpens)
{
    // Two cases: disabled, and enabled but read-only; each must keep ShowDropDown from opening
    // anything.
    for (const auto& [enabled, readOnly] : {std::pair{false, false}, {true, true}}) {
        Edit->SetEnabled(enabled);
        Edit->SetReadOnly(readOnly);
        Edit->ShowDropDown();
        EXPECT_FALSE(Edit->DroppedDown());
        EXPECT_FALSE(Edit->DropDownForm()->Visible());
    }
}

TEST_F(TDetailFixture, AStaleIndexReadsAsNoneAndPaintsNothing)
{
    Edit->Items()->GetItem(2)->SetNotes(QStringLiteral("Some <i>notes</i>"));
    Edit->SetItemIndex(2);
    Open();
    // Deleting the selected item while the list is open leaves a stale index that reads as -1.
    Edit->Items()->Delete(2);
    EXPECT_EQ(Edit->ItemIndex(), -1);
    // Painting the open form with the stale index must still yield an image.
    EXPECT_FALSE(Edit->DropDownForm()->PaintToImage().isNull());
    Edit->HideDropDown(true);
    // From no selection, Down selects the first item.
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 0);
}

} // namespace

// The item colours of the three item pickers start as the appearance's own defaults; a style set later
// reaches them.
TEST(TPickerItemAppearance, StartsWithItsOwnDefaultsUntilAStyleIsSet)
{
    TTestSeams seams;
    TForm form(nullptr);
    auto* detail = new TZvDetailDropDown(&form);
    auto* image = new TZvImagePickerDropDown(&form);
    auto* colour = new TZvColorPickerDropDown(&form);
    const TItemAppearanceColors defaults;
    // The cast keeps only the colour part of each appearance, so the comparisons ignore its other
    // members.
    const auto colours = [](TItemAppearance* a) { return static_cast<const TItemAppearanceColors&>(*a); };
    EXPECT_EQ(colours(detail->ItemAppearance()), defaults);
    EXPECT_EQ(colours(image->ItemAppearance()), defaults);
    EXPECT_EQ(colours(colour->ItemAppearance()), defaults);
    EXPECT_EQ(detail->ItemAppearance()->ColorHot, TColor(0xD7FFFD));

    detail->SetComponentStyle(TZvStyle::tsOffice2010Black);
    image->SetComponentStyle(TZvStyle::tsOffice2010Black);
    colour->SetComponentStyle(TZvStyle::tsOffice2010Black);
    // After the style is set, all three pickers share the same item colours, and they differ from
    // the defaults.
    EXPECT_NE(colours(detail->ItemAppearance()), defaults);
    EXPECT_EQ(colours(image->ItemAppearance()), colours(detail->ItemAppearance()));
    EXPECT_EQ(colours(colour->ItemAppearance()), colours(detail->ItemAppearance()));
}

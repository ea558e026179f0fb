// The image picker drop-down: image indices, Enter, keys by columns and
// pages, the wheel's hot mark, cancel, folders and the edit's painting.
#include "dropdowns/pickers/ZvImagePickerDropDown.h"
#include "platform/ImgList.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

#include <QDir>

namespace {

// Fixture that fills the picker with ten 16x16 solid bitmaps, one item per image, and counts
// OnSelect and OnChange calls so each test can check how many notifications a step raises.
struct TImagePickerFixture : TPickerFixture<TZvImagePickerDropDown> {
    TImageList* Images = nullptr;
    int Selects = 0, Changes = 0;
    void SetUp() override
    {
        TPickerFixture::SetUp();
        Images = new TImageList(Form.get());
        // Each bitmap gets its own grey, 0x101010 times (i + 1), so item 9 is 0xA0A0A0, the colour
        // the painting test later reads at the edit's centre.
        for (int i = 0; i < 10; ++i) {
            TBitmap bitmap(16, 16);
            bitmap.Canvas()->Brush()->SetColor(TColor(0x101010 * (i + 1)));
            bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
            Images->Add(&bitmap, nullptr);
        }
        Edit->SetImages(Images);
        // Builds the items from the image list; the first test asserts this gives exactly ten, one
        // per bitmap.
        Edit->AddImagesFromImageList();
        Edit->OnSelect = [this](TObject*) { ++Selects; };
        Edit->OnChange = [this](TObject*) { ++Changes; };
        // Gives the edit the focus before any test sends it keys.
        Edit->SetFocus();
    }
};

TEST_F(TImagePickerFixture, ImageIndexSelectsTheFirstItemWithThatImage)
{
    ASSERT_EQ(Edit->Items()->Count(), 10);
    Edit->SetImageIndex(5);
    EXPECT_EQ(Edit->ItemIndex(), 5);
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Changes, 1);
    // An image index with no item clears both the item index and the image index, yet still counts
    // as one more select and one more change.
    Edit->SetImageIndex(42);
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->ImageIndex(), -1);
    EXPECT_EQ(Selects, 2);
    EXPECT_EQ(Changes, 2);
    // A second pass adds items for the same images again, so image 3 then checks that the first
    // item carrying it, index 3, is the one chosen.
    Edit->AddImagesFromImageList();
    Edit->SetImageIndex(3);
    EXPECT_EQ(Edit->ItemIndex(), 3);
    // Index 25 lies past the items, so the selection stays at 3.
    Edit->SetItemIndex(25);
    EXPECT_EQ(Edit->ItemIndex(), 3) << "beyond the items is ignored";
    EXPECT_EQ(Edit->Text(), String()) << "the edit text is not touched";
}

TEST_F(TImagePickerFixture, EnterOnTheClosedEditFiresOnSelectOnly)
{
    Edit->SetItemIndex(4);
    // Reset after SetItemIndex so only the Enter key's OnSelect is counted.
    Selects = 0;
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(Selects, 1);
    EXPECT_EQ(Edit->ItemIndex(), 4);
    EXPECT_FALSE(Edit->DroppedDown());
}

// Home and End on the closed edit select the first and last picture, whether its text is editable or not.
TEST_F(TImagePickerFixture, HomeAndEndOnTheClosedEditSelectTheEnds)
{
    // Runs once with the text read-only and once editable; both must give the same ends and leave
    // the pop-up closed.
    for (const bool editable : {false, true}) {
        Edit->SetEditorEnabled(editable);
        Edit->SetItemIndex(4);
        Press(Qt::Key_End);
        EXPECT_EQ(Edit->ItemIndex(), 9) << "editable " << editable;
        Press(Qt::Key_Home);
        EXPECT_EQ(Edit->ItemIndex(), 0) << "editable " << editable;
        EXPECT_FALSE(Edit->DroppedDown());
    }
}

TEST_F(TImagePickerFixture, UpAndDownInTheOpenPopupMoveByColumns)
{
    // Four columns lay the ten items out as rows 0-3, 4-7 and 8-9, so Down from 1 gives 5, Down
    // from 8 has nothing below and stays, Up from the top row stays, and Up from 6 gives 2.
    Edit->SetColumns(4);
    struct TCase {
        int From, Key, To;
    } cases[] = {{1, Qt::Key_Down, 5}, {8, Qt::Key_Down, 8}, {2, Qt::Key_Up, 2}, {6, Qt::Key_Up, 2},
                 {3, Qt::Key_Left, 2}, {3, Qt::Key_Right, 4}, {5, Qt::Key_Home, 0}, {5, Qt::Key_End, 9}};
    for (const TCase& c : cases) {
        // Closes the pop-up left open by the previous case so each case opens from its own
        // starting item.
        Edit->HideDropDown(false);
        Edit->SetItemIndex(c.From);
        Open();
        Press(c.Key);
        EXPECT_EQ(Edit->ItemIndex(), c.To) << c.From << " key " << c.Key;
        EXPECT_TRUE(Edit->DroppedDown());
    }
}

TEST_F(TImagePickerFixture, PagesMoveByTheVisibleItemsAndStopAtTheEnds)
{
    // Header, footer and a 100-pixel height leave a page of only a few grid items, which the
    // asserts below require to be between 1 and 8.
    Edit->DropDownHeader()->SetVisible(false);
    Edit->DropDownFooter()->SetVisible(false);
    Edit->SetDropDownHeight(100);
    Edit->SetItemIndex(0);
    Open();
    const int page = Edit->ItemSelector()->GetVisibleItemCount();
    ASSERT_GE(page, 1);
    ASSERT_LT(page, 9);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Edit->ItemIndex(), page);
    Edit->HideDropDown(false);
    // From 8 a full page would pass the last item, so PageDown stops at 9.
    Edit->SetItemIndex(8);
    Open();
    Press(Qt::Key_PageDown);
    EXPECT_EQ(Edit->ItemIndex(), 9);
    Edit->HideDropDown(false);
    // From page - 1 a page up would go below 0, so it stops at the first item.
    Edit->SetItemIndex(page - 1);
    Open();
    Press(Qt::Key_PageUp);
    EXPECT_EQ(Edit->ItemIndex(), 0);
}

TEST_F(TImagePickerFixture, TheWheelMovesOnlyTheHotMarkAndEnterTakesIt)
{
    Edit->SetItemIndex(2);
    Open();
    Selects = 0;
    // Two wheel notches in the open list move only the hot mark, to item 1, while the chosen item
    // stays at 2.
    Simulate::Wheel(Edit->ItemSelector(), Point(5, 5), -120);
    Simulate::Wheel(Edit->ItemSelector(), Point(5, 5), -120);
    EXPECT_EQ(Edit->ItemSelector()->ItemHot(), 1);
    EXPECT_EQ(Edit->ItemIndex(), 2);
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 1);
    // Enter takes the hot item and closes, raising a single OnSelect.
    EXPECT_EQ(Selects, 1) << "Enter that took the hot item fires no second OnSelect";
    // Closed, the wheel steps the selection.
    Simulate::Wheel(Edit, Point(5, 5), -120);
    // With the pop-up closed one notch moves the selection from 1 to 2.
    EXPECT_EQ(Edit->ItemIndex(), 2);
}

TEST_F(TImagePickerFixture, EscapeRestoresTheItemOfTheOpening)
{
    Edit->SetItemIndex(1);
    Open();
    // With the default layout each Down steps one item here, 1 to 3.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 3);
    Selects = 0;
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 1);
    // Escape brings back item 1 from the opening and raises one OnSelect.
    EXPECT_EQ(Selects, 1);
}

TEST_F(TImagePickerFixture, AClickChoosesAndCloses)
{
    Open();
    TCustomItemSelector& panel = *Edit->ItemSelector()->Panel();
    const TRect r = panel.GetItemRect(6);
    // Clicks 3 pixels inside item 6's rectangle in the pop-up panel.
    Simulate::Click(&panel, Point(r.Left + 3, r.Top + 3));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), 6);
}

TEST_F(TImagePickerFixture, AFolderGivesOneItemPerFileAndNoneForFolders)
{
    TempFolder folder;
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.File(QStringLiteral("a.png"))));
    ASSERT_TRUE(red.save(folder.File(QStringLiteral("c.png"))));
    // A .png that holds no picture and a folder named d.png test which entries the scan turns into
    // items.
    folder.Write(QStringLiteral("b.png"), "not a picture");
    ASSERT_TRUE(QDir(folder.Path()).mkdir(QStringLiteral("d.png")));
    Edit->Items()->Clear();
    Edit->AddImagesFromFolder(folder.Path() + QStringLiteral("/*.png"), true);
    // a.png, b.png and c.png give three items; the unreadable b.png still gets an item, but with
    // no caption and no graphic.
    ASSERT_EQ(Edit->Items()->Count(), 3);
    EXPECT_EQ(Edit->Items()->GetItem(0)->Caption(), QStringLiteral("a.png"));
    EXPECT_EQ(Edit->Items()->GetItem(0)->Image()->Width(), 8);
    EXPECT_EQ(Edit->Items()->GetItem(1)->Caption(), String());
    EXPECT_EQ(Edit->Items()->GetItem(1)->Image()->Graphic(), nullptr);
    EXPECT_EQ(Edit->Items()->GetItem(2)->Caption(), QStringLiteral("c.png"));
    // A second scan with "*" and false adds three more items, one per file, for six in all.
    Edit->AddImagesFromFolder(folder.Path() + QStringLiteral("/*"), false);
    EXPECT_EQ(Edit->Items()->Count(), 6) << "\".\", \"..\" and the folder are no items";
    // A folder that does not exist adds nothing.
    Edit->AddImagesFromFolder(folder.Path() + QStringLiteral("/missing/*.png"), true);
    EXPECT_EQ(Edit->Items()->Count(), 6);
}

TEST_F(TImagePickerFixture, TheClosedEditPaintsTheChosenPictureOrWhatTheHandlerDraws)
{
    Edit->SetItemIndex(9);
    QImage picture = Edit->PaintToImage();
    const TRect r = Edit->GetEditRect();
    const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // The chosen item's bitmap fills the edit's image area, so its centre shows item 9's 0xA0A0A0
    // grey.
    EXPECT_EQ(picture.pixelColor(centre), QColor(0xA0, 0xA0, 0xA0));
    int calls = 0;
    // The handler takes over the painting; it must get the edit as sender and the same area as
    // GetEditRect.
    Edit->OnDrawSelectedImage = [&](TObject* sender, TCanvas* canvas, TRect area) {
        ++calls;
        EXPECT_EQ(sender, Edit);
        EXPECT_EQ(area, r);
        canvas->Brush()->SetColor(clLime);
        canvas->FillRect(area);
    };
    // Forces a repaint so the next paint runs the new handler.
    Edit->Invalidate();
    picture = Edit->PaintToImage();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(picture.pixelColor(centre), QColor(0, 255, 0));
    // Items removed under the index: nothing to fetch, nothing painted.
    Edit->OnDrawSelectedImage = nullptr;
    while (Edit->Items()->Count() > 3) Edit->Items()->Delete(Edit->Items()->Count() - 1);
    // Deleting down to three items removes item 9, so both indices fall to -1.
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->ImageIndex(), -1);
    // The edit still paints without an item to draw.
    EXPECT_FALSE(Edit->PaintToImage().isNull());
}

} // namespace

namespace {

// Down moves in the open list whether the keys reach the edit or the list
// itself (after a click has put the focus there); the list stays open.
TEST_F(TImagePickerFixture, DownMovesInTheOpenListFromTheEditOrFromTheList)
{
    // Four columns make each Down jump one row: 1 to 5 to 9, whether the edit or the list gets the
    // key.
    Edit->SetColumns(4);
    for (const bool fromList : {false, true}) {
        Edit->HideDropDown(false);
        Edit->SetItemIndex(1);
        Open();
        TWinControl* target = Edit;
        if (fromList) {
            Edit->ItemSelector()->SetFocus();
            // Lets the focus change settle before keys are sent to the list.
            QApplication::processEvents();
            target = Edit->ItemSelector();
        }
        Simulate::Key(target, Qt::Key_Down);
        EXPECT_TRUE(Edit->DroppedDown()) << (fromList ? "from the list" : "from the edit");
        EXPECT_EQ(Edit->ItemIndex(), 5) << (fromList ? "from the list" : "from the edit");
        Simulate::Key(target, Qt::Key_Down);
        EXPECT_TRUE(Edit->DroppedDown()) << (fromList ? "from the list" : "from the edit");
        EXPECT_EQ(Edit->ItemIndex(), 9) << (fromList ? "from the list" : "from the edit");
    }
}

} // namespace

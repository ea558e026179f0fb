// The gallery's pickers window: each of the six drop-downs open, saved as a
// screenshot and checked for what its pop-up must show.
#include "examples/gallery/GalleryPickers.h"

#include "dropdowns/pickers/ZvColorPickerDropDown.h"
#include "dropdowns/pickers/ZvColorSelectors.h"
#include "dropdowns/pickers/ZvDetailDropDown.h"
#include "dropdowns/pickers/ZvGridDropDown.h"
#include "dropdowns/pickers/ZvImagePickerDropDown.h"
#include "dropdowns/pickers/ZvMemoDropDown.h"
#include "dropdowns/pickers/ZvTrackBarDropDown.h"
#include "platform/Memo.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

#include <QDir>

namespace {

struct TGalleryPickersTest : TGalleryWindowFixture<TGalleryPickersForm> {
    // Opens the drop-down and saves the window and the pop-up's pictures.
    QImage Shot(TZvCustomDropDown* edit, const char* name)
    {
        edit->ShowDropDown();
        QApplication::processEvents();
        EXPECT_TRUE(edit->DroppedDown()) << name;
        const QImage popup = edit->DropDownForm()->PaintToImage();
        popup.save(ScreenshotFolder() + QStringLiteral("/gallery-%1-open.png").arg(QString::fromLatin1(name)));
        Form->PaintToImage().save(ScreenshotFolder() +
                                  QStringLiteral("/gallery-%1-window.png").arg(QString::fromLatin1(name)));
        edit->HideDropDown(false);
        return popup;
    }
    static int CountColour(const QImage& image, const QColor& colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    }
};

TEST_F(TGalleryPickersTest, ShowsEachPickerOpen)
{
    const QImage track = Shot(Form->TrackBar(), "trackbar");
    EXPECT_EQ(track.width(), Form->TrackBar()->Width());
    EXPECT_EQ(track.height(), 50) << "40 high, raised to the pop-up's least height";

    const QImage memo = Shot(Form->Memo(), "memo");
    EXPECT_EQ(memo.width(), Form->Memo()->Width());
    EXPECT_GT(memo.height(), 100);
    EXPECT_TRUE(LooksPainted(memo, clWhite, QRect(0, 22, memo.width(), 40)));

    const QImage detail = Shot(Form->Detail(), "detail");
    int ink = 0;
    for (int y = 0; y < detail.height(); ++y)
        for (int x = 0; x < detail.width(); ++x) ink += detail.pixelColor(x, y).lightness() < 60;
    EXPECT_GT(ink, 100) << "captions and notes";
    EXPECT_GT(CountColour(detail, QColor(255, 0, 0)), 100) << "the first item's red image";

    const QImage images = Shot(Form->ImagePicker(), "imagepicker");
    EXPECT_GT(CountColour(images, QColor(0, 0, 255)), 200) << "the blue image";
    EXPECT_GT(CountColour(images, QColor(0, 128, 128)), 200) << "the teal image";
    EXPECT_GT(images.width(), 4 * 16);

    const QImage list = Shot(Form->ColorList(), "colorlist");
    EXPECT_GT(CountColour(list, QColor(255, 255, 0)), 100) << "the yellow box";
    EXPECT_GT(CountColour(list, QColor(0, 0, 128)), 100) << "the navy box";

    const QImage cube = Shot(Form->ColorCube(), "colorcube");
    EXPECT_EQ(cube.size(), QSize(182 + 2, 160 + 2));
    // Cell 1's centre, one pixel right of the border.
    EXPECT_EQ(cube.pixelColor(1 + 55, 1 + 20), QColor(0x00, 0x33, 0x66));
    EXPECT_EQ(cube.pixelColor(1 + 91, 1 + 80), QColor(255, 255, 255));

    Form->ColorCube()->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
    const QImage spectrum = Shot(Form->ColorCube(), "spectrum");
    EXPECT_EQ(spectrum.size(), QSize(150 + 2, 174 + 2));
    EXPECT_EQ(spectrum.pixelColor(1 + 11 + 64, 1 + 10), QColor(255, 255, 255));
    Form->ColorCube()->SetColorSelectionStyle(TColorSelectionStyle::csDiscrete);
    const QImage palette = Shot(Form->ColorCube(), "palette");
    EXPECT_EQ(palette.size(), QSize(165 + 2, 84 + 2));
    EXPECT_EQ(palette.pixelColor(1 + 4 + 16 * 5 + 6, 1 + 4 + 6), QColor(0xC0, 0x50, 0x4D));

    // The closed colour edits show their box.
    const QImage window = Form->PaintToImage();
    const TPoint box = Point(Form->ColorList()->Left() + 1 + 4 + 7, Form->ColorList()->Top() + 10);
    EXPECT_EQ(window.pixelColor(box.X, box.Y), QColor(255, 0, 0));
}

} // namespace

namespace {

// The window offers every look of the colour picker, not only the list and the cube.
TEST_F(TGalleryPickersTest, OffersThePaletteAndTheSpectrumLooks)
{
    ASSERT_NE(Form->ColorPalette(), nullptr);
    ASSERT_NE(Form->ColorSpectrum(), nullptr);
    EXPECT_EQ(Form->ColorPalette()->ColorSelectionStyle(), TColorSelectionStyle::csDiscrete);
    EXPECT_EQ(Form->ColorSpectrum()->ColorSelectionStyle(), TColorSelectionStyle::csSpectrum);

    const QImage palette = Shot(Form->ColorPalette(), "palette-row");
    EXPECT_EQ(palette.size(), QSize(165 + 2, 84 + 2));
    EXPECT_EQ(palette.pixelColor(1 + 4 + 16 * 5 + 6, 1 + 4 + 6), QColor(0xC0, 0x50, 0x4D));
    const QImage spectrum = Shot(Form->ColorSpectrum(), "spectrum-row");
    EXPECT_EQ(spectrum.size(), QSize(150 + 2, 174 + 2));
    EXPECT_EQ(spectrum.pixelColor(1 + 11 + 64, 1 + 10), QColor(255, 255, 255));

    // Each row stands clear of the next, all inside the window.
    const TControl* rows[] = {Form->ColorCube(), Form->ColorPalette(), Form->ColorSpectrum(), Form->Columns(),
                              Form->GridPicker()};
    for (std::size_t i = 1; i < std::size(rows); ++i) EXPECT_GE(rows[i]->Top(), rows[i - 1]->Top() + rows[i - 1]->Height());
    EXPECT_LE(Form->GridPicker()->Top() + Form->GridPicker()->Height(), Form->ClientHeight());
}

} // namespace

namespace {

// Down in the gallery's open selector lists moves down a row in them (the
// image list has four columns, the colour list two); the list stays open and
// needs no scroll bar to show what fits, before the move or after it.
TEST_F(TGalleryPickersTest, DownMovesInTheOpenSelectorListsWithoutScrollBars)
{
    struct TCase {
        const char* Name;
        TZvCustomDropDown* Edit;
        std::function<TZvCustomItemSelector*()> List;
        std::function<int()> Index;
        int From, To;
    };
    TZvImagePickerDropDown* images = Form->ImagePicker();
    TZvColorPickerDropDown* colours = Form->ColorList();
    const TCase cases[] = {
        {"image list", images, [&] { return images->ItemSelector(); }, [&] { return images->ItemIndex(); }, 2, 6},
        {"colour list", colours, [&] { return colours->ListSelector(); }, [&] { return colours->ItemIndex(); }, 2, 4},
    };
    for (const TCase& c : cases) {
        c.Edit->SetFocus();
        if (c.Edit == images) images->SetItemIndex(c.From);
        else colours->SetItemIndex(c.From);
        c.Edit->ShowDropDown();
        QApplication::processEvents();
        ASSERT_TRUE(c.Edit->DroppedDown()) << c.Name;
        TZvCustomItemSelector* list = c.List();
        ASSERT_NE(list, nullptr) << c.Name;
        EXPECT_FALSE(IsScrollBarVisible(list, SB_HORZ)) << c.Name << " opened";
        EXPECT_FALSE(IsScrollBarVisible(list, SB_VERT)) << c.Name << " opened";
        Simulate::Key(c.Edit, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_TRUE(c.Edit->DroppedDown()) << c.Name;
        EXPECT_EQ(c.Index(), c.To) << c.Name;
        EXPECT_FALSE(IsScrollBarVisible(list, SB_HORZ)) << c.Name << " after Down";
        EXPECT_FALSE(IsScrollBarVisible(list, SB_VERT)) << c.Name << " after Down";
        EXPECT_EQ(list->Panel()->Top(), 0) << c.Name << ": nothing scrolled away";
        c.Edit->HideDropDown(false);
    }
}

} // namespace

namespace {

// The gallery's detail list shows whole rows, caption and note line, and no
// horizontal scroll bar, whether it opens or scrolls to its last item.
TEST_F(TGalleryPickersTest, DetailListShowsWholeRowsWithoutAHorizontalBar)
{
    TZvDetailDropDown* edit = Form->Detail();
    edit->SetFocus();
    edit->SetItemIndex(0);
    edit->ShowDropDown();
    QApplication::processEvents();
    ASSERT_TRUE(edit->DroppedDown());
    TZvCustomItemSelector* list = edit->ItemSelector();
    const int rowHeight = edit->ItemHeight();
    EXPECT_EQ((list->ClientHeight() - 4) % rowHeight, 0) << "client " << list->ClientHeight();
    for (int step = 0; step < 3; ++step) {
        EXPECT_FALSE(IsScrollBarVisible(list, SB_HORZ)) << "step " << step;
        const TRect item = list->Panel()->GetItemRect(edit->ItemIndex());
        const int top = item.Top + list->Panel()->Top();
        EXPECT_GE(top, 0) << "step " << step;
        EXPECT_LE(top + item.Height(), list->ClientHeight()) << "step " << step;
        EXPECT_LE(item.Right + list->Panel()->Left(), list->ClientWidth()) << "step " << step;
        Simulate::Key(edit, Qt::Key_Down);
        QApplication::processEvents();
    }
    EXPECT_EQ(edit->ItemIndex(), 2);
    edit->HideDropDown(false);
}

} // namespace

namespace {

// A colour list held lower than its colours needs its vertical bar, and the
// pop-up widens by that bar's own width: no horizontal bar follows.
TEST_F(TGalleryPickersTest, ColourListHeldLowGetsOnlyAVerticalBar)
{
    TZvColorPickerDropDown* edit = Form->ColorList();
    edit->SetDropDownHeight(100);
    edit->ShowDropDown();
    QApplication::processEvents();
    ASSERT_TRUE(edit->DroppedDown());
    TZvCustomItemSelector* list = edit->ListSelector();
    EXPECT_TRUE(IsScrollBarVisible(list, SB_VERT));
    EXPECT_FALSE(IsScrollBarVisible(list, SB_HORZ));
    EXPECT_LE(list->Panel()->Width(), list->ClientWidth());
    edit->HideDropDown(false);
}

} // namespace

// The opening and closing keys over all nine drop-downs, each filled as a user
// finds it: Alt+Down, Alt+Up and F4 pressed at whichever control has the focus
// (the edit, or the open list that took it). A key that closed the list from
// inside it must leave the next one in the edit free to open it again.
#include "dropdowns/calculator/ZvCalculatorDropDown.h"
#include "dropdowns/pickers/ZvColorPickerDropDown.h"
#include "dropdowns/pickers/ZvDetailDropDown.h"
#include "dropdowns/pickers/ZvGridDropDown.h"
#include "dropdowns/pickers/ZvImagePickerDropDown.h"
#include "dropdowns/pickers/ZvMemoDropDown.h"
#include "dropdowns/pickers/ZvMultiColumnDropDown.h"
#include "dropdowns/pickers/ZvTrackBarDropDown.h"
#include "dropdowns/timepicker/ZvTimePickerDropDown.h"
#include "platform/ImgList.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

namespace {

template <class TList>
void FillColumns(TList& edit)
{
    edit.Columns()->Clear();
    edit.Items()->Clear();
    for (const char* header : {"Fruit", "Colour"}) edit.Columns()->Add()->Header = QString::fromLatin1(header);
    for (const auto& row : {std::pair{"Apple", "red"}, {"Apricot", "orange"}, {"Banana", "yellow"}}) {
        auto* item = edit.Items()->Add();
        item->Text()->Add(QString::fromLatin1(row.first));
        item->Text()->Add(QString::fromLatin1(row.second));
    }
    edit.EndUpdate();
}

// Each drop-down with what a user finds in it. The track bar, memo, calculator
// and time picker need nothing: their pop-ups are whole as made.
template <class TEdit>
void Fill(TEdit&, TForm&)
{
}
void Fill(TZvDetailDropDown& edit, TForm&)
{
    for (const char* caption : {"Apple", "Apricot", "Banana"}) edit.Items()->Add()->SetCaption(QString::fromLatin1(caption));
}
void Fill(TZvMultiColumnDropDown& edit, TForm&) { FillColumns(edit); }
void Fill(TZvGridDropDown& edit, TForm&) { FillColumns(edit); }
void Fill(TZvColorPickerDropDown& edit, TForm&) { edit.AddDefaultColors(); }
void Fill(TZvImagePickerDropDown& edit, TForm& form)
{
    auto* images = new TImageList(&form);
    for (int i = 0; i < 4; ++i) {
        TBitmap bitmap(16, 16);
        bitmap.Canvas()->Brush()->SetColor(TColor(0x303030 * (i + 1)));
        bitmap.Canvas()->FillRect(Rect(0, 0, 16, 16));
        images->Add(&bitmap, nullptr);
    }
    edit.SetImages(images);
    edit.AddImagesFromImageList();
}

template <class TDropDown>
struct TEveryDropDown : TPickerFixture<TDropDown> {
    void SetUp() override
    {
        TPickerFixture<TDropDown>::SetUp();
        Fill(*this->Edit, *this->Form);
        this->Edit->SetFocus();
        QApplication::processEvents();
    }
};

using TNine = ::testing::Types<TZvTrackBarDropDown, TZvMemoDropDown, TZvCalculatorDropdown, TZvTimePickerDropDown,
                               TZvDetailDropDown, TZvMultiColumnDropDown, TZvGridDropDown, TZvColorPickerDropDown,
                               TZvImagePickerDropDown>;
TYPED_TEST_SUITE(TEveryDropDown, TNine);

TYPED_TEST(TEveryDropDown, OpeningAndClosingKeysToggleOncePerKeystroke)
{
    const struct {
        std::vector<const char*> Steps;
        bool Open;
    } cases[] = {
        {{"Alt+Down"}, true},
        {{"Alt+Down", "Alt+Up"}, false},
        {{"Alt+Down", "Alt+Down"}, false},
        {{"Alt+Down", "Alt+Up", "Alt+Down"}, true},
        {{"Alt+Down", "Alt+Down", "Alt+Down"}, true},
        {{"Alt+Down", "Alt+Up", "Alt+Up"}, true},
        {{"Alt+Down", "Alt+Up", "Alt+Down", "Alt+Up"}, false},
        {{"F4", "Alt+Up", "Alt+Down"}, true},
        {{"Alt+Down", "F4", "F4"}, true},
        {{"Alt+Down", "Esc", "Alt+Down"}, true},
        {{"Alt+Down", "Enter", "Alt+Down"}, true},
        // "List": a click in the open list has put the focus there.
        {{"Alt+Down", "List", "Alt+Up", "Alt+Down"}, true},
        {{"Alt+Down", "List", "Alt+Down", "Alt+Down"}, true},
        {{"Alt+Down", "List", "Alt+Up"}, false},
    };
    for (const auto& c : cases) {
        this->Edit->HideDropDown(false);
        this->Edit->SetFocus();
        // The pop-up's reopening guard counts from its last close.
        this->Seams.Clock().Advance(1000);
        QApplication::processEvents();
        this->ListFocus = nullptr;
        std::string steps;
        for (const char* step : c.Steps) steps += std::string(step) + " ";
        for (const char* step : c.Steps) {
            if (std::string(step) != "List") {
                this->Play({step});
                continue;
            }
            auto* list = dynamic_cast<TWinControl*>(this->Edit->HostedControl());
            ASSERT_TRUE(list && list->CanFocus()) << steps;
            list->SetFocus();
            QApplication::processEvents();
            this->ListFocus = list;
        }
        EXPECT_EQ(this->Edit->DroppedDown(), c.Open) << steps;
    }
}

} // namespace

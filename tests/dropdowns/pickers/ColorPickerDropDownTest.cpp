// The colour picker drop-down: the value pair, its texts, the four styles,
// keys, search, cancel and the edit's colour box.
#include "dropdowns/pickers/ZvColorPickerDropDown.h"
#include "dropdowns/pickers/ZvColorSelectors.h"
#include "platform/ExtCtrls.h"
#include "tests/dropdowns/pickers/PickerFixture.h"

namespace {

struct TColorPickerFixture : TPickerFixture<TZvColorPickerDropDown> {
    int Selects = 0;
    void SetUp() override
    {
        TPickerFixture::SetUp();
        Edit->AddDefaultColors();
        Edit->OnSelect = [this](TObject*) { ++Selects; };
        Edit->SetFocus();
    }
};

// Each row pairs a TColor with a text form and the exact string expected. The TColor keeps red in
// its low byte, so 0x0000FF is red and 0x123456 gives HTML "#563412", whose bytes run in reverse
// order, while cvtHex writes the value as stored. A colour with no web name, such as 0x123456,
// falls back to its HTML form, and cvtNone gives an empty string.
TEST(TColorValueTextTest, WritesEachForm)
{
    struct TCase {
        TColor Color;
        TColorValueText Kind;
        const char* Text;
    } cases[] = {
        {0x0000FF, TColorValueText::cvtHex, "0000FF"},
        {0x0000FF, TColorValueText::cvtHTML, "#FF0000"},
        {0x0000FF, TColorValueText::cvtRGB, "Red:255,Green:0,Blue:0"},
        {0x0000FF, TColorValueText::cvtWebName, "clWebRed"},
        {0xFFFFFF, TColorValueText::cvtRGB, "Red:255,Green:255,Blue:255"},
        {0x123456, TColorValueText::cvtHex, "123456"},
        {0x123456, TColorValueText::cvtHTML, "#563412"},
        {0x123456, TColorValueText::cvtWebName, "#563412"},
        {0x000A0B, TColorValueText::cvtHex, "000A0B"},
        {clHighlight, TColorValueText::cvtHex, "FF00000D"},
        {0xFAFAFF, TColorValueText::cvtWebName, "clWebSnow"},
        {0x0000FF, TColorValueText::cvtNone, ""},
    };
    // Each failure message carries the expected text, so a failing row can be told apart from the
    // others.
    for (const TCase& c : cases)
        EXPECT_EQ(ColorValueToText(c.Color, c.Kind), QString::fromLatin1(c.Text)) << c.Text;
    // A system colour's name and RGB forms take its current value.
    EXPECT_EQ(ColorValueToText(clHighlight, TColorValueText::cvtHTML),
              ColorValueToText(ColorToRGB(clHighlight), TColorValueText::cvtHTML));
}

TEST_F(TColorPickerFixture, SelectedColorAndItemIndexMoveTogether)
{
    // The fixture's single AddDefaultColors call yields sixteen entries, indexed 0 to 15.
    EXPECT_EQ(Edit->Colors()->Count(), 16);
    Edit->SetSelectedColor(0x0000FF);
    // Setting a colour finds its entry: red is entry 9, and the text is that entry's caption, not
    // a colour form.
    EXPECT_EQ(Edit->ItemIndex(), 9);
    EXPECT_EQ(Edit->SelectedColorText(), QStringLiteral("Red"));
    // The first change fires OnSelect once; setting the same colour again must not fire it.
    EXPECT_EQ(Selects, 1);
    Edit->SetSelectedColor(0x0000FF);
    EXPECT_EQ(Selects, 1) << "an unchanged colour does nothing";
    // A colour no entry has is no entry's: the text names the colour itself.
    Edit->ColorValueText = TColorValueText::cvtHTML;
    // With no entry holding 0x123456, the index drops to -1 and the text falls back to the chosen
    // ColorValueText form.
    Edit->SetSelectedColor(0x123456);
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->SelectedColorText(), QStringLiteral("#563412"));
    // Setting the index sets the colour too: entry 15 is white.
    Edit->SetItemIndex(15);
    EXPECT_EQ(Edit->SelectedColor(), clWhite);
    // Index 16 is one past the last entry, and the index stays at 15.
    Edit->SetItemIndex(16);
    EXPECT_EQ(Edit->ItemIndex(), 15);
    // A second AddDefaultColors call appends rather than replaces, so the count doubles from 16 to
    // 32.
    Edit->AddDefaultColors();
    EXPECT_EQ(Edit->Colors()->Count(), 32);
    // Colours removed under the index: the index reads as none.
    Edit->Colors()->Clear();
    // The colour itself stays white after the clear, which is why the text reads as the HTML form
    // of white.
    EXPECT_EQ(Edit->ItemIndex(), -1);
    EXPECT_EQ(Edit->SelectedColorText(), QStringLiteral("#FFFFFF"));
}

TEST_F(TColorPickerFixture, TheListPicksByKeysAndSearchAndEscapeRestores)
{
    Edit->SetSelectedColor(0x008000);
    // Green is entry 2, and this test counts from there.
    ASSERT_EQ(Edit->ItemIndex(), 2);
    Open();
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    // Two Down presses in the open list move from 2 to 4, and the colour follows at once while the
    // list stays open.
    EXPECT_EQ(Edit->ItemIndex(), 4);
    EXPECT_EQ(Edit->SelectedColor(), 0x800000u);
    EXPECT_TRUE(Edit->DroppedDown());
    Simulate::KeyDown(Edit, Qt::Key_G);
    // Timing: G at t, R at t+300, a check at t+600 still shows "GR" because it is only 300 ms
    // after R, and at t+850 (550 ms after R) the search is gone.
    Seams.Clock().Advance(300);
    Simulate::KeyDown(Edit, Qt::Key_R);
    EXPECT_EQ(Edit->CurrentSearch(), QStringLiteral("GR"));
    EXPECT_EQ(Edit->ItemIndex(), 2) << "Green, the first caption starting with GR";
    Seams.Clock().Advance(300);
    EXPECT_EQ(Edit->CurrentSearch(), QStringLiteral("GR")) << "each key restarts the 500 ms";
    Seams.Clock().Advance(250);
    EXPECT_EQ(Edit->CurrentSearch(), String());
    Selects = 0;
    // The key event carries the escape character as text as well as the key code.
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    // Escape brings back the index and colour held at opening, and that restore fires OnSelect
    // once.
    EXPECT_EQ(Edit->ItemIndex(), 2);
    EXPECT_EQ(Edit->SelectedColor(), 0x008000u);
    EXPECT_EQ(Selects, 1);
    // Closed, the keys step through the colours.
    Press(Qt::Key_Up);
    // With the list closed, Up moves one entry from 2 to 1, End jumps to 15, and Down at the last
    // entry stays there.
    EXPECT_EQ(Edit->ItemIndex(), 1);
    Press(Qt::Key_End);
    EXPECT_EQ(Edit->ItemIndex(), 15);
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->ItemIndex(), 15);
}

TEST_F(TColorPickerFixture, TheListsWheelMovesTheHotMarkAndEnterTakesIt)
{
    Edit->SetItemIndex(0);
    Open();
    // Two wheel notches of -120 move only the list's hot mark; the chosen index stays 0 until
    // Enter.
    Simulate::Wheel(Edit->ListSelector(), Point(4, 4), -120);
    Simulate::Wheel(Edit->ListSelector(), Point(4, 4), -120);
    EXPECT_EQ(Edit->ItemIndex(), 0);
    const int hot = Edit->ListSelector()->ItemHot();
    ASSERT_GE(hot, 0);
    // Enter commits the hot entry, whatever it is, and closes the list.
    Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->ItemIndex(), hot);
}

TEST_F(TColorPickerFixture, EachStyleHostsItsOwnPicker)
{
    // Each style has the size its hosted picker is expected to take.
    struct TCase {
        TColorSelectionStyle Style;
        int Width, Height;
    } cases[] = {{TColorSelectionStyle::csDiscrete, 165, 84},
                 {TColorSelectionStyle::csColorCube, 182, 160},
                 {TColorSelectionStyle::csSpectrum, 150, 174}};
    for (const TCase& c : cases) {
        Edit->SetColorSelectionStyle(c.Style);
        Open();
        TControl* hosted = Edit->HostedControl();
        ASSERT_NE(hosted, nullptr);
        EXPECT_TRUE(hosted->Visible());
        // The drop-down form is two pixels larger than that picker in each dimension and cannot be
        // resized.
        EXPECT_EQ(Edit->DropDownForm()->Width(), c.Width + 2);
        EXPECT_EQ(Edit->DropDownForm()->Height(), c.Height + 2);
        EXPECT_FALSE(Edit->DropDownForm()->Sizeable());
        // While another style is hosted, the list selector is hidden.
        EXPECT_FALSE(Edit->ListSelector()->Visible());
        Edit->HideDropDown(false);
    }
    // After the loop the last style set is csSpectrum, so the spectrum panel is still the hosted
    // control.
    EXPECT_EQ(Edit->HostedControl(), Edit->SpectrumPanel());
    // The same style again changes nothing.
    Edit->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
    EXPECT_EQ(Edit->HostedControl(), Edit->SpectrumPanel());
    // Going back to csList hosts the list again, shows it, and hides the cube panel.
    Edit->SetColorSelectionStyle(TColorSelectionStyle::csList);
    EXPECT_EQ(Edit->HostedControl(), Edit->ListSelector());
    EXPECT_TRUE(Edit->ListSelector()->Visible());
    EXPECT_FALSE(Edit->CubePanel()->Visible());
}

TEST_F(TColorPickerFixture, ThePaletteStepsWhileClosedAndCancelRestoresTheColour)
{
    Edit->SetColorSelectionStyle(TColorSelectionStyle::csDiscrete);
    Edit->SetSelectedColor(0x123456);
    // The closed palette steps on Down even though 0x123456 is in no box: with nothing marked, it
    // starts at the first box.
    Press(Qt::Key_Down);
    EXPECT_EQ(Edit->SelectedColor(), 0xFFFFFFu) << "the first box";
    Press(Qt::Key_Down);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->SelectedColor(), 0x000000u) << "the next box";
    // Palette picks leave the entry index at -1, even for black, which is also a list entry.
    EXPECT_EQ(Edit->ItemIndex(), -1) << "a palette pick never names an entry";
    Edit->SetSelectedColor(0x123456);
    Open();
    Press(Qt::Key_Down);
    EXPECT_TRUE(Edit->DroppedDown());
    // The open palette's Down also starts from the first box and keeps the form open.
    EXPECT_EQ(Edit->SelectedColor(), 0xFFFFFFu) << "the first box, nothing being selected";
    Press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(Edit->DroppedDown());
    // Escape restores the colour from before opening even when no palette box holds it.
    EXPECT_EQ(Edit->SelectedColor(), 0x123456u) << "a colour the palette lacks comes back too";
    // A click on a box picks it and closes.
    Open();
    TCustomColorSelector& palette = *Edit->PaletteSelector();
    // The click lands two pixels inside box 13's rectangle, so it hits that box rather than its
    // edge.
    const TRect box = palette.Items()->GetItem(13)->ItemRect();
    Simulate::Click(&palette, Point(box.Left + 2, box.Top + 2));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->SelectedColor(), palette.Items()->GetItem(13)->Color());
}

TEST_F(TColorPickerFixture, ACubeClickPicksClearsTheIndexAndCloses)
{
    Edit->ColorValueText = TColorValueText::cvtHTML;
    // Entry 9 is red, the colour the cube should show as marked when it opens.
    Edit->SetItemIndex(9);
    Edit->SetColorSelectionStyle(TColorSelectionStyle::csColorCube);
    Open();
    EXPECT_EQ(Edit->CubePanel()->SelectedIndex(), 118) << "red's cell is marked";
    Selects = 0;
    // The click picks a cube cell, closes the form, and drops the entry index to -1.
    Simulate::Click(Edit->CubePanel(), Point(55, 20));
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->SelectedColor(), 0x663300u);
    EXPECT_EQ(Edit->ItemIndex(), -1);
    // The same colour in two forms: HTML reverses the bytes to "#003366", while hex keeps the
    // stored order "663300". Changing ColorValueText alone changes the text.
    EXPECT_EQ(Edit->SelectedColorText(), QStringLiteral("#003366"));
    Edit->ColorValueText = TColorValueText::cvtHex;
    EXPECT_EQ(Edit->SelectedColorText(), QStringLiteral("663300"));
    EXPECT_GE(Selects, 1);
}

TEST_F(TColorPickerFixture, ASpectrumClickPicksTheShownPixel)
{
    Edit->SetColorSelectionStyle(TColorSelectionStyle::csSpectrum);
    Open();
    TZvColorSpectrumPanel& panel = *Edit->SpectrumPanel();
    TImage* image = panel.SpectrumImage();
    const QPoint at(40, 70);
    // The expected colour is read from the spectrum image itself at the click point before any
    // mouse event.
    const QRgb shown = image->Picture()->Image().pixel(at);
    Simulate::MouseMove(image, Point(at.x(), at.y()));
    Simulate::Click(image, Point(at.x(), at.y()));
    EXPECT_FALSE(Edit->DroppedDown());
    // QRgb components are repacked with red in the low byte to match TColor's layout.
    EXPECT_EQ(Edit->SelectedColor(), TColor(qRed(shown) | (qGreen(shown) << 8) | (qBlue(shown) << 16)));
    EXPECT_EQ(Edit->ItemIndex(), -1);
}

TEST_F(TColorPickerFixture, TheEditShowsABoxAndTextOnlyForAColour)
{
    // Focus moves to the form, and pending events are processed so each paint below happens with
    // the edit unfocused.
    Form->SetFocus();
    QApplication::processEvents();
    Edit->SetShowText(true);
    QImage picture = Edit->PaintToImage();
    // The sample point is x = 12, the middle of a 14-pixel box that starts at 1 + 4, matching the
    // text area's start of 1 + 4 + 14 + 4.
    const QPoint inBox(1 + 4 + 7, Edit->Height() / 2);
    // This is the box as painted with no colour chosen, used for the clNone comparison below.
    const QColor empty = picture.pixelColor(inBox);
    Edit->SetSelectedColor(0x00FF00);
    picture = Edit->PaintToImage();
    EXPECT_EQ(picture.pixelColor(inBox), QColor(0, 255, 0));
    // The caption "Lime" stands right of the box: without it the area looks different.
    Edit->SetShowText(false);
    const QImage withoutText = Edit->PaintToImage();
    const QRect textArea(1 + 4 + 14 + 4, 3, 40, Edit->Height() - 6);
    EXPECT_NE(picture.copy(textArea), withoutText.copy(textArea));
    Edit->SetShowText(true);
    // Setting clNone returns the box to the look of the start state.
    Edit->SetSelectedColor(clNone);
    picture = Edit->PaintToImage();
    EXPECT_EQ(picture.pixelColor(inBox), empty);
    int calls = 0;
    // The handler gets the area inside a one-pixel margin that ends two pixels left of the
    // drop-down button.
    Edit->OnDrawSelectedColor = [&](TObject*, TCanvas*, TRect r) {
        ++calls;
        EXPECT_EQ(r, Rect(1, 1, Edit->Width() - Edit->DropDownButtonWidth() - 2, Edit->Height() - 2));
    };
    Edit->PaintToImage();
    EXPECT_GT(calls, 0);
}

} // namespace

namespace {

// The list style driven as a user does, from Green: the caption the edit shows,
// the colour entry each sequence of keys and button clicks leaves, and whether
// the list is open.
TEST_F(TColorPickerFixture, KeyAndButtonSequencesLeaveTheirColour)
{
    // Each row gives the keys or clicks applied from Green, then the expected caption, entry index
    // and open state. "Up Up Up" shows the first entry is a floor. Two button clicks toggle the
    // list shut. "Y" searches to Yellow at 11. Alt+Up closes keeping the moved-to Olive rather
    // than restoring Green.
    const std::vector<TSequence> cases = {
        {{"Down"}, "Olive", 3, false},
        {{"Up", "Up"}, "Black", 0, false},
        {{"Up", "Up", "Up"}, "Black", 0, false},
        {{"End"}, "White", 15, false},
        {{"End", "Home"}, "Black", 0, false},
        {{"Button"}, "Green", 2, true},
        {{"Button", "Button"}, "Green", 2, false},
        {{"Button", "Down", "Down", "Enter"}, "Navy", 4, false},
        {{"Button", "Down", "Esc"}, "Green", 2, false},
        {{"Button", "End", "Enter"}, "White", 15, false},
        {{"Button", "Home", "Down", "Enter"}, "Maroon", 1, false},
        {{"Button", "Y", "Enter"}, "Yellow", 11, false},
        {{"Alt+Down", "Down", "Enter"}, "Olive", 3, false},
        {{"Alt+Down", "Up", "Esc"}, "Green", 2, false},
        {{"Alt+Down", "Down", "Alt+Up", "Alt+Down"}, "Olive", 3, true},
    };
    CheckSequences(
        cases,
        [this] {
            // Each row starts closed on Green (entry 2).
            Edit->HideDropDown(false);
            Edit->SetSelectedColor(0x008000);
            Seams.Clock().Advance(1000);   // no search left over from the sequence before
        },
        [this] { return Edit->SelectedColorText(); }, [this] { return Edit->ItemIndex(); });
}

} // namespace

// The edit with a button: its click by mouse and by F4, typing switched off,
// the unit split and the unit pop-up, whose menu the edit owns and frees.

#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/editors/ZvEditBtn.h"

#include "platform/Forms.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture for each test: a 300 by 200 form held by the unique_ptr, and a unit edit created with
// that form as its owner and never deleted here. The two vectors record every button-click sender
// and every new unit id, so the tests can count the events and check their arguments.
struct EditBtn : ::testing::Test {
    TTestSeams seams;
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TAsgUnitEditBtn* edit = nullptr;
    std::vector<TObject*> clicks;
    std::vector<String> unitChanges;

    void SetUp() override
    {
        form->SetBounds(0, 0, 300, 200);
        edit = new TAsgUnitEditBtn(form.get());
        edit->SetParent(form.get());
        edit->SetBounds(10, 10, 160, 24);
        edit->OnClickBtn = [this](TObject* s) { clicks.push_back(s); };
        edit->OnUnitChanged = [this](TObject*, const String& u) { unitChanges.push_back(u); };
        form->Show();
        // The unit edit starts with the focus, so any other edit a test creates starts without it.
        edit->SetFocus();
    }
};

TEST_F(EditBtn, ButtonClickFiresWithThePartAndReturnsTheFocus)
{
    TAsgEditBtn* plain = new TAsgEditBtn(form.get());
    plain->SetParent(form.get());
    plain->SetBounds(10, 50, 160, 24);
    std::vector<TObject*> got;
    plain->OnClickBtn = [&](TObject* s) { got.push_back(s); };
    // The focus is moved off the plain edit on purpose, so the check after the click shows that
    // the click itself gave the focus to the edit.
    edit->SetFocus();
    TZvSpeedButton* button = plain->ButtonPart()->Button();
    Simulate::Click(button, TPoint{5, 5});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], plain->ButtonPart());
    EXPECT_TRUE(plain->Focused()) << "the click hands the focus to the edit";

    // Pressed on the button, released elsewhere: no click.
    Simulate::MouseDown(button, TPoint{5, 5});
    // The release at x = -30 lies left of the button, so the press and the release do not form a
    // click and the count stays at 1.
    Simulate::MouseUp(button, TPoint{-30, 5});
    EXPECT_EQ(got.size(), 1u);
}

// Ctrl+F4 and Alt+F4 are sent first and must fire nothing. Plain F4 then fires once, with the edit
// as sender, where the mouse click passes the button part.
TEST_F(EditBtn, F4PressesTheButtonUnlessAltOrCtrlIsHeld)
{
    TAsgEditBtn* plain = new TAsgEditBtn(form.get());
    plain->SetParent(form.get());
    std::vector<TObject*> got;
    plain->OnClickBtn = [&](TObject* s) { got.push_back(s); };
    plain->SetFocus();
    Simulate::Key(plain, Qt::Key_F4, Qt::ControlModifier);
    Simulate::Key(plain, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(got.empty());
    Simulate::Key(plain, Qt::Key_F4);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], plain) << "F4 passes the edit itself";
}

// With the editor disabled, typing, WM_PASTE and WM_CUT all leave "12". Once it is enabled again,
// typing "3" at position 2 gives "123", and pasting the clipboard's "99" gives "12399".
TEST_F(EditBtn, EditorDisabledRefusesTypingCutAndPasteButNotTheButton)
{
    edit->SetText(QStringLiteral("12"));
    edit->SetEditorEnabled(false);
    edit->SetSelStart(2);
    Simulate::Type(edit, QStringLiteral("34"));
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    edit->Perform(WM_PASTE);
    edit->SelectAll();
    edit->Perform(WM_CUT);
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));

    edit->SetEditorEnabled(true);
    edit->SetSelStart(2);
    Simulate::Type(edit, QStringLiteral("3"));
    edit->Perform(WM_PASTE);
    EXPECT_EQ(edit->Text(), QStringLiteral("12399"));
}

// One split case: the unit list in order, the value passed in, and the text and unit expected
// afterwards.
struct TSplitCase {
    std::vector<const char*> Units;
    const char* Value;
    const char* Text;
    const char* Unit;
};

TEST_F(EditBtn, TheFirstUnitInListOrderThatEndsTheValueSplitsIt)
{
    // Trace: with {"V", "mV"}, "12mV" ends in "V", which comes first in the list, so the text
    // becomes "12m" and the unit "V". With the list reversed, "mV" matches first and gives "12"
    // and "mV".
    const TSplitCase cases[] = {
        {{"V", "mV"}, "12mV", "12m", "V"},
        {{"mV", "V"}, "12mV", "12", "mV"},
        {{"mV", "V"}, "12A", "old", "kA"},   // no unit ends it: nothing changes
        {{"mV", "V"}, "V5V", "old", "kA"},    // the unit's first place must be the end
    };
    for (const TSplitCase& c : cases) {
        TStringList units;
        for (const char* u : c.Units) units.Add(QString::fromUtf8(u));
        edit->SetUnits(&units);
        // Text and unit are reset before each case, so a case that splits nothing is seen as "old"
        // and "kA" staying unchanged.
        edit->SetText(QStringLiteral("old"));
        edit->SetUnitID(QStringLiteral("kA"));
        edit->AssignTextAndUnit(QString::fromUtf8(c.Value));
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.Text)) << c.Value;
        EXPECT_EQ(edit->UnitID(), QString::fromUtf8(c.Unit)) << c.Value;
    }
    edit->SetText(QStringLiteral("3"));
    edit->SetUnitID(QStringLiteral("mV"));
    // TextWithUnit joins the text and the unit: "3" and "mV" give "3mV".
    EXPECT_EQ(edit->TextWithUnit(), QStringLiteral("3mV"));
}

TEST_F(EditBtn, TheUnitPopupChoosesAUnitAndIsFreedByItsOwner)
{
    TStringList units;
    units.Add(QStringLiteral("V"));
    units.Add(QStringLiteral("mV"));
    edit->SetUnits(&units);
    edit->SetUnitID(QStringLiteral("V"));
    // The owned components are counted before the pop-up, so the later check can show that the
    // menu made for it was freed again.
    const int owned = edit->ComponentCount();

    // The seam answers the next pop-up with entry 1, which is "mV", the second unit in list order.
    seams.AnswerPopup(1);
    Simulate::Click(edit->ButtonPart()->Button(), TPoint{4, 4});
    ASSERT_EQ(seams.Popups.size(), 1u);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], edit) << "the unit edit passes itself";
    EXPECT_EQ(edit->UnitID(), QStringLiteral("mV"));
    EXPECT_EQ(unitChanges, (std::vector<String>{QStringLiteral("mV")}));
    EXPECT_EQ(edit->UnitMenu(), nullptr);
    EXPECT_EQ(edit->ComponentCount(), owned) << "the menu went with the click";
    // The pop-up is expected at the screen position of the client point 15 pixels left of the
    // right edge, on the bottom edge.
    const TPoint corner = edit->ClientToScreen(TPoint{edit->ClientWidth() - 15, edit->ClientHeight()});
    EXPECT_EQ(seams.Popups[0].X, corner.X);
    EXPECT_EQ(seams.Popups[0].Y, corner.Y);

    // The unit already shown: no change event. Ids outside the list are ignored.
    seams.AnswerPopup(1);
    Simulate::Key(edit, Qt::Key_F4);
    EXPECT_EQ(unitChanges.size(), 1u);
    // Command id 7 lies past the two listed units, so the unit stays "mV".
    edit->Perform(WM_COMMAND, 7, 0);
    EXPECT_EQ(edit->UnitID(), QStringLiteral("mV"));
}

// With the XP look the button is the theme's push button and lights up under
// the pointer; the classic frame button has no hot state. Pressed differs from both.
TEST_F(EditBtn, TheXPLookButtonIsHotUnderThePointerAndPressedWhileDown)
{
    for (const bool xp : {true, false}) {
        SCOPED_TRACE(xp ? "XP look" : "classic look");
        TAsgEditBtn* plain = new TAsgEditBtn(form.get());
        plain->SetParent(form.get());
        plain->SetBounds(10, 50, 160, 24);
        plain->SetIsWinXP(xp);
        TZvSpeedButton* button = plain->ButtonPart()->Button();
        // Pending events are processed before each grab, so the captured image shows the state
        // just simulated.
        const auto look = [&] {
            QCoreApplication::processEvents();
            return button->Handle()->grab().toImage();
        };
        const QImage normal = look();
        Simulate::Enter(button);
        ASSERT_TRUE(button->Hot());
        const QImage hot = look();
        Simulate::MouseDown(button, TPoint{5, 5});
        const QImage pressed = look();
        Simulate::MouseUp(button, TPoint{5, 5});
        Simulate::Leave(button);
        EXPECT_EQ(look(), normal) << "the button looks as before once the pointer left";
        if (xp) EXPECT_NE(hot, normal) << "no hot look";
        else EXPECT_EQ(hot, normal);
        EXPECT_NE(pressed, hot);
        EXPECT_NE(pressed, normal);
        // Each look gets a new edit and deletes it afterwards, so hover or press state cannot
        // carry over into the next pass.
        delete plain;
    }
}

TEST_F(EditBtn, TheGridsEditorsAreEditButtons)
{
    // They belong to a grid: another owner is refused.
    EXPECT_THROW(TGridEditBtn(nullptr), Exception);
    EXPECT_THROW(TGridUnitEditBtn(nullptr), Exception);
    TZvStringGrid owner(nullptr);
    TGridEditBtn grid(&owner);
    EXPECT_EQ(grid.Text(), QStringLiteral("0"));
    EXPECT_TRUE(grid.EditorEnabled());
    EXPECT_EQ(grid.ButtonPart()->Width(), 18);
    TGridUnitEditBtn unit(&owner);
    EXPECT_EQ(unit.UnitSpace(), 20);
    EXPECT_TRUE(unit.RightAlign());
}

}   // namespace

// The drop-down edit on a shown form: placement on the monitor's work area,
// the OnDropDown veto, the reopen guard on the tick clock, Escape and Alt+Down,
// refusals, text kinds under both decimal separators, the label, styles, the
// strips' buttons and grip, the item selector and the gallery's picture.
#include "dropdowns/base/ZvCustomDropDown.h"
#include "dropdowns/base/ZvDropDownForm.h"
#include "dropdowns/base/ZvDropDownStrips.h"
#include "dropdowns/base/ZvItemSelector.h"
#include "examples/gallery/Gallery.h"
#include "grid/support/ZvDrawRoutines.h"
#include "grid/support/ZvStyles.h"
#include "platform/Themes.h"
#include "platform/Regional.h"
#include "tests/common/TestSeams.h"
#include "tests/common/TestUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

// Fixture for the tests that share one edit: a 400x300 form is shown with a drop-down edit at
// (20,20), 200x21, whose pop-up is 150 wide and 100 high, and Opened counts every OnBeforeDropDown
// call, so a test can tell an attempted opening from one that actually left the pop-up visible.
struct TDropDownFixture : ::testing::Test {
    // Declared before Form, so the seams exist before the form and edit are built and, since
    // members are destroyed in reverse order, outlive them.
    TTestSeams Seams;
    // The edit is created with this form as its owner and is never deleted by the fixture itself.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TZvCustomDropDown* Edit = nullptr;
    // Incremented by OnBeforeDropDown; the veto test expects 1 with the pop-up still closed, the
    // refusal test expects 0.
    int Opened = 0;

    void SetUp() override
    {
        Form->SetBounds(0, 0, 400, 300);
        Edit = new TZvCustomDropDown(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(20, 20, 200, 21);
        Edit->SetDropDownWidth(150);
        Edit->SetDropDownHeight(100);
        Edit->OnBeforeDropDown = [this](TObject*) { ++Opened; };
        // The form is shown and the event queue drained before any test runs, so screen
        // coordinates and focus already hold when a test reads them.
        Form->Show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Closes any pop-up a test left open while the edit and its pop-up still exist, before the
        // form goes.
        Edit->HideDropDown(false);
        Form.reset();
    }
    // Placement is checked in screen coordinates, so the edit's top-left corner is mapped out of
    // the form's client area.
    TPoint EditOnScreen() const { return Form->ClientToScreen(Point(Edit->Left(), Edit->Top())); }
    // Dereferences DropDownForm() without a check; the veto test calls it without any successful
    // opening, so it relies on the pop-up form existing before the first drop-down.
    TDropDownForm& Popup() const { return *Edit->DropDownForm(); }
    // One monitor whose bottom lies `below` pixels under the edit's top.
    void OneMonitor(int width, int height, int left = 0)
    {
        // The same rectangle is passed twice, so the monitor's bounds and its work area coincide,
        // and the flag is set.
        Seams.SetMonitors({{Rect(left, 0, left + width, height), Rect(left, 0, left + width, height), true}});
    }
    // A press outside the pop-up, as the user's click elsewhere.
    void PressOutside() { Simulate::MouseDown(Form.get(), Point(350, 250)); Simulate::MouseUp(Form.get(), Point(350, 250)); }
};

TEST_F(TDropDownFixture, OpensBelowUnlessTheScreenEndsThere)
{
    // The screen height is chosen relative to this point, so each case holds wherever the form
    // appears.
    const TPoint p = EditOnScreen();
    struct TCase {
        int ScreenHeight;
        bool Below;
    };
    // The screen must be taller than the edit's top plus the pop-up: equal opens upward.
    for (const TCase c : {TCase{p.Y + 101, true}, TCase{p.Y + 100, false}}) {
        // The monitor is set again each time, so each case is measured against its own screen.
        OneMonitor(1280, c.ScreenHeight);
        Edit->ShowDropDown();
        ASSERT_TRUE(Edit->DroppedDown());
        EXPECT_EQ(Popup().Top(), c.Below ? p.Y + Edit->Height() - 1 : p.Y - 100) << c.ScreenHeight;
        // Closed again so the next ShowDropDown is a real opening and recomputes the position.
        Edit->HideDropDown(false);
    }
}

TEST_F(TDropDownFixture, ShiftsLeftToTheWorkAreaOfTheEditsOwnMonitor)
{
    // The work-area rectangles below reach only to p.X+100, 100 pixels right of the edit's left
    // edge.
    const TPoint p = EditOnScreen();
    // The edit's monitor stands left of the primary one (negative left edge).
    Seams.SetMonitors({{Rect(-1000, 0, 0, 1000), Rect(-1000, 0, 0, 1000), false},
                       {Rect(0, 0, p.X + 100, 1000), Rect(0, 0, p.X + 100, 960), true}});
    // The pop-up would span p.X..p.X+150, past the work area's right edge at p.X+100, so it moves
    // left to p.X-50 and ends exactly on that edge.
    Edit->ShowDropDown();
    EXPECT_EQ(Popup().Left(), p.X + 100 - 150);
    Edit->HideDropDown(false);
    // Here the flagged monitor lies wholly left of the edit; the edit sits on the unflagged one,
    // whose left edge is -800, so the shift uses the monitor that holds the edit.
    Seams.SetMonitors({{Rect(-2000, 0, -800, 1000), Rect(-2000, 0, -800, 1000), true},
                       {Rect(-800, 0, p.X + 100, 1000), Rect(-800, 0, p.X + 100, 1000), false}});
    Edit->ShowDropDown();
    EXPECT_EQ(Popup().Left(), p.X + 100 - 150) << "a work area with a negative left edge shifts too";
}

TEST_F(TDropDownFixture, KeepsTheUserSizeUntilDropDownWidthChanges)
{
    OneMonitor(1280, 1000);
    Edit->ShowDropDown();
    // Stands in for the user resizing the open pop-up; the new size must outlast closing and
    // reopening.
    Popup().SizeTo(220, 160);
    Edit->HideDropDown(false);
    Edit->ShowDropDown();
    EXPECT_EQ(Popup().Width(), 220);
    EXPECT_EQ(Popup().Height(), 160);
    Edit->HideDropDown(false);
    // A new programmatic width drops the remembered user size, which then reads as -1, and the
    // next opening uses the new 180.
    Edit->SetDropDownWidth(180);
    EXPECT_EQ(Edit->UserDropDownWidth(), -1);
    Edit->ShowDropDown();
    EXPECT_EQ(Popup().Width(), 180);
}

TEST_F(TDropDownFixture, OnDropDownVetoLeavesItClosed)
{
    // The handler refuses every opening; the test expects OnBeforeDropDown to have fired anyway,
    // so that event comes ahead of this veto.
    Edit->OnDropDown = [](TObject*, bool& accept) { accept = false; };
    Edit->ShowDropDown();
    EXPECT_EQ(Opened, 1);
    EXPECT_FALSE(Edit->DroppedDown());
    // The pop-up form exists but was never shown.
    EXPECT_FALSE(Popup().Visible());
}

// After a press outside closed it, a click on the arrow reopens only when
// more than 250 ms have passed; the difference is taken on 32-bit ticks.
TEST(TDropDownGuard, ReopensOnlyAfter250MsAcrossATickWrap)
{
    // Two start times: an ordinary one and one 100 ms short of 2^32. In the second, 251 ms later
    // the low 32 bits read 151, and 151 minus (2^32-100) taken modulo 2^32 is 251, so only a
    // difference computed on wrapping 32-bit values gives the right delay.
    for (const std::uint64_t start : {std::uint64_t(1000000), (std::uint64_t(1) << 32) - 100}) {
        // 249 and 250 ms must not reopen and 251 must: the delay has to be strictly greater than
        // 250.
        for (const auto& [after, reopens] : {std::pair{249, false}, {250, false}, {251, true}}) {
            // A fresh clock, form and edit for every case, so no earlier close time carries over
            // into the next.
            TTestSeams seams;
            // Moves the test clock forward so that its reading becomes exactly `start`.
            seams.Clock().Advance(start - seams.Clock().Now());
            TForm form(nullptr);
            form.SetBounds(0, 0, 400, 300);
            auto* edit = new TZvCustomDropDown(&form);
            edit->SetParent(&form);
            edit->SetBounds(20, 20, 200, 21);
            edit->SetDropDownHeight(80);
            form.Show();
            QApplication::processEvents();
            edit->ShowDropDown();
            ASSERT_TRUE(edit->DroppedDown());
            // The press alone, without a release, is expected to close the pop-up and record when
            // it closed.
            Simulate::MouseDown(&form, Point(350, 250));
            EXPECT_FALSE(edit->DroppedDown());
            // Time passes between the close and the click on the arrow.
            seams.Clock().Advance(std::uint64_t(after));
            // The arrow's release reports to its container, whose click is the edit's ButtonClick.
            edit->Button()->OnClick(edit->Button());
            EXPECT_EQ(edit->DroppedDown(), reopens) << "start " << start << ", after " << after;
            // A reopened pop-up is closed before the edit and form on the stack are destroyed.
            edit->HideDropDown(false);
        }
    }
}

TEST_F(TDropDownFixture, EscapeInThePopupRestoresTheAssignedText)
{
    // SetText gives the value that Escape restores; AssignEditText below only changes what the
    // edit shows.
    Edit->SetText(QStringLiteral("Red"));
    bool cancelled = false;
    // OnDropUp reports whether the close cancelled; the same flag is reused for both closes.
    Edit->OnDropUp = [&](TObject*, bool c) { cancelled = c; };
    Edit->ShowDropDown();
    Edit->AssignEditText(QStringLiteral("Redx"));
    // The key goes to the pop-up, not the edit, since the pop-up has the keyboard while open.
    Simulate::Key(&Popup(), Qt::Key_Escape);
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Red"));
    Edit->ShowDropDown();
    Edit->AssignEditText(QStringLiteral("Blue"));
    // Return with its "\r" text accepts; OnDropUp must fire again and clear the flag, and the
    // shown text becomes the value.
    Simulate::Key(&Popup(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Blue"));
}

TEST_F(TDropDownFixture, OneAltDownTogglesOnce)
{
    // Alt+Down is sent to the edit, so it must have focus first.
    Edit->SetFocus();
    Simulate::Key(Edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit->DroppedDown());
    EXPECT_EQ(Opened, 1);
    // The second Alt+Down closes the pop-up; one key press must toggle the state once, not open
    // and then close at once.
    Simulate::Key(Edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(Edit->DroppedDown());
}

TEST_F(TDropDownFixture, AltDownAfterClosingFromThePopupOpensAgain)
{
    Edit->SetFocus();
    Simulate::Key(Edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Edit->DroppedDown());
    // This Alt+Down goes to the pop-up, which closes it from inside.
    Simulate::Key(&Popup(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(Edit->DroppedDown());
    // Focus is given back to the edit, so the next Alt+Down reaches it and a second opening is
    // counted.
    Edit->SetFocus();
    Simulate::Key(Edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit->DroppedDown());
    EXPECT_EQ(Opened, 2);
}

// Enter in a closed drop-down stays with it: the form's default button never hears it. Escape undoes
// the typing and, as ForwardDialogKeys says, is handed on to the form once: not also taken by the form
// as a key the edit did not ask for.
TEST_F(TDropDownFixture, EnterStaysWithTheClosedDropDownAndEscapeIsForwardedOnce)
{
    // A default button and a cancel button on the same form catch any Enter or Escape that leaks
    // past the edit.
    auto* ok = new TButton(Form.get());
    ok->SetParent(Form.get());
    ok->SetBounds(20, 200, 75, 25);
    ok->SetDefault(true);
    auto* cancel = new TButton(Form.get());
    cancel->SetParent(Form.get());
    cancel->SetBounds(120, 200, 75, 25);
    cancel->SetCancel(true);
    int okClicks = 0, cancelClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    Edit->SetFocus();
    // Typing makes the edit modified, so the Escape below has typing to undo.
    Simulate::Type(Edit, QStringLiteral("ab"));
    Simulate::Key(Edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // Events are drained after each key so that any posted button click would be counted before
    // the check.
    QApplication::processEvents();
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 0);
    // Escape with its "\x1b" text; exactly one cancel click proves it was forwarded once and not
    // also taken by the form on its own.
    Simulate::Key(Edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(cancelClicks, 1);
    // Escape undid the typing, so the edit is no longer modified; the pop-up was never opened.
    EXPECT_FALSE(Edit->Modified());
    EXPECT_FALSE(Edit->DroppedDown());
}

// A press inside the selection keeps it until the release, which then puts the caret under the pointer.
TEST_F(TDropDownFixture, APressInsideTheSelectionKeepsItUntilTheRelease)
{
    Edit->SetText(QStringLiteral("hello world"));
    Edit->SetFocus();
    // All eleven characters of "hello world" are selected.
    Edit->SelectAll();
    const TPoint inside = Point(30, Edit->Height() / 2);
    // Asks the edit for the character index under `inside`; it must be past the first character so
    // the final caret position is distinguishable from a press at the start.
    const int under = int(Edit->Perform(EM_CHARFROMPOS, 0, PointToLParam(inside)));
    ASSERT_GT(under, 0);
    Simulate::MouseDown(Edit, inside);
    // Eleven is the whole selection, still standing after the press.
    EXPECT_EQ(Edit->SelLength(), 11) << "the press keeps the selection";
    Simulate::MouseUp(Edit, inside);
    EXPECT_EQ(Edit->SelLength(), 0);
    // The release drops the selection and places the caret at the index reported for that point.
    EXPECT_EQ(Edit->SelStart(), under);
}

TEST_F(TDropDownFixture, ThePopupsShadowFollowsDropDownShadowAtEachOpening)
{
    // Off, on, off: both directions are covered and the last pass proves the hint is cleared again
    // when the setting goes back.
    for (const bool shadow : {false, true, false}) {
        Edit->SetDropDownShadow(shadow);
        Edit->ShowDropDown();
        ASSERT_TRUE(Edit->DroppedDown());
        // The no-shadow hint is present exactly when shadows are off.
        EXPECT_EQ(Popup().Handle()->windowFlags().testFlag(Qt::NoDropShadowWindowHint), !shadow) << shadow;
        // Frameless in every pass, whatever the shadow setting.
        EXPECT_TRUE(Popup().Handle()->windowFlags().testFlag(Qt::FramelessWindowHint));
        Edit->HideDropDown(false);
    }
}

// What the edit draws over its line edit shows in the window: a border colour, and the flat look's border,
// the surface's colour twice while the pointer is away and a sunken edge with a face-coloured frame inside
// it while it rests on the edit.
TEST_F(TDropDownFixture, BordersAreDrawnOverTheLineEdit)
{
    // After ColorToRGB, the lowest byte is read as red, the next as green and the third as blue,
    // giving the QColor a painted pixel is compared with.
    const auto rgb = [](TColor c) {
        const TColor v = ColorToRGB(c);
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    };
    Edit->SetBorderColor(clRed);
    // Column 0, row 5 is the outermost pixel of the edit's left border.
    EXPECT_EQ(QColor(Edit->PaintToImage().pixel(0, 5)), rgb(clRed));
    // The border colour is turned off again so it does not cover the flat-look borders checked
    // next.
    Edit->SetBorderColor(clNone);

    const TColor surface = TColor(0x00C08040);
    // The flat look's cold frames are expected in the parent's colour, so the form's colour is set
    // to a known value.
    Form->SetColor(surface);
    Edit->SetFlatLook(true);
    // Cold: neither the active control nor under the pointer.
    auto* other = new TEdit(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(20, 200, 100, 21);
    other->SetFocus();
    QApplication::processEvents();
    // Columns 0 and 1 are the outer and inner frame.
    const QImage cold = Edit->PaintToImage();
    EXPECT_EQ(QColor(cold.pixel(0, 5)), rgb(surface)) << "outer frame in the surface's colour";
    EXPECT_EQ(QColor(cold.pixel(1, 5)), rgb(surface)) << "inner frame in the surface's colour";
    // The pointer enters the edit, which makes it hot and changes both frames.
    Simulate::Enter(Edit);
    QApplication::processEvents();
    const QImage hot = Edit->PaintToImage();
    EXPECT_NE(QColor(hot.pixel(0, 5)), rgb(surface)) << "a sunken edge while hot";
    EXPECT_EQ(QColor(hot.pixel(1, 5)), rgb(clBtnFace)) << "the face-coloured frame inside the edge";
}

TEST_F(TDropDownFixture, TheButtonFollowsReadOnlyAtOnce)
{
    // The outer Button() is the container beside the edit; its Button() is the speed button whose
    // enabled state shows.
    ASSERT_TRUE(Edit->Button()->Button()->Enabled());
    Edit->SetReadOnly(true);
    EXPECT_FALSE(Edit->Button()->Button()->Enabled()) << "the arrow shows disabled";
    Edit->SetReadOnly(false);
    EXPECT_TRUE(Edit->Button()->Button()->Enabled());
    // Disabling the edit, then clearing read-only again, must not re-enable the arrow.
    Edit->SetEnabled(false);
    Edit->SetReadOnly(false);
    EXPECT_FALSE(Edit->Button()->Button()->Enabled()) << "a disabled edit's button stays disabled";
}

TEST_F(TDropDownFixture, ReadOnlyAndDisabledNeverOpen)
{
    // Pass 0 is read-only and enabled; pass 1 is writable but disabled.
    for (int way = 0; way < 2; ++way) {
        Edit->SetReadOnly(way == 0);
        Edit->SetEnabled(way != 1);
        // Three ways to open: the call, the arrow's click and F4. Each must be refused.
        Edit->ShowDropDown();
        Edit->ButtonClick();
        Edit->Perform(WM_KEYDOWN, VK_F4, 0);
        EXPECT_FALSE(Edit->DroppedDown()) << way;
        // Opened stays 0, so these refusals come before OnBeforeDropDown, unlike the OnDropDown
        // veto.
        EXPECT_EQ(Opened, 0);
    }
}

// ---- Text kinds ----------------------------------------------------------------------------
struct TKindCase {
    // One typed character: the kind and precision set, the starting text with caret and selection,
    // the character, and the expected text and caret.
    TDropDownEditType Kind;
    int Precision;
    const char* Text;
    int Caret;
    int SelLength;
    char16_t Key;
    const char* Result;   // "." stands for the decimal separator
    int ResultCaret;
};

// Puts the decimal separator under test in place of every '.', so one table serves both settings.
String WithSeparator(const char* text, QChar d)
{
    String s = QString::fromLatin1(text);
    s.replace(u'.', d);
    return s;
}

// The parameter is the decimal separator; the thousand separator is set to the other of '.' and
// ','.
class TTextKinds : public ::testing::TestWithParam<QChar> {};

TEST_P(TTextKinds, TypedCharactersFollowTheKind)
{
    const QChar d = GetParam();
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = d;
    // The two separators never coincide, so each case is unambiguous.
    settings.ThousandSeparator = d == u'.' ? u',' : u'.';
    SetFormatSettings(settings);
    TTestSeams seams;
    TForm form(nullptr);
    auto* edit = new TZvCustomDropDown(&form);
    edit->SetParent(&form);
    form.Show();
    // Floats at full precision overwrite the digit under the caret (caret 3 turns "1.50" into
    // "1.57") and refuse a digit at the end; the separator typed before the existing one moves the
    // caret past it; into empty text it gives "0.". Invalid characters are refused per kind. Upper
    // and lower case change only the typed character, while mixed case recapitalises each word of
    // the whole text.
    const TKindCase cases[] = {
        {TDropDownEditType::etFloat, 2, "1.50", 3, 0, u'7', "1.57", 4},
        {TDropDownEditType::etFloat, 2, "1.50", 4, 0, u'7', "1.50", 4},
        {TDropDownEditType::etFloat, 2, "1.50", 1, 0, u'.', "1.50", 2},
        {TDropDownEditType::etFloat, 2, "", 0, 0, u'.', "0.", 2},
        {TDropDownEditType::etNumeric, 0, "12", 2, 0, u'a', "12", 2},
        {TDropDownEditType::etNumeric, 0, "12", 2, 0, u'3', "123", 3},
        {TDropDownEditType::etHex, 0, "1F", 2, 0, u'g', "1F", 2},
        {TDropDownEditType::etAlphaNumeric, 0, "ab", 2, 0, u'-', "ab", 2},
        {TDropDownEditType::etRange, 0, "1", 1, 0, u',', "1,", 2},
        {TDropDownEditType::etRange, 0, "1,", 2, 0, u';', "1,", 2},
        {TDropDownEditType::etUppercase, 0, "ab", 2, 0, u'c', "abC", 3},
        {TDropDownEditType::etLowerCase, 0, "AB", 2, 0, u'C', "ABc", 3},
        {TDropDownEditType::etMixedCase, 0, "hello wORLD", 11, 0, u'x', "Hello Worldx", 12},
        {TDropDownEditType::etMixedCase, 0, "ab", 2, 0, u' ', "Ab ", 3},
    };
    for (const TKindCase& c : cases) {
        // Reset to a plain string kind with precision 0 first, so a previous case's kind and
        // precision cannot reformat this case's text.
        edit->SetEditKind(TDropDownEditType::etString);
        edit->SetPrecision(0);
        edit->SetEditKind(c.Kind);
        // Assigned before and again after SetPrecision, because changing the precision reformats
        // the text; the second assignment makes the starting text exactly the case's.
        edit->AssignEditText(WithSeparator(c.Text, d));
        if (c.Precision) edit->SetPrecision(c.Precision);
        edit->AssignEditText(WithSeparator(c.Text, d));
        edit->SetSelStart(c.Caret);
        edit->SetSelLength(c.SelLength);
        // A '.' key in the table means the decimal separator in use.
        const QChar key = c.Key == u'.' ? d : QChar(c.Key);
        // Key code 0 with only text makes a pure character event.
        Simulate::Key(edit, 0, Qt::NoModifier, String(key));
        EXPECT_EQ(edit->Text(), WithSeparator(c.Result, d)) << c.Text << " + " << char(c.Key);
        EXPECT_EQ(edit->SelStart(), c.ResultCaret) << c.Text << " + " << char(c.Key);
    }
    // Settings are restored even after failed expectations, since EXPECT_EQ does not end the test.
    ResetFormatSettingsFromSystem();
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, TTextKinds, ::testing::Values(QChar(u'.'), QChar(u',')));

// Ctrl+V into each kind: the value with the clipboard text in place of the selection, kept only when the
// kind takes it whole. A result caret of -1 means the whole value ends selected.
struct TPasteCase {
    // One Ctrl+V: kind, precision, whether negatives are allowed, the starting text and selection,
    // the clipboard text, and the expected text and caret.
    TDropDownEditType Kind;
    int Precision;
    bool AllowNegative;
    const char* Text;
    int Caret;
    int SelLength;
    const char* Clip;
    const char* Result;   // "." stands for the decimal separator, "," for the thousand separator
    int ResultCaret;
};

class TPasteKinds : public ::testing::TestWithParam<QChar> {};

TEST_P(TPasteKinds, PastedTextFollowsTheKind)
{
    const QChar d = GetParam();
    const QChar t = d == u'.' ? u',' : u'.';
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = d;
    settings.ThousandSeparator = t;
    SetFormatSettings(settings);
    // '.' becomes the decimal and ',' the thousand separator, for starting texts, clipboard texts
    // and results alike.
    const auto local = [&](const char* text) {
        String s = QString::fromLatin1(text);
        for (QChar& c : s) c = c == u'.' ? d : c == u',' ? t : c;
        return s;
    };
    TTestSeams seams;
    TForm form(nullptr);
    auto* edit = new TZvCustomDropDown(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 21);
    form.Show();
    using K = TDropDownEditType;
    // A paste replaces the selection ("abcd" with "bc" selected gives "a-d") and is refused whole
    // when any character does not fit the kind, so "12a" or "c-1" leave the text unchanged. A
    // minus needs AllowNegative. A float of precision 0 refuses "1.5", while precision 2 pads it
    // to "1.50" with the caret after the pasted text. Money regroups and selects the whole value.
    // Upper, lower and mixed case apply to the whole result.
    const TPasteCase cases[] = {
        {K::etString, 0, false, "ab", 1, 0, "XY", "aXYb", 3},
        {K::etString, 0, false, "abcd", 1, 2, "-", "a-d", 2},
        {K::etPassword, 0, false, "ab", 2, 0, "c", "abc", 3},
        {K::etNumeric, 0, false, "12", 2, 0, "34", "1234", 4},
        {K::etNumeric, 0, false, "12", 2, 0, "12a", "12", 2},
        {K::etNumeric, 0, false, "12", 0, 0, "-", "12", 0},
        {K::etNumeric, 0, true, "12", 0, 0, "-", "-12", 1},
        {K::etFloat, 0, false, "", 0, 0, "1.5", "", 0},
        {K::etFloat, 0, false, "1", 1, 0, "5", "15", 2},
        {K::etFloat, 2, false, "", 0, 0, "1.5", "1.50", 3},
        {K::etFloat, 2, false, "", 0, 0, "x", "", 0},
        {K::etMoney, 2, false, "", 0, 0, "1234.5", "1,234.50", -1},
        {K::etUppercase, 0, false, "ab", 2, 0, "cd", "ABCD", 4},
        {K::etLowerCase, 0, false, "x", 1, 0, "YZ", "xyz", 3},
        {K::etMixedCase, 0, false, "john", 4, 0, " SMITH", "John Smith", 10},
        {K::etAlphaNumeric, 0, false, "ab", 2, 0, "c1", "abc1", 4},
        {K::etAlphaNumeric, 0, false, "ab", 2, 0, "c-1", "ab", 2},
        {K::etRange, 0, false, "1,", 2, 0, "2", "1,", 2},
        {K::etHex, 0, false, "1F", 2, 0, "A", "1F", 2},
    };
    for (const TPasteCase& c : cases) {
        // Kind and precision are reset before each case so no earlier formatting carries over.
        edit->SetEditKind(K::etString);
        edit->SetPrecision(0);
        edit->SetEditKind(c.Kind);
        edit->SetAllowNegative(c.AllowNegative);
        // Keeps empty numbers empty; the cases starting from "" expect "" back, not the "0" an
        // empty numeric edit shows otherwise.
        edit->SetAllowEmptyNumber(true);
        if (c.Precision) edit->SetPrecision(c.Precision);
        edit->AssignEditText(local(c.Text));
        edit->SetSelStart(c.Caret);
        edit->SetSelLength(c.SelLength);
        // Cleared so Modified afterwards reports only this paste.
        edit->SetModified(false);
        QGuiApplication::clipboard()->setText(local(c.Clip));
        Simulate::Key(edit, Qt::Key_V, Qt::ControlModifier);
        const String where = QStringLiteral("%1 + %2").arg(QString::fromLatin1(c.Text), QString::fromLatin1(c.Clip));
        const String expected = local(c.Result);
        EXPECT_EQ(edit->Text(), expected) << where.toStdString();
        // A paste counts as made exactly when the text changed, and only then must Modified be
        // set.
        const bool pasted = expected != local(c.Text);
        EXPECT_EQ(edit->Modified(), pasted) << where.toStdString();
        // -1 in the table: the caret is at 0 and the selection spans the whole value.
        if (c.ResultCaret < 0) {
            EXPECT_EQ(edit->SelStart(), 0) << where.toStdString();
            EXPECT_EQ(edit->SelLength(), expected.size()) << where.toStdString();
        } else {
            EXPECT_EQ(edit->SelStart(), c.ResultCaret) << where.toStdString();
        }
    }
    ResetFormatSettingsFromSystem();
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, TPasteKinds, ::testing::Values(QChar(u'.'), QChar(u',')));

// Values longer than a double holds keep every digit: assigned, reformatted on leaving the edit, typed
// digit by digit into money, and regrouped after Backspace and Delete.
class TNumberEdits : public ::testing::TestWithParam<QChar> {
protected:
    void SetUp() override
    {
        const QChar d = GetParam();
        TFormatSettings settings = FormatSettings();
        settings.DecimalSeparator = d;
        settings.ThousandSeparator = d == u'.' ? u',' : u'.';
        SetFormatSettings(settings);
        Edit = new TZvCustomDropDown(&Form);
        Edit->SetParent(&Form);
        Edit->SetBounds(10, 10, 300, 21);
        Form.Show();
    }
    // Settings are put back from the system after each test; the form itself goes when the fixture
    // is destroyed.
    void TearDown() override { ResetFormatSettingsFromSystem(); }
    // "." stands for the decimal separator, "," for the thousand separator.
    String Local(const char* text) const
    {
        const QChar d = GetParam();
        const QChar t = d == u'.' ? u',' : u'.';
        String s = QString::fromLatin1(text);
        for (QChar& c : s) c = c == u'.' ? d : c == u',' ? t : c;
        return s;
    }
    // Declared before Form, so the seams outlive the form.
    TTestSeams Seams;
    TForm Form{nullptr};
    TZvCustomDropDown* Edit = nullptr;
};

TEST_P(TNumberEdits, AssignedAndReformattedValuesKeepEveryDigit)
{
    using K = TDropDownEditType;
    // Each value has more digits than a double's 53-bit significand holds exactly:
    // 12345678901234567 already exceeds 2^53 = 9007199254740992. The nines carry into a new
    // leading digit, 0.005 rounds up to 0.01, and -0.004 rounds to a zero shown without its minus
    // sign.
    const struct {
        K Kind;
        const char* Assigned;
        const char* Shown;
    } cases[] = {
        {K::etMoney, "12345678901234567", "12,345,678,901,234,567.00"},
        {K::etMoney, "123456789012345678", "123,456,789,012,345,678.00"},
        {K::etMoney, "-1234567890123456789.5", "-1,234,567,890,123,456,789.50"},
        {K::etFloat, "1234567890123456789", "1234567890123456789.00"},
        {K::etFloat, "99999999999999999999.995", "100000000000000000000.00"},
        {K::etFloat, "0.005", "0.01"},
        {K::etFloat, "-0.004", "0.00"},
    };
    for (const auto& c : cases) {
        // Back to a string kind with precision -1 before the case's own kind and two decimals are
        // set.
        Edit->SetEditKind(K::etString);
        Edit->SetPrecision(-1);
        Edit->SetEditKind(c.Kind);
        Edit->SetPrecision(2);
        // SetText formats the value at once.
        Edit->SetText(Local(c.Assigned));
        EXPECT_EQ(Edit->Text(), Local(c.Shown)) << c.Assigned;
        // Leaving the edit reformats the typed text, not a double made of it.
        Edit->AssignEditText(Local(c.Assigned));
        // The focus-loss message is sent directly, so the reformatting runs without moving the
        // focus.
        Edit->Perform(WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(Edit->Text(), Local(c.Shown)) << c.Assigned << " on leaving";
    }
}

TEST_P(TNumberEdits, MoneyTypedDigitByDigitStaysGroupedAndExact)
{
    Edit->SetEditKind(TDropDownEditType::etMoney);
    Edit->SetFocus();
    Edit->AssignEditText(String());
    // Twenty-two digits typed one by one, with the edit's default precision, which here shows no
    // decimals.
    Simulate::Type(Edit, QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(Edit->Text(), Local("1,234,567,890,123,456,789,012"));
    // After each regrouping the caret stays at the end of the text.
    EXPECT_EQ(Edit->SelStart(), int(Edit->Text().size()));
}

TEST_P(TNumberEdits, BackspaceAndDeleteRegroupMoney)
{
    Edit->SetEditKind(TDropDownEditType::etMoney);
    Edit->SetTextPrefix(QStringLiteral("$ "));
    Edit->SetFocus();
    // The prefix "$ " is two characters, so the value starts at index 2.
    const int start = 2;
    Edit->AssignEditText(QStringLiteral("$ ") + Local("1,234,567"));
    // 2 + 9 is the end of "$ 1,234,567"; Backspace takes the 7 and the rest regroups to "123,456".
    // Text() returns the value without the prefix, and the caret is at 2 + 7, the new end.
    Edit->SetSelStart(start + 9);
    Simulate::Key(Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(Edit->Text(), Local("123,456"));
    EXPECT_EQ(Edit->SelStart(), start + 7);

    // Delete at the value's start takes the 1; the caret stays at 2.
    Edit->SetSelStart(start);
    Simulate::Key(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), Local("23,456"));
    EXPECT_EQ(Edit->SelStart(), start);

    // A selection reaching into the prefix: what is deleted leaves the caret at the value's start.
    Edit->SetSelStart(1);
    Edit->SetSelLength(3);
    Simulate::Key(Edit, Qt::Key_Delete);
    // Only the caret is checked: it must not end inside the prefix.
    EXPECT_GE(Edit->SelStart(), start);
}

// Money typed key by key: digits regroup, the decimal separator opens the decimals, a minus toggles the sign.
TEST_P(TNumberEdits, MoneyKeySequencesLeaveTheirText)
{
    Edit->SetEditKind(TDropDownEditType::etMoney);
    Edit->SetPrecision(2);
    Edit->SetAllowNegative(true);
    Edit->SetFocus();
    const struct {
        // In each key string '<' stands for Backspace and '.' for the decimal separator in use.
        const char* Keys;   // "." the decimal separator, "<" Backspace
        const char* Text;
    } cases[] = {
        {"1234567", "1,234,567"},
        {"1234567<", "123,456"},
        {"1234.5", "1,234.5"},
        {"12-", "-12"},
        {"12--", "12"},
    };
    for (const auto& c : cases) {
        // Each sequence starts from empty text.
        Edit->AssignEditText(String());
        for (const char* k = c.Keys; *k; ++k) {
            if (*k == '<') Simulate::Key(Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            else Simulate::Key(Edit, 0, Qt::NoModifier, String(*k == '.' ? GetParam() : QChar(*k)));
        }
        EXPECT_EQ(Edit->Text(), Local(c.Text)) << c.Keys;
    }
}

TEST_P(TNumberEdits, TheKeypadsDecimalKeyTypesTheDecimalSeparator)
{
    Edit->SetEditKind(TDropDownEditType::etFloat);
    Edit->SetPrecision(2);
    // With this setting the keypad's decimal key types the local decimal separator, whether it
    // sends '.' or ','.
    Edit->SetKeypadDecimalSeparator(true);
    Edit->SetFocus();
    // Both keypad keys, under both separators, must produce the same "12." in local form.
    for (const char* sent : {".", ","}) {
        Edit->AssignEditText(QStringLiteral("12"));
        Edit->SetSelStart(2);
        Simulate::Key(Edit, sent[0] == '.' ? Qt::Key_Period : Qt::Key_Comma, Qt::KeypadModifier,
                      QString::fromLatin1(sent));
        EXPECT_EQ(Edit->Text(), Local("12.")) << "keypad key typing " << sent;
    }
}

TEST_P(TNumberEdits, PrecisionOnAStringEditReformatsNumbersOnlyAndKeepsWords)
{
    Edit->SetEditKind(TDropDownEditType::etString);
    Edit->SetText(QStringLiteral("Room 12"));
    // On a string edit the precision touches only text that is a number: "Room 12" stays, while
    // "1.5" becomes "1.500" at precision 3.
    Edit->SetPrecision(2);
    EXPECT_EQ(Edit->Text(), QStringLiteral("Room 12"));
    Edit->SetText(Local("1.5"));
    Edit->SetPrecision(3);
    EXPECT_EQ(Edit->Text(), Local("1.500"));
    // A float edit still turns what is no number into 0.
    Edit->SetEditKind(TDropDownEditType::etFloat);
    Edit->AssignEditText(QStringLiteral("abc"));
    // On a float edit a new precision turns "abc" into 0 with one decimal.
    Edit->SetPrecision(1);
    EXPECT_EQ(Edit->Text(), Local("0.0"));
}

// Every way a number reaches an edit, for every numeric kind, with 15 to 25 whole digits (more than a
// double holds), negative and with decimals: the digits shown are the digits given, grouped as the kind
// groups them, the decimals padded to the precision. A model states what each path must show.
TEST_P(TNumberEdits, EveryPathKeepsTheDigitsGiven)
{
    using K = TDropDownEditType;
    // Each path is a way a value can reach the edit, checked with every number below.
    enum class TPath { Typing, Paste, Text, Precision, FocusLoss, Backspace, Delete };
    const std::pair<TPath, const char*> paths[] = {
        {TPath::Typing, "typing"},     {TPath::Paste, "paste"},          {TPath::Text, "Text"},
        {TPath::Precision, "Precision"}, {TPath::FocusLoss, "focus loss"}, {TPath::Backspace, "Backspace"},
        {TPath::Delete, "Delete"},
    };
    struct TNumber {
        bool Negative;
        std::string Whole, Fraction;   // digits only
        int Precision;
    };
    std::vector<TNumber> numbers;
    // A fixed seed makes std::mt19937 give the same digits on every run, so any failing number can
    // be reproduced.
    std::mt19937 random(70);
    // Three numbers per length from 15 to 25 whole digits: a plain integer; one with the fraction
    // "5" or "25" at precision 2, negative when the length is odd; and a negative integer at
    // precision 0 or 3. For length 15 the second is negative with "5", and the third has precision
    // 3.
    for (int length = 15; length <= 25; ++length) {
        // The first digit comes from '1'..'9', so no number starts with a zero.
        std::string whole(1, char('1' + random() % 9));
        while (int(whole.size()) < length) whole += char('0' + random() % 10);
        numbers.push_back({false, whole, "", 0});
        numbers.push_back({length % 2 == 1, whole, length % 3 == 0 ? "5" : "25", 2});
        numbers.push_back({true, whole, "", length % 2 == 0 ? 0 : 3});
    }
    const QChar d = GetParam();
    const QChar t = d == u'.' ? u',' : u'.';
    // Puts a thousand separator before each digit whose count of remaining digits is a multiple of
    // three: for "1234567" before the 2 (six left) and the 5 (three left), giving "1,234,567".
    const auto grouped = [&](const std::string& digits) {
        String out;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i > 0 && (digits.size() - i) % 3 == 0) out += t;
            out += QChar(digits[i]);
        }
        return out;
    };
    // What the kind shows for a number: money groups its whole digits; decimals padded to `precision`
    // when `pad`, else as given.
    const auto shown = [&](K kind, const TNumber& n, const std::string& whole, int precision, bool pad, bool group) {
        String text = n.Negative ? QStringLiteral("-") : String();
        text += group && kind == K::etMoney ? grouped(whole) : QString::fromStdString(whole);
        if (kind == K::etNumeric) return text;
        std::string fraction = n.Fraction;
        if (pad && precision > 0) fraction.resize(std::size_t(precision), '0');
        if (!fraction.empty()) text += d + QString::fromStdString(fraction);
        return text;
    };
    for (const K kind : {K::etMoney, K::etFloat, K::etNumeric}) {
        for (TNumber n : numbers) {
            // Numeric kinds take no decimals. `n` is a copy, so the shared numbers stay intact for
            // the later kinds.
            if (kind == K::etNumeric) n.Fraction.clear(), n.Precision = 0;
            // For money with whole "1234", fraction "5" and precision 2: raw is "1234.5", given is
            // "1,234.5", formatted is "1,234.50".
            const String raw = shown(kind, n, n.Whole, n.Precision, false, false);
            const String given = shown(kind, n, n.Whole, n.Precision, false, true);
            const String formatted = shown(kind, n, n.Whole, n.Precision, true, true);
            for (const auto& [path, name] : paths) {
                // Every path starts from a freshly set kind, negatives allowed, the number's
                // precision, an empty value and the caret at 0.
                Edit->SetEditKind(K::etString);
                Edit->SetPrecision(0);
                Edit->SetEditKind(kind);
                Edit->SetAllowNegative(true);
                Edit->SetPrecision(n.Precision);
                Edit->SetText(String());
                Edit->SetFocus();
                Edit->SetSelStart(0);
                // Most paths must end with the fully formatted text; the cases below change it
                // where a path does otherwise.
                String expected = formatted;
                switch (path) {
                case TPath::Typing: {
                    // From the empty number's "0", the caret before it, as a click at the edit's left puts it.
                    String keys = n.Negative ? QStringLiteral("-") : String();
                    keys += QString::fromStdString(n.Whole);
                    if (!n.Fraction.empty()) keys += d + QString::fromStdString(n.Fraction);
                    // The keys are typed one by one: sign, whole digits, the separator, then the
                    // fraction.
                    for (QChar c : keys) Simulate::Key(Edit, 0, Qt::NoModifier, String(c));
                    break;
                }
                case TPath::Paste:
                    // The ungrouped raw text is pasted into an empty edit and must come out
                    // grouped and padded.
                    Edit->AssignEditText(String());
                    QGuiApplication::clipboard()->setText(raw);
                    Simulate::Key(Edit, Qt::Key_V, Qt::ControlModifier);
                    break;
                case TPath::Text:
                    Edit->SetText(raw);
                    // The setter formats only a value with decimals; money without them keeps the text as given.
                    if (n.Precision == 0) expected = raw;
                    break;
                case TPath::Precision:
                    Edit->SetText(given);
                    // One more decimal than the number has, so the text must be padded again; a
                    // numeric kind keeps its integer.
                    Edit->SetPrecision(n.Precision + 1);
                    if (kind != K::etNumeric) expected = shown(kind, n, n.Whole, n.Precision + 1, true, true);
                    break;
                case TPath::FocusLoss:
                    Edit->AssignEditText(given);
                    Edit->Perform(WM_KILLFOCUS, 0, 0);
                    // With no decimals to pad, focus loss leaves the grouped text as given.
                    if (n.Precision == 0) expected = given;
                    break;
                case TPath::Backspace: {
                    // One digit more at the end of the whole part, taken off again.
                    const String longer = shown(kind, n, n.Whole + "7", n.Precision, false, true);
                    Edit->AssignEditText(longer);
                    const int at = int(longer.indexOf(d));
                    Edit->SetSelStart(kind == K::etNumeric || at < 0 ? int(longer.size()) : at);
                    Simulate::Key(Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
                    expected = given;
                    break;
                }
                case TPath::Delete: {
                    // One digit more at the start of the whole part, deleted again.
                    Edit->AssignEditText(shown(kind, n, "7" + n.Whole, n.Precision, false, true));
                    Edit->SetSelStart(n.Negative ? 1 : 0);
                    Simulate::Key(Edit, Qt::Key_Delete);
                    expected = given;
                    break;
                }
                }
                EXPECT_EQ(Edit->Text(), expected)
                    << "kind " << int(kind) << ", " << name << ", " << raw.toStdString() << ", precision " << n.Precision;
            }
        }
    }
}

// Rounding to fewer decimals works on the digits themselves, halves away from zero, at any length.
TEST_P(TNumberEdits, FewerDecimalsRoundTheDigitsThemselves)
{
    using K = TDropDownEditType;
    // Rounding carries through the digit string: .25 at one decimal gives .3, a run of nines
    // carries into a new leading digit (for money also a new group), and .49 at no decimals is
    // dropped.
    const struct {
        K Kind;
        const char* Text;
        int From, To;
        const char* Shown;
    } cases[] = {
        {K::etFloat, "1234567890123456789.25", 2, 1, "1234567890123456789.3"},
        {K::etFloat, "-99999999999999999999.95", 2, 1, "-100000000000000000000.0"},
        {K::etMoney, "12345678901234567890.49", 2, 0, "12,345,678,901,234,567,890"},
        {K::etMoney, "999999999999999999.5", 1, 0, "1,000,000,000,000,000,000"},
    };
    for (const auto& c : cases) {
        Edit->SetEditKind(K::etString);
        Edit->SetPrecision(0);
        Edit->SetEditKind(c.Kind);
        Edit->SetAllowNegative(true);
        // The starting precision is set before the text so the value is shown with `From`
        // decimals, then cut to `To`.
        Edit->SetPrecision(c.From);
        Edit->SetText(Local(c.Text));
        Edit->SetPrecision(c.To);
        EXPECT_EQ(Edit->Text(), Local(c.Shown)) << c.Text;
    }
}

// A digit limit counts digits: thousand separators are none.
TEST_P(TNumberEdits, DigitLimitCountsDigitsOnly)
{
    Edit->SetEditKind(TDropDownEditType::etMoney);
    Edit->SetPrecision(2);
    // Limit of six digits; the thousand separators typed in between do not count toward it.
    Edit->SetDigitLimit(6);
    Edit->SetFocus();
    Edit->AssignEditText(String());
    Simulate::Type(Edit, QStringLiteral("1234567"));
    EXPECT_EQ(Edit->Text(), Local("123,456")) << "the seventh digit is refused, the sixth is not";
    // In "123,456.78" index 8 is the 7, the first decimal; the limit checked here is on the six
    // whole digits.
    Edit->AssignEditText(Local("123,456.78"));
    Edit->SetSelStart(8);
    Simulate::Key(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), Local("123,456.8")) << "deleting a decimal leaves six whole digits";
    // Index 3 is just before the separator after "123"; another whole digit is refused.
    Edit->SetSelStart(3);
    Simulate::Key(Edit, 0, Qt::NoModifier, QStringLiteral("9"));
    EXPECT_EQ(Edit->Text(), Local("123,456.8")) << "a seventh whole digit is refused";
}

// Backspace just after a thousand separator and Delete just before one delete the digit beyond it, every
// time: a separator alone would only come back with the regrouping.
TEST_P(TNumberEdits, DeletingAtASeparatorTakesTheDigitBeyondIt)
{
    Edit->SetEditKind(TDropDownEditType::etMoney);
    Edit->SetFocus();
    // In "12,345,678" index 7 is just after the second separator.
    Edit->AssignEditText(Local("12,345,678"));
    Edit->SetSelStart(7);
    // The 5 before that separator goes, the digits 1234678 regroup to "1,234,678", and the caret
    // lands at 5, just after the 4.
    Simulate::Key(Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(Edit->Text(), Local("1,234,678"));
    EXPECT_EQ(Edit->SelStart(), 5) << "the caret where the digit was";
    // Again at a separator: the 4 goes and "123,678" remains.
    Simulate::Key(Edit, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(Edit->Text(), Local("123,678"));
    Edit->AssignEditText(Local("12,345,678"));
    // Index 2 is just before the first separator; Delete takes the 3 beyond it, giving "1,245,678"
    // with the caret at 3, after the 2.
    Edit->SetSelStart(2);
    Simulate::Key(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), Local("1,245,678"));
    EXPECT_EQ(Edit->SelStart(), 3) << "the caret where the digit was";
    // The 4 beyond the caret goes next, leaving "125,678".
    Simulate::Key(Edit, Qt::Key_Delete);
    EXPECT_EQ(Edit->Text(), Local("125,678"));
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, TNumberEdits, ::testing::Values(QChar(u'.'), QChar(u',')));

TEST_F(TDropDownFixture, PasteIsRefusedByTheHandlerTheLengthLimitOrReadOnly)
{
    Edit->AssignEditText(QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("cd"));
    // Each attempt puts the caret at 2, after "ab", and pastes the clipboard's "cd".
    const auto paste = [&] {
        Edit->SetSelStart(2);
        Simulate::Key(Edit, Qt::Key_V, Qt::ControlModifier);
        return Edit->Text();
    };

    String offered;
    // The handler is offered the whole value as it would be after the paste and refuses it.
    Edit->OnClipboardPaste = [&](TObject*, String& value, bool& allow) {
        offered = value;
        allow = false;
    };
    EXPECT_EQ(paste(), QStringLiteral("ab"));
    EXPECT_EQ(offered, QStringLiteral("abcd")) << "the handler sees the value as it would be";
    // Handler removed so the length limit is tested alone.
    Edit->OnClipboardPaste = nullptr;

    // A limit of 3 refuses the four-character result whole; it does not cut the paste down.
    Edit->SetMaxLength(3);
    EXPECT_EQ(paste(), QStringLiteral("ab"));
    Edit->SetMaxLength(4);
    EXPECT_EQ(paste(), QStringLiteral("abcd"));

    // The last paste went through, so the text is set back to "ab" before the read-only check.
    Edit->AssignEditText(QStringLiteral("ab"));
    Edit->SetReadOnly(true);
    EXPECT_EQ(paste(), QStringLiteral("ab"));
}

TEST_F(TDropDownFixture, TextGetterStripsTheSuffixOnlyWhenTheTextEndsWithIt)
{
    Edit->SetTextPrefix(QStringLiteral("$ "));
    Edit->SetTextSuffix(QStringLiteral(" kg"));
    // Text() returns only the value, without prefix or suffix.
    Edit->SetText(QStringLiteral("12"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("12"));
    // The text ends with " k", not " kg", so only the prefix is taken off and the partial suffix
    // stays in the value.
    Edit->AssignEditText(QStringLiteral("$ 12 k"));
    EXPECT_EQ(Edit->Text(), QStringLiteral("12 k"));
}

TEST_F(TDropDownFixture, EmptyNumericTextShowsZero)
{
    Edit->SetEditKind(TDropDownEditType::etNumeric);
    // An empty value on a numeric edit reads back as "0".
    Edit->SetText(String());
    EXPECT_EQ(Edit->Text(), QStringLiteral("0"));
}

// ---- Label ----------------------------------------------------------------------------------
TEST_F(TDropDownFixture, LabelStandsInItsFifteenPlaces)
{
    // The label is created on the first caption, so EditLabel() is not null afterwards.
    Edit->SetLabelCaption(QStringLiteral("Name"));
    TLabel* label = Edit->EditLabel();
    ASSERT_NE(label, nullptr);
    Edit->SetLabelMargin(4);
    const int l = Edit->Left(), t = Edit->Top(), ew = Edit->Width(), eh = Edit->Height();
    // `w` is the caption's text width, `lw` the label's own width; m is the margin set just above.
    const int lw = label->Width(), lh = label->Height(), w = label->TextSize().cx, m = 4;
    // Centres of the label against the edit: for a 15-high label beside the 21-high edit, vc is t
    // + 3.
    const int vc = lh < eh ? t + (eh - lh) / 2 : t - (lh - eh) / 2;
    const int hc = lw < ew ? l + (ew - lw) / 2 : l - (lw - ew) / 2;
    // Left positions end the text `m` before the edit using the text width; the positions ending
    // in "Left" instead put the label's left edge at l - m. Top and bottom positions stand `m`
    // above or below the edit; the right-aligned ones line the label's right edge up with the
    // edit's.
    const struct {
        TLabelPosition Position;
        int Left, Top;
    } cases[] = {
        {TLabelPosition::lpLeftTop, l - w - m, t},        {TLabelPosition::lpLeftCenter, l - w - m, vc},
        {TLabelPosition::lpLeftBottom, l - w - m, t + eh - lh}, {TLabelPosition::lpTopLeft, l, t - lh - m},
        {TLabelPosition::lpBottomLeft, l, t + eh + m},    {TLabelPosition::lpLeftTopLeft, l - m, t},
        {TLabelPosition::lpLeftCenterLeft, l - m, vc},    {TLabelPosition::lpLeftBottomLeft, l - m, t + eh - lh},
        {TLabelPosition::lpTopCenter, hc, t - lh - m},    {TLabelPosition::lpBottomCenter, hc, t + eh + m},
        {TLabelPosition::lpRightTop, l + ew + m, t},      {TLabelPosition::lpRightCenter, l + ew + m, vc},
        {TLabelPosition::lpRighBottom, l + ew + m, t + eh - lh}, {TLabelPosition::lpTopRight, l + ew - lw, t - lh - m},
        {TLabelPosition::lpBottomRight, l + ew - lw, t + eh + m},
    };
    for (const auto& c : cases) {
        Edit->SetLabelPosition(c.Position);
        EXPECT_EQ(label->Left(), c.Left) << int(c.Position);
        EXPECT_EQ(label->Top(), c.Top) << int(c.Position);
    }
    // Changing the caption reuses the existing label.
    Edit->SetLabelCaption(QStringLiteral("Other"));
    EXPECT_EQ(Edit->EditLabel(), label) << "the label is created once";
    // Hiding the edit hides its label too.
    Edit->Hide();
    EXPECT_FALSE(label->Visible());
}

// ---- Styles ---------------------------------------------------------------------------------
// An edit on its parent's font gives its label that font, and the label follows a change of it, standing
// again beside the edit.
TEST_F(TDropDownFixture, TheLabelFollowsTheParentsFont)
{
    // At 150 the edit leaves room on its left for the caption even at twice the font size.
    Edit->SetLeft(150);
    Edit->SetLabelPosition(TLabelPosition::lpLeftTop);
    Edit->SetLabelMargin(4);
    Edit->SetLabelCaption(QStringLiteral("Colour name:"));
    TLabel* label = Edit->EditLabel();
    ASSERT_TRUE(label);
    // The label starts on the form's font.
    EXPECT_EQ(label->Font()->Size(), Form->Font()->Size());
    // Doubling the form's font must reach the label, which is then placed again.
    Form->Font()->SetSize(Form->Font()->Size() * 2);
    QApplication::processEvents();
    EXPECT_EQ(label->Font()->Size(), Form->Font()->Size());
    // The text's right end plus the margin of 4 meets the edit's left edge.
    EXPECT_EQ(label->Left() + label->TextSize().cx + 4, Edit->Left()) << "the label stands again beside the edit";
}

TEST_F(TDropDownFixture, StylesColourThePopupStripsAndButtons)
{
    // The default colours of the pop-up and its header, before any style is applied.
    EXPECT_EQ(Edit->DropDownColor(), TColor(0xF3E5DA));
    EXPECT_EQ(Edit->DropDownGradientEnd(), TColor(0xF0DED0));
    EXPECT_EQ(Edit->DropDownHeader()->Color(), TColor(0xFFEFE3));
    EXPECT_EQ(Edit->DropDownHeader()->Font()->Color(), TColor(0x723708));
    // A border colour set explicitly survives tsOffice2003Blue but not tsWindowsVista, which sets
    // its own.
    Edit->SetDropDownBorderColor(0x123456);
    Edit->SetComponentStyle(TZvStyle::tsOffice2003Blue);
    EXPECT_EQ(Edit->DropDownBorderColor(), TColor(0x123456)) << "left as it was";
    EXPECT_EQ(Edit->DropDownHeader()->BorderColor(), clBlack);
    EXPECT_EQ(Edit->DropDownFooter()->BorderColor(), TColor(0x962D00));
    Edit->SetComponentStyle(TZvStyle::tsWindowsVista);
    EXPECT_EQ(Edit->DropDownBorderColor(), TColor(0x979797));
    // Under Vista the footer's colour equals the header's gradient end.
    EXPECT_EQ(Edit->DropDownFooter()->Color(), Edit->DropDownHeader()->ColorTo());
    EXPECT_EQ(Edit->ButtonAppearance()->ColorDown(), TColor(0xFEF9F0));
    // tsCustom is reported back as the style and keeps the colours the previous style left.
    Edit->SetComponentStyle(TZvStyle::tsCustom);
    EXPECT_EQ(Edit->GetComponentStyle(), TZvStyle::tsCustom);
    EXPECT_EQ(Edit->DropDownBorderColor(), TColor(0x979797));
    TColorTones tones;
    tones.Background.BorderColor = clRed;
    // Colour tones set the edit's own border from the background tone.
    Edit->SetColorTones(tones);
    EXPECT_EQ(Edit->BorderColor(), clRed);
    EXPECT_EQ(Edit->DropDownColor(), clWhite) << "tones leave the pop-up alone";
}

// The application losing the activation closes the pop-up, and the close cancels by CancelOnDeActivate;
// a loss that another window of the application makes good at once (a dialog closing) does not.
// The drop-down button draws through its own theme binding: with the theme
// library missing at start-up it draws as it does with themes off.
// A selected cell of the multi-column list is the item selector's box in the same style: the same
// lines, edges and mirror gradient, pixel for pixel, with its border under every style.
TEST_F(TDropDownFixture, SelectionBackgroundsAreTheItemSelectorsBoxes)
{
    using S = TSelectionColorStyle;
    // Each style is entered from scCustom, so every pass is a real change of style on both the
    // edit and the reference appearance.
    for (const S style : {S::scOffice2007, S::scWindowsVista, S::scWindows7}) {
        Edit->SetSelectionColorStyle(S::scCustom);
        Edit->SetSelectionColorStyle(style);
        // A separate appearance set to the same style supplies the colours of the reference
        // drawing.
        TItemAppearance a(nullptr);
        a.ApplyColorStyle(S::scCustom);
        a.ApplyColorStyle(style);
        const TRect r = Rect(0, 0, 80, 20);
        // Both bitmaps start white, so every pixel outside the box must match too.
        TBitmap drawn(80, 20), expected(80, 20);
        drawn.Canvas()->Brush()->SetColor(clWhite);
        drawn.Canvas()->FillRect(r);
        expected.Canvas()->Brush()->SetColor(clWhite);
        expected.Canvas()->FillRect(r);
        Edit->DrawSelectionBackground(*drawn.Canvas(), r, int(TSelectionSegment::ssWhole));
        // The reference is the item selector's box routine, given the edit's selection colours and
        // the appearance's mirror, border and edge colours.
        DrawSelectionBox(*expected.Canvas(), Edit->SelectionColor(), Edit->SelectionColorTo(), a.ColorMirrorHot,
                         a.ColorMirrorHotTo, a.BorderColorTop, a.BorderColorBottom, a.BorderColor, a.EdgeColor,
                         clNone, r, TSelectionSegment::ssWhole);
        // Every one of the 80x20 pixels is compared; a single difference fails.
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) differing += drawn.Canvas()->Pixels(x, y) != expected.Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0) << int(style);
        // Row 0 at the middle is the box's top border.
        EXPECT_EQ(drawn.Canvas()->Pixels(40, 0), a.BorderColor) << "the top border, style " << int(style);
    }
}

TEST_F(TDropDownFixture, TheButtonDrawsClassicWithoutTheThemeLibrary)
{
    TZvDropDownSpeedButton* button = Edit->Button()->Button();
    const QImage themed = button->PaintToImage();
    // SetThemeActiveForTest returns the previous setting so it can be restored at once.
    const bool wasActive = SetThemeActiveForTest(false);
    const QImage classic = button->PaintToImage();
    SetThemeActiveForTest(wasActive);
    // If themed and classic drawing matched, the rest of the test would prove nothing.
    ASSERT_NE(themed, classic);

    // The start-up state is cleared and the library probe answers false, so start-up proceeds as
    // if the theme library were missing.
    ResetStyleStartUpsForTest();
    SetThemeLibraryProbe([] { return false; });
    ATXPVSStartUp();
    EXPECT_EQ(button->PaintToImage(), classic);
    // The probe is removed and the start-up state cleared again, after which the button draws
    // themed as before.
    SetThemeLibraryProbe({});
    ResetStyleStartUpsForTest();
    EXPECT_EQ(button->PaintToImage(), themed);
}

TEST_F(TDropDownFixture, LosingTheApplicationsActivationClosesThePopup)
{
    // "kept" is the value a cancelled close restores; "changed" is only shown text.
    Edit->SetText(QStringLiteral("kept"));
    Edit->ShowDropDown();
    Edit->AssignEditText(QStringLiteral("changed"));
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    QApplication::processEvents();
    // The first deactivation comes while a window of the application is still active, so the
    // pop-up stays.
    EXPECT_TRUE(Edit->DroppedDown()) << "a window of the application is still active";

    // With no active window left the same event closes the pop-up, and the close cancels.
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::sendEvent(qApp, &deactivate);
    QApplication::processEvents();
    EXPECT_FALSE(Edit->DroppedDown());
    EXPECT_EQ(Edit->Text(), QStringLiteral("kept")) << "CancelOnDeActivate is on by default";
}

// ---- Strips ---------------------------------------------------------------------------------
// A modal form that the pop-up owns, opened by a footer button while the pop-up is open, gets the user's
// clicks and keys, and the pop-up is still open under it and after it.
TEST_F(TDropDownFixture, AModalFormOpenedFromThePopupGetsInputAndThePopupStays)
{
    // mrNone, so the footer button's own result does not close the pop-up.
    Edit->DropDownFooter()->Buttons()->Add()->SetModalResult(mrNone);
    int okClicks = 0;
    bool openWhileModal = false;
    String typed;
    Edit->OnDropDownFooterButtonClick = [&](TObject*, int) {
        // The dialog lives on the stack inside the handler, owned by the pop-up.
        TForm dialog(&Popup());   // a window the pop-up owns
        dialog.SetBounds(60, 60, 200, 120);
        auto* entry = new TEdit(&dialog);
        entry->SetParent(&dialog);
        entry->SetBounds(10, 10, 120, 21);
        auto* ok = new TButton(&dialog);
        ok->SetParent(&dialog);
        ok->SetBounds(10, 50, 75, 25);
        ok->OnClick = [&](TObject*) {
            ++okClicks;
            dialog.SetModalResult(mrOk);
        };
        // The callback runs while the dialog is modal: it checks the pop-up is still open, types
        // into the entry and clicks OK, whose handler sets mrOk; ShowModal is expected to return
        // that mrOk, not the mrCancel also given to AnswerModal.
        Seams.AnswerModal(
            [&](TCustomForm&) {
                openWhileModal = Edit->DroppedDown() && Popup().Visible();
                Simulate::Click(entry, Point(5, 5));
                Simulate::Type(entry, QStringLiteral("ab"));
                typed = entry->Text();
                Simulate::Click(ok, Point(5, 5));
            },
            mrCancel);
        EXPECT_EQ(dialog.ShowModal(), mrOk) << "the dialog's own button closed it";
    };
    Edit->ShowDropDown();
    Simulate::Click(Popup().Footer()->ButtonControl(0), Point(3, 3));
    EXPECT_TRUE(openWhileModal);
    EXPECT_EQ(typed, QStringLiteral("ab"));
    EXPECT_EQ(okClicks, 1);
    // Events are drained after the dialog is gone before checking the pop-up.
    QApplication::processEvents();
    EXPECT_TRUE(Edit->DroppedDown()) << "the pop-up outlives the dialog it opened";
}

TEST_F(TDropDownFixture, FooterButtonsCloseByTheirModalResult)
{
    // mrOk and mrYes close without cancelling; mrCancel, mrAbort and mrNo close and cancel;
    // mrRetry and mrClose leave the pop-up open.
    const struct {
        TModalResult Result;
        bool Closes, Cancels;
    } cases[] = {{mrOk, true, false}, {mrCancel, true, true}, {mrAbort, true, true}, {mrRetry, false, false},
                 {mrYes, true, false}, {mrNo, true, true},      {mrClose, false, false}};
    for (const auto& c : cases) {
        // The buttons are cleared each time, so index 0 is always this case's button.
        Edit->DropDownFooter()->Buttons()->Clear();
        Edit->DropDownFooter()->Buttons()->Add()->SetModalResult(c.Result);
        bool cancelled = false;
        int clicked = -1;
        Edit->OnDropUp = [&](TObject*, bool x) { cancelled = x; };
        Edit->OnDropDownFooterButtonClick = [&](TObject*, int index) {
            clicked = index;
            // Inside the click handler the pop-up's state must already reflect the close, so the
            // close happens before the event.
            EXPECT_EQ(Edit->DroppedDown(), !c.Closes) << "the close comes first";
        };
        Edit->ShowDropDown();
        TZvButton* button = Popup().Footer()->ButtonControl(0);
        Simulate::Click(button, Point(3, 3));
        EXPECT_EQ(clicked, 0);
        EXPECT_EQ(!Edit->DroppedDown(), c.Closes) << c.Result;
        // The cancel flag is checked only when the pop-up actually closed.
        if (c.Closes) {
            EXPECT_EQ(cancelled, c.Cancels) << c.Result;
        }
        Edit->HideDropDown(false);
    }
}

TEST_F(TDropDownFixture, HeaderButtonsStandRightToLeftAndTheCaptionStopsBeforeThem)
{
    // Three header buttons; the first is also given a height of 40.
    for (int i = 0; i < 3; ++i) Edit->DropDownHeader()->Buttons()->Add()->SetCaption(QStringLiteral("B%1").arg(i));
    Edit->DropDownHeader()->Buttons()->GetItem(0)->SetHeight(40);
    Edit->ShowDropDown();
    TZvHeader& header = *Popup().Header();
    ASSERT_EQ(header.ButtonCount(), 3);
    // Button 0 stands rightmost, its right edge 2 pixels inside the header's client width, and
    // each later button stands left of the previous.
    EXPECT_GT(header.ButtonControl(0)->Left(), header.ButtonControl(1)->Left());
    EXPECT_GT(header.ButtonControl(1)->Left(), header.ButtonControl(2)->Left());
    EXPECT_EQ(header.ButtonControl(0)->Left() + header.ButtonControl(0)->Width(), header.ClientWidth() - 2);
    // Button 0 ends up 17 pixels high, not the 40 its item asks for.
    EXPECT_EQ(header.ButtonControl(0)->Height(), 22 - 3 - 2);
}

TEST_F(TDropDownFixture, AButtonChangedDuringItsClickIsRebuiltAfterIt)
{
    Edit->DropDownHeader()->Buttons()->Add()->SetCaption(QStringLiteral("Go"));
    Edit->OnDropDownHeaderButtonClick = [this](TObject*, int) {
        // Caption and enabled state change while the button's own click is still running.
        Edit->DropDownHeader()->Buttons()->GetItem(0)->SetCaption(QStringLiteral("Gone"));
        Edit->DropDownHeader()->Buttons()->GetItem(0)->SetEnabled(false);
    };
    Edit->ShowDropDown();
    TZvHeader& header = *Popup().Header();
    Simulate::Click(header.ButtonControl(0), Point(3, 3));
    // Events are drained, after which the header still holds one button showing the new caption,
    // disabled.
    QApplication::processEvents();
    ASSERT_EQ(header.ButtonCount(), 1);
    EXPECT_EQ(header.ButtonControl(0)->Caption(), QStringLiteral("Gone"));
    EXPECT_FALSE(header.ButtonControl(0)->Enabled());
}

TEST_F(TDropDownFixture, TheFooterGripSizesThePopup)
{
    Edit->ShowDropDown();
    TZvFooter& footer = *Popup().Footer();
    EXPECT_TRUE(footer.GripActive());
    // With the grip active the button area stops 14 pixels short of the footer's right edge;
    // without it, 2 pixels short.
    EXPECT_EQ(footer.ButtonArea().Right, footer.ClientWidth() - 14);
    Edit->SetDropDownSizeable(false);
    EXPECT_FALSE(footer.GripActive());
    EXPECT_EQ(footer.ButtonArea().Right, footer.ClientWidth() - 2);
    Edit->SetDropDownSizeable(true);
    Simulate::TPointer pointer;
    // Three pixels in from the footer's bottom-right corner is on the grip.
    const TPoint grip = Point(footer.Width() - 3, footer.Height() - 3);
    // Pressing the grip puts the pop-up into sizing.
    pointer.Press(&footer, grip, 0);
    EXPECT_TRUE(Popup().Sizing());
    // The footer moves down as the pop-up grows: the pointer is placed on the pop-up itself.
    const TPoint onPopup = Point(footer.Left() + grip.X + 40, footer.Top() + grip.Y + 30);
    // Moving 40 right and 30 down and releasing grows the 150x100 pop-up to 190x130.
    pointer.Move(&Popup(), onPopup, 10);
    pointer.Release(&Popup(), onPopup, 10);
    EXPECT_EQ(Popup().Width(), 150 + 40);
    EXPECT_EQ(Popup().Height(), 100 + 30);
}

TEST(TDbgListTest, ReadsAndWritesBeyondTheEndRaise)
{
    TDbgList list;
    // One item, so index 1 is past the end for reading and writing alike.
    list.Add(nullptr);
    EXPECT_THROW(list.GetItemsEx(1), Exception);
    EXPECT_THROW(list.SetItemsEx(1, nullptr), Exception);
    // Checks the read error's message text; EXPECT_THROW above already made sure the read throws.
    try {
        list.GetItemsEx(1);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Index out of bounds in list read access"));
    }
}

// ---- Item selector -----------------------------------------------------------------------------
TEST(TItemSelectorTest, LaysOutRowsOfColumnsAndLooksItemsUp)
{
    TForm form(nullptr);
    auto* selector = new TZvCustomItemSelector(&form);
    selector->SetParent(&form);
    // Without items or a size handler the panel is 100 wide and no item is visible.
    EXPECT_EQ(selector->GetPanelSize().cx, 100);
    EXPECT_EQ(selector->GetVisibleItemCount(), 0);
    TSize size{30, 20};
    selector->OnItemSize = [&](TObject*, TSize& s) { s = size; };
    selector->SetColumns(3);
    // Seven items in three columns make three rows.
    for (int i = 0; i < 7; ++i) selector->Items()->Add()->SetCaption(QStringLiteral("<b>Item %1</b>").arg(i));
    selector->Items()->GetItem(2)->SetCaption(QStringLiteral("<b>Red</b>"));
    selector->UpdateSelectorPanel();
    // The panel is three items wide and three items high, plus 4 pixels each way: 94 by 64.
    EXPECT_EQ(selector->GetPanelSize().cx, 3 * 30 + 4);
    EXPECT_EQ(selector->GetPanelSize().cy, 3 * 20 + 4);
    // Zero columns is not taken; the count stays at 3.
    selector->SetColumns(0);
    EXPECT_EQ(selector->Columns(), 3);
    // The lookup matches against the caption without its markup and selects the item it finds.
    EXPECT_TRUE(selector->LookupItem(QStringLiteral("RE")));
    EXPECT_EQ(selector->ItemIndex(), 2);
    EXPECT_FALSE(selector->LookupItem(QStringLiteral("re")));
    int selects = 0;
    selector->OnItemSelect = [&](TObject*) { ++selects; };
    selector->SetItemIndex(2);
    EXPECT_EQ(selects, 1) << "selecting the selected item fires again";
    // A handler that sets nothing gives items 0 high: no rows fit, no division by zero.
    selector->OnItemSize = [](TObject*, TSize&) {};
    selector->UpdateSelectorPanel();
    EXPECT_EQ(selector->GetVisibleItemCount(), 0);
    // Removing items leaves a stale index that reads as no selection.
    selector->SetItemIndex(6);
    selector->Items()->Delete(6);
    selector->Items()->Delete(5);
    EXPECT_EQ(selector->ItemIndex(), -1);
    // From no selection, SelectNext selects the first item.
    selector->SelectNext();
    EXPECT_EQ(selector->ItemIndex(), 0);
}

// Items that do not fit bring a vertical bar; selecting scrolls the item into view with the bar's margin,
// and the wheel and the bar's thumb scroll the items.
TEST(TItemSelectorTest, ScrollsItemsThatDoNotFit)
{
    TTestSeams seams;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    auto* selector = new TZvCustomItemSelector(&form);
    selector->SetParent(&form);
    selector->SetBounds(10, 10, 150, 100);
    // Every item is 100x20, so 30 items need 600 pixels of height in a 100-high selector.
    selector->OnItemSize = [](TObject*, TSize& s) { s = {100, 20}; };
    for (int i = 0; i < 30; ++i) selector->Items()->Add()->SetCaption(QStringLiteral("Item %1").arg(i));
    form.Show();
    QApplication::processEvents();
    TControlScrollBar* bar = selector->VertScrollBar();
    ASSERT_TRUE(bar->IsScrollBarVisible());
    // The bar's range is the 600 pixels of items plus 4.
    EXPECT_EQ(bar->Range(), 30 * 20 + 4);
    EXPECT_FALSE(selector->HorzScrollBar()->IsScrollBarVisible());

    // Item rectangles are relative to the scrolled panel; adding the panel's top, which is
    // negative once scrolled, gives selector coordinates.
    const auto itemOnScreen = [&](int index) {
        TRect r = selector->Panel()->GetItemRect(index);
        r.Top += selector->Panel()->Top();
        r.Bottom += selector->Panel()->Top();
        return r;
    };
    // With a margin of 2, selecting the last item leaves exactly 2 pixels below it, and selecting
    // the first leaves 2 pixels above it.
    bar->SetMargin(2);
    selector->SetItemIndex(29);
    EXPECT_EQ(itemOnScreen(29).Bottom + 2, selector->ClientHeight());
    selector->SelectFirst();
    EXPECT_EQ(itemOnScreen(0).Top - 2, 0);
    EXPECT_EQ(bar->Position(), 0);

    // The selector takes focus so the wheel event reaches it.
    selector->SetTabStop(true);
    selector->SetFocus();
    // One notch down (-120) scrolls by three increments.
    Simulate::Wheel(selector, Point(120, 50), -120);
    EXPECT_EQ(bar->Position(), 3 * bar->Increment());
    // Thumb tracking moves the position to 200 and the panel's top to -200 at once.
    selector->Perform(WM_VSCROLL, MakeWParam(SB_THUMBTRACK, 200), 0);
    EXPECT_EQ(bar->Position(), 200) << "the thumb drags the items at once";
    EXPECT_EQ(selector->Panel()->Top(), -200);

    // Fewer items: the bar goes and the items come back to the top.
    while (selector->Items()->Count() > 3) selector->Items()->Delete(selector->Items()->Count() - 1);
    selector->UpdateSelectorPanel();   // deleting items reports nothing by itself
    EXPECT_FALSE(bar->IsScrollBarVisible());
    EXPECT_EQ(selector->Panel()->Top(), 0);
}

TEST(TItemSelectorTest, APanelOutsideASelectorRaises)
{
    TForm form(nullptr);
    try {
        // A panel whose parent is not an item selector throws on construction; FAIL() runs only if
        // it returned.
        TCustomItemSelector panel(&form);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid parent"));
    }
}

// ---- Gallery ---------------------------------------------------------------------------------
TEST(TGalleryTest, ShowsAnOpenDropDownWithStripsAndItems)
{
    TTestSeams seams;
    // A single 1280x1024 monitor fixes where the pop-up opens.
    seams.SetMonitors({{Rect(0, 0, 1280, 1024), Rect(0, 0, 1280, 1024), true}});
    TGalleryForm form(nullptr);
    form.Show();
    QApplication::processEvents();
    form.Picker()->ShowDropDown();
    QApplication::processEvents();
    TDropDownForm& popup = *form.Picker()->DropDownForm();
    ASSERT_TRUE(popup.Visible());
    const QImage window = form.PaintToImage();
    const QImage picture = popup.PaintToImage();
    // Both images are saved to the screenshot folder, which is created when missing.
    QDir().mkpath(ScreenshotFolder());
    window.save(ScreenshotFolder() + QStringLiteral("/gallery-window.png"));
    picture.save(ScreenshotFolder() + QStringLiteral("/gallery-dropdown.png"));
    // The selector's white, the header's caption in ink, the first colour box red, the header bluish.
    EXPECT_TRUE(LooksPainted(picture, clWhite, QRect(0, 0, picture.width(), 22)));
    TZvCustomItemSelector& selector = *form.Picker()->Selector();
    const TRect first = selector.Panel()->GetItemRect(0);
    // The point is mapped into the pop-up image by adding the selector's and the panel's offsets
    // to the item's rectangle.
    const QPoint inBox = QPoint(selector.Left() + selector.Panel()->Left() + first.Left + 4 + 7,
                                selector.Top() + selector.Panel()->Top() + first.Top + 4 + 7);
    EXPECT_EQ(picture.pixelColor(inBox), QColor(255, 0, 0));
    // Five pixels in from the top-right corner is read as the header.
    const QColor header = picture.pixelColor(picture.width() - 5, 5);
    EXPECT_GT(header.blue(), header.red());
    EXPECT_FALSE(window.isNull());
    // Picking an item writes its caption and closes.
    Simulate::Click(selector.Panel(), Point(first.Left + 3, first.Top + 3) );
    EXPECT_FALSE(form.Picker()->DroppedDown());
    EXPECT_EQ(form.Picker()->Text(), QStringLiteral("Red"));
}

} // namespace

// Controls and windows: how Qt input becomes messages, the order in which a
// message reaches handler, inherited handler, virtual step and event,
// default processing, graphic children, capture, painting, timers, posting,
// alignment and the properties' change notifications.
#include "TestControls.h"
#include "tests/common/TestUtil.h"

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Seams.h"
#include "tests/common/TestSeams.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns key codes, character codes and coordinates into the decimal text that the log lines
// compare against, so key 'A' shows as 65 and character 'a' as 97.
std::string Num(long long v)
{
    return std::to_string(v);
}

// Writes down every layer a message passes through.
class TLogControl : public TCustomControl {
public:
    // Each event handler set here logs with the prefix "event:". The overrides below log with
    // "handler:", "step:" and "default:". Together they let one vector show the order in which a
    // single message passes the layers. The log is held by reference, so the vector must outlive
    // the control.
    TLogControl(TComponent* owner, std::vector<std::string>& log) : TCustomControl(owner), Log(log)
    {
        SetBounds(0, 0, 100, 50);
        OnKeyDown = [this](TObject*, WORD& key, TShiftState) { Log.push_back("event:keydown " + Num(key)); };
        OnKeyPress = [this](TObject*, QChar& key) { Log.push_back("event:char " + Num(key.unicode())); };
        OnKeyUp = [this](TObject*, WORD& key, TShiftState) { Log.push_back("event:keyup " + Num(key)); };
        // The " shift" suffix is added only when ssShift is in the state, which is how the mouse
        // test checks that the modifier reached the event.
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState shift, int x, int y) {
            Log.push_back("event:mousedown " + Num(x) + "," + Num(y) + (shift.Contains(ssShift) ? " shift" : ""));
        };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log.push_back("event:mouseup " + Num(x) + "," + Num(y));
        };
        OnClick = [this](TObject*) { Log.push_back("event:click"); };
    }
    std::vector<std::string>& Log;
    // Counts calls to Paint. The redraw test compares it before and after WM_SETREDRAW to see
    // whether a paint was skipped.
    int Paints = 0;
    // Collects the user-range messages that Dispatch swallows. This lets a test check whether a
    // posted message has arrived yet.
    std::vector<UINT> Posted;

protected:
    void WMKeyDown(TWMKey& m) override
    {
        // Logs first and then calls the inherited handler, so this entry comes before whatever the
        // inherited handler goes on to reach: the step, then the event. The char and key-up
        // handlers below keep the same pattern.
        Log.push_back("handler:keydown " + Num(m.CharCode));
        TCustomControl::WMKeyDown(m);
    }
    void KeyDown(WORD& key, TShiftState shift) override
    {
        // The step override is called from the inherited message handler. Its entry therefore
        // lands between "handler:" and "event:" in the key order test.
        Log.push_back("step:keydown " + Num(key));
        TCustomControl::KeyDown(key, shift);
    }
    void WMChar(TWMKey& m) override
    {
        Log.push_back("handler:char " + Num(m.CharCode));
        TCustomControl::WMChar(m);
    }
    void KeyPress(QChar& key) override
    {
        Log.push_back("step:char " + Num(key.unicode()));
        TCustomControl::KeyPress(key);
    }
    void WMKeyUp(TWMKey& m) override
    {
        Log.push_back("handler:keyup " + Num(m.CharCode));
        TCustomControl::WMKeyUp(m);
    }
    void KeyUp(WORD& key, TShiftState shift) override
    {
        Log.push_back("step:keyup " + Num(key));
        TCustomControl::KeyUp(key, shift);
    }
    void WMLButtonDown(TWMMouse& m) override
    {
        // Logs the press position as the message carries it. For a press at (5,6) the entry is
        // "handler:lbuttondown 5,6".
        Log.push_back("handler:lbuttondown " + Num(m.XPos()) + "," + Num(m.YPos()));
        TCustomControl::WMLButtonDown(m);
    }
    void WMLButtonUp(TWMMouse& m) override
    {
        Log.push_back("handler:lbuttonup");
        TCustomControl::WMLButtonUp(m);
    }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        Log.push_back("step:mousedown");
        TCustomControl::MouseDown(b, s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        Log.push_back("step:mouseup");
        TCustomControl::MouseUp(b, s, x, y);
    }
    void Click() override
    {
        Log.push_back("step:click");
        TCustomControl::Click();
    }
    // Only these five messages are logged; every other message passes through unrecorded. For
    // keys, "default:" comes after the event, and it disappears when a handler clears the key. For
    // mouse buttons it comes straight after the handler, before the step.
    void DefaultHandler(TMessage& m) override
    {
        if (m.Msg == WM_KEYDOWN) Log.push_back("default:keydown");
        if (m.Msg == WM_CHAR) Log.push_back("default:char");
        if (m.Msg == WM_KEYUP) Log.push_back("default:keyup");
        if (m.Msg == WM_LBUTTONDOWN) Log.push_back("default:lbuttondown");
        if (m.Msg == WM_LBUTTONUP) Log.push_back("default:lbuttonup");
        TCustomControl::DefaultHandler(m);
    }
    void Dispatch(TMessage& m) override
    {
        // Messages with WM_USER <= Msg < WM_APP never reach the inherited dispatch. They are
        // recorded and answered with WParam + LParam, so Perform(WM_USER + 1, 2, 3) returns 5.
        if (m.Msg >= WM_USER && m.Msg < WM_APP) {
            Posted.push_back(m.Msg);
            m.Result = LRESULT(m.WParam + m.LParam);
            return;
        }
        TCustomControl::Dispatch(m);
    }
    void Paint() override
    {
        // Fills only the square from (10,10) to (30,30). Outside it the background keeps the
        // control's Color, which the render test reads at (5,5) as white and at (15,15) as red.
        ++Paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(Rect(10, 10, 30, 30));
    }
};

// A graphic control that reports its mouse traffic under its name.
class TNamedGraphic : public TGraphicControl {
public:
    // Enter, leave, down, up and click go into the shared log under the control's name. Moves go
    // to its own Moves list, so pointer travel does not clutter the order checks.
    TNamedGraphic(TComponent* owner, std::string name, std::vector<std::string>& log, TColor fill = clBlue)
        : TGraphicControl(owner), Name(std::move(name)), Log(log), Fill(fill)
    {
        OnMouseEnter = [this](TObject*) { Log.push_back(Name + " enter"); };
        OnMouseLeave = [this](TObject*) { Log.push_back(Name + " leave"); };
        OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log.push_back(Name + " down " + Num(x) + "," + Num(y));
        };
        OnMouseMove = [this](TObject*, TShiftState, int x, int y) { Moves.push_back(Num(x) + "," + Num(y)); };
        OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log.push_back(Name + " up " + Num(x) + "," + Num(y));
        };
        OnClick = [this](TObject*) { Log.push_back(Name + " click"); };
    }
    std::string Name;
    std::vector<std::string>& Log;
    std::vector<std::string> Moves;
    TColor Fill;

protected:
    void Paint() override
    {
        // The fill colour is a constructor argument. With clLime, GraphicControlRendersAlone
        // expects its last pixel (7,5) of an 8x6 control to read as Qt::green.
        Canvas()->Brush()->SetColor(Fill);
        // Deliberately larger than the control: the parent clips it.
        Canvas()->FillRect(Rect(-10, -10, 100, 100));
    }
};

// One key press with text "a" gives three rounds (key down, char, key up), and each round passes
// handler, step, event and default in that order. The virtual key is 65 and the character is 97.
TEST(ControlsTest, KeyPressPassesHandlerInheritedStepAndEventInThreePhases)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    Simulate::Key(&control, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    const std::vector<std::string> expected = {
        "handler:keydown 65", "step:keydown 65", "event:keydown 65", "default:keydown",
        "handler:char 97",    "step:char 97",    "event:char 97",    "default:char",
        "handler:keyup 65",   "step:keyup 65",   "event:keyup 65",   "default:keyup",
    };
    EXPECT_EQ(log, expected);
}

// Setting the key to 0 in OnKeyDown drops only "default:keydown". The char and key-up rounds, and
// their defaults, still follow in full.
TEST(ControlsTest, KeyHandledInStepSkipsDefaultProcessingOnly)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    control.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("event:keydown " + Num(key));
        key = 0;
    };
    Simulate::Key(&control, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The character still comes: clearing the key stops only the key's own default.
    const std::vector<std::string> expected = {
        "handler:keydown 65", "step:keydown 65", "event:keydown 65",
        "handler:char 97",    "step:char 97",    "event:char 97",    "default:char",
        "handler:keyup 65",   "step:keyup 65",   "event:keyup 65",   "default:keyup",
    };
    EXPECT_EQ(log, expected);
}

// The press carries Shift and its position (5,6). On release, default processing runs first, then
// the click step and event, and only then MouseUp. OnClick therefore fires before OnMouseUp.
TEST(ControlsTest, MousePressAndReleasePassAllLayersAndClickBeforeMouseUp)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    Simulate::MouseDown(&control, {5, 6}, Qt::LeftButton, Qt::ShiftModifier);
    Simulate::MouseUp(&control, {7, 8});
    const std::vector<std::string> expected = {
        "handler:lbuttondown 5,6", "default:lbuttondown", "step:mousedown", "event:mousedown 5,6 shift",
        "handler:lbuttonup",       "default:lbuttonup",   "step:click",     "event:click",
        "step:mouseup",            "event:mouseup 7,8",
    };
    EXPECT_EQ(log, expected);
}

// The press captures the mouse for the control. A release at x = 500, outside the 100-wide
// control, frees the capture and produces no click. The mouse-up event still comes, with the
// outside coordinates.
TEST(ControlsTest, ReleaseOutsideTheControlGivesNoClick)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    Simulate::MouseDown(&control, {5, 5});
    EXPECT_EQ(GetCapture(), &control);
    Simulate::MouseUp(&control, {500, 5});
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event:click"), 0);
    EXPECT_EQ(log.back(), "event:mouseup 500,5");
}

// What a Qt line edit ends with when its key handlers change or clear keys.
struct TKeyCase {
    // Becomes the suffix of the generated test name, through the name generator at the end of
    // INSTANTIATE_TEST_SUITE_P.
    const char* Name;
    // Installs key handlers on the fresh edit before any input arrives.
    std::function<void(TLineEditControl&)> Setup;
    // Drives the input. The edit's final text is then compared with Expected.
    std::function<void(TLineEditControl&)> Keys;
    QString Expected;
};

class KeyDefaultProcessing : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeyDefaultProcessing, EditEndsWithExpectedText)
{
    // Each case gets a new edit, so handlers set by one case never reach another.
    TLineEditControl edit(nullptr);
    GetParam().Setup(edit);
    GetParam().Keys(edit);
    EXPECT_EQ(edit.Edit()->text(), GetParam().Expected);
}

// Types "ab", moves the caret to the front with Home, and deletes the 'a', so an untouched edit
// ends with "b".
void TypeAbThenDelete(TLineEditControl& e)
{
    Simulate::Type(&e, QStringLiteral("ab"));
    Simulate::Key(&e, Qt::Key_Home);
    Simulate::Key(&e, Qt::Key_Delete);
}

// Clearing a character in OnKeyPress drops it ("abc" gives "ac"), and replacing one substitutes it
// ("1.5" gives "1,5"). Clearing a letter's key code in OnKeyDown still lets its character type.
// Clearing VK_DELETE in OnKeyDown stops the deletion. Backspace arrives as the character '\b', so
// OnKeyPress can cancel it. A performed WM_CHAR types once HandleNeeded has made the Qt edit.
INSTANTIATE_TEST_SUITE_P(
    ControlsTest, KeyDefaultProcessing,
    ::testing::Values(
        TKeyCase{"Untouched", [](TLineEditControl&) {}, [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("ab")); },
                 QStringLiteral("ab")},
        TKeyCase{"KeyPressClearsChar",
                 [](TLineEditControl& e) { e.OnKeyPress = [](TObject*, QChar& k) { if (k == u'b') k = QChar(); }; },
                 [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("abc")); }, QStringLiteral("ac")},
        TKeyCase{"KeyPressReplacesChar",
                 [](TLineEditControl& e) { e.OnKeyPress = [](TObject*, QChar& k) { if (k == u'.') k = u','; }; },
                 [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("1.5")); }, QStringLiteral("1,5")},
        TKeyCase{"KeyDownClearsLetterButCharStillTypes",
                 [](TLineEditControl& e) { e.OnKeyDown = [](TObject*, WORD& k, TShiftState) { if (k == 'B') k = 0; }; },
                 [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("ab")); }, QStringLiteral("ab")},
        TKeyCase{"DeleteKeyWorks", [](TLineEditControl&) {}, TypeAbThenDelete, QStringLiteral("b")},
        TKeyCase{"KeyDownClearsDelete",
                 [](TLineEditControl& e) { e.OnKeyDown = [](TObject*, WORD& k, TShiftState) { if (k == VK_DELETE) k = 0; }; },
                 TypeAbThenDelete, QStringLiteral("ab")},
        TKeyCase{"KeyPressClearsBackspace",
                 [](TLineEditControl& e) { e.OnKeyPress = [](TObject*, QChar& k) { if (k == u'\b') k = QChar(); }; },
                 [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("ab\b")); }, QStringLiteral("ab")},
        TKeyCase{"BackspaceWorks", [](TLineEditControl&) {},
                 [](TLineEditControl& e) { Simulate::Type(&e, QStringLiteral("ab\b")); }, QStringLiteral("a")},
        TKeyCase{"PerformedCharTypes", [](TLineEditControl&) {},
                 [](TLineEditControl& e) { e.HandleNeeded(); e.Perform(WM_CHAR, 'z', 0); }, QStringLiteral("z")}),
    [](const ::testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Name); });

TEST(ControlsTest, KeyStatesFollowTranslatedEvents)
{
    // Starts from no keys down, so states left by earlier tests do not show up as pressed here.
    ClearKeyStates();
    TLineEditControl edit(nullptr);
    TShiftState seen;
    edit.OnKeyDown = [&](TObject*, WORD&, TShiftState s) {
        seen = s;
        // A negative GetKeyState means the key is down. Inside the handler both Ctrl and C already
        // read as pressed.
        EXPECT_LT(GetKeyState(VK_CONTROL), 0);
        EXPECT_LT(GetKeyState('C'), 0);
    };
    Simulate::KeyDown(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(seen.Contains(ssCtrl));
    EXPECT_FALSE(seen.Contains(ssShift));
    // The key-up carries no modifiers, and that releases both C and Ctrl in the tracked state.
    Simulate::KeyUp(&edit, Qt::Key_C, Qt::NoModifier);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState('C'), 0);
    // Tests set states by hand.
    SetKeyDown(VK_SHIFT, true);
    EXPECT_TRUE(KeyboardStateToShiftState().Contains(ssShift));
    ClearKeyStates();
    EXPECT_TRUE(KeyboardStateToShiftState().Empty());
}

TEST(ControlsTest, KeypadPointCarriesItsScanCode)
{
    TLineEditControl edit(nullptr);
    std::vector<LPARAM> keyData;
    // Records the key data each WMChar receives, before handing the message on, so the two periods
    // can be told apart afterwards.
    struct TSpy : TLineEditControl {
        using TLineEditControl::TLineEditControl;
        std::vector<LPARAM>* Data = nullptr;
        void WMChar(TWMKey& m) override
        {
            Data->push_back(m.KeyData);
            TLineEditControl::WMChar(m);
        }
    } spy(nullptr);
    spy.Data = &keyData;
    Simulate::Key(&spy, Qt::Key_Period, Qt::KeypadModifier, QStringLiteral("."));
    Simulate::Key(&spy, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    ASSERT_EQ(keyData.size(), 2u);
    // Only the keypad period has bit 22 set in its key data. The two periods also carry different
    // scan codes, checked below.
    EXPECT_NE(keyData[0] & (LPARAM(1) << 22), 0);
    EXPECT_EQ(keyData[1] & (LPARAM(1) << 22), 0);
    EXPECT_EQ(KeyDataScanCode(keyData[0]), 0x53);
    EXPECT_EQ(KeyDataScanCode(keyData[1]), 0x34);
}

// The keypad flag changes the result for 5, period and comma, while Return and Enter both give
// VK_RETURN. Backtab gives VK_TAB, Exclam gives the code of '1', and an unknown key gives 0. The
// second loop checks that the listed virtual keys survive a round trip through the Qt key.
TEST(ControlsTest, QtKeysMapToVirtualKeys)
{
    struct TCase {
        int Qt;
        bool Keypad;
        WORD Vk;
    };
    const TCase cases[] = {
        {Qt::Key_A, false, 'A'},          {Qt::Key_Z, false, 'Z'},         {Qt::Key_5, false, '5'},
        {Qt::Key_5, true, VK_NUMPAD5},    {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_Enter, true, VK_RETURN},
        {Qt::Key_Escape, false, VK_ESCAPE}, {Qt::Key_Tab, false, VK_TAB}, {Qt::Key_Backtab, false, VK_TAB},
        {Qt::Key_F2, false, VK_F2},       {Qt::Key_F12, false, VK_F12},    {Qt::Key_Insert, false, VK_INSERT},
        {Qt::Key_Delete, false, VK_DELETE}, {Qt::Key_PageUp, false, VK_PRIOR}, {Qt::Key_PageDown, false, VK_NEXT},
        {Qt::Key_Period, false, VK_OEM_PERIOD}, {Qt::Key_Period, true, VK_DECIMAL}, {Qt::Key_Comma, true, VK_DECIMAL},
        {Qt::Key_Exclam, false, '1'},     {Qt::Key_Control, false, VK_CONTROL}, {Qt::Key_Shift, false, VK_SHIFT},
        {Qt::Key_Alt, false, VK_MENU},    {Qt::Key_Space, false, VK_SPACE}, {Qt::Key_unknown, false, 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QtKeyToVirtualKey(c.Qt, c.Keypad), c.Vk) << "Qt key " << std::hex << c.Qt;
    }
    for (WORD vk : {WORD('A'), WORD('7'), VK_RETURN, VK_ESCAPE, VK_TAB, VK_F2, VK_DELETE, VK_LEFT, VK_SPACE}) {
        EXPECT_EQ(QtKeyToVirtualKey(VirtualKeyToQtKey(vk), false), vk) << "virtual key " << vk;
    }
}

TEST(ControlsTest, PerformAndSendMessageAnswerAtOncePostMessageWaitsForTheLoop)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    // Perform and SendMessage answer at once through the Dispatch override: 2 + 3 = 5 and 4 + 5 =
    // 9.
    EXPECT_EQ(control.Perform(WM_USER + 1, 2, 3), 5);
    EXPECT_EQ(SendMessage(&control, WM_USER + 2, 4, 5), 9);
    // Clears the two answered messages, so Posted afterwards holds only what arrives from the
    // loop.
    control.Posted.clear();

    EXPECT_TRUE(PostMessage(&control, WM_USER + 7, 1, 1));
    // Posting works both to the control and to its Qt window, and neither message is delivered
    // until the loop turns.
    EXPECT_TRUE(PostMessage(control.Handle(), WM_USER + 8, 1, 1));
    EXPECT_TRUE(control.Posted.empty());
    Application->ProcessMessages();
    // Both arrive in the order they were posted.
    EXPECT_EQ(control.Posted, (std::vector<UINT>{WM_USER + 7, WM_USER + 8}));
}

TEST(ControlsTest, MessagePostedToAControlGoneBeforeDeliveryIsDropped)
{
    std::vector<std::string> log;
    auto* control = new TLogControl(nullptr, log);
    // The posted message is still queued when the control is deleted. The test passes if the next
    // turn of the loop delivers nothing and does not crash.
    PostMessage(control, WM_USER + 1, 0, 0);
    delete control;
    Application->ProcessMessages();   // nothing to deliver to, nothing breaks
    SUCCEED();
}

// g1 spans x 10 to 60 and g2 spans x 40 to 90, and g2 was parented later, so it is on top where
// they overlap. Coordinates reach the child in its own terms: the press at (45,20) becomes (5,10)
// for g2 at (40,10). The click is logged before the up, and moving to x = 150 reaches only the
// host.
TEST(ControlsTest, MouseGoesToTopmostEnabledGraphicChildWithEnterAndLeave)
{
    std::vector<std::string> log;
    std::vector<std::string> hostLog;
    TLogControl host(nullptr, hostLog);
    host.SetBounds(0, 0, 200, 100);
    TNamedGraphic g1(nullptr, "g1", log), g2(nullptr, "g2", log);
    g1.SetBounds(10, 10, 50, 50);
    g2.SetBounds(40, 10, 50, 50);
    g1.SetParent(&host);
    g2.SetParent(&host);

    Simulate::MouseMove(&host, {20, 20});
    Simulate::MouseMove(&host, {45, 20});   // both lie here; g2 is on top
    Simulate::MouseDown(&host, {45, 20});
    Simulate::MouseUp(&host, {46, 21});
    Simulate::MouseMove(&host, {150, 20});   // over the host itself
    EXPECT_EQ(log, (std::vector<std::string>{"g1 enter", "g1 leave", "g2 enter", "g2 down 5,10", "g2 click",
                                             "g2 up 6,11", "g2 leave"}));

    log.clear();
    // With g2 disabled, the same press at (45,20) goes to g1 and becomes (35,10) in g1's
    // coordinates.
    g2.SetEnabled(false);   // a disabled child lets the one below take the mouse
    Simulate::MouseMove(&host, {45, 20});
    Simulate::MouseDown(&host, {45, 20});
    Simulate::MouseUp(&host, {45, 20});
    g1.SetVisible(false);   // an invisible one is not there at all
    hostLog.clear();
    // With g1 invisible too, nothing lies at (20,20), so the host takes the press itself.
    Simulate::MouseDown(&host, {20, 20});
    Simulate::Leave(&host);
    EXPECT_EQ(log, (std::vector<std::string>{"g1 enter", "g1 down 35,10", "g1 click", "g1 up 35,10", "g1 leave"}));
    EXPECT_NE(std::find(hostLog.begin(), hostLog.end(), "event:mousedown 20,20"), hostLog.end());
    // The host's own press captured the mouse and no release followed, so the capture is dropped
    // here.
    ReleaseCapture();
}

TEST(ControlsTest, CapturedGraphicChildGetsTheMouseWherever)
{
    std::vector<std::string> log, hostLog;
    TLogControl host(nullptr, hostLog);
    host.SetBounds(0, 0, 200, 100);
    TNamedGraphic g1(nullptr, "g1", log), g2(nullptr, "g2", log);
    g1.SetBounds(10, 10, 20, 20);
    g2.SetBounds(100, 10, 20, 20);
    g1.SetParent(&host);
    g2.SetParent(&host);

    // The press at (15,15) falls on g1, which sits at (10,10), so it arrives as (5,5) and g1
    // captures the mouse.
    Simulate::MouseDown(&host, {15, 15});
    EXPECT_TRUE(g1.MouseCapture());
    // While captured, a move over g2 still goes to g1, in g1's coordinates: 105 - 10 = 95 and 15 -
    // 10 = 5. g1 is told it left, but g2 hears nothing.
    Simulate::MouseMove(&host, {105, 15}, Qt::LeftButton);   // over g2, still g1's
    // The release at (150,80) reaches g1 as (140,70). It lies outside g1, so no click follows.
    Simulate::MouseUp(&host, {150, 80});
    EXPECT_FALSE(g1.MouseCapture());
    EXPECT_EQ(g1.Moves, (std::vector<std::string>{"95,5"}));
    EXPECT_TRUE(g2.Moves.empty());
    // g2 hears nothing while g1 holds the mouse; no click outside g1.
    EXPECT_EQ(log, (std::vector<std::string>{"g1 enter", "g1 down 5,5", "g1 leave", "g1 up 140,70"}));
}

TEST(ControlsTest, ExplicitCaptureRoutesAnotherWindowsMouseAndTellsTheLoser)
{
    std::vector<std::string> aLog, bLog;
    TLogControl a(nullptr, aLog), b(nullptr, bLog);
    a.SetBounds(0, 0, 100, 50);
    b.SetBounds(300, 0, 100, 50);
    struct TCaptureSpy : TCustomControl {
        using TCustomControl::TCustomControl;
        int Changed = 0;
        void WMCaptureChanged(TMessage& m) override
        {
            ++Changed;
            TCustomControl::WMCaptureChanged(m);
        }
    } spy(nullptr);
    spy.SetBounds(0, 0, 10, 10);
    // With b capturing, a press on a goes to b, converted to b's coordinates: 10 - 300 gives -290.
    SetCapture(&b);
    Simulate::MouseDown(&a, {10, 10});
    EXPECT_TRUE(aLog.empty());
    ASSERT_FALSE(bLog.empty());
    EXPECT_EQ(bLog.front(), "handler:lbuttondown -290,10");
    // The spy takes the capture from b, and releasing it then tells the spy once through
    // WMCaptureChanged.
    SetCapture(&spy);
    ReleaseCapture();
    EXPECT_EQ(spy.Changed, 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(ControlsTest, ControlRendersItsPaintAndClippedGraphicChildren)
{
    // Renders both ways, so the buffered picture must match the unbuffered one at every checked
    // pixel.
    for (bool doubleBuffered : {false, true}) {
        std::vector<std::string> log;
        TLogControl host(nullptr, log);
        host.SetColor(clWhite);
        host.SetBounds(0, 0, 100, 50);
        host.SetDoubleBuffered(doubleBuffered);
        TNamedGraphic child(nullptr, "child", log);
        // The child covers x 40 to 60 and y 0 to 20. The probes at x 39 and 60 and at y 20 lie
        // just outside it, where its oversized fill must not show.
        child.SetBounds(40, 0, 20, 20);
        child.SetParent(&host);

        const QImage image = host.PaintToImage();
        ASSERT_EQ(image.size(), QSize(100, 50));
        auto at = [&](int x, int y) { return image.pixelColor(x, y); };
        EXPECT_EQ(at(15, 15), QColor(Qt::red)) << "own paint, double buffered " << doubleBuffered;
        EXPECT_EQ(at(5, 5), QColor(Qt::white)) << "background erased with Color";
        EXPECT_EQ(at(45, 5), QColor(Qt::blue)) << "graphic child painted at its place";
        EXPECT_EQ(at(39, 5), QColor(Qt::white)) << "child clipped on the left";
        EXPECT_EQ(at(60, 5), QColor(Qt::white)) << "child clipped on the right";
        EXPECT_EQ(at(45, 20), QColor(Qt::white)) << "child clipped at the bottom";
        // Saves one screenshot only, from the unbuffered pass.
        if (!doubleBuffered) image.save(ScreenshotFolder() + QStringLiteral("/controls-paint.png"));
    }
}

TEST(ControlsTest, GraphicControlRendersAlone)
{
    std::vector<std::string> log;
    TNamedGraphic g(nullptr, "g", log, clLime);
    g.SetBounds(0, 0, 8, 6);
    const QImage image = g.PaintToImage();
    // The image is exactly the control's 8x6 bounds, with no parent needed to paint it.
    ASSERT_EQ(image.size(), QSize(8, 6));
    EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::green));
}

TEST(ControlsTest, RedrawSwitchedOffPaintsNothingUntilSwitchedOn)
{
    std::vector<std::string> log;
    TLogControl control(nullptr, log);
    control.PaintToImage();
    const int before = control.Paints;
    EXPECT_GT(before, 0);
    // With redraw off, neither a rendered image nor a WM_PAINT calls Paint, so the count stays
    // where it was.
    control.Perform(WM_SETREDRAW, 0, 0);
    EXPECT_TRUE(control.RedrawDisabled());
    control.PaintToImage();
    control.Perform(WM_PAINT, 0, 0);
    EXPECT_EQ(control.Paints, before);
    control.Perform(WM_SETREDRAW, 1, 0);
    control.PaintToImage();
    // After redraw is switched back on, the next render paints exactly once.
    EXPECT_EQ(control.Paints, before + 1);
}

TEST(ControlsTest, WindowTimersTickWithTheirIdOnTheClock)
{
    // The test seams give a clock that moves only when Advance is called, so the tick times are
    // exact.
    TTestSeams seams;
    struct TTimerLog : TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<std::pair<std::uintptr_t, std::uint64_t>> Ticks;
        void WMTimer(TWMTimer& m) override { Ticks.push_back({m.TimerID, GetTickCount64()}); }
    };
    auto* control = new TTimerLog(nullptr);
    const std::uint64_t t0 = GetTickCount64();
    // SetTimer answers with the identifier it was given.
    EXPECT_EQ(SetTimer(control, 111, 500), 111u);
    SetTimer(control, 7, 300);
    seams.Clock().Advance(1000);
    using T = std::pair<std::uintptr_t, std::uint64_t>;
    // Over 1000 ms, timer 7 fires at 300, 600 and 900 and timer 111 at 500 and 1000, delivered in
    // time order.
    EXPECT_EQ(control->Ticks, (std::vector<T>{{7, t0 + 300}, {111, t0 + 500}, {7, t0 + 600}, {7, t0 + 900},
                                                {111, t0 + 1000}}));

    // Setting an identifier again starts its countdown afresh.
    control->Ticks.clear();
    EXPECT_TRUE(KillTimer(control, 7));
    // A timer can be killed only once; the second KillTimer reports it was not there.
    EXPECT_FALSE(KillTimer(control, 7));
    seams.Clock().Advance(400);
    // At t0 + 1400, timer 111 would next fire at 1500. Setting it again restarts it, so no tick
    // comes by 1800 and exactly one comes at 1900.
    SetTimer(control->Handle(), 111, 500);
    seams.Clock().Advance(400);
    EXPECT_TRUE(control->Ticks.empty());
    seams.Clock().Advance(100);
    EXPECT_EQ(control->Ticks.size(), 1u);

    // The timers go with their window.
    delete control;
    // Deleting the window removes its timers from the clock. The later advance then has nothing to
    // deliver to a control that is gone.
    EXPECT_EQ(seams.Clock().TimerCount(), 0);
    seams.Clock().Advance(5000);
}

TEST(ControlsTest, ChildrenAlignToTheSidesAndFollowTheParentsSize)
{
    std::vector<std::string> log;
    TLogControl parent(nullptr, log);
    parent.SetBounds(0, 0, 200, 100);
    // Children are owned by the parent, so they are freed with it.
    auto make = [&](TAlign align, int w, int h) {
        auto* c = new TCustomControl(&parent);
        c->SetBounds(0, 0, w, h);
        c->SetParent(&parent);
        c->SetAlign(align);
        return c;
    };
    TControl* top = make(TAlign::alTop, 10, 20);
    TControl* hidden = make(TAlign::alTop, 10, 15);
    TControl* bottom = make(TAlign::alBottom, 10, 10);
    TControl* left = make(TAlign::alLeft, 30, 10);
    TControl* right = make(TAlign::alRight, 40, 10);
    TControl* client = make(TAlign::alClient, 1, 1);
    // A hidden aligned child takes no space: the bottom, left, right and client children are laid
    // out as if it did not exist.
    hidden->SetVisible(false);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 20));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 90, 200, 10));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 20, 30, 70));
    EXPECT_EQ(right->BoundsRect(), Bounds(160, 20, 40, 70));
    // In the 200x100 parent, top takes 20 rows and bottom takes the last 10, leaving 70 rows from
    // y 20. Left takes 30 columns and right 40, so the client is 200 - 30 - 40 = 130 wide.
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 20, 130, 70));

    parent.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 300, 20));
    // Resizing to 300x200 lays the children out again: the client becomes 300 - 70 = 230 wide and
    // 200 - 30 = 170 high.
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 20, 230, 170));

    hidden->SetVisible(true);   // takes its place under the first top one
    // Once shown, the second top-aligned child stacks under the first, at y 20 and 15 high. That
    // pushes the client down to y 35 and shrinks it to 155 rows.
    EXPECT_EQ(hidden->BoundsRect(), Bounds(0, 20, 300, 15));
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 35, 230, 155));
}

TEST(ControlsTest, AnchorsFollowTheParentsSize)
{
    std::vector<std::string> log;
    TLogControl parent(nullptr, log);
    parent.SetBounds(0, 0, 200, 100);
    struct TCase {
        TAnchors Anchors;
        TRect Expected;
    };
    using A = TAnchorKind;
    // The parent grows by 100 in width and 50 in height. Right and bottom anchors move the child
    // by those amounts, and opposite pairs stretch it. With no vertical anchor the child moves by
    // half the height growth, 80 + 25 = 105.
    const TCase cases[] = {
        {{A::akLeft, A::akTop}, Bounds(150, 80, 40, 10)},
        {{A::akRight, A::akBottom}, Bounds(250, 130, 40, 10)},
        {{A::akLeft, A::akTop, A::akRight, A::akBottom}, Bounds(150, 80, 140, 60)},
        {{A::akLeft, A::akRight}, Bounds(150, 105, 140, 10)},
    };
    std::vector<TControl*> children;
    for (const TCase& c : cases) {
        auto* child = new TCustomControl(&parent);
        child->SetBounds(150, 80, 40, 10);
        child->SetAnchors(c.Anchors);
        child->SetParent(&parent);
        children.push_back(child);
    }
    parent.SetBounds(0, 0, 300, 150);
    for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->BoundsRect(), cases[i].Expected) << i;
}

TEST(ControlsTest, SettersNotifyOnlyOnRealChange)
{
    struct TNotes : TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<UINT> Seen;
        void Dispatch(TMessage& m) override
        {
            if (m.Msg == CM_COLORCHANGED || m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED ||
                m.Msg == CM_ENABLEDCHANGED || m.Msg == CM_VISIBLECHANGED)
                Seen.push_back(m.Msg);
            TCustomControl::Dispatch(m);
        }
    } c(nullptr);
    // Each setter is called twice with the same value. Only the first call may send its change
    // notification, so the list holds one message per property.
    c.SetColor(clRed);
    c.SetColor(clRed);
    c.SetText(QStringLiteral("x"));
    c.SetText(QStringLiteral("x"));
    c.Font()->SetHeight(-20);
    c.Font()->SetHeight(-20);
    c.SetEnabled(false);
    c.SetEnabled(false);
    c.SetVisible(false);
    c.SetVisible(false);
    EXPECT_EQ(c.Seen, (std::vector<UINT>{CM_COLORCHANGED, CM_TEXTCHANGED, CM_FONTCHANGED, CM_ENABLEDCHANGED,
                                         CM_VISIBLECHANGED}));
    // The caption reads back the text set through SetText.
    EXPECT_EQ(c.Caption(), QStringLiteral("x"));
}

TEST(ControlsTest, ParentFontAndColorFlowDownUntilTheChildSetsItsOwn)
{
    TCustomControl parent(nullptr);
    auto* child = new TCustomControl(&parent);
    child->SetParent(&parent);
    parent.Font()->SetName(QStringLiteral("Verdana"));
    parent.SetColor(clYellow);
    EXPECT_EQ(child->Font()->Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(child->Color(), clYellow);
    EXPECT_TRUE(child->ParentFont());
    EXPECT_TRUE(child->ParentColor());

    // Setting only the height makes the font the child's own. Its name then stays Verdana while
    // the parent switches to Arial.
    child->Font()->SetHeight(-20);
    child->SetColor(clAqua);
    EXPECT_FALSE(child->ParentFont());
    EXPECT_FALSE(child->ParentColor());
    parent.Font()->SetName(QStringLiteral("Arial"));
    parent.SetColor(clGreen);
    EXPECT_EQ(child->Font()->Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(child->Color(), clAqua);

    // Turning ParentFont back on takes the parent's current font whole, height included, not just
    // its name.
    child->SetParentFont(true);
    EXPECT_EQ(child->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(child->Font()->Height(), parent.Font()->Height());
}

TEST(ControlsTest, ClassNameIsTheDeclaredName)
{
    std::vector<std::string> log;
    TLogControl c(nullptr, log);
    TCustomControl plain(nullptr);
    // Reports the most derived class name, even for a class declared inside this test file.
    EXPECT_EQ(c.ClassName(), QStringLiteral("TLogControl"));
    EXPECT_EQ(plain.ClassName(), QStringLiteral("TCustomControl"));
}

TEST(ControlsTest, ScreenAndClientCoordinatesGoThroughTheParents)
{
    TCustomControl top(nullptr);
    top.SetBounds(100, 50, 300, 200);
    auto* panel = new TCustomControl(&top);
    panel->SetBounds(10, 20, 100, 100);
    panel->SetParent(&top);
    std::vector<std::string> log;
    auto* g = new TNamedGraphic(&top, "g", log);
    g->SetBounds(5, 6, 10, 10);
    g->SetParent(panel);
    // The positions add up through the parents: top at (100,50), panel at (10,20) and g at (5,6)
    // put g's origin at (115,76), so the point (1,2) lands on (116,78). g has no window of its
    // own, so the conversion runs through the parent chain.
    EXPECT_EQ(g->ClientToScreen({1, 2}), Point(116, 78));
    EXPECT_EQ(g->ScreenToClient({116, 78}), Point(1, 2));
    EXPECT_EQ(panel->ClientOrigin(), Point(110, 70));
}

TEST(ControlsTest, DestroyingAParentDestroysItsChildrenAndLeavesTheOwnerClean)
{
    TComponent owner(nullptr);
    auto* parent = new TCustomControl(&owner);
    auto* child = new TCustomControl(&owner);
    child->SetParent(parent);
    // Making the parent's window also makes the window of the child inside it.
    parent->HandleNeeded();
    EXPECT_TRUE(child->HandleAllocated());
    EXPECT_EQ(FindControl(child->Handle()), child);
    EXPECT_EQ(owner.ComponentCount(), 2);
    delete parent;
    // Deleting the parent destroys the child with it, and both leave the owner's component list,
    // taking the count from 2 to 0.
    EXPECT_EQ(owner.ComponentCount(), 0);
}

// The windows under a top window that the event bridge takes for the given control.
int WindowsOf(QWidget* top, const TControl* control)
{
    // Compares addresses only, so a control that has already been deleted can still be counted
    // against safely.
    int n = FindControl(top) == control ? 1 : 0;
    for (QWidget* w : top->findChildren<QWidget*>()) n += FindControl(w) == control ? 1 : 0;
    return n;
}

// Every window left under the top one still goes through the bridge: under the
// sanitizers a control that was freed and is still reached shows here.
void StirEveryWindow(QWidget* top)
{
    // QPointer turns into null if a window is destroyed during the stirring, and such windows are
    // skipped.
    std::vector<QPointer<QWidget>> windows{top};
    for (QWidget* w : top->findChildren<QWidget*>()) windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows) {
        if (!w) continue;
        // Sending polish and resize events and scheduling a paint makes the bridge look up the
        // control for every remaining window. The final processEvents delivers those paints.
        QEvent polish(QEvent::PolishRequest);
        QCoreApplication::sendEvent(w, &polish);
        QResizeEvent resize(w->size(), w->size());
        QCoreApplication::sendEvent(w, &resize);
        if (w) w->update();
    }
    QCoreApplication::processEvents();
}

// A control, its owner and its parent may go in any order, and its window may
// be asked for before its parent has one: the bridge never reaches a control
// that is gone, and a control has one window, however it came to be made.
TEST(ControlsTest, TheBridgeNeverReachesAControlThatIsGoneWhateverOrderThingsGo)
{
    enum class Kind { Graphic, Windowed, Form };
    enum class Order { ControlFirst, OwnerFirst, ParentFirst };
    // Covers three kinds of control, three deletion orders, and whether the child's window is made
    // before the form is shown: 18 runs in all.
    for (Kind kind : {Kind::Graphic, Kind::Windowed, Kind::Form}) {
        for (Order order : {Order::ControlFirst, Order::OwnerFirst, Order::ParentFirst}) {
            for (bool childAsksFirst : {true, false}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", order " << int(order)
                                                << (childAsksFirst ? ", the child's window asked first" : ""));
                // Counts every Qt widget before the run. The check at the end catches any window
                // left behind.
                const auto before = QApplication::allWidgets().size();
                auto* top = new TForm(nullptr);
                auto* owner = new TComponent(nullptr);
                std::vector<std::string> log;
                auto* parent = new TCustomControl(top);
                parent->SetParent(top);
                TControl* control = nullptr;
                switch (kind) {
                case Kind::Graphic: control = new TNamedGraphic(owner, "graphic", log); break;
                case Kind::Windowed: control = new TCustomControl(owner); break;
                case Kind::Form: control = new TForm(owner); break;
                }
                // The control is owned by a separate component but parented into a control owned
                // by the form. Its owner and its parent can therefore be deleted independently.
                control->SetParent(parent);
                auto* windowed = dynamic_cast<TWinControl*>(control);
                // Asks for the child's window before its parent or form is shown.
                if (windowed && childAsksFirst) windowed->HandleNeeded();
                top->Show();
                if (windowed) {
                    ASSERT_TRUE(windowed->HandleAllocated());
                    // However the window was made, exactly one widget under the form maps back to
                    // the control.
                    EXPECT_EQ(WindowsOf(top->Handle(), windowed), 1) << "one window for the control";
                    EXPECT_EQ(FindControl(windowed->Handle()), windowed);
                }
                // Each order removes the control: directly, through its owner, or through its
                // parent. The owner or parent pointer is nulled when it goes, so the later deletes
                // do nothing for it.
                switch (order) {
                case Order::ControlFirst: delete control; break;
                case Order::OwnerFirst: delete owner; owner = nullptr; break;
                case Order::ParentFirst: delete parent; parent = nullptr; break;
                }
                // Once the control is gone, no widget under the form still maps to its address.
                EXPECT_EQ(WindowsOf(top->Handle(), control), 0) << "no window is taken for the control that went";
                StirEveryWindow(top->Handle());
                delete parent;
                delete owner;
                StirEveryWindow(top->Handle());
                delete top;
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::allWidgets().size(), before) << "no window left behind";
            }
        }
    }
}

// A window that asks for its control's window while it is hidden, as a drop-down
// that closes up does when the form under it goes.
class TAskOnHide : public TCustomControl {
public:
    // Counts how many times the window was hidden, which shows the teardown reached the hide
    // handler.
    TAskOnHide(TComponent* owner, int& asked) : TCustomControl(owner), Asked(asked) {}
    int& Asked;

protected:
    // The window this returns asks its control for a window again whenever it is hidden, which
    // happens while the form that holds it is being deleted.
    QWidget* CreateWidget(QWidget* parentWidget) override
    {
        struct Window : QWidget {
            Window(QWidget* parent, TAskOnHide* owner) : QWidget(parent), Owner(owner) {}
            void hideEvent(QHideEvent*) override
            {
                ++Owner->Asked;
                Owner->HandleNeeded();
            }
            TAskOnHide* Owner;
        };
        return new Window(parentWidget, this);
    }
};

TEST(ControlsTest, AWindowAskedForWhileItsFormGoesIsNotMadeAgain)
{
    // Counts every Qt widget before the form exists. Equality afterwards means the window asked
    // for during teardown was not made again.
    const auto before = QApplication::allWidgets().size();
    auto* form = new TForm(nullptr);
    int asked = 0;
    auto* child = new TAskOnHide(form, asked);
    child->SetParent(form);
    form->Show();
    ASSERT_TRUE(child->HandleAllocated());
    delete form;
    QCoreApplication::processEvents();
    EXPECT_GT(asked, 0) << "the child's window was hidden with the form's";
    // A window made again then would belong to no control and stay for good.
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

// A window hidden, disabled or freed under the pointer hears nothing from the
// window system, nor do the windows inside it: each one the pointer was in
// is told it left (the innermost first), so a button that closed its dialog
// is not shown hot when the dialog comes back; the leave the window system
// may send late is not passed on twice, and a later visit is told as usual.
TEST(ControlsTest, AWindowGoneFromUnderThePointerHearsItLeaveOnce)
{
    // Each case has an action that takes the button away and one that brings it back. panelLeaves
    // says whether the panel that holds the button must also be told the pointer left.
    struct Case {
        const char* name;
        std::function<void(TForm&, TPanel&, TSpeedButton&)> away, back;
        bool panelLeaves;
    } cases[] = {
        {"the button hidden", [](TForm&, TPanel&, TSpeedButton& b) { b.SetVisible(false); },
         [](TForm&, TPanel&, TSpeedButton& b) { b.SetVisible(true); }, false},
        {"the button disabled", [](TForm&, TPanel&, TSpeedButton& b) { b.SetEnabled(false); },
         [](TForm&, TPanel&, TSpeedButton& b) { b.SetEnabled(true); }, false},
        {"its panel hidden", [](TForm&, TPanel& p, TSpeedButton&) { p.SetVisible(false); },
         [](TForm&, TPanel& p, TSpeedButton&) { p.SetVisible(true); }, true},
        {"its panel disabled", [](TForm&, TPanel& p, TSpeedButton&) { p.SetEnabled(false); },
         [](TForm&, TPanel& p, TSpeedButton&) { p.SetEnabled(true); }, true},
        {"its form hidden", [](TForm& f, TPanel&, TSpeedButton&) { f.Hide(); },
         [](TForm& f, TPanel&, TSpeedButton&) { f.Show(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 150);
        auto* panel = new TPanel(&form);
        panel->SetParent(&form);
        panel->SetBounds(10, 10, 150, 100);
        auto* button = new TSpeedButton(&form);
        button->SetParent(panel);
        button->SetBounds(10, 10, 60, 24);
        button->SetFlat(true);
        panel->OnMouseEnter = [&](TObject*) { log.push_back("panel enter"); };
        panel->OnMouseLeave = [&](TObject*) { log.push_back("panel leave"); };
        button->OnMouseEnter = [&](TObject*) { log.push_back("button enter"); };
        button->OnMouseLeave = [&](TObject*) { log.push_back("button leave"); };
        form.Show();
        // Enters the form, the panel and the button in turn, so the pointer starts inside all
        // three. The log is then cleared.
        Simulate::Enter(&form);
        Simulate::Enter(panel);
        Simulate::Enter(button);
        log.clear();

        c.away(form, *panel, *button);
        // Leaves arrive innermost first: the button before its panel. The panel hears nothing when
        // only the button is affected.
        EXPECT_EQ(log, c.panelLeaves ? (std::vector<std::string>{"button leave", "panel leave"})
                                     : std::vector<std::string>{"button leave"});
        log.clear();
        // A leave from the window system arriving after the action was already reported must add
        // nothing to the log.
        Simulate::Leave(button);   // the window system's late word
        if (c.panelLeaves) Simulate::Leave(panel);
        EXPECT_TRUE(log.empty()) << log.size();
        c.back(form, *panel, *button);

        Simulate::Enter(panel);
        Simulate::Enter(button);
        Simulate::Leave(button);
        // After the button comes back, a fresh visit is reported as usual, so the earlier leave
        // did not leave either control stuck.
        EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "button enter", "button leave"}));
        form.Hide();
    }
}

} // namespace

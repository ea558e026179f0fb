// The standard controls: what code and the user change, which events fire, and what they paint.

#include "platform/ComCtrls.h"
#include "platform/DrawText.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "tests/common/TestUtil.h"
#include "tests/common/TestSeams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A form to put controls on; deleted with the test.
struct FormFixture : ::testing::Test {
    // Each test gets its own form with no owner; the unique_ptr deletes it when the fixture ends.
    // Add names this form as the owner of every control it makes, so tests do not delete what they
    // add unless they choose to, as one combo test does.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    // Makes a T owned by the form and parents it to `parent`, or to the form when none is given.
    // It places the control at left/top and leaves its size at the control's default, so tests
    // that need a size call SetBounds afterwards.
    template <class T>
    T* Add(int left, int top, TWinControl* parent = nullptr)
    {
        auto* c = new T(form.get());
        c->SetParent(parent ? parent : form.get());
        c->SetLeft(left);
        c->SetTop(top);
        return c;
    }
};

// Turns a Qt pixel into a TColor through RGB and drops the alpha, so an image pixel compares
// directly with constants such as clRed or with the result of ColorToRGB.
TColor PixelAt(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return RGB(unsigned(qRed(p)), unsigned(qGreen(p)), unsigned(qBlue(p)));
}

// Smallest rectangle (Right/Bottom exclusive) of pixels inside `area` that differ from `background`.
TRect InkBounds(const QImage& img, const TRect& area, TColor background)
{
    // Starts inside out, with Left at the area's right edge and Right at its left edge, so the
    // first pixel that differs sets all four edges through min and max. If no pixel differs, r
    // stays inverted with Left >= Right. For example, in the area {0,0,10,10} a single inked pixel
    // at (3,4) gives {3,4,4,5}.
    TRect r{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            if (PixelAt(img, x, y) == background) continue;
            r.Left = std::min(r.Left, x);
            r.Top = std::min(r.Top, y);
            // Adds one because Right and Bottom are exclusive: a pixel at x = 3 makes Right at
            // least 4.
            r.Right = std::max(r.Right, x + 1);
            r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
}

// Sends a press and then a release for each character straight to the widget, so the widget need
// not have the focus. Only digits and ASCII letters get their matching key code; for example, 'b'
// maps to Key_A + 1, which is Key_B, and carries the text "b".
void TypeInto(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        // Upper-casing before the subtraction makes 'b' and 'B' give the same key code; the
        // lower-case letter still travels in the event's text.
        const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A + (ch.toUpper().unicode() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Delivers the down message with MK_LBUTTON and the up message with no buttons at the same client
// point, through Perform, so no shown window or real mouse is needed. The caller picks the pair of
// messages.
void Press(TControl* c, UINT down, UINT up, int x, int y)
{
    c->Perform(down, MK_LBUTTON, MakeLParam(x, y));
    c->Perform(up, 0, MakeLParam(x, y));
}

} // namespace

// ---- Edit -------------------------------------------------------------------------

using EditTest = FormFixture;

// Traces OnChange through a sequence of calls. The first "abc" fires; the repeated "abc" changes
// nothing and fires nothing. "abcd" fires and puts the caret at 0 even though it had been set to
// 3. The repeated "abcd" is silent, and Clear fires with "". That gives exactly three recorded
// texts.
TEST_F(EditTest, SetTextFiresOnChangeOnlyOnRealChangeAndPutsTheCaretAtZero)
{
    TEdit* edit = Add<TEdit>(10, 10);
    std::vector<String> seen;
    edit->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        seen.push_back(edit->Text());
    };
    edit->SetText(QStringLiteral("abc"));
    edit->SetText(QStringLiteral("abc"));
    // Creating the window here makes the caret checks that follow run against the live widget
    // rather than the control's stored values.
    edit->HandleNeeded();
    edit->SetSelStart(3);
    edit->SetText(QStringLiteral("abcd"));
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 0);
    edit->SetText(QStringLiteral("abcd"));
    edit->Clear();
    EXPECT_EQ(seen, (std::vector<String>{"abc", "abcd", ""}));
    // The widget shows what the control holds.
    EXPECT_EQ(static_cast<QLineEdit*>(edit->Handle())->text(), QString());
}

// Text and ReadOnly are set while the edit has no window yet; HandleNeeded must carry both into
// the new QLineEdit and leave its caret at 0.
TEST_F(EditTest, TextSetBeforeTheWindowReachesIt)
{
    TEdit* edit = Add<TEdit>(10, 10);
    edit->SetText(QStringLiteral("192"));
    edit->SetReadOnly(true);
    edit->HandleNeeded();
    auto* line = static_cast<QLineEdit*>(edit->Handle());
    EXPECT_EQ(line->text(), QStringLiteral("192"));
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_EQ(line->cursorPosition(), 0);
}

// Runs the same checks once on the control alone and once after its window exists, so that both
// ways of storing the selection give the same answers.
TEST_F(EditTest, SelectionReadsAndWrites)
{
    TEdit* edit = Add<TEdit>(10, 10);
    edit->SetText(QStringLiteral("configuration"));
    for (bool withWindow : {false, true}) {
        if (withWindow) edit->HandleNeeded();
        edit->SetSelStart(3);
        edit->SetSelLength(4);
        EXPECT_EQ(edit->SelStart(), 3) << withWindow;
        EXPECT_EQ(edit->SelLength(), 4) << withWindow;
        EXPECT_EQ(edit->SelText(), QStringLiteral("figu")) << withWindow;
        // Asking for more than is left gets clamped: "configuration" has 13 characters and the
        // selection starts at 3, so the length becomes 13 - 3 = 10.
        edit->SetSelLength(100);
        EXPECT_EQ(edit->SelLength(), 10) << withWindow;
        edit->SelectAll();
        EXPECT_EQ(edit->SelText(), QStringLiteral("configuration")) << withWindow;
    }
}

// The character under a point of the text area; none (-1) for a point in
// the margins, where a button of the edit's may lie, or outside the edit.
TEST_F(EditTest, CharFromPosAnswersOnlyInsideTheTextArea)
{
    TEdit* edit = Add<TEdit>(10, 10);
    // Gives a box 160 wide and 24 high. With the margins of 4 on the left and 40 on the right, the
    // text area runs from x = 4 to x = 120, which is what each case's X is measured against.
    edit->SetBounds(10, 10, 160, 24);
    edit->SetText(QStringLiteral("abcdefghij"));
    edit->SetTextMargins(Rect(4, 0, 40, 0));
    edit->HandleNeeded();
    // Each case sends a point in the edit's own coordinates. The x of 150 lies inside the 40-pixel
    // right margin, 170 lies beyond the width of 160, and y = 30 lies below the height of 24.
    const struct {
        const char* Name;
        int X, Y;
        bool Answers;
    } cases[] = {
        {"in the text", 30, 12, true},    {"after the text", 110, 12, true}, {"in the left margin", 2, 12, false},
        {"in the right margin", 150, 12, false}, {"right of the edit", 170, 12, false}, {"below the edit", 30, 30, false},
    };
    for (const auto& c : cases) {
        const LRESULT r = edit->Perform(EM_CHARFROMPOS, 0, MakeLParam(c.X, c.Y));
        if (c.Answers) {
            EXPECT_GE(r, 0) << c.Name;
            // With ten characters, any answer from 0 to 10 is accepted; 10 is the position after
            // the last character, which a point past the end of the text may give.
            EXPECT_LE(r, 10) << c.Name;
        } else {
            EXPECT_EQ(r, LRESULT(-1)) << c.Name;
        }
    }
    // A point farther right in the text must give a later character than a point nearer the left.
    EXPECT_GT(edit->Perform(EM_CHARFROMPOS, 0, MakeLParam(60, 12)), edit->Perform(EM_CHARFROMPOS, 0, MakeLParam(20, 12)));
}

// AcceptInput judges a single user edit given the text before it and the text it would produce.
// Over-long text that shrinks is still accepted. A digits-only box checks only the characters the
// edit adds. Letter case rewrites the proposed text rather than rejecting it.
TEST_F(EditTest, InputRulesLimitTypingButNotCode)
{
    struct Case {
        const char* name;
        int maxLength;
        bool numbersOnly;
        TEditCharCase charCase;
        const char* previous;
        const char* proposed;
        bool accepted;
        const char* result;
    };
    const Case cases[] = {
        {"within the limit", 3, false, TEditCharCase::ecNormal, "ab", "abc", true, "abc"},
        {"beyond the limit", 3, false, TEditCharCase::ecNormal, "abc", "abcd", false, ""},
        {"shrinking an over-long text", 3, false, TEditCharCase::ecNormal, "abcdef", "abcde", true, "abcde"},
        {"no limit", 0, false, TEditCharCase::ecNormal, "abc", "abcdefgh", true, "abcdefgh"},
        {"digit", 0, true, TEditCharCase::ecNormal, "12", "123", true, "123"},
        {"letter among digits", 0, true, TEditCharCase::ecNormal, "12", "12a", false, ""},
        {"old letters stay", 0, true, TEditCharCase::ecNormal, "x1", "x12", true, "x12"},
        {"upper case", 0, false, TEditCharCase::ecUpperCase, "A", "Ab", true, "AB"},
        {"lower case", 0, false, TEditCharCase::ecLowerCase, "a", "aB", true, "ab"},
    };
    for (const Case& c : cases) {
        // A bare TEdit on the stack with no owner: AcceptInput is checked without a form or a
        // window.
        TEdit edit(nullptr);
        edit.SetMaxLength(c.maxLength);
        edit.SetNumbersOnly(c.numbersOnly);
        edit.SetCharCase(c.charCase);
        String proposed = QString::fromLatin1(c.proposed);
        // `proposed` is a variable, not a temporary, because AcceptInput may rewrite it, for
        // example to upper case. Its new value is compared only when the input was accepted.
        EXPECT_EQ(edit.AcceptInput(proposed, QString::fromLatin1(c.previous)), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(proposed, QString::fromLatin1(c.result)) << c.name;
        }
    }
    // Code is not held to the limit, but to the letter case.
    TEdit edit(nullptr);
    // A limit of 2 does not stop code from setting a six-letter text.
    edit.SetMaxLength(2);
    edit.SetText(QStringLiteral("longer"));
    EXPECT_EQ(edit.Text(), QStringLiteral("longer"));
    // Setting the case converts the text already held, and later SetText calls are converted as
    // well.
    edit.SetCharCase(TEditCharCase::ecUpperCase);
    EXPECT_EQ(edit.Text(), QStringLiteral("LONGER"));
    edit.SetText(QStringLiteral("mixed"));
    EXPECT_EQ(edit.Text(), QStringLiteral("MIXED"));
}

// The edit masks its text with the character it was given, as a grid paints
// its password cells, whether the character comes before or after the window.
TEST_F(EditTest, APasswordEditShowsItsOwnPasswordCharacter)
{
    form->HandleNeeded();
    TEdit* before = Add<TEdit>(10, 10);
    before->SetPasswordChar(u'#');
    before->SetText(QStringLiteral("ab"));
    before->HandleNeeded();
    TEdit* after = Add<TEdit>(10, 40);
    after->SetText(QStringLiteral("abc"));
    after->HandleNeeded();
    // The mask character set after the window exists must reach the live widget, just as one set
    // before the window does.
    after->SetPasswordChar(u'*');
    auto* first = qobject_cast<QLineEdit*>(before->Handle());
    auto* second = qobject_cast<QLineEdit*>(after->Handle());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->displayText(), QStringLiteral("##"));
    EXPECT_EQ(second->displayText(), QStringLiteral("***"));
    // A null QChar turns masking off again, and the widget shows the plain text.
    after->SetPasswordChar(QChar());
    EXPECT_EQ(second->displayText(), QStringLiteral("abc"));
}

TEST_F(EditTest, TypingFiresOnChangeAndStopsAtMaxLength)
{
    form->HandleNeeded();
    TEdit* edit = Add<TEdit>(10, 10);
    edit->SetMaxLength(4);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->HandleNeeded();
    // Six letters are typed against a limit of 4: the first four are accepted and each fires
    // OnChange once, while 'e' and 'f' are refused and fire nothing. Typing marks the edit as
    // Modified.
    TypeInto(edit->Handle(), QStringLiteral("abcdef"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abcd"));
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(edit->Modified());
}

// Whatever way the user brings text in, what no file of the program can
// hold stays out; what the program itself sets stands.
TEST_F(EditTest, TextTheUserBringsInLosesWhatNoFileCanHold)
{
    form->HandleNeeded();
    form->Show();
    TEdit* edit = Add<TEdit>(10, 10);
    edit->SetFocus();
    const QChar lone(char16_t(0xD800));
    // Each entry is a clipboard text and what must remain of it. The first three mix kept letters
    // with control characters, noncharacters and `lone`, all of which must drop out. The last
    // holds an accented letter and a character stored as a surrogate pair, which must both stay
    // whole.
    const struct {
        String Clip;
        String Result;
    } pastes[] = {
        {QStringLiteral("pump\u00011"), QStringLiteral("pump1")},
        {QString(QChar(0)) + QStringLiteral("a\u0008b\u000Bc\u001F"), QStringLiteral("abc")},
        {QStringLiteral("x\uFFFEy\uFFFF") + lone + QStringLiteral("z"), QStringLiteral("xyz")},
        {QStringLiteral("\u00C4l\U0001F600"), QStringLiteral("\u00C4l\U0001F600")},
    };
    for (const auto& p : pastes) {
        // Each paste starts from "[]" with the caret between the brackets, so the kept text must
        // land inside them and nowhere else.
        edit->SetText(QStringLiteral("[]"));
        edit->SetSelStart(1);
        int changes = 0;
        // The handler is set after SetText, so only the paste is counted. A paste that drops
        // characters must still report exactly one change.
        edit->OnChange = [&](TObject*) { ++changes; };
        QGuiApplication::clipboard()->setText(p.Clip);
        // The key carries the control character that Ctrl+V produces, as a real keyboard would
        // send it.
        Simulate::Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        EXPECT_EQ(edit->Text(), QStringLiteral("[") + p.Result + QStringLiteral("]")) << p.Clip.toStdString();
        // The caret sits one past the kept text. For example, "pump1" puts it at 1 + 5 = 6; in the
        // last paste the surrogate pair counts as two units, so the caret lands at 1 + 4 = 5.
        EXPECT_EQ(edit->SelStart(), 1 + p.Result.size()) << "the caret stands after what was kept";
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(edit->Modified());
        // Clearing the handler matters because the next loop's SetText would otherwise call a
        // lambda holding a reference to this loop's `changes`, which no longer exists by then.
        edit->OnChange = nullptr;
    }

    // An input method commits a whole text at once.
    edit->SetText(String());
    // One commit event brings in the whole string at once; the noncharacter and the control
    // character must drop out while the accented letter stays.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("a\uFFFEb\u0001\u00E8"));
    QApplication::sendEvent(edit->Handle(), &commit);
    EXPECT_EQ(edit->Text(), QStringLiteral("ab\u00E8"));

    // Text set by the program keeps a control character that user input would lose.
    edit->SetText(QStringLiteral("x\u0001y"));
    EXPECT_EQ(edit->Text(), QStringLiteral("x\u0001y")) << "the program's own text stands";
}

// A box with no length limit holds every character it is given: Qt's own
// line edit would keep 32,767 of them and drop the rest without a word, so a
// long cell opened in an editor and stored again would lose its tail. Each
// box is made with a limit first (0 or 15) that then goes back to none; the
// text is set by the program, then pasted by the user through Paste.
template <class TBox>
void ExpectALongTextKeptWhole(const std::function<TBox*()>& Make, const std::function<void(TBox*)>& Paste)
{
    // 40,000 characters, more than the amount the existing comment above says a plain line edit
    // keeps.
    const String longText(40000, QLatin1Char('w'));
    // Starting from 15 checks that going back to 0 really lifts a limit the window had already
    // received; starting from 0 covers a box that never had one.
    for (int limitBefore : {0, 15}) {
        TBox* box = Make();
        box->SetMaxLength(limitBefore);
        // The window is made between the two SetMaxLength calls, so the first limit reaches the
        // widget before it is taken away.
        box->HandleNeeded();
        box->SetMaxLength(0);
        box->SetText(longText);
        EXPECT_EQ(box->Text().size(), longText.size()) << "set, limit before " << limitBefore;

        // Emptying the box first means the pasted text becomes the whole content, and its size
        // compares directly with longText.
        box->SetText(String());
        QGuiApplication::clipboard()->setText(longText);
        Paste(box);
        EXPECT_EQ(box->Text().size(), longText.size()) << "pasted, limit before " << limitBefore;
    }
}

TEST_F(EditTest, ABoxWithNoLimitKeepsALongTextWholeHoweverItComes)
{
    form->HandleNeeded();
    form->Show();
    ExpectALongTextKeptWhole<TEdit>([&] { return Add<TEdit>(10, 10); },
                                    [](TEdit* edit) {
                                        // The focus is set first so that the paste key goes to the
                                        // edit, just as a user's would.
                                        edit->SetFocus();
                                        Simulate::Key(edit, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
                                    });
}

TEST_F(EditTest, KeyPressHandlerCanSwallowACharacter)
{
    form->HandleNeeded();
    TEdit* edit = Add<TEdit>(10, 10);
    // The handler gets the character by reference; replacing it with a null QChar swallows it, so
    // the period never reaches the text.
    edit->OnKeyPress = [](TObject*, QChar& key) {
        if (key == u'.') key = QChar();
    };
    edit->HandleNeeded();
    for (QChar ch : QStringLiteral("1.2")) {
        // Only digits and the period occur in the input, so this mapping covers every character
        // sent.
        const int key = ch == u'.' ? Qt::Key_Period : Qt::Key_0 + ch.digitValue();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit->Handle(), &press);
    }
    EXPECT_EQ(edit->Text(), QStringLiteral("12"));
}

// Focus from the keyboard or from code selects the whole text, so what the
// user types replaces it; a click places the caret and selects nothing.
TEST_F(EditTest, AutoSelectOnFocusFromTheKeyboardOrCodeButNotFromAClick)
{
    TEdit* first = Add<TEdit>(10, 10);
    TEdit* second = Add<TEdit>(10, 40);
    TEdit* plain = Add<TEdit>(10, 70);
    first->SetText(QStringLiteral("192"));
    second->SetText(QStringLiteral("168"));
    plain->SetText(QStringLiteral("205"));
    // Only `plain` turns AutoSelect off; the other two keep their default, which the checks below
    // show selects the text on focus.
    plain->SetAutoSelect(false);
    form->SetBounds(0, 0, 200, 120);
    form->Show();
    Application->ProcessMessages();   // the window system activates the window
    // The keys go where the window system has the focus.
    auto focusWidget = [] {
        QWidget* w = QApplication::focusWidget();
        if (!w) throw std::runtime_error("no widget has the focus");
        return w;
    };

    // The first edit gets the focus when the form shows, and with AutoSelect on its whole text is
    // selected.
    ASSERT_TRUE(first->Focused());
    EXPECT_EQ(first->SelText(), QStringLiteral("192")) << "the focus given when the form shows";

    Simulate::Key(first, Qt::Key_Tab, {}, QStringLiteral("\t"));
    ASSERT_TRUE(second->Focused());
    EXPECT_EQ(second->SelText(), QStringLiteral("168")) << "Tab";
    // With "168" fully selected after Tab, the single typed character replaces all of it.
    TypeInto(focusWidget(), QStringLiteral("7"));
    EXPECT_EQ(second->Text(), QStringLiteral("7")) << "typing replaces the selected text";

    Simulate::Key(second, Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    ASSERT_TRUE(first->Focused());
    EXPECT_EQ(first->SelText(), QStringLiteral("192")) << "Shift+Tab";

    // Focus from code selects the current text, which by now is "7".
    second->SetFocus();
    EXPECT_EQ(second->SelText(), QStringLiteral("7")) << "SetFocus";

    plain->SetFocus();
    EXPECT_EQ(plain->SelLength(), 0) << "AutoSelect off";
    // With nothing selected and the caret at 0, the typed "1" goes in front: "1205".
    TypeInto(focusWidget(), QStringLiteral("1"));
    EXPECT_EQ(plain->Text(), QStringLiteral("1205"));

    // A click at the end of the text: the caret goes there, nothing is selected.
    auto* line = static_cast<QLineEdit*>(first->Handle());
    // A point 4 pixels in from the right edge at mid-height lies past the end of "192", so the
    // click puts the caret at 3.
    const QPoint end(line->width() - 4, line->height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, end);
    ASSERT_TRUE(first->Focused());
    EXPECT_EQ(first->SelLength(), 0);
    EXPECT_EQ(first->SelStart(), 3);
    TypeInto(focusWidget(), QStringLiteral("0"));
    EXPECT_EQ(first->Text(), QStringLiteral("1920"));
}

TEST_F(EditTest, ColourAndFontColourReachTheWidget)
{
    TEdit* edit = Add<TEdit>(10, 10);
    edit->HandleNeeded();
    // The control colour is expected in the palette's Base role and the font colour in its Text
    // role.
    edit->SetColor(clYellow);
    edit->Font()->SetColor(clRed);
    const QPalette palette = edit->Handle()->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(255, 0, 0));
}

// ---- Combo box -------------------------------------------------------------------------

using ComboTest = FormFixture;

TEST_F(ComboTest, ListOnlyComboShowsItsEntries)
{
    TComboBox* combo = Add<TComboBox>(10, 10);
    // List-only style: the text can only be one of the entries or empty.
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    int events = 0;
    combo->OnChange = combo->OnSelect = combo->OnClick = [&](TObject*) { ++events; };
    // The quoted field keeps its inner space, which makes "Start Break" one entry at index 1.
    combo->Items()->SetCommaText(QStringLiteral("Normal,\"Start Break\",Other"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), QString());
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), QStringLiteral("Start Break"));
    // "other" finds "Other" at index 2, so the match ignores letter case.
    combo->SetText(QStringLiteral("other"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    // A text that matches no entry leaves the chosen entry as it was, here still 2.
    combo->SetText(QStringLiteral("not listed"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    // An index past the end clears the choice to -1 instead of failing.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetItemIndex(0);
    // The widget of a hidden combo takes its entries when it shows, and then follows them at once.
    form->Show();
    auto* widget = static_cast<QComboBox*>(combo->Handle());
    EXPECT_EQ(widget->count(), 3);
    EXPECT_EQ(widget->currentIndex(), 0);
    EXPECT_EQ(widget->currentText(), QStringLiteral("Normal"));
    // Code fires nothing.
    EXPECT_EQ(events, 0);
    // Clearing the list clears the choice as well and empties the widget at once.
    combo->Items()->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(widget->count(), 0);
}

TEST_F(ComboTest, AHiddenComboFilledEntryByEntryShowsThemAllWhenShownOrOpened)
{
    // The same path is run twice: once ending with the combo shown, and once, as an editable
    // combo, ending with its list opened.
    for (const bool open : {false, true}) {
        TComboBox* combo = Add<TComboBox>(10, 10);
        combo->SetStyle(open ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList);
        combo->SetVisible(false);
        form->Show();
        combo->Items()->Add(QStringLiteral("early"));
        combo->SetItemIndex(0);
        // The widget is fetched while the combo is still hidden, so the 500 entries added
        // afterwards reach a window that is not shown.
        auto* widget = static_cast<QComboBox*>(combo->Handle());
        for (int i = 0; i < 500; ++i) combo->Items()->Add(QStringLiteral("entry %1").arg(i));
        // "entry 250" sits at index 251, because "early" holds index 0.
        combo->SetText(QStringLiteral("entry 250"));
        if (open) {
            combo->SetDroppedDown(true);
            EXPECT_TRUE(combo->DroppedDown());
        } else {
            combo->SetVisible(true);
        }
        // 1 + 500 entries, all of which must be in the widget once it is shown or opened.
        EXPECT_EQ(widget->count(), 501) << open;
        EXPECT_EQ(widget->currentIndex(), 251) << open;
        EXPECT_EQ(widget->currentText(), QStringLiteral("entry 250")) << open;
        if (open) {
            EXPECT_EQ(widget->lineEdit()->text(), QStringLiteral("entry 250"));
            combo->SetDroppedDown(false);
        }
        // Deleting the combo leaves the next round a form with no earlier combo on it.
        delete combo;
    }
}

// The default style is editable: a text that matches no entry is kept as free text with ItemIndex
// -1.
TEST_F(ComboTest, EditableComboKeepsFreeText)
{
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->Items()->SetCommaText(QStringLiteral("alpha,beta"));
    combo->SetText(QStringLiteral("beta"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetText(QStringLiteral("gamma"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), QStringLiteral("gamma"));
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), QStringLiteral("alpha"));
    combo->HandleNeeded();
    EXPECT_EQ(static_cast<QComboBox*>(combo->Handle())->currentText(), QStringLiteral("alpha"));
}

TEST_F(ComboTest, UserChoiceFiresClickThenSelectOrChange)
{
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items()->SetCommaText(QStringLiteral("a,b,c"));
    std::vector<std::string> order;
    combo->OnClick = [&](TObject*) { order.push_back("click:" + combo->Text().toStdString()); };
    combo->OnChange = [&](TObject*) { order.push_back("change"); };
    // UserSelect acts as the user would: OnClick already sees the new text "c", and OnChange
    // follows because no OnSelect is set yet.
    combo->UserSelect(2);
    EXPECT_EQ(order, (std::vector<std::string>{"click:c", "change"}));
    order.clear();
    // Once OnSelect is assigned, the expected order below shows a pick from the list reporting
    // select in place of change.
    combo->OnSelect = [&](TObject*) { order.push_back("select"); };
    combo->HandleNeeded();
    // Through the widget, as a pick from its list.
    emit static_cast<QComboBox*>(combo->Handle())->activated(1);
    EXPECT_EQ(order, (std::vector<std::string>{"click:b", "select"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
}

// A pick from the opened list is the combo's choice by the time the close-up
// is reported; a list closed without a pick, or closed when it is not open,
// keeps the choice and fires only what happened.
TEST_F(ComboTest, AClickedEntryIsChosenWhenTheCloseUpIsReported)
{
    // The interval is saved here so it can be put back at the end; the interval 0 takes effect for
    // the clicks below.
    const int savedInterval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0); // Qt ignores a release right after the list opened
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items()->SetCommaText(QStringLiteral("a,b,c"));
    combo->SetItemIndex(1);
    std::vector<std::string> order;
    combo->OnCloseUp = [&](TObject*) { order.push_back("closeup:" + combo->Text().toStdString()); };
    combo->OnSelect = [&](TObject*) { order.push_back("select:" + combo->Text().toStdString()); };
    form->Show();
    auto* widget = static_cast<QComboBox*>(combo->Handle());

    // Closing a list that is not open fires nothing.
    combo->SetDroppedDown(false);
    EXPECT_TRUE(order.empty());

    combo->SetDroppedDown(true);
    QAbstractItemView* view = widget->view();
    ASSERT_TRUE(view->isVisible());
    // Clicks the centre of entry 2's cell in the open list's viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_FALSE(combo->DroppedDown());
    // The close-up already sees "c" and comes before the select, so a close-up handler can read
    // the new choice.
    EXPECT_EQ(order, (std::vector<std::string>{"closeup:c", "select:c"}));
    order.clear();

    combo->SetDroppedDown(true);
    // Hovering over entry 0 without a click must not change the choice: closing keeps 2, and only
    // the close-up fires.
    QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(0, 0)).center());
    combo->SetDroppedDown(false);
    EXPECT_EQ(order, (std::vector<std::string>{"closeup:c"}));
    EXPECT_EQ(combo->ItemIndex(), 2);
    QApplication::setDoubleClickInterval(savedInterval);
}

// The press that opens the list may be let go over the box at once, within a
// double click's time or long after, and may itself be the second press of a
// double click: the list stays open. Dragged down into the list, the same
// press picks the entry it is let go over.
TEST_F(ComboTest, ThePressThatOpensTheListLeavesItOpenHoweverLongItIsHeld)
{
    const int savedInterval = QApplication::doubleClickInterval();
    // Short, so that holding past it costs the test little time.
    const int interval = 40;
    QApplication::setDoubleClickInterval(interval);
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items()->SetCommaText(QStringLiteral("a,b,c"));
    combo->SetItemIndex(0);
    int closeUps = 0;
    combo->OnCloseUp = [&](TObject*) { ++closeUps; };
    form->Show();
    // A point 6 pixels in from the right edge at mid-height, where the drop button lies.
    const TPoint arrow{combo->Width() - 6, combo->Height() / 2};
    Simulate::TPointer pointer;

    struct Case {
        const char* Name;
        bool Double;  // a click just before, at the same spot
        int Hold;
    };
    // The holds cover no wait, half the interval and twice the interval, each both alone and as
    // the second press of a double click.
    const Case cases[] = {{"let go at once", false, 0},
                          {"held a little", false, interval / 2},
                          {"held past a double click's time", false, 2 * interval},
                          {"second press of a double click", true, 0},
                          {"second press of a double click, held long", true, 2 * interval}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Double) {
            // For the double cases, one click opens the list and a second click a full 2 ×
            // interval later closes it again; the press below then comes only interval / 4 later,
            // close enough to count as a double click.
            pointer.Click(combo, arrow, 1000);
            ASSERT_TRUE(combo->DroppedDown());
            pointer.Click(combo, arrow, interval * 2);
            ASSERT_FALSE(combo->DroppedDown());
        }
        pointer.Press(combo, arrow, c.Double ? interval / 4 : 1000);
        ASSERT_TRUE(combo->DroppedDown());
        // Holds longer than the interval are also waited out in real time before the release.
        if (c.Hold > interval) QTest::qWait(c.Hold);
        // The count is reset after the list has opened, so only what the release does is counted.
        closeUps = 0;
        pointer.Release(combo, arrow, c.Hold);
        EXPECT_TRUE(combo->DroppedDown());
        EXPECT_EQ(closeUps, 0);
        // A click on the box closes it again and picks nothing.
        pointer.Click(combo, arrow, 1000);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 0);
    }

    auto* widget = static_cast<QComboBox*>(combo->Handle());
    pointer.Press(combo, arrow, 1000);
    ASSERT_TRUE(combo->DroppedDown());
    QAbstractItemView* view = widget->view();
    // The list is a window of its own: the point over its last entry, in the combo's terms.
    const QPoint item = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(2, 0)).center()) -
                        widget->mapToGlobal(QPoint(0, 0));
    const TPoint over{item.x(), item.y()};
    // The same press that opened the list is dragged over entry 2, held past the interval, and let
    // go there, which picks the entry and closes the list.
    pointer.Move(combo, over, 10);
    QTest::qWait(2 * interval);
    pointer.Release(combo, over, 10);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2) << "picked by letting go over it";
    QApplication::setDoubleClickInterval(savedInterval);
}

// F4, Alt+Down and Alt+Up each open a closed list and close an open one,
// in either style; closing keeps the entry chosen in the list, and takes
// none when nobody chose one.
TEST_F(ComboTest, TheListKeysOpenAndCloseTheListKeepingTheChosenEntry)
{
    // Each case gives the key that opens the list and the one that closes it, with their
    // modifiers, across both styles. Every key serves as an opener in some case and as a closer in
    // another.
    struct Case {
        TComboBoxStyle Style;
        Qt::Key Open;
        Qt::KeyboardModifiers OpenMods;
        Qt::Key Close;
        Qt::KeyboardModifiers CloseMods;
    };
    const Case cases[] = {
        {TComboBoxStyle::csDropDown, Qt::Key_Down, Qt::AltModifier, Qt::Key_Up, Qt::AltModifier},
        {TComboBoxStyle::csDropDown, Qt::Key_Up, Qt::AltModifier, Qt::Key_F4, Qt::NoModifier},
        {TComboBoxStyle::csDropDown, Qt::Key_F4, Qt::NoModifier, Qt::Key_Down, Qt::AltModifier},
        {TComboBoxStyle::csDropDownList, Qt::Key_Up, Qt::AltModifier, Qt::Key_Up, Qt::AltModifier},
        {TComboBoxStyle::csDropDownList, Qt::Key_Down, Qt::AltModifier, Qt::Key_Down, Qt::AltModifier},
    };
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->Items()->SetCommaText(QStringLiteral("a,b,c"));
    int picks = 0;
    combo->OnSelect = [&](TObject*) { ++picks; };
    form->Show();
    for (const Case& c : cases) {
        // A number that tells the cases apart in a failure message: the style times 100 plus the
        // opening key's code.
        SCOPED_TRACE(int(c.Style) * 100 + c.Open);
        combo->SetStyle(c.Style);
        // Each case starts with no entry chosen and the focus on the combo, so that both the open
        // key and the check for "nothing chosen" begin from the same state.
        combo->SetItemIndex(-1);
        combo->SetFocus();
        picks = 0;
        // Opened and closed untouched: nothing is chosen.
        Simulate::Key(combo, c.Open, c.OpenMods);
        ASSERT_TRUE(combo->DroppedDown());
        // Once the list is open it has the keys, so the closing key and Down are sent to the list
        // view itself.
        QAbstractItemView* list = static_cast<QComboBox*>(combo->Handle())->view();
        QTest::keyClick(list, c.Close, c.CloseMods);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_EQ(picks, 0);
        // Opened on b, moved to c and closed: c is chosen.
        combo->SetItemIndex(1);
        Simulate::Key(combo, c.Open, c.OpenMods);
        ASSERT_TRUE(combo->DroppedDown());
        // Down moves from b to c inside the list; closing then makes c the choice and fires
        // OnSelect once.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, c.Close, c.CloseMods);
        EXPECT_FALSE(combo->DroppedDown());
        EXPECT_EQ(combo->ItemIndex(), 2);
        EXPECT_EQ(combo->Text(), QStringLiteral("c"));
        EXPECT_EQ(picks, 1);
    }
}

// One combo serves both styles in turn: when it stops being editable, the
// edit field Qt drops afterwards must not take the focus with it.
TEST_F(ComboTest, AComboThatStopsBeingEditableKeepsTheFocus)
{
    TComboBox* combo = Add<TComboBox>(10, 10);
    TEdit* other = Add<TEdit>(10, 60);
    combo->Items()->SetCommaText(QStringLiteral("a,b"));
    form->Show();
    combo->SetFocus();
    ASSERT_TRUE(combo->Focused());
    // Typing while the combo is still editable brings its line edit into use before the style
    // changes.
    Simulate::Type(combo, "b");
    // As a grid editor: hidden at the end of one edit, shown list-only for the next.
    other->SetFocus();
    combo->SetVisible(false);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->SetItemIndex(0);
    combo->SetVisible(true);
    combo->SetFocus();
    ASSERT_TRUE(combo->Focused());
    // Runs the pending deletions, which include the edit field the style change dropped, and then
    // the remaining events. If that deletion took the focus away, the checks below would see it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(QApplication::focusWidget(), combo->Handle()) << "the keys reach the combo";
}

TEST_F(ComboTest, TypingIntoAnEditableComboFiresOnChange)
{
    form->HandleNeeded();
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->Items()->SetCommaText(QStringLiteral("alpha,beta"));
    std::vector<int> indexes;
    combo->OnChange = [&](TObject*) { indexes.push_back(combo->ItemIndex()); };
    combo->HandleNeeded();
    QLineEdit* line = static_cast<QComboBox*>(combo->Handle())->lineEdit();
    ASSERT_NE(line, nullptr);
    // Each typed letter fires OnChange. Only after the last one does "beta" match an entry, so the
    // first three report -1 and the fourth reports 1.
    TypeInto(line, QStringLiteral("beta"));
    EXPECT_EQ(combo->Text(), QStringLiteral("beta"));
    EXPECT_EQ(indexes, (std::vector<int>{-1, -1, -1, 1}));
}

TEST_F(ComboTest, TextPastedIntoAnEditableComboLosesWhatNoFileCanHold)
{
    form->HandleNeeded();
    form->Show();
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->Items()->SetCommaText(QStringLiteral("alpha,beta"));
    combo->HandleNeeded();
    QLineEdit* line = static_cast<QComboBox*>(combo->Handle())->lineEdit();
    ASSERT_NE(line, nullptr);
    line->setFocus();
    // The control character and the noncharacter must drop out; the tab and the character outside
    // the basic plane stay.
    QGuiApplication::clipboard()->setText(QStringLiteral("pu\u0001mp\uFFFF\t1\U0001F600"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo->Text(), QStringLiteral("pump\t1\U0001F600"));

    combo->SetText(QStringLiteral("x\u0001"));
    EXPECT_EQ(combo->Text(), QStringLiteral("x\u0001")) << "the program's own text stands";
}

TEST_F(ComboTest, AnEditableComboWithNoLimitKeepsALongTextWhole)
{
    form->HandleNeeded();
    form->Show();
    // Runs the same long-text check as for the edit; the paste goes through the combo's line edit.
    ExpectALongTextKeptWhole<TComboBox>([&] { return Add<TComboBox>(10, 10); },
                                        [](TComboBox* combo) {
                                            QLineEdit* line = static_cast<QComboBox*>(combo->Handle())->lineEdit();
                                            ASSERT_NE(line, nullptr);
                                            line->setFocus();
                                            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                                        });
}

TEST_F(ComboTest, SortingKeepsTheChosenEntry)
{
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    // Entry 0 is "zeta". After sorting it moves to index 2, and the choice must move with it.
    combo->Items()->SetCommaText(QStringLiteral("zeta,alpha,mu"));
    combo->SetItemIndex(0);
    combo->SetSorted(true);
    EXPECT_EQ(combo->Items()->CommaText(), QStringLiteral("alpha,mu,zeta"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), QStringLiteral("zeta"));
}

// ---- Check box and radio button -------------------------------------------------------------

using ButtonsTest = FormFixture;

TEST_F(ButtonsTest, CheckBoxClicksWheneverCheckedChanges)
{
    TCheckBox* box = Add<TCheckBox>(10, 10);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    // The second SetChecked(true) changes nothing and so fires nothing; only real changes count.
    box->SetChecked(true);
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
    // Going to grayed is a change and fires OnClick; a grayed box does not report Checked.
    box->SetState(TCheckBoxState::cbGrayed);
    EXPECT_EQ(clicks, 3);
    EXPECT_FALSE(box->Checked());

    // The user's click goes round the states; grayed only when allowed.
    box->SetState(TCheckBoxState::cbUnchecked);
    box->HandleNeeded();
    auto* widget = static_cast<QCheckBox*>(box->Handle());
    std::vector<TCheckBoxState> states;
    box->OnClick = [&](TObject*) { states.push_back(box->State()); };
    // Without AllowGrayed, clicks alternate between checked and unchecked. With it, a click goes
    // from unchecked to checked, then grayed, then unchecked, which is the order the recorded
    // states must show.
    widget->click();
    widget->click();
    box->SetAllowGrayed(true);
    widget->click();
    widget->click();
    widget->click();
    EXPECT_EQ(states, (std::vector<TCheckBoxState>{TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked,
                                                   TCheckBoxState::cbChecked, TCheckBoxState::cbGrayed,
                                                   TCheckBoxState::cbUnchecked}));
    EXPECT_EQ(widget->checkState(), Qt::Unchecked);
    // A change from code must reach the widget's own check state.
    box->SetChecked(true);
    EXPECT_EQ(widget->checkState(), Qt::Checked);
}

// The focus mark shows once the keyboard has moved the focus, not before:
// a check box focused by code looks as it does unfocused, one reached by Tab
// shows the mark, and Space toggles it.
TEST_F(ButtonsTest, CheckBoxShowsTheFocusMarkOnceTheKeyboardMovesTheFocus)
{
    // The edit is added first, so it takes the focus when the form shows and the box starts out
    // unfocused.
    TEdit* edit = Add<TEdit>(10, 10);
    TCheckBox* box = Add<TCheckBox>(10, 40);
    box->SetCaption(QStringLiteral("Disable DALI Scan"));
    box->SetWidth(150);
    form->SetBounds(0, 0, 200, 80);
    form->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(edit->Focused());
    // Grabs only the box's own widget, so the images compare the box's look alone.
    auto look = [&] { return box->Handle()->grab().toImage(); };
    const QImage unfocused = look();

    box->SetFocus();
    ASSERT_TRUE(box->Focused());
    EXPECT_EQ(look(), unfocused) << "focus from code draws no mark while the mouse is in use";

    edit->SetFocus();
    Simulate::Key(edit, Qt::Key_Tab, {}, QStringLiteral("\t"));
    ASSERT_TRUE(box->Focused());
    const QImage marked = look();
    EXPECT_NE(marked, unfocused) << "Tab draws the focus mark";
    // The mark is around the caption, right of the box itself.
    const int indicator = box->Handle()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    bool changedBesideTheBox = false;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = indicator + 2; x < marked.width(); ++x)
            changedBesideTheBox = changedBesideTheBox || marked.pixel(x, y) != unfocused.pixel(x, y);
    EXPECT_TRUE(changedBesideTheBox);

    // Space on the focused box checks it, since it was unchecked, and leaves the focus where it
    // was.
    Simulate::Key(box, Qt::Key_Space, {}, QStringLiteral(" "));
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(box->Focused());
}

TEST_F(ButtonsTest, RadioButtonsOfOneParentExcludeEachOther)
{
    TGroupBox* group = Add<TGroupBox>(10, 100);
    TRadioButton* a = Add<TRadioButton>(10, 10);
    TRadioButton* b = Add<TRadioButton>(10, 30);
    // `other` lives in the group box, so it belongs to a different set of exclusive buttons from a
    // and b.
    TRadioButton* other = Add<TRadioButton>(10, 20, group);
    other->SetChecked(true);
    std::vector<std::string> clicks;
    a->OnClick = [&](TObject*) { clicks.push_back("a"); };
    b->OnClick = [&](TObject*) { clicks.push_back("b"); };
    // Checking a fires a's OnClick. Checking b then fires b's and unchecks a without firing a's
    // again, which is why only two clicks are recorded.
    a->SetChecked(true);
    EXPECT_TRUE(a->Checked());
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked()); // another parent, another group
    b->SetChecked(false);          // clearing clicks nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"}));

    // A user's click on a checked button leaves it checked.
    a->SetChecked(true);
    a->HandleNeeded();
    b->HandleNeeded();
    // A click on a checked radio button must not uncheck it, either in the control or in the
    // widget.
    static_cast<QRadioButton*>(a->Handle())->click();
    EXPECT_TRUE(a->Checked());
    EXPECT_TRUE(static_cast<QRadioButton*>(a->Handle())->isChecked());
    // Clicking b through its widget moves the check to b and unchecks a, in the control and in a's
    // widget alike.
    static_cast<QRadioButton*>(b->Handle())->click();
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(static_cast<QRadioButton*>(a->Handle())->isChecked());
}

TEST_F(ButtonsTest, ButtonClickSetsTheFormsModalResultThenFiresOnClick)
{
    TButton* ok = Add<TButton>(10, 10);
    ok->SetModalResult(mrOk);
    TModalResult seen = -1;
    // The handler reads the form's ModalResult, proving that the button set it before OnClick ran.
    ok->OnClick = [&](TObject*) { seen = form->ModalResult(); };
    ok->Click();
    EXPECT_EQ(seen, mrOk);
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(ButtonsTest, OkButtonClosesAModalFormWithItsResult)
{
    TTestSeams seams;
    TButton* ok = Add<TButton>(10, 10);
    ok->SetModalResult(mrOk);
    bool clicked = false;
    ok->OnClick = [&](TObject*) { clicked = true; };
    // The answer clicks the OK button's widget while the form is modal. ShowModal must return the
    // button's mrOk, which differs from the mrCancel also passed to AnswerModal.
    seams.AnswerModal([&](TCustomForm&) { static_cast<QPushButton*>(ok->Handle())->click(); }, mrCancel);
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(clicked);
}

TEST_F(ButtonsTest, AnErrorInAHandlerBecomesAnErrorBox)
{
    TTestSeams seams;
    TComboBox* combo = Add<TComboBox>(10, 10);
    combo->Items()->SetCommaText(QStringLiteral("a,b"));
    // The handler throws an Exception. Emitting the pick must not pass the exception out; instead
    // a single error box carries its message.
    combo->OnSelect = [](TObject*) { throw Exception(QStringLiteral("Broken handler")); };
    combo->HandleNeeded();
    EXPECT_NO_THROW(emit static_cast<QComboBox*>(combo->Handle())->activated(1));
    ASSERT_EQ(seams.Boxes.size(), 1u);
    EXPECT_TRUE(seams.Boxes[0].Text.startsWith(QStringLiteral("Broken handler")));
    EXPECT_EQ(seams.Boxes[0].Icon, TMsgBoxIcon::Error);
    // The choice itself stands.
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ButtonsTest, EnterAndEscapeClickOnlyTheirButtons)
{
    // Only a button that can take the focus answers, so the form is shown.
    form->SetBounds(0, 0, 300, 100);
    form->Show();
    TButton* ok = Add<TButton>(10, 10);
    TButton* cancel = Add<TButton>(100, 10);
    TButton* plain = Add<TButton>(200, 10);
    std::vector<std::string> clicks;
    ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
    plain->OnClick = [&](TObject*) { clicks.push_back("plain"); };
    // Sends the dialog key to a single button; 1 means the button took the key and clicked, 0
    // means it did not.
    auto dialogKey = [&](TControl* c, WORD key) { return c->Perform(CM_DIALOGKEY, key, 0); };

    // Neither is set: nobody answers.
    EXPECT_EQ(dialogKey(ok, VK_RETURN), 0);
    EXPECT_EQ(dialogKey(cancel, VK_ESCAPE), 0);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    // Enter clicks only the default button and Escape only the cancel button, so exactly one "ok"
    // and one "cancel" are recorded.
    EXPECT_EQ(dialogKey(ok, VK_RETURN), 1);
    EXPECT_EQ(dialogKey(ok, VK_ESCAPE), 0);
    EXPECT_EQ(dialogKey(cancel, VK_ESCAPE), 1);
    EXPECT_EQ(dialogKey(cancel, VK_RETURN), 0);
    EXPECT_EQ(dialogKey(plain, VK_RETURN), 0);
    // A disabled default button does not click.
    ok->SetEnabled(false);
    EXPECT_EQ(dialogKey(ok, VK_RETURN), 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(ButtonsTest, AcceleratorsAreFoundIgnoringCase)
{
    // Matching ignores case both ways: 'o' finds "&Open" and 'N' finds "Ope&n".
    EXPECT_TRUE(IsAccel(u'o', QStringLiteral("&Open")));
    EXPECT_TRUE(IsAccel(u'N', QStringLiteral("Ope&n")));
    EXPECT_FALSE(IsAccel(u'O', QStringLiteral("Open")));
    // "&&" is an escaped ampersand and marks no accelerator.
    EXPECT_FALSE(IsAccel(u'&', QStringLiteral("A && B")));
    // "&&" becomes "&", "&E" marks E, and the trailing "&" is kept as text. The accelerator's
    // index counts in the stripped text: "Save & " is 7 characters, so E sits at 7.
    const TAccelText a = StripAccelChar(QStringLiteral("Save && &Exit&"));
    EXPECT_EQ(a.Text, QStringLiteral("Save & Exit&"));
    EXPECT_EQ(a.AccelIndex, 7);
    EXPECT_EQ(a.Accel, u'E');
}

// ---- List box ---------------------------------------------------------------------------------

using ListBoxTest = FormFixture;

TEST_F(ListBoxTest, CodeSelectsSilentlyTheUserWithOnClick)
{
    TListBox* list = Add<TListBox>(10, 10);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->Items()->SetCommaText(QStringLiteral("Beta,alpha,gamma"));
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_FALSE(list->Selected(0));
    // An index past the end clears the choice to -1, silently, just as code changes never fire
    // OnClick.
    list->SetItemIndex(9);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    // Asking whether entry 3 is selected in a three-entry list throws EStringListError.
    EXPECT_THROW(list->Selected(3), EStringListError);

    list->HandleNeeded();
    auto* widget = static_cast<QListWidget*>(list->Handle());
    EXPECT_EQ(widget->count(), 3);
    // A change made on the widget counts as the user's choice and fires OnClick.
    widget->setCurrentRow(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    // SetItemIndex from code moves the widget's current row and its selection, without firing
    // OnClick.
    list->SetItemIndex(0);
    EXPECT_EQ(widget->currentRow(), 0);
    EXPECT_TRUE(widget->item(0)->isSelected());
    EXPECT_FALSE(widget->item(2)->isSelected());
    EXPECT_EQ(clicks, 1);
    // UserSelect stands for a user's choice and fires OnClick.
    list->UserSelect(1);
    EXPECT_EQ(clicks, 2);
    int doubleClicks = 0;
    list->OnDblClick = [&](TObject*) { ++doubleClicks; };
    // Emitting the signal stands for a double click on the widget's entry 1.
    emit widget->itemDoubleClicked(widget->item(1));
    EXPECT_EQ(doubleClicks, 1);
    // Clearing the entries clears the choice and empties the widget.
    list->Items()->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(widget->count(), 0);
}

// The keys of a focused list on a shown form, beside other controls: the
// arrows, Home and End move the choice and typed letters find an entry,
// each reported as the user's choice; the focus stays on the list (the form
// takes none of these keys to move the focus), and Tab still leaves it.
TEST_F(ListBoxTest, TheArrowsAndLettersChooseInAFocusedList)
{
    // An edit before the list and a button after it place the list between two other controls in
    // the tab order, so Tab can be seen both reaching and leaving it.
    TEdit* before = Add<TEdit>(10, 5);
    TListBox* list = Add<TListBox>(10, 40);
    list->SetBounds(10, 40, 200, 120);
    TButton* after = Add<TButton>(10, 170);
    list->Items()->SetCommaText(QStringLiteral("alpha,Beta,delta,gamma,kappa"));
    list->SetItemIndex(0);
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    form->SetBounds(0, 0, 240, 210);
    form->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(before->Focused());
    Simulate::Key(before, Qt::Key_Tab, {}, QStringLiteral("\t"));
    ASSERT_TRUE(list->Focused());

    // Each step gives a key, its text and the index it must leave. Typing "g" finds "gamma" at 3,
    // the first entry starting with g. Right leaves the choice at 3.
    const struct {
        int Key;
        const char* Text;
        int Index;
    } steps[] = {
        {Qt::Key_Down, "", 1}, {Qt::Key_Down, "", 2}, {Qt::Key_Up, "", 1}, {Qt::Key_End, "", 4},
        {Qt::Key_Home, "", 0}, {Qt::Key_G, "g", 3},   {Qt::Key_Right, "", 3},
    };
    int expectedClicks = 0;
    int index = 0;
    for (const auto& step : steps) {
        Simulate::Key(list, step.Key, Qt::NoModifier, QString::fromLatin1(step.Text));
        EXPECT_EQ(list->ItemIndex(), step.Index) << "after key " << step.Key;
        EXPECT_TRUE(list->Focused()) << "after key " << step.Key;
        // OnClick is expected only when a key really moves the choice. The steps give six such
        // moves; Right, which leaves the choice at 3, adds none.
        if (step.Index != index) ++expectedClicks;
        index = step.Index;
    }
    EXPECT_EQ(clicks, expectedClicks);
    Simulate::Key(list, Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_TRUE(after->Focused());
}

TEST_F(ListBoxTest, MultiSelectKeepsEveryChoice)
{
    TListBox* list = Add<TListBox>(10, 10);
    list->Items()->SetCommaText(QStringLiteral("a,b,c,d"));
    // With MultiSelect on, SetSelected adds to the selection instead of replacing it, so entries 0
    // and 2 both count.
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->SelCount(), 2);
    list->HandleNeeded();
    auto* widget = static_cast<QListWidget*>(list->Handle());
    EXPECT_TRUE(widget->item(2)->isSelected());
    EXPECT_FALSE(widget->item(1)->isSelected());
    list->SetSelected(0, false);
    EXPECT_EQ(list->SelCount(), 1);
    list->ClearSelection();
    EXPECT_EQ(list->SelCount(), 0);
}

TEST_F(ListBoxTest, SortedListKeepsTheChosenEntry)
{
    TListBox* list = Add<TListBox>(10, 10);
    // Sorting ignores case: "alpha", "Beta" and "Gamma" keep their spelling but take this order,
    // and the chosen "Beta" moves from index 0 to 1.
    list->Items()->SetCommaText(QStringLiteral("Beta,alpha,Gamma"));
    list->SetItemIndex(0);
    list->SetSorted(true);
    EXPECT_EQ(list->Items()->CommaText(), QStringLiteral("alpha,Beta,Gamma"));
    EXPECT_EQ(list->ItemIndex(), 1);
    // In a sorted list a new entry goes to its place in the order: "delta" lands between "Beta"
    // and "Gamma".
    list->Items()->Add(QStringLiteral("delta"));
    EXPECT_EQ(list->Items()->Strings(2), QStringLiteral("delta"));
}

// ---- Label --------------------------------------------------------------------------------------

using LabelTest = FormFixture;

TEST_F(LabelTest, AutoSizeFollowsCaptionAndFont)
{
    TLabel* label = Add<TLabel>(16, 8);
    label->Font()->SetName(QStringLiteral("Verdana"));
    label->Font()->SetHeight(-32);
    label->SetCaption(QStringLiteral("KS40219"));
    // The metrics come from the label's own font, so the expected sizes match what AutoSize
    // measured.
    const QFontMetrics big(label->Font()->ToQFont());
    EXPECT_EQ(label->Width(), big.horizontalAdvance(QStringLiteral("KS40219")));
    EXPECT_EQ(label->Height(), big.height());
    EXPECT_EQ(label->Left(), 16);

    // The caption is measured as shown: "&&" counts as "&", and the "&" before "x" takes no width.
    // With ShowAccelChar off, every ampersand is measured as written.
    label->SetCaption(QStringLiteral("Save && E&xit"));
    EXPECT_EQ(label->Width(), big.horizontalAdvance(QStringLiteral("Save & Exit")));
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Width(), big.horizontalAdvance(QStringLiteral("Save && E&xit")));

    // An empty caption keeps one line's height.
    label->SetCaption(QString());
    EXPECT_EQ(label->Height(), big.height());
    EXPECT_GT(label->Width(), 0);

    // Without AutoSize nothing moves.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 40, 40);
    label->SetCaption(QStringLiteral("A much longer caption"));
    EXPECT_EQ(label->Width(), 40);
}

TEST_F(LabelTest, WordWrapGrowsDownAndRightAlignmentKeepsTheRightEdge)
{
    TLabel* label = Add<TLabel>(10, 10);
    label->Font()->SetHeight(-11);
    const QFontMetrics fm(label->Font()->ToQFont());
    label->SetAutoSize(false);
    // The width just fits "Use Step1 to" plus 2 pixels. It is set while AutoSize is off, so that
    // turning on WordWrap and then AutoSize keeps it.
    label->SetWidth(fm.horizontalAdvance(QStringLiteral("Use Step1 to")) + 2);
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    label->SetCaption(QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(label->Width(), fm.horizontalAdvance(QStringLiteral("Use Step1 to")) + 2);
    // The wrapped caption must grow to at least three lines, in whole lines only.
    EXPECT_GE(label->Height(), 3 * fm.height());
    EXPECT_EQ(label->Height() % fm.height(), 0);

    TLabel* right = Add<TLabel>(0, 40);
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetCaption(QStringLiteral("abc"));
    // The right edge is Left + Width. Growing the caption must move Left so that this sum stays
    // the same.
    const int edge = right->Left() + right->Width();
    right->SetCaption(QStringLiteral("a far longer text"));
    EXPECT_EQ(right->Left() + right->Width(), edge);
}

TEST_F(LabelTest, TextBlockBreaksAtBlanksAndLineEnds)
{
    TFont font;
    const QFontMetrics fm(font.ToQFont());
    // A width of 0 breaks only at line ends; "\r\n" and "\n" each end a line, giving three lines.
    const TTextBlock lines(QStringLiteral("one\r\ntwo\nthree"), font, 0, true);
    ASSERT_EQ(lines.LineCount(), 3);
    EXPECT_EQ(lines.Line(2), QStringLiteral("three"));
    // The wider of the two halves becomes the width, so the text breaks between "beta" and "gamma"
    // and nowhere else.
    const int width = std::max(fm.horizontalAdvance(QStringLiteral("alpha beta")),
                               fm.horizontalAdvance(QStringLiteral("gamma delta")));
    const TTextBlock wrapped(QStringLiteral("alpha beta gamma delta"), font, width, true);
    ASSERT_EQ(wrapped.LineCount(), 2);
    EXPECT_EQ(wrapped.Line(0), QStringLiteral("alpha beta"));
    EXPECT_EQ(wrapped.Line(1), QStringLiteral("gamma delta"));
    // A word wider than the width stands alone.
    const TTextBlock wide(QStringLiteral("a Configurator b"), font, fm.horizontalAdvance(QStringLiteral("a")), true);
    EXPECT_EQ(wide.LineCount(), 3);
    EXPECT_EQ(wide.Line(1), QStringLiteral("Configurator"));
}

// A label of fixed size cuts a caption too wide for it and ends it in "...",
// drawn inside its bounds; an AutoSize label grows instead.
TEST_F(LabelTest, EllipsisCutsACaptionTooWideForALabelOfFixedSize)
{
    // Filling the form with one colour gives InkBounds a background to tell ink from.
    form->SetColor(0xEDF7F8);
    form->SetBounds(0, 0, 400, 60);
    const String caption = QStringLiteral("Configuration of the second floor, east wing, lights");
    TLabel* label = Add<TLabel>(20, 20);
    label->SetCaption(caption);
    label->SetAutoSize(false);
    label->SetWidth(120);
    // A transparent label paints nothing behind its text, so the form colour shows everywhere but
    // the ink.
    label->SetTransparent(true);
    // Painted once without the ellipsis, cut off at the edge, and once with it, so the two images
    // must differ.
    const QImage clipped = form->PaintToImage();
    label->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
    const QImage cut = form->PaintToImage();
    EXPECT_NE(cut, clipped);
    // Every inked pixel must lie within the label's horizontal extent.
    const TRect ink = InkBounds(cut, TRect{0, 0, 400, 60}, 0xEDF7F8);
    EXPECT_GE(ink.Left, label->Left());
    EXPECT_LE(ink.Right, label->Left() + label->Width());

    // A TTextBlock given the same caption, font, ellipsis flag and width of 120 as the label shows
    // the text the label draws.
    const TTextBlock block(caption, *label->Font(), 0, true, DT_END_ELLIPSIS, 120);
    ASSERT_EQ(block.LineCount(), 1);
    EXPECT_TRUE(block.Line(0).endsWith(QStringLiteral("..."))) << block.Line(0).toStdString();
    // Removing the three dots leaves the start of the caption, so the cut keeps the beginning.
    EXPECT_TRUE(caption.startsWith(block.Line(0).chopped(3)));
    EXPECT_LE(block.Size().cx, 120);
    // A caption that fits is left whole.
    EXPECT_EQ(TTextBlock(QStringLiteral("Plant A"), *label->Font(), 0, true, DT_END_ELLIPSIS, 120).Line(0),
              QStringLiteral("Plant A"));

    // With AutoSize on, the label grows past 120 to fit the caption, and turning the ellipsis off
    // then paints the same image.
    label->SetAutoSize(true);
    EXPECT_GT(label->Width(), 120);
    const QImage grown = form->PaintToImage();
    label->SetEllipsisPosition(TEllipsisPosition::epNone);
    EXPECT_EQ(form->PaintToImage(), grown) << "an AutoSize label has nothing to cut";
}

TEST_F(LabelTest, PaintsItsCaptionInItsFontColourOnItsParent)
{
    form->SetColor(0xEDF7F8);
    form->SetBounds(0, 0, 300, 100);
    TLabel* label = Add<TLabel>(20, 30);
    label->Font()->SetColor(clRed);
    label->Font()->SetHeight(-16);
    label->SetCaption(QStringLiteral("Opened"));
    const QImage img = form->PaintToImage();
    const TRect ink = InkBounds(img, TRect{0, 0, 300, 100}, 0xEDF7F8);
    EXPECT_GE(ink.Left, label->Left());
    EXPECT_GE(ink.Top, label->Top());
    // One pixel of slack on the right, where the last glyph may paint just past the measured
    // width.
    EXPECT_LE(ink.Right, label->Left() + label->Width() + 1);
    EXPECT_LE(ink.Bottom, label->Top() + label->Height());
    // The ink spans more than half the label, so the caption was actually drawn.
    EXPECT_GT(ink.Width(), label->Width() / 2);
    bool red = false;
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) red = red || PixelAt(img, x, y) == clRed;
    EXPECT_TRUE(red);

    // A disabled label is drawn etched in the shadow colour.
    label->SetEnabled(false);
    const QImage disabled = form->PaintToImage();
    bool shadow = false;
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) shadow = shadow || PixelAt(disabled, x, y) == ColorToRGB(clBtnShadow);
    EXPECT_TRUE(shadow);
}

// ---- Shape, bevel, panel and image ----------------------------------------------------------------

using ExtCtrlsTest = FormFixture;

TEST_F(ExtCtrlsTest, ShapesPaintInsideTheirBounds)
{
    struct Case {
        TShapeType shape;
        int penWidth;
        TRect expected;   // painted pixels, in the shape's own coordinates
    };
    // Square and circle take the shorter side, 20, centred in the 40-pixel width, so they span x
    // 10 to 30. A 3-pixel pen must still stay inside the bounds.
    const Case cases[] = {
        {TShapeType::stRectangle, 1, {0, 0, 40, 20}},
        {TShapeType::stRectangle, 3, {0, 0, 40, 20}},
        {TShapeType::stSquare, 1, {10, 0, 30, 20}},
        {TShapeType::stEllipse, 1, {0, 0, 40, 20}},
        {TShapeType::stCircle, 1, {10, 0, 30, 20}},
        {TShapeType::stRoundRect, 1, {0, 0, 40, 20}},
    };
    form->SetColor(clWhite);
    form->SetBounds(0, 0, 100, 60);
    TShape* shape = Add<TShape>(30, 20);
    shape->SetBounds(30, 20, 40, 20);
    shape->Brush()->SetColor(clRed);
    for (const Case& c : cases) {
        shape->SetShape(c.shape);
        shape->Pen()->SetWidth(c.penWidth);
        const QImage img = form->PaintToImage();
        const TRect ink = InkBounds(img, TRect{0, 0, 100, 60}, clWhite);
        EXPECT_EQ(ink, (TRect{30 + c.expected.Left, 20 + c.expected.Top, 30 + c.expected.Right,
                              20 + c.expected.Bottom}))
            << int(c.shape) << " " << c.penWidth;
        // Point (50,30) is the shape's centre, (30 + 20, 20 + 10), which every shape fills with
        // the red brush.
        EXPECT_EQ(PixelAt(img, 50, 30), clRed) << int(c.shape);
    }
    // A line shape, as the main window draws one: 1 pixel high in the pen colour.
    shape->SetShape(TShapeType::stRectangle);
    shape->Pen()->SetWidth(1);
    shape->Pen()->SetColor(clBlue);
    // An 80 × 1 shape at (10,50) must ink exactly {10,50,90,51}, all in the pen colour.
    shape->SetBounds(10, 50, 80, 1);
    const QImage line = form->PaintToImage();
    EXPECT_EQ(InkBounds(line, TRect{0, 0, 100, 60}, clWhite), (TRect{10, 50, 90, 51}));
    EXPECT_EQ(PixelAt(line, 10, 50), clBlue);
}

TEST_F(ExtCtrlsTest, FrameShapeWithClearBrushShowsTheParent)
{
    form->SetColor(0xEDF7F8);
    form->SetBounds(0, 0, 100, 60);
    TShape* frame = Add<TShape>(10, 10);
    frame->SetBounds(10, 10, 50, 30);
    frame->Pen()->SetColor(clSilver);
    frame->Brush()->SetStyle(TBrushStyle::bsClear);
    const QImage img = form->PaintToImage();
    // (10,10) and (59,39) are the first and last pixels of the 50 × 30 frame; both carry the pen
    // colour.
    EXPECT_EQ(PixelAt(img, 10, 10), clSilver);
    EXPECT_EQ(PixelAt(img, 59, 39), clSilver);
    // With a clear brush, the inside shows the form colour, as does the point just right of the
    // frame.
    EXPECT_EQ(PixelAt(img, 30, 25), 0xEDF7F8u);
    EXPECT_EQ(PixelAt(img, 60, 25), 0xEDF7F8u);
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPicture)
{
    TImage* image = Add<TImage>(0, 0);
    image->SetBounds(0, 0, 100, 50);
    image->Picture()->SetSize(20, 10);
    // Without Center or Stretch, the 20 × 10 picture sits at the top-left corner.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 20, 10}));
    image->SetCenter(true);
    // Centred: (100 − 20) / 2 = 40 and (50 − 10) / 2 = 20.
    EXPECT_EQ(image->DestRect(), (TRect{40, 20, 60, 30}));
    image->SetStretch(true);
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 100, 50}));
    image->SetProportional(true);
    // A 20 × 10 picture already has the 2:1 shape of the 100 × 50 box, so Proportional still fills
    // the box.
    EXPECT_EQ(image->DestRect(), (TRect{0, 0, 100, 50}));
    image->Picture()->SetSize(40, 40);
    // A 40 × 40 picture scaled into 100 × 50 becomes 50 × 50, centred from x 25 to 75.
    EXPECT_EQ(image->DestRect(), (TRect{25, 0, 75, 50}));
    image->SetStretch(false);
    image->Picture()->SetSize(400, 100);
    // A 400 × 100 picture is too large and is shrunk proportionally even with Stretch off: it
    // becomes 100 × 25, centred from y 12 to 37 after (50 − 25) / 2 is rounded down.
    EXPECT_EQ(image->DestRect(), (TRect{0, 12, 100, 37}));
    // AutoSize makes the control the size of its picture.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 400);
    EXPECT_EQ(image->Height(), 100);
    image->SetTransparent(true);
    EXPECT_TRUE(image->Picture()->Transparent());
}

TEST_F(ExtCtrlsTest, TransparentImageLeavesOutTheKeyColour)
{
    form->SetColor(clBlue);
    form->SetBounds(0, 0, 40, 40);
    TImage* image = Add<TImage>(5, 5);
    // The picture is a 4 × 4 bitmap filled with fuchsia that holds a single red pixel at (1,1).
    image->Picture()->SetSize(4, 4);
    TCanvas* c = image->Picture()->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect{0, 0, 4, 4});
    c->SetPixel(1, 1, clRed);
    image->SetAutoSize(true);
    image->SetTransparent(true);
    const QImage img = form->PaintToImage();
    // With the image at (5,5), the red pixel shows at (6,6), while the fuchsia at (5,5) is left
    // out and the form's blue shows through.
    EXPECT_EQ(PixelAt(img, 6, 6), clRed);
    EXPECT_EQ(PixelAt(img, 5, 5), clBlue);
}

TEST_F(ExtCtrlsTest, PanelBevelsAndCaption)
{
    form->SetBounds(0, 0, 200, 100);
    TPanel* panel = Add<TPanel>(0, 0);
    panel->SetBounds(0, 0, 200, 69);
    panel->SetColor(0xEDF7F8);
    QImage img = form->PaintToImage();
    // The default outer bevel is raised: highlight at the top-left corner and shadow at the
    // bottom-right (199,68); the inside shows the panel colour.
    EXPECT_EQ(PixelAt(img, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(PixelAt(img, 199, 68), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(img, 100, 30), 0xEDF7F8u);
    // A lowered outer bevel puts the shadow colour at the top-left instead.
    panel->SetBevelOuter(TBevelCut::bvLowered);
    img = form->PaintToImage();
    EXPECT_EQ(PixelAt(img, 0, 0), ColorToRGB(clBtnShadow));
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetCaption(QStringLiteral("Caption"));
    img = form->PaintToImage();
    EXPECT_EQ(PixelAt(img, 0, 0), 0xEDF7F8u);
    const TRect ink = InkBounds(img, TRect{0, 0, 200, 69}, 0xEDF7F8);
    EXPECT_FALSE(ink.IsEmpty());
    // Centred both ways.
    EXPECT_NEAR((ink.Left + ink.Right) / 2, 100, 3);
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 34, 4);
    form->SetColor(clYellow);
    // With ParentBackground on, the panel shows the form's new yellow instead of its own colour.
    panel->SetParentBackground(true);
    img = form->PaintToImage();
    EXPECT_EQ(PixelAt(img, 2, 2), clYellow);
}

TEST_F(ExtCtrlsTest, BevelLinesUseShadowAndHighlight)
{
    form->SetBounds(0, 0, 100, 50);
    TBevel* bevel = Add<TBevel>(10, 10);
    bevel->SetBounds(10, 10, 60, 20);
    bevel->SetShape(TBevelShape::bsTopLine);
    const QImage img = form->PaintToImage();
    // A top line is drawn as a shadow row at the bevel's top, y 10, with a highlight row below it
    // at y 11; row 12 is no longer shadow.
    EXPECT_EQ(PixelAt(img, 30, 10), ColorToRGB(clBtnShadow));
    EXPECT_EQ(PixelAt(img, 30, 11), ColorToRGB(clBtnHighlight));
    EXPECT_NE(PixelAt(img, 30, 12), ColorToRGB(clBtnShadow));
}

// ---- Link label ---------------------------------------------------------------------------------------

TEST(LinkLabelParse, AnchorsAndPlainTextComeApart)
{
    struct Case {
        const char* caption;
        // Each expected piece is its text, whether it is a link, and its href.
        std::vector<std::tuple<std::string, bool, std::string>> pieces; // text, link, href
    };
    // An anchor left open at the end of the text is still a link. A tag that never closes its ">"
    // stays plain text, as do other tags and a lone "<". An anchor without an href has an empty
    // href, and an anchor with no text yields no piece.
    const Case cases[] = {
        {"plain text", {{"plain text", false, ""}}},
        {"<a href=\"http://x.example/d#K\">New Version</a>", {{"New Version", true, "http://x.example/d#K"}}},
        {"Go <a href='one'>here</a> or <A HREF=two>there</A>.",
         {{"Go ", false, ""}, {"here", true, "one"}, {" or ", false, ""}, {"there", true, "two"}, {".", false, ""}}},
        {"<a href=\"u\">open end", {{"open end", true, "u"}}},
        {"<a href=\"u\"", {{"<a href=\"u\"", false, ""}}},
        {"<abbr>x</abbr>", {{"<abbr>x</abbr>", false, ""}}},
        {"a < b and <a>c</a>", {{"a < b and ", false, ""}, {"c", true, ""}}},
        {"<a href=\"u\"></a>", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto pieces = TLinkLabel::Parse(QString::fromUtf8(c.caption));
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.caption;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].Text.toStdString(), std::get<0>(c.pieces[i])) << c.caption;
            EXPECT_EQ(pieces[i].IsLink, std::get<1>(c.pieces[i])) << c.caption;
            EXPECT_EQ(pieces[i].Href.toStdString(), std::get<2>(c.pieces[i])) << c.caption;
        }
    }
    const auto withId = TLinkLabel::Parse(QStringLiteral("<a id=\"help\">Help</a>"));
    ASSERT_EQ(withId.size(), 1u);
    // An anchor with an id but no href gives a null Href and carries the id instead.
    EXPECT_TRUE(withId[0].Href.isNull());
    EXPECT_EQ(withId[0].Id, QStringLiteral("help"));
    const auto emptyHref = TLinkLabel::Parse(QStringLiteral("<a href=\"\">x</a>"));
    ASSERT_EQ(emptyHref.size(), 1u);
    // href="" gives an empty but non-null Href, so it stays distinct from a missing one.
    EXPECT_FALSE(emptyHref[0].Href.isNull());
}

using LinkLabelTest = FormFixture;

TEST_F(LinkLabelTest, ClickOnALinkReportsItsHref)
{
    TLinkLabel* link = Add<TLinkLabel>(208, 19);
    link->SetCaption(QStringLiteral("See <a href=\"http://www.zorvat.example/Home/download/download.asp#KH40219\">"
                                    "New Version Available</a> now or <a id=\"later\">later</a>"));
    std::vector<std::pair<String, TSysLinkType>> clicks;
    link->OnLinkClick = [&](TObject* sender, const String& href, TSysLinkType type) {
        EXPECT_EQ(sender, link);
        clicks.push_back({href, type});
    };
    const auto& pieces = link->Pieces();
    // The caption splits into four pieces: plain text, the URL link, plain text, and the link by
    // id. The label is as wide as the last piece's right edge.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(link->Width(), pieces.back().Bounds.Right);
    const TRect first = pieces[1].Bounds;
    const TRect second = pieces[3].Bounds;
    // Press and release both fall a few pixels inside each link's bounds, which are given in the
    // label's own coordinates.
    Press(link, WM_LBUTTONDOWN, WM_LBUTTONUP, first.Left + 3, first.Top + 3);
    Press(link, WM_LBUTTONDOWN, WM_LBUTTONUP, second.Left + 2, second.Top + 3);
    // Plain text, and a press that ends elsewhere, click nothing.
    Press(link, WM_LBUTTONDOWN, WM_LBUTTONUP, pieces[0].Bounds.Left + 1, 3);
    // The press starts on the first link and ends on the second, so it clicks neither.
    link->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(first.Left + 3, 3));
    link->Perform(WM_LBUTTONUP, 0, MakeLParam(second.Left + 3, 3));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].first, QStringLiteral("http://www.zorvat.example/Home/download/download.asp#KH40219"));
    // A link with an href reports sltURL; one with an id reports the id with sltID.
    EXPECT_EQ(clicks[0].second, TSysLinkType::sltURL);
    EXPECT_EQ(clicks[1].first, QStringLiteral("later"));
    EXPECT_EQ(clicks[1].second, TSysLinkType::sltID);
}

TEST_F(LinkLabelTest, LinksArePaintedInTheLinkColour)
{
    form->SetBounds(0, 0, 300, 40);
    TLinkLabel* link = Add<TLinkLabel>(10, 10);
    link->SetColor(clWhite);
    link->SetCaption(QStringLiteral("No Update Available <a href=\"x\">link</a>"));
    const QImage img = form->PaintToImage();
    const TRect linkRect = link->Pieces()[1].Bounds;
    bool linkColour = false, plainLinkColour = false;
    // The label sits at x 10, so the piece bounds, which are in label coordinates, are shifted by
    // 10. Inside the link some pixel must have the link colour; left of the link, in the plain
    // text, none may.
    for (int y = 10; y < 10 + link->Height(); ++y) {
        for (int x = 10 + linkRect.Left; x < 10 + linkRect.Right; ++x)
            linkColour = linkColour || PixelAt(img, x, y) == ColorToRGB(clHotLight);
        for (int x = 10; x < 10 + linkRect.Left; ++x)
            plainLinkColour = plainLinkColour || PixelAt(img, x, y) == ColorToRGB(clHotLight);
    }
    EXPECT_TRUE(linkColour);
    EXPECT_FALSE(plainLinkColour);
}

// ---- Page control ----------------------------------------------------------------------------------------

using PageControlTest = FormFixture;

// Writes each asked and each made page change into Events, as "changing:N"
// and "change:N" with the page index at that moment; Allow answers the asks.
static void RecordPageChanges(TPageControl* Pc, std::vector<std::string>& Events, const bool& Allow)
{
    // The ask records the active index before the change, and Answer takes whatever `Allow` holds
    // at that moment; the change records the index after the change.
    Pc->OnChanging = [Pc, &Events, &Allow](TObject*, bool& Answer) {
        Events.push_back("changing:" + std::to_string(Pc->ActivePageIndex()));
        Answer = Allow;
    };
    Pc->OnChange = [Pc, &Events](TObject*) { Events.push_back("change:" + std::to_string(Pc->ActivePageIndex())); };
}

TEST_F(PageControlTest, UserTabClicksAskThenChangeCodeChangesSilently)
{
    TPageControl* pc = Add<TPageControl>(0, 69);
    pc->SetBounds(0, 69, 509, 264);
    TTabSheet* pages[3];
    const char* captions[] = {"Language", "Connection Options", "Software Settings"};
    // Each sheet is owned by the form and joins the page control in turn, which gives it the page
    // index 0, 1 or 2.
    for (int i = 0; i < 3; ++i) {
        pages[i] = new TTabSheet(form.get());
        pages[i]->SetPageControl(pc);
        pages[i]->SetCaption(QString::fromLatin1(captions[i]));
    }
    ASSERT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->ActivePage(), pages[0]);
    EXPECT_TRUE(pages[0]->Visible());
    EXPECT_FALSE(pages[1]->Visible());
    // A hidden sheet is already laid out over the display area, so showing it needs no new bounds.
    EXPECT_EQ(pages[1]->BoundsRect(), pc->DisplayRect());

    std::vector<std::string> events;
    bool allow = true;
    RecordPageChanges(pc, events, allow);

    const TRect tab2 = pc->TabRect(2);
    // A click in the middle of tab 2 asks while page 0 is still active and then changes to 2:
    // "changing:0", "change:2".
    Press(pc, WM_LBUTTONDOWN, WM_LBUTTONUP, (tab2.Left + tab2.Right) / 2, (tab2.Top + tab2.Bottom) / 2);
    EXPECT_EQ(pc->ActivePage(), pages[2]);
    EXPECT_TRUE(pages[2]->Visible());
    EXPECT_FALSE(pages[0]->Visible());
    allow = false;
    const TRect tab0 = pc->TabRect(0);
    // With `allow` false, the ask is made, "changing:2", but the refusal keeps page 2 active.
    Press(pc, WM_LBUTTONDOWN, WM_LBUTTONUP, tab0.Left + 5, tab0.Top + 5);
    EXPECT_EQ(pc->ActivePage(), pages[2]);
    // A click on the active tab or beside the tabs changes nothing.
    allow = true;
    const TRect active = pc->TabRect(2);
    Press(pc, WM_LBUTTONDOWN, WM_LBUTTONUP, active.Left + 5, active.Top + 5);
    // x 500 lies beside the tabs; neither this click nor the one on the active tab asks anything.
    Press(pc, WM_LBUTTONDOWN, WM_LBUTTONUP, 500, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"changing:0", "change:2", "changing:2"}));

    events.clear();
    // Page changes from code fire neither OnChanging nor OnChange.
    pc->SetActivePageIndex(1);
    pc->SetActivePage(pages[0]);
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, HiddenTabsAndPageOrder)
{
    TPageControl* pc = Add<TPageControl>(0, 0);
    TTabSheet* a = new TTabSheet(form.get());
    TTabSheet* b = new TTabSheet(form.get());
    TTabSheet* c = new TTabSheet(form.get());
    for (TTabSheet* s : {a, b, c}) s->SetPageControl(pc);
    // TabIndex counts only visible tabs: with b's tab hidden, b has -1 and c moves up to 1.
    EXPECT_EQ(b->TabIndex(), 1);
    b->SetTabVisible(false);
    EXPECT_EQ(b->TabIndex(), -1);
    EXPECT_EQ(c->TabIndex(), 1);
    EXPECT_TRUE(pc->TabRect(1).IsEmpty());
    // Hiding the active page's tab moves on to the next visible page.
    a->SetTabVisible(false);
    EXPECT_EQ(pc->ActivePage(), c);
    // With the third argument true only c has a visible tab, so the search comes round to c
    // itself. With false, hidden a counts, and it is the next page after c once the order wraps.
    EXPECT_EQ(pc->FindNextPage(c, true, true), c);
    EXPECT_EQ(pc->FindNextPage(c, true, false), a);
    // Moving c to the front shifts a to index 1, and the active page index follows c to 0.
    c->SetPageIndex(0);
    EXPECT_EQ(c->PageIndex(), 0);
    EXPECT_EQ(a->PageIndex(), 1);
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    // A sheet deleted first leaves its page control.
    delete c;
    EXPECT_EQ(pc->PageCount(), 2);
    EXPECT_NE(pc->ActivePage(), c);
    // Detaching a removes it from the control and leaves it with page index -1.
    a->SetPageControl(nullptr);
    EXPECT_EQ(pc->PageCount(), 1);
    EXPECT_EQ(a->PageIndex(), -1);
}

TEST_F(PageControlTest, SheetsShowAndHideWithTheirTabs)
{
    TPageControl* pc = Add<TPageControl>(0, 0);
    TTabSheet* a = new TTabSheet(form.get());
    TTabSheet* b = new TTabSheet(form.get());
    a->SetPageControl(pc);
    b->SetPageControl(pc);
    std::vector<std::string> events;
    a->OnHide = [&](TObject*) { events.push_back("hide a"); };
    b->OnShow = [&](TObject*) { events.push_back("show b"); };
    // Changing the page shows b before it hides a, so the recorded order is "show b" and then
    // "hide a".
    pc->SetActivePage(b);
    EXPECT_EQ(events, (std::vector<std::string>{"show b", "hide a"}));
    // A resize moves every sheet along.
    pc->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(a->BoundsRect(), pc->DisplayRect());
    // With the control 400 wide, the display area ends at 396, and every sheet's bounds must equal
    // it.
    EXPECT_EQ(pc->DisplayRect().Right, 396);
}

// The tabs through the keys, on a shown form as a user reaches them: Tab onto
// the tabs, the arrows turn the pages (asking OnChanging), Home and End jump,
// Ctrl+Tab turns them from inside a page and takes the focus along; the
// focused tabs draw a focus mark on the active tab.
TEST_F(PageControlTest, TheKeysTurnThePagesAndTheFocusedTabShowsIt)
{
    TEdit* before = Add<TEdit>(10, 5);
    TPageControl* pc = Add<TPageControl>(0, 40);
    pc->SetBounds(0, 40, 400, 200);
    TTabSheet* pages[3];
    TEdit* edits[3];
    const char* captions[] = {"Select Device", "Set Access", "Functions"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = new TTabSheet(form.get());
        pages[i]->SetPageControl(pc);
        pages[i]->SetCaption(QString::fromLatin1(captions[i]));
        // Each page gets an edit of its own, to show where the focus lands when Ctrl+Tab turns the
        // pages.
        edits[i] = Add<TEdit>(10, 10, pages[i]);
    }
    std::vector<std::string> events;
    bool allow = true;
    RecordPageChanges(pc, events, allow);
    form->SetBounds(0, 0, 400, 260);
    form->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(before->Focused());
    const TRect tab = pc->TabRect(0);
    // Grabs only tab 0's rectangle of the page control, so the comparison shows the focus mark on
    // the active tab alone.
    auto look = [&] { return pc->Handle()->grab().toImage().copy(tab.ToQRect()); };
    const QImage unfocused = look();

    Simulate::Key(before, Qt::Key_Tab, {}, QStringLiteral("\t"));
    ASSERT_TRUE(pc->Focused());
    EXPECT_NE(look(), unfocused) << "the focused tabs mark their active tab";

    const struct {
        Qt::Key Key;
        // The steps make seven real changes, each recorded as an ask and then a change. The Right
        // at the last tab and the Left at the first make none, so the list holds 14 entries.
        int Page;  // the active page after the key
    } steps[] = {
        {Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2},  // the arrows stop at the last tab
        {Qt::Key_Left, 1},  {Qt::Key_Up, 0},    {Qt::Key_Left, 0},   // and at the first
        {Qt::Key_Down, 1},  {Qt::Key_End, 2},   {Qt::Key_Home, 0},
    };
    for (const auto& step : steps) {
        Simulate::Key(pc, step.Key);
        EXPECT_EQ(pc->ActivePageIndex(), step.Page) << "after key " << step.Key;
        EXPECT_TRUE(pc->Focused()) << "the arrows stay on the tabs";
    }
    EXPECT_EQ(events, (std::vector<std::string>{"changing:0", "change:1", "changing:1", "change:2", "changing:2",
                                                "change:1", "changing:1", "change:0", "changing:0", "change:1",
                                                "changing:1", "change:2", "changing:2", "change:0"}));
    allow = false;
    // A refused ask leaves page 0 active, just as it does for a click.
    Simulate::Key(pc, Qt::Key_Right);
    EXPECT_EQ(pc->ActivePageIndex(), 0) << "OnChanging may refuse a key as it refuses a click";
    allow = true;

    // Ctrl+Tab from a control on a page: the next page, the focus on its first control.
    edits[0]->SetFocus();
    // Ctrl+Tab from the edit on page 0 turns to page 1 and puts the focus on that page's edit.
    Simulate::Key(edits[0], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_TRUE(edits[1]->Focused());
    Simulate::Key(edits[1], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    EXPECT_TRUE(edits[0]->Focused());
    // Ctrl+Shift+Tab on the first page wraps round to the last one, 2, and focuses its edit.
    Simulate::Key(edits[0], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pc->ActivePageIndex(), 2) << "Ctrl+Shift+Tab wraps to the last page";
    EXPECT_TRUE(edits[2]->Focused());
    // Outside the page control Ctrl+Tab turns nothing.
    before->SetFocus();
    Simulate::Key(before, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pc->ActivePageIndex(), 2);
    EXPECT_TRUE(before->Focused());

    // A click on a tab focuses the tabs, so that the arrows go on from there.
    const TRect first = pc->TabRect(0);
    // The click on tab 0 both makes it active and gives the tabs the focus, so the Right that
    // follows goes on to page 1.
    Simulate::Click(pc, {first.Left + 5, first.Top + 5});
    EXPECT_EQ(pc->ActivePageIndex(), 0);
    EXPECT_TRUE(pc->Focused());
    Simulate::Key(pc, Qt::Key_Right);
    EXPECT_EQ(pc->ActivePageIndex(), 1);
}

// ---- A small form, for looking at ---------------------------------------------------------------------------

using ScreenshotTest = FormFixture;

// Builds a whole form from the controls above, paints it to an image and saves it as a PNG in
// ScreenshotFolder. The image must be exactly the form's 509 × 373 bounds.
TEST_F(ScreenshotTest, StandardControlsOnAForm)
{
    form->SetColor(0xEDF7F8);
    form->Font()->SetName(QStringLiteral("Verdana"));
    form->Font()->SetHeight(-11);
    form->SetBounds(0, 0, 509, 373);
    form->SetCaption(QStringLiteral("Software Options"));

    TPanel* title = Add<TPanel>(0, 0);
    title->SetBounds(0, 0, 509, 69);
    title->SetColor(clWhite);
    title->SetBevelOuter(TBevelCut::bvNone);
    TLabel* code = Add<TLabel>(16, 8, title);
    code->Font()->SetHeight(-32);
    code->Font()->SetColor(clGray);
    code->SetCaption(QStringLiteral("KS40219"));
    TLabel* desc = Add<TLabel>(16, 42, title);
    desc->Font()->SetStyle(TFontStyle::fsBold);
    desc->Font()->SetColor(clGray);
    desc->SetCaption(QStringLiteral("Software Options"));
    TLinkLabel* link = Add<TLinkLabel>(300, 20, title);
    link->SetColor(clWhite);
    link->SetCaption(QStringLiteral("<a href=\"http://www.zorvat.example\">New Version Available</a>"));

    TPageControl* pc = Add<TPageControl>(0, 69);
    pc->SetBounds(0, 69, 509, 264);
    TTabSheet* lang = new TTabSheet(form.get());
    lang->SetPageControl(pc);
    lang->SetCaption(QStringLiteral("Language"));
    TTabSheet* conn = new TTabSheet(form.get());
    conn->SetPageControl(pc);
    conn->SetCaption(QStringLiteral("Connection Options"));
    TTabSheet* soft = new TTabSheet(form.get());
    soft->SetPageControl(pc);
    soft->SetCaption(QStringLiteral("Software Settings"));
    // The middle page is made active, so its check boxes, button, edit, combo, radio buttons,
    // group and list are the ones painted.
    pc->SetActivePage(conn);

    TCheckBox* en = Add<TCheckBox>(12, 16, conn);
    en->SetWidth(250);
    en->SetCaption(QStringLiteral("Enable Internet Connection"));
    en->SetChecked(true);
    TCheckBox* upd = Add<TCheckBox>(36, 47, conn);
    upd->SetWidth(290);
    upd->SetCaption(QStringLiteral("Check Software Update at Start of Program"));
    TButton* check = Add<TButton>(36, 78, conn);
    check->SetBounds(36, 78, 204, 28);
    check->SetCaption(QStringLiteral("Check Available Update"));
    TEdit* edit = Add<TEdit>(340, 16, conn);
    edit->SetText(QStringLiteral("192.168.0.10"));
    TComboBox* combo = Add<TComboBox>(340, 47, conn);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    combo->Items()->SetCommaText(QStringLiteral("Normal,\"Start Break\""));
    combo->SetItemIndex(0);
    TRadioButton* r1 = Add<TRadioButton>(340, 80, conn);
    r1->SetCaption(QStringLiteral("&Firmware"));
    // Only r1 is checked; r2 shares its parent and would uncheck r1 if it were checked.
    r1->SetChecked(true);
    TRadioButton* r2 = Add<TRadioButton>(340, 100, conn);
    r2->SetCaption(QStringLiteral("C&onfiguration"));
    TGroupBox* group = Add<TGroupBox>(12, 120, conn);
    group->SetBounds(12, 120, 220, 100);
    group->SetCaption(QStringLiteral(" SNMP Manager "));
    TLabel* inGroup = Add<TLabel>(16, 24, group);
    inGroup->SetCaption(QStringLiteral("IP ADDRESS"));
    TListBox* list = Add<TListBox>(280, 125, conn);
    list->SetBounds(280, 125, 200, 90);
    list->Items()->SetCommaText(QStringLiteral("alpha,Beta,gamma"));
    list->SetItemIndex(1);

    TShape* frame = Add<TShape>(80, 340);
    // SetBounds replaces the position given to Add, so the frame sits at y 338 like the circle and
    // the bevel beside it.
    frame->SetBounds(80, 338, 200, 30);
    frame->Pen()->SetColor(clSilver);
    frame->Brush()->SetStyle(TBrushStyle::bsClear);
    TShape* circle = Add<TShape>(300, 338);
    circle->SetBounds(300, 338, 30, 30);
    circle->SetShape(TShapeType::stCircle);
    circle->Brush()->SetColor(clYellow);
    TBevel* bevel = Add<TBevel>(340, 338);
    bevel->SetBounds(340, 338, 150, 4);
    bevel->SetShape(TBevelShape::bsTopLine);

    const QImage img = form->PaintToImage();
    ASSERT_FALSE(img.isNull());
    const String path = ScreenshotFolder() + QStringLiteral("/standard-controls.png");
    // Saving must succeed, so a missing or unwritable folder fails the test.
    EXPECT_TRUE(img.save(path));
    EXPECT_EQ(img.width(), 509);
    EXPECT_EQ(img.height(), 373);
}

// Forms and the application: modal forms through the seam, dialog keys
// (Escape and Enter only through Cancel and Default buttons), focus and tab
// order, closing, the message loop and the error box at the boundary
// between Qt and our code.
#include "TestControls.h"

#include "platform/ControlHold.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Seams.h"
#include "platform/Timers.h"
#include "tests/common/TestSeams.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Each test gets its own TTestSeams. Scripted modal answers and the recorded modal forms and
// message boxes therefore never carry over from another test, and the tests that check a count or
// an empty list rely on this.
class FormsTest : public ::testing::Test {
protected:
    TTestSeams Seams;
};

// A dialog with an edit, an OK and a Cancel button.
class TDialog : public TForm {
public:
    // Every control is owned by the form and parented to it. Edit is created first, so it is the
    // first tab stop, which is why a shown TDialog starts with the focus in Edit.
    explicit TDialog(TComponent* owner) : TForm(owner)
    {
        SetCaption(QStringLiteral("Dialog"));
        SetClientSize(300, 120);
        Edit = new TLineEditControl(this);
        Edit->SetParent(this);
        Edit->SetBounds(10, 10, 200, 22);
        Ok = new TTestButton(this);
        Ok->SetParent(this);
        Ok->SetBounds(10, 80, 75, 25);
        // A button's ModalResult becomes the form's modal result when the button is clicked. Ok
        // ends a modal run with mrOk and Cancel ends it with mrCancel.
        Ok->ModalResult = mrOk;
        Cancel = new TTestButton(this);
        Cancel->SetParent(this);
        Cancel->SetBounds(100, 80, 75, 25);
        Cancel->ModalResult = mrCancel;
        // Logging show and hide lets tests check that OnShow has run before a modal script starts
        // and that OnHide runs once the modal run ends.
        OnShow = [this](TObject*) { Log.push_back("show"); };
        OnHide = [this](TObject*) { Log.push_back("hide"); };
    }
    TLineEditControl* Edit;
    TTestButton* Ok;
    TTestButton* Cancel;
    std::vector<std::string> Log;
};

TEST_F(FormsTest, ShowModalRunsTheScriptAgainstTheShownForm)
{
    TDialog dialog(nullptr);
    bool checked = false;
    // The script runs while the form is up modally. The second argument, mrOk here, is the result
    // the form ends with when the script does not set one itself.
    Seams.AnswerModal(
        [&](TCustomForm& form) {
            EXPECT_EQ(&form, &dialog);
            EXPECT_TRUE(form.Visible());
            EXPECT_TRUE(form.Modal());
            EXPECT_EQ(dialog.Log, (std::vector<std::string>{"show"}));
            EXPECT_EQ(Screen->ActiveForm(), &dialog);
            // The first tab stop has the focus.
            EXPECT_TRUE(dialog.Edit->Focused());
            // The typed text is read again after ShowModal returns, so it shows that the edit kept
            // what was typed during the modal run.
            Simulate::Type(dialog.Edit, QStringLiteral("hi"));
            checked = true;
        },
        mrOk);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
    EXPECT_EQ(dialog.Edit->Edit()->text(), QStringLiteral("hi"));
    EXPECT_EQ(dialog.Log, (std::vector<std::string>{"show", "hide"}));
    // The seam records one entry per modal run, holding the form's class name, its caption and the
    // result it ended with.
    ASSERT_EQ(Seams.ModalForms.size(), 1u);
    EXPECT_EQ(Seams.ModalForms[0].ClassName, QStringLiteral("TDialog"));
    EXPECT_EQ(Seams.ModalForms[0].Caption, QStringLiteral("Dialog"));
    EXPECT_EQ(Seams.ModalForms[0].Result, mrOk);
}

// What the title bar offers. A window shown modally is a dialog of the
// window it came from: no minimise (alone it would vanish and leave its
// owner refusing every click) and no maximise, whatever its icons say; a
// minimise the window manager makes anyway is undone. A window of fixed
// size offers no maximise either.
TEST_F(FormsTest, TheTitleBarOffersOnlyWhatTheWindowCanDo)
{
    const TBorderIcons all{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize};
    // Each row lists the title-bar buttons expected before the form goes modal. With bsSingle the
    // minimise button stays and the maximise button goes, because the window cannot be resized.
    // With bsSizeable both stay.
    const struct {
        TFormBorderStyle Style;
        bool Minimise, Maximise;
    } plain[] = {{TFormBorderStyle::bsSingle, true, false}, {TFormBorderStyle::bsSizeable, true, true}};
    // The main window owns a dialog opened while no window of the program is active.
    TForm owner(nullptr);
    owner.SetBorderIcons(all);
    owner.Show();
    // The main form is global to the application. It is saved here, and the TRestoreMain
    // destructor puts it back however the test body is left, so later tests see the same main form
    // as before.
    TCustomForm* const savedMain = Application->MainForm();
    Application->SetMainForm(&owner);
    struct TRestoreMain {
        TCustomForm* Saved;
        ~TRestoreMain() { Application->SetMainForm(Saved); }
    } restore{savedMain};
    for (const auto& c : plain) {
        SCOPED_TRACE(int(c.Style));
        TDialog dialog(nullptr);
        dialog.SetBorderStyle(c.Style);
        dialog.SetBorderIcons(all);
        // HandleNeeded creates the widget without showing it, so the flags read next are the ones
        // for a form that is not yet modal.
        dialog.HandleNeeded();
        const Qt::WindowFlags f = dialog.Handle()->windowFlags();
        EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.Minimise);
        EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.Maximise);
        EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));

        Seams.AnswerModal(
            [&](TCustomForm&) {
                const Qt::WindowFlags m = dialog.Handle()->windowFlags();
                // Once the form is modal its window type is Qt::Dialog and both the minimise and
                // maximise hints are gone, whatever the border style or icons. Only the close
                // button remains.
                EXPECT_EQ(m & Qt::WindowType_Mask, Qt::Dialog);
                EXPECT_FALSE(m.testFlag(Qt::WindowMinimizeButtonHint));
                EXPECT_FALSE(m.testFlag(Qt::WindowMaximizeButtonHint));
                EXPECT_TRUE(m.testFlag(Qt::WindowCloseButtonHint));
                ASSERT_NE(dialog.Handle()->windowHandle(), nullptr);
                EXPECT_EQ(dialog.Handle()->windowHandle()->transientParent(), owner.Handle()->windowHandle());
                // Minimised by the window system, it comes straight back.
                dialog.Handle()->showMinimized();
                // Two turns of the event loop give both the minimise and the form's reaction to it
                // time to take effect before the window state is read.
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                EXPECT_FALSE(dialog.Handle()->isMinimized());
                EXPECT_TRUE(dialog.Handle()->isVisible());
            },
            mrOk);
        EXPECT_EQ(dialog.ShowModal(), mrOk);
    }
    // The owner was shown for the transient-parent check, so it is hidden again before the saved
    // main form is restored.
    owner.Hide();
}

TEST_F(FormsTest, ResultSetByTheScriptedClickStands)
{
    TDialog dialog(nullptr);
    // The click sets mrOk through Ok's ModalResult. That outranks mrCancel, which only applies
    // when the script leaves the result unset.
    Seams.AnswerModal([&](TCustomForm&) { Simulate::Click(dialog.Ok, {5, 5}); }, mrCancel);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.Ok->Clicks, 1);
}

TEST_F(FormsTest, UnscriptedModalFormClosesWithCancel)
{
    TDialog dialog(nullptr);
    // With nothing scripted the seam ends the run with mrCancel, and the run is still recorded.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(Seams.ModalForms.size(), 1u);
}

// A modal form that closes itself while it is being shown (a file it
// refuses) never appears on the screen: the window it came from stays the
// active one, its focused control with it.
TEST_F(FormsTest, AModalFormClosedByItsOwnShowingNeverAppears)
{
    // The opener is shown and given the focus first, so the test can check that the opener keeps
    // both activation and focus.
    TDialog opener(nullptr);
    opener.Show();
    opener.Edit->SetFocus();
    TDialog dialog(nullptr);
    // Setting the result inside OnShow closes the form before it ever reaches the screen.
    dialog.OnShow = [&](TObject*) { dialog.SetModalResult(mrCancel); };
    bool onScreen = true;
    // onScreen starts true, so the later expectation that it is false also proves that the script
    // still ran, and that it found the widget hidden.
    Seams.AnswerModal([&](TCustomForm& form) { onScreen = form.Handle()->isVisible(); }, mrOk);
    // The result is mrCancel from OnShow, not the mrOk fallback of the script.
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(onScreen);
    EXPECT_FALSE(dialog.Handle()->isVisible());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(Screen->ActiveForm(), &opener);
    EXPECT_TRUE(opener.Edit->Focused());
}

TEST_F(FormsTest, CloseQueryCanKeepAModalFormOpenUntilTheNextStep)
{
    TDialog dialog(nullptr);
    int asked = 0;
    // canClose is false on the first ask and true from the second on. The first scripted answer,
    // mrOk, is refused (asked becomes 1), the form stays visible for the next step, and that
    // step's mrYes is accepted (asked becomes 2).
    dialog.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    Seams.AnswerModal(mrOk);
    Seams.AnswerModal([&](TCustomForm& form) { EXPECT_TRUE(form.Visible()); }, mrYes);
    EXPECT_EQ(dialog.ShowModal(), mrYes);
    EXPECT_EQ(asked, 2);
}

TEST_F(FormsTest, ModalFormThatNeverClosesIsAnErrorNotAHang)
{
    TDialog dialog(nullptr);
    // Every close is refused. Once the scripted steps run out, ShowModal throws an Exception
    // rather than waiting forever, and it still leaves the form hidden and not modal.
    dialog.OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    EXPECT_THROW(dialog.ShowModal(), Exception);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
}

TEST_F(FormsTest, VisibleFormCannotBeShownModally)
{
    TDialog dialog(nullptr);
    dialog.Show();
    // ShowModal refuses a form that is already visible and throws EInvalidOperation.
    EXPECT_THROW(dialog.ShowModal(), EInvalidOperation);
}

// Which button a dialog key clicks, for each set of buttons.
struct TDialogKeyCase {
    bool CancelSet;
    bool DefaultSet;
    int Key;
    const char* Text;
    int OkClicks;
    int CancelClicks;
};

// Inheriting FormsTest gives each parameter case its own seams, like every other test.
class DialogKeys : public FormsTest, public ::testing::WithParamInterface<TDialogKeyCase> {};

TEST_P(DialogKeys, OnlyTheButtonThatSaysSoAnswers)
{
    const TDialogKeyCase& c = GetParam();
    TDialog dialog(nullptr);
    dialog.Cancel->Cancel = c.CancelSet;
    dialog.Ok->Default = c.DefaultSet;
    std::vector<int> typed;
    // OnKeyPress records each character that reaches the edit. A key a button took must not also
    // arrive here.
    dialog.Edit->OnKeyPress = [&](TObject*, QChar& k) { typed.push_back(k.unicode()); };
    dialog.Show();
    dialog.Edit->SetFocus();
    Simulate::Key(dialog.Edit, c.Key, Qt::NoModifier, QString::fromLatin1(c.Text));
    EXPECT_EQ(dialog.Ok->Clicks, c.OkClicks);
    EXPECT_EQ(dialog.Cancel->Clicks, c.CancelClicks);
    // Nothing but a button closes the form; a key no button took reaches the edit.
    EXPECT_TRUE(dialog.Visible());
    // Example: the case {true, false, Escape} expects one Cancel click, so taken is true, the
    // modal result is mrCancel and nothing is typed. The form stays visible because it was opened
    // with Show, not ShowModal.
    const bool taken = c.OkClicks + c.CancelClicks > 0;
    EXPECT_EQ(dialog.ModalResult(), !taken ? mrNone : (c.OkClicks ? mrOk : mrCancel));
    EXPECT_EQ(typed.empty(), taken);
}

// The eight rows cover each combination of the two flags with the two keys. Escape clicks a button
// only when Cancel is set, and Return clicks one only when Default is set.
INSTANTIATE_TEST_SUITE_P(FormsTest, DialogKeys,
                         ::testing::Values(TDialogKeyCase{false, false, Qt::Key_Escape, "\x1b", 0, 0},
                                           TDialogKeyCase{false, false, Qt::Key_Return, "\r", 0, 0},
                                           TDialogKeyCase{true, false, Qt::Key_Escape, "\x1b", 0, 1},
                                           TDialogKeyCase{true, false, Qt::Key_Return, "\r", 0, 0},
                                           TDialogKeyCase{false, true, Qt::Key_Escape, "\x1b", 0, 0},
                                           TDialogKeyCase{false, true, Qt::Key_Return, "\r", 1, 0},
                                           TDialogKeyCase{true, true, Qt::Key_Escape, "\x1b", 0, 1},
                                           TDialogKeyCase{true, true, Qt::Key_Return, "\r", 1, 0}));

TEST_F(FormsTest, EscapeOnAModalFormClosesItThroughItsCancelButton)
{
    TDialog dialog(nullptr);
    dialog.Cancel->Cancel = true;
    // Escape clicks Cancel, whose ModalResult mrCancel ends the run and outranks the script's mrOk
    // fallback.
    Seams.AnswerModal([&](TCustomForm&) { Simulate::Key(dialog.Edit, Qt::Key_Escape, {}, QStringLiteral("\x1b")); },
                      mrOk);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(FormsTest, ExceptionInAClickHandlerBecomesTheErrorBoxAndTheProgramGoesOn)
{
    TDialog dialog(nullptr);
    dialog.Show();
    struct TCase {
        std::function<void()> Raise;
        const char* Text;   // nullptr: no box
    };
    // The expected texts show a full stop added when the message does not already end in a full
    // stop or an exclamation mark. A std::exception gives its what() text, any other thrown value
    // gives a fixed text, and Abort gives no box at all.
    const TCase cases[] = {
        {[] { throw Exception(QStringLiteral("Boom")); }, "Boom."},
        {[] { throw Exception(QStringLiteral("Device Not Found!")); }, "Device Not Found!"},
        {[] { throw Exception(QStringLiteral("Error!!! Check the Ip Address")); }, "Error!!! Check the Ip Address."},
        {[] { throw Exception(QStringLiteral("Stopped.")); }, "Stopped."},
        {[] { throw Exception(QStringLiteral("Value 12")); }, "Value 12."},
        {[] { throw std::runtime_error("disk full"); }, "disk full."},
        {[] { throw 42; }, "Unknown exception."},
        {[] { Abort(); }, nullptr},
    };
    for (const TCase& c : cases) {
        // The box list is cleared before each case, so the size check counts only the box from
        // this click.
        Seams.Boxes.clear();
        dialog.Ok->OnClick = [&](TObject*) { c.Raise(); };
        Simulate::Click(dialog.Ok, {5, 5});
        if (!c.Text) {
            EXPECT_TRUE(Seams.Boxes.empty());
            continue;
        }
        ASSERT_EQ(Seams.Boxes.size(), 1u) << c.Text;
        const TMessageBoxRequest& box = Seams.Boxes[0];
        EXPECT_EQ(box.Text, QString::fromUtf8(c.Text));
        EXPECT_EQ(box.Icon, TMsgBoxIcon::Error);
        EXPECT_EQ(box.Buttons, std::vector<int>{IDOK});
        // One title for every error box, whoever raised the error.
        EXPECT_EQ(box.Caption, MessageDlgRequest(String(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK}).Caption);
        EXPECT_NE(box.Caption, Application->Title());
    }
    // Still working: the next click is an ordinary one.
    int clicks = 0;
    // A plain handler after all the failing ones must run exactly once. This shows that no earlier
    // exception left the button or the loop in a broken state.
    dialog.Ok->OnClick = [&](TObject*) { ++clicks; };
    Simulate::Click(dialog.Ok, {5, 5});
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsTest, ExceptionsFromTimersPostedMessagesAndKeysAreCaughtToo)
{
    TDialog dialog(nullptr);
    dialog.Show();
    TTimer timer(nullptr);
    timer.SetInterval(100);
    // An interval of 100 and a clock advanced by 100 fire the timer exactly once, so its box comes
    // first, during Advance.
    timer.OnTimer = [](TObject*) { throw Exception(QStringLiteral("from the timer")); };
    Seams.Clock().Advance(100);
    dialog.Edit->OnKeyDown = [](TObject*, WORD&, TShiftState) { throw Exception(QStringLiteral("from a key")); };
    // The key handler throws inside Simulate::Key, so its box comes second.
    Simulate::Key(dialog.Edit, Qt::Key_F2);
    // TThrower throws only for WM_USER and passes every other message to the base Dispatch. Only
    // the posted message fails, and only when the loop delivers it.
    struct TThrower : TCustomControl {
        using TCustomControl::TCustomControl;
        void Dispatch(TMessage& m) override
        {
            if (m.Msg == WM_USER) throw Exception(QStringLiteral("from a posted message"));
            TCustomControl::Dispatch(m);
        }
    } thrower(nullptr);
    PostMessage(&thrower, WM_USER);
    // The posted message is dispatched here, giving the third box.
    Application->ProcessMessages();
    std::vector<QString> texts;
    for (const auto& b : Seams.Boxes) texts.push_back(b.Text);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("from the timer."), QStringLiteral("from a key."),
                                           QStringLiteral("from a posted message.")}));
    // The timer keeps ticking after its handler failed.
    Seams.Clock().Advance(100);
    EXPECT_EQ(Seams.Boxes.size(), 4u);
}

TEST_F(FormsTest, OnExceptionReplacesTheErrorBox)
{
    TDialog dialog(nullptr);
    std::vector<QString> seen;
    // The handler receives the clicked button as sender, along with the exception. While a handler
    // is set, no error box is shown.
    Application->OnException = [&](TObject* sender, const Exception& e) {
        EXPECT_EQ(sender, dialog.Ok);
        seen.push_back(e.Message());
    };
    dialog.Ok->OnClick = [](TObject*) { throw Exception(QStringLiteral("quiet")); };
    Simulate::Click(dialog.Ok, {1, 1});
    // Application is shared by all tests, so the handler is cleared before the expectations are
    // checked.
    Application->OnException = nullptr;
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("quiet")});
    EXPECT_TRUE(Seams.Boxes.empty());
}

TEST_F(FormsTest, TabMovesTheFocusInTabOrderOverTabStopsThatCanTakeIt)
{
    TForm form(nullptr);
    std::vector<TLineEditControl*> edits;
    for (int i = 0; i < 4; ++i) {
        auto* e = new TLineEditControl(&form);
        e->SetParent(&form);
        e->SetTop(i * 30);
        edits.push_back(e);
    }
    // Tab order 0: edits[3], 1: edits[1], 2: edits[0], 3: edits[2].
    edits[3]->SetTabOrder(0);
    edits[0]->SetTabOrder(2);
    edits[2]->SetTabOrder(3);
    EXPECT_EQ(edits[1]->TabOrder(), 1);
    // The disabled edit keeps its place in the order but can take no focus, so Tab from edits[0]
    // wraps round to edits[3].
    edits[2]->SetEnabled(false);
    form.Show();
    EXPECT_TRUE(edits[3]->Focused()) << "the first tab stop gets the focus";
    Simulate::Key(edits[3], Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_TRUE(edits[1]->Focused());
    Simulate::Key(edits[1], Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_TRUE(edits[0]->Focused());
    Simulate::Key(edits[0], Qt::Key_Tab, {}, QStringLiteral("\t"));   // the disabled one is skipped
    EXPECT_TRUE(edits[3]->Focused());
    // Backtab from the first stop wraps backwards to edits[0], again skipping the disabled
    // edits[2].
    Simulate::Key(edits[3], Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    EXPECT_TRUE(edits[0]->Focused());
    EXPECT_EQ(form.ActiveControl(), edits[0]);
    EXPECT_EQ(edits[0]->Edit()->text(), QString()) << "Tab types nothing";
}

// Size limits hold every size a control takes, from code or, for a window,
// from the user dragging its frame; changed limits apply at once.
TEST_F(FormsTest, SizeLimitsHoldEverySizeTheControlTakes)
{
    TForm form(nullptr);
    form.SetBounds(10, 10, 300, 200);
    auto* child = new TCustomControl(&form);
    child->SetParent(&form);
    child->SetBounds(5, 5, 100, 40);
    // A limit clamps at once. SetWidth(10) gives 50, raising the minimum to 80 widens the child
    // with no new SetWidth call, and a maximum height of 30 shrinks 40 to 30.
    child->Constraints()->SetMinWidth(50);
    child->SetWidth(10);
    EXPECT_EQ(child->Width(), 50);
    child->Constraints()->SetMinWidth(80);
    EXPECT_EQ(child->Width(), 80) << "a raised limit applies at once";
    child->Constraints()->SetMaxHeight(30);
    EXPECT_EQ(child->Height(), 30);

    form.Constraints()->SetMinWidth(200);
    form.Constraints()->SetMinHeight(150);
    form.Constraints()->SetMaxWidth(400);
    form.Constraints()->SetMaxHeight(300);
    // SetBounds is clamped in both directions: 100 by 100 becomes 200 by 150, and 500 by 500
    // becomes 400 by 300.
    form.SetBounds(10, 10, 100, 100);
    EXPECT_EQ(form.Width(), 200);
    EXPECT_EQ(form.Height(), 150);
    form.SetBounds(10, 10, 500, 500);
    EXPECT_EQ(form.Width(), 400);
    EXPECT_EQ(form.Height(), 300);

    form.Show();
    // Once the form is shown, its limits are copied onto the widget's minimum and maximum sizes,
    // so a resize from outside the code is held to them too.
    EXPECT_EQ(form.Handle()->minimumSize(), QSize(200, 150));
    EXPECT_EQ(form.Handle()->maximumSize(), QSize(400, 300));
    // The widget is resized below its minimum, and after the loop runs the form reports the
    // clamped 200 by 150.
    form.Handle()->resize(50, 50);
    Application->ProcessMessages();
    EXPECT_EQ(form.Width(), 200);
    EXPECT_EQ(form.Height(), 150);
    form.Constraints()->SetMaxWidth(0);
    EXPECT_EQ(form.Handle()->maximumSize().width(), QWIDGETSIZE_MAX) << "0 is no limit";

    // A window of fixed size keeps its size fixed.
    TForm fixed(nullptr);
    // A bsSingle form pins its minimum and maximum to its own size of 120 by 80. The looser
    // MinWidth of 100 does not open any range.
    fixed.SetBorderStyle(TFormBorderStyle::bsSingle);
    fixed.SetBounds(0, 0, 120, 80);
    fixed.Constraints()->SetMinWidth(100);
    fixed.Show();
    EXPECT_EQ(fixed.Handle()->minimumSize(), QSize(120, 80));
    EXPECT_EQ(fixed.Handle()->maximumSize(), QSize(120, 80));
}

TEST_F(FormsTest, AControlAddedAfterRenumberingComesLastInTabOrder)
{
    TForm form(nullptr);
    std::vector<TLineEditControl*> edits;
    auto add = [&] {
        auto* e = new TLineEditControl(&form);
        e->SetParent(&form);
        edits.push_back(e);
    };
    add();
    add();
    // Moving edits[1] to 0 gives the order e1,e0. The third control then gets 2 and comes after
    // both renumbered ones.
    edits[1]->SetTabOrder(0);
    add();
    EXPECT_EQ(edits[2]->TabOrder(), 2);
    form.Show();
    EXPECT_TRUE(edits[1]->Focused());
    Simulate::Key(edits[1], Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_TRUE(edits[0]->Focused());
    Simulate::Key(edits[0], Qt::Key_Tab, {}, QStringLiteral("\t"));
    EXPECT_TRUE(edits[2]->Focused()) << "the newest control comes after every renumbered one";
}

TEST_F(FormsTest, PostedTabMovesTheFocusLikeATypedOne)
{
    TDialog dialog(nullptr);
    dialog.Show();
    dialog.Edit->SetFocus();
    // A posted key is not handled until the loop runs, so the focus is still in the edit until
    // ProcessMessages moves it to Ok, the next tab stop.
    PostMessage(&dialog, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(dialog.Edit->Focused());
    Application->ProcessMessages();
    EXPECT_TRUE(dialog.Ok->Focused());
}

TEST_F(FormsTest, FocusChangeSendsExitUpAndEnterDownTheContainers)
{
    TForm form(nullptr);
    std::vector<std::string> log;
    auto* panel = new TCustomControl(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 100);
    // inner sits inside panel while outer sits directly on the form, so moving the focus between
    // them crosses the panel boundary.
    auto* inner = new TLineEditControl(&form);
    inner->SetParent(panel);
    auto* outer = new TLineEditControl(&form);
    outer->SetParent(&form);
    outer->SetTop(150);
    auto watch = [&](TWinControl* c, const std::string& name) {
        c->OnEnter = [&log, name](TObject*) { log.push_back("enter " + name); };
        c->OnExit = [&log, name](TObject*) { log.push_back("exit " + name); };
    };
    watch(panel, "panel");
    watch(inner, "inner");
    watch(outer, "outer");
    form.Show();
    log.clear();
    // The log shows that inner held the focus after Show. Exits run from the innermost control
    // outwards and enters run from the outermost control inwards, and panel gets its own exit and
    // enter each time the focus leaves or enters it.
    outer->SetFocus();
    inner->SetFocus();
    outer->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"exit inner", "exit panel", "enter outer", "exit outer", "enter panel",
                                             "enter inner", "exit inner", "exit panel", "enter outer"}));
    // Focus comes from the test control and records the kill and set focus events it received; the
    // last entry of each is checked.
    EXPECT_EQ(inner->Focus.back(), "kill");
    EXPECT_EQ(outer->Focus.back(), "set");
}

TEST_F(FormsTest, FocusGoingIntoTheControlsOwnPopupIsNoExit)
{
    TDialog dialog(nullptr);
    std::vector<std::string> log;
    dialog.Edit->OnExit = [&](TObject*) { log.push_back("exit"); };
    dialog.Show();
    dialog.Edit->SetFocus();
    dialog.Edit->Focus.clear();
    // A focus-out with PopupFocusReason means the focus went into the control's own popup. It
    // changes neither Focused, the Focus record nor OnExit, and the matching focus-in records
    // nothing either.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(dialog.Edit->Handle(), &popup);
    EXPECT_TRUE(dialog.Edit->Focused());
    EXPECT_TRUE(dialog.Edit->Focus.empty());
    QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(dialog.Edit->Handle(), &back);
    EXPECT_TRUE(dialog.Edit->Focus.empty());
    EXPECT_TRUE(log.empty());
    // Moving on to another control is leaving.
    dialog.Ok->SetFocus();
    EXPECT_EQ(log, std::vector<std::string>{"exit"});
    EXPECT_EQ(dialog.Edit->Focus, std::vector<std::string>{"kill"});
}

TEST_F(FormsTest, KeyPreviewLetsTheFormSeeKeysFirst)
{
    TDialog dialog(nullptr);
    std::vector<std::string> log;
    // Zeroing the key inside the form's handler stops F3 from going on to the edit.
    dialog.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("form " + std::to_string(key));
        if (key == VK_F3) key = 0;
    };
    dialog.Edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };
    dialog.Show();
    Simulate::Key(dialog.Edit, Qt::Key_F2);
    dialog.SetKeyPreview(true);
    Simulate::Key(dialog.Edit, Qt::Key_F2);
    Simulate::Key(dialog.Edit, Qt::Key_F3);
    // Without KeyPreview only the edit logs F2. With it the form logs first, then the edit, and F3
    // is logged only by the form because the form's handler zeroes it.
    EXPECT_EQ(log, (std::vector<std::string>{"edit 113", "form 113", "edit 113", "form 114"}));
}

TEST_F(FormsTest, CloseAsksAndHidesOrStays)
{
    struct TCase {
        bool CanClose;
        TCloseAction Action;
        bool VisibleAfter;
    };
    const TCase cases[] = {
        {true, TCloseAction::caHide, false},
        {false, TCloseAction::caHide, true},
        {true, TCloseAction::caNone, true},
    };
    for (const TCase& c : cases) {
        TDialog dialog(nullptr);
        int closes = 0;
        // When OnCloseQuery refuses, OnClose is not called at all and the form stays. When it
        // accepts, OnClose starts with caHide, and changing the action to caNone keeps the form
        // visible.
        dialog.OnCloseQuery = [&](TObject*, bool& canClose) { canClose = c.CanClose; };
        dialog.OnClose = [&](TObject*, TCloseAction& action) {
            ++closes;
            EXPECT_EQ(action, TCloseAction::caHide);
            action = c.Action;
        };
        dialog.Show();
        dialog.Close();
        EXPECT_EQ(dialog.Visible(), c.VisibleAfter);
        EXPECT_EQ(closes, c.CanClose ? 1 : 0);
    }
}

TEST_F(FormsTest, CloseOnAModalFormEndsItWithCancel)
{
    TDialog dialog(nullptr);
    std::vector<std::string> log;
    dialog.OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    // Close during a modal run calls OnClose once and ends the run with mrCancel, overriding the
    // mrOk fallback.
    Seams.AnswerModal([](TCustomForm& f) { f.Close(); }, mrOk);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(log, std::vector<std::string>{"close"});
}

TEST_F(FormsTest, CreateFormAssignsTheReferenceBeforeOnCreateAndTheFirstIsMain)
{
    ASSERT_EQ(Application->MainForm(), nullptr);
    // A local class cannot use the enclosing function's automatic variables, so First is static to
    // let the OnCreate lambda read it.
    static TForm* First = nullptr;
    struct TCreated : TForm {
        explicit TCreated(TComponent* owner) : TForm(owner)
        {
            OnCreate = [this](TObject*) {
                SeenFirst = First;
                SeenMain = Application->MainForm();
            };
        }
        TForm* SeenFirst = nullptr;
        // A non-null sentinel, so that a nullptr read later proves OnCreate ran and saw no main
        // form.
        TCustomForm* SeenMain = reinterpret_cast<TCustomForm*>(1);
    };
    TCreated* a = nullptr;
    TCreated* b = nullptr;
    Application->CreateForm(a);
    // First is set by the test only after a's creation, so a sees nullptr and b sees a.
    First = a;
    Application->CreateForm(b);
    EXPECT_EQ(a->SeenFirst, nullptr);
    // No main form exists while a is being created. a becomes the main form only once CreateForm
    // finishes, which is why b sees it.
    EXPECT_EQ(a->SeenMain, nullptr) << "the main form is known once its creation is done";
    EXPECT_EQ(b->SeenFirst, a);
    EXPECT_EQ(b->SeenMain, a);
    EXPECT_EQ(Application->MainForm(), a);
    EXPECT_EQ(a->Owner(), Application);
    // Deleting the main form clears MainForm, leaving the application as the next test expects to
    // find it.
    delete b;
    delete a;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormsTest, RunHandlesMessagesUntilTheMainFormCloses)
{
    Application->Initialize();
    TForm* main = nullptr;
    Application->CreateForm(main);
    std::vector<std::string> log;
    main->OnShow = [&](TObject*) { log.push_back("show"); };
    main->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    // The WM_CLOSE is posted before Run. Run shows the main form first, then handles the close,
    // and closing the main form terminates the loop.
    PostMessage(main, WM_CLOSE);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(log, (std::vector<std::string>{"show", "close"}));
    // DestroyForms frees the created forms, and Initialize then clears Terminated, so later tests
    // start with no main form and a usable application.
    Application->DestroyForms();
    Application->Initialize();
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(FormsTest, ShowActivatesAndHideGivesActivationBack)
{
    TDialog first(nullptr), second(nullptr);
    std::vector<std::string> log;
    first.OnActivate = [&](TObject*) { log.push_back("first on"); };
    first.OnDeactivate = [&](TObject*) { log.push_back("first off"); };
    second.OnActivate = [&](TObject*) { log.push_back("second on"); };
    first.Show();
    second.Show();
    EXPECT_EQ(Screen->ActiveForm(), &second);
    EXPECT_TRUE(second.Edit->Focused());
    second.Hide();
    EXPECT_EQ(Screen->ActiveForm(), &first);
    EXPECT_TRUE(first.Edit->Focused());
    // Showing second deactivates first before second activates. Hiding second activates first
    // again and puts the focus back in first's edit, with no second off entry because OnDeactivate
    // is set only on first.
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "first off", "second on", "first on"}));
    // Qt's own activation events, once they arrive, agree with that.
    Application->ProcessMessages();
    EXPECT_EQ(Screen->ActiveForm(), &first);
}

TEST_F(FormsTest, ScreenCentredFormSitsInTheMiddleOnFirstShow)
{
    TForm form(nullptr);
    form.SetPosition(TPosition::poScreenCenter);
    form.SetBorderStyle(TFormBorderStyle::bsSingle);
    form.SetClientSize(200, 100);
    form.Show();
    // Centring uses the client size because a bsSingle form's widget is exactly its client size.
    // For example, a screen 1920 wide gives a left edge of (1920 − 200) / 2 = 860.
    EXPECT_EQ(form.Left(), (Screen->Width() - 200) / 2);
    EXPECT_EQ(form.Top(), (Screen->Height() - 100) / 2);
    EXPECT_EQ(form.ClientWidth(), 200);
    EXPECT_EQ(form.Handle()->size(), QSize(200, 100));
    // A fixed border keeps the window at its size.
    EXPECT_EQ(form.Handle()->minimumSize(), form.Handle()->maximumSize());
}

TEST_F(FormsTest, CaptionIsTheWindowTitle)
{
    TForm form(nullptr);
    form.HandleNeeded();
    form.SetCaption(QStringLiteral("Create New Configuration"));
    EXPECT_EQ(form.Handle()->windowTitle(), QStringLiteral("Create New Configuration"));
}

TEST_F(FormsTest, ReleaseFreesTheFormAfterTheHandlerThatAskedForIt)
{
    auto* released = new TDialog(nullptr);
    bool destroyed = false;
    released->OnDestroy = [&](TObject*) { destroyed = true; };
    released->Show();
    // Release is called from inside Cancel's own click handler. The form is freed only when the
    // loop next runs, after the handler has returned.
    released->Cancel->OnClick = [&](TObject*) { released->Release(); };
    Simulate::Click(released->Cancel, {3, 3});
    EXPECT_FALSE(destroyed) << "released from the loop, after the click";
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormsTest, WheelGoesToTheFocusedControl)
{
    TDialog dialog(nullptr);
    int delta = 0;
    dialog.Edit->OnMouseWheel = [&](TObject*, TShiftState, int d, TPoint, bool& handled) {
        delta = d;
        handled = true;
    };
    dialog.Show();
    dialog.Edit->SetFocus();
    // The point 200,100 lies outside all three controls' bounds. The wheel still reaches the
    // focused edit rather than whatever is under the pointer.
    Simulate::Wheel(&dialog, {200, 100}, -120);
    EXPECT_EQ(delta, -120);
}

TEST_F(FormsTest, MessageBoxGoesThroughTheSeamWithItsFlags)
{
    Seams.AnswerBox(IDNO);
    // MB_YESNO maps to the IDYES and IDNO buttons and MB_ICONQUESTION to the Question icon. The
    // scripted IDNO is returned as the box's answer.
    EXPECT_EQ(Application->MessageBox(QStringLiteral("Sure?"), QStringLiteral("Q"), MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(Seams.Boxes.size(), 1u);
    EXPECT_EQ(Seams.Boxes[0].Buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(Seams.Boxes[0].Icon, TMsgBoxIcon::Question);
    EXPECT_EQ(Seams.Boxes[0].Caption, QStringLiteral("Q"));
}

} // namespace

namespace {

// Writes down the characters and clicks it is given.
class TKeyProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Each WM_CHAR adds its character and each left-button press adds an asterisk, so the string
    // shows which input reached the control, and in what order.
    std::string Typed;

protected:
    // Recording happens before the base WndProc, so an empty Typed means the message never reached
    // this control's WndProc at all.
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_CHAR) Typed += char(Message.WParam);
        if (Message.Msg == WM_LBUTTONDOWN) Typed += '*';
        TCustomControl::WndProc(Message);
    }
};

// A held window while work turns the loop under it: the close asked for in any way, a release, a posted key and
// a typed one. Each waits for the hold or is dropped, the work hears of a close, and what waited comes after.
TEST_F(FormsTest, AHeldWindowClosesAndTakesMessagesOnlyAfterTheHold)
{
    enum class TAsk { CloseFree, CloseHide, PostedClose, Release };
    const struct {
        const char* Name;
        TAsk Ask;
        // Only the caHide close leaves the dialog alive after the hold. The other cases end with
        // it freed.
        bool FreedAfter;
    } cases[] = {
        {"close with caFree", TAsk::CloseFree, true},
        {"close with caHide", TAsk::CloseHide, false},
        {"a posted WM_CLOSE", TAsk::PostedClose, true},
        {"a release", TAsk::Release, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = new TDialog(nullptr);
        auto* probe = new TKeyProbe(dialog);
        probe->SetParent(dialog);
        bool destroyed = false;
        int closes = 0;
        dialog->OnDestroy = [&](TObject*) { destroyed = true; };
        dialog->OnClose = [&](TObject*, TCloseAction& Action) {
            ++closes;
            Action = c.Ask == TAsk::CloseHide ? TCloseAction::caHide : TCloseAction::caFree;
        };
        dialog->Show();
        int heard = 0;
        {
            TControlHold hold(probe);
            hold.OnCloseRequest = [&] { ++heard; };
            // The hold is on probe, yet the whole dialog and each of its controls count as held.
            // TControlHold::Of returns the hold only for the held control itself.
            EXPECT_TRUE(ControlHeld(dialog));
            EXPECT_TRUE(ControlHeld(dialog->Ok)) << "the whole window is the work's";
            EXPECT_EQ(TControlHold::Of(probe), &hold);
            EXPECT_EQ(TControlHold::Of(dialog), nullptr);
            // Each way of asking for a close or release is deferred while the hold lasts. The work
            // hears of it exactly once, through OnCloseRequest and CloseRequested.
            switch (c.Ask) {
            case TAsk::CloseFree:
            case TAsk::CloseHide: dialog->Close(); break;
            case TAsk::PostedClose: PostMessage(dialog, WM_CLOSE); break;
            case TAsk::Release: dialog->Release(); break;
            }
            // The posted character waits for the hold to end, while the character and click sent
            // with Perform are dropped, so only 'c' ever arrives.
            PostMessage(probe, WM_CHAR, 'c', 0);
            probe->Perform(WM_CHAR, 'd', 0);
            probe->Perform(WM_LBUTTONDOWN, 0, 0);
            // Three turns of the loop show that nothing deferred slips through while the hold
            // lasts.
            for (int i = 0; i < 3; ++i) Application->ProcessMessages();
            EXPECT_FALSE(destroyed);
            EXPECT_TRUE(dialog->Visible());
            EXPECT_EQ(closes, 0);
            EXPECT_EQ(heard, 1);
            EXPECT_TRUE(hold.CloseRequested());
            EXPECT_EQ(probe->Typed, "") << "no input reached the held window";
            EXPECT_TRUE(hold.Alive());
        }
        EXPECT_FALSE(ControlHeld(dialog));
        // After the hold ends, the deferred close or release runs within a few turns. Release
        // skips OnClose, which is why closes stays 0 in that case.
        for (int i = 0; i < 3 && !destroyed; ++i) Application->ProcessMessages();
        EXPECT_EQ(destroyed, c.FreedAfter);
        EXPECT_EQ(closes, c.Ask == TAsk::Release ? 0 : 1);
        // Only the caHide case survives. It is hidden, has received the posted 'c', and is freed
        // here by the test.
        if (!destroyed) {
            EXPECT_FALSE(dialog->Visible());
            EXPECT_EQ(probe->Typed, "c") << "the posted key came after the hold, the typed one not";
            delete dialog;
        }
    }
    // Every dialog was freed, either by its deferred close or release or by the test.
    EXPECT_EQ(Screen->FormCount(), 0);
}

// A control the program deletes while it is held: the hold says so, and ends without touching it.
TEST_F(FormsTest, AHoldOutlivesItsControl)
{
    TDialog dialog(nullptr);
    dialog.Show();
    auto* edit = new TLineEditControl(&dialog);
    edit->SetParent(&dialog);
    // A character is posted to the edit before the hold starts. The edit is then deleted while
    // still held.
    PostMessage(edit, WM_CHAR, 'x', 0);
    {
        TControlHold hold(edit);
        Application->ProcessMessages();
        delete edit;
        // Alive turns false once the held control is deleted, and the hold's destructor leaves the
        // deleted control alone.
        EXPECT_FALSE(hold.Alive());
        EXPECT_EQ(TControlHold::Of(dialog.Edit), nullptr);
    }
    // The loop runs again after the hold ends, and the dialog is no longer held.
    Application->ProcessMessages();
    EXPECT_FALSE(ControlHeld(&dialog));
}

// Messages held for work come, when the hold ends, in the order they were posted: before those posted in the
// work's last turn, and two posted to one window keep their order across windows too.
TEST_F(FormsTest, HeldMessagesArriveInTheOrderTheyWerePosted)
{
    TDialog dialog(nullptr);
    dialog.Show();
    auto* probe = new TKeyProbe(&dialog);
    probe->SetParent(&dialog);
    // other is not held, so its probe's character is delivered as soon as the loop runs,
    // independently of the held window's queue.
    TDialog other(nullptr);
    other.Show();
    auto* free = new TKeyProbe(&other);
    free->SetParent(&other);
    std::string order;
    {
        TControlHold hold(probe);
        // '1' and '2' are held back by the loop turn below. '3' and '4' are posted later, yet all
        // four arrive in the order they were posted.
        PostMessage(probe, WM_CHAR, '1', 0);
        PostMessage(probe, WM_CHAR, '2', 0);
        Application->ProcessMessages();   // they wait for the hold
        PostMessage(probe, WM_CHAR, '3', 0);
        PostMessage(free, WM_CHAR, 'x', 0);
        PostMessage(probe, WM_CHAR, '4', 0);   // posted in the last turn, not yet taken from the queue
        EXPECT_EQ(probe->Typed, "");
    }
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    EXPECT_EQ(probe->Typed, "1234");
    EXPECT_EQ(free->Typed, "x");
}

// A window deleted from outside (deleteLater of the control's widget or of its form's) under a hold: the control
// forgets the freed widget, the hold tells the work that its control is gone, and the control stays usable.
TEST_F(FormsTest, AControlWhoseWidgetIsDeletedForgetsItAndItsHoldSaysItIsGone)
{
    // The two cases delete either the control's own widget or the form's widget, which also takes
    // the child widget with it.
    for (const bool formWidget : {false, true}) {
        SCOPED_TRACE(formWidget ? "the form's widget" : "the control's widget");
        TDialog dialog(nullptr);
        dialog.Show();
        auto* probe = new TKeyProbe(&dialog);
        probe->SetParent(&dialog);
        probe->SetBounds(0, 0, 50, 20);
        ASSERT_TRUE(probe->HandleAllocated());
        {
            TControlHold hold(probe);
            (formWidget ? dialog.Handle() : probe->Handle())->deleteLater();
            // sendPostedEvents with DeferredDelete carries out the deleteLater at once, without a
            // full turn of the loop.
            for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The control has dropped its freed widget, and the hold reports that its control is
            // gone.
            EXPECT_FALSE(probe->HandleAllocated());
            EXPECT_FALSE(hold.Alive());
            // What the controls do with their window finds none, rather than a freed one.
            probe->Perform(WM_SETREDRAW, 0, 0);
            probe->Perform(WM_SETREDRAW, 1, 0);
            probe->Invalidate();
            // Disabling the control afterwards must still work, with the control having no widget
            // to update.
            probe->SetEnabled(false);
        }
        // The loop runs after the hold ends so that anything deferred for the control is handled
        // before the dialog is destroyed.
        Application->ProcessMessages();
    }
}

} // namespace

// The hold (platform/ControlHold.h): while work turns the event loop under a
// control, the control's window is the work's. Input to any control in it is
// dropped, messages posted to it wait and then come in the order they were
// posted once no hold covers them, a release waits with them, and a control
// deleted meanwhile gets nothing. A window the hold does not cover runs on.

#include "TestControls.h"

#include "platform/ControlHold.h"
#include "platform/Forms.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Writes what reaches it, under its name, into one log shared by the probes:
// the order across controls is part of what the hold keeps.
class TProbe : public TCustomControl {
public:
    TProbe(TComponent* Owner, char Name, std::string& Log) : TCustomControl(Owner), FName(Name), FLog(Log)
    {
        SetBounds(0, 0, 60, 20);
    }

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_CHAR) FLog += std::string{FName, char(Message.WParam), ' '};
        if (Message.Msg == WM_LBUTTONDOWN) FLog += std::string{FName, '*', ' '};
        TCustomControl::WndProc(Message);
    }

private:
    char FName;
    std::string& FLog;
};

struct THeldWindow {
    explicit THeldWindow(std::string& Log) : Form(std::make_unique<TForm>(nullptr))
    {
        Form->SetClientSize(200, 80);
        A = new TProbe(Form.get(), 'a', Log);
        A->SetParent(Form.get());
        B = new TProbe(Form.get(), 'b', Log);
        B->SetParent(Form.get());
        B->SetLeft(80);
        Form->Show();
    }
    std::unique_ptr<TForm> Form;
    TProbe* A = nullptr;
    TProbe* B = nullptr;
};

void Turn()
{
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
}

// Two holds over one window, the inner on another control: input of every
// kind is dropped, posted messages to both controls wait through the end of
// the inner hold and come, in their posted order, when the outer one ends; a
// window beside it takes its messages at once.
TEST(ControlHold, HeldMessagesComeInTheirOrderAfterTheLastHold)
{
    std::string log;
    THeldWindow held(log);
    THeldWindow beside(log);
    auto outer = std::make_unique<TControlHold>(held.A);
    auto inner = std::make_unique<TControlHold>(held.B);
    EXPECT_EQ(TControlHold::Of(held.B), inner.get());
    EXPECT_EQ(TControlHold::Of(held.A), outer.get());

    PostMessage(held.A, WM_CHAR, '1', 0);
    PostMessage(held.B, WM_CHAR, '2', 0);
    PostMessage(beside.A, WM_CHAR, 'x', 0);
    PostMessage(held.A, WM_CHAR, '3', 0);
    held.B->Perform(WM_CHAR, 't', 0);
    held.A->Perform(WM_LBUTTONDOWN, 0, 0);
    QTest::mouseClick(held.B->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(held.Form->Handle(), Qt::Key_K);
    Turn();
    EXPECT_EQ(log, "ax ") << "only the window beside the held one took its message";

    inner.reset();
    Turn();
    EXPECT_EQ(log, "ax ") << "the outer hold still covers the window";
    EXPECT_TRUE(ControlHeld(held.B));

    outer.reset();
    EXPECT_FALSE(ControlHeld(held.B));
    Turn();
    EXPECT_EQ(log, "ax a1 b2 a3 ") << "the waiting messages came in the order they were posted";
    QTest::mouseClick(held.B->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(log, "ax a1 b2 a3 b* ") << "a click reaches the window again, so the hold was what dropped it";
}

// The window the hold covers is the control's topmost parent and the form
// that owns it: a control owned by one form and parented into another holds
// both, so neither is deleted under the work.
TEST(ControlHold, TheOwnerFormIsHeldWhereverTheControlIsParented)
{
    std::string log;
    THeldWindow owner(log);
    THeldWindow host(log);
    auto* lent = new TProbe(owner.Form.get(), 'l', log);
    lent->SetParent(host.Form.get());
    {
        TControlHold hold(lent);
        EXPECT_TRUE(ControlHeld(owner.B));
        EXPECT_TRUE(ControlHeld(host.B));
        PostMessage(owner.B, WM_CHAR, '1', 0);
        PostMessage(host.B, WM_CHAR, '2', 0);
        Turn();
        EXPECT_EQ(log, "");
    }
    Turn();
    EXPECT_EQ(log, "b1 b2 ");
}

// A release waits with the messages and is told to the work once; a control
// the program deletes meanwhile drops what waited for it, and the hold ends
// without touching it.
TEST(ControlHold, AReleaseWaitsAndADeletedControlGetsNothing)
{
    std::string log;
    auto* form = new TForm(nullptr);
    bool destroyed = false;
    form->OnDestroy = [&](TObject*) { destroyed = true; };
    auto* kept = new TProbe(form, 'k', log);
    kept->SetParent(form);
    auto* gone = new TProbe(form, 'g', log);
    gone->SetParent(form);
    form->Show();
    int told = 0;
    {
        TControlHold hold(gone);
        hold.OnCloseRequest = [&] { ++told; };
        PostMessage(gone, WM_CHAR, '1', 0);
        PostMessage(kept, WM_CHAR, '2', 0);
        form->Release();
        form->Release();
        Turn();
        EXPECT_FALSE(destroyed) << "no deletion of the held window runs from the loop";
        EXPECT_EQ(told, 1);
        delete gone;
        EXPECT_FALSE(hold.Alive());
        Turn();
    }
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_EQ(log, "k2 ") << "the deleted control's message was dropped, the other's came before the release";
    for (int i = 0; i < 3 && !destroyed; ++i) Application->ProcessMessages();
    EXPECT_TRUE(destroyed) << "the release ran after the hold";
}

} // namespace

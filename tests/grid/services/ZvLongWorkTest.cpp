// The progress dialog of a long read, driven on the test clock: it shows only
// once the work has lasted its delay, names the work, follows its progress
// from the start, and its Cancel, Escape and close box count only until the
// grid starts to change; the grid it holds takes no second read meanwhile.

#include "grid/services/ZvLongWork.h"

#include "grid/ZvBaseGrid.h"
#include "platform/ControlHold.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include "tests/common/TestSeams.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A turn after the last one's pause on the platform's clock, so that it is not skipped as too soon.
bool NextTurn(TTestSeams& Seams, TZvLongWork& Work, int Percent = -1)
{
    Seams.Clock().Advance(TZvLongWork::TurnMs);
    return Work.Turn(Percent);
}

TEST(LongWork, TheDialogShowsAfterItsDelayAndCancelCountsUntilTheGridChanges)
{
    TTestSeams seams;
    ASSERT_EQ(TZvLongWork::Current(), nullptr);
    {
        TZvLongWork work(nullptr, QStringLiteral("a.csv"));
        EXPECT_EQ(TZvLongWork::Current(), &work);
        EXPECT_TRUE(work.Turn(10));
        seams.Clock().Advance(TZvLongWork::ShowAfterMs - 1 - TZvLongWork::TurnMs);
        EXPECT_TRUE(NextTurn(seams, work, 20));
        EXPECT_EQ(work.Dialog(), nullptr); // a short read never shows it
        EXPECT_TRUE(NextTurn(seams, work, 30));
        ASSERT_NE(work.Dialog(), nullptr);
        EXPECT_TRUE(work.Dialog()->Visible());
        EXPECT_EQ(work.Dialog()->Handle()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(work.ProgressLabel()->Caption(), String("30 %"));
        EXPECT_TRUE(work.Turn(45)); // skipped as too soon, but the progress shows
        EXPECT_EQ(work.ProgressLabel()->Caption(), String("45 %"));

        {
            // An inner work is the current one while it runs.
            TZvLongWork inner(nullptr, QStringLiteral("b.xls"));
            EXPECT_EQ(TZvLongWork::Current(), &inner);
        }
        EXPECT_EQ(TZvLongWork::Current(), &work);

        work.CancelButton()->Click();
        EXPECT_TRUE(work.Cancelled());
        EXPECT_FALSE(work.Turn());
        EXPECT_THROW(work.Step(), Exception);
    }
    EXPECT_EQ(TZvLongWork::Current(), nullptr);

    TZvLongWork work(nullptr, QStringLiteral("c.mdb"));
    seams.Clock().Advance(TZvLongWork::ShowAfterMs);
    work.BeginChanges();
    EXPECT_TRUE(work.Turn());
    ASSERT_NE(work.Dialog(), nullptr);
    EXPECT_FALSE(work.CancelButton()->Enabled()); // greyed from its first showing
    work.CancelButton()->Click();
    work.Dialog()->Close();
    EXPECT_FALSE(work.Cancelled());
    EXPECT_TRUE(NextTurn(seams, work));
    EXPECT_TRUE(work.Dialog()->Visible());
}

// The dialog names the file once, shows its progress from its first showing, and its close box, Escape and Cancel
// all ask the same: before the grid changes the work stops, after it they change nothing.
TEST(LongWork, CloseBoxEscapeAndCancelAskTheSame)
{
    TTestSeams seams;
    enum class TWay { CancelButton, Escape, CloseBox };
    for (const TWay way : {TWay::CancelButton, TWay::Escape, TWay::CloseBox}) {
        for (const bool changing : {false, true}) {
            SCOPED_TRACE(int(way) * 2 + int(changing));
            TZvLongWork work(nullptr, QStringLiteral("/data/a.csv"));
            seams.Clock().Advance(TZvLongWork::ShowAfterMs);
            EXPECT_TRUE(work.Turn());
            ASSERT_NE(work.Dialog(), nullptr);
            QStringList labels;
            for (int i = 0; i < work.Dialog()->ComponentCount(); ++i)
                if (auto* label = dynamic_cast<TLabel*>(work.Dialog()->Components(i))) labels << label->Caption();
            EXPECT_EQ(labels, QStringList({QStringLiteral("Reading \"/data/a.csv\""), QStringLiteral("0 %")}));
            EXPECT_TRUE(work.Dialog()->BorderIcons().Contains(TBorderIcon::biSystemMenu));
            if (changing) work.BeginChanges();
            switch (way) {
            case TWay::CancelButton: work.CancelButton()->Click(); break;
            case TWay::Escape: Simulate::Key(work.CancelButton(), Qt::Key_Escape); break;
            case TWay::CloseBox: {
                QCloseEvent close;
                QCoreApplication::sendEvent(work.Dialog()->Handle(), &close);
                break;
            }
            }
            EXPECT_EQ(work.Cancelled(), !changing);
            EXPECT_TRUE(work.Dialog()->Visible()) << "the dialog goes with the work";
        }
    }
}

// A read holds its grid's window: a second read of the grid is refused while it runs, a close of the window
// cancels the read, and a grid the program deletes ends it; the next read after it runs.
TEST(LongWork, AReadHoldsItsGrid)
{
    TTestSeams seams;
    auto* form = new TForm(nullptr);
    auto* grid = new TEdit(form);
    grid->SetParent(form);
    form->Show();
    {
        TZvLongWork work(grid, QStringLiteral("a.csv"));
        EXPECT_TRUE(ControlHeld(form));
        try {
            TZvLongWork second(grid, QStringLiteral("b.xls"));
            ADD_FAILURE() << "a second read of the grid ran";
        } catch (const EZvGridError& e) {
            EXPECT_EQ(e.Message(), String("The grid is already loading a file"));
        }
        EXPECT_TRUE(work.Turn());
        form->Close();
        EXPECT_TRUE(work.Cancelled());
        EXPECT_TRUE(form->Visible()) << "the window closes after the read";
        EXPECT_FALSE(NextTurn(seams, work));
        delete grid;
        EXPECT_FALSE(work.GridAlive());
        try {
            work.Step();
            ADD_FAILURE() << "the read went on without its grid";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), String("the grid was deleted while it was read"));
        }
    }
    EXPECT_FALSE(ControlHeld(form));
    Application->ProcessMessages();
    EXPECT_FALSE(form->Visible());
    delete form;
}

} // namespace

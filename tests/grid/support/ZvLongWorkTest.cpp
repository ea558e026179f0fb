// The progress dialog of a long read, driven on the test clock: it shows only
// once the work has lasted its delay, names the work, follows its progress,
// and its Cancel counts only until the grid starts to change.

#include "grid/support/ZvLongWork.h"

#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include "tests/common/TestSeams.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <thread>

namespace {

// A turn after the last one's pause, so that it is not skipped as too soon.
bool NextTurn(TZvLongWork& Work, int Percent = -1)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(TZvLongWork::TurnMs + 5));
    return Work.Turn(Percent);
}

TEST(LongWork, TheDialogShowsAfterItsDelayAndCancelCountsUntilTheGridChanges)
{
    TTestSeams seams;
    ASSERT_EQ(TZvLongWork::Current(), nullptr);
    {
        TZvLongWork work(QStringLiteral("Reading \"a.csv\""));
        EXPECT_EQ(TZvLongWork::Current(), &work);
        EXPECT_TRUE(work.Turn(10));
        seams.Clock().Advance(TZvLongWork::ShowAfterMs - 1);
        EXPECT_TRUE(NextTurn(work, 20));
        EXPECT_EQ(work.Dialog(), nullptr); // a short read never shows it
        seams.Clock().Advance(1);
        EXPECT_TRUE(NextTurn(work, 30));
        ASSERT_NE(work.Dialog(), nullptr);
        EXPECT_TRUE(work.Dialog()->Visible());
        EXPECT_EQ(work.Dialog()->Handle()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(work.ProgressLabel()->Caption(), String("30 %"));
        EXPECT_TRUE(work.Turn(45)); // skipped as too soon, but the progress shows
        EXPECT_EQ(work.ProgressLabel()->Caption(), String("45 %"));

        {
            // An inner work is the current one while it runs.
            TZvLongWork inner(QStringLiteral("Reading \"b.xls\""));
            EXPECT_EQ(TZvLongWork::Current(), &inner);
        }
        EXPECT_EQ(TZvLongWork::Current(), &work);

        work.CancelButton()->Click();
        EXPECT_TRUE(work.Cancelled());
        EXPECT_FALSE(work.Turn());
        EXPECT_THROW(work.Step(), Exception);
    }
    EXPECT_EQ(TZvLongWork::Current(), nullptr);

    TZvLongWork work(QStringLiteral("Reading \"c.mdb\""));
    seams.Clock().Advance(TZvLongWork::ShowAfterMs);
    work.BeginChanges();
    EXPECT_TRUE(work.Turn());
    ASSERT_NE(work.Dialog(), nullptr);
    EXPECT_FALSE(work.CancelButton()->Enabled()); // greyed from its first showing
    work.CancelButton()->Click();
    work.Dialog()->Close();
    EXPECT_FALSE(work.Cancelled());
    EXPECT_TRUE(NextTurn(work));
    EXPECT_TRUE(work.Dialog()->Visible());
}

} // namespace

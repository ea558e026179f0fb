// A long delimited-text load and its progress dialog, on the test clock: once
// the grid has started to change the dialog offers no Cancel, and the load
// runs to its end, every row in place.

#include "tests/grid/services/GridOnForm.h"
#include "tests/common/TestUtil.h"

#include "grid/ZvGrid.h"
#include "grid/support/ZvLongWork.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct LongRead : GridOnForm {
    TempFolder folder;
    void SetUp() override { ShowGrid(400, 300); }
};

TEST_F(LongRead, ADelimitedTextLoadThatHasChangedTheGridOffersNoCancel)
{
    QByteArray text;
    for (int i = 0; i < 50; ++i) text += QByteArray::number(i) + ",x\r\n";
    folder.Write(QStringLiteral("long.csv"), text);
    bool shown = false, greyed = false;
    grid->OnFileProgress = [&](TObject*, short Percent) {
        TZvLongWork* work = TZvLongWork::Current();
        ASSERT_NE(work, nullptr);
        if (Percent == 10) {
            // The load has lasted past the dialog's delay, and its next turn is due.
            seams.Clock().Advance(TZvLongWork::ShowAfterMs);
            std::this_thread::sleep_for(std::chrono::milliseconds(TZvLongWork::TurnMs + 5));
        } else if (work->Dialog() && !shown) {
            shown = true;
            greyed = !work->CancelButton()->Enabled();
            work->CancelButton()->Click();
            work->Dialog()->Close();
        }
    };
    grid->LoadFromCSV(folder.File(QStringLiteral("long.csv")));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(greyed);
    EXPECT_EQ(TZvLongWork::Current(), nullptr);
    EXPECT_EQ(grid->Cells(0, 49), String("49"));
    EXPECT_EQ(grid->Cells(1, 49), String("x"));
}

} // namespace

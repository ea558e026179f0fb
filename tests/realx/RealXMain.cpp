// The real-X tests start here: their own X server and window manager first,
// then Qt on that display, then GoogleTest. Listing the tests needs no display.
#include "platform/Clipbrd.h"
#include "platform/Themes.h"
#include "tests/realx/RealX.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<TRealXStage> stage;
    QString why = QStringLiteral("the tests were only listed");
    if (!::testing::GTEST_FLAG(list_tests)) stage = TRealXStage::Start(why);
    if (stage) {
        qputenv("DISPLAY", stage->Display().toLocal8Bit());
        qunsetenv("XAUTHORITY");
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        // Qt still needs a platform for the tests to report their skip.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    UseThemeForApplication();
    SetRealXStage(stage.get(), why);
    // Copies and pastes stay inside the test program.
    SetClipboardStore(std::make_shared<TMemoryClipboardStore>());
    return RUN_ALL_TESTS();
}

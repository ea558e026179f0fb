// The child process the readers of outside files run their libraries in:
// its answer comes back, and every way it can end badly (a crash, running
// out of memory, processor time or wall time, too long an answer, no answer)
// is a clear error while this process goes on.

#include "grid/services/ZvChildReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

TEST(ChildReader, TheAnswerComesBackAndEveryBadEndIsAClearError)
{
    TChildLimits limits;
    limits.MemoryBytes = 64ull * 1024 * 1024;
    limits.CpuSeconds = 1;
    limits.WallSeconds = 20; // far past the processor time, however busy the machine is
    limits.OutputBytes = 1024;
    EXPECT_EQ(RunInChild(limits, [] { return QByteArray("cells"); }), QByteArray("cells"));

    const struct {
        const char* Name;
        std::function<QByteArray()> Work;
        const char* Reason;
    } cases[] = {
        {"a crash", [] { std::raise(SIGSEGV); return QByteArray(); }, "crashed"},
        {"an abort", []() -> QByteArray { std::abort(); }, "crashed"},
        {"the library's own error", []() -> QByteArray { throw Exception(QStringLiteral("FreeXL cannot read it")); },
         "FreeXL cannot read it"},
        {"endless allocation",
         [] {
             std::vector<std::unique_ptr<char[]>> hoard;
             for (int i = 0; i < 4096; ++i) hoard.emplace_back(new char[1024 * 1024]); // 4 GB, never touched
             return QByteArray("no limit");
         },
         "memory"},
        {"a loop",
         []() -> QByteArray {
             volatile unsigned long spin = 0;
             for (;;) spin = spin + 1;
         },
         "processor time"},
        {"a hang", [] { ::sleep(30); return QByteArray(); }, "did not finish within 1 seconds"},
        {"too long an answer", [] { return QByteArray(4096, 'x'); }, "larger than 1024 bytes"},
        {"no answer", []() -> QByteArray { ::_exit(0); }, "without an answer"},
    };
    for (const auto& c : cases) {
        TChildLimits own = limits;
        if (std::strcmp(c.Name, "a hang") == 0) own.WallSeconds = 1; // sleeping uses no processor time
        try {
            RunInChild(own, c.Work);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << c.Name << ": " << e.Message().toStdString();
        }
    }
}

TEST(ChildReader, ADamagedAnswerIsRefusedNotReadPastItsEnd)
{
    TChildAnswerWriter w;
    w.Number(7);
    w.Text(QString::fromUtf8("Zahlen \xC3\x9C"));
    const QByteArray good = w.Bytes();
    TChildAnswerReader in(good);
    EXPECT_EQ(in.Number(), 7u);
    EXPECT_EQ(in.Text(), QString::fromUtf8("Zahlen \xC3\x9C"));
    EXPECT_TRUE(in.AtEnd());
    for (const QByteArray& bad : {good.left(2), good.left(7), QByteArray("\x01\x00\x00\x00\xFF\xFF\xFF\x7F", 8)}) {
        TChildAnswerReader r(bad);
        EXPECT_THROW(
            {
                r.Number();
                r.Text();
            },
            Exception);
    }
}

} // namespace

// The child process the readers of outside files run their libraries in:
// its answer comes back, and every way it can end badly (a crash, running
// out of memory, processor time or wall time, too long an answer, no answer)
// is a clear error while this process goes on.

#include "grid/services/ZvChildReader.h"
#include "platform/ScopeGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <set>
#include <sys/stat.h>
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
#if defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer a crash is caught and turned into an exit by the
        // sanitizer itself, and the address-space bound cannot be set beside its shadow memory.
        if (std::strcmp(c.Name, "a crash") == 0 || std::strcmp(c.Name, "endless allocation") == 0) continue;
#endif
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

// A child that closes its end of the pipe and sleeps on: the wall time still ends it.
TEST(ChildReader, TheWallTimeHoldsUntilTheChildIsReaped)
{
    TChildLimits limits;
    limits.WallSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    try {
        RunInChild(limits, [] {
            for (int fd = 3; fd < 1024; ++fd) ::close(fd);
            ::sleep(20);
            return QByteArray("late");
        });
        ADD_FAILURE() << "no error for a child that sleeps past the wall time";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("did not finish within 1 seconds"))) << e.Message().toStdString();
    }
    // Far below the child's sleep, however busy the machine is.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

// While a child works the program takes its turns: the default one runs its timers; one that says
// no ends the child with a clear error.
TEST(ChildReader, TheProgramTakesItsTurnsWhileAChildWorksAndMayCancel)
{
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_EQ(RunInChild(TChildLimits{}, [] {
                  ::usleep(200 * 1000);
                  return QByteArray("done");
              }),
              QByteArray("done"));
    EXPECT_TRUE(fired);

    std::set<int> children;
    int turns = 0;
    const TChildWaiting was = SetChildWaiting([&](int Child) {
        children.insert(Child);
        return ++turns < 3;
    });
    const TScopeExit restore([&] { SetChildWaiting(was); });
    const auto start = std::chrono::steady_clock::now();
    try {
        RunInChild(TChildLimits{}, [] {
            ::sleep(20);
            return QByteArray();
        });
        ADD_FAILURE() << "the cancelled child was waited for";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), String("the reading was cancelled"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(children.size(), 1u);
}

// The pipe the child answers through, found as a hostile library would: the one pipe it holds open.
int AnswerPipe()
{
    for (int fd = 3; fd < 1024; ++fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) return fd;
    }
    return -1;
}

// A reason comes back whole up to ErrorBytes of UTF-8 and is cut visibly past them, never inside a character,
// whether the child cut it or wrote endlessly past its own cut; no reason at all says so.
TEST(ChildReader, AFailingChildsReasonIsShortAndNeverEmpty)
{
    TChildLimits limits;
    limits.WallSeconds = 20;
    const qsizetype most = qsizetype(TChildLimits::ErrorBytes);
    const String umlauts = u'a' + String(most, QChar(0xFC)); // two bytes each after the one
    const struct {
        const char* Name;
        std::function<QByteArray()> Work;
        String Expected;
    } cases[] = {
        {"a reason that fits", []() -> QByteArray { throw Exception(String(most, u'r')); }, String(most, u'r')},
        {"10 MB of reason", []() -> QByteArray { throw Exception(String(10'000'000, u'r')); }, String(most, u'r') + "..."},
        {"a cut inside a character", [&]() -> QByteArray { throw Exception(umlauts); }, umlauts.left(most / 2) + "..."},
        {"no reason", []() -> QByteArray { throw Exception(String()); }, String("the reader gave no reason")},
        {"100 MB written past the child's own cut",
         []() -> QByteArray {
             const int fd = AnswerPipe();
             const QByteArray chunk(1 << 20, 'r');
             if (::write(fd, "E", 1) != 1) ::_exit(9);
             for (int i = 0; i < 100; ++i)
                 if (::write(fd, chunk.constData(), std::size_t(chunk.size())) != chunk.size()) ::_exit(1);
             ::_exit(1);
         },
         String(most, u'r') + "..."},
    };
    for (const auto& c : cases) {
        try {
            RunInChild(limits, c.Work);
            ADD_FAILURE() << "no error for " << c.Name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Expected) << c.Name << ": " << e.Message().left(100).toStdString();
        }
    }
}

// A process the child starts keeps the answer's pipe open and would live on: it ends with the child, the
// answer comes back at once rather than at the wall time, and nothing of the child's outlives the call.
TEST(ChildReader, TheChildsOwnProcessesEndWithIt)
{
    TChildLimits limits;
    limits.WallSeconds = 30;
    const QByteArray answer = RunInChild(limits, [] {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::sleep(60);
            ::_exit(0);
        }
        return QByteArray::number(grandchild);
    });
    const pid_t grandchild = pid_t(answer.toInt());
    ASSERT_GT(grandchild, 0) << answer.toStdString();
    // Gone, or a zombie waiting for whoever adopted it; it never runs on.
    const auto running = [&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(grandchild));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.size() > close + 2 && line[close + 2] != 'Z' && line[close + 2] != 'X';
    };
    for (int i = 0; i < 500 && running(); ++i) ::usleep(10 * 1000);
    EXPECT_FALSE(running());
}

TEST(ChildReader, AnAnswersNumbersAndTextsAreReadWithinTheirCaps)
{
    TChildAnswerWriter w;
    w.Number(7);
    w.Text(QStringLiteral("four"));
    const QByteArray bytes = w.Bytes();
    {
        TChildAnswerReader in(bytes);
        EXPECT_EQ(in.Number(7), 7u);
        EXPECT_EQ(in.Text(4), String("four"));
    }
    {
        TChildAnswerReader in(bytes);
        EXPECT_THROW(in.Number(6), Exception);
    }
    {
        TChildAnswerReader in(bytes);
        in.Number();
        EXPECT_THROW(in.Text(3), Exception);
    }
    TChildAnswerReader in(bytes);
    in.Number();
    const qsizetype at = in.SkipText(4);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(TChildAnswerReader::TextAt(bytes, at), String("four"));
}

} // namespace

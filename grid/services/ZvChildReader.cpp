// The child process behind the readers of outside files: fork, limits, a pipe
// for the answer and a clear reason for every way the child can end.

#include "grid/services/ZvChildReader.h"

#include "grid/services/ZvLongWork.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_UNDER_ASAN 1
#endif

namespace {

// How the child tells its end: the first byte of the answer.
constexpr char AnswerOk = 'K';
constexpr char AnswerError = 'E';
// Exit codes of the child for what it noticed itself.
constexpr int ExitOutOfMemory = 3;
constexpr int ExitTooMuchOutput = 4;

bool WriteAll(int Fd, const char* Data, std::size_t Size)
{
    while (Size > 0) {
        const ssize_t n = ::write(Fd, Data, Size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        Data += n;
        Size -= std::size_t(n);
    }
    return true;
}

// The address space the process has mapped now, from the kernel's own count.
std::size_t MappedBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    return std::size_t(std::strtoull(text, nullptr, 10)) * std::size_t(::sysconf(_SC_PAGESIZE));
}

void SetLimit(int Resource, rlim_t Value)
{
    rlimit limit{Value, Value};
    ::setrlimit(Resource, &limit);
}

[[noreturn]] void ChildMain(int Fd, const TChildLimits& Limits, const std::function<QByteArray()>& Work)
{
    // A group of its own, so that whatever the library starts ends with the child.
    ::setpgid(0, 0);
    // Whatever the libraries print about a damaged file is no business of the program's terminal.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    SetLimit(RLIMIT_CORE, 0);
    SetLimit(RLIMIT_FSIZE, 0); // a reader writes nothing but its answer to the pipe
    rlimit cpu{rlim_t(Limits.CpuSeconds), rlim_t(Limits.CpuSeconds) + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef ZV_UNDER_ASAN
    // The sanitizer's shadow memory reserves terabytes of address space, which any bound would cut off.
    SetLimit(RLIMIT_AS, rlim_t(MappedBytes() + Limits.MemoryBytes));
#endif
    QByteArray answer;
    int code = 0;
    try {
        const QByteArray bytes = Work();
        if (std::size_t(bytes.size()) > Limits.OutputBytes) ::_exit(ExitTooMuchOutput);
        answer.reserve(bytes.size() + 1);
        answer.append(AnswerOk).append(bytes);
    } catch (const std::bad_alloc&) {
        ::_exit(ExitOutOfMemory);
    } catch (const Exception& e) {
        // One byte past the bound tells the parent that the reason was cut.
        answer = QByteArray(1, AnswerError) + e.Message().toUtf8().left(qsizetype(TChildLimits::ErrorBytes) + 1);
        code = 1;
    } catch (...) {
        answer = QByteArray(1, AnswerError) + QByteArrayLiteral("the reader failed");
        code = 1;
    }
    WriteAll(Fd, answer.constData(), std::size_t(answer.size()));
    ::close(Fd);
    ::_exit(code);
}

} // namespace

namespace {

bool PaintWindows(int)
{
    // A long read's dialog takes the turn, and its Cancel ends the child.
    if (TZvLongWork* work = TZvLongWork::Current()) return work->Turn();
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

TChildWaiting& Waiting()
{
    static TChildWaiting waiting = PaintWindows;
    return waiting;
}

// How long one look at the child waits before the program gets its turn.
constexpr int WaitSliceMs = 20;

} // namespace

TChildWaiting SetChildWaiting(TChildWaiting Waiting)
{
    TChildWaiting was = std::move(::Waiting());
    ::Waiting() = Waiting ? std::move(Waiting) : TChildWaiting(PaintWindows);
    return was;
}

namespace {

// True once the child has ended. It stays unreaped, so that neither its pid nor its group can be
// taken by another process while its group is ended.
bool ChildEnded(pid_t Pid)
{
    siginfo_t info{};
    if (::waitid(P_PID, id_t(Pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
    return info.si_pid == Pid;
}

// The reason a child gave, at most ErrorBytes of it, the cut shown.
String ChildReason(const QByteArray& Bytes)
{
    if (Bytes.isEmpty()) return QStringLiteral("the reader gave no reason");
    const bool cut = std::size_t(Bytes.size()) > TChildLimits::ErrorBytes;
    String text = String::fromUtf8(cut ? Bytes.left(qsizetype(TChildLimits::ErrorBytes)) : Bytes);
    if (!cut) return text;
    if (text.endsWith(QChar::ReplacementCharacter)) text.chop(1); // a character the cut split
    return text + QStringLiteral("...");
}

} // namespace

QByteArray RunInChild(const TChildLimits& Limits, const std::function<QByteArray()>& Work)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Exception(QStringLiteral("the reader cannot start: %1").arg(String::fromLocal8Bit(std::strerror(errno))));
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int err = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw Exception(QStringLiteral("the reader cannot start: %1").arg(String::fromLocal8Bit(std::strerror(err))));
    }
    if (pid == 0) {
        ::close(fds[0]);
        ChildMain(fds[1], Limits, Work);
    }
    ::close(fds[1]);
    ::setpgid(pid, pid); // as the child does: whichever runs first, the group exists before it is ended

    // The answer is read while the child writes, so that a large one cannot block it on a full pipe;
    // after its end the child is waited for under the same deadline, as it may close the pipe and go on.
    // Once it has ended, its group is ended too: a process it started may hold the pipe open.
    QByteArray answer;
    bool tooLong = false;
    bool reasonCut = false;
    bool timedOut = false;
    bool cancelled = false;
    bool ended = false;
    int fd = fds[0];
    const TChildWaiting waiting = Waiting(); // a copy: the program's turn may replace it
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Limits.WallSeconds);
    char buffer[65536];
    for (;;) {
        if (!waiting(int(pid))) {
            cancelled = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int slice = int(std::min<long long>(left.count(), WaitSliceMs));
        if (!ended && ChildEnded(pid)) {
            ended = true;
            ::kill(-pid, SIGKILL);
        }
        if (fd < 0) {
            if (ended) break;
            ::usleep(useconds_t(std::min(slice, 5)) * 1000);
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, slice);
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        answer.append(buffer, qsizetype(n));
        if (answer.startsWith(AnswerError) && std::size_t(answer.size()) > TChildLimits::ErrorBytes + 1) {
            reasonCut = true;
            break;
        }
        if (std::size_t(answer.size()) > Limits.OutputBytes + 1) {
            tooLong = true;
            break;
        }
    }
    if (fd >= 0) ::close(fd);
    // The child is still unreaped here, so its group is its own whether or not it has ended.
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    if (cancelled) {
        // A long read tells why it stopped: a grid the program deleted is no cancel.
        const TZvLongWork* work = TZvLongWork::Current();
        throw Exception(work ? work->StopReason() : QStringLiteral("the reading was cancelled"));
    }
    if (timedOut) throw Exception(QStringLiteral("the reader did not finish within %1 seconds").arg(Limits.WallSeconds));
    if (tooLong) throw Exception(QStringLiteral("the reader's answer is larger than %1 bytes").arg(Limits.OutputBytes));
    if (reasonCut) throw Exception(ChildReason(answer.mid(1)));
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU)
            throw Exception(QStringLiteral("the reader used more than %1 seconds of processor time").arg(Limits.CpuSeconds));
        throw Exception(QStringLiteral("the reader crashed on the file (signal %1)").arg(sig));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == ExitOutOfMemory)
        throw Exception(QStringLiteral("the reader needed more than %1 MB of memory").arg(Limits.MemoryBytes >> 20));
    if (code == ExitTooMuchOutput)
        throw Exception(QStringLiteral("the reader's answer is larger than %1 bytes").arg(Limits.OutputBytes));
    if (answer.startsWith(AnswerError)) throw Exception(ChildReason(answer.mid(1)));
    if (code != 0 || !answer.startsWith(AnswerOk))
        throw Exception(QStringLiteral("the reader stopped without an answer (exit code %1)").arg(code));
    return answer.mid(1);
}

void TChildAnswerWriter::Number(std::uint32_t Value)
{
    for (int i = 0; i < 4; ++i) FOut.append(char((Value >> (8 * i)) & 0xFF));
}

void TChildAnswerWriter::Text(const String& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    Number(std::uint32_t(utf8.size()));
    FOut.append(utf8);
}

namespace {
[[noreturn]] void Damaged() { throw Exception(QStringLiteral("the reader's answer is damaged")); }
} // namespace

std::uint32_t TChildAnswerReader::Number()
{
    if (FIn.size() - FPos < 4) Damaged();
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(FIn[FPos + i])) << (8 * i);
    FPos += 4;
    return v;
}

std::uint32_t TChildAnswerReader::Number(std::uint32_t Max)
{
    const std::uint32_t v = Number();
    if (v > Max) Damaged();
    return v;
}

String TChildAnswerReader::Text() { return Text(std::numeric_limits<std::uint32_t>::max()); }

String TChildAnswerReader::Text(std::uint32_t MaxBytes) { return TextAt(FIn, SkipText(MaxBytes)); }

qsizetype TChildAnswerReader::SkipText(std::uint32_t MaxBytes)
{
    const std::uint32_t size = Number(MaxBytes);
    if (qsizetype(size) > FIn.size() - FPos) Damaged();
    const qsizetype at = FPos;
    FPos += qsizetype(size);
    return at;
}

String TChildAnswerReader::TextAt(const QByteArray& Bytes, qsizetype At)
{
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= std::uint32_t(std::uint8_t(Bytes[At - 4 + i])) << (8 * i);
    return String::fromUtf8(Bytes.constData() + At, qsizetype(size));
}

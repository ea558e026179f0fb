// The ways a reader's child can end, chosen by the input: an answer of any
// bytes and size, a reason of any bytes and size, an exit code, a signal, or a
// process of its own that keeps the answer's pipe open and lives on. The
// program must come back at once with the answer or a clear, short error: a
// grandchild that outlives the child would hold it until the wall time (far
// past libFuzzer's -timeout here), an endless reason would cost its memory.

#include "grid/services/ZvChildReader.h"

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || size > 1 << 16) return 0;
    const int kind = data[0] % 6;
    const int code = data[1];
    // The payload, repeated so that a small input can make a large answer or reason.
    const QByteArray payload = QByteArray(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3)).repeated(1 + data[2] % 64);
    TChildLimits limits;
    limits.MemoryBytes = 256ull * 1024 * 1024;
    limits.CpuSeconds = 2;
    limits.WallSeconds = 60;
    limits.OutputBytes = 4096;
    const auto work = [&]() -> QByteArray {
        switch (kind) {
        case 0: return payload;
        case 1: throw Exception(String::fromUtf8(payload));
        case 2: ::_exit(code);
        case 3:
            // A signal a crashing library would end with.
            std::raise(code % 2 ? SIGSEGV : SIGABRT);
            return payload;
        case 4:
            // A process of the child's own that keeps the pipe and outlives the child.
            if (::fork() == 0) {
                ::sleep(120);
                ::_exit(0);
            }
            return payload;
        default:
            if (::fork() == 0) {
                ::sleep(120);
                ::_exit(0);
            }
            throw Exception(String::fromUtf8(payload));
        }
    };
    try {
        const QByteArray answer = RunInChild(limits, work);
        if (kind != 0 && kind != 4) __builtin_trap(); // only a returned answer comes back as one
        if (answer != payload) __builtin_trap();
    } catch (const Exception& e) {
        // A reason of at most ErrorBytes of UTF-8, its cut shown, in UTF-16.
        if (std::size_t(e.Message().size()) > TChildLimits::ErrorBytes + 256) __builtin_trap();
    }
    return 0;
}

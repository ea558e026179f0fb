#pragma once
// Reading outside files with C libraries we do not control (FreeXL for legacy
// workbooks, mdbtools for Access databases) in a child process. A damaged or
// hostile file can make such a library read past its buffers, allocate without
// end or loop; in the child that costs the child, and the program gets a clear
// error instead of a crash. The child works with no GUI, answers through a
// pipe and ends with _exit, so nothing of the program's state runs there twice.

#include "platform/SysUtils.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

// What the child may use. The memory comes on top of what the program has
// mapped when it forks, so the bound is the same in a small test and in the
// program with its libraries loaded.
struct TChildLimits {
    std::size_t MemoryBytes = 1024ull * 1024 * 1024;
    int CpuSeconds = 30;
    int WallSeconds = 60;
    std::size_t OutputBytes = 256ull * 1024 * 1024;
    // A reason the child gives for failing: the libraries' own texts come this
    // way, and a child that went wrong may send anything. Past this it is cut,
    // with "..." to show it, and the rest is not read.
    static constexpr std::size_t ErrorBytes = 4096;
};

// The cells an answer may bring to a grid: what a bounded answer may still
// hold (a full legacy sheet is 16.7 million cells) would take the program
// itself minutes and gigabytes to read and store, so an answer with more is
// refused before any of them is built or stored, the grid unchanged. Both
// the child and the parent keep it.
constexpr std::size_t MaxAnswerCells = 2'000'000;

// What the program does while a child works, called about every 20 ms until
// the child is reaped, first before anything is read; Child tells one run from
// another. Returning false ends the child, and the run raises "the reading was
// cancelled".
using TChildWaiting = std::function<bool(int Child)>;
// The waiting every run uses: by default the program's windows paint and its
// timers run, while no input is taken (nothing the user does can reach what
// is being loaded); during a long read (TZvLongWork) its turn, whose dialog's
// Cancel ends the child. Gives back the one it replaces.
TChildWaiting SetChildWaiting(TChildWaiting Waiting);

// Runs Work in a forked child under Limits and gives back the bytes it
// returned. Raises Exception with the reason when Work raised (its message,
// cut at ErrorBytes; "the reader gave no reason" for none), when the child
// crashed, ran out of memory or time, or answered more than the output bound;
// the program itself goes on either way. The wall time holds until the child
// is reaped, whether or not it has closed its answer. The child leads a
// process group of its own, and whatever it started in it ends with it.
QByteArray RunInChild(const TChildLimits& Limits, const std::function<QByteArray()>& Work);

// The child's answer, written and read in one simple form: little-endian
// 32-bit numbers and UTF-8 texts with their length in front.
class TChildAnswerWriter {
public:
    void Number(std::uint32_t Value);
    void Text(const String& Value);
    const QByteArray& Bytes() const { return FOut; }

private:
    QByteArray FOut;
};

// Raises Exception "the reader's answer is damaged" for anything that runs
// past the end or past a bound the child keeps: the parent checks every cap
// again, as a child that went wrong may answer anything.
class TChildAnswerReader {
public:
    explicit TChildAnswerReader(const QByteArray& Bytes) : FIn(Bytes) {}
    std::uint32_t Number();
    // A number of at most Max.
    std::uint32_t Number(std::uint32_t Max);
    String Text();
    // A text of at most MaxBytes bytes of UTF-8.
    String Text(std::uint32_t MaxBytes);
    // Steps over a text, checking its length, and gives back where its bytes start.
    qsizetype SkipText(std::uint32_t MaxBytes);
    // The text whose bytes start at At, as SkipText gave it.
    static String TextAt(const QByteArray& Bytes, qsizetype At);
    bool AtEnd() const { return FPos >= FIn.size(); }

private:
    const QByteArray& FIn;
    qsizetype FPos = 0;
};

#pragma once
// Checks of a structure's own invariants (the cell store's rows, a merge's
// cells). Some walk what they check, so they run only in a program that
// switches them on: every test program does in its main; the product never
// does and pays one test of a flag at each check. A broken invariant is a
// fault of this program, not of its input: it stops the program naming the
// check and its place, unless a handler is installed (a test that breaks one
// on purpose records it that way).

#include <functional>

bool& InvariantChecksOn();
using TInvariantBroken = std::function<void(const char* Check, const char* File, int Line)>;
TInvariantBroken& InvariantBrokenHandler();
void InvariantBroken(const char* Check, const char* File, int Line);

// The condition is evaluated only while the checks are on.
#define ZV_INVARIANT(Condition)                                                                                    \
    do {                                                                                                           \
        if (InvariantChecksOn() && !(Condition)) InvariantBroken(#Condition, __FILE__, __LINE__);                 \
    } while (false)

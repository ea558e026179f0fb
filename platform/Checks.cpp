/*
 * Keeps the process-wide switch and handler for invariant checks in function-local statics, and
 * hands a broken check to the handler or, without one, stops the process with qFatal.
 */
#include "platform/Checks.h"

#include <QtGlobal>

bool& InvariantChecksOn()
{
    static bool on = false;
    return on;
}

TInvariantBroken& InvariantBrokenHandler()
{
    static TInvariantBroken handler;
    return handler;
}

void InvariantBroken(const char* Check, const char* File, int Line)
{
    if (const TInvariantBroken& handler = InvariantBrokenHandler()) {
        handler(Check, File, Line);
        return;
    }
    qFatal("invariant broken: %s (%s:%d)", Check, File, Line);
}

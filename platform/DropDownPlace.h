#pragma once
// Where a control's drop-down hangs on the screen.

#include "platform/Types.h"

// The screen x of a drop-down Width wide under a control laid out right to
// left that spans Owner on the screen: hung from the control's right edge, or
// from its left one where that would take it past the left of the work area
// of the control's monitor, kept inside that area when it can be.
int RightToLeftDropLeft(const TRect& Owner, int Width);

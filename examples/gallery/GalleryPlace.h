#pragma once
// Where the gallery's windows open: each where its maker put it, moved, and
// shrunk where it is larger, so that it lies whole on the screen with its
// window frame, whatever the screen's size.

#include "platform/Types.h"

class TForm;

// Room the window manager's frame takes around a window's client area.
inline constexpr int Gallery_Frame_Side = 8;
inline constexpr int Gallery_Frame_Title = 32;

// The client rectangle a window asking for `wanted` gets on `screen`.
TRect Gallery_Place(const TRect& wanted, const TRect& screen);
// Places the window on the primary screen as above, then shows it.
void Gallery_Show(TForm* form);

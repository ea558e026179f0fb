#pragma once
// The undo keepers' former header, kept for the files that still name it:
// undo and its keepers live in grid/ZvGridUndo.h.
#include "grid/ZvGridUndo.h"

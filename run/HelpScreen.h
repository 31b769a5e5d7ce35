#pragma once

#include "platform/Screen.h"

namespace quillet {

// The usage text shown below the start banner; its last line has no line end.
void showHelpScreen(Screen& screen);

// " Program:", " Version:" and "Compiled:" with the program's name, version and date.
void showVersionBlock(Screen& screen);

}  // namespace quillet

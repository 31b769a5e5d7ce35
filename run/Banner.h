#pragma once

#include <string_view>

#include "platform/Screen.h"

namespace quillet {

// What the program calls itself on the screen.
constexpr std::string_view kDisplayName = "Quillet";
constexpr std::string_view kVersion = "3.0";
constexpr std::string_view kCompileDate = "7/23/93";

// The maker's notice, two lines of at most 37 characters (they stand from column 44).
constexpr std::string_view kMakerNotice1 = "Upload descriptions kept in step";
constexpr std::string_view kMakerNotice2 = "Free software by the Quillet team";

constexpr std::string_view kHelpHint = "Execute without parameters for help screen.";

// Rows 1 to 3 after a cleared screen: name, version and date, the notice from column 44. The
// cursor is left at row 4, column 1.
void showStartBanner(Screen& screen);

// The banner drawn anew between files, rows 1 to 5, the notice from column 33 and the help hint
// on row 4. The cursor is left at row 6, column 1.
void showRedrawBanner(Screen& screen);

}  // namespace quillet

#pragma once

#include <string>

namespace quillet::e2e {

// A run log with each date and time stamp replaced by "MM-DD-YYYY" and "HH:MM:SS", the blanks
// between them kept: the stamps are the only part of a log that differs from run to run.
std::string withStampsMasked(const std::string& log);

// The banner a plain screen starts with, up to and including the blank line after "Execute
// without parameters for help screen."; empty when the screen does not start that way.
std::string startBanner(const std::string& screen);

// The banner drawn anew after an ARC, LZH or SQZ archive: the same maker's notice as in
// `startBanner`, moved from column 44 to column 33 behind a shorter version line.
std::string redrawBanner(const std::string& startBanner);

}  // namespace quillet::e2e

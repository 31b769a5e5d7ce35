#pragma once

#include <string>
#include <string_view>

#include "state/RunOptions.h"

namespace quillet {

// Sets the mode flags and the info-line template from the switches found anywhere in the trimmed
// line. The modes exclude each other by priority: /IO over everything, then /CF, /CP, /RF, /RP,
// with /CF and /RF ignored under /CD. Raises InfoTemplateError for a /FMT: that cannot be used.
void evaluateSwitches(std::string_view trimmed, RunOptions& options);

// The work drive: the two characters after "/WK" and a backslash, or the start drive's root.
struct WorkDriveChoice {
  std::string drive;  // "D:\" when valid; as taken from the line when not
  bool given = false;
  bool valid = true;
};
WorkDriveChoice chooseWorkDrive(std::string_view trimmed, std::string_view startDirectory);

}  // namespace quillet

/*
 * Turns the host's environment values into run settings and maps each RunEnd to an exit status.
 * exitStatusSetting asks asksForExitStatus first, so unset, empty and "0" give false without a
 * throw, and it then accepts only "1". exitStatusFor gives 0 for every end unless the setting
 * asked for a status.
 */
#include "run/Settings.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Environment.h"

namespace quillet {

namespace {

constexpr std::chrono::seconds kLongestLockWait{86400};

}  // namespace

std::chrono::seconds lockWaitSetting(const char* value) {
  return secondsSetting("QUILLET_LOCK_WAIT", value, RunSettings::kDefaultLockWait,
                        std::chrono::seconds(0), kLongestLockWait);
}

bool asksForExitStatus(const char* value) {
  const std::string_view text = value == nullptr ? "" : value;
  return !text.empty() && text != "0";
}

bool exitStatusSetting(const char* value) {
  if (!asksForExitStatus(value)) {
    return false;
  }
  const std::string_view text = value;
  if (text == "1") {
    return true;
  }
  throw std::invalid_argument("QUILLET_EXIT_STATUS: '" + std::string(text) +
                              "' is neither 1 (exit status tells how the run ended) nor 0");
}

int exitStatusFor(RunEnd end, const RunSettings& settings) {
  if (!settings.exitStatus) {
    return 0;
  }
  switch (end) {
    case RunEnd::kNormal:
      return 0;
    case RunEnd::kErrorReport:
      return 1;
    case RunEnd::kInternalError:
      return 2;
    case RunEnd::kAborted:
      return 3;
    case RunEnd::kRefused:
      return 4;
    case RunEnd::kGaveUpWaiting:
      return 5;
  }
  // Reached only by a value outside the enumerators, since each listed case returns.
  return 1;
}

}  // namespace quillet

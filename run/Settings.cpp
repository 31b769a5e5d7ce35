#include "run/Settings.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillet {

namespace {

constexpr std::chrono::seconds kDefaultLockWait{600};
constexpr std::chrono::seconds kLongestLockWait{86400};

}  // namespace

std::chrono::seconds lockWaitSetting(const char* value) {
  if (value == nullptr || *value == '\0') {
    return kDefaultLockWait;
  }
  const std::string_view text = value;
  long seconds = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || seconds < 0 ||
      seconds > kLongestLockWait.count()) {
    throw std::invalid_argument("QUILLET_LOCK_WAIT: '" + std::string(text) +
                                "' is not a number of seconds from 0 to " +
                                std::to_string(kLongestLockWait.count()));
  }
  return std::chrono::seconds(seconds);
}

bool exitStatusSetting(const char* value) {
  const std::string_view text = value == nullptr ? "" : value;
  if (text.empty() || text == "0") {
    return false;
  }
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
  return 1;
}

}  // namespace quillet

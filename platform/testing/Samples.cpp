/*
 * Takes the samples folder and the require switch from build-time definitions and reports a
 * missing sample by its host path.
 */
#include "platform/testing/Samples.h"

#include <system_error>

namespace quillet::testing {

std::filesystem::path samplesFolder() {
  return QUILLET_FIXTURES_DIR;
}

std::string missingSample(const std::string& relative) {
  const std::filesystem::path path =
      relative.empty() ? samplesFolder() : samplesFolder() / relative;
  std::error_code unreadable;
  // An error while checking counts as missing.
  return std::filesystem::exists(path, unreadable) ? std::string() : path.string();
}

bool samplesRequired() {
  return QUILLET_REQUIRE_FIXTURES != 0;
}

}  // namespace quillet::testing

#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace quillet::testing {

// The folder of genuine sample archives the tests share. It lives outside the repository
// (../shared/fixtures/archives beside the checkout unless the build names another).
std::filesystem::path samplesFolder();

// The host path of the samples folder, or of a sample below it (`relative`), when it is missing;
// empty when it is there.
std::string missingSample(const std::string& relative = {});

// Whether the build requires the samples (QUILLET_REQUIRE_FIXTURES): a test that needs a missing
// sample then fails instead of being skipped.
bool samplesRequired();

}  // namespace quillet::testing

// Skips the current test, saying so, when the samples folder is missing; fails it instead when the
// build requires the samples.
#define QUILLET_SKIP_WITHOUT_SAMPLES() QUILLET_SKIP_WITHOUT_SAMPLE(std::string())

// The same for one sample, named by its path below the samples folder.
#define QUILLET_SKIP_WITHOUT_SAMPLE(relative)                                         \
  if (const std::string quilletMissing = ::quillet::testing::missingSample(relative); \
      !quilletMissing.empty()) {                                                      \
    if (::quillet::testing::samplesRequired()) {                                      \
      FAIL() << "sample archives absent: " << quilletMissing;                         \
    } else {                                                                          \
      GTEST_SKIP() << "sample archives absent: " << quilletMissing;                   \
    }                                                                                 \
  }

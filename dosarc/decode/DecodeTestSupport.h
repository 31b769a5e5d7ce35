/*
 * Helpers for tests that load shared sample archives from the directory named by
 * QUILLET_FIXTURES_DIR. That macro must be a string literal: the path functions take it, and the
 * skip macro pastes it after another literal.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dosarc::decode::testing {

inline std::filesystem::path fixturePath(const std::string& relative) {
  return std::filesystem::path(QUILLET_FIXTURES_DIR) / relative;
}

inline bool fixturesPresent() {
  // Tests use this to skip rather than fail on machines without the samples.
  return std::filesystem::is_directory(QUILLET_FIXTURES_DIR);
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Bytes are taken raw through the stream buffer. A file that cannot be opened yields an empty
  // vector, not an error.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> readFixture(const std::string& relative) {
  return readFile(fixturePath(relative));
}

inline std::span<const std::uint8_t> slice(std::span<const std::uint8_t> bytes, std::size_t offset,
                                           std::size_t size) {
  // offset and size must lie within bytes, because subspan does not clamp them.
  return bytes.subspan(offset, size);
}

}  // namespace dosarc::decode::testing

// Skips the current test when the shared sample archives are not there.
#define SKIP_WITHOUT_FIXTURES()                                        \
  do {                                                                 \
    if (!::dosarc::decode::testing::fixturesPresent()) {               \
      GTEST_SKIP() << "sample archives absent: " QUILLET_FIXTURES_DIR; \
    }                                                                  \
  } while (false)

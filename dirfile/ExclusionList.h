#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class RunContext;

// Description-line prefixes that the operator keeps out of the FILE_ID.DIZ built from a DIR entry,
// stored in upper case with their spaces.
class ExclusionList {
 public:
  ExclusionList() = default;
  explicit ExclusionList(std::vector<std::string> prefixes) : prefixes_(std::move(prefixes)) {}

  // True when the text starts with one of the prefixes, in any letter case.
  bool excludes(std::string_view text) const;
  const std::vector<std::string>& prefixes() const { return prefixes_; }

 private:
  std::vector<std::string> prefixes_;
};

// QUILLET.XLD in the home directory: every line longer than two characters that does not start
// with ";" is a prefix. No file, no prefixes.
ExclusionList loadExclusionList(RunContext& run);

}  // namespace quillet

#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quillet {

// The entry name field of a DIR line: its first 12 characters (a shorter line whole), spaces
// trimmed from both ends and letters raised, held without allocating.
class EntryName {
 public:
  static constexpr std::size_t kField = 12;

  explicit EntryName(std::string_view line);
  std::string_view view() const { return {chars_.data(), size_}; }

 private:
  std::array<char, kField> chars_{};
  std::size_t size_ = 0;
};

// True when a DIR line is the entry line of the archive (its upper-case name).
bool isEntryLineFor(std::string_view line, std::string_view archiveName);

// The first `length` characters of a line with letters raised, as the quick check compares them;
// nothing when the line is shorter. Lengths up to an 8.3 name's are held without allocating.
class LineStart {
 public:
  LineStart(std::string_view line, std::size_t length);
  bool has() const { return has_; }
  std::string_view view() const;

 private:
  std::array<char, EntryName::kField> chars_{};
  std::string longer_;
  std::size_t length_ = 0;
  bool has_ = false;
};

// Hashing for maps keyed by archive name that are searched with views.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

}  // namespace quillet

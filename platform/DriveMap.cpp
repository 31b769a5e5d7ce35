/*
 * Builds a table from drive letters to host directories out of a "LETTER=/dir;..." text and
 * answers lookups both ways: letter to directory, and host path to drive plus components. Parsing
 * checks each entry and stores its directory in canonical form, so that locate can compare host
 * paths with the roots lexically. Any malformed entry aborts the whole parse with a
 * std::invalid_argument whose message is written for the operator.
 */
#include "platform/DriveMap.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quillet {

namespace {

std::string trimmed(std::string_view text) {
  // Only blanks and tabs are trimmed; text made of nothing else becomes empty.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string canonicalDirectory(char letter, const std::string& directory) {
  const std::string where = std::string(1, letter) + ":";
  if (directory.empty() || directory.front() != '/') {
    throw std::invalid_argument("QUILLET_DRIVES: drive " + where +
                                " needs an absolute directory, not '" + directory + "'");
  }
  std::error_code error;
  // The error_code overloads keep a missing or unreadable path from throwing here; exists only
  // picks between the two messages.
  if (!std::filesystem::is_directory(directory, error)) {
    const bool exists = std::filesystem::exists(directory, error);
    throw std::invalid_argument("QUILLET_DRIVES: the directory of drive " + where + ", " +
                                directory + (exists ? ", is not a directory" : ", does not exist"));
  }
  // canonical resolves symbolic links, "." and "..", so two spellings of one directory are stored
  // alike.
  return std::filesystem::canonical(directory).string();
}

}  // namespace

DriveMap DriveMap::parse(std::string_view value) {
  DriveMap map;
  std::size_t start = 0;
  // The `<=` reads the last entry. Empty entries, from ";;" or a trailing ';', are skipped.
  while (start <= value.size()) {
    const auto end = std::min(value.find(';', start), value.size());
    const std::string entry = trimmed(value.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) {
      continue;
    }
    const auto equals = entry.find('=');
    // Without '=' the letter text is empty, and the check below refuses the entry. An optional ':'
    // after the letter is dropped, so "D:=/x" and "D=/x" mean the same.
    std::string letterText = trimmed(entry.substr(0, equals == std::string::npos ? 0 : equals));
    if (!letterText.empty() && letterText.back() == ':') {
      letterText.pop_back();
    }
    if (equals == std::string::npos || letterText.size() != 1 ||
        !std::isalpha(static_cast<unsigned char>(letterText[0]))) {
      throw std::invalid_argument("QUILLET_DRIVES: '" + entry +
                                  "' is not of the form LETTER=/host/directory");
    }
    // Upper-casing before the duplicate check makes "c=/a;C=/b" a drive mapped twice.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letterText[0])));
    if (map.roots_.count(letter) != 0) {
      throw std::invalid_argument(std::string("QUILLET_DRIVES: drive ") + letter +
                                  ": is mapped twice");
    }
    map.roots_[letter] = canonicalDirectory(letter, trimmed(entry.substr(equals + 1)));
  }
  // A value made only of blanks and semicolons maps nothing and is refused.
  if (map.roots_.empty()) {
    throw std::invalid_argument("QUILLET_DRIVES: no drive is mapped");
  }
  return map;
}

DriveMap DriveMap::fromEnvironment() {
  const char* value = std::getenv("QUILLET_DRIVES");
  // Only an unset variable falls back to C: at "/"; one set to empty text throws "no drive is
  // mapped".
  if (value == nullptr) {
    return parse("C=/");
  }
  return parse(value);
}

const std::string* DriveMap::root(char letter) const {
  const auto found = roots_.find(letter);
  // The pointer points into roots_, so it lives as long as this object is neither destroyed nor
  // assigned to.
  return found == roots_.end() ? nullptr : &found->second;
}

std::vector<char> DriveMap::letters() const {
  std::vector<char> out;
  for (const auto& [letter, directory] : roots_) {
    // std::map visits its keys in order, so the letters come out ascending.
    out.push_back(letter);
  }
  return out;
}

std::optional<DriveMap::Location> DriveMap::locate(const std::string& hostPath) const {
  // The normalization is lexical only: links in hostPath are not resolved, while the roots are
  // canonical.
  const std::filesystem::path path = std::filesystem::path(hostPath).lexically_normal();
  std::optional<Location> best;
  std::size_t bestLength = 0;
  for (const auto& [letter, directory] : roots_) {
    const auto relative = path.lexically_relative(directory);
    // The comparison goes by component: "/srv/bbs" against a root of "/srv/bb" gives "../bbs" and
    // is skipped. A relative hostPath against an absolute root gives an empty path and is skipped
    // as well.
    if (relative.empty() || *relative.begin() == "..") {
      continue;
    }
    // Only a strictly longer root replaces the best one, so on a tie the lower letter stays.
    if (best && directory.size() <= bestLength) {
      continue;
    }
    Location location{letter, {}};
    for (const auto& part : relative) {
      // The relative path is "." when hostPath is the root itself, which leaves no components. An
      // empty part comes from a trailing slash, as in "UPLOAD/".
      if (part != "." && !part.empty()) {
        location.components.push_back(part.string());
      }
    }
    best = location;
    bestLength = directory.size();
  }
  return best;
}

}  // namespace quillet

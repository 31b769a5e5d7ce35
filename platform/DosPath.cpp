/*
 * Checks and converts DOS 8.3 names and backslash paths as plain text, without touching any file
 * system. Wildcard matching expands both the pattern and the name into an 11-byte, blank-padded
 * FCB form and compares them byte by byte, so the 8.3 rules come from that layout. Paths are split
 * into a drive, a root flag and components, and "." and ".." are then applied to a component list.
 */
#include "platform/DosPath.h"

#include <algorithm>

namespace quillet {

std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = upperAscii(c);
  }
  return out;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

namespace {

bool isNameCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as name characters, so code-page letters pass, while the blank and
  // every control byte are refused.
  if (byte >= 0x80) {
    return true;
  }
  if (byte <= 0x20 || byte == 0x7f) {
    return false;
  }
  // The dot is in this list, so a part never holds one: "A.B.C" fails because its extension "B.C"
  // does.
  static constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
  return kForbidden.find(c) == std::string_view::npos;
}

bool isNamePart(std::string_view part, std::size_t maxLength) {
  return !part.empty() && part.size() <= maxLength &&
         std::all_of(part.begin(), part.end(), isNameCharacter);
}

// The FCB form DOS compares names in: 8 name and 3 extension characters, blank padded, with "*"
// spread into "?" up to the end of its part.
std::string fcbField(std::string_view part, std::size_t width) {
  std::string field;
  for (char c : part) {
    // A part longer than its field is cut to fit: "ABCDEFGHIJ" in a field of 8 keeps "ABCDEFGH".
    if (field.size() == width) {
      break;
    }
    if (c == '*') {
      field.append(width - field.size(), '?');
      break;
    }
    field.push_back(c);
  }
  // The candidate's blank padding is what a '?' in the pattern meets past the end of a shorter
  // name.
  field.append(width - field.size(), ' ');
  return field;
}

std::string fcbName(std::string_view name) {
  // The last dot splits the name. "." and ".." go whole into the name field, with a blank
  // extension.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || name == "." || name == "..") {
    return fcbField(name, 8) + fcbField({}, 3);
  }
  return fcbField(name.substr(0, dot), 8) + fcbField(name.substr(dot + 1), 3);
}

}  // namespace

bool isValidDosName(std::string_view name) {
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    return isNamePart(name, 8);
  }
  return isNamePart(name.substr(0, dot), 8) && isNamePart(name.substr(dot + 1), 3);
}

bool hasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool matchesDosWildcard(std::string_view pattern, std::string_view name) {
  const std::string wanted = fcbName(pattern);
  const std::string candidate = fcbName(name);
  // Both strings are always 11 bytes, so the candidate index stays in range. The comparison is by
  // byte, so it is case-sensitive.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != candidate[i]) {
      return false;
    }
  }
  return true;
}

DosPathText splitDosPath(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  DosPathText parts;
  // Any first byte followed by ':' is taken as the drive and upper-cased; it is not checked to be
  // a letter.
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = upperAscii(path.substr(0, 1))[0];
    path.remove_prefix(2);
  }
  if (!path.empty() && path.front() == '\\') {
    parts.rooted = true;
  }
  std::size_t start = 0;
  // The `<=` lets the piece after the last backslash be read. Empty pieces from doubled, leading
  // or trailing backslashes are dropped, so "D:\" yields no components.
  while (start <= path.size()) {
    const auto end = std::min(path.find('\\', start), path.size());
    if (end > start) {
      parts.components.emplace_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return parts;
}

std::vector<std::string> normalizeComponents(const std::vector<std::string>& base,
                                             const std::vector<std::string>& relative) {
  std::vector<std::string> out = base;
  for (const auto& component : relative) {
    if (component == ".") {
      continue;
    }
    if (component == "..") {
      // A ".." with nothing left to pop is ignored, so the path stays at the root.
      if (!out.empty()) {
        out.pop_back();
      }
      continue;
    }
    out.push_back(component);
  }
  return out;
}

std::string directoryPart(std::string_view path) {
  const auto slash = path.rfind('\\');
  // Only a backslash splits, so a drive prefix without one ("C:A.ZIP") stays whole in
  // fileNamePart.
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string fileNamePart(std::string_view path) {
  const auto slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace quillet

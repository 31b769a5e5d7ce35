#pragma once

// The DOS archivers dosarc stands in for: their names, how their command lines name the
// operation, and the archive kind that carries it out. The table in Archivers.cpp is the one
// place that ties a program name to a kind.

#include <memory>
#include <span>
#include <string_view>

#include "ArchiveKind.h"

namespace dosarc {

enum class Operation { List, Extract, Add };

// Where the operation stands: a word after the program name ("ARJ E ...") or a switch
// ("PKUNZIP -E ...").
enum class VerbStyle { Word, Switch };

struct Verb {
  std::string_view token;  // compared without regard to letter case
  Operation operation;
};

struct Archiver {
  std::string_view name;
  VerbStyle verbStyle;
  std::span<const Verb> verbs;
  // Further switches the archiver accepts before the archive and dosarc has no use for.
  std::span<const std::string_view> ignoredSwitches;
  std::unique_ptr<ArchiveKind> (*makeKind)();
};

// The archiver called `name` in any letter case, or nullptr.
const Archiver* findArchiver(std::string_view name);

}  // namespace dosarc

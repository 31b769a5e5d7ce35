/*
 * Ties each DOS program name to its archiver row in one fixed table. A row gives the verb style,
 * the verb tokens, the switches to skip and the maker of the kind. findArchiver scans the rows in
 * order and returns the first row whose name matches in any letter case, or nullptr.
 */
#include "Archivers.h"

#include <array>

#include "ArchiveKinds.h"
#include "MemberName.h"

namespace dosarc {
namespace {

constexpr std::array kWordVerbs = {
    Verb{"L", Operation::List},
    Verb{"E", Operation::Extract},
    Verb{"A", Operation::Add},
};
constexpr std::array kUnzipVerbs = {
    Verb{"-V", Operation::List},
    Verb{"-E", Operation::Extract},
};
constexpr std::array kZipVerbs = {
    Verb{"-A", Operation::Add},
};

constexpr std::array<std::string_view, 0> kNoSwitches = {};
// -e: store and extract without paths, which dosarc always does.
constexpr std::array<std::string_view, 1> kArjSwitches = {"-E"};

// PKUNZIP and PKZIP make the same kind but split its verbs: only PKZIP adds, only PKUNZIP lists
// and extracts.
constexpr std::array kArchivers = {
    Archiver{"ARC", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeArcKind},
    Archiver{"ARJ", VerbStyle::Word, kWordVerbs, kArjSwitches, &makeArjKind},
    Archiver{"LHA", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeLzhKind},
    Archiver{"PAK", VerbStyle::Word, kWordVerbs, kNoSwitches, &makePakKind},
    Archiver{"PKUNZIP", VerbStyle::Switch, kUnzipVerbs, kNoSwitches, &makeZipKind},
    Archiver{"PKZIP", VerbStyle::Switch, kZipVerbs, kNoSwitches, &makeZipKind},
    Archiver{"SQZ", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeSqzKind},
    Archiver{"ZOO", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeZooKind},
};

}  // namespace

// The pointer refers into the static table, so it stays valid for the whole run.
const Archiver* findArchiver(std::string_view name) {
  for (const Archiver& archiver : kArchivers) {
    if (equalsIgnoringCase(archiver.name, name)) {
      return &archiver;
    }
  }
  return nullptr;
}

}  // namespace dosarc

#include "Archivers.h"

#include <array>

#include "ArcArchive.h"
#include "ArjArchive.h"
#include "LzhArchive.h"
#include "MemberName.h"
#include "ZipArchive.h"

namespace dosarc {
namespace {

template <typename Kind>
std::unique_ptr<ArchiveKind> make() {
  return std::make_unique<Kind>();
}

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

constexpr std::array kArchivers = {
    Archiver{"ARC", VerbStyle::Word, kWordVerbs, kNoSwitches, &make<ArcArchive>},
    Archiver{"ARJ", VerbStyle::Word, kWordVerbs, kArjSwitches, &make<ArjArchive>},
    Archiver{"LHA", VerbStyle::Word, kWordVerbs, kNoSwitches, &make<LzhArchive>},
    Archiver{"PKUNZIP", VerbStyle::Switch, kUnzipVerbs, kNoSwitches, &make<ZipArchive>},
    Archiver{"PKZIP", VerbStyle::Switch, kZipVerbs, kNoSwitches, &make<ZipArchive>},
};

}  // namespace

const Archiver* findArchiver(std::string_view name) {
  for (const Archiver& archiver : kArchivers) {
    if (equalsIgnoringCase(archiver.name, name)) {
      return &archiver;
    }
  }
  return nullptr;
}

}  // namespace dosarc

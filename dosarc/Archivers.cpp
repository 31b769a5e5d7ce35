#include "Archivers.h"

#include <array>

#include "ArcArchive.h"
#include "ArcListing.h"
#include "ArjArchive.h"
#include "LzhArchive.h"
#include "MemberName.h"
#include "PakListing.h"
#include "SqzArchive.h"
#include "ZipArchive.h"
#include "ZooArchive.h"

namespace dosarc {
namespace {

template <typename Kind>
std::unique_ptr<ArchiveKind> make() {
  return std::make_unique<Kind>();
}

// ARC and PAK share one module and differ in their listings only.
template <ListingFormat Listing>
std::unique_ptr<ArchiveKind> makeArc() {
  return std::make_unique<ArcArchive>(Listing);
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
    Archiver{"ARC", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeArc<&arcListing>},
    Archiver{"ARJ", VerbStyle::Word, kWordVerbs, kArjSwitches, &make<ArjArchive>},
    Archiver{"LHA", VerbStyle::Word, kWordVerbs, kNoSwitches, &make<LzhArchive>},
    Archiver{"PAK", VerbStyle::Word, kWordVerbs, kNoSwitches, &makeArc<&pakListing>},
    Archiver{"PKUNZIP", VerbStyle::Switch, kUnzipVerbs, kNoSwitches, &make<ZipArchive>},
    Archiver{"PKZIP", VerbStyle::Switch, kZipVerbs, kNoSwitches, &make<ZipArchive>},
    Archiver{"SQZ", VerbStyle::Word, kWordVerbs, kNoSwitches, &make<SqzArchive>},
    Archiver{"ZOO", VerbStyle::Word, kWordVerbs, kNoSwitches, &make<ZooArchive>},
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

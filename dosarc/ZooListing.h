#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of ZOO L: per member a line with its date (dd Mmm yy) in columns 25-33; after the
// members a rule and the totals line, the member count right-aligned in columns 25-28 and
// "files" in columns 30-34.
std::string zooListing(std::span<const ListedMember> members);

}  // namespace dosarc

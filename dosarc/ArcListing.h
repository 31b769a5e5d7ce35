#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of ARC L: per member a line ending in its date (dd Mmm yy) from column 30; after
// the members a rule and the totals line, "Total" in columns 6-10 and the member count
// right-aligned in columns 14-17.
std::string arcListing(std::span<const ListedMember> members);

}  // namespace dosarc

#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of PAK L: per member a line with its date (mm-dd-yy) in columns 25-32; after the
// members a rule and the totals line, "Total" in columns 1-5 and the member count right-aligned
// in columns 9-12.
std::string pakListing(std::span<const ListedMember> members);

}  // namespace dosarc

#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The verbose listing of PKUNZIP -V: per member a line with its date (mm-dd-yy) in columns
// 31-38 and its name from column 64; after the members a line with "------" in columns 64-69,
// followed by the totals line that holds the member count, right-aligned, in columns 63-69.
std::string zipListing(std::span<const ListedMember> members);

}  // namespace dosarc

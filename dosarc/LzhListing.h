#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of LHA L: per member a line with its date (yy-mm-dd) in columns 43-50; after the
// members a rule and the count line, the count right-aligned in columns 1-6 and "files" in
// columns 8-12.
std::string lzhListing(std::span<const ListedMember> members);

}  // namespace dosarc

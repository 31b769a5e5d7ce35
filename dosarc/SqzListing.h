#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of SQZ L: per member a line with its date (mm-dd-yyyy, ten characters ending in the
// two-digit year) in columns 42-51; after the members a rule and the count line, the count in
// columns 1-6 and "files." in columns 7-12.
std::string sqzListing(std::span<const ListedMember> members);

}  // namespace dosarc

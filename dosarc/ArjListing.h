#pragma once

#include <span>
#include <string>

#include "ListingLine.h"

namespace dosarc {

// The listing of ARJ L: a title line with "DateTime" in columns 42-49 and a rule under it, then
// exactly one line per member with its date (yy-mm-dd) in columns 42-49, then a rule and the
// count line, the count right-aligned in columns 1-5 and "files" in columns 7-11.
std::string arjListing(std::span<const ListedMember> members);

}  // namespace dosarc

#pragma once

#include <string>
#include <string_view>

namespace dosarc {

// The content of the one member of `archive`, an archive made to hold that member alone under a
// neutral name so that unar has nothing to choose from and no name of the uploader's to act on.
// The Debian unar program decompresses it to its standard output, in a private temporary
// directory; a member that grows beyond kMaxMemberBytes is refused under `name`.
std::string decompressAloneWithUnar(std::string_view archive, std::string_view name);

}  // namespace dosarc

#pragma once

#include <string>

#include "ArchiveKind.h"

namespace dosarc {

// `file` as an ARC member that ARC and PAK both read: a header with method 2 (stored), its DOS
// date and time and the CRC-16 of the data, followed by the data.
std::string arcStoredMember(const AddedFile& file);

}  // namespace dosarc

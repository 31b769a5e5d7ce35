#pragma once

#include <string>

#include "ArchiveKind.h"

namespace dosarc {

// `file` as an LZH member that every LHA reads: a level 0 header with method -lh0- (stored),
// its DOS date and time, and the CRC-16 of the data, followed by the data.
std::string lzhStoredMember(const AddedFile& file);

}  // namespace dosarc

#pragma once

#include <string>

#include "ArchiveKind.h"

namespace dosarc {

// `file` as an SQZ member that SQZ reads: a header with method 0 (stored), its DOS date and time,
// the archive attribute and the CRC-32 of the data, followed by the data.
std::string sqzStoredMember(const AddedFile& file);

}  // namespace dosarc

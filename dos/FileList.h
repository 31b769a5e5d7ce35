#pragma once

#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace quillet::dos {

// The longest file specification FILELIST takes.
constexpr std::size_t kMaxSpecification = 79;

// Expands the file specification held in list's first element into the names of the matching files
// (attribute 39: no directories), upper case, without drive or directory, in name order; returns
// their count. When nothing matches the list is left as it was. A specification longer than 79
// characters raises "bad file name".
int FILELIST(FileSystem& fs, std::vector<std::string>& list);

// Sorts texts in place by byte order (unsigned, no case folding; a prefix sorts first): ascending
// for direction 0, descending for any other value.
void STRSORT(std::vector<std::string>& list, int direction);

}  // namespace quillet::dos

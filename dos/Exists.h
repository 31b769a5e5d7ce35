#pragma once

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace quillet::dos {

// True when at least one directory entry matches `name` (a path, wildcards allowed in its last
// component) under the attribute mask. Never raises: every failure reads as "does not exist".
bool EXISTS(FileSystem& fs, std::string_view name, int attribute);

// The current drive and directory: letter, ":\", the directory as DOS gives it, and a final NUL
// that stays part of the text ("C:\" + NUL at the root, "C:\PCB\MAIN" + NUL below it).
std::string CURPATH(FileSystem& fs);

// CURPATH's text without its final NUL.
std::string withoutNul(std::string_view path);

}  // namespace quillet::dos

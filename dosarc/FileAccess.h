#pragma once

// Reading archives and added files, and creating extracted ones, without following links or
// overwriting anything.

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "ArchiveKind.h"

namespace dosarc {

// The whole content of the archive at `path`, which must be a regular file.
std::string readArchiveBytes(const std::filesystem::path& path);

// The content of `path`, which must be a regular file and not a link.
std::string readRegularFileNoFollow(const std::filesystem::path& path);

// The file to add: a regular file, not a link, named by its bare name.
AddedFile readAddedFile(const std::filesystem::path& path);

// Creates the new file `path` (never replacing anything, never following a link) with `data`,
// dated `mtime`. A failed write removes the half-written file again.
void writeNewFile(const std::filesystem::path& path, std::string_view data, std::time_t mtime,
                  mode_t mode);

// Creates `name` in the current directory and writes the member into it. The name must be new:
// nothing existing is replaced, and a link of that name is never followed. A failed write
// removes the half-written file again.
void createExtractedFile(const std::string& name, const ExtractedMember& member);

// Writes all of `data` to the open descriptor `fd`.
void writeAll(int fd, std::string_view data);

}  // namespace dosarc

#pragma once

#include <filesystem>
#include <string_view>

namespace dosarc {

// Replaces the content of the regular file at `path` by `data` in one step: the new content goes
// to a temporary file in the same directory, with the old file's permissions, and is renamed
// over the old file only once it is complete on disk. On failure the old file is untouched.
void replaceFileAtomically(const std::filesystem::path& path, std::string_view data);

}  // namespace dosarc

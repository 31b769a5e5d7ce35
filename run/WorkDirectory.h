#pragma once

namespace quillet {

class RunContext;

// Makes QUILLET in the root of the work drive and enters it; it stays the current directory until
// the clean-up. With "/WK" it is emptied first. Refuses, before anything is made or deleted, a work
// directory that is the home directory: the clean-up would delete the program's own files.
void setUpWorkDirectory(RunContext& run);

// Deletes every file (not the subdirectories) of the work directory.
void deleteWorkFiles(RunContext& run);

}  // namespace quillet

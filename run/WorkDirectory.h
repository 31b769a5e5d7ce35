#pragma once

namespace quillet {

class RunContext;

// Makes QUILLET in the root of the work drive, takes its lock and enters it; it stays the current
// directory, and the lock held, until the clean-up. A run that finds another using it waits, and
// says so; ESC or the end of the wait (RunSettings::lockWait) stops the program before it touches
// anything. With "/WK" the directory is emptied first. Refuses, before anything is made or deleted,
// a work directory that is the home directory: the clean-up would delete the program's own files.
void setUpWorkDirectory(RunContext& run);

// Deletes every file (not the subdirectories) of the work directory.
void deleteWorkFiles(RunContext& run);

}  // namespace quillet

#pragma once

#include <string>

namespace quillet {

class DirEdits;
class RunContext;

// Writes the edits into the DIR file (run.options.dirFile) as it stands now. Under an exclusive
// lock on the DIR file, held for this commit only, the file is read, the changed copy is written
// beside it (UPLOAD.DIR.$$$ for UPLOAD.DIR), put on the disk and put in the file's place in one
// step; lines another writer appended meanwhile go after the new content, and when the DIR file
// was changed otherwise, it is read and changed again. A DIR file that may not be written is not
// replaced ("Path/File access error"). On failure the DIR file is as it was, and the DosError goes
// on with the run's current file naming the file that failed: the DIR file or the copy.
void commitDirEdits(RunContext& run, const DirEdits& edits);

}  // namespace quillet

#pragma once

namespace quillet {

class RunContext;

// Sets archiveDir and checks that it and the DIR file exist; refuses the run with the two messages
// of the path that fails. An archive specification without a directory part is refused like a
// directory that does not exist.
void validatePaths(RunContext& run);

}  // namespace quillet

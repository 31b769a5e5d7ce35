#pragma once

#include <chrono>

#include "run/RunEnd.h"
#include "state/RunSettings.h"

namespace quillet {

// The host's settings of a run, from the values of their environment variables (nullptr when a
// variable is not set). A malformed value throws std::invalid_argument with a message for the
// operator that begins with the variable's name.

// QUILLET_LOCK_WAIT: whole seconds from 0 (do not wait) to 86400; 600 when unset or empty.
std::chrono::seconds lockWaitSetting(const char* value);
// QUILLET_EXIT_STATUS: "1" asks for an exit status that tells how the run ended; "0", empty or
// unset keep it at 0.
bool exitStatusSetting(const char* value);
// Whether QUILLET_EXIT_STATUS asks for an exit status at all: set, not empty and not "0". A
// malformed value asks too, so that its refusal can be told by the status.
bool asksForExitStatus(const char* value);

// The exit status for an end of the program under these settings.
int exitStatusFor(RunEnd end, const RunSettings& settings);

}  // namespace quillet

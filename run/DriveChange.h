#pragma once

namespace quillet {

class RunContext;

// Makes a drive current. When the drive does not exist, sounds the bell, says so and ends the
// program without clean-up.
void ChangeDrive(RunContext& run, char letter);

}  // namespace quillet

#pragma once

#include <chrono>
#include <string>

namespace quillet {

// What the host tells a run beside its command line and PATH: read once, at the program's edge,
// from the environment.
struct RunSettings {
  // How long a run waits for another run that uses its work directory (QUILLET_LOCK_WAIT).
  static constexpr std::chrono::seconds kDefaultLockWait{600};
  std::chrono::seconds lockWait = kDefaultLockWait;
  // The exit status tells how the run ended (QUILLET_EXIT_STATUS=1); else it is always 0.
  bool exitStatus = false;
  // QUILLET_DRIVES maps the drives; without it drive C: is the host root.
  bool drivesMapped = true;
  // The host path of the running program, for the link that makes a directory Quillet's home.
  std::string programPath;
};

}  // namespace quillet

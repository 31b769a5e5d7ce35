#pragma once

namespace quillet {

// How the program ended. The exit status tells it when the operator asks for one
// (QUILLET_EXIT_STATUS=1); every end is exit status 0 otherwise.
enum class RunEnd {
  kNormal,         // the batch ended (also when an archive was missing), or help, or version
  kErrorReport,    // a failure was reported in QUILLET.ERR, or the program had to stop at once
  kInternalError,  // "Program error... Notify author"
  kAborted,        // ESC, Ctrl-C or a signal
  kRefused,        // the command line (or a setting) was refused before anything was made
  kGaveUpWaiting,  // another run kept the work directory longer than the wait allows
};

}  // namespace quillet

#pragma once

#include <string>

namespace quillet {

// The host's failures as DOS reports them. Every failing operation of the host file system raises
// DosError with the number DOS would have raised (dosErrorFromErrno, declared in DosError.h) and
// the DOS path it concerns.

[[noreturn]] void raiseDosError(int number, const std::string& what);
// Raises the DosError that DOS would have raised for a host errno value.
[[noreturn]] void raiseErrno(int error, const std::string& what);

}  // namespace quillet

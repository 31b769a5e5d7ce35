/*
 * Translates host errno values into DOS error numbers and throws them as DosError; raiseErrno
 * chains the translation and the throw.
 */
#include "platform/HostErrors.h"

#include <cerrno>

#include "platform/DosError.h"

namespace quillet {

// Several host errors share one DOS number, for example ENAMETOOLONG and EINVAL both give
// kBadFileName. Anything unlisted, such as EACCES, becomes kPathFileAccessError.
int dosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return dos_error::kFileNotFound;
    case ENOTDIR:
      return dos_error::kPathNotFound;
    case EEXIST:
      return dos_error::kFileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::kDiskFull;
    case EXDEV:
      return dos_error::kRenameAcrossDisks;
    case EIO:
      return dos_error::kDiskMediaError;
    case ENAMETOOLONG:
    case EINVAL:
      return dos_error::kBadFileName;
    case EBADF:
      return dos_error::kBadFileNameOrNumber;
    case EMFILE:
    case ENFILE:
      return dos_error::kTooManyFiles;
    case ENXIO:
    case ENODEV:
      return dos_error::kDiskNotReady;
    default:
      return dos_error::kPathFileAccessError;
  }
}

void raiseDosError(int number, const std::string& what) {
  throw DosError(number, what);
}

void raiseErrno(int error, const std::string& what) {
  raiseDosError(dosErrorFromErrno(error), what);
}

}  // namespace quillet

#include "ArchiveKinds.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "DosStamp.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "ReplacementFile.h"
#include "ZipListing.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {

namespace {

constexpr zip_uint8_t kDosArchiveAttribute = 0x20;
constexpr zip_uint32_t kDosDirectoryAttribute = 0x10;

struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

std::string errorText(zip_error_t* error) {
  return zip_error_strerror(error);
}

// A libzip error record for one call, released however the call ends.
struct ZipError {
  ZipError() { zip_error_init(&error); }
  ZipError(const ZipError&) = delete;
  ZipError& operator=(const ZipError&) = delete;
  ~ZipError() { zip_error_fini(&error); }
  zip_error_t error;
};

std::string errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

ZipHandle openForReading(const std::filesystem::path& archive, int flags = 0) {
  int code = 0;
  ZipHandle zip(zip_open(archive.c_str(), ZIP_RDONLY | flags, &code));
  if (!zip) {
    throw DosarcError(archive.string() + ": " + errorText(code));
  }
  return zip;
}

zip_stat_t statOf(zip_t* zip, zip_uint64_t index) {
  zip_stat_t status;
  zip_stat_init(&status);
  if (zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &status) != 0) {
    throw DosarcError(errorText(zip_get_error(zip)));
  }
  return status;
}

std::string methodName(zip_uint16_t method) {
  switch (method) {
    case ZIP_CM_STORE:
      return "Stored";
    case ZIP_CM_SHRINK:
      return "Shrunk";
    case ZIP_CM_REDUCE_1:
      return "Reduce1";
    case ZIP_CM_REDUCE_2:
      return "Reduce2";
    case ZIP_CM_REDUCE_3:
      return "Reduce3";
    case ZIP_CM_REDUCE_4:
      return "Reduce4";
    case ZIP_CM_IMPLODE:
      return "Implode";
    case ZIP_CM_DEFLATE:
      return "DeflatN";
    case ZIP_CM_DEFLATE64:
      return "Defl64";
    case ZIP_CM_BZIP2:
      return "BZip2";
    case ZIP_CM_LZMA:
      return "LZMA";
    default:
      return "Unknown";
  }
}

ListedMember listedMember(zip_t* zip, zip_uint64_t index) {
  const zip_stat_t status = statOf(zip, index);
  ListedMember member;
  member.name = status.name;
  member.size = status.size;
  member.packedSize = status.comp_size;
  member.method = methodName(status.comp_method);
  member.crc = status.crc;
  // libzip turns the DOS date into a Unix time through local time; this turns it back.
  member.stamp = stampFromUnix(status.mtime);
  member.encrypted = status.encryption_method != ZIP_EM_NONE;
  return member;
}

zip_uint64_t entryCount(zip_t* zip) {
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  return count < 0 ? 0 : static_cast<zip_uint64_t>(count);
}

std::vector<zip_uint64_t> rootEntriesNamed(zip_t* zip, std::string_view name) {
  std::vector<zip_uint64_t> found;
  for (zip_uint64_t index = 0; index < entryCount(zip); ++index) {
    const char* stored = zip_get_name(zip, index, ZIP_FL_ENC_RAW);
    if (stored != nullptr && isRootMemberNamed(stored, name)) {
      found.push_back(index);
    }
  }
  return found;
}

bool isRegularFile(zip_t* zip, zip_uint64_t index, const zip_stat_t& status) {
  const std::string_view name = status.name;
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
    return false;
  }
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0) {
    return false;
  }
  if (system == ZIP_OPSYS_UNIX) {
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG;
  }
  return (attributes & kDosDirectoryAttribute) == 0;
}

// Decompresses at most one byte more than a member may have, so a lying size cannot flood us.
std::string readBounded(zip_t* zip, zip_uint64_t index, std::string_view name) {
  const ZipFileHandle file(zip_fopen_index(zip, index, 0));
  if (!file) {
    throw DosarcError(std::string(name) + ": " + errorText(zip_get_error(zip)));
  }
  std::string data;
  char buffer[8192];
  for (;;) {
    const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      throw DosarcError(std::string(name) + ": " + errorText(zip_file_get_error(file.get())));
    }
    if (got == 0) {
      return data;
    }
    appendBounded(data, std::string_view(buffer, static_cast<std::size_t>(got)), name);
  }
}

void requireUsable(zip_t* zip, zip_uint64_t index, const zip_stat_t& status,
                   std::string_view name) {
  if (!isRegularFile(zip, index, status)) {
    refuseMember(name, Unusable::NotRegularFile);
  }
  if (status.encryption_method != ZIP_EM_NONE) {
    refuseMember(name, Unusable::Encrypted);
  }
  requireSmallEnough(name, status.size);
}

void refuseEncrypted(zip_t* zip, const std::filesystem::path& archive) {
  for (zip_uint64_t index = 0; index < entryCount(zip); ++index) {
    if (statOf(zip, index).encryption_method != ZIP_EM_NONE) {
      throw DosarcError(archive.string() + " holds encrypted members; it is left unchanged");
    }
  }
}

void deleteEntries(zip_t* zip, const std::vector<zip_uint64_t>& indices) {
  for (const zip_uint64_t index : indices) {
    if (zip_delete(zip, index) != 0) {
      throw DosarcError(errorText(zip_get_error(zip)));
    }
  }
}

void addMember(zip_t* zip, const AddedFile& file) {
  // libzip only reads these bytes, in place; they stay ours (it frees nothing) and outlive the
  // archive handle.
  zip_source_t* data = zip_source_buffer(zip, file.data.data(), file.data.size(), 0);
  if (data == nullptr) {
    throw DosarcError(errorText(zip_get_error(zip)));
  }
  const zip_int64_t index = zip_file_add(zip, file.name.c_str(), data, ZIP_FL_ENC_CP437);
  if (index < 0) {
    zip_source_free(data);
    throw DosarcError(errorText(zip_get_error(zip)));
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  const DosFields stamp = dosFieldsFromUnix(file.mtime);
  if (zip_file_set_dostime(zip, entry, stamp.time, stamp.date, 0) != 0 ||
      zip_set_file_compression(zip, entry, ZIP_CM_DEFAULT, 0) != 0 ||
      zip_file_set_external_attributes(zip, entry, 0, ZIP_OPSYS_DOS, kDosArchiveAttribute) != 0) {
    throw DosarcError(errorText(zip_get_error(zip)));
  }
}

// libzip's view of an archive being changed: it reads the original file and writes the
// replacement copy beside it, both through descriptors the copy holds. So libzip never writes the
// original, makes no files of its own, and is handed no memory of ours; and memory use does not
// grow with the archive.
class CopyingSource {
 public:
  explicit CopyingSource(const ReplacementFile& copy)
      : in_(copy.originalFd()), inSize_(copy.originalSize()), out_(copy.fd()) {}
  CopyingSource(const CopyingSource&) = delete;
  CopyingSource& operator=(const CopyingSource&) = delete;

  // The archive opened for changing on this source, which must outlive the handle.
  ZipHandle openArchive(const std::filesystem::path& archive) {
    ZipError error;
    zip_source_t* source = zip_source_function_create(&CopyingSource::call, this, &error.error);
    if (source == nullptr) {
      throw DosarcError(archive.string() + ": " + errorText(&error.error));
    }
    // Without ZIP_CHECKCONS: libzip 1.7.3 holds Info-ZIP's streamed archives (data descriptors,
    // with the size also in the local header) for inconsistent, and unzip and 7-Zip read them.
    // What libzip writes is checked with it.
    ZipHandle zip(zip_open_from_source(source, 0, &error.error));
    if (!zip) {
      // An archive that did not open did not take the source: it is still ours to free.
      zip_source_free(source);
      throw DosarcError(archive.string() + ": " + errorText(&error.error));
    }
    return zip;
  }

 private:
  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<CopyingSource*>(state)->handle(data, length, command);
  }

  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_OPEN:
        readAt_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return read(data, length);
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT:
        return stat(data, length);
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_.error, data, length);
      case ZIP_SOURCE_SEEK:
        return seek(readAt_, inSize_, data, length);
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(readAt_);
      case ZIP_SOURCE_BEGIN_WRITE:
        return beginWrite();
      case ZIP_SOURCE_WRITE:
        return write(data, length);
      case ZIP_SOURCE_SEEK_WRITE:
        return seek(writeAt_, written_, data, length);
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(writeAt_);
      // What libzip wrote stays in the copy, and a failed write goes with it: putting the copy in
      // the archive's place is the caller's commit, after its checks.
      case ZIP_SOURCE_COMMIT_WRITE:
      case ZIP_SOURCE_ROLLBACK_WRITE:
        return 0;
      default:
        // Removing the archive (asked for when no member is left) among others: an add always
        // leaves one.
        return fail(ZIP_ER_OPNOTSUPP, 0);
    }
  }

  zip_int64_t fail(int code, int systemError) {
    zip_error_set(&error_.error, code, systemError);
    return -1;
  }

  zip_int64_t stat(void* data, zip_uint64_t length) {
    zip_stat_t* status = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_.error);
    if (status == nullptr) {
      return -1;
    }
    zip_stat_init(status);
    status->size = inSize_;
    status->valid |= ZIP_STAT_SIZE;
    return sizeof(zip_stat_t);
  }

  zip_int64_t seek(std::uint64_t& at, std::uint64_t size, void* data, zip_uint64_t length) {
    const zip_int64_t to = zip_source_seek_compute_offset(at, size, data, length, &error_.error);
    if (to < 0) {
      return -1;
    }
    at = static_cast<std::uint64_t>(to);
    return 0;
  }

  zip_int64_t read(void* data, zip_uint64_t length) {
    const std::uint64_t wanted =
        std::min<std::uint64_t>(length, inSize_ - std::min(readAt_, inSize_));
    for (;;) {
      const ssize_t got = ::pread(in_, data, wanted, static_cast<off_t>(readAt_));
      if (got >= 0) {
        readAt_ += static_cast<std::uint64_t>(got);
        return got;
      }
      if (errno != EINTR) {
        return fail(ZIP_ER_READ, errno);
      }
    }
  }

  zip_int64_t beginWrite() {
    if (::ftruncate(out_, 0) != 0) {
      return fail(ZIP_ER_WRITE, errno);
    }
    writeAt_ = 0;
    written_ = 0;
    return 0;
  }

  zip_int64_t write(const void* data, zip_uint64_t length) {
    const char* bytes = static_cast<const char*>(data);
    std::uint64_t done = 0;
    while (done < length) {
      const ssize_t put =
          ::pwrite(out_, bytes + done, length - done, static_cast<off_t>(writeAt_ + done));
      if (put < 0 && errno == EINTR) {
        continue;
      }
      if (put <= 0) {
        return fail(ZIP_ER_WRITE, put < 0 ? errno : ENOSPC);
      }
      done += static_cast<std::uint64_t>(put);
    }
    writeAt_ += length;
    written_ = std::max(written_, writeAt_);
    return static_cast<zip_int64_t>(length);
  }

  int in_;
  std::uint64_t inSize_;
  std::uint64_t readAt_ = 0;
  int out_;
  std::uint64_t writeAt_ = 0;
  std::uint64_t written_ = 0;
  ZipError error_;
};

// Has libzip write the changed archive. A failed close leaves the handle open, for the handle to
// discard; a successful one has freed it.
void closeWriting(ZipHandle& zip, const std::filesystem::path& archive) {
  if (zip_close(zip.get()) != 0) {
    throw DosarcError(archive.string() + ": " + errorText(zip_get_error(zip.get())));
  }
  static_cast<void>(zip.release());
}

std::vector<ListedMember> zipMembers(const std::filesystem::path& archive) {
  const ZipHandle zip = openForReading(archive);
  std::vector<ListedMember> members;
  for (zip_uint64_t index = 0; index < entryCount(zip.get()); ++index) {
    members.push_back(listedMember(zip.get(), index));
  }
  return members;
}

std::optional<ExtractedMember> zipExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  const ZipHandle zip = openForReading(archive);
  const std::vector<zip_uint64_t> found = rootEntriesNamed(zip.get(), name);
  if (found.empty()) {
    return std::nullopt;
  }
  const zip_uint64_t index = found.back();
  const zip_stat_t status = statOf(zip.get(), index);
  requireUsable(zip.get(), index, status, name);
  ExtractedMember member{readBounded(zip.get(), index, name), status.mtime};
  requireIntact(name, member.data.size(), status.size, decode::crc32(member.data) == status.crc);
  return member;
}

void zipWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  CopyingSource source(copy);
  ZipHandle zip = source.openArchive(archive);
  refuseEncrypted(zip.get(), archive);
  deleteEntries(zip.get(), rootEntriesNamed(zip.get(), file.name));
  addMember(zip.get(), file);
  closeWriting(zip, archive);
  // libzip's own reading of what it wrote, every header checked against the central directory.
  openForReading(copy.path(), ZIP_CHECKCONS);
}

}  // namespace

// ZIP archives, read and written in-process with libzip; listed as PKUNZIP -V lists them.
std::unique_ptr<ArchiveKind> makeZipKind() {
  return makeKind({zipMembers, zipExtract, zipListing, zipWriteAdded});
}

}  // namespace dosarc

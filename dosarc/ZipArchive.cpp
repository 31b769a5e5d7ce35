#include "ArchiveKinds.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

#include "AtomicReplace.h"
#include "DosStamp.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "ZipListing.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {

namespace {

// ZIP archives, read and written in-process with libzip; listed as PKUNZIP -V lists them.
class ZipArchive final : public ArchiveKind {
 public:
  std::string list(const std::filesystem::path& archive) const override;
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override;
  void add(const std::filesystem::path& archive, const AddedFile& file) const override;
};

}  // namespace

namespace {

constexpr zip_uint8_t kDosArchiveAttribute = 0x20;
constexpr zip_uint32_t kDosDirectoryAttribute = 0x10;

struct ZipDiscard {
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipSourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSourceHandle = std::unique_ptr<zip_source_t, ZipSourceFree>;

struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFileHandle = std::unique_ptr<zip_file_t, ZipFileClose>;

std::string errorText(zip_error_t* error) {
  return zip_error_strerror(error);
}

std::string errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

ZipHandle openForReading(const std::filesystem::path& archive) {
  int code = 0;
  ZipHandle zip(zip_open(archive.c_str(), ZIP_RDONLY, &code));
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

// An archive opened from memory for changing; zip_close writes the result back into `source`.
struct OpenedForChange {
  ZipSourceHandle source;
  ZipHandle zip;
};

OpenedForChange openForChange(const std::filesystem::path& archive, const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  ZipSourceHandle source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error));
  if (!source) {
    throw DosarcError(archive.string() + ": " + errorText(&error));
  }
  ZipHandle zip(zip_open_from_source(source.get(), ZIP_CHECKCONS, &error));
  if (!zip) {
    const std::string text = errorText(&error);
    zip_error_fini(&error);
    throw DosarcError(archive.string() + ": " + text);
  }
  // The archive now holds the source; our reference keeps its data after zip_close.
  zip_source_keep(source.get());
  zip_error_fini(&error);
  return {std::move(source), std::move(zip)};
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

std::string contentOf(zip_source_t* source) {
  zip_stat_t status;
  zip_stat_init(&status);
  if (zip_source_stat(source, &status) != 0 || (status.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(source) != 0) {
    throw DosarcError("cannot read back the changed archive");
  }
  std::string bytes(status.size, '\0');
  const zip_int64_t got = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (got < 0 || static_cast<zip_uint64_t>(got) != status.size) {
    throw DosarcError("cannot read back the changed archive");
  }
  return bytes;
}

}  // namespace

std::string ZipArchive::list(const std::filesystem::path& archive) const {
  const ZipHandle zip = openForReading(archive);
  std::vector<ListedMember> members;
  for (zip_uint64_t index = 0; index < entryCount(zip.get()); ++index) {
    members.push_back(listedMember(zip.get(), index));
  }
  return zipListing(members);
}

std::optional<ExtractedMember> ZipArchive::extract(const std::filesystem::path& archive,
                                                   std::string_view name) const {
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

void ZipArchive::add(const std::filesystem::path& archive, const AddedFile& file) const {
  const std::string bytes = readArchiveBytes(archive);
  OpenedForChange opened = openForChange(archive, bytes);
  refuseEncrypted(opened.zip.get(), archive);
  deleteEntries(opened.zip.get(), rootEntriesNamed(opened.zip.get(), file.name));
  addMember(opened.zip.get(), file);
  if (zip_close(opened.zip.get()) != 0) {
    throw DosarcError(archive.string() + ": " + errorText(zip_get_error(opened.zip.get())));
  }
  // zip_close has freed the archive.
  static_cast<void>(opened.zip.release());
  replaceFileAtomically(archive, contentOf(opened.source.get()));
}

std::unique_ptr<ArchiveKind> makeZipKind() {
  return std::make_unique<ZipArchive>();
}

}  // namespace dosarc

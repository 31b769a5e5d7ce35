#include "ArchiveKinds.h"

#include <cstdio>
#include <memory>
#include <variant>
#include <vector>

#include <lhasa.h>

#include "DosStamp.h"
#include "DosarcError.h"
#include "FileAccess.h"
#include "LittleEndian.h"
#include "LzhHeaders.h"
#include "LzhListing.h"
#include "LzhStoredMember.h"
#include "MemberChecks.h"
#include "MemberName.h"
#include "ReplacementFile.h"
#include "dosarc/decode/Checksums.h"

namespace dosarc {

namespace {

// A liblhasa reader over archive bytes already in memory.
class LhaReading {
 public:
  explicit LhaReading(std::string& bytes)
      : file_(fmemopen(bytes.data(), bytes.size(), "rb"), &std::fclose),
        stream_(file_ ? lha_input_stream_from_FILE(file_.get()) : nullptr, &lha_input_stream_free),
        reader_(stream_ ? lha_reader_new(stream_.get()) : nullptr, &lha_reader_free) {
    if (!reader_) {
      throw DosarcError("cannot read the LZH archive");
    }
    lha_reader_set_dir_policy(reader_.get(), LHA_READER_DIR_PLAIN);
  }

  LHAReader* reader() const { return reader_.get(); }

 private:
  std::unique_ptr<FILE, int (*)(FILE*)> file_;
  std::unique_ptr<LHAInputStream, void (*)(LHAInputStream*)> stream_;
  std::unique_ptr<LHAReader, void (*)(LHAReader*)> reader_;
};

// Walks our own reading of the headers and liblhasa's in step. Names come from ours: liblhasa
// tidies names like "../X" into "x", which would let them pass for root members.
template <typename Visit>
void forEachMember(std::string& bytes, Visit visit) {
  const LzhHeaders headers = parseLzhHeaders(bytes);
  const LhaReading reading(bytes);
  for (const LzhEntry& entry : headers.entries) {
    const LHAFileHeader* header = lha_reader_next_file(reading.reader());
    if (header == nullptr) {
      throw DosarcError("damaged LZH headers");
    }
    visit(entry, *header, reading.reader());
  }
}

// Levels 0 and 1 keep a DOS date and time, which are shown as stored; later levels keep a
// Unix time.
DosStamp stampOf(const LHAFileHeader& header) {
  if (header.header_level <= 1 && header.raw_data_len >= 19) {
    const std::string_view raw(reinterpret_cast<const char*>(header.raw_data), header.raw_data_len);
    return stampFromDos({readU16(raw, 17), readU16(raw, 15)});
  }
  return stampFromUnix(static_cast<std::time_t>(header.timestamp));
}

ListedMember listedMember(const LzhEntry& entry, const LHAFileHeader& header) {
  ListedMember member;
  member.name = entry.path;
  member.size = header.length;
  member.packedSize = header.compressed_length;
  member.method = std::string(header.compress_method, 5);
  member.crc = header.crc;
  member.stamp = stampOf(header);
  return member;
}

bool isRegularFile(const LHAFileHeader& header) {
  return header.symlink_target == nullptr &&
         std::string_view(header.compress_method, 5) != LHA_COMPRESS_TYPE_DIR;
}

// Decompresses the current member, one byte further than a member may go at most.
std::string readBounded(LHAReader* reader, std::string_view name) {
  std::string data;
  char buffer[8192];
  for (;;) {
    const std::size_t got = lha_reader_read(reader, buffer, sizeof buffer);
    if (got == 0) {
      return data;
    }
    appendBounded(data, std::string_view(buffer, got), name);
  }
}

ExtractedMember decodeCurrent(LHAReader* reader, const LHAFileHeader& header,
                              std::string_view name) {
  if (!isRegularFile(header)) {
    refuseMember(name, Unusable::NotRegularFile);
  }
  requireSmallEnough(name, header.length);
  std::string data = readBounded(reader, name);
  requireIntact(name, data.size(), header.length, decode::crc16Arc(data) == header.crc);
  return {std::move(data), unixFromStamp(stampOf(header))};
}

// What became of one matching member: its content, or why it cannot be used.
using Outcome = std::variant<ExtractedMember, DosarcError>;

Outcome tryDecodeCurrent(LHAReader* reader, const LHAFileHeader& header, std::string_view name) {
  try {
    return decodeCurrent(reader, header, name);
  } catch (const DosarcError& error) {
    return error;
  }
}

std::string withoutMembersNamed(std::string_view bytes, const LzhHeaders& headers,
                                std::string_view name) {
  std::string kept;
  for (const LzhEntry& entry : headers.entries) {
    if (!isRootMemberNamed(entry.path, name)) {
      kept += bytes.substr(entry.start, entry.end - entry.start);
    }
  }
  return kept;
}

// Whatever follows the members (the end byte and anything after it) is kept as it was.
std::string endOf(std::string_view bytes, const LzhHeaders& headers) {
  return headers.endOffset < bytes.size() ? std::string(bytes.substr(headers.endOffset))
                                          : std::string(1, '\0');
}

std::vector<ListedMember> lzhMembers(const std::filesystem::path& archive) {
  std::string bytes = readArchiveBytes(archive);
  std::vector<ListedMember> members;
  forEachMember(bytes, [&](const LzhEntry& entry, const LHAFileHeader& header, LHAReader*) {
    members.push_back(listedMember(entry, header));
  });
  return members;
}

std::optional<ExtractedMember> lzhExtract(const std::filesystem::path& archive,
                                          std::string_view name) {
  std::string bytes = readArchiveBytes(archive);
  std::optional<Outcome> last;
  forEachMember(bytes, [&](const LzhEntry& entry, const LHAFileHeader& header, LHAReader* reader) {
    if (isRootMemberNamed(entry.path, name)) {
      last = tryDecodeCurrent(reader, header, name);
    }
  });
  if (!last) {
    return std::nullopt;
  }
  if (const DosarcError* error = std::get_if<DosarcError>(&*last)) {
    throw *error;
  }
  return std::get<ExtractedMember>(std::move(*last));
}

void lzhWriteAdded(const std::filesystem::path& archive, const AddedFile& file,
                   ReplacementFile& copy) {
  const std::string bytes = readArchiveBytes(archive);
  const LzhHeaders headers = parseLzhHeaders(bytes);
  copy.append(withoutMembersNamed(bytes, headers, file.name) + lzhStoredMember(file) +
              endOf(bytes, headers));
}

}  // namespace

// LZH archives: read and decompressed in-process with liblhasa; a member is added by our own
// code, which drops the old members of that name and appends a stored one.
std::unique_ptr<ArchiveKind> makeLzhKind() {
  return makeKind({lzhMembers, lzhExtract, lzhListing, lzhWriteAdded});
}

}  // namespace dosarc

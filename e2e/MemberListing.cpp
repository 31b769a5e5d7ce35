/*
 * Lists and unpacks archive members with readers other than quillet, so that tests can check what
 * quillet wrote. SQZ archives are read by dosarc's SQZ header reader and decoder over the file's
 * bytes. Every other kind goes through the lsar and unar tools, each run in the archive's folder.
 * memberBytes finds a name in listMembers' result and unpacks by that entry's index. For that to
 * work, SQZ indexes must be positions in sqzListing's members, and lsar indexes must be the
 * XADIndex that unar -i takes. Reading and unpacking failures throw std::runtime_error.
 */
#include "e2e/MemberListing.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>

#include "dosarc/decode/Decoders.h"
#include "dosarc/decode/SqzReader.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempDrive.h"

namespace quillet::e2e {

namespace fs = std::filesystem;
using testing::ProgramOutcome;
using testing::runTool;

namespace {

// 1 << 20 = 1,048,576 bytes, the limit handed to decodeSqz for one member's output.
constexpr std::size_t kMemberLimit = 1 << 20;

// Lengths are compared first, then each character through toupper, so "file_id.diz" matches
// "FILE_ID.DIZ". The unsigned char cast keeps bytes above 127 from reaching toupper as negative
// values.
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Returns the first match in archive order, so a later member with the same name is never reached.
ListedMember memberNamed(const std::vector<ListedMember>& members, const std::string& name) {
  for (const ListedMember& member : members) {
    if (sameName(member.name, name)) {
      return member;
    }
  }
  throw std::runtime_error("no member " + name);
}

std::string folderOf(const std::string& hostPath) {
  return fs::path(hostPath).parent_path().string();
}

// --- lsar and unar -------------------------------------------------------------------------

std::vector<ListedMember> listWithLsar(const std::string& hostPath) {
  const ProgramOutcome listing = runTool({"lsar", "-j", hostPath}, folderOf(hostPath));
  if (listing.status != 0) {
    throw std::runtime_error("lsar cannot read " + hostPath + ": " + listing.out + listing.err);
  }
  // Throws nlohmann's exception when the output is not JSON or lacks lsarContents.
  const nlohmann::json contents = nlohmann::json::parse(listing.out).at("lsarContents");
  std::vector<ListedMember> members;
  for (const auto& entry : contents) {
    // Directories have no bytes to compare, so they are left out, and the kept indexes may skip
    // numbers.
    if (entry.value("XADIsDirectory", 0) != 0) {
      continue;
    }
    // "1994-03-05 10:00:00 +0000": the zone is UTC, as every program here runs.
    const std::string time = entry.at("XADLastModificationDate").get<std::string>().substr(0, 19);
    members.push_back(
        {entry.at("XADFileName").get<std::string>(), time, entry.at("XADIndex").get<int>()});
  }
  return members;
}

std::string unpackWithUnar(const std::string& hostPath, int index) {
  // "-o -" sends the member to standard output, which becomes the returned bytes; "-i" picks it by
  // the XADIndex that lsar gave.
  const ProgramOutcome unpacked =
      runTool({"unar", "-q", "-o", "-", "-i", hostPath, std::to_string(index)}, folderOf(hostPath));
  if (unpacked.status != 0) {
    throw std::runtime_error("unar cannot unpack member " + std::to_string(index) + " of " +
                             hostPath);
  }
  return unpacked.out;
}

// --- SQZ -----------------------------------------------------------------------------------

std::vector<std::uint8_t> bytesOf(const std::string& hostPath) {
  const std::string text = testing::readHostFile(hostPath);
  return {text.begin(), text.end()};
}

dosarc::decode::SqzListing sqzListing(const std::vector<std::uint8_t>& archive,
                                      const std::string& hostPath) {
  const auto listing = dosarc::decode::listSqz(archive);
  if (!listing) {
    throw std::runtime_error("not an SQZ archive: " + hostPath);
  }
  return *listing;
}

std::string dosTimeText(std::uint16_t date, std::uint16_t time) {
  char text[32];
  // Example: date 0x1A65 and time 0x5000 give year 1980+13, month 3, day 5 and hour 10, so
  // "1993-03-05 10:00:00". Seconds are stored halved, so 21 in the low bits prints 42.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (date >> 9),
                (date >> 5) & 15, date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2);
  return text;
}

std::vector<ListedMember> listSqz(const std::string& hostPath) {
  const auto archive = bytesOf(hostPath);
  std::vector<ListedMember> members;
  int index = 0;
  for (const auto& member : sqzListing(archive, hostPath).members) {
    // index counts positions in listing.members, which memberBytes later uses with .at().
    members.push_back({member.name, dosTimeText(member.dosDate, member.dosTime), index++});
  }
  return members;
}

// The member's data unpacked and checked against its CRC-32; nothing when either fails.
std::optional<std::string> unpackSqz(const std::vector<std::uint8_t>& archive,
                                     const dosarc::decode::SqzMember& member) {
  // A member whose data would run past the end of the file fails without decoding.
  if (member.dataOffset + member.packedSize > archive.size()) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out;
  const std::span<const std::uint8_t> packed(archive.data() + member.dataOffset, member.packedSize);
  if (!dosarc::decode::decodeSqz(member.method, packed, member.originalSize, kMemberLimit, out) ||
      ::crc32(0, out.data(), static_cast<uInt>(out.size())) != member.crc32) {
    return std::nullopt;
  }
  return std::string(out.begin(), out.end());
}

}  // namespace

std::vector<ListedMember> listMembers(const ArchiveKind& kind, const std::string& hostPath) {
  return kind.name == "SQZ" ? listSqz(hostPath) : listWithLsar(hostPath);
}

std::string memberBytes(const ArchiveKind& kind, const std::string& hostPath,
                        const std::string& name) {
  // SQZ is listed here and then read and listed again below, so the index found here is taken to
  // name the same member in the second listing.
  const ListedMember wanted = memberNamed(listMembers(kind, hostPath), name);
  if (kind.name != "SQZ") {
    return unpackWithUnar(hostPath, wanted.index);
  }
  const auto archive = bytesOf(hostPath);
  const auto listing = sqzListing(archive, hostPath);
  const auto unpacked = unpackSqz(archive, listing.members.at(wanted.index));
  if (!unpacked) {
    throw std::runtime_error("cannot unpack " + name + " from " + hostPath);
  }
  return *unpacked;
}

bool passesIntegrityTest(const ArchiveKind& kind, const std::string& hostPath) {
  if (kind.name != "SQZ") {
    // lsar -t tests the archive; only its exit status counts.
    return runTool({"lsar", "-t", hostPath}, folderOf(hostPath)).status == 0;
  }
  const auto archive = bytesOf(hostPath);
  const auto listing = sqzListing(archive, hostPath);
  // A listing that is not complete fails even when every listed member unpacks. A complete listing
  // with no members passes.
  return listing.complete &&
         std::all_of(listing.members.begin(), listing.members.end(),
                     [&](const auto& member) { return unpackSqz(archive, member).has_value(); });
}

}  // namespace quillet::e2e

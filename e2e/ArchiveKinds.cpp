/*
 * Lists the archive kinds the end-to-end tests use and makes archives of each. A kind without a
 * sample is built fresh: its member files are written into a temporary directory and a Debian
 * archiver runs there. A kind with a sample starts from a copy of it, and each extra member is
 * added by a separate dosarc run using the kind's adder. Member times are set on the files before
 * packing. Any failing tool or dosarc run throws std::runtime_error carrying its output.
 */
#include "e2e/ArchiveKinds.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "e2e/FileTimes.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/Samples.h"
#include "platform/testing/TempDrive.h"

namespace quillet::e2e {

namespace fs = std::filesystem;
using testing::ProgramOutcome;
using testing::runDosarc;
using testing::runTool;

namespace {

// The kinds dosarc serves on this branch; the lead adds ZOO and SQZ when dosarc learns them.

void writeMembers(const std::string& directory, const std::vector<Member>& members) {
  for (const Member& member : members) {
    testing::writeHostFile(directory + "/" + member.name, member.bytes);
    // The time is set after writing, since the write itself would otherwise replace the
    // modification time.
    setFileTime(directory + "/" + member.name, member.time);
  }
}

std::vector<std::string> namesOf(const std::vector<Member>& members) {
  std::vector<std::string> names;
  for (const Member& member : members) {
    names.push_back(member.name);
  }
  return names;
}

void expectSuccess(const ProgramOutcome& outcome, const std::string& what) {
  if (outcome.status != 0) {
    // Throwing stops the test's setup at the first failing tool, with its output in the message.
    throw std::runtime_error(what + " failed: " + outcome.out + outcome.err);
  }
}

// The command line of the Debian archiver that makes a new archive of the kind.
std::vector<std::string> makerCommand(const ArchiveKind& kind, const std::string& archive) {
  if (kind.name == "ZIP") {
    return {"zip", "-q", "-X", archive, "--"};  // member names may begin with "-"
  }
  if (kind.name == "ARJ") {
    // -2d: a DOS host and DOS dates, as an upload made under DOS carries them.
    return {"arj", "a", "-2d", "-y", "-i", archive};
  }
  if (kind.name == "ARC") {
    return {"arc", "a", archive};
  }
  // Through makeArchive, only kinds without a sample arrive here, and in the table those are
  // exactly ZIP, ARJ and ARC.
  throw std::logic_error("no Debian tool makes " + kind.name);
}

void makeWithTool(const ArchiveKind& kind, const std::string& hostPath,
                  const std::vector<Member>& members) {
  const testing::TempDirectory scratch;
  writeMembers(scratch.path(), members);
  std::vector<std::string> command = makerCommand(kind, hostPath);
  const std::vector<std::string> names = namesOf(members);
  // Names follow the archive path in member order. They are relative, since the tool runs in the
  // scratch directory.
  command.insert(command.end(), names.begin(), names.end());
  expectSuccess(runTool(command, scratch.path()), command.front());
}

void extendSample(const ArchiveKind& kind, const std::string& hostPath,
                  const std::vector<Member>& extra) {
  // For a missing sample samplePath gives an empty path, and copy_file then throws a
  // filesystem_error.
  fs::copy_file(samplePath(kind), hostPath, fs::copy_options::overwrite_existing);
  // The copy gets owner read and write whatever permissions the sample had, so that dosarc can add
  // to it.
  fs::permissions(hostPath, fs::perms::owner_read | fs::perms::owner_write);
  const testing::TempDirectory scratch;
  writeMembers(scratch.path(), extra);
  for (const Member& member : extra) {
    // Each run adds one member to the same archive, in the order given.
    expectSuccess(
        runDosarc({kind.adder, "A", hostPath, scratch.path() + "/" + member.name}, scratch.path()),
        "dosarc " + kind.adder + " A");
  }
}

}  // namespace

const std::vector<ArchiveKind>& archiveKinds() {
  // The fields are name, extension, typeName, adder and sample. PAK keeps typeName and adder
  // "ARC". The static vector is built once, so references and pointers into it stay valid.
  static const std::vector<ArchiveKind> kinds = {
      {"ZIP", "ZIP", "ZIP", "PKZIP", ""},
      {"ARJ", "ARJ", "ARJ", "ARJ", ""},
      {"ARC", "ARC", "ARC", "ARC", ""},
      {"LZH", "LZH", "LZH", "LHA", "lhasa/lha213/lh5.lzh"},
      {"PAK", "PAK", "ARC", "ARC", "unarc-rs/pak/license_crushed.pak"},
      {"ZOO", "ZOO", "ZOO", "ZOO", "unarc-rs/zoo/default.zoo"},
      {"SQZ", "SQZ", "SQZ", "SQZ", "unarc-rs/sqz/license_m1.sqz"},
  };
  return kinds;
}

const ArchiveKind& archiveKind(const std::string& name) {
  for (const ArchiveKind& kind : archiveKinds()) {
    if (kind.name == name) {
      return kind;
    }
  }
  throw std::invalid_argument("no archive kind " + name);
}

const ArchiveKind* kindForExtension(const std::string& extension) {
  for (const ArchiveKind& kind : archiveKinds()) {
    if (kind.extension == extension) {
      // The pointer points into the static table and stays valid for the program's life.
      return &kind;
    }
  }
  return nullptr;
}

std::string samplePath(const ArchiveKind& kind) {
  if (kind.sample.empty()) {
    return {};
  }
  const fs::path path = testing::samplesFolder() / kind.sample;
  std::error_code missing;
  // The error_code overload returns false instead of throwing when the path cannot be checked.
  return fs::is_regular_file(path, missing) ? path.string() : std::string();
}

std::vector<Member> baseMembers(const ArchiveKind& kind) {
  if (!kind.sample.empty()) {
    // Sample kinds get no base members, since their sample already holds them.
    return {};
  }
  return {{"README.TXT", "Read me first.\r\n", "1993-07-23 14:05:08"},
          {"GAME.EXE", "MZ a small game\r\n", "1994-03-05 10:00:00"}};
}

void makeArchive(const ArchiveKind& kind, const std::string& hostPath,
                 const std::vector<Member>& members) {
  // The sample field alone picks the path: ZIP goes to makeWithTool, LZH to extendSample.
  if (kind.sample.empty()) {
    makeWithTool(kind, hostPath, members);
  } else {
    extendSample(kind, hostPath, members);
  }
}

}  // namespace quillet::e2e

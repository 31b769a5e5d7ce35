#pragma once

// Helpers shared by the dosarc tests: scratch directories, dated files, and the reading of
// listings that quillet does, so that the column contract between the two programs is tested
// against quillet's own reader. Programs run through the test-support library.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArcType.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/Samples.h"
#include "platform/testing/TempDrive.h"

namespace dosarc::test {

namespace fs = std::filesystem;

using quillet::testing::ProgramOutcome;
using quillet::testing::readHostFile;
using quillet::testing::runDosarc;
using quillet::testing::runTool;
using quillet::testing::samplesFolder;
using quillet::testing::writeHostFile;

// A fresh directory for one test, with a work directory inside it (the current directory of
// the programs run) so that tests can see whether anything landed beside it.
class Scratch {
 public:
  Scratch();

  const fs::path& root() const { return root_; }
  const fs::path& work() const { return work_; }

  // Every entry below root(), as relative paths, sorted.
  std::vector<std::string> tree() const;

 private:
  quillet::testing::TempDirectory directory_;
  fs::path root_;
  fs::path work_;
};

// Sets the file's modification time to the given local date and time.
void setLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute,
                  int second);

// Writes `data` to `directory`/`name` dated at noon of the given day; returns the path.
fs::path writeDatedFile(const fs::path& directory, const std::string& name, std::string_view data,
                        int year, int month, int day);

// The file's modification time.
std::time_t modificationTime(const fs::path& path);

// Checks that a failed dosarc run said so on one line and left the work directory empty.
void expectFailureLeftNothing(const ProgramOutcome& run, const fs::path& work);

// The text of LICENSE, the one member of the genuine ARC, PAK, ZOO and SQZ samples.
std::string sampleLicenseText();

// The archive kinds as quillet names them when it reads a listing.
using ListingKind = quillet::ArchiveKind;

struct ListingReading {
  std::optional<int> count;           // nullopt when no count line was found
  std::vector<std::string> dateKeys;  // "yymmdd" per member line, in listing order
  bool everyLineEndsInCrLf = false;
};

// Reads `listing` as quillet does, with quillet's own line reader and column reader: the count
// from the count line's columns, then as many member lines as the count, each giving the date found
// in the kind's date columns.
ListingReading readListing(ListingKind kind, std::string_view listing);

}  // namespace dosarc::test

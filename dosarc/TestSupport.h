#pragma once

// Helpers shared by the dosarc tests: scratch directories, running programs, files, and an
// independent reading of the listing columns that quillet relies on.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dosarc::test {

namespace fs = std::filesystem;

// A fresh directory for one test, with a work directory inside it (the current directory of
// the programs run) so that tests can see whether anything landed beside it.
class Scratch {
 public:
  Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch();

  const fs::path& root() const { return root_; }
  const fs::path& work() const { return work_; }

  // Every entry below root(), as relative paths, sorted.
  std::vector<std::string> tree() const;

 private:
  fs::path root_;
  fs::path work_;
};

struct ProgramRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] looked up on PATH) in `cwd`, standard input from /dev/null.
ProgramRun runProgram(const std::vector<std::string>& argv, const fs::path& cwd);

// Runs the dosarc built beside the tests.
ProgramRun runDosarc(const std::vector<std::string>& arguments, const fs::path& cwd);

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, std::string_view data);

// Sets the file's modification time to the given local date and time.
void setLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute,
                  int second);

// Writes `data` to `directory`/`name` dated at noon of the given day; returns the path.
fs::path writeDatedFile(const fs::path& directory, const std::string& name, std::string_view data,
                        int year, int month, int day);

// The file's modification time.
std::time_t modificationTime(const fs::path& path);

// Checks that a failed dosarc run said so on one line and left the work directory empty.
void expectFailureLeftNothing(const ProgramRun& run, const fs::path& work);

// The folder of genuine sample archives, or nullopt when it is not there.
std::optional<fs::path> fixtures();

// Skips the current test when the sample archives are absent.
#define DOSARC_REQUIRE_FIXTURES()                        \
  if (!::dosarc::test::fixtures()) {                     \
    GTEST_SKIP() << "sample archives are not available"; \
  }

// The text of LICENSE, the one member of the genuine ARC, PAK, ZOO and SQZ samples.
std::string sampleLicenseText();

// How a listing is read back, column by column, for each DOS archiver.
enum class ListingStyle { Arc, Arj, Lzh, Zip, Pak, Sqz, Zoo };

struct ListingReading {
  std::optional<int> count;           // nullopt when no count line was found
  std::vector<std::string> dateKeys;  // "yymmdd" per member line, in listing order
  bool everyLineEndsInCrLf = false;
};

// Reads `listing` as quillet does: the count from the count line's columns, then as many
// member lines as the count, each giving the date found in the kind's date columns.
ListingReading readListing(ListingStyle style, std::string_view listing);

}  // namespace dosarc::test

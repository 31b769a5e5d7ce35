/*
 * Provides scratch directories, file-time setting and reading, a check on failed dosarc runs, and
 * a listing reader. The reader feeds quillet's own TextReader and column reader, so tests judge
 * dosarc's listings exactly as quillet would read them.
 */
#include "dosarc/testing/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "archive/ListingParse.h"
#include "dos/TextLines.h"
#include "platform/testing/MemoryFile.h"

namespace dosarc::test {
namespace {

bool endsEveryLineInCrLf(std::string_view listing) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    // Every CR must be followed by LF and every LF preceded by CR, and the text must end in CRLF.
    // Both "" and "A\r\nB" therefore return false.
    const bool lonelyCr = listing[i] == '\r' && (i + 1 == listing.size() || listing[i + 1] != '\n');
    const bool lonelyLf = listing[i] == '\n' && (i == 0 || listing[i - 1] != '\r');
    if (lonelyCr || lonelyLf) {
      return false;
    }
  }
  return listing.size() >= 2 && listing.substr(listing.size() - 2) == "\r\n";
}

// The listing's lines as quillet's reader gives them from ARCINFO.LST.
std::vector<std::string> linesOf(std::string_view listing) {
  // The listing is wrapped in an in-memory file, so the reader splits lines just as it would from
  // disk.
  quillet::testing::MemoryFile file{std::string(listing)};
  quillet::dos::TextReader reader(file);
  std::vector<std::string> lines;
  while (!reader.atEnd()) {
    lines.push_back(reader.readLine());
  }
  return lines;
}

}  // namespace

// The initializers depend on declaration order: directory_ is declared before root_ and work_, so
// it exists before root_ reads its path.
Scratch::Scratch() : root_(directory_.path()), work_(root_ / "work") {
  fs::create_directory(work_);
}

std::vector<std::string> Scratch::tree() const {
  std::vector<std::string> entries;
  // The walk includes the work directory itself, so an untouched scratch yields just "work".
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    entries.push_back(fs::relative(entry.path(), root_).string());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

void setLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute,
                  int second) {
  const std::time_t time =
      quillet::testing::hostTimeOf({year, month, day, hour, minute, second}).seconds;
  // The two entries set the access time and the modification time; flags 0 follow a symbolic link
  // to its target.
  const struct timespec times[2] = {{time, 0}, {time, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

fs::path writeDatedFile(const fs::path& directory, const std::string& name, std::string_view data,
                        int year, int month, int day) {
  const fs::path path = directory / name;
  fs::create_directories(path.parent_path());
  writeHostFile(path, data);
  // Noon keeps the date on the same day under small time-zone offsets.
  setLocalTime(path, year, month, day, 12, 0, 0);
  return path;
}

std::time_t modificationTime(const fs::path& path) {
  // lstat reads a symbolic link's own time, not its target's.
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mtime;
}

void expectFailureLeftNothing(const ProgramOutcome& run, const fs::path& work) {
  EXPECT_NE(run.status, 0);
  // rfind with position 0 matches only at the start, so this checks for the prefix.
  EXPECT_EQ(run.err.rfind("dosarc: ", 0), 0u) << run.err;
  // Exactly one newline means exactly one line of error text.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(fs::is_empty(work)) << "something was written into " << work;
}

std::string sampleLicenseText() {
  // The stored ARC sample keeps it as it is, right after its 29-byte header.
  return readHostFile(samplesFolder() / "unarc-rs" / "arc" / "store.arc").substr(29, 11357);
}

ListingReading readListing(ListingKind kind, std::string_view listing) {
  const quillet::ListingColumns columns = quillet::readListingColumns(kind, linesOf(listing));
  ListingReading reading;
  reading.everyLineEndsInCrLf = endsEveryLineInCrLf(listing);
  reading.count = columns.count;
  reading.dateKeys = columns.dateKeys;
  return reading;
}

}  // namespace dosarc::test

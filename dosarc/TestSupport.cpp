/*
 * Test helpers, in two groups. Scratch makes a unique temporary root with a "work" directory
 * inside and removes the whole root when it is destroyed. runProgram forks a child that points its
 * standard output and error at files in a separate Scratch and execs the program; the parent
 * waits, then reads the files back. readListing reads an archiver listing independently: linesOf
 * splits it into upper-cased lines, countOf finds the count line by per-style marker columns, and
 * dateKeysOf gathers up to that many yymmdd keys. The count must be found first, because it bounds
 * how many date keys are taken.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dosarc::test {
namespace {

// mkdtemp replaces the trailing XXXXXX in place, so after success the string is the path of the
// newly created directory.
fs::path makeTempRoot() {
  std::string pattern = (fs::temp_directory_path() / "dosarc-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch directory");
  }
  return pattern;
}

// This runs only in the forked child. On success the program never returns here. If /dev/null,
// either output file, chdir or any dup2 fails, the child exits with 126. If execvp fails, it exits
// with 127. The parent sees both as ordinary exit statuses.
[[noreturn]] void execInChild(const std::vector<std::string>& argv, const fs::path& cwd,
                              const fs::path& outFile, const fs::path& errFile) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) {
    pointers.push_back(const_cast<char*>(argument.c_str()));
  }
  pointers.push_back(nullptr);
  const int in = ::open("/dev/null", O_RDONLY);
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0 || err < 0 || ::chdir(cwd.c_str()) != 0 || ::dup2(in, 0) < 0 ||
      ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
    ::_exit(126);
  }
  ::execvp(pointers[0], pointers.data());
  ::_exit(127);
}

// --- reading listings back -------------------------------------------------------------------

std::vector<std::string> linesOf(std::string_view listing) {
  // Lines are split at CR only, and a CR directly followed by LF counts as a single break. A lone
  // LF stays inside the line. For example, "a\r\nb" gives "a" and "b". Trailing text with no CR is
  // kept, but an empty final piece is dropped, so "a\r\n" gives one line.
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing[i] == '\r') {
      lines.push_back(line);
      line.clear();
      if (i + 1 < listing.size() && listing[i + 1] == '\n') {
        ++i;
      }
    } else {
      line += listing[i];
    }
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  // ASCII letters are upper-cased so that marker tests such as "FILES" and month names such as
  // "MAR" match whatever case the archiver printed.
  for (std::string& text : lines) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
  }
  return lines;
}

// This is true only when every CR is followed by LF, every LF is preceded by CR, and the text ends
// in CRLF. An empty listing gives false.
bool endsEveryLineInCrLf(std::string_view listing) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    const bool lonelyCr = listing[i] == '\r' && (i + 1 == listing.size() || listing[i + 1] != '\n');
    const bool lonelyLf = listing[i] == '\n' && (i == 0 || listing[i - 1] != '\r');
    if (lonelyCr || lonelyLf) {
      return false;
    }
  }
  return listing.size() >= 2 && listing.substr(listing.size() - 2) == "\r\n";
}

// Columns `first` to `last`, counted from 1; shorter when the line is.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  // substr clamps at the end of the line, so columns("abc", 2, 5) is "bc". A line shorter than
  // `first` gives "".
  if (line.size() < first) {
    return "";
  }
  return line.substr(first - 1, last - first + 1);
}

// The number at the start of the text, blanks ignored anywhere in it; 0 when there is none.
int numericValue(std::string_view text) {
  // Blanks are skipped even between digits, so " 1 2" reads as 12. Reading stops at the first
  // other character, so "3x4" gives 3 and "-5" gives 0.
  int value = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') {
      continue;
    }
    if (c < '0' || c > '9') {
      break;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Lines are scanned in order, and the first line whose marker columns match decides the count. For
// Sqz, "    12FILES." has "FILES." in columns 7-12 and "    12" in columns 1-6, giving 12. For
// Zip, the count sits in the line after the dashed rule, and a rule on the last line gives
// nullopt. If no line matches, the result is nullopt.
std::optional<int> countOf(ListingStyle style, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    switch (style) {
      case ListingStyle::Arc:
        if (columns(line, 6, 10) == "TOTAL") {
          return numericValue(columns(line, 14, 17));
        }
        break;
      case ListingStyle::Arj:
        if (columns(line, 7, 11) == "FILES") {
          return numericValue(columns(line, 1, 5));
        }
        break;
      case ListingStyle::Lzh:
        if (columns(line, 8, 12) == "FILES") {
          return numericValue(columns(line, 1, 6));
        }
        break;
      case ListingStyle::Zip:
        if (columns(line, 64, 69) == "------") {
          return i + 1 < lines.size() ? std::optional(numericValue(columns(lines[i + 1], 63, 69)))
                                      : std::nullopt;
        }
        break;
      case ListingStyle::Pak:
        if (columns(line, 1, 5) == "TOTAL") {
          return numericValue(columns(line, 9, 12));
        }
        break;
      case ListingStyle::Sqz:
        if (columns(line, 7, 12) == "FILES.") {
          return numericValue(columns(line, 1, 6));
        }
        break;
      case ListingStyle::Zoo:
        if (columns(line, 30, 34) == "FILES") {
          return numericValue(columns(line, 25, 28));
        }
        break;
    }
  }
  return std::nullopt;
}

// For example, "OCT" gives "10" and "MAR" gives "03", since indexes below 9 get a leading zero. An
// unknown name returns `previous`, so a line without a readable month reuses the last one seen.
std::string monthNumber(const std::string& name, const std::string& previous) {
  static const std::array<std::string, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (kMonths[i] == name) {
      return (i < 9 ? "0" : "") + std::to_string(i + 1);
    }
  }
  return previous;
}

// ARC's date runs from column 30 to the end of the line, ZOO's fills columns 25-33: "dd Mmm yy".
std::optional<std::string> namedMonthKey(const std::string& field, std::string& month) {
  // The last two characters are the year and must read as a positive number, so a year printed as
  // 00 is not taken as a date. `month` is carried across calls by reference. For example, " 5 MAR
  // 91" has day " 5", which reads as 5 (below 10) and becomes "05", giving the key "910305".
  if (field.size() < 2 || numericValue(field.substr(field.size() - 2)) <= 0) {
    return std::nullopt;
  }
  month = monthNumber(columns(field, 4, 6), month);
  std::string day = columns(field, 1, 2);
  if (numericValue(day) < 10) {
    day = "0" + columns(field, 2, 2);
  }
  return field.substr(field.size() - 2) + month + day;
}

std::optional<std::string> arcKey(const std::string& line, std::string& month) {
  // Index 29 is column 30. A line shorter than 30 characters yields an empty field, which the size
  // check rejects.
  return namedMonthKey(line.size() >= 30 ? line.substr(29) : "", month);
}

std::optional<std::string> pakKey(const std::string& line) {
  // The PAK field is mm-dd-yy, which is reordered to yymmdd. For example, "03-05-91" gives
  // "910305".
  const std::string field = columns(line, 25, 32);
  if (field.size() < 8 || numericValue(columns(field, 7, 8)) <= 0) {
    return std::nullopt;
  }
  return columns(field, 7, 8) + columns(field, 1, 2) + columns(field, 4, 5);
}

std::optional<std::string> sqzKey(const std::string& line) {
  // The SQZ field is mm-dd-yyyy with dashes in columns 3 and 6 and a positive month. The year is
  // its last two characters, so "03-05-1991" gives "910305".
  const std::string field = columns(line, 42, 51);
  if (field.size() < 6 || field[2] != '-' || field[5] != '-' ||
      numericValue(columns(field, 1, 2)) <= 0) {
    return std::nullopt;
  }
  return field.substr(field.size() - 2) + columns(field, 1, 2) + columns(field, 4, 5);
}

std::optional<std::string> lzhKey(const std::string& line) {
  // The LZH field is already in yy-mm-dd order, so only the separators are dropped: "91-03-05"
  // gives "910305". The only check is that the first two characters read as a positive number.
  const std::string field = columns(line, 43, 50);
  if (numericValue(columns(field, 1, 2)) <= 0) {
    return std::nullopt;
  }
  return columns(field, 1, 2) + columns(field, 4, 5) + columns(field, 7, 8);
}

std::optional<std::string> zipKey(const std::string& line) {
  // The ZIP field is mm-dd-yy in columns 31-38, checked for dashes like the SQZ one and reordered
  // to yymmdd.
  const std::string field = columns(line, 31, 38);
  if (field.size() < 6 || field[2] != '-' || field[5] != '-' ||
      numericValue(columns(field, 1, 2)) <= 0) {
    return std::nullopt;
  }
  return columns(field, 7, 8) + columns(field, 1, 2) + columns(field, 4, 5);
}

std::vector<std::string> dateKeysOf(ListingStyle style, const std::vector<std::string>& lines,
                                    int count) {
  // `month` persists across lines for the Arc and Zoo styles. The loop ends once `count` keys are
  // found, so lines after the members, such as totals, are not read. Lines that yield no key are
  // skipped.
  std::vector<std::string> keys;
  std::string month;
  std::optional<std::size_t> arjFirstMember;
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(keys.size()) < count; ++i) {
    const std::string& line = lines[i];
    std::optional<std::string> key;
    switch (style) {
      case ListingStyle::Arc:
        key = arcKey(line, month);
        break;
      case ListingStyle::Lzh:
        key = lzhKey(line);
        break;
      case ListingStyle::Zip:
        key = zipKey(line);
        break;
      case ListingStyle::Pak:
        key = pakKey(line);
        break;
      case ListingStyle::Sqz:
        key = sqzKey(line);
        break;
      case ListingStyle::Zoo:
        key = namedMonthKey(columns(line, 25, 33), month);
        break;
      case ListingStyle::Arj:
        // The ARJ header line carries "DATETIME" in columns 42-49, and members are taken from two
        // lines below it. From there, every line gives a key from its yy, mm and dd columns with
        // no further check, until `count` keys are collected.
        if (!arjFirstMember && columns(line, 42, 49) == "DATETIME") {
          arjFirstMember = i + 2;
        } else if (arjFirstMember && i >= *arjFirstMember) {
          key = columns(line, 42, 43) + columns(line, 45, 46) + columns(line, 48, 49);
        }
        break;
    }
    if (key) {
      keys.push_back(*key);
    }
  }
  return keys;
}

}  // namespace

// Members are initialised in declaration order, and root_ is declared before work_, so root_
// already exists when work_ is built from it.
Scratch::Scratch() : root_(makeTempRoot()), work_(root_ / "work") {
  fs::create_directory(work_);
}

Scratch::~Scratch() {
  // The error_code overload keeps the destructor from throwing, so a failed removal is ignored.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::vector<std::string> Scratch::tree() const {
  std::vector<std::string> entries;
  // The result includes directories as well as files, for example "work" and "work/a.txt". It is
  // sorted because directory iteration order is unspecified.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    entries.push_back(fs::relative(entry.path(), root_).string());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

ProgramRun runProgram(const std::vector<std::string>& argv, const fs::path& cwd) {
  // The captured output lives in its own scratch directory, not in `cwd`, so the run's stdout and
  // stderr files never land in the directory under test. The directory is removed on return, after
  // both files have been read.
  const Scratch capture;
  const fs::path outFile = capture.root() / "out";
  const fs::path errFile = capture.root() / "err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    execInChild(argv, cwd, outFile, errFile);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ProgramRun run;
  // A child that died from a signal reports -1 rather than an exit code.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(outFile);
  run.err = readFile(errFile);
  return run;
}

ProgramRun runDosarc(const std::vector<std::string>& arguments, const fs::path& cwd) {
  // QUILLET_BINARY_DIR comes from the build, so the tests run the dosarc binary next to them
  // rather than one found on PATH.
  std::vector<std::string> argv = {std::string(QUILLET_BINARY_DIR) + "/bin/dosarc"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runProgram(argv, cwd);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const fs::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

void setLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute,
                  int second) {
  // tm_isdst = -1 lets mktime decide whether daylight saving applies, so the fields are read as
  // local wall-clock time. The same instant is set as both the access time and the modification
  // time.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  const std::time_t time = std::mktime(&fields);
  const struct timespec times[2] = {{time, 0}, {time, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

fs::path writeDatedFile(const fs::path& directory, const std::string& name, std::string_view data,
                        int year, int month, int day) {
  const fs::path path = directory / name;
  fs::create_directories(path.parent_path());
  writeFile(path, data);
  // Dating the file at 12:00:00 local means a shift of a few hours in either direction still falls
  // on the same calendar day.
  setLocalTime(path, year, month, day, 12, 0, 0);
  return path;
}

std::time_t modificationTime(const fs::path& path) {
  // lstat reports a symlink's own time rather than its target's. If the call fails, the zeroed
  // struct yields 0.
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mtime;
}

void expectFailureLeftNothing(const ProgramRun& run, const fs::path& work) {
  EXPECT_NE(run.exitStatus, 0);
  // rfind with position 0 succeeds only at the start, so this checks that the message begins with
  // "dosarc: ".
  EXPECT_EQ(run.err.rfind("dosarc: ", 0), 0u) << run.err;
  // Exactly one newline means the failure was reported on a single line.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(fs::is_empty(work)) << "something was written into " << work;
}

std::optional<fs::path> fixtures() {
  // Using the error_code overload means a missing or unreadable folder gives nullopt instead of
  // throwing.
  const fs::path folder = QUILLET_FIXTURES_DIR;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    return std::nullopt;
  }
  return folder;
}

// This dereferences fixtures() unchecked, so callers must have run DOSARC_REQUIRE_FIXTURES first.
std::string sampleLicenseText() {
  // The stored ARC sample keeps it as it is, right after its 29-byte header.
  return readFile(*fixtures() / "unarc-rs" / "arc" / "store.arc").substr(29, 11357);
}

ListingReading readListing(ListingStyle style, std::string_view listing) {
  // The count is read first. Date keys are read only when a count was found, and never more than
  // that count, so a listing without a count line leaves dateKeys empty.
  const std::vector<std::string> lines = linesOf(listing);
  ListingReading reading;
  reading.everyLineEndsInCrLf = endsEveryLineInCrLf(listing);
  reading.count = countOf(style, lines);
  if (reading.count) {
    reading.dateKeys = dateKeysOf(style, lines, *reading.count);
  }
  return reading;
}

}  // namespace dosarc::test

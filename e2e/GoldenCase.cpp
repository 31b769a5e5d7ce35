/*
 * Builds a golden case on a Bbs and reads a drive back in the same shape. The constructor loads
 * the dates file, and layOut copies input/ onto the drive, turning folders named like archives
 * into archives and dating files and archives. driveContents expands each archive into "NAME/"
 * plus its member paths and masks run log stamps, as contentsOfFolder does for expected/, so the
 * two maps compare path by path. dateOnDrive reads back archive and member dates for
 * expectedDates.
 */
#include "e2e/GoldenCase.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "e2e/ArchiveKinds.h"
#include "e2e/FileTimes.h"
#include "e2e/MemberListing.h"
#include "e2e/RunTexts.h"

namespace quillet::e2e {

namespace fs = std::filesystem;

namespace {

const std::string kDefaultDate = "1996-01-01 00:00:00";
const std::string kProgramLink = "BBS/QUILLET.EXE";

std::string readWhole(const fs::path& path) {
  return testing::readHostFile(path.string());
}

std::string extensionOf(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  // extension() keeps the dot: "GAME.ZIP" gives ".ZIP" and then "ZIP"; a name with no extension
  // gives "".
  return extension.empty() ? extension : extension.substr(1);
}

const ArchiveKind* archiveKindOf(const std::string& path) {
  return kindForExtension(extensionOf(path));
}

bool isRunLog(const std::string& path) {
  // Only the file name is compared, so a QUILLET.LOG in any folder is treated as a run log.
  return fs::path(path).filename() == "QUILLET.LOG";
}

// The entries below `root` in path order, as "A/B" relative to it.
std::vector<std::string> entriesBelow(const fs::path& root) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    entries.push_back(entry.path().lexically_relative(root).string());
  }
  // Sorting puts every path before the paths below it, since a prefix sorts first; layOut relies
  // on this to meet an archive folder before its members.
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool insideAny(const std::string& path, const std::vector<std::string>& folders) {
  // The appended "/" keeps "GAME.ZIP2" from counting as inside "GAME.ZIP", and the folder itself
  // from counting as inside itself.
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return path.starts_with(folder + "/"); });
}

// A tree as DriveContents: folders named like archives are archives; run logs masked.
DriveContents contentsOfFolder(const fs::path& root) {
  DriveContents contents;
  for (const std::string& path : entriesBelow(root)) {
    if (fs::is_directory(root / path)) {
      contents[path + "/"] = "";
    } else {
      const std::string bytes = readWhole(root / path);
      contents[path] = isRunLog(path) ? withStampsMasked(bytes) : bytes;
    }
  }
  return contents;
}

}  // namespace

GoldenCase::GoldenCase(std::string folder) : folder_(std::move(folder)) {
  std::istringstream lines(readWhole(folder_ + "/dates"));
  // Each line yields three whitespace-separated tokens; reading stops at the first line that lacks
  // them, and a later line for the same path overwrites an earlier one.
  for (std::string path, day, time; lines >> path >> day >> time;) {
    dates_[path] = day + " " + time;
  }
}

std::string GoldenCase::inputDate(const std::string& path) const {
  const auto found = dates_.find("input/" + path);
  return found == dates_.end() ? kDefaultDate : found->second;
}

void GoldenCase::makeArchiveFrom(const Bbs& bbs, const std::string& path) const {
  std::vector<Member> members;
  // Member names are relative to the archive folder and their dates are looked up as
  // "input/ARCHIVE/NAME".
  for (const std::string& name : entriesBelow(folder_ + "/input/" + path)) {
    members.push_back(
        {name, readWhole(folder_ + "/input/" + path + "/" + name), inputDate(path + "/" + name)});
  }
  // archiveKindOf is dereferenced unchecked: the only caller, layOut, has already found it
  // non-null.
  makeArchive(*archiveKindOf(path), bbs.host(path), members);
}

void GoldenCase::layOut(const Bbs& bbs) const {
  const fs::path input = folder_ + "/input";
  std::vector<std::string> archives;
  for (const std::string& path : entriesBelow(input)) {
    // Entries below an archive folder already went into that archive.
    if (insideAny(path, archives)) {
      continue;
    }
    if (fs::is_directory(input / path) && archiveKindOf(path) != nullptr) {
      archives.push_back(path);
      makeArchiveFrom(bbs, path);
    } else if (fs::is_directory(input / path)) {
      fs::create_directories(bbs.host(path));
      // Plain folders skip the date below and keep the time they were created.
      continue;
    } else {
      bbs.put(path, readWhole(input / path));
    }
    // An archive is dated only after it has been built, so building it leaves this date in place.
    setFileTime(bbs.host(path), inputDate(path));
  }
}

std::vector<std::string> GoldenCase::arguments() const {
  std::string line = readWhole(folder_ + "/command");
  // Only the first line counts: "C:\UPLOAD\*.* C:\PCB\DIR1\n" loses its newline and anything after
  // it.
  line.erase(std::find(line.begin(), line.end(), '\n'), line.end());
  return splitCommandTail(line);
}

std::string GoldenCase::expectedScreen() const {
  return readWhole(folder_ + "/screen");
}

DriveContents GoldenCase::expectedContents() const {
  return contentsOfFolder(folder_ + "/expected");
}

std::map<std::string, std::string> GoldenCase::expectedDates() const {
  std::map<std::string, std::string> dates;
  for (const auto& [path, time] : dates_) {
    if (path.starts_with("expected/")) {
      // "expected/UPLOAD/GAME.ZIP" becomes "UPLOAD/GAME.ZIP"; "input/" lines are left out.
      dates[path.substr(std::string("expected/").size())] = time;
    }
  }
  return dates;
}

std::vector<std::string> goldenCases(const std::string& goldenRoot) {
  std::vector<std::string> names;
  // Only direct subfolders count as cases; sorting keeps the order of the cases the same from run
  // to run.
  for (const auto& entry : fs::directory_iterator(goldenRoot)) {
    if (entry.is_directory()) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

DriveContents driveContents(const Bbs& bbs) {
  DriveContents contents;
  for (const std::string& entry : bbs.tree()) {
    const std::string path = entry.ends_with("/") ? entry.substr(0, entry.size() - 1) : entry;
    const ArchiveKind* kind = archiveKindOf(path);
    // A tree entry ending in "/" stays a folder, even when its name looks like an archive's.
    if (entry.ends_with("/")) {
      contents[entry] = "";
    } else if (kind != nullptr) {
      contents[path + "/"] = "";
      for (const ListedMember& member : listMembers(*kind, bbs.host(path))) {
        contents[path + "/" + member.name] = memberBytes(*kind, bbs.host(path), member.name);
      }
    } else if (path != kProgramLink) {
      const std::string bytes = bbs.read(path);
      contents[path] = isRunLog(path) ? withStampsMasked(bytes) : bytes;
    }
  }
  return contents;
}

std::string dateOnDrive(const Bbs& bbs, const std::string& path) {
  // For "UPLOAD/GAME.ZIP/FILE_ID.DIZ" the parent is an archive and the member's listed time is
  // returned; for "UPLOAD/GAME.ZIP" the parent "UPLOAD" is not, so the file's own time is read.
  const fs::path archive = fs::path(path).parent_path();
  const ArchiveKind* kind = archiveKindOf(archive.string());
  if (kind == nullptr) {
    return fileTime(bbs.host(path));
  }
  for (const ListedMember& member : listMembers(*kind, bbs.host(archive.string()))) {
    if (member.name == fs::path(path).filename().string()) {
      return member.time;
    }
  }
  // A member not found gives "", which never equals a listed date, so the date check fails for it.
  return {};
}

}  // namespace quillet::e2e

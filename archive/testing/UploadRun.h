#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArcType.h"
#include "dos/FileDate.h"
#include "dos/TextLines.h"
#include "platform/DosPath.h"
#include "state/testing/TestRun.h"

namespace quillet::testing {

// Plays PKZIP and PKUNZIP for tests, on the DOS paths of their command lines: "-V" writes a
// listing of members with the given dates where the redirection points (or fails, once an add
// damaged the archive), "-E" writes the archive's FILE_ID.DIZ, if it holds one, into the current
// directory, "-A" adds the named file to the archive (or fails, as told) and notes what it was
// given.
class FakeArchiver {
 public:
  enum class Add {
    kTakesFile,        // appends the file to the archive, status 0
    kLeavesArchive,    // status 0, archive untouched
    kFailsUntouched,   // status 1, archive untouched
    kFailsAfterWrite,  // appends the file, then status 2: it dies after putting the new archive
                       // in place
    kFailsHalfWay,     // writes part of the file, status 2: the archive holds no FILE_ID.DIZ
    kFailsAndDamages,  // appends the file but leaves the archive unlistable, status 2
  };

  std::vector<std::string> memberDates = {"12-31-92", "07-23-93", "01-02-92"};
  Add add = Add::kTakesFile;
  std::optional<std::string> heldDiz;  // the FILE_ID.DIZ the archive holds
  bool damaged = false;                // the archive no longer lists
  // What the add command found in the file it was given.
  std::optional<std::string> addedText;
  std::optional<std::string> addedStamp;  // "mm-dd-yy hh:mm:ss"

  int run(FileSystem& fs, std::string_view line) {
    const std::vector<std::string> words = split(line);
    if (words.size() >= 5 && words[0] == "PKUNZIP" && words[1] == "-V" && words[3] == ">") {
      writeFile(fs, words[4], damaged ? "" : listing());
      return damaged ? 1 : 0;
    }
    if (words.size() >= 4 && words[0] == "PKUNZIP" && words[1] == "-E" &&
        words[3] == "FILE_ID.DIZ") {
      if (heldDiz) {
        writeFile(fs, words[3], *heldDiz);
      }
      return 0;
    }
    if (words.size() >= 4 && words[0] == "PKZIP" && words[1] == "-A") {
      return addFile(fs, words[2], words[3]);
    }
    return 1;
  }

  // A PKUNZIP -V listing as the statistics read it: dates in columns 31-38, the count in columns
  // 63-69 of the line after the one with "------" in columns 64-69.
  std::string listing() const {
    std::string text;
    for (const std::string& date : memberDates) {
      text += std::string(30, ' ') + date + "  10:00  MEMBER.TXT\r\n";
    }
    const std::string count = std::to_string(memberDates.size());
    text += std::string(63, ' ') + "------\r\n";
    text += std::string(62, ' ') + std::string(7 - count.size(), ' ') + count + "\r\n";
    return text;
  }

 private:
  static std::vector<std::string> split(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
      words.push_back(word);
    }
    return words;
  }

  static void writeFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
    auto file = fs.open(path, OpenMode::kOutput);
    file->write(bytes);
    file->close();
  }

  int addFile(FileSystem& fs, const std::string& archive, const std::string& member) {
    std::string date;
    std::string time;
    int error = 0;
    dos::GETFILDT(fs, member, date, time, error);
    if (error != 0) {
      return 1;  // nothing to add
    }
    addedStamp = date + " " + time;
    addedText = readAll(fs, member);
    const std::string written = "[FILE_ID.DIZ:" + *addedText + "]";
    switch (add) {
      case Add::kLeavesArchive:
        return 0;
      case Add::kFailsUntouched:
        return 1;
      case Add::kFailsHalfWay:
        append(fs, archive, written.substr(0, written.size() / 2));
        return 2;
      case Add::kTakesFile:
      case Add::kFailsAfterWrite:
      case Add::kFailsAndDamages:
        append(fs, archive, written);
        heldDiz = addedText;
        damaged = add == Add::kFailsAndDamages;
        return add == Add::kTakesFile ? 0 : 2;
    }
    return 1;
  }

  static void append(FileSystem& fs, const std::string& path, const std::string& bytes) {
    auto file = fs.open(path, OpenMode::kAppend);
    file->write(bytes);
    file->close();
  }

  static std::string readAll(FileSystem& fs, const std::string& path) {
    auto file = fs.open(path, OpenMode::kInput);
    std::string bytes(file->length(), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      got += file->read(std::span<char>(bytes).subspan(got));
    }
    return bytes;
  }
};

// A run set up as the writing steps find it: the work directory C:\QUILLET\ (or D:\QUILLET\)
// current, the archive C:\UPLOAD\TEST.ZIP, the DIR file C:\PCB\UPLOAD.DIR, and a fake archiver
// behind the command interpreter.
struct UploadRun {
  static constexpr const char* kArchive = "TEST.ZIP";
  static constexpr const char* kArchivePath = "C:\\UPLOAD\\TEST.ZIP";
  static constexpr const char* kDirFile = "C:\\PCB\\UPLOAD.DIR";

  explicit UploadRun(char workDrive = 'C')
      : shell([this](std::string_view line) { return archiver.run(t.drive.fs(), line); }),
        t(workDrive != 'C', &shell) {
    RunContext& run = t.run;
    run.options.archiveSpec = kArchivePath;
    run.options.archiveDir = "C:\\UPLOAD\\";
    run.options.dirFile = kDirFile;
    run.workDirectory = std::string(1, workDrive) + ":\\QUILLET\\";
    t.drive.makeDirectory("QUILLET", workDrive);
    t.drive.makeDirectory("PCB");
    t.drive.fs().selectDrive(workDrive);
    t.drive.fs().changeDirectory("\\QUILLET");
    putArchive("PK\x03\x04 archive bytes", "03-04-93", "10:20:30");
  }

  FileSystem& fs() { return t.drive.fs(); }
  RunContext& run() { return t.run; }
  ArchiveType zip() const { return archiveTypeOf(ArchiveKind::kZip); }

  void putArchive(const std::string& bytes, const std::string& date, const std::string& time) {
    t.drive.put("UPLOAD/TEST.ZIP", bytes);
    stamp(kArchivePath, date, time);
  }
  void putDir(const std::string& bytes) { t.drive.put("PCB/UPLOAD.DIR", bytes); }
  std::string dir() const { return t.drive.read("PCB/UPLOAD.DIR"); }
  std::string archive() const { return t.drive.read("UPLOAD/TEST.ZIP"); }

  // A file in the work directory, by its name.
  void putWork(const std::string& name, const std::string& bytes) {
    t.drive.put("QUILLET/" + name, bytes, workDrive());
  }
  bool hasWork(const std::string& name) const {
    return t.drive.exists("QUILLET/" + name, workDrive());
  }

  void stamp(const std::string& path, const std::string& date, const std::string& time) {
    int error = 0;
    dos::SETFILDT(fs(), path, date, time, error);
  }
  std::string stampOf(const std::string& path) {
    std::string date;
    std::string time;
    int error = 0;
    dos::GETFILDT(fs(), path, date, time, error);
    return date + " " + time;
  }

  void openLog() { t.run.log.open(fs(), t.run.workDirectory + "QUILLET.LOG"); }
  std::string log() {
    t.run.log.close();
    return t.drive.read("QUILLET/QUILLET.LOG", workDrive());
  }

  // The same run seen through another file system, such as a wrapper that fails on cue.
  RunContext& through(FileSystem& other) {
    platform_.emplace(Platform{other, t.screen, t.keyboard, t.clock, t.environment, shell});
    wrapped_.emplace(*platform_);
    wrapped_->options = t.run.options;
    wrapped_->workDirectory = t.run.workDirectory;
    return *wrapped_;
  }

  FakeArchiver archiver;
  RecordingInterpreter shell;
  TestRun t;

 private:
  char workDrive() const { return t.run.workDirectory.front(); }

  std::optional<Platform> platform_;
  std::optional<RunContext> wrapped_;
};

// Text lines joined, each ended by CR LF, as the DIR file holds them.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

}  // namespace quillet::testing

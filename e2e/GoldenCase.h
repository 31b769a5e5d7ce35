#pragma once

#include <map>
#include <string>
#include <vector>

#include "e2e/Bbs.h"

namespace quillet::e2e {

// A drive's contents by relative path: a directory as "NAME/" with no bytes, a file with its
// bytes, and an archive as a directory ("GAME.ZIP/") of its members with their bytes.
using DriveContents = std::map<std::string, std::string>;

// One golden case, a folder e2e/golden/<case>/ holding:
//   command   the arguments of the run, on one line (blanks inside single quotes stay);
//   input/    the drive before the run; a folder named like an archive (GAME.ZIP) becomes that
//             archive, holding the folder's files;
//   expected/ the drive after the run, archives again as folders of members; every QUILLET.LOG
//             with its stamps as "MM-DD-YYYY" and "HH:MM:SS";
//   dates     "input/PATH time" and "expected/PATH time" lines, time as "yyyy-mm-dd hh:mm:ss":
//             the dates input files, archives and members get (1996-01-01 00:00:00 when not
//             listed), and the dates the run must leave on archives and members;
//   screen    what the run writes to a plain screen.
class GoldenCase {
 public:
  explicit GoldenCase(std::string folder);

  void layOut(const Bbs& bbs) const;
  std::vector<std::string> arguments() const;
  std::string expectedScreen() const;
  DriveContents expectedContents() const;
  // The dates below expected/, by drive path ("UPLOAD/GAME.ZIP/FILE_ID.DIZ").
  std::map<std::string, std::string> expectedDates() const;

 private:
  std::string inputDate(const std::string& path) const;
  void makeArchiveFrom(const Bbs& bbs, const std::string& path) const;

  std::string folder_;
  std::map<std::string, std::string> dates_;
};

// The case folders below `goldenRoot`, sorted.
std::vector<std::string> goldenCases(const std::string& goldenRoot);

// What the drive holds after a run, read the same way as a case's expected/ folder; the link
// to the program in C:\BBS is left out.
DriveContents driveContents(const Bbs& bbs);

// The date of an archive or of a member ("UPLOAD/GAME.ZIP/FILE_ID.DIZ") on the drive.
std::string dateOnDrive(const Bbs& bbs, const std::string& path);

}  // namespace quillet::e2e

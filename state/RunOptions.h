#pragma once

#include <string>

namespace quillet {

// The run's options, read from the command line once at start-up and read-only afterwards.
// At most one of checkDizOnly, checkPcbOnly, replaceDiz and replacePcb is set.
struct RunOptions {
  std::string archiveSpec;  // full path of one archive, or a wildcard when it holds "*"
  std::string dirFile;      // full path of the PCBoard DIR file
  std::string archiveDir;   // archiveSpec up to and including its last backslash

  bool noLog = false;         // "/NL": no run log
  bool infoLine = false;      // "/INFO" or "/IO": an info line goes with every DIR entry written
  bool infoOnly = false;      // "/IO": only info lines are added
  bool cdRom = false;         // "/CD": archives are never written
  bool checkDizOnly = false;  // "/CF"
  bool checkPcbOnly = false;  // "/CP"
  bool replaceDiz = false;    // "/RF"
  bool replacePcb = false;    // "/RP"

  std::string infoTemplate;     // prepared "/FMT:" template; empty for the default wording
  std::string workDrive;        // drive letter, ":\" (for example "D:\")
  bool workDriveGiven = false;  // "/WK" was on the command line
};

}  // namespace quillet

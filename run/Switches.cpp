/*
 * Reads the modes and the work drive from the trimmed command line by plain substring search, so a
 * switch counts wherever its text appears, even inside a path or a template. evaluateSwitches sets
 * noLog, then the modes, and builds the info template only when an info line was chosen.
 */
#include "run/Switches.h"

#include "dirfile/InfoTemplate.h"

namespace quillet {

namespace {

bool holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// Steps 2 to 7 of the evaluation: the first mode switch found decides, and /INFO is looked at only
// when neither /CF nor /RF took effect.
void evaluateModes(std::string_view line, RunOptions& options) {
  if (holds(line, "/IO")) {
    options.infoLine = true;
    options.infoOnly = true;
    return;
  }
  // Set before /CF and /RF are checked, because it disables both; a /CF under /CD falls through to
  // the later switches.
  options.cdRom = holds(line, "/CD");
  if (holds(line, "/CF") && !options.cdRom) {
    options.checkDizOnly = true;
    return;
  }
  if (holds(line, "/CP")) {
    options.checkPcbOnly = true;
  } else if (holds(line, "/RF") && !options.cdRom) {
    options.replaceDiz = true;
    return;
  } else if (holds(line, "/RP")) {
    options.replacePcb = true;
  }
  options.infoLine = holds(line, "/INFO");
}

}  // namespace

void evaluateSwitches(std::string_view trimmed, RunOptions& options) {
  options.noLog = holds(trimmed, "/NL");
  evaluateModes(trimmed, options);
  if (holds(trimmed, "/FMT:") && options.infoLine) {
    options.infoTemplate = prepareInfoTemplate(std::string(trimmed));
  }
}

WorkDriveChoice chooseWorkDrive(std::string_view trimmed, std::string_view startDirectory) {
  const auto at = trimmed.find("/WK");
  if (at == std::string_view::npos) {
    // Without /WK the start directory's first character with ":\" is used; for example "C:\BBS"
    // gives "C:\".
    return {std::string(startDirectory.substr(0, 1)) + ":\\", false, true};
  }
  const std::string drive = std::string(trimmed.substr(at + 3, 2)) + "\\";
  return {drive, true, drive.find(":\\") != std::string::npos};
}

}  // namespace quillet

/*
 * Writes the usage text and the version block to the screen. The usage text is a fixed table of
 * lines; every line but the last gets a line end.
 */
#include "run/HelpScreen.h"

#include <array>
#include <string>
#include <string_view>

#include "run/Banner.h"

namespace quillet {

namespace {

// The array size must equal the number of lines. Any element left without an initializer becomes
// an empty view and would print as a blank line.
constexpr std::array<std::string_view, 19> kHelpLines = {
    "The FILE_ID.DIZ utility for PCBoard & compatible directories.",
    "",
    "SYNTAX:  QUILLET <ARCHIVE> <DIRLIST> { /Cx /INFO /IO /NL /Rx /WKDRIVE: }",
    "",
    "ARCHIVE = Archive name to be processed (Full path i.e. C:\\UPLOAD\\TEST.ARC)",
    "DIRLIST = The ASCII file listing to be processed (i.e. C:\\PCB\\GEN\\UPLOAD)",
    "                          { optional switches }",
    "CD = Process in CD-ROM mode.           CF   = *Check for FILE_ID.DIZ only.",
    "CP = *Check for PCB description only.  INFO = Use default info-line format.",
    "IO = Add info line only.               NL   = No log (log is on by default).",
    "RF = Replace FILE_ID.DIZ.              RP   = Replace PCBoard description.",
    "WK = Work drive (i.e. /wkD:)           FMT  = Custom info-line formatting.",
    "                                              (i.e. /FMT:'@f1  @o1  @n1')",
    "",
    "Default info-line = 'Files: nn Newest: mm-dd-yy Oldest: mm-dd-yy'",
    "",
    "* - The /Cx switch will keep Quillet from checking for the other description",
    "    if the one being checked exists.  This only makes processing faster.  If",
    "    it doesn't exist, Quillet will process the file as normal.",
};

}  // namespace

void showHelpScreen(Screen& screen) {
  // Stops one short of the end, so the last line is written without a line end; the cursor stays
  // on that line.
  for (std::size_t i = 0; i + 1 < kHelpLines.size(); ++i) {
    screen.writeLine(kHelpLines[i]);
  }
  screen.write(kHelpLines.back());
}

void showVersionBlock(Screen& screen) {
  // Each value is wrapped in std::string so the + concatenation builds a std::string, whatever the
  // value's own type.
  screen.writeLine(" Program: " + std::string(kDisplayName));
  screen.writeLine(" Version: " + std::string(kVersion));
  screen.writeLine("Compiled: " + std::string(kCompileDate));
}

}  // namespace quillet

/*
 * Builds the start banner and the redrawn one from one layout: name, version and date, then the
 * maker's two notice lines starting at a given column.
 */
#include "run/Banner.h"

#include <string>

namespace quillet {

namespace {

// Text padded with blanks so that what follows starts at `column`.
std::string upToColumn(std::string text, std::size_t column) {
  // Text already at or past the column stays unpadded, and the notice follows it directly.
  if (text.size() < column - 1) {
    text.resize(column - 1, ' ');
  }
  return text;
}

std::string nameAndVersion() {
  return std::string(kDisplayName) + " v" + std::string(kVersion);
}

void showNotice(Screen& screen, std::string firstLineStart, std::size_t column) {
  screen.writeLine(upToColumn(std::move(firstLineStart), column) + std::string(kMakerNotice1));
  screen.writeLine(upToColumn({}, column) + std::string(kMakerNotice2));
  screen.newLine();
}

}  // namespace

void showStartBanner(Screen& screen) {
  // The date starts at column 25 and the notice at column 44.
  showNotice(screen, upToColumn(nameAndVersion(), 25) + std::string(kCompileDate), 44);
}

void showRedrawBanner(Screen& screen) {
  screen.clear();
  showNotice(screen, nameAndVersion() + "    " + std::string(kCompileDate), 33);
  screen.writeLine(kHelpHint);
  screen.newLine();
}

}  // namespace quillet

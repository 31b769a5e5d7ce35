#include "dirfile/ExclusionList.h"

#include <utility>

#include "dos/TextLines.h"
#include "platform/DosPath.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Comments and lines too short to mean anything are not prefixes.
bool isPrefixLine(const std::string& line) {
  return line.size() > 2 && line.front() != ';';
}

}  // namespace

bool ExclusionList::excludes(std::string_view text) const {
  for (const auto& prefix : prefixes_) {
    if (text.size() >= prefix.size() && upperAscii(text.substr(0, prefix.size())) == prefix) {
      return true;
    }
  }
  return false;
}

ExclusionList loadExclusionList(RunContext& run) {
  const std::string path = run.homeDirectory + "QUILLET.XLD";
  if (!existsNamed(run, path)) {
    return {};
  }
  auto file = openNamed(run, path, OpenMode::kInput);
  // The sysop may write the list with any editor: a bare LF ends a line too.
  dos::TextReader lines(*file, dos::TextReader::LineEnds::kCarriageReturnOrLf);
  std::vector<std::string> prefixes;
  while (!lines.atEnd()) {
    std::string line = lines.readLine();
    if (isPrefixLine(line)) {
      prefixes.push_back(upperAscii(line));
    }
  }
  file->close();
  return ExclusionList(std::move(prefixes));
}

}  // namespace quillet

/*
 * Builds an archive's info line. ARCINFO supplies the file count and the newest and oldest dates,
 * which go into the default wording or into the first @f, @o and @n of run.options.infoTemplate;
 * the result becomes a continuation line. A template starting with "/" asks for slash dates, and a
 * line over kDescriptionWidth loses doubled spaces but never text.
 */
#include "dirfile/InfoLine.h"

#include <algorithm>
#include <cstddef>

#include "archive/ArcInfo.h"
#include "dirfile/DirLines.h"
#include "dos/Numbers.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// Above this count, a slash template on a description update has its doubled spaces squeezed
// before filling: "/files:  @f  new: @n" with 120 files gives "files: 120 new: 11/02/05".
constexpr double kLargeCount = 99;

std::string defaultWording(const ArchiveStats& stats) {
  return "Files: " + stats.fileCount + " Newest: " + stats.newestDate +
         " Oldest: " + stats.oldestDate;
}

std::string slashDate(std::string date) {
  std::replace(date.begin(), date.end(), '-', '/');
  return date;
}

// Removes one space where two meet first; false when no two spaces meet.
bool squeezeOneSpace(std::string& text) {
  const auto at = text.find("  ");
  if (at == std::string::npos) {
    return false;
  }
  text.erase(at, 1);
  return true;
}

void squeezeAllSpaces(std::string& text) {
  while (squeezeOneSpace(text)) {
  }
}

// An info-only update gives up spaces only as far as the line needs; a description update, which
// writes the whole entry anew, gives them all up.
void fitToDescriptionWidth(std::string& text, bool infoOnly) {
  if (text.size() <= kDescriptionWidth) {
    return;
  }
  if (!infoOnly) {
    squeezeAllSpaces(text);
    return;
  }
  // Info-only: a line one character over the width loses one space and stops, so "a  b  c  " keeps
  // two of its three doubled spaces.
  while (text.size() > kDescriptionWidth && squeezeOneSpace(text)) {
  }
}

void replaceFirst(std::string& text, std::string_view marker, const std::string& value) {
  const auto at = text.find(marker);
  if (at != std::string::npos) {
    text.replace(at, marker.size(), value);
  }
}

std::string fromTemplate(const std::string& infoTemplate, ArchiveStats stats, bool infoOnly) {
  std::string text = infoTemplate;
  if (text.starts_with('/')) {
    text.erase(0, 1);
    stats.oldestDate = slashDate(stats.oldestDate);
    stats.newestDate = slashDate(stats.newestDate);
    if (!infoOnly && dos::numericValue(stats.fileCount) > kLargeCount) {
      squeezeAllSpaces(text);
    }
  }
  // Each marker is replaced once; later copies and markers that are absent stay as written.
  replaceFirst(text, "@f", stats.fileCount);
  replaceFirst(text, "@o", stats.oldestDate);
  replaceFirst(text, "@n", stats.newestDate);
  fitToDescriptionWidth(text, infoOnly);
  return text;
}

}  // namespace

std::string buildInfoLine(RunContext& run, const std::string& archiveName,
                          const ArchiveType& type) {
  run.traceLine("Getting archive stats");
  const ArchiveStats stats = ARCINFO(run, run.options.archiveDir + archiveName, type);
  const std::string& infoTemplate = run.options.infoTemplate;
  // The default wording does not depend on infoOnly or on the count, so only a template can change
  // with the kind of update.
  const std::string text = infoTemplate.empty()
                               ? defaultWording(stats)
                               : fromTemplate(infoTemplate, stats, run.options.infoOnly);
  return continuationLine(text);
}

}  // namespace quillet

#include "dirfile/InfoTemplate.h"

#include <array>
#include <string_view>

#include "dos/Numbers.h"
#include "platform/DosPath.h"

namespace quillet {

namespace {

// The template starts one character after the one that follows the colon (the opening quote).
constexpr std::size_t kTemplateOffset = 6;
// Widths are integers of the program's 16-bit kind: from here on they round out of range.
constexpr double kLargestWidth = 32767.5;

struct Marker {
  std::string_view text;
  std::string_view label;
};
constexpr std::array<Marker, 3> kMarkers = {{
    {"@f", "Files:"},
    {"@n", "Newest:"},
    {"@o", "Oldest:"},
}};

std::string quotedTemplate(const std::string& commandLine) {
  const std::size_t start = commandLine.find("/FMT:") + kTemplateOffset;
  const std::size_t end =
      start <= commandLine.size() ? commandLine.find('\'', start) : std::string::npos;
  if (end == std::string::npos) {
    throw InfoTemplateError("Invalid info-line format - no closing quote after /FMT:'");
  }
  return commandLine.substr(start, end - start);
}

// The width written after a marker; the two characters the marker is followed by are replaced.
std::size_t markerWidth(std::string_view afterMarker, std::string_view marker) {
  const double value = dos::numericValue(afterMarker);
  if (value >= kLargestWidth) {
    throw InfoTemplateError("Invalid info-line format - the width after " + std::string(marker) +
                            " is too large");
  }
  if (value < -0.5) {
    throw InfoTemplateError("Invalid info-line format - negative width after " +
                            std::string(marker));
  }
  return static_cast<std::size_t>(dos::roundHalfEven(value));
}

void insertLabel(std::string& text, const Marker& marker) {
  const std::size_t at = text.find(marker.text);
  if (at == std::string::npos) {
    return;
  }
  const std::size_t afterMarker = at + marker.text.size();
  const std::size_t width = markerWidth(std::string_view(text).substr(afterMarker), marker.text);
  const std::size_t replaced = std::min<std::size_t>(4, text.size() - at);
  text.replace(at, replaced,
               std::string(marker.label) + std::string(width, ' ') + std::string(marker.text));
}

}  // namespace

std::string prepareInfoTemplate(const std::string& commandLine) {
  std::string text = lowerAscii(quotedTemplate(commandLine));
  for (const auto& marker : kMarkers) {
    insertLabel(text, marker);
  }
  return text;
}

}  // namespace quillet

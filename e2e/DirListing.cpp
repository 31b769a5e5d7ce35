/*
 * Builds and reads PCBoard DIR lines at fixed columns: an entry line puts the name first, its size
 * ending in column 21, the date after two blanks and the text from column 34. A continuation line
 * puts its text in column 34 as well. DirListing keeps the expected file as ordered blocks,
 * headings with an empty name and entries found by name, and text() joins every block's lines with
 * CR LF.
 */
#include "e2e/DirListing.h"

#include <stdexcept>
#include <utility>

namespace quillet::e2e {

namespace {

// Both columns count from one, so the text starts at index kTextColumn - 1.
constexpr std::size_t kSizeEndColumn = 21;
constexpr std::size_t kTextColumn = 34;

}  // namespace

std::string entryLine(const std::string& name, std::uintmax_t size, const std::string& date,
                      const std::string& text) {
  const std::string sizeText = std::to_string(size);
  const std::size_t used = name.size() + sizeText.size();
  // Example: "P01.ZIP" (7 characters) and size 300 (3 characters) use 10 columns, so an 11-blank
  // gap ends the size in column 21; a name and size longer than 21 get no gap and push the rest
  // right.
  const std::string gap(used < kSizeEndColumn ? kSizeEndColumn - used : 0, ' ');
  return name + gap + sizeText + "  " + date + "  " + text;
}

std::string withoutSize(const std::string& line) {
  if (line.empty() || line.front() == ' ' || line.size() <= kSizeEndColumn) {
    return line;
  }
  // Keeps the name up to its first blank and drops everything before column 22, so entry lines
  // that differ only in size compare equal; continuation lines start with a blank and come back
  // whole.
  return line.substr(0, line.find(' ')) + line.substr(kSizeEndColumn);
}

std::string entryText(const std::string& line) {
  return line.size() >= kTextColumn ? line.substr(kTextColumn - 1) : std::string();
}

std::string continuationLine(const std::string& text) {
  // 31 blanks and "| " put the text in column 34, as on an entry line.
  return std::string(kTextColumn - 3, ' ') + "| " + text;
}

std::string infoLine(std::size_t count, const std::string& newest, const std::string& oldest) {
  return continuationLine("Files: " + std::to_string(count) + " Newest: " + newest +
                          " Oldest: " + oldest);
}

std::vector<std::string> entryLines(const std::string& name, std::uintmax_t size,
                                    const std::string& date,
                                    const std::vector<std::string>& texts) {
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    lines.push_back(lines.empty() ? entryLine(name, size, date, text) : continuationLine(text));
  }
  return lines;
}

void DirListing::addHeading(const std::string& line) {
  blocks_.push_back({"", {line}});
}

void DirListing::addEntry(const std::string& name, const std::vector<std::string>& lines) {
  blocks_.push_back({name, lines});
}

void DirListing::replaceEntry(const std::string& name, const std::vector<std::string>& lines) {
  entry(name).lines = lines;
}

void DirListing::appendToEntry(const std::string& name, const std::string& line) {
  entry(name).lines.push_back(line);
}

void DirListing::resizeEntry(const std::string& name, std::uintmax_t size) {
  std::string& line = entry(name).lines.front();
  const std::string rest = line.substr(kSizeEndColumn);  // the date and the text
  // Only the first 21 columns are rebuilt, from an entryLine with empty date and text; a first
  // line of 21 characters or fewer makes substr throw std::out_of_range.
  line = entryLine(name, size, "", "").substr(0, kSizeEndColumn) + rest;
}

std::vector<std::string> DirListing::texts(const std::string& name) const {
  std::vector<std::string> texts;
  for (const std::string& line : entry(name).lines) {
    texts.push_back(line.size() >= kTextColumn ? line.substr(kTextColumn - 1) : std::string());
  }
  return texts;
}

std::string DirListing::text() const {
  std::string text;
  for (const Block& block : blocks_) {
    text += crlfLines(block.lines);
  }
  return text;
}

DirListing::Block& DirListing::entry(const std::string& name) {
  // Reuses the const search; the cast only removes the const that std::as_const added.
  return const_cast<Block&>(std::as_const(*this).entry(name));
}

const DirListing::Block& DirListing::entry(const std::string& name) const {
  for (const Block& block : blocks_) {
    // An empty name never matches, so headings cannot be looked up; on duplicate names the first
    // block wins, and no match throws.
    if (!name.empty() && block.name == name) {
      return block;
    }
  }
  throw std::invalid_argument("no DIR entry " + name);
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

}  // namespace quillet::e2e

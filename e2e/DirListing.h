#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::e2e {

// An entry line as quillet writes it: the name, its size ending in column 21, the date in
// columns 24 to 31 and the text from column 34.
std::string entryLine(const std::string& name, std::uintmax_t size, const std::string& date,
                      const std::string& text);
// A continuation line: 31 blanks, "| " and the text.
std::string continuationLine(const std::string& text);
// The default info line: "Files: nn Newest: mm-dd-yy Oldest: mm-dd-yy" as a continuation line.
std::string infoLine(std::size_t count, const std::string& newest, const std::string& oldest);

// An entry line without its size column (the name and everything from column 22 on), as quillet
// writes the size anew after it added a FILE_ID.DIZ; any other line as it is.
std::string withoutSize(const std::string& line);
// The text of an entry line (column 34 on); empty when the line stops before it.
std::string entryText(const std::string& line);

// An entry whose first text stands on the entry line and the rest on continuation lines.
std::vector<std::string> entryLines(const std::string& name, std::uintmax_t size,
                                    const std::string& date, const std::vector<std::string>& texts);

// A PCBoard DIR file as blocks of lines, one per archive entry or heading, to build the text a
// run must leave behind.
class DirListing {
 public:
  void addHeading(const std::string& line);
  void addEntry(const std::string& name, const std::vector<std::string>& lines);
  void replaceEntry(const std::string& name, const std::vector<std::string>& lines);
  void appendToEntry(const std::string& name, const std::string& line);
  // The entry line of a laid-out entry with another size, as quillet puts it after it added a
  // FILE_ID.DIZ to the archive.
  void resizeEntry(const std::string& name, std::uintmax_t size);

  // The description texts of an entry (columns 34 on), as quillet copies them into a FILE_ID.DIZ.
  std::vector<std::string> texts(const std::string& name) const;

  // Every line ending in CR LF.
  std::string text() const;

 private:
  struct Block {
    std::string name;  // empty for a heading
    std::vector<std::string> lines;
  };
  Block& entry(const std::string& name);
  const Block& entry(const std::string& name) const;

  std::vector<Block> blocks_;
};

// Text lines joined, each ending in CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

}  // namespace quillet::e2e

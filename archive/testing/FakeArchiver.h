#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CommandInterpreter.h"
#include "state/testing/TestRun.h"

namespace quillet::testing {

// Lines joined with CR LF after each.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// A listing line built by columns (from 1): each text is put at its column, blanks in between.
inline std::string columnsLine(const std::vector<std::pair<std::size_t, std::string>>& parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    if (line.size() < column - 1 + text.size()) {
      line.resize(column - 1 + text.size(), ' ');
    }
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

// A PKUNZIP -V listing: one file line per date ("mm-dd-yy") and `count` in its totals line.
inline std::string zipListing(int count, const std::vector<std::string>& dates) {
  std::vector<std::string> lines = {
      columnsLine({{1, " Length  Method   Size  Ratio"}, {33, "Date"}, {41, "Time"}, {63, "Name"}}),
      columnsLine({{1, " ------  ------   ----  -----"}, {33, "----"}, {41, "----"}, {63, "----"}}),
  };
  for (std::size_t i = 0; i < dates.size(); ++i) {
    lines.push_back(columnsLine({{1, "    1234  Stored   1234   0%"},
                                 {31, dates[i]},
                                 {41, "10:00"},
                                 {63, "FILE" + std::to_string(i) + ".TXT"}}));
  }
  lines.push_back(columnsLine({{1, " ------"}, {17, "------"}, {63, "-------"}}));
  lines.push_back(columnsLine({{1, "   12345"}, {17, "12345"}, {63, std::to_string(count)}}));
  return crlf(lines);
}

// A run on a temporary drive whose command interpreter plays the archiver: an extract command line
// ("... MEMBER > NUL") writes the member into the work directory C:\QUILLET\ when the archive holds
// it; any other line writes the listing into ARCINFO.LST there. Archives live in C:\UPLOAD\.
class ArchiverRun {
 public:
  ArchiverRun() {
    t.drive.makeDirectory("QUILLET");
    t.drive.makeDirectory("UPLOAD");
    t.drive.makeDirectory("HOME");
    t.run.workDirectory = "C:\\QUILLET\\";
    t.run.homeDirectory = "C:\\HOME\\";
    t.run.options.archiveDir = "C:\\UPLOAD\\";
  }
  ArchiverRun(const ArchiverRun&) = delete;
  ArchiverRun& operator=(const ArchiverRun&) = delete;

  std::map<std::string, std::string> members;          // what the archive holds: name and bytes
  std::optional<std::string> listing = std::string();  // nothing: the listing file is not made
  RecordingInterpreter shell{[this](std::string_view line) { return answer(line); }};
  TestRun t{false, &shell};

  // A file in the work directory, or an empty text.
  std::string work(const std::string& name) const { return t.drive.read("QUILLET/" + name); }
  bool inWork(const std::string& name) const { return t.drive.exists("QUILLET/" + name); }

 private:
  int answer(std::string_view line) {
    constexpr std::string_view kToNul = " > NUL";
    if (line.ends_with(kToNul)) {
      const std::string_view command = line.substr(0, line.size() - kToNul.size());
      const std::string member(command.substr(command.rfind(' ') + 1));
      if (const auto it = members.find(member); it != members.end()) {
        t.drive.put("QUILLET/" + member, it->second);
      }
    } else if (listing) {
      t.drive.put("QUILLET/ARCINFO.LST", *listing);
    }
    return 0;
  }
};

}  // namespace quillet::testing

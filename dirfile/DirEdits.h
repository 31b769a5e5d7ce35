#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dirfile/DirEntryName.h"
#include "platform/FileSystem.h"

namespace quillet {

// Changes to the DIR file decided by the run and not yet written, each a change of one archive's
// whole entry, keyed by the archive's name. They are applied to the DIR file as it stands when
// they are written, in one pass; the lines of other entries, and the lines of the changed entry
// that the change keeps, go through byte for byte with their own line ends.
class DirEdits {
 public:
  // The entry's first line and its description are replaced where the entry stands by `lines`;
  // without an entry the lines go after the last line of the file (before an end mark that ends
  // it).
  void replaceEntry(const std::string& archiveName, std::vector<std::string> lines);
  // The entry and its description stay, less the info lines of earlier runs; `infoLines` (the
  // fresh one) end the description. Nothing happens without an entry.
  void refreshInfoLines(const std::string& archiveName, std::vector<std::string> infoLines);
  // The entry line's size column holds `sizeText`; nothing else changes, and nothing happens
  // without an entry.
  void setSize(const std::string& archiveName, std::string sizeText);

  bool empty() const { return edits_.empty(); }
  void clear();

  // Reads the DIR file from `dir` and writes it, changed, to `out`. Only the first entry of each
  // name is changed.
  void apply(DosFile& dir, DosFile& out) const;

 private:
  struct Edit {
    enum class Kind { kReplaceEntry, kRefreshInfoLine, kSetSize };
    Kind kind;
    std::string archiveName;
    std::vector<std::string> lines;  // the new entry, or the fresh info line
    std::string sizeText;
  };
  class Pass;

  void record(Edit edit);

  std::vector<Edit> edits_;  // in the order decided: entries without a place go in this order
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace quillet

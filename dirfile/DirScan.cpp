#include "dirfile/DirScan.h"

#include <algorithm>
#include <bitset>
#include <set>

#include "dirfile/DirLines.h"
#include "dirfile/DirText.h"
#include "dos/TextColumns.h"
#include "platform/DosPath.h"

namespace quillet {

namespace {

using Findings = std::unordered_map<std::string, DirFinding, NameHash, std::equal_to<>>;

// The entry lookup for every name at once. A name's description is collected from its first entry
// line on, while lines continue it; the line that ends it is collected too when it is an entry line
// for the same name (a duplicate entry), and after that the name is done.
class EntryCollector {
 public:
  EntryCollector(Findings& findings, const ExclusionList& exclusions)
      : findings_(findings), exclusions_(exclusions) {}

  void take(std::string_view text) {
    const bool continues = isContinuationLine(text);
    const EntryName entry(text);
    std::erase_if(collecting_, [&](Collecting& c) {
      if (continues || entry.view() == c.name) {
        collect(*c.finding, text);
        return false;
      }
      return true;
    });
    if (entry.view().empty()) {
      return;
    }
    const auto it = findings_.find(entry.view());
    if (it == findings_.end() || it->second.found) {
      return;
    }
    it->second.found = true;
    it->second.hasEntryLine = true;
    collect(it->second, text);
    collecting_.push_back({it->first, &it->second});
  }

 private:
  struct Collecting {
    std::string_view name;
    DirFinding* finding;
  };

  void collect(DirFinding& finding, std::string_view line) {
    const std::string_view text = dos::columnsFrom(line, kDescriptionColumn);
    if (!exclusions_.excludes(text)) {
      finding.texts.emplace_back(text);
    }
  }

  Findings& findings_;
  const ExclusionList& exclusions_;
  std::vector<Collecting> collecting_;
};

// The quick check for every name at once: a line whose start, letters raised, is a name. Lines are
// tried only against the name lengths the run has, and only when their first character can start a
// name.
class QuickCheck {
 public:
  explicit QuickCheck(Findings& findings) : findings_(findings) {
    std::set<std::size_t> lengths;
    for (const auto& [name, finding] : findings_) {
      lengths.insert(name.size());
      if (!name.empty()) {
        firstChars_.set(static_cast<unsigned char>(name.front()));
      }
    }
    lengths_.assign(lengths.begin(), lengths.end());
  }

  void take(std::string_view text) {
    const EntryName entry(text);
    if (!entry.view().empty()) {
      if (const auto it = findings_.find(entry.view()); it != findings_.end()) {
        it->second.hasEntryLine = true;
      }
    }
    if (text.empty() || !firstChars_.test(static_cast<unsigned char>(upperFirst(text)))) {
      return;
    }
    for (const std::size_t length : lengths_) {
      const LineStart start(text, length);
      if (!start.has()) {
        break;
      }
      if (const auto it = findings_.find(start.view()); it != findings_.end()) {
        it->second.found = true;
      }
    }
  }

 private:
  static char upperFirst(std::string_view text) { return upperAscii(text.front()); }

  Findings& findings_;
  std::vector<std::size_t> lengths_;  // ascending
  std::bitset<256> firstChars_;
};

template <typename Check>
void scanLines(DosFile& dir, Check& check) {
  DirLineReader reader(dir);
  DirLine line;
  while (reader.next(line)) {
    if (!line.isEndMark()) {
      check.take(line.text);
    }
  }
}

}  // namespace

const DirFinding* DirFindings::find(std::string_view archiveName) const {
  const auto it = byName_.find(archiveName);
  return it == byName_.end() ? nullptr : &it->second;
}

DirFindings scanDirFile(DosFile& dir, const std::vector<std::string>& archiveNames, bool quickCheck,
                        const ExclusionList& exclusions) {
  DirFindings findings;
  for (const std::string& name : archiveNames) {
    findings.byName_.try_emplace(name);
  }
  if (quickCheck) {
    QuickCheck check(findings.byName_);
    scanLines(dir, check);
  } else {
    EntryCollector check(findings.byName_, exclusions);
    scanLines(dir, check);
  }
  std::erase_if(findings.byName_, [](const auto& entry) {
    return !entry.second.found && !entry.second.hasEntryLine;
  });
  return findings;
}

}  // namespace quillet

#include "dirfile/DirEdits.h"

#include <optional>
#include <utility>

#include "dirfile/DirLines.h"
#include "dirfile/DirText.h"

namespace quillet {

// One pass of the DIR file through the edits.
class DirEdits::Pass {
 public:
  Pass(const DirEdits& edits, DosFile& dir, DosFile& out)
      : edits_(edits), reader_(dir), writer_(out), applied_(edits.edits_.size(), false) {}

  void run() {
    DirLine line;
    while (reader_.next(line)) {
      if (line.isEndMark()) {
        heldMarks_.append(line.bytes);  // an end mark stays last unless lines follow it
        continue;
      }
      if (continuesEntry(line)) {
        writeHeldMarks();
        passDescriptionLine(line);
        continue;
      }
      endEntry();  // before the end marks that came after it: the entry stays where it stood
      writeHeldMarks();
      take(line);
    }
    endEntry();
    for (std::size_t i = 0; i < edits_.edits_.size(); ++i) {
      const Edit& edit = edits_.edits_[i];
      if (!applied_[i] && edit.kind == Edit::Kind::kReplaceEntry) {
        writeLines(edit.lines);
      }
    }
    writeHeldMarks();
    writer_.flush();
  }

 private:
  bool continuesEntry(const DirLine& line) const {
    return open_ != nullptr && isContinuationLine(line.text);
  }

  // A line that no open entry holds.
  void take(const DirLine& line) {
    if (const Edit* edit = editFor(line.text)) {
      startEntry(*edit, line);
      return;
    }
    writer_.keep(line);
  }

  // The first entry line of a name that has an edit.
  const Edit* editFor(std::string_view text) {
    if (edits_.byName_.empty()) {
      return nullptr;
    }
    const EntryName name(text);
    if (name.view().empty()) {
      return nullptr;
    }
    const auto it = edits_.byName_.find(name.view());
    if (it == edits_.byName_.end() || applied_[it->second]) {
      return nullptr;
    }
    applied_[it->second] = true;
    return &edits_.edits_[it->second];
  }

  void startEntry(const Edit& edit, const DirLine& line) {
    switch (edit.kind) {
      case Edit::Kind::kReplaceEntry:
        // In the old entry line's place, so that an end mark among its description lines does
        // not move it; the old description lines are dropped.
        writeLines(edit.lines);
        open_ = &edit;
        return;
      case Edit::Kind::kRefreshInfoLine:
        writer_.keep(line);
        open_ = &edit;
        return;
      case Edit::Kind::kSetSize:
        writeResized(line, edit.sizeText);
        return;
    }
  }

  void passDescriptionLine(const DirLine& line) {
    const bool keep = open_->kind == Edit::Kind::kRefreshInfoLine && !isInfoLine(line.text);
    if (keep) {
      writer_.keep(line);
    }
  }

  // The fresh info lines end the description they refresh.
  void endEntry() {
    if (open_ != nullptr && open_->kind == Edit::Kind::kRefreshInfoLine) {
      writeLines(open_->lines);
    }
    open_ = nullptr;
  }

  void writeResized(const DirLine& line, const std::string& sizeText) {
    const std::optional<std::string> resized = withSize(line.text, sizeText);
    if (!resized || *resized == line.text) {
      writer_.keep(line);
      return;
    }
    writer_.replace(line, *resized);
  }

  void writeLines(const std::vector<std::string>& lines) {
    for (const std::string& text : lines) {
      writer_.write(text);
    }
  }

  void writeHeldMarks() {
    if (!heldMarks_.empty()) {
      writer_.keep(DirLine{DirLine::Kind::kEndMark, heldMarks_, {}, false});
      heldMarks_.clear();
    }
  }

  const DirEdits& edits_;
  DirLineReader reader_;
  DirWriter writer_;
  std::vector<bool> applied_;
  const Edit* open_ = nullptr;  // the edited entry whose description is being read
  std::string heldMarks_;
};

void DirEdits::record(Edit edit) {
  const auto [it, added] = byName_.try_emplace(edit.archiveName, edits_.size());
  if (added) {
    edits_.push_back(std::move(edit));
  } else {
    edits_[it->second] = std::move(edit);  // the later decision stands
  }
}

void DirEdits::replaceEntry(const std::string& archiveName, std::vector<std::string> lines) {
  record({Edit::Kind::kReplaceEntry, archiveName, std::move(lines), {}});
}

void DirEdits::refreshInfoLines(const std::string& archiveName,
                                std::vector<std::string> infoLines) {
  record({Edit::Kind::kRefreshInfoLine, archiveName, std::move(infoLines), {}});
}

void DirEdits::setSize(const std::string& archiveName, std::string sizeText) {
  record({Edit::Kind::kSetSize, archiveName, {}, std::move(sizeText)});
}

void DirEdits::clear() {
  edits_.clear();
  byName_.clear();
}

void DirEdits::apply(DosFile& dir, DosFile& out) const {
  Pass(*this, dir, out).run();
}

}  // namespace quillet

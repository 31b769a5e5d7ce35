/*
 * Runs an archive's list command with its output sent to ARCINFO.LST in the work directory, then
 * has parseListing read that file back through ListingFile for the archive's kind. ARCINFO warns
 * on the screen when no count line is found, and archiveLists weighs the exit status instead and
 * prints nothing.
 */
#include "archive/ArcInfo.h"

#include <memory>
#include <utility>

#include "archive/ListingParse.h"
#include "dos/TextLines.h"
#include "state/CurrentFile.h"
#include "state/RunContext.h"

namespace quillet {

namespace {

// ARCINFO.LST, opened anew for each pass over it.
class ListingFile : public ListingLines {
 public:
  ListingFile(RunContext& run, std::string path) : run_(run), path_(std::move(path)) {}

  // The reader refers to the open file, so it is dropped before that file is closed; each call
  // then starts again at the listing's first line.
  void rewind() override {
    reader_.reset();
    if (file_) {
      file_->close();
    }
    file_ = openNamed(run_, path_, OpenMode::kInput);
    reader_ = std::make_unique<dos::TextReader>(*file_);
  }

  std::optional<std::string> next() override {
    // Before the first rewind there is no reader, so the listing reads as empty.
    if (!reader_ || reader_->atEnd()) {
      return std::nullopt;
    }
    return reader_->readLine();
  }

 private:
  RunContext& run_;
  std::string path_;
  std::unique_ptr<DosFile> file_;
  std::unique_ptr<dos::TextReader> reader_;
};

// Lists the archive into ARCINFO.LST and reads the facts back; `status` is the archiver's.
ListingFacts listingFacts(RunContext& run, const std::string& archivePath, const ArchiveType& type,
                          int& status) {
  const std::string listingPath = run.workDirectory + "ARCINFO.LST";
  status = run.platform.shell.run(type.listCommand + archivePath + " > " + listingPath);
  ListingFile listing(run, listingPath);
  return parseListing(type.kind, listing);
}

}  // namespace

ArchiveStats ARCINFO(RunContext& run, const std::string& archivePath, const ArchiveType& type) {
  int ignored = 0;
  const ListingFacts facts = listingFacts(run, archivePath, type, ignored);
  // A listing without its count line, such as an archiver's error message, rings the bell and
  // prints ERROR but still hands back the facts (count "0", dates "--" in the tests).
  if (!facts.countFound) {
    run.screen().bell();
    run.screen().writeLine("ERROR");
  }
  return {std::to_string(facts.count), facts.oldestDate, facts.newestDate};
}

bool archiveLists(RunContext& run, const std::string& archivePath, const ArchiveType& type) {
  int status = 0;
  const ListingFacts facts = listingFacts(run, archivePath, type, status);
  // An archive lists only when the archiver exits with 0 and its output ends in a count line.
  return status == 0 && facts.countFound;
}

}  // namespace quillet

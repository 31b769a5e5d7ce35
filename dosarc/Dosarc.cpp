/*
 * Runs one parsed command against the archive kind that its archiver makes. A listing goes to the
 * given stream, an extracted member is created in the current directory, and an added file goes
 * through the kind. runDosarc turns any std::exception into exit status 1 and prints one message
 * line in which control characters become '?'.
 */
#include "Dosarc.h"

#include <algorithm>
#include <exception>

#include "DosarcError.h"
#include "FileAccess.h"
#include "MemberName.h"

namespace dosarc {
namespace {

void listArchive(const ArchiveKind& kind, const Command& command, std::ostream& listing) {
  const std::string text = kind.list(command.archive);
  listing << text << std::flush;
  // Checked after the flush, so a failed write to the listing becomes an error and status 1 rather
  // than a cut-short listing with status 0.
  if (!listing) {
    throw DosarcError("cannot write the listing");
  }
}

void extractMember(const ArchiveKind& kind, const Command& command) {
  // Checked before the archive is read, so a name that carries a path never reaches the kind or
  // the file creation.
  requireBareName(command.operand);
  const std::optional<ExtractedMember> member = kind.extract(command.archive, command.operand);
  if (!member) {
    throw DosarcError(command.operand + " not found in " + command.archive.string());
  }
  createExtractedFile(command.operand, *member);
}

void addFile(const ArchiveKind& kind, const Command& command) {
  kind.add(command.archive, readAddedFile(command.operand));
}

// Messages quote names from archives and command lines; they must stay on one line.
std::string oneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return text;
}

}  // namespace

void runCommand(const Command& command, std::ostream& listing) {
  const std::unique_ptr<ArchiveKind> kind = command.archiver->makeKind();
  switch (command.operation) {
    case Operation::List:
      listArchive(*kind, command, listing);
      break;
    case Operation::Extract:
      extractMember(*kind, command);
      break;
    case Operation::Add:
      addFile(*kind, command);
      break;
  }
}

int runDosarc(std::span<const std::string> arguments, std::ostream& listing, std::ostream& errors) {
  try {
    runCommand(parseCommand(arguments), listing);
    return 0;
  } catch (const std::exception& error) {
    errors << "dosarc: " << oneLine(error.what()) << '\n';
    return 1;
  }
}

}  // namespace dosarc

/*
 * Turns an argument list into a Command. The first argument names an archiver, found with
 * findArchiver, and the rest is read against that archiver's verbs and ignored switches. For
 * word-style archivers the verb is an optional leading word; for switch-style ones it is the first
 * switch that matches a verb. After the verb and switches come the archive and, except when
 * listing, one more name. Every deviation throws DosarcError.
 */
#include "CommandLine.h"

#include <algorithm>

#include "DosarcError.h"
#include "MemberName.h"

namespace dosarc {
namespace {

// Host paths start with '/', so only '-' marks a switch.
bool isSwitch(std::string_view argument) {
  // A lone '-' counts as a name, not a switch.
  return argument.size() > 1 && argument[0] == '-';
}

const Verb* findVerb(const Archiver& archiver, std::string_view token) {
  const auto found =
      std::find_if(archiver.verbs.begin(), archiver.verbs.end(),
                   [token](const Verb& verb) { return equalsIgnoringCase(verb.token, token); });
  return found == archiver.verbs.end() ? nullptr : &*found;
}

bool isIgnoredSwitch(const Archiver& archiver, std::string_view token) {
  return std::any_of(archiver.ignoredSwitches.begin(), archiver.ignoredSwitches.end(),
                     [token](std::string_view known) { return equalsIgnoringCase(known, token); });
}

// Takes the operation and the switches before the archive; returns how many arguments they used.
std::size_t readVerbAndSwitches(const Archiver& archiver, std::span<const std::string> arguments,
                                Command& command) {
  std::size_t used = 0;
  const Verb* verb = nullptr;
  // A first word that matches no verb is left for the switch loop and then the names.
  if (archiver.verbStyle == VerbStyle::Word && !arguments.empty()) {
    verb = findVerb(archiver, arguments[0]);
    used = verb != nullptr ? 1 : 0;
  }
  for (; used < arguments.size() && isSwitch(arguments[used]); ++used) {
    const Verb* switchVerb =
        archiver.verbStyle == VerbStyle::Switch ? findVerb(archiver, arguments[used]) : nullptr;
    // Only the first verb switch sets the operation. A later one, such as -V after -E, is rejected
    // unless it is in the ignored list.
    if (switchVerb != nullptr && verb == nullptr) {
      verb = switchVerb;
    } else if (!isIgnoredSwitch(archiver, arguments[used])) {
      throw DosarcError(std::string(archiver.name) + ": unknown switch " + arguments[used]);
    }
  }
  if (verb == nullptr) {
    throw DosarcError(std::string(archiver.name) + ": no operation given");
  }
  command.operation = verb->operation;
  return used;
}

// List takes only the archive; extract and add take one more name.
std::size_t namesAfterArchive(Operation operation) {
  return operation == Operation::List ? 0 : 1;
}

}  // namespace

Command parseCommand(std::span<const std::string> arguments) {
  if (arguments.empty()) {
    throw DosarcError("usage: dosarc NAME ARGUMENTS...");
  }
  Command command;
  command.archiver = findArchiver(arguments[0]);
  if (command.archiver == nullptr) {
    throw DosarcError(arguments[0] + ": no such archiver");
  }
  const std::span<const std::string> rest = arguments.subspan(1);
  const std::size_t used = readVerbAndSwitches(*command.archiver, rest, command);
  const std::span<const std::string> names = rest.subspan(used);
  // For example, ARC A with an archive and a file gives two names, which equals 1 + 1 and is
  // accepted; ARC L with an extra name gives two where one is expected.
  if (names.size() != 1 + namesAfterArchive(command.operation)) {
    throw DosarcError(std::string(command.archiver->name) + ": wrong number of names");
  }
  command.archive = names[0];
  if (names.size() > 1) {
    command.operand = names[1];
  }
  return command;
}

}  // namespace dosarc

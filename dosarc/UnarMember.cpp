/*
 * Writes the archive under the fixed name "member" into a private temporary directory and has
 * unar, found through PATH, write the decompressed member to standard output, which becomes the
 * returned content.
 */
#include "UnarMember.h"

#include <filesystem>
#include <vector>

#include "ArchiveKind.h"
#include "MemberChecks.h"
#include "PrivateTempDir.h"
#include "ToolRunner.h"

namespace dosarc {

std::string decompressAloneWithUnar(std::string_view archive, std::string_view name) {
  const PrivateTempDir temp;
  const std::filesystem::path path = temp.writeFile("member", archive);
  const std::vector<std::string> command = {
      findTool("unar").string(), "-q", "-nr", "-o", "-", path.string()};
  // With a fileBytes limit of 0, unar cannot write any file of its own, and its standard output is
  // capped at kMaxMemberBytes.
  const ToolResult result = runTool(command, temp.path(), {kMaxMemberBytes, 0, 120});
  if (result.outputTooLong) {
    refuseMember(name, Unusable::TooLarge);
  }
  return result.output;
}

}  // namespace dosarc

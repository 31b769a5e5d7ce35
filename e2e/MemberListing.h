#pragma once

#include <string>
#include <vector>

#include "e2e/ArchiveKinds.h"

namespace quillet::e2e {

// A member as a reader independent of quillet sees it.
struct ListedMember {
  std::string name;
  std::string time;  // "yyyy-mm-dd hh:mm:ss"
  int index = 0;     // position in the archive, from 0
};

// The members of an archive in archive order, read by lsar, or for SQZ (which no Debian tool
// reads) by dosarc's SQZ header reader. Throws when the archive cannot be read.
std::vector<ListedMember> listMembers(const ArchiveKind& kind, const std::string& hostPath);

// The bytes of one member, found by name regardless of letter case.
std::string memberBytes(const ArchiveKind& kind, const std::string& hostPath,
                        const std::string& name);

// Whether every member unpacks with a good checksum.
bool passesIntegrityTest(const ArchiveKind& kind, const std::string& hostPath);

}  // namespace quillet::e2e

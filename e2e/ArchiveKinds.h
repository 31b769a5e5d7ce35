#pragma once

#include <string>
#include <vector>

namespace quillet::e2e {

// One member to put into an archive; `time` is "yyyy-mm-dd hh:mm:ss".
struct Member {
  std::string name;
  std::string bytes;
  std::string time;
};

// An archive kind as these tests make and read it.
struct ArchiveKind {
  std::string name;       // the kind, as test names show it
  std::string extension;  // of the archive files made
  // The type quillet reports: a PAK archive begins with the ARC marker byte, so it is taken for
  // an ARC archive and handled by the ARC archiver.
  std::string typeName;
  std::string adder;   // the archiver name that adds to it through dosarc: PKZIP, LHA, ARC ...
  std::string sample;  // a genuine sample below the fixtures folder; empty: made by a Debian tool
};

// ZIP, ARJ and ARC made by Debian's zip, arj and arc; LZH, PAK, ZOO and SQZ copied from genuine
// samples, any further member added by dosarc.
const std::vector<ArchiveKind>& archiveKinds();
const ArchiveKind& archiveKind(const std::string& name);

// The genuine sample's host path; empty when the kind is made by a tool or the fixtures folder is
// absent.
std::string samplePath(const ArchiveKind& kind);

// The kind whose archives carry this extension (upper case, no dot); nullptr when none does.
const ArchiveKind* kindForExtension(const std::string& extension);

// Two dated files for an archive to hold, when the kind is made by a tool; nothing for a sample
// kind, whose sample brings its own.
std::vector<Member> baseMembers(const ArchiveKind& kind);

// Makes an archive of the kind at `hostPath`: of exactly `members` when a tool makes the kind,
// else the sample with `members` added. Throws when a tool fails.
void makeArchive(const ArchiveKind& kind, const std::string& hostPath,
                 const std::vector<Member>& members);

}  // namespace quillet::e2e

#pragma once

#include <string>

namespace quillet {

class RunContext;

// What the description-file check found in an archive.
namespace description {
constexpr int kNone = 0;
constexpr int kFileIdDiz = 1;
constexpr int kDescSdi = 2;
}  // namespace description

// Has the archiver extract FILE_ID.DIZ, else DESC.SDI, from archiveDir + archiveName into the work
// directory, checks it and rewrites it when too wide. Returns the description kind; the checked
// file stays in the work directory. A ZOO extract command is lowered in the caller's variable.
int getDescriptionFile(RunContext& run, const std::string& archiveName,
                       std::string& extractCommand);

// Has the archiver extract `member` from archiveDir + archiveName into the work directory, after
// removing an older copy there; true when the member arrived. A ZOO extract command is lowered in
// the caller's variable first.
bool extractMember(RunContext& run, const std::string& archiveName, std::string& extractCommand,
                   const std::string& member);

}  // namespace quillet

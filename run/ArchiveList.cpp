#include "run/ArchiveList.h"

#include "dos/FileList.h"
#include "platform/DosPath.h"
#include "state/RunContext.h"

namespace quillet {

std::vector<std::string> buildArchiveList(RunContext& run) {
  const std::string& spec = run.options.archiveSpec;
  if (spec.find('*') == std::string::npos) {
    return {fileNamePart(spec)};
  }
  run.stage = Stage::kListingArchives;
  std::vector<std::string> list = {spec};
  if (dos::FILELIST(run.fs(), list) == 0) {
    list.clear();
  }
  run.stage = Stage::kSortingArchives;
  dos::STRSORT(list, 0);
  return list;
}

}  // namespace quillet

namespace quillet {

std::vector<std::string> filesWithoutDosName(RunContext& run) {
  const std::string& spec = run.options.archiveSpec;
  if (spec.find('*') == std::string::npos) {
    return {};
  }
  return run.fs().filesWithoutDosName(spec);
}

}  // namespace quillet

#include "run/ArchiveList.h"

#include "dos/FileList.h"
#include "platform/DosPath.h"
#include "platform/DosarcServer.h"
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

std::vector<std::string> filesWithoutDosName(RunContext& run) {
  const std::string& spec = run.options.archiveSpec;
  if (spec.find('*') == std::string::npos) {
    return {};
  }
  std::vector<std::string> paths = run.fs().filesWithoutDosName(spec);
  // The archiver's copies beside archives it replaces (another node's add, or what a killed one
  // left) are nothing for the sysop to rename.
  std::erase_if(paths, [](const std::string& host) {
    return isArchiverCopyName(std::string_view(host).substr(host.rfind('/') + 1));
  });
  return paths;
}

}  // namespace quillet

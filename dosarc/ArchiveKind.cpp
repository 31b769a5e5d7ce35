#include "ArchiveKind.h"

#include <algorithm>

#include "DosarcError.h"
#include "MemberName.h"
#include "ReplacementFile.h"

namespace dosarc {
namespace {

// The members an add keeps: all but the root members of the added name.
std::vector<ListedMember> membersKept(std::vector<ListedMember> members, std::string_view name) {
  std::erase_if(
      members, [name](const ListedMember& member) { return isRootMemberNamed(member.name, name); });
  return members;
}

// Why the new version of an archive is not what the add meant to write, or an empty text.
std::string differenceFrom(const std::vector<ListedMember>& kept, const AddedFile& file,
                           const std::vector<ListedMember>& now) {
  if (now.size() != kept.size() + 1 || !std::equal(kept.begin(), kept.end(), now.begin())) {
    return "the other members changed";
  }
  if (!isRootMemberNamed(now.back().name, file.name) || now.back().size != file.data.size()) {
    return file.name + " is not listed as added";
  }
  return "";
}

}  // namespace

std::string ArchiveKind::list(const std::filesystem::path& archive) const {
  return listing(members(archive));
}

void ArchiveKind::add(const std::filesystem::path& archive, const AddedFile& file) const {
  const std::vector<ListedMember> kept = membersKept(members(archive), file.name);
  ReplacementFile copy(archive);
  writeAdded(archive, file, copy);
  // Whatever the writer did, the copy is read back as a reader would read it, before it counts.
  std::string difference;
  try {
    difference = differenceFrom(kept, file, members(copy.path()));
    if (difference.empty()) {
      const std::optional<ExtractedMember> added = extract(copy.path(), file.name);
      if (!added || added->data != file.data) {
        difference = file.name + " does not read back as added";
      }
    }
  } catch (const DosarcError& error) {
    difference = error.what();
  }
  if (!difference.empty()) {
    throw DosarcError(archive.string() + " with " + file.name + " added does not read back (" +
                      difference + "); it is left unchanged");
  }
  copy.commit();
}

namespace {

class ModuleKind final : public ArchiveKind {
 public:
  explicit ModuleKind(const KindFunctions& functions) : functions_(functions) {}

  std::vector<ListedMember> members(const std::filesystem::path& archive) const override {
    return functions_.members(archive);
  }
  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override {
    return functions_.extract(archive, name);
  }

 private:
  std::string listing(std::span<const ListedMember> members) const override {
    return functions_.listing(members);
  }
  void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                  ReplacementFile& copy) const override {
    functions_.writeAdded(archive, file, copy);
  }

  KindFunctions functions_;
};

}  // namespace

std::unique_ptr<ArchiveKind> makeKind(const KindFunctions& functions) {
  return std::make_unique<ModuleKind>(functions);
}

}  // namespace dosarc

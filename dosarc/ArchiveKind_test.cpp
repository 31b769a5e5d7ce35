// The checks every add goes through before its copy replaces the archive, with a kind of our own
// whose writer goes wrong on cue: whatever the writer did, only a copy that reads back as the add
// meant it replaces the archive.

#include "ArchiveKind.h"

#include <gtest/gtest.h>

#include <sstream>

#include "DosarcError.h"
#include "MemberName.h"
#include "ReplacementFile.h"
#include "dosarc/testing/TestSupport.h"

namespace dosarc {
namespace {

using namespace test;

// Each value is one way writeAdded can behave. Only kRight writes what the add meant. kFails
// appends part of the archive to the copy and then throws.
enum class Writer { kRight, kDropsAMember, kChangesAMember, kWrongContent, kUnreadable, kFails };

// Archives of lines "NAME=DATA".
class LineKind final : public ArchiveKind {
 public:
  explicit LineKind(Writer writer) : writer_(writer) {}

  // The name is the text before the first '=' and the size is the rest of the line: "NOTES=notes"
  // gives 11 - 5 - 1 = 5. A line without '=' throws, which is how kUnreadable's extra line makes
  // the read-back fail.
  std::vector<ListedMember> members(const std::filesystem::path& archive) const override {
    std::vector<ListedMember> members;
    std::istringstream in(readHostFile(archive));
    for (std::string line; std::getline(in, line);) {
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) {
        throw DosarcError("not a line archive");
      }
      ListedMember member;
      member.name = line.substr(0, equals);
      member.size = line.size() - equals - 1;
      member.packedSize = member.size;
      members.push_back(member);
    }
    return members;
  }

  std::optional<ExtractedMember> extract(const std::filesystem::path& archive,
                                         std::string_view name) const override {
    std::optional<ExtractedMember> found;
    std::istringstream in(readHostFile(archive));
    for (std::string line; std::getline(in, line);) {
      // found is overwritten on each match, so the last root line of that name in any case wins,
      // as extract must.
      if (isRootMemberNamed(line.substr(0, line.find('=')), name)) {
        found = ExtractedMember{line.substr(line.find('=') + 1), 0};
      }
    }
    return found;
  }

 private:
  std::string listing(std::span<const ListedMember> members) const override {
    return std::to_string(members.size()) + "\r\n";
  }

  void writeAdded(const std::filesystem::path& archive, const AddedFile& file,
                  ReplacementFile& copy) const override {
    std::string kept;
    std::istringstream in(readHostFile(archive));
    for (std::string line; std::getline(in, line);) {
      // Every line named like the added file in any case is dropped, so "file_id.diz=old" goes
      // before the writer's fault is applied.
      if (!isRootMemberNamed(line.substr(0, line.find('=')), file.name)) {
        kept += line + "\n";
      }
    }
    std::string data = file.data;
    switch (writer_) {
      case Writer::kDropsAMember:
        // Drops the first kept line (README), so the listing has one member too few.
        kept.erase(0, kept.find('\n') + 1);
        break;
      case Writer::kChangesAMember:
        // "README=read me" becomes "README=?read me": the count stays the same, but README's size
        // goes from 7 to 8, so the kept members no longer compare equal.
        kept.replace(kept.find('='), 1, "=?");
        break;
      case Writer::kWrongContent:
        // "new" becomes "ne!" with the same size, so only the extract comparison in add catches
        // it.
        data.back() = '!';
        break;
      case Writer::kUnreadable:
        // The extra line has no '=', so members throws DosarcError inside add's try and becomes
        // the stated difference.
        kept += "garbage\n";
        break;
      case Writer::kFails:
        // The error comes out of writeAdded, before add's read-back checks. That is why the test
        // does not expect "does not read back" in this message.
        copy.append(kept);
        throw DosarcError("the writer failed half-way");
      case Writer::kRight:
        break;
    }
    copy.append(kept + file.name + "=" + data + "\n");
  }

  Writer writer_;
};

TEST(ArchiveKindAdd, OnlyACopyThatReadsBackAsMeantReplacesTheArchive) {
  struct Case {
    const char* what;
    Writer writer;
    std::string after;  // empty: the archive stays as it was
  };
  // Only kRight changes the archive. README and NOTES keep their order, the lower-case variant is
  // gone and FILE_ID.DIZ is last.
  const Case cases[] = {
      {"right", Writer::kRight, "README=read me\nNOTES=notes\nFILE_ID.DIZ=new\n"},
      {"drops a member", Writer::kDropsAMember, ""},
      {"changes a member", Writer::kChangesAMember, ""},
      {"writes other content", Writer::kWrongContent, ""},
      {"writes what does not list", Writer::kUnreadable, ""},
      {"fails half-way", Writer::kFails, ""},
  };
  const std::string before = "README=read me\nfile_id.diz=old\nNOTES=notes\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Scratch scratch;
    const fs::path archive = scratch.root() / "T.LIN";
    writeHostFile(archive, before);
    // The archive gets a known date, so every case checks that its modification time survives a
    // refused add as well as a committed one.
    setLocalTime(archive, 1993, 3, 4, 10, 20, 31);
    const fs::file_time_type date = fs::last_write_time(archive);
    const LineKind kind(c.writer);

    bool refused = false;
    try {
      kind.add(archive, AddedFile{"FILE_ID.DIZ", "new", 0});
    } catch (const DosarcError& error) {
      refused = true;
      if (c.writer != Writer::kFails) {
        EXPECT_NE(std::string(error.what()).find("does not read back"), std::string::npos);
      }
    }
    EXPECT_EQ(refused, c.after.empty());
    EXPECT_EQ(readHostFile(archive), c.after.empty() ? before : c.after);
    EXPECT_EQ(fs::last_write_time(archive), date);
    // Only the archive and the work directory may remain in the scratch root, so no replacement
    // copy is left behind in any case.
    EXPECT_EQ(scratch.tree(), (std::vector<std::string>{"T.LIN", "work"}));
  }
}

TEST(ReplacementFile, KnowsTheNamesOfItsCopies) {
  // Accepted names are ".dosarc-" followed by exactly six letters or digits. Rejected are five or
  // seven characters, a dot among the six, a missing leading dot, an upper-case prefix and a
  // five-letter word.
  for (const char* name : {".dosarc-a1B2c3", ".dosarc-XXXXXX", ".dosarc-000000"}) {
    EXPECT_TRUE(isReplacementCopyName(name)) << name;
  }
  for (const char* name : {".dosarc-12345", ".dosarc-1234567", ".dosarc-12.456", "dosarc-123456",
                           ".DOSARC-123456", ".dosarc-notes"}) {
    EXPECT_FALSE(isReplacementCopyName(name)) << name;
  }
}

}  // namespace
}  // namespace dosarc

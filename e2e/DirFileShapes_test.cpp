// The DIR file in every shape a BBS leaves it in, through the real program: lines it does not
// change keep every byte, a Ctrl-Z end mark ends nothing, bare LF line ends, a listing reached
// through a link, a listing the sysop locked, and the text an upload brings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/FileTimes.h"
#include "e2e/MemberListing.h"

namespace quillet::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTime = "1995-05-06 07:08:10";

// Two uploads: NEW.ZIP brings a FILE_ID.DIZ, so its entry is written; DESC.ZIP has none, so the
// DIR file's description goes into it, and its entry line then shows the archive's new size.
struct Shape {
  const char* what;
  std::string dirBefore;  // "@DESC@" stands for DESC.ZIP's entry line
  // The DIR file after the run: "@DESC@" for DESC.ZIP's entry line with the archive's new size,
  // "@NEW@" for NEW.ZIP's new entry.
  std::string dirAfter;
  std::vector<std::string> descDiz = {"Described by the sysop", "-- Uploaded by: A Caller"};
  std::string xld = {};  // QUILLET.XLD, when not empty
  std::string newDiz = "A new upload\r\nwith two lines\r\n";
  std::vector<std::string> newTexts = {"A new upload", "with two lines"};
};

std::string replaced(std::string text, const std::string& marker, const std::string& by) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), by);
    at += by.size();
  }
  return text;
}

const std::string kDescLine = "DESC.ZIP           77  01-02-93  Described by the sysop";
const std::string kMore = std::string(31, ' ') + "| -- Uploaded by: A Caller";

// Lays out the BBS for a shape, with the listing's bytes at `dirPath`.
void layOut(const Bbs& bbs, const Shape& shape, const std::string& dirPath = "PCB/DIR1") {
  const ArchiveKind& zip = archiveKind("ZIP");
  const std::vector<Member> base = {{"README.TXT", "Read me\r\n", "1995-05-05 12:00:00"}};
  std::vector<Member> withDiz = base;
  withDiz.push_back({"FILE_ID.DIZ", shape.newDiz, "1995-05-05 12:00:00"});
  makeArchive(zip, bbs.host("UPLOAD/NEW.ZIP"), withDiz);
  makeArchive(zip, bbs.host("UPLOAD/DESC.ZIP"), base);
  for (const char* name : {"UPLOAD/NEW.ZIP", "UPLOAD/DESC.ZIP"}) {
    setFileTime(bbs.host(name), kTime);
  }
  bbs.put(dirPath, replaced(shape.dirBefore, "@DESC@", kDescLine));
  if (!shape.xld.empty()) {
    bbs.put("BBS/QUILLET.XLD", shape.xld);
  }
}

// What the listing must hold after the run.
std::string expectedDir(const Bbs& bbs, const Shape& shape) {
  const auto size = [&](const char* name) { return fs::file_size(bbs.host(name)); };
  const std::string newEntry =
      crlfLines(entryLines("NEW.ZIP", size("UPLOAD/NEW.ZIP"), dosDate(kTime), shape.newTexts));
  const std::string descLine =
      entryLine("DESC.ZIP", size("UPLOAD/DESC.ZIP"), "01-02-93", "Described by the sysop");
  return replaced(replaced(shape.dirAfter, "@DESC@", descLine), "@NEW@", newEntry);
}

ProgramOutcome runQuillet(const Bbs& bbs) {
  return bbs.quillet({"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"});
}

TEST(DirFileShapes, EveryByteTheRunDoesNotChangeStays) {
  const Shape shapes[] = {
      {"a Ctrl-Z in the middle: the entry after it is found, the new one goes before the last",
       "Heading\r\n\x1a@DESC@\r\n" + kMore + "\r\n\x1a",
       "Heading\r\n\x1a@DESC@\r\n" + kMore + "\r\n@NEW@\x1a"},
      {"NUL and other odd bytes in lines the run does not change",
       std::string("Head\0ing \xb0\xb1\x01\r\n", 14) + "@DESC@\r\n" + kMore + "\r\n",
       std::string("Head\0ing \xb0\xb1\x01\r\n", 14) + "@DESC@\r\n" + kMore + "\r\n@NEW@"},
      {"bare LF line ends", "Heading\n@DESC@\n" + kMore + "\nLast line\n",
       "Heading\n@DESC@\n" + kMore + "\nLast line\n@NEW@"},
      {"an exclusion list with bare LF line ends",
       "@DESC@\r\n" + kMore + "\r\n",
       "@DESC@\r\n" + kMore + "\r\n@NEW@",
       {"Described by the sysop"},
       "; not for FILE_ID.DIZ\n-- UPLOADED BY\n"},
      {"a byte-order mark and control characters in the upload's FILE_ID.DIZ",
       "@DESC@\r\n",
       "@DESC@\r\n@NEW@",
       {"Described by the sysop"},
       "",
       "\xEF\xBB\xBF"
       "A new\x1b[2J @X1Fupload\a\r\nwith\ttwo lines\r\n",
       {"A new[2J @X1Fupload", "with\ttwo lines"}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const Bbs bbs;
    layOut(bbs, shape);
    EXPECT_EQ(runQuillet(bbs).status, 0);
    EXPECT_EQ(bbs.read("PCB/DIR1"), expectedDir(bbs, shape));
    EXPECT_EQ(memberBytes(archiveKind("ZIP"), bbs.host("UPLOAD/DESC.ZIP"), "FILE_ID.DIZ"),
              crlfLines(shape.descDiz));
    EXPECT_FALSE(bbs.exists("PCB/DIR1.$$$"));
  }
}

TEST(DirFileShapes, AListingReachedThroughALinkIsUpdatedAndTheLinkStays) {
  const Shape shape = {"linked", "@DESC@\r\n", "@DESC@\r\n@NEW@"};
  const Bbs bbs;
  layOut(bbs, shape, "LISTS/MAIN.LST");
  fs::create_symlink(bbs.host("LISTS/MAIN.LST"), bbs.host("PCB/DIR1"));
  EXPECT_EQ(runQuillet(bbs).status, 0);
  EXPECT_TRUE(fs::is_symlink(bbs.host("PCB/DIR1")));
  EXPECT_EQ(bbs.read("LISTS/MAIN.LST"), expectedDir(bbs, {"", "", shape.dirAfter}));
  EXPECT_FALSE(bbs.exists("LISTS/MAIN.LST.$$$"));
}

TEST(DirFileShapes, AListingTheSysopLockedIsNotChanged) {
  const Shape shape = {"locked", "@DESC@\r\n", ""};
  const Bbs bbs;
  layOut(bbs, shape);
  const std::string before = bbs.read("PCB/DIR1");
  ::chmod(bbs.host("PCB/DIR1").c_str(), 0444);
  const ProgramOutcome outcome = runQuillet(bbs);
  EXPECT_NE(outcome.out.find("C:\\PCB\\DIR1 --- Path/File access error!"), std::string::npos)
      << outcome.out;
  EXPECT_EQ(bbs.read("PCB/DIR1"), before);
  EXPECT_NE(bbs.read("BBS/QUILLET.ERR").find("C:\\PCB\\DIR1"), std::string::npos);
  EXPECT_FALSE(bbs.exists("PCB/DIR1.$$$"));
}

}  // namespace
}  // namespace quillet::e2e

/*
 * Tests how DirFile rewrites a PCBoard DIR file for one uploaded archive, either as a whole entry
 * built from FILE_ID.DIZ or DESC.SDI or as a refreshed info line alone. Each test seeds an
 * UploadRun with a DIR file and work files and runs one update through writeDirEntry or
 * refreshInfoLine. It then checks the DIR text, the work files left, the replacement copy
 * PCB/UPLOAD.DIR.$$$ and the screen transcript. FailingFs wraps the run's file system so that one
 * chosen step of the replacement throws a DosError, and the last test checks that the DIR file and
 * its stamp survive each such failure.
 */
#include "dirfile/DirUpdate.h"

#include <gtest/gtest.h>

#include "archive/testing/UploadRun.h"
#include "dirfile/DirFile.h"
#include "dirfile/InfoLine.h"
#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"

namespace quillet {
namespace {

using testing::crlf;
using testing::UploadRun;

// The archive is 18 bytes, dated 03-04-93.
const std::string kLead = "TEST.ZIP           18  03-04-93  ";

// Builds a continuation line: 31 spaces plus "| " make 33 characters, the same width as kLead, so
// continuation text lines up under the first description line.
std::string cont(const std::string& text) {
  return std::string(31, ' ') + "| " + text;
}

// An unrelated entry that every update must leave untouched, whether it sits before or after the
// archive's entry.
const std::string kOther = "OTHER.ZIP        500  01-01-93  Another file";

// The updates as a run makes them: recorded, then committed.
const std::vector<std::string> kNames = {UploadRun::kArchive};

// Returns writeEntry's answer but commits either way, so a refused update still goes through
// commit and the tests can check that the DIR file was left as it was.
bool writeDirEntry(RunContext& run, const std::string& name, DescriptionKind kind,
                   const ArchiveType& type) {
  DirFile dir(run, kNames);
  const bool written = dir.writeEntry(name, kind, type);
  dir.commit();
  return written;
}

// The info-only counterpart of writeDirEntry, with the same order of record then commit and
// refreshInfoLine in place of writeEntry.
bool refreshInfoLine(RunContext& run, const std::string& name, const ArchiveType& type) {
  DirFile dir(run, kNames);
  const bool refreshed = dir.refreshInfoLine(name, type);
  dir.commit();
  return refreshed;
}
const std::string kLast = "LAST.ARJ         700  02-02-93  Last file";
// An entry for the same archive with a stale size, date and text; an update must replace it rather
// than add a second entry.
const std::string kOldEntry = "TEST.ZIP         999  01-01-90  Old description";

TEST(DirUpdate, DescriptionUpdateReplacesOnlyTheArchivesEntry) {
  struct Case {
    const char* what;
    std::string dir;
    DescriptionKind kind;
    std::string description;
    std::string expected;
  };
  // Each CRLF-ended line of the description becomes one line of the new entry: the first after
  // kLead, the rest as continuation lines.
  const std::string diz = "Line one\r\nLine two\r\n";
  const std::string newEntry = crlf({kLead + "Line one", cont("Line two")});
  const DescriptionKind kDiz = DescriptionKind::kFileIdDiz;
  const DescriptionKind kSdi = DescriptionKind::kDescSdi;
  // The cases pin down several rules. The entry name matches in any letter case but only at its
  // full length, so TEST.ZIPX is not the entry. The old entry's continuation and info lines go,
  // while a following empty line stays. A missing entry is added at the end. Every DESC.SDI line
  // opens its own entry line and wraps at its last space or is cut at 45 characters. FILE_ID.DIZ
  // loses its byte-order mark and any control characters other than TAB.
  const Case cases[] = {
      {"no entry: added after the last line", crlf({kOther, cont("more")}), kDiz, diz,
       crlf({kOther, cont("more")}) + newEntry},
      {"entry between others, old info line dropped",
       crlf({kOther, kOldEntry, cont("old 2"), cont("Files: 2 Newest: 01-01-90 Oldest: 01-01-90"),
             kLast}),
       kDiz, diz, crlf({kOther}) + newEntry + crlf({kLast})},
      {"entry as the last line, no line end", crlf({kOther}) + kOldEntry, kDiz, diz,
       crlf({kOther}) + newEntry},
      {"entry with continuation lines at the end", crlf({kOther, kOldEntry, cont("old 2")}), kDiz,
       diz, crlf({kOther}) + newEntry},
      {"lower-case entry name", crlf({"test.zip           1  01-01-90  old", cont("old 2"), kLast}),
       kDiz, diz, newEntry + crlf({kLast})},
      {"empty line after the entry kept", crlf({kOldEntry, "", kLast}), kDiz, diz,
       newEntry + crlf({"", kLast})},
      {"a longer name is not the entry", crlf({"TEST.ZIPX        1  01-01-90  x"}), kDiz, diz,
       crlf({"TEST.ZIPX        1  01-01-90  x"}) + newEntry},
      {"FILE_ID.DIZ with an empty second line", crlf({kOther}), kDiz, "One\r\n\r\nThree\r\n",
       crlf({kOther, kLead + "One", cont(""), cont("Three")})},
      {"FILE_ID.DIZ with bare LF line ends", crlf({kOther}), kDiz, "One\nTwo\n",
       crlf({kOther, kLead + "One", cont("Two")})},
      {"empty FILE_ID.DIZ keeps the entry line", crlf({kOldEntry, kLast}), kDiz, "",
       crlf({kLead, kLast})},
      {"DESC.SDI of two lines: two entry lines", crlf({kOldEntry, kLast}), kSdi,
       "First\r\nSecond\r\n", crlf({kLead + "First", kLead + "Second", kLast})},
      {"DESC.SDI line over 45 wraps at its last space", crlf({kOther}), kSdi,
       std::string(39, 'a') + " " + std::string(20, 'b'),
       crlf({kOther, kLead + std::string(39, 'a'), cont(std::string(20, 'b'))})},
      {"DESC.SDI word over 45 is cut", crlf({kOther}), kSdi, std::string(50, 'w'),
       crlf({kOther, kLead + std::string(45, 'w'), cont("wwwww")})},
      {"empty DESC.SDI", crlf({kOther}), kSdi, "", crlf({kOther, kLead})},
      {"empty DIR file", "", kDiz, diz, newEntry},
      {"FILE_ID.DIZ: no byte-order mark, no control characters but TAB", crlf({kOther}), kDiz,
       "\xEF\xBB\xBFOne\x1b[2J\a\b\r\nTwo\tand @X1Fcolour \xB0\x7f\r\n",
       crlf({kOther, kLead + "One[2J", cont("Two\tand @X1Fcolour \xB0\x7f")})},
      {"DESC.SDI with a byte-order mark", crlf({kOther}), kSdi, "\xEF\xBB\xBFShort\r\n",
       crlf({kOther, kLead + "Short"})},
  };
  for (const Case& c : cases) {
    UploadRun u;
    u.putDir(c.dir);
    // The description file's name follows the kind, and the same name appears in the expected
    // transcript.
    const std::string source = c.kind == DescriptionKind::kDescSdi ? "DESC.SDI" : "FILE_ID.DIZ";
    u.putWork(source, c.description);
    EXPECT_TRUE(writeDirEntry(u.run(), UploadRun::kArchive, c.kind, u.zip())) << c.what;
    EXPECT_EQ(u.dir(), c.expected) << c.what;
    // A successful update uses up the description file and leaves neither QUILLET.DIR in the work
    // directory nor a copy beside the DIR file.
    EXPECT_FALSE(u.hasWork(source)) << c.what;
    EXPECT_FALSE(u.hasWork("QUILLET.DIR")) << c.what;
    EXPECT_FALSE(u.t.drive.exists("PCB/UPLOAD.DIR.$$$")) << c.what;
    // The transcript is compared whole, so any extra message from a case makes it fail.
    EXPECT_EQ(u.t.screen.transcript(),
              "Adding contents of " + source + " to PCBoard DIR file...   Done.\n\n")
        << c.what;
  }
}

TEST(DirUpdate, InfoLineEndsTheNewDescriptionAndReplacePcbOnlyChangesTheMessage) {
  std::string withoutRp;
  // false runs first and its result is kept in withoutRp, so the true pass can require the very
  // same DIR text and the message is left as replacePcb's only effect.
  for (const bool replacePcb : {false, true}) {
    UploadRun u;
    u.run().options.infoLine = true;
    u.run().options.replacePcb = replacePcb;
    u.putDir(crlf({kOldEntry, cont("old"), "", kLast}));
    u.putWork("DESC.SDI", "Short\r\n");
    ASSERT_TRUE(writeDirEntry(u.run(), UploadRun::kArchive, DescriptionKind::kDescSdi, u.zip()));
    const std::string written = u.dir();

    // Built after the update from the same archive, so the expectation does not depend on the
    // archive's actual statistics.
    const std::string infoLine = buildInfoLine(u.run(), UploadRun::kArchive, u.zip());
    // The old continuation line goes, the info line closes the new entry, and the empty line and
    // kLast stay where they were.
    EXPECT_EQ(written, crlf({kLead + "Short", infoLine, "", kLast}));
    EXPECT_TRUE(u.t.screen.transcript().starts_with(
        replacePcb ? "Overwriting PCBoard description using DESC.SDI...   Done.\n\n"
                   : "Adding contents of DESC.SDI to PCBoard DIR file...   Done.\n\n"))
        << u.t.screen.transcript();
    if (replacePcb) {
      EXPECT_EQ(written, withoutRp);
    }
    withoutRp = written;
  }
}

TEST(DirUpdate, InfoOnlyUpdateKeepsTheDescriptionAndHoldsOneInfoLine) {
  UploadRun u;
  u.run().options.infoOnly = true;
  u.run().options.infoLine = true;
  // The entry keeps its lower-case name, its size of 22 against the archive's 18, and its text: an
  // info-only update does not rewrite the entry line.
  const std::string entry = "test.zip          22  03-04-93  Kept as it is";
  const std::string custom = cont("Packed: 3 files");  // not an info line of ours
  u.putDir(
      crlf({kOther, entry, cont("second"), cont("Newest: 01-01-90"), custom, cont("last"), kLast}));
  ASSERT_TRUE(refreshInfoLine(u.run(), UploadRun::kArchive, u.zip()));
  const std::string once = u.dir();
  const std::string infoLine = buildInfoLine(u.run(), UploadRun::kArchive, u.zip());
  // The continuation line starting "Newest:" counts as an old info line and is dropped, while
  // "Packed:" does not and stays. The new info line goes after the entry's last continuation line,
  // before kLast.
  EXPECT_EQ(once, crlf({kOther, entry, cont("second"), custom, cont("last"), infoLine, kLast}));

  // A second refresh of the same file checks that the info line written by the first run is
  // recognised and replaced.
  ASSERT_TRUE(refreshInfoLine(u.run(), UploadRun::kArchive, u.zip()));
  EXPECT_EQ(u.dir(), once);  // replaced, not doubled
  EXPECT_NE(u.t.screen.transcript().find(
                "Adding info line for TEST.ZIP to PCBoard DIR file...   Done.\n\n"),
            std::string::npos);
}

TEST(DirUpdate, InfoOnlyUpdateAtTheEndOfTheFile) {
  UploadRun u;
  u.run().options.infoOnly = true;
  u.run().options.infoLine = true;
  // The entry is the file's last line and has no line end; the info line is added after it, and
  // both come out with CRLF endings.
  u.putDir(crlf({kOther}) + kOldEntry);
  ASSERT_TRUE(refreshInfoLine(u.run(), UploadRun::kArchive, u.zip()));
  EXPECT_EQ(u.dir(),
            crlf({kOther, kOldEntry, buildInfoLine(u.run(), UploadRun::kArchive, u.zip())}));
}

TEST(DirUpdate, InfoOnlyUpdateWithoutAnEntryLineLeavesTheDirFile) {
  UploadRun u;
  u.run().options.infoOnly = true;
  u.run().options.infoLine = true;
  // The quick check would take this line for the archive's; the entry name match does not.
  const std::string before = crlf({kOther, "TEST.ZIPPED      1  01-01-90  other"});
  u.putDir(before);
  // A known stamp shows whether the DIR file was rewritten: an update that finds no entry must
  // leave its date and time as they were.
  u.stamp(UploadRun::kDirFile, "05-06-92", "11:22:34");
  // Returns false, and the transcript ends in "not found." instead of "Done.".
  EXPECT_FALSE(refreshInfoLine(u.run(), UploadRun::kArchive, u.zip()));
  EXPECT_EQ(u.dir(), before);
  EXPECT_EQ(u.stampOf(UploadRun::kDirFile), "05-06-92 11:22:34");
  EXPECT_FALSE(u.hasWork("QUILLET.DIR"));
  EXPECT_EQ(u.t.screen.transcript(),
            "Adding info line for TEST.ZIP to PCBoard DIR file...   not found.\n\n");
}

TEST(DirUpdate, ACopyLeftByACutOffRunMakesWayForTheNewOne) {
  // 'D' puts the work directory on another drive, yet the copy is still expected beside the DIR
  // file under PCB.
  UploadRun u('D');
  u.putDir(crlf({kOther}));
  u.putWork("FILE_ID.DIZ", "New\r\n");
  // A leftover copy far longer than the new DIR file; the exact comparison below shows that none
  // of its bytes reach the result and that the copy's name is free afterwards.
  u.t.drive.put("PCB/UPLOAD.DIR.$$$", std::string(5000, '#'));
  ASSERT_TRUE(writeDirEntry(u.run(), UploadRun::kArchive, DescriptionKind::kFileIdDiz, u.zip()));
  EXPECT_EQ(u.dir(), crlf({kOther, kLead + "New"}));
  EXPECT_FALSE(u.t.drive.exists("PCB/UPLOAD.DIR.$$$"));
  EXPECT_FALSE(u.hasWork("QUILLET.DIR"));
}

TEST(DirUpdate, UnreadableArchiveDateStopsTheUpdate) {
  class NoArchiveStamp : public testing::FileSystemWrapper {
   public:
    using testing::FileSystemWrapper::FileSystemWrapper;
    // Fails the stamp lookup for the archive only; every other path goes to the wrapped file
    // system.
    DosStamp fileStamp(std::string_view path) override {
      if (path == UploadRun::kArchivePath) {
        throw DosError(dos_error::kPathFileAccessError, std::string(path));
      }
      return target().fileStamp(path);
    }
  };
  UploadRun u;
  const std::string before = crlf({kOldEntry, kLast});
  u.putDir(before);
  u.putWork("FILE_ID.DIZ", "New\r\n");
  NoArchiveStamp fs(u.fs());
  // The archive's date cannot be read, so the update returns false and the DIR file keeps its
  // text.
  EXPECT_FALSE(
      writeDirEntry(u.through(fs), UploadRun::kArchive, DescriptionKind::kFileIdDiz, u.zip()));
  EXPECT_EQ(u.dir(), before);
  // FILE_ID.DIZ stays in the work directory, unlike after a successful update.
  EXPECT_TRUE(u.hasWork("FILE_ID.DIZ"));
  // The message is started but never finished: no "Done." follows once reading the archive's date
  // fails.
  EXPECT_EQ(u.t.screen.transcript(), "Adding contents of FILE_ID.DIZ to PCBoard DIR file...   ");
}

// Fails one step of the DIR file's replacement: taking hold of it, reading it, writing the copy
// (half-written, then the disk is full) or putting the copy in its place.
class FailingFs : public testing::FileSystemWrapper {
 public:
  // The single step of the replacement that fails; every other step passes through to the wrapped
  // file system.
  enum class Op { kHold, kRead, kWrite, kCommit };
  FailingFs(FileSystem& target, Op op, int error)
      : FileSystemWrapper(target), op_(op), error_(error) {}

  // For kHold the throw comes before any replacement exists, so no copy is made; for the other
  // steps the real replacement is wrapped.
  std::unique_ptr<FileReplacement> openForReplacement(
      std::string_view path, std::chrono::milliseconds waitLimit) override {
    if (op_ == Op::kHold) {
      throw DosError(error_);
    }
    return std::make_unique<Failing>(target().openForReplacement(path, waitLimit), op_, error_);
  }

 private:
  // Wraps one real file. Reading always throws, and writing passes the first half of the bytes on
  // before throwing, so a partial copy exists when the error surfaces.
  class FailingFile : public DosFile {
   public:
    FailingFile(DosFile& file, int error) : file_(file), error_(error) {}
    std::size_t read(std::span<char>) override { throw DosError(error_); }
    void write(std::string_view bytes) override {
      file_.write(bytes.substr(0, bytes.size() / 2));
      throw DosError(error_);
    }
    // Seeking, length and closing go to the real file unchanged.
    void seek(std::uint64_t position) override { file_.seek(position); }
    std::uint64_t length() override { return file_.length(); }
    void close() override { file_.close(); }

   private:
    DosFile& file_;
    int error_;
  };

  // Wraps the real replacement and hands out a FailingFile in place of the original (kRead) or the
  // copy (kWrite); with kCommit it throws before the real commit runs.
  class Failing : public FileReplacement {
   public:
    Failing(std::unique_ptr<FileReplacement> target, Op op, int error)
        : target_(std::move(target)), op_(op), error_(error) {}
    DosFile& original() override {
      if (op_ != Op::kRead) {
        return target_->original();
      }
      failing_.emplace(target_->original(), error_);
      return *failing_;
    }
    DosFile& createCopy() override {
      // The real copy is created first, so with kWrite a half-written file is on disk when the
      // error is raised.
      DosFile& copy = target_->createCopy();
      if (op_ != Op::kWrite) {
        return copy;
      }
      failing_.emplace(copy, error_);
      return *failing_;
    }
    const std::string& copyPath() const override { return target_->copyPath(); }
    bool commit() override {
      if (op_ == Op::kCommit) {
        throw DosError(error_);
      }
      return target_->commit();
    }

   private:
    std::unique_ptr<FileReplacement> target_;
    Op op_;
    int error_;
    // Holds the wrapper so that the reference handed out stays valid for as long as this object
    // lives; for a given op, only one of original() and createCopy() fills it.
    std::optional<FailingFile> failing_;
  };

  Op op_;
  int error_;
};

TEST(DirUpdate, AFailedCommitLeavesTheDirFileWholeAndNamesTheFileOnTheDirFilesDrive) {
  using Op = FailingFs::Op;
  struct Case {
    const char* what;
    Op op;
    int error;
    std::string currentFile;
  };
  // currentFile names the DIR file while it is being held or read. Once writing or committing
  // fails, it names the copy's full path on the DIR file's drive C:, even though the work
  // directory is on D:.
  const Case cases[] = {
      {"taking hold of the DIR file", Op::kHold, dos_error::kPathFileAccessError,
       UploadRun::kDirFile},
      {"reading the DIR file", Op::kRead, dos_error::kDiskMediaError, UploadRun::kDirFile},
      {"writing the copy", Op::kWrite, dos_error::kDiskFull, "C:\\PCB\\UPLOAD.DIR.$$$"},
      {"putting the copy in place", Op::kCommit, dos_error::kPathFileAccessError,
       "C:\\PCB\\UPLOAD.DIR.$$$"},
  };
  // Both kinds of update go through the same replacement, so each failing step is tried with each
  // kind.
  for (const bool infoOnly : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (infoOnly ? " (info only)" : "");
      UploadRun u('D');  // the work directory on another drive than the DIR file
      u.run().options.infoOnly = infoOnly;
      // infoLine follows infoOnly so that the info-only pass has an info line to write.
      u.run().options.infoLine = infoOnly;
      const std::string before = crlf({kOther, kOldEntry, cont("old"), kLast});
      u.putDir(before);
      u.stamp(UploadRun::kDirFile, "05-06-92", "11:22:34");
      u.putWork("FILE_ID.DIZ", "New\r\n");
      FailingFs fs(u.fs(), c.op, c.error);
      RunContext& run = u.through(fs);
      try {
        if (infoOnly) {
          refreshInfoLine(run, UploadRun::kArchive, u.zip());
        } else {
          writeDirEntry(run, UploadRun::kArchive, DescriptionKind::kFileIdDiz, u.zip());
        }
        // Reached only when no DosError escaped; every case must throw.
        ADD_FAILURE() << what << ": no error";
      } catch (const DosError& error) {
        EXPECT_EQ(error.number(), c.error) << what;
      }
      EXPECT_EQ(run.currentFile(), c.currentFile) << what;
      // After every failure the DIR file keeps its text and its stamp, and no copy is left beside
      // it.
      EXPECT_EQ(u.dir(), before) << what;
      EXPECT_EQ(u.stampOf(UploadRun::kDirFile), "05-06-92 11:22:34") << what;
      EXPECT_FALSE(u.t.drive.exists("PCB/UPLOAD.DIR.$$$")) << what;
    }
  }
}

}  // namespace
}  // namespace quillet

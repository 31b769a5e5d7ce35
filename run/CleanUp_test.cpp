#include "run/CleanUp.h"

#include <gtest/gtest.h>

#include "dos/Exists.h"
#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"
#include "run/testing/Installation.h"
#include "state/testing/TestRun.h"

namespace quillet {
namespace {

// A disk that fills up: writes beyond `limit` bytes in all raise "disk full".
class LimitedDisk : public testing::FileSystemWrapper {
 public:
  LimitedDisk(FileSystem& target, std::size_t limit) : FileSystemWrapper(target), left_(limit) {}

  std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) override {
    return std::make_unique<CountedFile>(target().open(path, mode), left_);
  }

 private:
  class CountedFile : public testing::DosFileWrapper {
   public:
    CountedFile(std::unique_ptr<DosFile> file, std::size_t& left)
        : DosFileWrapper(std::move(file)), left_(left) {}
    void write(std::string_view bytes) override {
      if (bytes.size() > left_) {
        throw DosError(dos_error::kDiskFull);
      }
      left_ -= bytes.size();
      target().write(bytes);
    }

   private:
    std::size_t& left_;
  };

  std::size_t left_;
};

TEST(CleanUp, AHomeLogThatNamesTheWorkLogIsCopiedOnceNotWithoutEnd) {
  testing::TestRun t(true);
  // More than any write buffer holds, so that appended lines would come back to the reader.
  std::string log;
  while (log.size() < 200000) {
    log += "C:\\UPLOAD\\NOTES.DOC skipped.  UNKNOWN archive type\r\n";
  }
  t.drive.put("QUILLET/QUILLET.LOG", log, 'D');
  LimitedDisk disk(t.drive.fs(), 4 * log.size());
  Platform platform{disk, t.screen, t.keyboard, t.clock, t.environment, t.recorder};
  RunContext run(platform);
  run.rawCommandLine = "C:\\UPLOAD\\*.* C:\\PCB\\UPLOAD.DIR /WKD:";
  run.startDirectory = dos::CURPATH(disk);
  // "\QUILLET" on the PATH found the program on C:; with D: current it names the work directory.
  run.homeDirectory = "\\QUILLET\\";
  disk.changeDirectory("D:\\QUILLET");
  disk.selectDrive('D');
  run.workDirectory = "D:\\QUILLET\\";

  CleanUp(run);
  EXPECT_FALSE(t.drive.exists("QUILLET", 'D'));
  EXPECT_EQ(disk.currentDrive(), 'C');
}

// The home log is appended to under its lock. One that another holds too long (no Quillet run
// does) gets the run's lines all the same, after the wait.
TEST(CleanUp, TheHomeLogIsAppendedToUnderItsLock) {
  testing::Installation t;
  t.drive.put("BIN/QUILLET.LOG", "an earlier run\r\n");
  const auto other = t.drive.fs().tryLock("C:\\BIN\\QUILLET.LOG");
  ASSERT_NE(other, nullptr);
  t.start("C:\\UPLOAD\\*.* C:\\PCB\\UPLOAD.DIR");
  EXPECT_EQ(t.clock.paused(), std::chrono::seconds(10));
  EXPECT_EQ(t.homeLog(),
            "an earlier run\r\n"
            "07-23-1993 - 14:05:08 Began processing PCBoard DIR C:\\PCB\\UPLOAD.DIR\r\n"
            "07-23-1993 - 14:05:08 --- DONE --- Process successful!\r\n");
  EXPECT_FALSE(t.workDirectoryLeft());
}

}  // namespace
}  // namespace quillet

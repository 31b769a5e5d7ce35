#include "run/CleanUp.h"

#include <gtest/gtest.h>

#include "dos/Exists.h"
#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"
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

}  // namespace
}  // namespace quillet

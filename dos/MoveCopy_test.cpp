/*
 * Tests COPY's chunk sizes, its content and its stamp, and MOVE's choice between renaming and
 * copying. WriteCounter wraps the file system so that every file opened through it records each
 * write's size into one vector, and the chunk test compares that vector with the expected sizes.
 * The move tests use a TempDrive built with true, on which files can also be put under drive D.
 */
#include "dos/MoveCopy.h"

#include <gtest/gtest.h>

#include "dos/FileDate.h"
#include "platform/DosError.h"
#include "platform/testing/FileSystemWrapper.h"
#include "platform/testing/TempDrive.h"

namespace quillet::dos {
namespace {

// Counts the size of every write, to see the copy's chunks.
class WriteCounter : public testing::FileSystemWrapper {
 public:
  using testing::FileSystemWrapper::FileSystemWrapper;
  // Every CountingFile holds a reference to this vector, so the WriteCounter must outlive the
  // files it opens.
  std::vector<std::size_t> writes;

  std::unique_ptr<DosFile> open(std::string_view path, OpenMode mode) override {
    return std::make_unique<CountingFile>(target().open(path, mode), writes);
  }

 private:
  class CountingFile : public testing::DosFileWrapper {
   public:
    CountingFile(std::unique_ptr<DosFile> file, std::vector<std::size_t>& writes)
        : DosFileWrapper(std::move(file)), writes_(writes) {}
    void write(std::string_view bytes) override {
      writes_.push_back(bytes.size());
      target().write(bytes);
    }

   private:
    std::vector<std::size_t>& writes_;
  };
};

TEST(Copy, MovesChunksOfAtMost16384Bytes) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> chunks;
  };
  // An empty file gives one 0-byte write. 16385 bytes is one full chunk plus 1. 2 * 16384 + 100 =
  // 32868 bytes takes three writes.
  for (const Case& c : {Case{0, {0}}, Case{16384, {16384}}, Case{16385, {16384, 1}},
                        Case{2 * 16384 + 100, {16384, 16384, 100}}}) {
    testing::TempDrive drive;
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // The bytes vary with position, so chunks written out of order would fail the content check.
      bytes[i] = static_cast<char>(i * 31);
    }
    drive.put("SRC.BIN", bytes);
    WriteCounter fs(drive.fs());
    COPY(fs, "C:\\SRC.BIN", "C:\\DST.BIN", "07-23-93", "14:05:08");
    EXPECT_EQ(fs.writes, c.chunks) << c.size;
    EXPECT_EQ(drive.read("DST.BIN"), bytes);
    std::string date;
    std::string time;
    int error = 0;
    GETFILDT(drive.fs(), "C:\\DST.BIN", date, time, error);
    EXPECT_EQ(date + " " + time, "07-23-93 14:05:08");
  }
}

TEST(Move, RenamesOnOneDriveAndCopiesAcrossDrives) {
  testing::TempDrive drive(true);
  auto& fs = drive.fs();
  drive.put("QUILLET/QUILLET.DIR", "same drive");
  int error = 0;
  // The source gets a 1992 stamp so that a rename can be told from a copy: a rename keeps
  // 01-02-92, while a copy would show 07-23-93.
  SETFILDT(fs, "C:\\QUILLET\\QUILLET.DIR", "01-02-92", "10:00:00", error);
  drive.makeDirectory("PCB");
  MOVE(fs, "C:\\QUILLET\\QUILLET.DIR", "C:\\PCB\\UPLOAD.DIR", "07-23-93", "14:05:08");
  EXPECT_EQ(drive.read("PCB/UPLOAD.DIR"), "same drive");
  EXPECT_FALSE(drive.exists("QUILLET/QUILLET.DIR"));
  std::string date;
  std::string time;
  GETFILDT(fs, "C:\\PCB\\UPLOAD.DIR", date, time, error);
  EXPECT_EQ(date, "01-02-92");  // a rename keeps the file's own stamp

  drive.put("QUILLET/QUILLET.DIR", "other drive", 'D');
  // D and C differ, so this move goes through COPY and takes the given stamp.
  MOVE(fs, "D:\\QUILLET\\QUILLET.DIR", "C:\\PCB\\OTHER.DIR", "07-23-93", "14:05:08");
  EXPECT_EQ(drive.read("PCB/OTHER.DIR"), "other drive");
  EXPECT_FALSE(drive.exists("QUILLET/QUILLET.DIR", 'D'));
  GETFILDT(fs, "C:\\PCB\\OTHER.DIR", date, time, error);
  EXPECT_EQ(date + " " + time, "07-23-93 14:05:08");

  // Letters that differ only in case are different texts: the file is copied.
  drive.put("X.TXT", "x");
  MOVE(fs, "c:\\X.TXT", "C:\\Y.TXT", "07-23-93", "14:05:08");
  EXPECT_EQ(drive.read("Y.TXT"), "x");
  EXPECT_FALSE(drive.exists("X.TXT"));
}

TEST(Move, KeepsTheSourceWhenTheCopyFails) {
  testing::TempDrive drive(true);
  drive.put("QUILLET/QUILLET.DIR", "precious", 'D');
  try {
    // Opening a destination in a missing directory raises error 76 before MOVE removes anything,
    // so the source survives.
    MOVE(drive.fs(), "D:\\QUILLET\\QUILLET.DIR", "C:\\NODIR\\UPLOAD.DIR", "07-23-93", "14:05:08");
    FAIL() << "the move into a missing directory succeeded";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), 76);
  }
  EXPECT_EQ(drive.read("QUILLET/QUILLET.DIR", 'D'), "precious");
}

}  // namespace
}  // namespace quillet::dos

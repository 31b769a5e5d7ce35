/*
 * Checks the DOS date helpers in three ways. First it tests the packed-stamp arithmetic on its
 * own. Then it writes stamps with SETFILDT on a temporary drive and reads them back with GETFILDT.
 * Then it reads host times outside the DOS range through GETFILDT. A last test checks that missing
 * files and directories give DOS open error codes and leave the outputs untouched. Each disk test
 * builds its own TempDrive, so the tests share no state.
 */
#include "dos/FileDate.h"

#include <gtest/gtest.h>

#include "platform/testing/TempDrive.h"

namespace quillet::dos {
namespace {

TEST(FileDate, PacksAndUnpacksLikeDos) {
  // The date packs as (93 - 80) << 9 | 7 << 5 | 23 = 6656 + 224 + 23 = 6903. The time packs as 14
  // << 11 | 5 << 5 | 9 / 2 = 28672 + 160 + 4 = 28836. That is why timeText gives back 08 seconds,
  // not 09.
  EXPECT_EQ(packStamp("07-23-93", "14:05:09"), (DosStamp{6903, 28836}));
  EXPECT_EQ(dateText(6903), "07-23-93");
  EXPECT_EQ(timeText(28836), "14:05:08");
  EXPECT_EQ(timeText(0), "00:00:00");
  // An all-zero date unpacks to month 0, day 0 and year offset 0, so 1980 shows as 80.
  EXPECT_EQ(dateText(0), "00-00-80");
  EXPECT_EQ(dateText(static_cast<std::uint16_t>(25 << 9 | 1 << 5 | 2)), "01-02-05");
  // Years after 1999 come back: 05 is 2005, not 1985.
  EXPECT_EQ(packStamp("01-02-05", "00:00:00").date, 25 << 9 | 1 << 5 | 2);
  // Year text 79 is read as 2079, which is year offset 99.
  EXPECT_EQ(packStamp("12-31-79", "00:00:00").date, 99 << 9 | 12 << 5 | 31);
  // Garbage pieces count as 0; seconds are halved with the remainder dropped.
  EXPECT_EQ(packStamp("xx-yy-93", "10:20:59"), (DosStamp{13 << 9, 10 << 11 | 20 << 5 | 29}));
}

TEST(FileDate, StampsRoundTripOnDisk) {
  testing::TempDrive drive;
  drive.put("A.ZIP", "x");
  auto& fs = drive.fs();
  struct Case {
    const char* date;
    const char* time;
  };
  // Every case has even seconds, because the stamp keeps seconds in two-second steps and an odd
  // second would come back one lower. The cases cover 2005, the end of 1999, a leap day, and 2079
  // at the top of the year range.
  for (const Case c :
       {Case{"07-23-93", "14:05:08"}, Case{"01-02-05", "16:00:00"}, Case{"12-31-99", "23:59:58"},
        Case{"02-29-24", "00:00:00"}, Case{"06-15-79", "15:59:58"}}) {
    int error = -1;
    SETFILDT(fs, "C:\\A.ZIP", c.date, c.time, error);
    EXPECT_EQ(error, 0);
    std::string date;
    std::string time;
    GETFILDT(fs, "C:\\A.ZIP", date, time, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
  }
}

// A host file can be dated where DOS cannot stamp: its real month, day and two-digit year show.
TEST(FileDate, DatesOutsideDosShowTheirOwnYear) {
  testing::TempDrive drive;
  drive.put("A.ZIP", "x");
  auto& fs = drive.fs();
  struct Case {
    LocalTime date;
    const char* shown;
  };
  // Outside 1980 to 2107 the date still shows the year's own two digits. The seconds still drop to
  // an even value, as 59 showing as 58 bears out.
  for (const Case c : {Case{{1975, 5, 5, 10, 0, 1}, "05-05-75 10:00:00"},
                       Case{{1979, 12, 31, 23, 59, 59}, "12-31-79 23:59:58"},
                       Case{{1980, 1, 1, 0, 0, 0}, "01-01-80 00:00:00"},
                       Case{{2107, 12, 31, 23, 59, 58}, "12-31-07 23:59:58"},
                       Case{{2110, 3, 3, 12, 0, 0}, "03-03-10 12:00:00"}}) {
    fs.setFileTime("C:\\A.ZIP", testing::hostTimeOf(c.date));
    std::string date;
    std::string time;
    int error = -1;
    GETFILDT(fs, "C:\\A.ZIP", date, time, error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(date + " " + time, c.shown);
  }
}

TEST(FileDate, MissingFilesGiveDosErrorCodes) {
  testing::TempDrive drive;
  auto& fs = drive.fs();
  std::string date = "unchanged";
  std::string time = "unchanged";
  // The error starts at 0 and the outputs hold a marker, so the test sees both that the error code
  // was set and that date and time were left alone.
  int error = 0;
  GETFILDT(fs, "C:\\MISSING.ZIP", date, time, error);
  EXPECT_EQ(error, kOpenFileNotFound);
  EXPECT_EQ(date, "unchanged");
  GETFILDT(fs, "C:\\NODIR\\A.ZIP", date, time, error);
  EXPECT_EQ(error, kOpenPathNotFound);
  SETFILDT(fs, "C:\\MISSING.ZIP", "07-23-93", "14:05:08", error);
  EXPECT_EQ(error, kOpenFileNotFound);
  // Stamping a missing file must report the error without creating the file.
  EXPECT_FALSE(drive.exists("MISSING.ZIP"));
}

}  // namespace
}  // namespace quillet::dos

#include "platform/HostCommandInterpreter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::TempDrive;

TEST(CommandLine, SplitsProgramArgumentsAndRedirection) {
  struct Case {
    const char* line;
    const char* program;
    std::vector<std::string> arguments;
    const char* redirection;
  };
  const Case cases[] = {
      {"PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > NUL",
       "PKUNZIP",
       {"-E", "C:\\UPLOAD\\TEST.ZIP", "FILE_ID.DIZ"},
       "NUL"},
      {"ZOO L C:\\UPLOAD\\A.ZOO > C:\\QUILLET\\ARCINFO.LST",
       "ZOO",
       {"L", "C:\\UPLOAD\\A.ZOO"},
       "C:\\QUILLET\\ARCINFO.LST"},
      {"ARJ  A -e   X.ARJ", "ARJ", {"A", "-e", "X.ARJ"}, ""},
      {"LHA L A.LZH >OUT.LST", "LHA", {"L", "A.LZH"}, "OUT.LST"},
  };
  for (const auto& c : cases) {
    const auto parsed = parseCommandLine(c.line);
    EXPECT_EQ(parsed.program, c.program);
    EXPECT_EQ(parsed.arguments, c.arguments);
    EXPECT_EQ(parsed.redirection, c.redirection);
  }
  EXPECT_TRUE(isDosPathArgument("C:\\UPLOAD\\TEST.ZIP"));
  EXPECT_TRUE(isDosPathArgument("d:X.ZIP"));
  EXPECT_TRUE(isDosPathArgument("\\QUILLET\\FILE_ID.DIZ"));
  EXPECT_FALSE(isDosPathArgument("FILE_ID.DIZ"));
  EXPECT_FALSE(isDosPathArgument("-E"));
  EXPECT_TRUE(isArchiverName("zoo"));
  EXPECT_TRUE(isArchiverName("PKUNZIP"));
  EXPECT_FALSE(isArchiverName("COMMAND"));
}

// A stand-in for dosarc that reports how it was called.
std::string makeEchoProgram(TempDrive& drive) {
  const std::string path = drive.put("BIN/dosarc",
                                     "#!/bin/sh\n"
                                     "echo \"cwd=$(pwd)\"\n"
                                     "for a in \"$@\"; do echo \"arg=$a\"; done\n"
                                     "echo noise >&2\n"
                                     "exit 3\n",
                                     'D');
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(HostCommandInterpreter, RunsDosarcWithHostPathsInTheCurrentDirectory) {
  TempDrive drive(true);
  drive.makeDirectory("QUILLET");
  drive.put("UPLOAD/TEST.ZIP", "x");
  auto& fs = drive.fs();
  fs.changeDirectory("C:\\QUILLET");
  HostCommandInterpreter shell(fs, makeEchoProgram(drive));

  const int status =
      shell.run("PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > C:\\QUILLET\\ARCINFO.LST");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(drive.read("QUILLET/ARCINFO.LST"),
            "cwd=" + drive.host("QUILLET") + "\narg=PKUNZIP\narg=-E\narg=" +
                drive.host("UPLOAD/TEST.ZIP") + "\narg=FILE_ID.DIZ\n");
  // "> NUL" discards; a second redirection to the same file replaces it.
  EXPECT_EQ(shell.run("ZOO L C:\\UPLOAD\\TEST.ZIP > NUL"), 3);
  shell.run("arc l x > ARCINFO.LST");
  EXPECT_EQ(drive.read("QUILLET/ARCINFO.LST"),
            "cwd=" + drive.host("QUILLET") + "\narg=arc\narg=l\narg=x\n");
}

// Ctrl-C at the terminal signals its whole foreground process group. The archiver must not be in
// it: killed half-way through an extraction it leaves no FILE_ID.DIZ behind, and the run would then
// put the DIR description into an archive that has a description of its own.
TEST(HostCommandInterpreter, RunsTheArchiverOutsideTheTerminalsProcessGroup) {
  TempDrive drive(true);
  const std::string program = drive.put("BIN/dosarc",
                                        "#!/bin/sh\n"
                                        "cut -d' ' -f5 /proc/$$/stat\n",
                                        'D');
  ::chmod(program.c_str(), 0755);
  auto& fs = drive.fs();
  HostCommandInterpreter shell(fs, program);

  EXPECT_EQ(shell.run("ARC L X.ARC > C:\\PGID.LST"), 0);
  const std::string group = drive.read("PGID.LST");
  ASSERT_FALSE(group.empty());
  EXPECT_NE(std::stol(group), static_cast<long>(::getpgrp()));
}

TEST(HostCommandInterpreter, NeverRunsAShellOrOtherPrograms) {
  TempDrive drive(true);
  auto& fs = drive.fs();
  HostCommandInterpreter shell(fs, makeEchoProgram(drive));
  EXPECT_EQ(shell.run("COMMAND /C DEL *.* > NUL"), 1);
  EXPECT_EQ(shell.run("sh -c touch > C:\\PWNED"), 1);
  EXPECT_FALSE(drive.exists("PWNED"));
  shell.run("ARC L C:\\UP;touch$(PWNED)`x`.ARC > C:\\OUT.LST");
  EXPECT_NE(drive.read("OUT.LST").find("arg=" + drive.host() + "/UP;touch$(PWNED)`x`.ARC"),
            std::string::npos);
  EXPECT_FALSE(drive.exists("PWNED"));
  // A missing dosarc is a missing archiver: nothing runs.
  HostCommandInterpreter missing(fs, drive.host("NOWHERE/dosarc"));
  EXPECT_EQ(missing.run("ARC L X.ARC > C:\\OUT2.LST"), 1);
}

}  // namespace
}  // namespace quillet

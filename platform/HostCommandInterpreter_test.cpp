#include "platform/HostCommandInterpreter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/DosError.h"
#include "platform/testing/ChildProcess.h"
#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::processState;
using testing::readHostFile;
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

TEST(HostCommandInterpreter, TakesTheTimeLimitInWholeSecondsUpToADay) {
  EXPECT_EQ(archiverTimeLimit(nullptr), kDefaultArchiverTimeLimit);
  EXPECT_EQ(archiverTimeLimit(""), kDefaultArchiverTimeLimit);
  EXPECT_EQ(archiverTimeLimit("1"), std::chrono::seconds(1));
  EXPECT_EQ(archiverTimeLimit("86400"), std::chrono::seconds(86400));
  for (const char* malformed :
       {"0", "-5", "86401", "2m", " 30", "30 ", "1e3", "x", "99999999999999999999"}) {
    EXPECT_THROW(archiverTimeLimit(malformed), std::invalid_argument) << malformed;
  }
}

// Runs command lines the way quillet does, with the scripted stand-in for dosarc
// (dosarc/testing/ScriptedDosarc.cpp) behind the interpreter.
HostCommandInterpreter scriptedShell(TempDrive& drive,
                                     std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  return HostCommandInterpreter(drive.fs(), SCRIPTED_DOSARC, limit);
}

// A number after `key=` in a command's report ("server=123 group=123").
pid_t reported(const std::string& report, const std::string& key) {
  const auto at = report.find(key + "=");
  return at == std::string::npos
             ? -1
             : static_cast<pid_t>(std::stol(report.substr(at + key.size() + 1)));
}

// Waits until the host file holds `text`; false when it does not within 20 seconds.
bool waitForText(const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (readHostFile(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Orphans, such as the processes of a killed stand-in for quillet, become children of this test
// process while the object lives, so that the test can wait for them.
class OrphanReaper {
 public:
  OrphanReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~OrphanReaper() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
  OrphanReaper(const OrphanReaper&) = delete;
  OrphanReaper& operator=(const OrphanReaper&) = delete;
};

// The wait status of a child (or adopted orphan) once it ends; nullopt when it is still running
// after 20 seconds.
std::optional<int> waitForEnd(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      return status;
    }
    if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Waits until a child of ours that was killed has become a zombie: its files are closed then.
void waitUntilDead(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const char state = processState(pid);
    if (state == '\0' || state == 'Z' || std::chrono::steady_clock::now() > deadline) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Runs `body` in a forked process that stands in for quillet, in a process group of its own as the
// terminal's foreground job is; returns its pid. The process ends with the status `body` returns.
template <typename Body>
pid_t startQuillet(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    ::_exit(body());
  }
  ::setpgid(child, child);
  return child;
}

TEST(HostCommandInterpreter, RunsDosarcWithHostPathsInTheCurrentDirectory) {
  TempDrive drive(true);
  drive.makeDirectory("QUILLET");
  drive.makeDirectory("UPLOAD");
  drive.put("UPLOAD/TEST.ZIP", "x");
  auto& fs = drive.fs();
  fs.changeDirectory("C:\\QUILLET");
  auto shell = scriptedShell(drive);

  const int status =
      shell.run("PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > C:\\QUILLET\\ARCINFO.LST");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(drive.read("QUILLET/ARCINFO.LST"),
            "cwd=" + drive.host("QUILLET") + "\narg=PKUNZIP\narg=-E\narg=" +
                drive.host("UPLOAD/TEST.ZIP") + "\narg=FILE_ID.DIZ\n");
  // Each command runs where the DOS current directory is at the time.
  fs.changeDirectory("C:\\UPLOAD");
  EXPECT_EQ(shell.run("ARC L > C:\\QUILLET\\CWD.LST"), 3);
  EXPECT_EQ(drive.read("QUILLET/CWD.LST"), "cwd=" + drive.host("UPLOAD") + "\narg=ARC\narg=L\n");
}

TEST(HostCommandInterpreter, SendsOutputWhereTheRedirectionSays) {
  TempDrive drive;
  drive.makeDirectory("QUILLET");
  auto& fs = drive.fs();
  fs.changeDirectory("C:\\QUILLET");
  auto shell = scriptedShell(drive);
  const std::string first = "cwd=" + drive.host("QUILLET") + "\narg=arc\narg=1\n";
  const std::string second = "cwd=" + drive.host("QUILLET") + "\narg=arc\narg=2\n";
  struct Case {
    const char* line;
    std::string expected;  // ARCINFO.LST afterwards
  };
  const Case cases[] = {
      {"arc 1 > ARCINFO.LST", first},                // made
      {"arc 2 > C:\\QUILLET\\ARCINFO.LST", second},  // replaced
      {"arc 1 >> ARCINFO.LST", second + first},      // appended to
      {"arc 2 > NUL", second + first},               // discarded
      {"arc 2 > nul", second + first},               // in any letter case
      {"arc 2", second + first},                     // no redirection: discarded
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell.run(c.line), 3) << c.line;
    EXPECT_EQ(drive.read("QUILLET/ARCINFO.LST"), c.expected) << c.line;
  }
  EXPECT_FALSE(drive.exists("QUILLET/NUL"));
  // A redirection that cannot be opened fails as a DOS error before anything runs.
  EXPECT_THROW(shell.run("arc 3 > C:\\MISSING\\OUT.LST"), DosError);
}

// Ctrl-C at the terminal signals its whole foreground process group, quillet's. The archiver must
// not be in it: killed half-way through an extraction it leaves no FILE_ID.DIZ behind, and the run
// would then put the DIR description into an archive that has a description of its own.
TEST(HostCommandInterpreter, CtrlCReachesQuilletButNotTheCommand) {
  TempDrive drive;
  static volatile sig_atomic_t interrupts = 0;
  const pid_t quillet = startQuillet([&drive] {
    struct sigaction counting {};
    counting.sa_handler = [](int) { interrupts = interrupts + 1; };
    ::sigaction(SIGINT, &counting, nullptr);
    auto shell = scriptedShell(drive);
    const int status = shell.run("ARC SLOW > C:\\SLOW.LST");
    return status == 0 && interrupts == 1 ? 0 : 1;
  });
  ASSERT_TRUE(waitForText(drive.host("SLOW.LST"), "started"));
  EXPECT_NE(reported(drive.read("SLOW.LST"), "group"), quillet);
  ::kill(-quillet, SIGINT);
  const auto ended = waitForEnd(quillet);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
  EXPECT_TRUE(drive.read("SLOW.LST").ends_with("done\n"));
}

// One server serves command after command; a command that crashes or hangs takes only itself down,
// and a server that is gone is replaced for the next command.
TEST(HostCommandInterpreter, ACommandThatCrashesOrHangsFailsAlone) {
  TempDrive drive;
  const OrphanReaper reaper;
  auto shell = scriptedShell(drive, std::chrono::seconds(2));
  ASSERT_EQ(shell.run("ARC PID > C:\\PID.LST"), 0);
  const pid_t server = reported(drive.read("PID.LST"), "server");
  EXPECT_EQ(reported(drive.read("PID.LST"), "group"), server);
  EXPECT_NE(server, ::getpgrp());

  EXPECT_EQ(shell.run("ARC CRASH > NUL"), 128 + SIGABRT);
  ASSERT_EQ(shell.run("ARC PID > C:\\PID.LST"), 0);
  EXPECT_EQ(reported(drive.read("PID.LST"), "server"), server);

  // Past the time limit the command is killed, with its server.
  EXPECT_EQ(shell.run("ARC HANG > C:\\HANG.LST"), DosarcServer::kCutShort);
  const pid_t hung = reported(drive.read("HANG.LST"), "pid");
  ASSERT_GT(hung, 0);
  const auto hungEnd = waitForEnd(hung);
  ASSERT_TRUE(hungEnd);
  EXPECT_TRUE(WIFSIGNALED(*hungEnd) && WTERMSIG(*hungEnd) == SIGKILL);
  EXPECT_EQ(shell.run("ARC X > C:\\NEXT.LST"), 3);
  EXPECT_EQ(drive.read("NEXT.LST"), "cwd=" + drive.host() + "\narg=ARC\narg=X\n");
  ASSERT_EQ(shell.run("ARC PID > C:\\PID.LST"), 0);
  const pid_t second = reported(drive.read("PID.LST"), "server");
  EXPECT_NE(second, server);

  // A server killed between commands is reaped, and the next command runs on a fresh one.
  ::kill(second, SIGKILL);
  waitUntilDead(second);
  EXPECT_EQ(shell.run("ARC X > C:\\NEXT.LST"), 3);
  EXPECT_EQ(drive.read("NEXT.LST"), "cwd=" + drive.host() + "\narg=ARC\narg=X\n");
  errno = 0;
  EXPECT_EQ(::waitpid(second, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// A server never outlives quillet, killed outright or not: it ends as soon as quillet's end of
// the channel closes, also while a command runs. The command finishes its work on its own, as a
// dosarc of its own would.
TEST(HostCommandInterpreter, QuilletKilledLeavesNoServerBehind) {
  TempDrive drive;
  const OrphanReaper reaper;
  struct Case {
    const char* line;
    const char* output;
  };
  for (const Case c :
       {Case{"ARC PID > C:\\IDLE.LST", "IDLE.LST"}, Case{"ARC SLOW > C:\\BUSY.LST", "BUSY.LST"},
        Case{"ARC HANG > C:\\HUNG.LST", "HUNG.LST"}}) {
    const pid_t quillet = startQuillet([&drive, &c] {
      auto shell = scriptedShell(drive);
      shell.run(c.line);
      for (;;) {
        ::pause();
      }
      return 0;
    });
    ASSERT_TRUE(waitForText(drive.host(c.output), "server=")) << c.line;
    const pid_t server = reported(drive.read(c.output), "server");
    ::kill(quillet, SIGKILL);
    ASSERT_TRUE(waitForEnd(quillet));
    const auto serverEnd = waitForEnd(server);
    ASSERT_TRUE(serverEnd) << c.line;
    EXPECT_TRUE(WIFEXITED(*serverEnd) && WEXITSTATUS(*serverEnd) == 0) << c.line;
    const pid_t command = reported(drive.read(c.output), "pid");
    if (c.output == std::string("HUNG.LST")) {
      ::kill(command, SIGKILL);
    }
    if (command > 0) {
      ASSERT_TRUE(waitForEnd(command)) << c.line;
    }
  }
  EXPECT_TRUE(drive.read("BUSY.LST").ends_with("done\n"));
}

TEST(HostCommandInterpreter, NeverRunsAShellOrOtherPrograms) {
  TempDrive drive(true);
  auto shell = scriptedShell(drive);
  EXPECT_EQ(shell.run("COMMAND /C DEL *.* > NUL"), 1);
  EXPECT_EQ(shell.run("sh -c touch > C:\\PWNED"), 1);
  EXPECT_FALSE(drive.exists("PWNED"));
  shell.run("ARC L C:\\UP;touch$(PWNED)`x`.ARC > C:\\OUT.LST");
  EXPECT_NE(drive.read("OUT.LST").find("arg=" + drive.host() + "/UP;touch$(PWNED)`x`.ARC"),
            std::string::npos);
  EXPECT_FALSE(drive.exists("PWNED"));
  // A missing dosarc is a missing archiver: nothing runs.
  HostCommandInterpreter missing(drive.fs(), drive.host("NOWHERE/dosarc"));
  EXPECT_EQ(missing.run("ARC L X.ARC > C:\\OUT2.LST"), 1);
}

// The real dosarc behind the interpreter: listings, extraction into the current directory and
// failures, command after command.
TEST(HostCommandInterpreter, RunsTheRealDosarc) {
  TempDrive drive;
  drive.makeDirectory("QUILLET");
  drive.makeDirectory("UPLOAD");
  drive.put("MAKE/FILE_ID.DIZ", "A test upload\r\n");
  const std::string zip = "cd '" + drive.host("MAKE") + "' && zip -q -X '" +
                          drive.host("UPLOAD/TEST.ZIP") + "' FILE_ID.DIZ";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  auto& fs = drive.fs();
  fs.changeDirectory("C:\\QUILLET");
  HostCommandInterpreter shell(fs, DOSARC_EXECUTABLE);

  EXPECT_EQ(shell.run("PKUNZIP -V C:\\UPLOAD\\TEST.ZIP > C:\\QUILLET\\ARCINFO.LST"), 0);
  EXPECT_NE(drive.read("QUILLET/ARCINFO.LST").find("FILE_ID.DIZ\r\n"), std::string::npos);
  EXPECT_EQ(shell.run("PKUNZIP -E C:\\UPLOAD\\TEST.ZIP FILE_ID.DIZ > NUL"), 0);
  EXPECT_EQ(drive.read("QUILLET/FILE_ID.DIZ"), "A test upload\r\n");
  EXPECT_EQ(shell.run("PKUNZIP -E C:\\UPLOAD\\MISSING.ZIP FILE_ID.DIZ > NUL"), 1);
  EXPECT_EQ(shell.run("PKUNZIP -V C:\\UPLOAD\\TEST.ZIP >> C:\\QUILLET\\ARCINFO.LST"), 0);
  const std::string listing = drive.read("QUILLET/ARCINFO.LST");
  EXPECT_EQ(listing.substr(listing.size() / 2), listing.substr(0, listing.size() / 2));
}

}  // namespace
}  // namespace quillet

// The quillet program as the operator runs it: a real process on a temporary drive.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/TempDrive.h"

namespace quillet {
namespace {

using testing::readHostFile;
using testing::TempDirectory;
using testing::writeHostFile;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Drive C: is a fresh host directory holding BIN\QUILLET.EXE (a link to the program), an upload
// directory and a DIR file. The program starts at the root of C: with PATH on C:\BIN.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directories(root("BIN"));
    fs::create_directories(root("UPLOAD"));
    fs::create_directories(root("PCB"));
    fs::create_symlink(QUILLET_EXECUTABLE, root("BIN/QUILLET.EXE"));
    writeHostFile(root("PCB/UPLOAD.DIR"), "");
  }

  std::string root(const std::string& relative = {}) const {
    return relative.empty() ? c_.path() : c_.path() + "/" + relative;
  }
  bool exists(const std::string& relative) const { return std::filesystem::exists(root(relative)); }

  Outcome run(const std::vector<std::string>& arguments, const std::string& input = {},
              const std::string& drives = {}) {
    std::vector<std::string> env = {"QUILLET_DRIVES=" + (drives.empty() ? "C=" + root() : drives),
                                    "PATH=" + root("BIN") + ":/usr/bin:/bin", "TERM=dumb",
                                    "TZ=UTC"};
    std::vector<std::string> args = {"QUILLET.EXE"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    int in[2], out[2], err[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        ::close(fd);
      }
      if (::chdir(root().c_str()) != 0) {
        ::_exit(127);
      }
      std::vector<char*> argv;
      for (auto& a : args) {
        argv.push_back(a.data());
      }
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (auto& e : env) {
        envp.push_back(e.data());
      }
      envp.push_back(nullptr);
      ::execve(root("BIN/QUILLET.EXE").c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // The input is typed ahead: it is all there before the program polls the keyboard.
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    Outcome outcome;
    outcome.out = readAll(out[0]);
    outcome.err = readAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  TempDirectory c_;
};

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Installed, HelpAndVersion) {
  const Outcome help = run({});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Quillet v3.0            7/23/93            "));
  EXPECT_TRUE(holds(help.out,
                    "\nSYNTAX:  QUILLET <ARCHIVE> <DIRLIST> { /Cx /INFO /IO /NL /Rx "
                    "/WKDRIVE: }\n"));
  EXPECT_TRUE(
      help.out.ends_with("    it doesn't exist, Quillet will process the file as normal.\n"));

  const Outcome version = run({"/ver"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, " Program: Quillet\n Version: 3.0\nCompiled: 7/23/93\n");
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, RejectedLinesLeaveNothingBehind) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const Case cases[] = {
      {{"C:\\NONE\\*.*", "C:\\PCB\\UPLOAD.DIR"}, "DOS Directory C:\\NONE\\ doesn't exist!\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\NONE.DIR"},
       "PCBoard directory C:\\PCB\\NONE.DIR doesn't exist!\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/WKD"},
       "Invalid specification for work drive - D\\\n"},
      {{"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/WKQ:"},
       "INVALID WORK DRIVE - Drive Q: doesn't exist!\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(holds(outcome.out, "Execute without parameters for help screen.\n\n" + c.message))
        << outcome.out;
    EXPECT_FALSE(exists("QUILLET"));
    EXPECT_FALSE(exists("BIN/QUILLET.LOG"));
  }
}

TEST_F(Installed, RunsAWildcardAndLeavesOnlyTheLog) {
  writeHostFile(root("UPLOAD/a.zip"), std::string("PK\x03\x04", 4) + "--zip-body--");
  writeHostFile(root("UPLOAD/README.1ST"), "plain text, no archive");
  const Outcome outcome = run({"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR", "/debug"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(holds(outcome.out,
                    "Processing file 1 of 2\n\nChecking archive A.ZIP - Archive type is ZIP\n\n"
                    "Checking archive for FILE_ID.DIZ... not found.\n\n"))
      << outcome.out;
  EXPECT_TRUE(holds(outcome.out,
                    "Processing file 2 of 2\n\nChecking archive README.1ST "
                    "- Archive type is UNKNOWN\n\n"))
      << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("Check C:\\BIN\\QUILLET.LOG for results of last process.\n\n"));
  const std::regex log(
      "\\d\\d-\\d\\d-\\d{4} - \\d\\d:\\d\\d:\\d\\d Began processing PCBoard DIR C:\\\\PCB\\\\UPLOAD"
      "\\.DIR\r\nNo FILE_ID\\.DIZ or PCB description found for A\\.ZIP\r\n"
      "C:\\\\UPLOAD\\\\README\\.1ST skipped\\.  UNKNOWN archive type\r\n"
      "\\d\\d-\\d\\d-\\d{4} - \\d\\d:\\d\\d:\\d\\d --- DONE --- Process successful!\r\n");
  EXPECT_TRUE(std::regex_match(readHostFile(root("BIN/QUILLET.LOG")), log))
      << readHostFile(root("BIN/QUILLET.LOG"));
  EXPECT_TRUE(readHostFile(root("QUILLET.DBG"))
                  .ends_with("Clearing work area\r\nCleaning up the work directory\r\n"
                             "Changing drives to C\r\n"));
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, EscapeFromStandardInputAbortsTheRun) {
  writeHostFile(root("UPLOAD/A.ZIP"), std::string("PK\x03\x04", 4) + "--zip-body--");
  const Outcome outcome = run({"C:\\UPLOAD\\A.ZIP", "C:\\PCB\\UPLOAD.DIR"}, "\x1b");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(holds(outcome.out, "Checking archive"));
  EXPECT_TRUE(outcome.out.ends_with("Results:\n\n"));
  EXPECT_TRUE(readHostFile(root("BIN/QUILLET.LOG"))
                  .ends_with(" --- ABORTED --- Process aborted by operator!\r\n"));
  EXPECT_FALSE(exists("QUILLET"));
}

TEST_F(Installed, MalformedDriveMapEndsBeforeAnythingExists) {
  const Outcome outcome = run({"C:\\UPLOAD\\*.*", "C:\\PCB\\UPLOAD.DIR"}, {}, "C=relative/path");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(holds(outcome.err, "QUILLET_DRIVES")) << outcome.err;
  EXPECT_FALSE(exists("QUILLET"));
}

}  // namespace
}  // namespace quillet

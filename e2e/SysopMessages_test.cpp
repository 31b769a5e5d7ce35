// What a sysop on Linux sees when something is not as it should be: files left out for want of a
// DOS name, refused paths with the cause named (hint lines on standard error, the DOS texts as
// they are), the opt-in exit status, and the plain screen on a terminal too small for the DOS one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/ArchiveKinds.h"
#include "e2e/Bbs.h"
#include "e2e/DirListing.h"
#include "e2e/Processes.h"
#include "e2e/RunTexts.h"
#include "platform/testing/TextAndErrors.h"

namespace quillet::e2e {
namespace {

using testing::linesOf;

namespace fs = std::filesystem;

// How the run is started.
enum class Start {
  kAtHome,     // from C:\BBS, through QUILLET.EXE, drive C: mapped to the BBS
  kInUploads,  // from C:\UPLOAD, where no QUILLET.EXE is, with C:\PCB on the PATH
};

// What a case lays out beside the sample BBS, and holds while it runs.
using Setup = std::function<std::unique_ptr<HeldLock>(const Bbs&)>;

// One row of the table: the layout, the command line and what the sysop must see. It is
// aggregate-initialized in cases() in exactly this field order.
struct Case {
  std::string name;
  Setup setup;
  std::vector<std::string> arguments;  // "{root}" stands for the drive's host directory
  // Extra NAME=VALUE entries, added to the run's environment.
  std::vector<std::string> environment;
  std::string input;  // keys typed ahead
  Start start;
  int status;                       // under QUILLET_EXIT_STATUS=1; every run without it ends with 0
  std::vector<std::string> screen;  // lines the screen shows
  std::vector<std::string> hints;   // lines standard error shows, in order
  std::vector<std::string> log;     // lines the home log holds
};

// Lets googletest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Fills in the markers of an expected text or argument. Every "{root}" becomes the BBS's host
// directory, and every "{program}" becomes the canonical host path of the built executable, with
// symlinks resolved. Each pass searches again from the start of the text.
std::string placed(std::string text, const Bbs& bbs) {
  for (auto at = text.find("{root}"); at != std::string::npos; at = text.find("{root}")) {
    // 6 is the length of "{root}"; the 9 in the next loop is the length of "{program}".
    text.replace(at, 6, bbs.host());
  }
  const std::string program = fs::canonical(quilletExecutable()).string();
  for (auto at = text.find("{program}"); at != std::string::npos; at = text.find("{program}")) {
    text.replace(at, 9, program);
  }
  return text;
}

// The layout most cases share: DIR1 already lists OTHER.ZIP, and UPLOAD holds GAME.ZIP with only
// GAME.EXE inside, so there is one archive to process and it has no FILE_ID.DIZ. Returns null, so
// no lock is held.
std::unique_ptr<HeldLock> nothing(const Bbs& bbs) {
  bbs.put("PCB/DIR1", crlfLines(entryLines("OTHER.ZIP", 999, "12-24-92", {"Gone by now"})));
  makeArchive(archiveKind("ZIP"), bbs.host("UPLOAD/GAME.ZIP"),
              {{"GAME.EXE", "MZ game\r\n", "1995-05-05 12:00:00"}});
  return nullptr;
}

// Built once, on the first call, as a function-local static; ValuesIn copies the cases when the
// suite is instantiated.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"FilesWithoutADosNameAreLogged",
       [](const Bbs& bbs) {
         nothing(bbs);
         // Names with blanks and lower-case letters, which fit no 8.3 DOS name, laid beside the
         // shared layout.
         bbs.put("UPLOAD/My Game.zip", "uploaded by a Linux caller");
         bbs.put("UPLOAD/readme for sysop.txt", "notes");
         return std::unique_ptr<HeldLock>();
       },
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {},
       {},
       Start::kAtHome,
       0,
       {"Processing file 1 of 1",
        "Written: 0  Replaced: 0  DIZ added: 0  Info lines: 0  Skipped: 3  Failed: 0"},
       {},
       {"{root}/UPLOAD/My Game.zip skipped.  No DOS name: rename it to an 8.3 name",
        "{root}/UPLOAD/readme for sysop.txt skipped.  No DOS name: rename it to an 8.3 name",
        "No FILE_ID.DIZ or PCB description found for GAME.ZIP"}},
      {"TheShellTookTheBackslashes",
       nothing,
       {"C:UPLOAD*.*", "C:PCBDIR1"},
       {},
       {},
       Start::kAtHome,
       4,
       {"DOS Directory  doesn't exist!", "Use full DOS path to archive(s) (i.e.  C:\\UPLOAD\\*.*)"},
       {"The archive argument reached Quillet as \"C:UPLOAD*.*\".",
        "It holds no backslash: a shell takes away backslashes that are not quoted.",
        "Put DOS paths in single quotes: quillet 'C:\\UPLOAD\\*.*' 'C:\\PCB\\MAIN\\DIR1'"},
       {}},
      {"AHostPathForTheArchive",
       nothing,
       {"{root}/UPLOAD/*.*", "C:\\PCB\\DIR1"},
       {},
       {},
       Start::kAtHome,
       4,
       {"DOS Directory  doesn't exist!"},
       {"The archive argument reached Quillet as \"{root}/UPLOAD/*.*\".",
        "That is a host path; Quillet takes DOS paths (a drive letter, backslashes).",
        "As a DOS path, in single quotes for the shell: 'C:\\UPLOAD\\*.*'"},
       {}},
      {"SlashesInTheDirFile",
       nothing,
       {"C:\\UPLOAD\\*.*", "C:/PCB/DIR1"},
       {},
       {},
       Start::kAtHome,
       4,
       {"PCBoard directory C:/PCB/DIR1 doesn't exist!"},
       {"The DIR file argument reached Quillet as \"C:/PCB/DIR1\".",
        "DOS paths take backslashes, not slashes.",
        "In single quotes for the shell: 'C:\\PCB\\DIR1'"},
       {}},
      {"ADirFileThatIsNotThere",
       nothing,
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\Dir2"},
       {},
       {},
       Start::kAtHome,
       4,
       {"PCBoard directory C:\\PCB\\DIR2 doesn't exist!"},
       {"The DIR file argument reached Quillet as \"C:\\PCB\\Dir2\".",
        "C:\\PCB\\DIR2 is {root}/PCB/DIR2 on the host."},
       {}},
      {"NoQuilletExeHere",
       nothing,
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {},
       {},
       Start::kInUploads,
       1,
       {"Program error... Unable to locate QUILLET.EXE",
        "Program must be within your path or current directory"},
       {"QUILLET.EXE was looked for in the current directory and the PATH directories:",
        "  C:\\UPLOAD\\  ({root}/UPLOAD)", "  C:\\PCB\\  ({root}/PCB)",
        "PATH directories outside the drives of QUILLET_DRIVES are not searched.",
        "To make the current directory Quillet's home: ln -s {program} "
        "{root}/UPLOAD/QUILLET.EXE"},
       {}},
      {"TheWorkDirectoryCannotBeMade",
       [](const Bbs& bbs) {
         nothing(bbs);
         // A link to a target that does not exist takes the work directory's name.
         fs::create_symlink("nowhere", bbs.host("QUILLET"));
         return std::unique_ptr<HeldLock>();
       },
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {},
       {},
       Start::kAtHome,
       1,
       {"C:\\QUILLET --- Path/File access error!"},
       {"C:\\QUILLET is {root}/QUILLET on the host."},
       {}},
      {"AbortedByTheOperator",
       nothing,
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {},
       "\x1b",
       Start::kAtHome,
       3,
       {"Results:"},
       {},
       {"MM-DD-YYYY - HH:MM:SS --- ABORTED --- Process aborted by operator!"}},
      {"AnotherRunKeepsTheWorkDirectory",
       [](const Bbs& bbs) {
         nothing(bbs);
         // The work directory exists, and the returned lock on it stays held for the whole run.
         // With QUILLET_LOCK_WAIT=0 the run must give up without waiting.
         fs::create_directory(bbs.host("QUILLET"));
         return std::make_unique<HeldLock>(bbs.host("QUILLET"));
       },
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {"QUILLET_LOCK_WAIT=0"},
       {},
       Start::kAtHome,
       5,
       {"Waiting for another Quillet run using C:\\QUILLET\\ ...",
        "Another Quillet run still uses C:\\QUILLET\\ after 0 seconds: nothing was done."},
       {"QUILLET_LOCK_WAIT sets how many seconds a run waits (600 when unset)."},
       {}},
      {"AMalformedWait",
       nothing,
       {"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"},
       {"QUILLET_LOCK_WAIT=soon"},
       {},
       Start::kAtHome,
       4,
       {},
       {"QUILLET_LOCK_WAIT: 'soon' is not a number of seconds from 0 to 86400"},
       {}},
  };
  return all;
}

// True when some line of text equals line exactly, after splitting with carriage returns dropped;
// a line that only contains line does not count.
bool holdsLine(const std::string& text, const std::string& line) {
  const auto lines = linesOf(text, testing::CarriageReturn::kDropped);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Runs each Case as its own test, named after Case::name.
class SysopMessages : public ::testing::TestWithParam<Case> {
 protected:
  // Starts the BBS's usual Quillet run with the case's arguments, typed-ahead keys and
  // environment. It then changes where the run starts from when the case asks for it.
  testing::ProgramOutcome run(const Bbs& bbs, bool exitStatus) const {
    const Case& c = GetParam();
    Bbs::RunWith with;
    with.input = c.input;
    with.environment = c.environment;
    if (exitStatus) {
      with.environment.push_back("QUILLET_EXIT_STATUS=1");
    }
    std::vector<std::string> arguments;
    for (const auto& argument : c.arguments) {
      // Markers are filled in against this BBS, since each BBS has its own host directory.
      arguments.push_back(placed(argument, bbs));
    }
    testing::ProgramStart start = bbs.quilletStart(arguments, with);
    // For kInUploads the executable is started by its own path from UPLOAD, and the PATH entry is
    // replaced so that only system folders and PCB are searched. When the environment has no PATH
    // entry, none is added.
    if (c.start == Start::kInUploads) {
      start.program = quilletExecutable();
      start.directory = bbs.host("UPLOAD");
      for (auto& variable : start.environment) {
        if (variable.starts_with("PATH=")) {
          variable = "PATH=/usr/bin:/bin:" + bbs.host("PCB");
        }
      }
    }
    return testing::runProgram(start);
  }
};

TEST_P(SysopMessages, NameTheCause) {
  const Case& c = GetParam();
  // Each case runs twice, with and without the exit status asked for; the screen, hint and log
  // expectations are the same for both.
  for (const bool exitStatus : {true, false}) {
    SCOPED_TRACE(exitStatus ? "QUILLET_EXIT_STATUS=1" : "no exit status asked for");
    // A fresh BBS each time, so the first run's log and work directory cannot affect the second.
    // The BBS is declared before held, so the lock is destroyed before the BBS.
    const Bbs bbs;
    const auto held = c.setup(bbs);
    const testing::ProgramOutcome outcome = run(bbs, exitStatus);
    EXPECT_EQ(outcome.status, exitStatus ? c.status : 0);
    for (const auto& line : c.screen) {
      // Screen lines may appear anywhere and in any order in standard output; the whole output is
      // printed on failure.
      EXPECT_TRUE(holdsLine(outcome.out, placed(line, bbs))) << line << "\n" << outcome.out;
    }
    // Standard error must equal the hint lines exactly, each ended by a newline, so an empty hint
    // list requires an empty standard error.
    std::string hints;
    for (const auto& line : c.hints) {
      hints += placed(line, bbs) + "\n";
    }
    EXPECT_EQ(outcome.err, hints);
    // Stamps are masked so that expected lines can be written with MM-DD-YYYY and HH:MM:SS.
    const std::string log = withStampsMasked(bbs.read("BBS/QUILLET.LOG"));
    for (const auto& line : c.log) {
      EXPECT_TRUE(holdsLine(log, placed(line, bbs))) << line << "\n" << log;
    }
  }
}

// Each test is named after Case::name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SysopMessages, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return param.param.name;
                         });

// Without QUILLET_DRIVES, drive C: is the host root: a DOS path that is not there says where it
// was looked for. The BBS lies in a folder whose host path is a DOS path too.
TEST(DriveMapUnset, APathThatIsNotThereNamesTheHostRoot) {
  // mkdtemp replaces the six X's in the string itself, giving a folder name of eight characters.
  std::string root = (fs::temp_directory_path() / "QTXXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) {
    GTEST_SKIP() << "no temporary folder with an 8.3 name can be made";
  }
  // Scope guard: when the test ends, even after a failed expectation, the deleter removes the
  // folder and all it holds. The string itself is not freed.
  const std::unique_ptr<std::string, void (*)(std::string*)> removed(
      &root, [](std::string* path) { fs::remove_all(*path); });
  fs::create_directories(root + "/BBS");
  // Quillet is started through a link named QUILLET.EXE in its current directory, BBS.
  fs::create_symlink(quilletExecutable(), root + "/BBS/QUILLET.EXE");
  testing::ProgramStart start;
  start.program = root + "/BBS/QUILLET.EXE";
  start.arguments = {"QUILLET.EXE", "C:\\NOSUCH\\*.*", "C:\\PCB\\DIR1"};
  // The tool environment sets no QUILLET_DRIVES, which is the condition this test is about.
  start.environment = testing::toolEnvironment();
  start.directory = root + "/BBS";
  const testing::ProgramOutcome outcome = testing::runProgram(start);
  EXPECT_TRUE(holdsLine(outcome.out, "DOS Directory C:\\NOSUCH\\ doesn't exist!")) << outcome.out;
  EXPECT_EQ(outcome.err,
            "The archive argument reached Quillet as \"C:\\NOSUCH\\*.*\".\n"
            "C:\\NOSUCH is /NOSUCH on the host.\n"
            "QUILLET_DRIVES is not set, so drive C: is the host root /.\n");
}

// On a terminal of at least 80 x 25 the DOS screen is drawn; on a smaller one, which could not
// show it, the run writes plain lines.
TEST(Terminal, SmallerThanTheScreenGetsPlainLines) {
  struct Size {
    int columns;
    int rows;
    bool drawn;
  };
  // Sizes at and above 80 x 25, plus one short in each dimension, so both limits are checked.
  for (const Size size :
       {Size{80, 25, true}, Size{132, 43, true}, Size{79, 25, false}, Size{80, 24, false}}) {
    SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
    const Bbs bbs;
    nothing(bbs);
    testing::ProgramStart start =
        bbs.quilletStart({"C:\\UPLOAD\\*.*", "C:\\PCB\\DIR1"}, Bbs::RunWith{});
    // A TERM=dumb entry is swapped for xterm, so that the terminal size alone decides how the run
    // draws.
    for (auto& variable : start.environment) {
      if (variable == "TERM=dumb") {
        variable = "TERM=xterm";
      }
    }
    const testing::ProgramOutcome outcome = runOnTerminal(start, size.columns, size.rows);
    EXPECT_EQ(outcome.status, 0);
    // "\x1b[2J" is the ANSI sequence that clears the screen, expected only when the DOS screen is
    // drawn; a plain run must hold no escape character at all.
    EXPECT_EQ(outcome.out.find("\x1b[2J") != std::string::npos, size.drawn) << outcome.out;
    EXPECT_EQ(outcome.out.find('\x1b') == std::string::npos, !size.drawn) << outcome.out;
    EXPECT_NE(outcome.out.find("Processing file 1 of 1"), std::string::npos);
  }
}

}  // namespace
}  // namespace quillet::e2e

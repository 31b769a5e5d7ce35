// --help and --version as a Linux user types them: the same help screen and version block as the
// DOS forms (no parameters, /VER), at the home directory or from any shell, and nothing left on
// the drive.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/Bbs.h"

namespace quillet::e2e {
namespace {

enum class Started {
  kAtHome,    // from C:\BBS, through QUILLET.EXE
  kFromShell  // by the program's host path from an upload folder, without a drive map
};

struct Case {
  std::string name;
  std::vector<std::string> arguments;
  Started started;
  std::vector<std::string> dosForm;  // the run at home whose screen this one must show
  std::string shows;                 // a line of that screen
};

const std::vector<Case> kCases = {
    {"HelpAtHome", {"--help"}, Started::kAtHome, {}, "SYNTAX:  QUILLET <ARCHIVE> <DIRLIST>"},
    {"HelpFromShell", {"--help"}, Started::kFromShell, {}, "SYNTAX:  QUILLET <ARCHIVE> <DIRLIST>"},
    {"VersionAtHome", {"--version"}, Started::kAtHome, {"/VER"}, " Version: 3.0\n"},
    {"VersionFromShell", {"--version"}, Started::kFromShell, {"/VER"}, " Version: 3.0\n"},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class HelpAndVersion : public ::testing::TestWithParam<Case> {};

TEST_P(HelpAndVersion, ShowWhatTheDosFormShows) {
  const Case& c = GetParam();
  const Bbs bbs;
  const std::vector<std::string> before = bbs.tree();
  const ProgramOutcome dos = bbs.quillet(c.dosForm);
  ASSERT_NE(dos.out.find(c.shows), std::string::npos) << dos.out;

  const ProgramOutcome outcome = c.started == Started::kAtHome
                                     ? bbs.quillet(c.arguments)
                                     : runQuilletFromShell(c.arguments, bbs.host("UPLOAD"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, dos.out);
  EXPECT_EQ(bbs.tree(), before) << "no log, no work directory";
}

INSTANTIATE_TEST_SUITE_P(Options, HelpAndVersion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return param.param.name;
                         });

}  // namespace
}  // namespace quillet::e2e

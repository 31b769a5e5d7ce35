#include "run/Switches.h"

#include <gtest/gtest.h>

#include "dirfile/InfoTemplate.h"

namespace quillet {
namespace {

// The flags as one text, so that a table row states every field at once.
std::string flagsOf(const RunOptions& o) {
  std::string out;
  const std::pair<bool, const char*> flags[] = {
      {o.noLog, "NL"},        {o.infoLine, "INFO"},   {o.infoOnly, "IO"},   {o.cdRom, "CD"},
      {o.checkDizOnly, "CF"}, {o.checkPcbOnly, "CP"}, {o.replaceDiz, "RF"}, {o.replacePcb, "RP"},
  };
  for (const auto& [set, name] : flags) {
    if (set) {
      out += out.empty() ? name : std::string(" ") + name;
    }
  }
  return out;
}

TEST(Switches, CombineByTheirPriority) {
  struct Case {
    std::string switches;
    std::string flags;
  };
  const Case cases[] = {
      {"", ""},
      {"/NL", "NL"},
      {"/CD", "CD"},
      {"/CF", "CF"},
      {"/CP", "CP"},
      {"/RF", "RF"},
      {"/RP", "RP"},
      {"/INFO", "INFO"},
      {"/IO", "INFO IO"},
      {"/CD /CF /RP", "CD RP"},  // /CF ignored under /CD, the later ones still looked at
      {"/CD /RF", "CD"},         // /RF ignored under /CD
      {"/CD /RF /RP", "CD RP"},
      {"/IO /RP /CD", "INFO IO"},  // /IO cancels every mode
      {"/IO /CF /CP /RF /INFO /NL", "NL INFO IO"},
      {"/RF /INFO", "RF"},  // /INFO not examined behind /RF
      {"/CF /INFO", "CF"},
      {"/CP /INFO", "INFO CP"},
      {"/RP /INFO", "INFO RP"},
      {"/CF /CP /RF /RP", "CF"},  // priority /CF, /CP, /RF, /RP
      {"/CP /RF /RP", "CP"},
      {"/RF /RP", "RF"},
      {"/CD /CF /INFO", "INFO CD"},  // an ignored /CF does not stop /INFO
      {"/NL/INFO", "NL INFO"},       // found anywhere, blanks or not
      {"C:\\CD\\/RP", "RP"},         // "/RP" inside a path counts; "\\CD" does not
  };
  for (const auto& c : cases) {
    RunOptions options;
    evaluateSwitches("C:\\UP\\A.ZIP C:\\PCB\\DIR " + c.switches, options);
    EXPECT_EQ(flagsOf(options), c.flags) << c.switches;
    EXPECT_EQ(options.infoTemplate, "") << c.switches;
  }
}

TEST(Switches, TemplateIsReadOnlyWithAnInfoLine) {
  struct Case {
    std::string switches;
    std::string infoTemplate;
  };
  const Case cases[] = {
      {"/INFO /FMT:'@F0 X'", "Files:@fx"},     {"/IO /FMT:'@F0 X'", "Files:@fx"},
      {"/CP /INFO /FMT:'@F0 X'", "Files:@fx"}, {"/FMT:'@F0 X'", ""},
      {"/RF /INFO /FMT:'@F0 X'", ""},          {"/CF /INFO /FMT:'@F0 X'", ""},
      {"/FMT:'X /INFO'", "x /info"},  // switch text inside the template counts as the switch
  };
  for (const auto& c : cases) {
    RunOptions options;
    evaluateSwitches("A B " + c.switches, options);
    EXPECT_EQ(options.infoTemplate, c.infoTemplate) << c.switches;
  }
  RunOptions options;
  EXPECT_THROW(evaluateSwitches("A B /INFO /FMT:'@F1", options), InfoTemplateError);
}

TEST(Switches, WorkDriveIsTheTwoCharactersAfterWk) {
  struct Case {
    std::string line;
    std::string drive;
    bool given;
    bool valid;
  };
  const Case cases[] = {
      {"A B", "C:\\", false, true},  // the start drive
      {"A B /WKD:", "D:\\", true, true},
      {"A B /WKD: /NL", "D:\\", true, true},
      {"A B /WKDRIVE:", "DR\\", true, false},
      {"A B /WKD", "D\\", true, false},  // fewer than two characters follow
      {"A B /WK", "\\", true, false},
  };
  for (const auto& c : cases) {
    const WorkDriveChoice choice = chooseWorkDrive(c.line, std::string("C:\\BBS\0", 7));
    EXPECT_EQ(choice.drive, c.drive) << c.line;
    EXPECT_EQ(choice.given, c.given) << c.line;
    EXPECT_EQ(choice.valid, c.valid) << c.line;
  }
}

}  // namespace
}  // namespace quillet

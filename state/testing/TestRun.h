#pragma once

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/testing/Fakes.h"
#include "platform/testing/MemoryScreen.h"
#include "platform/testing/TempDrive.h"
#include "state/RunContext.h"

namespace quillet::testing {

// A run on temporary drives with an in-memory screen, scripted keys, a fake clock and an
// interpreter that records command lines (or hands them on to a real one).
struct TestRun {
  explicit TestRun(bool withDriveD = false, CommandInterpreter* shell = nullptr)
      : drive(withDriveD),
        environment("", {}),
        platform{drive.fs(), screen,      keyboard,
                 clock,      environment, shell != nullptr ? *shell : recorder},
        run(platform) {}

  TempDrive drive;
  MemoryScreen screen;
  ScriptedKeyboard keyboard;
  FakeClock clock;
  FakeEnvironment environment;
  RecordingInterpreter recorder;
  Platform platform;
  RunContext run;
};

}  // namespace quillet::testing

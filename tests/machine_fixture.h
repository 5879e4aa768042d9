// The machine as a test starts it: the whole machine reset onto a
// headless host. By default no mouse driver and no FM driver are
// resident (tests install their own or ask for them in the settings).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#include "platform/machine_reset.h"
#include "platform/settings.h"

namespace test {

inline machine::Settings BareMachine() {
  machine::Settings settings;
  settings.host = machine::Settings::HostKind::kHeadless;
  settings.mouse_driver = false;
  settings.fm_driver_interrupt.reset();
  return settings;
}

// Resets the machine onto a headless host that follows steps; returns
// that host, which lives until the next reset.
inline host::HeadlessHost& ResetTestMachine(std::vector<host::ScriptStep> steps = {},
                                            const machine::Settings& settings = BareMachine()) {
  auto headless = std::make_unique<host::HeadlessHost>(std::move(steps));
  host::HeadlessHost& installed = *headless;
  machine::ResetMachine(std::move(headless), settings);
  return installed;
}

// A fixture for tests that only need a fresh, bare machine.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestMachine(); }
};

}  // namespace test

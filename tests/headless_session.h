// A session of the program's own code on the headless host, in a scratch
// directory: the test's script drives the mouse and the keyboard, and the
// pointer starts hidden, as after the mouse driver's reset.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/mouse_services.h"
#include "platform/host/script.h"
#include "platform/machine/dos.h"
#include "tests/dialog_script.h"
#include "tests/dos_scratch_directory.h"
#include "tests/machine_fixture.h"

class HeadlessSession : public DosScratchDirectory {
 protected:
  void SetUp() override {
    DosScratchDirectory::SetUp();
    test::ResetTestMachine();
  }
  void TearDown() override {
    test::ResetTestMachine();
    DosScratchDirectory::TearDown();
  }

  // A fresh machine with the mouse driver on a host following the script;
  // the pointer is hidden (level -1), as after the mouse driver's reset.
  static void UseScript(const std::string& text) {
    std::vector<std::string> errors;
    auto steps = host::ParseScript(text, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    machine::Settings settings = test::BareMachine();
    settings.mouse_driver = true;
    test::ResetTestMachine(std::move(steps), settings);
    MouseReset();
  }

  static void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteHostFile(name, "");
  }
  // Files named like the dialog's entries: F000.SBI, F001.SBI, ...
  static std::string NumberedName(int j, const char* extension = "SBI") {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.%s", j, extension);
    return name;
  }
};

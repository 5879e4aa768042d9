// A session of the program's own code on the headless host, in a scratch
// directory: the test's script drives the mouse and the keyboard, and the
// pointer starts hidden, as after the mouse driver's reset.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/mouse_services.h"
#include "platform/graphics/graphics.h"
#include "platform/host/headless_host.h"
#include "platform/host/script.h"
#include "platform/machine/dos.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/memory.h"
#include "platform/mouse/mouse_driver.h"
#include "tests/dos_scratch_directory.h"

class HeadlessSession : public DosScratchDirectory {
 protected:
  void SetUp() override {
    DosScratchDirectory::SetUp();
    machine::ClearMemory();
    machine::ResetInterrupts();
    dos::ResetMemoryArena();
    dos::ClearKeyboard();
    dos::LimitDiskSpace(-1);
    dos::FailNextClose(dos::kNoError);
    gfx::ResetForTest();
    mouse::InstallDriver();
  }
  void TearDown() override {
    host::SetHost(nullptr);
    machine::ResetInterrupts();
    dos::ClearKeyboard();
    dos::LimitDiskSpace(-1);
    dos::FailNextClose(dos::kNoError);
    DosScratchDirectory::TearDown();
  }

  // The script for what follows, with an empty keyboard buffer unless
  // kKeepKeys; the pointer is hidden (level -1).
  static constexpr bool kKeepKeys = true;
  void UseScript(const std::string& text, bool keep_keys = false) {
    std::vector<std::string> errors;
    auto steps = host::ParseScript(text, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    host::SetHost(std::make_unique<host::HeadlessHost>(std::move(steps)));
    if (!keep_keys) dos::ClearKeyboard();
    MouseReset();
  }

  static void MakeFiles(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteHostFile(name, "");
  }
  // Entry j of a listing: a point inside its name's column and row.
  static std::string PressOnEntry(int j) {
    return "press " + std::to_string(60 + 55 * (j / 27) - 10) + " " + std::to_string(20 + 12 * (j % 27)) + "\n";
  }
  // Files named like the dialog's entries: F000.SBI, F001.SBI, ...
  static std::string NumberedName(int j, const char* extension = "SBI") {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.%s", j, extension);
    return name;
  }
};

// Script lines for the dialog's and the question's buttons.
inline const std::string kClickCancel = "click 594 293\n";
inline const std::string kClickLower = "click 594 329\n";

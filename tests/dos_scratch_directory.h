// A fresh directory to run a DOS service test in: made in the system's
// temporary directory, entered for the test, removed afterwards. Files
// the test left open are closed first.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/dos.h"
#include "tests/run_binary.h"

class DosScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    directory_ = MakeTemporaryDirectory();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    dos::CloseAllFiles();
    dos::ResetDirectories();  // no record of this folder's scratch files outlives it
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

  static void WriteHostFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string ReadHostFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // DOS's read-only attribute: no write permission on the host.
  static void MakeReadOnly(const std::string& name) { ::chmod(name.c_str(), 0444); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

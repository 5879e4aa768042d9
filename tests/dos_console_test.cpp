// Console output, the keyboard buffer and the ways the program ends.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/dos.h"

namespace {

TEST(DosConsole, PrintsCodePage437AsUtf8Lines) {
  const std::pair<std::string, std::string> cases[] = {
      {"Nicht gen\x81gend Speicher verf\x81gbar", "Nicht genügend Speicher verfügbar\n"},
      {"\x9A"
       "berschreiben?",
       "Überschreiben?\n"},
      {"l\x94schen = Del", "löschen = Del\n"},
      {"", "\n"},
  };
  for (const auto& [cp437, utf8] : cases) {
    ::testing::internal::CaptureStdout();
    dos::ConsoleWriteLine(cp437);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), utf8);
  }
  ::testing::internal::CaptureStdout();
  dos::ConsoleWrite("a\x84");
  dos::ConsoleWrite("b");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "aäb");
}

TEST(DosKeyboard, CodesComeInTheOrderTheyWerePushed) {
  dos::ClearKeyboard();
  EXPECT_FALSE(dos::KeyAvailable());
  EXPECT_EQ(dos::ReadKey(), 0);
  dos::PushKeyCodes({'a', 0, 83, '1'});
  for (uint8_t code : {uint8_t('a'), uint8_t(0), uint8_t(83)}) {
    ASSERT_TRUE(dos::KeyAvailable());
    EXPECT_EQ(dos::ReadKey(), code);
  }
  dos::ClearKeyboard();
  EXPECT_FALSE(dos::KeyAvailable());
}

TEST(DosKeyboard, TheBufferHoldsFifteenKeysAndDropsTheRest) {
  dos::ClearKeyboard();
  // Fourteen letters and an extended key fill it; an extended key counts
  // as one key, its two codes read one by one.
  for (int i = 0; i < 14; ++i) dos::PushKey(uint8_t('a' + i));
  dos::PushExtendedKey(83);
  dos::PushKey('z');
  dos::PushExtendedKey(71);
  std::vector<uint8_t> read;
  while (dos::KeyAvailable()) read.push_back(dos::ReadKey());
  std::vector<uint8_t> expected;
  for (int i = 0; i < 14; ++i) expected.push_back(uint8_t('a' + i));
  expected.insert(expected.end(), {0, 83});
  EXPECT_EQ(read, expected);
  // Once read, the buffer takes keys again; the owed scan code of a read
  // 0 is still handed out when the buffer is full behind it.
  for (int i = 0; i < 15; ++i) dos::PushExtendedKey(uint8_t(59 + i));
  EXPECT_EQ(dos::ReadKey(), 0);
  dos::PushKey('x');
  EXPECT_EQ(dos::ReadKey(), 59);
  dos::ClearKeyboard();
}

// Exit hooks write here, so that the order they ran in can be seen.
void FirstHook() { std::fputs("first;", stderr); }
void SecondHook() { std::fputs("second;", stderr); }

class DosProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DosProgramEnd, RunTimeErrorReportsCodeAndSiteAndExitsWithTheCode) {
  const struct {
    uint16_t code;
    uint16_t site;
    const char* line;
  } cases[] = {
      {100, 0x00A3, "^Runtime error 100 at 1000:00A3\\.\n$"},
      {101, 0x1F2E, "^Runtime error 101 at 1000:1F2E\\.\n$"},
      {2, 0x0000, "^Runtime error 2 at 1000:0000\\.\n$"},
      {5, 0xFFFF, "^Runtime error 5 at 1000:FFFF\\.\n$"},
  };
  for (const auto& c : cases) {
    // The report goes to the console (stdout); the test watches stderr.
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          ::dup2(2, 1);
          dos::RunTimeError(c.code, c.site);
        },
        ::testing::ExitedWithCode(c.code), c.line);
  }
}

TEST_F(DosProgramEnd, EndProgramRunsTheHooksLastAddedFirst) {
  EXPECT_EXIT(
      {
        dos::AddExitHook(FirstHook);
        dos::AddExitHook(SecondHook);
        dos::EndProgram(7);
      },
      ::testing::ExitedWithCode(7), "^second;first;$");
  EXPECT_EXIT(
      {
        dos::AddExitHook(FirstHook);
        std::fflush(stdout);
        ::dup2(2, 1);
        dos::RunTimeError(4, 0x10);
      },
      ::testing::ExitedWithCode(4), "^Runtime error 4 at 1000:0010\\.\nfirst;$");
}

}  // namespace

// A window host's order of keys and clicks: a click behind keys waits
// until the program has read them, and only while it reads them.
#include "platform/host/keys_before_clicks.h"

#include <gtest/gtest.h>

#include "platform/machine/dos.h"
#include "tests/machine_fixture.h"

namespace {

class HostKeysBeforeClicks : public test::MachineTest {
 protected:
  // One read of the mouse in which keys arrive and then a click.
  void ReadWithKeysAndClick(const char* keys) {
    order_.ReadStarts();
    for (const char* key = keys; *key; ++key) dos::PushKey(uint8_t(*key));
    click_waits_ = order_.MustWait();
    EXPECT_TRUE(order_.ProgramTakesKeys() || *keys == 0);
    order_.ReadEnds();
  }
  // The next read: true when the click goes to the program now.
  bool ClickGoesAtNextRead() {
    order_.ReadStarts();
    bool goes = order_.MayGo();
    order_.ReadEnds();
    return goes;
  }
  host::KeysBeforeClicks order_;
  bool click_waits_ = false;
};

TEST_F(HostKeysBeforeClicks, AClickWaitsUntilTheKeysBeforeItAreRead) {
  ReadWithKeysAndClick("probe");
  ASSERT_TRUE(click_waits_);
  std::string read;
  // The file dialog: one key, then a reading of the mouse.
  while (true) {
    read += char(dos::ReadKey());
    if (ClickGoesAtNextRead()) break;
    ASSERT_LT(read.size(), 5u) << "the click is held past the keys";
  }
  EXPECT_EQ(read, "probe");
  // An extended key is two codes, read one by one.
  dos::PushExtendedKey(83);
  ReadWithKeysAndClick("");
  ASSERT_TRUE(click_waits_);
  EXPECT_EQ(dos::ReadKey(), 0);
  EXPECT_FALSE(ClickGoesAtNextRead());
  EXPECT_EQ(dos::ReadKey(), 83);
  EXPECT_TRUE(ClickGoesAtNextRead());
}

TEST_F(HostKeysBeforeClicks, AProgramThatReadsNoKeysIsNotKeptFromItsClicks) {
  ReadWithKeysAndClick("abc");  // typed on the editor screen, kept for the next Save
  ASSERT_TRUE(click_waits_);
  EXPECT_TRUE(ClickGoesAtNextRead());
  // And with keys left waiting, the host may sleep again.
  order_.ReadStarts();
  EXPECT_FALSE(order_.ProgramTakesKeys());
  order_.ReadEnds();
  // With no keys at all a click never waits.
  dos::ClearKeyboard();
  ReadWithKeysAndClick("");
  EXPECT_FALSE(click_waits_);
}

}  // namespace

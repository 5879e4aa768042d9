// The policy every host keeps between two mouse reads: presents only of
// changed pixels and at most once a refresh, the waits, the sound's rest
// and its clock while no output pulls, and the close sequence's clicks
// landing on the editor's own buttons.
#include <gtest/gtest.h>

#include <cstdint>

#include "editor/editor_loop.h"
#include "editor/file_dialog.h"
#include "platform/graphics/graphics.h"
#include "platform/host/host_core.h"
#include "tests/machine_fixture.h"

namespace {

class HostCoreTest : public test::MachineTest {
 protected:
  void SwitchGraphicsOn() { gfx::Init(gfx::kVgaDriver, gfx::kVgaHighMode, ""); }
};

TEST_F(HostCoreTest, APresentComesOnlyForChangedPixelsAndAtMostOnceAnInterval) {
  SwitchGraphicsOn();
  host::PresentPacer pacer;
  pacer.set_interval_ms(16);
  EXPECT_TRUE(pacer.Due(1000)) << "nothing shown yet";
  pacer.Presented(1000);
  EXPECT_FALSE(pacer.Due(1100));
  // Drawn again as it was (the file dialog at every reading): no present.
  gfx::PutPixel(10, 10, gfx::Colour(gfx::PixelAt(10, 10)));
  EXPECT_FALSE(pacer.Due(1200));
  EXPECT_EQ(pacer.DueInMs(1200), -1);
  // A pixel changes: due, but not before the interval is over.
  pacer.Presented(2000);
  gfx::PutPixel(10, 10, gfx::Colour(gfx::PixelAt(10, 10) ^ 1));
  EXPECT_FALSE(pacer.Due(2005));
  EXPECT_EQ(pacer.DueInMs(2005), 11);
  EXPECT_TRUE(pacer.Due(2016));
  pacer.Presented(2016);
  // A palette entry is a change too; a window shown again always presents.
  gfx::SetPalette(1, gfx::Colour(9));
  EXPECT_TRUE(pacer.Due(2100));
  pacer.Presented(2100);
  pacer.ShowAgain();
  EXPECT_TRUE(pacer.Due(2101));
}

TEST(HostCoreWait, AReadWaitsForTheNextEventUnlessSomethingFallsDue) {
  struct Case {
    const char* what;
    host::WaitInputs in;
    int64_t wait;
  };
  host::WaitInputs idle;
  host::WaitInputs sounding;
  sounding.sounding = true;
  host::WaitInputs sounding_long = sounding;
  sounding_long.idle_reads = host::kReadsBeforeLongWait + 1;
  host::WaitInputs output_low = sounding;
  output_low.output_due_ms = 2;
  host::WaitInputs present_soon = sounding_long;
  present_soon.present_due_ms = 3;
  host::WaitInputs rest;
  rest.rest_due_ms = 2500;
  host::WaitInputs title;
  title.title_due_ms = 1200;
  title.rest_due_ms = 2500;
  const Case cases[] = {
      {"idle", idle, -1},
      {"sounding", sounding, host::kIdleWaitMs},
      {"sounding, long idle", sounding_long, host::kLongIdleWaitMs},
      {"a pushed output running low", output_low, 2},
      {"a present held back", present_soon, 3},
      {"the output let go later", rest, 2500},
      {"a title message running out first", title, 1200},
  };
  for (const Case& c : cases) EXPECT_EQ(host::WaitMs(c.in), c.wait) << c.what;
}

TEST(HostCoreSound, TheOutputGoesOnlyAfterItsHoldOfRest) {
  host::SoundRest rest(3000);
  rest.Observe(0, false);
  EXPECT_EQ(rest.DueInMs(0), -1);
  rest.Observe(100, true);
  EXPECT_FALSE(rest.OutputMayGo(3000));
  EXPECT_EQ(rest.DueInMs(3000), 100);
  EXPECT_TRUE(rest.OutputMayGo(3100));
  rest.Observe(3200, false);  // a note: the rest starts over
  rest.Observe(3300, true);
  EXPECT_FALSE(rest.OutputMayGo(6000));
  EXPECT_TRUE(rest.OutputMayGo(6300));
}

// A source that counts what it is asked for.
class CountingSource : public host::AudioSource {
 public:
  void Render(int16_t*, int frames) override { rendered += uint64_t(frames); }
  bool Resting() const override { return resting; }
  void Pass(uint64_t frames) override { passed += frames; }
  bool resting = false;
  uint64_t rendered = 0, passed = 0;
};

TEST(HostCoreSound, WithoutAnOutputTheSourceKeepsTheWallClocksTime) {
  CountingSource source;
  host::SilentClock clock;
  clock.Start(1000);
  clock.CatchUp(&source, 1250);
  EXPECT_EQ(source.rendered, 250u * host::kOutputRate / 1000) << "sounding: rendered into nothing";
  source.resting = true;
  clock.CatchUp(&source, 61250);
  EXPECT_EQ(source.passed, 60000u * host::kOutputRate / 1000) << "resting: its clock moved on, all of it";
  source.resting = false;
  clock.CatchUp(&source, 121250);
  EXPECT_EQ(source.rendered, (250u + 1000u) * host::kOutputRate / 1000) << "at most a second rendered at once";
}

// The clicks a closed window sends land on the editor's Exit button and on
// the dialogs' " Abbruch ", and nowhere else the editor reacts to.
TEST(HostCoreClosing, TheCloseClicksLandOnTheEditorsOwnButtons) {
  const ScreenBox exit_button = kExitButton, cancel_button = kCancelButton;
  auto inside = [](const ScreenBox& b, int16_t x, int16_t y) { return b.Holds(x, y); };
  EXPECT_TRUE(inside(exit_button, host::kCloseExitX, host::kCloseExitY));
  EXPECT_TRUE(inside(cancel_button, host::kCloseCancelX, host::kCloseCancelY));
  host::CloseSequence sequence;
  int exits = 0, cancels = 0;
  for (int read = 0; read < 16; ++read) {
    const host::MouseState state = sequence.Next();
    const bool on_exit = inside(exit_button, state.x, state.y);
    const bool on_cancel = inside(cancel_button, state.x, state.y);
    EXPECT_TRUE(on_exit || on_cancel) << "read " << read;
    if (state.buttons == 0) {
      EXPECT_TRUE(on_cancel) << "every release on Abbruch, read " << read;
    }
    if (state.buttons != 0) (on_exit ? exits : cancels) += 1;
  }
  EXPECT_EQ(exits, 4);
  EXPECT_EQ(cancels, 4);
}

}  // namespace

// The host's mouse contract as ButtonQueue keeps it: every button change
// reported in order, each state for kReadsPerButtonState reads, chords as
// one state, the pointer frozen while a change is reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/button_queue.h"

namespace {

struct Seen {
  uint16_t buttons;
  int16_t x, y;
  bool operator==(const Seen& o) const { return buttons == o.buttons && x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.buttons << ", " << s.x << ", " << s.y << "}";
}

struct Case {
  const char* name;
  // Events before each read, by read number.
  std::vector<std::function<void(host::ButtonQueue&)>> before_read;
  std::vector<Seen> reads;
};

TEST(HostButtonQueueTest, EveryChangeIsReportedInOrderForItsReads) {
  using Q = host::ButtonQueue;
  static_assert(host::kReadsPerButtonState == 2, "the table below spells two reads per state");
  const Case cases[] = {
      {"a click between two reads is a press, then a release",
       {[](Q& q) {
         q.Press(1, 10, 20);
         q.Release(1, 10, 20);
       }},
       {{1, 10, 20}, {1, 10, 20}, {0, 10, 20}, {0, 10, 20}, {0, 10, 20}}},
      {"two clicks before a read are both kept",
       {[](Q& q) {
         q.Press(1, 10, 20);
         q.Release(1, 10, 20);
         q.Press(2, 30, 40);
         q.Release(2, 30, 40);
       }},
       {{1, 10, 20}, {1, 10, 20}, {0, 10, 20}, {0, 10, 20}, {2, 30, 40}, {2, 30, 40}, {0, 30, 40}, {0, 30, 40}}},
      {"buttons going down together are one chord",
       {[](Q& q) {
         q.Press(1, 5, 5);
         q.Press(2, 6, 6);
         q.Release(1, 6, 6);
         q.Release(2, 6, 6);
       }},
       {{3, 6, 6}, {3, 6, 6}, {2, 6, 6}, {2, 6, 6}, {0, 6, 6}, {0, 6, 6}}},
      {"a chord reported already is not widened: the next button is a new state",
       {[](Q& q) { q.Press(1, 5, 5); }, {}, [](Q& q) { q.Press(2, 5, 5); }},
       {{1, 5, 5}, {1, 5, 5}, {3, 5, 5}, {3, 5, 5}, {3, 5, 5}}},
      {"a held press stays; the pointer is frozen while the change is reported, then follows",
       {[](Q& q) { q.Press(1, 100, 100); }, [](Q& q) { q.Move(200, 210); }, [](Q& q) { q.Move(300, 310); }},
       {{1, 100, 100}, {1, 100, 100}, {1, 300, 310}, {1, 300, 310}}},
      {"a release meets the pointer where it happened",
       {[](Q& q) { q.Press(4, 1, 2); },
        {},
        {},
        [](Q& q) {
          q.Move(7, 8);
          q.Release(4, 9, 9);
        }},
       {{4, 1, 2}, {4, 1, 2}, {4, 1, 2}, {0, 9, 9}, {0, 9, 9}}},
      {"states held by hand last exactly their reads and are not merged",
       {[](Q& q) {
         q.Hold({1, 3, 3}, 1);
         q.Hold({3, 3, 3}, 3);
         q.Hold({0, 3, 3}, 1);
       }},
       {{1, 3, 3}, {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, {0, 3, 3}, {0, 3, 3}}},
  };
  for (const Case& c : cases) {
    Q queue;
    std::vector<Seen> seen;
    for (size_t read = 0; read < c.reads.size(); ++read) {
      if (read < c.before_read.size() && c.before_read[read]) c.before_read[read](queue);
      host::MouseState s = queue.Read();
      seen.push_back({s.buttons, s.x, s.y});
    }
    EXPECT_EQ(seen, c.reads) << c.name;
    EXPECT_FALSE(queue.Busy()) << c.name << ": all reported";
  }
}

TEST(HostButtonQueueTest, BusyUntilTheLastReadOfTheLastChange) {
  host::ButtonQueue queue;
  EXPECT_FALSE(queue.Busy());
  queue.Press(1, 0, 0);
  queue.Release(1, 0, 0);
  int reads = 0;
  while (queue.Busy()) {
    queue.Read();
    ++reads;
  }
  EXPECT_EQ(reads, 2 * host::kReadsPerButtonState) << "a host that sleeps only when not busy loses nothing";
  EXPECT_EQ(queue.LatestButtons(), 0);
}

}  // namespace

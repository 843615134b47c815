// Timer rules on the virtual clock, as one table: each case scripts a timer and
// lists the virtual times at which it ticked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/unit/platform/PlatformTest.h"

namespace {

class Timers : public PlatformTest {};

using Ticks = std::vector<std::int64_t>;

struct TimerCase {
  const char* rule;
  // Sets the timer up and moves the clock; the timer records every tick.
  std::function<void(TTimer& timer, const Ticks& ticks)> script;
  Ticks expected;
};

// Each script gets the timer with its recording handler already set, so a script that replaces
// OnTimer must call the old one to keep the ticks.
TEST_F(Timers, FollowTheToolkitRules) {
  const TimerCase cases[] = {
      {"enabled from birth with an interval of a second",
       [](TTimer&, const Ticks&) { AdvanceClock(3500); },
       {1000, 2000, 3000}},
      {"enabling starts a new interval",
       [](TTimer& t, const Ticks&) {
         // Disabled at 0 and enabled at 500, the 2000 interval gives ticks at 2500 and 4500.
         t.SetEnabled(false);
         t.SetInterval(2000);
         AdvanceClock(500);
         t.SetEnabled(true);
         AdvanceClock(4500);
       },
       {2500, 4500}},
      {"disabling and enabling again restarts the interval",
       [](TTimer& t, const Ticks&) {
         t.SetInterval(2000);
         AdvanceClock(1500);
         // Toggling at 1500 restarts the 2000 interval: 3500, then 5500.
         t.SetEnabled(false);
         t.SetEnabled(true);
         AdvanceClock(4500);
       },
       {3500, 5500}},
      {"setting the current values changes nothing",
       [](TTimer& t, const Ticks&) {
         t.SetInterval(2000);
         AdvanceClock(1500);
         // Neither call restarts anything, so the ticks stay at 2000 and 4000.
         t.SetEnabled(true);
         t.SetInterval(2000);
         AdvanceClock(3000);
       },
       {2000, 4000}},
      {"a new interval starts at once",
       [](TTimer& t, const Ticks&) {
         t.SetInterval(2000);
         AdvanceClock(1500);
         // At 1500 the 500 interval counts from now: 2000, 2500, 3000.
         t.SetInterval(500);
         AdvanceClock(1600);
       },
       {2000, 2500, 3000}},
      {"an interval set while disabled waits for the enabling",
       [](TTimer& t, const Ticks&) {
         t.SetEnabled(false);
         t.SetInterval(300);
         AdvanceClock(1000);
         // The 300 interval counts from the enabling at 1000: 1300, 1600.
         t.SetEnabled(true);
         AdvanceClock(700);
       },
       {1300, 1600}},
      {"interval 0 stops the timer",
       [](TTimer& t, const Ticks&) {
         AdvanceClock(1000);
         t.SetInterval(0);
         AdvanceClock(5000);
       },
       {1000}},
      {"a handler that disables its own timer gets no further tick",
       [](TTimer& t, const Ticks&) {
         t.SetInterval(2000);
         // The wrapper keeps the recording handler as inner and calls it before disabling.
         t.OnTimer = [&t, inner = t.OnTimer] {
           inner();
           t.SetEnabled(false);
         };
         AdvanceClock(10000);
       },
       {2000}},
      {"a late tick is made up once, never in a burst",
       [](TTimer& t, const Ticks& ticks) {
         t.SetInterval(2000);
         t.OnTimer = [&ticks, inner = t.OnTimer] {
           inner();
           // The first tick, at 2000, sleeps to 9000; the ticks due at 4000, 6000 and 8000 become
           // one at 9000, and the interval counts on from there.
           if (ticks.size() == 1) Sleep(7000);  // a long handler
         };
         AdvanceClock(14000);
       },
       {2000, 9000, 11000, 13000}},
      {"a handler that pumps does not re-enter its own timer",
       [](TTimer& t, const Ticks& ticks) {
         t.SetInterval(2000);
         t.OnTimer = [&ticks, inner = t.OnTimer] {
           inner();
           if (ticks.size() > 1) return;
           // At 4500 the tick due at 4000 is not delivered inside this handler, and the next one
           // comes at 6000.
           Sleep(2500);
           Application.ProcessMessages();
         };
         AdvanceClock(8000);
       },
       {2000, 6000, 8000}},
      {"a suspended timer keeps the time left and ticks after it once resumed",
       [](TTimer& t, const Ticks&) {
         t.SetInterval(2000);
         AdvanceClock(2700);  // 1300 left
         t.Suspend();
         AdvanceClock(10000);
         EXPECT_TRUE(t.Suspended());
         EXPECT_TRUE(t.Enabled());
         // Resumed at 12700, the 1300 kept gives a tick at 14000, then whole intervals.
         t.Resume();
         AdvanceClock(4000);
       },
       {2000, 14000, 16000}},
      {"suspending twice keeps the first time left; enabling leaves it suspended",
       [](TTimer& t, const Ticks&) {
         AdvanceClock(400);
         t.Suspend();
         AdvanceClock(300);
         // Suspended at 400 with 600 left; this second call at 700 changes nothing, so resuming at
         // 5700 ticks at 6300, and the repeated Resume is ignored too.
         t.Suspend();
         t.SetEnabled(true);
         AdvanceClock(5000);
         t.Resume();
         t.Resume();
         AdvanceClock(1700);
       },
       {6300, 7300}},
      {"disabling drops the kept time; a disabled timer is not suspended",
       [](TTimer& t, const Ticks&) {
         AdvanceClock(400);
         t.Suspend();
         t.SetEnabled(false);
         // Disabling at 400 ends the suspension; Suspend and Resume on a disabled timer do
         // nothing, so enabling at 1400 ticks a whole second later.
         EXPECT_FALSE(t.Suspended());
         t.Suspend();
         t.Resume();
         AdvanceClock(1000);
         t.SetEnabled(true);
         AdvanceClock(1000);
       },
       {2400}},
      {"a new interval set while suspended follows the kept time",
       [](TTimer& t, const Ticks&) {
         AdvanceClock(800);
         t.Suspend();
         t.SetInterval(300);
         AdvanceClock(1000);
         // 200 were left at 800; resumed at 1800 they give 2000, then the new 300 interval gives
         // 2300.
         t.Resume();
         AdvanceClock(600);
       },
       {2000, 2300}},
      {"ticks come only when events are pumped",
       [](TTimer& t, const Ticks& ticks) {
         t.SetInterval(100);
         Sleep(1000);
         EXPECT_TRUE(ticks.empty());
         // The clock passed ten intervals without pumping, yet this one pump gives a single tick.
         Application.ProcessMessages();
       },
       {1000}},
  };
  for (const TimerCase& c : cases) {
    // UseVirtualClock starts each case again, with times counted from 0 as the expected lists
    // show.
    UseVirtualClock();
    Ticks ticks;
    TTimer timer;
    timer.OnTimer = [&ticks] { ticks.push_back(ClockNow()); };
    c.script(timer, ticks);
    EXPECT_EQ(ticks, c.expected) << c.rule;
  }
}

TEST_F(Timers, DefaultsAreASecondAndEnabled) {
  TTimer timer;
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_TRUE(timer.Enabled());
}

TEST_F(Timers, TimersAndScheduledActionsRunInTimeOrder) {
  std::vector<std::string> log;
  auto note = [&log](const std::string& what) {
    log.push_back(what + "@" + std::to_string(ClockNow()));
  };
  TTimer slow, fast;
  slow.SetInterval(2000);
  fast.SetInterval(1500);
  slow.OnTimer = [&] { note("slow"); };
  fast.OnTimer = [&] { note("fast"); };
  ScheduleAt(3000, [&] { note("action"); });
  ScheduleAt(500, [&] { note("early"); });
  // At 3000 the action was scheduled at setup, before fast's second tick was scheduled at 1500, so
  // it runs first.
  AdvanceClock(4000);
  // At one instant, what was scheduled first runs first.
  EXPECT_EQ(log, (std::vector<std::string>{"early@500", "fast@1500", "slow@2000", "action@3000",
                                           "fast@3000", "slow@4000"}));
  EXPECT_EQ(ClockNow(), 4000);
}

TEST_F(Timers, SleepMovesVirtualTimeAtOnce) {
  const std::int64_t start = ClockNow();
  Sleep(70000);
  EXPECT_EQ(ClockNow(), start + 70000);
  // A negative duration leaves the clock where it is.
  Sleep(-5);
  EXPECT_EQ(ClockNow(), start + 70000);
}

TEST_F(Timers, TimerFreedInsideItsOwnHandlerTicksNoMore) {
  int ticks = 0;
  auto timer = std::make_unique<TTimer>();
  timer->OnTimer = [&] {
    ++ticks;
    // The handler destroys its own timer while running; no further tick may follow in the
    // remaining time.
    timer.reset();
  };
  AdvanceClock(5000);
  EXPECT_EQ(ticks, 1);
}

}  // namespace

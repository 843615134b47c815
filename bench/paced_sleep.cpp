// A trial of the change proposed for the platform's Sleep, linked only into
// level_run_paced_bench (through -Wl,--wrap=_Z5Sleepi): each wait ends at a
// deadline counted from where the previous wait ended, not from when this one
// was asked for, so the drawing and pumping between the waits of a water run no
// longer add up. A wait whose deadline has already passed returns at once, so a
// late wake-up is made up by the next steps; once the run is more than
// CatchUpLimit behind (a dialog was open, a long handler ran), the wait starts
// afresh from now: a run that fell far behind is not made up in a burst.
#include <time.h>

#include <cstdint>

namespace {

constexpr std::int64_t NanosPerMilli = 1000000;
constexpr std::int64_t NanosPerSecond = 1000000000;
// At most five 50 ms strips drawn without a pause after a stall.
constexpr std::int64_t CatchUpLimit = 250 * NanosPerMilli;

std::int64_t MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * NanosPerSecond + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
  const timespec at{time_t(deadline / NanosPerSecond), long(deadline % NanosPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

std::int64_t lastDeadline = 0;

}  // namespace

extern "C" void __wrap__Z5Sleepi(std::int32_t ms) {
  if (ms <= 0) return;
  const std::int64_t now = MonotonicNanos();
  const std::int64_t wait = ms * NanosPerMilli;
  std::int64_t deadline = lastDeadline + wait;
  if (lastDeadline == 0 || now - deadline > CatchUpLimit) deadline = now + wait;
  SleepUntil(deadline);
  lastDeadline = deadline;
}

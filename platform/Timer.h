// A timer on the one clock (Clock.h), and the handler type that timers and
// controls share.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

using TNotifyEvent = std::function<void()>;

// Enabling starts a new interval; setting the current value changes nothing; a
// handler that disables its own timer gets no further tick; late ticks are
// never made up in bursts.
class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t ms);  // restarts the interval when enabled and changed
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Stops an enabled timer and keeps the time left in its interval; Resume
  // ticks after that time, then every Interval again. Disabling the timer drops
  // what was kept; enabling an enabled timer leaves it suspended.
  void Suspend();
  void Resume();
  bool Suspended() const;
  TNotifyEvent OnTimer;

  struct Impl;  // the clock's side (platform internal)

 private:
  std::int32_t interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<Impl> impl_;
};

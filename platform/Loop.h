// The platform's plumbing of time: the Qt side of a timer, the virtual clock's
// bookkeeping and the event loops both clocks drive. Only platform sources
// include this; it stands below pictures and controls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Timer.h"

class QTimer;

struct TTimer::Impl {
  TTimer* owner = nullptr;
  bool virtualClock = false;
  // Virtual clock.
  bool armed = false;
  std::int64_t due = 0;
  std::uint64_t order = 0;
  bool inHandler = false;
  bool* destroyed = nullptr;
  // Suspended: the time that was left in the interval.
  bool suspended = false;
  std::int64_t left = 0;
  // Real clock. A resumed timer runs its first interval short.
  std::unique_ptr<QTimer> qtimer;
  bool shortened = false;

  void Fire();  // runs OnTimer guarded, unless it is already running
};

// Virtual clock internals (Clock.cpp).
void ArmVirtualTimer(TTimer::Impl& timer);
void DisarmVirtualTimer(TTimer::Impl& timer);
void ForgetVirtualTimer(TTimer::Impl& timer);
// Pumps events and runs every timer tick and scheduled action that is due now,
// in time order, pumping after each.
void PumpVirtualTime();
// The earliest time anything can happen next, if anything is scheduled.
std::optional<std::int64_t> NextVirtualEvent();
void SetVirtualNow(std::int64_t now);

// Event loops (Loop.cpp). Handles events until finished() holds. Real
// clock: blocks until input or a timer; virtual clock: jumps from one due timer
// or action to the next.
void RunEventLoop(const std::function<bool()>& finished);
// Lets every running loop re-check its condition (after a close or Terminate).
void WakeEventLoops();
// The program's end: every running loop stops once the running handler returns,
// and a modal showing returns at once. RestartEventLoops clears it, so that a
// test can build a fresh set of windows in the same process.
void EndEventLoops();
bool EventLoopsEnded();
void RestartEventLoops();
// Raises EInvalidOperation unless TApplication::Initialize has run.
void RequireApplication();

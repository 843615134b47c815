// The one clock: the system's steady clock, or a virtual one that tests move by
// hand. On the virtual clock, timers and scheduled actions run in time order
// whenever events are pumped.
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Errors.h"
#include "platform/Loop.h"
#include "runtime/Runtime.h"

namespace {

bool virtualClock = false;
std::int64_t virtualNow = 0;
std::uint64_t lastOrder = 0;
std::vector<TTimer::Impl*> timers;

struct ScheduledAction {
  std::int64_t due;
  std::uint64_t order;
  std::function<void()> action;
};
std::vector<ScheduledAction> actions;

const auto realStart = std::chrono::steady_clock::now();

// What is due first: a timer (timer set) or a scheduled action (its index).
struct Due {
  std::int64_t at;
  std::uint64_t order;
  TTimer::Impl* timer;
  std::size_t action;
  bool Before(const Due& other) const {
    return at != other.at ? at < other.at : order < other.order;
  }
};

// withRunning: also timers whose handler is running; such a timer only moves on
// to its next interval when due, as a QTimer does.
std::optional<Due> Earliest(bool withRunning) {
  std::optional<Due> best;
  for (TTimer::Impl* t : timers) {
    if (!t->armed || (t->inHandler && !withRunning)) continue;
    const Due d{t->due, t->order, t, 0};
    if (!best || d.Before(*best)) best = d;
  }
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const Due d{actions[i].due, actions[i].order, nullptr, i};
    if (!best || d.Before(*best)) best = d;
  }
  return best;
}

// The next interval is counted from when the tick was due; a tick that comes
// too late to keep the rhythm starts a new one from now, so there is no burst.
void MoveToNextInterval(TTimer::Impl& t) {
  const std::int64_t interval = t.owner->Interval();
  std::int64_t next = t.due + interval;
  if (next < virtualNow) next = virtualNow + interval;
  t.due = next;
  t.order = ++lastOrder;
}

void RunDue(const Due& due) {
  if (due.timer) {
    MoveToNextInterval(*due.timer);
    due.timer->Fire();
    return;
  }
  std::function<void()> action = std::move(actions[due.action].action);
  actions.erase(actions.begin() + std::ptrdiff_t(due.action));
  RunGuarded(action);
}

void RequireVirtualClock() {
  if (!virtualClock) throw EInvalidOperation("The virtual clock is not in use");
}

}  // namespace

std::int64_t ClockNow() {
  if (virtualClock) return virtualNow;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               realStart)
      .count();
}

void Sleep(std::int32_t ms) {
  if (ms <= 0) return;
  if (virtualClock)
    virtualNow += ms;
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void UseVirtualClock() {
  // Timers already on the virtual clock keep their remaining time.
  for (TTimer::Impl* t : timers) t->due -= virtualNow;
  virtualClock = true;
  virtualNow = 0;
  actions.clear();
}

bool VirtualClockInUse() {
  return virtualClock;
}

void AdvanceClock(std::int64_t ms) {
  RequireVirtualClock();
  const std::int64_t target = virtualNow + std::max<std::int64_t>(ms, 0);
  for (;;) {
    PumpVirtualTime();
    const auto next = NextVirtualEvent();
    if (!next || *next > target) break;
    SetVirtualNow(*next);
  }
  SetVirtualNow(target);
  PumpVirtualTime();
}

void ScheduleAt(std::int64_t delayMs, std::function<void()> action) {
  delayMs = std::max<std::int64_t>(delayMs, 0);
  if (virtualClock) {
    actions.push_back({virtualNow + delayMs, ++lastOrder, std::move(action)});
    return;
  }
  RequireApplication();
  QTimer::singleShot(std::chrono::milliseconds(delayMs), Qt::PreciseTimer,
                     QCoreApplication::instance(),
                     [action = std::move(action)] { RunGuarded(action); });
}

// --- Internal -----------------------------------------------------------------------

void ArmVirtualTimer(TTimer::Impl& timer) {
  if (std::find(timers.begin(), timers.end(), &timer) == timers.end()) timers.push_back(&timer);
  timer.armed = true;
  timer.due = virtualNow + timer.owner->Interval();
  timer.order = ++lastOrder;
}

void DisarmVirtualTimer(TTimer::Impl& timer) {
  timer.armed = false;
}

void ForgetVirtualTimer(TTimer::Impl& timer) {
  timers.erase(std::remove(timers.begin(), timers.end(), &timer), timers.end());
}

void PumpVirtualTime() {
  QCoreApplication::processEvents();
  while (const auto due = Earliest(true)) {
    if (due->at > virtualNow) break;
    RunDue(*due);
    QCoreApplication::processEvents();
  }
}

std::optional<std::int64_t> NextVirtualEvent() {
  const auto due = Earliest(false);
  if (!due) return std::nullopt;
  return due->at;
}

void SetVirtualNow(std::int64_t now) {
  virtualNow = std::max(virtualNow, now);
}

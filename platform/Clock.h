// One clock behind every wait and every timer. The real clock is the system's;
// tests switch to a virtual clock that advances instantly on Sleep and fires
// timers only when time is advanced or events are pumped, so a level of seventy
// seconds runs in milliseconds while every timing stays observable.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary fixed point of this clock.
std::int64_t ClockNow();
// Blocks the thread for ms milliseconds (virtual clock: advances at once, fires
// nothing; due timers tick at the next pumping of events).
void Sleep(std::int32_t ms);

// --- Virtual clock (tests and benchmarks only) ---------------------------------
// Switches the clock to virtual time starting at 0. Call before creating timers.
void UseVirtualClock();
bool VirtualClockInUse();
// Advances virtual time by ms, stopping at every due timer or scheduled action
// in time order and running it (with events pumped around it). Handlers that
// Sleep move time further; AdvanceClock never goes back.
void AdvanceClock(std::int64_t ms);
// Runs action once when virtual time reaches ClockNow() + delayMs, from inside
// whatever event loop or pumping is running then (a modal loop included). Tests
// use this to click, type or close a dialog at a chosen moment.
void ScheduleAt(std::int64_t delayMs, std::function<void()> action);

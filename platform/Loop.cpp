// The event loops: the main one, the nested ones of modal forms, and the end
// flag that stops them all at once.

#include "platform/Loop.h"

#include <QApplication>
#include <QEventLoop>
#include <vector>

#include "platform/Clock.h"
#include "runtime/Runtime.h"

namespace {

bool ended = false;

// The loops running now, innermost last. EndEventLoops ends each of them itself
// rather than through QCoreApplication::exit, which would also make every later
// loop (a message box, the next Run of a test) return at once.
struct LoopFrame {
  const std::function<bool()>* finished;
  QEventLoop* loop;
};
std::vector<LoopFrame> loops;

// Far more virtual time than any test needs; a loop still waiting then would
// wait forever.
constexpr std::int64_t kLongestVirtualWait = 24LL * 3600 * 1000;

void RunVirtualLoop(const std::function<bool()>& finished) {
  const std::int64_t start = ClockNow();
  for (;;) {
    PumpVirtualTime();
    if (finished()) return;
    const auto next = NextVirtualEvent();
    if (!next)
      throw EInvalidOperation(
          "The event loop would wait forever: nothing is scheduled on the virtual clock");
    if (*next - start > kLongestVirtualWait)
      throw EInvalidOperation("The event loop waited a whole day of virtual time");
    SetVirtualNow(*next);
  }
}

void RunRealLoop(const std::function<bool()>& finished) {
  QEventLoop loop;
  loops.push_back({&finished, &loop});
  struct Pop {
    ~Pop() { loops.pop_back(); }
  } pop;
  if (!finished()) loop.exec(QEventLoop::AllEvents);
}

}  // namespace

void RequireApplication() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw EInvalidOperation("The application is not initialized");
}

void RunEventLoop(const std::function<bool()>& finished) {
  if (VirtualClockInUse())
    RunVirtualLoop(finished);
  else
    RunRealLoop(finished);
}

void WakeEventLoops() {
  for (const LoopFrame& frame : loops)
    if ((*frame.finished)()) frame.loop->exit();
}

void EndEventLoops() {
  ended = true;
  WakeEventLoops();
}

bool EventLoopsEnded() {
  return ended;
}

void RestartEventLoops() {
  ended = false;
}

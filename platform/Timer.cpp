// TTimer on either clock. The real clock is a precise QTimer, which already has
// the toolkit's rules: a late tick is made up once, never in a burst, and a timer
// does not tick again inside its own handler. The virtual clock copies them.
#include <QTimer>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Loop.h"

namespace {

bool Runs(const TTimer& timer) {
  return timer.Enabled() && timer.Interval() > 0;
}

}  // namespace

void TTimer::Impl::Fire() {
  if (inHandler) return;
  inHandler = true;
  bool gone = false;
  destroyed = &gone;
  RunGuarded(TNotifyEvent(owner->OnTimer));
  if (gone) return;
  destroyed = nullptr;
  inHandler = false;
}

namespace {

// The first interval is `first` long, the following ones `interval`.
void Start(TTimer::Impl& impl, std::int32_t interval, std::int64_t first) {
  if (impl.virtualClock) {
    ArmVirtualTimer(impl);
    impl.due = ClockNow() + first;
    return;
  }
  if (!impl.qtimer) {
    RequireApplication();
    impl.qtimer = std::make_unique<QTimer>();
    impl.qtimer->setTimerType(Qt::PreciseTimer);
    TTimer::Impl* self = &impl;
    QObject::connect(impl.qtimer.get(), &QTimer::timeout, [self] {
      // Back to the whole interval before the handler runs, which may hold the
      // tick for a whole water run.
      if (self->shortened) {
        self->shortened = false;
        self->qtimer->setInterval(self->owner->Interval());
      }
      self->Fire();
    });
  }
  impl.shortened = first != interval;
  impl.qtimer->start(static_cast<int>(first));
}

void Start(TTimer::Impl& impl, std::int32_t interval) {
  Start(impl, interval, interval);
}

std::int64_t TimeLeft(const TTimer::Impl& impl) {
  if (impl.virtualClock) return std::max<std::int64_t>(impl.due - ClockNow(), 0);
  return impl.qtimer ? std::max(impl.qtimer->remainingTime(), 0) : 0;
}

void Stop(TTimer::Impl& impl) {
  if (impl.virtualClock) return DisarmVirtualTimer(impl);
  if (impl.qtimer) impl.qtimer->stop();
}

}  // namespace

TTimer::TTimer() : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->virtualClock = VirtualClockInUse();
  // Enabled from birth, as in the classic toolkit.
  Start(*impl_, interval_);
}

TTimer::~TTimer() {
  if (impl_->destroyed) *impl_->destroyed = true;
  if (impl_->virtualClock) ForgetVirtualTimer(*impl_);
}

void TTimer::SetInterval(std::int32_t ms) {
  if (ms == interval_) return;
  interval_ = ms;
  if (impl_->suspended) return;  // the new interval follows the kept time
  if (Runs(*this))
    Start(*impl_, interval_);
  else
    Stop(*impl_);
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  impl_->suspended = false;
  if (Runs(*this))
    Start(*impl_, interval_);
  else
    Stop(*impl_);
}

void TTimer::Suspend() {
  if (impl_->suspended || !Runs(*this)) return;
  impl_->left = TimeLeft(*impl_);
  impl_->suspended = true;
  Stop(*impl_);
}

void TTimer::Resume() {
  if (!impl_->suspended) return;
  impl_->suspended = false;
  if (Runs(*this)) Start(*impl_, interval_, impl_->left);
}

bool TTimer::Suspended() const {
  return impl_->suspended;
}

// TTimer on either clock. The real clock is a precise QTimer, which already has
// the toolkit's rules: a late tick is made up once, never in a burst, and a timer
// does not tick again inside its own handler. The virtual clock copies them.
#include <QTimer>

#include "platform/Clock.h"
#include "platform/Internal.h"
#include "platform/System.h"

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

void Start(TTimer::Impl& impl, std::int32_t interval) {
  if (impl.virtualClock) return ArmVirtualTimer(impl);
  if (!impl.qtimer) {
    RequireApplication();
    impl.qtimer = std::make_unique<QTimer>();
    impl.qtimer->setTimerType(Qt::PreciseTimer);
    TTimer::Impl* self = &impl;
    QObject::connect(impl.qtimer.get(), &QTimer::timeout, [self] { self->Fire(); });
  }
  impl.qtimer->start(interval);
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
  if (Runs(*this))
    Start(*impl_, interval_);
  else
    Stop(*impl_);
}

void TTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (Runs(*this))
    Start(*impl_, interval_);
  else
    Stop(*impl_);
}

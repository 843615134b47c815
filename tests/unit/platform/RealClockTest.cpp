// The same loops on the real clock, as the game runs them: QTimer ticks, the
// main loop blocking until something happens, and Terminate ending nested loops.
// Short intervals keep this quick; the bounds are loose so that a busy machine
// does not fail it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/System.h"
#include "runtime/Runtime.h"

namespace {

std::string DeviceOutput() {
  return (std::filesystem::temp_directory_path() /
          ("rurmistrz-audio-" + std::to_string(getpid()) + ".raw"))
      .string();
}

// Pumps events on the real clock for ms milliseconds.
void PumpFor(std::int64_t ms) {
  const std::int64_t end = ClockNow() + ms;
  while (ClockNow() < end) {
    Application.ProcessMessages();
    Sleep(5);
  }
}

// Samples of the device's output file that are not silence.
int SoundSamples() {
  std::ifstream in(DeviceOutput(), std::ios::binary);
  int loud = 0;
  std::int16_t sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
    if (std::abs(sample) > 1000) ++loud;
  return loud;
}

class RealClock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // SDL's disk driver writes what the device plays to a file we can read.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", DeviceOutput().c_str(), 1);
    Application.Initialize();
  }
  void SetUp() override {
    ASSERT_FALSE(VirtualClockInUse());
    SetErrorReporter([this](const std::string& message) { errors.push_back(message); });
  }
  void TearDown() override {
    Application.DestroyForms();
    SetErrorReporter(nullptr);
  }
  std::vector<std::string> errors;
};

TEST_F(RealClock, RunHandlesTimerTicksUntilTerminated) {
  TForm* main = Application.CreateForm<TForm>();
  main->SetBounds(0, 0, 50, 50);
  int shows = 0, ticks = 0;
  main->OnShow = [&] { ++shows; };
  TTimer timer;
  timer.SetInterval(30);
  timer.OnTimer = [&] {
    if (++ticks == 3) Application.Terminate();
  };
  const std::int64_t start = ClockNow();
  Application.Run();
  const std::int64_t elapsed = ClockNow() - start;
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(shows, 1);
  EXPECT_GE(elapsed, 85);
  EXPECT_LT(elapsed, 3000);
}

TEST_F(RealClock, TerminateReturnsTheModalLoopAndThenTheMainLoop) {
  TForm* main = Application.CreateForm<TForm>();
  TForm* dialog = Application.CreateForm<TForm>();
  main->SetBounds(0, 0, 50, 50);
  dialog->SetBounds(10, 10, 20, 20);
  std::vector<std::string> log;
  TTimer opener;
  opener.SetInterval(20);
  opener.OnTimer = [&] {
    opener.SetEnabled(false);
    ScheduleAt(60, [] { Application.Terminate(); });
    const std::int64_t start = ClockNow();
    dialog->ShowModal();
    log.push_back(ClockNow() - start < 2000 ? "modal returned" : "modal returned late");
    dialog->ShowModal();
    log.push_back("second modal returned");
  };
  int otherTicks = 0;
  TTimer other;
  other.SetInterval(10);
  other.OnTimer = [&] { ++otherTicks; };
  Application.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"modal returned", "second modal returned"}));
  EXPECT_GE(otherTicks, 3) << "timers tick while the modal form is shown";
}

TEST_F(RealClock, SelfDisablingTimerTicksOnceAndPumpingDoesNotWait) {
  TTimer timer;
  timer.SetInterval(10);
  int ticks = 0;
  timer.OnTimer = [&] {
    ++ticks;
    timer.SetEnabled(false);
  };
  TTimer slow;
  slow.SetInterval(10000);
  const std::int64_t start = ClockNow();
  while (ClockNow() - start < 150) {
    Application.ProcessMessages();
    Sleep(5);
  }
  EXPECT_EQ(ticks, 1);
  const std::int64_t before = ClockNow();
  Application.ProcessMessages();
  EXPECT_LT(ClockNow() - before, 100);
}

// The real timer keeps the time left across a suspension, then goes back to its
// whole interval; HandleMessage waits for the next event without spinning.
TEST_F(RealClock, ASuspendedTimerKeepsItsTimeLeft) {
  TTimer timer;
  timer.SetInterval(200);
  std::vector<std::int64_t> ticks;
  const std::int64_t start = ClockNow();
  timer.OnTimer = [&] { ticks.push_back(ClockNow() - start); };
  PumpFor(120);
  timer.Suspend();
  PumpFor(300);
  EXPECT_TRUE(ticks.empty());
  const std::int64_t resumed = ClockNow() - start;
  timer.Resume();
  while (ticks.size() < 2) Application.HandleMessage();
  // About 80 ms left, then a whole interval.
  EXPECT_GE(ticks[0] - resumed, 40);
  EXPECT_LT(ticks[0] - resumed, 160);
  EXPECT_GE(ticks[1] - ticks[0], 170);
  EXPECT_LT(ticks[1] - ticks[0], 400);
}

TEST_F(RealClock, ErrorsInTimerHandlersAreReported) {
  TForm* main = Application.CreateForm<TForm>();
  main->SetBounds(0, 0, 50, 50);
  TTimer timer;
  timer.SetInterval(15);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 3) Application.Terminate();
    if (ticks < 3) throw EListError("List index out of bounds (" + std::to_string(ticks) + ")");
  };
  Application.Run();
  EXPECT_EQ(errors, (std::vector<std::string>{"List index out of bounds (1)",
                                              "List index out of bounds (2)"}));
}

TEST_F(RealClock, SoundsReachTheDeviceWhichClosesWhenQuietAndOpensAgain) {
  PlayWaveResource("probe");
  // The device closes a few seconds after the sound; only then is all it
  // played surely in the file.
  PumpFor(3800);
  const auto closedSize = std::filesystem::file_size(DeviceOutput());
  PumpFor(300);
  EXPECT_EQ(std::filesystem::file_size(DeviceOutput()), closedSize) << "the device was closed";
  // The probe wave: 64 samples of a sine at 11025 Hz, twice as many at 22050 Hz.
  const int played = SoundSamples();
  EXPECT_GT(played, 60);
  EXPECT_LT(played, 140);
  MessageBeep();
  PumpFor(400);
  EXPECT_GT(SoundSamples(), 2000) << "a beep of 150 ms on the reopened device";
  std::filesystem::remove(DeviceOutput());
}

}  // namespace

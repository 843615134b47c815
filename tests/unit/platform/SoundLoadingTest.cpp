// SDL is loaded at the first sound, not at start-up, and not at all where
// there is nothing to play on. Whether a library is
// loaded is a property of the whole process, so each case runs in a fresh
// process of its own (a death test re-executing this program), whatever else
// this program ran before it.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/System.h"

namespace {

bool SdlLoaded() {
  auto isSdl = [](dl_phdr_info* info, std::size_t, void*) {
    return int(std::strstr(info->dlpi_name, "libSDL2") != nullptr);
  };
  return dl_iterate_phdr(isSdl, nullptr) != 0;
}

// Starts the application as the game does, plays the sound on the real path
// and says whether SDL was loaded by it (and never before it).
[[noreturn]] void StartThenPlay(const std::function<void()>& sound) {
  Application.Initialize();
  TForm* form = Application.CreateForm<TForm>();
  form->SetBounds(0, 0, 100, 80);
  form->Show();
  Application.ProcessMessages();
  if (SdlLoaded()) {
    std::fputs("SDL loaded before any sound\n", stderr);
    std::_Exit(1);
  }
  sound();
  std::fputs(SdlLoaded() ? "SDL loaded by the sound\n" : "SDL not loaded\n", stderr);
  std::_Exit(0);
}

// A runtime directory of our own, holding a sound server's socket or nothing.
std::string RuntimeDir(bool withServer) {
  char dir[] = "/tmp/rurmistrz-runtime-XXXXXX";
  if (!mkdtemp(dir)) return "/nonexistent";
  if (withServer) {
    mkdir((std::string(dir) + "/pulse").c_str(), 0700);
    std::fclose(std::fopen((std::string(dir) + "/pulse/native").c_str(), "w"));
  }
  return dir;
}

bool MachineHasSoundOutput() {
  return access("/dev/snd", F_OK) == 0 || access("/dev/dsp", F_OK) == 0 ||
         access("/run/pulse/native", F_OK) == 0;
}

TEST(SoundLoading, SdlIsLoadedByTheFirstSoundOnlyWhereSoundCanPlay) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(SdlLoaded()) << "SDL loaded when the program started";
  const auto wave = [] { PlayWaveResource("probe"); };
  const auto beep = [] { MessageBeep(); };
  const struct {
    const char* what;
    const char* driver;  // SDL_AUDIODRIVER; null: none chosen
    bool server;         // a sound server's socket in the runtime directory
    std::function<void()> sound;
    const char* outcome;
  } cases[] = {
      {"beep, driver chosen", "dummy", false, beep, "SDL loaded by the sound"},
      {"wave, driver chosen", "dummy", false, wave, "SDL loaded by the sound"},
      {"wave, a sound server", nullptr, true, wave, "SDL loaded by the sound"},
      {"beep, nothing to play on", nullptr, false, beep, "SDL not loaded"},
  };
  const std::string keptDriver =
      std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.driver && !c.server && MachineHasSoundOutput()) continue;  // not this machine
    if (c.driver)
      setenv("SDL_AUDIODRIVER", c.driver, 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    setenv("XDG_RUNTIME_DIR", RuntimeDir(c.server).c_str(), 1);
    EXPECT_EXIT(StartThenPlay(c.sound), testing::ExitedWithCode(0), c.outcome);
  }
  setenv("SDL_AUDIODRIVER", keptDriver.c_str(), 1);
}

}  // namespace

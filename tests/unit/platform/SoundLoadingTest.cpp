// SDL is loaded at the first sound, not at start-up. Whether a library is
// loaded is a property of the whole process, so each case runs in a fresh
// process of its own (a death test re-executing this program), whatever else
// this program ran before it.
#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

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
// and says so when SDL was loaded by the sound and not before it.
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
  if (!SdlLoaded()) {
    std::fputs("SDL not loaded by the sound\n", stderr);
    std::_Exit(2);
  }
  std::fputs("SDL loaded by the sound only\n", stderr);
  std::_Exit(0);
}

TEST(SoundLoading, SdlIsLoadedByTheFirstSoundOnly) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(SdlLoaded()) << "SDL loaded when the program started";
  const struct {
    const char* name;
    std::function<void()> sound;
  } cases[] = {
      {"beep", [] { MessageBeep(); }},
      {"wave", [] { PlayWaveResource("probe"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(StartThenPlay(c.sound), testing::ExitedWithCode(0), "SDL loaded by the sound only");
  }
}

}  // namespace

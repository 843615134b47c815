/*
 * Prepares each platform test: the suite starts the application once, headless and with silent
 * audio; each test then runs on the virtual clock and records errors, and teardown frees the forms
 * and clears the hooks.
 */
#include "tests/unit/platform/PlatformTest.h"

#include <cstdlib>

void PlatformTest::SetUpTestSuite() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Application.Initialize();
}

void PlatformTest::SetUp() {
  UseVirtualClock();
  SetErrorReporter([this](const std::string& message) { errors.push_back(message); });
}

void PlatformTest::TearDown() {
  Application.DestroyForms();
  SetErrorReporter(nullptr);
  SetSoundSink(nullptr);
}

TForm* ShownForm(int left, int top, int width, int height) {
  TForm* form = Application.CreateForm<TForm>();
  form->SetBounds(left, top, width, height);
  form->Show();
  Application.ProcessMessages();
  return form;
}

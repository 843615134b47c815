// PlayGameSound plays the sound of its code through the platform, and only when
// sound is switched on with exactly 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/Zasoby.h"
#include "platform/System.h"
#include "store/Ustawienia.h"

namespace {

// The fixture records each sound name the platform is asked to play. TearDown clears the sink and
// puts SoundOn back to 1, so a test that changes the setting does not silence later tests.
class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSoundSink([this](const std::string& name) { heard_.push_back(name); });
  }
  void TearDown() override {
    SetSoundSink({});
    SoundOn = 1;
  }
  std::vector<std::string> heard_;
};

TEST_F(GameSounds, EachCodePlaysItsSoundWhenSoundIsOn) {
  SoundOn = 1;
  // Order and repeats are kept: each call adds exactly one name, and codes 1, 2 and 3 map to three
  // distinct sounds.
  for (int code : {3, 1, 2, 3, 3}) PlayGameSound(code);
  EXPECT_EQ(heard_, (std::vector<std::string>{"KoniecGry", "Zrzarte", "Komplet", "KoniecGry",
                                              "KoniecGry"}));
}

TEST_F(GameSounds, OtherCodesAreSilent) {
  SoundOn = 1;
  // Only codes 1 to 3 are heard. Zero, negative and larger codes produce nothing.
  for (int code : {0, 4, -1, 100}) PlayGameSound(code);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(GameSounds, AnySoundSettingButOneIsSilence) {
  for (int setting : {0, 2, -1}) {
    // The setting is compared with exactly 1, so 2 and -1 are as silent as 0.
    SoundOn = setting;
    for (int code : {1, 2, 3}) PlayGameSound(code);
  }
  EXPECT_TRUE(heard_.empty());
}

}  // namespace

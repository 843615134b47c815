// The game's three sounds.
#pragma once

#include "Encoders.h"

namespace art {

Sound RefusalSound();        // "Zrzarte": 16-bit, 22050 Hz, 0.34 s
Sound LevelCompleteSound();  // "Komplet": 8-bit, 11025 Hz, 0.71 s
Sound GameOverFanfare();     // "KoniecGry": 8-bit, 11025 Hz, 1.44 s

}  // namespace art

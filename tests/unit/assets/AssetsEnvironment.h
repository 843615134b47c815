// Shared by the assets tests: the application started once on the offscreen
// platform, and small readers of colours.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/Graphics.h"

// The grey of a piece frame's field.
constexpr TColor kFieldGrey = RGBColor(218, 218, 218);

// The largest difference between two colours in any one channel.
inline int ChannelDistance(TColor a, TColor b) {
  return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                   std::abs(BlueOf(a) - BlueOf(b))});
}

inline int Brightness(TColor c) {
  return (RedOf(c) * 30 + GreenOf(c) * 59 + BlueOf(c) * 11) / 100;
}

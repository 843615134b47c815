// Reading pictures back in tests: built-in pictures decoded at a known size, and
// comparisons of blocks of pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Graphics.h"

// A built-in JPEG picture decoded into a bitmap of the given size.
std::unique_ptr<TBitmap> Picture(const std::string& name, int width, int height);

// Every pixel of `actual` inside the rectangle at (x, y) of srcRect's size equals
// the pixel of `expected`'s rectangle srcRect at the same offset. A failure says
// how many differ and where the first one is.
::testing::AssertionResult SameBlock(const TCanvas& actual, int x, int y, const TCanvas& expected,
                                     TRect srcRect);
// The same with the expected block given as its corner and size.
::testing::AssertionResult SameBlock(const TCanvas& actual, int x, int y, const TCanvas& expected,
                                     int sx, int sy, int w, int h);

// Pixels of a canvas inside r, row by row.
std::vector<TColor> Pixels(const TCanvas& canvas, TRect r);
// Pixels of a canvas block that are exactly the dialogs' yellow text.
int YellowPixels(const TCanvas& canvas, int x, int y, int w, int h);

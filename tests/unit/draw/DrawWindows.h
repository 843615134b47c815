// The main window's drawing surfaces, built once per test program on the
// offscreen platform with the virtual clock, and pixel helpers over them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "tests/support/Pixels.h"

constexpr TColor clMagenta = RGBColor(255, 0, 255);

// Where the controls lie in the test window, so that a grab of the window can
// be read back in an image's own pixels.
constexpr TSpot kBoardAt = FullPlace(PlaceBoard);
constexpr TPoint kScoreAt{0, 200};
constexpr TSpot kQueueAt = FullPlace(PlaceQueue);

struct DrawWindows {
  std::unique_ptr<TForm> form;
  std::unique_ptr<TImage> tlo;
  std::unique_ptr<TImage> plansza;
  std::unique_ptr<TPanel> wynikPanel;
  std::unique_ptr<TImage> wynik;
  std::unique_ptr<TImage> kolejne;
};

// Built by the environment in DrawWindows.cpp before the first test.
DrawWindows& Windows();

// Puts the layout values and the step delay back to the start-up values and
// paints the board and the queue panel afresh.
void ResetDrawing();

// A set of pixel positions, for comparing which pixels a drawing wrote.
using PixelSet = std::set<std::pair<int, int>>;
// Inclusive bounds, as the drawing's geometry is usually described.
void AddBox(PixelSet& set, int x0, int y0, int x1, int y1);
std::string Describe(const PixelSet& set);

/*
 * Builds, once for the whole test program, a window that mirrors the main window's images and
 * score panel, before any test runs. It publishes them through the global pointers the drawing
 * code paints on, paints the background and loads the assets. After the last test it frees the
 * assets, clears those pointers and destroys the controls, children before the form. Between these
 * two steps, Windows() gives tests the controls, ResetDrawing restores the layout and step delay,
 * and AddBox and Describe build and summarise pixel sets for messages.
 */
#include "DrawWindows.h"

#include <algorithm>
#include <sstream>

namespace {

// Null before the environment's SetUp and after its TearDown, and Windows() dereferences it
// without a check.
DrawWindows* windows = nullptr;

class DrawEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The application and the virtual clock are set up before any form exists.
    Application.Initialize();
    UseVirtualClock();
    windows = &built_;
    built_.form = std::make_unique<TForm>();
    built_.form->SetClientSize(FullWidth, FullHeight);
    built_.tlo = std::make_unique<TImage>(built_.form.get());
    built_.tlo->SetBounds(0, 0, FullWidth, FullHeight);
    built_.plansza = std::make_unique<TImage>(built_.form.get());
    built_.plansza->SetBounds(kBoardAt.X, kBoardAt.Y, BoardWidth, BoardHeight);
    built_.wynikPanel = std::make_unique<TPanel>(built_.form.get());
    built_.wynikPanel->SetBounds(kScoreAt.X + ScoreStripLeft, kScoreAt.Y, ScoreWidth, ScoreHeight);
    // The panel starts hidden, which the first-score test relies on to see ShowScore reveal it.
    built_.wynikPanel->Hide();
    built_.wynik = std::make_unique<TImage>(built_.wynikPanel.get());
    built_.wynik->SetBounds(0, 0, ScoreWidth, ScoreHeight);
    built_.kolejne = std::make_unique<TImage>(built_.form.get());
    built_.kolejne->SetBounds(kQueueAt.X, kQueueAt.Y, QueueWidth, QueueHeight);

    ImTlo = built_.tlo.get();
    ImPlansza = built_.plansza.get();
    PWynik = built_.wynikPanel.get();
    ImWynik = built_.wynik.get();
    ImKolejne = built_.kolejne.get();

    auto background = Picture("TloRurmistrz", FullWidth, FullHeight);
    ImTlo->Canvas().Draw(0, 0, *background);
    LoadAssets();
    built_.form->Show();
    Application.ProcessMessages();
  }

  void TearDown() override {
    FreeAssets();
    // The globals are cleared before the controls are destroyed, so no drawing call can reach a
    // freed control through them.
    ImTlo = ImPlansza = ImWynik = ImKolejne = nullptr;
    PWynik = nullptr;
    built_.kolejne.reset();
    built_.wynik.reset();
    built_.wynikPanel.reset();
    built_.plansza.reset();
    built_.tlo.reset();
    built_.form.reset();
    windows = nullptr;
  }

 private:
  DrawWindows built_;
};

// The environment is registered during static initialisation, and gtest deletes it at exit.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new DrawEnvironment);

}  // namespace

DrawWindows& Windows() {
  return *windows;
}

void ResetDrawing() {
  LayoutShiftX = 0;
  LayoutShiftY = 0;
  BoardOriginX = 1;
  BoardOriginY = 1;
  CellPitch = 44;
  WaterStepDelay = 50;
  DrawEmptyBoard();
  DrawQueuePanel();
}

void AddBox(PixelSet& set, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) set.insert({x, y});
}

std::string Describe(const PixelSet& set) {
  if (set.empty()) return "{}";
  // The bounds start at ±2^30, so the first pixel sets all four of them.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (auto [x, y] : set) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  std::ostringstream out;
  out << set.size() << " pixels within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
  return out.str();
}

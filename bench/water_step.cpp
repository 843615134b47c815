// How long one step of the water animation keeps the thread busy drawing its
// strip and repainting it, on a real shown window with the real clock, over a
// whole board of cells laid as one serpentine pipe.
//
// The animation itself is not touched: the linker wraps the canvas's bitmap
// drawing, the event pumping and Sleep (see benchmarks.cmake), so that every
// step is timed from the moment its strip is drawn to the end of the pumping
// that repaints it. The waits are measured apart.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct StepTimes {
  std::vector<double> work;       // strip drawn to pumping done
  std::vector<double> draw;       // the strip's copy alone
  std::vector<double> pump;       // the pumping alone
  std::vector<double> sleepOver;  // how much longer each wait took than asked
};

StepTimes times;
bool measuring = false;
Clock::time_point stripStart, stripDrawn;
bool stripPending = false;

}  // namespace

extern "C" {
void __real__ZN7TCanvas4DrawEiiRK7TBitmap(TCanvas* self, int x, int y, const TBitmap& bitmap);
void __real__ZN12TApplication15ProcessMessagesEv(TApplication* self);
void __real__Z5Sleepi(std::int32_t ms);

void __wrap__ZN7TCanvas4DrawEiiRK7TBitmap(TCanvas* self, int x, int y, const TBitmap& bitmap) {
  const bool strip =
      measuring && (&bitmap == WaterHorizontal.get() || &bitmap == WaterVertical.get());
  if (strip) stripStart = Clock::now();
  __real__ZN7TCanvas4DrawEiiRK7TBitmap(self, x, y, bitmap);
  if (strip) {
    stripDrawn = Clock::now();
    stripPending = true;
  }
}

void __wrap__ZN12TApplication15ProcessMessagesEv(TApplication* self) {
  const Clock::time_point begin = Clock::now();
  __real__ZN12TApplication15ProcessMessagesEv(self);
  if (!stripPending) return;
  const Clock::time_point end = Clock::now();
  stripPending = false;
  times.work.push_back(Micros(end - stripStart));
  times.draw.push_back(Micros(stripDrawn - stripStart));
  times.pump.push_back(Micros(end - begin));
}

void __wrap__Z5Sleepi(std::int32_t ms) {
  const Clock::time_point begin = Clock::now();
  __real__Z5Sleepi(ms);
  if (measuring) times.sleepOver.push_back(Micros(Clock::now() - begin) - 1000.0 * ms);
}
}

namespace {

struct Cell {
  int c, r;
  TPieceCode piece;
  TDirection entry;
  int nominalDelays;
};

// One pipe through every cell: left to right along odd rows, right to left
// along even rows, turning down at the ends.
std::vector<Cell> Serpentine(int count) {
  std::vector<Cell> cells;
  for (int r = 1; r <= 11; ++r) {
    const bool rightward = r % 2 == 1;
    for (int i = 0; i < 13; ++i) {
      const int c = rightward ? 1 + i : 13 - i;
      const bool first = i == 0 && r > 1, last = i == 12 && r < 11;
      Cell cell{c, r, pcHorizontal, rightward ? dirRight : dirLeft, 13};
      if (first) {
        cell.entry = dirDown;
        cell.piece = rightward ? pcBendTopRight : pcBendLeftTop;
        cell.nominalDelays = rightward ? 15 : 14;
      } else if (last) {
        cell.piece = rightward ? pcBendLeftBottom : pcBendBottomRight;
        cell.nominalDelays = 15;
      }
      cells.push_back(cell);
    }
  }
  if (count < int(cells.size())) cells.resize(std::size_t(count));
  return cells;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i = std::size_t(std::ceil(p * double(v.size()))) - (p > 0 ? 1 : 0);
  return v[std::min(i, v.size() - 1)];
}

void Report(const char* what, const std::vector<double>& v, const char* unit) {
  std::printf("%-34s median %9.1f  p99 %9.1f  max %9.1f %s  (n = %zu)\n", what, Percentile(v, 0.5),
              Percentile(v, 0.99), Percentile(v, 1.0), unit, v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 143;
  const int zoom = argc > 2 ? std::atoi(argv[2]) : 1;  // every game pixel zoom x zoom
  Application.Initialize(zoom);

  auto form = std::make_unique<TForm>();
  form->SetClientSize(FullWidth, FullHeight);
  auto background = std::make_unique<TImage>(form.get());
  background->SetBounds(0, 0, FullWidth, FullHeight);
  auto board = std::make_unique<TImage>(form.get());
  board->SetBounds(PlaceBoard.FullLeft, PlaceBoard.FullTop, BoardWidth, BoardHeight);
  ImTlo = background.get();
  ImPlansza = board.get();
  form->Show();

  {
    TBitmap picture(FullWidth, FullHeight);
    LoadJpegPicture("TloRurmistrz", picture);
    ImTlo->Canvas().Draw(0, 0, picture);
  }
  DrawEmptyBoard();
  LoadAssets();
  const std::vector<Cell> cells = Serpentine(count);
  for (const Cell& cell : cells) DrawPiece(cell.c, cell.r, cell.piece);
  const Clock::time_point settle = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < settle) {
    Application.ProcessMessages();
    Sleep(10);
  }

  WaterStepDelay = 50;
  std::vector<double> straightWall, overrun;
  double nominalTotal = 0, wallTotal = 0;
  measuring = true;
  for (const Cell& cell : cells) {
    const Clock::time_point begin = Clock::now();
    AnimateWater(cell.c, cell.r, cell.piece, cell.entry);
    const double ms = Micros(Clock::now() - begin) / 1000.0;
    if (cell.piece == pcHorizontal) straightWall.push_back(ms);
    overrun.push_back(ms - cell.nominalDelays * WaterStepDelay);
    wallTotal += ms;
    nominalTotal += cell.nominalDelays * WaterStepDelay;
  }
  measuring = false;

  std::printf("water steps over %zu cells (%zu straight), step delay %d ms, real window\n",
              cells.size(), straightWall.size(), WaterStepDelay);
  Report("step: strip drawn to repainted", times.work, "us");
  Report("  of which the strip's copy", times.draw, "us");
  Report("  of which the pumping", times.pump, "us");
  Report("wait overshoot per Sleep", times.sleepOver, "us");
  Report("straight cell wall time", straightWall, "ms");
  Report("any cell: wall time over nominal", overrun, "ms");
  const double straightMean = straightWall.empty() ? 0 : [&] {
    double s = 0;
    for (double v : straightWall) s += v;
    return s / double(straightWall.size());
  }();
  std::printf("straight cell: mean %.1f ms against 650 nominal (%+.2f %%)\n", straightMean,
              (straightMean / 650.0 - 1) * 100);
  std::printf("whole run: %.0f ms against %.0f nominal (%+.2f %%)\n", wallTotal, nominalTotal,
              (wallTotal / nominalTotal - 1) * 100);
  const double p99 = Percentile(times.work, 0.99);
  std::printf("step work p99 %.1f us = %.2f %% of the %d ms step: %s\n", p99,
              p99 / (10.0 * WaterStepDelay), WaterStepDelay, p99 < 500 ? "within 1 %" : "OVER 1 %");

  FreeAssets();
  board.reset();
  background.reset();
  form.reset();
  return 0;
}

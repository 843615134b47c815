// One level's water run in the real game windows, on the real X11 path with the
// real clock, over a long pipe: the process CPU while the water runs and how
// punctually each cell is filled against its nominal time.
//
// The program is the game itself (the three windows, wired as in the game's
// entry); only the board is prepared here: after the new-game click the board
// is cleared and a serpentine pipe is laid from a source in the top-left corner
// to an outlet below the last row, as the rules would lay it. The source is then
// clicked on the board, so the water starts one second later from the water
// timer and runs, draws and repaints exactly as in play. The rules' output table
// is wrapped only to take timestamps around the real calls.
//
// Usage: level_run_bench [rows]   (rows of pipe, 2 to 10; 8 gives 103 cells)
// Prints "key value" lines; exits 1 when the run could not be measured.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "draw/Rysowanie.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "rules/Plansza.h"
#include "ui/GlownyU.h"
#include "ui/Okna.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr TPosition SourceAt{1, 1};
// Long enough for the window to be mapped and painted before the level starts.
constexpr int StartDelayMs = 1500;
constexpr int SourceClickDelayMs = 500;
constexpr int WatchdogMs = 600000;

struct PipeCell {
  TPosition at;
  TPieceCode piece;
};

struct CellRun {
  TPosition at;
  TPieceCode piece;
  TDirection entry;
  Clock::time_point start;
  Clock::time_point end;  // AnimateWater returned
};

struct Usage {
  Clock::time_point wall;
  double cpuMs = 0;
};

std::vector<CellRun> runs;
Usage waterStart, waterEnd;
int floodedCount = 0;
bool levelDone = false;
bool failed = false;

double Millis(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Usage Now() {
  return {Clock::now(), ProcessCpuMs()};
}

// Left to right along odd rows and back along even rows, turning down at the
// ends, with a cross in the middle of every row; the outlet takes the water
// below the last row.
std::vector<PipeCell> Serpentine(int rows, PipeCell& outlet) {
  std::vector<PipeCell> cells;
  for (int r = 1; r <= rows; ++r) {
    const bool rightward = r % 2 == 1;
    for (int i = 0; i < BoardColumns; ++i) {
      const int c = rightward ? 1 + i : BoardColumns - i;
      if (r == 1 && i == 0) continue;  // the source
      TPieceCode piece = c == 7 ? pcCross : pcHorizontal;
      if (i == 0) piece = rightward ? pcBendTopRight : pcBendLeftTop;
      if (i == BoardColumns - 1) piece = rightward ? pcBendLeftBottom : pcBendBottomRight;
      cells.push_back({{c, r}, piece});
    }
  }
  const int lastColumn = rows % 2 == 1 ? BoardColumns : 1;
  outlet = {{lastColumn, rows + 1}, pcOutletDown};
  return cells;
}

void PutSetUpPiece(TPosition at, TPieceCode piece) {
  Board.Cell(at.Column, at.Row) = TCell{0, 1, piece};
  DrawPiece(at.Column, at.Row, piece);
}

// The board of a level just started by the new-game click, with the random
// source and outlet replaced by the long pipe.
void LayPipe(int rows) {
  ResetBoard();
  PutSetUpPiece(SourceAt, pcSourceRight);
  Game.WaterHead = SourceAt;
  Game.FlowDirection = SourceDirection(pcSourceRight);
  PipeCell outlet{};
  for (const PipeCell& cell : Serpentine(rows, outlet)) {
    Board.Cell(cell.at.Column, cell.at.Row) = TCell{1, 0, cell.piece};
    DrawPiece(cell.at.Column, cell.at.Row, cell.piece);
  }
  PutSetUpPiece(outlet.at, outlet.piece);
}

int NominalSteps(TPieceCode piece, TDirection entry) {
  switch (piece) {
    case pcCross:
    case pcHorizontal:
    case pcVertical:
    case pcFixedCross:
    case pcFixedHorizontal:
    case pcFixedVertical:
      return 13;
    case pcBendLeftTop:
    case pcFixedBendLeftTop:
      return entry == dirDown ? 14 : 15;
    default:
      return 15;
  }
}

void WrapOutputs() {
  auto flooded = GameOutputs.DrawFlooded;
  GameOutputs.DrawFlooded = [flooded](int c, int r, TPieceCode piece) {
    flooded(c, r, piece);
    // The source shown flooded starts the run; the outlet shown flooded ends it.
    if (++floodedCount == 1)
      waterStart = Now();
    else
      waterEnd = Now();
  };
  auto animate = GameOutputs.AnimateWater;
  GameOutputs.AnimateWater = [animate](int c, int r, TPieceCode piece, TDirection entry) {
    CellRun run{{c, r}, piece, entry, Clock::now(), {}};
    animate(c, r, piece, entry);
    run.end = Clock::now();
    runs.push_back(run);
  };
  auto stats = GameOutputs.ShowStatsDialog;
  GameOutputs.ShowStatsDialog = [stats](TStatsMode view) {
    levelDone = view == smLevelDone;
    ScheduleAt(300, [] { Application.Terminate(); });
    stats(view);
  };
}

void StartLevel(int rows) {
  FGlowny->LNowaGraClick();
  LayPipe(rows);
  ScheduleAt(SourceClickDelayMs, [] {
    const int middle = BoardPitch / 2;
    FGlowny->ImPlanszaMouseDown(mbLeft, (SourceAt.Column - 1) * BoardPitch + middle,
                                (SourceAt.Row - 1) * BoardPitch + middle);
  });
}

double Mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / double(v.size());
}

// Relative error, in per cent, of the measured against the nominal time summed
// over the cells [from, to).
double ErrorPercent(const std::vector<double>& measured, const std::vector<double>& nominal,
                    std::size_t from, std::size_t to) {
  double m = 0, n = 0;
  for (std::size_t i = from; i < to; ++i) {
    m += measured[i];
    n += nominal[i];
  }
  return n > 0 ? (m / n - 1) * 100 : 0;
}

void Report() {
  const std::size_t count = runs.size();
  // A cell's time is what the player sees: from the start of its animation to
  // the start of the next cell's (the outlet shown flooded after the last).
  std::vector<double> measured, nominal, animation, straight, bend, bendDown;
  for (std::size_t i = 0; i < count; ++i) {
    const Clock::time_point next = i + 1 < count ? runs[i + 1].start : waterEnd.wall;
    const double ms = Millis(next - runs[i].start);
    const int steps = NominalSteps(runs[i].piece, runs[i].entry);
    measured.push_back(ms);
    nominal.push_back(double(steps * WaterStepDelay));
    animation.push_back(Millis(runs[i].end - runs[i].start));
    (steps == 13 ? straight : steps == 14 ? bendDown : bend).push_back(ms);
  }
  const double wallMs = Millis(waterEnd.wall - waterStart.wall);
  const double cpuMs = waterEnd.cpuMs - waterStart.cpuMs;
  const std::size_t quarter = count / 4;
  std::printf("cells %zu\n", count);
  std::printf("step_delay_ms %d\n", WaterStepDelay);
  std::printf("water_wall_ms %.1f\n", wallMs);
  std::printf("water_cpu_ms %.1f\n", cpuMs);
  std::printf("water_cpu_percent %.3f\n", 100 * cpuMs / wallMs);
  std::printf("straight_cells %zu\nstraight_mean_ms %.2f\n", straight.size(), Mean(straight));
  std::printf("bend_cells %zu\nbend_mean_ms %.2f\n", bend.size(), Mean(bend));
  std::printf("bend5_down_cells %zu\nbend5_down_mean_ms %.2f\n", bendDown.size(), Mean(bendDown));
  std::printf("animation_mean_ms %.2f\n", Mean(animation));
  std::printf("between_cells_mean_ms %.3f\n", Mean(measured) - Mean(animation));
  std::printf("error_percent %.3f\n", ErrorPercent(measured, nominal, 0, count));
  std::printf("first_quarter_error_percent %.3f\n", ErrorPercent(measured, nominal, 0, quarter));
  std::printf("last_quarter_error_percent %.3f\n",
              ErrorPercent(measured, nominal, count - quarter, count));
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = std::clamp(argc > 1 ? std::atoi(argv[1]) : 8, 2, BoardRows - 1);
  Application.Initialize();
  CreateGameForms();
  WrapOutputs();
  ScheduleAt(StartDelayMs, [rows] { StartLevel(rows); });
  ScheduleAt(WatchdogMs, [] {
    failed = true;
    Application.Terminate();
  });
  Application.Run();

  if (failed || !levelDone || floodedCount != 2 || runs.empty()) {
    std::fprintf(stderr, "level_run_bench: the water did not run from the source to the outlet\n");
    return 1;
  }
  Report();
  return 0;
}

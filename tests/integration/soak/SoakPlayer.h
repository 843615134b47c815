// The soak test's player: a random player that also knows how to build a pipe,
// so that games last several levels and reach the top ten.
#pragma once

#include <random>
#include <vector>

#include "rules/Plansza.h"

class TSoakRandom {
 public:
  explicit TSoakRandom(std::uint32_t seed) : generator_(seed) {}
  // Uniform over 0 .. n - 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator_); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(generator_); }

 private:
  std::mt19937 generator_;
};

// One cell of a planned pipe: the water comes in moving In and leaves moving Out.
struct TPipeCell {
  TPosition Cell;
  TDirection In = 0;
  TDirection Out = 0;
};

// A shortest pipe from the source to the outlet over cells the player may lay
// on (fixed pieces are used where they lead on), or nothing when there is none
// or when it would cross itself.
std::vector<TPipeCell> PlanPipe();
// A winding pipe of at most maxLength cells found by a random search, or the
// shortest one when the search finds none.
std::vector<TPipeCell> PlanWindingPipe(TSoakRandom& random, int maxLength);

// The piece on the board already carries the water as planned.
bool PipeCellDone(const TPipeCell& cell);
// The piece carries the water as the cell needs.
bool PieceFits(TPieceCode piece, const TPipeCell& cell);

// Pixel inside the cell of the board picture.
int PixelOfColumn(int column, TSoakRandom& random);
int PixelOfRow(int row, TSoakRandom& random);

// Pixels of the board image that tests press or read back, from the rules' own
// press mapping. Header only: the rules' tests use it without the rest of the
// test support.
#pragma once

#include "rules/Plansza.h"

// The pixel dx (dy) into the pressable square of cell column (row): the middle
// unless told.
constexpr int PressX(int column, int dx = BoardPitch / 2) {
  return BoardPressOffset + BoardPitch * (column - 1) + dx;
}
constexpr int PressY(int row, int dy = BoardPitch / 2) {
  return BoardPressOffset + BoardPitch * (row - 1) + dy;
}

/*
 * Builds the sprite strips and the empty board picture. Each strip lays PieceFrame images side by
 * side, one CellSize square apiece, and the board picture fills the groove colour before drawing
 * every empty cell on the BoardPitch grid.
 */
#include "Art.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"

namespace art {
namespace {

QImage Strip(int first, int count, bool fixed, bool flooded) {
  QImage sheet(CellSize * count, CellSize, QImage::Format_RGB32);
  QPainter p(&sheet);
  for (int k = 0; k < count; ++k)
    p.drawImage(CellSize * k, 0, PieceFrame(first + k, fixed, flooded));
  return sheet;
}

}  // namespace

QImage PieceSheet() {
  return Strip(1, 15, false, false);
}
QImage FixedSheet() {
  return Strip(1, 7, true, false);
}
QImage FloodedSheet() {
  // The flooded strip starts at frame 8, so its eight cells hold frames 8 to 15.
  return Strip(8, 8, false, true);
}

QImage BoardPicture() {
  QImage board(BoardWidth, BoardHeight, QImage::Format_RGB32);
  board.fill(kCellGroove);
  for (int r = 0; r < BoardRows; ++r)
    for (int c = 0; c < BoardColumns; ++c) DrawEmptyCell(board, BoardPitch * c, BoardPitch * r);
  return board;
}

}  // namespace art

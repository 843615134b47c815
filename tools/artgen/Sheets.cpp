#include "Art.h"

namespace art {
namespace {

QImage Strip(int first, int count, bool fixed, bool flooded) {
  QImage sheet(45 * count, 45, QImage::Format_RGB32);
  QPainter p(&sheet);
  for (int k = 0; k < count; ++k) p.drawImage(45 * k, 0, PieceFrame(first + k, fixed, flooded));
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
  return Strip(8, 8, false, true);
}

QImage BoardPicture() {
  QImage board(13 * 44 + 1, 11 * 44 + 2, QImage::Format_RGB32);
  board.fill(kCellGroove);
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 13; ++c) DrawEmptyCell(board, 44 * c, 44 * r);
  return board;
}

}  // namespace art

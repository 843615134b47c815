// The board image: empty board, pieces, flooded ends, red frames and the water
// creeping through a cell strip by strip.
#include "draw/Rysowanie.h"

#include <array>
#include <cstdint>

#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/Clock.h"

TImage* ImPlansza = nullptr;
TImage* ImTlo = nullptr;
TPanel* PWynik = nullptr;
TImage* ImWynik = nullptr;
TImage* ImKolejne = nullptr;

std::int32_t LayoutShiftX = 0;
std::int32_t LayoutShiftY = 0;
std::int32_t BoardOriginX = 1;
std::int32_t BoardOriginY = 1;
std::int32_t CellPitch = BoardPitch;
std::int32_t WaterStepDelay = 50;

TPoint CellCorner(int c, int r) {
  return {(c - 1) * CellPitch + BoardOriginX - 1, (r - 1) * CellPitch + BoardOriginY - 1};
}

namespace {

constexpr int kCellSize = CellSize;
constexpr int kBoardWidth = BoardWidth;
constexpr int kBoardHeight = BoardHeight;

// Every piece picture goes through the one scratch bitmap, so a click that
// lays a piece while the water runs never allocates.
void DrawSheetFrame(const TBitmap& sheet, int frame, int c, int r) {
  const int left = kCellSize * frame;
  PieceScratch->Canvas().CopyRect(Rect(0, 0, kCellSize, kCellSize), sheet.Canvas(),
                                  Rect(left, 0, left + kCellSize, kCellSize));
  const TPoint p = CellCorner(c, r);
  ImPlansza->Canvas().Draw(p.X, p.Y, *PieceScratch);
}

// --- The water runs, as data ----------------------------------------------------

enum class Act : std::uint8_t {
  Steps,            // count strips, each drawn, pumped and followed by one delay
  ClosingLongWait,  // one strip, pumped, then three delays
  ClosingNoWait,    // one strip, pumped, no wait
  LongWait,         // three delays, nothing drawn, nothing pumped
  Patch,            // the centre patch, neither pumped nor waited for
};
enum class Strip : std::uint8_t { Horizontal, Vertical };

struct Leg {
  Act act;
  Strip strip = Strip::Horizontal;
  std::int8_t x = 0, y = 0;    // first strip, relative to the cell corner
  std::int8_t dx = 0, dy = 0;  // from one strip to the next
  std::int8_t count = 1;
};

struct WaterRun {
  TPieceCode shape;  // the laid piece; fixed pieces run as their laid twins
  TDirection entry;
  std::array<Leg, 5> legs;
  int legCount;
};

constexpr Strip H = Strip::Horizontal;
constexpr Strip V = Strip::Vertical;

constexpr Leg StepsH(int x, int dx, int count) {
  return {Act::Steps, H, std::int8_t(x), 15, std::int8_t(dx), 0, std::int8_t(count)};
}
constexpr Leg StepsV(int y, int dy, int count) {
  return {Act::Steps, V, 14, std::int8_t(y), 0, std::int8_t(dy), std::int8_t(count)};
}
constexpr Leg Closing(Act act, Strip strip, int at) {
  return strip == H ? Leg{act, H, std::int8_t(at), 15} : Leg{act, V, 14, std::int8_t(at)};
}
constexpr Leg kLongWait{Act::LongWait};
constexpr Leg kPatch{Act::Patch};

// clang-format off
constexpr std::array<WaterRun, 16> kWaterRuns{{
    {pcCross,      dirRight, {StepsH(2, 3, 13), kPatch}, 2},
    {pcCross,      dirLeft,  {StepsH(38, -3, 13), kPatch}, 2},
    {pcCross,      dirDown,  {StepsV(3, 3, 13), kPatch}, 2},
    {pcCross,      dirUp,    {StepsV(39, -3, 13), kPatch}, 2},
    {pcHorizontal, dirRight, {StepsH(2, 3, 13)}, 1},
    {pcHorizontal, dirLeft,  {StepsH(38, -3, 13)}, 1},
    {pcVertical,   dirDown,  {StepsV(3, 3, 13)}, 1},
    {pcVertical,   dirUp,    {StepsV(39, -3, 13)}, 1},
    {pcBendLeftBottom, dirRight,
     {StepsH(2, 3, 8), Closing(Act::ClosingLongWait, H, 24), kPatch, StepsV(28, 3, 4),
      Closing(Act::ClosingNoWait, V, 39)}, 5},
    {pcBendLeftBottom, dirUp,
     {StepsV(39, -3, 8), kLongWait, kPatch, StepsH(11, -3, 4)}, 4},
    {pcBendLeftTop, dirRight,
     {StepsH(2, 3, 8), Closing(Act::ClosingLongWait, H, 24), kPatch, StepsV(12, -3, 4)}, 4},
    {pcBendLeftTop, dirDown,
     {StepsV(3, 3, 7), Closing(Act::ClosingLongWait, V, 23), kPatch, StepsH(11, -3, 4)}, 4},
    {pcBendBottomRight, dirUp,
     {StepsV(39, -3, 8), kLongWait, kPatch, StepsH(27, 3, 4),
      Closing(Act::ClosingNoWait, H, 38)}, 5},
    {pcBendBottomRight, dirLeft,
     {StepsH(38, -3, 8), Closing(Act::ClosingLongWait, H, 16), kPatch, StepsV(28, 3, 4),
      Closing(Act::ClosingNoWait, V, 39)}, 5},
    {pcBendTopRight, dirDown,
     {StepsV(3, 3, 8), Closing(Act::ClosingLongWait, V, 25), kPatch, StepsH(27, 3, 4),
      Closing(Act::ClosingNoWait, H, 38)}, 5},
    {pcBendTopRight, dirLeft,
     {StepsH(38, -3, 8), Closing(Act::ClosingLongWait, H, 16), kPatch, StepsV(12, -3, 4)}, 4},
}};
// clang-format on

const WaterRun* FindWaterRun(TPieceCode piece, TDirection entry) {
  const TPieceCode shape = LaidTwin(piece);
  for (const WaterRun& run : kWaterRuns)
    if (run.shape == shape && run.entry == entry) return &run;
  return nullptr;
}

// The cross's patch is used whole; a bend's 12 columns are stretched to 13.
TRect PatchSource(TPieceCode shape) {
  if (shape == pcCross) return Rect(0, 0, 13, 13);
  const int frame = shape - pcBendLeftBottom + 1;
  return Rect(13 * frame + 1, 0, 13 * frame + 13, 13);
}

// Within a cell the water's waits are paced against deadlines rather than
// against wake-ups, so the drawing and pumping between them does not add up
// over a level. A run held up for longer (a dialog opened from a label) goes on
// afresh from where it stands: no bursts.
constexpr std::int64_t kMaxLagMs = 250;
std::int64_t paceDeadline = 0;

void Pause(int ms) {
  const std::int64_t now = ClockNow();
  const bool onPace = now >= paceDeadline && now - paceDeadline <= kMaxLagMs;
  const std::int64_t base = onPace ? paceDeadline : now;
  paceDeadline = base + ms;
  if (paceDeadline > now) Sleep(static_cast<std::int32_t>(paceDeadline - now));
}

void DrawStrip(TPoint p, Strip strip, int x, int y) {
  ImPlansza->Canvas().Draw(p.X + x, p.Y + y, strip == H ? *WaterHorizontal : *WaterVertical);
}

// A pause that came with the events stops the water here, after the strip; the
// time it held is added to the pace, so the rest of the cell runs at its pace.
void DrawStripAndPump(TPoint p, Strip strip, int x, int y) {
  DrawStrip(p, strip, x, y);
  Application.ProcessMessages();
  const std::int64_t held = ClockNow();
  HoldWhilePaused();
  paceDeadline += ClockNow() - held;
}

void RunLeg(TPoint p, TPieceCode shape, const Leg& leg) {
  const int d = WaterStepDelay;
  switch (leg.act) {
    case Act::Steps:
      for (int i = 0; i < leg.count; ++i) {
        DrawStripAndPump(p, leg.strip, leg.x + i * leg.dx, leg.y + i * leg.dy);
        Pause(d);
      }
      break;
    case Act::ClosingLongWait:
      DrawStripAndPump(p, leg.strip, leg.x, leg.y);
      Pause(3 * d);
      break;
    case Act::ClosingNoWait:
      DrawStripAndPump(p, leg.strip, leg.x, leg.y);
      break;
    case Act::LongWait:
      Pause(3 * d);
      break;
    case Act::Patch:
      ImPlansza->Canvas().CopyRect(Rect(p.X + 14, p.Y + 15, p.X + 27, p.Y + 28),
                                   WaterBends->Canvas(), PatchSource(shape));
      break;
  }
}

}  // namespace

void DrawEmptyBoard() {
  TBitmap board(kBoardWidth, kBoardHeight);
  LoadJpegPicture("Plansza", board);
  ImPlansza->Canvas().Draw(0, 0, board);
}

void DrawPiece(int c, int r, TPieceCode piece) {
  DrawSheetFrame(*PieceSheet, piece - 1, c, r);
}

void DrawFixedPiece(int c, int r, TPieceCode piece) {
  DrawSheetFrame(*FixedSheet, piece - pcFixedCross, c, r);
}

void DrawFlooded(int c, int r, TPieceCode piece) {
  DrawSheetFrame(*FloodedSheet, piece - pcSourceDown, c, r);
}

void FrameCellRed(int c, int r) {
  TCanvas& canvas = ImPlansza->Canvas();
  canvas.Brush.Color = clRed;
  const TPoint p = CellCorner(c, r);
  canvas.FrameRect(Rect(p.X, p.Y, p.X + kCellSize, p.Y + kCellSize));
}

void AnimateWater(int c, int r, TPieceCode piece, TDirection entry) {
  const WaterRun* run = FindWaterRun(piece, entry);
  if (run == nullptr) return;  // no such pair reaches here from the rules
  const TPoint p = CellCorner(c, r);
  paceDeadline = ClockNow();
  for (int i = 0; i < run->legCount; ++i) RunLeg(p, run->shape, run->legs[i]);
}

/*
 * Drives the game's real windows for the integration tests. Each test runs in a fresh temporary
 * working directory, with a virtual clock, offscreen rendering and a dummy audio driver, and
 * collects reported errors and played sounds in lists. The input helpers press controls or board
 * cells, then pump events. When and WhenShown chain timers on the virtual clock until a condition
 * holds. Other helpers write the source and outlet straight into the shared board and game state,
 * and read or write the 20-byte top-ten records.
 */
#include "GameWindows.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace {

// The middle of a control, in its own pixels.
TPoint Middle(const TControl& control) {
  return {control.Width() / 2, control.Height() / 2};
}

TPoint CellMiddle(int column, int row) {
  return {PressX(column), PressY(row)};
}

// Gives up after this much virtual time, so that a loop waiting for the action
// ends with a failure rather than with a day of polling.
constexpr int kPollLimitMs = 300000;

// Each poll reschedules itself 10 ms later and takes 10 off left, so the 300000 limit allows about
// 30000 checks before the failure. The shared pointers let every scheduled lambda reuse the same
// two callables.
void PollUntil(std::shared_ptr<std::function<bool()>> ready,
               std::shared_ptr<std::function<void()>> action, int left) {
  ScheduleAt(10, [ready, action, left] {
    if ((*ready)())
      (*action)();
    else if (left > 0)
      PollUntil(ready, action, left - 10);
    else
      ADD_FAILURE() << "the awaited moment never came";
  });
}

}  // namespace

void GameWindows::SetUp() {
  // The final 0 keeps any value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  previousDir_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "rurmistrz-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then names the created directory.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);

  UseVirtualClock();
  Application.Initialize();
  SetErrorReporter([this](const std::string& message) { errors_.push_back(message); });
  SetSoundSink([this](const std::string& name) { sounds_.push_back(name); });
  // Resets the shared game state and board so that no test inherits another's leftovers.
  Game = TGameState{};
  Board = TBoard{};
}

void GameWindows::TearDown() {
  Application.DestroyForms();
  // Cleared so that the next test starts with no form pointers left over from this one.
  FGlowny = nullptr;
  FStatystyka = nullptr;
  FPomoc = nullptr;
  SetWorkAreaOverride(std::nullopt);
  SetErrorReporter({});
  SetSoundSink({});
  // Leaves the temporary directory before removing it. Removal errors go into ignored, so teardown
  // does not throw.
  std::filesystem::current_path(previousDir_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void GameWindows::Start(int workWidth, int workHeight) {
  SetWorkAreaOverride(Rect(0, 0, workWidth, workHeight));
  CreateGameForms();
  FGlowny->Show();
  Pump();
}

std::string GameWindows::ReadData(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void GameWindows::WriteData(const std::string& name, const std::string& bytes) const {
  std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

bool GameWindows::DataExists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

void GameWindows::When(std::function<bool()> ready, std::function<void()> action) {
  PollUntil(std::make_shared<std::function<bool()>>(std::move(ready)),
            std::make_shared<std::function<void()>>(std::move(action)), kPollLimitMs);
}

void GameWindows::WhenShown(TForm& form, std::function<void()> action) {
  When([&form] { return form.Visible(); }, std::move(action));
}

void GameWindows::Click(TControl& control) {
  const TPoint p = Middle(control);
  ClickAt(control, p.X, p.Y);
  Pump();
}

void GameWindows::PressCell(int column, int row, TMouseButton button) {
  const TPoint p = CellMiddle(column, row);
  ClickAt(FGlowny->ImPlansza, p.X, p.Y, button);
  Pump();
}

void GameWindows::LayPiece(int column, int row, TPieceCode piece) {
  Game.Queue.Current = piece;
  PressCell(column, row);
}

void GameWindows::BuildBoard(TPosition source, TPieceCode sourcePiece, TPosition outlet,
                             TPieceCode outletPiece) {
  Board = TBoard{};
  // Both ends are marked not free and locked, which makes them fixed ends of the pipe.
  for (const auto& [p, piece] : {std::pair{source, sourcePiece}, std::pair{outlet, outletPiece}}) {
    TCell& cell = Board.Cell(p.Column, p.Row);
    cell.Free = 0;
    cell.Locked = 1;
    cell.Piece = piece;
  }
  Game.WaterHead = source;
  Game.FlowDirection = SourceDirection(sourcePiece);
  DrawEmptyBoard();
  DrawPiece(source.Column, source.Row, sourcePiece);
  DrawPiece(outlet.Column, outlet.Row, outletPiece);
}

::testing::AssertionResult CellShowsFrame(int column, int row, const TBitmap& sheet, int frame) {
  // Frames sit side by side as 45-pixel squares in the sheet, so frame 3 starts at x 135.
  return SameBlock(FGlowny->ImPlansza.Canvas(), CellCorner(column, row).X,
                   CellCorner(column, row).Y, sheet.Canvas(), 45 * frame, 0, 45, 45);
}

std::vector<TPosition> CellsWithPieces(TPieceCode from, TPieceCode to) {
  std::vector<TPosition> cells;
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r)
      if (Board.Cell(c, r).Piece >= from && Board.Cell(c, r).Piece <= to) cells.push_back({c, r});
  return cells;
}

std::string Record(const std::string& file, int rank) {
  // Ranks start at 1, so rank 2 reads bytes 20 to 39. A file shorter than 20 * rank gives an empty
  // string.
  return file.size() >= std::size_t(20 * rank) ? file.substr(20 * (rank - 1), 20) : std::string();
}

std::string RecordName(const std::string& record) {
  if (record.size() != 20) return "<no record>";
  // Byte 0 holds the name length, and the name is read from byte 1 for at most 14 bytes.
  return record.substr(1, std::min<std::size_t>(std::uint8_t(record[0]), 14));
}

std::int32_t RecordScore(const std::string& record) {
  if (record.size() != 20) return INT32_MIN;
  std::uint32_t v = 0;
  // Bytes 16 to 19 hold the score low byte first. For example, 1A 04 00 00 gives 0x041A = 1050.
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(record[16 + i]);
  return std::int32_t(v);
}

std::string MakeRecord(const std::string& cp1250Name, std::int32_t score) {
  std::string record(20, '\0');
  record[0] = char(cp1250Name.size());
  record.replace(1, cp1250Name.size(), cp1250Name);
  // Stores the score low byte first, the same layout RecordScore reads.
  for (int i = 0; i < 4; ++i) record[16 + i] = char(std::uint32_t(score) >> (8 * i));
  return record;
}

// The game's three real windows, wired as the program wires them, on Qt's
// offscreen platform with the virtual clock, in a fresh temporary directory that
// is the current directory. Errors and sounds are recorded, not shown or heard.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/Rysowanie.h"
#include "draw/Zasoby.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/System.h"
#include "rules/Plansza.h"
#include "runtime/Runtime.h"
#include "store/Gracze.h"
#include "store/Ustawienia.h"
#include "tests/support/BoardPoints.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestInput.h"
#include "ui/GlownyU.h"
#include "ui/Okna.h"
#include "ui/PomocU.h"
#include "ui/StatystykaU.h"

class GameWindows : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the three windows as the program does, for a work area of the given
  // size at the screen's origin, and shows the main window (its start-up).
  void Start(int workWidth = 1024, int workHeight = 768);
  // Handles the events waiting now (posted input included).
  static void Pump() { AdvanceClock(0); }

  // Files of the temporary directory, as bytes.
  std::string ReadData(const std::string& name) const;
  void WriteData(const std::string& name, const std::string& bytes) const;
  bool DataExists(const std::string& name) const;

  // Once `ready` holds (tested every 10 ms of virtual time, from whatever loop
  // runs then, a modal one included), runs `action` once.
  static void When(std::function<bool()> ready, std::function<void()> action);
  // Once the form is shown.
  static void WhenShown(TForm& form, std::function<void()> action);

  // Clicks the middle of a label or the given pixel of an image and handles it.
  static void Click(TControl& control);
  // A press on the board image at the middle of the cell.
  static void PressCell(int column, int row, TMouseButton button = mbLeft);
  // Lays the given piece on a cell by a board press, as the queue's current piece.
  static void LayPiece(int column, int row, TPieceCode piece);
  // Replaces the random board of a fresh level with a known one: only the source
  // and the outlet, drawn as the rules draw them.
  static void BuildBoard(TPosition source, TPieceCode sourcePiece, TPosition outlet,
                         TPieceCode outletPiece);

  std::vector<std::string> errors_;
  std::vector<std::string> sounds_;

 private:
  std::filesystem::path dir_;
  std::filesystem::path previousDir_;
};

// --- Pictures --------------------------------------------------------------------

// The board image's cell as the 45 x 45 frame of a sheet (the cell's corner is
// CellCorner(column, row)).
::testing::AssertionResult CellShowsFrame(int column, int row, const TBitmap& sheet, int frame);

// The cells holding a set-up piece of the given range of codes.
std::vector<TPosition> CellsWithPieces(TPieceCode from, TPieceCode to);

// The 20-byte record of rank `rank` (1 to 10) in a "Players.dat" image.
std::string Record(const std::string& file, int rank);
// A record's nickname bytes (Windows-1250) and score.
std::string RecordName(const std::string& record);
std::int32_t RecordScore(const std::string& record);
// A record as a game writes a fresh one: length byte, name, zero bytes, score.
std::string MakeRecord(const std::string& cp1250Name, std::int32_t score);

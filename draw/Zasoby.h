// The assets module: the working bitmaps the drawing copies from, the painting of
// built-in JPEG pictures into bitmaps, and the game's three sounds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Graphics.h"
#include "rules/Plansza.h"

// Working bitmaps, alive from LoadAssets to FreeAssets. Only PieceScratch is
// written to after loading.
extern std::unique_ptr<TBitmap> PieceSheet;       // 675 x 45, "Elementy"
extern std::unique_ptr<TBitmap> FixedSheet;       // 315 x 45, "Zaznaczone"
extern std::unique_ptr<TBitmap> PieceScratch;     // 45 x 45, work area
extern std::unique_ptr<TBitmap> GaugeBands;       // 6 x 272, "Wskaznik" in rows 0..23
extern std::unique_ptr<TBitmap> GaugeBack;        // 6 x 272, "TloWskaznik"
extern std::unique_ptr<TBitmap> WaterHorizontal;  // 3 x 13, "WodaPoziom"
extern std::unique_ptr<TBitmap> WaterVertical;    // 13 x 3, "WodaPion"
extern std::unique_ptr<TBitmap> WaterBends;       // 65 x 13, "Zalamania"
extern std::unique_ptr<TBitmap> FloodedSheet;     // 360 x 45, "WylewkiZalane"
extern std::unique_ptr<TBitmap> DigitSheet;       // 250 x 37, "Cyfry"

// Draws the built-in JPEG picture at (0, 0) of a bitmap that already has its
// final size, unscaled. Raises the toolkit's error for a missing or damaged one.
void LoadJpegPicture(const std::string& name, TBitmap& bitmap);
void LoadAssets();
void FreeAssets();
// gsZrzarte "Zrzarte", gsKomplet "Komplet", gsKoniecGry "KoniecGry" (rules/Plansza.h);
// nothing unless SoundOn is sndOn, nothing for other codes. Asynchronous; cuts
// off the sound before.
void PlayGameSound(TGameSound code);

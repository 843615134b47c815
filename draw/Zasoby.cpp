// The assets module: the working bitmaps, the painting of built-in JPEG pictures
// and the three game sounds.
#include "draw/Zasoby.h"

#include "platform/System.h"
#include "rules/Plansza.h"
#include "rules/Uklad.h"
#include "store/Ustawienia.h"

// Each stays null until LoadAssets and is null again after FreeAssets, so every drawing call must
// fall between the two.
std::unique_ptr<TBitmap> PieceSheet;
std::unique_ptr<TBitmap> FixedSheet;
std::unique_ptr<TBitmap> PieceScratch;
std::unique_ptr<TBitmap> GaugeBands;
std::unique_ptr<TBitmap> GaugeBack;
std::unique_ptr<TBitmap> WaterHorizontal;
std::unique_ptr<TBitmap> WaterVertical;
std::unique_ptr<TBitmap> WaterBends;
std::unique_ptr<TBitmap> FloodedSheet;
std::unique_ptr<TBitmap> DigitSheet;

void LoadJpegPicture(const std::string& name, TBitmap& bitmap) {
  // Reads the named RT_RCDATA resource and decodes it as JPEG before drawing it.
  const TResourceStream stream(name, RT_RCDATA);
  TJPEGImage picture;
  picture.LoadFromStream(stream);
  bitmap.Canvas().Draw(0, 0, picture);
}

namespace {

// Created, then sized width first and height second, as every bitmap here is.
std::unique_ptr<TBitmap> NewBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetWidth(width);
  bitmap->SetHeight(height);
  return bitmap;
}

std::unique_ptr<TBitmap> FromJpeg(const std::string& name, int width, int height) {
  // Sized before drawing, since LoadJpegPicture draws into the bitmap at the size it already has.
  auto bitmap = NewBitmap(width, height);
  LoadJpegPicture(name, *bitmap);
  return bitmap;
}

std::unique_ptr<TBitmap> FromBitmapResource(const std::string& name, int width, int height) {
  auto bitmap = NewBitmap(width, height);
  bitmap->LoadFromResourceName(name);
  return bitmap;
}

}  // namespace

void LoadAssets() {
  // Sheets hold their frames side by side, one CellSize square each; frame k, counted from 0,
  // starts at x = CellSize * k.
  PieceSheet = FromJpeg("Elementy", CellSize * LaidFrames, CellSize);
  FixedSheet = FromJpeg("Zaznaczone", CellSize * FixedFrames, CellSize);
  PieceScratch = NewBitmap(CellSize, CellSize);
  // Only rows 0..23 receive the picture; the rest are never read.
  GaugeBands = FromJpeg("Wskaznik", GaugeWidth, GaugeHeight);
  GaugeBack = FromJpeg("TloWskaznik", GaugeWidth, GaugeHeight);
  WaterHorizontal = FromBitmapResource("WodaPoziom", 3, 13);
  WaterVertical = FromBitmapResource("WodaPion", 13, 3);
  WaterBends = FromBitmapResource("Zalamania", 65, 13);
  FloodedSheet = FromJpeg("WylewkiZalane", CellSize * FloodedFrames, CellSize);
  // The ten digits run left to right, as ShowScore indexes them by value.
  DigitSheet = FromJpeg("Cyfry", DigitWidth * 10, DigitHeight);
}

void FreeAssets() {
  // Resetting leaves the pointers null, so drawing again needs another LoadAssets.
  PieceSheet.reset();
  FixedSheet.reset();
  PieceScratch.reset();
  GaugeBands.reset();
  GaugeBack.reset();
  WaterHorizontal.reset();
  WaterVertical.reset();
  WaterBends.reset();
  FloodedSheet.reset();
  DigitSheet.reset();
}

void PlayGameSound(TGameSound code) {
  // Any other setting of SoundOn keeps silent before the code is even looked at.
  if (SoundOn != sndOn) return;
  switch (code) {
    case gsZrzarte:
      PlayWaveResource("Zrzarte");
      break;
    case gsKomplet:
      PlayWaveResource("Komplet");
      break;
    case gsKoniecGry:
      PlayWaveResource("KoniecGry");
      break;
    default:
      break;
  }
}

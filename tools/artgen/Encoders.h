// File formats of the game's built-in pictures and sounds.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

using Bytes = std::vector<std::uint8_t>;

// Baseline JFIF, three components, 4:4:4 sampling: the pictures are line art
// and lettering, which chroma subsampling would smear.
Bytes EncodeJpeg(const QImage& image, int quality = 92);
// 24-bit device-independent bitmap, BITMAPINFOHEADER, bottom-up rows.
Bytes EncodeBmp(const QImage& image);
// A 32 x 32 icon with a 256-colour palette and a transparency mask taken from
// the image's alpha.
Bytes EncodeIcon8(const QImage& image);
// PNG, 8-bit RGBA: the launcher icons.
Bytes EncodePng(const QImage& image);

struct Sound {
  int rate = 11025;
  int bits = 8;                 // 8 (unsigned) or 16 (signed)
  std::vector<double> samples;  // -1 .. 1, mono
};
// PCM WAVE.
Bytes EncodeWav(const Sound& sound);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

}  // namespace art

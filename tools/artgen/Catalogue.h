// Every built-in picture and sound: its resource name (the file's base name), the
// file's extension, and how the generator makes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Encoders.h"

namespace art {

struct Asset {
  std::string name;
  std::string extension;  // jpg, bmp, wav, ico, png
  std::function<Bytes()> make;
};

const std::vector<Asset>& Catalogue();

// Renders a labelled overview of the files in assetsDir into a PNG at outPath.
void WriteContactSheet(const std::string& assetsDir, const std::string& outPath);

}  // namespace art

// artgen ASSETS_DIR                      draws every picture and sound into ASSETS_DIR
// artgen --contact-sheet OUT.png ASSETS_DIR   renders what ASSETS_DIR holds onto one sheet
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Catalogue.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artgen ASSETS_DIR\n"
               "       artgen --contact-sheet OUT.png ASSETS_DIR\n");
  return 2;
}

void Generate(const std::string& dir) {
  for (const art::Asset& a : art::Catalogue()) {
    const std::string path = dir + "/" + a.name + "." + a.extension;
    const art::Bytes bytes = a.make();
    art::WriteFile(path, bytes);
    std::printf("%-40s %7zu bytes\n", path.c_str(), bytes.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The pictures are drawn off screen; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  try {
    if (argc == 2 && argv[1][0] != '-') {
      Generate(argv[1]);
      return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--contact-sheet") {
      art::WriteContactSheet(argv[3], argv[2]);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return Usage();
}

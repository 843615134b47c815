/*
 * Gives each fuzz run a private scratch directory that also serves as the game's start directory,
 * plus whole-file helpers and a UTF-8 checker for the store targets. The directory is made on the
 * first FuzzStartDirectory call and removed depth-first when the process exits normally; Broken
 * aborts, so a failing run leaves the directory in place.
 */
#include "FuzzFiles.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "store/Ustawienia.h"

namespace {

struct TPrivateDirectory {
  std::string Path;
  TPrivateDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp needs the pattern to end in six X characters and rewrites them in place, hence the
    // writable, NUL-terminated copy below.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rurmistrz-fuzz-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) Broken("cannot create a private directory in " + pattern);
    Path = buffer.data();
  }
  // Removes entries before their directory (FTW_DEPTH) and does not follow symbolic links
  // (FTW_PHYS); it runs at normal exit, not after std::abort.
  ~TPrivateDirectory() {
    ::nftw(
        Path.c_str(),
        [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
};

}  // namespace

const std::string& FuzzStartDirectory() {
  static TPrivateDirectory directory;
  // Assigned on every call, so code that changed StartDirectory gets the private directory back.
  StartDirectory = directory.Path;
  return directory.Path;
}

void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out.flush()) Broken("cannot write " + path);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Broken("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Broken(const std::string& what) {
  std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
  std::abort();
}

bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp, least;
    if (lead < 0x80) {
      extra = 0, cp = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    // The lead byte needs its extra continuation bytes after it, so a sequence cut off by the end
    // of the text fails.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the two-byte least of 0x80), values past
    // U+10FFFF and UTF-16 surrogates.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += 1 + extra;
  }
  return true;
}

// What the store fuzz targets share: a private directory that stands in for the
// start directory, and whole-file reading and writing to set up and check it.
#pragma once

#include <cstdint>
#include <string>

// Creates a fresh directory under TMPDIR (or /tmp) once per process, makes it
// the start directory, and removes it when the process ends normally.
const std::string& FuzzStartDirectory();

void WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string ReadWholeFile(const std::string& path);

// Stops the run with a message; libFuzzer keeps the input that caused it.
[[noreturn]] void Broken(const std::string& what);
#define FUZZ_CHECK(condition, what) \
  do {                              \
    if (!(condition)) Broken(what); \
  } while (0)

// Every byte sequence is well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(const std::string& text);

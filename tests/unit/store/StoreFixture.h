// A real, empty start directory for each test, removed afterwards, and small
// helpers to read and write the files in it byte for byte.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/Plik.h"
#include "store/Ustawienia.h"

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rurmistrz-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    StartDirectory = dir_;
    SoundOn = 1;
    ScoringMode = 1;
    FailingSaveStep = ssNone;
  }
  void TearDown() override {
    FailingSaveStep = ssNone;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The names in the start directory, sorted: shows any file left behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The message of the E the call raised; "" when it raised nothing.
  template <class E = EInOutError, class Call>
  static std::string ErrorOf(Call call) {
    try {
      call();
    } catch (const E& e) {
      return e.what();
    }
    return "";
  }
  // Peak resident memory in KiB; a file read whole would raise it by its size.
  static long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  }

  std::string dir_;
};

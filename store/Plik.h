// Whole-file reading and writing for the two data files: a bounded read of a
// file's beginning, and a replacement that never leaves a half-written file.
#pragma once

#include <cstdint>
#include <string>

struct TFileHead {
  bool Exists = false;    // false only when the file is not there (ENOENT)
  std::int64_t Size = 0;  // the file's whole size as the system reports it
  std::string Bytes;      // at most the first `limit` bytes
};

// Reads at most `limit` bytes from the start of the file, so a huge file costs
// no more than a small one. A missing file is no error (Exists false); any
// other failure raises EInOutError with the system's text and the path.
TFileHead ReadFileHead(const std::string& path, std::size_t limit);

// Replaces the file with `bytes`: a new file is written beside it under a
// unique name, synced and closed, then renamed over the old one. On any
// failure the new file is removed, the old one is left exactly as it was, and
// EInOutError is raised with the system's text and the path.
void ReplaceFile(const std::string& path, const std::string& bytes);

// For tests: the step of ReplaceFile that fails as a full disk or a crash would
// make it fail (ssNone in the game).
enum TSaveStep { ssNone, ssWrite, ssSync, ssClose, ssRename };
extern TSaveStep FailingSaveStep;

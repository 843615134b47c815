// Whole-file reading and writing for the two data files: a bounded read of a
// file's beginning, and a replacement that never leaves a half-written file.
#pragma once

#include <cstdint>
#include <string>

// What tells one version of a file from another without reading it: a save by
// rename gives a new inode, any other change a new size or modification time.
// A missing file has the empty stamp; one that cannot be looked at keeps the
// system's error.
struct TFileStamp {
  int Error = 0;  // errno of a failed stat other than ENOENT
  bool Exists = false;
  std::uint64_t Device = 0, Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0, ModifiedNanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp StampOf(const std::string& path);

struct TFileHead {
  bool Exists = false;    // false only when the file is not there (ENOENT)
  std::int64_t Size = 0;  // the file's whole size as the system reports it
  std::string Bytes;      // at most the first `limit` bytes
  TFileStamp Stamp;       // of the file that was read
};

// Reads at most `limit` bytes from the start of the file, so a huge file costs
// no more than a small one. A missing file is no error (Exists false); any
// other failure raises EInOutError with the system's text and the path.
TFileHead ReadFileHead(const std::string& path, std::size_t limit);

// Replaces the file with `bytes`: a new file is written beside it under a
// unique name ("<path>.<pid>-<n>.tmp"), given the old file's permission bits,
// synced and closed, then renamed over the old one. On any failure the new
// file is removed, the old one is left exactly as it was, and EInOutError is
// raised with the system's text and the path.
void ReplaceFile(const std::string& path, const std::string& bytes);

// Removes what saves of the file left when their process was killed: regular
// files named as ReplaceFile names its new files, whose process no longer
// runs. Touches nothing else and reports nothing.
void RemoveStaleTemporaries(const std::string& path);

// An exclusive advisory lock (flock) on "<path>.lock" beside the file, held
// while the object lives, so that copies of the game running in one directory
// read, change and replace the file one at a time. Waits for the lock. A lock
// file that cannot be made raises EInOutError naming the data file itself.
class TFileLock {
 public:
  explicit TFileLock(const std::string& path);
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;
  ~TFileLock();

 private:
  int fd_;
};

// For tests: the step of ReplaceFile that fails as a full disk or a crash would
// make it fail (ssNone in the game).
enum TSaveStep : std::uint8_t { ssNone, ssWrite, ssSync, ssClose, ssRename };
extern TSaveStep FailingSaveStep;

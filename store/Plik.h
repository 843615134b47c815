// Whole-file reading and writing for the two data files: a bounded read of a
// file's beginning, and a replacement that never leaves a half-written file.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/Runtime.h"
#include "store/Sciezka.h"

// Both data files are reached through their directories one name at a time,
// so a start directory deeper than the system's path limit still works; a
// link standing as a data file is followed to the file it names, which is
// read, replaced and locked where it lives (see Sciezka.h).

// What tells one version of a file from another without reading it: a save by
// rename gives a new inode, any other change a new size or modification time.
// A missing file (or a link that leads nowhere) has the empty stamp; one that
// cannot be looked at keeps the system's error.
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
// other failure raises EInOutError with the system's text and the path: a link
// that leads nowhere, a directory, and a FIFO or a device ("Not a regular
// file"), which is never opened for reading.
TFileHead ReadFileHead(const std::string& path, std::size_t limit);

// Replaces the file with `bytes`: a new file is written beside it under a
// unique name ("<name>.<pid>-<n>.tmp"), given the old file's owner and group
// (as far as the system lets this user give them) and permission bits, synced
// and closed, then renamed over the old one. On any failure the new file is
// removed, the old one is left exactly as it was, and EInOutError is raised
// with the system's text and the path. A file with more than one name (a hard
// link) is written into in place instead, so that every name sees the new
// bytes. What ReadFileHead refuses to read is never replaced.
void ReplaceFile(const std::string& path, const std::string& bytes);

// Removes what saves of the file left when their process was killed: regular
// files named as ReplaceFile names its new files, whose process no longer
// runs. Touches nothing else and reports nothing.
void RemoveStaleTemporaries(const std::string& path);

// How long a copy of the game tries for a lock another copy holds before it
// gives up (ELockBusy): a save holds it for milliseconds, so a lock held longer
// is held by something that may not let go, and the game must not freeze.
constexpr std::chrono::milliseconds LockPatience{1000};

// The lock was held by another process for all of LockPatience.
class ELockBusy : public EInOutError {
 public:
  using EInOutError::EInOutError;
};

// An exclusive advisory lock (flock) on "<name>.lock" beside the file (the
// file its links name), held while the object lives, so that copies of the
// game read, change and replace the file one at a time. A lock file that
// cannot be made or locked raises EInOutError naming the lock file; a lock
// still held by another process after LockPatience raises ELockBusy.
class TFileLock {
 public:
  explicit TFileLock(const std::string& path);
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  TFileDescriptor fd_;  // closing it releases the lock
};

// For tests: the step of ReplaceFile that fails as a full disk or a crash would
// make it fail (ssNone in the game).
enum TSaveStep : std::uint8_t { ssNone, ssWrite, ssSync, ssClose, ssRename };
extern TSaveStep FailingSaveStep;

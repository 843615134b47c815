#include "store/Plik.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <thread>

#include "runtime/Runtime.h"
#include "store/Sciezka.h"

TSaveStep FailingSaveStep = ssNone;

namespace {

// Removes the new file on every way out except a completed rename.
class TTemporaryFile {
 public:
  TTemporaryFile(int directory, std::string name) : directory_(directory), name_(std::move(name)) {}
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    if (!kept_) ::unlinkat(directory_, name_.c_str(), 0);
  }
  const std::string& Name() const { return name_; }
  void Keep() { kept_ = true; }

 private:
  int directory_;
  std::string name_;
  bool kept_ = false;
};

// What a message says when a FIFO, a device or a socket stands as a data file.
constexpr const char* kNotRegularFile = "Not a regular file";

[[noreturn]] void RaiseFileError(const char* what, const std::string& path, const char* reason) {
  throw EInOutError(std::string(what) + " \"" + QuotedText(path) + "\". " + reason);
}

[[noreturn]] void RaiseFileError(const char* what, const std::string& path, int error) {
  RaiseFileError(what, path, std::strerror(error));
}

bool InjectedFailure(TSaveStep step, int error) {
  if (FailingSaveStep != step) return false;
  errno = error;
  return true;
}

constexpr int kAttempts = 100;
constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kLockSuffix = ".lock";
constexpr auto kLockRetryPause = std::chrono::milliseconds(10);

std::string TemporaryName(const std::string& name, int attempt) {
  return name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + kTemporarySuffix;
}

TFileDescriptor CreateExclusive(const TFilePlace& place, const std::string& path,
                                std::string& name) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
    name = TemporaryName(place.Name, attempt);
    const int fd = ::openat(place.Directory.Get(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TFileDescriptor(fd);
    error = errno;
  }
  RaiseFileError("Cannot create file", path, error);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    // An injected full disk takes half of the data first, as a real one would.
    if (FailingSaveStep == ssWrite) {
      if (done > 0 || chunk < 2) return !InjectedFailure(ssWrite, ENOSPC);
      chunk /= 2;
    }
    ssize_t written = ::write(fd, bytes.data() + done, chunk);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return !InjectedFailure(ssWrite, ENOSPC);
}

// A decimal number as the game writes one: digits, no leading zero, at most
// `limit`; nullopt for anything else.
std::optional<long> PlainNumber(const std::string& text, long limit) {
  if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return {};
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return {};
    value = value * 10 + (c - '0');
  }
  if (value > limit) return {};
  return value;
}

// The process that wrote a temporary of the file: the <pid> of
// "<name>.<pid>-<n>.tmp", or nullopt when the name is not one of ours.
std::optional<pid_t> WriterOfTemporary(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".";
  const std::size_t suffixLength = std::strlen(kTemporarySuffix);
  if (entry.size() <= prefix.size() + suffixLength ||
      entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffixLength, suffixLength, kTemporarySuffix) != 0) {
    return {};
  }
  const std::string middle =
      entry.substr(prefix.size(), entry.size() - prefix.size() - suffixLength);
  const std::size_t dash = middle.find('-');
  if (dash == std::string::npos) return {};
  const auto pid = PlainNumber(middle.substr(0, dash), INT_MAX);
  const auto attempt = PlainNumber(middle.substr(dash + 1), kAttempts - 1);
  if (!pid || !attempt || *pid == 0) return {};
  return static_cast<pid_t>(*pid);
}

bool ProcessGone(pid_t pid) {
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A directory read entry by entry through a descriptor of its own.
class TDirectory {
 public:
  explicit TDirectory(const TFilePlace& place) {
    const int fd = ::openat(place.Directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && !(dir_ = ::fdopendir(fd))) ::close(fd);
  }
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;
  ~TDirectory() {
    if (dir_) ::closedir(dir_);
  }
  DIR* Get() const { return dir_; }

 private:
  DIR* dir_ = nullptr;
};

TFileStamp StampFromStatus(const struct stat& status) {
  TFileStamp stamp;
  stamp.Exists = true;
  stamp.Device = status.st_dev;
  stamp.Inode = status.st_ino;
  stamp.Size = status.st_size;
  stamp.ModifiedSeconds = status.st_mtim.tv_sec;
  stamp.ModifiedNanoseconds = status.st_mtim.tv_nsec;
  return stamp;
}

// The status of what stands at the place, or the errno of why it cannot be had.
int StatusAt(const TFilePlace& place, struct stat& status) {
  if (place.Error != 0) return place.Error;
  if (::fstatat(place.Directory.Get(), place.Name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno;
  return 0;
}

// Nothing stands at the place: a missing file. A link that leads nowhere is
// no missing file: its target is somebody's, and it is never made here.
bool Missing(const TFilePlace& place, int error) {
  return error == ENOENT && place.LinksFollowed == 0;
}

// Only a regular file is a data file: a directory, a FIFO or a device standing
// in its place is reported and never read or replaced.
void RefuseSpecialFile(const char* what, const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) RaiseFileError(what, path, EISDIR);
  if (!S_ISREG(status.st_mode)) RaiseFileError(what, path, kNotRegularFile);
}

// The file at the place, open for reading; an invalid descriptor when there is
// none. O_NONBLOCK keeps a FIFO put in its place after the look from hanging
// the open.
TFileDescriptor OpenToRead(const TFilePlace& place, const std::string& path) {
  struct stat status {};
  const int error = StatusAt(place, status);
  if (Missing(place, error)) return TFileDescriptor();
  if (error != 0) RaiseFileError("Cannot open file", path, error);
  RefuseSpecialFile("Cannot open file", path, status);
  TFileDescriptor file(::openat(place.Directory.Get(), place.Name.c_str(),
                                O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  if (!file.Valid() && !Missing(place, errno)) RaiseFileError("Cannot open file", path, errno);
  return file;
}

// The file a save replaces; nullopt when there is none.
std::optional<struct stat> FileToReplace(const TFilePlace& place, const std::string& path) {
  if (place.Error != 0) RaiseFileError("Cannot create file", path, place.Error);
  struct stat status {};
  const int error = StatusAt(place, status);
  if (Missing(place, error)) return {};
  if (error != 0) RaiseFileError("Cannot create file", path, error);
  RefuseSpecialFile("Cannot create file", path, status);
  return status;
}

// The new file takes the old one's owner, group and permission bits. Only
// root may give a file away: any other user keeps the group when he belongs to
// it, and the file is his own, as every file he makes.
void TakeOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
  struct stat made {};
  if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, -1, old.st_gid) != 0) {
      // the new file stays its maker's
    }
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) RaiseFileError("Cannot create file", path, errno);
}

// A file with more than one name is written into in place: a rename would
// part its names, leaving the others with the old list.
void RewriteInPlace(const TFilePlace& place, const std::string& path, const std::string& bytes) {
  TFileDescriptor file(::openat(place.Directory.Get(), place.Name.c_str(),
                                O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat status {};
  if (!file.Valid() || ::fstat(file.Get(), &status) != 0)
    RaiseFileError("Cannot create file", path, errno);
  RefuseSpecialFile("Cannot create file", path, status);
  if (!WriteAll(file.Get(), bytes) ||
      ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0) {
    RaiseFileError("Cannot write file", path, errno);
  }
  if (::fsync(file.Get()) != 0 || InjectedFailure(ssSync, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
  if (file.Close() != 0 || InjectedFailure(ssClose, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
}

// Makes the rename itself survive a power loss. The new file is already in
// place when this runs, so a failure here is not worth an error.
void SyncDirectory(const TFilePlace& place) {
  TFileDescriptor dir(::openat(place.Directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

void RemoveStaleTemporariesAt(const TFilePlace& place) {
  if (place.Error != 0) return;
  TDirectory dir(place);
  if (!dir.Get()) return;
  while (const dirent* entry = ::readdir(dir.Get())) {
    const std::optional<pid_t> writer = WriterOfTemporary(entry->d_name, place.Name);
    if (!writer || !ProcessGone(*writer)) continue;
    struct stat status {};
    const int fd = ::dirfd(dir.Get());
    if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(status.st_mode)) ::unlinkat(fd, entry->d_name, 0);
  }
}

// The place of the regular file the links at `path` name; nullopt when they
// lead nowhere or to no regular file, such as a device: nothing is ever made
// beside that.
std::optional<TFilePlace> LinkedFilePlaceOf(const std::string& path) {
  TFilePlace place = FilePlaceOf(path);
  struct stat status {};
  if (place.LinksFollowed == 0 || StatusAt(place, status) != 0 || !S_ISREG(status.st_mode))
    return {};
  return place;
}

// Where the lock of a file lives: beside the file its links name, so that
// copies of the game linked to one file exclude each other; beside the name
// itself when they name no regular file, whose read then reports why.
TFilePlace LockPlaceOf(const std::string& path) {
  std::optional<TFilePlace> linked = LinkedFilePlaceOf(path);
  TFilePlace place = linked ? std::move(*linked) : PlaceOf(path);
  place.Name += kLockSuffix;
  place.Shown += kLockSuffix;
  return place;
}

// A lock file made by another user, or on a read-only file system, can still
// be locked through a descriptor open for reading.
TFileDescriptor OpenLockFile(const TFilePlace& place) {
  if (place.Error != 0) RaiseFileError("Cannot create file", place.Shown, place.Error);
  const int dir = place.Directory.Get();
  TFileDescriptor fd(
      ::openat(dir, place.Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (fd.Valid()) return fd;
  const int error = errno;
  fd = TFileDescriptor(::openat(dir, place.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.Valid()) RaiseFileError("Cannot create file", place.Shown, error);
  return fd;
}

// Tries for the lock until LockPatience has passed.
void TakeLock(int fd, const std::string& shown) {
  const auto deadline = std::chrono::steady_clock::now() + LockPatience;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) RaiseFileError("Cannot lock file", shown, error);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw ELockBusy("Cannot lock file \"" + QuotedText(shown) + "\". " + std::strerror(error));
    }
    std::this_thread::sleep_for(kLockRetryPause);
  }
}

}  // namespace

TFileStamp StampOf(const std::string& path) {
  const TFilePlace place = FilePlaceOf(path);
  struct stat status {};
  const int error = StatusAt(place, status);
  if (error == 0) return StampFromStatus(status);
  TFileStamp stamp;
  if (error != ENOENT) stamp.Error = error;
  return stamp;
}

TFileHead ReadFileHead(const std::string& path, std::size_t limit) {
  TFileHead head;
  const TFilePlace place = FilePlaceOf(path);
  TFileDescriptor file = OpenToRead(place, path);
  if (!file.Valid()) return head;
  head.Exists = true;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) RaiseFileError("Cannot open file", path, errno);
  RefuseSpecialFile("Cannot open file", path, status);
  head.Size = status.st_size;
  head.Stamp = StampFromStatus(status);

  head.Bytes.resize(limit);
  std::size_t got = 0;
  while (got < limit) {
    ssize_t n = ::read(file.Get(), head.Bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseFileError("Cannot read file", path, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.Bytes.resize(got);
  return head;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
  const TFilePlace place = FilePlaceOf(path);
  const std::optional<struct stat> old = FileToReplace(place, path);
  if (old && old->st_nlink > 1) return RewriteInPlace(place, path, bytes);
  std::string name;
  TFileDescriptor file = CreateExclusive(place, path, name);
  TTemporaryFile temporary(place.Directory.Get(), name);

  if (old) TakeOwnerAndMode(file.Get(), *old, path);
  if (!WriteAll(file.Get(), bytes)) RaiseFileError("Cannot write file", path, errno);
  if (::fsync(file.Get()) != 0 || InjectedFailure(ssSync, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
  if (file.Close() != 0 || InjectedFailure(ssClose, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
  const int dir = place.Directory.Get();
  if (InjectedFailure(ssRename, EIO) ||
      ::renameat(dir, temporary.Name().c_str(), dir, place.Name.c_str()) != 0) {
    RaiseFileError("Cannot create file", path, errno);
  }
  temporary.Keep();
  SyncDirectory(place);
}

void RemoveStaleTemporaries(const std::string& path) {
  RemoveStaleTemporariesAt(PlaceOf(path));
  if (const std::optional<TFilePlace> linked = LinkedFilePlaceOf(path))
    RemoveStaleTemporariesAt(*linked);
}

TFileLock::TFileLock(const std::string& path) {
  const TFilePlace place = LockPlaceOf(path);
  fd_ = OpenLockFile(place);
  TakeLock(fd_.Get(), place.Shown);
}

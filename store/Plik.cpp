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

#include "runtime/Runtime.h"

TSaveStep FailingSaveStep = ssNone;

namespace {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now so that the caller can check the result; a failed close still
  // releases the descriptor.
  int Close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

// Removes the new file on every way out except a completed rename.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(std::string name) : name_(std::move(name)) {}
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    if (!kept_) ::unlink(name_.c_str());
  }
  const std::string& Name() const { return name_; }
  void Keep() { kept_ = true; }

 private:
  std::string name_;
  bool kept_ = false;
};

[[noreturn]] void RaiseFileError(const char* what, const std::string& path, int error) {
  throw EInOutError(std::string(what) + " \"" + QuotedText(path) + "\". " + std::strerror(error));
}

bool InjectedFailure(TSaveStep step, int error) {
  if (FailingSaveStep != step) return false;
  errno = error;
  return true;
}

constexpr int kAttempts = 100;
constexpr const char* kTemporarySuffix = ".tmp";

std::string TemporaryName(const std::string& path, int attempt) {
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + kTemporarySuffix;
}

TFileDescriptor CreateExclusive(const std::string& path, std::string& name) {
  int error = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
    name = TemporaryName(path, attempt);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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

class TDirectory {
 public:
  explicit TDirectory(const std::string& path) : dir_(::opendir(path.c_str())) {}
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;
  ~TDirectory() {
    if (dir_) ::closedir(dir_);
  }
  DIR* Get() const { return dir_; }

 private:
  DIR* dir_;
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

// The old file's permission bits, for its replacement; nullopt when there is
// no old file to take them from.
std::optional<mode_t> PermissionsOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return status.st_mode & 07777;
}

// Makes the rename itself survive a power loss. The new file is already in
// place when this runs, so a failure here is not worth an error.
void SyncDirectory(const std::string& path) {
  TFileDescriptor dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

}  // namespace

TFileStamp StampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return StampFromStatus(status);
  TFileStamp stamp;
  if (errno != ENOENT) stamp.Error = errno;
  return stamp;
}

TFileHead ReadFileHead(const std::string& path, std::size_t limit) {
  TFileHead head;
  // O_NONBLOCK keeps a FIFO standing in for the file from hanging the open.
  TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.Valid()) {
    if (errno == ENOENT) return head;
    RaiseFileError("Cannot open file", path, errno);
  }
  head.Exists = true;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) RaiseFileError("Cannot open file", path, errno);
  if (S_ISDIR(status.st_mode)) RaiseFileError("Cannot open file", path, EISDIR);
  head.Size = status.st_size;
  head.Stamp = StampFromStatus(status);

  head.Bytes.resize(limit);
  std::size_t got = 0;
  while (got < limit) {
    ssize_t n = ::read(file.Get(), head.Bytes.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n < 0) RaiseFileError("Cannot read file", path, errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.Bytes.resize(got);
  return head;
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
  const std::optional<mode_t> permissions = PermissionsOf(path);
  std::string name;
  TFileDescriptor file = CreateExclusive(path, name);
  TTemporaryFile temporary(name);

  if (permissions && ::fchmod(file.Get(), *permissions) != 0) {
    RaiseFileError("Cannot create file", path, errno);
  }
  if (!WriteAll(file.Get(), bytes)) RaiseFileError("Cannot write file", path, errno);
  if (::fsync(file.Get()) != 0 || InjectedFailure(ssSync, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
  if (file.Close() != 0 || InjectedFailure(ssClose, EIO)) {
    RaiseFileError("Cannot write file", path, errno);
  }
  if (InjectedFailure(ssRename, EIO) || ::rename(temporary.Name().c_str(), path.c_str()) != 0) {
    RaiseFileError("Cannot create file", path, errno);
  }
  temporary.Keep();
  SyncDirectory(path);
}

void RemoveStaleTemporaries(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  const std::string name = BaseNameOf(path);
  TDirectory dir(directory);
  if (!dir.Get()) return;
  while (const dirent* entry = ::readdir(dir.Get())) {
    const std::optional<pid_t> writer = WriterOfTemporary(entry->d_name, name);
    if (!writer || !ProcessGone(*writer)) continue;
    struct stat status {};
    const int fd = ::dirfd(dir.Get());
    if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(status.st_mode)) ::unlinkat(fd, entry->d_name, 0);
  }
}

// A lock file made by another user, or on a read-only file system, can still
// be locked through a descriptor open for reading.
TFileLock::TFileLock(const std::string& path) {
  const std::string lockPath = path + ".lock";
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) {
    const int error = errno;
    fd_ = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) RaiseFileError("Cannot create file", path, error);
  }
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    RaiseFileError("Cannot create file", path, error);
  }
}

TFileLock::~TFileLock() {
  ::close(fd_);  // releases the lock
}

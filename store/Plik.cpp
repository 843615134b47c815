#include "store/Plik.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Runtime.h"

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
  throw EInOutError(std::string(what) + " \"" + path + "\". " + std::strerror(error));
}

bool InjectedFailure(TSaveStep step, int error) {
  if (FailingSaveStep != step) return false;
  errno = error;
  return true;
}

std::string TemporaryName(const std::string& path, int attempt) {
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

TFileDescriptor CreateExclusive(const std::string& path, std::string& name) {
  constexpr int kAttempts = 100;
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

// Makes the rename itself survive a power loss. The new file is already in
// place when this runs, so a failure here is not worth an error.
void SyncDirectory(const std::string& path) {
  TFileDescriptor dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Valid()) ::fsync(dir.Get());
}

}  // namespace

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
  std::string name;
  TFileDescriptor file = CreateExclusive(path, name);
  TTemporaryFile temporary(name);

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

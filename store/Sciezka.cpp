/*
 * Turns a path into an open handle on the directory that holds it plus the last name in it,
 * opening the directories one name at a time with openat so that no single call is handed the
 * whole path. PlaceOf stops at that last name. FilePlaceOf keeps reading the link standing there
 * and resolves each target from the link's own directory, at most kMaxLinks times. TFileDescriptor
 * owns every handle and closes it when it is replaced, destroyed or closed. A failure keeps the
 * errno of the call that failed.
 */
#include "store/Sciezka.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>

namespace {

// The number of links a lookup of the system's own follows before it gives up.
constexpr int kMaxLinks = 40;

TFileDescriptor OpenDirectoryHandle(int at, const std::string& name) {
  // O_PATH gives a handle fit only to look names up from; with O_DIRECTORY a name that is not a
  // directory fails.
  return TFileDescriptor(::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Opens `directory` one name at a time, from the root when it is absolute and
// from `from` otherwise; errno tells why an invalid descriptor came back.
TFileDescriptor WalkTo(int from, const std::string& directory) {
  const bool absolute = !directory.empty() && directory[0] == '/';
  // A relative walk starts by reopening "." of `from`, so the loop owns its own handle and never
  // closes the caller's.
  TFileDescriptor current = OpenDirectoryHandle(absolute ? AT_FDCWD : from, absolute ? "/" : ".");
  std::size_t start = 0;
  while (current.Valid() && start < directory.size()) {
    std::size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    // Empty names from "//" or a trailing slash are skipped: "a//b/" opens only a, then b.
    if (end > start)
      current = OpenDirectoryHandle(current.Get(), directory.substr(start, end - start));
    // After the last name this lands past the end and the loop stops.
    start = end + 1;
  }
  return current;
}

TFilePlace PlaceAt(int from, const std::string& path, const std::string& shown) {
  TFilePlace place;
  const std::string name = BaseNameOf(path);
  // "dir/" gives Directory dir and Name ".", so the place names the directory itself.
  place.Name = name.empty() ? std::string(".") : name;
  place.Shown = shown;
  place.Directory = WalkTo(from, DirectoryOf(path));
  // Read at once, before another call can change errno.
  if (!place.Directory.Valid()) place.Error = errno;
  return place;
}

// What the link at the place says; nullopt when no link stands there.
std::optional<std::string> LinkTarget(const TFilePlace& place) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length =
      ::readlinkat(place.Directory.Get(), place.Name.c_str(), target.data(), target.size());
  if (length < 0) return {};
  target.resize(static_cast<std::size_t>(length));
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  return target;
}

}  // namespace

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
  // Without this check a self-move would close the descriptor it keeps.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

TFileDescriptor::~TFileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int TFileDescriptor::Close() {
  const int result = ::close(fd_);
  fd_ = -1;
  return result;
}

TFilePlace PlaceOf(const std::string& path) {
  return PlaceAt(AT_FDCWD, path, path);
}

TFilePlace FilePlaceOf(const std::string& path) {
  TFilePlace place = PlaceOf(path);
  while (place.Error == 0) {
    const std::optional<std::string> target = LinkTarget(place);
    if (!target) break;
    // The 41st link gives ELOOP.
    const int followed = place.LinksFollowed + 1;
    if (followed > kMaxLinks) {
      place.Error = ELOOP;
      break;
    }
    // Only for messages: link "save/a" to "../b" shows "save/../b".
    const std::string shown =
        (*target)[0] == '/' ? *target : DirectoryOf(place.Shown) + "/" + *target;
    // PlaceAt runs before the assignment closes the old directory handle it reads from.
    place = PlaceAt(place.Directory.Get(), *target, shown);
    place.LinksFollowed = followed;
  }
  return place;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

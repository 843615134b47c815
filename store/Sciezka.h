// Where a data file is: the directory it lives in, opened one name at a time
// so that a path longer than the system's limit still leads there, and the
// file's name in it. Links standing in the file's place are followed to the
// file they name, each target read from its link's own directory.
#pragma once

#include <string>
#include <utility>

// An open descriptor, closed when the object goes.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd = -1) : fd_(fd) {}
  TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  ~TFileDescriptor();
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now so that the caller can check the result; a failed close still
  // releases the descriptor.
  int Close();

 private:
  int fd_;
};

struct TFilePlace {
  TFileDescriptor Directory;  // the directory the file lives in (a path handle)
  std::string Name;           // the file's name in it
  std::string Shown;          // the file's path as a message shows it
  int Error = 0;              // errno when the directory could not be reached
  int LinksFollowed = 0;
};

// The place `path` names, a link standing there left as it is.
TFilePlace PlaceOf(const std::string& path);
// The place of the file the links standing at `path` name. A chain of more
// links than the system follows gives ELOOP, as the system's own lookup does.
TFilePlace FilePlaceOf(const std::string& path);

// The directory part of a path ("." for a bare name) and the last name.
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

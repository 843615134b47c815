// Start-up pictures decoded on a second thread while the program connects to
// the display. The thread touches only the resources' bytes, libjpeg, libpng
// and the pictures it makes; each result waits here until the main thread
// first decodes the same bytes, and is handed over then, once.
#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Dib.h"
#include "platform/Pictures.h"

namespace {

using Decoder = QList<QImage> (*)(std::span<const std::uint8_t>);

struct Job {
  std::span<const std::uint8_t> data;
  Decoder decode;
  std::promise<QList<QImage>> result;
};

struct Waiting {
  std::span<const std::uint8_t> data;
  Decoder decode;
  std::future<QList<QImage>> result;
};

QList<QImage> JpegPictures(std::span<const std::uint8_t> data) {
  return {DecodeJpeg(data)};
}

struct Ahead {
  std::mutex lock;
  std::vector<Waiting> waiting;
  // Last, so destroyed first: the end of the program waits for the thread.
  std::future<void> worker;
};

Ahead& State() {
  static Ahead ahead;
  return ahead;
}

void Run(std::vector<Job> jobs) {
  for (Job& job : jobs) {
    try {
      job.result.set_value(job.decode(job.data));
    } catch (...) {
      job.result.set_exception(std::current_exception());
    }
  }
}

// The result decoded ahead from the same bytes by the same decoder, if any.
std::optional<std::future<QList<QImage>>> Take(std::span<const std::uint8_t> data, Decoder decode) {
  Ahead& ahead = State();
  const std::lock_guard hold(ahead.lock);
  const auto same = [&](const Waiting& w) {
    return w.decode == decode && w.data.size() == data.size() &&
           std::memcmp(w.data.data(), data.data(), data.size()) == 0;
  };
  const auto found = std::find_if(ahead.waiting.begin(), ahead.waiting.end(), same);
  if (found == ahead.waiting.end()) return std::nullopt;
  auto result = std::move(found->result);
  ahead.waiting.erase(found);
  return result;
}

QList<QImage> Decoded(std::span<const std::uint8_t> data, Decoder decode) {
  if (auto ahead = Take(data, decode)) return ahead->get();
  return decode(data);
}

}  // namespace

void DecodeAhead(const std::vector<std::string>& pictures, const std::vector<std::string>& icons) {
  std::vector<Job> jobs;
  // A name that is not there is left to fail where it is used.
  const auto add = [&](const std::string& name, TResourceKind kind, Decoder decode) {
    if (ResourceExists(name, kind)) jobs.push_back({FindResourceData(name, kind), decode, {}});
  };
  // The icons first: the window's icon is set as soon as the toolkit is up.
  for (const std::string& name : icons) add(name, RT_ICON, DecodeIconPictures);
  for (const std::string& name : pictures) add(name, RT_RCDATA, JpegPictures);
  std::vector<Waiting> results;
  for (Job& job : jobs) results.push_back({job.data, job.decode, job.result.get_future()});
  Ahead& ahead = State();
  const std::lock_guard hold(ahead.lock);
  try {
    // One thread for all: the game wants just one more core.
    ahead.worker = std::async(std::launch::async, Run, std::move(jobs));
  } catch (const std::system_error&) {
    return;  // no thread to be had: everything is decoded in place
  }
  for (Waiting& result : results) ahead.waiting.push_back(std::move(result));
}

QImage DecodedJpeg(std::span<const std::uint8_t> data) {
  return Decoded(data, JpegPictures).front();
}

QList<QImage> DecodedIcon(std::span<const std::uint8_t> data) {
  return Decoded(data, DecodeIconPictures);
}

// The sound test's helper: plans a game, records what SDL's disk audio driver
// writes, watches the screen, and finds the game's waves in the recording.
//
//   sound_probe plan SEED
//       replays the start of the game seeded with SEED on the game's own rules
//       and prints "source C R", "outlet C R", "click C R"... (the clicks that
//       join the source to the outlet), "level2source C R"
//   sound_probe record FIFO STEM
//       copies everything written into FIFO (reopened after each close) to
//       STEM.raw, and the arrival time of each piece to STEM.times. The driver
//       takes a device buffer (46 ms) at a time, in real time, and writes it
//       through a file buffer, so a piece arrives when its last device buffer
//       was taken: that buffer starts playing then, the ones before it earlier.
//   sound_probe watch X Y W H [X Y W H]... OUT
//       polls screen regions; prints "TIME REGION" to OUT at each change
//   sound_probe find WAVE STEM
//       prints "START_MS HEARD_MS FULL_MS CORRELATION" for each start of the
//       wave in the recording, the wave converted as the device plays it
// Times are milliseconds of the real-time clock, as `date +%s%3N` gives them.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "rules/Plansza.h"
#include "runtime/Runtime.h"

namespace {

constexpr int kRate = 22050;         // the game's device: 16-bit signed, mono
constexpr int kDeviceBuffer = 1024;  // samples the device takes at a time

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// --- plan -------------------------------------------------------------------------

struct TStep {
  TPosition At;
  TDirection In, Out;
};

bool Same(TPosition a, TPosition b) {
  return a.Column == b.Column && a.Row == b.Row;
}

// The shortest run of free cells from the source to the outlet, each with the
// way the water enters and leaves it.
std::vector<TStep> ShortestPipe(TPosition source) {
  struct TState {
    TPosition At;
    TDirection In;
  };
  const TDirection first = SourceDirection(PieceAt(source));
  std::map<std::pair<int, int>, std::pair<int, TDirection>> from;  // (cell, in) -> (parent, out)
  std::vector<TState> states{{Neighbour(source, first), first}};
  std::vector<int> parent{-1};
  std::vector<TDirection> outOf{0};
  for (std::size_t i = 0; i < states.size(); ++i) {
    const TState s = states[i];
    if (!OnBoard(s.At) || Board.Cell(s.At.Column, s.At.Row).Free == 0) continue;
    for (int piece = pcCross; piece <= pcBendTopRight; ++piece) {
      const TDirection out = ExitDirection(static_cast<TPieceCode>(piece), s.In);
      if (!out) continue;
      const std::pair<int, int> key{s.At.Column * 100 + s.At.Row, out};
      if (from.count(key)) continue;
      from[key] = {int(i), out};
      if (OutletReached(out, s.At)) {
        std::vector<TStep> pipe{{s.At, s.In, out}};
        for (int j = int(i); parent[j] >= 0; j = parent[j])
          pipe.insert(pipe.begin(), {states[parent[j]].At, states[parent[j]].In, outOf[j]});
        return pipe;
      }
      states.push_back({Neighbour(s.At, out), out});
      parent.push_back(int(i));
      outOf.push_back(out);
    }
  }
  return {};
}

TPosition Find(bool (*test)(TPieceCode)) {
  for (int c = 1; c <= BoardColumns; ++c)
    for (int r = 1; r <= BoardRows; ++r)
      if (test(PieceAt({c, r}))) return {c, r};
  return {0, 0};
}
bool IsSource(TPieceCode p) {
  return p >= pcSourceDown && p <= pcSourceRight;
}
bool IsOutlet(TPieceCode p) {
  return p >= pcOutletUp && p <= pcOutletLeft;
}

int Plan(std::uint32_t seed) {
  SilenceGameOutputs();
  RandSeed(seed);
  NewGame();
  const TPosition source = Find(IsSource), outlet = Find(IsOutlet);
  std::vector<TStep> pipe = ShortestPipe(source);
  if (pipe.empty()) {
    std::fprintf(stderr, "no pipe joins the source to the outlet\n");
    return 1;
  }
  std::printf("source %d %d\noutlet %d %d\n", source.Column, source.Row, outlet.Column, outlet.Row);
  // Pieces the pipe has no use for yet go to a cell away from it.
  auto onPipe = [&](TPosition p) {
    for (const TStep& s : pipe)
      if (Same(s.At, p)) return true;
    return false;
  };
  TPosition spare{0, 0};
  for (int c = 1; c <= BoardColumns && !spare.Column; ++c)
    for (int r = 1; r <= BoardRows && !spare.Column; ++r)
      if (Board.Cell(c, r).Free && !onPipe({c, r})) spare = {c, r};
  std::vector<bool> laid(pipe.size(), false);
  for (std::size_t left = pipe.size(), clicks = 0; left > 0 && clicks < 500; ++clicks) {
    TPosition target = spare;
    for (std::size_t i = 0; i < pipe.size(); ++i) {
      if (!laid[i] && ExitDirection(Game.Queue.Current, pipe[i].In) == pipe[i].Out) {
        target = pipe[i].At;
        laid[i] = true;
        --left;
        break;
      }
    }
    std::printf("click %d %d\n", target.Column, target.Row);
    ClickCell(target.Column, target.Row);
  }
  std::printf("last %d %d\n", pipe.back().At.Column, pipe.back().At.Row);
  NextLevel();
  const TPosition next = Find(IsSource);
  std::printf("level2source %d %d\n", next.Column, next.Row);
  return 0;
}

// --- record -----------------------------------------------------------------------

int Record(const char* fifo, const std::string& stem) {
  std::ofstream raw(stem + ".raw", std::ios::binary), times(stem + ".times");
  std::vector<char> buffer(1 << 16);
  long long total = 0;
  for (;;) {
    const int fd = open(fifo, O_RDONLY);  // waits for the game to open the device
    if (fd < 0) return 1;
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) {
      times << NowMs() << ' ' << total / 2 << ' ' << n / 2 << '\n' << std::flush;
      raw.write(buffer.data(), n);
      raw.flush();
      total += n;
    }
    close(fd);
  }
}

// --- watch ------------------------------------------------------------------------

int Watch(const std::vector<XRectangle>& regions, const char* out) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window root = DefaultRootWindow(display);
  std::FILE* log = std::fopen(out, "w");
  std::vector<std::uint64_t> last(regions.size(), 0);
  for (bool first = true;; first = false) {
    for (std::size_t i = 0; i < regions.size(); ++i) {
      const XRectangle& r = regions[i];
      XImage* image = XGetImage(display, root, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
      if (!image) return 1;
      std::uint64_t hash = 1469598103934665603ull;
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
      XDestroyImage(image);
      if (!first && hash != last[i]) std::fprintf(log, "%lld %zu\n", NowMs(), i), std::fflush(log);
      last[i] = hash;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// --- find -------------------------------------------------------------------------

std::vector<double> DeviceSamples(const char* wavePath) {
  SDL_AudioSpec wave;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(wavePath, &wave, &data, &length)) return {};
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 1, kRate);
  std::vector<Uint8> bytes(std::size_t(length) * std::max(1, cvt.len_mult));
  std::copy(data, data + length, bytes.begin());
  cvt.buf = bytes.data();
  cvt.len = int(length);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  SDL_FreeWAV(data);
  const std::size_t count = (cvt.needed ? cvt.len_cvt : int(length)) / 2;
  std::vector<double> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = reinterpret_cast<const Sint16*>(bytes.data())[i];
  return out;
}

// Whether the recording goes on as the wave does over n samples: near equal,
// silence included.
bool Matches(const std::vector<double>& x, std::size_t at, const std::vector<double>& r,
             std::size_t from, std::size_t n) {
  constexpr double kNoise = 64;  // per sample, below anything the waves play
  double error = 0, xx = 0, rr = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = x[at + i], b = r[from + i];
    error += (a - b) * (a - b), xx += a * a, rr += b * b;
  }
  return error <= 0.05 * std::max(xx, rr) + n * kNoise * kNoise;
}

double Correlation(const std::vector<double>& x, std::size_t at, const std::vector<double>& r,
                   std::size_t from, std::size_t n) {
  double xy = 0, xx = 0, yy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = x[at + i], b = r[from + i];
    xy += a * b, xx += a * a, yy += b * b;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

int Find(const char* wavePath, const std::string& stem) {
  const std::vector<double> wave = DeviceSamples(wavePath);
  if (wave.empty()) return 1;
  std::ifstream in(stem + ".raw", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<double> x(bytes.size() / 2);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = reinterpret_cast<const Sint16*>(bytes.data())[i];
  struct TPiece {
    long long Time, First, Count;
  };
  std::vector<TPiece> pieces;
  std::ifstream times(stem + ".times");
  for (TPiece p; times >> p.Time >> p.First >> p.Count;) pieces.push_back(p);

  // The wave starts where its first 40 ms match the recording best.
  const std::size_t window = kRate / 25, block = kRate / 100;
  std::vector<long> busy(x.size() + 1, 0);  // prefix count of samples that are not silence
  for (std::size_t i = 0; i < x.size(); ++i) busy[i + 1] = busy[i] + (x[i] != 0);
  std::size_t skipUntil = 0;
  for (std::size_t at = 0; at + window <= x.size(); ++at) {
    if (at < skipUntil || busy[at + window] - busy[at] == 0) continue;
    double c = Correlation(x, at, wave, 0, window);
    if (c < 0.9) continue;
    // The best offset nearby.
    std::size_t best = at;
    for (std::size_t k = at + 1; k < at + window && k + window <= x.size(); ++k)
      if (double ck = Correlation(x, k, wave, 0, window); ck > c) c = ck, best = k;
    // Heard for as long as block after block goes on matching the wave.
    std::size_t heard = window;
    while (best + heard + block <= x.size() && heard + block <= wave.size() &&
           Matches(x, best + heard, wave, heard, block))
      heard += block;
    if (heard + block > wave.size()) heard = wave.size();
    long long startMs = -1;
    for (const TPiece& p : pieces)
      if (std::size_t(p.First) <= best && best < std::size_t(p.First + p.Count))
        startMs = p.Time + ((long long)best - (p.First + p.Count - kDeviceBuffer)) * 1000 / kRate;
    std::printf("%lld %zu %zu %.3f\n", startMs, heard * 1000 / kRate, wave.size() * 1000 / kRate,
                c);
    skipUntil = best + heard;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "plan" && argc == 3) return Plan(std::uint32_t(std::strtoul(argv[2], nullptr, 10)));
  if (mode == "record" && argc == 4) return Record(argv[2], argv[3]);
  if (mode == "find" && argc == 4) return Find(argv[2], argv[3]);
  if (mode == "watch" && argc >= 7 && (argc - 3) % 4 == 0) {
    std::vector<XRectangle> regions;
    for (int i = 2; i + 4 < argc; i += 4)
      regions.push_back({short(std::atoi(argv[i])), short(std::atoi(argv[i + 1])),
                         (unsigned short)std::atoi(argv[i + 2]),
                         (unsigned short)std::atoi(argv[i + 3])});
    return Watch(regions, argv[argc - 1]);
  }
  std::fprintf(stderr, "usage: see the top of sound_probe.cpp\n");
  return 2;
}

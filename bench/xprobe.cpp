// A small X11 probe for the benchmarks: reads single pixels and small areas of
// the screen with XGetImage, fast enough to poll every fraction of a
// millisecond, so that what a program shows can be timed from outside it.
//
//   xprobe sample X Y [X Y ...]
//       prints "X,Y,RRGGBB" for each point of the root window.
//   xprobe hash LEFT TOP WIDTH HEIGHT
//       prints a hash of the rectangle's pixels.
//   xprobe first-frame TIMEOUT_MS X,Y,RRGGBB [...] -- PROGRAM [ARGS...]
//       starts PROGRAM and prints the milliseconds from its exec until every
//       listed point shows its colour, and the CPU milliseconds its threads had
//       used by then; then ends PROGRAM.
//   xprobe click-latency TIMEOUT_MS CX CY LEFT TOP WIDTH HEIGHT
//       clicks at (CX, CY) with xdotool and prints the milliseconds from the
//       moment the X server dispatched the button press (seen as an XInput2 raw
//       event) until any pixel of the rectangle changes.
// Exit status 0 when it measured, 1 on a timeout or another failure to measure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Between two reads of the screen: short enough for sub-millisecond timing,
// long enough to leave the measured program and the X server their CPU.
constexpr auto PollPause = std::chrono::microseconds(200);
constexpr double ClearTimeoutMs = 3000;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct ImageDestroyer {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

DisplayPtr OpenDisplay() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "xprobe: cannot open the display\n");
    std::exit(1);
  }
  return display;
}

struct Point {
  int x = 0, y = 0;
  unsigned long rgb = 0;
};

unsigned long PixelAt(Display* display, int x, int y) {
  ImagePtr image(XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap));
  if (!image) return ~0UL;
  return XGetPixel(image.get(), 0, 0) & 0xffffffUL;
}

// The rectangle's pixels, row by row.
std::vector<unsigned long> AreaPixels(Display* display, int left, int top, int width, int height) {
  ImagePtr image(XGetImage(display, DefaultRootWindow(display), left, top, unsigned(width),
                           unsigned(height), AllPlanes, ZPixmap));
  std::vector<unsigned long> pixels;
  if (!image) return pixels;
  pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(XGetPixel(image.get(), x, y) & 0xffffffUL);
  return pixels;
}

bool ParsePoint(const char* text, Point& point) {
  return std::sscanf(text, "%d,%d,%lx", &point.x, &point.y, &point.rgb) == 3;
}

// FNV-1a over the rectangle's pixels: tells whether an area has changed.
int Hash(int argc, char** argv) {
  if (argc < 6) return 1;
  DisplayPtr display = OpenDisplay();
  const std::vector<unsigned long> pixels =
      AreaPixels(display.get(), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                 std::atoi(argv[5]));
  if (pixels.empty()) return 1;
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned long pixel : pixels) {
    hash ^= pixel;
    hash *= 1099511628211ULL;
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(hash));
  return 0;
}

int Sample(int argc, char** argv) {
  DisplayPtr display = OpenDisplay();
  for (int i = 2; i + 1 < argc; i += 2) {
    const int x = std::atoi(argv[i]), y = std::atoi(argv[i + 1]);
    std::printf("%d,%d,%06lx\n", x, y, PixelAt(display.get(), x, y));
  }
  return 0;
}

pid_t Spawn(char** argv) {
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    std::perror("xprobe: exec");
    _exit(127);
  }
  return child;
}

// The run time of the process's live threads so far, in milliseconds.
double CpuMillis(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      double nanos = 0;
      if (schedstat >> nanos) total += nanos / 1e6;
    }
    closedir(dir);
  }
  return total;
}

void EndChild(pid_t child) {
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
}

bool AllShown(Display* display, const std::vector<Point>& points) {
  for (const Point& p : points)
    if (PixelAt(display, p.x, p.y) != p.rgb) return false;
  return true;
}

int FirstFrame(int argc, char** argv) {
  if (argc < 5) return 1;
  const double timeout = std::atof(argv[2]);
  std::vector<Point> points;
  int i = 3;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    Point p;
    if (!ParsePoint(argv[i], p)) {
      std::fprintf(stderr, "xprobe: bad point %s\n", argv[i]);
      return 1;
    }
    points.push_back(p);
  }
  if (i + 1 >= argc || points.empty()) return 1;
  DisplayPtr display = OpenDisplay();
  // The window of a program ended just before may still be on the screen.
  const Clock::time_point clearing = Clock::now();
  while (AllShown(display.get(), points)) {
    if (MillisSince(clearing) > ClearTimeoutMs) {
      std::fprintf(stderr, "xprobe: the points already show their colours before the start\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const Clock::time_point start = Clock::now();
  const pid_t child = Spawn(argv + i + 1);
  while (!AllShown(display.get(), points)) {
    int status = 0;
    if (MillisSince(start) > timeout || waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "xprobe: no complete frame within %.0f ms\n", timeout);
      EndChild(child);
      return 1;
    }
    std::this_thread::sleep_for(PollPause);
  }
  const double wall = MillisSince(start);
  std::printf("%.2f %.2f\n", wall, CpuMillis(child));
  std::fflush(stdout);
  EndChild(child);
  return 0;
}

// Asks the server for the raw button presses of every device, so the probe
// learns when a press is dispatched, whoever made it.
bool SelectRawPresses(Display* display, int& opcode) {
  int event, error;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return false;
  int major = 2, minor = 0;
  if (XIQueryVersion(display, &major, &minor) != Success) return false;
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(mask, XI_RawButtonPress);
  XIEventMask events{XIAllMasterDevices, int(sizeof mask), mask};
  XISelectEvents(display, DefaultRootWindow(display), &events, 1);
  XSync(display, False);
  return true;
}

bool PressSeen(Display* display, int opcode) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type == GenericEvent && cookie.extension == opcode &&
        XGetEventData(display, &cookie)) {
      const bool press = cookie.evtype == XI_RawButtonPress;
      XFreeEventData(display, &cookie);
      if (press) return true;
    }
  }
  return false;
}

int ClickLatency(int argc, char** argv) {
  if (argc < 9) return 1;
  const double timeout = std::atof(argv[2]);
  const int cx = std::atoi(argv[3]), cy = std::atoi(argv[4]);
  const int left = std::atoi(argv[5]), top = std::atoi(argv[6]);
  const int width = std::atoi(argv[7]), height = std::atoi(argv[8]);
  DisplayPtr display = OpenDisplay();
  int opcode = 0;
  if (!SelectRawPresses(display.get(), opcode)) {
    std::fprintf(stderr, "xprobe: no XInput2 on this display\n");
    return 1;
  }
  const std::vector<unsigned long> before = AreaPixels(display.get(), left, top, width, height);
  std::string x = std::to_string(cx), y = std::to_string(cy);
  std::string tool = "xdotool", move = "mousemove", click = "click", button = "1";
  char* command[] = {tool.data(),  move.data(),   x.data(), y.data(),
                     click.data(), button.data(), nullptr};
  const Clock::time_point spawned = Clock::now();
  const pid_t child = Spawn(command);
  while (!PressSeen(display.get(), opcode)) {
    if (MillisSince(spawned) > timeout) {
      std::fprintf(stderr, "xprobe: the press never reached the server\n");
      EndChild(child);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  const Clock::time_point pressed = Clock::now();
  while (AreaPixels(display.get(), left, top, width, height) == before) {
    if (MillisSince(pressed) > timeout) {
      std::fprintf(stderr, "xprobe: the area did not change within %.0f ms\n", timeout);
      waitpid(child, nullptr, 0);
      return 1;
    }
    std::this_thread::sleep_for(PollPause);
  }
  std::printf("%.3f\n", MillisSince(pressed));
  waitpid(child, nullptr, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "sample") return Sample(argc, argv);
  if (command == "hash") return Hash(argc, argv);
  if (command == "first-frame") return FirstFrame(argc, argv);
  if (command == "click-latency") return ClickLatency(argc, argv);
  std::fprintf(stderr,
               "usage: xprobe sample X Y ... | hash LEFT TOP WIDTH HEIGHT | first-frame TIMEOUT_MS "
               "X,Y,RRGGBB ... -- PROGRAM"
               " ... | click-latency TIMEOUT_MS CX CY LEFT TOP WIDTH HEIGHT\n");
  return 1;
}

// Sound: one SDL audio device, 22050 Hz, 16-bit, mono. Each wave is decoded and
// converted once; starting a sound drops whatever was still queued. The device
// is closed (and SDL's audio stopped) a few seconds after the last sound ends:
// an open device keeps a thread feeding it silence, which an idle game should
// not pay for. It opens again for the next sound.
//
// SDL itself is loaded at the first sound, not linked: it and the audio
// libraries it pulls in would otherwise be mapped and relocated at every start,
// long before anything is heard. On a machine with no sound output at all (no
// sound server, no sound card) it is not loaded: it could only fail there.
#include <SDL.h>
#include <dlfcn.h>
#include <glob.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>

#include "platform/System.h"

namespace {

constexpr int kRate = 22050;
constexpr int kQuietBeforeClosing = 3000;  // ms
// Unknown until the first opening; a machine where that fails plays silently.
enum class Device : std::uint8_t { Unknown, Absent, Present } known = Device::Unknown;
SDL_AudioDeviceID device = 0;
QTimer* closer = nullptr;
std::function<void(const std::string&)> soundSink;
std::map<std::string, std::vector<std::uint8_t>> decodedWaves;

// clang-format off
#define USED_SDL_FUNCTIONS(X)                                                                \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(OpenAudioDevice) X(PauseAudioDevice)        \
  X(GetQueuedAudioSize) X(ClearQueuedAudio) X(QueueAudio) X(CloseAudioDevice)                \
  X(RWFromConstMem) X(LoadWAV_RW) X(BuildAudioCVT) X(ConvertAudio) X(FreeWAV)
// clang-format on

struct SdlFunctions {
#define DECLARE(name) decltype(&SDL_##name) name;
  USED_SDL_FUNCTIONS(DECLARE)
#undef DECLARE
};

const SdlFunctions* LoadSdl() {
  void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static SdlFunctions functions;
  bool complete = true;
#define BIND(name)                                                                           \
  functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, "SDL_" #name)); \
  complete = complete && functions.name;
  USED_SDL_FUNCTIONS(BIND)
#undef BIND
  if (complete) return &functions;
  dlclose(library);
  return nullptr;
}

// Null where SDL is missing or too old: the game then plays silently, as on a
// machine without a sound device.
const SdlFunctions* Sdl() {
  static const SdlFunctions* const sdl = LoadSdl();
  return sdl;
}

bool Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

bool AnyMatches(const char* pattern) {
  glob_t found;
  const bool any = glob(pattern, GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

// Whether SDL could find anything to play on: a driver chosen by the user, a
// sound server's socket (PulseAudio, PipeWire), or a sound card's device.
bool SoundOutputMayExist() {
  for (const char* chosen : {"SDL_AUDIODRIVER", "PULSE_SERVER"})
    if (const char* value = std::getenv(chosen); value && *value) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string runtimeDir =
      runtime && *runtime ? runtime : "/run/user/" + std::to_string(getuid());
  for (const std::string& socket :
       {runtimeDir + "/pulse/native", runtimeDir + "/pipewire-0", std::string("/run/pulse/native")})
    if (Exists(socket)) return true;
  return AnyMatches("/dev/snd/pcmC*p") || Exists("/dev/dsp");
}

// Settles whether sound can play before anything loads SDL.
bool SoundMayPlay() {
  if (known == Device::Unknown && !SoundOutputMayExist()) known = Device::Absent;
  return known != Device::Absent;
}

// The wave's samples in the device's format; empty when SDL cannot read it.
std::vector<std::uint8_t> DecodeWave(std::span<const std::uint8_t> data) {
  const SdlFunctions* sdl = Sdl();
  SDL_AudioSpec wave;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!sdl || !sdl->LoadWAV_RW(sdl->RWFromConstMem(data.data(), int(data.size())), 1, &wave,
                               &samples, &length))
    return {};
  SDL_AudioCVT cvt;
  std::vector<std::uint8_t> out;
  if (sdl->BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 1, kRate) >=
      0) {
    out.resize(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), samples, length);
    cvt.buf = out.data();
    cvt.len = int(length);
    if (cvt.needed && sdl->ConvertAudio(&cvt) != 0)
      out.clear();
    else
      out.resize(cvt.needed ? std::size_t(cvt.len_cvt) : length);
  }
  sdl->FreeWAV(samples);
  return out;
}

const std::vector<std::uint8_t>& WaveSamples(const std::string& name) {
  const std::string key = QString::fromStdString(name).toLower().toStdString();
  auto it = decodedWaves.find(key);
  if (it == decodedWaves.end()) {
    std::vector<std::uint8_t> samples;
    if (ResourceExists(name, RT_WAVE)) samples = DecodeWave(FindResourceData(name, RT_WAVE));
    it = decodedWaves.emplace(key, std::move(samples)).first;
  }
  return it->second;
}

// A short tone with soft edges, so that it does not click.
std::vector<std::uint8_t> BeepSamples() {
  constexpr int kCount = kRate * 150 / 1000;
  constexpr int kEdge = kRate * 10 / 1000;
  std::vector<std::uint8_t> out(kCount * sizeof(Sint16));
  for (int i = 0; i < kCount; ++i) {
    const double envelope = std::min({1.0, double(i) / kEdge, double(kCount - i) / kEdge});
    const auto value =
        Sint16(std::lround(9000 * envelope * std::sin(2 * std::numbers::pi * 880 * i / kRate)));
    std::memcpy(out.data() + i * sizeof(Sint16), &value, sizeof value);
  }
  return out;
}

bool OpenDevice() {
  if (device) return true;
  if (known == Device::Absent) return false;
  const SdlFunctions* sdl = Sdl();
  if (sdl) sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!sdl || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    known = Device::Absent;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  // On a machine without a sound device this fails although SDL started.
  device = sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!device) {
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    known = Device::Absent;
    return false;
  }
  known = Device::Present;
  sdl->PauseAudioDevice(device, 0);
  return true;
}

void CloseWhenQuiet() {
  if (!device) return;
  const SdlFunctions* sdl = Sdl();
  if (sdl->GetQueuedAudioSize(device) > 0) return closer->start(kQuietBeforeClosing);
  sdl->CloseAudioDevice(device);
  device = 0;
  sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

// Keeps the device open for the sound's length and a quiet while after it.
void CloseLater(int soundMs) {
  if (!QCoreApplication::instance()) return;
  if (!closer) {
    closer = new QTimer(QCoreApplication::instance());
    closer->setSingleShot(true);
    QObject::connect(closer, &QTimer::timeout, CloseWhenQuiet);
  }
  closer->start(soundMs + kQuietBeforeClosing);
}

void Play(const std::vector<std::uint8_t>& samples) {
  if (samples.empty() || !OpenDevice()) return;
  Sdl()->ClearQueuedAudio(device);
  Sdl()->QueueAudio(device, samples.data(), Uint32(samples.size()));
  CloseLater(int(samples.size() / sizeof(Sint16) * 1000 / kRate));
}

}  // namespace

void MessageBeep() {
  if (soundSink) return soundSink("<beep>");
  static const std::vector<std::uint8_t> beep = BeepSamples();
  if (SoundMayPlay()) Play(beep);
}

void PlayWaveResource(const std::string& name) {
  if (soundSink) return soundSink(name);
  if (SoundMayPlay()) Play(WaveSamples(name));
}

void SetSoundSink(std::function<void(const std::string& name)> sink) {
  soundSink = std::move(sink);
}

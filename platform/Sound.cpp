// Sound: one SDL audio device, 22050 Hz, 16-bit, mono. Each wave is decoded and
// converted once; starting a sound drops whatever was still queued. The device
// is closed (and SDL's audio stopped) a few seconds after the last sound ends:
// an open device keeps a thread feeding it silence, which an idle game should
// not pay for. It opens again for the next sound.
#include <SDL.h>

#include <QCoreApplication>
#include <QString>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

#include "platform/Internal.h"
#include "platform/System.h"

namespace {

constexpr int kRate = 22050;
constexpr int kQuietBeforeClosing = 3000;  // ms
// Unknown until the first opening; a machine where that fails plays silently.
enum class Device { Unknown, Absent, Present } known = Device::Unknown;
SDL_AudioDeviceID device = 0;
QTimer* closer = nullptr;
std::function<void(const std::string&)> soundSink;
std::map<std::string, std::vector<std::uint8_t>> decodedWaves;

// The wave's samples in the device's format; empty when SDL cannot read it.
std::vector<std::uint8_t> DecodeWave(std::span<const std::uint8_t> data) {
  SDL_AudioSpec wave;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data.data(), int(data.size())), 1, &wave, &samples,
                      &length))
    return {};
  SDL_AudioCVT cvt;
  std::vector<std::uint8_t> out;
  if (SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, 1, kRate) >= 0) {
    out.resize(std::size_t(length) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(out.data(), samples, length);
    cvt.buf = out.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
      out.clear();
    else
      out.resize(cvt.needed ? std::size_t(cvt.len_cvt) : length);
  }
  SDL_FreeWAV(samples);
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
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    known = Device::Absent;
    return false;
  }
  SDL_AudioSpec wanted;
  SDL_zero(wanted);
  wanted.freq = kRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  // On a machine without a sound device this fails although SDL started.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    known = Device::Absent;
    return false;
  }
  known = Device::Present;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseWhenQuiet() {
  if (!device) return;
  if (SDL_GetQueuedAudioSize(device) > 0) return closer->start(kQuietBeforeClosing);
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
  SDL_ClearQueuedAudio(device);
  SDL_QueueAudio(device, samples.data(), Uint32(samples.size()));
  CloseLater(int(samples.size() / sizeof(Sint16) * 1000 / kRate));
}

}  // namespace

void MessageBeep() {
  if (soundSink) return soundSink("<beep>");
  static const std::vector<std::uint8_t> beep = BeepSamples();
  Play(beep);
}

void PlayWaveResource(const std::string& name) {
  if (soundSink) return soundSink(name);
  if (known != Device::Absent) Play(WaveSamples(name));
}

void SetSoundSink(std::function<void(const std::string& name)> sink) {
  soundSink = std::move(sink);
}

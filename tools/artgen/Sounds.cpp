// The three game sounds, synthesised: every note is a sum of harmonics kept
// below the Nyquist frequency, shaped by its own envelope; each sound fades in
// and out over a few milliseconds so it starts and stops without a click.
#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

struct Note {
  double start, length;  // seconds
  double frequency;      // Hz at the start
  double glide = 1.0;    // frequency ratio reached at the end of the note
  double volume = 1.0;
};

struct Timbre {
  int harmonics;
  double rolloff;  // amplitude of harmonic n is n^-rolloff
  bool oddOnly = false;
  double attack = 0.006, decay = 4.0;  // decay: exponential rate, 1/s
  double vibrato = 0.0;                // depth as a frequency ratio, at 5.5 Hz
  double release = 0.02;
};

void AddNote(std::vector<double>& out, int rate, const Note& note, const Timbre& t) {
  const int first = int(note.start * rate);
  const int count = int(note.length * rate);
  double phase = 0;
  for (int i = 0; i < count && first + i < int(out.size()); ++i) {
    const double time = double(i) / rate;
    const double progress = double(i) / count;
    double f = note.frequency * std::pow(note.glide, progress);
    f *= 1.0 + t.vibrato * std::sin(2 * M_PI * 5.5 * time) * std::min(1.0, time / 0.15);
    phase += 2 * M_PI * f / rate;
    double v = 0, norm = 0;
    for (int n = 1; n <= t.harmonics; ++n) {
      if (t.oddOnly && n % 2 == 0) continue;
      if (n * f >= rate * 0.45) break;
      const double a = std::pow(n, -t.rolloff);
      v += a * std::sin(n * phase);
      norm += a;
    }
    const double remaining = note.length - time;
    const double envelope = std::min(1.0, time / t.attack) * std::exp(-t.decay * time) *
                            std::min(1.0, remaining / t.release);
    out[std::size_t(first + i)] += note.volume * envelope * v / std::max(norm, 1e-9);
  }
}

Sound Render(int rate, int bits, double seconds, const std::vector<Note>& notes, const Timbre& t,
             double gain) {
  Sound s;
  s.rate = rate;
  s.bits = bits;
  s.samples.assign(std::size_t(std::lround(seconds * rate)), 0.0);
  for (const Note& n : notes) AddNote(s.samples, rate, n, t);
  double peak = 1e-9;
  for (double v : s.samples) peak = std::max(peak, std::abs(v));
  const std::size_t n = s.samples.size();
  const std::size_t fadeIn = std::size_t(0.004 * rate), fadeOut = std::size_t(0.03 * rate);
  for (std::size_t i = 0; i < n; ++i) {
    double g = gain / peak;
    if (i < fadeIn) g *= double(i) / fadeIn;
    if (i + fadeOut > n) g *= double(n - i) / fadeOut;
    s.samples[i] *= g;
  }
  return s;
}

}  // namespace

Sound RefusalSound() {
  // "Uh-uh": two short, dull, falling blips.
  const Timbre dull{9, 1.6, true, 0.004, 9.0, 0.0, 0.025};
  return Render(22050, 16, 0.34, {{0.0, 0.13, 220, 0.85, 1.0}, {0.16, 0.18, 165, 0.8, 0.9}}, dull,
                0.7);
}

Sound LevelCompleteSound() {
  // A bright rising arpeggio that rings on the top note.
  const Timbre bell{6, 1.3, false, 0.003, 3.2, 0.0, 0.03};
  const double c6 = 1046.5, e6 = 1318.5, g6 = 1568.0, c7 = 2093.0;
  return Render(11025, 8, 0.71,
                {{0.00, 0.20, c6, 1, 0.8},
                 {0.09, 0.20, e6, 1, 0.8},
                 {0.18, 0.22, g6, 1, 0.85},
                 {0.27, 0.44, c7, 1, 1.0},
                 {0.27, 0.44, g6, 1, 0.45}},
                bell, 0.85);
}

Sound GameOverFanfare() {
  // Ta-ta-ta-taaa, ta-taaaa: a brassy fanfare that holds its last chord.
  const Timbre brass{14, 0.9, false, 0.02, 0.6, 0.006, 0.05};
  const double c5 = 523.25, e5 = 659.25, g5 = 784.0, c6 = 1046.5;
  return Render(11025, 8, 1.44,
                {{0.00, 0.12, g5, 1, 0.8},
                 {0.14, 0.12, g5, 1, 0.8},
                 {0.28, 0.12, g5, 1, 0.8},
                 {0.42, 0.34, c6, 1, 1.0},
                 {0.42, 0.34, e5, 1, 0.5},
                 {0.78, 0.14, g5, 1, 0.85},
                 {0.94, 0.50, c6, 1, 1.0},
                 {0.94, 0.50, g5, 1, 0.55},
                 {0.94, 0.50, e5, 1, 0.45},
                 {0.94, 0.50, c5, 1, 0.4}},
                brass, 0.88);
}

}  // namespace art

#include "tools/wavegen/cue_waves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "rules/play.h"
#include "tools/wavegen/wave_file.h"

namespace varnelle::wavegen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f);
}

// Adds a decaying tone with a few harmonics, starting at `start` seconds.
// Harmonic weights fall off quickly, which gives a soft bell rather than a buzz.
void AddBell(std::vector<float>& out, double start, double frequency, double decay, double gain) {
  constexpr double kHarmonics[][2] = {{1, 1.0}, {2, 0.28}, {3, 0.08}, {4.2, 0.04}};
  constexpr double kAttack = 0.004;  // a softer strike than an instant one
  const auto first = static_cast<size_t>(std::lround(start * kRate));
  for (size_t i = first; i < out.size(); ++i) {
    const double t = (i - first) / kRate;
    double v = 0;
    for (const auto& h : kHarmonics) {
      // Upper partials die away faster, as they do on a struck bar.
      v += h[1] * std::sin(kTwoPi * frequency * h[0] * t) * std::exp(-t * h[0] / decay);
    }
    const double attack = t < kAttack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttack) : 1;
    out[i] += static_cast<float>(gain * attack * v);
  }
}

// A sine whose pitch glides exponentially from `from` to `to` Hz over
// `glide` seconds, under an exponential decay.
void AddGlide(std::vector<float>& out, double from, double to, double glide, double decay,
              double gain) {
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    const double f = to + (from - to) * std::exp(-t / glide);
    phase += kTwoPi * f / kRate;
    out[i] += static_cast<float>(gain * std::sin(phase) * std::exp(-t / decay));
  }
}

// Noise through two low-pass stages whose cutoff and level fall away: the
// dull body of a thud, without hiss.
void AddRumble(std::vector<float>& out, double decay, double gain) {
  uint32_t state = 0x9E3779B9u;  // fixed seed: the same file on every build
  double low1 = 0;
  double low2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = i / kRate;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = state / 2147483648.0 - 1.0;
    const double cutoff = 120 + 700 * std::exp(-t / 0.08);
    const double k = 1 - std::exp(-kTwoPi * cutoff / kRate);
    low1 += k * (white - low1);
    low2 += k * (low1 - low2);
    out[i] += static_cast<float>(gain * low2 * std::exp(-t / decay));
  }
}

// A short fade in and out, so that the sound starts and stops without a
// click, then scaled to the given peak, well below full scale.
void Finish(std::vector<float>& out, double peak) {
  const size_t in = static_cast<size_t>(0.003 * kRate);
  const size_t tail = std::min(out.size() / 4, static_cast<size_t>(0.015 * kRate));
  for (size_t i = 0; i < in && i < out.size(); ++i) out[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < tail; ++i) {
    const double x = static_cast<double>(i) / tail;  // 0 at the very end
    out[out.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
  }
  float top = 0;
  for (float s : out) top = std::max(top, std::abs(s));
  if (top > 0) {
    for (float& s : out) s *= static_cast<float>(peak / top);
  }
}

// New game: a rising fifth, C then G, like a little door chime.
std::vector<float> Start() {
  auto out = Silence(0.42);
  AddBell(out, 0.00, 523.25, 0.11, 0.8);
  AddBell(out, 0.09, 783.99, 0.13, 1.0);
  Finish(out, 0.60);
  return out;
}

// Opening a cell: a quick soft pop, short enough to repeat in a chord.
std::vector<float> Open() {
  auto out = Silence(0.06);
  AddGlide(out, 1400, 700, 0.012, 0.014, 1.0);
  Finish(out, 0.50);
  return out;
}

// A mine: a low falling thump with a dull rumble, over in under a second.
std::vector<float> Bomb() {
  auto out = Silence(0.70);
  AddGlide(out, 120, 38, 0.12, 0.22, 1.0);
  AddRumble(out, 0.16, 2.5);
  Finish(out, 0.70);
  return out;
}

// Marking a cell: a dry wooden tock, lower and steadier than the pop.
std::vector<float> Flag() {
  auto out = Silence(0.10);
  AddBell(out, 0.0, 587.33, 0.022, 1.0);
  Finish(out, 0.55);
  return out;
}

}  // namespace

std::vector<float> SynthesiseCue(int16_t cue) {
  switch (cue) {
    case kCueStart:
      return Start();
    case kCueOpen:
      return Open();
    case kCueMine:
      return Bomb();
    case kCueMark:
      return Flag();
    default:
      return {};
  }
}

}  // namespace varnelle::wavegen

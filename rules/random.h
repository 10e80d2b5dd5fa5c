#pragma once
// The mine placement's random source: reals in [0, 1), re-seeded before
// every draw from the clock's seconds. A re-seed mixes the seed into the
// running state instead of restarting the sequence, so re-seeding with the
// same seconds value many times in one second still gives fresh draws.

#include <cstdint>

namespace varnelle {

class Rng {
 public:
  explicit Rng(uint64_t state = 0x9E3779B97F4A7C15ull) : state_(state) {}

  void Reseed(uint64_t seed) { state_ = Mix(state_ ^ (seed * 0xD1B54A32D192ED03ull + 1)); }

  // A real in [0, 1) with 53 random bits.
  double Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return static_cast<double>(Mix(state_) >> 11) * 0x1.0p-53;
  }

  uint64_t State() const { return state_; }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

}  // namespace varnelle

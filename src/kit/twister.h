// The Mersenne twister MT19937: the sequence std::mt19937 gives for the same
// seed, made a block of 624 tempered outputs at a time. The twist and the
// tempering of a whole block are plain loops over arrays, which the compiler
// turns into vector code; a draw is then one load from the block.
#pragma once

#include <cstdint>

class twister_block {
 public:
  explicit twister_block(uint32_t seed) { reseed(seed); }

  // The state std::mt19937::seed(seed) sets; the next draw starts a block.
  void reseed(uint32_t seed) {
    state_[0] = seed;
    for (uint32_t i = 1; i < N; ++i) state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
    next_ = N;
  }

  uint32_t operator()() {
    if (next_ == N) refill();
    return out_[next_++];
  }

 private:
  static constexpr uint32_t N = 624, M = 397;
  static constexpr uint32_t MATRIX_A = 0x9908b0dfu, UPPER = 0x80000000u, LOWER = 0x7fffffffu;

  static uint32_t twist(uint32_t cur, uint32_t next, uint32_t far) {
    const uint32_t y = (cur & UPPER) | (next & LOWER);
    return far ^ (y >> 1) ^ ((y & 1u) * MATRIX_A);
  }

  void refill() {
    // words past i still hold the old state; those before it the new one
    for (uint32_t i = 0; i < N - M; ++i) state_[i] = twist(state_[i], state_[i + 1], state_[i + M]);
    for (uint32_t i = N - M; i < N - 1; ++i) state_[i] = twist(state_[i], state_[i + 1], state_[i + M - N]);
    state_[N - 1] = twist(state_[N - 1], state_[0], state_[M - 1]);
    for (uint32_t i = 0; i < N; ++i) {
      uint32_t y = state_[i];
      y ^= y >> 11;
      y ^= (y << 7) & 0x9d2c5680u;
      y ^= (y << 15) & 0xefc60000u;
      y ^= y >> 18;
      out_[i] = y;
    }
    next_ = 0;
  }

  uint32_t state_[N];
  uint32_t out_[N];
  uint32_t next_ = N;
};

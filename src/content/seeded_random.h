#pragma once
#include <cstdint>

namespace content {

// The one random source of the procedural pictures (src/content/art) and sounds
// (src/content/sfx): xorshift32 on an explicit seed, so every start draws the same pictures
// and synthesizes the same clips. The game's eng::Random is one global stream that follows
// --seed; the art and the sounds never draw from it.
class SeededRandom {
public:
    // A stream for `seed`; neighbouring seeds (1, 2, 3 ...) give unrelated streams.
    explicit constexpr SeededRandom(uint32_t seed) : SeededRandom(State{seed * 2654435761u + 0x9E3779B9u}) {}
    // The stream that starts from `state` itself, for callers that stir the seed themselves.
    static constexpr SeededRandom fromState(uint32_t state) { return SeededRandom(State{state}); }

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1), from the top 24 bits of a draw.
    float unit() { return float(next() >> 8) / 16777216.f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return int(next() % uint32_t(n)); }  // 0 .. n-1, n > 0
    bool chance(float p) { return unit() < p; }
    // Uniform in [0, 1) from the low 24 bits of a draw: the run's pictures were laid out
    // with these, and reading them keeps those pictures as they are.
    float lowUnit() { return float(next() & 0xFFFFFF) / 16777216.f; }
    float lowRange(float lo, float hi) { return lo + (hi - lo) * lowUnit(); }
    // Uniform in [-1, 1): the whole draw as a signed fraction (noise samples).
    float signedUnit() { return float(int32_t(next())) * (1.f / 2147483648.f); }

private:
    struct State {
        uint32_t value;
    };
    // xorshift never leaves 0, so a zero state starts from a fixed one instead.
    explicit constexpr SeededRandom(State s) : state_(s.value ? s.value : 0x9E3779B9u) {}
    uint32_t state_;
};

}  // namespace content

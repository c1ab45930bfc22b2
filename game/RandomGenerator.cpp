#include "RandomGenerator.h"

#include <cstring>

namespace quintavo {
namespace {

// splitmix64: a strong mixer for one 64-bit word.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void RandomGenerator::randomize(double seed) {
    std::uint64_t bits = 0;  // the seed's bits; memcpy, as not every C++ library has std::bit_cast
    std::memcpy(&bits, &seed, sizeof bits);
    state_ = mix(state_ ^ bits);
}

float RandomGenerator::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    // 24 random bits fill a float's mantissa exactly, so 1.0 never comes.
    return static_cast<float>(mix(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace quintavo

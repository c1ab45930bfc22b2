#pragma once
// A seedable generator whose seeding mixes a number into the running state,
// so that seeding with the same number before every draw still gives
// changing draws.
#include <cstdint>

namespace quintavo {

class RandomGenerator {
public:
    void randomize(double seed);
    float next();  // evenly over [0, 1), never 1

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace quintavo

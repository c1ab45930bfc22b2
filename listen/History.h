#pragma once
// The most recent samples of a stream, always readable as one contiguous
// span: each sample is written twice, a capacity apart, so that the newest
// `count` samples never wrap. Sized once; pushing never allocates.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace listen {

class History {
public:
    explicit History(std::size_t capacity) : size(capacity), samples(2 * capacity, 0.0f) {}

    void push(float sample) {
        samples[next] = sample;
        samples[next + size] = sample;
        next = next + 1 == size ? 0 : next + 1;
    }

    // The newest `count` samples (at most the capacity), oldest first.
    std::span<const float> recent(std::size_t count) const {
        return std::span<const float>(samples).subspan(next + size - count, count);
    }

    // Back to silence.
    void clear() {
        std::fill(samples.begin(), samples.end(), 0.0f);
        next = 0;
    }

    std::size_t capacity() const { return size; }

private:
    std::size_t size;
    std::vector<float> samples;
    std::size_t next = 0;  // where the next sample goes
};

}  // namespace listen

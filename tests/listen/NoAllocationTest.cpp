// The listener allocates nothing once made, whatever it is fed: it may run
// on an audio thread. Every allocation of this test program is counted
// while a listener is fed.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

#include "listen/NoteListener.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

// GCC takes the replaced operator new for the library's and warns that free() does not match it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(NoAllocationTest, FeedingAndResettingAllocateNothing) {
    for (const double rate : {44100.0, 48000.0}) {
        // Notes, their ends, silence and noise, in blocks of every size up to 4096.
        std::vector<float> samples(static_cast<std::size_t>(3 * rate));
        unsigned noise = 1;
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const double t = static_cast<double>(n) / rate;
            noise = noise * 1664525u + 1013904223u;
            const double hiss = (static_cast<double>(noise >> 8) / 16777216.0 - 0.5) * 0.01;
            const double hz = t < 1 ? 262 : t < 2 ? 0 : 440;
            samples[n] = static_cast<float>(0.2 * std::sin(2 * std::numbers::pi * hz * t) + hiss);
        }
        listen::NoteListener listener(rate);
        int heard = 0;
        counting = true;
        std::size_t block = 1;
        for (std::size_t at = 0; at < samples.size(); at += block, block = block * 3 % 4096 + 1) {
            const std::size_t n = std::min(block, samples.size() - at);
            if (listener.feed(std::span<const float>(samples).subspan(at, n))) ++heard;
            if (at > samples.size() / 2 && at < samples.size() / 2 + 5000) listener.reset();
        }
        counting = false;
        EXPECT_EQ(allocations.exchange(0), 0) << rate;
        EXPECT_EQ(heard, 2) << rate;  // the test fed what the listener hears
    }
}

}  // namespace

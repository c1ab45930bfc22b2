/*
 * One listener takes every stretch in turn, block by block, and each answer's place in the
 * listener's own count is turned into a place in the file.
 */
#include "Hearing.h"

#include <algorithm>

namespace corpus {

std::vector<Answer> hear(const Sound& sound, const Pieces& pieces, const listen::ListenerSettings& settings,
                         std::size_t block) {
    // At 44100 Hz this gives blocks of 441 samples.
    if (block == 0) block = static_cast<std::size_t>(sound.rate / 100);
    listen::NoteListener listener(sound.rate, settings);
    std::vector<Answer> answers;
    const auto size = static_cast<long>(sound.samples.size());
    for (auto [from, to] : pieces) {
        listener.reset();
        // Read after the reset, so the subtraction below holds whether or not resetting restarts
        // the count.
        const std::int64_t fedBefore = listener.samplesFed();
        from = std::clamp(from, 0L, size);
        // A stretch that ends before it starts becomes empty and feeds nothing.
        to = std::clamp(to, from, size);
        for (long at = from; at < to; at += static_cast<long>(block)) {
            const auto n = static_cast<std::size_t>(std::min(static_cast<long>(block), to - at));
            if (auto heard = listener.feed(std::span<const float>(sound.samples).subspan(static_cast<std::size_t>(at), n)))
                answers.push_back({from + static_cast<long>(heard->atSample - fedBefore), *heard});
        }
    }
    return answers;
}

std::vector<Answer> hearWhole(const Sound& sound, const listen::ListenerSettings& settings) {
    return hear(sound, {{0, static_cast<long>(sound.samples.size())}}, settings);
}

}  // namespace corpus

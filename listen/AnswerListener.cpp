/*
 * Withholds a decision when its block ends before the latest deadline soundPlays has set.
 */
#include "listen/AnswerListener.h"

#include <algorithm>

namespace listen {

void AnswerListener::soundPlays(double at, double seconds) {
    // A sound at 10 for 2 s mutes until 12.25; a shorter one overlapping it cannot bring that
    // forward.
    quietFrom_ = std::max(quietFrom_, at + seconds + ResumeMargin);
}

std::optional<Heard> AnswerListener::feed(std::span<const float> mono, double at) {
    std::optional<Heard> heard = listener_.feed(mono);
    if (heard && at < quietFrom_) return std::nullopt;
    return heard;
}

}  // namespace listen

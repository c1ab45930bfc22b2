#pragma once
// The fifteen-minute countdown. It counts ticks of Timer1, not elapsed time.
#include <functional>
#include <string>

#include "GameState.h"
#include "Platform.h"

namespace quintavo {

inline constexpr std::int16_t RunSeconds = 900;
inline constexpr std::string_view ClockExpired = "00:00:00";

class Countdown {
public:
    // `timeUp` runs on the first tick after the clock shows 00:00:00.
    Countdown(GameState& state, Platform& platform, std::function<void()> timeUp)
        : state_(state), platform_(platform), timeUp_(std::move(timeUp)) {}

    void StartCountdown();
    std::string ClockText() const;
    void CountdownTick();

private:
    GameState& state_;
    Platform& platform_;
    std::function<void()> timeUp_;
};

}  // namespace quintavo

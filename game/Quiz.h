#pragma once
// The note quiz: draw and play a note, judge the white keys, replay.
// Its state is CurrentNote plus the enabled states of Command1 and the keys.
#include <cstdint>
#include <string>

#include "GameState.h"
#include "Platform.h"

namespace quintavo {

inline constexpr std::string_view SuccessMessage = "Bravo sei davvero un musicista formidabile. La nota è ";

class Quiz {
public:
    Quiz(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

    void NewSound();
    void KeyClicked(std::int16_t index);
    void ReplayNote();
    void PlayWav(const std::string& path);

    // Whether a note drawn by New sound waits for its right answer.
    bool NoteAwaited();

private:
    GameState& state_;
    Platform& platform_;
};

}  // namespace quintavo

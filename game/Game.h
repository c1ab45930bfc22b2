#pragma once
// One run of the game: its state and the operations the window's events run.
#include "Countdown.h"
#include "GameState.h"
#include "Platform.h"
#include "Quiz.h"
#include "RecordStore.h"
#include "Run.h"

namespace quintavo {

class Game {
public:
    explicit Game(Platform& platform)
        : quiz(state, platform),
          countdown(state, platform, [this] { run.TimeUp(); }),
          records(state, platform),
          run(state, platform, countdown, records) {}

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState state;
    Quiz quiz;
    Countdown countdown;
    RecordStore records;
    Run run;
};

}  // namespace quintavo

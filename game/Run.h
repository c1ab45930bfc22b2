#pragma once
// How a run starts (name, greeting, clock, record) and how it ends
// (farewell, record kept or replaced, end of the program).
#include "Countdown.h"
#include "GameState.h"
#include "Platform.h"
#include "RecordStore.h"

namespace quintavo {

inline constexpr std::string_view NamePrompt = "Come ti chiami?";
inline constexpr std::string_view RecordMessage = "Ok ho registrato il tuo record, C A M P I O N E";

// The typed or pasted name as one line: every line break (CR LF counts as
// one) and every other control character becomes one blank; all else stays
// exactly as typed, blanks at either end included.
std::string OneLineName(std::string_view typed);

class Run {
public:
    Run(GameState& state, Platform& platform, Countdown& countdown, RecordStore& records)
        : state_(state), platform_(platform), countdown_(countdown), records_(records) {}

    void StartRun();
    [[noreturn]] void ExitRun();
    [[noreturn]] void TimeUp();
    [[noreturn]] void SaveRecordAndEnd();

private:
    std::string dateTitle();

    GameState& state_;
    Platform& platform_;
    Countdown& countdown_;
    RecordStore& records_;
};

}  // namespace quintavo

#pragma once
// The state of one run. Zero or empty when the window is created; nothing
// resets it, the counters add up over the whole run.
#include <cstdint>
#include <string>

namespace quintavo {

struct GameState {
    std::int16_t CurrentNote = 0;   // row of the note table, 0 before the first draw
    std::string CurrentNoteName;
    std::int16_t CorrectCount = 0;  // stops at 32767
    std::int16_t WrongCount = 0;    // stops at 32767

    std::int16_t Hours = 0;
    std::int16_t Minutes = 0;
    float Seconds = 0;
    std::int16_t RemainingSeconds = 0;

    std::string RecordDir;          // ends with one separator
    bool RecordReadable = true;     // false when the record could not be read whole at the start
};

}  // namespace quintavo

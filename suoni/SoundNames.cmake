# The game's sounds, from their one list (SoundNames.txt): QUINTAVO_SOUND_NAMES,
# and suoni/SoundNames.h in QUINTAVO_GENERATED_DIR for the C++. A line that
# begins with # or a blank is no name.
set(quintavo_sound_list ${CMAKE_CURRENT_LIST_DIR}/SoundNames.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quintavo_sound_list})
file(STRINGS ${quintavo_sound_list} QUINTAVO_SOUND_NAMES REGEX "^[^# \t]")

list(LENGTH QUINTAVO_SOUND_NAMES quintavo_sound_count)
list(JOIN QUINTAVO_SOUND_NAMES "\", \"" quintavo_quoted_sounds)
file(CONFIGURE OUTPUT ${QUINTAVO_GENERATED_DIR}/suoni/SoundNames.h CONTENT [[
#pragma once
// Written by the build (suoni/SoundNames.cmake) from suoni/SoundNames.txt,
// the one list of the game's sounds: change that list, not this file.
#include <array>
#include <string_view>

namespace quintavo {

// The files in suoni/ beside the program: the keys' from key 1 up, then the jingle.
inline constexpr std::array<std::string_view, @quintavo_sound_count@> SoundNames{"@quintavo_quoted_sounds@"};

}  // namespace quintavo
]] @ONLY)

// The game's sound player as a module that the program loads once its window
// is up (LazySoundPlayer), so that no sound library is loaded while it starts.
#include "DesktopSoundPlayer.h"

#define QUINTAVO_SOUND_EXPORT extern "C" __attribute__((visibility("default")))

QUINTAVO_SOUND_EXPORT void* quintavo_sound_open() { return new DesktopSoundPlayer; }

QUINTAVO_SOUND_EXPORT void quintavo_sound_play(void* player, const char* path) {
    static_cast<DesktopSoundPlayer*>(player)->play(path);
}

QUINTAVO_SOUND_EXPORT void quintavo_sound_close(void* player) { delete static_cast<DesktopSoundPlayer*>(player); }

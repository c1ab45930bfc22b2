#pragma once
// Plays WAV files through the game's sound player, which lives in a module of
// its own, modules/quintavo_sound.so beside the program, loaded at the first
// sound, or earlier by preload(): libpulse and the libraries it brings are
// then not loaded, nor their start-up paid, before the first window opens.
// play() returns at once; the module is loaded on a thread of its own. No
// module means silence.
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class LazySoundPlayer {
public:
    // The module beside the running program.
    LazySoundPlayer();
    explicit LazySoundPlayer(std::string modulePath);
    ~LazySoundPlayer();
    LazySoundPlayer(const LazySoundPlayer&) = delete;
    LazySoundPlayer& operator=(const LazySoundPlayer&) = delete;

    void play(std::string path);
    // Loads the module now, in the background, so that the first sound need
    // not wait for it.
    void preload();

    // The module's entry points.
    struct Module {
        void* player = nullptr;
        void (*play)(void* player, const char* path) = nullptr;
        void (*close)(void* player) = nullptr;
    };

private:
    void load();

    std::string modulePath_;
    std::mutex mutex_;
    std::optional<Module> module_;       // once loaded; an empty Module when it could not be
    std::optional<std::string> pending_;  // asked for while loading; a newer one replaces it
    std::thread loader_;
};

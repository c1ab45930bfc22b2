#include "LazySoundPlayer.h"

#include <dlfcn.h>

#include "ModulesFolder.h"

LazySoundPlayer::LazySoundPlayer() : LazySoundPlayer(moduleBesideProgram("quintavo_sound.so")) {}

LazySoundPlayer::LazySoundPlayer(std::string modulePath) : modulePath_(std::move(modulePath)) {}

LazySoundPlayer::~LazySoundPlayer() {
    if (loader_.joinable()) loader_.join();
    if (module_ && module_->player) module_->close(module_->player);
}

// The module's play returns at once, so it is called under the lock: sounds
// reach the player in the order asked, the one asked while loading first.
void LazySoundPlayer::play(std::string path) {
    std::lock_guard lock(mutex_);
    if (module_) {
        if (module_->player) module_->play(module_->player, path.c_str());
        return;
    }
    pending_ = std::move(path);
    if (!loader_.joinable()) loader_ = std::thread([this] { load(); });
}

void LazySoundPlayer::preload() {
    std::lock_guard lock(mutex_);
    if (!module_ && !loader_.joinable()) loader_ = std::thread([this] { load(); });
}

void LazySoundPlayer::load() {
    Module module;
    // Kept loaded for the rest of the run.
    if (void* library = dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        auto open = reinterpret_cast<void* (*)()>(dlsym(library, "quintavo_sound_open"));
        module.play = reinterpret_cast<void (*)(void*, const char*)>(dlsym(library, "quintavo_sound_play"));
        module.close = reinterpret_cast<void (*)(void*)>(dlsym(library, "quintavo_sound_close"));
        if (open && module.play && module.close) module.player = open();
    }
    std::lock_guard lock(mutex_);
    module_ = module;
    if (pending_ && module.player) module.play(module.player, pending_->c_str());
    pending_.reset();
}

#pragma once
// What the platforms of the two desktops share, written once: the window's
// part (window/WindowPlatform.h), the record files on the desktop's own
// disk through its file calls, the sound player on the desktop's sound
// system, and the random draws. A desktop's platform adds its boxes, its
// folders, its clock and how it ends the program.
#include <memory>
#include <optional>

#include "game/RandomGenerator.h"
#include "records/WithRecordFiles.h"
#include "sound/OutputChooser.h"
#include "sound/SoundPlayer.h"
#include "window/WindowPlatform.h"

namespace desktop {

class DesktopPlatform : public records::WithRecordFiles<window::WindowPlatform> {
public:
    // `makeOutputs` gives the chooser of the desktop's sound system when the
    // first sound, or the window's showing, asks for it.
    DesktopPlatform(MakeShell makeShell, std::function<std::unique_ptr<sound::OutputChooser>()> makeOutputs)
        : WithRecordFiles(std::move(makeShell)), makeOutputs_(std::move(makeOutputs)) {}

    void playSound(const std::string& path) override { player().play(path); }
    void randomize(double seed) override { generator_.randomize(seed); }
    float rnd() override { return generator_.next(); }

    // The sound player readies the sound system in the background: once the
    // window is up, so that nothing of it delays the name prompt, and before
    // the first click, so that it sounds at once.
    void windowShown() override { player(); }

private:
    sound::SoundPlayer& player() {
        if (!player_) player_.emplace(makeOutputs_());
        return *player_;
    }

    std::function<std::unique_ptr<sound::OutputChooser>()> makeOutputs_;
    std::optional<sound::SoundPlayer> player_;
    quintavo::RandomGenerator generator_;
};

}  // namespace desktop

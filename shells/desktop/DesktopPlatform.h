#pragma once
// What the platforms of the two desktops share, written once: the window's
// part (window/WindowPlatform.h), the record files on the desktop's own
// disk through its file calls, the sound player on the desktop's sound
// system, listening by ear through its microphone, and the random draws. A
// desktop's platform adds its boxes, its folders, its clock, where it keeps
// the choice of listening, how it runs a call on the window's thread and
// how it ends the program.
#include <memory>
#include <optional>

#include "game/RandomGenerator.h"
#include "records/WithRecordFiles.h"
#include "shells/desktop/DesktopListening.h"
#include "sound/OutputChooser.h"
#include "sound/SoundPlayer.h"
#include "window/WindowPlatform.h"

namespace desktop {

class DesktopPlatform : public records::WithRecordFiles<window::WindowPlatform> {
public:
    // Runs a call on the window's thread, from any thread, after what is
    // queued there; it must need nothing of the platform.
    using Post = std::function<void(std::function<void()> call)>;

    // `makeOutputs` gives the chooser of the desktop's sound system when the
    // first sound, or the window's showing, asks for it; `makeCapture` its
    // microphone when listening is turned on.
    DesktopPlatform(MakeShell makeShell, std::function<std::unique_ptr<sound::OutputChooser>()> makeOutputs,
                    DesktopListening::MakeCapture makeCapture, Post post)
        : WithRecordFiles(std::move(makeShell)),
          makeOutputs_(std::move(makeOutputs)),
          post_(std::move(post)),
          listening_(std::move(makeCapture), {[this](int pitchClass) { microphoneHeard(pitchClass); },
                                              [this](double level) { microphoneLevel(level); },
                                              [this](const std::string& why) { microphoneStopped(why); }}) {}
    // Nothing of the microphone's thread reaches a platform that is going.
    ~DesktopPlatform() override { listening_.stop(); }

    void playSound(const std::string& path) override { player().play(path); }
    void randomize(double seed) override { generator_.randomize(seed); }
    float rnd() override { return generator_.next(); }

    // The sound player readies the sound system in the background: once the
    // window is up, so that nothing of it delays the name prompt, and before
    // the first click, so that it sounds at once.
    void windowShown() override { player(); }

    void openMicrophone() override { listening_.start(); }
    void closeMicrophone() override { listening_.stop(); }

    // What the microphone's thread hands the window, from any thread: the
    // window takes it on its own thread, through the toolkit's event queue.
    void microphoneHeard(int pitchClass) {
        toWindow([this, pitchClass] { controller().handle(events::Source::Heard, events::Microphone, pitchClass); });
    }
    void microphoneLevel(double level) {
        toWindow([this, level] { controller().microphoneLevel(level); });
    }
    void microphoneStopped(const std::string& reason) {
        toWindow([this, reason] { controller().microphoneFailed(reason); });
    }

private:
    // A call still queued when the platform has gone does nothing.
    template <typename Call>
    void toWindow(Call call) {
        post_([alive = std::weak_ptr<bool>(alive_), call = std::move(call)] {
            if (alive.lock()) call();
        });
    }

    sound::SoundPlayer& player() {
        if (!player_) {
            player_.emplace(makeOutputs_());
            player_->whenASoundStarts([this](double seconds) { listening_.soundStarted(seconds); });
        }
        return *player_;
    }

    std::function<std::unique_ptr<sound::OutputChooser>()> makeOutputs_;
    Post post_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DesktopListening listening_;
    std::optional<sound::SoundPlayer> player_;
    quintavo::RandomGenerator generator_;
};

}  // namespace desktop

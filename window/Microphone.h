#pragma once
// What a platform does for listening by ear: the desktop's or the browser's
// microphone, opened while listening is on. What it hears reaches the
// Controller on the window's own thread, through the toolkit's event queue,
// never from inside a call of this: a held note as a Source::Heard event,
// the level for the meter, or the failure that stopped it, with its reason.
namespace window {

class Microphone {
public:
    virtual ~Microphone() = default;

    // Opens the microphone and starts listening; a browser asks the player first.
    virtual void openMicrophone() = 0;
    // Nothing is captured any more, and the device is closed.
    virtual void closeMicrophone() = 0;

    // Whether listening was on when the game last ran on this computer or
    // in this browser, and remembering it for the next run.
    virtual bool listeningWasOn() = 0;
    virtual void rememberListening(bool on) = 0;
};

}  // namespace window

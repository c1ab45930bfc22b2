#pragma once
// The game's platform in the browser: the window on the page (WebWindow,
// through window/'s WindowPlatform and Controller), the page's dialogs as
// the boxes, Web Audio for the sounds, IndexedDB for the record, the
// page's microphone (getUserMedia) for listening by ear, with the choice
// kept in the browser's local storage.
//
// A box waits for the player without leaving the game's stack: the wait
// returns to the browser and comes back when the box closes. A tick of
// Timer1 due meanwhile comes back too and runs on that same stack, as in a
// desktop's nested modal loop, so the time-up box opens on top of another
// box and the operation behind never goes on. Nothing else ever enters the
// game while it waits.
#include <optional>
#include <string>

#include "game/RandomGenerator.h"
#include "shells/web/WebWindow.h"
#include "window/WindowPlatform.h"

namespace web {

class WebPlatform : public window::WindowPlatform {
public:
    // The window is built at the first touch of one of its elements, once
    // the name prompt is answered.
    WebPlatform();

    void playSound(const std::string& path) override;

    std::string programFolder() override;
    std::string recordsDirectory() override;
    float timeOfDay() override;
    quintavo::CalendarDate today() override;
    void randomize(double seed) override { generator_.randomize(seed); }
    float rnd() override { return generator_.next(); }

    quintavo::FileStatus lockRecords(const std::string& dir) override;
    void unlockRecords() override;
    quintavo::FileStatus createRecordFile(std::string_view name) override;
    quintavo::FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) override;
    quintavo::FileStatus replaceRecordFiles(const std::vector<quintavo::RecordFileBytes>& files) override;

    // What the microphone hears reaches the Controller from the page
    // (PageMicrophone.cpp, PageEvents.cpp), as the page's other events do.
    void openMicrophone() override;
    void closeMicrophone() override;
    bool listeningWasOn() override;
    void rememberListening(bool on) override;

protected:
    void showMessage(const window::Box& box) override;
    std::string askText(const window::Box& box) override;
    [[noreturn]] void endProgram() override;

private:
    // Shows a box and waits until it closes, running the ticks that come meanwhile.
    int showBox(const window::Box& box);

    std::optional<WebWindow> window_;
    quintavo::RandomGenerator generator_;
};

}  // namespace web

#pragma once
// A shell's real platform, with its real window and Controller, whose boxes,
// sounds, random draws, microphone and end are a test's: each box is noted and closed at
// once, each sound noted, and End throws EndOfProgram, so that a test sees
// that nothing after it runs. The record files stay the real ones, in a
// folder of the test's.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "FakeDesktop.h"
#include "window/WindowPlatform.h"

namespace shells::test {

using quintavo::test::Box;
using quintavo::test::EndOfProgram;

// What a recording platform noted and answers, whatever its shell.
struct Recorded {
    std::vector<Box> boxes;
    std::vector<std::string> sounds;
    std::deque<std::string> names;          // answers to the name prompt
    std::deque<float> draws;                // next random values; the real generator when none left
    std::function<void(const Box&)> onBox;  // runs while a box is open
    std::string folder = "/opt/quintavo";
    std::string recordsDir;                 // the real folder to keep the record in
    // The microphone: how often it was opened and closed, and the choice remembered.
    int microphoneOpened = 0, microphoneClosed = 0;
    bool listeningOn = false;
};

template <typename ShellPlatform>
class RecordingPlatform : public ShellPlatform, public Recorded {
public:
    using ShellPlatform::ShellPlatform;

    void playSound(const std::string& path) override { sounds.push_back(path); }
    float rnd() override {
        if (draws.empty()) return ShellPlatform::rnd();
        const float r = draws.front();
        draws.pop_front();
        return r;
    }
    std::string programFolder() override { return folder; }
    std::string recordsDirectory() override { return recordsDir; }

    void openMicrophone() override { ++microphoneOpened; }
    void closeMicrophone() override { ++microphoneClosed; }
    bool listeningWasOn() override { return listeningOn; }
    void rememberListening(bool on) override { listeningOn = on; }

protected:
    void showMessage(const window::Box& box) override {
        note({box.kind == window::Box::Warning ? Box::Warning : Box::Message, box.text, box.title});
    }
    std::string askText(const window::Box& box) override {
        note({Box::Input, box.text, std::nullopt});
        if (names.empty()) return {};
        std::string name = names.front();
        names.pop_front();
        return name;
    }
    [[noreturn]] void endProgram() override { throw EndOfProgram{}; }

private:
    void note(const Box& box) {
        boxes.push_back(box);
        if (onBox) onBox(box);
    }
};

}  // namespace shells::test

#pragma once
// A desktop for tests, all but its record files: records every box and
// sound, answers the name prompt from a script, keeps the window's elements
// in memory, and throws EndOfProgram on End so a test can see that nothing
// after End runs. The record files come from records::WithRecordFiles:
// over a disk in memory (FakePlatform.h) or over the real one.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "game/RandomGenerator.h"

namespace quintavo::test {

struct EndOfProgram {};

struct Box {
    enum Kind { Message, Input, Warning } kind = Message;  // Warning: a message box with the warning icon
    std::string text;
    std::optional<std::string> title;  // none: the application's title
    bool operator==(const Box&) const = default;
};

class FakeDesktop : public Platform {
public:
    FakeDesktop();

    // What the game did.
    std::vector<Box> boxes;
    std::vector<std::string> sounds;
    std::vector<double> seeds;
    bool timer1 = true;
    bool ended = false;
    int tiles = 0;

    // What the desktop answers.
    std::deque<std::string> names;          // answers to input boxes; empty text when none left
    std::deque<float> draws;                // next values of rnd(); a real generator when none left
    std::function<void(const Box&)> onBox;  // runs while a box is open (ticks, say)
    std::string folder = "/opt/quintavo";
    std::string recordsDir = "/home/bimbo/.local/share/quintavo";
    float clock = 36000.25f;
    quintavo::CalendarDate date{2026, 12, 20};

    // Window elements.
    bool command1 = true;
    Rgb command1Colour = Cyan;
    bool keys[12];
    bool heads[9];
    bool line6 = false;
    std::map<Label, std::string> captions;

    void messageBox(const std::string& prompt) override;
    void messageBox(const std::string& prompt, const std::string& title) override;
    void warningBox(const std::string& prompt) override;
    std::string inputBox(const std::string& prompt) override;
    void playSound(const std::string& path) override { sounds.push_back(path); }
    std::string programFolder() override { return folder; }
    std::string recordsDirectory() override { return recordsDir; }
    float timeOfDay() override { return clock; }
    quintavo::CalendarDate today() override { return date; }
    void randomize(double seed) override;
    float rnd() override;

    [[noreturn]] void endProgram() override;

    void setTimer1Enabled(bool on) override { timer1 = on; }
    void setCommand1Enabled(bool on) override { command1 = on; }
    bool command1Enabled() override { return command1; }
    void setCommand1BackColor(Rgb colour) override { command1Colour = colour; }
    void setKeyEnabled(std::int16_t key, bool on) override { keys[key] = on; }
    bool keyEnabled(std::int16_t key) override { return keys[key]; }
    void setNoteHeadVisible(std::int16_t note, bool on) override { heads[note] = on; }
    bool noteHeadVisible(std::int16_t note) override { return heads[note]; }
    void setLine6Visible(bool on) override { line6 = on; }
    bool line6Visible() override { return line6; }
    void setCaption(Label label, const std::string& text) override { captions[label] = text; }
    std::string caption(Label label) override { return captions.at(label); }
    void tileBackground() override { ++tiles; }

    // The heads shown now, by note number.
    std::vector<int> shownHeads() const;

private:
    void showBox(Box box);
    RandomGenerator generator_;
};

}  // namespace quintavo::test

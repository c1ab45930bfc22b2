#pragma once
// A platform for tests: records every box and sound, answers the name prompt
// from a script, keeps files in memory, and throws EndOfProgram on End so a
// test can see that nothing after End runs.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/Platform.h"
#include "game/RandomGenerator.h"

namespace quintavo::test {

struct EndOfProgram {};

struct Box {
    enum Kind { Message, Input } kind = Message;
    std::string text;
    std::optional<std::string> title;  // none: the application's title
    bool operator==(const Box&) const = default;
};

struct FakeFile {
    std::string bytes;
    bool directory = false;
    bool readOnly = false;
};

class FakePlatform : public Platform {
public:
    FakePlatform();

    // What the game did.
    std::vector<Box> boxes;
    std::vector<std::string> sounds;
    std::vector<double> seeds;
    bool timer1 = true;
    bool ended = false;
    int tiles = 0;

    // What the platform answers.
    std::deque<std::string> names;          // answers to input boxes; empty text when none left
    std::deque<float> draws;                // next values of rnd(); a real generator when none left
    std::function<void(const Box&)> onBox;  // runs while a box is open (ticks, say)
    std::string folder = "/opt/quintavo";
    std::string recordsDir = "/home/bimbo/.local/share/quintavo";
    float clock = 36000.25f;
    std::string date = "20/12/26";

    // The file system, by full path.
    std::map<std::string, FakeFile> files;
    std::set<std::string> unwritableDirs;   // nothing can be created in them
    bool diskFull = false;                  // every write fails
    std::string fileBytes(const std::string& path) const { return files.at(path).bytes; }
    int openFiles() const { return static_cast<int>(open_.size()); }

    // Window elements.
    bool command1 = true;
    Rgb command1Colour = Cyan;
    bool keys[12];
    bool heads[9];
    bool line6 = false;
    std::map<Label, std::string> captions;

    void messageBox(const std::string& prompt) override;
    void messageBox(const std::string& prompt, const std::string& title) override;
    std::string inputBox(const std::string& prompt) override;
    void playSound(const std::string& path) override { sounds.push_back(path); }
    std::string programFolder() override { return folder; }
    std::string recordsDirectory() override { return recordsDir; }
    float timeOfDay() override { return clock; }
    std::string dateText() override { return date; }
    void randomize(double seed) override;
    float rnd() override;

    bool fileExists(const std::string& path) override { return files.count(path) != 0; }
    std::int16_t freeFile() override;
    FileStatus open(FileMode mode, std::int16_t file, const std::string& path) override;
    FileStatus writeLine(std::int16_t file, const std::string& text) override;
    std::int64_t fileLength(std::int16_t file) override;
    FileStatus readChars(std::int16_t file, std::int64_t count, std::string& text) override;
    FileStatus close(std::int16_t file) override;
    void discard(std::int16_t file) override { open_.erase(file); }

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
    struct OpenFile {
        FileMode mode;
        std::string path;
        std::string pending;  // an Output file's new content until it is closed
        std::size_t readAt = 0;
        bool failed = false;
    };
    void showBox(Box box);
    std::map<std::int16_t, OpenFile> open_;
    RandomGenerator generator_;
};

}  // namespace quintavo::test

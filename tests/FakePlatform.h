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
    enum Kind { Message, Input, Warning } kind = Message;  // Warning: a message box with the warning icon
    std::string text;
    std::optional<std::string> title;  // none: the application's title
    bool operator==(const Box&) const = default;
};

// What stands at a path: a regular file with its bytes, or something that
// is no record file.
struct FakeFile {
    std::string bytes;
    bool directory = false;
    bool special = false;  // a pipe, socket or device
    bool link = false;     // a symbolic link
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
    quintavo::CalendarDate date{2026, 12, 20};

    // The file system, by full path. A FakeFile at the records folder's own
    // path (not a directory) stands where the folder should be.
    std::map<std::string, FakeFile> files;
    std::set<std::string> unwritableDirs;   // nothing can be created or replaced in them
    bool diskFull = false;                  // every replacement fails
    bool lockBusy = false;                  // another copy holds the records folder's lock
    std::function<void()> onReplace;        // runs inside replaceRecordFiles, before anything changes
    std::string fileBytes(const std::string& path) const { return files.at(path).bytes; }
    bool locked() const { return !lockedDir_.empty(); }
    int locks = 0;                          // how often the lock was taken
    int unlockedUses = 0;                   // record files used without the lock: always a fault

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

    FileStatus lockRecords(const std::string& dir) override;
    void unlockRecords() override { lockedDir_.clear(); }
    FileStatus createRecordFile(std::string_view name) override;
    FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) override;
    FileStatus replaceRecordFiles(const std::vector<RecordFileBytes>& list) override;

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
    // Why the thing at a path is no readable record file; empty when it is one.
    std::string unusable(const std::string& path) const;
    std::string lockedDir_;  // with its trailing separator; empty when not locked
    void showBox(Box box);
    RandomGenerator generator_;
};

}  // namespace quintavo::test

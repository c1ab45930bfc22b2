#pragma once
// Every service the game takes from the place it runs, behind one interface.
// The game core talks to nothing else: each shell (Qt, Win32, the web page)
// implements it for real, the tests with a fake that records what the game
// did.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quintavo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb Cyan{0, 255, 255};
inline constexpr Rgb White{255, 255, 255};

// The labels whose captions the game reads or writes.
enum class Label { lblnome, lblpunti, lblnome1, lblconto, lblScore, lblScore1 };

// Result of a record-file operation; `reason` says in Italian, in words a
// parent understands, why it failed.
struct FileStatus {
    bool ok = true;
    std::string reason;
    static FileStatus failure(std::string why) { return {false, std::move(why)}; }
};

// One record file's name inside the records folder and its new bytes.
struct RecordFileBytes {
    std::string name;
    std::string bytes;
};

// A day of the calendar, as the desktop's clock gives it.
struct CalendarDate {
    int year = 2000, month = 1, day = 1;  // month and day from 1
};

// Texts are UTF-8 inside the program and in the record files.
class Platform {
public:
    virtual ~Platform() = default;

    // Modal boxes. Timer ticks keep coming while one is open.
    virtual void messageBox(const std::string& prompt) = 0;  // titled with the application's name
    virtual void messageBox(const std::string& prompt, const std::string& title) = 0;
    virtual void warningBox(const std::string& prompt) = 0;  // a message box with the warning icon
    virtual std::string inputBox(const std::string& prompt) = 0;  // empty on Cancel

    // Starts the WAV file playing and returns at once; a new call cuts off the
    // sound still playing. Any failure is silence.
    virtual void playSound(const std::string& path) = 0;

    virtual std::string programFolder() = 0;      // no trailing separator
    virtual std::string recordsDirectory() = 0;   // where the records folder is; lockRecords makes it
    virtual float timeOfDay() = 0;                // seconds since midnight
    virtual CalendarDate today() = 0;             // the local date
    virtual void randomize(double seed) = 0;      // mixes into the running state
    virtual float rnd() = 0;                      // [0, 1)

    // The record files: regular files directly inside one records folder,
    // named there and never reached through a link, device or pipe, so that
    // no operation can block or touch a file elsewhere.
    //
    // Opens the records folder `dir`, making it when missing, and takes its
    // lock, waiting a few seconds at most for another copy of the game. A
    // replacement that was cut short is completed before this returns. The
    // other record operations need the lock held; unlockRecords releases it.
    virtual FileStatus lockRecords(const std::string& dir) = 0;
    virtual void unlockRecords() = 0;
    // Creates the file empty when nothing by that name is there; whatever is
    // there keeps every byte.
    virtual FileStatus createRecordFile(std::string_view name) = 0;
    // At most `limit` bytes from the start of a regular file.
    virtual FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) = 0;
    // Replaces every file's content, all of them or none, even if the
    // program is killed or the machine stops on the way: every byte is on
    // the disk before a new file takes an old one's place.
    virtual FileStatus replaceRecordFiles(const std::vector<RecordFileBytes>& files) = 0;

    // Ends the program at once: nothing after the call runs.
    [[noreturn]] void End() {
        endProgram();
        std::abort();  // endProgram never comes back
    }

    // Window elements.
    virtual void setTimer1Enabled(bool on) = 0;
    virtual void setCommand1Enabled(bool on) = 0;
    virtual bool command1Enabled() = 0;
    virtual void setCommand1BackColor(Rgb colour) = 0;
    virtual void setKeyEnabled(std::int16_t key, bool on) = 0;  // white key Command2(key), 1..11
    virtual bool keyEnabled(std::int16_t key) = 0;
    virtual void setNoteHeadVisible(std::int16_t note, bool on) = 0;  // Shape1(note), 1..8
    virtual bool noteHeadVisible(std::int16_t note) = 0;
    virtual void setLine6Visible(bool on) = 0;
    virtual bool line6Visible() = 0;
    virtual void setCaption(Label label, const std::string& text) = 0;
    virtual std::string caption(Label label) = 0;
    virtual void tileBackground() = 0;

protected:
    [[noreturn]] virtual void endProgram() = 0;
};

}  // namespace quintavo

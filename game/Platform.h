#pragma once
// Every service the game takes from the desktop, behind one interface.
// The game core talks to nothing else: the Qt program implements it for real,
// the tests with a fake that records what the game did.
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quintavo {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb Cyan{0, 255, 255};
inline constexpr Rgb White{255, 255, 255};

// The labels whose captions the game reads or writes.
enum class Label { lblnome, lblpunti, lblnome1, lblconto, lblScore, lblScore1 };

enum class FileMode { Append, Input, Output };

// Result of a file operation; `reason` says in Italian why it failed.
struct FileStatus {
    bool ok = true;
    std::string reason;
    static FileStatus failure(std::string why) { return {false, std::move(why)}; }
};

// Texts are UTF-8 inside the program; the platform converts paths and file
// content to the system's locale encoding.
class Platform {
public:
    virtual ~Platform() = default;

    // Modal boxes. Timer ticks keep coming while one is open.
    virtual void messageBox(const std::string& prompt) = 0;  // titled with the application's name
    virtual void messageBox(const std::string& prompt, const std::string& title) = 0;
    virtual std::string inputBox(const std::string& prompt) = 0;  // empty on Cancel

    // Starts the WAV file playing and returns at once; a new call cuts off the
    // sound still playing. Any failure is silence.
    virtual void playSound(const std::string& path) = 0;

    virtual std::string programFolder() = 0;      // no trailing separator
    virtual std::string recordsDirectory() = 0;   // created when missing, if it can be
    virtual float timeOfDay() = 0;                // seconds since midnight
    virtual std::string dateText() = 0;           // today, short form
    virtual void randomize(double seed) = 0;      // mixes into the running state
    virtual float rnd() = 0;                      // [0, 1)

    // Sequential text files, numbered 1..255 while open. An Output file
    // replaces the old one atomically when it is closed.
    virtual bool fileExists(const std::string& path) = 0;
    virtual std::int16_t freeFile() = 0;
    virtual FileStatus open(FileMode mode, std::int16_t file, const std::string& path) = 0;
    virtual FileStatus writeLine(std::int16_t file, const std::string& text) = 0;  // text + CR LF
    virtual std::int64_t fileLength(std::int16_t file) = 0;
    virtual FileStatus readChars(std::int16_t file, std::int64_t count, std::string& text) = 0;
    virtual FileStatus close(std::int16_t file) = 0;
    virtual void discard(std::int16_t file) = 0;  // closes an Output file, keeping the old content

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

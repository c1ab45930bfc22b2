#pragma once
// The platform as a Linux desktop gives it: Qt's boxes and timer and the
// elements of the main window, the record files on the POSIX disk, and the
// sound player on the desktop's sound system.
#include <functional>
#include <optional>

#include "game/Platform.h"
#include "game/RandomGenerator.h"
#include "records/WithRecordFiles.h"
#include "sound/SoundPlayer.h"

class Form1;

class QtPlatform : public records::WithRecordFiles<quintavo::Platform> {
public:
    // The window already built.
    explicit QtPlatform(Form1& form) : form_(&form) {}
    // The window built by makeForm at the first touch of one of its elements,
    // so that the name prompt, which comes before, opens without waiting for it.
    explicit QtPlatform(std::function<Form1&()> makeForm) : makeForm_(std::move(makeForm)) {}

    // The window, built now if it is not yet.
    Form1& form();

    void messageBox(const std::string& prompt) override;
    void messageBox(const std::string& prompt, const std::string& title) override;
    void warningBox(const std::string& prompt) override;
    std::string inputBox(const std::string& prompt) override;
    void playSound(const std::string& path) override;
    // Starts the sound player, which readies the sound system in the
    // background: once the window is up, so that nothing of it delays the
    // name prompt, and before the first click, so that it sounds at once.
    void preloadSound() { player(); }
    std::string programFolder() override;
    std::string recordsDirectory() override;
    float timeOfDay() override;
    std::string dateText() override;
    void randomize(double seed) override { generator_.randomize(seed); }
    float rnd() override { return generator_.next(); }

    void setTimer1Enabled(bool on) override;
    void setCommand1Enabled(bool on) override;
    bool command1Enabled() override;
    void setCommand1BackColor(quintavo::Rgb colour) override;
    void setKeyEnabled(std::int16_t key, bool on) override;
    bool keyEnabled(std::int16_t key) override;
    void setNoteHeadVisible(std::int16_t note, bool on) override;
    bool noteHeadVisible(std::int16_t note) override;
    void setLine6Visible(bool on) override;
    bool line6Visible() override;
    void setCaption(quintavo::Label label, const std::string& text) override;
    std::string caption(quintavo::Label label) override;
    void tileBackground() override;

    // Ends the process at once. Record files are never left open between
    // operations, so there is nothing to flush but the standard streams.
    [[noreturn]] static void endNow(int status = 0);

    // $XDG_DATA_HOME/quintavo, or ~/.local/share/quintavo when XDG_DATA_HOME
    // is empty or relative.
    static std::string recordsDirectoryFor(const char* xdgDataHome, const std::string& home);

protected:
    [[noreturn]] void endProgram() override { endNow(); }

private:
    std::function<Form1&()> makeForm_;
    Form1* form_ = nullptr;
    bool timer1Enabled_ = true;  // Timer1's state while the window is not yet built
    sound::SoundPlayer& player();

    std::optional<sound::SoundPlayer> player_;
    quintavo::RandomGenerator generator_;
};

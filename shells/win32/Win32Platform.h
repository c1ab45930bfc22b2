#pragma once
// The platform as Windows gives it: the desktop's boxes, a name prompt of
// the program's own, the window's timer and elements, the record files in
// %APPDATA%\Quintavo through the Win32 file calls, and the sound player on
// a WASAPI stream.
#include <functional>
#include <optional>

#include "game/Platform.h"
#include "game/RandomGenerator.h"
#include "records/WithRecordFiles.h"
#include "shells/win32/MainWindow.h"
#include "sound/SoundPlayer.h"

class Win32Platform : public records::WithRecordFiles<quintavo::Platform> {
public:
    // `wire` is called once the main window is built, at the first touch of
    // one of its elements: after the name prompt, which opens at once.
    explicit Win32Platform(std::function<void(MainWindow&)> wire = {}) : wire_(std::move(wire)) {}

    MainWindow& window();

    void messageBox(const std::string& prompt) override;
    void messageBox(const std::string& prompt, const std::string& title) override;
    void warningBox(const std::string& prompt) override;
    std::string inputBox(const std::string& prompt) override;
    void playSound(const std::string& path) override;
    // Starts the sound player, which readies the sound system in the background.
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

    // The application's title, which untitled boxes show.
    static constexpr const char* ApplicationName = "Quintavo";

protected:
    [[noreturn]] void endProgram() override;

private:
    HWND boxOwner() const;
    sound::SoundPlayer& player();

    std::function<void(MainWindow&)> wire_;
    std::optional<MainWindow> window_;
    bool timer1Enabled_ = true;  // Timer1's state while the window is not yet built
    std::optional<sound::SoundPlayer> player_;
    quintavo::RandomGenerator generator_;
};

#pragma once
// The game's platform in the browser: the page's dialogs as the boxes, Web
// Audio for the sounds, IndexedDB for the record, the window on the page.
//
// A box waits for the player without leaving the game's stack: the wait
// returns to the browser and comes back when the box closes. A tick of
// Timer1 due meanwhile comes back too and runs on that same stack, as in a
// desktop's nested modal loop, so the time-up box opens on top of another
// box and the operation behind never goes on. Nothing else ever enters the
// game while it waits.
#include <functional>
#include <optional>
#include <string>

#include "game/Platform.h"
#include "game/RandomGenerator.h"
#include "shells/web/WebWindow.h"

namespace web {

class WebPlatform : public quintavo::Platform {
public:
    // Runs a tick of Timer1, wherever it comes: between events or inside a box.
    explicit WebPlatform(std::function<void()> tick) : tick_(std::move(tick)) {}

    // The window, built at the first touch of one of its elements, once the
    // name prompt is answered.
    WebWindow& window();
    // Boxes opened so far, so that an event can tell whether it opened one.
    int boxesOpened() const { return boxes_; }

    void messageBox(const std::string& prompt) override;
    void messageBox(const std::string& prompt, const std::string& title) override;
    void warningBox(const std::string& prompt) override;
    std::string inputBox(const std::string& prompt) override;

    void playSound(const std::string& path) override;

    std::string programFolder() override;
    std::string recordsDirectory() override;
    float timeOfDay() override;
    std::string dateText() override;
    void randomize(double seed) override { generator_.randomize(seed); }
    float rnd() override { return generator_.next(); }

    quintavo::FileStatus lockRecords(const std::string& dir) override;
    void unlockRecords() override;
    quintavo::FileStatus createRecordFile(std::string_view name) override;
    quintavo::FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) override;
    quintavo::FileStatus replaceRecordFiles(const std::vector<quintavo::RecordFileBytes>& files) override;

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

    // Called after an element's caption or visibility changed.
    std::function<void(const layout::Element& element)> changed;

protected:
    [[noreturn]] void endProgram() override;

private:
    // Shows a box and waits until it closes, running the ticks that come meanwhile.
    int showBox(int kind, const std::string& prompt, const std::optional<std::string>& title);

    std::function<void()> tick_;
    std::optional<WebWindow> window_;
    bool timer1Enabled_ = true;  // on from the window's creation; kept until it is built
    int boxes_ = 0;
    quintavo::RandomGenerator generator_;
};

}  // namespace web

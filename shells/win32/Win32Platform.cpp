#include "shells/win32/Win32Platform.h"

#include <cstdio>
#include <string>

#include "records/LegacyRecord.h"
#include "shells/win32/MessageBoxes.h"
#include "shells/win32/NamePrompt.h"
#include "shells/win32/Text.h"
#include "sound/WasapiSoundOutput.h"

MainWindow& Win32Platform::window() {
    if (!window_) {
        window_.emplace();
        if (!timer1Enabled_) window_->setTimerEnabled(false);  // built with Timer1 on
        if (wire_) wire_(*window_);
    }
    return *window_;
}

// Until the main window shows, the boxes have none for owner: they open
// centred on the screen, modal all the same.
HWND Win32Platform::boxOwner() const {
    return window_ && IsWindowVisible(window_->hwnd()) ? window_->hwnd() : nullptr;
}

void Win32Platform::messageBox(const std::string& prompt) { showMessageBox(boxOwner(), prompt, ApplicationName, false); }

void Win32Platform::messageBox(const std::string& prompt, const std::string& title) {
    showMessageBox(boxOwner(), prompt, title, false);
}

void Win32Platform::warningBox(const std::string& prompt) { showMessageBox(boxOwner(), prompt, ApplicationName, true); }

std::string Win32Platform::inputBox(const std::string& prompt) { return askName(boxOwner(), prompt, ApplicationName); }

sound::SoundPlayer& Win32Platform::player() {
    if (!player_) player_.emplace(std::make_unique<sound::WasapiSoundOutput>());
    return *player_;
}

void Win32Platform::playSound(const std::string& path) { player().play(path); }

std::string Win32Platform::programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return utf8(path.substr(0, path.find_last_of(L"\\/")));
}

std::string Win32Platform::recordsDirectory() { return records::recordsFolderOnWindows(); }

float Win32Platform::timeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return static_cast<float>(((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds) / 1000.0f;
}

// As Italian writes a short date: 20/12/26.
std::string Win32Platform::dateText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02u", static_cast<unsigned>(now.wDay), static_cast<unsigned>(now.wMonth),
                  static_cast<unsigned>(now.wYear % 100));
    return text;
}

void Win32Platform::setTimer1Enabled(bool on) {
    if (!window_) {
        timer1Enabled_ = on;  // a window built later takes this state
        return;
    }
    window_->setTimerEnabled(on);
}

void Win32Platform::setCommand1Enabled(bool on) { window().setEnabled("Command1", layout::NoIndex, on); }
bool Win32Platform::command1Enabled() { return window().enabled("Command1", layout::NoIndex); }
void Win32Platform::setCommand1BackColor(quintavo::Rgb colour) { window().setFace("Command1", colour); }
void Win32Platform::setKeyEnabled(std::int16_t key, bool on) { window().setEnabled("Command2", key, on); }
bool Win32Platform::keyEnabled(std::int16_t key) { return window().enabled("Command2", key); }
void Win32Platform::setNoteHeadVisible(std::int16_t note, bool on) { window().setVisible("Shape1", note, on); }
bool Win32Platform::noteHeadVisible(std::int16_t note) { return window().visible("Shape1", note); }
void Win32Platform::setLine6Visible(bool on) { window().setVisible("Line6", layout::NoIndex, on); }
bool Win32Platform::line6Visible() { return window().visible("Line6", layout::NoIndex); }
void Win32Platform::setCaption(quintavo::Label label, const std::string& text) { window().setCaption(label, text); }
std::string Win32Platform::caption(quintavo::Label label) { return window().caption(label); }
void Win32Platform::tileBackground() { window().tileBackground(); }

void Win32Platform::endProgram() { ExitProcess(0); }

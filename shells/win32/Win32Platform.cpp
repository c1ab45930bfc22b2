#include "shells/win32/Win32Platform.h"

#include <objbase.h>

#include <string>

#include "records/LegacyRecord.h"
#include "shells/win32/MessageBoxes.h"
#include "shells/win32/NamePrompt.h"
#include "shells/win32/Text.h"
#include "sound/WasapiSoundCapture.h"
#include "sound/WasapiSoundOutput.h"

namespace {

std::unique_ptr<sound::OutputChooser> wasapi() {
    return std::make_unique<sound::OnlyOutput>(std::make_unique<sound::WasapiSoundOutput>());
}

std::unique_ptr<sound::SoundCapture> microphone() { return std::make_unique<sound::WasapiSoundCapture>(); }

constexpr wchar_t SettingsKey[] = L"Software\\Quintavo";
constexpr wchar_t ListeningValue[] = L"Ascolto";

// COM on the window's thread, for the pictures' decoder (WIC) and the objects
// and annotations a screen reader reads: started at its first need, after
// the name prompt, which needs none of it and so shows the sooner.
void joinComApartment() {
    static const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)joined;
}

}  // namespace

Win32Platform::Win32Platform()
    : Win32Platform(
          [this](window::Controller& controller) -> window::Shell& {
              joinComApartment();
              window_.emplace(controller).onClose = [] { ExitProcess(0); };  // no farewell, nothing written
              return *window_;
          },
          std::make_shared<PostedCalls>()) {}

Win32Platform::Win32Platform(MakeShell makeShell) : Win32Platform(std::move(makeShell), std::make_shared<PostedCalls>()) {}

// The posted calls' window is made with the main window, before listening
// can be on; they live as long as the desktop's platform, which stops its
// microphone's thread before they go.
Win32Platform::Win32Platform(MakeShell makeShell, std::shared_ptr<PostedCalls> calls)
    : DesktopPlatform(
          [makeShell = std::move(makeShell), calls](window::Controller& controller) -> window::Shell& {
              calls->prepare();
              return makeShell(controller);
          },
          wasapi, microphone, [calls](std::function<void()> call) { calls->post(std::move(call)); }) {}

bool Win32Platform::listeningWasOn() {
    DWORD on = 0, size = sizeof on;
    return RegGetValueW(HKEY_CURRENT_USER, SettingsKey, ListeningValue, RRF_RT_REG_DWORD, nullptr, &on, &size) ==
               ERROR_SUCCESS &&
           on != 0;
}

void Win32Platform::rememberListening(bool on) {
    const DWORD value = on ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, ListeningValue, REG_DWORD, &value, sizeof value);
}

// Until the main window shows, the boxes have none for owner: they open
// centred on the screen, modal all the same.
HWND Win32Platform::boxOwner() { return built() && IsWindowVisible(window().hwnd()) ? window().hwnd() : nullptr; }

void Win32Platform::showMessage(const window::Box& box) {
    joinComApartment();  // the box's text may be said otherwise than it shows, by an object of the program's
    showMessageBox(boxOwner(), box.text, box.spoken, box.title.value_or(ApplicationName),
                   box.kind == window::Box::Warning);
}

std::string Win32Platform::askText(const window::Box& box) { return askName(boxOwner(), box.text, ApplicationName); }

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

// A family's record from the program this one replaces is carried over when
// the run first asks for the folder, after the name prompt: before any
// record is read, and not before the prompt, which it would only delay.
std::string Win32Platform::recordsDirectory() {
    std::string folder = records::recordsFolderOnWindows();
    if (!oldRecordLookedFor_) {
        oldRecordLookedFor_ = true;
        records::carryOverOldRecord(folder, records::windowsFolder());
    }
    return folder;
}

float Win32Platform::timeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return static_cast<float>(((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds) / 1000.0f;
}

quintavo::CalendarDate Win32Platform::today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

void Win32Platform::endProgram() { ExitProcess(0); }

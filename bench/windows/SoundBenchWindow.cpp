// A bare window for bench/wine-sound-figures.sh: the game's sound player on
// WASAPI, with keys where the game's window has its white keys, so that
// sound_onset clicks it as it clicks the game. A key plays suoni\<key>.wav
// as its button is released, as the game's keys do; a click left of the
// keys plays a file that is not there, which cuts off the sound playing.
//
//   sound_bench_window.exe [--shape] [BUFFER-MS] [mix] [hold]
// BUFFER-MS: the buffer asked for; mix: the device's mix format, converted
// by the player; hold: beside the player, a stream set up, played and kept
// stopped, to weigh what an idle stream would cost; --shape: prints the
// stream the system gives, and ends.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "sound/SoundPlayer.h"
#include "sound/WasapiSoundOutput.h"

namespace {

// The game's keys: 40 pixels wide, the first from x = 144, around y = 439.
constexpr int FirstKeyX = 144, KeyWidth = 40, Keys = 11, KeysTop = 400, KeysBottom = 480;

std::unique_ptr<sound::SoundPlayer> player;
std::string soundDir;

std::string utf8(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string besideTheProgram(const char* name) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    return utf8(dir) + name;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP: {
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (y < KeysTop || y >= KeysBottom) return 0;
        const int key = x < FirstKeyX ? 0 : (x - FirstKeyX) / KeyWidth + 1;
        if (key > Keys) return 0;
        player->play(soundDir + (key == 0 ? "missing.wav" : std::to_string(key) + ".wav"));
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT all;
        GetClientRect(window, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        for (int k = 0; k < Keys; ++k) {
            const RECT r{FirstKeyX + KeyWidth * k + 1, KeysTop, FirstKeyX + KeyWidth * (k + 1) - 1, KeysBottom};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    sound::WasapiOptions options;
    bool shape = false, hold = false;
    for (int i = 1; i < __argc; ++i) {
        const wchar_t* arg = __wargv[i];
        if (std::wcscmp(arg, L"--shape") == 0)
            shape = true;
        else if (std::wcscmp(arg, L"mix") == 0)
            options.systemConverts = false;
        else if (std::wcscmp(arg, L"hold") == 0)
            hold = true;
        else
            options.buffer = std::chrono::milliseconds(_wtoi(arg));
    }

    if (shape) {
        sound::WasapiSoundOutput output(options);
        const bool restarted = output.restart();
        const auto device = restarted ? output.open() : 0;
        const auto s = output.shapeOf(device);
        std::printf("restart %s, device %s: %d Hz, %d channels, %s, buffer %u frames (%.1f ms)\n",
                    restarted ? "ok" : "failed", device ? "open" : "none", s.format.rate, s.format.channels,
                    s.format.sample == sound::MixFormat::Sample::Int16 ? "16-bit" : "float", s.bufferFrames,
                    s.format.rate ? 1000.0 * s.bufferFrames / s.format.rate : 0.0);
        if (device) output.close(device);
        return device ? 0 : 1;
    }

    soundDir = besideTheProgram("suoni\\");
    WNDCLASSW type{};
    type.lpfnWndProc = windowProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.lpszClassName = L"QuintavoSoundBench";
    RegisterClassW(&type);
    // No frame: the window's client area is its X window, as sound_onset expects.
    HWND window = CreateWindowExW(0, type.lpszClassName, L"Quintavo: prova del suono", WS_POPUP | WS_VISIBLE, 0, 0,
                                  640, 520, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    // As the game does: the player starts once the window is up.
    player = std::make_unique<sound::SoundPlayer>(std::make_unique<sound::WasapiSoundOutput>(options));
    sound::WasapiSoundOutput held(options);
    if (hold) {
        const std::uint8_t silence[882] = {};
        const auto device = held.restart() ? held.open() : 0;
        if (!device || !held.play(device, silence)) return 1;
        Sleep(100);
        held.silence(device);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    player.reset();
    return 0;
}

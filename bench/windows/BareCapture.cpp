// A bare microphone: the default capture device's shared-mode stream, as
// the game opens it, read every MS milliseconds (0: never) for SECONDS,
// with nothing done with what it reads. What Wine's driver costs for a
// stream alone, and what reading it at a given interval adds.
//
//   bare_capture MS SECONDS   (prints "ready" once the stream runs)
#include <windows.h>
#include <audioclient.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstdlib>

using Microsoft::WRL::ComPtr;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bare_capture MS SECONDS\n", stderr);
        return 2;
    }
    const DWORD every = static_cast<DWORD>(std::atoi(argv[1]));
    const ULONGLONG end = GetTickCount64() + 1000ull * static_cast<ULONGLONG>(std::atoi(argv[2]));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ComPtr<IMMDeviceEnumerator> devices;
    ComPtr<IMMDevice> device;
    ComPtr<IAudioClient> client;
    ComPtr<IAudioCaptureClient> capture;
    WAVEFORMATEX* mix = nullptr;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IMMDeviceEnumerator), &devices)) ||
        FAILED(devices->GetDefaultAudioEndpoint(eCapture, eConsole, &device)) ||
        FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr, &client)) ||
        FAILED(client->GetMixFormat(&mix)) ||
        FAILED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, 100 * 10'000, 0, mix, nullptr)) ||
        FAILED(client->GetService(__uuidof(IAudioCaptureClient), &capture)) || FAILED(client->Start())) {
        std::fputs("no microphone\n", stderr);
        return 1;
    }
    CoTaskMemFree(mix);
    std::puts("ready");
    std::fflush(stdout);
    while (GetTickCount64() < end) {
        Sleep(every ? every : 100);
        UINT32 packet = 0;
        while (every && SUCCEEDED(capture->GetNextPacketSize(&packet)) && packet) {
            BYTE* data = nullptr;
            UINT32 frames = 0;
            DWORD flags = 0;
            if (FAILED(capture->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) return 1;
            capture->ReleaseBuffer(frames);
        }
    }
    client->Stop();
}

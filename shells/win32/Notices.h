#pragma once
// How the window's notices reach a screen reader on Windows: a live region
// of their own, an object never seen and named by the last notice. It is
// marked assertive by a dynamic annotation, which Windows' bridge from MSAA
// to UI Automation reads, and each notice is announced with
// EVENT_OBJECT_LIVEREGIONCHANGED; where UI Automation can raise a
// notification itself (Windows 10 1709 and later) it does so too.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <wrl/client.h>

class Notices {
public:
    explicit Notices(HWND window);
    ~Notices();
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    void say(const std::wstring& notice);
    HWND carrier() const { return carrier_; }

private:
    HWND carrier_ = nullptr;
    Microsoft::WRL::ComPtr<IAccPropServices> annotations_;  // none under Wine, whose oleacc takes none
    HMODULE automation_ = nullptr;
};

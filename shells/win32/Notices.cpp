#include "shells/win32/Notices.h"

namespace {

// As the Windows SDK defines them; mingw-w64's headers have neither.
constexpr GUID AccPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID LiveSettingProperty{0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr GUID AccPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr long Assertive = 2;
constexpr int NotificationKindOther = 4, NotificationProcessingImportantMostRecent = 1;

// UI Automation's own, looked up when the notice is said, so that the
// program starts on a Windows that lacks them.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

Notices::Notices(HWND window) {
    carrier_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT, 0, 0, 0, 0, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (SUCCEEDED(CoCreateInstance(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, AccPropServicesInterface,
                                   reinterpret_cast<void**>(annotations_.GetAddressOf())))) {
        VARIANT assertive{};
        assertive.vt = VT_I4;
        assertive.lVal = Assertive;
        annotations_->SetHwndProp(carrier_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, LiveSettingProperty,
                                  assertive);
    }
    automation_ = LoadLibraryW(L"uiautomationcore.dll");
}

Notices::~Notices() {
    // An annotation outlives its window unless it is taken off.
    if (annotations_)
        annotations_->ClearHwndProps(carrier_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &LiveSettingProperty, 1);
    if (automation_) FreeLibrary(automation_);
}

void Notices::say(const std::wstring& notice) {
    SetWindowTextW(carrier_, notice.c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, carrier_, OBJID_CLIENT, CHILDID_SELF);
    const auto hostProvider = lookUp<HostProviderFromHwnd>(automation_, "UiaHostProviderFromHwnd");
    const auto raise = lookUp<RaiseNotificationEvent>(automation_, "UiaRaiseNotificationEvent");
    IUnknown* provider = nullptr;
    if (!hostProvider || !raise || FAILED(hostProvider(carrier_, &provider)) || !provider) return;
    BSTR text = SysAllocString(notice.c_str()), activity = SysAllocString(L"Quintavo.notice");
    raise(provider, NotificationKindOther, NotificationProcessingImportantMostRecent, text, activity);
    SysFreeString(text);
    SysFreeString(activity);
    provider->Release();
}

// The Win32 window under Wine, for the window's conformance tests: clicks
// as the mouse's button messages reach a control, keys as the program's
// message loop hands them on, the microphone's news posted as its thread
// posts them, names, states and values read by an MSAA client, and the
// notices heard through a WinEvent hook, out of context, as a screen reader
// listens.
#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "shells/win32/Text.h"
#include "shells/win32/Win32Platform.h"
#include "tests/shells/ShellHarness.h"
#include "window/Menu.h"

namespace shells::test {
namespace {

class Win32Harness;
Win32Harness* listening = nullptr;

// What an MSAA client reads of a window's own object.
std::string accessibleText(HWND hwnd, bool description) {
    IAccessible* object = nullptr;
    if (!hwnd || FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    const HRESULT read = description ? object->get_accDescription(self, &text) : object->get_accName(self, &text);
    object->Release();
    std::string result = SUCCEEDED(read) && text ? utf8(text) : std::string();
    SysFreeString(text);
    return result;
}

// Holds an object an MSAA client was given.
struct Held {
    IAccessible* object = nullptr;
    ~Held() {
        if (object) object->Release();
    }
};

VARIANT childOf(long id) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::string nameOf(IAccessible* object, long id) {
    BSTR name = nullptr;
    std::string result = SUCCEEDED(object->get_accName(childOf(id), &name)) && name ? utf8(name) : std::string();
    SysFreeString(name);
    return result;
}

// The state of the menu item named `caption`, found as a client walks a
// menu: each child, and each child's own menu; none when there is none.
std::optional<long> menuItemState(IAccessible* menu, const std::string& caption) {
    long count = 0;
    if (FAILED(menu->get_accChildCount(&count))) return std::nullopt;
    for (long id = 1; id <= count; ++id) {
        VARIANT role{}, state{};
        if (nameOf(menu, id) == caption && SUCCEEDED(menu->get_accRole(childOf(id), &role)) && role.vt == VT_I4 &&
            role.lVal == ROLE_SYSTEM_MENUITEM && SUCCEEDED(menu->get_accState(childOf(id), &state)) && state.vt == VT_I4)
            return state.lVal;
        IDispatch* dispatch = nullptr;
        if (menu->get_accChild(childOf(id), &dispatch) != S_OK || !dispatch) continue;
        Held list;
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&list.object));
        dispatch->Release();
        if (list.object)
            if (const auto found = menuItemState(list.object, caption)) return found;
    }
    return std::nullopt;
}

class Win32Harness : public ShellHarness {
public:
    Win32Harness() {
        listening = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, heard,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~Win32Harness() override {
        if (hook_) UnhookWinEvent(hook_);
        listening = nullptr;
    }

    window::WindowPlatform& platform() override { return platform_; }
    Recorded& recorded() override { return platform_; }

    void click(const focus::Control& control) override {
        HWND hwnd = window().element(control.element, control.index);
        if (!hwnd) return;
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        settle();
    }
    void clickMenu(std::string_view entry) override {
        for (std::size_t i = 0; i < std::size(layout::Menu); ++i)
            if (layout::Menu[i].name == entry)
                SendMessageW(window().hwnd(), WM_COMMAND, MAKEWPARAM(1000 + i, 0), 0);
        settle();
    }
    void press(window::Key key, window::Modifiers modifiers, int held) override {
        const WORD code = key == window::Key::Tab     ? VK_TAB
                          : key == window::Key::Left  ? VK_LEFT
                          : key == window::Key::Right ? VK_RIGHT
                                                      : VK_RETURN;
        // The modifiers as the keyboard's state says they are held; with Alt
        // a key comes as a system key.
        BYTE keys[256]{};
        GetKeyboardState(keys);
        BYTE was[256];
        std::copy(std::begin(keys), std::end(keys), was);
        keys[VK_SHIFT] = modifiers.shift ? 0x80 : 0;
        keys[VK_CONTROL] = modifiers.control ? 0x80 : 0;
        keys[VK_MENU] = modifiers.alt ? 0x80 : 0;
        keys[VK_LWIN] = modifiers.logo ? 0x80 : 0;
        SetKeyboardState(keys);
        const UINT down = modifiers.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = modifiers.alt ? WM_SYSKEYUP : WM_KEYUP;
        for (int i = 0; i <= held; ++i) loop(down, code, i > 0);
        loop(up, code, true);
        SetKeyboardState(was);
        settle();
    }
    void pressSpace(int held) override {
        for (int i = 0; i <= held; ++i) loop(WM_KEYDOWN, VK_SPACE, i > 0);
        loop(WM_KEYUP, VK_SPACE, true);
        settle();
    }
    void tick() override {
        SendMessageW(window().hwnd(), WM_TIMER, 1, 0);
        settle();
    }
    // As the microphone's thread hands them on: posted to the window's thread.
    void hear(int pitchClass) override { fromAnotherThread([&] { platform_.microphoneHeard(pitchClass); }); }
    void hearLevel(double level) override { fromAnotherThread([&] { platform_.microphoneLevel(level); }); }
    void microphoneFails(const std::string& reason) override {
        fromAnotherThread([&] { platform_.microphoneStopped(reason); });
    }

    std::optional<focus::Control> focus() override {
        HWND focused = GetFocus();
        for (const focus::Control& c : focus::tabStops())
            if (focused && window().element(c.element, c.index) == focused) return c;
        return std::nullopt;
    }
    bool enabled(const focus::Control& c) override { return IsWindowEnabled(window().element(c.element, c.index)); }
    std::string name(const layout::Element& e) override { return accessibleText(window().element(e.name, e.index), false); }
    std::string description(const layout::Element& e) override {
        return accessibleText(window().element(e.name, e.index), true);
    }
    std::vector<std::string> notices() override {
        settle();
        return heard_;
    }
    bool checked(std::string_view entry) override {
        Held bar;
        const auto caption = std::find_if(std::begin(layout::Menu), std::end(layout::Menu),
                                          [&](const layout::MenuEntry& e) { return e.name == entry; })->caption;
        if (FAILED(AccessibleObjectFromWindow(window().hwnd(), static_cast<DWORD>(OBJID_MENU), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&bar.object)))) {
            ADD_FAILURE() << "no MSAA object for the menu bar";
            return false;
        }
        const auto state = menuItemState(bar.object, std::string(caption));
        if (!state) ADD_FAILURE() << "no menu item reads " << caption;
        return state && (*state & STATE_SYSTEM_CHECKED);
    }
    std::optional<int> meterValue() override {
        Held meter;
        if (FAILED(AccessibleObjectFromWindow(window().element(layout::MicrophoneMeter), static_cast<DWORD>(OBJID_CLIENT),
                                              __uuidof(IAccessible), reinterpret_cast<void**>(&meter.object))))
            return std::nullopt;
        VARIANT state{};
        BSTR value = nullptr;
        if (FAILED(meter.object->get_accState(childOf(CHILDID_SELF), &state)) || state.vt != VT_I4 ||
            (state.lVal & STATE_SYSTEM_INVISIBLE) || meter.object->get_accValue(childOf(CHILDID_SELF), &value) != S_OK)
            return std::nullopt;
        const std::string text = value ? utf8(value) : std::string();
        SysFreeString(value);
        EXPECT_TRUE(text.ends_with('%')) << "the meter's value reads " << text;
        return std::stoi(text);
    }
    bool shownPressed(const focus::Control& c) override {
        return SendMessageW(window().element(c.element, c.index), BM_GETSTATE, 0, 0) & BST_PUSHED;
    }

    // A window's own place where it has one; else where the window draws
    // it, inside the staff for the staff's lines and heads.
    layout::Rect place(const layout::Element& e) override {
        RECT r = window().place(e.name, e.index);
        if (HWND child = window().element(e.name, e.index)) {
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, window().hwnd(), reinterpret_cast<POINT*>(&r), 2);
        }
        const auto staff = layout::staffElements();
        if (std::any_of(staff.begin(), staff.end(), [&](const layout::Element& s) { return &s == &e; })) {
            const layout::Rect inside = place(layout::find("Picture2"));
            OffsetRect(&r, inside.x, inside.y);
        }
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    std::optional<focus::Control> elementAt(int x, int y) override {
        HWND hit = ChildWindowFromPointEx(window().hwnd(), POINT{x, y}, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        for (const layout::Element& e : layout::windowElements())
            if (hit && window().element(e.name, e.index) == hit) return focus::Control{e.name, e.index};
        return std::nullopt;
    }

private:
    MainWindow& window() { return platform_.window(); }

    // Runs what the microphone's thread would, on a thread of its own, then the window's queue.
    template <typename Call>
    void fromAnotherThread(Call call) {
        std::thread(call).join();
        settle();
    }

    // As the program's message loop: the window's keys first, then the control's.
    void loop(UINT message, WPARAM code, bool wasDown) {
        const bool system = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
        const bool release = message == WM_KEYUP || message == WM_SYSKEYUP;
        const LPARAM flags = 1 | (system ? LPARAM{1} << 29 : 0) | (wasDown ? LPARAM{1} << 30 : 0) |
                             (release ? LPARAM{1} << 31 : 0);
        MSG msg{GetFocus(), message, code, flags, 0, {}};
        if (window().handleKey(msg)) return;
        TranslateMessage(&msg);
        SendMessageW(msg.hwnd, message, code, flags);
    }
    // Delivers what the window posted, and the screen reader's events.
    static void settle() {
        MSG message;
        for (int round = 0; round < 3; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(1);
        }
    }
    static void CALLBACK heard(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
        if (!listening) return;
        IAccessible* said = nullptr;
        VARIANT which{};
        if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &said, &which)))
            return;
        BSTR text = nullptr;
        if (SUCCEEDED(said->get_accName(which, &text)) && text) listening->heard_.push_back(utf8(text));
        SysFreeString(text);
        VariantClear(&which);
        said->Release();
    }

    HWINEVENTHOOK hook_ = nullptr;
    std::vector<std::string> heard_;
    RecordingPlatform<Win32Platform> platform_;
};

}  // namespace

std::unique_ptr<ShellHarness> makeHarness() { return std::make_unique<Win32Harness>(); }

}  // namespace shells::test

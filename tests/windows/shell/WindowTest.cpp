// The Win32 window as the player meets it, under Wine: every element where
// the layout puts it and stacked as it stacks them, the names a screen
// reader reads, the keyboard, the events, the density of the screen, and the
// boxes and the name prompt.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "game/Run.h"
#include "shells/win32/MainWindow.h"
#include "shells/win32/MessageBoxes.h"
#include "shells/win32/NamePrompt.h"
#include "shells/win32/PictureFiles.h"
#include "shells/win32/PostedCalls.h"
#include "shells/win32/Resources.h"
#include "shells/win32/Text.h"
#include "shells/win32/Win32Platform.h"
#include "window/AccessibleNames.h"
#include "window/Menu.h"

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << r.left << "," << r.top << " " << r.right - r.left << " x " << r.bottom - r.top;
}
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

namespace {

using layout::NoIndex;
using quintavo::Label;

// Pumps the window's messages until `done`, or gives up after a generous while.
bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return true;
}

RECT childRect(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string textOf(HWND hwnd) { return utf8(windowText(hwnd)); }

// The window as the program builds it, through its platform and Controller.
class WindowTest : public ::testing::Test {
protected:
    Win32Platform platform;
    MainWindow& window = platform.window();
    HWND e(std::string_view name, int index = NoIndex) { return window.element(name, index); }
};

// Where each element stands, and which one a click reaches, are the
// window's conformance tests'; here, that each element's window stands
// where the window draws it.
TEST_F(WindowTest, EachElementsWindowStandsWhereTheWindowDrawsIt) {
    RECT client{};
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client.right, 813);
    EXPECT_EQ(client.bottom, 523);
    EXPECT_EQ(textOf(window.hwnd()), "Quintavo ");
    EXPECT_NE(GetMenu(window.hwnd()), nullptr);
    for (const layout::Element& el : layout::windowElements()) {
        SCOPED_TRACE(std::string(el.name) + " " + std::to_string(el.index));
        const layout::Rect r = layout::pixelRect(el);
        EXPECT_EQ(window.place(el.name, el.index), (RECT{r.x, r.y, r.right(), r.y + r.height}));
        if (HWND child = e(el.name, el.index)) {
            EXPECT_EQ(childRect(window.hwnd(), child), window.place(el.name, el.index));
        }
    }
}

TEST_F(WindowTest, AScreenReaderReadsEveryKeyButtonAndCounterByItsName) {
    const char* whiteKeys[] = {"do basso", "re", "mi", "fa", "sol", "la", "si", "do alto", "re alto", "mi alto", "fa alto"};
    for (int key = 1; key <= 11; ++key)
        EXPECT_EQ(textOf(e("Command2", key)), whiteKeys[key - 1]) << key;
    for (int key = 1; key <= 7; ++key)
        EXPECT_EQ(textOf(e("Command3", key)), accessible::find("Command3", key)->name[0]) << key;
    EXPECT_EQ(textOf(e("Command1")), "Nuovo suono");
    EXPECT_EQ(textOf(e("Command4")), "Riascolto la nota");
    EXPECT_EQ(textOf(e("Picture2")), "Pentagramma");

    platform.setCaption(Label::lblScore1, "3");
    platform.setCaption(Label::lblScore, "12");
    platform.setCaption(Label::lblconto, "00:14:59");
    platform.setCaption(Label::lblnome1, "Zoë");
    EXPECT_EQ(textOf(e("lblScore1")), "Risposte errate: 3");
    EXPECT_EQ(textOf(e("lblScore")), "Risposte esatte: 12");
    EXPECT_EQ(textOf(e("lblconto")), "Tempo restante 00:14:59");
    EXPECT_EQ(textOf(e("Label1")), "Sfidante: Zoë");
    // The record row reads as one sentence, also when there is no record yet.
    const struct {
        const char* holder;
        const char* score;
        const char* read;
    } records[] = {
        {"Giulia", "3", "Il record è di Giulia con punti 3"},
        {"", "3", "Il record è di 3 punti"},
        {"", "", "Ancora nessun record"},
    };
    for (const auto& row : records) {
        platform.setCaption(Label::lblnome, row.holder);
        platform.setCaption(Label::lblpunti, row.score);
        EXPECT_EQ(textOf(e("Label2")), row.read);
    }
    // What only shows, or is told by another element, has no window of its own.
    for (const char* shown : {"lblnome", "lblpunti", "Label3", "tempo", "lblnome1", "Line7", "Line8"})
        EXPECT_EQ(e(shown), nullptr) << shown;
}

// As a screen reader's object navigation walks the window: every object it
// reaches, with the name and role it reads.
struct Reached {
    std::string name;
    long role = 0;
    bool invisible = false;
};
std::vector<Reached> walk(HWND window) {
    IAccessible* client = nullptr;
    std::vector<Reached> reached;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&client))))
        return reached;
    long count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    AccessibleChildren(client, 0, count, children.data(), &got);
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt != VT_DISPATCH) continue;
        IAccessible* window_object = nullptr;
        child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&window_object));
        HWND hwnd = nullptr;
        WindowFromAccessibleObject(window_object, &hwnd);
        IAccessible* object = nullptr;  // the window's own object, inside its frame
        AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        VARIANT role{}, state{};
        Reached r;
        if (object && SUCCEEDED(object->get_accName(self, &name)) && name) r.name = utf8(name);
        if (object && SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) r.role = role.lVal;
        if (object && SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4)
            r.invisible = state.lVal & STATE_SYSTEM_INVISIBLE;
        SysFreeString(name);
        if (object) object->Release();
        if (window_object) window_object->Release();
        VariantClear(&child);
        reached.push_back(r);
    }
    client->Release();
    return reached;
}

TEST_F(WindowTest, AnMsaaClientMeetsEveryControlNamedInItsRoleAndNothingUnnamed) {
    window.showWindow();
    std::map<std::string, long> roles;
    int shown = 0;
    for (const Reached& r : walk(window.hwnd())) {
        if (r.invisible) continue;  // a reader's walk passes over what is not on view
        ++shown;
        EXPECT_FALSE(r.name.empty()) << "an unnamed object, role " << r.role;
        roles[r.name] = r.role;
    }
    EXPECT_EQ(shown, 5 + 11 + 7 + 2 + 1) << "labels, keys, buttons, staff";
    EXPECT_EQ(roles["do basso"], ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(roles["tasto nero tra re alto e mi alto"], ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(roles["Nuovo suono"], ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(roles["Riascolto la nota"], ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(roles["Pentagramma"], ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(roles["Risposte errate: 0"], ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(roles["Risposte esatte: 0"], ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(roles["Tempo restante 00.00.00"], ROLE_SYSTEM_CLOCK) << "the clock as it is designed, before a run";
    EXPECT_EQ(roles.count(""), 0u);
    EXPECT_EQ(e("Picture1"), nullptr) << "the clef tile under the staff has no object a reader could reach";
}

TEST_F(WindowTest, TheSurfaceShowsTheTilesTheStaffAndNewSoundsFace) {
    platform.tileBackground();
    window.showWindow();
    UpdateWindow(window.hwnd());
    ASSERT_TRUE(pumpUntil([] { return true; }));
    HDC dc = GetDC(window.hwnd());
    const auto pixel = [&](int x, int y) {
        const COLORREF c = GetPixel(dc, x, y);
        return layout::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    const layout::Rgb paleGreen{195, 229, 204}, windowColour{GetRValue(GetSysColor(COLOR_WINDOW)),
                                                             GetGValue(GetSysColor(COLOR_WINDOW)),
                                                             GetBValue(GetSysColor(COLOR_WINDOW))};
    EXPECT_EQ(pixel(1, 500), paleGreen) << "the first tile, at the left edge";
    EXPECT_EQ(pixel(40, 500), windowColour) << "the 4-pixel strip between two tiles";
    EXPECT_EQ(pixel(44, 500), paleGreen) << "the second column begins at pixel 43";
    EXPECT_EQ(pixel(20, 480), windowColour) << "the strip between two rows, 69 pixels apart";
    EXPECT_EQ(pixel(100, 60), (layout::Rgb{192, 255, 255})) << "the staff's light cyan";
    EXPECT_EQ(pixel(597, 360), (layout::Rgb{0, 255, 255})) << "New sound's cyan face";
    platform.setCommand1Enabled(false);
    platform.setCommand1BackColor({255, 255, 255});
    UpdateWindow(window.hwnd());
    EXPECT_EQ(pixel(597, 360), (layout::Rgb{255, 255, 255})) << "white, and its picture with it";
    ReleaseDC(window.hwnd(), dc);
}

// What a window shows, where its controls stand too: its client area
// copied out of `dc`, one of its own (the copy is clipped by no control).
std::vector<std::uint32_t> pixelsOf(HWND hwnd, HDC dc) {
    RECT r{};
    GetClientRect(hwnd, &r);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = -r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC into = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(into, copy);
    BitBlt(into, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(r.right) * r.bottom);
    SelectObject(into, old);
    DeleteDC(into);
    DeleteObject(copy);
    return pixels;
}

struct FirstPaint {
    std::vector<std::uint32_t> before;  // as its first erase left it, or as it was at its first paint
    bool painted = false;
    std::size_t unlike = 0;  // pixels that paint then changed
};
using FirstPaints = std::map<HWND, FirstPaint>;

std::vector<std::uint32_t> pixelsOf(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    std::vector<std::uint32_t> pixels = pixelsOf(hwnd, dc);
    ReleaseDC(hwnd, dc);
    return pixels;
}

LRESULT CALLBACK watchFirstPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR paints) {
    FirstPaint& first = (*reinterpret_cast<FirstPaints*>(paints))[hwnd];
    const bool firstPaint = message == WM_PAINT && !first.painted;
    if (firstPaint && first.before.empty()) first.before = pixelsOf(hwnd);
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    if (message == WM_ERASEBKGND && first.before.empty()) first.before = pixelsOf(hwnd, reinterpret_cast<HDC>(wParam));
    if (firstPaint) {
        first.painted = true;
        const std::vector<std::uint32_t> after = pixelsOf(hwnd);
        for (std::size_t i = 0; i < after.size(); ++i) first.unlike += i >= first.before.size() || first.before[i] != after[i];
    }
    return result;
}

// Wine puts the window on the screen while ShowWindow still runs, before
// the paints that follow it: what the window's first erase leaves, and each
// control's, has been seen. It must already be what their first paints
// draw, not a black window, nor black holes where the controls are.
TEST_F(WindowTest, AsItShowsTheWindowIsWholeBeforeItsFirstPaint) {
    platform.tileBackground();
    FirstPaints paints;
    std::vector<HWND> watched{window.hwnd()};
    EnumChildWindows(
        window.hwnd(),
        [](HWND child, LPARAM into) {
            if (GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) reinterpret_cast<std::vector<HWND>*>(into)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&watched));
    for (HWND w : watched) SetWindowSubclass(w, watchFirstPaint, 77, reinterpret_cast<DWORD_PTR>(&paints));
    window.showWindow();
    ASSERT_TRUE(pumpUntil([] { return true; }));
    for (HWND w : watched) RemoveWindowSubclass(w, watchFirstPaint, 77);
    ASSERT_GT(watched.size(), 25u) << "the keys, the buttons, the staff and the labels";
    for (HWND w : watched) {
        SCOPED_TRACE(w == window.hwnd() ? std::string("the window") : textOf(w));
        ASSERT_TRUE(paints[w].painted);
        EXPECT_EQ(paints[w].unlike, 0u);
    }
}

TEST_F(WindowTest, TheStaffShowsTheFocusAsTheKeysDo) {
    window.showWindow();
    HWND staff = e("Picture2");
    // Along the top of where a focus rectangle stands, inside the border.
    const auto marked = [&] {
        UpdateWindow(staff);
        HDC dc = GetDC(staff);
        int dots = 0;
        for (int x = 10; x < 200; ++x)
            if (GetPixel(dc, x, 4) != RGB(192, 255, 255)) ++dots;
        ReleaseDC(staff, dc);
        return dots;
    };
    SetFocus(e("Command2", 3));
    ASSERT_TRUE(pumpUntil([] { return true; }));
    EXPECT_EQ(marked(), 0) << "the staff without the focus";
    SetFocus(staff);
    EXPECT_GT(marked(), 50) << "the staff with the focus";
    SetFocus(e("Command4"));
    EXPECT_EQ(marked(), 0);
}

TEST_F(WindowTest, ActiveAgainAfterABoxTheFocusIsBackOnItsControlNotOnTheWindow) {
    window.showWindow();
    SetFocus(e("Command2", 3));
    SendMessageW(window.hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);  // a box takes the focus
    SendMessageW(window.hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);    // and gives it back
    EXPECT_EQ(GetFocus(), e("Command2", 3));
    EXPECT_EQ(platform.controller().focused(), (focus::Control{"Command2", 3}));
}

TEST_F(WindowTest, PointersAndTooltipsAreTheDesignedOnes) {
    const auto pointerOver = [&](HWND under) {
        SendMessageW(window.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    const HCURSOR notes = pointerOver(window.hwnd()), ear = pointerOver(e("Command1"));
    EXPECT_NE(notes, arrow) << "the notes over the window's own surface";
    EXPECT_NE(ear, arrow) << "the ear over New sound";
    EXPECT_NE(ear, notes);
    EXPECT_EQ(pointerOver(e("lblScore")), notes) << "over a label, the window's own";
    for (HWND other : {e("Command2", 4), e("Command3", 2), e("Command4"), e("Picture2")}) EXPECT_EQ(pointerOver(other), arrow);
    HWND tooltips = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            wchar_t kind[64];
            GetClassNameW(hwnd, kind, 64);
            if (lstrcmpiW(kind, TOOLTIPS_CLASSW) == 0) *reinterpret_cast<HWND*>(found) = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tooltips));
    ASSERT_NE(tooltips, nullptr);
    EXPECT_EQ(SendMessageW(tooltips, TTM_GETTOOLCOUNT, 0, 0), 2) << "New sound's and the score's";
}

TEST_F(WindowTest, APointerRestingOnAButtonIsNotTracked) {
    // The buttons draw no hover look; under Wine, tracking the pointer for
    // one polls it many times a second for as long as it rests there.
    window.showWindow();
    for (HWND button : {e("Command2", 7), e("Command3", 1), e("Command1")}) {
        SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        TRACKMOUSEEVENT tracked{};
        tracked.cbSize = sizeof tracked;
        tracked.dwFlags = TME_QUERY;
        ASSERT_TRUE(TrackMouseEvent(&tracked));
        EXPECT_FALSE(tracked.hwndTrack == button && (tracked.dwFlags & (TME_LEAVE | TME_HOVER)));
    }
}

// Listening by ear: the meter, a key shown pressed, the menu's check mark
// and what an MSAA client reads of them.
TEST_F(WindowTest, TheMeterIsASunkenWhiteBoxThatFillsGreenFromItsBottomWhileShown) {
    const layout::Element& meter = layout::find(layout::MicrophoneMeter);
    HWND box = e(layout::MicrophoneMeter);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowVisible(box)) << "hidden until the game listens";
    window.showWindow();
    window.setVisible(meter, true);
    RECT r{};
    GetClientRect(box, &r);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 161);
    const auto pixelAt = [&](int x, int y) {
        UpdateWindow(box);
        HDC dc = GetDC(box);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(box, dc);
        return c;
    };
    const COLORREF green = RGB(0, 192, 0), white = RGB(255, 255, 255);
    EXPECT_EQ(pixelAt(0, 0), GetSysColor(COLOR_BTNSHADOW)) << "sunken: shadowed at its top left";
    EXPECT_EQ(pixelAt(r.right - 1, r.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "and lit at its bottom right";
    EXPECT_EQ(pixelAt(10, r.bottom - 3), white) << "nothing heard yet";
    const struct {
        double level;
        int greenFrom;  // the first row filled, inside the border
    } levels[] = {{0.5, 80}, {1.0, 1}, {0.02, 157}, {0.0, 160}};  // of 159 rows inside
    for (const auto& row : levels) {
        SCOPED_TRACE(row.level);
        window.setLevel(meter, row.level);
        EXPECT_EQ(pixelAt(10, row.greenFrom - 1), row.greenFrom > 1 ? white : GetSysColor(COLOR_BTNSHADOW));
        if (row.greenFrom < r.bottom - 1) {
            EXPECT_EQ(pixelAt(10, row.greenFrom), green);
        }
    }
    window.setVisible(meter, false);
    EXPECT_FALSE(IsWindowVisible(box));
}

std::vector<DWORD> events;  // what a screen reader would be told, in-process
void CALLBACK noteEvent(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD) { events.push_back(event); }

TEST_F(WindowTest, AnMsaaClientReadsTheMetersNameRoleAndValueAndIsToldOfNoChange) {
    const layout::Element& meter = layout::find(layout::MicrophoneMeter);
    window.showWindow();
    window.setVisible(meter, true);
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(e(layout::MicrophoneMeter), static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible), reinterpret_cast<void**>(&object))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto read = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        BSTR text = nullptr;
        std::string result = SUCCEEDED((object->*get)(self, &text)) && text ? utf8(text) : "";
        SysFreeString(text);
        return result;
    };
    VARIANT role{};
    object->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(read(&IAccessible::get_accName), "Livello del microfono");
    events.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_END, nullptr, noteEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    for (double level : {0.25, 0.3, 0.42, 0.0, 0.999}) {
        window.setLevel(meter, level);
        pumpUntil([] { return true; });
        EXPECT_EQ(read(&IAccessible::get_accValue), std::to_string(static_cast<int>(level * 100 + 0.5)) + "%");
    }
    Sleep(50);
    pumpUntil([] { return true; });
    UnhookWinEvent(hook);
    object->Release();
    EXPECT_EQ(std::count(events.begin(), events.end(), EVENT_OBJECT_VALUECHANGE), 0)
        << "a reader would speak the room's level all the time";
    EXPECT_EQ(std::count(events.begin(), events.end(), EVENT_OBJECT_NAMECHANGE), 0);
}

TEST_F(WindowTest, AHeardKeyShowsPressedForAMomentAndComesBackUp) {
    window.showWindow();
    HWND key = e("Command2", 5);
    window.showPressed(layout::find("Command2", 5));
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(SendMessageW(key, BM_GETSTATE, 0, 0) & BST_PUSHED);
    ASSERT_TRUE(pumpUntil([&] { return !(SendMessageW(key, BM_GETSTATE, 0, 0) & BST_PUSHED); }));
    const auto held = std::chrono::steady_clock::now() - began;
    EXPECT_GE(held, std::chrono::milliseconds(layout::HeardKeyPressedMs - 20));
    EXPECT_LT(held, std::chrono::milliseconds(layout::HeardKeyPressedMs + 300));
    EXPECT_FALSE(SendMessageW(e("Command2", 4), BM_GETSTATE, 0, 0) & BST_PUSHED) << "only the key heard";
}

// As a reader walks the menu through MSAA: Windows' own objects for it, or,
// under Wine, which has none, the program's, which read the same.
TEST_F(WindowTest, AnMsaaClientReadsTheMenuBarItsListsAndTheCheckMark) {
    IAccessible* bar = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(window.hwnd(), static_cast<DWORD>(OBJID_MENU), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&bar))));
    const auto child = [](long id) {
        VARIANT v{};
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    };
    const auto name = [&](IAccessible* menu, long id) {
        BSTR text = nullptr;
        std::string result = SUCCEEDED(menu->get_accName(child(id), &text)) && text ? utf8(text) : "";
        SysFreeString(text);
        return result;
    };
    const auto roleOf = [&](IAccessible* menu, long id) {
        VARIANT role{};
        menu->get_accRole(child(id), &role);
        return role.lVal;
    };
    const auto stateOf = [&](IAccessible* menu, long id) {
        VARIANT state{};
        menu->get_accState(child(id), &state);
        return state.lVal;
    };
    EXPECT_EQ(roleOf(bar, CHILDID_SELF), ROLE_SYSTEM_MENUBAR);
    std::vector<std::string> captions;
    for (const layout::MenuEntry& entry : layout::Menu)
        if (entry.parent.empty()) captions.emplace_back(entry.caption);
    long count = 0;
    bar->get_accChildCount(&count);
    ASSERT_EQ(count, static_cast<long>(captions.size()));
    IAccessible* microphone = nullptr;
    for (long id = 1; id <= count; ++id) {
        SCOPED_TRACE(captions[static_cast<std::size_t>(id - 1)]);
        EXPECT_EQ(name(bar, id), captions[static_cast<std::size_t>(id - 1)]);
        EXPECT_EQ(roleOf(bar, id), ROLE_SYSTEM_MENUITEM);
        IDispatch* list = nullptr;
        const bool opens = bar->get_accChild(child(id), &list) == S_OK && list;
        EXPECT_EQ(opens, (stateOf(bar, id) & STATE_SYSTEM_HASPOPUP) != 0);
        EXPECT_EQ(opens, name(bar, id) != "Ripeti la nota" && name(bar, id) != "Help" && name(bar, id) != "Versione 1.0" &&
                             name(bar, id) != "Esci");
        if (opens && name(bar, id) == "Microfono")
            list->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&microphone));
        if (list) list->Release();
    }
    ASSERT_NE(microphone, nullptr);
    EXPECT_EQ(roleOf(microphone, CHILDID_SELF), ROLE_SYSTEM_MENUPOPUP);
    EXPECT_EQ(name(microphone, CHILDID_SELF), "Microfono");
    microphone->get_accChildCount(&count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(name(microphone, 1), "Rispondi suonando o cantando");
    EXPECT_EQ(roleOf(microphone, 1), ROLE_SYSTEM_MENUITEM);
    EXPECT_FALSE(stateOf(microphone, 1) & STATE_SYSTEM_CHECKED) << "off at first";
    window.setChecked(layout::ListeningEntry, true);
    EXPECT_TRUE(stateOf(microphone, 1) & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(GetMenuState(GetMenu(window.hwnd()), 1000 + 9, MF_BYCOMMAND) & MF_CHECKED) << "the desktop's own check mark";
    window.setChecked(layout::ListeningEntry, false);
    EXPECT_FALSE(stateOf(microphone, 1) & STATE_SYSTEM_CHECKED);
    microphone->Release();
    bar->Release();
}

TEST(ListeningChoice, IsKeptInTheRegistryForTheNextRun) {
    const auto stored = [] {
        DWORD value = 99, size = sizeof value;
        const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Quintavo", L"Ascolto", RRF_RT_REG_DWORD,
                                          nullptr, &value, &size);
        return read == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
    };
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Quintavo", L"Ascolto");
    EXPECT_FALSE(Win32Platform().listeningWasOn()) << "off, never chosen";
    Win32Platform().rememberListening(true);
    EXPECT_EQ(stored(), 1u);
    EXPECT_TRUE(Win32Platform().listeningWasOn());
    Win32Platform().rememberListening(false);
    EXPECT_EQ(stored(), 0u);
    EXPECT_FALSE(Win32Platform().listeningWasOn());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\Quintavo", L"Ascolto");
}

TEST(PostedCalls, RunOnTheirThreadInTheOrderPostedAndNoneOnceTheyHaveGone) {
    std::vector<int> ran;
    std::vector<DWORD> threads;
    {
        PostedCalls calls;
        calls.prepare();
        std::thread([&] {
            for (int i = 0; i < 5; ++i)
                calls.post([&, i] {
                    ran.push_back(i);
                    threads.push_back(GetCurrentThreadId());
                });
        }).join();
        EXPECT_TRUE(ran.empty()) << "none before the thread's queue runs";
        ASSERT_TRUE(pumpUntil([&] { return ran.size() == 5; }));
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(std::count(threads.begin(), threads.end(), GetCurrentThreadId()), 5);
        std::thread([&] { calls.post([&] { ran.push_back(99); }); }).join();
    }
    pumpUntil([] { return true; });
    Sleep(20);
    pumpUntil([] { return true; });
    EXPECT_EQ(ran.size(), 5u) << "a call still queued when they went ran";
}

TEST_F(WindowTest, AtEachDensityTheWindowScalesAsTheLinuxOneDoes) {
    const struct {
        int dpi;
        int width, height;  // of the client area
        RECT key3;
    } table[] = {
        {120, 1016, 654, {280, 296, 334, 549}},
        {144, 1220, 785, {336, 356, 401, 659}},
        {192, 1626, 1046, {448, 474, 534, 878}},
        {96, 813, 523, {224, 237, 267, 439}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.dpi);
        RECT suggested{};
        GetWindowRect(window.hwnd(), &suggested);
        SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(row.dpi, row.dpi), reinterpret_cast<LPARAM>(&suggested));
        RECT client{};
        GetClientRect(window.hwnd(), &client);
        EXPECT_EQ(client.right, row.width);
        EXPECT_EQ(client.bottom, row.height);
        EXPECT_EQ(childRect(window.hwnd(), e("Command2", 3)), row.key3);
    }
}

TEST(Pictures, EachIsRenderedAtTheSizeOfTheScreensDensity) {
    const struct {
        double scale;
        int width, height;  // New sound's picture, 50 x 80 at 96 dpi
    } table[] = {{1.0, 50, 80}, {1.25, 63, 100}, {1.5, 75, 120}, {2.0, 100, 160}};
    for (const auto& row : table) {
        const pictures::Bitmap b = pictures::decode(pictures::Picture::ClefButton, row.scale);
        ASSERT_TRUE(b) << row.scale;
        EXPECT_EQ(b.width, row.width) << row.scale;
        EXPECT_EQ(b.height, row.height) << row.scale;
        DeleteObject(b.handle);
    }
}

// --- boxes, found and answered from a thread of the test's own ---

struct SeenBox {
    std::string title, text;
    std::string read;  // the text as an MSAA client reads it
    RECT place{};
    bool icon = false;
};

// What an MSAA client in another thread reads as an object's name.
std::string msaaName(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string read;
    if (SUCCEEDED(object->get_accName(self, &name)) && name) read = utf8(name);
    SysFreeString(name);
    object->Release();
    return read;
}

// What a box shows and what an MSAA client reads of it.
SeenBox see(HWND box) {
    SeenBox seen;
    seen.title = textOf(box);
    GetWindowRect(box, &seen.place);
    EnumChildWindows(
        box,
        [](HWND child, LPARAM into) -> BOOL {
            auto& s = *reinterpret_cast<SeenBox*>(into);
            wchar_t kind[32];
            GetClassNameW(child, kind, 32);
            if (std::wstring(kind) == L"Static") {
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    s.icon = s.icon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
                else if (s.text.empty()) {
                    s.text = textOf(child);
                    s.read = msaaName(child);
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    return seen;
}

// A box or dialog, with that title if one is given, once it is laid out and shown.
HWND waitForBox(const wchar_t* title = nullptr) {
    for (int i = 0; i < 4000; ++i) {
        if (HWND box = FindWindowW(L"#32770", title)) {
            Sleep(50);
            return box;
        }
        Sleep(5);
    }
    return nullptr;
}

// Waits for a box or dialog, lets `answer` act on it, and tells what it saw,
// from a thread of its own that is a client of the box's objects.
std::thread answerBox(SeenBox& seen, std::function<void(HWND)> answer) {
    return std::thread([&seen, answer] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (HWND box = waitForBox()) {
            seen = see(box);
            answer(box);
        }
        CoUninitialize();
    });
}

void pressOk(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

TEST(Boxes, AMessageBoxShowsItsTextTitleAndIconAsGiven) {
    const struct {
        bool warning;
        const char* title;
    } table[] = {{false, "Data 20/12/26"}, {true, "Quintavo"}};
    for (const auto& row : table) {
        SeenBox seen;
        std::thread answer = answerBox(seen, pressOk);
        showMessageBox(nullptr, "Ciao Zoë, alla prossima sfida!", "Ciao Zoë, alla prossima sfida!", row.title, row.warning);
        answer.join();
        EXPECT_EQ(seen.title, row.title);
        EXPECT_EQ(seen.text, "Ciao Zoë, alla prossima sfida!");
        EXPECT_EQ(seen.icon, row.warning);
    }
}

TEST(Boxes, ATextTooLongForTheScreenIsShortenedInTheMiddleAndTheBoxFits) {
    std::string text = "Inizio ";
    for (int i = 0; i < 4000; ++i) text += "parola" + std::to_string(i) + " ";
    text += "fine.";
    SeenBox seen;
    std::thread answer = answerBox(seen, pressOk);
    showMessageBox(nullptr, text, text, "Quintavo", true);
    answer.join();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_GE(seen.place.top, work.top);
    EXPECT_LE(seen.place.bottom, work.bottom);
    EXPECT_EQ(seen.text.rfind("Inizio ", 0), 0u);
    EXPECT_NE(seen.text.find("\u2026"), std::string::npos);
    EXPECT_EQ(seen.text.substr(seen.text.size() - 5), "fine.");
    // A text that fits is left whole.
    EXPECT_EQ(fittedBoxText("Esatte 12", 1280, 1024, 96), "Esatte 12");
}

// The game's boxes through the platform, which says how each is spoken: the
// record's "C A M P I O N E" as the word; a text shortened for the screen as
// it shows, for no reader may hear words that it does not show.
TEST(Boxes, AScreenReaderReadsTheTextAsItIsSaidWhereItIsShownWhole) {
    std::string longText = "C A M P I O N E, ecco ";
    for (int i = 0; i < 4000; ++i) longText += "parola" + std::to_string(i) + " ";
    const struct {
        std::string text;
        std::optional<std::string> read;  // none: as it shows
    } table[] = {
        {std::string(quintavo::RecordMessage), "Ok ho registrato il tuo record, campione"},
        {"Risposte esatte 3", "Risposte esatte 3"},
        {longText, std::nullopt},
    };
    Win32Platform platform;
    for (const auto& row : table) {
        SCOPED_TRACE(row.text.substr(0, 40));
        SeenBox seen;
        std::thread answer = answerBox(seen, pressOk);
        platform.messageBox(row.text);
        answer.join();
        ASSERT_FALSE(seen.read.empty());
        if (row.read) {
            EXPECT_EQ(seen.read, *row.read);
        } else {
            EXPECT_NE(seen.text, row.text) << "shortened";
            // Wine's own object for a label reads only the first thousand or so of its characters.
            EXPECT_EQ(seen.text.rfind(seen.read, 0), 0u) << seen.read;
        }
    }
}

void CALLBACK openBoxOver(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    showMessageBox(nullptr, "Tempo scaduto, S U P E R", "Tempo scaduto, super", "Sopra", false);
}

// A box may open over another one, as the time-up box over a right answer's:
// each is read as its own text is said, the one under too once alone again.
TEST(Boxes, ABoxOverAnotherIsReadAsItsOwnTextIsSaidAndSoIsTheOneUnder) {
    std::vector<std::string> read;
    std::thread answer([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        HWND under = waitForBox(L"Sotto"), over = waitForBox(L"Sopra");
        read.push_back(see(over).read);
        read.push_back(see(under).read);
        pressOk(over);
        for (int i = 0; i < 400 && IsWindow(over); ++i) Sleep(5);
        read.push_back(see(under).read);
        pressOk(under);
        CoUninitialize();
    });
    SetTimer(nullptr, 0, 200, openBoxOver);
    showMessageBox(nullptr, std::string(quintavo::RecordMessage), "Ok ho registrato il tuo record, campione", "Sotto",
                   false);
    answer.join();
    EXPECT_EQ(read, (std::vector<std::string>{"Tempo scaduto, super", "Ok ho registrato il tuo record, campione",
                                              "Ok ho registrato il tuo record, campione"}));
}

TEST(NamePrompt, GivesTheTypedNameOnOkAndNothingOnAnnullaOrClose) {
    const struct {
        const char* what;
        const wchar_t* typed;
        std::function<void(HWND)> close;
        const char* name;
    } table[] = {
        {"OK", L"Zo\u00eb \u5c0f\u660e", [](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }, "Zoë 小明"},
        {"Annulla", L"Luca", [](HWND box) { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); }, ""},
        {"the close box", L"Luca", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }, ""},
        {"OK with nothing typed", L"", [](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        SeenBox seen;
        std::thread answer = answerBox(seen, [&](HWND box) {
            SetDlgItemTextW(box, QUINTAVO_NAME_FIELD, row.typed);
            row.close(box);
        });
        EXPECT_EQ(askName(nullptr, "Come ti chiami?", "Quintavo"), row.name);
        answer.join();
        EXPECT_EQ(seen.title, "Quintavo");
        EXPECT_EQ(seen.text, "Come ti chiami?");
    }
}

TEST(Boxes, Timer1TicksWhileABoxWaitsForOk) {
    Win32Platform platform;
    quintavo::Game game(platform);
    quintavo::MenuCommands menu(game.state, platform);
    platform.controller().connect(game, menu);
    game.countdown.StartCountdown();
    // Read as a screen reader reads it, from another thread: the window answers inside the box's own loop.
    HWND clock = platform.window().element("lblconto");
    const auto ticked = [clock] { return textOf(clock) <= "Tempo restante 00:14:58"; };
    SeenBox seen;
    std::thread answer = answerBox(seen, [&](HWND box) {
        for (int i = 0; i < 2000 && !ticked(); ++i) Sleep(10);
        pressOk(box);
    });
    showMessageBox(platform.window().hwnd(), "Esatte 0", "Esatte 0", "Quintavo", false);
    answer.join();
    EXPECT_LE(platform.caption(Label::lblconto), "00:14:58");
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

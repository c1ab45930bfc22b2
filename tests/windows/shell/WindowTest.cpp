// The Win32 window as the player meets it, under Wine: every element where
// the layout puts it and stacked as it stacks them, the names a screen
// reader reads, the keyboard, the events, the density of the screen, and the
// boxes and the name prompt.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shells/win32/MainWindow.h"
#include "shells/win32/MessageBoxes.h"
#include "shells/win32/NamePrompt.h"
#include "shells/win32/PictureFiles.h"
#include "shells/win32/Resources.h"
#include "shells/win32/Text.h"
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

MSG keyDown(HWND hwnd, WPARAM key) { return MSG{hwnd, WM_KEYDOWN, key, 0, 0, {}}; }

struct Ran {
    events::Operation operation;
    std::int16_t index;
    bool operator==(const Ran&) const = default;
};

class WindowTest : public ::testing::Test {
protected:
    MainWindow window;
    std::vector<Ran> ran;
    void SetUp() override {
        window.onEvent = [this](events::Operation operation, std::int16_t index) { ran.push_back({operation, index}); };
    }
    HWND e(std::string_view name, int index = NoIndex) { return window.element(name, index); }
    HWND childAt(int x, int y) {
        return ChildWindowFromPointEx(window.hwnd(), POINT{x, y}, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    }
};

TEST_F(WindowTest, EveryElementStandsWhereTheLayoutPutsIt) {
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
    for (const layout::Element& el : layout::staffElements()) {
        SCOPED_TRACE(std::string(el.name) + " " + std::to_string(el.index));
        const layout::Rect r = layout::pixelRect(el);
        EXPECT_EQ(window.place(el.name, el.index), (RECT{r.x + 2, r.y + 2, r.right() + 2, r.y + r.height + 2}));
    }
    // Spot checks of the twips: key 3 at 3360, Picture2 at 360, 600.
    EXPECT_EQ(childRect(window.hwnd(), e("Command2", 3)), (RECT{224, 237, 267, 439}));
    EXPECT_EQ(childRect(window.hwnd(), e("Picture2")), (RECT{24, 40, 697, 238}));
}

TEST_F(WindowTest, ClicksReachTheElementOnTop) {
    const struct {
        int x, y;
        const char* name;
        int index;
    } table[] = {
        {178, 300, "Command3", 1},  // a black key over the two white keys it overlaps
        {185, 420, "Command2", 2},  // the overlap of keys 1 and 2 belongs to the right one
        {150, 237, "Picture2", NoIndex},  // the staff's bottom edge lies over key 1 ...
        {480, 237, "Command2", 9},        // ... and under key 9
        {50, 100, "Picture2", NoIndex},   // Picture2 covers Picture1 whole
        {640, 396, "Command1", NoIndex},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
        EXPECT_EQ(childAt(row.x, row.y), e(row.name, row.index));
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

    window.setCaption(Label::lblScore1, "3");
    window.setCaption(Label::lblScore, "12");
    window.setCaption(Label::lblconto, "00:14:59");
    window.setCaption(Label::lblnome1, "Zoë");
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
        window.setCaption(Label::lblnome, row.holder);
        window.setCaption(Label::lblpunti, row.score);
        EXPECT_EQ(textOf(e("Label2")), row.read);
    }
    // What only shows, or is told by another element, has no window of its own.
    for (const char* shown : {"lblnome", "lblpunti", "Label3", "tempo", "lblnome1", "Line7", "Line8"})
        EXPECT_EQ(e(shown), nullptr) << shown;
}

TEST_F(WindowTest, TabWalksTheDesignedOrderAndPassesOverADisabledKey) {
    window.show();
    std::vector<HWND> expected{e("Command1")};
    for (int key = 1; key <= 7; ++key) expected.push_back(e("Command2", key));
    for (int key = 1; key <= 4; ++key) expected.push_back(e("Command3", key));
    expected.push_back(e("Command2", 8));
    expected.push_back(e("Picture2"));  // the hidden clef tile under the staff is no stop
    for (int key = 9; key <= 11; ++key) expected.push_back(e("Command2", key));
    for (int key = 5; key <= 7; ++key) expected.push_back(e("Command3", key));
    expected.push_back(e("Command4"));
    expected.push_back(e("Command1"));
    ASSERT_EQ(GetFocus(), expected[0]);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        EXPECT_TRUE(window.handleKey(keyDown(GetFocus(), VK_TAB)));
        EXPECT_EQ(GetFocus(), expected[i]) << "stop " << i;
    }
    window.setEnabled("Command2", 1, false);
    window.handleKey(keyDown(GetFocus(), VK_TAB));
    EXPECT_EQ(GetFocus(), e("Command2", 2)) << "the disabled key is passed over";
}

TEST_F(WindowTest, LeftAndRightWalkTheKeysInPitchOrderPassingOverADisabledOne) {
    window.show();
    window.setEnabled("Command2", 3, false);  // mi
    SetFocus(e("Command2", 1));
    const std::vector<HWND> walk{e("Command3", 1), e("Command2", 2), e("Command3", 2), e("Command2", 4),
                                 e("Command3", 3)};
    for (HWND expected : walk) {
        EXPECT_TRUE(window.handleKey(keyDown(GetFocus(), VK_RIGHT)));
        EXPECT_EQ(GetFocus(), expected);
    }
    window.handleKey(keyDown(GetFocus(), VK_LEFT));
    EXPECT_EQ(GetFocus(), e("Command2", 4));
    SetFocus(e("Command2", 1));
    window.handleKey(keyDown(GetFocus(), VK_LEFT));
    EXPECT_EQ(GetFocus(), e("Command2", 1)) << "at the lowest key the focus stays";
    SetFocus(e("Command1"));
    EXPECT_FALSE(window.handleKey(keyDown(GetFocus(), VK_RIGHT))) << "off the keys the arrows are the control's own";
}

TEST_F(WindowTest, AfterABoxTheFocusGoesWhereAChildWantsIt) {
    window.show();
    using events::Operation;
    const struct {
        const char* what;
        Operation operation;
        HWND had;
        std::function<void()> inTheBox;  // what the operation changes while its box is open
        HWND then;
    } table[] = {
        {"a right answer", Operation::KeyClicked, e("Command2", 7),
         [this] {
             for (int key = 1; key <= 11; ++key) window.setEnabled("Command2", key, false);
         },
         e("Command1")},
        {"the help", Operation::ShowHelp, e("Command2", 5), [] {}, e("Command2", 5)},
        {"the counters, from the staff", Operation::ShowWrongCount, e("Picture2"), [] {}, e("Picture2")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        for (int key = 1; key <= 11; ++key) window.setEnabled("Command2", key, true);
        SetFocus(row.had);
        window.onEvent = [&](events::Operation, std::int16_t) {
            std::thread closer([] {
                HWND box = nullptr;
                for (int i = 0; i < 4000 && !(box = FindWindowW(L"#32770", nullptr)); ++i) Sleep(5);
                if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
            });
            showMessageBox(window.hwnd(), "Esatte 0", "Quintavo", false);
            closer.join();
            row.inTheBox();
        };
        if (row.operation == Operation::KeyClicked) SendMessageW(row.had, BM_CLICK, 0, 0);
        else SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(1000 + (row.operation == Operation::ShowHelp ? 8 : 7), 0), 0);
        EXPECT_EQ(GetFocus(), row.then);
    }
}

TEST_F(WindowTest, EnterClicksTheButtonWithTheFocusElseNewSound) {
    window.show();
    SetFocus(e("Command2", 5));
    window.handleKey(keyDown(GetFocus(), VK_RETURN));
    SetFocus(e("Picture2"));
    window.handleKey(keyDown(GetFocus(), VK_RETURN));
    window.setEnabled("Command1", NoIndex, false);
    window.handleKey(keyDown(GetFocus(), VK_RETURN));  // New sound disabled: nothing
    EXPECT_EQ(ran, (std::vector<Ran>{{events::Operation::KeyClicked, 5}, {events::Operation::NewSound, 0}}));
}

TEST_F(WindowTest, EachEventRunsItsOperationAndNothingElseRunsAny) {
    using events::Operation;
    SendMessageW(e("Command1"), BM_CLICK, 0, 0);
    for (int key = 1; key <= 11; ++key) SendMessageW(e("Command2", key), BM_CLICK, 0, 0);
    SendMessageW(e("Command4"), BM_CLICK, 0, 0);
    std::vector<Ran> expected{{Operation::NewSound, 0}};
    for (std::int16_t key = 1; key <= 11; ++key) expected.push_back({Operation::KeyClicked, key});
    expected.push_back({Operation::ReplayNote, 0});
    EXPECT_EQ(ran, expected);

    ran.clear();
    for (int key = 1; key <= 7; ++key) SendMessageW(e("Command3", key), BM_CLICK, 0, 0);
    window.setEnabled("Command2", 4, false);
    SendMessageW(e("Command2", 4), BM_CLICK, 0, 0);
    EXPECT_EQ(ran, std::vector<Ran>{}) << "black keys and a disabled key run nothing";

    // The menu, entry by entry, as the window receives it.
    const std::map<std::string_view, Operation> commands{{"ripeti", Operation::ReplayNote},
                                                         {"esatte", Operation::ShowCorrectCount},
                                                         {"sbagliate", Operation::ShowWrongCount},
                                                         {"help", Operation::ShowHelp},
                                                         {"exit", Operation::ExitRun}};
    for (std::size_t i = 0; i < std::size(layout::Menu); ++i) {
        const layout::MenuEntry& entry = layout::Menu[i];
        if (layout::opensList(entry)) continue;
        ran.clear();
        SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(1000 + i, 0), 0);
        const auto found = commands.find(entry.name);
        if (found == commands.end())
            EXPECT_EQ(ran, std::vector<Ran>{}) << entry.name;
        else
            EXPECT_EQ(ran, (std::vector<Ran>{{found->second, 0}})) << entry.name;
    }
    ran.clear();
    window.setTimerEnabled(true);
    ASSERT_TRUE(pumpUntil([&] { return ran.size() >= 2; })) << "Timer1 ticks";
    EXPECT_EQ(ran[0], (Ran{Operation::CountdownTick, 0}));
}

TEST_F(WindowTest, TheSurfaceShowsTheTilesTheStaffAndNewSoundsFace) {
    window.tileBackground();
    window.show();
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
    window.setEnabled("Command1", NoIndex, false);
    window.setFace("Command1", {255, 255, 255});
    UpdateWindow(window.hwnd());
    EXPECT_EQ(pixel(597, 360), (layout::Rgb{255, 255, 255})) << "white, and its picture with it";
    ReleaseDC(window.hwnd(), dc);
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
    window.show();
    for (HWND button : {e("Command2", 7), e("Command3", 1), e("Command1")}) {
        SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
        TRACKMOUSEEVENT tracked{};
        tracked.cbSize = sizeof tracked;
        tracked.dwFlags = TME_QUERY;
        ASSERT_TRUE(TrackMouseEvent(&tracked));
        EXPECT_FALSE(tracked.hwndTrack == button && (tracked.dwFlags & (TME_LEAVE | TME_HOVER)));
    }
}

TEST_F(WindowTest, ACounterGrowsByItsDigitsAndNeverSlidesUnderTheKeyboard) {
    const RECT score = childRect(window.hwnd(), e("lblScore"));
    window.setCaption(Label::lblScore, "32767");
    const RECT grown = childRect(window.hwnd(), e("lblScore"));
    EXPECT_EQ(grown.left, score.left);
    EXPECT_GT(grown.right, score.right);
    window.setCaption(Label::lblScore1, "32767");
    EXPECT_LE(childRect(window.hwnd(), e("lblScore1")).right, window.place("Line7").left);
    window.setCaption(Label::lblScore1, "5");
    EXPECT_EQ(childRect(window.hwnd(), e("lblScore1")), window.place("lblScore1"));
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
    RECT place{};
    bool icon = false;
};

// Waits for the box or dialog of the given window class, lets `answer` act on it, and tells what it saw.
std::thread answerBox(SeenBox& seen, std::function<void(HWND)> answer) {
    return std::thread([&seen, answer] {
        HWND box = nullptr;
        for (int i = 0; i < 4000 && !box; ++i) {
            box = FindWindowW(L"#32770", nullptr);
            if (!box) Sleep(5);
        }
        if (!box) return;
        Sleep(50);  // laid out and shown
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
                    else if (s.text.empty()) s.text = textOf(child);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen));
        answer(box);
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
        showMessageBox(nullptr, "Ciao Zoë, alla prossima sfida!", row.title, row.warning);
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
    showMessageBox(nullptr, text, "Quintavo", true);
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
    MainWindow window;
    std::atomic<int> ticks{0};
    window.onEvent = [&](events::Operation operation, std::int16_t) {
        if (operation == events::Operation::CountdownTick) ++ticks;
    };
    SeenBox seen;
    std::thread answer = answerBox(seen, [&](HWND box) {
        for (int i = 0; i < 2000 && ticks < 2; ++i) Sleep(10);
        pressOk(box);
    });
    showMessageBox(window.hwnd(), "Esatte 0", "Quintavo", false);
    answer.join();
    EXPECT_GE(ticks.load(), 2);
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The page's calls into the shell (bridge.js makes them), each by name:
// an element by its key ("Command2(3)"), a menu entry by its name, a key
// as the browser names it. A name the shell does not know does nothing.
#include "shells/web/PageEvents.h"

#include <emscripten/emscripten.h>

#include <optional>

#include "shells/web/PageText.h"
#include "window/Menu.h"

namespace {

const layout::Element* elementWithKey(const std::string& key) {
    for (const auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (layout::keyOf(e.name, e.index) == key) return &e;
    return nullptr;
}

// The browser's names (KeyboardEvent.key) of the keys that are the window's.
std::optional<window::Key> windowKey(const std::string& name) {
    if (name == "Tab") return window::Key::Tab;
    if (name == "ArrowLeft") return window::Key::Left;
    if (name == "ArrowRight") return window::Key::Right;
    if (name == "Enter") return window::Key::Enter;
    return std::nullopt;
}

}  // namespace

extern "C" {

// A click on a button of the window.
EMSCRIPTEN_KEEPALIVE void web_click(char* key) {
    if (const layout::Element* e = elementWithKey(web::textFromPage(key)))
        web::pageController().handle(events::Source::Click, e->name, e->index);
}

// A click on an entry of the menu bar.
EMSCRIPTEN_KEEPALIVE void web_menu(char* entry) {
    const std::string name = web::textFromPage(entry);
    for (const layout::MenuEntry& m : layout::Menu)
        if (m.name == name) return web::pageController().handle(events::Source::MenuClick, m.name);
}

EMSCRIPTEN_KEEPALIVE void web_tick() { web::pageController().handle(events::Source::Tick, events::Timer1); }

// A note the microphone heard held, by its pitch class (0 do ... 11 si).
EMSCRIPTEN_KEEPALIVE void web_heard(int pitchClass) {
    web::pageController().handle(events::Source::Heard, events::Microphone, pitchClass);
}

// How loud the microphone hears, from 0 to 1, for the meter.
EMSCRIPTEN_KEEPALIVE void web_level(double level) { web::pageController().microphoneLevel(level); }

// The microphone could not be opened, or stopped: why, in Italian.
EMSCRIPTEN_KEEPALIVE void web_microphone_failed(char* reason) {
    web::pageController().microphoneFailed(web::textFromPage(reason));
}

// A key pressed on the window, with the modifiers held, which the
// Controller alone reads; true if the window took it.
EMSCRIPTEN_KEEPALIVE bool web_key(char* name, bool shift, bool control, bool alt, bool logo, bool repeat) {
    const std::optional<window::Key> key = windowKey(web::textFromPage(name));
    return key && web::pageController().key(*key, {shift, control, alt, logo}, repeat);
}

// A control of the window got the focus.
EMSCRIPTEN_KEEPALIVE void web_focus_arrived(char* key) {
    if (const layout::Element* e = elementWithKey(web::textFromPage(key)))
        web::pageController().focusArrived({e->name, e->index});
}

// Back from the menu bar: the focus goes to the control that had it last.
EMSCRIPTEN_KEEPALIVE void web_refocus() {
    window::Controller& controller = web::pageController();
    if (const auto last = controller.focused()) controller.setFocus(*last);
}
}

#include "shells/web/PageEvents.h"

#include <emscripten/emscripten.h>

#include "window/Menu.h"

extern "C" {

// A click on the element at this place of the window's table.
EMSCRIPTEN_KEEPALIVE void web_click(int element) {
    const layout::Element& e = layout::windowElements()[static_cast<std::size_t>(element)];
    web::pageController().handle(events::Source::Click, e.name, e.index);
}

// A click on the menu entry at this place of the menu bar's table.
EMSCRIPTEN_KEEPALIVE void web_menu(int entry) {
    web::pageController().handle(events::Source::MenuClick, layout::Menu[static_cast<std::size_t>(entry)].name);
}

EMSCRIPTEN_KEEPALIVE void web_tick() { web::pageController().handle(events::Source::Tick, events::Timer1); }

// The window's keys, as window::Key numbers them: Tab, Left, Right, Enter;
// with the modifiers held, which the Controller alone reads.
EMSCRIPTEN_KEEPALIVE bool web_key(int key, bool shift, bool control, bool alt, bool logo, bool repeat) {
    return web::pageController().key(static_cast<window::Key>(key), {shift, control, alt, logo}, repeat);
}

// The element at this place of the window's table got the focus.
EMSCRIPTEN_KEEPALIVE void web_focus_arrived(int element) {
    const layout::Element& e = layout::windowElements()[static_cast<std::size_t>(element)];
    web::pageController().focusArrived({e.name, e.index});
}

// Back from the menu bar: the focus goes to the control that had it last.
EMSCRIPTEN_KEEPALIVE void web_refocus() {
    window::Controller& controller = web::pageController();
    if (const auto last = controller.focused()) controller.setFocus(*last);
}
}

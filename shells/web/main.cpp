// Quintavo in the browser: the page calls web_start once its code is
// ready, then forwards the window's events here, to the Controller.
#include <emscripten/emscripten.h>

#include <optional>

#include "shells/web/WebPlatform.h"
#include "window/Menu.h"
#include "window/Program.h"

namespace {

struct Page {
    web::WebPlatform platform;
    window::Program program{platform};
};

std::optional<Page> page;

window::Controller& controller() { return page->platform.controller(); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start() { page.emplace().program.start(); }

// A click on the element at this place of the window's table.
EMSCRIPTEN_KEEPALIVE void web_click(int element) {
    const layout::Element& e = layout::windowElements()[static_cast<std::size_t>(element)];
    controller().handle(events::Source::Click, e.name, e.index);
}

// A click on the menu entry at this place of the menu bar's table.
EMSCRIPTEN_KEEPALIVE void web_menu(int entry) {
    controller().handle(events::Source::MenuClick, layout::Menu[static_cast<std::size_t>(entry)].name);
}

EMSCRIPTEN_KEEPALIVE void web_tick() { controller().handle(events::Source::Tick, events::Timer1); }

// The window's keys, as window::Key numbers them: Tab, Shift+Tab, Left, Right, Enter.
EMSCRIPTEN_KEEPALIVE bool web_key(int key, bool repeat) {
    return controller().key(static_cast<window::Key>(key), repeat);
}
}

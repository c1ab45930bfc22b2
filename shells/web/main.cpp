// Quintavo in the browser: the page calls web_start once it is loaded, then
// forwards the window's events here.
#include <emscripten/emscripten.h>

#include <optional>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "shells/web/EventForwarding.h"
#include "shells/web/WebPlatform.h"
#include "window/Menu.h"

namespace {

struct Program {
    web::WebPlatform platform{[this] { events.handle(events::Source::Tick, events::Timer1); }};
    quintavo::Game game{platform};
    quintavo::MenuCommands menu{game.state, platform};
    web::EventForwarding events{platform, game, menu};
};

std::optional<Program> program;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start() {
    Program& p = program.emplace();
    p.game.run.StartRun();  // before the window is first shown
    p.events.tellAll();
    p.platform.window().showWindow();
    p.platform.window().setFocus({layout::FirstFocus});
}

// A click on the element at this place of the window's table.
EMSCRIPTEN_KEEPALIVE void web_click(int element) {
    const layout::Element& e = layout::windowElements()[static_cast<std::size_t>(element)];
    program->events.handle(events::Source::Click, e.name, e.index);
}

// A click on the menu entry at this place of the menu bar's table.
EMSCRIPTEN_KEEPALIVE void web_menu(int entry) {
    program->events.handle(events::Source::MenuClick, layout::Menu[static_cast<std::size_t>(entry)].name);
}

EMSCRIPTEN_KEEPALIVE void web_tick() { program->events.handle(events::Source::Tick, events::Timer1); }

// 0 Tab, 1 Shift+Tab, 2 Left, 3 Right, 4 Enter.
EMSCRIPTEN_KEEPALIVE bool web_key(int key, bool repeat) {
    return program->events.key(static_cast<web::Key>(key), repeat);
}
}

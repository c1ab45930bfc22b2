// Quintavo in the browser: the page calls web_start once it is loaded, then
// forwards the window's events here.
#include <emscripten/emscripten.h>

#include <optional>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "shells/web/EventForwarding.h"
#include "shells/web/WebPlatform.h"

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

EMSCRIPTEN_KEEPALIVE void web_click(const char* element, int index) {
    program->events.handle(events::Source::Click, element, index);
}

EMSCRIPTEN_KEEPALIVE void web_menu(const char* entry) { program->events.handle(events::Source::MenuClick, entry); }

EMSCRIPTEN_KEEPALIVE void web_tick() { program->events.handle(events::Source::Tick, events::Timer1); }

// 0 Tab, 1 Shift+Tab, 2 Left, 3 Right, 4 Enter.
EMSCRIPTEN_KEEPALIVE bool web_key(int key, bool repeat) {
    return program->events.key(static_cast<web::Key>(key), repeat);
}
}

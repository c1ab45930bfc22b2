// Quintavo in the browser: the page calls web_start once its code is
// ready, then forwards the window's events (PageEvents.cpp).
#include <emscripten/emscripten.h>

#include <optional>

#include "shells/web/PageEvents.h"
#include "shells/web/WebPlatform.h"
#include "window/Program.h"

namespace {

struct Page {
    web::WebPlatform platform;
    window::Program program{platform};
};

std::optional<Page> page;

}  // namespace

window::Controller& web::pageController() { return page->platform.controller(); }

extern "C" EMSCRIPTEN_KEEPALIVE void web_start() { page.emplace().program.start(); }

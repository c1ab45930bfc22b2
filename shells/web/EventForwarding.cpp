#include "shells/web/EventForwarding.h"

#include <algorithm>

#include "game/Game.h"
#include "game/MenuCommands.h"
#include "shells/web/WebPlatform.h"

namespace web {

EventForwarding::EventForwarding(WebPlatform& platform, quintavo::Game& game, quintavo::MenuCommands& menu)
    : platform_(platform), game_(game), menu_(menu) {
    platform_.changed = [this](const layout::Element& element) { changed(element); };
}

bool EventForwarding::usable(const focus::Control& c) const {
    const layout::Element& e = layout::find(c.element, c.index);
    return focus::takesFocus(e) && platform_.window().enabled(e) && platform_.window().visible(e);
}

void EventForwarding::handle(events::Source source, std::string_view element, int index) {
    for (const events::Binding& binding : events::Bindings) {
        if (binding.source != source || binding.element != element) continue;
        const auto had = platform_.window().focused();
        const int boxes = platform_.boxesOpened();
        events::run(binding.operation, game_, menu_, static_cast<std::int16_t>(index == layout::NoIndex ? 0 : index));
        if (platform_.boxesOpened() != boxes)
            platform_.window().setFocus(
                focus::afterBox(binding.operation, had, [this](const focus::Control& c) { return usable(c); }));
        return;
    }
}

bool EventForwarding::key(Key key, bool repeat) {
    WebWindow& window = platform_.window();
    const std::optional<focus::Control> at = window.focused();
    const auto isUsable = [this](const focus::Control& c) { return usable(c); };
    switch (key) {
        case Key::Tab:
        case Key::BackTab: {
            const std::span<const focus::Control> stops = focus::tabStops();
            const auto n = static_cast<std::ptrdiff_t>(stops.size());
            const auto found = at ? std::find(stops.begin(), stops.end(), *at) : stops.end();
            std::ptrdiff_t i = found == stops.end() ? -1 : found - stops.begin();
            const int step = key == Key::Tab ? 1 : -1;
            for (std::ptrdiff_t tries = 0; tries < n; ++tries) {
                i = ((i + step) % n + n) % n;
                if (usable(stops[static_cast<std::size_t>(i)])) {
                    window.setFocus(stops[static_cast<std::size_t>(i)]);
                    break;
                }
            }
            return true;
        }
        case Key::Left:
        case Key::Right: {
            if (!at) return false;
            const auto next = focus::nextKey(*at, key == Key::Right ? 1 : -1, isUsable);
            if (next) window.setFocus(*next);
            return std::find(focus::keysByPitch().begin(), focus::keysByPitch().end(), *at) !=
                   focus::keysByPitch().end();
        }
        case Key::Enter: {
            if (repeat) return true;
            if (at && layout::find(at->element, at->index).kind == layout::Kind::Button && isUsable(*at))
                handle(events::Source::Click, at->element, at->index);
            else if (isUsable({layout::FirstFocus}))
                handle(events::Source::Click, layout::FirstFocus);
            return true;
        }
    }
    return false;
}

namespace {

std::string shows(WebWindow& window, const layout::Element& e) {
    if (e.kind == layout::Kind::Label || e.kind == layout::Kind::Button) return window.caption(e);
    return window.visible(e) ? std::string(accessible::shownName(e)) : std::string();
}

}  // namespace

void EventForwarding::tellEntry(const accessible::Entry& entry) {
    if (entry.tree == accessible::Tree::Out) return;
    WebWindow& window = platform_.window();
    const accessible::Shows shown = [&window](const layout::Element& e) { return shows(window, e); };
    const std::pair<std::string, std::string> now{accessible::pick(entry.name, shown),
                                                  accessible::pick(entry.description, shown)};
    const auto was = told_.find(&entry);
    if (was != told_.end() && was->second == now) return;
    told_[&entry] = now;
    window.tell(layout::find(entry.element, entry.index),
                accessible::hasAny(entry.name) ? std::optional(now.first) : std::nullopt,
                accessible::hasAny(entry.description) ? std::optional(now.second) : std::nullopt);
}

void EventForwarding::tellAll() {
    for (const accessible::Entry& entry : accessible::entries()) tellEntry(entry);
    WebWindow& window = platform_.window();
    for (const accessible::Notice& notice : accessible::notices())
        said_[&notice] = accessible::pick(notice.text, [&window](const layout::Element& e) { return shows(window, e); });
}

void EventForwarding::changed(const layout::Element& element) {
    for (const accessible::Entry& entry : accessible::entries()) {
        const auto quoted = accessible::quotedNames(entry);
        if (std::find(quoted.begin(), quoted.end(), element.name) != quoted.end()) tellEntry(entry);
    }
    WebWindow& window = platform_.window();
    for (const accessible::Notice& notice : accessible::notices()) {
        if (notice.element != element.name) continue;
        const std::string text =
            accessible::pick(notice.text, [&window](const layout::Element& e) { return shows(window, e); });
        if (text.empty() || said_[&notice] == text) continue;
        said_[&notice] = text;
        window.say(text);
    }
}

}  // namespace web

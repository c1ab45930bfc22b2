#include "window/Controller.h"

#include <algorithm>

namespace window {

using layout::Element;

void Controller::connect(quintavo::Game& game, quintavo::MenuCommands& menu) {
    game_ = &game;
    menu_ = &menu;
}

void Controller::handle(events::Source source, std::string_view element, int index) {
    const auto binding = std::find_if(std::begin(events::Bindings), std::end(events::Bindings),
                                      [&](const events::Binding& b) { return b.source == source && b.element == element; });
    if (binding == std::end(events::Bindings) || !game_ || !shell_) return;
    // A disabled button takes no click, however the shell came to forward one.
    if (source == events::Source::Click && !shell_->enabled(layout::find(element, index))) return;
    const std::optional<focus::Control> had = shell_->focused();
    const int boxes = boxes_;
    {
        // Counted out again even when the operation ends the program by a
        // way out of it, as a test's end does.
        struct Running {
            int& count;
            explicit Running(int& c) : count(++c) {}
            ~Running() { --count; }
        } running(running_);
        events::run(binding->operation, *game_, *menu_, static_cast<std::int16_t>(index == layout::NoIndex ? 0 : index));
    }
    // Never left on a control that answers nothing, nor on none.
    if (boxes_ != boxes)
        setFocus(focus::afterBox(binding->operation, had, [this](const focus::Control& c) { return usable(c); }));
    else if (running_ == 0 && focusLeft_)
        if (const auto on = shell_->focused(); on && !usable(*on)) moveFocus(false);
    if (running_ == 0) focusLeft_ = false;
}

bool Controller::key(Key key, bool repeat) {
    struct Keying {
        bool& on;
        explicit Keying(bool& flag) : on(flag) { on = true; }
        ~Keying() { on = false; }
    } keying(keying_);
    switch (key) {
        case Key::Tab:
        case Key::BackTab:
            // No Tab reaches the window while an operation runs: this is a
            // toolkit moving the focus off a control just disabled, which
            // waits for the operation's end.
            if (running_ > 0) {
                focusLeft_ = true;
                return true;
            }
            moveFocus(key == Key::BackTab);
            return true;
        case Key::Left:
        case Key::Right: {
            // Along the keys only: elsewhere the arrows move nothing, as a
            // toolkit's own walk of its buttons would cut across the Tab order.
            const std::optional<focus::Control> from = shell_->focused();
            const auto keys = focus::keysByPitch();
            if (!from || std::find(keys.begin(), keys.end(), *from) == keys.end()) return true;
            if (const auto to = focus::nextKey(*from, key == Key::Right ? 1 : -1,
                                               [this](const focus::Control& c) { return usable(c); }))
                setFocus(*to);
            return true;  // at either end the focus stays
        }
        case Key::Enter: {
            if (repeat) return true;  // a key held down is one press
            const std::optional<focus::Control> on = shell_->focused();
            if (on && layout::find(on->element, on->index).kind == layout::Kind::Button)
                handle(events::Source::Click, on->element, on->index);
            else
                handle(events::Source::Click, layout::DefaultButton);
            return true;
        }
    }
    return false;
}

bool Controller::usable(const focus::Control& control) const {
    const Element& e = layout::find(control.element, control.index);
    return focus::takesFocus(e) && shell_->enabled(e) && shell_->visible(e);
}

void Controller::setFocus(const focus::Control& control) { shell_->setFocus(control, keying_); }

void Controller::moveFocus(bool backwards, std::optional<focus::Control> skip) {
    const std::span<const focus::Control> stops = focus::tabStops();
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    if (n == 0) return;
    const std::optional<focus::Control> from = shell_->focused();
    std::ptrdiff_t at = from ? std::find(stops.begin(), stops.end(), *from) - stops.begin() : n;
    if (at == n) at = backwards ? 0 : n - 1;  // from no stop: the first one, or the last
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        const focus::Control& next = stops[static_cast<std::size_t>(((at + (backwards ? -step : step)) % n + n) % n)];
        if (next != skip && usable(next)) {
            setFocus(next);
            return;
        }
    }
}

void Controller::disabling(const Element& element) {
    const focus::Control control{element.name, element.index};
    if (shell_->focused() != control) return;
    // Within an operation the focus moves once, at its end, rather than
    // along every key it disables, each of which a screen reader would say.
    if (running_ > 0)
        focusLeft_ = true;
    else
        moveFocus(false, control);
}

std::string Controller::shows(const Element& element) const {
    if (element.kind == layout::Kind::Label || element.kind == layout::Kind::Button) return shell_->caption(element);
    return shell_->visible(element) ? std::string(accessible::shownName(element)) : std::string();
}

Told Controller::told(const accessible::Entry& entry) const {
    const accessible::Shows shows = [this](const Element& e) { return this->shows(e); };
    Told told;
    if (accessible::hasAny(entry.name)) told.name = accessible::pick(entry.name, shows);
    if (accessible::hasAny(entry.description)) told.description = accessible::pick(entry.description, shows);
    return told;
}

void Controller::tell(const accessible::Entry& entry) {
    Told now = told(entry);
    const auto last = told_.find(&entry);
    if (last != told_.end() && last->second == now) return;
    shell_->tell(layout::find(entry.element, entry.index), now);
    told_[&entry] = std::move(now);
}

void Controller::changed(std::string_view element) {
    for (const accessible::Entry& entry : accessible::entries()) {
        if (entry.tree == accessible::Tree::Out) continue;
        const auto quoted = accessible::quotedNames(entry);
        if (std::find(quoted.begin(), quoted.end(), element) != quoted.end()) tell(entry);
    }
    const accessible::Shows shows = [this](const Element& e) { return this->shows(e); };
    for (const accessible::Notice& notice : accessible::notices()) {
        if (notice.element != element) continue;
        std::string text = accessible::pick(notice.text, shows);
        if (text.empty() || text == said_[&notice]) continue;
        said_[&notice] = text;
        shell_->say(text);
    }
}

void Controller::tellAll() {
    told_.clear();
    for (const accessible::Entry& entry : accessible::entries())
        if (entry.tree == accessible::Tree::In && (accessible::hasAny(entry.name) || accessible::hasAny(entry.description)))
            tell(entry);
    // What the notices' elements show at first is no news.
    const accessible::Shows shows = [this](const Element& e) { return this->shows(e); };
    for (const accessible::Notice& notice : accessible::notices()) said_[&notice] = accessible::pick(notice.text, shows);
}

}  // namespace window

#include "window/Controller.h"

#include <algorithm>

#include "game/Game.h"
#include "window/Listening.h"
#include "window/Menu.h"

namespace window {

using layout::Element;

void Controller::attach(Shell& shell) {
    shell_ = &shell;
    focused_ = focus::Control{layout::FirstFocus};
}

void Controller::connect(quintavo::Game& game, quintavo::MenuCommands& menu) {
    game_ = &game;
    menu_ = &menu;
}

void Controller::connectMicrophone(Microphone& microphone, quintavo::Platform& boxes) {
    microphone_ = &microphone;
    platform_ = &boxes;
}

void Controller::handle(events::Source source, std::string_view element, int index) {
    const auto binding = std::find_if(std::begin(events::Bindings), std::end(events::Bindings),
                                      [&](const events::Binding& b) { return b.source == source && b.element == element; });
    if (binding == std::end(events::Bindings) || !game_ || !shell_) return;
    if (source == events::Source::Heard) return heard(index);
    // A disabled button takes no click, however the shell came to forward one.
    if (source == events::Source::Click && !shell_->enabled(layout::find(element, index))) return;
    const events::Operation operation = binding->operation;
    if (operation == events::Operation::ToggleListening)
        return run(operation, [this] {
            setListening(!listening_);
            // Also where nothing changed: a toolkit's entry may have checked itself.
            shell_->setChecked(layout::ListeningEntry, listening_);
        });
    run(operation, [&] {
        events::run(operation, *game_, *menu_, static_cast<std::int16_t>(index == layout::NoIndex ? 0 : index));
    });
}

void Controller::run(events::Operation operation, const std::function<void()>& body) {
    const std::optional<focus::Control> had = focused_;
    const int boxes = boxes_;
    {
        // Counted out again even when the operation ends the program by a
        // way out of it, as a test's end does.
        struct Running {
            int& count;
            explicit Running(int& c) : count(++c) {}
            ~Running() { --count; }
        } running(running_);
        body();
    }
    // Never left on a control that answers nothing, nor on none.
    if (boxes_ != boxes)
        setFocus(focus::afterBox(operation, had, [this](const focus::Control& c) { return usable(c); }));
    else if (running_ == 0 && focusLeft_)
        if (focused_ && !usable(*focused_)) moveFocus(false);
    if (running_ == 0) focusLeft_ = false;
}

void Controller::boxOpening() {
    ++boxes_;
    ++openBoxes_;
    // What was heard is said before the box, which a reader reads next.
    if (!heardNotice_.empty()) say(std::exchange(heardNotice_, {}));
}

void Controller::listenAsLastTime() {
    if (microphone_ && shell_ && microphone_->listeningWasOn()) setListening(true);
}

void Controller::setListening(bool on) {
    if (!microphone_ || !shell_ || on == listening_) return;
    listening_ = on;
    shell_->setChecked(layout::ListeningEntry, on);
    const layout::Element& meter = layout::find(layout::MicrophoneMeter);
    shell_->setLevel(meter, 0);
    shell_->setVisible(meter, on);
    microphone_->rememberListening(on);
    if (on)
        microphone_->openMicrophone();
    else
        microphone_->closeMicrophone();
}

void Controller::microphoneLevel(double level) {
    if (listening_ && shell_) shell_->setLevel(layout::find(layout::MicrophoneMeter), std::clamp(level, 0.0, 1.0));
}

void Controller::microphoneFailed(const std::string& reason) {
    if (!listening_) return;
    run(events::Operation::ToggleListening, [&] {
        setListening(false);
        if (platform_) platform_->warningBox(std::string(listening::FailureMessage) + reason);
    });
}

// As a click of the key the note names would, while a note is waited for
// and no box is open; the game's own sounds never reach here (the
// platform's listen::AnswerListener takes no answer while one plays).
void Controller::heard(int pitchClass) {
    if (!listening_ || openBoxes_ > 0 || running_ > 0 || !game_->quiz.NoteAwaited()) return;
    const focus::Control key = listening::keyFor(pitchClass, game_->state.CurrentNote);
    shell_->showPressed(layout::find(key.element, key.index));
    heardNotice_ = listening::heardNotice(pitchClass);
    handle(events::Source::Click, key.element, key.index);
    if (!heardNotice_.empty()) say(std::exchange(heardNotice_, {}));
}

void Controller::say(const std::string& notice) { shell_->say(notice); }

bool Controller::key(Key key, Modifiers modifiers, bool repeat) {
    struct Keying {
        bool& on;
        explicit Keying(bool& flag) : on(flag) { on = true; }
        ~Keying() { on = false; }
    } keying(keying_);
    if (key == Key::Tab) {
        // Ctrl+Tab, Alt+Tab and the logo key's Tab are the desktop's or the
        // browser's own: the next tab, the next program.
        if (modifiers.control || modifiers.alt || modifiers.logo) return false;
        moveFocus(modifiers.shift);
        return true;
    }
    // A modified arrow or Enter means nothing here; still the window's, so
    // that no toolkit takes it for a walk of its own buttons or for a press.
    if (modifiers != NoModifiers) return true;
    switch (key) {
        case Key::Left:
        case Key::Right: {
            // Along the keys only: elsewhere the arrows move nothing, as a
            // toolkit's own walk of its buttons would cut across the Tab order.
            const auto keys = focus::keysByPitch();
            if (!focused_ || std::find(keys.begin(), keys.end(), *focused_) == keys.end()) return true;
            if (const auto to = focus::nextKey(*focused_, key == Key::Right ? 1 : -1,
                                               [this](const focus::Control& c) { return usable(c); }))
                setFocus(*to);
            return true;  // at either end the focus stays
        }
        case Key::Enter: {
            if (repeat) return true;  // a key held down is one press
            if (focused_ && layout::find(focused_->element, focused_->index).kind == layout::Kind::Button)
                handle(events::Source::Click, focused_->element, focused_->index);
            else
                handle(events::Source::Click, layout::DefaultButton);
            return true;
        }
        case Key::Tab: break;
    }
    return false;
}

bool Controller::usable(const focus::Control& control) const {
    const Element& e = layout::find(control.element, control.index);
    return focus::takesFocus(e) && shell_->enabled(e) && shell_->visible(e);
}

void Controller::setFocus(const focus::Control& control) {
    focused_ = control;
    shell_->setFocus(control, keying_);
}

void Controller::moveFocus(bool backwards, std::optional<focus::Control> skip) {
    const std::span<const focus::Control> stops = focus::tabStops();
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    if (n == 0) return;
    std::ptrdiff_t at = focused_ ? std::find(stops.begin(), stops.end(), *focused_) - stops.begin() : n;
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
    if (focused_ != control) return;
    // Within an operation the focus moves once, at its end, rather than
    // along every key it disables, each of which a screen reader would say.
    if (running_ > 0)
        focusLeft_ = true;
    else
        moveFocus(false, control);
}

std::string Controller::shownText(const Element& element) const {
    if (element.kind == layout::Kind::Label || element.kind == layout::Kind::Button) return shell_->caption(element);
    return shell_->visible(element) ? std::string(accessible::shownName(element)) : std::string();
}

AccessibleText Controller::accessibleTextOf(const accessible::Entry& entry) const {
    const accessible::Shows shows = [this](const Element& e) { return shownText(e); };
    AccessibleText text;
    if (accessible::hasAny(entry.name)) text.name = accessible::pick(entry.name, shows);
    if (accessible::hasAny(entry.description)) text.description = accessible::pick(entry.description, shows);
    return text;
}

void Controller::retell(const accessible::Entry& entry) {
    AccessibleText now = accessibleTextOf(entry);
    const auto last = toldTexts_.find(&entry);
    if (last != toldTexts_.end() && last->second == now) return;
    shell_->setAccessibleText(layout::find(entry.element, entry.index), now);
    toldTexts_[&entry] = std::move(now);
}

void Controller::changed(std::string_view element) {
    for (const accessible::Entry& entry : accessible::entries()) {
        if (entry.tree == accessible::Tree::Out) continue;
        const auto quoted = accessible::quotedNames(entry);
        if (std::find(quoted.begin(), quoted.end(), element) != quoted.end()) retell(entry);
    }
    const accessible::Shows shows = [this](const Element& e) { return shownText(e); };
    for (const accessible::Notice& notice : accessible::notices()) {
        if (notice.element != element) continue;
        std::string text = accessible::pick(notice.text, shows);
        if (text.empty() || text == saidNotices_[&notice]) continue;
        saidNotices_[&notice] = text;
        // A heard note's answer says both at once, which no reader cuts short.
        say(heardNotice_.empty() ? text : std::exchange(heardNotice_, {}) + ", " + text);
    }
}

void Controller::tellAll() {
    toldTexts_.clear();
    for (const accessible::Entry& entry : accessible::entries())
        if (entry.tree == accessible::Tree::In && (accessible::hasAny(entry.name) || accessible::hasAny(entry.description)))
            retell(entry);
    // What the notices' elements show at first is no news.
    const accessible::Shows shows = [this](const Element& e) { return shownText(e); };
    for (const accessible::Notice& notice : accessible::notices())
        saidNotices_[&notice] = accessible::pick(notice.text, shows);
}

}  // namespace window

#pragma once
// The window's events, as the page forwards them, to their operations:
// the dispatch, the focus after a box, the key rules, and what a screen
// reader is told when an element changes.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "window/AccessibleNames.h"
#include "window/Events.h"
#include "window/Focus.h"

namespace quintavo {
class Game;
class MenuCommands;
}  // namespace quintavo

namespace web {

class WebPlatform;

enum class Key { Tab, BackTab, Left, Right, Enter };

class EventForwarding {
public:
    EventForwarding(WebPlatform& platform, quintavo::Game& game, quintavo::MenuCommands& menu);

    void handle(events::Source source, std::string_view element, int index = layout::NoIndex);
    // True when the key was the window's; a held key's repeats are no new press.
    bool key(Key key, bool repeat);
    // Every name and description as they stand, for the window just shown.
    void tellAll();

private:
    bool usable(const focus::Control& control) const;
    void changed(const layout::Element& element);
    void tellEntry(const accessible::Entry& entry);

    WebPlatform& platform_;
    quintavo::Game& game_;
    quintavo::MenuCommands& menu_;
    std::map<const accessible::Entry*, std::pair<std::string, std::string>> told_;
    std::map<const accessible::Notice*, std::string> said_;
};

}  // namespace web

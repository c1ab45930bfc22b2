#pragma once
// The menu bar from left to right. An entry with a parent sits in that
// entry's list; an entry that others name as their parent opens a list and
// runs nothing. No entry has an access key or a shortcut, and none is ever
// disabled, hidden or checked.
#include <algorithm>
#include <span>
#include <string_view>

namespace layout {

struct MenuEntry {
    std::string_view name, caption, parent;
};

inline constexpr MenuEntry Menu[] = {
    {"ist", "Il gioco", {}},
    {"scuola", "Un gioco per riconoscere le note ascoltandole", "ist"},
    {"copy", "Autori", {}},
    {"via", "Quintavo è scritto e disegnato dai suoi sviluppatori", "copy"},
    {"ripeti", "Ripeti la nota", {}},
    {"Risposte", "Risposte", {}},
    {"esatte", "Risposte esatte", "Risposte"},
    {"sbagliate", "Risposte errate", "Risposte"},
    {"help", "Help", {}},
    {"cont", "Versione 1.0", {}},
    {"exit", "Esci", {}},
};

constexpr bool opensList(const MenuEntry& entry) {
    return std::any_of(std::begin(Menu), std::end(Menu), [&](const MenuEntry& m) { return m.parent == entry.name; });
}

}  // namespace layout

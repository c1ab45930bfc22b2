#pragma once
// The menu bar from left to right. An entry with a parent sits in that
// entry's list; an entry that others name as their parent opens a list and
// runs nothing. No entry has an access key or a shortcut, and none is ever
// disabled or hidden; a checkable entry shows a check mark while it is on.
#include <algorithm>
#include <span>
#include <string_view>

namespace layout {

struct MenuEntry {
    std::string_view name, caption, parent;
    bool checkable = false;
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
    {"Microfono", "Microfono", {}},
    {"ascolta", "Rispondi suonando o cantando", "Microfono", true},  // listening by ear, off at first
    {"help", "Help", {}},
    {"cont", "Versione 1.0", {}},
    {"exit", "Esci", {}},
};

// The checkable entry that turns listening by ear on and off.
inline constexpr std::string_view ListeningEntry = "ascolta";

constexpr bool opensList(const MenuEntry& entry) {
    return std::any_of(std::begin(Menu), std::end(Menu), [&](const MenuEntry& m) { return m.parent == entry.name; });
}

}  // namespace layout

#include "AccessibleNames.h"

#include <algorithm>

namespace accessible {
namespace {

using layout::NoIndex;

// The white keys by their note; "basso" and "alto" tell apart the notes
// that the keyboard has twice, as a child would say them.
constexpr std::string_view KeyNotes[] = {"do basso", "re",      "mi",      "fa",     "sol",    "la",
                                         "si",       "do alto", "re alto", "mi alto", "fa alto"};

constexpr Entry whiteKey(int n) { return {"Command2", n, Tree::In, {KeyNotes[n - 1]}, {}}; }
constexpr Entry blackKey(int n) { return {"Command3", n, Tree::In, {"tasto nero"}, {}}; }
// Note head n stands for the note of key n; its name is told by the staff.
constexpr Entry noteHead(int n) { return {"Shape1", n, Tree::Out, {KeyNotes[n - 1]}, {}}; }
constexpr Entry toldElsewhere(std::string_view element, int index = NoIndex) {
    return {element, index, Tree::Out, {}, {}};
}

constexpr Entry Entries[] = {
    // The top row reads as one sentence, carried by its first label.
    {"Label2", NoIndex, Tree::In,
     {"Il record è di {lblnome} con punti {lblpunti}", "Il record è di {lblpunti} punti", "Ancora nessun record"},
     {}},
    toldElsewhere("lblnome"),
    toldElsewhere("Label3"),
    toldElsewhere("lblpunti"),
    {"lblconto", NoIndex, Tree::In, {"Tempo restante {lblconto}"}, {}},
    toldElsewhere("tempo"),

    {"Picture2", NoIndex, Tree::In, {"Pentagramma"}, {"sul pentagramma: {Shape1}"}, QAccessible::Graphic},
    noteHead(1), noteHead(2), noteHead(3), noteHead(4), noteHead(5), noteHead(6), noteHead(7), noteHead(8),
    // Never seen: Picture2 covers it.
    toldElsewhere("Picture1"),

    whiteKey(1), whiteKey(2), whiteKey(3), whiteKey(4), whiteKey(5), whiteKey(6),
    whiteKey(7), whiteKey(8), whiteKey(9), whiteKey(10), whiteKey(11),
    blackKey(1), blackKey(2), blackKey(3), blackKey(4), blackKey(5), blackKey(6), blackKey(7),

    // The counters say what they count; their headings are in the names.
    {"lblScore1", NoIndex, Tree::In, {"Risposte errate: {lblScore1}"}, {}},
    toldElsewhere("Label6", 1),
    {"lblScore", NoIndex, Tree::In, {"Risposte esatte: {lblScore}"}, {}},  // the tooltip describes it
    toldElsewhere("Label6", 0),

    {"Command4", NoIndex, Tree::In, {}, {"Per ascoltare di nuovo la nota cliccami."}},
    {"Command1", NoIndex, Tree::In, {}, {}},  // its caption and its tooltip

    {"Label1", NoIndex, Tree::In, {"Sfidante: {lblnome1}", "Sfidante"}, {}},
    toldElsewhere("lblnome1"),
};

}  // namespace

std::span<const Entry> entries() { return Entries; }

const Entry* find(std::string_view element, int index) {
    const auto found = std::find_if(std::begin(Entries), std::end(Entries),
                                    [&](const Entry& e) { return e.element == element && e.index == index; });
    return found == std::end(Entries) ? nullptr : found;
}

}  // namespace accessible

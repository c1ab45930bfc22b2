#include "window/AccessibleNames.h"

#include <algorithm>

namespace accessible {
namespace {

using layout::NoIndex;

// The white keys by their note; "basso" and "alto" tell apart the notes
// that the keyboard has twice, as a child would say them.
constexpr std::string_view KeyNotes[] = {"do basso", "re",      "mi",      "fa",     "sol",    "la",
                                         "si",       "do alto", "re alto", "mi alto", "fa alto"};

// The black keys by the white keys on either side, so that each can be told apart.
constexpr std::string_view BlackKeyNames[] = {
    "tasto nero tra do e re",      "tasto nero tra re e mi",           "tasto nero tra fa e sol",
    "tasto nero tra sol e la",     "tasto nero tra la e si",           "tasto nero tra do alto e re alto",
    "tasto nero tra re alto e mi alto"};

constexpr Entry whiteKey(int n) { return {"Command2", n, Tree::In, {KeyNotes[n - 1]}, {}}; }
constexpr Entry blackKey(int n) { return {"Command3", n, Tree::In, {BlackKeyNames[n - 1]}, {}}; }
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
    {"lblconto", NoIndex, Tree::In, {"Tempo restante {lblconto}"}, {}, Role::Timer},
    toldElsewhere("tempo"),

    {"Picture2", NoIndex, Tree::In, {"Pentagramma"}, {"sul pentagramma: {Shape1}"}, Role::Graphic},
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
    // The help says "the button with the treble clef": the description leads there.
    {"Command1", NoIndex, Tree::In, {}, {"Con la chiave di violino. Per ascoltare un nuovo suono cliccami."}},

    {"Label1", NoIndex, Tree::In, {"Sfidante: {lblnome1}", "Sfidante"}, {}},
    toldElsewhere("lblnome1"),

    {layout::MicrophoneMeter, NoIndex, Tree::In, {"Livello del microfono"}, {}, Role::Meter},
};

constexpr Notice Notices[] = {
    // A wrong answer shows only in this counter, far from the key pressed.
    {"lblScore1", {"sbagliato, risposte errate: {lblScore1}"}},
};

}  // namespace

std::span<const Entry> entries() { return Entries; }
std::span<const Notice> notices() { return Notices; }

const Entry* find(std::string_view element, int index) {
    const auto found = std::find_if(std::begin(Entries), std::end(Entries),
                                    [&](const Entry& e) { return e.element == element && e.index == index; });
    return found == std::end(Entries) ? nullptr : found;
}

bool inTree(const layout::Element& element) {
    const Entry* entry = find(element.name, element.index);
    return entry && entry->tree == Tree::In;
}

Role roleOf(const layout::Element& element) {
    if (const Entry* entry = find(element.name, element.index); entry && entry->role) return *entry->role;
    switch (element.kind) {
        case layout::Kind::Button: return Role::Button;
        case layout::Kind::Label: return Role::Text;
        case layout::Kind::Meter: return Role::Meter;
        case layout::Kind::Line:
        case layout::Kind::Oval:
        case layout::Kind::PictureBox: break;
    }
    return Role::Pane;
}

bool hasAny(const Alternatives& alternatives) {
    return std::any_of(alternatives.begin(), alternatives.end(), [](std::string_view a) { return !a.empty(); });
}

std::string_view shownName(const layout::Element& element) {
    const Entry* entry = find(element.name, element.index);
    return entry ? entry->name[0] : std::string_view();
}

namespace {

// Calls back for every quoted name in a text.
void forEachQuote(std::string_view text, const std::function<void(std::string_view)>& call) {
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) return;
        call(text.substr(open + 1, close - open - 1));
    }
}

std::string withoutBlanksAround(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string showsAll(std::string_view name, const Shows& shows) {
    std::string parts;
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table)
            if (e.name == name)
                if (const std::string shown = withoutBlanksAround(shows(e)); !shown.empty())
                    parts += (parts.empty() ? "" : ", ") + shown;
    return parts;
}

}  // namespace

std::string pick(const Alternatives& alternatives, const Shows& shows) {
    for (std::string_view alternative : alternatives) {
        if (alternative.empty()) continue;
        std::string result;
        bool fits = true;
        std::size_t from = 0;
        forEachQuote(alternative, [&](std::string_view name) {
            const auto open = static_cast<std::size_t>(name.data() - alternative.data()) - 1;
            const std::string shown = showsAll(name, shows);
            fits = fits && !shown.empty();
            result += std::string(alternative.substr(from, open - from)) + shown;
            from = open + name.size() + 2;
        });
        if (fits) return result + std::string(alternative.substr(from));
    }
    return {};
}

std::vector<std::string_view> quotedNames(const Entry& entry) {
    std::vector<std::string_view> names;
    for (const Alternatives* alternatives : {&entry.name, &entry.description})
        for (std::string_view alternative : *alternatives)
            forEachQuote(alternative, [&](std::string_view name) {
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
            });
    return names;
}

namespace {

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// Whether a spelled-out word starts at `at`: at least three capitals, each
// alone between single blanks.
std::size_t spelledLength(std::string_view text, std::size_t at) {
    std::size_t end = at, letters = 0;
    while (end < text.size() && isCapital(text[end]) && (end + 1 == text.size() || text[end + 1] == ' ')) {
        ++letters;
        if (end + 2 < text.size() && isCapital(text[end + 2]) &&
            (end + 3 == text.size() || text[end + 3] == ' '))
            end += 2;
        else
            break;
    }
    return letters >= 3 ? end + 1 - at : 0;
}

}  // namespace

std::string spokenText(std::string_view shown) {
    std::string spoken;
    for (std::size_t i = 0; i < shown.size();) {
        const bool wordStart = i == 0 || shown[i - 1] == ' ';
        if (const std::size_t length = wordStart ? spelledLength(shown, i) : 0; length > 0) {
            for (std::size_t j = i; j < i + length; j += 2) spoken += static_cast<char>(shown[j] - 'A' + 'a');
            i += length;
        } else {
            spoken += shown[i++];
        }
    }
    return spoken;
}

}  // namespace accessible

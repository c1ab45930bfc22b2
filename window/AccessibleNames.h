#pragma once
// What a screen reader is told about the main window's elements, as data
// keyed like the layout tables by element name and index.
//
// A text may quote what another element shows: "{lblnome}" stands for that
// label's caption, "{Shape1}" for the names of the note heads on view. Of a
// row's alternatives the first whose every quoted element shows something
// is used, so an empty record still reads as a sentence; when none fits the
// text is empty. A row with no alternatives leaves the toolkit's own text: a
// button's caption as its name, its tooltip as its description.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/Layout.h"

namespace accessible {

using Alternatives = std::array<std::string_view, 3>;

enum class Tree {
    In,   // in the accessible tree
    Out,  // left out: drawing only, or what it shows is told by another element
};

// What an element is to a screen reader; each shell says it in its
// toolkit's words (an ARIA role, an MSAA role, a Qt accessible role).
enum class Role {
    Button,   // a push button: the keys, New sound, Replay
    Text,     // a text that is read, such as a counter
    Timer,    // a text that counts the time down
    Graphic,  // a picture, such as the staff
    Pane,     // a plain area that may hold others
    Meter,    // a level from nothing to full, with its value
};

struct Entry {
    std::string_view element;
    int index;
    Tree tree;
    Alternatives name;
    Alternatives description;
    std::optional<Role> role = std::nullopt;  // none: the role of the element's kind
};

// Lines are drawing only and never in the tree; they have no rows.
std::span<const Entry> entries();

// Whether a screen reader reaches an element: only an element whose row
// puts it in the tree; lines and elements without a row never.
bool inTree(const layout::Element& element);

// An element's role: its row's, else its kind's.
Role roleOf(const layout::Element& element);

// What is said at once when a label's caption changes, by whichever control
// has the focus: the label itself is never focused, and a reader keeps quiet
// about a label that changes elsewhere. Nothing is said while the text picked
// is the one said last.
struct Notice {
    std::string_view element;
    Alternatives text;
};
std::span<const Notice> notices();

// The row of an element, or nullptr.
const Entry* find(std::string_view element, int index = layout::NoIndex);

bool hasAny(const Alternatives& alternatives);

// What one element shows, as the shell reads it off its window: a label's
// or a button's caption (read without blanks at either end); for any other
// element shownName() while it is on view, else nothing.
using Shows = std::function<std::string(const layout::Element& element)>;

// The name that stands for an element on view, such as a note head's note.
std::string_view shownName(const layout::Element& element);

// The first alternative whose quoted elements all show something, filled
// in; several elements of one control array are joined by ", ". Empty
// when none fits.
std::string pick(const Alternatives& alternatives, const Shows& shows);

// The names quoted by a row's name and description, each once.
std::vector<std::string_view> quotedNames(const Entry& entry);

// A box's text as it is said: a word spelled out in capitals between
// blanks, three letters or more, as "C A M P I O N E", is said as the word,
// "campione"; the rest as it is shown.
std::string spokenText(std::string_view shown);

}  // namespace accessible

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
#include <QAccessible>
#include <array>
#include <span>
#include <string_view>

#include "Layout.h"

namespace accessible {

using Alternatives = std::array<std::string_view, 3>;

enum class Tree {
    In,   // in the accessible tree
    Out,  // left out: drawing only, or what it shows is told by another element
};

struct Entry {
    std::string_view element;
    int index;
    Tree tree;
    Alternatives name;
    Alternatives description;
    QAccessible::Role role = QAccessible::NoRole;  // NoRole: the toolkit's own
};

// Lines are drawing only and never in the tree; they have no rows.
std::span<const Entry> entries();

// The row of an element, or nullptr.
const Entry* find(std::string_view element, int index = layout::NoIndex);

}  // namespace accessible

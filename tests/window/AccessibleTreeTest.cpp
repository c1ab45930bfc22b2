// What a screen reader reaches of the window and what each element is to
// it: one answer, which every shell says in its toolkit's words.
#include <gtest/gtest.h>

#include "window/AccessibleNames.h"

namespace {

using accessible::Role;
using layout::NoIndex;

TEST(AccessibleTree, EachElementIsInTheTreeOrOutAndHasOneRole) {
    const struct {
        const char* element;
        int index;
        bool inTree;
        Role role;
    } table[] = {
        {"Command1", NoIndex, true, Role::Button},  {"Command2", 1, true, Role::Button},
        {"Command3", 7, true, Role::Button},        {"Command4", NoIndex, true, Role::Button},
        {"lblconto", NoIndex, true, Role::Timer},   {"lblScore1", NoIndex, true, Role::Text},
        {"Label2", NoIndex, true, Role::Text},      {"Picture2", NoIndex, true, Role::Graphic},
        // Told by another element, or drawing only.
        {"lblnome", NoIndex, false, Role::Text},    {"tempo", NoIndex, false, Role::Text},
        {"Picture1", NoIndex, false, Role::Pane},   {"Shape1", 3, false, Role::Pane},
        {"Line7", NoIndex, false, Role::Pane},      {"Line6", NoIndex, false, Role::Pane},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(layout::keyOf(row.element, row.index));
        const layout::Element& e = layout::find(row.element, row.index);
        EXPECT_EQ(accessible::inTree(e), row.inTree);
        EXPECT_EQ(accessible::roleOf(e), row.role);
    }
}

TEST(AccessibleTree, NoLineIsInTheTreeAndEveryOtherElementHasARow) {
    for (auto table : {layout::windowElements(), layout::staffElements()})
        for (const layout::Element& e : table) {
            SCOPED_TRACE(layout::keyOf(e.name, e.index));
            if (e.kind == layout::Kind::Line)
                EXPECT_FALSE(accessible::inTree(e));
            else
                EXPECT_NE(accessible::find(e.name, e.index), nullptr);
        }
}

}  // namespace

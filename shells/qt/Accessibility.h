#pragma once
// What a screen reader reads of the game, set from the table in
// AccessibleNames: names and descriptions that follow what the elements
// show, and an accessible tree without the elements that are drawing only
// or whose content another element already tells. Nothing of it is seen.
class Form1;
class QAccessibleInterface;
class QMessageBox;

namespace accessible {

// Gives a freshly built window its accessible names, descriptions and tree,
// and has the notices of what changes said as they come.
void describe(Form1& form);

// The notification by which the window's notices are said, holding the
// last one; out of the tree and never seen.
QAccessibleInterface* notice(const Form1& form);

// A message box is read as its title and its text, once: the text as it is
// said, which may differ from the way it is shown.
void describeBox(QMessageBox& box);

}  // namespace accessible

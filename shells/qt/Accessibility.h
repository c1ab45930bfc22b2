#pragma once
// What a screen reader reads of the game, set from the table in
// AccessibleNames: names and descriptions that follow what the elements
// show, and an accessible tree without the elements that are drawing only
// or whose content another element already tells. Nothing of it is seen.
class Form1;
class QMessageBox;

namespace accessible {

// Gives a freshly built window its accessible names, descriptions and tree.
void describe(Form1& form);

// A message box carries its text as its description too, so that a reader
// speaks it with the box's title when the box opens.
void describeBox(QMessageBox& box);

}  // namespace accessible
